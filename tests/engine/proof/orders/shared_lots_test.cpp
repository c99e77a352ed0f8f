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

/// Two saws cut side by side, and the order names neither: its lot is shared between them, and what the drill bores
/// is as with one saw. Each of the n pieces is in the shop from its release at 100 s until it leaves the drill at
/// 100 + 10 + k x 20 s.
struct SharedCase
{
    const char* Name;
    int Lot;
    bool AsLot;
    int BySaw;
    int BySaw2;
    double Period;
    /// Part-minutes, rounded.
    double Inventories;

    friend void PrintTo(const SharedCase& plan, std::ostream* out) { *out << plan.Name; }
};

using SharedByTwoSaws = OrderReleaseCases<SharedCase>;

TEST_P(SharedByTwoSaws, TheLotIsReleasedOnceBetweenThem)
{
    const SharedCase& plan = GetParam();
    shelves(true);
    this->plan("Shelf", plan.Lot, {{plan.Lot, 100}}, plan.AsLot);
    run();

    expectCut({plan.Lot}, plan.BySaw, plan.BySaw2, plan.Period);
    EXPECT_EQ(result->BaseResult->Inventories, plan.Inventories);
}

INSTANTIATE_TEST_SUITE_P(SharedLots, SharedByTwoSaws,
                         testing::Values(
                             // (4 x 30 + 3 x 20 + 2 x 20 + 20) s = 4 part-minutes.
                             SharedCase{"EvenLot", 4, false, 2, 2, 190, 4},
                             // (5 x 30 + 4 x 20 + 3 x 20 + 2 x 20 + 20) s = 5.83 part-minutes.
                             SharedCase{"OddLot", 5, false, 3, 2, 210, 6},
                             // A lot order stays together at the first saw, which cuts ahead of the drill.
                             SharedCase{"LotOrder", 4, true, 4, 0, 190, 4}),
                         CaseName());

using SharedLots = OrderReleaseTest;

TEST_F(SharedLots, LotOrdersReleasedTogetherGoToTheSawsInTurn)
{
    // Each lot stays at one saw, and the second goes to the saw that has none waiting. Both saws cut in 20 s from
    // 100 s, and the drill bores each pair in 5 + 5 s: the last at 100 + 4 x 20 + 10.
    factory.Product("Shelf").Step("Cut", "Saw", 20).AlsoAt("Saw2", 20).Step("Bore", "Drill", 5);
    plan("Shelf", 8, {{4, 100}, {4, 100}}, true);
    run();

    expectCut({4, 4}, 4, 4, 190);
}

TEST_F(SharedLots, SawsThatSetUpTogetherTakeTheOrdersOneEach)
{
    // Both saws set up for the first order in 7 s and then cut in 3 s and 34 s. The first order goes to one saw, the
    // next to the other: the quick saw cuts the second and the third by 13 s, the slow one the first by 41 s.
    factory.Product("Shelf").Step("Cut", "Saw", 3).AlsoAt("Saw2", 34);
    factory.ProcessNamed("Cut").SetSetup(7);
    plan("Shelf", 3, {{1, {}}, {1, {}}, {1, {}}});
    run();

    expectCut({1, 1, 1}, 2, 1, 41);
}

TEST_F(SharedLots, AnOrderThatNamesBothSawsIsSharedBetweenThemAndCutWhole)
{
    // Naming its stations makes the order follow the saw that last took it up; the share of the other saw is cut all
    // the same, and the drill bores as with one saw: 100 + 10 + 4 x 20.
    shelves(true);
    plan("Shelf", 4, {{4, 100}});
    for (const char* saw : {"Saw", "Saw2"})
        factory.Plan().Orders().front()->Stations().Add(models::Share<models::Station>(factory.StationNamed(saw)));
    run();

    expectCut({4}, 2, 2, 190);
    EXPECT_EQ(result->BaseResult->Inventories, 4);
}

