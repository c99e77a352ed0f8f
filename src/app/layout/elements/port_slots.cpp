#include "app/layout/elements/port_slots.h"

#include "models/document/document.h"

#include <cmath>

namespace quorvik::app {
namespace {

constexpr double GLYPH_DEPTH = PortGlyph::VIEW_HEIGHT;

/// A side longer than this many cells is no station a floor holds but a damaged file: its outline would take more
/// memory than the machine has.
constexpr double MAX_SIDE_CELLS = 100'000;
/// Beyond this a step of one cell is lost in the rounding of the position, and the walk would never end.
constexpr double MAX_CORNER = 1e12;

/// The outline can be walked a cell at a time, in a bounded number of steps.
bool walkable(const models::Station& station)
{
    const auto within = [](double value, double bound) { return std::isfinite(value) && std::abs(value) <= bound; };
    return within(station.X(), MAX_CORNER) && within(station.Y(), MAX_CORNER) && within(station.H(), MAX_SIDE_CELLS) &&
           within(station.V(), MAX_SIDE_CELLS);
}

/// Appends the places of one place of the outline walk: a corner gives two, a side one, the inside none.
void appendSlotsAt(std::vector<PortPoint>& places, const models::Station& station, double i, double j, double x,
                   double y, bool lastColumn, bool lastRow)
{
    const double left = station.X() - GLYPH_DEPTH;
    const double top = station.Y() - GLYPH_DEPTH;
    const bool firstColumn = i == 0;
    const bool firstRow = j == 0;
    if (firstColumn && firstRow) {
        places.emplace_back(0, -1, x, top, PortDirection::TOP);
        places.emplace_back(-1, 0, left, y, PortDirection::LEFT);
    } else if (firstColumn && lastRow) {
        places.emplace_back(-1, j, left, y, PortDirection::LEFT);
        places.emplace_back(0, j, x, y - GLYPH_DEPTH, PortDirection::BOTTOM);
    } else if (lastColumn && firstRow) {
        places.emplace_back(i, -1, x, top, PortDirection::TOP);
        places.emplace_back(i, 0, x - GLYPH_DEPTH, y, PortDirection::RIGHT);
    } else if (lastColumn && lastRow) {
        places.emplace_back(i, j, x - GLYPH_DEPTH, y, PortDirection::RIGHT);
        places.emplace_back(i, j, x, y - GLYPH_DEPTH, PortDirection::BOTTOM);
    } else if (firstColumn) {
        places.emplace_back(-1, j, left, y, PortDirection::LEFT);
    } else if (firstRow) {
        places.emplace_back(i, -1, x, top, PortDirection::TOP);
    } else if (lastColumn) {
        places.emplace_back(i, j, x - GLYPH_DEPTH, y, PortDirection::RIGHT);
    } else if (lastRow) {
        places.emplace_back(i, j, x, y - GLYPH_DEPTH, PortDirection::BOTTOM);
    }
}

} // namespace

PortPoint::PortPoint(double xi, double yi, double px, double py, PortDirection side)
    : xIndex(xi), yIndex(yi), x(px), y(py), direction(side)
{
    const bool across = side == PortDirection::TOP || side == PortDirection::BOTTOM;
    center = across ? FloatPoint{static_cast<float>(x + PortGlyph::VIEW_WIDTH * 0.5),
                                 static_cast<float>(y + PortGlyph::VIEW_HEIGHT)}
                    : FloatPoint{static_cast<float>(x + PortGlyph::VIEW_HEIGHT),
                                 static_cast<float>(y + PortGlyph::VIEW_WIDTH * 0.5)};
}

std::vector<PortPoint> OutlineSlots(const models::Station& station)
{
    std::vector<PortPoint> places;
    if (!walkable(station))
        return places;
    const double right = station.X() + station.H();
    const double bottom = station.Y() + station.V();
    // Columns and rows advance a whole cell at a time from the corner, and the last one lies on the far side.
    double x = station.X();
    double i = 0;
    for (bool lastColumn = false; !lastColumn;) {
        if (x >= right) {
            x = right;
            i = station.H();
            lastColumn = true;
        }
        if (i == 0 || lastColumn) {
            double y = station.Y();
            double j = 0;
            for (bool lastRow = false; !lastRow;) {
                if (y >= bottom) {
                    y = bottom;
                    j = station.V();
                    lastRow = true;
                }
                appendSlotsAt(places, station, i, j, x, y, lastColumn, lastRow);
                y += 1.0;
                j += 1.0;
            }
        } else if (station.Y() >= bottom) {
            // A column in the middle has places only on the top and bottom sides.
            appendSlotsAt(places, station, i, station.V(), x, bottom, false, true);
        } else {
            appendSlotsAt(places, station, i, 0, x, station.Y(), false, false);
            appendSlotsAt(places, station, i, station.V(), x, bottom, false, true);
        }
        x += 1.0;
        i += 1.0;
    }
    return places;
}

List<Ref<models::Port>> PortsOnSlots(const models::Station& station, const std::vector<PortPoint>& places)
{
    return station.Ports().Where([&](const Ref<models::Port>& port) {
        return std::ranges::any_of(
            places, [&](const PortPoint& slot) { return slot.xIndex == port->X() && slot.yIndex == port->Y(); });
    });
}

void MarkOccupiedSlots(std::vector<PortPoint>& places, const std::vector<std::pair<double, double>>& glyphCorners)
{
    constexpr double near = PortGlyph::POINT_DEFLECTION;
    for (const auto& [x, y] : glyphCorners)
        for (PortPoint& slot : places)
            if (x - near <= slot.x && slot.x <= x + near && y - near <= slot.y && slot.y <= y + near)
                slot.existPort = true;
}

std::pair<double, double> PortGlyphCorner(const models::Station& station, const models::Port& port)
{
    const auto along = [](double corner, double extent, double offset) {
        if (offset == -1)
            return corner - GLYPH_DEPTH;
        if (offset == extent)
            return corner + offset - GLYPH_DEPTH;
        return corner + offset;
    };
    return {along(station.X(), station.H(), port.X()), along(station.Y(), station.V(), port.Y())};
}

std::optional<PortDirection> PortSide(const models::Station& station, const models::Port& port)
{
    if (port.Y() == -1)
        return PortDirection::TOP;
    if (port.Y() == station.V())
        return PortDirection::BOTTOM;
    if (port.X() == -1)
        return PortDirection::LEFT;
    if (port.X() == station.H())
        return PortDirection::RIGHT;
    return std::nullopt;
}

} // namespace quorvik::app
