#include "server/bounded_tcp_server.h"

#include "server/client_frames.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>

#include <cerrno>

#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>

namespace quorvik::local_service {

namespace {

const QString WATCH_NAME = QStringLiteral("connection watch");
/// Of a header line only this much is kept: the length and the transfer coding are all that is read from one.
constexpr qsizetype KEPT_LINE = 256;
/// Digits beyond these would make a body longer than any connection may send.
constexpr qsizetype LENGTH_DIGITS = 18;
/// The request line and headers may be this long; the HTTP layer allows a little more.
constexpr qint64 MAX_HEAD = 64 << 10;
/// Header fields that one request may have: the HTTP layer keeps none of a request's fields when it has more.
constexpr int MAX_HEADER_FIELDS = 100;
/// What a request may buffer besides a small body: its head, and the first bytes of a long body that came with it.
constexpr qint64 SMALL_REQUEST_HEAD = 2 * MAX_HEAD;
/// Descriptors kept back from the connections, for the store, its journal, the listener and the event loop.
constexpr int RESERVED_DESCRIPTORS = 24;
/// A listener that ran out of descriptors tries again after this long, rather than at once and for ever.
constexpr auto ACCEPT_RETRY = std::chrono::milliseconds(100);
/// Connections taken in one go before the event loop serves the others again.
constexpr int ACCEPTED_AT_ONCE = 64;
/// How long the rest of a refused body is read and dropped, so that its client reads the refusal.
constexpr auto REFUSED_BODY_LINGER = std::chrono::seconds(5);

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
/// What a server says as it closes a connection whose client broke the protocol: a close frame of code 1002.
const QByteArray PROTOCOL_ERROR_CLOSE("\x88\x02\x03\xea", 4);
const QByteArray UNKNOWN_CODING = refusal("501 Not Implemented", "The body's transfer coding is not supported.");
const QByteArray TOO_MANY_FIELDS =
    refusal("431 Request Header Fields Too Large",
            "The request has more than " + QByteArray::number(MAX_HEADER_FIELDS) + " header fields.");

int descriptorRoom()
{
    rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return FD_SETSIZE - RESERVED_DESCRIPTORS;
    const rlim_t open = std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<int>::max());
    return std::max(1, static_cast<int>(open) - RESERVED_DESCRIPTORS);
}

} // namespace

/// Follows where one request ends and the next begins in what a connection sends: the request line and headers end
/// at the first empty line, and the body then runs for the length they declare, or, sent in chunks, until the service
/// has read the request.
class BoundedTcpServer::RequestFraming
{
public:
    enum class Part
    {
        Between,
        Head,
        Body
    };
    /// What makes a head one that the HTTP layer would not read as it was meant: where its body ends is not plain
    /// (a length that is not plain digits or is given twice apart, one given beside chunks, or a transfer coding other
    /// than chunks), each read one way here and maybe another there, or it has more fields than that layer keeps.
    enum class Fault
    {
        None,
        UnclearLength,
        UnknownCoding,
        TooManyFields
    };

    Part Current() const { return _part; }
    /// What is wrong with the head of the request under way, once it has ended.
    Fault HeadFault() const { return _fault; }
    /// The bytes of the body so far.
    qint64 BodyBytes() const { return _bodyBytes; }
    /// The bytes of the request line and headers so far.
    qint64 HeadBytes() const { return _headBytes; }
    /// Whether the body under way is declared longer than `bytes`.
    bool DeclaredBeyond(qint64 bytes) const { return _part == Part::Body && _left && _bodyBytes + *_left > bytes; }
    /// Whether the body under way is longer than `bytes`, or of a length not known yet.
    bool LongBody(qint64 bytes) const { return _part == Part::Body && (!_left || _bodyBytes + *_left > bytes); }
    /// The Authorization header of the request whose body is under way.
    const QByteArray& Authorization() const { return _authorization; }
    /// The host and port that the target of the request that the service reads now names, in lower case; empty when
    /// it names only a path.
    QByteArray TargetAuthority() const { return _authorities.empty() ? QByteArray() : _authorities.front(); }

