#include "app/bulk/engine/node_list.h"

#include <algorithm>

namespace quorvik::app {

NodeListForTreeView::NodeListForTreeView(const List<NodeRef>& nodes, bool assignIndexes)
{
    for (int position = 0; position < nodes.Count(); ++position) {
        if (assignIndexes)
            nodes[position]->SetTreeViewIndex(position);
        push_back(nodes[position]);
    }
}

NodeListForTreeView::NodeListForTreeView(const std::optional<List<NodeRef>>& nodes)
{
    if (nodes)
        Append(nodes.value());
}

NodeRef NodeListForTreeView::DeepestNode() const
{
    return DeepestNode(*this);
}

NodeRef NodeListForTreeView::DeepestNode(const List<NodeRef>& nodes)
{
    NodeRef deepest = nodes.front();
    for (const auto& node : nodes)
        if (node->Depth() > deepest->Depth())
            deepest = node;
    return deepest;
}

NodeListForDataGrid::NodeListForDataGrid(const List<NodeRef>& nodes)
{
    if (auto usable = GetCanUseSortedNodes(nodes))
        Append(usable.value());
}

std::optional<List<NodeRef>> NodeListForDataGrid::GetCanUseSortedNodes(const std::optional<List<NodeRef>>& nodes)
{
    if (!nodes)
        return std::nullopt;
    List<NodeRef> sorted;
    for (const auto& node : nodes.value())
        if (node->IsEnabled())
            sorted.push_back(node);
    if (sorted.IsEmpty())
        return std::nullopt;

    // By depth, then by the tree's pre-order; a node that never got an index comes first.
    std::ranges::stable_sort(sorted, [](const NodeRef& a, const NodeRef& b) {
        if (a->Depth() != b->Depth())
            return a->Depth() < b->Depth();
        return a->TreeViewIndex().value_or(-1) < b->TreeViewIndex().value_or(-1);
    });

    const int mostDepth = sorted.back()->Depth();
    const NodeRef deepest = *std::ranges::find(sorted, mostDepth, &TreeViewNodeExtension::Depth);
    const NodePath& base = deepest->ParentNodePath();

    // The collections and objects on the way down to the rows are no columns.
    for (int index = mostDepth; index >= 1; --index) {
        const NodePath checkPath(base.begin(), base.begin() + std::min(index, base.Count()));
        sorted.RemoveIf(
            [&](const NodeRef& node) { return node->Depth() == index - 1 && node->NodePath() == checkPath; });
    }
    return sorted;
}

bool NodeListForDataGrid::IsReadOnly(Ptr<const TreeViewNodeExtension> node) const
{
    if (IsEmpty())
        return false;
    const auto parentRule = [](const NodeRef& item, auto flag) {
        return item->Parent() && item->Parent()->EditRule().*flag;
    };

    for (const auto& item : *this)
        if (item.Get() == node.Get() && (parentRule(item, &models::EditRuleAttribute::ReadOnly) || item->IsReadOnly()))
            return true;

    List<NodeRef> editBelow;
    for (const auto& item : *this)
        if (parentRule(item, &models::EditRuleAttribute::EditBelowOnly))
            editBelow.push_back(item);
    if (editBelow.IsEmpty())
        return false;

    int deepestEditBelow = 0;
    for (const auto& item : editBelow)
        deepestEditBelow = std::max(deepestEditBelow, item->Depth());
    const bool showsDeeper =
        std::ranges::any_of(*this, [&](const NodeRef& item) { return item->Depth() > deepestEditBelow; });
    return std::ranges::any_of(editBelow, [&](const NodeRef& item) {
        return item.Get() == node.Get() && (showsDeeper || item->Depth() < deepestEditBelow);
    });
}

} // namespace quorvik::app
