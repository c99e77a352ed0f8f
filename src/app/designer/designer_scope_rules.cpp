/*
 * Works out which ports and nodes follow from the arcs of an agent's operation area, and keeps the
 * agent's units in line with a list of places. AddScopeArcs and RemoveScopeArcs compute a new arc
 * list and leave the agent as it is. ReachPlaces turns such a list into sorted ports and nodes,
 * with a Reach object collecting them over three passes. PruneUnits is the one function here that
 * changes the agent. A place is reached only if the given floor lists it, as a place or as the
 * port of a link.
 */
#include "app/designer/designer_rules.h"

#include "base/collation.h"
#include "models/document/document.h"

#include <algorithm>
#include <set>

namespace quorvik::app::DesignerRules {

// A missing end leaves its side blank: arc "A1" without a source and with destination "N2" reads
// "A1(->N2)".
QString ScopeTileText(const models::Arc& arc, Ptr<models::PathPoint> source, Ptr<models::PathPoint> destination)
{
    const auto nameOf = [](Ptr<models::PathPoint> point) { return point ? QText(point->Name()) : QString(); };
    return QText(arc.Name()) + QLatin1Char('(') + nameOf(source) + QStringLiteral("->") + nameOf(destination) +
           QLatin1Char(')');
}

// Gives one line number per text, counted from 0. The width is an estimate of 10 per character
// plus 6 per tile, not a measurement.
std::vector<int> ScopeTileLines(const QStringList& texts, int maxTiles, int maxWidth)
{
    std::vector<int> lines;
    int line = -1;
    int tiles = 0;
    double width = 0;
    for (const QString& tile : texts) {
        // The limits are tested before a tile is placed, so a line may run past maxWidth by its
        // last tile, and no line stays empty. With maxWidth 100, maxTiles 5 and three texts of 5
        // characters, the width grows to 56 and 112, then the third tile opens a new line: 0, 0,
        // 1.
        if (line < 0 || tiles >= maxTiles || width >= maxWidth) {
            ++line;
            tiles = 0;
            width = 0;
        }
        lines.push_back(line);
        ++tiles;
        width += 10.0 * tile.size() + 6;
    }
    return lines;
}

// The result is the whole new scope; nullopt means that each given arc was null or already
// present, so nothing changed.
std::optional<List<Ref<models::Arc>>> AddScopeArcs(const models::Agent& agent,
                                                   const std::vector<Ref<models::Arc>>& arcs)
{
    List<Ref<models::Arc>> scope = agent.OperationArea().value_or(List<Ref<models::Arc>>());
    bool added = false;
    // Contains looks at the growing list, so an arc given twice is added once.
    for (const Ref<models::Arc>& arc : arcs)
        if (arc && !scope.Contains(arc)) {
            scope.push_back(arc);
            added = true;
        }
    if (!added)
        return std::nullopt;
    return scope;
}

// Matches arcs by object, not by name. An agent without an area and one that loses its last arc
// both give an empty list.
List<Ref<models::Arc>> RemoveScopeArcs(const models::Agent& agent, const std::vector<const models::Arc*>& arcs)
{
    List<Ref<models::Arc>> kept;
    if (agent.OperationArea())
        for (const Ref<models::Arc>& arc : *agent.OperationArea())
            if (std::ranges::find(arcs, arc.Get()) == arcs.end())
                kept.push_back(arc);
    return kept;
}

namespace {

/// The places reached so far; names are taken once.
class Reach
{
public:
    // Keeps a reference, so the floor must outlive this object.
    explicit Reach(const FloorPlaces& floor) : _floor(floor) {}

    // Ports and nodes share one set of names: a port "P1" keeps out a node "P1", and the reverse.
    // A null name counts as the empty one.
    bool Taken(const models::OptionalText& name) const { return _names.contains(models::OrEmpty(name)); }

