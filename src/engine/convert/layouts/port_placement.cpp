#include "engine/convert/layouts/port_placement.h"

#include "base/rounding.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvik::engine::convert {

namespace {

/// Cells. Arcs farther from a port are not considered, nor places farther from it.
constexpr double MAX_REACH = 30;
/// Cells on either axis within which a place is taken to be the node itself.
constexpr double SNAP_DISTANCE = 0.5;
/// The right-angle test compares squared lengths to this many decimals.
constexpr int RIGHT_ANGLE_DECIMALS = 2;
constexpr double CELL_CENTRE = 0.5;

struct Point
{
    double X = 0;
    double Y = 0;
};

double distance(Point a, Point b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

/// The top-left corner of the port's cell.
Point cellOf(const models::Port& port)
{
    const Ptr<models::Station> station = port.Parent();
    return station ? Point{station->X() + port.X(), station->Y() + port.Y()} : Point{port.X(), port.Y()};
}

/// Where a point of the network is, for the foot and the tests: a node at the corner of its cell, a port at its cell.
Point cornerOf(Ptr<const models::PathPoint> point)
{
    if (const auto port = point.As<const models::Port>())
        return cellOf(*port);
    if (const auto node = point.As<const models::Node>())
        return {node->X(), node->Y()};
    return {};
}

/// Where a point of the network is, for the distance of a line: a node at the centre of its cell.
Point lineEndOf(const models::PathPoint& point)
{
    if (const auto port = Ptr<const models::PathPoint>(point).As<const models::Port>())
        return cellOf(*port);
    return {point.X() + CELL_CENTRE, point.Y() + CELL_CENTRE};
}

const models::PathPoint& destinationOf(const models::Arc& arc)
{
    const Ptr<models::PathPoint> destination = arc.Destination();
    if (!destination)
        throw Error(fmt::format("The arc \"{}\" leads nowhere.", models::OrEmpty(arc.Name())));
    return *destination;
}

void clearPlacement(models::Port& port)
{
    port.SetPn(nullptr);
    port.SetNx(std::nullopt);
    port.SetNy(std::nullopt);
    port.SetSource(nullptr);
    port.SetDestination(nullptr);
}

/// An arc near an unplaced port: its ends, and how far its line lies from the port.
struct Candidate
{
    Ptr<models::PathPoint> From;
    Ptr<models::PathPoint> To;
    double Distance = 0;
};

/// The foot of the perpendicular from `p` onto the line through `s` and `e`.
Point footOf(Point p, Point s, Point e)
{
    if (s.X == e.X)
        return {s.X, p.Y};
    if (s.Y == e.Y)
        return {p.X, s.Y};
    const double length = distance(s, e);
    const Point unit{(e.X - s.X) / length, (e.Y - s.Y) / length};
    const double t = unit.X * (p.X - s.X) + unit.Y * (p.Y - s.Y);
    return {s.X + t * unit.X, s.Y + t * unit.Y};
}

/// The arc reaches the port's side of the station.
bool isOnPortSide(DIRECTION side, Point p, Point s, Point e)
{
    switch (side) {
    case DIRECTION::TOP:
        return s.Y <= p.Y || e.Y <= p.Y;
    case DIRECTION::BOTTOM:
        return s.Y >= p.Y || e.Y >= p.Y;
    case DIRECTION::LEFT:
        return s.X <= p.X || e.X <= p.X;
    case DIRECTION::RIGHT:
        return s.X >= p.X || e.X >= p.X;
    }
    return false;
}

/// The arc runs past the band from the station's near edge to its centre, or ends within it.
bool spansStation(DIRECTION side, Point s, Point e, Point corner, Point centre)
{
    const bool isAcross = side == DIRECTION::TOP || side == DIRECTION::BOTTOM;
    const double a = isAcross ? s.X : s.Y;
    const double b = isAcross ? e.X : e.Y;
    const double low = isAcross ? corner.X : corner.Y;
    const double high = isAcross ? centre.X : centre.Y;
    return (a <= low && b >= high) || (b <= low && a >= high) || (low <= a && a <= high) || (low <= b && b <= high);
}

bool isRightAngle(Point p, Point s, Point f)
{
    const double pa = distance(p, s);
    const double pb = distance(f, s);
    const double pc = distance(f, p);
    const auto r = [](double value) { return RoundHalfEven(value, RIGHT_ANGLE_DECIMALS); };
    return r(pb * pb) == r(pa * pa + pc * pc) || r(pa * pa) == r(pc * pc + pb * pb) ||
           r(pc * pc) == r(pa * pa + pb * pb);
}

bool isWithin(Point f, Point s, Point e)
{
    return std::min(s.X, e.X) <= f.X && f.X <= std::max(s.X, e.X) && std::min(s.Y, e.Y) <= f.Y &&
           f.Y <= std::max(s.Y, e.Y);
}

Ptr<models::Node> snappedNode(Ptr<models::PathPoint> point, Point foot)
{
    const Ptr<models::Node> node = point.As<models::Node>();
    if (node && std::abs(node->X() - foot.X) <= SNAP_DISTANCE && std::abs(node->Y() - foot.Y) <= SNAP_DISTANCE)
        return node;
    return nullptr;
}

List<Candidate> collectCandidates(const models::Layout& layout, Point p)
{
    constexpr double FARTHEST = std::numeric_limits<double>::max();
    List<Candidate> candidates;
    const auto consider = [&](models::PathPoint& start, const models::Arc& arc, bool isOnlyDistance) {
        Candidate candidate;
        candidate.Distance = setTargetPortNodeByArc(p.X, p.Y, FARTHEST, start, arc, candidate.From, candidate.To);
        if (!(candidate.Distance < MAX_REACH))
            return;
        // Of the arcs of ports, only the first at any one distance is tried.
        const auto sameDistance = [&](const Candidate& other) { return other.Distance == candidate.Distance; };
        if (isOnlyDistance && std::any_of(candidates.begin(), candidates.end(), sameDistance))
            return;
        candidates.push_back(candidate);
    };
    for (const Ref<models::Station>& station : layout.Stations())
        for (const Ref<models::Port>& other : station->Ports())
            for (const Ref<models::Arc>& arc : other->Arcs())
                consider(*other, *arc, true);
    for (const Ref<models::Node>& node : layout.Nodes())
        for (const Ref<models::Arc>& arc : node->Arcs())
            consider(*node, *arc, false);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.Distance < b.Distance; });
    return candidates;
}

