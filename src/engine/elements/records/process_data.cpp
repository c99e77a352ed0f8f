/*
 * Adds a station or a preceding process to a process's cost data, but only when a CostCalcData
 * lookup finds no entry for its id.
 */
#include "engine/elements/records/process_data.h"

#include "engine/elements/records/cost_calc_data.h"

namespace quorvik::engine {

void ProcessData::AddStation(Symbol stationId)
{
    if (!CostCalcData::SelectDirectTime(*this, stationId))
        Works.push_back({.Station = stationId});
}

void ProcessData::AddPreProcess(Symbol processId)
{
    if (!CostCalcData::SelectIndirectTime(*this, processId))
        Times.emplace_back(processId);
}

} // namespace quorvik::engine
