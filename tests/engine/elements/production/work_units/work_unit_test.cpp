/*
 * Checks what a work unit does with its time: how breaks, failures, maintenance, set-ups,
 * toolings, conditions and selection rules shift the finishes and the timeline of a station. Most
 * tests describe products on the model, call Simulate and compare Finishes and Timeline; a few
 * call the unit directly without a run. Whatever is to affect the run has to be set before
 * Simulate, which clones the model. Tests that need the plan or the process nodes beforehand call
 * Prepare themselves, and Simulate then does not repeat it.
 */
#include "engine/elements/production/work_units/workshop.h"

#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/work_prohibited_time.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/production_adjuster.h"
#include "engine/support/agent_resources.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using Trigger = AgentResources;

class WorkUnitTest : public testing::Test, protected Workshop
{
protected:
    /// The station works until 60 and again from 200.
    void addLongBreak()
    {
        Shift shift;
        // The stop code belongs to the gap after the span: from 60 to 200 the timelines show
        // Resting.
        shift.AddUpTime(0, 60, FinishMode::Undefined, StopCode::REST);
        shift.AddUpTime(200, 1000, FinishMode::Undefined, StopCode::OUTOFHOUR);
        press.SetGroup(Model().Make<WorkingHourGroup>("Day"_sym, "Day"_sym, shift, std::nullopt));
        Model().WorkingHourGroups().Add("Day"_sym, press.Group());
    }

    // The periodicity counts in days; with 0 the maintenance happens once.
    void addMaintenance(double start, double end, FinishMode mode, double periodicity = 0.0)
    {
        UnitOf(press).MaintenanceTimes().push_back(
            MakeRef<MaintenanceTime>("Service"_sym, start, end, periodicity, mode, StopCode::NA));
    }

    Ref<BinaryTree> condition(std::string_view text) { return MakeRef<BinaryTree>(Model(), LayoutId(), text); }

    // The Workshop base is constructed before this member, so the model is there to take the
    // station; derived fixtures can in turn use the press in their own member initialisers.
    WorkStation& press = AddStation("Press");
};

TEST_F(WorkUnitTest, AFailureInterruptsTheCycleAndTheRestFollowsTheRepair)
{
    WorkStation& lathe = AddStation("Lathe", {}, "25", "5");
    AddProduct("P", lathe, 10, 4);
    Simulate();
    // The third piece has 5 of its 10 s done at the failure at 25. The repair lasts until 30, the
    // missing 5 s until 35, and the fourth piece follows at once.
    EXPECT_THAT(Finishes("P"), ElementsAre(10, 20, 35, 45));
    EXPECT_EQ(Timeline(lathe), "0 P, 25 Repairing, 30 P");
}

TEST_F(WorkUnitTest, AFailureIsNotLostToRounding)
{
    // 0.3 + (0.9 - 0.3) is a hair more than 0.9.
    WorkStation& lathe = AddStation("Lathe", {}, "0.9", "100");
    AddProduct("P", lathe, 1, 1).StartTime = 0.3;
    Simulate();
    // Cut at 0.9 with 0.6 s done, the work waits 100 s for the repair and needs 0.4 s more: 100.9
    // + 0.4 = 101.3. The fraction survives because this is the last finish, which is noted with
    // the end time of the run and not with a whole second.
    EXPECT_THAT(Finishes("P"), ElementsAre(testing::DoubleNear(101.3, 1e-9)));
}

// One finish mode with the finish and the timeline it must give for a work of 100 s that meets the
// break from 60 to 200.
struct BreakCase
{
    FinishMode Mode;
    double Finish;
    std::string Timeline;
};

class FinishModeTest : public WorkUnitTest, public testing::WithParamInterface<BreakCase>
{
};

TEST_P(FinishModeTest, DecidesWhatABreakDoesToALongWork)
{
    addLongBreak();
    AddProduct("P", press, 100, 1).FinishMode = GetParam().Mode;
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(GetParam().Finish));
    EXPECT_EQ(Timeline(press), GetParam().Timeline);
}

