// The hub as the service runs it: which connections it keeps, forgets and closes, and what it tells them.

#include "local_service_fixture.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvik::service::testing {
namespace {

/// A client's frame: masked, as a client's must be, with a key that leaves the payload as it is, unless asked not to.
QByteArray ClientFrame(char opcode, const QByteArray& payload, bool masked = true)
{
    constexpr char FINAL = char(0x80);
    const char mask = masked ? char(0x80) : char(0);
    QByteArray frame;
    frame += char(FINAL | opcode);
    if (payload.size() < 126) {
        frame += char(mask | char(payload.size()));
    } else {
        frame += char(mask | 126);
        frame += char(payload.size() >> 8);
        frame += char(payload.size() & 0xff);
    }
    if (masked)
        frame += QByteArray(4, '\0');
    return frame + payload;
}

/// The hub's connections as a hostile client holds them: sockets spoken to in raw frames from threads of their own,
/// which read nothing of what they are told.
class HubServerTest : public LocalServiceTest
{
protected:
    ~HubServerTest() override
    {
        _stop = true;
        for (const int socket : _sockets)
            ::shutdown(socket, SHUT_RDWR);
        for (std::thread& sender : _senders)
            sender.join();
        for (const int socket : _sockets)
            ::close(socket);
    }

    QString Negotiate()
    {
        const Answer negotiated = Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", Token()}}, false);
        return QString::fromStdString(Json::parse(negotiated.Body.toStdString()).value("ConnectionToken", ""));
    }
    /// Whether the connection has a socket.
    bool Started(const QString& connection)
    {
        return Send("GET", "/api/signalr/start?transport=webSockets&connectionToken=" + connection, {},
                    {{"Authorization", Token()}}, false)
                   .Status == 200;
    }
    /// Connects a socket to the connection, with as small a buffer for what comes as the system gives, and sends
    /// `frames` on it from a thread of its own, `times` times over or until it is stopped or closed.
    void Flood(const QString& connection, const QByteArray& frames, int times = std::numeric_limits<int>::max())
    {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(socket, 0);
        _sockets.push_back(socket);
        const int small = 4096;
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<quint16>(Address.port()));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
        const QByteArray upgrade =
            "GET /api/signalr/connect?transport=webSockets&connectionToken=" + QUrl::toPercentEncoding(connection) +
            " HTTP/1.1\r\n" + HostLine() + "Authorization: " + Token() +
            "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
        ASSERT_EQ(::send(socket, upgrade.constData(), std::size_t(upgrade.size()), MSG_NOSIGNAL), upgrade.size());
        ASSERT_TRUE(WaitUntil([&] { return Started(connection); }));
        _senders.emplace_back([this, socket, frames, times] {
            for (int time = 0; time < times && !_stop; ++time)
                if (::send(socket, frames.constData(), std::size_t(frames.size()), MSG_NOSIGNAL) != frames.size())
                    return;
        });
    }

private:
    QByteArray Token() const { return alice->Policy().Token->Authorization(); }

    std::atomic<bool> _stop = false;
    std::vector<int> _sockets;
    std::vector<std::thread> _senders;
};

TEST_F(HubServerTest, AClientThatFloodsTheHubWithFramesKeepsNoOtherCallWaiting)
{
    // Everything that came on a hub socket was read at once and worked through before anything else: beside four
    // such sockets a call waited some four seconds.
    QByteArray frames;
    for (int index = 0; index < 2000; ++index)
        frames += ClientFrame(1, R"({"H":"webapihub","M":"Hello","A":[],"I":)" + QByteArray::number(index) + "}");
    for (int index = 0; index < 4; ++index)
        Flood(Negotiate(), frames);
    for (int index = 0; index < 10; ++index) {
        QElapsedTimer waited;
        waited.start();
        EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
        EXPECT_LT(waited.elapsed(), 1000);
    }
}

TEST_F(HubServerTest, AClientThatPingsAndReadsNoneOfTheAnswersIsClosed)
{
    // Each ping is answered, and every answer was kept for a client that read none of them.
    const QString connection = Negotiate();
    QByteArray pings;
    for (int index = 0; index < 1000; ++index)
        pings += ClientFrame(9, QByteArray(125, 'p'));
    Flood(connection, pings, 128);
    EXPECT_TRUE(WaitUntil([&] { return !Started(connection); }));
}

