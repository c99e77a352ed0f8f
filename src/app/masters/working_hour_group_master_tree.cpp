/*
 * Turns the project's working hour groups into a tree, draws each node as a line with a name box,
 * and carries edits back to the project. Two maps lead from node to line and from line to node,
 * and must change together. Choosing a line stores its node in SelectedTreeItem and shows that
 * node's set and calendar beside it; taps, focus and expansion are refused while a working time or
 * holiday is in error. Accepted names are stored while typing, whereas sets and calendars wait for
 * writeBack. Set and calendar entries must exist before the tree is built.
 */
#include "app/controls/ex_text_box.h"
#include "app/masters/master_grid.h"
#include "app/masters/master_rules.h"
#include "app/masters/working_hour_group_master_dialog.h"
#include "models/document/document.h"

#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTreeWidget>

namespace quorvik::app {
namespace {

using Node = WorkingHourGroupMasterDialog::Node;

/// Visits the nodes depth first, each before its children, with its parent node (none at the top), until `visit`
/// answers false. The tree is as deep as the project's groups, so it is walked with a stack.
template <class Visit>
void walkTree(const std::vector<Node>& items, Visit visit)
{
    // Entries go on the stack in reverse so that the first one comes off first: for A with
    // children a1 and a2, followed by B, the order is A, a1, a2, B.
    std::vector<std::pair<Node, Node>> pending;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        pending.emplace_back(*it, nullptr);
    while (!pending.empty()) {
        // The pair is copied, not referenced, because pop_back destroys the stack's own entry
        // while both nodes are still needed.
        const auto [node, parent] = pending.back();
        pending.pop_back();
        if (!visit(node, parent))
            return;
        for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it)
            pending.emplace_back(*it, node);
    }
}

QString groupName(const models::WorkingHourGroup& group)
{
    return QString::fromStdString(group.Name().value_or(std::string()));
}

} // namespace

// A sub-group finds its place only when its parent came earlier in the project's list, so the list
// has to be in that order. ResetWorkingHourGroups checks this and, if need be, reorders the list
// before it calls here.
std::vector<Node> WorkingHourGroupMasterDialog::BuildTree() const
{
    std::vector<Node> top;
    for (const Ref<models::WorkingHourGroup>& group : MyProject->Masters().WorkingHourGroups()) {
        if (group->Parent())
            SetChildren(top, group);
        else
            top.push_back(makeNode(group));
    }
    return top;
}

Node WorkingHourGroupMasterDialog::makeNode(const Ref<models::WorkingHourGroup>& group) const
{
    auto node = std::make_shared<TreeItem>();
    node->Name = groupName(*group);
    node->WorkingHourGroup = SearchWorkingHourGroup(*group);
    node->HolidayCalendarGroup = SearchHolidayCalendarGroup(*group);
    node->ProjectGroup = group;
    // While the tree is rebuilt, the tree shown until now still tells each group's expansion.
    node->IsExpanded = SearchIsExpanded(WorkingGroups, *group);
    return node;
}

bool WorkingHourGroupMasterDialog::SetChildren(const std::vector<Node>& items,
                                               const Ref<models::WorkingHourGroup>& group) const
{
    // A group listed before its parent has no place yet and is not shown.
    const Node parent = GetTreeItem(items, *group->Parent());
    if (!parent)
        return false;
    parent->Children.push_back(makeNode(group));
    return true;
}

// Matches by the address of the project group, so two groups with equal names stay apart. Gives
// null when no node stands for the group.
Node WorkingHourGroupMasterDialog::GetTreeItem(const std::vector<Node>& items, const models::WorkingHourGroup& group)
{
    Node found;
    walkTree(items, [&](const Node& node, const Node&) {
        if (node->ProjectGroup.Get() == &group)
            found = node;
        return !found;
    });
    return found;
}

bool WorkingHourGroupMasterDialog::SearchIsExpanded(const std::vector<Node>& items,
                                                    const models::WorkingHourGroup& group)
{
    const Node node = GetTreeItem(items, group);
    return node && node->IsExpanded;
}

// Null means that the group names no set or that there are no sets to show. A set missing from
// WorkTimes falls back to the first entry, and the next writeBack then stores that entry for the
// group.
WorkingHourGroupMasterDialog::WorkTimeEntry
WorkingHourGroupMasterDialog::SearchWorkingHourGroup(const models::WorkingHourGroup& group) const
{
    const Ptr<models::Worktime> worktime = group.Worktime();
    if (!worktime || WorkTimes.empty())
        return nullptr;
    for (const WorkTimeEntry& entry : WorkTimes)
        if (entry->ProjectWorktime == worktime)
            return entry;
    return WorkTimes.front();
}

