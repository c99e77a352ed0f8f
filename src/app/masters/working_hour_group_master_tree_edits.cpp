/*
 * Adds, moves and deletes groups through the context menus of the tree and of the root entry. Each
 * edit changes the project and the node tree together, and neither menu is built while a working
 * time or holiday is in error. Adding and deleting touch just the lines concerned, whereas a move
 * changes the order in the project and then rebuilds the tree from it. The maps between nodes and
 * lines must follow each step, so that neither keeps a deleted line.
 */
#include "app/masters/master_grid.h"
#include "app/masters/master_rules.h"
#include "app/masters/working_hour_group_master_dialog.h"
#include "models/document/document.h"

#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace quorvik::app {
std::unique_ptr<QMenu> WorkingHourGroupMasterDialog::Tree_WorkingGroup_RightTapped(const Node& node)
{
    if (refuseWhileInError())
        return nullptr;
    chooseGroup(node);
    if (!node)
        return nullptr;
    const models::Masters& masters = MyProject->Masters();
    const models::WorkingHourGroup& group = *node->ProjectGroup;
    auto menu = std::make_unique<QMenu>(this);
    // The handlers hold the node by value, because deleting takes it out of the tree while the
    // command that names it is still running.
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_New", true, [this, node] { AddWorkingGroup(node); });
    menu->addSeparator();
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_MoveUp",
                        MasterRules::CheckWorkingGroupMoveUp(masters, group),
                        [this, node] { MoveUpWorkingGroup(node); });
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_MoveDown",
                        MasterRules::CheckWorkingGroupMoveDown(masters, group),
                        [this, node] { MoveDownWorkingGroup(node); });
    menu->addSeparator();
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_Delete",
                        MasterRules::CanDeleteWorkingGroup(*MyProject, group),
                        [this, node] { DeleteWorkingGroup(node); });
    return menu;
}

std::unique_ptr<QMenu> WorkingHourGroupMasterDialog::List_WorkingGroupRoot_RightTapped()
{
    if (WorkingHourErrorFlg() || HolidayCalendarErrorFlg())
        return nullptr;
    List_WorkingGroupRoot->setCurrentRow(0);
    setSideControlsEnabled(true);
    auto menu = std::make_unique<QMenu>(this);
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_New", true, [this] { AddWorkingGroupRoot(); });
    menu->addSeparator();
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_Delete", false, [] {});
    return menu;
}

// Takes the first set and calendar, the same default that SelectWorkingAndHoliday gives a group
// without one, or null when there is none. The caller still has to put the node into the tree.
WorkingHourGroupMasterDialog::Node
WorkingHourGroupMasterDialog::newNode(const QString& name, const Ref<models::WorkingHourGroup>& group) const
{
    auto node = std::make_shared<TreeItem>();
    node->Name = name;
    node->WorkingHourGroup = WorkTimes.empty() ? nullptr : WorkTimes.front();
    node->HolidayCalendarGroup = HolidayCalendars.empty() ? nullptr : HolidayCalendars.front();
    node->ProjectGroup = group;
    return node;
}

// Gives `parent` a new sub-group. The parent may then no longer hold a set or calendar of its own,
// so both are cleared in its node, and writeBack carries this to the project.
void WorkingHourGroupMasterDialog::AddWorkingGroup(const Node& parent)
{
    if (!parent || !MyProject)
        return;
    const QString name = GenerateWorkingHourGroupName(1);
    auto group = MakeRef<models::WorkingHourGroup>(name.toStdString());
    group->SetParent(Ptr<models::WorkingHourGroup>(parent->ProjectGroup));
    MyProject->Masters().WorkingHourGroups().Add(group);

    const Node node = newNode(name, group);
    parent->Children.push_back(node);
    parent->WorkingHourGroup = nullptr;
    parent->HolidayCalendarGroup = nullptr;
    MasterRules::ResetAgentDesignerForWorkingGroup(*MyProject, *parent->ProjectGroup, *group);

    // Set before the line is made, because TreeViewItem_Loaded compares the new line with this
    // name, selects it on a match and then clears the name.
    NewWorkingGroupName = name;
    SelectedTreeItem = node;
    if (const auto found = TreeViewItemDic.find(parent.get()); found != TreeViewItemDic.end()) {
        addTreeWidgetItem(node, found->second);
        refreshNodeWeight(*parent);
        // The new group is shown at once, so its parent opens; that is no choice of the parent by the user.
        const QSignalBlocker blocker(Tree_WorkingGroup);
        parent->IsExpanded = true;
        found->second->setExpanded(true);
    }
    // The new group works the set and calendar it is shown with, and its parent none, also when the dialog is
    // closed before anything else is chosen.
    writeBack();
}

