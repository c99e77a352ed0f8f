/*
 * Matches the users who visit a station with the batteries on offer there and books the sales.
 * SelectProductLogic sends the call to the first-user or second-user path; both draw visitors from
 * a pool in the ConsumerMarket, work out the health each one needs, choose products and finish in
 * sellFromLast, which takes buyers out of the pool. The lists of visitors, needs, car ages and
 * chosen products must stay parallel by index, with a null product for a visitor who found
 * nothing. The minimum-delta choosers share one SelectedIds set per call, so a product id goes to
 * one visitor at most. Initialize has to run first, because Market() throws without it.
 */
#include "base/number_text.h"
#include "base/text.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/consumer/consumer_settings.h"
#include "engine/plugins/consumer/fade_curves.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_model.h"

#include <algorithm>
#include <cmath>

namespace quorvik::engine {
namespace {

constexpr std::string_view FIRST_USE = "1stUse";
constexpr std::string_view SECOND_USE = "2ndUse";
// Allocation methods are compared as exact text. NINEFIVE applies to both kinds of user, while
// BASE is tested for second users only: first users get the smallest-surplus choice for any value
// but NINEFIVE, and second users with neither value go to SelectOptimizedLIBs2nd.
constexpr std::string_view NINE_FIVE = "NINEFIVE";
constexpr std::string_view BASE = "BASE";

// The band of health that a user who asks for a new battery gets first: the best of the nearly new ones.
constexpr double NEARLY_NEW_LOW = 95;
// Both ends belong to the band. CalcVisitorReqSoh turns a need above 100 into 99, which is also
// the lowest need that opens this band to a visitor, so a change to one of these figures affects
// the others.
constexpr double NEARLY_NEW_HIGH = 99;

/// A first user's fade curve by annual mileage, and whether its value is held at 100.
const FadeCurves::Curve& curveForMileage(double annualMileage)
{
    // The limits fall on different sides: 3900 still reads curve A, 3901 and 8299 read B, and 8300
    // already reads C.
    if (annualMileage <= 3900)
        return FadeCurves::A;
    return annualMileage < 8300 ? FadeCurves::B : FadeCurves::C;
}

// Health is the first figure of the "SOH" record. The record is dereferenced without a test, so
// the token must have one; the same holds for the "DIST" record in carAgeOf.
double healthOf(ConsumerModel& model, IToken& token)
{
    return (*model.GetPartEvaluateValue(token, "SOH"_sym))[0];
}

// Car age is the third figure of the "DIST" record, the same one that the retention logic compares
// with its age limit.
double carAgeOf(ConsumerModel& model, IToken& token)
{
    return (*model.GetPartEvaluateValue(token, "DIST"_sym))[2];
}

/// Visitors who found nothing leave the lists; the rest get their products from the last visitor to the first.
template <class Sell>
void sellFromLast(IAgentPlugIn::Tokens& chosen, ConsumerModel::Users& visitors, SlotSet<Ref<UserData>>& pool, Sell sell)
{
    // Going from the back lets RemoveAt drop entry i without shifting the entries still to come,
    // and removing from both lists keeps them parallel. With visitors U, V, W and a null product
    // for V, W is served first, V is dropped, and U is still at index 0. Afterwards both lists
    // hold buyers only, so a size needed for all visitors must be read before this call.
    for (int i = static_cast<int>(chosen.size()) - 1; i >= 0; --i) {
        if (!chosen[i]) {
            pool.Add(visitors[i]);
            chosen.RemoveAt(i);
            visitors.RemoveAt(i);
            continue;
        }
        sell(visitors[i], *chosen[i]);
        pool.Remove(visitors[i]);
        visitors[i]->SetUsing(true);
    }
}

} // namespace

/// A station's product unit says whether first or second users visit it.
IAgentPlugIn::Tokens ConsumerModel::SelectProductLogic(IModel& model, IAgent& agent, Symbol stationId,
                                                       const Tokens& offered)
{
    if (SetUseUnitParamsUser(agent, stationId) == FIRST_USE)
        return SelectProductLogic1st(model, agent, stationId, offered);
    return SelectProductLogic2nd(model, agent, stationId, offered);
}

// Reduces the setting to one of two values and stores nothing, in spite of its name. Anything
// other than the exact text "1stUse", an empty setting included, counts as second use.
std::string ConsumerModel::SetUseUnitParamsUser(const IAgent& agent, Symbol stationId)
{
    return std::string(getSelectUnitUserSetting(agent, stationId) == FIRST_USE ? FIRST_USE : SECOND_USE);
}

std::string ConsumerModel::getSelectUnitUserSetting(const IAgent& agent, Symbol stationId)
{
    // The product unit's own parameter comes first, and the general parameter set is asked only
    // when that one is absent. A parameter that is present but blank does not lead to the second
    // lookup.
    std::optional<ParameterValue> value =
        agent.GetAgentUnitParam(stationId, "SELECT_PRODUCT_UNIT"_sym, "UNIT_PARAMETER"_sym);
    if (!value)
        value = agent.GetAgentUnitParam(stationId, "PARAMETER_SET_UNIT"_sym, "USER_SET"_sym);
    return ConsumerSettings::Text(value);
}

// This goes through getUnitParameter, which looks in the route unit and then in the parameter set.
// The allocation method is therefore not read from the product unit that holds the user setting
// and the number of visitors.
std::string ConsumerModel::getAllocationMethodType(const IAgent& agent, Symbol stationId)
{
    return getUnitParameter(agent, stationId, "ALLOCATION_METHOD"_sym);
}

std::string ConsumerModel::getAgentUnitParameter(const IAgent& agent, Symbol stationId)
{
    return getUnitParameter(agent, stationId, "UNIT_PARAMETER"_sym);
}

/// Keeps the station's use-unit list without its first item; a station without one is asked again next time.
void ConsumerModel::setUseUnitParams(const IAgent& agent, Symbol stationId)
{
    const std::string text = getAgentUnitParameter(agent, stationId);
    // An empty text stores nothing, which is why the station is asked again. A text with one item
    // stores an empty list, and that still counts as present, so the station is not read again
    // until Initialize clears the table. "A,B,C" is kept as B and C.
    if (text.empty())
        return;
    List<std::string> items = Split(text, ',');
    items.RemoveAt(0);
    _use_params.Set(stationId, std::move(items));
}

/// At most one visitor per product on offer. A large pool sends a random few, a small one its first members.
ConsumerModel::Users ConsumerModel::chooseVisitors(const SlotSet<Ref<UserData>>& pool, const IAgent& agent,
                                                   Symbol stationId, int candidateCount)
{
    // A missing number of visitors counts as 0, so nobody comes. With 5 products on offer and 8
    // visitors set, 5 users are sent; with 3 set, 3 are sent. Null entries among the products
    // count towards the 5.
    const std::optional<int> visitors = ConsumerSettings::Integer(
        agent.GetAgentUnitParam(stationId, "SELECT_PRODUCT_UNIT"_sym, "NUMBER_OF_VISITORS"_sym), NUM_VISITORS);
    return collectVisitors(pool, std::min(candidateCount, visitors.value_or(0)));
}

// The random draw is used only when the pool holds more than twice the count, which leaves it
// plenty of distinct positions to find. For a count of 4, a pool of 9 is drawn at random and a
// pool of 8 gives its first 4. A count of 0 with users in the pool also takes the random branch,
// which then returns nobody.
ConsumerModel::Users ConsumerModel::collectVisitors(const SlotSet<Ref<UserData>>& population, int count)
{
    if (population.Count() > 2 * count)
        return selectRandomIndexConsumers(population, count);
    return selectTopIndexConsumers(population, count);
}

// The size is tested after a user has been taken, so a count of 0 would still return one user from
// a pool that has any. collectVisitors avoids this by sending such a pool to the random draw.
ConsumerModel::Users ConsumerModel::selectTopIndexConsumers(const SlotSet<Ref<UserData>>& pool, int count)
{
    Users taken;
    for (const Ref<UserData>& user : pool) {
        taken.push_back(user);
        if (static_cast<int>(taken.size()) >= count)
            break;
    }
    return taken;
}

/// Draws distinct positions below the last one, which is never drawn, and lists the users in pool order.
ConsumerModel::Users ConsumerModel::selectRandomIndexConsumers(const SlotSet<Ref<UserData>>& pool, int count)
{
    Randomizer& generator = *Market().Random;
    SlotSet<int> positions;
    // Repeated positions are absorbed by the set, so the loop runs until enough distinct ones are
    // found. It ends only if the pool has more than count members, which the test in
    // collectVisitors ensures. The generator belongs to the market and also creates the users and
    // redraws their use times, so one draw more or less here changes the random results that
    // follow.
    while (positions.Count() < count)
        positions.Add(generator.Next(0, pool.Count() - 1));
    Users taken;
    int position = 0;
    for (const Ref<UserData>& user : pool)
        if (positions.Contains(position++))
            taken.push_back(user);
    return taken;
}

/// First users take the product closest to what they need, each at most one, and redraw how long their next use
/// will be once they have bought.
IAgentPlugIn::Tokens ConsumerModel::SelectProductLogic1st(IModel& model, IAgent& agent, Symbol stationId,
                                                          const Tokens& candidates)
{
    // The list is read once per station and kept until the next Initialize, so a later change of
    // the station's parameter has no effect on a list already stored.
    if (!_use_params.Contains(stationId))
        setUseUnitParams(agent, stationId);
    ConsumerMarket& market = Market();
    Users visitors = chooseVisitors(market.Consumers, agent, stationId, static_cast<int>(candidates.size()));
    SelectedIds selected;
    const List<double> requiredSohs = GetVisitorSohs(visitors, "BOTH"_sym);
    const List<double> carAges = GetVisitorCarAge(visitors);
    Tokens chosen = getAllocationMethodType(agent, stationId) == NINE_FIVE
                        ? SelectMinimumDeltaPartsforrequiredSOH100(candidates, requiredSohs, carAges, selected)
                        : SelectMinimumDeltaParts(candidates, requiredSohs, carAges, selected);

    // The line starts with the clock and the number of users in the pool who did not come. This
    // has to be written before sellFromLast, which shortens the visitors list and takes buyers out
    // of the pool. Each sale then adds one entry, from the last buyer to the first, and the buffer
    // is cleared once the line has been handed over, so the next visit starts afresh.
    _sb += NumberText(model.SystemClock()) + "," +
           std::to_string(market.Consumers.Count() - static_cast<int>(visitors.size()));
    const std::string country = UserCountry(agent);
    sellFromLast(chosen, visitors, market.Consumers, [&](const Ref<UserData>& user, IToken& product) {
        Consumer buyer(user);
        product.SetOption(user);
        // The product gets the use days the buyer came with, the same ones that went into the
        // required health. UpdateConsumerUseTime must follow, or the product would work for the
        // length of the next use. The statistics entry is built last and shows the user's values
        // as they stand after the update.
        product.SetWorktime(buyer.UseDays());
        buyer.UpdateConsumerUseTime(country, *market.Random);
        DigitChange(product, 6);
        _sb += "," + CreateConsumberProductString(user->Values(), product);
    });
    _sb += "\n";
    model.AddStatisticalResult("Visitors"_sym, _sb);
    _sb.clear();
    return chosen;
}

List<double> ConsumerModel::GetVisitorSohs(const Users& visitors, Symbol method)
{
    List<double> required;
    for (const Ref<UserData>& visitor : visitors)
        required.push_back(CalcVisitorReqSoh(Consumer(visitor), method));
    return required;
}

List<double> ConsumerModel::GetVisitorCarAge(const Users& visitors)
{
    List<double> ages;
    for (const Ref<UserData>& visitor : visitors)
        ages.push_back(Consumer(visitor).RequireCarAge());
    return ages;
}

/// The health a first user needs at the start: what the longest trip needs, plus what the use will take. A need
/// above 100 is taken as 99.
double ConsumerModel::CalcVisitorReqSoh(const Consumer& user, Symbol method)
{
    // A method other than these two gives a need of 0, which a battery of any health from 0 up
    // satisfies.
    if (method != S_SOH && method != S_BOTH)
        return 0;
    // A longest trip that needs 70 and a use that costs 20 give a need of 90. With 95 and 12 the
    // sum is 107, which no battery could meet, so 99 is returned. A sum of exactly 100 stays 100.
    const double required = LOWESTSOH(user) + DSOH(100, user);
    return required > 100 ? 99 : required;
}

double ConsumerModel::LOWESTSOH(const Consumer& user)
{
    // A longest trip of 399 needs a health of 70, since 399 / 570 is 0.7. From 570 upwards the
    // result stays at 100.
    return std::min(100.0, user.MaximumMileage() / 570 * 100);
}

/// The health lost over the user's use days, on the curve of the user's mileage, starting where the curve is at s.
double ConsumerModel::DSOH(double soh, const Consumer& user)
{
    const FadeCurves::Curve& curve = curveForMileage(user.AnnualMileage());
    // AgeAt turns the health into a point on the curve's time axis, so that the use days can be
    // added to it and the curve read again at the end. If the curve then stands at 82, the loss is
    // 18. The loss is counted from 100, which is the health CalcVisitorReqSoh passes in.
    const double startAge = soh > 0 ? FadeCurves::AgeAt(curve, soh) : 0;
    const double end = FadeCurves::CappedValue(curve, startAge + user.UseDays());
    return 100 - end;
}

// Visitors choose in list order and each choice is marked in selected at once, so an earlier
// visitor can take the product that would have suited a later one better. A null is pushed for a
// visitor without a match to keep the positions aligned.
IAgentPlugIn::Tokens ConsumerModel::SelectMinimumDeltaParts(const Tokens& candidates, const List<double>& requiredSohs,
                                                            const List<double>& carAges, SelectedIds& selected)
{
    Tokens chosen;
    for (std::size_t i = 0; i < requiredSohs.size(); ++i)
        chosen.push_back(SelectTargetPart(candidates, requiredSohs[i], carAges[i], selected));
    return chosen;
}

Ref<IToken> ConsumerModel::SelectTargetPart(const Tokens& candidates, double requiredSoh, double carAge,
                                            SelectedIds& selected)
{
    Ref<IToken> current;
    for (const Ref<IToken>& candidate : candidates) {
        if (!candidate || selected.Contains(candidate->Id()))
            continue;
        if (IsTargetPart(current, *candidate, requiredSoh, carAge))
            current = candidate;
    }
    if (current)
        selected.Add(current->Id());
    return current;
}

/// The battery with the smallest surplus over the need, in a car no older than accepted and at least as old as the
/// choice so far.
bool ConsumerModel::IsTargetPart(const Ref<IToken>& current, IToken& candidate, double requiredSoh, double carAge)
{
    // Take a need of 80, an accepted car age of 5 and a current choice with health 90 and age 3. A
    // battery of 85 in a car aged 2 is closer but younger, so the choice stays; one of 84 in a car
    // aged 4 replaces it. Because both conditions must hold, the result can depend on the order of
    // the candidates.
    const double surplus = healthOf(*this, candidate) - requiredSoh;
    const double ageOver = carAgeOf(*this, candidate) - carAge;
    if (surplus < 0 || ageOver > 0)
        return false;
    if (!current)
        return true;
    const double currentSurplus = healthOf(*this, *current) - requiredSoh;
    const double currentAgeOver = carAgeOf(*this, *current) - carAge;
    if (currentSurplus < 0 || currentAgeOver > 0)
        return true;
    if (surplus >= currentSurplus)
        return false;
    return currentAgeOver <= ageOver;
}

IAgentPlugIn::Tokens ConsumerModel::SelectMinimumDeltaPartsforrequiredSOH100(const Tokens& candidates,
                                                                             const List<double>& requiredSohs,
                                                                             const List<double>& carAges,
                                                                             SelectedIds& selected)
{
    Tokens chosen;
    for (std::size_t i = 0; i < requiredSohs.size(); ++i) {
        // A need of 99 or more would rule out a battery of 97 in SelectTargetPart, so such
        // visitors are offered the band from 95 to 99 while an unselected battery in it remains.
        // retentionExist does not look at car age: a visitor sent to the band whose accepted age
        // rules out its cars gets null, with no second try among the other products.
        const bool nearlyNew =
            requiredSohs[i] >= 99 && retentionExist(NEARLY_NEW_LOW, NEARLY_NEW_HIGH, candidates, "SOH"_sym, selected);
        chosen.push_back(nearlyNew
                             ? SelectTargetProductforrequiredSOH100(candidates, requiredSohs[i], carAges[i], selected)
                             : SelectTargetPart(candidates, requiredSohs[i], carAges[i], selected));
    }
    return chosen;
}

Ref<IToken> ConsumerModel::SelectTargetProductforrequiredSOH100(const Tokens& candidates, double requiredSoh,
                                                                double carAge, SelectedIds& selected)
{
    Ref<IToken> current;
    for (const Ref<IToken>& candidate : candidates) {
        if (!candidate)
            continue;
        if (!(NEARLY_NEW_LOW <= healthOf(*this, *candidate) && healthOf(*this, *candidate) <= NEARLY_NEW_HIGH))
            continue;
        if (selected.Contains(candidate->Id()))
            continue;
        if (IsTargetPartforrequiredSOH(current, *candidate, requiredSoh, carAge))
            current = candidate;
    }
    if (current)
        selected.Add(current->Id());
    return current;
}

/// The nearly new battery with the smallest shortfall, in a car no older than accepted.
bool ConsumerModel::IsTargetPartforrequiredSOH(const Ref<IToken>& current, IToken& candidate, double requiredSoh,
                                               double carAge)
{
    // Here the need lies above the battery's health, so the difference is turned round. For a need
    // of 99, a battery of 98 falls short by 1 and beats one of 96 that falls short by 3, provided
    // its car is at least as old as that of the current choice.
    const double shortfall = requiredSoh - healthOf(*this, candidate);
    const double ageOver = carAgeOf(*this, candidate) - carAge;
    if (shortfall < 0 || ageOver > 0)
        return false;
    if (!current)
        return true;
    const double currentShortfall = requiredSoh - healthOf(*this, *current);
    const double currentAgeOver = carAgeOf(*this, *current) - carAge;
    if (currentShortfall < 0 || currentAgeOver > 0)
        return true;
    if (shortfall >= currentShortfall)
        return false;
    return currentAgeOver <= ageOver;
}

// Only the first figure of the record is compared, and both limits are included. Products already
// selected do not count, so the answer can change from one visitor to the next within a call.
bool ConsumerModel::retentionExist(double low, double high, const Tokens& candidates, Symbol key,
                                   const SelectedIds& selected)
{
    for (const Ref<IToken>& candidate : candidates) {
        if (!candidate)
            continue;
        const bool inBand =
            low <= (*GetPartEvaluateValue(*candidate, key))[0] && (*GetPartEvaluateValue(*candidate, key))[0] <= high;
        if (inBand && !selected.Contains(candidate->Id()))
            return true;
    }
    return false;
}

/// The buyer's figures, the part's name and its records, as the statistics line lists a sale.
std::string ConsumerModel::CreateConsumberProductString(const List<double>& user, IToken& token) const
{
    // The entry has the form a/b-Name&Key/x/y: the user's values, the part name, then one "&"
    // group per record. A token without a parameter table ends after the name.
    std::string text = DoubleArrayToString(user, "/") + "-" + token.PartName().Text();
    if (const Ref<UserParamTable> params = token.UserParams())
        text += CreatePartString(*params);
    return text;
}

std::string ConsumerModel::CreatePartString(const UserParamTable& params)
{
    std::string text;
    for (const auto& [key, record] : params)
        text += "&" + key.Text() + "/" + DoubleArrayToString(*record, "/");
    return text;
}

std::string ConsumerModel::DoubleArrayToString(const List<double>& values, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += separator;
        text += NumberText(values[i]);
    }
    return text;
}

