/*
 * Drives saving, signing in again and discarding changes through the real window, against a local
 * service run by the fixture. Signing in opens a tab with a new project; the tests of later saves
 * and of discarding first store it as "Line", then add a working hour group so that the tab
 * differs from the server's copy. Message boxes either stay open while holdAnswers is set, to be
 * closed one by one with Answer, or take an answer queued beforehand. The work goes on in the
 * event loop, so outcomes are waited for and not read straight after a click.
 */
#include "shell_fixture.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/main_page.h"
#include "app/shell/project_info_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/relogin_dialog.h"
#include "models/document/document.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace quorvik::testing {
namespace {

using Button = app::MessageBox::Button;
using namespace std::chrono_literals;

class ServerSaves : public ShellTest
{
protected:
    // Compares only the start of the latest box, because a reason may follow the text. The text is
    // looked up in the language installed at the time of the call, so a test that switches
    // languages must not switch back before its last wait.
    bool LastAsked(const char* id) const
    {
        const QStringList asked = MessagesAsked();
        return !asked.isEmpty() && asked.back().startsWith(app::Texts::Get(id));
    }

    /// Saves the new project of the active tab as "Line" through the information page.
    void SaveNewAs(const QString& name)
    {
        // A failed ASSERT leaves only this helper, and the calling test runs on. The helper
        // returns once the project has an id, which callers then read without a check of their
        // own.
        Click(Main()->MenuItem(QStringLiteral("Save")));
        app::ProjectInfoPage* info = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (info = Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>()); }));
        info->TextBox_Name()->clear();
        Type(info->TextBox_Name(), name);
        SavePicture(Window, QStringLiteral("shell_project_info"));
        Click(info->Button_Apply());
        ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane()->MyProject()->Id().has_value(); }));
    }
};

TEST_F(ServerSaves, SavingANewProjectGoesThroughTheInformationPageAndGivesTheTabItsId)
{
    // The name is typed with blanks on both sides, while the header and the notification must show
    // it trimmed to "Line". The tab, the project and the service's list of loaded projects must
    // all agree on the one id.
    SignIn();
    SaveNewAs(QStringLiteral("  Line  "));
    app::ProjectPane* pane = ActivePane();

    const int id = *pane->MyProject()->Id();
    EXPECT_EQ(Projects()->TabId(pane), id);
    EXPECT_EQ(pane->HeaderTextBlock()->text(), QStringLiteral("Line"));
    EXPECT_TRUE(app::QVKServiceEx::Entity()->ExistLoadProject(id));
    EXPECT_EQ(Projects()->Tabs()->count(), 1);
    EXPECT_FALSE(pane->MyProject()->IsChanged());
    // The save that worked says so, in passing.
    EXPECT_EQ(Desktop().notifications,
              QStringList{app::Texts::Get("ProjectsPage__SavedMessage") + QStringLiteral("\nLine")});
}

TEST_F(ServerSaves, BackFromTheInformationPageSavesNothingAndKeepsTheName)
{
    // SaveAs opens the same information page as the first save of a new project. Typing there must
    // not touch the project until the page is applied, so going back leaves it "Untitled" and
    // without an id.
    SignIn();
    Click(Main()->MenuItem(QStringLiteral("SaveAs")));
    app::ProjectInfoPage* info = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (info = Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>()); }));
    Type(info->TextBox_Name(), QStringLiteral("Other"));
    Click(info->Button_Back());
    ASSERT_TRUE(WaitUntil([&] { return Main()->ShownProjectsPage() != nullptr; }));
    EXPECT_EQ(ActivePane()->MyProject()->Name(), models::OptionalText("Untitled"));
    EXPECT_FALSE(ActivePane()->MyProject()->Id());
}

