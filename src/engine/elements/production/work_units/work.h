#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/goal.h"

namespace quorvik::engine {

/// A quantity of one part that a device command handles. The load and the unload of a transport share theirs.
struct Work
{
    Symbol Id;
    Symbol Name;
    int Quantity = 0;  ///< Negative: as many as there are.
    double Time = 0.0; ///< Seconds to load one part.
    List<Goal> Ends;

    Ref<Work> Clone() const { return MakeRef<Work>(*this); }
};

} // namespace quorvik::engine
