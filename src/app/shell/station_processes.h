#pragma once

namespace quorvik::models {
class Process;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// Which processes a station performs: one station activity per station and process. The gestures of the project
/// pane (a process dragged onto a station, the process box's menu) change it only through these.
class StationProcesses
{
public:
    static bool Performs(const models::Project& project, const models::Station& station,
                         const models::Process& process);
    /// Appends a station activity of the station and the process, with default values.
    static void AddStationActivity(models::Project& project, models::Station& station, models::Process& process);
    /// Adds a station activity with default values, unless the station performs the process already.
    static bool AddProcessToStation(models::Project& project, models::Station& station, models::Process& process);
    /// Removes the first station activity of the station and the process; false when there is none.
    static bool RemoveProcessFromStation(models::Project& project, const models::Station& station,
                                         const models::Process& process);
    /// Removes every station activity of the process, from the last to the first.
    static int RemoveAllProcessToStation(models::Project& project, const models::Process& process);
};

} // namespace quorvik::app
