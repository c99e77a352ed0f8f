/*
 * Runs the pane's viewport, its rubber band selection and the link gesture. ResetScroller measures
 * the model and the boxes, enlarges the canvas and hands the zoom to finishFit once the view has a
 * size; code here that changes zoom or scroll position then calls Scroller_ViewChanged to refresh
 * the labels. Three coordinate systems meet: pane pixels, canvas units, which ToCanvas yields, and
 * model units, which are canvas units less OffsetLeft and OffsetTop. The flags IsScroll and
 * IsZooming keep shift-scrolling, band zooming and linking from acting on the same pointer events.
 */
#include "app/process/link_element.h"
#include "app/process/module_process_element.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"
#include "app/shell/project_pane.h"

#include <QGraphicsRectItem>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace quorvik::app {

namespace {

/// A band smaller than this many screen pixels both ways does not zoom.
constexpr double LEAST_ZOOM_BAND = 40;
// Upper limit for zooming to a band. The fit in ResetScroller has its own limit of 1.
constexpr double MAX_ZOOM = 10;

QString twoDecimals(double value)
{
    return QLocale().toString(value, 'f', 2);
}

} // namespace

// ---- Viewport

void ProcessPane::setCanvasSize(double width, double height)
{
    // These copies are what giveBoxesPanelSize and CoreWindow_PointerMoved read, so the canvas has
    // to be resized through here to keep them equal to the scene rect.
    _canvasWidth = width;
    _canvasHeight = height;
    _canvas->setSceneRect(0, 0, width, height);
}

// Passes the canvas size on to the boxes. setCanvasSize does not do so itself, so a resize while
// boxes exist has to be followed by this call.
void ProcessPane::giveBoxesPanelSize()
{
    for (ProcessElement* box : ProcessBoxes())
        box->SetPanelSize(_canvasWidth, _canvasHeight);
    for (SingleProcessElement* box : SingleBoxes())
        box->SetPanelSize(_canvasWidth, _canvasHeight);
}

