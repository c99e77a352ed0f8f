/*
 * Checks the decisions a placement makes about breaks, cycle times, rates, status logs and
 * tooling, along with the queue and sequencer that order repeated work. No simulation is run: the
 * tests set fields or times by hand, call one method and compare the answer. Several answers
 * depend on earlier calls on the same object, so the order of the steps within a test matters.
 */
#include "engine/elements/production/work_units/workshop.h"

#include "engine/elements/production/work_units/act_sequencer.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/support/agent_resources.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using Trigger = AgentResources;

class PlacementTest : public testing::Test, protected Workshop
{
protected:
    // Each test starts with a fresh product P that takes 10 on Press.
    Placement& work = AddProduct("P", AddStation("Press"), 10, 1);
};

TEST_F(PlacementTest, AWorkMayEndExactlyAtABreakButASetUpMayNot)
{
    AddSetup(work, "Clean", 10, Trigger::AttachStartWork);
    // The set-up is fetched under the trigger it was added with; another trigger would not lead to
    // it.
    const IncidentalProcess& setup =
        *work.IncProcTable->GetStartupConditionProcesses(Trigger::AttachStartWork)->front();
    WaitReasonCode reason = WaitReasonCode::NA;
    // Both take 10 from time 0 and meet a break at 10. The work is accepted and leaves the reason
    // alone; the set-up is refused and writes one.
    EXPECT_TRUE(work.IsEnableExecute(0, 10, "P"_sym, -1, reason));
    EXPECT_FALSE(setup.IsSatisfyPlaceCondition(0, 10, reason));
    EXPECT_EQ(reason, WaitReasonCode::UnfulfilledFinishCondition);

    // A start time of 5 holds the work back at time 0, even though -1 is passed where the break
    // time was.
    work.StartTime = 5;
    EXPECT_FALSE(work.IsEnableExecute(0, -1, "P"_sym, -1, reason));
    EXPECT_EQ(reason, WaitReasonCode::UnfulfilledFinishCondition);
}

TEST_F(PlacementTest, AWarmMachineTakesTheConditionalCycleTime)
{
    work.ConditionalCycletime = {.Gap = 20, .Time = 4};
    work.EndTime = 100;
    WorkInfo info;
    // The short time applies when the previous work was on this same placement, so the info has to
    // name it.
    info.PreviousPlace = work;
    // The last work ended at 100. At 119 the gap is 19, below 20, and the time is 4; at 120 the
    // gap has reached 20 and the normal 10 applies.
    EXPECT_EQ(work.GetNextCycletime(Model(), info, 119), 4);
    EXPECT_EQ(work.GetNextCycletime(Model(), info, 120), 10);
}

TEST_F(PlacementTest, ASetUpRunsAtTheFullRate)
{
    AddSetup(work, "Clean", 10, Trigger::AttachStartWork);
    Prepare();
    WorkInfo info;
    // The id is that of the set-up, not of the product, which is why the rate of 0.5 is passed
    // over and 1 comes back.
    info.ProcessId = "Clean"_sym;
    info.ProcessRate = 0.5;
    EXPECT_EQ(work.GetProcessRate(Model().EngineeringBom(), info), 1);
}

TEST_F(PlacementTest, ACycleTimeIsDrawnOneAheadAndAFormulaCountsOnlyInBatchMode)
{
    Randomizer::CreateInstance(7);
    const double first = RandomExtensions::Next(DistributionType::Uniform, 10, 5);
    const double second = RandomExtensions::Next(DistributionType::Uniform, 10, 5);

    // The same seed replays the two draws above, so they can serve as expected values.
    Randomizer::CreateInstance(7);
    Cycletime time(DistributionType::Uniform, 10, 5, "not a formula", work, Model());
    // The constructor has already taken the first draw, so the next one from outside is the
    // second. GetNextTime then hands out the stored first draw, halved by the rate of 0.5.
    EXPECT_EQ(RandomExtensions::Next(DistributionType::Uniform, 10, 5), second);
    EXPECT_EQ(time.GetNextTime(0, 0.5, true), first / 2);
    // The text cannot be read as a formula, yet nothing fails and the plain time of 10 is
    // returned.
    EXPECT_EQ(time.GetFormulaTime(0), 10);
}

