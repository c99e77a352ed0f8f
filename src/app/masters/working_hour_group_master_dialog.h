#pragma once

#include "app/controls/dialog_bases.h"
#include "app/masters/working_hour_group_master_models.h"

#include <QPoint>

#include <map>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvik::models {
class Project;
} // namespace quorvik::models

namespace quorvik::app {

class ExTextBoxControl;
class ProjectPane;

/// Keeps the teams of the project (the working-hour groups, a tree), the working-time sets and the holiday
/// calendars. A team without sub-teams shows its set and calendar; choosing another in the lists gives it that one.
/// While a working time or a holiday is wrong (red), the dialog stays open on the team being edited.
class WorkingHourGroupMasterDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    using Node = std::shared_ptr<TreeItem>;
    using WorkTimeEntry = std::shared_ptr<app::WorkingHourGroup>;
    using CalendarEntry = std::shared_ptr<app::HolidayCalendarGroup>;

    enum WorkingHourColumn
    {
        COLUMN_START_TIME,
        COLUMN_END_TIME,
        COLUMN_WORKING_BEHAVIOR,
        WORKING_HOUR_COLUMNS
    };
    enum HolidayColumn
    {
        COLUMN_START_DAY,
        COLUMN_START_CLOCK,
        COLUMN_END_DAY,
        COLUMN_END_CLOCK,
        COLUMN_HOLIDAY_BEHAVIOR,
        COLUMN_PERIODICITY,
        HOLIDAY_COLUMNS
    };

    static inline const QString Color_OK = QStringLiteral("Transparent");
    static inline const QString Color_NG = QStringLiteral("LightCoral");
    /// The terminate behaviours by the model's value, in the interface language.
    static std::map<int, QString> BehaviorItems;

    explicit WorkingHourGroupMasterDialog(QWidget* pane);
    ~WorkingHourGroupMasterDialog() override;

    // The frame and the tree

    /// Fills the dialog from the pane's project; nothing without a pane.
    void Show();
    /// Closes unless a working time or holiday is in error.
    void CloseWindow();
    bool WorkingHourErrorFlg() const;
    bool HolidayCalendarErrorFlg() const;

    void SelectWorkingAndHoliday(const Node& item);
    void SetWorkingAndHoliday();
    /// Writes the tree's names, parents, sets and calendars into the project's groups.
    void SetWorkingHourGroupsToMaster(const std::vector<Node>& items, Ptr<models::WorkingHourGroup> parent);
    std::vector<Node> BuildTree() const;
    /// Puts a node for the group under its parent's node; false when the parent has no node (yet).
    bool SetChildren(const std::vector<Node>& items, const Ref<models::WorkingHourGroup>& group) const;
    static Node GetTreeItem(const std::vector<Node>& items, const models::WorkingHourGroup& group);
    static bool SearchIsExpanded(const std::vector<Node>& items, const models::WorkingHourGroup& group);
    WorkTimeEntry SearchWorkingHourGroup(const models::WorkingHourGroup& group) const;
    CalendarEntry SearchHolidayCalendarGroup(const models::WorkingHourGroup& group) const;

    /// A tap on the tree, on a node or on free space (null); the same for expanding, collapsing and focusing its name.
    void Tree_WorkingGroup_Tapped(const Node& node);
    void Tree_WorkingGroup_ItemInvoked(const Node& node);
    void Tree_WorkingGroup_Expanding(const Node& node);
    void Tree_WorkingGroup_Collapsed(const Node& node);
    void Text_WorkingGroup_GotFocus(const Node& node);
    void Text_WorkingGroup_TextChanged(ExTextBoxControl& box, TreeItem& node);
    void List_WorkingGroupRoot_Tapped();

    // Tree editing

    /// The menu of a right click on a node, which becomes the current group; null while a row is in error.
    std::unique_ptr<QMenu> Tree_WorkingGroup_RightTapped(const Node& node);
    /// The menu of a right click on the root line; null while a row is in error.
    std::unique_ptr<QMenu> List_WorkingGroupRoot_RightTapped();
    void AddWorkingGroup(const Node& parent);
    void AddWorkingGroupRoot();
    void MoveUpWorkingGroup(const Node& node);
    void MoveDownWorkingGroup(const Node& node);
    void DeleteWorkingGroup(const Node& node);
    /// Takes the node and its branch out of the tree and their groups out of the project.
    void RemoveTreeItem(std::vector<Node>& items, const Node& node);
    /// Rebuilds the tree from the project's groups, keeping each group's expansion.
    void ResetWorkingHourGroups();
    QString GenerateWorkingHourGroupName(int start) const;
    static bool SearchWorkingHpurGroupName(const std::vector<Node>& items, const QString& name, const TreeItem* except);

