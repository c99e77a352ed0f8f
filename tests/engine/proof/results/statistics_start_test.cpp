#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using StatisticsStart = DrawnFactory;

/// A saw that cuts a bar in 10 s and a bench of two places side by side that deburrs one in 30 s, for four bars in
/// orders of these lots, with the logs begun at 45 s.
nlohmann::json sawAndBenchLoggedFrom45(const std::vector<int>& lots)
{
    std::vector<PlannedLot> planned;
    for (const int lot : lots)
        planned.push_back({"Deburred bar", lot});
    nlohmann::json project = FactoryDrawing("Saw and deburring bench")
                                 .Flow("Flow", "Deburred bar")
                                 .Step("Saw bar", "Saw", 10)
                                 .Step("Deburr bar", "Bench", 30)
                                 .Station("Bench", {{"parallel", 2}})
                                 .Plan(planned)
                                 .Json();
    project["renderingCondition"]["productionSchedules"][0]["goals"] = {
        {{"product", "Deburred bar"}, {"production", 4}}};
    project["renderingCondition"]["renderingParameters"]["startTime"] = 45;
    return project;
}

/// The saw cuts the bars at 0, 10, 20 and 30 s; the bench's places deburr them by 40, 50, 70 and 80 s. The logs begin
/// at 45 s: the status log's first sample is taken then, and the bar deburred by 40 s, done before, has no lead time.
/// The key figures count the whole run all the same.
TEST_F(StatisticsStart, TheLogsBeginAtItAndTheKeyFiguresCountTheWholeRun)
{
    runToTheEnd(sawAndBenchLoggedFrom45({4}));
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 80);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, (40.0 + 120.0) / (3 * 80));
    EXPECT_EQ(LeadSpans(*result), (std::vector<std::pair<double, double>>{{10, 50}, {20, 70}, {30, 80}}));
    ASSERT_EQ(result->StatusLogs.Count(), 1);
    EXPECT_EQ(result->StatusLogs.begin()->second.begin()->Time, 45);
}

/// An order's start and end are its own figures, not a log: the bars of an order of four are cut from 0 s and
/// deburred by 80 s; in orders of one and three, the first is done from 0 to 40 s, before the logs begin, and the
/// second from 10 to 80 s.
TEST_F(StatisticsStart, AnOrderKeepsTheStartAndEndItHadBeforeIt)
{
    using Span = std::tuple<int, double, double>;
    for (const auto& [lots, expected] :
         {std::pair{std::vector<int>{4}, std::vector<Span>{{4, 0, 80}}},
          std::pair{std::vector<int>{1, 3}, std::vector<Span>{{1, 0, 40}, {3, 10, 80}}}}) {
        SCOPED_TRACE(lots.size());
        runToTheEnd(sawAndBenchLoggedFrom45(lots));
        std::vector<Span> orders;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            orders.emplace_back(order.Lotsize, order.StartTime.value_or(-1), order.EndTime.value_or(-1));
        EXPECT_EQ(orders, expected);
    }
}

} // namespace
} // namespace quorvik::engine::proof
