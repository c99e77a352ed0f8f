// The hub as the service runs it: which connections it keeps, forgets and closes, and what it tells them.

#include "local_service_fixture.h"

#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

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

} // namespace
} // namespace quorvik::service::testing
