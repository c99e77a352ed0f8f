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

/// Each cut takes a batten, glued at the gluer in 6 s, besides its piece; the first saw cuts in 5 s and holds three
/// parts, the second cuts in 3 s. The battens are glued at 106, 112, 118 and 124 s and go to the saws in turn, a saw
/// that holds an incomplete set keeping its turn. A lot order stays whole at the saw where its first set is begun,
/// which draws the lot there.
class LotsDrawnWhole : public OrderReleaseTest
{
protected:
    LotsDrawnWhole()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 3).FedBy("Glue", "Gluer", 6, 1);
        factory.Buffers("Saw", 3, {});
    }
};

TEST_F(LotsDrawnWhole, TwoLotsReleasedApartEachGoWholeToOneSaw)
{
    // Lots of two at 100 and 110 s. The batten of 106 s draws the first lot to the first saw, which cuts it from 106
    // and 112 s; those of 118 and 124 s draw the second to the second saw, which cuts it by 127 s. Before, each lot
    // was handed whole to both saws: the first saw held five parts against its three from 110 s, and the last batten
    // was owed to the first lot, whose saw had no room for it: the run stood still at 127 s, 3 of 4.
    plan("Shelf", 4, {{2, 100}, {2, 110}}, true);
    run();

    expectCut({2, 2}, 2, 2, 127);
}

TEST_F(LotsDrawnWhole, ALotAmongOrdersGivenToASawIsDrawnWhereItsSetIsBegun)
{
    // Orders of two at 100 s, the first given to the first saw, and a lot of two at 105 s; six battens, glued from 106
    // to 136 s. The first order is cut at the first saw, the second at the second, and the lot, drawn at 130 s by the
    // second saw, is cut from 130 and 136 s: by 139 s. Before, the lot was handed to both saws as well, and the run
    // stood still at 136 s with 2 of 6 made and six parts at the first saw.
    plan("Shelf", 6, {{2, 100}, {2, 100}, {2, 105}});
    factory.Plan().Orders()[2]->SetAslot(true);
    giveOrderTo("Cut", "Saw", 0);
    run();

    expectCut({2, 2, 2}, 2, 4, 139);
}

TEST_F(LotsDrawnWhole, ABattenGoesPastASawWhereTheLotItWouldDrawNeverFits)
{
    // Lots of one at 100 s and of three at 105 and 110 s; seven battens, glued from 106 to 142 s. The first saw holds
    // the lot of one beside its batten, and cuts it from 106 s; the second draws the first lot of three with the
    // batten of 112 s and keeps its turn until that lot is cut, from 124 s. The batten of 130 s, the first saw's turn,
    // passes it: the lot of three that waits would take four places there beside it, of three. The second saw draws
    // the lot there and cuts it from 130, 136 and 142 s: by 145 s. Before, the batten went to the first saw, where it
    // waited for good for a lot that never came in, and the run stood still at 142 s with 4 of 7 made.
    plan("Shelf", 7, {{1, 100}, {3, 105}, {3, 110}}, true);
    run();

    expectCut({1, 3, 3}, 1, 6, 145);
}

/// Each shelf is sanded after its cut, at the same saws in 1 s, with another batten, and a lot of three is planned at
/// 100 s. It never fits at the first saw beside a batten, in its three places, so the battens for either process go
/// past that saw, and the second saw, of unlimited room, draws the lot and cuts and sands all three shelves. Before, a
/// batten that serves two processes was not asked whether the lot fits where it went: it went to the first saw, or,
/// shared in turn, waited at the gluer for good for the lot to fit there, and the run stood still at 122 s and 118 s.
class LotsDrawnWholeAndSanded : public LotsDrawnWhole
{
protected:
    LotsDrawnWholeAndSanded()
    {
        factory.Step("Sand", "Saw", 1).AlsoAt("Saw2", 1);
        const auto batten =
            MakeRef<models::Material>(factory.ProcessNamed("Glue").Outputs().front()->Materials().front()->Part());
        factory.ProcessNamed("Glue").Connect(factory.ProcessNamed("Sand"))->Materials().Add(batten);
        plan("Shelf", 3, {{3, 100}}, true);
    }

    void expectAllAtTheSecondSaw()
    {
        run();
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(MadeBy(*result, "Saw"), 0);
        EXPECT_EQ(MadeBy(*result, "Saw2"), 6);
    }
};

TEST_F(LotsDrawnWholeAndSanded, ABattenThatServesTwoProcessesGoesPastASawWhereTheLotNeverFits)
{
    expectAllAtTheSecondSaw();
}

TEST_F(LotsDrawnWholeAndSanded, ARoundRobinPassesTheTurnOfASawWhereTheLotNeverFits)
{
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    expectAllAtTheSecondSaw();
}

