#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A saw cuts a board in 10 s and a drill 30 m to its right drills it in 10 s; a porter, walking at 1 m/s, carries
/// each board, 30 s a way, and handles it `handling` s when she picks it up and again when she puts it down. Her shift
/// ends at 25 s, by the finish mode given, and begins again at 100 s; two boards.
nlohmann::json porterWithABreak(int finishMode, int handling)
{
    nlohmann::json project =
        FactoryDrawing("Carry shop")
            .Member("Porter", "Worker_Standard")
            .Station("Saw", {{"x", 0}})
            .Station("Drill", {{"x", 30}})
            .Flow("Board flow", "Board")
            .Step("Saw board", "Saw", 10)
            .Step("Drill board", "Drill", 10)
            .Transport("Saw board", "Drill board", {{"behavior", "TW,1," + std::to_string(handling)}})
            .Plan({{"Board", 2}})
            .Json();
    const auto band = [](int begin, int end, int mode) {
        return nlohmann::json{
            {"begin", begin * TICKS_PER_SECOND}, {"end", end * TICKS_PER_SECOND}, {"behaviorOnTerminate", mode}};
    };
    project["masters"]["worktimes"] = {
        {{"name", "Porter's"}, {"times", {band(0, 25, finishMode), band(100, 3600, 0)}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    return project;
}

using Carries = DrawnFactory;

/// A shift stops a worker when she is free: a carry is no work at a station, and the finish mode is asked only of the
/// work of a station. So the porter who took up the first board at 10 s carries it through the end of her shift and
/// puts it down at the drill, and only then rests, until 100 s; she walks back and carries the second, cut at 20 s,
/// from 130 s. Without handling: at the drill by 40 s, rests 60 s, and the second is there at 160 s: 170 s. Handling
/// each board 20 s at each end: down by 80 s, rests 20 s, takes the second up from 130 to 150 s and puts it down from
/// 180 to 200 s: 210 s. Whether her shift stops her at its end, lets her start only what she can finish or lets her
/// finish her job, she does the same.
TEST_F(Carries, AWorkerFinishesTheCarrySheTookUpBeforeHerBreakAndRestsAfterIt)
{
    struct Case
    {
        int Handling;
        double Period;
        std::vector<double> DrillStarts;
        double Rested;
    };
    for (int finishMode : {0, 1, 2}) {
        for (const Case& carry : {Case{0, 170, {40, 160}, 60}, Case{20, 210, {80, 200}, 20}}) {
            SCOPED_TRACE(testing::Message() << "finish mode " << finishMode << ", handling " << carry.Handling);
            runToTheEnd(porterWithABreak(finishMode, carry.Handling));
            EXPECT_EQ(result->BaseResult->Production, 2);
            EXPECT_EQ(result->BaseResult->Period, carry.Period);
            EXPECT_EQ(StartsAt(*result, "Drill"), carry.DrillStarts);
            auto porter = assetsSpans().at(0);
            EXPECT_EQ(porter["Moving"], 3 * 30);
            EXPECT_EQ(porter["Loading"], 2 * carry.Handling);
            EXPECT_EQ(porter["Unloading"], 2 * carry.Handling);
            EXPECT_EQ(porter["Resting"], carry.Rested);
            EXPECT_EQ(porter["Idling"], 10 + 10);
        }
    }
}

/// The crate driver of the examples keeps to her walkway: 3 m of spur, the 26 m walkway and 3 m of spur back to the
/// nailing station at 1 m/s, once the next crate is nailed (every 40 s), and 15 s to carry whatever crates are
/// waiting to the paint booth, which paints each in 30 s. With the walkway limited to 1.8 km/h she walks it at 0.5
/// m/s, 58 s back: she brings crate 1 by 55 s, walks back from 80 s and brings crates 2 and 3 by 153 s, walks back
/// from 160 s for crates 4 and 5, by 233 s, and from 240 s for crate 6, by 313 s; the booth paints them from 55, 153,
/// 183, 233, 263 and 313 s, by 343 s. Without the limit, 32 s back: by 317 s.
TEST_F(Carries, ADriverKeepsToTheSpeedLimitOfHerWalkway)
{
    struct Case
    {
        double Limit;
        double Period;
        std::vector<double> BoothStarts;
        double Walked;
    };
    for (const Case& walkway : {Case{1.8, 343, {55, 153, 183, 233, 263, 313}, 4 * 15 + 3 * 58},
                                Case{0, 317, {55, 127, 174, 221, 251, 287}, 5 * 15 + 4 * 32}}) {
        SCOPED_TRACE(walkway.Limit);
        nlohmann::json project = ReadProject(ExamplesFolder() / "crate-driver-on-the-walkway");
        if (walkway.Limit > 0)
            project["layouts"][0]["nodes"][0]["arcs"][0]["limit"] = walkway.Limit;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, walkway.Period);
        EXPECT_EQ(StartsAt(*result, "Paint booth"), walkway.BoothStarts);
        EXPECT_EQ(assetsSpans().at(0)["Moving"], walkway.Walked);
    }
}

} // namespace
} // namespace quorvik::engine::proof
