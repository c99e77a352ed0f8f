/*
 * Turns status codes and whole seconds into text for the result charts. DurationText builds on
 * ClockOfDayText and adds the days that the latter drops.
 */
#include "app/results/flow/chart_constants.h"

#include "models/results/status_names.h"

#include <fmt/format.h>

#include <cstdlib>

namespace quorvik::app {

std::string Constants::StationLogStatusName(int status)
{
    // The bound comes from the name table itself, so codes outside it never index it.
    if (status >= 0 && status < static_cast<int>(models::STATION_STATUS_NAMES.size()))
        return std::string(models::STATION_STATUS_NAMES[static_cast<std::size_t>(status)]);
    return std::to_string(status);
}

std::string ClockOfDayText(long long seconds)
{
    // The sign is taken off first and put back only if something remains: -90000 gives -01:00:00,
    // but -86400 gives 00:00:00.
    const long long magnitude = std::llabs(seconds) % 86'400;
    return fmt::format("{}{:02}:{:02}:{:02}", seconds < 0 && magnitude != 0 ? "-" : "", magnitude / 3600,
                       magnitude / 60 % 60, magnitude % 60);
}

std::string DurationText(long long seconds)
{
    const long long magnitude = std::llabs(seconds);
    const long long days = magnitude / 86'400;
    // The clock part gets the magnitude, so the sign appears once, ahead of the days: -90061 gives
    // -1.01:01:01.
    const std::string clock = ClockOfDayText(magnitude);
    const std::string sign = seconds < 0 ? "-" : "";
    return days > 0 ? fmt::format("{}{}.{}", sign, days, clock) : sign + clock;
}

} // namespace quorvik::app
