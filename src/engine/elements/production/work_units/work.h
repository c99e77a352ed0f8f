#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/goal.h"

namespace quorvik::engine {

/// A quantity of one part that a device command handles.
struct Work
{
    Symbol Id;
    Symbol Name;
    int Quantity = 0;  ///< Negative: as many as there are.
    double Time = 0.0; ///< Seconds to load one part.
    List<Goal> Ends;

    Work Clone() const { return *this; }
};

} // namespace quorvik::engine
