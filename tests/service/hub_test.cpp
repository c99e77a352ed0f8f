#include "service_fixture.h"

#include "models/document/project.h"
#include "service/hub_connection.h"
#include "service/signal_wait.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace quorvik::service::testing {
namespace {

class HubTest : public ServiceTest
{
protected:
    HubTest()
    {
        QObject::connect(alice.get(), &QVKService::ProjectListUpdated,
                         [this](ChangedMode mode, const ProjectInfoList& rows) {
                             for (const Ref<ProjectInfo>& row : rows)
                                 if (row->Owner == "bob")
                                     notices.emplace_back(mode, row->Id);
                         });
    }

    Ref<models::Project> ShareOfBob(models::Shared access)
    {
        const Ref<models::Project> project = MakeRef<models::Project>(std::string("Bob's line"));
        bob->SetIconList(project);
        project->SetAccess(access);
        EXPECT_TRUE(Await(bob->UpdateAsync(project, false)));
        return project;
    }

    std::unique_ptr<QVKService> alice = SignIn("alice");
    std::unique_ptr<QVKService> bob = SignIn("bob");
    std::vector<std::pair<ChangedMode, int>> notices;
};

TEST_F(HubTest, SharingAndUnsharingReachTheOtherUser)
{
    const Ref<models::Project> project = ShareOfBob(models::Shared::None);
    project->SetAccess(models::Shared::Read);
    ASSERT_TRUE(Await(bob->UpdateAsync(project, false)));
    ASSERT_TRUE(WaitUntil([&] { return !alice->SharedProjectList().empty(); }));
    EXPECT_EQ(alice->SharedProjectList().front()->Id, *project->Id());
    EXPECT_FALSE(alice->SharedProjectList().front()->IsOwner);
    EXPECT_EQ(alice->ProjectSummary().SharedByOthers, 1);
    EXPECT_EQ(notices.front(), std::pair(ChangedMode::Updated, *project->Id()));

    project->SetAccess(models::Shared::None);
    ASSERT_TRUE(Await(bob->UpdateAsync(project, false)));
    ASSERT_TRUE(WaitUntil([&] { return alice->SharedProjectList().empty(); }));
    EXPECT_EQ(alice->ProjectSummary().SharedByOthers, 0);
    EXPECT_EQ(notices.back(), std::pair(ChangedMode::Deleted, *project->Id()));
}

TEST_F(HubTest, AMessageThatCannotBeReadIsDropped)
{
    Server->Hub().ProjectChanged({"alice"}, 0, Json::array({Json{{"Id", 5}, {"Owner", "bob"}}}));
    // A complete row of a project shared with alice, under kinds of change that are none of the three.
    const Json shared = Json::parse(R"([{"Id":77,"Name":"N","Owner":"bob","Access":1,"Updated":639340711441670001,
        "Created":639340711441670000,"Tags":[]}])");
    for (const int kind : {3, -1, 7})
        Server->Hub().ProjectChanged({"alice"}, kind, shared);
    const Ref<models::Project> project = ShareOfBob(models::Shared::Read);
    ASSERT_TRUE(WaitUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices, (std::vector<std::pair<ChangedMode, int>>{{ChangedMode::Created, *project->Id()}}));
    EXPECT_EQ(alice->ConnectionState(), "Connected");
}

TEST_F(HubTest, NoticesResumeAfterTheServiceRestarts)
{
    std::vector<std::string> states;
    QObject::connect(alice.get(), &QVKService::ConnectionStateChanged,
                     [&] { states.push_back(alice->ConnectionState().value_or("")); });
    StopServer();
    StartServer();
    ASSERT_TRUE(WaitUntil([&] { return states.size() >= 3 && alice->ConnectionState() == "Connected"; }));
    EXPECT_EQ(states.front(), "Reconnecting");
    EXPECT_NE(std::find(states.begin(), states.end(), "Disconnected"), states.end());
    ASSERT_TRUE(WaitUntil([&] { return bob->ConnectionState() == "Connected"; }));

    const Ref<models::Project> project = ShareOfBob(models::Shared::Read);
    ASSERT_TRUE(WaitUntil([&] { return !notices.empty(); }));
    EXPECT_EQ(notices.back(), std::pair(ChangedMode::Created, *project->Id()));

    // After a restart, logging off still ends the connection for good.
    LogOff(*alice);
    Take();
    WaitUntil([] { return false; }, 300ms);
    EXPECT_TRUE(Take("negotiate").empty());
    EXPECT_EQ(alice->ConnectionState(), "Disconnected");
}

