#pragma once

#include "app/shell/query_string.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLocalServer;
class QSessionManager;
class QTimer;

namespace quorvik::models {
class Project;
}

namespace quorvik::app {

class Frame;
class MainPage;

/// The one window: its root frame shows the login page, the start-block page or the main page.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize LAUNCH_SIZE{1280, 1024};

    explicit MainWindow(QWidget* parent = nullptr);

    Frame* RootFrame() const { return _frame; }
    /// Takes the launch size on a screen with room for it, with its frame; on a smaller one the window opens
    /// maximized, since a window of the screen's own size would have its bottom pushed off it by its title bar, and
    /// restored it takes the room that its frame leaves.
    void FitTo(QSize available);
    /// A normal start: the login page.
    void OnLaunched();
    /// A start through a launch link: the main page when it signs in, else the start-block page.
    QCoro::Task<> OnActivated(QString query);
    /// Brings the window to the front.
    void ActivateWindow();
    void ShowMainPage();
    void ShowLoginPage(std::optional<QueryString> query);
    /// The desktop session is about to end: true when the end must be called off to keep unsaved work. Only unsaved
    /// work is asked about, as closing the window asks, and only once `allowsInteraction` (called only then)
    /// permits it; where nobody may be asked, the work is kept. Returns once the user has answered.
    bool SessionEndMustWait(const std::function<bool()>& allowsInteraction);
    /// Another program asks the application to end (SIGTERM), or the terminal it was started from has gone (SIGHUP):
    /// without unsaved work the window closes unasked; with it, it asks about each project as closing it does. Where a
    /// question is open, which holds a close back, the end waits its turn behind it rather than being dropped; a
    /// question that a close asks about the work is answered for the end as well.
    void EndRequested();

signals:
    /// A question that a close of the window asked has been answered.
    void closingAnswered();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCoro::Task<> closeRequested();
    void commitDataRequested(QSessionManager& manager);
    void letSessionEnd(bool mayEnd);
    /// No tab has unsaved work beyond what was let go with the session's end.
    bool onlyLetGoWorkUnsaved(const MainPage& main) const;

    Frame* _frame;
    bool _mayClose = false;
    /// Closes of the window whose question is still open.
    int _closeQuestions = 0;
    /// While an end asked from outside waits behind an open question, what looks for its answer.
    QPointer<QTimer> _endWaiting;
    /// The session's end was let through: the window closes when it ends, until the user works in it again.
    bool _sessionMayEnd = false;
    /// The tabs whose unsaved work was let go with the session's end; work in any other tab is still asked about.
    QList<QPointer<QWidget>> _letGo;
};

/// Hands SIGTERM and SIGHUP to the window's `EndRequested` through its event loop, for as long as it lives; they end
/// the process at once otherwise, and unsaved work with it.
class EndSignals : public QObject
{
public:
    explicit EndSignals(MainWindow* window);
    ~EndSignals() override;

private:
    /// What a handler writes, and where the window's event loop reads it.
    int _sockets[2] = {-1, -1};
};

/// The application: one window, one instance per user, and the last line against errors that nobody caught.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    /// The launch link among the arguments: "quorvik:?service=…&feature=…", or a bare "?…".
    static std::optional<QString> ActivationQuery(const QStringList& arguments);
    /// The launch credential that a start hands over in the environment rather than on the command line, where every
    /// local user could read it; it is taken out, so that no program the window starts inherits it.
    static std::optional<QString> TakeLaunchCredential();
    /// The launch link with the credential as its feature, unless it names one of its own.
    static QString WithLaunchCredential(const QString& query, const std::optional<QString>& credential);
    /// Who owns a file, as the system tells it; nothing when it cannot tell.
    using OwnerOf = std::function<std::optional<uint>(const QString& path)>;
    /// The socket at which the running instance hears of later starts: in the user's runtime folder, which no other
    /// user may enter. Empty when that folder is not the user's alone, and then no instance is found or listens.
    static QString InstanceSocket();
    /// Brings forward an instance of the user's that already runs; true when one was told. Nothing but that goes to
    /// it, and only when the socket and the program listening at it are the user's own.
    static bool PassToRunningInstance(const QString& socket = InstanceSocket(), const OwnerOf& ownerOf = {});
    /// Takes the launches of later starts.
    void ListenForLaterStarts(MainWindow* window);
    /// Listens at `socket` where only the user may connect; null when it cannot.
    static QLocalServer* ListenForStartsAt(const QString& socket, QObject* parent);

    /// Catches what escapes an event handler: logs it with the project in use, tells the user and ends, once.
    bool notify(QObject* receiver, QEvent* event) override;
    static void HandleUnhandled(std::exception_ptr error);
    /// Where the project in use comes from for the error log.
    static void SetProjectInUse(std::function<models::Project*()> projectInUse);

private:
    QLocalServer* _server = nullptr;
};

/// Of two starts at once, only the one that holds this claim makes a window, and holds it for as long as it runs: the
/// other finds no instance listening yet, and would otherwise make a second window, whose saves and the first's
/// would replace each other's work.
class StartClaim
{
public:
    /// Claims the start beside the instance socket. A start that no longer runs holds no claim, however it ended.
    explicit StartClaim(const QString& socket = App::InstanceSocket());
    ~StartClaim();
    StartClaim(const StartClaim&) = delete;
    StartClaim& operator=(const StartClaim&) = delete;

    /// False when a start that still runs claimed it first. Where no folder of the user's alone holds the socket,
    /// nothing can be claimed, and every start goes on as the first.
    bool Held() const { return _held; }

private:
    int _file = -1;
    bool _held = true;
};

} // namespace quorvik::app
