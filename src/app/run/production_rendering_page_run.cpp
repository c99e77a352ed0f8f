#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/layout_pane.h"
#include "app/run/parameter_check.h"
#include "app/run/plan_tab_view.h"
#include "app/run/production_rendering_page.h"
#include "app/run/rendering_settings_pane.h"
#include "app/run/standstill_account.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/replacing_file.h"
#include "base/errors.h"
#include "base/text.h"
#include "engine/elements/records/memory_room.h"
#include "models/document/document.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/results/log_mode.h"
#include "models/results/rendering_result.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <mutex>

#include <sys/resource.h>
#include <unistd.h>

namespace quorvik::app {

namespace {

/// The names of the outputs a run can collect, by bit.
constexpr std::array<const char*, 26> EXEC_MODE_NAMES = {
    "PartLog",
    "StatusLog",
    "MaterialFlowLogOfAll",
    "MaterialFlowLogOfFirstPartOfLot",
    "LeadTimes",
    "Products",
    "Productions",
    "ProductionOrder",
    "Stations",
    "Processes",
    "Toolings",
    "Inventories",
    "RateOfWorkerOperation",
    "RateOfStationOperation",
    "DetailRateOfWorkerOperation",
    "DetailRateOfStationOperation",
    "WorkLoadChartOfWorker",
    "WorkLoadChartOfStation",
    "WorkLoadChartOfStationWithLot",
    "StatusesOfActivity",
    "Cost",
    "PartIdTable",
    "ProductionOrderStartEndTime",
    "SettedStationChartOfTooling",
    "ModuleInformation",
    "ParametersOfPlugInAgent",
};

/// The member name of a run mode that is one, else its number.
std::string execModeText(models::ExecMode mode)
{
    const auto value = static_cast<std::int32_t>(mode);
    if (mode == models::ExecMode::Minimum)
        return "Minimum";
    if (mode == models::ExecMode::All)
        return "All";
    for (std::size_t bit = 0; bit < EXEC_MODE_NAMES.size(); ++bit)
        if (value == (1 << bit))
            return EXEC_MODE_NAMES[bit];
    return std::to_string(value);
}

/// The resident memory of the process against the physical memory, or a lower limit that is set.
MemoryUse systemMemory()
{
    MemoryUse use;
    const long page = sysconf(_SC_PAGESIZE);
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (statm >> size >> resident)
        use.Used = (resident * static_cast<std::uint64_t>(page)) >> 20;
    const long pages = sysconf(_SC_PHYS_PAGES);
    std::uint64_t limit = pages > 0 ? (static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page)) : 0;
    rlimit bound{};
    if (getrlimit(RLIMIT_AS, &bound) == 0 && bound.rlim_cur != RLIM_INFINITY && bound.rlim_cur < limit)
        limit = bound.rlim_cur;
    use.Limit = limit >> 20;
    return use;
}

/// Why a run did not complete, told after the page has gone: it belongs to the window, not to the page. A factory
/// that stood still may have left its figures with the project, which the box then points to.
QCoro::Task<> showRenderingFailed(QPointer<QWidget> parent, Ref<models::RenderingResult> result, bool systemCancel,
                                  std::string projectName, std::optional<std::string> lastError, bool figuresKept,
                                  List<std::string> stationless)
{
    if (result->RunningStatus == models::RunningStatus::Aborted) {
        // The reason of a run that failed outside the engine is only in the service's last error.
        const auto [key, detail] = ProductionRenderingPage::AbortTelling(
            *result, result->Message.value_or(lastError.value_or("")), stationless);
        const QString copy =
            QString::fromStdString("* Project  : " + result->Project.value_or(projectName) + "\r\n" +
                                   "* ExecMode : " + execModeText(result->ExecMode) + "\r\n" + "* Message  : ") +
            detail;
        const QString shown =
            figuresKept ? detail + QStringLiteral("\n\n") + Texts::Get("ProductionRenderingPage__StandstillFigures")
                        : detail;
        auto telling = MsgDialog::SimpleCopyDialog(parent, key, shown, copy);
        co_await std::move(telling);
    } else if (result->RunningStatus == models::RunningStatus::Cancelled) {
        const QString key = systemCancel ? QStringLiteral("ProductionRenderingPage_MsgSystemCancel")
                                         : QStringLiteral("ProductionRenderingPage_MsgUserCancel");
        auto telling = MsgDialog::SimpleDialog(parent, key);
        co_await std::move(telling);
    }
}

/// What a finished run fell short by, or could not take as it stood, told after the page has gone, as its failures
/// are.
QCoro::Task<> showCompleted(QPointer<QWidget> parent, QString key, QString text)
{
    auto telling = MsgDialog::SimpleCopyDialog(parent, key, text, text);
    co_await std::move(telling);
}

/// A file name without the characters that would make it a path.
QString safeFileName(QString name)
{
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.replace(separator, QLatin1Char('_'));
    return name;
}

} // namespace

