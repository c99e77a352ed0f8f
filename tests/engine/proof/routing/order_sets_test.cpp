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

using OrderSets = OrderReleaseTest;

TEST_F(OrderSets, EachOrdersSandingBattenGoesToTheSawWhereItsCutBegan)
{
    // Each shelf is cut and then sanded at the same saw, each work taking a batten; the gluer makes an order's batch
    // for the cut and its batch for the sanding together, in 5 s a batten, and each work takes as long a piece. Orders
    // of one and two at 100 s: the first's battens are glued by 105 s, cut at the first saw by 115 s, sanded there by
    // 125 s and bored by 145 s. The second's are glued by 115 s and go to the second saw, as the first is sanding: cut
    // by 135 s, sanded by 155 s, bored from 155 to 195 s. Before, each sanding batch went to the saw where no cut had
    // begun, and the run stood still at 135 s with nothing made.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20);
    plan("Shelf", 3, {{1, 100}, {2, 100}});
    run();

    // Each saw cuts and sands one order.
    expectCut({1, 2}, 2, 2, 195);
}

TEST_F(OrderSets, ARoundRobinSendsASandingBattenOutOfTurnToTheSawWhereItsOrdersCutBegan)
{
    // The saws above, each with room for six parts, the battens sent to them in turn, and orders of two, one and two
    // at 100 s, glued from 100 to 110, 115 and 125 s. The first order is cut at the first saw from 110 to 130 s,
    // sanded there by 150 s and bored by 190 s; the second is cut at the second saw from 115 to 125 s, sanded there by
    // 135 s and bored by 210 s. The third order's battens for the cut go to the second saw at 125 s, which cuts them
    // from 135 to 155 s; its battens for the sanding, whose turn is the first saw's while neither saw has room, go to
    // the second out of turn, which sands them from 155 to 175 s: the drill bores them from 210 to 250 s.
    // Before, they went to the first saw, whose turn it was, where no cut of their order was: the run stood still at
    // 210 s with the third order unmade.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 6, {}).Buffers("Saw2", 6, {});
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    plan("Shelf", 5, {{2, 100}, {1, 100}, {2, 100}});
    run();

    // The first saw cuts and sands the first order, the second the others.
    expectCut({2, 1, 2}, 2, 4, 250);
}

TEST_F(OrderSets, AnOrdersSandingBattenWaitsForTheSawWhereItsCutBegan)
{
    // The saws above, each with room for nine parts, and orders of two at 100 s, glued from 100 to 110, 120 and 130 s.
    // The first order is cut at the first saw from 110 to 130 s, sanded there by 150 s and bored by 190 s; the second
    // is cut at the second saw from 120 to 140 s, sanded there by 160 s and bored by 230 s. The third order's battens
    // go to one saw or the other at 130 s, its battens for the sanding waiting for the saw where its cut is: cut and
    // sanded there by 190 or 200 s, it is bored from 230 to 270 s. Before, a sanding batten that could not yet go to
    // the saw where its cut was went to the other process, booked over to the cut of another order, and the run stood
    // still at 230 s with the third order unmade.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 9, {}).Buffers("Saw2", 9, {});
    plan("Shelf", 6, {{2, 100}, {2, 100}, {2, 100}});
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{2, 2, 2}));
    EXPECT_EQ(MadeBy(*result, "Saw") + MadeBy(*result, "Saw2"), 6);
    EXPECT_EQ(result->BaseResult->Period, 270);
}

TEST_F(OrderSets, EachOrdersPlugGoesToTheDrillWhereItsShelfWaits)
{
    // Each order is worked as one batch. Two orders of one shelf, both at the start, are cut in 1 s, one at each saw,
    // and sent to the drills in turn, one to each; each is bored in 10 s with a plug that the plugger makes for each
    // order in turn in 5 s. The first order's plug, made by 5 s, goes to the drill where its shelf waits, which bores
    // it from 5 to 15 s; the second's, made by 10 s, goes to the other drill, which bores it from 10 to 20 s.
    // Before, the first plug went to the drill whose turn it was, beside the second order's shelf, and the second plug
    // to the other: the run stood still at 10 s with nothing made.
    twoShelvesCutAndBoredWithPlugs();
    plan("Shelf", 2, {{1, {}}, {1, {}}});
    run();

    expectBothShelvesBoredBy(15, 20, 1);
}

