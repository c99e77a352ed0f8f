#include "engine/run/qvx_service.h"

#include "base/cancellation.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/records/memory_room.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/large_pages.h"
#include "engine/model/cpn_model.h"
#include "engine/model/diagnostic_text.h"
#include "engine/run/memory_account.h"
#include "engine/run/run_protocol.h"
#include "engine/run/standstill.h"
#include "models/reports/standstill_account.h"
#include "models/results/rendering_result.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <new>

namespace quorvik::engine {
namespace {

using Clock = std::chrono::steady_clock;

/// Enough for the account of a run's records and its message.
constexpr std::size_t MEMORY_KEPT_FOR_THE_TELLING = std::size_t(8) << 20;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A name from a project or a caller may only name a file in the folder, never a way out of it.
std::filesystem::path plainFileName(std::string_view name)
{
    const std::filesystem::path file = std::filesystem::path(std::string(name)).filename();
    if (file.empty() || file == "." || file == "..")
        throw ArgumentError("\"" + std::string(name) + "\" is no file name.");
    return file;
}

void writeFile(const std::filesystem::path& path, std::string_view text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush())
        throw Error("Failed to write " + path.string() + ".");
}

} // namespace

QVXService::QVXService(ConvertFunction convert) : _convert(std::move(convert)) {}

QVXService::~QVXService()
{
    if (_leavesModels && !FREES_EVERY_MODEL) {
        // The process is about to end, which returns their memory at once.
        static_cast<void>(_runModel.release());
        // Kept by a copy of the pointer that is never freed, as other facades may share the model.
        static_cast<void>(new std::shared_ptr<CpnModel>(std::move(_baseModel)));
    }
}

double QVXService::Execute(models::Project* project, const std::stop_token& token, models::RenderingResult& result)
{
    return execute(project, nullptr, token, result);
}

double QVXService::Execute(Ref<models::Project> project, const std::stop_token& token, models::RenderingResult& result)
{
    models::Project* converted = project.Get();
    return execute(converted, std::move(project), token, result);
}

double QVXService::execute(models::Project* project, Ref<models::Project> givenUp, const std::stop_token& token,
                           models::RenderingResult& result)
{
    const bool converts = project != nullptr;
    _hasConverted = false;
    try {
        run(project, givenUp, token, result);
    } catch (const CancelledError&) {
        result.RunningStatus = models::RunningStatus::Cancelled;
    } catch (const std::exception& error) {
        result.RunningStatus = models::RunningStatus::Aborted;
        // Memory that runs out before the run or after it has no record of the run to blame.
        const bool ranOut = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
        result.Message = std::string(ranOut ? "The memory ran out." : error.what()) + "\r\n" + "   at the " +
                         (_hasConverted || !converts ? "simulation of " : "conversion of ") + projectName() + ".";
    }
    return getLastSimulationTime(&result);
}

void QVXService::run(models::Project* project, Ref<models::Project>& givenUp, const std::stop_token& token,
                     models::RenderingResult& result)
{
    ThrowIfCancelled(token);
    result.RunningStatus = models::RunningStatus::Running;
    const auto convertStart = Clock::now();

    if (project) {
        // A model that fails to convert is never simulated in place of the one asked for.
        _source.reset();
        // A converter that comes back empty-handed leaves no model either: the one of an earlier project would be
        // simulated in its place.
        _baseModel = _convert(token, *project, result, givenRoom());
        _hasConverted = _baseModel != nullptr;
        givenUp = nullptr;
        if (_hasConverted && _converted)
            _converted();
    }
    // A model shared by another facade serves only where this one has converted nothing.
    const bool copiesShared = !project && !_baseModel && _copied;
    if (!_baseModel && !copiesShared)
        throw Error("Base project is null.");
    // Copying a model of a large plant takes a while of its own.
    ThrowIfCancelled(token);
    std::unique_ptr<CpnModel> model;
    if (copiesShared)
        model = _copied->Clone(result, result.Seed);
    else
        model = _servesOneRun ? _baseModel->CloneForItsOnlyRun(result) : _baseModel->Clone(result);
    if (!model)
        throw Error("Rendering model is null");
    if (_leavesModels)
        _runModel = std::move(model);
    CpnModel& running = _leavesModels ? *_runModel : *model;
    // A process that ends with its run has its heap to itself, and the model is all in it now.
    if (_leavesModels)
        BackHeapWithLargePages();
    result.ConvertTime = millisecondsSince(convertStart);
    ThrowIfCancelled(token);

    const std::optional<std::int64_t> given = givenRoom();
    running.FitRecordsInMemory(given.value_or(MemoryRoomOfProcess() / _runsSharingTheRoom), given.has_value());
    const auto renderStart = Clock::now();
    CpnKernel kernel(running, running.SimulationStartTime());
    simulate(kernel, running, token, result);
    result.RenderingTime = millisecondsSince(renderStart);
    // A factory that locks itself up ends before its period with goals unmet. Its figures are complete but say
    // nothing of what it could make, so the run does not pass for one that did its work; nor is it told as a fault
    // of the program, which did all that the factory let it.
    // A work that would be begun for ever at one instant is a standstill of its own kind, told in the run's words.
    if (const auto& endless = running.EndlessWorkFound()) {
        result.RunningStatus = models::RunningStatus::Aborted;
        result.CameToAStandstill = true;
        result.Standstill = DescribeEndlessWork(running, *endless);
        result.Message = models::StandstillText(*result.Standstill);
        return;
    }
    if (kernel.RanOutOfEvents() && !running.Pbom().IsFinishedAllProducts()) {
        result.RunningStatus = models::RunningStatus::Aborted;
        result.CameToAStandstill = true;
        result.Standstill = DescribeStandstill(running, kernel.SystemClock());
        result.Message = models::StandstillText(*result.Standstill);
        return;
    }
    // The end of the period is the end the engineer asked for, so the run completes; but what it fell short by is
    // told, lest it pass for one that met its goals. The stored result holds no more than before.
    if (!running.Pbom().IsFinishedAllProducts())
        result.Standstill = DescribePeriodEnd(running, kernel.SystemClock());
    result.RunningStatus = models::RunningStatus::Completed;
}

