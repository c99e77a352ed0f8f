/*
 * Draws the figures of new market users at random and packs them for the classes that read them. A
 * new first or second user reads the agent's country, takes Norway's tables or the default ones by
 * it, and hands six values in a fixed order to a shared UserData. The accessors find each value by
 * its position, so the lists built here and those indexes must change together. All draws advance
 * the one generator passed in, so adding, dropping or reordering a draw shifts the figures drawn
 * after it.
 */
#include "engine/plugins/consumer/stakeholder.h"

#include "base/errors.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/support/randomizer.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace quorvik::engine {
namespace {

// Every conversion from years to days uses this factor, so leap days do not count.
constexpr double DAYS_PER_YEAR = 365;

/// A band of a banded draw: taken when the first draw lies below `bound`; its whole part is drawn from [low, high).
struct DrawBand
{
    // Cumulative share, not the band's own: bounds of 0.12 and 0.29 give the second band 17 % of
    // the draws. Bounds must therefore rise along a table.
    double bound;
    int low;
    int high;
};

/// A band with no whole part: the result is the fraction alone.
constexpr int NO_WHOLE_PART = -1;

/// Picks the band by one draw, then draws the fraction and the whole part, in that order.
template <std::size_t N>
double drawBandedWithFraction(Randomizer& generator, const std::array<DrawBand, N>& bands)
{
    // Both draws are made before the band is known, so a band without a whole part uses two draws
    // and any other uses three.
    const double pick = generator.NextDouble();
    const double fraction = generator.NextDouble();
    for (std::size_t i = 0; i < N; ++i) {
        const DrawBand& band = bands[i];
        // The last band is taken without looking at its bound, so a pick that passes all earlier
        // bounds still finds a band.
        if (i + 1 < N && !(pick < band.bound))
            continue;
        if (band.low == NO_WHOLE_PART)
            return fraction;
        return generator.Next(band.low, band.high) + fraction;
    }
    return fraction;
}

// Same choice of band, but the result is a whole number and always costs two draws. The table
// needs at least one band, as the last one is read by N - 1.
template <std::size_t N>
double drawBandedWhole(Randomizer& generator, const std::array<DrawBand, N>& bands)
{
    const double pick = generator.NextDouble();
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (pick < bands[i].bound)
            return generator.Next(bands[i].low, bands[i].high);
    return generator.Next(bands[N - 1].low, bands[N - 1].high);
}

/// The radius of the polar method from one draw; the angle is the caller's second draw.
double normalRadius(Randomizer& generator)
{
    // The logarithm of a draw between 0 and 1 is negative, so the factor -2 makes the root real. A
    // draw of 0 would make the radius infinite, hence the guarded draw.
    return std::sqrt(-2 * std::log(DrawForLogarithm(generator)));
}

// A pick of 0.2 passes 0.12 and stays below 0.29, so the whole part comes from 250 to 349; with
// 300 and a fraction of 0.5 the result is 300.5.
double longestMileageDefault(Randomizer& generator)
{
    static constexpr std::array<DrawBand, 5> BANDS{
        {{0.12, 200, 250}, {0.29, 250, 350}, {0.52, 350, 450}, {0.75, 450, 550}, {1, 550, 650}}};
    return drawBandedWithFraction(generator, BANDS);
}

// A pick below 0.06 gives a value under 1, the fraction alone.
double longestMileageNorway(Randomizer& generator)
{
    static constexpr std::array<DrawBand, 6> BANDS{
        {{0.06, NO_WHOLE_PART, NO_WHOLE_PART}, {0.29, 1, 2}, {0.45, 3, 4}, {0.65, 5, 9}, {0.82, 10, 19}, {1, 20, 49}}};
    return drawBandedWithFraction(generator, BANDS);
}

double annualMileageNorway(Randomizer& generator)
{
    static constexpr std::array<DrawBand, 5> BANDS{
        {{0.11, 0, 5000}, {0.3, 5001, 9999}, {0.57, 10001, 14999}, {0.98, 15001, 19999}, {1, 20001, 29999}}};
    return drawBandedWithFraction(generator, BANDS);
}

/// Log-normal, about 6,000 km a year at the median.
double annualMileageDefault(Randomizer& generator)
{
    const double radius = normalRadius(generator);
    const double angle = generator.NextDouble();
    // The exponent is normal with mean 8.6949 and deviation 0.8698, so the result is always
    // positive. Radius 1 and angle 0.25 make the sine 1 and give exp(9.5647), about 14,250.
    return std::exp(8.6949 + 0.8698 * radius * std::sin(2 * std::numbers::pi * angle));
}

double useDaysNorway(Randomizer& generator)
{
    static constexpr std::array<DrawBand, 5> BANDS{
        {{0.29, 0, 3}, {0.66, 4, 7}, {0.75, 8, 11}, {0.76, 12, 15}, {1, 16, 19}}};
    // The bands are in years: a pick of 0.5 takes 4 to 6 whole years, and 5 with a fraction of
    // 0.25 becomes 5.25 * 365 = 1916.25 days.
    return drawBandedWithFraction(generator, BANDS) * DAYS_PER_YEAR;
}

/// About five years, never none.
double useDaysDefault(Randomizer& generator)
{
    // A result of zero or less is thrown away and both draws are repeated, so the number of draws
    // is not fixed. It takes a radius above about 4.52 to get there, as 1.106375464 times that
    // reaches 5.
    for (;;) {
        const double radius = normalRadius(generator);
        const double angle = generator.NextDouble();
        const double years = 5 + 1.106375464 * radius * std::cos(2 * std::numbers::pi * angle);
        if (years > 0)
            return years * DAYS_PER_YEAR;
    }
}

/// A household band: taken when the drawn percentile is at most `bound`.
struct HouseholdBand
{
    double bound;
    double household;
    double houseUseSum;
};

// The bounds are percentiles from 0 to 100, unlike the shares from 0 to 1 in the other tables.
// Household values must stay distinct within a table, because the sum is later looked up by them.
constexpr std::array<HouseholdBand, 6> HOUSEHOLD_DEFAULT{{{0.3, 10.6, 24.4238},
                                                          {14.8, 13.1, 23.1975},
                                                          {40.0, 15.8, 21.8595},
                                                          {80.5, 16.8, 21.3629},
                                                          {91.7, 18.5, 20.5299},
                                                          {100, 22.2, 18.7493}}};
constexpr std::array<HouseholdBand, 5> HOUSEHOLD_NORWAY{
    {{0.3, 41.5, 10.7}, {14.8, 58.0, 5.4}, {40.0, 63.3, 3.9}, {80.5, 72.0, 1.9}, {100, 80.9, 0.5}}};

// Returns a reference into the table, which is valid for the whole run because the tables are
// constants of namespace scope. The bound is inclusive and the percentile whole: 0 takes the first
// band, 14 the second and 15 the third.
template <std::size_t N>
const HouseholdBand& drawHousehold(Randomizer& generator, const std::array<HouseholdBand, N>& bands)
{
    const int percentile = generator.Next(0, 99);
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (percentile <= bands[i].bound)
            return bands[i];
    return bands[N - 1];
}

const HouseholdBand& householdUseDefault(Randomizer& generator)
{
    return drawHousehold(generator, HOUSEHOLD_DEFAULT);
}

const HouseholdBand& householdUseNorway(Randomizer& generator)
{
    return drawHousehold(generator, HOUSEHOLD_NORWAY);
}

// Compares exactly, which works because a user's household value is copied unchanged from the
// table: 16.8 in the default table gives 21.3629. A rounded or calculated value may match no band.
template <std::size_t N>
double houseUseSumOf(double household, const std::array<HouseholdBand, N>& bands)
{
    for (const HouseholdBand& band : bands)
        if (band.household == household)
            return band.houseUseSum;
    return 0;
}

/// Whole years in [low, high) and a fraction of one, in days.
double drawYearsInDays(Randomizer& generator, int low, int high)
{
    // The whole part is drawn before the fraction, the reverse of the banded draw.
    const int years = generator.Next(low, high);
    const double fraction = generator.NextDouble();
    return (years + fraction) * DAYS_PER_YEAR;
}

// The match is exact, so an empty country or another spelling such as "Norway" gets the default
// figures.
bool isNorway(std::string_view country)
{
    return country == Stakeholder::C_NORWAY;
}

} // namespace

