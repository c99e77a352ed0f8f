#include "local_service_fixture.h"

#include "base/deflate.h"
#include "models/document/project.h"
#include "service/hub_connection.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>
#include <QWebSocket>

#include <atomic>
#include <thread>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

TEST_F(LocalServiceTest, EveryCallNeedsATokenAndTheKey)
{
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
        if (!path.contains("signalr")) {
            EXPECT_EQ(Send(method, path, {}, {{"Authorization", token}}, false).Status, 401) << path.toStdString();
        }
    }
}

TEST_F(LocalServiceTest, MalformedRequestsGetAClientErrorAndTheServiceGoesOn)
{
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
    const std::string file =
        Deflate(R"({"format": "quorvik-export", "projects": [{"document": )" + deep + "}]}", DeflateFrame::Gzip);
    EXPECT_EQ(Send("POST", "/api/v1/Projects/Import", QByteArray(file.data(), qsizetype(file.size()))).Status, 400);
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
}

TEST_F(LocalServiceTest, ABodyThatCannotBeReadAsItsSenderMeantItIsRefusedAndSaysWhy)
{
    const auto nested = [](int levels) {
        return R"({"name": "Deep", "x": )" + std::string(levels - 1, '[') + std::string(levels - 1, ']') + "}";
    };
    const int own = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Own"})").Body.toStdString())["id"];
    const std::string notWhole = R"(The number "access" is not a whole number within range.)";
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
        SCOPED_TRACE(body.substr(0, 80));
        const Answer answer = Send(method, path, QByteArray::fromStdString(body));
        EXPECT_EQ(answer.Status, 400);
        EXPECT_EQ(Json::parse(answer.Body.toStdString()).value("message", ""), message);
    }
    EXPECT_EQ(Server->Projects().VisibleProjects("alice").size(), 1u);
    EXPECT_EQ(Server->Projects().FindProject(own)->Share, local_service::Access::None);

    // As deep as the reader goes, and a picture as the window sends it.
    EXPECT_EQ(Send("POST", "/api/v1/Projects", QByteArray::fromStdString(nested(64))).Status, 200);
    const std::string picture =
        Json{{"name", "Pictured"}, {"layouts", {{{"background", {{"data", QByteArray("\x89PNG").toBase64()}}}}}}}
            .dump();
    const Answer pictured = Send("POST", "/api/v1/Projects", QByteArray::fromStdString(picture));
    ASSERT_EQ(pictured.Status, 200);
    const int id = Json::parse(pictured.Body.toStdString())["layouts"][0]["background"]["id"];
    EXPECT_EQ(Server->Projects().FindPicture(id)->second, QByteArray("\x89PNG"));
}

TEST_F(LocalServiceTest, OnlyRequestsAddressedToTheServiceOnThisMachineAreAnswered)
{
    const QByteArray port = QByteArray::number(Address.port());
    const QByteArray summary = "GET /api/v1/Projects/Summary HTTP/1.1\r\n";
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
        EXPECT_EQ(RawConnection(Address).Ask(summary + host + Signature() + "\r\n"), status);
    }
    // A target that names a host says where the request is meant to go, whatever its Host says; on a connection
    // that sends some of each, each request is judged by its own.
    const QByteArray local = "Host: 127.0.0.1:" + port + "\r\n" + Signature() + "\r\n";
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
    const std::string connection =
        Json::parse(Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false).Body.toStdString())
            .value("ConnectionToken", "");
    const auto upgrade = [&](const QByteArray& host) {
        return "GET /api/signalr/connect?transport=webSockets&connectionToken=" +
               QUrl::toPercentEncoding(QString::fromStdString(connection)) + " HTTP/1.1\r\nHost: " + host +
               "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nAuthorization: " +
               token + "\r\n\r\n";
    };
    EXPECT_EQ(RawConnection(Address).Ask(upgrade("pages.example:" + port)), 421);
    EXPECT_EQ(RawConnection(Address).Ask(upgrade("127.0.0.1:" + port + "\r\nOrigin: http://pages.example")), 403);
    EXPECT_EQ(RawConnection(Address).Ask(upgrade("127.0.0.1:" + port)), 101);
}

TEST_F(LocalServiceTest, APageOfAnotherSiteCannotPostToTheService)
{
    // A browser sends a form that a page posts here with the page's origin and this service's own Host: it would
    // sign in, or guess at a password, without reading the answer.
    const QByteArray port = QByteArray::number(Address.port());
    const QByteArray form = "grant_type=password&username=bob&password=bob-password";
    const QByteArray signIn =
        "POST /api/Token HTTP/1.1\r\n" + HostLine() +
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + QByteArray::number(form.size()) +
        "\r\n";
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
        EXPECT_EQ(connection.Body().contains("access_token"), status == 200);
    }
}

TEST_F(LocalServiceTest, ARefusedBatchChangesNothing)
{
    Server->Projects().AddUser("bob", PasswordOf("bob"));
    local_service::ProjectRecord bobs;
    bobs.Owner = "bob";
    bobs.Name = "Bob's";
    bobs.Document = "{}";
    const int others = Server->Projects().InsertProject(bobs);
    const int own = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Own"})").Body.toStdString())["id"];
    auto name = [&] { return Server->Projects().FindProject(own)->Name; };
    auto count = [&] { return Server->Projects().VisibleProjects("alice").size(); };

    // A number past the range of an id names no project, not the one it wraps around to.
    const std::string wrapped = Json::array({{{"Id", (std::int64_t(1) << 32) + own}, {"Name", "Wrapped"}}}).dump();
    EXPECT_EQ(Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(wrapped)).Status, 400);
    // The second row is another user's private project: the first is not renamed either.
    const std::string rows =
        Json::array({{{"Id", own}, {"Name", "Renamed"}, {"Access", 0}}, {{"Id", others}, {"Name", "Other"}}}).dump();
    EXPECT_EQ(Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(rows)).Status, 404);
    EXPECT_EQ(name(), "Own");

    const std::size_t before = count();
    const std::string file = Json{{"format", "quorvik-export"},
                                  {"projects", {{{"document", {{"name", "Good"}}}}, {{"document", {{"name", " "}}}}}}}
                                 .dump();
    const std::string packed = Deflate(file, DeflateFrame::Gzip);
    EXPECT_EQ(Send("POST", "/api/v1/Projects/Import", QByteArray(packed.data(), qsizetype(packed.size()))).Status, 400);
    EXPECT_EQ(count(), before);
}

