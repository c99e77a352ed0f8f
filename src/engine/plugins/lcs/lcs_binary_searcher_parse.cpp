#include "base/text.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"

#include <array>
#include <charconv>
#include <string_view>

namespace quorvik::engine {

namespace {

constexpr std::string_view END_IN_THE_MIDDLE = "Expression end in the middle.";
constexpr std::string_view PARENTHESIS_MISSING = "')' is not enough.";
constexpr std::string_view INVALID_CHARACTER = "Invalid character.";
constexpr std::string_view INVALID_EXPRESSION = "Invalid expression.";

// The words before the "." of functions, properties and status values.
constexpr std::string_view FUNCTION_WORD = "MATH";
constexpr std::string_view PROPERTY_WORD = "PROPERTY";
constexpr std::string_view STATUS_WORD = "STATUS";

constexpr std::array<std::string_view, 6> FUNCTIONS{"SIN", "COS", "TAN", "LOG", "LN", "SQRT"};
constexpr std::array<std::string_view, 3> PROPERTIES{"USEDTIME", "PI", "E"};

[[noreturn]] void fail(std::string_view message)
{
    throw Error(std::string(message));
}

bool isAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool isAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

char32_t asciiUpper(char32_t c)
{
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

bool isNameCharacter(char32_t c)
{
    return isAsciiLetter(c) || c == U'|';
}

bool isStatusNameCharacter(char32_t c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == U'_' || c == U'|';
}

bool isOneOf(std::string_view name, const auto& names)
{
    return std::ranges::find(names, name) != names.end();
}

bool isLogical(LcsBTokenType type)
{
    return type == LcsBTokenType::CON || type == LcsBTokenType::DIS;
}

bool isComparison(LcsBTokenType type)
{
    return type >= LcsBTokenType::EQU && type <= LcsBTokenType::GTE;
}

bool isAdditive(LcsBTokenType type)
{
    return type == LcsBTokenType::ADD || type == LcsBTokenType::SUB;
}

/// The call of a function binds like a product: its argument is the rest of the term.
bool isMultiplicative(LcsBTokenType type)
{
    return type == LcsBTokenType::MUL || type == LcsBTokenType::DIV || type == LcsBTokenType::SUR ||
           type == LcsBTokenType::POW || type == LcsBTokenType::CLC;
}

/// Accepts a name of the list, in any case, as a token of that kind holding the name in upper case.
template <std::size_t Count>
auto knownName(LcsBTokenType type, const std::array<std::string_view, Count>& names)
{
    return [type, &names](std::string_view name) -> std::optional<LcsBToken> {
        std::string upper = ToUpper(name);
        if (!isOneOf(upper, names))
            return std::nullopt;
        return LcsBToken(type, Symbol(upper));
    };
}

} // namespace

Symbol LcsBToken::Name() const
{
    const Symbol* name = std::get_if<Symbol>(&_value);
    return name ? *name : Symbol();
}

double LcsBToken::Number() const
{
    const double* number = std::get_if<double>(&_value);
    return number ? *number : 0.0;
}

/// Reads a text token by token and builds its tree. Reading never passes the last character, and the token in hand
/// stays what it was once the text is used up, which decides how an unfinished text fails.
class LcsBinarySearcher::Parser
{
public:
    Parser(std::string_view contents, Grammar grammar) : _text(ToUtf32(contents)), _grammar(grammar) {}

    std::unique_ptr<const LcsBinaryTree> Parse()
    {
        if (!_text.empty())
            _current = getToken();
        return _grammar == Grammar::Logical ? parseLogicalExpression() : ParseExpression();
    }

private:
    using Node = std::unique_ptr<const LcsBinaryTree>;

    /// Counts one level of nesting for as long as it lives.
    class Nesting
    {
    public:
        explicit Nesting(int& depth) : _depth(depth)
        {
            if (++_depth > MAX_NESTING)
                fail(INVALID_EXPRESSION);
        }
        ~Nesting() { --_depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        int& _depth;
    };

    bool atEnd() const { return _index >= _text.size(); }

    /// Where the run of characters from `from` on that `inRun` accepts ends.
    template <class Character>
    std::size_t runEnd(std::size_t from, Character inRun) const
    {
        while (from < _text.size() && inRun(_text[from]))
            ++from;
        return from;
    }

    /// False at the end of the text, where the token in hand stays.
    bool MoveNext()
    {
        if (atEnd())
            return false;
        _current = getToken();
        return true;
    }

