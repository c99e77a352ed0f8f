// Which transitions are tried between two events, the bookkeeping after each, and how a transition waits for its
// next try.
#include "engine/model/cpn_model.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/model/production_adjuster.h"
#include "engine/support/collection_tools.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

/// Whether the finish of this transition changes what the status log shows of the device.
bool changesStatus(const Device& device, Ptr<CpnTransition> transition)
{
    return transition == device.SwitchTransition() || transition == device.SlaveWorkTransition() ||
           transition == device.LoadingTransition() || transition == device.UnloadingTransition() ||
           transition == device.MoveTransition();
}

} // namespace

void CpnModel::SetTransitionListener(Ptr<CpnTransitionListener> listener)
{
    // Only transitions in the table at the time of the call get the listener.
    for (const auto& [name, transition] : _transitions)
        transition->SetListener(listener);
}

// Brings the model to its first state: the input plan is woken first, then the initial targets are
// tried. Only after that is the part token count taken as the starting inventory, so it includes
// whatever those transitions put in place.
void CpnModel::ProcessAll(double now)
{
    wakeupInputPlan(now);
    for (const auto& [name, transition] : _transitions) {
        if (transition->IsInitTarget())
            transition->Process(now);
    }
    _timeShift->SetInitialInventory(_partTokens.Count());
    for (const Ptr<ProductionAdjuster> adjuster : productionAdjusters()) {
        // A start time of exactly 0.0 initializes the adjuster within this call. Any other start
        // time leaves it untouched until a timed event calls Update.
        if (adjuster->StartTime() == 0.0)
            adjuster->Initialize(now);
        else
            WaitUntil([adjuster](double time) { adjuster->Update(time); }, adjuster->StartTime());
    }
}

SlotSet<Ptr<ProductionAdjuster>> CpnModel::productionAdjusters() const
{
    SlotSet<Ptr<ProductionAdjuster>> adjusters;
    for (const auto& [id, station] : _workStations)
        adjusters.AddAll(station->ProductionAdjusters());
    return adjusters;
}

// One pass over everything that has changed, shared by Process and PostTreatment. The order
// matters: places and pull transitions come before the evaluation queue, so transitions they queue
// for evaluation are still tried in this pass, and resumed firings come last.
[[gnu::always_inline]] inline void CpnModel::passOverChanges(double now)
{
    // Transitions parked at clock 5.0 stay parked through further passes at 5.0 and are queued by
    // the first pass that sees another time.
    if (now != _nextInstantFrom && !_nextInstantTransitions.empty())
        queueNextInstantTransitions();
    _changedPlaces.Drain([now](CpnPlace& place) { place.Process(now); });
    _pullTransitions.Drain([now](CpnTransition& transition) { transition.Process(now); });
    // The front of the set is read anew each round, so a transition queued by another one's
    // Process is tried in this same pass.
    while (const Ptr<CpnTransition> transition = _evaluateTransitions.First()) {
        // It leaves the set only afterwards, so that one which queues itself is not tried for ever.
        transition->Process(now);
        _evaluateTransitions.Remove(*transition);
    }
    ResumeFiringTransition();
}

void CpnModel::Process(double now)
{
    passOverChanges(now);
}

// The pass runs first so that inventory, flow log and finish check see the state after the event's
// changes, not before them.
void CpnModel::PostTreatment(double now)
{
    passOverChanges(now);
    _timeShift->CalcIntInventory(_partTokens.Count(), now);
    if (!_flowTargets.IsEmpty())
        flushFlowTargets(now);
    // Once all products are finished, the period is cut to the current clock.
    if (_engBom->Pbom().IsFinishedAllProducts())
        _settings.Period = now;
}

void CpnModel::ResumeFiringTransition()
{
    // Resumed transitions start firing directly, whereas those in the evaluation queue go through
    // Process first.
    _resumeTransitions.Drain([](CpnTransition& transition) { transition.StartFiring(0.0); });
}

