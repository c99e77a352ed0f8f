#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/shell_fixture.h"
#include "app/study/brisko_main_dialog.h"
#include "app/study/brisko_rendering_dialog.h"
#include "engine/run/brisko_manager.h"
#include "engine/run/brisko_rendering_results.h"
#include "engine/run/project_converter.h"
#include "engine/run/study_runs.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <sstream>
#include <thread>

namespace quorvik::testing {
namespace {

using app::BriskoMainDialog;

class BriskoRuns : public ShellTest
{
protected:
    template <class Dialog>
    Dialog* HostedDialog(const char* name) const
    {
        const auto* frame = qobject_cast<app::DialogFloatingContent*>(ActivePane()->Hosted(QString::fromLatin1(name)));
        return frame ? qobject_cast<Dialog*>(frame->Content()) : nullptr;
    }

    /// Opens the study on the factory, the shelf factory unless told otherwise, and starts the runs with the
    /// settings given.
    BriskoMainDialog& Start(const QString& count, std::optional<QString> seed,
                            Ref<models::Project> factory = test::ShelfFactory().Build())
    {
        SignIn();
        ActivePane()->ReplaceProject(std::move(factory));
        ActivePane()->ToggleBrisko();
        Settle();
        BriskoMainDialog* study = HostedDialog<BriskoMainDialog>("MyBrisko");
        if (!study)
            throw Error("no study");
        Execute(*study, count, seed);
        return *study;
    }

