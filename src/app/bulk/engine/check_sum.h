#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvik::app {

/// The checksum that ties a pasted bulk-settings text to the grid values it was copied from.
namespace CheckSum {

/// The MD5 digest of the text, each character taken as one ASCII byte ('?' outside ASCII), as 32 upper-case
/// hexadecimal digits.
std::string MakeHashValue(std::string_view text);
std::string ByteArrayToString(const std::vector<std::uint8_t>& bytes);
/// One byte from every two digits, in either case; throws a FormatError for a pair that is no hexadecimal number.
std::vector<std::uint8_t> StringToByteArray(std::string_view hex);
/// Whether the two digests hold the same bytes, whatever the case of their digits. A text that is no digest
/// matches nothing.
bool CompareHashValues(std::string_view a, std::string_view b);

} // namespace CheckSum

} // namespace quorvik::app
