/*
 * Finds the way from a station or port to another by Dijkstra's search over the path graph, and
 * falls back to a straight link of two ids when the graph has none. A query looks in the caches
 * first, then searches between ports, trying a station's ports in turn and keeping the shortest
 * result. Paths and direct links are both remembered under the ids that were asked for. The search
 * keeps its costs, predecessors and ranks in the graph nodes themselves, so one search must be
 * finished and traced before the next one starts.
 */
#include "engine/elements/transport/paths/path_manager.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

#include <algorithm>
#include <queue>
#include <tuple>

namespace quorvik::engine {

namespace {

using Path = PathManager::Path;

/// Keeps the candidate of the smallest measure, and of equal ones the first.
template <class T>
class Shortest
{
public:
    void Offer(T candidate, double measure)
    {
        // The measure means nothing until a candidate is stored: without the first test, its
        // initial 0.0 would turn away every candidate of a positive distance.
        if (!_best || measure < _measure) {
            _best = std::move(candidate);
            _measure = measure;
        }
    }

    bool IsFound() const { return _best.has_value(); }
    T BestOr(T fallback = {}) const { return _best.value_or(std::move(fallback)); }

private:
    std::optional<T> _best;
    double _measure = 0.0;
};

/// A node that the search has reached and has yet to settle.
struct Reached
{
    double Cost;
    int Rank;
    GraphNode* Node;

