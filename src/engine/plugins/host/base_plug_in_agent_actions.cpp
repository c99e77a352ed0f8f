// A hosted agent's action cycle: selecting, executing and ending actions, its status and its working hours.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "base/errors.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"
#include "engine/plugins/contracts/i_start_action_condition.h"
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include <cmath>
#include <fmt/format.h>

namespace quorvik::engine {
namespace {

/// Work or distance left below this counts as none.
constexpr double NO_TIME_LEFT = 0.0001;

// Both codes mean travelling along a route; GetAgentStatusCode picks Transporting when parts are
// on board and Moving when there are none.
bool isTravelling(AgentStatusCode status)
{
    return status == AgentStatusCode::Moving || status == AgentStatusCode::Transporting;
}

// While in one of these statuses the agent is on the model's list of moving agents;
// UpdateAgentStatusCode adds and removes it by this test.
bool isInMotion(AgentStatusCode status)
{
    return isTravelling(status) || status == AgentStatusCode::Rotating;
}

// Terminated is not among these, so callers that must also stop a terminated agent test for it
// separately.
bool isTimeOff(AgentStatusCode status)
{
    return status == AgentStatusCode::Resting || status == AgentStatusCode::OutOfHours ||
           status == AgentStatusCode::DayOff;
}

} // namespace

// ---- The action cycle

CpnGuardCode BasePlugInAgent::StartActionGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || !hasInputToken(transition) || !IsEnabledStartOperationStatus())
        return CpnGuardCode::DisableStartFiring;

    // The behaviour may fill the schedule or change the status during this call, so both are
    // looked at only afterwards.
    _plugIn->AgentOrUnitSituationChanged(Model(), time);
    // The behaviour may have sent the agent off duty; it says until when.
    if (!IsEnabledStartOperationStatus()) {
        // A timer is set only for a time still ahead; otherwise the check goes on to the schedule,
        // and ExecuteActionGuard still holds the token while the status is off duty.
        const double next = _plugIn->NextEventTime();
        if (time < next) {
            Model().WaitUntil(transition, next);
            return CpnGuardCode::DisableStartFiring;
        }
    }
    if (_actionSchedule.empty())
        return CpnGuardCode::DisableStartFiring;
    passToken(transition);
    return CpnGuardCode::EnableStartFiring;
}

// Evaluated many times for one action: the first pass starts it, later passes check on it, and the
// pass that finds it done ends it and moves the token. The transition therefore fires at the end
// of the action, not at its start.
CpnGuardCode BasePlugInAgent::ExecuteActionGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || !hasInputToken(transition) || !IsEnabledStartOperationStatus())
        return CpnGuardCode::DisableStartFiring;
    if (_actionSchedule.empty())
        return CpnGuardCode::DisableStartFiring;
    // The front is read anew on each pass, so an action that was put in front in the meantime
    // becomes the current one.
    _currentAction = _actionSchedule.front();
    insertMovingActionIfRequired();
    if (!_currentAction)
        return CpnGuardCode::DisableStartFiring;

    // The behaviour's events may change the schedule, so the action is held by reference, not by position.
    const Ref<AgentAction> action = _currentAction;
    // A negative start time means no action has been started under the present status.
    // UpdateAgentStatusCode resets it to -1 on every change, so it is set only after that call. An
    // action broken off by time off is therefore announced again when the agent returns to it.
    if (_startTime < 0.0) {
        UpdateAgentStatusCode(GetAgentStatusCode(*action), time, action->AgentStatus);
        _plugIn->ActionStarted(Model(), time, *action);
        _startTime = time;
        // Work time counts from here; whatever was worked earlier comes in through
        // GetExecutedTime.
        _evaluatedTime = time;
    } else {
        _plugIn->SituationChangedDuringActionExecution(Model(), time);
    }
    // The events above may have cleared the current action. When the action is merely unfinished,
    // isCurrentActionEnded has already arranged what wakes this transition again, where there is
    // something to wait for.
    if (!_currentAction || !isCurrentActionEnded(transition, time))
        return CpnGuardCode::DisableStartFiring;

    // This moves the action from _currentAction to _previousAction, which is why the search below
    // looks for the latter.
    endAgentAction(time);
    // An arrival may have put new actions in front, so the ended one is looked for.
    if (const auto found = std::find(_actionSchedule.begin(), _actionSchedule.end(), _previousAction);
        found != _actionSchedule.end())
        _actionSchedule.erase(found);
    // The action has left the schedule by now, so this reference keeps it alive even if the
    // handler replaces _previousAction. The behaviour sees a schedule without it and may add it
    // again.
    const Ref<AgentAction> ended = _previousAction;
    _plugIn->ActionEnded(Model(), time, *ended);
    passToken(transition);
    return CpnGuardCode::EnableStartFiring;
}