/// A connection that goes while it reconnects ends its reconnect loop within its own destruction, touching nothing
/// of it afterwards, so that the loop leaves nothing behind even where no event loop turns again.
TEST_F(HubTest, AConnectionDestroyedWhileItReconnectsEndsItsLoop)
{
    StopServer();
    ASSERT_TRUE(WaitUntil([&] { return alice->ConnectionState() == "Reconnecting"; }));
    WaitUntil([] { return false; }, 300ms);
    alice.reset();
    bob.reset();
}

TEST_F(HubTest, ARestartPausesBrieflyAndLongerAfterEachFailedStart)
{
    // The waits are drawn and taken through the service's own hooks; here they only record what was asked.
    std::vector<int> bounds;
    std::vector<std::chrono::milliseconds> pauses;
    alice->HubRandom = [&](int bound) {
        bounds.push_back(bound);
        return bound - 1;
    };
    alice->HubDelay = [&pauses, owner = alice.get()](std::chrono::milliseconds pause) -> QCoro::Task<> {
        pauses.push_back(pause);
        co_await OwnedWait(owner, 10ms);
    };
    StopServer();
    ASSERT_TRUE(WaitUntil([&] { return pauses.size() >= 4; }));
    StartServer();
    ASSERT_TRUE(WaitUntil([&] { return alice->ConnectionState() == "Connected"; }));

    // From 0 to 4 seconds before each start, and 30, 40 or 50 seconds after each that failed.
    const std::vector<std::chrono::milliseconds> expected{4s, 50s, 4s, 50s};
    EXPECT_EQ(std::vector(pauses.begin(), pauses.begin() + 4), expected);
    EXPECT_EQ(std::vector(bounds.begin(), bounds.begin() + 4), (std::vector<int>{5, 3, 5, 3}));
    EXPECT_EQ(pauses.size() % 2, 1u) << "the loop ends with the start that succeeded";
    LogOff(*alice);
}

/// A hub that answers the negotiation, where told to, and nothing after it, so that a start against it stays in flight.
class SilentHub
{
public:
    explicit SilentHub(bool negotiates)
    {
        _server.listen(QHostAddress::LocalHost);
        QObject::connect(&_server, &QTcpServer::newConnection, [this, negotiates] {
            while (QTcpSocket* socket = _server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, negotiates] {
                    const QByteArray request = socket->readAll();
                    const QByteArray line = request.left(request.indexOf("\r\n"));
                    _asked.push_back(line);
                    if (negotiates && line.contains("/negotiate?")) {
                        const QByteArray body = R"({"ConnectionToken":"t","ConnectionId":"c","TryWebSockets":true})";
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    }
                });
        });
    }

    QUrl Url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/signalr").arg(_server.serverPort())); }
    bool Asked(const char* path) const
    {
        return std::any_of(_asked.begin(), _asked.end(), [&](const QByteArray& line) { return line.contains(path); });
    }

private:
    QTcpServer _server;
    std::vector<QByteArray> _asked;
};

/// A start still waiting for the hub's answer to its negotiation, or for the greeting on its new socket, ends as soon
/// as its connection is destroyed, so that it and whatever awaits it are freed even where no event loop turns again.
TEST(HubConnectionTest, AStartInFlightEndsWhenItsConnectionGoes)
{
    for (const bool negotiates : {false, true}) {
        SCOPED_TRACE(negotiates ? "waiting for the greeting" : "waiting for the negotiation");
        SilentHub hub(negotiates);
        auto connection = std::make_unique<HubConnection>(hub.Url(), QStringLiteral("WebAPIHub"));
        struct Outcome
        {
            bool ended = false;
            std::string error;
        };
        const auto outcome = std::make_shared<Outcome>();
        [](HubConnection* starting, std::shared_ptr<Outcome> outcome) -> QCoro::Task<> {
            try {
                co_await starting->Start();
            } catch (const std::exception& error) {
                outcome->error = error.what();
            }
            outcome->ended = true;
        }(connection.get(), outcome);
        ASSERT_TRUE(WaitUntil([&] { return hub.Asked(negotiates ? "/signalr/connect?" : "/signalr/negotiate?"); }));
        WaitUntil([] { return false; }, 100ms);
        ASSERT_FALSE(outcome->ended);

        connection.reset();
        EXPECT_TRUE(outcome->ended);
        EXPECT_FALSE(outcome->error.empty());
    }
}

