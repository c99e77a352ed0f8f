/*
 * Gathers the pane's arcs, lets FindPortNode write a port's link into the model, and keeps the
 * matching line element in step with it. A link thus lives twice, as Pn or Nx and Ny in the port
 * and as PnLineElement in the view, and RemovePnLineElement clears both together. The remaining
 * methods look up what still refers to a port.
 */
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

namespace quorvik::app {

std::vector<PortNodeElement> PortElement::LinkCandidates(LayoutPane& pane)
{
    // An arc's empty destination is passed on too, and a single such candidate makes FindPortNode
    // find nothing.
    std::vector<PortNodeElement> candidates;
    for (const PortElement* element : pane.GetPortElements(nullptr))
        for (const Ref<models::Arc>& arc : element->MyPort()->Arcs())
            candidates.push_back({0, element->MyPort().Get(), arc->Destination()});
    for (const NodeElement* element : pane.GetNodeElements())
        for (const Ref<models::Arc>& arc : element->MyNode()->Arcs())
            candidates.push_back({0, element->MyNode().Get(), arc->Destination()});
    return candidates;
}

std::unordered_set<const models::PathPoint*> PortElement::ArcDestinations(LayoutPane& pane)
{
    // These are raw addresses that keep nothing alive, so build the set anew once arcs have
    // changed.
    std::unordered_set<const models::PathPoint*> destinations;
    for (const QPointer<ArcLinkElement>& element : pane.ArcLinkElements)
        if (element && element->MyArc())
            destinations.insert(element->MyArc()->Destination().Get());
    return destinations;
}

PortNodeLineElement* PortElement::CalcPortNode()
{
    if (!_pane)
        return nullptr;
    // Both collections walk the whole pane; for many ports, build them once and call the other
    // overload.
    return CalcPortNode(LinkCandidates(*_pane), ArcDestinations(*_pane));
}

PortNodeLineElement* PortElement::CalcPortNode(std::vector<PortNodeElement> candidates,
                                               const std::unordered_set<const models::PathPoint*>& arcDestinations)
{
    if (!_pane)
        return nullptr;
    // A port with an arc of its own, or one that ends here, is on the network already.
    if (ExistRelationArc(arcDestinations)) {
        _port->SetPn(nullptr);
        _port->SetNx(std::nullopt);
        _port->SetNy(std::nullopt);
        PortGrid_Opacity = HIGHLIGHT_PORT_OPACITY;
        RemovePnLineElement();
        return nullptr;
    }
    // A hit has already stored the link in the port when this returns.
    const auto found = FindPortNode(*_port, candidates, _pane->CellSize);
    if (!found) {
        // A failed search leaves the port's old link untouched, so it is cleared here.
        RemovePnLineElement();
        return nullptr;
    }
    // The line is a QObject child of this glyph and is destroyed with it at the latest.
    PnLineElement = new PortNodeLineElement(this, _pane, found->SourceElement, found->DestinationElement);
    return PnLineElement;
}

void PortElement::RemovePnLineElement()
{
    _port->SetPn(nullptr);
    _port->SetNx(std::nullopt);
    _port->SetNy(std::nullopt);
    if (PnLineElement) {
        // The shapes go at once but the object lives until the event loop runs, so the pointer has
        // to be reset by hand.
        PnLineElement->Remove();
        PnLineElement->deleteLater();
        PnLineElement = nullptr;
    }
}

std::optional<QString> PortElement::CheckStaticTransportActivities(LayoutPane* pane) const
{
    const ProjectPane* projectPane = ElementSupport::ProjectPaneOf(pane);
    // Without a project the answer is empty as well, so an empty result does not prove the port
    // unused.
    if (projectPane == nullptr)
        return std::nullopt;
    const auto route = ElementReferences::PortInStaticTransport(*projectPane->MyProject(), *_port);
    return route ? std::optional(QString::fromStdString(*route)) : std::nullopt;
}

std::optional<QString> PortElement::CheckAgentParameter(LayoutPane* pane) const
{
    const ProjectPane* projectPane = ElementSupport::ProjectPaneOf(pane);
    if (projectPane == nullptr || !_pane)
        return std::nullopt;
    const auto agent =
        ElementReferences::PointInAgentArea(*projectPane->MyProject(), ElementSupport::ShownArcs(*_pane), *_port);
    return agent ? std::optional(QString::fromStdString(*agent)) : std::nullopt;
}

bool PortElement::CheckElementEquals(const QObject* element, const models::Port& port)
{
    // Compares identity, not content; a null or foreign element gives false.
    const auto* view = qobject_cast<const PortElement*>(element);
    return view != nullptr && view->MyPort().Get() == &port;
}

} // namespace quorvik::app
