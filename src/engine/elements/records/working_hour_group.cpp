/*
 * Answers calendar questions by merging two optional sources, a plan of stops and a shift. The
 * plan is asked first; the shift then fills in or competes with its answer, and the earlier time
 * generally wins. Status queries share one merge and translate its result into the codes of each
 * kind of element. Stop queries share another, which takes a filter on the finish mode. A negative
 * time means that nothing has been found yet, and the comparisons here depend on that.
 */
#include "engine/elements/records/working_hour_group.h"

#include "engine/elements/production/stations/station_status_code.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/plugins/contracts/plug_in_codes.h"

#include <utility>

namespace quorvik::engine {

namespace {

constexpr double NO_TIME = -1;

// Works for the three code types because they use the same names for these states. A status
// without a case of its own, such as `OPERATE`, becomes `Idling`.
template <typename Code>
Code statusCodeOf(CalendarStatus status)
{
    switch (status) {
    case CalendarStatus::OFF:
        return Code::DayOff;
    case CalendarStatus::REST:
        return Code::Resting;
    case CalendarStatus::OUT:
        return Code::OutOfHours;
    default:
        return Code::Idling;
    }
}

bool anyMode(FinishMode)
{
    return true;
}

} // namespace

/// An end of working time.
struct WorkingHourGroup::Stop
{
    double Time;
    FinishMode Mode;
    CalendarStatus Status;
};

WorkingHourGroup::WorkingHourGroup(Symbol id, Symbol name, std::optional<Shift> shift, std::optional<StopPlan> stopPlan)
    : _id(id), _name(name), _shift(std::move(shift)), _stopPlan(std::move(stopPlan))
{
}

CalendarStatus WorkingHourGroup::GetCurrentStatus(double time, double& next)
{
    if (_stopPlan) {
        double change = NO_TIME;
        const CalendarStatus status = _stopPlan->GetCurrentStatus(time, change);
        // A change that is not in the future is ignored, so the caller's -1 survives for the
        // comparison with the shift below.
        if (change > time)
            next = change;
        // A planned stop overrides the shift, whose own changes are then left out of `next`.
        if (status == CalendarStatus::OUT)
            return status;
    }
    if (!_shift)
        return CalendarStatus::OPERATE;

    double change = NO_TIME;
    const CalendarStatus status = _shift->GetCurrentStatus(time, change);
    // The earlier change wins: with the plan changing at 500 and the shift at 300, `next` becomes
    // 300. The test for a negative value lets the shift answer when the plan had nothing.
    if (change > time && (next < 0 || next > change))
        next = change;
    return status;
}

StationStatusCode WorkingHourGroup::GetCurrentStationStatus(double time, double& next)
{
    return statusCodeOf<StationStatusCode>(GetCurrentStatus(time, next));
}

DeviceStatusCode WorkingHourGroup::GetCurrentDeviceStatus(double time, double& next)
{
    return statusCodeOf<DeviceStatusCode>(GetCurrentStatus(time, next));
}

AgentStatusCode WorkingHourGroup::GetCurrentAgentStatus(double time, double& next)
{
    return statusCodeOf<AgentStatusCode>(GetCurrentStatus(time, next));
}

std::optional<TimeZone> WorkingHourGroup::GetNextZone(double time)
{
    const std::optional<TimeZone> downtime = nextDowntime(time);
    return downtime || !_shift ? downtime : _shift->GetNextTimeZone(time);
}

bool WorkingHourGroup::TryGetNextZone(double time, double& start, double& end)
{
    const std::optional<TimeZone> downtime = nextDowntime(time);
    if (downtime) {
        start = downtime->Start;
        end = downtime->End;
    }
    if (!_shift)
        return downtime.has_value();

    double breakStart = NO_TIME;
    double breakEnd = NO_TIME;
    _shift->TryGetTargetTimeZone(time, breakStart, breakEnd);
    // A negative `start` means that no planned stop was found, provided the caller passed in -1.
    // Otherwise the interval that starts first is taken whole; the two are not joined.
    if (start < 0 || start > breakStart) {
        start = breakStart;
        end = breakEnd;
    } else if (start == end && breakEnd > end) {
        // A planned stop without length borrows the end of the break: a stop from 100 to 100 and a
        // break from 120 to 180 give 100 to 180.
        end = breakEnd;
    }
    return true;
}

/// The earlier of the next planned stop and the end of the shift period, as far as their finish modes are accepted.
template <typename Filter>
std::optional<WorkingHourGroup::Stop> WorkingHourGroup::nextStop(double time, Filter accepts)
{
    std::optional<Stop> stop;
    // The filter sees just the next stop of each source. If that one is refused, the source drops
    // out and its later stops are not searched.
    if (const auto downtime = nextDowntime(time); downtime && accepts(downtime->FinishMode))
        stop = Stop{downtime->Start, downtime->FinishMode, CalendarStatus::OUT};
    if (!_shift)
        return stop;

    double end = NO_TIME;
    StopCode code = StopCode::NA;
    const FinishMode mode = _shift->GetTargetFinishMode(time, end, code);
    // `end` stays at -1 if the shift reports no period. On a tie the planned stop is kept, because
    // the shift must be strictly earlier: a plan at 400 and a shift end at 300 give 300.
    if (end > 0 && accepts(mode) && (!stop || stop->Time < 0 || stop->Time > end))
        stop = Stop{end, mode, code == StopCode::REST ? CalendarStatus::REST : CalendarStatus::OFF};
    return stop;
}

template <typename Filter>
double WorkingHourGroup::nextStopTime(double time, Filter accepts)
{
    const std::optional<Stop> stop = nextStop(time, accepts);
    return stop ? stop->Time : NO_TIME;
}

double WorkingHourGroup::GetStartStopTime(double time)
{
    return nextStopTime(time, anyMode);
}

double WorkingHourGroup::GetSuspendFinishModeStopTime(double time)
{
    return nextStopTime(time, IsSuspendFinishMode);
}

double WorkingHourGroup::GetSpecificFinishModeStopTime(double time, FinishMode mode)
{
    return nextStopTime(time, [mode](FinishMode candidate) { return candidate == mode; });
}

FinishMode WorkingHourGroup::GetNextFinishMode(double time)
{
    DeviceStatusCode unused = DeviceStatusCode::Idling;
    return GetNextFinishMode(time, unused);
}

FinishMode WorkingHourGroup::GetNextFinishMode(double time, DeviceStatusCode& status)
{
    const std::optional<Stop> stop = nextStop(time, anyMode);
    // Without a stop `status` keeps the value that the caller gave it.
    if (!stop)
        return FinishMode::Undefined;
    status = statusCodeOf<DeviceStatusCode>(stop->Status);
    return stop->Mode;
}

void WorkingHourGroup::CalcSummaryStoptime(double time, double& value) const
{
    if (_stopPlan)
        _stopPlan->CalcSummaryStoptime(time, value);
}

bool WorkingHourGroup::IsSuspendFinishMode(FinishMode mode)
{
    // An undefined mode counts as suspending, so a stop with no mode set still shows up in
    // `GetSuspendFinishModeStopTime`.
    return mode == FinishMode::TerminateWithoutTakeOver || mode == FinishMode::TakeOverAndExit ||
           mode == FinishMode::Undefined;
}

WorkingHourGroup WorkingHourGroup::Clone() const
{
    // Shift and plan are cloned one by one, so that queries on the copy do not use up this group's
    // stops.
    return {_id, _name, _shift ? std::optional(_shift->Clone()) : std::nullopt,
            _stopPlan ? std::optional(_stopPlan->Clone()) : std::nullopt};
}

std::optional<TimeZone> WorkingHourGroup::nextDowntime(double time)
{
    return _stopPlan ? _stopPlan->GetNextDowntime(time) : std::nullopt;
}

} // namespace quorvik::engine