/// The shelves of the saws above, but the second saw cuts in 10 s and holds four parts: a lot of three fits there
/// beside one batten, and nowhere beside the first saw's three places.
class LotsDrawnBesideASlowSaw : public OrderReleaseTest
{
protected:
    LotsDrawnBesideASlowSaw()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 6, 1);
        factory.Buffers("Saw", 3, {});
        factory.Buffers("Saw2", 4, {});
    }
};

TEST_F(LotsDrawnBesideASlowSaw, ABattenWaitsWhileThePieceAtTheSawHasItsBattenAlready)
{
    // Lots of three at 100 and 101 s; battens glued from 106 s every 6 s. The second saw draws the first lot with the
    // batten of 106 s and cuts it from 106, 116 and 126 s, each batten coming in as room is made. The fourth batten
    // finds the last piece there with its batten already, and waits until the saw is empty at 136 s to draw the
    // second lot, which it cuts from 136, 146 and 156 s: by 166 s. Before, that piece was taken to be the batten's, so
    // it went to the saw, the second lot found no room beside it, and the run stood still at 136 s with 3 of 6 made.
    plan("Shelf", 6, {{3, 100}, {3, 101}}, true);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(3, 3));
    EXPECT_EQ(MadeBy(*result, "Saw2"), 6);
    EXPECT_EQ(result->BaseResult->Period, 166);
}

TEST_F(LotsDrawnBesideASlowSaw, ARoundRobinWaitsRatherThanSendABattenWhereTheLotNeverComesIn)
{
    // An order of four at 100 s and a lot of three at 101 s, the battens shared in turn. The order's battens of 106,
    // 112, 118 and 124 s go to the saws in turn, each drawing its piece: two cut at the first saw, two at the second,
    // the last from 124 to 134 s. The batten of 130 s, the first saw's turn, would take the lot to neither saw: the
    // first never has room for it and the second is still cutting. It waits until the second saw is empty at 134 s,
    // which draws the lot and cuts it from 134, 144 and 154 s: by 164 s. Before, it went to the first saw, whose turn
    // it was, and waited there for good for a lot that never came in: the run stood still at 146 s with 5 of 7 made.
    plan("Shelf", 7, {{4, 100}, {3, 101}});
    factory.Plan().Orders()[1]->SetAslot(true);
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    run();

    expectCut({4, 3}, 2, 5, 164);
}

TEST_F(LotsDrawnWhole, ABattenMadeForALotThatNeverFitsAtItsSawLeavesThatLotToTheOther)
{
    // Lots of three at 100 s and of one at 105 and 110 s; five battens, glued from 106 to 130 s. The batten of 106 s,
    // made for the lot of three, goes to the first saw, where that lot would take four places beside it, of three:
    // it draws the lot of one there instead, cut from 106 s. The second saw draws the lot of three with the batten of
    // 112 s and keeps its turn until that lot is cut, from 112, 118 and 124 s; the batten of 130 s draws the last lot
    // to the first saw, cut by 135 s. Before, the batten of 106 s took the lot of three up at the first saw, which
    // could never hold it, and the second saw might no longer cut it: the run stood still at 130 s with 2 of 5 made.
    plan("Shelf", 5, {{3, 100}, {1, 105}, {1, 110}}, true);
    run();

    expectCut({3, 1, 1}, 2, 3, 135);
}

TEST_F(LotsDrawnWhole, ABattenMadeForALotGivenToASawThatIsCutAlreadyServesAnother)
{
    // Lots of three at 100 and 105 s, and of one at 110 s given to the first saw; seven battens, glued from 106 to
    // 142 s. The second saw draws the first lot with the batten of 106 s and keeps its turn until it is cut, from 106,
    // 112 and 118 s. The batten of 124 s, made for the second lot, which never fits at the first saw beside a batten,
    // draws the given lot there, cut by 129 s; the second saw draws the second lot with the batten of 130 s and cuts
    // it from 130, 136 and 142 s: by 145 s. The batten of 142 s was made for the lot given to the first saw, which that
    // saw has cut already with another. Before, it was kept for that lot, which only the first saw may cut, and the
    // run stood still at 142 s with 6 of 7 made.
    plan("Shelf", 7, {{3, 100}, {3, 105}, {1, 110}}, true);
    giveOrderTo("Cut", "Saw");
    run();

    expectCut({3, 3, 1}, 1, 6, 145);
}