TEST_F(PlacementTest, TheStatusLogKeepsNoWaitOfNoLength)
{
    // The waits at 0 and at 10 end at the moment they begin, and the one at 25 ends with the log.
    work.AddActivityStatusLogs(StaStatusCode::WaitingSelect, WaitReasonCode::NoWorkers, {}, 0);
    work.AddActivityStatusLogs(StaStatusCode::Executing, WaitReasonCode::NA, {}, 0);
    work.AddActivityStatusLogs(StaStatusCode::WaitingSelect, WaitReasonCode::NoWorkers, {}, 10);
    work.AddActivityStatusLogs(StaStatusCode::Executing, WaitReasonCode::NA, {}, 10);
    work.AddActivityStatusLogs(StaStatusCode::WaitingSelect, WaitReasonCode::NoTooling, {}, 25);
    work.AddLastActivityStatusLogs(0, 25);

    // With the empty wait at 10 gone, the two executing stretches join into a single entry from 0
    // to 25.
    EXPECT_EQ(work.CreateActivityStatusInfo().Count(), 1);
    EXPECT_EQ(work.ActivityStatusLogs.front().SpanTime, 25);
}

TEST_F(PlacementTest, OnlyAToolingStillMountedAtTheStartIsRequired)
{
    // Tooling A is set and released again before the work starts, so it is not needed during the
    // work. B is released at the end and is the one required.
    AddSetup(work, "SetA", 1, Trigger::ReleaseStartWork, OperateCode::SET, "A");
    AddSetup(work, "SetB", 1, Trigger::ReleaseStartWork, OperateCode::SET, "B");
    AddSetup(work, "Clean", 1, Trigger::ReleaseEndWork);
    AddSetup(work, "ReleaseA", 1, Trigger::ReleaseStartWork, OperateCode::RELEASE, "A");
    AddSetup(work, "ReleaseB", 1, Trigger::ReleaseEndWork, OperateCode::RELEASE, "B");
    EXPECT_THAT(work.IncProcRequireToolings()->Keys(), testing::ElementsAre("B"_sym));

    std::string header;
    // Entries are grouped by start and end before the order of adding counts: ReleaseA was added
    // after Clean but comes first. Clean has no tooling, which leaves its last two parts blank.
    work.IncProcTable->CreateActiviesHeader(header);
    EXPECT_EQ(header, "StartWork-SET-A-1,StartWork-SET-B-1,StartWork-RELEASE-A-1,EndWork-NA--,EndWork-RELEASE-B-1,");
}

TEST_F(PlacementTest, TheRepeatQueueHandsOutEachRepeatOnce)
{
    WaitProcessor processor;
    // A repeat count of 2 queues P twice, while 0 queues nothing, so the queue is empty after two
    // calls.
    processor.EnqueueContinuousProcess("P"_sym, 2);
    processor.EnqueueContinuousProcess("Q"_sym, 0);
    EXPECT_EQ(processor.Dequeue(), "P"_sym);
    EXPECT_EQ(processor.Dequeue(), "P"_sym);
    EXPECT_FALSE(processor.HasQueuedProcess());
}

TEST_F(PlacementTest, AnActivitySequenceCountsRepeatsAndWraps)
{
    const auto activity = [&](Symbol id) -> Activity& {
        return *Model().Make<Activity>(id, LayoutId(), ""_sym, "P"_sym, ""_sym, Activity::Commands{}, nullptr,
                                       List<std::string>{}, List<std::string>{}, FinishMode::Undefined, Model());
    };
    ActSequencer sequencer;
    // The number decides the order, not the time of insertion: sta.1 has number 1 and comes first.
    // A number that is already used is refused with an error naming the worker.
    sequencer.InsertActFactor(activity("sta.2"_sym), 2, -1, "Ann"_sym);
    sequencer.InsertActFactor(activity("sta.1"_sym), 1, 2, "Ann"_sym);
    EXPECT_EQ(test::ErrorOf([&] { sequencer.InsertActFactor(activity("sta.3"_sym), 2, 1, "Ann"_sym); }),
              "Please input different values at Behavior(SQ)'s Number.\r\nWorker : Ann");

    const auto after = [&](Symbol id, bool isSuspending) {
        sequencer.Update(id, isSuspending);
        return sequencer.IsCompletedPreFactor();
    };
    // sta.1 has to be done twice. The suspended update does not count, so the third call completes
    // it. sta.2 has a count of -1 and reports neither true nor false.
    EXPECT_EQ(after("sta.1"_sym, false), false);
    EXPECT_EQ(after("sta.1"_sym, true), false);
    EXPECT_EQ(after("sta.1"_sym, false), true);
    EXPECT_EQ(after("sta.2"_sym, false), std::nullopt);
    // After the last entry the sequence starts over at number 1.
    EXPECT_EQ(sequencer.GetNextActFactor()->Order, 1);
}

} // namespace
} // namespace quorvik::engine
