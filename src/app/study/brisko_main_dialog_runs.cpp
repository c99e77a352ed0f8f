#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/layout_pane.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/study/br_chart_window.h"
#include "app/study/brisko_main_dialog.h"
#include "engine/run/brisko_manager.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_snapshot.h"
#include "engine/run/study_runs.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>

namespace quorvik::app {

namespace {

constexpr auto OVERLAY_DRAW_PAUSE = std::chrono::milliseconds(10);

const QString CHART_WINDOW_NAME = QStringLiteral("MyBRChartWindow");

} // namespace

/// What a run's progress handler shares with the dialog: the handler runs on the run's thread.
struct BriskoMainDialog::RunState
{
    int index = 0;
    Ref<models::RenderingResult> result;
    std::atomic<bool> systemCancel = false;
    int subscription = 0;
    /// The last progress that the run told, shown or not: beside other runs, a run may have told all of it before
    /// the study waits for it. The lock also keeps the texts posted in the order of what they tell.
    std::mutex progress;
    std::optional<models::RenderingEventArgs> told;
};

/// What a study shares with the dialog. It goes on a thread of its own, which starts the runs and hands them over in
/// run order, and each run goes on a thread of its own. What the study hands over is posted to the dialog's thread;
/// the rest the dialog reads once the study has ended.
struct BriskoMainDialog::StudyState
{
    QPointer<BriskoMainDialog> dialog;
    int count = 0;
    /// The index of the study's first run among the runs counted.
    int first = 0;
    std::optional<int> seed;
    double period = DEFAULT_PERIOD;
    std::stop_source cancellation;
    /// The index of the run whose progress the overlay shows: the first that the study waits for.
    std::atomic<int> shown = 0;
    /// The statistics of each run, read on its thread as soon as it has ended.
    std::vector<std::optional<engine::BriskoRunReport>> reports;
    /// The place of the run that ended the study, where one did.
    std::optional<int> stopped;

