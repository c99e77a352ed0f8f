#pragma once

#include "base/symbol.h"
#include "engine/elements/records/shift.h"
#include "engine/elements/records/stop_plan.h"
#include "engine/elements/records/time_zone.h"

#include <optional>

namespace quorvik::engine {

enum class AgentStatusCode;
enum class DeviceStatusCode;
enum class StationStatusCode;

/// The calendar of a group of stations, workers or agents: a daily shift and a plan of stops, each optional.
///
/// Queries consume the stop plan, so they are not const and no two models may share a group. Where there is no time
/// to report they answer -1 and leave their reference arguments as they are: callers pass in their own -1.
class WorkingHourGroup
{
public:
    WorkingHourGroup(Symbol id, Symbol name, std::optional<Shift> shift, std::optional<StopPlan> stopPlan);

    Symbol Id() const { return _id; }
    Symbol Name() const { return _name; }
    /// Whether planned stops may answer: those that have passed are used up as they are asked.
    bool HasStopPlan() const { return _stopPlan.has_value(); }

    /// `next` receives the time of the next change.
    CalendarStatus GetCurrentStatus(double time, double& next);
    /// The same in each kind of element's own codes; working time is `Idling`.
    StationStatusCode GetCurrentStationStatus(double time, double& next);
    DeviceStatusCode GetCurrentDeviceStatus(double time, double& next);
    AgentStatusCode GetCurrentAgentStatus(double time, double& next);

    /// The coming planned stop, however far off; without one, the shift period that holds `time`.
    std::optional<TimeZone> GetNextZone(double time);
    /// The next interval without work. Between shift periods the answer is true, with -1 for both ends.
    bool TryGetNextZone(double time, double& start, double& end);

    /// When work next stops.
    double GetStartStopTime(double time);
    /// The same, counting only a stop that suspends running work.
    double GetSuspendFinishModeStopTime(double time);
    /// The same, counting only a stop with this finish mode.
    double GetSpecificFinishModeStopTime(double time, FinishMode mode);

    /// The finish mode of the next stop; `Undefined` without one.
    FinishMode GetNextFinishMode(double time);
    /// `status` receives the status that the stop brings.
    FinishMode GetNextFinishMode(double time, DeviceStatusCode& status);

    /// Pushes the end time `value` back by the length of every planned stop that it reaches.
    void CalcSummaryStoptime(double time, double& value) const;
    static bool IsSuspendFinishMode(FinishMode mode);

    WorkingHourGroup Clone() const;

private:
    struct Stop;

    std::optional<TimeZone> nextDowntime(double time);
    template <typename Filter>
    std::optional<Stop> nextStop(double time, Filter accepts);
    template <typename Filter>
    double nextStopTime(double time, Filter accepts);

    Symbol _id;
    Symbol _name;
    std::optional<Shift> _shift;
    std::optional<StopPlan> _stopPlan;
};

} // namespace quorvik::engine
