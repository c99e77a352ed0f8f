/*
 * Turns a work-time formula into a tree once, on construction, and walks that tree again for each
 * order asked about. A number or the lot size is a leaf, a rounding function has a left child
 * alone, and an operator has both, so the walk tells them apart by their children and type. Syntax
 * errors reach whoever constructs the calculator, while errors during a walk become the value 0. A
 * walk also notes divisions by 0, which are reported after it together with values below 0.
 */
#include "engine/elements/production/expressions/wt_calculator.h"

#include "base/number_text.h"
#include "base/rounding.h"
#include "base/text.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/expressions/decimal.h"
#include "engine/elements/production/expressions/expression_parser.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

constexpr std::pair<std::string_view, WtCommand> FUNCTIONS[] = {{WtCalculator::CEILING, WtCommand::Ceiling},
                                                                {WtCalculator::FLOOR, WtCommand::Floor},
                                                                {WtCalculator::ROUND, WtCommand::Round}};

/// Reads a work-time formula. A function's argument is cut out of the text and read as a formula of its own.
class FormulaParser : public ExpressionParser<WtToken>
{
public:
    FormulaParser(std::string_view text, int depth) : ExpressionParser(text, depth), _isEmpty(text.empty()) {}

private:
    WtToken readToken() override
    {
        const TextScanner start = scanner();
        if (scanner().IsAt(IsDigit)) {
            scanner().SkipWhile(IsDigit);
            scanner().TrySkipSegment(IsDigit);
            return WtToken(Decimal::Parse(scanner().TextSince(start)).ToDouble());
        }
        if (scanner().TrySkipWord(WtCalculator::LOTSIZE))
            return WtToken(WtTokenType::VAR, std::string(WtCalculator::LOTSIZE));
        for (const auto& [name, command] : FUNCTIONS) {
            // The parenthesis must follow the name at once. A name without it may already have
            // been skipped, hence the return to the start before the next name is tried.
            if (scanner().TrySkipWord(name) && scanner().TrySkip("(")) {
                _inside = readArgument();
                return WtToken(WtTokenType::MTH, std::string(name));
            }
            scanner() = start;
        }

        const bool isUnknownFunction = scanner().TrySkipWord(WtCalculator::MATH) && scanner().TrySkip(".");
        scanner() = start;
        const std::string character(scanner().Abandon());
        return WtToken(WtTokenType::ERR,
                       isUnknownFunction ? fmt::format("Syntax error, Text = {0}", character) : character);
    }

    /// Up to the matching parenthesis, or to the end of a text that lacks it.
    std::string_view readArgument()
    {
        // The argument is taken before each character is read, so it leaves out the closing
        // parenthesis although the scanner moves past it. For "(4+1)*2)" the count goes 1, 2, 1, 0
        // and the argument is "(4+1)*2".
        const TextScanner start = scanner();
        std::string_view argument;
        for (int open = 1; open > 0;) {
            argument = scanner().TextSince(start);
            const std::string_view character = scanner().TakeCharacter();
            if (character.empty())
                break;
            open += static_cast<int>(character == "(") - static_cast<int>(character == ")");
        }
        return argument;
    }

    Ref<WtBinaryTree> parseFactor() override
    {
        // Without this an empty text would be reported as ending in the middle, as a text of
        // blanks is.
        if (_isEmpty)
            fail("Invalid expression.");
        if (!isAt(WtTokenType::MTH))
            return ExpressionParser::parseFactor();
        if (_inside.empty())
            fail("Invalid character.");
        // The argument is parsed before take(), because take() reads the next token and another
        // function there would overwrite _inside. Passing the depth on makes the nesting limit
        // hold across the inner parsers too.
        Ref<WtBinaryTree> argument = nested([&] { return FormulaParser(_inside, depth()).Parse(); });
        return MakeRef<WtBinaryTree>(take(), std::move(argument));
    }

    bool _isEmpty;
    std::string_view _inside; ///< The argument of the function just read.
};

double applyFunction(WtCommand function, double value)
{
    switch (function) {
    case WtCommand::Ceiling:
        return std::ceil(value);
    case WtCommand::Floor:
        return std::floor(value);
    default:
        return RoundHalfEven(value);
    }
}

} // namespace

