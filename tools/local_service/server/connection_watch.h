#pragma once

// The listener's own: what it knows of each connection it accepted.

#include "server/bounded_tcp_server.h"
#include "server/client_frames.h"
#include "server/request_framing.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <string>

class QEvent;
class QSocketNotifier;

namespace quorvik::local_service {

/// What the server knows of one connection; a child of its socket, it lives as long as the socket does.
class BoundedTcpServer::Watch : public QObject
{
public:
    Watch(BoundedTcpServer& server, QTcpSocket& socket);
    ~Watch() override { leave(); }

    static Watch* Of(const QTcpSocket* socket);
    const std::string& User() const { return _user; }
    QByteArray TargetAuthority() const { return _framing.TargetAuthority(); }
    bool SignedIn() const { return _signedIn; }
    bool HandedOver() const { return _handedOver; }
    bool HoldsLargeBody() const { return _largeBody; }
    /// Waiting for its next request, or for its first, with its last answer gone out.
    bool Idle() const;
    /// Refused, and reading what is left of the request only to drop it.
    bool Refused() const { return _refused; }
    /// Waiting for an answer that the service gives when it has something to tell.
    bool Deferred() const { return _deferred; }
    /// When its present wait or request began, on the server's time.
    qint64 Since() const { return _started + _since; }

    void SignIn(const std::string& user);
    void RequestRead();
    void Defer();
    void AnswerSent();
    /// Counts a request that waits for the answers before it; false, and the connection is cut off, beyond the most
    /// that may wait.
    bool Hold();
    void HeldTaken() { _held = std::max(0, _held - 1); }
    bool Holds() const { return _held > 0; }
    /// Hands the connection over to the WebSocket layer, which reads at most `readAtOnce` of it at a time; false, and
    /// nothing changes, when what the client sent behind its upgrade is not framed as a client's must be.
    bool HandOver(qint64 readAtOnce);
    /// A large body may come now.
    void Admit();
    BoundedTcpServer* Server() const { return _server; }

    /// The place now belongs to whoever keeps it for the work on the body.
    void HandPlaceOver() { _largeBody = false; }

    /// Forgets the server, which is going.
    void Detach();
    /// Closes the connection at once.
    void Cut();
    /// Closes the connection once the answer that is being written has gone out.
    void CloseAfterAnswer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The notifier through which the socket learns that the system holds something for it to read.
    QSocketNotifier* readNotifier() const;
    /// Looks at what the system holds for the socket, as much as the socket will take in now, and lets it take that
    /// much alone, so that each byte is looked at once; false when a frame came unmasked.
    bool followFrames();
    void closeForProtocolError();
    /// Reads the next request, unless the answer to the last is still to come.
    void readOn();
    /// Between requests, or sending a head that no one has begun to read and that has not signed in.
    bool inWait() const;
    void onBytes();
    /// Finds the long body that has begun a place among the large ones, or has it wait for one; false when the
    /// connection was closed instead.
    bool placeLargeBody();
    /// Answers the request before its body has come, and drops the rest of the body as it comes: a connection closed
    /// on bytes it has not read is reset, and a client still sending might never read the answer. Meanwhile it is the
    /// first to make room for another.
    void refuse(const QByteArray& answer);
    void dropRefusedBody();
    /// When the connection has overrun a bound unless it sends more, if it is bound at all now.
    std::optional<qint64> due() const;
    bool overdue() const;
    void arm();
    void onDue();
    void releasePlace();
    /// Leaves the server's count, and the large body's place to another.
    void leave();
    QPointer<BoundedTcpServer> _server;
    QTcpSocket* _socket;
    const Limits _limits;
    RequestFraming _framing;
    QElapsedTimer _clock;
    /// The server's time when the clock started.
    qint64 _started = 0;
    QTimer _due;
    /// On the clock: when the last bytes came, and when the current part of a request, or the wait for one, began.
    qint64 _lastByte = 0;
    qint64 _since = 0;
    qint64 _received = 0;
    /// Bytes in the socket's buffer that were seen when they came.
    qint64 _kept = 0;
    /// On the clock: when the last of its answers went out, or when it was last seen with none left to send.
    qint64 _lastWritten = 0;
    /// Requests that wait for the answers before them.
    int _held = 0;
    std::string _user;
    bool _signedIn = false;
    bool _handedOver = false;
    bool _deferred = false;
    bool _largeBody = false;
    bool _waitingForPlace = false;
    bool _refused = false;
    qint64 _refusedAt = 0;
    /// Once handed over: the client's frames, and what the WebSocket layer reads at a time.
    ClientFrames _frames;
    qint64 _readAtOnce = 0;
    bool _unmasked = false;
};

} // namespace quorvik::local_service
