/*
 * Keeps, per unit slot of an activity, which devices work on it, which are reserved for it and
 * which have left it suspended. Charging a device also reserves it in the later activities of the
 * same-asset group. When a device leaves, whether its unit is filed in _susIndexes decides if it
 * is remembered as a suspender or dropped. SelectSuspendedDevices later calls suspenders back, and
 * OutputStatus condenses the slots into one status sample. A unit index without a slot is ignored
 * or answered with null or false.
 */
#include "engine/elements/transport/dispatch/activity.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

// Moving while the iterator stands at 1 therefore means still on the way to the first place. An
// empty crew yields true, so OutputStatus asks only for a unit whose operator count is above zero.
bool arrivedAtFirstWorkPlace(const List<Ptr<Device>>& crew)
{
    // A device counts a command as soon as it sets out for it.
    return std::ranges::none_of(crew,
                                [](Ptr<Device> device) { return device->IsMoving() && device->CmndIterator() == 1; });
}

} // namespace

Ptr<ChargeDevices> Activity::getChargeDevices(int unitIndex)
{
    // Slots are shifted by WHOLE_ACTIVITY, so that index itself lands in slot 0 and the units
    // follow. The result points into _devices; the caller does not own it.
    return hasUnit(unitIndex) ? &_devices[unitIndex - WHOLE_ACTIVITY] : nullptr;
}

Ptr<const ChargeDevices> Activity::getChargeDevices(int unitIndex) const
{
    return hasUnit(unitIndex) ? &_devices[unitIndex - WHOLE_ACTIVITY] : nullptr;
}

Ptr<SlotSet<Ptr<Device>>> Activity::GetReservedDevices(int unitIndex)
{
    const Ptr<ChargeDevices> unit = getChargeDevices(unitIndex);
    return unit ? &unit->ReservedOperators : nullptr;
}

Ptr<SlotSet<Ptr<Device>>> Activity::GetTakeOverSuspenders(int unitIndex)
{
    const Ptr<ChargeDevices> unit = getChargeDevices(unitIndex);
    return unit ? &unit->TakeOverSuspenders : nullptr;
}

Ptr<SlotSet<Ptr<Device>>> Activity::getNoTakeOverSuspenders(int unitIndex)
{
    const Ptr<ChargeDevices> unit = getChargeDevices(unitIndex);
    return unit ? &unit->NoTakeOverSuspenders : nullptr;
}

bool Activity::IsRequiringAssignment(int unitIndex) const
{
    const Ptr<const ChargeDevices> unit = getChargeDevices(unitIndex);
    // Suspenders keep the unit open even when its crew is full. Without them the headcount
    // decides: with a headcount of 2, one operator gives true and two give false. _assign must be
    // set by then.
    return unit && (unit->HasSuspenders() || unit->OperatorsCount() < _assign->Headcount);
}

void Activity::AddCharger(Device& device, int unitIndex)
{
    if (const Ptr<ChargeDevices> unit = getChargeDevices(unitIndex))
        unit->AddChargedOperators(device);

    // Only activities after this one in the group get the reservation. From position 1 in a group
    // of 4, the device is reserved in 2 and 3, while 0 stays as it was.
    if (_sameAssetActIndex) {
        const auto [groupIndex, position] = _sameAssetActIndex.value();
        const List<Ptr<Activity>>& group = _model.ActManager().InquireSameAssetActivities(groupIndex);
        for (int next = position + 1; next < group.Count(); ++next)
            group[next]->AddToReservedOperators(device, unitIndex);
    }
    if (IsMasterWork())
        firstStation()->RegisterSetupWorkCharger(device);
}

void Activity::UpdateChargedDevices(Device& device, int unitIndex, engine::FinishMode mode)
{
    const Ptr<ChargeDevices> unit = getChargeDevices(unitIndex);
    if (!unit)
        return;
    // The unit must already be filed through AddToSuspendActIndex when its device leaves;
    // otherwise the device is dropped as a charger and no suspender is left to call back.
    if (_susIndexes.Contains(unitIndex))
        unit->ChangeChargerToSuspender(device, mode);
    else
        unit->RemoveCharger(device);
}

void Activity::AddToReservedOperators(Device& device, int unitIndex)
{
    if (const Ptr<ChargeDevices> unit = getChargeDevices(unitIndex))
        unit->AddReservedOperators(device);
}

void Activity::ClearReservedOperatiors(int unitIndex)
{
    if (const Ptr<ChargeDevices> unit = getChargeDevices(unitIndex))
        unit->ClearReservedOperators();
}

void Activity::AddToSuspendActIndex(int unitIndex, Symbol jobId, int jobStep)
{
    _susIndexes.Add(unitIndex);

    // No station or device makes an exclusive step a target, so the manager has to remember it.
    ActivityManager& manager = _model.ActManager();
    if (const Ptr<const JobFactor> step = manager.GetJobFactor(jobId, jobStep); step && step->IsExclusive)
        manager.AddToSuspendActivity(*this);
}

