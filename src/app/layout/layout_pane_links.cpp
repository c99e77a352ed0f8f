#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {

namespace {

QString nameOf(const models::PlacementBase& item)
{
    return QString::fromStdString(models::OrEmpty(item.Name()));
}

/// The place's position and size from a pair of cell coordinates, as the route search keeps them.
void placeAt(PlaceInfo& place, double x, double y, double width, double height)
{
    place.SetValue(x, y, static_cast<int>(width), static_cast<int>(height));
}

/// The place of a document object among the places, by its kind and name; none for no object.
PlaceInfo* placeOf(const models::DocumentObject* item, const std::vector<PlaceInfo*>& list)
{
    ItemType type = ItemType::None;
    QString name;
    LayoutPane::GetItemTypeNameByObject(type, name, item);
    return item ? LayoutPane::FindPlaceInfo(type, name, list) : nullptr;
}

/// The link of a place's port to the path network, if the port has one.
const PortElement::PortNodeLineElement* portLinkOf(const PlaceInfo& place)
{
    const auto* port = qobject_cast<const PortElement*>(place.MyPortElement.data());
    return port ? port->PnLineElement.data() : nullptr;
}

/// One place for each view of the floor that a route may pass, none of them linked yet: the arcs, the links of the
/// ports to the path network, the ports and the nodes, in that order.
std::vector<PlaceInfo*> floorPlaces(const LayoutPane& pane, PlaceGraph& graph)
{
    std::vector<PlaceInfo*> list;
    const auto add = [&](ItemType type, const QString& name) -> PlaceInfo& {
        PlaceInfo& place = graph.Make(type, name);
        place.Forward = true;
        list.push_back(&place);
        return place;
    };
    for (const QPointer<ArcLinkElement>& element : pane.ArcLinkElements) {
        if (!element || !element->MyArc())
            continue;
        PlaceInfo& place = add(ItemType::Arc, nameOf(*element->MyArc()));
        place.MyArcLinkElement = element.data();
    }
    for (const QPointer<PortElement::PortNodeLineElement>& line : pane.PortNodeLineElements) {
        if (!line)
            continue;
        const Ptr<models::PathPoint> source = line->GetSourceElement();
        QString name;
        double x = 0;
        double y = 0;
        if (auto node = source.As<models::Node>()) {
            name = nameOf(*node);
            x = node->X();
            y = node->Y();
        } else if (auto port = source.As<models::Port>()) {
            name = nameOf(*port);
            const Ptr<models::Station> station = port->Parent();
            x = (station ? station->X() : 0) + port->X();
            y = (station ? station->Y() : 0) + port->Y();
        }
        // A link place stands for its port: its line is reached through the port's view.
        PlaceInfo& place = add(ItemType::PortNode, name);
        place.MyPortElement = line->MyPortElement.data();
        if (line->MyPortElement)
            place.PathPoint = line->MyPortElement->MyPort();
        placeAt(place, x, y, 0, 0);
    }
    for (const QPointer<PortElement>& element : pane.PortElements) {
        if (!element)
            continue;
        const models::Port& port = *element->MyPort();
        PlaceInfo& place = add(ItemType::Port, nameOf(port));
        place.MyPortElement = element.data();
        place.PathPoint = element->MyPort();
        const Ptr<models::Station> station = port.Parent();
        double x = station ? station->X() + port.X() : 0;
        double y = station ? station->Y() + port.Y() : 0;
        if (port.Nx() && port.Ny()) {
            x = *port.Nx();
            y = *port.Ny();
        }
        placeAt(place, x, y, element->H, element->V);
    }
    for (const QPointer<NodeElement>& element : pane.NodeElements) {
        if (!element)
            continue;
        const models::Node& node = *element->MyNode();
        PlaceInfo& place = add(ItemType::Node, nameOf(node));
        place.MyNodeElement = element.data();
        place.PathPoint = element->MyNode();
        placeAt(place, node.X(), node.Y(), element->H, element->V);
    }
    return list;
}

/// An arc leads to the place of its destination.
void linkArc(PlaceInfo& place, const std::vector<PlaceInfo*>& list)
{
    const auto* element = qobject_cast<const ArcLinkElement*>(place.MyArcLinkElement.data());
    if (element && element->MyArc()->Destination())
        place.Destination = placeOf(element->MyArc()->Destination().Get(), list);
}

/// A port's link comes from where its line starts and leads to where it ends.
void linkPortLink(PlaceInfo& place, const std::vector<PlaceInfo*>& list)
{
    const PortElement::PortNodeLineElement* line = portLinkOf(place);
    if (!line)
        return;
    if (line->GetDestinationElement())
        place.Destination = placeOf(line->GetDestinationElement().Get(), list);
    if (line->GetSourceElement())
        place.Source = placeOf(line->GetSourceElement().Get(), list);
}

/// A port leads along its own arcs and, through its link, onto the path network. A port that is not itself on the
/// network reaches it by the arc its link lies on, and the ports linked to the same arc are its children too.
void linkPort(const LayoutPane& pane, PlaceGraph& graph, PlaceInfo& place, const std::vector<PlaceInfo*>& list)
{
    const auto* element = qobject_cast<const PortElement*>(place.MyPortElement.data());
    if (!element)
        return;
    const models::Port& port = *element->MyPort();
    if (port.Destination())
        place.Destination = placeOf(port.Destination().Get(), list);
    place.Source = port.Source() ? placeOf(port.Source().Get(), list) : &graph.Make(ItemType::None, QString());
    place.Children.clear();
    if (PlaceInfo* link = LayoutPane::GetPlaceInfoPortNodePort(port, list)) {
        if (port.Pn()) {
            place.PortNode = link;
            link->SetName(nameOf(port));
        } else {
            for (PlaceInfo* same : pane.GetPlaceInfoSameArc(*link, list)) {
                PlaceInfo& child = graph.Make(ItemType::Port, QString());
                child.Destination = same;
                place.Children.push_back(&child);
            }
            PlaceInfo& along = graph.Make(ItemType::Arc, QString());
            along.Source = link->Source;
            along.Destination = link->Destination;
            place.Children.push_back(&along);
            PlaceInfo& copy = graph.Add(place.Clone());
            copy.Type = ItemType::PortNode;
            place.PortNode = &copy;
        }
    }
    for (const Ref<models::Arc>& arc : port.Arcs())
        if (PlaceInfo* arcPlace = LayoutPane::FindPlaceInfo(ItemType::Arc, nameOf(*arc), list))
            place.Children.push_back(arcPlace);
}

/// A node leads along its own arcs and, where a link of a port that is off the network starts at it, back to that
/// port.
void linkNode(PlaceGraph& graph, PlaceInfo& place, const std::vector<PlaceInfo*>& list)
{
    const auto* element = qobject_cast<const NodeElement*>(place.MyNodeElement.data());
    if (!element)
        return;
    const models::Node& node = *element->MyNode();
    place.Children.clear();
    if (PlaceInfo* link = LayoutPane::GetPlaceInfoPortNodeSource(node, list)) {
        const auto* linkPort = qobject_cast<const PortElement*>(link->MyPortElement.data());
        PlaceInfo* portPlace = nullptr;
        for (PlaceInfo* candidate : list)
            if (candidate->Type == ItemType::Port && candidate->MyPortElement == link->MyPortElement)
                portPlace = candidate;
        if (linkPort && portPlace && !linkPort->MyPort()->Pn()) {
            PlaceInfo& back = graph.Make(ItemType::Arc, QString());
            back.Forward = false;
            back.Destination = portPlace->PortNode ? portPlace->PortNode : portPlace;
            place.Children.push_back(&back);
        }
    }
    for (const Ref<models::Arc>& arc : node.Arcs())
        if (PlaceInfo* arcPlace = LayoutPane::FindPlaceInfo(ItemType::Arc, nameOf(*arc), list))
            place.Children.push_back(arcPlace);
}

} // namespace