// Uses the type of the transition's owner to decide which activities to reconsider and which
// elements to list for the next status sample. A transition without an owner leaves both alone.
void CpnModel::SetFinishEventElement(CpnTransition& transition)
{
    const Ptr<PremiseElement> owner = transition.Owner();
    if (!owner)
        return;
    switch (owner->Type()) {
    case ElementType::Station:
    case ElementType::WorkUnit:
        // The work unit is tried first because its path covers more: it may bring back a suspended
        // activity and then does the station's bookkeeping as well.
        if (const Ptr<WorkUnit> unit = owner->AsWorkUnit())
            finishWorkUnitEvent(*unit, transition);
        else if (const Ptr<Station> station = owner->AsStation())
            finishStationEvent(*station);
        break;
    case ElementType::Controller:
        if (&transition == _devController->ReleaseTransition() || &transition == _devController->ShiftInTransition())
            _devController->SetDeviceTargetActivity();
        break;
    case ElementType::Worker:
    case ElementType::TowTractor:
    case ElementType::Robot:
        if (changesStatus(*owner->AsDevice(), transition))
            SetOutputStatusDevices(owner->AsDevice());
        break;
    case ElementType::Tunnel:
        if (&transition == _tunnel->StartMovingTransition())
            _tunnel->SetToTargetStationActivity();
        break;
    case ElementType::AgentUnit: {
        // A kanban post has the type of a unit without being one; its own guards tell its station.
        const Ptr<AgentUnit> unit = owner.As<AgentUnit>();
        if (const Ptr<Station> station = unit ? unit->Owner() : nullptr) {
            _actManager->SetStationActivity(*station);
            SetOutputStatusStations(station);
        }
        break;
    }
    case ElementType::PlugInAgent:
        SetOutputStatusPlugInAgents(GetBasePlugInAgent(owner->Id()));
        break;
    default:
        break;
    }
}

// A suspended activity is handed back before the station's own activity is set. Only the two
// transitions compared here can bring one back; after any other, just the station is updated.
void CpnModel::finishWorkUnitEvent(WorkUnit& unit, CpnTransition& transition)
{
    Ptr<Activity> suspended;
    if (&transition == unit.SetProcessTransition())
        suspended = unit.GetSuspendActivity();
    else if (&transition == unit.EndStopTransition())
        suspended = unit.GetSuspendMaintenanceActivity();
    if (suspended)
        _actManager->AddTargetActivity(*suspended);
    finishStationEvent(*unit.Owner());
}

void CpnModel::finishStationEvent(Station& station)
{
    _actManager->SetStationActivity(station);
    SetOutputStatusStations(station);
}

void CpnModel::AddRestartTransitions(const TransitionSet& transitions)
{
    for (const Ptr<CpnTransition> transition : transitions)
        QueueEvaluateTransition(*transition);
}

void CpnModel::AddResumeTransitions(const TransitionSet& transitions)
{
    for (const Ptr<CpnTransition> transition : transitions)
        QueueResumeTransition(*transition);
}

void CpnModel::AddResumeTransitions(const List<Ptr<CpnTransition>>& transitions)
{
    for (const Ptr<CpnTransition> transition : transitions)
        QueueResumeTransition(*transition);
}

void CpnModel::EvaluateDevControllerDispatchTransition()
{
    QueueEvaluateTransition(*_devController->DispatchTransition());
}

// Keeps three records in step: the kernel event, the transition's own list of times and the sorted
// _wakeups table. A transition may wait for several times at once, but a time it already waits for
// adds nothing new.
void CpnModel::WaitUntil(CpnTransition& transition, double time)
{
    transition.NoteUntrackedWait();
    _standByTransitions.Add(transition);
    if (transition._wakeupTimes.Contains(time))
        return;
    // The event carries no transition. The first one to run at a given time wakes all that wait
    // for it, and a later one at that time finds none left.
    _kernel->ScheduleTimeEvent([this](double now) { WakeupTransition(now); }, time, transition.Order());
    transition._wakeupTimes.push_back(time);
    // Inserting at the lower bound keeps the table sorted by time, which the binary search depends
    // on. Among equal times the newest entry goes first.
    _wakeups.InsertAt(firstWakeupFrom(time), {time, &transition});
}

void CpnModel::WaitUntilNextInstant(CpnTransition& transition)
{
    const double now = SystemClock();
    // Those of an earlier instant that no pass has taken yet are due now.
    if (now != _nextInstantFrom)
        queueNextInstantTransitions();
    // One time stamp serves the whole list, so older entries must be moved out before it is
    // overwritten; otherwise one parked at 5.0 would be held back again at 6.0.
    _nextInstantFrom = now;
    if (std::ranges::find(_nextInstantTransitions, &transition) == _nextInstantTransitions.end())
        _nextInstantTransitions.push_back(&transition);
}

