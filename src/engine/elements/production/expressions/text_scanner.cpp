/*
 * Moves a read position through a text by shortening a view from its front, so the text must
 * outlive the scanner and the pieces it hands out, and a copy of the scanner serves as a position
 * to go back to.
 */
#include "engine/elements/production/expressions/text_scanner.h"

#include "base/text.h"

namespace quorvik::engine {

bool TextScanner::IsAt(CharacterClass belongs) const
{
    std::size_t position = 0;
    return !IsAtEnd() && belongs(NextCodePoint(_rest, position));
}

bool TextScanner::TrySkip(std::string_view sign)
{
    if (!_rest.starts_with(sign))
        return false;
    _rest.remove_prefix(sign.size());
    return true;
}

bool TextScanner::TrySkipWord(std::string_view upperCaseWord)
{
    const std::string_view word = _rest.substr(0, upperCaseWord.size());
    return ToUpper(word) == upperCaseWord && TrySkip(word);
}

bool TextScanner::TrySkipSegment(CharacterClass belongs)
{
    // A copy reads ahead, so that the full stop in "12." stays unread when no digit follows it.
    TextScanner ahead = *this;
    if (!ahead.TrySkip(".") || !ahead.IsAt(belongs))
        return false;
    ahead.SkipWhile(belongs);
    *this = ahead;
    return true;
}

void TextScanner::SkipWhile(CharacterClass belongs)
{
    while (IsAt(belongs))
        TakeCharacter();
}

void TextScanner::SkipWhiteSpace()
{
    SkipWhile(IsWhiteSpace);
}

std::string_view TextScanner::TakeCharacter()
{
    // At the end of the text the length stays 0 and the piece is empty, which is how a caller's
    // loop can tell that it must stop.
    std::size_t length = 0;
    if (!IsAtEnd())
        NextCodePoint(_rest, length);
    const std::string_view character = _rest.substr(0, length);
    _rest.remove_prefix(length);
    return character;
}

std::string_view TextScanner::Abandon()
{
    const std::string_view character = TakeCharacter();
    _rest.remove_prefix(_rest.size());
    return character;
}

} // namespace quorvik::engine
