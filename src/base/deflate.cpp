/*
 * Compresses and expands whole blocks of memory with zlib. Both directions set up a stream, hand
 * it to a guard that releases it on any exit, and let one shared loop collect the output piece by
 * piece. The loop reports failure as an empty result, which each caller turns into its own error.
 */
#include "base/deflate.h"

#include "base/errors.h"

#include <limits>
#include <memory>
#include <optional>

#define ZLIB_CONST
#include <zlib.h>

namespace quorvik {
namespace {

using StreamGuard = std::unique_ptr<z_stream, int (*)(z_stream*)>;

// zlib reads the frame from this number: a negative window size means no header or trailer, and 16
// added to it means a gzip frame.
int windowBits(DeflateFrame frame)
{
    constexpr int GZIP_FLAG = 16;
    return frame == DeflateFrame::Raw ? -MAX_WBITS : MAX_WBITS + GZIP_FLAG;
}

/// Repeats `step` until the stream ends. Nothing when it fails or the output outgrows `maxSize`.
template <class Step>
std::optional<std::string> pump(z_stream& stream, std::string_view input, std::size_t maxSize, Step step)
{
    // zlib counts its input in a uInt, so a longer input is refused rather than cut.
    if (input.size() > std::numeric_limits<uInt>::max())
        return std::nullopt;
    stream.next_in = reinterpret_cast<const Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());

    std::string output;
    int status = Z_OK;
    // Z_OK means there is more to do, so the step runs again with an empty piece. Input that is
    // cut short ends the loop as well: zlib reports that it can make no progress, which is not the
    // end of the stream.
    while (status == Z_OK) {
        char piece[16 * 1024];
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        status = step();
        const std::size_t produced = sizeof piece - stream.avail_out;
        // Refused before it is taken in: appended, it could make the output grow to twice the most it may hold.
        if (produced > maxSize - output.size())
            return std::nullopt;
        output.append(piece, produced);
    }
    if (status != Z_STREAM_END)
        return std::nullopt;
    return output;
}

} // namespace

std::string Deflate(std::string_view bytes, DeflateFrame frame, DeflateEffort effort)
{
    constexpr int MEMORY_LEVEL = 8;
    const int level = effort == DeflateEffort::Quick ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits(frame), MEMORY_LEVEL, Z_DEFAULT_STRATEGY);
    const StreamGuard guard(&stream, deflateEnd);
    // The whole input is at hand, so each call may ask to finish. The size limit is npos, which
    // sets no real bound.
    auto compressed = pump(stream, bytes, std::string::npos, [&] { return deflate(&stream, Z_FINISH); });
    if (!compressed)
        throw Error("The data could not be compressed.");
    return std::move(*compressed);
}

std::string Inflate(std::string_view compressed, DeflateFrame frame, std::size_t maxSize)
{
    z_stream stream{};
    inflateInit2(&stream, windowBits(frame));
    const StreamGuard guard(&stream, inflateEnd);
    auto bytes = pump(stream, compressed, maxSize, [&] { return inflate(&stream, Z_NO_FLUSH); });
    if (!bytes)
        throw FormatError("The compressed data is damaged or too large.");
    return std::move(*bytes);
}

} // namespace quorvik