    // Working times

    void Time_StartTime_TextChanged(ExTextBoxControl& box, WorkingHour& row);
    void Time_EndTime_TextChanged(ExTextBoxControl& box, WorkingHour& row);
    void Combo_WorkingHour_Behavior_SelectionChanged(int key, WorkingHour& row);
    /// Colours every shown working time by whether it overlaps another.
    void CheckWorkingHours();
    void List_WorkingHours_SetError();
    void List_WorkingHours_ClearError();
    void AddWorkingHour();
    void DeleteWorkingHour(int row);
    /// Moves a working time of the chosen set from one row to another, in the rows shown and in the document alike.
    void moveWorkingHour(int from, int to);
    void MoveUpWorkingHour(int row);
    void MoveDownWorkingHour(int row);
    void GridWorkingHours_DragStarting(int row);
    void GridWorkingHours_Drop(int row);
    void List_WorkingHours_Tapped();
    void TextBox_WorkingHour_GotFocus(const WorkTimeEntry& entry);
    void TextBox_WorkingHour_TextChanged(ExTextBoxControl& box, app::WorkingHourGroup& entry);
    void TextBox_WorkingHour_LostFocus();
    void AddWorkingHourGroups();
    void DeleteWorkingHourGroups(int index);
    QString GenerateWorkingHourName(int start) const;
    static void SetDefaultWorking(const std::vector<Node>& items, const WorkTimeEntry& deleted,
                                  const WorkTimeEntry& first);
    std::unique_ptr<QMenu> Text_WorkingHours_RightTapped();

    // Holidays

    void Holiday_StartDateDay_TextChanged(ExTextBoxControl& box, HolidayCalendar& row);
    void Holiday_StartDateTime_TextChanged(ExTextBoxControl& box, HolidayCalendar& row);
    void Holiday_EndDateDay_TextChanged(ExTextBoxControl& box, HolidayCalendar& row);
    void Holiday_EndDateTime_TextChanged(ExTextBoxControl& box, HolidayCalendar& row);
    void HolidayCalendar_Periodicity_TextChanged(ExTextBoxControl& box, HolidayCalendar& row);
    void Combo_HolidayCalendar_Behavior_SelectionChanged(int key, HolidayCalendar& row);
    void List_HolidayCalendars_SetError();
    void List_HolidayCalendars_ClearError();
    void AddHolidayCalendar();
    void DeleteHolidayCalendar(int row);
    /// Moves a holiday of the chosen calendar from one row to another, in the rows shown and in the document alike.
    void moveHoliday(int from, int to);
    void MoveUpHolidayCalendar(int row);
    void MoveDownHolidayCalendar(int row);
    void GridHolidayCalendars_DragStarting(int row);
    void GridHolidayCalendars_Drop(int row);
    void List_HolidayCalendars_Tapped();
    void Text_HolidayCalendar_GotFocus(const CalendarEntry& entry);
    void Text_HolidayCalendar_TextChanged(ExTextBoxControl& box, app::HolidayCalendarGroup& entry);
    void Text_HolidayCalendar_LostFocus();
    void AddHolidayCalendarGroups();
    void DeleteHolidayCalendarGroups(int index);
    QString GenerateHolidayCalendarName(int start) const;
    static void SetDefaultHoliday(const std::vector<Node>& items, const CalendarEntry& deleted,
                                  const CalendarEntry& first);
    std::unique_ptr<QMenu> Text_HolidayCalendar_RightTapped();

    // Shared by both sides

    /// The menu of a right click on a row of either grid (-1: where no row is).
    std::unique_ptr<QMenu> DataGrid_RightTapped(QTableWidget& grid, int row);
    /// The menu of a right click on an entry of either list (-1: where no entry is); null while that side is in error.
    std::unique_ptr<QMenu> List_RightTapped(QListWidget& list, int entry);
    /// Has a side's caption, list and grid answer the pointer: the menus, a click on an entry and a row dragged along.
    void wireSide(QLabel& caption, QListWidget& list, QTableWidget& grid,
                  std::unique_ptr<QMenu> (WorkingHourGroupMasterDialog::*captionMenu)(),
                  void (WorkingHourGroupMasterDialog::*tapped)(),
                  void (WorkingHourGroupMasterDialog::*dragStarting)(int),
                  void (WorkingHourGroupMasterDialog::*drop)(int));
    /// While a side is in error its list and the tree are held; once it is right again, the tree waits for the other
    /// side.
    void holdForError(QListWidget& list, bool inError, const QListWidget& otherSide);
    /// Selects the entry in error again and gives the keyboard back to its name box.
    void returnToEntryInError(QListWidget& list, int errorIndex);

    // What the dialog shows

