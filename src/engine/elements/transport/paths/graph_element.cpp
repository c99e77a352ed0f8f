/*
 * Keeps the arrival-order queues of vehicles waiting for a node or an arc, and passes them on to
 * be woken when GraphNode or GraphArc asks.
 */
#include "engine/elements/transport/paths/graph_element.h"

namespace quorvik::engine {

GraphElement::GraphElement(Symbol id, Symbol name, Symbol outputId, CpnModel& model)
    : PremiseElement(id, name, outputId, ElementType::Path, model)
{
}

// Ids can be looked up in the new model, whereas copied agent pointers would still lead to the
// source's objects.
GraphElement::GraphElement(const GraphElement& source, CpnModel& model)
    : GraphElement(source.Id(), source.Name(), source.OutputId(), model)
{
    _ports = source._ports;
    _standbyAgvs = source._standbyAgvs;
}

void GraphElement::SetToStandbyAgv(Symbol deviceId)
{
    // A repeated request changes nothing, so the device keeps its first place in the queue.
    if (!_standbyAgvs.Contains(deviceId))
        _standbyAgvs.push_back(deviceId);
}

void GraphElement::AddToStandbyBasePlugInAgents(BasePlugInAgent& agent)
{
    if (!_standbyBasePlugInAgents.Contains(Ptr<BasePlugInAgent>(&agent)))
        _standbyBasePlugInAgents.push_back(&agent);
}

void GraphElement::removeStandbyPlugInAgent(BasePlugInAgent& agent)
{
    _standbyBasePlugInAgents.Remove(Ptr<BasePlugInAgent>(&agent));
}

void GraphElement::wakeupDevices()
{
    WakeupStandbyAgvs(_standbyAgvs);
}

void GraphElement::wakeupPlugInAgents()
{
    WakeupStandbyBasePlugInAgents(_standbyBasePlugInAgents);
}

} // namespace quorvik::engine
