#pragma once

#include <string>
#include <string_view>

namespace quorvik {

// Digests of a run of bytes, as lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
std::string Md5Hex(std::string_view bytes);

} // namespace quorvik
