/*
 * Loads parts from stations onto the node of a function unit and unloads them from it, each
 * transfer being one firing of the agent's own net. Queuing an action reserves its parts; once the
 * action is current, the loading or unloading guard puts matching tokens on the arcs and sets the
 * work time, and the post guard completes the transfer. The guards share the current action and
 * check its code and status before they take anything. Loading also lets parts move on from the
 * node, where path nets or other agents on units pick them up, and its finish waits while the node
 * is full.
 */
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/host/plug_in_part_taking.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include <fmt/format.h>

namespace quorvik::engine {

namespace {

// A creator "A1" on a unit with work point "P3" gives "A1.OnUnit.P3", so agents of one creator
// stay distinct as long as their units' work points differ.
Symbol onUnitName(Symbol creatorName, const BasePlugInFunctionUnit& unit)
{
    return Symbol(fmt::format("{}.OnUnit.{}", creatorName, unit.WorkPoint()));
}

} // namespace

// Info, group and type come from the creator, while the id, the name and the plug-in are the
// agent's own.
BasePlugInAgentOnUnit::BasePlugInAgentOnUnit(BasePlugInAgent& creator, Ref<IPlugInAgent> plugIn,
                                             BasePlugInFunctionUnit& unit, CpnModel& model)
    : BasePlugInAgent(onUnitName(creator.Id(), unit), onUnitName(creator.Name(), unit), onUnitName(creator.Id(), unit),
                      creator.AgentInfo(), creator.Group(), creator.AgentType(), ElementType::PlugInAgentOnUnit,
                      std::move(plugIn), model),
      _basePlugInFunctionUnit(&unit)
{
}

// The location is cloned so that the copy does not share it with its source. The unit has to be
// the one in the run's model, since the guards change its state.
BasePlugInAgentOnUnit::BasePlugInAgentOnUnit(const BasePlugInAgentOnUnit& source, CpnModel& model,
                                             Ptr<engine::AgentInfo> agentInfo, Ref<IPlugInAgent> plugIn,
                                             BasePlugInFunctionUnit& unit)
    : BasePlugInAgent(source, model, agentInfo, std::move(plugIn), source.Location()->Clone()),
      _basePlugInFunctionUnit(&unit)
{
}

Ptr<BasePlugInAgentOnUnit> BasePlugInAgentOnUnit::CloneOnUnit(CpnModel& model, Ptr<engine::AgentInfo> agentInfo,
                                                              Ref<IPlugInAgent> plugIn,
                                                              BasePlugInFunctionUnit& unit) const
{
    return model.Make<BasePlugInAgentOnUnit>(*this, model, agentInfo, std::move(plugIn), unit);
}

// The table is built on the first call and shared by all agents of this class. Its keys are the
// guard names given to AddTransition, so a renamed guard must be changed in both places; names not
// listed here are left to the base table.
const GuardTable& BasePlugInAgentOnUnit::Guards() const
{
    static const GuardTable guards(BasePlugInAgent::Guards(),
                                   {
                                       {"LoadingGuard", &BasePlugInAgentOnUnit::LoadingGuard},
                                       {"PostLoadingGuard", &BasePlugInAgentOnUnit::PostLoadingGuard},
                                       {"UnloadingGuard", &BasePlugInAgentOnUnit::UnloadingGuard},
                                       {"PostUnloadingGuard", &BasePlugInAgentOnUnit::PostUnloadingGuard},
                                   });
    return guards;
}

// ---- The net

/// Selection, execution and end of actions, loading onto and unloading from the node, and the working hours; the
/// working-time token and the selected action gate loading and unloading.
void BasePlugInAgentOnUnit::createNorvaneNetwork()
{
    CpnTransition& select = AddTransition(NetName(".trn.0"), "StartActionGuard");
    CpnTransition& execute = AddTransition(NetName(".trn.1"), "ExecuteActionGuard");
    CpnTransition& end = AddTransition(NetName(".trn.2"), "EndActionGuard");
    CpnTransition& load = AddTransition(NetName(".trn.3"), "LoadingGuard", "PostLoadingGuard");
    CpnTransition& unload = AddTransition(NetName(".trn.4"), "UnloadingGuard", "PostUnloadingGuard");
    CpnTransition& startOperation = AddTransition(NetName(".trn.5"), "StartOperationGuard");
    CpnTransition& endOperation = AddTransition(NetName(".trn.6"), "EndOperationGuard");

    const Ref<CpnLocation> location = MakeRef<CpnLocation>(0.0, 0.0);
    // Room for one token each in the idling and selected places lets only one selected action wait
    // at a time.
    CpnPlace& idling = AddPlace(NetName(".plc.0"), location, 1);
    CpnPlace& selected = AddPlace(NetName(".plc.1"), location, 1);
    CpnPlace& executing = AddPlace(NetName(".plc.2"), location, UNBOUNDED);
    AddPlace(NetName(".plc.3"), location, UNBOUNDED);
    CpnPlace& unloaded = AddPlace(NetName(".plc.4"), location, UNBOUNDED);
    CpnPlace& shiftIn = AddPlace(NetName(".plc.5"), location, UNBOUNDED);
    CpnPlace& shiftOut = AddPlace(NetName(".plc.6"), location, UNBOUNDED);

    AddOutputArc(0, select, selected);
    AddOutputArc(1, execute, executing);
    AddOutputArc(2, execute, idling);
    AddOutputArc(3, end, idling);
    AddOutputArc(5, unload, unloaded);
    AddOutputArc(6, startOperation, shiftIn);
    AddOutputArc(7, endOperation, shiftOut);
    AddInputArc(0, idling, select);
    AddInputArc(1, selected, execute);
    AddInputArc(2, executing, end);
    // The working-time token goes round between these two places. Only while it lies in the
    // shift-in place can actions be selected or executed and parts loaded or unloaded.
    AddInputArc(4, shiftIn, endOperation);
    AddInputArc(5, shiftOut, startOperation);

    // Plain input arcs, named apart only
    AddInputArc(NetName(".inarc.6.ctrl"), shiftIn, select);
    AddInputArc(NetName(".inarc.7.ctrl"), shiftIn, execute);
    AddInputArc(NetName(".inarc.8.ctrl"), shiftIn, load);
    AddInputArc(NetName(".inarc.9.ctrl"), shiftIn, unload);
    AddInputArc(NetName(".inarc.10.ctrl"), selected, load);
    // UnloadingGuard finds the arc from the node by a fixed index, so adding or reordering input
    // arcs of this transition may make it read another place.
    AddInputArc(NetName(".inarc.11.ctrl"), selected, unload);

    // One serial number for the pair
    CpnModel& model = Model();
    const int serial = model.NextTokenCount();
    idling.Add(MakeRef<CpnToken>(NetName(".Status"), serial, CpnTokenType::Any), true);
    shiftIn.Add(MakeRef<CpnToken>(NetName(".Worktime"), serial, CpnTokenType::Any), true);

    unloaded.CreateTargetArcs();
    // With the two tokens just placed, these are the only transitions whose input places in this
    // net are all filled, so the net can start from them.
    select.SetInitialTarget();
    endOperation.SetInitialTarget();
    select.SetOrder(2);
    execute.SetOrder(0);
}

// ---- Actions

void BasePlugInAgentOnUnit::AddAction(const Ref<AgentAction>& action, double /*time*/)
{
    // Parts are reserved as soon as the action is queued, not when its turn comes.
    _actionSchedule.push_back(action);
    ReservePartTokens(*action);
}

// Routes parts lying on the unit's node to the destination's station ahead of the unloading.
// Without a station, a mapped node or the node's place, nothing is reserved.
void BasePlugInAgentOnUnit::ReserveUnloadPartTokens(AgentAction& action)
{
    const Ptr<Station> station = Model().GetPlaceStation(action.Destination);
    const Ptr<AgentNode> node = _basePlugInFunctionUnit->GetMappedAgentNode();
    if (!station || !node || !node->Place())
        return;
    const Ptr<CpnTransition> receive = station->ReceiveTransition();
    for (const PlugInTransportWork& work : action.TransportWorks) {
        // Parts already routed to the station's receiving transition are left out, so a later work
        // for the same kind reserves others instead of the same ones twice.
        TakePlugInParts(
            *node->Place(), work, [receive](const CpnToken& token) { return !token.HasRoutedTo(receive); },
            [&station](const Ref<CpnToken>& token) {
                // The old route has to go first; clearing it after AddRoutedPart would wipe out
                // the new one.
                token->SetRoutedTo(nullptr);
                station->AddRoutedPart(*token);
            });
    }
}

// ---- Guards

CpnGuardCode BasePlugInAgentOnUnit::LoadingGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    const Ref<AgentAction>& action = _currentAction;
    if (!action) {
        // Without an action there is nothing to test, so the guard asks to be evaluated again
        // after the next action has been selected.
        StartActionTransition().EvaluateAfterFiring(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    // A completed action may still be the current one; without this test it would load a second
    // time.
    if (action->AgentActionCode != AgentActionCode::Load || action->ActionStatusCode == ActionStatusCode::Completed)
        return CpnGuardCode::DisableStartFiring;

    CpnModel& model = Model();
    const CpnPlace& routed = *stationAt(action->Destination).RoutedPlace();
    // The source of the parts changes with the destination, so the input arc is looked up at the
    // station's routed place under this transition's name. A station that is not joined is an
    // error in the set-up, hence an exception and not a refusal.
    const Ptr<CpnInpArc> in = routed.GetOutArc(transition.Name());
    if (!in)
        throw KeyError(fmt::format("The agent {} is not joined to the station at {}.", Id(), action->Destination));
    CpnOutArc& out = transition.OutArc(0);
    const Ptr<CpnTransition> self = &transition;
    for (const PlugInTransportWork& work : action->TransportWorks) {
        // Takes only parts routed to this very transition, leaving those that other carriers are
        // to fetch from the same station.
        TakePlugInParts(
            routed, work, [self](const CpnToken& token) { return !token.IsMoving() && token.HasRoutedTo(self); },
            [&](const Ref<CpnToken>& token) {
                in->AddTarget(token);
                out.AddTarget(token);
                model.OutputIndirectCostData(*token, time, CostPhase::Load);
            });
    }

    // The parts may now leave the node; loading takes the action's time, however many there are.
    _basePlugInFunctionUnit->UpdateToEnableMovingStatus(true);
    transition.SetFiringTime(time, action->Worktime);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode BasePlugInAgentOnUnit::PostLoadingGuard(CpnTransition& transition, double time)
{
    CpnOutArc& out = transition.OutArc(0);
    // Nothing is booked before this refusal, because the guard runs again once a follower has
    // fired. A load that took no part has no target and finishes even when the node is full.
    if (out.HasTarget() && out.Place()->IsFull()) {
        AgentManager::WaitForFollowers(transition, *out.Place(), true);
        return CpnGuardCode::DisableFinishFiring1;
    }
    // The parts leave the station once they are on the node, as they do when any other carrier has loaded them.
    Model().SetPartOutHistory(out.Target(), time);
    // The route to this transition has served its purpose; clearing it leaves the part free to be
    // routed onwards from the node.
    for (const Ref<CpnToken>& token : out.Target()) {
        AddToLoadedPartTable(*token);
        token->SetRoutedTo(nullptr);
    }
    completeCurrentTransfer();
    return CpnGuardCode::EnableFinishFiring;
}

CpnGuardCode BasePlugInAgentOnUnit::UnloadingGuard(CpnTransition& transition, double time)
{
    const Ref<AgentAction>& action = _currentAction;
    // The test for an action must come before those that read its code and status.
    if (transition.IsFiring() || !action || action->AgentActionCode != AgentActionCode::Unload ||
        action->ActionStatusCode == ActionStatusCode::Completed)
        return CpnGuardCode::DisableStartFiring;

    CpnInpArc& in = transition.InpArc(UNLOAD_INPUT_FROM_NODE);
    CpnOutArc& out = transition.OutArc(0);
    for (const PlugInTransportWork& work : action->TransportWorks) {
        // The route is not tested here, but a part that a path net has already started to move is
        // left alone.
        TakePlugInParts(
            *in.Place(), work, [](const CpnToken& token) { return !token.IsMoving(); },
            [&](const Ref<CpnToken>& token) {
                in.AddTarget(token);
                out.AddTarget(token);
            });
    }
    // Nothing has been changed if no part was found, so the action stays open and can be tried
    // again when parts reach the node.
    if (!in.HasTarget())
        return CpnGuardCode::DisableStartFiring;
    // At time 100 with a work time of 12 the unloading ends at 112, whether it takes one part or
    // five.
    transition.SetFiringTime(time, action->Worktime);
    return CpnGuardCode::EnableStartFiring;
}

// No test for a full place is needed, since the place for unloaded parts is unbounded.
CpnGuardCode BasePlugInAgentOnUnit::PostUnloadingGuard(CpnTransition& /*transition*/, double /*time*/)
{
    completeCurrentTransfer();
    return CpnGuardCode::EnableFinishFiring;
}

} // namespace quorvik::engine
