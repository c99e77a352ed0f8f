/*
 * Applies the selection rules by comparing the live check marks with a recorded selection. The
 * expected order is RecordingTreeView, then a change of the marks, then Click. When nodes were
 * added, Click trims the selection and checks mandatory nodes; when the selection shrank, it
 * cascades the unchecks. Either way it then updates the enabled marks, which the next trim reads
 * to drop disabled nodes. The check marks live in the shared TreeSelection and the enabled marks
 * in the nodes themselves, so each step sees what the step before it changed.
 */
#include "app/bulk/engine/tree_view_actions.h"

#include "app/bulk/engine/state_mode.h"
#include "app/bulk/engine/tree_view_factory.h"

namespace quorvik::app {

using models::ValueKind;

// The state, the tree selection and the factory are held by reference and must outlive this
// object.
TreeViewActions::TreeViewActions(StateMode& state, TreeSelection& treeView, const List<NodeRef>& allNode,
                                 const std::optional<List<NodeRef>>& presetSelection, const TreeViewFactory& nodesInfo)
    : _state(state), _treeView(treeView), _nodesInfo(nodesInfo), _allNode(allNode), _preSelecteds(presetSelection)
{
}

NodeListForTreeView TreeViewActions::snapshot() const
{
    return NodeListForTreeView(_treeView.SelectedNodes());
}

void TreeViewActions::uncheck(NodeRef node)
{
    _treeView.Uncheck(*node);
}

void TreeViewActions::RecordingTreeView()
{
    // Click does not update this record, so a second Click without a new recording still compares
    // with the older selection.
    _preSelecteds = snapshot();
}

std::optional<List<NodeRef>> TreeViewActions::GetNodeByNodePath(const std::optional<List<NodePath>>& paths) const
{
    return ResolveNodePaths(_state.RootNode(), paths);
}

std::optional<List<NodeRef>> TreeViewActions::GetNodeByNodePath(const List<std::string>& texts) const
{
    return ResolveNodePathTexts(_state.RootNode(), texts);
}

bool TreeViewActions::IsValueNode(const TreeViewNodeExtension& node)
{
    const auto type = node.ClassType();
    if (!type || !TreeViewFactory::BasicCodes().Contains(type->kind))
        return false;
    // A text may always be absent; any other value that may be absent is a nullable one.
    return type->kind == ValueKind::Text || !type->nullable;
}

bool TreeViewActions::IsNullableNode(const TreeViewNodeExtension& node)
{
    // Excludes texts so that no node is both a value node and a nullable one: a nullable Number
    // counts here, a nullable Text counts in IsValueNode.
    const auto type = node.ClassType();
    return type && type->nullable && TreeViewFactory::BasicCodes().Contains(type->kind) &&
           type->kind != ValueKind::Text;
}

bool TreeViewActions::IsSingleReferenceNode(const TreeViewNodeExtension& node)
{
    return node.EditRule().ReferOnly && !node.IsPlural();
}

bool TreeViewActions::IsReferenceListNode(const TreeViewNodeExtension& node)
{
    return node.EditRule().ReferOnly && node.IsPlural();
}

bool TreeViewActions::IsSimpleChild(const TreeViewNodeExtension& node)
{
    return IsValueNode(node) || IsNullableNode(node) || IsSingleReferenceNode(node);
}

void TreeViewActions::Click(const std::optional<List<NodeRef>>& nodes)
{
    // A copy is needed, because the steps below change the list that SelectedNodes refers to.
    const NodeListForTreeView current = snapshot();
    const List<NodeRef>& compared = nodes ? nodes.value() : current;
    if (static_cast<const List<NodeRef>&>(_preSelecteds) == compared)
        return;

    auto added = MakeAddNodeList();
    if (added && !added->IsEmpty()) {
        ReSelectNode(added);
        SelectMandatoryNodes(current);
        // The trim and the mandatory nodes have changed the selection, so the additions are listed
        // anew; CheckIsEnable looks for a lone reference list among them.
        added = MakeAddNodeList();
    } else if (_preSelecteds.Count() > compared.Count()) {
        ReDecreaseNodes(compared);
    }
    CheckIsEnable(added);
}

std::optional<List<NodeRef>> TreeViewActions::MakeAddNodeList() const
{
    const auto& selected = _treeView.SelectedNodes();
    // An absent result means nothing is checked; an empty list means nothing is new. Click treats
    // both as no addition.
    if (selected.IsEmpty())
        return std::nullopt;
    List<NodeRef> added;
    for (const auto& node : selected)
        if (_preSelecteds.IsEmpty() || !_preSelecteds.Contains(node))
            added.push_back(node);
    return added;
}

void TreeViewActions::ReSelectNode(const std::optional<List<NodeRef>>& added)
{
    if (!added || added->IsEmpty() || _treeView.SelectedNodes().IsEmpty())
        return;
    const NodeRef deepest = snapshot().DeepestNode();

    // Down to the level the user checked, every level holds at most one added node; below it the tree checked the
    // whole subtree by itself.
    List<NodeRef> rootNodes;
    int checkedDepth = 0;
    bool several = false;
    // Suppose A at depth 1 is checked and brings Name and the list B at depth 2 and B/X at depth
    // 3. Depth 1 holds one added node, so checkedDepth becomes 1; depth 2 holds two, which sets
    // several and freezes it. B/X is then unchecked for lying below depth 2, and B for not being a
    // simple child, which leaves A and Name. A level without added nodes also moves checkedDepth
    // down, so a deep node checked by itself is not trimmed as too deep.
    for (int depth = 1; depth < deepest->Depth(); ++depth) {
        List<NodeRef> atDepth;
        for (const auto& node : added.value())
            if (node->Depth() == depth)
                atDepth.push_back(node);
        if (atDepth.Count() == 1 && !IsValueNode(*atDepth[0]))
            rootNodes.push_back(atDepth[0]);
        if (atDepth.Count() > 1)
            several = true;
        else if (!several)
            checkedDepth = depth;
    }

    List<NodeRef> others;
    for (const auto& node : added.value())
        if (!rootNodes.Contains(node))
            others.push_back(node);
    for (const auto& node : others)
        if (node->Depth() > checkedDepth + 1)
            uncheck(node);

    List<NodeRef> targets;
    for (const auto& node : others)
        if (node->Depth() == checkedDepth + 1 && !IsSimpleChild(*node))
            targets.push_back(node);

    bool keepTargets = false;
    if (others.Count() == 1 && others[0]->EditRule().ReferOnly && others == targets) {
        // A reference list checked on its own stays, unless a collection above it was checked before it.
        const auto& selection = _treeView.SelectedNodes();
        const int target = selection.IndexOf(targets[0]);
        // Only newly added nodes get into rootNodes, so an ancestor that was already recorded
        // gives -1 here and the list stays if it is enabled.
        const int root = rootNodes.IsEmpty() ? -1 : selection.IndexOf(rootNodes[0]);
        if (!(root >= 0 && root < target))
            keepTargets = targets[0]->IsEnabled();
    }
    if (!keepTargets)
        for (const auto& node : targets)
            uncheck(node);
    CheckIsDisableNode();
}

void TreeViewActions::CheckIsDisableNode()
{
    // Collected first, since uncheck removes entries from the list being walked.
    List<NodeRef> disabled;
    for (const auto& node : _treeView.SelectedNodes())
        if (!node->IsEnabled())
            disabled.push_back(node);
    for (const auto& node : disabled)
        uncheck(node);
}

void TreeViewActions::SelectMandatoryNodes(const List<NodeRef>& current)
{
    if (current.IsEmpty())
        return;
    const auto resolved = GetNodeByNodePath(List<NodePath>{NodeListForTreeView::DeepestNode(current)->NodePath()});
    if (!resolved || resolved->IsEmpty())
        return;
    // Click passes the selection from before the trim, so a mandatory node that ReSelectNode has
    // just unchecked is not checked again.
    for (const auto& node : resolved->front()->GetMandatoryFamilyNode())
        if (!current.Contains(node))
            _treeView.Check(*node);
}

void TreeViewActions::ReDecreaseNodes(const List<NodeRef>& nodes)
{
    List<NodeRef> removed;
    for (const auto& node : _preSelecteds)
        if (!nodes.Contains(node) && node->EditRule().Mandatory)
            removed.push_back(node);
    if (removed.IsEmpty())
        return;
    // Losing a mandatory node takes its level and everything deeper with it. If a mandatory Name
    // at depth 3 was unchecked, a remaining X at depth 3 goes too, while nodes at depth 2 stay.
    const int depth = NodeListForTreeView::DeepestNode(removed)->Depth();
    for (const auto& node : nodes)
        if (node->Depth() >= depth)
            uncheck(node);
}

void TreeViewActions::CheckIsEnable(const std::optional<List<NodeRef>>& added)
{
    if (_allNode.IsEmpty())
        return;
    try {
        const NodeListForTreeView selection = snapshot();
        const int n = selection.Count();
        const int p = _preSelecteds.Count();
        if (n == 0) {
            for (const auto& node : _allNode)
                node->SetIsEnabled(true);
            return;
        }
        NodeRef deepestNode = selection.DeepestNode();
        if (p == 0) {
            // Everything is disabled before the floor of the first checked node is opened; in the
            // reverse order nothing would stay enabled.
            for (const auto& node : _allNode)
                node->SetIsEnabled(false);
            if (added && added->Count() == 1 && IsReferenceListNode(*added->front())) {
                ChangeIsEnableUpperFloor(added->front()->NodePath());
                ChangeIsEnableUnderFloor(added->front(), true);
            } else {
                ChangeIsEnableUpperFloor(deepestNode->ParentNodePath());
                ChangeIsEnableUnderFloor(deepestNode->Parent(), true);
            }
            return;
        }

        int preDepth = 0;
        for (const auto& node : _preSelecteds)
            preDepth = std::max(preDepth, node->Depth());
        NodeRef refNode;
        for (const auto& node : _preSelecteds)
            if (node->Depth() == preDepth && IsReferenceListNode(*node) && node->Depth() == deepestNode->Depth()) {
                refNode = node;
                break;
            }
        // The search cannot fail: p is above zero here and preDepth is the depth of some recorded
        // node.
        if (!refNode)
            refNode = *std::ranges::find(_preSelecteds, preDepth, &TreeViewNodeExtension::Depth);

        NodeRef referenceList;
        for (const auto& node : selection)
            if (IsReferenceListNode(*node) && node->Depth() == deepestNode->Depth()) {
                referenceList = node;
                break;
            }
        if (referenceList)
            deepestNode = referenceList;

        if (n > p) {
            // The old floor is closed before the new one opens, because the two can overlap. With
            // Layouts/Name recorded and Layouts/Stations/X added, all of Layouts is disabled, then
            // Stations is enabled with its subtree, and the upper floor pass enables the simple
            // members of Layouts again.
            ChangeIsEnableUnderFloor(refNode->Parent(), false);
            if (referenceList) {
                ChangeIsEnableUnderFloor(deepestNode, true);
                ChangeIsEnableUpperFloor(deepestNode->NodePath());
            } else {
                ChangeIsEnableUnderFloor(deepestNode->Parent(), true);
                ChangeIsEnableUpperFloor(deepestNode->ParentNodePath());
            }
        } else if (p > n) {
            // A smaller selection only opens nodes and closes none; with equal counts the enabled
            // marks stay as they are.
            ChangeIsEnableUnderFloor(referenceList ? deepestNode : deepestNode->Parent(), true);
        }
    } catch (const std::exception&) {
        // The enabled states stay as far as they were updated.
    }
}

void TreeViewActions::ChangeIsEnableUnderFloor(NodeRef node, bool enabled)
{
    if (!node)
        return;
    node->SetIsEnabled(enabled);
    for (const auto& child : node->Children())
        ChangeIsEnableUnderFloor(child, enabled);
}

void TreeViewActions::ChangeIsEnableUpperFloor(const NodePath& path)
{
    if (path.IsEmpty())
        return;
    NodeRef node = _state.RootNode();
    // Position 0 is the root itself. Simple children are enabled at each level above the last
    // segment; a segment that is not found ends the walk.
    for (int position = 1; node && position < path.Count(); ++position) {
        for (const auto& kind :
             {&TreeViewActions::IsValueNode, &TreeViewActions::IsNullableNode, &TreeViewActions::IsSingleReferenceNode})
            for (const auto& child : node->Children())
                if (kind(*child))
                    child->SetIsEnabled(true);
        node = node->FindChild(path[position]);
        if (node)
            node->SetIsEnabled(true);
    }
}

} // namespace quorvik::app
