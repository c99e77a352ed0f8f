/*
 * Keeps the plans of several orders side by side, one entry for an order. An order is recognised
 * by its address, not by its contents. Both ways of adding go through planOf, which makes the
 * entry on first use, so later additions land in the same entry.
 */
#include "engine/elements/production/orders/work_plan.h"

namespace quorvik::engine {

Ptr<OrderWorkPlan> WorkPlan::Find(const PrdInstruction& order) const
{
    for (const Ref<OrderWorkPlan>& plan : _orderWorkPlans) {
        if (plan->Order().Get() == &order)
            return plan;
    }
    return nullptr;
}

OrderWorkPlan& WorkPlan::planOf(PrdInstruction& order)
{
    if (const Ptr<OrderWorkPlan> known = Find(order))
        return *known;
    return *_orderWorkPlans.emplace_back(MakeRef<OrderWorkPlan>(_startTime, &order));
}

void WorkPlan::Add(PrdInstruction& order, PbomNode& node, Ptr<Placement> placement, Symbol option)
{
    OrderWorkPlan& plan = planOf(order);
    // This list is a copy, so appending to it changes nothing in the plan until SetProcess stores
    // it again.
    List<Ptr<Placement>> placements = plan.ProcessTable().ValueOr(node);
    placements.push_back(placement);
    plan.SetProcess(node, std::move(placements), option);
}

void WorkPlan::Add(PrdInstruction& order, PbomNode& node, List<Ptr<Placement>> placements, Symbol option)
{
    planOf(order).SetProcess(node, std::move(placements), option);
}

bool WorkPlan::IsCompleted(Ptr<Station> station)
{
    for (const Ref<OrderWorkPlan>& plan : _orderWorkPlans) {
        // The walk ends at the first open order in the station's charge, so the orders behind it
        // stay unmarked until a later call gets past it.
        if (!plan->IsCompleted() && plan->HasChargeProcess(station))
            return false;
        plan->SetIsCompleted(true);
    }
    return true;
}

Ref<WorkPlan> WorkPlan::Clone(CpnModel& copyModel) const
{
    Ref<WorkPlan> copy = MakeRef<WorkPlan>(_startTime, _nextStartTime);
    for (const Ref<OrderWorkPlan>& plan : _orderWorkPlans)
        copy->_orderWorkPlans.push_back(plan->Clone(copyModel));
    return copy;
}

} // namespace quorvik::engine
