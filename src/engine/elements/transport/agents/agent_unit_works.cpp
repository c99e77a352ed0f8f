// What a unit loads and unloads: its works by part, the lots it has handled and the next part it takes.
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/buffer.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

#include <fmt/format.h>

namespace quorvik::engine {

namespace {

/// The status token of a load point stands in the place of the phase's first input, and goes on to the other phase's.
void passStatusToken(CpnTransition& transition)
{
    CpnInpArc& status = transition.InpArc(0);
    PassToken(*status.Place()->Tokens().front(), status, transition.OutArc(0));
}

} // namespace

void AgentUnit::RegisterTransportWorks(Symbol workType, Symbol partId, int minimum, int maximum, double workTime,
                                       bool isForced)
{
    if (workType == "LOAD"_sym)
        _loadTable.Set(partId, AgentWork(isForced, workTime, minimum, maximum));
    else if (workType == "UNLOAD"_sym)
        _unloadTable.Set(partId, AgentWork(isForced, workTime, minimum, maximum));
    _hasAllocation = true;
}

void AgentUnit::RegisterTargetPart(Symbol previousStationId, Symbol previousProcessId, Symbol nextProcessId,
                                   const List<Symbol>& partIds, Symbol workType)
{
    const bool isLoad = workType == "LOAD"_sym;
    AgentWorkTable& table = isLoad ? _loadTable : _unloadTable;
    for (const Symbol partId : partIds) {
        Ptr<AgentWork> work = table.Find(partId);
        if (!work) {
            // A unit with explicit works serves only the parts that were allocated to it.
            if (_hasAllocation)
                continue;
            work = &table.Add(partId, AgentWork(false, 0.0, isLoad ? -1 : 1, -1));
        }
        work->AddProcess(previousProcessId, previousStationId, nextProcessId);
    }
}

int AgentUnit::WorkedParts(Symbol partId) const
{
    return _workedParts.ValueOr(partId, 0);
}

void AgentUnit::addWorkedPart(const CpnToken& token)
{
    ++_workedParts.GetOrAdd(token.Name());
}

std::optional<bool> AgentUnit::isCompletedLoadingWork(const AgentWork& work, Symbol partId) const
{
    const int count = WorkedParts(partId);
    std::optional<bool> result;
    if (work.MinimumNumber() >= 0 && count < work.MinimumNumber())
        result = false;
    // A reached maximum wins over an unmet minimum.
    if (work.MaximumNumber() >= 0 && count >= work.MaximumNumber())
        result = true;
    return result;
}

std::optional<bool> AgentUnit::isCompletedLoading(const AgentWorkTable& table) const
{
    std::optional<bool> result;
    for (const auto& [partId, work] : table) {
        result = isCompletedLoadingWork(work, partId);
        if (result != true)
            break;
    }
    return result;
}

Ptr<CpnToken> AgentUnit::selectLoadPart(CpnPlace& place)
{
    for (const auto& [partId, work] : _loadTable) {
        if (isCompletedLoadingWork(work, partId) == true)
            continue;
        if (const Ptr<CpnToken> token = getPartToken(place, partId, work))
            return token;
    }
    return nullptr;
}

Ptr<CpnToken> AgentUnit::selectUnloadPart(CpnPlace& place, engine::Station& served)
{
    const engine::Buffer& buffer = served.Buffer();
    if (!buffer.IsEnabledRouting({}))
        return nullptr;
    const BRBOM& book = Model().EngineeringBom();
    // A part made for an order stays on board where the order is not to be worked, as the routing keeps it from there,
    // until the order is done.
    const auto isWorkedHere = [&](const CpnToken& token) {
        const PartInfo& part = *token.PartItem();
        return book.MayStationTakePartOfOrder(part.PostProcess(), served, part.OrderIndex());
    };
    for (const auto& [partId, work] : _unloadTable) {
        if (!buffer.IsEnabledRouting(partId))
            continue;
        const Ptr<TokenList> tokens = place.GetKeyTokens(partId);
        if (!tokens || tokens->IsEmpty() || isCompletedLoadingWork(work, partId) == true)
            continue;
        if (std::ranges::none_of(*tokens, [&](const Ref<CpnToken>& token) { return isWorkedHere(*token); }))
            continue;
        // The first part the station may take decides, even when none of its tokens is for this point.
        return findTransferredToken(place, partId, work, isWorkedHere);
    }
    return nullptr;
}

Ptr<CpnToken> AgentUnit::getPartToken(CpnPlace& place, Symbol partId, const AgentWork& work)
{
    return findTransferredToken(place, partId, work, {});
}

Ptr<CpnToken> AgentUnit::findTransferredToken(CpnPlace& place, Symbol partId, const AgentWork& work,
                                              const std::function<bool(const CpnToken&)>& inTurn) const
{
    for (const auto& [previousProcessId, stations] : work.TransportTable()) {
        for (const auto& [previousStationId, nextProcessIds] : stations) {
            for (const Symbol nextProcessId : nextProcessIds) {
                const Ptr<TokenList> tokens = place.GetKeyTokens(partId);
                if (!tokens)
                    continue;
                for (const Ref<CpnToken>& token : *tokens) {
                    if (token->IsMoving() || token->RoutedTo() || (inTurn && !inTurn(*token)))
                        continue;
                    const PartInfo& part = *token->PartItem();
                    if (part.PrePlace() == previousStationId && part.PreProcess() == previousProcessId &&
                        part.PostProcess() == nextProcessId)
                        return token.Get();
                }
            }
        }
    }
    return nullptr;
}

double AgentUnit::getPartWorkTime(const AgentWorkTable& table, const CpnToken& token)
{
    const Ptr<const AgentWork> work = table.Find(token.Name());
    return work ? work->WorkTime() : 0.0;
}

AgentWorkTable AgentUnit::CloneAgentWorks(const AgentWorkTable& table)
{
    AgentWorkTable copy;
    for (const auto& [partId, work] : table)
        copy.Add(partId, work.Clone());
    return copy;
}

AgentUnit::LoadUnloadTransitions AgentUnit::createLoadUnloadCpnElement(engine::Station& served, CpnPlace& nodePlace)
{
    const Ref<CpnLocation>& location = nodePlace.Location();
    CpnTransition& unload = AddTransition("DevUnloadPartGuard", "PostDevUnloadPartGuard");
    CpnTransition& load = AddTransition("DevLoadPartGuard", "PostDevLoadPartGuard");
    CpnPlace& unloading = AddPlace(location, 1);
    CpnPlace& loading = AddPlace(location, 1);
    CpnPlace& unloaded = AddPlace(location, UNBOUNDED);
    unloaded.CreateTargetArcs();

    AddOutputArc(0, unload, loading);
    AddOutputArc(1, unload, unloaded);
    AddOutputArc(2, load, unloading);
    AddInputArc(0, unloading, unload);
    AddInputArc(1, loading, load);

    CpnModel& model = Model();
    unloading.Add(MakeRef<CpnToken>(NetName(".Status"), model.NextTokenCount(), CpnTokenType::Any), true);

    AddInputArc(Symbol(fmt::format("{}-{}.inarc", served.Id(), Id())), *served.RoutedPlace(), load);
    AddInputArc(Symbol(fmt::format("{}-{}.inarc", Id(), served.Id())), unloaded, *served.ReceiveTransition());
    AddInputArc(Symbol(fmt::format("Path-{}.inarc", Id())), nodePlace, load);
    AddInputArc(Symbol(fmt::format("{}-Path.inarc", Id())), nodePlace, unload);

    const Symbol controlName(fmt::format("Path-{}.ctrlarc", Id()));
    for (const auto& [name, arc] : nodePlace.OutArcs())
        unloading.AddControl(*model.Make<CpnInpArc>(controlName, &unloading, arc->Transition()));
    return {unload, load};
}

std::optional<double> AgentUnit::unloadNextPart(CpnTransition& transition, AgentDevice& device, engine::Station& served,
                                                int toStation)
{
    CpnPlace& carried = device.LoadedPartPlace();
    const Ptr<CpnToken> part = selectUnloadPart(carried, served);
    if (!part)
        return device.HasUnloadTargetPart(UnloadTable(), served) ? std::nullopt : std::optional(0.0);
    PassToken(*part, *carried.GetOutArc(transition.Name()), transition.OutArc(toStation));
    const double firingTime = getPartWorkTime(UnloadTable(), *part);
    addWorkedPart(*part);
    served.AddRoutedPart(*part);
    return firingTime;
}

std::optional<double> AgentUnit::loadNextPart(CpnTransition& transition, AgentDevice& device, CpnInpArc& fromStation)
{
    if (!device.HasFreeSpace())
        return 0.0;
    const Ptr<CpnToken> part = selectLoadPart(*fromStation.Place());
    if (!part)
        return std::nullopt;
    PassToken(*part, fromStation, *device.LoadedPartPlace().GetInpArc(transition.Name()));
    const double firingTime = getPartWorkTime(LoadTable(), *part);
    addWorkedPart(*part);
    return firingTime;
}

std::optional<bool> AgentUnit::lotWaitsForMore(const AgentWork& work, Symbol partId, const CpnInpArc& arc) const
{
    const std::optional<bool> completed = isCompletedLoadingWork(work, partId);
    if (completed == true)
        return false;
    if (!completed)
        return arc.HasTarget();
    return std::nullopt;
}

bool AgentUnit::isUnloadingLeft(const CpnOutArc& unloaded) const
{
    return unloaded.HasTarget() && isCompletedLoading(UnloadTable()) != true;
}

void AgentUnit::endUnloadingPhase(CpnTransition& transition, AgentDevice& device, double time)
{
    passStatusToken(transition);
    clearWorkedParts();
    StartIdling();
    device.StartLoading(time);
}

void AgentUnit::endLoadingPhase(CpnTransition& transition, AgentDevice& device, double time)
{
    passStatusToken(transition);
    device.StartIdling(time);
    clearWorkedParts();
}

} // namespace quorvik::engine
