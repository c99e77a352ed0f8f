/*
 * Feeds the log limiter time points made up by each test instead of a real clock, so a window of
 * seconds passes without waiting, and compares the lines handed to its callback with those
 * expected.
 */
#include "server/repeat_bounded_log.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quorvik::local_service {
namespace {

using namespace std::chrono_literals;
using Clock = RepeatBoundedLog::Clock;

struct Written
{
    QStringList lines;
    // Declared after the list its callback appends to, so the list is built first and destroyed
    // last.
    RepeatBoundedLog log;

    // The callback holds this object's address, so the object must stay where it was built.
    explicit Written(RepeatBoundedLog::Limits limits = {})
        : log(limits, [this](const QString& line) { lines.append(line); })
    {
    }
};

const QString closedRead = QStringLiteral("QIODevice::read (QTcpSocket): device not open");

TEST(RepeatBoundedLogTest, AFloodOfOneMessageWritesAFewLinesAndThenHowManyWereLeftOut)
{
    Written written;
    const Clock::time_point start{};
    for (int index = 0; index < 100'000; ++index)
        written.log.Log(closedRead, start + std::chrono::microseconds(index)); // all within 0.1 s
    EXPECT_EQ(written.lines, QStringList(3, closedRead));

    // The window has passed: the count comes, and the message is written again as a first one.
    written.log.Log(closedRead, start + 10s);
    // 100,000 calls less the 3 written leave 99,997; the call at 10 s opens a new window and is
    // not counted.
    EXPECT_EQ(written.lines.mid(3),
              (QStringList{QStringLiteral("(99997 more times within 10 s: %1)").arg(closedRead), closedRead}));
}

TEST(RepeatBoundedLogTest, OneOffMessagesAppearWholeAndInOrder)
{
    Written written;
    const QStringList messages{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
    for (const QString& message : messages)
        written.log.Log(message, Clock::time_point{});
    // The second "a" is below the limit for repeats, so flushing has no count to add.
    written.log.Flush();
    EXPECT_EQ(written.lines, messages);
}

TEST(RepeatBoundedLogTest, ManyDifferentMessagesAreBoundedInAWindowToo)
{
    Written written({.Window = 10s, .SameMessage = 3, .AllMessages = 50});
    // The last message comes at 9.999 s, just inside the window, and no text repeats, so only the
    // total of 50 applies.
    for (int index = 0; index < 10'000; ++index)
        written.log.Log(QStringLiteral("connection %1 reset").arg(index), Clock::time_point{} + 1ms * index);
    ASSERT_EQ(written.lines.size(), 50);
    EXPECT_EQ(written.lines.back(), QStringLiteral("connection 49 reset"));
    // No later message closes the window, so the flush brings out the count: 10,000 - 50 = 9,950.
    written.log.Flush();
    ASSERT_EQ(written.lines.size(), 51);
    EXPECT_EQ(written.lines.back(), QStringLiteral("(9950 other messages left out within 10 s)"));
}

TEST(RepeatBoundedLogTest, AMessageRepeatedSlowerThanTheWindowIsAlwaysWritten)
{
    Written written;
    for (int index = 0; index < 5; ++index)
        written.log.Log(closedRead, Clock::time_point{} + 11s * index);
    written.log.Flush();
    EXPECT_EQ(written.lines, QStringList(5, closedRead));
}

} // namespace
} // namespace quorvik::local_service
