#include "app/shell/app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvik::app {
namespace {

/// The rights of a file as the system holds them.
mode_t modeOf(const QString& path)
{
    struct stat status = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 0777;
}

/// Sets the user's runtime folder for as long as it lives.
class RuntimeFolder
{
public:
    explicit RuntimeFolder(const QString& folder) : _before(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", _before); }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

private:
    QByteArray _before;
};

TEST(InstanceSocket, LiesInAFolderOnlyTheUserMayEnter)
{
    QTemporaryDir home;
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    {
        const RuntimeFolder folder(runtime);
        const QString socket = App::InstanceSocket();
        EXPECT_EQ(QFileInfo(socket).absolutePath(), QFileInfo(runtime).absoluteFilePath());
        EXPECT_FALSE(socket.startsWith(QDir::tempPath() + QLatin1Char('/') + QLatin1String("quorvik")));
    }
    // A runtime folder that others may enter is either made the user's alone or not used.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0755), 0);
    {
        const RuntimeFolder folder(runtime);
        const QString socket = App::InstanceSocket();
        if (!socket.isEmpty()) {
            EXPECT_EQ(modeOf(QFileInfo(socket).absolutePath()), 0700u);
        }
    }
}

class LaterStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        _socket = _folder.filePath(QStringLiteral("quorvik-window"));
        _server.reset(App::ListenForStartsAt(_socket, nullptr));
        ASSERT_NE(_server, nullptr);
    }

    QTemporaryDir _folder;
    QString _socket;
    std::unique_ptr<QLocalServer> _server;
};

TEST_F(LaterStart, CallsTheUsersOwnInstanceAndHandsItNothing)
{
    // Only the user may connect to the socket.
    EXPECT_EQ(modeOf(_socket) & 077, 0u);
    EXPECT_TRUE(App::PassToRunningInstance(_socket));
    ASSERT_TRUE(_server->waitForNewConnection(5000));
    std::unique_ptr<QLocalSocket> called(_server->nextPendingConnection());
    ASSERT_NE(called, nullptr);
    QByteArray sent;
    while (called->state() == QLocalSocket::ConnectedState && called->waitForReadyRead(1000))
        sent += called->readAll();
    sent += called->readAll();
    EXPECT_TRUE(sent.isEmpty()) << sent.toStdString();
}

TEST_F(LaterStart, StartsAsTheFirstWhenTheSocketIsNotTheUsers)
{
    const uint me = ::getuid();
    const struct
    {
        const char* what;
        App::OwnerOf ownerOf;
    } cases[] = {
        {"another user's", [me](const QString&) { return std::optional<uint>(me + 1); }},
        {"an owner that cannot be told", [](const QString&) { return std::optional<uint>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(App::PassToRunningInstance(_socket, c.ownerOf));
        EXPECT_FALSE(_server->waitForNewConnection(200)) << "the listener was called";
    }
    // Nothing listens where no socket is, nor where no folder of the user's alone could be found.
    EXPECT_FALSE(App::PassToRunningInstance(_folder.filePath(QStringLiteral("none"))));
    EXPECT_FALSE(App::PassToRunningInstance(QString()));
}

TEST(StartClaim, OfTwoStartsAtOnceOnlyOneMakesAWindowUntilItEnds)
{
    QTemporaryDir folder;
    const QString socket = folder.filePath(QStringLiteral("quorvik-window"));
    {
        const StartClaim first(socket);
        EXPECT_TRUE(first.Held());
        const StartClaim second(socket);
        EXPECT_FALSE(second.Held());
    }
    // Once the first has ended, the next start is the first again.
    EXPECT_TRUE(StartClaim(socket).Held());

    // A start that died leaves its claim behind: it does not keep every later start out.
    {
        QFile left(socket + QStringLiteral(".lock"));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        // No process has a number this high.
        left.write("2147483646\nquorvik\n\n");
    }
    EXPECT_TRUE(StartClaim(socket).Held());
    // Without a folder of the user's alone there is nothing to claim, and a start goes on as before.
    EXPECT_TRUE(StartClaim(QString()).Held());
}

TEST(StartClaim, NoClaimLeftBehindOrUnmakeableKeepsTheWindowFromStarting)
{
    QTemporaryDir folder;
    const QString socket = folder.filePath(QStringLiteral("quorvik-window"));
    // A window killed outright leaves its claim, and the system may since have given its number to another
    // program that still runs: here this test program, under its own name.
    const QByteArray reused = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                              QFile::encodeName(QFileInfo(QCoreApplication::applicationFilePath()).fileName()) + "\n\n";
    for (const QByteArray& left : {reused, QByteArray("1\nquorvik\n\n"), QByteArray("not a claim")}) {
        {
            QFile file(socket + QStringLiteral(".lock"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(left);
        }
        EXPECT_TRUE(StartClaim(socket).Held()) << left.toStdString();
    }
    // Where the claim cannot even be written down, the start goes on as the first, as it did before there was one.
    EXPECT_TRUE(StartClaim(folder.filePath(QStringLiteral("gone/quorvik-window"))).Held());
}

} // namespace
} // namespace quorvik::app
