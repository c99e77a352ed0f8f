/*
 * Handles the rubber band on the canvas and the set of selected boxes, including moving that set
 * as a group. A press on free canvas creates the band, moves stretch it, and the release either
 * selects the boxes it touches or, if Ctrl was held at the press, zooms to it. Selections are two
 * lists of QPointer, one for each box type, so a destroyed box reads as null and loops have to
 * check for that.
 */
#include "app/process/module_process_element.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"

#include <QGraphicsRectItem>
#include <QScrollBar>

#include <cmath>

namespace quorvik::app {

namespace {

/// A band smaller than this many screen pixels both ways does not zoom.
constexpr double LEAST_ZOOM_BAND = 40;
// Caps the zoom a small band asks for: a 20 by 20 band in an 800 by 600 view would need 30 and
// gets 10.
constexpr double MAX_ZOOM = 10;

} // namespace

bool ProcessPane::CheckElemnt(double x, double y, double width, double height, QPointF point)
{
    // True means the point lies outside. The edges count as inside: with x 10 and width 20, a
    // point at 30 gives false and one at 31 gives true.
    return point.x() < x || point.x() > x + width || point.y() < y || point.y() > y + height;
}

bool ProcessPane::CheckProcessElement(QPointF point) const
{
    return !ProcessBoxAt(point) && !SingleBoxAt(point) && !ModuleBoxAt(point);
}

void ProcessPane::ProcessCanvas_PointerPressed(QPointF point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    IsZooming = false;
    if (!(buttons & Qt::LeftButton))
        return;
    // A band starts only where no box of the three kinds lies under the pointer.
    if (!CheckProcessElement(point))
        return;
    if (modifiers == Qt::ControlModifier)
        IsZooming = true;
    // A band left from an earlier press must go first, or overwriting the pointer would leave its
    // item in the scene.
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
    const double left = std::min(point.x(), _clickPoint.x());
    const double top = std::min(point.y(), _clickPoint.y());
    _currentRect->setPos(left, top);
    _currentRect->setRect(0, 0, std::max(point.x(), _clickPoint.x()) - left,
                          std::max(point.y(), _clickPoint.y()) - top);
}

void ProcessPane::ProcessCanvas_PointerReleased(bool leftButtonReleased, Qt::KeyboardModifiers modifiers)
{
    if (IsScroll)
        return;
    if (!IsZooming) {
        // The order matters: clearing looks at the band's width, selecting needs its geometry, and
        // only then may the band be deleted.
        ClearSelectedProcesses(leftButtonReleased, modifiers);
        SelectProcessElement();
        ClearCurrentRect();
        return;
    }
    if (_currentRect) {
        const double w = _currentRect->rect().width();
        const double h = _currentRect->rect().height();
        const double f = ZoomFactor();
        if (f * w >= LEAST_ZOOM_BAND || f * h >= LEAST_ZOOM_BAND) {
            const QSize view = _scroller->viewport()->size();
            // Takes the tighter of the two ratios so the whole band fits: 200 by 100 in an 800 by
            // 600 view gives 4 and 6, so 4. A side of zero divides to infinity and the other side
            // decides.
            const double z = std::min(MAX_ZOOM, std::min(view.width() / w, view.height() / h));
            _scroller->setTransform(QTransform::fromScale(z, z));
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
    // Passing false keeps the old selection, while a band in progress still selects or zooms as on
    // a release.
    ProcessCanvas_PointerReleased(false, Qt::NoModifier);
}

void ProcessPane::ClearCurrentRect()
{
    if (!_currentRect)
        return;
    // removeItem hands ownership back from the scene, so the item has to be deleted here.
    _canvas->removeItem(_currentRect);
    delete _currentRect;
    _currentRect = nullptr;
}

void ProcessPane::ClearSelectedProcesses(bool leftButtonReleased, Qt::KeyboardModifiers modifiers)
{
    if (!leftButtonReleased || modifiers == Qt::ControlModifier)
        return;
    // A band with width adds to the selection instead of replacing it.
    if (_currentRect && _currentRect->rect().width() != 0)
        return;
    // The flag swallows a single clear and is used up by it.
    if (ClearSelectedProcessCancelFlg) {
        ClearSelectedProcessCancelFlg = false;
        return;
    }
    ClearSelectedProcesses();
}

void ProcessPane::ClearSelectedProcesses()
{
    for (const QPointer<ProcessElement>& box : SelectedProcessElementList)
        if (box)
            box->SetIsSelect(false);
    for (const QPointer<SingleProcessElement>& box : SelectedSingleProcessElementList)
        if (box)
            box->SetIsSelect(false);
    SelectedProcessElementList = {};
    SelectedSingleProcessElementList = {};
}

// Adds the boxes under the band to the selection and returns how many were new; those already
// selected are not counted.
int ProcessPane::SelectProcessElement()
{
    if (!_currentRect)
        return 0;
    const double w = _currentRect->rect().width();
    const double h = _currentRect->rect().height();
    // Gives the band's left edge for either drag direction: pressed at 300 and dragged to 220, the
    // width is 80 and left is 300 - 80 = 220.
    const double left = _currentRect->pos().x() >= _clickPoint.x() ? _clickPoint.x() : _clickPoint.x() - w;
    const double top = _currentRect->pos().y() >= _clickPoint.y() ? _clickPoint.y() : _clickPoint.y() - h;
    const auto touches = [&](const FloatingContent& box) {
        // Two spans overlap when their centres are closer than half their summed lengths. A band
        // from 0 to 100 and a box from 90 to 130 have centres 60 apart, below 70, so they touch; a
        // box starting at 100 is exactly 70 away and does not.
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
    if (!SelectedProcessElementList.Contains(QPointer<ProcessElement>(&box)))
        SelectedProcessElementList.push_back(&box);
}

namespace {

template <class Box>
void toggleIn(List<QPointer<Box>>& selection, Box& box)
{
    const QPointer<Box> key(&box);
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
    // Boxes that are resizable at this moment are left out, so a resize is not turned into a move.
    for (const QPointer<ProcessElement>& box : SelectedProcessElementList)
        if (box && !box->IsResizable)
            box->IsMovable = true;
    for (const QPointer<SingleProcessElement>& box : SelectedSingleProcessElementList)
        if (box && !box->IsResizable)
            box->IsMovable = true;
}

void ProcessPane::AllSelectedElement_ManipulationDelta(QPointF delta)
{
    const double zoom = ZoomFactor();
    // Each box gets the delta the previous one returned, so the final value has passed through the
    // whole selection and can be applied to all alike, keeping their spacing.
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
        // One cut stops the whole group: if a delta of 30 comes back as 12, each live box is moved
        // by 12 and then made unmovable.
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
    // Loops over a copy, so a completion handler that changes the selection cannot upset the
    // iteration.
    for (const QPointer<ProcessElement>& box : List<QPointer<ProcessElement>>(SelectedProcessElementList))
        if (box)
            box->Process_ManipulationCompleted();
    for (const QPointer<SingleProcessElement>& box :
         List<QPointer<SingleProcessElement>>(SelectedSingleProcessElementList))
        if (box)
            box->SingleProcess_ManipulationCompleted();
}

} // namespace quorvik::app
