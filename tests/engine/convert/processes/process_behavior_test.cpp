/*
 * Checks how behaviour texts, items split by semicolons with an optional letter key, become
 * settings for processes and tooling. The process tests go through read(), which parses into a
 * fresh ProcessBehavior, so a value that no item sets keeps its starting value. The tooling test
 * calls its own parser and covers several items in one text.
 */
#include "engine/convert/conversion.h"
#include "engine/convert/processes/process_behavior.h"

#include <gtest/gtest.h>

namespace quorvik::engine::convert {

namespace {

ProcessBehavior read(std::string_view text)
{
    ProcessBehavior behavior;
    parseProcessBehavior(text, behavior);
    return behavior;
}

TEST(ProcessBehaviorTest, EmptyTextKeepsTheStartingValues)
{
    const ProcessBehavior behavior = read("");
    EXPECT_EQ(behavior.StartTime, 0);
    EXPECT_EQ(behavior.SelectionRule, "");
    EXPECT_FALSE(behavior.WorkPlan);
    EXPECT_EQ(behavior.StartCondition, "");
    EXPECT_EQ(behavior.Distribution, DistributionType::Uniform);
    EXPECT_EQ(behavior.Finish, FinishMode::Undefined);
}

TEST(ProcessBehaviorTest, FirstSelectionWins)
{
    // Codes are translated part by part around "+", in either case. A bare "S:", the code SW and
    // plain unreadable words give "LW", while an empty text leaves the rule empty as tested above.
    const struct
    {
        std::string_view text;
        std::string_view rule;
    } cases[] = {
        {"S:ST+NE;S:FI", "LS+ND"},          {"FI", "FI"}, {"S:", "LW"}, {"S:SW", "LW"}, {"NEAR DISTANCE", "LW"},
        {"S:sh+sp2+po+lo", "SC+SP2+PO+LC"},
    };
    for (const auto& [text, rule] : cases)
        EXPECT_EQ(read(text).SelectionRule, rule) << text;
}

TEST(ProcessBehaviorTest, StartConditionIsTakenOnceAndUpToTheNextColon)
{
    EXPECT_EQ(read("C:A>0:B;C:B>1").StartCondition, "A>0");
}

TEST(ProcessBehaviorTest, StartTimes)
{
    EXPECT_EQ(read("T:TI,08:00").StartTime, 28800);
    // A later item without the T key still replaces the time: one day of 86400 s plus 28800 s is
    // 115200. With the key on both, as in the next case, the first one stays.
    EXPECT_EQ(read("T:TI,01:00;TI,08:00,1").StartTime, 115200);
    EXPECT_EQ(read("T:TI,01:00;T:TI,08:00").StartTime, 3600);
    EXPECT_EQ(read("T:TI,8").StartTime, 0);
    // The key is read with its item, so this is not a timer.
    EXPECT_EQ(read("T:TIMETOGO,08:00").StartTime, 0);
    EXPECT_EQ(read("TIMETOGO,00:30").StartTime, 1800);
}

TEST(ProcessBehaviorTest, WorkPlans)
{
    const std::optional<WorkPlanItem> plan = read("P:WORKPLAN,3600,2").WorkPlan;
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->StartTime, 3600);
    EXPECT_EQ(plan->OrderIndex, "2");
    EXPECT_TRUE(plan->Key.IsAbsent());
    EXPECT_TRUE(plan->Option.IsAbsent());

    const std::optional<WorkPlanItem> keyed = read("P:workplan,60,,K,night").WorkPlan;
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->OrderIndex, "");
    EXPECT_EQ(keyed->Key, "K"_sym);
    EXPECT_EQ(keyed->Option, "night"_sym);

    // The start must be a number and the order field must be there, if only empty as in "60,,K";
    // otherwise there is no plan at all.
    EXPECT_FALSE(read("P:WORKPLAN,soon,2").WorkPlan);
    EXPECT_FALSE(read("P:WORKPLAN,3600").WorkPlan);
    // A later plan item replaces an earlier one, even with nothing.
    EXPECT_FALSE(read("P:WORKPLAN,3600,2;P:PLAN").WorkPlan);
}

TEST(ProcessBehaviorTest, Distributions)
{
    EXPECT_EQ(read("D:gaussian,3").Distribution, DistributionType::Gaussian);
    EXPECT_EQ(read("D:EX").Distribution, DistributionType::Exponential);
    EXPECT_EQ(read("D:wa").Distribution, DistributionType::Wald);
    EXPECT_EQ(read("D:poisson").Distribution, DistributionType::Uniform);
}

TEST(ToolingBehaviorTest, ReadsCycleTimesStartupAndPartStatus)
{
    ToolingBehavior behavior;
    parseToolingActivityBehavior("cc:wt,10,20;or:poa;so:paa", behavior);
    ASSERT_TRUE(behavior.ConditionalCycletimes);
    EXPECT_EQ(behavior.ConditionalCycletimes->Gap, 10);
    EXPECT_EQ(behavior.ConditionalCycletimes->Time, 20);
    EXPECT_EQ(behavior.Startup, StartupCode::ProductChangedOrATH);
    EXPECT_EQ(behavior.PartStatus, PartStatusCode::Attach);

    ToolingBehavior other;
    // WT needs both numbers, so 10 alone sets no cycle times. The last OR has no value and leaves
    // the earlier ATH in place.
    parseToolingActivityBehavior("CC:WT,10;OR:ATH;SO:X;OR", other);
    EXPECT_FALSE(other.ConditionalCycletimes);
    EXPECT_EQ(other.Startup, StartupCode::AfterTheHoliday);
    EXPECT_EQ(other.PartStatus, PartStatusCode::Release);
}

} // namespace

} // namespace quorvik::engine::convert
