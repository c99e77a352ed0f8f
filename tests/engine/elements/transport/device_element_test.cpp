/*
 * Checks devices as objects, without running a simulation: the net of places and transitions built
 * for each one, its status and recorded positions, the commands it is given, and what a clone of
 * the model keeps. The tests call the methods directly and pass the times by hand, so a time such
 * as 2 or 4 is just a value expected back as the start of a status. Much of the net is addressed
 * by index, and these tests pin those indices down. The clone tests separate what has to be looked
 * up in the cloned model from what is merely copied.
 */
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/devices/robot.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/shop_floor.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using enum TaskCode;

// Floor with A at (0, 0) and B at (30, 0), joined by one arc that can be travelled both ways. The
// tests place their devices by these node ids, and the coordinates come back in their
// expectations.
class DeviceElementTest : public testing::Test, public ShopFloor
{
protected:
    DeviceElementTest()
    {
        AddNode("A", 0, 0);
        AddNode("B", 30, 0);
        AddArc("A", "B", TWO_WAY);
    }
};

// ---- The sub-net

TEST_F(DeviceElementTest, EachDeviceTakesTwoTokenNumbersAndOnlyAWorkersOrVehiclesTokenKeepsIt)
{
    // This call draws a number itself, so the devices start at first + 1. Each takes two, the idle
    // token before the device token: worker +1 and +2, robot +3 and +4, tractor +5 and +6. The
    // next free number is then first + 7. Making the devices in another order would shift the
    // numbers expected below.
    const int first = Model().NextTokenCount();
    const Worker& worker =
        *Model().Make<Worker>("w"_sym, "w"_sym, "w"_sym, 1, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, nullptr, Model());
    const Robot& robot = *Model().Make<Robot>("r"_sym, "r"_sym, "r"_sym, 0.0, 0.0, nullptr, Model());
    const TowTractor& tractor =
        *Model().Make<TowTractor>("t"_sym, "t"_sym, "t"_sym, 1.0, 2.0, 0.0, 0.0, 1.0, nullptr, Model());
    EXPECT_EQ(Model().NextTokenCount(), first + 7) << "the idle token draws its number first";

    struct Case
    {
        const Device& Element;
        std::string_view Name;
        CpnTokenType Colour;
        std::string Number;
    };
    // The robot draws +4 for its token like the others, yet its id text is empty. The worker and
    // the tractor show theirs, +2 and +6.
    for (const Case& expected : {Case{worker, "w.worker", CpnTokenType::Worker, std::to_string(first + 2)},
                                 Case{robot, "r.robot", CpnTokenType::Robot, ""},
                                 Case{tractor, "t.agv", CpnTokenType::Agv, std::to_string(first + 6)}}) {
        const CpnToken& token = *expected.Element.PlaceAt(Device::PLACE_READY).Tokens().front();
        EXPECT_EQ(token.Name(), expected.Name);
        EXPECT_EQ(token.Type(), expected.Colour);
        EXPECT_EQ(token.IdText(), expected.Number);
        // The idling place holds a token of its own, named after the plain device id and of type
        // Any. The device token in the ready place has the kind added to its name and a type of
        // its own.
        const CpnToken& idle = *expected.Element.PlaceAt(Device::PLACE_IDLING).Tokens().front();
        EXPECT_EQ(idle.Name(), expected.Element.Id());
        EXPECT_EQ(idle.Type(), CpnTokenType::Any);
    }
}

