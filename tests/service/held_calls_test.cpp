// Which calls are answered while others wait, in what order, and what a client that reads nothing has kept.

#include "local_service_fixture.h"

#include "base/deflate.h"

#include <QTcpSocket>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace quorvik::service::testing {
namespace {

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
