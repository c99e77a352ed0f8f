#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// The directive of a project's description that has every station work each order's lot whole, in one go.
constexpr const char* LOTS_WORKED_WHOLE = "$$BATCH_PROCESSING_FOR_EACH_ORDER";

/// A lathe that turns round the clock, a pin in 650 s, worked lot by lot, and one turner on the day shift, 8:00 to
/// 10:00 and 10:30 to 12:00, who starts nothing that she cannot finish before her shift ends. Nine lots of three pins
/// are ordered and a last one of one pin, which a lot's time read for the order booked last would take for all of
/// them; the run ends at 12:00.
nlohmann::json lotsForATurner(const nlohmann::json& activity)
{
    nlohmann::json project = FactoryDrawing("Pins turned lot by lot")
                                 .Member("Turner", "Worker_Standard")
                                 .Flow("Pin flow", "Pin")
                                 .Step("Turn pin", "Pin lathe", std::nullopt)
                                 .Activity(activity)
                                 .Plan({{"Pin", 28}})
                                 .Json();
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["orders"] = nlohmann::json::array();
    for (int lot = 0; lot < 9; ++lot)
        plan["orders"].push_back({{"product", "Pin"}, {"lotsize", 3}});
    plan["orders"].push_back({{"product", "Pin"}, {"lotsize", 1}});
    project["desc"] = LOTS_WORKED_WHOLE;
    project["masters"]["worktimes"] = {
        {{"name", "Day shift"},
         {"times",
          {{{"begin", ticksAt(8)}, {"end", ticksAt(10)}, {"behaviorOnTerminate", 1}},
           {{"begin", ticksAt(10.5)}, {"end", ticksAt(12)}, {"behaviorOnTerminate", 1}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    project["renderingCondition"]["renderingParameters"]["period"] = 12 * 3600;
    return project;
}

using LotsBeforeABreak = DrawnFactory;

/// A lot of three pins takes 1,950 s. Three lots fit before the break, by 9:37:30; the fourth would end at 10:10, so
/// the turner stands idle until 10:00. After the break two more, by 11:35; the next would end at 12:07:30. Five lots,
/// 15 pins and 9,750 s of work, whether a formula gives the lot's time or a pin's time is taken once for each pin.
TEST_F(LotsBeforeABreak, ATurnerStartsOnlyALotSheCanFinishBeforeHerBreak)
{
    for (const nlohmann::json& activity : {nlohmann::json{{"worktime", 650}, {"assignments", ":0"}},
                                           nlohmann::json{{"formula", "$LOTSIZE * 650"}, {"assignments", ":0"}}}) {
        SCOPED_TRACE(activity.dump());
        runToTheEnd(lotsForATurner(activity));
        EXPECT_EQ(result->BaseResult->Production, 15);
        auto turner = assetsSpans().at(0);
        EXPECT_EQ(turner["Working"], 5 * 1950);
        EXPECT_EQ(turner["Resting"], 1800);
        EXPECT_EQ(turner["Idling"], (3600 * 2 - 3 * 1950) + (5400 - 2 * 1950));
        EXPECT_EQ(spans("Pin lathe")["Working"], 5 * 1950);
    }
}

} // namespace
} // namespace quorvik::engine::proof
