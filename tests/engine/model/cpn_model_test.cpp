/*
 * Builds small nets and checks what the model makes of them: arcs and their names, parallel-work
 * groups, shortest paths, adjusters and log times, then the geometry and unit helpers. The fixture
 * inherits the model, net and result from TestNet, and its helpers enter stations and ports in the
 * model's tables, where the calls under test find them by id. The later tests stand alone without
 * the fixture.
 */
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_poly_line.h"
#include "engine/kernel/test_net.h"
#include "engine/model/production_adjuster.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

struct CpnModelTest : testing::Test, TestNet
{
    WorkStation& AddStation(Symbol id, int units, double x = 0)
    {
        WorkStation& station = *Model.Make<WorkStation>(id, id, "Hall"_sym, id, UNBOUNDED, UNBOUNDED, UNBOUNDED, units,
                                                        x, 0.0, 1.0, 1.0, "", "", Model);
        Model.WorkStations().Add(id, station);
        Model.RegisterCpnElements(station);
        return station;
    }

    // A port has to agree in three places: its own x, the location stored under the same id, and
    // the station's list of port ids.
    void AddPort(Symbol id, WorkStation& station, double x)
    {
        Model.Ports().Add(id, Model.Make<Port>(id, id, id, x, 0.0, station, Model));
        Model.Locations().Add(id, MakeRef<CpnLocation>(x, 0));
        station.AddPortId(id);
    }
};

TEST_F(CpnModelTest, ArcsBetweenElementsAreNamedForBothAndDrawnOnce)
{
    WorkStation& saw = AddStation("Saw"_sym, 2);
    CpnTransition& transition = Net.Transition(0);
    Model.ConnectInputArc(transition, *saw.RoutedPlace());
    Model.ConnectOutputArc(transition, *saw.ReceivedPlace());
    Model.ConnectTransitionToStations(transition, {&saw});
    // Connecting the same station twice must add nothing: one routed arc, two stocks and two units
    // make 5, and duplicates would raise the count.
    Model.ConnectTransitionToStations(transition, {&saw});

    // The routed place feeds the transition already; the two other stocks and both units get a control arc.
    ASSERT_EQ(transition.InpArcs().Count(), 5);
    EXPECT_EQ(transition.InpArc(0).Name(), "net-Saw.inarc.0"_sym);
    EXPECT_EQ(transition.InpArc(4).Name(), "net-Saw.inarc.control.4"_sym);
    EXPECT_EQ(transition.OutArc(0).Name(), "Saw-net.outarc.0"_sym);
}

TEST_F(CpnModelTest, AParallelWorkIsCompleteWhenItsLastUnitHasLeft)
{
    const auto& units = AddStation("Saw"_sym, 2).WorkUnits();
    // Passing -1 opens a new group and returns its number; passing a number joins that group.
    const int group = Model.SetParallelWorKUnits(*units[0], -1);
    EXPECT_EQ(Model.SetParallelWorKUnits(*units[1], group), group);
    EXPECT_EQ(Model.SetParallelWorKUnits(*units[1], -1), group + 1);
    EXPECT_EQ(Model.CountParallelWorkUnits(group), 2);
    Model.RemoveParallelWorkTable(group, *units[0]);
    EXPECT_FALSE(Model.IsCompletedParallelWork(group));
    Model.RemoveParallelWorkTable(group, *units[1]);
    EXPECT_TRUE(Model.IsCompletedParallelWork(group));
}

TEST_F(CpnModelTest, StationsOffThePathGraphAreJoinedAtTheirNearestPorts)
{
    WorkStation& saw = AddStation("Saw"_sym, 1, 0);
    WorkStation& drill = AddStation("Drill"_sym, 1, 10);
    const auto path = [&] { return Model.CreateShortestDistancePath(nullptr, saw.Id(), drill.Id()); };
    EXPECT_THAT(path(), ElementsAre("Saw"_sym, "Drill"_sym));
    AddPort("far"_sym, drill, 11);
    AddPort("near"_sym, drill, 9);
    // Far was added first, but near is 9 from the saw against 11, so distance decides and not the
    // order of adding.
    EXPECT_THAT(path(), ElementsAre("Saw"_sym, "near"_sym));
    AddPort("back"_sym, saw, -1);
    AddPort("front"_sym, saw, 1);
    // Front at 1 and near at 9 are 8 apart; the other pairs are 10, 10 and 12.
    EXPECT_THAT(path(), ElementsAre("front"_sym, "near"_sym));
    EXPECT_EQ(Model.CalculateDistance({"back"_sym, "far"_sym, "near"_sym}), 14);
    EXPECT_EQ(Model.GetPlaceStation("near"_sym).Get(), &drill);
    EXPECT_EQ(Model.GetStationName("near"_sym), ""_sym);
}

