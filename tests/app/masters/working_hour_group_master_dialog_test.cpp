/*
 * Opens the working hour group master dialog and checks that its tree of groups, its lists of
 * working-time sets and holiday calendars, and its two grids agree with the project's masters. The
 * dialog keeps nodes and rows of its own beside the project's objects, so the tests often read
 * both: the node for what is shown, the project for what is stored. A choice in a list goes to the
 * current group through a write-back, while a typed time or day goes to its band or holiday as
 * soon as it can be read. After such an edit the rows shown are checked, and a row in error sets a
 * flag for its side and holds the tree, normally together with that side's list. Tests fill the
 * project before they open the dialog, and the order in which groups, sets and calendars are added
 * decides the indexes used later.
 */
#include "app/masters/master_rules.h"
#include "app/masters/working_hour_group_master_dialog.h"
#include "masters_fixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace quorvik::testing {
namespace {

using app::WorkingHourGroupMasterDialog;
using Dialog = WorkingHourGroupMasterDialog;

// Fixture for a project whose groups, sets and calendars a test builds itself; the helpers below
// fill the project, open the dialog and turn its contents into short texts for comparison.
class WorkingHourGroupMaster : public MastersTest
{
protected:
    void SetUp() override
    {
        OpenHall();
        // Starts from an empty list of groups, so the trees expected below can be written out in
        // full from what a test adds.
        Project->Masters().WorkingHourGroups().Clear();
    }

