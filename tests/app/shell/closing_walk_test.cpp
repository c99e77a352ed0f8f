#include "shell_fixture.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_name_dialog.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace quorvik::testing {
namespace {

using Button = app::MessageBox::Button;

/// The window walked as a user goes about a day: a long run given up, the same project open twice, folders that
/// hold no project, and both tabs closed. Under the sanitizers it shows that nothing on the way damages memory.
class ClosingWalk : public RunShellTest
{
protected:
    /// A line that runs far longer than anyone waits for, stored on the server for alice.
    int StoreLongLine()
    {
        test::FactoryBuilder factory = test::ShelfFactory();
        factory.Period(100'000'000);
        factory.Plan().Goals().front()->SetProduction(2'000'000);
        factory.Plan().Orders().front()->SetLotsize(2'000'000);
        Ref<models::Project> project = factory.Build();
        project->SetName(std::string("Long line"));
        project->SetOwner(std::string("alice"));
        local_service::ProjectRecord record;
        record.Owner = "alice";
        record.Name = "Long line";
        record.Document = project->SerializeToJson(false, false, false);
        record.Id = Server->Projects().InsertProject(record);
        project->SetId(record.Id);
        record.Document = project->SerializeToJson(false, false, false);
        Server->Projects().UpdateProject(record);
        return record.Id;
    }

    void OpenFromServer(int id, int tabs)
    {
        app::Tasks::Spawn(Projects(), Projects()->OpenProjectById(id));
        ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == tabs && !Main()->IsProcessing(); }));
    }

    /// Starts the run of the active project and stops it from the cover, as a user who tired of waiting does.
    void CancelALongRun()
    {
        Click(Main()->Button_Rendering());
        app::ProductionRenderingPage* page = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            page = Main()->ContentFrame()->ContentAs<app::ProductionRenderingPage>();
            return page && page->PlanTab()->count() > 0 && !Main()->IsProcessing();
        }));
        Click(page->Button_Check());
        ASSERT_TRUE(page->Button_Execute()->isEnabled());
        Desktop().holdAnswers = true;
        Click(page->Button_Execute());
        ASSERT_TRUE(WaitUntil([&] { return page->RP_Message()->text().startsWith(QStringLiteral("Running")); },
                              std::chrono::seconds(30)));
        const Ref<models::RenderingResult> result = page->MyResult();
        DoubleClick(page->RP_Base(), page->RP_Base()->rect().center());
        Answer(Button::Primary);
        ASSERT_TRUE(WaitUntil([&] { return result->RunningStatus == models::RunningStatus::Cancelled; },
                              std::chrono::seconds(30)));
        ASSERT_TRUE(
            WaitUntil([&] { return Main()->ContentFrame()->Shows<app::ProjectsPage>(); }, std::chrono::seconds(30)));
        Answer(Button::Close);
        Desktop().holdAnswers = false;
    }

    /// Saves the active project into a new folder below `parent`, named as the project.
    void SaveToNewFolder(const QString& parent)
    {
        Desktop().pickedPaths.enqueue(parent);
        Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
        app::ProjectNameDialog* dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            dialog = Window->findChild<app::ProjectNameDialog*>();
            return dialog && dialog->isVisible();
        }));
        Click(dialog->findChild<QPushButton*>(QStringLiteral("PrimaryButton")));
        ASSERT_TRUE(WaitUntil([&] { return !ActivePane()->MyProjectFolder().isEmpty(); }));
    }

    /// Opens a folder that holds no readable project and closes the message that says so.
    void OpenUnreadableFolder(const QString& folder, const char* message)
    {
        const qsizetype asked = Desktop().asked.size();
        Desktop().pickedPaths.enqueue(folder);
        Desktop().answers.enqueue(Button::Close);
        Click(Main()->MenuItem(QStringLiteral("OpenFile")));
        ASSERT_TRUE(WaitUntil([&] { return Desktop().asked.size() == asked + 1 && !Main()->IsProcessing(); }));
        EXPECT_TRUE(MessagesAsked().back().startsWith(app::Texts::Get(message))) << message;
        Settle();
    }
};

TEST_F(ClosingWalk, ACancelledRunASecondTabOfTheSameProjectAndBadFoldersEndWithBothTabsClosed)
{
    const int id = StoreLongLine();
    SignIn();
    OpenFromServer(id, 2);
    ASSERT_NO_FATAL_FAILURE(CancelALongRun());
    app::ProjectPane* first = ActivePane();
    ASSERT_NO_FATAL_FAILURE(SaveToNewFolder(Folder.path()));

    // The folder copy no longer stands for the server's: opening it from the server again gives a second tab.
    OpenFromServer(id, 3);
    app::ProjectPane* second = ActivePane();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->MyProject()->Name(), first->MyProject()->Name());

    Projects()->Tabs()->setCurrentWidget(first);
    const QString empty = Folder.filePath(QStringLiteral("no project"));
    const QString broken = Folder.filePath(QStringLiteral("broken"));
    ASSERT_TRUE(QDir().mkpath(empty) && QDir().mkpath(broken));
    QFile json(QDir(broken).filePath(QStringLiteral("project.json")));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    json.write("{ not json");
    json.close();
    OpenUnreadableFolder(empty, "ProjectsPage__ProjectFileNotFoundMessage");
    OpenUnreadableFolder(broken, "ProjectsPage__LoadProjectFileFailedMessage");

    // Should a tab ask about changes, it may go.
    Desktop().answers.enqueue(Button::Primary);
    Desktop().answers.enqueue(Button::Primary);
    for (int tabs = 2; tabs >= 1; --tabs) {
        app::Tasks::Spawn(Projects(), Projects()->CloseTab(tabs));
        ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == tabs; }));
    }
    Settle();
    EXPECT_EQ(Projects()->Panes().size(), 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace quorvik::testing
