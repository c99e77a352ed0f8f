/*
 * Drives the study dialogs through their host as a user would and checks what the tables, buttons,
 * message boxes and clipboard show. A test builds a small factory, opens it with OpenStudy, then
 * clicks or edits and calls Settle so that queued work is done before anything is read. Widgets
 * are found by object name, and dialogs by the name under which the host keeps them. No simulation
 * is run: results are written straight into the study's fields. The progress text, chart colours
 * and chart columns are checked through static functions that need no window, partly on data from
 * RunsOf.
 */
#include "app/controls/data_grid.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/floor_fixture.h"
#include "app/shell/project_pane.h"
#include "app/study/br_chart_window.h"
#include "app/study/brisko_main_dialog.h"
#include "app/study/brisko_rendering_dialog.h"
#include "app/study/brisko_warning_dialog.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace quorvik::testing {
namespace {

using app::BRChartWindow;
using app::BriskoMainDialog;

class BriskoDialogTest : public FloorTest
{
protected:
    // The host keeps a frame around each dialog, so this casts twice: to the frame, then its
    // content to the wanted type. Either cast failing gives null, which callers have to check.
    template <class Dialog>
    Dialog* HostedDialog(const char* name) const
    {
        const auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QString::fromLatin1(name)));
        return frame ? qobject_cast<Dialog*>(frame->Content()) : nullptr;
    }

    // Builds the factory's project, opens it and shows the study. A missing dialog throws, so the
    // returned reference can be used without a check. The factory stays with the test, which can
    // go on reading or changing the same project through it.
    BriskoMainDialog& OpenStudy(test::FactoryBuilder& factory)
    {
        Open(factory.Build());
        Host->ToggleBrisko();
        Settle();
        BriskoMainDialog* study = HostedDialog<BriskoMainDialog>("MyBrisko");
        if (!study)
            throw Error("no study dialog");
        return *study;
    }

    // The names in the order of the table rows, which is the order of the line.
    std::vector<QString> ProcessNames(const BriskoMainDialog& study) const
    {
        std::vector<QString> names;
        for (const auto& row : study.ProcessParameters)
            names.push_back(row->ProcessName);
        return names;
    }
};

TEST_F(BriskoDialogTest, ReadsTheLineAndReordersItByTheFirstProcess)
{
    test::FactoryBuilder factory;
    // Cut and Saw both lead into Drill, so this line has two possible first processes.
    factory.Product("Bolt").Step("Cut", "Saw1", 10).Step("Drill", "Drill1", 20).FedBy("Saw", "Saw2", 5);
    // The feeder stands higher in the flow, so the line offers it first.
    factory.ProcessNamed("Saw").SetY(-10);
    BriskoMainDialog& study = OpenStudy(factory);

    EXPECT_TRUE(study.Frame().isVisible());
    ASSERT_EQ(Named<QComboBox>(study, "ComboBox_FirstProcess")->count(), 2);
    EXPECT_EQ(Named<QComboBox>(study, "ComboBox_FirstProcess")->itemText(0), "Bolt/Saw");
    // The line follows the chosen first process to its end, Saw then Drill, and then adds what is
    // left. Cut also leads to Drill, which is not listed twice.
    EXPECT_EQ(ProcessNames(study), (std::vector<QString>{"Saw", "Drill", "Cut"}));
    // Update waits for an edit and Copy for results; only a run can be started from freshly read
    // tables.
    EXPECT_FALSE(Named<QPushButton>(study, "UpdateButton")->isEnabled());
    EXPECT_TRUE(Named<QPushButton>(study, "RenderingButton")->isEnabled());
    EXPECT_FALSE(Named<QPushButton>(study, "CopyButton")->isEnabled());
    // One heading for the product and its three rows.
    EXPECT_EQ(Named<app::ExDataGridTemplateControl>(study, "DataGrid_ProcessParameters")->View()->model()->rowCount(),
              4);
    // A line without static transports says what would fill the transports.
    const auto* hint = Named<app::ExDataGridTemplateControl>(study, "DataGrid_TransportParameters")
                           ->View()
                           ->viewport()
                           ->findChild<QLabel*>(QStringLiteral("EmptyViewHint"));
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->isVisibleTo(Named<app::ExDataGridTemplateControl>(study, "DataGrid_TransportParameters")));
    EXPECT_EQ(hint->text(), app::Texts::Get("BriskoMainDialog__TransportTable_Empty"));

    // Entry 1 of the choice is Cut, so the walk now gives Cut, Drill and leaves Saw for last.
    study.FirstProcess_SelectionChanged(1);
    Settle();
    EXPECT_EQ(ProcessNames(study), (std::vector<QString>{"Cut", "Drill", "Saw"}));

    // The first edit marks the tables; Update writes them and reads the line again.
    study.ProcessParameters.front()->SetWorkTime(12);
    EXPECT_TRUE(study.Edited);
    EXPECT_TRUE(Named<QPushButton>(study, "UpdateButton")->isEnabled());
    // While an edit is not yet written to the project no run can be started; the click on Update
    // below swaps the two buttons back.
    EXPECT_FALSE(Named<QPushButton>(study, "RenderingButton")->isEnabled());
    Click(Named<QPushButton>(study, "UpdateButton"));
    Settle();
    // Cut was the front row when it was edited, so its activity goes from 10 to 12.
    EXPECT_EQ(factory.ActivityOf("Cut").Worktime(), 12);
    EXPECT_FALSE(study.Edited);
    EXPECT_TRUE(Named<QPushButton>(study, "RenderingButton")->isEnabled());
    // A new reading starts with the first entry of the choice again.
    EXPECT_EQ(ProcessNames(study).front(), "Saw");
}

