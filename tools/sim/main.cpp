// quorvik-sim: runs one project folder through the engine, without a window or a server, and writes its result.
#include "base/cancellation.h"
#include "engine/run/brisko_manager.h"
#include "engine/run/brisko_rendering_results.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "engine/run/study_runs.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/project.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/reports/standstill_account.h"
#include "models/results/rendering_result.h"
#include "sim_arguments.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorvik::sim {
namespace {

constexpr int COMPLETED = 0;
constexpr int FAILED = 1;
constexpr int BAD_ARGUMENTS = 2;

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw Error("cannot read " + path.string() + ".");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The text of the project in the folder, once the agent models that it may name are known.
std::string readProjectText(const std::filesystem::path& folder)
{
    // A mistyped folder is the likeliest fault, so it is named before anything is read.
    if (!std::filesystem::is_directory(folder))
        throw Error("there is no folder " + folder.string() + ".");
    const std::filesystem::path file = folder / "project.json";
    if (!std::filesystem::exists(file))
        throw Error("the folder " + folder.string() + " holds no project.json.");
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    return readFile(file);
}

Ref<models::Project> loadProject(const std::string& text, std::optional<int> seed,
                                 const std::stop_token& cancellation = {})
{
    Ref<models::Project> project = models::Project::Load(text, {}, models::LoadPurpose::SingleRun, cancellation);
    if (seed) {
        models::RenderingCondition& condition = project->RenderingCondition();
        if (!condition.RenderingParameters())
            condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());
        condition.RenderingParameters()->Seed = seed;
    }
    return project;
}

/// Whether the result goes straight into what stands at the path: a device or a pipe cannot be replaced, and
/// renaming a file over one would take the device away from everyone else.
bool writesInPlace(const std::filesystem::path& out)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(out, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

/// The file that is replaced: the one that a link names, since replacing the link would leave its file as it was.
std::filesystem::path replacedFile(const std::filesystem::path& out)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(out, error))
        return out;
    const std::filesystem::path target = std::filesystem::weakly_canonical(out, error);
    return error ? out : target;
}

/// A file whose writing stops at a cancellation: a result of gigabytes takes a while to write, and Ctrl-C must not
/// wait for it.
class CancellableFile : public std::filebuf
{
public:
    explicit CancellableFile(std::stop_token cancellation) : _cancellation(std::move(cancellation)) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        ThrowIfCancelled(_cancellation);
        return std::filebuf::xsputn(text, count);
    }

    int_type overflow(int_type character) override
    {
        ThrowIfCancelled(_cancellation);
        return std::filebuf::overflow(character);
    }

private:
    std::stop_token _cancellation;
};

/// Writes what `write` puts out into the file at `path`, stopping at a cancellation.
void writeFile(const SimArguments& arguments, const std::filesystem::path& path, std::ios::openmode mode,
               const std::stop_token& cancellation, const std::function<void(std::ostream&)>& write)
{
    CancellableFile buffer(cancellation);
    if (!buffer.open(path, mode | std::ios::out))
        throw Error("cannot write " + arguments.Out.string() + ".");
    std::ostream file(&buffer);
    // A failing stream passes on the cancellation that made it fail.
    file.exceptions(std::ios::badbit);
    try {
        write(file);
        file.flush();
    } catch (const std::ios::failure&) {
        throw Error("cannot write " + arguments.Out.string() + ".");
    }
    if (!file || !buffer.close())
        throw Error("cannot write " + arguments.Out.string() + ".");
}

