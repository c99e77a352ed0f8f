/*
 * Checks the stacked work-time charts, first the rules that compute them and then the dialog that
 * shows them. The rule tests build a project with FactoryBuilder, turn a flow and its product into
 * a list row with chartRowOf, let the rules make ColumnChartData from the rows, and read single
 * pieces back with pieceOf. The dialog tests open a project in the host of FloorTest, toggle the
 * chart and drive its list, boxes and handlers. A row keeps the processes found when it was made,
 * so a test that adds a product's own process must make its rows again.
 */
#include "app/controls/dialog_floating_content.h"
#include "app/layout/floor_fixture.h"
#include "app/production/stacked_column_chart_dialog.h"
#include "support/factory_builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::ColumnChartData;
using app::ProductListItem;
using app::StackedColumnChartDialog;
namespace ChartRules = app::StackedColumnChartRules;

// The rules take the unit as a plain int, so the enum values are cast once here; one test passes 7
// to reach a value that is no known unit.
constexpr int SEC = static_cast<int>(app::TypeUnit::SEC);
constexpr int MIN = static_cast<int>(app::TypeUnit::MIN);
constexpr int HOUR = static_cast<int>(app::TypeUnit::HOUR);

// Builds by hand the row that the rules expect for a product of a flow. The row points to the
// caller's own flow and product, so both have to outlive it.
std::shared_ptr<ProductListItem> chartRowOf(models::ProductionProcess& flow, models::Product& product)
{
    auto row = std::make_shared<ProductListItem>();
    row->SetIsChecked(true);
    row->ProducttionProcessName = QString::fromStdString(models::OrEmpty(flow.Name()));
    row->Product = Share(Ptr<models::Product>(&product));
    row->BaseProductionProcess = Share(Ptr<models::ProductionProcess>(&flow));
    // The list of processes is taken now. A process variant that is added to the product later
    // does not reach this row.
    row->Processes = ChartRules::GetProductProcesses(product, flow.Processes().ToList());
    return row;
}

/// The value of the piece of a series in a category, or nothing when it has none.
std::optional<double> pieceOf(const ColumnChartData& data, int series, const QString& category)
{
    // indexOf gives -1 for a category the chart does not have; no piece stands at that index, so
    // the search ends in nullopt.
    const int at = static_cast<int>(data.categories.indexOf(category));
    // The item decides whether a piece exists, not the value: a series holds 0 at a station where
    // its product does no work, and reading the values alone could not tell this from a real piece
    // of 0.
    for (const app::BarGraphItem& item : data.items)
        if (item.Item.series == series && item.Item.category == at)
            return data.series[static_cast<std::size_t>(series)].values[static_cast<std::size_t>(at)];
    return std::nullopt;
}

TEST(StackedColumnChartRules, TimesAreShownInTheUnitRoundedToItsPlaces)
{
    EXPECT_EQ(ChartRules::ConvertUnitWorkTime(360, SEC), 360);
    EXPECT_EQ(ChartRules::ConvertUnitWorkTime(360, MIN), 6);
    EXPECT_EQ(ChartRules::ConvertUnitWorkTime(360, HOUR), 0.1);
    // 1 s is 0.01666... min and is shown with two places. A day needs five: 3 / 86400 is
    // 0.0000347..., which two places would turn into 0.
    EXPECT_EQ(ChartRules::ConvertUnitWorkTime(1, MIN), 0.02);
    EXPECT_EQ(ChartRules::ConvertUnitWorkTime(3, static_cast<int>(app::TypeUnit::DAY)), 0.00003);
    // 0.125 has an exact binary form, so this is a true tie between 0.12 and 0.13.
    EXPECT_EQ(ChartRules::ConvertUnitWorkTime(0.125, SEC), 0.12) << "ties to even";
    // A unit number outside the known ones yields 0 instead of the unconverted seconds.
    EXPECT_EQ(ChartRules::ConvertUnitWorkTime(100, 7), 0);
}

