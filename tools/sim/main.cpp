// quorvik-sim: runs one project folder through the engine, without a window or a server, and writes its result.
#include "base/cancellation.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "engine/run/standstill.h"
#include "engine/run/study_runs.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/project.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/results/rendering_result.h"
#include "sim_arguments.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <unistd.h>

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

void writeExport(models::RenderingResult& result, const SimArguments& arguments, const std::filesystem::path& path,
                 std::ios::openmode mode)
{
    CancellableFile buffer(result.CancellationToken());
    if (!buffer.open(path, mode | std::ios::out))
        throw Error("cannot write " + arguments.Out.string() + ".");
    std::ostream file(&buffer);
    // A failing stream passes on the cancellation that made it fail.
    file.exceptions(std::ios::badbit);
    try {
        models::RenderingResultExtentions::WriteExport(result, file, arguments.Report.value_or(models::LogMode::All),
                                                       !arguments.Report);
        file.flush();
    } catch (const std::ios::failure&) {
        throw Error("cannot write " + arguments.Out.string() + ".");
    }
    if (!file || !buffer.close())
        throw Error("cannot write " + arguments.Out.string() + ".");
}

/// Writes a new file next to the old one and then puts it in its place, so that a failed write leaves the old one.
/// A device or a pipe is written to as it is.
void writeResult(models::RenderingResult& result, const SimArguments& arguments)
{
    if (writesInPlace(arguments.Out)) {
        writeExport(result, arguments, arguments.Out, std::ios::binary | std::ios::app);
        return;
    }
    const std::filesystem::path target = replacedFile(arguments.Out);
    const std::filesystem::path temporary = target.string() + ".part";
    try {
        writeExport(result, arguments, temporary, std::ios::binary | std::ios::trunc);
        std::filesystem::rename(temporary, target);
    } catch (const std::exception&) {
        // A half-written file is nobody's result.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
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

const char* statusName(models::RunningStatus status)
{
    constexpr std::array NAMES{"Waiting", "Started", "Running", "Completed", "Cancelled", "Aborted"};
    return NAMES.at(static_cast<std::size_t>(status));
}

} // namespace

/// Runs the study of `arguments.Runs` runs side by side; `study` is cancelled by Ctrl-C and then ends them all. The
/// last run that was handed over ends in `last`; none when the first did not end.
std::optional<std::string> runStudy(const SimArguments& arguments, const std::string& text,
                                    const models::RenderingResult& study, Ref<models::RenderingResult>& last)
{
    // A study is one process for all its runs, which take no slot, as single runs of this program take none.
    engine::StudyRuns runs({.MaxThreadsOfReactor = 0}, engine::ProjectConverter());
    // Without a seed of its own the study counts on from the project's, as the first run of it would take that.
    const auto& parameters = loadProject(text, std::nullopt)->RenderingCondition().RenderingParameters();
    const std::optional<int> first = arguments.Seed ? arguments.Seed : parameters ? parameters->Seed : std::nullopt;
    const engine::StudyRuns::Plan plan{
        .Count = *arguments.Runs, .Seed = first, .ParallelRuns = arguments.ParallelRuns, .Mode = arguments.Mode};
    std::optional<std::string> failure;
    // Each run reads the project for itself, as a run of its own would.
    runs.Execute(
        plan, [&text](int /*index*/) { return loadProject(text, std::nullopt); },
        [&](int /*index*/, const Ref<models::RenderingResult>& result, const std::optional<std::string>& why) {
            last = result;
            failure = why;
            return result->RunningStatus == models::RunningStatus::Completed;
        },
        study.CancellationToken());
    return failure;
}

int Run(const SimArguments& arguments)
{
    models::RenderingResult result(arguments.Mode);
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
    if (showsProgress) {
        result.MessageReceived.Add([](const models::RenderingResult&, models::RenderingEventArgs args) {
            std::fprintf(stderr, "\r%s... %.0f s   ", statusName(args.RunningStatus), args.Time);
        });
    }

    Ref<models::RenderingResult> studied;
    std::optional<std::string> failure;
    if (arguments.Runs) {
        project = nullptr;
        failure = runStudy(arguments, text, result, studied);
    } else {
        // Several of these may run at once, so the run takes no slot; and the process ends with its run.
        engine::RunProtocol protocol({.MaxThreadsOfReactor = 0, .EndsWithProcess = true}, engine::ProjectConverter());
        // The project is read for this run alone, so it goes once converted rather than standing beside the run.
        failure = protocol.Execute(result, std::move(project));
    }
    if (showsProgress)
        std::fputc('\n', stderr);
    // A study stopped by Ctrl-C is cancelled, whichever of its runs had ended by then.
    if (arguments.Runs && (!studied || result.CancellationToken().stop_requested()))
        result.RunningStatus = models::RunningStatus::Cancelled;
    models::RenderingResult& finished =
        studied && result.RunningStatus != models::RunningStatus::Cancelled ? *studied : result;

    try {
        // A cancelled run is nobody's result: the file stays as it was.
        if (finished.RunningStatus != models::RunningStatus::Cancelled)
            writeResult(finished, arguments);
    } catch (const CancelledError&) {
        std::cerr << "quorvik-sim: the run was cancelled.\n";
        return FAILED;
    } catch (const std::exception& error) {
        std::cerr << "quorvik-sim: " << error.what() << '\n';
        return FAILED;
    }

    switch (finished.RunningStatus) {
    case models::RunningStatus::Completed:
        // The period the engineer asked for is over, which is no failure; but a shortfall is not kept from them.
        if (finished.Standstill && finished.Standstill->PeriodEnded)
            std::cerr << "quorvik-sim: " << engine::StandstillText(*finished.Standstill) << '\n';
        return COMPLETED;
    case models::RunningStatus::Cancelled:
        std::cerr << "quorvik-sim: the run was cancelled.\n";
        return FAILED;
    default:
        if (finished.CameToAStandstill) {
            std::cerr << "quorvik-sim: " << finished.Message.value_or("") << '\n';
            return FAILED;
        }
        std::cerr << "quorvik-sim: the run was aborted: " << failure.value_or(finished.Message.value_or("")) << '\n';
        return FAILED;
    }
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
