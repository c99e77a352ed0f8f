/*
 * Prepares the records of a run from a model that is already built: part histories for the
 * stations, cost records for the processes, and a check that there is something to produce. The
 * station histories are drawn from the engineering bill of materials, the cost records and the
 * check from the Pbom, so both must be filled before these functions are called.
 */
#include "engine/convert/run_records.h"

#include "engine/convert/conversion.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

namespace quorvik::engine::convert {

namespace {

void setPartHistories(const BRBOM& orders, Station& station)
{
    station.SetInPartsHistory(orders.CreateInputPartList(&station));
    station.SetOutPartsHistory(orders.CreateOutputPartList(&station));
}

/// Calls `visit` with the id and the node of each process of each product that has a named node.
template <class Visit>
void forEachNamedProcess(const PBOM& bom, Visit visit)
{
    // An id without a node, or with a nameless one, is skipped. A process listed by two products
    // is visited once for each.
    for (const auto& [name, product] : bom.Products())
        for (const Symbol processId : product->ProcessIds())
            if (const Ptr<PbomNode> node = bom.Item(processId); node && !node->Name().IsEmpty())
                visit(processId, *node);
}

} // namespace

// Work stations, sync stations and station sets are kept in separate tables, so each table needs
// its own pass.
void createStationHistory(Conversion& conversion)
{
    CpnModel& model = conversion.Model;
    const BRBOM& orders = model.EngineeringBom();
    for (const auto& [id, station] : model.WorkStations())
        setPartHistories(orders, *station);
    for (const auto& [id, station] : model.SyncStations())
        setPartHistories(orders, *station);
    for (const auto& [id, station] : model.StationSets())
        setPartHistories(orders, *station);
}

void createCostData(Conversion& conversion)
{
    const PBOM& bom = conversion.Model.Pbom();
    CostCalcData& costs = conversion.Model.CostData();
    // Every record exists before any is linked to the records of the processes that follow it.
    forEachNamedProcess(
        bom, [&](Symbol processId, const PbomNode& node) { costs.Create(processId, node.RelatedStations()); });
    // The same filter as in the first pass picks the processes, so a record is linked only if it
    // was created. With A followed by B, a single pass could link A while B had no record yet.
    forEachNamedProcess(
        bom, [&](Symbol processId, const PbomNode& node) { costs.SetProcess(processId, node.NextProcIds()); });
}

// Stops the conversion with an exception rather than a warning.
void checkWarnningOfProductionPlan(Conversion& conversion)
{
    if (conversion.Model.Pbom().Products().IsEmpty())
        throw Error(std::string(ErrorResources::InvalidProductionTarget));
}

} // namespace quorvik::engine::convert
