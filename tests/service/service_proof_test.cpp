#include "local_service_fixture.h"

#include "server/credentials.h"
#include "server/service_proof.h"
#include "service_program.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

using local_service::ProvenInstance;

constexpr auto PROOF_TIMEOUT = 5s;

/// Passes what comes on a port of its own on to the service on another, with the Host line made to fit that one, and
/// its answers back, as a program that took the port and wants to pass for the service would.
class Relay
{
public:
    explicit Relay(quint16 target)
    {
        _server.listen(QHostAddress::LocalHost);
        const QByteArray ownHost = "Host: 127.0.0.1:" + QByteArray::number(Port());
        const QByteArray targetHost = "Host: 127.0.0.1:" + QByteArray::number(target);
        QObject::connect(&_server, &QTcpServer::newConnection, [=, this] {
            QTcpSocket* client = _server.nextPendingConnection();
            QTcpSocket* upstream = _upstreams.emplace_back(std::make_unique<QTcpSocket>()).get();
            upstream->connectToHost(QHostAddress::LocalHost, target);
            QObject::connect(client, &QTcpSocket::readyRead, [=, this] {
                const QByteArray bytes = client->readAll();
                Received += bytes;
                upstream->write(QByteArray(bytes).replace(ownHost, targetHost));
            });
            QObject::connect(upstream, &QTcpSocket::readyRead, [=] { client->write(upstream->readAll()); });
        });
    }

    quint16 Port() const { return _server.serverPort(); }
    QByteArray Received;

private:
    QTcpServer _server;
    std::vector<std::unique_ptr<QTcpSocket>> _upstreams;
};

class ServiceProofTest : public LocalServiceTest
{
protected:
    quint16 Port() const { return static_cast<quint16>(Address.port()); }

    /// The token that the service gives for a launch credential, or none.
    std::optional<Json> TokenFor(const std::string& credential)
    {
        const Answer answer = Send("GET", "/v1", {}, {{"X-UUID", QByteArray::fromStdString(credential)}}, false);
        const Json location = Json::parse(answer.Body.toStdString());
        return location.contains("token") ? std::optional(location["token"]) : std::nullopt;
    }
};

TEST_F(ServiceProofTest, OnlyTheStoresOwnServiceProvesItselfOnItsPort)
{
    EXPECT_EQ(ProvenInstance(Port(), Server->ProofKey(), PROOF_TIMEOUT), Server->Instance());
    // The key lives in the store: a service started again on it proves itself with it, as another instance.
    const std::string first = Server->Instance();
    StopServer();
    StartServer();
    EXPECT_EQ(ProvenInstance(Port(), Server->ProofKey(), PROOF_TIMEOUT), Server->Instance());
    EXPECT_NE(Server->Instance(), first);

    // Another user's service, of a store of its own, answers every call as this one would, but cannot prove it.
    QTemporaryDir otherFolder;
    local_service::LocalService::Options otherOptions = Options;
    otherOptions.DatabasePath = otherFolder.filePath("projects.sqlite");
    auto other = std::make_unique<local_service::LocalService>(otherOptions);
    const quint16 otherPort = other->Listen();
    ASSERT_NE(otherPort, 0);
    EXPECT_EQ(ProvenInstance(otherPort, Server->ProofKey(), PROOF_TIMEOUT), std::nullopt);
    EXPECT_EQ(ProvenInstance(otherPort, other->ProofKey(), PROOF_TIMEOUT), other->Instance());

    // Nor can a program that passes the challenge on to the service on its own port and the proof back.
    Take();
    Relay relay(Port());
    EXPECT_EQ(ProvenInstance(relay.Port(), Server->ProofKey(), PROOF_TIMEOUT), std::nullopt);
    EXPECT_TRUE(relay.Received.contains("X-Challenge"));
    // It did pass the service's answer on, and would have passed for it without the port in the proof.
    const std::vector<Request> relayed = Take();
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed.front().Line(), "GET /v1");

    // A port where nothing listens proves nothing.
    other.reset();
    EXPECT_EQ(ProvenInstance(otherPort, Server->ProofKey(), PROOF_TIMEOUT), std::nullopt);
}

TEST_F(ServiceProofTest, ALaunchCredentialForAnInstanceSignsInAtThatInstanceOnly)
{
    const std::string here = Server->CreateLaunchCredential("bob", Server->Instance());
    const auto token = TokenFor(here);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->value("userName", ""), "bob");

    // One for an instance that has ended, caught by whatever took the port after it, is good at no later one, on
    // that port or any other, and is used up by the try.
    const std::string ended = Server->CreateLaunchCredential("bob", Server->Instance());
    StopServer();
    StartServer();
    EXPECT_EQ(TokenFor(ended), std::nullopt);
    const std::string elsewhere = Server->CreateLaunchCredential("bob", "another instance");
    EXPECT_EQ(TokenFor(elsewhere), std::nullopt);

    // One made without naming an instance is for this one.
    EXPECT_TRUE(TokenFor(Server->CreateLaunchCredential("bob")));

    // One that an earlier version kept for no instance would be good at whatever took the port: it is good nowhere.
    {
        QSqlDatabase earlier = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        earlier.setDatabaseName(Options.DatabasePath);
        ASSERT_TRUE(earlier.open());
        QSqlQuery insert(earlier);
        insert.prepare(QStringLiteral("INSERT INTO launches (digest, user, expires) VALUES (?, 'bob', ?)"));
        insert.addBindValue(QString::fromStdString(local_service::Digest("0123abcd-0000-0000-0000-000000000000")));
        insert.addBindValue(QVariant::fromValue(local_service::LocalService::WallClock() + 6'000'000'000));
        ASSERT_TRUE(insert.exec());
        earlier.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    EXPECT_EQ(TokenFor("0123abcd-0000-0000-0000-000000000000"), std::nullopt);
}

TEST(ServiceProofProgramTest, TheProgramGivesACredentialOnlyForTheServiceOnTheNamedPort)
{
    QTemporaryDir folder;
    ServiceProgram program(folder);
    const QUrl address(QString::fromStdString(program.Start()));
    const auto ask = [&](const QStringList& more) {
        QProcess asking;
        asking.start(ServiceProgram::Program(), program.Arguments() << "--launch-credential"
                                                                    << "erin" << more);
        EXPECT_TRUE(asking.waitForFinished(20000));
        return std::pair(asking.exitCode(), QString::fromLatin1(asking.readAllStandardOutput()).trimmed());
    };
    // Without the port it would be good at any service of the store, and at whatever took a port where one listened.
    const auto [unbound, none] = ask({});
    EXPECT_NE(unbound, 0);
    EXPECT_TRUE(none.isEmpty());

    const auto [status, credential] = ask({"--for-port", QString::number(address.port())});
    ASSERT_EQ(status, 0);
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(address.toString() + "/v1"));
    request.setRawHeader("X-UUID", credential.toLatin1());
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    ASSERT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
    const Json located = Json::parse(reply->readAll().toStdString());
    ASSERT_TRUE(located.contains("token"));
    EXPECT_EQ(located["token"].value("userName", ""), "erin");
}

} // namespace
} // namespace quorvik::service::testing