TEST_F(ServerSaves, AnExpiredSignInLosesNothingAndTheSaveSucceedsAfterThePassword)
{
    SignIn();
    SaveNewAs(QStringLiteral("Line"));
    app::ProjectPane* pane = ActivePane();
    pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    // The clock moves on only after the first save, so that save still runs under a valid sign-in
    // and the next one does not.
    AdvanceClock(9h);
    // The first save has already left a notification, so the later checks compare against this
    // count and not against zero.
    const qsizetype notes = Desktop().notifications.size();

    // Set only now, because SaveNewAs answers no boxes. From here each box waits for its own
    // Answer, which lets the test look at the window between the question and the failure.
    Desktop().holdAnswers = true;
    Click(Main()->MenuItem(QStringLiteral("Save")));
    ASSERT_TRUE(WaitUntil([&] { return LastAsked("ProjectsPage__SaveProjectMessage"); }));
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return LastAsked("ProjectsPage__SaveFailedMessage"); }));
    EXPECT_FALSE(MessagesAsked().back().contains(QStringLiteral("(401)")));
    Answer(Button::Close);
    app::ReLoginDialog* relogin = Projects()->MyReLogin();
    ASSERT_TRUE(WaitUntil([&] { return relogin->isVisible(); }));
    SavePicture(Window, QStringLiteral("shell_relogin"));
    // The same pane must still be active and still changed: the failed save may neither reload the
    // project nor mark it as stored, nor report a success.
    EXPECT_EQ(ActivePane(), pane);
    EXPECT_TRUE(pane->MyProject()->IsChanged());
    EXPECT_EQ(Desktop().notifications.size(), notes);

    Type(relogin->Password(), QStringLiteral("alice-password"));
    Click(relogin->BtnApply());
    ASSERT_TRUE(WaitUntil([&] { return !relogin->isVisible(); }))
        << MessagesAsked().join(QStringLiteral(" | ")).toStdString();

    // The test asks for the save a second time itself, and the question box has to be answered
    // again. One more notification than before shows that exactly one save succeeded.
    Click(Main()->MenuItem(QStringLiteral("Save")));
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return !pane->MyProject()->IsChanged(); }));
    // Read from the service's own store, because the cleared change mark alone would not prove
    // that the new group arrived there.
    const auto stored = Server->Projects().FindProject(*pane->MyProject()->Id());
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->Document.find("Night"), std::string::npos);
    EXPECT_EQ(Desktop().notifications.size(), notes + 1);
}

TEST_F(ServerSaves, AWrongPasswordOnTheReLoginPanelIsToldOnceAndThePanelStaysOpen)
{
    SignIn();
    SaveNewAs(QStringLiteral("Line"));
    ActivePane()->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    AdvanceClock(9h);
    Desktop().holdAnswers = true;
    Click(Main()->MenuItem(QStringLiteral("Save")));
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return LastAsked("ProjectsPage__SaveFailedMessage"); }));
    Answer(Button::Close);
    app::ReLoginDialog* relogin = Projects()->MyReLogin();
    ASSERT_TRUE(WaitUntil([&] { return relogin->isVisible(); }));
    // Boxes shown up to here belong to the failed save. Their number is the index from which the
    // later check takes only what the refused password added.
    const qsizetype before = MessagesAsked().size();

    Type(relogin->Password(), QStringLiteral("not-her-password"));
    // The Return key must submit the panel just as its button does in the test above.
    Press(relogin->Password(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    SavePicture(Window, QStringLiteral("shell_relogin_refused"));
    Answer(Button::Close);
    // Gives a second box the chance to appear before the boxes are counted; without it a repeated
    // message could come too late to be noticed.
    Settle();

    // One box, with the service's reason under it.
    const QStringList told = MessagesAsked().mid(before);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(told[0], app::Texts::Get("ProjectsPage__AuthFailedMessage") + QLatin1Char('\n') + AuthenticationFailed());
    EXPECT_TRUE(relogin->isVisible());
    EXPECT_EQ(Desktop().Held(), 0);
}

TEST_F(ServerSaves, ASaveThatNoServerAnswersSaysSoInTheWindowsLanguageAndKeepsTheChange)
{
    SignIn();
    SaveNewAs(QStringLiteral("Line"));
    app::ProjectPane* pane = ActivePane();
    pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    // The service has stopped: nothing listens on its port any more.
    Server.reset();
    // The Japanese texts are installed after the first save and stay until the failure has been
    // matched, since LastAsked looks its text up in the current language.
    app::Texts::Install(QStringLiteral("ja"));

    Desktop().holdAnswers = true;
    Click(Main()->MenuItem(QStringLiteral("Save")));
    ASSERT_TRUE(WaitUntil([&] { return LastAsked("ProjectsPage__SaveProjectMessage"); }));
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return LastAsked("ProjectsPage__SaveFailedMessage"); }));
    const QString told = MessagesAsked().back();
    app::Texts::Install(QStringLiteral("en"));
    EXPECT_TRUE(told.contains(QStringLiteral("サービスが動いている"))) << told.toStdString();
    // The network layer's English wording must not show through in a Japanese message.
    EXPECT_FALSE(told.contains(QStringLiteral("refused"), Qt::CaseInsensitive)) << told.toStdString();
    Answer(Button::Close);
    EXPECT_EQ(ActivePane(), pane);
    EXPECT_TRUE(pane->MyProject()->IsChanged());
}

