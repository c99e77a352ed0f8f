#include "base/json_writer.h"

#include "base/number_text.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

namespace quorvik {
namespace {

/// Room enough for a number and the ".0" that a whole one gets.
constexpr std::size_t MAX_DOUBLE_LENGTH = MAX_ROUND_TRIP_LENGTH + 2;

constexpr bool needsEscaping(unsigned char character)
{
    return character == '"' || character == '\\' || character < ' ';
}

/// Bytes that go into a quoted text as they are: not a quote, a backslash or a control character, and inside ASCII,
/// since the rest must be checked to be well-formed UTF-8.
constexpr std::array<bool, 256> AS_THEY_ARE = [] {
    std::array<bool, 256> plain{};
    for (int character = 0; character < 0x80; ++character)
        plain[character] = !needsEscaping(static_cast<unsigned char>(character));
    return plain;
}();

/// Whether any of eight bytes is not one that goes in as it is.
bool hasSpecialByte(std::uint64_t bytes)
{
    constexpr std::uint64_t EACH = 0x0101010101010101;
    constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
    const auto hasZero = [](std::uint64_t word) { return (word - EACH) & ~word & HIGH_BITS; };
    // Below a space: with no high bit set, subtracting a space from each byte borrows exactly where a byte is lower.
    const std::uint64_t control = (bytes - EACH * ' ') & ~bytes & HIGH_BITS;
    return ((bytes & HIGH_BITS) | control | hasZero(bytes ^ (EACH * '"')) | hasZero(bytes ^ (EACH * '\\'))) != 0;
}

} // namespace

void JsonWriter::keyOfRunTime(std::string_view key)
{
    beginItem();
    appendQuoted(key);
    append(':');
    _needsComma = false;
}

void JsonWriter::Value(double value)
{
    if (!std::isfinite(value))
        return Value(RoundTripText(value));
    beginItem();
    char* const start = room(MAX_DOUBLE_LENGTH);
    char* end = nullptr;
    // A whole number, as most times and counts are, has exactly its own digits as its shortest text below the
    // exponent form's bound.
    if (const double size = std::abs(value); size >= 1.0 && size < 1e15 && value == std::trunc(value)) {
        end = std::to_chars(start, start + MAX_DOUBLE_LENGTH, static_cast<std::int64_t>(value)).ptr;
    } else {
        end = WriteRoundTripText(start, value);
        if (std::find_if(start, end, [](char character) { return character == '.' || character == 'E'; }) != end)
            return commit(end);
    }
    end[0] = '.';
    end[1] = '0';
    commit(end + 2);
}

void JsonWriter::Value(std::string_view text)
{
    beginItem();
    appendQuoted(text);
}

void JsonWriter::Value(Symbol symbol)
{
    if (symbol.IsAbsent())
        return Null();
    beginItem();
    const std::string& text = symbol.Text();
    const char*& known = _plainSymbols[(reinterpret_cast<std::uintptr_t>(text.data()) >> 4) % PLAIN_SYMBOL_SLOTS];
    if (known == text.data()) {
        char* const out = room(text.size() + 2);
        out[0] = '"';
        std::memcpy(out + 1, text.data(), text.size());
        out[text.size() + 1] = '"';
        _size += text.size() + 2;
        return;
    }
    if (appendQuoted(text))
        known = text.data();
}

void JsonWriter::Raw(std::string_view json)
{
    beginItem();
    append(json);
}

void JsonWriter::Flush()
{
    if (!_out)
        return;
    _out->write(_text.data(), static_cast<std::streamsize>(_size));
    _size = 0;
}

std::string JsonWriter::TakeText()
{
    _text.resize(_size);
    _size = 0;
    return std::move(_text);
}

void JsonWriter::open(char bracket)
{
    beginItem();
    append(bracket);
    _needsComma = false;
}

void JsonWriter::close(char bracket)
{
    append(bracket);
    _needsComma = true;
}

void JsonWriter::grow(std::size_t size)
{
    // The room is filled with something before it counts, so what it starts as does not matter. A writer to a stream
    // soon holds a piece's worth; one that collects may be asked for a few characters only, as a diff asks for each
    // element of an array.
    constexpr std::size_t FEW_CHARACTERS = 256;
    const std::size_t least = _out ? FLUSH_SIZE + JsonKey::QUOTED_ROOM : FEW_CHARACTERS;
    _text.resize(std::max({_text.size() * 2, _size + size, least}));
}

bool JsonWriter::appendQuoted(std::string_view text)
{
    // Nearly every key and name is plain ASCII with nothing to escape. It is copied as it is looked at, eight bytes at
    // a time, into room that counts only once the whole text has proved plain.
    char* const out = room(text.size() + 2) + 1;
    std::size_t plain = 0;
    for (; plain + 8 <= text.size(); plain += 8) {
        std::uint64_t bytes = 0;
        std::memcpy(&bytes, text.data() + plain, 8);
        if (hasSpecialByte(bytes))
            break;
        std::memcpy(out + plain, &bytes, 8);
    }
    for (; plain < text.size(); ++plain) {
        const char character = text[plain];
        if (!AS_THEY_ARE[static_cast<unsigned char>(character)]) {
            appendEscaped(text, plain);
            return false;
        }
        out[plain] = character;
    }
    out[-1] = '"';
    out[text.size()] = '"';
    _size += text.size() + 2;
    return true;
}

void JsonWriter::appendEscaped(std::string_view text, std::size_t plainLength)
{
    // Ill-formed bytes would make the whole document unreadable, so they become replacement characters.
    if (!IsValidUtf8(text.substr(plainLength))) {
        appendQuoted(ToUtf8(ToUtf32(text)));
        return;
    }

    // The characters between two that need escaping go in as one piece.
    append('"');
    std::size_t plainFrom = 0;
    for (std::size_t index = plainLength; index < text.size(); ++index) {
        const char character = text[index];
        if (!needsEscaping(static_cast<unsigned char>(character)))
            continue;
        append(text.substr(plainFrom, index - plainFrom));
        constexpr std::string_view SPECIAL = "\"\\\b\f\n\r\t";
        constexpr std::string_view LETTERS = "\"\\bfnrt";
        if (const std::size_t known = SPECIAL.find(character); known != SPECIAL.npos) {
            append('\\');
            append(LETTERS[known]);
        } else {
            constexpr std::string_view HEX_DIGITS = "0123456789abcdef";
            append("\\u00");
            append(HEX_DIGITS[character >> 4]);
            append(HEX_DIGITS[character & 0xF]);
        }
        plainFrom = index + 1;
    }
    append(text.substr(plainFrom));
    append('"');
}

} // namespace quorvik