WorkingHourGroupMasterDialog::CalendarEntry
WorkingHourGroupMasterDialog::SearchHolidayCalendarGroup(const models::WorkingHourGroup& group) const
{
    const Ptr<models::Calendar> calendar = group.Calendar();
    if (!calendar || HolidayCalendars.empty())
        return nullptr;
    for (const CalendarEntry& entry : HolidayCalendars)
        if (entry->ProjectCalendar == calendar)
            return entry;
    return HolidayCalendars.front();
}

// Draws the tree anew from WorkingGroups. Both maps are emptied with the widget, because clear()
// deletes the lines they point to.
void WorkingHourGroupMasterDialog::fillTree()
{
    const QSignalBlocker blocker(Tree_WorkingGroup);
    Tree_WorkingGroup->clear();
    TreeViewItemDic.clear();
    _nodes.clear();
    // A parent is visited before its children, so its line is already in the map when at() looks
    // for it.
    walkTree(WorkingGroups, [this](const Node& node, const Node& parent) {
        addTreeWidgetItem(node, parent ? TreeViewItemDic.at(parent.get()) : nullptr);
        return true;
    });
    for (const auto& [node, item] : TreeViewItemDic)
        item->setExpanded(node->IsExpanded);
}

QTreeWidgetItem* WorkingHourGroupMasterDialog::addTreeWidgetItem(const Node& node, QTreeWidgetItem* parent)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree_WorkingGroup);
    // The maps are filled first, since refreshNodeWeight looks up the line there.
    TreeViewItemDic[node.get()] = item;
    _nodes[item] = node;

    ExTextBoxControl* box = MasterGrid::FilledBox(node->Name, ValidationType::None, false);
    Tree_WorkingGroup->setItemWidget(item, 0, box);
    // Focus here chooses a group; it comes from a click, never from the window handing out its first focus.
    box->TextBox()->setFocusPolicy(Qt::ClickFocus);
    refreshNodeWeight(*node);

    // The handlers hold the node weakly, so they neither keep a removed node alive nor act on it
    // once it has gone.
    const std::weak_ptr<TreeItem> weak = node;
    connect(box, &ExTextBoxControl::TextEdited, this, [this, box, weak] {
        if (const Node alive = weak.lock())
            Text_WorkingGroup_TextChanged(*box, *alive);
    });
    MasterGrid::OnFocusIn(*box->TextBox(), [this, weak] {
        if (const Node alive = weak.lock())
            Text_WorkingGroup_GotFocus(alive);
    });
    box->TextBox()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box->TextBox(), &QWidget::customContextMenuRequested, this, [this, box, weak](QPoint at) {
        if (const Node alive = weak.lock())
            MasterGrid::ExecMenu(Tree_WorkingGroup_RightTapped(alive), *box->TextBox(), at);
    });

    TreeViewItem_Loaded(*node, item);
    return item;
}

void WorkingHourGroupMasterDialog::TreeViewItem_Loaded(const TreeItem& node, QTreeWidgetItem* item)
{
    // A group just added is selected when its line appears.
    if (node.Name == NewWorkingGroupName)
        makeCurrent(item);
    // The name serves one line only; if it stayed, filling the tree again could select that group
    // once more.
    NewWorkingGroupName.clear();
}

// Sets the weight of the name from the number of sub-groups, so it has to be called again after a
// child is added or removed. A node that has no line is passed over.
void WorkingHourGroupMasterDialog::refreshNodeWeight(const TreeItem& node)
{
    const auto found = TreeViewItemDic.find(&node);
    if (found == TreeViewItemDic.end())
        return;
    if (auto* box = qobject_cast<ExTextBoxControl*>(Tree_WorkingGroup->itemWidget(found->second, 0))) {
        QFont font = box->TextBox()->font();
        font.setWeight(TextBoldConverter::Convert(static_cast<int>(node.Children.size())));
        box->TextBox()->setFont(font);
    }
}

Node WorkingHourGroupMasterDialog::nodeOf(const QTreeWidgetItem* item) const
{
    const auto found = _nodes.find(item);
    return found == _nodes.end() ? nullptr : found->second;
}

