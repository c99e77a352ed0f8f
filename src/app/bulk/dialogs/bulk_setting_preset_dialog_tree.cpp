/*
 * Builds the preset dialog's node tree, shows it in a widget and carries the user's ticks back
 * into it. InitializeTreeView makes the nodes, fills the widget and ends in
 * ProjectTreeView_Loaded, which collects AllNode and creates _treeActions. From then on a tick
 * passes through ProjectTreeView_Tapped, ToggleNode and ClickNode, and SetNodeStyle writes the
 * outcome back to the widget. The ticks that count are those of _tree; _items leads from a node to
 * its widget item, and _filling marks the dialog's own writes so that they are not taken for the
 * user's.
 */
#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"

#include "app/bulk/engine/preset_item.h"

#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace quorvik::app {

void BulkSettingPresetDialog::InitializeTreeView()
{
    _nodesInfo = std::make_unique<TreeViewFactory>(State);
    const Ref<TreeViewNodeExtension> root = TreeViewFactory::CreateRootNode();
    const NodeRef built = _nodesInfo->GetMember(&TreeViewFactory::RootClass(), root, Number);
    // The new root becomes the original node only while there is none or the one held has no
    // content, so a filled original survives another build.
    if (!_nodesInfo->OriginalTreeViewNode() || _nodesInfo->OriginalTreeViewNode()->Content().empty())
        _nodesInfo->SetOriginalTreeViewNode(root);
    if (!built)
        return;
    _tree.SetRootNodes({built});
    State.SetRootNode(root);
    fillTreeWidget();
    ProjectTreeView_Loaded();
}

void BulkSettingPresetDialog::ProjectTreeView_Loaded()
{
    // A filled AllNode ends the call, so a repeated load neither disturbs the ticks nor replaces
    // _treeActions.
    if (!AllNode.IsEmpty())
        return;
    // Ticking everything lets SelectedNodes serve as the list of nodes; these ticks are a means of
    // collecting, not a choice of the user.
    _tree.CheckAll();
    NodeListForTreeView all(_tree.SelectedNodes(), true);
    const auto root = std::ranges::find_if(all, [](const NodeRef& node) { return node->Depth() == 0; });
    if (root != all.end())
        all.RemoveAt(root - all.begin());
    AllNode = all;
    List<NodeRef> layoutMembers;
    for (const NodeRef& node : AllNode)
        if (node->IsLayoutMember())
            layoutMembers.push_back(node);
    State.LayoutMembersController().SetLayoutMemberNodes(layoutMembers);
    _tree.Clear();
    if (State.EditRule().CreateReferencedDic(AllNode))
        _nodesInfo->SetReferPath(AllNode);
    // Needs the collected AllNode, and until it exists ClickNode returns without doing anything.
    _treeActions = std::make_unique<TreeViewActions>(State, _tree, AllNode, PreSelectedNodeList, *_nodesInfo);
    InitializePresetMenu();
    _treeActions->RecordingTreeView();
}

void BulkSettingPresetDialog::fillTreeWidget()
{
    _filling = true;
    ProjectTreeView->clear();
    // Clearing the widget has deleted its items, so the pointers kept here must go with them.
    _items.clear();
    // Walked with a stack: the tree is bounded in depth, but its width is the document's.
    std::vector<std::pair<NodeRef, QTreeWidgetItem*>> pending;
    for (const NodeRef& root : _tree.RootNodes()) {
        auto* item = new QTreeWidgetItem(ProjectTreeView);
        pending.emplace_back(root, item);
    }
    while (!pending.empty()) {
        // Copied, not referenced: pop_back destroys the entry, and a later emplace_back may move
        // the storage.
        auto [node, item] = pending.back();
        pending.pop_back();
        item->setText(0, QString::fromStdString(node->Content()));
        item->setToolTip(0, QString::fromStdString(node->NodePathJoinSplitMark()));
        // ProjectTreeView_Tapped casts this pointer back. It does not keep the node alive, so the
        // nodes must outlive the items.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(node.Get())));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setExpanded(node->IsExpanded());
        _items[node.Get()] = item;
        const auto& children = node->Children();
        // Children are added in order; the stack takes them last first.
        std::vector<QTreeWidgetItem*> made;
        for (int position = 0; position < children.Count(); ++position)
            made.push_back(new QTreeWidgetItem(item));
        // Three children go on as 2, 1, 0, so child 0 is popped next. The test reads position
        // before lowering it, so no pass runs with a wrapped index, even without children.
        for (std::size_t position = made.size(); position-- > 0;)
            pending.emplace_back(children[static_cast<int>(position)].Get(), made[position]);
    }
    _filling = false;
}

void BulkSettingPresetDialog::SetNodeStyle()
{
    // Setting check states and flags makes the widget signal changed items, and the flag lets
    // ProjectTreeView_Tapped ignore them.
    _filling = true;
    for (const auto& [node, item] : _items) {
        const bool checked = _tree.IsChecked(*node);
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
        // A node that may not be ticked now is greyed, unless it is ticked and may be unticked.
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable;
        if (node->IsEnabled() || checked)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
    }
    // The ticks of a preset show without unfolding the tree by hand.
    for (const NodeRef& node : _tree.SelectedNodes())
        for (Ptr<TreeViewNodeExtension> parent = node->Parent(); parent; parent = parent->Parent())
            if (const auto found = _items.find(parent.Get()); found != _items.end())
                found->second->setExpanded(true);
    _filling = false;
}

void BulkSettingPresetDialog::ProjectTreeView_Tapped(QTreeWidgetItem* item)
{
    if (_filling || !item)
        return;
    const auto* node = static_cast<const TreeViewNodeExtension*>(item->data(0, Qt::UserRole).value<void*>());
    if (!node)
        return;
    // A rule that cannot be applied to a tick leaves the tree as it was.
    try {
        ToggleNode(*node, item->checkState(0) == Qt::Checked);
    } catch (const std::exception&) {
        // The widget has already taken the new tick, so its items are written again from the ticks
        // that _tree holds.
        SetNodeStyle();
    }
}

void BulkSettingPresetDialog::ToggleNode(const TreeViewNodeExtension& node, bool checked)
{
    auto& target = const_cast<TreeViewNodeExtension&>(node);
    if (checked)
        _tree.Check(target);
    else
        _tree.Uncheck(target);
    ClickNode(std::nullopt, false);
}

void BulkSettingPresetDialog::ClickNode(const std::optional<List<NodeRef>>& nodes, bool noScroll)
{
    if (!_treeActions)
        return;
    QScrollBar* vertical = ProjectTreeView->verticalScrollBar();
    QScrollBar* horizontal = ProjectTreeView->horizontalScrollBar();
    // Read before Click and SetNodeStyle, because unfolding branches can move the view. With
    // noScroll set, the old position is not put back.
    const int top = vertical->value();
    const int left = horizontal->value();
    _treeActions->Click(nodes);
    // Read after Click, so that the preset stores the selection as the tree actions left it and
    // not just the one tick.
    if (const Ref<PresetItemExtention> preset = SelectedPreset())
        preset->ChangeSelectedNodesPath(NodeListForTreeView(_tree.SelectedNodes()));
    SetNodeStyle();
    _treeActions->RecordingTreeView();
    if (!noScroll) {
        vertical->setValue(top);
        horizontal->setValue(left);
    }
    ControlButton();
}

} // namespace quorvik::app