LayoutPane::RelinkHold::RelinkHold(LayoutPane& pane) : _pane(&pane)
{
    ++pane._relinkHolds;
}

LayoutPane::RelinkHold::~RelinkHold()
{
    if (!_pane || --_pane->_relinkHolds > 0 || !_pane->_relinkPending)
        return;
    _pane->_relinkPending = false;
    _pane->relinkNow();
}

void LayoutPane::ViewAllPortNodeAsync(bool)
{
    // Many edits of one gesture each ask for a relink; while a hold is on, the last one does it.
    if (_relinkHolds > 0) {
        _relinkPending = true;
        return;
    }
    relinkNow();
}

void LayoutPane::relinkNow()
{
    // Every call resets every port: the links are computed anew from the arcs as they are now.
    const std::vector<PortElement*> ports = GetPortElements(nullptr);
    // The candidates and the arc ends are the same for every port: gather them once.
    const std::vector<PortNodeElement> candidates = PortElement::LinkCandidates(*this);
    const std::unordered_set<const models::PathPoint*> destinations = PortElement::ArcDestinations(*this);
    for (PortElement* port : ports) {
        port->RemovePnLineElement();
        // The opacity a port without a link shows, from the arc ends gathered above.
        port->ReloadPortGridOpacity(port->ExistRelationArc(destinations) ? PortElement::HIGHLIGHT_PORT_OPACITY
                                                                         : PortElement::DEFAULT_PORT_OPACITY);
    }
    QList<QPointer<PortElement::PortNodeLineElement>> lines;
    for (PortElement* port : ports)
        if (PortElement::PortNodeLineElement* line = port->CalcPortNode(candidates, destinations))
            lines.append(line);
    for (const QPointer<PortElement::PortNodeLineElement>& line : lines)
        if (line)
            line->ViewLine();
    PortNodeLineElements = lines;
}

