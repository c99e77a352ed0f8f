/*
 * Thins out repeated log lines and bounds how many are written in a window of time, then hooks
 * that into Qt's message handler. Qt calls the handler, which formats the message and passes it to
 * the installed log, and that writes to standard error or counts. No timer runs: a window is
 * closed by the first line that comes after it, or by a flush. The counters are guarded by one
 * mutex, which is held while a line is written, so the write function must not log through the
 * same object.
 */
#include "server/repeat_bounded_log.h"

#include <QLoggingCategory>

#include <atomic>
#include <cstdio>
#include <utility>

namespace quorvik::local_service {

RepeatBoundedLog::RepeatBoundedLog(Limits limits, std::function<void(const QString& line)> write)
    : limits_(limits), write_(std::move(write))
{
}

void RepeatBoundedLog::Log(const QString& line, Clock::time_point now)
{
    const std::scoped_lock lock(mutex_);
    if (!started_ || now - windowStart_ >= limits_.Window) {
        tellLeftOut();
        windowStart_ = now;
        started_ = true;
    }
    const auto found = seen_.find(line);
    if (found != seen_.end()) {
        // With SameMessage at 3, a line that comes five times is written three times, and the
        // summary tells of 5 - 3 = 2 more.
        if (++found->second > limits_.SameMessage)
            return;
        if (written_ < limits_.AllMessages) {
            ++written_;
            write_(line);
        } else {
            ++leftOutOther_;
        }
        return;
    }
    // A new line past the bound is not remembered, so its repeats count here too and the map stays
    // small.
    if (written_ >= limits_.AllMessages) {
        ++leftOutOther_;
        return;
    }
    ++written_;
    seen_.emplace(line, 1);
    write_(line);
}

void RepeatBoundedLog::Flush()
{
    const std::scoped_lock lock(mutex_);
    tellLeftOut();
    started_ = false;
}

// Must be called with the mutex held; it also resets the counts for the next window.
void RepeatBoundedLog::tellLeftOut()
{
    for (const auto& [line, times] : seen_) {
        if (times > limits_.SameMessage)
            write_(QStringLiteral("(%1 more times within %2 s: %3)")
                       .arg(times - limits_.SameMessage)
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(limits_.Window).count())
                       .arg(line));
    }
    if (leftOutOther_ > 0)
        write_(QStringLiteral("(%1 other messages left out within %2 s)")
                   .arg(leftOutOther_)
                   .arg(std::chrono::duration_cast<std::chrono::seconds>(limits_.Window).count()));
    seen_.clear();
    leftOutOther_ = 0;
    written_ = 0;
}

namespace {

std::atomic<RepeatBoundedLog*> installed = nullptr;

void writeToStandardError(const QString& line)
{
    const QByteArray bytes = line.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void boundedHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString line = qFormatLogMessage(type, context, message);
    // A fatal message is the last one: it is always written.
    RepeatBoundedLog* log = installed.load();
    if (type == QtFatalMsg || log == nullptr)
        writeToStandardError(line);
    else
        log->Log(line, RepeatBoundedLog::Clock::now());
}

} // namespace

BoundedServiceLog::BoundedServiceLog(RepeatBoundedLog::Limits limits)
    : log_(limits, writeToStandardError), previous_(nullptr)
{
    // Set before the handler is installed, so that its first message already finds the log.
    installed = &log_;
    previous_ = qInstallMessageHandler(boundedHandler);
}

BoundedServiceLog::~BoundedServiceLog()
{
    // The earlier handler comes back first, so that new messages no longer head for the log while
    // it is flushed and destroyed.
    qInstallMessageHandler(previous_);
    installed = nullptr;
    log_.Flush();
}

} // namespace quorvik::local_service
