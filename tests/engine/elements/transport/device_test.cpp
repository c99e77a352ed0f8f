/*
 * Runs devices through small simulated floors and compares the moment they are free again with
 * times worked out by hand. A test builds the floor, adds a device, gives it an activity through
 * Order, registers probes with At and only then calls Simulate, which carries out the orders and
 * probes in time order. The expected times are sums of distance over speed and of handling time
 * per part, so a changed route or an extra wait shows up as a wrong total. A few tests call the
 * break, station, sequence or clone methods directly instead.
 */
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/devices/robot.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/shop_floor.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "support/errors.h"

#include <gmock/gmock.h>

#include <cmath>

namespace quorvik::engine {
namespace {

using enum TaskCode;

/// One working period from midnight, and another after a rest.
Shift shiftWithRest(double restStart, double restEnd, FinishMode mode)
{
    // The gap between the two periods is the rest: the first ends with the stop code REST, the
    // second at 80000 with OUTOFHOUR. The finish mode applies to both ends. With 10 and 100 the
    // device works up to 10, rests for 90 and goes on at 100.
    Shift shift;
    shift.AddUpTime(0, restStart, mode, StopCode::REST);
    shift.AddUpTime(restEnd, 80000, mode, StopCode::OUTOFHOUR);
    return shift;
}

// ---- Moving

class DeviceMoveTest : public testing::Test, public ShopFloor
{
protected:
    // The road from A to C measures 30 + 40 = 70, the straight line only 50. At speed 10 that is 7
    // against 5, so an arrival time tells which way the device took.
    DeviceMoveTest()
    {
        AddNode("A", 0, 0);
        AddNode("B", 30, 0);
        AddNode("C", 30, 40);
        AddArc("A", "B");
        AddArc("B", "C");
    }