TEST_F(LocalServiceTest, ABatchThatNamesAProjectTwiceStoresItOnceWithItsRowsInOrder)
{
    // Stored once a row, a small batch that named one large project many times would read and write it as often.
    const int first = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "First"})").Body.toStdString())["id"];
    const int second = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Second"})").Body.toStdString())["id"];
    const std::string rows = Json::array({{{"Id", first}, {"Name", "Renamed"}, {"Access", 1}},
                                          {{"Id", second}, {"Desc", "Described"}},
                                          {{"Id", first}, {"Desc", "Later"}},
                                          {{"Id", first}, {"Name", "Last"}}})
                                 .dump();
    const Answer saved = Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(rows));
    ASSERT_EQ(saved.Status, 200);
    const Json answer = Json::parse(saved.Body.toStdString());
    ASSERT_EQ(answer.size(), 4u);
    // Every row of a project answers what was stored of it, the changes of all its rows.
    EXPECT_EQ(answer[0], answer[2]);
    EXPECT_EQ(answer[0], answer[3]);
    EXPECT_EQ(answer[0]["Name"], "Last");
    EXPECT_EQ(answer[0]["Desc"], "Later");
    EXPECT_EQ(answer[0]["Access"], 1);
    EXPECT_EQ(answer[1]["Desc"], "Described");
    const Json stored = Json::parse(Send("GET", QStringLiteral("/api/v1/Projects/%1").arg(first)).Body.toStdString());
    EXPECT_EQ(stored["name"], "Last");
    EXPECT_EQ(stored["desc"], "Later");
    EXPECT_EQ(stored["access"], 1);
    EXPECT_EQ(stored["updated"], answer[0]["Updated"]);
}

TEST_F(LocalServiceTest, ABatchWithSeveralFaultsIsRefusedForTheFirstRowThatHasOne)
{
    Server->Projects().AddUser("bob", PasswordOf("bob"));
    const auto bobs = [&](local_service::Access share) {
        local_service::ProjectRecord record;
        record.Owner = "bob";
        record.Name = "Bob's";
        record.Share = share;
        record.Document = "{}";
        return Server->Projects().InsertProject(record);
    };
    const int hidden = bobs(local_service::Access::None);
    const int readable = bobs(local_service::Access::Read);
    const int writable = bobs(local_service::Access::Write);
    const int own = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Own"})").Body.toStdString())["id"];
    const std::string noProject = "No such project.";
    const std::string readOnly = "The project may not be changed.";
    const std::string noName = "The project has no name.";
    const std::string unknownAccess = "Unknown access level.";
    const std::string notOwner = "Only the project owner can change the Access property.";
    const struct
    {
        Json rows;
        int status;
        std::string message;
    } batches[] = {
        // The fault of a later row of a project named first comes after the rows between.
        {{{{"Id", own}, {"Name", "A"}}, {{"Id", hidden}}, {{"Id", own}, {"Name", " "}}}, 404, noProject},
        {{{{"Id", own}}, {{"Id", readable}, {"Name", "B"}}, {{"Id", own}, {"Access", 99}}}, 403, readOnly},
        {{{{"Id", writable}, {"Name", "C"}}, {{"Id", own}, {"Access", 99}}, {{"Id", writable}, {"Access", 0}}},
         400,
         unknownAccess},
        {{{{"Id", own}, {"Name", "D"}}, {{"Id", writable}, {"Access", 0}}, {{"Id", own}, {"Name", ""}}}, 403, notOwner},
        // A name is judged by the last row that names its project, which alone is kept.
        {{{{"Id", own}, {"Name", " "}}, {{"Id", hidden}}, {{"Id", own}, {"Name", "Named"}}}, 404, noProject},
        {{{{"Id", own}, {"Name", "E"}}, {{"Id", own}, {"Name", " "}}, {{"Id", readable}}}, 400, noName},
        {{{{"Id", writable}, {"Access", 2}}, {{"Id", own}, {"Name", "F"}}, "row", {{"Id", hidden}}},
         400,
         "A row is not a JSON object."},
    };
    for (const auto& batch : batches) {
        const Answer refused = Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(batch.rows.dump()));
        EXPECT_EQ(refused.Status, batch.status) << batch.rows;
        EXPECT_EQ(Json::parse(refused.Body.toStdString()).value("message", ""), batch.message) << batch.rows;
    }
    EXPECT_EQ(Server->Projects().FindProject(own)->Name, "Own");
    EXPECT_EQ(Server->Projects().FindProject(writable)->Name, "Bob's");
}

TEST_F(LocalServiceTest, TextsAreStoredAsTheyCame)
{
    // A leading byte-order mark, the noncharacters U+FFFF and U+FFFE, a NUL and a path.
    const std::string name = "\xEF\xBB\xBFPress \xEF\xBF\xBF line";
    const std::string desc = std::string("\xEF\xBF\xBE a\0b/../c", 12);
    const std::string body = Json{{"name", name}, {"desc", desc}, {"tags", {name}}}.dump();
    const Answer saved = Send("POST", "/api/v1/Projects", QByteArray::fromStdString(body));
    ASSERT_EQ(saved.Status, 200);
    const int id = Json::parse(saved.Body.toStdString())["id"];

    const Json row = Json::parse(Send("GET", "/api/v1/Projects").Body.toStdString()).at(0);
    EXPECT_EQ(row["Name"], name);
    EXPECT_EQ(row["Desc"], desc);
    EXPECT_EQ(row["Tags"], Json::array({name}));
    const Json document = Json::parse(Send("GET", QStringLiteral("/api/v1/Projects/%1").arg(id)).Body.toStdString());
    EXPECT_EQ(document["name"], name);
    EXPECT_EQ(document["desc"], desc);
}

TEST_F(LocalServiceTest, TextsSavedAsTextByEarlierVersionsReadBackTheSame)
{
    const int id = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Old"})").Body.toStdString())["id"];
    StopServer();
    {
        // Earlier versions bound every text as a QString, which SQLite keeps as text rather than bytes.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        database.setDatabaseName(Options.DatabasePath);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        ASSERT_TRUE(query.prepare(QStringLiteral("UPDATE projects SET name = ?, descr = ?, tags = ? WHERE id = ?")));
        query.addBindValue(QStringLiteral("Säge 日本"));
        query.addBindValue(QStringLiteral("a\u00e9b"));
        query.addBindValue(QStringLiteral(R"(["Zelle 1"])"));
        query.addBindValue(id);
        ASSERT_TRUE(query.exec());
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    StartServer();

    const Json row = Json::parse(Send("GET", "/api/v1/Projects").Body.toStdString()).at(0);
    EXPECT_EQ(row["Name"], "Säge 日本");
    EXPECT_EQ(row["Desc"], "a\u00e9b");
    EXPECT_EQ(row["Tags"], Json::array({"Zelle 1"}));
}

