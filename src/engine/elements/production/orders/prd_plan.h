#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "engine/elements/production/bom/part_array.h"
#include "engine/elements/production/bom/requirement_info.h"

#include <optional>
#include <utility>

namespace quorvik::engine {

class Station;

/// What one process must put out for an order, by lot size. Despite the name there is one plan for each process.
class PrdPlan
{
public:
    const SlotMap<int, LotRequirements>& Requirements() const { return _requirements; }
    /// Takes a snapshot of the process's output requirements, as worked out for that lot size.
    void SetLotRequirement(int lotSize, Ptr<const RequirementTable> outputs);
    /// Counts the snapshots taken.
    int RequirementChanges() const { return _requirementChanges; }
    bool IsSetedRequirement(int lotSize) const { return _requirements.Contains(lotSize); }
    Ptr<const LotRequirements> GetLotRequirements(int lotSize) const { return _requirements.Find(lotSize); }
    Ptr<const PartRequirements> GetLotRequirements(int lotSize, Symbol nextProcessId) const;
    /// The pieces of an output part that a lot needs; absent when the part is not planned.
    std::optional<double> GetLotRequirement(int lotSize, const Part& output) const;
    /// The executions that a lot needs for its most demanding output, not rounded; 0 when none is planned.
    double CountExecutions(int lotSize, const PartList& outputs) const;

    /// Makes room to note the order that each work unit of the station last selected.
    void CreateOrderTable(Station& station);
    void UpdateExecIndex(Station& station, int unitIndex, int orderIndex);

    /// Keyed "lot size_receiving process_part".
    List<std::pair<Symbol, std::optional<double>>> SortedRequirements() const;
    List<std::pair<Symbol, List<int>>> StationIndexes() const;

    Ref<PrdPlan> Clone() const { return MakeRef<PrdPlan>(*this); }

private:
    SlotMap<int, LotRequirements> _requirements;
    /// By station id, so that a copy serves the stations of its own model.
    SlotMap<Symbol, List<int>> _indexes;
    int _requirementChanges = 0;
};

} // namespace quorvik::engine