/// What the progress handler of a run shares with the page: it runs on the run's thread.
struct ProductionRenderingPage::RunState
{
    QPointer<ProductionRenderingPage> page;
    double period = 86400;
    std::atomic<bool> systemCancel = false;
    int subscription = 0;
    /// Read and written on the UI thread only.
    bool running = false;
};

ProductionRenderingPage::~ProductionRenderingPage()
{
    stopRun();
}

void ProductionRenderingPage::stopRun()
{
    // A run whose window has gone is of no use to anyone: it stops instead of holding up the end of the program.
    if (_runState && _runState->running && _result)
        _result->Cancel();
}

bool ProductionRenderingPage::IsSystemCancel() const
{
    return _runState && _runState->systemCancel;
}

namespace {

std::mutex& probeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<MemoryUse()>& probe()
{
    static std::function<MemoryUse()> measure = systemMemory;
    return measure;
}

} // namespace

std::function<MemoryUse()> ProductionRenderingPage::MemoryProbe()
{
    const std::lock_guard lock(probeMutex());
    return probe();
}

void ProductionRenderingPage::SetMemoryProbe(std::function<MemoryUse()> measure)
{
    const std::lock_guard lock(probeMutex());
    probe() = measure ? std::move(measure) : systemMemory;
}

std::int64_t ProductionRenderingPage::RunMemoryRoom()
{
    const MemoryUse use = MemoryProbe()();
    constexpr double MEBIBYTE = 1 << 20;
    const double guarded = MEMORY_LIMIT_SHARE * static_cast<double>(use.Limit) - static_cast<double>(use.Used);
    return std::min(engine::MemoryRoomOfProcess(), static_cast<std::int64_t>(std::max(0.0, guarded) * MEBIBYTE));
}

RenderingSwitches ProductionRenderingPage::Switches() const
{
    return {_settingsPane->RenderingMode_InitialOn(), _settingsPane->RenderingMode_BufferOn(),
            _settingsPane->RenderingMode_AgentOn(), _settingsPane->RenderingMode_FirstLotOn()};
}

models::ExecMode ProductionRenderingPage::GetRenderingMode() const
{
    return RenderingMode::GetRenderingMode(_settingsPane->RenderingMode_FirstLotOn());
}

std::optional<std::string> ProductionRenderingPage::ApplyRenderingMode(models::Project& project) const
{
    return RenderingMode::ApplyRenderingMode(
        project, Switches(), [](models::Project& source) { return QVKServiceEx::CloneProject(source); });
}

void ProductionRenderingPage::setRunControlsEnabled(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{_execute, _check, _back, _export, _settings, _clip})
        control->setEnabled(enabled);
    _settingsPane->setEnabled(enabled);
    if (!enabled)
        _settingsPane->show();
}

