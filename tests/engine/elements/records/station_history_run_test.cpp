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

std::string_view processOf(const StatusInfo& record)
{
    return record.Process ? record.Process->Name.Text() : "";
}

/// A line of two machines, run as the application runs it, with every history kept.
TEST(StationHistoryRun, EachStationAccountsForTheWholeRunInFewRecords)
{
    test::FactoryBuilder factory;
    factory.Product("P").Step("Turn", "S1", 10).Step("Mill", "S2", 20).Order("P", 3).Seed(5);
    const auto folder = std::filesystem::temp_directory_path() / ("quorvik-history-run-" + std::to_string(::getpid()));
    RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "history", .SlotFolder = folder},
                         ProjectConverter());
    models::RenderingResult result(models::ExecMode::All);
    protocol.Execute(result, *factory.Build());
    std::filesystem::remove_all(folder);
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
                if (index > 0 && nameOf(record) == "Working") {
                    EXPECT_FALSE(nameOf(records[index - 1]) == "Working" &&
                                 processOf(records[index - 1]) == processOf(record))
                        << station << " at " << index;
                }
            }
            EXPECT_EQ(covered, end) << station;
        }
    }

    // The first machine turns the three parts one after the other: one record of three works.
    const List<StatusInfo>& first = result.Summary.StationStatuses.At("S1"_sym).Statuses[0];
    const auto working =
        std::ranges::find_if(first, [](const StatusInfo& record) { return nameOf(record) == "Working"; });
    ASSERT_NE(working, first.end());
    EXPECT_EQ(working->SpanTime, 30);
    EXPECT_EQ(working->ExecutedNumber, 3);
}

} // namespace
} // namespace quorvik::engine
