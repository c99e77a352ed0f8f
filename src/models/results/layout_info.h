#pragma once

#include "base/symbol.h"

namespace quorvik::models {

/// One layout of a run and the project that it comes from.
struct LayoutInfo
{
    Symbol Id;
    Symbol Name;
    /// -1 when the project has no id.
    int ProjectId = 0;
    Symbol ProjectName;
    double X = 0;
    double Y = 0;
    double Z = 0;
    /// Width.
    double H = 0;
    /// Height.
    double V = 0;
    /// "mm", "cm", "m" or "km".
    Symbol UnitOfLength;
};

} // namespace quorvik::models
