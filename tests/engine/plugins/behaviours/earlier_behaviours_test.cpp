/*
 * Drives the simple and advanced vehicle behaviours, the conveyor and the departure schedule
 * against a fake owner and a fake model. Apart from the schedule and speed tests, a test sets
 * parameters and units first, lets Convert read them, then calls AgentOrUnitSituationChanged and
 * checks what the behaviour asked for: routes, scheduled actions, status reports or the next event
 * time. The fakes keep their records for the whole test, so the steps within one build on each
 * other, and a count or list covers everything that happened before it.
 */
#include "engine/plugins/behaviours/advanced_agv.h"
#include "engine/plugins/behaviours/simple_agv.h"
#include "engine/plugins/behaviours/transport_schedule.h"
#include "plug_in_fakes.h"

#include <gtest/gtest.h>

namespace quorvik::engine::behaviour_testing {
namespace {

// Builds one arc whose nodes keep the order of the list; each symbol fills both fields of its
// node, so tests can use one name for both.
CvPlugInArc arcThrough(std::initializer_list<Symbol> nodes)
{
    CvPlugInArc arc{{"Arc"_sym, "Arc"_sym}, "Layout"_sym, {}};
    for (const Symbol node : nodes)
        arc.CvPlugInNodes.push_back({node, node});
    return arc;
}

TEST(TransportSchedule, TheDeparturesComeInTurnAndThenADayLater)
{
    // An empty schedule answers -1. With 3600 and 7200 added, the two updates pass over both
    // departures of the first day, so the next is 3600 + 86400 = 90000, then 7200 + 86400 = 93600,
    // then 3600 + 2 * 86400 = 176400. Reading a departure also moves on to the following one.
    TransportSchedule schedule;
    EXPECT_EQ(schedule.GetNextTransportTime(), -1.0);
    schedule.Add(3600.0);
    schedule.Add(7200.0);
    schedule.UpdateNextTransportTime();
    schedule.UpdateNextTransportTime();
    EXPECT_EQ(schedule.GetNextTransportTime(), 90000.0);
    EXPECT_EQ(schedule.GetNextTransportTime(), 93600.0);
    EXPECT_EQ(schedule.GetNextTransportTime(), 176400.0);
}

class SimpleAgvTest : public ::testing::Test
{
protected:
    // The vehicle keeps a pointer to the owner, which is declared before it and so outlives it.
    SimpleAgvTest() { agv.SetOwner(&owner); }

