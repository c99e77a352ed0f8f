#include "engine/plugins/behaviours/advanced_agv2.h"

#include "base/number_text.h"
#include "base/rounding.h"
#include "base/text.h"
#include "engine/plugins/behaviours/behaviour_tools.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

namespace quorvik::engine {
namespace {

constexpr double SECONDS_PER_MINUTE = 60.0;

} // namespace

Symbol AdvancedAgv2::OwnerId() const
{
    return _owner ? _owner->Id() : Symbol();
}

Ref<IPlugInAgent> AdvancedAgv2::Clone(INvnModel& model, AgentActionMap& actions) const
{
    const auto copyAll = [&](const List<Ref<AgentAction>>& originals) {
        List<Ref<AgentAction>> copies;
        for (const Ref<AgentAction>& original : originals) {
            if (const Ptr<Ref<AgentAction>> known = actions.Find(original.Get())) {
                copies.push_back(*known);
                continue;
            }
            const Ref<AgentAction> copy = original->Clone(model, actions);
            actions.Set(original.Get(), copy);
            copies.push_back(copy);
        }
        return copies;
    };

    const Ref<AdvancedAgv2> copy(std::shared_ptr<AdvancedAgv2>(new AdvancedAgv2(*this)));
    copy->_owner = nullptr;
    copy->_chargeActions = copyAll(_chargeActions);
    copy->_existActions = copyAll(_existActions);
    return copy;
}

void AdvancedAgv2::Convert(INvnModel& model, const CvPlugInAgent& definition)
{
    _moveSpeed =
        owner().GetDoubleParameter("MoveSpeed"_sym).value_or(-1.0) * LengthUnitFactor(model.UnitCodeOfLength());
    _powerConsumption = owner().GetDoubleParameter("PowerConsumption"_sym).value_or(0.0);
    _chargeSpeed = owner().GetDoubleParameter("ChargingSpeed"_sym).value_or(0.0) / SECONDS_PER_MINUTE;
    _length = owner().GetDoubleParameter("Length"_sym).value_or(1.0);
    _isEnabledPassing = false;
    setSelectCondition(model);

    // The first wait unit that stands somewhere is where the vehicle starts. A unit that the layout has lost stands
    // nowhere and is passed over.
    Symbol startNode;
    for (const CvPlugInFunctionUnit& unit : definition.CvPlugInAgentUnits) {
        if (unit.Name != "WAIT_UNIT"_sym || unit.MappedItemId.IsEmpty())
            continue;
        if (unit.GetBoolProperty("IsChargePoint"_sym) == true)
            createChargeAction(unit.MappedItemId);
        if (startNode.IsEmpty())
            startNode = unit.MappedItemId;
    }
    if (startNode.IsEmpty())
        startNode = createWaitUnitOnFreeNode(model, definition);

    collectUnitActions(model);
    // With nowhere to start, the vehicle is placed as every other agent is.
    if (!startNode.IsEmpty())
        model.SetInitialPosition(_owner, startNode, std::nullopt);
}

void AdvancedAgv2::setSelectCondition(INvnModel& model)
{
    const std::optional<std::string> condition = owner().GetStringParameter("SelectCondition"_sym);
    if (!condition || condition->empty())
        return;
    // The keys are compared in the order given; a key with blanks around it is not one.
    for (const std::string& key : Split(ToUpper(*condition), ',')) {
        if (key == "FI")
            model.SetPlugInSelectTypeOfPlugInAgent(owner(), PlugInSelectType::FI);
        else if (key == "SW")
            model.SetPlugInSelectTypeOfPlugInAgent(owner(), PlugInSelectType::SW);
        else if (key == "LW")
            model.SetPlugInSelectTypeOfPlugInAgent(owner(), PlugInSelectType::LW);
        else if (key == "PR")
            model.SetPlugInSelectTypeOfPlugInAgent(owner(), PlugInSelectType::PR);
    }
}

/// Without a wait unit, the vehicle waits and charges at the first node of its area that has no unit. When every node
/// has one there is no such place, and no unit is made.
Symbol AdvancedAgv2::createWaitUnitOnFreeNode(INvnModel& model, const CvPlugInAgent& definition)
{
    const Symbol node = FirstNodeWithoutUnit(definition.CvOperationArea, model.GetPlugInFunctionUnits(owner()));
    if (node.IsEmpty())
        return {};
    CvPlugInFunctionUnit waitUnit("WAIT_UNIT"_sym, node);
    waitUnit.AddProperty("IsChargePoint"_sym, "BOOL", "true");
    CreateWaitUnit(model, owner(), waitUnit);
    createChargeAction(node);
    return node;
}

void AdvancedAgv2::collectUnitActions(INvnModel& model)
{
    const Ptr<const List<Ptr<IPlugInFunctionUnit>>> units = model.GetPlugInFunctionUnits(owner());
    if (!units)
        return;
    const bool ranksByPriority = model.GetPlugInSelectTypesOfPlugInAgent(owner()).Contains(PlugInSelectType::PR);
    for (const Ptr<IPlugInFunctionUnit> unit : *units) {
        for (const Ref<AgentAction>& action : unit->AgentActions()) {
            _existActions.push_back(action);
            if (ranksByPriority)
                action->AddSelectTypeValue(PlugInSelectType::PR, getPrBehavior(*action));
        }
    }
}

/// A charge point is only worth an action when the vehicle spends charge or may return to it.
void AdvancedAgv2::createChargeAction(Symbol node)
{
    if (_powerConsumption <= 0 && isReturnSetting("NOT"))
        return;
    const auto action = MakeRef<AgentAction>(AgentActionCode::AgentWork, Symbol());
    action->AgentStatus = "Charging"_sym;
    action->WorkPoint = node;
    action->Destination = node;
    action->ActionStatusCode = ActionStatusCode::Idling;
    _chargeActions.push_back(action);
}

/// The priority in the action's device behaviour, as in "LOAD;PR,3"; 0 without one.
double AdvancedAgv2::getPrBehavior(const AgentAction& action)
{
    if (action.DeviceBehavior.IsEmpty())
        return 0.0;
    for (const std::string& item : Split(ToUpper(action.DeviceBehavior.Text()), ';')) {
        if (!item.starts_with("PR"))
            continue;
        const List<std::string> fields = Split(item, ',');
        if (fields.Count() < 2)
            continue;
        if (const std::optional<double> priority = TryParseDouble(fields[1]))
            return *priority;
    }
    return 0.0;
}

double AdvancedAgv2::GetRotatingSpeed(INvnModel& model, Symbol nodeId)
{
    const Ptr<IPlugInFunctionUnit> unit = model.GetPlugInFunctionUnit(owner(), nodeId);
    if (unit && unit->IsPlugInFunctionUnit("ROTATE_UNIT"_sym))
        return unit->GetDoubleParameter("RotateSpeed"_sym).value_or(0.0);
    return owner().GetDoubleParameter("RotateSpeed"_sym).value_or(0.0);
}

void AdvancedAgv2::NodeOrPortArrived(INvnModel& model, double /*time*/)
{
    InsertTurnBeforeNextMove(model, owner(), GetRotatingSpeed(model, owner().WorkPoint()));
}

void AdvancedAgv2::OperationTimeStarted(INvnModel& model, double time)
{
    _workingTimeCode = model.GetCurrentWorkingTimeCode(owner(), time);
    const Ref<AgentAction> current = owner().CurrentAction();
    if (current && current->ActionStatusCode != ActionStatusCode::Completed)
        owner().UpdateAgentStatusCode(owner().GetAgentStatusCode(*current), time, current->AgentStatus);
    else
        owner().UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
}

/// A vehicle about to charge where it stands keeps its status: charging goes on through the break.
void AdvancedAgv2::OperationTimeEnded(INvnModel& model, double time, AgentStatusCode /*status*/, double /*endOfBreak*/)
{
    _workingTimeCode = model.GetCurrentWorkingTimeCode(owner(), time);
    // A flat vehicle stays out of service where it stopped, through every break.
    if (!hasChargActionOnCurrentUnit() && !isFlat())
        owner().UpdateAgentStatusCode(StatusOfWorkingTime(_workingTimeCode), time, Symbol());
}

bool AdvancedAgv2::isOperationTimeStatus(AgentStatusCode status)
{
    return status != AgentStatusCode::Resting && status != AgentStatusCode::DayOff &&
           status != AgentStatusCode::OutOfHours && status != AgentStatusCode::Terminated;
}

std::optional<std::string> AdvancedAgv2::AssetInfoProperty() const
{
    if (_powerConsumption <= 0)
        return std::string();
    return "Charging:" + NumberText(_chargeRate);
}

std::optional<std::string> AdvancedAgv2::GetResultAtIntervalTime(double /*time*/)
{
    return "ChargeRate[%]:" + NumberText(RoundHalfEven(_chargeRate, 2));
}

} // namespace quorvik::engine
