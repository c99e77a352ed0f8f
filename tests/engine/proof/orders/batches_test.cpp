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

struct BatchRoomCase
{
    const char* Name;
    std::optional<int> SawRoom;
    std::optional<int> Saw2Room;
    bool AsLots;
    int BySaw;
    int BySaw2;

    friend void PrintTo(const BatchRoomCase& plan, std::ostream* out) { *out << plan.Name; }
};

using BatchesDrawnWhereTheyFit = OrderReleaseCases<BatchRoomCase>;

TEST_P(BatchesDrawnWhereTheyFit, EachBatchIsCutWholeAtASawThatHoldsItAndNoneIsLeft)
{
    // The saws of the batch above, with orders of two at 100 and 110 s. A batch of two takes two places in a saw's
    // front, and its battens, which come in as one batch, another: a saw with fewer than three never holds a set. The
    // gluer glues the first order's battens from 100 to 220 s and the second's from 220 to 340 s, and the saw that has
    // room draws each batch as its battens are sent to it: cut by 240 and 360 s, bored by 280 and 400 s. The shop
    // holds each order's batch and the battens' from its release to its cut, and the cut one for 40 s: 320 and 540
    // batch-seconds, 14 part-minutes. Before, each saw was given both batches: those at the saw that does not cut
    // them stayed to the end, 590 s more, 24 part-minutes, and where the small saw was the second, both saws were full
    // beyond their room and the run stood still at 340 s with none made.
    const BatchRoomCase& plan = GetParam();
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 60, 1);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", plan.SawRoom, {}).Buffers("Saw2", plan.Saw2Room, {});
    this->plan("Shelf", 4, {{2, 100}, {2, 110}}, plan.AsLots);
    run();

    expectCut({2, 2}, plan.BySaw, plan.BySaw2, 400);
    EXPECT_EQ(result->BaseResult->Inventories, 14);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, BatchesDrawnWhereTheyFit,
    testing::Values(BatchRoomCase{"BatchesBesideASawWithRoomForOne", 1, {}, false, 0, 2},
                    BatchRoomCase{"LotsBesideASawWithRoomForOne", 1, {}, true, 0, 2},
                    // Drawn whole without asking for room, the first lot went to this saw and stood still there.
                    BatchRoomCase{"LotsBesideASawWithRoomForTwo", 2, {}, true, 0, 2},
                    BatchRoomCase{"BatchesAtTheOnlySawWithRoomForThem", 3, 1, false, 2, 0},
                    BatchRoomCase{"LotsAtTheOnlySawWithRoomForThem", 3, 1, true, 2, 0}),
    CaseName());

using Batches = OrderReleaseTest;

TEST_F(Batches, ABatchIsDrawnWhereTheBatchOfItsBattensFindsOnePlaceBesideIt)
{
    // Orders of one at 100 and 110 s, each cut taking two battens; the first saw has room for one part, the second for
    // two. The two battens of a set come in as one batch, into one free place, so only the second saw holds a set:
    // it draws each order's piece as its battens, glued from 100 to 220 s and from 220 to 340 s, are sent to it, and
    // cuts and bores them by 250 and 370 s. The shop holds each piece and its battens' batch from its release to its
    // cut, and the cut one for 20 s: 280 and 500 batch-seconds, 13 part-minutes. Before, each saw was given both
    // pieces, and neither had a place left for the battens: the run stood still at 340 s with none made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 60, 2);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 1, {}).Buffers("Saw2", 2, {});
    plan("Shelf", 2, {{1, 100}, {1, 110}});
    run();

    expectCut({1, 1}, 0, 2, 370);
    EXPECT_EQ(result->BaseResult->Inventories, 13);
}