QCoro::Task<bool> ProductionRenderingPage::sortOrdersFirst()
{
    PlanTabView* tab = SelectedPlan();
    if (!tab || !tab->Plan().SetStartTime)
        co_return false;
    // Every order of the plan counts, also those on other pages.
    auto& orders = tab->Plan().ProjectSchedule->Orders();
    const List<Ref<models::Order>> sorted = RenderingMode::SortedByStart(orders.Items());
    if (sorted == orders.Items())
        co_return false;
    QPointer<ProductionRenderingPage> self(this);
    auto asking = MsgDialog::OkCancelDialog(this, QStringLiteral("ProductionRenderingPage__NotSortedMessage"));
    const MsgDialog::Result answer = co_await Tasks::Guard(self, std::move(asking));
    if (answer != MsgDialog::Result::Ok)
        co_return true;
    orders.Reorder(sorted);
    if (PlanTabView* shown = SelectedPlan())
        shown->ShowOrder();
    auto telling = MsgDialog::SimpleDialog(this, QStringLiteral("ProductionRenderingPage__ExecuteSortMessage"));
    co_await Tasks::Guard(self, std::move(telling));
    co_return true;
}

void ProductionRenderingPage::subscribeProgress()
{
    auto state = _runState;
    const Ref<models::Project>& project = _project;
    const auto& parameters = project->RenderingCondition().RenderingParameters();
    state->period = parameters && parameters->Period ? *parameters->Period : 86400;
    // Progress comes on the run's thread with one argument object: the values are copied and posted, never waited
    // for, so that closing the window during a run cannot deadlock.
    state->subscription =
        _result->MessageReceived.Add([state](const models::RenderingResult& sender, models::RenderingEventArgs args) {
            const models::RunningStatus status = args.RunningStatus;
            const double percent = 100.0 * args.Time / state->period;
            // The page may go while the text is on its way; it is looked for, and the text made, on the UI thread.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [page = state->page, status, percent] {
                    if (page)
                        page->RP_Message()->setText(ProgressText(status, percent));
                },
                Qt::QueuedConnection);
            const MemoryUse use = MemoryProbe()();
            if (static_cast<double>(use.Used) > MEMORY_LIMIT_SHARE * static_cast<double>(use.Limit)) {
                state->systemCancel = true;
                // Cancelling only signals the result's stop source, which any thread may do.
                const_cast<models::RenderingResult&>(sender).Cancel();
            }
        });
}