TEST_F(LocalServiceTest, AUserNameIsKeptByteForByte)
{
    // A leading byte-order mark makes another name, not alice's again.
    const std::string marked = "\xEF\xBB\xBF"
                               "alice";
    local_service::Store& store = Server->Projects();
    store.AddUser(marked, "marked-password");
    EXPECT_TRUE(store.CheckPassword("alice", PasswordOf("alice")));
    EXPECT_FALSE(store.CheckPassword("alice", "marked-password"));
    EXPECT_TRUE(store.CheckPassword(marked, "marked-password"));
    const std::vector<std::string> users = store.Users();
    EXPECT_NE(std::find(users.begin(), users.end(), marked), users.end());

    auto client = Connect(false);
    ASSERT_TRUE(Await(client->LoginAsync(marked, "marked-password")));
    EXPECT_EQ(client->LoginUserName(), marked);
    local_service::ProjectRecord record;
    record.Owner = marked;
    record.Name = "Marked";
    record.Document = "{}";
    store.InsertProject(record);
    EXPECT_EQ(store.VisibleProjects(marked).at(0).Owner, marked);
    EXPECT_TRUE(store.VisibleProjects("alice").empty());

    // Noncharacters too, in a name and in a password, through the sign-in form as well.
    const std::string odd = "a\xEF\xBF\xBE"
                            "b";
    const std::string oddPassword = "p\xEF\xBF\xBF";
    store.AddUser(odd, oddPassword);
    auto oddClient = Connect(false);
    ASSERT_TRUE(Await(oddClient->LoginAsync(odd, oddPassword)));
    EXPECT_EQ(oddClient->LoginUserName(), odd);
}

TEST_F(LocalServiceTest, UsersStoredByEarlierVersionsStillSignInAndOwnTheirProjects)
{
    ASSERT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Hers"})").Status, 200);
    StopServer();
    {
        // Earlier versions bound user names as a QString; rename alice that way wherever her name is kept.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        database.setDatabaseName(Options.DatabasePath);
        ASSERT_TRUE(database.open());
        for (const auto& [table, column] : {std::pair{"users", "name"}, {"tokens", "user"}, {"projects", "owner"}}) {
            QSqlQuery query(database);
            ASSERT_TRUE(query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column)));
            query.addBindValue(QStringLiteral("J\u00fcrgen"));
            query.addBindValue(QStringLiteral("alice"));
            ASSERT_TRUE(query.exec()) << table;
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    StartServer();

    EXPECT_TRUE(Server->Projects().CheckPassword("J\u00fcrgen", PasswordOf("alice")));
    const Json rows = Json::parse(Send("GET", "/api/v1/Projects").Body.toStdString());
    EXPECT_EQ(rows.at(0)["Owner"], "J\u00fcrgen");
    EXPECT_EQ(Json::parse(Send("GET", "/api/v1/Projects/Summary").Body.toStdString())["MyProjects"], 1);
    auto client = Connect(false);
    EXPECT_TRUE(Await(client->LoginAsync("J\u00fcrgen", PasswordOf("alice"))));
}

TEST_F(LocalServiceTest, AStoredPictureIdBeyondTheRangeOfAnIdNamesNoPicture)
{
    const std::string picture = QByteArray("picture bytes").toBase64().toStdString();
    const Json pictured = Json{{"name", "Pictured"}, {"layouts", {{{"background", {{"data", picture}}}}}}};
    const Json saved =
        Json::parse(Send("POST", "/api/v1/Projects", QByteArray::fromStdString(pictured.dump())).Body.toStdString());
    const int first = saved["id"];
    const int firstPicture = saved["layouts"][0]["background"]["id"];
    // Stored by an earlier version, which took any number as a picture id: this one wraps around to its own picture.
    local_service::Store& store = Server->Projects();
    local_service::ProjectRecord record;
    record.Owner = "alice";
    record.Name = "Old";
    record.Document = "{}";
    record.Id = store.InsertProject(record);
    const std::int64_t beyond = (std::int64_t(1) << 32) + store.InsertPicture(record.Id, "its own");
    record.Document = Json{{"name", "Old"}, {"layouts", {{{"background", {{"id", beyond}}}}}}}.dump();
    store.UpdateProject(record);

    const Answer exported = Send("GET", QStringLiteral("/api/v1/Projects/Export/%1,%2").arg(first).arg(record.Id));
    ASSERT_EQ(exported.Status, 200);
    const Json file = Json::parse(Inflate(std::string_view(exported.Body.constData(), exported.Body.size()),
                                          DeflateFrame::Gzip, std::size_t(1) << 20));
    EXPECT_EQ(file["projects"][0]["pictures"], Json({{std::to_string(firstPicture), picture}}));
    EXPECT_EQ(file["projects"][1]["pictures"], Json::object());
    EXPECT_EQ(file["projects"][1]["document"]["layouts"][0]["background"]["id"], beyond);
    const std::string renamed = Json::array({{{"Id", record.Id}, {"Name", "Renamed"}}}).dump();
    EXPECT_EQ(Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(renamed)).Status, 200);

    const Answer imported = Send("POST", "/api/v1/Projects/Import", exported.Body);
    ASSERT_EQ(imported.Status, 200);
    const Json rows = Json::parse(imported.Body.toStdString());
    const Json copy = Json::parse(store.FindProject(rows.at(0)["Id"])->Document)["layouts"][0]["background"];
    EXPECT_EQ(store.FindPicture(copy["id"])->second, "picture bytes");
    EXPECT_EQ(Json::parse(store.FindProject(rows.at(1)["Id"])->Document)["layouts"][0]["background"]["id"], 0);
}

