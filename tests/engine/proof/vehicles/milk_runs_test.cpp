#include "engine/proof/factory_runs.h"
#include "engine/proof/order_release_test.h"
#include "support/factory_builder.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// The same pins and frames, without the third bench. The benches and the feeder stand 10 m apart in a row, Bench,
/// Bench2 and the feeder, each with a dock, and a carrier who walks at 1 m/s serves the milk runs drawn, each from the
/// feeder and back: 20 s from the feeder's dock to Bench's, 10 s to Bench2's, 10 s from one bench's to the other's.
class MilkRunsTest : public OrderReleaseTest
{
protected:
    /// Each frame takes `pins` pins.
    explicit MilkRunsTest(int pins = 2)
    {
        factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3);
        factory.FedBy("Pin", "Feeder", 3, pins).Member("Carrier");
        for (const char* station : {"Bench", "Bench2", "Feeder"})
            factory.Port(station, std::string(station) + " dock");
        factory.Path({"Bench dock", "Feeder dock", "Bench2 dock"});
    }

    /// Gives every order of the plan to the bench.
    void giveOrdersTo(const std::string& bench)
    {
        for (int index = 0; index < factory.Plan().Orders().Count(); ++index)
            giveOrderTo("Assemble", bench, index);
    }

    /// A round of the carrier that takes two pins to Bench, two to Bench2 and two to Bench again, calling at the feeder
    /// before each.
    void pinsOnARoundThatCallsAtBenchTwice()
    {
        pinsOnAMilkRun(
            "Carrier",
            {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}, {"Feeder", 2, 0}, {"Bench", 0, 2}});
    }
};

/// One frame. The run listed first takes the first pin, made at 3 s, and so begins the frame's set at its bench; the
/// second pin, made at 6 s, is owed to that set, and the other run has nothing to take. To Bench2 first: the first pin
/// is there at 13 s, the carrier back at 23 s and the second there at 33 s, assembled by 36 s. To Bench first: there at
/// 23 s, back at 43 s, the second there at 63 s, assembled by 64 s. Before, the other run counted the second pin as its
/// load, which its loading then refused: the carrier walked that run empty, again and again, until the period's end.
TEST_F(MilkRunsTest, ASecondPinGoesOnTheRunToTheBenchWhereItsSetIsBegun)
{
    struct Case
    {
        const char* FirstBench;
        const char* OtherBench;
        double Period;
    };
    frames(1);
    for (const Case& given : {Case{"Bench2", "Bench", 36}, Case{"Bench", "Bench2", 64}}) {
        SCOPED_TRACE(given.FirstBench);
        pinsOnAMilkRun("Carrier", {given.FirstBench}, 1);
        pinsOnAMilkRun("Carrier", {given.OtherBench}, 1);
        run();
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        factory.Hall().StaticTransportActivities().Clear();
    }
}

/// One frame, and a run that takes both pins to Bench, whose front holds two parts, one fewer than a frame's set with
/// its own piece. The carrier sets out with both pins at 6 s and leaves them at Bench at 26 s, where the frame's own
/// piece never finds room: the run stands still then, and its account names Bench too small. Before, the loading took
/// no pin for Bench and the run stood still at 6 s without a word of the bench's size; earlier still, the carrier
/// walked the run empty until the period's end.
TEST_F(MilkRunsTest, ARunToABenchTooSmallForASetStandsStillAndNamesTheBench)
{
    frames(1);
    factory.Buffers("Bench", 2, std::nullopt);
    pinsOnAMilkRun("Carrier", {"Bench"}, 2);
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));
    EXPECT_EQ(result->BaseResult->Period, 26);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_NE(result->Message.value_or("").find(
                  "Too small for one work: Assemble takes 3 parts at once, but Bench has room for 2."),
              std::string::npos)
        << result->Message.value_or("");
}

/// Three frames, and one run that takes two pins at a time, to leave two at Bench and two at Bench2: 40 s a round.
/// Each load goes to Bench, the first goal, whose set it makes whole: pins 1 and 2 are taken at 6 s and assembled at
/// 26 s, pins 3 and 4 at 46 s and 66 s, pins 5 and 6 at 86 s and 106 s, done by 107 s. Before, the second round,
/// finding four pins, charged the last two to Bench2 as well, but took only its two: they were left bound for Bench2,
/// counted as carried, and the run stood still at 76 s, when that round was over.
TEST_F(MilkRunsTest, ARoundToTwoBenchesChargesNoMorePinsThanItLoads)
{
    frames(3);
    pinsOnAMilkRun("Carrier", {"Bench", "Bench2"}, 2);
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 107);
    EXPECT_EQ(MadeBy(*result, "Bench"), 3);
}

