#pragma once

#include "app/controls/dialog_bases.h"
#include "app/production/station_info.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "models/document/activities/station_activity.h"
#include "models/document/core/document_object.h"

#include <QCoro/QCoroTask>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;

namespace quorvik::models {
class Assignee;
class Product;
class ProductionProcess;
class Project;
class StaticTransportActivity;
class Tooling;
class TransportActivity;
class TransportWork;
class WorkingHourGroup;
} // namespace quorvik::models

namespace quorvik::app {

class ExtTransportActivity;
class GridView;
class ProjectPane;
class StaticTransportInfo;
class StationActivityTableModel;
class StaticTransportTableModel;
class TransportActivityTableModel;

/// The activity dialog of a project pane: for the production process chosen in its filter it edits the transport
/// activities (first tab) and the station activities with their tooling activities; the third tab edits the static
/// transports of the first layout. Each table exchanges its activities with spreadsheets as clipboard text.
///
/// The pane makes the dialog once and keeps it; every opening rebuilds the choice lists, the filter and the tables
/// from the live project, and a return from a sub-dialog refreshes only the rows of the activity it edited.
class ActivityDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    // Column tags: handlers tell columns apart by these, never by position.
    static inline const QString TAG_KEY_ENABLE = QStringLiteral("Enable");
    static inline const QString TAG_KEY_PRODUCT = QStringLiteral("Product");
    static inline const QString TAG_KEY_MODULE_STATION_SOURCE = QStringLiteral("Module/Station_Source");
    static inline const QString TAG_KEY_PROCESS_SOURCE = QStringLiteral("Process_Source");
    static inline const QString TAG_KEY_MODULE_STATION_NEXT = QStringLiteral("Module/Station_Next");
    static inline const QString TAG_KEY_PROCESS_NEXT = QStringLiteral("Process_Next");
    static inline const QString TAG_KEY_ASSIGNMENTS = QStringLiteral("Assignments");
    static inline const QString TAG_KEY_TRANSFER_TIME = QStringLiteral("TransferTime");
    static inline const QString TAG_KEY_BEHAVIOR = QStringLiteral("Behavior");
    static inline const QString TAG_KEY_SA_PRODUCT = QStringLiteral("Product_SA");
    static inline const QString TAG_KEY_SA_PROCESS = QStringLiteral("Process_SA");
    static inline const QString TAG_KEY_SA_ASSIGNMENTS = QStringLiteral("Assignments_SA");
    static inline const QString TAG_KEY_SA_WORK_TIME = QStringLiteral("Worktime_SA");
    static inline const QString TAG_KEY_SA_DISPERSION = QStringLiteral("Dispersion_SA");
    static inline const QString TAG_KEY_SA_DEFECTIVES = QStringLiteral("Defectives_SA");
    static inline const QString TAG_KEY_SA_POSITION = QStringLiteral("Position_SA");
    static inline const QString TAG_KEY_SA_BEHAVIOR = QStringLiteral("Behavior_SA");
    static inline const QString TAG_KEY_SA_ACTIVATION = QStringLiteral("Activation_SA");
    /// The tag of every assignments cell, in all tables.
    static inline const QString TAG_CELL_ASSIGNMENTS = QStringLiteral("Assignments");
    /// Where a column keeps its tag: the header data of the grid's model under this role.
    static constexpr int TAG_ROLE = Qt::UserRole + 40;

    // The header lines of the clipboard texts.
    static inline const QString TransportActivityHeader =
        QStringLiteral("Enabled\tProduct\tStation\tStationName\tProcess\tProcessName\tNextStation\tNextStationName\t"
                       "NextProcess\tNextProcessName\tTransferTime\tAssignments\tHeadcount\tWorkerBehavior\tBehavior");
    static inline const QString StationActivityHeader1 =
        QStringLiteral("Product\tStation\tStationName\tProcess\tProcessName\tAssignments\tHeadcount\tWorkerBehavior\t"
                       "WorkTime\tDispersion\tDefectives\tWorkPosition\tBehavior\tActivation");
    static inline const QString StationActivityHeader2 =
        QStringLiteral("\tStartupCondition\tToolingResource\tUsageQuantity\tOperation\tAssignments\tHeadcount\t"
                       "WorkerBehavior\tWorkTime\tWorkPosition\tBehavior");

