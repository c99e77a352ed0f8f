#include "../shell/disk_room.h"
#include "../shell/refused_calls.h"
#include "../shell/shell_fixture.h"
#include "app/controls/data_grid.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/row_table.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/dialogs/station_attribute_pane.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/masters/tooling_master_dialog.h"
#include "app/run/plan_tab_view.h"
#include "app/run/production_rendering_page.h"
#include "app/run/rendering_settings_pane.h"
#include "app/run/start_offset.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/replacing_file.h"
#include "base/text.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace quorvik::testing {
namespace {

using Button = app::MessageBox::Button;

/// The run page over a project opened from a folder, with the errors of waiting operations caught.
class RunPageTest : public RunShellTest
{
protected:
    QString WriteFolder(models::Project& project, const QString& name)
    {
        const QString folder = Folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile file(QDir(folder).filePath(QStringLiteral("project.json")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(project.SerializeToJson(false, false, false)));
        return folder;
    }

    app::ProductionRenderingPage* OpenRunPage()
    {
        Click(Main()->Button_Rendering());
        app::ProductionRenderingPage* page = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            page = Main()->ContentFrame()->ContentAs<app::ProductionRenderingPage>();
            return page && page->PlanTab()->count() > 0 && !Main()->IsProcessing();
        }));
        return page;
    }

    /// Each heading of the order grid fits in the label that the style leaves it left of its filter button.
    static void ExpectWholeOrderHeadings(app::ProductionRenderingPage& page)
    {
        QTableView* grid = page.SelectedPlan()->GridOrder()->View();
        app::FilterHeaderView* header = page.SelectedPlan()->GridOrder()->Header();
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QString heading = grid->model()->headerData(column, Qt::Horizontal).toString();
            const int left = header->sectionViewportPosition(column);
            QStyleOptionHeader section;
            section.initFrom(header);
            section.rect = QRect(left, 0, header->ButtonRect(column).left() - left, header->height());
            const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &section, header);
            EXPECT_GE(label.width(), header->fontMetrics().horizontalAdvance(heading)) << heading.toStdString();
        }
    }

    /// A full page of orders beside the goals: the orders scroll up and down, but all their columns are in sight, and
    /// each heading is whole.
    void ExpectEveryOrderColumnInSight(const QString& name)
    {
        test::FactoryBuilder factory = test::ShelfFactory();
        // The check's message takes its share of the page's height from the plans.
        factory.ProcessNamed("Bore").SetIsFinal(false);
        while (factory.Plan().Orders().Count() < app::ProductionSchedule::DataOrderUnit)
            factory.Plan().Orders().AddNew(factory.ProductNamed("Shelf"))->SetLotsize(1);
        OpenFolder(WriteFolder(*factory.Build(), name));
        app::ProductionRenderingPage* page = OpenRunPage();
        ASSERT_TRUE(page);
        Click(page->Button_Check());
        Settle();
        QTableView* grid = page->SelectedPlan()->GridOrder()->View();
        ASSERT_EQ(grid->model()->rowCount(), app::ProductionSchedule::DataOrderUnit);
        EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        int columns = 0;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            columns += grid->columnWidth(column);
        EXPECT_LE(columns, grid->viewport()->width());
        ExpectWholeOrderHeadings(*page);
        const QLabel* goalPages = page->SelectedPlan()->GoalViewText();
        EXPECT_GE(goalPages->width(), goalPages->fontMetrics().horizontalAdvance(goalPages->text()));
        SavePicture(Window, name);
    }

    /// The run page of a project that has no plan to show: its tabs give way to the reason.
    app::ProductionRenderingPage* OpenPageWithoutPlan()
    {
        Click(Main()->Button_Rendering());
        app::ProductionRenderingPage* page = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            page = Main()->ContentFrame()->ContentAs<app::ProductionRenderingPage>();
            return page && page->isVisible() && !Main()->IsProcessing();
        }));
        if (!page)
            return nullptr;
        EXPECT_EQ(page->PlanTab()->count(), 0);
        EXPECT_FALSE(page->PlanTab()->isVisible());
        EXPECT_TRUE(page->PlanTab_Empty()->isVisible());
        return page;
    }

    /// Checks the page and runs it, until the message that the run ends with is held for an answer.
    void CheckAndRunUntilAsked(app::ProductionRenderingPage& page)
    {
        Click(page.Button_Check());
        ASSERT_TRUE(page.Button_Execute()->isEnabled());
        Desktop().holdAnswers = true;
        Click(page.Button_Execute());
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }, std::chrono::seconds(30)));
    }

    bool Asked(const char* id) const
    {
        for (const QString& text : MessagesAsked())
            if (text.startsWith(app::Texts::Get(id)))
                return true;
        return false;
    }
};

/// Every export starts with the byte-order mark and replaces the old file whole.
void ExpectExport(app::ProductionRenderingPage& page, FakeDesktop& desktop, const QString& tag, const QString& path,
                  const QByteArray& begins)
{
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4'000'000, 'x'));
    old.close();
    desktop.pickedPaths.enqueue(path);
    QAction* item = page.Button_Export()->menu()->findChild<QAction*>(QStringLiteral("MenuFlyout") + tag);
    ASSERT_TRUE(item) << tag.toStdString();
    item->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && !file.peek(1).startsWith('x');
        },
        20'000));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xEF\xBB\xBF") + begins)) << bytes.left(40).toStdString();
    EXPECT_FALSE(bytes.contains("xxxx")) << tag.toStdString();
}

