/*
 * Answers how fast a vehicle may go on an arc and whether another one is moving there. Both
 * occupancy checks read an empty work point as being under way. Tow tractors are listed by id and
 * looked up in the arc's own model at each query, while plug-in agents are held by pointer.
 */
#include "engine/elements/transport/paths/graph_arc.h"

#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/host/base_plug_in_agent.h"

namespace quorvik::engine {

namespace {

constexpr double FULL_TURN = 360.0;

} // namespace

// An angle of 450 is stored as 90, while exactly 360 stays 360.
GraphArc::GraphArc(Symbol id, Symbol name, Symbol outputId, Symbol startId, Symbol endId, double maxSpeed, double angle,
                   bool bothDirections, CpnModel& model)
    : GraphElement(id, name, outputId, model), _start(startId), _end(endId), _max_Speed(maxSpeed),
      _angle(angle > FULL_TURN ? angle - FULL_TURN : angle), _both_dir(bothDirections)
{
}

// The device ids carry over, but the copy starts with no plug-in agents.
GraphArc::GraphArc(const GraphArc& source, CpnModel& model)
    : GraphElement(source, model), _start(source._start), _end(source._end), _max_Speed(source._max_Speed),
      _angle(source._angle), _both_dir(source._both_dir), _devices(source._devices)
{
}

Ptr<GraphArc> GraphArc::Clone(CpnModel& model) const
{
    return model.Make<GraphArc>(*this, model);
}

double GraphArc::LimitSpeed(double topSpeed) const
{
    // A limit of zero or less means none: -1 with a top speed of 2 gives 2, and 1.5 gives 1.5.
    return _max_Speed > 0 && _max_Speed < topSpeed ? _max_Speed : topSpeed;
}

bool GraphArc::HasOnAgv(Symbol exceptId) const
{
    for (const Symbol id : _devices) {
        // Ids for which the model has no tow tractor are passed over.
        const Ptr<TowTractor> other = id == exceptId ? nullptr : Model().GetTowTractor(id);
        if (other && other->WorkPoint().IsEmpty())
            return true;
    }
    return false;
}

bool GraphArc::HasOnBasePlugInAgent(BasePlugInAgent& except) const
{
    // An agent that stands at one of the arc's nodes is listed too, but has a work point.
    for (const Ptr<BasePlugInAgent> other : _basePlugInAgents) {
        if (other.Get() != &except && other->WorkPoint().IsEmpty())
            return true;
    }
    return false;
}

} // namespace quorvik::engine
