/*
 * Runs small simulated floors and checks what a plug-in agent leaves behind: status codes with
 * their spans, times noted by a recording behaviour, parts carried, heading, location and log
 * output. The tests that run the clock lay out nodes, arcs and stations, add agents, and hand over
 * actions mostly through the behaviour's idle handler before Simulate is called; the records are
 * read afterwards. Expected times come from distance over speed, quantity times work time, and
 * waiting, so a changed coordinate or speed changes the spans that are compared. Other tests never
 * start the clock and call the agent or the model directly.
 */
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/host/host_floor.h"
#include "engine/plugins/manager/agent_manager.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

// Flattens the agent's status records into pairs of code and span, in the order they were
// recorded, so that one matcher can compare a whole history. An extra, missing or reordered record
// makes the comparison fail just as a wrong span does.
List<std::pair<int, double>> statuses(const BasePlugInAgent& agent)
{
    List<std::pair<int, double>> spans;
    for (const models::StatusInfo& record : agent.AssetInfo().Statuses)
        spans.emplace_back(record.Status, record.SpanTime);
    return spans;
}

/// Gives the agent its actions, one after the other, whenever it is idle.
/// Node N with an arc to "Facing", ten units off at `current` degrees, and one to "Target" at `heading`: an agent
/// set at N faces the first arc's way and turns to the second's.
void addTurn(HostFloor& floor, double current, double heading)
{
    // Gives the point on a circle of radius 10 around N, which lies at the origin, so the
    // direction from N to that point is the angle passed in. Heading 90, for example, gives about
    // (0, 10).
    const auto at = [](double degrees) {
        return std::pair{10 * std::cos(degrees * M_PI / 180), 10 * std::sin(degrees * M_PI / 180)};
    };
    floor.AddNode("N", 0, 0);
    floor.AddNode("Facing", at(current).first, at(current).second);
    floor.AddNode("Target", at(heading).first, at(heading).second);
    // The order of these two arcs matters: the arc drawn first sets the heading of an agent placed
    // at N, so swapping them would exchange the current and the target heading.
    floor.AddArc("N", "Facing");
    floor.AddArc("N", "Target");
}

// Replaces the behaviour's idle handler with one that owns the list and a position in it. A call
// adds at most one action, and only while the schedule is empty, so an action is not queued behind
// one that is still waiting. Once the list is used up the handler does nothing. Because it assigns
// OnIdle, a second call for the same behaviour drops the earlier plan.
void plan(RecordingBehaviour& behaviour, List<Ref<AgentAction>> actions)
{
    behaviour.OnIdle = [actions = std::move(actions), next = 0](IPlugInAgentOwner& owner, double now) mutable {
        if (next < actions.Count() && owner.ActionSchedule().empty())
            owner.AddAction(actions[next++], now);
    };
}

// ---- Loading and unloading

/// A pick-up station and, 20 m on, a drop station, each with its port on the road.
struct LoadingFloor : HostFloor
{
    // The stations are made in the initialiser list because the members are references. With 20 m
    // between P and D and a speed of 2, the way from pick to drop takes 10 s, a span that the
    // tests below rely on.
    LoadingFloor() : pick(AddStation("Pick", 0, 0)), drop(AddStation("Drop", 20, 0))
    {
        AddNode("P", 0, 0);
        AddNode("D", 20, 0);
        AddArc("P", "D", TWO_WAY);
        AddPort(pick, "P", "P");
        AddPort(drop, "D", "D");
        behaviour = MakeRef<RecordingBehaviour>();
        behaviour->MoveSpeed = 2;
    }

    // Builds a load at Pick whose own work time is 0, so the time it takes comes entirely from its
    // single transport work. The unit decides whether that work time counts once or for each part.
    Ref<AgentAction> load(int quantity, double worktime, UnitOfWorktime unit)
    {
        const Ref<AgentAction> action = Work(AgentActionCode::Load, "Pick", 0);
        action->UnitOfWorktime = unit;
        action->TransportWorks.push_back({.PartId = PART, .Worktime = worktime, .Quantity = quantity});
        return action;
    }

    // Joins the agent to both stations and then puts it at P. It uses the fixture's shared
    // behaviour, so a plan given to that behaviour drives this agent.
    BasePlugInAgent& agentAtPick()
    {
        BasePlugInAgent& agent = AddAgent("Agv", behaviour);
        Connect(agent, pick);
        Connect(agent, drop);
        agent.SetInitialPosition("P"_sym);
        return agent;
    }

