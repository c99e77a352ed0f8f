// A new user's first model, from an empty project to a saved and reopened one, in the real window against the real
// local service program, as ./run starts them both.

#include "app/controls/dialog_floating_content.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/process/attributes/process_attribute_pane.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/run/parameter_check.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/app.h"
#include "app/shell/catalogue_grid.h"
#include "app/shell/frame.h"
#include "app/shell/main_page.h"
#include "app/shell/project_info_page.h"
#include "app/shell/project_name_dialog.h"
#include "app/shell/project_open_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/assets/agent_model.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/widgets/widget_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <chrono>

namespace quorvik::testing {
namespace {

using namespace std::chrono_literals;

/// What a run handed back that a second run of the same drawing must hand back again.
struct RunOutcome
{
    models::RunningStatus status = models::RunningStatus::Waiting;
    int production = -1;
    double period = -1;

    bool operator==(const RunOutcome&) const = default;
};

/// The service program on a free loopback port with its own store, and the application's window signed in to it.
class FirstModel : public WidgetFixture
{
protected:
    FirstModel()
    {
        app::QVKServiceEx::Reset();
        models::AgentModel::SetItems({});
        app::Tasks::SetErrorHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                _errors << QString::fromUtf8(failure.what());
            }
        });
        app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{100, 1'000'000}; });
        QDir().mkpath(Store.filePath(QStringLiteral("no-examples")));
    }

    ~FirstModel() override
    {
        closeWindow();
        app::Tasks::SetErrorHandler({});
        app::ProductionRenderingPage::SetMemoryProbe({});
        if (_service.state() != QProcess::NotRunning) {
            _service.terminate();
            if (!_service.waitForFinished(5000))
                _service.kill();
            _service.waitForFinished(5000);
        }
        EXPECT_TRUE(_errors.isEmpty()) << _errors.join(QLatin1Char('\n')).toStdString();
    }

    static QString serviceProgram()
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quorvik-service"));
    }

    QStringList serviceArguments() const
    {
        return {QStringLiteral("--database"), Store.filePath(QStringLiteral("projects.sqlite")),
                QStringLiteral("--data"),     QStringLiteral(QUORVIK_SOURCE_DIR "/data"),
                QStringLiteral("--examples"), Store.filePath(QStringLiteral("no-examples"))};
    }

    void StartService()
    {
        const QString portFile = Store.filePath(QStringLiteral("service.port"));
        _service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        _service.start(serviceProgram(), serviceArguments() << QStringLiteral("--port") << QStringLiteral("0")
                                                            << QStringLiteral("--port-file") << portFile);
        ASSERT_TRUE(_service.waitForStarted(10000));
        QFile file(portFile);
        ASSERT_TRUE(QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, 20000));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        _port = QString::fromLatin1(file.readAll()).trimmed();
        ASSERT_FALSE(_port.isEmpty());
    }

    /// A one-time credential from the program, as ./run asks for it.
    QString LaunchCredential()
    {
        QProcess asking;
        asking.start(serviceProgram(), serviceArguments()
                                           << QStringLiteral("--launch-credential") << QStringLiteral("walker")
                                           << QStringLiteral("--for-port") << _port);
        EXPECT_TRUE(asking.waitForFinished(20000));
        EXPECT_EQ(asking.exitCode(), 0) << asking.readAllStandardError().toStdString();
        return QString::fromLatin1(asking.readAllStandardOutput()).trimmed();
    }

    /// A new window, started by the launch link, with its first tab open.
    void StartWindow()
    {
        closeWindow();
        const QString credential = LaunchCredential();
        ASSERT_FALSE(credential.isEmpty());
        Window = Show(new app::MainWindow, QSize(1280, 800));
        auto activating = Window->OnActivated(
            QStringLiteral("?service=http://127.0.0.1:%1/&feature=%2&uiculture=en").arg(_port, credential));
        ASSERT_TRUE(WaitUntil([&] { return ActivePane() != nullptr; }));
        Settle();
    }

    app::MainPage* Main() const { return Window ? Window->RootFrame()->ContentAs<app::MainPage>() : nullptr; }
    app::ProjectsPage* Projects() const { return Main() ? Main()->MyProjectsPage() : nullptr; }
    app::ProjectPane* ActivePane() const { return Projects() ? Projects()->ActivePane() : nullptr; }
    app::LayoutPane& Floor() const { return *ActivePane()->MyLayoutPane(); }
    app::ProcessPane& Diagram() const { return *ActivePane()->MyProcessPane(); }
    models::Project& Project() const { return *ActivePane()->MyProject(); }

    static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s)
    {
        return QTest::qWaitFor(done, static_cast<int>(limit.count()));
    }

    // The pointer, as the platform delivers it to the window: the view that takes a press keeps it.

    QWindow* Surface() const { return Window->windowHandle(); }
    QPoint InWindow(const QWidget& viewport, QPoint at) const { return viewport.mapTo(Window, at); }
    void PointerTo(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseEvent(QTest::MouseMove, Surface(), Qt::NoButton, modifiers, at);
    }

    /// A right click with the menu request that follows it; returns the menu that opened.
    QMenu* RightClick(QWidget* viewport, QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(viewport, &move);
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &request);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        Settle();
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static void Choose(QMenu* menu, const char* textId)
    {
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (action->text() == app::Texts::Get(textId)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                Settle();
                return;
            }
        FAIL() << "no menu entry " << textId;
    }

    QWidget* FloorView() const { return Floor().Scroller()->viewport(); }
    QWidget* DiagramView() const { return Diagram().Scroller()->viewport(); }
    QPoint OnFloor(const app::StationElement& station) const
    {
        return Floor().Scroller()->mapFromScene(station.sceneBoundingRect().center());
    }
    QPoint OnDiagram(const app::ProcessElement& box) const
    {
        return Diagram().Scroller()->mapFromScene(box.sceneBoundingRect().center());
    }
    app::ProcessElement* Box(int index) const
    {
        const List<app::ProcessElement*> boxes = Diagram().ProcessBoxes();
        return index < boxes.Count() ? boxes[index] : nullptr;
    }

    /// Carries the process box onto the station with Alt held, which makes the station perform the process.
    void CarryOnto(app::ProcessElement& box, app::StationElement& station)
    {
        const QPoint from = InWindow(*DiagramView(), OnDiagram(box));
        const QPoint to = InWindow(*FloorView(), OnFloor(station));
        PointerTo(from + QPoint(2, 2), Qt::AltModifier);
        PointerTo(from, Qt::AltModifier);
        QTest::mousePress(Surface(), Qt::LeftButton, Qt::AltModifier, from);
        for (int step = 1; step <= 6; ++step)
            PointerTo(from + (to - from) * step / 6, Qt::AltModifier);
        QTest::mouseRelease(Surface(), Qt::LeftButton, Qt::AltModifier, to);
        Settle();
    }

    /// Double-clicks the box and sets its work time, and whether it is final, in its attribute pane; a part id gives
    /// the line to the next process that part, through the row menu of the output grid.
    void SetUpProcess(int index, const QString& worktime, bool final, const QString& handedOn = {})
    {
        ASSERT_TRUE(Box(index));
        const QPoint at = InWindow(*DiagramView(), OnDiagram(*Box(index)));
        PointerTo(at + QPoint(2, 2));
        PointerTo(at);
        QTest::mouseDClick(Surface(), Qt::LeftButton, {}, at);
        Settle();
        auto* frame = ActivePane()->HostedAs<app::DialogFloatingContent>(QStringLiteral("MyProcessAtteibutePane"));
        auto* attributes = frame ? qobject_cast<app::ProcessAttributePane*>(frame->Content()) : nullptr;
        ASSERT_TRUE(attributes && attributes->isVisible());
        QLineEdit* time = Named<app::ExTextBoxControl>(attributes, "Process_Worktime")->TextBox();
        time->setFocus();
        Press(time, Qt::Key_A, Qt::ControlModifier);
        Type(time, worktime);
        Press(time, Qt::Key_Tab);
        if (Named<QCheckBox>(attributes, "Process_Final")->isChecked() != final)
            Click(Named<QCheckBox>(attributes, "Process_Final"),
                  QPoint(8, Named<QCheckBox>(attributes, "Process_Final")->height() / 2));
        Settle();
        if (!handedOn.isEmpty())
            GiveOutputPart(*attributes, handedOn);
        // Closed again, so that it hides nothing of the diagram.
        Click(frame->CloseButton());
    }

    /// Right-clicks the title of the line to the next process, adds a part to it and types the part's id.
    void GiveOutputPart(app::ProcessAttributePane& attributes, const QString& id)
    {
        int line = -1;
        for (int at = 0; at < attributes.OutputLines->rowCount(); ++at) {
            const auto& shown = attributes.OutputLines->RowAt(at);
            if (!shown.Row && shown.Group->DestProcess)
                line = at;
        }
        ASSERT_GE(line, 0) << "no line to the next process";
        app::ExDataGridTemplateControl& grid = *Named<app::ExDataGridTemplateControl>(attributes, "Process_OutputGrid");
        const QPoint title = grid.View()->visualRect(grid.Proxy()->index(grid.ShownRow(line), 0)).center();
        Choose(RightClick(grid.View()->viewport(), title), "ProcessAttributePane__Process_OutputGrid_AddIOPart");
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(cell);
        Type(cell, id);
        Press(cell, Qt::Key_Return);
        Settle();
    }

    /// Checks and runs the active project on the run page and waits for its result.
    RunOutcome Run()
    {
        Click(Main()->Button_Rendering());
        app::ProductionRenderingPage* page = nullptr;
        EXPECT_TRUE(WaitUntil([&] {
            page = Main()->ContentFrame()->ContentAs<app::ProductionRenderingPage>();
            return page && page->PlanTab()->count() > 0 && !Main()->IsProcessing();
        }));
        if (!page)
            return {};
        Click(page->Button_Check());
        // The first model as the README draws it leaves the check nothing to say.
        for (const app::ParameterCheckMessage& message : page->CheckMessages())
            ADD_FAILURE() << message.Message;
        EXPECT_TRUE(page->Button_Execute()->isEnabled());
        app::ProjectPane* pane = ActivePane();
        Click(page->Button_Execute());
        EXPECT_TRUE(WaitUntil([&] { return pane->MyResult() != nullptr; }, 60s));
        EXPECT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->Shows<app::ProjectsPage>(); }));
        Settle();
        if (!pane->MyResult())
            return {};
        const models::RenderingResult& result = *pane->MyResult();
        RunOutcome outcome{result.RunningStatus};
        if (result.BaseResult) {
            outcome.production = result.BaseResult->Production;
            outcome.period = result.BaseResult->Period;
        }
        return outcome;
    }

    /// What the user drew, read off the active project.
    void ExpectTheDrawing() const
    {
        const models::Project& project = Project();
        ASSERT_EQ(project.Layouts().Count(), 1);
        const auto& stations = project.Layouts()[0]->Stations();
        ASSERT_EQ(stations.Count(), 2);
        ASSERT_EQ(project.ProductionProcesses().Count(), 1);
        const auto& processes = project.ProductionProcesses()[0]->Processes();
        ASSERT_EQ(processes.Count(), 2);
        const models::Process& first = *processes[0];
        const models::Process& last = *processes[1];
        EXPECT_EQ(first.Worktime(), 10);
        EXPECT_EQ(last.Worktime(), 20);
        EXPECT_FALSE(first.IsFinal());
        EXPECT_TRUE(last.IsFinal());
        ASSERT_EQ(first.Outputs().Count(), 1);
        EXPECT_EQ(first.Outputs()[0]->Destination().Get(), &last);
        ASSERT_EQ(first.Outputs()[0]->Materials().Count(), 1);
        EXPECT_EQ(models::OrEmpty(first.Outputs()[0]->Materials()[0]->Id()), "blank");
        ASSERT_EQ(project.StationActivities().Count(), 2);
        EXPECT_EQ(project.StationActivities()[0]->Station().Get(), stations[0].Get());
        EXPECT_EQ(project.StationActivities()[0]->Process().Get(), &first);
        EXPECT_EQ(project.StationActivities()[1]->Station().Get(), stations[1].Get());
        EXPECT_EQ(project.StationActivities()[1]->Process().Get(), &last);
    }

    QTemporaryDir Store;
    QTemporaryDir Disk;
    QPointer<app::MainWindow> Window;