TEST_F(Batches, ABatchOfBattensGoesToASawThatCanDrawTheBatchOfItsOwnOrder)
{
    // The saws of the batch above, the first with room for two parts, and orders of three at 100 s and of one at
    // 110 s. A cut takes the batch of its own order's battens: the first order's, glued from 100 to 115 s, go to the
    // second saw, as the first never holds that order's three pieces beside them, and are cut with them from 115 to
    // 145 s; the second order's, glued by 120 s, go to the first saw, which cuts them with its piece by 130 s. The
    // drill bores the first order's batch from 145 to 205 s and the second's by 225 s. Before, the first order's
    // battens went to the first saw, which drew the second order's piece beside them, and the second's to the second
    // saw, which drew the first order's batch: neither made a set, and the run stood still at 120 s with none made.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 2, {});
    plan("Shelf", 4, {{3, 100}, {1, 110}});
    run();

    expectCut({3, 1}, 1, 1, 225);
}

TEST_F(Batches, ABatchOfBattensTakesItsTurnOnlyAtASawThatCanDrawTheBatchOfItsOwnOrder)
{
    // As above, with the battens sent to the saws in turn. The turn stands at the first saw, which never holds the
    // first order's three pieces beside that order's battens: it passes to the second, which cuts them with them from
    // 115 to 145 s, and comes back to the first for the second order's battens, which it cuts with its piece by 130 s.
    // Before, the first saw took the first order's battens, as the second order's piece would fit there, and the run
    // stood still at 130 s with the first saw holding six parts.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 2, {});
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    plan("Shelf", 4, {{3, 100}, {1, 110}});
    run();

    expectCut({3, 1}, 1, 1, 225);
}

TEST_F(Batches, ACarrierTakesABatchOfBattensToASawThatCanDrawTheBatchOfItsOwnOrder)
{
    // The saws and orders above, the first saw with room for three parts, and a carrier that takes the battens from the
    // gluer to either saw. The first saw holds the first order's batch of battens but never its three pieces beside
    // them, so the carrier takes those battens, glued by 115 s, to the second saw, which cuts them with the pieces
    // from 115 to 145 s, and those of the second order, glued by 120 s, at 130 s to the first saw: cut with its piece
    // by 140 s. The drill bores the batches from 145 to 205 s and by 225 s. Before, the carrier took the first order's
    // battens to the first saw, where only the second order's piece would fit: the run stood still at 150 s with none
    // made. Were that batch still counted for the first saw's load, the carrier would set out only at 135 s, with both
    // batches for the second saw, and the run end at 245 s.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 3, {}).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    plan("Shelf", 4, {{3, 100}, {1, 110}});
    run();

    expectCut({3, 1}, 1, 1, 225);
}

TEST_F(Batches, ACarrierTakesABatchOfBattensPastASawWhereAnotherOrdersBatchWaits)
{
    // Two saws with room for four parts each, a carrier that takes the battens from the gluer to either saw, and
    // orders of one, two and three at 100, 110 and 120 s. The first order's batten goes to the first saw, cut with its
    // piece by 115 s and bored by 135 s; the second order's two battens, glued by 120 s, to the second saw, which
    // draws that order's two pieces beside them and cuts them from 140 to 160 s. At 140 s the third order's three
    // battens find at the second saw only the second order's pieces, which are not theirs, and no room for their own
    // three: they go to the first saw, which draws the three pieces and cuts them from 150 to 180 s. The drill bores
    // the second order's batch from 160 to 200 s and the third's by 260 s. Before, the second order's pieces waiting
    // there were taken for those of the battens' set, and the carrier took them to the second saw, where the third
    // order's pieces never fitted beside them: the run stood still at 200 s with 3 of 6 made.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 4, {}).Buffers("Saw2", 4, {}).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    plan("Shelf", 6, {{1, 100}, {2, 110}, {3, 120}});
    run();

    expectCut({1, 2, 3}, 2, 1, 260);
}

TEST_F(Batches, ASandingBatchComesInOnlyWhereItLeavesRoomForItsOrdersCutBatch)
{
    // The saws above, each with room for three parts, the battens sent to them in turn, and one order of two at 100 s.
    // Its battens are glued by 110 s, when the first saw draws the order's two blanks for its cut: the batch for the
    // sanding waits while the saw's one free place is the cut batch's, which comes in and is cut from 110 to 130 s.
    // The sanding batch then comes in beside the two cut shelves and is sanded by 150 s; the drill bores from 150 to
    // 190 s. Before, the sanding batch came in first, beside the blanks, and the cut batch never found room: the run
    // stood still at 110 s with nothing made.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 3, {}).Buffers("Saw2", 3, {});
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    plan("Shelf", 2, {{2, 100}});
    run();

    expectCut({2}, 2, 0, 190);
}

