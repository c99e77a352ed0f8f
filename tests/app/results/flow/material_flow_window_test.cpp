#include "../../shell/shell_fixture.h"
#include "app/controls/tasks.h"
#include "app/playback/production_cockpit_dialog.h"
#include "app/results/flow/material_flow_canvas.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/run/knead_rendering_result.h"
#include "app/run/parameter_check.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "models/document/activities/station_activity.h"
#include "models/document/layouts/station.h"
#include "models/document/project.h"
#include "models/results/logs.h"
#include "models/results/rendering_result.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <set>

namespace quorvik::testing {
namespace {

/// An example run to its end in the signed-in window, with its material-flow chart opened from the main page.
class MaterialFlowWindowTest : public RunShellTest
{
protected:
    /// Opens the example, runs it and opens its chart.
    app::MaterialFlowDialog* RunAndOpenChart(const QString& example)
    {
        OpenFolder(QStringLiteral(QUORVIK_SOURCE_DIR "/examples/") + example);
        Click(Main()->Button_Rendering());
        app::ProductionRenderingPage* page = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            page = Main()->ContentFrame()->ContentAs<app::ProductionRenderingPage>();
            return page && page->PlanTab()->count() > 0 && !Main()->IsProcessing();
        }));
        if (!page)
            return nullptr;
        Click(page->Button_Check());
        Click(page->Button_Execute());
        EXPECT_TRUE(WaitUntil([&] { return ActivePane()->MyResult() != nullptr; }, std::chrono::seconds(60)));
        EXPECT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->Shows<app::ProjectsPage>(); }));
        // The flows are chained on a worker; the command is offered once they are there.
        EXPECT_TRUE(WaitUntil([&] { return Main()->Button_MaterialFlow()->isEnabled(); }));
        Click(Main()->Button_MaterialFlow());
        app::MaterialFlowDialog* chart = ActivePane()->GetMaterialFlowDialog(false);
        EXPECT_TRUE(WaitUntil([&] { return chart->Frame().isVisible() && !chart->StationChartItemList.empty(); }));
        Settle();
        return chart;
    }
};