/// Two lots of one frame, and two runs of one pin each, to Bench and to Bench2, which go in turn, each chosen as the
/// round before it is over. The feeder makes the pins at 3, 6, 9 and 12 s, the first two for the first lot and the
/// others for the second. At 3 s the run to Bench takes pin 1, and Bench takes up the first lot; at 23 s, at Bench,
/// the carrier chooses the run to Bench2, which takes pin 3, and Bench2 takes up the second; at 53 s the run to Bench
/// takes pin 2, which makes Bench's set whole by 83 s; at 83 s the run to Bench2 takes pin 4, there at 113 s, and the
/// second frame is assembled by 116 s. Before, the run to Bench2 took pin 2, made for the lot that Bench had taken up,
/// and put that lot in Bench2's charge as well; Bench then took pin 3, and with it the second lot too, and assembled
/// by 84 s, when the run stood still, with pin 2 at Bench2 and the last pin at the feeder, neither station taking it.
TEST_F(MilkRunsTest, EachLotsPinsGoOnTheRunToTheBenchThatTookItUp)
{
    plan("Frame", 2, {{1, {}}, {1, {}}}, true);
    pinsOnAMilkRun("Carrier", {"Bench"}, 1);
    pinsOnAMilkRun("Carrier", {"Bench2"}, 1);
    run();
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 116);
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// Two frames, and one run that takes two pins to Bench, goes back to the feeder and takes two more to Bench2: 60 s a
/// round. The first two pins are loaded at 6 s, left at Bench at 26 s and assembled by 27 s; the carrier is back at
/// 46 s, where the other two wait, leaves them at Bench2 at 56 s, and the second frame is assembled by 59 s. Before,
/// each load was charged first to Bench, the first bench of the round, so the second load's pins stayed on board at
/// Bench2, and the run stood still at 56 s with one frame made.
TEST_F(MilkRunsTest, ARoundThatCallsAtTheFeederTwiceLeavesEachLoadAtTheBenchAfterIt)
{
    frames(2);
    pinsOnAMilkRun("Carrier", {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Period, 59);
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// Four frames and the same round, but Bench2's front holds three parts, one set. The first round leaves pins 1 and 2
/// at Bench at 26 s and pins 3 and 4 at Bench2 at 56 s, whose set fills its front until the frame is assembled at
/// 59 s. Only then is there room for the two pins that the next round brings Bench2, and it sets out: at the feeder at
/// 69 s, at Bench at 89 s, where the third frame is assembled by 90 s, and at Bench2 at 119 s, by 122 s the fourth.
/// Before, the second load's pins were announced to Bench, where the round had called already, and Bench2 was asked
/// for no room at all: the round set out at 56 s, with Bench2's front full.
TEST_F(MilkRunsTest, ARoundThatCallsAtTheFeederTwiceAsksTheSecondBenchForRoomForItsLoad)
{
    frames(4);
    factory.Buffers("Bench2", 3, std::nullopt);
    pinsOnAMilkRun("Carrier", {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 122);
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
}

/// A lot of three frames and one of one, and one run that takes a pin to Bench, goes back to the feeder and takes one
/// to Bench2: 60 s a round, from 3 s, each leaving its pins at Bench 20 s and at Bench2 50 s after it sets out. The
/// feeder makes the first lot's six pins by 18 s and the second's by 24 s. The first round's pin goes to Bench, which
/// takes up the first lot; the second lot's pins go to Bench2 at 53 and 113 s, which assembles it by 116 s. After
/// that the second load finds no pin that Bench2 takes, and leaves the first lot's for the next round's first load:
/// one a round, at Bench at 23, 83, 143, 203, 263 and 323 s, so the last frame is assembled by 324 s. Before, the
/// second load took them on to the next round, whose charge, counting only what it loads, sent a pin more for Bench
/// with each: the last was still on board when the feeder had no pin left to set a round out, and the run stood
/// still at 293 s with three frames made.
TEST_F(MilkRunsTest, ARoundThatCallsAtTheFeederTwiceTakesNoPinOnIntoItsNextRound)
{
    plan("Frame", 4, {{3, {}}, {1, {}}}, true);
    pinsOnAMilkRun("Carrier", {{"Feeder", 1, 0}, {"Bench", 0, 1}, {"Feeder", 1, 0}, {"Bench2", 0, 1}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 324);
    EXPECT_EQ(MadeBy(*result, "Bench"), 3);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// Two frames and the same round, but Bench's front holds two parts, too few for a frame's set with its own piece,
/// and Bench2's three, one set, and the orders are given to Bench2: every pin goes to Bench2. The round sets out at 6 s
/// with the first two pins, passes Bench with them at 26 s and the feeder at 46 s, where it takes no more, as they make
/// Bench2's set, and leaves them at Bench2 at 56 s. The carrier waits there until the frame is assembled at 59 s, when
/// Bench2 has room again for the next round's load; the next round, from 69 s, leaves pins 3 and 4 at Bench2 at 119 s,
/// and the second frame is assembled by 122 s. Before, both loads of the round announced the first two pins to Bench2,
/// four parts where it holds three, and the round never set out: the run stood still at 12 s, when the feeder made its
/// last pin.
TEST_F(MilkRunsTest, ARoundThatCallsAtTheFeederTwiceAnnouncesEachPinOnceToABenchWithALimitedFront)
{
    frames(2);
    giveOrdersTo("Bench2");
    factory.Buffers("Bench", 2, std::nullopt).Buffers("Bench2", 3, std::nullopt);
    pinsOnAMilkRun("Carrier", {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 122);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
}

/// Three frames, the same round, the same fronts and the orders given to Bench2. Each round takes two pins to Bench2,
/// as above, loading them at the feeder at 6, 69 and 132 s, and the third frame is assembled by 185 s. When the second
/// round is to set out, four pins wait at the feeder; the first load, of which Bench takes none, asks Bench2 for room
/// for no more than the two that the round leaves there. Before, it asked room there for all four, two of them in
/// Bench's stead, where there is room for three, and the round never set out: the run stood still at 59 s with one
/// frame made.
TEST_F(MilkRunsTest, ALoadOfWhichTheFirstBenchTakesNoneAsksTheNextForRoomForNoMoreThanItsShare)
{
    frames(3);
    giveOrdersTo("Bench2");
    factory.Buffers("Bench", 2, std::nullopt).Buffers("Bench2", 3, std::nullopt);
    pinsOnAMilkRun("Carrier", {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 185);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 3);
}

/// A frame and then a lot of two, and one round that loads up to eight pins at the feeder and leaves four at Bench2 and
/// four at Bench. Bench2, the first stop, takes four pins: the frame's two and two made for the lot, which it takes up,
/// so Bench may take none of the lot's pins; the last two go to Bench2 on a later round, and Bench2 makes all three.
/// Before, the pins after the first were charged to Bench2 under the frame's order, the lot was not taken up there, and
/// Bench took it up with the last two pins: the run stood still with two frames made and two pins at Bench2.
TEST_F(MilkRunsTest, ALotWhosePinsARoundLeavesAtItsFirstStopIsTakenUpThere)
{
    plan("Frame", 3, {{1, {}}, {2, {}}});
    factory.Plan().Orders()[1]->SetAslot(true);
    pinsOnAMilkRun("Carrier", {{"Feeder", 8, 0}, {"Bench2", 0, 4}, {"Bench", 0, 4}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(madePerOrder(), (List<int>{1, 2}));
    EXPECT_EQ(MadeBy(*result, "Bench2"), 3);
}

/// Five frames, and a round that takes two pins to Bench, two to Bench2 and two to Bench again, calling at the feeder
/// before each: 20 s from the feeder to Bench and back, 10 s to Bench2 and back. Bench2's front holds two parts, too
/// few for a frame's set with its own piece, and the orders are given to Bench, whose front holds four, so every pin
/// goes to Bench. The first round sets
/// out at 6 s with the first two pins, left at Bench at 26 s and 86 s; the carrier waits there for the second frame,
/// assembled by 87 s, and the next rounds bring pins at 127 and 187 s and at 228 s: the fifth frame by 229 s. Before,
/// the first load of a round told Bench of two pins for its last stop as well, beyond the two that it takes, and the
/// second load of two more: the round that found six pins at 87 s asked for room for six at Bench and never set out.
TEST_F(MilkRunsTest, ALoadTellsItsStopsOfNoMorePinsThanItTakes)
{
    frames(5);
    giveOrdersTo("Bench");
    factory.Buffers("Bench", 4, std::nullopt).Buffers("Bench2", 2, std::nullopt);
    pinsOnARoundThatCallsAtBenchTwice();
    run();
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 229);
    EXPECT_EQ(MadeBy(*result, "Bench"), 5);
}

/// Six frames, in two orders of three, and the same round, where Bench's front holds three parts, a frame's set with
/// its own piece, and Bench2's has no limit. Each round leaves two pins at Bench at its second stop, two at Bench2 and
/// two at Bench again at its last: the first sets out at 6 s, with pins at Bench at 26 and 86 s and at Bench2 at 56 s.
/// The carrier waits at Bench until the frame whose pins fill its front is assembled, by 87 s, and the second round
/// leaves pins at 127, 157 and 187 s: the sixth frame is assembled by 188 s, four by Bench and two by Bench2. Before,
/// the test of the last stop counted the two pins that the round leaves at Bench at its second stop as well, and asked
/// for room for four there: the second round never set out, and the run stood still at 87 s with three frames made.
TEST_F(MilkRunsTest, ARoundThatCallsAtABenchTwiceAsksRoomThereForWhatEachCallBrings)
{
    plan("Frame", 6, {{3, {}}, {3, {}}});
    factory.Buffers("Bench", 3, std::nullopt);
    pinsOnARoundThatCallsAtBenchTwice();
    run();
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 188);
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
}

/// Three frames, and a round that loads six pins at the feeder and leaves two at Bench, two at Bench2 and two at Bench
/// again, passing the feeder between the benches: Bench's front holds three parts, a frame's set with its own piece.
/// The load tells Bench of both its calls' pins, but charges it only those of the first. The round waits for the sixth
/// pin, sets out at 18 s with four, leaves two at Bench at 38 s, where the first frame is assembled by 39 s, and two at
/// Bench2 at 48 s, and calls at Bench again at 58 s with none; the next round leaves the last two there at 98 s, and
/// the third frame is assembled by 99 s. Before, the first call asked room at Bench for all four pins told: the round
/// never set out, and the run stood still at 18 s with no frame made.
TEST_F(MilkRunsTest, ALoadForTwoCallsAtABenchAsksRoomAtEachOnlyForWhatThatCallLeaves)
{
    frames(3);
    factory.Buffers("Bench", 3, std::nullopt);
    pinsOnAMilkRun("Carrier", {{"Feeder", 6, 0}, {"Bench", 0, 2}, {"Bench2", 0, 2}, {"Bench", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 99);
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// The same where each order is worked as one batch: the feeder makes each frame's two pins as one batch, and a call of
/// two puts down two batches, four pins, more than Bench's front holds. The round never sets out, and the run stands
/// still at 18 s, the account naming the room for the four pins of the call. Before, the call was asked room for two
/// pins, and the round set out and left four at Bench, which shut its own piece out: the run stood still at 58 s.
TEST_F(MilkRunsTest, ACallOfABatchModeRoundIsAskedRoomForTheWholeBatchesItPutsDown)
{
    frames(3);
    factory.Buffers("Bench", 3, std::nullopt);
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    pinsOnAMilkRun("Carrier", {{"Feeder", 6, 0}, {"Bench", 0, 2}, {"Bench2", 0, 2}, {"Bench", 0, 2}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));
    EXPECT_EQ(result->BaseResult->Period, 18);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 0);
    EXPECT_THAT(result->Message.value_or(""), testing::HasSubstr("Carrier 0.0 waits for room for 4 parts at Bench."));
}

/// The same batches and the same round as the first, but calls of one batch each: the round waits for the feeder's
/// three batches, made by 18 s, and then goes as the round without batches does, with two of them, one for each bench,
/// and the third on the next round: two frames at Bench, the last by 99 s. Before, each call deducted a pin for the
/// batch it put down, and the first call at Bench was asked room for both of Bench's batches, four pins: the round
/// never set out, and the run stood still at 18 s.
TEST_F(MilkRunsTest, ALoadForTwoCallsAtABenchInBatchesAsksRoomAtEachForTheBatchItLeaves)
{
    frames(3);
    factory.Buffers("Bench", 3, std::nullopt);
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    pinsOnAMilkRun("Carrier", {{"Feeder", 3, 0}, {"Bench", 0, 1}, {"Bench2", 0, 1}, {"Bench", 0, 1}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 99);
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// A pin that a round loads at the feeder without having charged it when it set out counts as carried to its bench,
/// which takes up the lot it was made for, as it does for a pin charged then. The rounds call at the feeder before
/// each bench; the feeder makes a pin every 3 s, and a frame takes two.
/// - One order of three frames, to Bench and Bench2 in turn, 60 s a round from 3 s: pins at Bench at 23 and 83 s, at
///   Bench2 at 53 and 113 s, frames by 84 and 116 s. The fifth pin is at Bench at 143 s; the sixth, the last, would
///   begin a set at Bench2 while Bench's lacks one, so it waits for the next round, at Bench at 203 s, and the third
///   frame is assembled by 204 s. Before, the pins loaded on the way counted as still to come, and the sixth went to
///   Bench2: each bench held one pin, and the run stood still at 173 s with two frames made.
/// - Two lots of one frame, to Bench, Bench2 and Bench again, 80 s a round from 3 s: the first lot's pins at Bench at
///   23 and 83 s, assembled by 84 s; the second's first pin at Bench2 at 53 s, which takes up that lot, and the
///   second, loaded at 103 s, there at 153 s, assembled by 156 s. Before, Bench2 did not take up the second lot with
///   the pin that the second load took at 43 s, so its other pin went to Bench, and the run stood still at 183 s with
///   one frame made.
TEST_F(MilkRunsTest, APinLoadedOnTheWayIsChargedToItsBenchAsOneChargedAtTheStart)
{
    struct Case
    {
        const char* Name;
        List<PlannedOrder> Orders;
        bool AsLots;
        List<Stop> Stops;
        double Period;
        int ByBench;
        int ByBench2;
    };
    const Case cases[] = {
        {"one order",
         {{3, {}}},
         false,
         {{"Feeder", 1, 0}, {"Bench", 0, 1}, {"Feeder", 1, 0}, {"Bench2", 0, 1}},
         204,
         2,
         1},
        {"two lots",
         {{1, {}}, {1, {}}},
         true,
         {{"Feeder", 1, 0}, {"Bench", 0, 1}, {"Feeder", 1, 0}, {"Bench2", 0, 1}, {"Feeder", 1, 0}, {"Bench", 0, 1}},
         156,
         1,
         1},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.Name);
        factory.Plan().Goals().Clear();
        factory.Plan().Orders().Clear();
        factory.Hall().StaticTransportActivities().Clear();
        int frames = 0;
        for (const PlannedOrder& order : given.Orders)
            frames += order.Lot;
        plan("Frame", frames, given.Orders, given.AsLots);
        pinsOnAMilkRun("Carrier", given.Stops);
        run();
        EXPECT_EQ(result->BaseResult->Production, frames);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(MadeBy(*result, "Bench"), given.ByBench);
        EXPECT_EQ(MadeBy(*result, "Bench2"), given.ByBench2);
    }
}

/// The same with frames of one pin each.
class MilkRunsOfOnePinAFrame : public MilkRunsTest
{
protected:
    MilkRunsOfOnePinAFrame() : MilkRunsTest(1) {}
};

/// A lot of one frame and one of two, and one run that takes up to four pins at a time to leave two at Bench and two
/// at Bench2: 40 s a round. It sets out at 9 s, when the feeder has made the three pins, the first for the first lot
/// and the others for the second. Bench takes the first two, and with them both lots, so the third, made for a lot
/// that Bench holds, is not for Bench2: it waits for the next round, at 49 s. Bench assembles the first two frames by
/// 30 and 31 s and the third, its pin there at 69 s, by 70 s: the second pin, carried for the process that the first
/// settled, counts under the first of Bench's lots that its pins leave short, the second. Counted under Bench's next
/// order, the first lot, it would leave the second lot to Bench2 with the third pin, and the run would stand still at
/// 42 s with two frames made and a pin at Bench that it could never use.
TEST_F(MilkRunsOfOnePinAFrame, EachPinOfALoadGoesForTheLotThatItWasMadeFor)
{
    plan("Frame", 3, {{1, {}}, {2, {}}}, true);
    pinsOnAMilkRun("Carrier", {{"Feeder", 4, 0}, {"Bench", 0, 2}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 70);
    EXPECT_EQ(MadeBy(*result, "Bench"), 3);
}

} // namespace
} // namespace quorvik::engine::proof
