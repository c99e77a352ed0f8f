/*
 * Runs the real main window against the local service and checks what a sign-in leaves behind: the
 * page shown, the messages asked and the stored settings. A test opens the window through Launch
 * for the login page, or calls OnActivated itself to hand over a launch link. Sign-in runs
 * asynchronously, so a test first waits for a visible sign of the outcome, a project pane, a page
 * or a message box, and only then compares. The last test also follows the service object shared
 * through QVKServiceEx::Entity as one server replaces another.
 */
#include "shell_fixture.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/app_setting.h"
#include "app/shell/login_page.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/start_block_page.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace quorvik::testing {
namespace {

class SignIn : public ShellTest
{
};

TEST_F(SignIn, AnAddressWithoutSlashSignsInAndIsRememberedWithIt)
{
    Launch();
    auto* login = Window->RootFrame()->ContentAs<app::LoginPage>();
    ASSERT_TRUE(login);
    // isVisibleTo asks whether the panel would show within the page, so the check does not depend
    // on the window itself being on screen.
    EXPECT_TRUE(login->PanelMessage1()->isVisibleTo(login));
    SavePicture(Window, QStringLiteral("shell_login"));

    // The address as the service prints it, without the closing slash.
    TypeSignIn(login, AddressText(), QStringLiteral("alice"), QStringLiteral("alice-password"), false);
    // Asserted rather than expected, because the lines below dereference the pane.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() != nullptr; }));
    app::ProjectPane* pane = ActivePane();
    EXPECT_EQ(pane->HeaderTextBlock()->text(), QStringLiteral("Untitled"));
    const auto& groups = pane->MyProject()->Masters().WorkingHourGroups();
    ASSERT_EQ(groups.Count(), 1);
    EXPECT_EQ(groups[0]->Name(), models::OptionalText("Group0"));
    EXPECT_FALSE(pane->MyProject()->IsChanged());
    SavePicture(Window, QStringLiteral("shell_main"));

    const QString withSlash = AddressText() + QLatin1Char('/');
    EXPECT_EQ(app::AppSetting::ServerUrl(), withSlash);
    // One entry only: the address typed without the slash must not stand beside the one with it.
    EXPECT_EQ(app::AppSetting::ServerUrls(), QStringList{withSlash});
    // The sign-in was made with remember set to false, so the address is stored but not the user.
    EXPECT_EQ(app::AppSetting::UserName(), QString());
    EXPECT_FALSE(app::AppSetting::IsRememberUserName());

    // The next start offers the address and no first-use note.
    Launch();
    login = Window->RootFrame()->ContentAs<app::LoginPage>();
    EXPECT_EQ(login->CBox_ServerUrl()->currentText(), withSlash);
    EXPECT_FALSE(login->PanelMessage1()->isVisibleTo(login));
    EXPECT_EQ(login->TBox_UserName()->text(), QString());
}

TEST_F(SignIn, AWrongPasswordKeepsTheLoginPageAndSays)
{
    Launch();
    auto* login = Window->RootFrame()->ContentAs<app::LoginPage>();
    TypeSignIn(login, AddressText(), QStringLiteral("alice"), QStringLiteral("wrong"));
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty(); }));
    // The whole text is compared: the dialog's message, a line break, then the service's own
    // reason.
    EXPECT_EQ(Desktop().asked.front().box.text,
              app::Texts::Get("LoginDialog__FailedMessage") + QLatin1Char('\n') + AuthenticationFailed());
    // The same page object is still in the frame, so what was typed there is not lost to a rebuilt
    // page.
    EXPECT_EQ(Window->RootFrame()->ContentAs<app::LoginPage>(), login);
    // The address is kept, and nothing of the user is remembered.
    EXPECT_EQ(app::AppSetting::UserName(), QString());
    EXPECT_TRUE(login->CBox_ServerUrl()->isEnabled());
}

TEST_F(SignIn, AnUnreachableServerIsReportedAndNotRemembered)
{
    Launch();
    auto* login = Window->RootFrame()->ContentAs<app::LoginPage>();
    TypeSignIn(login, QStringLiteral("http://127.0.0.1:1"), QStringLiteral("alice"), QStringLiteral("x"));
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty(); }));
    EXPECT_TRUE(Desktop().asked.front().box.text.startsWith(app::Texts::Get("LoginPage__ConnectFailedMessage")));
    // Why, in the window's words: nothing listens there.
    EXPECT_TRUE(Desktop().asked.front().box.text.contains(app::Texts::Get("QVKServiceEx__ConnectionRefused")))
        << Desktop().asked.front().box.text.toStdString();
    EXPECT_EQ(app::AppSetting::ServerUrl(), QString());
}

