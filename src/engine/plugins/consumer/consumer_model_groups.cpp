/*
 * Matches visiting first users with parts at a station, so that a visitor leaves with a full set
 * or with nothing. SelectGroupPartLogic collects the visitors, lets one kind of part after another
 * choose a part per visitor, by battery or by car age, and has assignGroupPart build the sets.
 * Position ties it together: entry i of visitors, requirements, chosen parts and groups belongs to
 * one visitor, so a failed choice stays in the list as a null. Choices by car age and by
 * preference run visitor by visitor over a shared set of taken ids, so earlier visitors pick
 * first.
 */
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/consumer/consumer_settings.h"
#include "engine/plugins/consumer/fuzzy_preference.h"
#include "engine/plugins/contracts/i_agent.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

constexpr std::string_view NINE_FIVE_METHOD = "NINEFIVE";
constexpr std::string_view BASE_METHOD = "BASE";
// Lies outside slots 2 to 6 of the battery record, which assignGroupPart fills, so a recorded
// preference and a visitor's figures do not overwrite each other.
constexpr int PREFERENCE_INDEX = 9;

} // namespace

/// Each visiting first user takes one part of every kind held here, a battery and a car say; only complete sets
/// leave. A visitor who cannot complete a set takes nothing and stays at home.
List<IAgentPlugIn::Tokens> ConsumerModel::SelectGroupPartLogic(IModel&, IAgent& agent, Symbol stationId,
                                                               const TokensByPart& offered)
{
    if (!_use_params.Contains(stationId))
        setUseUnitParams(agent, stationId);
    const int sets = GetMinimumPartCount(offered);
    // Without a number here the count becomes 0, so nobody visits and no set forms. With 5
    // possible sets and a setting of 3, at most 3 visitors are asked for; with a setting of 8, at
    // most 5.
    const std::optional<int> visitorCount = ConsumerSettings::Integer(
        agent.GetAgentUnitParam(stationId, "SELECT_GROUP_PART_UNIT"_sym, "NUMBER_OF_VISITORS"_sym), NUM_VISITORS);
    const Users visitors = collectVisitors(Market().Consumers, std::min(sets, visitorCount.value_or(0)));
    const Symbol allocation(getAllocationMethodType(agent, stationId));

    List<Group> groups;
    for (const auto& [partId, tokens] : offered) {
        const Symbol type = getPartStatusType(partId);
        // Starts empty for each kind. It keeps two visitors from getting the same part within a
        // kind and has no effect on the next kind.
        SelectedIds used;
        // A type other than these two and S_DISTANCE also takes the distance branch. It has no
        // record to judge there, so it yields nulls and leaves the sets incomplete.
        if (type == S_SOH || type == S_BOTH)
            selectGroupPartBySoh(type, tokens, allocation, visitors, groups, used);
        else
            selectGroupPartByDistance(type, tokens, visitors, groups, used);
    }

    List<Tokens> complete;
    // The first kind adds one group per visitor and later kinds only update them, so groups[i] and
    // visitors[i] speak of the same visitor.
    for (int i = 0; i < static_cast<int>(groups.size()); ++i) {
        const Group& group = groups[i];
        if (group.first && group.second)
            complete.push_back({group.first, group.second});
        else if (i < static_cast<int>(visitors.size()))
            releaseDroppedGroup(offered, visitors[i]);
    }
    return complete;
}

/// The visitor of an incomplete set goes back home, and the parts it was given forget it.
void ConsumerModel::releaseDroppedGroup(const TokensByPart& offered, const Ref<UserData>& visitor)
{
    // The group cannot tell which parts to free, since assignGroupPart may already have set its
    // first part to null. The parts are therefore found by the visitor they still carry.
    for (const auto& [partId, tokens] : offered)
        for (const Ref<IToken>& token : tokens) {
            if (!token || token->Option() != visitor)
                continue;
            token->SetOption(nullptr);
            token->SetWorktime(std::nullopt);
        }
    visitor->SetUsing(false);
    Market().Consumers.Add(visitor);
}

/// As many sets as there are parts of the scarcer kind; a kind that carries both records counts alone.
int ConsumerModel::GetMinimumPartCount(const TokensByPart& held) const
{
    std::optional<int> both;
    std::optional<int> distance;
    std::optional<int> soh;
    for (const auto& [partId, tokens] : held) {
        const Symbol type = getPartStatusType(partId);
        const int count = static_cast<int>(tokens.size());
        if (type == S_BOTH)
            both = count;
        else if (type == S_DISTANCE)
            distance = count;
        else if (type == S_SOH)
            soh = count;
    }
    // A kind with both records decides the number even when other kinds are present.
    if (both)
        return *both;
    // A missing kind counts as 0: 4 batteries and 7 cars make 4 sets, 4 batteries and no car make
    // none.
    return std::min(distance.value_or(0), soh.value_or(0));
}