/// The point at the same positions in the other project: a node by its layout and its place among the nodes, a port by
/// its layout, its station and its place among the station's ports.
Ptr<models::PathPoint> counterpartOf(Ptr<models::PathPoint> point, const models::Project& from, models::Project& to)
{
    const Ptr<models::Layout> layout = point ? point->OwningLayout() : nullptr;
    if (!layout)
        return nullptr;
    const Ref<models::Layout> target = to.Layouts().AtOrEmpty(from.Layouts().IndexOf(layout.Get()));
    if (!target)
        return nullptr;
    if (const Ptr<models::Node> node = point.As<models::Node>())
        return target->Nodes().AtOrEmpty(layout->Nodes().IndexOf(node.Get())).Get();
    const Ptr<models::Port> port = point.As<models::Port>();
    const Ptr<models::Station> station = port ? port->Parent() : nullptr;
    if (!station)
        return nullptr;
    const Ref<models::Station> targetStation = target->Stations().AtOrEmpty(layout->Stations().IndexOf(station.Get()));
    return targetStation ? targetStation->Ports().AtOrEmpty(station->Ports().IndexOf(port.Get())).Get() : nullptr;
}

void copyPlacement(const models::Port& placed, models::Port& port, const models::Project& from, models::Project& to)
{
    port.SetPn(counterpartOf(placed.Pn(), from, to));
    port.SetNx(placed.Nx());
    port.SetNy(placed.Ny());
    port.SetSource(counterpartOf(placed.Source(), from, to));
    port.SetDestination(counterpartOf(placed.Destination(), from, to));
}

