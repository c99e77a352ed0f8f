/*
 * Converts between calendar dates, clock times and a single count of ticks since the first day of
 * year 1. The constructors check the range, and the arithmetic ends in them, so a result outside
 * the years 1 to 9999 raises an error instead of being stored.
 */
#include "base/date_time.h"

#include "base/errors.h"
#include "base/rounding.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace quorvik {
namespace {

namespace chrono = std::chrono;

using TickCount = chrono::duration<std::int64_t, std::ratio<1, DateTime::TICKS_PER_SECOND>>;

constexpr chrono::sys_days FIRST_DAY = chrono::year(1) / 1 / 1;
constexpr std::int64_t TICKS_PER_MILLISECOND = DateTime::TICKS_PER_SECOND / 1000;

[[noreturn]] void throwOutOfRange()
{
    throw ArgumentError("The date or time is not valid.");
}

chrono::year_month_day dateOf(std::int64_t ticks)
{
    return FIRST_DAY + chrono::days(ticks / DateTime::TICKS_PER_DAY);
}

bool within(int value, int first, int last)
{
    return value >= first && value <= last;
}

} // namespace

DateTime::DateTime(std::int64_t ticks) : _ticks(ticks)
{
    if (ticks < 0 || ticks > MAX_TICKS)
        throwOutOfRange();
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
{
    // Checked before the chrono types are built, because their month and day hold only small
    // values and could turn a wrong number into a valid one.
    if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, 31))
        throwOutOfRange();
    const chrono::year_month_day date = chrono::year(year) / month / day;
    // Catches days that the month lacks, such as 30 February.
    if (!date.ok() || !within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59))
        throwOutOfRange();
    const chrono::seconds time(hour * 3600 + minute * 60 + second);
    _ticks = TickCount(chrono::sys_days(date) - FIRST_DAY + time).count();
}

DateTime DateTime::UtcNow()
{
    // The system clock counts from 1970; subtracting the first day moves the count to year 1.
    return DateTime((chrono::floor<TickCount>(chrono::system_clock::now()) - FIRST_DAY).count());
}

DateTime DateTime::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Adds the local zone's present offset from UTC, daylight saving included, to the UTC time.
    return UtcNow().AddSeconds(static_cast<double>(local.tm_gmtoff));
}

int DateTime::Year() const
{
    return static_cast<int>(dateOf(_ticks).year());
}

int DateTime::Month() const
{
    return static_cast<int>(static_cast<unsigned>(dateOf(_ticks).month()));
}

int DateTime::Day() const
{
    return static_cast<int>(static_cast<unsigned>(dateOf(_ticks).day()));
}

double DateTime::SecondsSince(DateTime earlier) const
{
    return static_cast<double>(_ticks - earlier._ticks) / TICKS_PER_SECOND;
}

DateTime DateTime::AddSeconds(double seconds) const
{
    // Written as a negation so that NaN is refused too. The bound also keeps the sum below from
    // overflowing 64 bits.
    if (!(std::abs(seconds) <= static_cast<double>(MAX_TICKS / TICKS_PER_SECOND)))
        throwOutOfRange();
    return DateTime(_ticks + std::llround(seconds * 1000) * TICKS_PER_MILLISECOND);
}

std::string DateTime::Text() const
{
    return fmt::format("{:04}/{:02}/{:02} {}", Year(), Month(), Day(), ClockText(secondOfDay()));
}

std::string ClockText(double seconds)
{
    constexpr int DAY = 86'400;
    // Rounding to milliseconds first keeps a tiny error from costing a second: 25199.9996 becomes
    // 25200 and shows as 07:00:00, not 06:59:59.
    const double whole = std::floor(std::round(seconds * 1000) / 1000);
    // The remainder keeps the sign of its input, so a day is added and folded away again: -60
    // becomes 86340, which is 23:59:00.
    const int second = (TruncateToInt(std::fmod(whole, DAY)) + DAY) % DAY;
    return fmt::format("{:02}:{:02}:{:02}", second / 3600, second / 60 % 60, second % 60);
}

} // namespace quorvik
