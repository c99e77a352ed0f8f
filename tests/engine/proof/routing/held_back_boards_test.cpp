#include "engine/proof/drawings.h"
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

using HeldBackBoards = DrawnFactory;

/// The shelf shop of the examples, whose two transports from the panel saw to the drills go once a day, at 0:02:00.
/// The saw has cut all seven boards by 91 s, and the setter finds no transport that may go before 120 s; it asks for
/// the boards again then, and, by priority, the pillar drill takes them all and bores them in 37 s each: 379 s.
TEST_F(HeldBackBoards, BoardsHeldBackUntilTheirTransportsSetTimeGoOnThen)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
    for (nlohmann::json& transport : project["transportActivities"])
        transport["behavior"] = "ST,1,0:02";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 7);
    EXPECT_EQ(result->BaseResult->Period, 379);
    EXPECT_EQ(made("Pillar drill"), 7);
    EXPECT_EQ(spans("Pillar drill")["Working"], 7 * 37);
}

/// The shelf shop with its drills named Pillar and Radial, so that an expression can name them, and start conditions on
/// the setter's transports. The saw cuts a board at 13, 26, ..., 91 s; the pillar drill bores one in 37 s, the radial
/// drill in 50 s, and by priority every board goes to the pillar drill where its transport may go. A board in a drill's
/// in stock counts there until it is bored.
/// - "Pillar.INSTOCK<1": the pillar drill takes a board only when it holds none: 13, 52 and 91 s (13-50, 52-89,
/// 91-128);
///   the radial drill takes those of 26, 39, 65 and 78 s one after the other from 26 s: 26 + 4 x 50 = 226 s. A pull
///   with threshold 0 asks the same.
/// - "Pillar.INSTOCK<2": the pillar drill holds at most two: it takes 13, 26, 52 and 91 s (bored by 161 s), the radial
///   drill 39, 65 and 78 s: 39 + 3 x 50 = 189 s. A pull with threshold 1 asks the same.
/// - each drill taking one only when it holds none: the boards of 39 s on wait at the saw; the pillar drill takes them
///   at 50, 87 and 124 s, the radial drill at 76 and 126 s: 126 + 50 = 176 s, four boards and three.
/// - the pillar drill only while the radial drill holds a board, the radial drill only while the pillar drill holds
///   none: 13 s to the radial drill, 26, 39 and 52 s to the pillar drill (bored by 137 s); the three later boards wait
///   at the saw until the pillar drill is empty at 137 s, and all three go to the radial drill in that one pass, as a
///   board on its way is in no in stock yet: 137 + 3 x 50 = 287 s. Counting the parts on their way as well (APTP), the
///   first of them goes to the radial drill and the other two to the pillar drill: 137 + 2 x 37 = 211 s.
/// - "Pillar.INSTOCK<0" never holds: all seven go to the radial drill, 13 + 7 x 50 = 363 s.
/// - "pillar" names no station (names are matched exactly), so its count reads 0, the condition always holds, and the
///   run is that of the example: 272 s, all seven at the pillar drill.
TEST_F(HeldBackBoards, AStartConditionOnTheSettersTransportsHoldsBoardsBackFromADrill)
{
    struct Case
    {
        const char* ToPillar;
        const char* ToRadial;
        double Period;
        int AtPillar;
    };
    const std::vector<Case> cases{
        {"INV,Pillar.INSTOCK<1", "", 226, 3},
        {"PULL,0", "", 226, 3},
        {"INV,Pillar.INSTOCK<2", "", 189, 4},
        {"PULL,1", "", 189, 4},
        {"INV,Pillar.INSTOCK<1", "INV,Radial.INSTOCK<1", 176, 4},
        {"INV,Radial.INSTOCK>=1", "INV,Pillar.INSTOCK<1", 287, 3},
        {"INV,Radial.APTP>=1", "INV,Pillar.APTP<1", 211, 5},
        {"INV,Pillar.INSTOCK<0", "", 363, 0},
        {"INV,pillar.INSTOCK<1", "", 272, 7},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(std::string(given.ToPillar) + " / " + given.ToRadial);
        nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
        project["layouts"][0]["stations"][1]["name"] = "Pillar";
        project["layouts"][0]["stations"][2]["name"] = "Radial";
        project["transportActivities"][0]["behavior"] = given.ToPillar;
        project["transportActivities"][1]["behavior"] = given.ToRadial;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 7);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(made("Pillar"), given.AtPillar);
        EXPECT_EQ(made("Radial"), 7 - given.AtPillar);
    }
}

/// The shelf shop with the setter's other rules in place of its priority (boards at 13, 26, ..., 91 s; the pillar drill
/// bores in 37 s, the radial drill in 50 s; a tie goes to the pillar drill, listed first):
/// - "MNWT": the pillar drill's work is the shorter, so it takes all seven, as by priority: 13 + 7 x 37 = 272 s.
/// - "LSSZ": the first board goes to the pillar drill, empty as both are, and the rest of its order follows it: 272 s.
/// - "MNSS", the fewer parts held or on their way: the pillar drill takes 13, 39, 52 and 91 s, the radial drill 26, 65
///   and 78 s (held one, two and one then), bored one after the other from 26 s: 26 + 3 x 50 = 176 s.
/// - "MNOP", the less work done: before the pillar drill has bored its first, at 50 s, both have done none and it takes
///   13, 26 and 39 s (bored by 124 s); from then on the radial drill has done less and takes the other four: 52 + 4 x
///   50 = 252 s.
TEST_F(HeldBackBoards, EachOfTheSettersRulesSendsTheBoardsWhereItPoints)
{
    const std::vector<std::tuple<const char*, double, int>> cases{
        {"MNWT", 272, 7}, {"LSSZ", 272, 7}, {"MNSS", 176, 4}, {"MNOP", 252, 3}};
    for (const auto& [rule, period, atPillar] : cases) {
        SCOPED_TRACE(rule);
        nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
        project["assets"]["agents"][0]["properties"][0]["value"] = rule;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 7);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(made("Pillar drill"), atPillar);
        EXPECT_EQ(made("Radial drill"), 7 - atPillar);
    }
}

/// The shelf shop run by one worker, with drills that fail after every 20 s of boring and take 40 s to repair. A board
/// cut while both are down is held back until one of them is repaired, and the setter asks for it again when the
/// repair ends, as it does when a service ends: otherwise the boards left at the saw once it has cut the last go
/// nowhere, and only failures and repairs follow.
TEST_F(HeldBackBoards, BoardsHeldBackWhileBothDrillsAreDownGoOnOnceOneIsRepaired)
{
    nlohmann::json project = shelfShopOfOneWorker();
    for (nlohmann::json& station : project["layouts"][0]["stations"])
        if (station["name"] != "Panel saw") {
            station["mtbf"] = "20";
            station["mttr"] = "40";
        }
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 7);
    EXPECT_EQ(made("Panel saw"), 7);
}

} // namespace
} // namespace quorvik::engine::proof
