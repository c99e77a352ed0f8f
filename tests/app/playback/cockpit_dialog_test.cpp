#include "app/controls/texts.h"
#include "app/playback/cockpit_widgets.h"
#include "app/playback/production_cockpit_dialog.h"
#include "app/shell/project_pane.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"
#include "support/widgets/widget_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <qcustomplot.h>

namespace quorvik::testing {
namespace {

/// How long the extraction a result starts may take on a busy machine.
constexpr int WAIT_MS = 20'000;

/// A cockpit in a pane, over a result of one day whose status log counts up hourly and whose part log has an
/// entry every half hour, a quarter past and a quarter to.
class CockpitDialog : public WidgetFixture
{
protected:
    CockpitDialog()
    {
        Pane = Show(new app::ProjectPane(nullptr, test::ShelfFactory().Build()), QSize(1300, 900));
        Result = MakeRef<models::RenderingResult>(models::ExecMode{});
        Result->RunningStatus = models::RunningStatus::Completed;
        List<models::StatusLog> status;
        for (int hour = 0; hour <= 24; ++hour) {
            models::StatusLog entry{};
            entry.Time = hour * 3600.0;
            entry.Production = hour;
            status.push_back(entry);
        }
        Result->StatusLogs.Add(Symbol("Hall"), status);
        models::PartLogSeries& parts = Result->PartLogs.GetOrAdd(Symbol("Hall"));
        for (int half = 0; half < 48; ++half)
            parts.Add(half * 1800.0 + 900);
        Pane->SetMyResult(Result);
        Cockpit = Pane->findChild<app::ProductionCockpitDialog*>();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Pane->MyKneadResult()->ExtractedStatusLogs != nullptr; }, WAIT_MS));
        Settle();
    }

    /// Shows a completed result of the hall's status log alone, and gives the chart once it plots the log's whole
    /// span, or null.
    QCustomPlot* Plot(const List<models::StatusLog>& status)
    {
        auto result = MakeRef<models::RenderingResult>(models::ExecMode{});
        result->RunningStatus = models::RunningStatus::Completed;
        result->StatusLogs.Add(Symbol("Hall"), status);
        Pane->SetMyResult(nullptr);
        Settle();
        Pane->SetMyResult(result);
        Cockpit = Pane->findChild<app::ProductionCockpitDialog*>();
        if (!Cockpit)
            return nullptr;
        QCustomPlot* plot = Cockpit->PlotArea();
        const double end = status.back().Time;
        const bool plotted =
            QTest::qWaitFor([&] { return plot->graphCount() > 0 && plot->xAxis->range().upper == end; }, WAIT_MS);
        return plotted ? plot : nullptr;
    }

    app::ProjectPane* Pane = nullptr;
    Ref<models::RenderingResult> Result;
    app::ProductionCockpitDialog* Cockpit = nullptr;
};

TEST_F(CockpitDialog, AWindowIsChosenWithTheThumbsAndAppliedOnlyByTheRollOut)
{
    ASSERT_TRUE(Cockpit);
    EXPECT_EQ(Cockpit->Text_StartTime()->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(Cockpit->Text_EndTime()->text(), QStringLiteral("1.00:00:00"));
    EXPECT_TRUE(Cockpit->Btn_RollOut()->isHidden());
    EXPECT_EQ(Cockpit->SelectedTime(), 0);
    EXPECT_EQ(Cockpit->TimeSlider()->value(), 0);
    const auto rows = Pane->MyKneadResult()->ExtractedStatusLogs;

    Cockpit->ApertureSlider()->SetRangeEnd(50);
    EXPECT_DOUBLE_EQ(Cockpit->GetApertureEndTime(), 43200);
    EXPECT_EQ(Cockpit->Text_ApertureEndTime()->text(), QStringLiteral("12:00:00"));
    EXPECT_FALSE(Cockpit->Btn_RollOut()->isHidden());
    EXPECT_EQ(Pane->MyKneadResult()->ExtractedStatusLogs, rows);
    const double plotted = Cockpit->PlotArea()->xAxis->range().upper;
    EXPECT_DOUBLE_EQ(plotted, 86400);
    Cockpit->ApertureSlider()->SetRangeStart(50);
    EXPECT_EQ(Cockpit->ApertureSlider()->RangeEnd(), 51);

    QSignalSpy aperture(Cockpit, &app::ProductionCockpitDialog::AnimationApertureChanged);
    Cockpit->Btn_RollOut()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return aperture.count() == 1; }, WAIT_MS));
    EXPECT_NE(Pane->MyKneadResult()->ExtractedStatusLogs, rows);
    EXPECT_TRUE(Cockpit->Btn_RollOut()->isHidden());
    EXPECT_DOUBLE_EQ(Cockpit->SelectedTime(), Cockpit->GetApertureStartTime());
    EXPECT_DOUBLE_EQ(Cockpit->PlotArea()->xAxis->range().upper, Cockpit->GetApertureEndTime());
}

