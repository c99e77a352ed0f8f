/*
 * Decides, when a device has finished an operation, whether its instruction goes back to the
 * controller or the device carries on, and with which activity. isEnableFinishCmnd leads through
 * the station or transport check to isFinishedCmnds, which lets a job choose the next activity
 * and, failing that, the sequence. The choice is passed on through the command, whose activity is
 * empty when nothing follows, and through _isEnableAct. The position in the work is held in
 * _cmndItr, _jobId, _jobItr and _execCount, which another device can take over.
 */
#include "engine/elements/transport/devices/device.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/elements/production/work_units/act_sequencer.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

// The fields of a sequence entry, "SQ,order,count".
constexpr int ORDER_FIELD = 1;
constexpr int COUNT_FIELD = 2;

Error sequenceError(const Error& cause, const Activity& activity, const List<std::string>& entries)
{
    // A station activity is named by its first command, so it must have at least one.
    const std::string owner = activity.IsTransportWork() ? "Transport Activity"
                                                         : fmt::format("Station Activity({}-{})",
                                                                       activity.DeviceCmnds().front()->WorkPlaceId(),
                                                                       activity.PostProcessId());
    return Error(fmt::format("{}:{}\r\nWorkerBehavior \"{}\" of {} {}", ErrorResources::SyntaxError, cause.what(),
                             fmt::join(entries, ","), owner, ErrorResources::IsNotCorrect));
}

/// A timed transport that loads learns at its loads whether its start was served. One that loads nothing, such as a
/// trip to a station, has served it by its end.
bool servesItsStartByGoing(const Activity& activity)
{
    return std::ranges::none_of(activity.DeviceCmnds(),
                                [](const Ref<DeviceCommand>& command) { return command->Task() == TaskCode::LOAD; });
}

} // namespace

// ---- Whether the instruction goes back to the controller

/// False when the device goes on: with the same activity, or with the one that `command` now names.
bool Device::isEnableFinishCmnd(CommandInfo& command, double now)
{
    // This test comes first, so a waiting activity gets in even while the present one has commands
    // left. The device's status is saved before the command changes its activity.
    if (command.HasQueueJumpingActivity()) {
        _suspendStatus.SaveCurrentStatus(*this);
        command.TakeOverActivity();
        Model().EvaluateDevControllerDispatchTransition();
        return false;
    }
    const Activity& activity = *command.DevActivity();
    if (activity.IsStationActivity())
        return isEnableFinishSlaveWork(now, command);
    return activity.IsTransportWork() && isEnableFinishTranfer(now, command);
}

bool Device::isEnableFinishSlaveWork(double now, CommandInfo& command)
{
    // The order matters: isFinishedCmnds resets the cursor and picks new work, so it may run only
    // when no command is left.
    return !hasCommandsLeft(*command.DevActivity()) && isFinishedCmnds(now, command);
}

bool Device::isEnableFinishTranfer(double now, CommandInfo& command)
{
    Activity& activity = *command.DevActivity();
    if (hasCommandsLeft(activity)) {
        // Parts on board are delivered even after hours. An empty device stops, and repeats the command afterwards.
        if (!PlaceAt(PLACE_HOLD).IsEmpty() || !isOffDutyAt(now))
            return false;
        _isEnableAct = false;
        leaveForBreak(command, now);
        _operations.Clear();
        // The cursor already points past the command that was parsed: if command 1 is under way it
        // stands at 2, and going back to 1 has the command parsed again. The queue must be empty
        // for that, since getOperation parses only then.
        --_cmndItr;
        _isEndedMoving = true;
        return true;
    }

    if (_bUpdate || servesItsStartByGoing(activity))
        Model().ActManager().UpdateTransferCauseCondition(activity, now);
    _bUpdate = false;
    // Has to come before isFinishedCmnds, where the job compares _execCount with the number of
    // times its step is due. Station work is counted in IsBreakTarget instead.
    UpdateActivityExecCount(activity, command.ActivityIndex());
    return isFinishedCmnds(now, command);
}

/// The activity is done; the job or the sequence may have another.
bool Device::isFinishedCmnds(double now, CommandInfo& command)
{
    Activity& activity = *command.DevActivity();
    if (activity.IsTransportWork())
        activity.UpdateChargedDevices(*this, command.ActivityIndex(), GetWorkGroupNextFinishMode(now));
    _cmndItr = 0;
    _isEnableAct.reset();

    // Suspended work stays the command's activity, and neither job nor sequence moves on.
    if (activity.IsSuspendingDevice(*this, command.ActivityIndex())) {
        if (activity.IsMasterWork())
            _suspendStatus.SaveCurrentStatus(*this);
        return true;
    }

    activity.SetTargetUnitIndex(CommandInfo::NO_INDEX);
    // The job is asked first; the sequence returns at once if the command still has an activity
    // afterwards.
    updateTargetJobActivity(now, command, _isEnableAct);
    updateTargetSequencer(now, command, _isEnableAct);
    if (!command.DevActivity())
        return true;
    if (!isOffDutyAt(now))
        return false;
    // The next activity is already chosen, but the device is off duty, so it is suspended at once
    // and the instruction goes back.
    leaveForBreak(command, now);
    return true;
}

