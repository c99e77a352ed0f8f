#include "engine/elements/transport/dispatch/activity.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

bool isActiveTimeZoneDevices(const SlotSet<Ptr<Device>>& devices, const ActiveDevices& active)
{
    return std::all_of(devices.begin(), devices.end(), [&](Ptr<Device> device) { return active.Contains(device); });
}

/// Whether the start condition of the process that the unit has selected holds.
bool mayStart(const WorkUnit& unit)
{
    const Ptr<BinaryTree> condition = unit.WorkInfo().Place->Initiation;
    return !condition || condition->Evaluate() == Decimal(1);
}

} // namespace

bool Activity::IsSelectableActivity(const ActiveDevices& active, const DeviceTokenSet& busy, double now)
{
    return IsSelectableActivityBy([&active]() -> const ActiveDevices& { return active; }, busy, now);
}

/// Without a unit, one whose reserved devices are at hand will do.
bool Activity::isSatisfyActivityAssignment(const ActiveDevices& active, const DeviceTokenSet& busy, double now,
                                           std::optional<int> unitIndex)
{
    bool isReserveReady = false;
    if (unitIndex) {
        isReserveReady = isSatisfiedSameAssetCondition(active, unitIndex.value());
    } else {
        for (int unit = 0; unit < unitCount() && !isReserveReady; ++unit)
            isReserveReady = isSatisfiedSameAssetCondition(active, unit);
    }
    return isReserveReady && hasDevicesForEveryElement(active, busy, now);
}

bool Activity::IsSelectableSuspendedActivity(const ActiveDevices& active, const DeviceTokenSet& busy, double now)
{
    for (const int unitIndex : _susIndexes) {
        if (isExistAssignedActiveDevices(active, unitIndex) && suspendersHaveTime(unitIndex, now) &&
            isEnabledReopenCommand() && isSatisfyActivityAssignment(active, busy, now, unitIndex))
            return true;
    }
    return false;
}

/// A work that may not be taken over waits for those who broke it off. One of them back with too little time before
/// his own stop to go on would be sent to it and leave it again at once; sent back and leaving, he would never let
/// the clock move on. The work waits on until each of them has the time.
bool Activity::suspendersHaveTime(int unitIndex, double now)
{
    return std::ranges::all_of(getChargeDevices(unitIndex)->NoTakeOverSuspenders,
                               [&](const Ptr<Device> device) { return leavesTimeToGoOn(*device, unitIndex, now); });
}

std::optional<int> Activity::GetEnableReopenActIndex(const ActiveDevices& active)
{
    for (const int unitIndex : _susIndexes) {
        if (isExistAssignedActiveDevices(active, unitIndex))
            return unitIndex;
    }
    return std::nullopt;
}

/// A sequence has already said that the activity is due.
bool Activity::isEnabledReopenCommand()
{
    return IsSequenceBehavior() || isEnabledReopenUnit();
}

bool Activity::isEnabledReopenUnit()
{
    if (IsMasterWork())
        return isEnableMasterWork();
    return !IsSlaveWork() || isEnableSlaveWork();
}

bool Activity::IsEnableSequence(const ActiveDevices& active)
{
    for (const auto& [device, token] : active) {
        if (_assign->ContainsDevice(device) && device->HasSequencer() && device->IsSelectableSequence(*this))
            return !IsTransportWork() || targetFirstOpenUnit(true);
    }
    return false;
}

bool Activity::IsEnableCommand(double now)
{
    switch (_workType) {
    case WorkType::Master_Work:
        return isEnableMasterWork();
    case WorkType::Slave_Work:
        return isEnableSlaveWork();
    case WorkType::Transport:
        return targetFirstOpenUnit(false) && IsEnableTransfer(now);
    default:
        return false;
    }
}

int Activity::GetRequireActCoreIndex(bool includeSuspended) const
{
    for (int unitIndex = 0; unitIndex < unitCount(); ++unitIndex) {
        const ChargeDevices& unit = *getChargeDevices(unitIndex);
        if (unit.HasSuspenders() ? includeSuspended : unit.OperatorsCount() < _assign->Headcount)
            return unitIndex;
    }
    return -1;
}