TEST_F(RunPageTest, AnExampleIsCheckedRunToTheEndAndExported)
{
    OpenFolder(QStringLiteral(QUORVIK_SOURCE_DIR "/examples/two-machine-cell"));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->PlanTab_Empty()->isVisible());
    EXPECT_FALSE(page->Button_Execute()->isEnabled());
    Click(page->Button_Check());
    EXPECT_FALSE(app::ParameterCheck::HasError(page->CheckMessages()));
    ASSERT_TRUE(page->Button_Execute()->isEnabled());
    SavePicture(Window, QStringLiteral("run-page-checked"));

    // Another dispersion pattern needs no new check; another sampling does.
    app::RenderingSettingsPane* settings = page->SettingsPane();
    Click(settings->Setting_DispersionPatternAuto());
    settings->Setting_DispersionPattern()->TextBox()->selectAll();
    Type(settings->Setting_DispersionPattern()->TextBox(), QStringLiteral("11"));
    EXPECT_TRUE(page->Button_Execute()->isEnabled());
    settings->Setting_Sampling()->TextBox()->selectAll();
    Type(settings->Setting_Sampling()->TextBox(), QStringLiteral("5"));
    EXPECT_FALSE(page->Button_Execute()->isEnabled());
    Click(page->Button_Check());
    ASSERT_TRUE(page->Button_Execute()->isEnabled());

    // A colour that an earlier run gave a process is not carried into the new run's playback.
    ASSERT_TRUE(ActivePane()->MyLayoutPane());
    ActivePane()->MyLayoutPane()->Animation_ProcessColorDic["an earlier run's process"] = Qt::magenta;
    QPointer<app::ProductionRenderingPage> running(page);
    Click(page->Button_Execute());
    // A completed run goes to the pane, whose floor plan plays it back, and the page gives way to the projects.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane()->MyResult() != nullptr; }, std::chrono::seconds(60)));
    EXPECT_EQ(ActivePane()->MyResult()->RunningStatus, models::RunningStatus::Completed);
    ASSERT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->Shows<app::ProjectsPage>(); }));
    Settle();
    EXPECT_TRUE(Window);
    EXPECT_TRUE(ActivePane()->CockpitEnable());
    EXPECT_FALSE(ActivePane()->MyLayoutPane()->Animation_ProcessColorDic.contains("an earlier run's process"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RunPageTest, TabGoesFromTheCommandsThroughTheGoalsAndOrdersToTheRunParameters)
{
    OpenFolder(QStringLiteral(QUORVIK_SOURCE_DIR "/examples/two-machine-cell"));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    Click(page->Button_Check());
    app::PlanTabView* plan = page->SelectedPlan();
    ASSERT_TRUE(plan);
    page->Button_Back()->setFocus();
    Settle();
    QList<QWidget*> visited;
    for (int step = 0; step < 40 && QApplication::focusWidget(); ++step) {
        QWidget* focused = QApplication::focusWidget();
        if (visited.contains(focused))
            break;
        visited << focused;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // A grid may hand the focus straight to the editor of its current cell.
    const auto at = [&](QWidget* widget) {
        const auto found = std::ranges::find_if(
            visited, [&](QWidget* shown) { return shown == widget || widget->isAncestorOf(shown); });
        return found == visited.end() ? qsizetype(-1) : qsizetype(found - visited.begin());
    };
    const qsizetype check = at(page->Button_Check());
    const qsizetype goals = at(plan->GoalGrid()->View());
    const qsizetype orders = at(plan->GridOrder()->View());
    const qsizetype messages = at(page->DataGrid_ParameterCheckMessage());
    const qsizetype period = at(page->SettingsPane()->Setting_Period()->TextBox());
    EXPECT_GE(check, 0);
    EXPECT_GT(goals, check);
    EXPECT_GT(orders, goals);
    EXPECT_GT(period, orders);
    // A check that finds nothing shows no result to visit.
    if (page->DataGrid_ParameterCheckMessage()->isVisible()) {
        EXPECT_GT(messages, orders);
        EXPECT_GT(period, messages);
    } else
        EXPECT_EQ(messages, -1);
    // Shift+Tab walks the same way back.
    page->SettingsPane()->Setting_Period()->TextBox()->setFocus();
    QTest::keyClick(page->SettingsPane()->Setting_Period()->TextBox(), Qt::Key_Backtab);
    EXPECT_TRUE(plan->GridOrder()->View()->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == plan->GridOrder()->View());
}

/// A shelf line given a whole year of orders, so that a run lasts until it is stopped.
Ref<models::Project> longLine()
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Period(100'000'000);
    factory.Plan().Goals().front()->SetProduction(2'000'000);
    factory.Plan().Orders().front()->SetLotsize(2'000'000);
    return factory.Build();
}

TEST(RunPageTexts, TheProgressLineSaysTheRunsStateAndHowFarItHasComeInTheUsersLanguage)
{
    using app::ProductionRenderingPage;
    EXPECT_EQ(ProductionRenderingPage::ProgressText(models::RunningStatus::Running, 49.6),
              QStringLiteral("Running...  50%"));
    app::Texts::Install(QStringLiteral("ja"));
    EXPECT_EQ(ProductionRenderingPage::ProgressText(models::RunningStatus::Running, 49.6),
              QStringLiteral("実行中…  50%"));
    EXPECT_EQ(ProductionRenderingPage::ProgressText(models::RunningStatus::Completed, 100),
              QStringLiteral("完了…  100%"));
    app::Texts::Install(QStringLiteral("en"));
}

/// A project that holds no run parameters gets empty ones when the run page opens; they say what none say, so a
/// project without changes is closed without a question after its run, while one with changes keeps them.
TEST_F(RunPageTest, ARunLeavesAProjectWithoutChangesUnchanged)
{
    const auto project = test::ShelfFactory().Build();
    ASSERT_FALSE(project->RenderingCondition().RenderingParameters());
    const QString folder = WriteFolder(*project, QStringLiteral("unchanged"));
    RunFolderToTheEnd(folder);
    EXPECT_TRUE(ActivePane()->MyProject()->RenderingCondition().RenderingParameters());
    EXPECT_FALSE(ActivePane()->MyProject()->IsChanged());
    const int asked = static_cast<int>(Desktop().asked.size());
    Projects()->Tabs()->tabCloseRequested(1);
    ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == 1; }));
    EXPECT_EQ(static_cast<int>(Desktop().asked.size()), asked);

    Desktop().pickedPaths.enqueue(folder);
    Click(Main()->MenuItem(QStringLiteral("OpenFile")));
    ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == 2 && ActivePane(); }));
    ActivePane()->MyProject()->Layouts()[0]->Stations()[0]->SetName("Renamed");
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    Click(page->Button_Check());
    Click(page->Button_Execute());
    ASSERT_TRUE(WaitUntil([&] { return ActivePane()->MyResult() != nullptr; }, std::chrono::seconds(60)));
    EXPECT_TRUE(ActivePane()->MyProject()->IsChanged());
}

