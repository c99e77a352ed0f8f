// What every call of the service needs, where it answers from, and what it hands out to all: tokens, the key,
// its address, the examples, compressed answers and the agent models.

#include "local_service_fixture.h"

#include "base/deflate.h"
#include "base/errors.h"
#include "models/document/project.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <tuple>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

// Sends each route without headers, with a made-up bearer token, and with alice's real token but
// no key. The last argument of Send is false throughout, since Send would otherwise append alice's
// own credentials.
TEST_F(LocalServiceTest, EveryCallNeedsATokenAndTheKey)
{
    // The ids need not exist and the POST and PUT calls carry no body, yet 401 is expected and not
    // 404 or 400: credentials have to be judged before the id or the body is looked at.
    const std::vector<std::pair<QByteArray, QString>> calls{
        {"GET", "/api/v1/Projects"},         {"GET", "/api/v1/Projects/Summary"},  {"GET", "/api/v1/Projects/1"},
        {"POST", "/api/v1/Projects"},        {"PUT", "/api/v1/Projects/1"},        {"DELETE", "/api/v1/Projects/1"},
        {"GET", "/api/v1/AgentModels"},      {"GET", "/api/v1/ImageDatas"},        {"GET", "/api/v1/ImageDatas/1"},
        {"POST", "/api/v1/Projects/Import"}, {"GET", "/api/v1/Projects/Export/1"}, {"POST", "/api/v1/Default"},
        {"GET", "/api/signalr/negotiate"},   {"POST", "/api/v1/ZVRO/1"},
    };
    const QByteArray token = alice->Policy().Token->Authorization();
    for (const auto& [method, path] : calls) {
        EXPECT_EQ(Send(method, path, {}, {}, false).Status, 401) << path.toStdString();
        EXPECT_EQ(Send(method, path, {}, {{"Authorization", "bearer forged"}}, false).Status, 401)
            << path.toStdString();
        // The hub's negotiation is left out because a token without the key is enough there; the
        // hub check further down negotiates in just that way.
        if (!path.contains("signalr")) {
            EXPECT_EQ(Send(method, path, {}, {{"Authorization", token}}, false).Status, 401) << path.toStdString();
        }
    }
}

// The calls are signed in as alice, so a refusal here comes from the request itself and not from
// missing credentials.
TEST_F(LocalServiceTest, MalformedRequestsGetAClientErrorAndTheServiceGoesOn)
{
    // Two numbers are picked for what a cut to 32 bits would make of them: 4294967298 is 2^32 + 2
    // and would become access 2, and -4294967295 is 1 - 2^32 and would become picture id 1. Both
    // have to be refused before any narrowing. An id in a path that is no number, or too large for
    // one, counts as not found and gives 404, not 400.
    const std::vector<std::tuple<QByteArray, QString, QByteArray, int>> calls{
        {"POST", "/api/v1/Projects", "{not json", 400},
        {"POST", "/api/v1/Projects", "[1, 2]", 400},
        {"POST", "/api/v1/Projects", R"({"name": "  "})", 400},
        {"POST", "/api/v1/Projects", R"({"name": "x", "access": 5})", 400},
        {"PUT", "/api/v1/Projects", R"([{"Id": "one"}])", 404},
        {"GET", "/api/v1/Projects/abc", {}, 404},
        {"GET", "/api/v1/Projects/99999999999", {}, 404},
        {"GET", "/api/v1/ImageDatas/Icons/1", {}, 404},
        {"POST", "/api/v1/Projects/Import", "plain bytes", 400},
        {"PATCH", "/api/v1/Projects/1", {}, 404},
        {"DELETE", "/api/v1/Projects", {}, 404},
        {"PATCH", "/api/v1/Projects", {}, 404},
        {"POST", "/api/v1/Projects", R"({"name": "x", "access": 4294967298})", 400},
        {"POST", "/api/v1/Projects", R"({"name": "x", "layouts": [{"background": {"id": -4294967295}}]})", 400},
        {"GET", "/nowhere", {}, 404},
    };
    for (const auto& [method, path, body, status] : calls)
        EXPECT_EQ(Send(method, path, body).Status, status) << path.toStdString() << " " << body.toStdString();
    // Nested deep enough to overflow the stack of whoever walks it.
    const std::string deep = R"({"name": "Deep", "x": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    EXPECT_EQ(Send("POST", "/api/v1/Projects", QByteArray::fromStdString(deep)).Status, 400);
    // The same deep document packed into a gzipped export, so the depth has to be checked on the
    // unpacked text as well as on a plain body.
    const std::string file =
        Deflate(R"({"format": "quorvik-export", "projects": [{"document": )" + deep + "}]}", DeflateFrame::Gzip);
    // Compressed bytes can contain zeros, so the length is passed along; built from the pointer
    // alone, the array would end at the first one.
    EXPECT_EQ(Send("POST", "/api/v1/Projects/Import", QByteArray(file.data(), qsizetype(file.size()))).Status, 400);
    // An ordinary call after all the refusals shows that the service survived them.
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
}