TEST_F(LocalServiceTest, AHubConnectionWhoseClientHasGoneIsForgotten)
{
    const QByteArray token = alice->Policy().Token->Authorization();
    auto hub = [&](const QString& call) {
        return Send("GET", "/api/signalr/" + call, {}, {{"Authorization", token}}, false);
    };
    auto negotiated = [&] {
        return QString::fromStdString(Json::parse(hub("negotiate").Body.toStdString())["ConnectionToken"]);
    };
    const QString connect = QStringLiteral("connect?transport=longPolling&connectionToken=");
    // One client polled once and went, the other negotiated and never came; a third stays connected.
    const QString polled = negotiated();
    ASSERT_EQ(hub(connect + polled).Status, 200);
    const QString never = negotiated();
    auto bob = SignIn("bob");
    ASSERT_EQ(bob->ConnectionState(), "Connected");

    // They go on a keep-alive tick once the disconnect time-out has passed, which a busy machine may hold back.
    EXPECT_TRUE(WaitUntil([&] { return hub(connect + polled).Status == 400 && hub(connect + never).Status == 400; }));
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return bob->SharedProjectList().size() == 1; }));
}

TEST_F(LocalServiceTest, AUserKeepsNoMoreThanAFewHubConnectionsThatNobodyConnected)
{
    // Each would be kept until the disconnect time-out and looked at on every keep-alive tick.
    const QByteArray token = alice->Policy().Token->Authorization();
    auto hub = [&](const QString& call) {
        return Send("GET", "/api/signalr/" + call, {}, {{"Authorization", token}}, false);
    };
    std::vector<QString> negotiated;
    for (int index = 0; index < 17; ++index)
        negotiated.push_back(QString::fromStdString(
            Json::parse(hub("negotiate").Body.toStdString()).value("ConnectionToken", std::string())));
    const QString connect = QStringLiteral("connect?transport=longPolling&connectionToken=");
    EXPECT_EQ(hub(connect + negotiated.front()).Status, 400);
    EXPECT_EQ(hub(connect + negotiated[1]).Status, 200);
    EXPECT_EQ(hub(connect + negotiated.back()).Status, 200);
    // Another user's connection, and one in use, are not among them.
    auto bob = SignIn("bob");
    ASSERT_EQ(bob->ConnectionState(), "Connected");
    for (int index = 0; index < 20; ++index)
        hub("negotiate");
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return bob->SharedProjectList().size() == 1; }));
}

TEST_F(LocalServiceTest, AHubSocketThatSendsMoreThanTheHubReadsIsClosed)
{
    // The hub offers no calls to its clients, and a message that it never reads was held whole in memory.
    const QByteArray token = alice->Policy().Token->Authorization();
    const auto open = [&] {
        const Answer negotiated = Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false);
        QUrl url(QStringLiteral("ws://127.0.0.1:%1/api/signalr/connect").arg(Address.port()));
        url.setQuery(
            QUrlQuery{{QStringLiteral("transport"), QStringLiteral("webSockets")},
                      {QStringLiteral("connectionToken"),
                       QString::fromStdString(Json::parse(negotiated.Body.toStdString())["ConnectionToken"])}});
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", token);
        auto socket = std::make_unique<QWebSocket>();
        socket->open(request);
        EXPECT_TRUE(WaitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    };
    const auto flood = open();
    flood->sendTextMessage(QString(4 << 20, QLatin1Char('a')));
    EXPECT_TRUE(WaitUntil([&] { return flood->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(flood->closeCode(), QWebSocketProtocol::CloseCodeTooMuchData);

    // One that says a little stays, and hears of changes.
    const auto quiet = open();
    int heard = 0;
    QObject::connect(quiet.get(), &QWebSocket::textMessageReceived,
                     [&](const QString& message) { heard += message.contains(QStringLiteral("ProjectChanged")); });
    quiet->sendTextMessage(QStringLiteral(R"({"H":"WebAPIHub","M":"Hello","A":[],"I":0})"));
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Told"})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return heard == 1; }));
    EXPECT_EQ(quiet->state(), QAbstractSocket::ConnectedState);
}

TEST_F(LocalServiceTest, AHubClientThatReconnectsHearsWhatWasToldWhileItHadNoSocket)
{
    // A client that misses a keep-alive, as a busy machine may make it, takes a new socket for the same connection.
    const QByteArray token = alice->Policy().Token->Authorization();
    const Answer negotiated = Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false);
    const QString connection = QString::fromStdString(Json::parse(negotiated.Body.toStdString())["ConnectionToken"]);
    int heard = 0;
    const auto open = [&](const QString& call) {
        QUrl url(QStringLiteral("ws://127.0.0.1:%1/api/signalr/%2").arg(Address.port()).arg(call));
        url.setQuery(QUrlQuery{{QStringLiteral("transport"), QStringLiteral("webSockets")},
                               {QStringLiteral("connectionToken"), connection}});
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", token);
        auto socket = std::make_unique<QWebSocket>();
        QObject::connect(socket.get(), &QWebSocket::textMessageReceived,
                         [&](const QString& message) { heard += message.contains(QStringLiteral("ProjectChanged")); });
        socket->open(request);
        EXPECT_TRUE(WaitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
        return socket;
    };
    const auto started = [&] {
        return Send("GET", "/api/signalr/start?transport=webSockets&connectionToken=" + connection, {},
                    {{"Authorization", token}}, false)
                   .Status == 200;
    };
    auto first = open(QStringLiteral("connect"));
    ASSERT_TRUE(WaitUntil(started));
    first->abort();
    ASSERT_TRUE(WaitUntil([&] { return !started(); }));

    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Told"})").Status, 200);
    const auto again = open(QStringLiteral("reconnect"));
    EXPECT_TRUE(WaitUntil([&] { return heard == 1; }));
    // And what comes later is heard on the new socket.
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Again"})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return heard == 2; }));
}

TEST_F(LocalServiceTest, AHubClientThatTakesNothingOfWhatItIsToldIsForgottenWhileOneThatReadsHearsAll)
{
    // The hub kept every change for a socket whose client read none of them: forty saves of a megabyte told to
    // sixteen such sockets took 1.3 GB.
    const QByteArray token = alice->Policy().Token->Authorization();
    const auto negotiate = [&] {
        const Answer negotiated = Send("GET", "/api/signalr/negotiate", {}, {{"Authorization", token}}, false);
        return QString::fromStdString(Json::parse(negotiated.Body.toStdString())["ConnectionToken"]);
    };
    const auto started = [&](const QString& connection) {
        return Send("GET", "/api/signalr/start?transport=webSockets&connectionToken=" + connection, {},
                    {{"Authorization", token}}, false)
                   .Status == 200;
    };
    const QString stalledConnection = negotiate();
    QTcpSocket stalled;
    stalled.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    stalled.setReadBufferSize(1);
    stalled.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(Address.port()));
    ASSERT_TRUE(WaitUntil([&] { return stalled.state() == QAbstractSocket::ConnectedState; }));
    stalled.write(
        "GET /api/signalr/connect?transport=webSockets&connectionToken=" + QUrl::toPercentEncoding(stalledConnection) +
        " HTTP/1.1\r\n" + HostLine() + "Authorization: " + token +
        "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    ASSERT_TRUE(WaitUntil([&] { return started(stalledConnection); }));

    QUrl url(QStringLiteral("ws://127.0.0.1:%1/api/signalr/connect").arg(Address.port()));
    url.setQuery(QUrlQuery{{QStringLiteral("transport"), QStringLiteral("webSockets")},
                           {QStringLiteral("connectionToken"), negotiate()}});
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", token);
    QWebSocket reading;
    int heard = 0;
    QObject::connect(&reading, &QWebSocket::textMessageReceived,
                     [&](const QString& message) { heard += message.contains(QStringLiteral("ProjectChanged")); });
    reading.open(request);
    ASSERT_TRUE(WaitUntil([&] { return reading.state() == QAbstractSocket::ConnectedState; }));

    const int id = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Told"})").Body.toStdString())["id"];
    const std::string description(1 << 20, 'x');
    int saves = 1;
    for (; saves < 80 && started(stalledConnection); ++saves)
        ASSERT_EQ(Send("PUT", QStringLiteral("/api/v1/Projects/%1").arg(id),
                       QByteArray::fromStdString(Json{{"name", "Told"}, {"desc", description}}.dump()))
                      .Status,
                  200);
    EXPECT_FALSE(started(stalledConnection)) << saves;
    EXPECT_TRUE(WaitUntil([&] { return heard == saves; })) << heard << " of " << saves;
    EXPECT_EQ(reading.state(), QAbstractSocket::ConnectedState);
}

