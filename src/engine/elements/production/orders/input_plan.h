#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"
#include "engine/elements/production/bom/part_array.h"

namespace quorvik::engine {

class CpnModel;
class Station;

/// One timed release of new parts: what a first process needs for one order, handed to the stations in charge.
struct InputPlan
{
    InputPlan(double time, Symbol processId, int orderIndex, List<Ptr<Station>> stations, const PartArray& creates,
              double requirement);

    List<Symbol> StationIds() const;
    /// The executions that each entry of Stations receives when the lot is dealt out among them one whole execution
    /// at a time, each to the station with the fewest pieces waiting, the earlier on a tie, so that together they
    /// receive what the order needs and no more. `waiting` holds the pieces of the first part that wait at each entry
    /// already. The fraction of a lot that does not fill its last execution goes with that execution; an empty entry
    /// gets nothing.
    List<double> DealtOut(List<int> waiting) const;
    /// The same for a lot that stays together: all of it goes to the station with the fewest pieces waiting.
    List<double> Whole(const List<int>& waiting) const;
    Ref<InputPlan> Clone(CpnModel& copyModel) const;

    int OrderIndex;
    double Time;
    /// The executions to supply, not rounded.
    double Requirement;
    Symbol Process;
    /// An entry may be empty.
    List<Ptr<Station>> Stations;
    /// The plan's own copies of the parts, addressed to Process.
    PartArray Creates;
};

} // namespace quorvik::engine
