/*
 * Picks a unit's next work from its station's schedule of work plans. The next plan is searched
 * first, then, in a full station, the plans that have already started; if neither gives the unit
 * anything to do or wait for, the station may claim an optional process of the next plan. A work
 * that can start goes into `_workInfo`, unless set-ups are due: then the first of them takes its
 * place and the rest wait in `_incProcesses`. With `isUpdate` false `_workInfo` stays as it is,
 * but finished processes are still marked, displaced set-ups dropped and stations claimed.
 */
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/order_work_plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/orders/work_plan.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

// WAIT_RESUME holds the unit back from the station's ordinary offer, while UNSELECTED lets the
// choice go on to it. A claim is therefore made on UNSELECTED alone.
SetProcessStatus WorkUnit::selectScheduledWorkPlan(double now, bool isUpdate, double& nextStartTime,
                                                   WaitReasonCode& reason)
{
    // The search may complete the plan, and the schedule drops a completed plan whenever it is asked.
    const Ref<WorkPlan> plan = _owner->GetNextWorkPlan() ? _owner->Schedule()->GetNextWorkPlan(_owner) : nullptr;
    SetProcessStatus status = SetProcessStatus::UNSELECTED;
    if (plan)
        status = selectEnableOrderWorkPlan(*plan, now, isUpdate, nextStartTime, reason);
    if (status != SetProcessStatus::SELECTED)
        status = selectEnableTakeOverWorkPlan(status, now, isUpdate, nextStartTime, reason);
    if (status == SetProcessStatus::UNSELECTED && plan)
        selectAsExecutionTargetWorkPlan(*plan);
    return status;
}

SetProcessStatus WorkUnit::selectEnableOrderWorkPlan(const WorkPlan& plan, double now, bool isUpdate,
                                                     double& nextStartTime, WaitReasonCode& reason)
{
    bool hasWork = false;
    for (const Ref<OrderWorkPlan>& orderPlan : plan.OrderWorkPlans()) {
        if (orderPlan->IsCompleted())
            continue;
        // The first unfinished order plan whose time has not come ends the search, even if an
        // earlier one still has work waiting.
        if (!orderPlan->IsInScheduledTime(now, *this, _workInfo.PreviousProcessId, nextStartTime)) {
            RaiseWaitReason(reason, WaitReasonCode::UnfulfilledWORKPLAN);
            Model().TryUpdateActivityStatusLogToWaiting(*_owner, *orderPlan, StaStatusCode::WaitingExecute,
                                                        WaitReasonCode::UnfulfilledWORKPLAN, now);
            return SetProcessStatus::UNSELECTED;
        }
        abandonSetups();

        int orderIndex = orderPlan->OrderIndex();
        for (const auto& [node, placements] : orderPlan->ProcessTable()) {
            if (orderPlan->IsCompletedProcess(node))
                continue;
            // The works that other places have begun count for the order as they begin.
            if (!orderPlan->Order()->IsChargeStation(node->Id(), _owner) ||
                orderBook().IsCompletedOrder(node->Id(), orderIndex)) {
                orderPlan->SetCompletedProcess(node, true);
                continue;
            }
            hasWork = true;
            // A process that cannot start now does not block those after it: the search tries the
            // next one, then the next order plan.
            const auto placement = getEnablePlannedPlacement(node->Id(), *orderPlan, now, orderIndex, reason);
            if (!placement)
                continue;
            _owner->SetContinuousProcessChargeStation(node->Id(), *orderPlan->Order());
            if (isUpdate)
                selectPlannedProcess(node->Id(), *placement, *orderPlan);
            // `selectPlannedProcess` copies this shared list, so it may be emptied only
            // afterwards.
            _tmpIncProcesses.Clear();
            return SetProcessStatus::SELECTED;
        }
        // For example, if the first order plan has two processes, one charged to another station
        // and one completed in the order book, both are marked above, `hasWork` stays false and
        // the order plan is closed.
        if (!hasWork)
            orderPlan->SetIsCompleted(true);
    }
    // The unit keeps itself free for the planned work, unless the station is too full to take its parts in.
    return hasWork && _owner->HasBufferFreeSpace() ? SetProcessStatus::WAIT_RESUME : SetProcessStatus::UNSELECTED;
}

/// A planned work displaces the one that the unit has just been setting up for.
void WorkUnit::abandonSetups()
{
    if (const auto setup = incidentalProcess(_workInfo.PreviousProcessId)) {
        _incProcesses.Clear();
        // The unit was counted as about to execute the set-up's main process. Left in place, that
        // count would stand for an execution that is no longer coming.
        orderBook().RemoveFromExecutedToolingActUnits(setup->ParentProcess, this);
    }
}

