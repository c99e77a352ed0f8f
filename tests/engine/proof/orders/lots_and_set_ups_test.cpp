#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A lathe turns axles in 10 s and bolts in 20 s, or by formulas of a lot's size, "$LOTSIZE * 10 + 5" and
/// "$LOTSIZE * 20", and is set up for 30 s at every change of product. Lots of three axles, two bolts and one axle
/// are ordered in that turn, each worked whole.
nlohmann::json lotsOnALathe(bool byFormula)
{
    FactoryDrawing drawing("Lots of axles and bolts");
    const auto step = [&](const char* flow, const char* product, const char* process, double seconds,
                          const char* formula) {
        drawing.Flow(flow, product)
            .Step(process, "Lathe", byFormula ? std::nullopt : std::optional<double>(seconds))
            .Process({{"setup", 30}});
        if (byFormula)
            drawing.Activity({{"formula", formula}});
    };
    step("Axle flow", "Axle", "Turn axle", 10, "$LOTSIZE * 10 + 5");
    step("Bolt flow", "Bolt", "Turn bolt", 20, "$LOTSIZE * 20");
    nlohmann::json project = drawing.Plan({{"Axle", 4}, {"Bolt", 2}}).Json();
    project["renderingCondition"]["productionSchedules"][0]["orders"] = nlohmann::json::parse(
        R"([{"product": "Axle", "lotsize": 3}, {"product": "Bolt", "lotsize": 2}, {"product": "Axle", "lotsize": 1}])");
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    return project;
}

using LotsAndSetUps = DrawnFactory;

/// Each lot follows a set-up, as each is of another product than the one before: by formula, set up 0-30 s, axles
/// 30-65 s, set up, bolts 95-135 s, set up, the last axle 165-180 s; by piece, axles 30-60 s, bolts 90-130 s and the
/// axle 160-170 s. Three set-ups of 30 s either way.
TEST_F(LotsAndSetUps, EachLotOfAnotherProductFollowsASetUpAndTakesItsLotsTime)
{
    using Orders = std::vector<std::tuple<std::string, double, double>>;
    for (const auto& [byFormula, period, starts, orders] :
         {std::tuple{true, 180.0, std::vector<double>{30, 95, 165},
                     Orders{{"Axle", 30, 65}, {"Bolt", 95, 135}, {"Axle", 165, 180}}},
          std::tuple{false, 170.0, std::vector<double>{30, 90, 160},
                     Orders{{"Axle", 30, 60}, {"Bolt", 90, 130}, {"Axle", 160, 170}}}}) {
        SCOPED_TRACE(byFormula ? "by formula" : "by piece");
        runToTheEnd(lotsOnALathe(byFormula));
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 3);
        EXPECT_EQ(result->BaseResult->Setuptime, 90);
        EXPECT_EQ(StartsAt(*result, "Lathe"), starts);
        Orders found;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            found.emplace_back(std::string(order.ProductName.Text()), order.StartTime.value_or(-1),
                               order.EndTime.value_or(-1));
        EXPECT_EQ(found, orders);
    }
}

/// The lathe by formula, now failing 50 s after it was last mended and mended in 20 s. Only the turning of a lot is
/// cut by a failure, and a lot taken up again keeps the time its formula gave it: the three axles, 30-65 s, are cut at
/// 50 s with 20 s done and finished 70-85 s; the bolts, set up for 85-115 s, are cut at 120 s with 5 s done and
/// finished 140-175 s. The failure due at 190 s falls in the set-up for the last axle, which runs to its end at 205 s;
/// failures come by the clock, so it begins then, mended by 225 s, and the axle is turned 225-240 s.
TEST_F(LotsAndSetUps, ALotCutByAFailureKeepsItsFormulasTimeAndASetUpRunsThroughTheFailureDue)
{
    nlohmann::json project = lotsOnALathe(true);
    nlohmann::json& lathe = project["layouts"][0]["stations"][0];
    ASSERT_EQ(lathe["name"], "Lathe");
    lathe["mtbf"] = "50";
    lathe["mttr"] = "20";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 240);
    EXPECT_EQ(result->BaseResult->Setuptime, 90);
    std::vector<std::tuple<std::string, double, double>> found;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        found.emplace_back(std::string(order.ProductName.Text()), order.StartTime.value_or(-1),
                           order.EndTime.value_or(-1));
    EXPECT_EQ(found, (std::vector<std::tuple<std::string, double, double>>{
                         {"Axle", 30, 85}, {"Bolt", 115, 175}, {"Axle", 225, 240}}));
    EXPECT_EQ(spans("Lathe"),
              (std::map<std::string, double>{{"Failure", 0}, {"Maintenance", 90}, {"Repairing", 60}, {"Working", 90}}));
}

} // namespace
} // namespace quorvik::engine::proof
