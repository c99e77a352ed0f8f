/*
 * Turns the raw mouse events of the scroller's viewport into the pane's gestures: Shift pans, Ctrl
 * starts arcs or zooms to a band, and a plain drag on free floor selects or offers to create a
 * station. viewportEvent converts each event into PointerArgs and calls the handlers in a fixed
 * order; returning true hides the event from the views, false lets them start their own drags. A
 * release is finished in floorReleased, once those drags have ended. The handlers share the band
 * in CurrentRect with its start in ClickPoint, the pan state in IsScroll, and the selection lists.
 */
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/elements/annotation_element.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/production/subdialog/working_position_dialog.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QInputDevice>
#include <QLabel>
#include <QMouseEvent>
#include <QPen>
#include <QPointingDevice>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvik::app {

namespace {

/// Whether a view's box holds the point, edges included.
bool boxHolds(const FloatingContent& view, QPointF point)
{
    // H is the extent along x and V the extent along y. With X 10 and H 20, every x from 10
    // through 30 is inside. Two views touching at 30 both hold that point, so the order in which
    // callers test views decides the hit.
    return view.X <= point.x() && point.x() <= view.X + view.H && view.Y <= point.y() && point.y() <= view.Y + view.V;
}

// Collects the direct children of the canvas that are of the wanted type; items nested deeper are
// not seen. The vector is a snapshot of plain pointers that own nothing, so use it at once and do
// not keep it.
template <class View>
std::vector<View*> canvasChildren(const QGraphicsItem& canvas)
{
    std::vector<View*> views;
    for (QGraphicsItem* child : canvas.childItems())
        if (auto* view = dynamic_cast<View*>(child))
            views.push_back(view);
    return views;
}

/// Whether two boxes overlap by a positive amount (touching edges do not).
bool overlaps(const QRectF& band, const FloatingContent& view)
{
    // Compares the distance of the centres with half the summed sizes, per axis. A band from 0 to
    // 10 and a view from 10 to 20 have centres 10 apart against a limit of 10, so they miss; a
    // view starting at 9 gives 9 against 10 and is hit.
    return std::abs((band.left() + band.width() / 2) - (view.X + view.H / 2)) < (view.H + band.width()) / 2 &&
           std::abs((band.top() + band.height() / 2) - (view.Y + view.V / 2)) < (view.V + band.height()) / 2;
}

const QColor BAND_COLOR(0xff, 0xd7, 0x00);
constexpr double BAND_THICKNESS = 2;

} // namespace

// The pane's overlay: it sees each pointer event of the floor before the views and the scene do.

LayoutPane::PointerArgs LayoutPane::pointerArgs(const QPointF& viewPosition, Qt::MouseButtons buttons,
                                                Qt::KeyboardModifiers modifiers, bool leftReleased) const
{
    PointerArgs args;
    // Position is in scene units and follows scroll and zoom, while PanePosition is in the pane's
    // own pixels, for placing menus and checking the pane's bounds. Mixing them up goes wrong as
    // soon as the floor is scrolled.
    args.Position = _scroller->mapToScene(viewPosition.toPoint());
    args.PanePosition = _scroller->viewport()->mapTo(this, viewPosition.toPoint());
    args.Buttons = buttons;
    args.Modifiers = modifiers;
    args.LeftButtonReleased = leftReleased;
    return args;
}

// Where views overlap, nodes win over ports, ports over stations and stations over annotations.
// The QPointer test skips views that were destroyed but are still listed.
FloatingContent* LayoutPane::activeOverlayElement(QPointF point) const
{
    for (const QPointer<NodeElement>& view : NodeElements)
        if (view && boxHolds(*view, point))
            return view;
    for (const QPointer<PortElement>& view : PortElements)
        if (view && boxHolds(*view, point))
            return view;
    for (const QPointer<StationElement>& view : StationElements)
        if (view && boxHolds(*view, point))
            return view;
    for (const QPointer<AnnotationElement>& view : AnnotationElements)
        if (view && boxHolds(*view, point))
            return view;
    return nullptr;
}

bool LayoutPane::eventFilter(QObject* watched, QEvent* event)
{
    // While a pan runs this filter sits on the whole application, so the release of any key, not
    // just Shift, ends it, whichever widget has the focus. Returning false lets the key go on to
    // its receiver.
    if (IsScroll && event->type() == QEvent::KeyRelease) {
        endPan();
        return false;
    }
    if (_scroller && watched == _scroller->viewport())
        return viewportEvent(event);
    return QWidget::eventFilter(watched, event);
}

