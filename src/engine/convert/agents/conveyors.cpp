// Conveyors: one engine conveyor for each instance of a member, laid along its agent's operation area.
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/cv_graph.h"
#include "engine/convert/ids.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/model/cpn_model.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/member.h"

namespace quorvik::engine::convert {

void exportConveyor(Conversion& conversion, Symbol layoutId, Ptr<WorkingHourGroup> group, models::Member& member,
                    Ptr<AgentInfo> /*agentInfo*/, Symbol id, Symbol outputId)
{
    createConveyor(conversion, layoutId, group, member, id, outputId);
}

// The member must have an agent, as it is dereferenced unchecked. The engine conveyor takes its
// name and model from that agent, not from the member.
void createConveyor(Conversion& conversion, Symbol layoutId, Ptr<WorkingHourGroup> group, models::Member& member,
                    Symbol id, Symbol outputId)
{
    CpnModel& model = conversion.Model;
    models::Agent& agent = *member.Agent();
    Conveyor& conveyor = *model.Make<Conveyor>(id, ToSymbol(agent.Name()), outputId, layoutId, ToSymbol(agent.Model()),
                                               ""_sym, nullptr, model);
    conveyor.SetGroup(group);
    model.Conveyors().TryAdd(id, &conveyor);

    // The conveyor reads its step and speed while it lays its paths.
    addAgentParams(getPropertyDefinitions(agent), agent.Properties(), agent.Tables(), conveyor);
    // Without an operation area the conveyor gets no paths, but is still registered and entered in
    // the tables.
    if (const auto& area = agent.OperationArea()) {
        for (const Ref<models::Arc>& arc : *area) {
            // Each arc of the area must already be in the table of converted arcs, since the entry
            // found is dereferenced at once.
            const CvArc& cv = *conversion.CvArcs.At(arc.Get());
            conveyor.CreateCpnElements(cv, getArcViaPoints(cv));
            conveyor.CreateAgentNodeOfMappedPorts(cv.StartNode->Id, cv.StartNode->MappedPortIds);
            conveyor.CreateAgentNodeOfMappedPorts(cv.EndNode->Id, cv.EndNode->MappedPortIds);
        }
    }
    // The net is registered once the paths and the nodes at both ends of every arc have been
    // created.
    registerNet(model, conveyor);

    AssetTables& tables = conversion.Assets;
    tables.BaseAgents.Set(&conveyor, &agent);
    // This table is keyed by the project's group, not the engine group set above, and gathers
    // several agents under one key.
    tables.GroupBaseAgents.GetOrAdd(member.WorkingHourGroup()).Add(&conveyor);
    tables.MemberBaseAgents.Set(&member, &conveyor);
}

} // namespace quorvik::engine::convert