    using TransportRows = std::vector<std::shared_ptr<ExtTransportActivity>>;

    explicit ActivityDialog(QWidget* pane);
    ~ActivityDialog() override;

    // ---- Frame: state ----

    std::map<models::ToolingCondition, QString> StartConditionClip;
    std::map<models::ToolingOperation, QString> ToolOperationClip;
    /// The filter's entries, by production-process name in name order.
    NamedChoices<Ref<models::ProductionProcess>> ProductionProcessNameList;
    std::vector<StartConditionInfo> StartConditionList;
    NamedChoices<Ptr<models::Tooling>> ToolingAssetList;
    std::vector<ToolOperationInfo> ToolOperationList;
    Ref<models::Project> MyProject;
    int ToolingActivityCount = 0;
    int ActiveStationActivityIndex = -1;
    Ptr<models::ProductionProcess> SelectedProductionProcess;
    std::shared_ptr<StationInfo> TargetStationInfo;
    Ptr<models::StationActivity> TargetStationActivity;
    std::shared_ptr<ToolingInfo> TargetToolingInfo;
    Ptr<models::ToolingActivity> TargetToolingActivity;
    std::shared_ptr<StaticTransportInfo> TargetStaticTransportInfo;
    Ptr<models::StaticTransportActivity> TargetStaticTransportActivity;
    TransportRows TransportActivityList;
    /// The rows of the first drawing of each filter position since the dialog was opened with an empty map.
    std::map<int, TransportRows> TransportActivityListDic;
    /// The product choices of the transport rows of the last drawing.
    NamedChoices<Ptr<models::Product>> ProductList;
    /// The station groups in the order they were first met.
    std::vector<std::shared_ptr<StationInfoCollection>> StationInfoCollections;
    std::vector<std::shared_ptr<ToolingInfo>> ToolingInfoList;
    std::vector<std::shared_ptr<StaticTransportInfo>> StaticTransportInfoList;
    /// The groups as the station grid shows them: sorted by key.
    std::vector<std::shared_ptr<StationInfoCollection>> StationInfoCollectionViewSource;
    int MappingRowIndex = -1;

    // ---- Frame: operations ----

    /// Prepares the choice lists and menus and draws the three tables; the flag has no effect.
    void show(bool flag = false);
    /// Brings the assignment text of the rows of the given activities up to date, without redrawing.
    void showBack(Ptr<models::TransportActivity> transport, Ptr<models::StationActivity> station,
                  Ptr<models::ToolingActivity> tooling, Ptr<models::StaticTransportActivity> staticTransport);
    /// Rebuilds the filter first when asked, then redraws the three tables with the first rows selected.
    void ReloadActivity(bool reloadFilter);
    void ReloadProductionProcessNameList();
    void CBox_Process_Loaded();
    void CBox_Process_SelectionChanged();
    void ReloadToolingAssetList();
    /// The start-condition, tooling and tool-operation choices of the tooling rows, anew from the project.
    void PrepareChoiceLists();
    void SetToolingParamLists();
    void SetSelectedItem();
    void InitializeSelectedItem();
    /// The row of `grid` at a point of its viewport; -1 when there is none.
    static int GetDataGridRowIndex(const QTableView& grid, const QPoint& position);
    /// A cell editor is about to open: marks the selected transport row and opens a drop-down's list at once.
    void DGrid_PreparingCellForEdit(QWidget* editor);
    void CloseWindow();
    void CloseButton_Click() { CloseWindow(); }
    /// The production process chosen in the filter, or none.
    Ptr<models::ProductionProcess> FilterSelection() const;