/// The names of the layout's nodes, gathered once: a layout may have thousands of ports.
const SlotSet<std::optional<std::string>>& nodeNamesOf(Conversion& conversion, const models::Layout& layout)
{
    if (const Ptr<SlotSet<std::optional<std::string>>> known = conversion.NodeNames.Find(&layout))
        return *known;
    SlotSet<std::optional<std::string>>& names = conversion.NodeNames.GetOrAdd(&layout);
    for (const Ref<models::Node>& node : layout.Nodes())
        names.Add(node->Name());
    return names;
}

/// The engine's id of a port: the layout key, a tab and the port's name. Nodes have ids of the same form, and the
/// editor keeps names unique only among ports and among nodes; a file written by hand or by a script may even give
/// the ports of several stations one name, "P" say. Each port must stay a port of its own station, at its own place:
/// were it one with another port, a vehicle standing at the first station would seem to stand at both, and would load
/// and unload without ever driving; were it one with a node, the node would take the port's place in the graph. So a
/// port whose name a node or an earlier port has adds its station's name, and a number when even that is taken.
/// Texts that name a place look it up by the plain id and so find the node or the first port, as the editor does.
Symbol portIdOf(Conversion& conversion, const models::Layout& layout, Symbol layoutKey, const models::Port& port)
{
    const CpnModel& model = conversion.Model;
    const std::string name = models::OrEmpty(port.Name());
    const Symbol plain = createUniqueId(layoutKey, name);
    if (!model.GetPort(plain) && !nodeNamesOf(conversion, layout).Contains(port.Name()))
        return plain;
    const Ptr<models::Station> station = port.Parent();
    const std::string own = fmt::format("{}\t{}", name, station ? models::OrEmpty(station->Name()) : std::string());
    Symbol id = createUniqueId(layoutKey, own);
    if (!model.GetPort(id))
        return id;
    // Ports are never taken away while converting, so the numbers before the last one given are all still taken.
    conversion.PortNumbers.TryAdd(id, 1);
    int& number = *conversion.PortNumbers.Find(id);
    do
        id = createUniqueId(layoutKey, fmt::format("{}\t{}", own, ++number));
    while (model.GetPort(id));
    return id;
}

} // namespace

PortSet getConnectedArcPorts(const models::Layout& layout)
{
    PortSet ports;
    for (const Ref<models::Node>& node : layout.Nodes())
        addPortInArc(node->Arcs(), ports);
    for (const Ref<models::Station>& station : layout.Stations())
        for (const Ref<models::Port>& port : station->Ports())
            if (!port->Arcs().IsEmpty())
                ports.Add(port.Get());
    return ports;
}

void addPortInArc(const models::ObjectList<models::Arc>& arcs, PortSet& ports)
{
    for (const Ref<models::Arc>& arc : arcs)
        if (const Ptr<models::Port> port = arc->Destination().As<models::Port>())
            ports.Add(port);
}

bool isMappedPort(const models::Port& port)
{
    return port.Pn() || (port.Nx() && port.Ny()) || !port.Arcs().IsEmpty();
}