    /// One load of a part that the first vehicle is planned to make and that a second vehicle at the pick-up point,
    /// driven by `driver`, schedules as well once the clock reaches five seconds; the second vehicle.
    BasePlugInAgent& secondVehicleSharingALoad(const Ref<RecordingBehaviour>& driver)
    {
        // One action object goes to both vehicles, by way of the first one's plan and the capture
        // in the second one's handler. The tests that call this are about that sharing, so two
        // equal but separate actions would not do in its place.
        const Ref<AgentAction> shared = load(1, 10, UnitOfWorktime::PcPerSec);
        plan(*behaviour, {shared});
        BasePlugInAgent& second = AddAgent("Agv2", driver);
        Connect(second, pick);
        second.SetInitialPosition("P"_sym);
        driver->OnIdle = [shared, done = false](IPlugInAgentOwner& owner, double now) mutable {
            // The time is tested first, so an idle call before five seconds leaves `done`
            // untouched and does not use up the single turn. From then on the first call adds the
            // action and later ones do nothing.
            if (now >= 5 && !std::exchange(done, true))
                owner.AddAction(shared, now);
        };
        // The time given here matches the condition in the handler above; with an earlier one the
        // handler would find the clock short of five and add nothing.
        Nudge(second, 5);
        return second;
    }

    WorkStation& pick;
    WorkStation& drop;
    Ref<RecordingBehaviour> behaviour;
};

class HostLoadingTest : public testing::Test, public LoadingFloor
{
};

// Two parts at 10 s each give one loading record of 20 s. The reservation made for them is used up
// by the load, so the list under the part is empty afterwards, and of the three parts one is left
// at the station without a destination.
TEST_F(HostLoadingTest, ALoadReservesItsQuantityAndTakesTheWorkTimeOfEachPart)
{
    AddParts(pick, 3);
    BasePlugInAgent& agent = agentAtPick();
    plan(*behaviour, {load(2, 10, UnitOfWorktime::PcPerSec)});
    Simulate();

    EXPECT_THAT(statuses(agent), ElementsAre(std::pair{101, 20.0}));
    EXPECT_EQ(agent.CountLoadedPart(PART), 2);
    EXPECT_EQ(agent.CountLoadedPart(Symbol()), 2);
    EXPECT_TRUE(agent.ReservedLoadPartTable().At(PART).empty());
    EXPECT_EQ(agent.LoadedPartPlace().Count(), 2);
    EXPECT_EQ(pick.RoutedPlace()->Count(), 1);
    EXPECT_FALSE(pick.RoutedPlace()->Tokens().front()->RoutedTo()) << "the third part stays free for others";
}

// Loads two parts in each case. Counted in seconds, the work's 10 applies once whatever the
// quantity; without a transport work the action's own 15 applies; counted per piece, 2 times 10
// gives 20.
TEST_F(HostLoadingTest, TheFiringTimeOfALoadFollowsItsUnitOfWorkTime)
{
    struct Case
    {
        UnitOfWorktime Unit;
        bool HasWork;
        double Expected;
    };
    for (const Case& given : {Case{UnitOfWorktime::Sec, true, 10}, Case{UnitOfWorktime::Sec, false, 15},
                              Case{UnitOfWorktime::PcPerSec, true, 20}}) {
        // A floor of its own for each case keeps the clock, the parts and the agent's records from
        // carrying over. The fixture's own floor is not used here.
        LoadingFloor floor;
        floor.AddParts(floor.pick, 2);
        BasePlugInAgent& agent = floor.agentAtPick();
        const Ref<AgentAction> action = floor.load(2, 10, given.Unit);
        if (!given.HasWork) {
            action->TransportWorks.clear();
            action->Worktime = 15;
        }
        plan(*floor.behaviour, {action});
        floor.Simulate();
        EXPECT_THAT(statuses(agent), ElementsAre(std::pair{101, given.Expected}));
    }
}

// The load takes 10 s, the 20 m at speed 2 another 10, so the vehicle arrives at 20. The unload
// leaves its unit as it is by default, which counts the work's 3 s once and adds the action's 5,
// giving 8. The way is recorded as 112 because parts are on board; the travel tests, which carry
// none, get 103.
TEST_F(HostLoadingTest, PartsAreCarriedAndAnUnloadCountedOnceAddsTheActionsOwnTime)
{
    AddParts(pick, 1);
    BasePlugInAgent& agent = agentAtPick();
    const Ref<AgentAction> unload = Work(AgentActionCode::Unload, "Drop", 5);
    unload->TransportWorks.push_back({.PartId = PART, .Worktime = 3, .Quantity = 1});
    plan(*behaviour, {load(1, 10, UnitOfWorktime::PcPerSec), unload});
    Simulate();

    EXPECT_THAT(statuses(agent), ElementsAre(std::pair{101, 10.0}, std::pair{112, 10.0}, std::pair{102, 8.0}));
    EXPECT_FALSE(agent.HasLoadedParts());
    EXPECT_TRUE(agent.UnloadedPartPlace().IsEmpty());
    EXPECT_EQ(behaviour->TimesOf("Arrived"), List<double>{20});
}

