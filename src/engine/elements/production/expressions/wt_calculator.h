#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "engine/elements/production/expressions/expression.h"
#include "engine/elements/production/expressions/expression_node.h"

#include <string>
#include <string_view>

namespace quorvik::engine {

class CpnModel;
class Placement;

enum class WtTokenType
{
    END = 0, ///< The end of the text.
    LPR = 1,
    RPR = 2,
    ADD = 3,
    SUB = 4,
    MUL = 5,
    DIV = 6,
    SUR = 7, ///< The remainder.
    MTH = 8, ///< A rounding function.
    NUM = 9,
    CHR = 10,
    VAR = 11,
    ERR = 12,
};

/// The function or variable that a token of a work-time formula stands for.
enum class WtCommand
{
    None,
    Ceiling,
    Floor,
    Round,
    LotSize,
};

/// A token of a work-time formula.
struct WtToken
{
    explicit WtToken(WtTokenType type = WtTokenType::END, std::string text = {});
    explicit WtToken(double number) : Type(WtTokenType::NUM), NumValue(number) {}

    WtTokenType Type;
    std::string DefValue; ///< MTH, VAR: the name. ERR: what is wrong.
    double NumValue = 0.0;
    WtCommand Command = WtCommand::None;

    /// Throws when the lot size of an order that does not exist is asked for.
    double GetValue(CpnModel& model, int orderIndex) const;
    WtToken Clone() const { return *this; }
};

using WtBinaryTree = ExpressionNode<WtToken>;

/// A work time as a formula over the lot size, such as "MATH.CEILING($LOTSIZE / 4) * 30".
class WtCalculator : public Expression
{
public:
    static constexpr std::string_view MATH = "MATH";
    static constexpr std::string_view CEILING = "MATH.CEILING";
    static constexpr std::string_view FLOOR = "MATH.FLOOR";
    static constexpr std::string_view ROUND = "MATH.ROUND";
    static constexpr std::string_view LOTSIZE = "$LOTSIZE";

    /// Parses the text, and throws on a syntax error.
    WtCalculator(CpnModel& model, Ptr<Placement> parent, std::string_view contents);

    Ptr<Placement> Parent() const { return _parent; }
    /// Never throws: any error makes the value 0. A negative index stands for a lot of size 0. A value below 0, which
    /// the work takes as no time at all, and a division by 0, which makes the work endless, are each told in the run's
    /// result the first time they come.
    double Evaluate(int orderIndex) const;

    Ref<WtCalculator> Clone(CpnModel& clonedModel, Ptr<Placement> clonedParent) const;

private:
    double evaluate(const WtBinaryTree& node, int orderIndex) const;
    void tellBelowNought(double value) const;
    void tellDividedByNought(double value) const;

    Ptr<CpnModel> _model;
    Ptr<Placement> _parent;
    Ref<WtBinaryTree> _tree;
    /// Whether a value below 0 has been told; each run's model has its own formulas.
    mutable bool _toldBelowNought = false;
    /// Whether an evaluation has divided by 0, and whether that has been told.
    mutable bool _hasDividedByNought = false;
    mutable bool _toldDividedByNought = false;
};

} // namespace quorvik::engine