TEST_F(LocalServiceTest, ARequestThatStallsIsCutOffAndASignedInClientMayWaitBetweenRequests)
{
    StopServer();
    Options.RequestStall = 300ms;
    Options.HeaderDeadline = 600ms;
    StartServer();
    const QByteArray signature = "Authorization: " + alice->Policy().Token->Authorization() +
                                 "\r\nX-API-KEY: " + QByteArray::fromStdString(*alice->Policy().ApiKey) + "\r\n";
    const QByteArray summary = "GET /api/v1/Projects/Summary HTTP/1.1\r\n" + HostLine() + signature + "\r\n";

    RawConnection waiting(Address);
    ASSERT_TRUE(waiting.Open());
    ASSERT_EQ(waiting.Ask(summary), 200);
    // Half a header, half a body with the token, and a client that connects and says nothing.
    RawConnection header(Address);
    header.Write("GET /api/v1/Projects HTTP/1.1\r\nHost: he");
    RawConnection body(Address);
    body.Write("POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + signature +
               "Content-Length: 100\r\n\r\n{\"name\": ");
    RawConnection silent(Address);
    // A hub socket, over which only the service speaks, is the hub's to keep.
    auto bob = SignIn("bob");
    int lost = 0;
    QObject::connect(bob->Hub(), &HubConnection::Reconnecting, [&] { ++lost; });
    EXPECT_TRUE(WaitUntil([&] { return header.Closed() && body.Closed() && silent.Closed(); }));
    WaitUntil([] { return false; }, 3 * Options.RequestStall);
    EXPECT_FALSE(waiting.Closed());
    EXPECT_EQ(waiting.Ask(summary), 200);
    EXPECT_EQ(Send("POST", "/api/v1/Projects", R"({"name": "Shared", "access": 1})").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return bob->SharedProjectList().size() == 1; }));
    EXPECT_EQ(lost, 0);
}

TEST_F(LocalServiceTest, AClientThatHasNotSignedInHasItsHeadersDueFromWhenItConnected)
{
    StopServer();
    Options.RequestStall = 1s;
    Options.HeaderDeadline = 1s;
    StartServer();
    const QByteArray summary = "GET /api/v1/Projects/Summary HTTP/1.1\r\n" + HostLine() + Signature() + "\r\n";
    // Each waits for most of the deadline, then sends its request steadily, every piece well within a stall, and
    // ends it after the deadline counted from its connection or its last answer: only one that has not signed in is
    // cut off for that.
    for (const bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "not signed in");
        RawConnection late(Address);
        ASSERT_TRUE(late.Open());
        if (signedIn) {
            ASSERT_EQ(late.Ask(summary), 200);
        }
        WaitUntil([] { return false; }, 800ms);
        constexpr qsizetype PIECES = 4;
        const auto from = [&](qsizetype piece) { return piece * summary.size() / PIECES; };
        for (qsizetype piece = 0; piece < PIECES - 1; ++piece) {
            late.Write(summary.mid(from(piece), from(piece + 1) - from(piece)));
            WaitUntil([] { return false; }, 100ms);
        }
        EXPECT_EQ(late.Ask(summary.sliced(from(PIECES - 1))), signedIn ? 200 : 0);
    }

    // One that begins its next request before the answer to the last has it due from when the last was read: it
    // asks after about half the deadline and ends the next request over more than the other half, well within a
    // deadline counted from the first answer and past one counted from its connection, however late each step comes.
    const QByteArray location = "GET /v1 HTTP/1.1\r\n" + HostLine() + "\r\n";
    constexpr qsizetype PIECE = 6;
    RawConnection ahead(Address);
    ASSERT_TRUE(ahead.Open());
    WaitUntil([] { return false; }, 500ms);
    ASSERT_EQ(ahead.Ask(location + location.first(PIECE)), 200);
    qsizetype at = PIECE;
    for (; at + PIECE < location.size(); at += PIECE) {
        ahead.Write(location.mid(at, PIECE));
        WaitUntil([] { return false; }, 150ms);
    }
    EXPECT_EQ(ahead.Ask(location.sliced(at)), 200);
}

