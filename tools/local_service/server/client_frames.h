#pragma once

#include <QByteArrayView>

#include <cstdint>

namespace quorvik::local_service {

/// Follows the WebSocket frames that a client sends, from the first byte after its upgrade, to tell whether each is
/// masked, as every frame a client sends must be; nothing of a frame is kept but where it ends.
class ClientFrames
{
public:
    /// Takes in what came next; false once a frame has come unmasked, and for good.
    bool Take(QByteArrayView bytes);

private:
    /// The first byte and the byte of the mask bit and the length, then the longer length when there is one.
    unsigned char _head[10] = {};
    int _headBytes = 0;
    /// What is left of the frame under way after its head: its mask key and its payload.
    std::uint64_t _left = 0;
    bool _unmasked = false;
};

} // namespace quorvik::local_service
