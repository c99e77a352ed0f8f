#include "server/hub_server.h"

#include "server/bounded_tcp_server.h"
#include "server/credentials.h"

#include <QWebSocket>

#include <utility>

namespace quorvik::local_service {

namespace {

constexpr const char* HUB_NAME = "WebAPIHub";
/// The most that a client's message or frame may hold: the protocol's calls to the server would be far smaller.
constexpr quint64 MAX_CLIENT_MESSAGE = 64 << 10;
/// Connections that one user may keep negotiated, or left by their clients, without a socket or a poll: a window
/// keeps one, and negotiates anew when it reconnects.
constexpr int MAX_IDLE_PER_USER = 16;
/// What the hub may hold that one user's clients have not taken, on all their connections together, before it
/// forgets those that still hold some: a client that reads what it is told falls this far behind only in a burst of
/// large changes, and one that reads nothing would otherwise have every change kept for it.
constexpr std::size_t MAX_UNSENT_PER_USER = 16 << 20;
/// What a socket may hold unsent while its client goes on sending.
constexpr qint64 MAX_UNSENT_WHILE_SENDING = 1 << 20;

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
        forgetAbandoned();
        forgetSignedOut();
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

Json HubServer::Negotiate(const std::string& user, const std::string& tokenDigest)
{
    forgetIdleBeyondLimit(user);
    const QString token = QString::fromStdString(RandomToken());
    Connection& connection = _connections[token];
    connection.user = user;
    connection.tokenDigest = tokenDigest;
    connection.id = QString::fromStdString(RandomToken());
    return Json{{"Url", "/api/signalr"},
                {"ConnectionToken", token.toStdString()},
                {"ConnectionId", connection.id.toStdString()},
                {"KeepAliveTimeout", seconds(_timing.KeepAlive)},
                {"DisconnectTimeout", seconds(_timing.Disconnect)},
                {"ConnectionTimeout", 110.0},
                {"TryWebSockets", _timing.WebSockets},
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
    if (!Owns(connectionToken, user))
        return std::nullopt;
    const Connection& connection = _connections[connectionToken];
    if (!connection.socket && !connection.longPolling)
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

void HubServer::Accept(std::unique_ptr<QWebSocket> socket, const QString& connectionToken, QTcpSocket* carrier)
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
    // What it sends is never read: a message is held whole until it ends, and so is bounded.
    raw->setMaxAllowedIncomingFrameSize(MAX_CLIENT_MESSAGE);
    raw->setMaxAllowedIncomingMessageSize(MAX_CLIENT_MESSAGE);
    connection.socket = raw;
    connection.idleSince.reset();
    // Each ping is answered whether or not the client reads: one that sends on while it takes nothing of what it is
    // sent would have every answer kept.
    if (carrier)
        connect(carrier, &QTcpSocket::readyRead, raw, [raw, carrier] {
            if (carrier->bytesToWrite() > MAX_UNSENT_WHILE_SENDING)
                raw->abort();
        });
    connect(raw, &QWebSocket::disconnected, this, [this, raw, connectionToken] {
        const auto current = _connections.find(connectionToken);
        if (current != _connections.end() && current->second.socket == raw) {
            current->second.socket = nullptr;
            current->second.idleSince = std::chrono::steady_clock::now();
        }
        raw->deleteLater();
    });
    // The client ignores whatever it sends; the protocol's client-to-server calls are not offered.
    send(connection, Json::array());
    if (!connection.longPolling && !connection.queued.empty()) {
        connection.queuedBytes = 0;
        send(connection, std::exchange(connection.queued, Json::array()));
    }
}

Json HubServer::frame(Connection& connection, const Json& messages)
{
    return Json{{"C", "d-" + connection.id.left(8).toStdString() + "," + std::to_string(++connection.cursor)},
                {"M", messages}};
}

void HubServer::send(Connection& connection, const Json& messages)
{
    // A client that polls hears them with its next poll, and one whose socket has gone with the socket it reconnects
    // with: it may do so until the disconnect time-out, and it would otherwise miss what was said in between.
    if (connection.longPolling || (!connection.socket && connection.cursor > 0)) {
        for (const Json& message : messages) {
            connection.queuedBytes += message.dump().size();
            connection.queued.push_back(message);
        }
        if (connection.waiting && !connection.queued.empty())
            answerPoll(connection);
        return;
    }
    if (!connection.socket)
        return;
    Json greeting = frame(connection, messages);
    if (messages.empty())
        greeting["S"] = 1;
    connection.socket->sendTextMessage(QString::fromStdString(greeting.dump()));
}

std::optional<Json> HubServer::ConnectLongPolling(const QString& connectionToken)
{
    const auto found = _connections.find(connectionToken);
    if (found == _connections.end())
        return std::nullopt;
    found->second.longPolling = true;
    Json greeting = frame(found->second, Json::array());
    greeting["S"] = 1;
    return greeting;
}

void HubServer::Poll(const QString& connectionToken, QHttpServerResponder&& responder, QTcpSocket* socket)
{
    const auto found = _connections.find(connectionToken);
    Connection& connection = found->second;
    // A newer poll takes the place of one still waiting.
    if (connection.waiting)
        answerPoll(connection);
    connection.waiting.emplace(std::move(responder));
    connection.waitingSocket = socket;
    connection.idleSince.reset();
    if (!connection.queued.empty()) {
        answerPoll(connection);
        return;
    }
    connection.hold = std::make_unique<QTimer>();
    connection.hold->setSingleShot(true);
    connect(connection.hold.get(), &QTimer::timeout, this, [this, connectionToken] {
        const auto current = _connections.find(connectionToken);
        if (current != _connections.end() && current->second.waiting)
            answerPoll(current->second);
    });
    connection.hold->start(_timing.PollHold);
}

void HubServer::answerPoll(Connection& connection)
{
    const QByteArray body = QByteArray::fromStdString(frame(connection, connection.queued).dump());
    connection.queued = Json::array();
    connection.queuedBytes = 0;
    if (connection.waitingSocket) {
        connection.waiting->writeStatusLine(QHttpServerResponder::StatusCode::Ok);
        connection.waiting->writeHeader("Content-Type", "application/json; charset=utf-8");
        connection.waiting->writeHeader("Content-Length", QByteArray::number(body.size()));
        connection.waiting->writeBody(body);
        BoundedTcpServer::AnswerSent(connection.waitingSocket);
    }
    connection.waiting.reset();
    connection.waitingSocket.clear();
    connection.idleSince = std::chrono::steady_clock::now();
    if (connection.hold)
        connection.hold.release()->deleteLater();
}

void HubServer::forgetAbandoned()
{
    // A client reconnects within the disconnect time-out or starts a new connection; its queue would only grow.
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(_connections, [&](const auto& entry) {
        const Connection& connection = entry.second;
        return connection.idleSince && now - *connection.idleSince > _timing.Disconnect;
    });
}

void HubServer::forgetIdleBeyondLimit(const std::string& user)
{
    for (;;) {
        auto oldest = _connections.end();
        int idle = 0;
        for (auto entry = _connections.begin(); entry != _connections.end(); ++entry) {
            const Connection& connection = entry->second;
            if (connection.user != user || !connection.idleSince)
                continue;
            ++idle;
            if (oldest == _connections.end() || *connection.idleSince < *oldest->second.idleSince)
                oldest = entry;
        }
        if (idle < MAX_IDLE_PER_USER)
            return;
        _connections.erase(oldest);
    }
}

void HubServer::forgetSignedOut()
{
    if (!_signsIn)
        return;
    for (auto entry = _connections.begin(); entry != _connections.end();) {
        Connection& connection = entry->second;
        if (_signsIn(connection.tokenDigest)) {
            ++entry;
            continue;
        }
        if (connection.socket) {
            connection.socket->disconnect(this);
            connection.socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
            connection.socket->deleteLater();
        }
        // A poll still waiting is answered with what there is, and the next is refused.
        if (connection.waiting)
            answerPoll(connection);
        entry = _connections.erase(entry);
    }
}

std::size_t HubServer::unsentOf(const Connection& connection)
{
    return (connection.socket ? static_cast<std::size_t>(connection.socket->bytesToWrite()) : 0) +
           connection.queuedBytes;
}

std::map<QString, HubServer::Connection>::iterator
HubServer::forgetBehind(std::map<QString, Connection>::iterator entry)
{
    Connection& connection = entry->second;
    if (connection.socket) {
        connection.socket->disconnect(this);
        // A farewell would wait behind all that is unsent.
        connection.socket->abort();
        connection.socket->deleteLater();
        connection.socket = nullptr;
    }
    // A poll still waiting hears nothing more, and the next is refused.
    connection.queued = Json::array();
    connection.queuedBytes = 0;
    if (connection.waiting)
        answerPoll(connection);
    return _connections.erase(entry);
}

void HubServer::ProjectChanged(const std::set<std::string>& users, int mode, const Json& rows)
{
    ProjectsChanged({{users, mode, rows}});
}

void HubServer::ProjectsChanged(const std::vector<Change>& changes)
{
    if (changes.empty())
        return;
    // A new password may have signed a connection's token out since the last keep-alive tick.
    forgetSignedOut();
    std::map<std::string, std::size_t> unsent;
    for (const Change& change : changes)
        for (const std::string& user : change.users)
            unsent.try_emplace(user, 0);
    for (const auto& [token, connection] : _connections)
        if (const auto user = unsent.find(connection.user); user != unsent.end())
            user->second += unsentOf(connection);
    for (auto entry = _connections.begin(); entry != _connections.end();) {
        const auto user = unsent.find(entry->second.user);
        const std::size_t before = unsentOf(entry->second);
        // One that has taken all it was told hears these too, however large.
        if (user != unsent.end() && user->second > MAX_UNSENT_PER_USER && before > 0) {
            user->second -= before;
            entry = forgetBehind(entry);
        } else {
            ++entry;
        }
    }
    for (const Change& change : changes) {
        const Json messages = Json::array(
            {Json{{"H", HUB_NAME}, {"M", "ProjectChanged"}, {"A", Json::array({change.mode, change.rows})}}});
        for (auto& [token, connection] : _connections)
            if (change.users.contains(connection.user))
                send(connection, messages);
    }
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
