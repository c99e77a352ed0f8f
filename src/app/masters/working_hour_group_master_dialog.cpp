/*
 * Builds the dialog in which a project's work-time sets and holiday calendars are edited beside
 * the tree of groups. Show() reads the project into row objects that hold display text plus a
 * reference to their model object, then fills the lists, grids and tree from them. The
 * working-hour side and the holiday side mirror each other and share their wiring, menus and list
 * filling through member-function pointers. A row's error state is its Background: a row of the
 * shown entry set to Color_NG stops closing and disables New in the menus until it is corrected.
 */
#include "app/masters/working_hour_group_master_dialog.h"

#include "app/controls/document_text.h"
#include "app/controls/empty_view_hint.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/masters/master_grid.h"
#include "app/masters/master_rules.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {
namespace {

// Pixel sizes. The working-hour columns ask for 52 + 52 + 140 = 244 of the grid's minimum 280, the
// holiday columns for 2 * 64 + 2 * 52 + 140 + 64 = 436 of 490. Whoever widens a column has to
// check these minimums too.
constexpr int TREE_WIDTH = 160;
constexpr int LIST_HEIGHT = 120;
// This height holds just until Show() measures the real line and replaces it.
constexpr int ROOT_LINE_HEIGHT = 28;
constexpr int WORKING_GRID_WIDTH = 280;
constexpr int HOLIDAY_GRID_WIDTH = 490;
constexpr int SIDE_GRID_HEIGHT = 260;
constexpr int CLOCK_WIDTH = 52;
constexpr int DAY_WIDTH = 64;
constexpr int BEHAVIOR_WIDTH = 140;

// The custom policy is what makes a label emit customContextMenuRequested, the signal wireSide()
// connects; with the default policy a right click on the caption would open nothing.
QLabel* caption(const char* id, QWidget* parent)
{
    auto* label = new QLabel(Texts::Get(id), parent);
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    return label;
}

} // namespace

// Shared by all instances and empty until the first Show(), which fills it anew each time so that
// the texts follow the current language.
std::map<int, QString> WorkingHourGroupMasterDialog::BehaviorItems;

// Takes a snapshot of the model time as text; later edits of the row do not reach the model by
// themselves, so ProjectTime keeps the object they belong to. Day 1 is the day itself and a
// different day sets the next-day flag: a shift from day 1, 22:00 to day 2, 06:00 gives
// StartTimeNextDay false and EndTimeNextDay true.
WorkingHour::WorkingHour(const Ref<models::Time>& time)
    : StartTime(MasterRules::HourMinuteText(time->Begin())), StartTime48(MasterRules::Time48Text(time->Begin())),
      StartTimeNextDay(time->Begin().Day() != 1), EndTime(MasterRules::HourMinuteText(time->End())),
      EndTime48(MasterRules::Time48Text(time->End())), EndTimeNextDay(time->End().Day() != 1),
      Behavior(static_cast<int>(time->BehaviorOnTerminate())), Background(WorkingHourGroupMasterDialog::Color_OK),
      ProjectTime(time)
{
}

// The value is stored before the notification, so a listener that reads Background back gets the
// new one. The colour is also the error state: the error flags compare it with Color_NG.
void WorkingHour::SetBackground(const QString& background)
{
    Background = background;
    NotifyPropertyChanged(QStringLiteral("Background"));
}

// Makes one row per model time, in the model's order, so a row index here matches the index in
// Times() at the moment of construction.
app::WorkingHourGroup::WorkingHourGroup(const Ref<models::Worktime>& worktime)
    : Name(TextOf(worktime->Name())), ProjectWorktime(worktime)
{
    for (const Ref<models::Time>& time : worktime->Times())
        WorkingHours.push_back(std::make_shared<WorkingHour>(time));
}

// Start and end are each split into a day number and a clock text, which the grid shows in
// separate columns. As with WorkingHour, the row starts without error and keeps its model object.
HolidayCalendar::HolidayCalendar(const Ref<models::Holiday>& holiday)
    : StartDateDay(QString::number(MasterRules::DayNumber(holiday->Begin()))),
      StartDateTime(MasterRules::HourMinuteText(holiday->Begin())),
      EndDateDay(QString::number(MasterRules::DayNumber(holiday->End()))),
      EndDateTime(MasterRules::HourMinuteText(holiday->End())),
      Behavior(static_cast<int>(holiday->BehaviorOnTerminate())), Periodicity(QString::number(holiday->Periodicity())),
      Background(WorkingHourGroupMasterDialog::Color_OK), ProjectHoliday(holiday)
{
}

