/*
 * Picks the next station for a waiting part among the transports that leave its current one.
 * SelectRoutingLogic fetches them, selectNextActivity keeps those whose cause condition holds, and
 * selectNextBySelectConditions turns the candidates into rows of numbers and keeps the better row.
 * The candidate lists and both rows are members used as scratch space and emptied at the end of a
 * selection, so one selection must not start inside another. The parsed conditions and the
 * destinations recorded for the same-lot rule last as long as the object.
 */
#include "engine/plugins/decision/set_select_condition_agent.h"

#include "base/text.h"
#include "engine/plugins/contracts/i_activity.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_model.h"
#include "engine/plugins/contracts/i_token.h"
#include "engine/plugins/decision/parameter_values.h"

#include <array>
#include <utility>

namespace quorvik::engine {

namespace {

using ConditionType = SetSelectConditionAgent::ConditionType;

// Read in both directions, by createSelectConditions and by ConditionCode. The codes must be in
// upper case, since the user's text is raised to upper case before the comparison.
constexpr std::array<std::pair<std::string_view, ConditionType>, 7> CONDITION_CODES{{
    {"LSSZ", ConditionType::SameLotOrZeroStock},
    {"MNWT", ConditionType::MinWorkTime},
    {"MNOP", ConditionType::MinOperationTime},
    {"MNSS", ConditionType::MinStockSize},
    {"MNST", ConditionType::MinSetupTime},
    {"MXTL", ConditionType::MaxToolingLife},
    {"PRTY", ConditionType::Priority},
}};

// The same-lot rule's values: the order's own destination, an empty station, and a rejection.
constexpr double SAME_LOT = -100;
constexpr double ZERO_STOCK = -10;
// An accepting value must differ from this one, because calculateEvaluateValues recognises a
// rejection by exact comparison.
constexpr double REJECTED = 0;

} // namespace

SetSelectConditionAgent::Conditions SetSelectConditionAgent::createSelectConditions(std::string_view text)
{
    Conditions conditions;
    // From "mnwt,XX, LSSZ" only MinWorkTime results: case does not matter, XX is unknown, and the
    // blank before LSSZ spoils the match. A code written twice is kept twice.
    for (const std::string& piece : Split(text, ',')) {
        const std::string code = ToUpper(piece);
        for (const auto& [known, condition] : CONDITION_CODES)
            if (code == known)
                conditions.push_back(condition);
    }
    return conditions;
}

std::string_view SetSelectConditionAgent::ConditionCode(ConditionType condition)
{
    for (const auto& [code, known] : CONDITION_CODES)
        if (known == condition)
            return code;
    return {};
}

Symbol SetSelectConditionAgent::AgentModel() const
{
    return "Select_Condition_Set_Agent"_sym;
}

void SetSelectConditionAgent::Initialize(IAgent& /*agent*/, double /*startTime*/, int /*seed*/) {}

// The copy parses its conditions anew and knows none of the same-lot destinations recorded here.
Ref<IAgentPlugIn> SetSelectConditionAgent::Clone() const
{
    return MakeRef<SetSelectConditionAgent>();
}

Symbol SetSelectConditionAgent::SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token)
{
    const double now = model.CurrentTime();
    const Symbol part = token.PartId();
    const Activities activities = agent.GetTransportActivities(stationId, part);
    if (const Ptr<IActivity> chosen =
            selectNextActivity(model, agent, token, activities, stationId, token.ProcessId(), now))
        return chosen->NextStationId();
    // The order's other parts here would find nothing either: leave them for the next pass.
    agent.AddToDisableTransportParts(part, token.OrderIndex());
    return {};
}

