// How the battery vehicle spends and regains its charge, and what it does after each action.
#include "engine/plugins/behaviours/advanced_agv2.h"

#include "engine/plugins/behaviours/behaviour_tools.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

#include <limits>

namespace quorvik::engine {
namespace {

constexpr double TOP_UP_CHARGE = 100.0;

/// A charge this close to nothing is empty: the host stops the vehicle where the charge runs out, and the distance it
/// covers by then pays for the charge up to the rounding of the figures.
constexpr double EMPTY_CHARGE = 1e-9;

/// The work time of a charge that cannot end by itself: the host sets no timer for it.
constexpr double UNENDING = std::numeric_limits<double>::infinity();

} // namespace

void AdvancedAgv2::ActionStarted(INvnModel& model, double time, AgentAction& action)
{
    if (action.AgentActionCode == AgentActionCode::Move) {
        registerOnce(model, time, decreaseChargeRateHandler());
        return;
    }
    if (action.AgentStatus != "Charging"_sym)
        return;

    // A vehicle below its minimum charges only up to the minimum, and sets off as soon as there is work.
    const double minimum = minimumChargeRate();
    if (action.GoalValue > minimum && minimum > _chargeRate)
        action.GoalValue = minimum;
    action.Worktime = chargingTime(action.GoalValue);
    _previousTime = time;
    registerOnce(model, time, increaseChargeRateHandler());
}

/// An action that a status change starts again holds its handler still, and the end of the action takes away one
/// registration only: the one it holds goes first, so that each action holds one whatever its restarts, and the agent
/// keeps its turn among those that the model calls.
void AdvancedAgv2::registerOnce(INvnModel& model, double time, const RepeatEventHandler& handler)
{
    model.RemoveRepeatEventOfBasePlugInAgent(owner(), handler);
    model.AddRepeatEventOfBasePlugInAgent(owner(), time, handler);
}

/// A vehicle charging above its minimum stops as soon as one of its actions could start.
void AdvancedAgv2::SituationChangedDuringActionExecution(INvnModel& model, double time)
{
    const Ref<AgentAction> current = owner().CurrentAction();
    if (!current || !isChargingAction(*current) || !(minimumChargeRate() < _chargeRate))
        return;
    bool hasWork = false;
    for (int i = 0; i < _existActions.Count() && !hasWork; ++i) {
        const Ref<AgentAction> action = _existActions[i];
        hasWork = canExecute(model, *action, time);
    }
    if (!hasWork)
        return;
    current->ActionStatusCode = ActionStatusCode::Completed;
    current->GoalValue = time > _previousTime ? _chargeRate + (time - _previousTime) * _chargeSpeed : _chargeRate;
}

void AdvancedAgv2::ActionEnded(INvnModel& model, double time, AgentAction& action)
{
    if (action.AgentActionCode == AgentActionCode::Move) {
        model.RemoveRepeatEventOfBasePlugInAgent(owner(), decreaseChargeRateHandler());
    } else if (isChargingAction(action)) {
        model.RemoveRepeatEventOfBasePlugInAgent(owner(), increaseChargeRateHandler());
        _chargeRate = action.GoalValue;
    }
    _outputedDistance = 0.0;
    _outputedSpanTime = 0.0;

    if (action.NextAgentAction) {
        owner().InsertAction(0, action.NextAgentAction);
        return;
    }
    if (!owner().ActionSchedule().IsEmpty())
        return;
    if (!tryAddChargingActionIfMinRate(model) && isReturnSetting("COA") && !isOnWaitUnit(model))
        addNearestChargingAction(model, TOP_UP_CHARGE);
    if (!hasChargActionOnCurrentUnit() && _workingTimeCode != WorkingTimeCode::OperationTime)
        owner().UpdateAgentStatusCode(StatusOfWorkingTime(_workingTimeCode), time, Symbol());
}

double AdvancedAgv2::minimumChargeRate() const
{
    return owner().GetDoubleParameter("MinimumChargeRate"_sym).value_or(0.0);
}

bool AdvancedAgv2::isReturnSetting(std::string_view rule) const
{
    return owner().GetStringParameter("ReturnSetting"_sym) == rule;
}

bool AdvancedAgv2::tryAddChargingActionIfMinRate(INvnModel& model)
{
    const double minimum = minimumChargeRate();
    return minimum > _chargeRate && addNearestChargingAction(model, minimum);
}

/// Puts the charge point where the vehicle stands, else the nearest (the first of equally near ones), at the head of
/// the schedule. False when the vehicle has no charge point.
bool AdvancedAgv2::addNearestChargingAction(INvnModel& model, double goal)
{
    if (_chargeActions.IsEmpty())
        return false;
    const Symbol here = owner().WorkPoint();
    Ref<AgentAction> chosen;
    for (const Ref<AgentAction>& action : _chargeActions) {
        if (_chargeActions.Count() == 1 || action->WorkPoint == here) {
            chosen = action;
            break;
        }
    }
    if (!chosen) {
        double nearest = 0.0;
        for (const Ref<AgentAction>& action : _chargeActions) {
            const double distance = model.CalculateDistance(here, action->WorkPoint);
            if (!chosen || distance < nearest) {
                chosen = action;
                nearest = distance;
            }
        }
    }
    chosen->Worktime = -1.0;
    chosen->GoalValue = goal;
    owner().InsertAction(0, chosen);
    return true;
}

/// Seconds to charge up to the goal. Without a charging speed the charge never gets there.
double AdvancedAgv2::chargingTime(double goal) const
{
    if (goal <= _chargeRate)
        return 0.0;
    return _chargeSpeed > 0 ? (goal - _chargeRate) / _chargeSpeed : UNENDING;
}

bool AdvancedAgv2::isChargingAction(const AgentAction& action)
{
    return action.AgentActionCode == AgentActionCode::AgentWork && action.AgentStatus == "Charging"_sym;
}

bool AdvancedAgv2::hasChargActionOnCurrentUnit() const
{
    const List<Ref<AgentAction>>& schedule = owner().ActionSchedule();
    return !schedule.IsEmpty() && isChargingAction(*schedule[0]) && schedule[0]->WorkPoint == owner().WorkPoint();
}

bool AdvancedAgv2::isOnWaitUnit(INvnModel& model) const
{
    const Ptr<IPlugInFunctionUnit> unit = model.GetCurrentFunctionUnitOfPlugInAgent(owner());
    return unit && unit->EnableWaitAgentCount() != 0;
}

/// Charge comes only with time spent charging.
void AdvancedAgv2::IncreaseChargeRate(INvnModel& /*model*/, Ptr<AgentAction> /*action*/, double time, double elapsed)
{
    if (_chargeSpeed <= 0 || _chargeRate >= TOP_UP_CHARGE)
        return;
    _chargeRate += _chargeSpeed * elapsed;
    _previousTime = time;
}

/// Charge goes only with distance covered, counted from what the running move has already cost. An empty battery
/// stops the vehicle.
void AdvancedAgv2::DecreaseChargeRate(INvnModel& /*model*/, Ptr<AgentAction> action, double time, double /*elapsed*/)
{
    if (_powerConsumption <= 0 || !action)
        return;
    const double covered = action->CurrentValue - _outputedDistance;
    if (covered <= 0)
        return;
    _outputedDistance = action->CurrentValue;
    _chargeRate -= covered / _powerConsumption;
    if (_chargeRate <= EMPTY_CHARGE) {
        _chargeRate = 0.0;
        owner().UpdateAgentStatusCode(AgentStatusCode::Terminated, time, Symbol());
    }
}

double AdvancedAgv2::GetRemainingRange(const AgentAction& move) const
{
    if (_powerConsumption <= 0)
        return std::numeric_limits<double>::infinity();
    return _chargeRate * _powerConsumption - (move.CurrentValue - _outputedDistance);
}

RepeatEventHandler AdvancedAgv2::increaseChargeRateHandler()
{
    return {"IncreaseChargeRate"_sym, [this](INvnModel& model, Ptr<AgentAction> action, double time, double elapsed) {
                IncreaseChargeRate(model, action, time, elapsed);
            }};
}

RepeatEventHandler AdvancedAgv2::decreaseChargeRateHandler()
{
    return {"DecreaseChargeRate"_sym, [this](INvnModel& model, Ptr<AgentAction> action, double time, double elapsed) {
                DecreaseChargeRate(model, action, time, elapsed);
            }};
}

} // namespace quorvik::engine
