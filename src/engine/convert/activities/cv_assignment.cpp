/*
 * Parses the text of a split, such as "TEAM.1+TEAM.2=2&TEAM.3=1", into details that each pair some
 * teams with a headcount, and adds up the headcounts. The constructor runs a small state machine
 * over the characters: each step reads on from _index and returns the next state. Team references
 * gather in _members until a "=" and a number close them into a detail. Malformed text throws, so
 * an object that exists has been read to its end.
 */
#include "engine/convert/activities/cv_assignment.h"

#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace quorvik::engine {

namespace {

// Raised where a team reference or a number should stand but does not read as one; the other
// message is for a sign in the wrong place or a sign with no teams before it.
constexpr std::string_view INVALID_CHARACTER = "Invalid character";
constexpr std::string_view SYNTAX_ERROR = "Syntax error";

bool isAsciiDigit(char32_t character)
{
    return character >= U'0' && character <= U'9';
}

/// How far a team reference "TEAM.<digits>" reaches from `start`, or 0 when none starts there. The letters may be of
/// either case, and each letter's class also admits a vertical bar.
std::size_t teamReferenceLength(std::u32string_view text, std::size_t start)
{
    static constexpr std::array<std::array<char32_t, 3>, 4> LETTERS = {{
        {U'T', U't', U'|'},
        {U'E', U'e', U'|'},
        {U'A', U'a', U'|'},
        {U'M', U'm', U'|'},
    }};
    std::size_t at = start;
    for (const auto& letter : LETTERS) {
        if (at >= text.size() || (text[at] != letter[0] && text[at] != letter[1] && text[at] != letter[2]))
            return 0;
        ++at;
    }
    if (at >= text.size() || text[at] != U'.')
        return 0;
    ++at;
    const std::size_t digits = at;
    while (at < text.size() && isAsciiDigit(text[at]))
        ++at;
    // At least one digit is needed, so "TEAM." gives 0, while "TEAM.12=3" gives 7 and stops before
    // the equals sign.
    return at == digits ? 0 : at - start;
}

} // namespace

CvAssignment::CvAssignment(std::string_view contents) : _contents(ToUtf32(contents))
{
    State state = State::Condition;
    while (state != State::Done) {
        switch (state) {
        case State::Condition:
            state = parseCondition();
            break;
        case State::Alternative:
            state = addAssignment();
            break;
        case State::Headcount:
            state = createAssignment();
            break;
        case State::Done:
            break;
        }
    }
}

// Moves on by one and then over white space. The reading steps rely on this and leave _index on
// the last character they used, not on the one after it.
void CvAssignment::updateIndex()
{
    if (atEnd())
        return;
    ++_index;
    while (!atEnd() && IsWhiteSpace(_contents[static_cast<std::size_t>(_index)]))
        ++_index;
}

std::optional<char32_t> CvAssignment::nextCharacter()
{
    updateIndex();
    if (atEnd())
        return std::nullopt;
    return _contents[static_cast<std::size_t>(_index)];
}

// The state between items. Teams may follow one another with "&", "+" or nothing between them, and
// all land in the same detail until a headcount closes it.
CvAssignment::State CvAssignment::parseCondition()
{
    while (const std::optional<char32_t> character = nextCharacter()) {
        switch (*character) {
        case U'&':
        case U'(':
        case U')':
            // They only separate; parentheses group nothing.
            continue;
        case U'+':
            return State::Alternative;
        case U'=':
            return State::Headcount;
        default:
            return readAssignment();
        }
    }
    return State::Done;
}

// Follows a "+", which joins a further team to those already gathered. With none gathered it is an
// error, so "TEAM.1=2+TEAM.2=1" is refused: the headcount has emptied the list, and "&" has to
// separate details.
CvAssignment::State CvAssignment::addAssignment()
{
    while (const std::optional<char32_t> character = nextCharacter()) {
        switch (*character) {
        case U'&':
        case U'+':
        case U'=':
            throw Error(std::string(SYNTAX_ERROR));
        case U'(':
        case U')':
            continue;
        default:
            if (!_members)
                throw Error(std::string(SYNTAX_ERROR));
            return readAssignment();
        }
    }
    // Text that ends after the "+" is accepted, and teams not yet closed by a headcount make no
    // detail.
    return State::Done;
}

// Follows a "=" and wants a number at once; even parentheses, which are skipped elsewhere, are
// errors here. Text that ends at the "=" is accepted and adds no detail.
CvAssignment::State CvAssignment::createAssignment()
{
    const std::optional<char32_t> character = nextCharacter();
    if (!character)
        return State::Done;
    switch (*character) {
    case U'&':
    case U'(':
    case U')':
    case U'+':
    case U'=':
        throw Error(std::string(SYNTAX_ERROR));
    default:
        if (!_members)
            throw Error(std::string(SYNTAX_ERROR));
        return readHeadcount();
    }
}

// Expects _index on the first character of the reference. The text is stored in upper case, so
// "team.3" becomes "TEAM.3".
CvAssignment::State CvAssignment::readAssignment()
{
    const auto start = static_cast<std::size_t>(_index);
    const std::size_t length = IsLetter(_contents[start]) ? teamReferenceLength(_contents, start) : 0;
    if (length == 0)
        throw Error(std::string(INVALID_CHARACTER));
    if (!_members)
        _members.emplace();
    _members->push_back(ToUpper(ToUtf8(std::u32string_view(_contents).substr(start, length))));
    // Stays on the last digit, because the next step moves on before it reads: a reference of 6
    // characters from 0 leaves 5.
    _index = static_cast<int>(start + length - 1);
    return State::Condition;
}

CvAssignment::State CvAssignment::readHeadcount()
{
    const auto start = static_cast<std::size_t>(_index);
    // IsDigit is asked first and the narrower isAsciiDigit then picks the digits that are parsed,
    // so the number need not begin at this very character.
    if (!IsDigit(_contents[start]))
        throw Error(std::string(INVALID_CHARACTER));
    // The first run of plain digits from here on is the headcount.
    std::size_t first = start;
    while (first < _contents.size() && !isAsciiDigit(_contents[first]))
        ++first;
    std::size_t last = first;
    while (last < _contents.size() && isAsciiDigit(_contents[last]))
        ++last;
    const std::optional<int> headcount =
        first == last ? std::nullopt : TryParseInt(ToUtf8(std::u32string_view(_contents).substr(first, last - first)));
    if (!headcount)
        throw Error(std::string(INVALID_CHARACTER));

    // createAssignment has checked that _members is set. The list is moved out and then reset, so
    // that the next detail starts with no teams.
    Details.push_back({.Assignments = std::move(*_members), .Headcount = *headcount, .Groups = {}});
    _members.reset();
    // A sum beyond any headcount stays beyond it, rather than wrapping round.
    SummaryRequirement = static_cast<int>(std::min<std::int64_t>(
        std::numeric_limits<int>::max(), static_cast<std::int64_t>(SummaryRequirement) + *headcount));
    // In "TEAM.1=12" the digits fill 7 and 8, so last is 9 and _index stays on 8.
    _index = static_cast<int>(last - 1);
    return State::Condition;
}

} // namespace quorvik::engine
