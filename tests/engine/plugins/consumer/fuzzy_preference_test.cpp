#include "engine/plugins/consumer/fuzzy_preference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace quorvik::engine::fuzzy {
namespace {

const Symbol BY_HEALTH("SOH");
const Symbol BY_DAYS("DAYS");

struct PreferenceCase
{
    double requirement;
    double income;
    double price;
    double expected;
};

TEST(FuzzyPreference, FirstUsersLikeWhatTheRulesSay)
{
    // A middle requirement, income and price fire one rule fully, at the centre of class 2; halfway between the
    // middle and high price splits it with class 1; a low requirement, high income and low price fire only class 4.
    for (const PreferenceCase& c : {PreferenceCase{75, 350, 16500, 0}, PreferenceCase{75, 350, 18250, -0.5},
                                    PreferenceCase{50, 1000, 13000, 2}}) {
        EXPECT_NEAR(CalculatePreferencebyFuzzy(BY_HEALTH, c.requirement, c.income, c.price), c.expected, 1e-9)
            << c.requirement << " " << c.income << " " << c.price;
    }
}

TEST(FuzzyPreference, SecondUsersHaveTheirOwnHealthSets)
{
    // 60 is the second users' middle health but lies between the first users' low and middle sets.
    EXPECT_NEAR(CalculatePreferencebyFuzzy2nd(BY_HEALTH, 60, 350, 16500), 0, 1e-9);
    EXPECT_DOUBLE_EQ(CalculateMemberAsecond(60, 1), 1);
    EXPECT_DOUBLE_EQ(CalculateMemberA(60, 1), 0.4);
    EXPECT_DOUBLE_EQ(CalculateMemberA(60, 0), 0.6);
}

TEST(FuzzyPreference, BoundedSetsKeepDegreesBetweenZeroAndOne)
{
    EXPECT_DOUBLE_EQ(CalculateMemberC(16500, 0), 0);
    EXPECT_DOUBLE_EQ(CalculateMemberC(16500, 1), 1);
    EXPECT_DOUBLE_EQ(CalculateMemberC(16500, 2), 0);
    EXPECT_DOUBLE_EQ(CalculateMemberC(25000, 2), 1);
    EXPECT_DOUBLE_EQ(CalculateMemberC(25000, 1), 0);
    EXPECT_DOUBLE_EQ(CalculateMemberC(5000, 0), 1);
    EXPECT_DOUBLE_EQ(CalculateMemberB(50, 0), 1);
    // Any index past the middle set is the high set.
    EXPECT_DOUBLE_EQ(CalculateMemberB(2000, 7), 1);
}

TEST(FuzzyPreference, DaySetsAreNotClamped)
{
    EXPECT_DOUBLE_EQ(CalculateMemberA2(0, 0), 2);
    EXPECT_DOUBLE_EQ(CalculateMemberA2(0, 1), -1);
    EXPECT_DOUBLE_EQ(CalculateMemberA2(0, 2), -2);
    // A requirement in days on the middle set, middle income and price, is the class 2 centre again.
    EXPECT_NEAR(CalculatePreferencebyFuzzy(BY_DAYS, 3650, 350, 16500), 0, 1e-9);
}

TEST(FuzzyPreference, CutOutputSetsHaveSampledAreaAndMoment)
{
    // A fully firing rule covers the whole triangle, whose moment lies at its centre.
    EXPECT_NEAR(CalculateAreaofMembershipD(0, 1), 1, 1e-12);
    for (int outputClass = 0; outputClass <= 4; ++outputClass)
        EXPECT_NEAR(CalculateAreaofMembershipDconsideringPosition(outputClass, 1), outputClass - 2, 1e-12);
    // Classes past 3 count as 4.
    EXPECT_DOUBLE_EQ(CalculateAreaofMembershipDconsideringPosition(9, 1),
                     CalculateAreaofMembershipDconsideringPosition(4, 1));
    // A negative strength takes away.
    EXPECT_LT(CalculateAreaofMembershipD(2, -1), 0);
    // Half strength clips the samples at 0.5: 0.1 + 0.2 + 0.3 + 0.4 + 11 x 0.5 + 0.4 + 0.3 + 0.2 + 0.1, in tenths.
    EXPECT_NEAR(CalculateAreaofMembershipD(1, 0.5), 0.75, 1e-12);
}

TEST(FuzzyPreference, RulesFollowTheTable)
{
    EXPECT_EQ(WhichMembershipFunction(0, 0, 0), 2);
    EXPECT_EQ(WhichMembershipFunction(0, 2, 0), 4);
    EXPECT_EQ(WhichMembershipFunction(1, 0, 2), 0);
    EXPECT_EQ(WhichMembershipFunction(1, 2, 1), 3);
    EXPECT_EQ(WhichMembershipFunction(2, 1, 2), 1);
    EXPECT_THROW(WhichMembershipFunction(3, 0, 0), IndexError);
}

TEST(FuzzyPreference, NoFiringRuleGivesNoNumber)
{
    const std::vector<int> classes{2, 3};
    const std::vector<double> strengths{0, 0};
    EXPECT_TRUE(std::isnan(CalculateCenterofGravity(classes, strengths)));
    EXPECT_THROW(CalculateCenterofGravity(classes, std::vector<double>{1}), ArgumentError);
}

struct ChoiceCase
{
    FuzzyUsers users;
    std::vector<double> preferences;
    std::optional<std::size_t> chosen;
    std::vector<std::size_t> recorded;
};

TEST(FuzzyPreference, ChoiceWeighsEachProductAgainstThePreviousOne)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<ChoiceCase> cases{
        // Not the best: the last that is liked at least as much as the one before it.
        {FuzzyUsers::Second, {0.5, 0.2, 0.4}, 2, {}},
        {FuzzyUsers::Second, {0.3, 0.3}, 1, {}},
        {FuzzyUsers::Second, {0.7}, 0, {}},
        {FuzzyUsers::Second, {}, std::nullopt, {}},
        {FuzzyUsers::First, {}, std::nullopt, {}},
        // First users take nothing they dislike, and record the preference of each product that became the choice.
        {FuzzyUsers::First, {-0.9, -0.8}, std::nullopt, {}},
        {FuzzyUsers::First, {-0.9, -0.5}, 1, {1}},
        {FuzzyUsers::First, {0.1, 0.2, 0.5}, 2, {1, 2}},
        {FuzzyUsers::First, {0.1}, 0, {}},
        {FuzzyUsers::First, {-0.7}, std::nullopt, {}},
        // No number loses every comparison, and does not turn the first product down.
        {FuzzyUsers::First, {nan, 0.4}, 0, {}},
        {FuzzyUsers::Second, {0.1, nan}, 0, {}},
    };
    for (const ChoiceCase& c : cases) {
        const PreferenceChoice choice = ChooseByPreference(c.users, c.preferences);
        EXPECT_EQ(choice.chosen, c.chosen) << testing::PrintToString(c.preferences);
        EXPECT_EQ(std::vector<std::size_t>(choice.recorded.begin(), choice.recorded.end()), c.recorded)
            << testing::PrintToString(c.preferences);
    }
}

} // namespace
} // namespace quorvik::engine::fuzzy
