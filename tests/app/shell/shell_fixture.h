#pragma once

#include "app/shell/app.h"
#include "server/local_service.h"
#include "support/widgets/widget_fixture.h"

#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvik::app {
class LoginPage;
class MainPage;
class ProjectPane;
class ProjectsPage;
} // namespace quorvik::app

namespace quorvik::testing {

/// The application against the real local service, started on a loopback port for each test.
class ShellTest : public WidgetFixture
{
protected:
    ShellTest();
    ~ShellTest() override;

    /// A window on its login page, as a normal start shows it.
    app::MainWindow* Launch();
    /// Types the address, name and password into the login page and presses the button.
    void TypeSignIn(app::LoginPage* page, const QString& address, const QString& user, const QString& password,
                    bool remember = true);
    /// Signed in as alice, with the start project in its tab.
    app::MainPage* SignIn(const QString& user = QStringLiteral("alice"));

    app::MainPage* Main() const;
    app::ProjectsPage* Projects() const;
    app::ProjectPane* ActivePane() const;
    /// Runs the event loop until `done` holds; false after the limit, which leaves room for a sanitized build on a
    /// busy machine.
    static bool WaitUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds limit = std::chrono::seconds(30));
    /// The ids of the texts of the message boxes asked so far, in order.
    QStringList MessagesAsked() const;
    /// Waits for the next message box (held) and answers it.
    void Answer(app::MessageBox::Button button);
    /// The reason a box gives under its own message for a sign-in or a renewal that the service turned down: the
    /// service's words, with the code of the service's last error.
    static QString AuthenticationFailed();

    QString AddressText() const { return Server->Address().toString(); }
    void AdvanceClock(std::chrono::seconds span) { _now += span.count() * 10'000'000; }

    QTemporaryDir Folder;
    local_service::LocalService::Options Options;
    std::unique_ptr<local_service::LocalService> Server;
    QPointer<app::MainWindow> Window;

private:
    std::int64_t _now = local_service::LocalService::WallClock();
};

/// A shell test that runs projects. The errors of waiting operations are kept in `Errors` rather than lost, and the
/// memory guard reads a use well within its limit, whatever the machine has.
class RunShellTest : public ShellTest
{
protected:
    RunShellTest();
    ~RunShellTest() override;

    /// Signs in and opens a project folder (an example, or one the test wrote) through the main menu's command.
    void OpenFolder(const QString& folder);
    /// Opens the example of that name, checks it and runs it to the end, until its status logs are read.
    void RunExampleToTheEnd(const char* name);
    /// The same for a project folder that the test wrote.
    void RunFolderToTheEnd(const QString& folder);

    QStringList Errors;
};

} // namespace quorvik::testing
