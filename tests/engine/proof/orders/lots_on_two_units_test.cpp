#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A press of two units presses a cover in 10 s and a packer packs it in 2 s, each lot worked whole. The lots are
/// ordered in turn, as lots of their own ("aslot") or not.
nlohmann::json pressAndPacker(const std::vector<int>& lots, bool asLots)
{
    nlohmann::json project = FactoryDrawing("Covers pressed on two units")
                                 .Station("Press", {{"parallel", 2}})
                                 .Flow("Cover flow", "Cover")
                                 .Step("Press cover", "Press", 10)
                                 .Step("Pack cover", "Packer", 2)
                                 .Plan({{"Cover", 1}})
                                 .Json();
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["orders"] = nlohmann::json::array();
    int goal = 0;
    for (const int lot : lots) {
        plan["orders"].push_back({{"product", "Cover"}, {"lotsize", lot}, {"aslot", asLots}});
        goal += lot;
    }
    plan["goals"][0]["production"] = goal;
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    return project;
}

using LotsOnTwoUnits = DrawnFactory;

/// Both units begin at 0 s: one presses the lot of five by 50 s, the other the lot of three by 30 s and then, where
/// there is one, the lot of four by 70 s. The packer packs a lot in 2 s a cover. It takes the orders in the book's
/// turn, so the lot of three waits for the lot of five: 50-60 s, 60-66 s and 70-78 s. Orders that are lots of their
/// own are packed as they come: the three 30-36 s, the five 50-60 s and the four 70-78 s.
TEST_F(LotsOnTwoUnits, TwoUnitsPressTwoLotsAtOnceAndThePackerTakesThemInTheBooksTurnOrAsTheyCome)
{
    using Spans = std::vector<std::tuple<int, double, double>>;
    struct Case
    {
        std::vector<int> Lots;
        bool AsLots;
        double Period;
        std::vector<double> Packed;
        Spans Orders;
    };
    for (const Case& given : {
             Case{{5, 3}, false, 66, {50, 60}, {{5, 0, 60}, {3, 0, 66}}},
             Case{{5, 3}, true, 60, {30, 50}, {{5, 0, 60}, {3, 0, 36}}},
             Case{{5, 3, 4}, false, 78, {50, 60, 70}, {{5, 0, 60}, {3, 0, 66}, {4, 30, 78}}},
             Case{{5, 3, 4}, true, 78, {30, 50, 70}, {{5, 0, 60}, {3, 0, 36}, {4, 30, 78}}},
         }) {
        SCOPED_TRACE(std::to_string(given.Lots.size()) + (given.AsLots ? " lots of their own" : " orders"));
        runToTheEnd(pressAndPacker(given.Lots, given.AsLots));
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(StartsAt(*result, "Press"),
                  (given.Lots.size() == 2 ? std::vector<double>{0, 0} : std::vector<double>{0, 0, 30}));
        EXPECT_EQ(StartsAt(*result, "Packer"), given.Packed);
        EXPECT_EQ(spans("Press", 0)["Working"] + spans("Press", 1)["Working"],
                  10.0 * (given.Lots.size() == 2 ? 8 : 12));
        Spans orders;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            orders.emplace_back(order.Lotsize, order.StartTime.value_or(-1), order.EndTime.value_or(-1));
        EXPECT_EQ(orders, given.Orders);
    }
}

} // namespace
} // namespace quorvik::engine::proof
