#pragma once

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace quorvik::service {

/// Waits until `sender` emits `signal` or `timeout` has passed; true when the signal came.
///
/// The wait owns everything it connects, so a late or repeated signal, or a sender that is destroyed meanwhile, cannot
/// reach a wait that has already ended.
template <class Sender, class Signal>
QCoro::Task<bool> WaitForSignal(Sender* sender, Signal signal, std::chrono::milliseconds timeout)
{
    QTimer wake;
    wake.setSingleShot(true);
    bool arrived = false;
    QObject::connect(sender, signal, &wake, [&arrived, &wake] {
        arrived = true;
        wake.start(0);
    });
    wake.start(timeout);
    co_await wake;
    co_return arrived;
}

} // namespace quorvik::service
