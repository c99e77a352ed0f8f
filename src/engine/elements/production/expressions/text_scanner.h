#pragma once

#include <string_view>

namespace quorvik::engine {

/// A read position in a UTF-8 text. It steps by characters, since station names may be in any script.
class TextScanner
{
public:
    using CharacterClass = bool (*)(char32_t);

    explicit TextScanner(std::string_view text) : _rest(text) {}

    bool IsAtEnd() const { return _rest.empty(); }
    /// Whether there is a next character and it belongs to the class.
    bool IsAt(CharacterClass belongs) const;

    /// Moves past `sign` if the text goes on with it.
    bool TrySkip(std::string_view sign);
    /// The same for a word in any case.
    bool TrySkipWord(std::string_view upperCaseWord);
    /// Moves past a full stop and the characters of the class after it, if there is at least one.
    bool TrySkipSegment(CharacterClass belongs);
    void SkipWhile(CharacterClass belongs);
    void SkipWhiteSpace();

    std::string_view TakeCharacter();
    /// Gives up on the text and returns the character at fault.
    std::string_view Abandon();
    /// What has been read since the scanner was `earlier`.
    std::string_view TextSince(const TextScanner& earlier) const
    {
        return earlier._rest.substr(0, earlier._rest.size() - _rest.size());
    }

private:
    std::string_view _rest;
};

} // namespace quorvik::engine
