/*
 * Keeps a node's ways, incoming arcs and known paths, and tracks who has claimed its waiting
 * places. A vehicle moves from the reserved set to the on-node set when it arrives, and removal
 * clears it from both. Devices and plug-in agents have separate sets, each measured against the
 * same capacity. A copy lacks ways and incoming arcs until PathManager::cloneWaysInto adds them.
 */
#include "engine/elements/transport/paths/graph_node.h"

#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

namespace quorvik::engine {

GraphNode::GraphNode(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int waitCapacity,
                     Ref<CpnLocation> location, CpnModel& model)
    : GraphElement(id, name, outputId, model), _layoutId(layoutId), _loc(std::move(location)), _waitCap(waitCapacity)
{
}

GraphNode::GraphNode(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int waitCapacity, double x, double y,
                     CpnModel& model)
    : GraphNode(id, name, outputId, layoutId, waitCapacity, MakeRef<CpnLocation>(x, y), model)
{
}

// The search fields return to their defaults and the plug-in agent sets start empty, while the
// known paths, being lists of ids, are copied.
GraphNode::GraphNode(const GraphNode& source, CpnModel& model)
    : GraphElement(source, model), _layoutId(source._layoutId), _loc(model.GetLocation(source.Id())),
      _path(source._path), _waitCap(source._waitCap)
{
    _reservedAgvs.AddAll(source._reservedAgvs);
    // Runs after the reservations are copied, because ChangeToWaitingDevice also drops a
    // reservation held by the same device.
    for (const Symbol deviceId : source._onNodeAgvs)
        ChangeToWaitingDevice(deviceId);
}

Ptr<GraphNode> GraphNode::Clone(CpnModel& model) const
{
    return model.Make<GraphNode>(*this, model);
}

void GraphNode::AddNexts(const GraphNode& next, Ptr<GraphArc> arc, bool reverse, std::optional<double> distance)
{
    // The test is for presence, not for value, so a given distance of 0 is kept and not replaced
    // by a measured one.
    const double length = distance ? distance.value() : CpnLocation::Distance(*_loc, *next._loc);
    _outputs.Set(next.Id(), Route{arc, reverse, length});
}

void GraphNode::AddPrevs(Ptr<GraphArc> arc)
{
    // PathManager::CreateGraphLink offers the same arc once for the node and again for each port,
    // so repeats are normal here.
    if (!_inputs.Contains(arc))
        _inputs.push_back(arc);
}

std::optional<List<Symbol>> GraphNode::GetPath(Symbol targetId) const
{
    const Ptr<const List<Symbol>> path = _path.Find(targetId);
    return path ? std::optional(*path) : std::nullopt;
}

List<Symbol> GraphNode::InputArcIds() const
{
    return Tools::SortedIds(_inputs);
}

Symbol GraphNode::previousNodeId() const
{
    // An empty Symbol stands for a node without a predecessor.
    return _preNode ? _preNode->Id() : Symbol();
}

void GraphNode::ChangeToWaitingDevice(Symbol deviceId)
{
    _reservedAgvs.Remove(deviceId);
    _onNodeAgvs.Add(deviceId);
}

void GraphNode::RemoveWaitDevice(Symbol deviceId)
{
    _reservedAgvs.Remove(deviceId);
    _onNodeAgvs.Remove(deviceId);
}

bool GraphNode::ContainsWaitTargetDevice(Symbol deviceId) const
{
    return _reservedAgvs.Contains(deviceId) || _onNodeAgvs.Contains(deviceId);
}

void GraphNode::ChangeToWaitingBasePlugInAgent(BasePlugInAgent& agent)
{
    _reservedBasePlugInAgents.Remove(&agent);
    _onNodeBasePlugInAgents.Add(&agent);
}

void GraphNode::RemoveWaitBasePlugInAgent(BasePlugInAgent& agent)
{
    _reservedBasePlugInAgents.Remove(&agent);
    _onNodeBasePlugInAgents.Remove(&agent);
}

bool GraphNode::ContainsWaitTargetbasePlugInAgent(BasePlugInAgent& agent) const
{
    return _reservedBasePlugInAgents.Contains(&agent) || _onNodeBasePlugInAgents.Contains(&agent);
}

bool GraphNode::HasWaitBasePlugInAgents() const
{
    return !_reservedBasePlugInAgents.IsEmpty() || !_onNodeBasePlugInAgents.IsEmpty();
}

int GraphNode::CountEnableWaitBasePlugInAgentSpace() const
{
    // Only agents are counted, not devices: with a capacity of 3, two reserved and two standing
    // agents give -1.
    return _waitCap - _reservedBasePlugInAgents.Count() - _onNodeBasePlugInAgents.Count();
}

} // namespace quorvik::engine