/// Second users take a used battery for as long as it stays above the health they accept.
IAgentPlugIn::Tokens ConsumerModel::SelectProductLogic2nd(IModel&, IAgent& agent, Symbol stationId,
                                                          const Tokens& candidates)
{
    if (!_use_params.Contains(stationId))
        setUseUnitParams(agent, stationId);
    ConsumerMarket& market = Market();
    Users visitors = chooseVisitors(market.Consumers2, agent, stationId, static_cast<int>(candidates.size()));
    SelectedIds selected;
    const Symbol soh(S_SOH);
    // A visitor's need includes the loss over the usable period set at the last purchase, so it
    // has to be worked out before the sales below overwrite that period.
    const List<double> required = GetVisitorSohs2(&agent, visitors, soh);
    const std::string allocation = getAllocationMethodType(agent, stationId);
    Tokens chosen;
    if (allocation == NINE_FIVE)
        chosen = SelectMinimumDeltaSOHPartsforrequiredSOH100(soh, candidates, required, selected);
    else if (allocation == BASE)
        chosen = SelectMinimumDeltaSOHParts(soh, candidates, required, selected);
    else
        chosen = SelectOptimizedLIBs2nd(soh, candidates, required, selected, getAnnuAlIncomes(visitors));

    sellFromLast(chosen, visitors, market.Consumers2, [&](const Ref<UserData>& user, IToken& product) {
        SecondConsumer buyer(user);
        // The usable period depends on the health of the battery actually bought, so it can be set
        // only after the choice. It is stored on the buyer before being read back as the product's
        // work time, and DSOH2 uses it at the household's next visit.
        const double lowest = LOWESTSOH2(&agent, buyer);
        const double health = healthOf(*this, product);
        buyer.SetUsablePeriod(STOPSOH(lowest, buyer, health));
        product.SetOption(user);
        product.SetWorktime(buyer.UsablePeriod());
        DigitChange(product, 6);
    });
    return chosen;
}