void ConsumerModel::selectGroupPartBySoh(Symbol type, const Tokens& tokens, Symbol allocation, const Users& visitors,
                                         List<Group>& groups, SelectedIds& used)
{
    List<double> required;
    for (const Ref<UserData>& visitor : visitors)
        required.push_back(CalcVisitorReqSoh(Consumer(visitor), type));
    const List<double> incomes = getAnnuAlIncomes(visitors);

    // Must end up with one entry per visitor, null where nothing suited, because the loop below
    // reads it by visitor position.
    Tokens chosen;
    // Any allocation text other than these two names leads to the choice by preference, the one
    // branch that uses the incomes.
    if (allocation == NINE_FIVE_METHOD)
        chosen = SelectMinimumDeltaSOHPartsforrequiredSOH100(type, tokens, required, used);
    else if (allocation == BASE_METHOD)
        chosen = SelectMinimumDeltaSOHParts(type, tokens, required, used);
    else
        chosen = SelectOptimizedLIBs(type, tokens, required, used, incomes);
    for (int i = 0; i < static_cast<int>(visitors.size()); ++i)
        assignGroupPart(i, visitors[i], chosen[i], type, true, groups);
}

void ConsumerModel::selectGroupPartByDistance(Symbol type, const Tokens& tokens, const Users& visitors,
                                              List<Group>& groups, SelectedIds& used)
{
    const Tokens chosen = SelectMinimumDeltaCarAgeParts(type, tokens, GetVisitorCarAge(visitors), used);
    for (int i = 0; i < static_cast<int>(visitors.size()); ++i)
        assignGroupPart(i, visitors[i], chosen[i], type, false, groups);
}

/// Hands the part to the visitor at that position: the part carries the visitor's figures, and the set of that
/// position gains it. A set that already lacks its first part stays without parts.
void ConsumerModel::assignGroupPart(int position, const Ref<UserData>& visitor, const Ref<IToken>& chosen, Symbol type,
                                    bool batteryLayout, List<Group>& groups)
{
    const bool exists = position < static_cast<int>(groups.size());
    // The first part was not found, so the set is lost already. Returning here leaves the part
    // chosen now untouched: it gets no visitor, worktime or figures.
    if (exists && !groups[position].first) {
        groups[position].second = nullptr;
        return;
    }
    // While the first kind is handled, the empty pair keeps later positions aligned. For a later
    // kind, clearing the first part marks the whole set as failed; that part still carries the
    // visitor until releaseDroppedGroup frees it.
    if (!chosen) {
        if (exists)
            groups[position].first = nullptr;
        else
            groups.push_back({nullptr, nullptr});
        return;
    }

    const List<double>& figures = visitor->Values();
    chosen->SetOption(visitor);
    chosen->SetWorktime(figures[2]);
    ensureUserParams(*chosen);
    const Record record = GetPartEvaluateValue(*chosen, type);
    // A part that already had a record hands back a copy, so without this the figures written
    // below would never reach the part.
    chosen->UserParams()->Set(type, record);
    const double price = batteryPriceAt((*GetPartEvaluateValue(*chosen, "SOH"_sym))[0]);
    List<double>& values = *record;
    // A battery record starts with health and age, a car record with distance, health and age. The
    // visitor's figures therefore begin at slot 2 for a battery and at slot 3 for a car, and the
    // price lands in slot 5 or 6, where selectOptimized reads it.
    if (batteryLayout) {
        values[2] = figures[1];
        values[3] = figures[2];
        values[4] = figures[3];
        values[5] = price;
        values[6] = figures[5];
    } else {
        values[3] = figures[1];
        values[4] = figures[2];
        values[5] = figures[3];
        values[6] = price;
        values[7] = figures[5];
    }
    Market().Consumers.Remove(visitor);
    visitor->SetUsing(true);
    DigitChange(*chosen, 6);
    if (exists)
        groups[position].second = chosen;
    else
        groups.push_back({chosen, nullptr});
}

// Returns one entry per required age, null where no car is young enough.
IAgentPlugIn::Tokens ConsumerModel::SelectMinimumDeltaCarAgeParts(Symbol type, const Tokens& tokens,
                                                                  const List<double>& requiredAges, SelectedIds& used)
{
    Tokens chosen;
    for (const double age : requiredAges)
        chosen.push_back(SelectTargetPartByCarAge(type, tokens, age, used));
    return chosen;
}

Ref<IToken> ConsumerModel::SelectTargetPartByCarAge(Symbol type, const Tokens& tokens, double requiredAge,
                                                    SelectedIds& used)
{
    Ref<IToken> current;
    for (const Ref<IToken>& token : tokens) {
        if (!token || used.Contains(token->Id()))
            continue;
        if (isTargetPart11(type, current, *token, requiredAge))
            current = token;
    }
    // Marked as taken at once, so the next visitor's search passes over it. If nothing fitted, the
    // set stays as it was.
    if (current)
        used.Add(current->Id());
    return current;
}

