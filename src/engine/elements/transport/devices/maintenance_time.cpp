/*
 * Tracks how much of a planned maintenance is still to be worked and moves the slot on to later
 * periods. The work done is held against the length of the window. A finished period is marked as
 * completed, and moving on by one period opens the slot again. Times are in seconds, while the
 * periodicity is in days.
 */
#include "engine/elements/transport/devices/maintenance_time.h"

#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/model/cpn_model.h"

#include <cmath>

namespace quorvik::engine {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;
constexpr double NEGLIGIBLE_WORK = 0.0001;

} // namespace

MaintenanceTime::MaintenanceTime(Symbol id, double start, double end, double periodicity, engine::FinishMode finishMode,
                                 engine::StopCode stopCode)
    : TimeZone(start, end, periodicity, finishMode, stopCode), Id(id)
{
}

MaintenanceTime::MaintenanceTime(Symbol id, double start, double end, double periodicity, engine::FinishMode finishMode,
                                 engine::StopCode stopCode, int headcount, bool isCompleted, double executedTime,
                                 SlotSet<Ptr<Device>> devices, Ptr<engine::Activity> activity)
    : TimeZone(start, end, periodicity, finishMode, stopCode), Id(id), Devices(std::move(devices)),
      Headcount(headcount), ExecutedTime(executedTime), IsCompleted(isCompleted), Activity(activity)
{
}

Ref<MaintenanceTime> MaintenanceTime::Clone(CpnModel& model) const
{
    SlotSet<Ptr<Device>> devices;
    // Found by id, so the other model must hold its devices before its slots are cloned.
    for (const Symbol deviceId : DeviceIds())
        devices.Add(model.GetDevice(deviceId));
    const Ptr<engine::Activity> activity = Activity ? model.GetActivity(Activity->Id()) : nullptr;
    return MakeRef<MaintenanceTime>(Id, Start, End, Periodicity, FinishMode, StopCode, Headcount, IsCompleted,
                                    ExecutedTime, std::move(devices), activity);
}

bool MaintenanceTime::TryUpdateToComplete()
{
    // With a window from 100 to 160 and 59.99995 worked, 0.00005 is left, which counts as done.
    if (!(std::abs(RequireMaintenanceTime()) < NEGLIGIBLE_WORK))
        return false;
    IsCompleted = true;
    // From here `IsCompleted` alone tells that the work is done, since the remaining time is the
    // full window again.
    ExecutedTime = 0.0;
    return true;
}

void MaintenanceTime::UpdateStartEndTime()
{
    const double period = Periodicity * SECONDS_PER_DAY;
    Start += period;
    End += period;
    IsCompleted = false;
    ExecutedTime = 0.0;
}

void MaintenanceTime::PassOverPeriodsEndedBy(double time)
{
    if (End > time)
        return;
    const double period = Periodicity * SECONDS_PER_DAY;
    if (!(period > 0.0)) {
        IsCompleted = true;
        return;
    }
    // One period more than fits in between, so that the end lies after `time` even when the two
    // coincide. With an end at 86400, a daily period and a time of 259200, three periods pass and
    // the end becomes 345600.
    const double passed = std::floor((time - End) / period) + 1.0;
    Start += passed * period;
    End += passed * period;
}

Symbol MaintenanceTime::ActivityId() const
{
    return Activity ? Activity->Id() : Symbol();
}

List<Symbol> MaintenanceTime::DeviceIds() const
{
    List<Symbol> ids;
    for (const Ptr<Device> device : Devices)
        ids.push_back(device->Id());
    return ids;
}

} // namespace quorvik::engine
