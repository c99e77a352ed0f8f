/*
 * Covers plan editing on two levels. Some tests call PlanRules and PageState directly on a project
 * built by the factory, while others show a ProductionRenderingPage or a RenderingSettingsPane and
 * act on its widgets. The page tests hand over the project, have its plan tabs built, and then
 * look for the effect in the project's own schedules and orders. The pane tests do the same with
 * RenderingParameters, whose intervals are written together, so one unreadable box holds back the
 * others.
 */
#include "app/controls/data_grid.h"
#include "app/controls/ex_text_box.h"
#include "app/run/plan_models.h"
#include "app/run/plan_tab_view.h"
#include "app/run/production_rendering_page.h"
#include "app/run/rendering_settings_pane.h"
#include "models/document/document.h"
#include "support/factory_builder.h"
#include "support/widgets/widget_fixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>
#include <tuple>

namespace quorvik::testing {
namespace {

class PlanEditorTest : public WidgetFixture
{
};

TEST_F(PlanEditorTest, RowsFindTheirOrdersAlsoWhenOthersAreHidden)
{
    // The rows of the grid and the orders of the plan are numbered differently as soon as an order
    // is hidden. The hidden order is put at index 0, so that a row number used directly as a plan
    // index would hit the wrong order.
    test::FactoryBuilder factory = test::ShelfFactory();
    const auto project = factory.Build();
    // An order of a product that no flow makes has no row, but keeps its place in the plan.
    auto stranger = MakeRef<models::Product>(models::OptionalText("Stranger"));
    project->Masters().Products().Add(stranger);
    auto& orders = factory.Plan().Orders();
    orders.Insert(0, MakeRef<models::Order>(stranger));
    const Ref<models::Order> first = orders[1];
    const Ref<models::Order> second = orders.AddNew(factory.ProductNamed("Shelf"));
    second->SetStation(factory.StationNamed("Saw"));
    second->SetProcess(factory.ProcessNamed("Cut"));

    auto* page = Show(new app::ProductionRenderingPage, QSize(1400, 800));
    page->SetMyProject(project);
    page->SetPlanTab(project);
    app::PlanTabView* plan = page->SelectedPlan();
    ASSERT_TRUE(plan);
    // The plan holds three orders, but the stranger has no row: row 0 is the order at index 1 and
    // row 1 the one at index 2.
    ASSERT_EQ(plan->ProductionOrders().size(), 2u);

    // The new order goes right behind the order of row 0, thus to index 2, which pushes the second
    // order from 2 to 3.
    plan->AddOrder(0);
    ASSERT_EQ(orders.Count(), 4);
    EXPECT_EQ(orders[0]->Product(), stranger);
    EXPECT_EQ(orders[1], first);
    EXPECT_EQ(orders[3], second);
    // Row 0 is still the first order at index 1. It changes places with the order just added at
    // index 2, and the stranger at index 0 does not move.
    plan->MoveDownOrder(0);
    EXPECT_EQ(orders[2], first);
    EXPECT_EQ(orders[0]->Product(), stranger);

    // The empty launch choice takes the station and the process away.
    const auto& rows = plan->ProductionOrders();
    // The row is looked up by the order it stands for, since the adding and moving above have
    // changed which row shows it.
    const int row = static_cast<int>(
        std::ranges::find_if(rows, [&](const auto& r) { return r->ProjectOrder == second; }) - rows.begin());
    // The row must show a station beforehand, or the checks after the edit would prove nothing.
    ASSERT_TRUE(rows[static_cast<std::size_t>(row)]->SelectedStation);
    QAbstractItemModel* model = plan->GridOrder()->ItemsSource();
    // Column 2 holds the launch choice, and the value 0 written to it is the index of the empty
    // choice. The edit goes through the model, as an editor in the grid would commit it.
    ASSERT_TRUE(model->setData(model->index(row, 2), 0, Qt::EditRole));
    EXPECT_FALSE(second->Station());
    EXPECT_FALSE(second->Process());
    // The page goes before the project that it shows.
    delete page;
}

TEST_F(PlanEditorTest, SwitchingStartTimesOnKeepsTheTimesThatOrdersHave)
{
    // The factory's plan brings one order, so there are 26 after the loop, and only the last has a
    // start time. A rule that looked at the first orders alone would miss it.
    test::FactoryBuilder factory = test::ShelfFactory();
    auto& orders = factory.Plan().Orders();
    for (int extra = 0; extra < 25; ++extra)
        orders.AddNew(factory.ProductNamed("Shelf"));
    orders.back()->SetDaytime(5);
    models::ProductionSchedule& schedule = factory.Plan();
    EXPECT_TRUE(app::PlanRules::AnyStartTime(schedule));
    // Switching on fills in 0 just where a time is lacking, so the 5 survives. Switching off takes
    // away every time, the 5 included.
    app::PlanRules::SwitchStartTimes(schedule, true);
    EXPECT_EQ(orders.front()->Daytime(), 0);
    EXPECT_EQ(orders.back()->Daytime(), 5);
    app::PlanRules::SwitchStartTimes(schedule, false);
    EXPECT_FALSE(app::PlanRules::AnyStartTime(schedule));

    // Page numbers count from 0: page 2 with 20 rows a page starts at 2 * 20 + 1 = 41 and ends at
    // 57, not 60, because there are no more rows.
    const app::PageState last = app::PageState::Of(2, 57, 20);
    EXPECT_EQ(last.ViewText, QStringLiteral("41 - 57 / 57"));
    EXPECT_FALSE(last.Next || last.Last);
    // 40 rows fill exactly two pages, so the last page is 1. Dividing 40 by 20 without taking the
    // full page into account would give an empty page 2.
    EXPECT_EQ(app::PageState::LastPage(0, 40, 20), 1);
    // Without rows the text is a plain 0 instead of a range.
    EXPECT_EQ(app::PageState::Of(0, 0, 20).ViewText, QStringLiteral("0"));
}

TEST_F(PlanEditorTest, LaunchChoicesAreTheFirstProcessesAtEachOfTheirStationsOnce)
{
    test::FactoryBuilder factory("Cell");
    // Cut gets three activities, two of them at the saw with different times. They differ as
    // activities but not as a place to launch an order.
    factory.Product("Shelf").Step("Cut", "Saw", 13).AlsoAt("Saw", 9).AlsoAt("Press", 11).Step("Bore", "Drill", 37);
    factory.FedBy("Paint", "Booth", 5);
    const auto project = factory.Build();
    // An empty description counts as none, so the saw appears by its name alone, whereas the press
    // shows its description with the name in brackets.
    factory.StationNamed("Saw").SetDesc(std::string());
    factory.StationNamed("Press").SetDesc(std::string("Hydraulic press"));

    // Bore is fed by Cut, so only Cut and Paint start the flow; Cut twice at the saw is one choice.
    QStringList texts;
    for (const auto& [text, choice] :
         app::PlanRules::GetOrderStationItems(*project, Ptr<const models::Product>(&factory.ProductNamed("Shelf"))))
        texts << text;
    EXPECT_EQ(texts, (QStringList{QString(), QStringLiteral("Cut @ Saw"),
                                  QStringLiteral("Cut @ Hydraulic press(Press)"), QStringLiteral("Paint @ Booth")}));
    // A product that no flow makes can only be launched nowhere.
    const auto stranger = MakeRef<models::Product>(models::OptionalText("Stranger"));
    // The one item left is the empty choice, which is offered for every product here.
    EXPECT_EQ(app::PlanRules::GetOrderStationItems(*project, Ptr<const models::Product>(stranger.Get())).size(), 1u);
}

TEST_F(PlanEditorTest, ATypedGoalOf0RemovesTheGoalAndAnotherCountSetsOrAppendsIt)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Product("Stool").Step("Join", "Bench", 20);
    const auto project = factory.Build();
    app::ProductionSchedule plan;
    // The view's plan only refers to the project's schedule, so the edits below change the goals
    // of the project itself.
    plan.ProjectSchedule = project->RenderingCondition().ProductionSchedules().front();
    auto& goals = plan.ProjectSchedule->Goals();
    // Each product gets a row, with or without a goal. The stool has none, so its row shows 0 and
    // its ProjectGoal is null.
    const auto rows = app::PlanRules::GoalRows(plan, app::PlanRules::PlanProducts(*project));
    ASSERT_EQ(rows.size(), 2u);
    app::ProductionGoal& shelf = *rows[0];
    app::ProductionGoal& stool = *rows[1];
    EXPECT_EQ(shelf.Goal, QStringLiteral("7"));
    EXPECT_EQ(stool.Goal, QStringLiteral("0"));
    EXPECT_FALSE(stool.ProjectGoal);

