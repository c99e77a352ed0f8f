#include "app/layout/elements/port_node_search.h"

#include "models/document/document.h"

#include <cmath>
#include <limits>

namespace quorvik::app {
namespace {

double distanceBetween(CellPosition a, CellPosition b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

/// The port's station outline in cells: its first and last column and row.
struct Outline
{
    double left;
    double top;
    double lastColumn;
    double lastRow;
};

/// An arc that cannot serve the port's side: it lies wholly inside the station's span on the port's side, or
/// wholly beyond the station along that side.
bool offSide(const models::Port& port, const models::Station& station, const Outline& o, CellPosition a, CellPosition b)
{
    const bool left = port.X() == -1;
    const bool right = port.X() == station.H();
    const bool top = port.Y() == -1;
    const bool bottom = port.Y() == station.V();
    if (left && a.x > o.left && b.x > o.left)
        return true;
    if (right && a.x < o.lastColumn && b.x < o.lastColumn)
        return true;
    if (top && a.y > o.top && b.y > o.top)
        return true;
    if (bottom && a.y < o.lastRow && b.y < o.lastRow)
        return true;
    if ((left || right) && ((a.y < o.top && b.y < o.top) || (a.y > o.lastRow && b.y > o.lastRow)))
        return true;
    return (top || bottom) && ((a.x < o.left && b.x < o.left) || (a.x > o.lastColumn && b.x > o.lastColumn));
}

/// The node at an end of the arc within the snap radius of the foot, the start first.
Ptr<models::Node> nodeNear(const PortNodeElement& candidate, CellPosition foot, double radius)
{
    for (const Ptr<models::PathPoint>& end : {candidate.SourceElement, candidate.DestinationElement}) {
        auto* node = dynamic_cast<models::Node*>(end.Get());
        if (node != nullptr && distanceBetween({node->X(), node->Y()}, foot) < radius)
            return node;
    }
    return nullptr;
}

} // namespace

std::optional<CellPosition> PathPointPosition(const models::PathPoint& point)
{
    if (const auto* port = dynamic_cast<const models::Port*>(&point)) {
        const Ptr<models::Station> station = port->Parent();
        if (!station)
            return std::nullopt;
        return CellPosition{station->X() + port->X(), station->Y() + port->Y()};
    }
    if (dynamic_cast<const models::Node*>(&point) != nullptr)
        return CellPosition{point.X(), point.Y()};
    return std::nullopt;
}

std::optional<PortNodeElement> FindPortNode(models::Port& port, std::vector<PortNodeElement>& candidates,
                                            double cellSize)
{
    const Ptr<models::Station> station = port.Parent();
    if (!station)
        return std::nullopt;
    const Outline outline{station->X(), station->Y(), station->X() + station->H() - 1.0,
                          station->Y() + station->V() - 1.0};
    const CellPosition p{station->X() + port.X(), station->Y() + port.Y()};
    if (p.x < 0 || p.y < 0)
        return std::nullopt;

    double best = std::numeric_limits<double>::max();
    PortNodeElement* chosen = nullptr;
    CellPosition foot;
    for (PortNodeElement& candidate : candidates) {
        const auto a = candidate.SourceElement ? PathPointPosition(*candidate.SourceElement) : std::nullopt;
        const auto b = candidate.DestinationElement ? PathPointPosition(*candidate.DestinationElement) : std::nullopt;
        // An arc with a loose end spoils the whole network for linking.
        if (!a || !b)
            return std::nullopt;
        if (offSide(port, *station, outline, *a, *b))
            continue;
        const double ux = b->x - a->x;
        const double uy = b->y - a->y;
        const double t = ((p.x - a->x) * ux + (p.y - a->y) * uy) / (ux * ux + uy * uy);
        // An arc whose ends coincide gives no number and is passed over with those whose foot lies beyond an end.
        if (!(0 <= t && t <= 1))
            continue;
        const CellPosition f{a->x + t * ux, a->y + t * uy};
        const double d = distanceBetween(f, p);
        if (d < best) {
            best = d;
            chosen = &candidate;
            foot = f;
            candidate.Distance = d;
        }
    }
    if (chosen == nullptr)
        return std::nullopt;

    if (const Ptr<models::Node> node = nodeNear(*chosen, foot, cellSize * 0.5)) {
        port.SetPn(node);
        port.SetNx(std::nullopt);
        port.SetNy(std::nullopt);
        port.SetSource(nullptr);
        port.SetDestination(nullptr);
    } else {
        port.SetPn(nullptr);
        port.SetNx(foot.x);
        port.SetNy(foot.y);
        port.SetSource(chosen->SourceElement);
        port.SetDestination(chosen->DestinationElement);
    }
    return *chosen;
}

} // namespace quorvik::app
