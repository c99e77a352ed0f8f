#pragma once

#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"

namespace quorvik::engine {

class CpnModel;
class WorkStation;

/// A process that joins another one's work, and how long it trails that work at each station.
struct ParallelWorkInfo
{
    Symbol ProcessId;
    SlotMap<Ptr<WorkStation>, double> DelaytimeTable;

    /// A negative delay means that the partner starts only when the opening work is over.
    double GetDelaytime(WorkStation& station) const;
    ParallelWorkInfo Clone(CpnModel& clonedModel) const;
};

} // namespace quorvik::engine