// Guards reach arcs and places by position, so adding or reordering one shifts what they find.
// This test holds the counts, names and order still, and has to change together with the net.
TEST_F(DeviceElementTest, TheGuardsFindTheirArcsWhereTheyLookForThem)
{
    const Worker& worker = AddWorker("worker", "A", 1);
    ASSERT_EQ(worker.Places().Count(), 13);
    ASSERT_EQ(worker.Transitions().Count(), 9);
    for (int index = 0; index < 13; ++index) {
        const CpnPlace& place = worker.PlaceAt(index);
        EXPECT_EQ(place.Name(), fmt::format("worker.plc.{}", index));
        // The two places for held and unheld parts are the only product places; the other eleven
        // are general ones.
        const bool carriesParts = index == Device::PLACE_HOLD || index == Device::PLACE_UNHOLD;
        EXPECT_EQ(place.TypeCode(), carriesParts ? CpnPlaceTypeCode::ProductPlace : CpnPlaceTypeCode::GeneralPlace);
    }

    struct Guards
    {
        std::string_view Pre;
        std::string_view Post;
    };
    // Listed by transition index, 0 to 8. An empty second name means that the transition has no
    // guard after firing, as with receive and select.
    const Guards guards[] = {{"ReleaseGuard", "PostReleaseGuard"},
                             {"ReceiveGuard", ""},
                             {"SelectGuard", ""},
                             {"MasterWorkGuard", "PostMasterWorkGuard"},
                             {"SlaveWorkGuard", "PostSlaveWorkGuard"},
                             {"LoadGuard", "PostLoadGuard"},
                             {"UnloadGuard", "PostUnloadGuard"},
                             {"MoveGuard", "PostMoveGuard"},
                             {"FinishUnloadGuard", "PostFinishUnloadGuard"}};
    for (int index = 0; index < 9; ++index) {
        const CpnTransition& transition = worker.TransitionAt(index);
        EXPECT_EQ(transition.Name(), fmt::format("worker.trn.{}", index));
        EXPECT_EQ(transition.PreGuardMethod(), guards[index].Pre);
        EXPECT_EQ(transition.PostGuardMethod(), guards[index].Post);
    }
    EXPECT_EQ(worker.TransitionAt(Device::TRANS_RELEASE).Order(), 3);

    // The switch sends the device token to M_WORK, S_WORK, LOAD, UNLOAD, MOVE or FINISH by position.
    const CpnTransition& select = *worker.SwitchTransition();
    // The position in this list is the number of the output arc on the switch, so a change of
    // order would send the device token to the wrong kind of work.
    const int targets[] = {Device::PLACE_M_WORK, Device::PLACE_S_WORK, Device::PLACE_LOAD,
                           Device::PLACE_UNLOAD, Device::PLACE_MOVE,   Device::PLACE_FINISH};
    for (int position = 0; position < 6; ++position)
        EXPECT_EQ(select.OutArc(position).Place().Get(), &worker.PlaceAt(targets[position])) << position;
    EXPECT_EQ(select.InpArc(1).Place().Get(), &worker.PlaceAt(Device::PLACE_IDLING));

    // The controller's arcs come after the device's own.
    const DeviceController& controller = Model().DevController();
    // Index 1, because the device's own arc takes index 0. The same holds for the acknowledge arc
    // on the release transition below.
    const CpnInpArc& instruction = worker.ReceiveTransition()->InpArc(1);
    EXPECT_EQ(instruction.Name(), "worker.inarc.Inst");
    EXPECT_EQ(instruction.Place(), controller.IssuedInstPlace());
    const CpnOutArc& acknowledge = worker.TransitionAt(Device::TRANS_RELEASE).OutArc(1);
    EXPECT_EQ(acknowledge.Name(), "worker.outarc.ack");
    EXPECT_EQ(acknowledge.Place().Get(), &controller.PlaceAt(DeviceController::PLACE_ISSUED_ACK));

    // The arc's name carries its running number, 12, while its position on the transition is 1.
    // The two numberings are separate, and lookups by index use the position.
    const CpnInpArc& unheld = worker.TransitionAt(Device::TRANS_FIN_UNLOAD).InpArc(1);
    EXPECT_EQ(unheld.Name(), "worker.inarc.12");
    EXPECT_EQ(unheld.Place(), worker.UnloadPartPlace());
}