TEST_F(LocalServiceTest, AClientThatTricklesIsCutOffWhileASlowUploadGoesOn)
{
    StopServer();
    Options.RequestStall = 1s;
    Options.HeaderDeadline = 1500ms;
    Options.MinBodyRate = 200;
    Options.MaxConnections = 3;
    StartServer();
    const QByteArray location = "GET /v1 HTTP/1.1\r\n" + HostLine() + "\r\n";
    const QByteArray form = "grant_type=password&username=alice&password=alice-password";

    // Two clients that have not signed in send a byte every half stall, one of its request line and one of the body
    // of its sign-in, and so would hold their places for ever; with the upload they fill every place there is.
    RawConnection line(Address);
    RawConnection signIn(Address);
    signIn.Write("POST /api/Token HTTP/1.1\r\n" + HostLine() +
                 "Content-Type: application/x-www-form-urlencoded\r\n"
                 "Content-Length: " +
                 QByteArray::number(form.size()) + "\r\n\r\n");
    // An upload that has not been read counts as not signed in; it comes slowly, at 500 bytes a second, but steadily,
    // and takes twice as long as the headers may.
    const QByteArray document =
        QByteArray::fromStdString(Json{{"name", "Slow"}, {"desc", std::string(1500, 'x')}}.dump());
    RawConnection upload(Address);
    upload.Write(UploadHead(document.size()));
    constexpr qsizetype PIECE = 50;
    for (qsizetype at = 0; at < document.size(); at += PIECE) {
        upload.Write(document.mid(at, PIECE));
        if (const qsizetype step = at / PIECE; step % 5 == 0) {
            if (!line.Closed())
                line.Write(location.mid(step / 5, 1));
            if (!signIn.Closed())
                signIn.Write(form.mid(step / 5, 1));
        }
        WaitUntil([] { return false; }, 100ms);
    }
    EXPECT_EQ(upload.Ask({}), 200);
    EXPECT_TRUE(line.Closed());
    EXPECT_TRUE(signIn.Closed());
    EXPECT_EQ(RawConnection(Address).Ask(location), 200);
    EXPECT_EQ(Server->Projects().VisibleProjects("alice").size(), 1u);
}

TEST_F(LocalServiceTest, AnUploadMayComeSlowlyInChunksOrBehindAnotherRequest)
{
    StopServer();
    Options.RequestStall = 1s;
    Options.HeaderDeadline = 1s;
    Options.MinBodyRate = 200;
    StartServer();
    const QByteArray document =
        QByteArray::fromStdString(Json{{"name", "Slow"}, {"desc", std::string(1000, 'x')}}.dump());
    const QByteArray small = R"({"name": "Quick"})";
    constexpr qsizetype PIECE = 50;
    // Each with its length, then the last of none.
    QByteArrayList chunked{"POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + Signature() +
                           "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"};
    // Sent right behind the body of another request, as a client that does not wait for answers may.
    QByteArrayList behind{UploadHead(small.size()) + small + UploadHead(document.size())};
    for (qsizetype at = 0; at < document.size(); at += PIECE) {
        const QByteArray piece = document.mid(at, PIECE);
        chunked.append(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        behind.append(piece);
    }
    chunked.append("0\r\n\r\n");

    std::size_t stored = 0;
    for (const auto& [form, pieces, uploads] :
         {std::tuple{"chunked", chunked, 1u}, std::tuple{"behind another", behind, 2u}}) {
        RawConnection connection(Address);
        for (const QByteArray& piece : pieces) {
            connection.Write(piece);
            WaitUntil([] { return false; }, 100ms);
        }
        stored += uploads;
        EXPECT_TRUE(WaitUntil([&] { return Server->Projects().VisibleProjects("alice").size() == stored; })) << form;
        EXPECT_FALSE(connection.Closed()) << form;
    }
}

TEST_F(LocalServiceTest, AnUploadIsNotCutOffWhileTheServiceIsBusyWithAnother)
{
    StopServer();
    Options.RequestStall = 1s;
    Options.HeaderDeadline = 1s;
    StartServer();
    // The service works on one request for three stalls, while an upload goes on coming without being read.
    QObject::connect(Server.get(), &local_service::LocalService::RequestReceived,
                     [](const QByteArray&, const QString& target, const auto&, const QByteArray&) {
                         if (target.endsWith("Summary"))
                             std::this_thread::sleep_for(3s);
                     });
    const QByteArray document =
        QByteArray::fromStdString(Json{{"name", "Steady"}, {"desc", std::string(4000, 'x')}}.dump());
    const QByteArray head = UploadHead(document.size());
    const quint16 port = static_cast<quint16>(Address.port());
    std::atomic<bool> started = false;
    std::atomic<int> status = -1;
    std::unique_ptr<QThread> client(QThread::create([&] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return void(status = 0);
        socket.write(head);
        socket.waitForBytesWritten(1000);
        started = true;
        // 100 bytes every 100 ms for about four seconds.
        for (qsizetype at = 0; at < document.size(); at += 100) {
            socket.write(document.mid(at, 100));
            socket.waitForBytesWritten(1000);
            std::this_thread::sleep_for(100ms);
        }
        QByteArray answer;
        while (answer.size() < 12 && socket.waitForReadyRead(5000))
            answer += socket.readAll();
        status = answer.size() >= 12 ? answer.mid(9, 3).toInt() : 0;
    }));
    client->start();
    ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
    WaitUntil([] { return false; }, 200ms);
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
    EXPECT_TRUE(WaitUntil([&] { return status != -1; }));
    client->wait();
    EXPECT_EQ(status, 200);
}

TEST_F(LocalServiceTest, AConnectionKeptOpenMaySendAsMuchAsItLikesARequestAtATime)
{
    // What a connection may send bounds one request: a client that keeps its connection open for request after request
    // is not cut off once they add up to more.
    StopServer();
    Options.MaxBody = 64 << 10;
    StartServer();
    const QByteArray body(60 << 10, 'x');
    const QByteArray request =
        "POST /api/v1/Projects HTTP/1.1\r\n" + HostLine() + "Authorization: " + alice->Policy().Token->Authorization() +
        "\r\nX-API-KEY: " + QByteArray::fromStdString(*alice->Policy().ApiKey) +
        "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    RawConnection kept(Address);
    ASSERT_TRUE(kept.Open());
    for (int index = 0; index < 24; ++index)
        ASSERT_EQ(kept.Ask(request), 400) << index;
}

TEST_F(LocalServiceTest, BodiesAreBoundedBeforeAndAfterInflating)
{
    StopServer();
    Options.MaxBody = 64 << 10;
    Options.MaxInflatedBody = 256 << 10;
    StartServer();

    const std::string bomb = Deflate(std::string(1 << 20, ' ') + "{}", DeflateFrame::Gzip);
    EXPECT_EQ(Send("POST", "/api/v1/Projects", QByteArray(bomb.data(), static_cast<qsizetype>(bomb.size())),
                   {{"Content-Encoding", "gzip"}, {"Content-Type", "application/json"}})
                  .Status,
              400);
    // Too much to take in at all: the connection is cut, or refused with 413.
    const int status = Send("POST", "/api/v1/Projects", QByteArray(1 << 20, 'x')).Status;
    EXPECT_TRUE(status == 0 || status == 413) << status;
    EXPECT_EQ(Send("GET", "/api/v1/Projects/Summary").Status, 200);
}

