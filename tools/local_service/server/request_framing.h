#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <deque>
#include <optional>

namespace quorvik::local_service {

/// Follows where one request ends and the next begins in what a connection sends: the request line and headers end
/// at the first empty line, and the body then runs for the length they declare, or, sent in chunks, to its last chunk.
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
    /// before, a length or coding too long to keep whole); or more fields than that layer keeps. A body sent in chunks
    /// is at fault where its chunks are not framed plainly (a size that is no plain hexadecimal number, a line not
    /// ended by a carriage return and a line feed, a chunk longer or shorter than its size), and where fields follow
    /// its last chunk, which that layer does not read either.
    enum class Fault
    {
        None,
        UnclearLength,
        UnknownCoding,
        UnclearLine,
        TooManyFields,
        UnclearChunks,
        Trailer
    };

    Part Current() const { return _part; }
    /// What is wrong with the request under way: with its head once it has ended, with its chunks as they come.
    Fault RequestFault() const { return _fault; }
    /// The bytes of the body so far.
    qint64 BodyBytes() const { return _bodyBytes; }
    /// The bytes of the request line and headers so far.
    qint64 HeadBytes() const { return _headBytes; }
    /// Whether the body under way is declared longer than `bytes`, or has a chunk that would make it so.
    bool DeclaredBeyond(qint64 bytes) const
    {
        return _part == Part::Body &&
               ((_left && _bodyBytes + *_left > bytes) || (_chunk == Chunk::Data && _bodyBytes + _chunkLeft > bytes));
    }
    /// Whether the body under way is longer than `bytes`, or of a length not known yet.
    bool LongBody(qint64 bytes) const { return _part == Part::Body && (!_left || _bodyBytes + *_left > bytes); }
    /// The Authorization header of the request whose body is under way.
    const QByteArray& Authorization() const { return _authorization; }
    /// The host and port that the target of the request that the service reads now names, in lower case; empty when
    /// it names only a path.
    QByteArray TargetAuthority() const { return _authorities.empty() ? QByteArray() : _authorities.front(); }

    /// Takes in what came; true when a part of a request began or ended in it.
    bool Take(QByteArrayView bytes);
    /// The service has read a whole request. One whose end was not seen here (one read otherwise than declared) ends
    /// now; a request that a client sent ahead goes on.
    void RequestRead();

private:
    /// Where a body sent in chunks is: in a chunk's size, the blanks behind it or its extensions, at the line feed that
    /// ends that line, in the chunk's data, at the carriage return and the line feed behind it, or, after the last
    /// chunk, at the line that ends the body.
    enum class Chunk
    {
        None,
        Size,
        Blank,
        Extension,
        SizeEnd,
        Data,
        DataReturn,
        DataEnd,
        Last,
        LastEnd
    };
    /// Takes a body's chunks up to and including the line feed that ends the last, or all of them.
    qsizetype takeChunks(QByteArrayView bytes);
    /// Takes one byte of a chunk's framing; the fault it makes, if any.
    Fault takeChunkByte(char c);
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
    Chunk _chunk = Chunk::None;
    /// What is still to come of the chunk under way, or its size so far, and the bytes of its size line.
    qint64 _chunkLeft = 0;
    qsizetype _sizeLine = 0;
    int _sizeDigits = 0;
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
