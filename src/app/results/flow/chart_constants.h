#pragma once

#include <cstdint>
#include <string>

namespace quorvik::app {

/// The status codes that the result charts show, and their names. The asset statuses' names are given by
/// Constants::GetAssetLogStatus, beside the playback's assets.
namespace Constants {

/// What a station was doing during a section of the material-flow chart.
enum class StationLogStatus : std::int32_t
{
    Working = 0,
    Idling = 1,
    BreakDown = 2,
    Failure = 3,
    Maintenance = 4,
    Resting = 5,
    OutOfHours = 6,
    Repairing = 7,
    PlanedMaintenance = 8,
    DayOff = 9,
};

/// The name of a station status; another value is written as its number.
std::string StationLogStatusName(int status);

} // namespace Constants

/// Whole seconds as "hh:mm:ss" of the day part; whole days are dropped, so 90000 s reads 01:00:00.
std::string ClockOfDayText(long long seconds);
/// Whole seconds as a duration, "hh:mm:ss", preceded by the days and a point from one day on: 90061 s reads
/// 1.01:01:01.
std::string DurationText(long long seconds);

} // namespace quorvik::app