int Activity::GetJobRequireActCoreIndex() const
{
    const int openUnit = IsTransportWork() ? GetRequireActCoreIndex(false) : -1;
    return openUnit >= 0 ? openUnit : _targetIndex;
}

bool Activity::IsSatisfyShiftMode(Device& device, double now)
{
    if (!IsSlaveWork())
        return true;
    WorkStation& station = *firstWorkStation();
    if (!_maintenanceId.IsEmpty())
        return finishesBeforeStops(device, remainingMaintenanceTime(station), now);
    const double workTime = _model.Pbom().InquireCycleTime(station, _postProcId);
    return finishesBeforeStops(device, workTime, now) &&
           finishesBeforeService(device, station, _targetIndex, workTime, now);
}

bool Activity::LeavesTimeFor(Device& device, double now)
{
    return IsSatisfyShiftMode(device, now) ||
           finishesBeforeStops(device, _model.Pbom().InquireCycleTime(firstStation(), _postProcId), now);
}

/// What is left of the unit's work counts, as it does for a worker at the unit, who leaves it where he cannot see that
/// through (`Device::IsBreakTarget`).
bool Activity::leavesTimeToGoOn(Device& device, int unitIndex, double now)
{
    if (!IsSlaveWork() || !_maintenanceId.IsEmpty())
        return LeavesTimeFor(device, now);
    WorkStation& station = *firstWorkStation();
    return finishesBeforeService(device, station, unitIndex, _model.Pbom().InquireCycleTime(station, _postProcId), now);
}

bool Activity::finishesBeforeStops(Device& device, double workTime, double now) const
{
    // The station's calendar alone: its planned maintenance does not count here.
    const PremiseElement& station = *firstStation();
    const double stationStop = station.GetSpecificFinishModeStopTime(now, FinishMode::TerminateBeforeEndTime);
    return device.IsSatisfyGroupFinishMode(*this, workTime, stationStop, now);
}

/// A worker sent to a unit for a work that it could not finish before the unit's next service, one before which
/// nothing may begin, would leave it again at once; sent back and leaving, he would never let the clock move on. The
/// worker asks it of the work that the unit has chosen, as here.
bool Activity::finishesBeforeService(Device& device, WorkStation& station, int unitIndex, double workTime,
                                     double now) const
{
    const List<Ptr<WorkUnit>>& units = station.WorkUnits();
    if (unitIndex < 0 || unitIndex >= units.Count())
        return true;
    WorkUnit& unit = *units[unitIndex];
    const WorkInfo& work = unit.WorkInfo();
    if (work.ProcessId == _postProcId && work.Place)
        workTime = work.CycleTime - work.Place->ExecutedTimes[unitIndex];
    const double serviceStop = station.GetSpecificFinishModeStopTime(now, FinishMode::TerminateBeforeEndTime, &unit);
    return device.IsSatisfyGroupFinishMode(*this, workTime, serviceStop, now);
}

/// That of the first unit that has some left; -1 when no unit has this maintenance.
double Activity::remainingMaintenanceTime(WorkStation& station) const
{
    double remaining = -1.0;
    for (const Ptr<WorkUnit> unit : station.WorkUnits()) {
        const auto& slots = unit->MaintenanceTimes();
        const auto slot = std::ranges::find_if(slots, [&](const auto& each) { return each->Id == _maintenanceId; });
        if (slot != slots.end())
            remaining = (*slot)->RequireMaintenanceTime();
        if (remaining >= 0)
            break;
    }
    return remaining;
}

bool Activity::isRequiringDevices(int unitIndex) const
{
    const Ptr<const ChargeDevices> unit = getChargeDevices(unitIndex);
    if (!unit)
        return false;
    return unit->HasSuspenders() ||
           unit->OperatorsCount() + getChargeDevices(WHOLE_ACTIVITY)->OperatorsCount() < _assign->Headcount;
}

bool Activity::targetFirstOpenUnit(bool includeSuspended)
{
    const int unitIndex = GetRequireActCoreIndex(includeSuspended);
    if (unitIndex < 0)
        return false;
    _targetIndex = unitIndex;
    return true;
}

