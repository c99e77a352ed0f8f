/*
 * Builds arcs between ports and nodes by dragging, selects arcs inside a rectangle, and rewires or
 * splits existing arcs. In a drag, a Ctrl key handler records the start view and creates a
 * temporary arrow, the pointer press anchors it, moves stretch it, and the release turns it into a
 * real arc or drops it. The key handler has to run before the press, because the press handler
 * leaves early when no arrow exists. The handlers share the active element fields, the two pointer
 * points and the project pane's movable flag. Rewiring and splitting keep the arc object and
 * replace the view that draws it.
 */
#include "app/controls/tasks.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "base/rounding.h"
#include "models/document/document.h"

#include <QGraphicsRectItem>

#include <cmath>

namespace quorvik::app {

namespace {

// X and Y are the left and top edges, H the width and V the height. Both edges count: with X = 10
// and H = 4, every x from 10 to 14 is a hit, so two touching views both contain their shared edge.
bool boxContains(const FloatingContent& view, QPointF point)
{
    return view.X <= point.x() && point.x() <= view.X + view.H && view.Y <= point.y() && point.y() <= view.Y + view.V;
}

// A null element or one of another type gives null, which callers treat as "no arc can start or
// end here".
Ptr<models::PathPoint> pathPointOf(QObject* element)
{
    if (auto* port = qobject_cast<PortElement*>(element))
        return port->MyPort();
    if (auto* node = qobject_cast<NodeElement*>(element))
        return node->MyNode();
    return nullptr;
}

// Compares object identity, not names.
bool leadsTo(const models::ObjectList<models::Arc>& arcs, const models::PathPoint* destination)
{
    for (const Ref<models::Arc>& arc : arcs)
        if (arc->Destination().Get() == destination)
            return true;
    return false;
}

} // namespace

// Starting an arc: a Ctrl press on a view

void LayoutPane::MyLayoutPane_KeyDown(Qt::KeyboardModifiers modifiers, AnnotationElement* element)
{
    // The test is for equality, so Ctrl together with Shift or Alt does nothing.
    if (modifiers != Qt::ControlModifier || !element)
        return;
    // Clearing all three leaves neither a station to toggle nor a start for an arc.
    ActiveStationElement = nullptr;
    ActivePortElement = nullptr;
    ActiveNodeElement = nullptr;
}

void LayoutPane::MyLayoutPane_KeyDown(Qt::KeyboardModifiers modifiers, StationElement* element)
{
    if (modifiers != Qt::ControlModifier || !element)
        return;
    // A station starts no arrow. Setting this field only arms toggleStationAt for the release.
    ActiveStationElement = element;
    ActivePortElement = nullptr;
    ActiveNodeElement = nullptr;
}

void LayoutPane::MyLayoutPane_KeyDown(Qt::KeyboardModifiers modifiers, PortElement* element)
{
    // A second Ctrl press during a drag is ignored. Otherwise a new arrow would replace the
    // tracked one, and the first would stay on the canvas.
    if (modifiers != Qt::ControlModifier || !element || ActiveArcLinkElement)
        return;
    ActivePortElement = element;
    // Only one of the port and node fields may be set, since press and release look at the node
    // first and a stale node would win over this port.
    ActiveNodeElement = nullptr;
    startRubberArrow();
}

void LayoutPane::MyLayoutPane_KeyDown(Qt::KeyboardModifiers modifiers, NodeElement* element)
{
    if (modifiers != Qt::ControlModifier || !element || ActiveArcLinkElement)
        return;
    ActiveNodeElement = element;
    ActivePortElement = nullptr;
    startRubberArrow();
}

void LayoutPane::startRubberArrow()
{
    // The temporary arrow joins ArcLinkElements like a real one, so removeRubberArrow has to take
    // it out of both the list and the canvas.
    auto* arrow = new ArcLinkElement(this);
    AddToCanvas(arrow);
    ArcLinkElements.append(arrow);
    ActiveArcLinkElement = arrow;
}

void LayoutPane::MyLayoutPane_PointerPressed(const PointerArgs& e)
{
    // Recorded for every press, even without an arrow. releaseArc measures the drag distance from
    // here.
    StartPointerPoint = e.Position;
    if (!ActiveArcLinkElement)
        return;
    NowPointerPoint = e.Position;
    FloatingContent* start = ActiveNodeElement ? static_cast<FloatingContent*>(ActiveNodeElement.data())
                                               : static_cast<FloatingContent*>(ActivePortElement.data());
    // The arrow starts at the centre of the view: X = 10 and H = 4 give 12.
    if (start)
        ActiveArcLinkElement->SetStartPoint(start->X + start->H / 2, start->Y + start->V / 2);
    // While this flag is set, followPointer keeps the arrow alive over empty canvas.
    if (MyProjectPane)
        MyProjectPane->SetIsMovable(true);
    _scroller->viewport()->grabMouse();
}

void LayoutPane::MyLayoutPane_PointerMoved(const PointerArgs& e, NodeElement* element)
{
    followPointer(e, element != nullptr);
}

void LayoutPane::MyLayoutPane_PointerMoved(const PointerArgs& e, PortElement* element)
{
    followPointer(e, element != nullptr);
}

// Over a port or node the arrow is stretched to the pointer. Elsewhere it stays as it is while the
// pane is movable, and is removed when the pane is missing or not movable.
void LayoutPane::followPointer(const PointerArgs& e, bool withElement)
{
    NowPointerPoint = e.Position;
    if (!ActiveArcLinkElement)
        return;
    if (withElement) {
        // Only x is clamped, so a pointer at x = -5 draws to 0 while y passes unchanged.
        ActiveArcLinkElement->ViewVirtualityLinkElement(std::max(0.0, NowPointerPoint.x()), NowPointerPoint.y());
        return;
    }
    if (!MyProjectPane || !MyProjectPane->IsMovable()) {
        removeRubberArrow();
        if (MyProjectPane)
            MyProjectPane->SetIsMovable(false);
    }
}

void LayoutPane::MyLayoutPane_PointerReleased(const PointerArgs& e)
{
    toggleStationAt(e);
    if (ActiveArcLinkElement)
        releaseArc(e);
}

void LayoutPane::toggleStationAt(const PointerArgs& e)
{
    // Ctrl must still be held when the button comes up.
    if (!ActiveStationElement || e.Modifiers != Qt::ControlModifier)
        return;
    // The station toggled is the one under the last recorded pointer position, which need not be
    // the one that was pressed.
    for (const QPointer<StationElement>& view : StationElements) {
        if (!view || !boxContains(*view, NowPointerPoint))
            continue;
        if (SelectedStationElementList.contains(view)) {
            view->SetIsSelect(false);
            SelectedStationElementList.removeAll(view);
        } else {
            view->SetIsSelect(true);
            SelectedStationElementList.append(view);
        }
        // With overlapping stations only the first hit in list order changes.
        return;
    }
}

void LayoutPane::releaseArc(const PointerArgs& e)
{
    // A guarded pointer, because start is used again after views have been created and removed. If
    // it is destroyed meanwhile, the casts below yield null and are skipped.
    QPointer<FloatingContent> start = ActiveNodeElement ? static_cast<FloatingContent*>(ActiveNodeElement.data())
                                                        : static_cast<FloatingContent*>(ActivePortElement.data());
    const Ptr<models::PathPoint> startPoint = pathPointOf(start);
    if (startPoint) {
        const models::ObjectList<models::Arc>& arcs = startPoint->Arcs();
        const QPointF p = NowPointerPoint;
        // Set when a view under the pointer is already a destination of the start point. It stays
        // set even if a later view qualifies, and it also stops the empty-canvas case from
        // creating a node on top of the linked view.
        bool blocked = false;
        FloatingContent* target = nullptr;
        for (const QPointer<PortElement>& view : PortElements) {
            if (!view || !boxContains(*view, p))
                continue;
            if (leadsTo(arcs, view->MyPort().Get())) {
                blocked = true;
                continue;
            }
            target = view;
            break;
        }
        // Ports take precedence; nodes are tried only when no port was accepted.
        if (!target) {
            for (const QPointer<NodeElement>& view : NodeElements) {
                if (!view || !boxContains(*view, p))
                    continue;
                if (leadsTo(arcs, view->MyNode().Get())) {
                    blocked = true;
                    continue;
                }
                target = view;
                break;
            }
        }
        const QPointF travel = e.Position - StartPointerPoint;
        // Straight-line distance from press to release: 3 across and 4 down give 5. A distance
        // equal to DragDistance is enough.
        const bool farEnough = std::sqrt(travel.x() * travel.x() + travel.y() * travel.y()) >= DragDistance;
        if (!blocked && farEnough) {
            // Releasing over empty canvas creates a node and links to it.
            if (!target) {
                NodeElement* node = CreateNodeElement(true);
                addNewArcView(start, node);
            } else {
                addNewArcView(start, target);
                if (auto* port = qobject_cast<PortElement*>(target)) {
                    port->RemovePnLineElement();
                    if (PortElement::PortNodeLineElement* line = port->CalcPortNode())
                        line->ViewLine();
                }
            }
        }
    }

    // From here on the cleanup runs whether or not an arc was made, so a refused drop also ends
    // the drag state and gives up the mouse grab.
    removeRubberArrow();
    if (auto* node = qobject_cast<NodeElement*>(start.data()))
        node->SetIsHighlight(false);
    else if (auto* port = qobject_cast<PortElement*>(start.data())) {
        port->RemovePnLineElement();
        port->ReloadPortGridOpacity(std::nullopt);
    }
    if (MyProjectPane) {
        MyProjectPane->SetIsMovable(false);
        MyProjectPane->ActivityReload();
    }
    _scroller->viewport()->releaseMouse();
}

ArcLinkElement* LayoutPane::addNewArcView(FloatingContent* source, FloatingContent* destination)
{
    // The int argument picks a different constructor from the one splitAt uses for an existing
    // arc. The arc is read back from the element through MyArc.
    int unused = 0;
    auto* element = new ArcLinkElement(source, destination, unused);
    AddToCanvas(element);
    ArcLinkElements.append(element);
    indexView(element->MyArc().Get(), element);
    raiseSizeUpdated(source);
    raiseSizeUpdated(destination);
    return element;
}

// Leaving the view cancels the drag without creating an arc.
void LayoutPane::MyLayoutPane_PointerExited()
{
    if (!ActiveArcLinkElement)
        return;
    removeRubberArrow();
    if (MyProjectPane)
        MyProjectPane->SetIsMovable(false);
    _scroller->viewport()->releaseMouse();
}

void LayoutPane::ClearActiveArcLinkElement()
{
    removeRubberArrow();
}

void LayoutPane::removeRubberArrow()
{
    if (!ActiveArcLinkElement)
        return;
    // The field is cleared before the removal, so a nested call finds no arrow and returns at the
    // check above.
    ArcLinkElement* arrow = ActiveArcLinkElement;
    ActiveArcLinkElement = nullptr;
    ArcLinkElements.removeAll(arrow);
    RemoveFromCanvas(arrow);
}

// Arcs under the rubber band

void LayoutPane::SelectArk()
{
    if (!CurrentRect)
        return;
    const double width = CurrentRect->rect().width();
    const double height = CurrentRect->rect().height();
    const QPointF offset = CurrentRect->pos();
    // Works for a drag in either direction. With a click at x = 100 and width 40, dragging right
    // leaves the rectangle at 100 and gives 100 to 140; dragging left puts it at 60 and gives 60
    // to 100. Top and bottom follow the same pattern.
    const double left = offset.x() >= ClickPoint.x() ? ClickPoint.x() : ClickPoint.x() - width;
    const double right = ClickPoint.x() > offset.x() ? ClickPoint.x() : ClickPoint.x() + width;
    const double top = offset.y() >= ClickPoint.y() ? ClickPoint.y() : ClickPoint.y() - height;
    const double bottom = ClickPoint.y() > offset.y() ? ClickPoint.y() : ClickPoint.y() + height;
    // Only a view's top left corner is tested, so a view partly covered by the rectangle may not
    // count.
    const auto inside = [&](const FloatingContent& view) {
        return left <= view.X && view.X <= right && top <= view.Y && view.Y <= bottom;
    };

    std::vector<NodeElement*> nodes;
    std::vector<PortElement*> ports;
    for (QGraphicsItem* child : LayoutCanvas->childItems()) {
        if (auto* node = dynamic_cast<NodeElement*>(child))
            nodes.push_back(node);
        else if (auto* port = dynamic_cast<PortElement*>(child))
            ports.push_back(port);
    }
    // Finds the view by name within the same kind, so a node and a port sharing a name are not
    // confused. Null means no view was found.
    const auto viewOf = [&](const models::PathPoint& destination) -> const FloatingContent* {
        if (dynamic_cast<const models::Node*>(&destination)) {
            for (NodeElement* node : nodes)
                if (node->MyNode()->Name() == destination.Name())
                    return node;
        } else if (dynamic_cast<const models::Port*>(&destination)) {
            for (PortElement* port : ports)
                if (port->MyPort()->Name() == destination.Name())
                    return port;
        }
        return nullptr;
    };
    // Adds to the existing selection and keeps each arc in it once.
    const auto select = [&](const Ref<models::Arc>& arc) {
        if (std::find(SelectedArcList.begin(), SelectedArcList.end(), arc) == SelectedArcList.end())
            SelectedArcList.push_back(arc);
    };
    // An arc is selected when either end is inside: a start inside takes all its arcs, otherwise
    // each destination is checked. An arc that merely crosses the rectangle is not selected.
    const auto visit = [&](const FloatingContent& view, const models::PathPoint& start) {
        if (start.Arcs().IsEmpty())
            return;
        if (inside(view)) {
            for (const Ref<models::Arc>& arc : start.Arcs())
                select(arc);
            return;
        }
        for (const Ref<models::Arc>& arc : start.Arcs()) {
            const Ptr<models::PathPoint> destination = arc->Destination();
            const FloatingContent* end = destination ? viewOf(*destination) : nullptr;
            if (end && inside(*end))
                select(arc);
        }
    };
    for (NodeElement* node : nodes)
        visit(*node, *node->MyNode());
    for (PortElement* port : ports)
        visit(*port, *port->MyPort());
}

// Changing the ends of an arc and splitting it

void LayoutPane::Arc_ChangeSource(models::Arc& arc, FloatingContent* from, FloatingContent* to)
{
    // Holds a reference while the arc moves from one point's list to the other, so removing it
    // from the first cannot end its life.
    const Ref<models::Arc> kept = models::Share(Ptr<models::Arc>(arc));
    if (const Ptr<models::PathPoint> start = pathPointOf(from))
        start->Arcs().Remove(kept);
    if (const Ptr<models::PathPoint> start = pathPointOf(to))
        start->Arcs().Add(kept);
    QPointer<QObject> destination;
    if (ArcLinkElement* element = GetArcLinkElement(&arc)) {
        // The far end is read before the old view is removed, since that view is the source of
        // this information.
        destination = element->GetDestElement();
        removeArcView(element);
    }
    auto* destinationView = qobject_cast<FloatingContent*>(destination.data());
    addArcView(to, destinationView, kept);
}

// The arc stays in its source's list; only its destination and its view change.
void LayoutPane::Arc_ChangeDestination(models::Arc& arc, FloatingContent* source, FloatingContent* to)
{
    const Ref<models::Arc> kept = models::Share(Ptr<models::Arc>(arc));
    if (const Ptr<models::PathPoint> end = pathPointOf(to))
        arc.SetDestination(Ptr<models::DocumentObject>(end.Get()));
    if (ArcLinkElement* element = GetArcLinkElement(&arc))
        removeArcView(element);
    addArcView(source, to, kept);
}

void LayoutPane::ArcRouteSplit(models::Arc& arc)
{
    const Ref<models::Arc> kept = models::Share(Ptr<models::Arc>(arc));
    auto node = MakeRef<models::Node>(GenerateNodeName(1).toStdString());
    // Converts the right-click position from canvas to model units and rounds to two decimals,
    // with ties going to the even digit: 0.125 becomes 0.12.
    node->SetX(RoundHalfEven(RightTappedPt.x() / PixelScale, 2));
    node->SetY(RoundHalfEven(RightTappedPt.y() / PixelScale, 2));
    ArcLinkElement* old = GetArcLinkElement(&arc);
    // Both ends come from the old view, which splitAt removes only after building the new ones.
    QPointer<QObject> source = old ? old->GetSourceElement() : nullptr;
    QPointer<QObject> destination = old ? old->GetDestElement() : nullptr;

    splitAt(kept, node, source, destination, old);
    if (MyProjectPane)
        MyProjectPane->ActivityReload();
}

void LayoutPane::splitAt(const Ref<models::Arc>& kept, const Ref<models::Node>& node, QObject* source,
                         QObject* destination, ArcLinkElement* old)
{
    models::Arc& arc = *kept;
    // The new node's drop asks for a relink too: one relink ends the split.
    const RelinkHold hold(*this);
    MyLayout->Nodes().Add(node);
    auto* nodeElement = new NodeElement(node, this);
    AddToCanvas(nodeElement);
    NodeElements.append(nodeElement);
    indexView(node.Get(), nodeElement);
    Tasks::Spawn(nodeElement, nodeElement->Node_ManipulationCompleted(true));

    // The existing arc becomes the first half and a new arc the second: splitting A to B at N
    // turns the kept arc into A to N and adds N to B.
    arc.SetDestination(Ptr<models::DocumentObject>(node.Get()));
    auto* first = new ArcLinkElement(source, nodeElement, kept);
    AddToCanvas(first);
    ArcLinkElements.append(first);
    raiseSizeUpdated(source);

    int unused = 0;
    auto* second = new ArcLinkElement(nodeElement, destination, unused);
    AddToCanvas(second);
    ArcLinkElements.append(second);
    raiseSizeUpdated(destination);
    raiseSizeUpdated(nodeElement);

    if (old)
        removeArcView(old);
    // The kept arc was drawn by the old view until now, so it is indexed to its new view only
    // after the old one is gone.
    indexView(kept.Get(), first);
    indexView(second->MyArc().Get(), second);
    ViewAllPortNodeAsync(true);
}

// Removes the view from the list and canvas but does not edit any point's arc list, which lets
// callers give the same arc a new view.
void LayoutPane::removeArcView(ArcLinkElement* element)
{
    ArcLinkElements.removeAll(element);
    RemoveFromCanvas(element);
}

} // namespace quorvik::app
