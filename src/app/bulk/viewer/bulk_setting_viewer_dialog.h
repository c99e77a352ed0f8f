#pragma once

#include "app/bulk/viewer/bulk_setting_rows.h"
#include "app/controls/dialog_bases.h"
#include "base/ref.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QHBoxLayout;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace quorvik::models {
class ProductionProcess;
class ProductionSchedule;
class Project;
enum class ToolingCondition;
enum class ToolingOperation;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class ProcessPane;
class ProjectPane;
template <class Row>
class ViewerGridModel;

/// The fixed texts of the viewer: the clipboard and text headers and the next-process words.
struct BulkSettingViewerTexts
{
    static const QString ProcessHeader;
    static const QString PlacementHeader;
    static const QString TransportActivityHeader;
    static const QString StationActivityHeader1;
    static const QString StationActivityHeader2;
    static const QString PlanningHeader;
    /// The destination of a material that comes in from outside the flow.
    static const QString LocalIn;
    /// The destination of a part that leaves the flow without a receiving process.
    static const QString LocalOut;
    /// The destination of the finished product.
    static const QString FinalProduction;
    static const QString AddIndividualProcessColumnName;
    static const QString AddIndividualProcessHeader;
};

/// The bulk setting viewer of a project pane: the production set-up of the project as five tabs of rows or text
/// (production processes, placement, transport activities, station activities and planning) that the user edits
/// and copies to and from the clipboard. Update checks every row of the shown tab, asks, and writes the tab into
/// the live project; the pane is then reloaded. Edits stay in the dialog until then, and each opening rebuilds the
/// two grids from the project.
class BulkSettingViewerDialog : public FloatingDialogBase, public BulkSettingViewerTexts
{
    Q_OBJECT

public:
    /// The tabs, by position.
    enum Tab
    {
        ProductionProcessTab,
        PlacementTab,
        TransportActivityTab,
        StationActivityTab,
        PlanningTab,
    };

    explicit BulkSettingViewerDialog(QWidget* pane);
    ~BulkSettingViewerDialog() override;

    /// Fills the viewer from the project of its pane; the pane calls it at every opening.
    void show(LayoutPane* layoutPane, ProcessPane* processPane);
    /// Hides the viewer through its pane.
    void CloseWindow();

    // The buttons.

    QCoro::Task<> Button_Update_Click();
    void Button_Detail_Click();
    void Button_Close_Click() { CloseWindow(); }

    /// The menu of a grid for a right click at `at` (viewport coordinates) in the grid of the shown tab. The row
    /// under the point, when there is one and it is not selected, becomes the selection first.
    std::unique_ptr<QMenu> DataGrid_RightTapped(QTableView& grid, const QPoint& at);
    /// A cell's editor about to show: a choice opens its list at once.
    void DataGrid_PreparingCellForEdit(QWidget* editor);
    /// The row of the grid under a point of its viewport; null below the rows.
    std::shared_ptr<Observable> GetDataGridRowValue(QTableView& grid, const QPoint& at) const;

    // The rows of the two grids. After changing one of the row lists, call the matching RefreshGrid.

    std::vector<ProcessRow> ProcessesModel;
    std::vector<ProcessRow> DeletedProcessesModel;
    std::vector<PlacementRow> PlacementModel;
    std::vector<PlacementRow> DeletedPlacementModel;
    /// Shows the rows anew after the list of rows changed.
    void RefreshProcessGrid();
    void RefreshPlacementGrid();
    /// The selected rows of a grid, in grid order.
    std::vector<ProcessRow> SelectedProcessRows() const;
    std::vector<PlacementRow> SelectedPlacementRows() const;

    Ref<models::Project> MyProject;
    ProjectPane* MyParent = nullptr;
    LayoutPane* MyLayoutPane = nullptr;
    ProcessPane* MyProcessPane = nullptr;
    /// The production processes by name, in name order; the items of the two activity tabs' boxes.
    std::map<std::string, Ptr<models::ProductionProcess>, std::less<>> ProductionProcessNameList;
    std::map<models::ToolingCondition, QString> StartConditionList;
    std::map<models::ToolingOperation, QString> ToolOperationList;
    /// The schedules by the names the viewer gives them, in the order of the project.
    std::vector<std::pair<QString, Ptr<models::ProductionSchedule>>> PlanningList;

    // The production-process tab.

    void ViewProductionProcessList();
    void ReloadProductionProcessNameList();
    void AddAllProductIndividualProceeAndCopyProcess();
    /// Checks the rows, asks, writes them into the project and rebuilds both grids; false when nothing was
    /// written.
    QCoro::Task<bool> UpdateProductionProcess();

