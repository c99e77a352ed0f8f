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

using OrdersGivenToStations = OrderReleaseTest;

TEST_F(OrdersGivenToStations, APieceReleasedForAnOrderGivenToOneStationIsLeftForThatOrder)
{
    // The first lathe turns in 4 s, the second in 10 s, and the third order is given to the first. The release puts the
    // first order's piece at the first lathe, deals the second order's three out to the second, the first and the
    // second lathe, and puts the third order's piece at the first lathe. That lathe turns two pieces of the first two
    // orders and then, from 8 to 12 s, the one it kept for the third, which only it may turn; the second lathe turns
    // its two by 20 s. Spent on the second order, the kept piece left the third with none, and the run stood still at 4
    // of 5.
    factory.Product("Shaft").Step("Turn", "Lathe", 4).AlsoAt("Lathe2", 10);
    plan("Shaft", 5, {{1, 0}, {3, {}}, {1, {}}});
    giveOrderTo("Turn", "Lathe");
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 3, 1));
    EXPECT_EQ(MadeBy(*result, "Lathe"), 3);
    EXPECT_EQ(MadeBy(*result, "Lathe2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 20);
}

TEST_F(OrdersGivenToStations, AFedPartMadeForAnOrderGivenToOneStationGoesThereAndWaitsForIt)
{
    // A feeder makes a pin every 2 s, for the orders in turn, two each; the benches assemble a frame from a pin in 9
    // and 20 s, and the third order is given to the first bench. The pins of the first two orders go to the benches in
    // turn, those of the third, made by 10 and 12 s, to the first bench only. The first bench assembles from 2 and 11 s
    // and keeps the third order's pins until the second bench takes up the second order's last frame at 24 s; it then
    // assembles them from 24 and 33 s. The second bench assembles from 4 and 24 s: the last frame at 44 s. Before, a
    // pin of the third order went to the second bench, and the first bench spent the other on the second order.
    factory.Product("Frame").Step("Assemble", "Bench", 9).AlsoAt("Bench2", 20).FedBy("Pin", "Feeder", 2);
    plan("Frame", 6, {{2, {}}, {2, {}}, {2, {}}});
    giveOrderTo("Assemble", "Bench");
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2, 2, 2));
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 44);
}

TEST_F(OrdersGivenToStations, APieceReleasedForAnOrderGivenToOneStationIsLeftForItThoughALaterOrderFollows)
{
    // As above, with a fourth order of one after the third, whose piece goes to the second lathe. The first lathe keeps
    // the third order's piece for the third and turns its three pieces by 12 s; the second lathe turns its three, two
    // for the second order and one for the fourth, by 30 s. Spent on the second order because a later order was still
    // open, the kept piece left the third order with none, which the second lathe cannot work, and the run stood still
    // at 5 of 6 with a piece at the second lathe.
    factory.Product("Shaft").Step("Turn", "Lathe", 4).AlsoAt("Lathe2", 10);
    plan("Shaft", 6, {{1, 0}, {3, {}}, {1, {}}, {1, {}}});
    giveOrderTo("Turn", "Lathe", 2);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 3, 1, 1));
    EXPECT_EQ(MadeBy(*result, "Lathe"), 3);
    EXPECT_EQ(MadeBy(*result, "Lathe2"), 3);
    EXPECT_EQ(result->BaseResult->Period, 30);
}