TEST_F(LocalServiceTest, OnlyACallWithAGoodTokenHasItsBodyInflated)
{
    // What anybody sends compressed would otherwise be inflated before the service knew who sent it, up to hundreds
    // of megabytes a request, while every other call waited.
    const std::string form = Deflate("grant_type=password&username=alice&password=alice-password", DeflateFrame::Gzip);
    const QByteArray packed(form.data(), static_cast<qsizetype>(form.size()));
    const QList<QPair<QByteArray, QByteArray>> gzip{{"Content-Encoding", "gzip"}};
    Take();
    EXPECT_EQ(Send("GET", "/v1", packed, gzip, false).Status, 200);
    EXPECT_EQ(Send("POST", "/api/Token", packed, gzip, false).Status, 400);
    EXPECT_EQ(Send("POST", "/api/v1/ZVRO/1", packed, gzip, false).Status, 401);
    for (const Request& request : Take())
        EXPECT_EQ(request.Body, packed) << request.Line().toStdString();

    // A signed-in user's save and remote run are read as they were meant.
    const std::string document = Deflate(R"({"name": "Packed"})", DeflateFrame::Gzip);
    const Answer saved =
        Send("POST", "/api/v1/Projects", QByteArray(document.data(), static_cast<qsizetype>(document.size())), gzip);
    ASSERT_EQ(saved.Status, 200);
    const int id = Json::parse(saved.Body.toStdString()).value("id", 0);
    const std::string input = Deflate(R"({"seed": 7})", DeflateFrame::Gzip);
    const Answer started = Send("POST", QStringLiteral("/api/v1/ZVRO/%1").arg(id),
                                QByteArray(input.data(), static_cast<qsizetype>(input.size())), gzip);
    ASSERT_EQ(started.Status, 200);
    const Answer results = Send("GET", "/api/v1/ZVRO/" + QString::fromLatin1(started.Body) + "/Results");
    EXPECT_EQ(Json::parse(results.Body.toStdString())["input"], Json::parse(R"({"seed": 7})"));
}

TEST_F(LocalServiceTest, ANewPasswordSignsOutWhatTheOldOneSignedIn)
{
    auto bob = SignIn("bob");
    auto listening = SignIn("alice");
    ASSERT_TRUE(WaitUntil([&] { return bob->ConnectionState() == "Connected"; }));
    const std::string launch = Server->CreateLaunchCredential("bob");
    const auto summary = [&](const QVKService& service) {
        return Send("GET", "/api/v1/Projects/Summary", {},
                    {{"Authorization", service.Policy().Token->Authorization()},
                     {"X-API-KEY", QByteArray::fromStdString(*service.Policy().ApiKey)}},
                    false)
            .Status;
    };
    ASSERT_EQ(summary(*bob), 200);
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

TEST_F(LocalServiceTest, WhatOneUsersRemoteRunsKeepIsBounded)
{
    // They are kept, input and all, until they are cancelled or the sign-in that started them ends.
    StopServer();
    Options.MaxBody = 64 << 10;
    StartServer();
    const int project = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Runs"})").Body.toStdString())["id"];
    const QString start = QStringLiteral("/api/v1/ZVRO/%1").arg(project);
    const QByteArray large = QByteArray::fromStdString(Json{{"note", std::string(40 << 10, 'x')}}.dump());
    const Answer first = Send("POST", start, large);
    ASSERT_EQ(first.Status, 200);
    EXPECT_EQ(Send("POST", start, large).Status, 413);
    const std::string packed = Deflate(large.toStdString(), DeflateFrame::Gzip);
    EXPECT_EQ(Send("POST", start, QByteArray(packed.data(), static_cast<qsizetype>(packed.size())),
                   {{"Content-Encoding", "gzip"}})
                  .Status,
              400);
    for (int run = 1; run < 16; ++run)
        ASSERT_EQ(Send("POST", start, "{}").Status, 200) << run;
    EXPECT_EQ(Send("POST", start, "{}").Status, 429);

    // Another user's runs are their own.
    Server->Projects().UpdateProject([&] {
        auto row = Server->Projects().FindProject(project).value();
        row.Share = local_service::Access::Read;
        return row;
    }());
    auto bob = SignIn("bob", false);
    EXPECT_EQ(Send("POST", start, large,
                   {{"Authorization", bob->Policy().Token->Authorization()},
                    {"X-API-KEY", QByteArray::fromStdString(*bob->Policy().ApiKey)}},
                   false)
                  .Status,
              200);
    // A cancelled run makes room.
    EXPECT_EQ(Send("PUT", "/api/v1/ZVRO/" + QString::fromLatin1(first.Body) + "/Cancel").Status, 200);
    EXPECT_EQ(Send("POST", start, large).Status, 200);
}

TEST_F(LocalServiceTest, AnExportHoldsEachProjectOnceAndNoMoreThanAnImportTakes)
{
    StopServer();
    Options.MaxInflatedBody = 64 << 10;
    StartServer();
    const QByteArray picture = "a picture's bytes";
    const auto save = [&](const Json& document) {
        return Json::parse(
                   Send("POST", "/api/v1/Projects", QByteArray::fromStdString(document.dump())).Body.toStdString())
            .value("id", 0);
    };
    const int small =
        save({{"name", "Small"}, {"layouts", {{{"background", {{"data", picture.toBase64().toStdString()}}}}}}});
    const int large = save({{"name", "Large"}, {"desc", std::string(40 << 10, 'x')}});
    const auto exported = [&](const QString& ids) {
        const Answer answer = Send("GET", "/api/v1/Projects/Export/" + ids);
        const std::string text =
            answer.Status == 200 ? Inflate(answer.Body.toStdString(), DeflateFrame::Gzip, 1 << 20) : "{}";
        return std::pair(answer.Status, Json::parse(text));
    };

    // Named three times, it goes once, as it is stored, with its picture.
    const auto [status, file] = exported(QStringLiteral("%1,%1,%1").arg(small));
    ASSERT_EQ(status, 200);
    ASSERT_EQ(file["projects"].size(), 1u);
    EXPECT_EQ(file["projects"][0]["document"],
              Json::parse(Send("GET", QStringLiteral("/api/v1/Projects/%1").arg(small)).Body.toStdString()));
    const int pictureId = file["projects"][0]["document"]["layouts"][0]["background"]["id"];
    EXPECT_EQ(file["projects"][0]["pictures"][std::to_string(pictureId)], picture.toBase64().toStdString());
    EXPECT_EQ(exported(QStringLiteral("%1,%2").arg(large).arg(small)).first, 200);
    EXPECT_EQ(exported(QStringLiteral("%1,%1").arg(large)).first, 200);

    // Twice as much could not be imported again.
    const int another = save({{"name", "Another"}, {"desc", std::string(40 << 10, 'y')}});
    EXPECT_EQ(exported(QStringLiteral("%1,%2").arg(large).arg(another)).first, 400);
    EXPECT_EQ(exported(QStringLiteral("%1,%2").arg(large).arg(large + 1000)).first, 404);
}

