#pragma once

#include "app/bulk/engine/tree_view_node_extension.h"

namespace quorvik::app {

using NodeRef = Ptr<TreeViewNodeExtension>;

/// An ordered list of nodes of the project tree. Nodes are compared as objects, never by content.
class NodeList : public List<NodeRef>
{
public:
    NodeList() = default;

protected:
    using List<NodeRef>::List;
};

/// All nodes of the tree, or a snapshot of the checked ones, in the tree control's order.
class NodeListForTreeView : public NodeList
{
public:
    NodeListForTreeView() = default;
    /// The same nodes in the same order; with `assignIndexes` each node learns its position in the list.
    explicit NodeListForTreeView(const List<NodeRef>& nodes, bool assignIndexes = false);
    explicit NodeListForTreeView(const std::optional<List<NodeRef>>& nodes);

    /// The first of the deepest nodes. The list must not be empty.
    NodeRef DeepestNode() const;
    static NodeRef DeepestNode(const List<NodeRef>& nodes);
};

/// The columns of one grid: the checked nodes that may be used, by depth and tree order, without the collections
/// above the rows; and which of them are read-only.
class NodeListForDataGrid : public NodeList
{
public:
    NodeListForDataGrid() = default;
    explicit NodeListForDataGrid(const List<NodeRef>& nodes);

    static std::optional<List<NodeRef>> GetCanUseSortedNodes(const std::optional<List<NodeRef>>& nodes);
    /// Whether the grid column of the node is read-only.
    bool IsReadOnly(Ptr<const TreeViewNodeExtension> node) const;
};

} // namespace quorvik::app
