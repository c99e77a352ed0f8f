#include "server/connection_watch.h"

#include <QByteArrayView>
#include <QEvent>
#include <QSocketNotifier>
#include <QTcpSocket>

#include <algorithm>

#include <sys/socket.h>

namespace quorvik::local_service {

namespace {

const QString WATCH_NAME = QStringLiteral("connection watch");
/// The request line and headers may be this long; the HTTP layer allows a little more.
constexpr qint64 MAX_HEAD = 64 << 10;
/// What a request may buffer besides a small body: its head, and the first bytes of a long body that came with it.
constexpr qint64 SMALL_REQUEST_HEAD = 2 * MAX_HEAD;
/// How long the rest of a refused body is read and dropped, so that its client reads the refusal.
constexpr auto REFUSED_BODY_LINGER = std::chrono::seconds(5);
/// Requests that a connection may send ahead of answers it has not taken. A client that sends on and reads none of
/// them would otherwise have every one kept, and looked at with every other.
constexpr int MAX_REQUESTS_AHEAD = 100;

QByteArray refusal(QByteArrayView status, QByteArrayView message)
{
    const QByteArray body = "{\"message\":\"" + message.toByteArray() + "\"}";
    return "HTTP/1.1 " + status.toByteArray() +
           "\r\nContent-Type: application/json; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

const QByteArray UNAUTHORIZED = refusal("401 Unauthorized", "Unauthorized");
const QByteArray TOO_MANY_CONNECTIONS =
    refusal("429 Too Many Requests", "The user holds as many connections as one user may.");
const QByteArray TOO_SLOW = refusal("408 Request Timeout", "The body came too slowly.");
const QByteArray TOO_LARGE = refusal("413 Payload Too Large", "The body is too large.");
const QByteArray UNCLEAR_LENGTH = refusal("400 Bad Request", "The length of the body is unclear.");
const QByteArray UNCLEAR_LINE = refusal("400 Bad Request", "A line of the head can be read more than one way.");
const QByteArray UNKNOWN_CODING = refusal("501 Not Implemented", "The body's transfer coding is not supported.");
const QByteArray UNCLEAR_CHUNKS = refusal("400 Bad Request", "The chunks of the body are not plainly framed.");
const QByteArray TRAILER = refusal("400 Bad Request", "The service takes no fields after the last chunk of a body.");
const QByteArray TOO_MANY_FIELDS =
    refusal("431 Request Header Fields Too Large",
            "The request has more than " + QByteArray::number(RequestFraming::MAX_FIELDS) + " header fields.");
/// What a server says as it closes a connection whose client broke the protocol: a close frame of code 1002.
const QByteArray PROTOCOL_ERROR_CLOSE("\x88\x02\x03\xea", 4);

} // namespace

BoundedTcpServer::Watch::Watch(BoundedTcpServer& server, QTcpSocket& socket)
    : QObject(&socket), _server(&server), _socket(&socket), _limits(server._limits)
{
    setObjectName(WATCH_NAME);
    server._watches.push_back(this);
    _clock.start();
    _started = server._clock.elapsed();
    _due.setSingleShot(true);
    connect(&_due, &QTimer::timeout, this, &Watch::onDue);
    // Connected first, so this runs before the HTTP layer reads what came.
    connect(&socket, &QTcpSocket::readyRead, this, &Watch::onBytes);
    connect(&socket, &QTcpSocket::disconnected, this, &Watch::leave);
    connect(&socket, &QTcpSocket::bytesWritten, this, [this] {
        _lastWritten = _clock.elapsed();
        arm();
    });
    // What a request may buffer before its body has a place among the large ones; the HTTP layer keeps all of a
    // request in the socket until it has read it whole.
    _socket->setReadBufferSize(SMALL_REQUEST_HEAD + _limits.SmallBody);
    arm();
}

BoundedTcpServer::Watch* BoundedTcpServer::Watch::Of(const QTcpSocket* socket)
{
    QObject* child = socket ? socket->findChild<QObject*>(WATCH_NAME, Qt::FindDirectChildrenOnly) : nullptr;
    return static_cast<Watch*>(child);
}

bool BoundedTcpServer::Watch::Idle() const
{
    return _refused ||
           (!_handedOver && !_deferred && !_largeBody && !_waitingForPlace && inWait() && _socket->bytesToWrite() == 0);
}

void BoundedTcpServer::Watch::SignIn(const std::string& user)
{
    _signedIn = true;
    _user = user;
}

void BoundedTcpServer::Watch::RequestRead()
{
    // One that is being closed, or whose server has gone, is bound no more.
    if (!_server)
        return;
    // The HTTP layer leaves unread what came behind the request, and hands it on again: it was seen already.
    _kept = _socket->bytesAvailable();
    // The bytes bound what the HTTP layer buffers of one request, so the next one starts the count afresh.
    _received = _kept;
    _framing.RequestRead();
    if (_largeBody)
        releasePlace();
    readOn();
    // The wait for the next request begins; one that has not signed in has its headers due from here, also those
    // of a request it has begun to send ahead.
    const RequestFraming::Part next = _framing.Current();
    if (next == RequestFraming::Part::Between || (!_signedIn && next == RequestFraming::Part::Head))
        _since = _clock.elapsed();
    arm();
    if (_signedIn)
        _server->makeRoom(_user, nullptr);
}

void BoundedTcpServer::Watch::Defer()
{
    _deferred = true;
    // The requests sent ahead wait for the answer in the system's buffer rather than in the service's memory.
    _socket->setReadBufferSize(1);
    arm();
}

bool BoundedTcpServer::Watch::Hold()
{
    if (++_held <= MAX_REQUESTS_AHEAD)
        return true;
    // Cut off once the HTTP layer has left the socket; what it reads meanwhile is dropped.
    if (_held == MAX_REQUESTS_AHEAD + 1)
        QMetaObject::invokeMethod(this, &Watch::Cut, Qt::QueuedConnection);
    return false;
}

void BoundedTcpServer::Watch::AnswerSent()
{
    _deferred = false;
    _since = _clock.elapsed();
    readOn();
    arm();
    // A call that waited for another may have signed in only once it was answered.
    if (_server && _signedIn)
        _server->makeRoom(_user, nullptr);
}

bool BoundedTcpServer::Watch::HandOver(qint64 readAtOnce)
{
    // Whatever came behind the upgrade request is the start of the client's frames.
    if (!_frames.Take(_socket->peek(_socket->bytesAvailable())))
        return false;
    _handedOver = true;
    _due.stop();
    _readAtOnce = readAtOnce;
    _socket->setReadBufferSize(readAtOnce);
    // The WebSocket layer reads what comes as soon as the socket has it, and says nothing of how a frame came:
    // what the system holds for the socket is looked at before the socket takes it in, through the notifier that
    // tells the socket. Qt makes it a child of the socket; should it stop doing so, unmasked frames would go unseen,
    // and the tests of them fail.
    if (auto* reader = readNotifier())
        reader->installEventFilter(this);
    else
        qWarning("A hub socket's frames go unchecked: its read notifier was not found.");
    return true;
}

void BoundedTcpServer::Watch::Admit()
{
    _waitingForPlace = false;
    _largeBody = true;
    // Its wait for the place does not count against the client.
    _lastByte = _since = _clock.elapsed();
    _socket->setReadBufferSize(0);
    arm();
}

void BoundedTcpServer::Watch::Detach()
{
    _due.stop();
    _server = nullptr;
}

void BoundedTcpServer::Watch::Cut()
{
    leave();
    _socket->abort();
}

void BoundedTcpServer::Watch::CloseAfterAnswer()
{
    leave();
    QMetaObject::invokeMethod(_socket, &QTcpSocket::disconnectFromHost, Qt::QueuedConnection);
}

bool BoundedTcpServer::Watch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::SockAct || !_handedOver)
        return QObject::eventFilter(watched, event);
    if (_unmasked)
        return true;
    if (!followFrames()) {
        _unmasked = true;
        // Closed once the notifier that is being told has been left.
        QMetaObject::invokeMethod(this, &Watch::closeForProtocolError, Qt::QueuedConnection);
        return true;
    }
    return false;
}