TEST_F(CockpitDialog, TheButtonsStepThroughTheWindowAndTheSliderFollows)
{
    QSignalSpy times(Cockpit, &app::ProductionCockpitDialog::AnimationTimeChanged);
    // The next event is the earlier of the next status entry and the next part entry; before the first part
    // entry the part log stands at its first, so the next one is its second.
    Cockpit->Button_NextStep_Click();
    EXPECT_EQ(Cockpit->SelectedTime(), 2700);
    Cockpit->Button_NextStep_Click();
    EXPECT_EQ(Cockpit->SelectedTime(), 3600);
    // Back goes to the later of the entries before those in force.
    Cockpit->Button_PreviousStep_Click();
    EXPECT_EQ(Cockpit->SelectedTime(), 900);
    EXPECT_EQ(times.count(), 3);
    EXPECT_EQ(Cockpit->Text_Outcome()->text(), QStringLiteral("0"));

    Cockpit->MenuFlyoutItem_Click(QStringLiteral("Hour"));
    Cockpit->SetSelectedTime(Cockpit->GetApertureEndTime() - 1800);
    Cockpit->Button_NextTime_Click();
    EXPECT_EQ(Cockpit->SelectedTime(), Cockpit->GetApertureEndTime());
    EXPECT_EQ(Cockpit->TimeSlider()->value(), Cockpit->TimeSlider()->maximum());
    Cockpit->Button_NextTime_Click();
    EXPECT_EQ(Cockpit->SelectedTime(), Cockpit->GetApertureEndTime());
    Cockpit->Button_NextStep_Click();
    EXPECT_EQ(Cockpit->SelectedTime(), Cockpit->GetApertureEndTime());
    Cockpit->MenuFlyoutItem_Click(QStringLiteral("Week"));
    EXPECT_EQ(Cockpit->ShiftTime, 3600);

    // After a move of the dialog's own, the user's next move of the slider still selects a time.
    Cockpit->Button_Start_Click();
    Cockpit->TimeSlider()->setValue(Cockpit->TimeSlider()->maximum() / 2);
    EXPECT_DOUBLE_EQ(Cockpit->SelectedTime(), Cockpit->GetApertureEndTime() / 2);
    // A time set from outside leaves the slider where it is.
    Cockpit->SetSelectedTime(100);
    EXPECT_EQ(Cockpit->TimeSlider()->value(), Cockpit->TimeSlider()->maximum() / 2);
}