    FakeNvnModel model;
    FakeAgentOwner owner;
    SimpleAgv agv;
};

TEST_F(SimpleAgvTest, ALoadedVehicleAtItsWaitUnitWaitsForTheDeparturesOfTheDay)
{
    // Two departures come out of these three rows: 08:30 is 30600 s, "late" is skipped, and the
    // last row counts as 09:00, 32400 s, without its day and seconds.
    owner.StringTables.Add("TransportTable"_sym,
                           {{{"Time"_sym, "08:30"}}, {{"Time"_sym, "late"}}, {{"Time"_sym, "1.09:00:30"}}});
    owner.Values.Add("Speed"_sym, "DOUBLE", "1.5");
    // With this length code the path gets its speed times 1000, 1.5 becoming 1500, while
    // GetMovingSpeed still answers the plain parameter.
    model.LengthCode = 4;
    CvPlugInAgent definition;
    definition.CvOperationArea.push_back(arcThrough({"W"_sym}));
    agv.Convert(model, definition);
    ASSERT_EQ(model.Paths.Count(), 1);
    EXPECT_EQ(model.Paths[0].Kind, "Mobile");
    EXPECT_EQ(model.Paths[0].Speed, 1500.0);
    EXPECT_EQ(model.Paths[0].SegmentLength, 1.0);
    EXPECT_EQ(agv.GetMovingSpeed(), 1.5);
    ASSERT_EQ(model.InitialPositions, List<Symbol>{"W"_sym});
    // The fake creates units with a wait count of 0, so -1 shows that the behaviour changed it.
    EXPECT_EQ(model.Units.at(0).EnableWaitAgentCount(), -1);

    owner.Here = "W"_sym;
    owner.Loaded.Add("P"_sym, {{"P1"_sym, "P"_sym}});
    // The time passed in stays 0, so it is the call itself that takes the next departure. The
    // third is the first one a day later: 30600 + 86400 = 117000.
    for (const double departure : {30600.0, 32400.0, 117000.0}) {
        agv.AgentOrUnitSituationChanged(model, 0.0);
        EXPECT_EQ(agv.NextEventTime(), departure);
    }

    // Time off goes before the timetable: the next event is the model's restart time, not a
    // departure. The single report also shows that the three waits above reported nothing.
    model.WorkingTime = WorkingTimeCode::DayOff;
    model.NextStartOperationTime = 200000.0;
    agv.AgentOrUnitSituationChanged(model, 150000.0);
    EXPECT_EQ(agv.NextEventTime(), 200000.0);
    EXPECT_EQ(owner.Reports, (List<OwnerStatusReport>{{AgentStatusCode::DayOff, 150000.0, Symbol()}}));

    // A row without a "Time" entry makes Convert throw, unlike a row whose time cannot be read.
    owner.StringTables.At("TransportTable"_sym).push_back({{"From"_sym, "08:00"}});
    SimpleAgv other;
    other.SetOwner(&owner);
    EXPECT_THROW(other.Convert(model, definition), ArgumentError);
}

TEST_F(SimpleAgvTest, ItStartsAtTheFirstWaitUnitWithRoomForIt)
{
    // This owner keeps the default Idling status; not being Resting is all that sets it apart from
    // the other one.
    FakeAgentOwner working;
    FakeAgentOwner resting;
    resting.Status = AgentStatusCode::Resting;
    struct Case
    {
        List<Ptr<IPlugInAgentOwner>> onFirst;
        int waitCount;
        Symbol start;
    };
    // One resting agent leaves room when the count is 2, fills the unit when it is 1, and does not
    // fill it when it is -1. An agent that is not resting turns the vehicle away even at -1.
    const Case cases[] = {
        {{&resting}, 2, "W1"_sym},  {{&resting}, 1, "W2"_sym},         {{&resting}, -1, "W1"_sym},
        {{&working}, -1, "W2"_sym}, {{&owner, &working}, 1, "W1"_sym}, // itself first: the others do not count
    };
    for (const auto& [onFirst, waitCount, start] : cases) {
        // A new model for each case keeps InitialPositions down to the one entry under test. W2 is
        // empty and has a count of -1, so it can take the vehicle whenever W1 cannot.
        FakeNvnModel factory;
        factory.AddUnit("WAIT_UNIT"_sym, "W1"_sym, waitCount).OnUnit.AddAll(onFirst);
        factory.AddUnit("WAIT_UNIT"_sym, "W2"_sym, -1);
        SimpleAgv vehicle;
        vehicle.SetOwner(&owner);
        vehicle.Convert(factory, {});
        EXPECT_EQ(factory.InitialPositions, List<Symbol>{start}) << waitCount;
    }
}

TEST_F(SimpleAgvTest, ItDrivesToTheNearestUnitAlongItsArcsUnlessItHasWorkHere)
{
    // From W the distances are 30 to S1, 10 to S2 and 5 to S3. S3 would win on distance alone, but
    // the arc below leaves it out, so S2 is the expected goal.
    model.Locations = {{"W"_sym, {0, 0}}, {"S1"_sym, {30, 0}}, {"S2"_sym, {10, 0}}, {"S3"_sym, {5, 0}}};
    FakeFunctionUnit& waitUnit = model.AddUnit("WAIT_UNIT"_sym, "W"_sym, -1);
    model.AddUnit("LOAD_UNIT"_sym, "S1"_sym);
    model.AddUnit("LOAD_UNIT"_sym, "S2"_sym);
    model.AddUnit("LOAD_UNIT"_sym, "S3"_sym); // near, but off the vehicle's arcs
    model.Ways[{"W"_sym, "S1"_sym}] = {"W"_sym, "S2"_sym, "S1"_sym};
    CvPlugInAgent definition;
    definition.CvOperationArea.push_back(arcThrough({"W"_sym, "S2"_sym, "S1"_sym}));
    agv.Convert(model, definition);

    // A short load here waits for more parts until the station has made them all.
    const auto load = MakeRef<AgentAction>(AgentActionCode::Load, "W"_sym);
    // Two parts are wanted and none is on board, which makes the load short.
    load->TransportWorks.push_back({.PartId = "P"_sym, .Quantity = 2});
    waitUnit.AddAgentAction(load);
    owner.Here = "W"_sym;
    agv.AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_TRUE(owner.Routes.IsEmpty());

    // The fake looks at the part only, so this one entry ends the wait for P at whichever station
    // is asked about.
    model.Completed.Add("P"_sym);
    agv.AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_EQ(owner.Routes, (List<List<Symbol>>{{"W"_sym, "S2"_sym}}));

    AgentActionMap actions;
    // The owner still holds the route of the original, so a count of 1 afterwards means that the
    // copy added none.
    const Ref<IPlugInAgent> copy = agv.Clone(model, actions);
    copy->SetOwner(&owner);
    copy->AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_EQ(owner.Routes.Count(), 1); // the copy serves nothing
}

class AdvancedAgvTest : public ::testing::Test
{
protected:
    AdvancedAgvTest()
    {
        agv.SetOwner(&owner);
        model.AddUnit("WAIT_UNIT"_sym, "W"_sym, -1);
    }

