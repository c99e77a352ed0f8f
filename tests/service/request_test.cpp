#include "service_fixture.h"

#include "base/deflate.h"
#include "service/zvro_service.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

/// A server of canned answers: it records each request and answers with what the test's function makes of it.
class ScriptedServer : public QTcpServer
{
public:
    using Script = std::function<QByteArray(const QByteArray& head)>;

    explicit ScriptedServer(Script script) : _script(std::move(script))
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(*socket); });
        });
    }

    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

    /// A whole response with the status line, the headers and the body.
    static QByteArray Answer(int status, const QByteArray& body, const QByteArray& extraHeaders = {},
                             const QByteArray& reason = "OK")
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders +
               "Connection: close\r\n\r\n" + body;
    }

    std::vector<QByteArray> Heads;

private:
    void serve(QTcpSocket& socket)
    {
        QByteArray& buffer = _buffers[&socket];
        buffer += socket.readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        Heads.push_back(head);
        socket.write(_script(head));
        socket.disconnectFromHost();
        _buffers.erase(&socket);
    }

    Script _script;
    std::map<QTcpSocket*, QByteArray> _buffers;
};

QByteArray target(const QByteArray& head)
{
    return head.split(' ').value(1);
}

bool hasHeader(const QByteArray& head, const QByteArray& name)
{
    return head.toLower().contains("\r\n" + name.toLower() + ":");
}

/// The location answer of a service at `address`, with whatever else the test puts in.
QByteArray location(const QString& address, Json extra = Json::object())
{
    Json answer{{"uri", address.toStdString() + "/api"}, {"version", "v2"}, {"key", "the key"}};
    answer.update(extra);
    return ScriptedServer::Answer(200, QByteArray::fromStdString(answer.dump()));
}

std::string initialisationError(QVKService& service)
{
    try {
        Await(service.Initialization());
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

/// Gives `service` the bearer token "t", as a sign-in would.
void signIn(QVKService& service)
{
    QVKService::AuthenticationToken token;
    token.Access_token = "t";
    token.Token_type = "bearer";
    service.Policy().Token = token;
}

/// A server that answers every request a little at a time, and never all of it.
class TricklingServer
{
public:
    TricklingServer()
    {
        _server.listen(QHostAddress::LocalHost);
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
                _asked.append(socket);
            }
        });
        QObject::connect(&_drip, &QTimer::timeout, [this] {
            for (const QPointer<QTcpSocket>& socket : _asked)
                if (socket)
                    socket->write(" ");
        });
        _drip.start(20ms);
    }

    QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()) + path);
    }

private:
    QTcpServer _server;
    QTimer _drip;
    QList<QPointer<QTcpSocket>> _asked;
};

