/*
 * Checks how a shift and a plan of stops together make a working calendar: which status holds at a
 * time, when it changes and when work has to stop. The helpers build a group from a shift given in
 * hours, a stop plan given in seconds, or both, and then follow it from change to change or ask
 * for the next break. Times run on from the start of day 0, so 32 hours is 8 o'clock on the second
 * day. The last test covers failures, whose times move on as repairs end.
 */
#include "engine/elements/records/trouble_generator.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device_codes.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using testing::Pair;

constexpr double HOUR = 3600;
constexpr double DAY = 24 * HOUR;

/// Periods in hours. All but the last are followed by a break, before which work must be finished.
Shift shiftOf(const List<std::pair<double, double>>& periods)
{
    Shift shift;
    for (const auto& period : periods) {
        // Periods are compared by value, so one equal to the last would count as the last too. For
        // 8 to 12 and 13 to 17, the first ends in REST and the second in DAYOFF.
        const bool isLast = period == periods.back();
        shift.AddUpTime(period.first * HOUR, period.second * HOUR,
                        isLast ? FinishMode::TakeOverAndExit : FinishMode::TerminateBeforeEndTime,
                        isLast ? StopCode::DAYOFF : StopCode::REST);
    }
    return shift;
}

// `start` and `end` are in seconds but `periodicity` is in days: with 7, a stop on day 1 comes
// back on day 8; with 0 it happens once.
StopPlan planOf(double start, double end, double periodicity)
{
    StopPlan plan;
    plan.AddDownTime(start, end, FinishMode::ContinueUntilCompleted, periodicity);
    return plan;
}

WorkingHourGroup groupOf(std::optional<Shift> shift, std::optional<StopPlan> plan = std::nullopt)
{
    return {"G0"_sym, "Day"_sym, std::move(shift), std::move(plan)};
}

/// Follows the calendar from change to change and gives each status with its length.
List<std::pair<CalendarStatus, double>> walk(WorkingHourGroup& group, double from, int changes)
{
    List<std::pair<CalendarStatus, double>> stretches;
    while (stretches.Count() < changes) {
        double next = -1;
        const CalendarStatus status = group.GetCurrentStatus(from, next);
        stretches.emplace_back(status, next - from);
        from = next;
    }
    return stretches;
}

std::pair<double, double> nextBreak(WorkingHourGroup& group, double time)
{
    double start = -1;
    double end = -1;
    EXPECT_TRUE(group.TryGetNextZone(time, start, end));
    return {start / HOUR, end / HOUR};
}

TEST(Calendar, ADayWithALunchBreak)
{
    WorkingHourGroup group = groupOf(shiftOf({{8, 12}, {13, 17}}));
    // The second start shows that the shift recurs on later days. The closing stretch crosses
    // midnight: 7 hours from 17 to 24 and 8 more until the next start.
    for (const double midnight : {0.0, 2 * DAY})
        EXPECT_THAT(walk(group, midnight, 5),
                    ElementsAre(Pair(CalendarStatus::OFF, 28'800), Pair(CalendarStatus::OPERATE, 14'400),
                                Pair(CalendarStatus::REST, 3'600), Pair(CalendarStatus::OPERATE, 14'400),
                                Pair(CalendarStatus::OFF, 25'200 + 28'800)));

    EXPECT_THAT(nextBreak(group, 12 * HOUR), Pair(12, 13));
    EXPECT_THAT(nextBreak(group, 14 * HOUR), Pair(17, 32));
    EXPECT_EQ(group.GetStartStopTime(12.5 * HOUR), 12 * HOUR);
    // The morning ends with TerminateBeforeEndTime, which this query does not count, so it gives
    // -1 and does not look ahead to 17.
    EXPECT_EQ(group.GetSuspendFinishModeStopTime(9 * HOUR), -1);
    EXPECT_EQ(group.GetSuspendFinishModeStopTime(DAY + 14 * HOUR), DAY + 17 * HOUR);
    EXPECT_EQ(group.GetSpecificFinishModeStopTime(9 * HOUR, FinishMode::TerminateBeforeEndTime), 12 * HOUR);
}

TEST(Calendar, ANightShiftEndsOnTheNextDay)
{
    WorkingHourGroup group = groupOf(shiftOf({{22, 6}}));
    EXPECT_THAT(walk(group, 23 * HOUR, 2),
                ElementsAre(Pair(CalendarStatus::OPERATE, 7 * HOUR), Pair(CalendarStatus::OFF, 16 * HOUR)));
    EXPECT_EQ(group.GetStartStopTime(23 * HOUR), 30 * HOUR);
    EXPECT_EQ(group.GetStartStopTime(27 * HOUR), 30 * HOUR);
    EXPECT_THAT(nextBreak(group, 23 * HOUR), Pair(30, 46));
}