    /// The assignments as "group\member, group" texts; a member without a name is named "EMPTY" and a number.
    static QString GetAssignmentsValue(const List<Ref<models::Assignee>>& assignments);
    static QString GetAssignmentsValue(const models::ObjectList<models::Assignee>& assignments)
    {
        return GetAssignmentsValue(assignments.Items());
    }
    /// The name behind the names of its group and the group's ancestors, each followed by "\".
    static QString GetWorkingHourGroupPath(Ptr<models::WorkingHourGroup> group, const QString& name);
    /// The names of the ports and nodes a static transport stops at, joined by "-".
    static QString GetTransportWorkValue(const models::ObjectList<models::TransportWork>& works);
    /// The text on the clipboard, or none when it holds no text.
    QCoro::Task<std::optional<QString>> GetClipboardText();
    void UpdateMyActivityList(models::StationActivity& activity);
    void ClearAllMyActivityList(const List<Ref<models::StationActivity>>& activities);

    // ---- Clipboard menu ----

    void OutputMenu_Click();
    void OutputAllMenu_Click();
    QCoro::Task<> UpdateMenu_Click();
    QCoro::Task<> RemoveMenu_Click();
    /// True while the transport tab is the one shown.
    bool IsTransportTabSelected() const;

    // ---- Station activity table ----

    void DrawStationActivity();
    std::shared_ptr<StationInfoCollection> GetStationsGroup(models::ProductionProcess& productionProcess,
                                                            const QString& key,
                                                            const Ref<models::StationActivity>& activity,
                                                            std::shared_ptr<StationInfoCollection> group);
    /// Builds the row of an activity in a group, with its tooling rows and product choices.
    std::shared_ptr<StationInfo> CreateStationInfo(StationInfoCollection& group,
                                                   const Ref<models::StationActivity>& activity);
    std::shared_ptr<ToolingInfo> CreateToolingInfo(const Ref<models::StationActivity>& activity,
                                                   const Ref<models::ToolingActivity>& tooling);
    /// The header text of a group: "description(name)" of its first row's station.
    static QString DGrid_StationActivity_LoadingRowGroup(const StationInfoCollection& group);
    void DGrid_StationActivity_RightTapped(const QPoint& position);
    void DGrid_StationActivity_DoubleTapped(const QModelIndex& index);
    void DGrid_StationActivity_BeginningEdit(const QModelIndex& index);
    void DGrid_StationActivity_CurrentCellChanged();
    /// The height of a row's tooling grid: 0 while hidden, else 28 and 32 for every tooling row.
    static int DGrid_StationActivity_LoadingRowDetails(const StationInfo& row);
    void StationActivity_AddActivity_Click();
    void StationActivity_DeleteActivity_Click();
    void StationActivity_Dispersion_LostFocus(StationInfo& row, const QString& text);
    void StationActivity_Defectives_LostFocus(StationInfo& row, const QString& text);
    void StationActivity_ProductList_GettingFocus(QComboBox& box);
    void StationActivity_ProductList_LostFocus(QComboBox& box);
    void StationActivity_ProductList_DropDownClosed(StationInfo& row, Ptr<models::Product> product);
    void StationActivity_ProductList_SelectionChanged(StationInfo& row, Ptr<models::Product> product);
    void StationActivity_Tooling_Visibility_Click(StationInfo& row, bool show);
    /// The station row shown at a position of the station grid, or null for a group or details row.
    std::shared_ptr<StationInfo> StationRowAt(int gridRow) const;
    /// The station rows of all groups, in the order shown.
    std::vector<std::shared_ptr<StationInfo>> ShownStationRows() const;
    /// Selects a station row (null clears the selection) and scrolls it into view.
    void SelectStationRow(const std::shared_ptr<StationInfo>& row);
    int SelectedStationRowIndex() const;
    void SelectStationRowIndex(int index);

