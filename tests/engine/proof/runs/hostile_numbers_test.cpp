#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/document/activities/station_activity.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A band saw cuts a blank in 20 s and a mill mills a bracket from it in 30 s; four brackets are wanted, in one
/// order. Drawn right, the mill paces the shop: 20 + 4 x 30 = 140 s.
nlohmann::json brackets()
{
    return FactoryDrawing("Brackets", "Bracket shop")
        .Flow("Bracket flow", "Bracket")
        .Step("Saw blank", "Band saw", 20, "blank")
        .Step("Mill bracket", "Milling machine", 30)
        .Plan({{"Bracket", 4}})
        .Json();
}

using HostileNumbers = DrawnFactory;

/// Numbers that no one would enter on purpose, in the order book, the stations and the works: each is refused with
/// what is wrong, or the run says where it stands.
TEST_F(HostileNumbers, NumbersOutOfReasonEndWithAMessageThatNamesThem)
{
    using Edit = std::function<void(nlohmann::json&)>;
    const auto order = [](nlohmann::json& project) -> nlohmann::json& {
        return project["renderingCondition"]["productionSchedules"][0];
    };
    const auto formula = [](const char* text) {
        return [text](nlohmann::json& project) {
            project["stationActivities"][1].erase("worktime");
            project["stationActivities"][1]["formula"] = text;
            project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
        };
    };
    struct Case
    {
        const char* Name;
        Edit Damage;
        std::vector<std::string> Told;
    };
    const std::vector<Case> cases = {
        {"a station of -2 units",
         [](nlohmann::json& project) { project["layouts"][0]["stations"][1]["parallel"] = -2; },
         {"Station \"Milling machine\" needs at least one work unit, not -2."}},
        {"a goal of -4",
         [&](nlohmann::json& project) { order(project)["goals"][0]["production"] = -4; },
         {"There is no Production Goal with Goal greater than 0"}},
        {"a formula with a minus sign before its number", formula("-10 * $LOTSIZE"), {"Invalid expression."}},
        // An order of no pieces, or fewer, is no order: the goal is left without one, and nothing can begin.
        {"a lot of 0",
         [&](nlohmann::json& project) { order(project)["orders"][0]["lotsize"] = 0; },
         {"The run came to a standstill at 0 s", "Goals not met: Bracket 0 of 4."}},
        {"a lot of -3",
         [&](nlohmann::json& project) { order(project)["orders"][0]["lotsize"] = -3; },
         {"The run came to a standstill at 0 s", "Goals not met: Bracket 0 of 4."}},
        // The mill, which uses a die on every work, waits for one that the stock can never hold; the saw cuts on.
        {"a stock of -1 dies",
         [](nlohmann::json& project) {
             project["stationActivities"][1]["toolingActivities"] = {
                 ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Temporal)};
             project["assets"]["toolings"] = {{{"name", "Die"}, {"stock", -1}, {"life", 1}}};
         },
         {"The run came to a standstill at 80 s", "Milling machine waits for 1 of Die, of which the stock holds -1",
          "Parts held: Milling machine holds 4."}},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.Name);
        nlohmann::json project = brackets();
        given.Damage(project);
        runToAnAbort(project);
        for (const std::string& told : given.Told)
            EXPECT_THAT(result->Message.value_or(""), testing::HasSubstr(told));
    }
}

/// A work that never ends within the day, by its time or by a formula that divides by 0, which gives the largest
/// number there is: the first bracket's work runs on to the period's end at 86,400 s, and none is made. It begins
/// with the first blank, at 20 s, or with the lot of four, worked whole, at 80 s.
TEST_F(HostileNumbers, AWorkTooLongForThePeriodRunsToItsEndWithNothingMade)
{
    nlohmann::json endless = brackets();
    endless["stationActivities"][1]["worktime"] = 1e300;
    nlohmann::json divided = brackets();
    divided["stationActivities"][1].erase("worktime");
    divided["stationActivities"][1]["formula"] = "$LOTSIZE / 0";
    divided["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    for (const auto& [project, begun] : {std::pair{endless, 20.0}, std::pair{divided, 80.0}}) {
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 0);
        EXPECT_EQ(result->BaseResult->Period, 86400);
        EXPECT_EQ(spans("Milling machine")["Working"], 86400 - begun);
        expectTold({"Goals not met: Bracket 0 of 4."});
    }
}

} // namespace
} // namespace quorvik::engine::proof
