/*
 * Gives the boxes of the process diagram their shared look and turns mouse events into drag and
 * hover steps. A left press starts a gesture, each move passes on the pointer's step, and a
 * release completes it only if the pointer moved. When the box belongs to a multiple selection,
 * the steps go to the pane instead. Hovering sets the project pane's active box through
 * makeActive, except in move mode, when the active box must stay as it is.
 */
#include "app/process/process_box.h"

#include "app/controls/document_text.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/process/module_process_element.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"
#include "app/shell/project_pane.h"

#include <QGraphicsSceneMouseEvent>

namespace quorvik::app {

const QColor ProcessBox::RED(255, 0, 0);
const QColor ProcessBox::WHITE(255, 255, 255);
const QColor ProcessBox::LIGHT_YELLOW(255, 255, 224);
const QColor ProcessBox::TEXT(0x1f, 0x23, 0x28);
const QColor ProcessBox::DIM_TEXT(0x55, 0x5b, 0x63);

ProcessBox::ProcessBox(ProcessPane& parent, const ProductionStyle::ColorStyle& style)
    : MyParent(&parent), MyColorStyle(style)
{
    // Above the arrows that join the boxes.
    setZValue(1);
}

// Runs clockwise from the end of the top left corner. A radius of 0 gives a square corner, because
// its arc has no size. Radii are not limited here, so two on one side must not exceed its length.
QPainterPath ProcessBox::RoundedPath(const QRectF& box, Corners corners)
{
    // The side of the square around a corner's full circle, which is what arcTo takes; not the
    // radius squared.
    const auto square = [](double radius) { return 2 * radius; };
    QPainterPath path;
    path.moveTo(box.left() + corners.topLeft, box.top());
    path.lineTo(box.right() - corners.topRight, box.top());
    // Angles count counter-clockwise from three o'clock, so a sweep of -90 turns clockwise. With
    // right 100, top 0 and radius 10, the square spans 80 to 100 by 0 to 20 and the arc goes from
    // (90, 0) to (100, 10).
    path.arcTo(
        QRectF(box.right() - square(corners.topRight), box.top(), square(corners.topRight), square(corners.topRight)),
        90, -90);
    path.lineTo(box.right(), box.bottom() - corners.bottomRight);
    path.arcTo(QRectF(box.right() - square(corners.bottomRight), box.bottom() - square(corners.bottomRight),
                      square(corners.bottomRight), square(corners.bottomRight)),
               0, -90);
    path.lineTo(box.left() + corners.bottomLeft, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - square(corners.bottomLeft), square(corners.bottomLeft),
                      square(corners.bottomLeft)),
               270, -90);
    path.lineTo(box.left(), box.top() + corners.topLeft);
    path.arcTo(QRectF(box.left(), box.top(), square(corners.topLeft), square(corners.topLeft)), 180, -90);
    path.closeSubpath();
    return path;
}

QFont ProcessBox::NameFont()
{
    QFont font;
    font.setPointSizeF(9);
    font.setBold(true);
    return font;
}

QFont ProcessBox::SmallFont()
{
    QFont font;
    font.setPointSizeF(7.5);
    return font;
}

QString ProcessBox::Text(const std::optional<std::string>& value)
{
    return TextOf(value);
}

void ProcessBox::SetIsHighlight(bool highlight)
{
    _isHiglight = highlight;
    update();
}

void ProcessBox::SetIsSelect(bool select)
{
    _isSelect = select;
    update();
}

void ProcessBox::SetPanelSize(double width, double height)
{
    PanelWidth = width;
    PanelHeight = height;
}

// Moves the box on screen only; the model's position is not written.
void ProcessBox::MoveElement(double dx, double dy)
{
    X += dx;
    Y += dy;
    FloatingContent_MoveElement(dx, dy);
    setPos(X, Y);
    Q_EMIT BoxChanged();
}

ProjectPane* ProcessBox::projectPane() const
{
    return MyParent ? MyParent->MyProjectPane() : nullptr;
}

bool ProcessBox::moveMode() const
{
    const ProjectPane* pane = projectPane();
    return pane && pane->IsMovable();
}