QSocketNotifier* BoundedTcpServer::Watch::readNotifier() const
{
    for (QSocketNotifier* notifier : _socket->findChildren<QSocketNotifier*>())
        if (notifier->type() == QSocketNotifier::Read && notifier->socket() == _socket->socketDescriptor())
            return notifier;
    return nullptr;
}

bool BoundedTcpServer::Watch::followFrames()
{
    const qint64 buffered = _socket->bytesAvailable();
    const qint64 room = _readAtOnce - buffered;
    if (room <= 0)
        return true;
    QByteArray coming(room, Qt::Uninitialized);
    const ssize_t peeked = ::recv(static_cast<int>(_socket->socketDescriptor()), coming.data(),
                                  static_cast<std::size_t>(room), MSG_PEEK | MSG_DONTWAIT);
    if (peeked <= 0)
        return true;
    if (!_frames.Take(QByteArrayView(coming).first(peeked)))
        return false;
    _socket->setReadBufferSize(buffered + peeked);
    return true;
}

void BoundedTcpServer::Watch::closeForProtocolError()
{
    _socket->write(PROTOCOL_ERROR_CLOSE);
    _socket->flush();
    _socket->abort();
}

void BoundedTcpServer::Watch::readOn()
{
    if (_deferred)
        return;
    // The socket may have stopped reading with a full buffer of requests sent ahead: it reads on.
    _socket->setReadBufferSize(0);
    _socket->setReadBufferSize(SMALL_REQUEST_HEAD + _limits.SmallBody);
}

