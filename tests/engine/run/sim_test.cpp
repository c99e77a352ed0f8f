#include "engine/run/brisko_manager.h"
#include "engine/run/brisko_rendering_results.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvik::engine {
namespace {

using testing::HasSubstr;

/// The first factory: seven shelves, cut at the saw in 13 s and bored at the drill in 37 s.
constexpr std::string_view FIRST_PROJECT = R"({
  "name": "First",
  "masters": {"products": [{"name": "Shelf"}]},
  "layouts": [{"name": "Hall", "stations": [{"name": "Saw"}, {"name": "Drill"}]}],
  "productionProcesses": [{"name": "Flow", "productIndexes": [0], "processes": [
    {"name": "Cut",
     "inputs": [{"materials": [{"id": "plank", "name": "plank", "quantity": 1}]}],
     "outputs": [{"dest": "Flow:1",
                  "materials": [{"id": "board", "name": "board", "production": 1, "quantity": 1}]}]},
    {"name": "Bore", "outputs": [{"materials": [{"production": 1}]}]}]}],
  "stationActivities": [
    {"station": "Hall:0", "process": "Flow:0", "worktime": 13},
    {"station": "Hall:1", "process": "Flow:1", "worktime": 37}],
  "renderingCondition": {"productionSchedules": [{
    "goals": [{"product": "Shelf", "production": 7}],
    "orders": [{"product": "Shelf", "lotsize": 7}]}]}
})";

/// The first factory with a goal that takes it a long while.
std::string endlessProject()
{
    std::string text(FIRST_PROJECT);
    for (const std::string_view goal : {R"("production": 7)", R"("lotsize": 7)"}) {
        std::string longer(goal);
        longer.replace(longer.find('7'), 1, "100000000");
        text.replace(text.find(goal), goal.size(), longer);
    }
    return text;
}

