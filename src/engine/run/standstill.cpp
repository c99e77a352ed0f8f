#include "engine/run/standstill.h"

#include "base/number_text.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/stations/station_status_code.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/kernel/cpn_model.h"
#include "engine/kernel/cpn_transition.h"
#include "models/results/status_names.h"

namespace quorvik::engine {
namespace {

/// What a unit that idles for the reason waits for, in the words of the shop floor.
std::string awaited(WaitReasonCode reason)
{
    switch (reason) {
    case WaitReasonCode::NoWorkers:
    case WaitReasonCode::WaitingWorkers:
        return "workers";
    case WaitReasonCode::InsufficientInputParts:
    case WaitReasonCode::NoInputLot:
        return "parts";
    case WaitReasonCode::NoFreeSpaceInBackBuffer:
    case WaitReasonCode::NoFreeSpaceInFrontBuffer:
        return "room for its parts";
    case WaitReasonCode::NoTooling:
        return "a tooling";
    default:
        return ToString(reason);
    }
}

/// A unit that idles for want of work waits for nothing; the others tell what holds the station up.
bool isHeldUp(const WorkUnit& unit)
{
    if (unit.Status() != StationStatusCode::Idling)
        return true;
    const WaitReasonCode reason = unit.WaitReason();
    return reason != WaitReasonCode::NA && reason != WaitReasonCode::NoActivityAssociated &&
           reason != WaitReasonCode::NoInputPartsRequired;
}

/// An engine id without the key of its layout, which is of no help to the reader: "Kiln dock".
std::string plainId(Symbol id)
{
    const std::string_view text = id.Text();
    const std::size_t tab = text.rfind('\t');
    return std::string(tab == std::string_view::npos ? text : text.substr(tab + 1));
}

void addItem(std::string& list, const std::string& item)
{
    list += (list.empty() ? "" : "; ") + item;
}

std::string shortProducts(const PBOM& bom)
{
    std::string made;
    for (const auto& [name, product] : bom.Products())
        if (!product->IsCompleted())
            addItem(made, name.Text() + " " + std::to_string(product->ActualProduction()) + " of " +
                              std::to_string(product->TargetProduction()));
    return made;
}

std::string statusName(StationStatusCode status)
{
    return std::string(models::STATION_STATUS_NAMES.at(static_cast<std::size_t>(status)));
}

/// A station is named once, for the first of its units that something holds up.
void addStation(std::string& waiting, const Station& station)
{
    for (const Ptr<WorkUnit>& unit : station.WorkUnits()) {
        if (!isHeldUp(*unit))
            continue;
        const bool idles = unit->Status() == StationStatusCode::Idling;
        addItem(waiting, station.Name().Text() + (idles ? " waits for " + awaited(unit->WaitReason())
                                                        : " stands in " + statusName(unit->Status())));
        return;
    }
}

/// Parts that a station still holds, received, worked or on their way out; what none of its units takes shows here.
void addHeldParts(std::string& held, const Station& station)
{
    const int parts = station.CountParts();
    if (parts > 0)
        addItem(held, station.Name().Text() + " " + std::to_string(parts));
}

/// A vehicle whose move has begun and that stands: it waits for a stretch of its way or a place to stop.
void addVehicle(std::string& waiting, const TowTractor& tractor)
{
    const Ptr<CpnTransition> move = tractor.MoveTransition();
    if (!move || move->State() != CpnTransitionStateCode::Firing || tractor.IsMoving())
        return;
    std::string item = tractor.Name().Text() + " " + tractor.OutputId().Text() + " stands on its way";
    if (tractor.WorkPoint().IsPresent())
        item += " at " + plainId(tractor.WorkPoint());
    std::string nodes;
    for (const Symbol node : tractor.WaitNodes())
        nodes += (nodes.empty() ? "" : ", ") + plainId(node);
    if (!nodes.empty())
        item += ", waiting for " + nodes;
    addItem(waiting, item);
}

} // namespace

std::string DescribeStandstill(CpnModel& model, double clock)
{
    std::string text = "The run came to a standstill at " + NumberText(clock) +
                       " s, before its goals were met: nothing that could still happen was left.";
    text += "\r\nGoals not met: " + shortProducts(model.Pbom()) + ".";
    std::string waiting;
    for (const auto& [id, station] : model.WorkStations())
        addStation(waiting, *station);
    for (const auto& [id, station] : model.SyncStations())
        addStation(waiting, *station);
    for (const auto& [id, tractor] : model.Tractors())
        addVehicle(waiting, *tractor);
    if (!waiting.empty())
        text += "\r\nWaiting: " + waiting + ".";
    std::string held;
    for (const auto& [id, station] : model.WorkStations())
        addHeldParts(held, *station);
    for (const auto& [id, station] : model.SyncStations())
        addHeldParts(held, *station);
    if (!held.empty())
        text += "\r\nParts held: " + held + ".";
    return text;
}

} // namespace quorvik::engine
