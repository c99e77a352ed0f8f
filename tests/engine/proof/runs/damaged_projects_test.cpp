#include "engine/proof/damage_driver.h"
#include "engine/proof/example_files.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/address_space.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <string>

namespace quorvik::engine::proof {
namespace {

constexpr std::uint64_t DAMAGE_SEED = 22;
/// The cases of the pass that every test run makes.
constexpr std::uint64_t FIXED_CASES = 120;

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(Damage, TheSameCaseIsDamagedTheSameWay)
{
    const DamageDriver driver(ExamplesFolder(), DAMAGE_SEED);
    ASSERT_GT(driver.ExampleCount(), 0);
    for (std::uint64_t number = 0; number < 20; ++number)
        EXPECT_EQ(driver.Damaged(number), driver.Damaged(number));
    EXPECT_NE(driver.Damaged(1), driver.Damaged(2));
}

/// Each damaged example either runs or ends with a message, and ends soon after it is cancelled. A short pass of fixed
/// cases; QUORVIK_DAMAGE_FIRST and QUORVIK_DAMAGE_CASES choose others, and QUORVIK_DAMAGE_RUN_MS how long a run may go
/// before it is cancelled, and QUORVIK_DAMAGE_ANSWER_MS how soon it must end once cancelled (2000 for the 2 s that a
/// long pass on a quiet machine holds; left out, only a run that cannot be ended is a finding, since on a loaded
/// machine the time says little); QUORVIK_DAMAGE_KEEP a folder for the projects of the findings; QUORVIK_DAMAGE_LOG
/// names a file that is told of each case before it starts, so that a case that takes the program down can be found
/// again.
TEST(Damage, EachDamagedExampleRunsOrEndsWithAMessage)
{
    DamageDriver::Limits limits;
    limits.RunFor = std::chrono::milliseconds(fromEnvironment("QUORVIK_DAMAGE_RUN_MS", limits.RunFor.count()));
    limits.AnswerWithin =
        std::chrono::milliseconds(fromEnvironment("QUORVIK_DAMAGE_ANSWER_MS", limits.EndWithin.count()));
    if (const char* folder = std::getenv("QUORVIK_DAMAGE_KEEP"))
        limits.KeepFolder = folder;
    DamageDriver driver(ExamplesFolder(), DAMAGE_SEED, limits);
    const std::uint64_t first = fromEnvironment("QUORVIK_DAMAGE_FIRST", 0);
    const std::uint64_t cases = fromEnvironment("QUORVIK_DAMAGE_CASES", FIXED_CASES);
    const char* logPath = std::getenv("QUORVIK_DAMAGE_LOG");
    std::ofstream log;
    if (logPath)
        log.open(logPath, std::ios::app);

    std::map<DamageDriver::Outcome, int> outcomes;
    std::chrono::milliseconds longestStop{0};
    for (std::uint64_t number = first; number < first + cases; ++number) {
        if (log.is_open())
            log << "start " << number << std::endl;
        const DamageDriver::Case ended = driver.Run(number);
        ++outcomes[ended.Ended];
        longestStop = std::max(longestStop, ended.Stopping);
        if (log.is_open())
            log << OutcomeName(ended.Ended) << ' ' << number << ' ' << ended.Example << ": "
                << ended.Message.substr(0, 200) << std::endl;
        if (ended.Ended == DamageDriver::Outcome::Finding) {
            std::string damage;
            for (const std::string& step : ended.Damage)
                damage += step + "; ";
            ADD_FAILURE() << "case " << number << " of " << ended.Example << " (" << damage << "): " << ended.Message;
        }
    }
    for (const auto& [outcome, count] : outcomes)
        std::cout << OutcomeName(outcome) << ": " << count << '\n';
    std::cout << "longest end after a cancellation: " << longestStop.count() << " ms\n";
}

/// The fixed pass holds the damage that ran away with memory or time: lines that give out nothing, quantities of a
/// billion, references to processes and stations that are not there, thousands of copies of one element, parts sent
/// round in a loop, works of no time or of years, lots of millions, thousands of workers or units, a period of decades
/// and orders due before their release.
TEST(Damage, TheFixedPassHoldsEveryKindOfDamage)
{
    const DamageDriver driver(ExamplesFolder(), DAMAGE_SEED);
    std::map<std::string, int> kinds;
    for (std::uint64_t number = 0; number < FIXED_CASES; ++number) {
        std::vector<std::string> damage;
        driver.Damaged(number, &damage);
        for (const std::string& step : damage)
            ++kinds[step.substr(0, step.find(' '))];
    }
    for (const char* kind : {"emptied", "enlarged", "misdirected", "copied", "dropped", "retyped", "garbled", "looped",
                             "retimed", "relotted", "counted", "lengthened", "made"})
        EXPECT_GT(kinds[kind], 0) << kind;
}

/// Runs again the damaged projects that an earlier pass kept, in the folder that QUORVIK_DAMAGE_REPLAY names.
TEST(Damage, KeptFindingsRunOrEndWithAMessage)
{
    const char* folder = std::getenv("QUORVIK_DAMAGE_REPLAY");
    if (!folder)
        GTEST_SKIP() << "QUORVIK_DAMAGE_REPLAY names no folder";
    DamageDriver::Limits limits;
    limits.RunFor = std::chrono::milliseconds(fromEnvironment("QUORVIK_DAMAGE_RUN_MS", limits.RunFor.count()));
    limits.AnswerWithin =
        std::chrono::milliseconds(fromEnvironment("QUORVIK_DAMAGE_ANSWER_MS", limits.EndWithin.count()));
    const DamageDriver driver(ExamplesFolder(), DAMAGE_SEED, limits);
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    for (std::size_t number = 0; number < kept.size(); ++number) {
        std::cout << "replaying " << kept[number].filename().string() << std::endl;
        const DamageDriver::Case ended = driver.Replay(number, kept[number]);
        std::cout << "  " << OutcomeName(ended.Ended) << ": " << ended.Message.substr(0, 200) << std::endl;
        EXPECT_NE(ended.Ended, DamageDriver::Outcome::Finding) << kept[number] << ": " << ended.Message;
    }
}

} // namespace
} // namespace quorvik::engine::proof

