// Dropping the orders that a station no longer works towards for a process, asking only about those changed since.

#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_plan.h"

#include <algorithm>
#include <utility>

namespace quorvik::engine {
namespace {

/// Below this many orders a station asks about each of them as cheaply as it would find what it kept of them.
constexpr int ORDERS_LOOKED_THROUGH_WHOLE = 16;

} // namespace

/// Whether the order leaves the process's orders: it is complete for the process or, unless `completedAlone`, the
/// station is not in charge of it.
bool Station::dropsTargetOrder(Symbol processId, int orderIndex, bool completedAlone) const
{
    return facade().IsCompletedOrder(processId, orderIndex) ||
           (!completedAlone && !isInChargeOf(processId, orderIndex));
}

/// Drops the orders that dropsTargetOrder picks, as a walk over them all would, in the same order. What the last look
/// of the list found is kept and asked about again only where the order book counted a change since: for a long list
/// by order (dropChangedTargetOrders), for a short one as a whole (dropShortTargetOrders). Gives the earliest order
/// left where the long list's look knows it, otherwise -1.
int Station::dropTargetOrders(Symbol processId, TargetOrders& orders, bool completedAlone)
{
    if (orders.Count() >= ORDERS_LOOKED_THROUGH_WHOLE)
        return dropChangedTargetOrders(processId, orders, completedAlone);
    dropShortTargetOrders(processId, orders, completedAlone);
    return -1;
}

/// Drops the orders of a long list as dropTargetOrders does. An order kept at the last look of the same kind is kept
/// again unless the book counted a change of it since; a look that a shorter list went without since only asks about
/// more. Gives the earliest order left where it is known, otherwise -1.
int Station::dropChangedTargetOrders(Symbol processId, TargetOrders& orders, bool completedAlone)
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
    const auto drops = [&](int orderIndex) { return dropsTargetOrder(processId, orderIndex, completedAlone); };
    const std::uint64_t since = look.OrderChanges;
    // The book remembers which orders its last changes were of: where it still knows all those since the last look,
    // and since the earliest order was found, only they are asked about.
    const bool goesByRecent =
        book.ChangedOrder(since + 1) != -2 && (looks.Least < 0 || book.ChangedOrder(looks.LeastAt + 1) != -2);
    if (!looksAtAll && since == changes) {
        // Nothing has changed since.
    } else if (!looksAtAll && goesByRecent) {
        dropRecentlyChanged(orders, looks, since, changes, drops);
    } else {
        int least = -1;
        orders.RemoveIf([&](int orderIndex) {
            const bool dropped = (looksAtAll || book.HasOrderChangedSince(orderIndex, since)) && drops(orderIndex);
            if (!dropped && (least < 0 || orderIndex < least))
                least = orderIndex;
            return dropped;
        });
        looks.Least = least;
        looks.LeastAt = changes;
    }
    look = {.OrderChanges = changes,
            .ChargeChanges = chargeChanges,
            .Plan = plan,
            .RequirementChanges = requirementChanges,
            .HasLooked = true};
    // An order kept there is neither complete nor another station's, so the look for complete ones stands as well.
    if (!completedAlone)
        looks.Completed = look;
    return looks.LeastAt == changes ? looks.Least : -1;
}

/// Drops the orders of a short list as dropTargetOrders does, walking it whole. Every order that a walk keeps is kept
/// again while the book has counted no change since, of any order, of the stations in charge or of the process's plan,
/// so the walk is not made again then: the unit's trial looks twice, and its choice once more, often with nothing
/// changed in between. An order taken up since counts as a change.
void Station::dropShortTargetOrders(Symbol processId, TargetOrders& orders, bool completedAlone)
{
    if (orders.IsEmpty())
        return;
    ShortTargetLook& last = completedAlone ? _shortCompletedLook : _shortServedLook;
    const TargetLook now = targetLookNow(processId, last.Process == processId ? last.Look.Plan : nullptr);
    if (last.Process != processId || last.Look != now)
        walkShortTargetOrders(processId, orders, completedAlone, last, now);
}

/// The walk of dropShortTargetOrders, which keeps it as `last`: out of line, since two looks in three find nothing
/// changed and need none of it.
void Station::walkShortTargetOrders(Symbol processId, TargetOrders& orders, bool completedAlone, ShortTargetLook& last,
                                    const TargetLook& now)
{
    orders.RemoveIf([&](int orderIndex) { return dropsTargetOrder(processId, orderIndex, completedAlone); });
    last = {.Process = processId, .Look = now};
    // An order kept there is neither complete nor another station's, so the look for complete ones stands as well.
    if (!completedAlone)
        _shortCompletedLook = last;
}

TargetLook Station::targetLookNow(Symbol processId, Ptr<const PrdPlan> known) const
{
    const PLAN& book = facade().Plan();
    // The book only ever adds plans, so a process that had one has it still.
    const Ptr<const PrdPlan> plan = known ? known : Ptr<const PrdPlan>(book.InquireProductPlan(processId));
    return {.OrderChanges = book.OrderChanges(),
            .ChargeChanges = book.ChargeChanges(),
            .Plan = plan,
            .RequirementChanges = plan ? plan->RequirementChanges() : -1,
            .HasLooked = true};
}

/// Asks about the orders of the list that the book counted a change of after `since`, and drops those that `drops`
/// picks in the order of their slots, as a walk would; the earliest order is kept up with the orders come since.
template <class Drops>
void Station::dropRecentlyChanged(TargetOrders& orders, TargetLooks& looks, std::uint64_t since, std::uint64_t changes,
                                  Drops drops)
{
    const PLAN& book = orderBook();
    _recentTargets.clear();
    int least = looks.Least;
    for (std::uint64_t change = std::min(since, looks.LeastAt) + 1; change <= changes; ++change) {
        const int orderIndex = book.ChangedOrder(change);
        const int slot = orders.SlotOf(orderIndex);
        if (slot < 0)
            continue;
        if (change > since)
            _recentTargets.emplace_back(slot, orderIndex);
        if (least >= 0 && change > looks.LeastAt)
            least = std::min(least, orderIndex);
    }
    std::sort(_recentTargets.begin(), _recentTargets.end());
    _recentTargets.erase(std::unique(_recentTargets.begin(), _recentTargets.end()), _recentTargets.end());
    for (const auto& [slot, orderIndex] : _recentTargets) {
        if (drops(orderIndex))
            orders.Remove(orderIndex);
    }
    // Where the earliest went, the next is the least that the list holds.
    if (least < 0 || !orders.Contains(least)) {
        least = orders.IsEmpty() ? -1 : orders.Least();
        if (least < 0) {
            // An order of -1 stands for none, and a walk takes the least of those after it.
            for (const int orderIndex : orders)
                least = least < 0 ? orderIndex : std::min(least, orderIndex);
        }
    }
    looks.Least = least;
    looks.LeastAt = changes;
}

} // namespace quorvik::engine