// Loading takes 2 times 1 s and the way 10 s. The unload asks for one part, so it takes 1 time 3 s
// and leaves the other on the vehicle, both in the table by part and in the place that holds the
// loaded tokens.
TEST_F(HostLoadingTest, AnUnloadPutsDownAtMostItsQuantityAndTheRestRidesOn)
{
    AddParts(pick, 2);
    BasePlugInAgent& agent = agentAtPick();
    const Ref<AgentAction> unload = Work(AgentActionCode::Unload, "Drop", 0);
    unload->UnitOfWorktime = UnitOfWorktime::PcPerSec;
    unload->TransportWorks.push_back({.PartId = PART, .Worktime = 3, .Quantity = 1});
    plan(*behaviour, {load(2, 1, UnitOfWorktime::PcPerSec), unload});
    Simulate();

    EXPECT_THAT(statuses(agent), ElementsAre(std::pair{101, 2.0}, std::pair{112, 10.0}, std::pair{102, 3.0}));
    EXPECT_EQ(agent.LoadedPartTable().At(PART).Count(), 1);
    EXPECT_TRUE(agent.HasLoadedParts());
    EXPECT_EQ(agent.LoadedPartPlace().Count(), 1);
}

// The clock never runs, so this shows that the reservation is made when the action is added. The
// first agent takes the only part; the second finds none free and gets no entry for the part at
// all, rather than an empty one.
TEST_F(HostLoadingTest, APartThatAnotherAgentReservedIsNeitherReservedNorLoadedAgain)
{
    AddParts(pick, 1);
    BasePlugInAgent& first = agentAtPick();
    BasePlugInAgent& second = AddAgent("Agv2", MakeRef<RecordingBehaviour>());
    first.AddAction(load(1, 10, UnitOfWorktime::PcPerSec), 0);
    second.AddAction(load(1, 10, UnitOfWorktime::PcPerSec), 0);

    EXPECT_EQ(first.ReservedLoadPartTable().At(PART).Count(), 1);
    EXPECT_FALSE(second.ReservedLoadPartTable().Contains(PART));
}

// The first vehicle loads from 0 to 10 and the second from 5 to 15, so the two loads overlap
// although they stem from the same action. Each lasts 10 s from its own start, and the tokens on
// board must be two different ones.
TEST_F(HostLoadingTest, VehiclesThatShareALoadTakeDifferentPartsAndEachLoadsForItsFullTime)
{
    AddParts(pick, 2);
    BasePlugInAgent& first = agentAtPick();
    const auto secondDriver = MakeRef<RecordingBehaviour>();
    BasePlugInAgent& second = secondVehicleSharingALoad(secondDriver);
    Simulate();

    EXPECT_EQ(behaviour->TimesOf("Ended"), List<double>{10});
    EXPECT_EQ(secondDriver->TimesOf("Ended"), List<double>{15});
    // The counts are asserted, not just expected, because taking the front of an empty list below
    // would be undefined.
    ASSERT_EQ(first.LoadedPartPlace().Count(), 1);
    ASSERT_EQ(second.LoadedPartPlace().Count(), 1);
    EXPECT_NE(first.LoadedPartPlace().Tokens().front(), second.LoadedPartPlace().Tokens().front());
}

// The second vehicle starts at 5 and needs until 15, which falls inside the first one's break from
// 10 to 20. Its end at 15 shows that the first one going to rest does not hold up or cut short the
// action they share.
TEST_F(HostLoadingTest, AVehicleThatRestsAfterItsLoadLeavesTheSameLoadOfAnotherRunningToItsEnd)
{
    AddParts(pick, 2);
    Shift shift;
    shift.AddUpTime(0, 10, FinishMode::TerminateBeforeEndTime, StopCode::REST);
    // The break is the gap between the two up times. The second reaches far beyond the end of the
    // work, so no further stop falls within the times that are checked.
    shift.AddUpTime(20, 80000, FinishMode::TerminateBeforeEndTime, StopCode::OUTOFHOUR);
    behaviour->FollowsBreaks = true;
    BasePlugInAgent& first = AddAgent("Agv", behaviour, AgentType::Device, &AddGroup("day", shift));
    Connect(first, pick);
    first.SetInitialPosition("P"_sym);
    const auto secondDriver = MakeRef<RecordingBehaviour>();
    BasePlugInAgent& second = secondVehicleSharingALoad(secondDriver);
    Simulate();

    // The first finishes its load as its break begins, and ends the action once the break is over.
    EXPECT_EQ(behaviour->TimesOf("Ended"), List<double>{20});
    EXPECT_EQ(secondDriver->TimesOf("Ended"), List<double>{15});
    EXPECT_EQ(first.LoadedPartPlace().Count(), 1);
    EXPECT_EQ(second.LoadedPartPlace().Count(), 1);
}

