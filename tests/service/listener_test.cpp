#include "local_service_fixture.h"

#include "base/deflate.h"
#include "full_disk.h"
#include "service_program.h"

#include "service/hub_connection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/times.h>
#include <unistd.h>

namespace quorvik::service::testing {
namespace {

class ListenerTest : public LocalServiceTest
{
protected:
    QByteArray Summary() const
    {
        return "GET /api/v1/Projects/Summary HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n";
    }
    QByteArray Location() const { return "GET /v1 HTTP/1.1\r\n" + HostLine() + "\r\n"; }

    static std::vector<std::unique_ptr<RawConnection>> Open(const QUrl& address, int count)
    {
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (int index = 0; index < count; ++index)
            connections.push_back(std::make_unique<RawConnection>(address));
        for (auto& connection : connections)
            EXPECT_TRUE(connection->Open());
        return connections;
    }

    static int StillOpen(const std::vector<std::unique_ptr<RawConnection>>& connections)
    {
        return static_cast<int>(std::count_if(connections.begin(), connections.end(),
                                              [](const auto& connection) { return !connection->Closed(); }));
    }
};

TEST_F(ListenerTest, SilentConnectionsKeepNoClientFromBeingServedAndAreCutOffSoon)
{
    StopServer();
    Options.HeaderDeadline = 2s;
    StartServer();
    const auto silent = Open(Address, 50);
    WaitUntil([] { return false; }, 200ms);
    for (int call = 0; call < 5; ++call) {
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200) << call;
        EXPECT_LT(clock.elapsed(), 1000) << call;
    }
    // A client that has yet to sign in is served as well.
    auto bob = SignIn("bob", false);
    EXPECT_TRUE(bob->IsLoggedIn());
    EXPECT_TRUE(WaitUntil([&] { return StillOpen(silent) == 0; }, 2 * Options.HeaderDeadline));
}

TEST_F(ListenerTest, TwoHundredSignedInCallsAtOnceAreAllAnsweredAndTheUserKeepsABoundedNumberOpen)
{
    const auto connections = Open(Address, 200);
    const QByteArray summary = Summary();
    for (auto& connection : connections)
        connection->Write(summary);
    int answered = 0;
    for (auto& connection : connections)
        answered += connection->Ask({}) == 200 ? 1 : 0;
    EXPECT_EQ(answered, 200);
    // Once answered, those beyond what one user may hold are closed.
    EXPECT_TRUE(WaitUntil([&] { return StillOpen(connections) <= Options.MaxConnectionsPerUser; }));
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
}

TEST_F(ListenerTest, ANewConnectionBeyondTheCapTakesThePlaceOfTheOneThatWaitedLongest)
{
    StopServer();
    Options.MaxConnections = 3;
    StartServer();
    RawConnection signedIn(Address);
    ASSERT_EQ(signedIn.Ask(Summary()), 200);
    RawConnection asked(Address);
    ASSERT_EQ(asked.Ask(Location()), 200);
    RawConnection silent(Address);
    ASSERT_TRUE(silent.Open());

    // Of those waiting for a request, one that has not signed in goes first, the one that has waited longest of them.
    RawConnection fourth(Address);
    EXPECT_EQ(fourth.Ask(Location()), 200);
    EXPECT_TRUE(asked.Closed());
    EXPECT_FALSE(silent.Closed());
    RawConnection fifth(Address);
    EXPECT_EQ(fifth.Ask(Location()), 200);
    EXPECT_TRUE(silent.Closed());
    EXPECT_FALSE(signedIn.Closed());
    EXPECT_EQ(signedIn.Ask(Summary()), 200);

    // While every connection is busy with a request, a new one is closed at once.
    std::vector<std::unique_ptr<RawConnection>> busy;
    for (int index = 0; index < 3; ++index) {
        busy.push_back(std::make_unique<RawConnection>(Address));
        ASSERT_EQ(busy.back()->Ask(Summary()), 200);
        busy.back()->Write(Summary().first(20));
        WaitUntil([] { return false; }, 100ms);
    }
    RawConnection refused(Address);
    EXPECT_TRUE(WaitUntil([&] { return refused.Closed(); }));
    EXPECT_EQ(busy.front()->Ask(Summary().sliced(20)), 200);
    EXPECT_EQ(RawConnection(Address).Ask(Location()), 200);
}

TEST_F(ListenerTest, AnIdleConnectionIsClosedButNotAHubSocketNorAPollWaitingForNews)
{
    StopServer();
    Options.IdleTimeout = 500ms;
    StartServer();
    RawConnection idle(Address);
    ASSERT_EQ(idle.Ask(Summary()), 200);
    auto bob = SignIn("bob");
    ASSERT_EQ(bob->ConnectionState(), "Connected");
    int lost = 0;
    QObject::connect(bob->Hub(), &HubConnection::Reconnecting, [&] { ++lost; });

    // A poll is answered only when there is something to tell, or when it has waited long enough.
    const QByteArray token = alice->Policy().Token->Authorization();
    const std::string connection =
        Json::parse(Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false).Body.toStdString())
            .value("ConnectionToken", "");
    const QByteArray connectionToken = QUrl::toPercentEncoding(QString::fromStdString(connection));
    const auto hubCall = [&](const QByteArray& action) {
        return "GET /api/signalr/" + action + "?transport=longPolling&connectionToken=" + connectionToken +
               " HTTP/1.1\r\n" + HostLine() + "Authorization: " + token + "\r\n\r\n";
    };
    ASSERT_EQ(RawConnection(Address).Ask(hubCall("connect")), 200);
    RawConnection poll(Address);
    poll.Write(hubCall("poll"));

