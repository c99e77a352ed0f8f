#include "engine/proof/factory_runs.h"
#include "engine/proof/random_factory.h"

#include "engine/run/brisko_manager.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace quorvik::engine::proof {
namespace {

class DrawnStudies : public FactoryRunTest
{
protected:
    DrawnStudies() : FactoryRunTest("drawn-studies") {}

    /// The seconds that the run's stations, every unit of them, spent in a status.
    double stationSeconds(std::string_view status) const
    {
        double seconds = 0;
        for (const auto& [id, station] : result->Summary.StationStatuses)
            for (const List<models::StatusInfo>& unit : station.Statuses)
                for (const models::StatusInfo& record : unit)
                    if (models::STATION_STATUS_NAMES.at(record.Status) == status)
                        seconds += record.SpanTime;
        return seconds;
    }
};

/// A study reads back what the statistics of each drawn factory write, whatever the factory: every run whole, its
/// last count of production, and one row a unit with its times in their columns.
TEST_F(DrawnStudies, TheStatisticsOfEveryDrawnFactoryReadWholeIntoAStudy)
{
    constexpr int FACTORIES = 40;
    for (int seed = 1; seed <= FACTORIES; ++seed) {
        RandomFactory drawn(seed);
        SCOPED_TRACE(testing::Message() << "factory " << seed << ":" << drawn.Description);
        const auto project = drawn.Factory.Build();
        runToTheEnd(nlohmann::json::parse(project->SerializeToJson(true, false, false)),
                    drawn.Factory.Parameters().Seed.value());

        BriskoManager study;
        std::istringstream statistics(BriskoManager::StatisticData(*result).value_or(""));
        ASSERT_TRUE(study.ReadStaticData(statistics, "#1"))
            << (study.RunsLeftOut.empty() ? "" : study.RunsLeftOut.front().Why);
        EXPECT_EQ(study.ResultData.TimeProductions.At("#1").back().Production, result->BaseResult->Production);

        const auto& rows = study.ResultData.OperationRate.At("#1");
        std::size_t units = 0;
        for (const auto& [id, station] : result->Summary.StationStatuses)
            units += station.Statuses.Count();
        EXPECT_EQ(rows.size(), units);
        double working = 0;
        double idling = 0;
        for (const BRStationOperationRate& row : rows) {
            working += row.Working;
            idling += row.Idling;
        }
        EXPECT_NEAR(working, stationSeconds("Working"), 1e-6 * result->BaseResult->Period);
        EXPECT_NEAR(idling, stationSeconds("Idling"), 1e-6 * result->BaseResult->Period);
    }
}

} // namespace
} // namespace quorvik::engine::proof