QCoro::Task<> ProductionRenderingPage::Button_Execute_Click()
{
    if (!_pane || !_project)
        co_return;
    QPointer<ProductionRenderingPage> self(this);
    _project->RenderingCondition().SetProductionScheduleIndex(_planTab->currentIndex());
    auto sorting = sortOrdersFirst();
    if (co_await Tasks::Guard(self, std::move(sorting)))
        co_return;

    QPointer<ProjectPane> pane = _pane;
    _project = pane->MyProject();
    const Ref<models::Project> project = _project;
    SetPlanTab(project);
    setRunControlsEnabled(false);
    _overlay->SetIsLoading(true);
    RP_Message()->setText(QString());
    // The cover takes every click, so it says itself how the run is stopped.
    _overlay->SubMessage()->setText(Texts::Get("ProductionRenderingPage__StopHint"));
    auto drawing = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await Tasks::Guard(self, std::move(drawing));

    pane->SetMyResult(nullptr);
    _runState = std::make_shared<RunState>();
    _runState->page = this;
    _result = MakeRef<models::RenderingResult>(GetRenderingMode());
    _runState->running = true;
    subscribeProgress();
    const Ref<models::RenderingResult> result = _result;
    const std::shared_ptr<RunState> state = _runState;
    const std::optional<std::string> patch = ApplyRenderingMode(*project);

    QVKServiceEx* service = QVKServiceEx::Entity();
    if (!service)
        throw Error("The service is not there to run the project.");
    service->Policy().MemoryRoom = RunMemoryRoom();
    // A project whose tab is closed has no use for its run, nor for this page: the run is stopped and the page
    // gives way at once, without waiting for the engine to wind down. That is done once the tab has quite gone,
    // not from inside its destruction, which may be the whole window's; a page that goes with it stops the run
    // itself.
    const QMetaObject::Connection paneGone = connect(pane.data(), &QObject::destroyed, this, [this, result] {
        QMetaObject::invokeMethod(
            this,
            [this, result] {
                result->Cancel();
                leaveClosedProject();
            },
            Qt::QueuedConnection);
    });
    // What follows the run is done even when the page has gone meanwhile.
    auto running = [](QVKServiceEx& runner, Ref<models::RenderingResult> run, Ref<models::Project> document,
                      std::optional<std::string> changes, std::shared_ptr<RunState> shared) -> QCoro::Task<> {
        co_await runner.ExecRenderingAsync(run, document, changes);
        run->MessageReceived.Remove(shared->subscription);
        shared->running = false;
        service::QVKService::ClearCache();
    }(*service, result, project, patch, state);
    co_await Tasks::Guard(self, std::move(running));

    disconnect(paneGone);
    _overlay->SetIsLoading(false);
    _overlay->SubMessage()->clear();
    setRunControlsEnabled(true);
    if (!pane || pane != _pane) {
        // The tab was closed, or the page left, while it ran: there is nothing to hand the result to.
        leaveClosedProject();
        co_return;
    }
    // The colours of the processes are handed out afresh for the new run's playback.
    if (LayoutPane* layout = pane ? pane->MyLayoutPane() : nullptr)
        layout->ResetAnimation_ProcessColorDic();
    if (result->RunningStatus == models::RunningStatus::Completed) {
        if (auto telling = CompletedTelling(*result, ParameterCheck::ProcessesWithoutStation(*project))) {
            QPointer<QWidget> window =
                myMainPage() ? static_cast<QWidget*>(myMainPage()) : static_cast<QWidget*>(this->window());
            Tasks::Spawn(window, showCompleted(window, std::move(telling->first), std::move(telling->second)));
        }
        if (!project->Modules().IsEmpty())
            co_return;
        handOverResult(result);
        if (Frame* frame = OwnerFrame(); frame && frame->CanGoBack())
            frame->GoBack();
        co_return;
    }
    // A factory that stood still is no failure of the run: its figures show where it stood.
    const bool figuresKept = result->CameToAStandstill && project->Modules().IsEmpty();
    if (figuresKept)
        handOverResult(result);
    std::optional<std::string> lastError;
    if (service->LastError())
        lastError = service->LastError()->LastMessage();
    QPointer<QWidget> window =
        myMainPage() ? static_cast<QWidget*>(myMainPage()) : static_cast<QWidget*>(this->window());
    List<std::string> stationless = ParameterCheck::ProcessesWithoutStation(*project);
    Tasks::Spawn(window, showRenderingFailed(window, result, state->systemCancel, project->Name().value_or(""),
                                             lastError, figuresKept, std::move(stationless)));
    if (Frame* frame = OwnerFrame(); frame && frame->CanGoBack())
        frame->GoBack();
}

void ProductionRenderingPage::leaveClosedProject()
{
    if (Frame* frame = OwnerFrame(); frame && frame->Content() == this && frame->CanGoBack())
        frame->GoBack();
}

void ProductionRenderingPage::handOverResult(const Ref<models::RenderingResult>& result)
{
    _pane->SetMaterialFlowEnable(false);
    if (LayoutPane* layout = _pane->MyLayoutPane())
        layout->InitializeAnimationElements();
    _pane->SetMyResult(result);
    _pane->SetMaterialFlowParam(_pane->GetMaterialFlowDialog(true));
}

QCoro::Task<> ProductionRenderingPage::RP_Base_DoubleTapped()
{
    if (!_result || MsgDialog::IsOpend())
        co_return;
    const Ref<models::RenderingResult> result = _result;
    QPointer<ProductionRenderingPage> self(this);
    auto asking =
        MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("ProductionRenderingPage__StopRenderingMessage"));
    const MsgDialog::Result answer = co_await Tasks::Guard(self, std::move(asking));
    if (answer != MsgDialog::Result::Ok)
        co_return;
    result->Cancel();
    RP_Message()->setText(Texts::Get("ProductionRenderingPage__Cancelling"));
}

