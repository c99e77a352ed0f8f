/*
 * Keeps the planned stops in a sorted list and answers from its front. Asking for the next stop
 * first removes those that have ended and puts a recurring one back at its next occurrence.
 * Queries therefore change the plan and have to come in order of time.
 */
#include "engine/elements/records/stop_plan.h"

#include "engine/support/time_tools.h"

namespace quorvik::engine {

void StopPlan::AddDownTime(double start, double end, FinishMode finishMode, double periodicity)
{
    Tools::InsertToSortedList(TimeZone(start, end, periodicity, finishMode, StopCode::OUTOFHOUR), _downtimes);
}

std::optional<TimeZone> StopPlan::GetNextDowntime(double time)
{
    while (!_downtimes.empty()) {
        // A copy, because RemoveAt takes the element out while its values are still needed for the
        // next occurrence.
        const TimeZone first = _downtimes.front();
        if (first.End > time)
            return first;

        _downtimes.RemoveAt(0);
        // A period too small to move the stop would bring it back for ever.
        const double period = first.Periodicity * Tools::OneDaySecond;
        if (first.End + period > first.End)
            AddDownTime(first.Start + period, first.End + period, first.FinishMode, first.Periodicity);
    }
    return std::nullopt;
}

CalendarStatus StopPlan::GetCurrentStatus(double time, double& next)
{
    const std::optional<TimeZone> downtime = GetNextDowntime(time);
    if (!downtime)
        return CalendarStatus::OPERATE;

    const bool isOut = Tools::InTimeZone(time, downtime->Start, downtime->End);
    next = isOut ? downtime->End : downtime->Start;
    return isOut ? CalendarStatus::OUT : CalendarStatus::OPERATE;
}

void StopPlan::CalcSummaryStoptime(double /*time*/, double& value) const
{
    // Relies on the sort order, since each stop can push `value` into the next. From 100, a stop
    // of 50 to 60 gives 110, which then reaches one of 105 to 110 and gives 115. A recurring stop
    // counts once, as the list holds a single occurrence of it.
    for (const TimeZone& downtime : _downtimes) {
        if (value < downtime.Start)
            break;
        value += downtime.End - downtime.Start;
    }
}

StopPlan StopPlan::Clone() const
{
    StopPlan clone;
    for (const TimeZone& downtime : _downtimes)
        clone.AddDownTime(downtime.Start, downtime.End, downtime.FinishMode, downtime.Periodicity);
    return clone;
}

} // namespace quorvik::engine