TEST_F(OrderSets, EachOrdersPlugForItsBoringGoesToTheDrillWhereItsShelfWaitsAlsoWhereTheDrillsCapWithPlugs)
{
    // The orders and saws above, and each plug work makes two plugs: one for the boring and one for the capping, which
    // the drills do as well in 10 s with a raw cap for the packing. The packer packs an order's bored shelf with its
    // cap in 1 s. The first order's shelf waits at the second drill: its plug for the boring, made by 5 s, goes there
    // and is bored from 5 to 15 s, while the first drill caps with the other plug; the second order's plugs, made by
    // 10 s, are bored at the first drill, where its shelf waits, and capped at the second, both from 15 to 25 s. The
    // packer packs the first order by 16 s and the second by 26 s. Before, the first plug for the boring went to the
    // first drill, beside the second order's shelf: the run stood still at 20 s with nothing made.
    twoShelvesCutAndBoredWithPlugs();
    factory.Step("Pack", "Packer", 1).FedBy("Cap", "Drill", 10).ProcessAlsoAt("Cap", "Drill2", 10);
    const auto plug =
        MakeRef<models::Material>(factory.ProcessNamed("Plug").Outputs().front()->Materials().front()->Part());
    factory.ProcessNamed("Plug").Connect(factory.ProcessNamed("Cap"))->Materials().Add(plug);
    plan("Shelf", 2, {{1, {}}, {1, {}}});
    run();

    // Each drill bored one shelf and capped one.
    expectBothShelvesBoredBy(16, 26, 2);
}

TEST_F(OrderSets, APlugBatchWaitsForTheShelfOnItsWayToTheDrill)
{
    // Each order is worked as one batch. One order of a shelf, cut in 5 s, which a carrier takes to the drill in 30 s,
    // by 35 s. The drill, with room for three parts, bores it in 10 s with three plugs, which the plugger makes by
    // 30 s. The plugs would fill the drill's three places before the shelf comes in, so they wait at the plugger until
    // it has, and the drill bores by 45 s. Before, the plugs came in as the last batch of the work, though the shelf
    // was still on its way, and the run stood still at 35 s with nothing made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 5);
    factory.Step("Bore", "Drill", 10).FedBy("Plug", "Plugger", 10, 3).Buffers("Drill", 3, {}).Member("Carrier");
    carriedBy("Carrier", "Cut", "Bore", {"Drill"});
    factory.Build()->TransportActivities().back()->SetTransferTime(30);
    plan("Shelf", 1, {{1, std::nullopt}});
    run();

    EXPECT_FALSE(result->CameToAStandstill);
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 45);
}

struct PlugRoomCase
{
    const char* Name;
    bool SpareDrill;
    int ByDrill;
    int ByDrill2;

    friend void PrintTo(const PlugRoomCase& plan, std::ostream* out) { *out << plan.Name; }
};

using PlugsLeaveRoomForTheirShelf = OrderReleaseCases<PlugRoomCase>;

TEST_P(PlugsLeaveRoomForTheirShelf, TheOrdersPlugsComeInOnlyBesideAPlaceForItsShelf)
{
    // Each order is worked as one batch. One order of one shelf, cut at the saw in 20 s and bored in 5 s with two
    // plugs, which the plugger makes in 1 s each, as one batch by 2 s. The drill has room for two parts: a batch comes
    // in where one place is free, so the shelf and then the plugs fit, but the plugs first fill both places and keep
    // the shelf out. So the plugs wait at the plugger until the shelf is in at 20 s, or go to the spare drill, whose
    // room is unlimited and where the shelf follows them; either drill bores from 20 to 25 s. Before, the plugs went to
    // the drill at 2 s, and the run stood still at 20 s with nothing made.
    const PlugRoomCase& plan = GetParam();
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 20).Step("Bore", "Drill", 5);
    if (plan.SpareDrill)
        factory.AlsoAt("Drill2", 5);
    factory.FedBy("Plug", "Plugger", 1, 2).Buffers("Drill", 2, {});
    this->plan("Shelf", 1, {{1, std::nullopt}});
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{1}));
    EXPECT_EQ(MadeBy(*result, "Drill"), plan.ByDrill);
    if (plan.SpareDrill) {
        EXPECT_EQ(MadeBy(*result, "Drill2"), plan.ByDrill2);
    }
    EXPECT_EQ(result->BaseResult->Period, 25);
}

INSTANTIATE_TEST_SUITE_P(OrderSets, PlugsLeaveRoomForTheirShelf,
                         testing::Values(PlugRoomCase{"AtTheOnlyDrill", false, 1, 0},
                                         PlugRoomCase{"BesideASpareDrill", true, 0, 1}),
                         CaseName());

} // namespace
} // namespace quorvik::engine::proof
