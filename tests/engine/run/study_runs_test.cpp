/*
 * Checks that a study, which is one project simulated several times under consecutive seeds, gives
 * the same results as separate runs of those seeds. The reference is either the same study with
 * one run at a time or RunProtocol on a freshly loaded project with the seed set by hand. Results
 * reach the tests through a callback, in the order of the run index, and its return value says
 * whether the study goes on. Exported results and statistics are compared as text, so one
 * differing digit fails a test. Other tests cover failing conversions, shared memory, early ends,
 * cancelling and the lifetime of results.
 */
#include "engine/model/cpn_model.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/run/brisko_manager.h"
#include "engine/run/brisko_rendering_results.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "engine/run/study_runs.h"
#include "models/document/document.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <memory>
#include <regex>
#include <sstream>
#include <stop_token>

namespace quorvik::engine {
namespace {

using models::ExecMode;
using models::RunningStatus;
using testing::ElementsAre;

/// A line whose cycles and failures are drawn, so that every seed gives a run of its own.
std::string drawnLine()
{
    const nlohmann::json project = proof::FactoryDrawing("Drawn line")
                                       .Station("Saw", {{"mtbf", "400"}, {"mttr", "60"}})
                                       .Flow("Bracket flow", "Bracket")
                                       .Step("Saw blank", "Saw", 30)
                                       .Activity({{"behavior", "D:EX"}})
                                       .Step("Drill bracket", "Drill", 40)
                                       .Activity({{"behavior", "D:EX"}})
                                       .Step("Deburr bracket", "Deburr", 20)
                                       .Plan({{"Bracket", 40}})
                                       .Json();
    // Handed on as text, so that each run to compare can load a project of its own and the seed
    // set on one does not carry over to another.
    return project.dump();
}

/// The whole result as exported, without the wall-clock times.
std::string exportedRun(const models::RenderingResult& result)
{
    std::ostringstream json;
    models::RenderingResultExtentions::WriteJson(result, json);
    // The match takes the name and its value up to the next comma, so "ConvertTime":12,"X":1
    // becomes ,"X":1. What is left need not be valid JSON; it serves for comparison only, and both
    // sides are cut in the same way.
    static const std::regex WALL_CLOCK(R"re("(ConvertTime|RenderingTime)":[^,]*)re");
    return std::regex_replace(json.str(), WALL_CLOCK, "");
}

/// What a study handed over, in the order it did.
struct HandedOver
{
    // The three lists run in parallel: entry i of each comes from the same call of the study's
    // callback.
    List<int> Indices;
    List<int> Seeds;
    List<std::string> Results;
};

/// The engine's converter, counting the projects it converts.
ConvertFunction countingConverter(int& conversions)
{
    // The counter is held by reference and must outlive the converter, while the engine's
    // converter is moved into the lambda and lives with it.
    return [&conversions, convert = ProjectConverter()](const std::stop_token& token, models::Project& project,
                                                        models::RenderingResult& result,
                                                        std::optional<std::int64_t> room) {
        ++conversions;
        return convert(token, project, result, room);
    };
}

// Runs a study of the text and collects what its callback receives. With the default seed of 3, a
// count of 6 gives the seeds 3 to 8. A run that does not complete is reported as a test failure
// but is still recorded, and the study goes on. Pass conversions to learn how often the project
// was converted.
HandedOver study(const std::string& text, int count, int parallel, std::optional<int> seed = 3,
                 int* conversions = nullptr)
{
    // Stands in when the caller wants no count. It is declared before the runs because their
    // converter keeps a reference to it.
    int converted = 0;
    StudyRuns runs({.MaxThreadsOfReactor = 0}, countingConverter(conversions ? *conversions : converted));
    HandedOver handed;
    const Ref<models::Project> project = models::Project::Load(text);
    runs.Execute(
        {.Count = count, .Seed = seed, .ParallelRuns = parallel, .Mode = ExecMode::All}, *project,
        [&handed](int index, const Ref<models::RenderingResult>& result, const std::optional<std::string>& failure) {
            // The failure handed to the callback is shown first; the result's own message is the
            // fallback.
            EXPECT_EQ(result->RunningStatus, RunningStatus::Completed)
                << failure.value_or(result->Message.value_or(""));
            handed.Indices.push_back(index);
            handed.Seeds.push_back(result->Seed);
            handed.Results.push_back(exportedRun(*result));
            return true;
        });
    return handed;
}

TEST(StudyRuns, RunsSideBySideGiveToTheBitWhatTheyGiveOneAfterAnother)
{
    const std::string text = drawnLine();
    const HandedOver alone = study(text, 6, 1);
    int conversions = 0;
    // Four of the six runs may be under way at once, so they can finish out of turn; the lists
    // below must still be in the order of the index.
    const HandedOver together = study(text, 6, 4, 3, &conversions);
    // Every run simulates a copy of one model.
    EXPECT_EQ(conversions, 1);
    EXPECT_THAT(together.Indices, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_THAT(together.Seeds, ElementsAre(3, 4, 5, 6, 7, 8));
    EXPECT_EQ(together.Results, alone.Results);

    // Each is the run of its seed on its own, as the run page makes it.
    RunProtocol protocol({.MaxThreadsOfReactor = 0}, ProjectConverter());
    for (int index = 0; index < 6; ++index) {
        // Loaded anew in each round, because the seed is written into the project itself.
        const Ref<models::Project> project = models::Project::Load(text);
        proof::SetSeed(*project, 3 + index);
        models::RenderingResult result(ExecMode::All);
        protocol.Execute(result, *project);
        EXPECT_EQ(exportedRun(result), together.Results[index]) << "run " << index + 1;
    }
    // The seeds reach the runs: the drawn cycles differ.
    EXPECT_NE(together.Results[0], together.Results[1]);
}

/// Every figure that the study read of its runs, each number as the shortest text that reads back to its bits.
std::string everyFigure(const BRStaticData& data)
{
    std::string text;
    // The labels set the order and each is looked up in all four tables, so the text also shows a
    // run read under the wrong label or in the wrong place. Each run takes one line.
    for (const std::string& run : data.ChartNames) {
        text += run + ":";
        for (const BRTimeProduction& point : data.TimeProductions.At(run))
            text += fmt::format(" {}/{}", point.Time, point.Production);
        for (const BRStationOperationRate& row : data.OperationRate.At(run))
            text += fmt::format(" {}={}", row.Station, row.GetOperationRate());
        for (const BRWorkerOperationRate& row : data.WorkerOperationRate.At(run))
            text += fmt::format(" {}={}", row.Worker, row.GetOperationRate());
        for (const auto& [station, series] : data.TimeInventories.At(run))
            for (const BRTimeInventory& point : series)
                text += fmt::format(" {}@{}={}", station, point.Time, point.Inventory);
        text += "\n";
    }
    return text;
}

/// Reads the run's statistics into the study under the next label, as the study does after each run.
bool readStatistics(BriskoManager& study, models::RenderingResult& result)
{
    const std::optional<std::string> report = BriskoManager::StatisticData(result);
    std::istringstream reader(report.value_or(""));
    // Without a report the right side is not evaluated: no label is asked for, nothing is read and
    // the result is false. Inside a study's callback that false ends the study.
    return report && study.ReadStaticData(reader, study.NextRunLabel());
}

TEST(StudyRuns, TheTableOfRunsSideBySideIsToTheBitThatOfRunsOneAfterAnother)
{
    const std::string text = drawnLine();
    StudyRuns runs({.MaxThreadsOfReactor = 0}, ProjectConverter());
    BriskoManager together;
    const Ref<models::Project> project = models::Project::Load(text);
    runs.Execute({.Count = 6, .Seed = 3, .ParallelRuns = 4, .Mode = StudyRuns::RENDERING_MODE}, *project,
                 [&together](int, const Ref<models::RenderingResult>& result, const std::optional<std::string>&) {
                     EXPECT_EQ(result->RunningStatus, RunningStatus::Completed);
                     // A report that cannot be read stops the study here, which the check for the
                     // six labels below then shows.
                     return readStatistics(together, *result);
                 });

    // The reference: six separate runs with the seeds 3 to 8, read in the same order, so that the
    // labels match as well.
    BriskoManager oneByOne;
    RunProtocol protocol({.MaxThreadsOfReactor = 0}, ProjectConverter());
    for (int index = 0; index < 6; ++index) {
        const Ref<models::Project> project = models::Project::Load(text);
        proof::SetSeed(*project, 3 + index);
        models::RenderingResult result(StudyRuns::RENDERING_MODE);
        protocol.Execute(result, *project);
        ASSERT_TRUE(readStatistics(oneByOne, result));
    }

    EXPECT_THAT(together.ResultData.ChartNames, ElementsAre("#1", "#2", "#3", "#4", "#5", "#6"));
    // The raw figures are compared before the tables, since a table condenses them and could hide
    // a small difference.
    EXPECT_EQ(everyFigure(together.ResultData), everyFigure(oneByOne.ResultData));
    const BriskoRenderingResults table = BriskoRenderingResults::Build(together.ResultData);
    EXPECT_EQ(table.TableText(6), BriskoRenderingResults::Build(oneByOne.ResultData).TableText(6));
    // The seeds reach the runs, so the order of reading shows in where the least and the most came from.
    const ProductionRenderingResult& output = table.ProductionRenderingResults.at(0);
    EXPECT_NE(output.ProductMinNumber, output.ProductMaxNumber);
}

TEST(StudyRuns, ARunThatFailsToConvertTheProjectLeavesItToTheNext)
{
    const std::string text = drawnLine();
    int conversions = 0;
    const ConvertFunction convert = ProjectConverter();
    StudyRuns runs({.MaxThreadsOfReactor = 0}, [&](const std::stop_token& token, models::Project& project,
                                                   models::RenderingResult& result, std::optional<std::int64_t> room) {
        // Only the first call throws. The count goes up before the check, so the failed attempt is
        // counted too.
        if (++conversions == 1)
            throw Error("the drawing could not be read");
        return convert(token, project, result, room);
    });
    List<std::string> statuses;
    List<std::string> results;
    const Ref<models::Project> project = models::Project::Load(text);
    runs.Execute({.Count = 4, .Seed = 3, .ParallelRuns = 4, .Mode = ExecMode::All}, *project,
                 [&](int, const Ref<models::RenderingResult>& result, const std::optional<std::string>&) {
                     statuses.push_back(std::string(models::NameOf(result->RunningStatus)));
                     results.push_back(exportedRun(*result));
                     return true;
                 });
    // The error costs the run that was converting its result, but not the study: the callback is
    // still called for it and the other three complete.
    EXPECT_THAT(statuses, ElementsAre("Aborted", "Completed", "Completed", "Completed"));
    // One attempt that failed and one that succeeded, whose model serves the three remaining runs.
    // If each run converted for itself, the count would be 4.
    EXPECT_EQ(conversions, 2);
    // The runs after it are those of their seeds, whichever converted.
    const HandedOver alone = study(text, 4, 1);
    // The first entry is left out because that run was aborted here but completes in the
    // reference. The others must have the seeds 4, 5 and 6, not seeds counted anew from the run
    // that converted.
    EXPECT_THAT(std::vector(results.begin() + 1, results.end()),
                ElementsAre(alone.Results[1], alone.Results[2], alone.Results[3]));
}

/// The agents' plug-ins that start generators of their own from the seed, each in an example.
class StudyOfPlugIns : public testing::TestWithParam<const char*>
{
};

/// The results of a study of three runs from seed 5, each against the run of its seed on its own.
void expectEachRunOfItsSeed(const std::string& text)
{
    // All three runs may be under way at once, with the seeds 5, 6 and 7, so that plug-ins sharing
    // state between copies would show up as a difference.
    const HandedOver together = study(text, 3, 3, 5);
    RunProtocol protocol({.MaxThreadsOfReactor = 0}, ProjectConverter());
    for (int index = 0; index < 3; ++index) {
        const Ref<models::Project> project = models::Project::Load(text);
        proof::SetSeed(*project, 5 + index);
        models::RenderingResult result(ExecMode::All);
        protocol.Execute(result, *project);
        EXPECT_EQ(exportedRun(result), together.Results[index]) << "run " << index + 1;
    }
}

TEST_P(StudyOfPlugIns, CopiesOfOneConversionGiveEachRunOfItsSeedToTheBit)
{
    expectEachRunOfItsSeed(proof::ReadProject(proof::ExamplesFolder() / GetParam()).dump());
}

// The test body runs once for each name, which is appended to the examples' folder and so must
// match an example there.
INSTANTIATE_TEST_SUITE_P(Examples, StudyOfPlugIns,
                         testing::Values("valve-leak-test", "battery-packs-back-from-the-field",
                                         "returned-packs-sorted-for-dismantling"));

TEST(StudyRuns, CopiesDrawTheUsageTimesOfTheLifeCycleControllerFromTheirOwnSeeds)
{
    // The riders' usage times scatter, drawn from the generator of the controller that the agents share.
    nlohmann::json project = proof::ReadProject(proof::ExamplesFolder() / "scooter-batteries-rented-and-returned");
    // Walks the cells of the first row in the first table of the first agent, by reference so that
    // the change lands in the project. If no cell has the name, the loop changes nothing and gives
    // no sign of it.
    for (nlohmann::json& cell : project["assets"]["agents"][0]["tables"][0]["rows"][0])
        if (cell["name"] == "VARIATION_IN_USAGE_TIME")
            cell["value"] = "1800";
    const std::string text = project.dump();
    expectEachRunOfItsSeed(text);
    // Seeds 5 and 6 must differ; otherwise the comparison above would also pass for a project in
    // which nothing is drawn.
    const HandedOver drawn = study(text, 2, 1, 5);
    EXPECT_NE(drawn.Results[0], drawn.Results[1]);
}

/// Runs side by side share the memory of the study, where each used to be given all of it: a lot of a billion pieces
/// whose first work takes no time floods the plant of each run until its share is full, so that two runs at once hold
/// half the parts that each of two runs one after another may.
TEST(StudyRuns, RunsSideBySideShareTheMemory)
{
    nlohmann::json project = proof::ReadProject(proof::ExamplesFolder() / "lathe-planned-maintenance");
    auto& schedule = project["renderingCondition"]["productionSchedules"][0];
    // The lot and the goal are raised together, so that the goal still asks for the whole lot.
    schedule["orders"][0]["lotsize"] = 1'000'000'000;
    schedule["goals"][0]["production"] = 1'000'000'000;
    const Ref<models::Project> loaded = models::Project::Load(project.dump());
    // 48 x 1,048,576 = 50,331,648, small enough for the flood of parts to reach the limit.
    constexpr std::int64_t ROOM = std::int64_t(48) << 20;
    // Gives, for each of two runs, the number of parts at which it was stopped, read from the
    // message of its result.
    const auto mostParts = [&](int parallel) {
        StudyRuns runs({.MaxThreadsOfReactor = 0, .MemoryRoom = ROOM}, ProjectConverter());
        List<std::int64_t> parts;
        runs.Execute({.Count = 2, .Seed = 1, .ParallelRuns = parallel, .Mode = ExecMode::Minimum}, *loaded,
                     [&parts](int, const Ref<models::RenderingResult>& result, const std::optional<std::string>&) {
                         // Here the abort is the expected outcome: a run that completed would not
                         // have met its limit.
                         EXPECT_EQ(result->RunningStatus, RunningStatus::Aborted);
                         const std::regex told("The plant would hold more than ([0-9]+) parts at once");
                         std::smatch found;
                         const std::string message = result->Message.value_or("");
                         EXPECT_TRUE(std::regex_search(message, found, told)) << message;
                         // Without a match there is no group to read, so 0 is recorded. The list
                         // keeps one entry per run, and the checks of the figures fail instead of
                         // the conversion throwing.
                         parts.push_back(found.empty() ? 0 : std::stoll(found[1].str()));
                         return true;
                     });
        // An ASSERT cannot be used in a lambda that returns a value, so the sizes are asserted
        // again below, before the lists are indexed.
        EXPECT_EQ(parts.size(), 2U);
        return parts;
    };
    const List<std::int64_t> alone = mostParts(1);
    const List<std::int64_t> together = mostParts(2);
    ASSERT_EQ(alone.size(), 2U);
    ASSERT_EQ(together.size(), 2U);
    // 50,331,648 / 2048 = 24,576 parts. The lower bound keeps the comparisons below from passing
    // on zeros.
    EXPECT_GT(alone[0], ROOM / 2048);
    // Runs one after another each get the full room, so the second is stopped at the same number
    // as the first.
    EXPECT_EQ(alone[1], alone[0]);
    // Halving may round: if one run alone may hold 30001 parts, a half share may give 15000, and
    // twice that is 1 short. The tolerance of 2 lets each run be off by one part.
    for (const std::int64_t parts : together)
        EXPECT_NEAR(2.0 * static_cast<double>(parts), static_cast<double>(alone[0]), 2.0);
}

TEST(StudyRuns, AStudyEndsWhereItsCallerSaysAndACancelledOneHandsOverNone)
{
    const std::string text = drawnLine();
    StudyRuns runs({.MaxThreadsOfReactor = 0}, ProjectConverter());
    List<int> handed;
    const auto stopAtSecond = [&handed](int index, const Ref<models::RenderingResult>&,
                                        const std::optional<std::string>&) {
        handed.push_back(index);
        // True for run 0 and false for run 1, so the study ends with the second result.
        return index < 1;
    };
    const Ref<models::Project> project = models::Project::Load(text);
    // The result on which the callback says stop counts as handed over, hence 2. Up to three runs
    // may be under way by then, but no later one reaches the callback.
    EXPECT_EQ(runs.Execute({.Count = 5, .Seed = 1, .ParallelRuns = 3}, *project, stopAtSecond), 2);
    EXPECT_THAT(handed, ElementsAre(0, 1));

    std::stop_source cancelled;
    // The stop is requested before the study begins, so not even the first run may be handed over.
    cancelled.request_stop();
    handed.clear();
    EXPECT_EQ(runs.Execute({.Count = 5, .Seed = 1, .ParallelRuns = 3}, *project, stopAtSecond, cancelled.get_token()),
              0);
    EXPECT_TRUE(handed.empty());
}

TEST(StudyRuns, WhatFailsOnARunsThreadAfterItsRunFailsTheRun)
{
    const std::string text = drawnLine();
    StudyRuns runs({.MaxThreadsOfReactor = 0}, ProjectConverter());
    List<std::string> handed;
    const Ref<models::Project> project = models::Project::Load(text);
    runs.Execute(
        {.Count = 3, .Seed = 1, .ParallelRuns = 2}, *project,
        [&handed](int, const Ref<models::RenderingResult>& result, const std::optional<std::string>& failure) {
            // A dash marks a run without a failure, so status and reason can be compared as one
            // text.
            handed.push_back(std::string(models::NameOf(result->RunningStatus)) + " " + failure.value_or("-"));
            return true;
        },
        {}, {},
        [](int index, models::RenderingResult&) {
            // This last argument is called with the index of a run and its result. What it throws
            // for run 1 turns that run's status into Aborted and reaches the callback as the
            // failure text, while runs 0 and 2 stay completed.
            if (index == 1)
                throw Error("the report could not be written");
        });
    EXPECT_THAT(handed, ElementsAre("Completed -", "Aborted the report could not be written", "Completed -"));
}

TEST(StudyRuns, AStudyThatEndsWithItsProcessLeavesItTheResultsHandedOverOnceNoRunIsLeftToStart)
{
    const std::string text = drawnLine();
    for (const bool endsWithProcess : {false, true}) {
        StudyRuns runs({.MaxThreadsOfReactor = 0, .EndsWithProcess = endsWithProcess}, ProjectConverter());
        // Weak pointers show whether a result is still alive without keeping it alive themselves.
        std::vector<std::weak_ptr<models::RenderingResult>> handed;
        const Ref<models::Project> project = models::Project::Load(text);
        // One at a time, so that only the last is handed over once no run is left to start.
        runs.Execute({.Count = 3, .Seed = 3, .ParallelRuns = 1}, *project,
                     [&handed](int, const Ref<models::RenderingResult>& result, const std::optional<std::string>&) {
                         handed.push_back(result.Shared());
                         return true;
                     });
        // The study object is still in scope here, so the checks see what Execute released, not
        // what its destructor would.
        ASSERT_EQ(handed.size(), 3u);
        EXPECT_TRUE(handed[0].expired()) << endsWithProcess;
        EXPECT_TRUE(handed[1].expired()) << endsWithProcess;
        // Without EndsWithProcess the last result must be gone as well. With it, the last result
        // must still be alive, unless FREES_EVERY_MODEL is true.
        EXPECT_EQ(handed[2].expired(), !endsWithProcess || FREES_EVERY_MODEL);
    }
}

TEST(StudyRuns, TheSeedsCountOnFromTheFirstAndWrapAtTheirThirtyTwoBits)
{
    EXPECT_EQ(StudyRuns::SeedOf(7, 2), 9);
    // 2147483647 + 1 goes on at -2147483648, so a study may start from any seed.
    EXPECT_EQ(StudyRuns::SeedOf(INT_MAX, 1), INT_MIN);
    // Without a first seed there is nothing to count from, so the run gets none either.
    EXPECT_EQ(StudyRuns::SeedOf(std::nullopt, 2), std::nullopt);
    EXPECT_GE(StudyRuns::DefaultParallelRuns(), 1);
}

} // namespace
} // namespace quorvik::engine
