/*
 * Guards a station's Petri-net transitions for devices and links dispatcher transitions to the
 * places they watch. A guard picks device tokens in an input place, marks each for an output arc
 * with markMove, and lets the transition start if something was marked. The selected command of a
 * device carries the state shared by grabbing and breaking off: a negative activity index means
 * that no unit has the device yet. Set-ups run on a part and a device together, and the lookup of
 * a waiting set-up finds only activities entered earlier through RegisterPartSetupActivityId.
 */
#include "engine/elements/production/stations/station.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <fmt/format.h>

namespace quorvik::engine {

namespace {

// The transition that grabs devices has two output arcs for each unit: one for work, then one for maintenance.
constexpr int GRAB_ARCS_PER_UNIT = 2;
// Offsets within a unit's pair of arcs. For unit 2, work leaves by arc 2 * 2 + 0 = 4 and
// maintenance by arc 2 * 2 + 1 = 5.
constexpr int GRAB_FOR_WORK = 0;
constexpr int GRAB_FOR_MAINTENANCE = 1;

// An off-line set-up has these positions among both its input and its output arcs.
constexpr int SETUP_PART = 0;
constexpr int SETUP_DEVICE = 1;

/// A set-up with less than this left to do is done.
constexpr double SETUP_TOLERANCE = 0.0001;

// Decides by activity ID which place of a unit a dispatcher watches. GrabDeviceGuard tells
// maintenance from work by the maintenance plan of the activity instead.
constexpr std::string_view MAINTENANCE_ACTIVITY_PREFIX = "pma.";

CpnGuardCode startIf(bool starts)
{
    return starts ? CpnGuardCode::EnableStartFiring : CpnGuardCode::DisableStartFiring;
}

} // namespace

// ---- Devices that work with a unit

Device& Station::deviceOf(const CpnToken& token) const
{
    // The token's name is the key of its device. The result is dereferenced unchecked, so use this
    // only for tokens that stand for a device in the model.
    return *Model().GetDevice(token.Name());
}

// Sends each device that has a unit, or can be given one now, to that unit's arc for work or
// maintenance. Devices without a unit stay in the place, where BreakDeviceGuard can look at them.
CpnGuardCode Station::GrabDeviceGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    CpnInpArc& inArc = *transition.InpArcs().front();
    for (const Ref<CpnToken>& token : inArc.Place()->Tokens()) {
        Device& device = deviceOf(*token);
        CommandInfo& command = *device.SelectedCommandInfo();
        // The order matters: assignToUnit changes the activity and the command, so a token already
        // on the move must be ruled out first.
        if (token->IsMoving() || !assignToUnit(device, command, now))
            continue;
        const int purpose = command.DevActivity()->MaintenancePlanId().IsEmpty() ? GRAB_FOR_WORK : GRAB_FOR_MAINTENANCE;
        markMove(*token, inArc, transition.OutArc(command.ActivityIndex() * GRAB_ARCS_PER_UNIT + purpose));
    }
    return inArc.HasTarget() ? fireAtOnce(transition, now) : CpnGuardCode::DisableStartFiring;
}

/// Charges a device that came without a unit to one that waits for it. False when none does.
bool Station::assignToUnit(Device& device, CommandInfo& command, double now)
{
    // The device already has its unit, so it must not be charged a second time.
    if (command.ActivityIndex() >= 0)
        return true;
    Activity& activity = *command.DevActivity();
    const int unitIndex = GetWaitDeviceUnitIndex(activity, now);
    // Nothing has been changed up to here, so a refused device can be tried again at a later
    // evaluation.
    if (unitIndex < 0)
        return false;
    activity.AddCharger(device, unitIndex);
    activity.UpdateChargedDevices(device, command.ActivityIndex(), FinishMode::Undefined);
    // GrabDeviceGuard reads this index straight afterwards to choose the output arc, and from now
    // on BreakDeviceGuard passes the device over.
    command.SetActivityIndex(unitIndex);
    return true;
}

// Gathers the devices of all input places on the one output arc, without any condition on the
// device, and fires as soon as there is at least one.
CpnGuardCode Station::ReleaseDeviceGuard(CpnTransition& transition, double /*now*/)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    CpnOutArc& outArc = *transition.OutArcs().front();
    for (const Ptr<CpnInpArc> inArc : transition.InpArcs()) {
        for (const Ref<CpnToken>& token : inArc->Place()->Tokens())
            markMove(*token, *inArc, outArc);
    }
    return startIf(outArc.HasTarget());
}