TEST_F(ServerSaves, DiscardingChangesOfAServerProjectReadsTheServersCopy)
{
    SignIn();
    SaveNewAs(QStringLiteral("Line"));
    app::ProjectPane* before = ActivePane();
    const int id = *before->MyProject()->Id();
    before->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));

    // Queued before the reload starts, so the confirmation is answered at once and nothing has to
    // be held or released.
    Desktop().answers.enqueue(Button::Primary);
    app::Tasks::Spawn(Projects(), Projects()->DiscardChangesAndReload());
    // A reload puts a new pane in the tab, so the wait is for a different pointer. The old pane is
    // used for that comparison only and is not read again.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane() != before; }));
    app::ProjectPane* after = ActivePane();
    // A new project has one group and "Night" made it two, so a count of one shows that the
    // server's copy was read.
    EXPECT_EQ(after->MyProject()->Masters().WorkingHourGroups().Count(), 1);
    EXPECT_FALSE(after->MyProject()->IsChanged());
    EXPECT_EQ(Projects()->Tabs()->count(), 1);
    EXPECT_EQ(Projects()->TabId(after), id);
    // The open server projects know the copy now shown, so that opening it again finds its tab.
    EXPECT_EQ(app::QVKServiceEx::Entity()->LoadedProjects().at(id), after->MyProject());
}

TEST_F(ServerSaves, DiscardingChangesKeepsTheTabWhenTheServerDoesNotAnswer)
{
    SignIn();
    SaveNewAs(QStringLiteral("Line"));
    app::ProjectPane* pane = ActivePane();
    const int id = *pane->MyProject()->Id();
    pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    Server.reset();

    Desktop().holdAnswers = true;
    app::Tasks::Spawn(Projects(), Projects()->DiscardChangesAndReload());
    ASSERT_TRUE(WaitUntil([&] { return LastAsked("ProjectsPage__DiscardChangesMessage"); }));
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return LastAsked("ProjectsPage__LoadFailedMessage"); }));
    Answer(Button::Close);
    Settle();
    EXPECT_EQ(ActivePane(), pane);
    EXPECT_EQ(Projects()->TabId(pane), id);
    // Both groups are still there: the tab may be replaced only once the server's copy has been
    // read, and here that read fails.
    EXPECT_EQ(pane->MyProject()->Masters().WorkingHourGroups().Count(), 2);
    EXPECT_TRUE(pane->MyProject()->IsChanged());
    EXPECT_EQ(app::QVKServiceEx::Entity()->LoadedProjects().at(id), pane->MyProject());
    // The failed load must also end the busy state of the main page.
    EXPECT_FALSE(Main()->IsProcessing());
}

} // namespace
} // namespace quorvik::testing
