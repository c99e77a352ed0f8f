#pragma once

#include <vector>

namespace quorvik::models {
class Layout;
} // namespace quorvik::models

namespace quorvik::app {

/// The layout's alignment step in grid cells ("gridSize"); 1 when it is missing or not a positive number.
double LayoutGridStep(const models::Layout& layout);
/// The layout's display factor for names and glyphs ("fontHeight"); 1 when it is missing or not a positive number.
double LayoutFontFactor(const models::Layout& layout);

/// A station's rectangle in grid cells.
struct CellBox
{
    double X = 0;
    double Y = 0;
    double H = 0;
    double V = 0;

    friend bool operator==(const CellBox&, const CellBox&) = default;
};

/// A dropped station, moved so that the corner nearest to a grid point lies on it (its size kept). Ties go to the
/// earlier corner (top left, top right, bottom left, bottom right) and the earlier grid point.
CellBox SnapMovedStation(const CellBox& box, double step);

/// The edges being dragged.
struct ResizedEdges
{
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
};

/// A resized station with each dragged edge on a grid line (left, right, top, bottom in turn); a right or bottom
/// edge beyond the floor stops at the floor's edge (`floorWidth`, `floorHeight` in grid cells).
CellBox SnapResizedStation(const CellBox& box, double step, ResizedEdges edges, double floorWidth, double floorHeight);

/// A node position snapped to the nearest of the four grid points around it; the far points are held one step
/// inside the floor. Ties go to the earlier point.
struct CellPoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};
CellPoint SnapNodeToGrid(CellPoint node, double step, double floorWidth, double floorHeight);

/// Where a station made without a pointer goes: as near as the grid allows to having its centre at `centre`, a grid
/// step clear of every station of `taken`, and on the floor when it fits there. The search goes outwards one ring of
/// grid steps at a time and takes the candidate of the ring whose centre lies nearest; on a full floor the station goes
/// to the centre all the same.
CellBox FreeStationBox(CellPoint centre, double width, double depth, const std::vector<CellBox>& taken, double step,
                       double floorWidth, double floorHeight);

} // namespace quorvik::app
