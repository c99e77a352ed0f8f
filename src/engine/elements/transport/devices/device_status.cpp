/*
 * Carries a device from one status to the next and passes the change on. A status method first
 * sets the status and its start time, then writes a record to the history if the model asks for
 * status information. After that, idling and moving wake the transitions that wait for that
 * status, while work, maintenance and handling offer an entry to the log buffer. The order
 * matters, because the record, the wake-up and the log entry all read the status that has just
 * been set.
 */
#include "engine/elements/transport/devices/device.h"

#include "base/number_text.h"
#include "base/rounding.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/model/layout_desc.h"

namespace quorvik::engine {

namespace {

constexpr int RECORD_DECIMALS = 2;

} // namespace

// ---- Status changes

void Device::StartWorking(double now, Symbol processId, bool beginsExecution)
{
    const bool isIncidental = static_cast<bool>(Model().Pbom().InquireIncProcess(processId));
    // Set without comparing, so that a second work straight after the first gets a start time of
    // its own.
    setStatus(isIncidental ? DeviceStatusCode::Maintenance : DeviceStatusCode::Working, now);
    recordStatus(now, WorkPoint(), processId, {}, beginsExecution);
    outputToStatusBuffer(now);
}

void Device::StartMaintenance(double now, Symbol attribute, bool beginsExecution)
{
    setStatus(DeviceStatusCode::Maintenance, now);
    recordStatus(now, WorkPoint(), {}, attribute, beginsExecution);
    outputToStatusBuffer(now);
}

void Device::StartIdling(double now)
{
    changeStatus(DeviceStatusCode::Idling, now);
    recordStatus(now, WorkPoint());
    // Called even if the device was idling before, so that a transition that began to wait in the
    // meantime is woken too.
    callBackWaiters();
}

void Device::StartMoving(double now)
{
    // The time stamp and the entry among the moving devices belong to the change into this status;
    // a call while the device is moving leaves both as they are.
    if (changeStatus(DeviceStatusCode::Moving, now)) {
        _loc_time = now;
        Model().SetMoveDevices(*_deviceToken);
    }
    recordStatus(now, {});
    callBackWaiters();
}

void Device::StartLoading(double now)
{
    startHandling(DeviceStatusCode::Loading, now);
}

void Device::StartUnloading(double now)
{
    startHandling(DeviceStatusCode::Unloading, now);
}

/// Called for every part, while the history keeps one record for the whole load.
void Device::startHandling(DeviceStatusCode status, double now)
{
    if (changeStatus(status, now))
        recordStatus(now, WorkPoint());
    // Outside the condition, since the buffer compares position and angle as well as status and
    // takes nothing that equals the last entry.
    outputToStatusBuffer(now);
}

void Device::StartResting(double now)
{
    goOffDuty(DeviceStatusCode::Resting, now);
}

void Device::FinishWorkTime(double now)
{
    goOffDuty(DeviceStatusCode::OutOfHours, now);
}

void Device::StartDayOff(double now)
{
    goOffDuty(DeviceStatusCode::DayOff, now);
}

void Device::goOffDuty(DeviceStatusCode status, double now)
{
    changeStatus(status, now);
    recordStatus(now, WorkPoint());
}

bool Device::TrySetStopStatus(DeviceStatusCode status, double now)
{
    // False tells the caller that nothing happened: the status is not an off-duty one, or the
    // device has it already.
    if (!IsOffDuty(status) || status == _deviceState)
        return false;
    goOffDuty(status, now);
    updateSuspendedActivityIfExist(now);
    return true;
}

void Device::SetLastStatus(double now)
{
    const Ptr<CommandInfo> command = IsWorking() || IsMaintenance() ? SelectedCommandInfo() : nullptr;
    const Symbol processId = command && command->DevActivity() ? command->DevActivity()->PostProcessId() : Symbol();
    // Goes straight to the history, so it is written even when `recordStatus` would hold back.
    History().SetStatus(_deviceState, WorkPoint(), processId, {}, nullptr, now, {}, true);
    if (_deviceState == DeviceStatusCode::Loading || _deviceState == DeviceStatusCode::Unloading)
        History().SetLoadedParts();
}

void Device::setStatus(DeviceStatusCode status, double now)
{
    _deviceState = status;
    History().SetStatusStartTime(now);
}

/// A status that goes on keeps its start time.
bool Device::changeStatus(DeviceStatusCode status, double now)
{
    // The answer lets callers limit a step to a real change, as `startHandling` does with its
    // record.
    if (status == _deviceState)
        return false;
    setStatus(status, now);
    return true;
}

void Device::recordStatus(double now, Symbol placeId, Symbol processId, Symbol attribute, bool counted)
{
    if (Model().IsRequiredStatusInfo())
        History().SetStatus(_deviceState, placeId, processId, {}, nullptr, now, attribute, false, counted);
}

// ---- Those who wait for a status

void Device::WaitFinishFiringUntilStartStatus(CpnTransition& waiter, DeviceStatusCode status)
{
    getWaitStatePstGuardTransitions(status).Add(&waiter);
}

TransitionSet& Device::getWaitStatePstGuardTransitions(DeviceStatusCode status)
{
    return _callbackPstGuards.GetOrAdd(status);
}

void Device::callBackWaiters()
{
    CallBackWaitPreGuardTransitions(_deviceState);
    CallBackWaitPstGuardTransitions(_deviceState);
}

void Device::CallBackWaitPreGuardTransitions(DeviceStatusCode status)
{
    if (const Ptr<TransitionSet> waiters = _callbackPreGuards.Find(status)) {
        Model().AddRestartTransitions(*waiters);
        // A registration serves once: a transition whose guard fails again has to register again.
        waiters->Clear();
    }
}

void Device::CallBackWaitPstGuardTransitions(DeviceStatusCode status)
{
    if (const Ptr<TransitionSet> waiters = _callbackPstGuards.Find(status)) {
        Model().AddResumeTransitions(*waiters);
        waiters->Clear();
    }
}

// ---- Results

/// Keeps what happens at a station between two snapshots, so that playback shows even a stop that takes no time. A run
/// without the status log takes no snapshots, and what it kept would only pile up.
void Device::outputToStatusBuffer(double now)
{
    if (!Model().Collects(models::ExecMode::StatusLog))
        return;
    // A negative start time sets no lower limit. With 100, a change at 40 is dropped and one at
    // 100 can be kept.
    const double startTime = Model().OutStartTime();
    if ((startTime >= 0 && now < startTime) || !GetStayStation())
        return;
    if (auto log = TryCreateDynamicItemLogIfRequired())
        _dynamicItemLogs.push_back(std::move(log.value()));
}

std::optional<models::DynamicItemLog> Device::TryCreateDynamicItemLogIfRequired()
{
    const int status = static_cast<int>(_deviceState);
    const Symbol owner = GetCurrentWorkPlaceOutputId(_agentInfo);
    if (_preStatus.IsSameStatus(status, owner, *_loc, _angle))
        return std::nullopt;

    models::DynamicItemLog log;
    log.Id = OutputId();
    log.Name = Name();
    log.LayoutId = GetCurrentLayoutId();
    const LayoutDesc layout = log.LayoutId.IsAbsent() ? LayoutDesc() : *Model().GetLayoutDescription(log.LayoutId);
    // Positions are relative to the layout: X 12.5 with a layout X of 10 and an alignment of 2
    // gives 5.
    log.X = RoundHalfEven((_loc->X() - layout.X) * layout.Alignment, RECORD_DECIMALS);
    log.Y = RoundHalfEven((_loc->Y() - layout.Y) * layout.Alignment, RECORD_DECIMALS);
    log.Angle = _angle;
    log.Owner = owner;
    log.PersonalId = _deviceToken->Id() == CpnToken::NO_ID ? models::IdText(""_sym) : _deviceToken->Id();
    log.Status = status;
    // Updated only when an entry is made, so the next comparison is with the last entry and not
    // with the last call.
    _preStatus.Update(status, owner, _angle, *_loc);
    return log;
}

std::string Device::DeviceKey() const
{
    // A device of no team works no working hours of a group, and is filed under no group's name.
    return fmt::format("{}.{}({})", Group() ? Group()->Name() : Symbol(), Name(), Id());
}

void Device::CalculateBaseResultOpRate(double endTime, std::array<double, 2>& sums) const
{
    const List<double> times =
        History().GetStatusSumTime(DEVICE_STATUS_COUNT, static_cast<int>(DeviceStatusCode::OutOfHours), endTime);
    // Adds to what the caller has gathered so far; counting one for each device in the second sum
    // allows a mean to be taken over them.
    sums[0] += times[static_cast<int>(DeviceStatusCode::Working)];
    sums[1] += 1;
}

void Device::createDeviceString(int number, std::string_view text, std::string& lines) const
{
    const Symbol moduleName = _agentInfo ? _agentInfo->Module() : Symbol();
    lines += fmt::format("2\t{}\t{}\t{}\t{}\t{}\t{}\t{}\r\n", OutputId(), _loc->ToString(), NumberText(_angle), text,
                         moduleName, _deviceToken->IdText(), number);
}

} // namespace quorvik::engine
