/*
 * Keeps the links between stations and processes as station activities in the project's own list.
 * The functions hold no state, and they recognise a link through `joins`, so lookup, adding and
 * removal agree on what counts as one.
 */
#include "app/shell/station_processes.h"

#include "models/document/document.h"

namespace quorvik::app {

namespace {

// Compares addresses, not names: the station and process passed in must be the project's own
// objects, as an equal copy matches nothing.
bool joins(const models::StationActivity& activity, const models::Station& station, const models::Process& process)
{
    return activity.Station().Get() == &station && activity.Process().Get() == &process;
}

} // namespace

bool StationProcesses::Performs(const models::Project& project, const models::Station& station,
                                const models::Process& process)
{
    return bool(
        project.StationActivities().FindIf([&](const auto& activity) { return joins(*activity, station, process); }));
}

// Makes no check for an existing link; `AddProcessToStation` asks `Performs` first and so adds no
// second one.
void StationProcesses::AddStationActivity(models::Project& project, models::Station& station, models::Process& process)
{
    auto activity = MakeRef<models::StationActivity>();
    activity->SetStation(&station);
    activity->SetProcess(&process);
    project.StationActivities().Add(activity);
}

bool StationProcesses::AddProcessToStation(models::Project& project, models::Station& station, models::Process& process)
{
    if (Performs(project, station, process))
        return false;
    AddStationActivity(project, station, process);
    return true;
}

bool StationProcesses::RemoveProcessFromStation(models::Project& project, const models::Station& station,
                                                const models::Process& process)
{
    const auto first =
        project.StationActivities().FindIf([&](const auto& activity) { return joins(*activity, station, process); });
    return first && project.StationActivities().Remove(first.Get());
}

int StationProcesses::RemoveAllProcessToStation(models::Project& project, const models::Process& process)
{
    auto& activities = project.StationActivities();
    int removed = 0;
    // Counts down because a removal shifts the later entries. With matches at 1 and 2, counting up
    // would remove 1, move the other into its place and step past it.
    for (int index = activities.Count() - 1; index >= 0; --index)
        if (activities[index]->Process().Get() == &process) {
            activities.RemoveAt(index);
            ++removed;
        }
    return removed;
}

} // namespace quorvik::app
