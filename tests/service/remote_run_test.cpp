#include "service_fixture.h"

#include "models/document/project.h"
#include "service/reactor_service.h"
#include "service/zvro_service.h"

#include <QCoro/QCoroSignal>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

using RemoteRunTest = ServiceTest;

TEST_F(RemoteRunTest, RunsOfStoredProjectsStartReportAndCancel)
{
    auto alice = SignIn("alice", false);
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    alice->SetIconList(project);
    Take();
    EXPECT_FALSE(Await(alice->ZVRO->ExecAsync(project, Json::object())));
    EXPECT_EQ(alice->LastError()->LastMessage(), "This project has not saved");
    EXPECT_TRUE(Take().empty());

    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    // The input goes as documents are written: names in camel case, members without a value left out.
    const Json input{{"Seed", 7}, {"RunLength", {{"Days", 2}, {"Shift", nullptr}}}, {"Note", nullptr}};
    const std::optional<int> run = Await(alice->ZVRO->ExecAsync(project, input));
    ASSERT_TRUE(run);
    const OptionalText results = Await(alice->ZVRO->GetResultsAsync(*run));
    ASSERT_TRUE(results);
    EXPECT_EQ(Json::parse(*results)["state"], "Accepted");
    EXPECT_EQ(Json::parse(*results)["input"], Json::parse(R"({"seed":7,"runLength":{"days":2}})"));
    const OptionalText cancelled = Await(alice->ZVRO->CancelAsync(*run));
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(Json::parse(*cancelled)["state"], "Cancelled");
    const std::vector<Request> sent = Take("/ZVRO/");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Line(), QStringLiteral("POST /api/v1/ZVRO/%1").arg(*project->Id()));
    EXPECT_EQ(sent[1].Line(), QStringLiteral("GET /api/v1/ZVRO/%1/Results").arg(*run));
    EXPECT_EQ(sent[2].Line(), QStringLiteral("PUT /api/v1/ZVRO/%1/Cancel").arg(*run));
    EXPECT_TRUE(sent[2].Body.isEmpty());

    EXPECT_FALSE(Await(alice->ZVRO->GetResultsAsync(999)));
    EXPECT_EQ(alice->LastError()->LastCode(), 404);
}

TEST_F(RemoteRunTest, ARunEndsWhenItIsCancelledOrItsSignInEnds)
{
    auto alice = SignIn("alice", false);
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    alice->SetIconList(project);
    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    const std::optional<int> cancelled = Await(alice->ZVRO->ExecAsync(project, Json::object()));
    ASSERT_TRUE(cancelled);
    ASSERT_TRUE(Await(alice->ZVRO->CancelAsync(*cancelled)));
    EXPECT_FALSE(Await(alice->ZVRO->GetResultsAsync(*cancelled)));
    EXPECT_EQ(alice->LastError()->LastCode(), 404);

    // A run that outlives the one before it takes an id of its own.
    const std::optional<int> left = Await(alice->ZVRO->ExecAsync(project, Json::object()));
    ASSERT_TRUE(left);
    EXPECT_NE(*left, *cancelled);
    ASSERT_TRUE(Await(alice->ZVRO->GetResultsAsync(*left)));
    // The user renews the token, but the run went with the sign-in that started it.
    AdvanceClock(Options.TokenLifetime + 1s);
    ASSERT_TRUE(Await(alice->RefreshAuthAsync(PasswordOf("alice"))));
    EXPECT_FALSE(Await(alice->ZVRO->GetResultsAsync(*left)));
    EXPECT_EQ(alice->LastError()->LastCode(), 404);
}

