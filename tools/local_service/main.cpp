#include "server/credentials.h"
#include "server/local_service.h"
#include "server/repeat_bounded_log.h"
#include "server/service_proof.h"
#include "server/store.h"
#include "service/whole_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTextStream>

#include <iostream>
#include <optional>
#include <string>

using quorvik::local_service::LocalService;

namespace {

/// How long the service on a port has to prove that it is the store's own.
constexpr auto PROOF_TIMEOUT = std::chrono::seconds(5);
/// The exit status when no service proved itself on the port, or none was named.
constexpr int NOT_PROVEN = 3;

QString defaultDatabase()
{
    // The folder is the store's own, so one made by an earlier version for every user to read is taken back.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    quorvik::local_service::MakePrivateFolder(folder);
    return QDir(folder).filePath(QStringLiteral("projects.sqlite"));
}

/// The password comes on standard input, so that it never shows in a process list or a shell history.
std::string readPassword()
{
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r')
        password.pop_back();
    return password;
}

/// The arguments as the shell gave them: read as QCoreApplication reads them, one that begins with a byte-order mark
/// would lose it, and a user name that begins with one would name another user.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        arguments.append(decoder.decode(QByteArrayView(argv[index])));
    }
    return arguments;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvik-service"));
    // Qt warns of what clients do to their connections, as often as they do it: a client must not be able to fill
    // the disk that the log is on.
    const quorvik::local_service::BoundedServiceLog boundedLog;

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The local web service that Quorvik signs in to."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1; 0 takes a free one."),
                                  QStringLiteral("number"), QStringLiteral("0"));
    const QCommandLineOption portFile(QStringLiteral("port-file"), QStringLiteral("Writes the port to this file."),
                                      QStringLiteral("file"));
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("The SQLite file of the store; projects.sqlite in the service's data folder by default."),
        QStringLiteral("file"));
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("The folder of agent_models.json."),
                                  QStringLiteral("folder"), QStringLiteral(QUORVIK_SOURCE_DIR "/data"));
    const QCommandLineOption examples(QStringLiteral("examples"),
                                      QStringLiteral("Project folders stored for the first user on the first start."),
                                      QStringLiteral("folder"), QStringLiteral(QUORVIK_SOURCE_DIR "/examples"));
    const QCommandLineOption addUser(QStringLiteral("add-user"),
                                     QStringLiteral("Adds a user, or sets a new password, read from standard input."),
                                     QStringLiteral("name"));
    const QCommandLineOption launch(
        QStringLiteral("launch-credential"),
        QStringLiteral("With --for-port: prints a one-time launch credential for the user, whom it adds when missing."),
        QStringLiteral("name"));
    const QCommandLineOption forPort(
        QStringLiteral("for-port"),
        QStringLiteral(
            "With --launch-credential: the loopback port of the service that the credential is for, given only "
            "when that service proves that it is the store's own, and good at that service alone."),
        QStringLiteral("number"));
    parser.addOptions({port, portFile, database, data, examples, addUser, launch, forPort});
    parser.process(argumentsOf(argc, argv));

    LocalService::Options options;
    options.DataFolder = QDir(parser.value(data));
    options.ExamplesFolder = QDir(parser.value(examples));

    try {
        options.DatabasePath = parser.isSet(database) ? parser.value(database) : defaultDatabase();
        LocalService service(options);
        if (parser.isSet(addUser)) {
            const std::string name = parser.value(addUser).toStdString();
            service.Projects().AddUser(name, readPassword());
            service.ImportExamples(service.Projects().Users().front());
            return 0;
        }
        if (parser.isSet(launch)) {
            // A credential good at any service of the store would be good at whatever takes a port where one of them
            // listened: each is made for the service that proves itself on its port.
            if (!parser.isSet(forPort)) {
                std::cerr << "quorvik-service: --launch-credential needs --for-port, the port of the service that "
                             "the credential is for"
                          << std::endl;
                return NOT_PROVEN;
            }
            const std::string name = parser.value(launch).toStdString();
            // A user made for a launch signs in only with launch credentials; nobody knows its password.
            if (!service.Projects().HasUser(name))
                service.Projects().AddUser(name, quorvik::local_service::RandomToken());
            service.ImportExamples(service.Projects().Users().front());
            // Another program may have taken the port since the store's service ended: it gets no credential, and
            // one that it caught on the way would sign in nowhere, since the instance it is for has gone.
            bool valid = false;
            const uint portNumber = parser.value(forPort).toUInt(&valid);
            const auto instance = valid && portNumber > 0 && portNumber <= 65535
                                      ? quorvik::local_service::ProvenInstance(static_cast<quint16>(portNumber),
                                                                               service.ProofKey(), PROOF_TIMEOUT)
                                      : std::nullopt;
            if (!instance) {
                std::cerr << "quorvik-service: what answers on port " << parser.value(forPort).toStdString()
                          << " is not the service of this store" << std::endl;
                return NOT_PROVEN;
            }
            std::cout << service.CreateLaunchCredential(name, *instance) << std::endl;
            return 0;
        }
        const quint16 listening = service.Listen(static_cast<quint16>(parser.value(port).toUInt()));
        if (listening == 0) {
            std::cerr << "quorvik-service: cannot listen on port " << parser.value(port).toStdString() << std::endl;
            return 1;
        }
        if (parser.isSet(portFile)) {
            // Whoever waits for the file takes it as soon as it is there, so it is put in place whole or not at all;
            // a service that cannot say where it listens is of no use to them and ends.
            QSaveFile file(parser.value(portFile));
            const QByteArray text = QByteArray::number(listening) + '\n';
            std::optional<QString> failure;
            if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
                failure = file.errorString();
            else
                failure = quorvik::service::CommitWhole(file);
            if (failure) {
                std::cerr << "quorvik-service: cannot write the port to " << parser.value(portFile).toStdString()
                          << ": " << failure->toStdString() << std::endl;
                return 1;
            }
        }
        std::cout << "Listening on " << service.Address().toString().toStdString() << std::endl;
        return QCoreApplication::exec();
    } catch (const std::exception& error) {
        std::cerr << "quorvik-service: " << error.what() << std::endl;
        return 1;
    }
}
