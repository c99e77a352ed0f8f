/*
 * Carries a station through a pointer gesture, from press to drop. The press collects the port
 * views, the first move starts the gesture, each move feeds it a screen step, and the release
 * completes it. A station in a wider selection hands these steps to the pane; otherwise it runs
 * its own Station_ methods. IsResizable and IsMovable decide between resizing and moving. During
 * the drag the view's pixels are written back to the station in cells, and the drop settles the
 * box before ports and links follow.
 */
#include "app/controls/value_helpers.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QGraphicsSceneMouseEvent>

namespace quorvik::app {

// Scene pixels per grid cell: with a scale of 20, an X of 120 is cell 6.
double StationElement::pixelScale() const
{
    return _parent ? _parent->PixelScale : LayoutPane::DEFAULT_PIXEL_SCALE;
}

double StationElement::zoom() const
{
    return _parent ? _parent->ZoomFactor() : Scale();
}

bool StationElement::inSelectionGesture() const
{
    if (!_parent || !_parent->SelectedStationElementList.contains(this))
        return false;
    return _parent->SelectedStationElementList.size() >= 2 || !_parent->SelectedNodeElementList.isEmpty() ||
           !_parent->SelectedArcList.empty();
}

// ---- Mouse: a press, moves and a release make one gesture.

void StationElement::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (_parent) {
        PortElements.clear();
        for (PortElement* port : _parent->GetPortElements(this))
            PortElements.emplace_back(port);
    }
    FloatingContent_PointerPressed(mapToParent(event->pos()));
    // Stations of a multiple selection move together and are never resized.
    if (_parent && _parent->SelectedStationElementList.contains(this) &&
        _parent->SelectedStationElementList.size() >= 2)
        IsResizable = false;
    _pressed = true;
    _started = false;
    _lastScreen = event->screenPos();
    event->accept();
}

void StationElement::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!_pressed)
        return;
    // Starting waits for the first move, so a plain click leaves the ports' links untouched and
    // completes nothing.
    if (!_started) {
        _started = true;
        Target_ManipulationStarted();
    }
    // A resize follows the pointer itself; a move follows the gesture's steps.
    FloatingContent_PointerMoved(mapToParent(event->pos()));
    // During the drag a resize reaches the station here, since Station_ManipulationDelta returns
    // at once while IsResizable holds.
    writeResizeBack();
    const QPointF screen = event->screenPos();
    const QPointF translation = screen - _lastScreen;
    _lastScreen = screen;
    Target_ManipulationDelta(translation);
}

void StationElement::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!_pressed) {
        event->ignore();
        return;
    }
    _pressed = false;
    // The completion reads IsMovable and IsResizable before the release clears them.
    if (_started)
        Target_ManipulationCompleted();
    _started = false;
    FloatingContent_PointerReleased();
}

void StationElement::Target_ManipulationStarted()
{
    if (!_parent || projectPane() == nullptr || transportWorkOpen() || _parent->IsScroll)
        return;
    if (inSelectionGesture())
        _parent->AllSelectedElement_ManipulationStarted();
    else
        Station_ManipulationStarted();
}

void StationElement::Target_ManipulationDelta(QPointF translation)
{
    if (!_parent || _parent->IsScroll)
        return;
    if (inSelectionGesture()) {
        _parent->AllSelectedElement_ManipulationDelta(translation);
        _parent->SetStationInfo(*_station);
        return;
    }
    const QPointF distance = FloatingContent_CalcDistance(translation, zoom());
    Station_ManipulationDelta(distance);
    // At the floor's edge the rest of the gesture no longer moves the box, and its drop does not snap.
    if (distance != translation)
        IsMovable = false;
    _parent->SetStationInfo(*_station);
}

void StationElement::Target_ManipulationCompleted()
{
    if (!_parent || _parent->IsScroll)
        return;
    if (inSelectionGesture())
        _parent->AllSelectedElement_ManipulationCompleted();
    else
        Station_ManipulationCompleted();
}

// ---- One station's gesture

void StationElement::Station_ManipulationStarted()
{
    // Taken again because a group drag also starts stations that received no press of their own.
    if (_parent) {
        PortElements.clear();
        for (PortElement* port : _parent->GetPortElements(this))
            PortElements.emplace_back(port);
    }
    if (!IsResizable)
        IsMovable = true;
    // The ports' links are searched again at the drop.
    for (const QPointer<PortElement>& port : std::vector(PortElements)) {
        if (!port)
            continue;
        port->MyPort()->SetPn(nullptr);
        port->MyPort()->SetNx(std::nullopt);
        port->MyPort()->SetNy(std::nullopt);
        // The line goes with the link. deleteLater leaves its destruction to the event loop, and
        // the pointer is cleared at once so that the dying line is no longer reached through the
        // port.
        if (port->PnLineElement) {
            port->PnLineElement->Remove();
            port->PnLineElement->deleteLater();
            port->PnLineElement = nullptr;
        }
    }
}

void StationElement::Station_ManipulationDelta(QPointF distance)
{
    if (IsResizable)
        return;
    FloatingContent_ManipulationDelta(distance, zoom());
    if (!IsMovable)
        return;
    const double s = pixelScale();
    const double x = X / s;
    const double y = Y / s;
    // Old minus new, so it must be taken before SetX and SetY: a stored X of 5 and a view at 5.6
    // give -0.6. Since the stored corner is rounded and x is not, what rounding drops is made up
    // in the next step's difference.
    const double dx = _station->X() - x;
    const double dy = _station->Y() - y;
    _station->SetX(Utils::RoundPosition(x));
    _station->SetY(Utils::RoundPosition(y));
    // Walks a copy, so a change to PortElements during the calls cannot break the loop; a port
    // view deleted meanwhile reads as null.
    for (const QPointer<PortElement>& port : std::vector(PortElements)) {
        if (!port)
            continue;
        port->SetPortMovement(dx, dy, s);
        port->OnSizeUpdated();
    }
}

