/*
 * Drives activities and their manager on a small line around the station saw and checks which work
 * is offered, to whom and in what order. The tests build activities with a crew, put them into
 * jobs, groups, timer or suspend lists, and read back the manager's sets, the workers' lists or
 * the report text. State builds up in one manager through a test, so the order of calls matters:
 * jobs are created before InitializeJobActivities, and ClearTarget opens a new cycle. The later
 * tests cover the arcs that tie a worker to stations, the charge lists of a unit, and the log
 * window.
 */
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"
#include "engine/elements/transport/dispatch/charge_devices.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "models/results/rendering_result.h"
#include "support/errors.h"

#include <limits>

namespace quorvik::engine {
namespace {

using test::ErrorOf;
using testing::ElementsAre;

// The manager is a reference into the fixture's model, so what a test does through it also shows
// in the workers and in saw.
class ActivityTest : public LineFixture
{
protected:
    Activity& plain(std::string_view id, const List<Ptr<Device>>& members)
    {
        // No members gives an empty crew list, not one crew without members. Tests use this for an
        // activity that nobody is assigned to.
        return errand(id, saw, members.empty() ? List<Crew>{} : List<Crew>{{members}}, {});
    }

    List<Symbol> stepsOf(Symbol jobId) const
    {
        List<Symbol> ids;
        // The job must exist, because the result is dereferenced here and GetJobActivities can
        // answer with nothing, as it does for an empty id.
        for (const JobFactor& step : *manager.GetJobActivities(jobId))
            ids.push_back(step.DevActivity->Id());
        return ids;
    }

    /// In the set's order.
    static List<Symbol> idsOf(const auto& activities)
    {
        List<Symbol> ids;
        for (const Ptr<Activity> each : activities)
            ids.push_back(each->Id());
        return ids;
    }

    /// Starts a dispatch cycle at `now` and answers its targets.
    List<Symbol> targetsAt(double now)
    {
        // Without this, targets of the previous cycle would still be in the set and mix with those
        // due at this time.
        manager.ClearTarget();
        manager.SetTimerEvent(*saw.ReceiveTransition(), now);
        return idsOf(manager.GetTargetActivities(now));
    }

