// The kept tests for parts that a piece of work carries from one process to the next at a goal.

#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/container.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/cpn_model.h"
#include "engine/support/part_tools.h"
#include <algorithm>
#include <typeinfo>

#include <algorithm>

namespace quorvik::engine {

bool RoutingControl::KeepsCarriedSetsWhole(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId,
                                           int partOrderIndex)
{
    const Ptr<PbomNode> node = model.EngineeringBom().Pbom().Item(nextProcessId);
    if (!node || !node->GetPlacements(&goal))
        return true;
    // The goal keeps the routings for the next ask, so that what they work out of the goals' room and sets stands
    // while the goals stay as they were.
    Routings& goals = goal.CarriedSetGoals().GetOrAdd(nextProcessId);
    if (goals.IsEmpty()) {
        for (const auto& [station, placements] : node->Placements())
            goals.push_back(MakeRef<Routing>(station, 0.0, false));
    }
    const auto toGoal =
        std::ranges::find_if(goals, [&](const Ref<Routing>& routing) { return routing->GoalStation == &goal; });
    return toGoal == goals.end() ||
           RoutingControl(model).keepsSetsWhole(**toGoal, partId, nextProcessId, goals, partOrderIndex);
}

bool RoutingControl::LeavesCarriedLotsWhole(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId,
                                            int orderIndex)
{
    const BRBOM& book = model.EngineeringBom();
    const PLAN& plan = book.Plan();
    if ((orderIndex >= 0 && !plan.IsLotOrder(orderIndex)) || model.IsBatchProcessingForEachOrder())
        return true;
    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    const int quantity = node ? quantityOf(*node, partId) : 0;
    if (quantity == 0)
        return true;

    double spare = carriedPartsAt(goal, partId, nextProcessId);
    bool isLeftToOthers = false;
    for (const int index : book.OpenOrdersOfProcess(nextProcessId)) {
        if (book.IsCompletedOrder(nextProcessId, index))
            continue;
        const PrdInstruction& order = *plan.Item(index);
        if (order.IsScheduledProcess(nextProcessId))
            return true;
        if (!plan.IsOrderChargeStation(nextProcessId, &goal, index)) {
            if (!plan.IsTakenUpLot(nextProcessId, index))
                return true;
            isLeftToOthers = true;
            continue;
        }
        if (!order.IsLot())
            return true;
        // A lot that could never come in at the goal beside its set is left to the other stations.
        if (!model.CanEverDrawLot(goal, nextProcessId, index)) {
            isLeftToOthers = true;
            continue;
        }
        spare -= book.GetOpenExecutions(nextProcessId, index) * quantity;
        if (spare < 0)
            return true;
    }
    return !isLeftToOthers;
}

int RoutingControl::CarriedPartOrder(CpnModel& model, Station& goal, Symbol partId, Symbol nextProcessId)
{
    const BRBOM& book = model.EngineeringBom();
    const PLAN& plan = book.Plan();
    const int next = book.GetPlanNextTargetOrderIndex(nextProcessId, &goal, -1);
    if (next < 0 || !plan.IsLotOrder(next) || model.IsBatchProcessingForEachOrder())
        return next;
    const Ptr<PbomNode> node = book.Pbom().Item(nextProcessId);
    const int quantity = node ? quantityOf(*node, partId) : 0;
    if (quantity == 0)
        return next;

    // The goal's orders in the order that it serves them, as the next order is chosen.
    double spare = carriedPartsAt(goal, partId, nextProcessId);
    for (const int index : book.OpenOrdersOfProcess(nextProcessId)) {
        const PrdInstruction& order = *plan.Item(index);
        if (book.IsCompletedOrder(nextProcessId, index) || order.IsScheduledProcess(nextProcessId) ||
            !plan.IsOrderChargeStation(nextProcessId, &goal, index))
            continue;
        if (!order.IsLot())
            return index;
        if (!model.CanEverDrawLot(goal, nextProcessId, index))
            continue;
        spare -= book.GetOpenExecutions(nextProcessId, index) * quantity;
        if (spare < 0)
            return index;
    }
    return next;
}

/// Where the kind serves more than one process at the goal, the parts bound for another are not this one's.
double RoutingControl::carriedPartsAt(Station& goal, Symbol partId, Symbol nextProcessId)
{
    return goal.GetInputPartProcTable(partId).Count() > 1 ? goal.CountPartsBoundFor(partId, nextProcessId)
                                                          : heldForSet(goal, partId);
}

} // namespace quorvik::engine