/// The oldest car that is not older than required; the later of equals.
bool ConsumerModel::isTargetPart11(Symbol type, const Ref<IToken>& current, IToken& candidate, double requiredAge)
{
    const Symbol key = type == S_BOTH ? "SOH"_sym : type;
    // Null for a type that is no evaluation key; such a part is never chosen.
    const Record record = GetPartEvaluateValue(candidate, key);
    if (!record)
        return false;
    // Zero or negative for a car young enough. With 1000 required, ages 400, 900, 900 and 1200
    // give -600, -100, -100 and 200: the last is refused, and the second 900 wins because an equal
    // value replaces the current one.
    const double over = (*record)[2] - requiredAge;
    if (over > 0)
        return false;
    if (!current)
        return true;
    // The current part passed the record check when it was accepted, so its record is read without
    // a test.
    const double currentOver = (*GetPartEvaluateValue(*current, key))[2] - requiredAge;
    if (currentOver > 0)
        return true;
    return currentOver <= over;
}

// Needs an income for every requirement, as both are read at the same index. Each choice joins the
// selected ids before the next visitor chooses.
IAgentPlugIn::Tokens ConsumerModel::SelectOptimizedLIBs(Symbol method, const Tokens& candidates,
                                                        const List<double>& required, SelectedIds& selected,
                                                        const List<double>& incomes)
{
    Tokens chosen;
    for (std::size_t i = 0; i < required.size(); ++i)
        chosen.push_back(selectOptimizedTargetPart(method, candidates, required[i], incomes[i], selected));
    return chosen;
}

IAgentPlugIn::Tokens ConsumerModel::SelectOptimizedLIBs2nd(Symbol method, const Tokens& candidates,
                                                           const List<double>& required, SelectedIds& selected,
                                                           const List<double>& incomes)
{
    Tokens chosen;
    for (std::size_t i = 0; i < required.size(); ++i)
        chosen.push_back(selectOptimizedTargetPart2nd(method, candidates, required[i], incomes[i], selected));
    return chosen;
}

Ref<IToken> ConsumerModel::selectOptimizedTargetPart(Symbol method, const Tokens& candidates, double required,
                                                     double income, SelectedIds& selected)
{
    return selectOptimized(PreferenceUsers::First, method, candidates, required, income, selected);
}

Ref<IToken> ConsumerModel::selectOptimizedTargetPart2nd(Symbol method, const Tokens& candidates, double required,
                                                        double income, SelectedIds& selected)
{
    return selectOptimized(PreferenceUsers::Second, method, candidates, required, income, selected);
}

/// The visitor's choice by preference among the products still on offer. A first user's preference for each product
/// that became the choice on the way stays in its battery record.
Ref<IToken> ConsumerModel::selectOptimized(PreferenceUsers users, Symbol method, const Tokens& candidates,
                                           double required, double income, SelectedIds& selected)
{
    const FuzzyUsers fuzzyUsers = users == PreferenceUsers::First ? FuzzyUsers::First : FuzzyUsers::Second;
    Tokens offered;
    List<double> preferences;
    // Skipped candidates leave no gap, so positions in the choice refer to the offered list and
    // not to the candidates. If A is taken and B and C remain, position 1 means C.
    for (const Ref<IToken>& candidate : candidates) {
        if (!candidate || selected.Contains(candidate->Id()))
            continue;
        const double price = method == S_SOH ? (*GetPartEvaluateValue(*candidate, "SOH"_sym))[5]
                                             : (*GetPartEvaluateValue(*candidate, "DIST"_sym))[6];
        offered.push_back(candidate);
        preferences.push_back(fuzzy::CalculatePreference(fuzzyUsers, method, required, income, price));
    }

    const fuzzy::PreferenceChoice choice =
        fuzzy::ChooseByPreference(fuzzyUsers, std::span<const double>(preferences.data(), preferences.size()));
    // Writes through the part's own table, because GetPartEvaluateValue would return a copy and
    // the preference would be lost. Parts without a battery record are passed over.
    for (const std::size_t position : choice.recorded)
        if (const Ref<UserParamTable> params = offered[position]->UserParams())
            if (const Record battery = params->ValueOr("SOH"_sym))
                (*battery)[PREFERENCE_INDEX] = preferences[position];
    // Nothing is marked as selected in this case, and the null travels back as this visitor's
    // entry.
    if (!choice.chosen)
        return nullptr;
    const Ref<IToken> chosen = offered[*choice.chosen];
    selected.Add(chosen->Id());
    return chosen;
}

} // namespace quorvik::engine
