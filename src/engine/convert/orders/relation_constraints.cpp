/*
 * Spreads an order's station constraint from one process back along its predecessors and checks it
 * against the routings between stations. A process that has no stations yet gets those of its
 * placements that can send parts into the set tied to the next process; one that has stations is
 * only tested by isValidStationConstraint. Conflicts end in an exception, so a normal return means
 * that the walk found none.
 */
#include "engine/convert/orders/relation_constraints.h"

#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"

namespace quorvik::engine::convert {

namespace {

/// Whether a routing of the station for parts of `fromId` going to `toId` leads into the set.
bool routesInto(const Station& station, Symbol fromId, Symbol toId, const ChargeStationSet& targets)
{
    const Ptr<RoutingControl> control = station.GetRoutingControl(fromId);
    if (!control)
        return false;
    const Ptr<const RoutingControl::Routings> routings = control->GetRoutings(toId);
    if (!routings)
        return false;
    return std::any_of(routings->begin(), routings->end(),
                       [&](const Ref<Routing>& routing) { return targets.Contains(routing->GoalStation); });
}

} // namespace

void correspondRelationConstraint(BRBOM& book, PrdInstruction& order, Symbol processId)
{
    // The walk goes back along a chain of single predecessors, to the first process.
    for (Symbol tiedId = processId;;) {
        const Ref<const ChargeStationSet> tied = order.GetChargeStations(tiedId);
        const Ptr<PbomNode> node = book.GetProcessbomNode(tiedId);
        if (!node || node->InNodes().empty())
            return;
        if (node->InNodes().Count() >= 2)
            throw Error("Conflicting ProductionProcess and station constraints of Order.");
        const Symbol previousId = node->InNodes().front()->Id();

        if (order.HasChargeStations(previousId)) {
            // Stations set earlier end the walk either way; what lies before this process is not
            // looked at here.
            if (isValidStationConstraint(order, previousId, tiedId))
                return;
            throw Error("Conflicting station constraints in Orders");
        }
        const Ptr<PbomNode> previous = book.GetProcessbomNode(previousId);
        for (const auto& entry : previous->Placements()) {
            // Say B comes before C and C is tied to S3: if B is placed on S1 and S2 and only S2
            // has a routing to S3, B is tied to S2, and the next round looks for routings into S2.
            if (tied && routesInto(*entry.first, previousId, tiedId, *tied))
                order.SetChargeStations(previousId, entry.first);
        }
        if (!order.HasChargeStations(previousId))
            throw Error("Conflicting station constraints.");
        tiedId = previousId;
    }
}

bool isValidStationConstraint(const PrdInstruction& order, Symbol fromProcessId, Symbol toProcessId)
{
    const Ref<const ChargeStationSet> from = order.GetChargeStations(fromProcessId);
    const Ref<const ChargeStationSet> to = order.GetChargeStations(toProcessId);
    if (!from)
        return true;
    for (const Ptr<Station> station : *from) {
        const Ptr<RoutingControl> control = station->GetRoutingControl(fromProcessId);
        if (!control)
            continue;
        const Ptr<const RoutingControl::Routings> routings = control->GetRoutings(toProcessId);
        if (!routings)
            continue;
        // A station with no routing entry for the next process was skipped above, but an empty
        // list, or one without a goal in the next process's set, fails the whole constraint, even
        // if other stations would pass.
        if (routings->empty())
            return false;
        if (!to || std::none_of(routings->begin(), routings->end(),
                                [&](const Ref<Routing>& routing) { return to->Contains(routing->GoalStation); }))
            return false;
    }
    return true;
}

} // namespace quorvik::engine::convert