TEST_F(LotsDrawnWhole, ALotGivenToASawComesInOnlyOnceItFitsBesideABatten)
{
    // Lots of two at 100 s, of one at 105 s and of three at 110 s, given to the first saw, which holds four parts; six
    // battens, glued from 106 to 136 s. The first saw draws the lot of two with the batten of 106 s and keeps its turn
    // until it is cut, from 106 and 112 s; the second draws the lot of one with that of 118 s. The lot of three waits
    // in front of the first saw until that saw is empty, and is drawn there by the batten of 124 s, made for it: cut
    // from 124, 130 and 136 s, by 141 s. Before, it was handed to the first saw at its release, beside the piece of
    // the lot of two that still waited for its batten: the four places were full, no batten came in, and the run
    // stood still at 136 s with 2 of 6 made.
    factory.Buffers("Saw", 4, {});
    plan("Shelf", 6, {{2, 100}, {1, 105}, {3, 110}}, true);
    giveOrderTo("Cut", "Saw");
    run();

    expectCut({2, 1, 3}, 5, 1, 141);
}

TEST_F(LotsDrawnWhole, ALotGivenToASawWhereItNeverFitsBesideABattenIsHandedToItWhole)
{
    // A lot of three at 100 s, given to the first saw, which never holds it beside a batten in its three places, and
    // a lot of two at 105 s; five battens, glued from 106 to 130 s. The given lot is handed whole to the first saw, as
    // kept back it would never come in there: the three battens made for it wait at the gluer for room, and those of
    // 124 and 130 s draw the lot of two to the second saw, which cuts it by 133 s, where the run stands still with 2 of
    // 5 made. Before, the given lot waited in front of the first saw for good, taking the room there, and the run stood
    // still at 130 s with none made.
    plan("Shelf", 5, {{3, 100}, {2, 105}}, true);
    giveOrderTo("Cut", "Saw", 0);
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    expectCut({0, 2}, 0, 2, 133);
}

TEST_F(LotsDrawnWhole, ABattenCarriedToASawWhereItsLotNeverFitsLeavesThatLotToTheOther)
{
    // Lots of three at 100 s and of one at 105 s; the saws and the gluer stand in a row 10 m apart, and a carrier takes
    // the battens to either saw in no time and walks at 1 m/s. The batten of 106 s, made for the lot of three, goes to
    // the first saw, where that lot would take four places beside it, of three: it draws the lot of one there, cut
    // from 106 s, and leaves the lot of three free. The batten of 112 s is charged to the second saw, which draws the
    // lot of three with it; the carrier walks the 20 m back from the first saw and brings the three battens that wait
    // at the gluer to the second saw at 132 s, which cuts from 132, 135 and 138 s: by 141 s. Before, the first saw took
    // the lot of three up with the batten of 106 s, as the carrier charged it there, and the run stood still at 124 s
    // with 1 of 4 made.
    factory.Place("Saw", 0, 0).Place("Saw2", 10, 0).Place("Gluer", 20, 0).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    plan("Shelf", 4, {{3, 100}, {1, 105}}, true);
    run();

    expectCut({3, 1}, 1, 3, 141);
}

/// Each shelf, cut at either saw with a glued batten, is sanded at either sander with another. The saws, the gluer and
/// the sanders stand in a row 10 m apart, and a carrier takes the battens to the saws and the sanders, and the first
/// saw's shelves to the sanders, in no time, walking at 1 m/s; the second saw's shelves go to the sanders without it.
class SawnAndSandedByACarrier : public OrderReleaseTest
{
protected:
    explicit SawnAndSandedByACarrier(int sawRoom)
    {
        factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 3).FedBy("Glue", "Gluer", 6, 1);
        factory.Step("Sand", "Sander", 2).AlsoAt("Sander2", 3).Buffers("Saw", sawRoom, {}).Member("Carrier");
        const auto batten =
            MakeRef<models::Material>(factory.ProcessNamed("Glue").Outputs().front()->Materials().front()->Part());
        factory.ProcessNamed("Glue").Connect(factory.ProcessNamed("Sand"))->Materials().Add(batten);
        carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
        carriedBy("Carrier", "Glue", "Sand", {"Sander", "Sander2"});
        carriedBy("Carrier", "Cut", "Sand", {"Sander", "Sander2"});
    }

    /// What each order made, what each station made and when the run ended.
    void expectMade(const List<int>& made, const List<int>& byStation, double period) const
    {
        EXPECT_EQ(madePerOrder(), made);
        EXPECT_THAT((List<int>{MadeBy(*result, "Saw"), MadeBy(*result, "Saw2"), MadeBy(*result, "Sander"),
                               MadeBy(*result, "Sander2")}),
                    testing::ElementsAreArray(byStation));
        EXPECT_EQ(result->BaseResult->Period, period);
    }
};

/// The first saw holds one part, too few for a set, so the second saw cuts every shelf.
class SawnAndSandedBesideASmallSaw : public SawnAndSandedByACarrier
{
protected:
    SawnAndSandedBesideASmallSaw() : SawnAndSandedByACarrier(1) {}
};

