/*
 * Keeps the parameters, actions and waiting limit of one place of work and passes changes on to
 * its path system and riding agent. Values come in through SetProperty and SetPropertyOfTable, and
 * the typed getters read them back from the same _parameters. Node lookup and action forwarding
 * depend on the two links that SetBasePlugInAgent sets; a copy made by Clone starts without them.
 */
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include "engine/elements/transport/agents/agent_node.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/plug_in_property.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"

namespace quorvik::engine {

BasePlugInFunctionUnit::BasePlugInFunctionUnit(Symbol id, Symbol name, Symbol workPoint, CpnModel& model)
    : PremiseElement(id, name, id, ElementType::PlugInFunctionUnit, model)
{
    // GetMappedAgentNode finds the unit's node by this work point, not by the id, which is just
    // the name again.
    PremiseElement::SetWorkPoint(workPoint);
}

BasePlugInFunctionUnit::BasePlugInFunctionUnit(const BasePlugInFunctionUnit& source, CpnModel& model,
                                               List<Ref<AgentAction>> actions)
    : PremiseElement(source, model), _agentActions(std::move(actions)), _parameters(source._parameters),
      _isEnabledMoving(source._isEnabledMoving), _enableWaitAgentCount(source._enableWaitAgentCount)
{
}

Ptr<BasePlugInFunctionUnit> BasePlugInFunctionUnit::Clone(CpnModel& model, AgentActionMap& actions) const
{
    // An action listed twice, or at two units, stays one action in the copy.
    List<Ref<AgentAction>> copies;
    // The loop never writes to `actions` itself: it counts on AgentAction::Clone to enter each new
    // copy there. A list A, B, A then becomes three entries but two copies; without that entry the
    // second A would be copied again.
    for (const Ref<AgentAction>& action : _agentActions) {
        if (const auto known = actions.Find(action.Get()))
            copies.push_back(*known);
        else
            copies.push_back(action->Clone(model, actions));
    }
    return model.Make<BasePlugInFunctionUnit>(*this, model, std::move(copies));
}

void BasePlugInFunctionUnit::SetEnableWaitAgentCount(int count)
{
    _enableWaitAgentCount = count;
    // Without a linked path system the count is just stored, and a later SetBasePlugInAgent does
    // not pass it on to the place.
    if (const Ptr<AgentNode> node = GetMappedAgentNode()) {
        if (const Ptr<CpnPlace> place = node->Place())
            place->SetCapacity(count);
    }
}

void BasePlugInFunctionUnit::SetProperty(const PlugInProperty& property)
{
    // Each value type has its own dictionary, so an int and a double of the same name stand side
    // by side and neither replaces the other.
    for (const auto& [name, value] : property.BoolProperties)
        _parameters.BoolProperties.Set(name, value);
    for (const auto& [name, value] : property.StrProperties)
        _parameters.StrProperties.Set(name, value);
    for (const auto& [name, value] : property.DblProperties)
        _parameters.DblProperties.Set(name, value);
    for (const auto& [name, value] : property.IntProperties)
        _parameters.IntProperties.Set(name, value);
}

void BasePlugInFunctionUnit::SetPropertyOfTable(const PlugInPropertyTable& table)
{
    // Row by row, so that the n-th entry of each type's list is the n-th row of the table.
    for (const PlugInProperty& row : table.PlugInProperties) {
        // All four lists grow with every row, even by an empty entry, which keeps one row index
        // valid for all types. Setting a two-row table twice under one name leaves four entries
        // per type.
        addToDictionary(table.Name, row.DblProperties, _parameters.DblPropertyTables);
        addToDictionary(table.Name, row.IntProperties, _parameters.IntPropertyTables);
        addToDictionary(table.Name, row.StrProperties, _parameters.StrPropertyTables);
        addToDictionary(table.Name, row.BoolProperties, _parameters.BoolPropertyTables);
    }
}

template <class T>
void BasePlugInFunctionUnit::addToDictionary(Symbol name, const ParameterRow<T>& row, ParameterTables<T>& tables)
{
    tables.GetOrAdd(AgentParameters::named(name)).push_back(row);
}

std::optional<std::string> BasePlugInFunctionUnit::GetStringParameter(Symbol name) const
{
    return _parameters.GetStringProperty(name);
}

std::optional<double> BasePlugInFunctionUnit::GetDoubleParameter(Symbol name) const
{
    return _parameters.GetDoubleProperty(name);
}

std::optional<int> BasePlugInFunctionUnit::GetIntParameter(Symbol name) const
{
    return _parameters.GetIntProperty(name);
}

std::optional<bool> BasePlugInFunctionUnit::GetBoolParameter(Symbol name) const
{
    return _parameters.GetBoolProperty(name);
}

Ptr<const ParameterTable<bool>> BasePlugInFunctionUnit::GetBoolParametersOfTable(Symbol name) const
{
    return _parameters.GetBoolParametersOnTable(name);
}

Ptr<const ParameterTable<std::string>> BasePlugInFunctionUnit::GetStringParametersOfTable(Symbol name) const
{
    return _parameters.GetStringParametersOnTable(name);
}

Ptr<const ParameterTable<double>> BasePlugInFunctionUnit::GetDoubleParametersOfTable(Symbol name) const
{
    return _parameters.GetDoubleParametersOnTable(name);
}

Ptr<const ParameterTable<int>> BasePlugInFunctionUnit::GetIntParametersOfTable(Symbol name) const
{
    return _parameters.GetIntParametersOnTable(name);
}

void BasePlugInFunctionUnit::SetBasePlugInAgent(Ptr<AgentManager> manager, Ptr<BasePlugInAgentOnUnit> agent)
{
    // Either link may be null: without a manager GetMappedAgentNode returns null, and without an
    // agent AddActionToAgentOnUnit does nothing.
    _plugInAgentManager = manager;
    _basePlugInAgent = agent;
}

Ptr<AgentNode> BasePlugInFunctionUnit::GetMappedAgentNode() const
{
    return _plugInAgentManager ? _plugInAgentManager->GetAgentNode(WorkPoint()) : nullptr;
}

void BasePlugInFunctionUnit::AddActionToAgentOnUnit(const Ref<AgentAction>& action, double time)
{
    // The action goes to the riding agent alone; the unit's own list grows through AddAgentAction.
    if (_basePlugInAgent)
        _basePlugInAgent->AddAction(action, time);
}

} // namespace quorvik::engine