TEST_F(HubServerTest, AClientThatSendsAFrameUnmaskedIsClosed)
{
    // The WebSocket layer took unmasked frames as any other. Masked ones of either length form keep the socket; the
    // first unmasked one closes it, also behind a long one.
    const QByteArray masked =
        ClientFrame(1, "{}") + ClientFrame(9, QByteArray(125, 'p')) + ClientFrame(2, QByteArray(3000, 'b'));
    const QString kept = Negotiate();
    Flood(kept, masked, 4);
    const QString closed = Negotiate();
    Flood(closed, masked + ClientFrame(1, "{}", false), 1);
    EXPECT_TRUE(WaitUntil([&] { return !Started(closed); }));
    EXPECT_TRUE(Started(kept));
}

TEST_F(LocalServiceTest, AHubConnectionWhoseClientHasGoneIsForgotten)
{
    const QByteArray token = alice->Policy().Token->Authorization();
    auto hub = [&](const QString& call) {
        return Send("GET", "/api/signalr/" + call, {}, {{"Authorization", token}}, false);
    };
    auto negotiated = [&] {
        return QString::fromStdString(Json::parse(hub("negotiate").Body.toStdString())["ConnectionToken"]);
    };
    const QString connect = QStringLiteral("connect?transport=longPolling&connectionToken=");
    // One client polled once and went, the other negotiated and never came; a third stays connected.
    const QString polled = negotiated();
    ASSERT_EQ(hub(connect + polled).Status, 200);
    const QString never = negotiated();
    auto bob = SignIn("bob");
    ASSERT_EQ(bob->ConnectionState(), "Connected");

    // They go on a keep-alive tick once the disconnect time-out has passed, which a busy machine may hold back.
    EXPECT_TRUE(WaitUntil([&] { return hub(connect + polled).Status == 400 && hub(connect + never).Status == 400; }));
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return bob->SharedProjectList().size() == 1; }));
}

TEST_F(LocalServiceTest, AHubConnectionOfATokenThatANewPasswordSignedOutHearsNoFurtherChange)
{
    // It was closed at the next keep-alive tick, and heard what was told until then.
    auto bob = SignIn("bob");
    ASSERT_TRUE(WaitUntil([&] { return bob->ConnectionState() == "Connected"; }));
    Server->Projects().AddUser("bob", "a new password");
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return bob->ConnectionState() != "Connected"; }));
    EXPECT_TRUE(bob->SharedProjectList().empty());
}

TEST_F(LocalServiceTest, AHubConnectionOfATokenThatHasExpiredHearsNoFurtherChange)
{
    // Every other call of the token was refused, but its socket was told of every change for good.
    auto bob = SignIn("bob");
    ASSERT_TRUE(WaitUntil([&] { return bob->ConnectionState() == "Connected"; }));
    AdvanceClock(Options.TokenLifetime + 1s);
    alice = SignIn("alice", false);
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return bob->ConnectionState() != "Connected"; }));
    EXPECT_TRUE(bob->SharedProjectList().empty());
}

TEST_F(LocalServiceTest, AUserKeepsNoMoreThanAFewHubConnectionsThatNobodyConnected)
{
    // Each would be kept until the disconnect time-out and looked at on every keep-alive tick.
    const QByteArray token = alice->Policy().Token->Authorization();
    auto hub = [&](const QString& call) {
        return Send("GET", "/api/signalr/" + call, {}, {{"Authorization", token}}, false);
    };
    std::vector<QString> negotiated;
    for (int index = 0; index < 17; ++index)
        negotiated.push_back(QString::fromStdString(
            Json::parse(hub("negotiate").Body.toStdString()).value("ConnectionToken", std::string())));
    const QString connect = QStringLiteral("connect?transport=longPolling&connectionToken=");
    EXPECT_EQ(hub(connect + negotiated.front()).Status, 400);
    EXPECT_EQ(hub(connect + negotiated[1]).Status, 200);
    EXPECT_EQ(hub(connect + negotiated.back()).Status, 200);
    // Another user's connection, and one in use, are not among them.
    auto bob = SignIn("bob");
    ASSERT_EQ(bob->ConnectionState(), "Connected");
    for (int index = 0; index < 20; ++index)
        hub("negotiate");
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return bob->SharedProjectList().size() == 1; }));
}

