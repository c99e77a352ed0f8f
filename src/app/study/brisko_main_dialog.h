#pragma once

#include "app/controls/dialog_bases.h"
#include "app/controls/row_table.h"
#include "app/study/brisko_line.h"
#include "app/study/brisko_manager.h"
#include "app/study/brisko_process_rows.h"
#include "app/study/brisko_transports.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/run/brisko_rendering_results.h"
#include "engine/run/study_runs.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace quorvik::models {
class Project;
struct RenderingParameters;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::app {

class BRChartWindow;
class ExDataGridTemplateControl;
class MainPage;
class ProjectPane;

/// The quick line study of one project pane. It reads the process lines of the project, from the first process the
/// user chooses, into a process table and a transport table that the user edits; Update writes them into the
/// project. Run simulates the project several times and shows the averaged output, station and worker results,
/// which Copy puts on the clipboard and Charts draws.
class BriskoMainDialog : public AbstractDialog
{
    Q_OBJECT

public:
    /// What every run of the study collects: everything but the lead times.
    static constexpr std::int32_t RENDERING_MODE = static_cast<std::int32_t>(engine::StudyRuns::RENDERING_MODE);
    /// The period the progress refers to when the project's run parameters give none.
    static constexpr int DEFAULT_PERIOD = 86400;
    /// A line of the process table: a product's heading (no row) or one process row.
    struct ProcessLine
    {
        BriskoProcessRow Row;
        QString Product;
        bool operator==(const ProcessLine& other) const { return Row == other.Row && Product == other.Product; }
    };

    BriskoMainDialog(MainPage* mainPage, QWidget* pane);
    ~BriskoMainDialog() override;

    QPointer<MainPage> MyMainPage;
    Ref<models::Project> MyProject;
    /// A row of either table was edited since the line was read.
    bool Edited = false;
    /// The first processes that a line may start with, as the choice offers them.
    std::vector<ProductProcessInfo> TopProcessess;
    std::optional<ProductProcessInfo> FirstProcess;
    /// The process rows of each product, in display order.
    std::vector<std::vector<BriskoProcessRow>> ProductProcessParametersCollections;
    std::vector<BriskoProcessRow> ProcessParameters;
    std::vector<BriskoTransportRow> TransportParameters;
    std::vector<engine::ProductionRenderingResult> ProductionRenderingResults;
    std::vector<engine::StationRenderingResult> StationRenderingResults;
    engine::BROrderedDictionary<std::string> WorkerOpRateAvg;
    QPointer<BRChartWindow> ChartWindow;
    /// The result of the run in progress; after a study, that of its last run.
    Ref<models::RenderingResult> MyResult;
    /// The statistics of the runs of the current study; none until its first run completes.
    std::shared_ptr<BriskoManager> BriskoResult;
    /// The run in progress was stopped because the application ran short of memory.
    bool IsSystemCancel() const;
    /// A run of the study is under way.
    bool IsRunning() const;

    // Reading the line

    /// Reads the line of the pane's project anew; hides the dialog when that fails.
    QCoro::Task<> show();
    /// Reads the line again and resets the buttons; warnings are shown only when allowed.
    QCoro::Task<bool> DisplayLineParameters(bool allowWarnings);
    QCoro::Task<bool> initializeLineParameters(bool allowWarnings);
    QCoro::Task<bool> initializeTopProcesses(std::vector<std::string>& warnings);
    /// Puts the process rows in the order of the line that starts with the entry.
    QCoro::Task<> changeProcessOrder(std::optional<ProductProcessInfo> first);
    void CreateProcessTableData();
    /// The heading of a product's group of rows: the product of its first row.
    static QString DataGrid_ProcessParameter_LoadingRowGroup(const std::vector<BriskoProcessRow>& group);
    void FirstProcess_SelectionChanged(int index);
    void CloseWindow();
    /// The change handlers of the rows: any accepted change marks the tables as edited.
    void ProcessParameter_PropertyChanged(const QString& propertyName);
    void TransportParameter_PropertyChanged(const QString& propertyName);
    void OnEdited();

    // Writing back

    QCoro::Task<> UpdateButton_Click();

    // Runs

