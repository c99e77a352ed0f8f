// Members still waiting to be written.
#include "base/not_built.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "models/results/logs.h"

namespace quorvik::engine {

void BasePlugInAgent::ConnectFunctionUnitTransition(Ptr<AgentManager>, Ptr<AgentNode>, BasePlugInFunctionUnit&,
                                                    AgentAction&)
{
    NotBuilt("BasePlugInAgent::ConnectFunctionUnitTransition");
}
// The body is empty, so a call returns normally with the action untouched and no token reserved,
// whereas the functions around it pass their own names to NotBuilt.
void BasePlugInAgent::ReserveUnloadPartTokens(AgentAction&) {}

void BasePlugInAgent::tryAddActionToAgentOnUnit(const Ref<AgentAction>&, double)
{
    NotBuilt("BasePlugInAgent::tryAddActionToAgentOnUnit");
}

} // namespace quorvik::engine
