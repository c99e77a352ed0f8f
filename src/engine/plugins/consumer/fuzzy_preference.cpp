/*
 * Scores how well a product suits a user and then picks one product from a row of such scores.
 * CalculatePreference grades requirement, income and price against low, middle and high sets,
 * looks up an output class for each combination, and hands classes and strengths to
 * CalculateCenterofGravity, which divides the summed moments by the summed areas. The first-user
 * and second-user entry points differ only in the breakpoints for a health requirement.
 * ChooseByPreference is a separate step that works on scores already computed.
 */
#include "engine/plugins/consumer/fuzzy_preference.h"

#include "base/errors.h"

#include <algorithm>
#include <array>
#include <limits>

namespace quorvik::engine::fuzzy {

namespace {

/// The three breakpoints of an input's low, middle and high sets.
struct Breakpoints
{
    // The breakpoints must rise strictly, because both membership functions divide by p1 - p0 and
    // by p2 - p1.
    double p0;
    double p1;
    double p2;
};

constexpr Breakpoints FIRST_USERS_HEALTH{50, 75, 100};
// Lies lower than the first users' scale, so the same figure counts as a stricter demand: 60 is
// 0.6 low and 0.4 middle for a first user but fully middle here.
constexpr Breakpoints SECOND_USERS_HEALTH{40, 60, 80};
constexpr Breakpoints REQUIRED_DAYS{1825, 3650, 5475};
constexpr Breakpoints ANNUAL_INCOME{100, 350, 1000};
constexpr Breakpoints PRICE{13000, 16500, 20000};

constexpr int SET_LOW = 0;
constexpr int SET_MIDDLE = 1;
constexpr int SET_COUNT = 3;
constexpr int RULE_COUNT = SET_COUNT * SET_COUNT * SET_COUNT;

/// Output class by requirement set, income set and price set: a higher requirement or price is liked less, a higher
/// income more.
constexpr std::array<std::array<std::array<int, SET_COUNT>, SET_COUNT>, SET_COUNT> RULES{{
    {{{2, 1, 0}, {3, 2, 1}, {4, 3, 2}}},
    {{{1, 1, 0}, {2, 2, 1}, {3, 3, 2}}},
    {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
}};

// Where each output class's triangle begins; its centre lies one further.
constexpr double CLASS0_OFFSET = -3;
constexpr double CLASS1_OFFSET = -2;
constexpr double CLASS2_OFFSET = -1;
constexpr double CLASS3_OFFSET = 0;
constexpr double DEFAULT_CLASS_OFFSET = 1;

// The output triangle is sampled at 0, 0.1, ..., 1.9; the step is added up rather than multiplied so that the
// samples fall where they always have.
constexpr double SAMPLE_STEP = 0.1;
constexpr double TRIANGLE_WIDTH = 2;

// The triangle rises to 1 at t = 1, falls back towards 0, and is cut flat at the strength. A
// negative strength lies below the whole triangle, so it is returned for each sample and makes the
// area negative.
double cutTriangle(double t, double strength)
{
    const double triangle = t < 1 ? t : TRIANGLE_WIDTH - t;
    return std::min(triangle, strength);
}

// Strength 1 gives about 1 and strength 0.5 about 0.75, since the cut removes only the tip.
double sampledArea(double strength)
{
    double area = 0;
    for (double t = 0; t < TRIANGLE_WIDTH; t += SAMPLE_STEP)
        area += cutTriangle(t, strength) * SAMPLE_STEP;
    return area;
}

// Must use the same samples as sampledArea, so that moment over area lands on the triangle's
// centre: with a positive strength, offset -3 gives about -2.
double sampledMoment(double offset, double strength)
{
    double moment = 0;
    for (double t = 0; t < TRIANGLE_WIDTH; t += SAMPLE_STEP)
        moment += (t + offset) * cutTriangle(t, strength) * SAMPLE_STEP;
    return moment;
}

// Outside the breakpoints the degree stays at 0 or 1. Neighbouring sets overlap so that the three
// degrees add up to 1: an income of 225 on the scale 100, 350, 1000 is 0.5 low, 0.5 middle and 0
// high.
double bounded(const Breakpoints& b, double x, int set)
{
    if (set == SET_LOW) {
        if (x < b.p0)
            return 1;
        if (x > b.p1)
            return 0;
        return 1 - (x - b.p0) / (b.p1 - b.p0);
    }
    if (set == SET_MIDDLE) {
        if (x < b.p0 || x > b.p2)
            return 0;
        if (x < b.p1)
            return (x - b.p0) / (b.p1 - b.p0);
        return (b.p2 - x) / (b.p2 - b.p1);
    }
    if (x < b.p1)
        return 0;
    if (x > b.p2)
        return 1;
    return (x - b.p1) / (b.p2 - b.p1);
}

// Has the slopes of bounded but extends them past the breakpoints, so a degree can leave the range
// 0 to 1. On the days scale, 3650 gives 0, 1 and 0, while 1825 gives 1, 0 and -1.
double linear(const Breakpoints& b, double x, int set)
{
    if (set == SET_LOW)
        return 1 - (x - b.p0) / (b.p1 - b.p0);
    if (set == SET_MIDDLE)
        return x < b.p1 ? (x - b.p0) / (b.p1 - b.p0) : (b.p2 - x) / (b.p2 - b.p1);
    return (x - b.p1) / (b.p2 - b.p1);
}

// The kind of user matters only under the health method; days are graded on one scale for both.
double requirementDegree(FuzzyUsers users, Symbol method, double requirement, int set)
{
    if (method != HEALTH_METHOD)
        return CalculateMemberA2(requirement, set);
    return users == FuzzyUsers::First ? CalculateMemberA(requirement, set) : CalculateMemberAsecond(requirement, set);
}

} // namespace

double CalculateMemberA(double requirement, int set)
{
    return bounded(FIRST_USERS_HEALTH, requirement, set);
}

double CalculateMemberAsecond(double requirement, int set)
{
    return bounded(SECOND_USERS_HEALTH, requirement, set);
}

double CalculateMemberA2(double requirement, int set)
{
    return linear(REQUIRED_DAYS, requirement, set);
}

double CalculateMemberB(double income, int set)
{
    return bounded(ANNUAL_INCOME, income, set);
}

double CalculateMemberC(double price, int set)
{
    return bounded(PRICE, price, set);
}

int WhichMembershipFunction(int i, int j, int k)
{
    // The table's own indexing is unchecked, so a bad set is rejected here, whereas the degree
    // functions take an unknown index as the high set.
    const auto index = [](int set) {
        if (set < 0 || set >= SET_COUNT)
            throw IndexError(fmt::format("No fuzzy set {}.", set));
        return static_cast<std::size_t>(set);
    };
    return RULES[index(i)][index(j)][index(k)];
}

double selectFunction0_MembershipD(double strength)
{
    return sampledArea(strength);
}

double selectFunction1_MembershipD(double strength)
{
    return sampledArea(strength);
}

double selectFunction2_MembershipD(double strength)
{
    return sampledArea(strength);
}

double selectFunction3_MembershipD(double strength)
{
    return sampledArea(strength);
}

double selectFunctionDefault_MembershipD(double strength)
{
    return sampledArea(strength);
}

double selectFunction0(double strength)
{
    return sampledMoment(CLASS0_OFFSET, strength);
}

double selectFunction1(double strength)
{
    return sampledMoment(CLASS1_OFFSET, strength);
}

double selectFunction2(double strength)
{
    return sampledMoment(CLASS2_OFFSET, strength);
}

double selectFunction3(double strength)
{
    return sampledMoment(CLASS3_OFFSET, strength);
}

double selectFunctionDefault(double strength)
{
    return sampledMoment(DEFAULT_CLASS_OFFSET, strength);
}

double CalculateAreaofMembershipD(int outputClass, double strength)
{
    switch (outputClass) {
    case 0:
        return selectFunction0_MembershipD(strength);
    case 1:
        return selectFunction1_MembershipD(strength);
    case 2:
        return selectFunction2_MembershipD(strength);
    case 3:
        return selectFunction3_MembershipD(strength);
    default:
        return selectFunctionDefault_MembershipD(strength);
    }
}

double CalculateAreaofMembershipDconsideringPosition(int outputClass, double strength)
{
    switch (outputClass) {
    case 0:
        return selectFunction0(strength);
    case 1:
        return selectFunction1(strength);
    case 2:
        return selectFunction2(strength);
    case 3:
        return selectFunction3(strength);
    default:
        return selectFunctionDefault(strength);
    }
}

// Two rules of strength 0.5 with classes 2 and 3 have areas of 0.75 each and moments of 0 and
// 0.75, so the result is about 0.5.
double CalculateCenterofGravity(std::span<const int> classes, std::span<const double> strengths)
{
    if (classes.size() != strengths.size())
        throw ArgumentError("Every fuzzy rule needs a class and a strength.");
    double areas = 0;
    for (std::size_t rule = 0; rule < classes.size(); ++rule)
        areas += CalculateAreaofMembershipD(classes[rule], strengths[rule]);
    double moments = 0;
    for (std::size_t rule = 0; rule < classes.size(); ++rule)
        moments += CalculateAreaofMembershipDconsideringPosition(classes[rule], strengths[rule]);
    // Also reached with empty spans, where the division would have nothing to divide.
    if (areas == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return moments / areas;
}

// A first user with health requirement 50, income 1000 and price 13000 fires only the rule (0, 2,
// 0) at strength 1; its class 4 gives a preference of about 2.
double CalculatePreference(FuzzyUsers users, Symbol method, double requirement, double income, double price)
{
    std::array<int, RULE_COUNT> classes{};
    std::array<double, RULE_COUNT> strengths{};
    std::size_t rule = 0;
    for (int i = 0; i < SET_COUNT; ++i) {
        for (int j = 0; j < SET_COUNT; ++j) {
            for (int k = 0; k < SET_COUNT; ++k) {
                const double r = requirementDegree(users, method, requirement, i);
                const double y = CalculateMemberB(income, j);
                const double c = CalculateMemberC(price, k);
                // The weakest degree limits the rule, however well the other two inputs fit.
                strengths.at(rule) = std::min({r, y, c});
                classes.at(rule) = WhichMembershipFunction(i, j, k);
                ++rule;
            }
        }
    }
    return CalculateCenterofGravity(classes, strengths);
}

double CalculatePreferencebyFuzzy(Symbol method, double requirement, double income, double price)
{
    return CalculatePreference(FuzzyUsers::First, method, requirement, income, price);
}

double CalculatePreferencebyFuzzy2nd(Symbol method, double requirement, double income, double price)
{
    return CalculatePreference(FuzzyUsers::Second, method, requirement, income, price);
}

// For first users, 0.5, -0.2, 0.1 chooses position 2: -0.2 loses to 0.5, then 0.1 beats -0.2,
// although position 0 has the highest score.
PreferenceChoice ChooseByPreference(FuzzyUsers users, std::span<const double> preferences)
{
    PreferenceChoice choice;
    if (preferences.empty())
        return choice;
    choice.chosen = 0;
    // Each product is weighed against the one offered before it, not against the best so far.
    for (std::size_t q = 1; q < preferences.size(); ++q) {
        // Written as a negated comparison so that a NaN on either side skips the product; on a tie
        // the later product wins.
        if (!(preferences[q] >= preferences[q - 1]))
            continue;
        if (users == FuzzyUsers::First && !(preferences[q] > FIRST_USERS_THRESHOLD))
            continue;
        choice.chosen = q;
        if (users == FuzzyUsers::First)
            choice.recorded.push_back(q);
    }
    // Position 0 skips the threshold test in the loop, so it is tested here once no later product
    // has replaced it.
    if (users == FuzzyUsers::First && choice.chosen == 0 && preferences[0] <= FIRST_USERS_THRESHOLD)
        choice.chosen.reset();
    return choice;
}

} // namespace quorvik::engine::fuzzy