TEST_F(OrdersGivenToStations, APieceKeptForAnOrderGivenToAStationTooSmallForItsSetLeavesTheFreeOrdersToTheOther)
{
    // Each cut takes a batten, glued in 1 s, besides its piece; the first saw holds one part, never a set, and the
    // third order is given to it. The three orders are released together at 100 s: the third order's piece goes to the
    // first saw, the other two stand in front of it to be drawn. The battens of the first two orders, glued by 101 and
    // 102 s, go to the second saw, which draws their pieces and cuts them from 101 and 108 s: the second at 115 s. The
    // third order is never cut, and the run stands still there. Counted as a set begun for the free orders, the piece
    // kept for the third order sent the second order's batten nowhere, and the run stood still at 108 s with one cut.
    factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 7).FedBy("Glue", "Gluer", 1, 1);
    factory.Buffers("Saw", 1, {});
    plan("Shelf", 3, {{1, 100}, {1, {}}, {1, {}}});
    giveOrderTo("Cut", "Saw");
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1, 0));
    EXPECT_EQ(MadeBy(*result, "Saw"), 0);
    EXPECT_EQ(MadeBy(*result, "Saw2"), 2);
    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 115);
}

/// Each cut takes a batten, glued in 1 s, besides its piece; the first saw cuts in 5 s and holds four parts, the
/// machine's among them, the second cuts in 3 s. Orders of two are released together at 100 s, and one of them is
/// given to the first saw, whose two pieces go there. The battens of 101 and 102 s complete the sets of those pieces:
/// the first saw cuts them from 101 and 106 s, and is full from 102 s.
struct KeptSetCase
{
    const char* Name;
    int Orders;
    int Given;
    int MadeBySecond;
    double Period;

    friend void PrintTo(const KeptSetCase& shelves, std::ostream* out) { *out << shelves.Name; }
};

using KeptSet = OrderReleaseCases<KeptSetCase>;

TEST_P(KeptSet, TakesItsBattenFromNoFreeOrder)
{
    factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 3).FedBy("Glue", "Gluer", 1, 1);
    factory.Buffers("Saw", 4, {});
    List<PlannedOrder> shelves;
    for (int order = 0; order < GetParam().Orders; ++order)
        shelves.push_back({2, 100});
    plan("Shelf", 2 * GetParam().Orders, shelves);
    giveOrderTo("Cut", "Saw", GetParam().Given);
    run();

    EXPECT_THAT(madePerOrder(), testing::Each(2));
    EXPECT_EQ(MadeBy(*result, "Saw"), 2);
    EXPECT_EQ(MadeBy(*result, "Saw2"), GetParam().MadeBySecond);
    EXPECT_EQ(result->BaseResult->Period, GetParam().Period);
}

// Before, the batten that waits at the first saw beside its kept piece was counted as a set begun there for a free
// order as well, so the second saw was refused a batten that it had work for, and the first saw cut it last.
INSTANTIATE_TEST_SUITE_P(OrdersGivenToStations, KeptSet,
                         testing::Values(
                             // The battens of 103 and 104 s go to the second saw, which cuts from 103 and 106 s.
                             // Before, the one of 104 s waited for room at the first saw: cut by 116 s.
                             KeptSetCase{"GivenFirst", 2, 0, 2, 111},
                             // Between two free orders, the second saw takes the battens of 103 to 106 s and cuts
                             // them from 103 s, one after another, by 115 s. Before, the one of 106 s went to the
                             // first saw: cut by 116 s.
                             KeptSetCase{"GivenBetween", 3, 1, 4, 115}),
                         CaseName());