void HolidayCalendar::SetBackground(const QString& background)
{
    Background = background;
    NotifyPropertyChanged(QStringLiteral("Background"));
}

// Rows follow the order of the calendar's holidays, as the sets do with their times.
HolidayCalendarGroup::HolidayCalendarGroup(const Ref<models::Calendar>& calendar)
    : Name(TextOf(calendar->Name())), ProjectCalendar(calendar)
{
    for (const Ref<models::Holiday>& holiday : calendar->Holidays())
        HolidayCalendars.push_back(std::make_shared<HolidayCalendar>(holiday));
}

// Creates just the frame and the empty widgets; project data comes with Show(). The frame's close
// action goes through CloseWindow(), so it obeys the same error check as other ways of closing by
// that method.
WorkingHourGroupMasterDialog::WorkingHourGroupMasterDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    SetUpFrame({.titleId = QStringLiteral("WorkingHourGroupMaster__Title")}, [this] { CloseWindow(); });
    buildForm();
}

WorkingHourGroupMasterDialog::~WorkingHourGroupMasterDialog() = default;

// The result can be null when no project pane is found, which is why Show() and CloseWindow() test
// it first.
ProjectPane* WorkingHourGroupMasterDialog::pane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

// The holiday side alone has a stretch factor, so extra width goes to it, while the tree and the
// working hours stay near their own sizes.
void WorkingHourGroupMasterDialog::buildForm()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::LARGE);
    layout->addWidget(buildTreeSide());
    layout->addWidget(buildWorkingHourSide());
    layout->addWidget(buildHolidaySide(), 1);
}

// Puts a list for the single root line above the tree of groups, both at the same fixed width so
// they read as one column.
QWidget* WorkingHourGroupMasterDialog::buildTreeSide()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::SMALL);
    List_WorkingGroupRoot = new QListWidget(side);
    List_WorkingGroupRoot->setObjectName(QStringLiteral("List_WorkingGroupRoot"));
    List_WorkingGroupRoot->setFixedHeight(ROOT_LINE_HEIGHT);
    List_WorkingGroupRoot->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List_WorkingGroupRoot->setContextMenuPolicy(Qt::CustomContextMenu);
    List_WorkingGroupRoot->setToolTip(Texts::Get("WorkingHourGroupMaster__RootTip"));
    Tree_WorkingGroup = new QTreeWidget(side);
    Tree_WorkingGroup->setObjectName(QStringLiteral("Tree_WorkingGroup"));
    Tree_WorkingGroup->setHeaderHidden(true);
    Tree_WorkingGroup->setFixedWidth(TREE_WIDTH);
    List_WorkingGroupRoot->setFixedWidth(TREE_WIDTH);
    Tree_WorkingGroup->setContextMenuPolicy(Qt::CustomContextMenu);
    Tree_WorkingGroup->setToolTip(Texts::Get("WorkingHourGroupMaster__TreeTip"));
    ShowHintWhileEmpty(*Tree_WorkingGroup, Texts::Get("WorkingHourGroupMaster__EmptyTreeHint"));
    column->addWidget(List_WorkingGroupRoot);
    column->addWidget(Tree_WorkingGroup, 1);

    connect(List_WorkingGroupRoot, &QListWidget::itemClicked, this, [this] { List_WorkingGroupRoot_Tapped(); });
    connect(List_WorkingGroupRoot, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        MasterGrid::ExecMenu(List_WorkingGroupRoot_RightTapped(), *List_WorkingGroupRoot, at);
    });
    // Pressing, not clicking, selects the group: the handler runs when the button goes down,
    // before a release or a drag, and for the right button too.
    connect(Tree_WorkingGroup, &QTreeWidget::itemPressed, this,
            [this](QTreeWidgetItem* item) { Tree_WorkingGroup_Tapped(nodeOf(item)); });
    connect(Tree_WorkingGroup, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { Tree_WorkingGroup_ItemInvoked(nodeOf(item)); });
    // The node records its expansion before the handler runs, so the handler sees the new state.
    // Qt also emits this signal when code expands an item, not just for the user's click.
    connect(Tree_WorkingGroup, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (const Node node = nodeOf(item)) {
            node->IsExpanded = true;
            Tree_WorkingGroup_Expanding(node);
        }
    });
    connect(Tree_WorkingGroup, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (const Node node = nodeOf(item)) {
            node->IsExpanded = false;
            Tree_WorkingGroup_Collapsed(node);
        }
    });
    // An item view reports this position in viewport coordinates, so the same point serves
    // itemAt() and, together with the viewport, the placing of the menu. Over empty space itemAt()
    // yields null.
    connect(Tree_WorkingGroup, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const Node node = nodeOf(Tree_WorkingGroup->itemAt(at));
        MasterGrid::ExecMenu(Tree_WorkingGroup_RightTapped(node), *Tree_WorkingGroup->viewport(), at);
    });
    // Mouse and drag events of an item view arrive at its viewport; a filter on the tree itself
    // would not see them.
    Tree_WorkingGroup->viewport()->installEventFilter(this);
    return side;
}