List<double> ConsumerModel::GetVisitorSohs2(const IAgent* agent, const Users& visitors, Symbol method)
{
    List<double> required;
    for (const Ref<UserData>& visitor : visitors)
        required.push_back(CalcVisitorReqSoh2(agent, SecondConsumer(visitor), method));
    return required;
}

double ConsumerModel::CalcVisitorReqSoh2(const IAgent* agent, const SecondConsumer& user, Symbol method)
{
    if (method != S_SOH)
        return 0;
    // The sum is not limited as it is for first users. A need above 100 therefore finds nothing in
    // the smallest-surplus choice, but it can still be served from the nearly new band.
    return LOWESTSOH2(agent, user) + DSOH2(100, user);
}

/// The health below which a household's battery no longer covers its days of second use.
double ConsumerModel::LOWESTSOH2(const IAgent*, const SecondConsumer& user)
{
    // 3650 days of second use give 1,000,000 / 54,750 / 25.4 * 100, about 71.9. Twice as many days
    // halve the result.
    return 1'000'000 / (user.SecondUseDays() * 15) / 25.4 * 100;
}

/// What the battery loses over the household's last period of use, read on the household's curve at that period. A
/// household that has not used one yet loses nothing.
double ConsumerModel::DSOH2(double soh, const SecondConsumer& user)
{
    const double period = user.UsablePeriod();
    if (!(period > 0))
        return soh - 100;
    return soh - FadeCurves::CappedValue(FadeCurves::ForHouseholdUse(user.HouseholdNumberUse()), period);
}

