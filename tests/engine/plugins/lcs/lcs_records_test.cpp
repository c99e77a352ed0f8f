/*
 * Covers the records behind the life-cycle rules: consumer teams with their pool of members and
 * drawn usage times, status definitions, and the per-station lists of route conditions and status
 * formulas. The helpers turn pools and rule lists into short strings, so that order and missing
 * rules can be compared in one line. A team keeps a reference to its generator and a consumer one
 * to its team, so each test declares the generator first. The tests of copies check that a clone
 * refers to the objects of its own model and not to those of its source.
 */
#include "engine/plugins/lcs/lcs_agent_unit_info.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_consumer_info.h"

#include "base/number_text.h"
#include "base/rounding.h"

#include "engine/plugins/lcs/lcs_fakes.h"
#include "engine/support/randomizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using lcs_test::FakePart;

// Builds a team without any selection condition. Each member draws its first usage time from the
// generator, so with a spread the number of members shifts the values drawn later.
Ref<LcsConsumerInfo> team(Randomizer& random, std::string distribution, double mean, double variation, int members = 0,
                          Symbol id = "T"_sym)
{
    auto made = MakeRef<LcsConsumerInfo>(id, std::move(distribution), mean, variation, random, nullptr,
                                         LcsConsumerInfo::ConditionTable());
    // The members are called "0", "1", "2" and so on, which makes the strings of poolOrder
    // readable digit by digit.
    for (int i = 0; i < members; ++i)
        made->LcsConsumers().Add(MakeRef<LcsConsumer>(Symbol(std::to_string(i)), made->UpdateUsageTime(), *made));
    return made;
}

// Joins the ids in the order in which the pool would be walked; its first digit is the member that
// First() hands out.
std::string poolOrder(const LcsConsumerInfo& info)
{
    std::string ids;
    for (const Ref<LcsConsumer>& consumer : info.LcsConsumers())
        ids += consumer->Id().Text();
    return ids;
}

TEST(LcsConsumerInfo, APoolHandsOutItsLowestSlotAndRefillsTheSlotFreedLast)
{
    Randomizer random(1);
    const Ref<LcsConsumerInfo> pool = team(random, "UNIFORM", 10, 0, 3);
    // This list keeps the members alive after Remove and gives them fixed indexes while the pool
    // changes.
    const List<Ref<LcsConsumer>> members = pool->LcsConsumers().ToList();
    pool->Remove(members[0]);
    pool->Remove(members[1]);
    // Slots 0 and 1 are free and slot 1 was freed last, so member 0 moves into slot 1, ahead of
    // member 2 in slot 2: "02".
    pool->LcsConsumers().Add(members[0]);
    EXPECT_EQ(poolOrder(*pool), "02");
    pool->Remove(members[0]);
    pool->LcsConsumers().Add(members[1]);
    EXPECT_EQ(poolOrder(*pool), "12");
    pool->Remove(members[1]);
    pool->Remove(members[2]);
    // The pool has just been emptied, which forgets the freed slots, so filling starts again at
    // the lowest one: member 2 takes slot 0 and member 1 slot 1. Reusing the freed slots instead
    // would give "12".
    pool->LcsConsumers().Add(members[2]);
    pool->LcsConsumers().Add(members[1]);
    EXPECT_EQ(poolOrder(*pool), "21");
    EXPECT_EQ(pool->Count(), 2);
}