// Builds caption, list of sets and grid of hours from top to bottom. The object names are more
// than labels: DataGrid_RightTapped() recognises this grid by its name.
QWidget* WorkingHourGroupMasterDialog::buildWorkingHourSide()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::SMALL);
    Text_WorkingHours = caption("WorkingHourGroupMaster__WorkingHours", side);
    Text_WorkingHours->setObjectName(QStringLiteral("Text_WorkingHours"));
    List_WorkingHours = new QListWidget(side);
    List_WorkingHours->setObjectName(QStringLiteral("List_WorkingHours"));
    List_WorkingHours->setFixedHeight(LIST_HEIGHT);
    List_WorkingHours->setContextMenuPolicy(Qt::CustomContextMenu);
    // The headings must stand in the order of the COLUMN_ constants used below, since widths are
    // assigned by those numbers.
    DataGrid_WorkingHours = MasterGrid::MakeGrid(side, QStringLiteral("DataGrid_WorkingHours"),
                                                 {Texts::Get("WorkingHourGroupMaster__Column_StartTime"),
                                                  Texts::Get("WorkingHourGroupMaster__Column_EndTime"),
                                                  Texts::Get("WorkingHourGroupMaster__Column_Behavior")});
    DataGrid_WorkingHours->setMinimumSize(WORKING_GRID_WIDTH, SIDE_GRID_HEIGHT);
    MasterGrid::FitColumn(*DataGrid_WorkingHours, COLUMN_START_TIME, CLOCK_WIDTH);
    MasterGrid::FitColumn(*DataGrid_WorkingHours, COLUMN_END_TIME, CLOCK_WIDTH);
    MasterGrid::FitColumn(*DataGrid_WorkingHours, COLUMN_WORKING_BEHAVIOR, BEHAVIOR_WIDTH);
    MasterGrid::FitWidth(*DataGrid_WorkingHours);
    DataGrid_WorkingHours->setToolTip(Texts::Get("WorkingHourGroupMaster__WorkingHoursTip"));
    ShowHintWhileEmpty(*DataGrid_WorkingHours, Texts::Get("WorkingHourGroupMaster__EmptyWorkingHoursHint"));
    column->addWidget(Text_WorkingHours);
    column->addWidget(List_WorkingHours);
    column->addWidget(DataGrid_WorkingHours, 1);

    // Comes last because it takes references to the three widgets, which must exist by then. The
    // handlers passed here and in buildHolidaySide() have to stay in the same parameter order, as
    // two of them share a type and a swap would still compile.
    wireSide(*Text_WorkingHours, *List_WorkingHours, *DataGrid_WorkingHours,
             &WorkingHourGroupMasterDialog::Text_WorkingHours_RightTapped,
             &WorkingHourGroupMasterDialog::List_WorkingHours_Tapped,
             &WorkingHourGroupMasterDialog::GridWorkingHours_DragStarting,
             &WorkingHourGroupMasterDialog::GridWorkingHours_Drop);
    return side;
}

