#pragma once

#include <array>
#include <span>
#include <string_view>

namespace quorvik::models {

/// The names of one kind of element's status codes, indexed by code.
using StatusNames = std::span<const std::string_view>;

inline constexpr auto STATION_STATUS_NAMES =
    std::to_array<std::string_view>({"Working", "Idling", "BreakDown", "Failure", "Maintenance", "Resting",
                                     "OutOfHours", "Repairing", "PlanedMaintenance", "DayOff"});

/// Indexed by the code less 100.
inline constexpr auto AGENT_STATUS_NAMES = std::to_array<std::string_view>(
    {"Working", "Loading", "Unloading", "Moving", "Idling", "Resting", "OutOfHours", "Failure", "Maintenance",
     "Repairing", "DayOff", "Rotating", "Transporting", "Terminated", "Undefined"});

/// A device has an agent's statuses up to "DayOff".
inline constexpr StatusNames DEVICE_STATUS_NAMES = StatusNames(AGENT_STATUS_NAMES).first(11);

} // namespace quorvik::models
