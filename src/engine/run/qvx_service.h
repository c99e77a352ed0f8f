#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "engine/run/project_converter.h"
#include "models/results/layout_info.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace quorvik::models {
class Project;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::engine {

class CpnKernel;
class CpnModel;

/// What a converted model was made from, so that a later run can tell whether it may simulate that model again.
struct ConversionSource
{
    /// The hash of the document as it was converted.
    std::string Hash;
    int Seed = 0;
    /// Whether the model keeps cost records.
    bool HasCost = false;
    /// What the conversion told the result; a run on the same model reports it again.
    List<models::LayoutInfo> Layouts;
    std::optional<std::string> Project;
    SlotMap<Symbol, List<std::string>> Warnnings;

    bool operator==(const ConversionSource& other) const
    {
        return Hash == other.Hash && Seed == other.Seed && HasCost == other.HasCost;
    }
};

/// The engine's entry for one project: converts it into a template model, and simulates a fresh copy of that model
/// for each run, reporting the simulated time as it goes.
///
/// One facade runs one simulation at a time. Handlers may be added and removed from any thread.
class QVXService
{
public:
    using Handler = std::function<void(const QVXService& sender, double time)>;

    explicit QVXService(ConvertFunction convert);
    QVXService(const QVXService&) = delete;
    QVXService& operator=(const QVXService&) = delete;
    ~QVXService();

    /// Converts `project` when there is one, else simulates the model of the last conversion. Every failure ends in
    /// the result's status and message; the return value is the last simulated time that the result holds.
    double Execute(models::Project* project, const std::stop_token& token, models::RenderingResult& result);
    /// The same for a project that the caller gives up: it is let go as soon as it is converted, since the model
    /// holds nothing of it, so that a plan of many orders does not stand beside the run's own through the run.
    double Execute(Ref<models::Project> project, const std::stop_token& token, models::RenderingResult& result);
    /// The end of the run when the result has key figures, else the latest instant of its logs and time course.
    static double getLastSimulationTime(const models::RenderingResult* result);

    int AddMessageReceived(Handler handler);
    void RemoveMessageReceived(int subscription);
    void NotifyMessageReceived(double time) const;

    /// Leaves the models to the end of the process rather than freeing them, when the process ends with its run and
    /// nothing else reads them. A build that looks for leaks frees them all the same.
    void LeaveModelsToExit() { _leavesModels = true; }
    /// For a facade that serves one run and is then let go: the converted model gives its orders to the run's copy
    /// rather than having them copied, and serves no other run.
    void ServeOneRun() { _servesOneRun = true; }
    /// For a facade that converts nothing: each run simulates a copy of `model`, which another facade converted,
    /// with the generators started from the seed of the run's result. Facades of one model may copy it at once.
    void SimulateCopiesOf(std::shared_ptr<const CpnModel> model) { _copied = std::move(model); }
    /// Called on the run's thread as soon as a project has been converted, before the run's copy is made.
    void OnConverted(std::function<void()> converted) { _converted = std::move(converted); }
    /// The model of the last conversion, which copies on other facades may share.
    std::shared_ptr<const CpnModel> ConvertedModel() const { return _baseModel; }

    /// The memory in bytes that the records of each run may fill, in place of what the process may still take when
    /// the run starts, and how many runs that go at once share it.
    void SetMemoryRoom(std::optional<std::int64_t> room, int sharedBy = 1)
    {
        _memoryRoom = room;
        _runsSharingTheRoom = std::max(1, sharedBy);
    }

    /// Whether the last call converted a project successfully.
    bool HasConverted() const { return _hasConverted; }
    const std::optional<ConversionSource>& Source() const { return _source; }
    void SetSource(std::optional<ConversionSource> source) { _source = std::move(source); }

    // Diagnostics that no run writes

    /// The folder under which the diagnostic writers put their files.
    void SetDiagnosticsFolder(std::filesystem::path folder) { _diagnosticsFolder = std::move(folder); }
    /// Writes `json` into the file `fileName` of the sub-folder `folderName` of the diagnostics folder.
    void saveJsonString(std::string_view folderName, std::string_view fileName, std::string_view json) const;
    /// Writes the wall-clock times of a run and the model's guard timings, when `folder` exists.
    void tryOutputRenderingTimeInfos(const CpnModel& model, const std::filesystem::path& folder,
                                     const models::RenderingResult& result, std::string_view text) const;
    /// Writes the agent controllers' reports, when `folder` exists.
    void tryAgentPlugInfos(const CpnModel& model, const std::filesystem::path& folder) const;

private:
    /// Each run's share of the room that the policy gives, if it gives one.
    std::optional<std::int64_t> givenRoom() const
    {
        return _memoryRoom ? std::optional(*_memoryRoom / _runsSharingTheRoom) : std::nullopt;
    }

    double execute(models::Project* project, Ref<models::Project> givenUp, const std::stop_token& token,
                   models::RenderingResult& result);
    void run(models::Project* project, Ref<models::Project>& givenUp, const std::stop_token& token,
             models::RenderingResult& result);
    /// Runs the kernel; a run that runs out of memory ends with a message that names what took it.
    void simulate(CpnKernel& kernel, CpnModel& model, const std::stop_token& token, models::RenderingResult& result);
    std::string projectName() const;

    ConvertFunction _convert;
    std::filesystem::path _diagnosticsFolder = std::filesystem::temp_directory_path() / "quorvik-diagnostics";
    std::shared_ptr<CpnModel> _baseModel;
    std::unique_ptr<CpnModel> _runModel; ///< The copy that the last run worked on, while the models are left to exit.
    bool _leavesModels = false;
    bool _servesOneRun = false;
    std::shared_ptr<const CpnModel> _copied;
    std::function<void()> _converted;
    std::optional<ConversionSource> _source;
    bool _hasConverted = false;
    std::optional<std::int64_t> _memoryRoom;
    int _runsSharingTheRoom = 1;

    mutable std::mutex _handlersMutex;
    SlotMap<int, Handler> _handlers;
    int _lastSubscription = 0;
};

} // namespace quorvik::engine