TEST_F(RemoteRunTest, AnAnswerThatComesAfterLogOffIsDropped)
{
    struct Case
    {
        const char* asked;
        std::function<QCoro::Task<bool>(ZVROService&, int project, int run)> ask;
    };
    const std::vector<Case> cases{
        {"a start",
         [](ZVROService& zvro, int project, int) -> QCoro::Task<bool> {
             const Ref<models::Project> stored = MakeRef<models::Project>(std::string("Line"));
             stored->SetId(project);
             auto starting = zvro.ExecAsync(stored, Json::object());
             co_return (co_await std::move(starting)).has_value();
         }},
        {"the results",
         [](ZVROService& zvro, int, int run) -> QCoro::Task<bool> {
             auto reading = zvro.GetResultsAsync(run);
             co_return (co_await std::move(reading)).has_value();
         }},
        // A failure, too, is recorded by the service alone, the client that asked being gone.
        {"the results of no run",
         [](ZVROService& zvro, int, int run) -> QCoro::Task<bool> {
             auto reading = zvro.GetResultsAsync(run + 1000);
             co_return (co_await std::move(reading)).has_value();
         }},
        {"a cancel",
         [](ZVROService& zvro, int, int run) -> QCoro::Task<bool> {
             auto cancelling = zvro.CancelAsync(run);
             co_return (co_await std::move(cancelling)).has_value();
         }},
    };
    // Or bob signs in after alice's log-off: what comes of her request is then not his to hear of.
    enum class Leaving
    {
        LogOff,
        LogOffAndBobSignsIn,
        ServiceGoes
    };
    auto bob = SignIn("bob", false);
    for (const Leaving leaving : {Leaving::LogOff, Leaving::LogOffAndBobSignsIn, Leaving::ServiceGoes}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.asked) + (leaving == Leaving::ServiceGoes ? ", the service gone"
                                                    : leaving == Leaving::LogOff    ? ", logged off"
                                                                                    : ", bob signed in since"));
            auto alice = SignIn("alice", false);
            const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
            alice->SetIconList(project);
            ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
            const std::optional<int> run = Await(alice->ZVRO->ExecAsync(project, Json::object()));
            ASSERT_TRUE(run);
            // The client that asked goes with the log-off, or with the whole service, before the answer is in.
            QCoro::Task<bool> asking = test.ask(*alice->ZVRO, *project->Id(), *run);
            if (leaving == Leaving::ServiceGoes) {
                alice.reset();
                EXPECT_FALSE(Await(std::move(asking)));
                continue;
            }
            alice->Logoff();
            if (leaving == Leaving::LogOffAndBobSignsIn) {
                alice->Policy().Token = bob->Policy().Token;
                alice->SetLastError(LastError(std::string("Bob's own")));
            }
            EXPECT_FALSE(Await(std::move(asking)));
            ASSERT_TRUE(alice->LastError());
            EXPECT_EQ(alice->LastError()->Messages().back(), leaving == Leaving::LogOff ? "Unauthorized" : "Bob's own");
        }
    }
}

TEST_F(RemoteRunTest, BrokerConfigurationsAreCompleted)
{
    auto alice = SignIn("alice", false);
    ReactorService& reactor = *alice->ReactorService;
    const Json defaults{{"Host", "localhost"},    {"Port", nullptr},           {"Tls", false},
                        {"Credentials", nullptr}, {"Subscribe", "response/#"}, {"Publish", "request"}};
    struct Case
    {
        Json given;
        Json expected;
    };
    Json kept = defaults;
    kept["Tls"] = true;
    kept["Subscribe"] = nullptr;
    kept["Extra"] = 1;
    const std::vector<Case> cases{
        {Json{{"Host", nullptr}}, defaults},
        {Json("a text"), defaults},
        {Json(), defaults},
        {Json{{"Tls", true}, {"Subscribe", nullptr}, {"Extra", 1}}, kept},
    };
    for (const Case& test : cases) {
        reactor.PrepareConfiguration(test.given);
        for (const auto& [key, value] : test.expected.items())
            EXPECT_EQ(reactor.Configuration()[key], value) << key << " of " << test.given.dump();
    }

    reactor.PrepareConfiguration(Json::object());
    EXPECT_EQ(reactor.CommandTopic("stop", std::nullopt, std::nullopt), "request/alice/stop");
    EXPECT_EQ(reactor.CommandTopic("stop", std::string("12"), 3), "request/alice/stop/12/3");
    EXPECT_EQ(reactor.CommandTopic("stop", std::nullopt, 3), "request/alice/stop/3");

    // The user's name is one level of the topic, whatever the server's token calls the user.
    const std::pair<std::string, std::string> names[] = {
        {"taro.yamada@example.com", "request/taro.yamada@example.com/stop"},
        {"山田 太郎", "request/山田 太郎/stop"},
        {"bob/stop", "request/bob%2Fstop/stop"},
        {"+", "request/%2B/stop"},
        {"#", "request/%23/stop"},
        {"50%", "request/50%25/stop"},
        {std::string("a\0b", 3), "request/a%00b/stop"},
    };
    for (const auto& [name, topic] : names) {
        alice->Policy().Token->UserName = name;
        EXPECT_EQ(reactor.CommandTopic("stop", std::nullopt, std::nullopt), topic);
    }

    ReactorService unconfigured(*alice);
    EXPECT_THROW(Await(unconfigured.Command("stop", std::nullopt, std::nullopt)), Error);

    // A host that is no text names no broker to connect to, nor one on this machine to trust with the token.
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    for (const Json& host : {Json(1883), Json::array({"127.0.0.1"}), Json(true)}) {
        SCOPED_TRACE(host.dump());
        EXPECT_FALSE(Await(reactor.Initialize(Json{{"Host", host}})));
        EXPECT_EQ(reactor.Configuration()["Host"], host);
        const ReactorService::RenderingInfo info = reactor.MakeRenderingInfo(*project, 3, Json::array(), false);
        EXPECT_FALSE(info.Access_token);
    }
}

