/*
 * Answers questions about a daily calendar by splitting the run's clock into whole days and a time
 * of day, finding the period or gap there, and converting its limits back to the run's clock. The
 * periods form a ring: the last is followed by the first. Hand-overs without a gap are recognised
 * in one place, and the tests for periods and gaps both build on that. The last target is
 * remembered between queries, so whatever changes the periods must also drop it.
 */
#include "engine/elements/records/shift.h"

#include "engine/support/time_tools.h"

#include <bit>
#include <cmath>

namespace quorvik::engine {

namespace {

/// A moment of the run as whole days and the time of day.
struct DayTime
{
    explicit DayTime(double time) : OfDay(Tools::ReviseUnderDay(time, Day)) {}

    /// The run's clock at `timeOfDay`, that many days from now.
    double Later(int days, double timeOfDay) const { return (Day + days) * Tools::OneDaySecond + timeOfDay; }
    /// The run's clock when it is next `timeOfDay`.
    double Next(double timeOfDay) const { return Later(OfDay > timeOfDay ? 1 : 0, timeOfDay); }

    // Must stay declared before OfDay. Members are initialised in order of declaration, so in the
    // other order this 0 would overwrite the day count that ReviseUnderDay stores while OfDay is
    // computed.
    double Day = 0;
    double OfDay;
};

bool passesMidnight(const TimeZone& zone)
{
    // True for 22:00 to 06:00, for example, as 79200 > 21600.
    return zone.Start > zone.End;
}

} // namespace

void Shift::AddUpTime(double start, double end, FinishMode finishMode, StopCode stopCode)
{
    constexpr double DAILY = 1;
    Tools::InsertToSortedList(TimeZone(start, end, DAILY, finishMode, stopCode), _uptimes);
    _lastTarget.reset();
}

CalendarStatus Shift::GetCurrentStatus(double time, double& next) const
{
    const DayTime now(time);
    for (int index = 0; index < _uptimes.Count(); ++index) {
        const TimeZone& zone = _uptimes[index];
        if (Tools::InTimeZone(now.OfDay, zone.Start, zone.End)) {
            next = now.Next(zone.End);
            break;
        }
        if (gapHolds(index, now.OfDay)) {
            next = now.Next(getNextStartUpTime(index));
            return zone.StopCode == StopCode::REST ? CalendarStatus::REST : CalendarStatus::OFF;
        }
    }
    // Also reached when no period or gap matches, as in a calendar without periods; `next` then
    // stays unwritten.
    return CalendarStatus::OPERATE;
}

FinishMode Shift::GetTargetFinishMode(double time, double& endTime, StopCode& stopCode) const
{
    // The remembered answer holds for exactly this time, so the bits are compared, without a
    // tolerance.
    const auto bits = std::bit_cast<std::uint64_t>(time);
    if (!_lastTarget || _lastTarget->TimeBits != bits)
        _lastTarget = targetAt(time);
    if (_lastTarget->Found) {
        endTime = _lastTarget->End;
        stopCode = _lastTarget->Code;
    }
    return _lastTarget->Mode;
}

Shift::Target Shift::targetAt(double time) const
{
    const DayTime now(time);
    // Tests each period and then the gap after it. The last period has no gap test and takes
    // whatever is left: with 08:00-12:00 and 13:00-17:00, a query at 18:00 passes over the first
    // period and its gap and ends at the second.
    for (int index = 0; index < _uptimes.Count(); ++index) {
        const TimeZone& zone = _uptimes[index];

        // On purpose, these compare the run's clock and not the time of day.
        bool endsTomorrow = passesMidnight(zone) && time > zone.End;
        if (holds(index, now.OfDay)) {
            endsTomorrow = endsTomorrow && now.OfDay >= zone.Start;
        } else if (index < _uptimes.Count() - 1) {
            if (!gapHolds(index, now.OfDay))
                continue;
            const double nextStart = getNextStartUpTime(index);
            endsTomorrow = zone.End > nextStart && time > nextStart;
        }

        return {std::bit_cast<std::uint64_t>(time), true, zone.FinishMode, now.Later(endsTomorrow ? 1 : 0, zone.End),
                zone.StopCode};
    }
    // Reached only without periods, because the last one accepts every time that gets to it.
    return {std::bit_cast<std::uint64_t>(time)};
}

bool Shift::TryGetTargetTimeZone(double time, double& zoneEnd, double& nextStart) const
{
    const DayTime now(time);
    const std::optional<int> current = findZone(now.OfDay);
    if (!current)
        return true;

    int index = *current;
    // A period that passes midnight ends tomorrow only while its evening part runs; after midnight
    // its end is already on the current day.
    int days = passesMidnight(_uptimes[index]) && now.OfDay >= _uptimes[index].Start ? 1 : 0;
    // Joins periods that hand over to each other. At 09:00, 08:00-16:00 and 16:00-22:00 give a
    // zoneEnd of 22:00 today and, as 08:00 is already past by then, a nextStart of 08:00 tomorrow.
    // The count of hand-overs is limited because a calendar that runs round the clock has no gap
    // to stop at.
    for (int handOvers = 0; handOvers < _uptimes.Count() && isFollowedWithoutGap(index); ++handOvers) {
        index = (index + 1) % _uptimes.Count();
        days += passesMidnight(_uptimes[index]) ? 1 : 0;
    }

    zoneEnd = now.Later(days, _uptimes[index].End);
    nextStart = now.Later(days, getNextStartUpTime(index));
    if (isFollowedWithoutGap(index))
        nextStart = zoneEnd; // Work goes on round the clock.
    else if (zoneEnd >= nextStart)
        nextStart += Tools::OneDaySecond;
    return true;
}

std::optional<TimeZone> Shift::GetNextTimeZone(double time) const
{
    const std::optional<int> index = findZone(DayTime(time).OfDay);
    return index ? std::optional(_uptimes[*index]) : std::nullopt;
}

Shift Shift::Clone() const
{
    Shift clone;
    for (const TimeZone& zone : _uptimes)
        clone.AddUpTime(zone.Start, zone.End, zone.FinishMode, zone.StopCode);
    return clone;
}

double Shift::getNextStartUpTime(int index) const
{
    return _uptimes[(index + 1) % _uptimes.Count()].Start;
}

bool Shift::isFollowedWithoutGap(int index) const
{
    constexpr double TOLERANCE = 1e-4;
    // A single period is its own successor, so its end is compared with its own start.
    return std::abs(getNextStartUpTime(index) - _uptimes[index].End) < TOLERANCE;
}

/// A period holds its own end, unless the next period begins there.
bool Shift::holds(int index, double timeOfDay) const
{
    const TimeZone& zone = _uptimes[index];
    return isFollowedWithoutGap(index) ? Tools::InTimeZone(timeOfDay, zone.Start, zone.End)
                                       : Tools::InJustTimeZone(timeOfDay, zone.Start, zone.End);
}

/// To the zone test, a gap of no length would be one of a whole day.
bool Shift::gapHolds(int index, double timeOfDay) const
{
    return !isFollowedWithoutGap(index) && Tools::InTimeZone(timeOfDay, _uptimes[index].End, getNextStartUpTime(index));
}

std::optional<int> Shift::findZone(double timeOfDay) const
{
    // Where periods overlap, the first in the list wins.
    for (int index = 0; index < _uptimes.Count(); ++index)
        if (holds(index, timeOfDay))
            return index;
    return std::nullopt;
}

} // namespace quorvik::engine