    LcsBToken getToken()
    {
        _index = runEnd(_index, IsWhiteSpace);
        if (atEnd())
            return LcsBToken(LcsBTokenType::END);

        const char32_t c = _text[_index];
        if (const std::optional<LcsBTokenType> single = singleCharacterOperator(c)) {
            ++_index;
            return LcsBToken(*single);
        }
        if (c == U'!' || c == U'<' || c == U'>') {
            const bool withEquals = _index + 1 < _text.size() && _text[_index + 1] == U'=';
            _index += withEquals ? 2 : 1;
            if (c == U'!')
                return LcsBToken(withEquals ? LcsBTokenType::UNE : LcsBTokenType::ERR);
            if (c == U'<')
                return LcsBToken(withEquals ? LcsBTokenType::LTE : LcsBTokenType::LTH);
            return LcsBToken(withEquals ? LcsBTokenType::GTE : LcsBTokenType::GTH);
        }
        if (IsDigit(c))
            return createDigitBToken();
        if (IsLetter(c))
            return createLetterBToken();
        return errorAndSkipTheRest();
    }

    static std::optional<LcsBTokenType> singleCharacterOperator(char32_t c)
    {
        switch (c) {
        case U'(':
            return LcsBTokenType::LPR;
        case U')':
            return LcsBTokenType::RPR;
        case U'+':
            return LcsBTokenType::ADD;
        case U'-':
            return LcsBTokenType::SUB;
        case U'*':
            return LcsBTokenType::MUL;
        case U'/':
            return LcsBTokenType::DIV;
        case U'%':
            return LcsBTokenType::SUR;
        case U'^':
            return LcsBTokenType::POW;
        case U'=':
            return LcsBTokenType::EQU;
        case U'&':
            return LcsBTokenType::CON;
        case U'|':
            return LcsBTokenType::DIS;
        default:
            return std::nullopt;
        }
    }

    /// The character in hand, as an error; nothing after it is read.
    LcsBToken errorAndSkipTheRest()
    {
        const char32_t c = _text[_index];
        _index = _text.size();
        return LcsBToken(LcsBTokenType::ERR, Symbol(ToUtf8(std::u32string_view(&c, 1))));
    }

    /// Digits with at most one decimal point, read with "." whatever the culture. No sign and no exponent.
    LcsBToken createDigitBToken()
    {
        if (!isAsciiDigit(_text[_index]))
            return errorAndSkipTheRest();
        std::size_t end = runEnd(_index, isAsciiDigit);
        if (end < _text.size() && _text[end] == U'.')
            end = runEnd(end + 1, isAsciiDigit);
        const std::string digits = ToUtf8(std::u32string_view(_text).substr(_index, end - _index));
        _index = end;
        double value = 0.0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return LcsBToken(LcsBTokenType::NUM, value);
    }

    /// "MATH.", "PROPERTY." or "STATUS." and a name, in any case; any other name is an error.
    LcsBToken createLetterBToken()
    {
        if (hasPrefix(FUNCTION_WORD))
            return namedToken(FUNCTION_WORD, isNameCharacter, knownName(LcsBTokenType::MTH, FUNCTIONS));
        if (hasPrefix(PROPERTY_WORD))
            return namedToken(PROPERTY_WORD, isNameCharacter, knownName(LcsBTokenType::PRP, PROPERTIES));
        if (hasPrefix(STATUS_WORD))
            return namedToken(STATUS_WORD, isStatusNameCharacter,
                              [](std::string_view name) -> std::optional<LcsBToken> {
                                  return LcsBToken(LcsBTokenType::STS, Symbol(name));
                              });
        return unknownName();
    }

    /// Whether the text goes on with the word and a ".", in any case.
    bool hasPrefix(std::string_view word) const
    {
        if (_text.size() - _index < word.size() + 1)
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (asciiUpper(_text[_index + i]) != static_cast<char32_t>(word[i]))
                return false;
        return _text[_index + word.size()] == U'.';
    }

    /// The prefix word, then "." and the name when one follows. A name outside the lists is the matched text as an
    /// error. A "|" right after a name belongs to it.
    template <class Character, class Accept>
    LcsBToken namedToken(std::string_view word, Character isInName, Accept accept)
    {
        const std::size_t wordLength = word.size();
        const std::size_t start = _index;
        std::size_t end = start + wordLength;
        const std::size_t nameEnd = runEnd(end + 1, isInName);
        const bool hasName = nameEnd > end + 1;
        if (hasName)
            end = nameEnd;
        _index = end;

        const std::u32string_view matched = std::u32string_view(_text).substr(start, end - start);
        if (hasName)
            if (std::optional<LcsBToken> token = accept(ToUtf8(matched.substr(wordLength + 1))))
                return *std::move(token);
        return LcsBToken(LcsBTokenType::ERR, Symbol(ToUtf8(matched)));
    }