    ActivityManager& manager = model.ActManager();
    Worker& ann = worker("ann", 3);
    Worker& bob = worker("bob", 7);
};

TEST_F(ActivityTest, TheKindOfAnActivityDecidesHowManyCrewsItTakes)
{
    struct Case
    {
        const char* Id;
        WorkType Type;
        int Units;
    };
    // The id's prefix sets the kind, and "tram" does not pass for "tra". Units is also the first
    // index out of range: with the same two members a transport has units 0 and 1 but no 2, while
    // master and slave work have unit 0 alone.
    for (const auto& [id, type, units] :
         {Case{"mta.0", WorkType::Master_Work, 1}, Case{"tla.1", WorkType::Slave_Work, 1},
          Case{"tra", WorkType::Transport, 2}, Case{"tram.3", WorkType::Undefined, 0}}) {
        const Activity& made = plain(id, {ann, bob});
        EXPECT_EQ(made.Type(), type) << id;
        EXPECT_EQ(static_cast<bool>(made.getChargeDevices(units - 1)), units > 0) << id;
        EXPECT_FALSE(made.getChargeDevices(units)) << id;
    }
    EXPECT_FALSE(plain("tra.4", {}).getChargeDevices(-1));
}

TEST_F(ActivityTest, ABadStartConditionNamesTheTransport)
{
    // A PULL start needs a number, so "x" fails. Just the beginning of the message is compared,
    // which leaves the text of the underlying error free to change.
    EXPECT_THAT(ErrorOf([&] {
                    errand("tra.0", saw, {}, {.Start = {"PULL", "x"}});
                }),
                testing::StartsWith("The error occurred in the Behavior of the following TransportActivity.\r\n"
                                    "The TransportActivity : saw\r\n\r\n"));
}

TEST_F(ActivityTest, ASuspendedUnitIsPassedOverAndReopensWithItsWorker)
{
    Activity& trip = plain("tra.0", {ann, bob});
    trip.AddCharger(ann, 0);
    trip.AddToSuspendActIndex(0, {}, 0);
    // The two calls before this charge ann to unit 0 and list that unit as suspended; this one
    // turns ann from a charger into a suspender, which the checks below depend on.
    trip.UpdateChargedDevices(ann, 0, FinishMode::TerminateWithoutTakeOver);
    EXPECT_TRUE(trip.IsSuspendingDevice(ann));
    // The flag says whether suspended units count. Without them the first unit in need is 1, with
    // them it is 0.
    EXPECT_EQ(trip.GetRequireActCoreIndex(false), 1);
    EXPECT_EQ(trip.GetRequireActCoreIndex(true), 0);

    // Unit 0 waits for ann, so an active bob is not enough to reopen it. Once ann is active too,
    // the index is found.
    ActiveDevices active{{bob, bob.DeviceToken()}};
    EXPECT_EQ(trip.GetEnableReopenActIndex(active), std::nullopt);
    active.Add(ann, ann.DeviceToken());
    EXPECT_EQ(trip.GetEnableReopenActIndex(active), 0);

    DeviceTokenSet chosen;
    // This is more than a query: it puts ann's token into the chosen set and also ends ann's
    // suspension, so a second call would start from a different state.
    trip.SelectSuspendedDevices(0, active, 0.0, chosen);
    EXPECT_EQ(chosen, DeviceTokenSet{ann.DeviceToken()});
    EXPECT_FALSE(trip.IsSuspendingDevice(ann));
}

TEST_F(ActivityTest, InASameAssetGroupTheKindOfStopDecidesOnATakeOver)
{
    Activity& trip = plain("tra.0", {ann});
    const auto modeAfter = [&](FinishMode mode, DeviceStatusCode stop) {
        return trip.UpdateFinishModeBySameAssetCondition(mode, stop);
    };
    // Outside a group the mode passes through unchanged.
    EXPECT_EQ(modeAfter(FinishMode::TakeOverAndExit, DeviceStatusCode::DayOff), FinishMode::TakeOverAndExit);
    manager.InitializeSameAssetActivities({trip}, {DeviceStatusCode::Resting});
    // In a group the listed stops decide, not the mode asked for: DayOff is not listed, so the
    // take-over is turned off, while Resting is listed and turns it on. An Undefined mode is left
    // alone in either list.
    EXPECT_EQ(modeAfter(FinishMode::TakeOverAndExit, DeviceStatusCode::DayOff), FinishMode::TerminateWithoutTakeOver);
    EXPECT_EQ(modeAfter(FinishMode::TerminateWithoutTakeOver, DeviceStatusCode::Resting), FinishMode::TakeOverAndExit);
    EXPECT_EQ(modeAfter(FinishMode::Undefined, DeviceStatusCode::Resting), FinishMode::Undefined);
}

TEST_F(ActivityTest, ATransportWithoutDestinationOrLoadStillRanks)
{
    constexpr double LARGEST = std::numeric_limits<double>::max();
    const auto load = MakeRef<DeviceCommand>(TaskCode::LOAD, saw.Id());
    load->SetWorks({MakeRef<Work>(Work{"blank"_sym, "blank"_sym, 1, 0.0, {}})});
    const auto returnToNode = MakeRef<DeviceCommand>(TaskCode::MOVE, "node"_sym);
    Activity& trip =
        activity("tra.0", {load, returnToNode}, {{{bob, ann}}}, {.Selection = {"FI", "LS", "LC", "LW", "SW", "ND"}});
    trip.CalcBehaviorValue();

    using enum SelectType;
    // Keys without data get a fixed value instead of an error, so the trip can still be compared.
    // LC and LW take the largest double and SW the lowest. PR is not among the selected keys and
    // also answers the largest.
    for (const auto& [key, value] :
         {std::pair(FI, -1.0), {LS, 0.0}, {LC, LARGEST}, {LW, LARGEST}, {SW, -LARGEST}, {ND, 3.0}, {PR, LARGEST}})
        EXPECT_EQ(trip.GetSelectMainValue(key), value) << static_cast<int>(key);
}

TEST_F(ActivityTest, JobStepsAreSortedAndExclusiveOnesAreNotOffered)
{
    Activity& third = plain("tra.3", {ann, bob});
    Activity& first = plain("tra.1", {bob, ann});
    Activity& second = plain("tra.2", {ann, bob});
    // The rows arrive as orders 3, 1 and 2 to show that CreateJob sorts by the second field and
    // not by the time of the call.
    manager.CreateJob(third, {"J", "3", "1", "WAIT", "TRUE"});
    manager.CreateJob(first, {"J", "1", "1", "NEXT", "true"});
    manager.CreateJob(second, {"J", "2", "2", "Abort", "TRUE"});
    manager.CreateJob(second, {"K", "1", "1", "ABORT", "FALSE"});
    // The order fits, but nobody is assigned, so the row adds no step and J stays at three.
    manager.CreateJob(plain("tra.4", {}), {"J", "4", "1", "WAIT", "TRUE"});
    manager.InitializeJobActivities();

    EXPECT_THAT(stepsOf("J"_sym), ElementsAre("tra.1", "tra.2", "tra.3"));
    // Step indexes count from 0, so this is tra.2. Its type text "Abort" is not in capitals and is
    // read as Wait.
    EXPECT_EQ(manager.GetJobFactor("J"_sym, 1)->Type, JobType::Wait);
    // The exclusive flag counts just when written "TRUE". tra.1 has "true" and stays on offer,
    // tra.2 is exclusive in J but not in K, and tra.3 is exclusive in its one job and is left out.
    EXPECT_THAT(ann.sortedActivityIds(), ElementsAre("tra.1", "tra.2"));

    third.AddToSuspendActIndex(0, "J"_sym, 2);
    first.AddToSuspendActIndex(0, "J"_sym, 0);
    // Both activities are suspended, one at step 2 and one at step 0, but the manager's set takes
    // in just the one at step 2. Lifting its suspension also removes it from that set.
    EXPECT_EQ(manager.SuspendedActivties(), ActivityManager::ActivitySet{third});
    third.RemoveSuspendActIndex(0);
    EXPECT_TRUE(manager.SuspendedActivties().IsEmpty());
}

TEST_F(ActivityTest, AnActivityIsFiledOnceWithItsWorkersAndTheStationsItVisits)
{
    Activity& unassigned = plain("tra.0", {});
    // Registration without a crew changes nothing: the station does not list the activity and it
    // does not become a target.
    manager.RegisterToActList(unassigned);
    EXPECT_TRUE(saw.Activities().IsEmpty());
    EXPECT_TRUE(manager.GetTargetActivities(0).IsEmpty());

    // The first stop leads to no station here. It must not end the registration before saw, the
    // second stop, is reached.
    const auto nowhere = MakeRef<DeviceCommand>(TaskCode::MOVE, "nowhere"_sym);
    Activity& trip = activity("tra.1", {nowhere, MakeRef<DeviceCommand>(TaskCode::MOVE, saw.Id())}, {{{ann}}}, {});
    manager.RegisterToActList(trip);
    manager.RegisterToActList(trip);
    EXPECT_THAT(idsOf(saw.Activities()), ElementsAre("tra.1"));
    EXPECT_THAT(idsOf(ann.Activities()), ElementsAre("tra.1"));
    EXPECT_TRUE(bob.Activities().IsEmpty());
    EXPECT_THAT(idsOf(manager.GetTargetActivities(0)), ElementsAre("tra.1"));
}

TEST_F(ActivityTest, ADeviceOffersItsActivitiesOncePerCycleAndWorkItLeftFirst)
{
    Activity& first = plain("tra.0", {ann});
    Activity& second = plain("tra.1", {ann});
    manager.RegisterToActList(first);
    manager.RegisterToActList(second);
    // This is a reference to the manager's own set, so the checks below see the effect of each
    // later call without asking again.
    const ActivityManager::ActivitySet& targets = manager.GetTargetActivities(0);
    manager.ClearTarget();
    EXPECT_TRUE(targets.IsEmpty()) << "the caller holds the live set";

    second.AddCharger(ann, 0);
    second.AddToSuspendActIndex(0, {}, 0);
    second.UpdateChargedDevices(ann, 0, FinishMode::TerminateWithoutTakeOver);
    ann.UpdateActivityExecCount(second, 0, true);
    // ann has left unit 0 of tra.1 unfinished, so that activity is offered alone and tra.0 is held
    // back.
    manager.SetDeviceActivity(ann);
    EXPECT_THAT(idsOf(targets), ElementsAre("tra.1"));

    // With the suspension gone tra.0 could be offered, but ann has already had a turn in this
    // cycle. It appears after ClearTarget allows the next one.
    second.RemoveSuspendActIndex(0);
    manager.SetDeviceActivity(ann);
    EXPECT_THAT(idsOf(targets), ElementsAre("tra.1")) << "once in a cycle";
    manager.ClearTarget();
    manager.SetDeviceActivity(ann);
    EXPECT_THAT(idsOf(targets), ElementsAre("tra.0", "tra.1"));
}

TEST_F(ActivityTest, ARunStartsWithTheSameRegistryJobsGroupsAndTargets)
{
    Activity& third = plain("tra.3", {ann});
    Activity& first = plain("tra.1", {ann});
    Activity& second = plain("tra.2", {ann});
    manager.CreateJob(third, {"J", "2", "1", "WAIT", "FALSE"});
    manager.CreateJob(first, {"J", "1", "1", "NEXT", "TRUE"});
    complete();
    manager.InitializeSameAssetActivities({second, third}, {});
    // A suspend entry and a timer entry are run state, set here so that the copy can be shown to
    // start without them.
    manager.AddToSuspendActivity(first);
    manager.AddTimerAct(first);

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    ActivityManager& copy = run->ActManager();
    // The registry keeps the order of creation, not the order of the ids.
    EXPECT_THAT(copy.Activities().Keys(), ElementsAre("tra.3", "tra.1", "tra.2"));
    EXPECT_NE(copy.Item("tra.1"_sym).Get(), &first);

    const List<JobFactor>& steps = *copy.GetJobActivities("J"_sym);
    ASSERT_EQ(steps.Count(), 2);
    // Steps and groups must point at the copy's own activities. A pointer left on the original
    // would let one run change another.
    EXPECT_EQ(steps[0].DevActivity, copy.Item("tra.1"_sym));
    EXPECT_EQ(steps[1].DevActivity, copy.Item("tra.3"_sym));
    EXPECT_EQ(steps[0].Type, JobType::Next);
    EXPECT_TRUE(steps[0].IsExclusive);

    const List<Ptr<Activity>>& group = copy.InquireSameAssetActivities(0);
    EXPECT_THAT(group, ElementsAre(copy.Item("tra.2"_sym), copy.Item("tra.3"_sym)));
    EXPECT_TRUE(copy.SuspendedActivties().IsEmpty());
    // tra.1 is exclusive to its job, so ann does not offer it. The original lists it last because
    // it was added as a timer activity.
    EXPECT_THAT(idsOf(copy.GetTargetActivities(0)), ElementsAre("tra.3", "tra.2")) << "no timer activity is copied";
    EXPECT_THAT(idsOf(manager.GetTargetActivities(0)), ElementsAre("tra.3", "tra.2", "tra.1"));
    EXPECT_FALSE(copy.Item("unknown"_sym));
    EXPECT_NE(ErrorOf([&] { copy.InquireSameAssetActivities(1); }), "(no error)");
}

TEST_F(ActivityTest, AStepOfAnOrderAlreadyTakenGoesWhereTheSearchMeetsIt)
{
    Activity& zero = plain("tra.0", {ann});
    Activity& one = plain("tra.1", {ann});
    Activity& tie = plain("tra.2", {ann});
    // Tuples are activity, job and order. J holds orders 0 and 1 when the second 1 arrives; the
    // search stops at index 1 and inserts there, which pushes tra.1 back. In K the same happens at
    // index 0.
    for (const auto& [activity, job, order] :
         {std::tuple(&zero, "J", "0"), {&one, "J", "1"}, {&tie, "J", "1"}, {&one, "K", "5"}, {&tie, "K", "5"}})
        manager.CreateJob(*activity, {job, order, "1", "WAIT", "FALSE"});
    EXPECT_THAT(stepsOf("J"_sym), ElementsAre("tra.0", "tra.2", "tra.1"));
    EXPECT_THAT(stepsOf("K"_sym), ElementsAre("tra.2", "tra.1"));
}

TEST_F(ActivityTest, AnActivityIsReachedThroughItsJobsOnlyWhenEveryStepOfItIsExclusive)
{
    Activity& both = plain("tra.0", {ann});
    Activity& mixed = plain("tra.1", {ann});
    Activity& free = plain("tra.2", {ann});
    Activity& unplaced = plain("tra.3", {ann});
    manager.CreateJob(both, {"J", "1", "1", "WAIT", "TRUE"});
    manager.CreateJob(both, {"K", "1", "1", "WAIT", "TRUE"});
    manager.CreateJob(mixed, {"J", "2", "1", "WAIT", "TRUE"});
    manager.CreateJob(mixed, {"K", "2", "1", "WAIT", "True"});
    unplaced.SetJobParam("L"_sym); // In a job, at no step of it.
    manager.InitializeJobActivities();

    // One step that is not exclusive is enough to keep an activity on general offer: tra.1 has
    // "TRUE" in J, but "True" in K does not count. An activity in no job is free, while one in a
    // job without a step has nothing to speak against it and counts as exclusive.
    EXPECT_TRUE(manager.IsExclusiveJobAct(both));
    EXPECT_FALSE(manager.IsExclusiveJobAct(mixed));
    EXPECT_FALSE(manager.IsExclusiveJobAct(free));
    EXPECT_TRUE(manager.IsExclusiveJobAct(unplaced));
    EXPECT_THAT(ann.sortedActivityIds(), ElementsAre("tra.1", "tra.2"));
    EXPECT_THAT(idsOf(manager.GetTargetActivities(0)), ElementsAre("tra.1", "tra.2"));
    EXPECT_FALSE(manager.GetJobActivities(""_sym));
    // An unknown job answers with nothing, but an index past the end of a known job raises an
    // error: J has steps 0 and 1, so 2 fails.
    EXPECT_FALSE(manager.GetJobFactor("M"_sym, 0));
    EXPECT_NE(ErrorOf([&] { manager.GetJobFactor("J"_sym, 2); }), "(no error)");
}

TEST_F(ActivityTest, AJobRowIsCheckedBeforeItsStepIsTaken)
{
    manager.CreateJob(plain("tra.0", {ann}), {"J", "1", "1", "WAIT", "TRUE"});
    Activity& crewOfTwo = plain("tra.1", {ann, bob});
    EXPECT_EQ(ErrorOf([&] {
                  manager.CreateJob(crewOfTwo, {"J", "2", "1", "WAIT", "TRUE"});
              }),
              "Error: JOB.Id = J\r\nPlease assign the same workers.");
    manager.CreateJob(plain("tra.2", {}), {"J", "3", "1", "WAIT", "TRUE"});
    EXPECT_THAT(stepsOf("J"_sym), ElementsAre("tra.0")) << "a later step that nobody is assigned to is dropped";

    Activity& other = plain("tra.3", {ann});
    // The rows have a missing field, an order that is no number and a third field that is no
    // integer. The crew matches that of tra.0, so the crew check cannot be what fails, and the
    // list must be unchanged afterwards.
    for (const Words& row :
         {Words{"J", "4", "1", "WAIT"}, Words{"J", "x", "1", "WAIT", "TRUE"}, Words{"J", "4", "1.5", "WAIT", "TRUE"}})
        EXPECT_NE(ErrorOf([&] { manager.CreateJob(other, row); }), "(no error)")
            << fmt::format("{}", fmt::join(row, ","));
    EXPECT_THAT(stepsOf("J"_sym), ElementsAre("tra.0"));
}

TEST_F(ActivityTest, WorkOnTheClockIsOfferedUntilItHasBeenDoneOnce)
{
    Activity& setup = errand("tla.0", saw, {{{ann}}}, {.Start = {"ST", "0", "50", "False"}});
    Activity& pulled = errand("tra.1", saw, {{{ann}}}, {.Start = {"PULL", "2"}});
    EXPECT_THAT(targetsAt(0), ElementsAre("tla.0")) << "it has no start time of its own";
    EXPECT_THAT(targetsAt(10), ElementsAre("tla.0"));
    // One transfer recorded at 60 is enough for neither activity to be offered at 70.
    manager.UpdateTransferCauseCondition(setup, 60);
    manager.UpdateTransferCauseCondition(pulled, 60);
    EXPECT_TRUE(targetsAt(70).empty());

    // Timer activities are due from their transfer start time on; a pull has none and is due at once.
    manager.AddTimerAct(pulled);
    EXPECT_THAT(targetsAt(70), ElementsAre("tra.1"));
    EXPECT_THAT(idsOf(manager.GetTargetActivities(70)), ElementsAre("tra.1"));
    // A timer activity stays on offer until it is taken off the list; being offered does not
    // remove it.
    manager.RemoveTimerAct(pulled);
    EXPECT_TRUE(targetsAt(80).empty());
}

TEST_F(ActivityTest, TheStepsOfAJobNeedTheSameWorkers)
{
    manager.CreateJob(plain("tra.0", {ann}), {"J", "1", "1", "WAIT", "TRUE"});
    // A first step is kept even when nobody is assigned to it, unlike a later one. K is then bound
    // to an empty crew, and bob does not match that either.
    manager.CreateJob(plain("tra.1", {}), {"K", "1", "1", "WAIT", "TRUE"});
    Activity& other = plain("tra.2", {bob});
    for (const std::string job : {"J", "K"}) {
        EXPECT_EQ(ErrorOf([&] {
                      manager.CreateJob(other, {job, "2", "1", "WAIT", "TRUE"});
                  }),
                  "Error: JOB.Id = " + job + "\r\nPlease assign the same workers.");
    }
}

TEST_F(ActivityTest, ATimedTransportIsATargetWhileDueUntilItsTimetableEnds)
{
    Activity& trip = errand("tra.0", saw, {{{ann}}}, {.Start = {"ST", "0", "10", "False"}});
    // Clears first, so each answer stands for its own time and does not carry over a target found
    // by an earlier call.
    const auto isTargetAt = [&](double now) {
        manager.ClearTarget();
        manager.SetTimerEvent(*saw.ReceiveTransition(), now);
        return manager.GetTargetActivities(now).Contains(trip);
    };
    EXPECT_TRUE(isTargetAt(10));
    // The trip is a target at 10 before any transfer. Once one is recorded at 15, both the target
    // set and the activity itself refuse it at 20.
    manager.UpdateTransferCauseCondition(trip, 15);
    EXPECT_FALSE(isTargetAt(20));
    EXPECT_FALSE(trip.IsEnableTransfer(20));
}

TEST_F(ActivityTest, ADeviceIsTiedOnceToEachStationItsActivitiesVisit)
{
    WorkStation& welder = station("welder", 20);
    // Both activities visit saw and welder with the same worker, so an arc built per activity
    // instead of per station would show up twice in the lists below.
    carry("tra.0", welder, {{{ann}}}, {});
    carry("tra.1", welder, {{{ann}}}, {});
    complete();
    const auto names = [](const auto& arcs) {
        List<std::string> found;
        for (const auto& arc : arcs) {
            // Keeps the arrival arcs and the input arcs in their stored order and drops the rest,
            // so the lists check order as well as content.
            if (arc->Name().Text().find(".outarc.arrived") != std::string::npos ||
                arc->Name().Text().find(".inarc.") != std::string::npos)
                found.push_back(std::string(arc->Name().Text()));
        }
        return found;
    };
    EXPECT_THAT(names(ann.SwitchTransition()->OutArcs()),
                ElementsAre("ann.saw.ap.outarc.arrived", "ann.saw.rp.outarc.arrived", "ann.saw.slv.outarc.arrived",
                            "ann.welder.ap.outarc.arrived", "ann.welder.rp.outarc.arrived",
                            "ann.welder.slv.outarc.arrived"));
    // The device's own arcs keep their places in front.
    EXPECT_THAT(names(ann.MasterWorkTransition()->InpArcs()),
                ElementsAre("ann.inarc.5", "ann.saw.ap.inarc.release", "ann.saw.rp.inarc.release",
                            "ann.welder.ap.inarc.release", "ann.welder.rp.inarc.release"));
    // Master work draws on the ap and rp releases of a station, slave work on slv alone.
    EXPECT_THAT(names(ann.SlaveWorkTransition()->InpArcs()),
                ElementsAre("ann.inarc.6", "ann.saw.slv.inarc.release", "ann.welder.slv.inarc.release"));
    EXPECT_THAT(names(ann.LoadingTransition()->InpArcs()),
                ElementsAre("ann.inarc.7", "ann.saw.inarc.loadfrom", "ann.welder.inarc.loadfrom"));
    List<Symbol> unloads;
    for (const auto& [key, arc] : ann.UnloadPartPlace()->OutArcs()) {
        if (arc->Name().Text().ends_with(".inarc.unloadto"))
            unloads.push_back(arc->Name());
    }
    EXPECT_THAT(unloads, ElementsAre("ann.saw.inarc.unloadto", "ann.welder.inarc.unloadto"));
}

TEST_F(ActivityTest, AChargerLeavesOnceAndASuspenderKeepsItsFirstKind)
{
    ChargeDevices unit;
    unit.AddChargedOperators(ann);
    unit.AddChargedOperators(ann);
    // A worker added twice is held twice, and a removal takes one entry away: 2 - 1 leaves one.
    unit.RemoveCharger(ann);
    EXPECT_THAT(unit.ChargedOperatorIds(), ElementsAre("ann"_sym));

    for (const FinishMode mode : {FinishMode::TakeOverAndExit, FinishMode::ContinueUntilCompleted,
                                  FinishMode::TerminateBeforeEndTime, FinishMode::Undefined}) {
        ChargeDevices suspended;
        suspended.AddChargedOperators(bob);
        suspended.ChangeChargerToSuspender(bob, mode);
        // bob is no longer a charger at this point, so the second change finds nobody to move and
        // the first kind stands. All four modes in the loop, even Undefined, lead to the take-over
        // list.
        suspended.ChangeChargerToSuspender(bob, FinishMode::TerminateWithoutTakeOver);
        EXPECT_THAT(suspended.TakeOverSuspenderIds(), ElementsAre("bob"_sym));
        EXPECT_TRUE(suspended.NoTakeOverSuspenderIds().empty());
        EXPECT_TRUE(suspended.ChargedOperatorIds().empty());
    }
    // Moves the one entry of ann that is left from above. This mode is the one that fills the list
    // without take-over.
    unit.ChangeChargerToSuspender(ann, FinishMode::TerminateWithoutTakeOver);
    EXPECT_THAT(unit.NoTakeOverSuspenderIds(), ElementsAre("ann"_sym));
    EXPECT_TRUE(unit.IsSuspender(ann));
    EXPECT_FALSE(unit.IsSuspender(bob));
}

TEST_F(ActivityTest, TheStatusReportHasAColumnForEachTransport)
{
    std::string report;
    manager.SaveActivityStatuses(3600, 8000, report);
    EXPECT_EQ(report, "$$Status of Activities\r\nTime[sec],\r\n");

    Activity& first = plain("tra.1", {ann});
    // Not a transport, so it must get no column in the report.
    plain("sta.2", {ann});
    Activity& second = plain("tra.3", {bob});
    manager.OutputActStatuses(0);
    // The samples follow these changes: tra.1 becomes a target and stays one, while tra.3 is first
    // charged with bob and then suspended. Each call to OutputActStatuses adds a row of the states
    // at that moment.
    manager.AddTargetActivity(first);
    second.AddCharger(bob, 0);
    manager.OutputActStatuses(3600);
    second.AddToSuspendActIndex(0, {}, 0);
    second.UpdateChargedDevices(bob, 0, FinishMode::Undefined);
    manager.OutputActStatuses(8000);

    report.clear();
    manager.SaveActivityStatuses(3600, 8000, report);
    EXPECT_EQ(report,
              "$$Status of Activities\r\nTime[sec],tra.1,tra.3\r\n0,IDLG,IDLG\r\n3600,SFSB,WRKG\r\n8000,SFSB,WFWD\r\n");
}

TEST_F(ActivityTest, TheLastRowOfTheStatusReportIsAtTheEndOfTheRun)
{
    plain("tra.0", {ann});
    const auto sampleAndReport = [&] {
        std::string report;
        // Both calls sample at time 0, yet the second row reads 8000. The time column comes from
        // the row's place: the first row is 0, later ones are multiples of the 3600 interval, and
        // the last of several rows takes the end time. Three rows thus read 0, 3600 and 8000
        // rather than 7200.
        manager.OutputActStatuses(0);
        manager.SaveActivityStatuses(3600, 8000, report);
        return report;
    };
    EXPECT_EQ(sampleAndReport(), "$$Status of Activities\r\nTime[sec],tra.0\r\n0,IDLG\r\n");
    EXPECT_EQ(sampleAndReport(), "$$Status of Activities\r\nTime[sec],tra.0\r\n0,IDLG\r\n8000,IDLG\r\n");
}

TEST_F(ActivityTest, TheLogWindowIncludesItsEndsAndAnEmptySetHoldsNoStation)
{
    ActivityStatusLogParameters log{100, 200, std::nullopt};
    for (const auto& [time, isLogged] : {std::pair(99.5, false), {100, true}, {200, true}, {200.1, false}})
        EXPECT_EQ(log.IsTarget(saw, time), isLogged) << time;
    EXPECT_TRUE(ActivityStatusLogParameters{}.IsTarget(saw, 1e9));
    // A missing set lets every station through, while a set that is present but empty lets none
    // through. The time 150 is inside the window, so the station alone decides.
    log.Stations.emplace();
    EXPECT_FALSE(log.IsTarget(saw, 150));

    ActivityStatusLogParameters copy = log.Clone();
    // "SAW" matches the station saw, so letter case does not matter here.
    copy.Stations->Add("SAW"_sym);
    EXPECT_TRUE(copy.IsTarget(saw, 150));
    EXPECT_FALSE(log.IsTarget(saw, 150)) << "the copy has a set of its own";
}

} // namespace
} // namespace quorvik::engine