TEST(DiscoveryTest, AnswersThatGiveNoUsableAddressFail)
{
    struct Case
    {
        QByteArray answer;
        std::string message;
    };
    const std::vector<Case> cases{
        {ScriptedServer::Answer(200, R"({"uri":"relative/path","version":"v1"})"), "Invalid server uri format."},
        {ScriptedServer::Answer(200, ""), "No response from the location server."},
        {ScriptedServer::Answer(500, "{}", {}, "Broken"), "Failed to connect the location server."},
        {ScriptedServer::Answer(200, R"({"version":"v1"})"), "uri"},
        {ScriptedServer::Answer(200, R"({"uri":"http://h/","token":"{not json"})"), "parse"},
    };
    for (const Case& test : cases) {
        ScriptedServer server([&](const QByteArray&) { return test.answer; });
        QVKService service(server.Address().toStdString(), std::nullopt, -1, true, false);
        EXPECT_NE(initialisationError(service).find(test.message), std::string::npos) << test.message;
    }

    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    QVKService unreachable(QStringLiteral("http://127.0.0.1:%1").arg(port).toStdString(), std::nullopt);
    EXPECT_EQ(initialisationError(unreachable), "Failed to connect the location server.");
}

/// The time-out bounds the whole of the location server's answer as well.
TEST(DiscoveryTest, ALocationAnswerThatTricklesInTimesOut)
{
    TricklingServer trickling;
    QVKService::RuntimePolicy policy;
    policy.RequestTimeout = 300ms;
    try {
        Await(policy.UpdateAsync(trickling.Url("/location"), std::nullopt, std::nullopt));
        ADD_FAILURE() << "the location was found";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Failed to connect the location server.");
        try {
            std::rethrow_if_nested(error);
            ADD_FAILURE() << "no cause";
        } catch (const ConnectionError& cause) {
            EXPECT_EQ(cause.Reason, Unanswered::TimedOut);
        }
    }
}

TEST(DiscoveryTest, ALaunchCarriesItsServiceAndCredential)
{
    std::unique_ptr<ScriptedServer> server;
    server = std::make_unique<ScriptedServer>([&](const QByteArray& head) {
        if (target(head) != "/location")
            return ScriptedServer::Answer(404, "");
        const bool known = hasHeader(head, "X-UUID");
        return location(server->Address(),
                        known ? Json{{"token", R"({"access_token":"t1","token_type":"bearer","userName":"dan"})"}}
                              : Json::object());
    });
    QVKService::SetDefaultLocationUri(QUrl(server->Address() + "/location"));

    const std::string credential = "0123abcd-0123-0123-0123-0123456789ab";
    QVKService named(std::string("factory-east"), credential, -1, true, false);
    // The sign-in then asks the scripted server for its catalogues, which it does not have; that is caught.
    initialisationError(named);
    ASSERT_FALSE(server->Heads.empty());
    const QByteArray& head = server->Heads.front();
    EXPECT_TRUE(head.contains("\r\nX-Service: factory-east"));
    EXPECT_TRUE(head.contains(QByteArray::fromStdString("\r\nX-UUID: " + credential)));
    EXPECT_FALSE(hasHeader(head, "X-API-KEY"));
    EXPECT_FALSE(hasHeader(head, "Authorization"));
    EXPECT_EQ(named.Policy().Token->Access_token, "t1");
    EXPECT_EQ(named.Policy().AuthUUID, credential);
    EXPECT_EQ(named.Policy().WebApiUri.toString(), server->Address() + "/api/");
    EXPECT_EQ(named.Policy().ApiVersion, "v2");
    EXPECT_EQ(named.Policy().MaxThreadsOfReactor, 1);
    EXPECT_EQ(named.Policy().SemaphoreName, "sem_reactor");

    // Not five groups: no X-UUID, but the text itself becomes the token.
    server->Heads.clear();
    const std::string plain = "0123abcd-0123-0123-01230123456789ab";
    QVKService other(std::nullopt, plain, -1, true, false);
    initialisationError(other);
    EXPECT_FALSE(hasHeader(server->Heads.front(), "X-UUID"));
    EXPECT_FALSE(hasHeader(server->Heads.front(), "X-Service"));
    EXPECT_EQ(other.Policy().Token->Access_token, plain);
    EXPECT_EQ(other.Policy().Token->Token_type, "bearer");
    EXPECT_FALSE(other.Policy().AuthUUID);
}

TEST(RequestTest, ResponsesComeBackAsTheyAreButInflated)
{
    std::unique_ptr<ScriptedServer> server;
    server = std::make_unique<ScriptedServer>([&](const QByteArray& head) {
        const QByteArray path = target(head);
        if (path == "/v1")
            return location(server->Address());
        if (path == "/api/Token")
            return ScriptedServer::Answer(200, R"({"token_type":"bearer"})");
        if (path == "/api/v2/Packed") {
            const std::string packed = Deflate(R"({"packed":true})", DeflateFrame::Gzip);
            return ScriptedServer::Answer(201, QByteArray(packed.data(), static_cast<qsizetype>(packed.size())),
                                          "Content-Encoding: gzip\r\n", "Made");
        }
        if (path == "/api/v2/Empty")
            return ScriptedServer::Answer(204, "", {}, "No Content");
        return ScriptedServer::Answer(500, "oops", {}, "Internal Server Error");
    });
    QVKService service(server->Address().toStdString(), std::nullopt, -1, true, false);
    Await(service.Initialization());

    // A success without a token is no sign-in.
    EXPECT_FALSE(Await(service.LoginAsync("dan", "pw")));
    EXPECT_FALSE(service.IsLoggedIn());
    EXPECT_TRUE(service.LastError()->LastMessage().starts_with("Authentication failed"));

    signIn(service);
    server->Heads.clear();
    const HttpResponse packed = Await(service.RequestAsync(RequestType::GET, "/Packed", std::nullopt));
    EXPECT_EQ(packed.StatusCode, 201);
    EXPECT_EQ(packed.ReasonPhrase, "Made");
    EXPECT_EQ(packed.Content(), R"({"packed":true})");
    const QByteArray& head = server->Heads.front();
    EXPECT_TRUE(head.contains("\r\nAuthorization: bearer t"));
    EXPECT_TRUE(head.contains("\r\nX-API-KEY: the key"));
    EXPECT_TRUE(head.contains("\r\nX-Domain: asm1.4"));
    EXPECT_TRUE(head.contains("\r\nAccept: application/json"));

    const HttpResponse empty = Await(service.RequestAsync(RequestType::DELETE, "/Empty", std::nullopt));
    EXPECT_EQ(empty.StatusCode, 204);
    EXPECT_FALSE(empty.Body);

    server->Heads.clear();
    const HttpResponse failed = Await(service.RequestAsync(RequestType::PUT, "/Other", HttpContent::Json("{}")));
    EXPECT_EQ(failed.StatusCode, 500);
    EXPECT_EQ(failed.Content(), "oops");
    EXPECT_EQ(server->Heads.size(), 1u);
    EXPECT_TRUE(server->Heads.front().startsWith("PUT /api/v2/Other "));
}

/// An answer whose body breaks off, because the server closed the connection or the request's time ran out, is no
/// answer: nothing of it is handed on as a success, here for a run's results.
TEST(RequestTest, AnAnswerThatBreaksOffIsNoAnswer)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n";
    std::unique_ptr<ScriptedServer> server;
    server = std::make_unique<ScriptedServer>([&](const QByteArray& request) {
        if (target(request) == "/v1")
            return location(server->Address());
        return head + R"({"state":)";
    });
    // A server that sends the same beginning and then nothing more, holding the connection open.
    QTcpServer stalling;
    ASSERT_TRUE(stalling.listen(QHostAddress::LocalHost));
    QObject::connect(&stalling, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = stalling.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket, head] { socket->write(head + R"({"state":)"); });
    });

    QVKService service(server->Address().toStdString(), std::nullopt, -1, true, false);
    Await(service.Initialization());
    signIn(service);
    ZVROService zvro(service);
    EXPECT_FALSE(Await(zvro.GetResultsAsync(7)));
    ASSERT_TRUE(service.LastError());
    EXPECT_EQ(service.LastError()->WhyUnanswered(), Unanswered::Broken);

    service.Policy().WebApiUri = QUrl(QStringLiteral("http://127.0.0.1:%1/api/").arg(stalling.serverPort()));
    service.SetRequestTimeout(300ms);
    EXPECT_FALSE(Await(zvro.GetResultsAsync(7)));
    ASSERT_TRUE(service.LastError());
    EXPECT_EQ(service.LastError()->WhyUnanswered(), Unanswered::TimedOut);
}