TEST(LcsConsumerInfo, UsageTimesFollowTheDistributionWord)
{
    Randomizer random(7);
    // Without spread nothing is drawn: the mean, unrounded, or nothing for a negative one.
    EXPECT_EQ(team(random, "UNIFORM", 12.34567, 0)->UpdateUsageTime(), 12.34567);
    // A negative mean without spread would otherwise give a negative time; the result is cut to 0.
    EXPECT_EQ(team(random, "NORMAL", -5, 0)->UpdateUsageTime(), 0);
    EXPECT_EQ(team(random, "UNIFORM", -5, 0)->UpdateUsageTime(), 0);

    // Only "UNIFORM" as written draws uniformly; a uniform draw stays within the mean and its variation.
    Randomizer a(3), b(3);
    // Both generators start from the same seed, so differing values come from the distribution and
    // not from the random numbers behind it.
    const Ref<LcsConsumerInfo> uniform = team(a, "UNIFORM", 100, 10);
    const Ref<LcsConsumerInfo> lower = team(b, "uniform", 100, 10);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        const double u = uniform->UpdateUsageTime();
        const double n = lower->UpdateUsageTime();
        EXPECT_GE(u, 90);
        EXPECT_LT(u, 110);
        EXPECT_GT(n, 0);
        // Drawn times are rounded to four decimals, unlike the unspread mean 12.34567 above, which
        // keeps its fifth.
        EXPECT_EQ(u, RoundHalfEven(u, 4));
        EXPECT_EQ(n, RoundHalfEven(n, 4));
        differs = differs || u != n;
    }
    EXPECT_TRUE(differs);

    // Spread far beyond the mean: negative draws are tried again.
    const Ref<LcsConsumerInfo> wide = team(random, "UNIFORM", 100, 300);
    // The raw range runs from 100-300 = -200 to 100+300 = 400, so about a third of the raw draws
    // are negative and 200 rounds meet many of them.
    for (int i = 0; i < 200; ++i)
        EXPECT_GE(wide->UpdateUsageTime(), 0);
}

TEST(LcsConsumer, ReadingTheUsageTimePreparesTheNextOneWhereTheTeamRedraws)
{
    Randomizer random(11);
    const Ref<LcsConsumerInfo> redrawing = team(random, "UNIFORM", 100, 50, 1);
    const Ref<LcsConsumer> member = redrawing->LcsConsumers().First();
    // Must be read before UsageTime(), which returns the prepared time and then puts a fresh one
    // in its place.
    const double prepared = member->PreparedUsageTime();
    EXPECT_EQ(member->UsageTime(), prepared);
    const double next = member->PreparedUsageTime();
    EXPECT_NE(next, prepared);
    // Cloning carries the prepared time over and draws nothing, for the member still shows the
    // same value on the next line.
    EXPECT_EQ(member->Clone(*redrawing)->PreparedUsageTime(), next);
    EXPECT_EQ(member->PreparedUsageTime(), next);

    // Turns the redrawing off for the team, after which reading the time no longer changes it.
    redrawing->RemoveUpdateUsageTimeEvent();
    EXPECT_EQ(member->UsageTime(), next);
    EXPECT_EQ(member->UsageTime(), next);
    EXPECT_EQ(member->ToString(), "T,0," + NumberText(next));
}

TEST(LcsConsumerInfo, ACopyKeepsItsMembersAndConditionsOverItsOwnGenerator)
{
    Randomizer random(5);
    LcsConsumerInfo::ConditionTable conditions;
    conditions.Add("battery"_sym, MakeRef<LcsConditionJudge>("STATUS.SOH>=50"));
    // The null pointer is the default condition, so a part without a condition of its own gets
    // null. The condition table is moved in and must not be used afterwards.
    LcsConsumerInfo source("T"_sym, "UNIFORM", 3600, 60, random, nullptr, std::move(conditions));
    for (int i = 0; i < 3; ++i)
        source.LcsConsumers().Add(MakeRef<LcsConsumer>(Symbol(std::to_string(i)), 100.0 + i, source));
    // Takes out member 0, so the copy below has to hold members 1 and 2 with the times 101 and
    // 102, and not a team refilled to its first size.
    source.Remove(source.LcsConsumers().First());
    EXPECT_EQ(source.ToString(), "T\t3600\t60\tbattery@STATUS.SOH>=50\t");
    EXPECT_EQ(source.GetSelectPartCondition("cell"_sym), nullptr);
    // An absent part id is an error, whereas an unknown one is answered with the default
    // condition.
    EXPECT_THROW(source.GetSelectPartCondition(Symbol()), ArgumentError);

    Randomizer other(5);
    // Done before cloning, so that the copy can show that it takes over the switched-off state.
    source.RemoveUpdateUsageTimeEvent();
    const Ref<LcsConsumerInfo> copy = source.Clone(other);
    EXPECT_EQ(&copy->Random(), &other);
    EXPECT_FALSE(copy->HasUpdateUsageTimeEvent());
    EXPECT_EQ(poolOrder(*copy), "12");
    EXPECT_EQ(copy->LcsConsumers().First()->PreparedUsageTime(), 101);
    // The copied member must point to the copied team; pointing to the source would leave it bound
    // to the other model.
    EXPECT_EQ(&copy->LcsConsumers().First()->ConsumerInfo(), copy.Get());
    EXPECT_NE(copy->GetSelectPartCondition("battery"_sym), source.GetSelectPartCondition("battery"_sym));
    EXPECT_EQ(copy->GetSelectPartCondition("battery"_sym)->Contents(), "STATUS.SOH>=50");
}