bool BoundedTcpServer::Watch::inWait() const
{
    const RequestFraming::Part part = _framing.Current();
    return part == RequestFraming::Part::Between || (!_signedIn && part == RequestFraming::Part::Head);
}

void BoundedTcpServer::Watch::onBytes()
{
    const qint64 available = _socket->bytesAvailable();
    const qint64 fresh = std::max<qint64>(0, available - _kept);
    // The HTTP layer reads all of what comes but the bytes behind a whole request.
    _kept = 0;
    _received += fresh;
    if (_received > _limits.Bytes) {
        _socket->abort();
        return;
    }
    if (_handedOver || fresh == 0 || !_server)
        return;
    _lastByte = _clock.elapsed();
    const QByteArray buffered = _socket->peek(available);
    const RequestFraming::Part before = _framing.Current();
    const bool moved = _framing.Take(QByteArrayView(buffered).sliced(available - fresh));
    if (_framing.Current() == RequestFraming::Part::Head && _framing.HeadBytes() > MAX_HEAD) {
        _socket->abort();
        return;
    }
    // A connection that has not signed in has its headers due from when the wait for its request began, so that
    // waiting before the first byte gains it no time.
    const bool headAwaited =
        !_signedIn && before == RequestFraming::Part::Between && _framing.Current() == RequestFraming::Part::Head;
    if (moved && !headAwaited)
        _since = _lastByte;
    switch (_framing.RequestFault()) {
    case RequestFraming::Fault::None:
        break;
    case RequestFraming::Fault::UnclearLength:
        refuse(UNCLEAR_LENGTH);
        return;
    case RequestFraming::Fault::UnclearLine:
        refuse(UNCLEAR_LINE);
        return;
    case RequestFraming::Fault::UnknownCoding:
        refuse(UNKNOWN_CODING);
        return;
    case RequestFraming::Fault::TooManyFields:
        refuse(TOO_MANY_FIELDS);
        return;
    case RequestFraming::Fault::UnclearChunks:
        refuse(UNCLEAR_CHUNKS);
        return;
    case RequestFraming::Fault::Trailer:
        refuse(TRAILER);
        return;
    }
    // Declared longer than a connection may send, it would only hold a place until its sender gave up.
    if (_framing.DeclaredBeyond(_limits.Bytes)) {
        refuse(TOO_LARGE);
        return;
    }
    if (!_largeBody && !_waitingForPlace && _framing.LongBody(_limits.SmallBody) && !placeLargeBody())
        return;
    arm();
}

bool BoundedTcpServer::Watch::placeLargeBody()
{
    // Only a signed-in user sends one: a client without a good token need not send the body to be refused.
    const std::optional<std::string> user = _server->_userOf(_framing.Authorization());
    if (!user) {
        refuse(UNAUTHORIZED);
        return false;
    }
    SignIn(*user);
    if (!_server->makeRoom(*user, this)) {
        refuse(TOO_MANY_CONNECTIONS);
        return false;
    }
    if (_server->admitLargeBody(*this)) {
        Admit();
        return true;
    }
    _waitingForPlace = true;
    // Read no more of it meanwhile: the HTTP layer keeps what it has, the system the rest.
    _socket->setReadBufferSize(1);
    _due.stop();
    return true;
}

