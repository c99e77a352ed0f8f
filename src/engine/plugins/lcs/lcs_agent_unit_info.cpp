/*
 * Keeps the rules of a station as parsed conditions and formulas and picks the list that applies
 * to a part. The Add methods parse a text and append it to a default list or to one kept for a
 * part, status or team. The Get methods return one such list, looking from the most specific table
 * to the general one, and do not merge lists. Clone rebuilds the tables around the teams of
 * another model.
 */
#include "engine/plugins/lcs/lcs_agent_unit_info.h"

#include "base/text.h"
#include "engine/plugins/contracts/i_token.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_consumer_info.h"

namespace quorvik::engine {

namespace {

template <class Rule>
Ref<Rule> copyOf(const Ref<Rule>& rule)
{
    // A missing rule stays in its list as a null entry, because null has a meaning of its own: no
    // condition to meet, or no formula.
    return rule ? rule->Clone() : nullptr;
}

LcsAgentUnitInfo::Formulas copyOf(const LcsAgentUnitInfo::Formulas& formulas)
{
    LcsAgentUnitInfo::Formulas copy;
    for (const LcsAgentUnitInfo::FormulaPair& pair : formulas)
        copy.push_back({copyOf(pair.Condition), copyOf(pair.Formula)});
    return copy;
}

LcsAgentUnitInfo::FormulasByStatus copyOf(const LcsAgentUnitInfo::FormulasByStatus& formulas)
{
    LcsAgentUnitInfo::FormulasByStatus copy;
    for (const auto& [statusName, list] : formulas)
        copy.Add(statusName, copyOf(list));
    return copy;
}

LcsAgentUnitInfo::Conditions copyOf(const LcsAgentUnitInfo::Conditions& conditions)
{
    LcsAgentUnitInfo::Conditions copy;
    for (const Ref<LcsConditionJudge>& condition : conditions)
        copy.push_back(copyOf(condition));
    return copy;
}

// The formula tables are keyed by the team object, so a key copied as it is would still point to
// the source's team; the id leads to the counterpart.
Ptr<LcsConsumerInfo> sameTeamIn(const LcsAgentUnitInfo::ConsumerTable& teams, const LcsConsumerInfo& team)
{
    return teams.At(team.TeamId()).Get();
}

} // namespace

LcsAgentUnitInfo::LcsAgentUnitInfo(Symbol stationId, Conditions defaultRouteConditions,
                                   SlotMap<Symbol, Conditions> routeConditions, Formulas defaultFormulas,
                                   FormulasByStatus formulas, FormulasByConsumer defaultFormulasByConsumer,
                                   FormulasByConsumerAndStatus formulasByConsumer)
    : _stationId(stationId), _defaultRouteConditions(std::move(defaultRouteConditions)),
      _routeConditionsTable(std::move(routeConditions)), _defaultUpdateStatusFomulas(std::move(defaultFormulas)),
      _updateStatusFomulasTable(std::move(formulas)),
      _defaultUpdateStatusFomulasByConsumer(std::move(defaultFormulasByConsumer)),
      _updateStatusFomulasTableByConsumer(std::move(formulasByConsumer))
{
}

void LcsAgentUnitInfo::AddRouteCondition(Symbol partId, const std::string& condition)
{
    // The condition is parsed before anything is filed, so a text that fails leaves no entry behind.
    Ref<LcsConditionJudge> judge = condition.empty() ? nullptr : MakeRef<LcsConditionJudge>(condition);
    // A part's first condition creates its list, and the defaults stop applying to it. An empty
    // text counts too: with the default `STATUS.A>5` and an empty condition for part P, P's list
    // holds one null and the default is not consulted.
    Conditions& target = partId.IsEmpty() ? _defaultRouteConditions : _routeConditionsTable.GetOrAdd(partId);
    target.push_back(std::move(judge));
}

const LcsAgentUnitInfo::Conditions& LcsAgentUnitInfo::GetRouteConditions(Symbol partId) const
{
    if (const auto own = _routeConditionsTable.Find(partId))
        return *own;
    return _defaultRouteConditions;
}

void LcsAgentUnitInfo::AddUpdateStatusInfo(const std::string& condition, const std::string& formula, Symbol statusName,
                                           Ptr<LcsConsumerInfo> team)
{
    // The condition first, so that its error is the one raised when both texts are wrong.
    Ref<LcsConditionJudge> judge = IsBlank(condition) ? nullptr : MakeRef<LcsConditionJudge>(condition);
    Ref<LcsCalculator> calculator = IsBlank(formula) ? nullptr : MakeRef<LcsCalculator>(formula);

    // A list is created only after both texts have parsed. An empty list left by a failed text
    // would be found by the lookup and hide the more general formulas.
    Formulas* target = nullptr;
    if (!team)
        target = statusName.IsEmpty() ? &_defaultUpdateStatusFomulas : &_updateStatusFomulasTable.GetOrAdd(statusName);
    else if (statusName.IsEmpty())
        target = &_defaultUpdateStatusFomulasByConsumer.GetOrAdd(team);
    else
        target = &_updateStatusFomulasTableByConsumer.GetOrAdd(team).GetOrAdd(statusName);
    target->push_back({std::move(judge), std::move(calculator)});
}

const LcsAgentUnitInfo::Formulas& LcsAgentUnitInfo::GetUpdateStatusConditions(Symbol statusName,
                                                                              const IToken& token) const
{
    const Ref<LcsConsumer> consumer = token.Option().As<LcsConsumer>();
    if (consumer) {
        const Ptr<LcsConsumerInfo> team = &consumer->ConsumerInfo();
        if (const auto byStatus = _updateStatusFomulasTableByConsumer.Find(team))
            if (const auto own = byStatus->Find(statusName))
                return *own;
        // The team's default list comes before the general list of the very status asked for: if
        // team T has only a default, a part held by T gets it even for a status that has its own
        // general list. A team with formulas for other statuses only falls through to the general
        // tables.
        if (const auto own = _defaultUpdateStatusFomulasByConsumer.Find(team))
            return *own;
    }
    if (const auto own = _updateStatusFomulasTable.Find(statusName))
        return *own;
    return _defaultUpdateStatusFomulas;
}

Ref<LcsAgentUnitInfo> LcsAgentUnitInfo::Clone(const ConsumerTable& teams) const
{
    SlotMap<Symbol, Conditions> routeConditions;
    for (const auto& [partId, conditions] : _routeConditionsTable)
        routeConditions.Add(partId, copyOf(conditions));
    FormulasByConsumer defaultFormulasByConsumer;
    // The new teams must already be in `teams` at this point, since both team tables are keyed
    // anew from it.
    for (const auto& [team, formulas] : _defaultUpdateStatusFomulasByConsumer)
        defaultFormulasByConsumer.Add(sameTeamIn(teams, *team), copyOf(formulas));
    FormulasByConsumerAndStatus formulasByConsumer;
    for (const auto& [team, formulas] : _updateStatusFomulasTableByConsumer)
        formulasByConsumer.Add(sameTeamIn(teams, *team), copyOf(formulas));
    return MakeRef<LcsAgentUnitInfo>(_stationId, copyOf(_defaultRouteConditions), std::move(routeConditions),
                                     copyOf(_defaultUpdateStatusFomulas), copyOf(_updateStatusFomulasTable),
                                     std::move(defaultFormulasByConsumer), std::move(formulasByConsumer));
}

} // namespace quorvik::engine
