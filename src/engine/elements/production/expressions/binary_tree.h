#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/expressions/b_token.h"
#include "engine/elements/production/expressions/expression.h"

namespace quorvik::engine {

class CpnModel;
class CpnTransition;
class Station;

/// A condition on stocks and goals, such as "ST1.P1.INSTOCK >= 3 & ST2.COUNT = 0".
class BinaryTree : public Expression
{
public:
    /// Station names are looked up in the layout. The text is not read until Parse.
    BinaryTree(CpnModel& model, Symbol layoutId, std::string_view contents);

    /// Throws on a syntax error. A name that the model does not know is only worth 0.
    void Parse();
    /// Never throws: an overflow makes the whole value 0.
    Decimal Evaluate() const;
    bool IsSatisfied() const { return Evaluate().IsPositive(); }

    Symbol LayoutId() const { return _layoutId; }
    /// The stations whose stock can change the value.
    const SlotSet<Ptr<Station>>& Stations() const { return _stations; }
    List<Symbol> StationIds() const;

    /// Has the transition evaluated once more when the stock of one of the stations changes.
    void WaitSatisfyCondition(CpnTransition& transition) const;
    /// Has the owner choose again whenever the stock of one of the stations changes.
    void ConnectStationsToStation(Station& owner) const;

    /// The copy is not parsed.
    Ref<BinaryTree> Clone(CpnModel& clonedModel) const;

private:
    std::string validateVariable(const VariableName& name);
    void validateStationVariable(const VariableName& name);
    void validateGoalVariable(const VariableName& name);
    void validateRequirementVariable(const VariableName& name);
    void addRelatedStations(Symbol processId);
    void warn(std::string_view pattern, std::string_view name) const;

    Ptr<CpnModel> _model;
    Symbol _layoutId;
    Ref<ParseTree> _tree;
    SlotSet<Ptr<Station>> _stations;
};

} // namespace quorvik::engine
