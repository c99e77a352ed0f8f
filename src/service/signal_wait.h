#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>

namespace quorvik::service {

/// A pause of a loop that belongs to `owner`: it ends when `timeout` has passed, when `Timer()` is started anew and
/// fires, or at once when the owner is destroyed. The loop then finds its owner gone and ends, and its frame is freed,
/// even where no event loop runs again to fire a timer, as at the end of a program.
class OwnedWait
{
public:
    OwnedWait(QObject* owner, std::chrono::milliseconds timeout) : _state(std::make_unique<State>(owner, timeout)) {}

    QTimer& Timer() { return _state->timer; }

    bool await_ready() const noexcept { return _state->owner.isNull(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        State* state = _state.get();
        const auto wake = [state, waiting] {
            // The coroutine may end and free this wait as soon as it is resumed.
            QObject::disconnect(state->fired);
            QObject::disconnect(state->gone);
            state->timer.stop();
            waiting.resume();
        };
        state->fired = QObject::connect(&state->timer, &QTimer::timeout, &state->timer, wake);
        state->gone = QObject::connect(state->owner.data(), &QObject::destroyed, &state->timer, wake);
        state->timer.start(state->timeout);
    }
    void await_resume() const noexcept {}

private:
    struct State
    {
        State(QObject* owner, std::chrono::milliseconds timeout) : owner(owner), timeout(timeout)
        {
            timer.setSingleShot(true);
        }

        QPointer<QObject> owner;
        std::chrono::milliseconds timeout;
        QTimer timer;
        QMetaObject::Connection fired;
        QMetaObject::Connection gone;
    };

    std::unique_ptr<State> _state;
};

/// Waits until `sender` emits `signal` or `timeout` has passed, true when the signal came, as a pause of a loop that
/// belongs to `owner`: the wait ends at once, with false, when the owner is destroyed.
///
/// The wait owns everything it connects, so a late or repeated signal, or a sender that is destroyed meanwhile, cannot
/// reach a wait that has already ended.
template <class Sender, class Signal>
QCoro::Task<bool> WaitForSignalWhileAlive(QObject* owner, Sender* sender, Signal signal,
                                          std::chrono::milliseconds timeout)
{
    OwnedWait wait(owner, timeout);
    QTimer* wake = &wait.Timer();
    bool arrived = false;
    QObject::connect(sender, signal, wake, [&arrived, wake] {
        arrived = true;
        wake->start(0);
    });
    co_await std::move(wait);
    co_return arrived;
}

/// A wait for a signal of the object whose loop waits: it ends, with false, as soon as `sender` is destroyed.
template <class Sender, class Signal>
QCoro::Task<bool> WaitForSignalWhileAlive(Sender* sender, Signal signal, std::chrono::milliseconds timeout)
{
    return WaitForSignalWhileAlive(sender, sender, signal, timeout);
}

} // namespace quorvik::service