void CpnModel::queueNextInstantTransitions()
{
    for (const Ptr<CpnTransition> transition : _nextInstantTransitions)
        QueueEvaluateTransition(*transition);
    _nextInstantTransitions.clear();
}

void CpnModel::WaitUntil(CpnTimeEventHandler routine, double time)
{
    // Unlike a waiting transition, a routine is not checked for duplicates: two calls with the
    // same time schedule two events.
    _kernel->ScheduleTimeEvent(std::move(routine), time, TIMER_LANE);
}

// Index of the first wakeup at or after the time, or the count if there is none. With times 5, 8,
// 8, 12, asking for 8 gives 1, 9 gives 3 and 20 gives 4.
int CpnModel::firstWakeupFrom(double time) const
{
    const Wakeup* wakeups = _wakeups.Data();
    return static_cast<int>(std::ranges::lower_bound(wakeups, wakeups + _wakeups.Count(), time, {}, &Wakeup::Time) -
                            wakeups);
}

void CpnModel::WakeupTransition(double time)
{
    _woken.clear();
    const int first = firstWakeupFrom(time);
    // Taking an entry out moves the next one into its place, so the index stays put. Times are
    // compared exactly, without tolerance.
    while (first < _wakeups.Count() && _wakeups[first].Time == time)
        _woken.push_back(_wakeups.TakeAt(first).Transition);

    // Queues by stand-by slot rather than by table order, which reverses equal times. The sort
    // must precede the loop below, as that takes transitions out of the stand-by set.
    std::ranges::sort(_woken, {}, [](const CpnTransition* transition) { return transition->_standBySlot.Index; });
    for (CpnTransition* transition : _woken) {
        transition->_wakeupTimes.Remove(time);
        QueueEvaluateTransition(*transition);
        // A transition waiting for 12 and 20 stays on stand-by after 12 and leaves the set at 20.
        if (transition->_wakeupTimes.empty())
            _standByTransitions.Remove(*transition);
    }
}

void CpnModel::WaitUntilSelectProcess(CpnTransition& transition, Symbol processId)
{
    const Ptr<PbomNode> node = processId.IsEmpty() ? nullptr : Pbom().Item(processId);
    if (!node)
        return;
    for (const Ptr<Station> station : node->RelatedStations())
        waitUntilStationSelectProcess(transition, *station, processId);
}

void CpnModel::WaitUntilOwnerStationSelectProcess(CpnTransition& transition, Symbol processId)
{
    // Apart from an empty id, nothing is checked here: the process must be in the Pbom and the
    // transition's owner must carry the id of a station.
    if (!processId.IsEmpty())
        waitUntilStationSelectProcess(transition, *GetStation(transition.Owner()->Id()), processId);
}

void CpnModel::waitUntilStationSelectProcess(CpnTransition& transition, Station& station, Symbol processId)
{
    const auto placements = Pbom().Item(processId)->GetPlacements(station);
    // A station with no placement for the process is passed over, so the transition does not wait
    // on it.
    if (!placements || placements->empty())
        return;
    if (const Ptr<WorkStation> workStation = GetWorkStation(station.Id()))
        workStation->EvaluateAfterSetProcess(transition);
    else if (const Ptr<StationSet> stationSet = GetStationSet(station.Id()))
        stationSet->WorkingTransition()->EvaluateAfterFiring(transition);
}

void CpnModel::WaitUntilShiftInDevices(CpnTransition& transition)
{
    _devController->ShiftInTransition()->EvaluateAfterFiring(transition);
}

void CpnModel::WaitUntilCompletParallelWork(CpnTransition& transition, int group)
{
    // The transition is attached to each unit of the group separately, not to the group as a
    // whole.
    for (const Ptr<WorkUnit> unit : _parallelWorkTable.At(group))
        unit->WorkingTransition()->EvaluateAfterFiring(transition);
}

void CpnModel::WaitUntilReleaseTool(CpnTransition& transition, Symbol toolingId)
{
    Tools::AddToDictionary(toolingId, transition, _waitToolTransitions);
}

void CpnModel::WakeupWaitToolTransitions(Symbol toolingId)
{
    const Ptr<TransitionSet> waiters = _waitToolTransitions.Find(toolingId);
    if (!waiters)
        return;
    // Waiters are dropped once queued, so one that still cannot get the tool has to register
    // again. The emptied set stays in the table under its tool id.
    for (const Ptr<CpnTransition> waiter : *waiters)
        QueueTransition(*waiter);
    waiters->Clear();
}

} // namespace quorvik::engine
