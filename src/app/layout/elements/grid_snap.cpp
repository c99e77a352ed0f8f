/*
 * Fits stations and nodes to the layout's alignment grid, on plain numbers in grid cells. The step
 * and the display factor are read from the layout; the other functions take the step as an
 * argument and divide by it, so it must be positive. Snapping weighs the two grid lines around a
 * coordinate by distance. Placing a new station rounds to a home position instead and searches
 * outwards from there until a box fits.
 */
#include "app/layout/elements/grid_snap.h"

#include "app/controls/value_helpers.h"
#include "app/layout/elements/port_slots.h"

#include "base/rounding.h"
#include "models/document/document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace quorvik::app {
namespace {

double positiveOrOne(std::optional<double> value)
{
    // Infinity and NaN are refused along with 0 and negatives, because the step becomes a divisor:
    // 0, -2 or a missing value give 1, while 0.5 stays 0.5.
    return value && std::isfinite(*value) && *value > 0 ? *value : 1.0;
}

/// The grid line at or before a coordinate, and the next one.
struct GridLines
{
    double lo;
    double hi;
};

GridLines linesAround(double e, double step)
{
    return {step * TruncateToInt(e / step), step * TruncateToInt(e / step + 1)};
}

/// A near edge (left or top): the nearer line, the lower one on a tie or when the higher would reach the far edge.
void snapNearEdge(double& corner, double& extent, double step)
{
    const double e = corner;
    // The opposite edge is fixed before the corner moves, so that the extent can be recomputed
    // from it.
    const double far = corner + extent;
    if (e < 0)
        corner = 0;
    else {
        const GridLines lines = linesAround(e, step);
        // With step 2, an edge at 7.5 and far at 12 goes to 8; with far at 7.9 it goes to 6, since
        // 8 would leave a negative extent.
        if (std::abs(lines.hi - e) > std::abs(lines.lo - e) || lines.hi >= far)
            corner = Utils::RoundPosition(lines.lo);
        else
            corner = Utils::RoundPosition(lines.hi);
    }
    extent = Utils::RoundPosition(far - corner);
}

/// A far edge (right or bottom): the nearer line when it stays past the near edge, else the higher line.
void snapFarEdge(double corner, double& extent, double step, double floor)
{
    const double e = corner + extent;
    double edge = floor;
    if (!(e > floor)) {
        const GridLines lines = linesAround(e, step);
        // The lower line must lie strictly past the near edge, or the station would shrink to
        // nothing. With step 2 and e = 6.3, a corner at 5 gives edge 6, but a corner at 6 gives
        // edge 8.
        edge = std::abs(lines.hi - e) > std::abs(lines.lo - e) && corner < lines.lo ? lines.lo : lines.hi;
    }
    extent = Utils::RoundPosition(edge - corner);
}

} // namespace

double LayoutGridStep(const models::Layout& layout)
{
    return positiveOrOne(layout.ExtendedValue().FindNumber("gridSize"));
}

double LayoutFontFactor(const models::Layout& layout)
{
    return positiveOrOne(layout.ExtendedValue().FindNumber("fontHeight"));
}

CellBox SnapMovedStation(const CellBox& box, double step)
{
    const std::array<FloatPoint, 4> corners = {
        FloatPoint{static_cast<float>(box.X), static_cast<float>(box.Y)},
        FloatPoint{static_cast<float>(box.X + box.H), static_cast<float>(box.Y)},
        FloatPoint{static_cast<float>(box.X), static_cast<float>(box.Y + box.V)},
        FloatPoint{static_cast<float>(box.X + box.H), static_cast<float>(box.Y + box.V)},
    };
    std::size_t best = 0;
    FloatPoint target = corners[0];
    double bestDistance = std::numeric_limits<double>::max();
    for (std::size_t corner = 0; corner < corners.size(); ++corner) {
        const double cx = corners[corner].x;
        const double cy = corners[corner].y;
        const GridLines columns = linesAround(cx, step);
        const GridLines rows = linesAround(cy, step);
        const std::array<FloatPoint, 4> candidates = {
            FloatPoint{static_cast<float>(columns.lo), static_cast<float>(rows.lo)},
            FloatPoint{static_cast<float>(columns.hi), static_cast<float>(rows.lo)},
            FloatPoint{static_cast<float>(columns.lo), static_cast<float>(rows.hi)},
            FloatPoint{static_cast<float>(columns.hi), static_cast<float>(rows.hi)},
        };
        for (const FloatPoint& candidate : candidates) {
            const double dx = cx - candidate.x;
            const double dy = cy - candidate.y;
            const double distance = std::sqrt(dx * dx + dy * dy);
            // The strict comparison keeps the first of equally near pairs, which makes the order
            // of both arrays the tie rule.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = corner;
                target = candidate;
            }
        }
    }
    const bool right = best == 1 || best == 3;
    const bool lower = best == 2 || best == 3;
    CellBox snapped = box;
    // The target belongs to the winning corner, so the size is taken off to get back to the top
    // left. With step 1, Y on a line, X 1.4 and H 2.5, the right edge at 3.9 wins with 4 and X
    // becomes 1.5.
    snapped.X = Utils::RoundPosition(right ? target.x - box.H : target.x);
    snapped.Y = Utils::RoundPosition(lower ? target.y - box.V : target.y);
    return snapped;
}