private:
    void closeWindow()
    {
        if (Window) {
            Window->hide();
            delete Window;
        }
        // A new start of the program begins with no service.
        app::QVKServiceEx::Reset();
        Settle();
    }

    QProcess _service;
    QString _port;
    QStringList _errors;
};

TEST_F(FirstModel, DrawnRunSavedAndReopenedFromTheServerAndFromAFolder)
{
    StartService();
    StartWindow();
    ASSERT_TRUE(Project().Layouts().Count() == 1 && Project().Layouts()[0]->Stations().IsEmpty());
    ASSERT_TRUE(Project().ProductionProcesses().IsEmpty());

    // Two stations, one above the other, from the floor's menu.
    const QSize floor = FloorView()->size();
    for (const QPoint at :
         {QPoint(floor.width() / 3, floor.height() / 3), QPoint(floor.width() / 3, floor.height() * 2 / 3)}) {
        RightClick(FloorView(), at);
        Choose(Floor().LastMenu(), "LayoutCanvas__CreateStation");
    }
    std::vector<app::StationElement*> stations = Floor().GetStationElements();
    ASSERT_EQ(stations.size(), 2u);

    // A production process with its first process, and a second one after it.
    const QSize diagram = DiagramView()->size();
    Choose(RightClick(DiagramView(), QPoint(diagram.width() / 4, diagram.height() / 3)), "ProcessPane__CreateProcess");
    ASSERT_TRUE(Box(0));
    Choose(RightClick(DiagramView(), OnDiagram(*Box(0))), "ProcessPane__CreateAfter");
    ASSERT_TRUE(Box(1));

    // Each process carried onto its station, then given a work time; the second ends the flow.
    CarryOnto(*Box(0), *stations[0]);
    CarryOnto(*Box(1), *stations[1]);
    SetUpProcess(0, QStringLiteral("10"), false, QStringLiteral("blank"));
    SetUpProcess(1, QStringLiteral("20"), true);
    ExpectTheDrawing();

    const RunOutcome first = Run();
    // One product, as the new plan asks: the blank is made at the first station in 10 s and finished at the second in
    // 20 s. Had the blank not been handed on, the second station would have worked alone.
    EXPECT_EQ(first.status, models::RunningStatus::Completed);
    EXPECT_EQ(first.production, 1);
    EXPECT_EQ(first.period, 30);

    // Saved to the server as a new project, through its information page.
    Click(Main()->MenuItem(QStringLiteral("Save")));
    app::ProjectInfoPage* info = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (info = Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>()); }));
    info->TextBox_Name()->clear();
    Type(info->TextBox_Name(), QStringLiteral("First line"));
    Click(info->Button_Apply());
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && Project().Id().has_value() && !Project().IsChanged(); }));

    // And to a new folder.
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    app::ProjectNameDialog* naming = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (naming = Window->findChild<app::ProjectNameDialog*>()) && naming->isVisible(); }));
    naming->TextBox()->clear();
    Type(naming->TextBox(), QStringLiteral("First line"));
    Click(naming->findChild<QPushButton*>(QStringLiteral("PrimaryButton")));
    const QString folder = QDir(Disk.path()).filePath(QStringLiteral("First line"));
    ASSERT_TRUE(WaitUntil([&] { return ActivePane()->MyProjectFolder() == folder; }));
    ASSERT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("project.json"))));

    // The program is started anew and opens the server's copy from its catalogue.
    StartWindow();
    Click(Main()->MenuItem(QStringLiteral("Open")));
    auto* catalogue = Main()->ContentFrame()->ContentAs<app::ProjectOpenPage>();
    ASSERT_TRUE(catalogue);
    app::CatalogueGrid* own = catalogue->DGrid_Projects_User();
    ASSERT_TRUE(WaitUntil([&] { return own->ShownRowCount() == 1; }));
    const QRect row = own->View()->visualRect(own->Proxy()->index(0, 0));
    QTest::mouseClick(own->View()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(own->View()->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && Project().Id().has_value(); }));
    EXPECT_EQ(ActivePane()->HeaderTextBlock()->text(), QStringLiteral("First line"));
    ExpectTheDrawing();
    EXPECT_EQ(Run(), first);

    // And the folder's copy, in a tab of its own.
    Desktop().pickedPaths.enqueue(folder);
    Click(Main()->MenuItem(QStringLiteral("OpenFile")));
    ASSERT_TRUE(
        WaitUntil([&] { return Projects()->Tabs()->count() == 2 && ActivePane()->MyProjectFolder() == folder; }));
    ExpectTheDrawing();
    EXPECT_EQ(Run(), first);
}

} // namespace
} // namespace quorvik::testing
