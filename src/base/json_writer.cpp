#include "base/json_writer.h"

#include "base/number_text.h"
#include "base/text.h"

#include <cmath>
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
    // Ill-formed bytes would make the whole document unreadable, so they become replacement characters.
    if (!IsValidUtf8(text))
        return appendQuoted(ToUtf8(ToUtf32(text)));

    _text += '"';
    for (const char character : text) {
        if (character == '"' || character == '\\' || static_cast<unsigned char>(character) < ' ')
            appendEscaped(_text, character);
        else
            _text += character;
    }
    _text += '"';
}

} // namespace quorvik
