/*
 * Registers a transition, the waiter, to be evaluated again once something it depends on may have
 * changed: a transition fires, a place changes state, a process is selected or a point in time
 * comes. The methods only register and return at once, and the broader waits are put together from
 * the narrower ones. Waits on time are set only for moments later than `now`.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/orders/order_work_plan.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/orders/work_plan.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/model/production_adjuster.h"

#include <algorithm>

namespace quorvik::engine {

// Without a working transition there is nothing to wait for, and the waiter is not registered.
void Station::WaitUntilEndWorking(CpnTransition& waiter)
{
    if (const Ptr<CpnTransition> working = WorkingTransition())
        working->EvaluateAfterFiring(waiter);
}

void Station::WaitUntilChangeFrontBuffer(CpnTransition& waiter)
{
    ReceivedPlace()->EvaluateAfterChangeState(waiter);
    RoutingTransition()->EvaluateAfterFiring(waiter);
}

void Station::WaitUntilChangeBackBuffer(CpnTransition& waiter)
{
    RoutedPlace()->EvaluateAfterChangeState(waiter);
}

void Station::WaitUntilChangeInventory(CpnTransition& waiter)
{
    WaitUntilChangeFrontBuffer(waiter);
    WaitUntilChangeBackBuffer(waiter);
}

void Station::WaitUntilRouting(CpnTransition& waiter)
{
    WaitUntilChangeBackBuffer(waiter);
    RoutingTransition()->EvaluateAfterFiring(waiter);
    WaitUntilEndWorking(waiter);
}

// Only the keys are read, so a process is waited on even while its set of orders is empty.
void Station::WaitUntilSelectTargetProcess(CpnTransition& waiter)
{
    for (const auto& [processId, orders] : _targetProcIds)
        Model().WaitUntilSelectProcess(waiter, processId);
}

void Station::WaitNextOrderTopProcess(CpnTransition& waiter, int orderIndex)
{
    if (orderIndex < 0)
        return;
    // The order itself counts as well as those before it: for index 5, a process with orders 5 and
    // 9 matches, one with only 7 does not.
    const auto comesFirst = [orderIndex](int other) { return other <= orderIndex; };
    for (const auto& [processId, orders] : _targetProcIds) {
        if (facade().IsTopProcess(processId) && std::any_of(orders.begin(), orders.end(), comesFirst)) {
            Model().WaitUntilOwnerStationSelectProcess(waiter, processId);
            // One matching process is enough; the rest of the table is not looked at.
            return;
        }
    }
}

void Station::WaitUntilStationWakeupTime(CpnTransition& waiter, double now)
{
    double wakeTime = Model().LoadPlan().PeekWakeupTime(Id(), now);
    // Keeps the earliest time after now, a negative `wakeTime` meaning none yet. With now 100, no
    // planned wakeup, and candidates 180, 150 and 90, it goes to 180, then 150, and passes over
    // 90.
    const auto consider = [&](double time) {
        if (time > now && (wakeTime < 0 || wakeTime > time))
            wakeTime = time;
    };

    double periodEnd = NO_TIME;
    // Called for the period end it writes, not for the status.
    GetWorkGroupStatus(now, periodEnd);
    consider(periodEnd);
    consider(takeNextStartTime(now));
    for (const Ptr<WorkingHourGroup> group : _relatedWhgs) {
        group->GetCurrentStatus(now, periodEnd);
        consider(periodEnd);
    }

    if (wakeTime > now)
        Model().WaitUntil(waiter, wakeTime);
}

/// The first start time of a placement after now. Once all lie behind, they are forgotten. A time is kept until it
/// has passed, even the last: a station woken before it, as when its workers come on shift earlier, waits for it again.
double Station::takeNextStartTime(double now)
{
    const auto end = _canStartWorkingTimes.end();
    // The search needs the times in ascending order and skips one equal to now: of 10, 20 and 30,
    // now 20 gives 30, and now 30 clears the list.
    const auto next = std::upper_bound(_canStartWorkingTimes.begin(), end, now);
    if (next == end) {
        _canStartWorkingTimes.Clear();
        return NO_TIME;
    }
    return *next;
}

// Returns the time waited for, or NO_TIME when off duty or when the period does not end after now;
// no wait is set then.
double Station::WaitUntilStopStartTime(CpnTransition& waiter, double now)
{
    double periodEnd = NO_TIME;
    if (!IsOffDuty(GetWorkGroupStatus(now, periodEnd)) && periodEnd > now) {
        Model().WaitUntil(waiter, periodEnd);
        return periodEnd;
    }
    return NO_TIME;
}

void Station::WaitUntilExecuteNextOrderWorkPlan(CpnTransition& waiter)
{
    const Ref<WorkPlan> plan = nextScheduledPlan();
    if (!plan)
        return;
    for (const Ref<OrderWorkPlan>& orderPlan : plan->OrderWorkPlans()) {
        for (const auto& [node, isCompleted] : orderPlan->CompletedTable()) {
            // Nodes already completed hold nothing up, so only open ones add waits.
            if (!isCompleted)
                waitForOtherStations(waiter, *node);
        }
    }
}

void Station::waitForOtherStations(CpnTransition& waiter, const PbomNode& node) const
{
    for (const auto& [station, placements] : node.Placements()) {
        if (station.Get() == this)
            continue;
        // All work units of the other station are watched, not just those in the node's
        // placements.
        for (const Ptr<WorkUnit> unit : station->WorkUnits())
            unit->SetProcessTransition()->EvaluateAfterFiring(waiter);
    }
}

void Station::WaitUntilInitTimeOfProductionAdjuster(CpnTransition& waiter, double now)
{
    for (const Ptr<ProductionAdjuster> adjuster : _productionAdjusters) {
        // An adjuster starting at 100 with a span of 50 sets a wait for 150 until now reaches 150;
        // each adjuster gets its own wait.
        const double periodEnd = adjuster->StartTime() + adjuster->SpanTime();
        if (periodEnd > now)
            Model().WaitUntil(waiter, periodEnd);
    }
}

} // namespace quorvik::engine