// The counterpart of buildWorkingHourSide() for calendars, with six columns: day and clock for the
// start, the same for the end, then behavior and periodicity.
QWidget* WorkingHourGroupMasterDialog::buildHolidaySide()
{
    auto* side = new QWidget(this);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::SMALL);
    Text_HolidayCalendar = caption("WorkingHourGroupMaster__HolidayCalendars", side);
    Text_HolidayCalendar->setObjectName(QStringLiteral("Text_HolidayCalendar"));
    List_HolidayCalendars = new QListWidget(side);
    List_HolidayCalendars->setObjectName(QStringLiteral("List_HolidayCalendars"));
    List_HolidayCalendars->setFixedHeight(LIST_HEIGHT);
    List_HolidayCalendars->setContextMenuPolicy(Qt::CustomContextMenu);
    DataGrid_HolidayCalendars = MasterGrid::MakeGrid(
        side, QStringLiteral("DataGrid_HolidayCalendars"),
        {Texts::Get("WorkingHourGroupMaster__Column_StartDay"), Texts::Get("WorkingHourGroupMaster__Column_StartTime"),
         Texts::Get("WorkingHourGroupMaster__Column_EndDay"), Texts::Get("WorkingHourGroupMaster__Column_EndTime"),
         Texts::Get("WorkingHourGroupMaster__Column_Behavior"),
         Texts::Get("WorkingHourGroupMaster__Column_Periodicity")});
    DataGrid_HolidayCalendars->setMinimumSize(HOLIDAY_GRID_WIDTH, SIDE_GRID_HEIGHT);
    for (int at : {COLUMN_START_DAY, COLUMN_END_DAY})
        MasterGrid::FitColumn(*DataGrid_HolidayCalendars, at, DAY_WIDTH);
    for (int at : {COLUMN_START_CLOCK, COLUMN_END_CLOCK})
        MasterGrid::FitColumn(*DataGrid_HolidayCalendars, at, CLOCK_WIDTH);
    MasterGrid::FitColumn(*DataGrid_HolidayCalendars, COLUMN_HOLIDAY_BEHAVIOR, BEHAVIOR_WIDTH);
    MasterGrid::FitColumn(*DataGrid_HolidayCalendars, COLUMN_PERIODICITY, DAY_WIDTH);
    MasterGrid::FitWidth(*DataGrid_HolidayCalendars);
    DataGrid_HolidayCalendars->setToolTip(Texts::Get("WorkingHourGroupMaster__HolidaysTip"));
    ShowHintWhileEmpty(*DataGrid_HolidayCalendars, Texts::Get("WorkingHourGroupMaster__EmptyHolidaysHint"));
    column->addWidget(Text_HolidayCalendar);
    column->addWidget(List_HolidayCalendars);
    column->addWidget(DataGrid_HolidayCalendars, 1);

    wireSide(*Text_HolidayCalendar, *List_HolidayCalendars, *DataGrid_HolidayCalendars,
             &WorkingHourGroupMasterDialog::Text_HolidayCalendar_RightTapped,
             &WorkingHourGroupMasterDialog::List_HolidayCalendars_Tapped,
             &WorkingHourGroupMasterDialog::GridHolidayCalendars_DragStarting,
             &WorkingHourGroupMasterDialog::GridHolidayCalendars_Drop);
    return side;
}