    // With no goal behind the row, a count above 0 appends one to the plan, and the row takes hold
    // of it for later edits.
    EXPECT_TRUE(app::PlanRules::EditGoal(*plan.ProjectSchedule, stool, QStringLiteral("5")));
    ASSERT_EQ(goals.Count(), 2);
    EXPECT_EQ(goals.back()->Product().Get(), &factory.ProductNamed("Stool"));
    EXPECT_EQ(goals.back()->Production(), 5);
    EXPECT_EQ(stool.ProjectGoal, goals.back());

    // A 0 removes the shelf's goal and also clears the row's reference, so that the row does not
    // keep pointing at a goal that has left the plan.
    EXPECT_TRUE(app::PlanRules::EditGoal(*plan.ProjectSchedule, shelf, QStringLiteral("0")));
    ASSERT_EQ(goals.Count(), 1);
    EXPECT_EQ(goals.front(), stool.ProjectGoal);
    EXPECT_FALSE(shelf.ProjectGoal);

    // A goal has to be a whole number of 0 or more. An empty text is refused too and is not taken
    // as 0, which would remove the goal.
    for (const char* wrong : {"-3", "x", "", "2.5"}) {
        EXPECT_FALSE(app::PlanRules::EditGoal(*plan.ProjectSchedule, stool, QString::fromLatin1(wrong))) << wrong;
        EXPECT_FALSE(stool.ResGoal) << wrong;
    }
    // The row still has its goal after the refusals, so 12 replaces the 5 in place and the count
    // of goals stays 1.
    EXPECT_TRUE(app::PlanRules::EditGoal(*plan.ProjectSchedule, stool, QStringLiteral("12")));
    EXPECT_TRUE(stool.ResGoal);
    ASSERT_EQ(goals.Count(), 1);
    EXPECT_EQ(goals.front()->Production(), 12);
}

TEST_F(PlanEditorTest, TabsAreTitledInOrderAndClosingKeepsTheSelectedPlanToRun)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    const auto project = factory.Build();
    auto& condition = project->RenderingCondition();
    condition.ProductionSchedules().AddNew();
    condition.ProductionSchedules().AddNew();
    // The last of the three plans is the one to run, and its tab is expected to be selected once
    // the page is set up.
    condition.SetProductionScheduleIndex(2);

