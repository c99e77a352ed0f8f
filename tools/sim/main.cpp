// quorvik-sim: runs one project folder through the engine, without a window or a server, and writes its result.
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "engine/run/standstill.h"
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
#include <ctime>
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

Ref<models::Project> loadProject(const std::filesystem::path& folder, std::optional<int> seed)
{
    // A mistyped folder is the likeliest fault, so it is named before anything is read.
    if (!std::filesystem::is_directory(folder))
        throw Error("there is no folder " + folder.string() + ".");
    const std::filesystem::path file = folder / "project.json";
    if (!std::filesystem::exists(file))
        throw Error("the folder " + folder.string() + " holds no project.json.");
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    Ref<models::Project> project = models::Project::Load(readFile(file), {}, models::LoadPurpose::SingleRun);
    if (seed) {
        models::RenderingCondition& condition = project->RenderingCondition();
        if (!condition.RenderingParameters())
            condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());
        condition.RenderingParameters()->Seed = seed;
    }
    return project;
}

/// Writes a new file next to the old one and then puts it in its place, so that a failed write leaves the old one.
void writeResult(models::RenderingResult& result, const SimArguments& arguments)
{
    const std::filesystem::path temporary = arguments.Out.string() + ".part";
    try {
        {
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            if (!file)
                throw Error("cannot write " + arguments.Out.string() + ".");
            models::RenderingResultExtentions::WriteExport(
                result, file, arguments.Report.value_or(models::LogMode::All), !arguments.Report);
            if (!file.flush())
                throw Error("cannot write " + arguments.Out.string() + ".");
        }
        std::filesystem::rename(temporary, arguments.Out);
    } catch (const std::exception&) {
        // A half-written file is nobody's result.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

/// Turns Ctrl-C into a cancellation of the run, on a thread of its own, since a signal handler may do almost nothing.
class InterruptWatch
{
public:
    explicit InterruptWatch(models::RenderingResult& result)
    {
        sigemptyset(&_signals);
        sigaddset(&_signals, SIGINT);
        sigaddset(&_signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &_signals, nullptr);
        _thread = std::thread([this, &result] {
            const timespec interval{.tv_sec = 0, .tv_nsec = 100'000'000};
            while (!_isDone) {
                if (sigtimedwait(&_signals, nullptr, &interval) > 0)
                    result.Cancel();
            }
        });
    }
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
    ~InterruptWatch()
    {
        _isDone = true;
        _thread.join();
    }

private:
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

int Run(const SimArguments& arguments)
{
    models::RenderingResult result(arguments.Mode);
    const InterruptWatch interrupts(result);

    Ref<models::Project> project;
    try {
        project = loadProject(arguments.Folder, arguments.Seed);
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

    // Several of these may run at once, so the run takes no slot; and the process ends with its run.
    engine::RunProtocol protocol({.MaxThreadsOfReactor = 0, .EndsWithProcess = true}, engine::ProjectConverter());
    // The project is read for this run alone, so it goes once converted rather than standing beside the run.
    const std::optional<std::string> failure = protocol.Execute(result, std::move(project));
    if (showsProgress)
        std::fputc('\n', stderr);

    try {
        writeResult(result, arguments);
    } catch (const std::exception& error) {
        std::cerr << "quorvik-sim: " << error.what() << '\n';
        return FAILED;
    }

    switch (result.RunningStatus) {
    case models::RunningStatus::Completed:
        // The period the engineer asked for is over, which is no failure; but a shortfall is not kept from them.
        if (result.Standstill && result.Standstill->PeriodEnded)
            std::cerr << "quorvik-sim: " << engine::StandstillText(*result.Standstill) << '\n';
        return COMPLETED;
    case models::RunningStatus::Cancelled:
        std::cerr << "quorvik-sim: the run was cancelled.\n";
        return FAILED;
    default:
        if (result.CameToAStandstill) {
            std::cerr << "quorvik-sim: " << result.Message.value_or("") << '\n';
            return FAILED;
        }
        std::cerr << "quorvik-sim: the run was aborted: " << failure.value_or(result.Message.value_or("")) << '\n';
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
