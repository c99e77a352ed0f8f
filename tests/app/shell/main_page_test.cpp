/*
 * Drives the main window as a user, a session manager or a signal would and checks what it asks
 * before work is lost, what its menu and pages allow and which language and size it starts with.
 * Most tests sign in, act, and then run the event loop until a message box has been recorded or
 * another page is on show. With `holdAnswers` set, a box stays open until `Answer` settles it, so
 * a test can act while the question stands. Message counts taken before a step are compared after
 * it, which catches a question too many as well as a missing one.
 */
#include "shell_fixture.h"

#include "../bulk/bulk_nodes.h"
#include "app/bulk/dialogs/bulk_setting_dialog.h"
#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"
#include "app/bulk/dialogs/my_ex_data_grid_bulk.h"
#include "app/controls/dialog_floating_content.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/app_setting.h"
#include "app/shell/app_settings_page.h"
#include "app/shell/login_page.h"
#include "app/shell/main_page.h"
#include "app/shell/project_info_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/project.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace quorvik::testing {
namespace {

using Button = app::MessageBox::Button;

class Shell : public ShellTest
{
protected:
    // The language is installed for the whole program, so a test that ends in Japanese would
    // otherwise hand it on to the next one.
    ~Shell() override { app::Texts::Install(QStringLiteral("en")); }

    // A match at the start is enough, so a message that goes on after the text still counts.
    // Before the first message the answer is false, since an empty list has no last entry.
    // Questions with a project's name in them are compared whole, through `Texts::Format`.
    bool LastAsked(const char* id) const
    {
        const QStringList asked = MessagesAsked();
        return !asked.isEmpty() && asked.back().startsWith(app::Texts::Get(id));
    }
};

TEST_F(Shell, AViewerRefusesEverySaveWithOneMessage)
{
    const std::string credential = Server->CreateLaunchCredential("alice");
    Window = Show(new app::MainWindow, QSize(1280, 800));
    auto started = Window->OnActivated(QStringLiteral("?service=%1/&feature=%2&mode=viewer&uiculture=en")
                                           .arg(AddressText(), QString::fromStdString(credential)));
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() != nullptr; }));
    EXPECT_EQ(Window->windowTitle(), app::Texts::Get("MainPage__Viewer"));
    for (const char* tag : {"Save", "SaveAs", "SaveFile", "SaveAsFile"}) {
        // Taken anew for each item, so that each click must bring a message of its own and an
        // earlier one cannot stand in for it.
        const int asked = static_cast<int>(Desktop().asked.size());
        Click(Main()->MenuItem(QString::fromLatin1(tag)));
        ASSERT_TRUE(WaitUntil([&] { return static_cast<int>(Desktop().asked.size()) == asked + 1; })) << tag;
        EXPECT_TRUE(LastAsked("MainPage__Message_ViewMode")) << tag;
    }
    // The refusal comes before the user is asked for a path: neither of the two folder commands
    // got as far as a picker.
    EXPECT_TRUE(Desktop().picks.isEmpty());
}

TEST_F(Shell, ClosingTheWindowAsksFirstAndATooSmallWindowWarnsOnce)
{
    SignIn();
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty(); }));
    EXPECT_TRUE(LastAsked("MainPage__ExitMessage"));
    EXPECT_TRUE(Window->isVisible());

    // Shrinking to 1100 brings exactly one warning on top of the earlier count, and growing back
    // to 1280 brings none.
    const int asked = static_cast<int>(Desktop().asked.size());
    Window->resize(1100, 800);
    ASSERT_TRUE(WaitUntil([&] { return static_cast<int>(Desktop().asked.size()) == asked + 1; }));
    EXPECT_TRUE(LastAsked("MainPage__WindowSizeChanged"));
    Window->resize(1280, 800);
    // A message that should not come cannot be waited for; settling gives a wrong one the time to
    // appear before the count is compared.
    Settle();
    EXPECT_EQ(static_cast<int>(Desktop().asked.size()), asked + 1);
}