QString ProductionRenderingPage::ProgressText(models::RunningStatus status, double percent)
{
    // In the order of the states.
    static constexpr std::array<const char*, 6> STATES{
        "ProductionRenderingPage__Status_Waiting",   "ProductionRenderingPage__Status_Started",
        "ProductionRenderingPage__Status_Running",   "ProductionRenderingPage__Status_Completed",
        "ProductionRenderingPage__Status_Cancelled", "ProductionRenderingPage__Status_Aborted"};
    const QString state = Texts::Get(STATES.at(static_cast<std::size_t>(status)));
    return Texts::Format(Texts::Get("ProductionRenderingPage__Progress"), {state, QString::number(percent, 'f', 0)});
}

namespace {

/// One line for each process that no station does: nothing passes through it, and nothing after it is made.
QString stationlessLines(const List<std::string>& stationless)
{
    QStringList lines;
    for (const std::string& name : stationless)
        lines << Texts::Format(Texts::Get("ProductionRenderingPage__NoStationDoes"), {QString::fromStdString(name)});
    return lines.isEmpty() ? QString() : QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

} // namespace

std::pair<QString, QString> ProductionRenderingPage::AbortTelling(const models::RenderingResult& result,
                                                                  const std::string& message,
                                                                  const List<std::string>& stationless)
{
    if (!result.CameToAStandstill)
        return {QStringLiteral("ProductionRenderingPage_MsgAbort"), QString::fromStdString(message)};
    // What stood still is worded in the window's language; a result that came without it, in the run's own words,
    // whose lines end for a log file where a box breaks them by itself.
    QString detail = result.Standstill ? StandstillAccount::Text(*result.Standstill)
                                       : QString::fromStdString(ReplaceAll(message, "\r\n", "\n"));
    detail += stationlessLines(stationless);
    if (const std::string warnings = ParameterCheck::RunWarnings(result); !warnings.empty())
        detail += QStringLiteral("\n\n") + Texts::Get("ProductionRenderingPage__StandstillWarnings") +
                  QLatin1Char('\n') + QString::fromStdString(warnings);
    return {QStringLiteral("ProductionRenderingPage__MsgStandstill"), detail};
}

std::optional<std::pair<QString, QString>>
ProductionRenderingPage::CompletedTelling(const models::RenderingResult& result, const List<std::string>& stationless)
{
    const std::string warnings = ParameterCheck::RunWarnings(result);
    if (result.Standstill && result.Standstill->PeriodEnded) {
        QString detail = StandstillAccount::Text(*result.Standstill) + stationlessLines(stationless);
        if (!warnings.empty())
            detail += QStringLiteral("\n\n") + Texts::Get("ProductionRenderingPage__StandstillWarnings") +
                      QLatin1Char('\n') + QString::fromStdString(warnings);
        return std::pair{QStringLiteral("ProductionRenderingPage__MsgGoalsNotMet"), detail};
    }
    if (warnings.empty())
        return std::nullopt;
    return std::pair{QStringLiteral("ProductionRenderingPage_MsgRunWarnings"), QString::fromStdString(warnings)};
}

std::pair<models::LogMode, QString> ProductionRenderingPage::ExportKind(const QString& tag)
{
    using models::LogMode;
    static const std::map<QString, std::pair<LogMode, const char*>> KINDS = {
        {QStringLiteral("Export1"), {LogMode::PartLog, ".log"}},
        {QStringLiteral("Export2"), {LogMode::StatusLog, ".log"}},
        {QStringLiteral("Export3"), {LogMode::FlowLog, ".log"}},
        {QStringLiteral("Export4"), {LogMode::StatisticalData, ".csv"}},
        {QStringLiteral("Export5"), {LogMode::CostData, ".csv"}},
        {QStringLiteral("Export6"), {LogMode::Leadtimes, ".log"}},
        {QStringLiteral("Export7"), {LogMode::All, ".log"}},
        {QStringLiteral("Export8"), {LogMode::All, ".json"}},
    };
    const auto found = KINDS.find(tag);
    if (found == KINDS.end())
        return {LogMode::All, QStringLiteral(".log")};
    return {found->second.first, QString::fromLatin1(found->second.second)};
}

void ProductionRenderingPage::buildExportMenu()
{
    QMenu* menu = _export->menu();
    // Neither run mode collects lead times, so their report is not offered.
    const std::pair<const char*, const char*> items[] = {
        {"Export1", "ProductionRenderingPage__Menu_Export1"}, {"Export2", "ProductionRenderingPage__Menu_Export2"},
        {"Export3", "ProductionRenderingPage__Menu_Export3"}, {"Export4", "ProductionRenderingPage__Menu_Export4"},
        {"Export5", "ProductionRenderingPage__Menu_Export5"}, {"Export7", "ProductionRenderingPage__Menu_Export7"},
        {"Export8", "ProductionRenderingPage__Menu_Export8"}};
    for (const auto& [tag, textId] : items) {
        QAction* item = menu->addAction(Texts::Get(textId));
        item->setObjectName(QStringLiteral("MenuFlyout") + QString::fromLatin1(tag));
        item->setData(QString::fromLatin1(tag));
        connect(item, &QAction::triggered, this,
                [this, tag = QString::fromLatin1(tag)] { Tasks::Spawn(this, MenuFlyoutExport_Click(tag)); });
    }
}

QCoro::Task<> ProductionRenderingPage::MenuFlyoutExport_Click(QString tag)
{
    Ref<models::RenderingResult> result = _pane && _pane->MyResult() ? _pane->MyResult() : _result;
    if (!result || !_project)
        co_return;
    QPointer<ProductionRenderingPage> self(this);
    const auto [kind, extension] = ExportKind(tag);
    const bool isJson = extension == QStringLiteral(".json");
    FilePick pick;
    pick.title = Texts::Get("ProductionRenderingPage__ExportTitle");
    pick.filters = {ExportedFilesFilter(extension)};
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    pick.suggestedName =
        QDir(downloads).filePath(safeFileName(QString::fromStdString(_project->Name().value_or(""))) + extension);
    auto picking = Desktop::Current().PickFileToSave(this, pick);
    const QString path = co_await Tasks::Guard(self, std::move(picking));
    if (path.isEmpty())
        co_return;

    auto exporting = ExportResult(path, result, kind, isJson);
    co_await Tasks::Guard(self, std::move(exporting));
}

QCoro::Task<> ProductionRenderingPage::ExportResult(QString path, Ref<models::RenderingResult> result,
                                                    models::LogMode kind, bool isJson)
{
    QPointer<ProductionRenderingPage> self(this);
    // The file is written beside its place and put there whole once the system keeps it, so a failure leaves the old
    // file as it was; what an export cut off earlier left beside it goes first.
    const QFileInfo place(path);
    ReplacingFile::RemoveLeftovers(place.absolutePath(), place.fileName());
    ReplacingFile file(path);
    std::optional<QString> failure = file.Open();
    if (failure)
        failure = file.Place() + QStringLiteral(": ") + *failure;
    else {
        ReplacingFileBuffer buffer(file);
        std::ostream stream(&buffer);
        try {
            stream.write("\xEF\xBB\xBF", 3);
            if (isJson)
                models::RenderingResultExtentions::WriteJson(*result, stream);
            else {
                QVKServiceEx* service = QVKServiceEx::Entity();
                bool written = false;
                if (service) {
                    auto writing = service->WriteRenderingLogAsync(stream, *result, kind);
                    written = co_await Tasks::Guard(self, std::move(writing));
                }
                if (!written)
                    failure = service && service->LastError()
                                  ? QString::fromStdString(service->LastError()->LastMessage())
                                  : QString();
            }
        } catch (const OwnerGone&) {
            throw;
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
        // Where the file refused its bytes, the system's reason says more than the writer's.
        if (std::optional<QString> reason = buffer.Finish())
            failure = file.Place() + QStringLiteral(": ") + *reason;
    }
    if (!failure)
        if (std::optional<QString> reason = file.PutInPlace())
            failure = file.Place() + QStringLiteral(": ") + *reason;
    if (!failure)
        co_return;
    auto telling = MsgDialog::SimpleDialog(this, QStringLiteral("ProductionRenderingPage__ExportFailedMessage"),
                                           failure->isEmpty() ? std::nullopt : std::optional<QString>(*failure));
    co_await Tasks::Guard(self, std::move(telling));
}

} // namespace quorvik::app