// Working hours are not tested here: an agent that went off duty as its action ended still
// completes the round, and StartActionGuard holds it from there.
CpnGuardCode BasePlugInAgent::EndActionGuard(CpnTransition& transition, double /*time*/)
{
    if (transition.IsFiring() || !hasInputToken(transition))
        return CpnGuardCode::DisableStartFiring;
    passToken(transition);
    return CpnGuardCode::EnableStartFiring;
}

// Needs a current action. Loads and unloads end through their own transitions, moves through the
// agent type, and the rest by work time.
bool BasePlugInAgent::isCurrentActionEnded(CpnTransition& transition, double time)
{
    AgentAction& action = *_currentAction;
    switch (action.AgentActionCode) {
    case AgentActionCode::Load:
        // Only this agent's own load finishes it: the action may be shared with other vehicles of the agent.
        if (_transferredAction != &action) {
            LoadTransition().EvaluateAfterFiring(transition);
            return false;
        }
        return true;
    case AgentActionCode::Unload:
        // The transfer alone is not enough: the unloaded parts must also have left their place
        // before the agent goes on.
        if (_transferredAction == &action && UnloadedPartPlace().IsEmpty())
            return true;
        UnloadedPartPlace().EvaluateAfterChangeState(transition);
        return false;
    case AgentActionCode::Move:
        if (_agentType == engine::AgentType::DeviceOnPathSystem) {
            if (action.ActionStatusCode == ActionStatusCode::Completed)
                return true;
            waitUntilArrivedAtDestination(transition);
            return false;
        }
        if (_agentType == engine::AgentType::Device) {
            // The call may itself complete the move, so the action's status is read before the
            // remaining time is used for a timer.
            const double remaining = tryUpdateMoveActionStatus(transition, time);
            if (action.ActionStatusCode == ActionStatusCode::Completed)
                return true;
            if (remaining > 0.0)
                Model().WaitUntil(transition, time + remaining);
            return false;
        }
        // Agents of the other types do not travel, so a move is over as soon as it is checked.
        return true;
    default:
        tryUpdateCurrentActionStatus(time);
        if (action.ActionStatusCode == ActionStatusCode::Completed)
            return true;
        waitUntilEndActionTime(transition, time);
        return false;
    }
}

void BasePlugInAgent::tryUpdateCurrentActionStatus(double time)
{
    const bool isTimedMove = _currentAction && _currentAction->AgentActionCode == AgentActionCode::Move &&
                             _agentType == engine::AgentType::Device && !_plugIn->IsEnabledPassing();
    // Zero or less completes the action, so an overrun ends it as well as an exact finish.
    const double remaining = isTimedMove ? CalculateRemainMovetime(time) : CalculateRemainWorktime(time);
    if (remaining <= 0.0 && _currentAction)
        _currentAction->ActionStatusCode = ActionStatusCode::Completed;
}

