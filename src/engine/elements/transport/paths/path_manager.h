#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/elements/transport/paths/route.h"
#include "engine/model/premise_element.h"

#include <optional>
#include <string>
#include <utility>

namespace quorvik::engine {

class BasePlugInAgent;
class GraphArc;
class GraphNode;
class Port;
class Station;
class TowTractor;

/// The road network of a model or of one agent, with its shortest paths.
///
/// A node is found under its own id and under the id of each port registered at it. Paths are remembered for the rest
/// of the run, and what is remembered shapes later answers, so every clone has caches of its own.
class PathManager : public PremiseElement
{
public:
    /// Ids from the first point to the last: nodes, and at either end possibly a port or a station. Empty for none.
    using Path = List<Symbol>;
    template <class T>
    using SortedView = List<std::pair<Symbol, T>>;

    PathManager(Symbol id, Symbol name, CpnModel& model);

    // ---- Building, lookups and cloning (path_manager.cpp)

    Ptr<GraphNode> CreateGraphNodeIfNA(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, int waitCapacity,
                                       Ref<CpnLocation> location, CpnModel& model);
    /// Makes the ports' ids other names for the node. A port registered twice stays a name of the first node.
    void RegisterGraphNode(const SlotSet<Ptr<Port>>& ports, GraphNode& node);
    void RegisterGraphNode(const SlotSet<Symbol>& portIds, GraphNode& node);
    Ptr<GraphArc> CreateArcIfNA(Symbol id, Symbol name, Symbol outputId, Symbol startId, Symbol endId, double maxSpeed,
                                bool bothDirections, double angle, CpnModel& model);
    /// Lays a way along the arc from each of the listed nodes to the target.
    void CreateGraphLink(const List<Symbol>& fromIds, Symbol toId, GraphArc& arc, bool reverse);
    /// Both replace an entry of the same key.
    void Add(Symbol key, GraphNode& node);
    void AddArc(GraphArc& arc);

    /// The node with the id, or the one at which the port with the id is registered.
    Ptr<GraphNode> get_Item(Symbol id) const;
    Ptr<GraphNode> operator[](Symbol id) const { return get_Item(id); }
    Ptr<GraphArc> GetArc(Symbol id) const;
    /// The first arc on which the node can be left.
    Ptr<GraphArc> InquireArcStartFromNode(Symbol nodeId) const;
    Ptr<const Route> GetRouteBetweenNodes(Symbol fromId, Symbol toId) const;
    /// -1 unless the two are neighbours.
    double GetDistance(Symbol fromId, Symbol toId) const;

    /// The heading in whole degrees from one located id to another. It always has a value.
    std::optional<double> GetPathAngle(Symbol fromId, Symbol toId);
    void SetGraphAngle(Symbol fromId, Symbol toId, double angle);

    SortedView<Ptr<GraphNode>> sortedGraph() const;
    SortedView<Ptr<GraphArc>> sortedArcs() const;
    /// Both are keyed "from,to".
    SortedView<Path> sortedPathes() const;
    SortedView<double> sortedPathAngles() const;

    /// The new model must have its locations already.
    Ptr<PathManager> Clone(CpnModel& model) const;

    // ---- Paths (path_manager_search.cpp)

    /// Fewer than two points count as no path.
    static bool IsExistPath(const Path& path) { return path.Count() >= 2; }
    /// Whether the path is a straight line across the floor rather than a way of the graph.
    bool IsDirectLink(const Path& path) const;

    /// Both always find a path: where the graph has none, they answer with a direct link.
    Path GetFromStationPath(const Station& from, Symbol toId);
    Path GetPathFromPort(Symbol fromId, Symbol toId);

    /// The shortest path over the graph, by whichever ports of the stations make it so.
    Path SearchShortestPath(const Station& from, const Station& to);
    Path SearchShortestPath(Symbol fromId, const Station& to);
    Path SearchShortestPath(const Station& from, Symbol toId);

    void SetStationPath(Symbol fromId, Symbol toId, Path path);
    void InitializeSearchParameters();

    // ---- Traffic (path_manager_traffic.cpp)

    /// The nearest vehicle that is at least as far from the arc's start node as the one that asks.
    Ptr<TowTractor> GetClosestAgvOnArc(const GraphArc& arc, const TowTractor& asking, double now) const;
    Ptr<BasePlugInAgent> GetFrontClosestBasePlugInAgentOnArc(const GraphArc& arc, BasePlugInAgent& asking,
                                                             double now) const;

private:
    template <class T>
    using PairTable = SlotMap<Symbol, SlotMap<Symbol, T>>;

    GraphNode& existingNode(Symbol id) const;
    const CpnLocation& locationOf(Symbol id) const;
    void addOutputArcs(GraphNode& node, const SlotSet<Symbol>& portIds, GraphArc& arc, bool reverse);
    void cloneNodesInto(PathManager& clone, CpnModel& model) const;
    void cloneWaysInto(PathManager& clone) const;

    std::optional<Path> getExistPath(Symbol fromId, Symbol toId) const;
    void setGraphPath(Symbol fromId, Symbol toId, Path path);
    Path rememberIfExists(Symbol fromId, Symbol toId, Path path);
    template <class PathByPort>
    Path searchByPorts(Symbol fromId, Symbol toId, const Station& station, PathByPort pathByPort);
    Path portCandidate(Symbol fromId, Symbol toId);
    Path createPath(Symbol fromId, Symbol toId);
    Path runDijkstra(Symbol fromId, Symbol toId);
    void settleNodes(GraphNode& source, Symbol toId);
    Path tracePath(Symbol fromId, Symbol toId) const;
    double calcDistance(const Path& path) const;

    Path createDirectLink(Symbol fromId, Symbol toId);
    Path createDirectPath(Symbol fromId, Symbol toId) const;
    Path createDirectStationToStationPath(const Station& from, const Station& to) const;
    Path createDirectStationToPortPath(const Station& from, Symbol toId) const;
    Path createDirectPortToStationPath(Symbol fromId, const Station& to) const;
    Symbol nearestPort(const Station& station, Symbol otherEndId) const;
    double calculateEvaluateDistance(Symbol fromId, Symbol toId, const Path& viaIds) const;

    SlotMap<Symbol, Ptr<GraphNode>> _graph;
    SlotMap<Symbol, Ptr<GraphArc>> _arcs;
    /// Paths that start off the graph, at a station. The others are kept by their first node.
    PairTable<Path> _pathes;
    PairTable<double> _pathAngles;
};

} // namespace quorvik::engine