    // Registers a probe, so it has to be called before Simulate. The device is captured by
    // reference and must outlive the run, and the place is looked up only when the probe fires.
    void expectAt(double time, const Device& device, std::string_view placeId)
    {
        At(time, [=, this, &device] { EXPECT_EQ(*device.Location(), *Model().GetLocation(Symbol(placeId))) << time; });
    }
};

TEST_F(DeviceMoveTest, AWorkerFollowsTheRoadSegmentBySegment)
{
    Worker& worker = AddWorker("worker", "A", 10);
    OrderMove(worker, "C");
    // At speed 10 the worker has covered 50 by now: the 30 to B and 20 more towards C, hence (30,
    // 20) and a heading of 90. It has left A-B, which must no longer list it, or it would go on
    // blocking that arc.
    At(5, [&] {
        EXPECT_EQ(*worker.Location(), CpnLocation(30, 20));
        EXPECT_EQ(worker.Angle(), 90);
        EXPECT_EQ(worker.sortedCurrentArcIds(), Ids("B-C"));
        EXPECT_TRUE(Graph().GetArc("A-B"_sym)->Devices().IsEmpty());
        EXPECT_EQ(worker.GetCurrentLayoutId(), "floor");
    });
    Simulate();

    // 70 at speed 10. On arrival the angle is back at 0, the load place has come along to C, and
    // no token is left in the model's list of moving ones.
    EXPECT_EQ(FreeSince(worker), 7);
    EXPECT_EQ(worker.WorkPoint(), "C");
    EXPECT_EQ(worker.Angle(), 0);
    EXPECT_EQ(*worker.LoadPartPlace()->Location(), CpnLocation(30, 40));
    EXPECT_TRUE(Model().MoveTokens().IsEmpty());
}

TEST(DeviceSpeedTest, SpeedIsInMetresAndATransferTimeOverridesIt)
{
    struct Case
    {
        double Limit;
        std::optional<double> TransferTime;
        double AtB;
        double AtC;
    };
    // The roads measure 10 m and 30 m and the speed is 2 m/s. A limit of 1000 mm/s on the second
    // gives 5 + 30 = 35, and a limit of 0 means none, so 5 + 15 = 20. A transfer time of 60 covers
    // the whole 40 m and overrides speed and limit: B is reached after a quarter of it, at 15.
    for (const Case& expected :
         {Case{1000, std::nullopt, 5, 35}, Case{1000, 60, 15, 60}, Case{0, std::nullopt, 5, 20}}) {
        ShopFloor floor(UnitOfLength::mm);
        floor.AddNode("A", 0, 0);
        floor.AddNode("B", 10000, 0);
        floor.AddNode("C", 40000, 0);
        floor.AddArc("A", "B");
        floor.AddArc("B", "C", ShopFloor::ONE_WAY, expected.Limit);
        Worker& worker = floor.AddWorker("worker", "A", 2);
        floor.Order(worker, floor.AddTransport(worker, {MoveTo("C", expected.TransferTime)}));
        floor.At(expected.AtB, [&] { EXPECT_EQ(worker.Location()->X(), 10000); });
        floor.Simulate();
        EXPECT_DOUBLE_EQ(floor.FreeSince(worker), expected.AtC) << expected.Limit;
    }
}

/// Work is done on the spot that its command gives, which may lie off the node it names.
TEST(DeviceWorkSpotTest, TheLastStepLeadsFromTheRoadToTheSpot)
{
    // Times at speed 1. From B to (33, 4) it is a 3-4-5 triangle, so 5. From A the single segment
    // ends at the spot, the root of 33 * 33 + 4 * 4 = 1105, about 33.2 and not 30 + 5. A spot
    // equal to the node costs nothing.
    struct Case
    {
        std::string_view From;
        CpnLocation Spot;
        double Arrival;
    };
    // From B itself the device walks straight to the spot; from A the last segment is bent to end there.
    for (const Case& expected : {Case{"B", CpnLocation(33, 4), 5}, Case{"A", CpnLocation(33, 4), std::sqrt(1105.0)},
                                 Case{"B", CpnLocation(30, 0), 0}}) {
        ShopFloor floor;
        floor.AddNode("A", 0, 0);
        floor.AddNode("B", 30, 0);
        floor.AddArc("A", "B");
        Worker& worker = floor.AddWorker("worker", expected.From, 1);
        const auto command = MakeRef<DeviceCommand>(MOVE, "B"_sym, MakeRef<CpnLocation>(expected.Spot));
        floor.Order(worker, floor.AddActivity(worker, "sta", {command}));
        floor.Simulate();
        EXPECT_DOUBLE_EQ(floor.FreeSince(worker), expected.Arrival) << expected.From;
        EXPECT_EQ(*worker.Location(), expected.Spot);
        // The work point stays the named node even when the device stands a little off it.
        EXPECT_EQ(worker.WorkPoint(), "B");
    }
}

TEST_F(DeviceMoveTest, ViaPointsAreReachedByTheRoadFirst)
{
    AddNode("D", 0, 40);
    Worker& worker = AddWorker("worker", "A", 10);
    // No arc leads to D. The road to C takes 3 + 4 and the last 30 to D another 3, which makes 10.
    // Going straight from A to D would take only 4, and the worker would not be at B at 3.
    Order(worker, AddTransport(worker, {MakeRef<DeviceCommand>(MOVE, "D"_sym, nullptr, Ids("C D"))}));
    expectAt(3, worker, "B");
    Simulate();
    EXPECT_EQ(FreeSince(worker), 10);
}

TEST_F(DeviceMoveTest, AMoveToWhereTheDeviceStandsDoesNotHoldItUp)
{
    Worker& worker = AddWorker("worker", "A", 10);
    // The first two moves end where they begin, one of them with a via point at that same node.
    // Both must finish in no time, so the total is the 3 for the way to B.
    Order(worker,
          AddTransport(worker, {MoveTo("A"), MakeRef<DeviceCommand>(MOVE, "A"_sym, nullptr, Ids("A")), MoveTo("B")}));
    Simulate();
    EXPECT_EQ(FreeSince(worker), 3);
}

// ---- Jobs and sequences

TEST_F(DeviceMoveTest, AJobRunsItsStepsInOrderAndAsOftenAsTheySay)
{
    Worker& worker = AddWorker("worker", "A", 10);
    Activity& first = AddTransport(worker, {MoveTo("B")}, {"ST", "0", "90000", "False"});
    Activity& shuttle = AddTransport(worker, {MoveTo("C"), MoveTo("B")});
    Activity& last = AddTransport(worker, {MoveTo("A")});
    ActivityManager& activities = Model().ActManager();
    // The steps are entered as 3, 1, 2 on purpose: the number after the job's name decides the
    // order, and the next one says how often the step runs. InitializeJobActivities comes after
    // all steps are entered.
    activities.CreateJob(last, {"job", "3", "1", "WAIT", "TRUE"});
    activities.CreateJob(first, {"job", "1", "1", "WAIT", "FALSE"});
    activities.CreateJob(shuttle, {"job", "2", "2", "WAIT", "TRUE"});
    activities.InitializeJobActivities();
    Order(worker, first, 5);

    expectAt(12, worker, "C");
    expectAt(20, worker, "C");
    Simulate();

    // Starting at 5: B at 8, C at 12, B at 16, C at 20, B at 24 and A at 27. The shuttle's 16 are
    // two rounds of 4 + 4. Once the last step is done, the worker belongs to no job.
    EXPECT_EQ(FreeSince(worker), 5 + 3 + 16 + 3);
    EXPECT_EQ(shuttle.ExecCount(), 2);
    EXPECT_TRUE(worker.JobId().IsEmpty());
}

TEST_F(DeviceMoveTest, ASequenceGoesRoundByItsOrderNumbers)
{
    Worker& worker = AddWorker("worker", "A", 10);
    Activity& out = AddTransport(worker, {MoveTo("B")});
    Activity& shuttle = AddTransport(worker, {MoveTo("C"), MoveTo("B")});
    Activity& back = AddTransport(worker, {MoveTo("A")});
    // Each entry gives the order number and then the repeats. One round is 3 to B, two shuttles of
    // 8 and 3 back to A, 22 in all. The worker is thus at C at 15, at A at 22, and at C again at
    // 29 only if the sequence starts over.
    worker.SetSequence(back, "worker"_sym, {"SQ,3,1"});
    worker.SetSequence(out, "worker"_sym, {"SQ,1,1"});
    worker.SetSequence(shuttle, "worker"_sym, {"SQ,2,2"});
    Order(worker, out);

    expectAt(15, worker, "C");
    expectAt(22, worker, "A");
    expectAt(29, worker, "C");
    At(30, [&] { Model().Pbom().InquireProduct("never made"_sym)->AddProduction(30, 1); });
    Simulate();
}

TEST_F(DeviceMoveTest, ABadSequenceEntryNamesItsActivity)
{
    Worker& worker = AddWorker("worker", "A", 10);
    Activity& trip = AddTransport(worker, {MoveTo("B")});
    // The good entry SQ,1,1 comes first each time. The bad ones hold a letter for a number, lack
    // the last field, or repeat order number 1. The error quotes the entries joined by commas, so
    // the user can find the whole text.
    for (const std::string bad : {"SQ,x,1", "SQ,2", "SQ,1,5"}) {
        const std::string error = test::ErrorOf([&] { worker.SetSequence(trip, "worker"_sym, {"SQ,1,1", bad}); });
        EXPECT_THAT(error, testing::StartsWith("Syntax error:"));
        EXPECT_THAT(error, testing::EndsWith("\r\nWorkerBehavior \"SQ,1,1," + bad +
                                             "\" of Transport Activity is not correct."));
    }
}

// ---- Breaks

TEST_F(DeviceMoveTest, WorkMustEndBeforeAStopThatSaysSo)
{
    // The worker's factor of 1.5 turns 10 of work into 15, so work begun at 100 ends at 115. A
    // stop at 112 is too early, while one at exactly 115 is still accepted.
    Worker& worker = AddWorker("worker", "A", 1, 1.5);
    const Activity& activity = AddTransport(worker, {MoveTo("B")});

    worker.SetGroup(AddGroup("early", shiftWithRest(112, 200, FinishMode::TerminateBeforeEndTime)));
    EXPECT_FALSE(worker.IsSatisfyGroupFinishMode(activity, 10, -1, 100));
    worker.SetGroup(AddGroup("late", shiftWithRest(115, 200, FinishMode::TerminateBeforeEndTime)));
    EXPECT_TRUE(worker.IsSatisfyGroupFinishMode(activity, 10, -1, 100));
    EXPECT_EQ(worker.GetSuspendBreakTime(100, FinishMode::TakeOverAndExit), 115);
    // Asked for the mode that the shift uses or for a stop to work up to, the method gives the
    // next stop, 115. For Undefined there is none, shown by -1.
    EXPECT_EQ(worker.GetSuspendBreakTime(100, FinishMode::Undefined), -1);
}

TEST_F(DeviceMoveTest, TheWorkersRestPushesWorkTowardsTheStationsStop)
{
    Worker& worker = AddWorker("worker", "A", 1);
    const Activity& activity = AddTransport(worker, {MoveTo("B")});
    worker.SetGroup(AddGroup("rest", shiftWithRest(140, 160, FinishMode::TakeOverAndExit)));

    // Work of 50 begun at 100 is interrupted by the rest from 140 to 160 and ends at 170 instead
    // of 150. That fits a station stop at 175 but not one at 165. Asked at 150, only the remaining
    // 10 of the rest counts: work starts at 160 and ends at 170.
    EXPECT_TRUE(worker.IsSatisfyGroupFinishMode(activity, 50, 175, 100));
    EXPECT_FALSE(worker.IsSatisfyGroupFinishMode(activity, 50, 165, 100));
    EXPECT_TRUE(worker.IsSatisfyGroupFinishMode(activity, 10, 175, 150)) << "asked during the rest itself";
}

TEST(MaintenanceTimeTest, ASlotCompletesWithinAToleranceAndReopensAPeriodLater)
{
    // The slot needs 7200 - 3600 = 3600 of work. Half of it is not enough, but a shortfall of
    // 0.00005 counts as done, so rounding in summed times cannot keep a slot open.
    MaintenanceTime slot("slot"_sym, 3600, 7200, 7, FinishMode::Undefined, StopCode::NA);
    slot.ExecutedTime = 1800;
    EXPECT_FALSE(slot.TryUpdateToComplete());
    slot.ExecutedTime = 3599.99995;
    EXPECT_TRUE(slot.TryUpdateToComplete());

    // Moves the slot on by its period of 7 days and clears the work done, so the full 3600 is due
    // again. The new start is 3600 + 7 * 86400 = 608400, and the start itself is already in time.
    slot.UpdateStartEndTime();
    EXPECT_FALSE(slot.IsCompleted);
    EXPECT_EQ(slot.RequireMaintenanceTime(), 3600);
    EXPECT_FALSE(slot.IsInTime(608399));
    EXPECT_TRUE(slot.IsInTime(608400));
}

// ---- Carrying parts

class DeviceCarryTest : public testing::Test, public ShopFloor
{
protected:
    /// The ports of the two stations are 20 m apart.
    void build(int parts, int room = -1)
    {
        // Has to run before a device is added, since devices are placed by the ids made here. The
        // stations stand 5 away from their ports, so a device that starts inside S has 5 more to
        // go than one at the port.
        AddNode("out", 0, 0);
        AddNode("in", 20, 0);
        _source = AddStation("S", 0, 5);
        _target = AddStation("T", 20, 5, room);
        AddPort(*_source, "out", "out");
        AddPort(*_target, "in", "in");
        AddArc("out", "in", TWO_WAY);
        AddParts(*_source, parts);
    }

