#pragma once

#include "base/ref.h"
#include "base/slot_map.h"
#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "engine/run/run_slots.h"
#include "models/results/log_mode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quorvik::models {
class Project;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::engine {

/// How many runs may go at once, and under which name they share their slots.
struct RunPolicy
{
    /// 1 also lets a project's converted model serve its next runs; 0 or less sets no limit.
    int MaxThreadsOfReactor = 1;
    std::string SemaphoreName = "sem_reactor";
    std::filesystem::path SlotFolder = RunSlots::DefaultFolder();
    /// The process ends once its run is over, so the models of a run that are kept for no other may go unfreed:
    /// taking a model of a thousand stations apart costs about as much as copying it.
    bool EndsWithProcess = false;
    /// The memory in bytes that the records of a run may fill; by default what the process may still take when the run
    /// starts.
    std::optional<std::int64_t> MemoryRoom;
    /// How many runs that go at once share that room, each taking as much of it as the others.
    int RunsSharingTheRoom = 1;
};

/// Builds that look for leaks must find none, so they free even what a process that ends with its runs could leave
/// to its end.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool FREES_EVERY_MODEL = true;
#else
inline constexpr bool FREES_EVERY_MODEL = false;
#endif

/// What the run that converted a project leaves to other runs of it: the model, of which each of them simulates a copy
/// of its own, and what the conversion told the result, which each of them reports again.
struct SharedConversion
{
    std::shared_ptr<const CpnModel> Model;
    ConversionSource Source;
};

/// Runs projects one call at a time: draws the seed, waits for a slot, converts the project or reuses the model of
/// its last conversion, and reports progress through the result.
///
/// The project is a snapshot that belongs to the run: the conversion writes into it where ports meet the path
/// network, and the caller copies that back to its own document once the run is over (`TakeRunSnapshot`,
/// `ReturnPortPlacements`).
/// Every failure ends in the result's status; `Execute` throws nothing.
class RunProtocol
{
public:
    RunProtocol(RunPolicy policy, ConvertFunction convert);
    ~RunProtocol();

    /// Runs on the calling thread. Returns why the run failed outside the engine, for the service's last error.
    std::optional<std::string> Execute(models::RenderingResult& result, models::Project& project,
                                       const std::optional<std::string>& patch = std::nullopt);
    /// The same for a project that the caller gives up. Where no later run may reuse its model, the project is let go
    /// as soon as it is converted, so that a plan of many orders does not stand beside the run's own through the run.
    std::optional<std::string> Execute(models::RenderingResult& result, Ref<models::Project>&& project);

    /// Called on the run's thread with what it converted.
    using Converted = std::function<void(std::shared_ptr<const SharedConversion>)>;
    /// Runs the project as Execute does, and hands `converted` the model that it converted before the run simulates
    /// its copy, so that other runs may simulate copies of it meanwhile (`ExecuteCopy`). A run that converts nothing
    /// hands over nothing. The project stays the caller's; the conversion writes into it as ever.
    std::optional<std::string> ExecuteSharing(models::RenderingResult& result, models::Project& project,
                                              const Converted& converted);
    /// Simulates a copy of what another run converted, with `seed` or, where none is given, one taken from the clock:
    /// the same run, to the bit, as one that converts the project with that seed itself. The result must collect
    /// costs where the conversion's did, and only then.
    std::optional<std::string> ExecuteCopy(models::RenderingResult& result,
                                           const std::shared_ptr<const SharedConversion>& shared,
                                           const std::optional<int>& seed);
    /// Forgets the converted models; a run under way keeps its own.
    void ClearCache();
    int CachedCount() const;

    RunPolicy Policy() const;
    /// Applies to the runs that start after it; those under way keep the policy they started with.
    void SetPolicy(RunPolicy policy);

    /// Writes one text report of a finished result. Returns why it failed, for the service's last error.
    static std::optional<std::string> WriteRenderingLog(std::ostream& stream, models::RenderingResult& result,
                                                        models::LogMode logMode);

    /// The seed of the project's run parameters, or one taken from the clock.
    static int DrawSeed(const models::Project& project);
    /// The seed given, or one taken from the clock.
    static int DrawSeed(const std::optional<int>& seed);

private:
    /// Whether the model converted for this project is kept to serve its next runs.
    static bool keepsModelOf(const models::Project& project, const RunPolicy& policy);
    std::shared_ptr<QVXService> chooseFacade(const models::Project& project, const RunPolicy& policy);
    std::optional<std::string> execute(models::RenderingResult& result, models::Project& project,
                                       Ref<models::Project> givenUp, const std::optional<std::string>& patch);
    static void run(QVXService& facade, models::RenderingResult& result, models::Project& project,
                    Ref<models::Project>& givenUp, const std::optional<std::string>& patch, const RunPolicy& policy);
    /// Waits for a run slot where the policy has them. False when the run was stopped meanwhile, which it then says.
    static bool takeSlot(models::RenderingResult& result, const RunPolicy& policy, std::optional<RunSlot>& slot);
    /// Tells that the run starts and has the facade simulate it; returns the time it ended at.
    static double simulate(QVXService& facade, models::RenderingResult& result,
                           const std::function<double()>& executeFacade);

    ConvertFunction _convert;
    /// Guards the policy and the converted models kept, never held during a run.
    mutable std::mutex _instancesMutex;
    RunPolicy _policy;
    SlotMap<int, std::shared_ptr<QVXService>> _instances;
};

} // namespace quorvik::engine
