#pragma once

#include "engine/convert/convert_fwd.h"

namespace quorvik::engine::convert {

/// What the steps for assets, activities and transports hand to each other during one conversion.
struct AssetTables
{
    /// How many activities have been numbered, of all kinds together.
    int ActivityCount = 0;
};

} // namespace quorvik::engine::convert
