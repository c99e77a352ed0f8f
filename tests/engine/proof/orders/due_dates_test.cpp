#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "support/factory_builder.h"

#include "models/document/document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A lathe turns axles in 20 s, bolts in 30 s and collars in 10 s and is set up for 50 s before each product. The
/// book holds three axles due at 600 s, two bolts due at 200 s and four collars due at 1,000 s, and the lathe's
/// activities pick the next job by a rule.
nlohmann::json lathesOrders(const std::string& rule)
{
    FactoryDrawing drawing("Due dates");
    for (const auto& [product, seconds] :
         std::vector<std::pair<std::string, double>>{{"Axle", 20}, {"Bolt", 30}, {"Collar", 10}})
        drawing.Flow(product + " flow", product)
            .Step("Turn " + product, "Lathe", seconds)
            .Process({{"setup", 50}})
            .Activity({{"behavior", rule}});
    nlohmann::json project = drawing.Plan({{"Axle", 3}, {"Bolt", 2}, {"Collar", 4}}).Json();
    nlohmann::json& orders = project["renderingCondition"]["productionSchedules"][0]["orders"];
    for (const auto& [order, due] : std::vector<std::pair<int, double>>{{0, 600}, {1, 200}, {2, 1000}})
        orders[order]["deliveryTime"] = due;
    return project;
}

using DueDates = DrawnFactory;

/// A due date only counts in the delivery figures; nothing picks a job by it. Every part is there at once, so the
/// rule alone decides, and every order costs a set-up: 3 x 50 + 60 + 60 + 40 = 310 s whatever the rule.
/// - no rule, the book's order: axles by 110 s, bolts by 220 s, 20 s late, collars by 310 s;
/// - shortest cycle first: collars by 90 s, axles by 200 s, bolts by 310 s, 110 s late;
/// - longest cycle first: bolts by 110 s, axles by 220 s, collars by 310 s: all three on time.
/// Lateness adds up over the late orders, earliness over the others, and the stability is late less early.
TEST_F(DueDates, ThreeOrdersWithDueDatesAreOnTimeOrLateAsTheLathesRuleHasThem)
{
    struct Case
    {
        const char* Rule;
        std::vector<double> Ends;
        std::optional<double> Late;
        double Early;
        int OnTime;
    };
    for (const Case& rule :
         {Case{"", {110, 220, 310}, 20, 490 + 690, 2}, Case{"S:SC", {200, 310, 90}, 110, 400 + 910, 2},
          Case{"S:LC", {220, 110, 310}, std::nullopt, 380 + 90 + 690, 3}}) {
        SCOPED_TRACE(rule.Rule);
        runToTheEnd(lathesOrders(rule.Rule));
        const models::BaseResult& figures = *result->BaseResult;
        EXPECT_EQ(figures.Production, 9);
        EXPECT_EQ(figures.Period, 310);
        EXPECT_EQ(figures.ExecCountOfSetup, 3);
        EXPECT_EQ(figures.Setuptime, 150);
        std::vector<double> ends;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            ends.push_back(order.EndTime.value_or(-1));
        EXPECT_EQ(ends, rule.Ends);
        EXPECT_EQ(figures.DelayedDeliveryDate, rule.Late);
        EXPECT_EQ(figures.MarginUpToDeliveryDate, rule.Early);
        EXPECT_EQ(figures.OnTimeDeliveryCount, rule.OnTime);
        EXPECT_EQ(figures.StabilityOfDeliveryDate, rule.Late.value_or(0) - rule.Early);
        EXPECT_EQ(figures.AbsStabilityOfDeliveryDate, rule.Late.value_or(0) + rule.Early);
    }
}

/// The lathe in the book's order, now failing after it was last mended. Only a turning is cut by a failure; a set-up
/// runs to its end, and a failure due meanwhile begins when it ends, since failures come by the clock:
/// - every 100 s, mended in 20 s: the third axle is cut at 100 s with 10 s done and finished 120-130 s, the second bolt
///   at 220 s with 10 s done and finished 240-260 s; the fourth collar waits for the repair at 340 s, when the third
///   is done: axles by 130 s, bolts by 260 s, collars by 370 s;
/// - every 120 s, mended in 20 s: the failure due at 120 s falls in the set-up for the bolts, 110-160 s, and is mended
///   160-180 s; the next, at 300 s, comes as the first collar is done: axles by 110 s, bolts by 240 s, collars by
///   350 s.
TEST_F(DueDates, AFailureDueInASetUpForTheNextOrderBeginsWhenTheSetUpEnds)
{
    struct Case
    {
        const char* Mtbf;
        std::vector<double> Ends;
        double Repairing;
    };
    for (const Case& lathe : {Case{"100", {130, 260, 370}, 60}, Case{"120", {110, 240, 350}, 40}}) {
        SCOPED_TRACE(lathe.Mtbf);
        nlohmann::json project = lathesOrders("");
        nlohmann::json& station = project["layouts"][0]["stations"][0];
        ASSERT_EQ(station["name"], "Lathe");
        station["mtbf"] = lathe.Mtbf;
        station["mttr"] = "20";
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 9);
        EXPECT_EQ(result->BaseResult->Period, lathe.Ends.back());
        EXPECT_EQ(result->BaseResult->Setuptime, 150);
        std::vector<double> ends;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            ends.push_back(order.EndTime.value_or(-1));
        EXPECT_EQ(ends, lathe.Ends);
        EXPECT_EQ(spans("Lathe")["Repairing"], lathe.Repairing);
    }
}

} // namespace
} // namespace quorvik::engine::proof
