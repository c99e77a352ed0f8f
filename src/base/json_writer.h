#pragma once

#include "base/symbol.h"

#include <array>
#include <charconv>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quorvik {

/// The name of a member. One written out in the program is checked and quoted as the program is built, and goes into
/// the text as it stands; any other is quoted as a text value is.
class JsonKey
{
public:
    template <std::size_t N>
    consteval JsonKey(const char (&literal)[N]) : _quotedSize(N + 2)
    {
        static_assert(N + 2 <= QUOTED_ROOM, "a key written out in the program is at most 45 characters long");
        for (std::size_t position = 0; position + 1 < N; ++position) {
            const char character = literal[position];
            if (character < ' ' || character > '~' || character == '"' || character == '\\')
                throw "a key written out in the program is plain ASCII without quotes or backslashes";
            _quoted[position + 1] = character;
        }
        _quoted[0] = '"';
        _quoted[N] = '"';
        _quoted[N + 1] = ':';
    }
    JsonKey(std::string_view text) : _text(text) {}
    JsonKey(const std::string& text) : _text(text) {}

private:
    friend class JsonWriter;

    /// The room for a quoted key with its colon, copied whole, since a copy of a known size costs next to nothing.
    static constexpr std::size_t QUOTED_ROOM = 48;

    std::string_view _text;
    char _quoted[QUOTED_ROOM]{};
    /// Zero for a key of run time.
    std::size_t _quotedSize = 0;
};

/// Writes compact JSON as it goes, without building a tree. The caller nests the calls properly.
///
/// Characters outside ASCII are written as they are. A double takes the shortest form that reads back, a whole one
/// keeps its ".0", and one that is not finite becomes the string "NaN", "Infinity" or "-Infinity".
class JsonWriter
{
public:
    /// Collects the text for TakeText().
    JsonWriter() = default;
    /// Passes the text on to `out` in large pieces; the last one goes with Flush().
    explicit JsonWriter(std::ostream& out) : _out(&out) {}

    void BeginObject() { open('{'); }
    void EndObject() { close('}'); }
    void BeginArray() { open('['); }
    void EndArray() { close(']'); }
    void Key(const JsonKey& key)
    {
        if (key._quotedSize == 0)
            return keyOfRunTime(key._text);
        beginItem();
        std::memcpy(room(JsonKey::QUOTED_ROOM), key._quoted, JsonKey::QUOTED_ROOM);
        _size += key._quotedSize;
        _needsComma = false;
    }

    void Null() { Raw("null"); }
    void Value(bool value) { Raw(value ? "true" : "false"); }
    void Value(double value);
    void Value(std::string_view text);
    void Value(const char* text) { Value(std::string_view(text)); }
    /// The absent symbol is null.
    void Value(Symbol symbol);

    template <std::integral Integer>
    void Value(Integer value)
    {
        beginItem();
        char* const digits = room(MAX_INTEGER_LENGTH);
        commit(std::to_chars(digits, digits + MAX_INTEGER_LENGTH, value).ptr);
    }

    /// An enumeration is written as its number.
    template <class Enum, std::enable_if_t<std::is_enum_v<Enum>, int> = 0>
    void Value(Enum value)
    {
        Value(static_cast<std::int64_t>(value));
    }

    template <class T>
    void Value(const std::optional<T>& value)
    {
        value ? Value(*value) : Null();
    }

    template <class T>
    void Member(const JsonKey& key, const T& value)
    {
        Key(key);
        Value(value);
    }

    /// A value that is JSON text already.
    void Raw(std::string_view json);

    void Flush();
    std::string TakeText();

private:
    static constexpr std::size_t MAX_INTEGER_LENGTH = 24;
    static constexpr std::size_t FLUSH_SIZE = 64 * 1024;

    void keyOfRunTime(std::string_view key);
    void beginItem()
    {
        if (_size >= FLUSH_SIZE)
            Flush();
        if (std::exchange(_needsComma, true))
            append(',');
    }
    void open(char bracket);
    void close(char bracket);
    /// Whether the text went in as it stands, with nothing escaped or replaced.
    bool appendQuoted(std::string_view text);
    void appendEscaped(std::string_view text, std::size_t plainLength);

    /// Room for `size` more characters after the text, for the caller to fill and commit.
    char* room(std::size_t size)
    {
        if (_text.size() - _size < size)
            grow(size);
        return _text.data() + _size;
    }
    void commit(const char* end) { _size = static_cast<std::size_t>(end - _text.data()); }
    void append(char character)
    {
        *room(1) = character;
        ++_size;
    }
    void append(std::string_view piece)
    {
        std::memcpy(room(piece.size()), piece.data(), piece.size());
        _size += piece.size();
    }
    void grow(std::size_t size);

    /// Symbols whose text was found plain, by the address of that text, which a symbol keeps for good: a result
    /// names the same stations, parts and states millions of times.
    static constexpr std::size_t PLAIN_SYMBOL_SLOTS = 256;
    std::array<const char*, PLAIN_SYMBOL_SLOTS> _plainSymbols{};

    std::ostream* _out = nullptr;
    /// The text is its first `_size` characters; the rest is room to write into.
    std::string _text;
    std::size_t _size = 0;
    bool _needsComma = false;
};

} // namespace quorvik