/// A stop while a start waits for the negotiation or for the greeting ends the start at once, and nothing of it goes
/// on afterwards: the connection stays stopped, as log-off left it.
TEST(HubConnectionTest, AStopEndsAStartInFlight)
{
    for (const bool negotiates : {false, true}) {
        SCOPED_TRACE(negotiates ? "waiting for the greeting" : "waiting for the negotiation");
        SilentHub hub(negotiates);
        HubConnection connection(hub.Url(), QStringLiteral("WebAPIHub"));
        struct Outcome
        {
            bool ended = false;
            std::string error;
        };
        const auto outcome = std::make_shared<Outcome>();
        [](HubConnection& starting, std::shared_ptr<Outcome> outcome) -> QCoro::Task<> {
            try {
                co_await starting.Start();
            } catch (const std::exception& error) {
                outcome->error = error.what();
            }
            outcome->ended = true;
        }(connection, outcome);
        ASSERT_TRUE(WaitUntil([&] { return hub.Asked(negotiates ? "/signalr/connect?" : "/signalr/negotiate?"); }));

        [](HubConnection& stopping) -> QCoro::Task<> { co_await stopping.Stop(100ms); }(connection);
        // Within the start's own waits, five seconds and more, and room left for a busy machine.
        EXPECT_TRUE(WaitUntil([&] { return outcome->ended; }, 3s));
        EXPECT_EQ(outcome->error, "The hub connection was stopped.");
        WaitUntil([] { return false; }, 100ms);
        EXPECT_EQ(connection.CurrentState(), HubConnection::State::Disconnected);
        EXPECT_FALSE(hub.Asked("transport=longPolling"));
        EXPECT_FALSE(hub.Asked("/signalr/start?"));
        AwaitHubFarewells();
    }
}

TEST_F(HubTest, TheHubIsLeftOutWhenNotWanted)
{
    auto quiet = SignIn("alice", false);
    EXPECT_FALSE(quiet->ConnectionState());
    EXPECT_FALSE(quiet->Hub());
}

} // namespace
} // namespace quorvik::service::testing

namespace quorvik::service::testing {
namespace {

/// A hub that offers no WebSockets: the clients poll.
class LongPollingTest : public ServiceTest
{
protected:
    LongPollingTest()
    {
        StopServer();
        Options.HubTiming.WebSockets = false;
        Options.HubTiming.PollHold = 2s;
        // The service forgets a client that has not polled again this long after its last answer, and the notices
        // meant for it: a busy machine may take over a second to send the next poll.
        Options.HubTiming.Disconnect = 3s;
        StartServer();
        alice = SignIn("alice");
        bob = SignIn("bob");
    }

    std::unique_ptr<QVKService> alice;
    std::unique_ptr<QVKService> bob;
};

TEST_F(LongPollingTest, NoticesArriveByPollingAndResumeAfterARestart)
{
    EXPECT_EQ(alice->ConnectionState(), "Connected");
    const std::vector<Request> polls = Take("/api/signalr/poll");
    ASSERT_FALSE(polls.empty());
    EXPECT_TRUE(polls.front().Target.contains("transport=longPolling"));

    auto share = [&](const std::string& name) {
        const Ref<models::Project> project = MakeRef<models::Project>(name);
        bob->SetIconList(project);
        project->SetAccess(models::Shared::Read);
        EXPECT_TRUE(Await(bob->UpdateAsync(project, false)));
        return project;
    };
    share("First");
    ASSERT_TRUE(WaitUntil([&] { return alice->SharedProjectList().size() == 1; }));
    // A poll that ends with nothing to tell is simply sent again.
    WaitUntil([] { return false; }, 2500ms);
    share("Second");
    ASSERT_TRUE(WaitUntil([&] { return alice->SharedProjectList().size() == 2; }));

    StopServer();
    StartServer();
    // Both clients must have started their connection anew: a client that has not yet noticed the
    // restart still says "Connected", and a notice sent before it is back would not reach it.
    std::size_t starts = 0;
    const auto where = [&] {
        return "alice " + alice->ConnectionState().value_or("") + ", bob " + bob->ConnectionState().value_or("") +
               ", starts " + std::to_string(starts);
    };
    ASSERT_TRUE(WaitUntil([&] {
        starts += Take("/api/signalr/start").size();
        return alice->ConnectionState() == "Connected" && bob->ConnectionState() == "Connected" && starts >= 2;
    })) << where();
    share("Third");
    ASSERT_TRUE(WaitUntil([&] { return alice->SharedProjectList().size() == 3; }));

    LogOff(*alice);
    EXPECT_EQ(alice->ConnectionState(), "Disconnected");
}

} // namespace
} // namespace quorvik::service::testing