/// The days the household's curve takes to fall from the battery's health to the lowest it accepts, within its days
/// of second use; a battery already below that lasts no days.
double ConsumerModel::STOPSOH(double lowest, const SecondConsumer& user, double soh)
{
    const FadeCurves::Curve& curve = FadeCurves::ForHouseholdUse(user.HouseholdNumberUse());
    // Both ages are read on the same curve, so their difference is the time between the two
    // healths. If the curve reaches 80 at day 1500 and 60 at day 4000, the period is 2500 days,
    // cut to 2000 for a household with 2000 days of second use. A battery below the lowest health
    // gives a negative difference, which becomes 0.
    const double period = FadeCurves::AgeAt(curve, lowest) - FadeCurves::AgeAt(curve, soh);
    return std::max(0.0, std::min(period, user.SecondUseDays()));
}

List<double> ConsumerModel::getAnnuAlIncomes(const Users& users, std::string_view)
{
    List<double> incomes;
    for (const Ref<UserData>& user : users)
        incomes.push_back(Stakeholder(user).AnnualIncome());
    return incomes;
}

IAgentPlugIn::Tokens ConsumerModel::SelectMinimumDeltaSOHParts(Symbol key, const Tokens& candidates,
                                                               const List<double>& required, SelectedIds& selected)
{
    Tokens chosen;
    for (const double requirement : required)
        chosen.push_back(SelectTargetPart(key, candidates, requirement, selected));
    return chosen;
}

