/*
 * Checks the steps that follow the order book: work plans, releases, capacity limits, starting
 * state, prohibited times, station ties and sequences. Most tests share one converted shelf
 * project, in which createBRBOM must have run before a later step is called. The steps hand data
 * on through the conversion, such as WorkPlans, SequenceActs and FailureStationIds, and leave
 * their results on orders and stations. The sequence item tests at the end work on key texts and
 * need no flow.
 */
#include "converted_flow.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/orders/initial_state.h"
#include "engine/convert/orders/order_book.h"
#include "engine/convert/orders/planning.h"
#include "engine/convert/orders/relation_constraints.h"
#include "engine/convert/orders/station_schedules.h"
#include "engine/convert/processes/process_behavior.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/orders/work_plan.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/production_adjuster.h"
#include "models/document/conditions/station_status.h"
#include "support/errors.h"

namespace quorvik::engine::convert {

namespace {

/// Seven shelves: cut at the saw, then bored at the drill.
class PlansTest : public ConvertedFlow
{
protected:
    PlansTest() { factory = test::ShelfFactory(); }

    void convert()
    {
        prepare();
        createBRBOM(cv(), *project);
    }

    // Runs the steps in a fixed order after the conversion. createStationSchedule comes last and
    // gives the collected work plans to orders and stations.
    void schedule()
    {
        convert();
        createCanStartWorkingTimesOfStations(cv());
        setStationSequence(cv());
        createProductShippingPlan(cv());
        createStationSchedule(cv());
    }

    // A station without any schedule counts as 0 plans, so a test need not know whether an empty
    // one was made.
    int plannedWorksAt(const std::string& station)
    {
        const Ptr<Schedule> plans = stationOf(station).Schedule();
        return plans ? plans->WorkPlans().Count() : 0;
    }

