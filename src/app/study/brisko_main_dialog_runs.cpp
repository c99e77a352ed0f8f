#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/layout/layout_pane.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/study/br_chart_window.h"
#include "app/study/brisko_main_dialog.h"
#include "engine/run/study_runs.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <chrono>

namespace quorvik::app {

namespace {

constexpr auto OVERLAY_DRAW_PAUSE = std::chrono::milliseconds(10);

const QString CHART_WINDOW_NAME = QStringLiteral("MyBRChartWindow");

} // namespace

/// What a run's progress handler shares with the dialog: the handler runs on the run's thread.
struct BriskoMainDialog::RunState
{
    QPointer<BriskoMainDialog> dialog;
    int index = 0;
    int count = 0;
    double period = DEFAULT_PERIOD;
    std::atomic<bool> systemCancel = false;
    /// Whether the overlay shows this run's progress: that of the first run that the study waits for.
    std::atomic<bool> shown = false;
    int subscription = 0;
    /// Read and written on the UI thread only.
    bool running = false;
};

/// A run that has been handed to the service, with its progress handler.
struct BriskoMainDialog::StartedRun
{
    Ref<models::RenderingResult> Result;
    std::shared_ptr<RunState> State;
    std::optional<int> Seed;
    QCoro::Task<> Running;
};

int BriskoMainDialog::ParallelRuns()
{
    bool valid = false;
    const int setting =
        Desktop::Current()
            .Setting(QString::fromLatin1(PARALLEL_RUNS_SETTING), engine::StudyRuns::DefaultParallelRuns())
            .toInt(&valid);
    return valid && setting >= 1 ? setting : engine::StudyRuns::DefaultParallelRuns();
}

bool BriskoMainDialog::IsRunning() const
{
    return _run && _run->running;
}

bool BriskoMainDialog::IsSystemCancel() const
{
    return _run && _run->systemCancel;
}

QString BriskoMainDialog::ProgressText(std::string_view status, int index, int count, double time, double period)
{
    return QStringLiteral("%1...  %2/%3 %4%")
        .arg(QString::fromUtf8(status.data(), static_cast<qsizetype>(status.size())))
        .arg(index + 1)
        .arg(count)
        .arg(QString::number(100.0 * time / period, 'f', 0));
}

void BriskoMainDialog::setRenderingMessage(const QString& text)
{
    if (MyMainPage)
        MyMainPage->Brisko_Rendering_Base()->MainMessage()->setText(text);
}

void BriskoMainDialog::setOverlay(bool on)
{
    if (MyMainPage)
        MyMainPage->Brisko_Rendering_Base()->SetIsLoading(on);
}

void BriskoMainDialog::RenderingButton_Click()
{
    if (ProjectPane* owner = pane())
        owner->ToggleBriskoRendering(true);
}

QCoro::Task<> BriskoMainDialog::ExecuteRenderings(int count, std::optional<int> seed)
{
    QPointer<ProjectPane> owner = pane();
    if (!owner || !MyProject)
        co_return;
    owner->ToggleBriskoRendering(false);
    models::RenderingCondition& condition = MyProject->RenderingCondition();
    condition.SetProductionScheduleIndex(0);
    if (!condition.RenderingParameters())
        condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());

    setOverlay(true);
    auto drawing = QCoro::sleepFor(OVERLAY_DRAW_PAUSE);
    co_await Tasks::Guard(this, std::move(drawing));
    if (!owner)
        co_return;
    owner->SetMyResult(nullptr);