void QVXService::simulate(CpnKernel& kernel, CpnModel& model, const std::stop_token& token,
                          models::RenderingResult& result)
{
    // Held back for telling what took the memory, should it run out: that is done when nearly none is left.
    auto reserve = std::make_unique_for_overwrite<char[]>(MEMORY_KEPT_FOR_THE_TELLING);
    try {
        kernel.Simulate(token, [this](double time) { NotifyMessageReceived(time); });
    } catch (const std::bad_alloc&) {
        reserve.reset();
        throw Error(DescribeMemoryRunOut(model, result, kernel.SystemClock()));
    }
}

std::string QVXService::projectName() const
{
    const CpnModel* base = _baseModel ? _baseModel.get() : _copied.get();
    return base ? "\"" + base->Project() + "\"" : "the project";
}

double QVXService::getLastSimulationTime(const models::RenderingResult* result)
{
    if (!result)
        return 0.0;
    if (result->BaseResult)
        return result->BaseResult->Period;
    double last = 0.0;
    for (const auto& [layoutId, logs] : result->PartLogs) {
        if (!logs.IsEmpty())
            last = std::max(last, logs.Times().back());
    }
    for (const auto& [layoutId, logs] : result->StatusLogs) {
        if (!logs.empty())
            last = std::max(last, logs.back().Time);
    }
    if (!result->Summary.Times.empty())
        last = std::max(last, result->Summary.Times.back());
    return last;
}

int QVXService::AddMessageReceived(Handler handler)
{
    const std::scoped_lock lock(_handlersMutex);
    _handlers.Add(++_lastSubscription, std::move(handler));
    return _lastSubscription;
}

void QVXService::RemoveMessageReceived(int subscription)
{
    const std::scoped_lock lock(_handlersMutex);
    _handlers.Remove(subscription);
}

void QVXService::NotifyMessageReceived(double time) const
{
    List<Handler> handlers;
    {
        const std::scoped_lock lock(_handlersMutex);
        handlers = _handlers.Values();
    }
    for (const Handler& handler : handlers)
        handler(*this, time);
}

// ---- Diagnostics

void QVXService::saveJsonString(std::string_view folderName, std::string_view fileName, std::string_view json) const
{
    const std::filesystem::path folder = _diagnosticsFolder / plainFileName(folderName);
    std::filesystem::create_directories(folder);
    writeFile(folder / plainFileName(fileName), nlohmann::ordered_json::parse(json).dump(2));
}

void QVXService::tryOutputRenderingTimeInfos(const CpnModel& model, const std::filesystem::path& folder,
                                             const models::RenderingResult& result, std::string_view text) const
{
    if (!std::filesystem::is_directory(folder) || !_baseModel)
        return;
    const std::filesystem::path target = folder / "!Proceedtimes";
    std::filesystem::create_directories(target);
    std::string report;
    report += "ConvertTime\t" + NumberText(result.ConvertTime) + "\tmsec\r\n";
    report += "RenderingTime\t" + NumberText(result.RenderingTime) + "\tmsec\r\n";
    report += "Simulation period\t" + NumberText(model.SystemClock()) + "\tmsec\r\n";
    report += "\r\n";
    report += DiagnosticText(model).CreateProcessTimeString() + "\r\n";
    report += text;
    writeFile(target / plainFileName(_baseModel->Project() + "_proceedtime.txt"), report);
}

void QVXService::tryAgentPlugInfos(const CpnModel& model, const std::filesystem::path& folder) const
{
    if (!std::filesystem::is_directory(folder) || !_baseModel)
        return;
    const std::filesystem::path target = folder / "!LCS_AGENT";
    std::filesystem::create_directories(target);
    const std::string report = DiagnosticText(model).OutputBaseAgentControllerInfo();
    if (!report.empty())
        writeFile(target / plainFileName(_baseModel->Project() + ".txt"), report);
}

} // namespace quorvik::engine
