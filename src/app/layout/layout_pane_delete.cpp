/*
 * Takes stations, ports, nodes, arcs and notes out of the model and off the canvas together.
 * Deletion runs from the outside in: a station first deletes its ports, and a port takes along the
 * arcs that enter and leave it, as a node does on request. An arc is held by its start point, so
 * incoming arcs are found through their views and outgoing ones through the point itself. Deleting
 * the selection first checks references, then asks the user, and only then calls the single
 * deletions under one RelinkHold.
 */
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/layout/elements/annotation_element.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/element_references.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

namespace quorvik::app {

// Arcs at a point that goes

void LayoutPane::removeIncomingArcs(QObject* element)
{
    // The loop runs over a copy of the list, so that arc views can be removed meanwhile.
    for (const QPointer<ArcLinkElement>& arcView : QList<QPointer<ArcLinkElement>>(ArcLinkElements)) {
        if (!arcView || !arcView->MyArc() || arcView->GetDestElement() != element)
            continue;
        // The arc sits in the collection of the point it starts from: when P2 goes, an arc from P1
        // to P2 must be taken out of P1. The source is therefore read before the arc's view is
        // removed.
        QObject* source = arcView->GetSourceElement();
        if (const Ptr<models::PathPoint> start = pathPointOfView(source))
            start->Arcs().Remove(arcView->MyArc());
        if (auto* port = qobject_cast<PortElement*>(source))
            port->ReloadPortGridOpacity(std::nullopt);
        removeArcView(arcView);
    }
}

void LayoutPane::removeOutgoingArcs(models::PathPoint& point)
{
    // ToList gives a separate list to walk, as each pass removes an arc from the point. An arc
    // without a view is still removed from the model.
    for (const Ref<models::Arc>& arc : point.Arcs().ToList()) {
        if (!arc)
            continue;
        if (ArcLinkElement* arcView = GetArcLinkElement(arc.Get()))
            removeArcView(arcView);
        point.Arcs().Remove(arc);
    }
}

// Deleting one element

void LayoutPane::forgetElementInfo()
{
    // The line told of the element under the pointer, which is gone without the pointer having left it.
    ElementInfo->clear();
}

void LayoutPane::DeleteStation(models::Station& station)
{
    // This share keeps the station alive to the end of the method, even where the caller's
    // reference leads to an object that only the layout holds.
    const Ref<models::Station> kept = models::Share(Ptr<models::Station>(station));
    {
        // Each DeletePort ends with a call of ViewAllPortNodeAsync, so the hold spans the whole
        // loop over the ports.
        const RelinkHold hold(*this);
        for (const Ref<models::Port>& port : station.Ports().ToList())
            if (port)
                DeletePort(station, *port);
    }
    for (const QPointer<StationElement>& view : QList<QPointer<StationElement>>(StationElements)) {
        if (!view || view->MyStation().Get() != &station)
            continue;
        // Activities and rendering statuses that refer to this station go with it. They are
        // matched by the object itself, not by its name.
        MyProject->StationActivities().RemoveIf(
            [&](const Ref<models::StationActivity>& activity) { return activity->Station().Get() == &station; });
        MyProject->RenderingCondition().StationStatus().RemoveIf(
            [&](const Ref<models::StationStatus>& status) { return status->Station().Get() == &station; });
        // Under the pointer, the station lit its processes; it is gone without the pointer having left it.
        if (MyProjectPane)
            MyProjectPane->Mapping_Station(view, false);
        StationElements.removeAll(view);
        SelectedStationElementList.removeAll(view);
        if (ActiveStationElement == view)
            ActiveStationElement = nullptr;
        RemoveFromCanvas(view);
        forgetElementInfo();
        if (MyProjectPane)
            MyProjectPane->ShowStationAttribute(nullptr);
    }
    MyLayout->Stations().Remove(kept);
}

void LayoutPane::DeletePort(models::Station& station, models::Port& port)
{
    const Ref<models::Port> kept = models::Share(Ptr<models::Port>(port));
    if (PortElement* view = GetPortElement(&port)) {
        // Incoming arcs are recognised by this view as their destination, so they go before the
        // view does.
        removeIncomingArcs(view);
        view->RemovePnLineElement();
        view->ReloadPortGridOpacity(std::nullopt);
        PortElements.removeAll(view);
        if (ActivePortElement == view)
            ActivePortElement = nullptr;
        RemoveFromCanvas(view);
        forgetElementInfo();
        // The view can still be asked for its station: RemoveFromCanvas leaves the destruction of
        // a QGraphicsObject to deleteLater.
        if (StationElement* owner = view->MyStationElement())
            owner->LayOutTexts();
    }
    removeOutgoingArcs(port);
    ViewAllPortNodeAsync(true);
    station.Ports().Remove(kept);
}

// With withArcs false, the arcs that enter and leave the node stay as they are, in the model and
// on the canvas.
void LayoutPane::DeleteNode(models::Node& node, bool withArcs)
{
    const Ref<models::Node> kept = models::Share(Ptr<models::Node>(node));
    if (NodeElement* view = GetNodeElement(&node)) {
        if (withArcs)
            removeIncomingArcs(view);
        NodeElements.removeAll(view);
        SelectedNodeElementList.removeAll(view);
        if (ActiveNodeElement == view)
            ActiveNodeElement = nullptr;
        RemoveFromCanvas(view);
        forgetElementInfo();
    }
    MyLayout->Nodes().Remove(kept);
    // The node has already left the layout here; the share in kept is what keeps the reference
    // valid for this call.
    if (withArcs)
        removeOutgoingArcs(node);
    ViewAllPortNodeAsync(true);
}

void LayoutPane::DeleteArc(models::Arc& arc, bool relink)
{
    const Ref<models::Arc> kept = models::Share(Ptr<models::Arc>(arc));
    ArcLinkElement* view = GetArcLinkElement(&arc);
    // The start point is learned from the view, so it is read before the view is removed.
    QObject* source = view ? view->GetSourceElement() : nullptr;
    if (view) {
        removeArcView(view);
        forgetElementInfo();
    }
    if (const auto port = arc.Destination().As<models::Port>())
        if (PortElement* destination = GetPortElement(port.Get()))
            destination->ReloadPortGridOpacity(std::nullopt);
    if (auto* port = qobject_cast<PortElement*>(source)) {
        port->MyPort()->Arcs().Remove(kept);
        port->ReloadPortGridOpacity(std::nullopt);
    } else if (auto* node = qobject_cast<NodeElement*>(source)) {
        node->MyNode()->Arcs().Remove(kept);
    }
    // A caller that deletes several arcs can pass false and make this call once afterwards.
    if (relink)
        ViewAllPortNodeAsync(true);
}

void LayoutPane::DeleteAnnotation(models::Annotation& annotation)
{
    const Ref<models::Annotation> kept = models::Share(Ptr<models::Annotation>(annotation));
    for (AnnotationElement* view : GetAnnotationElements()) {
        if (view->MyAnnotation().Get() != &annotation)
            continue;
        AnnotationElements.removeAll(view);
        RemoveFromCanvas(view);
        forgetElementInfo();
        if (MyProjectPane)
            MyProjectPane->ShowStationAttribute(nullptr);
    }
    MyLayout->Annotations().Remove(kept);
}

// Deleting the selection

std::vector<ShownArc> LayoutPane::shownArcs() const
{
    // Each entry joins an arc with the models at its two ends, for the reference check of the
    // selection. An end whose view is neither a port nor a node is entered as null.
    std::vector<ShownArc> arcs;
    arcs.reserve(ArcLinkElements.size());
    for (const QPointer<ArcLinkElement>& view : ArcLinkElements)
        if (view && view->MyArc())
            arcs.push_back({view->MyArc().Get(), pathPointOfView(view->GetSourceElement()).Get(),
                            pathPointOfView(view->GetDestElement()).Get()});
    return arcs;
}

QCoro::Task<> LayoutPane::DeleteAllSelectedElement()
{
    // The pane may be destroyed while a message box is open; this pointer then becomes null, which
    // is tested before any member is used again.
    QPointer<LayoutPane> self(this);
    // Every selected station and node must be free of references, not only the one whose menu was used: a
    // transport or an agent that named a deleted place would bind to nothing, or to another place, on load.
    List<Ptr<const models::Station>> stations;
    for (const QPointer<StationElement>& view : SelectedStationElementList)
        if (view)
            stations.push_back(view->MyStation().Get());
    List<Ptr<const models::Node>> nodes;
    for (const QPointer<NodeElement>& view : SelectedNodeElementList)
        if (view)
            nodes.push_back(view->MyNode().Get());
    // One refusal stops the whole deletion: the reason is shown and nothing is removed, not even
    // the elements that are free of references.
    if (const std::optional<ReferenceRefusal> refusal =
            ElementReferences::CheckSelection(*MyProject, shownArcs(), stations, nodes)) {
        auto refusing = MsgDialog::SimpleDialog(this, QString::fromStdString(refusal->messageId),
                                                QString::fromStdString(refusal->detail));
        co_await Tasks::Guard(this, std::move(refusing));
        co_return;
    }

    auto asking =
        MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("StationElement__DeleteSelectedAllMessage"));
    const MsgDialog::Result answer = co_await Tasks::Guard(this, std::move(asking));
    if (answer != MsgDialog::Result::Ok || !self)
        co_return;
    {
        const RelinkHold hold(*this);
        // The selection is read again after the answer, and as a copy, because DeleteStation
        // removes its view from the selected list.
        for (const QPointer<StationElement>& view : QList<QPointer<StationElement>>(SelectedStationElementList))
            if (view)
                DeleteStation(*view->MyStation());
        SelectedStationElementList.clear();
        for (const QPointer<NodeElement>& view : QList<QPointer<NodeElement>>(SelectedNodeElementList))
            if (view)
                DeleteNode(*view->MyNode(), true);
        SelectedNodeElementList.clear();
    }
    // Runs after the block, when the hold has ended and all the deletions are done.
    ReDrawAgentDesigner();
}

} // namespace quorvik::app
