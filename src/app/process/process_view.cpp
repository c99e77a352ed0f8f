#include "app/process/link_element.h"
#include "app/process/process_box.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"
#include "app/shell/project_pane.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quorvik::app {
namespace {

/// Within this many pixels of the view's edge a drag scrolls the view.
constexpr int DRAG_SCROLL_MARGIN = 24;
/// The scroll of one tick grows with the pointer's distance into the margin and beyond, up to this many pixels.
constexpr int DRAG_SCROLL_MAX_STEP = 40;
constexpr int DRAG_SCROLL_INTERVAL_MS = 30;

/// How far a tick scrolls along one axis for a pointer at `at` in a view `length` long.
int dragScrollStep(int at, int length)
{
    if (at < DRAG_SCROLL_MARGIN)
        return -std::clamp((DRAG_SCROLL_MARGIN - at) / 2, 2, DRAG_SCROLL_MAX_STEP);
    if (at > length - DRAG_SCROLL_MARGIN)
        return std::clamp((at - length + DRAG_SCROLL_MARGIN) / 2, 2, DRAG_SCROLL_MAX_STEP);
    return 0;
}

} // namespace

ProcessView::ProcessView(QGraphicsScene* scene, ProcessPane& pane) : QGraphicsView(scene), _pane(pane)
{
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setDragMode(QGraphicsView::NoDrag);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(QColor(0xfb, 0xfb, 0xfc));
    _dragScroll = new QTimer(this);
    _dragScroll->setInterval(DRAG_SCROLL_INTERVAL_MS);
    connect(_dragScroll, &QTimer::timeout, this, &ProcessView::scrollDragOn);
}

ProcessBox* ProcessView::draggedBox() const
{
    auto* box = dynamic_cast<ProcessBox*>(scene()->mouseGrabberItem());
    const ProjectPane* project = _pane.MyProjectPane();
    // A box carried onto the floor plan stays where it is; the pointer is on its way out of this view.
    if (!box || _pane.IsScroll || _pane.ActiveLinkProcessElement || (project && project->IsMovable()))
        return nullptr;
    return box;
}

void ProcessView::followDrag(QPoint pointer, Qt::MouseButtons buttons)
{
    if (!(buttons & Qt::LeftButton) || (!_band && !draggedBox())) {
        _dragScroll->stop();
        return;
    }
    _dragScrollStep = {dragScrollStep(pointer.x(), viewport()->width()),
                       dragScrollStep(pointer.y(), viewport()->height())};
    if (_dragScrollStep.isNull())
        _dragScroll->stop();
    else if (!_dragScroll->isActive())
        _dragScroll->start();
}

void ProcessView::scrollDragOn()
{
    // The release stops the ticks; a box let go of elsewhere is no longer the grabber.
    ProcessBox* box = draggedBox();
    if (!_band && !box) {
        _dragScroll->stop();
        return;
    }
    const QPoint before(horizontalScrollBar()->value(), verticalScrollBar()->value());
    horizontalScrollBar()->setValue(before.x() + _dragScrollStep.x());
    verticalScrollBar()->setValue(before.y() + _dragScrollStep.y());
    const QPoint scrolled = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) - before;
    if (scrolled.isNull())
        return;
    // The pointer has not moved on the screen, but the canvas under it has.
    if (_band)
        _pane.ProcessCanvas_PointerMoved(mapToScene(viewport()->mapFromGlobal(QCursor::pos())), Qt::LeftButton);
    else {
        box->Target_ManipulationDelta(QPointF(scrolled));
        _scrolledBox = box;
    }
}

void ProcessView::finishPendingFit()
{
    if (!_pane._pendingFit || !isVisible() || viewport()->width() <= 0 || viewport()->height() <= 0) {
        _pane.Scroller_ViewChanged();
        return;
    }
    const auto [minpeX, minpeY] = _pane._pendingFit.value();
    _pane._pendingFit.reset();
    _pane.finishFit(minpeX, minpeY);
}

void ProcessView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    _pane._linkLayer->setGeometry(viewport()->rect());
    finishPendingFit();
}

void ProcessView::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    // The layout settles the view's size once it is shown.
    QTimer::singleShot(0, this, [this] { finishPendingFit(); });
}

void ProcessView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // Scrolling the viewport carries its child widgets along: the link layer stays where the viewport is.
    _pane._linkLayer->setGeometry(viewport()->rect());
    _pane.Scroller_ViewChanged();
}