// True swallows the event, false passes it on to the scroller and the views. With no layout
// loaded, nothing is handled and everything passes.
bool LayoutPane::viewportEvent(QEvent* event)
{
    if (!MyLayout)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const PointerArgs e = pointerArgs(mouse->position(), mouse->buttons(), mouse->modifiers(), false);
        // Panning is asked first, so a Shift press never reaches the selection or arc handling
        // below.
        if (Scroller_PointerPressed(e, mouse->globalPosition().toPoint()))
            return true;
        if (mouse->button() == Qt::RightButton)
            return false;
        // An exact comparison: Ctrl together with Shift does not count. The flag lasts until the
        // release, so that a later move can notice that Ctrl was let go.
        _pressCarriedCtrl = e.Modifiers == Qt::ControlModifier;
        if (_pressCarriedCtrl) {
            // A null hit fails every cast below, so a Ctrl press on free floor sends no key call.
            FloatingContent* active = activeOverlayElement(e.Position);
            if (auto* node = qobject_cast<NodeElement*>(active))
                MyLayoutPane_KeyDown(e.Modifiers, node);
            else if (auto* port = qobject_cast<PortElement*>(active))
                MyLayoutPane_KeyDown(e.Modifiers, port);
            else if (auto* station = qobject_cast<StationElement*>(active))
                MyLayoutPane_KeyDown(e.Modifiers, station);
            else if (auto* note = qobject_cast<AnnotationElement*>(active))
                MyLayoutPane_KeyDown(e.Modifiers, note);
        }
        MyLayoutPane_PointerPressed(e);
        // A press that starts an arc is the overlay's: the port or node under it must not start a drag.
        _pressStartedArc = ActiveArcLinkElement;
        if (_pressStartedArc)
            return true;
        LayoutCanvas_PointerPressed(e);
        BackGrid_PointerPressed(e);
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        PointerArgs e = pointerArgs(mouse->position(), mouse->buttons(), mouse->modifiers(), false);
        // A pen or a finger moving over the floor leaves the pointer line as it is.
        e.IsMouse = mouse->pointingDevice() && mouse->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
        if (IsScroll) {
            const QPoint now = mouse->globalPosition().toPoint();
            // Offsets are counted from the start of the pan, not from the last move, so no error
            // adds up. With TargetH 300 and a pointer that went from 500 to 520, the new offset is
            // 280 and the floor follows the hand. Global positions are used because scene
            // positions shift as the view scrolls.
            _scroller->ChangeView(TargetH - (now.x() - PressedPoint.x()), TargetV - (now.y() - PressedPoint.y()),
                                  std::nullopt);
            return true;
        }
        BackGrid_PointerMoved(e);
        if (IsEnableAnimation())
            AnimationCanvas_PointerMoved(e.Position);
        // Ctrl let go while the left button is still down gives up the arc being drawn. It must
        // come before the drawing flag is read, so that this move is then treated as an ordinary
        // one.
        if (_pressCarriedCtrl && e.Modifiers != Qt::ControlModifier && (e.Buttons & Qt::LeftButton))
            ClearActiveArcLinkElement();
        // Read before the move handlers run, so the move stays hidden from the views even if one
        // of them ends the arc.
        const bool drawing = ActiveArcLinkElement;
        MyLayoutPane_PointerMoved(e, ActiveNodeElement.data());
        MyLayoutPane_PointerMoved(e, ActivePortElement.data());
        if (drawing)
            return true;
        LayoutCanvas_PointerMoved(e);
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const PointerArgs e =
            pointerArgs(mouse->position(), mouse->buttons(), mouse->modifiers(), mouse->button() == Qt::LeftButton);
        if (IsScroll) {
            endPan();
            return true;
        }
        // Taken before the release handler can finish the arc; otherwise the release that
        // completes an arc would look like a plain click and be passed on.
        const bool drawing = ActiveArcLinkElement;
        const bool movable = MyProjectPane && MyProjectPane->IsMovable();
        if (movable || e.Modifiers == Qt::ControlModifier)
            MyLayoutPane_PointerReleased(e);
        MyLayoutPane_PointerExited();
        _pressCarriedCtrl = false;
        // An arc given up by letting Ctrl go leaves no move mode behind, which would stop every drag.
        if (std::exchange(_pressStartedArc, false)) {
            if (MyProjectPane)
                MyProjectPane->SetIsMovable(false);
            _scroller->viewport()->releaseMouse();
            return true;
        }
        if (drawing)
            return true;
        // The floor's own release comes after the views have ended their drags (LayoutScroller::mouseReleaseEvent).
        return false;
    }
    case QEvent::Leave: {
        // A leave event carries no position or buttons, so both are read from the cursor and the
        // application. The left button is reported as not released, which keeps
        // LayoutCanvas_PointerExited from clearing the selection.
        const PointerArgs e = pointerArgs(_scroller->viewport()->mapFromGlobal(QCursor::pos()),
                                          QApplication::mouseButtons(), QApplication::keyboardModifiers(), false);
        LayoutCanvas_PointerExited(e);
        MyLayoutPane_PointerExited();
        return false;
    }
    default:
        return false;
    }
}

