#pragma once

#include "app/controls/notify_base.h"
#include "app/controls/routing.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "models/document/layouts/unit_of_length.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorvik::models {
struct Operation;
class PathPoint;
} // namespace quorvik::models

namespace quorvik::app {

/// The name by which a transport's stop is listed: "station.port" for a port (the port alone when it has no
/// station), the node's name for a node, and nothing for anything else.
QString LocationName(const models::PathPoint* point);

/// The short label of a unit of length ("mm", "cm", "m", "km").
QString UnitLabel(models::UnitOfLength unit);

/// A place that a static transport may stop at: a port of a station or a node of the path network.
struct LocationInfo
{
    QString Name;
    Ptr<models::PathPoint> TransPortPoint;
};

/// One stop of a static transport in the transport work dialog, with the candidate routes of the leg that starts
/// there and the route the user chose among them. A route is chosen by its text, so that a new search that finds
/// the same route again keeps the choice.
class RoutingInfo : public NotifyBase
{
public:
    RoutingInfo(models::UnitOfLength unitOfLength, const QString& name);

    const QString& Name() const { return name; }
    /// Stores the value with blanks trimmed; announces "Name" only when the value differs.
    void SetName(const QString& value);

    /// The text of the chosen candidate; absent when none is chosen.
    const std::optional<QString>& Text() const { return text; }
    /// An empty text chooses the first candidate unless a choice exists; a text that names no candidate falls back
    /// to the first. Without candidates nothing is chosen.
    void SetText(const std::optional<QString>& value);

    /// The candidate routes of the leg that starts at this stop, shortest first.
    std::vector<Routing> Candidate;
    /// The route to store with the stop; absent once the search found no place for the stop.
    std::optional<std::vector<Ptr<models::PathPoint>>> RouteItems;
    /// The stop itself, a port or a node.
    Ptr<models::PathPoint> TransPortPoint;
    /// The loads and unloads of the stop: those of the stop it was read from, or new ones.
    List<Ref<models::Operation>> Operations;

    /// The chosen candidate, or an empty route when none is chosen.
    Routing Selected() const;
    std::optional<std::vector<QPointF>> Path() const;
    double Distance() const;
    /// The distance with its unit, or the empty text for a stop without a chosen route.
    QString DistanceString() const;
    bool CandidateVisibility() const { return !Candidate.empty(); }

    /// Forgets the candidates; the choice and the route stay.
    void Clear();

private:
    const Routing* selected() const;

    QString name;
    std::optional<QString> text;
    models::UnitOfLength unitOfLength;
};

} // namespace quorvik::app
