#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using ProductChanges = DrawnFactory;

/// The lathe is set up for 30 s whenever it changes to another shaft, and the orders come as two drive shafts, two
/// idlers and one more drive shaft. Taken in the order of the book, that is three set-ups, before the first shaft
/// too: 30 + 40, 30 + 60 and 30 + 20 s of the lathe, and the last shaft washed at 220 s.
TEST_F(ProductChanges, OrdersThatComeBackToAProductCostAnotherSetUp)
{
    nlohmann::json project = shaftMix();
    for (int flow = 0; flow < 3; ++flow)
        project["productionProcesses"][flow]["processes"][0]["setup"] = 30;
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["goals"] = nlohmann::json::parse(
        R"([{"product": "Drive shaft", "production": 3}, {"product": "Idler shaft", "production": 2}])");
    plan["orders"] = nlohmann::json::parse(R"([{"product": "Drive shaft", "lotsize": 2},
        {"product": "Idler shaft", "lotsize": 2}, {"product": "Drive shaft", "lotsize": 1}])");
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 220);
    EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 3);
    EXPECT_EQ(result->BaseResult->Setuptime, 90);
    EXPECT_EQ(spans("CNC lathe")["Working"], 120);
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{80, 170, 220}));
}

/// Caps and lids are dosed in 5 s each and moulded on a station of two presses; a press is set up for 60 s before
/// its first cap and for 40 s when it changes to lids. Caps take 20 s, lids 30 s, and the orders are four of each.
nlohmann::json twinMoulding()
{
    return FactoryDrawing("Twin moulding presses", "Moulding shop")
        .Flow("Cap flow", "Jar cap")
        .Step("Dose cap pellets", "Pellet doser", 5)
        .Step("Mould cap", "Moulding presses", 20)
        .Process({{"setup", 60}})
        .Flow("Lid flow", "Jar lid")
        .Step("Dose lid pellets", "Pellet doser", 5)
        .Step("Mould lid", "Moulding presses", 30)
        .Process({{"setup", 40}})
        .Station("Moulding presses", {{"parallel", 2}})
        .Plan({{"Jar cap", 4}, {"Jar lid", 4}})
        .Json();
}

using ProductChangesAtTwoPresses = DrawnFactory;

/// The doser hands out the caps at 5, 10, 15 and 20 s and the lids after them. Press 1 takes cap 1 at 5 s, is set
/// up until 65 and moulds caps 1 and 3 by 105 s; press 2 takes cap 2 at 10 s and moulds caps 2 and 4 by 110 s. Each
/// is then set up for lids (to 145 and 150 s) and moulds two lids: the last is done at 150 + 60 = 210 s. So four
/// set-ups of 60 + 60 + 40 + 40 = 200 s, each press 100 s setting up and 100 s moulding; set-ups are no work, so the
/// stations work 40 + 200 of 3 x 210 s.
TEST_F(ProductChangesAtTwoPresses, TwoPressesSideBySideEachSetUpForEveryChangeOfProduct)
{
    runToTheEnd(twinMoulding());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 210);
    EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 4);
    EXPECT_EQ(result->BaseResult->Setuptime, 200);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 240.0 / (3 * 210));
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        EXPECT_EQ(spans("Moulding presses", press)["Working"], 100);
        EXPECT_EQ(spans("Moulding presses", press)["Maintenance"], 100) << "a set-up is recorded as maintenance";
        EXPECT_EQ(spannedTime("Moulding presses", press), 210);
    }
}

} // namespace
} // namespace quorvik::engine::proof
