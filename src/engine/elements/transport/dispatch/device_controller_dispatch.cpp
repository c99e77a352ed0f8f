#include "engine/elements/transport/dispatch/device_controller.h"

#include "engine/elements/production/work_units/select_condition.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <utility>

namespace quorvik::engine {

namespace {

/// Among activities that share no selection key, the smaller goes first.
int urgencyOf(WorkType type)
{
    if (type == WorkType::Transport)
        return 0;
    return type == WorkType::Slave_Work ? 1 : 2;
}

} // namespace

CpnGuardCode DeviceController::DispatchGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    // A firing that did not come keeps nothing.
    if (std::exchange(_keptWorkers, KeptWorkers{}).IsKept)
        _activeDevices.Clear();

    Model().ActManager().SetTimerEvent(transition, now);

    // With nobody free the targets are kept for whoever comes back first.
    if (PlaceAt(PLACE_READY_CMD).IsEmpty() || (PlaceAt(PLACE_READY_DEVICE).IsEmpty() && _offLineSetupDevices.IsEmpty()))
        return CpnGuardCode::DisableStartFiring;

    const bool isWorkReady = isExistReadyActivity(now);
    if (!isWorkReady) {
        _activeDevices.Clear();
        dropTargets(transition, now);
        return CpnGuardCode::DisableStartFiring;
    }
    transition.SetFiringTime(now, 0.0);
    _keptWorkers = {.IsKept = true, .Time = now, .Steps = Model().Steps()};
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode DeviceController::PostDispatchGuard(CpnTransition& transition, double now)
{
    // The free members are those that the guard found while no token has moved and no other firing has begun since.
    const KeptWorkers kept = std::exchange(_keptWorkers, KeptWorkers{});
    if (!kept.IsKept || kept.Time != now || kept.Steps + 1 != Model().Steps()) {
        _activeDevices.Clear();
        selectActiveWorkers(now);
    }
    selectReadyActivity(now);

    List<Task> unmanned;
    while (!_readyActivities.empty() && !_activeDevices.IsEmpty()) {
        const Task task = selectHighPriorityAct();
        _leftToOpener = false;
        const bool isManned = serve(transition, task, now);
        if (isManned || !_readyActivities.Contains(task.Act))
            continue;
        // Those it may not have are free for other work, the opener's among it.
        if (_leftToOpener) {
            _readyActivities.Remove(task.Act);
            continue;
        }

        // A task can be selectable and yet find nobody. The first attempt drops its suspension and reservations, which
        // may help; after a second nothing would change any more.
        if (unmanned.Contains(task))
            break;
        unmanned.push_back(task);
    }

    _readyActivities.clear();
    _activeDevices.Clear();
    // A destination may have stopped or failed since the dispatch was enabled, in the same instant.
    dropTargets(transition, now);
    return CpnGuardCode::EnableFinishFiring;
}

/// Ends the cycle. A target left unserved where a destination has stopped or failed comes back only if the dispatch
/// is evaluated again once that destination works: none of the places that the dispatch watches changes then.
void DeviceController::dropTargets(CpnTransition& transition, double now)
{
    ActivityManager& manager = Model().ActManager();
    for (const Ptr<Activity> activity : manager.GetTargetActivities(now))
        activity->WaitUntilDestinationsWork(transition);
    manager.ClearTarget();
}

void DeviceController::selectActiveWorkers(double now)
{
    for (const Ref<CpnToken>& token : PlaceAt(PLACE_READY_DEVICE).Tokens()) {
        if (isActiveWhenFree(*token->Device(), now))
            _activeDevices.Add(token->Device(), token);
    }
    if (!_offLineSetupDevices.IsEmpty())
        addOffLineSetupDevices(now);
}

/// Whether selectActiveWorkers would list anyone.
bool DeviceController::hasActiveWorkers(double now) const
{
    return std::ranges::any_of(PlaceAt(PLACE_READY_DEVICE).Tokens(),
                               [now](const Ref<CpnToken>& token) { return isActiveWhenFree(*token->Device(), now); }) ||
           std::ranges::any_of(_offLineSetupDevices,
                               [now](const Ptr<CpnToken> token) { return mayBreakOffSetup(*token->Device(), now); });
}

bool DeviceController::isActiveWhenFree(const Device& device, double now)
{
    return !IsOffDuty(device.DeviceStatus()) && !device.IsCompletedSelectSequence(now);
}

/// A device in the middle of an off-line set-up may break it off for other work within its working hours.
bool DeviceController::mayBreakOffSetup(const Device& device, double now)
{
    DeviceStatusCode status = DeviceStatusCode::Idling;
    device.GetWorkGroupNextStopEventTime(now, status);
    return status == DeviceStatusCode::Idling;
}

void DeviceController::addOffLineSetupDevices(double now)
{
    for (const Ptr<CpnToken> token : _offLineSetupDevices) {
        if (mayBreakOffSetup(*token->Device(), now))
            _activeDevices.TryAdd(token->Device(), token);
    }
}

/// The targets, then the suspended activities, that the active devices, as `listActive()` gives them, can take up now,
/// until `take` answers true; whether it did.
template <class ListActive, class Take>
bool DeviceController::walkReadyActivities(const SlotSet<Ptr<Activity>>& targets, double now, ListActive listActive,
                                           Take take)
{
    for (const Ptr<Activity> target : targets) {
        if (target->IsSelectableActivityBy(listActive, _offLineSetupDevices, now) && take(*target))
            return true;
    }
    for (const Ptr<Activity> suspended : Model().ActManager().SuspendedActivties()) {
        if (suspended->IsSelectableSuspendedActivity(listActive(), _offLineSetupDevices, now) && take(*suspended))
            return true;
    }
    return false;
}

bool DeviceController::isExistReadyActivity(double now)
{
    // Most evaluations come with nothing new to look at.
    ActivityManager& manager = Model().ActManager();
    const ActivityManager::ActivitySet& targets = manager.GetTargetActivities(now);
    if (targets.IsEmpty() && manager.SuspendedActivties().IsEmpty())
        return false;
    if (!hasActiveWorkers(now))
        return false;

    // Most targets are refused for their work alone, before any device is looked at, so the free members are listed
    // only once an activity asks for them. What decides who is active does not change while the activities are asked.
    bool isListed = false;
    const auto listActive = [&]() -> const ActiveDevices& {
        if (!std::exchange(isListed, true))
            selectActiveWorkers(now);
        return _activeDevices;
    };
    return walkReadyActivities(targets, now, listActive, [](Activity&) { return true; });
}

/// An activity that is both a target and suspended is listed twice. The values of the selection keys only rank one
/// ready activity against another, so a lone one goes without them.
void DeviceController::selectReadyActivity(double now)
{
    const auto listed = [this]() -> const ActiveDevices& { return _activeDevices; };
    walkReadyActivities(Model().ActManager().GetTargetActivities(now), now, listed, [this](Activity& activity) {
        _readyActivities.push_back(activity);
        return false;
    });
    if (_readyActivities.Count() > 1) {
        for (const Ptr<Activity> activity : _readyActivities)
            activity->CalcBehaviorValue();
    }
}

/// Work that was broken off goes before all new work. Among new work, a device's sequence is not up for comparison.
DeviceController::Task DeviceController::selectHighPriorityAct()
{
    Task best;
    bool isReopening = false;
    for (const Ptr<Activity> activity : _readyActivities) {
        const std::optional<int> reopenUnit =
            activity->IsMasterWork() ? std::nullopt : activity->GetEnableReopenActIndex(_activeDevices);
        if (reopenUnit) {
            if (!isReopening)
                best = {activity, reopenUnit.value()};
            else if (compareActivity(*activity, best.Act))
                best.UnitIndex = reopenUnit.value();
            isReopening = true;
        } else if (!isReopening && activity->IsSequenceBehavior()) {
            best.Act = activity;
            break;
        } else if (!isReopening) {
            compareActivity(*activity, best.Act);
        }
    }
    if (best.UnitIndex < 0)
        best.UnitIndex = best.Act->TargetActivityIndex();
    Model().ActManager().RemoveTimerAct(*best.Act);
    return best;
}

bool DeviceController::compareActivity(Activity& candidate, Ptr<Activity>& best)
{
    const bool isBetter = !best || candidate.RushLevel() > best->RushLevel() ||
                          (candidate.RushLevel() == best->RushLevel() && isTargetActivity(candidate, *best));
    if (isBetter)
        best = candidate;
    return isBetter;
}

bool DeviceController::isTargetActivity(const Activity& a, const Activity& b)
{
    if (a.IsPrecedeSelect() && b.IsPrecedeSelect() && a.IsPrecedeSelect() != b.IsPrecedeSelect())
        return a.IsPrecedeSelect().value();

    bool haveSharedKey = false;
    for (const SelectType key : a.Selection().Types()) {
        if (!b.Selection().Contains(key))
            continue;
        haveSharedKey = true;
        if (a.GetSelectMainValue(key) != b.GetSelectMainValue(key))
            return a.GetSelectMainValue(key) < b.GetSelectMainValue(key);
    }

    const auto tieBreaks = [haveSharedKey](const Activity& activity) {
        return std::tuple(haveSharedKey ? 0 : urgencyOf(activity.Type()), activity.SelectSubValue(),
                          activity.ExecCount(), activity.Number());
    };
    return tieBreaks(a) < tieBreaks(b);
}

/// Sends a crew to the task; false when there was nobody to send.
bool DeviceController::serve(CpnTransition& transition, const Task& task, double now)
{
    selectChargedDevices(task, now);
    const bool isManned = !_chargeDevices.IsEmpty();
    for (const Ptr<CpnToken> deviceToken : _chargeDevices)
        instruct(transition, task, *deviceToken, now);
    _chargeDevices.Clear();

    task.Act->RemoveSuspendActIndex(task.UnitIndex);
    task.Act->ClearReservedOperatiors(task.UnitIndex);
    updateReadyActivities(*task.Act, now);
    return isManned;
}

void DeviceController::instruct(CpnTransition& transition, const Task& task, CpnToken& deviceToken, double now)
{
    Device& device = *deviceToken.Device();
    if (_offLineSetupDevices.Remove(deviceToken)) {
        // The device keeps its instruction and turns to the new work when it can break off the set-up.
        CommandInfo& command = *device.SelectedCommandInfo();
        command.SetQueueJumpingActivity(task.Act);
        command.SetQueueJumpingActivityIndex(task.UnitIndex);
        device.EvaluateOutputTransition();
    } else {
        CpnToken& instruction = *PlaceAt(PLACE_READY_CMD).KeyTokenTable().At(device.CmndId())->front();
        instruction.SetRoutedTo(device.ReceiveTransition());
        instruction.CommandItem()->SetActivity(task.Act);
        instruction.CommandItem()->SetActivityIndex(task.UnitIndex);
        pass(transition, ARC_DEVICE, deviceToken);
        pass(transition, ARC_INSTRUCTION, instruction);
    }

    task.Act->AddCharger(device, task.UnitIndex);
    device.SelectLoadPartTokens(*task.Act);
    device.SetSequenceParam(now);
    _activeDevices.Remove(device);
    if (task.Act->IsMasterWork())
        _offLineSetupDevices.Add(deviceToken);
}

void DeviceController::updateReadyActivities(Activity& dispatched, double now)
{
    for (int index = _readyActivities.Count() - 1; index >= 0; --index) {
        const Ptr<Activity> activity = _readyActivities[index];
        const bool isSequence = activity->IsSequenceBehavior();
        const bool isStillReady = isSequence && activity == dispatched
                                      ? activity->IsEnableSequence(_activeDevices)
                                      : activity->IsSelectableActivity(_activeDevices, _offLineSetupDevices, now);
        if (!isStillReady)
            _readyActivities.Remove(activity);
        else if (!isSequence && dispatched.IsTransportWork() && activity->IsTransportWork())
            activity->CalcBehaviorValue(); // The parts just set aside no longer count for it.
    }
}

} // namespace quorvik::engine