TEST_F(RunPageTest, ALongRunIsStoppedByTheUserOrByTheMemoryGuard)
{
    const auto project = longLine();
    OpenFolder(WriteFolder(*project, QStringLiteral("long-line")));
    for (const bool memoryShort : {false, true}) {
        app::ProductionRenderingPage* page = OpenRunPage();
        ASSERT_TRUE(page);
        Click(page->Button_Check());
        ASSERT_TRUE(page->Button_Execute()->isEnabled());
        Desktop().holdAnswers = true;
        Click(page->Button_Execute());
        ASSERT_TRUE(WaitUntil([&] { return page->RP_Message()->text().startsWith(QStringLiteral("Running")); },
                              std::chrono::seconds(30)));
        if (memoryShort)
            app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{700, 1000}; });
        else {
            SavePicture(Window, QStringLiteral("run-page-running"));
            // The cover takes every click, so it tells how the run is stopped.
            EXPECT_TRUE(page->RP_Base()->SubMessage()->text().startsWith(QStringLiteral("Double-click")));
            // The side menu does nothing meanwhile, and looks it; the settings would leave the page and its run.
            for (const char* item : {"Save", "ProductMaster", "Settings"})
                EXPECT_FALSE(Main()->MenuItem(QString::fromLatin1(item))->isEnabled()) << item;
            // Enter, pressed out of habit, lets the run go on.
            Desktop().holdAnswers = false;
            Desktop().pressEnter = true;
            DoubleClick(page->RP_Base(), page->RP_Base()->rect().center());
            ASSERT_TRUE(WaitUntil([&] { return Asked("ProductionRenderingPage__StopRenderingMessage"); }));
            Settle();
            Desktop().pressEnter = false;
            Desktop().holdAnswers = true;
            EXPECT_TRUE(page->RP_Message()->text().startsWith(QStringLiteral("Running")));
            EXPECT_TRUE(Main()->ContentFrame()->Shows<app::ProductionRenderingPage>());
            DoubleClick(page->RP_Base(), page->RP_Base()->rect().center());
            ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
            EXPECT_TRUE(Asked("ProductionRenderingPage__StopRenderingMessage"));
            Answer(Button::Primary);
        }
        // The page goes back to the project and the reason is told there.
        ASSERT_TRUE(
            WaitUntil([&] { return Main()->ContentFrame()->Shows<app::ProjectsPage>(); }, std::chrono::seconds(30)));
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        EXPECT_TRUE(
            Asked(memoryShort ? "ProductionRenderingPage_MsgSystemCancel" : "ProductionRenderingPage_MsgUserCancel"));
        Answer(Button::Close);
        Desktop().holdAnswers = false;
        app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{100, 1'000'000}; });
        EXPECT_TRUE(Main()->MenuItem(QStringLiteral("Settings"))->isEnabled());
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

/// A run is given the memory that the guard leaves it, so that the engine stops it first, with a message that names
/// what takes the memory, rather than the guard, whose message cannot.
TEST_F(RunPageTest, ARunThatOutgrowsTheGuardsRoomIsToldWhatGrew)
{
    OpenFolder(WriteFolder(*longLine(), QStringLiteral("long-line")));
    // 60 % of 1,000 MiB less 590 held leaves 10 MiB.
    app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{590, 1000}; });
    EXPECT_EQ(app::ProductionRenderingPage::RunMemoryRoom(), std::int64_t(10) << 20);
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    Click(page->Button_Check());
    ASSERT_TRUE(page->Button_Execute()->isEnabled());
    Desktop().holdAnswers = true;
    Click(page->Button_Execute());
    ASSERT_TRUE(
        WaitUntil([&] { return Main()->ContentFrame()->Shows<app::ProjectsPage>(); }, std::chrono::seconds(120)));
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(Asked("ProductionRenderingPage_MsgAbort")) << MessagesAsked().join(QLatin1Char('\n')).toStdString();
    // Nine tenths of the room for records, ten bytes a figure: the time course of its period does not fit.
    EXPECT_TRUE(
        MessagesAsked().back().contains(QStringLiteral("at most 943718 can be in the memory that the run may have")))
        << MessagesAsked().back().toStdString();
    Answer(Button::Close);
    Desktop().holdAnswers = false;
    app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{100, 1'000'000}; });
}

/// Closing the project's tab, or the window, while it runs stops the run and takes nothing down with it.
TEST_F(RunPageTest, ClosingTheTabOrTheWindowDuringARunStopsTheRun)
{
    const auto project = longLine();
    OpenFolder(WriteFolder(*project, QStringLiteral("long-line")));
    Desktop().pickedPaths.enqueue(WriteFolder(*project, QStringLiteral("long-line-2")));
    Click(Main()->MenuItem(QStringLiteral("OpenFile")));
    ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == 3; }));
    for (const bool wholeWindow : {false, true}) {
        Projects()->Tabs()->setCurrentIndex(Projects()->Tabs()->count() - 1);
        app::ProductionRenderingPage* page = OpenRunPage();
        ASSERT_TRUE(page);
        Click(page->Button_Check());
        ASSERT_TRUE(page->Button_Execute()->isEnabled());
        Click(page->Button_Execute());
        ASSERT_TRUE(WaitUntil([&] { return page->RP_Message()->text().startsWith(QStringLiteral("Running")); },
                              std::chrono::seconds(30)));
        const Ref<models::RenderingResult> result = page->MyResult();
        ASSERT_TRUE(result);
        if (wholeWindow) {
            // The window closes once the user has agreed to it; a refusal would leave the run going.
            Desktop().answers.enqueue(Button::Primary);
            Window->close();
        } else {
            app::ProjectsPage* projects = Main()->MyProjectsPage();
            ASSERT_TRUE(projects);
            auto closing = projects->CloseTab(projects->Tabs()->count() - 1);
            app::Tasks::Spawn(projects, std::move(closing));
        }
        ASSERT_TRUE(WaitUntil([&] { return result->RunningStatus == models::RunningStatus::Cancelled; },
                              std::chrono::seconds(30)));
        // The page of a closed project gives way as its run is stopped, not once the engine has wound down.
        if (!wholeWindow) {
            EXPECT_TRUE(Main()->ContentFrame()->Shows<app::ProjectsPage>());
        }
        Settle();
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(RunPageTest, AProjectWithoutAFloorPlanSaysSoInPlaceOfThePlans)
{
    const auto project = test::ShelfFactory().Build();
    project->StationActivities().Clear();
    project->Layouts().Clear();
    project->RenderingCondition().ProductionSchedules().Clear();
    ASSERT_FALSE(project->ProductionProcesses().IsEmpty());
    OpenFolder(WriteFolder(*project, QStringLiteral("no-floor")));
    app::ProductionRenderingPage* page = OpenPageWithoutPlan();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->PlanTab_Empty()->text(), app::Texts::Get("ProductionRenderingPage__NotExistStation"));
    SavePicture(Window, QStringLiteral("run-page-without-floor-plan"));
}

