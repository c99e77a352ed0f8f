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

using Lots = OrderReleaseTest;

TEST_F(Lots, AnOrderThatBecomesALotAtTheSawItKeepsToIsDrawnWholeWhereItFits)
{
    // The first saw keeps to the process it worked last, so the order of four becomes a lot order as soon as it takes
    // it up, and has room for three parts, never the four pieces beside a batten; the second has room for all. The
    // batten glued by 105 s goes to the second saw, which draws the whole lot and cuts it with the battens of 105 to
    // 120 s from 105 to 145 s; the drill bores from 115 s to 195 s. Before, the first saw drew a piece for the first
    // batten and, cutting it, took up the order, whose other three pieces it never had room for beside a batten and no
    // other saw might draw: the run stood still at 135 s with one made.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 1);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 3, {});
    plan("Shelf", 4, {{4, 100}});
    keepToTheirProcess({"Saw"});
    run();

    expectCut({4}, 0, 4, 195);
}

TEST_F(Lots, AnOrderThatBecomesALotMidwayIsDrawnWholeFromThen)
{
    // The drill keeps to the process it worked last, so the order of five becomes a lot order when the drill takes it
    // up; the first saw, of 10 s, has room for three parts, the second, of 12 s, for all. Battens are glued every 6 s.
    // Those of 106 and 112 s draw a piece each, at the first saw, cut by 116 s, and at the second, by 124 s. The drill
    // bores from 116 s and the order becomes a lot order: its three pieces left are drawn whole, and never fit at the
    // first saw beside a batten. The batten of 118 s goes to the second, which draws them; it cuts them with those of
    // 124 and 130 s from 124 to 160 s, and the drill bores the last from 196 to 216 s.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 12).FedBy("Glue", "Gluer", 6, 1);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 3, {});
    plan("Shelf", 5, {{5, 100}});
    keepToTheirProcess({"Drill"});
    run();

    expectCut({5}, 1, 4, 216);
}

TEST_F(Lots, SawsThatHoldPiecesOfAnOrderWhenItBecomesALotWorkThem)
{
    // The drill keeps to the process it worked last. The lot of four is dealt out at 100 s, two pieces to each saw,
    // which cut one each by 110 s; the drill then takes the order up, and it becomes a lot order while each saw still
    // holds a piece of it. Both take the cut up with it and cut those pieces by 120 s; the drill bores from 110 to
    // 190 s. Before, the saw that chose its next cut first had the order alone, and the other's piece was never cut:
    // the run stood still at 170 s with 3 of 4 made.
    shelves(true);
    plan("Shelf", 4, {{4, 100}});
    keepToTheirProcess({"Drill"});
    run();

    expectCut({4}, 2, 2, 190);
}

TEST_F(Lots, ASawThatDrewAPieceJustBeforeTheOrderBecameALotWorksIt)
{
    // The drill keeps to the process it worked last; the first saw has room for two parts. Battens are glued every
    // 5 s. That of 105 s draws a piece at the first saw, cut by 115 s, that of 110 s one at the second, cut by 120 s,
    // and that of 115 s, as the first saw's cut ends, one more at the second. The drill then bores the first shelf from
    // 115 s and the order becomes a lot order: the second saw, holding its piece and batten, takes the cut up with it,
    // and the batten of 120 s goes there too and draws the last piece. The second saw cuts them by 130 and 140 s, and
    // the drill bores the last from 175 to 195 s. Before, the batten of 120 s drew the last piece at the first saw,
    // which had the cut alone: the second saw's piece and batten were never cut, and the run stood still at 175 s
    // with 3 of 4 made.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 1);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 2, {});
    plan("Shelf", 4, {{4, 100}});
    keepToTheirProcess({"Drill"});
    run();

    expectCut({4}, 1, 3, 195);
}

