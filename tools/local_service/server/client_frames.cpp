#include "server/client_frames.h"

#include <algorithm>

namespace quorvik::local_service {

namespace {

constexpr unsigned char MASKED = 0x80;
constexpr unsigned char SHORT_LENGTH = 0x7f;
/// Lengths of these values come in the next two or eight bytes.
constexpr unsigned char TWO_BYTE_LENGTH = 126;
constexpr unsigned char EIGHT_BYTE_LENGTH = 127;
constexpr std::uint64_t MASK_KEY = 4;

} // namespace

bool ClientFrames::Take(QByteArrayView bytes)
{
    while (!_unmasked && !bytes.isEmpty()) {
        if (_left > 0) {
            const auto skipped = static_cast<qsizetype>(std::min<std::uint64_t>(_left, std::uint64_t(bytes.size())));
            _left -= std::uint64_t(skipped);
            bytes = bytes.sliced(skipped);
            continue;
        }
        _head[_headBytes++] = static_cast<unsigned char>(bytes.front());
        bytes = bytes.sliced(1);
        if (_headBytes < 2)
            continue;
        if ((_head[1] & MASKED) == 0) {
            _unmasked = true;
            break;
        }
        const unsigned char shortLength = _head[1] & SHORT_LENGTH;
        const int lengthBytes = shortLength == TWO_BYTE_LENGTH ? 2 : shortLength == EIGHT_BYTE_LENGTH ? 8 : 0;
        if (_headBytes < 2 + lengthBytes)
            continue;
        std::uint64_t length = lengthBytes == 0 ? shortLength : 0;
        for (int at = 2; at < 2 + lengthBytes; ++at)
            length = (length << 8) | _head[at];
        // A length beyond what a frame may say is the WebSocket layer's to refuse; it is followed as far as it goes.
        _left = length > UINT64_MAX - MASK_KEY ? UINT64_MAX : length + MASK_KEY;
        _headBytes = 0;
    }
    return !_unmasked;
}

} // namespace quorvik::local_service