void ProcessView::mousePressEvent(QMouseEvent* event)
{
    _pressTaken = true;
    if (_pane.Scroller_PointerPressed(*event))
        return;
    if (event->button() != Qt::LeftButton) {
        _pressTaken = false;
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    const QPointF canvas = mapToScene(point.toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    ProcessElement* box = _pane.ProcessBoxAt(canvas);
    if (box && modifiers == Qt::ControlModifier) {
        _pane.MyProcessPane_KeyDown(modifiers, box);
        _pane.MyProcessPane_PointerPressed(point);
        return;
    }
    const bool overFlow = !box && _pane.SingleBoxAt(canvas);
    _pane.MyProcessPane_PointerPressed(point, box || overFlow || _pane.ModuleBoxAt(canvas));
    // A Ctrl-click on a collapsed flow selects it rather than dragging it.
    if (overFlow && modifiers == Qt::ControlModifier)
        return;
    if (_pane.CheckProcessElement(canvas)) {
        _pane.ProcessCanvas_PointerPressed(canvas, event->buttons(), modifiers);
        _band = true;
        return;
    }
    _pressTaken = false;
    QGraphicsView::mousePressEvent(event);
}

void ProcessView::mouseMoveEvent(QMouseEvent* event)
{
    if (_pane.IsScroll) {
        _pane.CoreWindow_PointerMoved(event->globalPosition());
        return;
    }
    if (_pane.ActiveLinkProcessElement) {
        _pane.MyProcessPane_PointerMoved(event->position(), _pane.ActiveLinkProcessElement->MyProcessElement);
        return;
    }
    if (_band) {
        _pane.ProcessCanvas_PointerMoved(mapToScene(event->position().toPoint()), event->buttons());
        followDrag(event->position().toPoint(), event->buttons());
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
    followDrag(event->position().toPoint(), event->buttons());
}

void ProcessView::mouseReleaseEvent(QMouseEvent* event)
{
    _dragScroll->stop();
    if (const QPointer<ProcessBox> scrolled = std::exchange(_scrolledBox, nullptr))
        QTimer::singleShot(0, this, [this, scrolled] {
            if (scrolled)
                ensureVisible(scrolled->sceneBoundingRect(), DRAG_SCROLL_MARGIN / 2, DRAG_SCROLL_MARGIN / 2);
        });
    if (_pane.IsScroll) {
        _pane.CoreWindow_PointerReleased();
        return;
    }
    const bool pressTaken = std::exchange(_pressTaken, false);
    const QPointF canvas = mapToScene(event->position().toPoint());
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // A band began on empty canvas, so it ends as a band wherever the pointer is let go.
    if (_band) {
        _band = false;
        _pane.ProcessCanvas_PointerReleased(event->button() == Qt::LeftButton, modifiers);
        return;
    }
    ProcessElement* box = _pane.ProcessBoxAt(canvas);
    SingleProcessElement* single = box ? nullptr : _pane.SingleBoxAt(canvas);
    const bool dragging = _pane.MyProjectPane() && _pane.MyProjectPane()->IsMovable();
    if (_pane.ActiveLinkProcessElement || dragging || (modifiers == Qt::ControlModifier && (box || single))) {
        _pane.MyProcessPane_PointerReleased(event->position(), modifiers, box, single);
        _pane.MyProcessPane_PointerExited();
    }
    // A box that took the press ends its own drag, whatever keys are held by now.
    if (!pressTaken)
        QGraphicsView::mouseReleaseEvent(event);
}

void ProcessView::leaveEvent(QEvent* event)
{
    QGraphicsView::leaveEvent(event);
    if (_pane.ActiveLinkProcessElement)
        _pane.MyProcessPane_PointerExited();
    if (_band) {
        _band = false;
        _pane.ProcessCanvas_PointerExited();
    }
}

void ProcessView::keyReleaseEvent(QKeyEvent* event)
{
    if (_pane.IsScroll)
        _pane.CoreWindow_PointerReleased();
    QGraphicsView::keyReleaseEvent(event);
}

void ProcessView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPointF canvas = mapToScene(event->pos());
    const bool onItem = _pane.ProcessBoxAt(canvas) || _pane.SingleBoxAt(canvas) ||
                        std::ranges::any_of(items(event->pos()), [](QGraphicsItem* item) {
                            return dynamic_cast<LinkElement*>(item) != nullptr;
                        });
    if (onItem) {
        QGraphicsView::contextMenuEvent(event);
        return;
    }
    _pane.MyProcessPane_RightTapped(event->pos());
}

} // namespace quorvik::app
