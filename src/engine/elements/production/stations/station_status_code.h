#pragma once

namespace quorvik::engine {

/// What a work unit or a station set is doing. The numbers appear in status logs and reports.
enum class StationStatusCode
{
    Working = 0,
    Idling = 1,
    BreakDown = 2,
    Failure = 3,
    /// Busy with an incidental process, such as a set-up or a tool change.
    Maintenance = 4,
    Resting = 5,
    OutOfHours = 6,
    Repairing = 7,
    PlanedMaintenance = 8,
    DayOff = 9,
};

inline constexpr int STATION_STATUS_COUNT = 10;

/// True for the statuses that the calendar imposes: a break, the time between shifts, a day off.
constexpr bool IsOffDuty(StationStatusCode status)
{
    return status == StationStatusCode::Resting || status == StationStatusCode::OutOfHours ||
           status == StationStatusCode::DayOff;
}

/// True while a machine is broken or being serviced.
constexpr bool IsOutOfOrder(StationStatusCode status)
{
    return status == StationStatusCode::Failure || status == StationStatusCode::Repairing ||
           status == StationStatusCode::BreakDown || status == StationStatusCode::PlanedMaintenance;
}

} // namespace quorvik::engine
