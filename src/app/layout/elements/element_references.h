#pragma once

#include "base/list.h"
#include "base/ref.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvik::models {
class Arc;
class Node;
class PathPoint;
class Port;
class Project;
class Station;
class TransportWork;
} // namespace quorvik::models

namespace quorvik::app {

/// An arc as the floor shows it: the points at which its view starts and ends (either may be missing).
struct ShownArc
{
    Ptr<const models::Arc> arc;
    Ptr<const models::PathPoint> source;
    Ptr<const models::PathPoint> destination;
};

/// Why a station, port or node may not be deleted: the text id of the message and the reference it names.
struct ReferenceRefusal
{
    std::string messageId;
    std::string detail;
};

/// What in the project still names a station, port or node of the floor. Only the first layout's static
/// transports are searched; an agent names an element when an arc of its operation area starts or ends there.
/// Elements are compared as objects.
namespace ElementReferences {

/// The located ports and nodes of the works, joined by "-".
std::string GetTransportWorkValue(const List<Ref<models::TransportWork>>& works);

/// The route of the first static transport that passes the node.
std::optional<std::string> NodeInStaticTransport(const models::Project& project, const models::Node& node);
/// The route of the first static transport that has the port as a location.
std::optional<std::string> PortInStaticTransport(const models::Project& project, const models::Port& port);
/// For the first of the station's ports that is a transport location: the first non-empty route of those
/// transports, or the empty text.
std::optional<std::string> StationInStaticTransport(const models::Project& project, const models::Station& station);

/// The name of the first agent whose operation area holds a shown arc that ends (or else starts) at the point.
std::optional<std::string> PointInAgentArea(const models::Project& project, const std::vector<ShownArc>& arcs,
                                            const models::PathPoint& point);
/// The same for any of the station's ports, port by port.
std::optional<std::string> StationInAgentArea(const models::Project& project, const std::vector<ShownArc>& arcs,
                                              const models::Station& station);

/// The refusal of deleting a station, a port or a node: the static transports first, then the agents; each
/// with the message its view shows.
std::optional<ReferenceRefusal> CheckStation(const models::Project& project, const std::vector<ShownArc>& arcs,
                                             const models::Station& station);
std::optional<ReferenceRefusal> CheckPort(const models::Project& project, const std::vector<ShownArc>& arcs,
                                          const models::Port& port);
std::optional<ReferenceRefusal> CheckNode(const models::Project& project, const std::vector<ShownArc>& arcs,
                                          const models::Node& node);

/// The refusal of deleting a whole selection: the first station, then the first node, that may not go.
std::optional<ReferenceRefusal> CheckSelection(const models::Project& project, const std::vector<ShownArc>& arcs,
                                               const List<Ptr<const models::Station>>& stations,
                                               const List<Ptr<const models::Node>>& nodes);

} // namespace ElementReferences
} // namespace quorvik::app