    /// Starts the runs of the open study with the settings given.
    void Execute(BriskoMainDialog& study, const QString& count, std::optional<QString> seed)
    {
        Click(Named<QPushButton>(study, "RenderingButton"));
        auto* runs = HostedDialog<app::BriskoRenderingDialog>("MyBriskoRendering");
        if (!runs)
            throw Error("no run dialog");
        Named<app::ExTextBoxControl>(runs, "Setting_NumberOfRendering")->SetText(count);
        Named<QCheckBox>(runs, "Setting_DispersionPatternAuto")->setChecked(!seed);
        if (seed)
            Named<app::ExTextBoxControl>(runs, "Setting_DispersionPattern")->SetText(*seed);
        Click(Named<QPushButton>(runs, "ExecuteButton"));
    }
};

/// Every figure of the study's tables, the extremes and where they were found included.
QString studyTables(const BriskoMainDialog& study)
{
    std::vector<std::string> figures;
    for (const engine::ProductionRenderingResult& row : study.ProductionRenderingResults)
        figures.insert(figures.end(), {row.ProductAvg, row.ProductMin, row.ProductMax,
                                       std::to_string(row.ProductMinNumber), std::to_string(row.ProductMaxNumber)});
    for (const engine::StationRenderingResult& row : study.StationRenderingResults)
        figures.insert(figures.end(),
                       {row.StationName, row.OpRateAvg, row.OpRateMin, row.OpRateMax, row.OpRateMinNumber,
                        row.OpRateMaxNumber, row.InventAvg, row.InventMin, row.InventMax,
                        row.InventMinNumber.value_or("-"), row.InventMaxNumber.value_or("-")});
    for (const auto& [worker, average] : study.WorkerOpRateAvg)
        figures.insert(figures.end(), {worker, average});
    std::string joined;
    for (const std::string& figure : figures)
        joined += (joined.empty() ? "" : "|") + figure;
    return QString::fromStdString(joined);
}

TEST_F(BriskoRuns, RunsSideBySideAverageToTheBitAsRunsOneAfterAnother)
{
    // Drawn cycle times, so that every seed gives figures of its own and the order of the runs shows.
    const Ref<models::Project> factory = test::ShelfFactory().Build();
    for (const auto& activity : factory->StationActivities())
        activity->SetBehavior("D:EX");
    const QString setting = QString::fromLatin1(BriskoMainDialog::PARALLEL_RUNS_SETTING);

    Desktop().SetSetting(setting, 1);
    BriskoMainDialog& study = Start(QStringLiteral("5"), QStringLiteral("3"), factory);
    ASSERT_TRUE(
        WaitUntil([&] { return Named<QPushButton>(study, "CopyButton")->isEnabled(); }, std::chrono::seconds(60)));
    const QString oneAfterAnother = studyTables(study);

    Desktop().SetSetting(setting, 4);
    Named<QPushButton>(study, "CopyButton")->setEnabled(false);
    Execute(study, QStringLiteral("5"), QStringLiteral("3"));
    ASSERT_TRUE(
        WaitUntil([&] { return Named<QPushButton>(study, "CopyButton")->isEnabled(); }, std::chrono::seconds(60)));
    EXPECT_EQ(studyTables(study), oneAfterAnother);
    EXPECT_EQ(study.BriskoResult->ResultData.ChartNames, (std::vector<std::string>{"#1", "#2", "#3", "#4", "#5"}));
    EXPECT_EQ(ActivePane()->MyProject()->RenderingCondition().RenderingParameters()->Seed, 7);
    EXPECT_EQ(study.MyResult->Seed, 7);
    // The seeds reach the runs: not every run makes as many an hour.
    ASSERT_EQ(study.ProductionRenderingResults.size(), 1u);
    EXPECT_NE(study.ProductionRenderingResults.front().ProductMin, study.ProductionRenderingResults.front().ProductMax);
}

TEST_F(BriskoRuns, TheTablesAreThoseOfTheEnginesStudyOfTheSameSeeds)
{
    const Ref<models::Project> factory = test::ShelfFactory().Build();
    for (const auto& activity : factory->StationActivities())
        activity->SetBehavior("D:EX");
    BriskoMainDialog& study = Start(QStringLiteral("4"), QStringLiteral("11"), factory);
    ASSERT_TRUE(
        WaitUntil([&] { return Named<QPushButton>(study, "CopyButton")->isEnabled(); }, std::chrono::seconds(60)));

    // The same study as quorvik-sim makes it, of the project as the dialog left it.
    const std::string text = ActivePane()->MyProject()->SerializeToJson(true, false, false);
    engine::StudyRuns runs({.MaxThreadsOfReactor = 0}, engine::ProjectConverter());
    engine::BriskoManager statistics;
    const Ref<models::Project> project = models::Project::Load(text);
    runs.Execute({.Count = 4, .Seed = 11, .ParallelRuns = 3, .Mode = engine::StudyRuns::RENDERING_MODE}, *project,
                 [&statistics](int, const Ref<models::RenderingResult>& result, const std::optional<std::string>&) {
                     std::istringstream report(engine::BriskoManager::StatisticData(*result).value_or(""));
                     return statistics.ReadStaticData(report, statistics.NextRunLabel());
                 });
    ASSERT_EQ(statistics.ResultData.ChartNames.size(), 4u);
    EXPECT_EQ(engine::BriskoRenderingResults::Build(study.BriskoResult->ResultData).TableText(4),
              engine::BriskoRenderingResults::Build(statistics.ResultData).TableText(4));
}

TEST_F(BriskoRuns, RunsWithConsecutiveSeedsAndAveragesTheRuns)
{
    BriskoMainDialog& study = Start(QStringLiteral("3"), QStringLiteral("7"));
    ASSERT_TRUE(
        WaitUntil([&] { return Named<QPushButton>(study, "CopyButton")->isEnabled(); }, std::chrono::seconds(60)));
    const auto& parameters = ActivePane()->MyProject()->RenderingCondition().RenderingParameters();
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Seed, 9);
    ASSERT_TRUE(study.BriskoResult);
    EXPECT_EQ(study.BriskoResult->ResultData.ChartNames, (std::vector<std::string>{"#1", "#2", "#3"}));
    ASSERT_EQ(study.ProductionRenderingResults.size(), 1u);
    EXPECT_FALSE(study.StationRenderingResults.empty());
    EXPECT_TRUE(Named<QPushButton>(study, "GraphButton")->isEnabled());
    // The last run plays back on the pane.
    EXPECT_EQ(ActivePane()->MyResult(), study.MyResult);
    EXPECT_FALSE(Main()->Brisko_Rendering_Base()->IsLoading());
    // The cover told of each run as the study came to it, though they went side by side and the last may have
    // ended before the first.
    EXPECT_TRUE(Main()->Brisko_Rendering_Base()->MainMessage()->text().startsWith(QStringLiteral("Completed...  3/3")))
        << Main()->Brisko_Rendering_Base()->MainMessage()->text().toStdString();
}

/// A station named Dr"ill cannot be read back from the statistics, which write names as they are: every run is left
/// out of the averages, and the study says which runs and why once it has ended. With the name mended, the next study
/// takes both runs and says nothing.
TEST_F(BriskoRuns, TellsOfEachRunThatTheAveragesLeaveOut)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    models::Station& drill = factory.StationNamed("Drill");
    drill.SetName(std::string("Dr\"ill"));
    BriskoMainDialog& study = Start(QStringLiteral("2"), QStringLiteral("3"), factory.Build());
    const QString heading = app::Texts::Get("BriskoMainDialog__RunsLeftOutMessage");
    const auto leftOut = [&] {
        const QStringList asked = MessagesAsked();
        const auto found =
            std::find_if(asked.begin(), asked.end(), [&](const QString& text) { return text.startsWith(heading); });
        return found == asked.end() ? QString() : *found;
    };
    ASSERT_TRUE(WaitUntil([&] { return !leftOut().isEmpty(); }, std::chrono::seconds(60)));
    const QString told = leftOut();
    for (const char* run : {"Run 1: ", "Run 2: "})
        EXPECT_TRUE(told.contains(QString::fromLatin1(run) + QStringLiteral("its section"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\"Dr\"ill"))) << told.toStdString();
    ASSERT_TRUE(study.BriskoResult);
    EXPECT_TRUE(study.BriskoResult->ResultData.ChartNames.empty());

