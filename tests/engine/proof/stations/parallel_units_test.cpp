#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// Stations of several units side by side, with rooms before and behind them of a part or two.
class ParallelUnits : public DrawnFactory
{
protected:
    /// The most parts that the status logs show behind the station at any instant.
    int mostBehind(const std::string& station) const
    {
        int most = 0;
        for (const auto& [layout, logs] : result->StatusLogs)
            for (const models::StatusLog& log : logs)
                for (const models::StaticItemLog& item : log.Stations)
                    if (item.Name.Text() == station)
                        most = std::max(most, item.BackBufInventory);
        return most;
    }
};

/// Two presses side by side press five brackets of 60 s: two at 0 s, two at 60 s and the last at 120 s, while the
/// other press has nothing left to do. 180 s, one press working all of it and the other 120 s.
TEST_F(ParallelUnits, TwoPressesShareFiveBracketsAndOnePressesTheLastAlone)
{
    runToTheEnd(FactoryDrawing("Twin presses")
                    .Station("Press", {{"parallel", 2}})
                    .Flow("Bracket flow", "Bracket")
                    .Step("Press bracket", "Press", 60)
                    .Plan({{"Bracket", 5}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 180);
    EXPECT_EQ(StartsAt(*result, "Press"), (std::vector<double>{0, 0, 60, 60, 120}));
    std::vector<int> made = {this->made("Press", 0), this->made("Press", 1)};
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<int>{2, 3}));
    EXPECT_EQ(spans("Press", 0)["Working"] + spans("Press", 1)["Working"], 300);
}

/// A press of 20 s with room for one bracket behind it, before an oven of 60 s with room for the one it bakes. The
/// oven sets the pace, 20 + 4 x 60 = 260 s, baking from 20, 80, 140 and 200 s. One press presses at 0, 20 and 40 s;
/// the third bracket, done at 60 s, finds the room behind taken by the second, which waits for the oven, so the press
/// starts the fourth only when the oven takes the second at 80 s, and stands the 20 s between for want of room
/// behind. Two presses press two brackets each at 0 and 20 s. Neither ever has more than one bracket behind it.
TEST_F(ParallelUnits, PressesAheadOfAnOvenWithRoomForOneWaitForItsPace)
{
    for (int presses : {1, 2}) {
        SCOPED_TRACE(presses);
        runToTheEnd(FactoryDrawing("Presses and an oven")
                        .Station("Press", {{"parallel", presses}, {"outputBufferSize", 1}})
                        .Station("Oven", {{"inputBufferSize", 1}})
                        .Flow("Bracket flow", "Bracket")
                        .Step("Press bracket", "Press", 20)
                        .Step("Bake bracket", "Oven", 60)
                        .Plan({{"Bracket", 4}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 260);
        EXPECT_EQ(StartsAt(*result, "Oven"), (std::vector<double>{20, 80, 140, 200}));
        EXPECT_EQ(spans("Oven")["Working"], 240);
        EXPECT_EQ(mostBehind("Press"), 1);
        if (presses == 1) {
            EXPECT_EQ(StartsAt(*result, "Press"), (std::vector<double>{0, 20, 40, 80}));
            EXPECT_EQ(spans("Press")["Idling/NoFreeSpaceInBackBuffer"], 20);
        } else {
            EXPECT_EQ(StartsAt(*result, "Press"), (std::vector<double>{0, 0, 20, 20}));
        }
    }
}

/// A lathe roughs a shaft in 20 s and finishes it in 30 s, the shaft going behind the lathe and back in front of it
/// between the two. Alone it turns three shafts one after the other, 3 x 50 = 150 s and six works, whatever room it
/// has before and behind. Two lathes side by side turn four shafts two at a time, 2 x 50 = 100 s; with room for one
/// shaft before them, which holds the shaft in work, or for one at the station in all, only one of them ever works,
/// 4 x 50 = 200 s.
TEST_F(ParallelUnits, ALatheThatFeedsItselfTurnsEachShaftTwice)
{
    struct Case
    {
        nlohmann::json Lathe;
        int Shafts;
        double Period;
    };
    const Case cases[] = {
        {nlohmann::json::object(), 3, 150},
        {{{"inputBufferSize", 1}, {"outputBufferSize", 1}}, 3, 150},
        {{{"inputBufferSize", 1}}, 3, 150},
        {{{"outputBufferSize", 1}}, 3, 150},
        {{{"parallel", 2}}, 4, 100},
        {{{"parallel", 2}, {"inputBufferSize", 1}, {"outputBufferSize", 1}}, 4, 200},
        {{{"parallel", 2}, {"totalBufferSize", 1}}, 4, 200},
    };
    for (const Case& lathe : cases) {
        SCOPED_TRACE(lathe.Lathe.dump());
        runToTheEnd(FactoryDrawing("Shafts turned twice")
                        .Station("Lathe", lathe.Lathe)
                        .Flow("Shaft flow", "Shaft")
                        .Step("Rough turn", "Lathe", 20)
                        .Step("Finish turn", "Lathe", 30)
                        .Plan({{"Shaft", lathe.Shafts}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, lathe.Shafts);
        EXPECT_EQ(result->BaseResult->Period, lathe.Period);
        const int units = lathe.Lathe.value("parallel", 1);
        int works = 0;
        for (int unit = 0; unit < units; ++unit)
            works += made("Lathe", unit);
        EXPECT_EQ(works, 2 * lathe.Shafts);
    }
}

/// Three drills side by side of 30 s behind a saw of 5 s, with room at the station for two boards, or before it for
/// two: only two drills ever work, from 5 and 10 s, three boards each, 10 + 3 x 30 = 100 s.
TEST_F(ParallelUnits, ThreeDrillsWithRoomForTwoBoardsWorkTwoAtATime)
{
    for (const char* room : {"totalBufferSize", "inputBufferSize"}) {
        SCOPED_TRACE(room);
        runToTheEnd(FactoryDrawing("Three drills")
                        .Station("Drills", {{"parallel", 3}, {room, 2}})
                        .Flow("Board flow", "Board")
                        .Step("Saw board", "Saw", 5)
                        .Step("Drill board", "Drills", 30)
                        .Plan({{"Board", 6}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, 100);
        EXPECT_EQ(StartsAt(*result, "Drills"), (std::vector<double>{5, 10, 35, 40, 65, 70}));
        std::vector<int> made = {this->made("Drills", 0), this->made("Drills", 1), this->made("Drills", 2)};
        std::sort(made.begin(), made.end());
        EXPECT_EQ(made, (std::vector<int>{0, 3, 3}));
    }
}

} // namespace
} // namespace quorvik::engine::proof