void Device::chargeWith(Activity& activity, CommandInfo& command)
{
    const int unitIndex = activity.GetJobRequireActCoreIndex();
    command.SetActivity(activity);
    command.SetActivityIndex(unitIndex);
    activity.AddCharger(*this, unitIndex);
}

void Device::UpdateActivityExecCount(Activity& activity, int unitIndex, std::optional<bool> suspending)
{
    const bool isSuspending = suspending ? suspending.value() : activity.IsSuspendingDevice(*this, unitIndex);
    // _execCount counts runs of one activity in a row: two runs of A give 2, a run of B then gives
    // 1, and A starts again at 1. The activity's own total goes on regardless. A suspended run
    // adds to neither.
    if (_preActivity.Get() != &activity) {
        _preActivity = activity;
        _execCount = 0;
    }
    if (!isSuspending) {
        ++_execCount;
        activity.SetExecCount(activity.ExecCount() + 1);
    }
    if (HasSequencer() && _jobId.IsEmpty())
        _sequencer->Update(activity.Id(), isSuspending);
}

int Device::ExecCount() const
{
    // The sequencer's count takes precedence, even within a job. Without a sequencer, runs count
    // only inside a job.
    if (HasSequencer())
        return _sequencer->ExecCount();
    return _jobId.IsEmpty() ? 0 : _execCount;
}

bool Device::IsChargedForcedActivity() const
{
    // IsBreakTarget keeps a device at unfinished work that is not ready if this holds: the job
    // says to wait, or the sequence entry demands a count.
    if (!_jobId.IsEmpty())
        return currentJobStep().Type == JobType::Wait;
    if (!HasSequencer())
        return false;
    const Ptr<const ActFactor> current = GetItrSequence();
    return (current ? current : GetNextSequence())->NeedCount > 0;
}

// ---- Jobs

void Device::InitializeParam()
{
    // _preActivity and _operations are not touched here.
    _cmndItr = 0;
    _isEndedMoving = false;
    _jobId = {};
    _jobItr = 0;
    _execCount = 0;
    _loadTargets.Clear();
}

const JobFactor& Device::currentJobStep() const
{
    // Needs a job to be selected and _jobItr to lie within its steps.
    return (*Model().ActManager().GetJobActivities(_jobId))[_jobItr];
}

bool Device::IsSelectableJobActivity(const Activity& activity) const
{
    return _jobId.IsEmpty() || currentJobStep().DevActivity.Get() == &activity;
}

void Device::proceedJobItr()
{
    ++_jobItr;
    _execCount = 0;
}

void Device::updateTargetJobActivity(double now, CommandInfo& command, std::optional<bool>& decision)
{
    const Activity& finished = *command.DevActivity();
    // A device outside a job joins one through the activity it has just finished. That run is
    // already in _execCount, so it counts towards the step joined.
    if (finished.HasJob() && _jobId.IsEmpty())
        selectTargetJob(finished, _jobId, _jobItr);
    const Ptr<const List<JobFactor>> steps =
        finished.HasJob() ? Model().ActManager().GetJobActivities(_jobId) : nullptr;
    if (!steps) {
        command.ClearActivity();
        return;
    }

    while (_jobItr < steps->Count()) {
        const JobFactor& step = (*steps)[_jobItr];
        // With Times 3 and _execCount 1 the step is due again; at 3 it is over, and the loop goes
        // to the next step with the count back at 0.
        const bool isDue = _execCount < step.Times;
        if (isDue && takeJobStep(step, now, command, decision))
            return;
        command.ClearActivity();
        // A due Abort step that could not be taken ends the whole job, and so does running out of
        // steps. The command is left without an activity, which gives the sequence its turn.
        if ((isDue && step.Type == JobType::Abort) || _jobItr == steps->Count() - 1) {
            InitializeParam();
            return;
        }
        proceedJobItr();
    }
}

/// A step whose work is not ready is taken only if the job says to wait for it.
bool Device::takeJobStep(const JobFactor& step, double now, CommandInfo& command, std::optional<bool>& decision)
{
    Activity& activity = *step.DevActivity;
    const bool isReady = activity.IsEnableCommand(now);
    if (!isReady && (step.Type == JobType::Next || step.Type == JobType::Abort))
        return false;
    // Work that is not ready is charged all the same here, but the decision stays empty and no
    // parts are selected.
    chargeWith(activity, command);
    if (isReady) {
        activity.SelectChargeParts(0, _loadTargets);
        decision = true;
    }
    return true;
}