void BoundedTcpServer::Watch::refuse(const QByteArray& answer)
{
    // A place among the large bodies goes to the next in line at once.
    if (_largeBody && _server)
        releasePlace();
    // The HTTP layer hears no more of it.
    QObject::disconnect(_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connect(_socket, &QTcpSocket::readyRead, this, &Watch::dropRefusedBody);
    _refused = true;
    _refusedAt = _clock.elapsed();
    _socket->setReadBufferSize(SMALL_REQUEST_HEAD);
    _socket->write(answer);
    // What is buffered now was seen already, and the HTTP layer, which kept it for a request of its own, hears no
    // more of it.
    _socket->skip(_socket->bytesAvailable());
    if (_socket->isTransactionStarted())
        _socket->commitTransaction();
    arm();
}

void BoundedTcpServer::Watch::dropRefusedBody()
{
    const QByteArray dropped = _socket->read(_socket->bytesAvailable());
    _received += dropped.size();
    if (_received > _limits.Bytes) {
        Cut();
        return;
    }
    _framing.Take(dropped);
    if (_framing.Current() == RequestFraming::Part::Body)
        return;
    leave();
    _socket->disconnectFromHost();
}

std::optional<qint64> BoundedTcpServer::Watch::due() const
{
    if (_refused)
        return _refusedAt + std::chrono::milliseconds(REFUSED_BODY_LINGER).count();
    if (_handedOver || _waitingForPlace)
        return std::nullopt;
    const qint64 stall = _limits.Stall.count();
    // A client that takes nothing of its answers for as long as a request may stall is gone, or never reads them;
    // also while its next requests wait for them to go out.
    if (_deferred)
        return _socket->bytesToWrite() > 0 ? std::optional(_lastWritten + stall) : std::nullopt;
    const qint64 headers = _limits.Headers.count();
    switch (_framing.Current()) {
    case RequestFraming::Part::Between:
        // What a signed-in client asks next may be a while coming; one that has not signed in is not waited for.
        return _since + (_signedIn ? _limits.Idle.count() : headers);
    case RequestFraming::Part::Head:
        return std::min(_lastByte + stall, _since + headers);
    case RequestFraming::Part::Body:
        // A large body holds one of a few places, which others wait for: it must keep up a rate of its own.
        if (_largeBody && _limits.LargeBodyRate > 0)
            return std::min(_lastByte + stall, _since + _limits.LargeBodyGrace.count() +
                                                   _framing.BodyBytes() * 1000 / _limits.LargeBodyRate);
        if (_limits.BodyRate <= 0)
            return _lastByte + stall;
        return std::min(_lastByte + stall, _since + stall + _framing.BodyBytes() * 1000 / _limits.BodyRate);
    }
    return std::nullopt;
}

bool BoundedTcpServer::Watch::overdue() const
{
    const auto at = due();
    return at && _clock.elapsed() >= *at;
}

void BoundedTcpServer::Watch::arm()
{
    if (_socket->bytesToWrite() == 0)
        _lastWritten = _clock.elapsed();
    if (const auto at = due())
        _due.start(std::chrono::milliseconds(std::max<qint64>(0, *at - _clock.elapsed())));
    else
        _due.stop();
}

void BoundedTcpServer::Watch::onDue()
{
    if (overdue()) {
        // The service may have been busy with another request past the due time, and what this client sent
        // meanwhile waits unread: it is taken in first, so that only the client's own silence cuts it off.
        _socket->waitForReadyRead(0);
        if (_socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
    if (!overdue())
        arm();
    else if (_largeBody)
        refuse(TOO_SLOW);
    else
        _socket->abort();
}

void BoundedTcpServer::Watch::releasePlace()
{
    _largeBody = false;
    _server->releaseLargeBody(this, true);
}

void BoundedTcpServer::Watch::leave()
{
    _due.stop();
    if (_server)
        _server->forget(*this);
    _server = nullptr;
}

} // namespace quorvik::local_service