    auto* page = Show(new app::ProductionRenderingPage, QSize(1400, 800));
    page->SetMyProject(project);
    page->SetPlanTab(project);
    page->SettingUpdated();
    QTabWidget* tabs = page->PlanTab();
    const auto titles = [&] {
        QStringList found;
        for (int index = 0; index < tabs->count(); ++index)
            found << tabs->tabText(index);
        return found;
    };
    EXPECT_EQ(titles(), (QStringList{"Default Plan", "Plan1", "Plan2"}));
    EXPECT_EQ(tabs->currentIndex(), 2);

    // Adding a plan also selects it and makes it the plan to run, so both indices go from 2 to 3.
    page->PlanTab_AddTabButtonClick();
    EXPECT_EQ(titles(), (QStringList{"Default Plan", "Plan1", "Plan2", "Plan 3"}));
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_EQ(condition.ProductionScheduleIndex(), 3);
    // The plan itself is kept, not its index, because closing tabs before it shifts the index.
    const auto added = condition.ProductionSchedules().back();
    EXPECT_TRUE(tabs->tabsClosable());

    // Closing a tab before the selected one leaves the selected plan the one to run.
    page->PlanTab_TabClosing(0);
    EXPECT_EQ(titles(), (QStringList{"Plan1", "Plan2", "Plan 3"}));
    EXPECT_EQ(condition.ProductionSchedules().Count(), 3);
    // The added plan moves from index 3 to 2, and the stored index has to follow: left at 3, it
    // would lie beyond the three remaining plans.
    EXPECT_EQ(condition.ProductionSchedules()[condition.ProductionScheduleIndex()], added);
    EXPECT_EQ(page->SelectedPlan()->Plan().ProjectSchedule, added);

    page->PlanTab_TabClosing(0);
    page->PlanTab_TabClosing(0);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_FALSE(tabs->tabsClosable());
    // The last plan cannot be closed.
    page->PlanTab_TabClosing(0);
    // The handler is called directly although the tab no longer offers closing, so the refusal has
    // to come from the handler itself.
    EXPECT_EQ(condition.ProductionSchedules().Count(), 1);
    // The page is deleted while the project and its factory are still alive, as they go only at
    // the end of the test.
    delete page;
}

