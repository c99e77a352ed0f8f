/*
 * Builds and re-times the legs of a way, keeping in each the heading, length and travel time
 * towards its own point. Later updates rewrite these stored values, and a copy shares no points
 * with its source.
 */
#include "engine/kernel/cpn_poly_line.h"

#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/path_manager.h"

namespace quorvik::engine {

void CpnPolyLine::Add(Ref<CpnLocation> point, Symbol viaPoint, Ptr<GraphArc> arc, bool reverse, double distance,
                      double travelTime)
{
    // Worked out before `point` is moved into the list. A first point without an arc has no
    // predecessor to head from and keeps 0.
    double angle = 0.0;
    if (arc)
        angle = reverse ? arc->Angle() + 180.0 : arc->Angle();
    else if (!_legs.empty())
        angle = CpnLocation::CalculateAngle(*_legs.back().Point, *point);
    _legs.push_back({std::move(point), viaPoint, arc, angle, distance, travelTime});
}

void CpnPolyLine::UpdateLastPosition(Ref<CpnLocation> point, double speed)
{
    if (_legs.empty())
        return;
    Leg& last = _legs.back();
    last.Distance = CpnLocation::Distance(*_legs[Count() - 2].Point, *point);
    last.TravelTime = last.Distance / speed;
    last.Point = std::move(point);
}

void CpnPolyLine::UpdateTransferTime(double speed, int from)
{
    // Legs before `from` keep their times. A distance of 6 at speed 2 takes 3; a speed of 0 or
    // less gives 0 instead of a division.
    for (int index = from; index < Count(); ++index)
        _legs[index].TravelTime = speed > 0.0 ? _legs[index].Distance / speed : 0.0;
}

CpnPolyLine CpnPolyLine::Clone(Ptr<PathManager> pathManager) const
{
    CpnPolyLine copy(_legs);
    // The copied legs still share their points with this line until each is cloned here.
    for (Leg& leg : copy._legs) {
        leg.Point = leg.Point->Clone();
        if (leg.Arc)
            leg.Arc = pathManager->GetArc(leg.Arc->Id());
    }
    return copy;
}

} // namespace quorvik::engine
