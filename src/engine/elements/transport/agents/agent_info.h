#pragma once

#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/agent_parameters.h"
#include "engine/kernel/premise_element.h"

namespace quorvik::engine {

class PathManager;

/// One agent of the project as the engine knows it: the model it follows, the parameters that the user set in the
/// designer, and, for an agent that keeps to an area of its own, its own path graph. It has no net of its own. All
/// the members of one agent share one record.
class AgentInfo : public PremiseElement, public IPlugInBaseInfo
{
public:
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

private:
    Symbol _agentModel;
    Symbol _module;
    AgentParameters _parameters;
    Ptr<engine::PathManager> _pathManager;
};

} // namespace quorvik::engine
