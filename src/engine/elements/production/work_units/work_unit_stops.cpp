/*
 * Takes a work unit through its stops, which are failures and planned maintenance.
 * StartStopStatusGuard moves the status token out of idling, RepairingGuard lets the repair or a
 * stretch of maintenance run, and EndStopStatusGuard moves the token on. A maintenance cut short
 * by a break of its crew goes back to waiting and needs another stretch. The slots stand in
 * _maintenanceTimes with the next one in front, and _currentMaintenance points to the one being
 * executed. Failure times come from _trGenerator, which a unit may lack.
 */
#include "engine/elements/production/work_units/work_unit.h"

#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/records/trouble_generator.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/time_tools.h"

#include <algorithm>
#include <cmath>

namespace quorvik::engine {
namespace {

constexpr int RESTORE_ARC_DEVICES = 1;
// Out arcs for the status token when a stop or a stretch ends; EndStopStatusGuard picks one by
// whether the maintenance has to go on.
constexpr int END_STOP_OUT_IDLING = 0;
constexpr int END_STOP_OUT_STOPPED = 1;

} // namespace

// A plan is due from just before its start and stays due afterwards, so one missed while the unit
// was busy still counts. A failure has to lie within the tolerance of now, which an overdue one
// does because getNextStartTroubleTime lifts it to now.
bool WorkUnit::isStopDue(double now)
{
    if (const double failure = getNextStartTroubleTime(now); failure > 0.0 && std::abs(failure - now) < TIME_TOLERANCE)
        return true;
    const auto plan = GetNextMaintenancePlan();
    return plan && plan->Start - now < TIME_TOLERANCE;
}

double WorkUnit::getNextStartTroubleTime(double now)
{
    // The -1 tells callers that no failure can come: there is nothing to draw one from, or the
    // unit has failed already.
    if (!_trGenerator || IsFailure())
        return -1.0;
    // Failures come by the clock. One that fell due during a set-up or a service, which run to their end, is due
    // still and begins as soon as the unit is free; only a repair makes it stale, and the repair's end draws the next.
    if (const double pending = _trGenerator->NextTroubleTime(); pending >= 0.0 && pending < now && !IsRepairing())
        return now;
    return _trGenerator->GetFailureTime(now);
}

// Gives the earlier of the two times: a failure at 130 and a plan at 120 give 120. Without a plan
// the failure time is handed on as it is, negative if there is none. A plan's start is not raised
// to now, so the result may lie in the past.
double WorkUnit::GetNextStopEventTime(double now)
{
    const double failure = getNextStartTroubleTime(now);
    const auto plan = GetNextMaintenancePlan();
    return plan && (failure < 0.0 || plan->Start < failure) ? plan->Start : failure;
}

// Clears completed slots off the front until an open one stands there, and returns null when none
// is left. A slot with a Periodicity is moved to its next time and inserted again; a one-off slot
// is dropped.
Ptr<MaintenanceTime> WorkUnit::nextMaintenancePlan()
{
    while (!_maintenanceTimes.IsEmpty()) {
        if (!_maintenanceTimes.front()->IsCompleted)
            return _maintenanceTimes.front();
        // Taken before RemoveAt, so that the slot outlives its removal and can be put back.
        Ref<MaintenanceTime> done = _maintenanceTimes.front();
        _maintenanceTimes.RemoveAt(0);
        if (done->Periodicity > 0.0) {
            done->UpdateStartEndTime();
            Tools::InsertToMaintenaceTimes(std::move(done), _maintenanceTimes);
        }
    }
    return nullptr;
}

Ptr<Activity> WorkUnit::GetSuspendMaintenanceActivity()
{
    const auto plan = IsPlanedMaintenance() ? GetNextMaintenancePlan() : nullptr;
    return plan && plan->Activity && plan->Activity->HasSuspendedUnit() ? plan->Activity : nullptr;
}

/// Begins a failure or, if none is due, a planned maintenance. A running work has been cut to end by then.
CpnGuardCode WorkUnit::StartStopStatusGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    // Both wake-ups are asked for before the idling check, so they are set even while the unit is
    // busy. At 100, with a failure at 130 and a plan at 120, the transition waits for both times.
    const double failure = getNextStartTroubleTime(now);
    if (failure > now)
        Model().WaitUntil(transition, failure);
    const auto plan = GetNextMaintenancePlan();
    if (plan && now < plan->Start)
        Model().WaitUntil(transition, plan->Start);
    if (PlaceAt(PLACE_IDLING).IsEmpty())
        return CpnGuardCode::DisableStartFiring;

