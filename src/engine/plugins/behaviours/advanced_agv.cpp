/*
 * Steers a battery vehicle between jobs: it sits out time off, charges when the battery runs low
 * and drives back to its wait unit when empty. Convert reads the definition, builds the single
 * charge action that is reused for each charge, and places the vehicle.
 * AgentOrUnitSituationChanged then decides what an unoccupied vehicle does next, with charging
 * ahead of the return trip. The charge level ties the parts together: ActionStarted and
 * ActionEnded change it, and isEnabledAgentAction reads it to decide whether to charge and for how
 * long.
 */
#include "engine/plugins/behaviours/advanced_agv.h"

#include "engine/plugins/behaviours/behaviour_tools.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_nvn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

#include <algorithm>
#include <limits>

namespace quorvik::engine {
namespace {

constexpr double FULL_BATTERY = 100.0;
constexpr double MINUTE_SECONDS = 60.0;

} // namespace

// The copy has a full battery and no charge action. Until Convert runs on it, isEnabledAgentAction
// finds a null action and answers false.
Ref<IPlugInAgent> AdvancedAgv::Clone(INvnModel& /*model*/, AgentActionMap& /*actions*/) const
{
    return MakeRef<AdvancedAgv>();
}

void AdvancedAgv::Convert(INvnModel& model, const CvPlugInAgent& definition)
{
    _length = owner().GetDoubleParameter("Length"_sym).value_or(1.0);
    _isEnabledPassing = owner().GetBoolParameter("PassingOnPath"_sym).value_or(true);

    Symbol chargePoint;
    // The first charging unit wins and later ones are ignored. If there is none, the charge action
    // is still made, with an empty place.
    for (const CvPlugInFunctionUnit& unit : definition.CvPlugInAgentUnits) {
        if (unit.Name == "CHARGING_POINT_UNIT"_sym) {
            chargePoint = unit.MappedItemId;
            break;
        }
    }
    _agentAction = MakeRef<AgentAction>(AgentActionCode::AgentWork, chargePoint);
    // This status, together with the AgentWork code, is how isChargingAction recognises the
    // action. With another text the vehicle would neither start charging nor be refilled at the
    // end.
    _agentAction->AgentStatus = "Charging"_sym;
    _agentAction->ActionStatusCode = ActionStatusCode::Idling;

    // This call may add a wait unit to the model. If no place is found, the initial position is
    // left alone.
    const Symbol startNode = selectWaitPositionPlaceId(model, definition.CvOperationArea);
    if (!startNode.IsEmpty())
        model.SetInitialPosition(_owner, startNode, std::nullopt);
}

// Returns the first unit named "WAIT_UNIT". Null covers both a vehicle without a unit list and a
// list without such a unit, so callers need a single test.
Ptr<IPlugInFunctionUnit> AdvancedAgv::selectWaitFunctionUnit(INvnModel& model) const
{
    const Ptr<const List<Ptr<IPlugInFunctionUnit>>> units = model.GetPlugInFunctionUnits(owner());
    if (!units)
        return nullptr;
    for (const Ptr<IPlugInFunctionUnit> unit : *units) {
        if (unit->Name() == "WAIT_UNIT"_sym)
            return unit;
    }
    return nullptr;
}

/// The wait unit's point; without one, a wait unit is made at the first node of the area that has no unit. When every
/// node has one, there is nowhere to wait and no unit is made.
Symbol AdvancedAgv::selectWaitPositionPlaceId(INvnModel& model, const List<CvPlugInArc>& operationArea)
{
    if (const Ptr<IPlugInFunctionUnit> waitUnit = selectWaitFunctionUnit(model))
        return waitUnit->WorkPoint();
    const Symbol node = FirstNodeWithoutUnit(operationArea, model.GetPlugInFunctionUnits(owner()));
    if (node.IsEmpty())
        return {};
    const Ptr<IPlugInFunctionUnit> created =
        CreateWaitUnit(model, owner(), CvPlugInFunctionUnit("WAIT_UNIT"_sym, node));
    return created ? created->WorkPoint() : Symbol();
}

Symbol AdvancedAgv::selectWaitPositionPlaceId(INvnModel& model) const
{
    const Ptr<IPlugInFunctionUnit> waitUnit = selectWaitFunctionUnit(model);
    return waitUnit ? waitUnit->WorkPoint() : Symbol();
}

void AdvancedAgv::AgentOrUnitSituationChanged(INvnModel& model, double time)
{
    // An empty vehicle at its wait unit sits out the time off.
    const Ptr<IPlugInFunctionUnit> unit = model.GetCurrentFunctionUnitOfPlugInAgent(owner());
    if (unit && unit->Name() == "WAIT_UNIT"_sym && isEnabledStartWaiting()) {
        const WorkingTimeCode code = model.GetCurrentWorkingTimeCode(owner(), time);
        if (code != WorkingTimeCode::OperationTime) {
            // Stores when work resumes and returns at once, so neither charging nor a trip is
            // queued during time off. A loaded vehicle, or one away from its wait unit, doesn't
            // come this way and goes on below.
            _nextEventTime = model.GetNextStartOperationTime(owner(), time);
            owner().UpdateAgentStatusCode(StatusOfWorkingTime(code), time, Symbol());
            return;
        }
    }
    // Anything still scheduled is finished first; new actions are chosen only for an empty
    // schedule.
    if (!owner().ActionSchedule().IsEmpty())
        return;
    if (isEnabledAgentAction())
        owner().AddAction(_agentAction, time);
    // This check looks at the schedule again, so a charge action queued just above holds back the
    // return trip.
    if (isEnabledReturnToWaitUnit(model)) {
        if (const Ptr<IPlugInFunctionUnit> waitUnit = selectWaitFunctionUnit(model))
            addMovingActionToFunctionUnit(model, *waitUnit);
    }
}

bool AdvancedAgv::isEnabledStartWaiting() const
{
    return CountPlugInParts(owner().LoadedPartTable()) == 0;
}

/// The charge action is due when the charge has fallen to the threshold; it then lasts until the battery is full.
bool AdvancedAgv::isEnabledAgentAction()
{
    // More than a query: when it answers true it has also set the work time and status of the
    // shared action, so call it only when the action is about to be queued.
    if (!_agentAction || !isChargingAction(*_agentAction) ||
        _agentAction->ActionStatusCode == ActionStatusCode::Completed || !isRequiredCharging())
        return false;
    // The parameter is charge per minute, the work time is in seconds. At a speed of 2 and a
    // charge of 40, the missing 60 takes 60 / (2 / 60) = 1800 seconds.
    const double speed = owner().GetDoubleParameter("ChargingSpeed"_sym).value_or(1.0) / MINUTE_SECONDS;
    // Without a charging speed the battery never fills; the host then sets no timer.
    if (_chargeRate >= FULL_BATTERY)
        _agentAction->Worktime = 0.0;
    else
        _agentAction->Worktime =
            speed > 0 ? (FULL_BATTERY - _chargeRate) / speed : std::numeric_limits<double>::infinity();
    _agentAction->ActionStatusCode = ActionStatusCode::Firing;
    return true;
}

bool AdvancedAgv::isRequiredCharging() const
{
    // A missing threshold, or one of 0 or less, turns charging off. Equality counts: a threshold
    // of 20 is met at a charge of exactly 20.
    const std::optional<double> threshold = owner().GetDoubleParameter("ThresholdOfChageRate"_sym);
    return threshold && *threshold > 0 && *threshold >= _chargeRate;
}

bool AdvancedAgv::isEnabledReturnToWaitUnit(INvnModel& model) const
{
    // The parameter is optional, and a missing one also compares unequal to true, so the return
    // trip has to be switched on explicitly.
    if (!owner().ActionSchedule().IsEmpty() || owner().GetBoolParameter("ReturnToWaitUnit"_sym) != true)
        return false;
    const Ptr<IPlugInFunctionUnit> unit = model.GetCurrentFunctionUnitOfPlugInAgent(owner());
    // A vehicle at no unit at all counts as being away from its wait unit. One with parts on board
    // stays where it is.
    return !(unit && unit->Name() == "WAIT_UNIT"_sym) && isEnabledStartWaiting();
}

void AdvancedAgv::addMovingActionToFunctionUnit(INvnModel& model, IPlugInFunctionUnit& unit)
{
    owner().CreateMoveAndRotateActions(model.GetShortestPath(owner(), owner().WorkPoint(), unit.WorkPoint()));
}

/// What the last action cost of the charge, when the vehicle spends any.
double AdvancedAgv::lostCharge() const
{
    const std::optional<double> consumption = owner().GetDoubleParameter("PowerConsumption"_sym);
    const Ref<AgentAction> previous = owner().PreviousAction();
    // The consumption is a divisor: a goal value of 50 with a consumption of 10 costs 5, and a
    // larger parameter costs less. The test for 0 or less also prevents a division by zero.
    if (!consumption || *consumption <= 0 || !previous)
        return 0.0;
    return previous->GoalValue / *consumption;
}

bool AdvancedAgv::isChargingAction(const AgentAction& action)
{
    return action.AgentActionCode == AgentActionCode::AgentWork &&
           (action.AgentStatus == "CHARGING"_sym || action.AgentStatus == "Charging"_sym);
}

void AdvancedAgv::ActionStarted(INvnModel& /*model*/, double /*time*/, AgentAction& action)
{
    if (isChargingAction(action))
        _chargeRate -= lostCharge();
}

void AdvancedAgv::ActionEnded(INvnModel& /*model*/, double /*time*/, AgentAction& action)
{
    if (action.AgentActionCode == AgentActionCode::Move)
        _chargeRate -= lostCharge();
    else if (isChargingAction(action))
        _chargeRate = FULL_BATTERY;
}

double AdvancedAgv::GetRotatingSpeed(INvnModel& /*model*/, Symbol /*nodeId*/)
{
    return owner().GetDoubleParameter("RotateSpeed"_sym).value_or(0.0);
}

void AdvancedAgv::NodeOrPortArrived(INvnModel& model, double /*time*/)
{
    InsertTurnBeforeNextMove(model, owner(), GetRotatingSpeed(model, owner().WorkPoint()));
}

double AdvancedAgv::GetMovingSpeed()
{
    const int carried = CountPlugInParts(owner().LoadedPartTable());
    // Quantity and speed are read as separate integer and decimal views of the same table and
    // paired by row index, so the shorter view limits the search.
    const Ptr<const ParameterTable<int>> quantities = owner().GetIntParametersOfTable("MoveSpeedTable"_sym);
    const Ptr<const ParameterTable<double>> speeds = owner().GetDoubleParametersOfTable("MoveSpeedTable"_sym);
    if (quantities && speeds) {
        const int rows = std::min(quantities->Count(), speeds->Count());
        for (int row = 0; row < rows; ++row) {
            const Ptr<const int> quantity = (*quantities)[row].Find("Quantity"_sym);
            const Ptr<const double> speed = (*speeds)[row].Find("MoveSpeed"_sym);
            // Only an exact match counts, with no interpolation: given rows for 0 and 2 parts, a
            // vehicle with 1 part gets the default speed. A matching row without a speed is passed
            // over and the search goes on.
            if (quantity && *quantity == carried && speed)
                return *speed;
        }
    }
    // With neither a matching row nor a default, the result is -1, which callers must not take for
    // a real speed.
    return owner().GetDoubleParameter("DefaultMoveSpeed"_sym).value_or(-1.0);
}

void AdvancedAgv::OperationTimeStarted(INvnModel& /*model*/, double time)
{
    const Ref<AgentAction> current = owner().CurrentAction();
    // Agent work such as charging keeps its own status when the shift starts; otherwise the
    // vehicle is shown as idling, provided it is within operation time.
    if ((!current || current->AgentActionCode != AgentActionCode::AgentWork) && IsInOperationTime(owner()))
        owner().UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
}

Ref<AgentAction> AdvancedAgv::createAgentActionIfEnable(INvnModel& model, IPlugInFunctionUnit& unit,
                                                        AgentActionCode code)
{
    return code == AgentActionCode::StationWork ? createStationWorkActionIfEnable(model, unit) : nullptr;
}

Ref<AgentAction> AdvancedAgv::createStationWorkActionIfEnable(INvnModel& model, IPlugInFunctionUnit& unit)
{
    if (!model.IsWaitedAgent(unit, owner()))
        return nullptr;
    auto action = MakeRef<AgentAction>(AgentActionCode::StationWork, unit.WorkPoint());
    action->Worktime = 0.0;
    return action;
}

Ref<AgentAction> AdvancedAgv::createAgentWorkActionIfEnable(INvnModel& model, IPlugInFunctionUnit& unit,
                                                            AgentAction& /*action*/)
{
    return createStationWorkActionIfEnable(model, unit);
}

Ref<AgentAction> AdvancedAgv::createLoadActionIfEnable()
{
    return nullptr;
}

Ref<AgentAction> AdvancedAgv::createUnloadActionIfEnable()
{
    return nullptr;
}

bool AdvancedAgv::isRequiredWaiting()
{
    return false;
}

int AdvancedAgv::getValueOfKey(const SlotMap<Symbol, int>& table, Symbol key)
{
    return table.ValueOr(key, 0);
}

int AdvancedAgv::getSummaryLoadedCount() const
{
    return CountPlugInParts(owner().ReservedLoadPartTable()) + CountPlugInParts(owner().LoadedPartTable());
}

double AdvancedAgv::calculateMoveSpeed() const
{
    return owner().GetDoubleParameter("MOVE_SPEED"_sym).value_or(1.0);
}

} // namespace quorvik::engine