TEST_F(Shell, ClosingTheWindowAsksForEachUnsavedProjectAndCancelKeepsThemAll)
{
    SignIn();
    app::ProjectsPage* projects = Projects();
    auto* add = projects->findChild<QAbstractButton*>(QStringLiteral("AddTabButton"));
    // Signing in has already opened one tab, so two clicks make three. Each is waited for before
    // the next, as a tab is not there as soon as the click returns.
    for (int tabs = 2; tabs <= 3; ++tabs) {
        Click(add);
        ASSERT_TRUE(WaitUntil([&] { return projects->Tabs()->count() == tabs; }));
    }
    const QList<app::ProjectPane*> panes = projects->Panes();
    // The first and the last have unsaved changes, the middle one has none.
    panes[0]->MyProject()->SetName(std::string("Press line"));
    panes[2]->MyProject()->SetName(std::string("Weld line"));
    const auto question = [](const char* name) {
        return app::Texts::Format(app::Texts::Get("ProjectsPage__ExitClosingMessage"), {QString::fromLatin1(name)});
    };

    // From here on each box waits for `Answer`, which makes it possible to see which project is in
    // front while its question stands.
    Desktop().holdAnswers = true;
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_EQ(MessagesAsked().back(), question("Press line"));
    // The project asked about is brought to the front, so the user sees what the question refers
    // to.
    EXPECT_EQ(ActivePane(), panes[0]);
    SavePicture(Window, QStringLiteral("shell_exit_unsaved"));
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    // The answer for the first tab leads straight to the third: the unchanged middle one is passed
    // over without a question.
    EXPECT_EQ(MessagesAsked().back(), question("Weld line"));
    EXPECT_EQ(ActivePane(), panes[2]);
    Answer(Button::Close);
    Settle();
    EXPECT_EQ(MessagesAsked().size(), 2);
    EXPECT_TRUE(Window->isVisible());
    // The first project had already been given up with the primary button. Cancelling at the last
    // one takes that back too: nothing is closed until the final answer is in.
    EXPECT_EQ(projects->Panes(), panes);
    EXPECT_TRUE(panes[0]->MyProject()->IsChanged());

    // Once every unsaved project may go, the window closes without a further question.
    Window->close();
    Answer(Button::Primary);
    Answer(Button::Primary);
    EXPECT_TRUE(WaitUntil([&] { return !Window->isVisible(); }));
    // Two questions from the cancelled close and two from this one. The earlier consent was not
    // remembered, so both projects were asked about again.
    EXPECT_EQ(MessagesAsked().size(), 4);
}

/// The end of the desktop session, asked of the window as the session manager's signal asks it.
class SessionEnd : public Shell
{
protected:
    /// Two tabs, the first with unsaved changes.
    QList<app::ProjectPane*> OneOfTwoUnsaved()
    {
        // Signing in opens the first tab and the click adds the second, which stays unchanged.
        SignIn();
        app::ProjectsPage* projects = Projects();
        Click(projects->findChild<QAbstractButton*>(QStringLiteral("AddTabButton")));
        // An `ASSERT_` macro returns without a value and so cannot stand in a function that
        // returns the panes; a failure here is recorded and the function goes on.
        EXPECT_TRUE(WaitUntil([&] { return projects->Tabs()->count() == 2; }));
        const QList<app::ProjectPane*> panes = projects->Panes();
        panes[0]->MyProject()->SetName(std::string("Press line"));
        return panes;
    }
    /// Asks the window while `meanwhile` runs as the user, from the event loop that waits for the answer.
    bool MustWait(bool interactionAllowed, std::function<void()> meanwhile = {})
    {
        // A zero timer fires only once an event loop runs, so `meanwhile` starts when the window
        // is already waiting. With the window as its context, it is dropped should the window be
        // gone by then.
        if (meanwhile)
            QTimer::singleShot(0, Window, std::move(meanwhile));
        // Compared inside the permission callback, which runs before `SessionEndMustWait` returns.
        // Boxes from before this call, such as one of a close under way, are thereby left out of
        // account.
        const qsizetype askedBefore = Desktop().asked.size();
        // Should `meanwhile` stop before it answers, the boxes it left open are answered, so that the test fails
        // rather than waits for ever.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // Holding is switched off before the open boxes are released, so that a further question
        // raised by a release is not held in its turn.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the session's question was still open";
            Desktop().holdAnswers = false;
            Desktop().answers.clear();
            while (Desktop().Held() > 0)
                Desktop().Release();
        });
        // The timer is a local object: once the answer is there it is destroyed with the function
        // and can no longer fire into a later step.
        watchdog.start(std::chrono::seconds(60));
        // True means that the session has to stay. The callback is the window's request to show
        // something to the user, and its result says whether it may.
        return Window->SessionEndMustWait([this, interactionAllowed, askedBefore] {
            ++InteractionAsked;
            // Permission is asked before anything is shown.
            EXPECT_EQ(Desktop().asked.size(), askedBefore);
            return interactionAllowed;
        });
    }
    static QString Question(const char* name)
    {
        return app::Texts::Format(app::Texts::Get("ProjectsPage__ExitClosingMessage"), {QString::fromLatin1(name)});
    }

    // Adds up over the calls of `MustWait` in a test; zero shows that the window did not even
    // request permission.
    int InteractionAsked = 0;
};

TEST_F(SessionEnd, WithoutUnsavedWorkNothingIsAskedAndTheWindowThenCloses)
{
    SignIn();
    // With nothing unsaved there is nothing to ask, so the end is let through although asking
    // would have been allowed.
    EXPECT_FALSE(MustWait(true));
    EXPECT_EQ(InteractionAsked, 0);
    // The application's end that follows closes the window without "Close Quorvik?".
    Window->close();
    Settle();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_TRUE(Desktop().asked.isEmpty());
}

TEST_F(SessionEnd, WhereNobodyMayBeAskedTheEndIsCalledOffAndTheWorkKept)
{
    const QList<app::ProjectPane*> panes = OneOfTwoUnsaved();
    // Permission is requested once and refused. As the unsaved project can then neither be asked
    // about nor given up, the window makes the session wait.
    EXPECT_TRUE(MustWait(false));
    EXPECT_EQ(InteractionAsked, 1);
    EXPECT_TRUE(Desktop().asked.isEmpty());
    // Calling the end off must leave the tabs and the change exactly as they were.
    EXPECT_EQ(Projects()->Panes(), panes);
    EXPECT_TRUE(panes[0]->MyProject()->IsChanged());
    // A close of the window still asks about the work.
    Desktop().holdAnswers = true;
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_EQ(MessagesAsked().back(), Question("Press line"));
    Answer(Button::Close);
}

