#pragma once

#include "base/errors.h"
#include "base/ref.h"
#include "base/symbol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace quorvik::engine {

class IToken;

/// The kinds of token of the life-cycle rules. The values are fixed; several kinds are declared and never read.
enum class LcsBTokenType : std::int32_t
{
    END = 0, ///< Only white space remains (EOF).
    CLC = 1, ///< The call of a function, put in by the parser.
    LPR = 2,
    RPR = 3,
    ADD = 4,
    SUB = 5,
    MUL = 6,
    DIV = 7,
    SUR = 8, ///< Remainder.
    SIN = 9,
    COS = 10,
    TAN = 11,
    POW = 12,
    SRT = 13,
    LOG = 14,
    LNE = 15,
    EQU = 16,
    UNE = 17,
    LTH = 18,
    GTH = 19,
    LTE = 20,
    GTE = 21,
    CON = 22, ///< And.
    DIS = 23, ///< Or.
    MTH = 24, ///< A function, by its upper-case name.
    PRP = 25, ///< A property, by its upper-case name.
    STS = 26, ///< A status value, by its name as written.
    NUM = 27,
    CHR = 28,
    VAR = 29,
    ERR = 30, ///< What cannot be read, with the offending text.
};

/// One token: its kind and, for numbers, names and errors, its value.
class LcsBToken
{
public:
    using ValueType = std::variant<std::monostate, double, Symbol>;

    explicit LcsBToken(LcsBTokenType type = LcsBTokenType::END) : _type(type) {}
    LcsBToken(LcsBTokenType type, ValueType value) : _type(type), _value(std::move(value)) {}

    LcsBTokenType Type() const { return _type; }
    const ValueType& Value() const { return _value; }
    void SetValue(ValueType value) { _value = std::move(value); }

    /// The name of a function, property or status, or the text of an error; absent for other tokens.
    Symbol Name() const;
    double Number() const;

private:
    LcsBTokenType _type;
    ValueType _value;
};

/// A node of a parsed rule. Operators have both children; a function is the left child of its call.
class LcsBinaryTree
{
public:
    LcsBinaryTree() = default;
    explicit LcsBinaryTree(LcsBToken token) : _token(std::move(token)) {}
    LcsBinaryTree(LcsBToken token, std::unique_ptr<const LcsBinaryTree> left,
                  std::unique_ptr<const LcsBinaryTree> right)
        : _token(std::move(token)), _left(std::move(left)), _right(std::move(right))
    {
    }

    const LcsBToken& Token() const { return _token; }
    const LcsBinaryTree* Left() const { return _left.get(); }
    const LcsBinaryTree* Right() const { return _right.get(); }

private:
    LcsBToken _token;
    std::unique_ptr<const LcsBinaryTree> _left;
    std::unique_ptr<const LcsBinaryTree> _right;
};

/// Raised while a rule is evaluated to have it answer 0 or false. No rule raises it today.
class LcsEvaluateException : public Error
{
public:
    using Error::Error;
};

/// A rule of the life-cycle agents, parsed once from its text and evaluated against one part at a time.
///
/// Operators of one level share one precedence and group from the right (`10-3-2` is 9), and whatever follows a
/// complete rule is not read: stored rules rely on both. The tree never changes after the parse, so copies share it.
class LcsBinarySearcher
{
public:
    /// The deepest nesting of rules that a text may have; deeper or longer texts are refused as invalid.
    static constexpr int MAX_NESTING = 256;

    virtual ~LcsBinarySearcher() = default;

    const std::string& Contents() const { return _contents; }
    /// An error record that nothing sets.
    bool LastError() const { return false; }

protected:
    /// What the rule inside parentheses, and the whole text, is.
    enum class Grammar
    {
        Arithmetic,
        Logical,
    };

    /// Parses at once; a text that does not parse leaves the constructor with its error.
    LcsBinarySearcher(std::string contents, Grammar grammar);
    LcsBinarySearcher(const LcsBinarySearcher& source) = default;

    double EvaluateExpression(const LcsBinaryTree* node, const IToken& token) const;
    bool evaluateLogicalCondition(const LcsBinaryTree* node, const IToken& token) const;
    const LcsBinaryTree* root() const { return _tree.get(); }

private:
    class Parser;

    double evaluateCalculation(const LcsBinaryTree& node, const IToken& token) const;
    double evaluateFactor(const LcsBinaryTree& node, const IToken& token) const;
    static double getProperty(Symbol name, const IToken& token);
    static double getStatusValue(Symbol name, const IToken& token);
    static double getUsedTime(const IToken& token);
    static double getWorkedTime(const IToken& token);

    std::string _contents;
    std::shared_ptr<const LcsBinaryTree> _tree;
};

/// An arithmetic formula, such as the new value of a status.
class LcsCalculator final : public LcsBinarySearcher
{
public:
    explicit LcsCalculator(std::string contents);

    double Evaluate(const IToken& token) const;
    Ref<LcsCalculator> Clone() const;
};

/// A logical condition, such as which parts may take a route.
class LcsConditionJudge final : public LcsBinarySearcher
{
public:
    explicit LcsConditionJudge(std::string contents);

    bool Evaluate(const IToken& token) const;
    Ref<LcsConditionJudge> Clone() const;
};

} // namespace quorvik::engine
