/*
 * Lets the user drag or resize a box on a graphics scene, with X, Y, H and V as the true geometry
 * and the item's position as a copy of X and Y. A left press picks the mode: on an edge band of a
 * resizable box it sets IsResizable, elsewhere ManipulationStarted sets IsMovable. Moves then go
 * to PointerMoved in parent coordinates, or to ManipulationDelta in screen pixels divided by the
 * zoom. The release ends the mode and clamps a dragged box into its panel. Changes to the geometry
 * finish in commitPosition, whose BoxChanged lets listeners follow.
 */
#include "app/controls/floating_content.h"

#include "app/controls/edge_cursor.h"
#include "app/controls/value_helpers.h"

#include "base/rounding.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

#include <algorithm>

namespace quorvik::app {
namespace {

bool between(double low, double value, double high)
{
    return low <= value && value <= high;
}

} // namespace

FloatingContent::FloatingContent(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setAcceptHoverEvents(true);
}

void FloatingContent::SetBox(double x, double y, double width, double height)
{
    // boundingRect is computed from H and V, so the scene must be told before they change, or it
    // keeps a stale index and leaves traces of the old box.
    prepareGeometryChange();
    X = x;
    Y = y;
    H = width;
    V = height;
    commitPosition();
}

void FloatingContent::commitPosition()
{
    setPos(X, Y);
    Q_EMIT BoxChanged();
}

double FloatingContent::Scale() const
{
    if (scene() == nullptr || scene()->views().isEmpty())
        return 1;
    const double scale = scene()->views().front()->transform().m11();
    // A view that is mirrored or turned far enough has m11 at or below zero; 1 keeps the divisions
    // by the scale valid.
    return scale > 0 ? scale : 1;
}

void FloatingContent::FloatingContent_ManipulationStarted()
{
    if (!IsResizable)
        IsMovable = true;
}

QPointF FloatingContent::FloatingContent_CalcDistance(QPointF delta, double scale) const
{
    // The overshoot is worked out in scene pixels and given back in screen pixels. With X 10,
    // scale 2 and a delta of -40, nx is -10, so the result is 10 * 2 - 40 = -20, which brings X to
    // exactly 0.
    QPointF result = delta;
    const double nx = X + delta.x() / scale;
    const double ny = Y + delta.y() / scale;
    if (nx < 0)
        result.setX(RoundHalfEven((0 - nx) * scale + delta.x(), 5));
    if (nx > GetPanelWidth() - H)
        result.setX(RoundHalfEven(delta.x() - (H + nx - GetPanelWidth()) * scale, 5));
    if (ny < 0)
        result.setY((0 - ny) * scale + delta.y());
    if (ny > GetPanelHeight() - V)
        result.setY(delta.y() - (V + ny - GetPanelHeight()) * scale);
    return result;
}

void FloatingContent::FloatingContent_ManipulationDelta(QPointF delta, double scale)
{
    if (IsResizable || !IsMovable)
        return;
    // A box already at or beyond the left or top edge moves back in by the same amount instead of further out.
    auto follow = [](double position, double move) {
        if (move < 0 || (move > 0 && position > 0))
            return Utils::RoundPosition(position - move);
        if (move > 0)
            return Utils::RoundPosition(position + move);
        return position;
    };
    // The sign is turned, so a positive move means left or up. With X 3 and scale 2, dragging left
    // by 10 gives X -2, and the same step again gives 3. The right and bottom edges are not
    // checked until the drag completes.
    X = follow(X, -(delta.x() / scale));
    Y = follow(Y, -(delta.y() / scale));
    commitPosition();
}

void FloatingContent::FloatingContent_ManipulationCompleted()
{
    IsMovable = false;
    IsResizable = false;
    X = std::max(X, 0.0);
    Y = std::max(Y, 0.0);
    if (X > GetPanelWidth() - H)
        X = Utils::RoundPosition(GetPanelWidth() - H);
    if (Y > GetPanelHeight() - V)
        Y = Utils::RoundPosition(GetPanelHeight() - V);
    commitPosition();
}

void FloatingContent::FloatingContent_MoveElement(double dx, double dy)
{
    // X and Y stay behind and BoxChanged is not emitted, so the next commitPosition puts the item
    // back unless the caller has updated them.
    setPos(pos() + QPointF(dx, dy));
}

Qt::CursorShape FloatingContent::GetCoreCursorType(double x, double y)
{
    // During a resize the cursor and the edge flags stay as the press found them, even when the
    // pointer leaves the band.
    if (IsResizable)
        return DefaultCursor;
    const double r = ResizeRange;
    // With X 100, H 200 and a range of 8, the left band is 101 to 108 and the right one 292 to
    // 299.
    IsLeft = between(X + 1, x, X + r);
    IsRight = between(X + H - r, x, X + H - 1);
    IsTop = between(Y + 1, y, Y + r);
    IsBottom = between(Y + V - r, y, Y + V - 1);
    return EdgeCursor(IsLeft, IsRight, IsTop, IsBottom);
}

void FloatingContent::FloatingContent_PointerPressed(QPointF point)
{
    PointerPressedPt = point;
    IsMovable = false;
    // Must be cleared before GetCoreCursorType, which otherwise returns the old cursor without
    // testing the edges.
    IsResizable = false;
    if (!ResizableBorder) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    DefaultCursor = GetCoreCursorType(point.x(), point.y());
    setCursor(DefaultCursor);
    IsResizable = DefaultCursor != Qt::ArrowCursor;
}

void FloatingContent::FloatingContent_PointerMoved(QPointF point)
{
    if (ResizableBorder && !IsResizable)
        setCursor(GetCoreCursorType(point.x(), point.y()));
    if (!IsResizable)
        return;
    const double dx = PointerPressedPt.x() - point.x();
    const double dy = PointerPressedPt.y() - point.y();
    const bool vertical = ResizesHeight(DefaultCursor);
    const bool horizontal = ResizesWidth(DefaultCursor);
    prepareGeometryChange();
    if (vertical) {
        const double d = point.y() - PointerPressedPt.y();
        if (Y <= 0 && d < 0)
            return;
        if (IsTop) {
            if (V >= MIN_SIDE && V - d > MIN_SIDE) {
                V = Utils::RoundPosition(V - d);
                // dy is -d, so Y grows by what V loses and the bottom edge stays put: Y 100 and V
                // 50 dragged down by 10 become 110 and 40.
                Y = Utils::RoundPosition(Y - dy);
            }
        } else
            V = Utils::RoundPosition(std::max(V + d, MIN_SIDE));
    }
    if (horizontal) {
        const double d = point.x() - PointerPressedPt.x();
        if (X <= 0 && d < 0) {
            // A corner drag past the left edge still keeps the height it was just given.
            if (vertical)
                commitPosition();
            return;
        }
        if (IsLeft) {
            if (H >= MIN_SIDE && H - d > MIN_SIDE) {
                H = Utils::RoundPosition(H - d);
                X = Utils::RoundPosition(X - dx);
            }
        } else
            H = Utils::RoundPosition(std::max(H + d, MIN_SIDE));
    }
    // Each event applies only the distance since the last one.
    PointerPressedPt = point;
    commitPosition();
}

void FloatingContent::FloatingContent_PointerReleased()
{
    IsMovable = false;
    IsResizable = false;
    setCursor(Qt::ArrowCursor);
}

void FloatingContent::FloatingContent_PointerExited(bool stillPressed)
{
    if (stillPressed)
        return;
    IsResizable = false;
    setCursor(Qt::ArrowCursor);
}

void FloatingContent::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FloatingContent_PointerPressed(mapToParent(event->pos()));
    FloatingContent_ManipulationStarted();
    _lastScreen = event->screenPos();
    event->accept();
}

void FloatingContent::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (IsResizable)
        FloatingContent_PointerMoved(mapToParent(event->pos()));
    else {
        const QPointF screen = event->screenPos();
        FloatingContent_ManipulationDelta(screen - _lastScreen, Scale());
        _lastScreen = screen;
    }
}

void FloatingContent::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    // Read first because PointerReleased clears it. A plain click counts as a drag too, so it also
    // clamps and emits BoxChanged.
    const bool moved = IsMovable;
    FloatingContent_PointerReleased();
    if (moved) {
        IsMovable = true;
        FloatingContent_ManipulationCompleted();
    }
}

void FloatingContent::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    if (ResizableBorder && !IsResizable)
        setCursor(GetCoreCursorType(mapToParent(event->pos()).x(), mapToParent(event->pos()).y()));
}

void FloatingContent::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    FloatingContent_PointerExited(false);
}

} // namespace quorvik::app