Ptr<IActivity> SetSelectConditionAgent::selectNextActivity(IModel& model, IAgent& agent, IToken& token,
                                                           const Activities& activities, Symbol stationId,
                                                           Symbol processId, double now)
{
    // Room at the departure station is not asked for: its buffer counts the waiting parts themselves, so a full
    // station would never let them go. The agent waits for room at the destination.
    for (const Ptr<IActivity>& activity : activities) {
        if (activity->NextProcessId() == processId) {
            if (activity->IsSatisfiedCauseCondition(now))
                _targetActs.push_back(activity);
        } else if (_targetActs.empty() && activity->IsSatisfiedCauseCondition(now)) {
            // Transports to another process are only a fallback. They are gathered until the first
            // one to the token's own process turns up, since from then on they can no longer be
            // chosen.
            _subTargetActs.push_back(activity);
        }
    }
    const Activities& candidates = _targetActs.empty() ? _subTargetActs : _targetActs;
    Ptr<IActivity> chosen;
    if (!candidates.empty())
        chosen = selectNextBySelectConditions(model, agent, token, candidates, stationId);
    // The candidates are a reference to one of these two lists, so the lists may be cleared only
    // after the choice is made.
    _targetActs.clear();
    _subTargetActs.clear();
    return chosen;
}

Ptr<IActivity> SetSelectConditionAgent::selectNextBySelectConditions(IModel& model, IAgent& agent, IToken& token,
                                                                     const Activities& candidates, Symbol stationId)
{
    const Conditions& conditions = getSelectCondition(agent, stationId);
    const Symbol part = token.PartId();
    Ptr<IActivity> best;
    Ptr<IActivity> completing;
    for (const Ptr<IActivity>& candidate : candidates) {
        int lot = 0;
        // A destination short of this part for a set it has begun is served first.
        if (model.IsSatisfiedPartConditionStation(candidate->NextStationId(), candidate->NextProcessId(), part, lot)) {
            // This skips the scoring, and with it a rejection by the same-lot rule, and wins over
            // any best candidate found so far.
            completing = candidate;
            break;
        }
        if (calculateEvaluateValues(model, agent, token, *candidate, conditions, lot))
            best = selectTargetActivity(best, candidate);
    }
    const Ptr<IActivity> result = completing ? completing : best;
    if (result) {
        // Whether the station uses the same-lot rule is worked out at its first successful
        // selection and then kept. The destination is recorded even if it was taken to complete a
        // set.
        if (!_hasLsszStationTable.Contains(stationId))
            _hasLsszStationTable.Set(stationId, conditions.Contains(ConditionType::SameLotOrZeroStock));
        if (_hasLsszStationTable.At(stationId))
            setRoutedStationByLssz(token.ProcessId(), token.OrderIndex(), result->NextStationId());
    }
    _targetConditionValues.clear();
    _conditionValues.clear();
    return result;
}

bool SetSelectConditionAgent::calculateEvaluateValues(IModel& model, IAgent& agent, IToken& token, IActivity& activity,
                                                      const Conditions& conditions, int lot)
{
    const Symbol destination = activity.NextStationId();
    const Symbol process = activity.NextProcessId();
    // Smaller is better throughout, so the lot count is negated: 3 gives -3 and beats 1, which
    // gives -1. It takes position 0, ahead of the conditions.
    _conditionValues.push_back(-lot);
    for (const ConditionType condition : conditions) {
        double value = 0;
        switch (condition) {
        case ConditionType::SameLotOrZeroStock:
            value = calculateLsszValue(model, activity, token);
            // A rejection drops the candidate whatever its other values are. The half-filled row
            // is cleared so that the next candidate starts again at position 0.
            if (value == REJECTED) {
                _conditionValues.clear();
                return false;
            }
            break;
        case ConditionType::MinWorkTime:
            value = model.GetWorkTime(destination, process);
            break;
        case ConditionType::MinOperationTime:
            value = model.GetSummaryOperationTime(destination);
            break;
        case ConditionType::MinStockSize:
            value = model.GetSummaryStockSize(destination);
            break;
        case ConditionType::MinSetupTime:
            value = model.GetRequiredSummarySetupTime(destination, process);
            break;
        case ConditionType::MaxToolingLife:
            // Negated so that the longer life wins: 50 becomes -50, which is below the -30 of a
            // life of 30.
            value = -model.GetToolingLife(destination, process);
            break;
        case ConditionType::Priority: {
            const Symbol name = "PRIORITY"_sym;
            // A missing priority counts as 0 and so ranks ahead of any positive one.
            value = decision::ToInteger(agent.GetAgentUnitParam(destination, "SET_PRIORITY_UNIT"_sym, name), name)
                        .value_or(0);
            break;
        }
        }
        _conditionValues.push_back(value);
    }
    return true;
}

