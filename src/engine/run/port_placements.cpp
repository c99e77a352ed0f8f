/*
 * Walks both projects in step by index, from layouts through stations to ports, and resolves each
 * matching port's links by id, so that they point at objects of `project` rather than of the
 * snapshot.
 */
#include "engine/run/port_placements.h"

#include "models/document/document.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

/// The point of `project` that `point` of the snapshot names.
Ptr<models::DocumentObject> counterpart(const models::Project& project, Ptr<models::PathPoint> point)
{
    // A link that is null in the snapshot stays null here, without a lookup.
    return point ? project.GetPlacementsById(point->Gid()) : nullptr;
}

void takeOver(const models::Project& project, const models::Port& from, models::Port& to)
{
    to.SetPn(counterpart(project, from.Pn()));
    to.SetNx(from.Nx());
    to.SetNy(from.Ny());
    to.SetSource(counterpart(project, from.Source()));
    to.SetDestination(counterpart(project, from.Destination()));
}

} // namespace

void TakeOverPortPlacements(const models::Project& snapshot, models::Project& project)
{
    const auto& fromLayouts = snapshot.Layouts();
    const auto& toLayouts = project.Layouts();
    // Edits may leave the lists with different lengths, so each level stops at the shorter one.
    for (int layout = 0; layout < std::min(fromLayouts.Count(), toLayouts.Count()); ++layout) {
        const auto& fromStations = fromLayouts[layout]->Stations();
        const auto& toStations = toLayouts[layout]->Stations();
        for (int station = 0; station < std::min(fromStations.Count(), toStations.Count()); ++station) {
            const auto& fromPorts = fromStations[station]->Ports();
            const auto& toPorts = toStations[station]->Ports();
            for (int port = 0; port < std::min(fromPorts.Count(), toPorts.Count()); ++port) {
                // Layouts and stations pair by position alone; only ports compare ids. With A, B,
                // C in the snapshot and B, C left in the project, A meets B and B meets C, so
                // neither port changes.
                if (fromPorts[port]->Gid() == toPorts[port]->Gid())
                    takeOver(project, *fromPorts[port], *toPorts[port]);
            }
        }
    }
}

} // namespace quorvik::engine
