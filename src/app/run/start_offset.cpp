/*
 * Converts order start times between stored ticks, a day with a time of day, and text. FromTicks
 * and Ticks are inverse for whole seconds. The two public parsers share parseFields and differ in
 * how strict they are about digits and seconds.
 */
#include "app/run/start_offset.h"

#include "base/text.h"

#include <fmt/format.h>

#include <limits>

namespace quorvik::app {

namespace {

/// A field of one or two digits, or of exactly two when `exact`, within [0, bound).
std::optional<int> timeField(std::string_view text, bool exact, int bound)
{
    // Two digits at most keep the value below 100, so it cannot overflow; signs and blanks are
    // refused below.
    if (text.empty() || text.size() > 2 || (exact && text.size() != 2))
        return std::nullopt;
    int value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value < bound ? std::optional<int>(value) : std::nullopt;
}

std::optional<TimeOfDay> parseFields(std::string_view text, bool exactHours, bool exactRest, bool secondsNeeded)
{
    const List<std::string> fields = Split(text, ':');
    if (fields.Count() != 3 && (secondsNeeded || fields.Count() != 2))
        return std::nullopt;
    const auto hour = timeField(fields[0], exactHours, 24);
    const auto minute = timeField(fields[1], exactRest, 60);
    // Missing seconds count as 0, so "7:05" becomes 07:05:00 where seconds are optional.
    const auto second = fields.Count() == 3 ? timeField(fields[2], exactRest, 60) : std::optional<int>(0);
    if (!hour || !minute || !second)
        return std::nullopt;
    return TimeOfDay{*hour, *minute, *second};
}

} // namespace

StartOffset StartOffset::FromTicks(std::int64_t ticks)
{
    // Division drops fractions of a second. For example, 937,850,000,000 ticks are 93,785 seconds:
    // day 1 with 7,385 left, which is 02:03:05.
    const std::int64_t seconds = ticks > 0 ? ticks / TICKS_PER_SECOND : 0;
    const auto rest = static_cast<int>(seconds % SECONDS_PER_DAY);
    return {seconds / SECONDS_PER_DAY, rest / 3600, rest / 60 % 60, rest % 60};
}

std::optional<std::int64_t> StartOffset::Ticks(std::int64_t day, int hour, int minute, int second)
{
    constexpr std::int64_t MAX_SECONDS = std::numeric_limits<std::int64_t>::max() / TICKS_PER_SECOND;
    // One whole day is held back so that any time of day still fits. The time fields are not
    // checked and must lie within their ranges.
    if (day < 0 || day > (MAX_SECONDS - SECONDS_PER_DAY) / SECONDS_PER_DAY)
        return std::nullopt;
    const std::int64_t seconds = day * SECONDS_PER_DAY + hour * 3600LL + minute * 60LL + second;
    return seconds * TICKS_PER_SECOND;
}

std::string StartOffset::TimeText() const
{
    return fmt::format("{:02}:{:02}:{:02}", Hour, Minute, Second);
}

std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text)
{
    if (auto exact = parseFields(text, true, true, true))
        return exact;
    return parseFields(text, false, true, true);
}

std::optional<TimeOfDay> ParseGeneralTimeOfDay(std::string_view text)
{
    // Surrounding blanks are trimmed here, while ParseTimeOfDay passes its text on as it is.
    return parseFields(Trim(text), false, false, false);
}

} // namespace quorvik::app
