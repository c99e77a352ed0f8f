// A hosted agent's loading and unloading of parts at stations, and its tables of reserved and loaded parts.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "base/errors.h"
#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_model.h"
#include "engine/kernel/cpn_token.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

/// Whether another part of the work may be taken.
bool hasRoomFor(const PlugInTransportWork& work, int count)
{
    return !work.Quantity || count < *work.Quantity;
}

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
    CpnPlace& routed = *station->RoutedPlace();
    for (const PlugInTransportWork& work : action.TransportWorks) {
        const Ptr<TokenList> tokens = routed.GetKeyTokens(work.PartId);
        if (!tokens)
            continue;
        int reserved = 0;
        for (const Ref<CpnToken>& token : *tokens) {
            if (!hasRoomFor(work, reserved))
                break;
            // The first agent to schedule a load of a part has it; the others pass it over.
            if (token->RoutedTo())
                continue;
            token->SetRoutedTo(&LoadTransition());
            ++reserved;
            addToReservedLoadPartTable(*token);
        }
    }
}

CpnGuardCode BasePlugInAgent::LoadingGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || IsPersonalAgentType() || !_currentAction ||
        _currentAction->AgentActionCode != AgentActionCode::Load || _transferredAction == _currentAction.Get())
        return CpnGuardCode::DisableStartFiring;

    const AgentAction& action = *_currentAction;
    Station& station = stationAt(action.Destination);
    const Ptr<CpnInpArc> inArc = station.RoutedPlace() ? station.RoutedPlace()->GetOutArc(transition.Name()) : nullptr;
    if (!inArc)
        throw Error(
            fmt::format("The plug-in agent {} cannot load at {}, which it is not connected to.", Id(), station.Id()));
    CpnOutArc& outArc = transition.OutArc(0);

    double total = 0.0;
    for (const PlugInTransportWork& work : action.TransportWorks) {
        const Ptr<TokenList> tokens = inArc->Place()->GetKeyTokens(work.PartId);
        if (!tokens)
            continue;
        int count = 0;
        for (const Ref<CpnToken>& token : *tokens) {
            if (!hasRoomFor(work, count))
                break;
            if (!token->HasRoutedTo(&transition) || token->IsMoving())
                continue;
            inArc->AddTarget(token);
            outArc.AddTarget(token);
            token->StartMove();
            ++count;
            Model().OutputIndirectCostData(*token, time, CostPhase::Load);
        }
        if (count > 0)
            total += handlingTime(action, work, count);
    }
    if (action.Worktime > 0.0 && total == 0.0)
        total = action.Worktime;
    transition.SetFiringTime(time, total);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode BasePlugInAgent::PostLoadingGuard(CpnTransition& transition, double /*time*/)
{
    Symbol stationId = ""_sym;
    for (const Ref<CpnToken>& token : transition.OutArc(0).Target()) {
        AddToLoadedPartTable(*token);
        if (stationId.IsEmpty() && token->Place() && token->Place()->Owner())
            stationId = token->Place()->Owner()->Id();
    }
    Model().SetOutputTarget(stationId);
    _currentAction->ActionStatusCode = ActionStatusCode::Completed;
    _transferredAction = _currentAction.Get();
    return CpnGuardCode::EnableFinishFiring;
}

CpnGuardCode BasePlugInAgent::UnloadingGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || IsPersonalAgentType() || !_currentAction ||
        _currentAction->AgentActionCode != AgentActionCode::Unload || _transferredAction == _currentAction.Get())
        return CpnGuardCode::DisableStartFiring;

    const AgentAction& action = *_currentAction;
    CpnInpArc& inArc = transition.InpArc(0);
    CpnOutArc& outArc = transition.OutArc(0);
    // With the time counted once, the action's own time comes on top of that of its works.
    double total = action.UnitOfWorktime == UnitOfWorktime::Sec ? action.Worktime : 0.0;
    Station& station = stationAt(action.Destination);

    for (const PlugInTransportWork& work : action.TransportWorks) {
        const Ptr<TokenList> tokens = LoadedPartPlace().GetKeyTokens(work.PartId);
        if (!tokens)
            continue;
        int count = 0;
        for (const Ref<CpnToken>& token : *tokens) {
            if (!hasRoomFor(work, count))
                break;
            // Parts that another agent loaded are not this one's to unload.
            if (!token->HasRoutedTo(&LoadTransition()))
                continue;
            token->SetRoutedTo(nullptr);
            station.AddRoutedPart(*token);
            ++count;
            inArc.AddTarget(token);
            outArc.AddTarget(token);
            token->StartMove();
        }
        total += handlingTime(action, work, count);
    }
    if (action.Worktime > 0.0 && total == 0.0)
        total = action.Worktime;
    if (!inArc.HasTarget())
        transition.EvaluateAfterFiring(ExecuteActionTransition());
    transition.SetFiringTime(time, total);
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
    Model().SetOutputTarget(stationId);
    _currentAction->ActionStatusCode = ActionStatusCode::Completed;
    _transferredAction = _currentAction.Get();
    return CpnGuardCode::EnableFinishFiring;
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
