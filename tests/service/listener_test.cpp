// The listener: how many connections it holds, for whom and for how long, the places of large bodies, and running
// short of descriptors.

#include "local_service_fixture.h"

#include "server/loopback_peer.h"
#include "service/hub_connection.h"
#include "service_program.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <csignal>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/times.h>
#include <sys/wait.h>

namespace quorvik::service::testing {
namespace {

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

TEST_F(ListenerTest, AClientThatSendsRequestsAheadAndReadsNoneOfTheAnswersIsCutOff)
{
    // Every request that came behind answers it did not take was kept, and looked at with all the others at each new
    // one: fifty such clients asking for the location kept every other call waiting for more than ten seconds, and
    // a connection so held was never closed.
    StopServer();
    Options.RequestStall = 2s;
    StartServer();
    const auto connectSmall = [&] {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 4096;
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<quint16>(Address.port()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
        return socket;
    };
    QByteArray burst;
    for (int index = 0; index < 1000; ++index)
        burst += Location();
    constexpr int CLIENTS = 4;
    std::atomic<bool> stop = false;
    std::atomic<int> cutOff = 0;
    std::vector<int> sockets;
    std::vector<std::thread> senders;
    for (int index = 0; index < CLIENTS; ++index) {
        sockets.push_back(connectSmall());
        senders.emplace_back([&, socket = sockets.back()] {
            while (!stop && ::send(socket, burst.constData(), std::size_t(burst.size()), MSG_NOSIGNAL) == burst.size())
                ;
            ++cutOff;
        });
    }
    // Each is cut off once it has sent more than a hundred requests ahead of its answers, or has taken none of them
    // for as long as a request may stall. Meanwhile each holds no more than its buffer of requests, what it may leave
    // unsent and the requests that wait: the requests still buffered behind the one that was refused were taken for
    // new ones at every turn, and each such connection came to keep tens of megabytes until it was cut off.
    const auto inUse = [] {
        const struct mallinfo2 heap = ::mallinfo2();
        return heap.uordblks + heap.hblkhd;
    };
    const std::size_t before = inUse();
    std::size_t most = before;
    EXPECT_TRUE(WaitUntil([&] {
        most = std::max(most, inUse());
        return cutOff == CLIENTS;
    }));
    EXPECT_LT(most - before, std::size_t(CLIENTS) * (8 << 20));
    stop = true;
    for (const int socket : sockets)
        ::shutdown(socket, SHUT_RDWR);
    for (std::thread& sender : senders)
        sender.join();
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
    // Pipelining, taking the answers, is another matter.
    RawConnection reader(Address);
    EXPECT_EQ(reader.Ask(Location().repeated(50)), 200);
    for (int index = 1; index < 50; ++index)
        EXPECT_EQ(reader.Ask({}), 200);
    for (const int socket : sockets)
        ::close(socket);
}

TEST_F(ListenerTest, GuessesAtOneNameKeepNoOtherUserFromSigningIn)
{
    // The checks, which take a while on purpose, went in the order they came: alice waited behind every guess at bob.
    const auto signIn = [&](const QByteArray& user, const QByteArray& password) {
        const QByteArray form = "grant_type=password&username=" + user + "&password=" + password;
        return "POST /api/Token HTTP/1.1\r\n" + HostLine() +
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(form.size()) +
               "\r\n\r\n" + form;
    };
    constexpr int GUESSES = 40;
    const auto guesses = Open(Address, GUESSES);
    for (int index = 0; index < GUESSES; ++index)
        guesses[index]->Write(signIn("bob", "guess" + QByteArray::number(index)));
    ASSERT_TRUE(WaitUntil(
        [&] { return std::all_of(guesses.begin(), guesses.end(), [](const auto& guess) { return guess->Sent(); }); }));
    RawConnection own(Address);
    own.Write(signIn("alice", QByteArray::fromStdString(PasswordOf("alice"))));
    ASSERT_TRUE(WaitUntil([&] { return own.Answered(); }));
    const auto answered =
        std::count_if(guesses.begin(), guesses.end(), [](const auto& guess) { return guess->Answered(); });
    // Each check of one of her sign-ins waits for at most the one under way on each thread.
    EXPECT_LT(answered, GUESSES / 2);
    EXPECT_EQ(own.Ask({}), 200);
    for (auto& guess : guesses)
        EXPECT_EQ(guess->Ask({}), 400);
}

TEST_F(ListenerTest, GuessesSentAsRenewalsKeepNoOtherUsersSaveWaiting)
{
    // A renewal's check went on the one thread of the calls that write: whoever held alice's token, even one expired
    // days ago, kept every user's saves waiting behind as many guesses as alice's connections could send.
    const QByteArray guess = R"({"username":"alice","password":"guess","guid":""})";
    const QByteArray renewal = "POST /api/v1/Default HTTP/1.1\r\n" + HostLine() + Signature() +
                               "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(guess.size()) +
                               "\r\n\r\n" + guess;
    const auto guesses = Open(Address, Options.MaxConnectionsPerUser);
    for (auto& connection : guesses)
        connection->Write(renewal);
    ASSERT_TRUE(WaitUntil(
        [&] { return std::all_of(guesses.begin(), guesses.end(), [](const auto& each) { return each->Sent(); }); }));
    WaitUntil([] { return false; }, 100ms);
    std::unique_ptr<QVKService> bob = SignIn("bob", false);
    const Answer saved = Await(send("POST", QUrl(Address.toString() + "/api/v1/Projects"),
                                    {{"Authorization", bob->Policy().Token->Authorization()},
                                     {"X-API-KEY", QByteArray::fromStdString(*bob->Policy().ApiKey)}},
                                    R"({"name": "Bob's"})"));
    EXPECT_EQ(saved.Status, 200);
    EXPECT_LT(std::count_if(guesses.begin(), guesses.end(), [](const auto& each) { return each->Answered(); }),
              Options.MaxConnectionsPerUser);
    for (auto& connection : guesses)
        EXPECT_EQ(connection->Ask({}), 400);
}

TEST_F(ListenerTest, AnotherLocalUsersGuessesAtAUsersNameKeepHerFromSigningInNoLonger)
{
    // Sign-ins of one name went one after another, so guesses at alice from another user's programs kept her own
    // waiting behind them all; and each sign-in at a name of its own went with the first of every other, alice's
    // too. Telling local users apart takes one who may become another.
    if (::geteuid() != 0)
        GTEST_SKIP() << "takes a process that can run as another local user";
    constexpr uid_t OTHER_USER = 65534;
    constexpr int GUESSES = 40;
    int guessesChecked = 0;
    QObject::connect(Server.get(), &local_service::LocalService::RequestReceived, Server.get(),
                     [&](const QByteArray&, const QString&, const auto&, const QByteArray& body) {
                         guessesChecked += body.contains("password=guess") ? 1 : 0;
                     });
    const auto signIn = [&](const std::string& password, const std::string& name = "alice") {
        const std::string form = "grant_type=password&username=" + name + "&password=" + password;
        return "POST /api/Token HTTP/1.1\r\n" + HostLine().toStdString() +
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form.size()) +
               "\r\n\r\n" + form;
    };
    std::vector<std::string> guesses;
    for (int index = 0; index < GUESSES; ++index)
        guesses.push_back(
            signIn("guess" + std::to_string(index), index % 2 ? "nobody" + std::to_string(index) : "alice"));
    sockaddr_in service{};
    service.sin_family = AF_INET;
    service.sin_port = htons(static_cast<quint16>(Address.port()));
    service.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The other user's process does nothing but what is safe after a fork: it sends and waits.
    const pid_t other = ::fork();
    if (other == 0) {
        if (::setgid(OTHER_USER) != 0 || ::setuid(OTHER_USER) != 0)
            ::_exit(1);
        for (const std::string& guess : guesses) {
            const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
            if (::connect(socket, reinterpret_cast<const sockaddr*>(&service), sizeof service) != 0 ||
                ::send(socket, guess.data(), guess.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(guess.size()))
                ::_exit(1);
        }
        if (::write(ready[1], "x", 1) != 1)
            ::_exit(1);
        ::sleep(60);
        ::_exit(0);
    }
    ASSERT_GT(other, 0);
    char sent = 0;
    const bool guessed = ::read(ready[0], &sent, 1) == 1;
    ::close(ready[0]);
    ::close(ready[1]);
    if (guessed && WaitUntil([&] { return guessesChecked > 0; })) {
        RawConnection own(Address);
        own.Write(QByteArray::fromStdString(signIn(PasswordOf("alice"))));
        EXPECT_TRUE(WaitUntil([&] { return own.Answered(); }));
        EXPECT_LT(guessesChecked, GUESSES / 2);
        EXPECT_EQ(own.Ask({}), 200);
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ASSERT_TRUE(guessed);
}

TEST(LoopbackPeerTest, TellsTheLocalUserAtTheOtherEndOfAConnection)
{
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, listening.serverPort());
    ASSERT_TRUE(WaitUntil([&] { return listening.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> served(listening.nextPendingConnection());
    EXPECT_EQ(local_service::LoopbackPeerUser(*served), ::getuid());
    EXPECT_EQ(local_service::LoopbackPeerUser(client), ::getuid());
    served->abort();
    EXPECT_EQ(local_service::LoopbackPeerUser(*served), std::nullopt);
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

TEST_F(ListenerTest, ARequestWhoseBodyEndIsUnclearIsRefusedBeforeItsBody)
{
    // Read one way here and another by whoever reads the request, such a head could end a body inside another
    // request's bytes: "+14" was taken as 14.
    const QByteArray document = R"({"name": "Framed"})";
    const QByteArray length = QByteArray::number(document.size());
    const QByteArray chunked = QByteArray::number(document.size(), 16) + "\r\n" + document + "\r\n0\r\n\r\n";
    const std::vector<std::tuple<QByteArray, QByteArray, int>> heads{
        {"Content-Length: +" + length, document, 400},
        {"Content-Length: 0x" + QByteArray::number(document.size(), 16), document, 400},
        {"Content-Length: " + length + ", " + length, document, 400},
        {"Content-Length: 5\r\nContent-Length: " + length, document, 400},
        {"Content-Length: 4\r\nTransfer-Encoding: chunked", chunked, 400},
        {"Transfer-Encoding: chunked\r\nContent-Length: 4", chunked, 400},
        {"Transfer-Encoding: gzip, chunked", chunked, 501},
        {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked", chunked, 501},
        {"Transfer-Encoding: identity\r\nContent-Length: " + length, document, 501},
        // A length given twice alike is one length, and chunks alone are read as such.
        {"Content-Length: " + length + "\r\nContent-Length: " + length, document, 200},
        {"Transfer-Encoding: Chunked", chunked, 200},
    };
    for (const auto& [head, body, status] : heads) {
        RawConnection connection(Address);
        const QByteArray request = "POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + Signature() +
                                   "Content-Type: application/json\r\n" + head + "\r\n\r\n" + body;
        EXPECT_EQ(connection.Ask(request), status) << head.toStdString();
    }
    // Without a token too, which answers no sign-in for such a body.
    RawConnection stranger(Address);
    EXPECT_EQ(stranger.Ask("POST /api/Token HTTP/1.1\r\n" + HostLine() + "Content-Length: +4\r\n\r\nabcd"), 400);
    const Json rows = Json::parse(Send("GET", "/api/v1/Projects").Body.toStdString());
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Json& row) { return row["Name"] == "Framed"; }), 2);
}

TEST_F(ListenerTest, ABodyWhoseChunksAreNotPlainlyFramedIsRefused)
{
    // The HTTP layer closed the connection without a word on a size that is not hexadecimal or too long and on fields
    // after the last chunk, and read some others otherwise than they were sent, so that what a chunk held could be
    // taken for the next request.
    const QByteArray document = R"({"name": "Chunked"})";
    const QByteArray size = QByteArray::number(document.size(), 16);
    const QByteArray unclear = "The chunks of the body are not plainly framed.";
    const std::vector<std::tuple<QByteArray, int, QByteArray>> bodies{
        {"zz\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {"-" + size + "\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {"0x" + size + "\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {" " + size + "\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {"\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {QByteArray(15, '0') + "1" + size + "\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {size + " x\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {size + "\n" + document + "\n0\n\n", 400, unclear},
        {size + "\r\n" + document + "XX0\r\n\r\n", 400, unclear},
        {QByteArray::number(document.size() - 3, 16) + "\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {QByteArray::number(document.size() + 3, 16) + "\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {size + ";" + QByteArray(300, 'x') + "\r\n" + document + "\r\n0\r\n\r\n", 400, unclear},
        {size + "\r\n" + document + "\r\n0\r\nX-After: 1\r\n\r\n", 400,
         "The service takes no fields after the last chunk of a body."},
        {"7fffffff\r\n" + document, 413, "The body is too large."},
        // Extensions, blanks before them, capital digits, leading zeros and chunks of any size are plain.
        {"000" + size.toUpper() + " \t;name=\"value\"\r\n" + document + "\r\n0;last\r\n\r\n", 200, {}},
        {"1\r\n" + document.first(1) + "\r\n" + QByteArray::number(document.size() - 1, 16) + "\r\n" +
             document.sliced(1) + "\r\n00\r\n\r\n",
         200,
         {}},
    };
    const QByteArray head = "POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + Signature() +
                            "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (const auto& [body, status, message] : bodies) {
        RawConnection connection(Address);
        EXPECT_EQ(connection.Ask(head + body), status) << body.left(40).toStdString();
        if (!message.isEmpty()) {
            EXPECT_EQ(Json::parse(connection.Body().toStdString()).value("message", ""), message.toStdString());
        }
    }
    // A request sent right behind a plain chunked body is read as the next.
    RawConnection behind(Address);
    EXPECT_EQ(behind.Ask(head + size + "\r\n" + document + "\r\n0\r\n\r\n" + Summary()), 200);
    EXPECT_EQ(behind.Ask({}), 200);
    EXPECT_TRUE(Json::parse(behind.Body().toStdString()).contains("MyProjects"));
    const Json rows = Json::parse(Send("GET", "/api/v1/Projects").Body.toStdString());
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Json& row) { return row["Name"] == "Chunked"; }), 3);
}

TEST_F(ListenerTest, AHeadWhoseLinesCanBeReadTwoWaysIsRefused)
{
    // A field name with blanks before its colon, a carriage return inside a line and a line that continues the one
    // before were read here one way and by the HTTP layer another, so that the two could disagree where the body
    // ends. A length or coding too long to keep whole is not guessed at either.
    const QByteArray document = R"({"name": "Lines"})";
    const QByteArray length = QByteArray::number(document.size());
    const std::vector<QByteArray> heads{
        "Content-Length : " + length,
        "Content-Length\t: " + length,
        "Content-Length: 1\r" + QByteArray::number(document.size() - 10),
        "X-Note: a\r\n Content-Length: " + length,
        "Content-Length: " + length + "\r\n\tX-Note: a",
        "Transfer-Encoding: chunked" + QByteArray(300, ' ') + ", gzip",
        "Content-Length:" + QByteArray(300, ' ') + length,
    };
    for (const QByteArray& head : heads) {
        RawConnection connection(Address);
        EXPECT_EQ(connection.Ask("POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + Signature() +
                                 "Content-Type: application/json\r\n" + head + "\r\n\r\n" + document + Summary()),
                  400)
            << head.toStdString();
    }
    // Blanks after the colon and a line ended by a line feed alone are read alike by both.
    RawConnection plain(Address);
    EXPECT_EQ(plain.Ask("POST /api/v1/Projects HTTP/1.1\n" + HostLine() + Signature() +
                        "Content-Type: application/json\nContent-Length: \t" + length + " \n\n" + document),
              200);
    const Json rows = Json::parse(Send("GET", "/api/v1/Projects").Body.toStdString());
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const Json& row) { return row["Name"] == "Lines"; }), 1);
}

TEST_F(ListenerTest, ARequestWithMoreHeaderFieldsThanAreKeptIsRefusedSo)
{
    // Beyond a hundred fields the HTTP layer kept none, and the request was refused as addressed elsewhere.
    const auto withFields = [&](int count) {
        QByteArray fields = HostLine();
        for (int index = 1; index < count; ++index)
            fields += "X-Field-" + QByteArray::number(index) + ": a\r\n";
        return RawConnection(Address).Ask("GET /v1 HTTP/1.1\r\n" + fields + "\r\n");
    };
    EXPECT_EQ(withFields(100), 200);
    EXPECT_EQ(withFields(101), 431);
    // Past 64 KiB a head is cut off as it comes, or refused so when it came whole at once.
    const int many = withFields(10'000);
    EXPECT_TRUE(many == 0 || many == 431) << many;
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

} // namespace
} // namespace quorvik::service::testing