TEST_F(SawnAndSandedBesideASmallSaw, ABattenMadeForALotDoneElsewhereIsCarriedToTheLotThatLacksIt)
{
    // Lots of two at 100 s, of one at 105 s and of three at 110 s: the shelf of the lot of one goes to the second
    // sander at 135 s, which takes that lot up, while the carrier takes five of the six sanding battens to the first
    // sander at 136 s, where the lots of two and three are sanded by 146 s. The batten left was made for the lot of
    // three, which the first sander took up and has sanded now: the carrier walks the 10 m back to the gluer and takes
    // it to the second sander at 156 s, which sands the lot of one by 159 s. Before, that batten was never counted for
    // the second sander, which may not work the lot it was made for, though that lot was done: the run stood still at
    // 146 s with 5 of 6 made.
    plan("Shelf", 6, {{2, 100}, {1, 105}, {3, 110}}, true);
    run();

    expectMade({2, 1, 3}, {0, 6, 5, 1}, 159);
}

/// The first saw holds three parts: a lot of one fits there beside a batten, a lot of three never does.
class SawnAndSandedBesideASawOfThree : public SawnAndSandedByACarrier
{
protected:
    SawnAndSandedBesideASawOfThree() : SawnAndSandedByACarrier(3) {}
};

TEST_F(SawnAndSandedBesideASawOfThree, ACarrierBringsASawNoBattenForALotThatNeverComesInThere)
{
    // A lot of one at 100 s and of three at 110 s, which the second saw draws. The carrier, at the gluer at 126 s,
    // takes one of the two battens of 106 s to the first saw, which draws the lot of one and cuts it from 126 to
    // 131 s; at 146 s it takes three battens to the second saw, which cuts the lot of three by 149, 152 and 155 s, and
    // at 156 s four to the first sander, which sands those shelves by 158, 160 and 162 s, and the first saw's, brought
    // at 186 s, by 188 s. Before, the carrier took both battens of 106 s to the first saw, the second for the lot of
    // three, which can never come in there beside it: it stayed there, the second saw's last piece lacked it, and the
    // run stood still at 188 s with 3 of 4 made.
    plan("Shelf", 4, {{1, 100}, {3, 110}}, true);
    run();

    expectMade({1, 3}, {1, 3, 4, 0}, 188);
}

/// The first saw holds four parts: a lot of three fits there beside a batten.
class SawnAndSandedBesideALargerSaw : public SawnAndSandedByACarrier
{
protected:
    SawnAndSandedBesideALargerSaw() : SawnAndSandedByACarrier(4) {}
};

TEST_F(SawnAndSandedBesideALargerSaw, ABattenGluedForSandingIsCarriedToASawForACut)
{
    // Lots of three at 100 s and of one at 105 s. The carrier, back at the gluer at 126 s, takes a batten to the first
    // saw, which draws the lot of three and cuts one shelf from 126 s; back at 146 s, it takes one to the second saw,
    // which draws the lot of one and cuts it by 149 s, and at 156 s it takes four to the first sander, which sands the
    // lot of one by 158 s. It takes the first saw's shelf to the sander at 186 s, sanded by 188 s, and is back at the
    // gluer at 196 s, where the last two battens wait, glued for sanding: it takes them to the first saw for the
    // lot's other two pieces, cut from 196 and 201 s, and their shelves to the sander at 201 and 236 s: sanded by
    // 238 s. Before, those battens were counted for the cut only where the saw may sand the order they were glued
    // for, which it never does, so the carrier was never sent, and the run stood still at 188 s with 2 of 4 made.
    plan("Shelf", 4, {{3, 100}, {1, 105}}, true);
    run();

    expectMade({3, 1}, {3, 1, 4, 0}, 238);
}

TEST_F(SawnAndSandedBesideALargerSaw, ALotComesInOnceACutHasMadeRoomForItBesideTheSetItLacks)
{
    // A lot of one at 100 s and of three at 120 s. The carrier, at the gluer at 126 s, takes both battens of 106 s to
    // the first saw, which draws the lot of one and cuts it from 126 s; beside its piece and two battens there is no
    // room for the lot of three. The cut leaves one batten there at 131 s, and the three pieces now fit beside it:
    // cut from 131 s. Back at the gluer at 146 s, the carrier takes the four battens of 126 and 132 s to the first
    // sander, the two shelves to it at 176 s, sanded by 180 s, and the last two battens to the first saw at 186 s,
    // cut by 191 and 196 s; their shelves reach the sander at 191 s and, the carrier setting out at 196 s, at 226 s:
    // sanded by 228 s. Before, nothing drew the lot when the cut made room for it, and the run stood still at 178 s
    // with 1 of 4 made.
    plan("Shelf", 4, {{1, 100}, {3, 120}}, true);
    run();

    expectMade({1, 3}, {4, 0, 4, 0}, 228);
}

} // namespace
} // namespace quorvik::engine::proof
