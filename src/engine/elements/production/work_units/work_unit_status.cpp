#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {
namespace {

/// Statuses change at every work, so the names are made once.
Symbol nameOf(WaitReasonCode reason)
{
    static const List<Symbol> names = [] {
        List<Symbol> all;
        for (int code = 0; code <= static_cast<int>(WaitReasonCode::UnfulfilledCauseCondition); ++code)
            all.emplace_back(ToString(static_cast<WaitReasonCode>(code)));
        return all;
    }();
    return names[static_cast<int>(reason)];
}

Ptr<const SlotSet<Symbol>> noneIfEmpty(const SlotSet<Symbol>& ids)
{
    return ids.IsEmpty() ? nullptr : &ids;
}

} // namespace

/// What the history keeps with a status.
struct WorkUnit::StatusDetail
{
    Symbol ProcessId = {};
    models::IdText Order = {};
    Ptr<const SlotSet<Symbol>> DeviceIds = {};
    Symbol Attribute = {};
    /// False for a stretch of a work that an interruption cut, which goes on with the execution begun before it.
    bool BeginsExecution = true;
};

void WorkUnit::startIdling(double now, Symbol processId, WaitReasonCode reason)
{
    if (reason == WaitReasonCode::NA) {
        if (IsIdling() && _waitReasonCode >= WaitReasonCode::InsufficientInputParts)
            return; // No derived reason outweighs it.
        if (IsIdling() && _waitReasonCode >= WaitReasonCode::NoInputPartsRequired && !_owner->HasTargetProcIds())
            return; // Nor one derived without target processes.
        reason = deriveWaitReason();
    }
    if (IsIdling() && reason <= _waitReasonCode)
        return;
    _waitReasonCode = reason;
    changeStatus(StationStatusCode::Idling, now, {.ProcessId = processId, .Attribute = nameOf(reason)});
}

WaitReasonCode WorkUnit::deriveWaitReason() const
{
    if (!_owner->HasRelatedProcesses())
        return WaitReasonCode::NoActivityAssociated;
    return _owner->HasTargetProcIds() ? WaitReasonCode::InsufficientInputParts : WaitReasonCode::NoInputPartsRequired;
}

void WorkUnit::StartWorkingOrMaintenance(double now, Symbol processId, int orderIndex, const SlotSet<Symbol>& deviceIds,
                                         bool beginsExecution)
{
    changeStatus(incidentalProcess(processId) ? StationStatusCode::Maintenance : StationStatusCode::Working, now,
                 {.ProcessId = processId,
                  .Order = orderIndex < 0 ? models::IdText(""_sym) : orderIndex,
                  .DeviceIds = noneIfEmpty(deviceIds),
                  .BeginsExecution = beginsExecution});
}

void WorkUnit::StartPlanedMaintenance(double now, StatusAttributeCode attribute)
{
    _statusAttribute = attribute;
    changeStatus(StationStatusCode::PlanedMaintenance, now, {.Attribute = Symbol(ToString(attribute))});
}

void WorkUnit::startStatus(StationStatusCode status, double now)
{
    if (_status != status)
        changeStatus(status, now, {});
}

void WorkUnit::changeStatus(StationStatusCode status, double now, const StatusDetail& detail)
{
    if (IsOutOfOrder(status) != IsOutOfOrder(_status)) {
        _owner->NoteUnitOutOfOrder(IsOutOfOrder(status));
        _owner->NoteUnitOrderChange();
    }
    _status = status;
    History().SetStatusStartTime(now);
    recordStatus(now, detail, false);
    CallBackWaitPreGuardTransitions(status);
}

void WorkUnit::recordStatus(double time, const StatusDetail& detail, bool isLast)
{
    if (Model().IsRequiredStatusInfo())
        History().SetStatus(_status, {}, detail.ProcessId, detail.Order, detail.DeviceIds, time, detail.Attribute,
                            isLast, detail.BeginsExecution);
}

void WorkUnit::SetLastStatus(double period)
{
    const SlotSet<Symbol> deviceIds = CreateExecutingDeviceIds();
    StatusDetail detail;
    if (IsWorking() || IsMaintenance())
        detail = {.ProcessId = ProceedingProcess(), .DeviceIds = noneIfEmpty(deviceIds)};
    if (IsWorking())
        detail.Order = _workInfo.OrderIndex;
    if (IsPlanedMaintenance())
        detail.Attribute = Symbol(ToString(_statusAttribute));
    recordStatus(period, detail, true);
}

void WorkUnit::WaitUntilStartWorking(CpnTransition& waiter)
{
    waiter.NoteUntrackedWait();
    GetWaitStateTransitions(StationStatusCode::Working).Add(waiter);
}

void WorkUnit::CallBackWaitPreGuardTransitions(StationStatusCode status)
{
    const auto waiters = _callbackPreGuards.Find(status);
    if (!waiters || waiters->IsEmpty())
        return;
    Model().AddRestartTransitions(*waiters);
    waiters->Clear();
}