// The point exists as a node, so adding the action succeeds; the missing station only shows once
// the clock runs. That is why AddAction stands outside the expression that is expected to throw.
TEST_F(HostLoadingTest, ALoadAtAPointThatIsNoStationFailsNamingTheAgentAndThePoint)
{
    AddNode("Nowhere", 50, 50);
    BasePlugInAgent& agent = agentAtPick();
    const Ref<AgentAction> action = Work(AgentActionCode::Load, "Nowhere", 1);
    agent.AddAction(action, 0);
    EXPECT_THAT([&] { Simulate(); }, testing::ThrowsMessage<Error>(testing::HasSubstr("Agv has work at Nowhere")));
}

// ---- Travel

class HostTravelTest : public testing::Test, public HostFloor
{
protected:
    HostTravelTest() { behaviour = MakeRef<RecordingBehaviour>(); }

    /// A vehicle at 1 m/s that passes no other, sent to its stop once the clock reaches `start`.
    std::pair<BasePlugInAgent*, Ref<RecordingBehaviour>> slowVehicle(std::string_view id, std::string_view from,
                                                                     std::string_view to, double start)
    {
        const auto driver = MakeRef<RecordingBehaviour>();
        driver->MoveSpeed = 1;
        driver->Passing = false;
        // The destination is kept as a Symbol and not as the view passed in, because the handler
        // runs later, during Simulate, when the caller's text need not exist any more.
        driver->OnIdle = [target = Symbol(to), start, done = false](IPlugInAgentOwner& owner, double now) mutable {
            if (now >= start && !std::exchange(done, true))
                owner.AddAction(Work(AgentActionCode::StationWork, target.Text(), 0), now);
        };
        BasePlugInAgent& agent = AddAgent(id, driver);
        agent.SetInitialPosition(Symbol(from));
        return {&agent, driver};
    }

    Ref<RecordingBehaviour> behaviour;
};

// The legs are 20 m at speed 2, so 10 s each, and the second arrival is at 10 + 2.2 + 10 = 22.2.
// The rounded turn covers only 2.2 times 40 = 88 degrees, and the heading stays there instead of
// being set to the 90 of the arc. The location is not affected and ends exactly on C.
TEST_F(HostTravelTest, AVehicleTurnsAtACornerBeforeTheNextLeg)
{
    AddNode("A", 0, 0);
    AddNode("B", 20, 0);
    AddNode("C", 20, 20);
    AddArc("A", "B");
    AddArc("B", "C");
    behaviour->MoveSpeed = 2;
    behaviour->RotateSpeed = 40;
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("A"_sym);
    plan(*behaviour, {Work(AgentActionCode::StationWork, "C", 0)});
    Simulate();

    // 90 degrees at 40 a second take 2.25 s, kept to one decimal with the half going to the even digit.
    using testing::DoubleNear;
    using testing::Pair;
    EXPECT_THAT(statuses(agent),
                ElementsAre(Pair(103, 10.0), Pair(111, DoubleNear(2.2, 1e-9)), Pair(103, 10.0), Pair(100, 0.0)));
    EXPECT_EQ(behaviour->TimesOf("Arrived"), (List<double>{10, 22.2}));
    EXPECT_EQ(agent.Angle(), 88.0) << "the heading turns at its speed for the rounded time";
    EXPECT_EQ(*agent.Location(), CpnLocation(20, 20));
    EXPECT_EQ(agent.WorkPoint(), "C"_sym);
}

// The way is 50 m long, yet the arrival is at 0. The agent's work point moves on to B while its
// location stays at A, so with no speed set the two must not be taken for the same thing.
TEST_F(HostTravelTest, WithoutASpeedTheWholeWayIsOneMoveThatTakesNoTime)
{
    AddNode("A", 0, 0);
    AddNode("B", 30, 40);
    AddArc("A", "B");
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("A"_sym);
    Ref<AgentAction> move;
    behaviour->OnIdle = [&, done = false](IPlugInAgentOwner& owner, double now) mutable {
        if (!std::exchange(done, true))
            owner.AddAction(Work(AgentActionCode::StationWork, "B", 0), now);
        else if (!move && owner.PreviousAction())
            move = owner.PreviousAction();
    };
    Simulate();

    EXPECT_EQ(behaviour->TimesOf("Arrived"), List<double>{0});
    EXPECT_EQ(agent.WorkPoint(), "B"_sym);
    EXPECT_EQ(*agent.Location(), CpnLocation(0, 0)) << "no distance is travelled";
}