double BasePlugInAgent::CalculateRemainWorktime(double time) const
{
    // With nothing started, this is the full work time of the next scheduled action, without
    // deducting time already spent on it.
    if (!_currentAction)
        return _actionSchedule.empty() ? 0.0 : _actionSchedule.front()->Worktime;
    const AgentAction& action = *_currentAction;
    if (action.ActionStatusCode == ActionStatusCode::Completed || action.Worktime <= 0.0)
        return 0.0;
    // With a work time of 30, 10 already executed and the last evaluation at 100, time 115 leaves
    // 30 - (15 + 10) = 5, and time 125 gives -5.
    const double remaining = action.Worktime - ((time - _evaluatedTime) + GetExecutedTime(action));
    // Rounding can leave a tiny rest on either side of zero; turning it into exactly 0 completes
    // the action instead of setting a timer for next to nothing.
    return std::abs(remaining) > NO_TIME_LEFT ? remaining : 0.0;
}

void BasePlugInAgent::waitUntilEndActionTime(CpnTransition& transition, double time)
{
    // Work without an end (a charge that never fills) has no timer: something else must end it.
    const double remaining = CalculateRemainWorktime(time);
    if (remaining > NO_TIME_LEFT && std::isfinite(remaining))
        Model().WaitUntil(transition, time + remaining);
}

void BasePlugInAgent::endAgentAction(double time)
{
    const Ref<AgentAction> action = _currentAction;
    switch (action->AgentActionCode) {
    case AgentActionCode::AgentWork:
        action->ActionStatusCode = ActionStatusCode::Completed;
        break;
    case AgentActionCode::Rotate:
        EvaluateAngle(time);
        break;
    case AgentActionCode::Move:
        endMoveAgentAction(time);
        break;
    default:
        break;
    }
    // Executed time is kept by action, so a left-over entry would count against the next round: 30
    // already executed of a work time of 30 would finish it at once.
    clearExecutedTime(*action);
    // A unit's action may be scheduled again later.
    action->ActionStatusCode = ActionStatusCode::Idling;
    // Without this, the same load or unload scheduled again would count as transferred before its
    // transition had fired.
    if (_transferredAction == action.Get())
        _transferredAction = nullptr;
    _previousAction = action;
    _currentAction = nullptr;
    // An agent whose battery ran flat as it arrived stays out of service where it stands.
    if (_status != AgentStatusCode::Terminated)
        UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
}

// Callers test hasInputToken first, as an empty place has no front token to pass.
void BasePlugInAgent::passToken(CpnTransition& transition) const
{
    CpnInpArc& from = transition.InpArc(0);
    const Ref<CpnToken> token = from.Place()->Tokens().front();
    from.AddTarget(token);
    transition.OutArc(0).AddTarget(token);
    token->StartMove();
}

bool BasePlugInAgent::hasInputToken(const CpnTransition& transition) const
{
    return !transition.InpArc(0).Place()->IsEmpty();
}

// ---- Scheduling

void BasePlugInAgent::AddAction(const Ref<AgentAction>& action, double time)
{
    // A personal agent keeps nothing in its own schedule here, and the agent on the unit reserves
    // the parts in its own AddAction.
    if (IsPersonalAgentType()) {
        tryAddActionToAgentOnUnit(action, time);
    } else {
        _actionSchedule.push_back(action);
        ReservePartTokens(*action);
    }
    if (action->StartActionCondition)
        action->StartActionCondition->UpdateCondition(time);
}

void BasePlugInAgent::tryAddActionToAgentOnUnit(const Ref<AgentAction>& action, double time)
{
    // Only loads and unloads are done at a unit, by the agent that rides on it.
    if (action->AgentActionCode != AgentActionCode::Load && action->AgentActionCode != AgentActionCode::Unload)
        return;
    // The unit is found by the action's destination. Without a unit, or without an agent on it,
    // the action is not scheduled.
    const Ptr<BasePlugInFunctionUnit> unit = Model().GetBasePlugInFunctionUnit(*this, action->Destination);
    if (const Ptr<BasePlugInAgentOnUnit> rider = unit ? unit->BasePlugInAgent() : nullptr)
        rider->AddAction(action, time);
}

void BasePlugInAgent::ReserveUnloadPartTokens(AgentAction& /*action*/) {}