void exportPort(Conversion& conversion, models::Port& port, const models::Layout& layout, Symbol layoutKey,
                Station& station, double scale, double offsetX, double offsetY, const PortSet& connected)
{
    CpnModel& model = conversion.Model;
    const Symbol id = portIdOf(conversion, layout, layoutKey, port);
    const Symbol name = ToSymbol(port.Name());
    const double cell = layout.CellSize().value_or(1.0);
    const Point p = cellOf(port);
    const bool isOnNetwork = connected.Contains(&port);
    if (!isMappedPort(port) && !isOnNetwork)
        calcPortNode(port, layout);

    PortNodePosition at;
    if (const Ptr<models::Node> node = port.Pn().As<models::Node>()) {
        at = {node->X() + CELL_CENTRE, node->Y() + CELL_CENTRE, nullptr, node};
    } else if (isOnNetwork) {
        at = {p.X + CELL_CENTRE, p.Y + CELL_CENTRE, nullptr, nullptr};
    } else if (port.Nx() && port.Ny()) {
        at = {port.Nx().value() + CELL_CENTRE, port.Ny().value() + CELL_CENTRE, getMappedArc(port), nullptr};
    } else {
        at = calculatePortNodePosition(port, p.X, p.Y);
    }
    const double x = (at.X + offsetX) * cell * scale;
    const double y = (at.Y + offsetY) * cell * scale;

    const auto location = MakeRef<CpnLocation>(x, y);
    const Ptr<Port> enginePort = model.Make<Port>(id, name, name, location, &station, model);
    model.Ports().Add(id, enginePort);
    station.AddPortId(id);
    model.Locations().TryAdd(id, location);

    auto cvNode = MakeRef<CvNode>();
    cvNode->Id = id;
    cvNode->Name = name;
    cvNode->OutputId = name;
    cvNode->LayoutId = layoutKey;
    cvNode->X = x;
    cvNode->Y = y;
    cvNode->Owner = &port;
    cvNode->Parent = &station;
    cvNode->MappedNode = at.Node;
    cvNode->MappedArc = at.Arc;
    for (const Ref<models::Arc>& arc : port.Arcs())
        cvNode->DirectConnectedArcs.push_back(arc.Get());
    conversion.AddCvNode(&port, cvNode);
}

void calcPortNode(models::Port& port, const models::Layout& layout)
{
    const Point p = cellOf(port);
    const Ptr<models::Station> station = port.Parent();
    const Point corner = station ? Point{station->X(), station->Y()} : Point{};
    const Point centre = station ? Point{corner.X + station->H() * 0.5, corner.Y + station->V() * 0.5} : corner;
    const DIRECTION side = setPortDirection(port, std::nullopt);

    for (const Candidate& candidate : collectCandidates(layout, p)) {
        if (!candidate.From || !candidate.To)
            continue;
        const Point s = cornerOf(candidate.From);
        const Point e = cornerOf(candidate.To);
        const Point foot = footOf(p, s, e);
        const bool isAccepted = isOnPortSide(side, p, s, e) && spansStation(side, s, e, corner, centre) &&
                                distance(p, foot) <= MAX_REACH && isRightAngle(p, s, foot) && isWithin(foot, s, e) &&
                                candidate.From != &port && candidate.To != &port;
        if (!isAccepted) {
            clearPlacement(port);
            continue;
        }
        Ptr<models::Node> node = snappedNode(candidate.From, foot);
        if (!node)
            node = snappedNode(candidate.To, foot);
        port.SetPn(node);
        port.SetNx(node ? std::nullopt : std::optional(foot.X));
        port.SetNy(node ? std::nullopt : std::optional(foot.Y));
        port.SetSource(candidate.From);
        port.SetDestination(candidate.To);
        return;
    }
    clearPlacement(port);
}

double setTargetPortNodeByArc(double px, double py, double shortest, models::PathPoint& start, const models::Arc& arc,
                              Ptr<models::PathPoint>& from, Ptr<models::PathPoint>& to)
{
    const models::PathPoint& end = destinationOf(arc);
    const Point s = lineEndOf(start);
    const Point e = lineEndOf(end);
    const double length = distance(s, e);
    // An arc of no length has no line to be near.
    if (length == 0)
        return shortest;
    const double d = std::abs((py - s.Y) * (e.X - s.X) - (e.Y - s.Y) * (px - s.X)) / length;
    if (!(d < shortest))
        return shortest;
    from = &start;
    to = arc.Destination();
    return d;
}

