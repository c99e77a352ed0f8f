#include "engine/elements/production/expressions/stock_expression_parser.h"

#include "base/text.h"

namespace quorvik::engine {
namespace {

/// The longer signs come first, so that "<=" is not read as "<".
constexpr std::pair<std::string_view, BTokenType> CONDITION_SIGNS[] = {
    {"!=", BTokenType::UNE}, {"<=", BTokenType::LTE}, {">=", BTokenType::GTE},
    {"=", BTokenType::EQU},  {"<", BTokenType::LTH},  {">", BTokenType::GTH},
    {"&", BTokenType::CON},  {"|", BTokenType::DIS},  {"!", BTokenType::ERR}};

/// The bar belongs to it, so "A.P.COUNT|B.P.COUNT" needs blanks to be a disjunction.
bool isCommandCharacter(char32_t character)
{
    return character == U'|' || (character < 0x80 && (IsLetter(character) || IsDigit(character)));
}

} // namespace

StockExpressionParser::StockExpressionParser(std::string_view text, CpnModel& model, Symbol layoutId,
                                             Validator validate)
    : ExpressionParser(text), _model(model), _layoutId(layoutId), _validate(std::move(validate))
{
}

BToken StockExpressionParser::readToken()
{
    const TextScanner start = scanner();
    if (scanner().IsAt(IsDigit)) {
        scanner().SkipWhile(IsDigit);
        return BToken(Decimal::Parse(scanner().TextSince(start)));
    }
    if (trySkipVariable())
        return {_model, _layoutId, BTokenType::VAR, _validate(VariableName(scanner().TextSince(start)))};
    scanner() = start;
    return {_model, _layoutId, BTokenType::ERR, std::string(scanner().Abandon())};
}

bool StockExpressionParser::trySkipVariable()
{
    if (!scanner().IsAt(IsLetter))
        return false;
    scanner().SkipWhile(IsWordCharacter);
    if (!scanner().TrySkipSegment(IsWordCharacter))
        return false;
    scanner().TrySkipSegment(isCommandCharacter);
    return true;
}

BToken ConditionParser::readToken()
{
    for (const auto& [sign, type] : CONDITION_SIGNS) {
        if (!scanner().TrySkip(sign))
            continue;
        // A sign that ends the text can only be the start of one that is cut off, even after a whole condition.
        if ((sign == "!" || sign == "<" || sign == ">") && scanner().IsAtEnd())
            fail("Invalid expression.");
        return BToken(type);
    }
    return StockExpressionParser::readToken();
}

Ref<ParseTree> ConditionParser::parseWhole()
{
    Ref<ParseTree> left = parseComparison();
    if (!isAt(BTokenType::CON) && !isAt(BTokenType::DIS))
        return left;
    return joinTo(std::move(left), [&] { return parseWhole(); });
}

Ref<ParseTree> ConditionParser::parseComparison()
{
    Ref<ParseTree> left = parseExpression();
    if (!current().IsComparison())
        return left;
    return joinTo(std::move(left), [&] { return parseExpression(); });
}

} // namespace quorvik::engine