TEST_F(MaterialFlowWindowTest, TheChartOfARunShowsItsStationsAndFlows)
{
    app::MaterialFlowDialog* chart = RunAndOpenChart(QStringLiteral("two-machine-cell"));
    ASSERT_TRUE(chart);
    EXPECT_TRUE(ActivePane()->MaterialFlowVisible());
    EXPECT_TRUE(Main()->Button_MaterialFlow()->isChecked());
    SavePicture(Window, QStringLiteral("material-flow"));

    // In a window of 1280 by 800 the chart scrolls sideways, and each end of the time axis shows its time whole there.
    auto* scroll = chart->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    ASSERT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    for (const auto& [label, end] : {std::pair{chart->Text_EndTime(), scroll->horizontalScrollBar()->maximum()},
                                     std::pair{chart->Text_StartTime(), scroll->horizontalScrollBar()->minimum()}}) {
        scroll->horizontalScrollBar()->setValue(end);
        Settle();
        const QRect text = label->contentsRect();
        const QRect shown(label->mapTo(scroll->viewport(), text.topLeft()), text.size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << label->text().toStdString();
        EXPECT_GE(text.width(), label->fontMetrics().horizontalAdvance(label->text()));
    }

    // One row for every logged station that has work in the project, at the position of its order.
    const auto& rows = *chart->MyResult->ExtractedStatusLogs;
    std::set<std::string> logged;
    for (const app::StatusRow& row : rows)
        for (const models::StaticItemLog* station : row.Stations)
            for (const auto& activity : chart->MyProject->StationActivities())
                if (activity->Station() && activity->Station()->Name() == station->Id.Text())
                    logged.insert(std::string(station->Id.Text()));
    std::set<std::string> shown;
    std::set<int> positions;
    for (const auto& lane : chart->StationChartItemList) {
        shown.insert(lane->TargetId);
        positions.insert(lane->Index());
        EXPECT_EQ(lane->Index(), chart->StationOrderDic.at(lane->TargetId));
        // The sections follow one another without a gap, and the last reaches the window's end.
        const auto& sections = lane->Sections();
        ASSERT_FALSE(sections.empty());
        for (std::size_t i = 1; i < sections.size(); ++i)
            EXPECT_DOUBLE_EQ(sections[i - 1]->StartTime + sections[i - 1]->WorkTime, sections[i]->StartTime);
        EXPECT_DOUBLE_EQ(sections.back()->StartTime + sections.back()->WorkTime, chart->EndTime);
    }
    EXPECT_EQ(shown, logged);
    EXPECT_EQ(positions.size(), shown.size());
    EXPECT_EQ(chart->MaxCanvasChartHeight, 65 * (*positions.rbegin() + 1));
    EXPECT_EQ(chart->CanvasGrid()->height(), chart->MaxCanvasChartHeight + 5);

    // Every chained flow with a visit at a shown station is drawn, inside the time axis and within its lanes.
    ASSERT_FALSE(chart->ProductionChartItemDic.empty());
    std::size_t withPoints = 0;
    for (const auto& [key, item] : chart->ProductionChartItemDic)
        if (!item->LinePoints().empty())
            ++withPoints;
    EXPECT_EQ(chart->ChartCanvasChildren().size(), std::min<std::size_t>(withPoints, 1001));
    for (const app::ProductionChartItem* line : chart->ChartCanvasChildren())
        for (const QPointF& point : line->LinePoints()) {
            EXPECT_GE(point.x(), 155);
            EXPECT_LE(point.x(), 1215);
            EXPECT_LE(point.y(), chart->MaxCanvasChartHeight + 5);
        }

    // The readout names the station and what it did under the pointer; over the label only the station.
    const app::StationChartItem& first = *chart->StationChartItemList.front();
    const double top = 65.0 * first.Index();
    chart->CanvasGrid_PointerMoved(QPointF(600, top + 30));
    EXPECT_TRUE(chart->Text_Detail()->text().startsWith(QString::fromStdString(first.TargetId) + QStringLiteral(": ")));
    EXPECT_TRUE(chart->Text_Detail()->text().contains(QStringLiteral("InputBuffer(")));
    Hover(chart->CanvasGrid(), QPoint(40, int(top) + 30));
    EXPECT_EQ(chart->Text_Detail()->text(),
              QString::fromStdString(first.TargetId) + QStringLiteral(":  Idling InputBuffer(0) OutputBuffer(0)"));

    // The filter 0,0,2 draws every second flow; an empty filter all of them again.
    const std::size_t all = chart->ChartCanvasChildren().size();
    chart->TextBox_Progress()->setFocus();
    Type(chart->TextBox_Progress(), QStringLiteral("0,0,2"));
    Press(chart->TextBox_Progress(), Qt::Key_Return);
    EXPECT_EQ(chart->ChartInterval, 2);
    EXPECT_LE(chart->ChartCanvasChildren().size(), (all + 1) / 2);
    chart->TextBox_Progress()->clear();
    Press(chart->TextBox_Progress(), Qt::Key_Return);
    EXPECT_EQ(chart->ChartCanvasChildren().size(), all);

    // The assets' lines keep to the time axis; ticking them redraws nothing else.
    const std::size_t flows = chart->ChartCanvasChildren().size();
    Click(chart->Check_Assets());
    EXPECT_TRUE(WaitUntil([&] { return !Main()->IsProcessing(); }));
    EXPECT_LE(chart->AssetCanvasChildren().size(), chart->AllAssetDic.size());
    for (const app::AssetChartItem* line : chart->AssetCanvasChildren())
        for (const QPointF& point : line->LinePoints()) {
            EXPECT_GE(point.x(), 155);
            EXPECT_LE(point.x(), 1215);
        }
    EXPECT_EQ(chart->ChartCanvasChildren().size(), flows);

    // Closing the frame hides the chart and unchecks the command.
    Click(chart->Frame().CloseButton());
    EXPECT_TRUE(WaitUntil([&] { return !ActivePane()->MaterialFlowVisible(); }));
    EXPECT_FALSE(Main()->Button_MaterialFlow()->isChecked());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MaterialFlowWindowTest, AChartWiderThanItsViewKeepsTheCockpitsTimeInView)
{
    app::MaterialFlowDialog* chart = RunAndOpenChart(QStringLiteral("two-machine-cell"));
    ASSERT_TRUE(chart);
    auto* cockpit = ActivePane()->HostedDialogAs<app::ProductionCockpitDialog>(QStringLiteral("MyCockpit"));
    ASSERT_TRUE(cockpit);
    auto* scroll = chart->findChild<QScrollArea*>();
    QScrollBar* sideways = scroll->horizontalScrollBar();
    ASSERT_GT(sideways->maximum(), 0);
    const auto lineInView = [&] {
        const QPoint at = chart->CanvasGrid()->mapTo(scroll->viewport(), chart->SliderLine()->p1().toPoint());
        return at.x() >= 0 && at.x() < scroll->viewport()->width();
    };

    // The cockpit opens at the window's start: so does the chart, its stations' names in view.
    ASSERT_TRUE(chart->SliderLine());
    EXPECT_EQ(sideways->value(), 0);
    EXPECT_TRUE(lineInView());

    // At the window's end the line stands at the end of the time axis, out of the view at its start.
    cockpit->Button_End_Click();
    ASSERT_TRUE(WaitUntil([&] { return chart->SliderTime == cockpit->SelectedTime(); }));
    Settle();
    EXPECT_DOUBLE_EQ(chart->SliderLine()->x1(), 1215);
    EXPECT_TRUE(lineInView()) << sideways->value();
    SavePicture(Window, QStringLiteral("material-flow-at-the-end"));
    // The stations' column stays at the view's left: the pointer there is over a station's name, not over a time.
    const app::StationChartItem& first = *chart->StationChartItemList.front();
    const QPointF overColumn(sideways->value() + 40, 65 * first.Index() + 30);
    QMouseEvent move(QEvent::MouseMove, overColumn, chart->CanvasGrid()->mapToGlobal(overColumn), Qt::NoButton,
                     Qt::NoButton, {});
    QApplication::sendEvent(chart->CanvasGrid(), &move);
    EXPECT_EQ(chart->Text_Detail()->text(),
              QString::fromStdString(first.TargetId) + QStringLiteral(":  Idling InputBuffer(0) OutputBuffer(0)"));

    // Opened again there, it opens there; back at the start, it shows the start again.
    Click(Main()->Button_MaterialFlow());
    ASSERT_TRUE(WaitUntil([&] { return !chart->Frame().isVisible(); }));
    sideways->setValue(0);
    Click(Main()->Button_MaterialFlow());
    ASSERT_TRUE(WaitUntil([&] { return chart->Frame().isVisible() && !Main()->IsProcessing(); }));
    Settle();
    EXPECT_TRUE(lineInView()) << sideways->value();
    cockpit->Button_Start_Click();
    ASSERT_TRUE(WaitUntil([&] { return chart->SliderTime == cockpit->SelectedTime(); }));
    Settle();
    EXPECT_EQ(sideways->value(), 0);

    // A view moved by hand stays where it was put while the line is in it, clear of the stations' column.
    const double middle = (cockpit->GetApertureStartTime() + cockpit->GetApertureEndTime()) / 2;
    cockpit->SetSelectedTime(middle);
    ASSERT_TRUE(WaitUntil([&] { return chart->SliderTime == middle; }));
    sideways->setValue(100);
    cockpit->SetSelectedTime(middle + 1);
    ASSERT_TRUE(WaitUntil([&] { return chart->SliderTime == middle + 1; }));
    Settle();
    EXPECT_EQ(sideways->value(), 100);
    EXPECT_TRUE(lineInView());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace quorvik::testing