TEST_F(CockpitDialog, TheFigureCaptionsTakeTwoLinesAtMostInEitherLanguage)
{
    const QStringList ids{"ProductionCockpitDialog__Outcome", "ProductionCockpitDialog__MaxStockCount",
                          "ProductionCockpitDialog__MaxVelocity", "ProductionCockpitDialog__MaxStations",
                          "ProductionCockpitDialog__MaxAssets"};
    for (const char* language : {"en", "ja"}) {
        app::Texts::Install(QString::fromLatin1(language));
        auto* pane = Show(new app::ProjectPane(nullptr, test::ShelfFactory().Build()), QSize(1300, 900));
        pane->SetMyResult(Result);
        auto* cockpit = pane->findChild<app::ProductionCockpitDialog*>();
        ASSERT_TRUE(cockpit);
        for (const QString& id : ids) {
            QLabel* caption = nullptr;
            for (QLabel* label : cockpit->findChildren<QLabel*>())
                if (label->text() == app::Texts::Get(id))
                    caption = label;
            ASSERT_TRUE(caption) << id.toStdString();
            const int lines = caption->heightForWidth(caption->minimumWidth()) / caption->fontMetrics().lineSpacing();
            EXPECT_LE(lines, 2) << language << " " << id.toStdString();
            // A caption that says where it breaks breaks there and nowhere else, not inside a word.
            if (caption->text().contains(QLatin1Char('\n'))) {
                EXPECT_EQ(lines, caption->text().count(QLatin1Char('\n')) + 1) << language << " " << id.toStdString();
            }
        }
        // The row of figures fits the cockpit as it opens: no caption is cut by its neighbour or by the edge.
        const QList<QWidget*> row{
            cockpit->Text_Outcome()->parentWidget(), cockpit->Text_MaxStockCount()->parentWidget(),
            cockpit->Bar_OperationRateOfVelocity(),  cockpit->Text_OperationRateOfVelocity()->parentWidget(),
            cockpit->Bar_OperationRateOfStations(),  cockpit->Text_OperationRateOfStations()->parentWidget(),
            cockpit->Bar_OperationRateOfAssets(),    cockpit->Text_OperationRateOfAssets()->parentWidget()};
        const QWidget* form = cockpit->findChild<QScrollArea*>()->widget();
        // Nor in a cockpit made narrower than the row: the rates go below the production's figures.
        for (const bool narrow : {false, true}) {
            if (narrow) {
                cockpit->Frame().SetWindowWidth(600);
                Settle();
                // With room for the second row: nothing below the figures is pressed over another.
                EXPECT_GE(cockpit->height(), form->layout()->minimumSize().height()) << language;
            }
            EXPECT_EQ(cockpit->FiguresWrapped(), narrow) << language;
            for (qsizetype i = 0; i < row.size(); ++i) {
                SCOPED_TRACE(::testing::Message() << language << (narrow ? " narrow" : "") << " figure " << i);
                EXPECT_TRUE(form->rect().contains(row[i]->geometry()));
                EXPECT_GE(row[i]->width(), row[i]->minimumSizeHint().width());
                if (i > 0) {
                    EXPECT_FALSE(row[i - 1]->geometry().intersects(row[i]->geometry()));
                }
            }
        }
        EXPECT_GT(row.back()->geometry().top(), row.front()->geometry().bottom());
        delete pane;
    }
    app::Texts::Install(QStringLiteral("en"));
}

TEST_F(CockpitDialog, TheLengthOfAStepIsChosenByItsNameInTheUsersLanguage)
{
    const auto offered = [&](const QString& language) {
        app::Texts::Install(language);
        app::ProductionCockpitDialog cockpit(nullptr);
        QStringList units;
        for (QAction* unit : cockpit.Button_Shift()->menu()->actions())
            units << unit->text();
        return units;
    };
    EXPECT_EQ(offered(QStringLiteral("en")),
              QStringList({QStringLiteral("Hour"), QStringLiteral("Minutes"), QStringLiteral("Second")}));
    EXPECT_EQ(offered(QStringLiteral("ja")),
              QStringList({QStringLiteral("時間"), QStringLiteral("分"), QStringLiteral("秒")}));

    auto* pane = Show(new app::ProjectPane(nullptr, test::ShelfFactory().Build()), QSize(1300, 900));
    pane->SetMyResult(Result);
    auto* cockpit = pane->findChild<app::ProductionCockpitDialog*>();
    ASSERT_TRUE(cockpit);
    QToolButton* step = cockpit->Button_Shift();
    EXPECT_EQ(step->text(), QStringLiteral("秒"));
    step->menu()->actions().at(1)->trigger();
    EXPECT_EQ(step->text(), QStringLiteral("分"));
    EXPECT_EQ(cockpit->ShiftTime, 60);
    // A unit it does not know leaves the step as it was.
    cockpit->MenuFlyoutItem_Click(QStringLiteral("Week"));
    EXPECT_EQ(step->text(), QStringLiteral("分"));
    EXPECT_EQ(cockpit->ShiftTime, 60);
    delete pane;
    app::Texts::Install(QStringLiteral("en"));
}