    // ---- Tooling activity rows ----

    void DGrid_StationActivity_Tooling_Loaded(QTableView& grid);
    void DGrid_StationActivity_Tooling_LoadingRow(const ToolingInfo& row);
    void DGrid_StationActivity_Tooling_RightTapped(QTableView& grid, const std::shared_ptr<StationInfo>& owner,
                                                   const QPoint& position);
    void DGrid_StationActivity_Tooling_BeginningEdit(const std::shared_ptr<StationInfo>& owner, ToolingInfo& row,
                                                     const QString& columnTag);
    void DGrid_StationActivity_Tooling_DoubleTapped(ToolingInfo& row, const QString& cellTag);
    void DGrid_StationActivity_Tooling_SelectionChanged() {}
    void StationActivity_AddToolingActivity_Click();
    void StationActivity_DeleteToolingActivity_Click();
    void DGrid_StationActivity_CBox_StartCondition_SelectionChanged(ToolingInfo& row, const QString& value);
    void DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(ToolingInfo& row, Ptr<models::Tooling> tooling);
    void DGrid_StationActivity_CBox_ToolOperation_SelectionChanged(ToolingInfo& row, const QString& value);
    void DGrid_StationActivity_Text_Quantity_LostFocus(ToolingInfo& row, const QString& text);

    // ---- Station activity matching and copying ----

    static bool IsSameSatationActivity(const models::StationActivity& a, const models::StationActivity& b,
                                       bool withTooling);
    static Ptr<models::StationActivity> GetSameSatationActivity(const models::StationActivity& target,
                                                                const List<Ref<models::StationActivity>>& list,
                                                                bool withTooling);
    static models::StationActivity& CopyStationActivity(const models::StationActivity& source,
                                                        models::StationActivity& destination, bool withCollections);

    // ---- Station activity clipboard text ----

    QString MakeStringStationActivity(const List<Ptr<models::ProductionProcess>>& productionProcesses);
    QCoro::Task<bool> UpdateStationActivity(std::optional<QString> text);
    QCoro::Task<bool> RemoveStationActivity(std::optional<QString> text);
    int SingleCheckStationActivity(const QString& line, int position) const;
    void SetStationActivityParam(models::StationActivity& activity, const QStringList& cells) const;
    void SetToolingActivityParam(models::ToolingActivity& activity, const QStringList& cells) const;
    /// Removes the project's first station activity at the activity's station for its process.
    bool RemoveStationActivity(const models::StationActivity& activity);

    // ---- Transport activity clipboard text ----

    QString MakeStringTransportActivity(const List<Ptr<models::ProductionProcess>>& productionProcesses);
    QCoro::Task<bool> UpdateTransportActivity(std::optional<QString> text);
    QCoro::Task<bool> RemoveTransportActivity(std::optional<QString> text);
    int SingleCheckTransportActivity(const QString& line) const;
    void SetTransportActivityParam(models::TransportActivity& activity, const QStringList& cells) const;
    static bool IsSameTransportActivity(const models::TransportActivity& a, const models::TransportActivity& b);
    static Ptr<models::TransportActivity> GetSameTransportActivity(const models::TransportActivity& target,
                                                                   const List<Ref<models::TransportActivity>>& list);
    static bool CheckUpdateTransportActivity2(const models::TransportActivity& activity,
                                              const ExtTransportActivity& row);
    /// One line of the transport text.
    static QString transportLine(const ExtTransportActivity& row);

    // ---- Transport activity table (activity_dialog_transport.cpp) ----

