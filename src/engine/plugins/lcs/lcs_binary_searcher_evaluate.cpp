/*
 * Evaluates the parsed trees of formulas and conditions against one part. A condition descends
 * through its connectives to a comparison, whose two sides are computed as arithmetic; a formula
 * starts at the arithmetic directly. Leaves are numbers, constants, status values of the part or
 * its last working time. What has no value counts as 0 or false instead of raising an error, and
 * evaluation changes nothing in the tree.
 */
#include "engine/plugins/contracts/i_history.h"
#include "engine/plugins/contracts/i_token.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/product_uses.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace quorvik::engine {

namespace {

/// What the rules give a division of something by nothing, whatever its sign.
constexpr double DIVIDED_BY_ZERO = std::numeric_limits<double>::max();

// Expects the upper-case names that the parser stores. Angles are in radians, and LOG is the
// decimal logarithm, so 1000 gives 3, while LN is the natural one. Arguments outside a function's
// domain are passed on, so the root of a negative number yields NaN.
double applyFunction(Symbol name, double argument)
{
    if (name == "SIN")
        return std::sin(argument);
    if (name == "COS")
        return std::cos(argument);
    if (name == "TAN")
        return std::tan(argument);
    if (name == "LOG")
        return std::log10(argument);
    if (name == "LN")
        return std::log(argument);
    if (name == "SQRT")
        return std::sqrt(argument);
    return 0.0;
}

/// The last work of a history that has both a start and an end; none otherwise.
std::optional<double> tryGetLastWorktime(const IToken& token)
{
    const Ptr<IHistory> history = token.History();
    if (!history || history->StartWorkTimes().IsEmpty() || history->EndWorkTimes().IsEmpty())
        return std::nullopt;
    // The last entries need not belong to the same work. With starts 10 and 50 and a single end
    // 30, the second work is still open and the result is 30 - 50 = -20.
    return history->EndWorkTimes().back() - history->StartWorkTimes().back();
}

} // namespace

LcsCalculator::LcsCalculator(std::string contents) : LcsBinarySearcher(std::move(contents), Grammar::Arithmetic) {}

double LcsCalculator::Evaluate(const IToken& token) const
{
    // Only this one exception turns into 0; any other leaves the method.
    try {
        return EvaluateExpression(root(), token);
    } catch (const LcsEvaluateException&) {
        return 0.0;
    }
}

Ref<LcsCalculator> LcsCalculator::Clone() const
{
    return MakeRef<LcsCalculator>(*this);
}

LcsConditionJudge::LcsConditionJudge(std::string contents) : LcsBinarySearcher(std::move(contents), Grammar::Logical) {}

bool LcsConditionJudge::Evaluate(const IToken& token) const
{
    try {
        return evaluateLogicalCondition(root(), token);
    } catch (const LcsEvaluateException&) {
        return false;
    }
}

Ref<LcsConditionJudge> LcsConditionJudge::Clone() const
{
    return MakeRef<LcsConditionJudge>(*this);
}

/// Both sides are always evaluated, the left first. A comparison with NaN holds only for "!=".
bool LcsBinarySearcher::evaluateLogicalCondition(const LcsBinaryTree* node, const IToken& token) const
{
    if (!node)
        return false;
    switch (node->Token().Type()) {
    case LcsBTokenType::CON: {
        const bool left = evaluateLogicalCondition(node->Left(), token);
        const bool right = evaluateLogicalCondition(node->Right(), token);
        return left && right;
    }
    case LcsBTokenType::DIS: {
        const bool left = evaluateLogicalCondition(node->Left(), token);
        const bool right = evaluateLogicalCondition(node->Right(), token);
        return left || right;
    }
    case LcsBTokenType::EQU:
    case LcsBTokenType::UNE:
    case LcsBTokenType::LTH:
    case LcsBTokenType::GTH:
    case LcsBTokenType::LTE:
    case LcsBTokenType::GTE:
        break;
    default:
        // A value standing alone is no condition.
        return false;
    }
    // The sides are arithmetic even where they hold a condition in parentheses: in `(3>2)=1` the
    // left side counts 0, so the whole is false.
    const double left = EvaluateExpression(node->Left(), token);
    const double right = EvaluateExpression(node->Right(), token);
    switch (node->Token().Type()) {
    case LcsBTokenType::EQU:
        // Equality is exact, without tolerance: `0.1+0.2=0.3` is false in binary floating point.
        return left == right;
    case LcsBTokenType::UNE:
        return left != right;
    case LcsBTokenType::LTH:
        return left < right;
    case LcsBTokenType::GTH:
        return left > right;
    case LcsBTokenType::LTE:
        return left <= right;
    // Only GTE gets here, as the first switch has returned for every type that is not a
    // comparison.
    default:
        return left >= right;
    }
}

