#include "engine/elements/transport/paths/path_manager.h"

#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_model.h"
#include "engine/plugins/host/base_plug_in_agent.h"

#include <cmath>

namespace quorvik::engine {

namespace {

/// Finds, among the vehicles on an arc, the nearest one ahead of a position. Distances are squared.
template <class Vehicle>
class VehicleAhead
{
public:
    VehicleAhead(const CpnLocation& arcStart, const CpnLocation& position)
        : _arcStart(arcStart), _position(position), _ownDistance(CpnLocation::EvaluateDistance(position, arcStart))
    {
    }

    void Consider(Vehicle& other, double now)
    {
        // Vehicles parked on the same spot would otherwise each wait for the other.
        if (!other.IsMoving() && *other.Location() == _position)
            return;
        if (other.IsMoving())
            other.EvaluateLocation(now);

        const double distance = CpnLocation::EvaluateDistance(*other.Location(), _arcStart);
        if (_ownDistance > distance)
            return;
        if (!_nearest || _nearestDistance > distance || isMovingAlongside(other, distance)) {
            _nearest = other;
            _nearestDistance = distance;
        }
    }

    Ptr<Vehicle> Nearest() const { return _nearest; }

private:
    static constexpr double SAME_DISTANCE = 0.0001;

    bool isMovingAlongside(const Vehicle& other, double distance) const
    {
        return std::abs(_nearestDistance - distance) < SAME_DISTANCE && !_nearest->IsMoving() && other.IsMoving();
    }

    CpnLocation _arcStart;
    CpnLocation _position;
    double _ownDistance;
    Ptr<Vehicle> _nearest;
    double _nearestDistance = 0.0;
};

} // namespace

Ptr<TowTractor> PathManager::GetClosestAgvOnArc(const GraphArc& arc, const TowTractor& asking, double now) const
{
    VehicleAhead<TowTractor> ahead(*existingNode(arc.StartNodeId()).Location(), *asking.Location());
    for (const Symbol id : arc.Devices()) {
        if (const Ptr<TowTractor> other = id == asking.Id() ? nullptr : Model().GetTowTractor(id))
            ahead.Consider(*other, now);
    }
    return ahead.Nearest();
}

Ptr<BasePlugInAgent> PathManager::GetFrontClosestBasePlugInAgentOnArc(const GraphArc& arc, BasePlugInAgent& asking,
                                                                      double now) const
{
    VehicleAhead<BasePlugInAgent> ahead(*existingNode(arc.StartNodeId()).Location(), *asking.Location());
    for (const Ptr<BasePlugInAgent> other : arc.BasePlugInAgents()) {
        if (other.Get() != &asking)
            ahead.Consider(*other, now);
    }
    return ahead.Nearest();
}

} // namespace quorvik::engine
