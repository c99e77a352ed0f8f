#include "server/bounded_tcp_server.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace quorvik::local_service {

namespace {

const QString WATCH_NAME = QStringLiteral("connection watch");
/// Of a header line only this much is kept: the length and the transfer coding are all that is read from one.
constexpr qsizetype KEPT_LINE = 256;
/// Digits beyond these would make a body longer than any connection may send.
constexpr qsizetype LENGTH_DIGITS = 18;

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

    Part Current() const { return _part; }
    /// The bytes of the body so far.
    qint64 BodyBytes() const { return _bodyBytes; }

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
        else if (!_requestLine)
            _requestLine = true;
        else
            readHeader(_line);
        _line.clear();
        _lineEmpty = true;
    }

    void readHeader(QByteArrayView line)
    {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            return;
        const QByteArrayView name = line.first(colon).trimmed();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            _chunked = true;
        } else if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
            const bool plain = !value.isEmpty() && value.size() <= LENGTH_DIGITS &&
                               std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            const qint64 length = plain ? value.toLongLong() : -1;
            // A length given twice, or one that is not plain digits, is the HTTP layer's to judge.
            _unclear = _unclear || !plain || (_declared && *_declared != length);
            _declared = length;
        }
    }

    bool enterBody()
    {
        if (_chunked || _unclear) {
            _left.reset();
            return enter(Part::Body);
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
        _line.clear();
        _lineEmpty = true;
        _requestLine = false;
        _headEnded = false;
        _chunked = false;
        _unclear = false;
        _declared.reset();
        return true;
    }

    Part _part = Part::Between;
    QByteArray _line;
    bool _lineEmpty = true;
    bool _requestLine = false;
    bool _headEnded = false;
    bool _chunked = false;
    bool _unclear = false;
    std::optional<qint64> _declared;
    /// What is still to come of a body of known length.
    std::optional<qint64> _left;
    qint64 _bodyBytes = 0;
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
        ++server._unsigned;
        _clock.start();
        _due.setSingleShot(true);
        connect(&_due, &QTimer::timeout, this, &Watch::onDue);
        // Connected first, so this runs before the HTTP layer reads what came.
        connect(&socket, &QTcpSocket::readyRead, this, &Watch::onBytes);
        connect(&socket, &QTcpSocket::disconnected, this, &Watch::uncount);
        arm();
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
        // The HTTP layer leaves unread what came behind the request, and hands it on again: it was seen already.
        _kept = _socket->bytesAvailable();
        // The bytes bound what the HTTP layer buffers of one request, so the next one starts the count afresh.
        _received = _kept;
        _framing.RequestRead();
        // The wait for the next request begins; one that has not signed in has its headers due from here, also those
        // of a request it has begun to send ahead.
        const RequestFraming::Part next = _framing.Current();
        if (next == RequestFraming::Part::Between || (!_signedIn && next == RequestFraming::Part::Head))
            _since = _clock.elapsed();
        arm();
    }

    void HandOver()
    {
        _handedOver = true;
        _due.stop();
    }

private:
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
        if (_handedOver || fresh == 0)
            return;
        _lastByte = _clock.elapsed();
        const QByteArray buffered = _socket->peek(available);
        const RequestFraming::Part before = _framing.Current();
        const bool moved = _framing.Take(QByteArrayView(buffered).sliced(available - fresh));
        // A connection that has not signed in has its headers due from when the wait for its request began, so that
        // waiting before the first byte gains it no time.
        const bool headAwaited =
            !_signedIn && before == RequestFraming::Part::Between && _framing.Current() == RequestFraming::Part::Head;
        if (moved && !headAwaited)
            _since = _lastByte;
        arm();
    }

    /// When the connection has overrun a bound unless it sends more, if it is bound at all now.
    std::optional<qint64> due() const
    {
        if (_handedOver)
            return std::nullopt;
        const qint64 stall = _limits.Stall.count();
        const qint64 headers = _limits.Headers.count();
        switch (_framing.Current()) {
        case RequestFraming::Part::Between:
            // What a signed-in client asks next may be a while coming; one that has not signed in is not waited for.
            if (_signedIn)
                return std::nullopt;
            return _since + headers;
        case RequestFraming::Part::Head:
            return std::min(_lastByte + stall, _since + headers);
        case RequestFraming::Part::Body:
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
        if (overdue())
            _socket->abort();
        else
            arm();
    }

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
    QTcpSocket* _socket;
    const Limits _limits;
    RequestFraming _framing;
    QElapsedTimer _clock;
    QTimer _due;
    /// On the clock: when the last bytes came, and when the current part of a request, or the wait for one, began.
    qint64 _lastByte = 0;
    qint64 _since = 0;
    qint64 _received = 0;
    /// Bytes in the socket's buffer that were seen when they came.
    qint64 _kept = 0;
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
