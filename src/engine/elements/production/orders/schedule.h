#pragma once

#include "engine/elements/production/orders/work_plan.h"
#include "engine/elements/production/orders/work_prohibited_time.h"

#include <optional>

namespace quorvik::engine {

class BRBOM;

/// What one station is scheduled to work on, and when it must not work.
///
/// A run consumes its schedule: the queries that are not const drop the plans and bands that are over.
class Schedule
{
public:
    /// Ascending by start.
    const List<WorkProhibitedTime>& WorkProhibitedTimes() const { return _workProhibitedTimes; }
    void InsertWorkProhibitedTimes(const WorkProhibitedTime& band);
    /// Whether a band starts before the time.
    bool IsDisturbeWorkProhibitedTime(double time) const;
    /// Whether a band is still to end.
    bool HasWorkProhibitedTime(double now);
    /// Whether a band ends between the two times, both included.
    bool HasWorkProhibitedTimeFinishTime(double from, double to) const;
    /// The band that is running. `boundary` becomes its end or else the start of the next band, if there is one.
    std::optional<WorkProhibitedTime> IsInWorkProhibitedTime(double now, double& boundary);

    /// Ascending by start, then by next start.
    const List<Ref<WorkPlan>>& WorkPlans() const { return _workPlans; }
    /// Plans the order's process on a placement, and tells the order when that process starts.
    void InsertWorkPlan(double startTime, PrdInstruction& order, PbomNode& node, Ptr<Placement> placement,
                        Symbol option);
    /// Regroups the plans by when the next processes start; to be called once every station has all its plans.
    void RecreateByNextStartTime(const BRBOM& bom);
    /// The first plan with work left for the station.
    Ref<WorkPlan> GetNextWorkPlan(Ptr<Station> station);
    /// The first order, among the plans that have started, for which the station may perform the process.
    Ref<OrderWorkPlan> GetNextWorkPlan(const BRBOM& bom, Ptr<Station> station, double now, Symbol processId) const;
    /// Whether one of the plans left holds the process of the order.
    bool PlansProcess(const PrdInstruction& order, Ptr<PbomNode> node) const;

    /// The other model must already have its bill of materials and its orders.
    Ref<Schedule> Clone(CpnModel& copyModel) const;

private:
    using PlannedProcessKey = std::pair<const PrdInstruction*, const PbomNode*>;

    WorkPlan& createWorkPlanIfNA(double startTime, double nextStartTime, Ptr<PrdInstruction> order);
    const SlotMap<PlannedProcessKey, int>& lastPlans() const;

    List<WorkProhibitedTime> _workProhibitedTimes;
    List<Ref<WorkPlan>> _workPlans;
    /// The plans consumed from the front so far.
    int _consumedPlans = 0;
    /// For each order's process, the last plan that holds it, counted from the first plan the schedule had. Made when
    /// first asked, once the plans are complete.
    mutable std::optional<SlotMap<PlannedProcessKey, int>> _lastPlans;
};

} // namespace quorvik::engine
