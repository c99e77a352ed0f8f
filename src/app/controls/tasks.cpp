/*
 * Runs operations that nobody waits for and passes what they throw, except OwnerGone, to one
 * process-wide handler or, while none is set, to Qt's warning log.
 */
#include "app/controls/tasks.h"

#include <QtGlobal>

namespace quorvik::app {
namespace {

Tasks::ErrorHandler& errorHandler()
{
    static Tasks::ErrorHandler handler;
    return handler;
}

} // namespace

void Tasks::SetErrorHandler(ErrorHandler handler)
{
    errorHandler() = std::move(handler);
}

void Tasks::ReportError(std::exception_ptr error)
{
    if (errorHandler()) {
        errorHandler()(error);
        return;
    }
    // An exception_ptr shows its message only when rethrown, so it must not be null here.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        qWarning("Unhandled error in an operation: %s", failure.what());
    } catch (...) {
        qWarning("Unhandled error in an operation.");
    }
}

void Tasks::Spawn(QObject* owner, QCoro::Task<> task, std::function<void()> done)
{
    run(QPointer<QObject>(owner), std::move(task), std::move(done));
}

// Arguments are taken by value so that they live in the coroutine frame after Spawn returns. What
// `done` throws is caught here too.
QCoro::Task<> Tasks::run(QPointer<QObject> owner, QCoro::Task<> task, std::function<void()> done)
{
    try {
        co_await std::move(task);
        if (owner && done)
            done();
    } catch (const OwnerGone&) {
    } catch (...) {
        ReportError(std::current_exception());
    }
}

} // namespace quorvik::app
