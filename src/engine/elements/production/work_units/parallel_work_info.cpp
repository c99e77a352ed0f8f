/*
 * Looks up a partner process's delay by station and rebuilds that table for a cloned model, whose
 * stations must already exist.
 */
#include "engine/elements/production/work_units/parallel_work_info.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

double ParallelWorkInfo::GetDelaytime(WorkStation& station) const
{
    // A station without an entry counts as having a negative delay.
    return DelaytimeTable.ValueOr(station, -1.0);
}

ParallelWorkInfo ParallelWorkInfo::Clone(CpnModel& clonedModel) const
{
    ParallelWorkInfo copy{ProcessId, {}};
    for (const auto& [station, delay] : DelaytimeTable)
        copy.DelaytimeTable.Add(clonedModel.GetWorkStation(station->Id()), delay);
    return copy;
}

} // namespace quorvik::engine
