/*
 * Runs a station that can hold several works at once under a single status: it builds the
 * station's sub-net, wakes transitions that wait for work to start, and records each change of
 * status. StartWorking, StartIdling and startStop all change the status through enterStatus, which
 * notes the start time and writes a history entry only if the model wants status information.
 * Transitions filed by WaitUntilStartWorking are restarted by StartWorking. A clone gets its
 * sequencer in a separate step, through TakeOverSequencer.
 */
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/work_units/proc_sequencer.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/historical_data.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

// The waiting callbacks are cloned for the new model instead of being copied. The sequencer is
// left out, because cloning it needs the finished clone.
StationSet::StationSet(const StationSet& source, CpnModel& model)
    : Station(source, model), _status(source._status), _waitReasonCode(source._waitReasonCode),
      _callbackPreGuards(CloneCallBacks(model, source._callbackPreGuards)), _runningProcTable(source._runningProcTable)
{
}

Ptr<StationSet> StationSet::Clone(CpnModel& model) const
{
    return model.Make<StationSet>(*this, model);
}

void StationSet::TakeOverSequencer(CpnModel& model, StationSet& clone) const
{
    if (_sequencer)
        clone.TakeOverSequencer(_sequencer->Clone(Model(), *AsStation(), model, clone));
}

void StationSet::TakeOverSequencer(Ref<ProcSequencer> sequencer)
{
    _sequencer = std::move(sequencer);
}

void StationSet::SetProcSequence(Symbol processId, Placement& placement, const List<std::string>& items)
{
    SetProcFactorToSequencer(processId, placement, items, _sequencer);
}

void StationSet::ParseStationSequencer()
{
    if (_sequencer)
        _sequencer->ParseFactorTrees(Id());
}

// ---- The sub-net

const GuardTable& StationSet::Guards() const
{
    // Built once, on the first call, and then shared by all station sets: the base station's
    // guards plus the two for working.
    static const GuardTable guards(Station::Guards(), {{"WorkingGuard", &StationSet::WorkingGuard},
                                                       {"PostWorkingGuard", &StationSet::PostWorkingGuard}});
    return guards;
}

void StationSet::BuildNet()
{
    AddTransition("ReceivingGuard", "PostReceivingGuard");
    AddTransition("WorkingGuard", "PostWorkingGuard");
    AddTransition("RoutingGuard");
    // The two equal lines make two transitions, one for attaching and one for releasing, told
    // apart by position and arcs alone.
    AddTransition("OffLineSetupPartGuard", "PostOffLineSetupPartGuard");
    AddTransition("OffLineSetupPartGuard", "PostOffLineSetupPartGuard");
    AddTransition("ShippingGuard", "PostShippingGuard");

    // The guards find their arcs by position, so the order matters.
    static constexpr OutputArc OUTPUTS[] = {
        {TRANS_RECEIVE, PLACE_INPUTED},
        {TRANS_WORKING, PLACE_PROCESSED},
        {TRANS_ROUTING, PLACE_ROUTED},
        {TRANS_ROUTING, PLACE_INPUTED},
        {TRANS_ROUTING, PLACE_SINK},
        {TRANS_RECEIVE, PLACE_WAIT_ATTACH},
        {TRANS_ATTACH_PART, PLACE_INPUTED},
        {TRANS_ATTACH_PART, PLACE_ATTACH_RL_DEV},
        {TRANS_ROUTING, PLACE_WAIT_RELEASE},
        {TRANS_RELEASE_PART, PLACE_ROUTED},
        {TRANS_RELEASE_PART, PLACE_RELEASE_RL_DEV},
        {TRANS_ROUTING, PLACE_WAIT_SHIPPING},
        {TRANS_RELEASE_PART, PLACE_WAIT_SHIPPING},
        {TRANS_SHIPPING, PLACE_ROUTED},
        {TRANS_SHIPPING, PLACE_INPUTED},
        {TRANS_RECEIVE, PLACE_ROUTED},
    };
    // Together with OUTPUTS this forms a loop: receiving takes from PLACE_ROUTED and fills
    // PLACE_INPUTED, working moves on to PLACE_PROCESSED, and routing leads to PLACE_ROUTED again
    // or straight back to PLACE_INPUTED. No arc listed here fills the GB_DEV places or empties the
    // RL_DEV ones.
    static constexpr InputArc INPUTS[] = {
        {PLACE_INPUTED, TRANS_WORKING},
        {PLACE_PROCESSED, TRANS_ROUTING},
        {PLACE_ROUTED, TRANS_RECEIVE},
        {PLACE_WAIT_ATTACH, TRANS_ATTACH_PART},
        {PLACE_ATTACH_GB_DEV, TRANS_ATTACH_PART},
        {PLACE_WAIT_RELEASE, TRANS_RELEASE_PART},
        {PLACE_RELEASE_GB_DEV, TRANS_RELEASE_PART},
        {PLACE_WAIT_SHIPPING, TRANS_SHIPPING},
    };
    // The number of places is derived from the last one, so PLACE_WAIT_SHIPPING must keep the
    // highest position.
    buildPlacesAndArcs(PLACE_WAIT_SHIPPING + 1, OUTPUTS, INPUTS);

    PlaceAt(PLACE_SINK).SetTypeCode(CpnPlaceTypeCode::SinkPlace);
    TransitionAt(TRANS_WORKING).SetInitialTarget();
    TransitionAt(TRANS_WORKING).SetOrder(FIRST_LANE);
}