/// A comparison or connective inside an arithmetic operand counts 0.
double LcsBinarySearcher::EvaluateExpression(const LcsBinaryTree* node, const IToken& token) const
{
    if (!node)
        return 0.0;
    switch (node->Token().Type()) {
    case LcsBTokenType::ADD:
    case LcsBTokenType::SUB:
    case LcsBTokenType::MUL:
    case LcsBTokenType::DIV:
    case LcsBTokenType::SUR:
    case LcsBTokenType::POW:
    case LcsBTokenType::CLC:
        return evaluateCalculation(*node, token);
    default:
        return evaluateFactor(*node, token);
    }
}

double LcsBinarySearcher::evaluateCalculation(const LcsBinaryTree& node, const IToken& token) const
{
    // The right child is the rest of the term, not just the parentheses after the name:
    // `MATH.SQRT(4)*9` takes the root of 36 and gives 6.
    if (node.Token().Type() == LcsBTokenType::CLC) {
        const double argument = EvaluateExpression(node.Right(), token);
        return node.Left() ? applyFunction(node.Left()->Token().Name(), argument) : 0.0;
    }
    // The tree already fixes the grouping, from the right and with one level for products and
    // powers: `8/4*2` is 8/(4*2) = 1, and `2^3*2` is 2^6 = 64.
    const double left = EvaluateExpression(node.Left(), token);
    const double right = EvaluateExpression(node.Right(), token);
    switch (node.Token().Type()) {
    case LcsBTokenType::ADD:
        return left + right;
    case LcsBTokenType::SUB:
        return left - right;
    case LcsBTokenType::MUL:
        return left * right;
    case LcsBTokenType::DIV:
        // The dividend is tested first, so 0/0 gives 0 and not the largest double.
        if (left == 0.0)
            return 0.0;
        return right == 0.0 ? DIVIDED_BY_ZERO : left / right;
    case LcsBTokenType::SUR:
        if (left == 0.0)
            return 0.0;
        // A remainder by 0 leaves the dividend, so `5%0` is 5. Otherwise the result has the sign
        // of the dividend: `(0-7)%3` is -1.
        return right == 0.0 ? left : std::fmod(left, right);
    default:
        return std::pow(left, right);
    }
}

double LcsBinarySearcher::evaluateFactor(const LcsBinaryTree& node, const IToken& token) const
{
    switch (node.Token().Type()) {
    case LcsBTokenType::NUM:
        return node.Token().Number();
    case LcsBTokenType::PRP:
        return getProperty(node.Token().Name(), token);
    case LcsBTokenType::STS:
        return getStatusValue(node.Token().Name(), token);
    default:
        // Comparisons and connectives end up here when they stand inside arithmetic.
        return 0.0;
    }
}

double LcsBinarySearcher::getProperty(Symbol name, const IToken& token)
{
    if (name == "PI")
        return std::numbers::pi;
    if (name == "E")
        return std::numbers::e;
    if (name == "USEDTIME")
        return getUsedTime(token);
    return 0.0;
}

/// The first value under exactly that name; 0 for a name, list or table that is not there.
double LcsBinarySearcher::getStatusValue(Symbol name, const IToken& token)
{
    if (!CarriesPart(token))
        return 0.0;
    const Ref<UserParamTable> params = token.UserParams();
    if (!params)
        return 0.0;
    const Ptr<const Ref<List<double>>> values = std::as_const(*params).Find(name);
    // The entry, the list it refers to and the list's first value can each be absent, and all
    // three are checked before front() is called.
    if (!values || !*values || (*values)->IsEmpty())
        return 0.0;
    return (*values)->front();
}

/// The part's own last work, or else its first component's, when it is longer than nothing.
double LcsBinarySearcher::getUsedTime(const IToken& token)
{
    if (!CarriesPart(token))
        return 0.0;
    // A part's own time of 0 or less is passed over here, although getWorkedTime returns it. With
    // -20 for the part and 30 for its first component, the answer is 30.
    if (const double worked = getWorkedTime(token); worked > 0)
        return worked;
    const std::optional<List<Ref<IToken>>> components = token.Tokens();
    if (!components || components->IsEmpty() || !components->front() || !CarriesPart(*components->front()))
        return 0.0;
    const double worked = getWorkedTime(*components->front());
    // The clamp keeps the used time from ever being negative. Later components are not tried, even
    // if they have a positive time.
    return worked > 0 ? worked : 0.0;
}

/// The last work of the part, or of the first component that has one. It may be negative while a work is going on.
double LcsBinarySearcher::getWorkedTime(const IToken& token)
{
    if (const std::optional<double> own = tryGetLastWorktime(token))
        return *own;
    const std::optional<List<Ref<IToken>>> components = token.Tokens();
    if (!components)
        return 0.0;
    // The first component with a complete start and end decides, even if its time is negative.
    // Components of components are not searched.
    for (const Ref<IToken>& component : *components)
        if (component && CarriesPart(*component))
            if (const std::optional<double> worked = tryGetLastWorktime(*component))
                return *worked;
    return 0.0;
}

} // namespace quorvik::engine