TEST_F(SessionEnd, AsksAboutEachUnsavedProjectAsClosingDoesAndCancelKeepsThemAll)
{
    const QList<app::ProjectPane*> panes = OneOfTwoUnsaved();
    // The unsaved project is in the first tab. With the second in front, the question has to bring
    // the first one forward for the check on the active pane to hold.
    Projects()->Tabs()->setCurrentIndex(1);
    Desktop().holdAnswers = true;
    QStringList shown;
    EXPECT_TRUE(MustWait(true, [&] {
        // A failed assertion leaves just this lambda, not the test. The box would then stay open
        // until the watchdog answers it.
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        // Copied while the box is open and compared after the wait, where a difference fails in
        // the test's own body.
        shown = MessagesAsked();
        EXPECT_EQ(ActivePane(), panes[0]);
        SavePicture(Window, QStringLiteral("shell_session_end_unsaved"));
        // A close of the window meanwhile opens no second box.
        Window->close();
        Settle();
        // The question of the session already covers the close, so the count of open boxes stays
        // at one.
        EXPECT_EQ(Desktop().Held(), 1);
        Answer(Button::Close);
    }));
    EXPECT_EQ(shown, QStringList{Question("Press line")});
    // The close that came during the wait was not put off either: no question of its own followed
    // the cancelled one.
    EXPECT_EQ(MessagesAsked().size(), 1);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Projects()->Panes(), panes);
    EXPECT_TRUE(panes[0]->MyProject()->IsChanged());

    // OK lets the session end, and the window's close that follows asks nothing more.
    EXPECT_FALSE(MustWait(true, [&] { Answer(Button::Primary); }));
    // One question from the cancelled end and one from this one. The count must still be two after
    // the close below, because the answer given here also covers that close.
    EXPECT_EQ(MessagesAsked().size(), 2);
    Window->close();
    Settle();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(MessagesAsked().size(), 2);
}

// Two requests meet here: the window's own close has a box open when the session asks. The session
// must join that question and take over its answer, or the user would have to decide the same
// thing twice.
TEST_F(SessionEnd, WhileAWindowCloseAsksItsAnswerStandsForTheSession)
{
    OneOfTwoUnsaved();
    Desktop().holdAnswers = true;
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    // Cancel for the close is Cancel for the session: it must wait, and the count of one shows
    // that no second box came up.
    EXPECT_TRUE(MustWait(true, [&] { Answer(Button::Close); }));
    EXPECT_EQ(MessagesAsked().size(), 1);
    EXPECT_TRUE(Window->isVisible());

    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    // The primary button settles both sides at once. The session may end, and the window goes by
    // the close that was already under way, without another call.
    EXPECT_FALSE(MustWait(true, [&] { Answer(Button::Primary); }));
    EXPECT_EQ(MessagesAsked().size(), 2);
    EXPECT_TRUE(WaitUntil([&] { return !Window->isVisible(); }));
}