// Cut at 60, the work has 40 s left and ends at 200 + 40 = 240. If it must end before the break,
// 100 s do not fit into 60, so it starts at 200 and ends at 300. If it may continue, it runs
// through the break and ends at 100.
INSTANTIATE_TEST_SUITE_P(AllModes, FinishModeTest,
                         testing::Values(BreakCase{FinishMode::TerminateWithoutTakeOver, 240, "0 P, 60 Resting, 200 P"},
                                         BreakCase{FinishMode::TerminateBeforeEndTime, 300,
                                                   "0 UnfulfilledFinishCondition, 60 Resting, 200 P"},
                                         BreakCase{FinishMode::ContinueUntilCompleted, 100, "0 P"}));

TEST_F(WorkUnitTest, AnInterruptedWorkIsParkedForItsSetUpsAndKeepsWhatItHasDone)
{
    addLongBreak();
    Placement& work = AddProduct("P", press, 100, 1);
    AddSetup(work, "Cover", 5, Trigger::AttachInterrupt);
    AddSetup(work, "Uncover", 8, Trigger::AttachResumeWork);
    Simulate();
    // The work stops 5 s early so that Cover fits in before the break at 60. It has 55 s done by
    // then, so after Uncover ends at 208 it needs 45 s more and finishes at 253.
    EXPECT_EQ(Timeline(press), "0 P, 55 Cover, 60 Resting, 200 Uncover, 208 P");
    EXPECT_THAT(Finishes("P"), ElementsAre(253));
}

/// A cover of 100 s is cut at 60 s by a service until 200 s, within a band from 150 to 300 s that no new work may run
/// into. The cut work is no new work: it goes on at 200 s with its 40 s left and is done at 240 s. A warm-up after a
/// holiday, noted for it at the cut, parks the work and turns out not to be due at 200 s; the work taken back from
/// where it was parked goes on the same way, and is not dropped there, which left the cover half made for good.
class CutWorkTest : public WorkUnitTest, public testing::WithParamInterface<bool>
{
};

TEST_P(CutWorkTest, GoesOnAfterTheServiceWhetherOrNotItWasParkedForAStep)
{
    addMaintenance(60, 200, FinishMode::TerminateWithoutTakeOver);
    Placement& work = AddProduct("P", press, 100, 1);
    // Both runs must give the same result: the step is never due here, so it may only change the
    // way the cut work is kept.
    if (GetParam())
        AddSetup(work, "Warm", 5, Trigger::AttachATH);
    press.InsertWorkProhibitedTime({150, 300, WorkProhibitedTime::RELEASES_TOOLINGS});
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(240));
    EXPECT_EQ(Timeline(press), "0 P, 60 PlanedMaintenance, 200 P");
    EXPECT_EQ(InRun(press).CountParts(Symbol()), 0);
}

INSTANTIATE_TEST_SUITE_P(KeptOrParked, CutWorkTest, testing::Bool());

TEST_F(WorkUnitTest, AMaintenanceThatStartsLateStillTakesItsWholeLength)
{
    // Due at 15, this one waits for the running piece to end at 20 and then takes its full 35 - 15
    // = 20 s, until 40 and not until 35.
    addMaintenance(15, 35, FinishMode::ContinueUntilCompleted);
    // This one cuts the third piece at 45 with 5 s done; the other 5 s follow from 50 to 55.
    addMaintenance(45, 50, FinishMode::TerminateWithoutTakeOver);
    AddProduct("P", press, 10, 3);
    Simulate();
    EXPECT_EQ(Timeline(press), "0 P, 20 PlanedMaintenance, 40 P, 45 PlanedMaintenance, 50 P");
    EXPECT_THAT(Finishes("P"), ElementsAre(10, 20, 55));
}

