#pragma once

#include "app/bulk/engine/node_list.h"

namespace quorvik::app {

/// The check marks of the project tree, kept as the tree control of the preset dialog keeps them: checking a node
/// checks its whole subtree, unchecking a node unchecks its subtree, and the checked nodes are listed in the order
/// they were checked (a node before its children). The tree widget shows and changes them; the selection rules work
/// on them.
class TreeSelection
{
public:
    /// The tree's top nodes; the bulk settings have one, the project.
    const List<NodeRef>& RootNodes() const { return _rootNodes; }
    void SetRootNodes(List<NodeRef> roots) { _rootNodes = std::move(roots); }

    const List<NodeRef>& SelectedNodes() const { return _selected; }
    bool IsChecked(const TreeViewNodeExtension& node) const;
    /// Checks the node and every node below it that is not checked yet.
    void Check(TreeViewNodeExtension& node);
    /// Unchecks the node and every node below it.
    void Uncheck(TreeViewNodeExtension& node);
    void Clear() { _selected.clear(); }
    /// Checks every top node, and with it the whole tree in pre-order.
    void CheckAll();

private:
    List<NodeRef> _rootNodes;
    List<NodeRef> _selected;
};

} // namespace quorvik::app
