#pragma once

#include "base/symbol.h"
#include "models/results/id_text.h"

#include <optional>
#include <string>
#include <string_view>

// How values are spelt in every text report, the engine's own included. An absent value is an empty field, numbers
// have at most 15 digits and a full stop whatever the locale, and nothing is escaped.

namespace quorvik::models {

inline constexpr std::string_view LINE_BREAK = "\r\n";

/// A text between double quotes.
std::string Quoted(std::string_view text);
/// The same, except that an empty text stays empty.
std::string SurroundDoubleQuatationIfNotNull(Symbol text);
/// "name(id)".
std::string NameWithId(Symbol name, Symbol id);

inline void AppendValue(std::string& text, std::string_view value)
{
    text += value;
}

inline void AppendValue(std::string& text, char value)
{
    text += value;
}

inline void AppendValue(std::string& text, Symbol value)
{
    text += value.Text();
}

void AppendValue(std::string& text, int value);
void AppendValue(std::string& text, double value);
void AppendValue(std::string& text, const IdText& value);

template <typename T>
void AppendValue(std::string& text, const std::optional<T>& value)
{
    if (value)
        AppendValue(text, *value);
}

template <typename... Values>
void Append(std::string& text, const Values&... values)
{
    (AppendValue(text, values), ...);
}

template <typename... Values>
void AppendLine(std::string& text, const Values&... values)
{
    Append(text, values..., LINE_BREAK);
}

/// Appends the fields with `separator` between them.
template <typename First, typename... Rest>
void AppendFields(std::string& text, char separator, const First& first, const Rest&... rest)
{
    AppendValue(text, first);
    (Append(text, separator, rest), ...);
}

/// The fields with `separator` between them.
template <typename... Fields>
std::string JoinFields(char separator, const Fields&... fields)
{
    std::string text;
    AppendFields(text, separator, fields...);
    return text;
}

/// The items of a list with `separator` between them.
template <typename Range>
std::string JoinItems(char separator, const Range& items)
{
    std::string text;
    for (const auto& item : items)
        Append(text, item, separator);
    if (!text.empty())
        text.pop_back();
    return text;
}

/// The field at `index` of a tab-separated text; absent when there are too few.
std::optional<std::string_view> FindTabField(std::string_view text, int index);
/// The same, but throws when there are too few.
std::string_view TabField(std::string_view text, int index);

} // namespace quorvik::models