namespace quorvik::engine::proof {
namespace {

/// The project of an example, as its file holds it.
nlohmann::ordered_json example(const char* name)
{
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    return nlohmann::ordered_json::parse(ReadFile(ExamplesFolder() / name / "project.json"));
}

std::string abortMessage(const nlohmann::ordered_json& project)
{
    const Ref<models::Project> loaded = models::Project::Load(project.dump());
    SetSeed(*loaded, 1);
    models::RenderingResult result(models::ExecMode::Minimum);
    RunProtocol({.MaxThreadsOfReactor = 0}, ProjectConverter()).Execute(result, *loaded);
    EXPECT_EQ(result.RunningStatus, models::RunningStatus::Aborted);
    return result.Message.value_or("");
}

/// A line that would bring a billion parts in or give them out at once, one that gives out nothing where the product
/// should come out, and one sent to a process that is not there end the conversion with a message that names them.
/// The runs used to take all memory, or go on for their whole period with a record that grew with every part made.
struct DamagedLine
{
    const char* Example;
    const char* Pointer;
    const char* Value;
    const char* Message;
};

class DamageToALine : public testing::TestWithParam<DamagedLine>
{
};

TEST_P(DamageToALine, EndsTheConversionWithAMessage)
{
    auto project = example(GetParam().Example);
    project[nlohmann::ordered_json::json_pointer(GetParam().Pointer)] = nlohmann::ordered_json::parse(GetParam().Value);
    EXPECT_EQ(abortMessage(project), std::string(GetParam().Message) + "\r\n   at the conversion of the project.");
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamageToALine,
    testing::Values(
        DamagedLine{"two-machine-cell", "/productionProcesses/0/processes/0/inputs/0/materials/0/quantity",
                    "1000000000",
                    "The input of Turn shaft in Shaft flow takes 1000000000 pieces of Steel bar at once; at most "
                    "1000000 can be."},
        DamagedLine{"pallet-transfer", "/productionProcesses/0/processes/0/outputs/0/materials/0/quantity",
                    "1000000000",
                    "The output of Nail crate in Crate flow gives 1000000000 pieces of Unpainted crate at once; at "
                    "most 1000000 can be."},
        DamagedLine{"bakery-belt", "/productionProcesses/0/processes/1/outputs/0/materials", "[]",
                    "No process of Bread flow gives out Bread loaf, so its goal of 8 can never be met; the output of "
                    "Bag loaf holds no materials."},
        DamagedLine{"lathe-planned-maintenance", "/productionProcesses/0/processes/0/outputs/0/dest",
                    R"("Shaft flow:51")",
                    R"(The "dest" "Shaft flow:51" of an output of Pick bar in Shaft flow names no process.)"}));

/// A flow of a single process that gives out nothing is only warned of before a run, so it is let through: it runs its
/// period out and makes nothing.
TEST(Damage, ASingleProcessThatGivesOutNothingRunsItsPeriod)
{
    auto project = example("gear-hobbing-holiday");
    project["productionProcesses"][0]["processes"][0]["outputs"][0]["materials"] = nlohmann::ordered_json::array();
    project["renderingCondition"]["renderingParameters"]["period"] = 3600;
    const Ref<models::Project> loaded = models::Project::Load(project.dump());
    SetSeed(*loaded, 1);
    models::RenderingResult result(models::ExecMode::Minimum);
    RunProtocol({.MaxThreadsOfReactor = 0}, ProjectConverter()).Execute(result, *loaded);
    ASSERT_EQ(result.RunningStatus, models::RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 0);
    EXPECT_EQ(result.BaseResult->Period, 3600);
}

/// So does a conveyor of a million kilometres, which used to hold the conversion while it laid the belt's cells.
TEST(Damage, AnEndlessConveyorEndsTheRunWithAMessage)
{
    auto project = example("bakery-belt");
    project["layouts"][0]["stations"][0]["ports"][0]["y"] = 1'000'000'000;
    EXPECT_THAT(abortMessage(project), testing::HasSubstr("cells on the path"));
}

/// Numbers far beyond any factory's end the conversion with a message, where they used to build a billion plan
/// entries, devices or station units without looking at a cancellation; and a stored member without a team is refused
/// as the document refuses it, where its run used to complete and its report then fail.
struct OutOfRange
{
    const char* Example;
    const char* Pointer;
    int Value;
    const char* Message;
};

class DamageOutOfRange : public testing::TestWithParam<OutOfRange>
{
};

TEST_P(DamageOutOfRange, EndsTheRunWithAMessage)
{
    auto project = example(GetParam().Example);
    project[nlohmann::ordered_json::json_pointer(GetParam().Pointer)] = GetParam().Value;
    EXPECT_THAT(abortMessage(project), testing::HasSubstr(GetParam().Message));
}

INSTANTIATE_TEST_SUITE_P(
    Damage, DamageOutOfRange,
    testing::Values(
        OutOfRange{"two-machine-cell", "/renderingCondition/productionSchedules/0/goals/0/production", 1'000'000'000,
                   "The goal of 1000000000 pieces of Drive shaft would take the plan to 125000000 lots or more; at "
                   "most 1000000 can be."},
        OutOfRange{"two-machine-cell", "/assets/members/0/count", 1'000'000'000,
                   "The member Operator counts 1000000000 instances; at most 1000 can be."},
        OutOfRange{"two-machine-cell", "/layouts/0/stations/0/parallel", 1'000'000'000,
                   "The station CNC lathe has 1000000000 units side by side; at most 1000 can be."},
        OutOfRange{"two-machine-cell", "/assets/members/0/workingHourGroup", -1,
                   "WorkingHourGroup and Agent value should not be null, member name: Operator"}));

/// A lot of a billion pieces whose first work takes no time would bring them all in at one instant; the run ends once
/// the plant holds as many parts as the memory of the run has room for, a kilobyte or more each, where it used to take
/// all memory and end in an allocation failure. Twice the room holds twice the parts.
TEST(Damage, ALotOfABillionThatFloodsThePlantEndsTheRunWithAMessage)
{
    auto project = example("lathe-planned-maintenance");
    auto& schedule = project["renderingCondition"]["productionSchedules"][0];
    schedule["orders"][0]["lotsize"] = 1'000'000'000;
    schedule["goals"][0]["production"] = 1'000'000'000;
    const auto mostParts = [&](std::int64_t room) {
        const Ref<models::Project> loaded = models::Project::Load(project.dump());
        SetSeed(*loaded, 1);
        models::RenderingResult result(models::ExecMode::Minimum);
        RunProtocol({.MaxThreadsOfReactor = 0, .MemoryRoom = room}, ProjectConverter()).Execute(result, *loaded);
        EXPECT_EQ(result.RunningStatus, models::RunningStatus::Aborted);
        const std::regex told("The plant would hold more than ([0-9]+) parts at once as pieces of Cut bar come in; at "
                              "most \\1 can be in the memory that the run may have\\.");
        std::smatch found;
        const std::string message = result.Message.value_or("");
        EXPECT_TRUE(std::regex_search(message, found, told)) << message;
        return found.empty() ? std::int64_t(0) : std::stoll(found[1].str());
    };
    constexpr std::int64_t ROOM = std::int64_t(48) << 20;
    const std::int64_t parts = mostParts(ROOM);
    EXPECT_GT(parts, ROOM / 2048);
    EXPECT_LT(parts, ROOM / 1024);
    EXPECT_NEAR(static_cast<double>(mostParts(2 * ROOM)), 2.0 * static_cast<double>(parts), 1.0);
}

/// A stock of blanks at the lathe takes the memory of the run, a kilobyte or more a blank, from the start, and each
/// run holds its own. In the room that the policy gives a run, it is refused where it leaves no room: at the
/// conversion once the stock passes what the room holds, else as the run begins; where the room holds it, the run
/// completes.
TEST(Damage, AStockBeyondTheRoomThatThePolicyGivesIsRefusedBeforeTheRun)
{
    constexpr std::int64_t MIB = std::int64_t(1) << 20;
    struct Case
    {
        int Stock;
        std::int64_t Room;
        const char* Told;
    };
    for (const Case& given :
         {Case{70'000, 48 * MIB,
               "The plant would hold more than ([0-9]+) parts at once as pieces of Cut bar come in; "},
          Case{30'000, 24 * MIB, "The plant holds 30000 parts as the run begins; at most ([0-9]+) can be "},
          Case{30'000, 48 * MIB, ""}}) {
        SCOPED_TRACE(given.Stock);
        auto project = example("lathe-planned-maintenance");
        project["renderingCondition"]["stationStatus"] = {
            {{"station", "Turning shop:1"}, {"inventories", {{{"part", "blank"}, {"inputStock", given.Stock}}}}}};
        const Ref<models::Project> loaded = models::Project::Load(project.dump());
        SetSeed(*loaded, 1);
        models::RenderingResult result(models::ExecMode::Minimum);
        RunProtocol({.MaxThreadsOfReactor = 0, .MemoryRoom = given.Room}, ProjectConverter()).Execute(result, *loaded);
        const std::string message = result.Message.value_or("");
        if (std::string(given.Told).empty()) {
            EXPECT_EQ(result.RunningStatus, models::RunningStatus::Completed) << message;
            continue;
        }
        EXPECT_EQ(result.RunningStatus, models::RunningStatus::Aborted);
        std::smatch found;
        ASSERT_TRUE(std::regex_search(message, found, std::regex(given.Told))) << message;
        const std::int64_t most = std::stoll(found[1].str());
        EXPECT_GT(most, given.Room / 2048);
        EXPECT_LT(most, given.Room / 1024);
    }
}

/// A period of decades sampled every second would keep billions of figures of the production and the stocks, one set a
/// second whatever happens, and so takes all memory when the plant never meets its goals; it is refused before the
/// run, naming the period and the interval. The 231 days of the long-run benchmark are sampled as before, and a run
/// that keeps no samples runs its decades.
TEST(Damage, APeriodOfDecadesSampledEverySecondEndsTheRunWithAMessage)
{
    auto project = example("two-machine-cell");
    project["renderingCondition"]["renderingParameters"]["period"] = 2'147'483'647;
    project["renderingCondition"]["renderingParameters"]["dataInterval"] = 1;
    const auto run = [&](models::ExecMode mode) {
        const Ref<models::Project> loaded = models::Project::Load(project.dump());
        SetSeed(*loaded, 1);
        models::RenderingResult result(mode);
        RunProtocol({.MaxThreadsOfReactor = 0}, ProjectConverter()).Execute(result, *loaded);
        return std::pair{result.RunningStatus, result.Message.value_or("")};
    };
    const auto [status, message] = run(models::ExecMode::StatusLog | models::ExecMode::Inventories);
    EXPECT_EQ(status, models::RunningStatus::Aborted);
    EXPECT_THAT(message,
                testing::AllOf(testing::StartsWith("The period of 2147483647 s, sampled every 1 s for the time course "
                                                   "of the production and the stocks, would keep "),
                               testing::HasSubstr(" can be in the memory that the run may have.")));
    // The part and status logs keep no time course, however short its interval.
    const auto [logged, loggedMessage] = run(models::ExecMode::PartLog | models::ExecMode::StatusLog);
    EXPECT_EQ(logged, models::RunningStatus::Completed) << loggedMessage;

    project["renderingCondition"]["renderingParameters"].erase("dataInterval");
    for (const auto& [period, mode] :
         {std::pair{20'000'000, models::ExecMode::StatusLog}, std::pair{2'147'483'647, models::ExecMode::Minimum}}) {
        project["renderingCondition"]["renderingParameters"]["period"] = period;
        const Ref<models::Project> longer = models::Project::Load(project.dump());
        SetSeed(*longer, 1);
        models::RenderingResult ran(mode);
        RunProtocol({.MaxThreadsOfReactor = 0}, ProjectConverter()).Execute(ran, *longer);
        EXPECT_EQ(ran.RunningStatus, models::RunningStatus::Completed) << period << ": " << ran.Message.value_or("");
    }
}

/// Whether a time course is kept follows the room of the run, at some ten bytes a figure: two million seconds sampled
/// every second keep millions of figures, more than 32 MiB hold and fewer than 1 GiB do.
TEST(Damage, ATimeCourseIsKeptWhereTheRoomOfTheRunHoldsIt)
{
    auto project = example("two-machine-cell");
    project["renderingCondition"]["renderingParameters"]["period"] = 2'000'000;
    project["renderingCondition"]["renderingParameters"]["dataInterval"] = 1;
    const auto run = [&](std::int64_t room) {
        const Ref<models::Project> loaded = models::Project::Load(project.dump());
        SetSeed(*loaded, 1);
        models::RenderingResult result(models::ExecMode::Inventories);
        RunProtocol({.MaxThreadsOfReactor = 0, .MemoryRoom = room}, ProjectConverter()).Execute(result, *loaded);
        return std::pair{result.RunningStatus, result.Message.value_or("")};
    };
    const auto [small, message] = run(std::int64_t(32) << 20);
    EXPECT_EQ(small, models::RunningStatus::Aborted);
    EXPECT_THAT(message, testing::StartsWith("The period of 2000000 s, sampled every 1 s for the time course of the "
                                             "production and the stocks, would keep "));
    EXPECT_THAT(message, testing::HasSubstr(" figures; at most 3019898 can be in the memory that the run may have."));
    const auto [large, told] = run(std::int64_t(1) << 30);
    EXPECT_EQ(large, models::RunningStatus::Completed) << told;
}

/// The stocks at the stations are sampled only for a run that collects the inventories, as at its end: a million
/// seconds sampled every second keep two million figures with the products' counts alone, which 32 MiB hold, and
/// with the stocks of the two stations more than they hold.
TEST(Damage, OnlyARunThatCollectsTheInventoriesKeepsTheStocks)
{
    auto project = example("two-machine-cell");
    project["renderingCondition"]["renderingParameters"]["period"] = 1'000'000;
    project["renderingCondition"]["renderingParameters"]["dataInterval"] = 1;
    const auto run = [&](models::ExecMode mode) {
        const Ref<models::Project> loaded = models::Project::Load(project.dump());
        SetSeed(*loaded, 1);
        models::RenderingResult result(mode);
        RunProtocol({.MaxThreadsOfReactor = 0, .MemoryRoom = std::int64_t(32) << 20}, ProjectConverter())
            .Execute(result, *loaded);
        return std::pair{result.RunningStatus, result.Message.value_or("")};
    };
    const auto [counted, countedMessage] = run(models::ExecMode::Products | models::ExecMode::Productions);
    EXPECT_EQ(counted, models::RunningStatus::Completed) << countedMessage;
    const auto [stocked, stockedMessage] = run(models::ExecMode::Inventories);
    EXPECT_EQ(stocked, models::RunningStatus::Aborted);
    EXPECT_THAT(stockedMessage, testing::HasSubstr(" can be in the memory that the run may have."));
}

/// A drilling work of 1e9 s, broken off by a failure every few minutes for the longest period, grows the status log by
/// every failure until no memory is left; the run ends with a message that names the status log, where it ended in a
/// bare allocation failure inside a guard. Run in a child process with a lower limit on its address space.
TEST(Damage, ARunThatOutgrowsItsMemoryNamesWhatGrew)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers hold terabytes of address space";
#endif
    auto project = example("brake-disc-line");
    project["stationActivities"][1]["worktime"] = 1e9;
    project["renderingCondition"]["renderingParameters"]["period"] = 2'147'483'647;
    const Ref<models::Project> loaded = models::Project::Load(project.dump());
    SetSeed(*loaded, 1);
    const test::ChildOutcome child = test::RunWithAddressSpaceTo(std::int64_t(256) << 20, [&loaded] {
        models::RenderingResult result(models::ExecMode::StatusLog);
        RunProtocol({.MaxThreadsOfReactor = 0}, ProjectConverter()).Execute(result, *loaded);
        return std::to_string(static_cast<int>(result.RunningStatus)) + " " + result.Message.value_or("");
    });
    const std::string told = child.Told.value_or("no limit");
    EXPECT_TRUE(child.EndedOfItself) << told;
    EXPECT_THAT(told, testing::StartsWith(std::to_string(static_cast<int>(models::RunningStatus::Aborted)) +
                                          " The memory of the run ran out at "));
    EXPECT_THAT(told, testing::HasSubstr(" entries of the status log in some "));
    EXPECT_THAT(told, testing::EndsWith("at the simulation of \"Brake disc line\"."));
}

/// Two stations of one layout under one name used to end the conversion with a message that named nothing, or, when
/// one of them was a set of stations, to stand still at once; the second is now refused by name.
TEST(Damage, TwoStationsOfOneNameEndTheRunWithAMessage)
{
    for (const bool isSet : {false, true}) {
        auto project = example("two-machine-cell");
        project["layouts"][0]["stations"][1]["name"] = "CNC lathe";
        if (isSet)
            project["layouts"][0]["stations"][0]["parallel"] = 0;
        EXPECT_THAT(
            abortMessage(project),
            testing::HasSubstr(
                "The layout Shaft cell has two stations named CNC lathe; each station needs a name of its own."))
            << (isSet ? "a set of stations first" : "two single stations");
    }
}

} // namespace
} // namespace quorvik::engine::proof