// Unlike the overload for first users, this choice takes no account of car age, so the health
// record alone decides.
Ref<IToken> ConsumerModel::SelectTargetPart(Symbol key, const Tokens& candidates, double required,
                                            SelectedIds& selected)
{
    Ref<IToken> current;
    for (const Ref<IToken>& candidate : candidates) {
        if (!candidate || selected.Contains(candidate->Id()))
            continue;
        if (IsTargetPart(key, current, *candidate, required))
            current = candidate;
    }
    if (current)
        selected.Add(current->Id());
    return current;
}

/// The smallest surplus over the requirement; the earlier of equals.
bool ConsumerModel::IsTargetPart(Symbol key, const Ref<IToken>& current, IToken& candidate, double required)
{
    const Symbol compared = recordKeyOf(key);
    const double surplus = (*GetPartEvaluateValue(candidate, compared))[0] - required;
    if (surplus < 0)
        return false;
    if (!current)
        return true;
    const double currentSurplus = (*GetPartEvaluateValue(*current, compared))[0] - required;
    if (currentSurplus < 0)
        return true;
    return surplus < currentSurplus;
}

IAgentPlugIn::Tokens ConsumerModel::SelectMinimumDeltaSOHPartsforrequiredSOH100(Symbol key, const Tokens& candidates,
                                                                                const List<double>& required,
                                                                                SelectedIds& selected)
{
    Tokens chosen;
    for (const double requirement : required) {
        // The choice between the two paths is made anew for each visitor. Once the nearly new
        // batteries are taken, later visitors with the same high need fall back to
        // SelectTargetPart, where only a battery that meets the need in full will do.
        const bool nearlyNew =
            requirement >= 99 && retentionExist(NEARLY_NEW_LOW, NEARLY_NEW_HIGH, candidates, key, selected);
        chosen.push_back(nearlyNew ? SelectTargetPartforrequiredSOH100(key, candidates, requirement, selected)
                                   : SelectTargetPart(key, candidates, requirement, selected));
    }
    return chosen;
}