    void DrawTransportActivity(bool flag = false);
    static List<Ref<models::TransportActivity>>
    CheckTransportActivity(const models::ObjectList<models::TransportActivity>& transports,
                           const models::ObjectList<models::StationActivity>& stationActivities);
    int createTransportActivityList(const models::ObjectList<models::TransportActivity>& transports, int orderIndex,
                                    models::ProductionProcess& productionProcess, TransportRows& rows,
                                    TransportRows& hops);
    void CreateDummyTransportActivity(const NamedChoices<Ptr<models::Product>>& products,
                                      const models::ObjectList<models::StationActivity>& stationActivities,
                                      int orderIndex, models::ProductionProcess& productionProcess, TransportRows& rows,
                                      TransportRows& hops);
    void SetTransportActivity(ExtTransportActivity& row);
    /// The return from the assignments sub-dialog: the first row of `TransportActivityList` whose `originalActivity`
    /// is the activity gets a new `Assignments` list with the activity's items, its `assignments` text (members
    /// without a name named "EMPTY" and a counter from 1; paths by GetWorkingHourGroupPath; joined by ",") and a
    /// change of "assignments". False when no row stands for the activity.
    bool RefreshTransportRowAssignments(const models::TransportActivity& activity);
    /// A cell of some grid is about to be edited: sets `Init` of the transport grid's selected row, if any.
    void markSelectedTransportRow();
    void DGrid_TransportActivity_Sorting(int column);
    void DGrid_TransportActivity_RightTapped(const QPoint& position);
    void DGrid_TransportActivity_DoubleTapped(const QModelIndex& index);
    void DGrid_TransportActivity_BeginningEdit(const QModelIndex& index);
    void DGrid_TransportActivity_CellEditEnded(const QModelIndex& index);
    void DGrid_TransportActivity_CurrentCellChanged();
    void DGrid_TransportActivity_PointerEntered(const QPoint& position);
    void DGrid_TransportActivity_PointerMoved(const QPoint& position);
    void DGrid_TransportActivity_PointerExited();
    void DGrid_TransportActivity_CheckBox_Click(ExtTransportActivity& row, std::optional<bool> checked);
    void TransportActivity_ProductList_SelectionChanged(ExtTransportActivity& row, Ptr<models::Product> product);
    void TransportActivity_AddActivity_Click(const std::shared_ptr<ExtTransportActivity>& row);
    QCoro::Task<> TransportActivity_DeleteActivity_Click(std::shared_ptr<ExtTransportActivity> row);
    /// The rows in the order the grid shows them.
    const TransportRows& ShownTransportRows() const;
    /// Shows the rows of TransportActivityList again, in the table's default order.
    void ShowTransportActivityList();
    /// The row menu of a transport row: add, and delete while the table has more than one row.
    QMenu* TransportActivityMenu(const std::shared_ptr<ExtTransportActivity>& row);

    // ---- Static transport table (activity_dialog_static_transport.cpp) ----

    void DrawStaticTransportActivity();
    /// The return from the assignments sub-dialog: the first row of `StaticTransportInfoList` whose `activity` is the
    /// static transport gets `assignments` = its list, `assignmentsString` = GetAssignmentsValue of it and a change
    /// of "assignmentsString". False when no row shows it.
    bool RefreshStaticTransportRowAssignments(const models::StaticTransportActivity& activity);
    void DGrid_StaticTransport_RightTapped(const QPoint& position);
    void DGrid_StaticTransport_BeginningEdit(const QModelIndex& index);
    void DGrid_StaticTransport_CellEditEnded(const QModelIndex& index);
    void DGrid_StaticTransport_CurrentCellChanged();
    void DGrid_StaticTransport_DoubleTapped(const QModelIndex& index);
    void StaticTransportActivity_AddActivity_Click();
    void StaticTransportActivity_DeleteActivity_Click();
    void addStaticTransportClipMenu();
    void OutputMenu_StaticTransport_Click();
    QCoro::Task<> UpdateMenu_StaticTransport_Click();
    /// The row menu of the static transport grid at a row, or below the rows for -1.
    QMenu* StaticTransportMenu(int rowIndex);
    /// The row that the last menu entry was chosen for, as its entries carry it; -1 for none.
    QString StaticTransportMenuParameter = QStringLiteral("-1");
    /// Asks before the static transports of a clipboard text replace those of the first layout.
    QCoro::Task<> applyStaticTransports(List<Ref<models::StaticTransportActivity>> result);