    EXPECT_TRUE(WaitUntil([&] { return idle.Closed(); }));
    WaitUntil([] { return false; }, 3 * Options.IdleTimeout);
    EXPECT_FALSE(poll.Closed());
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_EQ(poll.Ask({}), 200);
    EXPECT_TRUE(Json::parse(poll.Body().toStdString()).dump().find("ProjectChanged") != std::string::npos);
    EXPECT_TRUE(WaitUntil([&] { return bob->SharedProjectList().size() == 1; }));
    EXPECT_EQ(lost, 0);
}

TEST_F(ListenerTest, AUserWhoHoldsAsManyHubSocketsAsAUserMayIsRefusedAnother)
{
    StopServer();
    Options.MaxConnectionsPerUser = 2;
    StartServer();
    const QByteArray token = alice->Policy().Token->Authorization();
    const auto upgrade = [&] {
        const std::string connection =
            Json::parse(Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false).Body.toStdString())
                .value("ConnectionToken", "");
        return "GET /api/signalr/connect?transport=webSockets&connectionToken=" +
               QUrl::toPercentEncoding(QString::fromStdString(connection)) + " HTTP/1.1\r\n" + HostLine() +
               "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nAuthorization: " +
               token + "\r\n\r\n";
    };
    RawConnection first(Address);
    EXPECT_EQ(first.Ask(upgrade()), 101);
    RawConnection second(Address);
    EXPECT_EQ(second.Ask(upgrade()), 101);
    RawConnection third(Address);
    EXPECT_EQ(third.Ask(upgrade()), 429);
    EXPECT_FALSE(first.Closed());
    // Another user is not held back by her.
    auto bob = SignIn("bob");
    EXPECT_EQ(bob->ConnectionState(), "Connected");
}

