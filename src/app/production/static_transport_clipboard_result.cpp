/*
 * Turns the transport descriptions read from a text into the list handed to subscribers. Each
 * description takes over an equal transport of the layout if one is still unclaimed; otherwise a
 * new one is made, with routes copied from a transport with the same stops or left to a search.
 * Searches write their routes into the new transports and count down _totalRouteSearch, and the
 * last one to succeed releases the list. With no search to wait for, the list goes out at once.
 */
#include "app/production/static_transport_clipboard_manager.h"

#include "app/controls/document_text.h"
#include "app/controls/routing.h"
#include "app/controls/texts.h"
#include "app/layout/layout_pane.h"
#include "models/document/document.h"

namespace quorvik::app {
namespace {

/// The places of the layout as the route search reads them; the graph lives as long as the search.
RoutingProcess::PlaceSource searchPlaces(QPointer<LayoutPane> layout)
{
    auto graph = std::make_shared<PlaceGraph>();
    return [layout, graph] {
        *graph = PlaceGraph();
        std::vector<const PlaceInfo*> places;
        if (layout)
            for (const PlaceInfo* place : layout->GetPlaceInfoList(*graph))
                places.push_back(place);
        return places;
    };
}

// Names a stop for the routing error message. A port appears by its own name, without its station;
// a stop without a location gives an empty name.
QString stopName(const Ptr<models::PathPoint>& location)
{
    return location && (location.Is<models::Node>() || location.Is<models::Port>()) ? TextOf(location->Name())
                                                                                    : QString();
}

} // namespace

// Keeps the order of the text. Transports that need a route are remembered by their position in
// _newStaticTransports, so if only the third one does, the list of searches is {2}.
void StaticTransportClipboardManager::buildResult(LayoutPane* layoutPane)
{
    std::vector<int> searching;
    for (const UpdateTransportInfo& transport : _updateTransportInfos) {
        bool needsSearch = false;
        _newStaticTransports.push_back(findOrCreateTransport(transport, needsSearch));
        if (needsSearch)
            searching.push_back(_newStaticTransports.Count() - 1);
    }
    // In this case NewTransportsCreated fires before CreateNewTransports returns, so subscribers
    // must be connected before that call.
    if (searching.empty())
        returnNewTransports();
    else
        startRouteSearchs(layoutPane, searching);
}

Ref<models::StaticTransportActivity>
StaticTransportClipboardManager::findOrCreateTransport(const UpdateTransportInfo& transport, bool& needsSearch)
{
    if (const Ptr<models::StaticTransportActivity> same = findSameTransport(transport))
        return Share(same);
    auto created = MakeRef<models::StaticTransportActivity>();
    created->SetWorkerBehavior(transport.WorkerBehavior.toStdString());
    created->SetBehavior(transport.Behavior.toStdString());
    for (const Ref<models::Assignee>& assignee : transport.Assignments)
        created->Assignments().Add(assignee);
    for (const Ref<models::Part>& part : transport.Parts)
        created->TransportMaterials().Add(part);
    for (const Ref<models::TransportWork>& work : transport.TransportWorks)
        created->TransportWorks().Add(work);
    // With fewer than two stops there is no way to travel, so neither a copied route nor a search
    // is needed.
    if (created->TransportWorks().Count() >= 2) {
        if (const Ptr<models::StaticTransportActivity> travelled = findSameLocationsTranport(*created)) {
            // The match guarantees equal stop counts and equal locations in the same order, so one
            // index fits both lists.
            for (int stop = 0; stop < created->TransportWorks().Count(); ++stop)
                created->TransportWorks()[stop]->RouteItems().Assign(
                    travelled->TransportWorks()[stop]->RouteItems().Items());
        } else {
            needsSearch = true;
        }
    }
    return created;
}

// Claims the transport it returns, so that one existing object cannot appear twice in the result.
// If the layout holds two equal transports and the text describes three, the first two
// descriptions take one each and the third is made new.
Ptr<models::StaticTransportActivity>
StaticTransportClipboardManager::findSameTransport(const UpdateTransportInfo& transport)
{
    if (!_layout)
        return nullptr;
    const auto& existing = _layout->StaticTransportActivities();
    for (int position = 0; position < existing.Count(); ++position) {
        if (_usedCurrentTransportIndexes.Contains(position) || !isSameTransport(*existing[position], transport))
            continue;
        _usedCurrentTransportIndexes.push_back(position);
        return existing[position].Get();
    }
    return nullptr;
}

// Compares everything the text can express, in order: the same parts in another sequence make a
// different transport. The counts are checked first because the loops below index both sides by
// the same position.
bool StaticTransportClipboardManager::isSameTransport(const models::StaticTransportActivity& existing,
                                                      const UpdateTransportInfo& transport)
{
    // A text always has the behaviours, so a transport without them is never the same.
    if (existing.Assignments().Count() != transport.Assignments.Count() ||
        existing.WorkerBehavior() != transport.WorkerBehavior.toStdString() ||
        existing.Behavior() != transport.Behavior.toStdString() ||
        existing.TransportMaterials().Count() != transport.Parts.Count() ||
        existing.TransportWorks().Count() != transport.TransportWorks.Count())
        return false;
    for (int at = 0; at < transport.Assignments.Count(); ++at)
        if (existing.Assignments()[at] != transport.Assignments[at])
            return false;
    for (int at = 0; at < transport.Parts.Count(); ++at)
        if (existing.TransportMaterials()[at] != transport.Parts[at])
            return false;
    for (int at = 0; at < transport.TransportWorks.Count(); ++at) {
        const models::TransportWork& a = *existing.TransportWorks()[at];
        const models::TransportWork& b = *transport.TransportWorks[at];
        if (a.Location() != b.Location() || a.Operations().Count() != b.Operations().Count())
            return false;
        for (int k = 0; k < a.Operations().Count(); ++k) {
            const models::Operation& x = *a.Operations()[k];
            const models::Operation& y = *b.Operations()[k];
            if (x.Load != y.Load || x.LoadTime != y.LoadTime || x.Unload != y.Unload || x.UnloadTime != y.UnloadTime)
                return false;
        }
    }
    return true;
}

// Looks for a route that can be reused. Parts, loads and assignments play no role here, only the
// sequence of stops, and transports already claimed by findSameTransport are considered too.
Ptr<models::StaticTransportActivity>
StaticTransportClipboardManager::findSameLocationsTranport(const models::StaticTransportActivity& transport) const
{
    if (!_layout)
        return nullptr;
    const Ref<models::StaticTransportActivity> found = _layout->StaticTransportActivities().FindIf(
        [&](const auto& existing) { return isSameLocationTransWorks(*existing, transport); });
    return found.Get();
}

bool StaticTransportClipboardManager::isSameLocationTransWorks(const models::StaticTransportActivity& a,
                                                               const models::StaticTransportActivity& b)
{
    if (a.TransportWorks().Count() != b.TransportWorks().Count())
        return false;
    for (int at = 0; at < a.TransportWorks().Count(); ++at)
        if (a.TransportWorks()[at]->Location() != b.TransportWorks()[at]->Location())
            return false;
    return true;
}

void StaticTransportClipboardManager::startRouteSearchs(LayoutPane* layoutPane, const std::vector<int>& positions)
{
    // Set to the full number before the first search starts; counting up one by one could let an
    // early finish reach zero while other searches have yet to begin.
    _totalRouteSearch = static_cast<int>(positions.size());
    for (int position : positions)
        startSearchRoutingLine(layoutPane, _newStaticTransports[position]);
}

void StaticTransportClipboardManager::startSearchRoutingLine(LayoutPane* layoutPane,
                                                             const Ref<models::StaticTransportActivity>& transport)
{
    // The search may outlast the pane. The guarded pointer turns null when the pane is destroyed,
    // and the callbacks then supply no places and a cell size of 1.0.
    QPointer<LayoutPane> layout(layoutPane);
    auto search =
        std::make_unique<RoutingProcess>(searchPlaces(layout), [layout] { return layout ? layout->CellSize : 1.0; });
    std::vector<Ptr<models::PathPoint>> stops;
    QStringList names;
    for (const Ref<models::TransportWork>& work : transport->TransportWorks()) {
        stops.push_back(work->Location());
        names << stopName(work->Location());
    }
    // Writes the first route offered for a stop into the transport that already stands in
    // _newStaticTransports, so nothing has to be merged at the end. Progress without a route, or
    // with an index that is not a stop, changes nothing.
    connect(search.get(), &RoutingProcess::ProgressChanged, this,
            [transport](int index, const std::optional<std::vector<Routing>>& routes) {
                if (!routes || routes->empty() || index < 0 || index >= transport->TransportWorks().Count())
                    return;
                List<Ref<models::PathPoint>> items;
                for (const Ptr<models::PathPoint>& item : routes->front().RouteItems)
                    if (item)
                        items.push_back(Share(item));
                transport->TransportWorks()[index]->RouteItems().Assign(items);
            });
    // A cancelled or failed search does not lower the count, so the list is held back. A failure
    // is reported with the stops joined by hyphens, such as "P1-P2".
    connect(search.get(), &RoutingProcess::RunWorkerCompleted, this,
            [this, names](bool cancelled, const QString& error) {
                if (cancelled)
                    return;
                if (!error.isEmpty()) {
                    returnError(Texts::Get("ActivityDialog__DDButton_StaticTransport_UpdateClipboard_RoutingError") +
                                QLatin1Char('\n') + names.join(QLatin1Char('-')));
                    return;
                }
                onSearchRoutingCompleted();
            });
    // Started only after both connections are made, so that no progress or completion is missed.
    search->Start(stops);
    // The manager owns the search from here on; left in the local pointer, it would be destroyed
    // when this method returns.
    _searches.push_back(std::move(search));
}

void StaticTransportClipboardManager::onSearchRoutingCompleted()
{
    // With two searches the count goes from 2 to 1 and then to 0, and only the second completion
    // hands over the list.
    if (--_totalRouteSearch <= 0)
        returnNewTransports();
}

void StaticTransportClipboardManager::returnNewTransports()
{
    NewTransportsCreated.Emit(_newStaticTransports);
}

void StaticTransportClipboardManager::returnError(const QString& text)
{
    ErrorOccurred.Emit(text);
}

} // namespace quorvik::app
