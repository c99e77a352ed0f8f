#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A saw cuts six boards, one every 10 s, for two drills of 30 s that bore the same holes, each with room for the
/// board it drills; drill A fails 25 s after it starts, or after its last repair, and is repaired in 1,000 s. The
/// saw's behaviour names its routing rule.
nlohmann::json drillThatFails(const std::string& rule)
{
    nlohmann::json project = FactoryDrawing("A drill that fails", "Shelf shop")
                                 .Station("Drill A", {{"mtbf", "25"}, {"mttr", "1000"}, {"inputBufferSize", 1}})
                                 .Station("Drill B", {{"inputBufferSize", 1}})
                                 .Flow("Board flow", "Board")
                                 .Step("Saw board", "Saw", 10)
                                 .Step("Drill board", "Drill A", 30)
                                 .AlsoAt("Drill B", 30)
                                 .Plan({{"Board", 6}})
                                 .Json();
    if (!rule.empty())
        project["stationActivities"][0]["behavior"] = rule;
    return project;
}

using StationsOutOfWork = DrawnFactory;

/// Drill A takes the first board at 10 s and fails at 25 s with 15 s of it left, which it works after the repair,
/// to 1,040 s. Drill B takes the second at 20 s; the boards that come while A is down find no room there and wait at
/// the saw for B, which drills the other five from 20, 50, 80, 110 and 140 s.
///
/// Round robin deals the third board at 30 s to A, whose turn it is: neither drill has room, so the turn stands, and
/// the board waits for A's room, whatever A's failure. A begins it at 1,040 s, fails again at 1,050 s, 25 s after the
/// repair, and finishes it at 2,050 + 20 = 2,070 s. B drills the second, fourth, fifth and sixth.
TEST_F(StationsOutOfWork, BoardsGoPastADrillThatIsDownUnlessItsTurnCameBefore)
{
    struct Case
    {
        const char* Rule;
        double Period;
        std::vector<double> StartsA;
        std::vector<double> StartsB;
    };
    for (const Case& rule :
         {Case{"", 1040, {10}, {20, 50, 80, 110, 140}}, Case{"R:MS", 1040, {10}, {20, 50, 80, 110, 140}},
          Case{"R:RR", 2070, {10, 1040}, {20, 50, 80, 110}}}) {
        SCOPED_TRACE(rule.Rule);
        runToTheEnd(drillThatFails(rule.Rule));
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, rule.Period);
        EXPECT_EQ(StartsAt(*result, "Drill A"), rule.StartsA);
        EXPECT_EQ(StartsAt(*result, "Drill B"), rule.StartsB);
        EXPECT_EQ(spans("Drill A")["Repairing"], 1000 * rule.StartsA.size());
        EXPECT_EQ(spans("Drill A")["Working"], 30 * rule.StartsA.size());
    }
}

/// The same saw and drills with no limit of room, drill A working only from `from` to `until`. A drill's hours do not
/// keep boards from it: they are shared as between two drills at work, the first, third and fifth to A, and wait
/// there.
nlohmann::json drillOnLateHours(long long from, long long until)
{
    nlohmann::json project = FactoryDrawing("A drill on late hours", "Shelf shop")
                                 .Station("Drill A", {{"workingHourGroup", 0}})
                                 .Flow("Board flow", "Board")
                                 .Step("Saw board", "Saw", 10)
                                 .Step("Drill board", "Drill A", 30)
                                 .AlsoAt("Drill B", 30)
                                 .Plan({{"Board", 6}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Late"}, {"times", {{{"begin", from * TICKS_PER_SECOND}, {"end", until * TICKS_PER_SECOND}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Drill A"}, {"worktime", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 3600;
    return project;
}

/// Working from 100 to 1,000 s, drill A drills its three boards, to 190 s, and B the others from 20, 50 and 80 s. Hours
/// that begin after the period leave A's three boards undrilled, and the period's end says so.
TEST_F(StationsOutOfWork, BoardsWaitAtADrillOutOfHoursAndThePeriodsEndTellsOfThem)
{
    runToTheEnd(drillOnLateHours(100, 1000));
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 190);
    EXPECT_EQ(StartsAt(*result, "Drill A"), (std::vector<double>{100, 130, 160}));
    EXPECT_EQ(StartsAt(*result, "Drill B"), (std::vector<double>{20, 50, 80}));
    EXPECT_EQ(spans("Drill A")["DayOff"], 100);

    runToTheEnd(drillOnLateHours(5000, 6000));
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 3600);
    EXPECT_EQ(spans("Drill A")["DayOff"], 3600);
    expectTold({"The period ended at 3600 s, before the run's goals were met.", "Goals not met: Board 3 of 6.",
                "Waiting at the end: Drill A stands in DayOff with work waiting."});
}

} // namespace
} // namespace quorvik::engine::proof
