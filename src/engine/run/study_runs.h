#pragma once

#include "base/ref.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/results/exec_mode.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace quorvik::models {
class Project;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::engine {

/// Runs the runs of a line study side by side and hands them over one by one in the order of the study, so that
/// what is made of them is the same as of the runs made one after another.
///
/// The project is converted once, by the first run, and every other run simulates a copy of that model of its own,
/// which it makes on its own thread; only the runs differ, by their seeds: with a first seed the runs take it and the
/// ones after it in turn, without one each run draws its own. A run's copy starts where a conversion with its seed
/// would have started it, so each run gives to the bit what it gives converting the project itself.
class StudyRuns
{
public:
    /// What every run of a study collects: everything but the lead times.
    static constexpr models::ExecMode RENDERING_MODE = static_cast<models::ExecMode>(67108847);

    struct Plan
    {
        int Count = 0;
        /// The seed of the first run; none lets every run draw its own.
        std::optional<int> Seed;
        /// How many runs go at once; 0 or less for one a core.
        int ParallelRuns = 0;
        models::ExecMode Mode = models::ExecMode::All;
    };

    /// Called on the calling thread for each run that has ended, in the order of the study, with why it failed
    /// outside the engine; false ends the study and cancels the runs under way.
    using RunEnded = std::function<bool(int index, const Ref<models::RenderingResult>& result,
                                        const std::optional<std::string>& failure)>;
    /// Called for each run as it is started, on the calling thread, before it goes.
    using RunStarted = std::function<void(int index, const Ref<models::RenderingResult>& result)>;
    /// Called on the run's own thread as soon as it has ended, before it is handed over: what needs that run alone,
    /// such as writing its report, is done there beside the other runs.
    using RunFinished = std::function<void(int index, models::RenderingResult& result)>;

    /// How many ended runs may wait for their turn to be handed over, for each run that goes at once.
    static constexpr int WAITING_RUNS_A_SLOT = 2;

    StudyRuns(RunPolicy policy, ConvertFunction convert);

    /// The runs that go at once by default: one a core of this machine.
    static int DefaultParallelRuns();
    /// The seed of the run of this index, the first seed counted on as its 32 bits wrap.
    static std::optional<int> SeedOf(const std::optional<int>& first, int index);

    /// Runs the study of `project`; a cancellation ends the runs under way and hands over none after them. Returns
    /// how many runs were handed over. The runs after the first start once it has converted the project, and a new
    /// run starts as soon as one has ended; each result is freed on its run's thread once it has been handed over.
    /// Where the process ends with the study (`RunPolicy::EndsWithProcess`), the results handed over once no run is
    /// left to start are left to the process's end, which returns their memory at once.
    ///
    /// The run that converts the project writes its seed into the project's run parameters, and the conversion where
    /// the ports meet the path network, so the project is the study's until it has ended. A run that fails to convert
    /// it leaves the conversion to the next.
    int Execute(const Plan& plan, models::Project& project, const RunEnded& ended,
                const std::stop_token& cancellation = {}, const RunStarted& started = {},
                const RunFinished& finished = {});

private:
    RunPolicy _policy;
    ConvertFunction _convert;
};

} // namespace quorvik::engine
