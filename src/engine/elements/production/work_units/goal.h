#pragma once

#include "base/symbol.h"

namespace quorvik::engine {

/// Where the parts of a Work are carried to. It has nothing to do with a production goal.
struct Goal
{
    Symbol Place;   ///< A station or port id.
    int Number = 0; ///< The most parts routed there at once.
    /// A stop of a round that the round has passed where the load is made: it counts towards whether there is a load,
    /// but the load charges no part to it, as the next round's loads bring it its parts.
    bool IsPassed = false;

    Goal Clone() const { return *this; }
};

} // namespace quorvik::engine
