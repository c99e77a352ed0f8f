/*
 * Takes an instruction into the device, sends the device token down the branch for the next
 * operation, and gives the instruction back. `ReceiveGuard` lets the device in, `SelectGuard`
 * keeps the current operation in `_task` and chooses the branch, and `PostReleaseGuard` drops the
 * operation and returns the instruction once it is finished. For work at a station the idle token
 * goes along to the station, marked for the transition that later fetches it back. A guard that
 * cannot go on answers `DisableStartFiring`, and a load that has to wait first registers for what
 * could change the answer.
 */
#include "engine/elements/transport/devices/device.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/operation.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

// The outputs of SWITCH.
constexpr int TO_M_WORK = 0;
constexpr int TO_S_WORK = 1;
constexpr int TO_LOAD = 2;
constexpr int TO_UNLOAD = 3;
constexpr int TO_MOVE = 4;
constexpr int TO_FINISH = 5;

CpnGuardCode sendDeviceToken(CpnTransition& transition, int outputArc, double now)
{
    PassDeviceToken(transition, outputArc);
    return StartFiringFor(transition, now);
}

/// Takes the first token at the arc that is meant for its transition.
bool passRoutedToken(CpnInpArc& from, CpnOutArc& to)
{
    for (const Ref<CpnToken>& token : from.Place()->Tokens()) {
        if (token->HasRoutedTo(from.Transition())) {
            PassToken(*token, from, to);
            return true;
        }
    }
    return false;
}

} // namespace

// ---- Taking and returning an instruction