Ref<IToken> ConsumerModel::SelectTargetPartforrequiredSOH100(Symbol key, const Tokens& candidates, double required,
                                                             SelectedIds& selected)
{
    Ref<IToken> current;
    for (const Ref<IToken>& candidate : candidates) {
        if (!candidate)
            continue;
        if (!(NEARLY_NEW_LOW <= (*GetPartEvaluateValue(*candidate, key))[0] &&
              (*GetPartEvaluateValue(*candidate, key))[0] <= NEARLY_NEW_HIGH))
            continue;
        if (selected.Contains(candidate->Id()))
            continue;
        if (IsTargetPartforrequiredSOH100(key, current, *candidate, required))
            current = candidate;
    }
    if (current)
        selected.Add(current->Id());
    return current;
}

/// The smallest shortfall, that is the healthiest of the nearly new; the earlier of equals.
bool ConsumerModel::IsTargetPartforrequiredSOH100(Symbol key, const Ref<IToken>& current, IToken& candidate,
                                                  double required)
{
    const Symbol compared = recordKeyOf(key);
    // The caller lets through only needs of at least 99 and healths of at most 99, so the
    // shortfall is not negative there. For a need of 103, batteries of 96 and 98 fall short by 7
    // and 5, and the second is chosen.
    const double shortfall = required - (*GetPartEvaluateValue(candidate, compared))[0];
    if (shortfall < 0)
        return false;
    if (!current)
        return true;
    const double currentShortfall = required - (*GetPartEvaluateValue(*current, compared))[0];
    if (currentShortfall < 0)
        return true;
    return shortfall < currentShortfall;
}

} // namespace quorvik::engine