// Rebuilds everything from the pane's current project, so it can be called again after the project
// has changed. Sets and calendars are loaded before the tree because the default assignment at the
// end takes the first of each.
void WorkingHourGroupMasterDialog::Show()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    MyProject = owner->MyProject();
    // The keys are the enum values as int, the same form in which WorkingHour and HolidayCalendar
    // store Behavior, so a row's value can be looked up directly.
    BehaviorItems = {{static_cast<int>(models::BehaviorOnTerminate::TerminateOnEndTime),
                      Texts::Get("WorkingHourGroupMaster__BehaviorSelect_WithoutTakeOver")},
                     {static_cast<int>(models::BehaviorOnTerminate::TerminateBeforeEndTime),
                      Texts::Get("WorkingHourGroupMaster__BehaviorSelect_BeforeEndTime")},
                     {static_cast<int>(models::BehaviorOnTerminate::TerminateAfterEndTime),
                      Texts::Get("WorkingHourGroupMaster__BehaviorSelect_Continue")},
                     {static_cast<int>(models::BehaviorOnTerminate::TerminateWithTakeOver),
                      Texts::Get("WorkingHourGroupMaster__BehaviorSelect_TakeOverAndExit")}};

    WorkingGroupRoot = {Texts::Get("WorkingHourGroupMaster__WorkingGroup")};
    List_WorkingGroupRoot->clear();
    List_WorkingGroupRoot->addItems(WorkingGroupRoot);
    List_WorkingGroupRoot->setCurrentRow(0);
    // Measured after the line was added, since sizeHintForRow() needs an existing row. The frame
    // counts at top and bottom: a line of 20 with a frame of 1 gives 22.
    List_WorkingGroupRoot->setFixedHeight(List_WorkingGroupRoot->sizeHintForRow(0) +
                                          2 * List_WorkingGroupRoot->frameWidth());

    models::Masters& masters = MyProject->Masters();
    // At least one set must exist, because the selection of entry 0 and the calls of front() below
    // rely on it. Merely showing the dialog can thus add a "Default" set to the project.
    if (masters.Worktimes().IsEmpty())
        masters.Worktimes().Add(MakeRef<models::Worktime>(std::string("Default")));
    WorkTimes.clear();
    for (const Ref<models::Worktime>& worktime : masters.Worktimes())
        WorkTimes.push_back(std::make_shared<app::WorkingHourGroup>(worktime));
    fillWorkingTimeList();
    selectWorkTime(0);
    showWorkingHours(WorkTimes.front());

    // The same guarantee for calendars: without an entry, HolidayCalendars.front() would be
    // undefined.
    if (masters.Calendars().IsEmpty())
        masters.Calendars().Add(MakeRef<models::Calendar>(std::string("Default")));
    HolidayCalendars.clear();
    for (const Ref<models::Calendar>& calendar : masters.Calendars())
        HolidayCalendars.push_back(std::make_shared<HolidayCalendarGroup>(calendar));
    fillCalendarList();
    selectCalendar(0);
    showHolidays(HolidayCalendars.front());

    WorkingGroups = BuildTree();
    fillTree();
    // A new project's only group gets the first set and calendar; the project follows at the next write-back.
    if (WorkingGroups.size() == 1) {
        // Each condition must hold: a single top group without children, still named "Group0",
        // with neither a set nor a calendar. If it already has a calendar, say, the missing set is
        // not filled in.
        const Node& only = WorkingGroups.front();
        if (only->Children.empty() && only->ProjectGroup->Name() == std::string("Group0") && !only->WorkingHourGroup &&
            !only->HolidayCalendarGroup) {
            only->WorkingHourGroup = WorkTimes.front();
            only->HolidayCalendarGroup = HolidayCalendars.front();
        }
    }
    FitFrame(Frame(), _placed);
}

// With an error in either shown entry the call returns without effect, so the user stays with the
// faulty row. Otherwise the pane does the toggling; the dialog does not hide itself.
void WorkingHourGroupMasterDialog::CloseWindow()
{
    if (WorkingHourErrorFlg() || HolidayCalendarErrorFlg())
        return;
    if (ProjectPane* owner = pane())
        owner->ToggleWorkingHourGroupMaster();
}

// Looks at the shown set alone and is false when none is shown. Rows of other sets do not count,
// which fits with holdForError() keeping the user from switching sets during an error.
bool WorkingHourGroupMasterDialog::WorkingHourErrorFlg() const
{
    return _shownWorkingHours && std::ranges::any_of(_shownWorkingHours->WorkingHours,
                                                     [](const auto& row) { return row->Background == Color_NG; });
}

bool WorkingHourGroupMasterDialog::HolidayCalendarErrorFlg() const
{
    return _shownHolidays && std::ranges::any_of(_shownHolidays->HolidayCalendars,
                                                 [](const auto& row) { return row->Background == Color_NG; });
}

// The tree and the captions are left as they are. Note that holdForError() reads a list's enabled
// state, so a list disabled here also counts there as a reason to hold the tree. The casts give
// the braced list one common element type, which the loop needs.
void WorkingHourGroupMasterDialog::setSideControlsEnabled(bool enabled)
{
    for (QWidget* control :
         {static_cast<QWidget*>(List_WorkingHours), static_cast<QWidget*>(List_HolidayCalendars),
          static_cast<QWidget*>(DataGrid_WorkingHours), static_cast<QWidget*>(DataGrid_HolidayCalendars)})
        control->setEnabled(enabled);
}