    const PrdInstruction& order(int index) { return *book().GetPrdInstruction(index); }
};

TEST_F(PlansTest, WorkPlansGoToTheOrdersTheyName)
{
    // The last field is the index of the order, counted from 0. The plan at the saw names order 0,
    // and the one at the drill names order 5.
    factory.ActivityOf("Cut").SetBehavior("P:WORKPLAN,600,0");
    factory.ActivityOf("Bore").SetBehavior("P:WORKPLAN,60,5");
    schedule();

    // Both plans are collected, whether their order exists or not. The one for order 5 then
    // reaches no station, and no exception is thrown.
    ASSERT_EQ(cv().WorkPlans.Count(), 2);
    EXPECT_EQ(plannedWorksAt("Saw"), 1);
    // The order book has fewer orders than that.
    EXPECT_EQ(plannedWorksAt("Drill"), 0);
    EXPECT_TRUE(order(0).IsScheduledProcess("Shelf.0"_sym));
    EXPECT_TRUE(order(0).IsDecidedChargeStation("Shelf.0"_sym, stationOf("Saw")));
}

TEST_F(PlansTest, OrderIndexMustBeAWholeNumber)
{
    factory.ActivityOf("Cut").SetBehavior("P:WORKPLAN,600,first");
    // The text "first" passes the conversion unread; it fails only when createStationSchedule
    // needs a number.
    convert();
    EXPECT_THROW(createStationSchedule(cv()), FormatError);
}

TEST_F(PlansTest, SecondStationForAProcessOfAnOrderLeavesNeitherInCharge)
{
    factory.ActivityOf("Cut").SetBehavior("P:WORKPLAN,0,0");
    const auto atDrill = MakeRef<models::StationActivity>();
    atDrill->SetProcess(factory.ProcessNamed("Cut"));
    atDrill->SetStation(factory.StationNamed("Drill"));
    // Names order 0 as the plan at the saw does, so the same process of the same order is planned
    // at two stations.
    atDrill->SetBehavior("P:WORKPLAN,100,0");
    factory.Build()->StationActivities().Add(atDrill);
    schedule();

    EXPECT_EQ(plannedWorksAt("Saw"), 1);
    EXPECT_EQ(plannedWorksAt("Drill"), 1);
    // Both stations keep their plan, but the order names no station for the process, not even the
    // one planned earlier.
    EXPECT_FALSE(order(0).HasChargeStations("Shelf.0"_sym));
}

TEST_F(PlansTest, OrdersOfAProductReleasedByTimeAreAllReleasedInTheirOrder)
{
    // An order without a time may go at once, but the releases keep the order of the plan: the third follows the one
    // at 60 s. The goal of seven takes three more orders, copied without a time.
    factory.Plan().Orders().Clear();
    // 10,000,000 ticks make a second, so 600,000,000 is 60 s and 1,200,000,000 is 120 s.
    for (const std::optional<std::int64_t> ticks :
         {std::optional<std::int64_t>(0), std::optional<std::int64_t>(600'000'000), std::optional<std::int64_t>(),
          std::optional<std::int64_t>(1'200'000'000)}) {
        const auto order = factory.Plan().Orders().AddNew(factory.ProductNamed("Shelf"));
        // With one shelf per order the four orders cover 4 of the 7, which leaves the three copies
        // with the indexes 4 to 6.
        order->SetLotsize(1);
        order->SetDaytime(ticks);
    }
    convert();
    createInputSchedule(cv());

    List<std::pair<int, double>> released;
    for (const Ref<InputPlan>& plan : model().InputPlans())
        released.emplace_back(plan->OrderIndex, plan->Time);
    // A missing time reads 0. The list is in order of index, not of time: order 2 with 0 stands
    // after order 1 with 60.
    EXPECT_EQ(released, (List<std::pair<int, double>>{{0, 0}, {1, 60}, {2, 0}, {3, 120}, {4, 0}, {5, 0}, {6, 0}}));
}

TEST_F(PlansTest, AdjustmentBlockLimitsTheNamedWorkStations)
{
    project = factory.Build();
    // The line ends are mixed on purpose of the test data: \r\n, \n and a lone \r all separate
    // entries. Only the first two entries take effect. Those with -1, with "soon", with too few
    // fields or with "Paint" add nothing, and the next line that starts with $$ ends the block, so
    // its 0,1 entry is not taken either.
    project->SetDesc("intro\r\n$$PRODUCTION_ADJUSTMENT_SETTINGS\r\nHall,Saw-Drill,0,5\n,Drill,3600,2\r"
                     "Hall,Saw,-1,5\nHall,Saw,soon,5\nHall,Saw,0\nHall,Saw,0,5,Paint\n"
                     "$$FAILURE_STATIONS\nHall,Saw,0,1");
    convert();
    createProductionAdjusters(cv(), *project);

    ASSERT_EQ(stationOf("Saw").ProductionAdjusters().Count(), 1);
    ASSERT_EQ(stationOf("Drill").ProductionAdjusters().Count(), 2);
    // "Saw-Drill" gives one adjuster that both stations hold, not two equal ones, so they share
    // its limit. The drill's second adjuster comes from its own entry.
    EXPECT_EQ(stationOf("Saw").ProductionAdjusters()[0], stationOf("Drill").ProductionAdjusters()[0]);
    // 86,400 s is one day, which the entries themselves do not state.
    EXPECT_EQ(stationOf("Saw").ProductionAdjusters()[0]->SpanTime(), 86'400);
    // A later start begins with the day's work done.
    EXPECT_EQ(stationOf("Saw").GetProductionCapacity("Shelf.0"_sym), 5);
    EXPECT_EQ(stationOf("Drill").ProductionAdjusters()[1]->GetProductionCapacity("Shelf.1"_sym), 0);
}

TEST_F(PlansTest, StationsStartIdleOrFailedAndWithStock)
{
    models::StationStatus status;
    const auto stock = status.Inventories().AddNew();
    stock->SetPart(factory.ProcessNamed("Cut").Inputs().front()->Materials().front()->Part());
    stock->SetInputStock(3);
    convert();
    // Failed stations are known by the output id of their work unit. The id has to be in the set
    // before initializeStations reads it; the saw is not entered and starts idle.
    cv().FailureStationIds.Add(stationOf("Drill").WorkUnits().front()->OutputId());

    setInitialInventories(cv(), stationOf("Saw"), status.Inventories());
    initializeStations(cv(), 0);

    // A stock of 3 becomes three tokens, one for each piece.
    EXPECT_EQ(stationOf("Saw").ReceivedPlace()->Tokens().Count(), 3);
    EXPECT_EQ(stationOf("Saw").WorkUnits().front()->Status(), StationStatusCode::Idling);
    EXPECT_EQ(stationOf("Drill").WorkUnits().front()->Status(), StationStatusCode::Failure);
}

TEST_F(PlansTest, StationIgnoresStockOfPartsItDoesNotUse)
{
    models::StationStatus status;
    const auto stock = status.Inventories().AddNew();
    stock->SetPart(factory.ProcessNamed("Cut").Inputs().front()->Materials().front()->Part());
    stock->SetInputStock(3);
    convert();
    // The stock is the raw part of Cut, which Bore does not take in, so the drill gets no token
    // and no exception is thrown.
    setInitialInventories(cv(), stationOf("Drill"), status.Inventories());
    EXPECT_TRUE(stationOf("Drill").ReceivedPlace()->Tokens().IsEmpty());
}

TEST_F(PlansTest, ProhibitedTimesKeepTheirKindOrBecomeBands)
{
    models::StationStatus status;
    // The entries hold start, end and kind. The first leaves the kind at 0, the second has kind 2,
    // and the third has no end and must leave no trace.
    status.WorkProhibitedTimes().Add({0, 100});
    status.WorkProhibitedTimes().Add({200, 300, 2});
    status.WorkProhibitedTimes().Add({5});
    convert();
    WorkStation& saw = static_cast<WorkStation&>(stationOf("Saw"));
    setWorkProhibitedTimes(cv(), saw, status.WorkProhibitedTimes(), 1000);

    // Kind 0 only holds work back until its end; the other becomes a band of the schedule.
    EXPECT_EQ(saw.WorkProhibitedTime(), 1100);
    ASSERT_TRUE(saw.Schedule());
    const List<WorkProhibitedTime>& bands = saw.Schedule()->WorkProhibitedTimes();
    ASSERT_EQ(bands.Count(), 1);
    EXPECT_EQ(bands[0].Start, 1200);
    EXPECT_EQ(bands[0].End, 1300);
    // The kind in the schedule is one lower than in the document: 2 becomes 1.
    EXPECT_EQ(bands[0].Kind, 1);
}

TEST_F(PlansTest, TiesToTheFirstProcessNeedNoRouting)
{
    convert();
    PrdInstruction& first = *book().GetPrdInstruction(0);
    first.SetChargeStations("Shelf.0"_sym, stationOf("Saw"));
    // No process comes before Shelf.0, so there is no station to work out, and the later Shelf.1
    // must stay untouched.
    correspondRelationConstraint(book(), first, "Shelf.0"_sym);
    EXPECT_FALSE(first.HasChargeStations("Shelf.1"_sym));

    // The process before is already with a station that has no routing for it: accepted.
    first.SetChargeStations("Shelf.1"_sym, stationOf("Drill"));
    EXPECT_NO_THROW(correspondRelationConstraint(book(), first, "Shelf.1"_sym));
    EXPECT_TRUE(isValidStationConstraint(first, "Shelf.0"_sym, "Shelf.1"_sym));
}

TEST_F(PlansTest, TieWithoutARouteToItIsAConflict)
{
    convert();
    PrdInstruction& first = *book().GetPrdInstruction(0);
    // Unlike in the test before, Shelf.0 has no station yet. One would have to be found through a
    // routing to the drill, and there is none.
    first.SetChargeStations("Shelf.1"_sym, stationOf("Drill"));
    EXPECT_EQ(test::ErrorOf([&] { correspondRelationConstraint(book(), first, "Shelf.1"_sym); }),
              "Conflicting station constraints.");
}

TEST_F(PlansTest, AssemblyCannotBeTied)
{
    // A further process now feeds the flow. The tie fails with a message of its own, so a caller
    // can tell this case from a missing route.
    factory.FedBy("Plane", "Saw", 5);
    convert();
    PrdInstruction& first = *book().GetPrdInstruction(0);
    first.SetChargeStations("Shelf.1"_sym, stationOf("Drill"));
    EXPECT_EQ(test::ErrorOf([&] { correspondRelationConstraint(book(), first, "Shelf.1"_sym); }),
              "Conflicting ProductionProcess and station constraints of Order.");
}

TEST_F(PlansTest, SequenceOfAStationThatIsNotThereIsIgnored)
{
    convert();
    Placement& placement = *(*node("Shelf.0").GetPlacements(stationOf("Saw")))[0];
    // Entered by hand, since a conversion of this project has no such station. setStationSequence
    // has to pass over an id it cannot find instead of throwing.
    cv().SequenceActs.GetOrAdd("Shelf.0"_sym)
        .push_back({.StationId = "0\tNowhere"_sym, .Keys = {"SQ,1,-1"}, .Place = placement});
    EXPECT_NO_THROW(setStationSequence(cv()));
}

TEST(SequenceItemsTest, KeysAreNotedForTheStation)
{
    models::Project project("P");
    CpnModel model{ModelSettings{}};
    AssetTables tables;
    Conversion conversion(project, model, tables);
    Placement placement;

    // False goes with keys that were noted. The C item is skipped, "*" is stored as -1, and the
    // missing count of SQ,3 as 0.
    EXPECT_FALSE(trySetQvkSequence(conversion, "P.0"_sym, "S1"_sym, placement, "C:X>0;S:SQ,2,*;SQ,3"));
    ASSERT_EQ(conversion.SequenceActs.At("P.0"_sym).Count(), 1);
    const SequenceAct& act = conversion.SequenceActs.At("P.0"_sym)[0];
    EXPECT_EQ(act.StationId, "S1"_sym);
    EXPECT_EQ(act.Keys, (List<std::string>{"SQ,2,-1", "SQ,3,0"}));

    // True goes with nothing noted: X is no step number, and P.1 does not even get an empty entry.
    EXPECT_TRUE(trySetQvkSequence(conversion, "P.1"_sym, "S1"_sym, placement, "SQ,X"));
    EXPECT_FALSE(conversion.SequenceActs.Contains("P.1"_sym));
}

TEST(SequenceItemsTest, OnlyALoneStarMeansAStepWithoutCount)
{
    // A count may be a formula: its products keep their "*".
    EXPECT_EQ(generateSequenceCondition({"SQ", "1", "Press.Blank.INSTOCK*2"}), "SQ,1,Press.Blank.INSTOCK*2");
    EXPECT_EQ(generateSequenceCondition({"SQ", "2", "Press.Blank.INSTOCK * 3 / 2"}),
              "SQ,2,Press.Blank.INSTOCK * 3 / 2");
    // Blanks around the star do not matter; it counts as alone as long as nothing else stands in
    // the field.
    EXPECT_EQ(generateSequenceCondition({"SQ", "3", " * "}), "SQ,3,-1");
    EXPECT_EQ(generateSequenceCondition({"SQ", "4", "*"}), "SQ,4,-1");
    EXPECT_EQ(generateSequenceCondition({"SQ", "5"}), "SQ,5,0");
}

TEST(SequenceItemsTest, PriorityAndSequenceKeysInSelectionsAndFinishModes)
{
    // A missing last field is filled in with 1.
    EXPECT_EQ(generateSelectCondition("PR,1,2"), "PR,1,2,1");
    // The sequence key is taken out but the plus sign stays, so whoever splits this text again
    // meets an empty last piece.
    EXPECT_EQ(generateSelectCondition("FI+SQ,A"), "FI+");
    ProcessBehavior behavior;
    // Reading the two F items throws nothing and ends with Finish at Undefined.
    parseProcessBehavior("F:TBE;F:X", behavior);
    EXPECT_EQ(behavior.Finish, FinishMode::Undefined);
}

} // namespace

} // namespace quorvik::engine::convert
