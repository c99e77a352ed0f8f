/*
 * Makes MD5 digests of text and compares digests written in hexadecimal. CompareHashValues decodes
 * both sides with StringToByteArray and turns the FormatError of a bad digit into false.
 */
#include "app/bulk/engine/check_sum.h"

#include "base/digest.h"
#include "base/errors.h"
#include "base/text.h"

#include <fmt/format.h>

namespace quorvik::app::CheckSum {

std::string MakeHashValue(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        // NextCodePoint moves position on, which ends the loop. A character of two UTF-8 bytes
        // such as é adds a single '?', so the hashed bytes count characters.
        const char32_t character = NextCodePoint(text, position);
        bytes.push_back(character < 0x80 ? static_cast<char>(character) : '?');
    }
    return ToUpper(Md5Hex(bytes));
}

std::string ByteArrayToString(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes)
        text += fmt::format("{:02X}", byte);
    return text;
}

namespace {

int digitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    throw FormatError(fmt::format("'{}' is no hexadecimal digit.", digit));
}

} // namespace

std::vector<std::uint8_t> StringToByteArray(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    // "2F" gives 2 * 16 + 15 = 47. Testing position + 1 keeps the second digit of the pair inside
    // the text.
    for (std::size_t position = 0; position + 1 < hex.size(); position += 2)
        bytes.push_back(static_cast<std::uint8_t>(digitValue(hex[position]) * 16 + digitValue(hex[position + 1])));
    return bytes;
}

bool CompareHashValues(std::string_view a, std::string_view b)
{
    try {
        // Comparing bytes and not text makes "0a" equal to "0A".
        return StringToByteArray(a) == StringToByteArray(b);
    } catch (const FormatError&) {
        return false;
    }
}

} // namespace quorvik::app::CheckSum
