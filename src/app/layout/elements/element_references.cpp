/*
 * Searches a project for whatever still refers to a station, port or node, so that a deletion can
 * be refused with the name of the reference. The Check functions ask the static transports first
 * and the agents' operation areas second, and the first hit ends the search. An empty optional
 * means no reference, while an empty text inside it is still a hit. Nothing here changes the
 * project.
 */
#include "app/layout/elements/element_references.h"

#include "models/document/document.h"

namespace quorvik::app::ElementReferences {
namespace {

// Points into the project's own list, so it is valid only as long as that list; null when the
// project has no layout.
const List<Ref<models::StaticTransportActivity>>* firstLayoutTransports(const models::Project& project)
{
    if (project.Layouts().IsEmpty())
        return nullptr;
    return &project.Layouts().front()->StaticTransportActivities().Items();
}

/// The route of the first static transport of which one work `matches`.
template <class Matches>
std::optional<std::string> firstRouteWhere(const models::Project& project, Matches matches)
{
    const auto* transports = firstLayoutTransports(project);
    if (transports == nullptr)
        return std::nullopt;
    // The result is the route of the whole transport, not just of the matching work. It can be
    // empty when no work has a location, and still counts as found.
    for (const Ref<models::StaticTransportActivity>& transport : *transports)
        for (const Ref<models::TransportWork>& work : transport->TransportWorks())
            if (matches(*work))
                return GetTransportWorkValue(transport->TransportWorks().Items());
    return std::nullopt;
}

// Identity decides: another port with the same name does not match.
bool isLocation(const models::TransportWork& work, const models::Port& port)
{
    return work.Location().Get() == &port;
}

} // namespace

// Works without a location leave no gap: A, none, B gives "A-B". A location without a name still
// takes its place: A, unnamed, B gives "A--B".
std::string GetTransportWorkValue(const List<Ref<models::TransportWork>>& works)
{
    std::string route;
    bool first = true;
    for (const Ref<models::TransportWork>& work : works) {
        const Ptr<models::PathPoint> location = work->Location();
        if (!location)
            continue;
        // The flag is needed because an empty route does not mean nothing was added: an unnamed
        // first location followed by B must give "-B".
        if (!first)
            route += "-";
        route += models::OrEmpty(location->Name());
        first = false;
    }
    return route;
}

// A node is looked up among a work's route items, whereas a port is matched against the work's
// location. A node that is only a location is therefore not found here.
std::optional<std::string> NodeInStaticTransport(const models::Project& project, const models::Node& node)
{
    return firstRouteWhere(project,
                           [&](const models::TransportWork& work) { return work.RouteItems().Contains(&node); });
}

std::optional<std::string> PortInStaticTransport(const models::Project& project, const models::Port& port)
{
    return firstRouteWhere(project, [&](const models::TransportWork& work) { return isLocation(work, port); });
}

std::optional<std::string> StationInStaticTransport(const models::Project& project, const models::Station& station)
{
    const auto* transports = firstLayoutTransports(project);
    if (transports == nullptr)
        return std::nullopt;
    // Port order decides before transport order. If port 1 is in no transport and port 2 is in
    // two, with routes "" and "A-B", the answer is "A-B" and port 3 is not looked at.
    for (const Ref<models::Port>& port : station.Ports()) {
        std::vector<std::string> routes;
        for (const Ref<models::StaticTransportActivity>& transport : *transports) {
            const auto& works = transport->TransportWorks();
            if (std::ranges::any_of(works, [&](const auto& work) { return isLocation(*work, *port); }))
                routes.push_back(GetTransportWorkValue(works.Items()));
        }
        if (routes.empty())
            continue;
        for (const std::string& route : routes)
            if (!route.empty())
                return route;
        // The port is in use but its routes have no text; returning no value instead would let the
        // station be deleted.
        return std::string();
    }
    return std::nullopt;
}

std::optional<std::string> PointInAgentArea(const models::Project& project, const std::vector<ShownArc>& arcs,
                                            const models::PathPoint& point)
{
    for (const Ref<models::Agent>& agent : project.Assets().Agents()) {
        // An agent may have no operation area at all, which is different from an empty one; both
        // are passed over.
        const auto& area = agent->OperationArea();
        if (!area)
            continue;
        for (const Ref<models::Arc>& arc : *area) {
            // The end points come from the arc's view, not from the arc itself, so an arc of the
            // area without an entry in `arcs` cannot name the point.
            const auto shown = std::ranges::find_if(arcs, [&](const ShownArc& item) { return item.arc == arc.Get(); });
            if (shown == arcs.end())
                continue;
            // A missing end is null and never equals the point's address.
            if (shown->destination.Get() == &point || shown->source.Get() == &point)
                return models::OrEmpty(agent->Name());
        }
    }
    return std::nullopt;
}

// The first port with a hit wins, even if a later port belongs to an agent earlier in the project.
std::optional<std::string> StationInAgentArea(const models::Project& project, const std::vector<ShownArc>& arcs,
                                              const models::Station& station)
{
    for (const Ref<models::Port>& port : station.Ports())
        if (auto agent = PointInAgentArea(project, arcs, *port))
            return agent;
    return std::nullopt;
}

std::optional<ReferenceRefusal> CheckStation(const models::Project& project, const std::vector<ShownArc>& arcs,
                                             const models::Station& station)
{
    // Tests whether a route is present, not whether it has text, so a transport with an empty
    // route still blocks the deletion, with an empty detail.
    if (auto route = StationInStaticTransport(project, station))
        return ReferenceRefusal{"StationElement__StaticTransDeleteMessage", *route};
    if (auto agent = StationInAgentArea(project, arcs, station))
        return ReferenceRefusal{"NodeElement__AgentDeleteMessage", *agent};
    return std::nullopt;
}

std::optional<ReferenceRefusal> CheckPort(const models::Project& project, const std::vector<ShownArc>& arcs,
                                          const models::Port& port)
{
    if (auto route = PortInStaticTransport(project, port))
        return ReferenceRefusal{"PortElement__StaticTransDeleteMessage", *route};
    if (auto agent = PointInAgentArea(project, arcs, port))
        return ReferenceRefusal{"PortElement__AgentDeleteMessage", *agent};
    return std::nullopt;
}

std::optional<ReferenceRefusal> CheckNode(const models::Project& project, const std::vector<ShownArc>& arcs,
                                          const models::Node& node)
{
    if (auto route = NodeInStaticTransport(project, node))
        return ReferenceRefusal{"NodeElement__StaticTransDeleteMessage", *route};
    if (auto agent = PointInAgentArea(project, arcs, node))
        return ReferenceRefusal{"NodeElement__AgentDeleteMessage", *agent};
    return std::nullopt;
}

// Stations and nodes must not be null. Two empty lists give no refusal, so a selection of arcs
// alone passes.
std::optional<ReferenceRefusal> CheckSelection(const models::Project& project, const std::vector<ShownArc>& arcs,
                                               const List<Ptr<const models::Station>>& stations,
                                               const List<Ptr<const models::Node>>& nodes)
{
    for (const Ptr<const models::Station>& station : stations)
        if (auto refusal = CheckStation(project, arcs, *station))
            return refusal;
    for (const Ptr<const models::Node>& node : nodes)
        if (auto refusal = CheckNode(project, arcs, *node))
            return refusal;
    return std::nullopt;
}

} // namespace quorvik::app::ElementReferences
