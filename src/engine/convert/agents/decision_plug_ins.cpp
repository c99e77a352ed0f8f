// Agents whose choices a decision plug-in makes: one generic agent per project agent, with the agent's own
// parameters and its units at the nodes and ports of the layout.
#include "base/cancellation.h"
#include "base/errors.h"
#include "base/text.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/decision/defect_inspector.h"
#include "engine/plugins/decision/set_select_condition_agent.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/lcs/lcs_vc_1st_agent.h"
#include "engine/plugins/lcs/lcs_vc_agent.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/member.h"
#include "models/document/layouts/layout.h"
#include "models/document/project.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

/// The station of a caution port: a station or port of that engine id, or else of that name on one of the layouts of
/// the agent's project, in their order.
Ptr<Station> cautionStation(const Conversion& conversion, Symbol layoutKey, const std::string& piece)
{
    const CpnModel& model = conversion.Model;
    const auto find = [&model](Symbol id) -> Ptr<Station> {
        if (const Ptr<Station> station = model.GetStation(id))
            return station;
        const Ptr<Port> port = model.GetPort(id);
        return port ? port->Owner() : nullptr;
    };
    if (const Ptr<Station> station = find(Symbol(piece)))
        return station;
    for (const KeyedProject& keyed : conversion.Projects) {
        if (keyed.LayoutKey != layoutKey)
            continue;
        for (const Ref<models::Layout>& layout : keyed.Project->Layouts())
            if (const Ptr<const Symbol> key = conversion.LayoutTable.Find(layout.Get()))
                if (const Ptr<Station> station = find(createUniqueId(*key, piece)))
                    return station;
    }
    return nullptr;
}

/// The stations that a caution list names, by station or by one of its ports, each once and joined by ",".
std::string cautionStations(const Conversion& conversion, const BaseAgent& agent, const models::Agent& projectAgent,
                            std::string_view list)
{
    SlotSet<Symbol> stations;
    for (const std::string& piece : Split(list, ',')) {
        const Ptr<Station> station = cautionStation(conversion, agent.LayoutId(), piece);
        if (!station)
            throw KeyError(fmt::format("The caution port \"{}\" of the agent \"{}\" is neither a station nor a port.",
                                       piece, models::OrEmpty(projectAgent.Name())));
        stations.Add(station->Id());
    }
    std::string joined;
    for (const Symbol id : stations) {
        if (!joined.empty())
            joined += ',';
        joined += id.Text();
    }
    return joined;
}

} // namespace

Ref<IAgentPlugIn> createDecisionPlugIn(Conversion& conversion, std::string_view agentModel)
{
    if (agentModel == "DefectInspector")
        return MakeRef<DefectInspector>();
    if (agentModel == "Select_Condition_Set_Agent")
        return MakeRef<SetSelectConditionAgent>();
    if (agentModel == "ConsumerModel")
        return MakeRef<ConsumerModel>();
    if (agentModel == "LCS_VC_AGENT")
        return MakeRef<LCS_VC_1st::LcsVcAgent>();
    if (agentModel == "LCS_VC2_AGENT") {
        // The second design's agents share one controller of the model's tables.
        const auto plugIn = MakeRef<LCS_VC::LcsVcAgent>();
        plugIn->SetPlugInController(
            conversion.Model.CreateBaseAgentControllerIfNA("LCS_VC2_AGENT"_sym, conversion.Model.Seed()));
        return plugIn;
    }
    throw ArgumentError(fmt::format("No decision plug-in serves the agent model \"{}\".", agentModel));
}

void exportPlugInAgent(Conversion& conversion, Symbol layoutId, models::Member& member, AgentInfo& info,
                       Ptr<WorkingHourGroup> group, Symbol moduleId, Ref<IAgentPlugIn> plugIn)
{
    CpnModel& model = conversion.Model;
    // All members of one project agent share its generic agent.
    if (model.GetAgent(info.Id()))
        return;
    const models::Agent& projectAgent = *member.Agent();
    BaseAgent& agent = *model.Make<BaseAgent>(info.Id(), info.Name(), info.OutputId(), layoutId, info.AgentModel(),
                                              moduleId, plugIn, model);
    model.BaseAgents().Set(agent.Id(), &agent);
    agent.SetGroup(group);
    addPlugInAgentParameters(conversion, agent, projectAgent);
    // The plug-in sees the agent's parameters, but none of its units yet.
    plugIn->Initialize(agent, model.SimulationStartTime(), model.Seed());
    createPlugInAgentUnit(conversion, agent, projectAgent);
    agent.CreateAgentTransportTunnel();
    registerNet(model, agent);

    AssetTables& tables = conversion.Assets;
    tables.BaseAgents.Set(&agent, member.Agent());
    tables.GroupBaseAgents.GetOrAdd(member.WorkingHourGroup()).Add(&agent);
    tables.MemberBaseAgents.Set(&member, &agent);
}

void addPlugInAgentParameters(Conversion& conversion, BaseAgent& agent, const models::Agent& projectAgent)
{
    // Only what the agent itself carries: the defaults of its model are not consulted.
    if (const AgentProperties& properties = projectAgent.Properties())
        for (const Ref<models::AgentProperty>& property : *properties) {
            const std::string type = ToUpper(models::OrEmpty(property->Type));
            const Symbol name = ToSymbol(property->Name);
            if (type == "INTEGER" || type == "DOUBLE" || type == "BOOLEAN") {
                setProperty(agent, name, property->Value, type);
            } else if (name == "CAUTION_PORT") {
                const std::string& list = models::OrEmpty(property->Value);
                if (!list.empty())
                    agent.AddProperty(name, cautionStations(conversion, agent, projectAgent, list));
            } else {
                // "INT" and "BOOL" are kept as text; the plug-ins read numbers from it.
                agent.AddProperty(name, models::OrEmpty(property->Value));
            }
        }
    if (const AgentTables& tables = projectAgent.Tables())
        for (const Ref<models::AgentTable>& table : *tables)
            setAgentTable(agent, *table);
}

void createPlugInAgentUnit(Conversion& conversion, BaseAgent& agent, const models::Agent& projectAgent)
{
    if (!projectAgent.Units())
        return;
    CpnModel& model = conversion.Model;
    for (const Ref<models::AgentUnit>& unit : *projectAgent.Units()) {
        // An agent with thousands of units at one node hands each of them the parameters of all that follow.
        ThrowIfCancelled(conversion.Cancellation);
        const Symbol nodeId = getNodeOrPortId(conversion, unit->Target());
        Ptr<AgentNode> node = nodeId.IsAbsent() ? nullptr : agent.GetAgentNode(nodeId);
        if (!node && nodeId.IsPresent())
            node = agent.CreateAgentNode(nodeId, false);
        if (!node)
            throw KeyError(fmt::format("The unit \"{}\" of the agent \"{}\" stands on no node or port of the layout.",
                                       models::OrEmpty(unit->Name()), models::OrEmpty(projectAgent.Name())));
        node->AddPlugInAgentUnit(ToSymbol(unit->Name()), agent, model);
        // Every unit of the agent at the node takes this unit's parameters, so the last one's prevail.
        if (const Ptr<List<Ptr<AgentUnit>>> units = node->GetMappedAgentUnits(agent.Id()))
            for (const Ptr<AgentUnit> engineUnit : *units)
                addAgentParams(unit->Properties(), unit->Tables(), *engineUnit);
    }
}

} // namespace quorvik::engine::convert
