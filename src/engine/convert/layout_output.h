#pragma once

#include "engine/convert/convert_fwd.h"

namespace quorvik::engine::convert {

/// Tells the result views where each layout of the run lies, how large it is and in which unit, under its key.
void outputLayoutsToRenderingResult(const Conversion& conversion, models::RenderingResult& result);

} // namespace quorvik::engine::convert
