/*
 * Keeps the parameter tables of an agent and makes the copy of its record for a run. A table name
 * stands for up to four tables, one for each value type, which are written together and read one
 * type at a time. Both ways go through the same check of the name, so an absent name throws and
 * does not look like a missing table.
 */
#include "engine/elements/transport/agents/agent_info.h"

#include "base/errors.h"

#include "engine/elements/transport/paths/path_manager.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

template <class T>
Ptr<const ParameterTable<T>> findTable(const ParameterTables<T>& tables, Symbol name)
{
    return tables.Find(AgentParameters::named(name));
}

} // namespace

// Hands the name back so that the check can stand inside the call that uses it.
Symbol AgentParameters::named(Symbol name)
{
    if (name.IsAbsent())
        throw ArgumentError("A parameter needs a name.");
    return name;
}

void AgentParameters::SetPropertiesOnTable(Symbol name, ParameterTable<int> intRows, ParameterTable<double> doubleRows,
                                           ParameterTable<bool> boolRows, ParameterTable<std::string> stringRows)
{
    // The name is checked here, before the first table is stored, so an absent name leaves all
    // four maps as they were and the next three lines need no check.
    IntPropertyTables.Set(named(name), std::move(intRows));
    DblPropertyTables.Set(name, std::move(doubleRows));
    BoolPropertyTables.Set(name, std::move(boolRows));
    StrPropertyTables.Set(name, std::move(stringRows));
}

Ptr<const ParameterTable<int>> AgentParameters::GetIntParametersOnTable(Symbol name) const
{
    return findTable(IntPropertyTables, name);
}

Ptr<const ParameterTable<double>> AgentParameters::GetDoubleParametersOnTable(Symbol name) const
{
    return findTable(DblPropertyTables, name);
}

Ptr<const ParameterTable<std::string>> AgentParameters::GetStringParametersOnTable(Symbol name) const
{
    return findTable(StrPropertyTables, name);
}

Ptr<const ParameterTable<bool>> AgentParameters::GetBoolParametersOnTable(Symbol name) const
{
    return findTable(BoolPropertyTables, name);
}

AgentInfo::AgentInfo(Symbol id, Symbol name, Symbol outputId, Symbol agentModel, Symbol module, CpnModel& model,
                     ElementType type)
    : PremiseElement(id, name, outputId, type, model), _agentModel(agentModel), _module(module)
{
}

// An agent without a path graph of its own stays without one in the copy, so it goes on using the
// layout's.
AgentInfo::AgentInfo(const AgentInfo& source, CpnModel& model)
    : PremiseElement(source, model), _agentModel(source._agentModel), _module(source._module),
      _parameters(source._parameters), _pathManager(source._pathManager ? source._pathManager->Clone(model) : nullptr)
{
}

Ptr<AgentInfo> AgentInfo::Clone(CpnModel& model) const
{
    return model.Make<AgentInfo>(*this, model);
}

} // namespace quorvik::engine