TEST_F(SessionEnd, AnEndOfTheApplicationDuringTheWaitEndsTheWaitAndKeepsTheWork)
{
    // Ending the application ends every event loop for good; run apart, since this process could not wait again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process reports by its exit code: 2 if no question came up, 1 if the session was
    // let go or the change was lost, 0 if the wait ended with the work kept. `std::_Exit` skips
    // destructors, which could not wait for anything once the loops have ended. The alarm kills a
    // child that hangs after 120 seconds, and that too fails the test.
    EXPECT_EXIT(
        {
            alarm(120);
            const QList<app::ProjectPane*> panes = OneOfTwoUnsaved();
            Desktop().holdAnswers = true;
            Window->close();
            if (!WaitUntil([&] { return Desktop().Held() == 1; }))
                std::_Exit(2);
            const bool mustWait = MustWait(true, [] { QCoreApplication::exit(0); });
            std::_Exit(mustWait && panes[0]->MyProject()->IsChanged() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SessionEnd, WorkThatNoKeyOrClickBeganIsAskedAboutAfterTheEndWasLetThrough)
{
    // Changes that reach a project without a press (a wheel over a spin box, an input method, a drop) are not let
    // go with the session's end; only the work the user was asked about is.
    const QList<app::ProjectPane*> panes = OneOfTwoUnsaved();
    // The user gives up "Press line" for the session's end. The second project is changed only
    // afterwards, by a direct call, so that neither a key nor a click tells the window of it.
    Desktop().holdAnswers = true;
    EXPECT_FALSE(MustWait(true, [&] { Answer(Button::Primary); }));
    panes[1]->MyProject()->SetName(std::string("Paint shop"));
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    // The close asks as any close does, from the first unsaved tab.
    EXPECT_EQ(MessagesAsked().back(), Question("Press line"));
    // Cancel keeps both projects, including the one given up earlier for the session, so the next
    // part starts with two unsaved tabs.
    Answer(Button::Close);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(panes[1]->MyProject()->IsChanged());

    // A turn of the wheel in the window withdraws the let-through as a press does.
    EXPECT_FALSE(MustWait(true, [&] {
        // Both tabs are unsaved by now, so two questions come one after the other, and the session
        // may end only when each has been answered with the primary button.
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        Answer(Button::Primary);
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        Answer(Button::Primary);
    }));
    const qsizetype asked = MessagesAsked().size();
    // An angle of 120 is one notch of an ordinary mouse wheel. The event is sent straight to the
    // window, so the turn itself counts even though it changes no value in either project.
    QWheelEvent wheel(QPointF(5, 5), Window->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Window, &wheel);
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    // Without the wheel the close would have gone through unasked, as both projects had been given
    // up; any further question shows that the consent was withdrawn.
    EXPECT_GT(MessagesAsked().size(), asked);
    Answer(Button::Close);
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(SessionEnd, WorkAfterTheEndWasLetThroughIsAskedAboutAgain)
{
    // Another program may call the end off: a key or a click in the window takes the let-through back.
    SignIn();
    EXPECT_FALSE(MustWait(true));
    // The click changes no project. That the user goes on working is enough to end the consent
    // given to the session.
    Click(Main()->MenuItem(QStringLiteral("Open")));
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty(); }));
    // Nothing is unsaved, so the ordinary question about leaving comes back, which a close right
    // after the let-through would have skipped.
    EXPECT_TRUE(LastAsked("MainPage__ExitMessage"));
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(Shell, AnEndFromOutsideAsksAboutUnsavedWorkAndWithoutAnyClosesUnasked)
{
    SignIn();
    // While this object lives, the two signals reach the window as requests to close. By default
    // either of them would end the test program at once.
    const app::EndSignals endSignals(Window);
    app::ProjectPane* pane = ActivePane();
    pane->MyProject()->SetName(std::string("Press line"));
    const QString question =
        app::Texts::Format(app::Texts::Get("ProjectsPage__ExitClosingMessage"), {QStringLiteral("Press line")});

    // The terminal it was started from has gone: the window stays with its work unless the user lets it go.
    Desktop().holdAnswers = true;
    ASSERT_EQ(::raise(SIGHUP), 0);
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_EQ(MessagesAsked().back(), question);
    // A SIGTERM while that question stands is answered by it: Cancel keeps the work, and nothing asks again.
    const qsizetype askedOnce = MessagesAsked().size();
    ASSERT_EQ(::raise(SIGTERM), 0);
    // Lets the window take in the signal while the question is still open. Answering first would
    // turn this into a request that arrives after the box has gone.
    Settle();
    Answer(Button::Close);
    // Here the wait is meant to run out: a full second without a box shows that the second signal
    // was not kept for later.
    EXPECT_FALSE(WaitUntil([&] { return Desktop().Held() > 0; }, std::chrono::seconds(1)));
    EXPECT_EQ(MessagesAsked().size(), askedOnce);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(ActivePane(), pane);
    EXPECT_TRUE(pane->MyProject()->IsChanged());

    // Once nothing would be lost, another program's SIGTERM closes the window without "Close Quorvik?".
    pane->MyProject()->InitHash();
    // The count has to stay as it is: the window goes without the question that a close by the
    // user would bring.
    const int asked = static_cast<int>(MessagesAsked().size());
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(WaitUntil([&] { return !Window->isVisible(); }));
    EXPECT_EQ(MessagesAsked().size(), asked);
}

TEST_F(Shell, AnEndFromOutsideWhileAQuestionIsOpenIsAskedAboutOnceThatIsAnswered)
{
    SignIn();
    const app::EndSignals endSignals(Window);
    app::ProjectPane* pane = ActivePane();
    const QString question =
        app::Texts::Format(app::Texts::Get("ProjectsPage__ExitClosingMessage"), {QStringLiteral("Press line")});
    // The order of the two rounds matters: the second one closes the window, so nothing could
    // follow it. In the first the window survives by Cancel and serves again.
    for (const bool savedMeanwhile : {false, true}) {
        SCOPED_TRACE(savedMeanwhile ? "saved meanwhile" : "still unsaved");
        pane->MyProject()->SetName(std::string("Press line"));
        Desktop().holdAnswers = true;
        // Any box will do here, as long as it has nothing to do with closing. It is started
        // without waiting for its result, which is ignored, so the test can send signals while it
        // is open.
        app::Tasks::Spawn<app::MsgDialog::Result>(
            Window, app::MsgDialog::SimpleDialog(Window, QStringLiteral("ProjectsPage__ProjectNotChangedMessage")),
            [](app::MsgDialog::Result) {});
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        // The count includes the box just opened: 1 in the first round, which ends at 2, and 3 in
        // the second, which stays there.
        const qsizetype asked = MessagesAsked().size();

        // Twice, as a system that ends its programs may send it: the open question stays, and nothing closes yet.
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        // Gives both signals time to be read while the box is open. They may neither close it nor
        // put a second one on top.
        Settle();
        EXPECT_EQ(MessagesAsked().size(), asked);
        EXPECT_TRUE(Window->isVisible());
        if (savedMeanwhile)
            pane->MyProject()->InitHash();
        // This closes the unrelated box. Only now does the pending end look at the project, so
        // what counts is whether it is unsaved at this moment, not when the signal came.
        Answer(Button::Close);
        if (savedMeanwhile) {
            // Nothing would be lost any more: the end goes through unasked.
            EXPECT_TRUE(WaitUntil([&] { return !Window->isVisible(); }));
            EXPECT_EQ(MessagesAsked().size(), asked);
            break;
        }
        // Once it is answered the end asks about the work, once; Cancel keeps it.
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        EXPECT_EQ(MessagesAsked().back(), question);
        Answer(Button::Close);
        Settle();
        EXPECT_EQ(Desktop().Held(), 0);
        // Two signals led to one question. One for each would give `asked + 2`.
        EXPECT_EQ(MessagesAsked().size(), asked + 1);
        EXPECT_TRUE(Window->isVisible());
        EXPECT_TRUE(pane->MyProject()->IsChanged());
    }
}

TEST_F(Shell, EndSignalsThatComeFasterThanTheWindowReadsThemAskOnceAndLeaveErrnoAsItWas)
{
    SignIn();
    const app::EndSignals endSignals(Window);
    app::ProjectPane* pane = ActivePane();
    pane->MyProject()->SetName(std::string("Press line"));

    // A signal may land between any call and the reading of its errno; while the window is busy, none is read.
    Desktop().holdAnswers = true;
    // The loop does not return to the event loop, so the signals pile up unread, half of them
    // SIGHUP and half SIGTERM. A handler that waited for room to pass them on would block here for
    // good.
    constexpr int SIGNALS = 100000;
    int changed = 0;
    for (int sent = 0; sent < SIGNALS; ++sent) {
        // Set afresh before each signal, as the calls in between may change it. `raise` returns
        // only after the handler has run, so a handler that leaves its own error behind is seen on
        // the next line.
        errno = ENOTDIR;
        ASSERT_EQ(::raise(sent % 2 ? SIGTERM : SIGHUP), 0);
        changed += errno != ENOTDIR;
    }
    EXPECT_EQ(changed, 0);

    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    Answer(Button::Close);
    Settle();
    // However many signals were sent, one Cancel answers them: no further box may open once the
    // window has read the rest.
    EXPECT_EQ(Desktop().Held(), 0);
    EXPECT_TRUE(Window->isVisible());
    EXPECT_TRUE(pane->MyProject()->IsChanged());
}

TEST_F(Shell, EditsThatABulkGridHoldsAreAskedAboutWhenTheTabOrTheWindowCloses)
{
    SignIn();
    // Queued before the click, so that the picker the menu item opens gets its path without a
    // user.
    Desktop().pickedPaths.enqueue(QStringLiteral(QUORVIK_SOURCE_DIR "/examples/brake-disc-line"));
    Click(Main()->MenuItem(QStringLiteral("OpenFile")));
    // Signing in gave the first tab; the opened example goes into a second one, which makes its
    // index 1 in the closes below.
    ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == 2 && ActivePane(); }));
    app::ProjectPane* pane = ActivePane();
    // Takes the project as it stands for its unchanged state, so that a later question can only
    // stem from the grid.
    pane->MyProject()->InitHash();

    // A station renamed in a bulk grid lives in the grid's working copy until Apply.
    auto& preset = app::BulkSettingPresetDialog::CreateBulkSettingPresetDialog(*pane);
    // The returned number is needed to find the new window again among the pane's bulk setting
    // windows.
    const int index = preset.CreateBulkSettingsWindow(
        NodesAt(preset.State.RootNode(), {"Project/Layouts/Stations/Name"}), app::DialogKinds::Normal);
    Settle();
    auto* frame = qobject_cast<app::DialogFloatingContent*>(pane->Numbered(QStringLiteral("MyBulkSettings"), index));
    ASSERT_TRUE(frame);
    auto* grid = qobject_cast<app::BulkSettingDialog*>(frame->Content());
    auto* view = Named<app::MyExDataGridBulk>(grid, "DGrid_Bulk")->View();
    view->setCurrentIndex(view->model()->index(0, 0));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    Settle();
    // F2 opens an editor in the cell, which takes the focus from the view. If the focus were still
    // on the view, the keys below would not go into the name.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != view);
    // Selects the old name, so that typing replaces it instead of adding to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("Cold saw"));
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
    // These two lines make the case: the grid holds an edit and the project knows nothing of it.
    // Were the project changed as well, the questions below would prove nothing about the grid.
    ASSERT_EQ(grid->DialogMode(), app::WritingModes::Writing);
    ASSERT_FALSE(pane->MyProject()->IsChanged());

    Desktop().holdAnswers = true;
    // Emits the signal the tab widget gives when a tab's close button is pressed. The question for
    // a single tab has its own text, unlike the one for the window.
    Projects()->Tabs()->tabCloseRequested(1);
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(LastAsked("ProjectsPage__ClosingMessage"));
    Answer(Button::Close);
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Format(app::Texts::Get("ProjectsPage__ExitClosingMessage"),
                                                         {QString::fromStdString(*pane->MyProject()->Name())}));
    Answer(Button::Close);
    Settle();
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(ActivePane(), pane);
    // Two cancelled closes later, the grid is still being edited: asking must neither apply nor
    // drop what it holds.
    EXPECT_EQ(grid->DialogMode(), app::WritingModes::Writing);

    // Agreeing gives up the grid's edit together with its tab, and only the tab from the sign-in
    // remains.
    Projects()->Tabs()->tabCloseRequested(1);
    Answer(Button::Primary);
    EXPECT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == 1; }));
}

