#pragma once

#include "base/list.h"
#include "engine/elements/records/time_zone.h"

#include <cstdint>
#include <optional>

namespace quorvik::engine {

/// The working periods of every day. A query that has no answer leaves its reference arguments as they are.
///
/// A period may begin exactly where the one before it ends. That is a hand-over, to which the first period's finish
/// mode applies, but no break.
class Shift
{
public:
    /// `stopCode` says what follows the period: `REST` a break, anything else the end of the day.
    void AddUpTime(double start, double end, FinishMode finishMode, StopCode stopCode);

    /// `next` receives the time of the next change.
    CalendarStatus GetCurrentStatus(double time, double& next) const;
    /// The finish mode, end and stop code of the period that holds `time` or, in a gap, precedes it.
    FinishMode GetTargetFinishMode(double time, double& endTime, StopCode& stopCode) const;
    /// The time off that follows the period holding `time`. Always true, even when no period holds it.
    bool TryGetTargetTimeZone(double time, double& zoneEnd, double& nextStart) const;
    /// The period that holds `time`, its end included, in seconds of the day.
    std::optional<TimeZone> GetNextTimeZone(double time) const;

    Shift Clone() const;

private:
    /// What `GetTargetFinishMode` answers at one moment; `Found` says whether a period was found.
    struct Target
    {
        std::uint64_t TimeBits = 0;
        bool Found = false;
        FinishMode Mode = FinishMode::Undefined;
        double End = 0.0;
        StopCode Code = StopCode::NA;
    };

    Target targetAt(double time) const;
    double getNextStartUpTime(int index) const;
    bool isFollowedWithoutGap(int index) const;
    bool holds(int index, double timeOfDay) const;
    bool gapHolds(int index, double timeOfDay) const;
    std::optional<int> findZone(double timeOfDay) const;

    List<TimeZone> _uptimes;
    /// The last answer of `GetTargetFinishMode`, which the workers and their works ask many times at one instant.
    mutable std::optional<Target> _lastTarget;
};

} // namespace quorvik::engine
