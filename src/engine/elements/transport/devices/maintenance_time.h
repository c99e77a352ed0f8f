#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/records/time_zone.h"

namespace quorvik::engine {

class Activity;
class CpnModel;
class Device;

/// One planned maintenance of a work unit. It falls due at `Start` and needs as much work as its window is long.
struct MaintenanceTime : TimeZone
{
    /// A slot that is still to be worked, before anyone is assigned to it.
    MaintenanceTime(Symbol id, double start, double end, double periodicity, engine::FinishMode finishMode,
                    engine::StopCode stopCode);
    /// A slot as far as it has come.
    MaintenanceTime(Symbol id, double start, double end, double periodicity, engine::FinishMode finishMode,
                    engine::StopCode stopCode, int headcount, bool isCompleted, double executedTime,
                    SlotSet<Ptr<Device>> devices, Ptr<engine::Activity> activity);

    /// The slot in another model: its activity and devices are that model's namesakes.
    Ref<MaintenanceTime> Clone(CpnModel& model) const;

    bool IsInTime(double time) const { return time >= Start; }
    /// The work that is still to do.
    double RequireMaintenanceTime() const { return End - Start - ExecutedTime; }
    /// Marks the slot as completed if all its work is done.
    bool TryUpdateToComplete();
    /// Opens the slot again, one period later.
    void UpdateStartEndTime();
    /// Counts the periods that ended by `time` as done: a recurring slot opens at its first period that ends later,
    /// one that does not recur is completed.
    void PassOverPeriodsEndedBy(double time);

    void SetActivity(Ptr<engine::Activity> activity) { Activity = activity; }
    Symbol ActivityId() const;
    List<Symbol> DeviceIds() const;

    Symbol Id;
    SlotSet<Ptr<Device>> Devices;
    int Headcount = 0;
    /// In the current period.
    double ExecutedTime = 0.0;
    bool IsCompleted = false;
    Ptr<engine::Activity> Activity;
};

} // namespace quorvik::engine