    void TakePort(const models::OptionalText& name)
    {
        if (Taken(name))
            return;
        for (const Ptr<models::Port>& port : _floor.ports)
            if (port->Name() == name) {
                // The name is recorded only when a listed port bears it; otherwise it stays free
                // for a later port or node.
                _names.insert(models::OrEmpty(name));
                ports.push_back(port);
                return;
            }
    }
    void TakeNode(const models::OptionalText& name)
    {
        if (Taken(name))
            return;
        for (const Ptr<models::Node>& node : _floor.nodes)
            if (node->Name() == name) {
                _names.insert(models::OrEmpty(name));
                nodes.push_back(node);
                return;
            }
    }
    /// A view found by other means than its name, taken unless its name is.
    void TakePortView(const Ptr<models::Port>& port)
    {
        if (Taken(port->Name()))
            return;
        _names.insert(models::OrEmpty(port->Name()));
        ports.push_back(port);
    }
    void TakeNodeView(const Ptr<models::Node>& node)
    {
        if (Taken(node->Name()))
            return;
        _names.insert(models::OrEmpty(node->Name()));
        nodes.push_back(node);
    }

    List<Ptr<models::Port>> ports;
    List<Ptr<models::Node>> nodes;

private:
    const FloorPlaces& _floor;
    std::set<std::string> _names;
};

// Compares names, so another arc object with the same name counts too.
bool holdsArcNamed(const models::PathPoint& point, const models::OptionalText& name)
{
    return std::ranges::any_of(point.Arcs(), [&](const Ref<models::Arc>& arc) { return arc && arc->Name() == name; });
}

// Compares objects, unlike holdsArcNamed. The result points into floor.arcs.
const FloorPlaces::ArcView* viewOf(const FloorPlaces& floor, const models::Arc& arc)
{
    for (const FloorPlaces::ArcView& view : floor.arcs)
        if (view.arc.Get() == &arc)
            return &view;
    return nullptr;
}

void reachFromPortEnd(Reach& reach, const FloorPlaces& floor, const models::Arc& arc, models::Port& end)
{
    // Once the port's name is taken, a further arc into it skips this step but still does the
    // station search below.
    if (!reach.Taken(end.Name())) {
        reach.TakePort(end.Name());
        for (const Ptr<models::Node>& node : floor.nodes)
            if (holdsArcNamed(*node, arc.Name()))
                reach.TakeNodeView(node);
    }
    const Ptr<models::Station> station = end.Parent();
    if (!station || !station->Parent())
        return;
    // Ends at the first port in the layout that holds the arc's name, even when TakePort adds
    // nothing because the floor does not list that port.
    for (const Ref<models::Station>& other : station->Parent()->Stations())
        for (const Ref<models::Port>& port : other->Ports())
            if (holdsArcNamed(*port, arc.Name())) {
                reach.TakePort(port->Name());
                return;
            }
}

void reachFromNodeEnd(Reach& reach, const FloorPlaces& floor, const models::Arc& arc, models::Node& end)
{
    const FloorPlaces::ArcView* view = viewOf(floor, arc);
    if (!view)
        return;
    const Ptr<models::PathPoint> start = view->source;
    // Null when the arc does not start at a node; the link check below then looks at the end node
    // alone.
    const auto* startNode = dynamic_cast<const models::Node*>(start.Get());
    if (!reach.Taken(end.Name())) {
        reach.TakeNode(end.Name());
        for (const Ptr<models::Port>& port : floor.ports)
            if (holdsArcNamed(*port, arc.Name()))
                reach.TakePortView(port);
    }
    if (const Ptr<models::Layout> layout = end.Parent()) {
        for (const Ref<models::Node>& node : layout->Nodes())
            if (holdsArcNamed(*node, arc.Name())) {
                reach.TakeNode(node->Name());
                break;
            }
        const auto endsAtNamed = [&](const Ptr<models::PathPoint>& point) {
            return point && dynamic_cast<const models::Node*>(point.Get()) && point->Name() == end.Name();
        };
        // Each station is judged by itself. If some of its ports lead to the end node, only those
        // count, and of them just the ones without a Pn whose source is this arc's start. The
        // ports' own arcs are tried only when no port leads there.
        for (const Ref<models::Station>& station : layout->Stations()) {
            List<Ptr<models::Port>> towards;
            for (const Ref<models::Port>& port : station->Ports())
                if (endsAtNamed(port->Destination()))
                    towards.push_back(port);
            if (!towards.IsEmpty()) {
                for (const Ptr<models::Port>& port : towards)
                    if (!port->Pn() && start && port->Source().Get() == start.Get())
                        reach.TakePort(port->Name());
            } else {
                for (const Ref<models::Port>& port : station->Ports())
                    if (std::ranges::any_of(port->Arcs(), [&](const Ref<models::Arc>& a) {
                            return a && endsAtNamed(a->Destination());
                        }))
                        reach.TakePort(port->Name());
            }
        }
    }
    for (const FloorPlaces::PortLink& link : floor.links) {
        const auto isEnd = [&](const Ptr<models::PathPoint>& point) {
            return point && (point.Get() == &end || (startNode && point.Get() == startNode));
        };
        // A cast of null gives null, so links with a missing end are skipped along with those that
        // touch a port.
        if (!dynamic_cast<const models::Node*>(link.source.Get()) ||
            !dynamic_cast<const models::Node*>(link.destination.Get()))
            continue;
        if (!isEnd(link.source) && !isEnd(link.destination))
            continue;
        if (link.port && isEnd(link.port->Pn()) && dynamic_cast<const models::Node*>(link.port->Pn().Get()))
            reach.TakePort(link.port->Name());
    }
}

template <class T>
void sortByName(List<Ptr<T>>& places)
{
    // Stable, so names that compare equal keep the order in which they were reached.
    std::ranges::stable_sort(places, [](const Ptr<T>& a, const Ptr<T>& b) {
        return CompareText(models::OrEmpty(a->Name()), models::OrEmpty(b->Name())) < 0;
    });
}

} // namespace

ReachedPlaces ReachPlaces(const models::OptionalArray<Ref<models::Arc>>& scope, const FloorPlaces& floor)
{
    Reach reach(floor);
    if (!scope)
        return {};
    // Arcs that the floor no longer shows reach nothing.
    List<Ptr<models::Arc>> effective;
    for (const Ref<models::Arc>& arc : *scope)
        if (arc && viewOf(floor, *arc))
            effective.push_back(arc);
    // Arcs into ports go before arcs into nodes, and links come last. Because a name is taken
    // once, swapping the passes could change which place wins a shared name.
    for (const Ptr<models::Arc>& arc : effective)
        if (auto* port = dynamic_cast<models::Port*>(arc->Destination().Get()))
            reachFromPortEnd(reach, floor, *arc, *port);
    for (const Ptr<models::Arc>& arc : effective)
        if (auto* node = dynamic_cast<models::Node*>(arc->Destination().Get()))
            reachFromNodeEnd(reach, floor, *arc, *node);
    // A port whose link runs along a scope arc is reached too.
    for (const Ptr<models::Arc>& arc : effective) {
        // Cannot be null here: effective holds only arcs that have a view.
        const FloorPlaces::ArcView* view = viewOf(floor, *arc);
        for (const FloorPlaces::PortLink& link : floor.links)
            if (link.port && link.destination.Get() == view->destination.Get() &&
                link.source.Get() == view->source.Get())
                reach.TakePortView(link.port);
    }
    ReachedPlaces reached{reach.ports, reach.nodes};
    sortByName(reached.ports);
    sortByName(reached.nodes);
    return reached;
}

Ptr<models::AgentUnit> UnitAt(const models::Agent& agent, const models::PathPoint& place)
{
    if (!agent.Units())
        return nullptr;
    // A unit with Tables wins over an earlier one without; the second loop takes the first unit
    // bound to the place.
    for (const Ref<models::AgentUnit>& unit : *agent.Units())
        if (unit && unit->Target().Get() == &place && unit->Tables())
            return unit;
    for (const Ref<models::AgentUnit>& unit : *agent.Units())
        if (unit && unit->Target().Get() == &place)
            return unit;
    return nullptr;
}

void PruneUnits(models::Agent& agent, const List<Ptr<models::PathPoint>>& places, const FloorPlaces& floor)
{
    if (!agent.Units() || agent.Units()->IsEmpty())
        return;
    const auto shown = [&](const Ptr<models::PathPoint>& place) {
        return std::ranges::any_of(floor.ports,
                                   [&](const Ptr<models::Port>& port) { return port.Get() == place.Get(); }) ||
               std::ranges::any_of(floor.nodes,
                                   [&](const Ptr<models::Node>& node) { return node.Get() == place.Get(); });
    };
    List<Ref<models::AgentUnit>> kept;
    // Drops null units, units without a target, and units whose place is shown but not in the
    // list. A unit on a place that the floor does not show is kept, so hiding a place does not
    // cost it its settings.
    for (const Ref<models::AgentUnit>& unit : *agent.Units())
        if (unit && unit->Target() && (places.Contains(unit->Target()) || !shown(unit->Target())))
            kept.push_back(unit);
    agent.SetUnits(std::move(kept));
}

} // namespace quorvik::app::DesignerRules
