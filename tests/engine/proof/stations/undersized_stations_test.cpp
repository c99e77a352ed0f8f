#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// Stations whose front cannot hold what one work takes, drawn as an engineer may draw them by mistake: the run stands
/// still, and its account says which station is too small or full, so that the engineer knows what to enlarge.
class UndersizedStation : public FactoryRunTest
{
protected:
    UndersizedStation() : FactoryRunTest("undersized") {}

    void expectSaid(const std::string& words) const
    {
        const std::string message = result->Message.value_or("");
        EXPECT_NE(message.find(words), std::string::npos) << message;
    }
};

/// A bracket is a cut blank welded with three gussets; the welder's front has room for `room` parts.
nlohmann::json bracketsWithGussets(int room)
{
    return FactoryDrawing("Brackets")
        .Flow("Bracket flow", "Bracket")
        .Step("Cut gusset", "Gusset saw", 5)
        .To("Weld bracket", 3)
        .Step("Cut blank", "Saw", 10)
        .Step("Weld bracket", "Welder", 20)
        .Station("Welder", {{"inputBufferSize", room}})
        .Plan({{"Bracket", 2}})
        .Json();
}

TEST_F(UndersizedStation, AStationThatCannotHoldOneWorkIsNamedWithWhatTheWorkTakes)
{
    // One weld takes the blank and its three gussets, four parts, and the welder has room for three: it never welds.
    runToAStandstill(bracketsWithGussets(3));
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectSaid("\r\nToo small for one work: Weld bracket takes 4 parts at once, but Welder has room for 3.");

    // With room for four the same shop welds both brackets.
    runToTheEnd(bracketsWithGussets(4));
    EXPECT_EQ(result->BaseResult->Production, 2);
}

TEST_F(UndersizedStation, SeveralStationsTooSmallForOneWorkAreNamedInOneList)
{
    // Three welders share the weld, and none has room for the blank and its three gussets.
    nlohmann::json project = FactoryDrawing("Brackets at three welders")
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Cut gusset", "Gusset saw", 5)
                                 .To("Weld bracket", 3)
                                 .Step("Cut blank", "Saw", 10)
                                 .Step("Weld bracket", "Welder A", 20)
                                 .AlsoAt("Welder B", 20)
                                 .AlsoAt("Welder C", 20)
                                 .Station("Welder A", {{"inputBufferSize", 3}})
                                 .Station("Welder B", {{"inputBufferSize", 2}})
                                 .Station("Welder C", {{"inputBufferSize", 1}})
                                 .Plan({{"Bracket", 2}})
                                 .Json();
    runToAStandstill(project);
    expectSaid("\r\nToo small for one work: Weld bracket takes 4 parts at once, but Welder A has room for 3, Welder B "
               "for 2 and Welder C for 1.");
}

TEST_F(UndersizedStation, AWelderTooSmallForAPairTakesItsTurnOfThePlatesAndIsNamed)
{
    // A press makes a plate every 10 s, and a frame is two plates welded in 5 s at either of two welders; Welder A has
    // room for one plate. The first plate, at 10 s, finds both welders empty and alike, and goes to the earlier, A,
    // which is then full; the plates of 20 and 30 s go to B, which welds the first frame from 30 to 35 s, and the last
    // plate, at 40 s, finds A full and leaves B waiting for a second. Nothing more can happen: the run stands still at
    // 40 s with one frame made, and names Welder A.
    nlohmann::json project = FactoryDrawing("Frames at two welders")
                                 .Flow("Frame flow", "Frame")
                                 .Step("Press plate", "Press", 10)
                                 .To("Weld frame", 2)
                                 .Step("Weld frame", "Welder A", 5)
                                 .AlsoAt("Welder B", 5)
                                 .Station("Welder A", {{"inputBufferSize", 1}})
                                 .Plan({{"Frame", 2}})
                                 .Json();
    runToAStandstill(project);
    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 40);
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(made("Welder A"), 0);
    EXPECT_EQ(made("Welder B"), 1);
    expectSaid("\r\nToo small for one work: Weld frame takes 2 parts at once, but Welder A has room for 1.");
}

