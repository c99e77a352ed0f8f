#include "engine/run/study_runs.h"

#include "base/errors.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvik::engine {
namespace {

/// What a run of the study shares with its thread.
struct RunState
{
    int Index = 0;
    Ref<models::RenderingResult> Result;
    std::optional<std::string> Failure;
    bool Ended = false;
    bool HandedOver = false;
    /// The run converts the project for the study.
    bool Converts = false;
    /// The process ends with the study, which needs the result no more: it is left to the process's end.
    bool LeftToExit = false;
    /// The thread has let the result go and is about to end.
    bool Released = false;
};

/// The runs started and not yet ended with their threads, in the order of the study. A run's thread waits, once the
/// run has ended, until the study has handed it over, and then frees the result itself: freeing a run's records takes
/// a while, and the runs after it should not wait for that. One lock guards it all, also against a cancellation from
/// another thread.
class Runs
{
public:
    /// A process that ends with the study frees no result left to its end: it returns their memory at once.
    explicit Runs(bool leavesToExit) : _leavesToExit(leavesToExit && !FREES_EVERY_MODEL) {}
    Runs(const Runs&) = delete;
    Runs& operator=(const Runs&) = delete;
    ~Runs()
    {
        LetAllGo();
        if (_leavesToExit)
            static_cast<void>(_leftToExit.release());
    }

    std::shared_ptr<RunState> Add(int index, Ref<models::RenderingResult> result, bool converts)
    {
        auto state = std::make_shared<RunState>();
        state->Index = index;
        state->Result = std::move(result);
        state->Converts = converts;
        const std::scoped_lock lock(_mutex);
        if (_cancelled)
            state->Result->Cancel();
        _runs.push_back({state, {}});
        ++_going;
        _converting = _converting || converts;
        return state;
    }

    /// On the converting run's thread: the runs after it may start.
    void Share(std::shared_ptr<const SharedConversion> conversion)
    {
        const std::scoped_lock lock(_mutex);
        _conversion = std::move(conversion);
        _converting = false;
        _changed.notify_all();
    }

    void Go(std::jthread thread)
    {
        const std::scoped_lock lock(_mutex);
        _runs.back().Thread = std::move(thread);
    }

    /// On the run's thread, once its run has ended: waits until it has been handed over, then frees the result.
    void Ended(RunState& state)
    {
        Ref<models::RenderingResult> result;
        {
            std::unique_lock lock(_mutex);
            state.Ended = true;
            --_going;
            // A run that failed to convert leaves it to the next.
            if (state.Converts && !_conversion)
                _converting = false;
            _changed.notify_all();
            _changed.wait(lock, [&state] { return state.HandedOver; });
            result = std::move(state.Result);
            if (state.LeftToExit)
                _leftToExit->push_back(std::move(result));
        }
        result = nullptr;
        const std::scoped_lock lock(_mutex);
        state.Released = true;
    }

    /// What `Wait` found.
    struct Next
    {
        /// The first run not yet handed over, once it has ended; none where another run may start.
        std::shared_ptr<RunState> Ended;
        /// The conversion that the run to start copies; none where it converts the project itself.
        std::shared_ptr<const SharedConversion> Conversion;
    };

    /// Waits until the first run that is not yet handed over has ended, and returns it; or, while `mayStart`, until
    /// fewer than `parallel` runs go, with no run converting the project, and returns none. Until one run has
    /// converted it, that run goes alone.
    Next Wait(int parallel, bool mayStart)
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return frontHasEnded() || (mayStart && _going < parallel && !_converting); });
        joinReleased();
        if (frontHasEnded())
            return {_runs.at(_handedOver).State, nullptr};
        return {nullptr, _conversion};
    }

    /// The conversion shared, if any; it is let go with the runs.
    std::shared_ptr<const SharedConversion> Conversion() const
    {
        const std::scoped_lock lock(_mutex);
        return _conversion;
    }

    /// Hands the run over; `isLast` where no run is left to start, so that the study ends with the runs under way.
    void HandOver(RunState& state, bool isLast)
    {
        const std::scoped_lock lock(_mutex);
        state.HandedOver = true;
        state.LeftToExit = _leavesToExit && isLast;
        ++_handedOver;
        _changed.notify_all();
    }

    /// The runs started and not yet handed over.
    int Waiting() const
    {
        const std::scoped_lock lock(_mutex);
        return static_cast<int>(_runs.size()) - _handedOver;
    }

    void CancelAll()
    {
        const std::scoped_lock lock(_mutex);
        _cancelled = true;
        for (const Run& run : _runs)
            if (!run.State->HandedOver)
                run.State->Result->Cancel();
    }

    bool Cancelled() const
    {
        const std::scoped_lock lock(_mutex);
        return _cancelled;
    }

    /// Cancels the runs under way, lets every thread free its result and waits for them all.
    void LetAllGo()
    {
        CancelAll();
        std::deque<Run> runs;
        {
            const std::scoped_lock lock(_mutex);
            for (const Run& run : _runs)
                run.State->HandedOver = true;
            _changed.notify_all();
            runs = std::move(_runs);
            _runs.clear();
            _handedOver = 0;
        }
        for (Run& run : runs)
            if (run.Thread.joinable())
                run.Thread.join();
    }

