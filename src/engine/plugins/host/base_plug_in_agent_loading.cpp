// A hosted agent's loading and unloading of parts at stations, and its tables of reserved and loaded parts.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "base/errors.h"
#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/host/plug_in_part_taking.h"

#include <fmt/format.h>
#include <optional>

namespace quorvik::engine {
namespace {

double handlingTime(const AgentAction& action, const PlugInTransportWork& work, int count)
{
    return action.UnitOfWorktime == UnitOfWorktime::PcPerSec ? work.Worktime * count : work.Worktime;
}

PlugInPartInfo partInfoOf(const CpnToken& token)
{
    return {.PartId = token.Name(), .PartName = token.PartItem() ? token.PartName() : Symbol()};
}

void removeFirst(IPlugInAgentOwner::PartTable& table, Symbol key)
{
    if (const Ptr<List<PlugInPartInfo>> parts = table.Find(key); parts && !parts->empty())
        parts->erase(parts->begin());
}

} // namespace

void BasePlugInAgent::reserveLoadPartTokens(AgentAction& action)
{
    const Ptr<Station> station = Model().GetPlaceStation(action.WorkPoint);
    if (!station || !station->RoutedPlace())
        return;
    CpnTransition& load = LoadTransition();
    const CpnModel& model = Model();
    for (const PlugInTransportWork& work : action.TransportWorks) {
        // The first agent to schedule a load of a part has it; the others pass it over. A part bound for another
        // process than the work's, or whose order may not be worked where the chain puts it down, is left for another
        // chain, as the routing keeps a carrier from taking it there.
        const Ptr<Station> putDown = model.GetPutDownStation(action, work.PartId);
        TakePlugInParts(
            *station->RoutedPlace(), work,
            [&](const CpnToken& token) { return !token.RoutedTo() && model.MayLoadTake(work, putDown, token); },
            [&](const Ref<CpnToken>& token) {
                token->SetRoutedTo(&load);
                addToReservedLoadPartTable(*token);
            });
    }
}

Ptr<AgentAction> BasePlugInAgent::transferToStart(const CpnTransition& transition, AgentActionCode code) const
{
    // Only this agent's own load or unload finishes the action, which other vehicles of the agent may share.
    if (transition.IsFiring() || IsPersonalAgentType() || !_currentAction || _currentAction->AgentActionCode != code ||
        _transferredAction == _currentAction.Get())
        return nullptr;
    return _currentAction.Get();
}

CpnGuardCode BasePlugInAgent::LoadingGuard(CpnTransition& transition, double time)
{
    const Ptr<AgentAction> action = transferToStart(transition, AgentActionCode::Load);
    if (!action)
        return CpnGuardCode::DisableStartFiring;

    Station& station = stationAt(action->Destination);
    const Ptr<CpnInpArc> inArc = station.RoutedPlace() ? station.RoutedPlace()->GetOutArc(transition.Name()) : nullptr;
    if (!inArc)
        throw Error(
            fmt::format("The plug-in agent {} cannot load at {}, which it is not connected to.", Id(), station.Id()));
    CpnOutArc& outArc = transition.OutArc(0);

    double total = 0.0;
    for (const PlugInTransportWork& work : action->TransportWorks) {
        const std::optional<int> count = TakePlugInParts(
            *inArc->Place(), work,
            [&](const CpnToken& token) { return token.HasRoutedTo(&transition) && !token.IsMoving(); },
            [&](const Ref<CpnToken>& token) {
                inArc->AddTarget(token);
                outArc.AddTarget(token);
                token->StartMove();
                Model().OutputIndirectCostData(*token, time, CostPhase::Load);
            });
        if (count.value_or(0) > 0)
            total += handlingTime(*action, work, *count);
    }
    startTransfer(transition, *action, time, total);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode BasePlugInAgent::PostLoadingGuard(CpnTransition& transition, double time)
{
    // The parts leave the station now, as they do when any other carrier has loaded them.
    Model().SetPartOutHistory(transition.OutArc(0).Target(), time);
    Symbol stationId = ""_sym;
    for (const Ref<CpnToken>& token : transition.OutArc(0).Target()) {
        AddToLoadedPartTable(*token);
        if (stationId.IsEmpty() && token->Place() && token->Place()->Owner())
            stationId = token->Place()->Owner()->Id();
    }
    completeTransfer(stationId);
    return CpnGuardCode::EnableFinishFiring;
}

CpnGuardCode BasePlugInAgent::UnloadingGuard(CpnTransition& transition, double time)
{
    const Ptr<AgentAction> action = transferToStart(transition, AgentActionCode::Unload);
    if (!action)
        return CpnGuardCode::DisableStartFiring;

    CpnInpArc& inArc = transition.InpArc(0);
    CpnOutArc& outArc = transition.OutArc(0);
    // With the time counted once, the action's own time comes on top of that of its works.
    double total = action->UnitOfWorktime == UnitOfWorktime::Sec ? action->Worktime : 0.0;
    Station& station = stationAt(action->Destination);
    const Ptr<CpnTransition> load = &LoadTransition();

    for (const PlugInTransportWork& work : action->TransportWorks) {
        // Parts that another agent loaded are not this one's to unload.
        const std::optional<int> count = TakePlugInParts(
            LoadedPartPlace(), work, [load](const CpnToken& token) { return token.HasRoutedTo(load); },
            [&](const Ref<CpnToken>& token) {
                token->SetRoutedTo(nullptr);
                station.AddRoutedPart(*token);
                inArc.AddTarget(token);
                outArc.AddTarget(token);
                token->StartMove();
            });
        if (count)
            total += handlingTime(*action, work, *count);
    }
    if (!inArc.HasTarget())
        transition.EvaluateAfterFiring(ExecuteActionTransition());
    startTransfer(transition, *action, time, total);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode BasePlugInAgent::PostUnloadingGuard(CpnTransition& transition, double /*time*/)
{
    Symbol stationId = ""_sym;
    for (const Ref<CpnToken>& token : transition.OutArc(0).Target()) {
        removeFromLoadedPartTable(*token);
        if (stationId.IsEmpty() && token->RoutedTo() && token->RoutedTo()->Owner())
            stationId = token->RoutedTo()->Owner()->Id();
    }
    completeTransfer(stationId);
    return CpnGuardCode::EnableFinishFiring;
}

void BasePlugInAgent::startTransfer(CpnTransition& transition, const AgentAction& action, double time, double total)
{
    // Nothing to take still takes the action's own time.
    if (action.Worktime > 0.0 && total == 0.0)
        total = action.Worktime;
    transition.SetFiringTime(time, total);
}

void BasePlugInAgent::completeTransfer(Symbol stationId)
{
    Model().SetOutputTarget(stationId);
    completeCurrentTransfer();
}

void BasePlugInAgent::completeCurrentTransfer()
{
    _currentAction->ActionStatusCode = ActionStatusCode::Completed;
    _transferredAction = _currentAction.Get();
}

bool BasePlugInAgent::HasLoadedParts() const
{
    for (const auto& [name, parts] : _loadedPartTable) {
        if (!parts.empty())
            return true;
    }
    return false;
}

void BasePlugInAgent::addToReservedLoadPartTable(const CpnToken& token)
{
    _reservedLoadPartTable.GetOrAdd(token.Name()).push_back(partInfoOf(token));
}

void BasePlugInAgent::AddToLoadedPartTable(const CpnToken& token)
{
    _loadedPartTable.GetOrAdd(token.Name()).push_back(partInfoOf(token));
    removeFirst(_reservedLoadPartTable, token.Name());
}

void BasePlugInAgent::removeFromLoadedPartTable(const CpnToken& token)
{
    removeFirst(_loadedPartTable, token.Name());
}

} // namespace quorvik::engine
