#pragma once

#include "app/study/brisko_transport_parameter.h"
#include "base/ref.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::models {
class Agent;
class DocumentObject;
class Member;
class PathPoint;
class Project;
class StaticTransportActivity;
class TransportWork;
class WorkingHourGroup;
} // namespace quorvik::models

namespace quorvik::app {

using BriskoTransportRow = std::shared_ptr<BriskoTransportParameter>;

/// Turns the static transports of the first layout into the rows of the study's transport table: the loading and
/// unloading stop, the quantity per trip, the crew, the distance in metres and the time of one transport. A static
/// transport that the study cannot take over gives a warning naming its stops instead of a row.
class BriskoTransports
{
public:
    /// The agent property that gives a vehicle's or worker's speed, in metres per second.
    static constexpr const char* SPEED_PROPERTY = "Speed";

    /// `cellSize` is the layout units per grid cell of the floor plan shown; without one distances stay as read.
    BriskoTransports(const models::Project& project, std::optional<double> cellSize)
        : _project(project), _cellSize(cellSize)
    {
    }

    std::vector<BriskoTransportRow> CalcTransportParameters(std::vector<std::string>& warnings) const;

    /// True when exactly one team and no member carries the transport; otherwise a warning is appended.
    bool SingleWorkingHourGroupAssignedToTransportActivity(const models::StaticTransportActivity& activity,
                                                           std::vector<std::string>& warnings) const;
    /// The key's text with the names of the transport's stops joined by "-".
    std::string MakeTransportErrorMessage(const char* key, const models::StaticTransportActivity& activity) const;
    /// A port as "station.port" (its station's view name), a node by its name; "" for anything else.
    static std::string GetLocationName(const models::DocumentObject* location);
    /// The agent's own value of the property, else its model's default, else none.
    static std::optional<std::string> getAgentPropertyValue(const models::Agent& agent, const std::string& name);

    /// The members of the project's assets in the team, in project order.
    static std::vector<Ref<models::Member>> CrewOf(const models::Project& project,
                                                   const models::WorkingHourGroup& team);

    // Positions and distances

    /// Metres per unit of the first layout; 1 without a layout.
    double getUnitLengthToMeters() const;
    static double getLocX(const models::DocumentObject* location);
    static double getLocY(const models::DocumentObject* location);
    /// Where a port joins the path network when the converter has placed it; else its position.
    static std::pair<double, double> getNodeOrPortRoutePosition(const models::DocumentObject* location);
    /// The straight distance between two locations, in metres.
    double CalcDistance(const models::DocumentObject* from, const models::DocumentObject* to) const;
    /// The straight distance to a point, in metres; 0 when a coordinate of the point is missing.
    double CalcDistance(std::pair<double, double> from, std::optional<double> toX, std::optional<double> toY) const;
    /// The distance between the route positions of two locations, in metres.
    double CalcRouteDistance(const models::DocumentObject* from, const models::DocumentObject* to) const;
    /// The length of the way through the stop's route items, in metres.
    double getTransportWorkDistance(const models::TransportWork& work) const;

private:
    BriskoTransportRow makeRow(const models::StaticTransportActivity& activity, int index,
                               std::vector<std::string>& warnings) const;

    const models::Project& _project;
    std::optional<double> _cellSize;
};

} // namespace quorvik::app
