#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/orders/order_work_plan.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <climits>

namespace quorvik::engine {
// ---- Keeping the table of target processes

void Station::SetTargetProcess(Symbol processId, int orderIndex)
{
    if (facade().IsScheduledOrder(processId, orderIndex, AsStation())) {
        orderIndex = nextTargetOrder(processId);
        if (orderIndex < 0)
            return;
    }
    const auto orders = _targetProcIds.Find(processId);
    if (!(orders && orders->Contains(orderIndex)) && !isCompletedOnceSelectedWorksAreDone(processId))
        addTargetOrder(targetOrdersOf(processId), orderIndex);
}

TargetOrders& Station::targetOrdersOf(Symbol processId)
{
    TargetOrders& orders = _targetProcIds.GetOrAdd(processId);
    orders.Bind(_filledTargets);
    return orders;
}

void Station::forgetTargetProcess(Symbol processId)
{
    if (const auto orders = _targetProcIds.Find(processId))
        orders->Clear();
    _targetProcIds.Remove(processId);
}

void Station::addTargetOrder(TargetOrders& orders, int orderIndex)
{
    // What the station kept of its orders does not cover the new one.
    if (orders.Add(orderIndex))
        orderBook().NoteTakenUp(orderIndex);
}

bool Station::isCompletedOnceSelectedWorksAreDone(Symbol processId) const
{
    return facade().IsCompletedRequireNo(processId, CountSelectProcessUnits(processId), true);
}

void Station::SetStationTargetProcess(CpnToken& token)
{
    // What one process settles on, the next starts from.
    int orderIndex = token.OrderIndex();
    for (const Symbol processId : GetInputPartProcTable(token.Name())) {
        orderIndex = OrderServedFor(processId, orderIndex);
        SetTargetProcess(processId, orderIndex);
    }
}

/// A lot keeps its order; any other part serves the next one.
int Station::OrderServedFor(Symbol processId, int orderIndex) const
{
    return orderBook().IsLotOrder(orderIndex) && isInChargeOf(processId, orderIndex) ? orderIndex
                                                                                     : nextTargetOrder(processId);
}

void Station::SetInitialTargetProcess(Symbol processId)
{
    const int next = nextTargetOrder(processId);
    if (next < 0 && facade().HasSelectablePlannedOrderProcess(processId, this))
        return;
    if ((next >= 0 && facade().IsTopProcess(processId)) || hasTargetParts(processId))
        SetTargetProcess(processId, next);
}

void Station::UpdateTargetProcess(Symbol processId, Ptr<WorkUnit> unit)
{
    const auto orders = _targetProcIds.Find(processId);
    if (!orders || bom().IsIncidentalProcess(processId))
        return;

    if (!isCompletedOnceSelectedWorksAreDone(processId)) {
        updateTargetProcessOrders(processId, *orders);
        if (orders->IsEmpty())
            _targetProcIds.Remove(processId);
    } else if (!facade().IsExecutedToolingActWorkUnit(processId, unit)) {
        forgetTargetProcess(processId);
    }
}

/// Drops the orders that cannot be served any more, and takes up the next one when none is left.
void Station::updateTargetProcessOrders(Symbol processId, TargetOrders& orders)
{
    const PartArray& inputs = bom().InquireInputs(processId);
    const bool lacksInput = !facade().IsTopProcess(processId) && !receivedPlace().ContainsRequiredInPlaceToken(inputs);
    if (lacksInput && !inputs.IsEmpty())
        orders.RemoveIf([](int) { return true; });
    else
        dropTargetOrders(processId, orders, false);
    if (!orders.IsEmpty() || lacksInput)
        return;

    const int next = nextTargetOrder(processId);
    if (next >= 0 || (!facade().HasSelectablePlannedOrderProcess(processId, this) && hasTargetParts(processId)))
        addTargetOrder(orders, next);
}

// ---- Processes that follow the order book

void Station::AddBehaviorPoProcessId(Symbol processId)
{
    _behaviorPoProcIds.push_back(processId);
}

/// Finds the processes whose next order comes first in the book, and forgets those that have none left.
void Station::selectNextPoTurns(double now)
{
    _nextPoProcIds.Clear();
    int earliest = -1;
    for (int index = _behaviorPoProcIds.Count() - 1; index >= 0; --index) {
        const Symbol processId = _behaviorPoProcIds[index];
        const int orderIndex = Model().IsCompletedSchedule(*this, processId, now)
                                   ? -1
                                   : facade().GetBehaviorPoNextTargetOrderIndex(processId, this);
        if (orderIndex < 0) {
            _behaviorPoProcIds.RemoveAt(index);
            continue;
        }
        if (earliest < 0 || orderIndex < earliest) {
            _nextPoProcIds.Clear();
            earliest = orderIndex;
        }
        if (orderIndex == earliest)
            _nextPoProcIds.Add(processId);
    }
}

// ---- Which processes may be selected

void Station::SelectRequireProcess(double now, int unitIndex, List<Symbol>& processIds, int& orderIndex,
                                   WaitReasonCode& reason)
{
    // Nothing that the gate does can change whose turn it is, so once is enough for all processes.
    selectNexrProcessIdsByBehaviorPo(now);
    for (auto& [processId, orders] : _targetProcIds) {
        if (isEnabledSelectTargetProcess(now, processId, orders, unitIndex, reason) &&
            hasOrderIfTopProcess(processId, orderIndex))
            processIds.push_back(processId);
        else
            Model().TryUpdateActivityStatusLogToWaiting(*this, processId, StaStatusCode::WaitingSelect, reason, now);
    }
}

bool Station::isEnabledSelectTargetProcess(double now, Symbol processId, TargetOrders& orders, int unitIndex,
                                           WaitReasonCode& reason)
{
    const auto refuse = [&reason](WaitReasonCode cause) {
        RaiseWaitReason(reason, cause);
        return false;
    };

    if (Model().IsCompletedSchedule(*this, processId, now))
        return refuse(WaitReasonCode::NoActivityAssociated);

    // A full station may work without an order, or it would never get rid of its parts.
    updateTargetProcessOrders(processId, orders);
    if (orders.IsEmpty() && _buffer.HasFreeSpace()) {
        if (reason < WaitReasonCode::NoInputPartsRequired)
            reason = WaitReasonCode::InsufficientInputParts;
        return false;
    }

    if (!hasEnableProductionKanbanOrder(processId))
        return refuse(WaitReasonCode::NoProductionKanban);
    if (!isEnableRouteProcess(processId))
        return refuse(WaitReasonCode::NoFreeSpaceInBackBuffer);
    if (!isCompletedCreates(processId, unitIndex))
        return refuse(WaitReasonCode::NoFreeSpaceInFrontBuffer);
    if (!Model().LoadPlan().IsExistEnableControl(processId, now))
        return false;
    if (firstPlacement(processId)->Selection.Contains(SelectType::PO) && !_nextPoProcIds.Contains(processId))
        return refuse(WaitReasonCode::UnfulfilledPO);
    return true;
}

/// A first process needs an order if its product has any. `earliestOrder` is lowered to that order.
bool Station::hasOrderIfTopProcess(Symbol processId, int& earliestOrder) const
{
    if (!facade().IsTopProcess(processId))
        return true;
    const int next = nextTargetOrder(processId);
    if (next < 0)
        return !facade().HasPlanInputOrder(processId);
    if (earliestOrder < 0 || earliestOrder > next)
        earliestOrder = next;
    return true;
}

/// Parts are created only for an order. Without one, those that the process would create must be here already.
bool Station::isCompletedCreates(Symbol processId, int unitIndex) const
{
    const PartArray& creates = bom().InquireCreateParts(processId);
    if (creates.IsEmpty())
        return true;
    const int next = nextTargetOrder(processId);
    return next >= 0 ||
           hasRequiredInputParts(creates, processId, unitIndex, Model().GetProductionRate(processId, next));
}

bool Station::routesEveryOutput(Symbol processId) const
{
    const PartArray& outputs = bom().InquireOutputs(processId);
    return std::none_of(outputs.begin(), outputs.end(),
                        [this](const Ref<Part>& part) { return _disableOutParts.Contains(part->Id); });
}

// ---- Whether a process may start, and for which order

Ptr<Placement> Station::GetEnablePlacement(Symbol processId, double now, Ptr<OrderWorkPlan> orderWorkPlan,
                                           Ptr<WorkUnit> unit, OrderChoice& choice, WaitReasonCode& reason,
                                           bool skipInputCheck, bool withoutOrder)
{
    if (!IsEnableProcess(processId, now, unit, orderWorkPlan, choice, reason, skipInputCheck, withoutOrder))
        return nullptr;
    const Ptr<Placement> placement =
        bom().SelectPlacement(*this, processId, now, unit, choice.OrderIndex, reason, skipInputCheck);
    if (placement && !orderWorkPlan && !Model().IsSatisfyPlaceAssignment(*placement, now, reason))
        return nullptr;
    return placement;
}

[[gnu::always_inline]] inline bool Station::takesParts(Symbol processId) const
{
    const Ptr<PbomNode> node = bom().Item(processId);
    return node && !(node->CreateParts().IsEmpty() && node->InputParts().IsEmpty());
}

bool Station::IsEnableProcess(Symbol processId, double now, Ptr<WorkUnit> unit, Ptr<OrderWorkPlan> orderWorkPlan,
                              OrderChoice& choice, WaitReasonCode& reason, bool skipInputCheck, bool withoutOrder)
{
    const int unitIndex = unit ? unit->UnitIndex() : 0;
    OrderChoice found{choice.LoadCtrlId};

    if (const LoadingPlan& loads = Model().LoadPlan(); loads.IsRegisteredProcess(processId)) {
        found.LoadCtrlId = choice.LoadCtrlId = loads.GetEnableLoadCtrlId(*ReceivedPlace(), processId, 0.0, now);
        if (found.LoadCtrlId.IsEmpty())
            return false;
    } else if (withoutOrder) {
        // A partner of a parallel work serves the order of the work it joins, which hands it its inputs; but the parts
        // that it brings in itself need room, or it would go on without them.
        if (!skipInputCheck && !hasRoomForOwnParts(bom().InquireCreateParts(processId), processId, unitIndex,
                                                   Model().GetProductionRate(processId, choice.OrderIndex), reason))
            return false;
    } else if (!takesParts(processId)) {
        // There is no order to serve.
    } else if (orderWorkPlan) {
        found.OrderIndex = orderWorkPlan->OrderIndex();
    } else if (const auto orders = _targetProcIds.Find(processId)) {
        const int least = dropTargetsCompletedElsewhere(processId, *orders);
        if (!selectTargetOrder(processId, *orders, unitIndex, found, reason, skipInputCheck, least))
            return false;
    } else if (facade().IsExecutedToolingActWorkUnit(processId, unit)) {
        // The process has left the targets, but this unit has tooled up for one more work.
        found.OrderIndex = nextTargetOrder(processId);
        found.Rate = Model().GetProductionRate(processId, found.OrderIndex);
    } else {
        return false;
    }

    if (found.OrderIndex >= 0)
        orderBook().UpdateProductPlan(processId, *this, unitIndex, found.OrderIndex);
    choice = found;
    return true;
}

/// A unit that has set up comes back for the orders it set up for, which another station may have taken meanwhile;
/// it goes on with the next order that is still open. Gives the earliest order left where it is known, otherwise -1.
int Station::dropTargetsCompletedElsewhere(Symbol processId, TargetOrders& orders)
{
    if (orders.IsEmpty())
        return -1;
    int least = dropTargetOrders(processId, orders, true);
    if (const int next = orders.IsEmpty() ? nextTargetOrder(processId) : -1; next >= 0) {
        addTargetOrder(orders, next);
        least = -1;
    }
    return least;
}

bool Station::SelectTargetOrder(Symbol processId, int unitIndex, OrderChoice& choice, WaitReasonCode& reason,
                                bool skipInputCheck)
{
    return selectTargetOrder(processId, _targetProcIds.At(processId), unitIndex, choice, reason, skipInputCheck);
}

/// Chooses the order for the unit where the station is in charge of it and, unless that is skipped, the unit's parts
/// for it are there.
[[gnu::always_inline]] inline bool Station::chooseTargetOrder(Symbol processId, int orderIndex, int unitIndex,
                                                              OrderChoice& choice, WaitReasonCode& reason,
                                                              bool skipInputCheck)
{
    if (!isInChargeOf(processId, orderIndex))
        return false;
    const double rate = Model().GetProductionRate(processId, orderIndex);
    if (!skipInputCheck && !IsSatisfiedRequiredInputParts(processId, unitIndex, orderIndex, rate, reason))
        return false;
    choice.OrderIndex = orderIndex;
    choice.Rate = rate;
    return true;
}

bool Station::selectTargetOrder(Symbol processId, const IndexSlotSet& orders, int unitIndex, OrderChoice& choice,
                                WaitReasonCode& reason, bool skipInputCheck, int least)
{
    if (orders.KnowsStretches())
        return selectEarlierTargetOrders(processId, orders, unitIndex, choice, reason, skipInputCheck, least);
    bool isFound = false;
    for (const int orderIndex : orders) {
        if (choice.OrderIndex >= 0 && orderIndex >= choice.OrderIndex)
            continue;
        if (chooseTargetOrder(processId, orderIndex, unitIndex, choice, reason, skipInputCheck)) {
            isFound = true;
            // Every order after it in the list comes later, and would be passed over.
            if (least >= 0 && orderIndex == least)
                break;
        }
    }
    return isFound;
}

/// The walk of selectTargetOrder over a long list: only an order before the one chosen is asked about, so it goes
/// straight from one such order to the next.
bool Station::selectEarlierTargetOrders(Symbol processId, const IndexSlotSet& orders, int unitIndex,
                                        OrderChoice& choice, WaitReasonCode& reason, bool skipInputCheck, int least)
{
    bool isFound = false;
    const auto bound = [&choice] { return choice.OrderIndex >= 0 ? choice.OrderIndex : INT_MAX; };
    for (int slot = orders.FirstBelow(0, bound()); slot != IndexSlotSet::NO_SLOT;
         slot = orders.FirstBelow(slot + 1, bound())) {
        const int orderIndex = orders.ItemAt(slot);
        if (chooseTargetOrder(processId, orderIndex, unitIndex, choice, reason, skipInputCheck)) {
            isFound = true;
            if (least >= 0 && orderIndex == least)
                break;
        }
    }
    return isFound;
}

} // namespace quorvik::engine
