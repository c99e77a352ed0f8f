#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/agent_parameters.h"
#include "engine/model/premise_element.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

namespace quorvik::engine {

class AgentManager;
class AgentNode;
class BasePlugInAgent;
class BasePlugInAgentOnUnit;

/// A place of work of a hosted agent: a node, port or station where its vehicles load, unload, work, charge or
/// wait, with the parameters that the agent's model gives the place and the actions that happen there.
///
/// A unit builds no net of its own. Its id, name and output id are all its name, which repeats across agents and
/// points ("WAIT_UNIT", "SYSTEM_UNIT"): a unit is found through its agent and its work point, never by id alone.
/// All vehicles of one agent share its units, and the actions on them are shared with the agents and behaviours.
class BasePlugInFunctionUnit : public PremiseElement, public IPlugInFunctionUnit
{
public:
    /// A unit named `name` at `workPoint`; the model passes the name as the id too.
    BasePlugInFunctionUnit(Symbol id, Symbol name, Symbol workPoint, CpnModel& model);
    /// The copy of `source` in a run's model: the same parameters and flags, the actions' copies, nobody on it,
    /// and no path system or riding agent until the run's copy links them again.
    BasePlugInFunctionUnit(const BasePlugInFunctionUnit& source, CpnModel& model, List<Ref<AgentAction>> actions);

    /// The copy for a run. Each action is copied once per model: `actions` leads from every action copied so far
    /// to its copy and gains the new ones.
    Ptr<BasePlugInFunctionUnit> Clone(CpnModel& model, AgentActionMap& actions) const;

    // IPlugInFunctionUnit

    Symbol Name() const override { return PremiseElement::Name(); }
    Symbol WorkPoint() const override { return PremiseElement::WorkPoint(); }
    /// Compares letter for letter, case included.
    bool IsPlugInFunctionUnit(Symbol name) const override { return name == Name(); }
    int EnableWaitAgentCount() const override { return _enableWaitAgentCount; }
    /// Also bounds the place of the unit's node in its path system, when there is one.
    void SetEnableWaitAgentCount(int count) override;
    const SlotSet<Ptr<IPlugInAgentOwner>>& OnUnitAgents() const override { return _onUnitAgents; }
    void UpdateToEnableMovingStatus(bool isEnabled) override { _isEnabledMoving = isEnabled; }
    const List<Ref<AgentAction>>& AgentActions() const override { return _agentActions; }
    /// Appends the action, even when the unit has it already.
    void AddAgentAction(const Ref<AgentAction>& action) override { _agentActions.push_back(action); }
    /// Takes over every value of the set; values that the set does not name stay.
    void SetProperty(const PlugInProperty& property) override;
    /// Appends each row of the table, a row per value type, to the unit's tables of that name.
    void SetPropertyOfTable(const PlugInPropertyTable& table) override;

    std::optional<std::string> GetStringParameter(Symbol name) const override;
    std::optional<double> GetDoubleParameter(Symbol name) const override;
    std::optional<int> GetIntParameter(Symbol name) const override;
    std::optional<bool> GetBoolParameter(Symbol name) const override;
    Ptr<const ParameterTable<bool>> GetBoolParametersOfTable(Symbol name) const override;
    Ptr<const ParameterTable<std::string>> GetStringParametersOfTable(Symbol name) const override;
    Ptr<const ParameterTable<double>> GetDoubleParametersOfTable(Symbol name) const override;
    Ptr<const ParameterTable<int>> GetIntParametersOfTable(Symbol name) const override;

    // The unit's own operations

    const AgentParameters& Parameters() const { return _parameters; }
    /// While false, the path system keeps parts from leaving the unit's node.
    bool IsEnabledMoving() const { return _isEnabledMoving; }
    void SetIsEnabledMoving(bool isEnabled) { _isEnabledMoving = isEnabled; }
    /// Sets the count and nothing else.
    void SetEnableWaitAgentCountField(int count) { _enableWaitAgentCount = count; }

    /// Records that the agent stands at the unit; an agent is listed once.
    void AddToOnUnitAgents(IPlugInAgentOwner& agent) { _onUnitAgents.Add(&agent); }
    void RemoveFromOnUnitAgents(IPlugInAgentOwner& agent) { _onUnitAgents.Remove(&agent); }

    Ptr<AgentManager> PlugInAgentManager() const { return _plugInAgentManager; }
    Ptr<BasePlugInAgentOnUnit> BasePlugInAgent() const { return _basePlugInAgent; }
    void SetBasePlugInAgent(Ptr<AgentManager> manager, Ptr<BasePlugInAgentOnUnit> agent);
    /// The node of the unit's path system at its work point; none without a path system or such a node.
    Ptr<AgentNode> GetMappedAgentNode() const;
    /// Hands the action to the agent riding on the unit, when there is one.
    void AddActionToAgentOnUnit(const Ref<AgentAction>& action, double time);

private:
    template <class T>
    static void addToDictionary(Symbol name, const ParameterRow<T>& row, ParameterTables<T>& tables);

    Ptr<AgentManager> _plugInAgentManager;
    Ptr<BasePlugInAgentOnUnit> _basePlugInAgent;
    List<Ref<AgentAction>> _agentActions;
    AgentParameters _parameters;
    bool _isEnabledMoving = false;
    int _enableWaitAgentCount = 0;
    SlotSet<Ptr<IPlugInAgentOwner>> _onUnitAgents;
};

} // namespace quorvik::engine
