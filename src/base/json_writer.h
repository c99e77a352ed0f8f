#pragma once

#include "base/symbol.h"

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvik {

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
    void Key(std::string_view key);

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
        const fmt::format_int digits(value);
        Raw({digits.data(), digits.size()});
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
    void Member(std::string_view key, const T& value)
    {
        Key(key);
        Value(value);
    }

    /// A value that is JSON text already.
    void Raw(std::string_view json);

    void Flush();
    std::string TakeText() { return std::move(_text); }

private:
    void beginItem();
    void open(char bracket);
    void close(char bracket);
    void appendQuoted(std::string_view text);

    std::ostream* _out = nullptr;
    std::string _text;
    bool _needsComma = false;
};

} // namespace quorvik
