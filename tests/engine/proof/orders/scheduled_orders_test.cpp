#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/order_release_test.h"
#include "support/factory_builder.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A feeder makes a pin every 3 s; each frame takes two and a piece of its own, at a bench of 1 s given the first
/// order, of one frame, or at a second bench of 3 s whose schedule holds the second, of two, from `Start`.
struct ScheduledBenchCase
{
    const char* Name;
    double Start;
    double Period;

    friend void PrintTo(const ScheduledBenchCase& bench, std::ostream* out) { *out << bench.Name; }
};

using ScheduledBench = OrderReleaseCases<ScheduledBenchCase>;

TEST_P(ScheduledBench, TakesThePinsForTheOrderOnItsSchedule)
{
    // The pins of 3 and 6 s go to the first bench, which assembles from 6 s. Those of 9 and 12 s, and of 15 and 18 s,
    // go to the second: the first bench has no order left, and the second has the two frames of its schedule. Before,
    // the scheduled order counted as no work left at the second bench, which was sent no pin, and the run stood still
    // at 18 s with one frame made.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3);
    factory.FedBy("Pin", "Feeder", 3, 2);
    plan("Frame", 3, {{1, {}}, {2, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    scheduleAt("Bench2", GetParam().Start, 1);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 2));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
    EXPECT_EQ(result->BaseResult->Period, GetParam().Period);
}

INSTANTIATE_TEST_SUITE_P(ScheduledOrders, ScheduledBench,
                         testing::Values(
                             // The second bench assembles as each pair comes in: from 12 and 18 s.
                             ScheduledBenchCase{"FromTheStart", 0, 21},
                             // The pins wait there for the start of the schedule: from 30 and 33 s.
                             ScheduledBenchCase{"Later", 30, 36}),
                         CaseName());

using ScheduledOrders = OrderReleaseTest;

TEST_F(ScheduledOrders, PinsMadeForAScheduledOrderThatIsDoneServeTheOrderLeft)
{
    // Three frames of one each: the first order given to a bench of 1 s, which breaks down at 1 s for 30 s, the
    // second free, the third on the schedule of a bench of 3 s. The feeder makes the pins of 3 to 18 s in the orders'
    // turn. The second bench takes those of 3 to 12 s, which the first bench cannot, and assembles from 6 and 12 s:
    // the free order and the scheduled one. The pins made for the scheduled order then wait for the first bench, which
    // assembles the last frame from 31 s. Before, they waited for the scheduled order, which took nothing more, and
    // the run went on to the end of the day with only the first bench's failures.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3);
    factory.FedBy("Pin", "Feeder", 3, 2);
    factory.StationNamed("Bench").SetMTBF("1");
    factory.StationNamed("Bench").SetMTTR("30");
    plan("Frame", 3, {{1, {}}, {1, {}}, {1, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    scheduleAt("Bench2", 0, 2);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 32);
}

TEST_F(ScheduledOrders, AnOrderOnTheSchedulesOfTwoBenchesIsWorkLeftAtEach)
{
    // The second frame is on the schedules of the second and the third bench, which are then neither of them in
    // charge of it. The pins of 3 and 6 s go to the first bench, which assembles the first frame from 6 s; those of 9
    // and 12 s to the second, the first of the two with the second frame left to it, which assembles from 12 s. Before,
    // the order counted as work left at neither, and the run stood still at 12 s with one frame made.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3).AlsoAt("Bench3", 3);
    factory.FedBy("Pin", "Feeder", 3, 2);
    plan("Frame", 2, {{1, {}}, {1, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    scheduleAt("Bench2", 0, 1);
    scheduleAt("Bench3", 0, 1);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 15);
}

TEST_F(ScheduledOrders, ASetBegunForAScheduledOrderLeavesTheFreeOrdersAlone)
{
    // Each frame takes a piece cut at one of two saws, of 2 s and 20 s, and two pins, made every 4 s. Of two saws
    // that start together the second takes up the first order and the first the second, as elsewhere. The piece for
    // the second frame, on the second bench's schedule, goes there at 2 s; the pins of 4 and 8 s, made for the first
    // frame, go to the first bench, which is given it, and those of 12 and 16 s to the second bench, which assembles
    // from 16 s. The first frame's piece comes at 20 s and is assembled by 21 s. Before, the set begun at the second
    // bench counted as one that would take the first bench's order, which then had no work left for the first pins,
    // and the run stood still at 20 s with nothing made.
    factory.Product("Frame").Step("Cut", "Saw", 2).AlsoAt("Saw2", 20).Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3);
    factory.FedBy("Pin", "Feeder", 4, 2);
    plan("Frame", 2, {{1, {}}, {1, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    scheduleAt("Bench2", 0, 1);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 21);
}

TEST_F(ScheduledOrders, APinForAScheduledOrderGoesToItsBenchWhereNoOrderIsGivenToAStation)
{
    // A feeder makes a pin every 2 s, in the orders' turn; each frame takes one, at either of two benches of 1 s. The
    // first order, of two frames, is on the first bench's schedule from 10 s; the second, of one, is free, and no
    // order is given to a station. The pin of 2 s goes to the first bench, the only one that may work the first order,
    // which assembles the free frame with it before its schedule starts. The pin of 4 s goes there too, and so does
    // that of 6 s: the free order is done, and the scheduled one still lacks it. The first bench assembles its two
    // frames from 10 and 11 s. Before, no order given to a station meant no count of the work left, the pin of 6 s
    // went to the second bench, which had no order for it, and the run stood still at 11 s with two frames made.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 1);
    factory.FedBy("Pin", "Feeder", 2);
    plan("Frame", 3, {{2, {}}, {1, {}}});
    scheduleAt("Bench", 10, 0);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 3);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 0);
    EXPECT_EQ(result->BaseResult->Period, 12);
}

TEST_F(ScheduledOrders, AnOrderOnTheSchedulesOfTwoDrillsIsTakenFromNeitherByTheOtherBeginning)
{
    // A saw cuts a shelf every 5 s; the order of four is on the schedules of a drill of 3 s and of one of 16 s with
    // room for one shelf, both from 50 s. The shelf of 5 s goes to the first drill, that of 10 s to the second, and
    // those of 15 and 20 s, with the second full, to the first. At 50 s both begin: the first drill bores its three
    // by 59 s, the second its one by 66 s. Before, the first drill to begin took the order for itself, and the run
    // stood still at 59 s with the second drill's shelf unbored.
    factory.Product("Shelf").Step("Cut", "Saw", 5).Step("Bore", "Drill", 3).AlsoAt("Drill2", 16);
    factory.StationNamed("Drill2").SetInputBufferSize(1);
    plan("Shelf", 4, {{4, {}}});
    scheduleAt("Drill", 50, 0);
    scheduleAt("Drill2", 50, 0);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(4));
    EXPECT_EQ(MadeBy(*result, "Drill"), 3);
    EXPECT_EQ(MadeBy(*result, "Drill2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 66);
}

/// A feeder makes a pin every 3 s, in the orders' turn; each frame takes two, at a first bench of 1 s that has no
/// schedule, or at two benches of 3 s whose schedules both hold the first order, which is then in neither's charge.
/// The pins of 3 and 6 s, made for that order, go to the second bench, which assembles from 6 s; those of 9 and 12 s,
/// for a second order if there is one, free or given to it, go to the first bench, which assembles from 12 s.
struct TwoSchedulesCase
{
    const char* Name;
    int Orders;
    bool IsSecondGiven;
    int MadeByTheFirst;
    double Period;

    friend void PrintTo(const TwoSchedulesCase& bench, std::ostream* out) { *out << bench.Name; }
};

using OrderOnTwoSchedules = OrderReleaseCases<TwoSchedulesCase>;

TEST_P(OrderOnTwoSchedules, HasItsPartsSentOnlyToTheBenchesOfTheSchedules)
{
    framesAtThreeBenches(2);
    frames(GetParam().Orders);
    if (GetParam().IsSecondGiven)
        giveOrderTo("Assemble", "Bench", 1);
    onTheSchedulesOfTheSecondAndThirdBench();
    run();

    EXPECT_THAT(madePerOrder(), testing::Each(1));
    EXPECT_EQ(MadeBy(*result, "Bench"), GetParam().MadeByTheFirst);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, GetParam().Period);
}

// Before, the first bench looked in charge of the order that no station is charged with, and was sent its pins, which
// waited there for good or served the second order there.
INSTANTIATE_TEST_SUITE_P(ScheduledOrders, OrderOnTwoSchedules,
                         testing::Values(
                             // Stood still at 6 s with both pins at the first bench.
                             TwoSchedulesCase{"Alone", 1, false, 0, 9},
                             // Ended at 15 s, the second bench assembling from 12 s.
                             TwoSchedulesCase{"BeforeAFreeOrder", 2, false, 1, 13},
                             // Stood still at 12 s with one frame made and two pins at the feeder.
                             TwoSchedulesCase{"BeforeAnOrderGivenToTheFirstBench", 2, true, 1, 13}),
                         CaseName());

/// A feeder makes a pin in 3 s, and a carrier takes it to one of three benches, each of which fits a frame with one
/// pin: a first bench of 1 s with no schedule, and two of 3 s whose schedules both hold the one order. The pin made at
/// 3 s is carried to the second bench, which fits the frame by 6 s. Before, the carrier took it to the first bench,
/// which looked in charge of an order that no station is charged with, and the run stood still at 3 s.
TEST_F(ScheduledOrders, AnOrderOnTwoSchedulesHasItsPartsCarriedOnlyToTheBenchesOfTheSchedules)
{
    framesAtThreeBenches(1).Member("Carrier");
    pinsCarriedBy("Carrier", {"Bench", "Bench2", "Bench3"});
    frames(1);
    onTheSchedulesOfTheSecondAndThirdBench();
    run();

    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 6);
}

/// As above, with each order's parts worked as one batch, and a milk run from the feeder to the first, the second and
/// the third bench, all at one spot, that leaves the pin at the first stop that may take it. The pin made at 3 s is
/// left at the second bench, which fits the frame by 6 s. Before, it was left at the first bench, which the count of
/// the load had passed over, and the run stood still at 3.5 s with the pin there.
TEST_F(ScheduledOrders, AnOrderOnTwoSchedulesHasItsPartsLeftByAMilkRunOnlyAtTheBenchesOfTheSchedules)
{
    framesAtThreeBenches(1).Member("Carrier");
    factory.Build()->SetDesc("$$BATCH_PROCESSING_FOR_EACH_ORDER");
    for (const std::string station : {"Feeder", "Bench", "Bench2", "Bench3"})
        factory.Place(station, 0, 0).Port(station, station + " dock");
    factory.Path({"Feeder dock", "Bench dock", "Bench2 dock", "Bench3 dock"});
    pinsOnAMilkRun("Carrier", {"Bench", "Bench2", "Bench3"}, 1);
    frames(1);
    onTheSchedulesOfTheSecondAndThirdBench();
    run();

    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 6);
}

/// A press that stamps a cover in 30 s works three orders that the planner has put on the calendar: four covers to
/// start at once and due at 150 s, three to start at 300 s and due at 360 s, two to start at 310 s and due at 500 s.
nlohmann::json scheduledCovers()
{
    nlohmann::json project = FactoryDrawing("Covers on a schedule", "Press shop")
                                 .Flow("Cover flow", "Cover")
                                 .Step("Stamp cover", "Cover press", 30)
                                 .Plan({{"Cover", 9}})
                                 .Json();
    nlohmann::json& orders = project["renderingCondition"]["productionSchedules"][0]["orders"];
    orders = nlohmann::json::parse(R"([{"product": "Cover", "lotsize": 4, "deliveryTime": 150},
                                       {"product": "Cover", "lotsize": 3, "deliveryTime": 360},
                                       {"product": "Cover", "lotsize": 2, "deliveryTime": 500}])");
    orders[0]["daytime"] = 0;
    orders[1]["daytime"] = 300 * TICKS_PER_SECOND;
    orders[2]["daytime"] = 310 * TICKS_PER_SECOND;
    return project;
}

using ScheduledWork = DrawnFactory;

/// The first order runs 0 to 120 s, 30 s early. The press then waits: the second may not start before 300 s and is
/// done at 390 s, 30 s late. The third was free from 310 s but finds the press busy and runs 390 to 450 s, 50 s early.
/// Late 30 s in all, early 80 s, two on time; the signed deviations add to 30 - 80 = -50 s. The press stands idle
/// from 120 to 300 s for the sheets of the second order. An order's start and end in the summary are those of its first
/// cover's start and its last cover's end, not those of one cover: 0 to 120 s, 300 to 390 s and 390 to 450 s; its
/// input time is that of the plan, 0, 300 and 310 s of day 0.
TEST_F(ScheduledWork, ScheduledOrdersStartNoSoonerThanPlannedAndAreLateAsThePressAllows)
{
    runToTheEnd(scheduledCovers());
    EXPECT_EQ(result->BaseResult->Production, 9);
    EXPECT_EQ(result->BaseResult->Period, 450);
    EXPECT_EQ(spans("Cover press")["Working"], 270);
    const models::BaseResult& figures = *result->BaseResult;
    EXPECT_EQ(figures.DelayedDeliveryDate, 30);
    EXPECT_EQ(figures.MarginUpToDeliveryDate, 80);
    EXPECT_EQ(figures.OnTimeDeliveryCount, 2);
    EXPECT_EQ(figures.AbsStabilityOfDeliveryDate, 110);
    EXPECT_EQ(figures.StabilityOfDeliveryDate, -50);
    EXPECT_EQ(spans("Cover press")["Idling/InsufficientInputParts"], 180);
    std::vector<std::vector<double>> times;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        times.push_back({order.InputTime.value_or(-1), order.StartTime.value_or(-1), order.EndTime.value_or(-1)});
    EXPECT_EQ(times, (std::vector<std::vector<double>>{{0, 0, 120}, {300, 300, 390}, {310, 390, 450}}));
}

/// A drill of two places drills a bush in 15 s and a pin in 10 s after a set-up of 10 s, and it has a schedule: its two
/// washers, of 5 s each, from the start. Both places drill a washer 0-5 s; then one drills the bush 5-20 s and the
/// other sets up 5-15 s and drills a pin 15-25 s. The first sets up for the second pin 20-30 s, counting as that pin to
/// come, so the station, done with the first at 25 s, counts its pins done. Before, the place that had set up, at a
/// station with a schedule that held no more work, did not look for work again, and the run stood still at 30 s with
/// one pin of two; now it drills the pin 30-40 s.
TEST_F(ScheduledWork, AScheduledStationSetUpForItsLastPinDrillsIt)
{
    nlohmann::json project = FactoryDrawing("Bushes, pins and washers")
                                 .Station("Drill", {{"parallel", 2}})
                                 .Flow("Bush flow", "Bush")
                                 .Step("Drill bush", "Drill", 15)
                                 .Flow("Pin flow", "Pin")
                                 .Step("Drill pin", "Drill", 10)
                                 .Process({{"setup", 10.0}})
                                 .Flow("Washer flow", "Washer")
                                 .Step("Drill washer", "Drill", 5)
                                 .Activity({{"behavior", "P:WORKPLAN,0,2"}})
                                 .Plan({{"Bush", 1}, {"Pin", 2}, {"Washer", 2}})
                                 .Json();
    runToTheEnd(project);
    EXPECT_EQ(productionOf("Pin"), 2);
    EXPECT_EQ(result->BaseResult->Production, 1 + 2 + 2);
    EXPECT_EQ(result->BaseResult->Period, 40);
    EXPECT_EQ(result->BaseResult->Setuptime, 2 * 10);
    EXPECT_EQ(LeadSpans(*result),
              (std::vector<std::pair<double, double>>{{0, 5}, {0, 5}, {5, 20}, {15, 25}, {30, 40}}));
}

/// A press stamps a washer in 10 s and a shim in 6 s, and its schedule holds the order of each from the start. Each
/// place that is free takes the first order of the schedule that still has a piece to begin, and a piece counts for its
/// order as it begins. So one washer is stamped 0-10 s however many places the press has; three washers on two places
/// are stamped two 0-10 s and one 10-20 s; with a shim as well, the place free at 10 s stamps it 10-16 s while the
/// other stamps the last washer 10-20 s (the shim first gives 0-6 s, then a washer 6-16 s beside two 0-20 s). Before,
/// a place took the order of the schedule without counting the pieces that the other places had begun: the press
/// stamped one washer on each place, four of three on two places, and with the shim four washers and two shims by
/// 26 s.
TEST_F(ScheduledWork, AScheduledOrderIsMadeAsOftenAsOrderedWhateverThePlaces)
{
    struct Case
    {
        int Places;
        int Washers;
        int Shims;
        double Period;
    };
    for (const Case& c :
         {Case{1, 1, 0, 10}, Case{2, 1, 0, 10}, Case{3, 1, 0, 10}, Case{2, 3, 0, 20}, Case{2, 3, 1, 20}}) {
        SCOPED_TRACE(testing::Message() << c.Places << " places, " << c.Washers << " washers, " << c.Shims << " shims");
        FactoryDrawing drawing("Washers and shims");
        drawing.Station("Press", {{"parallel", c.Places}})
            .Flow("Washer flow", "Washer")
            .Step("Stamp washer", "Press", 10)
            .Activity({{"behavior", "P:WORKPLAN,0,0"}});
        std::vector<PlannedLot> lots{{"Washer", c.Washers}};
        if (c.Shims > 0) {
            drawing.Flow("Shim flow", "Shim").Step("Stamp shim", "Press", 6).Activity({{"behavior", "P:WORKPLAN,0,1"}});
            lots.push_back({"Shim", c.Shims});
        }
        runToTheEnd(drawing.Plan(lots).Json());
        EXPECT_EQ(productionOf("Washer"), c.Washers);
        if (c.Shims > 0) {
            EXPECT_EQ(productionOf("Shim"), c.Shims);
        }
        EXPECT_EQ(result->BaseResult->Production, c.Washers + c.Shims);
        EXPECT_EQ(result->BaseResult->Period, c.Period);
    }
}

/// As above, with a set-up of 4 s before the washers and a shim of 6 s that no schedule holds, and none ordered, or
/// one. A set-up does not count for the order, so every place that is free at 0 s finds a washer still to begin and
/// sets up for it 0-4 s; the washers are stamped 4-14 s, and a place whose washer has begun elsewhere meanwhile lets
/// its set-up go unused. The place left over on two places then takes the shim 4-10 s, as the schedule has nothing
/// more for the press.
TEST_F(ScheduledWork, EveryFreePlaceSetsUpForAScheduledWorkNotYetBegun)
{
    struct Case
    {
        int Places;
        int Washers;
        int Shims;
    };
    for (const Case& c : {Case{3, 1, 0}, Case{3, 2, 0}, Case{2, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.Places << " places, " << c.Washers << " washers, " << c.Shims << " shims");
        FactoryDrawing drawing("Washers and shims");
        drawing.Station("Press", {{"parallel", c.Places}})
            .Flow("Washer flow", "Washer")
            .Step("Stamp washer", "Press", 10)
            .Process({{"setup", 4.0}})
            .Activity({{"behavior", "P:WORKPLAN,0,0"}});
        std::vector<PlannedLot> lots{{"Washer", c.Washers}};
        if (c.Shims > 0) {
            drawing.Flow("Shim flow", "Shim").Step("Stamp shim", "Press", 6);
            lots.push_back({"Shim", c.Shims});
        }
        runToTheEnd(drawing.Plan(lots).Json());
        EXPECT_EQ(productionOf("Washer"), c.Washers);
        EXPECT_EQ(result->BaseResult->Production, c.Washers + c.Shims);
        EXPECT_EQ(result->BaseResult->Setuptime, c.Places * 4);
        EXPECT_EQ(result->BaseResult->Period, 14);
    }
}

} // namespace
} // namespace quorvik::engine::proof