// Unlike AddAction, this puts the action into the agent's own schedule whatever its type, and does
// not update the start condition.
void BasePlugInAgent::InsertAction(int index, const Ref<AgentAction>& action)
{
    // An index equal to the count is allowed and appends: with three actions, 0 to 3 are valid.
    if (index < 0 || index > _actionSchedule.Count())
        throw ArgumentError(fmt::format("The plug-in agent {} has no place {} in its schedule.", Id(), index));
    _actionSchedule.insert(_actionSchedule.begin() + index, action);
    ReservePartTokens(*action);
}

// ---- Status

AgentStatusCode BasePlugInAgent::GetAgentStatusCode(const AgentAction& action) const
{
    switch (action.AgentActionCode) {
    case AgentActionCode::Load:
        return AgentStatusCode::Loading;
    case AgentActionCode::Unload:
        return AgentStatusCode::Unloading;
    case AgentActionCode::StationWork:
        return AgentStatusCode::Working;
    case AgentActionCode::AgentWork:
        return AgentStatusCode::Undefined;
    case AgentActionCode::Rotate:
        return AgentStatusCode::Rotating;
    case AgentActionCode::Move:
        // This depends on the load at the moment of asking, so the same move can give either
        // status.
        return HasLoadedParts() ? AgentStatusCode::Transporting : AgentStatusCode::Moving;
    }
    return AgentStatusCode::Idling;
}

bool BasePlugInAgent::IsEnabledStartOperationStatus() const
{
    return !isTimeOff(_status) && _status != AgentStatusCode::Terminated;
}

// The order matters: the old status is recorded and its motion settled while _status still holds
// it, and only then does the new one take over.
void BasePlugInAgent::UpdateAgentStatusCode(AgentStatusCode status, double time, Symbol attribute)
{
    // A repeated status changes nothing, so the start time of a running action survives.
    if (status == _status && attribute == _statusAttribute)
        return;
    AddCurrentStatusInfo(time);
    if (isInMotion(_status)) {
        if (isTravelling(_status))
            EvaluateLocation(time);
        else
            EvaluateAngle(time);
        Model().RemoveFromMoveBasePlugInAgents(this);
    }
    // StartOperationGuard refuses a terminated agent without setting a timer, so leaving that
    // status has to wake the transition.
    if (_status == AgentStatusCode::Terminated)
        Model().QueueEvaluateTransition(StartOperationTransition());
    _status = status;
    _statusAttribute = attribute;
    _startTime = -1.0;
    if (isInMotion(status)) {
        Model().AddToMoveBasePlugInAgents(this);
        // Motion is reckoned from the last evaluation, so time spent standing must not count as
        // travel.
        _evaluatedTime = time;
    }
}

void BasePlugInAgent::AddCurrentStatusInfo(double time)
{
    // Before the first record the span runs from time 0: a change at 40 gives 40, and the next at
    // 100 gives 60.
    const double span = _previousOutputTime >= 0.0 ? time - _previousOutputTime : time;
    // A span that is not recorded leaves _previousOutputTime alone, so its time goes into the next
    // record.
    if (!isRequiredStatusInfo(_status, span))
        return;
    // A travelling agent is between points, so its record carries no place.
    const Symbol point = isTravelling(_status) ? Symbol() : PremiseElement::WorkPoint();
    const Symbol place = point.IsEmpty() ? Symbol() : GetCurrentWorkPlaceOutputId(_agentInfo);
    if (tryMergeStatusInfoIfSameStatus(time, span, _status, _statusAttribute, place))
        return;
    models::StatusInfo record;
    record.Status = static_cast<int>(_status);
    record.Attribute = _statusAttribute;
    record.SpanTime = span;
    record.Place = place;
    _assetInfo.Statuses.push_back(std::move(record));
    _previousOutputTime = time;
}

