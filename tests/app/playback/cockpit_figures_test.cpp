#include "../shell/shell_fixture.h"
#include "app/playback/cockpit_series.h"
#include "app/playback/cockpit_widgets.h"
#include "app/playback/production_cockpit_dialog.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/results/flow/station_chart_item.h"
#include "app/run/knead_rendering_result.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace quorvik::testing {
namespace {

/// What a user reads off a finished run of an example, against the figures worked out by hand.
class CockpitFigures : public RunShellTest
{
protected:
    void RunExample(const char* name)
    {
        ASSERT_NO_FATAL_FAILURE(RunExampleToTheEnd(name));
        Cockpit = ActivePane()->findChild<app::ProductionCockpitDialog*>();
        ASSERT_TRUE(Cockpit);
    }

    app::ProductionCockpitDialog* Cockpit = nullptr;
};

TEST_F(CockpitFigures, TheCellOfOneOperatorShowsItsCountRatesAndTimes)
{
    // From 6:00 the operator turns (30 s) and mills (45 s) eight shafts, walking 5.5 s between the machines: the
    // last is done at 22282.5 s, which the log closes at the next whole second.
    ASSERT_NO_FATAL_FAILURE(RunExample("two-machine-cell"));
    EXPECT_EQ(Cockpit->Text_StartTime()->text(), QStringLiteral("06:00:00"));
    EXPECT_EQ(Cockpit->Text_EndTime()->text(), QStringLiteral("06:11:23"));
    Cockpit->Button_End_Click();
    EXPECT_EQ(Cockpit->Text_CurrentTime()->text(), QStringLiteral("06:11:23"));
    EXPECT_EQ(Cockpit->Text_Outcome()->text(), QStringLiteral("8"));
    // The first shaft comes 81 s after the start, the fastest of the run: 28800 / 81 = 355.6 in 8 hours; the eight
    // shafts of the whole 683 s come at 81 / 683 of that pace.
    EXPECT_EQ(Cockpit->Text_OperationRateOfVelocity()->text(), QStringLiteral("355"));
    EXPECT_NEAR(Cockpit->Bar_OperationRateOfVelocity()->Value(), 8.0 * 81 / 683 * 100, 1e-9);
    // The run's own rates count from midnight: 600 s of work on two machines, 682.5 s of the operator, in 22282.5 s.
    EXPECT_EQ(Cockpit->Text_OperationRateOfStations()->text(), QStringLiteral("1%"));
    EXPECT_EQ(Cockpit->Text_OperationRateOfAssets()->text(), QStringLiteral("3%"));
    EXPECT_EQ(Cockpit->Text_MaxStockCount()->text(), QStringLiteral("2"));

    // The chart's lanes count over the window, 683 s: the lathe works 8 x 30 s, the mill 8 x 45 s.
    ASSERT_TRUE(WaitUntil([&] { return Main()->Button_MaterialFlow()->isEnabled(); }));
    Click(Main()->Button_MaterialFlow());
    app::MaterialFlowDialog* chart = ActivePane()->GetMaterialFlowDialog(false);
    ASSERT_TRUE(WaitUntil([&] { return chart->Frame().isVisible() && !chart->StationChartItemList.empty(); }));
    std::map<std::string, QString> rates;
    for (const auto& lane : chart->StationChartItemList)
        rates[lane->TargetId] = lane->ViewOperationRate();
    EXPECT_EQ(rates, (std::map<std::string, QString>{{"CNC lathe", QStringLiteral("35.1")},
                                                     {"Keyway mill", QStringLiteral("52.7")}}));
    EXPECT_EQ(chart->Text_EndTime()->text(), QStringLiteral("06:11:23"));
}

TEST_F(CockpitFigures, ARunBegunAnHourIntoTheDayCountsItsRatesFromItsStart)
{
    // The bracket press begun at 3,600 s on the clock runs until 4,070 s. For its first 100 s the coil cutter cuts
    // without a pause while the press waits and is set up: the stations' share is at its highest then, 50 %. At the end
    // the cutter's 100 s and the press's 250 s of work are 37.2 % of the two stations' 470 s; counted from 0 on the
    // clock they would be 4.3 %.
    QTemporaryDir temporary;
    const QString folder = QDir(temporary.path()).filePath(QStringLiteral("bracket-press-an-hour-late"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile example(QStringLiteral(QUORVIK_SOURCE_DIR "/examples/bracket-press/project.json"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QJsonObject project = QJsonDocument::fromJson(example.readAll()).object();
    QJsonObject condition = project[QStringLiteral("renderingCondition")].toObject();
    condition[QStringLiteral("renderingParameters")] =
        QJsonObject{{QStringLiteral("currentTime"), 3600}, {QStringLiteral("period"), 3600 + 86400}};
    project[QStringLiteral("renderingCondition")] = condition;
    QFile written(QDir(folder).filePath(QStringLiteral("project.json")));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(QJsonDocument(project).toJson());
    written.close();

    ASSERT_NO_FATAL_FAILURE(RunFolderToTheEnd(folder));
    Cockpit = ActivePane()->findChild<app::ProductionCockpitDialog*>();
    ASSERT_TRUE(Cockpit);
    EXPECT_EQ(Cockpit->Text_StartTime()->text(), QStringLiteral("01:00:00"));
    EXPECT_EQ(Cockpit->Text_EndTime()->text(), QStringLiteral("01:07:50"));
    EXPECT_EQ(Cockpit->Text_OperationRateOfStations()->text(), QStringLiteral("50%"));
    Cockpit->Button_End_Click();
    EXPECT_EQ(Cockpit->Text_Outcome()->text(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(Cockpit->Bar_OperationRateOfStations()->Value(), 37.2);
}

TEST_F(CockpitFigures, ARunWithATractorAndNoWorkerHasNoWorkersRateToShow)
{
    // The run records an operation rate of its workers only; the tractor, at work for most of the run, is not one. The
    // figure says whose rate it shows, so that its "-" does not read as assets that never worked.
    ASSERT_NO_FATAL_FAILURE(RunExample("tractor-to-the-kiln"));
    Cockpit->Button_End_Click();
    EXPECT_EQ(Cockpit->Text_OperationRateOfAssets()->text(), QStringLiteral("-"));
    // The chart's thin blue line, the share of assets at work at each moment, does count the tractor: its key beside
    // the figure says so, and the figure's own key is the thick line alone, the workers' rate.
    std::map<app::ChartKey::Look, QString> keyed;
    for (const app::ChartKey* key :
         Cockpit->Text_OperationRateOfAssets()->parentWidget()->findChildren<app::ChartKey*>())
        for (const QLabel* label : key->parentWidget()->findChildren<QLabel*>())
            if (label->toolTip() == key->toolTip())
                keyed[key->KeyLook()] = label->text().simplified();
    EXPECT_EQ(keyed, (std::map<app::ChartKey::Look, QString>{
                         {app::ChartKey::Look::Thick, QStringLiteral("Highest rate, all workers")},
                         {app::ChartKey::Look::Thin, QStringLiteral("All assets at work")}}));
    const auto& shown = *ActivePane()->MyKneadResult()->ExtractedStatusLogs;
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const auto& entry) { return app::CockpitSeries::GetRateOfAssets(entry) > 0; }));
}

TEST_F(CockpitFigures, EveryFigureCanBeReadAtTheUsualAndTheSmallestWindowSize)
{
    // A figure below the window's lower edge cannot be read: each one lies in sight, or is brought there by scrolling.
    ASSERT_NO_FATAL_FAILURE(RunExample("two-machine-cell"));
    Cockpit->Button_End_Click();
    for (const QSize size : {QSize(1280, 800), Window->minimumSizeHint()}) {
        Window->resize(size);
        Settle();
        const QWidget& frame = Cockpit->Frame();
        ASSERT_TRUE(frame.isVisible());
        const auto inWindow = [&](const QWidget* widget) {
            return QRect(widget->mapTo(Window.data(), QPoint(0, 0)), widget->size());
        };
        QList<QWidget*> figures;
        for (QLabel* label : Cockpit->findChildren<QLabel*>())
            if (label->isVisibleTo(Cockpit) && !label->text().isEmpty())
                figures.append(label);
        for (app::RadialGauge* gauge : Cockpit->findChildren<app::RadialGauge*>())
            figures.append(gauge);
        ASSERT_GE(figures.size(), 15);
        for (QWidget* figure : figures) {
            QRect seen = inWindow(&frame) & inWindow(frame.parentWidget()) & Window->rect();
            for (QWidget* above = figure->parentWidget(); above && above != &frame; above = above->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(above)) {
                    area->ensureWidgetVisible(figure, 0, 0);
                    seen &= inWindow(area->viewport());
                }
            const QString shown = qobject_cast<QLabel*>(figure) ? qobject_cast<QLabel*>(figure)->text().simplified()
                                                                : QStringLiteral("gauge");
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height() << " " << shown.toStdString());
            EXPECT_TRUE(seen.contains(inWindow(figure)));
            // Nor is a figure pressed narrower than its text.
            EXPECT_GE(figure->width(), figure->minimumSizeHint().width());
        }
    }
}

} // namespace
} // namespace quorvik::testing