void WorkingHourGroupMasterDialog::selectContainer(const Node& node)
{
    if (!node)
        return;
    if (const auto found = TreeViewItemDic.find(node.get()); found != TreeViewItemDic.end())
        makeCurrent(found->second);
}

void WorkingHourGroupMasterDialog::makeCurrent(QTreeWidgetItem* item)
{
    // The tree opens the groups above the line it shows; that is no choice of those groups by the user.
    const QSignalBlocker blocker(Tree_WorkingGroup);
    // IsExpanded is set along with the line, as the next rebuild takes the expansion from the
    // nodes and not from the widget.
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
        up->setExpanded(true);
        if (const Node node = nodeOf(up))
            node->IsExpanded = true;
    }
    Tree_WorkingGroup->setCurrentItem(item);
}

// Answers true when the caller must stop because a working time or a holiday is in error. The tree
// is then put back on the group chosen before, since the click may already have moved its current
// line.
bool WorkingHourGroupMasterDialog::refuseWhileInError()
{
    if (!WorkingHourErrorFlg() && !HolidayCalendarErrorFlg())
        return false;
    selectContainer(SelectedTreeItem);
    return true;
}

// Null clears the choice and leaves the side lists as they are. Otherwise the tree line and the
// side lists follow the node, and the root entry loses its selection.
void WorkingHourGroupMasterDialog::chooseGroup(const Node& node)
{
    SelectedTreeItem = node;
    if (!node)
        return;
    selectContainer(node);
    SelectWorkingAndHoliday(SelectedTreeItem);
    List_WorkingGroupRoot->setCurrentRow(-1);
}

void WorkingHourGroupMasterDialog::Tree_WorkingGroup_Tapped(const Node& node)
{
    if (!refuseWhileInError())
        chooseGroup(node);
}

void WorkingHourGroupMasterDialog::Tree_WorkingGroup_Expanding(const Node& node)
{
    if (!refuseWhileInError())
        chooseGroup(node);
}

void WorkingHourGroupMasterDialog::Tree_WorkingGroup_Collapsed(const Node& node)
{
    if (!refuseWhileInError())
        chooseGroup(node);
}

void WorkingHourGroupMasterDialog::Tree_WorkingGroup_ItemInvoked(const Node& node)
{
    SelectedTreeItem = node;
    SelectWorkingAndHoliday(SelectedTreeItem);
    List_WorkingGroupRoot->setCurrentRow(-1);
}

// Focus in a name box counts as choosing its group. The project is brought up to date at once,
// including a set or calendar that the choice has just filled in.
void WorkingHourGroupMasterDialog::Text_WorkingGroup_GotFocus(const Node& node)
{
    if (refuseWhileInError())
        return;
    chooseGroup(node);
    if (node)
        SetWorkingHourGroupsToMaster(WorkingGroups, nullptr);
}

// The node keeps what was typed even when it is refused, while the project group keeps its last
// accepted name. The node is left out of the search, so typing its own name again is no clash.
void WorkingHourGroupMasterDialog::Text_WorkingGroup_TextChanged(ExTextBoxControl& box, TreeItem& node)
{
    const QString typed = box.LiveText();
    node.Name = typed;
    if (!box.Verified())
        return;
    if (SearchWorkingHpurGroupName(WorkingGroups, typed, &node) || !MasterRules::IsStorableName(typed)) {
        MasterGrid::MarkRefused(box);
        return;
    }
    node.ProjectGroup->SetName(typed.toStdString());
}

// Compares with the names stored in the project, not with those in the nodes, so a refused text in
// another box reserves no name. With `except` null, no node is left out.
bool WorkingHourGroupMasterDialog::SearchWorkingHpurGroupName(const std::vector<Node>& items, const QString& name,
                                                              const TreeItem* except)
{
    const std::string wanted = name.toStdString();
    bool found = false;
    walkTree(items, [&](const Node& node, const Node&) {
        // `found` is assigned afresh for each node, which works because the walk stops at the
        // first match.
        found = node.get() != except && node->ProjectGroup->Name() == wanted;
        return !found;
    });
    return found;
}

void WorkingHourGroupMasterDialog::List_WorkingGroupRoot_Tapped()
{
    if (WorkingHourErrorFlg() || HolidayCalendarErrorFlg())
        return;
    List_WorkingGroupRoot->setCurrentRow(0);
    setSideControlsEnabled(true);
}

