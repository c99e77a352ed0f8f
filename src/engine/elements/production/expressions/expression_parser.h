#pragma once

#include "base/errors.h"
#include "base/ref.h"
#include "engine/elements/production/expressions/expression_node.h"
#include "engine/elements/production/expressions/text_scanner.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace quorvik::engine {

/// The arithmetic that the three expression languages share. Each adds its own tokens and operands.
///
/// Operators group to the right, so 10 - 4 - 3 is 9, and whatever follows a complete expression is ignored. Stored
/// projects rely on both.
template <class Token>
class ExpressionParser
{
public:
    using Node = ExpressionNode<Token>;
    using TokenType = decltype(Token::Type);

    virtual ~ExpressionParser() = default;

    Ref<Node> Parse()
    {
        advance();
        return parseWhole();
    }

protected:
    /// `depth` is how deep the text already lies in another one.
    explicit ExpressionParser(std::string_view text, int depth = 0) : _scanner(text), _depth(depth) {}

    /// Reads a token that is neither a parenthesis nor an arithmetic operator. The scanner stands on its start.
    virtual Token readToken() = 0;
    /// What a whole text, and what stands between parentheses, is read as.
    virtual Ref<Node> parseWhole() { return parseExpression(); }

    virtual Ref<Node> parseFactor()
    {
        if (_isUsedUp)
            fail("Invalid expression.");
        switch (_current.Type) {
        case TokenType::NUM:
        case TokenType::VAR:
            return MakeRef<Node>(take());
        case TokenType::LPR: {
            advance();
            Ref<Node> inner = nested([&] { return parseWhole(); });
            if (!isAt(TokenType::RPR))
                fail("')' is not enough.");
            advance();
            return inner;
        }
        case TokenType::END:
            fail("Expression end in the middle.");
        case TokenType::ERR:
            fail("Invalid character.");
        default:
            fail("Invalid expression.");
        }
    }

    Ref<Node> parseExpression()
    {
        Ref<Node> left = parseTerm();
        if (!isAt(TokenType::ADD) && !isAt(TokenType::SUB))
            return left;
        return joinTo(std::move(left), [&] { return parseExpression(); });
    }

    /// Takes the current token as an operator between `left` and what `parseRight` reads.
    template <class Parse>
    Ref<Node> joinTo(Ref<Node> left, Parse parseRight)
    {
        Token operation = take();
        Ref<Node> right = nested(parseRight);
        return MakeRef<Node>(std::move(operation), std::move(left), std::move(right));
    }

    /// Bounds the depth of the tree, and with it that of every later walk: the text comes from a project file.
    template <class Parse>
    Ref<Node> nested(Parse parse)
    {
        if (++_depth > MAX_DEPTH)
            fail("Invalid expression.");
        Ref<Node> node = parse();
        --_depth;
        return node;
    }

    const Token& current() const { return _current; }
    bool isAt(TokenType type) const { return _current.Type == type; }

    Token take()
    {
        Token token = std::move(_current);
        advance();
        return token;
    }

    [[noreturn]] static void fail(const char* message) { throw FormatError(message); }

    TextScanner& scanner() { return _scanner; }
    int depth() const { return _depth; }

private:
    static constexpr int MAX_DEPTH = 300;

    Ref<Node> parseTerm()
    {
        Ref<Node> left = parseFactor();
        if (!isAt(TokenType::MUL) && !isAt(TokenType::DIV) && !isAt(TokenType::SUR))
            return left;
        return joinTo(std::move(left), [&] { return parseTerm(); });
    }

    void advance()
    {
        _isUsedUp = _hasStarted && _scanner.IsAtEnd();
        _hasStarted = true;
        _current = getToken();
    }

    Token getToken()
    {
        _scanner.SkipWhiteSpace();
        if (_scanner.IsAtEnd())
            return Token(TokenType::END);
        constexpr std::pair<std::string_view, TokenType> SIGNS[] = {
            {"(", TokenType::LPR}, {")", TokenType::RPR}, {"+", TokenType::ADD}, {"-", TokenType::SUB},
            {"*", TokenType::MUL}, {"/", TokenType::DIV}, {"%", TokenType::SUR}};
        for (const auto& [sign, type] : SIGNS) {
            if (_scanner.TrySkip(sign))
                return Token(type);
        }
        return readToken();
    }

    TextScanner _scanner;
    Token _current;
    int _depth;
    bool _hasStarted = false;
    /// The text ended right after the last token. That is reported differently from an end after white space.
    bool _isUsedUp = false;
};

/// Applies an arithmetic operator of a need count or a work-time formula. Dividing by zero is no error.
template <class TokenType>
double Calculate(TokenType operation, double left, double right)
{
    switch (operation) {
    case TokenType::ADD:
        return left + right;
    case TokenType::SUB:
        return left - right;
    case TokenType::MUL:
        return left * right;
    case TokenType::DIV:
        if (left == 0.0)
            return 0.0;
        return right == 0.0 ? std::numeric_limits<double>::max() : left / right;
    case TokenType::SUR:
        return left == 0.0 || right == 0.0 ? left : std::fmod(left, right);
    default:
        return 0.0;
    }
}

} // namespace quorvik::engine