void LayoutPane::floorReleased(QMouseEvent* mouse)
{
    // A pan's own release is swallowed in viewportEvent; this guard covers other releases that
    // arrive while the pan is still on.
    if (!MyLayout || IsScroll)
        return;
    LayoutCanvas_PointerReleased(
        pointerArgs(mouse->position(), mouse->buttons(), mouse->modifiers(), mouse->button() == Qt::LeftButton));
}

bool LayoutPane::transportWorkVisible() const
{
    return MyProjectPane && MyProjectPane->IsVisibleTransportWork();
}

// The rubber band

QRectF LayoutPane::bandRect() const
{
    if (!CurrentRect)
        return {};
    const double width = CurrentRect->rect().width();
    const double height = CurrentRect->rect().height();
    const QPointF offset = CurrentRect->pos();
    // Rebuilds the band from the fixed press point and the drawn size. With a press at x 100
    // dragged to 60, the item stands at 60 with width 40, so left is 100 - 40 = 60; dragged to 150
    // it stands at 100 and left is 100.
    const double left = offset.x() >= ClickPoint.x() ? ClickPoint.x() : ClickPoint.x() - width;
    const double top = offset.y() >= ClickPoint.y() ? ClickPoint.y() : ClickPoint.y() - height;
    return QRectF(left, top, width, height);
}

void LayoutPane::LayoutCanvas_PointerPressed(const PointerArgs& e)
{
    if (transportWorkVisible() || !(e.Buttons & Qt::LeftButton) || IsScroll ||
        !CheckStationNodePortAnnotation(e.Position))
        return;
    // Set before the floor check below, so a Ctrl press beside the floor still counts as a zoom on
    // release and leaves the selection alone.
    IsZooming = e.Modifiers == Qt::ControlModifier;
    ClearCurrentRect();
    SelectedArcList.clear();
    // A band begins on the floor only: beside it there is nothing to select, and the station its menu makes would
    // stand off the floor. A click there still empties the selection, as its release does the stations'.
    if (!QRectF(0, 0, GridSize_W + 1, GridSize_H + 1).contains(e.Position))
        return;
    ClickPoint = e.Position;
    CurrentRect = new QGraphicsRectItem(0, 0, 0, 0);
    QPen pen(BAND_COLOR, BAND_THICKNESS);
    // A cosmetic pen keeps its width in screen pixels at any zoom.
    pen.setCosmetic(true);
    CurrentRect->setPen(pen);
    CurrentRect->setBrush(Qt::NoBrush);
    // The band lies on the canvas among the views; without this it could take presses meant for
    // them.
    CurrentRect->setAcceptedMouseButtons(Qt::NoButton);
    CurrentRect->setPos(ClickPoint);
    AddToCanvas(CurrentRect);
}

void LayoutPane::LayoutCanvas_PointerMoved(const PointerArgs& e)
{
    if (!(e.Buttons & Qt::LeftButton) || !CurrentRect || IsScroll)
        return;
    // Drawn past the floor's edge, the band stops at it.
    const QPointF p(std::clamp(e.Position.x(), 0.0, GridSize_W), std::clamp(e.Position.y(), 0.0, GridSize_H));
    const double left = std::min(p.x(), ClickPoint.x());
    const double top = std::min(p.y(), ClickPoint.y());
    // The item's position holds the top left corner and its rect starts at 0, 0, so the rect
    // carries the size alone. A press at (100, 100) moved to (60, 150) gives position (60, 100)
    // and size 40 by 50. bandRect relies on this split.
    CurrentRect->setPos(left, top);
    CurrentRect->setRect(0, 0, std::max(p.x(), ClickPoint.x()) - left, std::max(p.y(), ClickPoint.y()) - top);
}