    std::shared_ptr<RunState> runAt(int place) const
    {
        const std::scoped_lock lock(mutex);
        return place < static_cast<int>(started.size()) ? started.at(static_cast<std::size_t>(place)) : nullptr;
    }
    void add(std::shared_ptr<RunState> run)
    {
        const std::scoped_lock lock(mutex);
        started.push_back(std::move(run));
    }
    /// Once the study has ended: the handlers of the runs it did not hand over hold the study, which holds them.
    void unsubscribeAll()
    {
        const std::scoped_lock lock(mutex);
        for (const std::shared_ptr<RunState>& run : started)
            run->result->MessageReceived.Remove(run->subscription);
    }

private:
    mutable std::mutex mutex;
    /// The runs started, by their place in the study.
    std::vector<std::shared_ptr<RunState>> started;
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
    return _study != nullptr;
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

QString BriskoMainDialog::RunLeftOutText(int number, const engine::BriskoRefusal& reason)
{
    using Kind = engine::BriskoRefusal::Kind;
    const char* key = nullptr;
    switch (reason.What) {
    case Kind::None:
        break;
    case Kind::SectionMissing:
        key = "BriskoMainDialog__LeftOutSectionMissing";
        break;
    case Kind::SectionTwice:
        key = "BriskoMainDialog__LeftOutSectionTwice";
        break;
    case Kind::SectionUnread:
        key = "BriskoMainDialog__LeftOutSectionUnread";
        break;
    case Kind::NameHoldsQuote:
        key = "BriskoMainDialog__LeftOutNameHoldsQuote";
        break;
    case Kind::LabelTaken:
        key = "BriskoMainDialog__LeftOutLabelTaken";
        break;
    }
    const QString why = key ? Texts::Format(Texts::Get(key), {QString::fromStdString(reason.Section),
                                                              QString::fromStdString(reason.Detail)})
                            : QString::fromStdString(reason.Text());
    return Texts::Format(Texts::Get("BriskoMainDialog__RunLeftOut"), {QString::number(number), why});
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
    _runsLeftOut.clear();

    bool finished = true;
    const QPointer<MainPage> mainPage = MyMainPage;
    try {
        if (count > 0) {
            auto running = runStudy(count, 0, count, seed);
            finished = co_await Tasks::Guard(this, std::move(running));
        }
    } catch (...) {
        // Whatever went wrong, also when the study has gone meanwhile, the window must not stay covered.
        if (mainPage)
            mainPage->Brisko_Rendering_Base()->SetIsLoading(false);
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
    // Averages that lack some of the runs would pass for those of every run.
    if (!_runsLeftOut.isEmpty()) {
        QPointer<QWidget> parent = MyMainPage ? static_cast<QWidget*>(MyMainPage) : static_cast<QWidget*>(this);
        auto telling = MsgDialog::SimpleDialog(parent, QStringLiteral("BriskoMainDialog__RunsLeftOutMessage"),
                                               _runsLeftOut.join(QLatin1Char('\n')));
        co_await Tasks::Guard(this, std::move(telling));
    }
}

QCoro::Task<bool> BriskoMainDialog::ExecuteRendering(int count, int index, std::optional<int> seed)
{
    auto running = runStudy(count, index, 1, seed);
    co_return co_await Tasks::Guard(this, std::move(running));
}

void BriskoMainDialog::showProgress(const StudyState& study, const RunState& run)
{
    if (!run.told)
        return;
    const QString text =
        ProgressText(models::NameOf(run.told->RunningStatus), run.index, study.count, run.told->Time, study.period);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [dialog = study.dialog, text] {
            if (dialog)
                dialog->setRenderingMessage(text);
        },
        Qt::QueuedConnection);
}

void BriskoMainDialog::subscribeProgress(const std::shared_ptr<StudyState>& study, const std::shared_ptr<RunState>& run)
{
    // Progress comes on the run's thread: the text is posted to the dialog's thread, never waited for, so that
    // closing the window during a run cannot deadlock. The run holds its handler, and the handler only a plain
    // reference to the run's state, which outlives the handler's removal.
    RunState& state = *run;
    run->subscription = run->result->MessageReceived.Add(
        [study, &state](const models::RenderingResult& sender, models::RenderingEventArgs args) {
            {
                const std::scoped_lock lock(state.progress);
                state.told = models::RenderingEventArgs{args.Time, sender.RunningStatus};
                if (study->shown == state.index)
                    showProgress(*study, state);
            }
            const MemoryUse use = ProductionRenderingPage::MemoryProbe()();
            if (static_cast<double>(use.Used) >
                ProductionRenderingPage::MEMORY_LIMIT_SHARE * static_cast<double>(use.Limit)) {
                state.systemCancel = true;
                const_cast<models::RenderingResult&>(sender).Cancel();
            }
        });
}

models::RenderingParameters& BriskoMainDialog::runParameters()
{
    models::RenderingCondition& condition = MyProject->RenderingCondition();
    if (!condition.RenderingParameters())
        condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());
    return *condition.RenderingParameters();
}

void BriskoMainDialog::cancelStudy()
{
    if (_study)
        _study->cancellation.request_stop();
}

void BriskoMainDialog::waitFor(const std::shared_ptr<StudyState>& study, std::shared_ptr<RunState> run)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [dialog = study->dialog, run = std::move(run)] {
            if (!dialog)
                return;
            dialog->MyResult = run->result;
            dialog->_run = run;
        },
        Qt::QueuedConnection);
}

void BriskoMainDialog::handOver(const std::shared_ptr<RunState>& run, std::optional<engine::BriskoRunReport> report,
                                std::optional<int> seed)
{
    MyResult = run->result;
    _run = run;
    // The project keeps the seed of its last run.
    runParameters().Seed = seed;
    if (!report)
        return;
    if (!BriskoResult)
        BriskoResult = std::make_shared<BriskoManager>();
    if (!BriskoResult->Add(std::move(*report), BriskoResult->NextRunLabel()))
        _runsLeftOut << RunLeftOutText(run->index + 1, BriskoResult->RunsLeftOut.back().Reason);
    ShowRenderingResults();
}

