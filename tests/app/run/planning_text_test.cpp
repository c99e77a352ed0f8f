/*
 * Covers the tab-separated text in which plans are copied and pasted, and the start offsets that
 * its day and time fields stand for. MakeText writes a block for each plan, with a goal line for
 * each product followed by the order lines. Check reports faults by line and leaves the project
 * alone, and Replace puts the plans read from a text in place of the project's own. The tests
 * follow a text through these steps and compare it with the project's schedules.
 */
#include "app/run/plan_models.h"
#include "app/run/planning_text.h"
#include "app/run/start_offset.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

// Error keys are this prefix followed by the short name of the fault, so the tests below spell out
// only the short name.
constexpr const char* PREFIX = "ProductionRenderingPage__DDButton_UpdateClipboard_";

// The list is a snapshot in the project's order. It has to be made again after Replace, since an
// earlier list still names the plans from before.
List<Ptr<const models::ProductionSchedule>> plansOf(const models::Project& project)
{
    List<Ptr<const models::ProductionSchedule>> plans;
    for (const auto& schedule : project.RenderingCondition().ProductionSchedules())
        plans.push_back(schedule);
    return plans;
}

/// Two products: a shelf cut at the saw and bored at the drill, and a stool assembled at the bench.
test::FactoryBuilder twoProducts()
{
    // The products come without goals or orders, so each test adds just those it checks.
    test::FactoryBuilder factory;
    factory.Product("Shelf")
        .Step("Cut", "Saw", 13)
        .Step("Bore", "Drill", 37)
        .Product("Stool")
        .Step("Join", "Bench", 20);
    return factory;
}