void WorkingHourGroupMasterDialog::AddWorkingGroupRoot()
{
    if (!MyProject)
        return;
    const QString name = GenerateWorkingHourGroupName(1);
    auto group = MakeRef<models::WorkingHourGroup>(name.toStdString());
    MyProject->Masters().WorkingHourGroups().Add(group);
    const Node node = newNode(name, group);
    WorkingGroups.push_back(node);
    NewWorkingGroupName = name;
    addTreeWidgetItem(node, nullptr);
    writeBack();
}

// The project's order is changed first, and the tree is rebuilt only when the move was carried
// out.
void WorkingHourGroupMasterDialog::MoveUpWorkingGroup(const Node& node)
{
    if (node && MasterRules::MoveWorkingGroup(MyProject->Masters(), *node->ProjectGroup, true))
        ResetWorkingHourGroups();
}

void WorkingHourGroupMasterDialog::MoveDownWorkingGroup(const Node& node)
{
    if (node && MasterRules::MoveWorkingGroup(MyProject->Masters(), *node->ProjectGroup, false))
        ResetWorkingHourGroups();
}

// Brings the project's list into order and rebuilds the tree from it. All nodes are replaced, so a
// node kept from before no longer belongs to the tree.
void WorkingHourGroupMasterDialog::ResetWorkingHourGroups()
{
    auto& groups = MyProject->Masters().WorkingHourGroups();
    if (!MasterRules::CheckSortOrder(groups.ToList()))
        groups.Reorder(MasterRules::SortGroups(groups.ToList()));
    // WorkingGroups must still hold the old tree here, since makeNode reads from it which groups
    // are open.
    std::vector<Node> rebuilt = BuildTree();
    // The current group goes on to name its node in the new tree, so that a set chosen next reaches it.
    Node current = SelectedTreeItem ? GetTreeItem(rebuilt, *SelectedTreeItem->ProjectGroup) : nullptr;
    if (current) {
        // The old node may hold a set or calendar that has not been written back, so its choice
        // replaces what was read from the project.
        current->WorkingHourGroup = SelectedTreeItem->WorkingHourGroup;
        current->HolidayCalendarGroup = SelectedTreeItem->HolidayCalendarGroup;
    }
    WorkingGroups = std::move(rebuilt);
    fillTree();
    if (current) {
        SelectedTreeItem = current;
        selectContainer(current);
    }
}

void WorkingHourGroupMasterDialog::DeleteWorkingGroup(const Node& node)
{
    if (!node || !MyProject)
        return;
    RemoveTreeItem(WorkingGroups, node);
}

void WorkingHourGroupMasterDialog::RemoveTreeItem(std::vector<Node>& items, const Node& node)
{
    // The level that holds the node; the tree is as deep as the project's groups, so it is searched with a stack.
    Node parent;
    std::vector<Node>* siblings = nullptr;
    // Each entry is a list of nodes with the node that owns it; the top list has no owner. Nothing
    // changes the lists during the search, so the pointers stay valid.
    std::vector<std::pair<std::vector<Node>*, Node>> pending{{&items, nullptr}};
    while (!pending.empty() && !siblings) {
        const auto [level, owner] = pending.back();
        pending.pop_back();
        if (std::ranges::find(*level, node) != level->end()) {
            siblings = level;
            parent = owner;
            break;
        }
        for (const Node& entry : *level)
            pending.emplace_back(&entry->Children, entry);
    }
    if (!siblings)
        return;
    // Every group of the branch leaves the project too, if it is still there.
    std::vector<Node> branch{node};
    // The list grows while it is walked, so it is indexed rather than iterated. N with children a
    // and b, and c below a, gives N, a, b, c.
    for (std::size_t at = 0; at < branch.size(); ++at)
        for (const Node& child : branch[at]->Children)
            branch.push_back(child);
    auto& groups = MyProject->Masters().WorkingHourGroups();
    for (const Node& gone : branch)
        if (groups.Contains(gone->ProjectGroup))
            MasterRules::DeleteWorkingGroup(*MyProject, *gone->ProjectGroup);
    // Deleting the line deletes the lines below it as well, so it is done once for the whole
    // branch. After this the stored pointers serve as keys and are not followed.
    if (const auto found = TreeViewItemDic.find(node.get()); found != TreeViewItemDic.end())
        delete found->second;
    for (const Node& gone : branch)
        if (const auto found = TreeViewItemDic.find(gone.get()); found != TreeViewItemDic.end()) {
            // Both maps drop the line; one made later could get the same address and would
            // otherwise lead to the old node.
            _nodes.erase(found->second);
            TreeViewItemDic.erase(found);
        }
    std::erase(*siblings, node);
    // A parent without sub-groups shows its name in bold again.
    if (parent)
        refreshNodeWeight(*parent);
}

QString WorkingHourGroupMasterDialog::GenerateWorkingHourGroupName(int start) const
{
    return MasterRules::GenerateName(QStringLiteral("Group"), start, [this](const QString& name) {
        return SearchWorkingHpurGroupName(WorkingGroups, name, nullptr);
    });
}

} // namespace quorvik::app