/// On success the set-ups due first are in `_tmpIncProcesses`.
Ptr<Placement> WorkUnit::getEnablePlannedPlacement(Symbol processId, OrderWorkPlan& orderPlan, double now,
                                                   int& orderIndex, WaitReasonCode& reason)
{
    // Kept apart from the caller's `reason`, so that a success leaves that one untouched and the
    // log names what held up this very process.
    WaitReasonCode ownReason = WaitReasonCode::NA;
    Ptr<Placement> placement;
    const double rate = Model().GetProductionRate(processId, orderIndex);
    if (_owner->IsSatisfiedRequiredInputParts(processId, _index, orderIndex, rate, ownReason)) {
        OrderChoice order{.LoadCtrlId = ""_sym, .OrderIndex = orderIndex, .Rate = 0.0};
        placement = _owner->GetEnablePlacement(processId, now, orderPlan, this, order, ownReason, false, false);
        // The station may have settled on another order, and the set-ups below are checked for
        // that one.
        orderIndex = order.OrderIndex;
    }
    if (placement && IsExecutableAllRequiredIncProcesses(_workInfo.PreviousProcessId, *placement, orderIndex, now,
                                                         _tmpIncProcesses, ownReason))
        return placement;

    RaiseWaitReason(reason, ownReason);
    logWaiting(processId, StaStatusCode::WaitingExecute, ownReason, now);
    _tmpIncProcesses.Clear();
    return nullptr;
}

void WorkUnit::selectPlannedProcess(Symbol processId, Placement& placement, OrderWorkPlan& orderPlan)
{
    _workInfo.ProcessId = processId;
    _workInfo.Place = placement;
    _workInfo.OrderWorkPlan = orderPlan.SelfRef();
    _workInfo.OrderIndex = orderPlan.OrderIndex();
    if (!_tmpIncProcesses.IsEmpty()) {
        // The order index must be set before this point, because `selectFirstPendingProcess` reads
        // it before replacing the process and place. With set-ups A and B due, A becomes the
        // unit's work and B stays pending.
        _incProcesses.Append(_tmpIncProcesses);
        selectFirstPendingProcess();
    }
}

/// A full station may take work from any plan that has started, to make room.
SetProcessStatus WorkUnit::selectEnableTakeOverWorkPlan(SetProcessStatus status, double now, bool isUpdate,
                                                        double& nextStartTime, WaitReasonCode& reason)
{
    if (_owner->HasBufferFreeSpace())
        return status;
    const List<Ref<WorkPlan>>& plans = _owner->Schedule()->WorkPlans();
    for (int position = 0; position < plans.Count() && status != SetProcessStatus::SELECTED; ++position) {
        const Ref<WorkPlan> plan = plans[position];
        // Stopping here relies on the plans being listed by start time.
        if (plan->StartTime() > now) {
            // Keeps the earliest moment after now. With now at 100 and a plan at 150, a value of 0
            // or 180 becomes 150, while 120 stays.
            if (now >= nextStartTime || nextStartTime > plan->StartTime())
                nextStartTime = plan->StartTime();
            break;
        }
        const int count = plans.Count();
        status = selectEnableOrderWorkPlan(*plan, now, isUpdate, nextStartTime, reason);
        // Completed plans may have been dropped from the front meanwhile.
        position = std::max(position - (count - plans.Count()), -1);
    }
    return status;
}

/// Claims for this station the first optional process of the plan whose parts are here.
void WorkUnit::selectAsExecutionTargetWorkPlan(const WorkPlan& plan)
{
    Symbol targetProcessId;
    Ptr<PrdInstruction> targetOrder;
    for (const Ref<OrderWorkPlan>& orderPlan : plan.OrderWorkPlans()) {
        if (orderPlan->IsCompleted())
            continue;
        const int orderIndex = orderPlan->OrderIndex();
        for (const auto& [node, placements] : orderPlan->ProcessTable()) {
            if (orderPlan->IsCompletedProcess(node) || !orderPlan->OptionTable().Contains(node))
                continue;
            // Such a process ends the search without a claim, even if a candidate was found before
            // it. That is why the candidate is only noted in the loop and claimed after it.
            if (node->Placements().Count() == 1 || orderPlan->Order()->IsDecidedChargeStation(node->Id(), _owner))
                return;
            WaitReasonCode ignored = WaitReasonCode::NA;
            if (!targetOrder &&
                _owner->IsSatisfiedRequiredInputParts(node->Id(), _index, orderIndex,
                                                      Model().GetProductionRate(node->Id(), orderIndex), ignored)) {
                targetProcessId = node->Id();
                targetOrder = orderPlan->Order();
            }
        }
    }
    if (targetOrder)
        targetOrder->UpdateChargeStations(targetProcessId, _owner);
}

void WorkUnit::updateOrderWorkPlan(OrderWorkPlan& orderPlan)
{
    // Here the order book alone decides, whichever station a process is charged to. The loop runs
    // to the end so that every finished process is marked, and an empty table counts as completed.
    bool isAllCompleted = true;
    for (const auto& [node, placements] : orderPlan.ProcessTable()) {
        if (orderPlan.IsCompletedProcess(node))
            continue;
        if (orderBook().IsCompletedOrder(node->Id(), orderPlan.OrderIndex()))
            orderPlan.SetCompletedProcess(node, true);
        else
            isAllCompleted = false;
    }
    if (isAllCompleted)
        orderPlan.SetIsCompleted(true);
}

} // namespace quorvik::engine