// Here the wording of the refusal counts as well as its status, and so does the state left behind:
// a refused call must neither store a project nor change one.
TEST_F(LocalServiceTest, ABodyThatCannotBeReadAsItsSenderMeantItIsRefusedAndSaysWhy)
{
    // The object itself is the first level, so levels - 1 arrays go inside it: nested(65) has 64
    // arrays and is one level too deep, while nested(64) has 63 and just fits.
    const auto nested = [](int levels) {
        return R"({"name": "Deep", "x": )" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    // A project that really exists, so that the PUT below can fail because of its number and not
    // because of an unknown id.
    const int own = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Own"})").Body.toStdString())["id"];
    const std::string notWhole = R"(The number "access" is not a whole number within range.)";
    // 99999999999999999999 is more than even an unsigned 64-bit integer holds, so the JSON parser
    // keeps it as a floating-point number, as it does 1.5. Both therefore get the same message,
    // which names the member in the spelling that was sent, "access" or "Access".
    const std::vector<std::tuple<QByteArray, QString, std::string, std::string>> calls{
        {"POST", "/api/v1/Projects", nested(65), "The body is nested more than 64 levels deep."},
        {"POST", "/api/v1/Projects", R"({"name": "x", "access": 99999999999999999999})", notWhole},
        {"POST", "/api/v1/Projects", R"({"name": "x", "access": 1.5})", notWhole},
        {"PUT", "/api/v1/Projects", "[{\"Id\": " + std::to_string(own) + ", \"Access\": 99999999999999999999}]",
         R"(The number "Access" is not a whole number within range.)"},
        {"POST", "/api/v1/Projects", R"({"name": "x", "layouts": [{"background": {"data": "not a picture!"}}]})",
         "A background picture is not base64."},
    };
    for (const auto& [method, path, body, message] : calls) {
        // Cut to 80 characters so that the deeply nested body does not flood the output of a
        // failure.
        SCOPED_TRACE(body.substr(0, 80));
        const Answer answer = Send(method, path, QByteArray::fromStdString(body));
        EXPECT_EQ(answer.Status, 400);
        // A missing message reads as an empty string and so fails the comparison instead of
        // throwing.
        EXPECT_EQ(Json::parse(answer.Body.toStdString()).value("message", ""), message);
    }
    // "Own" is still the one project alice sees, so the refused POSTs stored nothing, and its
    // access is what it was before the refused PUT.
    EXPECT_EQ(Server->Projects().VisibleProjects("alice").size(), 1u);
    EXPECT_EQ(Server->Projects().FindProject(own)->Share, local_service::Access::None);

    // As deep as the reader goes, and a picture as the window sends it.
    EXPECT_EQ(Send("POST", "/api/v1/Projects", QByteArray::fromStdString(nested(64))).Status, 200);
    // The picture begins with the byte 0x89, which is not valid UTF-8 on its own and could not
    // stand in a JSON string; base64 carries it.
    const std::string picture =
        Json{{"name", "Pictured"}, {"layouts", {{{"background", {{"data", QByteArray("\x89PNG").toBase64()}}}}}}}
            .dump();
    const Answer pictured = Send("POST", "/api/v1/Projects", QByteArray::fromStdString(picture));
    ASSERT_EQ(pictured.Status, 200);
    // The answer names the stored picture by an id, and looking that id up must give back the
    // decoded bytes.
    const int id = Json::parse(pictured.Body.toStdString())["layouts"][0]["background"]["id"];
    EXPECT_EQ(Server->Projects().FindPicture(id)->second, QByteArray("\x89PNG"));
}

