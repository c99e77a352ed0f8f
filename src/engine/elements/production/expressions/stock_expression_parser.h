#pragma once

#include "engine/elements/production/expressions/b_token.h"
#include "engine/elements/production/expressions/expression_parser.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorvik::engine {

/// Reads arithmetic over whole numbers and variables such as "ST1.P1.COUNT": a need count.
class StockExpressionParser : public ExpressionParser<BToken>
{
public:
    /// Checks a variable as it was written, and gives the text under which it is bound.
    using Validator = std::function<std::string(const VariableName&)>;

    StockExpressionParser(std::string_view text, CpnModel& model, Symbol layoutId, Validator validate);

protected:
    BToken readToken() override;

private:
    bool trySkipVariable();

    CpnModel& _model;
    Symbol _layoutId;
    Validator _validate;
};

/// Reads the same with comparisons, "&" and "|": a condition.
class ConditionParser : public StockExpressionParser
{
public:
    using StockExpressionParser::StockExpressionParser;

private:
    BToken readToken() override;
    Ref<ParseTree> parseWhole() override;
    Ref<ParseTree> parseComparison();
};

} // namespace quorvik::engine