TEST_F(WorkUnitTest, ACompletedPeriodicMaintenanceComesBackAfterItsPeriod)
{
    addMaintenance(100, 200, FinishMode::Undefined, 7);
    addMaintenance(300, 400, FinishMode::Undefined);
    WorkUnit& unit = UnitOf(press);
    // Each round completes the plan it has just been given, so the next call must move on to
    // another one. After 100 and 300 the first maintenance is due again 7 days later, at 100 + 7 *
    // 86,400 = 604,900, while the second, with no period, does not return.
    for (const double start : {100, 300, 604'900}) {
        EXPECT_EQ(unit.GetNextStopEventTime(0), start);
        unit.GetNextMaintenancePlan()->IsCompleted = true;
    }
}

// Idling again while already idle replaces the reason only by a weightier one: WaitingWorkers
// displaces NoActivityAssociated, but InsufficientInputParts does not displace WaitingWorkers.
// Resting in between ends that idle spell, so afterwards the lighter reason is taken.
TEST_F(WorkUnitTest, AnIdleUnitTakesOnlyAWeightierReason)
{
    WorkUnit& unit = UnitOf(press);
    unit.StartIdling(0, {}, WaitReasonCode::NA);
    EXPECT_EQ(unit.WaitReason(), WaitReasonCode::NoActivityAssociated);
    unit.StartIdling(1, {}, WaitReasonCode::WaitingWorkers);
    unit.StartIdling(2, {}, WaitReasonCode::InsufficientInputParts);
    EXPECT_EQ(unit.WaitReason(), WaitReasonCode::WaitingWorkers);
    unit.StartResting(3);
    unit.StartIdling(4, {}, WaitReasonCode::InsufficientInputParts);
    EXPECT_EQ(unit.WaitReason(), WaitReasonCode::InsufficientInputParts);
}

TEST_F(WorkUnitTest, ASlowWorkerDoesNotTurnAnUncutCycleIntoAnInterruptedOne)
{
    const Placement& work = AddProduct("P", press, 30, 1);
    // A full cycle stays at 30 s whatever the factor. Dividing it by 1.1 would leave about 27.3 s,
    // less than the cycle, and so look like a cut.
    EXPECT_EQ(UnitOf(press).CalcWorkTime("P"_sym, work, 0, -1, 30, 1.1), 30);
    EXPECT_EQ(UnitOf(press).CalcWorkTime("P"_sym, work, 0, 20, 30, 2), 10);
}

TEST_F(WorkUnitTest, ASequenceAlternatesProductsWithAChangeOverEachTime)
{
    // The same entry serves the selection and the sequence of the press, so the two cannot
    // disagree about an item.
    const auto addEntry = [&](std::string_view name, int goal, const std::string& item) {
        Placement& work = AddProduct(name, press, 10, goal);
        AddSetup(work, "To" + std::string(name), 5, Trigger::ReleaseChanged);
        work.SetSelectCondition(Symbol(name), {item}, false);
        press.SetProcSequence(Symbol(name), work, {item});
    };
    // The entries make the press take P first, two pieces in a row, and then one Q, over and over
    // until the goals are met.
    addEntry("P", 4, "SQ,1,2");
    addEntry("Q", 2, "SQ,2,1");
    Simulate();
    // Each change over of 5 s comes before a group: P runs from 5 to 25, Q from 30 to 40, P from
    // 45 to 65 and Q from 70 to 80. The very first P needs one too, which makes four set-ups.
    EXPECT_THAT(Finishes("P"), ElementsAre(15, 25, 55, 65));
    EXPECT_THAT(Finishes("Q"), ElementsAre(40, 80));
    EXPECT_EQ(UnitOf(InRun(press)).History().SumSetupCount(), 4);
}

TEST_F(WorkUnitTest, TheSelectionKeysRankTheCandidates)
{
    AddProduct("Long", press, 20, 1).SetSelectCondition("Long"_sym, {"SC"}, false);
    AddProduct("Short", press, 5, 2).SetSelectCondition("Short"_sym, {"SC"}, false);
    Simulate();
    // Long was added first, so it is the key that puts the shorter cycle ahead. The two pieces of
    // Short share one entry because a timeline notes only changes.
    EXPECT_EQ(Timeline(press), "0 Short, 10 Long");
}

TEST_F(WorkUnitTest, AScheduledOrderStartsOnTimeAndNothingRunsIntoIt)
{
    AddProduct("Filler", press, 20, 3);
    Placement& planned = AddProduct("Planned", press, 10, 1);
    // The order can be put on the schedule only once Prepare has created the plan.
    Prepare();
    press.InsertWorkPlanToSchedule(50, *Model().Plan().Item(1), *planned.Parent, planned, {});
    // The schedule is rebuilt after the insertion and before Simulate clones the model, so that
    // the run knows the order.
    press.RecreateSchedule();
    Simulate();
    EXPECT_THAT(Finishes("Planned"), ElementsAre(60));
    // The third filler would run from 40 to 60, across the start of the order at 50. The press
    // therefore stays free until then and makes the filler after the order, from 60 to 80.
    EXPECT_THAT(Finishes("Filler"), ElementsAre(20, 40, 80));
}

TEST_F(WorkUnitTest, NoWorkRunsIntoAProhibitedBand)
{
    AddProduct("P", press, 20, 3);
    press.InsertWorkProhibitedTime({50, 100, 1});
    Simulate();
    // The third piece would run from 40 to 60 and so reach into the band that begins at 50; it
    // starts when the band ends at 100.
    EXPECT_THAT(Finishes("P"), ElementsAre(20, 40, 120));
}

TEST_F(WorkUnitTest, AUnitWaitsForTheOnlyToolingUntilTheOtherGivesItBack)
{
    WorkStation& lathe = AddStation("Lathe");
    AddToolMaster("Jig", 1);
    for (const auto& [name, station] : {std::pair{std::string("P"), &press}, {"Q", &lathe}}) {
        Placement& work = AddProduct(name, *station, 10, 1);
        AddSetup(work, "Mount" + name, 2, Trigger::ReleaseStartWork, OperateCode::SET, "Jig");
        AddSetup(work, "Unmount" + name, 3, Trigger::ReleaseEndWork, OperateCode::RELEASE, "Jig");
        // The lathe may start one second later, so the press is certain to take the only jig
        // first.
        work.StartTime = station == &lathe ? 1 : 0;
    }
    Simulate();
    EXPECT_EQ(Timeline(press), "0 MountP, 2 P, 12 UnmountP, 15 Idling");
    // The jig is free again only when UnmountP ends at 15, not when P ends at 12, and the lathe
    // mounts it in that same second.
    EXPECT_EQ(Timeline(lathe), "0 InsufficientInputParts, 1 NoTooling, 15 MountQ, 17 Q");
}

class WornToolingTest : public WorkUnitTest
{
protected:
    // The work is declared below but is already initialised when this body runs, so the set-up can
    // be attached to it here.
    WornToolingTest()
    {
        // Two drills with a life of 15 s each. Mounted by 2, the first lasts through one piece of
        // 10 s and 5 s of the next, and is used up at 17.
        AddToolMaster("Drill", 2, 15);
        AddSetup(work, "Mount", 2, Trigger::ReleaseStartWork, OperateCode::SET, "Drill");
    }

    Placement& work = AddProduct("P", press, 10, 2);
};

TEST_F(WornToolingTest, IsReplacedInMidCycle)
{
    AddSetup(work, "Remove", 1, Trigger::AttachLifeIsUsedup, OperateCode::RELEASE, "Drill");
    AddSetup(work, "Renew", 3, Trigger::AttachLifeIsUsedup, OperateCode::SET, "Drill");
    Simulate();
    // Taking the old drill out must come before mounting the new one. The 4 s of both steps only
    // interrupt the second piece, whose remaining 5 s run from 21 to 26.
    EXPECT_EQ(Timeline(press), "0 Mount, 2 P, 17 Remove, 18 Renew, 21 P");
    EXPECT_THAT(Finishes("P"), ElementsAre(12, 26));
}

TEST_F(WornToolingTest, StopsTheUnitWhenNothingReplacesIt)
{
    Simulate();
    // The second drill is of no use here: the life that runs out triggers no step that would mount
    // it.
    EXPECT_EQ(Timeline(press), "0 Mount, 2 P, 17 NoTooling");
}

TEST_F(WorkUnitTest, EstimatesCountOnlyTheSetUpsThatWouldChangeAToolingOrHaveNone)
{
    Placement& first = AddProduct("P", press, 10, 1);
    // The times are powers of two, so a sum tells exactly which steps were counted.
    AddSetup(first, "Clean", 1, Trigger::AttachStartWork);
    AddSetup(first, "SetA", 2, Trigger::AttachStartWork, OperateCode::SET, "A");
    AddSetup(first, "SetAAgain", 4, Trigger::AttachStartWork, OperateCode::SET, "A");
    AddSetup(first, "SetB", 8, Trigger::AttachStartWork, OperateCode::SET, "B");
    AddSetup(first, "ReleaseA", 16, Trigger::AttachEndWork, OperateCode::RELEASE, "A");
    Placement& second = AddProduct("Q", press, 10, 1);
    AddSetup(second, "KeepB", 32, Trigger::AttachStartWork, OperateCode::SET, "B");
    AddSetup(second, "SetC", 64, Trigger::AttachStartWork, OperateCode::SET, "C");

    WorkUnit& unit = UnitOf(press);
    SlotSet<Symbol> mounted;
    // 11 = 1 + 2 + 8: Clean has no tooling and counts, SetAAgain would change nothing and does
    // not, and ReleaseA is left out.
    EXPECT_EQ(unit.CalcSummaryToolingActsTime(first, false), 11);
    // Now the release counts as well, 11 + 16 = 27. The call also updates the set: A is put in and
    // taken out again, and B stays.
    EXPECT_EQ(unit.CalcSummaryToolingActsTime(first, true, mounted), 27);
    // Depends on the set left by the call before: B is still mounted, so KeepB drops out and only
    // the 64 s of SetC remain.
    EXPECT_EQ(unit.CalcSummaryToolingActsTime(second, true, mounted), 64);
    EXPECT_EQ(unit.CalcRequiredSetupCount(first, second), 2);
    EXPECT_EQ(unit.CalcRequiredSetupCount(first, first), 0);
    EXPECT_EQ(unit.CalcRequiredSetupCount(nullptr, second), 2);

    // Without a previous work the mounted tools count: with B there, only C is to come.
    AddToolMaster("B", 3);
    Prepare();
    unit.ToolSetting().InitializeSetting(press.OutputId(), "B"_sym, 1, 0);
    EXPECT_EQ(unit.CalcRequiredSetupCount(nullptr, second), 1);
    EXPECT_EQ(unit.CalcSummaryToolingActsTime(second, false), 64);
}

TEST_F(WorkUnitTest, ConditionsWakeTheUnitWhenTheStationTheyReadChanges)
{
    AddProduct("Feed", AddStation("旋盤"), 30, 3);
    WorkStation& drill = AddStation("Drill");
    // Feed finishes pieces at 30, 60 and 90. P is released by the first and ends at 35; Q needs
    // two and starts at 60. The third piece keeps the run going, which is why the drill is still
    // seen idling at 65.
    AddProduct("P", press, 5, 1).Activation = condition("旋盤.AOP >= 1");
    AddProduct("Q", drill, 5, 1).Initiation = condition("旋盤.AOP >= 2");
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(35));
    EXPECT_EQ(Timeline(drill), "0 UnfulfilledCauseCondition, 60 Q, 65 Idling");
}

