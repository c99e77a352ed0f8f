/*
 * Scans a connection's bytes as they arrive, in pieces of any size, and tracks whether they belong
 * to a head, a body or the gap between requests. Head lines are gathered one by one, and at the
 * empty line the fields noted from them decide how the body ends: at once, after a declared
 * length, or after its last chunk. A fault stops the search for an end, and later bytes are merely
 * counted until the service reports the request as read. Finished and read requests are counted
 * apart, since a client may send several ahead. All state survives between calls, so bytes must be
 * passed in order and once.
 */
#include "server/request_framing.h"

#include <algorithm>

namespace quorvik::local_service {

namespace {

/// Of a header line only this much is kept: the length, the transfer coding and the authorization are all that is read
/// from one.
constexpr qsizetype KEPT_LINE = 256;
/// Digits beyond these would make a body longer than any connection may send.
constexpr qsizetype LENGTH_DIGITS = 18;
/// Hexadecimal digits of a chunk's size beyond these would make a chunk longer than any connection may send.
constexpr int CHUNK_SIZE_DIGITS = 15;
/// A chunk's size line, extensions and all, may be this long.
constexpr qsizetype MAX_SIZE_LINE = 256;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool RequestFraming::Take(QByteArrayView bytes)
{
    bool moved = false;
    // One piece may hold the end of one request and the start of the next, so each round takes
    // what belongs to the current part and leaves the rest. Entering the head takes no byte; the
    // next round reads it.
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
            if (_chunk != Chunk::None) {
                bytes = bytes.sliced(takeChunks(bytes));
                if (_part != Part::Body || _fault != Fault::None)
                    moved = true;
                break;
            }
            // No known length and no chunks to follow means a faulty request: everything from here
            // on counts as its body.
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

// For "5\r\nhello\r\n0\r\n\r\n" the states run Size, SizeEnd, Data, DataReturn, DataEnd, Size,
// SizeEnd, Last, LastEnd and None. The return value is how many bytes were taken, so that a
// request sent behind the body stays for the caller.
qsizetype RequestFraming::takeChunks(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (_chunk == Chunk::Data) {
            const qsizetype taken = static_cast<qsizetype>(std::min<qint64>(_chunkLeft, bytes.size() - at));
            _bodyBytes += taken;
            _chunkLeft -= taken;
            at += taken;
            if (_chunkLeft == 0)
                _chunk = Chunk::DataReturn;
            continue;
        }
        // Framing counts toward the body as well, so many tiny chunks cannot hide their overhead
        // from a size limit.
        ++_bodyBytes;
        if (const Fault fault = takeChunkByte(bytes[at++]); fault != Fault::None) {
            // What comes after a chunk that is not plain has no end that is looked for.
            _chunk = Chunk::None;
            _fault = fault;
            return bytes.size();
        }
        if (_chunk == Chunk::None) {
            endRequest();
            return at;
        }
    }
    return at;
}

RequestFraming::Fault RequestFraming::takeChunkByte(char c)
{
    switch (_chunk) {
    case Chunk::Size:
        if (const int digit = hexDigit(c); digit >= 0) {
            // Leading zeros count too. Fifteen digits reach at most 2^60 - 1, so the sum below
            // cannot overflow.
            if (++_sizeDigits > CHUNK_SIZE_DIGITS)
                return Fault::UnclearChunks;
            // "1A" gives 1, then 1 * 16 + 10 = 26.
            _chunkLeft = _chunkLeft * 16 + digit;
            break;
        }
        // A size line needs at least one digit before anything else.
        if (_sizeDigits == 0)
            return Fault::UnclearChunks;
        if (c == ' ' || c == '\t')
            _chunk = Chunk::Blank;
        else if (c == ';')
            _chunk = Chunk::Extension;
        else if (c == '\r')
            _chunk = Chunk::SizeEnd;
        else
            return Fault::UnclearChunks;
        break;
    case Chunk::Blank:
        // Blanks may stand before an extension only.
        if (c == ';')
            _chunk = Chunk::Extension;
        else if (c != ' ' && c != '\t')
            return Fault::UnclearChunks;
        break;
    case Chunk::Extension:
        // Extensions are not read, but they end where the line does.
        if (c == '\r')
            _chunk = Chunk::SizeEnd;
        else if (c == '\n')
            return Fault::UnclearChunks;
        break;
    case Chunk::SizeEnd:
        if (c != '\n')
            return Fault::UnclearChunks;
        // A size of zero marks the last chunk, which has no data.
        _chunk = _chunkLeft == 0 ? Chunk::Last : Chunk::Data;
        break;
    case Chunk::DataReturn:
        if (c != '\r')
            return Fault::UnclearChunks;
        _chunk = Chunk::DataEnd;
        break;
    case Chunk::DataEnd:
        if (c != '\n')
            return Fault::UnclearChunks;
        _chunk = Chunk::Size;
        _chunkLeft = 0;
        _sizeDigits = 0;
        _sizeLine = 0;
        // Returns at once, because the state is Size again and the count below would add this line
        // feed to the next size line.
        return Fault::None;
    case Chunk::Last:
        if (c == '\n')
            return Fault::UnclearChunks;
        if (c != '\r')
            return Fault::Trailer;
        _chunk = Chunk::LastEnd;
        break;
    case Chunk::LastEnd:
        if (c != '\n')
            return Fault::UnclearChunks;
        _chunk = Chunk::None;
        break;
    case Chunk::None:
    case Chunk::Data:
        break;
    }
    // Tested after the state has moved on, so the carriage return that ends the line is not
    // counted.
    if (_chunk == Chunk::Size || _chunk == Chunk::Blank || _chunk == Chunk::Extension)
        if (++_sizeLine > MAX_SIZE_LINE)
            return Fault::UnclearChunks;
    return Fault::None;
}

void RequestFraming::RequestRead()
{
    if (!_authorities.empty())
        _authorities.pop_front();
    ++_read;
    // If two requests sent ahead have both ended here, the first read makes 1 against 2 and leaves
    // the scan alone. A read beyond the ended count means the request under way is over for the
    // service, so the scan starts afresh.
    if (_read > _ended) {
        _ended = _read;
        enter(Part::Between);
    }
}

qsizetype RequestFraming::takeHead(QByteArrayView bytes)
{
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        ++_headBytes;
        // A line ends with a line feed, after a carriage return or not; one return alone may be taken for an end or
        // for none.
        _unclearLine = _unclearLine || (_carriageReturn && c != '\n');
        // Kept in a member because the line feed may come only with the next piece.
        _carriageReturn = c == '\r';
        if (c == '\n') {
            endLine();
            if (_headEnded)
                return at + 1;
        } else if (c != '\r') {
            // A line that begins with a blank continues the one before it.
            _unclearLine = _unclearLine || (_lineEmpty && _requestLine && (c == ' ' || c == '\t'));
            _lineEmpty = false;
            // The rest of a long line is dropped, which bounds memory, but its bytes are still
            // counted and scanned for its end.
            if (_line.size() < KEPT_LINE)
                _line += c;
            else
                _lineClipped = true;
        }
    }
    return bytes.size();
}

void RequestFraming::endLine()
{
    // An empty line ends the head, the first other line is the request line, and those after it
    // count as fields even when they have no colon.
    if (_lineEmpty)
        _headEnded = true;
    else if (!_requestLine) {
        _requestLine = true;
        _authorities.push_back(authorityOf(_line));
    } else {
        ++_fields;
        readHeader(_line, _lineClipped);
    }
    _line.clear();
    _lineEmpty = true;
    _lineClipped = false;
}

QByteArray RequestFraming::authorityOf(QByteArrayView line)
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

void RequestFraming::readHeader(QByteArrayView line, bool clipped)
{
    const qsizetype colon = line.indexOf(':');
    if (colon < 0)
        return;
    const QByteArrayView name = line.first(colon);
    const QByteArrayView value = line.sliced(colon + 1).trimmed();
    if (name.endsWith(' ') || name.endsWith('\t')) {
        _unclearLine = true;
        return;
    }
    // Clipping matters just for the fields that decide where the body ends; a cut length could
    // still look like a valid, smaller number.
    if (clipped && (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0 ||
                    name.compare("content-length", Qt::CaseInsensitive) == 0)) {
        _unclearLine = true;
        return;
    }
    if (name.compare("authorization", Qt::CaseInsensitive) == 0) {
        _authorization = value.toByteArray();
    } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
        // Chunks are the one coding that the HTTP layer reads, and they are named once.
        _unknownCoding = _unknownCoding || _chunked || value.compare("chunked", Qt::CaseInsensitive) != 0;
        _chunked = true;
    } else if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
        // Eighteen digits fit into a qint64. The same length given twice is accepted, but 5
        // followed by 6 is unclear.
        const bool plain = !value.isEmpty() && value.size() <= LENGTH_DIGITS &&
                           std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        const qint64 length = plain ? value.toLongLong() : -1;
        _unclear = _unclear || !plain || (_declared && *_declared != length);
        _declared = length;
    }
}