    // A failure goes first when both are due, and the slot stays in the list for later.
    // Maintenance only starts to wait for its crew here; its working time is counted from
    // RepairingGuard on.
    if (failure >= 0.0 && now >= failure)
        StartFailure(now);
    else if (plan && plan->IsInTime(now))
        StartPlanedMaintenance(now, StatusAttributeCode::WaitingDevice);
    // It may be that neither branch has begun a stop. The token must stay in idling as long as the
    // unit can still start working.
    if (IsEnableStartWorking())
        return CpnGuardCode::DisableStartFiring;
    moveStatusToken(transition);
    return CpnGuardCode::EnableStartFiring;
}

/// Starts a repair at once, or a stretch of maintenance when its crew is there.
CpnGuardCode WorkUnit::RepairingGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || PlaceAt(PLACE_START_STOP).IsEmpty() || (IsFailure() && !_trGenerator))
        return CpnGuardCode::DisableStartFiring;

    CpnPlace& crew = PlaceAt(PLACE_GB_STOP_DEVICE);
    // The list serves twice. First it holds the devices whose break is too near: they are sent off
    // by a firing of zero length, while the status token stays where it is. Only when there are
    // none does it collect the crew.
    getSatisfyBreakReaparingDevices(crew, now, _repairDevTokens);
    if (!_repairDevTokens.IsEmpty()) {
        releaseRepairDevices(transition);
        return fireFor(transition, now, 0.0);
    }
    double breakTime = -1.0;
    if (!IsSatisfyRepairingDevices(crew, now, _repairDevTokens, breakTime))
        return CpnGuardCode::DisableStartFiring;

    moveStatusToken(transition);
    double duration = 0.0;
    if (IsFailure()) {
        duration = _trGenerator->GetRepairingTime();
        StartRepairing(now);
    } else if (IsPlanedMaintenance()) {
        // Read before startMaintenanceStretch, which adds to ExecutedTime; read later, a first
        // stretch would look like a resumed one.
        const bool begins = _maintenanceTimes.front()->ExecutedTime <= 0.0;
        duration = startMaintenanceStretch(now, breakTime);
        startMaintenanceDevices(now, begins);
        // Comes last, since it empties the list that startMaintenanceDevices walks through.
        releaseRepairDevices(transition);
    }
    return fireFor(transition, now, duration);
}

bool WorkUnit::WaitsForServiceBy(Device& device)
{
    if (!IsPlanedMaintenance() || _statusAttribute != StatusAttributeCode::WaitingDevice)
        return false;
    const auto plan = GetNextMaintenancePlan();
    return plan && plan->Activity && plan->Activity->Assign()->ContainsDevice(&device);
}

/// Collects the devices that may not begin the maintenance, because it would run into their break.
void WorkUnit::getSatisfyBreakReaparingDevices(CpnPlace& devicePlace, double now, TokenList& devices)
{
    if (!IsPlanedMaintenance())
        return;
    const double remaining = GetNextMaintenancePlan()->RequireMaintenanceTime();
    for (const Ref<CpnToken>& token : devicePlace.Tokens()) {
        const Device& device = *Model().GetDevice(token->Name());
        if (!device.IsSatisfyGroupFinishMode(*device.SelectedCommandInfo()->DevActivity(), remaining, -1.0, now))
            devices.push_back(token);
    }
}

// A failure needs no crew and passes at once. For maintenance every device at the place joins in,
// as Headcount is a minimum. breakTime becomes the earliest change ahead, such as 130 out of 130
// and 150, and stays -1 if there is none. With too few devices the list is emptied, so nobody is
// left over in it.
bool WorkUnit::IsSatisfyRepairingDevices(CpnPlace& devicePlace, double now, TokenList& devices, double& breakTime)
{
    if (!IsPlanedMaintenance())
        return true;
    for (const Ref<CpnToken>& token : devicePlace.Tokens()) {
        devices.push_back(token);
        double nextChange = -1.0;
        Model().GetDevice(token->Name())->IsInDowntime(now, nextChange);
        if (nextChange > 0.0 && (breakTime < 0.0 || nextChange < breakTime))
            breakTime = nextChange;
    }
    if (devices.Count() >= GetNextMaintenancePlan()->Headcount)
        return true;
    devices.Clear();
    return false;
}