TEST_F(Shell, ClosingTheWindowLeavesThePageOnShowOnlyWhenTheUserAgrees)
{
    // The page on show may be a run page with its run: refusing to close must not have ended the run.
    SignIn();
    Click(Main()->MenuItem(QStringLiteral("Open")));
    ASSERT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->Content() != Projects(); }));
    // The page itself is remembered, not its kind: a page that was left and built again would fail
    // the comparison below.
    QWidget* shown = Main()->ContentFrame()->Content();
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty(); }));
    // Lets whatever follows the answer run first, since a page left too early might only change
    // after the box has closed.
    Settle();
    EXPECT_TRUE(LastAsked("MainPage__ExitMessage"));
    EXPECT_EQ(Main()->ContentFrame()->Content(), shown);
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(Shell, WhileTheAboutBoxIsOpenClosingTheWindowIsIgnoredAndAfterItAsks)
{
    SignIn();
    Click(Main()->findChild<QAbstractButton*>(QStringLiteral("Button_Help")));
    QDialog* about = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        about = Main()->findChild<QDialog*>(QStringLiteral("AboutDialog"));
        return about && about->isVisible();
    }));
    EXPECT_TRUE(Main()->IsOpendAboutDialog);
    // The close is dropped, not put off: neither now nor after the box has gone does it bring up a
    // question by itself.
    Window->close();
    Settle();
    EXPECT_TRUE(Desktop().asked.isEmpty());

    QPushButton* ok = nullptr;
    // The button is found by its caption in the current language, as it is looked up among the
    // box's buttons without a name.
    for (QPushButton* button : about->findChildren<QPushButton*>())
        if (button->text() == app::Texts::Get("MsgDialog__Ok"))
            ok = button;
    ASSERT_NE(ok, nullptr);
    Click(ok);
    ASSERT_TRUE(WaitUntil([&] { return !Main()->IsOpendAboutDialog; }));
    // The flag and the dialog are waited for one after the other, as the dialog may be deleted a
    // little later than the flag is cleared.
    EXPECT_TRUE(WaitUntil([&] { return Main()->findChild<QDialog*>(QStringLiteral("AboutDialog")) == nullptr; }));
    Window->close();
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty(); }));
    EXPECT_TRUE(LastAsked("MainPage__ExitMessage"));
}

