#pragma once

#include "base/list.h"
#include "base/ref.h"

#include <optional>
#include <utility>
#include <vector>

namespace quorvik::models {
class Port;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// The side of its station that a port faces.
enum class PortDirection
{
    TOP = 0,
    BOTTOM = 1,
    LEFT = 2,
    RIGHT = 3,
};

/// How a port glyph sits on its station's outline, in grid cells.
struct PortGlyph
{
    /// Its length along the side.
    static constexpr double VIEW_WIDTH = 1.0;
    /// Half its depth across the side: the distance from the outline to a top or left glyph's corner.
    static constexpr double VIEW_HEIGHT = 0.3;
    /// How near a glyph must stand to a slot to occupy it.
    static constexpr double POINT_DEFLECTION = 0.001;
};

/// A point in single precision, as the slot centres and snap corners are kept.
struct FloatPoint
{
    float x = 0;
    float y = 0;
};

/// One place on a station's outline where a port can stand.
struct PortPoint
{
    PortPoint(double xIndex, double yIndex, double x, double y, PortDirection direction);

    /// The port's stored X and Y when it stands here (relative to the station).
    double xIndex;
    double yIndex;
    /// The glyph's corner when it stands here, in grid cells.
    double x;
    double y;
    bool existPort = false;
    PortDirection direction;
    /// Where the glyph meets the outline.
    FloatPoint center;
};

/// The slots of a station's outline: a column at every whole cell from the left side (and one at the right side),
/// each from top to bottom, with the slots of the sides that column touches. A station of whole size H x V has
/// 2 (H + V) + 4 of them. No slot is marked occupied. A station of a damaged file, a side of more than 100,000 cells or
/// a corner so far out that a cell's step is lost, has none.
std::vector<PortPoint> OutlineSlots(const models::Station& station);

/// The station's ports, in their order, whose stored X and Y are exactly those of a slot.
List<Ref<models::Port>> PortsOnSlots(const models::Station& station, const std::vector<PortPoint>& places);

/// Marks every slot whose glyph corner lies within POINT_DEFLECTION of one of the glyph corners given.
void MarkOccupiedSlots(std::vector<PortPoint>& places, const std::vector<std::pair<double, double>>& glyphCorners);

/// The glyph corner of a port from its stored X and Y: an end of a side stands VIEW_HEIGHT off the outline.
std::pair<double, double> PortGlyphCorner(const models::Station& station, const models::Port& port);

/// The side a port faces, read from its stored X and Y (top, bottom, left, right, the first that holds); none when
/// the port stands on no side.
std::optional<PortDirection> PortSide(const models::Station& station, const models::Port& port);

} // namespace quorvik::app
