#include "base/json_writer.h"

#include "base/number_text.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <ostream>

namespace quorvik {
namespace {

constexpr std::size_t FLUSH_SIZE = 64 * 1024;

void appendEscaped(std::string& out, char character)
{
    constexpr std::string_view SPECIAL = "\"\\\b\f\n\r\t";
    constexpr std::string_view LETTERS = "\"\\bfnrt";
    if (const std::size_t known = SPECIAL.find(character); known != SPECIAL.npos)
        out.append({'\\', LETTERS[known]});
    else
        out += fmt::format("\\u{:04x}", static_cast<int>(character));
}

} // namespace

void JsonWriter::Key(std::string_view key)
{
    Value(key);
    _text += ':';
    _needsComma = false;
}

void JsonWriter::Value(double value)
{
    // A whole number, as most times and counts are, has exactly its own digits as its shortest text below the
    // exponent form's bound.
    if (const double size = std::abs(value); size >= 1.0 && size < 1e15 && value == std::trunc(value)) {
        char digits[24];
        const char* const end = std::to_chars(digits, std::end(digits), static_cast<std::int64_t>(value)).ptr;
        beginItem();
        _text.append(digits, static_cast<std::size_t>(end - digits));
        _text += ".0";
        return;
    }
    std::string text = RoundTripText(value);
    if (!std::isfinite(value))
        return Value(text);
    if (text.find_first_of(".E") == std::string::npos)
        text += ".0";
    Raw(text);
}

void JsonWriter::Value(std::string_view text)
{
    beginItem();
    appendQuoted(text);
}

void JsonWriter::Value(Symbol symbol)
{
    symbol.IsAbsent() ? Null() : Value(symbol.Text());
}

void JsonWriter::Raw(std::string_view json)
{
    beginItem();
    _text += json;
}

void JsonWriter::Flush()
{
    if (!_out)
        return;
    _out->write(_text.data(), static_cast<std::streamsize>(_text.size()));
    _text.clear();
}

void JsonWriter::beginItem()
{
    if (_text.size() >= FLUSH_SIZE)
        Flush();
    if (std::exchange(_needsComma, true))
        _text += ',';
}

void JsonWriter::open(char bracket)
{
    beginItem();
    _text += bracket;
    _needsComma = false;
}

void JsonWriter::close(char bracket)
{
    _text += bracket;
    _needsComma = true;
}

void JsonWriter::appendQuoted(std::string_view text)
{
    // Ill-formed bytes would make the whole document unreadable, so they become replacement characters. Plain ASCII,
    // which nearly every key and name is, is well-formed as it stands.
    const bool isAscii =
        std::ranges::all_of(text, [](char character) { return static_cast<unsigned char>(character) < 0x80; });
    if (!isAscii && !IsValidUtf8(text))
        return appendQuoted(ToUtf8(ToUtf32(text)));

    // The characters between two that need escaping go in as one piece.
    _text += '"';
    std::size_t plainFrom = 0;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '"' || character == '\\' || static_cast<unsigned char>(character) < ' ') {
            _text.append(text.substr(plainFrom, index - plainFrom));
            appendEscaped(_text, character);
            plainFrom = index + 1;
        }
    }
    _text.append(text.substr(plainFrom));
    _text += '"';
}

} // namespace quorvik
