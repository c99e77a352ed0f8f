#pragma once

namespace quorvik::engine {

/// What a device is doing. The values are written into results.
enum class DeviceStatusCode
{
    Working = 0,
    Loading = 1,
    Unloading = 2,
    Moving = 3,
    Idling = 4,
    Resting = 5,
    OutOfHours = 6,
    Failure = 7,
    Maintenance = 8,
    Repairing = 9,
    DayOff = 10,
};

inline constexpr int DEVICE_STATUS_COUNT = 11;

/// True for the three statuses that the working-hour calendar imposes.
constexpr bool IsOffDuty(DeviceStatusCode status)
{
    return status == DeviceStatusCode::Resting || status == DeviceStatusCode::OutOfHours ||
           status == DeviceStatusCode::DayOff;
}

/// The kind of a device command and of the operations made from it.
enum class TaskCode
{
    M_WORK = 0, ///< Master work: a set-up or maintenance at a station.
    S_WORK = 1, ///< Slave work: operating a work station.
    LOAD = 2,
    UNLOAD = 3,
    MOVE = 4,
};

} // namespace quorvik::engine