TEST_F(WorkUnitTest, AWorkThatWaitsForItsStartConditionCountsOnceAgainstItsLimit)
{
    AddProduct("Feed", AddStation("旋盤"), 30, 3);
    AddProduct("P", press, 5, 2).Initiation = condition("旋盤.AOP >= 1");
    // The press may make two pieces between 0 and 1000. Were the wait until 30 counted as a work
    // of its own, the limit would be used up before the second piece.
    press.AddProductionAdjuster(*Model().Make<ProductionAdjuster>(
        SlotSet<Ptr<PbomNode>>(), List<Ptr<WorkStation>>{&press}, 0.0, 1000.0, 2, 0, Model(), Symbol()));
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(35, 40));
}

/// A press that, given precedence, presses three covers in a row, each after a clean of 1 s and a wipe of 2 s: the
/// look ahead at each repeat finds both steps due and must leave them both to the choice that follows it.
TEST_F(WorkUnitTest, EachWorkOfARunGetsAllTheStepsDueBeforeIt)
{
    Placement& work = AddProduct("P", press, 10, 3);
    work.SetSelectCondition("P"_sym, {"PR,1,0,3"}, false);
    AddSetup(work, "Clean", 1, Trigger::AttachStartWork);
    AddSetup(work, "Wipe", 2, Trigger::AttachStartWork);
    Simulate();
    // Each piece takes 1 + 2 + 10 = 13 s. A step used up by the look ahead would be missing from a
    // later round and pull its finish forward.
    EXPECT_THAT(Finishes("P"), ElementsAre(13, 26, 39));
    EXPECT_EQ(Timeline(press), "0 Clean, 1 Wipe, 3 P, 13 Clean, 14 Wipe, 16 P, 26 Clean, 27 Wipe, 29 P");
}