TEST_F(CockpitDialog, EverySeriesOfTheChartIsKeyedAtAFigure)
{
    // The plot shows no legend, so each colour it draws with has a key beside one of the figures.
    models::StaticItemLog saw;
    saw.Id = Symbol("Saw");
    saw.FrontBufInventory = 2;
    List<models::StatusLog> status;
    for (int hour = 0; hour <= 2; ++hour) {
        models::StatusLog entry{};
        entry.Time = hour * 3600.0;
        entry.Production = hour;
        entry.OperationRateOfStations = 50;
        entry.Stations.push_back(saw);
        status.push_back(entry);
    }
    auto result = MakeRef<models::RenderingResult>(models::ExecMode{});
    result->RunningStatus = models::RunningStatus::Completed;
    result->StatusLogs.Add(Symbol("Hall"), status);
    Pane->SetMyResult(nullptr);
    Pane->SetMyResult(result);
    auto* cockpit = Pane->findChild<app::ProductionCockpitDialog*>();
    ASSERT_TRUE(cockpit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit->PlotArea()->graphCount() > 0; }, WAIT_MS));
    ASSERT_FALSE(cockpit->PlotArea()->legend->visible());

    QList<QColor> keyed;
    for (const app::ChartKey* key : cockpit->findChildren<app::ChartKey*>()) {
        keyed << key->Color();
        EXPECT_FALSE(key->toolTip().isEmpty());
    }
    for (int i = 0; i < cockpit->PlotArea()->graphCount(); ++i) {
        const QCPGraph* graph = cockpit->PlotArea()->graph(i);
        const QColor drawn = graph->pen().style() == Qt::NoPen ? graph->brush().color() : graph->pen().color();
        if (drawn.alpha() == 0 || (graph->pen().style() == Qt::NoPen && graph->brush().style() == Qt::NoBrush))
            continue;
        // The first band's colour stands for all bands.
        const bool firstBand = graph->brush().style() != Qt::NoBrush && i == 1;
        if (graph->brush().style() != Qt::NoBrush && !firstBand)
            continue;
        EXPECT_TRUE(keyed.contains(drawn)) << graph->name().toStdString() << " " << drawn.name().toStdString();
    }
}

TEST_F(CockpitDialog, ALineAtTheTopOrFootOfItsScaleOrRisingAtTheWindowsEndIsDrawnWhole)
{
    // The count reaches its last value half-way, or it rises at the very end while the assets work throughout.
    for (const bool risingAtTheEnd : {false, true}) {
        SCOPED_TRACE(risingAtTheEnd ? "rising at the end" : "reached half-way");
        List<models::StatusLog> status;
        const std::vector<int> counts = risingAtTheEnd ? std::vector<int>{0, 2, 3} : std::vector<int>{0, 3, 3};
        for (std::size_t i = 0; i < counts.size(); ++i) {
            models::StatusLog entry{};
            entry.Time = 100.0 * static_cast<double>(i);
            entry.Production = counts[i];
            if (risingAtTheEnd)
                entry.OperationRateOfAssets = 100;
            status.push_back(entry);
        }
        QCustomPlot* plot = Plot(status);
        ASSERT_TRUE(plot);
        const QImage picture = plot->toPixmap().toImage();

        // How much of a line two pixels thick, red or blue on white, the pixels across it show: 2 when it is whole.
        const auto across = [&](bool red, int x, int y, bool down) {
            double shown = 0;
            for (int i = 0; i < (down ? picture.height() : picture.width()); ++i) {
                const QColor c = down ? picture.pixelColor(x, i) : picture.pixelColor(i, y);
                shown += (255.0 - (red ? c.green() : c.red())) / 255.0;
            }
            return shown;
        };
        if (risingAtTheEnd) {
            EXPECT_NEAR(across(false, static_cast<int>(plot->xAxis->coordToPixel(50)), 0, true), 2.0, 0.1);
            EXPECT_NEAR(across(true, 0, static_cast<int>(plot->yAxis2->coordToPixel(2.5)), false), 2.0, 0.1);
        } else {
            EXPECT_NEAR(across(true, static_cast<int>(plot->xAxis->coordToPixel(150)), 0, true), 2.0, 0.1);
            // No count yet: the line lies at the foot of its scale.
            EXPECT_NEAR(across(true, static_cast<int>(plot->xAxis->coordToPixel(50)), 0, true), 2.0, 0.1);
        }
    }
}

