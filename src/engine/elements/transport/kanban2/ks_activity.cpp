/*
 * Decides which kanbans a transport serves, when it may start and which parts a worker is charged
 * with. The constructor fixes the kanban list through the controller; without a list, the
 * overrides leave the decision to Activity. With one, IsEnableTransfer looks for a waiting kanban
 * token, SelectChargeParts picks a token, routes it and hands out the parts bound to it, and
 * GetLoadTargetKanbanToken finds that token again from those parts. These steps share the token's
 * routing mark and the bindings kept in KsKanban, so charging has to come before loading.
 */
#include "engine/elements/transport/kanban2/ks_activity.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

// Positions in the command list, not task codes. The constructor reads both and hasWaitingKanban
// reads the first, so the list needs at least two commands, the load stop leading.
constexpr int LOAD_COMMAND = 0;
constexpr int UNLOAD_COMMAND = 1;

bool isAtRest(const CpnToken& token, const CpnPlace& place)
{
    // Being listed under a place's key is not enough for a token to count as available: it must
    // name this very place as its own and must not be moving.
    return token.Place().Get() == &place && !token.IsMoving();
}

} // namespace

KsActivity::KsActivity(Symbol id, Symbol layoutId, Symbol previousProcessId, Symbol postProcessId, Symbol maintenanceId,
                       Commands commands, Ref<Assignment> assignment, const List<std::string>& startItems,
                       const List<std::string>& selectionItems, engine::FinishMode finishMode,
                       engine::KsController& controller, CpnModel& model)
    : Activity(id, layoutId, previousProcessId, postProcessId, maintenanceId, std::move(commands),
               std::move(assignment), startItems, selectionItems, finishMode, model),
      _ksController(controller)
{
    const Commands& stops = DeviceCmnds();
    _ksKanbans = controller.GetTargetKanbans(PreviousProcessId(), stops[LOAD_COMMAND]->WorkPlaceId(), PostProcessId(),
                                             stops[UNLOAD_COMMAND]->WorkPlaceId());
    // The quantities are overwritten only for a transport that serves kanbans; any other keeps
    // those its commands came with.
    if (_ksKanbans)
        convertLoadPartCountByKabnan();
}

KsActivity::KsActivity(const KsActivity& source, CpnModel& model, engine::KsController& controller)
    : Activity(source, model), _ksController(controller)
{
    if (!source._ksKanbans)
        return;
    List<Ptr<KsKanban>> kanbans;
    // The pointers in the source belong to the source's controller, so each kanban is looked up
    // again by id. The new controller must therefore have its kanban table filled before this
    // runs.
    for (const Ptr<KsKanban> kanban : *source._ksKanbans)
        kanbans.push_back(controller.GetKanban(kanban->Id()));
    _ksKanbans = std::move(kanbans);
}

Ref<Activity> KsActivity::Clone(CpnModel& model, const KsControllerMap& controllers) const
{
    // The map is keyed by the original controller, whose copy must be in it before any of its
    // transports is cloned.
    return MakeRef<KsActivity>(*this, model, *controllers.At(_ksController));
}

Symbol KsActivity::KsControllerId() const
{
    return _ksController ? _ksController->Id() : Symbol();
}

List<Symbol> KsActivity::KsKanbanIds() const
{
    List<Symbol> ids;
    if (_ksKanbans) {
        for (const Ptr<KsKanban> kanban : *_ksKanbans)
            ids.push_back(kanban->Id());
    }
    return ids;
}

/// Each command carries the batch of the first kanban that names one of its parts.
void KsActivity::convertLoadPartCountByKabnan()
{
    for (const Ref<DeviceCommand>& command : DeviceCmnds()) {
        for (const Ref<Work>& work : command->Works()) {
            const auto kanban = std::ranges::find_if(
                *_ksKanbans, [&](const Ptr<KsKanban> candidate) { return candidate->PartName() == work->Name; });
            if (kanban == _ksKanbans->end())
                continue;
            // The work and its goals must agree on the count: with a kanban of 5, a work planned
            // for 1 gets quantity 5 and each of its goals number 5.
            work->Quantity = (*kanban)->Number();
            for (Goal& goal : work->Ends)
                goal.Number = (*kanban)->Number();
            // Ends the search for this command only, so at most one work per command is changed;
            // the next command starts again from its own first work.
            break;
        }
    }
}

// ---- When the transport may start, and what it carries

bool KsActivity::IsEnableTransfer(double now)
{
    return Activity::IsEnableTransfer(now) && (!_ksKanbans || hasWaitingKanban());
}

/// A kanban of the transport's waits at the load station's post and nobody is on the way for it yet.
bool KsActivity::hasWaitingKanban() const
{
    const Ptr<Station> station = Model().GetStation(DeviceCmnds()[LOAD_COMMAND]->WorkPlaceId());
    const Ptr<KsPostUnit> postUnit = _ksController->GetKsPostUnit(station);
    if (!postUnit)
        return false;
    const CpnPlace& waiting = postUnit->WaitTransportKanbanPlace();
    for (const Ptr<KsKanban> kanban : *_ksKanbans) {
        if (const Ptr<TokenList> tokens = waiting.GetKeyTokens(kanban->Id())) {
            // Tokens of one kanban share its key, so a token already routed must not hide a later
            // one that is still free. Bound parts are not looked at here, but in
            // GetTransportTargetKanbanToken.
            for (const Ref<CpnToken>& token : *tokens) {
                if (isAtRest(*token, waiting) && !token->RoutedTo())
                    return true;
            }
        }
    }
    return false;
}

