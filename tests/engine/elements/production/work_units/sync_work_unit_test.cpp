/*
 * Checks how stations behave when a tact controller with a 30 s cycle drives them. Each test first
 * gives the press its work, set-ups or maintenance, and Simulate then runs a clone of that model.
 * Finishes and timelines are compared afterwards, while values inside the run are read through
 * InRun.
 */
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/synchronize_controller.h"
#include "engine/elements/production/work_units/sync_work_unit.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/support/agent_resources.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using Trigger = AgentResources;

class SyncWorkUnitTest : public testing::Test, protected Workshop
{
protected:
    SynchronizeController& line = AddLine("Line", 30);
    // Built from line, so it has to be declared after it.
    SyncStation& press = AddSyncStation("Press", line);
};

TEST_F(SyncWorkUnitTest, ASetUpIsFollowedByItsWorkWithinTheSameCycle)
{
    Placement& work = AddProduct("P", press, 10, 2);
    AddSetup(work, "Mount", 5, Trigger::AttachStartWork);
    Simulate();
    // Set-up and work take 5 + 10 = 15 s, yet a piece counts only when its 30 s cycle ends.
    EXPECT_THAT(Finishes("P"), ElementsAre(30, 60));
    EXPECT_THAT(Timeline(press), testing::StartsWith("0 Mount, 5 P, 15 "));
    EXPECT_THAT(Timeline(press), testing::HasSubstr(", 30 Mount, 35 P, 45 "));
}

TEST_F(SyncWorkUnitTest, AnUncutCycleLeavesNoRoomForTheSetUpsOfAnInterruption)
{
    Placement& work = AddProduct("P", press, 10, 2);
    AddSetup(work, "Cover", 5, Trigger::AttachInterrupt);
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(30, 60));
    // One state must fill the gap from 10 to 30: a 5 s Cover at 10 would add another entry at 15.
    EXPECT_THAT(Timeline(press), testing::MatchesRegex("0 P, 10 [A-Za-z]+, 30 P, 40 [A-Za-z]+"));
}

TEST_F(SyncWorkUnitTest, AMaintenanceThatSuspendsWorkCutsItWhateverThePlacementSays)
{
    Placement& work = AddProduct("P", press, 100, 1);
    work.FinishMode = FinishMode::ContinueUntilCompleted;
    press.Unit().MaintenanceTimes().push_back(
        MakeRef<MaintenanceTime>("Service"_sym, 60, 80, 0, FinishMode::TerminateWithoutTakeOver, StopCode::NA));
    Simulate();
    // Nothing in a unit of a tact line carries out the maintenance, so the work stays where it was cut.
    EXPECT_THAT(Finishes("P"), testing::IsEmpty());
    // The run works on a clone, so the executed time is looked up there and not in the placement
    // that AddProduct returned.
    EXPECT_EQ(InRun(press).Model().Pbom().GetIndexPlacement("P"_sym, InRun(press), 0)->ExecutedTimes[0], 60);
}

TEST_F(SyncWorkUnitTest, TheFirstUnitToReachTheControllerStartsItsClock)
{
    AddSyncStation("Idle", line);
    AddProduct("P", press, 10, 1);
    At(5, [&] { EXPECT_EQ(InRun(press).Controller()->StartTime(), 0); });
    // Second 45 lies in the cycle from 30 to 60, so the clock must have been restarted at 30.
    At(45, [&] { EXPECT_EQ(InRun(press).Controller()->StartTime(), 30); });
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(30));
}

} // namespace
} // namespace quorvik::engine