/// A broker of its own on a free loopback port, for one test.
class Broker
{
public:
    explicit Broker(const QString& folder)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        Port = probe.serverPort();
        probe.close();
        const QString config = folder + "/mosquitto.conf";
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\n").arg(Port).toUtf8());
        file.close();
        const QString program = QStandardPaths::findExecutable("mosquitto", {"/usr/sbin", "/usr/bin"});
        if (program.isEmpty())
            return;
        _process.start(program, {"-c", config});
        Ready = _process.waitForStarted() && WaitUntil([this] {
                    QTcpSocket socket;
                    socket.connectToHost(QHostAddress::LocalHost, Port);
                    return socket.waitForConnected(100);
                });
    }
    ~Broker()
    {
        _process.terminate();
        _process.waitForFinished();
    }

    quint16 Port = 0;
    bool Ready = false;

private:
    QProcess _process;
};

TEST_F(RemoteRunTest, RenderingRequestsCarryTheTokenOnlyWhereNobodyElseReadsIt)
{
    auto alice = SignIn("alice", false);
    ReactorService& reactor = *alice->ReactorService;
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    project->SetId(41);
    struct Case
    {
        Json host;
        bool tls;
        bool carriesToken;
    };
    const std::vector<Case> cases{
        {"127.0.0.1", false, true},           {"::1", false, true},
        {"LocalHost", false, true},           {nullptr, false, true},
        {"broker.example.com", false, false}, {"10.0.0.5", false, false},
        {"broker.example.com", true, true},
    };
    for (const Case& test : cases) {
        reactor.PrepareConfiguration(Json{{"Host", test.host}, {"Tls", test.tls}});
        const ReactorService::RenderingInfo info = reactor.MakeRenderingInfo(*project, 3, Json::array(), true);
        EXPECT_EQ(info.Access_token.has_value(), test.carriesToken) << test.host.dump() << " tls " << test.tls;
        if (test.carriesToken) {
            EXPECT_EQ(info.Access_token, alice->Policy().Token->Access_token);
        }
        EXPECT_EQ(info.Project_id, 41);
        EXPECT_EQ(info.Host_uri, alice->Policy().WebApiUri.toString().toStdString());
    }
}

TEST_F(RemoteRunTest, CommandsAndRequestsTravelOverTheBroker)
{
    Broker broker(Folder.path());
    ASSERT_TRUE(broker.Ready) << "the tests need the mosquitto broker";
    auto alice = SignIn("alice", false);
    auto bob = SignIn("bob", false);
    ReactorService& client = *alice->ReactorService;
    // Bob plays the back end: he hears every request and answers renderings.
    ReactorService& backEnd = *bob->ReactorService;
    std::vector<std::pair<QString, QString>> heard;
    QObject::connect(&backEnd, &ReactorService::ApplicationMessageReceived,
                     [&](const QString& topic, const QString& payload) {
                         heard.emplace_back(topic, payload);
                         if (topic.startsWith("request/alice/rendering/"))
                             [](ReactorService& answerer, std::string reply) -> QCoro::Task<> {
                                 auto publishing = answerer.PublishMessageAsync(reply, "rendered");
                                 co_await std::move(publishing);
                             }(backEnd, "response/alice/rendering/" + topic.section('/', 3).toStdString());
                     });
    ASSERT_TRUE(Await(backEnd.Initialize(
        Json{{"Host", "127.0.0.1"}, {"Port", broker.Port}, {"Subscribe", "request/#"}, {"Publish", "response"}})));
    // The broker takes the back end's subscription in its own time, and a request that reaches it sooner is lost. A
    // word the back end sends itself on a request topic goes behind its subscription and comes back once that holds.
    ASSERT_TRUE(Await(backEnd.PublishMessageAsync("request/ready", "")));
    ASSERT_TRUE(WaitUntil([&] { return !heard.empty(); }));
    heard.clear();
    ASSERT_TRUE(Await(client.Initialize(std::string("127.0.0.1"), broker.Port)));

    ASSERT_TRUE(Await(client.Command("stop", std::string("12"), 3)));
    ASSERT_TRUE(WaitUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard.front().first, "request/alice/stop/12/3");

    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Line"));
    project->SetId(41);
    const OptionalText answer = Await(client.Request(project, 3, Json::array(), true));
    EXPECT_EQ(answer, "rendered");
    const auto request = std::find_if(heard.begin(), heard.end(), [](const auto& message) {
        return message.first.startsWith("request/alice/rendering/");
    });
    ASSERT_NE(request, heard.end());
    const Json info = Json::parse(request->second.toStdString());
    EXPECT_EQ(info["Project_id"], 41);
    // A broker on this machine may see the token.
    EXPECT_EQ(info["Access_token"], *alice->Policy().Token->Access_token);
    Await(client.DisconnectAsync());
}