TEST_F(Shell, TheButtonForANewProjectStaysAfterTheLastTabIsClosed)
{
    SignIn();
    app::ProjectsPage* projects = Projects();
    auto* add = projects->findChild<QAbstractButton*>(QStringLiteral("AddTabButton"));
    ASSERT_TRUE(add);
    // Remembered while a tab is there, to show that the strip does not shrink around the button
    // once it holds no tabs.
    const int height = add->height();
    // The tab is closed through the page's own task, which has to be started to run. Its project
    // is new and unchanged, so no answer is needed.
    app::Tasks::Spawn(projects, projects->CloseTab(0));
    ASSERT_TRUE(WaitUntil([&] { return projects->Tabs()->count() == 0; }));
    Settle();
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(add->height(), height);
    Click(add);
    EXPECT_TRUE(WaitUntil([&] { return projects->Tabs()->count() == 1; }));
}

TEST_F(Shell, AMenuItemThatOpensAPageLeavesNoMenuItemWithTheFocus)
{
    SignIn();
    // A new project is saved through the information page, which disables the menu but for the settings.
    Click(Main()->MenuItem(QStringLiteral("Save")));
    ASSERT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>() != nullptr; }));
    // When Qt disables the widget that has the focus, it passes the focus on to the next one that
    // can take it. That could be the settings, the item that stays enabled, so it is checked along
    // with the one clicked.
    for (const char* tag : {"Save", "Settings"})
        EXPECT_FALSE(Main()->MenuItem(QString::fromLatin1(tag))->hasFocus()) << tag;
}

