#include "service_fixture.h"

#include "service/signal_wait.h"

#include <QTimer>

#include <memory>

namespace quorvik::service::testing {
namespace {

/// Ends `ended` once the wait is over; nobody awaits it, as nobody awaits a connection's reconnect loop.
QCoro::Task<> pauseOf(QObject* owner, std::chrono::milliseconds timeout, bool& ended)
{
    co_await OwnedWait(owner, timeout);
    ended = true;
}

QCoro::Task<> signalWait(QTimer* sender, std::chrono::milliseconds timeout, std::optional<bool>& arrived)
{
    auto waiting = WaitForSignalWhileAlive(sender, &QTimer::objectNameChanged, timeout);
    arrived = co_await std::move(waiting);
}

TEST(OwnedWait, EndsWhenItsTimeHasPassed)
{
    QObject owner;
    bool ended = false;
    pauseOf(&owner, 20ms, ended);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(WaitUntil([&] { return ended; }));
}

/// A pause of an hour ends as its owner goes, with no event loop turning, so that the loop's frame is freed.
TEST(OwnedWait, EndsAtOnceWhenItsOwnerIsDestroyed)
{
    auto owner = std::make_unique<QObject>();
    bool ended = false;
    pauseOf(owner.get(), std::chrono::hours(1), ended);
    EXPECT_FALSE(ended);
    owner.reset();
    EXPECT_TRUE(ended);

    bool atOnce = false;
    pauseOf(nullptr, std::chrono::hours(1), atOnce);
    EXPECT_TRUE(atOnce) << "a wait whose owner is already gone does not begin";
}

TEST(OwnedWait, ASignalWaitEndsWithTheSignalOrWithItsSender)
{
    auto sender = std::make_unique<QTimer>();
    std::optional<bool> arrived;
    signalWait(sender.get(), std::chrono::hours(1), arrived);
    sender->setObjectName("greeted");
    EXPECT_TRUE(WaitUntil([&] { return arrived.has_value(); }));
    EXPECT_EQ(arrived, true);

    arrived.reset();
    signalWait(sender.get(), 20ms, arrived);
    EXPECT_TRUE(WaitUntil([&] { return arrived.has_value(); }));
    EXPECT_EQ(arrived, false);

    arrived.reset();
    signalWait(sender.get(), std::chrono::hours(1), arrived);
    sender.reset();
    EXPECT_EQ(arrived, false);
}

} // namespace
} // namespace quorvik::service::testing
