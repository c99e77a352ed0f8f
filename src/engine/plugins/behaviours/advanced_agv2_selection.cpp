// How the battery vehicle chooses its next work.
#include "engine/plugins/behaviours/advanced_agv2.h"

#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_start_action_condition.h"

namespace quorvik::engine {
namespace {

constexpr double FULL_CHARGE = 100.0;

} // namespace

/// While idle: the best action that can start now, else a charge or the way back to a wait unit.
void AdvancedAgv2::AgentOrUnitSituationChanged(INvnModel& model, double time)
{
    if (!owner().ActionSchedule().IsEmpty())
        return;

    Ref<AgentAction> best;
    for (int i = 0; i < _existActions.Count(); ++i) {
        const Ref<AgentAction> candidate = _existActions[i];
        if (canExecute(model, *candidate, time) && (!best || isNextTarget(model, *best, *candidate)))
            best = candidate;
    }
    _selectConditionTable.Clear();
    if (best)
        owner().AddAction(best, time);
    if (!owner().ActionSchedule().IsEmpty())
        return;

    const bool isWaiting = isOnWaitUnit(model);
    if (isWaiting && _chargeRate >= FULL_CHARGE)
        return;
    if (tryAddChargingActionIfMinRate(model))
        return;
    if (isReturnSetting("NOA") && !isWaiting) {
        addNearestChargingAction(model, FULL_CHARGE);
        return;
    }
    // A vehicle waiting with less than a full charge tops it up.
    if (isWaiting)
        addNearestChargingAction(model, FULL_CHARGE);
}

/// The start condition must allow the action now; unless it alone decides, the stations must have the parts or the
/// room for the whole chain.
bool AdvancedAgv2::canExecute(INvnModel& model, AgentAction& action, double time)
{
    if (!model.CanExecuteAction(owner(), action, time))
        return false;
    if (action.StartActionCondition && !action.StartActionCondition->HasInventoryCondition())
        return true;
    return canExecuteAction(model, action);
}

bool AdvancedAgv2::canExecuteAction(INvnModel& model, AgentAction& action)
{
    // A chain that leads back into itself is walked once.
    SlotSet<Ptr<const AgentAction>> walked;
    for (Ptr<AgentAction> link = &action; link && walked.Add(link); link = link->NextAgentAction.Get()) {
        if (link->AgentActionCode == AgentActionCode::Load && !model.CanExecuteLoadAction(owner(), *link))
            return false;
        if (link->AgentActionCode == AgentActionCode::Unload && !model.CanExecuteUnloadAction(owner(), *link))
            return false;
    }
    return true;
}

/// The candidate replaces the best so far as soon as it is strictly better by one of the selection keys, taken in
/// the order in which they were given. Smaller values are better; a key without a value decides nothing, except that
/// a candidate without an amount of work beats one with.
bool AdvancedAgv2::isNextTarget(INvnModel& model, AgentAction& current, AgentAction& candidate)
{
    for (const PlugInSelectType type : model.GetPlugInSelectTypesOfPlugInAgent(owner())) {
        if (!_selectConditionTable.Contains(type))
            _selectConditionTable.Add(type, model.CalculateSelectVolumn(owner(), current, type));
        const std::optional<double> best = _selectConditionTable.At(type);
        const std::optional<double> value = model.CalculateSelectVolumn(owner(), candidate, type);
        if (!best)
            continue;
        const bool isBetter = value ? *best > *value : type == PlugInSelectType::SW;
        if (isBetter) {
            _selectConditionTable.Clear();
            _selectConditionTable.Add(type, value);
            return true;
        }
    }
    return false;
}

} // namespace quorvik::engine
