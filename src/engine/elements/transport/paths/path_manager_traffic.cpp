#include "engine/elements/transport/paths/path_manager.h"

#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/agent_action.h"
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

/// Whether the plug-in agent's move takes it along the two-way arc from its end to its start.
bool drivesBackwards(const GraphArc& arc, const BasePlugInAgent& agent)
{
    const Ptr<AgentAction> move = agent.CurrentAction().Get();
    return arc.BothDirection() && move && move->AgentActionCode == AgentActionCode::Move &&
           move->Destination == arc.StartNodeId() && move->Destination != arc.EndNodeId();
}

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
    // One that drives a two-way arc from its end to its start has those ahead of it that are nearer the start.
    const bool backwards = drivesBackwards(arc, asking);
    VehicleAhead<BasePlugInAgent> ahead(*existingNode(backwards ? arc.EndNodeId() : arc.StartNodeId()).Location(),
                                        *asking.Location());
    for (const Ptr<BasePlugInAgent> other : arc.BasePlugInAgents()) {
        if (other.Get() == &asking)
            continue;
        // One that drives the arc the other way comes towards it, which the way it waits for keeps from happening;
        // it is none to follow. Nor, driving from the end, is one at its own spot, which sets off elsewhere.
        if ((other->WorkPoint().IsEmpty() && drivesBackwards(arc, *other) != backwards) ||
            (backwards && *other->Location() == *asking.Location()))
            continue;
        ahead.Consider(*other, now);
    }
    return ahead.Nearest();
}

} // namespace quorvik::engine