    /// Takes in what came; true when a part of a request began or ended in it.
    bool Take(QByteArrayView bytes)
    {
        bool moved = false;
        while (!bytes.isEmpty()) {
            switch (_part) {
            case Part::Between:
                // Blank lines between requests are allowed and begin none.
                if (bytes.front() == '\r' || bytes.front() == '\n')
                    bytes = bytes.sliced(1);
                else
                    moved = enter(Part::Head);
                break;
            case Part::Head:
                bytes = bytes.sliced(takeHead(bytes));
                if (_headEnded)
                    moved = enterBody();
                break;
            case Part::Body:
                if (!_left) {
                    _bodyBytes += bytes.size();
                    bytes = {};
                    break;
                }
                const qsizetype taken = static_cast<qsizetype>(std::min<qint64>(*_left, bytes.size()));
                _bodyBytes += taken;
                *_left -= taken;
                bytes = bytes.sliced(taken);
                if (*_left == 0)
                    moved = endRequest();
                break;
            }
        }
        return moved;
    }

    /// The service has read a whole request. One whose end was not seen here (a chunked body, or one read otherwise
    /// than declared) ends now; a request that a client sent ahead goes on.
    void RequestRead()
    {
        if (!_authorities.empty())
            _authorities.pop_front();
        ++_read;
        if (_read > _ended) {
            _ended = _read;
            enter(Part::Between);
        }
    }

private:
    /// Takes the head's bytes up to and including the line feed of its empty last line, or all of them.
    qsizetype takeHead(QByteArrayView bytes)
    {
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            const char c = bytes[at];
            ++_headBytes;
            if (c == '\n') {
                endLine();
                if (_headEnded)
                    return at + 1;
            } else if (c != '\r') {
                _lineEmpty = false;
                if (_line.size() < KEPT_LINE)
                    _line += c;
            }
        }
        return bytes.size();
    }

    void endLine()
    {
        if (_lineEmpty)
            _headEnded = true;
        else if (!_requestLine) {
            _requestLine = true;
            _authorities.push_back(authorityOf(_line));
        } else {
            ++_fields;
            readHeader(_line);
        }
        _line.clear();
        _lineEmpty = true;
    }

    /// The authority of a request line's target: of an absolute one ("http://host:port/path"), or of one that begins
    /// with two slashes, which the HTTP layer reads as one with a host too.
    static QByteArray authorityOf(QByteArrayView line)
    {
        const qsizetype start = line.indexOf(' ') + 1;
        const qsizetype end = line.indexOf(' ', start);
        const QByteArrayView target = line.sliced(start, (end < 0 ? line.size() : end) - start);
        qsizetype from = -1;
        if (target.startsWith("//"))
            from = 2;
        else if (!target.startsWith('/'))
            from = target.indexOf("://") < 0 ? -1 : target.indexOf("://") + 3;
        if (from < 0)
            return {};
        qsizetype to = from;
        while (to < target.size() && target[to] != '/' && target[to] != '?' && target[to] != '#')
            ++to;
        return target.sliced(from, to - from).toByteArray().toLower();
    }

    void readHeader(QByteArrayView line)
    {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return;
        const QByteArrayView name = line.first(colon).trimmed();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name.compare("authorization", Qt::CaseInsensitive) == 0) {
            _authorization = value.toByteArray();
        } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            // Chunks are the one coding that the HTTP layer reads, and they are named once.
            _unknownCoding = _unknownCoding || _chunked || value.compare("chunked", Qt::CaseInsensitive) != 0;
            _chunked = true;
        } else if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            const bool plain = !value.isEmpty() && value.size() <= LENGTH_DIGITS &&
                               std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            const qint64 length = plain ? value.toLongLong() : -1;
            _unclear = _unclear || !plain || (_declared && *_declared != length);
            _declared = length;
        }
    }

    bool enterBody()
    {
        const Fault fault = _fields > MAX_HEADER_FIELDS           ? Fault::TooManyFields
                            : _unknownCoding                      ? Fault::UnknownCoding
                            : _unclear || (_chunked && _declared) ? Fault::UnclearLength
                                                                  : Fault::None;
        // A faulty head is refused before its body: the body runs to no end that is looked for.
        if (_chunked || fault != Fault::None) {
            _left.reset();
            enter(Part::Body);
            _fault = fault;
            return true;
        }
        if (_declared.value_or(0) == 0)
            return endRequest();
        _left = _declared;
        return enter(Part::Body);
    }

    bool endRequest()
    {
        ++_ended;
        return enter(Part::Between);
    }

    bool enter(Part part)
    {
        _part = part;
        _bodyBytes = 0;
        if (part != Part::Body)
            _authorization.clear();
        _headBytes = 0;
        _line.clear();
        _lineEmpty = true;
        _requestLine = false;
        _headEnded = false;
        _chunked = false;
        _unknownCoding = false;
        _unclear = false;
        _fault = Fault::None;
        _fields = 0;
        _declared.reset();
        return true;
    }

    Part _part = Part::Between;
    QByteArray _line;
    bool _lineEmpty = true;
    bool _requestLine = false;
    bool _headEnded = false;
    bool _chunked = false;
    bool _unknownCoding = false;
    bool _unclear = false;
    int _fields = 0;
    Fault _fault = Fault::None;
    std::optional<qint64> _declared;
    /// What is still to come of a body of known length.
    std::optional<qint64> _left;
    qint64 _bodyBytes = 0;
    qint64 _headBytes = 0;
    QByteArray _authorization;
    /// The authorities of the targets of the requests seen here that the service has yet to read, in their order.
    std::deque<QByteArray> _authorities;
    /// Requests whose end was seen here, and those the service has read.
    qint64 _ended = 0;
    qint64 _read = 0;
};