void Activity::RemoveSuspendActIndex(int unitIndex)
{
    _susIndexes.Remove(unitIndex);
    // The manager lets go of the activity only with its last suspended unit. With units 1 and 2
    // suspended, removing 1 changes nothing there; removing 2 releases it.
    if (_susIndexes.IsEmpty())
        _model.ActManager().RemoveSuspendActivity(*this);
}

bool Activity::IsSuspendingDevice(const Device& device, int unitIndex) const
{
    const Ptr<const ChargeDevices> unit = getChargeDevices(unitIndex);
    return _susIndexes.Contains(unitIndex) && unit && unit->IsSuspender(device);
}

bool Activity::IsSuspendingDevice(const Device& device) const
{
    // Units held up by a tooling activity do not count here, although the overload with a unit
    // index still reports them.
    return std::any_of(_susIndexes.begin(), _susIndexes.end(), [&](int unitIndex) {
        return !isSuspendedByToolingAct(unitIndex) && IsSuspendingDevice(device, unitIndex);
    });
}

bool Activity::isSuspendedByToolingAct(int unitIndex) const
{
    // Only slave work with a _postProcId can be held up this way, and only in a single unit, so
    // the station is not asked about the whole activity.
    if (!IsSlaveWork() || _postProcId.IsEmpty() || unitIndex == WHOLE_ACTIVITY)
        return false;
    const Ptr<WorkStation> station = firstWorkStation();
    return station && station->IsSuspendingUnitByToolingAct(unitIndex, _postProcId);
}

FinishMode Activity::UpdateFinishModeBySameAssetCondition(engine::FinishMode mode, DeviceStatusCode status) const
{
    using enum engine::FinishMode;
    // Within a same-asset group the status overrides the requested choice between the two modes:
    // TakeOverAndExit becomes TerminateWithoutTakeOver when the status is not in the table, and
    // the reverse when it is. Other modes pass through.
    if (!_sameAssetActIndex || (mode != TerminateWithoutTakeOver && mode != TakeOverAndExit))
        return mode;
    return _canBeTakenOverStatusTable.Contains(status) ? TakeOverAndExit : TerminateWithoutTakeOver;
}

/// Files a suspender anew in the set that belongs to `mode`. One that is in the other set stays there.
void Activity::UpdateSuspenderInfo(Device& device, engine::FinishMode mode)
{
    using enum engine::FinishMode;
    if (mode != TerminateWithoutTakeOver && mode != TakeOverAndExit)
        return;
    for (const int unitIndex : _susIndexes) {
        const auto suspenders =
            mode == TakeOverAndExit ? GetTakeOverSuspenders(unitIndex) : getNoTakeOverSuspenders(unitIndex);
        // Remove doubles as the membership test, so a device that is no suspender of this unit is
        // not made one. The unit surely exists here, since its set was found.
        if (suspenders && suspenders->Remove(device))
            getChargeDevices(unitIndex)->ChangeChargerToSuspender(device, mode);
    }
}

/// A suspender back with too little time before his own stop to go on would leave the work again as soon as he came;
/// sent back and leaving, he would never let the clock move on. He stays its suspender, and the others are asked, as
/// where he is not back.
void Activity::SelectSuspendedDevices(int unitIndex, const ActiveDevices& active, double now, DeviceTokenSet& chosen)
{
    const Ptr<ChargeDevices> unit = getChargeDevices(unitIndex);
    if (!unit)
        return;

    if (_susIndexes.Contains(unitIndex)) {
        for (const SlotSet<Ptr<Device>>* suspenders : {&unit->NoTakeOverSuspenders, &unit->TakeOverSuspenders}) {
            for (const Ptr<Device> device : *suspenders) {
                // A suspender missing from the active devices yields a null token and is passed
                // over, staying in its set.
                if (const Ptr<CpnToken> token = active.ValueOr(device);
                    token && leavesTimeToGoOn(*device, unitIndex, now))
                    chosen.Add(token);
            }
        }
    }
    // Removal waits until both sets have been walked, because erasing inside the loops would
    // disturb the iteration. It covers all of `chosen`, including tokens the caller had put there
    // before, and runs even if the unit is not suspended.
    for (const Ptr<CpnToken> token : chosen) {
        unit->NoTakeOverSuspenders.Remove(token->Device());
        unit->TakeOverSuspenders.Remove(token->Device());
    }
}

void Activity::OutputStatus(ActivityStatusCode unattended)
{
    ActivityStatusCode status = unattended;
    // The first unit with operators settles the status and ends the search, overriding a WFWD
    // found in an earlier unit. Suspenders without take-over leave `unattended` standing.
    for (const ChargeDevices& unit : _devices) {
        if (unit.OperatorsCount() > 0) {
            status =
                arrivedAtFirstWorkPlace(unit.ChargedOperators) ? ActivityStatusCode::WRKG : ActivityStatusCode::STBY;
            break;
        }
        if (!unit.TakeOverSuspenders.IsEmpty())
            status = ActivityStatusCode::WFWD;
    }
    // Each call adds exactly one sample, also for an unattended activity, so that the same
    // position means the same moment in all activities sampled together.
    _statuses.push_back(status);
}

} // namespace quorvik::engine
