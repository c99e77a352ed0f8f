// The unit's record, its status and its copy for a run.
#include "engine/elements/transport/agents/agent_unit.h"

#include "base/errors.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <array>

namespace quorvik::engine {

namespace {

// Compared as whole texts, so a new kind counts as a load/unload unit once it is listed here.
// "WAIT_FIFO_UNIT" is in the list, the vehicles' "WAIT_UNIT" is not.
constexpr std::array<std::string_view, 10> LOAD_UNLOAD_UNIT_TYPES{
    "UNFIX_LOAD/UNLOAD_UNIT",
    "FIX_LOAD/UNLOAD_UNIT",
    "STORE_KANBAN_UNIT",
    "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT",
    "WITHDRAWAL_KANBAN_POST_UNIT",
    "LOAD/UNLOAD_UNIT",
    "INPUT_FIFO_UNIT",
    "WAIT_FIFO_UNIT",
    "OUTPUT_FIFO_UNIT",
    "SETUP_POSITION_UNIT",
};

// Lifts a value of one type into the common parameter type. A missing name gives nothing, which
// lets GetParameter go on to the next type.
template <class T>
std::optional<ParameterValue> parameterIn(const ParameterRow<T>& values, Symbol name)
{
    const Ptr<const T> value = values.Find(name);
    return value ? std::optional<ParameterValue>(*value) : std::nullopt;
}

} // namespace

// Stores the unit's data and links without telling the station or the agent; AttachToOwners does
// that once the unit is complete.
AgentUnit::AgentUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, std::optional<List<double>> schedule,
                     Ptr<engine::Station> owner, AgentNode& node, Ptr<BaseAgent> agent, CpnModel& model)
    : PremiseElement(id, name, outputId, ElementType::AgentUnit, model), _unitType(unitType), _node(&node),
      _ownerAgent(agent), _owner(owner), _schedule(std::move(schedule))
{
}

// Whatever points into a model is bound anew: the station is found by its id in the run's model,
// the start condition and the waiting transitions are cloned for it, and the node and agent are
// passed in. Status, timetable position, lot counts and parameters are carried over, so the copy
// goes on from where the source stands.
AgentUnit::AgentUnit(const AgentUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent)
    : PremiseElement(source, model), _unitType(source._unitType), _deviceSize(source._deviceSize), _node(&node),
      _ownerAgent(agent), _owner(source._owner ? model.GetStation(source._owner->Id()) : nullptr),
      _unitState(source._unitState), _timeIndex(source._timeIndex), _loopCount(source._loopCount),
      _schedule(source._schedule), _initiation(source._initiation ? source._initiation->Clone(model) : nullptr),
      _hasAllocation(source._hasAllocation), _workedParts(source._workedParts),
      _loadTable(CloneAgentWorks(source._loadTable)), _unloadTable(CloneAgentWorks(source._unloadTable)),
      _callbackPreGuards(CloneCallBackTransitions(source._callbackPreGuards, model)), _parameters(source._parameters)
{
}

AgentUnit::~AgentUnit() = default;

// A unit may lack a station or an agent, and is then filed with the other alone.
void AgentUnit::AttachToOwners()
{
    if (_owner)
        _owner->AddMappedAgent(*this);
    if (_ownerAgent)
        _ownerAgent->AddAgentUnit(this);
}

// Makes a plain AgentUnit, so a derived kind has to override this or its copy would lose what the
// kind adds.
Ptr<AgentUnit> AgentUnit::Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const
{
    return model.Make<AgentUnit>(*this, model, node, agent);
}

Ptr<IStation> AgentUnit::Station() const
{
    // The null case is kept apart, so a unit without a station answers null through the interface
    // too.
    return _owner ? Ptr<IStation>(_owner.Get()) : nullptr;
}

Symbol AgentUnit::OwnerId() const
{
    return _owner ? _owner->Id() : Symbol();
}

Symbol AgentUnit::OwnerAgentId() const
{
    return _ownerAgent ? _ownerAgent->Id() : Symbol();
}

