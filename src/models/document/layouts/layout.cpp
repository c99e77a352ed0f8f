/*
 * Keeps the project in step while the stations and nodes of a layout change. The constructor
 * attaches a check and two handlers to the lists; when stations go, the handler renumbers and then
 * deletes what still refers to them in the project. The remaining code normalises names and
 * gathers path points into flat lists.
 */
#include "models/document/layouts/layout.h"

#include "models/document/core/list_rules.h"
#include "models/document/document.h"

#include <algorithm>
#include <utility>

namespace quorvik::models {

namespace {

// A move is dropped when the station is either of its ends: a move from A to B goes with A and
// also with B.
void removeDependents(Project& project, Ptr<Station> station)
{
    const auto isAtStation = [&](const auto& item) { return item->Station() == station; };
    project.StationActivities().RemoveIf(isAtStation);
    project.TransportActivities().RemoveIf(
        [&](const Ref<TransportActivity>& move) { return isAtStation(move) || move->NextStation() == station; });
    project.RenderingCondition().StationStatus().RemoveIf(isAtStation);
    // A station that has gone is in charge of nothing. Most orders name no stations, and keep no list for them.
    const auto isTheStation = [&](const Ref<Station>& named) { return named.Get() == station; };
    for (const Ref<ProductionSchedule>& plan : project.RenderingCondition().ProductionSchedules()) {
        // The search uses the const overload, and the mutable list is requested only after a hit,
        // so looking creates no list.
        for (const Ref<Order>& order : plan->Orders()) {
            if (std::ranges::any_of(std::as_const(*order).Stations(), isTheStation))
                order->Stations().RemoveIf(isTheStation);
        }
    }
}

} // namespace

Layout::Layout()
{
    _stations.CheckWith(this, &Layout::checkStations);
    _stations.HandleWith(this, &Layout::Stations_CollectionChanged);
    _nodes.HandleWith(this, &Layout::Nodes_CollectionChanged);
}

// Delegates first, so the list hooks are in place here too. The name passes the same check as any
// later SetName.
Layout::Layout(const OptionalText& name, const OptionalText& desc) : Layout()
{
    SetName(name);
    _desc = UnlessEmpty(desc);
}

void Layout::SetParent(Ptr<Project> parent)
{
    _parent = Share(parent);
}

DateTime Layout::Updated() const
{
    // Without a stored number this is DateTime(0), not an empty value.
    return DateTime(_updatedLong.value_or(0));
}

void Layout::SetName(const OptionalText& name)
{
    _name = ExtensionMethods::ValidateNotNullorWhiteSpace(name, "");
}

List<Ptr<PathPoint>> Layout::NodesAndPorts() const
{
    List<Ptr<PathPoint>> points;
    points.Append(_nodes);
    for (const Ref<Station>& station : _stations)
        points.Append(station->Ports());
    return points;
}

List<Ptr<PathPoint>> Layout::PathPoints() const
{
    List<Ptr<PathPoint>> points = NodesAndPorts();
    points.Append(_parentPorts);
    return points;
}

void Layout::checkStations(const ObjectChange<Station>& change) const
{
    // Stations_CollectionChanged dereferences Parent() for removed stations, so a removal demands
    // a project; adding works without one.
    if (change.action == ListAction::Remove)
        RequireProject(Parent(), "Layout.Stations");
}

void Layout::Stations_CollectionChanged(const ObjectChange<Station>& change)
{
    KeepNumbered(_stations, change, *this, _stationIdx);
    for (const Ref<Station>& station : change.Removed())
        removeDependents(*Parent(), station);
}

void Layout::Nodes_CollectionChanged(const ObjectChange<Node>& change)
{
    KeepNumbered(_nodes, change, *this, _nodeIdx);
}

} // namespace quorvik::models
