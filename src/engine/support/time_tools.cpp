/*
 * Turns clock texts into seconds, tests whether a time lies in a zone, and splits off whole days.
 * Parsing goes by the number of fields between colons, and -1 marks a failure until
 * TryTimeConversion turns it into false. Both zone tests share one rule and differ only in whether
 * the end counts.
 */
#include "engine/support/time_tools.h"

#include "base/number_text.h"
#include "base/text.h"

#include <cmath>

namespace quorvik::engine::Tools {
namespace {

constexpr double NOT_A_TIME = -1;
constexpr double ZONE_TOLERANCE = 0.0001;
constexpr int HOUR = 3600;
constexpr int MINUTE = 60;

// Pairs fields with units by position, so there must be at least as many fields as units; readTime
// ensures this by their count. "1:02:03" gives 3600 + 120 + 3 = 3723.
double addFields(const List<std::string>& fields, std::initializer_list<std::int64_t> secondsPerUnit)
{
    std::int64_t total = 0;
    int position = 0;
    for (const std::int64_t unit : secondsPerUnit) {
        const std::optional<int> count = TryParseInt(fields[position++]);
        if (!count)
            return NOT_A_TIME;
        total += count.value() * unit;
    }
    return static_cast<double>(total);
}

double readTime(const List<std::string>& fields)
{
    switch (fields.Count()) {
    case 2:
        return TimeConversionHM(fields);
    case 3:
        return TimeConversionHMS(fields);
    case 4:
        return TimeConversionDHMS(fields);
    default:
        return NOT_A_TIME;
    }
}

bool isOn(double time, double boundary)
{
    return std::abs(time - boundary) < ZONE_TOLERANCE;
}

bool inZone(double time, double start, double end, bool beforeEnd)
{
    const bool afterStart = isOn(time, start) || time > start;
    // A zone from 79200 to 21600 crosses midnight, so either condition is enough: 3600 is inside,
    // 43200 is not. Equal boundaries cover the whole day.
    return end > start ? afterStart && beforeEnd : afterStart || beforeEnd;
}

} // namespace

bool TryTimeConversion(std::string_view text, double& seconds)
{
    seconds = readTime(Split(text, ':'));
    return seconds >= 0;
}

double TimeConversionHM(const List<std::string>& fields)
{
    return addFields(fields, {HOUR, MINUTE});
}

double TimeConversionHMS(const List<std::string>& fields)
{
    return addFields(fields, {HOUR, MINUTE, 1});
}

double TimeConversionDHMS(const List<std::string>& fields)
{
    return addFields(fields, {OneDaySecond, HOUR, MINUTE, 1});
}

bool InTimeZone(double time, double start, double end)
{
    return inZone(time, start, end, !isOn(time, end) && time < end);
}

bool InJustTimeZone(double time, double start, double end)
{
    return inZone(time, start, end, isOn(time, end) || time < end);
}

double ReviseUnderDay(double time, double& days)
{
    // 90000 gives 1 day and leaves 3600; exactly 86400 gives 1 day and 0.
    days = time >= OneDaySecond ? std::floor(time / OneDaySecond) : 0;
    return time - days * OneDaySecond;
}

double ReviseUnderDay(double time)
{
    double days = 0;
    return ReviseUnderDay(time, days);
}

} // namespace quorvik::engine::Tools
