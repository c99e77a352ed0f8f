/*
 * Keeps track of which devices work on a unit, which were taken off it by a break and which are
 * reserved for it. A break moves a device from the chargers to one of two suspender sets, chosen
 * by how it finished. The entries are pointers into one model, so cloning looks them up again in
 * the other.
 */
#include "engine/elements/transport/dispatch/charge_devices.h"

#include "engine/elements/transport/devices/device.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

template <class Devices>
List<Symbol> idsOf(const Devices& devices)
{
    List<Symbol> ids;
    for (const Ptr<Device> device : devices)
        ids.push_back(device->Id());
    return ids;
}

// Matches by id, so the target model must already hold its devices. Copying the pointers instead
// would tie the clone to the source model's devices.
template <class Devices>
List<Ptr<Device>> namesakesIn(CpnModel& model, const Devices& devices)
{
    List<Ptr<Device>> namesakes;
    for (const Ptr<Device> device : devices)
        namesakes.push_back(model.GetDevice(device->Id()));
    return namesakes;
}

} // namespace

ChargeDevices ChargeDevices::Clone(CpnModel& model) const
{
    ChargeDevices copy;
    copy.TakeOverSuspenders.AddAll(namesakesIn(model, TakeOverSuspenders));
    copy.NoTakeOverSuspenders.AddAll(namesakesIn(model, NoTakeOverSuspenders));
    // A list rather than a set, so the order and repeats survive: A, B, A stays A, B, A.
    copy.ChargedOperators = namesakesIn(model, ChargedOperators);
    copy.ReservedOperators.AddAll(namesakesIn(model, ReservedOperators));
    return copy;
}

bool ChargeDevices::IsSuspender(const Device& device) const
{
    const Ptr<Device> key = const_cast<Device*>(&device); // Only compared, never followed.
    return TakeOverSuspenders.Contains(key) || NoTakeOverSuspenders.Contains(key);
}

List<Symbol> ChargeDevices::ChargedOperatorIds() const
{
    return idsOf(ChargedOperators);
}

List<Symbol> ChargeDevices::TakeOverSuspenderIds() const
{
    return idsOf(TakeOverSuspenders);
}

List<Symbol> ChargeDevices::NoTakeOverSuspenderIds() const
{
    return idsOf(NoTakeOverSuspenders);
}

void ChargeDevices::AddChargedOperators(Device& device)
{
    ChargedOperators.push_back(device);
}

void ChargeDevices::RemoveCharger(Device& device)
{
    ChargedOperators.Remove(Ptr<Device>(device));
}

void ChargeDevices::ChangeChargerToSuspender(Device& device, FinishMode mode)
{
    // The early return also leaves ChargedOperators as it is.
    if (IsSuspender(device))
        return;
    // TerminateWithoutTakeOver is the one mode that makes the work wait for this device; every
    // other mode lets another take over.
    RemoveCharger(device);
    (mode == FinishMode::TerminateWithoutTakeOver ? NoTakeOverSuspenders : TakeOverSuspenders).Add(device);
}

void ChargeDevices::AddReservedOperators(Device& device)
{
    ReservedOperators.Add(device);
}

} // namespace quorvik::engine