    void RenderingButton_Click();
    /// The study: `count` runs, the first with the seed and each next one with the next seed. Not awaited.
    QCoro::Task<> ExecuteRenderings(int count, std::optional<int> seed);
    /// One run; true when it completed and its statistics were obtained.
    QCoro::Task<bool> ExecuteRendering(int count, int index, std::optional<int> seed);
    /// How many runs of a study go side by side, and how many runs of the window at most: the setting
    /// `PARALLEL_RUNS_SETTING`, by default one a core of this machine.
    static int ParallelRuns();
    static constexpr const char* PARALLEL_RUNS_SETTING = "Study/ParallelRuns";
    QCoro::Task<> ShowRenderingFailed();
    /// Stops the run in progress; false when there is none.
    bool CancelRendering();
    /// The progress text: the run's state, which run of how many, and how far the simulated clock has got.
    static QString ProgressText(std::string_view status, int index, int count, double time, double period);
    /// The line that tells of a run, by its number from 1, that the averages leave out, and why.
    static QString RunLeftOutText(int number, const engine::BriskoRefusal& reason);

    // Results

    void ShowRenderingResults();
    void CopyButton_Click();
    void GraphButton_Click();

private:
    // The controls

    QComboBox* ComboBox_FirstProcess = nullptr;
    ExDataGridTemplateControl* DataGrid_ProcessParameters = nullptr;
    ExDataGridTemplateControl* DataGrid_TransportParameters = nullptr;
    ExDataGridTemplateControl* DataGrid_ProductionRenderingResults = nullptr;
    ExDataGridTemplateControl* DataGrid_StationRenderingResults = nullptr;
    QPushButton* UpdateButton = nullptr;
    QPushButton* RenderingButton = nullptr;
    QPushButton* GraphButton = nullptr;
    QPushButton* CopyButton = nullptr;

    struct RunState;
    struct StudyState;

    void buildForm();
    void buildProcessGrid();
    void buildTransportGrid();
    void buildResultGrids();
    ProjectPane* pane() const;
    std::optional<double> cellSize() const;
    void watchRows();
    void showRows();
    void showResults();
    /// Runs `runs` runs side by side, which are the runs of the study of `count` from the index `first`, the first of
    /// them with the seed; true when all completed and their statistics were obtained. The project is converted
    /// once, and each run simulates a copy of its own.
    QCoro::Task<bool> runStudy(int count, int first, int runs, std::optional<int> seed);
    /// Posts the progress that the run told last to the overlay; its lock is held.
    static void showProgress(const StudyState& study, const RunState& run);
    /// Shows the run's progress on the overlay while it goes, and stops it when memory runs short.
    static void subscribeProgress(const std::shared_ptr<StudyState>& study, const std::shared_ptr<RunState>& run);
    /// Stops the study under way, with every run it has started.
    void cancelStudy();
    /// The run parameters of the project, made where it has none.
    models::RenderingParameters& runParameters();
    /// Posts to the dialog's thread that the study now waits for the run.
    static void waitFor(const std::shared_ptr<StudyState>& study, std::shared_ptr<RunState> run);
    /// Takes a run that the study has handed over, and the statistics read of it, on the dialog's thread.
    void handOver(const std::shared_ptr<RunState>& run, std::optional<engine::BriskoRunReport> report,
                  std::optional<int> seed);
    void setRenderingMessage(const QString& text);
    void setOverlay(bool on);

public:
    /// The lines that the process grid shows: each product's heading and then its rows.
    RowTable<ProcessLine>* ProductProcessParametersCollectionViewSource = nullptr;

private:
    RowTable<BriskoTransportRow>* _transportTable = nullptr;
    RowTable<int>* _productionTable = nullptr;
    RowTable<int>* _stationTable = nullptr;
    std::vector<Connection> _rowConnections;
    /// The run that the study waits for, or that ended it.
    std::shared_ptr<RunState> _run;
    /// The study under way.
    std::shared_ptr<StudyState> _study;
    /// The runs of the last study whose statistics could not be read whole, each with why: its averages lack them,
    /// and the user is told once it has ended.
    QStringList _runsLeftOut;
    /// Set while the choice of the first process is being filled, so that filling it reorders nothing twice.
    bool _fillingChoice = false;
    bool _placed = false;
};

} // namespace quorvik::app