    // The placement tab.

    void ViewPlacement();
    void SetToolingParamLists();
    QCoro::Task<bool> UpdatePlacement();

    // The planning tab's schedule list, which every opening rebuilds.

    void SetPlanningLists();

    // The clipboard and row commands of the two grids, and the three text tabs.

    /// The clipboard text of rows: the header line, then one line per row, without line ends.
    QStringList createCopyProcessTexts(const std::vector<ProcessRow>& rows) const;
    void CopyProcess();
    void PasteProcess();
    void InsertCopiedProcess();
    void AddProcess();
    void DeleteProcess();
    void ReplaceAllProcess();
    void CopyPlacement();
    void PastePlacement();
    void InsertCopiedPlacement();
    void AddPlacement();
    void DeletePlacement();
    void ReplaceAllPlacement();
    QCoro::Task<bool> UpdateTransportActivity();
    QCoro::Task<bool> UpdateStationActivity();
    QCoro::Task<bool> UpdatePlanning();
    void CBox_TransportActivity_ProductionProcess_SelectionChanged();
    void CBox_StationActivity_ProductionProcess_SelectionChanged();
    void CBox_Planning_SelectionChanged();
    /// The text of a tab for the chosen production process or schedule; the header alone for none.
    void ViewTransportActivity(Ptr<models::ProductionProcess> productionProcess);
    void ViewStationActivity(Ptr<models::ProductionProcess> productionProcess);
    void ViewPlanning(Ptr<models::ProductionSchedule> schedule);
    /// Builds the text of each text tab that holds none for the entry its box has chosen. An opening chooses
    /// without rebuilding, so that edits outlive it; a text never built would otherwise stay empty until the user
    /// chose another entry, which a project of one production process or one schedule does not offer.
    void ShowUnbuiltTextTabs();
    /// The clipboard's text split at every CR LF, empty lines kept; none when it holds no text.
    static std::optional<QStringList> GetClipboardText();
    /// Fills a placement row's texts, and the boxes shown for them, from one clipboard line.
    static void SetPlacementValueFromText(BulkSetting_Placement& row, const QString& line);
    /// A text copied with one line per product, reduced to the process-tab text of its lines marked "TRUE".
    static QStringList removeNotConfiguredProcessLines(const QStringList& lines);

    // The named parts of the dialog.

    ViewerGridModel<BulkSetting_ProductionProcess>& ProcessGrid() const { return *_processGrid; }
    ViewerGridModel<BulkSetting_Placement>& PlacementGrid() const { return *_placementGrid; }

private:
    QTabWidget* BulkSettingViewerDialog_TabView = nullptr;
    QTableView* DataGrid_Process = nullptr;
    QTableView* DataGrid_Placement = nullptr;
    QPlainTextEdit* Text_TransportActivity = nullptr;
    QComboBox* CBox_TransportActivity_ProductionProcess = nullptr;
    QPlainTextEdit* Text_StationActivity = nullptr;
    QComboBox* CBox_StationActivity_ProductionProcess = nullptr;
    QPlainTextEdit* Text_Planning = nullptr;
    QComboBox* CBox_Planning = nullptr;
    QPushButton* Button_Detail = nullptr;
    QPushButton* Button_Update = nullptr;
    QPushButton* Button_Close = nullptr;

    void buildForm();
    /// The columns of the process grid and of the placement grid, each with its check of a typed cell.
    void declareProcessColumns();
    void declarePlacementColumns();
    /// The tabs of the two grids and the three texts.
    QTabWidget* buildTabs();
    /// Detail at the left, Update and Close at the right.
    QHBoxLayout* buildButtons();
    void wireForm();
    /// A text tab, the box that chooses what it shows above the text, each named after its member.
    QWidget* buildTextTab(const char* name, QComboBox*& box, const char* boxName, QPlainTextEdit*& text,
                          const char* textName);
    void connectActivityBoxes(bool on);
    /// The schedule the planning tab's box has chosen; none when it has chosen nothing.
    Ptr<models::ProductionSchedule> chosenSchedule() const;
    /// Shows the marks that the checks left on the cells.
    void repaintGrids();

    ViewerGridModel<BulkSetting_ProductionProcess>* _processGrid = nullptr;
    ViewerGridModel<BulkSetting_Placement>* _placementGrid = nullptr;
    std::vector<QMetaObject::Connection> _activityBoxConnections;
    QMetaObject::Connection _planningConnection;
    bool _placed = false;
};

} // namespace quorvik::app
