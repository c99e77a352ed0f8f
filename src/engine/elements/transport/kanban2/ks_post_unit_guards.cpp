// How kanbans pass through a post: taken in, issued to the station's work, and released for transport.
#include "base/rounding.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

// The arcs of the post's transitions, by position.
constexpr int TO_INPUTED_PRD = 0; ///< Out of the receiving transition.
constexpr int TO_INPUTED_WTH = 1;
constexpr int FROM_ISSUED = 0; ///< Into the releasing transition.
constexpr int FROM_INPUTED_WTH = 1;
constexpr int TO_WAITING = 0; ///< Out of the releasing transition.
constexpr int TO_SINK = 1;

CpnGuardCode startNow(CpnTransition& transition, double now)
{
    transition.SetFiringTime(now, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

} // namespace

// ---- Receipt

/// Takes in the kanbans that workers have put down here and those sent over electrically.
CpnGuardCode KsPostUnit::ReceiveKanbanGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || transition.InpArcs().IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    bool taken = false;
    for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
        const CpnPlace& place = *arc->Place();
        if (place.IsEmpty())
            continue;
        // A worker hands over only while it stands at the station.
        const PremiseElement& owner = *place.Owner();
        if (!owner.IsFixedTransportEquipment() && !_station->IsWorkPlace(owner.WorkPoint()))
            continue;
        taken = tryGetKanbanTokens(transition, *arc) || taken;
    }
    return taken ? startNow(transition, now) : CpnGuardCode::DisableStartFiring;
}

bool KsPostUnit::tryGetKanbanTokens(CpnTransition& transition, CpnInpArc& arc)
{
    bool taken = false;
    for (const Ref<CpnToken>& token : arc.Place()->Tokens()) {
        const Ptr<KsKanban> kanban = controller().GetKanban(token->Name());
        if (!kanban || token->IsMoving() || !token->HasRoutedTo(&transition))
            continue;
        PassToken(*token, arc, transition.OutArc(kanban->IsProduction() ? TO_INPUTED_PRD : TO_INPUTED_WTH));
        token->SetRoutedTo(nullptr);
        taken = true;
    }
    return taken;
}

// ---- Issue of a production kanban to the station's work

Ptr<const List<Ptr<PbomNode>>> KsPostUnit::getTargetProcesses(const KsKanban& kanban) const
{
    return _targetPrdProcTable.Find(const_cast<KsKanban*>(&kanban));
}

bool KsPostUnit::hasInputPart(const PartList& parts) const
{
    return std::any_of(parts.begin(), parts.end(),
                       [&](const Ref<Part>& part) { return _station->CountAptpMyParts(part->Id) > 0; });
}

Ptr<PbomNode> KsPostUnit::selectableProcess(KsKanban& kanban) const
{
    const Ptr<const List<Ptr<PbomNode>>> processes = getTargetProcesses(kanban);
    if (!processes)
        return nullptr;
    const BRBOM& bom = Model().EngineeringBom();
    for (const Ptr<PbomNode> process : *processes) {
        if (bom.IsCompletedRequireNo(process->Id(), 0, true))
            continue;
        const PartArray& inputs = process->InputParts();
        if (inputs.IsEmpty() || hasInputPart(inputs))
            return process;
    }
    return nullptr;
}

/// One production kanban at a time goes to the station, for the first of its processes that can run.
CpnGuardCode KsPostUnit::SelectPrdKanbanGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || InputedPrdKanbanPlace().IsEmpty() || !SelectPrdKanbanPlace().IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    bool found = false;
    for (const Ref<CpnToken>& token : InputedPrdKanbanPlace().Tokens()) {
        if (_evalueatedKanbanIds.Contains(token->Name()))
            continue;
        const Ptr<KsKanban> kanban = controller().GetKanban(token->Name());
        if (kanban && selectableProcess(*kanban)) {
            found = true;
            break;
        }
        // The kanban's other tokens would fare no better.
        _evalueatedKanbanIds.Add(token->Name());
    }
    _evalueatedKanbanIds.Clear();
    return found ? startNow(transition, now) : CpnGuardCode::DisableStartFiring;
}

