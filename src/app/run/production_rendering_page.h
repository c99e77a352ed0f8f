#pragma once

#include "app/run/parameter_check.h"
#include "app/run/plan_models.h"
#include "app/run/rendering_mode.h"
#include "app/shell/frame.h"
#include "app/shell/project_pane.h"
#include "base/ref.h"
#include "models/results/running_status.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvik::models {
class Project;
class RenderingResult;
enum class LogMode : std::int32_t;
} // namespace quorvik::models

namespace quorvik::app {

class BusyOverlay;
class MainPage;
class PlanTabView;
class ProjectPane;
class RenderingSettingsPane;

/// A node of the run page's module tree: a project, and below it the projects that its modules place.
struct ModuleTreeItem
{
    QString Name;
    std::vector<std::unique_ptr<ModuleTreeItem>> Children;
    Ref<models::Project> Project;
    bool IsExpanded = true;
};

/// How much memory the application uses and may use, in MiB.
struct MemoryUse
{
    std::uint64_t Used = 0;
    std::uint64_t Limit = 0;
};

/// The page on which a run of one open project is prepared, checked, started, followed and exported: the plans
/// with their goals and launch orders, the run parameters, the check messages, the run itself and its logs.
///
/// A page object serves one visit; the shell makes a new one each time. It works on one project, the working
/// project: the pane's, or one that a module of it places, chosen in the module tree.
class ProductionRenderingPage : public Page
{
    Q_OBJECT

public:
    static constexpr const char* PLANTAB_NAME_DEFAULT = "Default Plan";
    static constexpr const char* PLANTAB_NAME = "Plan";
    /// A run is stopped when the application uses more than this share of its memory.
    static constexpr double MEMORY_LIMIT_SHARE = 0.6;

    explicit ProductionRenderingPage(QWidget* parent = nullptr);
    ~ProductionRenderingPage() override;

    void OnNavigatedTo(NavigationMode mode, const std::any& parameter) override;
    void OnNavigatedFrom() override;

    // The frame

    ProjectPane* MyPane() const { return _pane; }
    const Ref<models::Project>& MyProject() const { return _project; }
    void SetMyProject(Ref<models::Project> project) { _project = std::move(project); }
    const Ref<models::RenderingResult>& MyResult() const { return _result; }
    /// The width given to the plan grids' columns.
    double ColWidth = 120;
    void SetColumnWidth(double width);
    /// Makes the plan tabs closable exactly when there is more than one.
    void SettingUpdated();
    /// Appends the tree of a project and of the projects its modules place. A module without a project is left
    /// out, and a project already on the way down is not entered again.
    static void SetModuleTree(std::vector<std::unique_ptr<ModuleTreeItem>>& items, const Ref<models::Project>& project,
                              std::vector<const models::Project*>& path);
    const std::vector<std::unique_ptr<ModuleTreeItem>>& ModuleTreeItems() const { return _moduleTreeItems; }
    QCoro::Task<> TreeModules_Tapped(ModuleTreeItem* item);
    /// Every edit that invalidates the check disables the run, unless the project has modules.
    void DisableExecuteButton();
    /// The shell's busy indicator.
    QCoro::Task<> ShowProgress(bool busy);

    // The plans

    const List<Ptr<models::Product>>& ProductItems() const { return _productItems; }
    std::vector<PlanTabView*> PlanTabItems() const;
    PlanTabView* SelectedPlan() const;
    void SetPlanTab(const Ref<models::Project>& project);
    void PlanTab_AddTabButtonClick();
    void PlanTab_TabClosing(int index);
    void PlanTab_SelectionChanged(int index);

    // The planning clipboard

    void OutputMenu_Click();
    QCoro::Task<> UpdateMenu_Click();
    QCoro::Task<bool> UpdatePlanning(QString text);

    // The check

    const List<ParameterCheckMessage>& CheckMessages() const { return _checkMessages; }
    List<ParameterCheckMessage> GetParameterCheck() const;
    void ExecParameterCheck();
    void Button_Check_Click();

    // The run