/// A unit whose work waits behind its tooling steps holds none of it: one sent back to it would leave it again at once
/// and, sent back and leaving, never let the clock move on. It is reopened once its tooling steps are done.
bool Activity::isExistAssignedActiveDevices(const ActiveDevices& active, int unitIndex)
{
    if (!isRequiringDevices(unitIndex) || isSuspendedByToolingAct(unitIndex) ||
        !isActiveTimeZoneDevices(getChargeDevices(unitIndex)->NoTakeOverSuspenders, active))
        return false;
    _targetIndex = unitIndex;
    return true;
}

bool Activity::isEnableMasterWork()
{
    if (!targetFirstOpenUnit(true))
        return false;
    const Station& station = *firstStation();
    return !station.HasSetupWorkCharger() && station.GetWaitDeviceSetupPlace(_id);
}

bool Activity::isEnableSlaveWork()
{
    const List<Ptr<WorkUnit>>& units = firstWorkStation()->WorkUnits();
    for (int unitIndex = 0; unitIndex < units.Count(); ++unitIndex) {
        WorkUnit& unit = *units[unitIndex];
        if (isRequiringDevices(unitIndex) && unit.IsRequiringActivity(*this) &&
            (!_maintenanceId.IsEmpty() ||
             (mayStart(unit) && !unit.WaitsForItsPartners() && !unit.WaitsForItsOpenerToBeManned(*this)))) {
            _targetIndex = unitIndex;
            return true;
        }
    }
    return false;
}

/// A device reserved for the unit must be free, or absent in a way that lets another step in. One whom the opener of
/// the unit's linked work still waits for, as when he set up the unit and runs the opener too, is as good as busy: sent
/// there, he would wait for the opener, which waits for him.
bool Activity::isSatisfiedSameAssetCondition(const ActiveDevices& active, int unitIndex) const
{
    const Ptr<const ChargeDevices> unit = getChargeDevices(unitIndex);
    if (!unit)
        return true;
    for (const Ptr<Device> device : unit->ReservedOperators) {
        const DeviceStatusCode status = device->DeviceStatus();
        const bool canBeTakenOver = IsOffDuty(status) && _canBeTakenOverStatusTable.Contains(status);
        const bool isAtHand = active.Contains(device) && !LeavesToOpenerOfUnit(unitIndex, device);
        if (!isAtHand && !canBeTakenOver)
            return false;
    }
    return true;
}

/// Each element is counted on its own, so one device may count for several.
bool Activity::hasDevicesForEveryElement(const ActiveDevices& active, const DeviceTokenSet& busy, double now)
{
    return std::ranges::all_of(_assign->Elements, [&](const Ref<AssignElement>& element) {
        return isExistEnableDevices(active, busy, now, *element);
    });
}

bool Activity::isExistEnableDevices(const ActiveDevices& active, const DeviceTokenSet& busy, double now,
                                    const AssignElement& element)
{
    int needed = element.Requirement;
    for (const Ptr<WorkingHourGroup> group : element.Groups) {
        for (const Ptr<Device> device : *_assign->GetAssignedGroupMember(group)) {
            if (CanTake(*device, active, busy) && IsSatisfyShiftMode(*device, now) && --needed <= 0)
                return true;
        }
    }
    return needed <= 0 && !element.Groups.empty();
}

bool Activity::CanTake(Device& device, const ActiveDevices& active, const DeviceTokenSet& busy) const
{
    const Ptr<CpnToken> token = active.ValueOr(device);
    return token && (!device.HasSequencer() || device.IsSelectableSequence(*this)) &&
           device.IsSelectableJobActivity(*this) && !(IsMasterWork() && busy.Contains(token));
}

bool Activity::LeavesToOpenerOfUnit(int unitIndex, Ptr<Device> device) const
{
    if (!IsStationActivity())
        return false;
    const Ptr<WorkStation> station = firstWorkStation();
    if (!station || unitIndex < 0 || unitIndex >= station->WorkUnits().Count())
        return false;
    return station->WorkUnits()[unitIndex]->LeavesToItsOpener(device);
}

} // namespace quorvik::engine