    drill.SetName(std::string("Drill"));
    const qsizetype asked = MessagesAsked().size();
    Named<QPushButton>(study, "CopyButton")->setEnabled(false);
    Execute(study, QStringLiteral("2"), QStringLiteral("3"));
    ASSERT_TRUE(
        WaitUntil([&] { return Named<QPushButton>(study, "CopyButton")->isEnabled(); }, std::chrono::seconds(60)));
    Settle();
    EXPECT_EQ(study.BriskoResult->ResultData.ChartNames, (std::vector<std::string>{"#1", "#2"}));
    EXPECT_EQ(MessagesAsked().size(), asked);
}

/// Each reason a run is left out for is told in the window's language, with the section and the name or label that
/// it is about; in English in the words that quorvik-sim uses.
TEST(BriskoRunsLeftOut, AreToldInTheWindowsLanguage)
{
    using Kind = engine::BriskoRefusal::Kind;
    const std::string section = "The Rate Of StationOperation";
    const engine::BriskoRefusal reasons[] = {
        {Kind::SectionMissing, section, {}},
        {Kind::SectionTwice, section, {}},
        {Kind::SectionUnread, section, "\"x\" is not a number."},
        {Kind::NameHoldsQuote, section, "\"Dr\"ill(2)\""},
        {Kind::LabelTaken, {}, "#2"},
    };
    for (const engine::BriskoRefusal& reason : reasons) {
        EXPECT_EQ(BriskoMainDialog::RunLeftOutText(2, reason),
                  QStringLiteral("Run 2: ") + QString::fromStdString(reason.Text()));
        app::Texts::Install(QStringLiteral("ja"));
        const QString told = BriskoMainDialog::RunLeftOutText(2, reason);
        app::Texts::Install(QStringLiteral("en"));
        EXPECT_TRUE(told.startsWith(QStringLiteral("2 "))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("its "))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("already"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromStdString(reason.Section))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromStdString(reason.Detail))) << told.toStdString();
    }
}

TEST_F(BriskoRuns, TheSeedAfterTheLargestIsTheSmallest)
{
    BriskoMainDialog& study = Start(QStringLiteral("2"), QStringLiteral("2147483647"));
    ASSERT_TRUE(
        WaitUntil([&] { return Named<QPushButton>(study, "CopyButton")->isEnabled(); }, std::chrono::seconds(60)));
    const auto& parameters = ActivePane()->MyProject()->RenderingCondition().RenderingParameters();
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Seed, std::numeric_limits<std::int32_t>::min());
}