    QStringList WorkingGroupRoot;
    std::vector<Node> WorkingGroups;
    std::vector<WorkTimeEntry> WorkTimes;
    std::vector<CalendarEntry> HolidayCalendars;
    Ref<models::Project> MyProject;
    Node SelectedTreeItem;
    std::map<const TreeItem*, QTreeWidgetItem*> TreeViewItemDic;
    int WorkingHourErrorIndex = -1;
    int HolidayCalendarErrorIndex = -1;
    QString NewWorkingGroupName;
    int DragWorkingHourIndex = -1;
    std::shared_ptr<WorkingHour> DragWorkingHour;
    std::shared_ptr<WorkingHour> DropWorkingHour;
    int DragHolidayCalendarIndex = -1;
    std::shared_ptr<HolidayCalendar> DragHolidayCalendar;
    std::shared_ptr<HolidayCalendar> DropHolidayCalendar;

    /// The set and calendar whose rows the grids show, if any.
    const WorkTimeEntry& ShownWorkingHours() const { return _shownWorkingHours; }
    const CalendarEntry& ShownHolidays() const { return _shownHolidays; }

protected:
    /// A press on the tree's free space clears the current group.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// What the tree shows goes into the project's groups when the dialog is closed or put away.
    void hideEvent(QHideEvent* event) override;

private:
    QListWidget* List_WorkingGroupRoot = nullptr;
    QTreeWidget* Tree_WorkingGroup = nullptr;
    QLabel* Text_WorkingHours = nullptr;
    QListWidget* List_WorkingHours = nullptr;
    QTableWidget* DataGrid_WorkingHours = nullptr;
    QLabel* Text_HolidayCalendar = nullptr;
    QListWidget* List_HolidayCalendars = nullptr;
    QTableWidget* DataGrid_HolidayCalendars = nullptr;

    ProjectPane* pane() const;
    void buildForm();
    QWidget* buildTreeSide();
    QWidget* buildWorkingHourSide();
    QWidget* buildHolidaySide();

    // The tree control
    void fillTree();
    QTreeWidgetItem* addTreeWidgetItem(const Node& node, QTreeWidgetItem* parent);
    Node makeNode(const Ref<models::WorkingHourGroup>& group) const;
    /// The node of a group just added: it works the first set and calendar.
    Node newNode(const QString& name, const Ref<models::WorkingHourGroup>& group) const;
    /// A new line of the tree: the group just added is selected.
    void TreeViewItem_Loaded(const TreeItem& node, QTreeWidgetItem* item);
    void refreshNodeWeight(const TreeItem& node);
    Node nodeOf(const QTreeWidgetItem* item) const;
    void selectContainer(const Node& node);
    void makeCurrent(QTreeWidgetItem* item);
    /// Sends the tree back to the group being edited; true while a row is in error.
    bool refuseWhileInError();
    void chooseGroup(const Node& node);
    void setSideControlsEnabled(bool enabled);

    // The lists and grids
    void fillWorkingTimeList();
    void fillCalendarList();
    /// Fills a list of set or calendar names, one name box for each entry, wired to the side's handlers.
    template <class Group>
    void fillNameList(QListWidget& list, const std::vector<std::shared_ptr<Group>>& entries,
                      void (WorkingHourGroupMasterDialog::*textChanged)(ExTextBoxControl&, Group&),
                      void (WorkingHourGroupMasterDialog::*lostFocus)(),
                      void (WorkingHourGroupMasterDialog::*gotFocus)(const std::shared_ptr<Group>&));
    void showWorkingHours(const WorkTimeEntry& entry);
    void showHolidays(const CalendarEntry& entry);
    void addWorkingHourCells(int at);
    void addHolidayCells(int at);
    void paintRows(QTableWidget& grid, int row, const QString& background);
    void paintWorkingHourRows();
    void paintHolidayRows();
    int selectedWorkTime() const;
    int selectedCalendar() const;
    WorkTimeEntry selectedWorkTimeEntry() const;
    CalendarEntry selectedCalendarEntry() const;
    void selectWorkTime(int index);
    void selectCalendar(int index);
    std::vector<ExTextBoxControl*> listBoxes(const QListWidget& list) const;

    void markWorkingHourError(WorkingHour& row);
    void markHolidayError(HolidayCalendar& row);
    /// Reads a holiday's texts and writes its start or end; colours the row.
    void checkHoliday(HolidayCalendar& row, bool writeBegin, bool writeEnd);
    void writeBack();

    /// The node of each item of the tree control.
    std::map<const QTreeWidgetItem*, Node> _nodes;
    WorkTimeEntry _shownWorkingHours;
    CalendarEntry _shownHolidays;
    bool _refocusing = false;
    bool _placed = false;
};

} // namespace quorvik::app