/// The station is to run the process as often as one kanban's batch takes.
CpnGuardCode KsPostUnit::PostSelectPrdKanbanGuard(CpnTransition& transition, double /*now*/)
{
    for (const Ref<CpnToken>& token : InputedPrdKanbanPlace().Tokens()) {
        const Ptr<KsKanban> kanban = controller().GetKanban(token->Name());
        const Ptr<PbomNode> process = kanban ? selectableProcess(*kanban) : nullptr;
        if (!process)
            continue;
        _station->AddRequireOrderProcess(*process, kanban->CalculateRequireNumber(*process));
        PassToken(*token, transition.InpArc(0), transition.OutArc(0));
        break;
    }
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Release for transport

CpnGuardCode KsPostUnit::StartWaitTransportGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || (SelectPrdKanbanPlace().IsEmpty() && InputedWithKanbanPlace().IsEmpty()))
        return CpnGuardCode::DisableStartFiring;
    bool released = false;
    if (!SelectPrdKanbanPlace().IsEmpty()) {
        for (const auto& [id, tokens] : SelectPrdKanbanPlace().KeyTokenTable()) {
            const Ptr<KsKanban> kanban = controller().GetKanban(id);
            if (kanban && !tokens->IsEmpty() && !_station->HasProductionOrder())
                released = tryAddFiringProductionKanbanTokens(transition, *kanban, *tokens) || released;
        }
    }
    if (!InputedWithKanbanPlace().IsEmpty()) {
        for (const auto& [id, tokens] : InputedWithKanbanPlace().KeyTokenTable()) {
            const Ptr<KsKanban> kanban = controller().GetKanban(id);
            if (kanban && !tokens->IsEmpty())
                released = tryAddFiringWithdrawalKanbanTokens(transition, *kanban, *tokens) || released;
        }
    }
    return released ? startNow(transition, now) : CpnGuardCode::DisableStartFiring;
}

/// So many of `count` waiting kanbans as the stock falls short of; a kanban goes as soon as the first part of its
/// batch is missing.
int KsPostUnit::calcFiringKanbanCount(const KsKanban& kanban, double count) const
{
    // A kanban without a batch size stands for nothing, so nothing is ever missing.
    if (kanban.Number() <= 0)
        return 0;
    int stock = 0;
    if (const Ptr<const List<Symbol>> partIds = controller().GetPartIds(kanban.PartName())) {
        for (const Symbol partId : *partIds)
            stock += kanban.IsProduction() ? _station->CountOutStockParts(partId) : _station->CountAptpMyParts(partId);
    }
    const double need = kanban.Number() * count;
    if (need <= stock)
        return 0;
    return CeilingToInt((need - stock) / kanban.Number());
}

void KsPostUnit::routeIfElectrical(const KsKanban& kanban, CpnToken& token) const
{
    if (kanban.IsElectrical())
        token.SetRoutedTo(controller().GetReceiveKanbanTransition(kanban.FromStation()));
}

bool KsPostUnit::tryAddFiringProductionKanbanTokens(CpnTransition& transition, KsKanban& kanban,
                                                    const TokenList& tokens)
{
    CpnInpArc& fromIssued = transition.InpArc(FROM_ISSUED);
    CpnOutArc& toWaiting = transition.OutArc(TO_WAITING);
    if (kanban.ToStationId() == _station->Id()) {
        // At the consuming station the kanban goes back for more once the stock runs short.
        const int count = calcFiringKanbanCount(kanban, tokens.Count());
        for (int i = 0; i < count && i < tokens.Count(); ++i) {
            PassToken(*tokens[i], fromIssued, toWaiting);
            routeIfElectrical(kanban, *tokens[i]);
        }
        return count > 0;
    }
    // Elsewhere it travels on with the batch that the station has made. Its own token carries the batch: with the
    // kanbans of two processes issued here, the first token of the place may be another kanban's.
    const auto waiting =
        std::find_if(tokens.begin(), tokens.end(), [](const Ref<CpnToken>& token) { return !token->IsMoving(); });
    if (waiting == tokens.end() || !kanban.TryAddTargetTokens(**waiting, *_station->RoutedPlace()))
        return false;
    PassToken(**waiting, fromIssued, toWaiting);
    return true;
}

bool KsPostUnit::tryAddFiringWithdrawalKanbanTokens(CpnTransition& transition, KsKanban& kanban,
                                                    const TokenList& tokens)
{
    CpnInpArc& fromInputed = transition.InpArc(FROM_INPUTED_WTH);
    if (kanban.FromStationId() == _station->Id()) {
        // The supplying side sends one kanban with each batch that is ready.
        bool bound = false;
        for (const Ref<CpnToken>& token : tokens) {
            if (!kanban.TryAddTargetTokens(*token, *_station->RoutedPlace()))
                break;
            PassToken(*token, fromInputed, transition.OutArc(TO_WAITING));
            bound = true;
        }
        return bound;
    }
    if (kanban.ToStationId() == _station->Id()) {
        const int count = calcFiringKanbanCount(kanban, tokens.Count());
        CpnOutArc& to = transition.OutArc(kanban.IsLeveling() ? TO_SINK : TO_WAITING);
        for (int i = 0; i < count && i < tokens.Count(); ++i) {
            PassToken(*tokens[i], fromInputed, to);
            routeIfElectrical(kanban, *tokens[i]);
        }
        return count > 0;
    }
    return false;
}

CpnGuardCode KsPostUnit::PostStartWaitTransportGuard(CpnTransition& /*transition*/, double /*now*/)
{
    Model().ActManager().SetStationActivity(*_station);
    return CpnGuardCode::EnableFinishFiring;
}

} // namespace quorvik::engine
