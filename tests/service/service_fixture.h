#pragma once

#include "server/local_service.h"
#include "service/qvk_service.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace quorvik::service::testing {

using namespace std::chrono_literals;

constexpr auto WAIT_LIMIT = 20s;

/// Runs the event loop until the task is done and hands back its result or raises its error. A task that takes longer
/// than `limit` fails the test.
template <class T>
T Await(QCoro::Task<T>&& task, std::chrono::milliseconds limit = WAIT_LIMIT)
{
    struct Holder
    {
        QEventLoop loop;
        bool done = false;
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    };
    auto holder = std::make_shared<Holder>();
    [](QCoro::Task<T> inner, std::shared_ptr<Holder> state) -> QCoro::Task<> {
        try {
            if constexpr (std::is_void_v<T>)
                co_await inner;
            else
                state->value = co_await inner;
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        state->loop.quit();
    }(std::move(task), holder);
    if (!holder->done) {
        QTimer::singleShot(limit, &holder->loop, [&] { holder->loop.quit(); });
        holder->loop.exec();
    }
    if (!holder->done)
        throw std::runtime_error("The task did not finish in time.");
    if (holder->error)
        std::rethrow_exception(holder->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*holder->value);
}

/// Runs the event loop until `done` holds; false when it never did within `limit`.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = WAIT_LIMIT);

/// Runs the event loop until every word that a stopped hub connection sent its server has been answered or has given
/// up, so that none is still in flight when a test ends.
void AwaitHubFarewells();

/// A server that takes requests and never answers, until their connections are broken off.
struct Silent
{
    QTcpServer server;
    void BreakOff()
    {
        while (QTcpSocket* socket = server.nextPendingConnection())
            socket->abort();
        server.close();
    }
};

/// A server that takes requests whole and answers each only when the test tells it to, so that their answers come in
/// the order it chooses.
struct Held
{
    QTcpServer server;
    /// The web-API address of the server, for a client's policy.
    QUrl WebApiUri() const;
    /// Waits for the next request to come in whole; its connection, to be answered, or none when none came in time.
    QTcpSocket* Take();
    static void Answer(QTcpSocket& connection, int status, const QByteArray& json);
};

/// A request as the local service received it.
struct Request
{
    QByteArray Method;
    QString Target;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;

    QByteArray Header(const QByteArray& name) const;
    /// "GET /api/v1/Projects", without the query.
    QString Line() const;
};

/// A local service on a free loopback port with the users alice and bob, and clients that sign in to it.
class ServiceTest : public ::testing::Test
{
protected:
    ServiceTest();
    ~ServiceTest() override;

    /// Starts the service again on the same database (and the same port, once it has one).
    void StartServer();
    void StopServer();

    /// A signed-in client of `user`.
    std::unique_ptr<QVKService> SignIn(const std::string& user, bool hub = true, int fetchCount = -1);
    /// A client that has found the service but not signed in.
    std::unique_ptr<QVKService> Connect(bool hub = true, int fetchCount = -1);
    static std::string PasswordOf(const std::string& user) { return user + "-password"; }
    /// Signs the client out and lets the hub's answer to the log-off arrive, so that nothing of the log-off is still in
    /// flight when the test ends.
    static void LogOff(QVKService& service);

    /// The requests since the last call, whose target contains `part`.
    std::vector<Request> Take(const QString& part = {});
    void AdvanceClock(std::chrono::seconds span) { _now += span.count() * 10'000'000; }

    QTemporaryDir Folder;
    local_service::LocalService::Options Options;
    std::unique_ptr<local_service::LocalService> Server;
    QUrl Address;

private:
    quint16 _port = 0;
    std::int64_t _now = local_service::LocalService::WallClock();
    std::vector<Request> _requests;
};

} // namespace quorvik::service::testing