QCoro::Task<bool> BriskoMainDialog::runStudy(int count, int first, int runs, std::optional<int> seed)
{
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (!service)
        throw Error("The service is not there to run the project.");
    // The run slots take the setting as it is now, so that the runs do not wait for one another.
    const int parallel = ParallelRuns();
    service->Policy().MaxThreadsOfReactor = parallel;
    const engine::RunPolicy policy{.MaxThreadsOfReactor = parallel,
                                   .SemaphoreName = service->Policy().SemaphoreName,
                                   .MemoryRoom = ProductionRenderingPage::RunMemoryRoom()};

    auto study = std::make_shared<StudyState>();
    study->dialog = this;
    study->count = count;
    study->first = first;
    study->seed = seed;
    study->shown = first;
    study->reports.resize(static_cast<std::size_t>(runs));
    models::RenderingParameters& parameters = runParameters();
    study->period = parameters.Period ? *parameters.Period : DEFAULT_PERIOD;
    // The study converts a copy of the project, with the seed of its first run, while the document stays with this
    // thread; what the conversion found out about the ports comes back once the study is over.
    const Ref<models::Project> project = MyProject;
    parameters.Seed = seed;
    const Ref<models::Project> snapshot = engine::TakeRunSnapshot(*project);
    _study = study;
    _run = nullptr;

    const engine::StudyRuns::Plan plan{
        .Count = runs, .Seed = seed, .ParallelRuns = parallel, .Mode = engine::StudyRuns::RENDERING_MODE};
    QFuture<int> going = QtConcurrent::run([study, snapshot, policy, plan] {
        engine::StudyRuns studyRuns(policy, engine::ProjectConverter());
        const auto ended = [&study](int place, const Ref<models::RenderingResult>& result,
                                    const std::optional<std::string>& /*failure*/) {
            const std::shared_ptr<RunState> run = study->runAt(place);
            result->MessageReceived.Remove(run->subscription);
            // A kept model of the run page would not serve after a study.
            service::QVKService::ClearCache();
            std::optional<engine::BriskoRunReport> report =
                std::exchange(study->reports.at(static_cast<std::size_t>(place)), {});
            if (result->RunningStatus != models::RunningStatus::Completed || !report) {
                study->stopped = place;
                return false;
            }
            study->shown = run->index + 1;
            // The figures of each run reach the tables in run order, once it is the study's turn to take them.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [dialog = study->dialog, run, report = std::move(report),
                 seed = engine::StudyRuns::SeedOf(study->seed, place)]() mutable {
                    if (dialog)
                        dialog->handOver(run, std::move(report), seed);
                },
                Qt::QueuedConnection);
            if (const std::shared_ptr<RunState> next = study->runAt(place + 1)) {
                waitFor(study, next);
                // The overlay goes on with the progress of the run waited for now, as far as it has got.
                const std::scoped_lock lock(next->progress);
                showProgress(*study, *next);
            }
            return true;
        };
        // Started and ended are told on this thread, so the run waited for is made known once, in run order.
        const auto started = [&study](int place, const Ref<models::RenderingResult>& result) {
            auto run = std::make_shared<RunState>();
            run->index = study->first + place;
            run->result = result;
            subscribeProgress(study, run);
            study->add(run);
            if (study->shown == run->index)
                waitFor(study, run);
        };
        const auto finished = [&study](int place, models::RenderingResult& result) {
            if (result.RunningStatus != models::RunningStatus::Completed)
                return;
            if (std::optional<std::string> text = engine::BriskoManager::StatisticData(result)) {
                std::istringstream reader(std::move(*text));
                study->reports.at(static_cast<std::size_t>(place)) = engine::BriskoManager::ReadRunReport(reader);
            }
        };
        return studyRuns.Execute(plan, *snapshot, ended, study->cancellation.get_token(), started, finished);
    });
    const QPointer<QObject> self(this);
    const int handedOver = co_await std::move(going);
    study->unsubscribeAll();
    engine::ReturnPortPlacements(*snapshot, *project);
    Tasks::EnsureAlive(self);
    _study = nullptr;
    if (handedOver == runs && !study->stopped)
        co_return true;

    // The run that ended the study, or, where it was cancelled, the first that it did not hand over.
    const int place = study->stopped.value_or(handedOver);
    std::shared_ptr<RunState> run = study->runAt(place);
    if (!run) {
        // Cancelled before this run had started: it ends as a run stopped at its first step does.
        run = std::make_shared<RunState>();
        run->index = first + place;
        run->result = MakeRef<models::RenderingResult>(static_cast<models::ExecMode>(RENDERING_MODE));
        run->result->RunningStatus = models::RunningStatus::Cancelled;
    }
    handOver(run, std::nullopt, engine::StudyRuns::SeedOf(seed, place));
    if (run->result->RunningStatus != models::RunningStatus::Completed)
        Tasks::Spawn(this, ShowRenderingFailed());
    co_return false;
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
    if (!MyResult && !_study)
        return false;
    if (MyResult)
        MyResult->Cancel();
    // The runs started ahead of their turn go with it.
    cancelStudy();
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
