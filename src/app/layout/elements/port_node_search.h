#pragma once

#include "base/ref.h"

#include <optional>
#include <vector>

namespace quorvik::models {
class PathPoint;
class Port;
} // namespace quorvik::models

namespace quorvik::app {

/// One arc of the floor as a candidate for a port's link to the path network: where it starts and where it ends
/// (a missing end is empty).
struct PortNodeElement
{
    double Distance = 0;
    Ptr<models::PathPoint> SourceElement;
    Ptr<models::PathPoint> DestinationElement;
};

/// Ties a port without arcs to the nearest point of an arc that runs along its side of the station, or to the
/// node at an end of that arc when the point lies within half a cell of it, and stores the link in the port (a node
/// in Pn, or the point in Nx, Ny with the arc's ends in Source and Destination). Positions are in grid cells.
///
/// Returns the chosen candidate; none, and nothing stored, when the port stands before the floor's origin, has no
/// station, no arc qualifies, or any candidate lacks an end.
std::optional<PortNodeElement> FindPortNode(models::Port& port, std::vector<PortNodeElement>& candidates,
                                            double cellSize);

/// A port's position in grid cells: its station's corner plus its own offset; a node's is its own.
struct CellPosition
{
    double x = 0;
    double y = 0;
};
std::optional<CellPosition> PathPointPosition(const models::PathPoint& point);

} // namespace quorvik::app
