// Vehicle fleets and kanban systems: the managing agent, made with the first instance of a project agent, and one
// moving member device for every instance.
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/cv_graph.h"
#include "engine/convert/ids.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/model/cpn_model.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/member.h"

namespace quorvik::engine::convert {

// Turns an instance of a fleet or kanban member into a moving device under a managing agent. A
// null manager means that this is the first instance: one is built from the member's project
// agent, with its parameters, its paths along the operation area and its entries in the asset
// tables. The device then gets its load and size from the same project agent and joins the
// manager. Nothing here looks for a manager made earlier, so the caller must pass it in for later
// instances.
void exportKanbanSystem(Conversion& conversion, Symbol layoutId, Ptr<AgentDeviceManager> manager,
                        Ptr<WorkingHourGroup> group, models::Member& member, AgentInfo& agentInfo, Symbol moduleId,
                        Symbol id, Symbol outputId)
{
    if (!manager)
        manager = exportAgentDeviceManager(conversion, layoutId, member, agentInfo, moduleId);
    manager->AddMember(createAgentDevice(conversion, group, member, agentInfo, id, outputId));
}

Ptr<AgentDeviceManager> exportAgentDeviceManager(Conversion& conversion, Symbol layoutId, models::Member& member,
                                                 AgentInfo& agentInfo, Symbol moduleId)
{
    CpnModel& model = conversion.Model;
    models::Agent& agent = *member.Agent();
    Ptr<AgentDeviceManager> manager;
    // The first entry under an id stays.
    if (agentInfo.AgentModel() == "Kanban_System"_sym) {
        // trySetAgentUnitParams casts an agent of this model to KanbanManager, so the model word
        // and the type made here must stay in step.
        const Ptr<KanbanManager> kanbans = model.Make<KanbanManager>(
            agentInfo.Id(), agentInfo.Name(), agentInfo.OutputId(), layoutId, agentInfo.AgentModel(), moduleId, model);
        model.KanbanManagers().TryAdd(kanbans->Id(), kanbans);
        manager = kanbans;
    } else {
        manager = model.Make<AgentDeviceManager>(agentInfo.Id(), agentInfo.Name(), agentInfo.OutputId(), layoutId,
                                                 agentInfo.AgentModel(), moduleId, model);
        model.AgentDeviceManagers().TryAdd(manager->Id(), manager);
    }

    // The paths read the vehicles' length and speed.
    addAgentParams(getPropertyDefinitions(agent), agent.Properties(), agent.Tables(), *manager);
    if (const auto& area = agent.OperationArea()) {
        for (const Ref<models::Arc>& arc : *area) {
            // The layout's arcs must be converted before this runs, since the paths are laid over
            // the converter's arc, not the project's.
            const CvArc& cv = *conversion.CvArcs.At(arc.Get());
            manager->CreateCpnElements(cv, getArcViaPoints(cv));
            // Arcs that meet at a node ask for it more than once: A to B and B to C both ask for
            // B.
            manager->CreateAgentNodeOfMappedPorts(cv.StartNode->Id, cv.StartNode->MappedPortIds);
            manager->CreateAgentNodeOfMappedPorts(cv.EndNode->Id, cv.EndNode->MappedPortIds);
        }
    }
    // Filed after the loop, so that the net already holds what the paths add to it.
    registerNet(model, *manager);

    AssetTables& tables = conversion.Assets;
    // createAgentUnits walks this table, so a manager left out of it would get none of the units
    // that the project describes.
    tables.BaseAgents.Set(manager, &agent);
    tables.GroupBaseAgents.GetOrAdd(member.WorkingHourGroup()).Add(manager);
    tables.MemberBaseAgents.Set(&member, manager);
    return manager;
}

List<Symbol> getArcViaPoints(const CvArc& arc)
{
    // An arc from N1 to N2 with ports P1 and P2 gives N1, P1, P2, N2; without ports it gives the
    // two ends.
    List<Symbol> viaPoints{arc.StartNode->Id};
    for (const Ref<CvNode>& port : arc.Ports)
        viaPoints.push_back(port->Id);
    viaPoints.push_back(arc.EndNode->Id);
    return viaPoints;
}

AgentDevice& createAgentDevice(Conversion& conversion, Ptr<WorkingHourGroup> group, models::Member& member,
                               AgentInfo& agentInfo, Symbol id, Symbol outputId)
{
    const models::Agent& agent = *member.Agent();
    const PropertyDefinitions declared = getPropertyDefinitions(agent);
    // The type asked for must fit the property's own type word: an integer here, "DOUBLE" for the
    // two sizes.
    const int maximumLoad = getProperty<int>(agent.Properties(), declared, "MaxLoadage");
    const double width = getProperty<double>(agent.Properties(), declared, "Width");
    const double length = getProperty<double>(agent.Properties(), declared, "Length");

    CpnModel& model = conversion.Model;
    AgentDevice& device =
        *model.Make<AgentDevice>(id, ToSymbol(member.Name()), outputId, width, length, maximumLoad, &agentInfo, model);
    device.SetGroup(group);
    registerNet(model, device);
    return device;
}

} // namespace quorvik::engine::convert
