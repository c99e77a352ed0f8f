/*
 * Checks how a project is prepared for a run, and two calculations of the run page, without
 * starting a run. The tests change a factory through its builder and read the same objects back
 * from the built project. The rendering mode answers with a patch, which must be applied to get
 * the project that runs.
 */
#include "app/run/production_rendering_page.h"
#include "app/run/rendering_mode.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

Ref<models::Project> copyOf(models::Project& project)
{
    return project.Clone();
}

TEST(RenderingModeTest, FirstLotsLeaveOutTheFullFlowAndTheOrderTimes)
{
    // As bits, the first value has the lowest 26 set except bit 4, and the second also lacks bits
    // 2 and 22: 67108847 - 62914539 = 4194308 = 4194304 + 4. The run page tests expect 62914539 as
    // ExecMode in exports and copied messages, so a changed flag affects them too.
    EXPECT_EQ(static_cast<int>(RenderingMode::GetRenderingMode(false)), 67108847);
    EXPECT_EQ(static_cast<int>(RenderingMode::GetRenderingMode(true)), 62914539);
}

TEST(RenderingModeTest, AProjectThatRunsAsItIsGetsNoPatch)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    const auto project = factory.Build();
    EXPECT_FALSE(RenderingMode::ApplyRenderingMode(*project, {}, copyOf));
    EXPECT_FALSE(RenderingMode::ApplyRenderingMode(*project, {.FirstLot = false}, copyOf));
}

TEST(RenderingModeTest, WithoutAgentsTheRunHasNoAssignmentsAndTheProjectKeepsThem)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Ann").Assign("Ann", "Cut").Buffers("Saw", 3, 2);
    const auto project = factory.Build();
    const auto patch = RenderingMode::ApplyRenderingMode(*project, {.Buffer = false, .Agent = false}, copyOf);
    ASSERT_TRUE(patch);
    // Patch returns the project to run and leaves this one as it was. The checks on the factory
    // below rely on that: Saw keeps its input buffer of 3 while the run's station has none.
    const auto run = project->Patch(patch, false);
    for (const auto& activity : run->StationActivities())
        EXPECT_TRUE(activity->Assignments().IsEmpty());
    EXPECT_FALSE(run->Layouts().front()->Stations().front()->InputBufferSize());
    EXPECT_FALSE(factory.ActivityOf("Cut").Assignments().IsEmpty());
    EXPECT_EQ(factory.StationNamed("Saw").InputBufferSize(), 3);
}

TEST(RenderingModeTest, OnlyAnEvidentEndProcessIsMadeFinal)
{
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
    const auto project = factory.Build();
    factory.ProcessNamed("Bore").SetIsFinal(false);
    // Both calls answer true, but the flag decides whether anything is written: with false Bore
    // stays unmarked, with true it becomes final.
    EXPECT_TRUE(RenderingMode::NeedTerminationProcess(*project, false));
    EXPECT_FALSE(factory.ProcessNamed("Bore").IsFinal());
    EXPECT_TRUE(RenderingMode::NeedTerminationProcess(*project, true));
    EXPECT_TRUE(factory.ProcessNamed("Bore").IsFinal());

    // Two processes that end the flow: neither is chosen.
    test::FactoryBuilder forked;
    forked.Product("Shelf").Step("Cut", "Saw", 13).Product("Stool").Step("Join", "Bench", 20);
    const auto second = forked.Build();
    auto& flow = *second->ProductionProcesses().front();
    flow.Processes().AddNew("Paint");
    forked.ProcessNamed("Cut").SetIsFinal(false);
    EXPECT_FALSE(RenderingMode::NeedTerminationProcess(*second, true));
    EXPECT_FALSE(forked.ProcessNamed("Cut").IsFinal());
}

TEST(RenderingModeTest, OrdersSortByStartWithThoseWithoutOneFirst)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    auto& plan = factory.Plan();
    // With the builder's order at index 0, these become 1 to 4 with starts 50, none, 10 and 50.
    // Equal starts must keep their order, so 1 stays ahead of 4, and the plan's own list is not
    // rearranged.
    for (const std::optional<std::int64_t> start : {std::optional<std::int64_t>(50), std::optional<std::int64_t>(),
                                                    std::optional<std::int64_t>(10), std::optional<std::int64_t>(50)})
        plan.Orders().AddNew(factory.ProductNamed("Shelf"))->SetDaytime(start);
    const auto& orders = plan.Orders().Items();
    const auto sorted = RenderingMode::SortedByStart(orders);
    // The builder's own order has no start either, and stays ahead of the one added without.
    EXPECT_EQ(sorted, (List<Ref<models::Order>>{orders[0], orders[2], orders[3], orders[1], orders[4]}));
}

} // namespace
} // namespace quorvik::app

namespace quorvik::app {
namespace {

TEST(ModuleTreeTest, ListsModulesInOrderAndSkipsAbsentAndCircularOnes)
{
    auto a = MakeRef<models::Project>(models::OptionalText("A"));
    auto b = MakeRef<models::Project>(models::OptionalText("B"));
    auto c = MakeRef<models::Project>(models::OptionalText("C"));
    auto d = MakeRef<models::Project>(models::OptionalText("D"));
    a->Modules().AddNew("b")->SetProject(b);
    a->Modules().AddNew("c")->SetProject(c);
    a->Modules().AddNew("missing");
    b->Modules().AddNew("d")->SetProject(d);
    // D places A again: the walk does not go round.
    d->Modules().AddNew("a")->SetProject(a);

    std::vector<std::unique_ptr<ModuleTreeItem>> items;
    std::vector<const models::Project*> path;
    // The walk starts with an empty path. Names come from the placed projects, not from the
    // modules, so "b" is listed as "B". The module without a project yields no item, and D gets no
    // children because A already stands above it.
    ProductionRenderingPage::SetModuleTree(items, a, path);
    ASSERT_EQ(items.size(), 1u);
    const ModuleTreeItem& top = *items.front();
    EXPECT_EQ(top.Name, QStringLiteral("A"));
    ASSERT_EQ(top.Children.size(), 2u);
    EXPECT_EQ(top.Children[0]->Name, QStringLiteral("B"));
    EXPECT_EQ(top.Children[1]->Name, QStringLiteral("C"));
    ASSERT_EQ(top.Children[0]->Children.size(), 1u);
    EXPECT_TRUE(top.Children[0]->Children[0]->Children.empty());
    EXPECT_TRUE(top.IsExpanded);
    // The cycle is broken by hand so that the projects can go.
    d->Modules().Clear();
}

TEST(ColumnWidthTest, GrowsWithTheWindowAbove1514)
{
    ProductionRenderingPage page;
    // Up to 1514 the width stays at 120; beyond that each 2.8 pixels add one, so 1920 gives 120 +
    // 406 / 2.8 = 265.
    for (const auto& [width, expected] : {std::pair{1280.0, 120.0}, std::pair{1514.0, 120.0},
                                          std::pair{1515.0, 120.357142857}, std::pair{1920.0, 265.0}}) {
        page.SetColumnWidth(width);
        EXPECT_NEAR(page.ColWidth, expected, 1e-6) << width;
    }
}

} // namespace
} // namespace quorvik::app