TEST_F(WorkUnitTest, AStockConditionStopsTheFeederAndRestartsItWhenAPartLeaves)
{
    // The fitting takes three times as long, so the feeder has to stop whenever two pieces wait or are in work there.
    // The unit keeps the reason it took when its work ended, which outweighs the condition's.
    WorkStation& assembly = AddStation("組立");
    AddGoal("P", 4);
    // Both ends name the same part, from Cut to Fit, so what the press makes is what the fitting
    // takes in.
    AddProcess("P", "Cut", press, 10, {}, {Link("Piece", "Cut", "Fit")}).Activation =
        condition("組立.Piece.INSTOCK < 2");
    AddProcess("P", "Fit", assembly, 30, {Link("Piece", "Cut", "Fit")});
    Simulate();
    // At 20 one piece is in work and one waits, so the press stops. Each finished fitting brings
    // the count below 2 and lets one more piece be cut: at 40 and at 70.
    EXPECT_THAT(Finishes("P"), ElementsAre(40, 70, 100, 130));
    // The last entry is trimmed off, so the state of the press after its fourth piece is left
    // open.
    EXPECT_EQ(Timeline(press).substr(0, Timeline(press).rfind(", ")),
              "0 Cut, 20 InsufficientInputParts, 40 Cut, 50 InsufficientInputParts, 70 Cut");
}

