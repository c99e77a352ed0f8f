#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>

namespace quorvik::local_service {

/// Passes the service's log messages on, but a message that repeats within a window only a few times, and no more
/// than a bounded number of lines in any window, so that no client can make the log grow faster than that bound. What
/// was left out is told in one line for each message once its window has passed, or when the log is flushed.
class RepeatBoundedLog
{
public:
    using Clock = std::chrono::steady_clock;

    struct Limits
    {
        Clock::duration Window = std::chrono::seconds(10);
        /// How often one message is written within a window.
        std::size_t SameMessage = 3;
        /// How many lines are written within a window in all, beside the lines that tell what was left out.
        std::size_t AllMessages = 50;
    };

    RepeatBoundedLog(Limits limits, std::function<void(const QString& line)> write);

    /// Writes the line, or counts it as left out.
    void Log(const QString& line, Clock::time_point now);
    /// Tells what was left out so far; a repeat after this is written again as a first one.
    void Flush();

private:
    void tellLeftOut();

    const Limits limits_;
    const std::function<void(const QString&)> write_;
    std::mutex mutex_;
    Clock::time_point windowStart_{};
    bool started_ = false;
    std::size_t written_ = 0;
    /// How often each line written in the window came, written or not; only lines that were written are kept, so the
    /// map holds at most as many as a window writes.
    std::map<QString, std::size_t> seen_;
    /// Lines left out for the window's bound rather than as repeats.
    std::size_t leftOutOther_ = 0;
};

/// Sends Qt's messages through a RepeatBoundedLog that writes to standard error, until the returned guard ends; it
/// then tells what was left out and puts the earlier handler back.
class BoundedServiceLog
{
public:
    explicit BoundedServiceLog(RepeatBoundedLog::Limits limits = {});
    ~BoundedServiceLog();
    BoundedServiceLog(const BoundedServiceLog&) = delete;
    BoundedServiceLog& operator=(const BoundedServiceLog&) = delete;

private:
    RepeatBoundedLog log_;
    QtMessageHandler previous_;
};

} // namespace quorvik::local_service