TEST_F(BriskoDialogTest, ReadsTheLineAgainFromAProjectThatTakesThePlaceOfTheOpenOne)
{
    test::FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw", 10);
    BriskoMainDialog& study = OpenStudy(factory);
    test::FactoryBuilder other;
    other.Product("Nut").Step("Press", "Press", 4).Step("Tap", "Tap", 6);
    // The study stays open during the exchange and is not toggled again; it has to follow the new
    // project by itself.
    Host->ReplaceProject(other.Build());
    Settle();
    // Build hands out the same project on each call, so it can be used here to compare identity.
    EXPECT_EQ(study.MyProject, other.Build());
    EXPECT_EQ(ProcessNames(study), (std::vector<QString>{"Press", "Tap"}));
}

TEST_F(BriskoDialogTest, ShowsTheWarningsAndCancelAbandonsTheStudy)
{
    test::FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw", 10);
    // A second product on the same production process is what raises the warning. The change
    // reaches the study because OpenStudy gets the same project from Build.
    factory.Build()->ProductionProcesses().front()->Products().AddNew("Nut");
    BriskoMainDialog& study = OpenStudy(factory);

    auto* warning = HostedDialog<app::BriskoWarningDialog>("MyBriskoWarning");
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->Frame().isVisible());
    EXPECT_TRUE(Named<QPlainTextEdit>(warning, "WarningsTextBox")->toPlainText().contains("Bolt,Nut"));
    // The single process Cut is offered once for Bolt and once for Nut.
    EXPECT_EQ(Named<QComboBox>(study, "ComboBox_FirstProcess")->count(), 2);

    // Cancel in the warning closes the study behind it as well, not just the warning.
    Click(Named<QPushButton>(warning, "CancelButton"));
    Settle();
    EXPECT_FALSE(warning->Frame().isVisible());
    EXPECT_FALSE(study.Frame().isVisible());

    // Opening again reads the line again and warns again; OK keeps the study.
    Host->ToggleBrisko();
    Settle();
    // The pointer from the first showing is still good: the dialog was only hidden and is shown
    // again.
    EXPECT_TRUE(warning->Frame().isVisible());
    Click(Named<QPushButton>(warning, "OkButton"));
    Settle();
    EXPECT_FALSE(warning->Frame().isVisible());
    EXPECT_TRUE(study.Frame().isVisible());
}