TEST_F(SignIn, ALaunchLinkWithoutCredentialShowsWhyAndOffersNoServerButton)
{
    // The window is made directly instead of through Launch, because here the link given to
    // OnActivated decides the first page.
    Window = Show(new app::MainWindow, QSize(1280, 800));
    // The link names a service but has no feature part, which is where the next test puts its
    // credential.
    auto started = Window->OnActivated(QStringLiteral("?service=") + AddressText());
    ASSERT_TRUE(WaitUntil([&] { return Window->RootFrame()->Content() != nullptr; }));
    auto* block = Window->RootFrame()->ContentAs<app::StartBlockPage>();
    ASSERT_TRUE(block);
    EXPECT_TRUE(block->Text_Message()->text().startsWith(app::Texts::Get("StartBlockPage__Message2")));
    EXPECT_FALSE(block->Button_Server()->isVisibleTo(block));
}

TEST_F(SignIn, ALaunchCredentialOpensTheMainPageAndRemembersTheUser)
{
    const std::string credential = Server->CreateLaunchCredential("alice");
    Window = Show(new app::MainWindow, QSize(1280, 800));
    // Both values go into one arg call, so a percent sign in the address would not be taken for
    // the second placeholder.
    auto started = Window->OnActivated(
        QStringLiteral("?service=%1/&feature=%2&uiculture=en").arg(AddressText(), QString::fromStdString(credential)));
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() != nullptr; }));
    // The link holds no user name, so the remembered one can only come from the sign-in with the
    // credential.
    EXPECT_EQ(app::AppSetting::UserName(), QStringLiteral("alice"));
}

TEST_F(SignIn, TheLoginPageKeepsTheServiceInUseUntilAChangedAddressAnswers)
{
    const QString address = AddressText() + QLatin1Char('/');
    bool initialised = false;
    // The lambda is a coroutine that reads its captures through the closure, so it has to be a
    // named local that lives until the wait below has seen the flag.
    auto init = [&]() -> QCoro::Task<> {
        auto starting = app::QVKServiceEx::Init(app::QueryString(QStringLiteral("&service=") + address));
        initialised = co_await std::move(starting);
    };
    app::Tasks::Spawn(qApp, init());
    ASSERT_TRUE(WaitUntil([&] { return initialised; }));
    // A QPointer turns null when its object is deleted, which lets the end of the test see the old
    // service go.
    QPointer<app::QVKServiceEx> first = app::QVKServiceEx::Entity();

    Launch();
    auto* login = Window->RootFrame()->ContentAs<app::LoginPage>();
    EXPECT_EQ(login->CBox_ServerUrl()->currentText(), address);

    // Another address is not ignored: the sign-in goes there and fails there, and the service that works stays.
    TypeSignIn(login, QStringLiteral("http://127.0.0.1:1/"), QStringLiteral("alice"), QStringLiteral("alice-password"));
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty(); }));
    EXPECT_TRUE(Desktop().asked.back().box.text.startsWith(app::Texts::Get("LoginPage__ConnectFailedMessage")));
    // Work still queued behind the message box gets its turn first, so a late replacement of the
    // service would show in the comparison.
    Settle();
    EXPECT_EQ(app::QVKServiceEx::Entity(), first.data());

    // A second server that answers takes the first one's place.
    local_service::LocalService::Options options = Options;
    // A database file of its own keeps the second server apart from the fixture's server, which
    // goes on running.
    options.DatabasePath = Folder.filePath(QStringLiteral("second.sqlite"));
    local_service::LocalService second(options);
    // Port 0 lets the system choose a free port, so the two servers cannot collide.
    ASSERT_NE(second.Listen(0), 0);
    second.Projects().AddUser("alice", "alice-password");
    const QString secondAddress = second.Address().toString() + QLatin1Char('/');
    TypeSignIn(login, secondAddress, QStringLiteral("alice"), QStringLiteral("alice-password"));
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() != nullptr; }));
    ASSERT_TRUE(app::QVKServiceEx::Entity());
    // With value_or a missing address fails the comparison instead of reading an empty optional.
    EXPECT_EQ(app::QVKServiceEx::Entity()->Service().value_or(QString()), secondAddress);
    // The old service may be deleted only after the new pane is up, so its end is waited for.
    EXPECT_TRUE(WaitUntil([&] { return !first; }));
    // The window goes before the server it works with.
    Window->hide();
    // The second server is a local of this test and is destroyed before the fixture is torn down,
    // so the window cannot be left to the fixture. The QPointer becomes null with the delete.
    delete Window;
}

} // namespace
} // namespace quorvik::testing