/// Returns how long the stretch lasts. A slot that starts late still takes its whole length.
double WorkUnit::startMaintenanceStretch(double now, double breakTime)
{
    // With 60 required at 100 and a break at 130 the stretch lasts 30; with no break ahead it
    // lasts 60. The whole stretch is booked on ExecutedTime at its start, not as it passes.
    const double remaining = GetNextMaintenancePlan()->RequireMaintenanceTime();
    const double duration = breakTime > now ? std::min(remaining, breakTime - now) : remaining;
    _currentMaintenance = _maintenanceTimes.front();
    _currentMaintenance->ExecutedTime += duration;
    StartPlanedMaintenance(now, StatusAttributeCode::Executing);
    return duration;
}

void WorkUnit::startMaintenanceDevices(double now, bool beginsMaintenance)
{
    // The stretch is booked already, so what is still required here is what will be left at its
    // end. If that exceeds the tolerance, the crew will break off and is marked as suspended.
    const bool isSuspending = std::abs(_currentMaintenance->RequireMaintenanceTime()) > TIME_TOLERANCE;
    for (const Ref<CpnToken>& token : _repairDevTokens) {
        Device& device = *Model().GetDevice(token->Name());
        device.StartMaintenance(now, "Planed"_sym, beginsMaintenance);
        if (isSuspending)
            device.ChangeToSuspended();
        device.UpdateActivityExecCount(*device.SelectedCommandInfo()->DevActivity(), _index, isSuspending);
    }
}

/// The devices go back to the station when the firing ends.
void WorkUnit::releaseRepairDevices(CpnTransition& restore)
{
    for (const Ref<CpnToken>& token : _repairDevTokens)
        moveToken(token, restore, RESTORE_ARC_DEVICES, RESTORE_ARC_DEVICES);
    _repairDevTokens.Clear();
}

CpnGuardCode WorkUnit::EndStopStatusGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || PlaceAt(PLACE_END_STOP).IsEmpty() ||
        (!_trGenerator && _maintenanceTimes.IsEmpty() && !_currentMaintenance))
        return CpnGuardCode::DisableStartFiring;

    if (IsRepairing()) {
        StartIdling(now, {}, WaitReasonCode::NA);
        _statusAttribute = StatusAttributeCode::NA;
        // Without a new time the old one, now past, would count as pending once the unit is no
        // longer repairing, and the next failure would begin at once.
        _trGenerator->UpdateNextTroubleTime(now);
    } else if (IsPlanedMaintenance()) {
        endMaintenanceStretch(now);
    }
    // The status is read again after the branches above: a completed maintenance has turned to
    // idling by now, while an unfinished one is still planned maintenance and keeps the token on
    // the stopped side.
    moveStatusToken(transition, 0, IsPlanedMaintenance() ? END_STOP_OUT_STOPPED : END_STOP_OUT_IDLING);
    return fireFor(transition, now, 0.0);
}

void WorkUnit::endMaintenanceStretch(double now)
{
    if (_currentMaintenance->TryUpdateToComplete()) {
        StartIdling(now, {}, WaitReasonCode::NA);
        _statusAttribute = StatusAttributeCode::NA;
    } else {
        StartPlanedMaintenance(now, StatusAttributeCode::WaitingDevice);
    }
    // Only the pointer is dropped. The slot stays in the list, where nextMaintenancePlan clears it
    // away if it is completed.
    _currentMaintenance = nullptr;
}

void WorkUnit::TakeOver(Ref<MaintenanceTime> current, MaintenanceList times)
{
    _currentMaintenance = std::move(current);
    _maintenanceTimes = std::move(times);
}

void WorkUnit::TakeOverMaintenanceTimes(CpnModel& clonedModel, WorkUnit& clonedUnit) const
{
    MaintenanceList times;
    for (const Ref<MaintenanceTime>& slot : _maintenanceTimes)
        times.push_back(slot->Clone(clonedModel));

    // The slot being executed is one of the list. Were it copied apart, finishing it would leave the listed one open.
    Ref<MaintenanceTime> current;
    if (_currentMaintenance) {
        const int position = _maintenanceTimes.IndexOf(_currentMaintenance);
        // The copies stand in the same order, so the position carries over: the slot at position 2
        // here is times[2] there. Only a slot that is not listed is cloned by itself.
        current = position >= 0 ? times[position] : _currentMaintenance->Clone(clonedModel);
    }
    clonedUnit.TakeOver(std::move(current), std::move(times));
}

} // namespace quorvik::engine
