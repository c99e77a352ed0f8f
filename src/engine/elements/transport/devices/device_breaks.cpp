#include "engine/elements/transport/devices/device.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

constexpr double NO_TIME = -1.0;

void keepEarlier(double& time, double candidate)
{
    if (time < 0 || (candidate >= 0 && candidate < time))
        time = candidate;
}

} // namespace

// ---- The calendar

/// A device without a working-hour group is always on duty.
bool Device::IsInDowntime(double now, double& nextChange) const
{
    return Group() && IsOffDuty(Group()->GetCurrentDeviceStatus(now, nextChange));
}

bool Device::isOffDutyAt(double now) const
{
    double nextChange = NO_TIME;
    return IsInDowntime(now, nextChange);
}

DeviceStatusCode Device::convertToDeviceStatusCode(StopCode code)
{
    switch (code) {
    case StopCode::REST:
        return DeviceStatusCode::Resting;
    case StopCode::DAYOFF:
        return DeviceStatusCode::DayOff;
    case StopCode::OUTOFHOUR:
        return DeviceStatusCode::OutOfHours;
    default:
        return DeviceStatusCode::Idling;
    }
}

double Device::GetSuspendBreakTime(double now, FinishMode mode) const
{
    double stop = NO_TIME;
    if (mode == FinishMode::TerminateWithoutTakeOver || mode == FinishMode::TakeOverAndExit)
        stop = GetWorkGroupStartStopTime(now);
    else if (mode == FinishMode::Undefined)
        stop = GetWorkGroupSuspendFinishModeStopTime(now);
    return now >= stop ? NO_TIME : stop;
}

double Device::GetTerminateBeforeEndtimeModeBreakTime(double now, const Activity& activity) const
{
    if (activity.FinishMode() == FinishMode::Undefined)
        return GetSpecificFinishModeStopTime(now, FinishMode::TerminateBeforeEndTime);
    double periodEnd = NO_TIME;
    if (activity.FinishMode() != FinishMode::TerminateBeforeEndTime || IsInDowntime(now, periodEnd))
        return NO_TIME;
    return periodEnd;
}

bool Device::IsSatisfyGroupFinishMode(const Activity& activity, double workTime, double stationStopTime,
                                      double now) const
{
    const double ownStopTime = GetTerminateBeforeEndtimeModeBreakTime(now, activity);
    const double end = now + workTime * _rate;
    if (ownStopTime >= now && end > ownStopTime)
        return false;
    return stationStopTime < 0 || isSatisfyStationBreakTimeFinishMode(now, end, stationStopTime);
}

/// Each of the device's breaks that the work runs into puts its end off.
bool Device::isSatisfyStationBreakTimeFinishMode(double now, double end, double limit) const
{
    while (end <= limit) {
        double breakStart = NO_TIME;
        double breakEnd = NO_TIME;
        // During a break the calendar knows no next one, and names none that lies ahead.
        if (!TryGetNextTimeZone(now, breakStart, breakEnd) || end <= breakStart || breakEnd <= now)
            return true;
        end += breakEnd - breakStart;
        now = breakEnd;
    }
    return false;
}

// ---- Leaving work

bool Device::IsBreakTarget(Symbol stationId, const WorkInfo& work, int unitIndex, double now, Ptr<WorkUnit> unit,
                           double& nextCheck)
{
    Activity& activity = selectedActivity();
    const int chargedIndex = SelectedCommandInfo()->ActivityIndex();
    const FinishMode mode = GetWorkGroupNextFinishMode(now);
    double periodEnd = NO_TIME;
    if (IsInDowntime(now, periodEnd)) {
        suspendOn(activity, chargedIndex, mode);
        UpdateActivityExecCount(activity, chargedIndex);
        return true;
    }

    // A worker who waits at a unit that has gone into its service, and who is one of its crew, is wanted for that. He
    // leaves the work as done with: the unit calls for it anew once the service is over.
    if (unit && unit->WaitsForServiceBy(*this)) {
        UpdateActivityExecCount(activity, chargedIndex);
        return true;
    }

    bool stays = canGoOnWorking(work, unitIndex, now, unit);
    if (!stays && hasWorkLeft(stationId, work)) {
        if (followsSequenceOrJob())
            stays = IsChargedForcedActivity();
        else
            suspendOn(activity, chargedIndex, mode);
    }

    if (stays)
        keepEarlier(nextCheck, periodEnd);
    else
        UpdateActivityExecCount(activity, chargedIndex, _isSuspended);
    return !stays;
}

/// Whether the unit has selected the device's process again, and the device can see that cycle through.
bool Device::canGoOnWorking(const WorkInfo& work, int unitIndex, double now, Ptr<WorkUnit> unit) const
{
    const Activity& activity = selectedActivity();
    if (work.ProcessId != activity.PostProcessId() || !work.Place || !work.Place->IsSatisfyCauseCondition())
        return false;
    const double stationStopTime =
        work.Place->Station->GetSpecificFinishModeStopTime(now, FinishMode::TerminateBeforeEndTime, unit);
    return IsSatisfyGroupFinishMode(activity, work.CycleTime - work.Place->ExecutedTimes[unitIndex], stationStopTime,
                                    now);
}

bool Device::hasWorkLeft(Symbol stationId, const WorkInfo& work) const
{
    const Symbol processId = selectedActivity().PostProcessId();
    if (work.ProcessId == processId)
        return true;
    const Ptr<PbomNode> node = Model().Pbom().Item(processId);
    return node && !node->IsCompleted(Model().GetSelectedProcessUnitsCount(stationId, processId), true);
}

void Device::suspendOn(Activity& activity, int unitIndex, FinishMode mode)
{
    activity.AddToSuspendActIndex(unitIndex, _jobId, _jobItr);
    activity.UpdateChargedDevices(*this, unitIndex, mode);
}

/// The device goes off duty with the activity still before it.
void Device::leaveForBreak(const CommandInfo& command, double now)
{
    _preActivity = command.DevActivity();
    suspendOn(*_preActivity, command.ActivityIndex(), GetWorkGroupNextFinishMode(now));
}

/// Whether another may take over depends on the kind of stop, so each new stop is passed on to the suspended work.
void Device::updateSuspendedActivityIfExist(double now)
{
    if (!IsOffDuty(_deviceState) || !Group())
        return;
    const auto zone = Group()->GetNextZone(now);
    if (!zone)
        return;
    const DeviceStatusCode status = convertToDeviceStatusCode(zone->StopCode);
    for (const Ptr<Activity> activity : _activities) {
        if (activity->HasSuspendedUnit())
            activity->UpdateSuspenderInfo(*this,
                                          activity->UpdateFinishModeBySameAssetCondition(zone->FinishMode, status));
    }
}

// ---- Off-line set-ups

void Device::StartOffLineSetup(double now, Symbol /*unused*/)
{
    StartMaintenance(now, "SetOff"_sym);
    selectedActivity().UpdateStartOffLineSetupTime(now);
}

void Device::EndOffLineSetupTime(double now, bool reset)
{
    StartIdling(now);
    selectedActivity().UpdateSumOffLineSetupTime(now, reset);
}

bool Device::IsRequiredSuspendOffLineSetup(double now, double& nextChange) const
{
    if (IsInDowntime(now, nextChange) && GetWorkGroupNextFinishMode(now) != FinishMode::ContinueUntilCompleted)
        return true;
    return SelectedCommandInfo()->HasQueueJumpingActivity();
}

} // namespace quorvik::engine
