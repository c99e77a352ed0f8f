#pragma once

#include "engine/convert/convert_fwd.h"

// The records that a run fills and the reports read, set up once the model is complete.

namespace quorvik::engine::convert {

/// Tells the history of each station which parts enter and leave it.
void createStationHistory(Conversion& conversion);
/// One cost record for each process of the bill of materials, linked to the records of the processes before it.
void createCostData(Conversion& conversion);
/// A run in which no product has a goal would have nothing to make.
void checkWarnningOfProductionPlan(Conversion& conversion);

} // namespace quorvik::engine::convert
