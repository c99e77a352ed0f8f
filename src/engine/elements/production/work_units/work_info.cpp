/*
 * Moves a unit's selected work to the Previous fields and resets what was prepared for it, besides
 * keeping its set of input part tokens.
 */
#include "engine/elements/production/work_units/work_info.h"

#include "engine/kernel/cpn_token.h"

#include <utility>

namespace quorvik::engine {

void WorkInfo::UpdateProcessInfo()
{
    // A second call without a new selection would overwrite the previous process with the empty
    // one.
    PreviousProcessId = std::exchange(ProcessId, ""_sym);
    PreviousOrderIndex = std::exchange(OrderIndex, -1);
    // Copied rather than exchanged, since the current plan is still needed until the firing ends.
    PreviousOrderWorkPlan = OrderWorkPlan;
    PreviousPlace = std::exchange(Place, nullptr);
    PreviousParaWorkUnit = std::exchange(ParallelWorkUnit, nullptr);
    PreviousParaWorkIndex = std::exchange(ParallelWorkIndex, -1);
    PreviousCycleTime = std::exchange(CycleTime, -1.0);
}

void WorkInfo::Initialize()
{
    ProcessRate = 1.0;
    Place = nullptr;
    // Negative marks the cycle time as not yet drawn; 0 would pass for a drawn one.
    CycleTime = -1.0;
    OutputParts = nullptr;
    OrderWorkPlan = nullptr;
    ParallelWorkUnit = nullptr;
    ParallelWorkIndex = -1;
    InputPartTokens.Clear();
}

void WorkInfo::AddInputPartToken(CpnToken& token)
{
    InputPartTokens.Add(token.SelfRef());
}

void WorkInfo::AddRangeInputParts(const List<Ref<CpnToken>>& tokens)
{
    InputPartTokens.AddAll(tokens);
}

void WorkInfo::RemoveInputPartToken(CpnToken& token)
{
    InputPartTokens.Remove(token);
}

bool WorkInfo::ContainsInputPartToken(CpnToken& token) const
{
    return InputPartTokens.Contains(token);
}

} // namespace quorvik::engine