// Uses raw connections because the cases need Host lines that are doubled, missing or wrong, and
// request targets written out by hand.
TEST_F(LocalServiceTest, OnlyRequestsAddressedToTheServiceOnThisMachineAreAnswered)
{
    const QByteArray port = QByteArray::number(Address.port());
    const QByteArray summary = "GET /api/v1/Projects/Summary HTTP/1.1\r\n";
    // What counts is the text of the header, not the interface: [::1] is accepted although
    // RawConnection connects over IPv4. The port has to be there and match, and a second Host line
    // spoils a correct first one.
    const std::vector<std::pair<QByteArray, int>> cases{
        {"Host: 127.0.0.1:" + port + "\r\n", 200},
        {"Host: localhost:" + port + "\r\n", 200},
        {"Host: LocalHost:" + port + "\r\n", 200},
        {"Host: [::1]:" + port + "\r\n", 200},
        // A page whose site's name has been made to point to this machine names that site.
        {"Host: pages.example:" + port + "\r\n", 421},
        {"Host: 127.0.0.1\r\n", 421},
        {"Host: 127.0.0.1:" + QByteArray::number(Address.port() + 1) + "\r\n", 421},
        {"Host: 127.0.0.1.pages.example:" + port + "\r\n", 421},
        {"Host: 127.0.0.1:" + port + "\r\nHost: pages.example\r\n", 421},
        {"", 421},
    };
    for (const auto& [host, status] : cases) {
        SCOPED_TRACE(host.toStdString());
        // Each case gets a connection of its own. Ask may be called without Open, since the socket
        // holds back what is written until it is connected.
        EXPECT_EQ(RawConnection(Address).Ask(summary + host + Signature() + "\r\n"), status);
    }
    // A target that names a host says where the request is meant to go, whatever its Host says; on a connection
    // that sends some of each, each request is judged by its own.
    const QByteArray local = "Host: 127.0.0.1:" + port + "\r\n" + Signature() + "\r\n";
    // The local Host line goes with every target, so a 421 here is due to the target alone. A user
    // name before the host is refused too, while an address inside the query is not taken for the
    // target's host.
    const std::vector<std::pair<QByteArray, int>> targets{
        {"http://127.0.0.1:" + port + "/api/v1/Projects/Summary", 200},
        {"http://pages.example/api/v1/Projects/Summary", 421},
        {"/api/v1/Projects/Summary", 200},
        {"HTTP://PAGES.EXAMPLE:" + port + "/api/v1/Projects/Summary", 421},
        {"//pages.example/api/v1/Projects/Summary", 421},
        {"http://someone@127.0.0.1:" + port + "/api/v1/Projects/Summary", 421},
        {"/api/v1/Projects/Summary?from=http://pages.example/", 200},
    };
    QByteArray pipelined;
    for (const auto& [target, status] : targets)
        pipelined += "GET " + target + " HTTP/1.1\r\n" + local;
    // All seven requests go out in one write. Ask with an empty request then sends nothing and
    // takes the next answer off the connection, so the answers must come in the order of the
    // requests, and a 421 must not close the connection on those behind it.
    RawConnection mixed(Address);
    ASSERT_TRUE(mixed.Open());
    mixed.Write(pipelined);
    for (const auto& [target, status] : targets)
        EXPECT_EQ(mixed.Ask({}), status) << target.toStdString();

    RawConnection refused(Address);
    EXPECT_EQ(refused.Ask("GET /v1 HTTP/1.1\r\nHost: pages.example:" + port + "\r\n\r\n"), 421);
    EXPECT_EQ(Json::parse(refused.Body().toStdString()).value("message", ""),
              "The service answers only requests addressed to 127.0.0.1, localhost or [::1] on port " +
                  port.toStdString() + ".");

    // Nor does the hub take a socket that another site's page opened.
    const QByteArray token = alice->Policy().Token->Authorization();
    // The hub hands out this connection token for a bearer token alone, and the upgrades below
    // need it.
    const std::string connection =
        Json::parse(Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false).Body.toStdString())
            .value("ConnectionToken", "");
    // The host is pasted in as it stands, so a caller can append "\r\nOrigin: ..." to it to add a
    // further header line. The connection token is percent-encoded because characters such as + or
    // / would not survive in a query.
    const auto upgrade = [&](const QByteArray& host) {
        return "GET /api/signalr/connect?transport=webSockets&connectionToken=" +
               QUrl::toPercentEncoding(QString::fromStdString(connection)) + " HTTP/1.1\r\nHost: " + host +
               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nAuthorization: " +
               token + "\r\n\r\n";
    };
    EXPECT_EQ(RawConnection(Address).Ask(upgrade("pages.example:" + port)), 421);
    // The Host is right this time, so it is the foreign Origin that is refused, and with 403
    // instead of 421.
    EXPECT_EQ(RawConnection(Address).Ask(upgrade("127.0.0.1:" + port + "\r\nOrigin: http://pages.example")), 403);
    // The same connection token is used for the third time: the two refused attempts must not have
    // used it up. The answer has no Content-Length, so Ask is done at the end of its head.
    EXPECT_EQ(RawConnection(Address).Ask(upgrade("127.0.0.1:" + port)), 101);
}