// Lets go of devices that still have no unit: those off duty are suspended, and those not bound to
// the activity have their execution count updated and leave. Bound devices stay, and the guard
// asks to be woken when their duty may change.
CpnGuardCode Station::BreakDeviceGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    CpnInpArc& inArc = *transition.InpArcs().front();
    double wakeTime = NO_TIME;
    for (const Ref<CpnToken>& token : inArc.Place()->Tokens()) {
        Device& device = deviceOf(*token);
        const CommandInfo& command = *device.SelectedCommandInfo();
        // This device belongs to a unit, so its way out is through GrabDeviceGuard.
        if (command.ActivityIndex() >= 0)
            continue;

        Activity& activity = *command.DevActivity();
        DeviceStatusCode status = DeviceStatusCode::Idling;
        const double nextStop = device.GetWorkGroupNextStopEventTime(now, status);
        if (IsOffDuty(status)) {
            device.UpdateActivityExecCount(activity, command.ActivityIndex(), true);
            device.ChangeToSuspended();
        } else if (mustWaitForUnit(device, activity)) {
            // Keeps the earliest stop still to come, a negative wakeTime meaning none so far. At
            // time 10, stops at 30 and then 20 give 20.
            if (nextStop > now && (wakeTime < 0 || wakeTime > nextStop))
                wakeTime = nextStop;
            continue;
        } else {
            device.UpdateActivityExecCount(activity, command.ActivityIndex());
        }
        markMove(*token, inArc, *transition.OutArcs().front());
    }

    // A wake-up is needed only when nothing leaves now, since otherwise the transition starts
    // anyway.
    if (!inArc.HasTarget() && wakeTime > now)
        Model().WaitUntil(transition, wakeTime);
    return startIf(inArc.HasTarget());
}

/// A device whose job or sequence binds it to the activity stays as long as the process has work to come.
bool Station::mustWaitForUnit(const Device& device, const Activity& activity) const
{
    return device.IsChargedForcedActivity() && !isCompletedOnceSelectedWorksAreDone(activity.PostProcessId());
}

// ---- Off-line set-ups

CpnGuardCode Station::OffLineSetupPartGuard(CpnTransition& transition, double now)
{
    // Works on the first part and the first device, with three outcomes. A finished set-up moves
    // both on, a required suspension moves the device alone and leaves the part waiting, and
    // otherwise nothing moves and the guard waits.
    CpnInpArc& partArc = transition.InpArc(SETUP_PART);
    CpnInpArc& deviceArc = transition.InpArc(SETUP_DEVICE);
    if (transition.IsFiring() || partArc.Place()->IsEmpty() || deviceArc.Place()->IsEmpty())
        return CpnGuardCode::DisableStartFiring;

    CpnToken& part = *partArc.Place()->Tokens().front();
    CpnToken& deviceToken = *deviceArc.Place()->Tokens().front();
    Device& device = deviceOf(deviceToken);
    if (device.IsIdling())
        device.StartOffLineSetup(now);

    Activity& activity = *device.SelectedCommandInfo()->DevActivity();
    // Time already spent counts, so an interrupted set-up resumes where it stopped: 50 needed and
    // 20 done leave 30.
    const double remaining = activity.GetCommandPartSetupTime(part.Name()) - activity.CalculateSummaySetupTime(now);
    double nextStop = NO_TIME;
    if (remaining < SETUP_TOLERANCE) {
        markMove(part, partArc, transition.OutArc(SETUP_PART));
        // The sum must start afresh, or the next part would be credited with this part's time.
        activity.ClearSumSetupWorkTime();
    } else if (!device.IsRequiredSuspendOffLineSetup(now, nextStop)) {
        const double end = now + remaining;
        // Wakes at the end of the set-up or at the device's next stop, whichever is first. With 30
        // left at time 100, the end is 130, but a stop at 115 wakes it at 115.
        Model().WaitUntil(transition, nextStop > 0 ? std::min(nextStop, end) : end);
        return CpnGuardCode::DisableStartFiring;
    }
    markMove(deviceToken, deviceArc, transition.OutArc(SETUP_DEVICE));
    return CpnGuardCode::EnableStartFiring;
}

// Whether the part arc has a target tells a finished set-up from a suspended one, as the guard
// marks the part only when its time is used up. Only a finished part gets its next target process.
CpnGuardCode Station::PostOffLineSetupPartGuard(CpnTransition& transition, double now)
{
    const CpnInpArc& partArc = transition.InpArc(SETUP_PART);
    deviceOf(*transition.InpArc(SETUP_DEVICE).Place()->Tokens().front()).EndOffLineSetupTime(now, partArc.HasTarget());
    if (partArc.HasTarget())
        SetStationTargetProcess(*partArc.Target().front());
    return CpnGuardCode::EnableFinishFiring;
}

