#pragma once

#include <string>
#include <string_view>

namespace quorvik {

/// What surrounds the compressed data.
enum class DeflateFrame
{
    Raw,
    Gzip
};

/// How hard compression tries: zlib's usual balance, or its quickest for data that only stays in memory a while.
enum class DeflateEffort
{
    Usual,
    Quick
};

std::string Deflate(std::string_view bytes, DeflateFrame frame = DeflateFrame::Raw,
                    DeflateEffort effort = DeflateEffort::Usual);

/// Raises a FormatError when the data is damaged or cut short, or would grow beyond `maxSize` bytes.
std::string Inflate(std::string_view compressed, DeflateFrame frame = DeflateFrame::Raw, std::size_t maxSize = 1 << 30);

} // namespace quorvik