    RenderingSwitches Switches() const;
    models::ExecMode GetRenderingMode() const;
    std::optional<std::string> ApplyRenderingMode(models::Project& project) const;
    QCoro::Task<> Button_Execute_Click();
    QCoro::Task<> RP_Base_DoubleTapped();
    bool IsSystemCancel() const;
    /// Reads the memory use for the guard, on the run's thread; tests put their own in place.
    static std::function<MemoryUse()> MemoryProbe();
    static void SetMemoryProbe(std::function<MemoryUse()> probe);
    /// The memory in bytes that the records of a run started now may fill: what the guard lets the process hold, less
    /// what it holds, and no more than it may still take. The engine stops a run that fills it with a message that
    /// names what grew, which the guard's stop would cut off.
    static std::int64_t RunMemoryRoom();
    QCoro::Task<> MenuFlyoutExport_Click(QString tag);
    /// Writes a result into a file, after the byte-order mark: the whole result as JSON, or one report of it.
    /// A failure is told, and the file that was there stays as it was.
    QCoro::Task<> ExportResult(QString path, Ref<models::RenderingResult> result, models::LogMode kind, bool isJson);
    /// The report kind and file extension of an export tag.
    static std::pair<models::LogMode, QString> ExportKind(const QString& tag);
    /// The line under the buttons while a run goes on: its state and how far it has come.
    static QString ProgressText(models::RunningStatus status, double percent);
    /// How an aborted run is told: the key of its box and the text under it. A standstill is no fault of the program,
    /// and the warnings of the run, which often name what held the factory up, follow its account; before them, the
    /// processes that no station does (`stationless`), whose work never starts.
    static std::pair<QString, QString> AbortTelling(const models::RenderingResult& result, const std::string& message,
                                                    const List<std::string>& stationless = {});
    /// How a completed run is told, where there is anything to tell: the key of its box and the text under it. A run
    /// whose period ended with its goals unmet says what fell short and which processes no station does, followed by
    /// the run's warnings; otherwise the warnings alone are told.
    static std::optional<std::pair<QString, QString>> CompletedTelling(const models::RenderingResult& result,
                                                                       const List<std::string>& stationless = {});

    // The controls

    QPushButton* Button_Back() const { return _back; }
    QPushButton* Button_Settings() const { return _settings; }
    QPushButton* Button_Check() const { return _check; }
    QPushButton* Button_Execute() const { return _execute; }
    QToolButton* Button_Export() const { return _export; }
    QToolButton* DButton_Clip() const { return _clip; }
    QTabWidget* PlanTab() const { return _planTab; }
    /// Shown in place of the plans when the project has no station to make a plan for.
    QLabel* PlanTab_Empty() const { return _noPlans; }
    RenderingSettingsPane* SettingsPane() const { return _settingsPane; }
    QTableWidget* DataGrid_ParameterCheckMessage() const { return _messages; }
    QTreeWidget* TreeModules() const { return _tree; }
    /// The controls that take the keyboard, in the order that Tab visits them: the commands, the modules, the plans
    /// (the shown one's goals, then its orders), the check result and the run parameters.
    QList<QWidget*> FocusChain() const;
    QWidget* ModulesGrid() const { return _modulesGrid; }
    BusyOverlay* RP_Base() const { return _overlay; }
    QLabel* RP_Message() const;

signals:
    void MainPageProcessingStart();
    void MainPageProcessingEnd();

protected:
    bool focusNextPrevChild(bool next) override;

private:
    struct RunState;

    QCoro::Task<> setUp(QPointer<ProductionRenderingPage> self, ProjectPane* pane, bool load);
    void buildClipMenu();
    void buildExportMenu();
    void fillModuleTree();
    void addPlanTab(const Ref<models::ProductionSchedule>& schedule, const QString& title);
    void showPlansOrWhyNone(const models::Project& project);
    void setRunControlsEnabled(bool enabled);
    QCoro::Task<bool> sortOrdersFirst();
    void subscribeProgress();
    void handOverResult(const Ref<models::RenderingResult>& result);
    /// Cancels the run under way, if there is one.
    void stopRun();
    /// Goes back to the projects, if the page is still shown, once the project it ran has been closed.
    void leaveClosedProject();
    MainPage* myMainPage();

    QPointer<ProjectPane> _pane;
    Ref<models::Project> _project;
    QPointer<MainPage> _mainPage;
    Ref<models::RenderingResult> _result;
    std::shared_ptr<RunState> _runState;
    List<Ptr<models::Product>> _productItems;
    List<ParameterCheckMessage> _checkMessages;
    std::vector<std::unique_ptr<ModuleTreeItem>> _moduleTreeItems;
    int _counter = 0;
    bool _rebuildingTabs = false;

    QPushButton* _back;
    QPushButton* _settings;
    QPushButton* _check;
    QPushButton* _execute;
    QToolButton* _export;
    QToolButton* _clip;
    QTabWidget* _planTab;
    QLabel* _noPlans;
    RenderingSettingsPane* _settingsPane;
    QTableWidget* _messages;
    QSplitter* _centre;
    QTreeWidget* _tree;
    QWidget* _modulesGrid;
    BusyOverlay* _overlay;
};

} // namespace quorvik::app