double ProcessBox::zoom() const
{
    return MyParent ? MyParent->ZoomFactor() : 1;
}

void ProcessBox::Target_ManipulationStarted()
{
    if (!MyParent || MyParent->IsScroll)
        return;
    if (InMultipleSelection()) {
        MyParent->AllSelectedElement_ManipulationStarted();
        return;
    }
    // A gesture that resizes the box must not move it as well.
    if (!IsResizable)
        IsMovable = true;
}

void ProcessBox::Target_ManipulationDelta(QPointF delta)
{
    if (!MyParent)
        return;
    if (InMultipleSelection()) {
        MyParent->AllSelectedElement_ManipulationDelta(delta);
        return;
    }
    // The step is first cut to what the panel allows, and only that part is applied. If (10, 0) is
    // cut to (6, 0), the box gets 6 and then stays put until a new press sets IsMovable again.
    const QPointF allowed = FloatingContent_CalcDistance(delta, zoom());
    FloatingContent_ManipulationDelta(allowed, zoom());
    // A step cut short at the panel's edge ends the moving for the rest of the gesture.
    if (allowed.x() != delta.x() || allowed.y() != delta.y())
        IsMovable = false;
}

void ProcessBox::Target_ManipulationCompleted()
{
    // In move mode the drag is aimed at the floor plan, so no position is written for one box or
    // for a selection.
    if (!MyParent || moveMode())
        return;
    if (InMultipleSelection())
        MyParent->AllSelectedElement_ManipulationCompleted();
    else
        completeDrag();
}

void ProcessBox::Target_PointerEntered()
{
    _pointerOver = true;
    update();
}

void ProcessBox::Target_PointerExited()
{
    _pointerOver = false;
    update();
    ProjectPane* pane = projectPane();
    if (!pane)
        return;
    // The marks go even in move mode, but the active boxes are kept then, as the pointer has to
    // leave the box that is being carried.
    pane->Unmapping_Process();
    if (pane->IsMovable())
        return;
    pane->ActiveProcessElement = nullptr;
    pane->ActiveSingleProcessElement = nullptr;
    pane->ActiveModuleProcessElement = nullptr;
    unsetCursor();
}

void ProcessBox::Target_PointerMoved()
{
    ProjectPane* pane = projectPane();
    if (!pane || pane->IsMovable())
        return;
    // Clears the floor plan's active elements along with the boxes, so that the box set by
    // makeActive is the only one left of these six.
    pane->ActiveProcessElement = nullptr;
    pane->ActiveSingleProcessElement = nullptr;
    pane->ActiveModuleProcessElement = nullptr;
    pane->ActiveNodeElement = nullptr;
    pane->ActivePortElement = nullptr;
    pane->ActiveStationElement = nullptr;
    makeActive(*pane);
}

void ProcessBox::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Ignoring the press lets Qt offer it to the items below, and this box then gets no moves or
    // release for it.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Passed in the parent's coordinates, the same ones in which X and Y are kept.
    FloatingContent_PointerPressed(mapToParent(event->pos()));
    Target_ManipulationStarted();
    // Screen positions stay steady while the box moves under the pointer; positions relative to
    // the box would shift with it.
    _lastScreen = event->screenPos();
    _dragging = false;
    event->accept();
}

void ProcessBox::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF screen = event->screenPos();
    const QPointF delta = screen - _lastScreen;
    // Taken at every event, so each delta is the step since the last one and not the distance from
    // the press.
    _lastScreen = screen;
    if (delta.isNull())
        return;
    _dragging = true;
    Target_ManipulationDelta(delta);
}

void ProcessBox::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    // A click without a move is no drag: it neither writes the position nor keeps the selection.
    if (_dragging)
        Target_ManipulationCompleted();
    _dragging = false;
    // Cleared after a plain click too, since the press alone may have set it.
    IsMovable = false;
}

void ProcessBox::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    Target_PointerEntered();
}

void ProcessBox::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent::hoverMoveEvent(event);
    // Done on each move and not just on entry, so a box already under the pointer becomes active
    // once move mode ends.
    Target_PointerMoved();
}

void ProcessBox::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent::hoverLeaveEvent(event);
    Target_PointerExited();
}

} // namespace quorvik::app
