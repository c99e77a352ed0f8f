#include "engine/run/standstill.h"

#include "base/number_text.h"
#include "base/slot_set.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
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

#include <algorithm>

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

/// The pieces that one work of the process takes in front of its station: the parts it is given and those it brings
/// in itself, which a release may have turned into given ones.
int piecesOfOneWork(const PbomNode& node)
{
    const PartList& given = node.InputParts().Items();
    int pieces = 0;
    for (const Ref<Part>& part : given)
        pieces += part->Quantity;
    for (const Ref<Part>& part : node.CreateParts().Items()) {
        if (std::ranges::none_of(given, [&](const Ref<Part>& input) { return input->Id == part->Id; }))
            pieces += part->Quantity;
    }
    return pieces;
}

/// A process of a product still short whose parts for one work do not fit in front of some of its stations: those
/// stations can never start it, whatever comes. "P2-op2 takes 4 parts at once, but M22a has room for 2 and M22b for 3".
void addTooSmall(std::string& small, SlotSet<Symbol>& named, const PBOM& bom, const PbomNode& node)
{
    const auto product = bom.Products().Find(node.Product());
    if (product && (*product)->IsCompleted())
        return;
    const int pieces = piecesOfOneWork(node);
    std::string stations;
    for (const Ptr<Station>& station : node.RelatedStations()) {
        const int room = station->MinBufferSize();
        if (room < 0 || room >= pieces)
            continue;
        named.Add(station->Id());
        stations += (stations.empty() ? station->Name().Text() + " has room for "
                                      : " and " + station->Name().Text() + " for ") +
                    std::to_string(room);
    }
    if (!stations.empty())
        addItem(small, node.Name().Text() + " takes " + std::to_string(pieces) + " parts at once, but " + stations);
}

/// A station that waits for parts with its front full: what it holds is not a whole work, and nothing more can come in,
/// as when a released lot has filled the room that the parts from elsewhere needed. A station too small for one work
/// has been named already.
void addFullFront(std::string& full, const SlotSet<Symbol>& named, const Station& station)
{
    const int room = station.MinBufferSize();
    if (room < 0 || station.CountInStockParts() < room || named.Contains(station.Id()))
        return;
    const bool waitsForParts = std::ranges::any_of(station.WorkUnits(), [](const Ptr<WorkUnit>& unit) {
        return unit->Status() == StationStatusCode::Idling &&
               (unit->WaitReason() == WaitReasonCode::InsufficientInputParts ||
                unit->WaitReason() == WaitReasonCode::NoInputLot);
    });
    if (waitsForParts)
        addItem(full, station.Name().Text() + " holds " + std::to_string(station.CountInStockParts()) +
                          " parts in front, where it has room for " + std::to_string(room) +
                          ", but not all that its next work takes");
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
    std::string small;
    SlotSet<Symbol> tooSmall;
    for (const auto& [id, node] : model.Pbom().Nodes())
        addTooSmall(small, tooSmall, model.Pbom(), *node);
    if (!small.empty())
        text += "\r\nToo small for one work: " + small + ".";
    std::string full;
    for (const auto& [id, station] : model.WorkStations())
        addFullFront(full, tooSmall, *station);
    for (const auto& [id, station] : model.SyncStations())
        addFullFront(full, tooSmall, *station);
    if (!full.empty())
        text += "\r\nFull in front: " + full + ".";
    return text;
}

} // namespace quorvik::engine
