/*
 * Keeps the check marks as a flat list of nodes, which checking and unchecking change by whole
 * subtrees gathered in pre-order.
 */
#include "app/bulk/engine/tree_selection.h"

namespace quorvik::app {

namespace {

void collect(TreeViewNodeExtension& node, List<NodeRef>& nodes)
{
    nodes.push_back(node);
    for (const auto& child : node.Children())
        collect(*child, nodes);
}

} // namespace

bool TreeSelection::IsChecked(const TreeViewNodeExtension& node) const
{
    return std::ranges::any_of(_selected, [&](const NodeRef& item) { return item.Get() == &node; });
}

void TreeSelection::Check(TreeViewNodeExtension& node)
{
    List<NodeRef> subtree;
    collect(node, subtree);
    // A node already checked keeps its place: with B checked first, checking its parent A gives B,
    // A and then the rest of the subtree.
    for (const auto& item : subtree)
        if (!IsChecked(*item))
            _selected.push_back(item);
}

void TreeSelection::Uncheck(TreeViewNodeExtension& node)
{
    List<NodeRef> subtree;
    collect(node, subtree);
    _selected.RemoveIf([&](const NodeRef& item) { return subtree.Contains(item); });
}

void TreeSelection::CheckAll()
{
    for (const auto& root : _rootNodes)
        Check(*root);
}

} // namespace quorvik::app