TEST_F(HostTravelTest, AFasterVehicleWaitsOutTheOverlapAndThenFollowsASlowerOneAtItsSpeed)
{
    // Both vehicles stand at A at the beginning and both end at B, so neither node may be limited
    // to a single one, or they would wait for room and not for each other.
    AddNode("A", 0, 0, -1);
    AddNode("B", 100, 0, -1);
    AddArc("A", "B");
    const auto vehicle = [&](std::string_view id, double speed, double start) {
        const auto driver = MakeRef<RecordingBehaviour>();
        driver->MoveSpeed = speed;
        driver->Passing = false;
        driver->AgentLength = 2;
        driver->OnIdle = [start, done = false](IPlugInAgentOwner& owner, double now) mutable {
            if (now >= start && !std::exchange(done, true))
                owner.AddAction(Work(AgentActionCode::StationWork, "B", 0), now);
        };
        BasePlugInAgent& agent = AddAgent(id, driver);
        agent.SetInitialPosition("A"_sym);
        return std::pair<BasePlugInAgent*, Ref<RecordingBehaviour>>{&agent, driver};
    };
    // At 1 the leader is 1 m ahead and the length is 2, so the follower sets off at 2, with the
    // leader 2 m ahead. When the leader arrives at 100 the follower is at 98 m, and the last 2 m
    // at its own speed take 1 s. Its move therefore spans 2 to 101, which is the 99 in its record.
    const auto [leader, leaderDriver] = vehicle("Leader", 1, 0);
    const auto [follower, followerDriver] = vehicle("Follower", 2, 1);
    Nudge(*follower, 1);
    Simulate();

    // At 1 the two overlap by a length unit, which the leader clears in 1 s; from then on the follower keeps the
    // leader's speed, and covers the last 2 m at its own once the leader stands at B.
    EXPECT_EQ(leaderDriver->TimesOf("Arrived"), List<double>{100});
    EXPECT_EQ(followerDriver->TimesOf("Arrived"), List<double>{101});
    // Idle at A before it sets off and while it waits; the move that does not get under way leaves no record.
    EXPECT_THAT(statuses(*follower), ElementsAre(std::pair{104, 2.0}, std::pair{103, 99.0}, std::pair{100, 0.0}));
}

// From 350 to 10 the difference is -340, and adding 360 gives 20. From 10 to 190 it is exactly
// 180, which is already brought down to -180, so a half turn counts as negative. From 90 to 0 the
// -90 is within range and stays.
TEST_F(HostTravelTest, ATurnIsTheDifferenceToTheWaysHeadingBroughtWithinHalfATurnOnce)
{
    struct Case
    {
        double Current;
        double Heading;
        double Expected;
    };
    for (const Case& given : {Case{350, 10, 20}, Case{10, 190, -180}, Case{90, 0, -90}}) {
        HostFloor floor;
        addTurn(floor, given.Current, given.Heading);
        BasePlugInAgent& agent = floor.AddAgent("Agv", MakeRef<RecordingBehaviour>());
        agent.SetInitialPosition("N"_sym);
        // The turn is measured from the heading the agent has now, so the case only means
        // something if the first arc has really set it.
        ASSERT_EQ(agent.Angle(), given.Current);
        EXPECT_EQ(floor.Model().GetRotateAngle(agent, "Target"_sym), given.Expected) << given.Current;
    }
}

// From 350 a turn of 20 gives 370, which is brought back to 10. From 10 the way to 350 is a turn
// of -20, and the -10 it leads to is kept, so code that reads the angle has to cope with negative
// values. Both turns take 20 / 40 = 0.5 s, which rounding leaves alone, so the full turn is made.
TEST_F(HostTravelTest, AHeadingWrapsAbove360ButNotBelow0)
{
    struct Case
    {
        double Current;
        double Heading;
        double Turned;
    };
    for (const Case& given : {Case{350, 10, 10}, Case{10, 350, -10}}) {
        HostFloor floor;
        addTurn(floor, given.Current, given.Heading);
        const auto driver = MakeRef<RecordingBehaviour>();
        driver->MoveSpeed = 1;
        driver->RotateSpeed = 40;
        BasePlugInAgent& agent = floor.AddAgent("Agv", driver);
        agent.SetInitialPosition("N"_sym);
        plan(*driver, {Work(AgentActionCode::StationWork, "Target", 0)});
        floor.Simulate();
        EXPECT_EQ(agent.Angle(), given.Turned) << given.Current;
    }
}