TEST_F(LocalServiceTest, ABodyOfManyTinyValuesIsRefusedBeforeItsTreeIsBuilt)
{
    // Each empty list takes some 64 bytes as a tree, twenty times its text: a save of a few kilobytes compressed
    // would take gigabytes once read.
    StopServer();
    Options.MaxDocumentTree = 1 << 20;
    StartServer();
    const auto packed = [](const std::string& text) {
        const std::string deflated = Deflate(text, DeflateFrame::Gzip);
        return QByteArray(deflated.data(), static_cast<qsizetype>(deflated.size()));
    };
    std::string lists = R"({"name":"Lists","a":[[])";
    for (int index = 1; index < 50'000; ++index)
        lists += ",[]";
    lists += "]}";
    const QList<QPair<QByteArray, QByteArray>> gzip{{"Content-Encoding", "gzip"}};
    const Answer refused = Send("POST", "/api/v1/Projects", packed(lists), gzip);
    EXPECT_EQ(refused.Status, 413);
    EXPECT_EQ(Json::parse(refused.Body.toStdString())["message"],
              "The body holds more values than the service reads at once.");
    EXPECT_EQ(Send("PUT", "/api/v1/Projects", packed("[" + lists + "]"), gzip).Status, 413);

    // A project of as much text in fewer values is read, and one whose export could not be imported again is not
    // exported.
    const Json project{{"name", "Texts"}, {"desc", std::string(150'000, 'x')}};
    const Answer saved = Send("POST", "/api/v1/Projects", packed(project.dump()), gzip);
    ASSERT_EQ(saved.Status, 200);
    const int id = Json::parse(saved.Body.toStdString())["id"];
    const Answer exported = Send("GET", QStringLiteral("/api/v1/Projects/Export/%1").arg(id));
    ASSERT_EQ(exported.Status, 200);
    EXPECT_EQ(Send("POST", "/api/v1/Projects/Import", exported.Body).Status, 200);
    Json many = Json::array();
    for (int index = 0; index < 20'000; ++index)
        many.push_back(index);
    const auto saveNumbers = [&] {
        const Answer answer =
            Send("POST", "/api/v1/Projects", QByteArray::fromStdString(Json{{"name", "Numbers"}, {"a", many}}.dump()));
        return answer.Status == 200 ? Json::parse(answer.Body.toStdString()).value("id", 0) : 0;
    };
    const int numbers = saveNumbers();
    const int moreNumbers = saveNumbers();
    ASSERT_NE(moreNumbers, 0);
    EXPECT_EQ(Send("GET", QStringLiteral("/api/v1/Projects/Export/%1,%2").arg(numbers).arg(id)).Status, 200);
    EXPECT_EQ(Send("GET", QStringLiteral("/api/v1/Projects/Export/%1,%2").arg(numbers).arg(moreNumbers)).Status, 400);
}

TEST_F(LocalServiceTest, SavedProjectsAndTokensOutliveTheProcess)
{
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Kept"));
    alice->SetIconList(project);
    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    StopServer();
    StartServer();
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
    Server->ImportExamples("carol");

    const std::vector<local_service::ProjectRecord> stored = Server->Projects().VisibleProjects("carol");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].Name, "Press");
    EXPECT_EQ(stored[1].Name, "Saw line");
    // The catalogue's records leave the documents out.
    EXPECT_TRUE(stored[0].Document.empty());
    const Json document = Json::parse(Server->Projects().FindProject(stored[0].Id)->Document);
    const int pictureId = document["layouts"][0]["background"]["id"].get<int>();
    EXPECT_EQ(Server->Projects().FindPicture(pictureId)->second, "picture bytes");
}

TEST_F(LocalServiceTest, LargeAnswersComeCompressedAndAreReadAsIs)
{
    const Ref<models::Project> project = MakeRef<models::Project>(std::string("Large"));
    alice->SetIconList(project);
    project->SetDesc(std::string(100'000, 'y'));
    ASSERT_TRUE(Await(alice->UpdateAsync(project, false)));
    const Answer raw =
        Send("GET", QStringLiteral("/api/v1/Projects/%1").arg(*project->Id()), {}, {{"Accept-Encoding", "gzip"}});
    ASSERT_EQ(raw.Status, 200);
    EXPECT_LT(raw.Body.size(), 50'000) << "sent gzipped";

    const HttpResponse response =
        Await(alice->RequestAsync(RequestType::GET, QStringLiteral("/Projects/%1").arg(*project->Id()), std::nullopt));
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.ReasonPhrase, "OK");
    EXPECT_TRUE(response.Header("Content-Encoding").isEmpty());
    EXPECT_EQ(QVKService::DeserializeFromStream(response.Content())["desc"], std::string(100'000, 'y'));
}

TEST_F(LocalServiceTest, TheAgentModelsComeWithTheHeadersOfTheAskedLanguage)
{
    QFile catalogue(Folder.filePath(QStringLiteral("agent_models.json")));
    ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly | QIODevice::Truncate));
    catalogue.write(R"([{"Name": "Cart", "Header": "Cart", "HeaderJa": "台車",
        "Parameters": {"Properties": [{"Name": "Speed", "Header": "Speed [m/s]", "HeaderJa": "速度[m/s]"}]}}])");
    catalogue.close();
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
        EXPECT_EQ(served.dump().find("HeaderJa"), std::string::npos) << query.toStdString();
    }
}

} // namespace
} // namespace quorvik::service::testing