    // The queue in settleNodes uses this through std::greater to hand out the smallest cost first.
    // Equal costs go by rank, so 4.0 at rank 2 comes before 4.0 at rank 7 and the result does not
    // hang on the order inside the heap.
    bool operator>(const Reached& other) const { return std::tie(Cost, Rank) > std::tie(other.Cost, other.Rank); }
};

} // namespace

// ---- Queries

Path PathManager::GetFromStationPath(const Station& from, Symbol toId)
{
    // Direct links are remembered as well, so a pair without a way in the graph is not searched
    // again once its link is stored.
    if (std::optional<Path> known = getExistPath(from.Id(), toId); known && IsExistPath(*known))
        return std::move(*known);
    const Ptr<Station> to = Model().GetStation(toId);
    Path path = to ? SearchShortestPath(from, *to) : SearchShortestPath(from, toId);
    return IsExistPath(path) ? path : createDirectLink(from.Id(), toId);
}

Path PathManager::GetPathFromPort(Symbol fromId, Symbol toId)
{
    if (std::optional<Path> known = getExistPath(fromId, toId); known && IsExistPath(*known))
        return std::move(*known);
    const Ptr<Station> to = Model().GetStation(toId);
    // The station branch compares all ports of the target, while an id that names no station is
    // searched for as it stands.
    Path path = to ? SearchShortestPath(fromId, *to) : createPath(fromId, toId);
    return IsExistPath(path) ? path : createDirectLink(fromId, toId);
}

bool PathManager::IsDirectLink(const Path& path) const
{
    // Two neighbours in the graph also make a path of two ids, so the count alone does not decide;
    // a direct link has no route between its ends.
    return path.Count() == 2 && !GetRouteBetweenNodes(path[0], path[1]);
}

// ---- Choosing among the ports of a station

Path PathManager::SearchShortestPath(const Station& from, const Station& to)
{
    Shortest<Path> shortest;
    for (const Symbol portId : from.PortIds()) {
        // Each port searches the ways to every port of `to`: thousands of ports take seconds.
        ThrowIfRunCancelled(Model());
        // createPath gives nothing for a port outside the graph, so skipping it here saves a walk
        // over all the ports of the target.
        if (!_graph.Contains(portId))
            continue;
        const Path path = SearchShortestPath(portId, to);
        if (IsExistPath(path) && !IsDirectLink(path))
            shortest.Offer(path, calcDistance(path));
    }
    return rememberIfExists(from.Id(), to.Id(), shortest.BestOr());
}

Path PathManager::SearchShortestPath(Symbol fromId, const Station& to)
{
    return searchByPorts(fromId, to.Id(), to, [&](Symbol portId) { return portCandidate(fromId, portId); });
}

Path PathManager::SearchShortestPath(const Station& from, Symbol toId)
{
    return searchByPorts(from.Id(), toId, from, [&](Symbol portId) { return portCandidate(portId, toId); });
}

// Shared by the two searches that have a station at one end only; the callback holds the other end
// fixed. The winner is remembered under the station's id, besides what portCandidate stores for
// the single port pairs.
template <class PathByPort>
Path PathManager::searchByPorts(Symbol fromId, Symbol toId, const Station& station, PathByPort pathByPort)
{
    Shortest<Path> shortest;
    for (const Symbol portId : station.PortIds()) {
        ThrowIfRunCancelled(Model());
        if (const Path path = pathByPort(portId); !path.IsEmpty())
            shortest.Offer(path, calcDistance(path));
    }
    return rememberIfExists(fromId, toId, shortest.BestOr());
}

/// A remembered direct link says that the graph has no way, so it is no candidate.
Path PathManager::portCandidate(Symbol fromId, Symbol toId)
{
    std::optional<Path> known = getExistPath(fromId, toId);
    if (!known)
        return createPath(fromId, toId);
    return IsDirectLink(*known) ? Path() : std::move(*known);
}

// Adds up the routes between successive ids: legs of 3.0 and 4.0 give 7.0. A path of fewer than
// two ids measures 0.0, and a pair without any route throws, so direct links must be sorted out
// beforehand.
double PathManager::calcDistance(const Path& path) const
{
    double distance = 0.0;
    for (int i = 1; i < path.Count(); ++i) {
        // A port at the end of the path is reached by the way to its node.
        Ptr<const Route> way = GetRouteBetweenNodes(path[i - 1], path[i]);
        if (!way)
            way = GetRouteBetweenNodes(path[i - 1], existingNode(path[i]).Id());
        if (!way)
            throw KeyError(fmt::format("The path graph has no way from \"{}\" to \"{}\".", path[i - 1], path[i]));
        distance += way->Distance;
    }
    return distance;
}

// ---- The caches

std::optional<Path> PathManager::getExistPath(Symbol fromId, Symbol toId) const
{
    // Paths from an id with a graph node lie in that node, the others in the dictionary.
    // setGraphPath makes the same choice, and the two must agree or a stored path would not be
    // found again.
    if (const Ptr<GraphNode> node = get_Item(fromId))
        return node->GetPath(toId);
    const Ptr<const Path> path = Tools::GetDoubleKeyDictionaryValue(fromId, toId, _pathes);
    return path ? std::optional(*path) : std::nullopt;
}

void PathManager::setGraphPath(Symbol fromId, Symbol toId, Path path)
{
    if (const Ptr<GraphNode> node = get_Item(fromId))
        node->SetPath(toId, std::move(path));
    else
        SetStationPath(fromId, toId, std::move(path));
}

void PathManager::SetStationPath(Symbol fromId, Symbol toId, Path path)
{
    _pathes.GetOrAdd(fromId).Set(toId, std::move(path));
}

Path PathManager::rememberIfExists(Symbol fromId, Symbol toId, Path path)
{
    // The cache gets a copy, because the path is also handed back to the caller.
    if (IsExistPath(path))
        setGraphPath(fromId, toId, path);
    return path;
}

// ---- The search over the graph

Path PathManager::createPath(Symbol fromId, Symbol toId)
{
    // The search looks up both ends as existing nodes, so ids outside the graph have to be stopped
    // here.
    if (!_graph.Contains(fromId) || !_graph.Contains(toId))
        return {};
    Path path = runDijkstra(fromId, toId);
    if (!path.IsEmpty())
        setGraphPath(fromId, toId, path);
    return path;
}

// The three steps share the state in the nodes: the reset clears the last search, settling writes
// the predecessors, and tracing reads them.
Path PathManager::runDijkstra(Symbol fromId, Symbol toId)
{
    InitializeSearchParameters();
    settleNodes(existingNode(fromId), toId);
    return tracePath(fromId, toId);
}

void PathManager::InitializeSearchParameters()
{
    // Backwards, so that a node with several keys ends up with the position of its first.
    const List<Ptr<GraphNode>> nodes = _graph.Values();
    for (int rank = nodes.Count() - 1; rank >= 0; --rank) {
        GraphNode& node = *nodes[rank];
        // A mark left from an earlier search would make settleNodes pass over the node, and an old
        // predecessor would lead tracePath along a stale way.
        node.SetEvaluated(false);
        node.SetCost(GraphNode::UNREACHED);
        node.SetPreNode(nullptr);
        node.SetSearchRank(rank);
    }
}

// A node is queued again each time a shorter way to it turns up, instead of having its entry
// changed. Reached at cost 9 and then at 6, it has two entries: the 6 is taken out first and
// settles it, and the 9 is dropped later. This relies on distances not being negative.
void PathManager::settleNodes(GraphNode& source, Symbol toId)
{
    std::priority_queue<Reached, std::vector<Reached>, std::greater<>> frontier;
    const auto reach = [&](GraphNode& node, double cost, Ptr<GraphNode> from) {
        node.SetCost(cost);
        node.SetPreNode(from);
        frontier.push({cost, node.SearchRank(), &node});
    };

    reach(source, 0.0, nullptr);
    while (!frontier.empty()) {
        GraphNode& node = *frontier.top().Node;
        frontier.pop();
        if (node.Evaluated())
            continue; // A shorter way to it was found after this entry was made.
        // Tested when the node is taken out and not when it is first reached, since only then can
        // no shorter way to it be left in the queue.
        if (node.HasPorts(toId))
            return;
        node.SetEvaluated(true);
        for (const auto& [neighbourId, way] : node.Nexts()) {
            GraphNode& neighbour = existingNode(neighbourId);
            const double cost = node.Cost() + way.Distance;
            // A negative cost stands for a node not reached yet. An equal cost changes nothing, so
            // the predecessor found first stays.
            if (neighbour.Cost() < 0 || neighbour.Cost() > cost)
                reach(neighbour, cost, node);
        }
    }
}

// Follows the predecessors back from the target and turns the list round. With port P1 at node A
// and P2 at node C, the nodes A, B, C become P1, B, P2. A target that was not reached has no
// predecessor, so the list holds only itself, does not begin with the start, and an empty path
// comes back.
Path PathManager::tracePath(Symbol fromId, Symbol toId) const
{
    Path path;
    for (Ptr<GraphNode> node = existingNode(toId); node; node = node->PreNode())
        path.push_back(node->Id());
    std::reverse(path.begin(), path.end());

    // An end that was asked for by a port is named by that port.
    if (existingNode(path.front()).HasPorts(fromId))
        path.front() = fromId;
    if (existingNode(path.back()).HasPorts(toId))
        path.back() = toId;
    return path.front() == fromId ? path : Path();
}

// ---- Direct links

Path PathManager::createDirectLink(Symbol fromId, Symbol toId)
{
    return rememberIfExists(fromId, toId, createDirectPath(fromId, toId));
}

Path PathManager::createDirectPath(Symbol fromId, Symbol toId) const
{
    const Ptr<Station> from = Model().GetStation(fromId);
    const Ptr<Station> to = Model().GetStation(toId);
    // An id that the model does not know as a station is taken for a port, which gives four cases.
    if (from)
        return to ? createDirectStationToStationPath(*from, *to) : createDirectStationToPortPath(*from, toId);
    return to ? createDirectPortToStationPath(fromId, *to) : Path{fromId, toId};
}

Path PathManager::createDirectStationToStationPath(const Station& from, const Station& to) const
{
    Shortest<Path> shortest;
    const auto offer = [&](const Path& link) {
        shortest.Offer(link, calculateEvaluateDistance(from.Id(), to.Id(), link));
    };

    for (const Symbol portId : from.PortIds()) {
        if (_graph.Contains(portId))
            offer(createDirectPortToStationPath(portId, to));
    }
    // The target's ports are tried only if no port of the starting station is in the graph. If
    // neither side offers one, the link joins the two station ids.
    if (!shortest.IsFound()) {
        for (const Symbol portId : to.PortIds()) {
            if (_graph.Contains(portId))
                offer(createDirectStationToPortPath(from, portId));
        }
    }
    return shortest.BestOr({from.Id(), to.Id()});
}

Path PathManager::createDirectStationToPortPath(const Station& from, Symbol toId) const
{
    return {nearestPort(from, toId), toId};
}

Path PathManager::createDirectPortToStationPath(Symbol fromId, const Station& to) const
{
    return {fromId, nearestPort(to, fromId)};
}

/// A station without ports stands for itself.
Symbol PathManager::nearestPort(const Station& station, Symbol otherEndId) const
{
    Shortest<Symbol> nearest;
    for (const Symbol portId : station.PortIds())
        nearest.Offer(portId, CpnLocation::EvaluateDistance(locationOf(portId), locationOf(otherEndId)));
    return nearest.BestOr(station.Id());
}

/// The sum of the squared legs, which is good only for comparing.
double PathManager::calculateEvaluateDistance(Symbol fromId, Symbol toId, const Path& viaIds) const
{
    // The legs run from the first station through the link's ids to the second station; legs of 3,
    // 4 and 0 give 9 + 16 + 0 = 25.
    double sum = 0.0;
    Symbol previousId = fromId;
    for (const Symbol id : viaIds) {
        sum += CpnLocation::EvaluateDistance(locationOf(previousId), locationOf(id));
        previousId = id;
    }
    return sum + CpnLocation::EvaluateDistance(locationOf(previousId), locationOf(toId));
}

} // namespace quorvik::engine