void LayoutPane::LayoutCanvas_PointerReleased(const PointerArgs& e)
{
    if (!IsZooming) {
        // Clearing comes before selecting: a plain click empties the old selection, while a drawn
        // band leaves it and adds to it.
        ClearSelectedStations(e);
        ClearSelectedNodes(e);
        const int count = SelectStations() + SelectNodes();
        SelectArk();
        // Only the width is tested, so a band drawn straight down counts as a click. On the way to
        // the menu the band is kept, because the menu's command still needs it.
        if (count == 0 && CurrentRect && CurrentRect->rect().width() != 0) {
            if (DragMenu && DragMenu->isVisible()) {
                ClearCurrentRect();
                return;
            }
            openDragMenu(e);
            return;
        }
        ClearCurrentRect();
        return;
    }
    if (CurrentRect)
        zoomToRect();
    ClearCurrentRect();
    IsZooming = false;
}

void LayoutPane::zoomToRect()
{
    const QRectF band = bandRect();
    const double zoom = _scroller->ZoomFactor();
    // Band size times zoom is its size on screen. The zoom is skipped only when both sides are
    // below the threshold, so a long thin band still works.
    if (band.width() * zoom < ZOOM_RECT_THRESHOLD && band.height() * zoom < ZOOM_RECT_THRESHOLD)
        return;
    const QSize viewport = _scroller->viewport()->size();
    // The tighter side decides so that the whole band fits: a viewport of 800 by 600 and a band of
    // 200 by 100 give 4 and 6, so 4, unless the maximum is lower. A side of zero length gives
    // infinity and leaves the choice to the other.
    const double target = std::min(_scroller->MaxZoomFactor(),
                                   std::min(viewport.width() / band.width(), viewport.height() / band.height()));
    _scroller->ChangeView(std::nullopt, std::nullopt, static_cast<float>(target));
    // The offset is in the new scale, so the zoom is set first: a band whose left edge is at 50
    // lands at offset 200 with a factor of 4.
    _scroller->ChangeView(CurrentRect->pos().x() * target, CurrentRect->pos().y() * target, std::nullopt);
}

void LayoutPane::LayoutCanvas_PointerExited(const PointerArgs& e)
{
    ClearSelectedStations(e);
    ClearSelectedNodes(e);
    const int count = SelectStations() + SelectNodes();
    SelectArk();
    // An open menu keeps the band alive here, since leaving the viewport for the menu must not
    // remove what its command reads.
    const bool menuOpen = DragMenu && DragMenu->isVisible();
    if (count == 0 && CurrentRect && CurrentRect->rect().width() != 0 && !menuOpen) {
        openDragMenu(e);
        return;
    }
    if (!menuOpen)
        ClearCurrentRect();
}

void LayoutPane::openDragMenu(const PointerArgs& e)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Texts::Get("LayoutCanvas__CreateStation"), this, [this] { LayoutCanvas_CreateStation_Click(); });
    // Qt hides a menu before its action runs: the band must outlive the hiding, for the command to read it.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { DragMenu_Closing(); }, Qt::QueuedConnection);
    });
    DragMenu = menu;
    _lastMenu = menu;
    // popup returns at once, so the band's cleanup hangs on the menu's hiding and not on the end
    // of this method. _lastMenu is set before that, which freezes the stored pointer points while
    // the menu is visible.
    menu->popup(mapToGlobal(e.PanePosition.toPoint()));
}

void LayoutPane::DragMenu_Closing()
{
    ClearCurrentRect();
}

void LayoutPane::ClearCurrentRect()
{
    if (!CurrentRect)
        return;
    QGraphicsRectItem* band = CurrentRect;
    // Emptied before the removal, so anything the removal sets off already finds no band, and a
    // second call does nothing.
    CurrentRect = nullptr;
    RemoveFromCanvas(band);
}

// Selection

void LayoutPane::ClearSelectedStations()
{
    // Entries are guarded pointers: a view destroyed while selected reads as null and is skipped,
    // and its entry goes when the list is emptied.
    for (const QPointer<StationElement>& view : SelectedStationElementList)
        if (view)
            view->SetIsSelect(false);
    SelectedStationElementList.clear();
}

