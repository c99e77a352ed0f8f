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

/// One flow for two chairs: a saw cuts the parts of either in 20 s, and the sander sands an oak chair in 40 s and a
/// pine chair in 25 s, by activities of each product. A second sander, 60 s a chair, has an activity of its own for
/// the product named, or for every product. Three of each chair are ordered, the oak ones first.
nlohmann::json oakAndPineChairs(const std::optional<std::string>& secondSanderFor)
{
    FactoryDrawing drawing("Chairs of oak and pine", "Chair shop");
    drawing.Flow("Chair flow", "Oak chair").Step("Saw parts", "Saw", 20).Step("Sand chair", "Sander", 40);
    if (secondSanderFor)
        drawing.AlsoAt("Second sander", 60);
    nlohmann::json project = drawing.Json();
    project["masters"]["products"].push_back({{"name", "Pine chair"}});
    project["productionProcesses"][0]["productIndexes"] = {0, 1};
    nlohmann::json& activities = project["stationActivities"];
    nlohmann::json pine = activities[1];
    pine["product"] = "Pine chair";
    pine["worktime"] = 25;
    activities[1]["product"] = "Oak chair";
    if (secondSanderFor && !secondSanderFor->empty())
        activities[2]["product"] = *secondSanderFor;
    activities.push_back(pine);
    SetPlan(project, {{"Oak chair", 3}, {"Pine chair", 3}});
    return project;
}

using ProductVariants = DrawnFactory;

/// The saw cuts the oak chairs' parts by 20, 40 and 60 s and the pine chairs' by 80, 100 and 120 s. The sander sands
/// the oak chairs 20-140 s and the pine ones 140-215 s. The second sander's activity for every product does not count
/// where both products have activities of their own, so it changes nothing. Where it sands pine chairs, it takes the
/// first at 80 s, while the sander is busy with oak, until 140 s; then both are free, and each takes one: the sander
/// until 165 s and the second until 200 s.
TEST_F(ProductVariants, EachChairIsSandedInItsOwnTimeAndTheSecondSanderTakesThoseItIsFor)
{
    using Orders = std::vector<std::tuple<std::string, double, double>>;
    struct Case
    {
        const char* Name;
        std::optional<std::string> SecondSanderFor;
        double Period;
        std::vector<double> Sanded;
        std::vector<double> SandedBySecond;
        Orders Ends;
    };
    for (const Case& given : {
             Case{"one sander",
                  std::nullopt,
                  215,
                  {20, 60, 100, 140, 165, 190},
                  {},
                  {{"Oak chair", 0, 140}, {"Pine chair", 60, 215}}},
             Case{"a second sander for every product",
                  "",
                  215,
                  {20, 60, 100, 140, 165, 190},
                  {},
                  {{"Oak chair", 0, 140}, {"Pine chair", 60, 215}}},
             Case{"a second sander for pine",
                  "Pine chair",
                  200,
                  {20, 60, 100, 140},
                  {80, 140},
                  {{"Oak chair", 0, 140}, {"Pine chair", 60, 200}}},
         }) {
        SCOPED_TRACE(given.Name);
        runToTheEnd(oakAndPineChairs(given.SecondSanderFor));
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(StartsAt(*result, "Sander"), given.Sanded);
        if (given.SecondSanderFor) {
            EXPECT_EQ(StartsAt(*result, "Second sander"), given.SandedBySecond);
        }
        Orders ends;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            ends.emplace_back(std::string(order.ProductName.Text()), order.StartTime.value_or(-1),
                              order.EndTime.value_or(-1));
        EXPECT_EQ(ends, given.Ends);
    }
}

} // namespace
} // namespace quorvik::engine::proof
