#pragma once

// moc cannot read the standard library of this compiler, and it needs nothing from these.
#ifndef Q_MOC_RUN
#include "service/project_info.h"
#include <QCoro/QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#endif

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

class QWebSocket;
class QTimer;

namespace quorvik::service {

/// A client of a notification hub that speaks the classic (version 1.5) hub protocol over WebSockets, or by long
/// polling where those do not get through.
///
/// The client only listens: it registers handlers for the methods that the server calls on it. A lost connection is
/// reconnected within the server's disconnect time-out; after that the connection closes and says so.
class HubConnection : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Connecting,
        Connected,
        Reconnecting,
        Disconnected
    };

    using Handler = std::function<void(const Json& arguments)>;

    /// `url` is the hub's base address, such as "https://host/api/signalr".
    HubConnection(QUrl url, QString hubName, QObject* parent = nullptr);
    ~HubConnection() override;

    const QUrl& Url() const { return _url; }
    State CurrentState() const { return _state; }
    static const char* StateName(State state);

    /// Headers sent with every request and upgrade of the connection.
    void SetHeader(const QByteArray& name, const QByteArray& value);
    void ClearHeaders();

    /// Calls `handler` with the argument array whenever the server invokes `method` (compared without case).
    void On(const QString& method, Handler handler);

    /// Negotiates, opens the socket and waits for the server to confirm the start. Throws when that fails.
    QCoro::Task<> Start();
    /// Ends the connection at once and tells the server, which may take up to `timeout` to hear of it.
    QCoro::Task<> Stop(std::chrono::milliseconds timeout);

signals:
    void StateChanged(quorvik::service::HubConnection::State oldState, quorvik::service::HubConnection::State newState);
    void Reconnecting();
    void Reconnected();
    void Closed();
    void ErrorOccurred(const QString& message);
    void Received(const QByteArray& message);
    /// The server's first message on a new socket.
    void socketInitialized();
    /// Stop has ended the connection: whatever a start was waiting for will not come.
    void stopped();

private:
    struct Session;

    QUrl endpoint(const QString& path, bool socket) const;
    QCoro::Task<QByteArray> httpCall(QByteArray verb, QUrl url, std::chrono::milliseconds timeout,
                                     bool trackAsPoll = false);
    QCoro::Task<bool> connectLongPolling(std::chrono::milliseconds timeout);
    QCoro::Task<> pollLoop();
    static bool isCurrent(const QPointer<HubConnection>& self, const Session* session);
    /// Throws when the connection went, or a stop or another start came, while the start `attempt` waited.
    static void goOnWith(const QPointer<HubConnection>& self, std::uint64_t attempt);
    /// Waits for the server's greeting on a new socket; the wait ends, with false, as soon as the connection is
    /// destroyed, so that neither the loops that nobody awaits nor a start in flight outlive it.
    QCoro::Task<bool> openSocket(const QString& path, std::chrono::milliseconds timeout);
    QCoro::Task<> reconnectLoop();
    void setState(State state);
    void onTextMessage(const QString& text);
    void onSocketLost();
    void closeSession(bool tellServer, std::chrono::milliseconds patience = std::chrono::seconds(5));
    void dispatch(const Json& message);

    QUrl _url;
    QString _hubName;
    QList<QPair<QByteArray, QByteArray>> _headers;
    QList<QPair<QString, Handler>> _handlers;
    State _state = State::Disconnected;
    std::unique_ptr<Session> _session;
    /// Counts the starts and stops; a start goes on only while none came after it.
    std::uint64_t _attempts = 0;
};

} // namespace quorvik::service