// Two actions end at the same moment: the move, which ends by the arrival, and the work at B,
// which takes no time. Three cells of 1.666665 s add up to 4.999995, hence the comparison within
// 1e-5 and not with exactly 5.
TEST_F(HostTravelTest, AVehicleOnAPathSystemIsCarriedByItAndEndsItsMoveOnArrival)
{
    AddNode("A", 0, 0, -1);
    AddNode("B", 10, 0, -1);
    // The path system knows the way to a point by the points that the layout's arc carries.
    AddArc("A", "B").AddPort("B"_sym);
    behaviour->MoveSpeed = 2;
    behaviour->Passing = false;
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    CvPlugInArc way;
    way.Id = "A-B"_sym;
    way.Name = way.Id;
    way.LayoutId = "floor"_sym;
    way.CvPlugInNodes = {{"A"_sym, "A"_sym}, {"B"_sym, "B"_sym}};
    // The agent gets its path first; its manager is then looked up and dereferenced so that its
    // net elements are registered with the model. Both steps come before the agent is placed and
    // the clock starts.
    Model().CreateMobileTypePlugInAgentPath(agent, {way}, 2, 4, false);
    Model().RegisterCpnElements(*Model().GetPlugInAgentManager(&agent));
    ASSERT_EQ(agent.AgentType(), AgentType::DeviceOnPathSystem);
    agent.SetInitialPosition("A"_sym);
    plan(*behaviour, {Work(AgentActionCode::StationWork, "B", 0)});
    Simulate();

    // The 10 m at 2 m/s in three cells of 1.666665 s, then the work at B.
    using testing::DoubleNear;
    EXPECT_THAT(behaviour->TimesOf("Arrived"), ElementsAre(DoubleNear(5, 1e-5)));
    EXPECT_THAT(behaviour->TimesOf("Ended"), ElementsAre(DoubleNear(5, 1e-5), DoubleNear(5, 1e-5)));
    EXPECT_EQ(agent.WorkPoint(), "B"_sym);
}

// The arc from A leads straight up to B, which gives a heading of 90. A node without an outgoing
// arc offers no direction, so the agent there gets 0 but still takes over the node's location.
TEST_F(HostTravelTest, AtTheStartTheVehicleFacesTheFirstArcFromItsNodeAndItsPlacesGoWithIt)
{
    AddNode("A", 0, 0);
    AddNode("B", 0, 10);
    AddNode("Dead end", 5, 5);
    AddArc("A", "B");
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("A"_sym);
    EXPECT_EQ(agent.Angle(), 90.0);
    // Only the agent's own location is changed; the loop then sees the new X at its places, so
    // they follow the agent without being updated one by one.
    agent.Location()->SetX(3);
    for (const Ptr<CpnPlace> place : agent.Places())
        EXPECT_EQ(place->Location()->X(), 3.0);

    BasePlugInAgent& other = AddAgent("Other", MakeRef<RecordingBehaviour>());
    other.SetInitialPosition("Dead end"_sym);
    EXPECT_EQ(other.Angle(), 0.0);
    EXPECT_EQ(*other.Location(), CpnLocation(5, 5));
}

TEST_F(HostTravelTest, AStartAtAPointWithoutLocationFailsNamingTheAgentAndThePoint)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    EXPECT_THAT([&] { Model().SetInitialPosition(&agent, "Nowhere"_sym, std::nullopt); },
                testing::ThrowsMessage<ArgumentError>(testing::HasSubstr("Agv cannot start at Nowhere")));
    Model().SetInitialPosition(&agent, ""_sym, std::nullopt);
    EXPECT_EQ(agent.WorkPoint(), ""_sym);
}

// The way takes 10 s. The break begins at 5 with 10 m covered and lasts until 15; the other 10 m
// take 5 s more, so the arrival is at 20. Starting the leg afresh after the break would give 25.
// Both settings of Passing must give the same result.
TEST_F(HostTravelTest, ABreakInTheMiddleOfALegLeavesOnlyTheRestOfTheWay)
{
    for (const bool passing : {true, false}) {
        HostFloor floor;
        const auto driver = MakeRef<RecordingBehaviour>();
        floor.AddNode("A", 0, 0, -1);
        floor.AddNode("B", 20, 0, -1);
        floor.AddArc("A", "B");
        Shift shift;
        shift.AddUpTime(0, 5, FinishMode::TerminateBeforeEndTime, StopCode::REST);
        shift.AddUpTime(15, 80000, FinishMode::TerminateBeforeEndTime, StopCode::OUTOFHOUR);
        driver->MoveSpeed = 2;
        driver->Passing = passing;
        driver->FollowsBreaks = true;
        BasePlugInAgent& agent = floor.AddAgent("Agv", driver, AgentType::Device, &floor.AddGroup("day", shift));
        agent.SetInitialPosition("A"_sym);
        plan(*driver, {Work(AgentActionCode::StationWork, "B", 0)});
        floor.Simulate();

        EXPECT_EQ(driver->TimesOf("Arrived"), List<double>{20}) << passing;
        const List<std::pair<int, double>> records = statuses(agent);
        // The range below reaches three records past the beginning, so there must be at least that
        // many. Records after the third are left unchecked.
        ASSERT_GE(records.Count(), 3);
        const List<std::pair<int, double>> firstThree(records.begin(), records.begin() + 3);
        EXPECT_THAT(firstThree, ElementsAre(std::pair{103, 5.0}, std::pair{105, 10.0}, std::pair{103, 5.0}));
    }
}

