/*
 * Gives the shell tests a real window, a local service with its own database and clock, and
 * helpers that act as a user would. The constructor starts the service, Launch opens the window,
 * and SignIn goes through the login page until a project pane is active. The run fixture builds on
 * this to open a project folder and carry a rendering through to its result. The service entity,
 * agent list, error handler and memory probe are shared by the whole process, so they are set or
 * reset around each test.
 */
#include "shell_fixture.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/run/knead_rendering_result.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/login_page.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/assets/agent_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace quorvik::testing {

using namespace std::chrono_literals;

ShellTest::ShellTest()
{
    Options.DatabasePath = Folder.filePath(QStringLiteral("projects.sqlite"));
    Options.DataFolder = QDir(QStringLiteral(QUORVIK_SOURCE_DIR "/data"));
    Options.ExamplesFolder = QDir(Folder.filePath(QStringLiteral("no-examples")));
    // The service asks for the time through this function, so a change to _now takes effect while
    // it runs. It captures the fixture, which must therefore outlive the service's use of it.
    Options.Clock = [this] { return _now; };
    Server = std::make_unique<local_service::LocalService>(Options);
    // Port 0 lets the system choose a free port, so tests do not compete for a fixed one.
    EXPECT_NE(Server->Listen(0), 0);
    Server->Projects().AddUser("alice", "alice-password");
    Server->Projects().AddUser("bob", "bob-password");
    app::QVKServiceEx::Reset();
    models::AgentModel::SetItems({});
}

// The window goes before the service entity is reset, because its pages work with that entity.
// Settling last lets events that are still queued run out before the next test.
ShellTest::~ShellTest()
{
    if (Window) {
        Window->hide();
        delete Window;
    }
    app::QVKServiceEx::Reset();
    Settle();
}

RunShellTest::RunShellTest()
{
    // Errors from background tasks would not reach the test by themselves; they are gathered in
    // Errors as text for the test to examine.
    app::Tasks::SetErrorHandler([this](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            Errors << QString::fromUtf8(failure.what());
        }
    });
    // Fixed figures keep the rendering page independent of the memory the machine has free.
    app::ProductionRenderingPage::SetMemoryProbe([] { return app::MemoryUse{100, 1'000'000}; });
}

RunShellTest::~RunShellTest()
{
    // The handler captures this fixture and would point at a destroyed object if it stayed
    // installed.
    app::Tasks::SetErrorHandler({});
    app::ProductionRenderingPage::SetMemoryProbe({});
}

void RunShellTest::OpenFolder(const QString& folder)
{
    SignIn();
    // The path must be queued before the click, because the folder picker takes its answer from
    // there. Two tabs are then expected: the one from signing in and the opened folder.
    Desktop().pickedPaths.enqueue(folder);
    Click(Main()->MenuItem(QStringLiteral("OpenFile")));
    ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == 2 && ActivePane(); }));
}

void RunShellTest::RunExampleToTheEnd(const char* name)
{
    RunFolderToTheEnd(QStringLiteral(QUORVIK_SOURCE_DIR "/examples/") + QString::fromLatin1(name));
}

void RunShellTest::RunFolderToTheEnd(const QString& folder)
{
    // A failed ASSERT in OpenFolder ends only that function; this wrapper stops the run here as
    // well.
    ASSERT_NO_FATAL_FAILURE(OpenFolder(folder));
    Click(Main()->Button_Rendering());
    app::ProductionRenderingPage* page = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        // The page is looked up again on every poll, so the pointer used below is the one shown
        // when processing ended.
        page = Main()->ContentFrame()->ContentAs<app::ProductionRenderingPage>();
        return page && !Main()->IsProcessing();
    }));
    Click(page->Button_Check());
    ASSERT_TRUE(page->Button_Execute()->isEnabled());
    Click(page->Button_Execute());
    ASSERT_TRUE(WaitUntil([&] { return ActivePane()->MyResult() != nullptr; }, std::chrono::seconds(60)));
    // The result can be there before the window has finished with it. Callers may rely on the
    // projects page being back, the status logs being extracted and nothing being processed.
    ASSERT_TRUE(WaitUntil([&] {
        const auto& knead = ActivePane()->MyKneadResult();
        return Main()->ContentFrame()->Shows<app::ProjectsPage>() && knead && knead->ExtractedStatusLogs &&
               !Main()->IsProcessing();
    }));
    Settle();
}

app::MainWindow* ShellTest::Launch()
{
    // A second call within a test acts as a restart: the old window is destroyed first, while the
    // service keeps running.
    if (Window)
        delete Window;
    Window = Show(new app::MainWindow, QSize(1280, 800));
    Window->OnLaunched();
    Settle();
    return Window;
}

void ShellTest::TypeSignIn(app::LoginPage* page, const QString& address, const QString& user, const QString& password,
                           bool remember)
{
    // Fields may already hold remembered values, so each is replaced or cleared before typing;
    // otherwise the typed text would be added to them.
    page->CBox_ServerUrl()->setEditText(address);
    page->TBox_UserName()->clear();
    Type(page->TBox_UserName(), user);
    page->PBox_Password()->clear();
    Type(page->PBox_Password(), password);
    page->Switch_UserName()->setChecked(remember);
    Click(page->Button_Login());
}

app::MainPage* ShellTest::SignIn(const QString& user)
{
    Launch();
    auto* login = Window->RootFrame()->ContentAs<app::LoginPage>();
    EXPECT_TRUE(login);
    // Nothing is remembered: owners are told by the name signed in with, not by the settings.
    TypeSignIn(login, AddressText(), user, user + QStringLiteral("-password"), false);
    EXPECT_TRUE(WaitUntil([&] { return ActivePane() != nullptr; }));
    return Main();
}

// Null until the main page is in the root frame, and so are the two lookups below that build on
// it, which lets a wait poll them during sign-in.
app::MainPage* ShellTest::Main() const
{
    return Window ? Window->RootFrame()->ContentAs<app::MainPage>() : nullptr;
}

app::ProjectsPage* ShellTest::Projects() const
{
    app::MainPage* main = Main();
    return main ? main->MyProjectsPage() : nullptr;
}

app::ProjectPane* ShellTest::ActivePane() const
{
    app::ProjectsPage* page = Projects();
    return page ? page->ActivePane() : nullptr;
}

bool ShellTest::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    // Runs the event loop between checks, so the awaited work can go on; returns false if the
    // limit passes first.
    return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

QStringList ShellTest::MessagesAsked() const
{
    QStringList ids;
    for (const auto& asked : const_cast<ShellTest*>(this)->Desktop().asked)
        ids << asked.box.text;
    return ids;
}

QString ShellTest::AuthenticationFailed()
{
    const app::QVKServiceEx* service = app::QVKServiceEx::Entity();
    // With no service entity or no recorded error the code is -1, which gives "Authentication
    // failed (-1)".
    const int code = service && service->LastError() ? service->LastError()->LastCode() : -1;
    return QStringLiteral("Authentication failed (%1)").arg(code);
}

void ShellTest::Answer(app::MessageBox::Button button)
{
    // A box has to be held open first. The answer is queued before the release, because the
    // released box takes it from the queue.
    EXPECT_TRUE(WaitUntil([&] { return Desktop().Held() > 0; }));
    Desktop().answers.enqueue(button);
    Desktop().Release();
    Settle();
}

} // namespace quorvik::testing
