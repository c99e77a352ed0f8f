/*
 * Evaluates a condition on stocks and goals to a Decimal, where anything above zero means
 * satisfied. Parse hands the parser a callback that checks a variable, warns the model about names
 * it does not know and gathers the stations concerned. Evaluation goes down from logical to
 * comparison to arithmetic nodes, and an error on the way makes the result 0. Waiting and
 * connecting work on the gathered stations, so they have nothing to act on before Parse.
 */
#include "engine/elements/production/expressions/binary_tree.h"

#include "engine/elements/production/expressions/stock_expression_parser.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

namespace quorvik::engine {
namespace {

/// Dividing by zero is no error.
Decimal calculate(BTokenType operation, const Decimal& left, const Decimal& right)
{
    switch (operation) {
    case BTokenType::ADD:
        return left + right;
    case BTokenType::SUB:
        return left - right;
    case BTokenType::MUL:
        return left * right;
    case BTokenType::DIV:
        // Tested before the divisor, so 0 / 0 is 0, while 5 / 0 gives the largest Decimal and so
        // exceeds any ordinary limit it is compared with.
        if (left.IsZero())
            return 0;
        return right.IsZero() ? Decimal::MaxValue() : left / right;
    default:
        // Only the remainder is left here. The left side is cut to a whole number first: 7.5 and 2
        // give 7 mod 2 = 1. With a divisor of 0 the left side comes back unchanged.
        return left.IsZero() || right.IsZero() ? left : Decimal::Remainder(left.ToInt32(), right);
    }
}

bool compare(BTokenType comparison, const Decimal& left, const Decimal& right)
{
    switch (comparison) {
    case BTokenType::EQU:
        return left == right;
    case BTokenType::UNE:
        return left != right;
    case BTokenType::LTH:
        return left < right;
    case BTokenType::GTH:
        return left > right;
    case BTokenType::LTE:
        return left <= right;
    default:
        // Callers pass comparison tokens only, so this is GTE.
        return left >= right;
    }
}

Decimal evaluateArithmetic(const ParseTree& node)
{
    // A comparison in parentheses is no number: like every token but NUM and VAR it is worth 0 here.
    const BToken& token = node.Token();
    if (!token.IsArithmetic())
        return token.GetValue();
    // Both children are dereferenced, so an operator node must have two operands.
    return calculate(token.Type, evaluateArithmetic(*node.Left()), evaluateArithmetic(*node.Right()));
}

Decimal evaluateComparison(const ParseTree& node)
{
    // A bare number or count is passed on as it is: "ST1.COUNT" alone holds as soon as the station
    // has a part.
    if (!node.Token().IsComparison())
        return evaluateArithmetic(node);
    return compare(node.Token().Type, evaluateArithmetic(*node.Left()), evaluateArithmetic(*node.Right())) ? 1 : 0;
}

Decimal evaluateLogical(const ParseTree& node)
{
    const BTokenType type = node.Token().Type;
    if (type != BTokenType::CON && type != BTokenType::DIS)
        return evaluateComparison(node);
    // Both sides are evaluated, because an overflow in either makes the whole condition 0.
    const bool left = evaluateLogical(*node.Left()).IsPositive();
    const bool right = evaluateLogical(*node.Right()).IsPositive();
    // Zero and negative operands count as false: a side worth 3 - 5 = -2 does not hold.
    return (type == BTokenType::CON ? left && right : left || right) ? 1 : 0;
}

} // namespace

BinaryTree::BinaryTree(CpnModel& model, Symbol layoutId, std::string_view contents)
    : Expression(contents), _model(model), _layoutId(layoutId)
{
}

void BinaryTree::Parse()
{
    // The callback captures this and fills _stations while the names are checked.
    _tree = ConditionParser(Contents(), *_model, _layoutId, [this](const VariableName& name) {
                return validateVariable(name);
            }).Parse();
}

Decimal BinaryTree::Evaluate() const
{
    try {
        // Without a tree, that is before Parse, the condition is worth 0 and not satisfied.
        return _tree ? evaluateLogical(*_tree) : 0;
    } catch (const Error&) {
        return 0;
    }
}

List<Symbol> BinaryTree::StationIds() const
{
    List<Symbol> ids;
    for (const Ptr<Station>& station : _stations)
        ids.push_back(station->Id());
    return ids;
}

void BinaryTree::WaitSatisfyCondition(CpnTransition& transition) const
{
    for (const Ptr<Station>& station : _stations)
        station->WaitUntilChangeInventory(transition);
}

void BinaryTree::ConnectStationsToStation(Station& owner) const
{
    // A work station is connected through its own method, a station set through its working
    // transition; for any other kind of owner nothing is connected.
    if (const auto workStation = Ptr<Station>(owner).As<WorkStation>())
        workStation->ConnectToSetProcTransition(_stations);
    else if (Ptr<Station>(owner).Is<StationSet>())
        _model->ConnectTransitionToStations(*owner.WorkingTransition(), _stations);
}

Ref<BinaryTree> BinaryTree::Clone(CpnModel& clonedModel) const
{
    // Only layout and text go over. The stations gathered here belong to the old model, so the
    // copy needs its own Parse to find those of the new one.
    return MakeRef<BinaryTree>(clonedModel, _layoutId, Contents());
}

std::string BinaryTree::validateVariable(const VariableName& name)
{
    // A goal is written without a part, as in "A.AOG", and a requirement with one, as in
    // "OP1.P1.AOR". Other forms get a warning, but the name is still returned, so the check itself
    // does not stop the parse.
    if (name.ReadsStation())
        validateStationVariable(name);
    else if (name.Command == VariableCommand::AOG && name.Part.empty())
        validateGoalVariable(name);
    else if (name.Command == VariableCommand::AOR && !name.Part.empty())
        validateRequirementVariable(name);
    else
        warn(ErrorResources::WarnInvalidCommand, name.CommandText);
    return name.NormalizedText();
}

void BinaryTree::validateStationVariable(const VariableName& name)
{
    const Ptr<Station> station = name.FindStation(*_model, _layoutId);
    // Without a station there is nothing to check the part against and nothing to watch.
    if (!station)
        return warn(ErrorResources::WarnInvalidStationId, name.Subject);
    // A wrong part only brings a warning; the station is still added below.
    if (!name.Part.empty() && !station->HasRelatedPartId(name.CommandText, Symbol(name.Part)))
        warn(ErrorResources::WarnInvalidPartId, name.Part);
    _stations.Add(station);
}

void BinaryTree::validateGoalVariable(const VariableName& name)
{
    const auto product = _model->EngineeringBom().GetProduct(Symbol(name.Subject));
    if (!product)
        return warn(ErrorResources::WarnInvalidProduct, name.Subject);
    // Watches the stations of the processes that put out the finished product.
    for (const Symbol processId : product->BottomProcIds())
        addRelatedStations(processId);
}

void BinaryTree::validateRequirementVariable(const VariableName& name)
{
    const Symbol processId(name.Subject);
    // A process that belongs to no product is treated as unknown and adds no stations.
    if (!_model->EngineeringBom().GetProcessProduct(processId))
        return warn(ErrorResources::WarnInvalidProduct, name.Subject);
    if (!_model->EngineeringBom().IsProcessOutputPartId(processId, Symbol(name.Part)))
        warn(ErrorResources::WarnInvalidPartId, name.Part);
    addRelatedStations(processId);
}

void BinaryTree::addRelatedStations(Symbol processId)
{
    // The lookup can come back empty, and then the set stays as it is.
    if (const auto stations = _model->EngineeringBom().GetRelatedStations(processId))
        _stations.AddAll(*stations);
}

void BinaryTree::warn(std::string_view pattern, std::string_view name) const
{
    _model->AddWarnning(FormatMessage(pattern, name, Contents()));
}

} // namespace quorvik::engine