TEST_F(BriskoDialogTest, RefusesRunCountsAndSeedsThatAreNoWholeNumbers)
{
    test::FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw", 10);
    BriskoMainDialog& study = OpenStudy(factory);
    Click(Named<QPushButton>(study, "RenderingButton"));
    Settle();
    auto* runs = HostedDialog<app::BriskoRenderingDialog>("MyBriskoRendering");
    ASSERT_NE(runs, nullptr);
    EXPECT_TRUE(runs->Frame().isVisible());
    EXPECT_TRUE(Named<QCheckBox>(runs, "Setting_DispersionPatternAuto")->isChecked());
    EXPECT_EQ(Named<app::ExTextBoxControl>(runs, "Setting_NumberOfRendering")->Text(), "1");

    // A fraction is refused as a run count. The seed is still on auto here, so this press can only
    // complain about the count.
    Named<app::ExTextBoxControl>(runs, "Setting_NumberOfRendering")->SetText("1.5");
    Click(Named<QPushButton>(runs, "ExecuteButton"));
    Settle();
    // The count is made valid first, so that the second press gets as far as the seed.
    Named<app::ExTextBoxControl>(runs, "Setting_NumberOfRendering")->SetText("2");
    // Auto has to be off for the seed text to matter; while it is on, the box is empty and
    // disabled.
    Named<QCheckBox>(runs, "Setting_DispersionPatternAuto")->setChecked(false);
    Named<app::ExTextBoxControl>(runs, "Setting_DispersionPattern")->SetText("seven");
    Click(Named<QPushButton>(runs, "ExecuteButton"));
    Settle();
    // Exactly one message for each press, in the order of the presses.
    EXPECT_EQ(Asked(), (QStringList{app::Texts::Get("BriskoRenderingDialog__IncorrectFormatNumberOfRendering"),
                                    app::Texts::Get("BriskoRenderingDialog__IncorrectFormatDispersionPattern")}));
    // A refused entry leaves the dialog open, so the text can be corrected.
    EXPECT_TRUE(runs->Frame().isVisible());

    // Auto keeps the seed text aside and gives it back.
    Named<app::ExTextBoxControl>(runs, "Setting_DispersionPattern")->SetText("7");
    Named<QCheckBox>(runs, "Setting_DispersionPatternAuto")->setChecked(true);
    EXPECT_EQ(Named<app::ExTextBoxControl>(runs, "Setting_DispersionPattern")->Text(), "");
    EXPECT_FALSE(Named<app::ExTextBoxControl>(runs, "Setting_DispersionPattern")->isEnabled());
    Named<QCheckBox>(runs, "Setting_DispersionPatternAuto")->setChecked(false);
    EXPECT_EQ(Named<app::ExTextBoxControl>(runs, "Setting_DispersionPattern")->Text(), "7");
}