DIRECTION setPortDirection(const models::Port& port, std::optional<std::pair<Ptr<models::Port>, DIRECTION>> given)
{
    if (given)
        return given->second;
    const Ptr<models::Station> station = port.Parent();
    if (!station)
        return DIRECTION::TOP;
    if (port.Y() == -1)
        return DIRECTION::TOP;
    if (port.Y() == station->V())
        return DIRECTION::BOTTOM;
    if (port.X() == -1)
        return DIRECTION::LEFT;
    if (port.X() == station->H())
        return DIRECTION::RIGHT;
    return DIRECTION::TOP;
}

PortNodePosition calculatePortNodePosition(const models::Port& port, double px, double py)
{
    const Ptr<models::PathPoint> source = port.Source();
    const Ptr<models::PathPoint> destination = port.Destination();
    const bool hasEnds = source && destination && (source.Is<models::Port>() || source.Is<models::Node>()) &&
                         (destination.Is<models::Port>() || destination.Is<models::Node>());
    if (!hasEnds) {
        const auto [x, y] = correctByPortSize(port, px, py);
        return {x, y, nullptr, nullptr};
    }

    const Point s = cornerOf(source);
    const Point e = cornerOf(destination);
    Ptr<models::Arc> arc;
    for (const Ref<models::Arc>& candidate : source->Arcs()) {
        if (candidate->Destination() == destination) {
            arc = candidate.Get();
            break;
        }
    }
    const double squaredLength = (e.X - s.X) * (e.X - s.X) + (e.Y - s.Y) * (e.Y - s.Y);
    // Ends on one point leave no direction to project on: the port is taken to the start.
    const double t = squaredLength == 0 ? 0 : ((px - s.X) * (e.X - s.X) + (py - s.Y) * (e.Y - s.Y)) / squaredLength;
    if (t <= 0)
        return {s.X + CELL_CENTRE, s.Y + CELL_CENTRE, arc, source.As<models::Node>()};
    if (t >= 1)
        return {e.X + CELL_CENTRE, e.Y + CELL_CENTRE, arc, destination.As<models::Node>()};
    return {s.X + t * (e.X - s.X) + CELL_CENTRE, s.Y + t * (e.Y - s.Y) + CELL_CENTRE, arc, nullptr};
}

Ptr<models::Arc> getMappedArc(const models::Port& port)
{
    const Ptr<models::PathPoint> source = port.Source();
    const Ptr<models::PathPoint> destination = port.Destination();
    if (!source || !destination)
        return nullptr;
    for (const Ref<models::Arc>& arc : source->Arcs())
        if (arc->Destination() == destination)
            return arc.Get();
    return nullptr;
}

std::pair<double, double> correctByPortSize(const models::Port& port, double px, double py)
{
    const Ptr<models::Station> station = port.Parent();
    if (port.X() < 0)
        return {px + 1, py + 0.5};
    if (station && port.X() == station->H())
        return {px, py + 0.5};
    return port.Y() < 0 ? std::pair(px + 0.5, py + 1) : std::pair(px + 0.5, py);
}

} // namespace quorvik::engine::convert

namespace quorvik::engine {

void CopyPortPlacements(const models::Project& snapshot, models::Project& document)
{
    const int layoutCount = std::min(snapshot.Layouts().Count(), document.Layouts().Count());
    for (int l = 0; l < layoutCount; ++l) {
        const models::Layout& from = *snapshot.Layouts()[l];
        const models::Layout& to = *document.Layouts()[l];
        const int stationCount = std::min(from.Stations().Count(), to.Stations().Count());
        for (int s = 0; s < stationCount; ++s) {
            const models::Station& fromStation = *from.Stations()[s];
            const models::Station& toStation = *to.Stations()[s];
            const int portCount = std::min(fromStation.Ports().Count(), toStation.Ports().Count());
            for (int p = 0; p < portCount; ++p) {
                const models::Port& placed = *fromStation.Ports()[p];
                models::Port& port = *toStation.Ports()[p];
                if (convert::isMappedPort(placed) && !convert::isMappedPort(port))
                    convert::copyPlacement(placed, port, snapshot, document);
            }
        }
    }
}

} // namespace quorvik::engine
