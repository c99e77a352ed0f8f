#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"
#include "engine/elements/production/expressions/b_token.h"
#include "engine/elements/production/expressions/expression.h"

namespace quorvik::engine {

class CpnModel;

/// The need count of a sequence entry as arithmetic over stocks, such as "ST1.P1.INSTOCK / 2".
class CalcTree : public Expression
{
public:
    /// Station names are looked up in the layout. The text is not read until Parse.
    CalcTree(CpnModel& model, std::string_view contents, Symbol layoutId);

    /// Throws on a syntax error, and on a part that the station's processes do not use.
    void Parse();
    /// Never throws: any error makes the value 0.
    double Evaluate() const;

    /// The copy reads the stations of the cloned model.
    Ref<CalcTree> Clone(CpnModel& clonedModel) const;

private:
    std::string validateVariable(const VariableName& name) const;

    Ptr<CpnModel> _model;
    Symbol _layoutId;
    Ref<ParseTree> _tree;
};

} // namespace quorvik::engine
