/*
 * Drives a station's unit through choosing and working, handing its status token to a controller
 * between cycles. SetProcessGuard fires the choosing transition with no duration,
 * PostSetProcessGuard then selects a work and sends the token to the ready place or to the
 * controller, and WorkingGuard turns a ready token into one stretch of work. The selection travels
 * between these steps in _workInfo, so WorkingGuard relies on the placement, rate and cycle time
 * that prepareSelectedWork has settled.
 */
#include "engine/elements/production/work_units/sync_work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/synchronize_controller.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

// The 0 is the index that picks this unit's slot in a placement's ExecutedTimes. The owner must be
// a SyncStation because station() casts back to it.
SyncWorkUnit::SyncWorkUnit(Symbol id, Symbol name, Symbol outputId, std::string_view mtbf, std::string_view mttr,
                           SyncStation& owner, CpnModel& model)
    : WorkUnit(id, name, outputId, 0, mtbf, mttr, owner, model)
{
}

SyncWorkUnit::SyncWorkUnit(const SyncWorkUnit& source, CpnModel& clonedModel) : WorkUnit(source, clonedModel) {}

Ptr<WorkUnit> SyncWorkUnit::Clone(CpnModel& clonedModel) const
{
    return clonedModel.Make<SyncWorkUnit>(*this, clonedModel);
}

void SyncWorkUnit::CreateCpnElement()
{
    // No stop branch, and the token bears the station's id, by which the controller knows whose it is.
    createWorkingNet();
    createStatusToken(Id(), ".inarc.9");
}

SyncStation& SyncWorkUnit::station() const
{
    return *Owner().Cast<SyncStation>();
}

void SyncWorkUnit::StartSynchronizeTime(double now)
{
    station().Controller()->SetStartTime(now);
}

// ---- Choosing: every time the token comes back, and at once

CpnGuardCode SyncWorkUnit::SetProcessGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || isInStopTime(now) || PlaceAt(PLACE_IDLING).IsEmpty())
        return CpnGuardCode::DisableStartFiring;

    Model().SetOutputTarget(Owner());
    double nextBreak = 0.0;
    if (IsInWorkingHourStopTime(transition, now, nextBreak) || waitsForEndOfProhibitedTime(transition, now, nextBreak))
        return CpnGuardCode::DisableStartFiring;
    return fireFor(transition, now, 0.0);
}

/// The token always leaves: for the work when it may start, else to the controller, where a member without work for
/// this cycle counts as done with it.
CpnGuardCode SyncWorkUnit::PostSetProcessGuard(CpnTransition& transition, double now)
{
    // A work still selected when the token comes back is kept, so neither the selection nor the
    // drawing of its cycle time is repeated here.
    if (!IsSelectedProcess()) {
        WaitReasonCode reason = WaitReasonCode::NA;
        if (SelectProcess(now, reason))
            prepareSelectedWork(now);
        else
            StartIdling(now, CurrentProcess(), reason);
    }

    // The controller is the default exit; only a selected work whose placement meets its cause
    // condition changes it.
    int exit = SET_PROCESS_TO_CONTROLLER;
    if (IsSelectedProcess() && _workInfo.Place) {
        const Symbol processId = CurrentProcess();
        if (_workInfo.Place->IsSatisfyCauseCondition())
            exit = SET_PROCESS_TO_READY;
        else
            StartIdling(now, processId, WaitReasonCode::UnfulfilledCauseCondition);
        Owner()->AddCurrentProcessStationActs(processId);
    }
    moveStatusToken(transition, SET_PROCESS_FROM_IDLING, exit);
    StartSynchronizeTime(now);
    return CpnGuardCode::EnableFinishFiring;
}

void SyncWorkUnit::prepareSelectedWork(double now)
{
    // This has to come first: it fills _workInfo, whose order index the rate needs and whose
    // placement is dereferenced below without a test.
    Owner()->GetProcessParam(now, _workInfo);
    _workInfo.ProcessRate = Model().GetProductionRate(CurrentProcess(), _workInfo.OrderIndex);
    Placement& placement = *_workInfo.Place;
    // A cycle time is drawn only for a cycle that has not begun. If 20 of 60 seconds are already
    // executed, the draw is skipped, so that those 20 are not set against a different length.
    if (executedTime(placement) <= 0.0) {
        const double rate = placement.GetProcessRate(orderBook(), _workInfo);
        _workInfo.CycleTime =
            placement.Cycletime->GetNextTime(_workInfo.OrderIndex, rate, Model().IsBatchProcessingForEachOrder());
    }
    commitSelectedWork(now);
}