TEST_F(LocalServiceTest, APageOfAnotherSiteCannotPostToTheService)
{
    // A browser sends a form that a page posts here with the page's origin and this service's own Host: it would
    // sign in, or guess at a password, without reading the answer.
    const QByteArray port = QByteArray::number(Address.port());
    const QByteArray form = "grant_type=password&username=bob&password=bob-password";
    // Ends after the last header line without the blank line, so that each case can add its Origin
    // lines before the head is closed.
    const QByteArray signIn =
        "POST /api/Token HTTP/1.1\r\n" + HostLine() +
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(form.size()) +
        "\r\n";
    // No Origin at all is accepted, as clients other than browsers send none. "null" is what a
    // browser sends for a page whose origin it withholds, so it counts as foreign. A different
    // port is another origin, and a second Origin line spoils a good first one.
    const std::vector<std::pair<QByteArray, int>> cases{
        {"", 200},
        {"Origin: http://127.0.0.1:" + port + "\r\n", 200},
        {"Origin: http://localhost:" + port + "\r\n", 200},
        {"Origin: http://pages.example\r\n", 403},
        {"Origin: null\r\n", 403},
        {"Origin: http://127.0.0.1:" + QByteArray::number(Address.port() + 1) + "\r\n", 403},
        {"Origin: http://127.0.0.1:" + port + "\r\nOrigin: http://pages.example\r\n", 403},
    };
    for (const auto& [origin, status] : cases) {
        SCOPED_TRACE(origin.toStdString());
        RawConnection connection(Address);
        EXPECT_EQ(connection.Ask(signIn + origin + "\r\n" + form), status);
        // Checked apart from the status, so that a refusal which still carried a token in its body
        // would be noticed.
        EXPECT_EQ(connection.Body().contains("access_token"), status == 200);
    }
}

TEST_F(LocalServiceTest, ANewPasswordSignsOutWhatTheOldOneSignedIn)
{
    auto bob = SignIn("bob");
    auto listening = SignIn("alice");
    // Without this wait the later check that bob is no longer connected could pass simply because
    // he had not connected yet.
    ASSERT_TRUE(WaitUntil([&] { return bob->ConnectionState() == "Connected"; }));
    // Made before the password changes, so that it can be shown to yield no token afterwards.
    const std::string launch = Server->CreateLaunchCredential("bob");
    // Signs the call in with the credentials of the given client; the closing false keeps Send
    // from adding alice's.
    const auto summary = [&](const QVKService& service) {
        return Send("GET", "/api/v1/Projects/Summary", {},
                    {{"Authorization", service.Policy().Token->Authorization()},
                     {"X-API-KEY", QByteArray::fromStdString(*service.Policy().ApiKey)}},
                    false)
            .Status;
    };
    ASSERT_EQ(summary(*bob), 200);
    // For a name that already exists, AddUser sets a new password.
    Server->Projects().AddUser("bob", "a new password");
    EXPECT_EQ(summary(*bob), 401);
    // Its hub connection would tell it of changes for good.
    EXPECT_TRUE(WaitUntil([&] { return bob->ConnectionState() != "Connected"; }));
    const Answer located = Send("GET", "/v1", {}, {{"X-UUID", QByteArray::fromStdString(launch)}}, false);
    EXPECT_FALSE(Json::parse(located.Body.toStdString()).contains("token"));
    // Another user stays signed in, and the new password signs in.
    EXPECT_EQ(summary(*alice), 200);
    EXPECT_EQ(listening->ConnectionState(), "Connected");
    auto again = Connect(false);
    EXPECT_TRUE(Await(again->LoginAsync("bob", "a new password")));
    EXPECT_EQ(summary(*again), 200);
}

