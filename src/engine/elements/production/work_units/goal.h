#pragma once

#include "base/symbol.h"

namespace quorvik::engine {

/// Where the parts of a Work are carried to. It has nothing to do with a production goal.
struct Goal
{
    Symbol Place;   ///< A station or port id.
    int Number = 0; ///< The most parts routed there at once.

    Goal Clone() const { return *this; }
};

} // namespace quorvik::engine
