/*
 * Works out a need count as a double from arithmetic over stocks. Parse checks the variables
 * against the model and builds the tree; Evaluate then walks it from the leaves up and counts the
 * stations anew each time, so one parse serves while the stock changes.
 */
#include "engine/elements/production/expressions/calc_tree.h"

#include "engine/elements/production/expressions/stock_expression_parser.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

namespace quorvik::engine {
namespace {

double evaluate(const ParseTree& node)
{
    const BToken& token = node.Token();
    if (!token.IsArithmetic())
        return token.GetValue().ToDouble();
    // Both operands are evaluated first, so each operator node needs two children.
    return Calculate(token.Type, evaluate(*node.Left()), evaluate(*node.Right()));
}

} // namespace

CalcTree::CalcTree(CpnModel& model, std::string_view contents, Symbol layoutId)
    : Expression(contents), _model(model), _layoutId(layoutId)
{
}

void CalcTree::Parse()
{
    _tree = StockExpressionParser(Contents(), *_model, _layoutId, [this](const VariableName& name) {
                return validateVariable(name);
            }).Parse();
}

double CalcTree::Evaluate() const
{
    try {
        return _tree ? evaluate(*_tree) : 0.0;
    } catch (const Error&) {
        return 0.0;
    }
}

Ref<CalcTree> CalcTree::Clone(CpnModel& clonedModel) const
{
    auto copy = MakeRef<CalcTree>(clonedModel, Contents(), _layoutId);
    // The tree is cloned against the new model instead of being parsed again; a source without a
    // tree gives a copy without one.
    if (_tree)
        copy->_tree = _tree->Clone(clonedModel, _layoutId);
    return copy;
}

std::string CalcTree::validateVariable(const VariableName& name) const
{
    const Ptr<Station> station = name.FindStation(*_model, _layoutId);
    if (!station) {
        _model->AddWarnning(FormatMessage(ErrorResources::WarnInvalidStationId, name.Subject, Contents()));
        // The unknown variable is replaced by the text of a zero, so it only costs a warning.
        return "0";
    }
    if (!name.ReadsStation())
        _model->AddWarnning(FormatMessage(ErrorResources::WarnInvalidCommand, name.WrittenCommand, Contents()));
    if (name.Part.empty())
        return name.NormalizedText();

    Symbol partId(name.Part);
    // Stricter than for the station above: an unknown part ends the parse.
    if (!_model->EngineeringBom().IsExistPart(station, name.CommandText, partId))
        throw FormatError("Invalid character\r\nPart(" + name.Part + ")is not correct.");
    VariableName corrected = name;
    // Read back from partId after the check, so a change that IsExistPart makes to it reaches the
    // name.
    corrected.Part = partId.Text();
    return corrected.NormalizedText();
}

} // namespace quorvik::engine