Ptr<CpnPlace> Station::GetReleasedDeviceSetupPlace() const
{
    // Attaching comes before releasing when both places hold a device.
    for (const Ptr<CpnPlace> place : {AttachPartReleaseDevicePlace(), ReleasePartReleaseDevicePlace()}) {
        if (!place->IsEmpty())
            return place;
    }
    return nullptr;
}

// Gives the place where a device for this set-up activity is to be grabbed, or null if neither
// waiting part needs it. Attaching is tried first here too.
Ptr<CpnPlace> Station::GetWaitDeviceSetupPlace(Symbol activityId) const
{
    if (isContainedSetupActivityTargetPart(*WaitAttachPlace(), activityId))
        return AttachPartGrabDevicePlace();
    if (isContainedSetupActivityTargetPart(*WaitReleasePlace(), activityId))
        return ReleasePartGrabDevicePlace();
    return nullptr;
}

void Station::RegisterPartSetupActivityId(const List<Symbol>& partIds, Symbol activityId)
{
    // Adds to what the part already has, so one part may need several set-up activities.
    for (const Symbol partId : partIds)
        _setupActivityIds.GetOrAdd(partId).Add(activityId);
}

/// Parts are set up one at a time, so only the first in the place counts.
bool Station::isContainedSetupActivityTargetPart(const CpnPlace& place, Symbol activityId) const
{
    if (place.IsEmpty())
        return false;
    // A part with no registered activities has no entry and matches nothing.
    const auto activityIds = _setupActivityIds.Find(place.Tokens().front()->Name());
    return activityIds && activityIds->Contains(activityId);
}

// ---- Letting dispatchers watch the station

void Station::ConnectControlArc(Symbol activityId, TaskCode task, CauseType cause, CpnTransition& transition,
                                ConnectedTasks& connected)
{
    // Work and maintenance are both slave work, but the dispatcher must watch the units' ready places for the one and
    // their stop places for the other: a station with both needs both, or one of the crews is never called.
    const bool isNewTask = connected.GetOrAdd(Id()).Add(task);
    // Handled before the check for a new task because the place depends on the activity, so a
    // repeated task may still need another arc.
    if (task == TaskCode::S_WORK) {
        connectToSelectedProcessPlace(activityId, transition);
        return;
    }
    // The places below do not depend on the activity, so one connection per station and task is
    // enough.
    if (!isNewTask)
        return;

    switch (task) {
    case TaskCode::M_WORK:
        watchPlace(".controller.ap.control", transition, *WaitAttachPlace());
        watchPlace(".controller.rp.control", transition, *WaitReleasePlace());
        break;
    case TaskCode::S_WORK:
        break;
    case TaskCode::LOAD:
        watchPlace(".l_wk.control", transition, *WorkedPlace());
        watchPlace(".l_ws.control", transition, *WaitShippingPlace());
        break;
    case TaskCode::UNLOAD:
        watchPlace(".ul_rc.control", transition, *ReceivedPlace());
        if (cause == CauseType::PULL || cause == CauseType::PUSH || cause == CauseType::INV) {
            watchPlace(".ul_wk.control", transition, *WorkedPlace());
            watchPlace(".ul_rt.control", transition, *RoutedPlace());
        }
        break;
    case TaskCode::MOVE:
        break;
    }
}

void Station::connectToSelectedProcessPlace(Symbol activityId, CpnTransition& transition)
{
    const bool isMaintenance = activityId.Text().starts_with(MAINTENANCE_ACTIVITY_PREFIX);
    for (const Ptr<WorkUnit> unit : WorkUnits()) {
        CpnPlace& place = isMaintenance ? *unit->StartedStopStatusPlace() : *unit->SettedProcessPlace();
        // Several activities can lead to the same place, so an arc from this very transition is
        // looked for first to avoid a duplicate.
        const bool isWatched = std::ranges::any_of(
            place.CtrlArcs(), [&](const Ptr<CpnInpArc>& arc) { return arc->Transition().Get() == &transition; });
        if (!isWatched)
            watchPlace(fmt::format(".{}.work.control", unit->UnitIndex()), transition, place);
    }
}

void Station::watchPlace(std::string_view suffix, CpnTransition& transition, CpnPlace& place)
{
    Model().CreateContrlArc(NetName(suffix), transition, place);
}

} // namespace quorvik::engine