// ---- Working

CpnGuardCode SyncWorkUnit::WorkingGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || PlaceAt(PLACE_READY).IsEmpty())
        return CpnGuardCode::DisableStartFiring;

    const Symbol processId = CurrentProcess();
    const Placement& placement = *_workInfo.Place;
    StationStatusCode calendarStatus = StationStatusCode::Idling;
    double interruption = -1.0;
    if (!Owner()->IsInWorkingTime(now, calendarStatus, interruption))
        return CpnGuardCode::DisableStartFiring;
    // The stop condition is judged against the calendar's own interruption, before the steps below
    // discard it or bring it forward.
    if (!IsSatisfyStopCondition(processId, placement, now, interruption)) {
        logWaiting(processId, StaStatusCode::WaitingExecute, WaitReasonCode::UnoperationTimeBand, now);
        return CpnGuardCode::DisableStartFiring;
    }

    // The end of working time cuts the work only where the finish mode suspends it; a maintenance slot that suspends
    // work cuts it whatever the placement says.
    if (!Owner()->IsGroupInSuspendFinishModeZone(placement, now))
        interruption = -1.0;
    if (const auto plan = GetNextMaintenancePlan()) {
        const bool suspends =
            plan->FinishMode == FinishMode::TerminateWithoutTakeOver || plan->FinishMode == FinishMode::TakeOverAndExit;
        // The earlier cut wins: with working time ending at 500 and a suspending slot at 300, the
        // stretch is cut at 300. With no cut so far, shown by a negative value, the slot's start
        // is taken as it is.
        if (suspends && (interruption < 0.0 || interruption > plan->Start))
            interruption = plan->Start;
    }

    double rate = 0.0;
    if (!IsSatisfyProcDevices(PlaceAt(PLACE_GB_DEVICE), processId, placement, now, _workerTokens, rate, interruption))
        return CpnGuardCode::DisableStartFiring;

    Stretch stretch = nextStretch(processId, placement, now, interruption, _workInfo.CycleTime, rate);
    // The stretch will not start, so the worker tokens are let go, while the status token stays in
    // the ready place.
    if (isStalledByTooling(stretch)) {
        _workerTokens.Clear();
        StartIdling(now, processId, WaitReasonCode::NoTooling);
        return CpnGuardCode::DisableStartFiring;
    }
    if (!leaveRoomForInterruption(stretch, rate) || repeatsWorkThatLeadsToNothing(processId, stretch, now))
        return CpnGuardCode::DisableStartFiring;

    const bool begins = startStretch(stretch, now);
    countStretch(stretch);
    // A stretch that completes its cycle passes FromFirst, because the next work on the placement
    // begins a new cycle; one that is cut short passes FromMiddle.
    AddTargetWorkers(transition.InpArc(WORKING_IN_WORKERS), transition.OutArc(WORKING_OUT_WORKERS), _workerTokens,
                     processId, stretch.CompletesCycle ? StartMode::FromFirst : StartMode::FromMiddle, now, begins);
    Model().SetStartTime(processId, _workInfo.LoadCtrlId, now);

    // A completed main work waits at the controller; a set-up or an interrupted cycle goes on within the tact.
    const bool isCycleDone = stretch.CompletesCycle && !incidentalProcess(processId);
    moveStatusToken(transition, WORKING_IN_STATUS, isCycleDone ? WORKING_TO_CONTROLLER : WORKING_OUT_STATUS);
    // Retired only after the worker arcs, the start time and the token's exit have been set for
    // it. A completed set-up is retired too, although its token stays with the unit.
    if (stretch.CompletesCycle)
        retireCompletingWork(now);
    return fireFor(transition, now, stretch.Duration);
}

} // namespace quorvik::engine
