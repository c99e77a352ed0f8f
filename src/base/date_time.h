#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace quorvik {

/// A date and time of the years 1 to 9999 without a time zone, counted as project files store it: in ticks of 100 ns
/// since 1 January of the year 1.
class DateTime
{
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    static constexpr std::int64_t MAX_TICKS = 3'652'059 * TICKS_PER_DAY - 1;

    constexpr DateTime() = default;

    // Whatever would give a moment outside the range, or a date that does not exist, raises an ArgumentError.
    explicit DateTime(std::int64_t ticks);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static DateTime UtcNow();
    /// What the clock on the wall shows.
    static DateTime Now();

    std::int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return secondOfDay() / 3600; }
    int Minute() const { return secondOfDay() / 60 % 60; }
    int Second() const { return secondOfDay() % 60; }
    /// 0 for Sunday to 6 for Saturday.
    int DayOfWeek() const { return static_cast<int>((_ticks / TICKS_PER_DAY + 1) % 7); }

    /// The midnight that began the day.
    DateTime Date() const { return DateTime(_ticks - _ticks % TICKS_PER_DAY); }
    double SecondsSinceMidnight() const { return SecondsSince(Date()); }
    double SecondsSince(DateTime earlier) const;

    /// To the nearest millisecond.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86'400); }

    /// "2026/03/09 07:05:00"
    std::string Text() const;

    friend auto operator<=>(DateTime, DateTime) = default;

private:
    int secondOfDay() const { return static_cast<int>(_ticks % TICKS_PER_DAY / TICKS_PER_SECOND); }

    std::int64_t _ticks = 0;
};

/// The time of day, as "07:05:00", that lies a number of seconds after (or before) a midnight.
std::string ClockText(double seconds);

} // namespace quorvik