    bool finished = true;
    const QPointer<MainPage> mainPage = MyMainPage;
    const QPointer<BriskoMainDialog> self(this);
    try {
        // The runs go side by side, each with its own seed, and are waited for and read in run order, so that the
        // averages come out as they would one run after another.
        const int parallel = ParallelRuns();
        // The run slots take the setting as it is now, so that the runs do not wait for one another.
        if (QVKServiceEx* service = QVKServiceEx::Entity())
            service->Policy().MaxThreadsOfReactor = parallel;
        int started = 0;
        for (int index = 0; index < count && finished; ++index) {
            // The seed after the largest one is the smallest, as the seed's 32 bits wrap.
            for (; started < count && started - index < parallel; ++started)
                _started.push_back(startRendering(count, started, engine::StudyRuns::SeedOf(seed, started)));
            const std::shared_ptr<StartedRun> next = _started.front();
            _started.erase(_started.begin());
            auto finishing = finishRendering(next);
            finished = co_await Tasks::Guard(this, std::move(finishing));
        }
        auto dropping = dropStartedRuns();
        co_await Tasks::Guard(this, std::move(dropping));
    } catch (...) {
        // Whatever went wrong, also when the study has gone meanwhile, the window must not stay covered.
        if (mainPage)
            mainPage->Brisko_Rendering_Base()->SetIsLoading(false);
        // The runs started ahead would go on for nobody, and the next study must not take them for its own.
        if (self)
            cancelStartedRuns();
        throw;
    }
    setOverlay(false);
    if (!finished)
        co_return;
    if (!owner)
        co_return;

    if (LayoutPane* layout = owner->MyLayoutPane()) {
        layout->ResetAnimation_ProcessColorDic();
        layout->InitializeAnimationElements();
    }
    // Set before the hand-over, so that a cockpit that draws at once still hides itself.
    owner->MyCockpitDrawEndedCollapsed = true;
    owner->SetMyResult(MyResult);
    // The next press of Charts builds a window from the new statistics.
    if (ChartWindow) {
        owner->RemoveHosted(CHART_WINDOW_NAME);
        ChartWindow = nullptr;
    }
    owner->SetMaterialFlowParam(owner->GetMaterialFlowDialog(false));
    CopyButton->setEnabled(true);
    GraphButton->setEnabled(true);
}

std::shared_ptr<BriskoMainDialog::RunState>
BriskoMainDialog::subscribeProgress(const Ref<models::RenderingResult>& result, int index, int count)
{
    const auto state = std::make_shared<RunState>();
    state->dialog = this;
    state->index = index;
    state->count = count;
    const auto& parameters = MyProject->RenderingCondition().RenderingParameters();
    state->period = parameters && parameters->Period ? *parameters->Period : DEFAULT_PERIOD;
    // Progress comes on the run's thread: the text is posted to the dialog's thread, never waited for, so that
    // closing the window during a run cannot deadlock.
    state->subscription =
        result->MessageReceived.Add([state](const models::RenderingResult& sender, models::RenderingEventArgs args) {
            if (state->shown) {
                const QString text = ProgressText(models::NameOf(sender.RunningStatus), state->index, state->count,
                                                  args.Time, state->period);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [dialog = state->dialog, text] {
                        if (dialog)
                            dialog->setRenderingMessage(text);
                    },
                    Qt::QueuedConnection);
            }
            const MemoryUse use = ProductionRenderingPage::MemoryProbe()();
            if (static_cast<double>(use.Used) >
                ProductionRenderingPage::MEMORY_LIMIT_SHARE * static_cast<double>(use.Limit)) {
                state->systemCancel = true;
                const_cast<models::RenderingResult&>(sender).Cancel();
            }
        });
    return state;
}

QCoro::Task<bool> BriskoMainDialog::ExecuteRendering(int count, int index, std::optional<int> seed)
{
    auto finishing = finishRendering(startRendering(count, index, seed));
    co_return co_await Tasks::Guard(this, std::move(finishing));
}

std::shared_ptr<BriskoMainDialog::StartedRun> BriskoMainDialog::startRendering(int count, int index,
                                                                               std::optional<int> seed)
{
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (!service)
        throw Error("The service is not there to run the project.");
    auto started = std::make_shared<StartedRun>();
    started->Result = MakeRef<models::RenderingResult>(static_cast<models::ExecMode>(RENDERING_MODE));
    started->Seed = seed;
    // The run takes its copy of the project, with this seed, before the next run writes its own.
    MyProject->RenderingCondition().RenderingParameters()->Seed = seed;
    started->State = subscribeProgress(started->Result, index, count);
    started->State->running = true;
    started->Running = service->ExecRenderingAsync(started->Result, MyProject, std::nullopt);
    return started;
}

