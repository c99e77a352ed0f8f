#pragma once

#include "engine/convert/conversion.h"

// The last of the planning: shipping of intermediate products, timed releases and production adjusters.

namespace quorvik::engine::convert {

void createProductShippingPlan(Conversion& conversion);
/// Plans the release of the orders that have an input time, up to the first that has none.
void createInputSchedule(Conversion& conversion);
/// Reads the "$$PRODUCTION_ADJUSTMENT_SETTINGS" lines of the project's description.
void createProductionAdjusters(Conversion& conversion, const models::Project& project);

} // namespace quorvik::engine::convert
