// Looking through many orders that a station works towards for a process, asking only about those changed since.

#include "engine/elements/production/stations/station.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_plan.h"

namespace quorvik::engine {

/// Drops the orders that are complete for the process or, unless `completedAlone`, in another station's charge, as
/// a walk over them all would, in the same order. An order kept at the last look of the same kind is kept again unless
/// the book counted a change of it since; a look that a shorter list went without since only asks about more.
/// Gives the earliest order left where it is known, otherwise -1.
int Station::dropChangedTargetOrders(Symbol processId, SlotSet<int>& orders, bool completedAlone)
{
    TargetLooks& looks = _targetLooks.GetOrAdd(processId);
    TargetLook& look = completedAlone ? looks.Completed : looks.Served;
    const PLAN& book = orderBook();
    const Ptr<const PrdPlan> plan = book.InquireProductPlan(processId);
    const int requirementChanges = plan ? plan->RequirementChanges() : -1;
    const std::uint64_t changes = book.OrderChanges();
    const std::uint64_t chargeChanges = book.ChargeChanges();
    const bool looksAtAll = !look.HasLooked || look.ChargeChanges != chargeChanges || look.Plan != plan ||
                            look.RequirementChanges != requirementChanges;
    if (looksAtAll || look.OrderChanges != changes) {
        const std::uint64_t since = look.OrderChanges;
        int least = -1;
        orders.RemoveIf([&](int orderIndex) {
            const bool drops = (looksAtAll || book.HasOrderChangedSince(orderIndex, since)) &&
                               (facade().IsCompletedOrder(processId, orderIndex) ||
                                (!completedAlone && !isInChargeOf(processId, orderIndex)));
            if (!drops && (least < 0 || orderIndex < least))
                least = orderIndex;
            return drops;
        });
        looks.Least = least;
        looks.LeastAt = changes;
        looks.LeastCount = orders.Count();
    }
    look = {.OrderChanges = changes,
            .ChargeChanges = chargeChanges,
            .Plan = plan,
            .RequirementChanges = requirementChanges,
            .HasLooked = true};
    // An order kept there is neither complete nor another station's, so the look for complete ones stands as well.
    if (!completedAlone)
        looks.Completed = look;
    return looks.LeastAt == changes && looks.LeastCount == orders.Count() ? looks.Least : -1;
}

} // namespace quorvik::engine