TEST_F(BriskoRuns, ClosingTheStudyCancelsTheRunsStartedAheadOfTheirTurn)
{
    // Three runs at once that would go on for years of simulated time, each held by the memory probe, which a run
    // calls with each message, until the study has gone. The first run's first message comes before it converts
    // the project, which the others wait for, so only that one passes.
    std::atomic<int> messages = 0;
    std::atomic<int> held = 0;
    std::atomic<bool> released = false;
    std::atomic<bool> overLimit = false;
    app::ProductionRenderingPage::SetMemoryProbe([&] {
        // The study measures the room of its runs as it starts them; only the runs' messages are held.
        if (QThread::currentThread() == qApp->thread() || ++messages == 1)
            return app::MemoryUse{100, 1'000'000};
        ++held;
        while (!released)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return overLimit ? app::MemoryUse{1000, 1000} : app::MemoryUse{100, 1'000'000};
    });
    test::FactoryBuilder endless = test::FactoryBuilder("First")
                                       .Product("Shelf")
                                       .Step("Cut", "Saw", 13)
                                       .Step("Bore", "Drill", 37)
                                       .Order("Shelf", 100'000'000)
                                       .Period(2'000'000'000);
    Desktop().SetSetting(QString::fromLatin1(BriskoMainDialog::PARALLEL_RUNS_SETTING), 3);
    const QPointer<BriskoMainDialog> study = &Start(QStringLiteral("3"), QStringLiteral("1"), endless.Build());
    const bool allHeld = WaitUntil([&] { return held >= 3; });

    ActivePane()->RemoveHosted(QStringLiteral("MyBrisko"));
    const bool gone = WaitUntil([&] { return !study; });
    released = true;
    QThreadPool& workers = *QThreadPool::globalInstance();
    EXPECT_TRUE(WaitUntil([&] { return workers.activeThreadCount() == 0; })) << "runs go on for nobody";
    // Whatever still goes stops at its next message, by the memory guard.
    overLimit = true;
    WaitUntil([&] { return workers.activeThreadCount() == 0; }, std::chrono::minutes(1));
    app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{100, 1'000'000}; });
    EXPECT_TRUE(allHeld);
    EXPECT_TRUE(gone);
}

TEST_F(BriskoRuns, ADoubleClickOnTheCoverOrMemoryRunningShortStopsTheStudyAndSaysWhich)
{
    const Ref<models::Project> endless = test::FactoryBuilder("First")
                                             .Product("Shelf")
                                             .Step("Cut", "Saw", 13)
                                             .Order("Shelf", 100'000'000)
                                             .Period(2'000'000'000)
                                             .Build();
    Desktop().SetSetting(QString::fromLatin1(BriskoMainDialog::PARALLEL_RUNS_SETTING), 3);
    BriskoMainDialog* study = nullptr;
    for (const bool memoryShort : {false, true}) {
        if (!study)
            study = &Start(QStringLiteral("3"), QStringLiteral("5"), endless);
        else
            Execute(*study, QStringLiteral("3"), QStringLiteral("5"));
        app::BusyOverlay& cover = *Main()->Brisko_Rendering_Base();
        ASSERT_TRUE(
            WaitUntil([&] { return cover.MainMessage()->text().startsWith(QStringLiteral("Running...  1/3")); }));
        if (memoryShort)
            app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{700, 1000}; });
        else
            DoubleClick(&cover, cover.rect().center());
        ASSERT_TRUE(WaitUntil([&] { return !cover.IsLoading() && !study->IsRunning(); }, std::chrono::minutes(1)));
        ASSERT_TRUE(WaitUntil([&] { return !MessagesAsked().isEmpty(); }));
        EXPECT_EQ(MessagesAsked().back(), app::Texts::Get(memoryShort ? "ProductionRenderingPage_MsgSystemCancel"
                                                                      : "ProductionRenderingPage_MsgUserCancel"));
        EXPECT_EQ(study->MyResult->RunningStatus, models::RunningStatus::Cancelled);
        EXPECT_EQ(study->IsSystemCancel(), memoryShort);
        // No run completed, nothing plays back, and the project keeps the seed of the run that was stopped.
        EXPECT_FALSE(study->BriskoResult);
        EXPECT_FALSE(ActivePane()->MyResult());
        EXPECT_FALSE(Named<QPushButton>(*study, "CopyButton")->isEnabled());
        EXPECT_EQ(ActivePane()->MyProject()->RenderingCondition().RenderingParameters()->Seed, 5);
        app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{100, 1'000'000}; });
    }
}

TEST_F(BriskoRuns, NoRunsStillHandsOverAndEnablesTheResults)
{
    BriskoMainDialog& study = Start(QStringLiteral("0"), std::nullopt);
    ASSERT_TRUE(WaitUntil([&] { return Named<QPushButton>(study, "CopyButton")->isEnabled(); }));
    EXPECT_FALSE(study.BriskoResult);
    EXPECT_FALSE(ActivePane()->MyResult());
}

} // namespace
} // namespace quorvik::testing