// Measures twice: the visible flows in model units, for the zoom and the first canvas size, and
// the placed boxes in canvas units, for the borders and the scroll corner. With first set, the
// canvas is sized anew and may shrink; otherwise it can only grow.
void ProcessPane::ResetScroller(bool first)
{
    double minpeX = OffsetLeft;
    double minpeY = OffsetTop;
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;
    if (_myProductionProcesses && !_myProductionProcesses->IsEmpty()) {
        bool any = false;
        for (const Ref<models::ProductionProcess>& flow : *_myProductionProcesses) {
            // Hidden flows do not count towards the extent, so the fit ignores them.
            if (flow->Visibility() == models::VisibilityEx::Hidden)
                continue;
            double lowX = 0, lowY = 0, highX = 0, highY = 0;
            // A visible flow without processes keeps the zeros and so pulls the origin into the
            // extent: beside a flow spanning 200 to 500 it makes the range 0 to 500.
            if (!flow->Processes().IsEmpty()) {
                lowX = lowY = std::numeric_limits<double>::max();
                // lowest() is needed because min() of a double is the smallest positive value,
                // which would beat negative coordinates.
                highX = highY = std::numeric_limits<double>::lowest();
                for (const Ref<models::Process>& process : flow->Processes()) {
                    lowX = std::min(lowX, process->X());
                    lowY = std::min(lowY, process->Y());
                    highX = std::max(highX, process->X());
                    highY = std::max(highY, process->Y());
                }
            }
            // The first visible flow replaces the initial zeros instead of merging with them. A
            // single flow from 200 to 500 thus gives minX 200, not 0.
            minX = any ? std::min(minX, lowX) : lowX;
            minY = any ? std::min(minY, lowY) : lowY;
            maxX = any ? std::max(maxX, highX) : highX;
            maxY = any ? std::max(maxY, highY) : highY;
            any = true;
        }
    }

    // One list of base pointers is enough for measuring both kinds of box; moving them goes
    // through moveAll, which uses the concrete types.
    List<FloatingContent*> boxes;
    for (ProcessElement* box : ProcessBoxes())
        boxes.push_back(box);
    for (SingleProcessElement* box : SingleBoxes())
        boxes.push_back(box);
    const auto moveAll = [&](double dx, double dy) {
        for (ProcessElement* box : ProcessBoxes())
            box->MoveElement(dx, dy);
        for (SingleProcessElement* box : SingleBoxes())
            box->MoveElement(dx, dy);
    };
    const auto least = [&](auto coordinate) {
        double low = std::numeric_limits<double>::max();
        for (FloatingContent* box : boxes)
            low = std::min(low, coordinate(*box));
        return low;
    };
    // These defaults stand in for a box size when the pane has no boxes.
    double w = ProcessElement::DefaultHorizontal;
    double h = ProcessElement::DefaultVertical;
    if (!boxes.IsEmpty()) {
        double bx = std::numeric_limits<double>::lowest();
        double by = std::numeric_limits<double>::lowest();
        // Width and height are maximised separately and may come from different boxes: 300 by 40
        // and 80 by 200 give 300 by 200.
        w = h = 0;
        for (FloatingContent* box : boxes) {
            w = std::max(w, box->H);
            h = std::max(h, box->V);
            bx = std::max(bx, box->X);
            by = std::max(by, box->Y);
        }
        minpeX = least([](const FloatingContent& box) { return box.X; });
        minpeY = least([](const FloatingContent& box) { return box.Y; });
        // If the leftmost box stands 30 short of DEFAULT_OFFSET, d is 30: the canvas widens by 30,
        // the boxes move right by 30 and OffsetLeft grows by 30, so their model coordinates stay
        // the same.
        if (minpeX < DEFAULT_OFFSET) {
            const double d = DEFAULT_OFFSET - minpeX;
            OffsetLeft += d;
            setCanvasSize(_canvasWidth + d, _canvasHeight);
            moveAll(d, 0);
            giveBoxesPanelSize();
            // Read again after the move, because the scroll position below has to aim at where the
            // boxes now stand.
            minpeX = least([](const FloatingContent& box) { return box.X; });
        }
        // Same border rule for the top, with OffsetTop taking up the shift.
        if (minpeY < DEFAULT_OFFSET) {
            const double d = DEFAULT_OFFSET - minpeY;
            OffsetTop += d;
            setCanvasSize(_canvasWidth, _canvasHeight + d);
            moveAll(0, d);
            giveBoxesPanelSize();
            minpeY = least([](const FloatingContent& box) { return box.Y; });
        }
        if (bx + w > _canvasWidth - DEFAULT_OFFSET) {
            setCanvasSize(bx + w + DEFAULT_OFFSET, _canvasHeight);
            giveBoxesPanelSize();
        }
        if (by + h > _canvasHeight - DEFAULT_OFFSET) {
            setCanvasSize(_canvasWidth, by + h + DEFAULT_OFFSET);
            giveBoxesPanelSize();
        }
    }
    if (first) {
        // Only a negative minimum adds room; a positive one leaves its empty lead inside the
        // canvas. With maxX 400 and w 120, a minX of -50 gives 570 plus the two borders, while a
        // minX of 60 gives 520 plus the borders.
        double width = maxX - std::min(0.0, minX) + 2 * DEFAULT_OFFSET + w;
        double height = maxY - std::min(0.0, minY) + 2 * DEFAULT_OFFSET + h;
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

    // Unlike the canvas width, the span leaves out empty space before the first process: from 200
    // to 500 with w 100 it is 400 plus the margins.
    const double spanW = maxX - minX + 2 * DEFAULT_MARGIN + w;
    const double spanH = maxY - minY + 2 * DEFAULT_MARGIN + h;
    const QSize view = _scroller->viewport()->size();
    // The 1.0 keeps the fit from magnifying. An 800 by 600 view over a span of 1600 by 900 gives
    // 0.5 and about 0.67, so 0.5.
    InitZoom = std::min({1.0, view.width() / spanW, view.height() / spanH});
    // Kept for finishFit, which works the zoom out again from the viewport size at that time.
    _fitSpan = {spanW, spanH};
    // The view has no size before it is first shown: the fit waits for one rather than zooming to nothing.
    QTimer::singleShot(0, this, [this, minpeX, minpeY] {
        if (_scroller->viewport()->width() <= 0 || _scroller->viewport()->height() <= 0 || !isVisible()) {
            // Only the corner needs storing, since the span is already in _fitSpan.
            _pendingFit = std::pair(minpeX, minpeY);
            return;
        }
        finishFit(minpeX, minpeY);
    });
}

// Applies the fit and needs _fitSpan from ResetScroller and a viewport with a size. InitZoom is
// computed afresh because the viewport may have changed since the fit was requested.
void ProcessPane::finishFit(double minpeX, double minpeY)
{
    const QSize view = _scroller->viewport()->size();
    InitZoom = std::min({1.0, view.width() / _fitSpan.first, view.height() / _fitSpan.second});
    // The transform comes before the scroll bars, since their range depends on it and setValue
    // clamps to that range.
    _scroller->setTransform(QTransform::fromScale(InitZoom, InitZoom));
    // Scroll bars count zoomed pixels: a corner 280 units in, at zoom 0.5, means a value of 140.
    _scroller->horizontalScrollBar()->setValue(static_cast<int>(std::lround((minpeX - DEFAULT_MARGIN) * InitZoom)));
    _scroller->verticalScrollBar()->setValue(static_cast<int>(std::lround((minpeY - DEFAULT_MARGIN) * InitZoom)));
    Scroller_ViewChanged();
}

void ProcessPane::ButtonRefresh_Tapped()
{
    // Passing false refits without shrinking the canvas.
    ResetScroller(false);
}

// Refreshes what depends on zoom and scroll position, so it has to run after both are set.
void ProcessPane::Scroller_ViewChanged()
{
    const double zoom = ZoomFactor();
    const QString scale = QLocale().toString(zoom * 100, 'f', 2) + QStringLiteral("%");
    // Compares the formatted text rather than the number, so 100.004 percent also counts as 100
    // and leaves the label empty.
    _textScrollScale->setText(scale == QLocale().toString(100.0, 'f', 2) + QStringLiteral("%") ? QString() : scale);
    const QPointF corner = _scroller->mapToScene(QPoint(0, 0));
    // Converts the visible corner to model units: canvas 250 with OffsetLeft 200 gives 50.
    OriginX = corner.x() - OffsetLeft;
    OriginY = corner.y() - OffsetTop;
    RedrawPointerText();
}

void ProcessPane::RedrawPointerText()
{
    // Guards the divisions below against a zoom of zero.
    const double zoom = ZoomFactor() > 0 ? ZoomFactor() : 1;
    const QSize view = _scroller->viewport()->size();
    _textUpperLeft->setText(twoDecimals(OriginX) + QStringLiteral(",") + twoDecimals(OriginY));
    // The view's size is divided by the zoom to get units: from origin 50, a view 800 wide at zoom
    // 2 ends at 450.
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

// The result still contains OffsetLeft and OffsetTop, so it compares directly with box positions
// but not with model coordinates.
QPointF ProcessPane::ToCanvas(QPointF panePoint) const
{
    // The view's own mapping: its scrolling, its zoom and the centring of a canvas narrower than the view.
    return _scroller->viewportTransform().inverted().map(panePoint);
}

// Starts shift-scrolling and returns true if it took the event. Shift has to be the only modifier
// held.
bool ProcessPane::Scroller_PointerPressed(QMouseEvent& event)
{
    if (event.button() != Qt::LeftButton || event.modifiers() != Qt::ShiftModifier)
        return false;
    // Global coordinates are stored, so the points given to CoreWindow_PointerMoved have to be
    // global too.
    _pressedPoint = event.globalPosition();
    _targetH = _scroller->horizontalScrollBar()->value();
    _targetV = _scroller->verticalScrollBar()->value();
    // From here until CoreWindow_PointerReleased, band moves and band releases on the canvas are
    // ignored.
    IsScroll = true;
    event.accept();
    return true;
}

// Works from the values stored at the press rather than from the last move, so rounding does not
// add up over a long drag. It has meaning only after Scroller_PointerPressed has stored them.
void ProcessPane::CoreWindow_PointerMoved(QPointF windowPoint)
{
    const double z = ZoomFactor();
    const QSize view = _scroller->viewport()->size();
    // The content follows the pointer: with the bar at 300, a move of 40 to the right gives 260,
    // and the result stops at zero.
    double h = std::max(0.0, _targetH - (windowPoint.x() - _pressedPoint.x()));
    // Stops at the far edge: canvas 1000, view 400, zoom 1 and h 700 would show up to 1100, so h
    // becomes 600. A canvas narrower than the view gives a negative value, which the scroll bar
    // clamps to its minimum.
    if (_canvasWidth < (view.width() + h) / z)
        h = z * (_canvasWidth - view.width() / z);
    double v = std::max(0.0, _targetV - (windowPoint.y() - _pressedPoint.y()));
    if (_canvasHeight < (view.height() + v) / z)
        v = z * (_canvasHeight - view.height() / z);
    _scroller->horizontalScrollBar()->setValue(static_cast<int>(std::lround(h)));
    _scroller->verticalScrollBar()->setValue(static_cast<int>(std::lround(v)));
    Scroller_ViewChanged();
}

void ProcessPane::CoreWindow_PointerReleased()
{
    IsScroll = false;
}

// ---- Selection and group drag

bool ProcessPane::CheckElemnt(double x, double y, double width, double height, QPointF point)
{
    // Returns true for a point outside the rectangle; a point exactly on an edge is inside.
    return point.x() < x || point.x() > x + width || point.y() < y || point.y() > y + height;
}

bool ProcessPane::CheckProcessElement(QPointF point) const
{
    // True means free canvas: no process, single or module box at the point.
    return !ProcessBoxAt(point) && !SingleBoxAt(point) && !ModuleBoxAt(point);
}

// Starts a band on free canvas, for zooming if Ctrl is the only modifier and for selecting
// otherwise. IsZooming is reset before the early returns so that a press on a box cannot inherit
// the mode of an earlier one.
void ProcessPane::ProcessCanvas_PointerPressed(QPointF point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    IsZooming = false;
    if (!(buttons & Qt::LeftButton))
        return;
    if (!CheckProcessElement(point))
        return;
    if (modifiers == Qt::ControlModifier)
        IsZooming = true;
    // Deletes a band still left over before its pointer is overwritten.
    ClearCurrentRect();
    _clickPoint = point;
    _currentRect = new QGraphicsRectItem(0, 0, 0, 0);
    _currentRect->setPen(QPen(QColor(255, 215, 0), 2));
    _currentRect->setBrush(Qt::NoBrush);
    _currentRect->setZValue(10);
    _currentRect->setPos(point);
    _canvas->addItem(_currentRect);
}

void ProcessPane::ProcessCanvas_PointerMoved(QPointF point, Qt::MouseButtons buttons)
{
    if (IsScroll || !(buttons & Qt::LeftButton) || !_currentRect)
        return;
    // The smaller coordinate becomes the position, so width and height stay non-negative whichever
    // way the drag goes.
    const double left = std::min(point.x(), _clickPoint.x());
    const double top = std::min(point.y(), _clickPoint.y());
    _currentRect->setPos(left, top);
    _currentRect->setRect(0, 0, std::max(point.x(), _clickPoint.x()) - left,
                          std::max(point.y(), _clickPoint.y()) - top);
}

// Ends the band. IsZooming, set at the press, decides between zoom and selection, so letting go of
// Ctrl before the button does not change the outcome.
void ProcessPane::ProcessCanvas_PointerReleased(bool leftButtonReleased, Qt::KeyboardModifiers modifiers)
{
    if (IsScroll)
        return;
    if (!IsZooming) {
        // Clearing has to come before selecting, or the newly caught boxes could be dropped again,
        // and both need the band that ClearCurrentRect deletes.
        ClearSelectedProcesses(leftButtonReleased, modifiers);
        SelectProcessElement();
        ClearCurrentRect();
        return;
    }
    if (_currentRect) {
        const double w = _currentRect->rect().width();
        const double h = _currentRect->rect().height();
        const double f = ZoomFactor();
        // The band is measured in screen pixels: at zoom 0.5 a width of 80 units is just the 40
        // needed. One side long enough will do, so a thin band can zoom as well.
        if (f * w >= LEAST_ZOOM_BAND || f * h >= LEAST_ZOOM_BAND) {
            const QSize view = _scroller->viewport()->size();
            const double z = std::min(MAX_ZOOM, std::min(view.width() / w, view.height() / h));
            _scroller->setTransform(QTransform::fromScale(z, z));
            // The band's corner is scaled by the new zoom: a band at 50 zoomed to 4 scrolls to
            // 200.
            _scroller->horizontalScrollBar()->setValue(static_cast<int>(std::lround(_currentRect->pos().x() * z)));
            _scroller->verticalScrollBar()->setValue(static_cast<int>(std::lround(_currentRect->pos().y() * z)));
            Scroller_ViewChanged();
        }
    }
    ClearCurrentRect();
    IsZooming = false;
}

void ProcessPane::ProcessCanvas_PointerExited()
{
    // Leaving the canvas finishes the band like a release, but without clearing the previous
    // selection.
    ProcessCanvas_PointerReleased(false, Qt::NoModifier);
}

void ProcessPane::ClearCurrentRect()
{
    if (!_currentRect)
        return;
    _canvas->removeItem(_currentRect);
    // The scene gives up ownership in removeItem, which makes this delete necessary.
    delete _currentRect;
    _currentRect = nullptr;
}

// Decides whether a release should empty the selection. It stays on a release without the left
// button, with Ctrl alone held, after a band with width, or when the one-time cancel flag is set.
void ProcessPane::ClearSelectedProcesses(bool leftButtonReleased, Qt::KeyboardModifiers modifiers)
{
    if (!leftButtonReleased || modifiers == Qt::ControlModifier)
        return;
    if (_currentRect && _currentRect->rect().width() != 0)
        return;
    if (ClearSelectedProcessCancelFlg) {
        ClearSelectedProcessCancelFlg = false;
        return;
    }
    ClearSelectedProcesses();
}

void ProcessPane::ClearSelectedProcesses()
{
    // A box destroyed while selected has become null in the list and is skipped.
    for (const QPointer<ProcessElement>& box : SelectedProcessElementList)
        if (box)
            box->SetIsSelect(false);
    for (const QPointer<SingleProcessElement>& box : SelectedSingleProcessElementList)
        if (box)
            box->SetIsSelect(false);
    SelectedProcessElementList = {};
    SelectedSingleProcessElementList = {};
}

// Returns the number of boxes added; a box that is already selected is neither added twice nor
// counted.
int ProcessPane::SelectProcessElement()
{
    if (!_currentRect)
        return 0;
    const double w = _currentRect->rect().width();
    const double h = _currentRect->rect().height();
    // Recovers the band's corner from the press point: for a drag from 300 back to 220, 300 - 80 =
    // 220.
    const double left = _currentRect->pos().x() >= _clickPoint.x() ? _clickPoint.x() : _clickPoint.x() - w;
    const double top = _currentRect->pos().y() >= _clickPoint.y() ? _clickPoint.y() : _clickPoint.y() - h;
    const auto touches = [&](const FloatingContent& box) {
        // Overlap test by centres: the distance must be less than half the summed sizes on both
        // axes. The comparison is strict, so a box that only shares an edge with the band is not
        // caught.
        return std::abs((left + w / 2) - (box.X + box.H / 2)) < (w + box.H) / 2 &&
               std::abs((top + h / 2) - (box.Y + box.V / 2)) < (h + box.V) / 2;
    };
    int count = 0;
    for (ProcessElement* box : ProcessBoxes())
        if (touches(*box) && !SelectedProcessElementList.Contains(QPointer<ProcessElement>(box))) {
            box->SetIsSelect(true);
            SelectedProcessElementList.push_back(box);
            ++count;
        }
    for (SingleProcessElement* box : SingleBoxes())
        if (touches(*box) && !SelectedSingleProcessElementList.Contains(QPointer<SingleProcessElement>(box))) {
            box->SetIsSelect(true);
            SelectedSingleProcessElementList.push_back(box);
            ++count;
        }
    return count;
}

void ProcessPane::Select(ProcessElement& box)
{
    box.SetIsSelect(true);
    // Guards against a second entry, which would move the box twice for one group drag.
    if (!SelectedProcessElementList.Contains(QPointer<ProcessElement>(&box)))
        SelectedProcessElementList.push_back(&box);
}

namespace {

template <class Box>
void toggleIn(List<QPointer<Box>>& selection, Box& box)
{
    const QPointer<Box> key(&box);
    // The list decides the new state, not the box's own flag, and both are changed together so
    // they agree.
    if (selection.Contains(key)) {
        selection.Remove(key);
        box.SetIsSelect(false);
    } else {
        box.SetIsSelect(true);
        selection.push_back(key);
    }
}

} // namespace

void ProcessPane::ToggleSelection(ProcessElement& box)
{
    toggleIn(SelectedProcessElementList, box);
}

void ProcessPane::ToggleSelection(SingleProcessElement& box)
{
    toggleIn(SelectedSingleProcessElementList, box);
}

void ProcessPane::AllSelectedElement_ManipulationStarted()
{
    // Arms the selected boxes for the drag, leaving out those that are resizable at the moment.
    for (const QPointer<ProcessElement>& box : SelectedProcessElementList)
        if (box && !box->IsResizable)
            box->IsMovable = true;
    for (const QPointer<SingleProcessElement>& box : SelectedSingleProcessElementList)
        if (box && !box->IsResizable)
            box->IsMovable = true;
}

// Moves the selection as one body. The first pass only finds a delta that has gone through every
// live box; the second applies that same delta to each, so the boxes keep their distances.
void ProcessPane::AllSelectedElement_ManipulationDelta(QPointF delta)
{
    const double zoom = ZoomFactor();
    QPointF d = delta;
    for (const QPointer<ProcessElement>& box : SelectedProcessElementList)
        if (box)
            d = box->FloatingContent_CalcDistance(d, zoom);
    for (const QPointer<SingleProcessElement>& box : SelectedSingleProcessElementList)
        if (box)
            d = box->FloatingContent_CalcDistance(d, zoom);
    // NaN compares unequal, so it counts as a cut.
    const bool clamped = !(d.x() == delta.x()) || !(d.y() == delta.y());
    for (const QPointer<ProcessElement>& box : SelectedProcessElementList) {
        if (!box)
            continue;
        box->Process_ManipulationDelta(d);
        // After a cut the whole group is made unmovable, not just the box that caused it;
        // AllSelectedElement_ManipulationStarted makes the boxes movable again.
        if (clamped)
            box->IsMovable = false;
    }
    for (const QPointer<SingleProcessElement>& box : SelectedSingleProcessElementList) {
        if (!box)
            continue;
        box->SingleProcess_ManipulationDelta(d);
        if (clamped)
            box->IsMovable = false;
    }
}

void ProcessPane::AllSelectedElement_ManipulationCompleted()
{
    // The copy keeps the loop valid if completing one box changes the selection.
    for (const QPointer<ProcessElement>& box : List<QPointer<ProcessElement>>(SelectedProcessElementList))
        if (box)
            box->Process_ManipulationCompleted();
    for (const QPointer<SingleProcessElement>& box :
         List<QPointer<SingleProcessElement>>(SelectedSingleProcessElementList))
        if (box)
            box->SingleProcess_ManipulationCompleted();
}

// ---- The link gesture

ProcessPane::LinkProcessElement::LinkProcessElement(ProcessElement* source, ProcessPane& pane)
    : Pane(pane), MyProcessElement(source)
{
}

ProcessPane::LinkProcessElement::~LinkProcessElement()
{
    // Destroying the gesture takes its line off the link layer, so ending it needs no more than a
    // reset of the unique_ptr.
    Remove();
}

void ProcessPane::LinkProcessElement::MoveCursor(double x, double y)
{
    // A start point with a zero coordinate is taken as missing, and no line appears.
    if (StartPoint.x() == 0 || StartPoint.y() == 0)
        return;
    _line = QLineF(StartPoint, QPointF(x, y));
    Pane._linkLayer->update();
}

void ProcessPane::LinkProcessElement::Remove()
{
    if (!_line)
        return;
    _line.reset();
    Pane._linkLayer->update();
}

// Links the source to an existing target, or to a new box made at x, y when target is null. Those
// coordinates are canvas units and go unused when a target is given.
void ProcessPane::LinkProcessElement::LinkProcess(ProcessElement* target, double x, double y)
{
    ProcessElement* source = MyProcessElement;
    if (!source)
        return;
    if (target) {
        // A box is not linked to itself.
        if (target == source)
            return;
        source->MyProcess->Connect(target->MyProcess);
    } else {
        target = Pane.AddProcessElement(*source->MyProductionProcess, source->MyColorStyle, x, y, source);
    }
    Pane.AddLinkElement(*source, *target);
}

void ProcessPane::MyProcessPane_KeyDown(Qt::KeyboardModifiers modifiers, ProcessElement* box)
{
    // An armed gesture is kept, so key repeat while Ctrl is held does not replace it and lose its
    // start point.
    if (modifiers == Qt::ControlModifier && box && !ActiveLinkProcessElement)
        ActiveLinkProcessElement = std::make_unique<LinkProcessElement>(box, *this);
}

// Gives the armed gesture its start point. The press is also recorded over a box without a
// gesture, because the release measures the click distance from it.
void ProcessPane::MyProcessPane_PointerPressed(QPointF point, bool overBox)
{
    ProjectPane* projectPane = MyProjectPane();
    if (ActiveLinkProcessElement) {
        NowPointerPoint = point;
        ActiveLinkProcessElement->SetStartPoint(point.x(), point.y());
        if (projectPane)
            projectPane->SetIsMovable(true);
    } else if (overBox) {
        NowPointerPoint = point;
    }
}

void ProcessPane::MyProcessPane_PointerMoved(QPointF point, ProcessElement* box)
{
    MovePointerPoint = point;
    ProjectPane* projectPane = MyProjectPane();
    if (box && ActiveLinkProcessElement) {
        // The line's end is held at x 0 or more.
        ActiveLinkProcessElement->MoveCursor(std::max(0.0, point.x()), point.y());
        return;
    }
    // With no drag under way, leaving the box disarms the gesture that the Ctrl key set up.
    if (projectPane && !projectPane->IsMovable() && !IsZooming && ActiveLinkProcessElement) {
        ActiveLinkProcessElement.reset();
        projectPane->SetIsMovable(false);
    }
}

// Decides what the drag meant, in this order: a short Ctrl click toggles the box, and otherwise an
// armed gesture creates a box, links within one flow or opens the join menu.
void ProcessPane::MyProcessPane_PointerReleased(QPointF point, Qt::KeyboardModifiers modifiers, ProcessElement* box,
                                                SingleProcessElement* single)
{
    // A band zoom owns this release, which ProcessCanvas_PointerReleased completes.
    if (IsZooming)
        return;
    ReleasedPointerPoint = point;
    QPointF distance;
    if (NowPointerPoint)
        distance = ToCanvas(NowPointerPoint.value()) - ToCanvas(ReleasedPointerPoint);
    const QPointF canvas = ToCanvas(point);
    ProcessElement* target = box ? ProcessBoxAt(canvas) : nullptr;
    SingleProcessElement* singleTarget = !box && single ? SingleBoxAt(canvas) : nullptr;

    // Both points are compared on the canvas, so the limit of 50 shrinks on screen as the view
    // zooms out: at zoom 0.5 it is 25 pixels.
    const bool click = modifiers == Qt::ControlModifier && std::abs(distance.x()) < 50 && std::abs(distance.y()) < 50;
    // Tested before linking, because Ctrl over a box has also armed a gesture, and a click must
    // not be taken for a drag.
    if (click && (target || singleTarget)) {
        if (target)
            ToggleSelection(*target);
        else
            ToggleSelection(*singleTarget);
        NowPointerPoint = MovePointerPoint;
        ActiveLinkProcessElement.reset();
    } else if (ActiveLinkProcessElement) {
        NowPointerPoint = MovePointerPoint;
        // Uses the last move position, so a new box lands where the pointer was last seen moving.
        const QPointF at = ToCanvas(MovePointerPoint);
        ProcessElement* source = ActiveLinkProcessElement->MyProcessElement;
        if (source && !target) {
            ActiveLinkProcessElement->LinkProcess(nullptr, at.x(), at.y());
            source->Target_PointerExited();
        } else if (source && target->MyProductionProcess == source->MyProductionProcess) {
            ActiveLinkProcessElement->LinkProcess(target, at.x(), at.y());
        } else if (source) {
            // Boxes of different flows are not linked directly; the join menu gets both.
            openJoinMenu(*source, *target);
        }
        ActiveLinkProcessElement.reset();
    }
    if (ProjectPane* projectPane = MyProjectPane()) {
        // Ends the movable state set at the press, whichever branch ran.
        projectPane->SetIsMovable(false);
        projectPane->ActivityReload();
    }
}

void ProcessPane::MyProcessPane_PointerExited()
{
    ActiveLinkProcessElement.reset();
    if (ProjectPane* projectPane = MyProjectPane())
        projectPane->SetIsMovable(false);
}

void ProcessPane::ClearActiveLinkProcessElement()
{
    ActiveLinkProcessElement.reset();
}

} // namespace quorvik::app
