#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::app {

/// When an order is released: a day counted from 0 and a time of that day. Orders store it as ticks of 100 ns.
struct StartOffset
{
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t SECONDS_PER_DAY = 86'400;

    std::int64_t Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    /// Whole seconds of the ticks; a negative count starts at day 0.
    static StartOffset FromTicks(std::int64_t ticks);
    /// The ticks of a day and a time of day; nothing when they do not fit into 64 bits.
    static std::optional<std::int64_t> Ticks(std::int64_t day, int hour, int minute, int second);
    std::optional<std::int64_t> Ticks() const { return Ticks(Day, Hour, Minute, Second); }

    /// "HH:mm:ss".
    std::string TimeText() const;
    std::string DayText() const { return std::to_string(Day); }
};

/// A time of day as the plan editor takes it: "HH:mm:ss", else "H:mm:ss", each field within its range.
struct TimeOfDay
{
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text);

/// A time of day as a pasted plan may write it: hours of one or two digits, then minutes and optional seconds of
/// one or two digits each.
std::optional<TimeOfDay> ParseGeneralTimeOfDay(std::string_view text);

} // namespace quorvik::app
