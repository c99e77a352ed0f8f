#pragma once

// The unit's shorthands for the order book and the bill of materials, defined where every source of the class can
// inline them: they are asked at nearly every choice and work of a unit.

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

[[gnu::always_inline]] inline BRBOM& WorkUnit::orderBook() const
{
    return Model().EngineeringBom();
}

[[gnu::always_inline]] inline PBOM& WorkUnit::bom() const
{
    return orderBook().Pbom();
}

[[gnu::always_inline]] inline Ptr<IncidentalProcess> WorkUnit::incidentalProcess(Symbol processId) const
{
    return bom().InquireIncProcess(processId);
}

} // namespace quorvik::engine
