#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// One operator, Ann, walking at 1 m/s, runs a lathe that turns a pin in 60 s and, 6 m to its right, a mill that
/// mills a cover in 30 s; two of each. Both machines' jobs choose by `keys`. The flows are taken by their names, the
/// covers' first, so Ann starts at the mill.
nlohmann::json oneOperatorTwoMachines(const std::string& keys)
{
    const nlohmann::json job = {{"assignments", "0"}, {"workerBehavior", keys}};
    return twoMachinesApart("One operator", {"Lathe", "Pin flow", "Pin", "Turn pin", 60, 2},
                            {"Mill", "Cover flow", "Cover", "Mill cover", 30, 2}, "Ann", 1, job);
}

using JobOrders = DrawnFactory;

/// Whenever Ann is free, both machines have a job for her until one is done with its two, and the key decides:
/// - "SC", the shorter cycle first: the mill's two covers from 0 to 60 s, then the walk to the lathe and its two pins
///   from 66 to 186 s;
/// - "LC", the longer cycle first: the walk to the lathe, its pins from 6 to 126 s, then back to the mill for the
///   covers from 132 to 192 s.
/// Each way she works 180 s; she walks once by the first key and there and back by the second.
TEST_F(JobOrders, TheShorterOrTheLongerCycleGoesFirstByTheKey)
{
    struct Case
    {
        const char* Keys;
        double Period;
        std::vector<double> LatheStarts;
        std::vector<double> MillStarts;
        double Walked;
    };
    for (const Case& order : {Case{"SC", 186, {66, 126}, {0, 30}, 6}, Case{"LC", 192, {6, 66}, {132, 162}, 12}}) {
        SCOPED_TRACE(order.Keys);
        runToTheEnd(oneOperatorTwoMachines(order.Keys));
        EXPECT_EQ(result->BaseResult->Period, order.Period);
        EXPECT_EQ(StartsAt(*result, "Lathe"), order.LatheStarts);
        EXPECT_EQ(StartsAt(*result, "Mill"), order.MillStarts);
        auto ann = assetsSpans().at(0);
        EXPECT_EQ(ann["Working"], 180);
        EXPECT_EQ(ann["Moving"], order.Walked);
    }
}

} // namespace
} // namespace quorvik::engine::proof
