#include "server/hub_server.h"

#include "server/credentials.h"

#include <QWebSocket>

namespace quorvik::local_service {

namespace {

constexpr const char* HUB_NAME = "WebAPIHub";

double seconds(std::chrono::milliseconds span)
{
    return static_cast<double>(span.count()) / 1000.0;
}

} // namespace

HubServer::HubServer(Timing timing, QObject* parent) : QObject(parent), _timing(timing)
{
    // A third of the keep-alive time-out, as the protocol expects.
    _keepAlive.setInterval(std::max(std::chrono::milliseconds(100), _timing.KeepAlive / 3));
    connect(&_keepAlive, &QTimer::timeout, this, [this] {
        for (auto& [token, connection] : _connections)
            if (connection.socket)
                connection.socket->sendTextMessage(QStringLiteral("{}"));
    });
    _keepAlive.start();
}

HubServer::~HubServer()
{
    CloseAll();
}

Json HubServer::Negotiate(const std::string& user)
{
    const QString token = QString::fromStdString(RandomToken());
    Connection& connection = _connections[token];
    connection.user = user;
    connection.id = QString::fromStdString(RandomToken());
    return Json{{"Url", "/api/signalr"},
                {"ConnectionToken", token.toStdString()},
                {"ConnectionId", connection.id.toStdString()},
                {"KeepAliveTimeout", seconds(_timing.KeepAlive)},
                {"DisconnectTimeout", seconds(_timing.Disconnect)},
                {"ConnectionTimeout", 110.0},
                {"TryWebSockets", true},
                {"ProtocolVersion", "1.5"},
                {"TransportConnectTimeout", 5.0},
                {"LongPollDelay", 0.0}};
}

bool HubServer::Owns(const QString& connectionToken, const std::string& user) const
{
    const auto found = _connections.find(connectionToken);
    return found != _connections.end() && found->second.user == user;
}

std::optional<Json> HubServer::Start(const QString& connectionToken, const std::string& user)
{
    if (!Owns(connectionToken, user) || !_connections[connectionToken].socket)
        return std::nullopt;
    return Json{{"Response", "started"}};
}

void HubServer::Abort(const QString& connectionToken)
{
    const auto found = _connections.find(connectionToken);
    if (found == _connections.end())
        return;
    if (QWebSocket* socket = found->second.socket) {
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    _connections.erase(found);
}

void HubServer::Accept(std::unique_ptr<QWebSocket> socket, const QString& connectionToken)
{
    const auto found = _connections.find(connectionToken);
    if (found == _connections.end()) {
        socket->close();
        return;
    }
    Connection& connection = found->second;
    if (connection.socket) {
        connection.socket->disconnect(this);
        connection.socket->close();
        connection.socket->deleteLater();
    }
    QWebSocket* raw = socket.release();
    raw->setParent(this);
    connection.socket = raw;
    connect(raw, &QWebSocket::disconnected, this, [this, raw, connectionToken] {
        const auto current = _connections.find(connectionToken);
        if (current != _connections.end() && current->second.socket == raw)
            current->second.socket = nullptr;
        raw->deleteLater();
    });
    // The client ignores whatever it sends; the protocol's client-to-server calls are not offered.
    send(connection, Json::array());
}

void HubServer::send(Connection& connection, const Json& messages)
{
    if (!connection.socket)
        return;
    Json frame{{"C", "d-" + connection.id.left(8).toStdString() + "," + std::to_string(++connection.cursor)},
               {"M", messages}};
    if (messages.empty())
        frame["S"] = 1;
    connection.socket->sendTextMessage(QString::fromStdString(frame.dump()));
}

void HubServer::ProjectChanged(const std::set<std::string>& users, int mode, const Json& rows)
{
    const Json invocation{{"H", HUB_NAME}, {"M", "ProjectChanged"}, {"A", Json::array({mode, rows})}};
    for (auto& [token, connection] : _connections)
        if (users.contains(connection.user))
            send(connection, Json::array({invocation}));
}

void HubServer::CloseAll()
{
    for (auto& [token, connection] : _connections)
        if (connection.socket) {
            connection.socket->disconnect(this);
            connection.socket->abort();
            connection.socket->deleteLater();
            connection.socket = nullptr;
        }
    _connections.clear();
}

} // namespace quorvik::local_service