// First goes from X to A by 10 and on to B by 40. Later is free to leave Y from 5, yet stays until
// 40, then needs 10 s to B and 30 s to A, arriving at 50 and 80. Its waiting is recorded as one
// idle span of 40 s, beginning at 0.
TEST_F(HostTravelTest, OfTwoVehiclesBoundForOneTwoWayArcTheLaterWaitsAtItsNodeUntilTheOtherHasLeftTheArc)
{
    AddNode("X", -10, 0, -1);
    AddNode("A", 0, 0, -1);
    AddNode("B", 30, 0, -1);
    AddNode("Y", 40, 0, -1);
    AddArc("X", "A", TWO_WAY);
    AddArc("A", "B", TWO_WAY);
    AddArc("B", "Y", TWO_WAY);
    const auto [first, firstDriver] = slowVehicle("First", "X", "B", 0);
    const auto [later, laterDriver] = slowVehicle("Later", "Y", "A", 5);
    Nudge(*later, 5);
    Simulate();

    // The later one looks down its whole way from Y, and the arc from B to A is taken from 10 to 40.
    EXPECT_EQ(firstDriver->TimesOf("Arrived"), (List<double>{10, 40}));
    EXPECT_EQ(laterDriver->TimesOf("Arrived"), (List<double>{50, 80}));
    EXPECT_THAT(statuses(*later), ElementsAre(std::pair{104, 40.0}, std::pair{103, 40.0}, std::pair{100, 0.0}));
}

// Unlike the test before, Later is already travelling when the arc is taken. It needs 15 s from Z
// to Y, waits 25 s there until 40, and then covers 10, 30 and 10 m, arriving at 50, 80 and 90. It
// stops at Y, one node before the taken arc, and the three legs after the wait make one record of
// 50 s.
TEST_F(HostTravelTest, OnATwoWayArcTakenFromTheOtherEndAVehicleWaitsAtTheNodeItHasReachedUntilTheArcIsFree)
{
    AddNode("X", -10, 0, -1);
    AddNode("A", 0, 0, -1);
    AddNode("W", 0, 10, -1);
    AddNode("B", 30, 0, -1);
    AddNode("Y", 40, 0, -1);
    AddNode("Z", 55, 0, -1);
    AddArc("X", "A", TWO_WAY);
    AddArc("A", "W", TWO_WAY);
    AddArc("A", "B", TWO_WAY);
    AddArc("B", "Y", TWO_WAY);
    AddArc("Y", "Z", TWO_WAY);
    const auto vehicle = [&](std::string_view id, std::string_view from, std::string_view to) {
        const auto driver = MakeRef<RecordingBehaviour>();
        driver->MoveSpeed = 1;
        driver->Passing = false;
        plan(*driver, {Work(AgentActionCode::StationWork, to, 0)});
        BasePlugInAgent& agent = AddAgent(id, driver);
        agent.SetInitialPosition(Symbol(from));
        return std::pair<BasePlugInAgent*, Ref<RecordingBehaviour>>{&agent, driver};
    };
    const auto [first, firstDriver] = vehicle("First", "X", "B");
    const auto [later, laterDriver] = vehicle("Later", "Z", "W");
    Simulate();

    // First is on A-B from 10 to 40; Later reaches Y at 15, finds the arc taken and sets off again at 40.
    EXPECT_EQ(firstDriver->TimesOf("Arrived"), (List<double>{10, 40}));
    EXPECT_EQ(laterDriver->TimesOf("Arrived"), (List<double>{15, 50, 80, 90}));
    EXPECT_THAT(statuses(*later),
                ElementsAre(std::pair{103, 15.0}, std::pair{104, 25.0}, std::pair{103, 50.0}, std::pair{100, 0.0}));
}

// Coming could be at B by 10, but waits at A until Parked leaves at 20. Both then have 10 m to go
// at speed 1 and arrive together at 30, so B is given free on departure and not when Parked
// reaches C.
TEST_F(HostTravelTest, AVehicleWaitsAtItsNodeWhileAnotherStandsWhereItIsToWorkAndGoesOnceThatOneLeaves)
{
    AddNode("A", 0, 0, -1);
    AddNode("B", 10, 0, 1);
    AddNode("C", 20, 0, -1);
    AddArc("A", "B", TWO_WAY);
    AddArc("B", "C", TWO_WAY);
    const auto [parked, parkedDriver] = slowVehicle("Parked", "B", "C", 20);
    const auto [coming, comingDriver] = slowVehicle("Coming", "A", "B", 0);
    Nudge(*parked, 20);
    Simulate();

    // B holds one, and the one standing there fills it; leaving B at 20 lets the other set off.
    EXPECT_EQ(parkedDriver->TimesOf("Arrived"), List<double>{30});
    EXPECT_EQ(comingDriver->TimesOf("Arrived"), List<double>{30});
    EXPECT_THAT(statuses(*coming), ElementsAre(std::pair{104, 20.0}, std::pair{103, 10.0}, std::pair{100, 0.0}));
}

