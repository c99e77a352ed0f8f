/*
 * Turns bytes into Base64 text and back through OpenSSL's block coder. Decoding first removes
 * white space and checks the padding, since the coder itself counts padding as decoded bytes.
 */
#include "base/base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace quorvik {

std::string ToBase64(const Bytes& bytes)
{
    // The encoder ends its text with a zero, which the string has room for.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

std::optional<Bytes> FromBase64(std::string_view text)
{
    std::string digits(text);
    std::erase_if(digits,
                  [](char character) { return std::string_view(" \t\r\n").find(character) != std::string_view::npos; });
    // The distance from the first '=' to the end, or 0 without one. An '=' before the last two
    // places gives more than 2 and is refused.
    const std::size_t padding = digits.size() - std::min(digits.find('='), digits.size());
    if (digits.size() % 4 != 0 || padding > 2 || (padding > 0 && digits.back() != '='))
        return std::nullopt;

    Bytes bytes(digits.size() / 4 * 3);
    const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(digits.data()),
                                       static_cast<int>(digits.size()));
    if (length != std::ssize(bytes))
        return std::nullopt;
    // "TWE=" decodes to 3 bytes with a padding of 1, which leaves the 2 bytes of "Ma".
    bytes.resize(bytes.size() - padding);
    return bytes;
}

} // namespace quorvik