UserData::UserData(UserRole role, List<double> values) : _role(role), _values(std::move(values))
{
    // Checks the member, since the parameter has already been moved from.
    if (_values.size() != SIZE)
        throw ArgumentError("A user has six figures.");
}

double DrawForLogarithm(Randomizer& generator)
{
    double value = generator.NextDouble();
    while (value == 0)
        value = generator.NextDouble();
    return value;
}

std::string UserCountry(const IAgent& agent)
{
    const std::optional<ParameterValue> country = agent.GetAgentParam("USER_COUNTRY"_sym);
    if (!country)
        return {};
    if (!std::holds_alternative<std::string>(*country))
        throw FormatError("The agent parameter USER_COUNTRY is not a text.");
    return std::get<std::string>(*country);
}

// A pick of 0.5 falls below 0.552 and gives a whole number from 300 to 399.
double Stakeholder::annualIncome(Randomizer& generator)
{
    static constexpr std::array<DrawBand, 14> BANDS{{{0.084, 0, 100},
                                                     {0.219, 100, 200},
                                                     {0.377, 200, 300},
                                                     {0.552, 300, 400},
                                                     {0.7, 400, 500},
                                                     {0.801, 500, 600},
                                                     {0.864, 600, 700},
                                                     {0.907, 700, 800},
                                                     {0.936, 800, 900},
                                                     {0.955, 900, 1000},
                                                     {0.988, 1000, 1500},
                                                     {0.995, 1500, 2000},
                                                     {0.997, 2000, 2500},
                                                     {1, 2500, 3000}}};
    return drawBandedWhole(generator, BANDS);
}

