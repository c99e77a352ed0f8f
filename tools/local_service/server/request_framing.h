#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <optional>

namespace quorvik::local_service {

/// Follows where one request ends and the next begins in what a connection sends: the request line and headers end
/// at the first empty line, and the body then runs for the length they declare, or, sent in chunks, until the service
/// has read the request.
class RequestFraming
{
public:
    /// Header fields that one request may have: the HTTP layer keeps none of a request's fields when it has more.
    static constexpr int MAX_FIELDS = 100;

    enum class Part
    {
        Between,
        Head,
        Body
    };
    /// What makes a head one that the HTTP layer would not read as it was meant: where its body ends is not plain
    /// (a length that is not plain digits or is given twice apart, one given beside chunks, or a transfer coding other
    /// than chunks), each read one way here and maybe another there; a line that may be read in more than one way (a
    /// field name with blanks before its colon, a carriage return that ends no line, a line that continues the one
    /// before, a length or coding too long to keep whole); or more fields than that layer keeps.
    enum class Fault
    {
        None,
        UnclearLength,
        UnknownCoding,
        UnclearLine,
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
    bool Take(QByteArrayView bytes);
    /// The service has read a whole request. One whose end was not seen here (a chunked body, or one read otherwise
    /// than declared) ends now; a request that a client sent ahead goes on.
    void RequestRead();

private:
    /// Takes the head's bytes up to and including the line feed of its empty last line, or all of them.
    qsizetype takeHead(QByteArrayView bytes);
    void endLine();
    /// The authority of a request line's target: of an absolute one ("http://host:port/path"), or of one that begins
    /// with two slashes, which the HTTP layer reads as one with a host too.
    static QByteArray authorityOf(QByteArrayView line);
    /// Reads a header line; `clipped` when only its start was kept.
    void readHeader(QByteArrayView line, bool clipped);
    bool enterBody();
    bool endRequest();
    bool enter(Part part);
    Part _part = Part::Between;
    QByteArray _line;
    bool _lineEmpty = true;
    bool _lineClipped = false;
    /// A carriage return came last, and a line feed must follow it.
    bool _carriageReturn = false;
    bool _unclearLine = false;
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

} // namespace quorvik::local_service
