#pragma once

#include "base/slot_map.h"
#include "engine/elements/transport/paths/graph_element.h"
#include "engine/elements/transport/paths/route.h"

#include <optional>

namespace quorvik::engine {

/// A junction or stop of the path graph: the ways that leave it, the paths known from it and the vehicles at it.
class GraphNode : public GraphElement
{
public:
    static constexpr double UNREACHED = -1.0;

    GraphNode(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int waitCapacity, Ref<CpnLocation> location,
              CpnModel& model);
    GraphNode(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int waitCapacity, double x, double y,
              CpnModel& model);
    GraphNode(const GraphNode& source, CpnModel& model);

    /// A copy without ways or incoming arcs, at the location that the new model has under the node's id.
    Ptr<GraphNode> Clone(CpnModel& model) const;

    Symbol LayoutId() const { return _layoutId; }
    const Ref<CpnLocation>& Location() const { return _loc; }

    // ---- Ways

    /// By the neighbour's own id, never by that of a port at it.
    const SlotMap<Symbol, Route>& Nexts() const { return _outputs; }
    Ptr<const Route> GetNextWaysInfo(Symbol neighbourId) const { return _outputs.Find(neighbourId); }
    /// Replaces an earlier way to the same neighbour. Without a distance the straight line is taken.
    void AddNexts(const GraphNode& next, Ptr<GraphArc> arc, bool reverse, std::optional<double> distance = {});
    const List<Ptr<GraphArc>>& Prevs() const { return _inputs; }
    void AddPrevs(Ptr<GraphArc> arc);
    /// Sorted.
    List<Symbol> InputArcIds() const;

    // ---- Paths from here, by target. The node and the ports at it share them.

    const SlotMap<Symbol, List<Symbol>>& Path() const { return _path; }
    /// A copy, since a later search may replace the entry.
    std::optional<List<Symbol>> GetPath(Symbol targetId) const;
    void SetPath(Symbol targetId, List<Symbol> path) { _path.Set(targetId, std::move(path)); }

    // ---- What the last shortest-path search left here

    bool Evaluated() const { return _evaluated; }
    void SetEvaluated(bool evaluated) { _evaluated = evaluated; }
    double Cost() const { return _cost; }
    void SetCost(double cost) { _cost = cost; }
    Ptr<GraphNode> PreNode() const { return _preNode; }
    void SetPreNode(Ptr<GraphNode> node) { _preNode = node; }
    Symbol previousNodeId() const;
    /// The node's position in the node table. Of two equally near nodes the search settles the earlier one first.
    int SearchRank() const { return _searchRank; }
    void SetSearchRank(int rank) { _searchRank = rank; }

    // ---- Waiting places. The counts go below zero when the node is overbooked.

    int WaitCapacity() const { return _waitCap; }
    void SetWaitCapacity(int capacity) { _waitCap = capacity; }
    bool HasWaitCap() const { return _waitCap > 0; }

    void SetReservedDevice(Symbol deviceId) { _reservedAgvs.Add(deviceId); }
    /// The device has arrived: it gives up its reservation and stands here.
    void ChangeToWaitingDevice(Symbol deviceId);
    void RemoveWaitDevice(Symbol deviceId);
    /// The devices that have reserved the node and are not on it yet.
    const SlotSet<Symbol>& ReservedDevices() const { return _reservedAgvs; }
    /// Whether the device has reserved the node or stands on it.
    bool ContainsWaitTargetDevice(Symbol deviceId) const;
    bool HasWaitAgvs() const { return !_reservedAgvs.IsEmpty() || !_onNodeAgvs.IsEmpty(); }
    int CountEnableWaitCurrentSpace() const { return _waitCap - _onNodeAgvs.Count(); }
    int CountEnableWaitReservedSpace() const { return CountEnableWaitCurrentSpace() - _reservedAgvs.Count(); }
    void WakeupStandbyAgvsOfNode() { wakeupDevices(); }

    const SlotSet<Ptr<BasePlugInAgent>>& ReservedBasePlugInAgents() const { return _reservedBasePlugInAgents; }
    const SlotSet<Ptr<BasePlugInAgent>>& OnNodeBasePlugInAgents() const { return _onNodeBasePlugInAgents; }
    /// Reserves the node.
    void AddWaitBasePlugInAgent(BasePlugInAgent& agent) { _reservedBasePlugInAgents.Add(&agent); }
    void ChangeToWaitingBasePlugInAgent(BasePlugInAgent& agent);
    void RemoveWaitBasePlugInAgent(BasePlugInAgent& agent);
    bool ContainsWaitTargetbasePlugInAgent(BasePlugInAgent& agent) const;
    bool HasWaitBasePlugInAgents() const;
    int CountEnableWaitBasePlugInAgentSpace() const;
    void RemoveStandbyBasePlugInAgent(BasePlugInAgent& agent) { removeStandbyPlugInAgent(agent); }
    void WakeupStandbyBasePlugInAgentsOfNode() { wakeupPlugInAgents(); }

private:
    Symbol _layoutId;
    Ref<CpnLocation> _loc;
    SlotMap<Symbol, Route> _outputs;
    List<Ptr<GraphArc>> _inputs;
    SlotMap<Symbol, List<Symbol>> _path;

    bool _evaluated = false;
    double _cost = UNREACHED;
    Ptr<GraphNode> _preNode;
    int _searchRank = 0;

    int _waitCap;
    SlotSet<Symbol> _reservedAgvs;
    SlotSet<Symbol> _onNodeAgvs;
    SlotSet<Ptr<BasePlugInAgent>> _reservedBasePlugInAgents;
    SlotSet<Ptr<BasePlugInAgent>> _onNodeBasePlugInAgents;
};

} // namespace quorvik::engine