TEST_F(RunPageTest, StationsWithoutAProcessSayThatInPlaceOfThePlans)
{
    const auto project = test::ShelfFactory().Build();
    project->StationActivities().Clear();
    project->ProductionProcesses().Clear();
    project->RenderingCondition().ProductionSchedules().Clear();
    ASSERT_FALSE(project->Layouts().front()->Stations().IsEmpty());
    OpenFolder(WriteFolder(*project, QStringLiteral("no-process")));
    app::ProductionRenderingPage* page = OpenPageWithoutPlan();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->PlanTab_Empty()->text(), app::Texts::Get("ProductionRenderingPage__NotExistElementallyProcess"));
    SavePicture(Window, QStringLiteral("run-page-without-process"));
}

TEST_F(RunPageTest, OrdersOutOfTimeOrderAreSortedFirstAndNothingRuns)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    auto& orders = factory.Plan().Orders();
    orders.front()->SetDaytime(app::StartOffset::Ticks(0, 2, 0, 0));
    for (int hour : {1, 3})
        orders.AddNew(factory.ProductNamed("Shelf"))->SetDaytime(app::StartOffset::Ticks(0, hour, 0, 0));
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("unsorted")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    app::PlanTabView* plan = page->SelectedPlan();
    ASSERT_TRUE(plan && plan->ChkSetStartTime()->isChecked());
    Click(page->Button_Check());
    Desktop().holdAnswers = true;
    Click(page->Button_Execute());
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(Asked("ProductionRenderingPage__NotSortedMessage"));
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(Asked("ProductionRenderingPage__ExecuteSortMessage"));
    Answer(Button::Close);
    std::vector<std::int64_t> starts;
    for (const auto& order : ActivePane()->MyProject()->RenderingCondition().ProductionSchedules().front()->Orders())
        starts.push_back(*order->Daytime() / 36'000'000'000);
    EXPECT_EQ(starts, (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_FALSE(page->MyResult());
    EXPECT_FALSE(page->RP_Base()->IsLoading());
}

TEST_F(RunPageTest, TypedPlansAndParametersGoStraightIntoTheProject)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Period(3600);
    factory.Parameters().Sampling = 5;
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("typed")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    const auto project = ActivePane()->MyProject();
    const auto& parameters = *project->RenderingCondition().RenderingParameters();
    EXPECT_EQ(parameters.Period, 3600);
    EXPECT_EQ(parameters.Sampling, 5);

    // A period of 0 stores nothing and the check reports it.
    app::RenderingSettingsPane* settings = page->SettingsPane();
    settings->Setting_Period()->TextBox()->selectAll();
    Type(settings->Setting_Period()->TextBox(), QStringLiteral("0"));
    EXPECT_EQ(parameters.Period, 3600);
    EXPECT_FALSE(settings->ResPeriod);
    Click(page->Button_Check());
    EXPECT_FALSE(page->Button_Execute()->isEnabled());
    EXPECT_TRUE(std::ranges::any_of(page->CheckMessages(), [](const app::ParameterCheckMessage& message) {
        return message.MessageNo == app::ParameterCheckMessageNo::E07;
    }));
    settings->Setting_Period()->TextBox()->selectAll();
    Type(settings->Setting_Period()->TextBox(), QStringLiteral("7200"));
    EXPECT_EQ(parameters.Period, 7200);

    // Start times: day 2 at 7:05:00 in the first order.
    app::PlanTabView* plan = page->SelectedPlan();
    Click(plan->ChkSetStartTime());
    const auto order = project->RenderingCondition().ProductionSchedules().front()->Orders().front();
    EXPECT_EQ(order->Daytime(), 0);
    QTableView* grid = plan->GridOrder()->View();
    for (const auto& [column, text] : {std::pair{4, QStringLiteral("2")}, std::pair{5, QStringLiteral("7:05:00")}}) {
        const QRect cell = grid->visualRect(grid->model()->index(0, column));
        Click(grid->viewport(), cell.center());
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
        Type(editor, text);
        Press(editor, Qt::Key_Return);
        Settle();
    }
    EXPECT_EQ(order->Daytime(), 1'983'000'000'000);
    const QRect time = grid->visualRect(grid->model()->index(0, 5));
    Click(grid->viewport(), time.center());
    // A click on the current cell opens its editor once the double-click time is over.
    ASSERT_TRUE(WaitUntil([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    editor->selectAll();
    Type(editor, QStringLiteral("24:00:00"));
    Press(editor, Qt::Key_Return);
    Settle();
    EXPECT_EQ(order->Daytime(), 1'983'000'000'000);

    // A choice opens its list at the first click.
    Click(grid->viewport(), grid->visualRect(grid->model()->index(0, 2)).center());
    QComboBox* choice = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        choice = grid->viewport()->findChild<QComboBox*>();
        return choice && choice->view()->isVisible();
    }));
    EXPECT_EQ(choice->itemText(1), QStringLiteral("Cut @ Saw"));
    SavePicture(Window, QStringLiteral("run-page-plans"));
    choice->hidePopup();
}

TEST_F(RunPageTest, APasteWithAnUnknownProductChangesNothing)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("pasted")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    page->DButton_Clip()->menu()->findChild<QAction*>(QStringLiteral("OutputMenu"))->trigger();
    const QString copied = Desktop().clipboard;
    EXPECT_TRUE(copied.startsWith(QStringLiteral("[Planning]\r\nShelf\t7\r\nShelf\t7\t")));

    Desktop().clipboard = copied + QStringLiteral("\r\nChair\t3");
    Desktop().holdAnswers = true;
    page->DButton_Clip()->menu()->findChild<QAction*>(QStringLiteral("UpdateMenu"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(Asked("BulkSettingViewer__Dialog_InvalidError"));
    EXPECT_TRUE(MessagesAsked().back().contains(QStringLiteral("Chair")));
    Answer(Button::Close);
    EXPECT_EQ(
        ActivePane()->MyProject()->RenderingCondition().ProductionSchedules().front()->Goals().front()->Production(),
        7);

    // The same text without the stranger replaces the plans once confirmed, and the page goes back.
    Desktop().clipboard = QString(copied).replace(QStringLiteral("Shelf\t7\r\n"), QStringLiteral("Shelf\t9\r\n"));
    page->DButton_Clip()->menu()->findChild<QAction*>(QStringLiteral("UpdateMenu"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->Shows<app::ProjectsPage>(); }));
    EXPECT_EQ(
        ActivePane()->MyProject()->RenderingCondition().ProductionSchedules().front()->Goals().front()->Production(),
        9);
}

TEST_F(RunPageTest, AProjectWithModulesPicksItsWorkingProjectInTheTree)
{
    test::FactoryBuilder main = test::ShelfFactory();
    OpenFolder(WriteFolder(*main.Build(), QStringLiteral("with-modules")));
    test::FactoryBuilder placed("Placed");
    placed.Product("Stool").Step("Join", "Bench", 20).Order("Stool", 2);
    const auto project = ActivePane()->MyProject();
    project->Modules().AddNew("Cell")->SetProject(placed.Build());

    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->ModulesGrid()->isHidden());
    QTreeWidget* tree = page->TreeModules();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->text(0), QStringLiteral("Placed"));

    Click(page->Button_Check());
    ASSERT_TRUE(page->Button_Execute()->isEnabled());
    // A tap on the placed project shows its plans; with modules the run stays enabled.
    Click(tree->viewport(), tree->visualItemRect(top->child(0)).center());
    ASSERT_TRUE(WaitUntil([&] { return page->MyProject() == placed.Build(); }));
    EXPECT_EQ(page->SelectedPlan()->Plan().ProjectSchedule->Goals().front()->Product()->Name(), "Stool");
    EXPECT_TRUE(page->Button_Execute()->isEnabled());
    Click(tree->viewport(), tree->visualItemRect(top).center());
    ASSERT_TRUE(WaitUntil([&] { return page->MyProject() == project; }));

    Click(page->Button_Execute());
    ASSERT_TRUE(WaitUntil([&] { return page->MyResult() && !page->RP_Base()->IsLoading(); }, std::chrono::seconds(60)));
    // A completed run of a project with modules stays on the page and goes to no view.
    EXPECT_EQ(page->MyResult()->RunningStatus, models::RunningStatus::Completed);
    Settle();
    EXPECT_EQ(Main()->ContentFrame()->ContentAs<app::ProductionRenderingPage>(), page);
    EXPECT_FALSE(ActivePane()->MyResult());
    EXPECT_TRUE(Errors.isEmpty());

    // The page keeps the result, so it can be exported.
    ExpectExport(*page, Desktop(), QStringLiteral("Export8"), Folder.filePath(QStringLiteral("result.json")),
                 "{\"ExecMode\":62914539");
    ExpectExport(*page, Desktop(), QStringLiteral("Export2"), Folder.filePath(QStringLiteral("status.log")), "");
    EXPECT_EQ(Desktop().picks.back().suggestedName.section(QLatin1Char('/'), -1),
              QString::fromStdString(project->Name().value_or("")) + QStringLiteral(".log"));
}