TEST_F(UndersizedStation, AnOrderGivenToAStationTooSmallForItsWorkIsNamedWithIt)
{
    // Welder A has room for the blank and its three gussets, Welder B only for three. The parts go to both welders as
    // the routing weighs them, and Welder B can never weld: the run stands still and names it. Launched at Welder B,
    // the order of both brackets is told to be Welder B's alone.
    nlohmann::json project = FactoryDrawing("Brackets launched at the small welder")
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Cut gusset", "Gusset saw", 5)
                                 .To("Weld bracket", 3)
                                 .Step("Cut blank", "Saw", 10)
                                 .Step("Weld bracket", "Welder A", 20)
                                 .AlsoAt("Welder B", 20)
                                 .Station("Welder A", {{"inputBufferSize", 4}})
                                 .Station("Welder B", {{"inputBufferSize", 3}})
                                 .Plan({{"Bracket", 2}})
                                 .Json();
    runToAStandstill(project);
    expectSaid("\r\nToo small for one work: Weld bracket takes 4 parts at once, but Welder B has room for 3.");

    nlohmann::json& order = project["renderingCondition"]["productionSchedules"][0]["orders"][0];
    order["process"] = "Bracket flow:2";
    order["station"] = "Shop:3";
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectSaid("\r\nToo small for one work: Weld bracket takes 4 parts at once, but Welder B has room for 3, and an "
               "order of 2 Bracket may be worked only at Welder B.");
}

TEST_F(UndersizedStation, AStationOfAProductThatHasMetItsGoalIsNotNamedFull)
{
    // The frames are welded at the frame welder and may be at a spare one that has no room in front; the frame welder
    // welds all three, and the spare welder, left waiting for a plate with its empty front full, holds nothing up.
    // The brackets stand still at a welder too small for one weld.
    nlohmann::json project = FactoryDrawing("Frames and brackets")
                                 .Flow("Frame flow", "Frame")
                                 .Step("Weld frame", "Frame welder", 10)
                                 .AlsoAt("Spare welder", 10)
                                 .Station("Spare welder", {{"inputBufferSize", 0}})
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Cut gusset", "Gusset saw", 5)
                                 .To("Weld bracket", 3)
                                 .Step("Cut blank", "Saw", 10)
                                 .Step("Weld bracket", "Welder", 20)
                                 .Station("Welder", {{"inputBufferSize", 3}})
                                 .Plan({{"Frame", 3}, {"Bracket", 2}})
                                 .Json();
    project["renderingCondition"]["productionSchedules"][0]["orders"][0]["daytime"] = 0;
    runToAStandstill(project);
    expectSaid("\r\nGoals not met: Bracket 0 of 2.\r\n");
    expectSaid("\r\nToo small for one work: Weld bracket takes 4 parts at once, but Welder has room for 3.");
    EXPECT_EQ(result->Message.value_or("").find("Full in front"), std::string::npos) << *result->Message;
}

/// Crates nailed from slats that the nailing station brings in itself, carried by a driver in 5 s and painted, with a
/// batch for each order; the nailing station has room in front for one part, the paint booth for `room`.
nlohmann::json crateBatches(int room)
{
    nlohmann::json project = FactoryDrawing("Crate batches")
                                 .Flow("Crate flow", "Crate")
                                 .Step("Nail crate", "Nailing station", 10)
                                 .Step("Paint crate", "Paint booth", 10)
                                 .Station("Nailing station", {{"inputBufferSize", 1}})
                                 .Station("Paint booth", {{"inputBufferSize", room}})
                                 .Member("Driver", "Worker_Standard")
                                 .Transport("Nail crate", "Paint crate", {{"transferTime", 5}})
                                 .Plan({{"Crate", 3}})
                                 .Json();
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    return project;
}

