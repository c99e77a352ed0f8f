#pragma once

#include "engine/kernel/kernel_types.h"

namespace quorvik::engine {

/// Where one layout lies in the model's plane, and at what scale.
struct LayoutDesc
{
    double X = 0.0;
    double Y = 0.0;
    UnitOfLength Unit = UnitOfLength::undefined;
    double Alignment = 1.0; ///< Layout units in one model unit.

    LayoutDesc Clone() const { return *this; }
};

} // namespace quorvik::engine
