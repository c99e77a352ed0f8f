#include "engine/run/run_protocol.h"

#include "base/cancellation.h"
#include "base/errors.h"
#include "base/list.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/run/qvx_service.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/document.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/results/rendering_result.h"

#include <chrono>
#include <string>

namespace quorvik::engine {
namespace {

/// Ticks of 100 ns from the year 1 to 1970.
constexpr std::int64_t TICKS_TO_UNIX_EPOCH = 621355968000000000;
constexpr std::int64_t SEED_MODULUS = 2147483647;

/// Ends a subscription however the run ends.
class Subscription
{
public:
    Subscription(QVXService& facade, models::RenderingResult& result)
        : _facade(facade), _id(facade.AddMessageReceived([&result](const QVXService& /*sender*/, double time) {
              result.NotifyMessageReceived(time);
          }))
    {
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { _facade.RemoveMessageReceived(_id); }

private:
    QVXService& _facade;
    int _id;
};

/// Keeps what the conversion told the result, before the run adds what it meets, however the run ends: a later run on
/// the kept model begins with the conversion's warnings and tells what it meets itself.
class ConversionWarnnings
{
public:
    ConversionWarnnings(QVXService& facade, const models::RenderingResult& result) : _facade(facade)
    {
        _facade.OnConverted([this, &result] { _told = result.Warnnings; });
    }
    ConversionWarnnings(const ConversionWarnnings&) = delete;
    ConversionWarnnings& operator=(const ConversionWarnnings&) = delete;
    ~ConversionWarnnings() { _facade.OnConverted({}); }

