// What hosted plug-in agents may ask of the model.
#include "engine/kernel/cpn_model.h"

#include "base/not_built.h"

namespace quorvik::engine {

void CpnModel::CreateDirectConnectionTypePlugInAgentPath(IPlugInAgentOwner&, Symbol, Symbol, double)
{
    NotBuilt("CpnModel::CreateDirectConnectionTypePlugInAgentPath");
}

void CpnModel::CreateMobileTypePlugInAgentPath(IPlugInAgentOwner&, const List<CvPlugInArc>&, double, double, bool)
{
    NotBuilt("CpnModel::CreateMobileTypePlugInAgentPath");
}

void CpnModel::CreatePlugInStationaryTypeAgentPath(IPlugInAgentOwner&, const List<CvPlugInArc>&, double, double)
{
    NotBuilt("CpnModel::CreatePlugInStationaryTypeAgentPath");
}

void CpnModel::UpdatePlugInAgentSignal(IPlugInAgentOwner&, double, Symbol, bool)
{
    NotBuilt("CpnModel::UpdatePlugInAgentSignal");
}

bool CpnModel::GetPlugInAgentSignal(IPlugInAgentOwner&, Symbol)
{
    NotBuilt("CpnModel::GetPlugInAgentSignal");
}

const SlotSet<PlugInSelectType>& CpnModel::GetPlugInSelectTypesOfPlugInAgent(IPlugInAgentOwner&)
{
    NotBuilt("CpnModel::GetPlugInSelectTypesOfPlugInAgent");
}

void CpnModel::SetPlugInSelectTypeOfPlugInAgent(IPlugInAgentOwner&, PlugInSelectType)
{
    NotBuilt("CpnModel::SetPlugInSelectTypeOfPlugInAgent");
}

WorkingTimeCode CpnModel::GetCurrentWorkingTimeCode(IPlugInAgentOwner&, double)
{
    NotBuilt("CpnModel::GetCurrentWorkingTimeCode");
}

double CpnModel::GetNextStartOperationTime(IPlugInAgentOwner&, double)
{
    NotBuilt("CpnModel::GetNextStartOperationTime");
}

double CpnModel::GetExecutedTime(IPlugInAgentOwner&, AgentAction&)
{
    NotBuilt("CpnModel::GetExecutedTime");
}

void CpnModel::UpdateExecutedTime(IPlugInAgentOwner&, AgentAction&, double)
{
    NotBuilt("CpnModel::UpdateExecutedTime");
}

void CpnModel::AddRepeatEventOfBasePlugInAgent(IPlugInAgentOwner&, double, const RepeatEventHandler&)
{
    NotBuilt("CpnModel::AddRepeatEventOfBasePlugInAgent");
}

void CpnModel::RemoveRepeatEventOfBasePlugInAgent(IPlugInAgentOwner&, const RepeatEventHandler&)
{
    NotBuilt("CpnModel::RemoveRepeatEventOfBasePlugInAgent");
}

Ptr<const List<Ptr<IPlugInFunctionUnit>>> CpnModel::GetPlugInFunctionUnits(IPlugInAgentOwner&)
{
    NotBuilt("CpnModel::GetPlugInFunctionUnits");
}

Ptr<IPlugInFunctionUnit> CpnModel::GetPlugInFunctionUnit(IPlugInAgentOwner&, Symbol)
{
    NotBuilt("CpnModel::GetPlugInFunctionUnit");
}

Ptr<IPlugInFunctionUnit> CpnModel::GetCurrentFunctionUnitOfPlugInAgent(IPlugInAgentOwner&)
{
    NotBuilt("CpnModel::GetCurrentFunctionUnitOfPlugInAgent");
}

Ptr<IPlugInFunctionUnit> CpnModel::CreateIPlugInFunctionUnitIfNA(IPlugInAgentOwner&, const CvPlugInFunctionUnit&)
{
    NotBuilt("CpnModel::CreateIPlugInFunctionUnitIfNA");
}

Ptr<IPlugInFunctionUnit> CpnModel::CreateBasePlugInFunctionUnitIfNA(IPlugInAgentOwner&, Symbol, Symbol)
{
    NotBuilt("CpnModel::CreateBasePlugInFunctionUnitIfNA");
}

int CpnModel::GetBafferSpace(IPlugInFunctionUnit&, Symbol)
{
    NotBuilt("CpnModel::GetBafferSpace");
}

bool CpnModel::IsWaitedAgent(IPlugInFunctionUnit&, IPlugInAgentOwner&)
{
    NotBuilt("CpnModel::IsWaitedAgent");
}

bool CpnModel::IsArrived(IPlugInAgentOwner&, IPlugInFunctionUnit&)
{
    NotBuilt("CpnModel::IsArrived");
}

bool CpnModel::IsEnabledLoading(IPlugInAgentOwner&, IPlugInFunctionUnit&)
{
    NotBuilt("CpnModel::IsEnabledLoading");
}

bool CpnModel::HasActionOnPlugInFunctionUnit(IPlugInAgentOwner&, Ptr<IPlugInFunctionUnit>)
{
    NotBuilt("CpnModel::HasActionOnPlugInFunctionUnit");
}

std::optional<List<Symbol>> CpnModel::GetPortIdsOnStation(Symbol)
{
    NotBuilt("CpnModel::GetPortIdsOnStation");
}

std::optional<std::pair<double, double>> CpnModel::GetLocationOnLayout(Symbol)
{
    NotBuilt("CpnModel::GetLocationOnLayout");
}

List<Symbol> CpnModel::GetShortestPath(IPlugInAgentOwner&, Symbol, Symbol)
{
    NotBuilt("CpnModel::GetShortestPath");
}

bool CpnModel::IsCompletedTransportAndProduction(Symbol, Symbol)
{
    NotBuilt("CpnModel::IsCompletedTransportAndProduction");
}

std::optional<double> CpnModel::CalculateSelectVolumn(IPlugInAgentOwner&, AgentAction&, PlugInSelectType)
{
    NotBuilt("CpnModel::CalculateSelectVolumn");
}

bool CpnModel::CanExecuteAction(IPlugInAgentOwner&, AgentAction&, double)
{
    NotBuilt("CpnModel::CanExecuteAction");
}

bool CpnModel::CanExecuteLoadAction(IPlugInAgentOwner&, AgentAction&)
{
    NotBuilt("CpnModel::CanExecuteLoadAction");
}

bool CpnModel::CanExecuteUnloadAction(IPlugInAgentOwner&, AgentAction&)
{
    NotBuilt("CpnModel::CanExecuteUnloadAction");
}

} // namespace quorvik::engine