/// An unfinished instruction is still in PROCESS, and is taken up again without a new one.
CpnGuardCode Device::ReceiveGuard(CpnTransition& transition, double now)
{
    // Comes first because the next step already moves the instruction; a refusal after that would
    // leave it passed on without the device.
    if (!CanPassDeviceToken(transition))
        return CpnGuardCode::DisableStartFiring;
    const bool isNew = passRoutedToken(transition.InpArc(INSTRUCTION_ARC), transition.OutArc(INSTRUCTION_ARC));
    if (!isNew && PlaceAt(PLACE_PROCESS).IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    return sendDeviceToken(transition, DEVICE_ARC, now);
}

CpnGuardCode Device::ReleaseGuard(CpnTransition& transition, double now)
{
    if (!CanPassDeviceToken(transition) || PlaceAt(PLACE_PROCESS).IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    return sendDeviceToken(transition, DEVICE_ARC, now);
}

CpnGuardCode Device::PostReleaseGuard(CpnTransition& transition, double now)
{
    // `ReleaseGuard` refuses while PROCESS is empty, so there is a first token to take.
    CpnToken& instruction = *PlaceAt(PLACE_PROCESS).Tokens().front();
    if (isEnableFinishCmnd(*instruction.CommandItem(), now)) {
        PassToken(instruction, transition.InpArc(INSTRUCTION_ARC), transition.OutArc(INSTRUCTION_ARC));
        outputToStatusBuffer(now);
    }
    // Dropped in either case, so that `SelectGuard` asks for a new operation even when the
    // instruction stays in PROCESS to be resumed.
    _task = nullptr;
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Starting the next operation

CpnGuardCode Device::SelectGuard(CpnTransition& transition, double now)
{
    if (!CanPassDeviceToken(transition) || PlaceAt(PLACE_IDLING).IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    // An operation from an earlier evaluation is kept, so a load that was refused is tried again
    // without asking for a new one.
    if (!_task) {
        if (!hasCommandsLeft(selectedActivity()))
            return CpnGuardCode::DisableStartFiring;
        _task = getOperation();
    }
    // A command that asks for nothing ends at once; nothing would ever wake the switch again.
    return _task ? startTask(transition, now) : sendDeviceToken(transition, TO_FINISH, now);
}

CpnGuardCode Device::startTask(CpnTransition& transition, double now)
{
    if (_task->TaskCode == TaskCode::MOVE)
        return sendDeviceToken(transition, TO_MOVE, now);

    // A move has returned above, so the flag is cleared for the other operations and left alone
    // for a move.
    _isEndedMoving = false;
    switch (_task->TaskCode) {
    case TaskCode::M_WORK:
    case TaskCode::S_WORK:
        return lendToStation(transition, now);
    case TaskCode::LOAD:
        return startLoadIfAllowed(transition, now);
    case TaskCode::UNLOAD:
        return sendDeviceToken(transition, TO_UNLOAD, now);
    default:
        return CpnGuardCode::DisableStartFiring;
    }
}

CpnGuardCode Device::startLoadIfAllowed(CpnTransition& transition, double now)
{
    // The answer has three values: none gives up and goes to the finish, true loads, false waits
    // for the conditions registered below.
    isEnableLoading(now, _isEnableAct);
    if (!_isEnableAct.has_value())
        return sendDeviceToken(transition, TO_FINISH, now);
    if (_isEnableAct.value())
        return sendDeviceToken(transition, TO_LOAD, now);
    waitUntilStopStartTime(transition, now);
    waitTransferCauseCondition(transition, now);
    return CpnGuardCode::DisableStartFiring;
}

/// A dispatched transport has passed its start condition already. One reached by a job or sequence is tested here.
void Device::isEnableLoading(double now, std::optional<bool>& decision)
{
    // Once true the answer stands, and targets chosen earlier are not chosen again.
    if (decision.value_or(false) || !followsSequenceOrJob() || !_loadTargets.IsEmpty()) {
        decision = true;
        return;
    }
    if (isOffDutyAt(now)) {
        decision.reset();
        return;
    }

    Activity& activity = selectedActivity();
    const double startTime = activity.GetTransferStartTime();
    decision = activity.IsEnableTransfer(now);
    if (decision.value()) {
        // With `_cmndItr` at 1, the parts are chosen for the command at index 0.
        activity.SelectChargeParts(_cmndItr - 1, _loadTargets);
    } else if (!IsChargedForcedActivity()) {
        // Without a forced activity the device gives up instead of waiting. With a start time of
        // 100, giving up at 120 also sets `_bUpdate`; at 80 the flag keeps its value.
        decision.reset();
        _bUpdate = _bUpdate || now >= startTime;
    }
}

void Device::waitUntilStopStartTime(CpnTransition& waiter, double now)
{
    // Negative, so that at a time of 0 or later no wait is set unless a change is reported. At 50
    // with a change at 80, the transition is woken at 80 and tests the off-duty hours again.
    double nextChange = -1.0;
    if (!IsInDowntime(now, nextChange) && now < nextChange)
        Model().WaitUntil(waiter, nextChange);
}

void Device::waitTransferCauseCondition(CpnTransition& waiter, double now)
{
    Activity& activity = selectedActivity();
    const CauseCondition& cause = activity.Initiation();
    if (cause.IsScheduled()) {
        activity.WaitUntilStartTime(waiter, now);
    } else if (cause.Type == CauseType::PULL) {
        activity.WaitPullCondition(waiter);
    } else {
        WaitPushCondition(waiter, activity);
        activity.WaitUntilDestinationsWork(waiter);
        if (cause.Type == CauseType::INV && cause.Condition)
            cause.Condition->WaitSatisfyCondition(waiter);
    }
}

/// The tests are made afresh, as the transfer condition made them: the loads announce again what they count, and
/// each call leaves what it unloads, so that a stop waits on what holds it up now and on nothing else.
void Device::WaitPushCondition(CpnTransition& waiter, Activity& activity)
{
    // Cleared in a pass of its own: two commands may unload at the same station, and clearing in
    // the loop below would wipe out what the first had left there.
    for (const Ref<DeviceCommand>& command : activity.DeviceCmnds()) {
        const Ptr<Station> station = Model().GetPlaceStation(command->WorkPlaceId());
        if (station && command->Task() == TaskCode::UNLOAD)
            station->InitializeUnloadParts();
    }
    for (const Ref<DeviceCommand>& command : activity.DeviceCmnds()) {
        const Ptr<Station> station = Model().GetPlaceStation(command->WorkPlaceId());
        if (!station)
            continue;
        bool isReady = true;
        if (command->Task() == TaskCode::LOAD) {
            // No answer from the station counts as not ready.
            isReady =
                station
                    ->IsSatisfyLoadPartCount(activity.PreviousProcessId(), activity.PostProcessId(), command->Works())
                    .value_or(false);
        } else if (command->Task() == TaskCode::UNLOAD) {
            isReady = station->IsSatisfyInputCapacity(command->Works());
            // Left after the test, so that this command is tested without its own works, while a
            // later one at the same station meets them.
            station->LeaveUnloadParts(command->Works());
        }
        if (!isReady)
            station->WaitUntilRouting(waiter);
    }
}

// ---- Work at a station, which the station times

CpnGuardCode Device::lendToStation(CpnTransition& transition, double now)
{
    _workOperation = _task.Cast<WorkOperation>();
    const bool isMaster = _task->TaskCode == TaskCode::M_WORK;
    const Symbol placeId = _workOperation->WorkPlace;
    const Ptr<CpnOutArc> toStation =
        isMaster ? getToMasterWorkGrabDevPlace(transition, placeId) : GetToSlaveWorkGrabDevPlace(transition, placeId);
    if (!toStation)
        return StartFiringFor(transition, now);

    CpnToken& idleToken = *PlaceAt(PLACE_IDLING).Tokens().front();
    // The mark has to be set before the token leaves, since `passRoutedToken` looks for it when
    // the device is fetched back from among others at the station.
    idleToken.SetRoutedTo(isMaster ? MasterWorkTransition() : SlaveWorkTransition());
    PassToken(idleToken, transition.InpArc(IDLE_TOKEN_ARC), *toStation);
    return sendDeviceToken(transition, isMaster ? TO_M_WORK : TO_S_WORK, now);
}

CpnGuardCode Device::takeBackFromStation(CpnTransition& transition, double now)
{
    if (!CanPassDeviceToken(transition))
        return CpnGuardCode::DisableStartFiring;

    // Follows `_task` when that has become another operation, so that the place read below belongs
    // to the current one.
    if (_workOperation.Get() != _task.Get())
        _workOperation = _task.Cast<WorkOperation>();
    const Symbol placeId = _workOperation->WorkPlace;
    const Ptr<CpnInpArc> fromStation = takeBackArc(transition, placeId, _task->TaskCode == TaskCode::M_WORK);
    // Last of the tests, because success already moves the idle token, and the device token must
    // be able to follow.
    if (!fromStation || !passRoutedToken(*fromStation, transition.OutArc(IDLE_TOKEN_ARC)))
        return CpnGuardCode::DisableStartFiring;
    return sendDeviceToken(transition, DEVICE_ARC, now);
}

CpnGuardCode Device::MasterWorkGuard(CpnTransition& transition, double now)
{
    return takeBackFromStation(transition, now);
}

/// The set-up is always left as suspended, whether or not the station has more for it.
CpnGuardCode Device::PostMasterWorkGuard(CpnTransition& /*transition*/, double now)
{
    StartIdling(now);
    Activity& activity = selectedActivity();
    stationOfFirstCommand()->ClearSetupWorkCharger();
    const FinishMode mode = GetWorkGroupNextFinishMode(now);
    activity.AddToSuspendActIndex(SelectedCommandInfo()->ActivityIndex(), _jobId, _jobItr);
    activity.UpdateChargedDevices(*this, 0, mode);
    return CpnGuardCode::EnableFinishFiring;
}

CpnGuardCode Device::SlaveWorkGuard(CpnTransition& transition, double now)
{
    return takeBackFromStation(transition, now);
}

CpnGuardCode Device::PostSlaveWorkGuard(CpnTransition& /*transition*/, double now)
{
    Activity& activity = selectedActivity();
    // Incidental processes add no work time, in keeping with `StartWorking`, which books them as
    // maintenance.
    if (!Model().Pbom().InquireIncProcess(activity.PostProcessId()))
        History().AddWorkTime(now);

    const int unitIndex = SelectedCommandInfo()->ActivityIndex();
    if (unitIndex >= 0 || IsChargedForcedActivity()) {
        DeviceStatusCode comingStatus = DeviceStatusCode::Idling;
        FinishMode mode = activity.FinishMode();
        // The activity's own mode goes first. Only when it has none is the work group asked;
        // otherwise the coming status stays at idling.
        if (mode == FinishMode::Undefined)
            mode = GetWorkGroupNextFinishMode(now, comingStatus);
        mode = activity.UpdateFinishModeBySameAssetCondition(mode, comingStatus);
        if (_isSuspended)
            suspendOn(activity, unitIndex, mode);
        else
            activity.UpdateChargedDevices(*this, unitIndex, mode);
    }
    _isSuspended = false;
    // Left to the end, because it restarts the status time in the history, and the work time above
    // belongs to the status that is ending.
    StartIdling(now);
    return CpnGuardCode::EnableFinishFiring;
}

void Device::EvaluateOutputTransition()
{
    const Ptr<Station> station = stationOfFirstCommand();
    // The attaching side goes first; the releasing side is looked at only if no token waits there.
    Ptr<CpnPlace> grab = station->AttachPartGrabDevicePlace();
    if (grab->IsEmpty())
        grab = station->ReleasePartGrabDevicePlace();
    if (grab->IsEmpty())
        return;
    for (const auto& [name, arc] : grab->OutArcs())
        Model().QueueEvaluateTransition(*arc->Transition());
}

Ptr<Station> Device::stationOfFirstCommand() const
{
    return Model().GetStation(selectedActivity().DeviceCmnds().front()->WorkPlaceId());
}

/// As `GetFromMasterWorkReleaseDevPlace` and `GetFromSlaveWorkReleaseDevPlace` answer, from the places kept.
Ptr<CpnInpArc> Device::takeBackArc(CpnTransition& transition, Symbol workPlaceId, bool fromSetup)
{
    TakeBackWays& known = _takeBackWays;
    // Places and arcs are looked up again only if the transition, the place or the kind of work
    // differs from the last call.
    if (known.Transition != &transition || known.WorkPlaceId != workPlaceId || known.FromSetup != fromSetup) {
        known = {&transition, workPlaceId, fromSetup, {}};
        if (fromSetup) {
            const Ptr<Station> station = Model().GetStation(workPlaceId);
            known.Ways[0].Place = station->AttachPartReleaseDevicePlace();
            known.Ways[1].Place = station->ReleasePartReleaseDevicePlace();
        } else {
            known.Ways[0].Place = Model().GetWorkStation(workPlaceId)->ReleaseDevicePlace();
        }
        // Slave work fills the first way alone; a way without a place gets no arc and is skipped
        // below.
        for (TakeBackWays::Way& way : known.Ways)
            way.Arc = way.Place ? way.Place->GetOutArc(transition.Name()) : nullptr;
    }
    for (const TakeBackWays::Way& way : known.Ways) {
        // Set-up has two places and takes the first that holds a token, tested on each call
        // because tokens come and go. Slave work has one place and gets its arc even when it is
        // empty; `passRoutedToken` then finds nothing.
        if (way.Place && (!fromSetup || !way.Place->IsEmpty()))
            return way.Arc;
    }
    return nullptr;
}

Ptr<CpnOutArc> Device::getToMasterWorkGrabDevPlace(CpnTransition& transition, Symbol workPlaceId) const
{
    const Ptr<CpnPlace> grab = Model().GetStation(workPlaceId)->GetWaitDeviceSetupPlace(selectedActivity().Id());
    // An arc into the place is an output of the transition, which is why the place's input arcs
    // are searched.
    return grab ? grab->GetInpArc(transition.Name()) : nullptr;
}

Ptr<CpnInpArc> Device::GetFromMasterWorkReleaseDevPlace(CpnTransition& transition, Symbol workPlaceId) const
{
    const Ptr<CpnPlace> release = Model().GetStation(workPlaceId)->GetReleasedDeviceSetupPlace();
    return release ? release->GetOutArc(transition.Name()) : nullptr;
}

Ptr<CpnOutArc> Device::GetToSlaveWorkGrabDevPlace(CpnTransition& transition, Symbol workPlaceId) const
{
    return Model().GetWorkStation(workPlaceId)->GrabDevicePlace()->GetInpArc(transition.Name());
}

Ptr<CpnInpArc> Device::GetFromSlaveWorkReleaseDevPlace(CpnTransition& transition, Symbol workPlaceId) const
{
    return Model().GetWorkStation(workPlaceId)->ReleaseDevicePlace()->GetOutArc(transition.Name());
}

} // namespace quorvik::engine
