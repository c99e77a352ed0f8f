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

using RoomForTheOrderAhead = OrderReleaseTest;

TEST_F(RoomForTheOrderAhead, ALaterOrdersBattensLeaveTheSawThePlaceForTheBlankOfTheCutBeforeThem)
{
    // The saw alone, with room for three parts, a cut taking 20 s a shelf, and four orders of two. The first order's
    // battens, glued by 10 s, come in beside a free place for the blank that the cut brings in itself, and the saw cuts
    // from 10 to 50 s. The second order's battens come in beside a place for its blank; the third's and the fourth's
    // wait at the gluer, each until the cut before it has brought in its blank, and the saw cuts the four orders one
    // after another by 170 s. Before, each batch came in where it found a place, they filled the front past its room,
    // and the run stood still at 50 s with two made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 20).FedBy("Glue", "Gluer", 5, 1);
    factory.Buffers("Saw", 3, {});
    plan("Shelf", 8, {{2, {}}, {2, {}}, {2, {}}, {2, {}}});
    run();

    EXPECT_FALSE(result->CameToAStandstill);
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 170);
}

TEST_F(RoomForTheOrderAhead, ALaterOrdersBattensLeaveTheSawThePlacesForTheOrderAheadAndTheBlankItsCutBringsIn)
{
    // The saw alone and two orders of two: the first's battens are glued at a slow gluer in 30 s each, the second's at
    // the gluer in 5 s. The saw cuts the first order first: the second's battens, glued by 10 s, wait at the gluer for
    // the first order's and the place for the blank that its cut brings in itself. The saw cuts the first order from
    // 60 to 80 s and the second by 100 s. Before, the second's battens counted only the places of the first order's,
    // came in, and left too few for them and their blank: the run stood still at 60 s with nothing made.
    for (const int room : {3, 4}) {
        SCOPED_TRACE(room);
        factory = test::FactoryBuilder();
        sawsCuttingGluedBattensInBatches({"Saw"});
        factory.ProcessAlsoAt("Glue", "Slow gluer", 30).Buffers("Saw", room, {});
        plan("Shelf", 4, {{2, {}}, {2, {}}});
        giveOrderTo("Glue", "Slow gluer", 0);
        giveOrderTo("Glue", "Gluer", 1);
        run();

        EXPECT_FALSE(result->CameToAStandstill);
        EXPECT_EQ(madePerOrder(), (List<int>{2, 2}));
        EXPECT_EQ(result->BaseResult->Period, 100);
    }
}

TEST_F(RoomForTheOrderAhead, ALaterOrdersPlugsWaitWhileThoseOfTheOrderAheadFillTheDrillsLastPlace)
{
    // Each order is worked as one batch. Three orders of one shelf, all at the start, cut at the saw in 10 s each. The
    // drill, with room for three parts, bores each in 1 s with three plugs, which the plugger makes as one batch for
    // each order in 1 s. Each order's plugs wait at the plugger until its shelf is in, and then fill the drill's places
    // beside it; the drill bores each shelf as it is cut, the last from 30 to 31 s. Before, the second order's plugs
    // came in beside the first's while those were on their way and would fill two places more than the one left: the
    // room counted below none read as a drill without a limit. The run stood still at 30 s with one shelf made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Step("Bore", "Drill", 1).FedBy("Plug", "Plugger", 1, 3).Buffers("Drill", 3, {});
    plan("Shelf", 3, {{1, std::nullopt}, {1, std::nullopt}, {1, std::nullopt}});
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{1, 1, 1}));
    EXPECT_EQ(result->BaseResult->Period, 31);
}

TEST_F(RoomForTheOrderAhead, ALaterOrdersBatchLeavesTheDrillRoomForTheOrderItBoresFirst)
{
    // Each order is worked as one batch. The first of two orders of a shelf, both at the start, is given to the saw,
    // which cuts in 20 s; the second is cut at the other saw in 1 s. The drill, with room for one part, bores the
    // orders in the plan's order, in 5 s each. The second order's shelf, cut by 1 s, waits at its saw while the drill's
    // one place is the first order's, which comes in at 20 s and is bored by 25 s; the second comes in then and is
    // bored by 30 s. Before, the second order's shelf came in first, and the first never found room: the run stood
    // still at 20 s with nothing made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 20).AlsoAt("Saw2", 1);
    factory.Step("Bore", "Drill", 5).Buffers("Drill", 1, {});
    plan("Shelf", 2, {{1, std::nullopt}, {1, std::nullopt}});
    giveOrderTo("Cut", "Saw", 0);
    run();

    expectCut({1, 1}, 1, 1, 30);
}