TEST(Calendar, AHandOverIsNoBreak)
{
    WorkingHourGroup group = groupOf(shiftOf({{8, 12}, {12, 17}}));
    EXPECT_THAT(walk(group, 8 * HOUR, 3),
                ElementsAre(Pair(CalendarStatus::OPERATE, 4 * HOUR), Pair(CalendarStatus::OPERATE, 5 * HOUR),
                            Pair(CalendarStatus::OFF, 15 * HOUR)));
    EXPECT_THAT(nextBreak(group, 9 * HOUR), Pair(17, 32));
    EXPECT_EQ(group.GetStartStopTime(9 * HOUR), 12 * HOUR) << "the first shift's finish mode governs the hand-over";
    EXPECT_EQ(group.GetStartStopTime(12 * HOUR), 17 * HOUR);
    EXPECT_EQ(group.GetStartStopTime(14 * HOUR), 17 * HOUR);

    WorkingHourGroup roundTheClock = groupOf(shiftOf({{6, 18}, {18, 6}}));
    EXPECT_THAT(walk(roundTheClock, 6 * HOUR, 3), testing::Each(Pair(CalendarStatus::OPERATE, 12 * HOUR)));
    // The two periods fill the day, yet a zone is still found; it has no length, so its start
    // equals its end.
    const auto [start, end] = nextBreak(roundTheClock, 7 * HOUR);
    EXPECT_EQ(start, end);
}

TEST(Calendar, AWeeklyHolidayRecursInEveryRun)
{
    const WorkingHourGroup converted = groupOf(std::nullopt, planOf(DAY, 2 * DAY, 7));
    for (int run = 0; run < 2; ++run) {
        // Each pass walks its own clone, so the second must find the calendar just as the first
        // did.
        WorkingHourGroup group = converted.Clone();
        EXPECT_THAT(walk(group, 0, 4),
                    ElementsAre(Pair(CalendarStatus::OPERATE, DAY), Pair(CalendarStatus::OUT, DAY),
                                Pair(CalendarStatus::OPERATE, 6 * DAY), Pair(CalendarStatus::OUT, DAY)));
    }
}

TEST(Calendar, TheEarlierOfHolidayAndShiftEndIsTheNextStop)
{
    WorkingHourGroup group = groupOf(shiftOf({{8, 12}, {13, 17}}), planOf(14 * HOUR, 20 * HOUR, 0));
    DeviceStatusCode status = DeviceStatusCode::Idling;

    EXPECT_EQ(group.GetNextFinishMode(9 * HOUR, status), FinishMode::TerminateBeforeEndTime);
    EXPECT_EQ(status, DeviceStatusCode::Resting);
    EXPECT_EQ(group.GetNextZone(9 * HOUR)->Start, 14 * HOUR);
    EXPECT_EQ(group.GetNextFinishMode(13 * HOUR, status), FinishMode::ContinueUntilCompleted);
    EXPECT_EQ(status, DeviceStatusCode::OutOfHours);
    EXPECT_THAT(nextBreak(group, 13 * HOUR), Pair(14, 20));
    // The holiday from 14 to 20 covers the shift's end at 17, so OFF begins at 20 and lasts the 12
    // hours to 32.
    EXPECT_THAT(walk(group, 13 * HOUR, 3),
                ElementsAre(Pair(CalendarStatus::OPERATE, HOUR), Pair(CalendarStatus::OUT, 6 * HOUR),
                            Pair(CalendarStatus::OFF, 12 * HOUR)));
    // By now the holiday, which does not recur, is over. The shift's own zone is given, with its
    // start as a time of day: 8, not 32.
    EXPECT_EQ(group.GetNextZone(DAY + 9 * HOUR)->Start, 8 * HOUR);
}

TEST(Calendar, WithoutShiftOrStopsWorkNeverEnds)
{
    WorkingHourGroup group = groupOf(std::nullopt);
    double next = -1;
    EXPECT_EQ(group.GetCurrentDeviceStatus(5, next), DeviceStatusCode::Idling);
    EXPECT_FALSE(group.TryGetNextZone(5, next, next));
    EXPECT_EQ(next, -1);
    EXPECT_EQ(group.GetStartStopTime(5), -1);
    EXPECT_EQ(group.GetNextFinishMode(5), FinishMode::Undefined);
}

TEST(Calendar, AnEndPushedBackByOneStopMayReachTheNext)
{
    // The stops are not in order of time. Work from 0 to 120 meets the stop at 100 and gains 50,
    // giving 170; that reaches the stop at 160 and gains 10, giving 180, just short of 181. A
    // single pass in the order added would end at 170.
    StopPlan plan = planOf(160, 170, 0);
    plan.AddDownTime(100, 150, FinishMode::Undefined, 0);
    plan.AddDownTime(181, 190, FinishMode::Undefined, 0);
    double end = 120;
    plan.CalcSummaryStoptime(0, end);
    EXPECT_EQ(end, 180);
}

TEST(TroubleGenerator, TheNextFailureCountsFromTheEndOfTheRepair)
{
    const auto generator = Randomizer::CreateInstance(1);
    TroubleGenerator troubles({DistributionType::Uniform, DistributionType::Uniform}, {1000, 0}, {100, 0});

    double now = 0;
    // Each failure comes 1000 after the last repair ended, and a repair takes 100: 1000, then 1100
    // + 1000 = 2100, then 2200 + 1000 = 3200.
    for (const double expected : {1000, 2100, 3200}) {
        EXPECT_EQ(troubles.GetFailureTime(now), expected);
        EXPECT_EQ(troubles.Clone().GetFailureTime(expected), expected);
        now = expected + troubles.GetRepairingTime();
        troubles.UpdateNextTroubleTime(now);
    }
}

} // namespace
} // namespace quorvik::engine