TEST(StackedColumnChartRules, LabelsNameTheStationAfterItsDescriptionAndProcessesByTheirDefault)
{
    // Blanks around the name and the description are trimmed, and without a description only the
    // bracketed name is left.
    EXPECT_EQ(ChartRules::GetToolTipTextFloorChart(QStringLiteral(" F1 "), {}), QStringLiteral("(F1)"));
    EXPECT_EQ(ChartRules::GetToolTipTextFloorChart(QStringLiteral("F1"), QStringLiteral(" Saw ")),
              QStringLiteral("Saw(F1)"));

    test::FactoryBuilder factory;
    factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 20);
    models::ProductionProcess& flow = *factory.Build()->ProductionProcesses()[0];
    models::Product& car = factory.ProductNamed("Car");
    // Add makes the product's own variant of the default process Weld. The variant is still
    // labelled with the default's name, and it takes the default's place in the list of two
    // without adding a third entry.
    const Ref<models::Process> own = factory.ProcessNamed("Weld").Add(car);
    EXPECT_EQ(ChartRules::GetProcessName(flow, *own), QStringLiteral("Weld"));
    const List<Ref<models::Process>> processes = ChartRules::GetProductProcesses(car, flow.Processes().ToList());
    ASSERT_EQ(processes.Count(), 2);
    EXPECT_EQ(processes[0].Get(), &factory.ProcessNamed("Cut"));
    EXPECT_EQ(processes[1], own) << "the product's own variant stands in for its default";
}

// Holds two flows that meet at F2. Car needs 120 s at F1 and 60 s at F2 and has an order for 3;
// Van needs 30 s at F2 and 100 s at F3 and has no order.
class StackedFloorChart : public ::testing::Test
{
protected:
    StackedFloorChart()
    {
        // The project was already built by its member initializer when this body runs, so the
        // products go into the existing project. The flows follow the order of these calls: Car is
        // 0, Van is 1.
        factory.Product("Car").Step("Cut", "F1", 120).Step("Weld", "F2", 60).Order("Car", 3);
        factory.Product("Van").Step("Paint", "F2", 30).Step("Pack", "F3", 100);
        factory.StationNamed("F2").SetDesc(std::string("Welder"));
        car = chartRowOf(*project->ProductionProcesses()[0], factory.ProductNamed("Car"));
        van = chartRowOf(*project->ProductionProcesses()[1], factory.ProductNamed("Van"));
    }

    test::FactoryBuilder factory;
    // Initialized from factory, which therefore has to be declared before it.
    Ref<models::Project> project = factory.Build();
    std::shared_ptr<ProductListItem> car;
    std::shared_ptr<ProductListItem> van;
};

TEST_F(StackedFloorChart, OneProductIsShownInTheUnitForItsGoalQuantity)
{
    const ColumnChartData minutes = ChartRules::FloorChart(*project, {car}, MIN);
    EXPECT_EQ(minutes.categories, (QStringList{QStringLiteral("(F1)"), QStringLiteral("Welder(F2)")}));
    EXPECT_EQ(pieceOf(minutes, 0, QStringLiteral("(F1)")), 6) << "120 s for each of 3";
    // 60 s for each of 3 cars are 180 s, or 3 min.
    EXPECT_EQ(pieceOf(minutes, 0, QStringLiteral("Welder(F2)")), 3);
    EXPECT_EQ(minutes.valueTitle, QStringLiteral("min"));
    EXPECT_TRUE(minutes.unitVisible);
    EXPECT_EQ(minutes.items[0].Name, QStringLiteral("Flow.Cut"));
    EXPECT_EQ(minutes.items[0].Station.Get(), &factory.StationNamed("F1"));
    EXPECT_EQ(pieceOf(ChartRules::FloorChart(*project, {car}, HOUR), 0, QStringLiteral("(F1)")), 0.1);

    EXPECT_EQ(pieceOf(ChartRules::FloorChart(*project, {van}, SEC), 0, QStringLiteral("(F3)")), 100)
        << "without a goal the quantity is 1";
}

TEST_F(StackedFloorChart, SeveralProductsStackInPercentOfTheTallestColumn)
{
    const ColumnChartData data = ChartRules::FloorChart(*project, {car, van}, MIN);
    EXPECT_FALSE(data.unitVisible);
    EXPECT_EQ(data.valueTitle, QStringLiteral("%"));
    // F1: 360 s of cars; F2: 180 s of cars and 30 s of vans; F3: 100 s of vans.
    EXPECT_EQ(pieceOf(data, 0, QStringLiteral("(F1)")), 100);
    // The tallest column is F1 with 360 s, and every piece is measured against it: 180 / 360 is
    // 50, 30 / 360 is 8.33 and 100 / 360 is 27.78. The F2 column as a whole therefore reaches
    // 58.33, not 100.
    EXPECT_EQ(pieceOf(data, 0, QStringLiteral("Welder(F2)")), 50);
    EXPECT_EQ(pieceOf(data, 1, QStringLiteral("Welder(F2)")), 8.33);
    EXPECT_EQ(pieceOf(data, 1, QStringLiteral("(F3)")), 27.78);
    EXPECT_FALSE(pieceOf(data, 1, QStringLiteral("(F1)"))) << "vans do no work at F1";
    ASSERT_EQ(data.series.size(), 2U);
    // The series still has a value for every category, filled with 0, so that its indices stay in
    // step with the categories.
    EXPECT_EQ(data.series[1].values[static_cast<std::size_t>(data.categories.indexOf(QStringLiteral("(F1)")))], 0);
}