WtToken::WtToken(WtTokenType type, std::string text) : Type(type), DefValue(std::move(text))
{
    if (Type == WtTokenType::VAR)
        Command = WtCommand::LotSize;
    // An exact comparison is enough, since the parser passes the name from the table and not the
    // spelling in the formula.
    for (const auto& [name, command] : FUNCTIONS) {
        if (Type == WtTokenType::MTH && DefValue == name)
            Command = command;
    }
}

double WtToken::GetValue(CpnModel& model, int orderIndex) const
{
    if (Command != WtCommand::LotSize)
        return NumValue;
    return orderIndex < 0 ? 0.0 : model.Plan().InquireLotSize(orderIndex);
}

// The tokens own their strings and numbers, so the tree does not refer to `contents` after
// parsing.
WtCalculator::WtCalculator(CpnModel& model, Ptr<Placement> parent, std::string_view contents)
    : Expression(contents), _model(model), _parent(parent), _tree(FormulaParser(contents, 0).Parse())
{
}

double WtCalculator::Evaluate(int orderIndex) const
{
    double value = 0.0;
    try {
        value = evaluate(*_tree, orderIndex);
    } catch (const Error&) {
        return 0.0;
    }
    // The warning leaves the value as it is: "$LOTSIZE - 10" for a lot of 4 returns -6, and the
    // caller has to take that as no time.
    if (value < 0)
        tellBelowNought(value);
    if (_hasDividedByNought)
        tellDividedByNought(value);
    return value;
}

/// A division by 0 gives the largest time there is, so the work never ends and the run only falls short of its goals;
/// the user is told which formula does it.
void WtCalculator::tellDividedByNought(double value) const
{
    if (_toldDividedByNought || !_parent || !_parent->Parent)
        return;
    // Set after the parent check, so a formula that has no process to name does not use up its one
    // warning.
    _toldDividedByNought = true;
    const PbomNode& process = *_parent->Parent;
    _model->TellWarnning("WarnWorktimeDividedByZero"_sym,
                         FormatMessage(ErrorResources::WarnWorktimeDividedByZero, process.Product().Text(),
                                       process.PrdProcId().Text(), Contents() + " = " + NumberText(value)));
}

/// A formula has no minus sign of its own, but a difference may come out below 0 for a small lot; the work then takes
/// no time, as a work time below 0 in the drawing does, and the user is told in the same words.
void WtCalculator::tellBelowNought(double value) const
{
    if (_toldBelowNought || !_parent || !_parent->Parent)
        return;
    _toldBelowNought = true;
    const PbomNode& process = *_parent->Parent;
    _model->TellWarnning("WarnInvalidWorktimeOnProcess"_sym,
                         FormatMessage(ErrorResources::WarnInvalidWorktimeOnProcess, process.Product().Text(),
                                       process.PrdProcId().Text(), Contents() + " = " + NumberText(value)));
}

Ref<WtCalculator> WtCalculator::Clone(CpnModel& clonedModel, Ptr<Placement> clonedParent) const
{
    // The text is parsed again instead of the tree being copied, and the new calculator starts
    // with its warnings untold.
    return MakeRef<WtCalculator>(clonedModel, clonedParent, Contents());
}

double WtCalculator::evaluate(const WtBinaryTree& node, int orderIndex) const
{
    const WtToken& token = node.Token();
    // With a lot of 10, "MATH.CEILING($LOTSIZE / 4) * 30" goes from 2.5 to 3 to 90.
    if (!node.Left())
        return token.GetValue(*_model, orderIndex);
    const double left = evaluate(*node.Left(), orderIndex);
    if (token.Type == WtTokenType::MTH)
        return applyFunction(token.Command, left);
    const double right = evaluate(*node.Right(), orderIndex);
    // A flag is needed because the result may not show the division: 10 / (5 / 0) comes out close
    // to 0. A dividend of 0 does not count, as Calculate gives 0 for it.
    if (token.Type == WtTokenType::DIV && left != 0.0 && right == 0.0)
        _hasDividedByNought = true;
    return Calculate(token.Type, left, right);
}

} // namespace quorvik::engine
