#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/kernel/kernel_types.h"

namespace quorvik::engine {

class CpnModel;
class Device;

/// The devices in charge of one unit of an activity: at work on it, reserved for it, or taken off it by a break.
struct ChargeDevices
{
    /// Left at a break; another device may finish their work.
    SlotSet<Ptr<Device>> TakeOverSuspenders;
    /// Left at a break; the work waits for them.
    SlotSet<Ptr<Device>> NoTakeOverSuspenders;
    /// In the order they were charged, once for each charging.
    List<Ptr<Device>> ChargedOperators;
    /// Took this unit of an earlier activity that the same device must follow through.
    SlotSet<Ptr<Device>> ReservedOperators;

    ChargeDevices Clone(CpnModel& model) const;

    bool HasSuspenders() const { return !TakeOverSuspenders.IsEmpty() || !NoTakeOverSuspenders.IsEmpty(); }
    bool IsSuspender(const Device& device) const;
    int OperatorsCount() const { return ChargedOperators.Count(); }
    List<Symbol> ChargedOperatorIds() const;
    List<Symbol> TakeOverSuspenderIds() const;
    List<Symbol> NoTakeOverSuspenderIds() const;

    void AddChargedOperators(Device& device);
    void RemoveCharger(Device& device);
    /// Does nothing for a device that is a suspender already, of whichever kind.
    void ChangeChargerToSuspender(Device& device, FinishMode mode);
    void AddReservedOperators(Device& device);
    void ClearReservedOperators() { ReservedOperators.Clear(); }
};

} // namespace quorvik::engine