/// Whether the process holds SIGINT back from its threads, which it does once Ctrl-C cancels its run.
bool blocksInterrupts(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigBlk:"))
            return ((std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1) != 0;
    }
    return false;
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// Runs the program beside this one, as a shell would.
class SimTest : public testing::Test
{
protected:
    SimTest()
    {
        folder = std::filesystem::temp_directory_path() / ("quorvik-sim-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "first");
        std::ofstream(folder / "first" / "project.json") << FIRST_PROJECT;
        program = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quorvik-sim";
    }
    ~SimTest() override { std::filesystem::remove_all(folder); }

    void SetUp() override
    {
        if (!std::filesystem::exists(program))
            GTEST_SKIP() << "quorvik-sim is not built";
    }

    /// The exit status; standard output and error are kept.
    int sim(const std::string& arguments)
    {
        const std::string command = program.string() + " " + arguments + " >" + (folder / "out.txt").string() + " 2>" +
                                    (folder / "err.txt").string() + " </dev/null";
        const int status = std::system(command.c_str());
        output = readText(folder / "out.txt");
        errors = readText(folder / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string first() const { return (folder / "first").string(); }
    std::string result() const { return (folder / "result.json").string(); }

    std::filesystem::path folder;
    std::filesystem::path program;
    std::string output;
    std::string errors;
};

TEST_F(SimTest, HelpSaysHowToCallIt)
{
    EXPECT_EQ(sim("--help"), 0);
    EXPECT_THAT(output, HasSubstr("quorvik-sim FOLDER --out FILE [--report KIND] [--mode EXECMODE] [--seed N]"));
}

TEST_F(SimTest, BadArgumentsExitWithTwo)
{
    for (const std::string& arguments :
         {std::string(), first(), "--out " + result(), first() + " --out",
          first() + " --out " + result() + " --mode many", first() + " --out " + result() + " --report Pictures",
          first() + " --out " + result() + " --colour", first() + " --out " + result() + " --runs 0",
          first() + " --out " + result() + " --runs 2 --parallel many",
          first() + " --out " + result() + " --runs 2 --mode 0",
          first() + " --out " + result() + " --runs 2 --report json"}) {
        EXPECT_EQ(sim(arguments), 2) << arguments;
        EXPECT_THAT(errors, HasSubstr("Usage")) << arguments;
    }
}

TEST_F(SimTest, AProjectThatDoesNotLoadExitsWithOneAndSaysWhy)
{
    const std::filesystem::path empty = folder / "empty";
    std::filesystem::create_directories(empty);
    const std::filesystem::path broken = folder / "broken";
    std::filesystem::create_directories(broken);
    std::ofstream(broken / "project.json") << R"({"name": )";
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {folder / "nowhere", "there is no folder " + (folder / "nowhere").string() + "."},
        {empty, "the folder " + empty.string() + " holds no project.json."},
        {broken, "Invalid JSON"},
    };
    for (const auto& [project, why] : cases) {
        EXPECT_EQ(sim(project.string() + " --out " + result()), 1) << project;
        EXPECT_THAT(errors, HasSubstr("quorvik-sim: the project does not load: " + why)) << project;
        EXPECT_FALSE(std::filesystem::exists(result())) << project;
    }
}

/// A copy of the program with no data folder beside or above it has no catalogue of agent models, and a run would give
/// the agents none of their models' settings: it runs nothing and says why.
TEST_F(SimTest, ACopyWithoutItsDataFolderRunsNothingAndSaysWhy)
{
    const std::filesystem::path copy = folder / "bin" / "quorvik-sim";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(program, copy);
    program = copy;

    EXPECT_EQ(sim(first() + " --out " + result()), 1);
    EXPECT_THAT(errors, HasSubstr("No data folder with agent_models.json was found beside or above " + copy.string()));
    EXPECT_FALSE(std::filesystem::exists(result()));
}

TEST_F(SimTest, AFileThatCannotBeWrittenExitsWithOne)
{
    EXPECT_EQ(sim(first() + " --out " + (folder / "missing" / "result.json").string()), 1);
    EXPECT_THAT(errors, HasSubstr("cannot write"));

    // A folder in the file's place cannot be replaced, and no half-written file is left beside it.
    const std::filesystem::path occupied = folder / "occupied";
    std::filesystem::create_directories(occupied);
    EXPECT_EQ(sim(first() + " --out " + occupied.string()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(occupied));
    EXPECT_FALSE(std::filesystem::exists(occupied.string() + ".part"));
}

TEST_F(SimTest, TheFirstFactoryMakesSevenShelvesIn272Seconds)
{
    for (const std::string& mode :
         {std::string(), std::string(" --mode 0"), std::string(" --mode 67108863 --seed 3")}) {
        const int status = sim(first() + " --out " + result() + mode);
        ASSERT_EQ(status, 0) << mode << ": " << errors;

        const std::string text = readText(result());
        ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
        const auto json = nlohmann::json::parse(text.substr(3));
        EXPECT_EQ(json["RunningStatus"], 3) << mode;
        EXPECT_EQ(json["BaseResult"]["Production"], 7) << mode;
        EXPECT_EQ(json["BaseResult"]["Period"], 272.0) << mode;
    }
}

TEST_F(SimTest, AStudyWritesTheTableOfItsRunsAsTheyAverageOneAfterAnother)
{
    // Drawn bore times, so that each seed gives a run of its own.
    std::string drawn(FIRST_PROJECT);
    const std::string_view bore = R"("worktime": 37})";
    drawn.replace(drawn.find(bore), bore.size(), R"("worktime": 37, "behavior": "D:EX"})");
    std::filesystem::create_directories(folder / "drawn");
    std::ofstream(folder / "drawn" / "project.json") << drawn;
    const std::string drawnFolder = (folder / "drawn").string();
    const std::string table = (folder / "table.txt").string();

    ASSERT_EQ(sim(drawnFolder + " --out " + table + " --seed 5 --runs 4 --parallel 3"), 0) << errors;
    const std::string sideBySide = readText(table);
    ASSERT_EQ(sim(drawnFolder + " --out " + table + " --seed 5 --runs 4 --parallel 1"), 0) << errors;
    EXPECT_EQ(readText(table), sideBySide);

    // The same four seeds run alone, each writing its statistics, read in turn.
    BriskoManager alone;
    std::set<std::string> reports;
    for (int seed = 5; seed < 9; ++seed) {
        ASSERT_EQ(sim(drawnFolder + " --out " + result() + " --report StatisticalData --seed " + std::to_string(seed)),
                  0)
            << errors;
        const std::string text = readText(result());
        reports.insert(text);
        std::istringstream report(text);
        ASSERT_TRUE(alone.ReadStaticData(report, alone.NextRunLabel()));
    }
    EXPECT_EQ(reports.size(), 4u) << "every seed draws a run of its own";
    EXPECT_EQ(sideBySide,
              BriskoRenderingResults::StudyTitle(4, 5) + BriskoRenderingResults::Build(alone.ResultData).TableText(4));
    EXPECT_THAT(sideBySide, testing::StartsWith("Averages of a line study of 4 runs, seeds 5 to 8\r\nRuns read\t4\r\n"
                                                "\r\nParts an hour\tLeast\tRun\tMost\tRun\r\n"));
}

/// A run refused at its conversion has no key figures, so a text report of them cannot be written; the reason the run
/// failed is told before that.
TEST_F(SimTest, AReportThatAFailedRunCannotGiveStillTellsWhyItFailed)
{
    std::string never(FIRST_PROJECT);
    const std::string_view goal = R"("goals": [{"product": "Shelf")";
    never.replace(never.find(goal), goal.size(), R"("goals": [{"product": "Bench")");
    std::filesystem::create_directories(folder / "never");
    std::ofstream(folder / "never" / "project.json") << never;

    EXPECT_EQ(sim((folder / "never").string() + " --out " + result() + " --report BaseData"), 1);
    EXPECT_THAT(errors, HasSubstr("quorvik-sim: the run was aborted: Invalid Project. There is no Production Goal"));
    EXPECT_THAT(errors, HasSubstr("quorvik-sim: The run did not complete, so it has no key figures."));
    EXPECT_LT(errors.find("the run was aborted"), errors.find("no key figures"));
}

TEST_F(SimTest, ARunThatFailsEndsTheStudyWithOneAfterTheTableOfTheRunsBeforeIt)
{
    // A goal of a product that the project does not know is refused at the conversion of every run.
    std::string never(FIRST_PROJECT);
    const std::string_view goal = R"("goals": [{"product": "Shelf")";
    never.replace(never.find(goal), goal.size(), R"("goals": [{"product": "Bench")");
    std::filesystem::create_directories(folder / "never");
    std::ofstream(folder / "never" / "project.json") << never;
    const std::string table = (folder / "table.txt").string();

    EXPECT_EQ(sim((folder / "never").string() + " --out " + table + " --runs 3 --parallel 1"), 1);
    EXPECT_THAT(errors, HasSubstr("quorvik-sim: run 1 of 3: the run was aborted: "));
    EXPECT_THAT(errors, HasSubstr("at the conversion of the project."));
    EXPECT_THAT(
        readText(table),
        testing::StartsWith("Averages of a line study of 3 runs, each with a seed drawn for it\r\nRuns read\t0\r\n"));
}

/// A drill named Dr"ill: the report writes the name as it is, so no run's statistics can be read whole. The study
/// goes on and writes its table of no runs, and says of each run that it is left out and why.
TEST_F(SimTest, AStudyTellsOfEachRunWhoseStatisticsItLeavesOut)
{
    std::string quoted(FIRST_PROJECT);
    const std::string_view drill = R"({"name": "Drill"})";
    quoted.replace(quoted.find(drill), drill.size(), R"({"name": "Dr\"ill"})");
    std::filesystem::create_directories(folder / "quoted");
    std::ofstream(folder / "quoted" / "project.json") << quoted;
    const std::string table = (folder / "table.txt").string();

    ASSERT_EQ(sim((folder / "quoted").string() + " --out " + table + " --seed 3 --runs 2 --parallel 1"), 0) << errors;
    for (const char* run : {"run 1 of 2: ", "run 2 of 2: "})
        EXPECT_THAT(errors, HasSubstr(std::string("quorvik-sim: ") + run +
                                      "the study leaves its figures out, as its section \"Inventory Quantity\" does "
                                      "not read: a name in it holds a double quote, which the report cannot set "
                                      "apart from the quotes around names: \"Dr\"ill(Dr\"ill)_IN\".\n"));
    EXPECT_THAT(readText(table),
                testing::StartsWith("Averages of a line study of 2 runs, seeds 3 to 4\r\nRuns read\t0\r\n"));
}

TEST_F(SimTest, APipeIsWrittenToAsItIs)
{
    // Renaming a file over the pipe would take it away from the one who reads it.
    const std::filesystem::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path received = folder / "received.json";
    const std::string command = "timeout 60 cat " + pipe.string() + " >" + received.string() + " & " +
                                program.string() + " " + first() + " --out " + pipe.string() +
                                " --mode 0 2>/dev/null; s=$?; wait; exit $s";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
    EXPECT_FALSE(std::filesystem::exists(pipe.string() + ".part"));
    const std::string text = readText(received);
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(nlohmann::json::parse(text.substr(3))["BaseResult"]["Production"], 7);
}

TEST_F(SimTest, ALinkedFileIsReplacedAndTheLinkKept)
{
    const std::filesystem::path file = folder / "kept.json";
    std::ofstream(file) << "old";
    const std::filesystem::path link = folder / "link.json";
    std::filesystem::create_symlink(file, link);

    ASSERT_EQ(sim(first() + " --out " + link.string() + " --mode 0"), 0) << errors;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    const std::string text = readText(file);
    ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(nlohmann::json::parse(text.substr(3))["BaseResult"]["Production"], 7);
}

TEST_F(SimTest, CtrlCEndsTheRunAndLeavesTheOldResult)
{
    std::filesystem::create_directories(folder / "endless");
    std::ofstream(folder / "endless" / "project.json") << endlessProject();
    std::ofstream(result()) << "old";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string project = (folder / "endless").string();
        const std::string out = result();
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(::open((folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
        ::execl(program.c_str(), program.c_str(), project.c_str(), "--out", out.c_str(), "--mode", "0", nullptr);
        ::_exit(127);
    }
    while (!blocksInterrupts(child))
        std::this_thread::yield();
    ::kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(readText(folder / "err.txt"), HasSubstr("quorvik-sim: the run was cancelled."));
    EXPECT_EQ(readText(result()), "old");
    EXPECT_FALSE(std::filesystem::exists(result() + ".part"));
}

TEST_F(SimTest, TheLeadTimeReportCollectsTheLeadTimesItShows)
{
    // The saw starts a shelf every 13 s and the drill, at 37 s, sets the pace: shelf k is cut from
    // 13k s and bored by 50 + 37k s, a lead time of 50 + 24k s.
    const std::string report = (folder / "leadtimes.txt").string();
    ASSERT_EQ(sim(first() + " --out " + report + " --report Leadtimes"), 0) << errors;
    const std::string text = readText(report);
    EXPECT_THAT(text, HasSubstr("\tFlow:0\tCut\tSaw\tSaw\tFlow:1\tBore\tDrill\tDrill\t0\t50\t50"));
    EXPECT_THAT(text, HasSubstr("\t78\t194\t272"));

    // A mode that leaves the lead times out would write an empty report.
    EXPECT_EQ(sim(first() + " --out " + report + " --report Leadtimes --mode 0"), 2);
    EXPECT_THAT(errors, HasSubstr("--report Leadtimes needs a --mode that collects the lead times (add 16)."));
}

} // namespace
} // namespace quorvik::engine
