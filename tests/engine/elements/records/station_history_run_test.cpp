/*
 * Runs small two-station factories from start to finish through RunProtocol and checks the station
 * histories and key figures they leave in a RenderingResult. FactoryBuilder supplies the project,
 * the execution mode picks what the run records, and the tests then read Summary and BaseResult.
 * Each test gives its protocol a slot folder under the temporary directory and deletes it after
 * the last run, before comparing the results.
 */
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

#include <unistd.h>

namespace quorvik::engine {
namespace {

using models::StatusInfo;

std::string_view nameOf(const StatusInfo& record)
{
    return models::STATION_STATUS_NAMES.at(record.Status);
}

// A record without a process yields an empty text, so two neighbours that both lack one count as
// having the same process.
std::string_view processOf(const StatusInfo& record)
{
    return record.Process ? record.Process->Name.Text() : "";
}

/// A line of two machines, run as the application runs it, with every history kept.
TEST(StationHistoryRun, EachStationAccountsForTheWholeRunInFewRecords)
{
    test::FactoryBuilder factory;
    factory.Product("P").Step("Turn", "S1", 10).Step("Mill", "S2", 20).Order("P", 3).Seed(5);
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("quorvik-history-run-" + std::to_string(::getpid()));
    RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "history", .SlotFolder = folder},
                         ProjectConverter());
    models::RenderingResult result(models::ExecMode::All);
    protocol.Execute(result, *factory.Build());
    std::filesystem::remove_all(folder);
    // This has to stop the test, because BaseResult is dereferenced right below.
    ASSERT_EQ(result.RunningStatus, models::RunningStatus::Completed) << result.Message.value_or("");

    const double end = result.BaseResult->Period;
    ASSERT_EQ(result.Summary.StationStatuses.Count(), 2);
    for (const auto& [station, info] : result.Summary.StationStatuses) {
        for (const List<StatusInfo>& records : info.Statuses) {
            double covered = 0;
            for (int index = 0; index < records.Count(); ++index) {
                const StatusInfo& record = records[index];
                covered += record.SpanTime;
                EXPECT_FALSE(nameOf(record) == "Idling" && record.SpanTime == 0) << station << " at " << index;
                // Consecutive works of one process must share a record; another process, or
                // another status in between, may start a new one. The first record has no
                // predecessor to compare with.
                if (index > 0 && nameOf(record) == "Working") {
                    EXPECT_FALSE(nameOf(records[index - 1]) == "Working" &&
                                 processOf(records[index - 1]) == processOf(record))
                        << station << " at " << index;
                }
            }
            // The comparison has no tolerance: a gap or an overlap between records would change
            // the sum.
            EXPECT_EQ(covered, end) << station;
        }
    }

    // The first machine turns the three parts one after the other: one record of three works.
    const List<StatusInfo>& first = result.Summary.StationStatuses.At("S1"_sym).Statuses[0];
    const auto working =
        std::ranges::find_if(first, [](const StatusInfo& record) { return nameOf(record) == "Working"; });
    ASSERT_NE(working, first.end());
    // Three works of 10 add up to 30; with a record for each part this would be 10, and the count
    // 1.
    EXPECT_EQ(working->SpanTime, 30);
    EXPECT_EQ(working->ExecutedNumber, 3);
}

/// A run that keeps only the time in each status gives the key figures of one that keeps every status, to the bit:
/// stations with failures and a worker who walks between them.
TEST(StationHistoryRun, SumsOfStatusTimesGiveTheFiguresOfTheWholeCourse)
{
    test::FactoryBuilder factory;
    // Neither 17.3 nor 23.9 has an exact binary form, so sums taken in a different order could
    // differ in the last bits, which the exact comparisons below would reveal.
    factory.Product("P").Step("Turn", "S1", 17.3).Step("Mill", "S2", 23.9).Order("P", 12).Seed(3);
    factory.Place("S2", 9, 4).Member("Op").Assign("Op", "Turn").Assign("Op", "Mill");
    factory.StationNamed("S1").SetMTBF("90");
    factory.StationNamed("S1").SetMTTR("11");
    const auto folder = std::filesystem::temp_directory_path() / ("quorvik-sums-run-" + std::to_string(::getpid()));
    RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "sums", .SlotFolder = folder}, ProjectConverter());

    // Both runs build the project from the same builder and seed, so only the mode differs. A
    // failed run is reported and returns an empty result, since a fatal assertion cannot be used
    // in a lambda that returns a value.
    const auto run = [&](models::ExecMode mode) {
        models::RenderingResult result(mode);
        protocol.Execute(result, *factory.Build());
        EXPECT_EQ(result.RunningStatus, models::RunningStatus::Completed) << result.Message.value_or("");
        return result.BaseResult.value_or(models::BaseResult{});
    };
    const models::BaseResult summed = run(models::ExecMode::Minimum);
    const models::BaseResult kept =
        run(models::ExecMode::WorkLoadChartOfStation | models::ExecMode::RateOfWorkerOperation);
    std::filesystem::remove_all(folder);

    // These three checks rule out that the comparisons below pass merely because both results are
    // empty.
    EXPECT_EQ(summed.Production, 12);
    EXPECT_GT(summed.WorkRateOfStation, 0);
    EXPECT_GT(summed.WorkRateOfDevice, 0);
    EXPECT_EQ(summed.WorkRateOfStation, kept.WorkRateOfStation);
    EXPECT_EQ(summed.WorkRateOfDevice, kept.WorkRateOfDevice);
    EXPECT_EQ(summed.Setuptime, kept.Setuptime);
    EXPECT_EQ(summed.Period, kept.Period);
}

} // namespace
} // namespace quorvik::engine