void LayoutPane::ClearSelectedNodes()
{
    for (const QPointer<NodeElement>& view : SelectedNodeElementList)
        if (view)
            view->SetIsSelect(false);
    SelectedNodeElementList.clear();
}

// Acts only on a left release without Ctrl and without a drawn band. The cancel flag works once:
// it spares the selection for one release and is reset, so the next plain click clears again.
void LayoutPane::ClearSelectedStations(const PointerArgs& e)
{
    if (!e.LeftButtonReleased || e.Modifiers == Qt::ControlModifier)
        return;
    if (CurrentRect && CurrentRect->rect().width() != 0)
        return;
    if (ClearSelectedStationCancelFlg) {
        ClearSelectedStationCancelFlg = false;
        return;
    }
    ClearSelectedStations();
}

// Follows the rules of the station version but has its own cancel flag, so one release can spare
// the nodes and still clear the stations.
void LayoutPane::ClearSelectedNodes(const PointerArgs& e)
{
    if (!e.LeftButtonReleased || e.Modifiers == Qt::ControlModifier)
        return;
    if (CurrentRect && CurrentRect->rect().width() != 0)
        return;
    if (ClearSelectedNodeCancelFlg) {
        ClearSelectedNodeCancelFlg = false;
        return;
    }
    ClearSelectedNodes();
}

int LayoutPane::SelectStations()
{
    if (!CurrentRect)
        return 0;
    const QRectF band = bandRect();
    int count = 0;
    for (StationElement* view : canvasChildren<StationElement>(*LayoutCanvas)) {
        if (!overlaps(band, *view))
            continue;
        // Views already selected are counted too. The caller opens the creation menu on a count of
        // zero, so counting only new ones would offer it over selected stations.
        ++count;
        if (!SelectedStationElementList.contains(view)) {
            view->SetIsSelect(true);
            SelectedStationElementList.append(view);
        }
    }
    return count;
}

int LayoutPane::SelectNodes()
{
    if (!CurrentRect)
        return 0;
    // Nodes are matched against the same band as stations and added to their own list, without
    // duplicates; the count again covers every node touched.
    const QRectF band = bandRect();
    int count = 0;
    for (NodeElement* view : canvasChildren<NodeElement>(*LayoutCanvas)) {
        if (!overlaps(band, *view))
            continue;
        ++count;
        if (!SelectedNodeElementList.contains(view)) {
            view->SetIsSelect(true);
            SelectedNodeElementList.append(view);
        }
    }
    return count;
}

// Panning with Shift

bool LayoutPane::Scroller_PointerPressed(const PointerArgs& e, QPoint globalPosition)
{
    if (!(e.Buttons & Qt::LeftButton) || e.Modifiers != Qt::ShiftModifier)
        return false;
    // The pointer and both offsets are stored together as the origin of the pan; each move is
    // measured from them.
    PressedPoint = globalPosition;
    TargetH = _scroller->HorizontalOffset();
    TargetV = _scroller->VerticalOffset();
    // Watching the application and not just the viewport lets the pan see a key release that goes
    // to another widget. endPan must undo this.
    qApp->installEventFilter(this);
    IsScroll = true;
    return true;
}

void LayoutPane::endPan()
{
    qApp->removeEventFilter(this);
    IsScroll = false;
}

// The pointer line and the working position

void LayoutPane::BackGrid_PointerMoved(const PointerArgs& e)
{
    if (!e.IsMouse)
        return;
    const QPointF p = e.Position;
    // Dividing by PixelScale gives grid cells, and CellSize turns cells into length. With
    // PixelScale 50 and CellSize 2, x 150 is 3 cells and shows as 6.0, in the number format of the
    // locale.
    PointerInfo->setText(QStringLiteral("( %1 , %2 )")
                             .arg(QLocale().toString(p.x() / PixelScale * CellSize, 'f', 1),
                                  QLocale().toString(p.y() / PixelScale * CellSize, 'f', 1)));
    // While a menu of the pane is open its commands still need the point where it was opened.
    if (_lastMenu && _lastMenu->isVisible())
        return;
    RightTappedPt = p;
    PointerPressedPt = p;
}

