#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace quorvik::app {

/// Where what the playback draws on a station goes so that the station's name stays readable: the name keeps its
/// place on the floor, and the station's count and the assets standing there make way for it. All rectangles are
/// in one coordinate system, the station's box among them.
namespace NameClearance {

/// The room kept between the name and what makes way for it.
constexpr double GAP = 1.0;

/// The station's count of parts: in the box's upper right corner, else its lower right corner, where the name and
/// the glyphs of the station's ports leave room; else just right of the box, level with its top, and right of
/// whatever of the name and the glyphs stands there; and where that leaves the floor, just left of the box and of
/// whatever stands there, if that keeps the count on the floor. `blank` is the part of the count's line that holds
/// no ink (figures have no descenders): only the ink must stay clear.
QRectF PlaceCount(QSizeF count, const QMarginsF& blank, const QRectF& box, const QRectF& name,
                  const std::vector<QRectF>& glyphs, const QRectF& floor);

/// How far an asset's icon that stands on the station moves so as not to cover the name: not at all when it
/// leaves the name free; else under the name or over it, within the box; else beside the name, within the box;
/// and where the box has no such room, over the name and the box's top, or else under them both, whichever of
/// the two keeps the icon on the floor. Where neither does, the icon stays where it stands: a floor that grew for
/// it would shift the whole view.
QPointF MoveIcon(const QRectF& icon, const QRectF& box, const QRectF& name, const QRectF& floor);

} // namespace NameClearance

} // namespace quorvik::app