TEST_F(Shell, ADoubleClickOnTheTabEditsTheProjectsNameWithoutSaving)
{
    SignIn();
    app::ProjectPane* pane = ActivePane();
    DoubleClick(pane->HeaderTextBlock());
    app::ProjectInfoPage* info = nullptr;
    // The assignment inside the condition keeps the page as soon as it is on show; until then the
    // pointer is null and the wait goes on.
    ASSERT_TRUE(WaitUntil([&] { return (info = Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>()); }));
    EXPECT_TRUE(pane->isChangeProjectProperty());
    info->TextBox_Name()->clear();
    // The blanks around the name are there to be cut off: the project and the tab both end up with
    // "Press shop".
    Type(info->TextBox_Name(), QStringLiteral(" Press shop "));
    Click(info->Button_Apply());
    ASSERT_TRUE(WaitUntil([&] { return Main()->ShownProjectsPage() != nullptr; }));
    EXPECT_EQ(pane->MyProject()->Name(), models::OptionalText("Press shop"));
    EXPECT_EQ(pane->HeaderTextBlock()->text(), QStringLiteral("Press shop"));
    // The project still has no id, so applying the name has changed it only in the window and not
    // stored it.
    EXPECT_FALSE(pane->MyProject()->Id());

    // A blank name cannot be applied.
    DoubleClick(pane->HeaderTextBlock());
    ASSERT_TRUE(WaitUntil([&] { return (info = Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>()); }));
    info->TextBox_Name()->clear();
    // Three blanks are nothing once trimmed. The page refuses them with a message and stays open
    // for another try.
    Type(info->TextBox_Name(), QStringLiteral("   "));
    Click(info->Button_Apply());
    ASSERT_TRUE(WaitUntil([&] { return LastAsked("ProjectInfoPage__SaveAsFailedMessage"); }));
    EXPECT_EQ(Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>(), info);
}

TEST_F(Shell, ANameLongerThanItsTabEndsInAnEllipsisWhoseTooltipHoldsItWhole)
{
    SignIn();
    app::ProjectPane* pane = ActivePane();
    const QString name = QStringLiteral("Press shop of the north hall for brackets and hinges in two shifts");
    DoubleClick(pane->HeaderTextBlock());
    app::ProjectInfoPage* info = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (info = Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>()); }));
    info->TextBox_Name()->clear();
    Type(info->TextBox_Name(), name);
    Click(info->Button_Apply());
    ASSERT_TRUE(WaitUntil([&] { return Main()->ShownProjectsPage() != nullptr; }));

    const QLabel* header = pane->HeaderTextBlock();
    EXPECT_EQ(pane->MyProject()->Name(), models::OptionalText(name.toStdString()));
    ASSERT_TRUE(header->text().endsWith(QChar(0x2026))) << header->text().toStdString();
    // Without its last character, the ellipsis, the shown text must be a true beginning of the
    // name. The project itself keeps the name whole; only the label is shortened.
    EXPECT_TRUE(name.startsWith(header->text().chopped(1))) << header->text().toStdString();
    // Measured with the label's own font: the text including its ellipsis has to fit, or the label
    // would cut it off a second time.
    EXPECT_LE(header->fontMetrics().horizontalAdvance(header->text()), header->contentsRect().width());
    EXPECT_EQ(header->toolTip(), name);
}

TEST_F(Shell, TheInformationPageFollowsWhoOwnsTheProject)
{
    SignIn();
    struct Case
    {
        const char* owner;
        models::Shared access;
        bool saveAs;
        models::Shared editAccess;
        bool nameEditable;
        bool shareEditable;
        bool apply;
    };
    // The signed-in user is alice. If she saves bob's shared project as her own, its share starts
    // at `None` and she may set everything. Under the properties of his project, write access lets
    // her rename it but not share it, and read access leaves both fields disabled and hides the
    // apply button.
    const Case cases[] = {
        {"alice", models::Shared::Read, true, models::Shared::None, true, true, true},
        {"alice", models::Shared::Write, true, models::Shared::Write, true, true, true},
        {"bob", models::Shared::Write, true, models::Shared::None, true, true, true},
        {"bob", models::Shared::Read, false, models::Shared::Read, false, false, false},
        {"bob", models::Shared::Write, false, models::Shared::Write, true, false, true},
    };
    for (const Case& test : cases) {
        auto project = MakeRef<models::Project>(models::OptionalText("Shared line"));
        project->SetOwner(std::string(test.owner));
        project->SetAccess(test.access);
        auto* pane = new app::ProjectPane(Main(), project);
        pane->SetIsChangeProjectProperty(!test.saveAs);
        app::ProjectInfoPage page;
        // The page gets the pane as a guarded pointer, which turns null when the pane is deleted
        // at the end of the round, shortly before the page itself goes.
        page.OnNavigatedTo(app::NavigationMode::New, QPointer<app::ProjectPane>(pane));
        const std::string label = std::string(test.owner) + (test.saveAs ? " save as" : " properties");
        EXPECT_EQ(page.EditAccess(), test.editAccess) << label;
        EXPECT_EQ(page.TextBox_Name()->isEnabled(), test.nameEditable) << label;
        EXPECT_EQ(page.CBox_Share()->isEnabled(), test.shareEditable) << label;
        // The page is not on show here, so `isVisible` would be false in every case; `isVisibleTo`
        // tells whether the button would appear along with the page.
        EXPECT_EQ(page.Button_Apply()->isVisibleTo(&page), test.apply) << label;
        delete pane;
    }
}