TEST_F(Lots, PiecesOfALotThatNoSawHasDrawnStandInFrontOfTheFirstSaw)
{
    // Each cut takes two battens, glued at the gluer in 5 s, and a piece of the lot; neither saw has room for the three
    // parts of a set. The lot of four comes into the shop at 100 s with what the battens are glued from, and stands in
    // front of the first saw. The batten of 105 s goes to the first saw, which draws a piece for it; that of 110 s to
    // the second, which holds fewer, and draws another. Each saw is then full with a batten and a piece, and the two
    // pieces that no saw has drawn stay in front of the first. The gluer glues the other six battens by 140 s, and the
    // run stands still; its account names both saws too small.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 2);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 2, {}).Buffers("Saw2", 2, {});
    plan("Shelf", 4, {{4, 100}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 140);
    std::map<std::string, int> held;
    for (const models::Standstill::PartsHeld& station : result->Standstill->Held)
        held[station.Station] = station.Parts;
    EXPECT_EQ(held, (std::map<std::string, int>{{"Gluer", 6}, {"Saw", 4}, {"Saw2", 2}}));
    // The last picture of the part log has them at the saw as well.
    std::map<std::string, int> owners;
    for (const auto& [layout, logs] : result->PartLogs) {
        ASSERT_FALSE(logs.IsEmpty());
        EXPECT_EQ(logs.Back().Time, 140);
        for (const models::DynamicItemLog& part : logs.Back().Parts)
            ++owners[part.Owner.IsPresent() ? std::string(part.Owner.Text()) : "none"];
    }
    EXPECT_EQ(owners, (std::map<std::string, int>{{"Gluer", 6}, {"Saw", 4}, {"Saw2", 2}}));
    // The status log, which begins as they come in, counts them in the saw's front.
    std::map<double, int> sawFront;
    for (const auto& [layout, logs] : result->StatusLogs)
        for (const models::StatusLog& log : logs)
            for (const models::StaticItemLog& station : log.Stations)
                if (station.Id == "Saw")
                    sawFront[log.Time] = station.FrontBufInventory;
    EXPECT_EQ(sawFront, (std::map<double, int>{{100, 4}, {105, 5}, {110, 4}}));
    // The samples of its input stock count them too, to the last, with the piece it drew.
    EXPECT_EQ(result->Summary.StationStatuses.At("Saw"_sym).FrontInventories.At("Cut-raw"_sym).back(), 3);
    EXPECT_NE(result->Message.value_or("").find(
                  "Too small for one work: Cut takes 3 parts at once, but Saw has room for 2 and Saw2 for 2."),
              std::string::npos)
        << result->Message.value_or("");
}

TEST_F(Lots, ASawThatGluesItsOwnBattensDrawsTheLotForThem)
{
    // The saw glues each batten in 60 s and keeps it for the cut, which the second saw may do as well. The pieces to
    // glue and to cut are released at 100 s; the batten is glued by 160 s, cut with the piece drawn for it by 170 s
    // and bored by 190 s. Two parts in the shop until the cut and one until the shelf leaves, 160 part-seconds.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Saw", 60, 1);
    factory.Step("Bore", "Drill", 20);
    plan("Shelf", 1, {{1, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1));
    EXPECT_EQ(MadeBy(*result, "Saw2"), 0);
    EXPECT_EQ(result->BaseResult->Period, 190);
    EXPECT_EQ(result->BaseResult->Inventories, 3);
}

TEST_F(Lots, TwoBattensGluedInOneCycleDrawAPieceEach)
{
    // The saw glues two battens in one cycle, from the release at 100 s to 160 s, and keeps both for the cut. It draws
    // a piece for each: the cuts end at 170 s and 180 s, the borings at 190 s and 210 s.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Saw", 60, 1);
    factory.Step("Bore", "Drill", 20);
    factory.ProcessNamed("Glue").Outputs().front()->Materials().front()->SetProduction(2);
    plan("Shelf", 2, {{2, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2));
    EXPECT_EQ(MadeBy(*result, "Saw2"), 0);
    EXPECT_EQ(result->BaseResult->Period, 210);
}

/// Two lathes turn shafts in 28 s and 23 s, and a lot is released at 100 s with a plain order of one behind it. A lot
/// goes whole to the lathe with the fewest pieces waiting, the first of those that tie, and the plain order's piece
/// to the other; each lathe then turns what it was given for the order it came for.
struct LotCase
{
    const char* Name;
    List<PlannedOrder> Entries;
    /// The entry that is a lot order; none where a lathe keeps to the process it worked last, which makes an order a
    /// lot order as soon as that lathe takes it up.
    std::optional<int> LotOrder;
    List<int> Made;
    int ByLathe;
    int ByLathe2;
    double Period;
    /// The lathes that keep to their process, where no entry is a lot order.
    List<std::string> Keeping = {"Lathe", "Lathe2"};
    /// When the first lathe fails, for 100 s.
    std::optional<int> LatheFailsAt = std::nullopt;

    friend void PrintTo(const LotCase& plan, std::ostream* out) { *out << plan.Name; }
};

using ReleasedLots = OrderReleaseCases<LotCase>;

TEST_P(ReleasedLots, EachLatheTurnsTheOrderItWasGivenPiecesFor)
{
    const LotCase& plan = GetParam();
    factory.Product("Shaft").Step("Turn", "Lathe", 28).AlsoAt("Lathe2", 23);
    if (plan.LatheFailsAt) {
        factory.StationNamed("Lathe").SetMTBF("UNI:" + std::to_string(*plan.LatheFailsAt) + ":0");
        factory.StationNamed("Lathe").SetMTTR(std::string("UNI:100:0"));
    }
    this->plan("Shaft", 3, plan.Entries);
    if (plan.LotOrder) {
        factory.Plan().Orders()[*plan.LotOrder]->SetAslot(true);
    } else {
        for (const auto& activity : factory.Build()->StationActivities()) {
            if (plan.Keeping.Contains(activity->Station()->Name().value_or("")))
                activity->SetBehavior(std::string("SP1"));
        }
    }
    run();

    EXPECT_EQ(madePerOrder(), plan.Made);
    EXPECT_EQ(MadeBy(*result, "Lathe"), plan.ByLathe);
    EXPECT_EQ(MadeBy(*result, "Lathe2"), plan.ByLathe2);
    EXPECT_EQ(result->BaseResult->Period, plan.Period);
}

INSTANTIATE_TEST_SUITE_P(
    Lots, ReleasedLots,
    testing::Values(
        // The first lathe turns the lot by 100 + 2 x 28 s, the second the plain order's piece by 123 s. Before, the
        // second lathe took up the lot order with the plain order's piece, and the first, left out of its own lot,
        // turned one of its pieces for the plain order: the other waited there, and the run stood still at 128 s.
        LotCase{"LotOrderFirst", {{2, 100}, {1, {}}}, 0, {2, 1}, 2, 1, 156},
        // The plain order's piece is turned at the first lathe by 128 s, the lot at the second by 100 + 2 x 23 s.
        // Before, the second lathe spent a piece of its lot on the plain order, and a piece was left with no order.
        LotCase{"LotOrderSecond", {{1, 100}, {2, {}}}, 1, {1, 2}, 1, 2, 146},
        // As the first, with an order that becomes a lot once a lathe takes it up.
        LotCase{"LotOnceTakenUp", {{2, 100}, {1, {}}}, {}, {2, 1}, 2, 1, 156},
        // As the first, where only the second lathe keeps to its process: the first lathe, which the lot goes to,
        // never makes the order a lot order, yet the second may not take it up with the plain order's piece.
        LotCase{"LotAtALatheThatDoesNotKeepToIt", {{2, 100}, {1, {}}}, {}, {2, 1}, 2, 1, 156, {"Lathe2"}},
        // The first lathe is down from 90 s to 190 s, when the lot reaches it: the second turns the plain order's
        // piece by 123 s and leaves the lot alone, which the first turns by 190 + 2 x 28 s.
        LotCase{"LotAtALatheThatIsDown", {{2, 100}, {1, {}}}, 0, {2, 1}, 2, 1, 246, {}, 90}),
    CaseName());

} // namespace
} // namespace quorvik::engine::proof