    // Remembered selections, restored after a redraw.
    int _transportColumnIndex = 0;
    int _transportRowIndex = 0;
    int _stationRowIndex = 0;
    int _staticRowIndex = 0;
    int _staticColumnIndex = 0;

private:
    QPointer<QTableView> ActiveToolingDataGrid;
    /// The tooling grid of each station row, by the row's position in the station grid.
    std::map<int, QTableView*> StationActivity_DataGridDic;
    /// The tooling rows by their number: the grid that shows each and its row there.
    std::map<int, std::pair<QTableView*, int>> ToolingActivity_DataGridRowDic;

    QTableView* StationActivity_DataGrid = nullptr;
    QTabWidget* ActivityDialog_TabView = nullptr;
    QToolButton* DButton_Clip = nullptr;
    QComboBox* CBox_Process = nullptr;
    GridView* DGrid_StationActivity = nullptr;
    QTableView* DGrid_TransportActivity = nullptr;
    QToolButton* DButton_Clip_StaticTransport = nullptr;
    QTableView* DGrid_StaticTransport = nullptr;
    /// The pages of the three tabs; the transport and static transport pages are filled by their tables.
    QWidget* TransportActivityPage = nullptr;
    QWidget* StationActivityPage = nullptr;
    QWidget* StaticTransportPage = nullptr;

    ProjectPane* pane() const;
    void buildFrame();
    /// Fills a tab page with one of the activity tables, with its model and delegate: whole rows chosen one at a
    /// time, a menu of its own and no row numbers.
    static void placeTable(QWidget& page, QTableView& table, const QString& name, QAbstractItemModel& model,
                           QAbstractItemDelegate& delegate);
    void buildStationTable();
    /// Fill the transport and static transport pages and make their grids (in the tables' own files).
    void buildTransportTable();
    void buildStaticTransportTable();
    void drawTables();
    QMenu* buildClipMenu();
    /// Builds the station activities of the clipboard lines not skipped and hands each complete one on.
    void buildStationActivities(const QStringList& lines,
                                const std::function<void(const Ref<models::StationActivity>&)>& complete) const;
    /// Whether a clipboard line is a header or blank and so skipped.
    bool isSkippedStationLine(const QString& line) const;
    void putOnClipboard(const QString& text);
    /// The common course of a clipboard update or removal up to the change: the header, every line not skipped
    /// (the first invalid one is reported by its number from 1), then the question. True to go on.
    QCoro::Task<bool> checkClipboardLines(const QStringList& lines, bool headerAccepted,
                                          const std::function<bool(const QString&)>& skipped,
                                          const std::function<bool(const QString&, int)>& valid);
    /// The same check for a station activity text (its two header lines) and for a transport activity text.
    QCoro::Task<bool> checkStationClipboard(const QStringList& lines);
    QCoro::Task<bool> checkTransportClipboard(const std::optional<QString>& text, const QStringList& lines);
    /// Says how many activities were changed or removed, or that none was.
    QCoro::Task<> reportClipboardCount(int count, bool removal);
    /// Lays the sorted groups out in the station grid, with a tooling grid under each row that shows its toolings.
    void showStationGroups();
    QTableView* makeToolingGrid(const std::shared_ptr<StationInfo>& owner);

    StationActivityTableModel* _stationModel = nullptr;
    /// The rows' notifications as the grids follow them; they end with the next drawing.
    std::vector<Connection> _rowConnections;
    TransportActivityTableModel* _transportModel = nullptr;
    StaticTransportTableModel* _staticTransportModel = nullptr;
    /// Set while the product drop-down of a station row has the focus: only then does its choice count.
    QComboBox* _focusedProductBox = nullptr;
    bool _placed = false;
};

} // namespace quorvik::app