void LayoutPane::BackGrid_PointerPressed(const PointerArgs& e)
{
    if (!MyProjectPane)
        return;
    const Ptr<models::StationActivity> activity = MyProjectPane->ActiveStationActivity;
    const bool tooling = MyProjectPane->ActiveToolingActivity && MyProjectPane->ActiveStation;
    if (!activity && !tooling)
        return;
    if (e.PanePosition.x() < 0 || e.PanePosition.x() > width() || e.PanePosition.y() < 0 ||
        e.PanePosition.y() > height())
        return;
    // The station of the active activity goes first; the pane's ActiveStation serves only when a
    // tooling activity is active alone.
    const Ptr<models::Station> station = activity ? activity->Station() : MyProjectPane->ActiveStation;
    if (!station)
        return;
    // The offset from the station's own position, in grid cells like the position itself: the run reads it so.
    MyProjectPane->GetWorkingPositionDialog()->SetPosition(e.Position.x() / PixelScale - station->X(),
                                                           e.Position.y() / PixelScale - station->Y());
}

// Hit tests

bool LayoutPane::CheckStationNodePortAnnotation(QPointF point) const
{
    for (StationElement* view : canvasChildren<StationElement>(*LayoutCanvas))
        if (boxHolds(*view, point))
            return false;
    for (NodeElement* view : canvasChildren<NodeElement>(*LayoutCanvas))
        if (boxHolds(*view, point))
            return false;
    for (PortElement* view : canvasChildren<PortElement>(*LayoutCanvas))
        if (boxHolds(*view, point))
            return false;
    for (AnnotationElement* view : canvasChildren<AnnotationElement>(*LayoutCanvas))
        if (boxHolds(*view, point))
            return false;
    return true;
}

// Ports go before stations, so a port lying over its station is found first, and nodes come last.
// Annotations are not looked for, so a point over a note alone gives null.
FloatingContent* LayoutPane::GetStationNodePort(QPointF point) const
{
    for (PortElement* view : canvasChildren<PortElement>(*LayoutCanvas))
        if (boxHolds(*view, point))
            return view;
    for (StationElement* view : canvasChildren<StationElement>(*LayoutCanvas))
        if (boxHolds(*view, point))
            return view;
    for (NodeElement* view : canvasChildren<NodeElement>(*LayoutCanvas))
        if (boxHolds(*view, point))
            return view;
    return nullptr;
}

// Group drag

void LayoutPane::AllSelectedElement_ManipulationStarted()
{
    for (const QPointer<StationElement>& view : SelectedStationElementList)
        if (view)
            view->Station_ManipulationStarted();
    for (const QPointer<NodeElement>& view : SelectedNodeElementList)
        if (view)
            view->Node_ManipulationStarted();
}

void LayoutPane::AllSelectedElement_ManipulationDelta(QPointF delta)
{
    const double zoom = _scroller->ZoomFactor();
    // The step is handed from view to view, and each may change it for the ones after. All views
    // then move by the one final value, which keeps their distances to each other.
    QPointF kept = delta;
    for (const QPointer<StationElement>& view : SelectedStationElementList)
        if (view)
            kept = view->FloatingContent_CalcDistance(kept, zoom);
    for (const QPointer<NodeElement>& view : SelectedNodeElementList)
        if (view)
            kept = view->FloatingContent_CalcDistance(kept, zoom);
    const bool limited = kept.x() != delta.x() || kept.y() != delta.y();
    for (const QPointer<StationElement>& view : SelectedStationElementList) {
        if (!view)
            continue;
        view->Station_ManipulationDelta(kept);
        // A step that any view changed stops the whole group. If the pointer asks for (10, 0) and
        // one view allows (6, 0), all move by 6 and all have IsMovable switched off.
        if (limited)
            view->IsMovable = false;
    }
    for (const QPointer<NodeElement>& view : SelectedNodeElementList) {
        if (!view)
            continue;
        view->Node_ManipulationDelta(kept);
        if (limited)
            view->IsMovable = false;
    }
}

void LayoutPane::AllSelectedElement_ManipulationCompleted()
{
    // Each view asks for a relink as it drops; the hold makes that one relink at the end.
    const RelinkHold hold(*this);
    for (const QPointer<StationElement>& view : SelectedStationElementList)
        if (view)
            view->Station_ManipulationCompleted();
    for (const QPointer<NodeElement>& view : SelectedNodeElementList)
        if (view)
            Tasks::Spawn(view, view->Node_ManipulationCompleted(true));
    ViewAllPortNodeAsync(true);
}

} // namespace quorvik::app
