/*
 * Sizes the canvas around the boxes, picks the zoom and scroll position that show them, and
 * refreshes the zoom and corner labels. ResetScroller measures the model and the boxes, shifts
 * boxes that stand too near the left or top edge, then leaves finishFit to a timer or, while the
 * view has no size, to ProcessView. A canvas position is a model position plus OffsetLeft or
 * OffsetTop, so an offset and the boxes must move together. Shift-dragging pans through a press,
 * move and release sequence that shares IsScroll and the values recorded at the press.
 */
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"

#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace quorvik::app {

namespace {

// Follows the default locale, so 1234.5 reads 1,234.50 in US English and 1.234,50 in German.
QString twoDecimals(double value)
{
    return QLocale().toString(value, 'f', 2);
}

/// The least and greatest model positions of the processes of the flows that are not hidden; a flow without
/// processes counts as the origin.
struct ModelExtent
{
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
};

ModelExtent modelExtent(Ptr<models::ObjectList<models::ProductionProcess>> flows)
{
    ModelExtent extent;
    if (!flows)
        return extent;
    // The first visible flow replaces the initial zeros instead of being merged with them: a lone
    // flow from X 300 to 500 gives minX 300, not 0.
    bool any = false;
    for (const Ref<models::ProductionProcess>& flow : *flows) {
        if (flow->Visibility() == models::VisibilityEx::Hidden)
            continue;
        ModelExtent own;
        if (!flow->Processes().IsEmpty()) {
            own.minX = own.minY = std::numeric_limits<double>::max();
            // lowest() is the most negative double, whereas min() is the smallest positive one and
            // would hide negative positions.
            own.maxX = own.maxY = std::numeric_limits<double>::lowest();
            for (const Ref<models::Process>& process : flow->Processes()) {
                own.minX = std::min(own.minX, process->X());
                own.minY = std::min(own.minY, process->Y());
                own.maxX = std::max(own.maxX, process->X());
                own.maxY = std::max(own.maxY, process->Y());
            }
        }
        extent.minX = any ? std::min(extent.minX, own.minX) : own.minX;
        extent.minY = any ? std::min(extent.minY, own.minY) : own.minY;
        extent.maxX = any ? std::max(extent.maxX, own.maxX) : own.maxX;
        extent.maxY = any ? std::max(extent.maxY, own.maxY) : own.maxY;
        any = true;
    }
    return extent;
}

} // namespace

// The scene starts at 0,0, so room on the left or top is made by moving boxes, not by a negative
// origin. The boxes are not told here; callers follow up with giveBoxesPanelSize.
void ProcessPane::setCanvasSize(double width, double height)
{
    _canvasWidth = width;
    _canvasHeight = height;
    _canvas->setSceneRect(0, 0, width, height);
}

void ProcessPane::giveBoxesPanelSize()
{
    for (ProcessElement* box : ProcessBoxes())
        box->SetPanelSize(_canvasWidth, _canvasHeight);
    for (SingleProcessElement* box : SingleBoxes())
        box->SetPanelSize(_canvasWidth, _canvasHeight);
}

List<FloatingContent*> ProcessPane::fittedBoxes() const
{
    List<FloatingContent*> boxes;
    for (ProcessElement* box : ProcessBoxes())
        boxes.push_back(box);
    for (SingleProcessElement* box : SingleBoxes())
        boxes.push_back(box);
    return boxes;
}

// Returns the least X and Y of the boxes after the shifts. The list must not be empty, or the
// minimum would stay at the largest double.
QPointF ProcessPane::keepBorderAroundBoxes(const List<FloatingContent*>& boxes, double w, double h)
{
    const auto least = [&](double FloatingContent::*coordinate) {
        double low = std::numeric_limits<double>::max();
        for (const FloatingContent* box : boxes)
            low = std::min(low, box->*coordinate);
        return low;
    };
    // Moves the pane's boxes of both kinds, as a changed offset applies to them all, and passes on
    // the new canvas size.
    const auto moveAll = [&](double dx, double dy) {
        for (ProcessElement* box : ProcessBoxes())
            box->MoveElement(dx, dy);
        for (SingleProcessElement* box : SingleBoxes())
            box->MoveElement(dx, dy);
        giveBoxesPanelSize();
    };
    // The far corner is taken before the shifts, as the canvas grows with them.
    double bx = std::numeric_limits<double>::lowest();
    double by = std::numeric_limits<double>::lowest();
    for (const FloatingContent* box : boxes) {
        bx = std::max(bx, box->X);
        by = std::max(by, box->Y);
    }
    double minpeX = least(&FloatingContent::X);
    double minpeY = least(&FloatingContent::Y);
    if (minpeX < DEFAULT_OFFSET) {
        // If DEFAULT_OFFSET were 100 and the least X 30, d would be 70: the offset and the canvas
        // width grow by 70 and the boxes move right by 70, which leaves their model positions
        // unchanged.
        const double d = DEFAULT_OFFSET - minpeX;
        OffsetLeft += d;
        setCanvasSize(_canvasWidth + d, _canvasHeight);
        moveAll(d, 0);
        minpeX = least(&FloatingContent::X);
    }
    if (minpeY < DEFAULT_OFFSET) {
        const double d = DEFAULT_OFFSET - minpeY;
        OffsetTop += d;
        setCanvasSize(_canvasWidth, _canvasHeight + d);
        moveAll(0, d);
        minpeY = least(&FloatingContent::Y);
    }
    if (bx + w > _canvasWidth - DEFAULT_OFFSET) {
        setCanvasSize(bx + w + DEFAULT_OFFSET, _canvasHeight);
        giveBoxesPanelSize();
    }
    if (by + h > _canvasHeight - DEFAULT_OFFSET) {
        setCanvasSize(_canvasWidth, by + h + DEFAULT_OFFSET);
        giveBoxesPanelSize();
    }
    return {minpeX, minpeY};
}