// Three outcomes of a lookup: an empty name gives an empty guard, which is how a transition
// without one is served, a known name gives the guard of that name, and an unknown name raises an
// error instead of returning nothing.
TEST_F(DeviceElementTest, AGuardIsLookedUpByName)
{
    TowTractor& tractor = AddTractor("tractor", "A", 1, 2);
    EXPECT_FALSE(tractor.GetGuardLogic(""));
    EXPECT_EQ(tractor.GetGuardLogic("MoveGuard").Name(), "MoveGuard");
    EXPECT_EQ(test::ErrorOf([&] { tractor.GetGuardLogic("DriveGuard"); }),
              "対象のGuardLogicがコーディングされていません。");
}

// ---- Status and position

TEST_F(DeviceElementTest, OnlyACalendarStopThatIsNewChangesTheStatus)
{
    // Idling and Working are not calendar stops, so they are refused and the worker stays idle.
    Worker& worker = AddWorker("worker", "A", 1);
    EXPECT_FALSE(worker.TrySetStopStatus(DeviceStatusCode::Idling, 1));
    EXPECT_FALSE(worker.TrySetStopStatus(DeviceStatusCode::Working, 1));
    EXPECT_TRUE(worker.IsIdling());

    EXPECT_TRUE(worker.TrySetStopStatus(DeviceStatusCode::Resting, 2));
    // A refused repeat must leave the start time alone: the rest began at 2, and the call at 3 may
    // not move it. A different stop, such as the day off at 4, is accepted and starts a new spell.
    EXPECT_FALSE(worker.TrySetStopStatus(DeviceStatusCode::Resting, 3));
    EXPECT_TRUE(worker.IsResting());
    EXPECT_EQ(worker.History().StatusStartTime(), 2);

    EXPECT_TRUE(worker.TrySetStopStatus(DeviceStatusCode::DayOff, 4));
    EXPECT_TRUE(worker.IsDayOff());
    EXPECT_EQ(worker.History().StatusStartTime(), 4);
}

TEST_F(DeviceElementTest, ADeviceSetDownAtANodeCarriesItsPlacesAlongAndBlocksTheNodesArcs)
{
    // Setting the device down does three things at once: it changes the work point, enters the
    // device at node B as one waiting there, and lists the arcs it now blocks.
    Worker& worker = AddWorker("worker", "A", 1);
    worker.UpdateCurrentPosition(CpnLocation(30, 0), "B"_sym);
    EXPECT_EQ(worker.WorkPoint(), "B");
    EXPECT_TRUE(Graph()["B"_sym]->ContainsWaitTargetDevice("worker"_sym));
    EXPECT_EQ(worker.CurrentArcs().Count(), 2) << "the two-way arc, as it leaves and as it arrives";

    *worker.Location() = CpnLocation(31, 2);
    // The assignment writes into the location object itself instead of giving the worker another
    // one, and the places then show (31, 2) with no further call. Code that replaced the pointer
    // would have to take care of the places too.
    for (const Ptr<CpnPlace> place : worker.Places())
        EXPECT_EQ(*place->Location(), CpnLocation(31, 2)) << place->Name();
}