QCoro::Task<bool> BriskoMainDialog::finishRendering(std::shared_ptr<StartedRun> started)
{
    const Ref<models::RenderingResult> result = started->Result;
    const std::shared_ptr<RunState> state = started->State;
    MyResult = result;
    _run = state;
    state->shown = true;
    const Ref<models::Project> project = MyProject;
    const QPointer<QObject> self(this);
    // The project keeps the seed of its last run.
    project->RenderingCondition().RenderingParameters()->Seed = started->Seed;

    co_await std::move(started->Running);
    state->running = false;
    result->MessageReceived.Remove(state->subscription);
    service::QVKService::ClearCache();
    Tasks::EnsureAlive(self);

    if (result->RunningStatus != models::RunningStatus::Completed) {
        Tasks::Spawn(this, ShowRenderingFailed());
        co_return false;
    }
    if (!BriskoResult)
        BriskoResult = std::make_shared<BriskoManager>();
    const std::shared_ptr<BriskoManager> manager = BriskoResult;
    auto reading = manager->ReadStatisticDataAsync(*result, manager->NextRunLabel());
    const bool read = co_await Tasks::Guard(this, std::move(reading));
    if (!read)
        co_return false;
    ShowRenderingResults();
    co_return true;
}

void BriskoMainDialog::cancelStartedRuns()
{
    for (const std::shared_ptr<StartedRun>& started : std::exchange(_started, {}))
        started->Result->Cancel();
}

QCoro::Task<> BriskoMainDialog::dropStartedRuns()
{
    std::vector<std::shared_ptr<StartedRun>> dropped = std::exchange(_started, {});
    for (const std::shared_ptr<StartedRun>& started : dropped)
        started->Result->Cancel();
    for (const std::shared_ptr<StartedRun>& started : dropped) {
        co_await std::move(started->Running);
        started->Result->MessageReceived.Remove(started->State->subscription);
    }
}

QCoro::Task<> BriskoMainDialog::ShowRenderingFailed()
{
    if (!MyResult)
        co_return;
    const Ref<models::RenderingResult> result = MyResult;
    QPointer<QWidget> parent = MyMainPage ? static_cast<QWidget*>(MyMainPage) : static_cast<QWidget*>(this);
    if (result->RunningStatus == models::RunningStatus::Aborted) {
        const auto [key, detail] = ProductionRenderingPage::AbortTelling(*result, result->Message.value_or(""));
        auto telling = MsgDialog::SimpleDialog(parent, key, detail);
        co_await std::move(telling);
    } else if (result->RunningStatus == models::RunningStatus::Cancelled) {
        const QString key = IsSystemCancel() ? QStringLiteral("ProductionRenderingPage_MsgSystemCancel")
                                             : QStringLiteral("ProductionRenderingPage_MsgUserCancel");
        auto telling = MsgDialog::SimpleDialog(parent, key);
        co_await std::move(telling);
    }
}

bool BriskoMainDialog::CancelRendering()
{
    if (!MyResult)
        return false;
    MyResult->Cancel();
    for (const std::shared_ptr<StartedRun>& started : _started)
        started->Result->Cancel();
    setRenderingMessage(QStringLiteral("Cancel"));
    return true;
}

void BriskoMainDialog::ShowRenderingResults()
{
    if (!BriskoResult)
        return;
    engine::BriskoRenderingResults results = engine::BriskoRenderingResults::Build(BriskoResult->ResultData);
    ProductionRenderingResults = std::move(results.ProductionRenderingResults);
    StationRenderingResults = std::move(results.StationRenderingResults);
    WorkerOpRateAvg = std::move(results.WorkerOpRateAvg);
    showResults();
}

void BriskoMainDialog::CopyButton_Click()
{
    engine::BriskoRenderingResults results;
    results.ProductionRenderingResults = ProductionRenderingResults;
    results.StationRenderingResults = StationRenderingResults;
    results.WorkerOpRateAvg = WorkerOpRateAvg;
    MsgDialog::CopyCommand(QString::fromStdString(results.ClipboardText()));
}

void BriskoMainDialog::GraphButton_Click()
{
    if (ProjectPane* owner = pane())
        owner->ToggleBRChartWindow(true);
}

} // namespace quorvik::app