CellBox SnapResizedStation(const CellBox& box, double step, ResizedEdges edges, double floorWidth, double floorHeight)
{
    CellBox snapped = box;
    // Position and extent change together, so a far edge starts from the near edge already
    // snapped.
    if (edges.left)
        snapNearEdge(snapped.X, snapped.H, step);
    if (edges.right)
        snapFarEdge(snapped.X, snapped.H, step, floorWidth);
    if (edges.top)
        snapNearEdge(snapped.Y, snapped.V, step);
    if (edges.bottom)
        snapFarEdge(snapped.Y, snapped.V, step, floorHeight);
    return snapped;
}

CellPoint SnapNodeToGrid(CellPoint node, double step, double floorWidth, double floorHeight)
{
    // Whole grid steps, so that a node just before the floor's left or top edge goes to 0 and not to -0.
    const GridLines columns = linesAround(node.x, step);
    const GridLines rows = linesAround(node.y, step);
    const double x0 = columns.lo;
    // Only the higher line is capped: on a floor 10 wide with step 1, a node at 9.7 lies between 9
    // and 10, the cap turns 10 into 9, and the node lands on 9.
    const double x1 = std::min(columns.hi, floorWidth - step);
    const double y0 = rows.lo;
    const double y1 = std::min(rows.hi, floorHeight - step);
    const std::array<CellPoint, 4> candidates = {CellPoint{x0, y0}, CellPoint{x1, y0}, CellPoint{x0, y1},
                                                 CellPoint{x1, y1}};
    CellPoint best = candidates[0];
    double bestDistance = std::numeric_limits<double>::max();
    for (const CellPoint& candidate : candidates) {
        const double dx = candidate.x - node.x;
        const double dy = candidate.y - node.y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

namespace {

/// Two stations closer than a gap: edge to edge, the ports of one would stand on the other.
bool crowds(const CellBox& a, const CellBox& b, double gap)
{
    // The strict comparisons let a distance of exactly one gap pass: with gap 1, a station ending
    // at 4 and one starting at 5 do not crowd each other.
    return a.X < b.X + b.H + gap && b.X - gap < a.X + a.H && a.Y < b.Y + b.V + gap && b.Y - gap < a.Y + a.V;
}

/// The corner that puts the station's middle nearest to a coordinate, on the grid and, when it fits, on the floor.
double centredCorner(double middle, double extent, double step, double floor)
{
    double corner = step * std::round((middle - extent / 2) / step);
    // This test also keeps the clamp's upper bound from falling below 0. For middle 5, extent 3
    // and step 1 the corner rounds from 3.5 to 4, and a floor of 6 pulls it back to 3.
    if (extent <= floor)
        corner = std::clamp(corner, 0.0, step * std::floor((floor - extent) / step));
    return Utils::RoundPosition(std::max(corner, 0.0));
}

} // namespace

CellBox FreeStationBox(CellPoint centre, double width, double depth, const std::vector<CellBox>& taken, double step,
                       double floorWidth, double floorHeight)
{
    const CellBox home{centredCorner(centre.x, width, step, floorWidth),
                       centredCorner(centre.y, depth, step, floorHeight), width, depth};
    const auto fits = [&](const CellBox& box) {
        // A station larger than the floor is excused from the far edge on that axis; otherwise no
        // position could pass.
        const bool onFloor = box.X >= 0 && box.Y >= 0 && (width > floorWidth || box.X + width <= floorWidth) &&
                             (depth > floorHeight || box.Y + depth <= floorHeight);
        return onFloor && std::ranges::none_of(taken, [&](const CellBox& other) { return crowds(box, other, step); });
    };
    const auto distance = [&](const CellBox& box) {
        return std::hypot(box.X + width / 2 - centre.x, box.Y + depth / 2 - centre.y);
    };
    const int rings = TruncateToInt(std::ceil(std::max(floorWidth, floorHeight) / step)) + 1;
    for (int ring = 0; ring <= rings; ++ring) {
        std::optional<CellBox> best;
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx) {
                // Only the border of the square is tried, since smaller rings covered its inside;
                // ring 0 is home itself.
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                const CellBox box{Utils::RoundPosition(home.X + dx * step), Utils::RoundPosition(home.Y + dy * step),
                                  width, depth};
                if (fits(box) && (!best || distance(box) < distance(*best)))
                    best = box;
            }
        if (best)
            return *best;
    }
    return home;
}

} // namespace quorvik::app