// Shows one row's error state on its cell widgets and row header. It handles both directions: a
// row no longer in error gets an empty style sheet and an empty tool tip, which remove the earlier
// marking.
void WorkingHourGroupMasterDialog::paintRows(QTableWidget& grid, int row, const QString& background)
{
    // The row's cells are widgets of their own, so the colour is theirs.
    const QString style =
        background == Color_NG ? QStringLiteral("QLineEdit, QComboBox { background-color: lightcoral; }") : QString();
    for (int column = 0; column < grid.columnCount(); ++column)
        if (QWidget* cell = grid.cellWidget(row, column))
            cell->setStyleSheet(style);
    // The header item can be null, as a table creates none by itself.
    if (QTableWidgetItem* header = grid.verticalHeaderItem(row))
        header->setToolTip(background == Color_NG ? Texts::Get("WorkingHourGroupMaster__RowInError") : QString());
}

// Stops at the shorter of entry and grid, so it can run while the two differ: with three rows in
// the entry and two in the grid, rows 0 and 1 are painted.
void WorkingHourGroupMasterDialog::paintWorkingHourRows()
{
    if (!_shownWorkingHours)
        return;
    const auto& rows = _shownWorkingHours->WorkingHours;
    for (int at = 0; at < static_cast<int>(rows.size()) && at < DataGrid_WorkingHours->rowCount(); ++at)
        paintRows(*DataGrid_WorkingHours, at, rows[static_cast<std::size_t>(at)]->Background);
}

void WorkingHourGroupMasterDialog::paintHolidayRows()
{
    if (!_shownHolidays)
        return;
    const auto& rows = _shownHolidays->HolidayCalendars;
    for (int at = 0; at < static_cast<int>(rows.size()) && at < DataGrid_HolidayCalendars->rowCount(); ++at)
        paintRows(*DataGrid_HolidayCalendars, at, rows[static_cast<std::size_t>(at)]->Background);
}

// Items without such a box are skipped, so a position in the result equals the list row just as
// long as every item has one. fillNameList() ensures that, and returnToEntryInError() depends on
// it.
std::vector<ExTextBoxControl*> WorkingHourGroupMasterDialog::listBoxes(const QListWidget& list) const
{
    std::vector<ExTextBoxControl*> boxes;
    for (int at = 0; at < list.count(); ++at)
        if (auto* box = qobject_cast<ExTextBoxControl*>(list.itemWidget(list.item(at))))
            boxes.push_back(box);
    return boxes;
}

// Builds the menu for either grid. A row below 0 or past the end clears the selection and yields
// New alone; a real row is selected first and also gets the move and delete items.
std::unique_ptr<QMenu> WorkingHourGroupMasterDialog::DataGrid_RightTapped(QTableWidget& grid, int row)
{
    const bool working = grid.objectName() == QLatin1String("DataGrid_WorkingHours");
    const int rows = grid.rowCount();
    if (row >= rows)
        row = -1;
    if (row >= 0)
        grid.selectRow(row);
    else
        grid.clearSelection();
    // An error on either side disables New for both, so no further row is added from here before
    // it is corrected.
    const bool inError = WorkingHourErrorFlg() || HolidayCalendarErrorFlg();
    auto menu = std::make_unique<QMenu>(this);
    // The actions run after this method has returned, so side and row are captured by value. The
    // move and delete items therefore act on the row clicked, whatever is selected later.
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_New", !inError, [this, working] {
        if (working)
            AddWorkingHour();
        else
            AddHolidayCalendar();
    });
    if (row < 0)
        return menu;
    // The row count comes from the selected entry. It stays -1 when no entry is selected, and that
    // disables moving down.
    int entryRows = -1;
    if (working) {
        if (const WorkTimeEntry entry = selectedWorkTimeEntry())
            entryRows = static_cast<int>(entry->WorkingHours.size());
    } else if (const CalendarEntry entry = selectedCalendarEntry())
        entryRows = static_cast<int>(entry->HolidayCalendars.size());
    menu->addSeparator();
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_MoveUp", row != 0, [this, working, row] {
        if (working)
            MoveUpWorkingHour(row);
        else
            MoveUpHolidayCalendar(row);
    });
    // With three rows, row 2 cannot move down because 2 + 1 equals the count, while row 0 can;
    // moving up is barred for row 0 above.
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_MoveDown", entryRows >= 0 && row + 1 != entryRows,
                        [this, working, row] {
                            if (working)
                                MoveDownWorkingHour(row);
                            else
                                MoveDownHolidayCalendar(row);
                        });
    menu->addSeparator();
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_Delete", true, [this, working, row] {
        if (working)
            DeleteWorkingHour(row);
        else
            DeleteHolidayCalendar(row);
    });
    return menu;
}

