#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"

// Chains of machines that one member tends, where the next machine starts while the one before is still busy.

namespace quorvik::engine::convert {

/// The placements of one next process that a source placement leads to, with the member's delay for each.
struct CvParallelWorkInfo
{
    explicit CvParallelWorkInfo(Symbol processId) : ProcessId(processId) {}

    Symbol ProcessId;
    List<Ptr<Placement>> Placements;
    /// Seconds, one for each of Placements.
    List<double> Delaytimes;
};

/// The links of each source placement of one product.
using ParallelSourceTable = SlotMap<Ptr<Placement>, List<CvParallelWorkInfo>>;

/// Notes the activity's parallel-work members and the placement made for it.
void addToParallelWorkActivities(Conversion& conversion, Symbol productName, Placement& placement,
                                 models::StationActivity& activity);
/// Tells each source placement its next processes and each node of a chain the chain's length.
void createParallelWorkTable(Conversion& conversion, models::Project& project);
/// Adds the process ids that can be reached from the placement.
void countParallelWorks(Ptr<Placement> placement, const ParallelSourceTable& sources, SlotSet<Symbol>& ids);
/// Where the transports of the process carry its parts from the placement's station towards the next process.
Ptr<const SlotSet<Ptr<Station>>> getNextWorkStations(Symbol processId, const Placement& placement, Symbol nextId,
                                                     const TransportTable& transports);

} // namespace quorvik::engine::convert