TEST_F(LocalServiceTest, AHubSocketThatSendsMoreThanTheHubReadsIsClosed)
{
    // The hub offers no calls to its clients, and a message that it never reads was held whole in memory.
    const QByteArray token = alice->Policy().Token->Authorization();
    const auto open = [&] {
        const Answer negotiated = Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false);
        QUrl url(QStringLiteral("ws://127.0.0.1:%1/api/signalr/connect").arg(Address.port()));
        url.setQuery(
            QUrlQuery{{QStringLiteral("transport"), QStringLiteral("webSockets")},
                      {QStringLiteral("connectionToken"),
                       QString::fromStdString(Json::parse(negotiated.Body.toStdString())["ConnectionToken"])}});
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", token);
        auto socket = std::make_unique<QWebSocket>();
        socket->open(request);
        EXPECT_TRUE(WaitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    };
    const auto flood = open();
    flood->sendTextMessage(QString(4 << 20, QLatin1Char('a')));
    EXPECT_TRUE(WaitUntil([&] { return flood->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(flood->closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

    // One that says a little stays, and hears of changes.
    const auto quiet = open();
    int heard = 0;
    QObject::connect(quiet.get(), &QWebSocket::textMessageReceived,
                     [&](const QString& message) { heard += message.contains(QStringLiteral("ProjectChanged")); });
    quiet->sendTextMessage(QStringLiteral(R"({"H":"WebAPIHub","M":"Hello","A":[],"I":0})"));
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Told"})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return heard == 1; }));
    EXPECT_EQ(quiet->state(), QAbstractSocket::ConnectedState);
}

TEST_F(LocalServiceTest, AHubClientThatReconnectsHearsWhatWasToldWhileItHadNoSocket)
{
    // A client that misses a keep-alive, as a busy machine may make it, takes a new socket for the same connection.
    const QByteArray token = alice->Policy().Token->Authorization();
    const Answer negotiated = Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false);
    const QString connection = QString::fromStdString(Json::parse(negotiated.Body.toStdString())["ConnectionToken"]);
    int heard = 0;
    const auto open = [&](const QString& call) {
        QUrl url(QStringLiteral("ws://127.0.0.1:%1/api/signalr/%2").arg(Address.port()).arg(call));
        url.setQuery(QUrlQuery{{QStringLiteral("transport"), QStringLiteral("webSockets")},
                               {QStringLiteral("connectionToken"), connection}});
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", token);
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived,
                         [&](const QString& message) { heard += message.contains(QStringLiteral("ProjectChanged")); });
        socket->open(request);
        EXPECT_TRUE(WaitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    };
    const auto started = [&] {
        return Send("GET", "/api/signalr/start?transport=webSockets&connectionToken=" + connection, {},
                    {{"Authorization", token}}, false)
                   .Status == 200;
    };
    auto first = open(QStringLiteral("connect"));
    ASSERT_TRUE(WaitUntil(started));
    first->abort();
    ASSERT_TRUE(WaitUntil([&] { return !started(); }));

    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Told"})").Status, 200);
    const auto again = open(QStringLiteral("reconnect"));
    EXPECT_TRUE(WaitUntil([&] { return heard == 1; }));
    // And what comes later is heard on the new socket.
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Again"})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return heard == 2; }));
}

TEST_F(LocalServiceTest, AHubClientThatTakesNothingOfWhatItIsToldIsForgottenWhileOneThatReadsHearsAll)
{
    // The hub kept every change for a socket whose client read none of them: forty saves of a megabyte told to
    // sixteen such sockets took 1.3 GB.
    const QByteArray token = alice->Policy().Token->Authorization();
    const auto negotiate = [&] {
        const Answer negotiated = Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false);
        return QString::fromStdString(Json::parse(negotiated.Body.toStdString())["ConnectionToken"]);
    };
    const auto started = [&](const QString& connection) {
        return Send("GET", "/api/signalr/start?transport=webSockets&connectionToken=" + connection, {},
                    {{"Authorization", token}}, false)
                   .Status == 200;
    };
    const QString stalledConnection = negotiate();
    QTcpSocket stalled;
    stalled.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    stalled.setReadBufferSize(1);
    stalled.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(Address.port()));
    ASSERT_TRUE(WaitUntil([&] { return stalled.state() == QAbstractSocket::ConnectedState; }));
    stalled.write(
        "GET /api/signalr/connect?transport=webSockets&connectionToken=" + QUrl::toPercentEncoding(stalledConnection) +
        " HTTP/1.1\r\n" + HostLine() + "Authorization: " + token +
        "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    ASSERT_TRUE(WaitUntil([&] { return started(stalledConnection); }));

    QUrl url(QStringLiteral("ws://127.0.0.1:%1/api/signalr/connect").arg(Address.port()));
    url.setQuery(QUrlQuery{{QStringLiteral("transport"), QStringLiteral("webSockets")},
                           {QStringLiteral("connectionToken"), negotiate()}});
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", token);
    QWebSocket reading;
    int heard = 0;
    QObject::connect(&reading, &QWebSocket::textMessageReceived,
                     [&](const QString& message) { heard += message.contains(QStringLiteral("ProjectChanged")); });
    reading.open(request);
    ASSERT_TRUE(WaitUntil([&] { return reading.state() == QAbstractSocket::ConnectedState; }));

    const int id = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Told"})").Body.toStdString())["id"];
    const std::string description(1 << 20, 'x');
    int saves = 1;
    for (; saves < 80 && started(stalledConnection); ++saves)
        ASSERT_EQ(Send("PUT", QStringLiteral("/api/v1/Projects/%1").arg(id),
                       QByteArray::fromStdString(Json{{"name", "Told"}, {"desc", description}}.dump()))
                      .Status,
                  200);
    EXPECT_FALSE(started(stalledConnection)) << saves;
    EXPECT_TRUE(WaitUntil([&] { return heard == saves; })) << heard << " of " << saves;
    EXPECT_EQ(reading.state(), QAbstractSocket::ConnectedState);
}

