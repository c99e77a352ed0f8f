#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/symbol.h"

#include <algorithm>

namespace quorvik::engine {

/// A node of a directed graph whose nodes are all of the derived class Node.
template <class Node>
class Gnode
{
public:
    Gnode(Symbol id, Symbol name) : _id(id), _name(name) {}
    Gnode(const Gnode&) = delete;
    Gnode& operator=(const Gnode&) = delete;

    Symbol Id() const { return _id; }
    Symbol Name() const { return _name; }
    const List<Ptr<Node>>& InNodes() const { return _inodes; }
    const List<Ptr<Node>>& OutNodes() const { return _onodes; }
    List<Symbol> InodeIds() const { return sortedIdsOf(_inodes); }
    List<Symbol> OnodeIds() const { return sortedIdsOf(_onodes); }

    /// Adds the edge to the next node unless it is there.
    void ConnectTo(Node& next)
    {
        if (_onodes.Contains(&next))
            return;
        _onodes.push_back(&next);
        next._inodes.push_back(static_cast<Node*>(this));
    }

protected:
    static List<Symbol> idsOf(const List<Ptr<Node>>& nodes)
    {
        List<Symbol> ids;
        for (const Ptr<Node>& node : nodes)
            ids.push_back(node->Id());
        return ids;
    }

private:
    static List<Symbol> sortedIdsOf(const List<Ptr<Node>>& nodes)
    {
        List<Symbol> ids = idsOf(nodes);
        std::stable_sort(ids.begin(), ids.end());
        return ids;
    }

    Symbol _id;
    Symbol _name;
    List<Ptr<Node>> _inodes;
    List<Ptr<Node>> _onodes;
};

} // namespace quorvik::engine