void KsActivity::SelectChargeParts(int commandIndex, List<Ref<CpnToken>>& parts)
{
    if (!_ksKanbans) {
        Activity::SelectChargeParts(commandIndex, parts);
        return;
    }
    if (!IsTransportWork())
        return;
    // Carries the token found at a LOAD over to the UNLOAD after it. With the commands LOAD,
    // UNLOAD and commandIndex 0, the parts are added at index 1; with commandIndex 1 no LOAD is
    // seen, the token stays null and nothing is added.
    Ptr<CpnToken> kanbanToken;
    const Commands& commands = DeviceCmnds();
    for (int index = commandIndex; index < commands.Count(); ++index) {
        const DeviceCommand& command = *commands[index];
        const Ptr<Station> station = Model().GetPlaceStation(command.WorkPlaceId());
        if (command.Task() == TaskCode::LOAD) {
            kanbanToken = GetTransportTargetKanbanToken(_ksController->GetWaitTransportKanbanPlace(station), station);
        } else if (command.Task() == TaskCode::UNLOAD && kanbanToken) {
            // Routing the token reserves it: hasWaitingKanban and GetTransportTargetKanbanToken
            // pass over a routed token, so the next worker gets another one.
            kanbanToken->SetRoutedTo(_ksController->GetReceiveKanbanTransition(station));
            // Can be dereferenced below because GetTransportTargetKanbanToken returns only tokens
            // whose bound set exists and is not empty.
            const Ptr<const KsKanban::TokenSet> bound =
                _ksController->GetKanban(kanbanToken->Name())->GetTargetPartTokens(*kanbanToken);
            int orderIndex = -1;
            for (const Ref<CpnToken>& part : *bound) {
                // Without a station only the selection there is left out; the part is charged all
                // the same.
                if (station)
                    station->SelectAsTransportMyPart(*part, PreviousProcessId(), PostProcessId(), orderIndex);
                parts.push_back(part);
            }
        }
    }
}

Ptr<CpnToken> KsActivity::GetTransportTargetKanbanToken(Ptr<CpnPlace> place, Ptr<Station> /*station*/) const
{
    if (!place || !_ksKanbans)
        return nullptr;
    // The order of the kanban list comes first, then the order of the tokens: a later kanban gets
    // its turn only when no token of an earlier one qualifies.
    for (const Ptr<KsKanban> kanban : *_ksKanbans) {
        if (const Ptr<TokenList> tokens = place->GetKeyTokens(kanban->Id())) {
            for (const Ref<CpnToken>& token : *tokens) {
                const Ptr<const KsKanban::TokenSet> bound = kanban->GetTargetPartTokens(*token);
                // Both tests on the set are needed: it is null for a token that was never offered
                // parts, and empty after a failed binding or after ClearTargetParts.
                if (isAtRest(*token, *place) && !token->RoutedTo() && bound && !bound->IsEmpty())
                    return token.Get();
            }
        }
    }
    return nullptr;
}

Ptr<CpnToken> KsActivity::GetLoadTargetKanbanToken(Ptr<CpnPlace> place, const List<Ref<CpnToken>>& loadTargets) const
{
    // Empty targets must be refused here, since all_of holds for an empty list and a token with an
    // empty bound set would then match at 0 == 0.
    if (!place || !_ksKanbans || loadTargets.IsEmpty())
        return nullptr;
    for (const Ptr<KsKanban> kanban : *_ksKanbans) {
        if (const Ptr<TokenList> tokens = place->GetKeyTokens(kanban->Id())) {
            for (const Ref<CpnToken>& token : *tokens) {
                const Ptr<const KsKanban::TokenSet> bound = kanban->GetTargetPartTokens(*token);
                // Equal counts plus containment make the two sets equal, provided loadTargets
                // holds no part twice. With a, b and c bound, the targets a and b fail at 3
                // against 2, while c, a, b match in any order.
                const bool carriesTargets =
                    bound && bound->Count() == loadTargets.Count() &&
                    std::ranges::all_of(loadTargets, [&](const Ref<CpnToken>& part) { return bound->Contains(part); });
                // RoutedTo is not tested, because SelectChargeParts has already routed the token
                // that is looked for here.
                if (isAtRest(*token, *place) && carriesTargets)
                    return token.Get();
            }
        }
    }
    return nullptr;
}

/// The dispatcher looks again whenever the kanbans waiting at the post of one of the transport's stations change.
void KsActivity::ConnectToCommands(DeviceCommand& command, DeviceConnections& connected)
{
    Activity::ConnectToCommands(command, connected);
    if (!IsTransportWork() || !_ksKanbans)
        return;
    const Ptr<Station> station = Model().GetPlaceStation(command.WorkPlaceId());
    const Ptr<CpnPlace> waiting = _ksController->GetWaitTransportKanbanPlace(station);
    if (!waiting)
        return;
    CpnTransition& dispatch = *Model().DevController().DispatchTransition();
    const List<Ptr<CpnInpArc>>& arcs = waiting->CtrlArcs();
    // Several commands and transports can share a station, so an arc from this place to the
    // dispatcher may exist already; it is made only once.
    if (std::ranges::any_of(arcs, [&](const Ptr<CpnInpArc> arc) { return arc->Transition().Get() == &dispatch; }))
        return;
    // A station with id S1 gives the arc id S1-dev_controller.ctrlarc. The station cannot be null
    // here, as the controller finds no waiting place without one.
    Model().CreateContrlArc(Symbol(station->Id().Text() + "-dev_controller.ctrlarc"), dispatch, *waiting);
}

} // namespace quorvik::engine