TEST_F(StackedFloorChart, AtAStationOnlyTheFirstOfTheProductsProcessesCountsAndItsOwnTimeWins)
{
    factory.AlsoAt("F1", 40); // Pack is done at F1 too, after Paint at F2
    // With the station's time gone, the 12 s set on the process have to show. Were the old 30 s
    // still used, the check below would see 30.
    factory.ActivityOf("Paint").SetWorktime(std::nullopt);
    factory.ProcessNamed("Paint").SetWorktime(12);
    // The variant's 99 s would give 297 for 3 cars; the expected 360 is 3 times the station's 120
    // s.
    factory.ProcessNamed("Cut").Add(factory.ProductNamed("Car"))->SetWorktime(99);
    // Made again so that the row of the car holds the variant just added.
    car = chartRowOf(*project->ProductionProcesses()[0], factory.ProductNamed("Car"));
    van = chartRowOf(*project->ProductionProcesses()[1], factory.ProductNamed("Van"));
    EXPECT_EQ(pieceOf(ChartRules::FloorChart(*project, {van}, SEC), 0, QStringLiteral("Welder(F2)")), 12)
        << "without a time of the station's own, the process's";
    EXPECT_EQ(pieceOf(ChartRules::FloorChart(*project, {van}, SEC), 0, QStringLiteral("(F1)")), 40);
    EXPECT_EQ(pieceOf(ChartRules::FloorChart(*project, {car}, SEC), 0, QStringLiteral("(F1)")), 360)
        << "the station's own time before the variant's";
}

TEST_F(StackedFloorChart, TheProcessChartHasAColumnPerProcessOfTheProduct)
{
    // This time counts only once the station's time for Cut is cleared below. Then 90 s give 1.5
    // min: the process chart shows one piece and does not multiply by the goal of 3, which would
    // give 4.5.
    factory.ProcessNamed("Cut").SetWorktime(90);
    factory.ProcessNamed("Weld").Add(factory.ProductNamed("Car"))->SetWorktime(30);
    car = chartRowOf(*project->ProductionProcesses()[0], factory.ProductNamed("Car"));
    // Clearing this after the row is made does no harm, because the row holds processes and the
    // station times are read when the chart is computed.
    factory.ActivityOf("Cut").SetWorktime(std::nullopt);
    const ColumnChartData data = ChartRules::ProcessChart(*project, *car, MIN);
    EXPECT_EQ(data.categories, (QStringList{QStringLiteral("Cut"), QStringLiteral("Weld")}));
    ASSERT_EQ(data.series.size(), 1U);
    EXPECT_EQ(data.series[0].values, (std::vector<double>{1.5, 1})) << "Weld takes its station's 60 s";
    EXPECT_FALSE(data.items[1].Station);
}

// The dialog

class StackedColumnChartDialogTest : public FloorTest
{
protected:
    // Toggling opens the chart only when it is closed, so a test calls this once. The returned
    // dialog stays usable while the chart is closed and opened again.
    StackedColumnChartDialog& Toggle()
    {
        Host->ToggleStackedColumnChart();
        Settle();
        auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QStringLiteral("MyStackedColumnChart")));
        return *qobject_cast<StackedColumnChartDialog*>(frame->Content());
    }

    // Changes the list entry rather than the row behind it, so that the dialog's own reaction to a
    // changed check mark runs.
    void Check(StackedColumnChartDialog& dialog, int row, bool checked)
    {
        Named<QListWidget>(dialog, "List_ProductList")->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        Settle();
    }
};

