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
void BasePlugInAgent::AddAction(const Ref<AgentAction>&, double)
{
    NotBuilt("BasePlugInAgent::AddAction");
}
void BasePlugInAgent::InsertAction(int, const Ref<AgentAction>&)
{
    NotBuilt("BasePlugInAgent::InsertAction");
}
void BasePlugInAgent::UpdateAgentStatusCode(AgentStatusCode, double, Symbol)
{
    NotBuilt("BasePlugInAgent::UpdateAgentStatusCode");
}
AgentStatusCode BasePlugInAgent::GetAgentStatusCode(const AgentAction&) const
{
    NotBuilt("BasePlugInAgent::GetAgentStatusCode");
}
void BasePlugInAgent::AddCurrentStatusInfo(double)
{
    NotBuilt("BasePlugInAgent::AddCurrentStatusInfo");
}
void BasePlugInAgent::InvokeRepeatEvent(CpnModel&, double)
{
    NotBuilt("BasePlugInAgent::InvokeRepeatEvent");
}
CpnGuardCode BasePlugInAgent::StartActionGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::StartActionGuard");
}
CpnGuardCode BasePlugInAgent::ExecuteActionGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::ExecuteActionGuard");
}
CpnGuardCode BasePlugInAgent::EndActionGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::EndActionGuard");
}
CpnGuardCode BasePlugInAgent::StartOperationGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::StartOperationGuard");
}
CpnGuardCode BasePlugInAgent::EndOperationGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::EndOperationGuard");
}
CpnGuardCode BasePlugInAgent::StartCollaborativeWorkGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::StartCollaborativeWorkGuard");
}
CpnGuardCode BasePlugInAgent::EndCollaborativeWorkGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::EndCollaborativeWorkGuard");
}
void BasePlugInAgent::CreateMoveAndRotateActions(const List<Symbol>&)
{
    NotBuilt("BasePlugInAgent::CreateMoveAndRotateActions");
}
bool BasePlugInAgent::HasLoadedParts() const
{
    NotBuilt("BasePlugInAgent::HasLoadedParts");
}
CpnGuardCode BasePlugInAgent::LoadingGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::LoadingGuard");
}
CpnGuardCode BasePlugInAgent::PostLoadingGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::PostLoadingGuard");
}
CpnGuardCode BasePlugInAgent::UnloadingGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::UnloadingGuard");
}
CpnGuardCode BasePlugInAgent::PostUnloadingGuard(CpnTransition&, double)
{
    NotBuilt("BasePlugInAgent::PostUnloadingGuard");
}
void BasePlugInAgent::ReserveUnloadPartTokens(AgentAction&) {}
void BasePlugInAgent::createNorvaneNetwork()
{
    NotBuilt("BasePlugInAgent::createNorvaneNetwork");
}

} // namespace quorvik::engine