// ---- Breaks

bool WorkUnit::IsInWorkingHourStopTime(CpnTransition& transition, double now, double& nextEventTime)
{
    double nextChange = -1.0;
    const StationStatusCode status = _owner->GetWorkGroupStatus(now, nextChange);
    if (IsOffDuty(status)) {
        Model().WaitUntil(transition, nextChange);
        startStatus(status, now);
        return true;
    }
    if (IsOutOfHours())
        History().AddOutOfHoursTime(now);
    StartIdling(now, {}, WaitReasonCode::NA);
    nextEventTime = nextChange;
    return false;
}

/// Sends a unit that is ready but has not begun back to idling when a break comes, or a service before which it may
/// begin nothing, or a failure. It keeps its selected work.
CpnGuardCode WorkUnit::BreakStationGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || PlaceAt(PLACE_READY).IsEmpty() || IsWorking() || IsMaintenance())
        return CpnGuardCode::DisableStartFiring;

    StationStatusCode status = StationStatusCode::Idling;
    double nextBreak = -1.0;
    if (_owner->IsInWorkingTime(now, status, nextBreak)) {
        if (nextBreak > now)
            Model().WaitUntil(transition, nextBreak);
        if (!isHeldForMaintenance(transition, now) && !isFailureDue(transition, now))
            return CpnGuardCode::DisableStartFiring;
    }

    Model().SetOutputTarget(_owner);
    startStatus(status, now);
    if (_workInfo.ParallelWorkIndex >= 0)
        _isParallelReSetProcessWaiting = true;
    moveStatusToken(transition);
    return fireFor(transition, now, 0.0);
}

/// A work that follows the calendar, or that of itself starts nothing it cannot finish in time, may not begin once a
/// service that lets nothing begin before it is due: its cycle can no longer end before the service starts. Nor may a
/// work that has workers, whatever its own finish mode: they measure what is left of it against that service. Left
/// ready, the unit would wait for it for ever and the service, which begins only from idling, would never come.
bool WorkUnit::isHeldForMaintenance(CpnTransition& transition, double now)
{
    const auto plan = GetNextMaintenancePlan();
    const Placement& place = *_workInfo.Place;
    const bool mustEndBeforeTheService =
        !place.HasFinishModeDefinition() || place.IsRequiredTerminateBeforeEndTime() || place.ActivityAssignment();
    if (!plan || plan->FinishMode != FinishMode::TerminateBeforeEndTime || !mustEndBeforeTheService)
        return false;
    if (plan->Start - now < TIME_TOLERANCE)
        return true;
    Model().WaitUntil(transition, plan->Start);
    return false;
}

/// Failures come by the clock, whatever the unit does. A failure begins only from idling, so one that falls due while
/// the unit waits for its workers would wait in turn until the work they begin is done. The unit goes back to idling,
/// where the failure begins, and keeps its selected work.
bool WorkUnit::isFailureDue(CpnTransition& transition, double now)
{
    const double failure = getNextStartTroubleTime(now);
    if (failure < 0.0)
        return false;
    if (failure - now < TIME_TOLERANCE)
        return true;
    Model().WaitUntil(transition, failure);
    return false;
}

void WorkUnit::SetRoomOfNoUseToBreak()
{
    // Not ready, the break refuses first thing. Once ready, it is asked as the ready place fills and either goes or
    // waits for the break to come: asked again at that instant it finds itself going, or the unit at work, or the
    // same break to wait for. Planned stops are used up as they are asked, so with them the answer could move.
    const Ptr<WorkingHourGroup> group = _owner->Group();
    if (!group || !group->HasStopPlan())
        TransitionAt(TRANS_BREAK_STATION).OutArc(0).SetRoomOfNoUse();
}

/// Lets the workers who wait at the unit leave when their own break begins, or when its service wants them.
CpnGuardCode WorkUnit::BreakDeviceGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    double nextCheck = -1.0;
    for (const Ref<CpnToken>& token : PlaceAt(PLACE_GB_DEVICE).Tokens()) {
        Device& worker = *Model().GetDevice(token->Name());
        if (worker.IsIdling() && worker.IsBreakTarget(Id(), _workInfo, _index, now, this, nextCheck))
            moveToken(token, transition, 0, 0);
    }
    if (transition.InpArc(0).HasTarget())
        return fireFor(transition, now, 0.0);
    if (nextCheck > now)
        Model().WaitUntil(transition, nextCheck);
    // Those who wait may be the crew of a service that comes while they wait.
    if (!_maintenanceTimes.IsEmpty() && !PlaceAt(PLACE_GB_DEVICE).IsEmpty())
        GetWaitStateTransitions(StationStatusCode::PlanedMaintenance).Add(transition);
    return CpnGuardCode::DisableStartFiring;
}

} // namespace quorvik::engine
