#pragma once

#include "server/store.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>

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
    };

    explicit HubServer(Timing timing, QObject* parent = nullptr);
    ~HubServer() override;

    /// A new connection of `user`: the negotiation answer.
    Json Negotiate(const std::string& user);
    /// Whether the connection token belongs to `user`.
    bool Owns(const QString& connectionToken, const std::string& user) const;
    /// The answer of "start", or nothing for an unknown token.
    std::optional<Json> Start(const QString& connectionToken, const std::string& user);
    void Abort(const QString& connectionToken);
    /// Takes over an upgraded socket of a known connection.
    void Accept(std::unique_ptr<QWebSocket> socket, const QString& connectionToken);

    /// Sends the change to every connection of these users.
    void ProjectChanged(const std::set<std::string>& users, int mode, const Json& rows);
    /// Closes every socket, as a stopping server does.
    void CloseAll();

private:
    struct Connection
    {
        std::string user;
        QString id;
        QWebSocket* socket = nullptr;
        std::uint64_t cursor = 0;
    };

    void send(Connection& connection, const Json& messages);

    Timing _timing;
    std::map<QString, Connection> _connections;
    QTimer _keepAlive;
};

} // namespace quorvik::local_service
