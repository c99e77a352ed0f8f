#pragma once

#include "base/list.h"

#include <span>
#include <string>
#include <string_view>

namespace quorvik {

// Texts are UTF-8. Nothing here depends on the user's locale.

constexpr std::string_view UTF8_BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

bool IsValidUtf8(std::string_view text);

/// Reads the character at `position` and moves past it. Ill-formed bytes read as the replacement character.
char32_t NextCodePoint(std::string_view text, std::size_t& position);

std::u32string ToUtf32(std::string_view text);
std::string ToUtf8(std::u32string_view text);

// Unicode character classes: a full-width blank is white space and a kanji is a letter.
bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
bool IsDigit(char32_t character);
/// A letter, a digit, a combining mark or a connector such as the underscore.
bool IsWordCharacter(char32_t character);

std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
std::string_view Trim(std::string_view text);

/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);

// Character by character, so a text keeps its length in characters.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

bool ContainsText(std::string_view text, std::string_view part);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

enum class EmptyPieces
{
    Keep,
    Drop
};

/// The pieces between the separators. With empty pieces kept, the empty text has one.
List<std::string> Split(std::string_view text, char separator, EmptyPieces empty = EmptyPieces::Keep);
List<std::string> Split(std::string_view text, std::string_view separator, EmptyPieces empty = EmptyPieces::Keep);

/// Splits at each of the ASCII characters in `separators`.
List<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyPieces empty = EmptyPieces::Keep);

/// The pattern with each placeholder "{0}", "{1}" ... replaced by the argument of that number. A placeholder without
/// an argument stays as it stands, and so does every other brace.
std::string FillIn(std::string_view pattern, std::span<const std::string> arguments);

} // namespace quorvik
