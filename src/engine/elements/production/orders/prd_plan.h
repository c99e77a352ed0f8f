#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "engine/elements/production/bom/part_array.h"
#include "engine/elements/production/bom/requirement_info.h"

#include <array>
#include <optional>
#include <utility>

namespace quorvik::engine {

class PrdInstruction;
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

    /// The last answer whether an order has completed the process, with what it was read from: the stations, the units
    /// and the tunnel ask it again and again for the order that the process serves, while nothing that it read has
    /// been credited. Only the run that works the model asks it; a copy of the plan starts without.
    struct Completion
    {
        Ptr<const PrdInstruction> Order;
        Symbol ProcessId;
        Ptr<const PartList> Parts;
        int CreditChanges = -1;
        int InputSize = -1;
        int RequirementChanges = -1;
        bool IsCompleted = false;
        /// How many credits the answer read, kept by their slots with their counts, where the process has at most
        /// MOST_READ parts and each part read has an entry; otherwise 0. An order is credited for every process it
        /// goes through, and the answer for this one stands while these counts do.
        static constexpr int MOST_READ = 4;
        int CreditsRead = 0;
        std::array<int, MOST_READ> Slots{};
        std::array<double, MOST_READ> Pieces{};
    };
    /// Kept by PrdInstruction::IsCompletedProcess.
    Completion& LastCompletion() const { return _kept.LastCompletion; }
    bool IsSetedRequirement(int lotSize) const { return _requirements.Contains(lotSize); }
    Ptr<const LotRequirements> GetLotRequirements(int lotSize) const { return _requirements.Find(lotSize); }
    Ptr<const PartRequirements> GetLotRequirements(int lotSize, Symbol nextProcessId) const;
    /// The pieces of an output part that a lot needs; absent when the part is not planned. The last answer is kept
    /// beside the plan, where it is read with the count of snapshots, for the next ask about the same part.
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

    /// The last answer of GetLotRequirement, which stands while no snapshot has been taken since. The stations, the
    /// units and the tunnel ask it again and again for the one part that the process puts out, and its three tables
    /// lie apart from the plan: on a long line each ask would fetch them from memory.
    struct LotRequirement
    {
        int LotSize = 0;
        Symbol ProcessId;
        Symbol PartId;
        int RequirementChanges = -1;
        std::optional<double> Pieces;
    };

    /// A copy starts without, and a plan given another's tables forgets them.
    struct Kept
    {
        Kept() = default;
        Kept(const Kept& /*source*/) noexcept {}
        Kept& operator=(const Kept& /*source*/) noexcept
        {
            LastRequirement = {};
            LastCompletion = {};
            return *this;
        }
        mutable LotRequirement LastRequirement;
        mutable Completion LastCompletion;
    };
    Kept _kept;
};

} // namespace quorvik::engine