TEST_F(DeviceElementTest, APositionIsRecordedOnlyAtAStationAndOnlyWhenSomethingChanged)
{
    // The port s1 lies on node B at (30, 0), while the station stands at (30, 5). Moving the
    // worker to s1 therefore counts as being at a station, which standing at node A does not.
    Station& station = AddStation("S", 30, 5);
    AddPort(station, "s1", "B");
    Worker& worker = AddWorker("worker", "A", 1);
    // Recording depends on this mode, so it is set before the first status change.
    Result().ExecMode = models::ExecMode::StatusLog;
    worker.StartLoading(1);
    EXPECT_TRUE(worker.DynamicItemLogs().IsEmpty()) << "at a bare node";

    worker.UpdateCurrentPosition(*Model().GetLocation("s1"_sym), "s1"_sym);
    worker.StartLoading(2);
    // Same status at the same spot as the call at 2, so no second record is added. Maintenance at
    // 4 changes the status and adds one.
    worker.StartLoading(3);
    ASSERT_EQ(worker.DynamicItemLogs().Count(), 1);
    const models::DynamicItemLog& loading = worker.DynamicItemLogs().front();
    EXPECT_EQ(loading.X, 30);
    EXPECT_EQ(loading.Status, static_cast<int>(DeviceStatusCode::Loading));
    EXPECT_EQ(loading.LayoutId, "floor");

    worker.StartMaintenance(4, "check"_sym);
    ASSERT_EQ(worker.DynamicItemLogs().Count(), 2);
    EXPECT_EQ(worker.DynamicItemLogs().back().Status, static_cast<int>(DeviceStatusCode::Maintenance));

    worker.StartIdling(5);
    // A second call at 6 does not restart the spell, so the start time stays at 5. Restarting it
    // would shorten the recorded idle time.
    worker.StartIdling(6);
    EXPECT_EQ(worker.History().StatusStartTime(), 5) << "an idle spell goes on";
}

TEST_F(DeviceElementTest, APositionIsKeptOnlyForARunThatTakesStatusSamples)
{
    Station& station = AddStation("S", 30, 5);
    AddPort(station, "s1", "B");
    Worker& worker = AddWorker("worker", "A", 1);
    // The worker stands at a station and changes its status twice, which would give two records in
    // the status log mode. Here the mode is still the floor's default, so none is kept.
    worker.UpdateCurrentPosition(*Model().GetLocation("s1"_sym), "s1"_sym);
    worker.StartLoading(2);
    worker.StartMaintenance(4, "check"_sym);
    EXPECT_TRUE(worker.DynamicItemLogs().IsEmpty());

    Result().ExecMode = models::ExecMode::StatusLog;
    worker.StartLoading(5);
    ASSERT_EQ(worker.DynamicItemLogs().Count(), 1) << "what nothing recorded is no earlier status";
    EXPECT_EQ(worker.DynamicItemLogs().front().Status, static_cast<int>(DeviceStatusCode::Loading));
}

TEST_F(DeviceElementTest, ADeviceThatNeverWorkedStillCountsInTheOperatingRate)
{
    // The sums run across devices: the first is left at 5 because this worker has no working time
    // to add, and the second goes from 2 to 3 because the worker is still counted. Leaving out
    // unused devices would make the average too high.
    const Worker& worker = AddWorker("worker", "A", 1);
    std::array<double, 2> sums{5, 2};
    worker.CalculateBaseResultOpRate(100, sums);
    EXPECT_EQ(sums[0], 5);
    EXPECT_EQ(sums[1], 3);
    EXPECT_EQ(worker.DeviceKey(), "crew.worker(worker)");
}

TEST_F(DeviceElementTest, ADeviceOfNoTeamIsFiledUnderNoGroupsName)
{
    Worker& worker = AddWorker("worker", "A", 1);
    // A device may have no group. The key then keeps its dot with nothing before it, instead of
    // failing on the null group.
    worker.SetGroup(nullptr);
    EXPECT_EQ(worker.DeviceKey(), ".worker(worker)");
}

// ---- Commands

TEST(DeviceCommandTest, ViaPointsApplyToEveryAgentButThoseThatIgnoreThem)
{
    // The last argument lists the agents that ignore the via points. Asked for agv the command
    // gives an empty list, while for another agent, or for none, it gives A and B.
    const DeviceCommand command(MOVE, "B"_sym, nullptr, Ids("A B"), {}, {}, SlotSet<Symbol>{"agv"_sym});
    EXPECT_EQ(command.GetMoveViaPoints(), Ids("A B")) << "a device of no agent";
    EXPECT_EQ(command.GetMoveViaPoints("other"_sym), Ids("A B"));
    EXPECT_TRUE(command.GetMoveViaPoints("agv"_sym).IsEmpty());

    const DeviceCommand open(MOVE, "B"_sym, nullptr, Ids("A B"));
    EXPECT_EQ(open.GetMoveViaPoints("agv"_sym), Ids("A B"));
    // A setup time that was never given reads as -1, which keeps it apart from a real time of 0.
    EXPECT_EQ(open.GetPartSetupTime("part"_sym), -1);
}

