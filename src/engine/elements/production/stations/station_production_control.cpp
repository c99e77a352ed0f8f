/*
 * Decides whether a process may be produced now and books what has been made, against kanban
 * units, required order counts and production adjusters. A kanban unit set for a process takes
 * precedence over the required counts, both when asking and when booking. The adjusters are asked
 * and counted up by methods of their own.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/model/production_adjuster.h"

#include <algorithm>

namespace quorvik::engine {

// ---- Kanban

void Station::SetProductionKanbanPostUnit(Symbol processId, KanbanUnit& unit)
{
    _kanbanUnitTable.Set(processId, &unit);
    AddPkUnitControlArc(unit.PlaceAt(0));
}

bool Station::kanbanLetsProduce(Symbol processId) const
{
    if (const Ptr<KanbanUnit> post = _kanbanUnitTable.ValueOr(processId))
        return post->HasEnableProductionOrder(processId);
    if (_reqOrderProcTable.IsEmpty())
        return true;
    // A process whose node has no entry is not held back; one whose count has come down to 0 is.
    const auto required = _reqOrderProcTable.Find(bom().Item(processId));
    return !required || *required > 0;
}

void Station::UpdateKanbanSystemUnitOrder(Symbol processId, int made)
{
    if (const Ptr<KanbanUnit> post = _kanbanUnitTable.ValueOr(processId)) {
        post->UpdateProductionOrder(processId, made);
        return;
    }
    if (_reqOrderProcTable.IsEmpty())
        return;
    // The count may go below zero: 3 required and 5 made leave -2, which reads as nothing left to
    // order.
    if (const auto required = _reqOrderProcTable.Find(bom().Item(processId)))
        *required -= made;
}

void Station::AddRequireOrderProcess(PbomNode& node, int count)
{
    _reqOrderProcTable.Set(node, count);
}

bool Station::HasProductionOrder() const
{
    // Looks at the required counts alone, so an empty table gives false here although
    // kanbanLetsProduce then lets the process through.
    return std::any_of(_reqOrderProcTable.begin(), _reqOrderProcTable.end(),
                       [](const auto& required) { return required.second > 0; });
}

// ---- Production adjusters

void Station::AddProductionAdjuster(ProductionAdjuster& adjuster)
{
    _productionAdjusters.push_back(adjuster);
}

bool Station::adjustersLetProduce(Symbol processId) const
{
    return std::all_of(_productionAdjusters.begin(), _productionAdjusters.end(),
                       [&](Ptr<ProductionAdjuster> adjuster) { return adjuster->HasProductionCapacity(processId); });
}

int Station::GetProductionCapacity(Symbol processId) const
{
    // Stays -1 without adjusters; capacities of 5, 3 and 8 give 3.
    int smallest = -1;
    for (const Ptr<ProductionAdjuster> adjuster : _productionAdjusters) {
        const int capacity = adjuster->GetProductionCapacity(processId);
        if (smallest < 0 || smallest > capacity)
            smallest = capacity;
    }
    return smallest;
}

void Station::UpdateProductionOfProductionAdjuster(Symbol processId)
{
    for (const Ptr<ProductionAdjuster> adjuster : _productionAdjusters)
        adjuster->IncreaseProduction(1, processId);
}

} // namespace quorvik::engine
