#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik {

using Bytes = std::vector<std::uint8_t>;

std::string ToBase64(const Bytes& bytes);

/// White space is skipped. Absent for a text that is no Base64.
std::optional<Bytes> FromBase64(std::string_view text);

} // namespace quorvik