TEST_F(CockpitDialog, ALineRisingAtTheWindowsVeryStartIsDrawnWhole)
{
    // The stations, idle at the run's start, all work from its first second on: their rate rises from 0 to 100 in a
    // line two pixels thick that stands almost upright at the window's start.
    List<models::StatusLog> status;
    for (const auto& [time, rate] : std::vector<std::pair<double, double>>{{0, 0}, {1, 100}, {100, 100}, {200, 100}}) {
        models::StatusLog entry{};
        entry.Time = time;
        entry.OperationRateOfStations = rate;
        status.push_back(entry);
    }
    QCustomPlot* plot = Plot(status);
    ASSERT_TRUE(plot);
    Cockpit->SetSelectedTime(200);
    SavePicture(plot, QStringLiteral("cockpit-rise-at-the-start"));
    const QImage picture = plot->toPixmap().toImage();

    // Across its foot, still within the window's first pixel, and half-way up, a green line two pixels thick on white
    // shows two pixels' worth of green.
    for (const double rate : {5.0, 50.0}) {
        SCOPED_TRACE(rate);
        const int y = static_cast<int>(plot->yAxis->coordToPixel(rate));
        double shown = 0;
        for (int x = 0; x < picture.width() / 4; ++x)
            shown += (255.0 - picture.pixelColor(x, y).red()) / 255.0;
        EXPECT_NEAR(shown, 2.0, 0.15);
    }
    // At the window's start, where the rise is drawn, the shadow begins.
    Cockpit->SetSelectedTime(0);
    EXPECT_NEAR(Cockpit->PlotRightShadow()->geometry().left(), plot->xAxis->coordToPixel(0), 0.6);
}

TEST_F(CockpitDialog, TheShadowBeginsWhereTheSelectedTimeIsDrawn)
{
    QCustomPlot* plot = Cockpit->PlotArea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot->graphCount() > 0; }, WAIT_MS));
    const QCPRange window = plot->xAxis->range();
    ASSERT_GT(window.size(), 0);
    // Late in the window, where a shadow as wide as the whole chart would be off by most of the room at its end.
    for (const double share : {0.5, 0.95}) {
        SCOPED_TRACE(share);
        Cockpit->SetSelectedTime(window.lower + share * window.size());
        const QRect shadow = Cockpit->PlotRightShadow()->geometry();
        EXPECT_TRUE(Cockpit->PlotRightShadow()->isVisibleTo(plot));
        EXPECT_NEAR(shadow.left(), plot->xAxis->coordToPixel(Cockpit->SelectedTime()), 0.6);
        EXPECT_EQ(shadow.right(), plot->width() - 1);
        EXPECT_NEAR(Cockpit->PlotRightShadowWidth(),
                    plot->xAxis->coordToPixel(window.upper) - plot->xAxis->coordToPixel(Cockpit->SelectedTime()), 0.6);
    }
    Cockpit->SetSelectedTime(window.upper);
    EXPECT_EQ(Cockpit->PlotRightShadowWidth(), 0);
    EXPECT_FALSE(Cockpit->PlotRightShadow()->isVisibleTo(plot));
}

TEST_F(CockpitDialog, AScaleThatIsNotANumberIsOne)
{
    QSignalSpy times(Cockpit, &app::ProductionCockpitDialog::AnimationTimeChanged);
    Cockpit->Text_Scale()->setText(QStringLiteral("abc"));
    Cockpit->ChangeAssetScale();
    EXPECT_EQ(Cockpit->AssetScale, 1.0);
    EXPECT_EQ(Cockpit->Text_Scale()->text(), QStringLiteral("1"));
    ASSERT_EQ(times.count(), 1);
    EXPECT_EQ(times.front().at(1).toDouble(), 1.0);
}

TEST_F(CockpitDialog, AResultWithoutLogsShowsAnEmptyWindowAtTheStart)
{
    auto empty = MakeRef<models::RenderingResult>(models::ExecMode{});
    empty->RunningStatus = models::RunningStatus::Completed;
    Pane->SetMyResult(empty);
    Settle();
    app::ProductionCockpitDialog* cockpit = Pane->findChild<app::ProductionCockpitDialog*>();
    ASSERT_TRUE(cockpit);
    EXPECT_EQ(cockpit->SelectedTime(), 0);
    cockpit->Button_NextStep_Click();
    cockpit->Button_End_Click();
    cockpit->TimeSlider()->setValue(10);
    EXPECT_EQ(cockpit->SelectedTime(), 0);
    EXPECT_EQ(cockpit->PlotRightShadowWidth(), 0);
}

} // namespace
} // namespace quorvik::testing