TEST_F(DeviceElementTest, ALoadIsToldWhereTheLaterCommandsDeliverItsParts)
{
    Station& source = AddStation("S", 0, 5);
    AddStation("T", 30, 5);
    AddStation("U", 60, 5);
    AddPort(source, "s1", "A");
    const auto work = [](std::string_view part, int quantity) {
        return MakeRef<Work>(Work{Symbol(part), Symbol(part), quantity, 1.0, {}});
    };
    const auto command = [&](TaskCode task, std::string_view place, List<Ref<Work>> works) {
        return MakeRef<DeviceCommand>(task, Symbol(place), nullptr, List<Symbol>(), std::move(works));
    };
    // The unloads of part add up to 4, but the one at s1 goes back to the station it was loaded
    // from and is dropped. That leaves 2 for T and 1 for U, the 3 that were loaded. The
    // destinations are listed in command order, and spare gets none because no unload names it.
    const List<Ref<DeviceCommand>> commands{
        command(LOAD, "S", {work("part", 3), work("spare", 1)}),
        command(UNLOAD, "s1", {work("part", 1)}), // back at the loading station: no destination
        command(UNLOAD, "T", {work("part", 2)}),
        command(UNLOAD, "U", {work("part", 1)}),
        command(MOVE, "A", {}),
    };
    // Each command gets the whole list, since a load has to look at the commands after it. Calling
    // it on an unload or a move must change nothing, so the caller need not sort them out.
    for (const Ref<DeviceCommand>& each : commands)
        each->SetPartDestination(Model(), commands);

    const List<Goal>& ends = commands[0]->Works()[0]->Ends;
    ASSERT_EQ(ends.Count(), 2);
    EXPECT_EQ(ends[0].Place, "T");
    EXPECT_EQ(ends[0].Number, 2);
    EXPECT_EQ(ends[1].Place, "U");
    EXPECT_EQ(ends[1].Number, 1);
    EXPECT_TRUE(commands[0]->Works()[1]->Ends.IsEmpty()) << "a part that nothing delivers";
    EXPECT_TRUE(commands[2]->Works()[0]->Ends.IsEmpty()) << "an unload is left as it is";
}

TEST_F(DeviceElementTest, ACommandsCloneSharesTheModelsLocationOnlyWhereItIsTheSame)
{
    const Robot& robot = *Model().Make<Robot>("r"_sym, "r"_sym, "r"_sym, 0.0, 0.0, nullptr, Model());
    // A location equal to that of the named node is replaced by the model's own object, so the
    // clone and the node share it. The spot (31, 4) differs from B, so it is copied: equal
    // coordinates, but a separate object.
    DeviceCommand atNode(S_WORK, "B"_sym, MakeRef<CpnLocation>(30, 0));
    atNode.AddRobotCommand(robot, {MakeRef<CpnLocation>(1, 1), MakeRef<CpnLocation>(2, 2), 1, 1});
    const Ref<DeviceCommand> clone = atNode.Clone(Model());
    EXPECT_EQ(clone->WorkLocation(), Model().GetLocation("B"_sym));
    // The robot's part of a command is not carried over by the clone.
    EXPECT_FALSE(clone->GetRobotCommand(robot));

    const DeviceCommand offNode(S_WORK, "B"_sym, MakeRef<CpnLocation>(31, 4));
    const Ref<DeviceCommand> offClone = offNode.Clone(Model());
    EXPECT_NE(offClone->WorkLocation(), offNode.WorkLocation());
    EXPECT_EQ(*offClone->WorkLocation(), CpnLocation(31, 4));
}

