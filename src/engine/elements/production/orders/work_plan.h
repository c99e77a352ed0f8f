#pragma once

#include "engine/elements/production/orders/order_work_plan.h"

namespace quorvik::engine {

/// The orders that start at one station at one time, and whose next processes start at one time too.
class WorkPlan
{
public:
    explicit WorkPlan(double startTime, double nextStartTime = 0) : _startTime(startTime), _nextStartTime(nextStartTime)
    {
    }

    double StartTime() const { return _startTime; }
    /// When the orders' next processes are scheduled; NO_SCHEDULED_START when they are not.
    double NextStartTime() const { return _nextStartTime; }
    /// One for each order.
    const List<Ref<OrderWorkPlan>>& OrderWorkPlans() const { return _orderWorkPlans; }
    Ptr<OrderWorkPlan> Find(const PrdInstruction& order) const;

    /// Adds one placement to those of the order's process.
    void Add(PrdInstruction& order, PbomNode& node, Ptr<Placement> placement, Symbol option);
    /// Replaces the placements of the order's process.
    void Add(PrdInstruction& order, PbomNode& node, List<Ptr<Placement>> placements, Symbol option);
    /// Whether no open order has a process in the station's charge; marks those that have none as completed.
    bool IsCompleted(Ptr<Station> station);

    Ref<WorkPlan> Clone(CpnModel& copyModel) const;

private:
    OrderWorkPlan& planOf(PrdInstruction& order);

    double _startTime;
    double _nextStartTime;
    List<Ref<OrderWorkPlan>> _orderWorkPlans;
};

} // namespace quorvik::engine