// Selects the clicked entry, shows its rows and builds the menu for it. An error on the list's own
// side comes first: the selection goes back to the faulty entry and null is returned in place of a
// menu.
std::unique_ptr<QMenu> WorkingHourGroupMasterDialog::List_RightTapped(QListWidget& list, int entry)
{
    const bool working = &list == List_WorkingHours;
    if (working ? WorkingHourErrorFlg() : HolidayCalendarErrorFlg()) {
        list.setCurrentRow(working ? WorkingHourErrorIndex : HolidayCalendarErrorIndex);
        return nullptr;
    }
    if (entry >= 0 && entry < list.count())
        list.setCurrentRow(entry);
    else
        list.setCurrentRow(-1);
    // Runs with the new current row already set. The row is then read back from the list, not
    // taken from the parameter, so an index out of range counts as no selection.
    SetWorkingAndHoliday();
    const int selected = list.currentRow();
    if (selected >= 0) {
        if (working)
            showWorkingHours(selectedWorkTimeEntry());
        else
            showHolidays(selectedCalendarEntry());
    }
    // Asked again for both sides: another entry may be shown by now, and the first check covered
    // one side only.
    const bool inError = WorkingHourErrorFlg() || HolidayCalendarErrorFlg();
    auto menu = std::make_unique<QMenu>(this);
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_New", !inError, [this, working] {
        if (working)
            AddWorkingHourGroups();
        else
            AddHolidayCalendarGroups();
    });
    if (selected >= 0) {
        menu->addSeparator();
        // Entry 0 cannot be deleted here, so this menu never empties the list.
        MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_Delete", selected != 0, [this, working, selected] {
            if (working)
                DeleteWorkingHourGroups(selected);
            else
                DeleteHolidayCalendarGroups(selected);
        });
    }
    return menu;
}

// Connects caption, list and grid of one side to its handlers. The lambdas keep references to the
// widgets, so these must live as long as the connections; the build methods pass children of the
// dialog.
void WorkingHourGroupMasterDialog::wireSide(QLabel& caption, QListWidget& list, QTableWidget& grid,
                                            std::unique_ptr<QMenu> (WorkingHourGroupMasterDialog::*captionMenu)(),
                                            void (WorkingHourGroupMasterDialog::*tapped)(),
                                            void (WorkingHourGroupMasterDialog::*dragStarting)(int),
                                            void (WorkingHourGroupMasterDialog::*drop)(int))
{
    connect(&caption, &QWidget::customContextMenuRequested, this,
            [this, &caption, captionMenu](QPoint at) { MasterGrid::ExecMenu((this->*captionMenu)(), caption, at); });
    connect(&list, &QListWidget::itemClicked, this, [this, tapped] { (this->*tapped)(); });
    connect(&list, &QWidget::customContextMenuRequested, this, [this, &list](QPoint at) {
        // A click below the last item finds none and passes -1, which clears the selection and
        // offers New alone.
        const QListWidgetItem* item = list.itemAt(at);
        MasterGrid::ExecMenu(List_RightTapped(list, item ? list.row(item) : -1), *list.viewport(), at);
    });
    MasterGrid::RouteGridContextMenu(grid, [this, &grid](int row, QPoint at) {
        MasterGrid::ExecMenu(DataGrid_RightTapped(grid, row), *grid.viewport(), at);
    });
    // A finished drag arrives as one pair and is passed on as two steps whose order matters:
    // dragging row 2 onto row 0 calls dragStarting(2), then drop(0).
    MasterGrid::RouteRowDrag(grid, [this, dragStarting, drop](int from, int to) {
        (this->*dragStarting)(from);
        (this->*drop)(to);
    });
}

// Locks the list during an error so that no other entry can be chosen. The tree needs both sides
// free, and the other list's enabled state stands for that side: if the working hours are in error
// and the holidays report none, the tree stays locked.
void WorkingHourGroupMasterDialog::holdForError(QListWidget& list, bool inError, const QListWidget& otherSide)
{
    list.setEnabled(!inError);
    Tree_WorkingGroup->setEnabled(!inError && otherSide.isEnabled());
}