TEST_F(DeviceElementTest, AnInstructionTakesOverTheActivityThatJumpedItsQueue)
{
    Worker& worker = AddWorker("worker", "A", 1);
    Activity& first = AddTransport(worker, {MoveTo("B")});
    Activity& urgent = AddTransport(worker, {MoveTo("A")});

    // The command holds the activity in hand and a second one that jumped the queue, each with its
    // index. Taking over moves urgent and its index 1 into the first slot and empties the second.
    CommandInfo command(2, first, 1, urgent);
    EXPECT_EQ(command.QueueJumpActivityId(), urgent.Id());
    command.TakeOverActivity();
    EXPECT_EQ(command.DevActivity().Get(), &urgent);
    EXPECT_EQ(command.ActivityIndex(), 1);
    EXPECT_FALSE(command.HasQueueJumpingActivity());
    EXPECT_EQ(command.QueueJumpActivityIndex(), CommandInfo::NO_INDEX);

    // With nothing left in the second slot, taking over once more clears the first: no activity,
    // and NO_INDEX as its index. Callers must therefore check for an activity after taking over.
    command.TakeOverActivity();
    EXPECT_FALSE(command.DevActivity());
    EXPECT_EQ(command.ActivityIndex(), CommandInfo::NO_INDEX);
}

// ---- Clones

TEST_F(DeviceElementTest, AWorkersCloneKeepsItsPlaceAndAStatusOfItsOwn)
{
    Worker& worker = AddWorker("worker", "B", 1);
    Activity& trip = AddTransport(worker, {MoveTo("A")});
    worker.Activities().Add(trip);
    worker.SuspendStatus().JobIterator = 2;

    MaintenanceTime slot("slot"_sym, 3600, 7200, 1, FinishMode::TakeOverAndExit, StopCode::NA, 2, true, 100,
                         SlotSet<Ptr<Device>>{&worker}, trip);
    const MaintenanceTime unmanned("unmanned"_sym, 0, 60, 0, FinishMode::Undefined, StopCode::NA);

    // Declared before the run it is handed to, so it is destroyed after it.
    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = Model().Clone(result);
    Device& clone = *run->GetDevice("worker"_sym);
    EXPECT_EQ(*clone.Location(), CpnLocation(30, 0));
    // The device token has a location of its own, still at the origin, although the cloned worker
    // stands at (30, 0).
    EXPECT_EQ(*clone.DeviceToken()->Location(), CpnLocation(0, 0));
    EXPECT_EQ(clone.DeviceToken()->Device().Get(), &clone);
    EXPECT_EQ(clone.SuspendStatus().JobIterator, 2);
    // Changing the clone's suspend status to 5 must leave the template at 2. A shared object would
    // let one run disturb the template and any later clone.
    clone.SuspendStatus().JobIterator = 5;
    EXPECT_EQ(worker.SuspendStatus().JobIterator, 2);

    // Device and activity are looked up in the run by id, so the cloned slot points at the run's
    // own objects and not into the template. Progress is copied as it stands, here 100 executed
    // and marked as complete.
    const Ref<MaintenanceTime> slotClone = slot.Clone(*run);
    EXPECT_EQ(slotClone->Activity, run->GetActivity(trip.Id()));
    EXPECT_EQ(slotClone->DeviceIds(), Ids("worker"));
    EXPECT_EQ(slotClone->Devices.First().Get(), &clone);
    EXPECT_EQ(slotClone->Headcount, 2);
    EXPECT_TRUE(slotClone->IsCompleted);
    EXPECT_EQ(slotClone->ExecutedTime, 100);
    EXPECT_EQ(slotClone->End, 7200);

    // A slot with neither devices nor an activity has nothing to look up, and its clone stays
    // empty too.
    const Ref<MaintenanceTime> unmannedClone = unmanned.Clone(*run);
    EXPECT_TRUE(unmannedClone->Devices.IsEmpty());
    EXPECT_FALSE(unmannedClone->Activity);
}

} // namespace
} // namespace quorvik::engine