bool BasePlugInAgent::tryMergeStatusInfoIfSameStatus(double time, double span, AgentStatusCode status, Symbol attribute,
                                                     Symbol place)
{
    // Places are compared by output id on both sides.
    if (_assetInfo.Statuses.empty())
        return false;
    // Only the latest record can grow: 10 of idling followed by 5 more at the same place, with the
    // same attribute, becomes one record of 15.
    models::StatusInfo& last = _assetInfo.Statuses.back();
    if (last.Status != static_cast<int>(status) || last.Attribute != attribute || last.Place != place)
        return false;
    last.SpanTime += span;
    _previousOutputTime = time;
    return true;
}

// ---- Working hours

CpnGuardCode BasePlugInAgent::StartOperationGuard(CpnTransition& transition, double time)
{
    // A terminated agent would end its operation again at once; it starts once it is taken back into service.
    if (transition.IsFiring() || !hasInputToken(transition) || _status == AgentStatusCode::Terminated)
        return CpnGuardCode::DisableStartFiring;
    if (Group()) {
        double next = -1.0;
        // Without a later time to wait for, the agent starts rather than waiting with no timer to
        // wake it.
        if (isTimeOff(Group()->GetCurrentAgentStatus(time, next)) && time < next) {
            Model().WaitUntil(transition, next);
            return CpnGuardCode::DisableStartFiring;
        }
    }
    _plugIn->OperationTimeStarted(Model(), time);
    transition.SetFiringTime(time, 0.0);
    passToken(transition);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode BasePlugInAgent::EndOperationGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || !hasInputToken(transition))
        return CpnGuardCode::DisableStartFiring;

    AgentStatusCode status = AgentStatusCode::Idling;
    double next = -1.0;
    // A terminated agent ends its operation whatever its working hours say; the behaviour is then
    // told Idling and -1.
    if (_status != AgentStatusCode::Terminated) {
        // Without working hours, termination is the only thing that ends the operation.
        if (!Group())
            return CpnGuardCode::DisableStartFiring;
        status = Group()->GetCurrentAgentStatus(time, next);
        if (!isTimeOff(status)) {
            if (time < next)
                Model().WaitUntil(transition, next);
            return CpnGuardCode::DisableStartFiring;
        }
    }
    // This guard does not change the agent's status itself; it hands the kind of time off and its
    // end to the behaviour.
    _plugIn->OperationTimeEnded(Model(), time, status, next);
    transition.SetFiringTime(time, 0.0);
    passToken(transition);
    return CpnGuardCode::EnableStartFiring;
}

// No token is passed here, unlike in the guards above; the only condition is that the transition
// is not already firing.
CpnGuardCode BasePlugInAgent::StartCollaborativeWorkGuard(CpnTransition& transition, double /*time*/)
{
    return transition.IsFiring() ? CpnGuardCode::DisableStartFiring : CpnGuardCode::EnableStartFiring;
}

CpnGuardCode BasePlugInAgent::EndCollaborativeWorkGuard(CpnTransition& transition, double /*time*/)
{
    return transition.IsFiring() ? CpnGuardCode::DisableStartFiring : CpnGuardCode::EnableStartFiring;
}

// ---- Repeat handlers

void BasePlugInAgent::InvokeRepeatEvent(CpnModel& model, double time)
{
    // A second call at the same time does nothing, so handlers never see an elapsed time of zero.
    if (time <= _previousEventTime)
        return;
    const double elapsed = time - _previousEventTime;
    // Set before the handlers run, so that a nested call at the same time returns at once.
    _previousEventTime = time;
    // A handler may register or remove handlers, or change the status.
    const List<RepeatRegistration> registrations = _repeatEvents;
    // Taken once, so every handler in this round gets the same action even if one of them changes
    // the current one; it is null between actions.
    const Ptr<AgentAction> action = _currentAction.Get();
    for (const RepeatRegistration& registration : registrations) {
        // A handler registered twice is called twice, each time with the full elapsed time: from
        // 20 to 50, both calls get 30.
        for (int call = 0; call < registration.Count; ++call)
            registration.Handler.Routine(model, action, time, elapsed);
    }
}

} // namespace quorvik::engine