Symbol AgentUnit::NodeId() const
{
    return _node->NodeId();
}

Symbol AgentUnit::LayoutId() const
{
    return _node->LayoutId();
}

Ref<CpnLocation> AgentUnit::Location() const
{
    // Looked up at each call in the unit's own model, so a copy gets the location from its run's
    // model.
    return Model().GetLocation(_node->NodeId());
}

bool AgentUnit::IsLoadUnloadUnit() const
{
    return std::ranges::find(LOAD_UNLOAD_UNIT_TYPES, _unitType.Text()) != LOAD_UNLOAD_UNIT_TYPES.end();
}

// ---- Status

void AgentUnit::FinishedWork()
{
    // The status changes before the waiting transitions are released, so that they find the unit
    // finished when they try again.
    _unitState = UnitStatusCode::FINISHED_WORK;
    callBackWaitPreGuardTransitions(UnitStatusCode::FINISHED_WORK);
}

void AgentUnit::WaitUntilFinishedWork(CpnTransition& transition)
{
    // The present status is not looked at: the transition stays in the set until the next call of
    // FinishedWork.
    getWaitStateTransitions(UnitStatusCode::FINISHED_WORK).Add(&transition);
}

void AgentUnit::callBackWaitPreGuardTransitions(UnitStatusCode status)
{
    // Find rather than getWaitStateTransitions, which would create an empty set for a status that
    // nothing waits for.
    const Ptr<TransitionSet> waiting = _callbackPreGuards.Find(status);
    if (!waiting)
        return;
    Model().AddRestartTransitions(*waiting);
    // A wait holds for one release. The set is emptied after it has been handed over, and a
    // transition that is still blocked has to register again.
    waiting->Clear();
}

TransitionSet& AgentUnit::getWaitStateTransitions(UnitStatusCode status)
{
    // Creates the set at the first wait for a status, so the reference can be added to at once.
    return _callbackPreGuards.GetOrAdd(status);
}

CallbackTable<AgentUnit::UnitStatusCode> AgentUnit::CloneCallBackTransitions(const CallbackTable<UnitStatusCode>& table,
                                                                             CpnModel& model)
{
    return CloneCallBacks(model, table);
}

// ---- Parameters

std::optional<ParameterValue> AgentUnit::GetParameter(Symbol name) const
{
    // The order decides when one name exists under several types: with a text "5" and an integer 5
    // of the same name, the text is returned.
    if (auto value = parameterIn(_parameters.StrProperties, name))
        return value;
    if (auto value = parameterIn(_parameters.DblProperties, name))
        return value;
    if (auto value = parameterIn(_parameters.IntProperties, name))
        return value;
    return parameterIn(_parameters.BoolProperties, name);
}

Ptr<const ParameterTable<bool>> AgentUnit::GetPBoolarametersOnTable(Symbol name) const
{
    return _parameters.GetBoolParametersOnTable(name);
}

Ptr<const ParameterTable<std::string>> AgentUnit::GetStringParametersOnTable(Symbol name) const
{
    return _parameters.GetStringParametersOnTable(name);
}

Ptr<const ParameterTable<double>> AgentUnit::GetDoubleParametersOnTable(Symbol name) const
{
    return _parameters.GetDoubleParametersOnTable(name);
}

Ptr<const ParameterTable<int>> AgentUnit::GetIntParametersOnTable(Symbol name) const
{
    return _parameters.GetIntParametersOnTable(name);
}

void AgentUnit::SetPropertiesOnTable(Symbol name, ParameterTable<int> intRows, ParameterTable<double> doubleRows,
                                     ParameterTable<bool> boolRows, ParameterTable<std::string> stringRows)
{
    // All four types are replaced together, so an empty table passed for one type clears the rows
    // that it had under this name. The rows are moved on, not copied again.
    _parameters.SetPropertiesOnTable(name, std::move(intRows), std::move(doubleRows), std::move(boolRows),
                                     std::move(stringRows));
}

} // namespace quorvik::engine
