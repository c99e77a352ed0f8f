/*
 * Checks the three ways a spawned coroutine can end: its result reaches the callback, it stops
 * quietly because its owner was destroyed, or its exception reaches the error handler. A gate
 * object stands in for a slow operation, so the test decides when the wait is over.
 */
#include "app/controls/tasks.h"
#include "support/widgets/widget_fixture.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QTimer>

namespace quorvik::app {
namespace {

/// Completes when the test says so.
class Gate : public QObject
{
    Q_OBJECT

public:
    QCoro::Task<int> Wait()
    {
        auto opened = qCoro(this, &Gate::opened);
        co_await std::move(opened);
        co_return 7;
    }

Q_SIGNALS:
    void opened();
};

class TasksTest : public testing::WidgetFixture
{
protected:
    // The handler is static and captures a test's local variable by reference, so it must not
    // outlive that test.
    ~TasksTest() override { Tasks::SetErrorHandler({}); }
};

QCoro::Task<int> waitFor(QObject* owner, Gate& gate, bool& resumed)
{
    auto waiting = gate.Wait();
    const int value = co_await Tasks::Guard(owner, std::move(waiting));
    resumed = true;
    co_return value;
}

TEST_F(TasksTest, AnOperationEndsQuietlyWhenItsWidgetHasGone)
{
    Gate gate;
    auto* owner = new QObject();
    bool resumed = false;
    int result = 0;
    Tasks::Spawn<int>(owner, waitFor(owner, gate, resumed), [&](int value) { result = value; });
    // The owner goes while the coroutine still waits; opening the gate afterwards must neither run
    // the code behind the guard nor call the callback.
    delete owner;
    Q_EMIT gate.opened();
    Settle();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(result, 0);

    QObject alive;
    Tasks::Spawn<int>(&alive, waitFor(&alive, gate, resumed), [&](int value) { result = value; });
    Q_EMIT gate.opened();
    Settle();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(result, 7);
}

QCoro::Task<> failing()
{
    // Suspends once, so that the exception is thrown from the event loop, after Spawn has
    // returned.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    throw std::runtime_error("lost the connection");
}

TEST_F(TasksTest, OtherErrorsGoToTheHandler)
{
    std::string reported;
    Tasks::SetErrorHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            reported = failure.what();
        }
    });
    QObject owner;
    Tasks::Spawn(&owner, failing());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reported.empty(); }, 5000));
    EXPECT_EQ(reported, "lost the connection");
}

} // namespace
} // namespace quorvik::app

#include "tasks_test.moc"