TEST_F(UndersizedStation, AStationTooSmallForTheBatchOfAnOrderIsNamedWithTheBatch)
{
    // A work takes the order's batch of three crates at once. The nailing station brings in its three slats whatever
    // its room and nails them by 30 s, but the paint booth, with room for two, can never take the batch in.
    runToAStandstill(crateBatches(2));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 30);
    expectSaid("\r\nToo small for one work: Paint crate takes 3 parts at once, but Paint booth has room for 2.");

    // With room for three the batch is carried over and painted in another 30 s.
    runToTheEnd(crateBatches(3));
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_GE(result->BaseResult->Period, 30 + 5 + 30);
}

TEST_F(UndersizedStation, AStationThatNoOrderOfBatchesHandedOnFitsIsNamedTooSmall)
{
    // With a batch for each order the order of two brackets is one weld of its six gussets and two blanks. The saw
    // hands its batch of blanks straight on at 20 s, and it fills the welder's room for two; the gussets, cut by 30 s,
    // find no place, and had they come first they would have filled it for the blanks. The welder can never hold one
    // work.
    nlohmann::json project = bracketsWithGussets(2);
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Period, 30);
    expectSaid("Parts held: Gusset saw holds 6; Welder holds 2.\r\nToo small for one work: Weld bracket takes 8 parts "
               "at once, but Welder has room for 2.");
    EXPECT_EQ(result->Message.value_or("").find("Full in front"), std::string::npos) << *result->Message;

    // With room for three the blanks leave a place in which the batch of gussets comes in, and the two brackets are
    // welded from 30 to 70 s.
    project = bracketsWithGussets(3);
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 70);
}

/// A bracket is welded from a blank released with its order and `gussets` gussets from the saw, 5 s each; the weld
/// takes 20 s, and the welder's front has room for `room` parts.
nlohmann::json releasedBlanks(int room, int gussets = 2)
{
    nlohmann::json project = FactoryDrawing("Released brackets")
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Cut gusset", "Gusset saw", 5)
                                 .To("Weld bracket", gussets)
                                 .Step("Weld bracket", "Welder", 20)
                                 .Station("Welder", {{"inputBufferSize", room}})
                                 .Plan({{"Bracket", 3}})
                                 .Json();
    project["productionProcesses"][0]["processes"][1]["inputs"] = {
        {{"materials", {{{"id", "Blank"}, {"name", "Blank"}, {"quantity", 1}}}}}};
    project["renderingCondition"]["productionSchedules"][0]["orders"][0]["daytime"] = 0;
    return project;
}

TEST_F(UndersizedStation, AFrontThatAReleasedLotFillsIsNamedFull)
{
    // The order's three blanks are released at 0 s and fill the welder's front, which would hold one work of a blank
    // and two gussets. No gusset gets in, so the saw keeps all six it cuts, the last at 30 s, and nothing is welded.
    runToAStandstill(releasedBlanks(3));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->Message.value_or(""),
              "The run came to a standstill at 30 s, before its goals were met: nothing that could still happen was "
              "left.\r\nGoals not met: Bracket 0 of 3.\r\nWaiting: Welder waits for parts.\r\nParts held: Gusset saw "
              "holds 6; Welder holds 3.\r\nFull in front: Welder holds 3 parts in front, where it has room for 3, but "
              "not all "
              "that its next work takes.");

    // With one gusset a weld, room for 2 holds one work, but the release still puts all three blanks in front. The
    // saw keeps the three gussets it cuts, the last at 15 s, and the account says that the release filled the front
    // past its room.
    runToAStandstill(releasedBlanks(2, 1));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 15);
    expectSaid("Parts held: Gusset saw holds 3; Welder holds 3.\r\nFull in front: Welder holds 3 parts in front, more "
               "than its "
               "room for 2, as a release or a starting stock is put there whole; the parts that its next work still "
               "takes find no room.");

    // Room for the lot and two gussets more: a weld starts as the second gusset comes in, at 10 s, and the next two
    // follow it, each on its two gussets, so the third ends at 10 + 3 x 20 s.
    runToTheEnd(releasedBlanks(5));
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 70);
}

} // namespace
} // namespace quorvik::engine::proof