TEST_F(WorkUnitTest, InBatchModeAFormulaTimesTheWholeLot)
{
    Model().SetIsBatchProcessingForEachOrder(true);
    Placement& work = AddProduct("P", press, 1, 10);
    // The formula replaces the plain 1 s: a lot of 10 gives CEILING(10 / 4) * 30 = 3 * 30 = 90 s.
    work.Cycletime =
        MakeRef<Cycletime>(DistributionType::Uniform, 1, 0, "MATH.CEILING($LOTSIZE / 4) * 30", work, Model());
    Simulate();
    // All ten pieces are finished together at the end of the lot.
    EXPECT_EQ(Finishes("P"), List<double>(10, 90.0));
}

TEST_F(WorkUnitTest, APartnerTrailsTheOpeningWorkByItsDelay)
{
    WorkStation& lathe = AddStation("Lathe");
    AddGoal("P", 3);
    Placement& opening =
        AddProcess("P", "Open", press, 10, {}, {Link("Body", "Open", "Join", 2), Link("Chips", "Open", "")});
    AddProcess("P", "Join", lathe, 10, {Link("Body", "Open", "Join", 2)});
    opening.NextParallelWorkInfos = {{"Join"_sym, {{lathe, 5.0}}}};
    opening.ParallelWorkCount = 2;
    // The process nodes exist only after Prepare, and their counts have to be set before Simulate
    // clones the model.
    Prepare();
    for (const Symbol processId : {"Open"_sym, "Join"_sym})
        Model().Pbom().Item(processId)->SetParallelWorkCount(2);
    // The bodies made ahead for the partner are filed by their numbers, so each has its own.
    At(7, [&] {
        SlotSet<int> numbers;
        for (const Ref<CpnToken>& token : InRun(press).Model().PartTokens())
            EXPECT_TRUE(numbers.Add(token->Id())) << token->Name();
        // Without this the check on the numbers would also pass with no bodies at all. At 7 the
        // partner has been working since 5, though the opening work ends only at 10.
        EXPECT_GE(numbers.Count(), 2);
    });
    Simulate();
    // The partner starts 5 s after the opening work and takes 10 s, so a round lasts 15 s.
    EXPECT_THAT(Finishes("P"), ElementsAre(15, 30, 45));
    // No process takes the chips, so one is left from each of the three rounds.
    EXPECT_EQ(InRun(press).CountParts("Chips"_sym), 3);
}

} // namespace
} // namespace quorvik::engine