/// Writes a new file next to the old one and then puts it in its place, so that a failed write leaves the old one.
/// A device or a pipe is written to as it is.
void writeOut(const SimArguments& arguments, const std::stop_token& cancellation,
              const std::function<void(std::ostream&)>& write)
{
    if (writesInPlace(arguments.Out)) {
        writeFile(arguments, arguments.Out, std::ios::binary | std::ios::app, cancellation, write);
        return;
    }
    const std::filesystem::path target = replacedFile(arguments.Out);
    const std::filesystem::path temporary = target.string() + ".part";
    try {
        writeFile(arguments, temporary, std::ios::binary | std::ios::trunc, cancellation, write);
        std::filesystem::rename(temporary, target);
    } catch (const std::exception&) {
        // A half-written file is nobody's result.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

void writeResult(models::RenderingResult& result, const SimArguments& arguments)
{
    writeOut(arguments, result.CancellationToken(), [&](std::ostream& file) {
        models::RenderingResultExtentions::WriteExport(result, file, arguments.Report.value_or(models::LogMode::All),
                                                       !arguments.Report);
    });
}

/// Turns Ctrl-C into a cancellation of the run, on a thread of its own, since a signal handler may do almost nothing.
/// The thread waits for the signals alone; at the end it is woken by a signal of its own, so the program does not
/// wait on it.
class InterruptWatch
{
public:
    explicit InterruptWatch(models::RenderingResult& result)
    {
        sigemptyset(&_signals);
        sigaddset(&_signals, SIGINT);
        sigaddset(&_signals, SIGTERM);
        sigaddset(&_signals, WAKE_SIGNAL);
        pthread_sigmask(SIG_BLOCK, &_signals, nullptr);
        _thread = std::thread([this, &result] {
            for (;;) {
                int signal = 0;
                if (sigwait(&_signals, &signal) != 0)
                    continue;
                if (signal != WAKE_SIGNAL)
                    result.Cancel();
                else if (_isDone)
                    return;
            }
        });
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    ~InterruptWatch()
    {
        _isDone = true;
        pthread_kill(_thread.native_handle(), WAKE_SIGNAL);
        _thread.join();
    }

private:
    static constexpr int WAKE_SIGNAL = SIGUSR1;

    sigset_t _signals{};
    std::atomic<bool> _isDone = false;
    std::thread _thread;
};

/// Tells why a run did not complete; `run` names it within a study.
void tellFailure(const models::RenderingResult& result, const std::optional<std::string>& failure,
                 const std::string& run)
{
    if (result.RunningStatus == models::RunningStatus::Cancelled) {
        std::cerr << "quorvik-sim: the run was cancelled.\n";
        return;
    }
    if (result.CameToAStandstill) {
        std::cerr << "quorvik-sim: " << run << result.Message.value_or("") << '\n';
        return;
    }
    std::cerr << "quorvik-sim: " << run << "the run was aborted: " << failure.value_or(result.Message.value_or(""))
              << '\n';
}

/// The period the engineer asked for is over, which is no failure; but a shortfall is not kept from them.
void tellPeriodEnd(const models::RenderingResult& result, const std::string& run)
{
    if (result.Standstill && result.Standstill->PeriodEnded)
        std::cerr << "quorvik-sim: " << run << models::StandstillText(*result.Standstill) << '\n';
}

/// The runs of a study go side by side in this one process, which ends with them. Each run's thread gets an arena of
/// its own, which glibc grows a few pages at a time and gives back as the run frees; each growth or return changes the
/// process's memory map and holds up the page faults of every other run. So an arena takes a whole heap of 64 MiB in
/// one step and keeps what its run frees for the runs after it. A pad also stops glibc from raising the size from
/// which it maps a block apart, on pages of its own; that size is set to the largest that glibc would come to by
/// itself, so that such blocks stay in the arena.
void keepRoomForRuns()
{
#if defined(__GLIBC__)
    constexpr int ARENA_HEAP = 64 * 1024 * 1024;
    constexpr int LARGEST_BLOCK_IN_ARENA = 32 * 1024 * 1024;
    mallopt(M_TOP_PAD, ARENA_HEAP);
    mallopt(M_MMAP_THRESHOLD, LARGEST_BLOCK_IN_ARENA);
#endif
}

/// Runs a line study of `arguments.Runs` runs side by side, reads each run's statistics in the order of the study and
/// writes the averaged table; `study` is cancelled by Ctrl-C, which ends them all and writes nothing. The table is
/// written also when a run stops the study, with the runs read before it.
int runStudy(const SimArguments& arguments, models::Project& project, const models::RenderingResult& study,
             bool showsProgress)
{
    // A study is one process for all its runs, which take no slot, as single runs of this program take none; and the
    // process ends with its study.
    engine::StudyRuns runs({.MaxThreadsOfReactor = 0, .EndsWithProcess = true}, engine::ProjectConverter());
    // Without a seed of its own the study counts on from the project's, as the first run of it would take that.
    const auto& parameters = project.RenderingCondition().RenderingParameters();
    const engine::StudyRuns::Plan plan{.Count = *arguments.Runs,
                                       .Seed = parameters ? parameters->Seed : std::nullopt,
                                       .ParallelRuns = arguments.ParallelRuns,
                                       .Mode = engine::StudyRuns::RENDERING_MODE};
    engine::BriskoManager statistics;
    keepRoomForRuns();
    // Each run writes and reads its statistics on its own thread, beside the others; they are added to the study's in
    // the order of the study.
    std::vector<std::optional<engine::BriskoRunReport>> reports(static_cast<std::size_t>(plan.Count));
    bool stopped = false;
    // The project is converted once, and each run simulates a copy of its own.
    runs.Execute(
        plan, project,
        [&](int index, const Ref<models::RenderingResult>& result, const std::optional<std::string>& failure) {
            const std::string run = "run " + std::to_string(index + 1) + " of " + std::to_string(plan.Count) + ": ";
            if (showsProgress)
                std::fprintf(stderr, "\r%d of %d runs ended   ", index + 1, plan.Count);
            if (result->RunningStatus != models::RunningStatus::Completed) {
                if (!study.CancellationToken().stop_requested()) {
                    tellFailure(*result, failure, run);
                    stopped = true;
                }
                return false;
            }
            tellPeriodEnd(*result, run);
            std::optional<engine::BriskoRunReport> report =
                std::exchange(reports.at(static_cast<std::size_t>(index)), {});
            if (!report) {
                std::cerr << "quorvik-sim: " << run << "its statistics could not be written.\n";
                stopped = true;
                return false;
            }
            // A run that cannot be read whole is left out of the averages, and the study goes on without it.
            if (!statistics.Add(std::move(*report), statistics.NextRunLabel()))
                std::cerr << "quorvik-sim: " << run << "the study leaves its figures out, as "
                          << statistics.RunsLeftOut.back().Why << '\n';
            return true;
        },
        study.CancellationToken(), {},
        [&reports](int index, models::RenderingResult& result) {
            if (result.RunningStatus != models::RunningStatus::Completed)
                return;
            if (std::optional<std::string> text = engine::BriskoManager::StatisticData(result)) {
                std::istringstream reader(std::move(*text));
                reports.at(static_cast<std::size_t>(index)) = engine::BriskoManager::ReadRunReport(reader);
            }
        });
    if (showsProgress)
        std::fputc('\n', stderr);
    if (study.CancellationToken().stop_requested()) {
        std::cerr << "quorvik-sim: the study was cancelled.\n";
        return FAILED;
    }

    const engine::BriskoRenderingResults table = engine::BriskoRenderingResults::Build(statistics.ResultData);
    try {
        writeOut(arguments, study.CancellationToken(), [&](std::ostream& file) {
            file << engine::BriskoRenderingResults::StudyTitle(plan.Count, plan.Seed)
                 << table.TableText(static_cast<int>(statistics.ResultData.ChartNames.size()));
        });
    } catch (const CancelledError&) {
        std::cerr << "quorvik-sim: the study was cancelled.\n";
        return FAILED;
    } catch (const std::exception& error) {
        std::cerr << "quorvik-sim: " << error.what() << '\n';
        return FAILED;
    }
    return stopped ? FAILED : COMPLETED;
}

/// Holds what this process leaves to its end, which returns the memory at once: taking apart the records of a day's
/// run of a plant takes a tenth of a second. Builds that look for leaks free it.
template <class T>
class LeftToExit
{
public:
    explicit LeftToExit(std::unique_ptr<T> object) : _object(std::move(object)) {}
    LeftToExit(const LeftToExit&) = delete;
    LeftToExit& operator=(const LeftToExit&) = delete;
    ~LeftToExit()
    {
        if (!engine::FREES_EVERY_MODEL)
            static_cast<void>(_object.release());
    }

    T& operator*() const { return *_object; }

private:
    std::unique_ptr<T> _object;
};

} // namespace

int Run(const SimArguments& arguments)
{
    const LeftToExit<models::RenderingResult> left(std::make_unique<models::RenderingResult>(arguments.Mode));
    models::RenderingResult& result = *left;
    const InterruptWatch interrupts(result);

    Ref<models::Project> project;
    std::string text;
    try {
        text = readProjectText(arguments.Folder);
        project = loadProject(text, arguments.Seed, result.CancellationToken());
    } catch (const CancelledError&) {
        std::cerr << "quorvik-sim: the run was cancelled.\n";
        return FAILED;
    } catch (const std::exception& error) {
        std::cerr << "quorvik-sim: the project does not load: " << error.what() << '\n';
        return FAILED;
    }

    const bool showsProgress = ::isatty(STDERR_FILENO) == 1;
    if (arguments.Runs)
        return runStudy(arguments, *project, result, showsProgress);

    if (showsProgress) {
        result.MessageReceived.Add([](const models::RenderingResult&, models::RenderingEventArgs args) {
            const std::string_view status = models::NameOf(args.RunningStatus);
            std::fprintf(stderr, "\r%.*s... %.0f s   ", static_cast<int>(status.size()), status.data(), args.Time);
        });
    }
    // Several of these may run at once, so the run takes no slot; and the process ends with its run.
    engine::RunProtocol protocol({.MaxThreadsOfReactor = 0, .EndsWithProcess = true}, engine::ProjectConverter());
    // The project is read for this run alone, so it goes once converted rather than standing beside the run.
    const std::optional<std::string> failure = protocol.Execute(result, std::move(project));
    if (showsProgress)
        std::fputc('\n', stderr);

    try {
        // A cancelled run is nobody's result: the file stays as it was.
        if (result.RunningStatus != models::RunningStatus::Cancelled)
            writeResult(result, arguments);
    } catch (const CancelledError&) {
        std::cerr << "quorvik-sim: the run was cancelled.\n";
        return FAILED;
    } catch (const std::bad_alloc&) {
        if (result.RunningStatus != models::RunningStatus::Completed)
            tellFailure(result, failure, "");
        std::cerr << "quorvik-sim: the memory ran out while the result was written.\n";
        return FAILED;
    } catch (const std::exception& error) {
        // A report that a failed run cannot give must not hide why it failed.
        if (result.RunningStatus != models::RunningStatus::Completed)
            tellFailure(result, failure, "");
        std::cerr << "quorvik-sim: " << error.what() << '\n';
        return FAILED;
    }

    if (result.RunningStatus == models::RunningStatus::Completed) {
        tellPeriodEnd(result, "");
        return COMPLETED;
    }
    tellFailure(result, failure, "");
    return FAILED;
}

} // namespace quorvik::sim

int main(int argc, char** argv)
{
    namespace sim = quorvik::sim;
    const sim::ParsedArguments parsed = sim::ParseArguments(argc, argv);
    if (std::holds_alternative<sim::HelpRequest>(parsed)) {
        std::cout << sim::SYNOPSIS << sim::HELP;
        return sim::COMPLETED;
    }
    if (const auto* error = std::get_if<sim::UsageError>(&parsed)) {
        std::cerr << "quorvik-sim: " << error->Message << '\n' << sim::SYNOPSIS << "quorvik-sim --help tells more.\n";
        return sim::BAD_ARGUMENTS;
    }
    return sim::Run(std::get<sim::SimArguments>(parsed));
}