/// What the server knows of one connection; a child of its socket, it lives as long as the socket does.
class BoundedTcpServer::Watch : public QObject
{
public:
    Watch(BoundedTcpServer& server, QTcpSocket& socket)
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
        // What a request may buffer before its body has a place among the large ones; the HTTP layer keeps all of a
        // request in the socket until it has read it whole.
        _socket->setReadBufferSize(SMALL_REQUEST_HEAD + _limits.SmallBody);
        arm();
    }

    ~Watch() override { leave(); }

    static Watch* Of(QTcpSocket* socket)
    {
        QObject* child = socket ? socket->findChild<QObject*>(WATCH_NAME, Qt::FindDirectChildrenOnly) : nullptr;
        return static_cast<Watch*>(child);
    }

    const std::string& User() const { return _user; }
    QByteArray TargetAuthority() const { return _framing.TargetAuthority(); }
    bool SignedIn() const { return _signedIn; }
    bool HandedOver() const { return _handedOver; }
    bool HoldsLargeBody() const { return _largeBody; }
    /// Waiting for its next request, or for its first, with its last answer gone out.
    bool Idle() const
    {
        return _refused || (!_handedOver && !_deferred && !_largeBody && !_waitingForPlace && inWait() &&
                            _socket->bytesToWrite() == 0);
    }
    /// Refused, and reading what is left of the request only to drop it.
    bool Refused() const { return _refused; }
    /// Waiting for an answer that the service gives when it has something to tell.
    bool Deferred() const { return _deferred; }
    /// When its present wait or request began, on the server's time.
    qint64 Since() const { return _started + _since; }

    void SignIn(const std::string& user)
    {
        _signedIn = true;
        _user = user;
    }

    void RequestRead()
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

    void Defer()
    {
        _deferred = true;
        // The requests sent ahead wait for the answer in the system's buffer rather than in the service's memory.
        _socket->setReadBufferSize(1);
        arm();
    }

    void AnswerSent()
    {
        _deferred = false;
        _since = _clock.elapsed();
        readOn();
        arm();
        // A call that waited for another may have signed in only once it was answered.
        if (_server && _signedIn)
            _server->makeRoom(_user, nullptr);
    }

    /// Hands the connection over to the WebSocket layer, which reads at most `readAtOnce` of it at a time; false, and
    /// nothing changes, when what the client sent behind its upgrade is not framed as a client's must be.
    bool HandOver(qint64 readAtOnce)
    {
        // Whatever came behind the upgrade request is the start of the client's frames.
        if (!_frames.Take(_socket->peek(_socket->bytesAvailable())))
            return false;
        _handedOver = true;
        _due.stop();
        _readAtOnce = readAtOnce;
        _socket->setReadBufferSize(readAtOnce);
        // The WebSocket layer reads what comes as soon as the socket has it, and says nothing of how a frame came:
        // what the system holds for the socket is looked at before the socket takes it in.
        if (auto* reader = readNotifier())
            reader->installEventFilter(this);
        return true;
    }

    /// A large body may come now.
    void Admit()
    {
        _waitingForPlace = false;
        _largeBody = true;
        // Its wait for the place does not count against the client.
        _lastByte = _since = _clock.elapsed();
        _socket->setReadBufferSize(0);
        arm();
    }

    BoundedTcpServer* Server() const { return _server; }

    /// The place now belongs to whoever keeps it for the work on the body.
    void HandPlaceOver() { _largeBody = false; }

    /// Forgets the server, which is going.
    void Detach()
    {
        _due.stop();
        _server = nullptr;
    }

    /// Closes the connection at once.
    void Cut()
    {
        leave();
        _socket->abort();
    }

    /// Closes the connection once the answer that is being written has gone out.
    void CloseAfterAnswer()
    {
        leave();
        QMetaObject::invokeMethod(_socket, &QTcpSocket::disconnectFromHost, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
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

private:
    /// The notifier through which the socket learns that the system holds something for it to read.
    QSocketNotifier* readNotifier() const
    {
        for (QSocketNotifier* notifier : _socket->findChildren<QSocketNotifier*>())
            if (notifier->type() == QSocketNotifier::Read && notifier->socket() == _socket->socketDescriptor())
                return notifier;
        return nullptr;
    }

    /// Looks at what the system holds for the socket, as much as the socket will take in now, and lets it take that
    /// much alone, so that each byte is looked at once; false when a frame came unmasked.
    bool followFrames()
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

    void closeForProtocolError()
    {
        _socket->write(PROTOCOL_ERROR_CLOSE);
        _socket->flush();
        _socket->abort();
    }

    /// Reads the next request, unless the answer to the last is still to come.
    void readOn()
    {
        if (_deferred)
            return;
        // The socket may have stopped reading with a full buffer of requests sent ahead: it reads on.
        _socket->setReadBufferSize(0);
        _socket->setReadBufferSize(SMALL_REQUEST_HEAD + _limits.SmallBody);
    }

    /// Between requests, or sending a head that no one has begun to read and that has not signed in.
    bool inWait() const
    {
        const RequestFraming::Part part = _framing.Current();
        return part == RequestFraming::Part::Between || (!_signedIn && part == RequestFraming::Part::Head);
    }

    void onBytes()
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
        switch (_framing.HeadFault()) {
        case RequestFraming::Fault::None:
            break;
        case RequestFraming::Fault::UnclearLength:
            refuse(UNCLEAR_LENGTH);
            return;
        case RequestFraming::Fault::UnknownCoding:
            refuse(UNKNOWN_CODING);
            return;
        case RequestFraming::Fault::TooManyFields:
            refuse(TOO_MANY_FIELDS);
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

    /// Finds the long body that has begun a place among the large ones, or has it wait for one; false when the
    /// connection was closed instead.
    bool placeLargeBody()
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

    /// Answers the request before its body has come, and drops the rest of the body as it comes: a connection closed
    /// on bytes it has not read is reset, and a client still sending might never read the answer. Meanwhile it is the
    /// first to make room for another.
    void refuse(const QByteArray& answer)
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

    void dropRefusedBody()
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

    /// When the connection has overrun a bound unless it sends more, if it is bound at all now.
    std::optional<qint64> due() const
    {
        if (_refused)
            return _refusedAt + std::chrono::milliseconds(REFUSED_BODY_LINGER).count();
        if (_handedOver || _waitingForPlace || _deferred)
            return std::nullopt;
        const qint64 stall = _limits.Stall.count();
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

    bool overdue() const
    {
        const auto at = due();
        return at && _clock.elapsed() >= *at;
    }

    void arm()
    {
        if (const auto at = due())
            _due.start(std::chrono::milliseconds(std::max<qint64>(0, *at - _clock.elapsed())));
        else
            _due.stop();
    }

    void onDue()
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

    void releasePlace()
    {
        _largeBody = false;
        _server->releaseLargeBody(this, true);
    }

    /// Leaves the server's count, and the large body's place to another.
    void leave()
    {
        _due.stop();
        if (_server)
            _server->forget(*this);
        _server = nullptr;
    }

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

BoundedTcpServer::BoundedTcpServer(Limits limits, std::function<std::optional<std::string>(const QByteArray&)> userOf,
                                   QObject* parent)
    : QTcpServer(parent), _limits(limits), _userOf(std::move(userOf)),
      _connectionLimit(limits.Connections > 0 ? limits.Connections : descriptorRoom())
{
    _clock.start();
    _acceptRetry.setSingleShot(true);
    connect(&_acceptRetry, &QTimer::timeout, this, [this] {
        if (_accepting)
            _accepting->setEnabled(true);
    });
}

BoundedTcpServer::~BoundedTcpServer()
{
    // The sockets, and their watches with them, may outlive the server, taken over by the hub.
    for (Watch* watch : _watches)
        watch->Detach();
    // Before the listener closes its socket.
    delete _accepting;
}

void BoundedTcpServer::SignedIn(QTcpSocket* socket, const std::string& user)
{
    if (Watch* watch = Watch::Of(socket))
        watch->SignIn(user);
}

QByteArray BoundedTcpServer::TargetAuthority(QTcpSocket* socket)
{
    const Watch* watch = Watch::Of(socket);
    return watch ? watch->TargetAuthority() : QByteArray();
}

void BoundedTcpServer::RequestRead(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->RequestRead();
}

void BoundedTcpServer::AnswerDeferred(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->Defer();
}

void BoundedTcpServer::AnswerSent(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->AnswerSent();
}

/// A large body's place that outlives its request, released on the server's thread when the last handle goes.
class BoundedTcpServer::KeptPlace
{
public:
    KeptPlace(BoundedTcpServer& server, std::string user) : _server(&server), _user(std::move(user))
    {
        server._keptPlaces.insert(_user);
    }
    ~KeptPlace()
    {
        if (!_server)
            return;
        _server->_keptPlaces.erase(_server->_keptPlaces.find(_user));
        _server->releaseLargeBody(nullptr, true);
    }
    KeptPlace(const KeptPlace&) = delete;
    KeptPlace& operator=(const KeptPlace&) = delete;

private:
    QPointer<BoundedTcpServer> _server;
    std::string _user;
};

std::shared_ptr<void> BoundedTcpServer::KeepPlace(QTcpSocket* socket)
{
    Watch* watch = Watch::Of(socket);
    BoundedTcpServer* server = watch ? watch->Server() : nullptr;
    if (!server || !watch->HoldsLargeBody())
        return nullptr;
    watch->HandPlaceOver();
    return std::make_shared<KeptPlace>(*server, watch->User());
}

BoundedTcpServer::HandOverRefusal BoundedTcpServer::HandOver(QTcpSocket* socket, qint64 readAtOnce)
{
    Watch* watch = Watch::Of(socket);
    if (!watch) {
        socket->setReadBufferSize(readAtOnce);
        return HandOverRefusal::None;
    }
    BoundedTcpServer* server = watch->Server();
    if (server && watch->SignedIn() && !server->makeRoom(watch->User(), watch))
        return HandOverRefusal::TooManyConnections;
    return watch->HandOver(readAtOnce) ? HandOverRefusal::None : HandOverRefusal::UnmaskedFrame;
}

void BoundedTcpServer::incomingConnection(qintptr handle)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (static_cast<int>(_watches.size()) >= _connectionLimit) {
        if (Watch* idle = leastNeeded()) {
            idle->Cut();
        } else {
            socket->abort();
            delete socket;
            return;
        }
    }
    new Watch(*this, *socket);
    addPendingConnection(socket);
}

BoundedTcpServer::Watch* BoundedTcpServer::leastNeeded() const
{
    // One that has not signed in is the cheapest to open again, and the one that has waited longest the least likely
    // to say anything soon.
    Watch* least = nullptr;
    for (Watch* watch : _watches) {
        if (!watch->Idle())
            continue;
        const auto need = [](const Watch* each) {
            return std::tuple(!each->Refused(), each->SignedIn(), each->Since());
        };
        if (!least || need(watch) < need(least))
            least = watch;
    }
    return least;
}

bool BoundedTcpServer::makeRoom(const std::string& user, Watch* keep)
{
    if (_limits.PerUser <= 0)
        return true;
    while (connectionsOf(user) > _limits.PerUser) {
        // Those waiting for a request first, then the polls waiting for something to tell, which come again.
        Watch* least = nullptr;
        for (Watch* watch : _watches) {
            if (watch == keep || !watch->SignedIn() || watch->User() != user || !(watch->Idle() || watch->Deferred()))
                continue;
            if (!least || std::pair(watch->Deferred(), watch->Since()) < std::pair(least->Deferred(), least->Since()))
                least = watch;
        }
        if (!least)
            return false;
        least->CloseAfterAnswer();
    }
    return true;
}

int BoundedTcpServer::connectionsOf(const std::string& user) const
{
    return static_cast<int>(std::count_if(_watches.begin(), _watches.end(), [&](const Watch* watch) {
        return watch->SignedIn() && watch->User() == user;
    }));
}

bool BoundedTcpServer::admitLargeBody(Watch& watch)
{
    // One at a time for each user, so that one user's uploads never keep another's waiting for all of the places.
    if (_largeBodies < _limits.LargeBodies && !holdsLargeBody(watch.User(), &watch)) {
        ++_largeBodies;
        return true;
    }
    _waitingForLargeBody.push_back(&watch);
    return false;
}

bool BoundedTcpServer::holdsLargeBody(const std::string& user, const Watch* except) const
{
    return _keptPlaces.contains(user) || std::any_of(_watches.begin(), _watches.end(), [&](const Watch* other) {
               return other != except && other->HoldsLargeBody() && other->User() == user;
           });
}

void BoundedTcpServer::releaseLargeBody(Watch* watch, bool held)
{
    if (held)
        --_largeBodies;
    std::erase(_waitingForLargeBody, watch);
    // The first in line whose user holds no place yet takes the one that is free.
    for (auto waiting = _waitingForLargeBody.begin(); waiting != _waitingForLargeBody.end(); ++waiting) {
        if (_largeBodies >= _limits.LargeBodies)
            return;
        Watch* next = *waiting;
        if (holdsLargeBody(next->User(), next))
            continue;
        _waitingForLargeBody.erase(waiting);
        ++_largeBodies;
        next->Admit();
        return;
    }
}

void BoundedTcpServer::forget(Watch& watch)
{
    std::erase(_watches, &watch);
    releaseLargeBody(&watch, watch.HoldsLargeBody());
}

bool BoundedTcpServer::Listen(const QHostAddress& address, quint16 port)
{
    if (!listen(address, port))
        return false;
    // The listener's own accepting tries again at once when the process has no descriptor left, and so for as long
    // as that lasts, at the whole of a processor: the connections are taken here instead.
    pauseAccepting();
    _accepting = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(_accepting, &QSocketNotifier::activated, this, &BoundedTcpServer::acceptWaiting);
    return true;
}

void BoundedTcpServer::acceptWaiting()
{
    for (int accepted = 0; accepted < ACCEPTED_AT_ONCE; ++accepted) {
        const int descriptor =
            ::accept4(static_cast<int>(socketDescriptor()), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                waitForDescriptors();
            return;
        }
        incomingConnection(descriptor);
        emit newConnection();
    }
}

void BoundedTcpServer::waitForDescriptors()
{
    // Out of descriptors, or of memory for a socket: an idle connection gives up its own, and the listener waits a
    // moment before it tries again.
    _accepting->setEnabled(false);
    if (Watch* idle = leastNeeded())
        idle->Cut();
    _acceptRetry.start(ACCEPT_RETRY);
}

} // namespace quorvik::local_service
