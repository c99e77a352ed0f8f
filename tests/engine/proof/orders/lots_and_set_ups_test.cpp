#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

} // namespace
} // namespace quorvik::engine::proof