// Called once the head has ended. Several faults may apply at once, and the first in this order is
// the one reported.
bool RequestFraming::enterBody()
{
    const Fault fault = _fields > MAX_FIELDS                  ? Fault::TooManyFields
                        : _unclearLine                        ? Fault::UnclearLine
                        : _unknownCoding                      ? Fault::UnknownCoding
                        : _unclear || (_chunked && _declared) ? Fault::UnclearLength
                                                              : Fault::None;
    // A faulty head is refused before its body: the body runs to no end that is looked for.
    if (_chunked || fault != Fault::None) {
        // Entering a part clears the head's flags, the fault and the chunk state, so the flag is
        // saved before and the other two are set after.
        const bool chunked = _chunked;
        _left.reset();
        enter(Part::Body);
        _fault = fault;
        if (chunked && fault == Fault::None)
            _chunk = Chunk::Size;
        return true;
    }
    // A head that declares no length and no chunks has no body, so the request ends with its empty
    // line.
    if (_declared.value_or(0) == 0)
        return endRequest();
    // Entering a part clears the declared length but leaves this remainder alone, so it can be set
    // first.
    _left = _declared;
    return enter(Part::Body);
}

bool RequestFraming::endRequest()
{
    ++_ended;
    return enter(Part::Between);
}

// Resets everything that belongs to a single part, and returns true so that callers can pass it on
// as "something moved". The request counts, the authorities and the body's remainder are kept.
bool RequestFraming::enter(Part part)
{
    _part = part;
    _bodyBytes = 0;
    // The authorization read in the head must outlast the step into the body, but not reach the
    // next request.
    if (part != Part::Body)
        _authorization.clear();
    _headBytes = 0;
    _line.clear();
    _lineEmpty = true;
    _lineClipped = false;
    _carriageReturn = false;
    _unclearLine = false;
    _requestLine = false;
    _headEnded = false;
    _chunked = false;
    _unknownCoding = false;
    _unclear = false;
    _fault = Fault::None;
    _fields = 0;
    _declared.reset();
    _chunk = Chunk::None;
    _chunkLeft = 0;
    _sizeLine = 0;
    _sizeDigits = 0;
    return true;
}

} // namespace quorvik::local_service