/// A broker that takes each connection and refuses it, as one refuses a client it does not know.
class RefusingBroker : public QTcpServer
{
public:
    RefusingBroker()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                ++Connections;
                // The answer to the client's first word: connection refused, not authorised.
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write(QByteArray::fromHex("20020005"));
                });
            }
        });
    }

    int Connections = 0;
};

/// A broker's refusal, which the client hears as a lost connection, is one attempt of the connect under way: it starts
/// no reconnect beside it, nor does each refusal that the connect then meets start one more. The client's network
/// layer tries again about once a second of its own, and each attempt of the connect once more, so that the connect's
/// three attempts, three seconds apart, meet about a dozen connections; a reconnect begun at each refusal would double
/// them by the time the connect gives up. The count is taken when the connect ends, on its own clock, rather than at
/// a set time.
TEST_F(RemoteRunTest, ARefusedConnectionTriesAgainOnlyAsItsConnectDoes)
{
    RefusingBroker broker;
    auto alice = SignIn("alice", false);
    bool ended = false;
    int connections = 0;
    [](ReactorService& reactor, const RefusingBroker& broker, bool& ended, int& connections) -> QCoro::Task<> {
        auto initializing = reactor.Initialize(Json{{"Host", "127.0.0.1"}, {"Port", broker.serverPort()}});
        EXPECT_FALSE(co_await std::move(initializing));
        connections = broker.Connections;
        ended = true;
    }(*alice->ReactorService, broker, ended, connections);
    ASSERT_TRUE(WaitUntil([&] { return ended; }, 30s));
    EXPECT_GE(connections, 2);
    EXPECT_LE(connections, 16);
    alice->Logoff();
}

/// A connection to the broker still in flight when log-off drops the broker client ends at once, whether it waits
/// for the broker's answer or pauses before trying again, so that it touches neither the client nor its service
/// afterwards and is freed even where no event loop turns again.
TEST_F(RemoteRunTest, AConnectionInFlightEndsWhenItsServiceGoes)
{
    // A broker that takes the connection and never answers it.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    struct Case
    {
        const char* waits;
        int port;
    };
    // A port beyond the range of ports fails each attempt at once, which pauses before the next.
    for (const Case test : {Case{"for the broker's answer", silent.serverPort()}, Case{"between attempts", 70'000}}) {
        SCOPED_TRACE(test.waits);
        auto alice = SignIn("alice", false);
        struct Outcome
        {
            bool ended = false;
            bool connected = true;
        };
        const auto outcome = std::make_shared<Outcome>();
        [](ReactorService& reactor, int port, std::shared_ptr<Outcome> outcome) -> QCoro::Task<> {
            auto initializing = reactor.Initialize(Json{{"Host", "127.0.0.1"}, {"Port", port}});
            outcome->connected = co_await std::move(initializing);
            outcome->ended = true;
        }(*alice->ReactorService, test.port, outcome);
        if (test.port == silent.serverPort()) {
            ASSERT_TRUE(WaitUntil([&] { return silent.hasPendingConnections(); }));
        }
        WaitUntil([] { return false; }, 100ms);
        ASSERT_FALSE(outcome->ended);

        alice->Logoff();
        EXPECT_TRUE(outcome->ended);
        EXPECT_FALSE(outcome->connected);
    }
}

} // namespace
} // namespace quorvik::service::testing
