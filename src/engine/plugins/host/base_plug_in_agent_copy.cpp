// A hosted agent's copy for a run, its guard table and the small services it offers its behaviour and the model.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"

namespace quorvik::engine {

// Makes a run's copy of an agent and answers small queries about its calendar, signals, executed
// times, repeat events and loaded parts. Copying takes two steps: Clone copies the location and
// the behaviour and passes both to this constructor, then CompleteClone ties the behaviour to the
// finished copy. The constructor itself copies status, angle, speed and signals, but not the
// schedule, the current action or the executed times. The remaining methods work on tables that
// the loading and movement code also reads or fills.
BasePlugInAgent::BasePlugInAgent(const BasePlugInAgent& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo,
                                 Ref<IPlugInAgent> plugIn, const Ref<CpnLocation>& location)
    : PremiseElement(source, model, location), IPlugInAgentOwner(), _evaluatedTime(source._evaluatedTime),
      _movedDistance(source._movedDistance), _startTime(source._startTime),
      _previousOutputTime(source._previousOutputTime), _previousWorkPoint(source._previousWorkPoint),
      _preStatus(source._preStatus.Clone()), _plugIn(std::move(plugIn)), _status(source._status),
      _statusAttribute(source._statusAttribute), _signals(source._signals), _selectTypes(source._selectTypes),
      _speed(source._speed), _location(location), _agentInfo(agentInfo), _agentType(source._agentType),
      _assetInfo(source._assetInfo.Id, source._assetInfo.Name), _angle(source._angle)
{
    // The calendar is consumed as it is asked, so the copy keeps one of its own.
    if (source.Group())
        SetGroup(model.Make<WorkingHourGroup>(source.Group()->Clone()));
    // The asset info was built from the id and name alone, so its other entries are filled in
    // here.
    _assetInfo.IsPlugInAgent = true;
    // Read after SetGroup, so that the id and name are those of the copy's own calendar.
    if (Group())
        _assetInfo.WorkingHourGroup = models::BaseInfo(Group()->Id(), Group()->Name());
}

Ptr<BasePlugInAgent> BasePlugInAgent::Clone(CpnModel& model, Ptr<engine::AgentInfo> agentInfo,
                                            AgentActionMap& actions) const
{
    const Ref<CpnLocation> location = _location->Clone();
    const Ref<IPlugInAgent> plugIn = _plugIn->Clone(model, actions);
    return model.Make<BasePlugInAgent>(*this, model, agentInfo, plugIn, location);
}

// The owner is the finished copy, which does not exist yet while Clone copies the behaviour. A
// behaviour that already has an owner keeps it.
void BasePlugInAgent::CompleteClone()
{
    if (!_plugIn->Owner())
        _plugIn->SetOwner(this);
}

// Built on the first call and then shared by all agents. It holds member pointers, not bound
// objects, so the caller supplies the agent.
const GuardTable& BasePlugInAgent::Guards() const
{
    // The loading guards dispatch to the agent's own kind, so an agent on a unit finds its versions here.
    static const GuardTable guards{
        {"StartActionGuard", &BasePlugInAgent::StartActionGuard},
        {"ExecuteActionGuard", &BasePlugInAgent::ExecuteActionGuard},
        {"EndActionGuard", &BasePlugInAgent::EndActionGuard},
        {"LoadingGuard", &BasePlugInAgent::LoadingGuard},
        {"PostLoadingGuard", &BasePlugInAgent::PostLoadingGuard},
        {"UnloadingGuard", &BasePlugInAgent::UnloadingGuard},
        {"PostUnloadingGuard", &BasePlugInAgent::PostUnloadingGuard},
        {"StartOperationGuard", &BasePlugInAgent::StartOperationGuard},
        {"EndOperationGuard", &BasePlugInAgent::EndOperationGuard},
        {"StartCollaborativeWorkGuard", &BasePlugInAgent::StartCollaborativeWorkGuard},
        {"EndCollaborativeWorkGuard", &BasePlugInAgent::EndCollaborativeWorkGuard},
    };
    return guards;
}

WorkingTimeCode BasePlugInAgent::InquireCurrentWorkingTimeCode(double time) const
{
    if (!Group())
        return WorkingTimeCode::OperationTime;
    // Needed only for the call; the time written here is dropped.
    double next = -1.0;
    switch (Group()->GetCurrentStatus(time, next)) {
    case CalendarStatus::OFF:
        return WorkingTimeCode::DayOff;
    case CalendarStatus::REST:
        return WorkingTimeCode::RestingTime;
    case CalendarStatus::OUT:
        return WorkingTimeCode::OutOfHours;
    default:
        return WorkingTimeCode::OperationTime;
    }
}

// Gives -1.0 both without a calendar and while the calendar has the agent working; in the three
// closed states it gives the time the calendar wrote into next.
double BasePlugInAgent::InquireNextStartOperationTime(double time) const
{
    double next = -1.0;
    if (!Group())
        return next;
    switch (Group()->GetCurrentStatus(time, next)) {
    case CalendarStatus::OFF:
    case CalendarStatus::REST:
    case CalendarStatus::OUT:
        return next;
    default:
        return -1.0;
    }
}

void BasePlugInAgent::EvaluateMortion(double time)
{
    if (_status == AgentStatusCode::Moving || _status == AgentStatusCode::Transporting)
        EvaluateLocation(time);
    else if (_status == AgentStatusCode::Rotating)
        EvaluateAngle(time);
}

// Times are kept by the address of the action, so two actions with equal contents have separate
// entries. An action without an entry counts as 0.0.
double BasePlugInAgent::GetExecutedTime(const AgentAction& action) const
{
    return _executedTimes.ValueOr(&action, 0.0);
}

// Replaces the stored time; a caller that wants to add must pass the new sum, as EvaluateLocation
// does.
void BasePlugInAgent::UpdateExecutedTime(const AgentAction& action, double time)
{
    _executedTimes.Set(&action, time);
}

void BasePlugInAgent::clearExecutedTime(const AgentAction& action)
{
    _executedTimes.Remove(&action);
}

void BasePlugInAgent::UpdateSignal(double /*time*/, Symbol name, bool value)
{
    _signals.Set(AgentParameters::named(name), value);
}

bool BasePlugInAgent::GetSignal(Symbol name) const
{
    return _signals.ValueOr(AgentParameters::named(name), false);
}

void BasePlugInAgent::SetPlugInSelectType(PlugInSelectType type)
{
    _selectTypes.Add(type);
}

// Registrations are counted by handler key: adding the same key twice leaves one entry with count
// 2, which takes two removals to go.
void BasePlugInAgent::AddRepeatEvent(double time, const RepeatEventHandler& handler)
{
    // Set on every call, also when the handler is registered already.
    _previousEventTime = time;
    for (RepeatRegistration& registration : _repeatEvents) {
        if (registration.Handler.Key == handler.Key) {
            ++registration.Count;
            return;
        }
    }
    _repeatEvents.push_back({handler, 1});
}

// The result tells whether any registration is left, not whether this handler was found. An
// unknown key changes nothing.
bool BasePlugInAgent::RemoveRepeatEvent(const RepeatEventHandler& handler)
{
    for (int index = 0; index < _repeatEvents.Count(); ++index) {
        if (_repeatEvents[index].Handler.Key != handler.Key)
            continue;
        if (--_repeatEvents[index].Count == 0)
            _repeatEvents.erase(_repeatEvents.begin() + index);
        break;
    }
    return !_repeatEvents.empty();
}

// Passes the arrival on for personal agents only; endMoveAgentAction makes the same call to the
// behaviour when a leg ends.
void BasePlugInAgent::NodeOrPortArrivedEvent(Symbol /*id*/, double time)
{
    if (IsPersonalAgentType())
        _plugIn->NodeOrPortArrived(Model(), time);
}

void BasePlugInAgent::ReservePartTokens(AgentAction& action)
{
    if (action.AgentActionCode == AgentActionCode::Load)
        reserveLoadPartTokens(action);
    else if (action.AgentActionCode == AgentActionCode::Unload)
        ReserveUnloadPartTokens(action);
}

// Only files the transition under the status; nothing is evaluated or fired here.
void BasePlugInAgent::WaitFinishFiringUntilStartStatus(CpnTransition& transition, AgentStatusCode status)
{
    _callbackPstGuards.GetOrAdd(status).Add(&transition);
}

// The listed states count only if they lasted: Idling for 0 seconds gives false. Any other state
// gives true even with no duration.
bool BasePlugInAgent::isRequiredStatusInfo(AgentStatusCode status, double duration) const
{
    switch (status) {
    case AgentStatusCode::Idling:
    case AgentStatusCode::Moving:
    case AgentStatusCode::Resting:
    case AgentStatusCode::DayOff:
    case AgentStatusCode::OutOfHours:
    case AgentStatusCode::Transporting:
    case AgentStatusCode::Undefined:
        return duration > 0.0;
    default:
        return true;
    }
}

// Keeps an action that is already current. EndWorktime drops only the current action and leaves
// the schedule, so the next start takes up the first scheduled action again.
void BasePlugInAgent::StartWorktime(double /*time*/)
{
    if (!_currentAction && !_actionSchedule.empty())
        _currentAction = _actionSchedule.front();
}

void BasePlugInAgent::EndWorktime(double /*time*/)
{
    _currentAction = nullptr;
}

// An empty name asks for the total: with two parts of A and three of B loaded it gives 5, while A
// gives 2 and a name not in the table gives 0.
int BasePlugInAgent::CountLoadedPart(Symbol part) const
{
    if (part.IsEmpty()) {
        int count = 0;
        for (const auto& [name, parts] : _loadedPartTable)
            count += parts.Count();
        return count;
    }
    const Ptr<const List<PlugInPartInfo>> parts = _loadedPartTable.Find(part);
    return parts ? parts->Count() : 0;
}

} // namespace quorvik::engine