// The figures come from a static method because they are needed before the base class exists.
Consumer::Consumer(double id, Randomizer& generator, const IAgent& agent)
    : Stakeholder(MakeRef<UserData>(UserRole::First, getInitialParamegers(id, generator, agent)))
{
}

List<double> Consumer::getInitialParamegers(double id, Randomizer& generator, const IAgent& agent)
{
    const bool norway = isNorway(UserCountry(agent));
    const double longest = norway ? longestMileageNorway(generator) : longestMileageDefault(generator);
    const double annual = norway ? annualMileageNorway(generator) : annualMileageDefault(generator);
    const double requiredCarAge = deCarAge(generator);
    const double income = annualIncome(generator);
    const double days = norway ? useDaysNorway(generator) : useDaysDefault(generator);
    // The order of the list is that of the accessors, not that of the draws: the longest mileage
    // is drawn first but stands at index 3.
    return {id, annual, days, longest, requiredCarAge, income};
}

// Writes into the shared UserData, so every holder of the same object sees the new length.
void Consumer::UpdateConsumerUseTime(std::string_view country, Randomizer& generator)
{
    SetUseDays(useDays(country, generator));
}

double Consumer::useDays(std::string_view country, Randomizer& generator)
{
    return isNorway(country) ? useDaysNorway(generator) : useDaysDefault(generator);
}

double Consumer::deCarAge(Randomizer& generator)
{
    return drawYearsInDays(generator, 0, 16);
}

SecondConsumer::SecondConsumer(double id, Randomizer& generator, const IAgent& agent)
    : Stakeholder(MakeRef<UserData>(UserRole::Second, getInitialParamegers(id, generator, agent)))
{
}

List<double> SecondConsumer::getInitialParamegers(double id, Randomizer& generator, const IAgent& agent)
{
    const bool norway = isNorway(UserCountry(agent));
    const HouseholdBand& household = norway ? householdUseNorway(generator) : householdUseDefault(generator);
    const double days = secondUseDays(generator);
    const double income = annualIncome(generator);
    // The 0 at index 2 is the usable period, which is not drawn but set later through
    // SetUsablePeriod.
    return {id, household.household, 0, household.houseUseSum, days, income};
}

double SecondConsumer::secondUseDays(Randomizer& generator)
{
    return drawYearsInDays(generator, 10, 15);
}

double SecondConsumer::houseUseSumDefault(double household)
{
    return houseUseSumOf(household, HOUSEHOLD_DEFAULT);
}

double SecondConsumer::houseUseSumNorway(double household)
{
    return houseUseSumOf(household, HOUSEHOLD_NORWAY);
}

} // namespace quorvik::engine