TEST_F(BriskoDialogTest, CopiesTheResultsAndCancelsOnlyARunThatExists)
{
    test::FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw", 10);
    BriskoMainDialog& study = OpenStudy(factory);
    // Without a result object there is nothing to cancel, and the host says so with false.
    EXPECT_FALSE(Host->CancelBriskoRendering());

    study.ProductionRenderingResults.push_back({"12.50", "12.50", "12.50", 1, 1});
    study.StationRenderingResults.push_back({.StationName = "S1", .OpRateAvg = "80.25"});
    study.WorkerOpRateAvg.Add("Team.W", "51.10");
    // The handler is called directly, so the test does not depend on whether the button is enabled
    // for results set by hand.
    study.CopyButton_Click();
    // Lines end in CR LF and columns are parted by tabs. The production figure comes first, then
    // one heading shared by the stations and, after them, the workers.
    EXPECT_EQ(Desktop().clipboard, "12.50\r\nStation/Worker\tOperating Rate\r\nS1\t80.25\r\nTeam.W\t51.10\r\n");

    // A result object is enough for a cancel to be accepted; no run has to be under way.
    study.MyResult = MakeRef<models::RenderingResult>(models::ExecMode::All);
    EXPECT_TRUE(Host->CancelBriskoRendering());

    // A failed run tells why: its error, or who cancelled it.
    study.MyResult->RunningStatus = models::RunningStatus::Aborted;
    study.MyResult->Message = "No station";
    // ShowRenderingFailed is started as a task, so each call is followed by Settle before the
    // status is changed for the next one.
    app::Tasks::Spawn(&study, study.ShowRenderingFailed());
    Settle();
    study.MyResult->RunningStatus = models::RunningStatus::Cancelled;
    app::Tasks::Spawn(&study, study.ShowRenderingFailed());
    Settle();
    study.MyResult->RunningStatus = models::RunningStatus::Completed;
    app::Tasks::Spawn(&study, study.ShowRenderingFailed());
    Settle();
    // Three calls but two boxes: a completed run has no failure to report.
    ASSERT_EQ(Asked().size(), 2);
    EXPECT_EQ(Asked()[0], app::Texts::Get("ProductionRenderingPage_MsgAbort"));
    // Asked gives only the text ids, so the appended error is looked for in the text of the box
    // itself.
    EXPECT_TRUE(Desktop().asked[0].box.text.endsWith("\nNo station"));
    EXPECT_EQ(Asked()[1], app::Texts::Get("ProductionRenderingPage_MsgUserCancel"));
}

// The run index counts from 0 and is shown from 1, so index 1 of 5 reads 2/5. The percentage is
// that of the current run alone: 43200 is half of DEFAULT_PERIOD, while 3600 of 3600 gives 100%.
TEST(BriskoMainDialog, TellsWhichRunIsHowFarAlong)
{
    EXPECT_EQ(BriskoMainDialog::ProgressText("Running", 1, 5, 43200, BriskoMainDialog::DEFAULT_PERIOD),
              "Running...  2/5 50%");
    EXPECT_EQ(BriskoMainDialog::ProgressText("Running", 0, 1, 3600, 3600), "Running...  1/1 100%");
}

// Makes chart data for runs named #1 to #count. Run k produces k pieces by time 3600, so the runs
// can be told apart. Station S1 is in each run, but S2 only in run #2, which needs a count of at
// least 2.
engine::BRStaticData RunsOf(int count)
{
    engine::BRStaticData data;
    for (int k = 1; k <= count; ++k) {
        const std::string run = "#" + std::to_string(k);
        data.ChartNames.push_back(run);
        data.TimeProductions.Add(run, {{0, 0}, {3600, k}});
        engine::BRStaticData::StationInventories stations;
        stations.Add("S1(Hall:0)", {{0, 1}, {10, 2}});
        if (k == 2)
            stations.Add("S2(Hall:1)", {{0, 3}});
        data.TimeInventories.Add(run, std::move(stations));
    }
    return data;
}

// Colours as QColor::name gives them, lower-case #rrggbb, in the order of the lines.
std::vector<QString> ColorsOf(const std::vector<app::BRChartLine>& lines)
{
    std::vector<QString> colors;
    for (const app::BRChartLine& line : lines)
        colors.push_back(line.Color.name());
    return colors;
}

TEST(BRChartWindow, GivesRunsAndStationsTheirColours)
{
    EXPECT_EQ(BRChartWindow::HextoColor("#3f51b5"), QColor(0x3f, 0x51, 0xb5));
    // Six runs are enough to go past the four colours of the per-station view and see them repeat.
    const engine::BRStaticData data = RunsOf(6);
    // Production takes every fifth colour, the per-station stock view only 0, 5, 10 and 15.
    EXPECT_EQ(ColorsOf(BRChartWindow::ProductionLines(data)),
              (std::vector<QString>{"#f44336", "#2196f3", "#8bc34a", "#ff5722", "#3f51b5", "#4caf50"}));
    // The fifth run starts the four colours over, so #5 looks like #1 and #6 like #2.
    EXPECT_EQ(ColorsOf(BRChartWindow::StationInventoryLines(data, "S1(Hall:0)")),
              (std::vector<QString>{"#f44336", "#2196f3", "#8bc34a", "#ff5722", "#f44336", "#2196f3"}));
    // A station that only one run has gets one line, and the runs without it take no colour.
    const auto only = BRChartWindow::StationInventoryLines(data, "S2(Hall:1)");
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(only[0].Title, "#2");
    EXPECT_EQ(only[0].Color.name(), "#f44336");
    // Here the lines are the stations of one run. The second gets #e91e63, a colour that none of
    // the six production lines above has.
    EXPECT_EQ(ColorsOf(BRChartWindow::NumberInventoryLines(data, "#2")), (std::vector<QString>{"#f44336", "#e91e63"}));
}