// ---- Output

class HostOutputTest : public testing::Test, public HostFloor
{
protected:
    // The model counts in millimetres here, so the layout in centimetres below forces a conversion
    // of the logged position.
    HostOutputTest() : HostFloor(UnitOfLength::mm)
    {
        AddNode("Home", 15.5, 20.777);
        behaviour = MakeRef<RecordingBehaviour>();
    }

    Ref<RecordingBehaviour> behaviour;
};

// X is (15.5 - 10) / 10 = 0.55, and Y is (20.777 - 20) / 10 = 0.0777, logged with two decimals as
// 0.08. A log is produced only if something differs from the last one, so asking twice in a row
// yields nothing the second time.
TEST_F(HostOutputTest, APositionIsLoggedOnItsLayoutOnlyWhenStatusPlaceOrPositionChange)
{
    // A layout drawn in centimetres from (10, 20): a tenth of a centimetre per millimetre of the model.
    Model().CreateLayoutDesc("floor"_sym, 10, 20, UnitOfLength::cm);
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("Home"_sym);

    const std::optional<models::DynamicItemLog> first = agent.TryCreateDynamicItemLogIfRequired();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->X, 0.55);
    EXPECT_EQ(first->Y, 0.08);
    EXPECT_EQ(first->LayoutId, "floor"_sym);
    EXPECT_EQ(first->Status, 4);
    EXPECT_EQ(first->Owner, "Home"_sym);
    EXPECT_FALSE(agent.TryCreateDynamicItemLogIfRequired());

    agent.UpdateAgentStatusCode(AgentStatusCode::Moving, 1, Symbol());
    ASSERT_TRUE(agent.TryCreateDynamicItemLogIfRequired());
    agent.UpdateAgentStatusCode(AgentStatusCode::Transporting, 1, Symbol());
    EXPECT_FALSE(agent.TryCreateDynamicItemLogIfRequired()) << "both are moving to the log";
    // Rotating has the idle device code 4 while Transporting has 3, so this change reaches the log
    // although the one from Moving to Transporting did not.
    agent.UpdateAgentStatusCode(AgentStatusCode::Rotating, 1, Symbol());
    EXPECT_TRUE(agent.TryCreateDynamicItemLogIfRequired());
}

// The agent is never given a starting position, so it has no layout to be drawn on, and asking for
// a log yields an empty result instead of an error.
TEST_F(HostOutputTest, AnAgentAtNoKnownPlaceLogsNothing)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    EXPECT_EQ(agent.GetCurrentLayoutId(), Symbol());
    EXPECT_FALSE(agent.TryCreateDynamicItemLogIfRequired());
}

// The text before the first colon is the name and the piece after it the value: "A:1:2" files "1"
// and drops the rest, and "A:" files an empty value. Equal values are filed again on each call.
// Text without a colon and a missing result add neither a value nor a name.
TEST_F(HostOutputTest, TheBehavioursFigureIsFiledUnderItsNameOncePerCall)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    for (const std::optional<std::string>& text :
         {std::optional<std::string>("ChargeRate[%]:80"), std::optional<std::string>("ChargeRate[%]:80"),
          std::optional<std::string>("ChargeRate[%]:79.5"), std::optional<std::string>("A:1:2"),
          std::optional<std::string>("A:"), std::optional<std::string>("no colon"), std::optional<std::string>()}) {
        behaviour->Result = text;
        agent.OutputOptionInfo(0);
    }
    const auto& options = agent.AssetInfo().OptionTable;
    EXPECT_EQ(options.Count(), 2);
    EXPECT_EQ(options.At("ChargeRate[%]"_sym), (List<std::string>{"80", "80", "79.5"}));
    EXPECT_EQ(options.At("A"_sym), (List<std::string>{"1", ""}));
}

// The code of a status outside the explicit cases falls back to 4, the idle one, and that includes
// Rotating. The conversion is static, so no floor or agent is needed.
TEST(PlugInAgentStatus, EachStatusHasItsDeviceCodeAndTheOthersAreIdle)
{
    EXPECT_EQ(BasePlugInAgent::convertToDeviceStatusCode(AgentStatusCode::Working), 0);
    EXPECT_EQ(BasePlugInAgent::convertToDeviceStatusCode(AgentStatusCode::DayOff), 10);
    EXPECT_EQ(BasePlugInAgent::convertToDeviceStatusCode(AgentStatusCode::Transporting), 3);
    for (const AgentStatusCode idle :
         {AgentStatusCode::Rotating, AgentStatusCode::Terminated, AgentStatusCode::Undefined})
        EXPECT_EQ(BasePlugInAgent::convertToDeviceStatusCode(idle), 4);
}

} // namespace
} // namespace quorvik::engine