    const SlotMap<Symbol, List<std::string>>& Told() const { return _told; }

private:
    QVXService& _facade;
    SlotMap<Symbol, List<std::string>> _told;
};

/// The hash of the document together with those of the projects that its modules place, at every depth: a model
/// converted before a module's project was edited must not serve again.
std::string documentHash(models::Project& project)
{
    std::string hash;
    SlotSet<const models::Project*> seen;
    List<models::Project*> pending{&project};
    while (!pending.empty()) {
        models::Project& next = *pending.back();
        pending.pop_back();
        if (!seen.Add(&next))
            continue;
        hash += next.GetHashString();
        // Taken off the end, so the modules are hashed in their order.
        for (int position = next.Modules().Count() - 1; position >= 0; --position) {
            if (const Ref<models::Project>& placed = next.Modules()[position]->Project())
                pending.push_back(placed.Get());
        }
    }
    return hash;
}

} // namespace

RunProtocol::RunProtocol(RunPolicy policy, ConvertFunction convert)
    : _convert(std::move(convert)), _policy(std::move(policy))
{
}

RunPolicy RunProtocol::Policy() const
{
    const std::scoped_lock lock(_instancesMutex);
    return _policy;
}

void RunProtocol::SetPolicy(RunPolicy policy)
{
    const std::scoped_lock lock(_instancesMutex);
    _policy = std::move(policy);
}

RunProtocol::~RunProtocol() = default;

int RunProtocol::DrawSeed(const models::Project& project)
{
    const auto& parameters = project.RenderingCondition().RenderingParameters();
    return DrawSeed(parameters ? parameters->Seed : std::nullopt);
}

int RunProtocol::DrawSeed(const std::optional<int>& seed)
{
    if (seed)
        return *seed;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count() +
        TICKS_TO_UNIX_EPOCH;
    return static_cast<int>(ticks % SEED_MODULUS);
}

bool RunProtocol::keepsModelOf(const models::Project& project, const RunPolicy& policy)
{
    // Only a single run at a time may share a project's converted model.
    return project.Id() && policy.MaxThreadsOfReactor == 1;
}

std::shared_ptr<QVXService> RunProtocol::chooseFacade(const models::Project& project, const RunPolicy& policy)
{
    if (!keepsModelOf(project, policy)) {
        auto facade = std::make_shared<QVXService>(_convert);
        facade->ServeOneRun();
        if (policy.EndsWithProcess)
            facade->LeaveModelsToExit();
        return facade;
    }
    const std::scoped_lock lock(_instancesMutex);
    std::shared_ptr<QVXService>& facade = _instances.GetOrAdd(*project.Id());
    if (!facade)
        facade = std::make_shared<QVXService>(_convert);
    return facade;
}

std::optional<std::string> RunProtocol::Execute(models::RenderingResult& result, models::Project& project,
                                                const std::optional<std::string>& patch)
{
    return execute(result, project, nullptr, patch);
}

std::optional<std::string> RunProtocol::Execute(models::RenderingResult& result, Ref<models::Project>&& project)
{
    models::Project& given = *project;
    return execute(result, given, std::move(project), std::nullopt);
}

std::optional<std::string> RunProtocol::execute(models::RenderingResult& result, models::Project& project,
                                                Ref<models::Project> givenUp, const std::optional<std::string>& patch)
{
    try {
        const RunPolicy policy = Policy();
        const std::shared_ptr<QVXService> facade = chooseFacade(project, policy);
        facade->SetMemoryRoom(policy.MemoryRoom, policy.RunsSharingTheRoom);
        result.SetSeed(DrawSeed(project));

        std::optional<RunSlot> slot;
        if (!takeSlot(result, policy, slot))
            return std::nullopt;
        if (result.CancellationToken().stop_requested())
            result.RunningStatus = models::RunningStatus::Cancelled;
        else
            run(*facade, result, project, givenUp, patch, policy);
        return std::nullopt;
    } catch (const std::exception& error) {
        result.RunningStatus = models::RunningStatus::Aborted;
        return std::string(error.what());
    }
}

std::optional<std::string> RunProtocol::ExecuteSharing(models::RenderingResult& result, models::Project& project,
                                                       const Converted& converted)
{
    try {
        const RunPolicy policy = Policy();
        // A facade of its own, which keeps its model for the copies of the other runs.
        QVXService facade(_convert);
        facade.SetMemoryRoom(policy.MemoryRoom, policy.RunsSharingTheRoom);
        result.SetSeed(DrawSeed(project));
        std::optional<RunSlot> slot;
        if (!takeSlot(result, policy, slot))
            return std::nullopt;
        if (result.CancellationToken().stop_requested()) {
            result.RunningStatus = models::RunningStatus::Cancelled;
            return std::nullopt;
        }
        // What the conversion told the result, before the run adds what it meets.
        facade.OnConverted([&result, &converted, &facade] {
            converted(std::make_shared<const SharedConversion>(
                SharedConversion{.Model = facade.ConvertedModel(),
                                 .Source = {.Seed = result.Seed,
                                            .HasCost = result.Collects(models::ExecMode::Cost),
                                            .Layouts = result.Layouts,
                                            .Project = result.Project,
                                            .Warnnings = result.Warnnings}}));
        });
        const double time =
            simulate(facade, result, [&] { return facade.Execute(&project, result.CancellationToken(), result); });
        result.NotifyMessageReceived(time);
        return std::nullopt;
    } catch (const std::exception& error) {
        result.RunningStatus = models::RunningStatus::Aborted;
        return std::string(error.what());
    }
}

std::optional<std::string> RunProtocol::ExecuteCopy(models::RenderingResult& result,
                                                    const std::shared_ptr<const SharedConversion>& shared,
                                                    const std::optional<int>& seed)
{
    try {
        if (!shared || !shared->Model)
            throw ArgumentError("No converted model to copy.");
        // The cost records are made by the conversion, or not at all.
        if (shared->Source.HasCost != result.Collects(models::ExecMode::Cost))
            throw ArgumentError("The run collects costs where its converted model keeps none, or the reverse.");
        const RunPolicy policy = Policy();
        QVXService facade(_convert);
        facade.SetMemoryRoom(policy.MemoryRoom, policy.RunsSharingTheRoom);
        facade.SimulateCopiesOf(shared->Model);
        result.SetSeed(DrawSeed(seed));
        std::optional<RunSlot> slot;
        if (!takeSlot(result, policy, slot))
            return std::nullopt;
        if (result.CancellationToken().stop_requested()) {
            result.RunningStatus = models::RunningStatus::Cancelled;
            return std::nullopt;
        }
        result.Layouts = shared->Source.Layouts;
        result.Project = shared->Source.Project;
        result.Warnnings = shared->Source.Warnnings;
        const double time =
            simulate(facade, result, [&] { return facade.Execute(nullptr, result.CancellationToken(), result); });
        result.NotifyMessageReceived(time);
        return std::nullopt;
    } catch (const std::exception& error) {
        result.RunningStatus = models::RunningStatus::Aborted;
        return std::string(error.what());
    }
}

bool RunProtocol::takeSlot(models::RenderingResult& result, const RunPolicy& policy, std::optional<RunSlot>& slot)
{
    if (policy.MaxThreadsOfReactor <= 0)
        return true;
    const RunSlots slots(policy.SlotFolder, policy.SemaphoreName, policy.MaxThreadsOfReactor);
    slot = slots.TryTake();
    if (!slot) {
        result.RunningStatus = models::RunningStatus::Waiting;
        result.NotifyMessageReceived(0);
        slot = slots.Take(result.CancellationToken());
    }
    if (!slot) {
        // Stopped while it waited: it ends as a run stopped at any later step does, and says so.
        result.RunningStatus = models::RunningStatus::Cancelled;
        result.NotifyMessageReceived(0);
        return false;
    }
    return true;
}

double RunProtocol::simulate(QVXService& facade, models::RenderingResult& result,
                             const std::function<double()>& executeFacade)
{
    result.RunningStatus = models::RunningStatus::Started;
    result.NotifyMessageReceived(0);
    const Subscription subscription(facade, result);
    return executeFacade();
}

void RunProtocol::run(QVXService& facade, models::RenderingResult& result, models::Project& project,
                      Ref<models::Project>& givenUp, const std::optional<std::string>& patch, const RunPolicy& policy)
{
    // The hash tells a later run whether the kept model is still this document's; a facade of its own is never asked.
    const bool mayServeAgain = keepsModelOf(project, policy);
    ConversionSource wanted{.Seed = result.Seed, .HasCost = result.Collects(models::ExecMode::Cost)};
    Ref<models::Project> patched;
    models::Project* base = &project;
    if (patch) {
        patched = project.Patch(patch, true);
        base = patched.Get();
    } else if (mayServeAgain) {
        wanted.Hash = documentHash(project);
        // A model serves again only if it came from this very document, seed and cost setting.
        if (const auto& source = facade.Source(); source && *source == wanted) {
            result.Layouts = source->Layouts;
            result.Project = source->Project;
            result.Warnnings = source->Warnnings;
            base = nullptr;
        }
    }

    // A project given up goes with its conversion where nothing below reads it again; `project` is then gone too.
    const bool letsGo = givenUp && base && !patch && !mayServeAgain;
    const ConversionWarnnings converted(facade, result);
    const double time = simulate(facade, result, [&] {
        return letsGo ? facade.Execute(std::move(givenUp), result.CancellationToken(), result)
                      : facade.Execute(base, result.CancellationToken(), result);
    });
    if (mayServeAgain && base && facade.HasConverted() && !patch) {
        // The conversion has written into the project where its ports meet the paths, so the hash that the next
        // run compares is taken again from the project as it is now.
        wanted.Hash = documentHash(project);
        wanted.Layouts = result.Layouts;
        wanted.Project = result.Project;
        wanted.Warnnings = converted.Told();
        facade.SetSource(std::move(wanted));
    }
    result.NotifyMessageReceived(time);
}

std::optional<std::string> RunProtocol::WriteRenderingLog(std::ostream& stream, models::RenderingResult& result,
                                                          models::LogMode logMode)
{
    try {
        models::RenderingResultExtentions::WriteLog(result, stream, logMode);
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

void RunProtocol::ClearCache()
{
    const std::scoped_lock lock(_instancesMutex);
    _instances.Clear();
}

int RunProtocol::CachedCount() const
{
    const std::scoped_lock lock(_instancesMutex);
    return _instances.Count();
}

} // namespace quorvik::engine