/// The time-out bounds the whole request: a server that keeps sending its answer a little at a time, and never all of
/// it, holds nobody for longer.
TEST(RequestTest, AnAnswerThatTricklesInTimesOut)
{
    TricklingServer trickling;
    std::unique_ptr<ScriptedServer> server;
    server = std::make_unique<ScriptedServer>([&](const QByteArray&) { return location(server->Address()); });
    QVKService service(server->Address().toStdString(), std::nullopt, -1, true, false);
    Await(service.Initialization());
    signIn(service);
    service.Policy().WebApiUri = trickling.Url("/api/");
    service.SetRequestTimeout(500ms);
    ZVROService zvro(service);
    EXPECT_FALSE(Await(zvro.GetResultsAsync(7)));
    ASSERT_TRUE(service.LastError());
    EXPECT_EQ(service.LastError()->WhyUnanswered(), Unanswered::TimedOut);
}

/// A body whose end is told by its chunks or by the server closing after it is all there. (A chunk broken off by the
/// server's close is not tried here: the network layer fails it or finishes it as whole by the order in which it reads
/// the last bytes and the close.)
TEST(RequestTest, AnswersWithoutALengthComeWhole)
{
    const struct
    {
        const char* path;
        QByteArray answer;
        QByteArray body;
    } cases[] = {
        {"/Chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n{\"a\"\r\n3\r\n:1}\r\n0\r\n\r\n",
         R"({"a":1})"},
        {"/UntilClosed", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"a\":1}", R"({"a":1})"},
    };
    std::unique_ptr<ScriptedServer> server;
    server = std::make_unique<ScriptedServer>([&](const QByteArray& head) {
        const QByteArray path = target(head);
        if (path == "/v1")
            return location(server->Address());
        for (const auto& test : cases)
            if (path == QByteArray("/api/v2") + test.path)
                return test.answer;
        return ScriptedServer::Answer(404, "");
    });
    QVKService service(server->Address().toStdString(), std::nullopt, -1, true, false);
    Await(service.Initialization());
    signIn(service);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        const HttpResponse response = Await(service.RequestAsync(RequestType::GET, test.path, std::nullopt));
        EXPECT_EQ(response.StatusCode, 200);
        EXPECT_EQ(response.Content(), test.body);
    }
}

