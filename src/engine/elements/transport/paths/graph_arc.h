#pragma once

#include "engine/elements/transport/paths/graph_element.h"

namespace quorvik::engine {

/// A straight stretch of road between two nodes, and the vehicles on it.
class GraphArc : public GraphElement
{
public:
    static constexpr double NO_SPEED_LIMIT = -1.0;

    /// An angle above 360 degrees is reduced by one turn.
    GraphArc(Symbol id, Symbol name, Symbol outputId, Symbol startId, Symbol endId, double maxSpeed, double angle,
             bool bothDirections, CpnModel& model);
    GraphArc(const GraphArc& source, CpnModel& model);

    Ptr<GraphArc> Clone(CpnModel& model) const;

    Symbol StartNodeId() const { return _start; }
    Symbol EndNodeId() const { return _end; }
    double Max_Speed() const { return _max_Speed; }
    double Angle() const { return _angle; }
    bool BothDirection() const { return _both_dir; }
    /// How fast a vehicle that could do `topSpeed` may go here.
    double LimitSpeed(double topSpeed) const;

    /// The devices that travel on the arc or stand at one of its nodes.
    const SlotSet<Symbol>& Devices() const { return _devices; }
    void AddDevices(Symbol deviceId) { _devices.Add(deviceId); }
    void RemoveDevices(Symbol deviceId) { _devices.Remove(deviceId); }
    /// Whether another tow tractor is under way on the arc. One that stands at a node does not count.
    bool HasOnAgv(Symbol exceptId) const;
    void WakeupStandbyAgvsOfArc() { wakeupDevices(); }

    const SlotSet<Ptr<BasePlugInAgent>>& BasePlugInAgents() const { return _basePlugInAgents; }
    void AddBasePlugInAgent(BasePlugInAgent& agent) { _basePlugInAgents.Add(&agent); }
    void RemoveBasePlugInAgent(BasePlugInAgent& agent) { _basePlugInAgents.Remove(&agent); }
    /// Whether another plug-in agent is under way on the arc.
    bool HasOnBasePlugInAgent(BasePlugInAgent& except) const;
    void RemoveStandbyBasePlugInAgents(BasePlugInAgent& agent) { removeStandbyPlugInAgent(agent); }
    void WakeupStandbyBasePlugInAgentsOfArc() { wakeupPlugInAgents(); }

private:
    Symbol _start;
    Symbol _end;
    double _max_Speed;
    double _angle;
    bool _both_dir;
    SlotSet<Symbol> _devices;
    SlotSet<Ptr<BasePlugInAgent>> _basePlugInAgents;
};

} // namespace quorvik::engine