// Shows a node's set and calendar in the side lists. A node without one takes the first entry;
// this changes the node alone, and the project learns of it at the next writeBack.
void WorkingHourGroupMasterDialog::SelectWorkingAndHoliday(const Node& item)
{
    if (!item)
        return;
    // A group with sub-groups has no working times or holidays of its own.
    if (!item->Children.empty()) {
        setSideControlsEnabled(false);
        return;
    }
    setSideControlsEnabled(true);
    if (!item->WorkingHourGroup && !WorkTimes.empty())
        item->WorkingHourGroup = WorkTimes.front();
    if (item->WorkingHourGroup) {
        const auto at = std::ranges::find(WorkTimes, item->WorkingHourGroup);
        selectWorkTime(at == WorkTimes.end() ? -1 : static_cast<int>(at - WorkTimes.begin()));
        showWorkingHours(item->WorkingHourGroup);
    }
    if (!item->HolidayCalendarGroup && !HolidayCalendars.empty())
        item->HolidayCalendarGroup = HolidayCalendars.front();
    if (item->HolidayCalendarGroup) {
        const auto at = std::ranges::find(HolidayCalendars, item->HolidayCalendarGroup);
        selectCalendar(at == HolidayCalendars.end() ? -1 : static_cast<int>(at - HolidayCalendars.begin()));
        showHolidays(item->HolidayCalendarGroup);
    }
}

// Goes the other way from SelectWorkingAndHoliday: the entries selected in the side lists become
// those of the chosen group. A list without a selection gives null.
void WorkingHourGroupMasterDialog::SetWorkingAndHoliday()
{
    if (!SelectedTreeItem)
        return;
    if (!SelectedTreeItem->Children.empty()) {
        SelectedTreeItem->WorkingHourGroup = nullptr;
        SelectedTreeItem->HolidayCalendarGroup = nullptr;
        return;
    }
    SelectedTreeItem->WorkingHourGroup = selectedWorkTimeEntry();
    SelectedTreeItem->HolidayCalendarGroup = selectedCalendarEntry();
}

// Writes name, parent, set and calendar of each node to its project group. `parent` applies to the
// nodes at the top of `items`; null makes them top groups.
void WorkingHourGroupMasterDialog::SetWorkingHourGroupsToMaster(const std::vector<Node>& items,
                                                                Ptr<models::WorkingHourGroup> parent)
{
    const auto& groups = MyProject->Masters().WorkingHourGroups();
    walkTree(items, [&](const Node& node, const Node& parentNode) {
        models::WorkingHourGroup& group = *node->ProjectGroup;
        // A name that the name box refused (blank, or another group's) stays out of the project here as well.
        const std::string name = node->Name.trimmed().toStdString();
        // The trimmed name is compared, so " A " is stored as "A" unless another group already has
        // that name.
        const bool clash =
            bool(groups.FindIf([&](const auto& other) { return other.Get() != &group && other->Name() == name; }));
        if (!name.empty() && !clash)
            group.SetName(name);
        group.SetParent(parentNode ? Ptr<models::WorkingHourGroup>(parentNode->ProjectGroup) : parent);
        // A node without a set clears the one in the project, which is how a group that gains a
        // sub-group loses its own.
        group.SetWorktime(node->WorkingHourGroup ? Ptr<models::Worktime>(node->WorkingHourGroup->ProjectWorktime)
                                                 : nullptr);
        group.SetCalendar(
            node->HolidayCalendarGroup ? Ptr<models::Calendar>(node->HolidayCalendarGroup->ProjectCalendar) : nullptr);
        return true;
    });
}

void WorkingHourGroupMasterDialog::writeBack()
{
    SetWorkingHourGroupsToMaster(WorkingGroups, nullptr);
}

void WorkingHourGroupMasterDialog::hideEvent(QHideEvent* event)
{
    // A group shown on a set or calendar that it does not yet hold (a new project's only group, or one that lost its
    // last sub-group) would otherwise run without it.
    if (MyProject)
        writeBack();
    FloatingDialogBase::hideEvent(event);
}

// A left press beside all lines clears the chosen group. The press is not consumed here but handed
// on to the base class.
bool WorkingHourGroupMasterDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Tree_WorkingGroup->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && !Tree_WorkingGroup->itemAt(press->position().toPoint()))
            Tree_WorkingGroup_Tapped(nullptr);
    }
    return FloatingDialogBase::eventFilter(watched, event);
}

} // namespace quorvik::app
