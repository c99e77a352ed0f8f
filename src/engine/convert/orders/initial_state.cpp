/*
 * Puts the stations into their state at the start of a run. initializeStations sets the units idle
 * or failed and hands out first target processes, while the other steps work on one station at a
 * time. For stock, createPartTargetProcTable works out which parts the station's processes take in
 * or give out and between which processes they travel; setInitialInventories matches the
 * inventories against those tables, and setStationInitialMarking fills the buffers. Products
 * touched that way have their requirement counts recalculated.
 */
#include "engine/convert/orders/initial_state.h"

#include "engine/convert/ids.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/work_prohibited_time.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

namespace quorvik::engine::convert {

namespace {

/// The kind of a prohibited time that only holds work back until its end.
constexpr double HOLDS_WORK_BACK = 0;

struct StockOf
{
    Symbol Key;
    Symbol Name;
};

/// A part's stock goes by the part's id, a product's by its name.
StockOf stockOf(const models::Inventory& inventory)
{
    // A part wins over a product when both are set. With neither, the empty key makes
    // setInitialInventories pass the entry over.
    if (const Ptr<models::Part> part = inventory.Part())
        return {ToSymbol(part->Id()), ToSymbol(part->Name())};
    if (const Ptr<models::Product> product = inventory.Product())
        return {ToSymbol(product->Name()), ToSymbol(product->Name())};
    return {};
}

void startUnits(const Conversion& conversion, const WorkStation& station, double clock)
{
    for (const Ptr<WorkUnit> unit : station.WorkUnits()) {
        if (conversion.FailureStationIds.Contains(unit->OutputId()))
            unit->StartFailure(clock);
        else
            unit->StartIdling(clock, {}, WaitReasonCode::NA);
    }
}

} // namespace

void initializeStations(Conversion& conversion, double clock)
{
    CpnModel& model = conversion.Model;
    for (const auto& entry : model.WorkStations()) {
        startUnits(conversion, *entry.second, clock);
        entry.second->SetRoomOfNoUseToIdleFeeders();
    }
    for (const auto& entry : model.SyncStations())
        startUnits(conversion, *entry.second, clock);
    for (const auto& entry : model.StationSets()) {
        StationSet& stationSet = *entry.second;
        if (conversion.FailureStationIds.Contains(stationSet.OutputId()))
            stationSet.StartFailure(clock);
        else
            stationSet.StartIdling(clock, {}, WaitReasonCode::NA);
    }

    const BRBOM& book = model.EngineeringBom();
    for (const auto& [name, product] : book.Pbom().Products()) {
        for (const Symbol processId : product->ProcessIds()) {
            for (const auto& placed : book.GetProcessbomNode(processId)->Placements())
                placed.first->SetInitialTargetProcess(processId);
        }
    }
}

void setInitialInventories(Conversion& conversion, Station& station,
                           const models::ObjectList<models::Inventory>& inventories)
{
    BRBOM& book = conversion.Model.EngineeringBom();
    const auto [front, back] = createPartTargetProcTable(book, station);
    // Without parts on either side no inventory could match, which also covers a station that has
    // no related processes.
    if (front.IsEmpty() && back.IsEmpty())
        return;

    for (const Ref<models::Inventory>& inventory : inventories) {
        const StockOf stock = stockOf(*inventory);
        const bool isUsable = !stock.Key.IsEmpty();
        // Buffer sizes are set even for a part with no stock, and -1 is passed when the inventory
        // leaves the size open. A part that the station's processes do not handle on a side is
        // ignored there.
        if (isUsable && front.Contains(stock.Key))
            station.SetBufferSizePerParts(stock.Key, inventory->InputBufferSize().value_or(-1), true);
        if (isUsable && back.Contains(stock.Key))
            station.SetBufferSizePerParts(stock.Key, inventory->OutputBufferSize().value_or(-1), false);

        // A fresh set for each inventory: a product that gains stock both in front and behind is
        // recalculated once, after both buffers are filled.
        SlotSet<Symbol> productNames;
        if (isUsable && inventory->InputStock() >= 1 && front.Contains(stock.Key))
            setStationInitialMarking(conversion, station, stock.Key, stock.Name, inventory->InputStock(), true,
                                     front.At(stock.Key), productNames);
        if (isUsable && inventory->OutputStock() >= 1 && back.Contains(stock.Key))
            setStationInitialMarking(conversion, station, stock.Key, stock.Name, inventory->OutputStock(), false,
                                     back.At(stock.Key), productNames);
        book.RecalculateProductRequirementCounts(List<Symbol>(productNames.begin(), productNames.end()));
    }
}

void setStationInitialMarking(Conversion& conversion, Station& station, Symbol key, Symbol name, int count,
                              bool isFront, const SlotSet<std::pair<Symbol, Symbol>>& pairs,
                              SlotSet<Symbol>& productNames)
{
    List<ProcessPair> hops;
    for (const auto& [from, to] : pairs)
        hops.push_back({.Previous = from, .Next = to});
    const Symbol product = isFront ? station.CreateFrontInitialInventory(key, name, count, conversion.SystemClock, hops)
                                   : station.CreateBackInitialInventory(key, name, count, conversion.SystemClock, hops);
    if (!product.IsEmpty())
        productNames.Add(product);
}

std::array<PartTargetTable, 2> createPartTargetProcTable(const BRBOM& book, Station& station)
{
    // The order in the array, front then back, is what setInitialInventories unpacks by position.
    // The binding is by reference, so filling the two names fills the array that is returned.
    std::array<PartTargetTable, 2> tables;
    auto& [front, back] = tables;
    const Ptr<const List<Symbol>> processIds = book.GetRelatedProcesses(&station);
    if (!processIds)
        return tables;
    for (const Symbol processId : *processIds) {
        const Ptr<PbomNode> node = book.GetProcessbomNode(processId);
        if (!node)
            continue;
        appendPartTargetProcesses(node->InputParts(), front);
        // Parts created by a process count as front stock, beside its inputs.
        appendPartTargetProcesses(node->CreateParts(), front);
        appendPartTargetProcesses(node->OutputParts(), back);
    }
    return tables;
}

void appendPartTargetProcesses(const PartArray& parts, PartTargetTable& table)
{
    for (const Ref<Part>& part : parts) {
        // A part with A and B as keys in OutProcTable and C as its process yields the pairs (A, C)
        // and (B, C). Pairs that come up again for the same part collapse in the set, and a part
        // with an empty table adds no entry at all.
        for (const auto& source : part->OutProcTable)
            table.GetOrAdd(part->Id).Add({source.first, part->ProcessId});
    }
}

void setInitialToolSettings(Conversion& conversion, WorkStation& station,
                            const models::ObjectList<models::Tooling>& toolings)
{
    for (const Ref<models::Tooling>& tooling : toolings) {
        const Symbol id = getToolingId(conversion, tooling.Get());
        if (id.IsAbsent())
            continue;
        const Ptr<const ToolUse> use = conversion.UseToolingTable.Find({&station, id});
        if (!use)
            continue;
        // The tools that the station sets, or else those it releases, are on it at the start.
        const int count = use->Set != 0 ? use->Set : use->Release;
        // Set 2 and Release 3 give a count of 2, Set 0 and Release 3 give 3, and two zeros leave
        // nothing to place.
        if (count > 0)
            station.SetUnitsInitialToolStatus(id, count, conversion.SystemClock);
    }
}

void setWorkProhibitedTimes(Conversion& /*conversion*/, WorkStation& station, const ObservableList<List<double>>& times,
                            double offset)
{
    for (const List<double>& time : times) {
        if (time.Count() < 2)
            continue;
        double kind = time.Count() > 2 ? time[2] : HOLDS_WORK_BACK;
        // Only an exact 0 holds work back; a kind that is neither of the two known values is
        // treated as RELEASES_TOOLINGS.
        if (kind != HOLDS_WORK_BACK && kind != WorkProhibitedTime::RELEASES_TOOLINGS)
            kind = WorkProhibitedTime::RELEASES_TOOLINGS;
        // With an offset of 3600, the time [0, 600] becomes 3600 to 4200 and holds work back;
        // values after the third are ignored.
        station.InsertWorkProhibitedTime({.Start = offset + time[0], .End = offset + time[1], .Kind = kind});
    }
}

} // namespace quorvik::engine::convert