// The place list of the route search

PlaceInfo* LayoutPane::FindPlaceInfo(ItemType type, const QString& name, const std::vector<PlaceInfo*>& list)
{
    const auto found = std::find_if(
        list.begin(), list.end(), [&](const PlaceInfo* place) { return place->Type == type && place->Name() == name; });
    return found == list.end() ? nullptr : *found;
}

void LayoutPane::GetItemTypeNameByObject(ItemType& type, QString& name, const models::DocumentObject* item)
{
    if (auto* arc = dynamic_cast<const models::Arc*>(item)) {
        type = ItemType::Arc;
        name = nameOf(*arc);
    } else if (auto* port = dynamic_cast<const models::Port*>(item)) {
        type = ItemType::Port;
        name = nameOf(*port);
    } else if (auto* node = dynamic_cast<const models::Node*>(item)) {
        type = ItemType::Node;
        name = nameOf(*node);
    } else {
        type = ItemType::None;
        name = QString();
    }
}

void LayoutPane::GetItemTypeNameByElement(ItemType& type, QString& name, const QObject* element)
{
    if (auto* port = qobject_cast<const PortElement*>(element)) {
        type = ItemType::Port;
        if (port->MyPort())
            name = nameOf(*port->MyPort());
    } else if (auto* node = qobject_cast<const NodeElement*>(element)) {
        type = ItemType::Node;
        if (node->MyNode())
            name = nameOf(*node->MyNode());
    } else {
        type = ItemType::None;
        name = QString();
    }
}

PlaceInfo* LayoutPane::GetPlaceInfoPortNodePort(const models::Port& port, const std::vector<PlaceInfo*>& list)
{
    for (PlaceInfo* place : list) {
        if (place->Type != ItemType::PortNode)
            continue;
        const auto* line = qobject_cast<const PortElement*>(place->MyPortElement.data());
        if (line && line->MyPort() && line->MyPort()->Name() == port.Name())
            return place;
    }
    return nullptr;
}

PlaceInfo* LayoutPane::GetPlaceInfoPortNodeSource(const models::Node& node, const std::vector<PlaceInfo*>& list)
{
    for (PlaceInfo* place : list) {
        if (place->Type != ItemType::PortNode)
            continue;
        const auto* port = qobject_cast<const PortElement*>(place->MyPortElement.data());
        if (!port || !port->PnLineElement)
            continue;
        const auto source = port->PnLineElement->GetSourceElement().As<models::Node>();
        if (source && source->Name() == node.Name())
            return place;
    }
    return nullptr;
}

std::vector<PlaceInfo*> LayoutPane::GetPlaceInfoSameArc(const PlaceInfo& link,
                                                        const std::vector<PlaceInfo*>& list) const
{
    std::vector<PlaceInfo*> result;
    const auto* port = qobject_cast<const PortElement*>(link.MyPortElement.data());
    const PortElement::PortNodeLineElement* own = port ? port->PnLineElement.data() : nullptr;
    if (!own)
        return result;
    for (const QPointer<PortElement::PortNodeLineElement>& line : PortNodeLineElements) {
        if (!line || line == own || line->MyPortElement == own->MyPortElement)
            continue;
        if (line->GetSourceElement() != own->GetSourceElement() ||
            line->GetDestinationElement() != own->GetDestinationElement())
            continue;
        const auto found = std::find_if(list.begin(), list.end(), [&](const PlaceInfo* place) {
            return place->MyPortElement == line->MyPortElement.data() && place->Type == ItemType::Port;
        });
        result.push_back(found == list.end() ? nullptr : *found);
    }
    return result;
}

std::vector<PlaceInfo*> LayoutPane::GetPlaceInfoList(PlaceGraph& graph) const
{
    std::vector<PlaceInfo*> list = floorPlaces(*this, graph);
    for (PlaceInfo* place : list) {
        if (place->Type == ItemType::Arc)
            linkArc(*place, list);
        else if (place->Type == ItemType::PortNode)
            linkPortLink(*place, list);
        else if (place->Type == ItemType::Port)
            linkPort(*this, graph, *place, list);
    }
    // A node's way back along a port link needs the port's own link, which the ports have been given above.
    for (PlaceInfo* place : list)
        if (place->Type == ItemType::Node)
            linkNode(graph, *place, list);

    std::stable_sort(list.begin(), list.end(),
                     [](const PlaceInfo* a, const PlaceInfo* b) { return a->Type < b->Type; });
    return list;
}

} // namespace quorvik::app