// With first set, the canvas size is worked out afresh and may shrink; otherwise it can only grow.
// The zoom and scroll position are fitted either way.
void ProcessPane::ResetScroller(bool first)
{
    const ModelExtent extent = modelExtent(_myProductionProcesses);
    const List<FloatingContent*> boxes = fittedBoxes();
    double w = ProcessElement::DefaultHorizontal;
    double h = ProcessElement::DefaultVertical;
    QPointF least(OffsetLeft, OffsetTop);
    if (!boxes.IsEmpty()) {
        // The largest width and height are taken separately, since the box furthest out need not
        // be the largest.
        w = h = 0;
        for (const FloatingContent* box : boxes) {
            w = std::max(w, box->H);
            h = std::max(h, box->V);
        }
        least = keepBorderAroundBoxes(boxes, w, h);
    }
    if (first) {
        // The width counts from the origin unless a process lies left of it: X from 100 to 600
        // contributes 600, X from -200 to 600 contributes 800.
        double width = extent.maxX - std::min(0.0, extent.minX) + 2 * DEFAULT_OFFSET + w;
        double height = extent.maxY - std::min(0.0, extent.minY) + 2 * DEFAULT_OFFSET + h;
        // The offsets only grow, so boxes may stand further out than the model's extent says: keep the border
        // beyond them too, or they would lie off the canvas.
        for (const FloatingContent* box : boxes) {
            width = std::max(width, box->X + w + DEFAULT_OFFSET);
            height = std::max(height, box->Y + h + DEFAULT_OFFSET);
        }
        setCanvasSize(width, height);
        if (!boxes.IsEmpty())
            giveBoxesPanelSize();
    }

    // The zoom follows the model's extent, the scroll position the boxes.
    const double minpeX = least.x();
    const double minpeY = least.y();
    // Unlike the canvas width, the span leaves out empty space before the first process: X from
    // 100 to 600 contributes 500.
    const double spanW = extent.maxX - extent.minX + 2 * DEFAULT_MARGIN + w;
    const double spanH = extent.maxY - extent.minY + 2 * DEFAULT_MARGIN + h;
    const QSize view = _scroller->viewport()->size();
    // The 1.0 keeps the fit from enlarging. A view of 800 by 600 and a span of 1000 by 1500 give
    // 0.8 and 0.4, so 0.4 is used.
    InitZoom = std::min({1.0, view.width() / spanW, view.height() / spanH});
    _fitSpan = {spanW, spanH};
    // The view has no size before it is first shown: the fit waits for one rather than zooming to nothing.
    QTimer::singleShot(0, this, [this, minpeX, minpeY] {
        if (_scroller->viewport()->width() <= 0 || _scroller->viewport()->height() <= 0 || !isVisible()) {
            // ProcessView::finishPendingFit picks this up after a show or resize and clears it
            // before calling finishFit.
            _pendingFit = std::pair(minpeX, minpeY);
            return;
        }
        finishFit(minpeX, minpeY);
    });
}

