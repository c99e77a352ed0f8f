#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A curing oven drawn with no units of its own, as a station set: it takes up a new work whenever one can start,
/// however many are under way, and each work ends on its own clock.
using StationSets = DrawnFactory;

/// Five panels of 600 s each. With room for any number the oven takes all five at 0 s and has them at 600 s; with
/// room for three, the panels it brings in itself fill the room at three, and the last two start when the first
/// three are done, at 600 s, and end at 1200 s.
TEST_F(StationSets, AnOvenCuresAsManyPanelsAtOnceAsItHasRoomFor)
{
    struct Case
    {
        const char* Name;
        nlohmann::json Oven;
        double Period;
        std::vector<double> Starts;
    };
    for (const Case& oven : {Case{"any number", {{"parallel", 0}}, 600, {0, 0, 0, 0, 0}},
                             Case{"three", {{"parallel", 0}, {"totalBufferSize", 3}}, 1200, {0, 0, 0, 600, 600}}}) {
        SCOPED_TRACE(oven.Name);
        runToTheEnd(FactoryDrawing("Curing oven")
                        .Station("Curing oven", oven.Oven)
                        .Flow("Panel flow", "Panel")
                        .Step("Cure panel", "Curing oven", 600)
                        .Plan({{"Panel", 5}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, oven.Period);
        EXPECT_EQ(StartsAt(*result, "Curing oven"), oven.Starts);
    }
}

/// A press of 60 s feeds the oven, which cures a panel in 300 s: each panel goes in as it is pressed, at 60, 120,
/// 180 and 240 s, and the last is done at 540 s. The oven waits 60 s for its first panel, with no part wanted yet,
/// and works from then to the end, 480 s, however many panels are in it.
TEST_F(StationSets, AnOvenFedByAPressWorksFromItsFirstPanelToItsLast)
{
    runToTheEnd(FactoryDrawing("Pressed and cured panels")
                    .Station("Press")
                    .Station("Curing oven", {{"parallel", 0}})
                    .Flow("Panel flow", "Panel")
                    .Step("Press panel", "Press", 60)
                    .Step("Cure panel", "Curing oven", 300)
                    .Plan({{"Panel", 4}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 540);
    EXPECT_EQ(StartsAt(*result, "Curing oven"), (std::vector<double>{60, 120, 180, 240}));
    EXPECT_EQ(spans("Curing oven"),
              (std::map<std::string, double>{{"Idling/NoInputPartsRequired", 60}, {"Working", 480}}));
}

} // namespace
} // namespace quorvik::engine::proof
