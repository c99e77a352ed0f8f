#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace quorvik::app {

/// Thrown into a waiting operation whose widget has gone while it waited; Spawn drops it silently.
class OwnerGone : public std::exception
{
public:
    const char* what() const noexcept override { return "The window of this operation has been closed."; }
};

/// Ties operations that wait (QCoro tasks) to the widget they work for.
///
/// An operation is started with Spawn and awaits through Guard: when the widget has been destroyed by the time
/// a wait ends, Guard throws OwnerGone, the operation unwinds without touching the widget and Spawn swallows it.
/// Any other exception goes to the handler set with SetErrorHandler (the shell's exception log).
class Tasks
{
public:
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    static void SetErrorHandler(ErrorHandler handler);
    static void ReportError(std::exception_ptr error);

    /// Awaits `task` and throws OwnerGone when `owner` was destroyed meanwhile.
    template <class T>
    static QCoro::Task<T> Guard(QObject* owner, QCoro::Task<T> task)
    {
        QPointer<QObject> alive(owner);
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (!alive)
                throw OwnerGone();
        } else {
            T result = co_await std::move(task);
            if (!alive)
                throw OwnerGone();
            co_return result;
        }
    }

    /// Throws OwnerGone when `owner` has been destroyed.
    static void EnsureAlive(const QPointer<QObject>& owner)
    {
        if (!owner)
            throw OwnerGone();
    }

    /// Runs an operation to its end without waiting for it; `done` receives its result while `owner` lives.
    static void Spawn(QObject* owner, QCoro::Task<> task, std::function<void()> done = {});

    template <class T>
    static void Spawn(QObject* owner, QCoro::Task<T> task, std::function<void(T)> done)
    {
        run(QPointer<QObject>(owner), std::move(task), std::move(done));
    }

private:
    static QCoro::Task<> run(QPointer<QObject> owner, QCoro::Task<> task, std::function<void()> done);

    template <class T>
    static QCoro::Task<> run(QPointer<QObject> owner, QCoro::Task<T> task, std::function<void(T)> done)
    {
        try {
            T result = co_await std::move(task);
            if (owner && done)
                done(std::move(result));
        } catch (const OwnerGone&) {
        } catch (...) {
            ReportError(std::current_exception());
        }
    }
};

} // namespace quorvik::app
