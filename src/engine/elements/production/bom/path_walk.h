#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_set.h"

#include <functional>

namespace quorvik::engine {

/// Walks a graph depth first, in a loop, since a project decides how long its process chains are.
///
/// `neighboursOf(node)` lists where the edges of a node lead. `follow(from, to, closesCycle)` is called for each edge
/// met and answers whether to go on from its far end; a node is entered as often as `follow` says.
template <class Node, class NeighboursOf, class Follow>
void WalkPaths(Node& start, NeighboursOf neighboursOf, Follow follow)
{
    struct Stop
    {
        Ptr<Node> At;
        int NextEdge = 0;
    };
    List<Stop> path{Stop{start}};
    SlotSet<Ptr<Node>> onPath{Ptr<Node>(start)};

    while (!path.IsEmpty()) {
        Node& from = *path.back().At;
        const auto& neighbours = std::invoke(neighboursOf, from);
        const int edge = path.back().NextEdge++;
        if (edge == neighbours.Count()) {
            onPath.Remove(from);
            path.pop_back();
        } else if (Node& to = *neighbours[edge]; follow(from, to, onPath.Contains(to))) {
            onPath.Add(to);
            path.push_back({to});
        }
    }
}

} // namespace quorvik::engine