TEST_F(RunPageTest, AnExportThatTheDiskCannotHoldOrKeepIsToldWithWhyAndKeepsTheOldFile)
{
    OpenFolder(QStringLiteral(QUORVIK_SOURCE_DIR "/examples/two-machine-cell"));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    Click(page->Button_Check());
    ASSERT_TRUE(page->Button_Execute()->isEnabled());
    Click(page->Button_Execute());
    ASSERT_TRUE(WaitUntil([&] { return ActivePane()->MyResult() != nullptr; }, std::chrono::seconds(60)));
    ASSERT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->Shows<app::ProjectsPage>(); }));
    Settle();
    page = OpenRunPage();
    ASSERT_TRUE(page);
    Desktop().holdAnswers = true;

    struct Case
    {
        const char* name;
        int error;
    };
    // A full disk fails the writing; a folder that cannot keep what it was given (a network one, a quota) fails only
    // the system's sync, after every byte was taken.
    for (const Case& export_ : {Case{"full", EFBIG}, Case{"not kept", EIO}}) {
        SCOPED_TRACE(export_.name);
        const QString path = Folder.filePath(QStringLiteral("result.json"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        Desktop().pickedPaths.enqueue(path);
        QAction* item = page->Button_Export()->menu()->findChild<QAction*>(QStringLiteral("MenuFlyoutExport8"));
        ASSERT_TRUE(item);
        const qsizetype asked = MessagesAsked().size();
        {
            std::optional<DiskRoom> room;
            std::optional<RefusedSync> refused;
            if (export_.error == EFBIG)
                room.emplace(16);
            else
                refused.emplace(0, EIO);
            item->trigger();
            ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        }
        ASSERT_GT(MessagesAsked().size(), asked);
        EXPECT_TRUE(Asked("ProductionRenderingPage__ExportFailedMessage"));
        EXPECT_TRUE(MessagesAsked().back().endsWith(app::SystemReason(export_.error)))
            << MessagesAsked().join(QStringLiteral(" // ")).toStdString();
        Answer(Button::Close);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
        EXPECT_EQ(QDir(Folder.path()).entryList({QStringLiteral("*result.json*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("result.json")});
    }

    // A file that cannot even be begun (its folder gone since it was picked) is named with the reason too.
    const QString gone = Folder.filePath(QStringLiteral("gone/result.json"));
    Desktop().pickedPaths.enqueue(gone);
    page->Button_Export()->menu()->findChild<QAction*>(QStringLiteral("MenuFlyoutExport8"))->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(Asked("ProductionRenderingPage__ExportFailedMessage"));
    EXPECT_TRUE(MessagesAsked().back().endsWith(gone + QStringLiteral(": ") + app::SystemReason(ENOENT)))
        << MessagesAsked().join(QStringLiteral(" // ")).toStdString();
    Answer(Button::Close);
}

TEST_F(RunPageTest, AnAbortedRunIsToldWithTextToCopy)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("aborted")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    Click(page->Button_Check());
    ASSERT_TRUE(page->Button_Execute()->isEnabled());
    // The floor goes after the check, and the engine refuses the run.
    ActivePane()->MyProject()->Layouts().Clear();
    Desktop().holdAnswers = true;
    Click(page->Button_Execute());
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }, std::chrono::seconds(30)));
    EXPECT_TRUE(Main()->ContentFrame()->Shows<app::ProjectsPage>());
    EXPECT_TRUE(Asked("ProductionRenderingPage_MsgAbort"));
    EXPECT_TRUE(MessagesAsked().back().contains(QStringLiteral("FoorPlan is not defined.")));
    Answer(Button::Primary);
    EXPECT_TRUE(Desktop().clipboard.startsWith(QStringLiteral("* Project  : ")));
    EXPECT_TRUE(Desktop().clipboard.contains(QStringLiteral("\r\n* ExecMode : 62914539\r\n* Message  : FoorPlan")))
        << Desktop().clipboard.toStdString();
}

/// A factory that locks itself up is told as a standstill, not as a fault, with the warnings that say why under its
/// account of what waits for what, and its figures stay to be looked at in the cockpit and the material-flow chart.
TEST_F(RunPageTest, AStandstillIsToldAsOneWithTheWarningsOfTheRun)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Fitter").Assign("Fitter", "Bore");
    factory.ActivityOf("Bore").SetHeadcount(2);
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("standstill")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    ASSERT_NO_FATAL_FAILURE(CheckAndRunUntilAsked(*page));
    EXPECT_TRUE(Asked("ProductionRenderingPage__MsgStandstill"));
    EXPECT_FALSE(Asked("ProductionRenderingPage_MsgAbort"));
    const QString told = MessagesAsked().back();
    // The saw cuts all seven shelves, and the drill waits for a second fitter.
    EXPECT_TRUE(told.contains(QStringLiteral("\nThe run came to a standstill at 91 s"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\nGoals not met: ")));
    EXPECT_FALSE(told.contains(QLatin1Char('\r')));
    // The window words the run's own account, which the log keeps.
    const std::string own = ReplaceAll(ActivePane()->MyResult()->Message.value_or(""), "\r\n", "\n");
    EXPECT_TRUE(told.contains(QStringLiteral("\n") + QString::fromStdString(own) + QStringLiteral("\n\n")));
    const qsizetype warnings =
        told.indexOf(QStringLiteral("\n\n") + app::Texts::Get("ProductionRenderingPage__StandstillWarnings") + '\n');
    EXPECT_GT(warnings, 0) << told.toStdString();
    EXPECT_GT(told.indexOf(QStringLiteral("* Warnning : Invalid Assignment, Station=\"Drill\"")), warnings);
    // The box stands over the cockpit, to which its last line points; what is copied is the account alone.
    const QString figures = app::Texts::Get("ProductionRenderingPage__StandstillFigures");
    EXPECT_TRUE(told.endsWith(QStringLiteral("\n\n") + figures)) << told.toStdString();
    Answer(Button::Primary);
    EXPECT_TRUE(Desktop().clipboard.contains(QStringLiteral("* Message  : The run came to a standstill")));
    EXPECT_FALSE(Desktop().clipboard.contains(figures));

    // Its figures are handed to the project: the cockpit opens on them, the material-flow chart charts them, and the
    // run page offers its seed again.
    ASSERT_TRUE(ActivePane()->MyResult());
    EXPECT_TRUE(ActivePane()->MyResult()->CameToAStandstill);
    EXPECT_TRUE(ActivePane()->CockpitVisible());
    ASSERT_TRUE(WaitUntil([&] { return ActivePane()->MaterialFlowEnable(); }, std::chrono::seconds(30)));
    ActivePane()->ToggleMaterialFlow(true, std::nullopt);
    EXPECT_TRUE(ActivePane()->MaterialFlowVisible());
    ActivePane()->ToggleMaterialFlow(false, std::nullopt);
    const int seed = ActivePane()->MyResult()->Seed;
    page = OpenRunPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->SettingsPane()->PreviousDispersionPattern(), seed);
}

/// A goal or a quantity that its cell refuses stays in the cell, marked, with what the cell expects beside it while it
/// is typed and in its tip afterwards; the check then refuses the run, which would use the plan's own figures.
TEST_F(RunPageTest, ARefusedGoalOrQuantityKeepsItsMarkAndWhatItExpectsAndTheCheckStopsTheRun)
{
    OpenFolder(WriteFolder(*test::ShelfFactory().Build(), QStringLiteral("refused-entries")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    const auto& plan = *page->SelectedPlan()->Plan().ProjectSchedule;
    const QString expects = app::Texts::Get("ExTextBoxControl__ExpectsPositiveInteger");
    const auto typeInto = [&](QTableView* view, int column, const QString& text) {
        const QModelIndex cell = view->model()->index(0, column);
        view->setCurrentIndex(cell);
        view->edit(cell);
        Settle();
        auto* editor = qobject_cast<app::ExTextBoxControl*>(view->indexWidget(cell));
        EXPECT_TRUE(editor);
        if (!editor)
            return;
        editor->TextBox()->selectAll();
        QTest::keyClicks(editor->TextBox(), text);
        EXPECT_TRUE(editor->Note()->isVisible());
        EXPECT_EQ(editor->Note()->text(), expects);
        QTest::keyClick(editor->TextBox(), Qt::Key_Return);
        Settle();
        EXPECT_EQ(cell.data().toString(), text);
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), expects);
    };
    typeInto(page->SelectedPlan()->GoalGrid()->View(), 1, QStringLiteral("abc"));
    EXPECT_EQ(plan.Goals().front()->Production(), 7);
    typeInto(page->SelectedPlan()->GridOrder()->View(), 1, QStringLiteral("xyz"));
    EXPECT_EQ(plan.Orders().front()->Lotsize(), 7);

    Click(page->Button_Check());
    EXPECT_FALSE(page->Button_Execute()->isEnabled());
    const auto* grid = page->findChild<QTableWidget*>(QStringLiteral("DataGrid_ParameterCheckMessage"));
    ASSERT_TRUE(grid);
    const QString refused = app::Texts::Format(app::Texts::Get("ProductionRenderingPage__PlanEntryNotTaken"),
                                               {page->SelectedPlan()->Plan().Title});
    EXPECT_EQ(grid->findItems(refused, Qt::MatchExactly).size(), 1);
}

/// A refused dispersion pattern is not stored; a run would take the pattern held before, so the check stops it.
TEST_F(RunPageTest, ARefusedDispersionPatternStopsTheRunUntilItIsCorrected)
{
    OpenFolder(WriteFolder(*test::ShelfFactory().Build(), QStringLiteral("refused-pattern")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    const Ref<models::RenderingParameters>& parameters =
        ActivePane()->MyProject()->RenderingCondition().RenderingParameters();
    Click(page->Button_Check());
    ASSERT_TRUE(page->Button_Execute()->isEnabled());

    app::RenderingSettingsPane* settings = page->SettingsPane();
    Click(settings->Setting_DispersionPatternAuto());
    app::ExTextBox* seed = settings->Setting_DispersionPattern()->TextBox();
    seed->selectAll();
    Type(seed, QStringLiteral("11"));
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Seed, 11);
    Type(seed, QStringLiteral("x"));
    EXPECT_EQ(parameters->Seed, 11);
    EXPECT_FALSE(page->Button_Execute()->isEnabled());

    Click(page->Button_Check());
    EXPECT_FALSE(page->Button_Execute()->isEnabled());
    const auto* grid = page->findChild<QTableWidget*>(QStringLiteral("DataGrid_ParameterCheckMessage"));
    ASSERT_TRUE(grid);
    const QString refused = app::Texts::Get("ProductionRenderingPage__DispersionPatternNotTaken");
    EXPECT_EQ(grid->findItems(refused, Qt::MatchExactly).size(), 1);

    QTest::keyClick(seed, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(parameters->Seed, 11);
    Click(page->Button_Check());
    EXPECT_TRUE(page->Button_Execute()->isEnabled());
    EXPECT_TRUE(grid->findItems(refused, Qt::MatchExactly).isEmpty());
}

/// A station's pane that shows buffers that do not fit stays open and writes none of them; the check names the
/// station, since the run would take the buffers the station held before.
TEST_F(RunPageTest, AStationPaneShowingBuffersThatDoNotFitStopsTheRun)
{
    OpenFolder(WriteFolder(*test::ShelfFactory().Build(), QStringLiteral("refused-buffers")));
    app::LayoutPane* floor = ActivePane()->MyLayoutPane();
    ASSERT_TRUE(floor);
    app::StationElement* element = floor->GetStationElements().front();
    const std::string name = element->MyStation()->Name().value_or("");
    ActivePane()->ShowStationAttribute(element);
    auto* station = ActivePane()->HostedDialogAs<app::StationAttributePane>(QStringLiteral("MyStationAttributePane"));
    ASSERT_TRUE(station);
    Retype(Named<app::ExTextBoxControl>(station, "Station_TotalBufferSize")->TextBox(), QStringLiteral("1"));
    Retype(Named<app::ExTextBoxControl>(station, "Station_InputBufferSize")->TextBox(), QStringLiteral("2"));
    EXPECT_EQ(element->MyStation()->TotalBufferSize(), 1);
    EXPECT_EQ(element->MyStation()->InputBufferSize(), std::nullopt);

    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    Click(page->Button_Check());
    EXPECT_FALSE(page->Button_Execute()->isEnabled());
    const auto* grid = page->findChild<QTableWidget*>(QStringLiteral("DataGrid_ParameterCheckMessage"));
    ASSERT_TRUE(grid);
    const QString refused = app::Texts::Format(app::Texts::Get("ProductionRenderingPage__StationEntryNotTaken"),
                                               {QString::fromStdString(name)});
    EXPECT_EQ(grid->findItems(refused, Qt::MatchExactly).size(), 1);

    // Once the buffers fit, the station takes them and the check lets the run go.
    Retype(Named<app::ExTextBoxControl>(station, "Station_TotalBufferSize")->TextBox(), QStringLiteral("3"));
    EXPECT_EQ(element->MyStation()->InputBufferSize(), 2);
    Click(page->Button_Check());
    EXPECT_TRUE(page->Button_Execute()->isEnabled());
    EXPECT_TRUE(grid->findItems(refused, Qt::MatchExactly).isEmpty());
}

/// A tooling's stock that its master refuses is not stored; on the way to the run page the box shows again the
/// stock that the run takes, and not the refused text beside it.
TEST_F(RunPageTest, AToolingStockRefusedInItsMasterShowsTheStockTheRunTakes)
{
    const auto project = test::ShelfFactory().Build();
    auto tooling = MakeRef<models::Tooling>("Die");
    tooling->SetStock(3);
    project->Assets().Toolings().Add(tooling);
    OpenFolder(WriteFolder(*project, QStringLiteral("refused-stock")));
    ActivePane()->ToggleToolingMaster();
    Settle();
    auto* master = ActivePane()->HostedDialogAs<app::ToolingMasterDialog>(QStringLiteral("MyToolingMaster"));
    ASSERT_TRUE(master);
    auto* stock = qobject_cast<app::ExTextBoxControl*>(Named<QTableWidget>(master, "DataGrid_ToolingMaster")
                                                           ->cellWidget(0, app::ToolingMasterDialog::COLUMN_QUANTITY));
    ASSERT_TRUE(stock);
    const int height = stock->TextBox()->height();
    Retype(stock->TextBox(), QStringLiteral("x"));
    ASSERT_FALSE(stock->Verified());
    EXPECT_EQ(stock->TextBox()->height(), height) << "what the box says of the text lies over the rows below";

    ASSERT_TRUE(OpenRunPage());
    const Ref<models::Tooling> held = ActivePane()->MyProject()->Assets().Toolings()[0];
    EXPECT_EQ(held->Stock(), 3);
    EXPECT_EQ(stock->LiveText(), QStringLiteral("3"));
    EXPECT_TRUE(stock->Verified());
}

/// A station deleted from the floor takes its station activities with it: the process it did has no station left,
/// and the check and the account of the standstill both name that process.
TEST_F(RunPageTest, AProcessWhoseStationWasDeletedIsNamedByTheCheckAndTheStandstill)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("station-deleted")));
    models::Layout& floor = *ActivePane()->MyProject()->Layouts()[0];
    const Ref<models::Station> drill =
        floor.Stations().FindIf([](const Ref<models::Station>& station) { return station->Name() == "Drill"; });
    ASSERT_TRUE(drill);
    ActivePane()->MyLayoutPane()->DeleteStation(*drill);
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    const auto* grid = page->findChild<QTableWidget*>(QStringLiteral("DataGrid_ParameterCheckMessage"));
    ASSERT_TRUE(grid);
    Click(page->Button_Check());
    const QString unused = app::Texts::Format(
        app::Texts::Get("ProductionRenderingPage__NotAssociatedElementallyProcess"), {QStringLiteral("Bore")});
    EXPECT_EQ(grid->findItems(unused, Qt::MatchExactly).size(), 1);

    ASSERT_NO_FATAL_FAILURE(CheckAndRunUntilAsked(*page));
    const auto namedFor = [](const char* process) {
        return app::Texts::Format(app::Texts::Get("ProductionRenderingPage__NoStationDoes"), {QString(process)});
    };
    const QString told = MessagesAsked().back();
    EXPECT_TRUE(told.contains(QStringLiteral("\n\n") + namedFor("Bore"))) << told.toStdString();
    EXPECT_FALSE(told.contains(namedFor("Cut")));
    Answer(Button::Primary);
}

/// A period too short for the goal is no failure: the run completes and hands its figures to the project, and the box
/// says what fell short. The saw cuts a shelf every 13 s and the drill bores one in 37 s from 13 s on, so two of the
/// seven are bored by the end of a 100 s period.
TEST_F(RunPageTest, APeriodThatEndsBeforeTheGoalsAreMetIsToldAfterTheFiguresAreHandedOver)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Period(100);
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("period-end")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    ASSERT_NO_FATAL_FAILURE(CheckAndRunUntilAsked(*page));
    EXPECT_TRUE(Asked("ProductionRenderingPage__MsgGoalsNotMet"));
    const QString told = MessagesAsked().back();
    // The heading says that the period ended with the goals unmet; the lines under it say when, and which goals.
    EXPECT_TRUE(told.startsWith(QStringLiteral("The run reached the end of its period, but its goals were not met.\n"
                                               "End of the period: 100 s.\n"
                                               "Goals not met: Shelf 2 of 7.")))
        << told.toStdString();
    Answer(Button::Primary);
    ASSERT_TRUE(ActivePane()->MyResult());
    EXPECT_EQ(ActivePane()->MyResult()->RunningStatus, models::RunningStatus::Completed);
    EXPECT_FALSE(ActivePane()->MyResult()->Message);
    EXPECT_TRUE(ActivePane()->CockpitVisible());
}