// Selects the entry and gives its text box the focus. An index outside the boxes, such as -1,
// still goes to the list but moves no focus.
void WorkingHourGroupMasterDialog::returnToEntryInError(QListWidget& list, int errorIndex)
{
    list.setCurrentRow(errorIndex);
    const std::vector<ExTextBoxControl*> boxes = listBoxes(list);
    if (errorIndex < 0 || errorIndex >= static_cast<int>(boxes.size()))
        return;
    // In an active window setFocus() delivers the focus events before it returns, so the flag
    // covers exactly that span and lets handlers tell this focus change from one made by the user.
    _refocusing = true;
    boxes[static_cast<std::size_t>(errorIndex)]->TextBox()->setFocus();
    _refocusing = false;
}

// Fills a list with one editable name box per entry, for sets and calendars alike. Whatever
// differs between the two comes in as member pointers.
template <class Group>
void WorkingHourGroupMasterDialog::fillNameList(
    QListWidget& list, const std::vector<std::shared_ptr<Group>>& entries,
    void (WorkingHourGroupMasterDialog::*textChanged)(ExTextBoxControl&, Group&),
    void (WorkingHourGroupMasterDialog::*lostFocus)(),
    void (WorkingHourGroupMasterDialog::*gotFocus)(const std::shared_ptr<Group>&))
{
    list.clear();
    for (const std::shared_ptr<Group>& entry : entries) {
        // The item adds itself to the list, which then owns it, and setItemWidget() hands over the
        // box as well. The size hint is set explicitly because an item does not take its height
        // from its widget.
        auto* item = new QListWidgetItem(&list);
        ExTextBoxControl* box = MasterGrid::FilledBox(entry->Name, ValidationType::None, false);
        item->setSizeHint(box->sizeHint());
        list.setItemWidget(item, box);
        // Focus here chooses; it comes from a click, never from the window handing out its first focus.
        box->TextBox()->setFocusPolicy(Qt::ClickFocus);
        // The handlers hold the entry weakly: when Show() replaces the entries, a box that is
        // still around does not keep an old one alive, and its handlers do nothing once the entry
        // is gone.
        const std::weak_ptr<Group> weak = entry;
        connect(box, &ExTextBoxControl::TextEdited, this, [this, box, weak, textChanged] {
            if (const auto alive = weak.lock())
                (this->*textChanged)(*box, *alive);
        });
        connect(box, &ExTextBoxControl::LostFocus, this, [this, lostFocus] { (this->*lostFocus)(); });
        MasterGrid::OnFocusIn(*box->TextBox(), [this, weak, gotFocus] {
            if (const auto alive = weak.lock())
                (this->*gotFocus)(alive);
        });
        // The box covers its item, so a right click lands on the box and not on the list. With
        // this policy it opens the entry's menu in place of the text box's own.
        box->TextBox()->setContextMenuPolicy(Qt::CustomContextMenu);
        // The vector is captured by reference and searched at the time of the click, so the index
        // is right even after entries have moved. The caller must therefore pass a vector that
        // outlives the boxes, not a temporary. An entry no longer in it gives -1.
        connect(box->TextBox(), &QWidget::customContextMenuRequested, this,
                [this, &list, &entries, box, weak](QPoint at) {
                    const auto alive = weak.lock();
                    const auto found = std::ranges::find(entries, alive);
                    const int index = found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
                    MasterGrid::ExecMenu(List_RightTapped(list, index), *box->TextBox(), at);
                });
    }
}

// The template's body stands in this source file, so other translation units can link to it just
// for the types instantiated here; a further group type needs its own line.
template void WorkingHourGroupMasterDialog::fillNameList<app::WorkingHourGroup>(
    QListWidget&, const std::vector<std::shared_ptr<app::WorkingHourGroup>>&,
    void (WorkingHourGroupMasterDialog::*)(ExTextBoxControl&, app::WorkingHourGroup&),
    void (WorkingHourGroupMasterDialog::*)(),
    void (WorkingHourGroupMasterDialog::*)(const std::shared_ptr<app::WorkingHourGroup>&));
template void WorkingHourGroupMasterDialog::fillNameList<app::HolidayCalendarGroup>(
    QListWidget&, const std::vector<std::shared_ptr<app::HolidayCalendarGroup>>&,
    void (WorkingHourGroupMasterDialog::*)(ExTextBoxControl&, app::HolidayCalendarGroup&),
    void (WorkingHourGroupMasterDialog::*)(),
    void (WorkingHourGroupMasterDialog::*)(const std::shared_ptr<app::HolidayCalendarGroup>&));

} // namespace quorvik::app
