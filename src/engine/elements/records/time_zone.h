#pragma once

#include "engine/kernel/kernel_types.h"

namespace quorvik::engine {

/// The kind of stop that a zone stands for or is followed by.
enum class StopCode
{
    NA = 0,
    REST = 1,
    DAYOFF = 2,
    OUTOFHOUR = 3,
};

/// What a calendar says of one moment.
enum class CalendarStatus
{
    OPERATE, ///< Working time.
    REST,    ///< A break within the working day.
    OFF,     ///< Between two working days.
    OUT,     ///< A holiday or another planned stop.
};

/// One period of a calendar: seconds of the day in a shift, seconds of the run elsewhere.
struct TimeZone
{
    TimeZone() = default;
    TimeZone(double start, double end, double periodicity, engine::FinishMode finishMode, engine::StopCode stopCode)
        : Start(start), End(end), Periodicity(periodicity), FinishMode(finishMode), StopCode(stopCode)
    {
    }

    double Start = 0;
    /// In a shift, an end below the start lies on the next day.
    double End = 0;
    /// Days until the period recurs; 0 for once.
    double Periodicity = 0;
    engine::FinishMode FinishMode = engine::FinishMode::TerminateWithoutTakeOver;
    engine::StopCode StopCode = engine::StopCode::NA;
};

} // namespace quorvik::engine
