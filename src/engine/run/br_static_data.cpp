/*
 * Turns recorded state times into percentages and regroups the station rows of all runs by
 * station, in a cache that is filled from OperationRate on first request and emptied by Clear.
 */
#include "engine/run/br_static_data.h"

#include <algorithm>

namespace quorvik::engine {

double BRStationOperationRate::GetOperationRate() const
{
    // The run records a breakdown as a moment of failure followed by its repair: leaving the repair out of the
    // total would show a machine that stood still as busy.
    const double total =
        Working + Idling + BreakDown + Failure + Maintenance + Resting + OutOfHours + Repairing + PlanedMaintenance;
    // Working 600, Idling 200 and Repairing 200 give 60; without the repair it would be 75.
    return 100 * Working / total;
}

double BRWorkerOperationRate::GetOperationRate() const
{
    const double busy = Working + Loading + Unloading + Moving;
    const double total = busy + Idling + Resting + OutOfHours + Failure + Maintenance;
    return 100 * busy / total;
}

const BROrderedDictionary<std::vector<BRStationOperationRate>>& BRStaticData::StationOperationRates()
{
    // Rows added to OperationRate once the cache is filled do not appear in it until Clear and a
    // new reading.
    if (_StationOperationRates.Empty())
        SetStaionOpRates();
    return _StationOperationRates;
}

void BRStaticData::SetStaionOpRates()
{
    if (OperationRate.Empty())
        return;
    std::vector<std::string> stations;
    for (const auto& [run, rows] : OperationRate)
        for (const BRStationOperationRate& row : rows)
            if (std::find(stations.begin(), stations.end(), row.Station) == stations.end())
                stations.push_back(row.Station);
    // Stations stand in order of first appearance: A, B in run #1 and B, C in run #2 give A, B, C,
    // with two rows under B. Add throws on a key already present, so this must not run on a filled
    // cache.
    for (const std::string& station : stations) {
        std::vector<BRStationOperationRate> rowsOfStation;
        for (const auto& [run, rows] : OperationRate)
            for (const BRStationOperationRate& row : rows)
                if (row.Station == station)
                    rowsOfStation.push_back(row);
        _StationOperationRates.Add(station, std::move(rowsOfStation));
    }
}

void BRStaticData::Clear()
{
    ChartNames.clear();
    TimeProductions.Clear();
    OperationRate.Clear();
    WorkerOperationRate.Clear();
    TimeInventories.Clear();
    _StationOperationRates.Clear();
}

} // namespace quorvik::engine
