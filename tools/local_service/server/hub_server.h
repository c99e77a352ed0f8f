#pragma once

#include "server/store.h"

#include <QByteArray>
#include <QHttpServerResponder>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QWebSocket;

namespace quorvik::local_service {

/// The server side of the notification hub: the classic hub protocol over WebSockets. Clients only listen; the
/// service calls "ProjectChanged" on the connections of the users that a change concerns.
class HubServer : public QObject
{
    Q_OBJECT

public:
    struct Timing
    {
        std::chrono::milliseconds KeepAlive = std::chrono::seconds(20);
        std::chrono::milliseconds Disconnect = std::chrono::seconds(30);
        /// Without them the clients fall back to long polling.
        bool WebSockets = true;
        /// How long a poll waits for something to tell.
        std::chrono::milliseconds PollHold = std::chrono::seconds(110);
    };

    /// What a socket handed to the hub reads of its client at a time: room for the largest frame a client may send,
    /// and so little that reading what a flooding client sends keeps no other connection waiting.
    static constexpr qint64 READ_AT_ONCE = 128 << 10;

    explicit HubServer(Timing timing, QObject* parent = nullptr);
    ~HubServer() override;

    /// A new connection of `user`, signed in with the token whose digest is given: the negotiation answer.
    Json Negotiate(const std::string& user, const std::string& tokenDigest);
    /// Tells whether the token of a digest still signs in; a connection whose token no longer does is closed.
    void WatchTokens(std::function<bool(const std::string& tokenDigest)> signsIn) { _signsIn = std::move(signsIn); }
    /// Whether the connection token belongs to `user`.
    bool Owns(const QString& connectionToken, const std::string& user) const;
    /// The answer of "start", or nothing for an unknown token.
    std::optional<Json> Start(const QString& connectionToken, const std::string& user);
    void Abort(const QString& connectionToken);
    /// Takes over an upgraded socket of a known connection, carried by the TCP socket given, when it is known.
    void Accept(std::unique_ptr<QWebSocket> socket, const QString& connectionToken, QTcpSocket* carrier = nullptr);
    /// The greeting of a connection that polls; nothing for an unknown token.
    std::optional<Json> ConnectLongPolling(const QString& connectionToken);
    /// Answers the poll when there is something to tell, else when there is or the hold time is over.
    void Poll(const QString& connectionToken, QHttpServerResponder&& responder, QTcpSocket* socket);

    /// A change to tell: its kind, its catalogue rows and the users it concerns.
    struct Change
    {
        std::set<std::string> users;
        int mode;
        Json rows;
    };
    /// Sends the change to every connection of these users.
    void ProjectChanged(const std::set<std::string>& users, int mode, const Json& rows);
    /// Sends the changes of one call in their order, each to every connection of its users. A connection is judged
    /// behind by what it held before the first of them: its client can take none of them until the last is sent.
    void ProjectsChanged(const std::vector<Change>& changes);
    /// Closes every socket, as a stopping server does.
    void CloseAll();

private:
    struct Connection
    {
        std::string user;
        std::string tokenDigest;
        QString id;
        QWebSocket* socket = nullptr;
        /// The number of the last frame sent to it: none until its client first connected.
        std::uint64_t cursor = 0;
        bool longPolling = false;
        /// Messages waiting for the next poll, or for the socket that its client reconnects with, and their bytes.
        Json queued = Json::array();
        std::size_t queuedBytes = 0;
        std::optional<QHttpServerResponder> waiting;
        QPointer<QTcpSocket> waitingSocket;
        std::unique_ptr<QTimer> hold;
        /// Since when it has had neither a socket nor a poll waiting; nothing while it has one.
        std::optional<std::chrono::steady_clock::time_point> idleSince = std::chrono::steady_clock::now();
    };

    void send(Connection& connection, const Json& messages);
    Json frame(Connection& connection, const Json& messages);
    void answerPoll(Connection& connection);
    /// Forgets the connections whose clients have been gone for longer than they wait to reconnect.
    void forgetAbandoned();
    /// Forgets the user's connections that have waited longest without a socket or a poll until fewer than a user
    /// may keep so are left: each is kept until the disconnect time-out, and is looked at on every keep-alive tick, so
    /// a user who negotiates many and connects none would otherwise keep the service busy.
    void forgetIdleBeyondLimit(const std::string& user);
    /// Closes and forgets the connections whose tokens no longer sign in, as after a new password.
    void forgetSignedOut();
    /// What the hub holds for the connection that its client has not yet taken: unsent on its socket or queued.
    static std::size_t unsentOf(const Connection& connection);
    /// Forgets a connection whose client takes nothing of what it is told, dropping what it holds for it; its client
    /// is refused when it comes back, and starts anew.
    std::map<QString, Connection>::iterator forgetBehind(std::map<QString, Connection>::iterator entry);

    Timing _timing;
    std::map<QString, Connection> _connections;
    QTimer _keepAlive;
    std::function<bool(const std::string&)> _signsIn;
};

} // namespace quorvik::local_service