TEST(StartOffsetTest, DayAndTimeBecomeTicksIn64Bits)
{
    // Two days and 7:05:00 are 172,800 + 25,500 = 198,300 seconds, at 10,000,000 ticks each.
    EXPECT_EQ(StartOffset::Ticks(2, 7, 5, 0), 1'983'000'000'000);
    // 90,061 seconds are one day of 86,400 and 3,661 more, which is 01:01:01.
    const StartOffset start = StartOffset::FromTicks(90'061LL * 10'000'000);
    EXPECT_EQ(start.DayText(), "1");
    EXPECT_EQ(start.TimeText(), "01:01:01");
    // Far beyond 24,855 days the seconds no longer fit 32 bits, and beyond some ten million the ticks not 64.
    EXPECT_EQ(StartOffset::Ticks(30'000, 0, 0, 0), 30'000LL * 86'400 * 10'000'000);
    // The product would exceed 64 bits, so there is no value at all instead of one that has
    // wrapped around.
    EXPECT_FALSE(StartOffset::Ticks(2'147'483'647, 0, 0, 0));
    // Hours end at 23 and minutes at 59, the seconds cannot be left out, and minutes and seconds
    // need two digits. The hour may have one, as 7:05:00 shows.
    for (const char* wrong : {"24:00:00", "7:5:0", "07:05", "7:60:00", ""})
        EXPECT_FALSE(ParseTimeOfDay(wrong)) << wrong;
    ASSERT_TRUE(ParseTimeOfDay("7:05:00"));
    EXPECT_EQ(ParseTimeOfDay("7:05:00")->Minute, 5);
}

TEST(PlanningTextTest, CopiesGoalsOfEveryPlanProductAndEveryOrder)
{
    test::FactoryBuilder factory = twoProducts();
    models::ProductionSchedule& plan = factory.Plan();
    plan.Goals().AddNew(factory.ProductNamed("Shelf"))->SetProduction(10);
    plan.Orders().AddNew(factory.ProductNamed("Shelf"))->SetLotsize(5);
    const auto project = factory.Build();
    const std::string text = PlanningText::MakeText(plansOf(*project), PlanRules::PlanProducts(*project));
    // The stool has no goal and is written with 0. The order has seven fields, and those without a
    // value stay empty between their tabs, so that the later ones keep their place. No line break
    // follows the last line.
    EXPECT_EQ(text, "[Planning]\r\nShelf\t10\r\nStool\t0\r\nShelf\t5\t\t\tFalse\t\t");
}

TEST(PlanningTextTest, PastingTheCopyGivesTheSamePlans)
{
    test::FactoryBuilder factory = twoProducts();
    factory.Order("Shelf", 7).Order("Stool", 3);
    const auto project = factory.Build();
    // This order gets a value in each field, so that a field lost on the way would show in the
    // second copy.
    const Ref<models::Order> order = factory.Plan().Orders().front();
    order->SetStation(factory.StationNamed("Saw"));
    order->SetProcess(factory.ProcessNamed("Cut"));
    order->SetAslot(true);
    order->SetDaytime(StartOffset::Ticks(1, 8, 0, 0));
    project->RenderingCondition().ProductionSchedules().AddNew()->Goals().AddNew(factory.ProductNamed("Stool"));
    const auto products = PlanRules::PlanProducts(*project);
    const std::string copied = PlanningText::MakeText(plansOf(*project), products);
    // The process is written as the name of its flow and its index in it, counted from 0: Cut is
    // the first, hence Flow:0.
    EXPECT_NE(copied.find("Shelf\t7\tSaw\tFlow:0\tTrue\t1\t08:00:00"), std::string::npos) << copied;

    // A spreadsheet may give the lines back with line feeds alone.
    std::string pasted = copied;
    // Only the carriage return is erased, and the search goes on from the line feed left in its
    // place.
    for (std::size_t at = pasted.find("\r\n"); at != std::string::npos; at = pasted.find("\r\n", at))
        pasted.erase(at, 1);
    EXPECT_TRUE(PlanningText::Check(*project, pasted).IsEmpty());
    PlanningText::Replace(*project, pasted, 1);
    EXPECT_EQ(project->RenderingCondition().ProductionSchedules().Count(), 2);
    EXPECT_EQ(project->RenderingCondition().ProductionScheduleIndex(), 1);
    // The new copy has its carriage returns again, so it equals the first copy and not the pasted
    // text.
    EXPECT_EQ(PlanningText::MakeText(plansOf(*project), products), copied);
    EXPECT_EQ(project->RenderingCondition().ProductionSchedules().front()->Orders().front()->Daytime(),
              115'200LL * 10'000'000);
}

TEST(PlanningTextTest, AnUnknownProductNamesItsLineAndNothingChanges)
{
    test::FactoryBuilder factory = twoProducts();
    factory.Order("Shelf", 7);
    const auto project = factory.Build();
    const auto errors = PlanningText::Check(*project, "[Planning]\r\nShelf\t4\r\nChair\t3\r\n[Planning]\r\nChair\t1");
    ASSERT_EQ(errors.Count(), 2);
    EXPECT_EQ(errors[0].Line, 3);
    EXPECT_EQ(errors[0].ErrorKey, std::string(PREFIX) + "ProductNotExist");
    EXPECT_EQ(errors[0].Offending, "Chair");
    // Numbers start again in every block, which counts its header.
    EXPECT_EQ(errors[1].Line, 2);
    // The text asks for 4 shelves, but checking stores nothing and the goal is still 7.
    EXPECT_EQ(factory.Plan().Goals().front()->Production(), 7);
}

TEST(PlanningTextTest, EachLineIsCheckedForItsFirstFault)
{
    test::FactoryBuilder factory = twoProducts();
    const auto project = factory.Build();
    struct Case
    {
        const char* line;
        // An empty fault marks a line that must pass.
        const char* fault;
        const char* offending;
    };
    // A line of seven fields is checked as an order, so an x as its count is a wrong quantity,
    // while -1 in a line of two is a wrong goal. A station must do the process named: Drill with
    // Flow:0 fails because Cut is not done there. Day 2147483647 is a readable number, but its
    // ticks exceed 64 bits, so the day is at fault. A day without a time passes.
    const Case cases[] = {
        {"Shelf", "IncorrectFormat", "Shelf"},
        {"Shelf\t-1", "IncorrectGoalFormat", "-1"},
        {"Shelf\t5\tSaw", "", ""},
        {"Shelf\t5\t\t\t\t\t\t\t", "", ""},
        {"Shelf\tx\tSaw\tFlow:0\tFalse\t\t", "IncorrectQuantityFormat", "x"},
        {"Shelf\t1\tSaw\tFlow0\tFalse\t\t", "IncorrectProcessFormat", "Flow0"},
        {"Shelf\t1\tSaw\tLine:0\tFalse\t\t", "ProductionProcessNotExist", "Line"},
        {"Shelf\t1\tSaw\tFlow:2\tFalse\t\t", "IncorrectProcessIndex", "2"},
        {"Shelf\t1\tDrill\tFlow:0\tFalse\t\t", "StationActivityNotExist", "Drill Flow:0"},
        {"Shelf\t1\tSaw\t\tyes\t\t", "IncorrectLotFormat", "yes"},
        {"Shelf\t1\t\t\ttrue\tx\t08:00:00", "IncorrectDayFormat", "x"},
        {"Shelf\t1\t\t\tFalse\t1\t25:00:00", "IncorrectTimeFormat", "25:00:00"},
        {"Shelf\t1\t\t\tFalse\t2147483647\t08:00:00", "IncorrectDayFormat", "2147483647"},
        {"Shelf\t1\t\t\tFalse\t3\t", "", ""},
    };
    for (const Case& test : cases) {
        // Both texts are new for each case, so a line that passes is also shown to leave them
        // empty.
        std::string fault;
        std::string offending;
        const bool passed = PlanningText::SingleCheckPlanning(*project, test.line, fault, offending);
        EXPECT_EQ(passed, std::string(test.fault).empty()) << test.line;
        EXPECT_EQ(fault, *test.fault ? std::string(PREFIX) + test.fault : "") << test.line;
        EXPECT_EQ(offending, test.offending) << test.line;
    }
}

TEST(PlanningTextTest, AGoalOf0IsStoredAndAnEmptyTextRemovesEveryPlan)
{
    test::FactoryBuilder factory = twoProducts();
    factory.Order("Shelf", 7);
    const auto project = factory.Build();
    // A text without a header still makes one plan, and the stool's line with its trailing empty
    // fields is read as a goal. Index 3 does not exist among the new plans, so the plan to run
    // becomes 0.
    PlanningText::Replace(*project, "Shelf\t0\r\nStool\t5\t\t\t\t\t\t", 3);
    // This refers to the project's own list, so it also shows what the second Replace does.
    const auto& plans = project->RenderingCondition().ProductionSchedules();
    ASSERT_EQ(plans.Count(), 1);
    ASSERT_EQ(plans.front()->Goals().Count(), 2);
    // Pasting keeps a goal of 0, whereas typing 0 in the goal grid removes the goal.
    EXPECT_EQ(plans.front()->Goals().front()->Production(), 0);
    EXPECT_EQ(project->RenderingCondition().ProductionScheduleIndex(), 0);

    EXPECT_TRUE(PlanningText::Check(*project, "").IsEmpty());
    PlanningText::Replace(*project, "", 0);
    EXPECT_TRUE(plans.IsEmpty());
}

} // namespace
} // namespace quorvik::app
