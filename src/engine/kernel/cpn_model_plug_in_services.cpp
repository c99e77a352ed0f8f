// What hosted plug-in agents may ask of the model.
#include "engine/kernel/cpn_model.h"

#include "base/not_built.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/kernel/cpn_location.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"
#include "engine/plugins/contracts/i_start_action_condition.h"
#include "engine/support/collection_tools.h"

#include <fmt/format.h>

namespace quorvik::engine {

void CpnModel::CreateDirectConnectionTypePlugInAgentPath(IPlugInAgentOwner&, Symbol, Symbol, double)
{
    NotBuilt("AgentManager::createDirectLinkNvnElements");
}

void CpnModel::CreateMobileTypePlugInAgentPath(IPlugInAgentOwner&, const List<CvPlugInArc>&, double, double, bool)
{
    NotBuilt("AgentManager::CreateCpnElements");
}

void CpnModel::CreatePlugInStationaryTypeAgentPath(IPlugInAgentOwner&, const List<CvPlugInArc>&, double, double)
{
    NotBuilt("AgentManager::CreateCpnElements");
}

void CpnModel::UpdatePlugInAgentSignal(IPlugInAgentOwner&, double, Symbol, bool)
{
    NotBuilt("BasePlugInAgent::Signals");
}

bool CpnModel::GetPlugInAgentSignal(IPlugInAgentOwner&, Symbol)
{
    NotBuilt("BasePlugInAgent::Signals");
}

const SlotSet<PlugInSelectType>& CpnModel::GetPlugInSelectTypesOfPlugInAgent(IPlugInAgentOwner&)
{
    NotBuilt("BasePlugInAgent::SelectTypes");
}

void CpnModel::SetPlugInSelectTypeOfPlugInAgent(IPlugInAgentOwner&, PlugInSelectType)
{
    NotBuilt("BasePlugInAgent::SelectTypes");
}

WorkingTimeCode CpnModel::GetCurrentWorkingTimeCode(IPlugInAgentOwner&, double)
{
    NotBuilt("BasePlugInAgent::InquireCurrentWorkingTimeCode");
}

double CpnModel::GetNextStartOperationTime(IPlugInAgentOwner&, double)
{
    NotBuilt("BasePlugInAgent::InquireNextStartOperationTime");
}

double CpnModel::GetExecutedTime(IPlugInAgentOwner&, AgentAction&)
{
    NotBuilt("BasePlugInAgent::ExecutedTimes");
}

void CpnModel::UpdateExecutedTime(IPlugInAgentOwner&, AgentAction&, double)
{
    NotBuilt("BasePlugInAgent::ExecutedTimes");
}

void CpnModel::AddRepeatEventOfBasePlugInAgent(IPlugInAgentOwner&, double, const RepeatEventHandler&)
{
    NotBuilt("BasePlugInAgent::RepeatEvent");
}

void CpnModel::RemoveRepeatEventOfBasePlugInAgent(IPlugInAgentOwner&, const RepeatEventHandler&)
{
    NotBuilt("BasePlugInAgent::RepeatEvent");
}

Ptr<const List<Ptr<IPlugInFunctionUnit>>> CpnModel::GetPlugInFunctionUnits(IPlugInAgentOwner&)
{
    NotBuilt("BasePlugInAgent::AgentInfo");
}

Ptr<IPlugInFunctionUnit> CpnModel::GetPlugInFunctionUnit(IPlugInAgentOwner&, Symbol)
{
    NotBuilt("BasePlugInAgent::AgentInfo");
}

Ptr<IPlugInFunctionUnit> CpnModel::GetCurrentFunctionUnitOfPlugInAgent(IPlugInAgentOwner&)
{
    NotBuilt("BasePlugInFunctionUnit::WorkPoint");
}

Ptr<IPlugInFunctionUnit> CpnModel::CreateIPlugInFunctionUnitIfNA(IPlugInAgentOwner&, const CvPlugInFunctionUnit&)
{
    NotBuilt("BasePlugInFunctionUnit");
}

Ptr<IPlugInFunctionUnit> CpnModel::CreateBasePlugInFunctionUnitIfNA(IPlugInAgentOwner&, Symbol, Symbol)
{
    NotBuilt("BasePlugInFunctionUnit");
}

int CpnModel::GetBafferSpace(IPlugInFunctionUnit& unit, Symbol partId)
{
    const Ptr<Station> station = GetPlaceStation(unit.WorkPoint());
    return station ? station->GetBufferFreeSpace(partId) : 0;
}

bool CpnModel::IsWaitedAgent(IPlugInFunctionUnit& /*unit*/, IPlugInAgentOwner& /*owner*/)
{
    return false;
}

bool CpnModel::IsArrived(IPlugInAgentOwner&, IPlugInFunctionUnit&)
{
    NotBuilt("BasePlugInFunctionUnit::PlugInAgentManager");
}

bool CpnModel::IsEnabledLoading(IPlugInAgentOwner&, IPlugInFunctionUnit&)
{
    NotBuilt("BasePlugInAgent::AgentType");
}

bool CpnModel::HasActionOnPlugInFunctionUnit(IPlugInAgentOwner&, Ptr<IPlugInFunctionUnit>)
{
    NotBuilt("BasePlugInAgent::AgentType");
}

std::optional<List<Symbol>> CpnModel::GetPortIdsOnStation(Symbol stationId)
{
    const Ptr<Station> station = GetStation(stationId);
    if (!station)
        return std::nullopt;
    return List<Symbol>(station->PortIds().begin(), station->PortIds().end());
}

std::optional<std::pair<double, double>> CpnModel::GetLocationOnLayout(Symbol id)
{
    const Ref<CpnLocation> location = GetLocation(id);
    if (!location)
        return std::nullopt;
    return std::pair{location->X(), location->Y()};
}

List<Symbol> CpnModel::GetShortestPath(IPlugInAgentOwner&, Symbol, Symbol)
{
    NotBuilt("BasePlugInAgent::AgentInfo");
}

bool CpnModel::IsCompletedTransportAndProduction(Symbol workPoint, Symbol partId)
{
    const Ptr<Station> station = GetPlaceStation(workPoint);
    return !station || station->IsCompletedTransportAndProduction(partId);
}

std::optional<double> CpnModel::CalculateSelectVolumn(IPlugInAgentOwner& owner, AgentAction& action,
                                                      PlugInSelectType type)
{
    std::optional<double> value;
    switch (type) {
    case PlugInSelectType::FI:
        value = stationOfWorkPoint(action).GetEarliestRoutedTime(action);
        break;
    case PlugInSelectType::ND:
        value = CalculateDistance(owner.WorkPoint(), action.WorkPoint);
        break;
    case PlugInSelectType::LW:
        if (action.AgentActionCode == AgentActionCode::Unload) {
            value = stationOfWorkPoint(action).GetAmountOfWorkValue(action, type);
            if (value)
                value = -*value;
        }
        break;
    case PlugInSelectType::SW:
        if (action.AgentActionCode == AgentActionCode::Unload)
            value = stationOfWorkPoint(action).GetAmountOfWorkValue(action, type);
        break;
    case PlugInSelectType::PR:
        value = action.SelectConditionTable.ValueOr(PlugInSelectType::PR, 0.0);
        break;
    }

    // The smallest value along the chain of actions, the earlier one winning a tie.
    if (action.NextAgentAction) {
        const std::optional<double> next = CalculateSelectVolumn(owner, *action.NextAgentAction, type);
        if (next && (!value || *value > *next))
            value = next;
    }
    return value;
}

bool CpnModel::CanExecuteAction(IPlugInAgentOwner& /*owner*/, AgentAction& action, double time)
{
    IStartActionCondition* condition = action.StartActionCondition.Get();
    if (!condition || condition->IsSatisfyCondition(time))
        return true;
    // Past the start time the agent simply selects again at its next chance.
    if (condition->GetNextStartTime() > time)
        NotBuilt("BasePlugInAgent: its selecting transition, to be woken at the next start time");
    return false;
}

bool CpnModel::CanExecuteLoadAction(IPlugInAgentOwner& /*owner*/, AgentAction& action)
{
    const Station& station = stationOfWorkPoint(action);
    for (const PlugInTransportWork& work : action.TransportWorks) {
        const std::optional<bool> isEnough = station.HasEnableLoadingParts(work.PartId, lotCount(work));
        if (!isEnough)
            return false;
        // Fewer than a lot are enough when no more will come.
        if (!*isEnough && !IsCompletedTransportAndProduction(action.WorkPoint, work.PartId))
            return false;
    }
    return true;
}

bool CpnModel::CanExecuteUnloadAction(IPlugInAgentOwner& /*owner*/, AgentAction& action)
{
    const Station& station = stationOfWorkPoint(action);
    for (const PlugInTransportWork& work : action.TransportWorks) {
        const int freeSpace = station.GetBufferFreeSpace(work.PartId);
        if (freeSpace >= 0 && lotCount(work) > freeSpace)
            return false;
    }
    return true;
}

Ref<AgentAction> CpnModel::CreateAgentAction(AgentActionCode code, Symbol workPoint, Symbol sourceProcessId,
                                             Symbol targetProcessId, Symbol behavior, Symbol deviceBehavior,
                                             std::optional<int> quantity, std::optional<double> worktime) const
{
    auto action = MakeRef<AgentAction>(code, workPoint);
    action->SetBehaviors(behavior, deviceBehavior);

    const auto nodeOf = [this](Symbol processId) -> const PbomNode& {
        const Ptr<PbomNode> node = Pbom().Item(processId);
        if (!node)
            throw ArgumentError(fmt::format("No process {} to carry parts for.", processId));
        return *node;
    };
    List<Ptr<Part>> parts;
    if (code == AgentActionCode::Load) {
        for (const Ref<Part>& part : nodeOf(sourceProcessId).OutputParts()) {
            if (part->ProcessId == targetProcessId)
                parts.push_back(part.Get());
        }
    } else if (code == AgentActionCode::Unload) {
        for (const Ref<Part>& part : nodeOf(targetProcessId).InputParts()) {
            if (part->ProcessId == targetProcessId && part->OutProcTable.Contains(sourceProcessId))
                parts.push_back(part.Get());
        }
    }
    for (const Ptr<Part> part : parts) {
        action->TransportWorks.push_back(
            {.PartId = part->Id, .Worktime = worktime.value_or(0.0), .Quantity = quantity.value_or(1)});
    }
    return action;
}

Ref<AgentAction> CpnModel::CreateMoveAgentAction(Symbol fromId, Symbol toId, double speed) const
{
    auto action = MakeRef<AgentAction>(AgentActionCode::Move, Symbol());
    action->Destination = toId;
    action->Worktime = CalculateMovingTime(speed, fromId, toId);
    action->GoalValue = CalculateDistance(fromId, toId);
    return action;
}

void CpnModel::AddMovingPartUnit(AgentUnit& unit)
{
    _movePartUnits.Add(&unit);
}

void CpnModel::RemoveMovingPartUnit(AgentUnit& unit)
{
    _movePartUnits.Remove(&unit);
}

void CpnModel::AddMovingElementUnit(AgentUnit& unit)
{
    _moveElementUnits.Add(&unit);
}

void CpnModel::RemoveMovingElementUnit(AgentUnit& unit)
{
    _moveElementUnits.Remove(&unit);
}

namespace {

List<std::pair<Symbol, Ptr<AgentUnit>>> sortedUnits(const SlotSet<Ptr<AgentUnit>>& units)
{
    SlotMap<Symbol, Ptr<AgentUnit>> byId;
    for (const Ptr<AgentUnit> unit : units)
        byId.Set(unit->Id(), unit);
    return Tools::SortToKeyValuePairs(byId);
}

} // namespace

List<std::pair<Symbol, Ptr<AgentUnit>>> CpnModel::sortedMoveElementUnits() const
{
    return sortedUnits(_moveElementUnits);
}

List<std::pair<Symbol, Ptr<AgentUnit>>> CpnModel::sortedMovePartUnits() const
{
    return sortedUnits(_movePartUnits);
}

Station& CpnModel::stationOfWorkPoint(const AgentAction& action) const
{
    const Ptr<Station> station = GetPlaceStation(action.WorkPoint);
    if (!station)
        throw NullError(fmt::format("No station at the work point {}.", action.WorkPoint));
    return *station;
}

int CpnModel::lotCount(const PlugInTransportWork& work)
{
    return work.Quantity.value_or(work.MinQuantity.value_or(1));
}

} // namespace quorvik::engine
