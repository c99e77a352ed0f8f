/*
 * Sets up a local service on a temporary folder, hands out clients connected to it, and keeps what
 * the service received for the tests to look at. The constructor fills Options before StartServer
 * builds the server from them, and adds the users once it is up. Each request is recorded in
 * _requests, which outlives a restart and is emptied by Take. Waiting is done by polling inside a
 * running event loop, so that sockets, timers and coroutines go on meanwhile.
 */
#include "service_fixture.h"

#include "models/document/assets/agent_model.h"
#include "service/signal_wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>

namespace quorvik::service::testing {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds succeeds without
    // running the loop, and one met during the last turn still counts.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QEventLoop loop;
        QTimer::singleShot(5ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QUrl Held::WebApiUri() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(server.serverPort()));
}

QTcpSocket* Held::Take()
{
    if (!WaitUntil([&] { return server.hasPendingConnections(); }))
        return nullptr;
    QTcpSocket* connection = server.nextPendingConnection();
    QByteArray received;
    const bool whole = WaitUntil([&] {
        received += connection->readAll();
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        // Stays 0 for a request without the header, which is then whole at its blank line. With
        // the head ending at byte 120 and a length of 35, it is whole at 120 + 4 + 35 = 159 bytes.
        qsizetype length = 0;
        for (const QByteArray& line : received.left(headEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        return received.size() >= headEnd + 4 + length;
    });
    return whole ? connection : nullptr;
}

void Held::Answer(QTcpSocket& connection, int status, const QByteArray& json)
{
    // The socket only buffers this; it goes out as the event loop runs, so the caller has to wait
    // on something afterwards.
    connection.write("HTTP/1.1 " + QByteArray::number(status) + " " + ReasonPhraseOf(status) +
                     "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size()) +
                     "\r\n\r\n" + json);
}

QByteArray Request::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : Headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QString Request::Line() const
{
    return QString::fromLatin1(Method) + ' ' + Target.section('?', 0, 0);
}

ServiceTest::ServiceTest()
{
    Options.DatabasePath = Folder.filePath(QStringLiteral("projects.sqlite"));
    Options.DataFolder = QDir(Folder.path());
    Options.ExamplesFolder = QDir(Folder.filePath(QStringLiteral("no-examples")));
    Options.HubTiming.KeepAlive = 3s;
    Options.HubTiming.Disconnect = 1s;
    // Reads _now at each call, so AdvanceClock also moves the time of a server already running.
    // One second is 10'000'000 units.
    Options.Clock = [this] { return _now; };
    QFile models(Folder.filePath(QStringLiteral("agent_models.json")));
    models.open(QIODevice::WriteOnly);
    models.write(R"([{"Name":"Worker_Standard","Header":"Worker"},{"Name":"TowTractor","Header":"Tow tractor"}])");
    models.close();
    StartServer();
    Server->Projects().AddUser("alice", PasswordOf("alice"));
    Server->Projects().AddUser("bob", PasswordOf("bob"));
    // The agent models are one catalogue for the process; every test starts without one.
    models::AgentModel::SetItems({});
    models::AgentModel::SetLoadingStateQuietly(std::nullopt);
}

ServiceTest::~ServiceTest()
{
    // _requests and _now are declared after Server and would be destroyed before it, while its
    // request handler and clock still refer to them. The server therefore has to go first.
    StopServer();
}

void ServiceTest::StartServer()
{
    Server = std::make_unique<local_service::LocalService>(Options);
    // The first call passes 0 and gets a free port. Later calls ask for that same port again, so
    // clients keep a valid address across a restart.
    _port = Server->Listen(_port);
    ASSERT_NE(_port, 0);
    Address = Server->Address();
    QObject::connect(Server.get(), &local_service::LocalService::RequestReceived,
                     [this](const QByteArray& method, const QString& target,
                            const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body) {
                         _requests.push_back({method, target, headers, body});
                     });
}

void ServiceTest::StopServer()
{
    Server.reset();
}

std::unique_ptr<QVKService> ServiceTest::Connect(bool hub, int fetchCount)
{
    auto service = std::make_unique<QVKService>(Address.toString().toStdString(), std::nullopt, fetchCount, true, hub);
    service->HubRandom = [](int) { return 0; };
    // A restart pauses only briefly here, and, as the service's own pause does, not beyond the service.
    service->HubDelay = [owner = service.get()](std::chrono::milliseconds) -> QCoro::Task<> {
        co_await OwnedWait(owner, 10ms);
    };
    Await(service->Initialization());
    return service;
}

std::unique_ptr<QVKService> ServiceTest::SignIn(const std::string& user, bool hub, int fetchCount)
{
    std::unique_ptr<QVKService> service = Connect(hub, fetchCount);
    const bool signedIn = Await(service->LoginAsync(user, PasswordOf(user)));
    EXPECT_TRUE(signedIn) << (service->LastError() ? service->LastError()->LastMessage() : std::string());
    // The icon pictures load on their own after the sign-in.
    EXPECT_TRUE(WaitUntil([&] { return service->IconListLoadingState() != "Loading"; }));
    return service;
}

void AwaitHubFarewells()
{
    // The word goes through a manager of the application's own, which goes once the hub has answered.
    EXPECT_TRUE(WaitUntil([] {
        return QCoreApplication::instance()->findChildren<QNetworkAccessManager*>(Qt::FindDirectChildrenOnly).isEmpty();
    }));
}

void ServiceTest::LogOff(QVKService& service)
{
    service.Logoff();
    AwaitHubFarewells();
}

std::vector<Request> ServiceTest::Take(const QString& part)
{
    std::vector<Request> taken;
    for (Request& request : _requests)
        if (part.isEmpty() || request.Target.contains(part))
            taken.push_back(std::move(request));
    // Requests that did not match are dropped too: after "/v1" and "/api/Token", Take("/v1")
    // returns the first, and a following Take() returns nothing.
    _requests.clear();
    return taken;
}

} // namespace quorvik::service::testing