void StationElement::writeResizeBack()
{
    if (!IsResizable)
        return;
    const double s = pixelScale();
    const double x = X / s;
    const double y = Y / s;
    const double dx = _station->X() - x;
    const double dy = _station->Y() - y;
    _station->SetX(Utils::RoundPosition(x));
    _station->SetY(Utils::RoundPosition(y));
    _station->SetH(Utils::RoundPosition(H / s));
    _station->SetV(Utils::RoundPosition(V / s));
    // Ports on the right and bottom sides go back onto them at the drop.
    for (const QPointer<PortElement>& port : std::vector(PortElements))
        if (port)
            port->SetPortMovement(dx, dy, s);
}

void StationElement::Station_ManipulationCompleted(bool relink)
{
    const double s = pixelScale();
    const bool align = _parent && _parent->DrawGridFlg && _parent->DoAlignGrid;
    const double step = _parent && _parent->MyLayout ? LayoutGridStep(*_parent->MyLayout) : 1.0;
    const CellBox box{_station->X(), _station->Y(), _station->H(), _station->V()};
    const bool snapMove = IsMovable && align;
    if (snapMove) {
        const CellBox snapped = SnapMovedStation(box, step);
        _station->SetX(snapped.X);
        _station->SetY(snapped.Y);
        SetBox(s * snapped.X, s * snapped.Y, H, V);
    }
    const bool resized = IsResizable;
    if (resized) {
        // The floor's size is passed in cells like the box: 2000 pixels at a scale of 20 are 100.
        // _parent needs no check of its own here, because align already implies that it is set.
        const CellBox snapped = align ? SnapResizedStation(box, step, {IsLeft, IsRight, IsTop, IsBottom},
                                                           _parent->GridSize_W / s, _parent->GridSize_H / s)
                                      : box;
        _station->SetX(snapped.X);
        _station->SetY(snapped.Y);
        _station->SetH(snapped.H);
        _station->SetV(snapped.V);
        // Without alignment the corner keeps its pixels, while the size is still redrawn from the
        // rounded cells.
        SetBox(align ? s * snapped.X : X, align ? s * snapped.Y : Y, s * snapped.H, s * snapped.V);
    }
    // Comes after the snap, so that a snapped corner past an edge is caught as well, and before
    // replacePorts, which reads the station's final corner and size.
    const bool pulledIn = pullIntoFloor();
    if (snapMove || resized || pulledIn)
        replacePorts();
    if (relink && _parent)
        _parent->ViewAllPortNodeAsync(true);
    FloatingContent_ManipulationCompleted();
    if (_parent)
        _parent->ClearSelectedStationCancelFlg = true;
}

bool StationElement::pullIntoFloor()
{
    // The view is kept on the floor when the gesture ends; a station made or dropped where it would stand out of the
    // floor goes with it, so that the floor stores what it shows.
    double x = std::max(X, 0.0);
    double y = std::max(Y, 0.0);
    // One larger than the floor keeps its place.
    if (H <= GetPanelWidth() && x > GetPanelWidth() - H)
        x = GetPanelWidth() - H;
    // With a floor 300 high and a station 40 high, y is at most 260; a station 350 high is held
    // only at the top, by the zero above.
    if (V <= GetPanelHeight() && y > GetPanelHeight() - V)
        y = GetPanelHeight() - V;
    // Exact comparison works because x and y are plain copies of X and Y unless a limit changed
    // them.
    if (x == X && y == Y)
        return false;
    const double s = pixelScale();
    _station->SetX(Utils::RoundPosition(x / s));
    _station->SetY(Utils::RoundPosition(y / s));
    SetBox(s * _station->X(), s * _station->Y(), H, V);
    return true;
}

// Works from each port's Direction, which names the side even when a resize has left the stored X
// or Y short of it. The position along the side is kept as stored.
void StationElement::replacePorts()
{
    CreateLatestPortPoint(false);
    const double s = pixelScale();
    const models::Station& S = *_station;
    constexpr double D = PortElement::VIEW_HEIGHT;
    for (const QPointer<PortElement>& element : std::vector(PortElements)) {
        if (!element)
            continue;
        models::Port& port = *element->MyPort();
        double x = 0;
        double y = 0;
        switch (element->Direction) {
        case PortDirection::TOP:
            x = S.X() + port.X();
            y = S.Y() - D;
            break;
        case PortDirection::BOTTOM:
            // A bottom port's Y is the station's height: after a resize from 4 to 6 it becomes 6
            // too, and with the station's Y at 2 the glyph's corner stands D above 8.
            port.SetY(S.V());
            x = S.X() + port.X();
            y = S.Y() + S.V() - D;
            break;
        case PortDirection::LEFT:
            x = S.X() - D;
            y = S.Y() + port.Y();
            break;
        case PortDirection::RIGHT:
            port.SetX(S.H());
            x = S.X() + S.H() - D;
            y = S.Y() + port.Y();
            break;
        }
        element->SetPortByViewXY(x, y, s);
        element->OnSizeUpdated();
    }
    // Comes last, since the label makes way for the ports where they now stand.
    LayOutTexts();
}

} // namespace quorvik::app
