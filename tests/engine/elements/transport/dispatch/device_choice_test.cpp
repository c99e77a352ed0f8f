/*
 * Checks which workers the dispatch sends to an activity and how it ranks activities that compete
 * for the same worker. A test adds stations, workers and activities to the fixture's template
 * model, then either questions those objects directly or calls `watch`, which completes the line,
 * runs a clone and returns the changes in a probe's answer. Workers walk one metre a second
 * between the saw at 0 m and the welder at 20 m, so the seconds in an expected timeline follow
 * from positions and processing times. Whatever a run needs must be added before the line is
 * completed, because completing it connects what is there.
 */
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/stop_plan.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/charge_devices.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "models/results/rendering_result.h"
#include "support/errors.h"

namespace quorvik::engine {
namespace {

using test::ErrorOf;
using testing::ElementsAre;
using testing::StartsWith;

/// Who is sent to which work, and in what order the work is taken up.
class DeviceChoiceTest : public LineFixture
{
protected:
    /// One blank reaches the welder at second 10.
    Placement& weldOneBlank()
    {
        // The exit keeps its default move time of zero, so the blank cut by second 10 is at the
        // welder in that same second, and no worker has to carry it.
        makeBlanks(1, 10);
        route("PRIORITY", {{welder}});
        return place("weld", welder, 60);
    }

    /// Only out of hours until `start`.
    WorkingHourGroup& lateStart(std::string_view id, double start)
    {
        // The up time lasts until 5000, far beyond the 200 watched seconds, so a timeline shows
        // only its start.
        Shift shift;
        shift.AddUpTime(start, 5000, FinishMode::Undefined, StopCode::OUTOFHOUR);
        return group(id, shift);
    }

    static std::string idsOf(const List<Symbol>& ids) { return fmt::to_string(fmt::join(ids, ",")); }

