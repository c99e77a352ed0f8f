#pragma once

#include "engine/convert/convert_fwd.h"

namespace quorvik::engine::convert {

/// Applies the stations' states at the start of the run, those of the project's stations in the order of their names.
void exportInitialSettings(Conversion& conversion, const models::Project& project);

} // namespace quorvik::engine::convert