TEST_F(PlanEditorTest, AFieldThatIsNoNumberStaysWrongWhileAnotherIsEdited)
{
    auto* pane = Show(new app::RenderingSettingsPane, QSize(320, 300));
    auto parameters = MakeRef<models::RenderingParameters>();
    // A stored seed means that the automatic choice is off and the box shows that seed.
    parameters->Period = 600;
    parameters->Seed = 5;
    pane->SetMyRenderingParameters(parameters);
    EXPECT_FALSE(pane->Setting_DispersionPatternAuto()->isChecked());
    EXPECT_EQ(pane->Setting_DispersionPattern()->LiveText(), QStringLiteral("5"));

    Type(pane->Setting_Sampling()->TextBox(), QStringLiteral("x"));
    EXPECT_FALSE(pane->ResSampling);
    // The 900 is valid but is not stored while the sampling box holds an x, and editing another
    // box must not reset ResSampling to true.
    Type(pane->Setting_DataInterval()->TextBox(), QStringLiteral("900"));
    EXPECT_FALSE(pane->ResSampling);
    EXPECT_FALSE(parameters->DataInterval);
    pane->Setting_Sampling()->TextBox()->clear();
    // Once sampling reads again, the 900 typed earlier is stored along with the 5, without another
    // edit of its box.
    Type(pane->Setting_Sampling()->TextBox(), QStringLiteral("5"));
    EXPECT_TRUE(pane->ResSampling);
    // A data interval longer than the period is not compared with it.
    EXPECT_EQ(parameters->DataInterval, 900);
    EXPECT_EQ(parameters->Sampling, 5);
    EXPECT_EQ(parameters->Period, 600);

    // Choosing automatic removes the stored seed, not just the use of the box.
    Click(pane->Setting_DispersionPatternAuto());
    EXPECT_FALSE(parameters->Seed);
    EXPECT_FALSE(pane->Setting_DispersionPattern()->isEnabled());
}

TEST_F(PlanEditorTest, EachIntervalHasItsOwnLowestValueAndAllAreStoredTogether)
{
    auto* pane = Show(new app::RenderingSettingsPane, QSize(320, 300));
    auto parameters = MakeRef<models::RenderingParameters>();
    parameters->Period = 3600;
    parameters->StartTime = 10;
    parameters->Sampling = 5;
    pane->SetMyRenderingParameters(parameters);
    // Filling the boxes stores nothing: the empty data interval did not wipe the others.
    EXPECT_EQ(parameters->Period, 3600);
    EXPECT_TRUE(pane->Setting_DispersionPatternAuto()->isChecked());
    EXPECT_FALSE(pane->Setting_DispersionPattern()->isEnabled());

    const auto startTime = [&] { return pane->Setting_StartTime(); };
    const auto sampling = [&] { return pane->Setting_Sampling(); };
    // Each case gives the box, the text typed, whether it is accepted, and the field with the
    // value it must hold afterwards. For a refused text that is the value from before: a start
    // time of -1 leaves 10. Start time accepts 0, sampling does not.
    const std::tuple<std::function<app::ExTextBoxControl*()>, const char*, bool,
                     std::optional<int> models::RenderingParameters::*, std::optional<int>>
        cases[] = {
            {startTime, "-1", false, &models::RenderingParameters::StartTime, 10},
            {startTime, "0", true, &models::RenderingParameters::StartTime, 0},
            {sampling, "0", false, &models::RenderingParameters::Sampling, 5},
            {sampling, "12", true, &models::RenderingParameters::Sampling, 12},
        };
    // The cases share one pane, so their order matters: each refused text is replaced by an
    // accepted one in the same box before the next box is tried, as a wrong text left behind would
    // keep the others from being stored.
    for (const auto& [box, text, accepted, field, stored] : cases) {
        // Selecting the old text makes the typed one replace it; otherwise it would be added to
        // what is there.
        box()->TextBox()->selectAll();
        Type(box()->TextBox(), QString::fromLatin1(text));
        EXPECT_EQ(box()->Verified(), accepted) << text;
        EXPECT_EQ((*parameters).*field, stored) << text;
    }

    // An empty period is none, stored with the others at the next edit of any interval.
    pane->Setting_Period()->TextBox()->clear();
    startTime()->TextBox()->selectAll();
    Type(startTime()->TextBox(), QStringLiteral("20"));
    EXPECT_FALSE(parameters->Period);
    EXPECT_EQ(parameters->StartTime, 20);
    EXPECT_EQ(parameters->Sampling, 12);

    // Auto off shows the seed the host kept, and a seed typed with a sign is that seed.
    pane->SetPreviousDispersionPattern(42);
    Click(pane->Setting_DispersionPatternAuto());
    EXPECT_TRUE(pane->Setting_DispersionPattern()->isEnabled());
    EXPECT_EQ(parameters->Seed, 42);
    pane->Setting_DispersionPattern()->TextBox()->selectAll();
    // The sign is read as part of the number, so +7 is stored as 7 and takes the place of the 42.
    Type(pane->Setting_DispersionPattern()->TextBox(), QStringLiteral("+7"));
    EXPECT_EQ(parameters->Seed, 7);
    EXPECT_TRUE(pane->ResDispersionPattern);
}

} // namespace
} // namespace quorvik::testing
