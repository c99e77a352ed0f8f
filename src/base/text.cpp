/*
 * Decodes, classifies, trims, changes case, splits and fills in UTF-8 texts, with ICU supplying
 * the decoding and the character data. Work on characters goes through NextCodePoint, which turns
 * ill-formed bytes into the replacement character, while searching, splitting and filling in
 * compare bytes. The trimming functions return views into the caller's text, which has to outlive
 * them; the other functions that yield text return copies. No state is kept between calls.
 */
#include "base/text.h"

#include <charconv>
#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quorvik {
namespace {

/// Negative for ill-formed bytes.
UChar32 decode(std::string_view text, std::size_t& position)
{
    UChar32 character = 0;
    // U8_NEXT reads the first byte without a bounds check, so the position has to lie inside the
    // text. It moves on by at least one byte even over ill-formed input, which lets the loops here
    // end.
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), position, text.size(), character);
    return character;
}

void append(std::string& text, char32_t character)
{
    char bytes[U8_MAX_LENGTH];
    std::size_t length = 0;
    // Checks neither the character nor the room; U8_MAX_LENGTH covers the longest encoding.
    U8_APPEND_UNSAFE(bytes, length, character);
    text.append(bytes, length);
}

std::string mapCharacters(std::string_view text, UChar32 (*map)(UChar32))
{
    std::string mapped;
    // Only a first guess, as a mapped character may take another number of bytes: the two-byte
    // dotless i becomes the one-byte I.
    mapped.reserve(text.size());
    for (std::size_t position = 0; position < text.size();)
        append(mapped, map(NextCodePoint(text, position)));
    return mapped;
}

template <class FindSeparator>
List<std::string> splitWith(std::string_view text, FindSeparator find, std::size_t separatorSize, EmptyPieces empty)
{
    List<std::string> pieces;
    while (true) {
        const std::size_t end = find(text);
        // With npos this is the whole rest. A separator at the very end leaves an empty rest and
        // so a last empty piece: "a," gives "a" and "" when empty pieces are kept, and just "a"
        // when they are dropped.
        if (const std::string_view piece = text.substr(0, end); !piece.empty() || empty == EmptyPieces::Keep)
            pieces.emplace_back(piece);
        if (end == std::string_view::npos)
            return pieces;
        text.remove_prefix(end + separatorSize);
    }
}

} // namespace

bool IsValidUtf8(std::string_view text)
{
    for (std::size_t position = 0; position < text.size();)
        if (decode(text, position) < 0)
            return false;
    return true;
}

char32_t NextCodePoint(std::string_view text, std::size_t& position)
{
    if (position >= text.size())
        ThrowIndexError(position, text.size());
    const UChar32 character = decode(text, position);
    return character < 0 ? REPLACEMENT_CHARACTER : character;
}

std::u32string ToUtf32(std::string_view text)
{
    std::u32string characters;
    for (std::size_t position = 0; position < text.size();)
        characters += NextCodePoint(text, position);
    return characters;
}

std::string ToUtf8(std::u32string_view text)
{
    std::string bytes;
    for (const char32_t character : text)
        append(bytes, character);
    return bytes;
}

bool IsWhiteSpace(char32_t character)
{
    return u_isUWhiteSpace(character);
}

bool IsLetter(char32_t character)
{
    return u_isalpha(character);
}

// Decimal digits of other scripts count too, so a true result does not promise '0' to '9'.
bool IsDigit(char32_t character)
{
    return u_isdigit(character);
}

bool IsWordCharacter(char32_t character)
{
    return (U_GET_GC_MASK(character) & (U_GC_L_MASK | U_GC_MN_MASK | U_GC_MC_MASK | U_GC_ND_MASK | U_GC_PC_MASK)) != 0;
}

std::string_view TrimStart(std::string_view text)
{
    // Removing the prefix moves the start of the text, so each round reads from 0 again.
    for (std::size_t next = 0; !text.empty() && IsWhiteSpace(NextCodePoint(text, next)); next = 0)
        text.remove_prefix(next);
    return text;
}

std::string_view TrimEnd(std::string_view text)
{
    // Just past the last character that is not white space: 3 for "a b  ", and 0 for a blank text,
    // which gives an empty view.
    std::size_t end = 0;
    for (std::size_t position = 0; position < text.size();)
        if (!IsWhiteSpace(NextCodePoint(text, position)))
            end = position;
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text)
{
    return TrimEnd(TrimStart(text));
}

bool IsBlank(std::string_view text)
{
    return TrimStart(text).empty();
}

std::string ToUpper(std::string_view text)
{
    return mapCharacters(text, u_toupper);
}

std::string ToLower(std::string_view text)
{
    return mapCharacters(text, u_tolower);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    std::size_t inA = 0;
    std::size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        const char32_t fromA = NextCodePoint(a, inA);
        const char32_t fromB = NextCodePoint(b, inB);
        // Characters are paired one to one, so "ß" does not match "ss".
        if (fromA != fromB && u_toupper(fromA) != u_toupper(fromB))
            return false;
    }
    // Both have to be used up, or a text would equal its own beginning.
    return inA == a.size() && inB == b.size();
}

bool ContainsText(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // The inserted text is not searched again, and an empty `from` leaves the text unchanged, as
    // Split then returns it in one piece.
    return fmt::to_string(fmt::join(Split(text, from), to));
}

List<std::string> Split(std::string_view text, char separator, EmptyPieces empty)
{
    return Split(text, std::string_view(&separator, 1), empty);
}

List<std::string> Split(std::string_view text, std::string_view separator, EmptyPieces empty)
{
    // An empty separator would be found at 0 and remove nothing, so the splitting would not end;
    // it counts as not found instead.
    const auto find = [&](std::string_view rest) { return separator.empty() ? rest.npos : rest.find(separator); };
    return splitWith(text, find, separator.size(), empty);
}

List<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyPieces empty)
{
    const auto find = [&](std::string_view rest) { return rest.find_first_of(separators); };
    return splitWith(text, find, 1, empty);
}

std::string FillIn(std::string_view pattern, std::span<const std::string> arguments)
{
    std::string text;
    // The pattern before this offset is already in the result.
    std::size_t done = 0;
    // The search resumes one past the brace, not past its closing one, so "{{0}" keeps its first
    // brace and still has "{0}" filled in.
    for (std::size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', open + 1)) {
        const std::size_t close = pattern.find('}', open);
        if (close == std::string_view::npos)
            break;
        const std::string_view digits = pattern.substr(open + 1, close - open - 1);
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // The number has to fill the braces: "{}", "{0:x}" and a number too large for the index
        // stay as written, to be copied with the next stretch.
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || index >= arguments.size())
            continue;
        text.append(pattern.substr(done, open - done)).append(arguments[index]);
        done = close + 1;
    }
    return text.append(pattern.substr(done));
}

} // namespace quorvik
