/*
 * Turns a Ctrl key press over a process box and the drag after it into a new linked box, a link
 * between two boxes, a join menu or a selection toggle. The key arms ActiveLinkProcessElement, the
 * pointer press gives it a start point, moves redraw its line, and the release picks the outcome
 * and drops it. The pane owns the gesture through a unique_ptr, so resetting it also takes the
 * line away. Points arrive in pane coordinates and go through ToCanvas before boxes are looked up
 * or placed.
 */
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"
#include "app/shell/project_pane.h"

namespace quorvik::app {

ProcessPane::LinkProcessElement::LinkProcessElement(ProcessElement* source, ProcessPane& pane)
    : Pane(pane), MyProcessElement(source)
{
}

ProcessPane::LinkProcessElement::~LinkProcessElement()
{
    Remove();
}

void ProcessPane::LinkProcessElement::MoveCursor(double x, double y)
{
    // A start with either coordinate at zero counts as not set, so no line is drawn from it.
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

void ProcessPane::LinkProcessElement::LinkProcess(ProcessElement* target, double x, double y)
{
    ProcessElement* source = MyProcessElement;
    if (!source)
        return;
    if (target) {
        if (target == source)
            return;
        // Only an existing target is connected here; for a new box the source is handed to
        // AddProcessElement instead.
        source->MyProcess->Connect(target->MyProcess);
    } else {
        target = Pane.AddProcessElement(*source->MyProductionProcess, source->MyColorStyle, x, y, source);
    }
    Pane.AddLinkElement(*source, *target);
}

void ProcessPane::MyProcessPane_KeyDown(Qt::KeyboardModifiers modifiers, ProcessElement* box)
{
    if (modifiers == Qt::ControlModifier && box && !ActiveLinkProcessElement)
        ActiveLinkProcessElement = std::make_unique<LinkProcessElement>(box, *this);
}

void ProcessPane::MyProcessPane_PointerPressed(QPointF point, bool overBox)
{
    ProjectPane* projectPane = MyProjectPane();
    if (ActiveLinkProcessElement) {
        NowPointerPoint = point;
        ActiveLinkProcessElement->SetStartPoint(point.x(), point.y());
        // While the project pane is movable, MyProcessPane_PointerMoved does not cancel the
        // gesture when the pointer leaves the box.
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
        ActiveLinkProcessElement->MoveCursor(std::max(0.0, point.x()), point.y());
        return;
    }
    // Until a press has made the project pane movable, moving off the box drops the armed gesture.
    if (projectPane && !projectPane->IsMovable() && !IsZooming && ActiveLinkProcessElement) {
        ActiveLinkProcessElement.reset();
        projectPane->SetIsMovable(false);
    }
}

void ProcessPane::MyProcessPane_PointerReleased(QPointF point, Qt::KeyboardModifiers modifiers, ProcessElement* box,
                                                SingleProcessElement* single)
{
    if (IsZooming)
        return;
    ReleasedPointerPoint = point;
    QPointF distance;
    if (NowPointerPoint)
        distance = ToCanvas(NowPointerPoint.value()) - ToCanvas(ReleasedPointerPoint);
    const QPointF canvas = ToCanvas(point);
    ProcessElement* target = box ? ProcessBoxAt(canvas) : nullptr;
    SingleProcessElement* singleTarget = !box && single ? SingleBoxAt(canvas) : nullptr;

    // The distance is in canvas units: at zoom 0.5 a move of 30 pixels is 60 units and no longer a
    // click. Without a recorded press it stays zero and passes.
    const bool click = modifiers == Qt::ControlModifier && std::abs(distance.x()) < 50 && std::abs(distance.y()) < 50;
    if (click && (target || singleTarget)) {
        if (target)
            ToggleSelection(*target);
        else
            ToggleSelection(*singleTarget);
        NowPointerPoint = MovePointerPoint;
        ActiveLinkProcessElement.reset();
    } else if (ActiveLinkProcessElement) {
        NowPointerPoint = MovePointerPoint;
        const QPointF at = ToCanvas(MovePointerPoint);
        ProcessElement* source = ActiveLinkProcessElement->MyProcessElement;
        // Takes the null target first, so the next branches can read the target without a check.
        if (source && !target) {
            ActiveLinkProcessElement->LinkProcess(nullptr, at.x(), at.y());
            source->Target_PointerExited();
        } else if (source && target->MyProductionProcess == source->MyProductionProcess) {
            ActiveLinkProcessElement->LinkProcess(target, at.x(), at.y());
        } else if (source) {
            openJoinMenu(*source, *target);
        }
        ActiveLinkProcessElement.reset();
    }
    if (ProjectPane* projectPane = MyProjectPane()) {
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