    // The times are per part: two parts at 3 each take 6 to load. A quantity of -1 sets no limit
    // of its own and leaves it to the parts at hand and the room at the target.
    static Activity::Commands carry(int quantity, double loadTime, double unloadTime)
    {
        return {Handle(LOAD, "S", quantity, loadTime), Handle(UNLOAD, "T", quantity, unloadTime)};
    }

    // Creates the robot, registers it with the model and enrols it at the node in. Like build, it
    // comes before the robot's commands are set up, because they are keyed by the robot.
    Robot& addRobot()
    {
        Robot& robot = *Model().Make<Robot>("robot"_sym, "robot"_sym, "robot"_sym, 0.0, 0.0, nullptr, Model());
        Model().Robots().Add(robot.Id(), robot);
        Enrol(robot, "in");
        return robot;
    }

    int left() const { return _source->RoutedPlace()->Count(); }
    int delivered() const { return _target->CountParts(); }

    // Both are filled by build, so left and delivered may be called only after it.
    Ptr<WorkStation> _source;
    Ptr<WorkStation> _target;
};

TEST_F(DeviceCarryTest, ATripLoadsMovesAndUnloads)
{
    build(2);
    Result().ExecMode = models::ExecMode::StatusLog;
    Worker& worker = AddWorker("worker", "out", 1);
    Order(worker, AddTransport(worker, carry(2, 3, 2)));
    // Loading takes 2 * 3 = 6 and the drive 20, so unloading starts at 26 and the two parts are
    // down at 28 and 30. The probes fall just before the end of loading, halfway along the road at
    // x = 10, and between the two unloads, with one part still on board.
    At(5.9, [&] { EXPECT_EQ(worker.DeviceStatus(), DeviceStatusCode::Loading); });
    At(16, [&] { EXPECT_EQ(*worker.LoadPartPlace()->Tokens().back()->Location(), CpnLocation(10, 0)); });
    At(29, [&] {
        EXPECT_EQ(worker.DeviceStatus(), DeviceStatusCode::Unloading);
        EXPECT_EQ(worker.LoadPartPlace()->Count(), 1);
    });
    Simulate();

    EXPECT_EQ(FreeSince(worker), 30);
    EXPECT_EQ(delivered(), 2);
    // The first record of the worker at a station, which the status samples took from it.
    Ptr<const models::DynamicItemLog> first;
    // A record counts only if it has an owner, which is how one taken at a station is told from
    // one on the road. Once first is set, later records no longer replace it.
    for (const models::StatusLog& sample : Result().StatusLogs.At("floor"_sym)) {
        for (const models::DynamicItemLog& record : sample.Assets) {
            if (!first && record.Id == worker.OutputId() && !record.Owner.IsEmpty())
                first = &record;
        }
    }
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Status, static_cast<int>(DeviceStatusCode::Loading));
    EXPECT_EQ(first->Owner, "out");
}

TEST_F(DeviceCarryTest, TheQuantityLimitsALoad)
{
    build(5);
    Worker& worker = AddWorker("worker", "out", 1);
    Order(worker, AddTransport(worker, carry(3, 2, 0)));
    Simulate();
    // Three parts at 2 each, then 20 of road, with an unload that takes no time. The other two
    // parts stay in S.
    EXPECT_EQ(FreeSince(worker), 6 + 20);
    EXPECT_EQ(left(), 2);
}

TEST_F(DeviceCarryTest, WithoutAQuantityTheRoomAtTheDestinationDoes)
{
    build(5, 2);
    Worker& worker = AddWorker("worker", "out", 1);
    // The load gives no quantity, so the room of 2 at T decides: two parts at 2 each, and three
    // stay behind. Loading all five would take 10 and leave the worker with parts it cannot put
    // down.
    Order(worker, AddTransport(worker, carry(-1, 2, 0)));
    Simulate();
    EXPECT_EQ(FreeSince(worker), 4 + 20);
    EXPECT_EQ(left(), 3);
}

TEST_F(DeviceCarryTest, FromInsideTheStationTheDeviceStepsOutByThePortItLeavesBy)
{
    build(1);
    Worker& worker = AddWorker("worker", "S", 1);
    Order(worker, AddTransport(worker, carry(1, 1, 1)));
    Simulate();
    // The 5 is the way from the middle of S at (0, 5) to its port at (0, 0), followed in the sum
    // by the load, the road and the unload. Without it the trip would take 22.
    EXPECT_EQ(FreeSince(worker), 5 + 1 + 20 + 1);
    EXPECT_EQ(delivered(), 1);
}

TEST_F(DeviceCarryTest, ALastCommandAtTheStationWhereTheDeviceStandsNeedsNoMove)
{
    build(0);
    Worker& worker = AddWorker("worker", "S", 1);
    // The worker is already inside S, so it must neither walk out to the port nor get stuck
    // waiting for a move to end. It stays at the station's own location, and a free time of 0 or
    // more shows that it was released.
    OrderMove(worker, "S", 3);
    Simulate();
    EXPECT_GE(FreeSince(worker), 0) << "back with the controller";
    EXPECT_EQ(worker.WorkPoint(), "S");
    EXPECT_EQ(*worker.Location(), CpnLocation(0, 5));
}

TEST_F(DeviceCarryTest, AJobStepThatMustBeWaitedForHoldsTheDeviceUntilItsStartTime)
{
    build(1);
    Worker& worker = AddWorker("worker", "out", 1);
    // Only the job leads to the first step: the controller would see it due from the start.
    Activity& there = AddTransport(worker, {MoveTo("in")}, {"ST", "0", "90000", "False"});
    Activity& fetch = AddTransport(worker, carry(1, 1, 1), {"ST", "0", "50", "False"});
    ActivityManager& activities = Model().ActManager();
    activities.CreateJob(there, {"job", "1", "1", "WAIT", "FALSE"});
    activities.CreateJob(fetch, {"job", "2", "1", "WAIT", "TRUE"});
    activities.InitializeJobActivities();
    // The first step brings the worker to in at 20, and the way back to the source takes until 40.
    // At 45 it is standing there with the part untouched, because the step may not start before
    // 50. The trip then takes 1 + 20 + 1 and ends at 72.
    Order(worker, there);
    At(45, [&] {
        EXPECT_EQ(worker.WorkPoint(), "out") << "back at the source, 20 m and 20 m later";
        EXPECT_EQ(left(), 1);
    });
    Simulate();
    EXPECT_EQ(FreeSince(worker), 50 + 1 + 20 + 1);
    EXPECT_EQ(delivered(), 1);
}

TEST_F(DeviceCarryTest, AnUnloadWithoutAQuantityPutsDownAllThatIsBoundThere)
{
    build(2);
    Worker& worker = AddWorker("worker", "out", 1);
    // The load without a limit takes both parts, 2 * 1. An unload quantity of 0 means everything
    // meant for T and not nothing, so both go down, 2 * 2. With the road that makes 26.
    Order(worker, AddTransport(worker, {Handle(LOAD, "S", -1, 1), Handle(UNLOAD, "T", 0, 2)}));
    Simulate();
    EXPECT_EQ(delivered(), 2);
    EXPECT_EQ(worker.LoadPartPlace()->Count(), 0);
    EXPECT_EQ(FreeSince(worker), 2 + 20 + 4);
}

TEST_F(DeviceCarryTest, ATripThatMustLeaveFullWaitsForItsParts)
{
    build(1);
    Worker& worker = AddWorker("worker", "out", 1);
    // The trip wants two parts and only one is there, so the worker idles instead of leaving half
    // full. The second part arrives at 50 and takes 1 to load; the first needs no more time, so
    // the drive starts at 51 and ends at 71.
    Order(worker, AddTransport(worker, carry(2, 1, 0), {"ST", "0", "5", "True"}), 1);
    At(50, [&] {
        EXPECT_TRUE(worker.IsIdling());
        AddParts(*_source, 1);
    });
    Simulate();
    EXPECT_EQ(FreeSince(worker), 51 + 20);
    EXPECT_EQ(delivered(), 2);
}

TEST_F(DeviceCarryTest, ARestStopsAnEmptyTripUntilItIsOver)
{
    build(1);
    Worker& worker = AddWorker("worker", "in", 1);
    worker.SetGroup(AddGroup("rest", shiftWithRest(10, 100, FinishMode::TerminateWithoutTakeOver)));
    Activity& trip = AddTransport(worker, carry(1, 1, 1));
    // The way to the parts is 20 at speed 1, and the rest begins halfway, at 10. With nothing on
    // board the trip is suspended: worker and activity both record the pause, the command index is
    // still at 0, and the part stays in S.
    Order(worker, trip);
    At(50, [&] {
        EXPECT_TRUE(worker.IsResting());
        EXPECT_TRUE(worker.IsPausedActivity(trip) && trip.IsSuspendingDevice(worker));
        EXPECT_EQ(worker.CmndIterator(), 0);
        EXPECT_EQ(left(), 1);
    });
    Simulate();
}

TEST_F(DeviceCarryTest, PartsOnBoardAreDeliveredIntoTheRest)
{
    build(1);
    Worker& worker = AddWorker("worker", "out", 1);
    worker.SetGroup(AddGroup("rest", shiftWithRest(10, 100, FinishMode::TerminateWithoutTakeOver)));
    // Loading ends at 1, the drive at 21 and the unload at 22, well past the start of the rest at
    // 10. With a part on board the trip is finished first, and the worker rests only then, as seen
    // at 23.
    Order(worker, AddTransport(worker, carry(1, 1, 1)));
    At(23, [&] {
        EXPECT_TRUE(worker.IsResting());
        EXPECT_EQ(delivered(), 1);
    });
    Simulate();
}

TEST_F(DeviceCarryTest, ASavedTripPassesOnWithItsChosenParts)
{
    build(1);
    Worker& worker = AddWorker("worker", "in", 1);
    Worker& relief = AddWorker("relief", "in", 1);
    Order(worker, AddTransport(worker, carry(1, 1, 1)));
    // The worker is on its way to S. A part is entered as chosen and the status is saved before
    // relief takes over, so the state passed on includes that part. Relief must then hold exactly
    // this one part in its own list.
    At(5, [&] {
        worker.LoadTargets().push_back(_source->RoutedPlace()->Tokens().front());
        worker.SuspendStatus().SaveCurrentStatus(worker);
        relief.TakeOverMasterWorkActivity(worker);
    });
    Simulate();
    EXPECT_EQ(relief.LoadTargets().Count(), 1);
    EXPECT_EQ(relief.CmndIterator(), 1);
}

TEST_F(DeviceCarryTest, ARobotSwingsInTheTimeOfItsCommand)
{
    build(1);
    Robot& robot = addRobot();
    // The swing goes from x = 1 to x = 19, a length of 18, and its command says 7. That 7 is what
    // counts between loading and unloading, not a time worked out from the road: 1 + 7 + 2 = 10.
    const Activity::Commands commands = carry(1, 1, 2);
    for (const Ref<DeviceCommand>& command : commands)
        command->AddRobotCommand(robot, {MakeRef<CpnLocation>(1, 1), MakeRef<CpnLocation>(19, 1), 18, 7});
    Order(robot, AddTransport(robot, commands));
    Simulate();
    EXPECT_EQ(FreeSince(robot), 1 + 7 + 2);
    EXPECT_EQ(delivered(), 1);
}

TEST_F(DeviceCarryTest, ARobotPassesOverWorkThatIsNotItsOwnAtOnce)
{
    build(0);
    Robot& robot = addRobot();
    // Master work is not for a robot. The command must be passed over without waiting for a
    // partner, or the robot would never come back to the controller.
    Order(robot, AddTransport(robot, {MakeRef<DeviceCommand>(M_WORK, "S"_sym)}), 4);
    Simulate();
    EXPECT_GE(FreeSince(robot), 0) << "back with the controller";
    EXPECT_EQ(robot.CmndIterator(), 0) << "the one command was read, and the activity is over";
}

TEST_F(DeviceCarryTest, ALoadAtAPlaceThatIsNoStationEndsEmpty)
{
    build(0);
    AddNode("corner", 0, 10);
    Worker& worker = AddWorker("worker", "out", 1);
    Order(worker, AddTransport(worker, {Handle(LOAD, "corner", 1, 5)}));
    Simulate();
    // The walk from (0, 0) to (0, 10) takes 10 at speed 1. The load time of 5 is not added,
    // because there is no station to load from.
    EXPECT_EQ(FreeSince(worker), 10);
}

TEST_F(DeviceCarryTest, AStationAskedForPartsForAPlaceThatIsNoStationSaysWhere)
{
    build(1);
    AddNode("corner", 0, 10);
    Worker& worker = AddWorker("worker", "out", 1);
    const Activity::Commands commands = {Handle(LOAD, "S", 1, 2), Handle(UNLOAD, "corner", 1, 2)};
    // The trip is added but not ordered, and nothing is simulated: the questions below go straight
    // to the station with the works of its load command.
    AddTransport(worker, commands);
    const auto& works = commands.front()->Works();
    Station& source = *_source;
    Station::TokenList loaded;
    // Three ways into the same check: routing the parts, counting those not yet routed, and
    // counting what can be loaded. Each must give the error with both places in it, and the
    // routing must fail before it puts any part into loaded.
    const std::function<void()> asks[] = {
        [&] { source.SetWorksRouting({}, {}, works, loaded); },
        [&] { source.CountUnRoutedPart({}, {}, *works.front()); },
        [&] { source.GetEnableLoadingCount(works); },
    };
    for (const auto& ask : asks)
        EXPECT_THAT(test::ErrorOf(ask),
                    testing::HasSubstr("\"S\" sends part to \"corner\", which is neither a station nor a port."));
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST_F(DeviceCarryTest, ALoadForAPlaceThatIsNoStationStopsTheRunAndSaysWhere)
{
    build(1);
    AddNode("corner", 0, 10);
    Worker& worker = AddWorker("worker", "out", 1);
    Order(worker, AddTransport(worker, {Handle(LOAD, "S", 1, 2), Handle(UNLOAD, "corner", 1, 2)}));
    // During a run the error comes out of Simulate and names the worker, not the station. The part
    // is still in S, so the stop comes before anything is taken.
    const std::string error = test::ErrorOf([&] { Simulate(); });
    EXPECT_THAT(error,
                testing::HasSubstr("\"worker\" loads part for \"corner\", which is neither a station nor a port."));
    EXPECT_EQ(left(), 1);
}

TEST_F(DeviceCarryTest, ACloneStandsWhereItsTemplateDoesAndOwnsItsState)
{
    build(0);
    TowTractor& tractor = AddTractor("tractor", "in", 1, 2);
    Activity& trip = AddTransport(tractor, carry(1, 1, 1));
    tractor.Activities().Add(trip);
    // The tractor was added at in, but its first command loads at S, so this moves it to that
    // station's port, out. The clone is made afterwards and has to show the new position.
    tractor.SetInitialLocation();
    EXPECT_EQ(tractor.WorkPoint(), "out");

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = Model().Clone(result);
    const TowTractor& clone = *run->GetTowTractor("tractor"_sym);
    EXPECT_EQ(clone.DeviceToken()->Device().Get(), &clone);
    // Arcs and activities are compared as pointers with those of the run. A clone that kept the
    // template's objects would block arcs and change activities outside its own run.
    EXPECT_EQ(clone.CurrentArcs().front(), run->GetGraphArc("out-in"_sym));
    EXPECT_EQ(clone.Activities().First(), run->GetActivity(trip.Id()));
    // Within the clone, device and load place share one location object, so they move together. It
    // is not the template's object, though the coordinates are equal, so driving the clone leaves
    // the template where it is.
    EXPECT_EQ(clone.Location(), clone.LoadPartPlace()->Location());
    EXPECT_NE(clone.Location(), tractor.Location());
    EXPECT_EQ(*clone.Location(), *tractor.Location());
}

} // namespace
} // namespace quorvik::engine