// ---- Waiting for the station set

void StationSet::WaitUntilStartWorking(CpnTransition& waiter)
{
    waiter.NoteUntrackedWait();
    _callbackPreGuards.GetOrAdd(StationStatusCode::Working).Add(waiter);
}

// The waiter is filed twice, since the end of a work can matter to it as much as a change in the
// front buffer.
void StationSet::WaitUntilChangeFrontBuffer(CpnTransition& waiter)
{
    Station::WaitUntilChangeFrontBuffer(waiter);
    WaitUntilEndWorking(waiter);
}

void StationSet::addSetProcTransToEvaluateTrans()
{
    Model().QueueEvaluateTransition(*WorkingTransition());
}

// ---- Status

bool StationSet::IsEnableStartWorking() const
{
    // Only these two statuses prevent a start. A station that is already working may start another
    // work alongside.
    return _status != StationStatusCode::Failure && _status != StationStatusCode::BreakDown;
}

bool StationSet::HasWorkedStatus() const
{
    return IsWorking() || History().SumWorkTime() > 0;
}

bool StationSet::IsWorkingTargetProcess(Symbol processId) const
{
    return std::any_of(_works.begin(), _works.end(),
                       [&](const RunningWork& running) { return running.Work->WorkingProcessId() == processId; });
}

int StationSet::GetCurrentStatus(StatusWork& work) const
{
    // The work counts as told although both names are empty, so the status text holds just the tab
    // between them.
    work = {.Product = ""_sym, .Process = ""_sym, .IsTold = true};
    return static_cast<int>(_status);
}

ActivityStatusCode StationSet::GetActivityStatusCode(Symbol processId, Ptr<Placement> placement, double /*now*/) const
{
    // Process and place must both match: the same process running at another placement does not
    // count as working here.
    const bool isRunning = std::any_of(_works.begin(), _works.end(), [&](const RunningWork& running) {
        return running.Work->PreviousProcessId == processId && running.Work->PreviousPlace == placement;
    });
    return isRunning ? ActivityStatusCode::WRKG : unattendedStatusOf(processId);
}

double StationSet::SummaryWorkTime() const
{
    return History().SumWorkTime();
}

void StationSet::StartWorking(double now, Symbol processId)
{
    enterStatus(bom().IsIncidentalProcess(processId) ? StationStatusCode::Maintenance : StationStatusCode::Working,
                now);
    // Waiters are looked up under the status just entered, so an incidental process, which leads
    // to Maintenance, does not wake those filed under Working. Clearing the list afterwards makes
    // each wait good for one restart.
    if (const auto waiters = _callbackPreGuards.Find(_status)) {
        Model().AddRestartTransitions(*waiters);
        waiters->Clear();
    }
}

void StationSet::StartIdling(double now, Symbol processId, WaitReasonCode reason)
{
    if (reason == WaitReasonCode::NA)
        reason = defaultWaitReason();
    // While the station idles, only a reason with a higher code replaces the present one, so the
    // order of the WaitReasonCode values matters. Coming from any other status, every reason is
    // accepted.
    if (IsIdling() && reason <= _waitReasonCode)
        return;
    _waitReasonCode = reason;
    enterStatus(StationStatusCode::Idling, now, processId, Symbol(ToString(reason)));
}

WaitReasonCode StationSet::defaultWaitReason() const
{
    if (relatedProcesses().IsEmpty())
        return WaitReasonCode::NoActivityAssociated;
    return HasTargetProcIds() ? WaitReasonCode::InsufficientInputParts : WaitReasonCode::NoInputPartsRequired;
}

// Repeating the same stop changes nothing, so its start time is kept. StartWorking has no such
// check and sets the start time anew with each work.
void StationSet::startStop(StationStatusCode status, double now)
{
    if (_status != status)
        enterStatus(status, now);
}

void StationSet::enterStatus(StationStatusCode status, double now, Symbol processId, Symbol attribute)
{
    _status = status;
    History().SetStatusStartTime(now);
    if (Model().IsRequiredStatusInfo())
        History().SetStatus(status, {}, processId, {}, nullptr, now, attribute, false);
}

// Writes the status still held at this time, whether or not the model asks for status information.
void StationSet::SetLastStatus(double now)
{
    History().SetStatus(_status, {}, {}, {}, nullptr, now, {}, true);
}

void StationSet::OutputWorkingData(double now)
{
    if (!IsWorking())
        return;
    // Each running work is charged from its own start: works begun at 40 and 55 are given 20 and 5
    // at time 60, although only 20 have passed. BeginTime is not moved on, so a later call
    // measures from the same start.
    for (const RunningWork& running : _works)
        Model().CostData().SetStationProperty(running.Work->WorkingProcessId(), Id(), now - running.BeginTime, 0);
}

} // namespace quorvik::engine