TEST_F(LocalServiceTest, AHubClientThatReadsHearsEveryChangeOfOneLargeBatch)
{
    // The changes of one batch are told together, before the client can take any of them: judged one by one, a
    // client that had taken everything was forgotten once the batch's first 16 MiB were told.
    const QByteArray token = alice->Policy().Token->Authorization();
    const Answer negotiated = Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false);
    QUrl url(QStringLiteral("ws://127.0.0.1:%1/api/signalr/connect").arg(Address.port()));
    url.setQuery(QUrlQuery{{QStringLiteral("transport"), QStringLiteral("webSockets")},
                           {QStringLiteral("connectionToken"),
                            QString::fromStdString(Json::parse(negotiated.Body.toStdString())["ConnectionToken"])}});
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", token);
    QWebSocket reading;
    int heard = 0;
    QObject::connect(&reading, &QWebSocket::textMessageReceived,
                     [&](const QString& message) { heard += message.contains(QStringLiteral("ProjectChanged")); });
    reading.open(request);
    ASSERT_TRUE(WaitUntil([&] { return reading.state() == QAbstractSocket::ConnectedState; }));

    constexpr int PROJECTS = 20;
    Json rows = Json::array();
    for (int index = 0; index < PROJECTS; ++index) {
        const Answer created = Send("POST", "/api/v1/Projects", R"({"name": "Told"})");
        rows.push_back({{"Id", Json::parse(created.Body.toStdString())["id"]}, {"Desc", std::string(1 << 20, 'x')}});
    }
    ASSERT_TRUE(WaitUntil([&] { return heard == PROJECTS; }));
    ASSERT_EQ(Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(rows.dump())).Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return heard == 2 * PROJECTS; })) << heard - PROJECTS << " of " << PROJECTS;
    EXPECT_EQ(reading.state(), QAbstractSocket::ConnectedState);
}

} // namespace
} // namespace quorvik::service::testing