    /// A word with one or two dotted parts is taken whole as an error; anything else is the first character.
    LcsBToken unknownName()
    {
        const std::size_t start = _index;
        std::size_t end = runEnd(start, IsWordCharacter);
        if (end >= _text.size() || _text[end] != U'.')
            return errorAndSkipTheRest();
        const std::size_t part = runEnd(end + 1, IsWordCharacter);
        if (part == end + 1)
            return errorAndSkipTheRest();
        end = part;
        if (end < _text.size() && _text[end] == U'.') {
            const std::size_t last =
                runEnd(end + 1, [](char32_t c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == U'|'; });
            if (last > end + 1)
                end = last;
        }
        _index = end;
        return LcsBToken(LcsBTokenType::ERR, Symbol(ToUtf8(std::u32string_view(_text).substr(start, end - start))));
    }

    // Each level takes what it has parsed as the left child of an operator of its own and parses itself again for the
    // right child, so every level groups from the right.

    Node parseLogicalExpression()
    {
        const Nesting nesting(_depth);
        Node left = parseComparison();
        if (!isLogical(_current.Type()))
            return left;
        return operatorNode(std::move(left), [this] { return parseLogicalExpression(); });
    }

    /// At most one comparison: `1<2<0` is `1<2`, and the rest is not read.
    Node parseComparison()
    {
        Node left = ParseExpression();
        if (!isComparison(_current.Type()))
            return left;
        return operatorNode(std::move(left), [this] { return ParseExpression(); });
    }

    Node ParseExpression()
    {
        const Nesting nesting(_depth);
        Node left = parseTerm();
        if (!isAdditive(_current.Type()))
            return left;
        return operatorNode(std::move(left), [this] { return ParseExpression(); });
    }

    Node parseTerm()
    {
        const Nesting nesting(_depth);
        Node left = parseFactor();
        if (!isMultiplicative(_current.Type()))
            return left;
        return operatorNode(std::move(left), [this] { return parseTerm(); });
    }

    template <class Rule>
    Node operatorNode(Node left, Rule parseRight)
    {
        const LcsBToken op(_current.Type());
        MoveNext();
        Node right = parseRight();
        return std::make_unique<const LcsBinaryTree>(op, std::move(left), std::move(right));
    }

    Node parseFactor()
    {
        switch (_current.Type()) {
        case LcsBTokenType::END:
            fail(END_IN_THE_MIDDLE);
        case LcsBTokenType::LPR:
            return parseParentheses();
        case LcsBTokenType::MTH: {
            // The function waits for its argument: the call marker in hand makes the term take the rest as it.
            Node function = std::make_unique<const LcsBinaryTree>(_current);
            _current = LcsBToken(LcsBTokenType::CLC);
            return function;
        }
        case LcsBTokenType::PRP:
        case LcsBTokenType::STS:
        case LcsBTokenType::NUM: {
            Node leaf = std::make_unique<const LcsBinaryTree>(_current);
            MoveNext();
            return leaf;
        }
        case LcsBTokenType::ERR:
            fail(INVALID_CHARACTER);
        default:
            fail(INVALID_EXPRESSION);
        }
    }

    /// A ")" that ends the text closes every parenthesis still open, as the token in hand stays.
    Node parseParentheses()
    {
        const Nesting nesting(_depth);
        // A "(" at the very end has nothing after it to read.
        if (!MoveNext())
            fail(END_IN_THE_MIDDLE);
        Node inner = ParseLogicalCondition();
        if (_current.Type() != LcsBTokenType::RPR)
            fail(PARENTHESIS_MISSING);
        MoveNext();
        return inner;
    }

    /// The rule inside parentheses: the calculator's arithmetic, the judge's condition.
    Node ParseLogicalCondition() { return _grammar == Grammar::Logical ? parseLogicalExpression() : ParseExpression(); }

    std::u32string _text;
    Grammar _grammar;
    std::size_t _index = 0;
    LcsBToken _current;
    int _depth = 0;
};

LcsBinarySearcher::LcsBinarySearcher(std::string contents, Grammar grammar) : _contents(std::move(contents))
{
    _tree = Parser(_contents, grammar).Parse();
}

} // namespace quorvik::engine