// Both rows were built from the same conditions, so they are equally long and a position means the
// same in each. Whatever the outcome, the candidate's row is left empty for the next one.
Ptr<IActivity> SetSelectConditionAgent::selectTargetActivity(Ptr<IActivity> best, Ptr<IActivity> candidate)
{
    if (!best) {
        _targetConditionValues = std::move(_conditionValues);
        _conditionValues.clear();
        return candidate;
    }
    // The candidate wins as soon as it is better on any one condition, not only on the first that differs.
    for (std::size_t position = 0; position < _targetConditionValues.size(); ++position) {
        // With a best row of {-2, 5}, a candidate row of {-1, 4} is worse at position 0 but better
        // at position 1, so the candidate takes over. Equal rows leave the earlier candidate in
        // place.
        if (_targetConditionValues[position] > _conditionValues[position]) {
            _targetConditionValues = std::move(_conditionValues);
            best = candidate;
            break;
        }
    }
    _conditionValues.clear();
    return best;
}

const SetSelectConditionAgent::Conditions& SetSelectConditionAgent::getSelectCondition(IAgent& agent, Symbol stationId)
{
    // The default and the station's own list are each parsed on first use and kept, so a parameter
    // changed afterwards has no effect here.
    if (!_defaultSelectConditions)
        _defaultSelectConditions =
            createSelectConditions(decision::ToText(agent.GetAgentParam("DEFAULT_SELECT_CONDITION"_sym)).value_or(""));
    Ptr<Conditions> own = _selectConditionsTable.Find(stationId);
    if (!own)
        own = &_selectConditionsTable.Set(
            stationId,
            createSelectConditions(decision::ToText(agent.GetAgentUnitParam(stationId, "SET_SELECT_CONDITION_UNIT"_sym,
                                                                            "SELECT_CONDITION"_sym))
                                       .value_or("")));
    // A station without a list, or with no known code in it, uses the agent's default. Its empty
    // list is stored as well, which saves parsing it again at the next call.
    return own->empty() ? *_defaultSelectConditions : *own;
}

// Works as a filter: within one selection the order either has a recorded destination or has none,
// so the accepted candidates all score -100 or all score -10, and only the other values tell them
// apart. Once a destination is recorded, an empty station elsewhere is rejected too.
double SetSelectConditionAgent::calculateLsszValue(IModel& model, IActivity& activity, IToken& token) const
{
    const Symbol destination = activity.NextStationId();
    const Symbol routed = RoutedStationByLssz(token.ProcessId(), token.OrderIndex());
    if (routed.IsPresent())
        return routed == destination ? SAME_LOT : REJECTED;
    return model.GetSummaryStockSize(destination) == 0 ? ZERO_STOCK : REJECTED;
}

Symbol SetSelectConditionAgent::RoutedStationByLssz(Symbol processId, int orderIndex) const
{
    if (!_routedLotByLssz)
        return {};
    const Ptr<const SlotMap<int, Symbol>> byOrder = _routedLotByLssz->Find(processId);
    return byOrder ? byOrder->ValueOr(orderIndex) : Symbol();
}

// If an order goes to station A first and a later part of it to B, A stays recorded and
// calculateLsszValue goes on accepting only A for that order.
void SetSelectConditionAgent::setRoutedStationByLssz(Symbol processId, int orderIndex, Symbol stationId)
{
    if (!_routedLotByLssz)
        _routedLotByLssz.emplace();
    // The order's first destination stays.
    _routedLotByLssz->GetOrAdd(processId).TryAdd(orderIndex, stationId);
}

} // namespace quorvik::engine
