#pragma once

#include "base/ptr.h"
#include "base/symbol.h"

namespace quorvik::engine {

class GraphArc;

/// A way from a node of the path graph to one of its neighbours. (A transfer between stations is a Routing.)
struct Route
{
    Ptr<GraphArc> Arc;
    /// The way runs against the arc's direction.
    bool IsRevirse = false;
    double Distance = 0.0;

    /// Absent for a way without an arc.
    Symbol ArcName() const;
};

} // namespace quorvik::engine
