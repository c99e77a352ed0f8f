#pragma once

#include "engine/kernel/cpn_calendar.h"
#include "engine/kernel/cpn_transition.h"

#include <deque>
#include <functional>
#include <limits>
#include <stop_token>

namespace quorvik::engine {

/// The discrete-event executive: it owns the clock and the calendar of one run, and drives a model through it.
class CpnKernel final : public CpnTransitionListener
{
public:
    /// Receives the simulated time.
    using SendMessage = std::function<void(double)>;

    /// Attaches itself to the model, which must outlive it, and to the transitions that the model holds now.
    CpnKernel(CpnModel& model, double startTime);
    CpnKernel(const CpnKernel&) = delete;
    CpnKernel& operator=(const CpnKernel&) = delete;
    ~CpnKernel();

    CpnModel& Model() const { return _model; }
    const CpnCalendar& Calendar() const { return _calendar; }
    double SystemClock() const { return _systemClock; }
    /// How many events in a row may leave the clock standing before the run is given up.
    void SetWatchdogLimit(int limit) { _watchdogLimit = limit; }

    /// Runs until the model's period is over or nothing more can happen, and has the model complete its result.
    ///
    /// `progress` is called at the start and then every few seconds. After a cancellation or any other error the
    /// result stays incomplete.
    void Simulate(const std::stop_token& cancellation, const SendMessage& progress);
    /// Whether the run ended before its period because no event was left: nothing in the net could happen any more.
    bool RanOutOfEvents() const { return _ranOutOfEvents; }
    /// Ends the run from within an event once it is cancelled: a few loops of one event, such as a path search among
    /// thousands of ports, can take seconds.
    void ThrowIfCancelled() const;

    /// Has `routine` called at the absolute `time`, in calendar lane `order`.
    void ScheduleTimeEvent(CpnTimeEventHandler routine, double time, int order);
    void ScheduleFiringEvent(CpnTransition& sender, double tactTime, int order) override;
    void ResumeFiring(CpnTransition& sender, double now) override;
    void RestartFiring(CpnTransition& sender, double now) override;

private:
    void runEvents(const std::stop_token& cancellation, const SendMessage& progress);
    /// Counts the events of one instant, and fails once they pass the limit.
    void feedWatchdog()
    {
        if (_systemClock != _watchdogClock) {
            _watchdogClock = _systemClock;
            _watchdogCount = 0;
        } else if (_watchdogCount++ >= _watchdogLimit) [[unlikely]] {
            failWatchdog();
        }
    }
    [[noreturn, gnu::cold]] void failWatchdog() const;
    /// False when the event has left the net as it was, so that there is nothing to evaluate.
    bool handleFiringEvent(const CpnEventRecord& record);
    void handleTimerEvent(const CpnEventRecord& record);
    void letFollowersRetry(CpnTransition& transition);
    void reschedule(CpnEventRecord record);
    void finishWaiter(CpnTransition& waiter, CpnTransition& notifier, double now);

    CpnModel& _model;
    CpnCalendar _calendar;
    double _systemClock;
    bool _ranOutOfEvents = false;

    // The calendar's records only point at their routines, which keeps them small and plain to move about.
    std::deque<CpnTimeEventHandler> _routines;
    List<Ptr<CpnTimeEventHandler>> _spareRoutines;
    std::stop_token _cancellation;

    double _watchdogClock;
    int _watchdogCount = 0;
    int _watchdogLimit = std::numeric_limits<int>::max() - 1;
};

/// The same for the run of `model`, if it is being run.
void ThrowIfRunCancelled(const CpnModel& model);

} // namespace quorvik::engine
