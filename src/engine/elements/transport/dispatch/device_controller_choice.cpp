#include "engine/elements/transport/dispatch/device_controller.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/support/part_tools.h"

#include <algorithm>

namespace quorvik::engine {

/// Those who broke the work off come first, then those reserved for it, then the best of the other members.
void DeviceController::selectChargedDevices(const Task& task, double now)
{
    const Assignment& assignment = *task.Act->Assign();
    task.Act->SelectSuspendedDevices(task.UnitIndex, _activeDevices, now, _chargeDevices);
    if (_chargeDevices.Count() < assignment.Headcount)
        registerReservedOperartorsToChargers(task, now);
    if (_chargeDevices.Count() < assignment.Headcount) {
        for (const Ref<AssignElement>& element : assignment.Elements)
            registerToChargers(task, *element, now);
    }
}

void DeviceController::registerReservedOperartorsToChargers(const Task& task, double now)
{
    const Ptr<SlotSet<Ptr<Device>>> reserved = task.Act->GetReservedDevices(task.UnitIndex);
    if (!reserved)
        return;
    for (const Ptr<Device> device : *reserved) {
        const Ptr<CpnToken> token = _activeDevices.ValueOr(device);
        // As with the other members, one whom the opener of the unit's linked work waits for is left to it.
        if (token && !_chargeDevices.Contains(token) && !task.Act->LeavesToOpenerOfUnit(task.UnitIndex, device) &&
            task.Act->LeavesTimeFor(*device, now))
            _chargeDevices.Add(token);
    }
}

void DeviceController::registerToChargers(const Task& task, const AssignElement& element, double now)
{
    Activity& activity = *task.Act;
    int requirement = element.Requirement;
    // A copy, since the assignment hands out the same list to every caller.
    const List<Ptr<Device>> candidates = activity.Assign()->GetElementDevices(element);
    // A transport's units are its runs, not those of the station where it loads.
    const Ptr<WorkStation> station =
        activity.IsStationActivity() ? Model().GetWorkStation(activity.FirstWorkPlaceId()) : nullptr;
    const Ptr<WorkUnit> unit = station && task.UnitIndex >= 0 && task.UnitIndex < station->WorkUnits().Count()
                                   ? station->WorkUnits()[task.UnitIndex]
                                   : nullptr;
    for (const Ptr<Device> device : candidates) {
        const Ptr<CpnToken> token = _activeDevices.ValueOr(device);
        if (!token || (activity.IsMasterWork() && _offLineSetupDevices.Contains(token)))
            continue;
        // A linked partner is not sent a worker that its opener waits for: he would wait for it there.
        if (unit && !_chargeDevices.Contains(token) && unit->LeavesToItsOpener(device)) {
            _leftToOpener = true;
            continue;
        }

        if (_chargeDevices.Contains(token))
            --requirement;
        else if (activity.CanTake(*device, _activeDevices, _offLineSetupDevices) &&
                 activity.LeavesTimeFor(*device, now))
            rankCandidate(activity, *token);
        Tools::ClearOverRequirementTokens(_tempDevices, requirement);
        Tools::ClearOverRequirementTokens(_distances, requirement);
    }

    if (!_tempDevices.empty())
        takeOverDevices(task);
    _chargeDevices.AddAll(_tempDevices);
    _tempDevices.clear();
    _distances.clear();
}

/// Enters the device among the candidates, behind those that rank the same.
void DeviceController::rankCandidate(const Activity& activity, CpnToken& deviceToken)
{
    const Device& device = *deviceToken.Device();
    const Rank rank{
        activity.Assign()->GetAssignedGroupPriority(device.Group()),
        CpnLocation::EvaluateDistance(*device.Location(), *Model().GetLocation(activity.FirstWorkPlaceId()))};
    const auto position = std::upper_bound(_distances.begin(), _distances.end(), rank) - _distances.begin();
    _distances.InsertAt(position, rank);
    _tempDevices.InsertAt(position, deviceToken);
}

/// The chosen devices, best first, continue from where those who handed the work on had to stop.
void DeviceController::takeOverDevices(const Task& task)
{
    const Ptr<SlotSet<Ptr<Device>>> suspenders = task.Act->GetTakeOverSuspenders(task.UnitIndex);
    if (!suspenders)
        return;

    int next = 0;
    for (const Ptr<Device> suspender : *suspenders) {
        if (next == _tempDevices.Count())
            break;
        Device& successor = *_tempDevices[next++]->Device();
        if (task.Act->IsMasterWork())
            successor.TakeOverMasterWorkActivity(*suspender);
        else
            successor.TakeOverActivity(*task.Act, *suspender);
    }
    suspenders->Clear();
}

} // namespace quorvik::engine
