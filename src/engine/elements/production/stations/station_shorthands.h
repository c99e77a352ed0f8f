#pragma once

// The station's shorthands for the order book and the bill of materials, defined where every source of the class can
// inline them: they are asked at nearly every question a guard puts.

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

[[gnu::always_inline]] inline BRBOM& Station::facade() const
{
    return Model().EngineeringBom();
}

[[gnu::always_inline]] inline PBOM& Station::bom() const
{
    return facade().Pbom();
}

[[gnu::always_inline]] inline PLAN& Station::orderBook() const
{
    return facade().Plan();
}

[[gnu::always_inline]] inline Ptr<Placement> Station::firstPlacement(Symbol processId) const
{
    const List<Ref<Placement>>& placements = placementsOf(processId);
    return placements.IsEmpty() ? bom().InquireIncProcPlacement(processId) : Ptr<Placement>(placements.front());
}

[[gnu::always_inline]] inline bool Station::isInChargeOf(Symbol processId, int orderIndex) const
{
    return orderBook().IsOrderChargeStation(processId, AsStation(), orderIndex);
}

} // namespace quorvik::engine