TEST_F(OrdersGivenToStations, APieceKeptForAnOrderGivenToOneStationWaitsWhileTheSharedTurnerIsAtTheOtherLathe)
{
    // One turner runs both lathes, a 10 s walk apart, and goes where the most work waits: the pieces there times the
    // cycle. The lathes turn in 24 s and 35 s; the first order's four pieces are released at 100 s, two to each lathe,
    // and the second order's two, given to the first lathe, with them. The turner starts at the first lathe, 96 s of
    // work against 70 s, and stays for the second piece, 72 against 70; then goes to the second, 70 against 48, from
    // 158 to 193 s; back to the first, 48 against 35, from 203 to 227 s, now on the second order, since its own
    // pieces of the first are done and the other two are kept; to the second, 35 against 24, from 237 to 272 s, which
    // ends the first order; and back for the last piece, 282 to 306 s. Before, the first lathe turned a kept piece at
    // 203 s for the first order, whose last piece still waited for the turner at the second lathe, and the run stood
    // still at 251 s, 5 of 6, with that piece at the second lathe and no order left that it could serve.
    factory.Product("Shaft").Step("Turn", "Lathe", 24).AlsoAt("Lathe2", 35);
    factory.Member("Turner").Assign("Turner", "Turn");
    plan("Shaft", 6, {{4, 100}, {2, {}}});
    giveOrderTo("Turn", "Lathe");
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(4, 2));
    EXPECT_EQ(MadeBy(*result, "Lathe"), 4);
    EXPECT_EQ(MadeBy(*result, "Lathe2"), 2);
    const auto& orders = result->Summary.OrderInfos;
    EXPECT_EQ(orders[0].EndTime, 272);
    EXPECT_EQ(orders[1].StartTime, 203);
    EXPECT_EQ(result->BaseResult->Period, 306);
}

TEST_F(OrdersGivenToStations, APairOfPinsGoesToABenchOnlyWhileAnOrderItMayServeIsLeftForIt)
{
    // A feeder makes a pin every 3 s; each frame takes two and a piece of its own, at a bench of 1 s given the first
    // order, of two, or at benches of 3 s and 39 s for the second, of five. The first bench breaks down at 1 s for
    // 100 s, and again after each second of work. The pins of 3 and 6 s, 15 and 18 s, 27 and 30 s go to the second
    // bench, which assembles from 6, 18 and 30 s; those of 9 and 12 s and of 21 and 24 s to the third, which
    // assembles from 12 s and, once free, from 51 s: the second order's five. The four pins of 33 to 42 s wait for
    // the first bench, which assembles from 101 s and, after its next repair, from 202 s: the last frame at 203 s.
    // Before, the second bench took the pins of 33 and 36 s for the second order's last frame, and those of 21 and
    // 24 s stayed at the third bench, which no open order was left to, while the first order lacked them for ever.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3).AlsoAt("Bench3", 39);
    factory.FedBy("Pin", "Feeder", 3, 2);
    factory.StationNamed("Bench").SetMTBF("1");
    factory.StationNamed("Bench").SetMTTR("100");
    plan("Frame", 7, {{2, {}}, {5, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2, 5));
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 3);
    EXPECT_EQ(MadeBy(*result, "Bench3"), 2);
    EXPECT_EQ(result->BaseResult->Period, 203);
}

TEST_F(OrdersGivenToStations, PinsGoToABenchWithoutAnOrderOfItsOwnOnlyForTheFreeOrdersTheOtherBenchWillNotTake)
{
    // A feeder makes a pin every second; each frame takes two and a piece of its own, at either of two benches of
    // 11 s. Of the orders of three, two and one frames, the second is given to the first bench. The pins of 1 and
    // 2 s go to the first bench, which assembles from 2 s, those of 3 and 4 s to the second, from 4 s, and those of
    // 5 and 6 s to the second for its next frame. The first bench's next frame, from the pins of 7 and 8 s, takes the
    // first order's last one, as the bench takes the orders in the book's order, so the only free frame left, the
    // third order's, is the second bench's: the pins of 9 to 12 s go to the first bench for its own order. The
    // second bench assembles the third order's frame from 15 s; the first bench the first order's last from 13 s
    // and its own two from 24 and 35 s, the last frame at 46 s. Before, the pins of 9 and 10 s went to the second
    // bench, which was left with them and no order, while the first bench's own order lacked them.
    factory.Product("Frame").Step("Assemble", "Bench", 11).AlsoAt("Bench2", 11);
    factory.FedBy("Pin", "Feeder", 1, 2);
    plan("Frame", 6, {{3, {}}, {2, {}}, {1, {}}});
    giveOrderTo("Assemble", "Bench", 1);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(3, 2, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 46);
}

} // namespace
} // namespace quorvik::engine::proof
