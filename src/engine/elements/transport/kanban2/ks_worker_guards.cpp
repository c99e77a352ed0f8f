// Loading and unloading a kanban's batch: the kanban and all its parts in one firing, taking no time.
#include "engine/elements/production/stations/station.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/elements/transport/devices/operation.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/kanban2/ks_activity.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

// The arcs of the load and unload transitions, by position; the device's token takes the first of each.
constexpr int HOLD_ARC = 1;        ///< The parts: into the hold, and out of it.
constexpr int HOLD_KANBAN_ARC = 2; ///< The kanban: the same.

} // namespace

// Null tells the guards below to hand the step over to the Device version. That happens when no
// command is selected, when the command's activity is not a KsActivity, and when that activity
// does not serve kanbans.
Ptr<KsActivity> KsWorker::kanbanActivity() const
{
    const Ptr<CommandInfo> command = SelectedCommandInfo();
    const Ptr<KsActivity> activity = command ? command->DevActivity().As<KsActivity>() : nullptr;
    return activity && activity->ServesKanbans() ? activity : nullptr;
}

// Finds the arc by the place it draws from, compared by identity, because the place depends on the
// station served. A null place gives null, so the caller needs to test only the arc, not the place
// as well.
Ptr<CpnInpArc> KsWorker::selectInputArc(const List<Ptr<CpnInpArc>>& arcs, Ptr<const CpnPlace> place)
{
    for (const Ptr<CpnInpArc> arc : arcs) {
        if (place && arc->Place().Get() == place.Get())
            return arc;
    }
    return nullptr;
}

// ---- Loading

CpnGuardCode KsWorker::LoadGuard(CpnTransition& transition, double now)
{
    // This must precede the kanbanActivity() test: that is null without a command too, and the
    // call would then go to Device::LoadGuard instead of being refused.
    if (!SelectedCommandInfo())
        return CpnGuardCode::DisableStartFiring;
    const Ptr<KsActivity> activity = kanbanActivity();
    if (!activity)
        return Device::LoadGuard(transition, now);
    if (!CanPassDeviceToken(transition))
        return CpnGuardCode::DisableStartFiring;

    // Set before the tokens are looked up, so a refused attempt leaves it set and the next attempt
    // overwrites it.
    _loadOperation = Task().Cast<LoadOperation>();
    const Ptr<Station> station = Model().GetStation(_loadOperation->LoadPlace);
    const Ptr<CpnPlace> routed = station ? station->RoutedPlace() : nullptr;
    const Ptr<CpnPlace> waiting = _ksController->GetWaitTransportKanbanPlace(station);
    // A worker sent before the kanban had its batch is charged with it now.
    if (_loadTargets.IsEmpty())
        activity->SelectChargeParts(0, _loadTargets);
    // The kanban token is sought with the parts to be loaded, so _loadTargets has to be filled, by
    // an earlier choice or by SelectChargeParts, before this call.
    const Ptr<CpnToken> kanbanToken = activity->GetLoadTargetKanbanToken(waiting, _loadTargets);
    const Ptr<CpnInpArc> kanbanArc = selectInputArc(transition.InpArcs(), waiting);
    const Ptr<CpnInpArc> partArc = selectInputArc(transition.InpArcs(), routed);
    // No token has been passed up to here, so a refusal leaves the kanban and its parts where they
    // are. Parts already chosen stay in _loadTargets, and a later attempt takes them over instead
    // of choosing again.
    if (!kanbanToken || !kanbanArc || !partArc)
        return CpnGuardCode::DisableStartFiring;

    // One kanban and, say, three parts make four passes in the same firing: the kanban over arc 2,
    // each part over arc 1.
    PassToken(*kanbanToken, *kanbanArc, transition.OutArc(HOLD_KANBAN_ARC));
    for (const Ref<CpnToken>& part : _loadTargets) {
        PassToken(*part, *partArc, transition.OutArc(HOLD_ARC));
        part->SetOption(nullptr);
        recordLoading(*part, now);
    }
    // Emptied only after the loop that reads it. The empty list is what makes the next load choose
    // its parts afresh.
    _loadTargets.clear();
    _ksController->GetKanban(kanbanToken->Name())->ClearTargetParts(*kanbanToken);
    PassDeviceToken(transition);
    StartLoading(now);
    return StartFiringFor(transition, now);
}

