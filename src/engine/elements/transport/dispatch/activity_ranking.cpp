/*
 * Computes the figures by which an activity is ranked: a main value for each selection key, a sub
 * value and a precedence flag. CalcBehaviorValue chooses between transport, station and
 * maintenance work, and the helpers below it walk the stops of a transport to gather times,
 * stocks, work and distances. For transports, the keys that look for a large amount are stored
 * negated, so a larger amount gives a smaller value. Station and maintenance work read the unit or
 * process that was targeted beforehand.
 */
#include "engine/elements/transport/dispatch/activity.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/select_condition.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <limits>

namespace quorvik::engine {

namespace {

constexpr double LARGEST = std::numeric_limits<double>::max();
// The most negative double, whereas min() would be the smallest positive one. Its negation is
// exactly LARGEST, so a negated key that found nothing ends at the same extreme as an unnegated
// minimum.
constexpr double LOWEST = std::numeric_limits<double>::lowest();
// Negative means that no time has been found yet, so real times must be zero or more.
constexpr double NO_TIME = -1.0;

/// Lowers `earliest` to when the first of the parts that the command handles was ready at the station.
void getFirstOutputTime(const Station& station, const DeviceCommand& command, double& earliest)
{
    const CpnPlace& ready = *station.RoutedPlace();
    for (const Ref<Work>& work : command.Works()) {
        // A part with no quantity, or with none at the ready place, has no output time to offer.
        if (work->Quantity == 0 || ready.Count(work->Id) == 0)
            continue;
        const double time = ready.GetFirstOutputTime(work->Id);
        // Starting from -1, times 12, 7 and 9 leave 12, then 7, then 7. Without the negative test,
        // -1 would beat every real time.
        if (earliest < 0 || time < earliest)
            earliest = time;
    }
}

Ptr<Placement> placementServedBy(const Activity& activity, Ptr<const PlacementList> placements)
{
    if (!placements)
        return nullptr;
    for (const Ref<Placement>& placement : *placements) {
        // Compares addresses, so the placement must refer to this very activity object.
        if (placement->DevActivity.Get() == &activity)
            return placement;
    }
    return nullptr;
}

} // namespace

// Work of any other kind keeps the values it had.
void Activity::CalcBehaviorValue()
{
    if (IsTransportWork())
        calcTransferBehaviorValue();
    else if (IsSlaveWork() && _maintenanceId.IsEmpty())
        calcStationBehaviorValue();
    else if (IsSlaveWork())
        calcMaintenanceBehaviorValue();
}

void Activity::calcMaintenanceBehaviorValue()
{
    // `_targetIndex` must already point at a unit, and that unit must have a next maintenance
    // plan, as both are used without a check.
    const MaintenanceTime& slot = *firstWorkStation()->WorkUnits()[_targetIndex]->GetNextMaintenancePlan();
    setMainValue(SelectType::LW, slot.End - slot.Start);
    // A slot from 100 to 130 gives a main value of 30 and a sub value of 100.
    _subValue = slot.Start;
    _isPrecede.reset();
}

void Activity::calcStationBehaviorValue()
{
    Station& station = *firstStation();
    const PBOM& bom = _model.Pbom();
    const Ptr<IncidentalProcess> incidental = bom.InquireIncProcess(_postProcId);
    // An incidental process brings its own placement; for any other, the one at this station that
    // this activity serves is looked up.
    const Ptr<Placement> placement = incidental
                                         ? Ptr<Placement>(incidental->Place)
                                         : placementServedBy(*this, bom.Item(_postProcId)->GetPlacements(station));

    for (const SelectType key : _selection->Types()) {
        // The order comes from the selection alone, so PR does not touch the placement; every
        // other key dereferences it and needs one to exist.
        setMainValue(key, key == SelectType::PR ? _selection->GetOrder()
                                                : station.CalcConditionValue(_postProcId, Symbol(), *placement, key));
    }
    _subValue = station.GetFirstInputValue(_postProcId, !incidental);
    _isPrecede = station.IsPrecededProcess(_postProcId, *_selection);
}

void Activity::calcTransferBehaviorValue()
{
    for (const SelectType key : _selection->Types()) {
        // The last key decides the sub value.
        _subValue = key == SelectType::LS ? NO_TIME : getFirstRoutePartTime();
        switch (key) {
        case SelectType::FI:
            setMainValue(key, _subValue);
            break;
        case SelectType::LS:
            // The call also writes the earliest output time into `_subValue` through its
            // reference. That is why the value was put back to NO_TIME above: an earlier time left
            // by a previous key would otherwise survive. A stock of 40 is stored as -40.
            setMainValue(key, -GetTargetStationStock(_subValue));
            break;
        case SelectType::LC:
            setMainValue(key, -getLongProcCycleTime());
            break;
        case SelectType::LW:
            setMainValue(key, -getAmountOfWorkValue(key));
            break;
        case SelectType::SW:
            setMainValue(key, getAmountOfWorkValue(key));
            break;
        case SelectType::SC:
            setMainValue(key, getShortProcCycleTime());
            break;
        case SelectType::ND:
            setMainValue(key, getLoadPortDistance());
            break;
        case SelectType::PR:
            setMainValue(key, _selection->GetOrder());
            _isPrecede = isPrecededTransferActivity();
            break;
        default:
            setMainValue(key, LOWEST);
        }
    }
}

double Activity::getFirstRoutePartTime()
{
    double earliest = NO_TIME;
    for (const auto& [command, station] : stops()) {
        if (command->Task() == TaskCode::LOAD)
            getFirstOutputTime(*station, *command, earliest);
    }
    // Stays NO_TIME when no loading stop has a part ready.
    return earliest;
}

/// The largest (LW) or smallest (SW) amount of work that waits at a destination.
double Activity::getAmountOfWorkValue(SelectType key)
{
    double amount = LOWEST;
    for (const auto& [command, station] : stops()) {
        if (command->Task() != TaskCode::UNLOAD)
            continue;
        // With no process to supply, the station itself weighs the delivered parts against the
        // running amount.
        if (_postProcId.IsEmpty()) {
            station->CalcTransferValue(command->Works(), key, amount);
        } else if (const int sets = station->GetInputPartsMinRate(_postProcId); sets >= 0) {
            const double work = sets * _model.Pbom().InquireCycleTime(station, _postProcId);
            // A negative amount means that no destination has counted yet. With 3 sets of 20 and 1
            // set of 45, the work is 60 and 45: LW keeps 60, SW goes down to 45.
            if (amount < 0 || (key == SelectType::LW ? work > amount : work < amount))
                amount = work;
        }
    }
    return amount;
}

/// The largest stock of finished parts at a station where the transport picks up.
double Activity::GetTargetStationStock(double& firstOutputTime)
{
    double stock = LOWEST;
    for (const auto& [command, station] : stops()) {
        // The move that closes a round trip handles no parts and may end at a mere node.
        if (command->Task() == TaskCode::UNLOAD || !station || command->Works().empty())
            continue;
        stock = std::max<double>(stock, station->CountOutStockParts());
        getFirstOutputTime(*station, *command, firstOutputTime);
    }
    // LOWEST when no stop qualifies, which the caller's negation turns into the largest value.
    return stock;
}

double Activity::getShortProcCycleTime()
{
    double shortest = LARGEST;
    for (const auto& [command, station] : stops()) {
        if (command->Task() != TaskCode::UNLOAD)
            continue;
        // A negative cycle time must be skipped here, since it would win any minimum. LARGEST
        // remains if no destination has a usable one.
        if (const double cycleTime = _model.Pbom().InquireCycleTime(station, _postProcId); cycleTime >= 0)
            shortest = std::min(shortest, cycleTime);
    }
    return shortest;
}

double Activity::getLongProcCycleTime()
{
    double longest = LOWEST;
    for (const auto& [command, station] : stops()) {
        if (command->Task() == TaskCode::UNLOAD)
            longest = std::max(longest, _model.Pbom().InquireCycleTime(station, _postProcId));
    }
    return longest;
}

/// From the first work place to the nearest idle member, as the crow flies.
double Activity::getLoadPortDistance() const
{
    const Ref<CpnLocation> loadPlace = _model.GetLocation(FirstWorkPlaceId());
    double nearest = LARGEST;
    for (const auto& [device, element] : _assign->MemberTable) {
        // Busy members do not count, so the result is LARGEST when nobody is idle.
        if (device->IsIdling())
            nearest = std::min(nearest, CpnLocation::Distance(*device->Location(), *loadPlace));
    }
    return nearest;
}

/// A transport takes precedence once enough loads wait at every station where it picks up.
bool Activity::isPrecededTransferActivity()
{
    int fewest = -1;
    for (const auto& [command, station] : stops()) {
        if (command->Task() != TaskCode::LOAD)
            continue;
        const int loads = station->GetEnableLoadingCount(command->Works());
        // The scarcest pick-up decides: with 4 loads at one station and 2 at another, the
        // selection is asked about 2. If there is no loading stop, it is asked about -1.
        if (fewest < 0 || loads < fewest)
            fewest = loads;
    }
    return _selection->GetPrecedeStatus(fewest);
}

} // namespace quorvik::engine