/// A refusal that comes with a status, from the server or from a proxy on the way, is an answer like any other: its
/// caller tells it by its status and the server's word, not as a connection that broke.
TEST(RequestTest, RefusalsWithAStatusAreAnswers)
{
    const struct
    {
        const char* path;
        int status;
        QByteArray headers;
        QByteArray reason;
    } cases[] = {
        {"/Refused", 401, "WWW-Authenticate: Bearer\r\n", "Unauthorized"},
        {"/Proxied", 407, "Proxy-Authenticate: Basic realm=\"proxy\"\r\n", "Proxy Authentication Required"},
    };
    std::unique_ptr<ScriptedServer> server;
    server = std::make_unique<ScriptedServer>([&](const QByteArray& head) {
        const QByteArray path = target(head);
        if (path == "/v1")
            return location(server->Address());
        for (const auto& test : cases)
            if (path == QByteArray("/api/v2") + test.path)
                return ScriptedServer::Answer(test.status, R"({"message":"Not for you"})", test.headers, test.reason);
        return ScriptedServer::Answer(404, "");
    });
    QVKService service(server->Address().toStdString(), std::nullopt, -1, true, false);
    Await(service.Initialization());
    signIn(service);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        const HttpResponse response = Await(service.RequestAsync(RequestType::GET, test.path, std::nullopt));
        EXPECT_EQ(response.StatusCode, test.status);
        EXPECT_EQ(response.ReasonPhrase, test.reason);
        const LastError error = LastError::FromResponse(response);
        EXPECT_EQ(error.LastMessage(), fmt::format("Not for you ({})", test.status));
        EXPECT_FALSE(error.WhyUnanswered());
    }
}

TEST(RequestTest, CredentialsNeverFollowARedirectToAnotherHost)
{
    // The other host is the same machine under another name, which makes it another origin.
    ScriptedServer elsewhere([](const QByteArray&) { return ScriptedServer::Answer(200, "{}"); });
    const QByteArray away =
        QStringLiteral("Location: http://localhost:%1/stolen\r\n").arg(elsewhere.serverPort()).toUtf8();
    std::unique_ptr<ScriptedServer> server;
    server = std::make_unique<ScriptedServer>([&](const QByteArray& head) {
        const QByteArray path = target(head);
        if (path == "/v1")
            return location(server->Address());
        if (path == "/location")
            return ScriptedServer::Answer(302, "", away, "Found");
        if (path == "/api/v2/Moved")
            return ScriptedServer::Answer(302, "", "Location: /api/v2/Here\r\n", "Found");
        if (path == "/api/v2/Here")
            return ScriptedServer::Answer(200, R"({"here":true})");
        return ScriptedServer::Answer(302, "", away, "Found");
    });

    QVKService::SetDefaultLocationUri(QUrl(server->Address() + "/location"));
    QVKService launched(std::string("factory-east"), std::string("0123abcd-0123-0123-0123-0123456789ab"), -1, true,
                        false);
    EXPECT_EQ(initialisationError(launched), "Failed to connect the location server.");

    QVKService service(server->Address().toStdString(), std::nullopt, -1, true, false);
    Await(service.Initialization());
    signIn(service);
    const HttpResponse moved = Await(service.RequestAsync(RequestType::GET, "/Moved", std::nullopt));
    EXPECT_EQ(moved.StatusCode, 200);
    EXPECT_EQ(moved.Content(), R"({"here":true})");
    EXPECT_TRUE(server->Heads.back().contains("\r\nAuthorization: bearer t"));

    try {
        const HttpResponse refused = Await(service.RequestAsync(RequestType::GET, "/Away", std::nullopt));
        EXPECT_NE(refused.StatusCode, 200);
    } catch (const std::exception&) {
        // A refused redirect may also end the request.
    }
    EXPECT_TRUE(elsewhere.Heads.empty());
}

} // namespace
} // namespace quorvik::service::testing