    // Kept out of the constructor so that a test can set parameters before the conversion reads
    // them.
    void convert()
    {
        CvPlugInAgent definition;
        definition.CvPlugInAgentUnits.push_back({"CHARGING_POINT_UNIT"_sym, "C"_sym});
        agv.Convert(model, definition);
    }

    /// Ends a move of `distance`, which the vehicle pays for when it ends.
    void drive(IPlugInAgent& vehicle, double distance)
    {
        // The owner holds the action as its previous one, so it stays alive after the call and
        // later decisions can look at it.
        owner.Previous = MakeRef<AgentAction>(AgentActionCode::Move, "S1"_sym);
        owner.Previous->GoalValue = distance;
        vehicle.ActionEnded(model, 0.0, *owner.Previous);
    }

    FakeNvnModel model;
    FakeAgentOwner owner;
    AdvancedAgv agv;
};

TEST_F(AdvancedAgvTest, TheSpeedDependsOnHowManyPartsAreOnBoard)
{
    // Rows of the two tables belong together by index: 0 parts give 1.0 and 2 parts give 0.5. One
    // part matches no row and falls back to the default of 0.8, not to the row below it.
    owner.IntTables.Add("MoveSpeedTable"_sym, {{{"Quantity"_sym, 0}}, {{"Quantity"_sym, 2}}});
    owner.DoubleTables.Add("MoveSpeedTable"_sym, {{{"MoveSpeed"_sym, 1.0}}, {{"MoveSpeed"_sym, 0.5}}});
    owner.Values.Add("DefaultMoveSpeed"_sym, "DOUBLE", "0.8");
    EXPECT_EQ(agv.GetMovingSpeed(), 1.0);
    owner.Loaded.Add("P"_sym, {{"P1"_sym, "P"_sym}});
    EXPECT_EQ(agv.GetMovingSpeed(), 0.8);
    owner.Loaded.Add("Q"_sym, {{"Q1"_sym, "Q"_sym}});
    EXPECT_EQ(agv.GetMovingSpeed(), 0.5);
}

TEST_F(AdvancedAgvTest, AtTheThresholdItChargesToFull)
{
    owner.Values.Add("PowerConsumption"_sym, "DOUBLE", "10");
    convert();
    EXPECT_EQ(model.InitialPositions, List<Symbol>{"W"_sym});
    EXPECT_TRUE(agv.IsEnabledPassing());
    owner.Here = "S1"_sym;
    // 600 at 10 per 1 % uses up 60 %, which leaves 40 %.
    drive(agv, 600.0);
    agv.AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_TRUE(owner.Schedule.IsEmpty()); // no threshold, no charging

    // Added after the conversion, yet it takes effect at the next call, so the threshold has to be
    // looked up at decision time. 40 % is below 50 %.
    owner.Values.Add("ThresholdOfChageRate"_sym, "DOUBLE", "50");
    agv.AgentOrUnitSituationChanged(model, 0.0);
    ASSERT_EQ(owner.Schedule.Count(), 1);
    AgentAction& charge = *owner.Schedule[0];
    EXPECT_EQ(charge.WorkPoint, "C"_sym);
    EXPECT_EQ(charge.ActionStatusCode, ActionStatusCode::Firing);
    EXPECT_DOUBLE_EQ(charge.Worktime, 3600.0); // 60 % at 1 % a minute

    // The copy has no charge action.
    AgentActionMap actions;
    const Ref<IPlugInAgent> copy = agv.Clone(model, actions);
    copy->SetOwner(&owner);
    // Emptied first, so that an entry found later could only come from the copy.
    owner.Schedule.Clear();
    drive(*copy, 600.0);
    copy->AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_TRUE(owner.Schedule.IsEmpty());
    EXPECT_EQ(copy->GetResultAtIntervalTime(0.0), std::nullopt);
    EXPECT_EQ(copy->AssetInfoProperty(), "");
}

TEST_F(AdvancedAgvTest, AnEmptyVehicleReturnsToItsWaitUnitAndSitsOutTheTimeOff)
{
    owner.Values.Add("ReturnToWaitUnit"_sym, "BOOL", "true");
    convert();
    owner.Here = "S1"_sym;
    // With a part on board the vehicle stays where it is, although the return is switched on.
    owner.Loaded.Add("P"_sym, {{"P1"_sym, "P"_sym}});
    agv.AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_TRUE(owner.Routes.IsEmpty());

    owner.Loaded.Clear();
    agv.AgentOrUnitSituationChanged(model, 0.0);
    EXPECT_EQ(owner.Routes, (List<List<Symbol>>{{"S1"_sym, "W"_sym}}));

    // The fake owner only records routes, so the test has to put the vehicle at its wait unit
    // itself.
    owner.Here = "W"_sym;
    model.WorkingTime = WorkingTimeCode::OutOfHours;
    model.NextStartOperationTime = 3600.0;
    agv.AgentOrUnitSituationChanged(model, 100.0);
    EXPECT_EQ(agv.NextEventTime(), 3600.0);
    EXPECT_EQ(owner.Reports, (List<OwnerStatusReport>{{AgentStatusCode::OutOfHours, 100.0, Symbol()}}));
}

TEST(SimpleConveyor, ItBuildsItsOwnPathInTheModelsUnit)
{
    FakeNvnModel model;
    // With this length code the speed is multiplied by 100, 0.5 becoming 50, while the segment
    // length of 2 goes through unscaled.
    model.LengthCode = 3;
    FakeAgentOwner owner;
    owner.Values.Add("Speed"_sym, "DOUBLE", "0.5");
    owner.Values.Add("Length"_sym, "DOUBLE", "2");
    SimpleConveyor conveyor;
    conveyor.SetOwner(&owner);
    CvPlugInAgent definition;
    definition.CvOperationArea.push_back(arcThrough({"N1"_sym, "N2"_sym}));
    conveyor.Convert(model, definition);
    ASSERT_EQ(model.Paths.Count(), 1);
    EXPECT_EQ(model.Paths[0].Kind, "Stationary");
    EXPECT_EQ(model.Paths[0].Speed, 50.0);
    EXPECT_EQ(model.Paths[0].SegmentLength, 2.0);
    EXPECT_EQ(conveyor.GetMovingSpeed(), 0.5);
}

} // namespace
} // namespace quorvik::engine::behaviour_testing
