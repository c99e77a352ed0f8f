#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/agent_parameters.h"
#include "engine/model/premise_element.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace quorvik::engine {

class AgentNode;
class AgentUnit;
class PathManager;

/// One agent of the project as the engine knows it: the model it follows, the parameters that the user set in the
/// designer, the units it has placed at stations and nodes, its nodes and, for an agent that keeps to an area of its
/// own, its own path graph. It has no net of its own. All the members of one agent share one record.
class AgentInfo : public PremiseElement, public IPlugInBaseInfo
{
public:
    /// The units of an agent by unit type, each list in the order the units were built.
    using Units = SlotMap<Symbol, List<Ptr<AgentUnit>>>;
    /// The agent's nodes by layout node id and by the ids of the ports mapped onto them; one node may stand under
    /// several keys. The model owns the nodes.
    using NodeTable = SlotMap<Symbol, Ptr<AgentNode>>;

    AgentInfo(Symbol id, Symbol name, Symbol outputId, Symbol agentModel, Symbol module, CpnModel& model,
              ElementType type);
    /// The copy for a run: the parameters and the path graph are copied, the units and nodes are not.
    AgentInfo(const AgentInfo& source, CpnModel& model);

    Ptr<AgentInfo> Clone(CpnModel& model) const;

    /// The name of the model that the agent follows, such as "AGV_Scheduled"; behaviour elsewhere goes by it.
    Symbol AgentModel() const { return _agentModel; }
    Symbol Module() const { return _module; }
    /// The agent's own path graph; none for an agent that uses the layout's.
    Ptr<engine::PathManager> PathManager() const { return _pathManager; }
    void SetPathManager(Ptr<engine::PathManager> paths) { _pathManager = paths; }

    AgentParameters& Parameters() override { return _parameters; }
    const AgentParameters& Parameters() const override { return _parameters; }

    const Units& UnitTable() const { return _unitTable; }
    /// Files a unit under the type it has now; none is ignored, and a unit filed twice is listed twice.
    void AddAgentUnit(Ptr<AgentUnit> unit);

    const NodeTable& Nodes() const { return _nodes; }
    NodeTable& Nodes() { return _nodes; }

    // The typed parameters, for the callers that know the record only as an agent

    /// Stores a text, integer, double or bool under its own type; a value of any other type is ignored.
    template <class T>
    void AddProperty(Symbol name, const T& value)
    {
        if constexpr (std::is_convertible_v<const T&, std::string_view>)
            _parameters.AddProperty(name, std::string(std::string_view(value)));
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, double> || std::is_same_v<T, bool>)
            _parameters.AddProperty(name, value);
    }
    template <class T>
    void UpdateParameter(Symbol name, const T& value)
    {
        _parameters.UpdateParameter(name, value);
    }
    std::optional<int> GetIntProperty(Symbol name) const { return _parameters.GetIntProperty(name); }
    std::optional<double> GetDoubleProperty(Symbol name) const { return _parameters.GetDoubleProperty(name); }
    std::optional<bool> GetBoolProperty(Symbol name) const { return _parameters.GetBoolProperty(name); }
    std::optional<std::string> GetStringProperty(Symbol name) const { return _parameters.GetStringProperty(name); }

private:
    Symbol _agentModel;
    Symbol _module;
    AgentParameters _parameters;
    Ptr<engine::PathManager> _pathManager;
    Units _unitTable;
    NodeTable _nodes;
};

} // namespace quorvik::engine