TEST_F(SharedLots, ASawSharedWithAnotherProductIsNotFilledWithPiecesThatNobodyCuts)
{
    // The saw also sands boards, which come from the planer every 60 s; it holds two parts. With all four shelves at
    // each saw, the two that the first saw never cut would keep the boards out for ever. Boards leave the saw 10 s
    // after they come: the last at 4 x 60 + 10.
    shelves(true);
    factory.Product("Board").Step("Plane", "Planer", 60).Step("Sand", "Saw", 10);
    factory.Buffers("Saw", 2, {});
    plan("Shelf", 4, {{4, 100}});
    plan("Board", 4, {{4, {}}});
    run();

    expectCut({4, 4}, 2 + 4, 2, 250);
}

TEST_F(SharedLots, SawsThatAlsoTakeFedPartsDrawTheLotAsTheirBattensCome)
{
    // Each cut takes two battens, glued in 5 s, which a carrier takes to the first saw alone: every batten goes there,
    // and with them the whole lot, drawn set by set; a share of it at the second saw would wait there for battens for
    // ever.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 2);
    factory.Step("Bore", "Drill", 20).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw"});
    plan("Shelf", 4, {{4, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(4));
    EXPECT_EQ(MadeBy(*result, "Saw"), 4);
}

TEST_F(SharedLots, ASawThatCannotHoldACutsBattensAndPieceIsNamedTooSmall)
{
    // As above with the order free to both saws, but the second saw holds one part, never a set of two battens and a
    // piece. Battens go to it as to the first, and it never cuts: the run stands still and says so.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 2);
    factory.Step("Bore", "Drill", 20).Buffers("Saw2", 1, {});
    plan("Shelf", 4, {{4, 100}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    EXPECT_NE(result->Message.value_or("").find(
                  "Too small for one work: Cut takes 3 parts at once, but Saw2 has room for 1."),
              std::string::npos)
        << *result->Message;
}

TEST_F(SharedLots, ALotForSawsThatAlsoTakeFedPartsIsBroughtInOnceAtItsRelease)
{
    // Each cut takes one batten, glued in 60 s; the pieces to glue and to cut are released at 100 s and are in the
    // shop from then on, four parts. A saw takes in a piece of the lot as a batten is sent to it, at 160 s and 220 s;
    // each is cut in 10 s, by 170 s and 230 s, and bored in 20 s, by 190 s and 250 s. One part fewer at the end of
    // each cut and at each shelf that leaves: 70 s of four, 20 s of three, 40 s of two and 20 s of one, 440
    // part-seconds, 7 part-minutes. Pieces that came in only as they were drawn would make 4 part-minutes, a whole
    // lot at each saw, whose two spare pieces stay to the end, 12.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 60, 1);
    factory.Step("Bore", "Drill", 20);
    plan("Shelf", 2, {{2, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2));
    EXPECT_EQ(MadeBy(*result, "Saw") + MadeBy(*result, "Saw2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 250);
    EXPECT_EQ(result->BaseResult->Inventories, 7);
}

TEST_F(SharedLots, AnOrdersBatchForSawsThatAlsoTakeFedPartsIsBroughtInOnce)
{
    // The same lot where each order is worked as one batch, whose works take their time for each piece: glued from
    // 100 to 220 s, cut by 240 s and bored by 280 s, at the saw that the battens go to. The shop holds the lot's batch
    // and the battens' from 100 s, and the cut one from 240 to 280 s: 320 batch-seconds, 5 part-minutes, as a batch
    // counts once. Before, each saw was given the whole batch, and the second saw's stayed to the end, 180 s more: 8.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 60, 1);
    factory.Step("Bore", "Drill", 20);
    plan("Shelf", 2, {{2, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2));
    EXPECT_EQ(MadeBy(*result, "Saw") + MadeBy(*result, "Saw2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 280);
    EXPECT_EQ(result->BaseResult->Inventories, 5);
}

} // namespace
} // namespace quorvik::engine::proof
