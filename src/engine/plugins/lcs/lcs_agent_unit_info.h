#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <string>

namespace quorvik::engine {

class IToken;
class LcsCalculator;
class LcsConditionJudge;
class LcsConsumerInfo;

/// The rules of one station for the second life-cycle design: the conditions a part must meet to be sent there, and
/// the formulas that give a part's new status values when it leaves.
class LcsAgentUnitInfo
{
public:
    /// A formula and the condition under which it applies; either may be missing.
    struct FormulaPair
    {
        Ref<LcsConditionJudge> Condition;
        Ref<LcsCalculator> Formula;
    };

    /// A missing condition lets every part through.
    using Conditions = List<Ref<LcsConditionJudge>>;
    using Formulas = List<FormulaPair>;
    using FormulasByStatus = SlotMap<Symbol, Formulas>;
    /// Keyed by the team itself, as the controller of the same model holds it.
    using FormulasByConsumer = SlotMap<Ptr<LcsConsumerInfo>, Formulas>;
    using FormulasByConsumerAndStatus = SlotMap<Ptr<LcsConsumerInfo>, FormulasByStatus>;
    /// The teams by id, in which a copy finds its own.
    using ConsumerTable = SlotMap<Symbol, Ref<LcsConsumerInfo>>;

    explicit LcsAgentUnitInfo(Symbol stationId) : _stationId(stationId) {}
    LcsAgentUnitInfo(Symbol stationId, Conditions defaultRouteConditions, SlotMap<Symbol, Conditions> routeConditions,
                     Formulas defaultFormulas, FormulasByStatus formulas, FormulasByConsumer defaultFormulasByConsumer,
                     FormulasByConsumerAndStatus formulasByConsumer);

    Symbol StationId() const { return _stationId; }

    Conditions& DefaultRouteConditions() { return _defaultRouteConditions; }
    const Conditions& DefaultRouteConditions() const { return _defaultRouteConditions; }
    SlotMap<Symbol, Conditions>& RouteConditionsTable() { return _routeConditionsTable; }
    const SlotMap<Symbol, Conditions>& RouteConditionsTable() const { return _routeConditionsTable; }

    /// Files a condition for the part, or for every part without conditions of its own when the part id is empty. An
    /// empty condition lets every part through; a blank one does not parse.
    void AddRouteCondition(Symbol partId, const std::string& condition);
    /// The part's own conditions, or else the default ones, which may be none at all.
    const Conditions& GetRouteConditions(Symbol partId) const;

    /// Files a formula by status name and team, either of which may be missing. A blank condition or formula is none.
    void AddUpdateStatusInfo(const std::string& condition, const std::string& formula, Symbol statusName,
                             Ptr<LcsConsumerInfo> team);
    /// The formulas for the status of that part: those of the team whose member holds the part, when the team has
    /// any, hide all others.
    const Formulas& GetUpdateStatusConditions(Symbol statusName, const IToken& token) const;

    /// A copy with its rules parsed anew, bound to the teams of the same ids in `teams`.
    Ref<LcsAgentUnitInfo> Clone(const ConsumerTable& teams) const;
    std::string ToString() const { return {}; }

private:
    Symbol _stationId;
    Conditions _defaultRouteConditions;
    SlotMap<Symbol, Conditions> _routeConditionsTable;
    Formulas _defaultUpdateStatusFomulas;
    FormulasByStatus _updateStatusFomulasTable;
    FormulasByConsumer _defaultUpdateStatusFomulasByConsumer;
    FormulasByConsumerAndStatus _updateStatusFomulasTableByConsumer;
};

} // namespace quorvik::engine
