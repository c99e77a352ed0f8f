/*
 * Keeps what a process must put out by lot size, receiving process and part, and turns it into a
 * number of executions. SetLotRequirement fills the nested tables and raises a counter;
 * GetLotRequirement keeps its last answer for as long as that counter stands, and CountExecutions
 * builds on it. A separate table by station id records the order last selected by each work unit.
 */
#include "engine/elements/production/orders/prd_plan.h"

#include "engine/elements/production/stations/station.h"
#include "engine/support/collection_tools.h"

#include <fmt/format.h>

#include <algorithm>

namespace quorvik::engine {

void PrdPlan::SetLotRequirement(int lotSize, Ptr<const RequirementTable> outputs)
{
    if (!outputs)
        return;
    // Outdates the answer kept by GetLotRequirement. Parts that the new outputs leave out keep
    // their earlier figures.
    ++_requirementChanges;
    for (const auto& [nextProcessId, parts] : *outputs) {
        for (const auto& [partId, info] : parts)
            _requirements.GetOrAdd(lotSize).GetOrAdd(nextProcessId).Set(partId, info.Requirement);
    }
}

Ptr<const PartRequirements> PrdPlan::GetLotRequirements(int lotSize, Symbol nextProcessId) const
{
    return Tools::GetDoubleKeyDictionaryValue(lotSize, nextProcessId, _requirements);
}

std::optional<double> PrdPlan::GetLotRequirement(int lotSize, const Part& output) const
{
    LotRequirement& last = _kept.LastRequirement;
    if (last.RequirementChanges == _requirementChanges && last.LotSize == lotSize &&
        last.ProcessId == output.ProcessId && last.PartId == output.Id)
        return last.Pieces;
    const Ptr<const PartRequirements> parts = GetLotRequirements(lotSize, output.ProcessId);
    // An absent answer is kept as well, so an unplanned part is not looked up again either.
    last = {lotSize, output.ProcessId, output.Id, _requirementChanges,
            parts ? parts->ValueOr(output.Id) : std::nullopt};
    return last.Pieces;
}

double PrdPlan::CountExecutions(int lotSize, const PartList& outputs) const
{
    double executions = 0;
    for (const Ref<Part>& output : outputs) {
        // The largest need decides: 10 pieces at 4 per execution and 3 pieces at 1 give max(2.5,
        // 3) = 3. Absent and zero needs are passed over.
        if (const double pieces = GetLotRequirement(lotSize, *output).value_or(0); pieces > 0)
            executions = std::max(executions, pieces / output->Quantity);
    }
    return executions;
}

void PrdPlan::CreateOrderTable(Station& station)
{
    // A station without work units still gets one slot.
    const std::size_t unitCount = std::max<std::size_t>(station.WorkUnits().size(), 1);
    _indexes.TryAdd(station.Id(), List<int>(unitCount));
}

void PrdPlan::UpdateExecIndex(Station& station, int unitIndex, int orderIndex)
{
    // Nothing depends on this record, so a caller without a work unit is not worth ending a run for.
    const Ptr<List<int>> indexes = _indexes.Find(station.Id());
    if (indexes && unitIndex >= 0)
        (*indexes)[unitIndex] = orderIndex;
}

List<std::pair<Symbol, std::optional<double>>> PrdPlan::SortedRequirements() const
{
    SlotMap<Symbol, std::optional<double>> flat;
    for (const auto& [lotSize, receivers] : _requirements) {
        for (const auto& [nextProcessId, parts] : receivers) {
            // Lot size 10, receiver P2 and part A become the key 10_P2_A.
            for (const auto& [partId, pieces] : parts)
                flat.Set(Symbol(fmt::format("{}_{}_{}", lotSize, nextProcessId, partId)), pieces);
        }
    }
    return Tools::SortToKeyValuePairs(flat);
}

List<std::pair<Symbol, List<int>>> PrdPlan::StationIndexes() const
{
    return Tools::SortToKeyValuePairs(_indexes);
}

} // namespace quorvik::engine