    // Appends to the end of the project's list, so the calls fix the order of the tree. Add a
    // parent before its children, since a child listed first finds no place in the tree; a null
    // parent makes a group at the top.
    Ref<models::WorkingHourGroup> Group(const std::string& name, Ptr<models::WorkingHourGroup> parent = nullptr)
    {
        auto group = MakeRef<models::WorkingHourGroup>(name);
        group->SetParent(parent);
        Project->Masters().WorkingHourGroups().Add(group);
        return group;
    }
    // The reference is good while this dialog stays open. Once it has been closed or put away it
    // is destroyed, so a test that opens again must take the new reference.
    Dialog& Open()
    {
        Host->ToggleWorkingHourGroupMaster();
        Settle();
        return *Hosted<Dialog>("MyWorkingHourGroupMaster");
    }
    // Writes a branch as its name with the children in brackets, recursively: A over A1 over A11
    // becomes "A(A1(A11))", and a leaf is its bare name. It reads the names held by the nodes, not
    // those of the project.
    static QStringList Tree(const std::vector<Dialog::Node>& nodes)
    {
        QStringList names;
        for (const auto& node : nodes) {
            QString name = node->Name;
            if (!node->Children.empty())
                name += QLatin1Char('(') + Tree(node->Children).join(QLatin1Char(',')) + QLatin1Char(')');
            names << name;
        }
        return names;
    }
    // The cell must hold an ExTextBoxControl, because the result of the cast is used unchecked.
    static app::ExTextBoxControl& Cell(QTableWidget& grid, int row, int column)
    {
        return *qobject_cast<app::ExTextBoxControl*>(grid.cellWidget(row, column));
    }
    // Goes from the node to its tree item through the dialog's map and from there to the box in
    // column 0. A node without an item makes at() throw.
    static app::ExTextBoxControl& NameBox(Dialog& dialog, const Dialog::Node& node)
    {
        return *qobject_cast<app::ExTextBoxControl*>(
            Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->itemWidget(dialog.TreeViewItemDic.at(node.get()), 0));
    }
    /// A working-time set of the project with the bands given as "start-end" in the 48-hour form.
    Ref<models::Worktime> Set(const std::string& name, const QStringList& bands)
    {
        auto set = MakeRef<models::Worktime>(name);
        for (const QString& band : bands) {
            auto time = MakeRef<models::Time>();
            // Both ends must be readable times, since the parsed value is dereferenced without a
            // test. "22:00-30:00" gives 22:00 on the working day and, for 30:00, the time 06:00
            // with nextDay set.
            const auto start = app::MasterRules::ToTime48(band.section(QLatin1Char('-'), 0, 0));
            const auto end = app::MasterRules::ToTime48(band.section(QLatin1Char('-'), 1, 1));
            time->SetBegin(app::MasterRules::WorkingMoment(*start.time, start.nextDay));
            time->SetEnd(app::MasterRules::WorkingMoment(*end.time, end.nextDay));
            set->Times().Add(time);
        }
        Project->Masters().Worktimes().Add(set);
        return set;
    }
    // One colour for each row, in row order. A row in error is expected as LightCoral and a valid
    // one as Transparent.
    static QStringList Colours(const std::vector<std::shared_ptr<app::WorkingHour>>& rows)
    {
        QStringList colours;
        for (const auto& row : rows)
            colours << row->Background;
        return colours;
    }
};

TEST_F(WorkingHourGroupMaster, ANewProjectsOnlyGroupGetsTheDefaultSetAndCalendar)
{
    const auto group0 = Group("Group0");
    Dialog& dialog = Open();
    ASSERT_TRUE(dialog.Frame().isVisible());
    const auto& masters = Project->Masters();
    // The defaults are made when the project has none of its own. Tests that add calendars before
    // opening find just those in the dialog, without a Default in front.
    ASSERT_EQ(masters.Worktimes().Count(), 1);
    EXPECT_EQ(masters.Worktimes()[0]->Name(), std::string("Default"));
    ASSERT_EQ(masters.Calendars().Count(), 1);
    EXPECT_EQ(masters.Calendars()[0]->Name(), std::string("Default"));
    EXPECT_FALSE(group0->Worktime()) << "the project follows at the next write-back";
    // The node already points at the first set while the group in the project still has none.
    // Opening alone changes what is shown, not what the group stores.
    EXPECT_EQ(dialog.WorkingGroups.front()->WorkingHourGroup, dialog.WorkTimes.front());

    // A tap on the list of sets runs the write-back. No group was tapped before it, yet the
    // project's single group is reached, and it gets the calendar along with the set.
    dialog.List_WorkingHours_Tapped();
    EXPECT_EQ(group0->Worktime(), Ptr<models::Worktime>(masters.Worktimes()[0]));
    EXPECT_EQ(group0->Calendar(), Ptr<models::Calendar>(masters.Calendars()[0]));
}

TEST_F(WorkingHourGroupMaster, ClosingStoresTheSetAndCalendarThatAGroupIsShownWith)
{
    const auto group0 = Group("Group0");
    Dialog& dialog = Open();
    // Adding a band changes the set, not the group, so the group is still without a set until the
    // dialog closes.
    dialog.AddWorkingHour();
    ASSERT_FALSE(group0->Worktime());
    // Tells the frame that its window was closed; the dialog has to store the set and calendar at
    // this point, for no tap has done it.
    dialog.Frame().ClosedWindow();
    const auto& masters = Project->Masters();
    EXPECT_EQ(group0->Worktime(), Ptr<models::Worktime>(masters.Worktimes()[0])) << "the band just added applies";
    EXPECT_EQ(group0->Calendar(), Ptr<models::Calendar>(masters.Calendars()[0]));

    // Put away by another master dialog, it stores them as well.
    group0->SetWorktime(nullptr);
    group0->SetCalendar(nullptr);
    // The set and calendar were taken away from the group first, so what is found afterwards can
    // only have been stored by this second dialog.
    Open();
    Host->CloseMasterDialog();
    EXPECT_EQ(group0->Worktime(), Ptr<models::Worktime>(masters.Worktimes()[0]));
}

TEST_F(WorkingHourGroupMaster, TheTreeFollowsTheListAndShowsLeavesBold)
{
    const auto a = Group("A");
    Group("A1", a);
    Group("B");
    // A child listed before its parent has no place in the tree.
    auto late = MakeRef<models::WorkingHourGroup>(std::string("Late"));
    // Built by hand because Group would add each one as it is made. Here the link to the parent
    // must exist before either is listed, and the child must be listed first.
    auto parent = MakeRef<models::WorkingHourGroup>(std::string("Parent"));
    late->SetParent(parent);
    Project->Masters().WorkingHourGroups().Add(late);
    Project->Masters().WorkingHourGroups().Add(parent);
    Dialog& dialog = Open();
    // Late is absent although it is in the project's list: when its turn came, its parent had no
    // node yet. Parent then appears as a leaf.
    EXPECT_EQ(Tree(dialog.WorkingGroups), QStringList({"A(A1)", "B", "Parent"}));
    // A has a child and is drawn in normal weight; B has none and is drawn extra bold.
    EXPECT_EQ(NameBox(dialog, dialog.WorkingGroups[0]).TextBox()->font().weight(), QFont::Normal);
    EXPECT_EQ(NameBox(dialog, dialog.WorkingGroups[1]).TextBox()->font().weight(), QFont::ExtraBold);
}

TEST_F(WorkingHourGroupMaster, AGroupWithSubGroupsHasNoSetOfItsOwn)
{
    const auto a = Group("A");
    Group("A1", a);
    const auto b = Group("B");
    // Day is listed first so that Night gets index 1. A dialog that just fell back to the first
    // set would then fail the check of the current row.
    Set("Day", {});
    const auto night = Set("Night", {"22:00-30:00"});
    b->SetWorktime(night);
    Dialog& dialog = Open();
    // A has the subgroup A1, so neither a set nor a calendar can be chosen for it and both sides
    // are disabled.
    dialog.Tree_WorkingGroup_Tapped(dialog.WorkingGroups[0]);
    EXPECT_FALSE(Named<QListWidget>(dialog, "List_WorkingHours")->isEnabled());
    EXPECT_FALSE(Named<QTableWidget>(dialog, "DataGrid_HolidayCalendars")->isEnabled());

    dialog.Tree_WorkingGroup_Tapped(dialog.WorkingGroups[1]);
    EXPECT_TRUE(Named<QListWidget>(dialog, "List_WorkingHours")->isEnabled());
    EXPECT_EQ(Named<QListWidget>(dialog, "List_WorkingHours")->currentRow(), 1);
    // The grid must show the set that the tapped group uses, not the one shown at opening.
    EXPECT_EQ(dialog.ShownWorkingHours()->ProjectWorktime, night);
    // The band ends at 06:00 on the next day. It is shown as 30:00, counted on from the start of
    // the working day, so that the end reads later than 22:00.
    EXPECT_EQ(Cell(*Named<QTableWidget>(dialog, "DataGrid_WorkingHours"), 0, Dialog::COLUMN_END_TIME).Text(),
              QStringLiteral("30:00"));

    dialog.Tree_WorkingGroup_Tapped(nullptr);
    EXPECT_FALSE(dialog.SelectedTreeItem) << "a tap on free space clears the current group";
}

TEST_F(WorkingHourGroupMaster, TypedTimesAreStoredOnTheWorkingDayOrTheNext)
{
    Group("Group0");
    Dialog& dialog = Open();
    dialog.AddWorkingHour();
    const auto& times = Project->Masters().Worktimes()[0]->Times();
    ASSERT_EQ(times.Count(), 1);
    // The first band of an empty set covers the whole working day. Day 1 stands for the working
    // day and day 2 for the next, so the end is midnight at the start of day 2, shown as 24:00.
    EXPECT_EQ(times[0]->Begin(), DateTime(1, 1, 1));
    EXPECT_EQ(times[0]->End(), DateTime(1, 1, 2));
    QTableWidget& grid = *Named<QTableWidget>(dialog, "DataGrid_WorkingHours");
    EXPECT_EQ(Cell(grid, 0, Dialog::COLUMN_END_TIME).Text(), QStringLiteral("24:00"));

    Paste(Cell(grid, 0, Dialog::COLUMN_START_TIME), QStringLiteral("8:00"));
    Paste(Cell(grid, 0, Dialog::COLUMN_END_TIME), QStringLiteral("17:30"));
    EXPECT_EQ(times[0]->Begin(), DateTime(1, 1, 1, 8, 0));
    EXPECT_EQ(times[0]->End(), DateTime(1, 1, 1, 17, 30));
    // The box keeps the text as it was typed; it is not rewritten to 08:00.
    EXPECT_EQ(Cell(grid, 0, Dialog::COLUMN_START_TIME).LiveText(), QStringLiteral("8:00"));

    // The start of 22:00 now lies after the end of 17:30. Both times can be read, so the value is
    // stored and the row is marked, instead of the text being refused.
    Paste(Cell(grid, 0, Dialog::COLUMN_START_TIME), QStringLiteral("22:00"));
    EXPECT_EQ(times[0]->Begin(), DateTime(1, 1, 1, 22, 0)) << "stored although it is after the end";
    EXPECT_TRUE(dialog.WorkingHourErrorFlg());
    EXPECT_FALSE(Named<QListWidget>(dialog, "List_WorkingHours")->isEnabled());
    EXPECT_FALSE(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->isEnabled());
    dialog.CloseWindow();
    EXPECT_TRUE(dialog.Frame().isVisible()) << "a row in error keeps the dialog open";
    // Row -1 is free space. The entry for a new band stays in the menu but is off while a row is
    // in error.
    EXPECT_EQ(Items(*dialog.DataGrid_RightTapped(grid, -1)),
              QStringList({T("WorkingHourGroupMaster__Menu_New") + " (off)"}));

    // 30:00 is 24 hours and 6 more, that is 06:00 on day 2. The end now lies after 22:00, which
    // clears the error and frees the tree.
    Paste(Cell(grid, 0, Dialog::COLUMN_END_TIME), QStringLiteral("30:00"));
    EXPECT_EQ(times[0]->End(), DateTime(1, 1, 2, 6, 0));
    EXPECT_FALSE(dialog.WorkingHourErrorFlg());
    EXPECT_TRUE(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->isEnabled());

    // The 48-hour form stops short of 48:00. Unlike a readable time in the wrong order, a text
    // that does not read leaves the stored end at 06:00 on day 2.
    Paste(Cell(grid, 0, Dialog::COLUMN_END_TIME), QStringLiteral("48:00"));
    EXPECT_TRUE(dialog.WorkingHourErrorFlg()) << "48:00 does not read";
    EXPECT_EQ(times[0]->End(), DateTime(1, 1, 2, 6, 0));
}

TEST_F(WorkingHourGroupMaster, TabWalksTheCellsOfARowAndGoesOnToTheNextRow)
{
    Group("Group0");
    Set("Shifts", {"08:00-12:00", "13:00-17:00"});
    Dialog& dialog = Open();
    // Looks the set up by name, so the test does not depend on its place in the list.
    const auto shifts = std::ranges::find_if(dialog.WorkTimes, [](const auto& set) { return set->Name == "Shifts"; });
    ASSERT_NE(shifts, dialog.WorkTimes.end());
    // The row is made current first and the tap handler called after it, as a click would do, so
    // that the grid shows the two bands of this set.
    Named<QListWidget>(dialog, "List_WorkingHours")->setCurrentRow(static_cast<int>(shifts - dialog.WorkTimes.begin()));
    dialog.List_WorkingHours_Tapped();
    QTableWidget& grid = *Named<QTableWidget>(dialog, "DataGrid_WorkingHours");
    ASSERT_EQ(grid.rowCount(), 2);
    Cell(grid, 0, Dialog::COLUMN_START_TIME).TextBox()->setFocus(Qt::OtherFocusReason);
    // The order wanted is end time, working behavior, then the start time of the next row. A time
    // cell takes the focus in its inner text box, the working behavior cell in the cell widget
    // itself.
    const QWidget* expected[] = {Cell(grid, 0, Dialog::COLUMN_END_TIME).TextBox(),
                                 grid.cellWidget(0, Dialog::COLUMN_WORKING_BEHAVIOR),
                                 Cell(grid, 1, Dialog::COLUMN_START_TIME).TextBox()};
    // Each Tab is sent to the widget that the one before it reached, so a single wrong step also
    // spoils the steps after it.
    for (const QWidget* next : expected) {
        Press(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(WorkingHourGroupMaster, EmptyTreeAndGridsSayWhereToRightClick)
{
    Dialog& dialog = Open();
    // The checks below use isVisibleTo, which asks whether the label would show if its view did.
    // The answer does not depend on the state of the windows around the view.
    const auto hint = [](QAbstractItemView& view) {
        return view.viewport()->findChild<QLabel*>(QStringLiteral("EmptyViewHint"));
    };
    const std::pair<QAbstractItemView*, const char*> empty[] = {
        {Named<QTreeWidget>(dialog, "Tree_WorkingGroup"), "WorkingHourGroupMaster__EmptyTreeHint"},
        {Named<QTableWidget>(dialog, "DataGrid_WorkingHours"), "WorkingHourGroupMaster__EmptyWorkingHoursHint"},
        {Named<QTableWidget>(dialog, "DataGrid_HolidayCalendars"), "WorkingHourGroupMaster__EmptyHolidaysHint"}};
    for (const auto& [view, id] : empty) {
        const QLabel* label = hint(*view);
        ASSERT_TRUE(label) << id;
        EXPECT_EQ(label->text(), T(id));
        EXPECT_TRUE(label->isVisibleTo(view)) << id;
    }
    // The first band hides the hint of its own grid, again without a Settle in between.
    dialog.AddWorkingHour();
    EXPECT_FALSE(hint(*Named<QTableWidget>(dialog, "DataGrid_WorkingHours"))
                     ->isVisibleTo(Named<QTableWidget>(dialog, "DataGrid_WorkingHours")));
}

TEST_F(WorkingHourGroupMaster, BandsThatTouchAreBothInErrorAndAGapOfAMinuteHeals)
{
    Group("Group0");
    // An empty set in front, so that Shifts at index 1 has to be chosen and is not simply the set
    // shown at opening.
    Set("Day", {});
    Set("Shifts", {"08:00-12:00", "12:00-17:00", "18:00-20:00"});
    Dialog& dialog = Open();
    dialog.TextBox_WorkingHour_GotFocus(dialog.WorkTimes[1]);
    QTableWidget& grid = *Named<QTableWidget>(dialog, "DataGrid_WorkingHours");
    ASSERT_EQ(grid.rowCount(), 3);
    // Editing the third band checks the others too. The first ends at 12:00, where the second
    // begins, and both are marked; 18:30 to 20:00 is clear of them and stays transparent.
    Paste(Cell(grid, 2, Dialog::COLUMN_START_TIME), QStringLiteral("18:30"));
    EXPECT_EQ(Colours(dialog.ShownWorkingHours()->WorkingHours),
              QStringList({"LightCoral", "LightCoral", "Transparent"}));
    // The row examined last was valid, so the list is open again; the dialog is still held.
    EXPECT_TRUE(Named<QListWidget>(dialog, "List_WorkingHours")->isEnabled());
    EXPECT_TRUE(dialog.WorkingHourErrorFlg());

    // One minute is enough: 12:00 to 12:01 is a gap, so both bands are valid again after a change
    // to just one of them.
    Paste(Cell(grid, 1, Dialog::COLUMN_START_TIME), QStringLiteral("12:01"));
    EXPECT_FALSE(dialog.WorkingHourErrorFlg());

    // The new band begins an hour after the end of the last one, 20:00 plus one hour, and runs to
    // 24:00.
    dialog.AddWorkingHour();
    const auto& times = Project->Masters().Worktimes()[1]->Times();
    EXPECT_EQ(times[3]->Begin(), DateTime(1, 1, 1, 21, 0)) << "an hour after the last band";
    EXPECT_FALSE(dialog.WorkingHourErrorFlg()) << "21:00-24:00 overlaps nothing";
}

TEST_F(WorkingHourGroupMaster, ABandAddedAfterMidnightIsInErrorAndDeletingRechecksTheRest)
{
    Group("Group0");
    Set("Day", {});
    // The band ends at 24:00, which is midnight at the start of day 2, so that the hour added for
    // the next band carries its start past midnight.
    Set("Late", {"08:00-24:00"});
    Dialog& dialog = Open();
    dialog.TextBox_WorkingHour_GotFocus(dialog.WorkTimes[1]);
    dialog.AddWorkingHour();
    const auto& times = Project->Masters().Worktimes()[1]->Times();
    // 24:00 plus one hour is 25:00, or 01:00 on day 2. The end of a new band is 24:00, so it
    // begins after its own end and is in error from the moment it is added.
    EXPECT_EQ(times[1]->Begin(), DateTime(1, 1, 2, 1, 0));
    EXPECT_TRUE(dialog.WorkingHourErrorFlg());
    EXPECT_EQ(dialog.ShownWorkingHours()->WorkingHours[1]->Background, Dialog::Color_NG);

    auto menu = dialog.DataGrid_RightTapped(*Named<QTableWidget>(dialog, "DataGrid_WorkingHours"), 1);
    // Deleting stays possible while the row is in error, which gives a way out, whereas adding is
    // off. Row 1 is the last, so it cannot move down.
    EXPECT_EQ(Items(*menu), QStringList({T("WorkingHourGroupMaster__Menu_New") + " (off)", "-",
                                         T("WorkingHourGroupMaster__Menu_MoveUp"),
                                         T("WorkingHourGroupMaster__Menu_MoveDown") + " (off)", "-",
                                         T("WorkingHourGroupMaster__Menu_Delete")}));
    // The band left over is checked again after the deletion. 08:00 to 24:00 is valid, so the flag
    // falls.
    Choose(*menu, "WorkingHourGroupMaster__Menu_Delete");
    EXPECT_EQ(times.Count(), 1);
    EXPECT_FALSE(dialog.WorkingHourErrorFlg());
}

TEST_F(WorkingHourGroupMaster, DeletingTheLastRowInErrorFreesTheListsAndTheTree)
{
    Group("Group0");
    Dialog& dialog = Open();
    dialog.AddWorkingHour();
    // 25:00 lies after the end of the new band at 24:00, so the set's one row is in error.
    Paste(Cell(*Named<QTableWidget>(dialog, "DataGrid_WorkingHours"), 0, Dialog::COLUMN_START_TIME),
          QStringLiteral("25:00"));
    ASSERT_FALSE(Named<QListWidget>(dialog, "List_WorkingHours")->isEnabled());
    // No row is left to be checked afterwards, so the flag, the list and the tree must be released
    // by the deletion itself.
    dialog.DeleteWorkingHour(0);
    EXPECT_FALSE(dialog.WorkingHourErrorFlg());
    EXPECT_TRUE(Named<QListWidget>(dialog, "List_WorkingHours")->isEnabled());
    EXPECT_TRUE(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->isEnabled());

    dialog.AddHolidayCalendar();
    // A new holiday runs from day 0 to day 1. A start on day 5 is past its end, which holds the
    // calendar list in the same way.
    Paste(Cell(*Named<QTableWidget>(dialog, "DataGrid_HolidayCalendars"), 0, Dialog::COLUMN_START_DAY),
          QStringLiteral("5"));
    ASSERT_FALSE(Named<QListWidget>(dialog, "List_HolidayCalendars")->isEnabled());
    dialog.DeleteHolidayCalendar(0);
    EXPECT_FALSE(dialog.HolidayCalendarErrorFlg());
    EXPECT_TRUE(Named<QListWidget>(dialog, "List_HolidayCalendars")->isEnabled());
    EXPECT_TRUE(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->isEnabled());
}

TEST_F(WorkingHourGroupMaster, SetsAreNamedWorkingFromOneAndADeletedSetGivesWayToTheFirst)
{
    const auto a = Group("A");
    const auto a1 = Group("A1", a);
    Dialog& dialog = Open();
    // The project already holds Default at index 0 from the opening, so the new set comes to index
    // 1, and its number starts from one, not from zero.
    dialog.AddWorkingHourGroups();
    EXPECT_EQ(Project->Masters().Worktimes()[1]->Name(), std::string("Working1"));
    const Dialog::Node child = dialog.WorkingGroups[0]->Children[0];
    // The leaf has to be current before the set is chosen, because entering the name box of a set
    // assigns that set to the current group.
    dialog.Tree_WorkingGroup_Tapped(child);
    dialog.TextBox_WorkingHour_GotFocus(dialog.WorkTimes[1]);
    EXPECT_EQ(a1->Worktime(), Ptr<models::Worktime>(Project->Masters().Worktimes()[1]));

    // The first set cannot be deleted: it is the one that groups fall back to when theirs goes.
    auto menu = dialog.List_RightTapped(*Named<QListWidget>(dialog, "List_WorkingHours"), 0);
    EXPECT_EQ(Items(*menu), QStringList({T("WorkingHourGroupMaster__Menu_New"), "-",
                                         T("WorkingHourGroupMaster__Menu_Delete") + " (off)"}));
    Choose(*dialog.List_RightTapped(*Named<QListWidget>(dialog, "List_WorkingHours"), 1),
           "WorkingHourGroupMaster__Menu_Delete");
    EXPECT_EQ(Project->Masters().Worktimes().Count(), 1);
    // Both sides follow the deletion: the node shows the first set and the project's group stores
    // it, with no further tap.
    EXPECT_EQ(child->WorkingHourGroup, dialog.WorkTimes[0]);
    EXPECT_EQ(a1->Worktime(), Ptr<models::Worktime>(Project->Masters().Worktimes()[0]))
        << "no group names a set that has gone";

    // A clashing name is marked and kept out.
    dialog.AddWorkingHourGroups();
    // The rows of this list are widgets laid over its items, so the name box comes from
    // itemWidget. The number 1 is free again after the deletion, hence Working1 once more.
    auto* box = qobject_cast<app::ExTextBoxControl*>(
        Named<QListWidget>(dialog, "List_WorkingHours")
            ->itemWidget(Named<QListWidget>(dialog, "List_WorkingHours")->item(1)));
    Paste(*box, QStringLiteral("Default"));
    EXPECT_FALSE(box->Verified());
    EXPECT_EQ(Project->Masters().Worktimes()[1]->Name(), std::string("Working1"));
}

TEST_F(WorkingHourGroupMaster, HolidaysAreCheckedAsTheyAreShownAndTyped)
{
    Group("Group0");
    auto calendar = MakeRef<models::Calendar>(std::string("Plant"));
    // Begins on the fifth and ends on the third, so this holiday is in error as soon as its
    // calendar is shown.
    auto wrong = MakeRef<models::Holiday>();
    wrong->SetBegin(DateTime(1, 1, 5));
    wrong->SetEnd(DateTime(1, 1, 3));
    calendar->Holidays().Add(wrong);
    Project->Masters().Calendars().Add(MakeRef<models::Calendar>(std::string("Office")));
    Project->Masters().Calendars().Add(calendar);
    Dialog& dialog = Open();
    // Holidays are checked for the calendar on view. The wrong one is in Plant at index 1, so it
    // raises no flag while Office is shown.
    EXPECT_FALSE(dialog.HolidayCalendarErrorFlg()) << "the first calendar is shown";

    dialog.Text_HolidayCalendar_GotFocus(dialog.HolidayCalendars[1]);
    EXPECT_TRUE(dialog.HolidayCalendarErrorFlg());
    EXPECT_FALSE(Named<QListWidget>(dialog, "List_HolidayCalendars")->isEnabled());
    EXPECT_FALSE(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->isEnabled());

    QTableWidget& grid = *Named<QTableWidget>(dialog, "DataGrid_HolidayCalendars");
    // Days are typed counting from 0, so 1 means the second day. That lies before the end on the
    // third, and the holiday becomes valid.
    Paste(Cell(grid, 0, Dialog::COLUMN_START_DAY), QStringLiteral("1"));
    EXPECT_EQ(wrong->Begin(), DateTime(1, 1, 2));
    EXPECT_FALSE(dialog.HolidayCalendarErrorFlg());
    EXPECT_TRUE(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->isEnabled());
    // The clock is refused with one digit for the minutes; with two, as in 8:30 below, it reads.
    Paste(Cell(grid, 0, Dialog::COLUMN_END_CLOCK), QStringLiteral("8:0"));
    EXPECT_TRUE(dialog.HolidayCalendarErrorFlg());
    // The clock changes the time of day and keeps the day: the end stays on the third and moves to
    // 08:30.
    Paste(Cell(grid, 0, Dialog::COLUMN_END_CLOCK), QStringLiteral("8:30"));
    EXPECT_EQ(wrong->End(), DateTime(1, 1, 3, 8, 30));
    Paste(Cell(grid, 0, Dialog::COLUMN_PERIODICITY), QStringLiteral("7"));
    EXPECT_EQ(wrong->Periodicity(), 7);

    // A new holiday covers day 0 whatever the calendar holds already. It ends at the very moment
    // the first one begins, which is no error here, although bands that touch are.
    dialog.AddHolidayCalendar();
    ASSERT_EQ(calendar->Holidays().Count(), 2);
    EXPECT_EQ(calendar->Holidays()[1]->Begin(), DateTime(1, 1, 1));
    EXPECT_EQ(calendar->Holidays()[1]->End(), DateTime(1, 1, 2));
    EXPECT_EQ(Cell(grid, 1, Dialog::COLUMN_END_DAY).Text(), QStringLiteral("1"));
    EXPECT_FALSE(dialog.HolidayCalendarErrorFlg());

    // Office and Plant hold places 0 and 1, so the new calendar is at index 2, and its number
    // starts from one.
    dialog.AddHolidayCalendarGroups();
    EXPECT_EQ(Project->Masters().Calendars()[2]->Name(), std::string("Holiday1"));
}

TEST_F(WorkingHourGroupMaster, ARefusedPeriodicityIsGivenBackWhenItsCellIsLeft)
{
    // A refused periodicity is not stored; leaving its cell shows again the one that the holiday holds, as long as the
    // dialog shows the calendar.
    Group("Group0");
    auto calendar = MakeRef<models::Calendar>(std::string("Plant"));
    auto holiday = MakeRef<models::Holiday>();
    holiday->SetBegin(DateTime(1, 1, 2));
    holiday->SetEnd(DateTime(1, 1, 3));
    holiday->SetPeriodicity(7);
    calendar->Holidays().Add(holiday);
    Project->Masters().Calendars().Add(MakeRef<models::Calendar>(std::string("Office")));
    Project->Masters().Calendars().Add(calendar);
    Dialog& dialog = Open();
    // The project has calendars of its own, so no Default is put in front and Plant is found at
    // index 1.
    ASSERT_EQ(dialog.HolidayCalendars.size(), 2u);
    dialog.Text_HolidayCalendar_GotFocus(dialog.HolidayCalendars[1]);
    QTableWidget& grid = *Named<QTableWidget>(dialog, "DataGrid_HolidayCalendars");
    app::ExTextBoxControl& periodicity = Cell(grid, 0, Dialog::COLUMN_PERIODICITY);
    ASSERT_EQ(periodicity.LiveText(), QStringLiteral("7"));
    // The periodicity has to be a whole number. The word is refused and marked, and it stays in
    // the box as long as the box has the focus.
    Retype(periodicity, QStringLiteral("weekly"));
    EXPECT_FALSE(periodicity.Verified());
    // Leaving the cell is what brings the stored 7 back, so a real Tab key is sent instead of
    // calling a handler.
    QTest::keyClick(periodicity.TextBox(), Qt::Key_Tab);
    Settle();
    EXPECT_FALSE(periodicity.TextBox()->hasFocus());
    EXPECT_EQ(periodicity.LiveText(), QStringLiteral("7"));
    EXPECT_TRUE(periodicity.Verified());
    // The note keeps the refused text together with what the box expects, since the text itself
    // has just gone from the box.
    EXPECT_EQ(periodicity.Note()->text(),
              app::Texts::Format(app::Texts::Get("ExTextBoxControl__GivenBack"),
                                 {QStringLiteral("weekly"), app::Texts::Get("ExTextBoxControl__ExpectsInteger")}));
    EXPECT_EQ(holiday->Periodicity(), 7);
    EXPECT_FALSE(dialog.HolidayCalendarErrorFlg());
    SavePicture(&dialog, QStringLiteral("holiday_periodicity_given_back"));

    // The calendar shown anew shows what it holds.
    dialog.Text_HolidayCalendar_GotFocus(dialog.HolidayCalendars[0]);
    dialog.Text_HolidayCalendar_GotFocus(dialog.HolidayCalendars[1]);
    // Looks the cell up afresh rather than using the earlier reference, so the check does not rely
    // on the old box outliving the change of calendar.
    EXPECT_EQ(Cell(grid, 0, Dialog::COLUMN_PERIODICITY).LiveText(), QStringLiteral("7"));
}

TEST_F(WorkingHourGroupMaster, ANewSubGroupTakesOverTheMembersAndIsSelected)
{
    const auto a = Group("A");
    Group("B");
    Factory.Member("Welder");
    // Takes out the group named Team, so that the trees expected below hold just A, B and the
    // groups added here.
    Project->Masters().WorkingHourGroups().RemoveIf([](const auto& group) { return group->Name() == "Team"; });
    models::Member& welder = Factory.MemberNamed("Welder");
    welder.SetWorkingHourGroup(a);
    a->SetWorktime(Set("Day", {"08:00-17:00"}));
    Dialog& dialog = Open();
    const Dialog::Node node = dialog.WorkingGroups[0];
    auto menu = dialog.Tree_WorkingGroup_RightTapped(node);
    ASSERT_TRUE(menu);
    // A is the first group at the top with B below it, so it can move down but not up.
    EXPECT_EQ(Items(*menu), QStringList({T("WorkingHourGroupMaster__Menu_New"), "-",
                                         T("WorkingHourGroupMaster__Menu_MoveUp") + " (off)",
                                         T("WorkingHourGroupMaster__Menu_MoveDown"), "-",
                                         T("WorkingHourGroupMaster__Menu_Delete") + " (off)"}));
    Choose(*menu, "WorkingHourGroupMaster__Menu_New");
    EXPECT_EQ(Tree(dialog.WorkingGroups), QStringList({"A(Group1)", "B"}));
    // A group with subgroups has no set of its own, so the member of A moves on to the first
    // subgroup, which does have one.
    EXPECT_EQ(welder.WorkingHourGroup()->Name(), std::string("Group1"));
    EXPECT_EQ(dialog.SelectedTreeItem, node->Children[0]);
    EXPECT_FALSE(node->WorkingHourGroup);
    // The project holds at once what the tree shows: the new group on the first set and calendar, its parent on none.
    const auto& masters = Project->Masters();
    // Day is the project's one set and therefore also the first. The new group is on it, while A,
    // which had it before, has given it up.
    const Ref<models::WorkingHourGroup> group1 = node->Children[0]->ProjectGroup;
    EXPECT_EQ(group1->Worktime(), Ptr<models::Worktime>(masters.Worktimes()[0]));
    EXPECT_EQ(group1->Calendar(), Ptr<models::Calendar>(masters.Calendars()[0]));
    EXPECT_FALSE(a->Worktime());
    EXPECT_FALSE(a->Calendar());
    EXPECT_EQ(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->currentItem(),
              dialog.TreeViewItemDic.at(node->Children[0].get()));

    // A already has a subgroup, so the second one takes nobody over and the member stays in
    // Group1.
    dialog.AddWorkingGroup(node);
    EXPECT_EQ(Tree(dialog.WorkingGroups), QStringList({"A(Group1,Group2)", "B"}));
    EXPECT_EQ(welder.WorkingHourGroup()->Name(), std::string("Group1"));

    EXPECT_FALSE(dialog.List_WorkingGroupRoot_RightTapped()->actions().back()->isEnabled());
    // The numbers run across all depths of the tree: Group1 and Group2 are taken below A, so a
    // group at the top becomes Group3.
    dialog.AddWorkingGroupRoot();
    EXPECT_EQ(Tree(dialog.WorkingGroups), QStringList({"A(Group1,Group2)", "B", "Group3"}));
    EXPECT_EQ(dialog.WorkingGroups[2]->ProjectGroup->Worktime(), Ptr<models::Worktime>(masters.Worktimes()[0]));
    EXPECT_EQ(dialog.SelectedTreeItem, node->Children[1]) << "a group at the top does not become the current one";
}

/// An entry in error holds its own list and the tree, and the tree is let go only once neither side is in error.
/// While a set is still in error with its list open again, the keyboard taken to another set goes back to the name of
/// the set in error.
TEST_F(WorkingHourGroupMaster, EachSideHoldsTheTreeAndTheKeyboardGoesBackToTheEntryInError)
{
    Group("Group0");
    // The order gives Day index 0, Morning 1 and Shifts 2; the checks below choose the sets by
    // these numbers.
    Set("Day", {});
    Set("Morning", {QStringLiteral("08:00-09:00")});
    Set("Shifts", {QStringLiteral("08:00-12:00"), QStringLiteral("12:00-17:00"), QStringLiteral("18:00-20:00")});
    auto plant = MakeRef<models::Calendar>(std::string("Plant"));
    auto wrong = MakeRef<models::Holiday>();
    wrong->SetBegin(DateTime(1, 1, 5));
    wrong->SetEnd(DateTime(1, 1, 3));
    plant->Holidays().Add(wrong);
    Project->Masters().Calendars().Add(MakeRef<models::Calendar>(std::string("Office")));
    Project->Masters().Calendars().Add(plant);
    Dialog& dialog = Open();
    QListWidget& sets = *Named<QListWidget>(dialog, "List_WorkingHours");
    QListWidget& calendars = *Named<QListWidget>(dialog, "List_HolidayCalendars");
    QTreeWidget& tree = *Named<QTreeWidget>(dialog, "Tree_WorkingGroup");
    QTableWidget& bands = *Named<QTableWidget>(dialog, "DataGrid_WorkingHours");

    dialog.TextBox_WorkingHour_GotFocus(dialog.WorkTimes[1]);
    // 25:00 lies after the end at 09:00. The side of the sets is now in error, which disables its
    // list and the tree but leaves the list of calendars open.
    Paste(Cell(bands, 0, Dialog::COLUMN_START_TIME), QStringLiteral("25:00"));
    ASSERT_TRUE(dialog.WorkingHourErrorFlg());
    EXPECT_FALSE(sets.isEnabled());
    EXPECT_TRUE(calendars.isEnabled());
    EXPECT_FALSE(tree.isEnabled());
    // Showing Plant brings its wrong holiday into view, so both sides are in error at once.
    dialog.Text_HolidayCalendar_GotFocus(dialog.HolidayCalendars[1]);
    ASSERT_TRUE(dialog.HolidayCalendarErrorFlg());
    EXPECT_FALSE(calendars.isEnabled());
    dialog.DeleteHolidayCalendar(0);
    EXPECT_FALSE(dialog.HolidayCalendarErrorFlg());
    EXPECT_TRUE(calendars.isEnabled());
    EXPECT_FALSE(tree.isEnabled()) << "the working times still hold it";
    // The second and last hold goes with this row, and only now does the tree come back.
    dialog.DeleteWorkingHour(0);
    EXPECT_FALSE(dialog.WorkingHourErrorFlg());
    EXPECT_TRUE(sets.isEnabled());
    EXPECT_TRUE(tree.isEnabled());

    dialog.TextBox_WorkingHour_GotFocus(dialog.WorkTimes[2]);
    // A valid edit in the third row. The touch at 12:00 still keeps the flag up, but the list is
    // open because the row examined last is valid, so another set can be entered.
    Paste(Cell(bands, 2, Dialog::COLUMN_START_TIME), QStringLiteral("18:30"));
    ASSERT_TRUE(dialog.WorkingHourErrorFlg()) << "the first two bands touch";
    ASSERT_TRUE(sets.isEnabled());
    // Tries to go to Day at index 0. The set in error stays current at index 2, and the focus
    // lands in its name box.
    dialog.TextBox_WorkingHour_GotFocus(dialog.WorkTimes[0]);
    EXPECT_EQ(sets.currentRow(), 2);
    EXPECT_EQ(QApplication::focusWidget(),
              qobject_cast<app::ExTextBoxControl*>(sets.itemWidget(sets.item(2)))->TextBox());
}

/// Each side moves the rows of what it shows, and only those: a row moved up or down by its menu or dragged by its
/// number goes to its new place in the grid and in the document, and a move past either end changes nothing.
TEST_F(WorkingHourGroupMaster, EachSideMovesItsRowsUpDownAndByDragging)
{
    Group("Group0");
    const auto set =
        Set("Shifts", {QStringLiteral("8:00-9:00"), QStringLiteral("10:00-11:00"), QStringLiteral("12:00-13:00")});
    auto calendar = MakeRef<models::Calendar>(std::string("Plant"));
    // Begins on the first, third and fifth, which the grid shows as days 0, 2 and 4. A holiday's
    // start day is therefore twice its first place, which the expected texts below build on.
    for (int day : {1, 3, 5}) {
        auto holiday = MakeRef<models::Holiday>();
        holiday->SetBegin(DateTime(1, 1, day));
        holiday->SetEnd(DateTime(1, 1, day + 1));
        calendar->Holidays().Add(holiday);
    }
    Project->Masters().Calendars().Add(calendar);
    // Keeps the addresses of the objects in their first order. Comparing addresses tells a row
    // that really moved from one whose values were copied to another place.
    const std::vector<const models::Time*> band{&*set->Times()[0], &*set->Times()[1], &*set->Times()[2]};
    const std::vector<const models::Holiday*> day{&*calendar->Holidays()[0], &*calendar->Holidays()[1],
                                                  &*calendar->Holidays()[2]};
    Dialog& dialog = Open();
    QTableWidget& bands = *Named<QTableWidget>(dialog, "DataGrid_WorkingHours");
    QTableWidget& holidays = *Named<QTableWidget>(dialog, "DataGrid_HolidayCalendars");
    const auto shown = [](QTableWidget& grid, int column) {
        QStringList texts;
        for (int row = 0; row < grid.rowCount(); ++row)
            texts << Cell(grid, row, column).Text();
        return texts;
    };
    const QStringList start = shown(bands, Dialog::COLUMN_START_TIME);
    ASSERT_EQ(start.size(), 3);
    ASSERT_EQ(shown(holidays, Dialog::COLUMN_START_DAY), (QStringList{"0", "2", "4"})) << "days count from 0";
    // The order of the bands and of the holidays, by their places at the start.
    const auto expect = [&](std::vector<int> bandOrder, std::vector<int> dayOrder) {
        QStringList bandTexts;
        QStringList dayTexts;
        for (std::size_t at = 0; at < 3; ++at) {
            // The entry at a place names the first place of what should stand there now: 1, 0, 2
            // means that the second band has come to the front.
            EXPECT_EQ(&*set->Times()[at], band[static_cast<std::size_t>(bandOrder[at])]);
            EXPECT_EQ(&*calendar->Holidays()[at], day[static_cast<std::size_t>(dayOrder[at])]);
            bandTexts << start[bandOrder[at]];
            dayTexts << QString::number(2 * dayOrder[at]);
        }
        EXPECT_EQ(shown(bands, Dialog::COLUMN_START_TIME), bandTexts);
        EXPECT_EQ(shown(holidays, Dialog::COLUMN_START_DAY), dayTexts);
    };

    // The first band changes places with the second. The holidays must keep their order, as the
    // two sides move independently.
    dialog.MoveDownWorkingHour(0);
    expect({1, 0, 2}, {0, 1, 2});
    dialog.MoveUpHolidayCalendar(2);
    expect({1, 0, 2}, {0, 2, 1});
    // Stands in for dragging the row by its number. In Qt, moveSection changes the visual order
    // alone, while the cells are read by logical row, so the texts agree only if the dialog moves
    // the contents too. Taking place 2 out of 1, 0, 2 and putting it in front gives 2, 1, 0.
    bands.verticalHeader()->moveSection(2, 0);
    expect({2, 1, 0}, {0, 2, 1});
    // The same on the other side, but downwards: 0, 2, 1 with its first row taken to the end gives
    // 2, 1, 0.
    holidays.verticalHeader()->moveSection(0, 2);
    expect({2, 1, 0}, {2, 1, 0});
    // These four calls aim past the first or the last row, so both orders have to stay as they
    // were.
    dialog.MoveUpWorkingHour(0);
    dialog.MoveDownWorkingHour(2);
    dialog.MoveUpHolidayCalendar(0);
    dialog.MoveDownHolidayCalendar(2);
    expect({2, 1, 0}, {2, 1, 0});
}

TEST_F(WorkingHourGroupMaster, MovesKeepTheExpansionAndDeleteTakesTheBranch)
{
    const auto a = Group("A");
    const auto a1 = Group("A1", a);
    Group("A11", a1);
    Group("B");
    Dialog& dialog = Open();
    // Expands the item in the tree view itself; the node must learn of it, because the move below
    // relies on what the node remembers.
    dialog.TreeViewItemDic.at(dialog.WorkingGroups[0].get())->setExpanded(true);
    EXPECT_TRUE(dialog.WorkingGroups[0]->IsExpanded);
    dialog.MoveUpWorkingGroup(dialog.WorkingGroups[1]);
    EXPECT_EQ(Tree(dialog.WorkingGroups), QStringList({"B", "A(A1(A11))"}));
    EXPECT_TRUE(dialog.WorkingGroups[1]->IsExpanded);
    // The item is looked up again through the node after the move, so it does not matter whether
    // the dialog kept the old item or made another.
    EXPECT_TRUE(dialog.TreeViewItemDic.at(dialog.WorkingGroups[1].get())->isExpanded());

    // A takes A1 and A11 with it, although the project keeps all groups in one flat list: four
    // groups become one.
    dialog.DeleteWorkingGroup(dialog.WorkingGroups[1]);
    EXPECT_EQ(Tree(dialog.WorkingGroups), QStringList({"B"}));
    EXPECT_EQ(Project->Masters().WorkingHourGroups().Count(), 1);
    EXPECT_EQ(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->topLevelItemCount(), 1);
}

TEST_F(WorkingHourGroupMaster, AGroupIsRenamedUnlessAnotherGroupHasTheName)
{
    const auto a = Group("A");
    const auto a1 = Group("A1", a);
    Dialog& dialog = Open();
    app::ExTextBoxControl& box = NameBox(dialog, dialog.WorkingGroups[0]);
    Paste(box, QStringLiteral("A1"));
    EXPECT_FALSE(box.Verified()) << "a group at any depth has the name";
    EXPECT_EQ(a->Name(), std::string("A"));
    // The spaces at the ends are cut before the name is stored, while the node keeps the text as
    // typed. The name differs from A1 in case alone and is accepted, so the comparison is
    // case-sensitive.
    Paste(box, QStringLiteral(" a1 "));
    EXPECT_EQ(a->Name(), std::string("a1"));
    EXPECT_EQ(dialog.WorkingGroups[0]->Name, QStringLiteral(" a1 "));
    // The number passed in is used as it stands, since no group is called Group1.
    EXPECT_EQ(dialog.GenerateWorkingHourGroupName(1), QStringLiteral("Group1"));
}

TEST_F(WorkingHourGroupMaster, TheWriteBackKeepsARefusedNameOutAndFollowsAMovedGroup)
{
    const auto a = Group("A");
    const auto b = Group("B");
    Dialog& dialog = Open();
    app::ExTextBoxControl& box = NameBox(dialog, dialog.WorkingGroups[1]);
    Paste(box, QStringLiteral("A"));
    EXPECT_FALSE(box.Verified());
    // Makes B current while its box still shows the refused name, so that the write-back that
    // follows has a clashing name at hand.
    dialog.Tree_WorkingGroup_Tapped(dialog.WorkingGroups[1]);
    dialog.List_WorkingHours_Tapped();
    EXPECT_EQ(b->Name(), std::string("B")) << "the write-back stores no name that another group has";
    // Blanks alone make no name either, and B keeps its own through the write-back.
    Paste(box, QStringLiteral("  "));
    dialog.List_WorkingHours_Tapped();
    EXPECT_EQ(b->Name(), std::string("B"));

    // After a move the current group is the moved one, so a set chosen next reaches it.
    dialog.AddWorkingHourGroups();
    // Moves B from index 1 to the front. The current group has to follow the node, not the index,
    // or the set chosen next would go to A.
    dialog.MoveUpWorkingGroup(dialog.WorkingGroups[1]);
    EXPECT_EQ(Tree(dialog.WorkingGroups), QStringList({"B", "A"}));
    EXPECT_EQ(dialog.SelectedTreeItem, dialog.WorkingGroups[0]);
    dialog.TextBox_WorkingHour_GotFocus(dialog.WorkTimes[1]);
    EXPECT_EQ(b->Worktime(), Ptr<models::Worktime>(Project->Masters().Worktimes()[1]));
    // A has not been tapped in this test, so the write-backs for B have left it without a set.
    EXPECT_FALSE(a->Worktime());
}

TEST_F(WorkingHourGroupMaster, WhileARowIsInErrorTheCurrentGroupStaysButAnInvokedOneIsTaken)
{
    const auto a = Group("A");
    const auto b = Group("B");
    Dialog& dialog = Open();
    dialog.Tree_WorkingGroup_Tapped(dialog.WorkingGroups[0]);
    // The first band fills 0:00 to 24:00. The second then starts an hour later, at 25:00, with its
    // end at 24:00, which puts the dialog in error without any typing.
    dialog.AddWorkingHour();
    dialog.AddWorkingHour();
    ASSERT_TRUE(dialog.WorkingHourErrorFlg()) << "the second begins at 25:00, after its end";
    const QString wanted = T("WorkingHourGroupMaster__Menu_New");

    // Four handlers that would otherwise take the group they are given. They share one signature,
    // so they run through one loop, and the current group must still be A after each.
    for (const auto& handler : {&Dialog::Tree_WorkingGroup_Tapped, &Dialog::Tree_WorkingGroup_Expanding,
                                &Dialog::Tree_WorkingGroup_Collapsed, &Dialog::Text_WorkingGroup_GotFocus}) {
        (dialog.*handler)(dialog.WorkingGroups[1]);
        EXPECT_EQ(dialog.SelectedTreeItem, dialog.WorkingGroups[0]);
    }
    // While the error lasts, the tree and the list of sets give no menu at all, whereas the
    // calendar side still gives one with its entry off.
    EXPECT_FALSE(dialog.Tree_WorkingGroup_RightTapped(dialog.WorkingGroups[1]));
    EXPECT_FALSE(dialog.List_WorkingGroupRoot_RightTapped());
    EXPECT_FALSE(dialog.List_RightTapped(*Named<QListWidget>(dialog, "List_WorkingHours"), 0));
    EXPECT_EQ(Items(*dialog.Text_HolidayCalendar_RightTapped()), QStringList({wanted + " (off)"}));

    // Invoking a node is the one way of those tried here that changes the current group in spite
    // of the error.
    dialog.Tree_WorkingGroup_ItemInvoked(dialog.WorkingGroups[1]);
    EXPECT_EQ(dialog.SelectedTreeItem, dialog.WorkingGroups[1]);

    // Deleting one of the two rows checks the one left by itself.
    dialog.DeleteWorkingHour(1);
    EXPECT_FALSE(dialog.WorkingHourErrorFlg());
    EXPECT_TRUE(Named<QTreeWidget>(dialog, "Tree_WorkingGroup")->isEnabled());
}

TEST_F(WorkingHourGroupMaster, DeletingACalendarMovesItsGroupsToTheFirst)
{
    const auto a = Group("A");
    const auto a1 = Group("A1", a);
    // The third level matters: the deletion has to search the whole branch to find a group that
    // uses the calendar.
    const auto a11 = Group("A11", a1);
    Dialog& dialog = Open();
    dialog.AddHolidayCalendarGroups();
    const Dialog::Node deep = dialog.WorkingGroups[0]->Children[0]->Children[0];
    dialog.Tree_WorkingGroup_Tapped(deep);
    // The calendar made here is at index 1, behind Default. Entering its name box assigns it to
    // the current group, A11.
    dialog.Text_HolidayCalendar_GotFocus(dialog.HolidayCalendars[1]);
    EXPECT_EQ(a11->Calendar(), Ptr<models::Calendar>(Project->Masters().Calendars()[1]));
    // The calendar at index 1 goes, and both the node and the project's group end up on the first
    // one.
    dialog.DeleteHolidayCalendarGroups(1);
    EXPECT_EQ(deep->HolidayCalendarGroup, dialog.HolidayCalendars[0]);
    EXPECT_EQ(a11->Calendar(), Ptr<models::Calendar>(Project->Masters().Calendars()[0]));
    EXPECT_EQ(Project->Masters().Calendars().Count(), 1);
}

TEST_F(WorkingHourGroupMaster, EachOpeningMakesTheDialogAnew)
{
    Group("Group0");
    Dialog& first = Open();
    // A QPointer turns null when its object is destroyed, so the end of the dialog can be seen
    // without touching the old reference.
    const QPointer<Dialog> opened(&first);
    first.CloseWindow();
    // The check waits for Settle, so the dialog may be deleted after CloseWindow has returned and
    // not within the call.
    Settle();
    EXPECT_FALSE(opened) << "closing forgets the dialog";
    Dialog& second = Open();
    EXPECT_TRUE(second.Frame().isVisible());
    // A dialog made anew starts without a current group.
    EXPECT_FALSE(second.SelectedTreeItem);

    // Hidden by another dialog, it is made anew too.
    const QPointer<Dialog> hidden(&second);
    // Puts the dialog away through the host instead of its own close call. Its end is checked
    // after the third has been opened, as the old one may live until then.
    Host->CloseMasterDialog();
    Dialog& third = Open();
    Settle();
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(third.Frame().isVisible());
}

} // namespace
} // namespace quorvik::testing
