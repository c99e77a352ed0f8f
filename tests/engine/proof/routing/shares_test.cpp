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

/// A panel saw cuts a board every 5 s for two drills side by side that bore the same holes: a new drill in 25 s,
/// listed first, and an old one in 40 s. Twelve shelves are wanted.
nlohmann::json twoDrills()
{
    return FactoryDrawing("A new and an old drill", "Shelf shop")
        .Flow("Board flow", "Shelf board")
        .Step("Cut board", "Panel saw", 5)
        .Step("Drill board", "New drill", 25)
        .AlsoAt("Old drill", 40)
        .Plan({{"Shelf board", 12}})
        .Json();
}

using RoutingShares = DrawnFactory;

/// The board is given a drill as it leaves the saw, not when a drill comes free: the drill with fewer boards, in work,
/// waiting or on their way, and between equals the one with the smaller turn, a count that grows with every look at
/// the drill and every board it finishes. The drills hold equal counts at each even board, and the new drill, which
/// finishes more, then has the larger turn: the boards go in turn, six to each. The old drill works without a gap
/// from 10 s, 10 + 6 x 40 = 250 s, and the new one, done at 5 + 6 x 25 = 155 s, stands idle the rest. (A free drill
/// taking the next board would have given the new one seven and ended at 210 s.)
TEST_F(RoutingShares, TwoDrillsOfDifferentSpeedShareTheBoardsOfOneSaw)
{
    runToTheEnd(twoDrills());
    EXPECT_EQ(result->BaseResult->Production, 12);
    EXPECT_EQ(made("New drill"), 6);
    EXPECT_EQ(made("Old drill"), 6);
    EXPECT_EQ(result->BaseResult->Period, 250);
    EXPECT_EQ(spans("New drill")["Working"], 150);
    EXPECT_EQ(spans("Old drill")["Working"], 240);
}

/// With one place before each drill a board waits at the saw until a drill has room, which the drill that takes up
/// its waiting board first makes: the boards go as if each drill, once free, took the next. The new drill bores
/// seven, 5 + 7 x 25 = 180 s, and the old one five, 10 + 5 x 40 = 210 s.
TEST_F(RoutingShares, APlaceBeforeEachDrillLetsTheFasterOneTakeMore)
{
    nlohmann::json project = twoDrills();
    project["layouts"][0]["stations"][1]["inputBufferSize"] = 1;
    project["layouts"][0]["stations"][2]["inputBufferSize"] = 1;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 12);
    EXPECT_EQ(made("New drill"), 7);
    EXPECT_EQ(made("Old drill"), 5);
    EXPECT_EQ(result->BaseResult->Period, 210);
    EXPECT_EQ(spans("New drill")["Working"], 175);
    EXPECT_EQ(spans("New drill")["Idling/NoInputPartsRequired"], 5 + 30);
}

/// The saw's behaviour can name the rule by which its boards are shared. Round robin gives them in turn, six each,
/// like the default. The rules of fewest set-ups compare set-ups first, of which no drill has any, and then boards
/// in work, waiting or on their way, the first-listed drill on a tie; so does the work-balance rule, whose tolerance
/// scales the drills' work volume, which is none: the new drill, emptied sooner, gets seven and the old one five,
/// done at 10 + 5 x 40 = 210 s. Allowing two boards of difference, the old drill is chosen only when it has three
/// fewer: eight go to the new drill, 5 + 8 x 25 = 205 s.
TEST_F(RoutingShares, TheSawsRoutingRuleDecidesTheDrillsShares)
{
    struct Case
    {
        const char* Rule;
        int New;
        int Old;
        double Period;
    };
    for (const Case& rule : {Case{"R:RR", 6, 6, 250}, Case{"R:MS", 7, 5, 210}, Case{"R:MSIS", 7, 5, 210},
                             Case{"R:MSAW,1", 7, 5, 210}, Case{"R:MSAP,2", 8, 4, 205}}) {
        SCOPED_TRACE(rule.Rule);
        nlohmann::json project = twoDrills();
        project["stationActivities"][0]["behavior"] = rule.Rule;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 12);
        EXPECT_EQ(made("New drill"), rule.New);
        EXPECT_EQ(made("Old drill"), rule.Old);
        EXPECT_EQ(result->BaseResult->Period, rule.Period);
    }
}

} // namespace
} // namespace quorvik::engine::proof