private:
    struct Run
    {
        std::shared_ptr<RunState> State;
        std::jthread Thread;
    };

    bool frontHasEnded() const
    {
        return _handedOver < static_cast<int>(_runs.size()) && _runs.at(_handedOver).State->Ended;
    }

    /// Ends the threads at the front that have let their results go; they are only about to return.
    void joinReleased()
    {
        while (_handedOver > 0 && _runs.front().State->Released) {
            _runs.front().Thread.join();
            _runs.pop_front();
            --_handedOver;
        }
    }

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Run> _runs;
    /// How many runs at the front of `_runs` have been handed over.
    int _handedOver = 0;
    /// How many runs have not yet ended.
    int _going = 0;
    bool _cancelled = false;
    bool _leavesToExit = false;
    /// A run is converting the project, and no other starts meanwhile.
    bool _converting = false;
    std::shared_ptr<const SharedConversion> _conversion;
    /// The results handed over once no run was left to start, where the process ends with the study.
    std::unique_ptr<std::vector<Ref<models::RenderingResult>>> _leftToExit =
        std::make_unique<std::vector<Ref<models::RenderingResult>>>();
};

/// glibc gives each thread an arena of its own and grows it a page at a time as the run allocates; each growth takes
/// the process's memory map for itself, and so holds up the page faults of every other run. Taking the room of a run
/// in a few hundred pieces at the start, and giving it back at once, grows the arena in as many steps; the room stays
/// the arena's, and a page is only taken when the run writes to it. Freeing the pieces gives their pages back, so the
/// run holds no more memory than it would have. Where glibc is set otherwise, with a mapping size below a piece, one
/// arena for all threads or no overcommitting, the pieces are mapped apart, come from the shared heap or leave no room
/// behind: nothing is gained then, and still nothing is kept.
void reserveArena()
{
#if defined(__GLIBC__)
    // Below 128 KiB, from which glibc maps a block apart; 60 MiB in all, within one of an arena's heaps of 64 MiB.
    constexpr std::size_t PIECE = 120 * 1024;
    constexpr std::size_t PIECES = 512;
    std::array<void*, PIECES> pieces{};
    for (void*& piece : pieces)
        piece = std::malloc(PIECE);
    for (void* piece : pieces)
        std::free(piece);
#endif
}

void setSeed(models::Project& project, const std::optional<int>& seed)
{
    models::RenderingCondition& condition = project.RenderingCondition();
    if (!condition.RenderingParameters())
        condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());
    condition.RenderingParameters()->Seed = seed;
}

/// What is done with a run on its thread counts as part of the run: if it fails, so does the run.
void finishRun(const StudyRuns::RunFinished& finished, RunState& state)
{
    try {
        finished(state.Index, *state.Result);
    } catch (const std::exception& error) {
        state.Failure = error.what();
        state.Result->RunningStatus = models::RunningStatus::Aborted;
        state.Result->Message = error.what();
    }
}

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

int StudyRuns::Execute(const Plan& plan, models::Project& project, const RunEnded& ended,
                       const std::stop_token& cancellation, const RunStarted& started, const RunFinished& finished)
{
    const int parallel = plan.ParallelRuns > 0 ? plan.ParallelRuns : DefaultParallelRuns();
    // Each run frees its copy, since the runs after it want the room; only the study as a whole ends with the
    // process.
    RunPolicy runsPolicy = _policy;
    runsPolicy.EndsWithProcess = false;
    // The runs that go at once share the memory, where each would otherwise take all that is left when it starts.
    runsPolicy.RunsSharingTheRoom = std::max(1, std::min(parallel, plan.Count));
    RunProtocol protocol(runsPolicy, _convert);
    Runs runs(_policy.EndsWithProcess);
    const std::stop_callback cancelling(cancellation, [&runs] { runs.CancelAll(); });

    int next = 0;
    int handedOver = 0;
    while (handedOver < plan.Count && !runs.Cancelled()) {
        // A run that has ended makes room for the next even while an earlier one still goes; ended runs waiting for
        // their turn are bounded, since each holds its whole result.
        const bool mayStart = next < plan.Count && runs.Waiting() < WAITING_RUNS_A_SLOT * parallel;
        const auto [first, conversion] = runs.Wait(parallel, mayStart);
        if (!first) {
            const int index = next++;
            const std::optional<int> seed = SeedOf(plan.Seed, index);
            // No other run goes while one converts, so the project is this one's.
            if (!conversion)
                setSeed(project, seed);
            const std::shared_ptr<RunState> state =
                runs.Add(index, MakeRef<models::RenderingResult>(plan.Mode), !conversion);
            if (started)
                started(index, state->Result);
            runs.Go(std::jthread([&protocol, &runs, &finished, &project, state, conversion, seed] {
                reserveArena();
                if (conversion)
                    state->Failure = protocol.ExecuteCopy(*state->Result, conversion, seed);
                else
                    state->Failure = protocol.ExecuteSharing(
                        *state->Result, project,
                        [&runs](std::shared_ptr<const SharedConversion> shared) { runs.Share(std::move(shared)); });
                if (finished)
                    finishRun(finished, *state);
                runs.Ended(*state);
            }));
            continue;
        }
        ++handedOver;
        const bool goesOn = ended(first->Index, first->Result, first->Failure);
        runs.HandOver(*first, next == plan.Count);
        if (!goesOn)
            break;
    }
    runs.LetAllGo();
    // The model goes with the process too, where the study ends with it.
    if (_policy.EndsWithProcess && !FREES_EVERY_MODEL) {
        if (std::shared_ptr<const SharedConversion> conversion = runs.Conversion())
            static_cast<void>(new std::shared_ptr<const SharedConversion>(std::move(conversion)));
    }
    return handedOver;
}

} // namespace quorvik::engine
