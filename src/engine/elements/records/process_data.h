#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/elements/records/indirect_time.h"

namespace quorvik::engine {

/// The direct work of one station in one process.
struct WorkData
{
    WorkData Clone() const { return *this; }

    Symbol Station;
    double WorkTime = 0;
    int OutputCount = 0;
};

/// The cost data of one process: handling per preceding process, and direct work per station.
struct ProcessData
{
    /// Does nothing for a station that is already there.
    void AddStation(Symbol stationId);
    /// Does nothing for a process that is already there.
    void AddPreProcess(Symbol processId);
    ProcessData Clone() const { return *this; }

    List<IndirectTime> Times;
    List<WorkData> Works;
};

} // namespace quorvik::engine