// By now the parts have reached the place behind the hold arc, so their departure is recorded
// there. A work point that belongs to no station skips the station's update, but the operation is
// still ended.
CpnGuardCode KsWorker::PostLoadGuard(CpnTransition& transition, double now)
{
    if (!kanbanActivity())
        return Device::PostLoadGuard(transition, now);
    Model().SetPartOutHistory(transition.OutArc(HOLD_ARC).Target(), now);
    if (const Ptr<Station> station = Model().GetPlaceStation(WorkPoint())) {
        Model().SetOutputTarget(station);
        Model().ActManager().SetStationActivity(*station);
    }
    endLoadOperation(now);
    _bUpdate = true;
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Unloading: everything held, at once

CpnGuardCode KsWorker::UnloadGuard(CpnTransition& transition, double now)
{
    if (!SelectedCommandInfo())
        return CpnGuardCode::DisableStartFiring;
    if (!kanbanActivity())
        return Device::UnloadGuard(transition, now);
    // One filled hold place is enough: a kanban without parts, or parts without a kanban, can
    // still be put down. Only when both are empty is there nothing to unload.
    if (!CanPassDeviceToken(transition) || (PlaceAt(PLACE_HOLD).IsEmpty() && PlaceAt(PLACE_HOLD_KANBAN).IsEmpty()))
        return CpnGuardCode::DisableStartFiring;

    // Each position serves as input and output alike, which keeps parts and kanban on separate
    // ways: what comes in by arc 1 leaves by arc 1, and likewise for arc 2.
    for (const int arc : {HOLD_ARC, HOLD_KANBAN_ARC}) {
        CpnInpArc& from = transition.InpArc(arc);
        for (const Ref<CpnToken>& token : from.Place()->Tokens())
            PassToken(*token, from, transition.OutArc(arc));
    }
    PassDeviceToken(transition);
    _loadOperation = Task().Cast<LoadOperation>();
    StartUnloading(now);
    return StartFiringFor(transition, now);
}

// Ends the operation but does not make the worker idle. That is left to PostFinishUnloadGuard,
// after the unhold places have been emptied.
CpnGuardCode KsWorker::PostUnloadGuard(CpnTransition& transition, double now)
{
    if (!kanbanActivity())
        return Device::PostUnloadGuard(transition, now);
    endLoadOperation(now);
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Finishing: once the station has the parts and the post the kanban

CpnGuardCode KsWorker::FinishUnloadGuard(CpnTransition& transition, double now)
{
    if (!SelectedCommandInfo())
        return CpnGuardCode::DisableStartFiring;
    if (!kanbanActivity())
        return Device::FinishUnloadGuard(transition, now);
    // Both places must have drained. If the kanban is gone but one part still lies in
    // PLACE_UNHOLD, the worker keeps waiting.
    if (!CanPassDeviceToken(transition) || !PlaceAt(PLACE_UNHOLD_KANBAN).IsEmpty() || !PlaceAt(PLACE_UNHOLD).IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    return StartFiringFor(transition, now);
}

CpnGuardCode KsWorker::PostFinishUnloadGuard(CpnTransition& transition, double now)
{
    if (!kanbanActivity())
        return Device::PostFinishUnloadGuard(transition, now);
    // The device's token moves in this finishing half, whereas LoadGuard and UnloadGuard pass it
    // as they start firing.
    PassDeviceToken(transition);
    StartIdling(now);
    return CpnGuardCode::EnableFinishFiring;
}

} // namespace quorvik::engine