TEST_F(Batches, ACarrierTakesEachOfAnOrdersBatchesOfBattensForItsOwnProcess)
{
    // The saws above and a carrier that takes the battens from the gluer to either saw, for the cut and for the
    // sanding, and one order of two at 100 s. Its batches are glued by 110 s: the carrier takes the cut batch to the
    // first saw, which cuts it with the order's two blanks from 110 to 130 s, and the sanding batch once the cut
    // shelves are there, sanded from 130 to 150 s; the drill bores from 150 to 190 s. Before, the carrier's way for the
    // cut took the sanding batch as well, as a second cut batch of the order: the saw cut one of them, and the run
    // stood still at 130 s with nothing made.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    carriedBy("Carrier", "Glue", "Sand", {"Saw", "Saw2"});
    plan("Shelf", 2, {{2, 100}});
    run();

    expectCut({2}, 2, 0, 190);
}

TEST_F(Batches, AnOrdersBatchSentToASawThatCannotHoldItsWholeWorkNamesTheSawTooSmall)
{
    // Each order is worked as one batch. The order of two shelves is one cut of its two battens, glued in 5 s each, and
    // the saw's own blank, which it brings in at the start of the cut. The first saw has room for two: the battens
    // fill it, and the blank can never come in. The battens, glued by 10 s, go to the first saw, which the routing
    // weighs first and finds as empty as the second: the run stands still at 10 s with nothing made, and its account
    // names the first saw too small. Before, the routing passed the first saw over and the second cut both shelves.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Buffers("Saw", 2, {});
    plan("Shelf", 2, {{2, {}}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 10);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_NE(
        result->Message.value_or("").find("Too small for one work: Cut takes 3 parts at once, but Saw has room for 2."),
        std::string::npos)
        << *result->Message;
}

TEST_F(Batches, ARoundRobinBatchGoesInTurnToASawThatCannotHoldItsWholeWork)
{
    // As above, with the battens sent to the saws in turn, the second saw with room for three, and two orders of two.
    // The first order's battens, glued by 10 s, go to the first saw, whose turn it is, and fill it for good; the second
    // order's, glued by 20 s, go to the second saw, which works the orders in the plan's sequence and waits for the
    // first order's. The run stands still at 20 s with nothing made, and its account names the first saw too small.
    // Before, the first order's battens passed the first saw over, and the second cut all four shelves by 50 s.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Buffers("Saw", 2, {}).Buffers("Saw2", 3, {});
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    plan("Shelf", 4, {{2, {}}, {2, {}}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 20);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_NE(
        result->Message.value_or("").find("Too small for one work: Cut takes 3 parts at once, but Saw has room for 2."),
        std::string::npos)
        << *result->Message;
}

TEST_F(Batches, ASawAloneThatCannotHoldItsBlankBesideTheBattensIsNamedTooSmall)
{
    // As above, but the saw with room for two is the only one. The battens, glued by 10 s, fill it, and its blank never
    // comes in: the run stands still at 10 s, and the account names the saw too small for the three parts of the cut.
    // Before, it told only that the saw waits for room in front.
    sawsCuttingGluedBattensInBatches({"Saw"});
    factory.Buffers("Saw", 2, {});
    plan("Shelf", 2, {{2, {}}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 10);
    EXPECT_NE(
        result->Message.value_or("").find("Too small for one work: Cut takes 3 parts at once, but Saw has room for 2."),
        std::string::npos)
        << *result->Message;
}

TEST_F(Batches, ASawFilledPastItsRoomByBatchesOfSeveralOrdersIsNamedFullInFront)
{
    // The saw alone, with room for three parts, a cut taking 20 s a shelf, and four orders of two at 10 s, whose
    // releases put their eight blanks in front of the saw, each batch whole. No batten finds a place beside them: the
    // gluer glues the four orders' battens by 50 s, and the run stands still then with nothing made. The account says
    // that batches filled the front past its room.
    sawsCuttingGluedBattensInBatches({"Saw"});
    factory.Buffers("Saw", 3, {});
    plan("Shelf", 8, {{2, 10}, {2, 10}, {2, 10}, {2, 10}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 50);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_NE(result->Message.value_or("").find(
                  "Full in front: Saw holds 8 parts in front, more than its room for 3, as a batch is put there whole "
                  "where one place is free, and a release or a starting stock even where none is; the parts that its "
                  "next work still takes find no room."),
              std::string::npos)
        << *result->Message;
}

TEST_F(Batches, ASawCutsEveryOrderWhereItsBlanksFindPlacesBesideTheBatches)
{
    // The first order's two battens, glued by 10 s, leave room for its two blanks, and the saw cuts from 10 to 50 s,
    // then each order after the other, six shelves of 20 s, by 130 s. With room for six, the next two orders' four
    // battens leave the two places where the second order's cut brings in its blanks. With room for five, the third
    // order's battens wait at the gluer until that cut has brought them in. Before, with room for five, they came in
    // beside the second order's, as that batch on its way counted only the one place it comes in at, and the run stood
    // still at 50 s with two made.
    for (const int room : {5, 6}) {
        SCOPED_TRACE(room);
        factory = test::FactoryBuilder();
        sawCuttingTwoBlanksAShelfForThreeOrders(room);
        run();

        EXPECT_FALSE(result->CameToAStandstill);
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, 130);
    }
}

TEST_F(Batches, ASawWhoseFrontLeavesNoRoomForTheBatchThatACarrierBringsIsNamedFullInFront)
{
    // The saw alone, with room for five parts, a carrier that takes the battens from the gluer to it, and two orders of
    // two at 100 s, whose releases put their four blanks in front of the saw. A cut takes an order's two blanks and its
    // two battens, which fit the room; but the first order's battens, glued by 110 s, find one place, and the carrier
    // waits for room for both. The second order's are glued by 120 s, and the run stands still then with nothing made.
    // The account says that the front holds what is not a whole work. Before, it gave no reason.
    sawsCuttingGluedBattensInBatches({"Saw"});
    factory.Buffers("Saw", 5, {}).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw"});
    plan("Shelf", 4, {{2, 100}, {2, 100}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 120);
    EXPECT_EQ(result->BaseResult->Production, 0);
    const std::string said = result->Message.value_or("");
    EXPECT_NE(said.find("Carrier 0.0 waits for room for 2 parts at Saw."), std::string::npos) << said;
    EXPECT_NE(said.find("Full in front: Saw holds 4 parts in front, where it has room for 5, but not all that its next "
                        "work takes."),
              std::string::npos)
        << said;
}

TEST_F(Batches, ACarrierBringsAnOrdersCutBatchBeforeItsSandingBatchToASmallSaw)
{
    // The saws above, each with room for four parts, a carrier that takes the battens from the gluer to either saw,
    // for the cut and for the sanding, and one order of two at 100 s, glued by 110 s. The first saw holds the order's
    // two blanks: the sanding batch, brought first, would fill its last two places and keep out the cut batch, so the
    // carrier brings the cut batch first, at once, as its carrying takes no time, and the saw cuts from 110 to 130 s.
    // Only then is there room for the sanding batch: the carrier, still at the saw, walks the 20 m back to the gluer
    // at a metre a second, brings the batch at 150 s, and the saw sands it by 170 s; the drill bores by 210 s.
    // Before, the count of what the carrier's way for the sanding could load took in the cut batch, which its loading
    // then left: the carrier set out again and again, and the run went on to the end of the day with nothing made.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 4, {}).Buffers("Saw2", 4, {}).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    carriedBy("Carrier", "Glue", "Sand", {"Saw", "Saw2"});
    plan("Shelf", 2, {{2, 100}});
    run();

    EXPECT_FALSE(result->CameToAStandstill);
    expectCut({2}, 2, 0, 210);
}

} // namespace
} // namespace quorvik::engine::proof
