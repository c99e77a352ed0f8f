#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/base_plug_in_activity.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/lcs/lcs_vc_agent.h"

namespace quorvik::engine {

namespace {

/// The second life-cycle design's copy works with the controller of its own model and with its own copy of the rules.
void takeOverLcsVcAgent(CpnModel& model, const IAgentPlugIn& source, IAgentPlugIn& copy)
{
    const auto* sourceAgent = dynamic_cast<const LCS_VC::LcsVcAgent*>(&source);
    auto* copyAgent = dynamic_cast<LCS_VC::LcsVcAgent*>(&copy);
    if (!sourceAgent || !copyAgent)
        return;
    sourceAgent->TakeOverInto(*copyAgent, model.GetBaseAgentController("LCS_VC2_AGENT"_sym).Get());
}

} // namespace

BaseAgent::BaseAgent(const BaseAgent& source, CpnModel& model, Ref<IAgentPlugIn> plugIn)
    : AgentInfo(source, model), _plugIn(std::move(plugIn)), _routingTable(source.CloneRoutingTable(model)),
      _transportActs(source.CloneTransportActs()), _unloadPlaceTable(source._unloadPlaceTable),
      _unloadsFrom(source._unloadsFrom), _layoutId(source._layoutId)
{
}

/// The plug-in's copy is initialised before the agent's nodes and units exist in the copy.
Ptr<BaseAgent> BaseAgent::CloneBaseAgent(CpnModel& model, double startTime) const
{
    const Ref<IAgentPlugIn> plugIn = _plugIn ? _plugIn->Clone() : nullptr;
    if (plugIn)
        takeOverLcsVcAgent(model, *_plugIn, *plugIn);

    const Ptr<BaseAgent> copy = model.Make<BaseAgent>(*this, model, plugIn);
    if (plugIn)
        plugIn->Initialize(*copy, startTime, model.Seed());
    TakeOver(model, *copy);
    return copy;
}

/// A node that stands under several keys, a layout node and the ports mapped onto it, is copied once and filed
/// under all of them; it stands on the last, like the node whose place it is.
void BaseAgent::TakeOver(CpnModel& model, BaseAgent& clone) const
{
    SlotMap<Ptr<AgentNode>, Symbol> lastKeys;
    for (const auto& [key, node] : Nodes())
        lastKeys.Set(node, key);

    AgentNode::UnitMap units;
    SlotMap<Ptr<AgentNode>, Ptr<AgentNode>> copies;
    for (const auto& [key, node] : Nodes()) {
        if (const Ptr<AgentNode> copied = copies.ValueOr(node)) {
            clone.Nodes().Set(key, copied);
            continue;
        }
        AgentNode::PathTable paths;
        for (const auto& [arcId, transition] : node->Path())
            paths.Set(arcId, transition ? model.GetCpnTransition(transition->Name()) : nullptr);
        const Ptr<AgentNode> copy = node->Clone(lastKeys.At(node), std::move(paths), model);
        node->TakeOver(model, &clone, *copy, units);
        copies.Set(node, copy);
        clone.Nodes().Set(key, copy);
    }

    for (const auto& [unitType, list] : UnitTable())
        for (const Ptr<AgentUnit> unit : list)
            clone.AddAgentUnit(units.At(unit));

    // A station lists its production kanban posts by process; the copy's station lists the copies.
    for (const auto& [unit, copy] : units) {
        const Ptr<KanbanUnit> post = unit.As<KanbanUnit>();
        if (!post || !post->Owner())
            continue;
        for (const auto& [processId, listed] : post->Owner()->KanbanUnitTable())
            if (listed == post)
                copy->Owner()->KanbanUnitTable().Set(processId, copy.Cast<KanbanUnit>());
    }
}

/// A wrapper filed under several parts is copied once.
void BaseAgent::CloneBasePlugInActivities(CpnModel& model, BaseAgent& clone) const
{
    if (!_basePlugInActsTable)
        return;
    SlotMap<Ptr<BasePlugInActivity>, Ptr<BasePlugInActivity>> copies;
    for (const auto& [stationId, parts] : *_basePlugInActsTable)
        for (const auto& [partId, activities] : parts)
            for (const Ptr<BasePlugInActivity> wrapper : activities) {
                Ptr<BasePlugInActivity> copy = copies.ValueOr(wrapper);
                if (!copy) {
                    const Ptr<Activity> activity = model.GetActivity(wrapper->Activity().Id());
                    if (!activity)
                        throw KeyError(fmt::format("The run has no activity {} for the agent {}.",
                                                   wrapper->Activity().Id(), label()));
                    copy = model.Make<BasePlugInActivity>(wrapper->Clone(*activity));
                    copies.Set(wrapper, copy);
                }
                clone.AddToTransportActivities(stationId, partId, copy);
            }
}

std::optional<BaseAgent::TransportActs> BaseAgent::CloneTransportActs() const
{
    // The tables hold their sets and pairs by value, so a copy shares nothing.
    return _transportActs;
}

BaseAgent::RoutingTable BaseAgent::CloneRoutingTable(CpnModel& model) const
{
    RoutingTable copy;
    for (const auto& [partName, station] : _routingTable)
        copy.Set(partName, station ? model.GetStation(station->Id()) : nullptr);
    return copy;
}

} // namespace quorvik::engine
