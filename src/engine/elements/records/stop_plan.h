#pragma once

#include "base/list.h"
#include "engine/elements/records/time_zone.h"

#include <optional>

namespace quorvik::engine {

/// The holidays and other planned stops of a run. Asking about a time forgets the stops that are over by then.
class StopPlan
{
public:
    /// `periodicity` is in days; 0 for a stop that happens once.
    void AddDownTime(double start, double end, FinishMode finishMode, double periodicity);

    /// The stop that holds `time`, or else the next one.
    std::optional<TimeZone> GetNextDowntime(double time);
    /// `next` receives the time of the next change, if there is one.
    CalendarStatus GetCurrentStatus(double time, double& next);
    /// Pushes the end time `value` back by the length of every stop that it reaches.
    void CalcSummaryStoptime(double time, double& value) const;

    /// The copy continues from this plan's progress.
    StopPlan Clone() const;

private:
    List<TimeZone> _downtimes;
};

} // namespace quorvik::engine