TEST_F(Shell, EveryPageReadsInJapanese)
{
    // Installed before the window is made, since a window keeps the language it started in.
    app::Texts::Install(QStringLiteral("ja"));
    Launch();
    SavePicture(Window, QStringLiteral("shell_login_ja"));
    auto* login = Window->RootFrame()->ContentAs<app::LoginPage>();
    TypeSignIn(login, AddressText(), QStringLiteral("alice"), QStringLiteral("alice-password"));
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() != nullptr; }));
    SavePicture(Window, QStringLiteral("shell_main_ja"));
    EXPECT_EQ(Main()->MenuItem(QStringLiteral("Save"))->text(), QStringLiteral("保存"));
    Click(Main()->MenuItem(QStringLiteral("Open")));
    ASSERT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->Content() != Projects(); }));
    SavePicture(Window, QStringLiteral("shell_open_page_ja"));
    // Away from the projects page, the project's commands wait, and so do the folder commands, which act on it.
    for (const char* tag : {"Save", "Open", "OpenFile", "SaveFile", "SaveAsFile"})
        EXPECT_FALSE(Main()->MenuItem(QString::fromLatin1(tag))->isEnabled()) << tag;
    // Going back must enable the same five commands again, or a visit to another page would leave
    // the menu dead.
    Main()->ContentFrame()->GoBack();
    ASSERT_TRUE(WaitUntil([&] { return Main()->ContentFrame()->Content() == Projects(); }));
    for (const char* tag : {"Save", "Open", "OpenFile", "SaveFile", "SaveAsFile"})
        EXPECT_TRUE(Main()->MenuItem(QString::fromLatin1(tag))->isEnabled()) << tag;
}

TEST_F(Shell, TheLanguageChosenInTheSettingsIsTheNextStartsUnlessALinkNamesOne)
{
    SignIn();
    // Kept from the English start for comparison, since the texts looked up after the next start
    // are Japanese.
    const QString englishLogin = app::Texts::Get("LoginPage__Login");
    Click(Main()->MenuItem(QStringLiteral("Settings")));
    app::AppSettingsPage* settings = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (settings = Main()->ContentFrame()->ContentAs<app::AppSettingsPage>()); }));
    QComboBox* language = settings->CBox_Language();
    language->setFocus();
    // One step down from English selects Japanese, which is stored at once, without a button to
    // confirm it.
    Press(language, Qt::Key_Down);
    SavePicture(Window, QStringLiteral("shell_settings_language"));
    EXPECT_EQ(app::AppSetting::Language(), app::AppSetting::SupportLanguage::Japanese);
    // The window goes on in the language it started in.
    EXPECT_EQ(app::Texts::Current(), QStringLiteral("en"));

    // The next start, as the program makes it.
    const auto start = [&](const std::optional<QString>& link) {
        // A new start is played within the same program: the old window goes, the service is reset
        // so that the earlier sign-in does not carry over, and the language is installed before a
        // window is made.
        delete Window;
        app::QVKServiceEx::Reset();
        app::Texts::Install(app::AppSetting::StartLanguage());
        if (!link) {
            Launch();
            return;
        }
        // Each start by a link gets a fresh credential, which signs alice in without the login
        // page.
        const std::string credential = Server->CreateLaunchCredential("alice");
        Window = Show(new app::MainWindow, QSize(1280, 800));
        auto started = Window->OnActivated(*link + QStringLiteral("&feature=") + QString::fromStdString(credential));
        ASSERT_TRUE(WaitUntil([&] { return ActivePane() != nullptr; }));
    };
    // Without a link the login page comes up, so its button can show the stored language.
    start(std::nullopt);
    auto* login = Window->RootFrame()->ContentAs<app::LoginPage>();
    ASSERT_TRUE(login);
    EXPECT_EQ(app::Texts::Current(), QStringLiteral("ja"));
    EXPECT_NE(login->Button_Login()->text(), englishLogin);
    SavePicture(Window, QStringLiteral("shell_login_stored_ja"));

    const QString service = QStringLiteral("?service=%1/").arg(AddressText());
    // A link that names no language leaves the stored Japanese in force.
    start(service);
    EXPECT_EQ(app::Texts::Current(), QStringLiteral("ja"));
    // Japanese is installed first here too; `uiculture=en` then overrides it when the link is
    // taken in.
    start(service + QStringLiteral("&uiculture=en"));
    EXPECT_EQ(app::Texts::Current(), QStringLiteral("en"));
}

TEST(MainWindowLaunch, TakesItsSizeWhereItFitsWithItsFrameAndOpensMaximizedWhereItWouldNot)
{
    // Restored from maximized, the window leaves room for a frame of 16 by 48 pixels.
    struct Case
    {
        QSize available;
        bool maximized;
        QSize normal;
    };
    // The wanted size is 1280 by 1024, or 1296 by 1072 with the frame. That fits into 1920 by
    // 1160. At 1280 by 800 both sides are too long and become 1264 and 752. At 1366 by 1040 only
    // the height is, so the width stays 1280 and the height becomes 1040 - 48 = 992.
    for (const Case& c : {Case{{1920, 1160}, false, {1280, 1024}}, Case{{1280, 800}, true, {1264, 752}},
                          Case{{1366, 1040}, true, {1280, 992}}}) {
        // A new window for each case, as a maximized state left by one would falsify the next.
        app::MainWindow window;
        window.FitTo(c.available);
        EXPECT_EQ(bool(window.windowState() & Qt::WindowMaximized), c.maximized) << c.available.width();
        // The window has not been shown, so its size is still the one it returns to from
        // maximized, not that of the screen.
        EXPECT_EQ(window.size(), c.normal) << c.available.width();
    }
}

} // namespace
} // namespace quorvik::testing
