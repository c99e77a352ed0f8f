#include "server/bounded_tcp_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace quorvik::local_service {

namespace {

const QString WATCH_NAME = QStringLiteral("connection watch");

} // namespace

/// What the server knows of one connection; a child of its socket, it lives as long as the socket does.
class BoundedTcpServer::Watch : public QObject
{
public:
    Watch(BoundedTcpServer& server, QTcpSocket& socket) : QObject(&socket), _server(&server)
    {
        setObjectName(WATCH_NAME);
        ++server._unsigned;
        _stall.setSingleShot(true);
        _stall.setInterval(server._limits.Stall);
        connect(&_stall, &QTimer::timeout, &socket, &QTcpSocket::abort);
        // Connected first, so this runs before the HTTP layer reads what came.
        connect(&socket, &QTcpSocket::readyRead, this, [this, &socket] {
            _received += socket.bytesAvailable();
            if (_server && _received > _server->_limits.Bytes) {
                socket.abort();
                return;
            }
            if (!_handedOver)
                _stall.start();
        });
        connect(&socket, &QTcpSocket::disconnected, this, &Watch::uncount);
        _stall.start();
    }

    ~Watch() override { uncount(); }

    static Watch* Of(QTcpSocket* socket)
    {
        QObject* child = socket ? socket->findChild<QObject*>(WATCH_NAME, Qt::FindDirectChildrenOnly) : nullptr;
        return static_cast<Watch*>(child);
    }

    void SignIn()
    {
        _signedIn = true;
        uncount();
    }

    void RequestRead()
    {
        // The bytes bound what the HTTP layer buffers of one request, so the next one starts the count afresh.
        _received = 0;
        // What a signed-in client asks next may be a while coming; one that has not signed in is not waited for.
        if (_signedIn)
            _stall.stop();
    }

    void HandOver()
    {
        _handedOver = true;
        _stall.stop();
    }

private:
    /// Counts the connection no more among those that have not signed in.
    void uncount()
    {
        if (!_counted)
            return;
        _counted = false;
        if (_server)
            --_server->_unsigned;
    }

    QPointer<BoundedTcpServer> _server;
    QTimer _stall;
    qint64 _received = 0;
    bool _counted = true;
    bool _signedIn = false;
    bool _handedOver = false;
};

BoundedTcpServer::BoundedTcpServer(Limits limits, QObject* parent) : QTcpServer(parent), _limits(limits) {}

void BoundedTcpServer::SignedIn(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->SignIn();
}

void BoundedTcpServer::RequestRead(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->RequestRead();
}

void BoundedTcpServer::HandedOver(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->HandOver();
}

void BoundedTcpServer::incomingConnection(qintptr handle)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (_unsigned >= _limits.Unsigned) {
        socket->abort();
        delete socket;
        return;
    }
    new Watch(*this, *socket);
    addPendingConnection(socket);
}

} // namespace quorvik::local_service
