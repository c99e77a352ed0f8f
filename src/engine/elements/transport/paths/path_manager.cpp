/*
 * Builds the path graph, answers lookups in it and copies it for another model. The node table
 * holds port ids beside node ids, so a walk over it can meet the same node several times. Nodes
 * and their ports have to be registered before links are laid, since linking throws on an unknown
 * id and reads the ports known at that moment. Looking up an unknown id gives null, while building
 * and cloning go through existingNode, which throws.
 */
#include "engine/elements/transport/paths/path_manager.h"

#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

namespace quorvik::engine {

namespace {

// Separates a missing id, which is the caller's error and throws, from an id that is merely
// unknown, for which the lookups return null.
Symbol required(Symbol id)
{
    if (id.IsAbsent())
        throw ArgumentError("The path graph was given no id.");
    return id;
}

// Flattens the two levels into one before sorting, so the order is that of the joined keys: row A
// with entry B becomes "A,B".
template <class T>
PathManager::SortedView<T> sortedByPair(const SlotMap<Symbol, SlotMap<Symbol, T>>& table)
{
    SlotMap<Symbol, T> flat;
    for (const auto& [fromId, row] : table)
        for (const auto& [toId, value] : row)
            flat.Set(Symbol(fmt::format("{},{}", fromId, toId)), value);
    return Tools::SortToKeyValuePairs(flat);
}

} // namespace

PathManager::PathManager(Symbol id, Symbol name, CpnModel& model)
    : PremiseElement(id, name, id, ElementType::Any, model)
{
}

Ptr<GraphNode> PathManager::CreateGraphNodeIfNA(Symbol id, Symbol name, Symbol outputId, Symbol layoutId,
                                                int waitCapacity, Ref<CpnLocation> location, CpnModel& model)
{
    // An existing entry wins and the other arguments are ignored. If the id is that of a
    // registered port, the port's node is returned.
    if (const Ptr<GraphNode> node = get_Item(id))
        return node;
    return _graph.Add(id,
                      model.Make<GraphNode>(id, name, outputId, layoutId, waitCapacity, std::move(location), model));
}

void PathManager::RegisterGraphNode(const SlotSet<Ptr<Port>>& ports, GraphNode& node)
{
    SlotSet<Symbol> portIds;
    for (const Ptr<Port> port : ports)
        portIds.Add(port->Id());
    RegisterGraphNode(portIds, node);
}

void PathManager::RegisterGraphNode(const SlotSet<Symbol>& portIds, GraphNode& node)
{
    for (const Symbol portId : portIds) {
        // TryAdd leaves an earlier entry alone, yet the port is still added to this node's own
        // list. A node can therefore list a port whose id leads to another node, a case that
        // CreateGraphLink provides for.
        _graph.TryAdd(required(portId), node);
        node.AddPort(portId);
    }
}

Ptr<GraphArc> PathManager::CreateArcIfNA(Symbol id, Symbol name, Symbol outputId, Symbol startId, Symbol endId,
                                         double maxSpeed, bool bothDirections, double angle, CpnModel& model)
{
    if (const Ptr<GraphArc> arc = GetArc(id))
        return arc;
    return _arcs.Add(id,
                     model.Make<GraphArc>(id, name, outputId, startId, endId, maxSpeed, angle, bothDirections, model));
}

void PathManager::CreateGraphLink(const List<Symbol>& fromIds, Symbol toId, GraphArc& arc, bool reverse)
{
    // A port at either end may be known to the graph under another node, which then gets the way as well.
    for (const Symbol fromId : fromIds) {
        GraphNode& from = existingNode(fromId);
        GraphNode& to = existingNode(toId);
        const auto link = [&](GraphNode& node) {
            // No distance is passed, so each way gets the straight-line length between the two
            // nodes it joins.
            node.AddNexts(to, arc, reverse);
            addOutputArcs(node, to.Ports(), arc, reverse);
        };
        link(from);
        for (const Symbol portId : from.Ports())
            link(existingNode(portId));

        to.AddPrevs(arc);
        for (const Symbol portId : to.Ports())
            existingNode(portId).AddPrevs(arc);
    }
}

// AddNexts files a way under the id of the node it is given. A port that resolves to the target
// itself only rewrites the same entry, while one that resolves to another node C adds a second
// way, under C.
void PathManager::addOutputArcs(GraphNode& node, const SlotSet<Symbol>& portIds, GraphArc& arc, bool reverse)
{
    for (const Symbol portId : portIds)
        node.AddNexts(existingNode(portId), arc, reverse);
}

void PathManager::Add(Symbol key, GraphNode& node)
{
    _graph.Set(required(key), node);
}

void PathManager::AddArc(GraphArc& arc)
{
    _arcs.Set(required(arc.Id()), arc);
}

Ptr<GraphNode> PathManager::get_Item(Symbol id) const
{
    return _graph.ValueOr(required(id));
}

Ptr<GraphArc> PathManager::GetArc(Symbol id) const
{
    return _arcs.ValueOr(required(id));
}

GraphNode& PathManager::existingNode(Symbol id) const
{
    const Ptr<GraphNode> node = get_Item(id);
    if (!node)
        throw KeyError(fmt::format("The path graph has no node \"{}\".", id));
    return *node;
}

const CpnLocation& PathManager::locationOf(Symbol id) const
{
    const Ptr<CpnLocation> location = Model().GetLocation(id);
    if (!location)
        throw KeyError(fmt::format("No location is known for \"{}\".", id));
    return *location;
}

Ptr<GraphArc> PathManager::InquireArcStartFromNode(Symbol nodeId) const
{
    for (const auto& [id, arc] : _arcs) {
        // An arc open both ways can also be left from its end node. With several matches, the
        // table's order decides.
        if (arc->StartNodeId() == nodeId || (arc->BothDirection() && arc->EndNodeId() == nodeId))
            return arc;
    }
    return nullptr;
}

// The start may be given by a port's id, but the target must be the neighbour's own id, because
// ways are filed under that. Null covers both an unknown start and a missing way.
Ptr<const Route> PathManager::GetRouteBetweenNodes(Symbol fromId, Symbol toId) const
{
    const Ptr<GraphNode> from = get_Item(fromId);
    return from ? from->GetNextWaysInfo(toId) : nullptr;
}

double PathManager::GetDistance(Symbol fromId, Symbol toId) const
{
    const Ptr<const Route> way = GetRouteBetweenNodes(fromId, toId);
    return way ? way->Distance : -1.0;
}

std::optional<double> PathManager::GetPathAngle(Symbol fromId, Symbol toId)
{
    // A remembered angle comes first, so one stored through SetGraphAngle overrides the computed
    // one. A to B and B to A are separate entries.
    if (const auto known = Tools::GetDoubleKeyDictionaryValue(fromId, toId, _pathAngles))
        return *known;
    const double angle = CpnLocation::CalculateAngle(locationOf(fromId), locationOf(toId));
    SetGraphAngle(fromId, toId, angle);
    return angle;
}

void PathManager::SetGraphAngle(Symbol fromId, Symbol toId, double angle)
{
    _pathAngles.GetOrAdd(fromId).Set(toId, angle);
}

PathManager::SortedView<Ptr<GraphNode>> PathManager::sortedGraph() const
{
    return Tools::SortToKeyValuePairs(_graph);
}

PathManager::SortedView<Ptr<GraphArc>> PathManager::sortedArcs() const
{
    return Tools::SortToKeyValuePairs(_arcs);
}

PathManager::SortedView<PathManager::Path> PathManager::sortedPathes() const
{
    return sortedByPair(_pathes);
}

PathManager::SortedView<double> PathManager::sortedPathAngles() const
{
    return sortedByPair(_pathAngles);
}

Ptr<PathManager> PathManager::Clone(CpnModel& model) const
{
    const Ptr<PathManager> clone = model.Make<PathManager>(Id(), Name(), model);
    // Arcs come first and nodes second, because cloneWaysInto finds both in the clone by id and a
    // way may lead to any node.
    for (const auto& [id, arc] : _arcs)
        clone->AddArc(*arc->Clone(model));
    cloneNodesInto(*clone, model);
    cloneWaysInto(*clone);
    // Both caches hold only ids and numbers, so they can be copied as they are.
    clone->_pathAngles = _pathAngles;
    clone->_pathes = _pathes;
    return clone;
}

/// Keeps the order of the keys, which breaks ties between equally short paths.
void PathManager::cloneNodesInto(PathManager& clone, CpnModel& model) const
{
    // Maps each original to its one copy. A node filed under its own id and two port ids is cloned
    // once, and all three keys share that copy; otherwise its reservations and ways would be split
    // among three objects.
    SlotMap<Ptr<GraphNode>, Ptr<GraphNode>> copies;
    for (const auto& [key, node] : _graph) {
        Ptr<GraphNode>& copy = copies.GetOrAdd(node);
        if (!copy)
            copy = node->Clone(model);
        clone.Add(key, *copy);
    }
}

void PathManager::cloneWaysInto(PathManager& clone) const
{
    // A node with several keys is visited once for each. The repeats do no harm, since AddPrevs
    // skips known arcs and AddNexts overwrites the way with equal values.
    for (const auto& [key, node] : _graph) {
        GraphNode& copy = clone.existingNode(key);
        for (const Ptr<GraphArc> arc : node->Prevs())
            copy.AddPrevs(clone.GetArc(arc->Id()));
        for (const auto& [neighbourId, way] : node->Nexts()) {
            const Ptr<GraphArc> arc = way.Arc ? clone.GetArc(way.ArcName()) : nullptr;
            // The distance is handed over explicitly so that it is not measured again: a way
            // entered as 12 between points 10 apart stays 12.
            copy.AddNexts(clone.existingNode(neighbourId), arc, way.IsRevirse, way.Distance);
        }
    }
}

} // namespace quorvik::engine
