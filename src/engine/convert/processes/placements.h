#pragma once

#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/bom/process_definition.h"

// Where a process of a product can run, and how.

namespace quorvik::engine::convert {

/// One placement for each station activity of the process, by engine station, in the order of the stations' names.
/// The activities for the product are used when it has any, else those for every product.
PlacementTable generatePlacements(Conversion& conversion, Symbol layoutKey, models::Project& project,
                                  Symbol productName, Symbol engineId, Symbol processId,
                                  Ptr<const models::Process> copy);

} // namespace quorvik::engine::convert
