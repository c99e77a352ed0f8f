#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A lathe rough-turns a shaft in 10 s, a furnace hardens it in 20 s, and the same lathe finish-turns it in 10 s:
/// the flow comes back to the station it began at. Five shafts are wanted; the rooms of both stations are given.
nlohmann::json shaftsBackToTheLathe(const nlohmann::json& rooms)
{
    return FactoryDrawing("Shafts turned, hardened and turned again")
        .Station("Lathe", rooms)
        .Station("Furnace", rooms)
        .Flow("Shaft flow", "Shaft")
        .Step("Rough turn", "Lathe", 10)
        .Step("Harden", "Furnace", 20)
        .Step("Finish turn", "Lathe", 10)
        .Plan({{"Shaft", 5}})
        .Json();
}

using BufferLoops = DrawnFactory;

/// The furnace works 5 x 20 s from the first rough turn, at 10 s, to 110 s at the earliest, and the last shaft's finish
/// turn follows: 120 s, which the lathe reaches, since it has 100 s of work in all and rough-turns ahead. Rooms of
/// one part in front and one behind are enough for it.
TEST_F(BufferLoops, AFlowBackToItsFirstStationRunsAtThePaceOfItsSlowestStation)
{
    for (const nlohmann::json& rooms :
         {nlohmann::json::object(), nlohmann::json{{"inputBufferSize", 1}, {"outputBufferSize", 1}}}) {
        SCOPED_TRACE(rooms.dump());
        runToTheEnd(shaftsBackToTheLathe(rooms));
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, 120);
        EXPECT_EQ(made("Lathe"), 10);
        EXPECT_EQ(made("Furnace"), 5);
        EXPECT_EQ(spans("Lathe")["Working"], 100);
        EXPECT_EQ(spans("Furnace")["Working"], 100);
    }
}

/// With room for one part in all at each station, the lathe rough-turns the first shaft by 10 s and hands it to the
/// furnace, and the second by 20 s, which then fills its room. The furnace hardens the first by 30 s and holds it:
/// the lathe has no room for it, and the furnace none for the lathe's. Neither can move again, and the run says so.
TEST_F(BufferLoops, OneRoomEachInTheLoopLocksTheFlowAndTheStandstillSaysWhereItStands)
{
    runToAStandstill(shaftsBackToTheLathe({{"totalBufferSize", 1}}));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 30);
    EXPECT_EQ(made("Lathe"), 2);
    EXPECT_EQ(made("Furnace"), 1);
    expectTold({"The run came to a standstill at 30 s", "Goals not met: Shaft 0 of 5.",
                "Waiting: Lathe waits for room in front for its parts.",
                "Parts held: Lathe holds 1; Furnace holds 1."});
}

/// No room at all: no work can take its part in, which the run tells at once, for each step. A lathe with room that
/// hands on to a furnace without any keeps its first shaft, rough-turned by 10 s.
TEST_F(BufferLoops, NoRoomInTheLoopIsToldForEveryStepItStops)
{
    for (const nlohmann::json& rooms :
         {nlohmann::json{{"totalBufferSize", 0}}, nlohmann::json{{"inputBufferSize", 0}, {"outputBufferSize", 0}}}) {
        SCOPED_TRACE(rooms.dump());
        runToAStandstill(shaftsBackToTheLathe(rooms));
        EXPECT_EQ(result->BaseResult->Period, 0);
        expectTold({"Too small for one work: Rough turn takes 1 part at once, but Lathe has room for 0; Harden takes 1 "
                    "part at once, but Furnace has room for 0; Finish turn takes 1 part at once, but Lathe has room "
                    "for 0."});
    }
    nlohmann::json project = shaftsBackToTheLathe({{"inputBufferSize", 1}, {"outputBufferSize", 0}});
    project["layouts"][0]["stations"][1].update({{"inputBufferSize", 0}, {"outputBufferSize", 0}});
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Period, 10);
    EXPECT_EQ(made("Lathe"), 1);
    expectTold({"Waiting: Lathe waits for room behind for its parts.", "Parts held: Lathe holds 1.",
                "Too small for one work: Harden takes 1 part at once, but Furnace has room for 0."});
}

} // namespace
} // namespace quorvik::engine::proof
