/*
 * Checks how one status entry of an activity measures, prints and drops its span. The entry is
 * built with a start time, UpdateSpanTime moves its evaluated time on, and ToString, IsRequired
 * and IsSame then read what it holds.
 */
#include "engine/elements/transport/dispatch/activity_status_log.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

TEST(ActivityStatusLog, OnlyWaitsPrintTheirReason)
{
    ActivityStatusLog wait(30, StaStatusCode::WaitingSelect, WaitReasonCode::NoWorkers);
    wait.UpdateSpanTime(100);
    // An update replaces the evaluated time rather than adding to it, so the span is 150 - 30 =
    // 120.
    wait.UpdateSpanTime(150);
    EXPECT_EQ(wait.ToString(), "WaitingSelect@NoWorkers@\t120");

    EXPECT_EQ(ActivityStatusLog(0, StaStatusCode::Executing, WaitReasonCode::NoWorkers, "A"_sym).ToString(),
              "Executing@A\t0");
    // A reason without a name prints as its number.
    EXPECT_EQ(ActivityStatusLog(0, 0, 12.5, StaStatusCode::WaitingResume, WaitReasonCode{999}, {}).ToString(),
              "WaitingResume@999@\t12.5");
}

TEST(ActivityStatusLog, AWaitOfNoLengthIsNotKept)
{
    const ActivityStatusLog wait(10, StaStatusCode::WaitingExecute, WaitReasonCode::NoTooling);
    EXPECT_FALSE(wait.IsRequired(10));
    EXPECT_TRUE(wait.IsRequired(11));
    // Execution is kept even at zero length, where a wait is not.
    EXPECT_TRUE(ActivityStatusLog(10, StaStatusCode::Executing, WaitReasonCode::NA).IsRequired(10));
}

TEST(ActivityStatusLog, AReusedEntryKeepsItsStartAndAttribute)
{
    ActivityStatusLog entry(10, StaStatusCode::WaitingSelect, WaitReasonCode::NoWorkers, "A"_sym);
    entry.UpdateSpanTime(25);
    // The span starts again at 0 although StartTime stays 10, so the text does not show 25 - 10 =
    // 15.
    entry.UpdateCode(StaStatusCode::MaintenanceForExecution, WaitReasonCode::NA);
    EXPECT_EQ(entry.StartTime, 10);
    EXPECT_EQ(entry.EvaluateTime, 25);
    EXPECT_EQ(entry.ToString(), "MaintenanceForExecution@A\t0");
    EXPECT_TRUE(entry.IsSame(StaStatusCode::MaintenanceForExecution, WaitReasonCode::NA, "A"_sym));
    EXPECT_FALSE(entry.IsSame(StaStatusCode::MaintenanceForExecution, WaitReasonCode::NA));
    EXPECT_TRUE(ActivityStatusLog(0, StaStatusCode::Executing, WaitReasonCode::NA)
                    .IsSame(StaStatusCode::Executing, WaitReasonCode::NA));
}

} // namespace
} // namespace quorvik::engine