TEST_F(ListenerTest, LargeBodiesComeAFewAtATimeWhileSmallCallsGoOn)
{
    StopServer();
    Options.SmallBody = 1 << 10;
    Options.MaxLargeBodies = 1;
    StartServer();
    auto bob = SignIn("bob", false);
    const auto document = [](const char* name) {
        return QByteArray::fromStdString(Json{{"name", name}, {"desc", std::string(400'000, 'x')}}.dump());
    };
    const auto upload = [&](const QByteArray& authorization, qsizetype length) {
        return "POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + "Authorization: " + authorization +
               "\r\nX-API-KEY: " + QByteArray::fromStdString(*alice->Policy().ApiKey) +
               "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
    };
    const auto projects = [&](const char* user) { return Server->Projects().VisibleProjects(user).size(); };

    // Alice's upload takes the one place and stops halfway; Bob's, sent whole, waits for it, more than a small body
    // of it unread.
    const QByteArray alices = document("Alice's");
    RawConnection first(Address);
    first.Write(upload(alice->Policy().Token->Authorization(), alices.size()) + alices.first(2000));
    WaitUntil([] { return false; }, 200ms);
    const QByteArray bobs = document("Bob's");
    RawConnection second(Address);
    second.Write(upload(bob->Policy().Token->Authorization(), bobs.size()) + bobs);
    WaitUntil([] { return false; }, 500ms);
    EXPECT_EQ(projects("bob"), 0u);
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Small"})").Status, 200);

    EXPECT_EQ(first.Ask(alices.sliced(2000)), 200);
    EXPECT_EQ(second.Ask({}), 200);
    EXPECT_EQ(projects("bob"), 1u);
    EXPECT_EQ(projects("alice"), 2u);

    // A large body without a good token is refused before it is sent.
    RawConnection forged(Address);
    EXPECT_EQ(forged.Ask(upload("bearer forged", bobs.size())), 401);
}

TEST_F(ListenerTest, ABodyDeclaredLongerThanAConnectionMaySendIsRefusedAtOnce)
{
    StopServer();
    Options.SmallBody = 1 << 10;
    Options.MaxLargeBodies = 1;
    Options.LargeBodyGrace = std::chrono::hours(1);
    StartServer();
    RawConnection lying(Address);
    EXPECT_EQ(lying.Ask(UploadHead(qint64(1) << 40) + "{"), 413);
    EXPECT_EQ(Json::parse(lying.Body().toStdString()).value("message", ""), "The body is too large.");
    // It holds no place meanwhile.
    const QByteArray document =
        QByteArray::fromStdString(Json{{"name", "Next"}, {"desc", std::string(4000, 'x')}}.dump());
    EXPECT_EQ(RawConnection(Address).Ask(UploadHead(document.size()) + document), 200);
}

TEST_F(ListenerTest, CallsThatReadAreAnsweredWhileThoseThatWriteWaitForTheStore)
{
    StopServer();
    Options.SmallBody = 1 << 10;
    StartServer();
    // Another connection holds the store for writing, as a large save does while it stores what it has read: a
    // large save and a small one wait for it, and a sign-in, which keeps its token.
    local_service::Store other(Options.DatabasePath);
    auto holding = std::make_unique<local_service::Store::Transaction>(other);
    const auto post = [&](const QString& path, const QByteArray& body, bool signedIn) {
        QList<QPair<QByteArray, QByteArray>> headers;
        if (signedIn)
            headers = {{"Authorization", alice->Policy().Token->Authorization()},
                       {"X-API-KEY", QByteArray::fromStdString(*alice->Policy().ApiKey)}};
        return send("POST", QUrl(Address.toString() + path), headers, body);
    };
    QCoro::Task<Answer> large =
        post("/api/v1/Projects",
             QByteArray::fromStdString(Json{{"name", "Large"}, {"desc", std::string(20'000, 'x')}}.dump()), true);
    QCoro::Task<Answer> small = post("/api/v1/Projects", R"({"name": "Small"})", true);
    QCoro::Task<Answer> signIn = post("/api/Token", "grant_type=password&username=bob&password=bob-password", false);
    WaitUntil([] { return false; }, 300ms);

    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
    EXPECT_EQ(Send("GET", "/api/v1/Projects").Status, 200);
    EXPECT_EQ(Send("GET", "/v1", {}, {}, false).Status, 200);
    EXPECT_FALSE(large.isReady());
    EXPECT_FALSE(small.isReady());
    EXPECT_FALSE(signIn.isReady());
    holding.reset();
    const Answer stored = Await(std::move(large));
    EXPECT_EQ(stored.Status, 200);
    EXPECT_EQ(Json::parse(stored.Body.toStdString()).value("name", ""), "Large");
    EXPECT_EQ(Await(std::move(small)).Status, 200);
    EXPECT_EQ(Await(std::move(signIn)).Status, 200);
    EXPECT_EQ(Server->Projects().VisibleProjects("alice").size(), 2u);
}

TEST_F(ListenerTest, GuessedPasswordsKeepNoSaveWaiting)
{
    // Anybody may try passwords, each of which takes a while to check on purpose: a save sent behind many of them is
    // answered while they are still being checked, not after them.
    const QByteArray form = "grant_type=password&username=alice&password=a-guess";
    const QByteArray guess =
        "POST /api/Token HTTP/1.1\r\n" + HostLine() +
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(form.size()) +
        "\r\n\r\n" + form;
    std::vector<std::unique_ptr<RawConnection>> guessing = Open(Address, 60);
    for (auto& connection : guessing)
        connection->Write(guess);
    WaitUntil([] { return false; }, 100ms);
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Saved meanwhile"})").Status, 200);
    const auto unanswered =
        std::count_if(guessing.begin(), guessing.end(), [](const auto& connection) { return !connection->Answered(); });
    EXPECT_GT(unanswered, 0);
    for (auto& connection : guessing)
        EXPECT_EQ(connection->Ask({}), 400);
}

TEST_F(ListenerTest, RequestsSentAheadOfASaveAreAnsweredInTheOrderTheyCame)
{
    StopServer();
    Options.SmallBody = 1 << 10;
    StartServer();
    // A save waits for the store while the requests sent behind it on its connection could be answered at once.
    local_service::Store other(Options.DatabasePath);
    auto holding = std::make_unique<local_service::Store::Transaction>(other);
    const auto save = [&](const std::string& name, std::size_t padding) {
        const QByteArray body =
            QByteArray::fromStdString(Json{{"name", name}, {"desc", std::string(padding, 'x')}}.dump());
        return "POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + Signature() +
               "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" +
               body;
    };
    RawConnection connection(Address);
    ASSERT_TRUE(connection.Open());
    connection.Write(save("Small", 0) + Summary() + save("Large", 4 << 10) + Summary());
    WaitUntil([] { return false; }, 300ms);
    holding.reset();
    std::vector<QByteArray> bodies;
    for (int answer = 0; answer < 4; ++answer) {
        ASSERT_EQ(connection.Ask({}), 200) << answer;
        bodies.push_back(connection.Body());
    }
    EXPECT_TRUE(bodies[0].contains(R"("name":"Small")")) << bodies[0].toStdString();
    // Each is answered as the store stood after the requests before it.
    EXPECT_TRUE(bodies[1].contains(R"("MyProjects":1,)")) << bodies[1].toStdString();
    EXPECT_TRUE(bodies[2].contains(R"("name":"Large")")) << bodies[2].left(200).toStdString();
    EXPECT_TRUE(bodies[3].contains(R"("MyProjects":2,)")) << bodies[3].toStdString();
}

TEST_F(ListenerTest, AProjectOpenedAheadOfItsDeletionIsAnsweredAsItStoodBefore)
{
    // An opening is answered off the service's thread, and what was sent behind it waits.
    const Answer saved = Send("POST", "/api/v1/Projects", R"({"name": "Opened"})");
    const int id = Json::parse(saved.Body.toStdString()).value("id", 0);
    const QByteArray path = "/api/v1/Projects/" + QByteArray::number(id);
    const QByteArray open = "GET " + path + " HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n";
    const QByteArray remove = "DELETE " + path + " HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n";
    RawConnection connection(Address);
    ASSERT_TRUE(connection.Open());
    connection.Write(open + Summary() + remove + open);
    ASSERT_EQ(connection.Ask({}), 200);
    EXPECT_EQ(connection.Body(), saved.Body);
    ASSERT_EQ(connection.Ask({}), 200);
    EXPECT_TRUE(connection.Body().contains(R"("MyProjects":1,)")) << connection.Body().toStdString();
    EXPECT_EQ(connection.Ask({}), 200);
    EXPECT_EQ(connection.Ask({}), 404);
}

TEST_F(ListenerTest, TheJournalIsEmptiedOnceALargeSaveHasBeenStored)
{
    const QString journal = Options.DatabasePath + QStringLiteral("-wal");
    // Large enough that reading it takes longer than it takes to open the store.
    const Answer stored =
        Send("POST", "/api/v1/Projects",
             QByteArray::fromStdString(Json{{"name", "Large"}, {"desc", std::string(8 << 20, 'x')}}.dump()));
    ASSERT_EQ(stored.Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(journal).size() == 0; }, 10s))
        << QFileInfo(journal).size() << " bytes stay in the journal";
    EXPECT_EQ(Json::parse(Send("GET", "/api/v1/Projects/Summary").Body.toStdString())["MyProjects"], 1);
}

TEST_F(ListenerTest, ADeletedProjectLeavesTheStoreAlsoWhenAReaderHeldTheJournalMeanwhile)
{
    const QByteArray secret = QByteArray("forget this line ").repeated(4000);
    const Answer saved =
        Send("POST", "/api/v1/Projects", QByteArray::fromStdString(Json{{"name", "Gone"}, {"desc", secret}}.dump()));
    ASSERT_EQ(saved.Status, 200);
    const int id = Json::parse(saved.Body.toStdString())["id"];
    const auto storedBytes = [&] {
        QByteArray bytes;
        for (const char* suffix : {"", "-wal"}) {
            QFile file(Options.DatabasePath + suffix);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    };
    {
        // Someone reads what the journal held before the deletion while it is made.
        const QString name = QStringLiteral("reader");
        {
            QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            reader.setDatabaseName(Options.DatabasePath);
            ASSERT_TRUE(reader.open());
            QSqlQuery reading(reader);
            ASSERT_TRUE(reading.exec(QStringLiteral("BEGIN")));
            ASSERT_TRUE(reading.exec(QStringLiteral("SELECT count(*) FROM projects")) && reading.next());
            EXPECT_EQ(Send("DELETE", "/api/v1/Projects/" + QString::number(id)).Status, 200);
            reading.finish();
            EXPECT_TRUE(reading.exec(QStringLiteral("ROLLBACK")));
            reader.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    EXPECT_EQ(Send("GET", "/api/v1/Projects/" + QString::number(id)).Status, 404);
    EXPECT_TRUE(WaitUntil([&] { return !storedBytes().contains("forget this line"); }, 5s));
}

TEST_F(ListenerTest, ALargeSaveKeepsItsPlaceUntilItIsAnsweredAlsoWhenItsClientHasGone)
{
    StopServer();
    Options.SmallBody = 1 << 10;
    Options.MaxLargeBodies = 1;
    Options.MinLargeBodyRate = 100'000;
    Options.LargeBodyGrace = 300ms;
    StartServer();
    auto bob = SignIn("bob", false);
    const QByteArray large =
        QByteArray::fromStdString(Json{{"name", "Large"}, {"desc", std::string(400'000, 'x')}}.dump());
    // Alice's save is read whole and then waits for the store, which another connection holds; she does not wait
    // for its answer. Her body is in memory until the save is done, and so takes the one place for large bodies.
    local_service::Store other(Options.DatabasePath);
    auto holding = std::make_unique<local_service::Store::Transaction>(other);
    {
        RawConnection gone(Address);
        gone.Write(UploadHead(large.size()) + large);
        WaitUntil([] { return false; }, 300ms);
    }
    // Bob's, sent slowly, waits for the place, rather than being held to the rate that one with a place must keep.
    RawConnection waiting(Address);
    waiting.Write("POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() +
                  "Authorization: " + bob->Policy().Token->Authorization() +
                  "\r\nX-API-KEY: " + QByteArray::fromStdString(*bob->Policy().ApiKey) +
                  "\r\nContent-Length: " + QByteArray::number(large.size()) + "\r\n\r\n" + large.first(2000));
    for (qsizetype at = 2000; at < 3000; at += 100) {
        waiting.Write(large.mid(at, 100));
        WaitUntil([] { return false; }, 100ms);
    }
    EXPECT_FALSE(waiting.Answered());
    EXPECT_FALSE(waiting.Closed());

    holding.reset();
    EXPECT_EQ(waiting.Ask(large.sliced(3000)), 200);
    EXPECT_EQ(Server->Projects().VisibleProjects("alice").size(), 1u);
    EXPECT_EQ(Server->Projects().VisibleProjects("bob").size(), 1u);
}

TEST_F(ListenerTest, ALargeBodyThatComesTooSlowlyGivesUpItsPlaceWhileASmallOneMayTrickle)
{
    StopServer();
    Options.SmallBody = 1 << 10;
    Options.MaxLargeBodies = 1;
    Options.MinLargeBodyRate = 20'000;
    Options.LargeBodyGrace = 500ms;
    StartServer();
    auto bob = SignIn("bob", false);
    const auto upload = [&](const QVKService& user, qsizetype length) {
        return "POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() +
               "Authorization: " + user.Policy().Token->Authorization() +
               "\r\nX-API-KEY: " + QByteArray::fromStdString(*user.Policy().ApiKey) +
               "\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n";
    };
    const auto document = [](const char* name, std::size_t length) {
        return QByteArray::fromStdString(Json{{"name", name}, {"desc", std::string(length, 'x')}}.dump());
    };
    const auto projects = [&](const char* user) { return Server->Projects().VisibleProjects(user).size(); };

    // Alice's upload takes the one place and then comes at a kilobyte a second, as does a small one of hers, which
    // holds no place; Bob's, sent whole, waits for the place.
    const QByteArray large = document("Large", 400'000);
    const QByteArray small = document("Small", 700);
    RawConnection slow(Address);
    slow.Write(upload(*alice, large.size()) + large.first(2000));
    RawConnection trickle(Address);
    trickle.Write(upload(*alice, small.size()));
    WaitUntil([] { return false; }, 200ms);
    RawConnection waiting(Address);
    waiting.Write(upload(*bob, large.size()) + large);
    constexpr qsizetype PIECE = 100;
    for (qsizetype step = 0; step < 60 && (projects("bob") == 0 || step * PIECE < small.size()); ++step) {
        slow.Write(large.mid(2000 + step * PIECE, PIECE));
        trickle.Write(small.mid(step * PIECE, PIECE));
        WaitUntil([] { return false; }, 100ms);
    }
    EXPECT_EQ(waiting.Ask({}), 200);
    EXPECT_EQ(projects("bob"), 1u);
    EXPECT_EQ(slow.Ask({}), 408);
    EXPECT_EQ(Json::parse(slow.Body().toStdString()).value("message", ""), "The body came too slowly.");
    EXPECT_EQ(trickle.Ask({}), 200);
    EXPECT_EQ(projects("alice"), 1u);
}

/// The processor time this process has used, in clock ticks.
long ownProcessorTicks()
{
    tms times = {};
    ::times(&times);
    return static_cast<long>(times.tms_utime + times.tms_stime);
}

TEST_F(ListenerTest, AListenerOutOfDescriptorsWaitsForOneInsteadOfSpinning)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizers check memory through descriptors of their own, which this test leaves none of.";
#endif
    // More connections allowed than there are descriptors, so that the process runs out of them first.
    StopServer();
    Options.MaxConnections = 100'000;
    Options.HeaderDeadline = 1min;
    StartServer();
    rlimit saved = {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    const rlimit tight{FD_SETSIZE, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Every descriptor taken, then room made for a few connections, each a descriptor here and one in the service,
    // and one more for a last client.
    constexpr int CONNECTIONS = 6;
    std::vector<int> taken;
    for (int descriptor = ::dup(0); descriptor >= 0; descriptor = ::dup(0))
        taken.push_back(descriptor);
    for (int index = 0; index < 2 * CONNECTIONS + 1 && !taken.empty(); ++index) {
        ::close(taken.back());
        taken.pop_back();
    }
    std::vector<std::unique_ptr<RawConnection>> silent;
    for (int index = 0; index < CONNECTIONS; ++index) {
        silent.push_back(std::make_unique<RawConnection>(Address));
        EXPECT_TRUE(silent.back()->Open());
    }
    // The last descriptor goes to a client whose connection the service then cannot take.
    RawConnection last(Address);
    const long start = ownProcessorTicks();
    const int status = last.Ask(Location());
    const long used = ownProcessorTicks() - start;
    for (const int descriptor : taken)
        ::close(descriptor);
    setrlimit(RLIMIT_NOFILE, &saved);
    // The one that waited longest without a word gave up its place.
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(silent.front()->Closed());
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 2);
}

/// The processor time the process has used, in clock ticks.
long processorTicks(qint64 processId)
{
    std::ifstream file("/proc/" + std::to_string(processId) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which is in parentheses and may hold blanks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            user = std::stol(field);
        if (index == 15) {
            system = std::stol(field);
            break;
        }
    }
    return user + system;
}

TEST(ListenerProgramTest, WithSixtyFourDescriptorsHeldConnectionsKeepNoNewUserFromSigningIn)
{
    QTemporaryDir folder;
    ServiceProgram program(folder);
    ASSERT_TRUE(program.AddUser("alice", "alice-password"));
    ASSERT_TRUE(program.AddUser("bob", "bob-password"));
    const QUrl address(QString::fromStdString(program.Start(64)));

    auto alice = std::make_unique<QVKService>(address.toString().toStdString(), std::nullopt, -1, true, false);
    Await(alice->Initialization());
    ASSERT_TRUE(Await(alice->LoginAsync("alice", "alice-password")));
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(address.port()) + "\r\n";
    const QByteArray summary = "GET /api/v1/Projects/Summary HTTP/1.1\r\n" + host +
                               "Authorization: " + alice->Policy().Token->Authorization() +
                               "\r\nX-API-KEY: " + QByteArray::fromStdString(*alice->Policy().ApiKey) + "\r\n\r\n";

    // Alice holds as many signed-in connections as she can, and silent ones fill the rest and more.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int index = 0; index < 40; ++index) {
        held.push_back(std::make_unique<RawConnection>(address));
        held.back()->Ask(summary);
    }
    for (int index = 0; index < 60; ++index)
        held.push_back(std::make_unique<RawConnection>(address));
    WaitUntil([] { return false; }, 300ms);

    const long before = processorTicks(program.ProcessId());
    auto bob = std::make_unique<QVKService>(address.toString().toStdString(), std::nullopt, -1, true, true);
    Await(bob->Initialization());
    EXPECT_TRUE(Await(bob->LoginAsync("bob", "bob-password")))
        << (bob->LastError() ? bob->LastError()->LastMessage() : std::string());
    EXPECT_EQ(bob->ConnectionState(), "Connected");
    EXPECT_TRUE(bob->MyProjectList().empty());
    // Nor does it spin while the connections are held: well under half of a second's processor time in a second.
    const long start = processorTicks(program.ProcessId());
    WaitUntil([] { return false; }, 1s);
    EXPECT_LT(processorTicks(program.ProcessId()) - start, sysconf(_SC_CLK_TCK) / 2)
        << "since bob came " << start - before;
    bob->Logoff();
    AwaitHubFarewells();
}

TEST(ListenerProgramTest, ASaveThatTheDiskRefusesSaysSoAndKeepsWhatWasStored)
{
    QTemporaryDir folder;
    ServiceProgram program(folder);
    ASSERT_TRUE(program.AddUser("alice", "alice-password"));
    constexpr rlim_t ROOM = 2 << 20;
    const QUrl address(QString::fromStdString(program.Start(std::nullopt, ROOM)));
    auto alice = std::make_unique<QVKService>(address.toString().toStdString(), std::nullopt, -1, true, false);
    Await(alice->Initialization());
    ASSERT_TRUE(Await(alice->LoginAsync("alice", "alice-password")));
    const QList<QPair<QByteArray, QByteArray>> signature{
        {"Authorization", alice->Policy().Token->Authorization()},
        {"X-API-KEY", QByteArray::fromStdString(*alice->Policy().ApiKey)}};
    const auto save = [&](const QString& path, const QByteArray& document) {
        return Await(send("PUT", QUrl(address.toString() + path), signature, document));
    };
    const Answer first = Await(send("POST", QUrl(address.toString() + "/api/v1/Projects"), signature,
                                    R"({"name": "Kept", "desc": "as it was"})"));
    ASSERT_EQ(first.Status, 200);
    const QString path = "/api/v1/Projects/" + QString::number(Json::parse(first.Body.toStdString()).value("id", 0));

    // More than a file may grow by.
    const QByteArray large = R"({"name": "Kept", "desc": ")" + QByteArray(3 << 20, '\0').toBase64() + R"("})";
    const Answer refused = save(path, large);
    EXPECT_EQ(refused.Status, 500);
    EXPECT_EQ(Json::parse(refused.Body.toStdString()).value("message", ""),
              "The projects' store could not be written to its disk: the change was not saved.");
    const Answer kept = Await(send("GET", QUrl(address.toString() + path), signature, {}));
    ASSERT_EQ(kept.Status, 200);
    EXPECT_EQ(Json::parse(kept.Body.toStdString()).value("desc", ""), "as it was");

    // Once there is room, the same save is kept.
    ASSERT_TRUE(program.SetFileBytes(RLIM_INFINITY));
    EXPECT_EQ(save(path, large).Status, 200);
    alice->Logoff();
    AwaitHubFarewells();
}

TEST_F(LocalServiceTest, AChangeThatTheFullDiskHasNoRoomForSaysSoAndNoneOfItIsKept)
{
    const Answer first = Send("POST", "/api/v1/Projects", R"({"name": "Kept", "desc": "as it was"})");
    ASSERT_EQ(first.Status, 200);
    const int id = Json::parse(first.Body.toStdString()).value("id", 0);
    const QString path = QStringLiteral("/api/v1/Projects/%1").arg(id);
    const QByteArray changed = R"({"name": "Kept", "desc": "changed"})";
    const QByteArray large = R"({"name": "Kept", "desc": ")" + QByteArray(1 << 20, 'x') + R"("})";
    const QByteArray rows = QByteArray::fromStdString(Json::array({{{"Id", id}, {"Desc", "changed"}}}).dump());
    {
        const FullDisk full;
        // A small save, a large one and a batch of rows each go to a thread of their own, with a connection of its own.
        for (const auto& [method, target, body] : {std::tuple("PUT", path, changed), std::tuple("PUT", path, large),
                                                   std::tuple("PUT", QStringLiteral("/api/v1/Projects"), rows),
                                                   std::tuple("POST", QStringLiteral("/api/v1/Projects"), changed)}) {
            const Answer refused = Send(method, target, body);
            EXPECT_EQ(refused.Status, 507) << method << " " << target.toStdString();
            EXPECT_EQ(Json::parse(refused.Body.toStdString()).value("message", ""),
                      "The disk that holds the projects is full: the change was not saved.");
        }
        EXPECT_TRUE(full.Refused());
        const Answer kept = Send("GET", path);
        ASSERT_EQ(kept.Status, 200);
        EXPECT_EQ(Json::parse(kept.Body.toStdString()).value("desc", ""), "as it was");
    }
    EXPECT_EQ(Server->Projects().VisibleProjects("alice").size(), 1u);
    // Once there is room, the same save is kept.
    EXPECT_EQ(Send("PUT", path, large).Status, 200);
}

TEST(ListenerProgramTest, TheServicesOwnStoreAndItsFolderAreTheUsersAlone)
{
    QTemporaryDir home;
    const QString data = home.filePath("data/quorvik-service");
    ASSERT_TRUE(QDir().mkpath(data));
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QProcess adding;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    adding.setProcessEnvironment(environment);
    adding.start(ServiceProgram::Program(), {"--examples", home.filePath("none"), "--add-user", "alice"});
    adding.write("alice-password\n");
    adding.closeWriteChannel();
    ASSERT_TRUE(adding.waitForFinished());
    ASSERT_EQ(adding.exitCode(), 0) << adding.readAllStandardError().toStdString();
    EXPECT_EQ(QFile::permissions(data), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                            QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(QFile::permissions(data + "/projects.sqlite"),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(ListenerTest, ARunsInputIsReadWhileOtherCallsAreAnswered)
{
    const Answer saved = Send("POST", "/api/v1/Projects", R"({"name": "Run"})");
    const QByteArray start = "/api/v1/ZVRO/" + QByteArray::number(Json::parse(saved.Body.toStdString()).value("id", 0));
    // Some 6 MB of small values, which take a while to read.
    QByteArray input = R"({"rows":[{"a":0,"b":"x"})";
    for (int row = 1; row < 400'000; ++row)
        input += R"(,{"a":)" + QByteArray::number(row) + R"(,"b":"x"})";
    input += "]}";
    RawConnection running(Address);
    ASSERT_TRUE(running.Open());
    running.Write("POST " + start + " HTTP/1.1\r\n" + HostLine() + Signature() +
                  "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(input.size()) + "\r\n\r\n" +
                  input);
    const auto taken = [&] {
        for (const QTcpSocket* socket : Server->findChildren<QTcpSocket*>())
            if (socket->peerPort() == running.LocalPort())
                return running.Sent() && socket->bytesAvailable() == 0;
        return false;
    };
    ASSERT_TRUE(WaitUntil(taken));

    // Asked for once the service has taken all of the input, the summary comes before the run's answer.
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
    EXPECT_FALSE(running.Answered());
    ASSERT_EQ(running.Ask({}), 200);
    const QByteArray run = running.Body();
    const Answer results = Send("GET", "/api/v1/ZVRO/" + QString::fromLatin1(run) + "/Results");
    ASSERT_EQ(results.Status, 200);
    EXPECT_TRUE(results.Body.endsWith(R"(,"input":)" + input + "}"));
}

TEST_F(ListenerTest, AUsersCatalogueAskedForOnManyConnectionsKeepsNoOtherUserWaiting)
{
    // A catalogue of some thousands of projects takes a while to read; asked for on every connection at once, it was
    // read on the service's thread, one after another, before anyone else was answered.
    std::string file = R"({"format":"quorvik-export","version":1,"projects":[{"document":{"name":"P"}})";
    for (int project = 1; project < 5'000; ++project)
        file += R"(,{"document":{"name":"P)" + std::to_string(project) + R"(","desc":"A project of the catalogue"}})";
    file += "]}";
    const std::string packed = Deflate(file, DeflateFrame::Gzip);
    ASSERT_EQ(Send("POST", "/api/v1/Projects/Import", QByteArray(packed.data(), qsizetype(packed.size()))).Status, 200);
    auto bob = SignIn("bob", false);
    const QByteArray asBob = "Authorization: " + bob->Policy().Token->Authorization() +
                             "\r\nX-API-KEY: " + QByteArray::fromStdString(*bob->Policy().ApiKey) + "\r\n";

    std::vector<std::unique_ptr<RawConnection>> alices = Open(Address, 8);
    for (auto& connection : alices)
        connection->Write("GET /api/v1/Projects HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n");
    RawConnection bobs(Address);
    ASSERT_TRUE(bobs.Open());
    ASSERT_EQ(bobs.Ask("GET /api/v1/Projects/Summary HTTP/1.1\r\n" + HostLine() + asBob + "\r\n"), 200);
    EXPECT_LT(
        std::count_if(alices.begin(), alices.end(), [](const auto& connection) { return connection->Answered(); }), 4);
    for (auto& connection : alices)
        EXPECT_EQ(connection->Ask({}), 200);
}

/// A connection to the service, with a small buffer of its own for what comes, or -1.
int SlowReader(const QUrl& address)
{
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<quint16>(address.port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (client >= 0 && ::connect(client, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(client);
        return -1;
    }
    return client;
}

/// What the service has yet to send on all its connections together.
qint64 UnsentOf(const local_service::LocalService& server)
{
    qint64 unsent = 0;
    for (const QTcpSocket* socket : server.findChildren<QTcpSocket*>())
        unsent += socket->bytesToWrite();
    return unsent;
}

TEST_F(ListenerTest, AClientThatNeverReadsHasNoMoreThanAboutOneAnswerKept)
{
    // Answers of 4 MiB each, asked for many times at once by a client that reads none of them.
    const QByteArray pad(4 << 20, 'x');
    const Answer saved = Send("POST", "/api/v1/Projects", R"({"name": "Read often", "pad": ")" + pad + R"("})");
    ASSERT_EQ(saved.Status, 200);
    const QByteArray path =
        "/api/v1/Projects/" + QByteArray::number(Json::parse(saved.Body.toStdString()).value("id", 0));
    const QByteArray open = "GET " + path + " HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n";
    constexpr int OPENINGS = 12;

    const int client = SlowReader(Address);
    ASSERT_GE(client, 0);
    const QByteArray requests = open.repeated(OPENINGS);
    ASSERT_EQ(::send(client, requests.constData(), static_cast<size_t>(requests.size()), 0), requests.size());

    const auto unsent = [&] {
        qint64 most = 0;
        for (const QTcpSocket* socket : Server->findChildren<QTcpSocket*>())
            most = std::max(most, socket->bytesToWrite());
        return most;
    };
    EXPECT_FALSE(WaitUntil([&] { return unsent() > 3 * pad.size(); }, 3s)) << unsent();

    // Once the client reads, every answer comes, in full and in order.
    QByteArray received;
    const bool all = WaitUntil(
        [&] {
            char buffer[1 << 16];
            for (ssize_t got; (got = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
                received.append(buffer, got);
            return received.count(saved.Body) == OPENINGS;
        },
        60s);
    ::close(client);
    EXPECT_TRUE(all) << received.size();
    EXPECT_EQ(received.count("HTTP/1.1 200"), OPENINGS);
}

TEST_F(ListenerTest, AUserWhoReadsNoneOfTheAnswersOnManyConnectionsHasAboutOneKept)
{
    // One opening, or one picture, on each of a user's connections, none of them read: each connection alone holds
    // one answer.
    const QByteArray pad(4 << 20, 'x');
    const Answer saved = Send("POST", "/api/v1/Projects",
                              R"({"name": "Read often", "pad": ")" + pad +
                                  R"(", "layouts": [{"background": {"data": ")" + pad.toBase64() + R"("}}]})");
    ASSERT_EQ(saved.Status, 200);
    const Json document = Json::parse(saved.Body.toStdString());
    const std::vector<std::pair<QByteArray, QByteArray>> answers{
        {"/api/v1/Projects/" + QByteArray::number(document.value("id", 0)), saved.Body},
        {"/api/v1/ImageDatas/" + QByteArray::number(document["layouts"][0]["background"].value("id", 0)), pad}};
    auto bob = SignIn("bob", false);
    const QList<QPair<QByteArray, QByteArray>> asBob{{"Authorization", bob->Policy().Token->Authorization()},
                                                     {"X-API-KEY", QByteArray::fromStdString(*bob->Policy().ApiKey)}};
    const Answer bobs = Send("POST", "/api/v1/Projects", R"({"name": "Bob's"})", asBob, false);
    ASSERT_EQ(bobs.Status, 200);
    for (const auto& [path, body] : answers) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray open = "GET " + path + " HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n";
        constexpr int CONNECTIONS = 8;
        std::vector<int> clients;
        for (int index = 0; index < CONNECTIONS; ++index) {
            clients.push_back(SlowReader(Address));
            ASSERT_GE(clients.back(), 0);
            ASSERT_EQ(::send(clients.back(), open.constData(), static_cast<size_t>(open.size()), 0), open.size());
        }
        EXPECT_FALSE(WaitUntil([&] { return UnsentOf(*Server) > 2 * body.size(); }, 3s)) << UnsentOf(*Server);
        // Another user's opening is not held up meanwhile.
        EXPECT_EQ(Send("GET",
                       QStringLiteral("/api/v1/Projects/%1").arg(Json::parse(bobs.Body.toStdString()).value("id", 0)),
                       {}, asBob, false)
                      .Status,
                  200);

        // Once they read, every answer comes in full.
        std::vector<QByteArray> received(CONNECTIONS);
        const bool all = WaitUntil(
            [&] {
                char buffer[1 << 16];
                for (int index = 0; index < CONNECTIONS; ++index)
                    for (ssize_t got; (got = ::recv(clients[index], buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
                        received[index].append(buffer, got);
                return std::all_of(received.begin(), received.end(),
                                   [&](const QByteArray& answer) { return answer.endsWith(body); });
            },
            60s);
        for (const int client : clients)
            ::close(client);
        EXPECT_TRUE(all);
    }
}

} // namespace
} // namespace quorvik::service::testing