void ProcessPane::finishFit(double minpeX, double minpeY)
{
    const QSize view = _scroller->viewport()->size();
    // Worked out again from the stored span, as the viewport may have changed size since
    // ResetScroller ran.
    InitZoom = std::min({1.0, view.width() / _fitSpan.first, view.height() / _fitSpan.second});
    // The scale replaces the former transform, and comes before the scroll values because the
    // range of the bars depends on it.
    _scroller->setTransform(QTransform::fromScale(InitZoom, InitZoom));
    // Scroll bars count view pixels, so the canvas position is multiplied by the zoom: with a
    // margin of 50, a least X of 250 at zoom 0.4 scrolls to 80.
    _scroller->horizontalScrollBar()->setValue(static_cast<int>(std::lround((minpeX - DEFAULT_MARGIN) * InitZoom)));
    _scroller->verticalScrollBar()->setValue(static_cast<int>(std::lround((minpeY - DEFAULT_MARGIN) * InitZoom)));
    // Called explicitly because a bar whose value stays the same reports no scrolling, and the
    // labels would keep the old zoom.
    Scroller_ViewChanged();
}

void ProcessPane::ButtonRefresh_Tapped()
{
    ResetScroller(false);
}

void ProcessPane::Scroller_ViewChanged()
{
    const double zoom = ZoomFactor();
    const QString scale = QLocale().toString(zoom * 100, 'f', 2) + QStringLiteral("%");
    // The label is blank at 100%. Comparing the formatted texts lets a zoom of 0.99999, which
    // rounds to 100.00, count as 100%.
    _textScrollScale->setText(scale == QLocale().toString(100.0, 'f', 2) + QStringLiteral("%") ? QString() : scale);
    const QPointF corner = _scroller->mapToScene(QPoint(0, 0));
    // Taking the offset off turns the canvas corner into model coordinates: corner 300 with offset
    // 120 gives 180. RedrawPointerText reads these, so they are set first.
    OriginX = corner.x() - OffsetLeft;
    OriginY = corner.y() - OffsetTop;
    RedrawPointerText();
}

void ProcessPane::RedrawPointerText()
{
    // The zoom is a divisor below, so a zero or negative one is replaced by 1.
    const double zoom = ZoomFactor() > 0 ? ZoomFactor() : 1;
    const QSize view = _scroller->viewport()->size();
    _textUpperLeft->setText(twoDecimals(OriginX) + QStringLiteral(",") + twoDecimals(OriginY));
    // 800 pixels at zoom 0.5 show 1600 units, so an OriginX of 180 puts 1780 at the right edge.
    _textBottomRight->setText(twoDecimals(OriginX + view.width() / zoom) + QStringLiteral(",") +
                              twoDecimals(OriginY + view.height() / zoom));
}

double ProcessPane::GetScrollPointerPosX(QPointF panePoint) const
{
    return ToCanvas(panePoint).x();
}

double ProcessPane::GetScrollPointerPosY(QPointF panePoint) const
{
    return ToCanvas(panePoint).y();
}

// Takes a viewport point and keeps its fractions, which mapToScene would lose by taking whole
// pixels. The result still includes the offsets.
QPointF ProcessPane::ToCanvas(QPointF panePoint) const
{
    // The view's own mapping: its scrolling, its zoom and the centring of a canvas narrower than the view.
    return _scroller->viewportTransform().inverted().map(panePoint);
}

bool ProcessPane::Scroller_PointerPressed(QMouseEvent& event)
{
    // Shift must be the only modifier; Ctrl+Shift is left to the other press handling.
    if (event.button() != Qt::LeftButton || event.modifiers() != Qt::ShiftModifier)
        return false;
    // Kept in global coordinates, the same ones ProcessView passes to CoreWindow_PointerMoved.
    _pressedPoint = event.globalPosition();
    _targetH = _scroller->horizontalScrollBar()->value();
    _targetV = _scroller->verticalScrollBar()->value();
    IsScroll = true;
    event.accept();
    return true;
}

// Each move is measured from the press and not from the previous move, so rounding does not add
// up.
void ProcessPane::CoreWindow_PointerMoved(QPointF windowPoint)
{
    const double z = ZoomFactor();
    const QSize view = _scroller->viewport()->size();
    double h = std::max(0.0, _targetH - (windowPoint.x() - _pressedPoint.x()));
    // Stops at the far edge: canvas 1000, zoom 0.5, view 400 and h 200 would need 1200 units, so h
    // becomes 100.
    if (_canvasWidth < (view.width() + h) / z)
        h = z * (_canvasWidth - view.width() / z);
    double v = std::max(0.0, _targetV - (windowPoint.y() - _pressedPoint.y()));
    if (_canvasHeight < (view.height() + v) / z)
        v = z * (_canvasHeight - view.height() / z);
    _scroller->horizontalScrollBar()->setValue(static_cast<int>(std::lround(h)));
    _scroller->verticalScrollBar()->setValue(static_cast<int>(std::lround(v)));
    Scroller_ViewChanged();
}

// ProcessView also calls this when a key is released, so letting go of Shift ends the pan with the
// button still down.
void ProcessPane::CoreWindow_PointerReleased()
{
    IsScroll = false;
}

} // namespace quorvik::app
