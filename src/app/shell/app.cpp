#include "app/shell/app.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/app_setting.h"
#include "app/shell/exception_log.h"
#include "app/shell/frame.h"
#include "app/shell/login_page.h"
#include "app/shell/main_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/start_block_page.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvik::app {

namespace {

const char* const LAUNCH_CREDENTIAL_VARIABLE = "QUORVIK_LAUNCH_CREDENTIAL";

/// How long the notice of an unhandled error stays before the application ends.
constexpr int UNHANDLED_ERROR_NOTICE_MS = 4000;

/// The name of the running instance's socket in the user's runtime folder.
const char* const INSTANCE_SOCKET = "quorvik-window";
/// How long a later start waits for the running instance to take its call.
constexpr int INSTANCE_CONNECT_MS = 500;

/// The owner of the file itself, not of what a link points to.
std::optional<uint> fileOwner(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_uid;
}

/// The user of the program at the other end of a connected local socket, where the system tells it.
std::optional<uint> peerUser(const QLocalSocket& socket)
{
#ifdef SO_PEERCRED
    struct ucred credentials = {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials.uid;
#else
    return fileOwner(socket.fullServerName());
#endif
}

/// The answer of a question asked while the session waits in a local event loop.
struct SessionAnswer
{
    bool done = false;
    bool agreed = false;
    QPointer<QEventLoop> loop;

    void Finish(bool answer)
    {
        agreed = answer;
        done = true;
        if (loop)
            loop->quit();
    }
};

QCoro::Task<> answerInto(QCoro::Task<bool> asking, std::shared_ptr<SessionAnswer> answer)
{
    bool agreed = false;
    try {
        agreed = co_await std::move(asking);
    } catch (...) {
        answer->Finish(false);
        throw;
    }
    answer->Finish(agreed);
}

std::function<models::Project*()>& projectInUse()
{
    static std::function<models::Project*()> provider;
    return provider;
}

} // namespace

void QueryString::SetLanguage() const
{
    QLocale::setDefault(QLocale(FormattingCulture()));
    Texts::Install(InterfaceLanguage().left(2));
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Quorvik"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _frame = new Frame;
    _frame->setObjectName(QStringLiteral("RootFrame"));
    layout->addWidget(_frame);
    connect(_frame, &Frame::Navigated, this, [this](Page* page) {
        if (auto* login = qobject_cast<LoginPage*>(page))
            connect(login, &LoginPage::SignedIn, this, &MainWindow::ShowMainPage, Qt::UniqueConnection);
        if (auto* block = qobject_cast<StartBlockPage*>(page)) {
            connect(block, &StartBlockPage::LoginRequested, this, &MainWindow::ShowLoginPage, Qt::UniqueConnection);
            connect(block, &StartBlockPage::CloseRequested, qApp, &QApplication::quit, Qt::UniqueConnection);
        }
        if (auto* main = qobject_cast<MainPage*>(page))
            connect(main, &MainPage::ExitRequested, this, [this] {
                _mayClose = true;
                close();
            });
    });
    // The session manager waits for the answer in the signal itself.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitDataRequested, Qt::DirectConnection);
}

void MainWindow::OnLaunched()
{
    if (!_frame->Content())
        _frame->Navigate<LoginPage>(std::any());
    ActivateWindow();
}

QCoro::Task<> MainWindow::OnActivated(QString query)
{
    QPointer<MainWindow> self(this);
    if (_frame->Content()) {
        // The application runs already: a second launch only brings it forward.
        ActivateWindow();
        co_return;
    }
    const QueryString parameters(query);
    parameters.SetLanguage();
    bool started = false;
    if (parameters.Feature && !parameters.Feature->isEmpty()) {
        auto initializing = QVKServiceEx::Init(parameters);
        started = co_await Tasks::Guard(self, std::move(initializing));
        started = started && QVKServiceEx::Entity() && QVKServiceEx::Entity()->IsLoggedIn();
    }
    if (started) {
        AppSetting::SetUserName(QString::fromStdString(QVKServiceEx::Entity()->LoginUserName().value_or("")));
        ShowMainPage();
    } else {
        _frame->Navigate<StartBlockPage>(parameters);
    }
    ActivateWindow();
}

void MainWindow::FitTo(QSize available)
{
    // The title bar and the borders come on top of the size asked for.
    constexpr QSize FRAME_ROOM{16, 48};
    if ((LAUNCH_SIZE + FRAME_ROOM).boundedTo(available) == LAUNCH_SIZE + FRAME_ROOM) {
        resize(LAUNCH_SIZE);
    } else {
        // Restored from maximized, it keeps its frame on the screen as well.
        resize(LAUNCH_SIZE.boundedTo(available - FRAME_ROOM));
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void MainWindow::ActivateWindow()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::ShowMainPage()
{
    _frame->Navigate<MainPage>(std::any());
    _frame->ClearHistory();
}

void MainWindow::ShowLoginPage(std::optional<QueryString> query)
{
    _frame->Navigate<LoginPage>(query ? std::any(*query) : std::any());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    auto* main = _frame->ContentAs<MainPage>();
    if (_mayClose || !main || (_sessionMayEnd && onlyLetGoWorkUnsaved(*main))) {
        event->accept();
        return;
    }
    // The main page asks first; the window closes only when it agrees.
    event->ignore();
    Tasks::Spawn(this, closeRequested());
}

QCoro::Task<> MainWindow::closeRequested()
{
    QPointer<MainWindow> self(this);
    auto* main = _frame->ContentAs<MainPage>();
    if (!main)
        co_return;
    ++_closeQuestions;
    bool agreed = false;
    try {
        auto closing = main->MainPage_CloseRequested();
        agreed = co_await Tasks::Guard(self, std::move(closing));
    } catch (...) {
        if (self) {
            --_closeQuestions;
            emit closingAnswered();
        }
        throw;
    }
    _mayClose = _mayClose || agreed;
    --_closeQuestions;
    emit closingAnswered();
    if (agreed)
        close();
}

bool MainWindow::SessionEndMustWait(const std::function<bool()>& allowsInteraction)
{
    QPointer<MainWindow> self(this);
    QPointer<MainPage> main = _frame->ContentAs<MainPage>();
    if (_mayClose || !main || !main->HasUnsavedWork()) {
        letSessionEnd(true);
        return false;
    }
    // Neither saved to a place the user did not choose nor dropped unasked.
    if (!allowsInteraction()) {
        letSessionEnd(false);
        return true;
    }
    bool agreed = false;
    if (_closeQuestions > 0) {
        // A close of the window asks already: its answer stands for the session too, and no second box opens.
        QEventLoop loop;
        connect(this, &MainWindow::closingAnswered, &loop, &QEventLoop::quit);
        // Once the application is told to end, every further exec returns at once: the wait ends with it.
        while (self && _closeQuestions > 0 && loop.exec() == 0) {
        }
        if (!self)
            return false;
        agreed = _mayClose;
    } else {
        auto answer = std::make_shared<SessionAnswer>();
        Tasks::Spawn(this, answerInto(main->ConfirmEndingSession(), answer));
        if (!answer->done) {
            QEventLoop loop;
            answer->loop = &loop;
            loop.exec();
        }
        if (!self)
            return !answer->agreed;
        agreed = answer->agreed;
    }
    letSessionEnd(agreed);
    return !agreed;
}

/// How often an end asked from outside looks whether the questions that hold it back are answered.
constexpr int END_WAIT_INTERVAL = 100;

void MainWindow::EndRequested()
{
    auto* main = _frame->ContentAs<MainPage>();
    if (!main || !main->HasUnsavedWork()) {
        _mayClose = true;
        close();
        return;
    }
    ActivateWindow();
    // A close of the window asks about the work already, the one an earlier end started among them: its answer stands
    // for this end too, and no second round of questions follows a Cancel.
    if (_closeQuestions > 0)
        return;
    if (main->CloseHeldBack()) {
        // Closing the window would be refused without a word while the question stands; the end comes back once
        // every open question is answered, and asks only if there is still work to lose then.
        if (!_endWaiting) {
            _endWaiting = new QTimer(this);
            _endWaiting->setInterval(END_WAIT_INTERVAL);
            connect(_endWaiting, &QTimer::timeout, this, [this] {
                auto* waiting = _frame->ContentAs<MainPage>();
                if (waiting && waiting->CloseHeldBack())
                    return;
                _endWaiting->deleteLater();
                _endWaiting = nullptr;
                if (waiting)
                    EndRequested();
            });
            _endWaiting->start();
        }
        return;
    }
    close();
}

void MainWindow::commitDataRequested(QSessionManager& manager)
{
    bool interactionAsked = false;
    const bool mustWait = SessionEndMustWait([&] {
        interactionAsked = true;
        return manager.allowsInteraction();
    });
    if (mustWait)
        manager.cancel();
    else if (interactionAsked)
        manager.release();
}

void MainWindow::letSessionEnd(bool mayEnd)
{
    _letGo.clear();
    if (auto* main = _frame->ContentAs<MainPage>(); main && mayEnd)
        for (QWidget* tab : main->UnsavedTabs())
            _letGo << tab;
    if (mayEnd == _sessionMayEnd)
        return;
    _sessionMayEnd = mayEnd;
    if (mayEnd)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool MainWindow::onlyLetGoWorkUnsaved(const MainPage& main) const
{
    const QList<QWidget*> unsaved = main.UnsavedTabs();
    return std::all_of(unsaved.begin(), unsaved.end(), [this](QWidget* tab) { return _letGo.contains(tab); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Work begun after the session's end was let through is asked about again when the window closes, should the
    // end have been called off after all. Not every edit starts with a key or a click: a wheel turns a spin box, an
    // input method commits its text, a drop brings data in.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Drop:
        letSessionEnd(false);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

/// The end of the socket pair that the handler writes to; a handler may touch nothing else.
volatile sig_atomic_t endSignalSocket = -1;

void onEndSignal(int)
{
    // The signal may come between a call and the reading of its errno anywhere in the program.
    const int interrupted = errno;
    const char signalled = 1;
    // A full socket has a signal to read already: the write fails rather than waits for a reader that it stops.
    const ssize_t written = ::write(endSignalSocket, &signalled, 1);
    (void)written;
    errno = interrupted;
}

constexpr int END_SIGNALS[] = {SIGTERM, SIGHUP};

} // namespace

EndSignals::EndSignals(MainWindow* window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, _sockets) != 0)
        return;
    endSignalSocket = _sockets[0];
    auto* notifier = new QSocketNotifier(_sockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, window, [this, window] {
        // Signals that came while the window was busy are one request to end.
        char signalled[64];
        bool requested = false;
        while (::read(_sockets[1], signalled, sizeof signalled) > 0)
            requested = true;
        if (requested)
            window->EndRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : END_SIGNALS)
        ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals()
{
    if (_sockets[0] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : END_SIGNALS)
        ::sigaction(signal, &action, nullptr);
    endSignalSocket = -1;
    ::close(_sockets[0]);
    ::close(_sockets[1]);
}

App::App(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Quorvik"));
    setApplicationName(QStringLiteral("Quorvik"));
    Tasks::SetErrorHandler(&App::HandleUnhandled);
}

App::~App() = default;

std::optional<QString> App::ActivationQuery(const QStringList& arguments)
{
    for (const QString& argument : arguments.mid(1)) {
        const qsizetype query = argument.indexOf(QLatin1Char('?'));
        if (argument.startsWith(QLatin1String("quorvik:")) && query >= 0)
            return argument.mid(query);
        if (argument.startsWith(QLatin1Char('?')))
            return argument;
    }
    return std::nullopt;
}

std::optional<QString> App::TakeLaunchCredential()
{
    if (!qEnvironmentVariableIsSet(LAUNCH_CREDENTIAL_VARIABLE))
        return std::nullopt;
    const QString credential = qEnvironmentVariable(LAUNCH_CREDENTIAL_VARIABLE);
    qunsetenv(LAUNCH_CREDENTIAL_VARIABLE);
    return credential;
}

QString App::WithLaunchCredential(const QString& query, const std::optional<QString>& credential)
{
    const std::optional<QString> feature = QueryString(query).Feature;
    if (!credential || credential->isEmpty() || (feature && !feature->isEmpty()))
        return query;
    return query + QStringLiteral("&feature=") + *credential;
}

QString App::InstanceSocket()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    struct stat status = {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid() || (status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {};
    return QDir(folder).filePath(QString::fromLatin1(INSTANCE_SOCKET));
}

bool App::PassToRunningInstance(const QString& socketPath, const OwnerOf& ownerOf)
{
    if (socketPath.isEmpty())
        return false;
    // Another user's program listening there would keep this window from starting and learn when it starts.
    const std::optional<uint> owner = ownerOf ? ownerOf(socketPath) : fileOwner(socketPath);
    if (owner != ::getuid())
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(INSTANCE_CONNECT_MS))
        return false;
    // The call itself brings the window forward: nothing of the launch, its link or credential, goes over.
    const bool ours = peerUser(socket) == ::getuid();
    socket.abort();
    return ours;
}

void App::ListenForLaterStarts(MainWindow* window)
{
    _server = ListenForStartsAt(InstanceSocket(), this);
    if (!_server)
        return;
    connect(_server, &QLocalServer::newConnection, window, [this, window] {
        while (QLocalSocket* socket = _server->nextPendingConnection()) {
            socket->abort();
            socket->deleteLater();
            window->ActivateWindow();
        }
    });
}

QLocalServer* App::ListenForStartsAt(const QString& socket, QObject* parent)
{
    if (socket.isEmpty())
        return nullptr;
    auto* server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // What is left there is of an instance that ended without closing it: the folder is the user's alone.
    QLocalServer::removeServer(socket);
    if (!server->listen(socket)) {
        delete server;
        return nullptr;
    }
    return server;
}

StartClaim::StartClaim(const QString& socket)
{
    if (socket.isEmpty())
        return;
    // The system lets go of the claim when the start that holds it ends, however it ends, so that no claim is ever
    // left behind to keep a later start out; what the file holds does not matter.
    _file = ::open(QFile::encodeName(socket + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC,
                   S_IRUSR | S_IWUSR);
    // Where no claim can be made, a start goes on as the first, as it would without one.
    if (_file >= 0 && ::flock(_file, LOCK_EX | LOCK_NB) != 0)
        _held = errno != EWOULDBLOCK;
}

StartClaim::~StartClaim()
{
    if (_file >= 0)
        ::close(_file);
}

void App::SetProjectInUse(std::function<models::Project*()> provider)
{
    projectInUse() = std::move(provider);
}

void App::HandleUnhandled(std::exception_ptr error)
{
    static bool handled = false;
    if (handled)
        return;
    handled = true;
    models::Project* project = nullptr;
    try {
        project = projectInUse() ? projectInUse()() : nullptr;
    } catch (...) {
        project = nullptr;
    }
    ExceptionLog::Set(ErrorText::Of(error), project);
    QTimer::singleShot(UNHANDLED_ERROR_NOTICE_MS, [] { QCoreApplication::exit(1); });
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleUnhandled(std::current_exception());
        return false;
    }
}

} // namespace quorvik::app