TEST_F(StackedColumnChartDialogTest, TheListChecksEveryProductAndTheAllBoxFollowsTheLastChange)
{
    test::FactoryBuilder factory;
    factory.Product("Van").Step("Paint", "F2", 30);
    factory.Product("Car").Step("Cut", "F1", 120).Order("Car", 3);
    // Van was added first, but as flow Z it has to come after Flow2 in the list.
    factory.Build()->ProductionProcesses()[0]->SetName(std::string("Z"));
    Open(factory.Build());
    StackedColumnChartDialog& dialog = Toggle();
    ASSERT_EQ(dialog.ProductItems.size(), 2U);
    EXPECT_EQ(dialog.ProductItems[0]->Name, QStringLiteral("Flow2.Car")) << "by the name of the flow";
    EXPECT_EQ(dialog.ProductItems[1]->Name, QStringLiteral("Z.Van"));
    EXPECT_EQ(dialog.SelectedProductItem, dialog.ProductItems[0]);
    EXPECT_TRUE(Named<QCheckBox>(dialog, "CBox_AllProduct")->isChecked());
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_UnitList_Floor")->currentText(), QStringLiteral("min"));
    EXPECT_FALSE(Named<QComboBox>(dialog, "CBox_UnitList_Floor")->isVisibleTo(&dialog))
        << "two products compare in percent";

    // Unchecking Car leaves one product, so the chart goes back from percent to a unit and the
    // unit box appears.
    Check(dialog, 0, false);
    EXPECT_TRUE(Named<QCheckBox>(dialog, "CBox_AllProduct")->isChecked()) << "one product is still checked";
    EXPECT_TRUE(Named<QComboBox>(dialog, "CBox_UnitList_Floor")->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.FloorData.series.size(), 1U);
    Check(dialog, 1, false);
    EXPECT_FALSE(Named<QCheckBox>(dialog, "CBox_AllProduct")->isChecked());
    EXPECT_TRUE(Named<QLabel>(dialog, "TextBlock_NoProduct")->isVisibleTo(&dialog));
    EXPECT_FALSE(Named<app::StackedColumnChart>(dialog, "PlotAreaFloor")->isVisibleTo(&dialog));
    Check(dialog, 0, true);
    Check(dialog, 1, true);
    EXPECT_TRUE(Named<QCheckBox>(dialog, "CBox_AllProduct")->isChecked());

    // The handler is called directly; it must clear the rows and the check marks of the list
    // alike.
    dialog.CBox_AllProduct_Unchecked();
    EXPECT_TRUE(std::ranges::all_of(dialog.ProductItems, [](const auto& row) { return row->IsChecked() == false; }));
    EXPECT_EQ(Named<QListWidget>(dialog, "List_ProductList")->item(1)->checkState(), Qt::Unchecked);

    dialog.List_ProductList_SelectionChanged(1);
    EXPECT_EQ(dialog.ProcessData.categories, QStringList{QStringLiteral("Paint")});
    // Closes and reopens. No Settle follows, so the rows must be checked again and the first one
    // selected by the time the call returns.
    Host->ToggleStackedColumnChart();
    Host->ToggleStackedColumnChart();
    EXPECT_TRUE(std::ranges::all_of(dialog.ProductItems, [](const auto& row) { return row->IsChecked() == true; }));
    EXPECT_EQ(dialog.SelectedProductItem, dialog.ProductItems[0]) << "reopening selects the first product again";
}

TEST_F(StackedColumnChartDialogTest, TheDialogOpensWholeInThePaneOfASmallWindow)
{
    test::FactoryBuilder factory;
    factory.Product("Car").Step("Cut", "F1", 120).Order("Car", 3);
    Open(factory.Build());
    // The project pane of a window 1122 by 640 pixels, beside the 200 pixels of the main menu and below its bar and
    // the project tabs.
    Host->resize(922, 570);
    // The small size has to be in effect before the dialog opens, since its opening position and
    // size are what is tested.
    Settle();
    Toggle();
    auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QStringLiteral("MyStackedColumnChart")));
    ASSERT_TRUE(frame);
    // geometry() is given in the coordinates of the frame's parent, so this comparison relies on
    // the frame lying directly in Host.
    EXPECT_TRUE(Host->rect().contains(frame->geometry()))
        << frame->geometry().width() << "x" << frame->geometry().height() << " at " << frame->x() << "," << frame->y();
}

TEST_F(StackedColumnChartDialogTest, AHoveredPieceNamesItsFlowAndProcess)
{
    test::FactoryBuilder factory;
    factory.Product("Car").Step("Cut", "F1", 120).Order("Car", 3);
    Open(factory.Build());
    StackedColumnChartDialog& dialog = Toggle();
    ASSERT_EQ(dialog.BarGraphItemListFloor.size(), 1U);
    // The lines are product, station label, flow with process, and value. With one product the
    // value is in the preset minutes: 3 times 120 s is 6.
    EXPECT_EQ(dialog.FloorModel_TrackerChanged(dialog.BarGraphItemListFloor[0].Item),
              QStringLiteral("Car\n(F1)\nFlow.Cut\n6"));
    // Moves onto a piece and then off all pieces. Nothing is compared; both calls only have to run
    // through.
    dialog.FloorModel_MouseMove(dialog.BarGraphItemListFloor[0].Item);
    dialog.FloorModel_MouseMove(std::nullopt);
}

} // namespace
} // namespace quorvik::testing