TEST_F(LocalServiceTest, APasswordWithNulsAfterItIsAnotherPassword)
{
    // The derivation pads a short password with zeros, so "secret" and "secret\0" gave one digest.
    const auto signIn = [&](const QByteArray& password) {
        // The password goes into the form unescaped, so that an appended %00 reaches the service
        // as an encoded zero byte and not as three characters.
        return Send("POST", "/api/Token", "grant_type=password&username=bob&password=" + password,
                    {{"Content-Type", "application/x-www-form-urlencoded"}}, false)
            .Status;
    };
    const QByteArray password = QByteArray::fromStdString(PasswordOf("bob"));
    EXPECT_EQ(signIn(password), 200);
    for (const char* nuls : {"%00", "%00%00%00"})
        EXPECT_EQ(signIn(password + nuls), 400) << nuls;
    // The length of 12 is needed: without it the string would end at the zero and be the harmless
    // "new".
    EXPECT_THROW(Server->Projects().AddUser("bob", std::string("new\0password", 12)), quorvik::Error);
    // The AddUser that threw must have left the old password in place.
    EXPECT_EQ(signIn(password), 200);
}

TEST_F(LocalServiceTest, TheDigestOfALongPasswordIsNoPassword)
{
    // The derivation takes a password longer than its key block by its SHA-256 digest, which then signed in as well.
    const std::string passphrase = "Die Bandsäge im Werk Süd läuft montags von sechs bis zwei, außer im August";
    // size() counts bytes, and each umlaut takes two in UTF-8. The text has to exceed 64 bytes, or
    // the digest would play no part and the check below would prove nothing.
    ASSERT_GT(passphrase.size(), 64u);
    Server->Projects().AddUser("bob", passphrase);
    // Percent-encoded here, since the digest is arbitrary bytes and the passphrase holds spaces
    // and umlauts.
    const auto signIn = [&](const QByteArray& password) {
        return Send("POST", "/api/Token", "grant_type=password&username=bob&password=" + password.toPercentEncoding(),
                    {{"Content-Type", "application/x-www-form-urlencoded"}}, false)
            .Status;
    };
    const QByteArray typed = QByteArray::fromStdString(passphrase);
    EXPECT_EQ(signIn(QCryptographicHash::hash(typed, QCryptographicHash::Sha256)), 400);
    EXPECT_EQ(signIn(typed), 200);
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so this password is refused when it is
    // set.
    EXPECT_THROW(Server->Projects().AddUser("bob", "pass\xff\xfeword"), quorvik::Error);
}

TEST_F(LocalServiceTest, SavedProjectsAndTokensOutliveTheProcess)
{
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Kept"));
    alice->SetIconList(project);
    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    StopServer();
    StartServer();
    // The client still holds the token it got before the restart, so this succeeds only if the
    // service has kept both the token and the project.
    const Ref<models::Project> loaded = Await(alice->GetProjectAsync(*project->Id(), false, false));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name(), "Kept");
    // Passwords and tokens are kept only as digests.
    QFile database(Options.DatabasePath);
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    const QByteArray content = database.readAll();
    EXPECT_FALSE(content.contains(QByteArray::fromStdString(PasswordOf("alice"))));
    EXPECT_FALSE(content.contains(QByteArray::fromStdString(*alice->Policy().Token->Access_token)));
}