/// In a Japanese window the account of what stood still reads in Japanese, while the run keeps its own for the log.
TEST_F(RunPageTest, AStandstillIsToldInTheWindowsLanguage)
{
    app::Texts::Install(QStringLiteral("ja"));
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Fitter").Assign("Fitter", "Bore");
    factory.ActivityOf("Bore").SetHeadcount(2);
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("standstill-ja")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    ASSERT_NO_FATAL_FAILURE(CheckAndRunUntilAsked(*page));
    const QString told = MessagesAsked().back();
    Answer(Button::Primary);
    app::Texts::Install(QStringLiteral("en"));
    // The saw has cut all seven shelves, which wait at the drill for a second fitter, whom the drawing lacks.
    EXPECT_TRUE(told.contains(QStringLiteral("\n91 秒で工場が止まりました。"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("\n未達の目標: Shelf は 7 個中 0 個。\n"
                                             "待ち: Drill は作業者待ち（Shelf の Bore に一度に 2 人が要るところ、"
                                             "割り当ては 1 人）。\n")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("standstill")));
    ASSERT_TRUE(ActivePane()->MyResult());
    EXPECT_TRUE(ActivePane()->MyResult()->Message.value_or("").starts_with("The run came to a standstill at 91 s"));
}

TEST_F(RunPageTest, TheRunParameterBoxesShowALongPeriodWhole)
{
    OpenFolder(WriteFolder(*test::ShelfFactory().Build(), QStringLiteral("period")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    app::RenderingSettingsPane* settings = page->SettingsPane();
    for (app::ExTextBoxControl* box : {settings->Setting_Period(), settings->Setting_DispersionPattern(),
                                       settings->Setting_StartTime(), settings->Setting_Sampling()}) {
        QLineEdit* edit = box->TextBox();
        QStyleOptionFrame frame;
        frame.initFrom(edit);
        frame.rect = edit->rect();
        frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
        const QRect room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit) - edit->textMargins();
        // A line edit keeps two pixels of its own on each side of the text.
        EXPECT_GE(room.width() - 4, edit->fontMetrics().horizontalAdvance(QStringLiteral("2004000000")))
            << box->objectName().toStdString();
    }
}

TEST_F(RunPageTest, EachOrderHeadingIsWholeBesideItsFilterButton)
{
    // "Start day" at its old fixed width lost its last letter under the filter button.
    OpenFolder(WriteFolder(*test::ShelfFactory().Build(), QStringLiteral("headings")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    ExpectWholeOrderHeadings(*page);
}

TEST_F(RunPageTest, AFullPageOfOrdersShowsEveryColumnBesideTheGoalsInAWindowOf1280By800)
{
    // The orders needed 614 pixels of the 459 they had, and their start day and time were out of sight.
    ExpectEveryOrderColumnInSight(QStringLiteral("run-page-orders"));
}

TEST_F(RunPageTest, TheNamesAndTheLaunchPointTakeThePagesColumnWidthInAWideWindow)
{
    // A window of 1920 pixels gives the page a column width of 265; the launch point was given a quarter more.
    OpenFolder(WriteFolder(*test::ShelfFactory().Build(), QStringLiteral("wide")));
    Window->resize(1920, 1080);
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    QTableView* goals = page->SelectedPlan()->GoalGrid()->View();
    QTableView* orders = page->SelectedPlan()->GridOrder()->View();
    EXPECT_EQ(goals->columnWidth(0), 265);
    EXPECT_EQ(orders->columnWidth(0), 265);
    EXPECT_EQ(orders->columnWidth(2), 265);
}

TEST_F(RunPageTest, AFullPageOfOrdersShowsEveryColumnBesideTheGoalsAlsoInJapanese)
{
    app::Texts::Install(QStringLiteral("ja"));
    ExpectEveryOrderColumnInSight(QStringLiteral("run-page-orders-ja"));
    app::Texts::Install(QStringLiteral("en"));
}

TEST_F(RunPageTest, ThePageIsWholeInJapanese)
{
    app::Texts::Install(QStringLiteral("ja"));
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.ProcessNamed("Bore").SetIsFinal(false);
    OpenFolder(WriteFolder(*factory.Build(), QStringLiteral("japanese")));
    app::ProductionRenderingPage* page = OpenRunPage();
    ASSERT_TRUE(page);
    Click(page->Button_Check());
    EXPECT_FALSE(page->DataGrid_ParameterCheckMessage()->isHidden());
    EXPECT_EQ(page->Button_Execute()->text(), QStringLiteral("実行"));
    ExpectWholeOrderHeadings(*page);
    SavePicture(Window, QStringLiteral("run-page-ja"));
    app::Texts::Install(QStringLiteral("en"));
}

} // namespace
} // namespace quorvik::testing