/// A job can be joined at any step that is not exclusive.
void Device::selectTargetJob(const Activity& activity, Symbol& jobId, int& step) const
{
    // Takes the first position found that is open. If there is none, jobId and step keep their
    // values.
    for (const auto& [id, positions] : *activity.Jobs()) {
        for (const int position : positions) {
            if (!Model().ActManager().GetJobFactor(id, position)->IsExclusive) {
                jobId = id;
                step = position;
                return;
            }
        }
    }
}

// ---- Sequences

bool Device::HasSequencer() const
{
    return _sequencer && !_sequencer->Factors().IsEmpty();
}

void Device::SetSequence(Activity& activity, Symbol deviceName, const List<std::string>& entries)
{
    // A sequencer without factors counts as none and is replaced.
    if (!HasSequencer())
        _sequencer = MakeRef<ActSequencer>();
    try {
        for (const std::string& entry : entries) {
            const List<std::string> fields = Split(entry, ',');
            const int order = ParseInt(fields[ORDER_FIELD]);
            // The entry "SQ,2,5" puts the activity at order 2 with a count of 5.
            _sequencer->InsertActFactor(activity, order, ParseInt(fields[COUNT_FIELD]), deviceName);
        }
    } catch (const Error& cause) {
        throw sequenceError(cause, activity, entries);
    }
}

void Device::SetSequenceParam(double now)
{
    if (HasSequencer())
        _sequencer->SetActivityParam(now);
}

bool Device::IsCompletedSelectSequence(double now) const
{
    return HasSequencer() && _sequencer->IsCompletedTime(now);
}

Ptr<Activity> Device::GetInitialSequence() const
{
    return HasSequencer() ? _sequencer->GetFirstActivity() : nullptr;
}

Ptr<const ActFactor> Device::GetItrSequence() const
{
    return HasSequencer() ? _sequencer->GetItrActFactor() : nullptr;
}

Ptr<const ActFactor> Device::GetNextSequence() const
{
    return HasSequencer() ? _sequencer->GetNextActFactor() : nullptr;
}

/// A job goes before the sequence.
void Device::updateTargetSequencer(double now, CommandInfo& command, std::optional<bool>& decision)
{
    if (command.DevActivity())
        return;
    command.ClearActivity();
    if (!HasSequencer())
        return;

    if (isFinishedPreSequence(now, decision)) {
        _sequencer->UpdateIterator();
        _sequencer->ResetExecCount();
        // Read before SetSequenceParam passes the present time to the sequencer. When it holds,
        // the command stays without an activity and isFinishedCmnds gives the instruction back.
        const bool hasTriedAll = IsCompletedSelectSequence(now);
        SetSequenceParam(now);
        if (hasTriedAll)
            return;
    }
    chargeWith(*_sequencer->GetItrActivity(), command);
}

/// An entry without a count is repeated for as long as its work is ready.
bool Device::isFinishedPreSequence(double now, std::optional<bool>& decision)
{
    // An empty result leaves the decision to whether the work is ready.
    if (const std::optional<bool> isCompleted = _sequencer->IsCompletedPreFactor())
        return isCompleted.value();
    Activity& activity = *_sequencer->GetItrActivity();
    if (!activity.IsEnableCommand(now))
        return true;
    activity.SelectChargeParts(_cmndItr, _loadTargets);
    decision = true;
    return false;
}

// ---- Work that was left unfinished

bool Device::IsPausedActivity(const Activity& activity) const
{
    // The device holds no command now, and this was the last activity it counted or left for a
    // break.
    return !SelectedCommandInfo() && _preActivity.Get() == &activity;
}

bool Device::IsSuspendingOtherActivity(const Activity& activity)
{
    return _preActivity && _preActivity.Get() != &activity && _preActivity->IsSuspendingDevice(*this);
}

void Device::TakeOverActivity(Activity& activity, Device& other)
{
    // If the other device did not pause at this activity, there is no progress to continue, and
    // the work starts from its first command.
    if (!other.IsPausedActivity(activity)) {
        InitializeParam();
        return;
    }
    _cmndItr = other._cmndItr;
    _jobId = other._jobId;
    _jobItr = other._jobItr;
    // Goes through ExecCount() so that a sequencer's count is carried over where the other device
    // has one.
    _execCount = other.ExecCount();
    _preActivity = other._preActivity;
    _loadTargets.Append(other._loadTargets);
    // Reset only after the copying, so that the other device gives up the position it has handed
    // over.
    other.InitializeParam();
}

void Device::TakeOverMasterWorkActivity(Device& other)
{
    // Reads the saved status, not the other device's live fields, which may already belong to
    // different work.
    DeviceSuspendStatus& saved = other._suspendStatus;
    _cmndItr = saved.CmndIterator;
    _jobId = saved.JobId;
    _jobItr = saved.JobIterator;
    _execCount = saved.ExecCount;
    _loadTargets.Append(saved.LoadTargets);
    saved.InitializeParam();
}

} // namespace quorvik::engine
