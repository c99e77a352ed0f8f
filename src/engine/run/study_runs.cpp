#include "engine/run/study_runs.h"

#include "base/errors.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace quorvik::engine {
namespace {

/// One run under way, on a thread of its own.
struct Running
{
    int Index = 0;
    Ref<models::RenderingResult> Result;
    std::optional<std::string> Failure;
    std::jthread Thread;
};

void setSeed(models::Project& project, const std::optional<int>& seed)
{
    models::RenderingCondition& condition = project.RenderingCondition();
    if (!condition.RenderingParameters())
        condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());
    condition.RenderingParameters()->Seed = seed;
}

/// Cancels every run under way, also from the thread of an outside cancellation.
class Runs
{
public:
    Running& Add(Ref<models::RenderingResult> result, int index)
    {
        const std::scoped_lock lock(_mutex);
        Running& running = _runs.emplace_back();
        running.Index = index;
        running.Result = std::move(result);
        if (_cancelled)
            running.Result->Cancel();
        return running;
    }

    Running& Front() { return _runs.front(); }
    bool Empty() const { return _runs.empty(); }

    /// The first run, once its thread has ended, taken out of the list.
    Running TakeFront()
    {
        _runs.front().Thread.join();
        const std::scoped_lock lock(_mutex);
        Running front = std::move(_runs.front());
        _runs.pop_front();
        return front;
    }

    void CancelAll()
    {
        const std::scoped_lock lock(_mutex);
        _cancelled = true;
        for (Running& running : _runs)
            running.Result->Cancel();
    }

    bool Cancelled() const
    {
        const std::scoped_lock lock(_mutex);
        return _cancelled;
    }

    ~Runs()
    {
        CancelAll();
        for (Running& running : _runs) {
            if (running.Thread.joinable())
                running.Thread.join();
        }
    }

private:
    mutable std::mutex _mutex;
    std::deque<Running> _runs;
    bool _cancelled = false;
};

} // namespace

StudyRuns::StudyRuns(RunPolicy policy, ConvertFunction convert)
    : _policy(std::move(policy)), _convert(std::move(convert))
{
}

int StudyRuns::DefaultParallelRuns()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

std::optional<int> StudyRuns::SeedOf(const std::optional<int>& first, int index)
{
    if (!first)
        return std::nullopt;
    return static_cast<int>(static_cast<std::uint32_t>(*first) + static_cast<std::uint32_t>(index));
}

int StudyRuns::Execute(const Plan& plan, const ProjectMaker& makeProject, const RunEnded& ended,
                       const std::stop_token& cancellation, const RunStarted& started)
{
    const int parallel = plan.ParallelRuns > 0 ? plan.ParallelRuns : DefaultParallelRuns();
    // Runs side by side would share a converted model kept for the next run, which serves one run at a time.
    RunProtocol protocol(_policy, _convert);
    Runs runs;
    const std::stop_callback cancelling(cancellation, [&runs] { runs.CancelAll(); });

    int next = 0;
    int handedOver = 0;
    while (handedOver < plan.Count && !runs.Cancelled()) {
        while (next < plan.Count && next - handedOver < parallel) {
            const int index = next++;
            Ref<models::Project> project = makeProject(index);
            if (!project)
                throw ArgumentError("A run of the study has no project.");
            setSeed(*project, SeedOf(plan.Seed, index));
            Running& running = runs.Add(MakeRef<models::RenderingResult>(plan.Mode), index);
            if (started)
                started(index, *running.Result);
            running.Thread = std::jthread([&protocol, &running, project = std::move(project)]() mutable {
                running.Failure = protocol.Execute(*running.Result, std::move(project));
            });
        }
        Running first = runs.TakeFront();
        ++handedOver;
        if (!ended(first.Index, first.Result, first.Failure))
            break;
    }
    runs.CancelAll();
    return handedOver;
}

} // namespace quorvik::engine