TEST(LcsStatusInfo, KeepsItsInitialValueToSixDecimals)
{
    const LcsStatusInfo status("SOH"_sym, 0.12345678);
    // Rounded when stored, so getter and text agree: 0.12345678 becomes 0.123457.
    EXPECT_EQ(status.InitialValue(), 0.123457);
    EXPECT_EQ(status.ToString(), "SOH\t0.123457");
}

// Provides a station's rule records and one team "A", with helpers that write each list as text:
// "-" stands for a rule that is null, ";" ends an entry and "?" parts condition and formula.
class LcsAgentUnitInfoTest : public testing::Test
{
protected:
    static std::string contents(const LcsAgentUnitInfo::Conditions& conditions)
    {
        std::string text;
        for (const Ref<LcsConditionJudge>& condition : conditions)
            text += (condition ? condition->Contents() : "-") + ";";
        return text;
    }
    static std::string contents(const LcsAgentUnitInfo::Formulas& formulas)
    {
        std::string text;
        for (const auto& [condition, formula] : formulas)
            text += (condition ? condition->Contents() : "-") + "?" + (formula ? formula->Contents() : "-") + ";";
        return text;
    }

    // The order of these members counts: they are built from top to bottom, the team refers to the
    // generator, and teamA is a pointer into the table, which owns the team.
    Randomizer random{1};
    LcsAgentUnitInfo::ConsumerTable teams{{"A"_sym, team(random, "UNIFORM", 1, 0, 0, "A"_sym)}};
    Ptr<LcsConsumerInfo> teamA = teams.At("A"_sym).Get();
    LcsAgentUnitInfo info{"S"_sym};
};

TEST_F(LcsAgentUnitInfoTest, RouteConditionsGatherByPartWithADefaultForTheRest)
{
    info.AddRouteCondition("cell"_sym, "STATUS.SOH>50");
    // An empty text still takes its place in the list, as a null condition.
    info.AddRouteCondition("cell"_sym, "");
    // The empty part id fills the default list, used for parts without a list of their own.
    info.AddRouteCondition(""_sym, "STATUS.SOH<10");
    EXPECT_EQ(contents(info.GetRouteConditions("cell"_sym)), "STATUS.SOH>50;-;");
    EXPECT_EQ(contents(info.GetRouteConditions("pack"_sym)), "STATUS.SOH<10;");
    EXPECT_EQ(&info.GetRouteConditions("pack"_sym), &info.DefaultRouteConditions());

    // Blanks are not the same as empty here: they go to the parser and fail. The check after it
    // shows that the failed call leaves no empty entry for the part, which would hide the default
    // list.
    EXPECT_THAT([&] { info.AddRouteCondition("pack"_sym, "  "); },
                testing::ThrowsMessage<Error>(testing::StrEq("Expression end in the middle.")));
    EXPECT_FALSE(info.RouteConditionsTable().Contains("pack"_sym));
    EXPECT_TRUE(LcsAgentUnitInfo("T"_sym).GetRouteConditions("cell"_sym).IsEmpty());
}

