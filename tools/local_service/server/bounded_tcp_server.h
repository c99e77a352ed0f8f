#pragma once

#include <QTcpServer>

#include <chrono>

class QTcpSocket;

namespace quorvik::local_service {

/// Accepts the service's connections within bounds that no one client may push it past: the bytes a connection may
/// send, how long a request may stall or take over its headers, how slowly its body may come, and how many
/// connections may be open that have not yet signed in.
class BoundedTcpServer : public QTcpServer
{
public:
    struct Limits
    {
        /// A connection that sends more in one request is cut off, before the HTTP layer has buffered all of it.
        qint64 Bytes = 0;
        /// A connection that stops sending halfway through a request is closed after this long.
        std::chrono::milliseconds Stall{};
        /// The request line and headers must all have come this long after the request began; a connection that
        /// has not signed in must have sent them this long after it opened or its last request was read.
        std::chrono::milliseconds Headers{};
        /// Bytes a second that a body must come at on average, over and above a first allowance of `Stall`; 0 sets
        /// no rate. A body is as long as its headers declare, or, sent in chunks, until the service has read it.
        qint64 BodyRate = 0;
        /// A connection beyond this many that have not signed in is closed at once.
        int Unsigned = 0;
    };

    BoundedTcpServer(Limits limits, QObject* parent);

    /// A request with a good token came on the socket: its client has signed in.
    static void SignedIn(QTcpSocket* socket);
    /// The service has read a whole request from the socket.
    static void RequestRead(QTcpSocket* socket);
    /// The socket has gone over to the hub, which keeps its own watch over it.
    static void HandedOver(QTcpSocket* socket);

protected:
    void incomingConnection(qintptr handle) override;

private:
    class RequestFraming;
    class Watch;

    Limits _limits;
    int _unsigned = 0;
};

} // namespace quorvik::local_service
