#include "engine/kernel/cpn_kernel.h"

#include "base/cancellation.h"
#include "base/number_text.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace quorvik::engine {
namespace {

constexpr std::chrono::seconds PROGRESS_INTERVAL{5};
/// Events between two looks at the wall clock for the progress report: a few microseconds of a run.
constexpr int EVENTS_BETWEEN_CLOCK_LOOKS = 256;

/// The wall clock is read often, and the system's coarse one costs a fraction of the exact one.
std::chrono::nanoseconds wallClock()
{
#ifdef CLOCK_MONOTONIC_COARSE
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#else
    return std::chrono::steady_clock::now().time_since_epoch();
#endif
}

} // namespace

CpnKernel::CpnKernel(CpnModel& model, double startTime)
    : _model(model), _systemClock(startTime), _watchdogClock(startTime)
{
    _model.SetKernel(this);
    _model.SetTransitionListener(this);
}

CpnKernel::~CpnKernel()
{
    if (_model.Kernel() != this)
        return;
    _model.SetKernel(nullptr);
    _model.SetTransitionListener(nullptr);
}

void CpnKernel::Simulate(const std::stop_token& cancellation, const SendMessage& progress)
{
    _cancellation = cancellation;
    _model.UseRandomizer();
    progress(_systemClock);
    _model.InitializeSettings(_systemClock);
    _model.ProcessAll(_systemClock);
    runEvents(cancellation, progress);
    _model.OutputRenderingResult(_systemClock);
}

void CpnKernel::runEvents(const std::stop_token& cancellation, const SendMessage& progress)
{
    auto nextReport = wallClock() + PROGRESS_INTERVAL;
    int eventsToClockLook = EVENTS_BETWEEN_CLOCK_LOOKS;
    while (_calendar.Count() > 0) {
        // A work that would be begun again and again at this instant has stopped the run; the clock stays here.
        if (_model.EndlessWorkFound())
            return;
        quorvik::ThrowIfCancelled(cancellation);
        if (--eventsToClockLook == 0) {
            eventsToClockLook = EVENTS_BETWEEN_CLOCK_LOOKS;
            if (const auto now = wallClock(); now >= nextReport) {
                progress(_systemClock);
                nextReport = now + PROGRESS_INTERVAL;
            }
        }

        const CpnEventRecord record = _calendar.Dequeue();
        if (record.Time != _systemClock) {
            // The previous event, or the start of the run, is news to the first sample.
            bool isChanged = true;
            _model.OutputReactorResult(record.Time, _systemClock, isChanged);
            if (_model.IsPastEnd(record.Time)) {
                _systemClock = _model.Period();
                return;
            }
        }
        feedWatchdog();

        bool isFinished = true;
        if (record.Code == CpnEventCode::TimerEvent)
            handleTimerEvent(record);
        else
            isFinished = handleFiringEvent(record);
        _model.NoteStep();
        if (!isFinished)
            continue;
        _model.PostTreatment(_systemClock);
    }
    _ranOutOfEvents = true;
}

void CpnKernel::ThrowIfCancelled() const
{
    quorvik::ThrowIfCancelled(_cancellation);
}

void ThrowIfRunCancelled(const CpnModel& model)
{
    if (const Ptr<CpnKernel> kernel = model.Kernel())
        kernel->ThrowIfCancelled();
}

void CpnKernel::failWatchdog() const
{
    throw Error("Watchdog error.\r\nSystemClock:" + NumberText(_systemClock));
}

bool CpnKernel::handleFiringEvent(const CpnEventRecord& record)
{
    CpnTransition& transition = *record.Transition;
    // The clock follows the post-guard, which is told the time but finds the model's clock still at the last event.
    const CpnGuardCode answer = transition.PostGuard(record.Time);
    _systemClock = record.Time;

    switch (answer) {
    case CpnGuardCode::DisableFinishFiring1:
        letFollowersRetry(transition);
        return false;
    case CpnGuardCode::DisableFinishFiring2:
        reschedule(record);
        letFollowersRetry(transition);
        return false;
    case CpnGuardCode::DisableFinishFiring3:
        transition.FinishFiring(_model);
        letFollowersRetry(transition);
        if (transition.PreGuard(_systemClock) != CpnGuardCode::EnableStartFiring)
            return true;
        transition.SetState(CpnTransitionStateCode::Firing);
        reschedule(record);
        return false;
    default:
        transition.FinishFiring(_model);
        transition.NotifyFinishFiring(_systemClock);
        _model.SetFinishEventElement(transition);
        return true;
    }
}

void CpnKernel::handleTimerEvent(const CpnEventRecord& record)
{
    _systemClock = record.Time;
    if (const CpnTimeEventHandler& routine = *record.Routine)
        routine(_systemClock);
    _spareRoutines.push_back(record.Routine);
}

void CpnKernel::letFollowersRetry(CpnTransition& transition)
{
    transition.NotifyEvaluateFinishFiring(_systemClock);
    _model.ResumeFiringTransition();
}

void CpnKernel::reschedule(CpnEventRecord record)
{
    record.Time += record.Transition->FiringTime();
    _calendar.Enqueue(record);
}

void CpnKernel::ScheduleTimeEvent(CpnTimeEventHandler routine, double time, int order)
{
    if (_spareRoutines.empty())
        _spareRoutines.push_back(&_routines.emplace_back());
    const Ptr<CpnTimeEventHandler> kept = _spareRoutines.back();
    _calendar.Enqueue({.Code = CpnEventCode::TimerEvent, .Order = order, .Time = time, .Routine = kept});
    *kept = std::move(routine);
    _spareRoutines.pop_back();
}

void CpnKernel::ScheduleFiringEvent(CpnTransition& sender, double tactTime, int order)
{
    _model.NoteStep();
    _calendar.Enqueue(
        {.Code = CpnEventCode::FiringEvent, .Order = order, .Time = _systemClock + tactTime, .Transition = &sender});
}

void CpnKernel::ResumeFiring(CpnTransition& sender, double now)
{
    // A waiter that finishes notifies its own waiters in turn, and they may leave this list while it is walked.
    List<Ptr<CpnTransition>>& waiters = sender.ResumeTransitions();
    for (int index = waiters.Count() - 1; index >= 0; index = std::min(index, waiters.Count()) - 1) {
        CpnTransition& waiter = *waiters[index];
        if (waiter.PostGuard(now) == CpnGuardCode::EnableFinishFiring)
            finishWaiter(waiter, sender, now);
        if (waiter.WaitingTrans() != &sender)
            waiters.Remove(&waiter);
    }

    sender.ReleaseRestartTransitions([this](CpnTransition& restart) { _model.QueueTransition(restart); });

    RestartFiring(sender, now);
}

void CpnKernel::finishWaiter(CpnTransition& waiter, CpnTransition& notifier, double now)
{
    waiter.FinishFiring(_model);
    waiter.NotifyFinishFiring(now);
    waiter.SetWaitingTrans(nullptr);
    _model.SetFinishEventElement(waiter);

    // A registration left behind would let a later notification cut the waiter's next firing short.
    for (const Ptr<CpnTransition> other : waiter.WaitingTargetTrans()) {
        if (other != &notifier)
            other->RemoveWaitFinish(waiter);
    }
    waiter.WaitingTargetTrans().clear();
}

void CpnKernel::RestartFiring(CpnTransition& sender, double /*now*/)
{
    _model.AddResumeTransitions(sender.ReEvaTransitions());
    sender.ReEvaTransitions().clear();
}

} // namespace quorvik::engine