TEST(BRChartWindow, StacksTheStateTimesOfEachRow)
{
    // After the run and the station come seven times, one for each stacked series.
    engine::BRStationOperationRate row{"#1", "S1", 10, 20, 0, 0, 0, 5, 1};
    const app::BRChartColumns byStation = BRChartWindow::OperationRateColumns({row, row}, false);
    EXPECT_EQ(byStation.Categories, (QStringList{"S1", "S1"}));
    // Series are the outer level and rows the inner one: the first time, 10, of both rows makes
    // Values[0], and the last, 1, makes Values[6].
    ASSERT_EQ(byStation.Values.size(), 7u);
    EXPECT_EQ(byStation.Values[0], (QVector<double>{10, 10}));
    EXPECT_EQ(byStation.Values[6], (QVector<double>{1, 1}));
    // The flag chooses the label under each column: the run when true, the station when false.
    EXPECT_EQ(BRChartWindow::OperationRateColumns({row}, true).Categories, QStringList{"#1"});
}

TEST_F(BriskoDialogTest, ChartsStayEmptyWithoutStatisticsAndFillWithThem)
{
    test::FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw", 10);
    BriskoMainDialog& study = OpenStudy(factory);
    Host->ToggleBRChartWindow(true);
    auto* window = HostedDialog<BRChartWindow>("MyBRChartWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(study.ChartWindow, window);
    EXPECT_TRUE(window->Frame().isVisible());
    EXPECT_EQ(Named<QComboBox>(window, "InventoryComboBox")->count(), 0);
    // Changing the grouping before there are results has to leave the list empty as well.
    Named<QRadioButton>(window, "InventoryNumberRadioButton")->setChecked(true);
    EXPECT_EQ(Named<QComboBox>(window, "InventoryComboBox")->count(), 0);

    // Stands in for a finished run: the charts read the statistics from the study's result.
    study.BriskoResult = std::make_shared<app::BriskoManager>();
    study.BriskoResult->ResultData = RunsOf(2);
    study.BriskoResult->ResultData.OperationRate.Add("#1", {{"#1", "S1", 1, 1, 0, 0, 0, 0, 0}});
    study.BriskoResult->ResultData.OperationRate.Add("#2", {{"#2", "S1", 2, 1, 0, 0, 0, 0, 0}});
    // The results were set behind the window's back, so it is hidden and shown again to read them.
    // The number grouping chosen above is still checked at this point, which gives the check after
    // the showing something to undo.
    Host->ToggleBRChartWindow(false);
    Host->ToggleBRChartWindow(true);
    // Every showing goes back to the rates per run and the stocks per station.
    EXPECT_TRUE(Named<QRadioButton>(window, "InventoryStationRadioButton")->isChecked());
    EXPECT_EQ(Named<QComboBox>(window, "InventoryComboBox")->count(), 1);
    // The rates are first grouped by run, and there are two, #1 and #2.
    EXPECT_EQ(Named<QComboBox>(window, "OperationRateComboBox")->count(), 2);
    // Both rate rows belong to S1, so grouping by station leaves a single entry.
    Named<QRadioButton>(window, "OperationRateStationRadioButton")->setChecked(true);
    EXPECT_EQ(Named<QComboBox>(window, "OperationRateComboBox")->count(), 1);
    EXPECT_EQ(Named<QComboBox>(window, "OperationRateComboBox")->currentText(), "S1");
}

} // namespace
} // namespace quorvik::testing
