#pragma once

#include "service_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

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

    /// Starts it on a free port, able to open at most `descriptors` files and sockets when that is given; the
    /// address to type in.
    std::string Start(std::optional<rlim_t> descriptors = std::nullopt)
    {
        const QString portFile = _folder.filePath("port");
        QFile::remove(portFile);
        if (descriptors)
            _process.setChildProcessModifier([limit = *descriptors] {
                const rlimit bound{limit, limit};
                setrlimit(RLIMIT_NOFILE, &bound);
            });
        _process.start(Program(), Arguments() << "--port-file" << portFile);
        EXPECT_TRUE(WaitUntil([&] { return QFile(portFile).size() > 0; }));
        QFile file(portFile);
        file.open(QIODevice::ReadOnly);
        return "http://127.0.0.1:" + file.readAll().trimmed().toStdString();
    }

    qint64 ProcessId() const { return _process.processId(); }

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