    WorkStation& welder = station("welder", 20);
};

// The fixture's `worker` adds ann to the controller as a member. No activity exists yet, so her
// instruction waits under the key "ann.act" without an activity, and both of its indexes are -1.
TEST_F(DeviceChoiceTest, AMemberGetsADeviceTokenAndAnInstructionNamedAfterIt)
{
    Worker& ann = worker("ann", 0);
    const DeviceController& controller = model.DevController();
    EXPECT_EQ(ann.DeviceToken()->Type(), CpnTokenType::Worker);
    EXPECT_EQ(ann.DeviceToken()->Device(), Ptr<Device>(ann));
    EXPECT_EQ(ann.DeviceToken()->Place(), controller.Places()[DeviceController::PLACE_READY_DEVICE]);
    EXPECT_EQ(ann.CmndId(), "ann.act"_sym);

    const TokenList& instructions = *controller.CommandStoragePlace()->GetKeyTokens("ann.act"_sym);
    ASSERT_EQ(instructions.Count(), 1);
    const CpnToken& instruction = *instructions.front();
    EXPECT_EQ(instruction.Type(), CpnTokenType::Instruction);
    EXPECT_FALSE(instruction.CommandItem()->DevActivity());
    EXPECT_EQ(instruction.CommandItem()->ActivityIndex(), -1);
    EXPECT_EQ(instruction.CommandItem()->QueueJumpActivityIndex(), -1);
    EXPECT_FALSE(instruction.CommandItem()->HasQueueJumpingActivity());
    EXPECT_EQ(model.DeviceTokens().back(), ann.DeviceToken());
}

TEST_F(DeviceChoiceTest, TheControllerBindsOnlyItsOwnGuards)
{
    DeviceController& controller = model.DevController();
    EXPECT_FALSE(controller.GetGuardLogic(""));
    EXPECT_TRUE(controller.GetGuardLogic("PostDispatchGuard"));
    // A name that the controller has not bound raises an error instead of yielding an unset guard,
    // so a misspelt guard cannot pass unnoticed.
    EXPECT_EQ(ErrorOf([&] { controller.GetGuardLogic("WorkingGuard"); }),
              "対象のGuardLogicがコーディングされていません。");
}

TEST_F(DeviceChoiceTest, TheDispatchWatchesEachStationOnceForEachKindOfTask)
{
    // Listed by station id and task code, not in the order met.
    Worker& ann = worker("ann", 0);
    errand("tra.0", welder, {{{ann}}}, {});
    errand("tra.1", saw, {{{ann}}}, {});
    carry("tra.2", welder, {{{ann}}}, {});
    complete();
    const auto watched = model.DevController().sortedConnectedStationIds();
    // The carry adds LOAD at the saw and UNLOAD at the welder to the MOVE of the two errands. MOVE
    // was met first at both stations and still comes last, and the welder was met before the saw
    // and still follows it.
    ASSERT_EQ(watched.Count(), 2);
    EXPECT_EQ(watched[0].first, "saw"_sym);
    EXPECT_THAT(watched[0].second, ElementsAre(TaskCode::LOAD, TaskCode::MOVE));
    EXPECT_EQ(watched[1].first, "welder"_sym);
    EXPECT_THAT(watched[1].second, ElementsAre(TaskCode::UNLOAD, TaskCode::MOVE));
}

TEST_F(DeviceChoiceTest, WithoutMembersNothingIsEverSent)
{
    // The weld gets an activity but no crew, so it has no assignment, and the model holds no
    // worker at all.
    operate("sta.0", weldOneBlank(), {}, {});
    const auto dispatched = [](CpnModel& run, double) {
        return fmt::to_string(run.DevController().PlaceAt(DeviceController::PLACE_WAIT_ACK).Count());
    };
    // The timeline records changes only. A single entry therefore means that the place stayed
    // empty at each of the 200 looks.
    EXPECT_EQ(watch(dispatched), "0 0");
}

TEST_F(DeviceChoiceTest, AWorkerOffShiftAtTheStartComesInAtItsGroupsStart)
{
    makeBlanks(1, 10);
    place("weld", welder);
    Worker& late = worker("late", 0, lateStart("late", 50));
    carry("tra.0", welder, {{{late}}}, {});
    // The blank lies ready from second 10, but the worker comes in at 50. He already stands at the
    // saw, so the trip is just the 20 m to the welder: 50 + 20 = 70.
    EXPECT_EQ(watch(jobsInHand), "0 -, 50 tra.0, 70 -");
}

TEST_F(DeviceChoiceTest, TimeOutOfHoursIsCountedWhenTheWorkerComesBack)
{
    // Both workers are away for the same 50 seconds, one through a stop plan and the other because
    // his shift begins late. Only the stop is counted, and only on his return: the sum still reads
    // 0 up to second 49 and jumps to 50 at second 50.
    StopPlan stops;
    stops.AddDownTime(0, 50, FinishMode::Undefined, 0);
    Worker& stopped =
        worker("stopped", 0,
               *model.WorkingHourGroups().Add(
                   "stopped"_sym, model.Make<WorkingHourGroup>("stopped"_sym, "stopped"_sym, std::nullopt, stops)));
    Worker& dayOff = worker("day off", 0, lateStart("late", 50));
    carry("tra.0", welder, {{{stopped}}, {{dayOff}}}, {});
    const auto outOfHours = [](CpnModel& run, double) {
        return fmt::format("{}/{}", run.GetDevice("stopped"_sym)->History().SumOutOfHourTime(),
                           run.GetDevice("day off"_sym)->History().SumOutOfHourTime());
    };
    EXPECT_EQ(watch(outOfHours), "0 0/0, 50 50/0");
}

TEST_F(DeviceChoiceTest, TheFirstToComeBackTakesTheWorkAndTheOthersAreAwaited)
{
    makeBlanks(1, 10);
    place("weld", welder);
    Worker& early = worker("early", 0, lateStart("early", 60));
    Worker& earlier = worker("earlier", 10, lateStart("earlier", 40));
    // There is a single blank. When the other worker comes in at 60 it is already on its way, so
    // he stays without work although he is listed first.
    carry("tra.0", welder, {{{early}}, {{earlier}}}, {});
    // The one coming in at 40 walks 10 m to the saw and 20 m to the welder.
    EXPECT_EQ(watch(jobsInHand), "0 -/-, 40 -/tra.0, 70 -/-");
}

TEST_F(DeviceChoiceTest, WorkThatWasBrokenOffGoesBeforeAllNewWork)
{
    // Rests from second 30 to second 100, when an errand that would otherwise go first falls due.
    Shift shift;
    shift.AddUpTime(0, 30, FinishMode::TerminateWithoutTakeOver, StopCode::REST);
    shift.AddUpTime(100, 5000, FinishMode::TerminateWithoutTakeOver, StopCode::OUTOFHOUR);
    Worker& only = worker("only", 20, group("early", shift));
    operate("sta.0", weldOneBlank(), {{{only}}}, {});
    // At second 100 the worker could take either the unfinished weld or this carry. A transport
    // otherwise goes before station work, so finding sta.0 in hand first shows that broken-off
    // work outranks that order.
    carry("tra.1", welder, {{{only}}}, {.Start = {"ST", "0", "100", "False"}});
    // 20 s of welding before the rest and 40 s after it.
    EXPECT_THAT(watch(jobsInHand), StartsWith("0 -, 10 sta.0, 30 -, 100 sta.0, 140 tra.1"));
}

TEST_F(DeviceChoiceTest, AReservedWorkerWhoIsAwayMayBeStoodInForOnlyWhenHisKindOfAbsenceAllowsIt)
{
    struct Case
    {
        DeviceStatusCode Status;
        DeviceStatusCode TakeOverStatus;
        bool IsSelectable;
    };
    using enum DeviceStatusCode;
    int made = 0;
    for (const auto& [status, takeOverStatus, isSelectable] : {Case{Idling, Idling, false},
                                                               {OutOfHours, Resting, false},
                                                               {OutOfHours, OutOfHours, true},
                                                               {Resting, Resting, true}}) {
        const std::string suffix = fmt::to_string(made++);
        Worker& reserved = worker("reserved" + suffix, 0);
        Worker& standIn = worker("stand-in" + suffix, 0);
        Activity& trip = errand("tra." + suffix, saw, {{{reserved, standIn}}}, {.Start = {"ST", "0", "0", "False"}});
        model.ActManager().InitializeSameAssetActivities({trip}, {takeOverStatus});
        trip.AddToReservedOperators(reserved, 0);
        trip.AddToReservedOperators(reserved, 1);
        // Idling needs no branch, because the fixture already leaves a new worker idle at second
        // 0.
        if (status == OutOfHours)
            reserved.FinishWorkTime(0);
        else if (status == Resting)
            reserved.StartResting(0);

        const ActiveDevices active{{standIn, standIn.DeviceToken()}};
        EXPECT_EQ(trip.IsSelectableActivity(active, {}, 0), isSelectable) << static_cast<int>(status);
    }
}

TEST_F(DeviceChoiceTest, AnElementKeepsItsBestTwoOfFiveCandidates)
{
    // Distances to the welder: 20, 6, 5, 20 and 1. The nearest, last in line, pushes out the second best.
    Activity& welding =
        operate("sta.0", weldOneBlank(),
                {{{worker("a", 0), worker("b", 26), worker("c", 15), worker("d", 40), worker("e", 21)}}}, {});
    // The fixture's element asks for one worker, so its requirement is raised together with the
    // headcount. Taken in line order, the best two are a and b (20, 6), then b and c (6, 5), still
    // b and c after d, and finally c and e (5, 1).
    welding.Assign()->Headcount = 2;
    welding.Assign()->Elements[0]->Requirement = 2;
    EXPECT_THAT(watch(jobsInHand), StartsWith("0 -/-/-/-/-, 10 -/-/sta.0/-/sta.0"));
}

TEST_F(DeviceChoiceTest, ADeviceChargedByAnEarlierElementCountsForALaterOne)
{
    Worker& lead = worker("lead", 0, group("leads"));
    Worker& far = worker("far", 0);
    Worker& near = worker("near", 19);
    // The workers far and near have no group of their own and share the fixture's default one,
    // which is why a single group entry in the second element covers both.
    Activity& welding = operate("sta.0", weldOneBlank(), {{{lead}}, {{far, near}}}, {});
    Assignment& assignment = *welding.Assign();
    const auto firstElement = MakeRef<AssignElement>();
    firstElement->Groups = {lead.Group()};
    firstElement->Requirement = 1;
    const auto secondElement = MakeRef<AssignElement>();
    secondElement->Groups = {lead.Group(), near.Group()};
    secondElement->Requirement = 2;
    // This replaces the single element that the fixture built from the crews. The requirements add
    // up to 1 + 2 = 3, but the headcount is 2, which works out only if the lead counts in both
    // elements.
    assignment.SetElementList({firstElement, secondElement});
    assignment.Headcount = 2;
    // The lead fills one place of the second element, which leaves one for the nearer of the others.
    EXPECT_THAT(watch(jobsInHand), StartsWith("0 -/-/-, 10 sta.0/-/sta.0"));
}

TEST_F(DeviceChoiceTest, PrecedenceThenSharedKeysThenKindThenCountsDecideTheOrder)
{
    // The six activities are the same errand to the saw, each with its own worker. They differ in
    // id and selection words, so the kind of work compared below comes from the id. They are
    // numbered in the order made.
    const auto make = [&](std::string_view id, Words selection) -> Activity& {
        return errand(id, saw, {{{worker(std::string(id) + "'s", 0)}}}, {.Selection = selection});
    };
    Activity& transport = make("tra.0", {});
    Activity& slave = make("sta.1", {});
    Activity& master = make("mta.2", {});
    Activity& other = make("xyz.3", {});
    Activity& firstKeyed = make("sta.4", {"FI"});
    Activity& laterKeyed = make("tra.5", {"LS", "FI"});
    const auto before = DeviceController::isTargetActivity;

    // Without a shared key: transports, then station work, then the rest by number.
    EXPECT_TRUE(before(transport, slave));
    EXPECT_FALSE(before(slave, transport));
    EXPECT_TRUE(before(slave, master));
    EXPECT_FALSE(before(other, master));
    EXPECT_TRUE(before(master, other));
    // The comparison is strict: an activity does not go before itself, which sorting with it would
    // require.
    EXPECT_FALSE(before(transport, transport));

    // A shared key with equal values leaves the kind of work out: the smaller number goes first.
    EXPECT_TRUE(before(firstKeyed, laterKeyed));
    EXPECT_FALSE(before(laterKeyed, firstKeyed));

    // Fewer executions go first, whatever the number.
    master.SetExecCount(1);
    // The changes build on each other from here on. With one execution against none, number 2 now
    // falls behind number 3, and the count of 1 still stands when the precedence flags are
    // compared.
    EXPECT_TRUE(before(other, master));
    firstKeyed.SetExecCount(2);
    EXPECT_TRUE(before(laterKeyed, firstKeyed));

    // A precedence flag decides only against the opposite flag.
    master.SetIsPrecedeSelect(true);
    EXPECT_FALSE(before(master, transport)) << "a missing flag decides nothing";
    transport.SetIsPrecedeSelect(false);
    // The flag outweighs everything else: the transport leads both in kind and with 0 executions
    // against 1, and it still goes second.
    EXPECT_TRUE(before(master, transport));
    EXPECT_FALSE(before(transport, master));
    transport.SetIsPrecedeSelect(true);
    master.SetIsPrecedeSelect(false);
    EXPECT_TRUE(before(transport, master));
}

TEST_F(DeviceChoiceTest, ActivitiesAreNumberedInTheOrderMadeAndKeepTheirNumbersInARun)
{
    Activity& first = errand("tra.0", saw, {}, {});
    Activity& second = errand("tra.1", saw, {}, {});
    EXPECT_EQ(second.Number(), first.Number() + 1);
    // The number is read from the clone by id. One entry at second 0 shows that cloning kept the
    // number and that the run never changed it.
    EXPECT_EQ(watch([](CpnModel& run, double) { return fmt::to_string(run.ActManager().Item("tra.1"_sym)->Number()); }),
              "0 " + fmt::to_string(second.Number()));
}

TEST_F(DeviceChoiceTest, AJobTableIsKeptOnceAndDroppedForNoJob)
{
    Activity& trip = errand("tra.0", saw, {}, {});
    // Setting the same job again adds no second entry, and setting no job removes the whole table,
    // so `Jobs` is null afterwards and must be checked before use.
    trip.SetJobParam("J"_sym);
    trip.SetJobParam("J"_sym);
    ASSERT_TRUE(trip.HasJob());
    EXPECT_EQ(trip.Jobs()->Count(), 1);
    trip.SetJobParam({});
    EXPECT_FALSE(trip.HasJob());
    EXPECT_FALSE(trip.Jobs());
    // Without a job there is nothing to read for LC, and the value falls back to the largest
    // double.
    EXPECT_EQ(trip.GetSelectMainValue(SelectType::LC), std::numeric_limits<double>::max());
}

TEST_F(DeviceChoiceTest, ABadStartConditionOfStationWorkGivesTheCauseAlone)
{
    // Both errands fail on the same word, since "x" is no number for PULL. The transport's message
    // puts an introduction and a blank line before the cause, while the message for station work
    // is the cause itself.
    const std::string ofTransport = ErrorOf([&] { errand("tra.0", saw, {}, {.Start = {"PULL", "x"}}); });
    const std::string ofStationWork = ErrorOf([&] { errand("sta.1", saw, {}, {.Start = {"PULL", "x"}}); });
    // An empty text would pass the next check without proving anything, so it is ruled out first.
    ASSERT_FALSE(ofStationWork.empty());
    EXPECT_THAT(ofStationWork, testing::Not(StartsWith("The error occurred")));
    EXPECT_TRUE(ofTransport.ends_with("\r\n\r\n" + ofStationWork)) << ofTransport;
}

TEST_F(DeviceChoiceTest, ASuspenderIsEitherKindAndAClonedUnitKeepsItsOrder)
{
    Worker& ann = worker("ann", 0);
    Worker& bob = worker("bob", 5);
    ChargeDevices unit;
    EXPECT_FALSE(unit.HasSuspenders());
    // Charging keeps repeats and their order, giving ann, bob, ann, whereas reserving bob twice
    // leaves a single entry.
    unit.AddChargedOperators(ann);
    unit.AddChargedOperators(bob);
    unit.AddChargedOperators(ann);
    unit.AddReservedOperators(bob);
    unit.AddReservedOperators(bob);
    EXPECT_EQ(unit.OperatorsCount(), 3);
    EXPECT_EQ(unit.ReservedOperators.Count(), 1);

    complete();
    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    // The copy must point to the devices of the run and not to those of the template. Both entries
    // for ann resolve to the same worker in the clone.
    const ChargeDevices copy = unit.Clone(*run);
    EXPECT_EQ(idsOf(copy.ChargedOperatorIds()), "ann,bob,ann");
    EXPECT_EQ(copy.ChargedOperators[0], run->GetDevice("ann"_sym));
    EXPECT_NE(copy.ChargedOperators[0], Ptr<Device>(ann));
    EXPECT_EQ(copy.ChargedOperators[2], copy.ChargedOperators[0]);

    // Suspending bob takes him off the charged list and files him by finish mode, here among those
    // whose work may not be taken over. The two entries for ann stay.
    unit.ChangeChargerToSuspender(bob, FinishMode::TerminateWithoutTakeOver);
    EXPECT_TRUE(unit.HasSuspenders());
    EXPECT_EQ(idsOf(unit.ChargedOperatorIds()), "ann,ann");
    EXPECT_THAT(unit.NoTakeOverSuspenderIds(), ElementsAre("bob"_sym));
}

} // namespace
} // namespace quorvik::engine