TEST_F(RoomForTheOrderAhead, ALaterOrdersBatchGoesToTheSpareDrillWhileTheOrderAheadWaitsAtTheOther)
{
    // Each order is worked as one batch. Two orders of a shelf, both at the start: the first is cut at the saw in 1 s,
    // the second at the other saw in 2 s. Both drills bore the shelves' orders in the plan's order, the drill in 20 s
    // with room for two parts and the spare drill in 5 s with room for one; each turns a stool first, the drill from 0
    // to 10 s and the spare drill from 0 to 1.5 s. The first order's shelf finds the spare drill full at 1 s, goes to
    // the drill and waits there for the stool. The second's, cut by 2 s, goes to the spare drill, which bores it once
    // the drill has taken up the first order at 10 s, by 15 s; the drill bores the first by 30 s. Before, the second
    // order's shelf waited at its saw for room for the first order's shelf, though that was at the other drill, until
    // the drill took the first order up at 10 s, and then went to the drill, which bored it by 50 s.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 1).AlsoAt("Saw2", 2);
    factory.Step("Bore", "Drill", 20).AlsoAt("Drill2", 5).Buffers("Drill", 2, {}).Buffers("Drill2", 1, {});
    plan("Shelf", 2, {{1, std::nullopt}, {1, std::nullopt}});
    giveOrderTo("Cut", "Saw", 0);
    giveOrderTo("Cut", "Saw2", 1);
    factory.Product("Stool").Step("Turn", "Drill", 10).AlsoAt("Drill2", 1.5);
    plan("Stool", 2, {{1, std::nullopt}, {1, std::nullopt}});
    giveOrderTo("Turn", "Drill", 2);
    giveOrderTo("Turn", "Drill2", 3);
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{1, 1, 1, 1}));
    EXPECT_EQ(MadeBy(*result, "Drill"), 2);
    EXPECT_EQ(MadeBy(*result, "Drill2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 30);
}

TEST_F(RoomForTheOrderAhead, ALaterOrdersShelfLeavesTheDrillRoomForTheShelfAndPlugsOfTheOrderItBoresFirst)
{
    // Each order is worked as one batch. Two orders of a shelf, both at the start: the first is cut at the saw in 20 s,
    // the second at the other saw in 1 s. The drill, with room for two parts, bores the orders in the plan's order in
    // 5 s, each shelf with two plugs, which the plugger makes in 1 s for each order. The second order's shelf, cut by
    // 1 s, would leave one place, where the first order's shelf comes in but not its plugs after it; so it waits at its
    // saw. The first order's shelf comes in at 20 s, its plugs after it, and the drill bores it by 25 s and the second
    // by 30 s. Before, the second order's shelf came in at 1 s, as one place was left for the first order's shelf, and
    // the run stood still at 20 s with nothing made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 20).AlsoAt("Saw2", 1);
    factory.Step("Bore", "Drill", 5).FedBy("Plug", "Plugger", 1, 2).Buffers("Drill", 2, {});
    plan("Shelf", 2, {{1, std::nullopt}, {1, std::nullopt}});
    giveOrderTo("Cut", "Saw", 0);
    giveOrderTo("Cut", "Saw2", 1);
    run();

    expectCut({1, 1}, 1, 1, 30);
}

TEST_F(RoomForTheOrderAhead, AnOrdersBatchBehindALaterOnesGoesOnceThePolisherTakesItUp)
{
    // Each order is worked as one batch. Three orders of one stool, all at the start: the first is turned at the spare
    // lathe in 10 s, the other two together at the lathe, with two units, in 3 s. The polisher, with room for one part
    // in front and one behind, polishes the orders in the plan's order in 5 s each. The third order's stool lies at the
    // lathe before the second's, and waits there for the polisher to take up the second; the second's is sent on once
    // the first is polished. Before, the third's refusal passed over the second's with it, as a part of the same kind,
    // and the run stood still at 15 s with one stool made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Stool").Step("Turn", "Lathe", 3).AlsoAt("Spare lathe", 10).Step("Polish", "Polisher", 5);
    factory.Buffers("Lathe", 2, {}).Buffers("Spare lathe", 3, {}).Buffers("Polisher", 1, 1);
    factory.StationNamed("Lathe").SetParallel(2);
    plan("Stool", 3, {{1, {}}, {1, {}}, {1, {}}});
    giveOrderTo("Turn", "Spare lathe", 0);
    giveOrderTo("Turn", "Lathe", 1);
    giveOrderTo("Turn", "Lathe", 2);
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{1, 1, 1}));
    EXPECT_EQ(result->BaseResult->Period, 25);
}

} // namespace
} // namespace quorvik::engine::proof
