#include "service/hub_connection.h"

#include "base/errors.h"
#include "service/http.h"
#include "service/signal_wait.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <nlohmann/json.hpp>

#include <optional>

namespace quorvik::service {

namespace {

constexpr const char* CLIENT_PROTOCOL = "1.5";
constexpr auto TRANSPORT_CONNECT_TIMEOUT = std::chrono::seconds(5);
constexpr auto RECONNECT_PAUSE = std::chrono::seconds(2);
/// A poll that the server holds open longer than this counts as lost.
constexpr auto POLL_TIMEOUT = std::chrono::seconds(130);
/// Without a keep-alive from the server, a connection counts as lost after this long.
constexpr auto DEFAULT_KEEP_ALIVE_TIMEOUT = std::chrono::seconds(20);
constexpr auto DEFAULT_DISCONNECT_TIMEOUT = std::chrono::seconds(30);

std::chrono::milliseconds secondsMember(const Json& json, const char* name, std::chrono::milliseconds fallback)
{
    const auto member = json.find(name);
    if (member == json.end() || !member->is_number())
        return fallback;
    return std::chrono::milliseconds(static_cast<std::int64_t>(member->get<double>() * 1000));
}

std::chrono::milliseconds remainingUntil(std::chrono::steady_clock::time_point deadline)
{
    return std::max(std::chrono::milliseconds(1),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
}

} // namespace

/// One negotiated connection: its token, its socket and where the message stream stands.
struct HubConnection::Session
{
    QString connectionToken;
    QString connectionId;
    QString messageId;
    QString groupsToken;
    /// Absent where the server sends no keep-alives; silence then says nothing about the connection.
    std::optional<std::chrono::milliseconds> keepAliveTimeout = DEFAULT_KEEP_ALIVE_TIMEOUT;
    std::chrono::milliseconds disconnectTimeout = DEFAULT_DISCONNECT_TIMEOUT;
    std::unique_ptr<QWebSocket> socket;
    QTimer keepAlive;
    bool initialized = false;
    int transportId = 0;
    /// The fallback transport, where the server or the way to it offers no WebSockets.
    bool longPolling = false;
    QPointer<QNetworkReply> poll;
};

HubConnection::HubConnection(QUrl url, QString hubName, QObject* parent)
    : QObject(parent), _url(std::move(url)), _hubName(std::move(hubName))
{
}

HubConnection::~HubConnection()
{
    closeSession(false);
}

const char* HubConnection::StateName(State state)
{
    switch (state) {
    case State::Connecting:
        return "Connecting";
    case State::Connected:
        return "Connected";
    case State::Reconnecting:
        return "Reconnecting";
    case State::Disconnected:
        return "Disconnected";
    }
    return "Disconnected";
}

void HubConnection::SetHeader(const QByteArray& name, const QByteArray& value)
{
    _headers.removeIf([&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    _headers.append({name, value});
}

void HubConnection::ClearHeaders()
{
    _headers.clear();
}

void HubConnection::On(const QString& method, Handler handler)
{
    _handlers.append({method, std::move(handler)});
}

void HubConnection::setState(State state)
{
    if (_state == state)
        return;
    const State old = _state;
    _state = state;
    emit StateChanged(old, state);
}

QUrl HubConnection::endpoint(const QString& path, bool socket) const
{
    QUrl url = _url;
    if (socket)
        url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    QString base = url.path();
    while (base.endsWith('/'))
        base.chop(1);
    url.setPath(base + '/' + path);
    QUrlQuery query;
    auto add = [&](const QString& key, const QString& value) {
        query.addQueryItem(key, QString::fromUtf8(QUrl::toPercentEncoding(value)));
    };
    if (_session && path != QLatin1String("negotiate"))
        add(QStringLiteral("transport"),
            _session->longPolling ? QStringLiteral("longPolling") : QStringLiteral("webSockets"));
    add(QStringLiteral("clientProtocol"), CLIENT_PROTOCOL);
    if (_session && path != QLatin1String("negotiate")) {
        add(QStringLiteral("connectionToken"), _session->connectionToken);
        const bool resumes = path == QLatin1String("reconnect") || path == QLatin1String("poll");
        if (resumes && !_session->messageId.isEmpty())
            add(QStringLiteral("messageId"), _session->messageId);
        if (resumes && !_session->groupsToken.isEmpty())
            add(QStringLiteral("groupsToken"), _session->groupsToken);
    }
    const Json hubs = Json::array({Json{{"name", _hubName.toStdString()}}});
    add(QStringLiteral("connectionData"), QString::fromStdString(hubs.dump()));
    if (_session && socket)
        add(QStringLiteral("tid"), QString::number(_session->transportId++ % 10));
    url.setQuery(query);
    return url;
}

/// Deletes a network object once the event loop is back. Not in an unnamed namespace: a coroutine's frame holds it.
struct HubDeleteLater
{
    void operator()(QObject* object) const { object->deleteLater(); }
};

QCoro::Task<QByteArray> HubConnection::httpCall(QByteArray verb, QUrl url, std::chrono::milliseconds timeout,
                                                bool trackAsPoll)
{
    // Closing the session aborts a poll, and the abort finishes the reply at once: this call then ends inside the
    // reply's own abort, so the reply and its manager may only go once the event loop is back.
    const std::unique_ptr<QNetworkAccessManager, HubDeleteLater> manager(new QNetworkAccessManager);
    manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkRequest request(url);
    for (const auto& [name, value] : _headers)
        request.setRawHeader(name, value);
    if (verb == "POST")
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    const std::unique_ptr<QNetworkReply, HubDeleteLater> reply(manager->sendCustomRequest(request, verb, QByteArray()));
    if (trackAsPoll && _session)
        _session->poll = reply.get();
    // A call still unanswered when the connection goes or is stopped ends with it, and touches nothing of it
    // afterwards.
    connect(this, &QObject::destroyed, reply.get(), &QNetworkReply::abort);
    connect(this, &HubConnection::stopped, reply.get(), &QNetworkReply::abort);
    const ReplyDeadline deadline(*reply, timeout);
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        throw Error(
            fmt::format("The hub refused {}: {}", url.path().toStdString(), reply->errorString().toStdString()));
    co_return reply->readAll();
}

QCoro::Task<> HubConnection::Start()
{
    if (_state != State::Disconnected)
        co_return;
    const std::uint64_t attempt = ++_attempts;
    setState(State::Connecting);
    const QPointer<HubConnection> self(this);
    try {
        // Whoever hears of the new state may already have stopped the connection again.
        goOnWith(self, attempt);
        closeSession(false);
        auto negotiating = httpCall("GET", endpoint(QStringLiteral("negotiate"), false), TRANSPORT_CONNECT_TIMEOUT * 4);
        const QByteArray negotiated = co_await std::move(negotiating);
        goOnWith(self, attempt);
        const Json answer = Json::parse(negotiated.begin(), negotiated.end());
        if (!answer.is_object() || !answer.contains("ConnectionToken"))
            throw FormatError("The hub's negotiation has no connection token.");
        _session = std::make_unique<Session>();
        _session->connectionToken = QString::fromStdString(answer["ConnectionToken"].get<std::string>());
        if (answer.contains("ConnectionId") && answer["ConnectionId"].is_string())
            _session->connectionId = QString::fromStdString(answer["ConnectionId"].get<std::string>());
        if (const auto keepAlive = answer.find("KeepAliveTimeout"); keepAlive != answer.end() && keepAlive->is_null())
            _session->keepAliveTimeout.reset();
        else
            _session->keepAliveTimeout = secondsMember(answer, "KeepAliveTimeout", DEFAULT_KEEP_ALIVE_TIMEOUT);
        _session->disconnectTimeout = secondsMember(answer, "DisconnectTimeout", DEFAULT_DISCONNECT_TIMEOUT);
        const auto connectTimeout = secondsMember(answer, "TransportConnectTimeout", TRANSPORT_CONNECT_TIMEOUT);

        // WebSockets first, as an automatic choice of transport does; long polling where they do not get through.
        const bool tryWebSockets = !answer.contains("TryWebSockets") || !answer["TryWebSockets"].is_boolean() ||
                                   answer["TryWebSockets"].get<bool>();
        bool opened = false;
        if (tryWebSockets) {
            const QString socketPath = QStringLiteral("connect");
            auto opening = openSocket(socketPath, connectTimeout);
            opened = co_await std::move(opening);
        }
        goOnWith(self, attempt);
        if (!opened) {
            _session->longPolling = true;
            auto polling = connectLongPolling(connectTimeout * 4);
            opened = co_await std::move(polling);
            goOnWith(self, attempt);
        }
        if (!opened)
            throw Error("The hub's connection did not open.");
        auto starting = httpCall("GET", endpoint(QStringLiteral("start"), false), TRANSPORT_CONNECT_TIMEOUT * 4);
        const QByteArray started = co_await std::move(starting);
        goOnWith(self, attempt);
        const Json response = Json::parse(started.begin(), started.end(), nullptr, false);
        if (!response.is_object() || response.value("Response", "") != "started")
            throw Error("The hub did not start the connection.");
        setState(State::Connected);
        // Whoever hears of it may have stopped the connection again, and its session with it.
        goOnWith(self, attempt);
        if (_session->longPolling)
            [](QPointer<HubConnection> hub) -> QCoro::Task<> {
                if (hub)
                    co_await hub->pollLoop();
            }(this);
    } catch (...) {
        if (!self)
            throw;
        // What a stop or a later start left is theirs; a call that the stop cut short says only that.
        if (_attempts != attempt)
            throw Error("The hub connection was stopped.");
        closeSession(false);
        setState(State::Disconnected);
        throw;
    }
}

QCoro::Task<bool> HubConnection::openSocket(const QString& path, std::chrono::milliseconds timeout)
{
    auto socket = std::make_unique<QWebSocket>();
    QWebSocket* raw = socket.get();
    QNetworkRequest request(endpoint(path, true));
    for (const auto& [name, value] : _headers)
        request.setRawHeader(name, value);
    _session->initialized = false;
    connect(raw, &QWebSocket::textMessageReceived, this, &HubConnection::onTextMessage);
    if (path == QLatin1String("reconnect"))
        // A server need not greet a socket that takes up a known connection again.
        connect(raw, &QWebSocket::connected, this, [this, raw] {
            if (_session && _session->socket.get() == raw && !_session->initialized) {
                _session->initialized = true;
                emit socketInitialized();
            }
        });
    raw->open(request);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The socket is only trusted once the server has sent its first message on it.
    _session->socket = std::move(socket);
    // The connection may be destroyed while it waits; then nothing of it may be touched again.
    const QPointer<HubConnection> self(this);
    while (_session && _session->socket.get() == raw && !_session->initialized &&
           std::chrono::steady_clock::now() < deadline) {
        // A stop ends the session, and the wait with it.
        OwnedWait greeting(this, remainingUntil(deadline));
        QTimer* wake = &greeting.Timer();
        connect(this, &HubConnection::socketInitialized, wake, [wake] { wake->start(0); });
        connect(this, &HubConnection::stopped, wake, [wake] { wake->start(0); });
        co_await std::move(greeting);
        if (!self)
            co_return false;
    }
    const bool opened = _session && _session->socket.get() == raw && _session->initialized &&
                        raw->state() == QAbstractSocket::ConnectedState;
    if (!opened) {
        if (_session && _session->socket.get() == raw) {
            raw->disconnect(this);
            _session->socket.release()->deleteLater();
            raw->abort();
        }
        co_return false;
    }
    connect(raw, &QWebSocket::disconnected, this, [this, raw] {
        if (_session && _session->socket.get() == raw)
            onSocketLost();
    });
    _session->keepAlive.disconnect();
    _session->keepAlive.setSingleShot(true);
    connect(&_session->keepAlive, &QTimer::timeout, this, [this] { onSocketLost(); });
    if (_session->keepAliveTimeout)
        _session->keepAlive.start(*_session->keepAliveTimeout);
    co_return true;
}

QCoro::Task<bool> HubConnection::connectLongPolling(std::chrono::milliseconds timeout)
{
    const QPointer<HubConnection> self(this);
    try {
        auto connecting = httpCall("POST", endpoint(QStringLiteral("connect"), false), timeout);
        const QByteArray greeting = co_await std::move(connecting);
        if (!self || !_session)
            co_return false;
        onTextMessage(QString::fromUtf8(greeting));
        co_return _session->initialized;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> HubConnection::pollLoop()
{
    const QPointer<HubConnection> self(this);
    const Session* session = _session.get();
    std::optional<std::chrono::steady_clock::time_point> lostSince;
    while (isCurrent(self, session) && (_state == State::Connected || _state == State::Reconnecting)) {
        const bool reconnecting = _state == State::Reconnecting;
        bool received = false;
        QByteArray answer;
        try {
            const QUrl pollUrl = endpoint(reconnecting ? QStringLiteral("reconnect") : QStringLiteral("poll"), false);
            auto polling = httpCall("POST", pollUrl, POLL_TIMEOUT, true);
            answer = co_await std::move(polling);
            received = true;
        } catch (const std::exception&) {
        }
        if (!isCurrent(self, session))
            co_return;
        if (received) {
            if (reconnecting) {
                setState(State::Connected);
                emit Reconnected();
            }
            lostSince.reset();
            onTextMessage(QString::fromUtf8(answer));
            continue;
        }
        if (_state == State::Connected) {
            setState(State::Reconnecting);
            emit Reconnecting();
        }
        if (!lostSince)
            lostSince = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - *lostSince > _session->disconnectTimeout) {
            closeSession(false);
            setState(State::Disconnected);
            emit Closed();
            co_return;
        }
        co_await OwnedWait(this, RECONNECT_PAUSE);
    }
}

void HubConnection::goOnWith(const QPointer<HubConnection>& self, std::uint64_t attempt)
{
    if (!self)
        throw Error("The hub connection is gone.");
    if (self->_attempts != attempt)
        throw Error("The hub connection was stopped.");
}

bool HubConnection::isCurrent(const QPointer<HubConnection>& self, const Session* session)
{
    return self && self->_session && self->_session.get() == session;
}

void HubConnection::onTextMessage(const QString& text)
{
    if (!_session)
        return;
    const QByteArray bytes = text.toUtf8();
    emit Received(bytes);
    if (_session->keepAlive.isActive())
        _session->keepAlive.start(*_session->keepAliveTimeout);
    const Json message = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!message.is_object())
        return;
    if (const auto cursor = message.find("C"); cursor != message.end() && cursor->is_string())
        _session->messageId = QString::fromStdString(cursor->get<std::string>());
    if (const auto groups = message.find("G"); groups != message.end() && groups->is_string())
        _session->groupsToken = QString::fromStdString(groups->get<std::string>());
    if (const auto init = message.find("S");
        init != message.end() && init->is_number_integer() && *init == 1 && !_session->initialized) {
        _session->initialized = true;
        emit socketInitialized();
    }
    if (const auto messages = message.find("M"); messages != message.end() && messages->is_array())
        for (const Json& invocation : *messages)
            dispatch(invocation);
}

void HubConnection::dispatch(const Json& invocation)
{
    if (!invocation.is_object() || !invocation.contains("H") || !invocation.contains("M") ||
        !invocation["H"].is_string() || !invocation["M"].is_string())
        return;
    if (QString::fromStdString(invocation["H"].get<std::string>()).compare(_hubName, Qt::CaseInsensitive) != 0)
        return;
    const QString method = QString::fromStdString(invocation["M"].get<std::string>());
    const Json arguments = invocation.contains("A") ? invocation["A"] : Json::array();
    for (const auto& [name, handler] : _handlers)
        if (name.compare(method, Qt::CaseInsensitive) == 0)
            handler(arguments);
}

void HubConnection::onSocketLost()
{
    if (!_session || _state != State::Connected)
        return;
    _session->keepAlive.stop();
    if (_session->socket) {
        _session->socket->disconnect(this);
        _session->socket.release()->deleteLater();
    }
    setState(State::Reconnecting);
    emit Reconnecting();
    [](QPointer<HubConnection> self) -> QCoro::Task<> {
        if (self)
            co_await self->reconnectLoop();
    }(this);
}

QCoro::Task<> HubConnection::reconnectLoop()
{
    QPointer<HubConnection> self(this);
    const auto deadline = std::chrono::steady_clock::now() + _session->disconnectTimeout;
    while (self && _session && _state == State::Reconnecting && std::chrono::steady_clock::now() < deadline) {
        const QString socketPath = QStringLiteral("reconnect");
        auto opening = openSocket(socketPath, TRANSPORT_CONNECT_TIMEOUT);
        const bool opened = co_await std::move(opening);
        if (opened) {
            if (!self)
                co_return;
            setState(State::Connected);
            emit Reconnected();
            co_return;
        }
        if (!self || _state != State::Reconnecting)
            co_return;
        co_await OwnedWait(this, RECONNECT_PAUSE);
    }
    if (!self || _state != State::Reconnecting)
        co_return;
    closeSession(false);
    setState(State::Disconnected);
    emit Closed();
}

void HubConnection::closeSession(bool tellServer, std::chrono::milliseconds patience)
{
    if (!_session)
        return;
    if (tellServer) {
        // The abort is a courtesy: the server also notices the socket closing. It may outlive this
        // connection, so the application owns its manager until the answer comes or the program ends.
        auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
        QNetworkRequest request(endpoint(QStringLiteral("abort"), false));
        for (const auto& [name, value] : _headers)
            request.setRawHeader(name, value);
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        QNetworkReply* reply = manager->post(request, QByteArray());
        connect(reply, &QNetworkReply::finished, manager, &QObject::deleteLater);
        // However slowly its answer comes: the manager goes with the reply's end, which nothing else waits for.
        QTimer::singleShot(patience, reply, &QNetworkReply::abort);
    }
    _session->keepAlive.stop();
    if (_session->socket) {
        _session->socket->disconnect(this);
        _session->socket->close();
        _session->socket.release()->deleteLater();
    }
    const QPointer<QNetworkReply> poll = _session->poll;
    _session.reset();
    if (poll)
        poll->abort();
}

QCoro::Task<> HubConnection::Stop(std::chrono::milliseconds timeout)
{
    if (_state == State::Disconnected)
        co_return;
    ++_attempts;
    closeSession(true, timeout);
    emit stopped();
    setState(State::Disconnected);
    emit Closed();
    co_return;
}

} // namespace quorvik::service