TEST_F(CpnModelTest, AnAdjusterSharedByTwoStationsStaysOneAndStartsAfreshEachPeriod)
{
    WorkStation& saw = AddStation("Saw"_sym, 1);
    WorkStation& drill = AddStation("Drill"_sym, 1);
    ProductionAdjuster& adjuster = *Model.Make<ProductionAdjuster>(
        SlotSet<Ptr<PbomNode>>(), List<Ptr<WorkStation>>{&saw, &drill}, 100.0, 400.0, 2, 2, Model, Symbol());
    saw.AddProductionAdjuster(adjuster);
    drill.AddProductionAdjuster(adjuster);
    Complete();

    const auto run = Model.Clone(Result);
    const auto adjusterOf = [&](Symbol id) { return run->GetStation(id)->ProductionAdjusters()[0]; };
    ProductionAdjuster& copy = *adjusterOf(saw.Id());
    // Same address: the clone has one adjuster for both stations, as the original has, so
    // production booked through one counts for the other.
    EXPECT_EQ(adjusterOf(drill.Id()), &copy);
    EXPECT_FALSE(copy.HasProductionCapacity("Cut"_sym));

    CpnKernel kernel(*run, 0);
    kernel.Simulate({}, [](double) {});
    EXPECT_EQ(copy.StartTime(), 900);
    EXPECT_EQ(adjuster.StartTime(), 100);
    EXPECT_EQ(copy.GetProductionCapacity("Cut"_sym), 2);
    copy.IncreaseProduction(3, "Cut"_sym);
    // Making 3 with 2 left gives 0 and not -1.
    EXPECT_EQ(copy.GetProductionCapacity("Cut"_sym), 0);
}

TEST_F(CpnModelTest, RatesStayZeroWhenTheGoalsAreMetAtTimeZero)
{
    AddStation("Saw"_sym, 1);
    Model.Pbom().CountUpProduction("Shelf"_sym, 0, 1);
    Net.Starter(0);
    EXPECT_EQ(TestNet::Run(), 0);
    EXPECT_EQ(Model.Period(), 0);
    // The run has no length, so 0 divided by it would give NaN, which does not equal 0.
    EXPECT_EQ(Result.BaseResult.value().WorkRateOfStation, 0);
}

TEST(CpnModel, TheFirstLogIsDueAtTheOutputStartOrTheStartOfTheRun)
{
    // A run starting at 0 leaves the output start as it is, even -1; a run starting later than the
    // output start uses its own start.
    for (const auto& [outStart, start, due] :
         {std::tuple{-1.0, 0.0, -1.0}, {-1.0, 50.0, 50.0}, {100.0, 0.0, 100.0}, {100.0, 500.0, 500.0}}) {
        models::RenderingResult result(models::ExecMode::StatusLog);
        CpnModel model({.OutStartTime = outStart});
        model.SetResult(result);
        model.InitializeSettings(start);
        EXPECT_EQ(model.OutStatusTime(), due);
        EXPECT_EQ(model.OutPartTime(), model.Period());
    }
}

TEST(CpnModel, LengthFactorsAreExactDecimals)
{
    using enum UnitOfLength;
    // The factor turns a length in the second unit into the first: 1 km is 1000 m. An undefined
    // second unit counts as the millimetre, 0.1 cm; an undefined first unit gives 1 here.
    EXPECT_EQ(CpnModel::CalculateAlignmentOfLength(m, km), 1000);
    EXPECT_EQ(CpnModel::CalculateAlignmentOfLength(km, cm), 0.00001);
    EXPECT_EQ(CpnModel::CalculateAlignmentOfLength(cm, undefined), 0.1);
    EXPECT_EQ(CpnModel::CalculateAlignmentOfLength(undefined, km), 1);
}

TEST(CpnLocation, HeadingsAreWholeDegreesUpTo360)
{
    // The last case lies about 0.06 degrees below the x axis: 359.94 rounds up to 360 and is not
    // wrapped to 0.
    for (const auto& [x, y, heading] :
         {std::tuple{1.0, 0.0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {0, 0, 0}, {1, -0.001, 360}})
        EXPECT_EQ(CpnLocation::CalculateAngle({}, {x, y}), heading);
    EXPECT_EQ(CpnLocation(-3.2, 7.456).ToString(), "0\t7.46");
}

TEST(CpnPolyLine, MovingTheLastPointKeepsItsHeading)
{
    CpnPolyLine line;
    line.Add(MakeRef<CpnLocation>(0, 0), "a"_sym, nullptr, false, 0, 0);
    line.Add(MakeRef<CpnLocation>(0, 10), "b"_sym, nullptr, false, 10, 5);
    line.UpdateLastPosition(MakeRef<CpnLocation>(3, 4), 2);
    // Seen from (0, 0) the new point lies at about 53 degrees, but 90 is kept; the distance is
    // recomputed as 5, and at speed 2 that takes 2.5.
    EXPECT_EQ(std::tuple(line.Angle(1), line.Distance(1), line.TravelTime(1)), std::tuple(90, 5, 2.5));
    line.UpdateTransferTime(0, 1);
    EXPECT_EQ(line.TravelTime(1), 0);
}

} // namespace
} // namespace quorvik::engine