TEST_F(LcsAgentUnitInfoTest, AConsumerTeamsFormulasHideTheGeneralOnesForWhatItsMembersHold)
{
    info.AddUpdateStatusInfo("", "STATUS.SOH-1", "SOH"_sym, nullptr);
    // For status formulas blank text counts as no rule, unlike in AddRouteCondition. The empty
    // status name makes this the formula for statuses without their own.
    info.AddUpdateStatusInfo(" ", "0", ""_sym, nullptr);
    info.AddUpdateStatusInfo("STATUS.SOH>50", " ", "SOH"_sym, teamA);
    FakePart unheld;
    EXPECT_EQ(contents(info.GetUpdateStatusConditions("SOH"_sym, unheld)), "-?STATUS.SOH-1;");
    EXPECT_EQ(contents(info.GetUpdateStatusConditions("DIST"_sym, unheld)), "-?0;");

    FakePart held;
    // The part's option holds the consumer, and the consumer leads to the team whose formulas
    // apply.
    held.SetOption(MakeRef<LcsConsumer>("0"_sym, 1.0, *teamA));
    EXPECT_EQ(contents(info.GetUpdateStatusConditions("SOH"_sym, held)), "STATUS.SOH>50?-;");
    // The team has a formula for SOH alone, so DIST still falls back to the general one. Once the
    // team gets its own entry for the rest, that one wins.
    EXPECT_EQ(contents(info.GetUpdateStatusConditions("DIST"_sym, held)), "-?0;");
    info.AddUpdateStatusInfo("", "1", ""_sym, teamA);
    EXPECT_EQ(contents(info.GetUpdateStatusConditions("DIST"_sym, held)), "-?1;");

    // A member of another team sees the general formulas.
    const Ref<LcsConsumerInfo> other = team(random, "UNIFORM", 1, 0);
    held.SetOption(MakeRef<LcsConsumer>("0"_sym, 1.0, *other));
    EXPECT_EQ(contents(info.GetUpdateStatusConditions("SOH"_sym, held)), "-?STATUS.SOH-1;");

    // The condition is parsed first, so its error is the one raised.
    EXPECT_THAT([&] { info.AddUpdateStatusInfo("1+", "(", "SOH"_sym, nullptr); },
                testing::ThrowsMessage<Error>(testing::StrEq("Invalid expression.")));
}

TEST_F(LcsAgentUnitInfoTest, ACopyParsesItsRulesAnewAndBindsTheTeamsOfItsOwnModel)
{
    info.AddRouteCondition("cell"_sym, "STATUS.SOH>50");
    info.AddRouteCondition("cell"_sym, "");
    info.AddUpdateStatusInfo("STATUS.SOH>0", "STATUS.SOH-10", "SOH"_sym, teamA);
    info.AddUpdateStatusInfo("", "5", ""_sym, teamA);

    // A second team with the same id, as a copied model would have it.
    LcsAgentUnitInfo::ConsumerTable copies{{"A"_sym, team(random, "UNIFORM", 1, 0, 0, "A"_sym)}};
    const Ref<LcsAgentUnitInfo> copy = info.Clone(copies);
    EXPECT_EQ(copy->StationId(), "S"_sym);
    EXPECT_EQ(contents(copy->GetRouteConditions("cell"_sym)), "STATUS.SOH>50;-;");
    EXPECT_NE(copy->GetRouteConditions("cell"_sym)[0], info.GetRouteConditions("cell"_sym)[0]);

    FakePart held;
    held.SetOption(MakeRef<LcsConsumer>("0"_sym, 1.0, *copies.At("A"_sym)));
    EXPECT_EQ(contents(copy->GetUpdateStatusConditions("SOH"_sym, held)), "STATUS.SOH>0?STATUS.SOH-10;");
    EXPECT_EQ(contents(copy->GetUpdateStatusConditions("X"_sym, held)), "-?5;");
    // The source does not know this team, though its id is "A" as well: teams are matched by
    // object, not by id. With no general formulas to fall back on, the list is empty.
    EXPECT_EQ(contents(info.GetUpdateStatusConditions("SOH"_sym, held)), "");

    // The team's formulas need a team of the same id in the new table; an empty table cannot
    // supply it.
    EXPECT_THROW(info.Clone({}), KeyError);
    EXPECT_EQ(info.ToString(), "");
}

} // namespace
} // namespace quorvik::engine
