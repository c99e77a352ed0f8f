#pragma once

#include "service_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <csignal>

#include <sys/resource.h>

namespace quorvik::service::testing {

/// The service program itself, on a database of the test's own.
class ServiceProgram
{
public:
    explicit ServiceProgram(const QTemporaryDir& folder) : _folder(folder) {}
    ~ServiceProgram() { Kill(); }

    static QString Program() { return QCoreApplication::applicationDirPath() + "/quorvik-service"; }

    QStringList Arguments() const
    {
        return {"--database",  _folder.filePath("durable.sqlite"), "--examples", _folder.filePath("none"), "--data",
                _folder.path()};
    }

    bool AddUser(const QString& name, const QByteArray& password)
    {
        QProcess adding;
        adding.start(Program(), Arguments() << "--add-user" << name);
        adding.write(password + "\n");
        adding.closeWriteChannel();
        return adding.waitForFinished() && adding.exitCode() == 0;
    }

    /// Starts it on a free port, able to open at most `descriptors` files and sockets, and to grow a file to at most
    /// `fileBytes` until `SetFileBytes` says otherwise, when they are given; the address to type in.
    std::string Start(std::optional<rlim_t> descriptors = std::nullopt, std::optional<rlim_t> fileBytes = std::nullopt)
    {
        const QString portFile = _folder.filePath("port");
        QFile::remove(portFile);
        _process.setChildProcessModifier([descriptors, fileBytes] {
            if (descriptors) {
                const rlimit bound{*descriptors, *descriptors};
                setrlimit(RLIMIT_NOFILE, &bound);
            }
            if (fileBytes) {
                // A write beyond the bound then fails, as on a full disk, rather than end the program.
                signal(SIGXFSZ, SIG_IGN);
                const rlimit bound{*fileBytes, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &bound);
            }
        });
        _process.start(Program(), Arguments() << "--port-file" << portFile);
        EXPECT_TRUE(WaitUntil([&] { return QFile(portFile).size() > 0; }));
        QFile file(portFile);
        file.open(QIODevice::ReadOnly);
        return "http://127.0.0.1:" + file.readAll().trimmed().toStdString();
    }

    qint64 ProcessId() const { return _process.processId(); }

    /// How large the running program may grow a file.
    bool SetFileBytes(rlim_t bytes)
    {
        const rlimit bound{bytes, RLIM_INFINITY};
        return prlimit(static_cast<pid_t>(ProcessId()), RLIMIT_FSIZE, &bound, nullptr) == 0;
    }

    /// Ends it at once, as a power cut would.
    void Kill()
    {
        _process.kill();
        _process.waitForFinished();
    }

private:
    const QTemporaryDir& _folder;
    QProcess _process;
};

} // namespace quorvik::service::testing