TEST_F(LocalServiceTest, TheExamplesAreStoredOnceForTheFirstUserInTheOrderOfTheirNames)
{
    // The options are changed while the service is down and take effect with the next StartServer.
    StopServer();
    const QString examples = Folder.filePath("examples");
    QDir().mkpath(examples + "/press");
    QFile project(examples + "/press/project.json");
    project.open(QIODevice::WriteOnly);
    project.write(R"({"name":"Press","layouts":[{"name":"Hall"}]})");
    project.close();
    QFile picture(examples + "/press/background.png");
    picture.open(QIODevice::WriteOnly);
    picture.write("picture bytes");
    picture.close();
    Options.ExamplesFolder = QDir(examples);
    // An empty database, in which carol is the first user to be added.
    Options.DatabasePath = Folder.filePath("fresh.sqlite");
    StartServer();
    Server->Projects().AddUser("carol", "carol-password");
    // A folder whose name sorts first holds a project whose name sorts last.
    QDir().mkpath(examples + "/a-saw");
    QFile saw(examples + "/a-saw/project.json");
    saw.open(QIODevice::WriteOnly);
    saw.write(R"({"name":"Saw line"})");
    saw.close();
    Server->ImportExamples("carol");
    // The second import must add nothing, which the count of two below confirms.
    Server->ImportExamples("carol");

    const std::vector<local_service::ProjectRecord> stored = Server->Projects().VisibleProjects("carol");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Name, "Press");
    EXPECT_EQ(stored[1].Name, "Saw line");
    // The catalogue's records leave the documents out.
    EXPECT_TRUE(stored[0].Document.empty());
    // The project file names no background. The id found here shows that the background.png beside
    // it was stored as a picture and linked to the first layout.
    const Json document = Json::parse(Server->Projects().FindProject(stored[0].Id)->Document);
    const int pictureId = document["layouts"][0]["background"]["id"].get<int>();
    EXPECT_EQ(Server->Projects().FindPicture(pictureId)->second, "picture bytes");
}

TEST_F(LocalServiceTest, LargeAnswersComeCompressedAndAreReadAsIs)
{
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Large"));
    alice->SetIconList(project);
    // One repeated letter shrinks to very little, so the limit of 50,000 bytes below cleanly tells
    // a compressed answer from a plain one.
    project->SetDesc(std::string(100'000, 'y'));
    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    // Setting Accept-Encoding by hand makes Qt leave the body as it came, so its size is the size
    // sent over the wire.
    const Answer raw =
        Send("GET", QStringLiteral("/api/v1/Projects/%1").arg(*project->Id()), {}, {{"Accept-Encoding", "gzip"}});
    ASSERT_EQ(raw.Status, 200);
    EXPECT_LT(raw.Body.size(), 50'000) << "sent gzipped";

    // The client's own request, by contrast, has to give back the unpacked text, with no
    // Content-Encoding header left that would make a reader unpack it again.
    const HttpResponse response =
        Await(alice->RequestAsync(RequestType::GET, QStringLiteral("/Projects/%1").arg(*project->Id()), std::nullopt));
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.ReasonPhrase, "OK");
    EXPECT_TRUE(response.Header("Content-Encoding").isEmpty());
    EXPECT_EQ(QVKService::DeserializeFromStream(response.Content())["desc"], std::string(100'000, 'y'));
}

TEST_F(LocalServiceTest, TheAgentModelsComeWithTheHeadersOfTheAskedLanguage)
{
    // Written while the service is already running, so the catalogue has to be read after the
    // start and not just once during it.
    QFile catalogue(Folder.filePath(QStringLiteral("agent_models.json")));
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
    catalogue.write(R"([{"Name": "Cart", "Header": "Cart", "HeaderJa": "台車",
        "Parameters": {"Properties": [{"Name": "Speed", "Header": "Speed [m/s]", "HeaderJa": "速度[m/s]"}]}}])");
    catalogue.close();
    // "ja-JP" selects HeaderJa, while "en-US" and a call without a language keep Header.
    const std::vector<std::tuple<QString, std::string, std::string>> cases{
        {"?lang=ja-JP", "台車", "速度[m/s]"},
        {"?lang=en-US", "Cart", "Speed [m/s]"},
        {"", "Cart", "Speed [m/s]"},
    };
    for (const auto& [query, model, property] : cases) {
        const Answer answer = Send("GET", "/api/v1/AgentModels" + query);
        ASSERT_EQ(answer.Status, 200) << query.toStdString();
        const Json served = Json::parse(answer.Body.toStdString());
        EXPECT_EQ(served[0]["Header"], model) << query.toStdString();
        EXPECT_EQ(served[0]["Parameters"]["Properties"][0]["Header"], property) << query.toStdString();
        // Searches the whole answer as text, so a HeaderJa left behind in a nested property is
        // found as well.
        EXPECT_EQ(served.dump().find("HeaderJa"), std::string::npos) << query.toStdString();
    }
}

} // namespace
} // namespace quorvik::service::testing
