// What the service keeps of the projects it is sent: batches of rows, texts, user names, picture ids and exports.

#include "local_service_fixture.h"

#include "base/deflate.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <nlohmann/json.hpp>

namespace quorvik::service::testing {
namespace {

// Sends projects, batches, exports and imports to the service and compares the answers with what
// the store then holds. Most tests save over HTTP as alice and read back either by another request
// or directly through `Server->Projects()`, which also serves to plant records that a request
// could not make. The tests of data from earlier versions stop the server, rewrite rows through a
// connection of their own and start it again on the same file. Pictures run through many of the
// tests: a document sends their bytes as Base64 and gets back an id, which later saves, exports
// and imports have to resolve.
TEST_F(LocalServiceTest, ARefusedBatchChangesNothing)
{
    Server->Projects().AddUser("bob", PasswordOf("bob"));
    local_service::ProjectRecord bobs;
    bobs.Owner = "bob";
    bobs.Name = "Bob's";
    bobs.Document = "{}";
    const int others = Server->Projects().InsertProject(bobs);
    const int own = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Own"})").Body.toStdString())["id"];
    // Both helpers ask the store anew at each call, so they show what was kept and not what a
    // request answered.
    auto name = [&] { return Server->Projects().FindProject(own)->Name; };
    auto count = [&] { return Server->Projects().VisibleProjects("alice").size(); };

    // A number past the range of an id names no project, not the one it wraps around to.
    const std::string wrapped = Json::array({{{"Id", (std::int64_t(1) << 32) + own}, {"Name", "Wrapped"}}}).dump();
    // With an own id of 2 the row says 4,294,967,298, whose low 32 bits are 2 again. Cut to an
    // int, it would rename the user's own project.
    EXPECT_EQ(Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(wrapped)).Status, 400);
    // The second row is another user's private project: the first is not renamed either.
    const std::string rows =
        Json::array({{{"Id", own}, {"Name", "Renamed"}, {"Access", 0}}, {{"Id", others}, {"Name", "Other"}}}).dump();
    // The first row is valid by itself, so it must not be stored before the second has been
    // checked, or must be undone. A project the user may not see answers 404, as if it did not
    // exist.
    EXPECT_EQ(Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(rows)).Status, 404);
    EXPECT_EQ(name(), "Own");

    // Taken after the refused batches, so that the comparison below covers the import alone.
    const std::size_t before = count();
    const std::string file = Json{{"format", "quorvik-export"},
                                  {"projects", {{{"document", {{"name", "Good"}}}}, {{"document", {{"name", " "}}}}}}}
                                 .dump();
    const std::string packed = Deflate(file, DeflateFrame::Gzip);
    // The blank name of the second document refuses the whole file; "Good", which comes before it,
    // must not stay behind as a new project.
    EXPECT_EQ(Send("POST", "/api/v1/Projects/Import", QByteArray(packed.data(), qsizetype(packed.size()))).Status, 400);
    EXPECT_EQ(count(), before);
}

TEST_F(LocalServiceTest, ABatchThatNamesAProjectTwiceStoresItOnceWithItsRowsInOrder)
{
    // Stored once a row, a small batch that named one large project many times would read and write it as often.
    const int first = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "First"})").Body.toStdString())["id"];
    const int second = Json::parse(Send("POST", "/api/v1/Projects", R"({"name": "Second"})").Body.toStdString())["id"];
    // The three rows of the first project merge field by field, a later value replacing an earlier
    // one: the name goes from "Renamed" to "Last", the description becomes "Later" and the access
    // stays 1, since no later row names it. The second project's row stands between them to show
    // that the rows need not be adjacent.
    const std::string rows = Json::array({{{"Id", first}, {"Name", "Renamed"}, {"Access", 1}},
                                          {{"Id", second}, {"Desc", "Described"}},
                                          {{"Id", first}, {"Desc", "Later"}},
                                          {{"Id", first}, {"Name", "Last"}}})
                                 .dump();
    const Answer saved = Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(rows));
    ASSERT_EQ(saved.Status, 200);
    const Json answer = Json::parse(saved.Body.toStdString());
    // One answer for each row sent, not for each project stored: four rows, two projects.
    ASSERT_EQ(answer.size(), 4u);
    // Every row of a project answers what was stored of it, the changes of all its rows.
    EXPECT_EQ(answer[0], answer[2]);
    EXPECT_EQ(answer[0], answer[3]);
    EXPECT_EQ(answer[0]["Name"], "Last");
    EXPECT_EQ(answer[0]["Desc"], "Later");
    EXPECT_EQ(answer[0]["Access"], 1);
    EXPECT_EQ(answer[1]["Desc"], "Described");
    // The document spells its keys in lower case and the rows in upper case; both have to tell the
    // same merged result.
    const Json stored = Json::parse(Send("GET", QStringLiteral("/api/v1/Projects/%1").arg(first)).Body.toStdString());
    EXPECT_EQ(stored["name"], "Last");
    EXPECT_EQ(stored["desc"], "Later");
    EXPECT_EQ(stored["access"], 1);
    // The time in the answer is that of the stored document, as it must be when all rows go into
    // one write.
    EXPECT_EQ(stored["updated"], answer[0]["Updated"]);
}

TEST_F(LocalServiceTest, ABatchWithSeveralFaultsIsRefusedForTheFirstRowThatHasOne)
{
    Server->Projects().AddUser("bob", PasswordOf("bob"));
    // Puts bob's projects straight into the store with the access wanted, so that alice's batches
    // meet one she cannot see, one she can read and one she can change.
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
    // In the first batch the hidden project of row two wins over the blank name in row three,
    // though row three belongs to the project of row one. In the fifth the blank name of row one
    // is no fault, because row three replaces it with "Named", so the hidden project is reported.
    // In the sixth the blank name comes last for its project and is reported ahead of row three.
    const struct
    {
        // Held as JSON so that a batch can contain a row that is no object, as the last one does.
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
    // The batches share one store without a reset between them, so the two checks after the loop
    // cover what any of them might have left.
    for (const auto& batch : batches) {
        const Answer refused = Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(batch.rows.dump()));
        EXPECT_EQ(refused.Status, batch.status) << batch.rows;
        EXPECT_EQ(Json::parse(refused.Body.toStdString()).value("message", ""), batch.message) << batch.rows;
    }
    EXPECT_EQ(Server->Projects().FindProject(own)->Name, "Own");
    // Alice may write to this project, so the name "C" in the third batch would have been stored
    // if its rows were applied one by one.
    EXPECT_EQ(Server->Projects().FindProject(writable)->Name, "Bob's");
}

TEST_F(LocalServiceTest, TextsAreStoredAsTheyCame)
{
    // A leading byte-order mark, the noncharacters U+FFFF and U+FFFE, a NUL and a path.
    const std::string name = "\xEF\xBB\xBFPress \xEF\xBF\xBF line";
    // The length of 12 is needed: built from the literal alone, the string would end before the
    // NUL, after five bytes. The mark takes three bytes, and " a\0b/../c" the other nine.
    const std::string desc = std::string("\xEF\xBF\xBE a\0b/../c", 12);
    const std::string body = Json{{"name", name}, {"desc", desc}, {"tags", {name}}}.dump();
    const Answer saved = Send("POST", "/api/v1/Projects", QByteArray::fromStdString(body));
    ASSERT_EQ(saved.Status, 200);
    const int id = Json::parse(saved.Body.toStdString())["id"];

    // The list and the document are read separately, because a text could come through one of them
    // intact and be altered in the other.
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
    // The server is stopped first, so that the rows change while it does not have the store open.
    StopServer();
    {
        // Earlier versions bound every text as a QString, which SQLite keeps as text rather than bytes.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("earlier"));
        database.setDatabaseName(Options.DatabasePath);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        // Just the three columns of the list are rewritten. The new texts are nowhere else, so the
        // row read after the restart must come from these columns.
        ASSERT_TRUE(query.prepare(QStringLiteral("UPDATE projects SET name = ?, descr = ?, tags = ? WHERE id = ?")));
        query.addBindValue(QStringLiteral("Säge 日本"));
        query.addBindValue(QStringLiteral("a\u00e9b"));
        query.addBindValue(QStringLiteral(R"(["Zelle 1"])"));
        query.addBindValue(id);
        ASSERT_TRUE(query.exec());
        database.close();
    }
    // Done after the block, when the query and the database object that used the connection are
    // gone.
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
    // Adding the marked name must neither replace alice's password nor let the new one open her
    // account: the two names differ by three leading bytes alone.
    EXPECT_TRUE(store.CheckPassword("alice", PasswordOf("alice")));
    EXPECT_FALSE(store.CheckPassword("alice", "marked-password"));
    EXPECT_TRUE(store.CheckPassword(marked, "marked-password"));
    const std::vector<std::string> users = store.Users();
    EXPECT_NE(std::find(users.begin(), users.end(), marked), users.end());

    auto client = Connect(false);
    // The name now makes the whole way through the client and the sign-in, where a text conversion
    // could drop a leading byte-order mark.
    ASSERT_TRUE(Await(client->LoginAsync(marked, "marked-password")));
    EXPECT_EQ(client->LoginUserName(), marked);
    local_service::ProjectRecord record;
    record.Owner = marked;
    record.Name = "Marked";
    record.Document = "{}";
    store.InsertProject(record);
    // Ownership compares the same bytes: the project belongs to the marked name, and alice's list
    // stays empty.
    EXPECT_EQ(store.VisibleProjects(marked).at(0).Owner, marked);
    EXPECT_TRUE(store.VisibleProjects("alice").empty());

    // Noncharacters too, in a name and in a password, through the sign-in form as well.
    const std::string odd = "a\xEF\xBF\xBE"
                            "b";
    // Here the escape ends the literal. The name above is written in two pieces because "b" is a
    // hexadecimal digit and would be read as part of the escape before it.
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
        // All three places are needed: `users` for the password, `tokens` so that the sign-in made
        // before the restart still leads to the renamed user, and `projects` so that the project
        // stays hers.
        for (const auto& [table, column] : {std::pair{"users", "name"}, {"tokens", "user"}, {"projects", "owner"}}) {
            QSqlQuery query(database);
            // SQL cannot bind the names of tables and columns, so these are put into the text; the
            // user names are bound as QString values, which is the point of the test.
            ASSERT_TRUE(query.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, column)));
            query.addBindValue(QStringLiteral("J\u00fcrgen"));
            query.addBindValue(QStringLiteral("alice"));
            // An UPDATE that matches no row succeeds too; that the rename took hold is shown by
            // the checks after the restart.
            ASSERT_TRUE(query.exec()) << table;
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));
    StartServer();

    EXPECT_TRUE(Server->Projects().CheckPassword("J\u00fcrgen", PasswordOf("alice")));
    // Sent with the credentials from before the restart, so it passes only if the token's user was
    // read back correctly.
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
    // If its picture has the id 2, the document names 4,294,967,298. Cut to an int that is 2, a
    // picture that exists and belongs to this very project, so a check of ownership would not
    // notice the mistake.
    const std::int64_t beyond = (std::int64_t(1) << 32) + store.InsertPicture(record.Id, "its own");
    record.Document = Json{{"name", "Old"}, {"layouts", {{{"background", {{"id", beyond}}}}}}}.dump();
    // Written directly to the store, as a stored document that already holds such an id.
    store.UpdateProject(record);

    const Answer exported = Send("GET", QStringLiteral("/api/v1/Projects/Export/%1,%2").arg(first).arg(record.Id));
    ASSERT_EQ(exported.Status, 200);
    const Json file = Json::parse(Inflate(std::string_view(exported.Body.constData(), exported.Body.size()),
                                          DeflateFrame::Gzip, std::size_t(1) << 20));
    // The export lists pictures by their id as a decimal string, with the bytes in Base64 again.
    // The second project gets an empty object, while its document keeps the number as it was
    // stored.
    EXPECT_EQ(file["projects"][0]["pictures"], Json({{std::to_string(firstPicture), picture}}));
    EXPECT_EQ(file["projects"][1]["pictures"], Json::object());
    EXPECT_EQ(file["projects"][1]["document"]["layouts"][0]["background"]["id"], beyond);
    const std::string renamed = Json::array({{{"Id", record.Id}, {"Name", "Renamed"}}}).dump();
    // A project with such an id must remain editable: renaming it may not fail over a picture it
    // never touches.
    EXPECT_EQ(Send("PUT", "/api/v1/Projects", QByteArray::fromStdString(renamed)).Status, 200);

    // The exported file goes back in unchanged, so export and import must agree on the missing
    // picture.
    const Answer imported = Send("POST", "/api/v1/Projects/Import", exported.Body);
    ASSERT_EQ(imported.Status, 200);
    const Json rows = Json::parse(imported.Body.toStdString());
    const Json copy = Json::parse(store.FindProject(rows.at(0)["Id"])->Document)["layouts"][0]["background"];
    // Looked up by the id in the imported document, which shows that the copy's id leads to stored
    // bytes.
    EXPECT_EQ(store.FindPicture(copy["id"])->second, "picture bytes");
    // An id for which the file brings no picture becomes 0 in the copy, so that it cannot point at
    // some picture already in the store.
    EXPECT_EQ(Json::parse(store.FindProject(rows.at(1)["Id"])->Document)["layouts"][0]["background"]["id"], 0);
}

TEST_F(LocalServiceTest, APictureThatTheDocumentNoLongerNamesIsRemoved)
{
    // A background sent with its bytes and without its id was stored as another picture at every save, and the ones
    // before it were kept for as long as the project.
    const auto save = [&](int id, const Json& background) {
        Json layout{{"name", "Hall"}};
        if (!background.is_null())
            layout["background"] = background;
        const Json document{{"name", "Pictured"}, {"layouts", Json::array({layout})}};
        const Answer answer =
            Send("PUT", QStringLiteral("/api/v1/Projects/%1").arg(id), QByteArray::fromStdString(document.dump()));
        EXPECT_EQ(answer.Status, 200);
        return Json::parse(answer.Body.toStdString())["layouts"][0].value("background", Json::object()).value("id", 0);
    };
    const Json first{{"name", "Pictured"}};
    const int id =
        Json::parse(Send("POST", "/api/v1/Projects", QByteArray::fromStdString(first.dump())).Body.toStdString())["id"];
    const auto bytes = [](const char* text) { return QByteArray(text).toBase64().toStdString(); };
    const int one = save(id, {{"data", bytes("one")}});
    const int two = save(id, {{"data", bytes("two")}});
    local_service::Store& store = Server->Projects();
    // The second save named no id, so its bytes became a new picture and the first one lost the
    // last document that named it.
    EXPECT_FALSE(store.FindPicture(one));
    EXPECT_EQ(store.FindPicture(two)->second, "two");
    // Named by its id alone, or with new bytes, it is kept; with the background gone, it goes.
    EXPECT_EQ(save(id, {{"id", two}}), two);
    // Id and bytes together replace the content in place: the id stays `two`, and the check below
    // finds "three" under it.
    EXPECT_EQ(save(id, {{"id", two}, {"data", bytes("three")}}), two);
    EXPECT_EQ(store.FindPicture(two)->second, "three");
    save(id, nullptr);
    EXPECT_FALSE(store.FindPicture(two));
    // Another project's pictures are no business of this one's save.
    const Json other{{"name", "Other"}, {"layouts", {{{"background", {{"data", bytes("other")}}}}}}};
    const int otherPicture = Json::parse(Send("POST", "/api/v1/Projects", QByteArray::fromStdString(other.dump()))
                                             .Body.toStdString())["layouts"][0]["background"]["id"];
    // The id belongs to another project, so the bytes are stored under a new one. Taking the id at
    // its word would overwrite the other project's picture with "mine".
    EXPECT_NE(save(id, {{"id", otherPicture}, {"data", bytes("mine")}}), otherPicture);
    EXPECT_EQ(store.FindPicture(otherPicture)->second, "other");
}

TEST_F(LocalServiceTest, AProjectThatNamesAnotherProjectsPictureByItsIdKeepsItOfItsOwn)
{
    // A copy saved before its picture had come named the original's picture, which went when the original was saved
    // with another, or deleted.
    const auto save = [&](const Json& document, std::optional<int> id = std::nullopt) {
        const Answer answer =
            id ? Send("PUT", QStringLiteral("/api/v1/Projects/%1").arg(*id), QByteArray::fromStdString(document.dump()))
               : Send("POST", "/api/v1/Projects", QByteArray::fromStdString(document.dump()));
        EXPECT_EQ(answer.Status, 200);
        return Json::parse(answer.Body.toStdString());
    };
    const auto pictured = [](const char* name, const Json& background) {
        return Json{{"name", name}, {"layouts", Json::array({Json{{"name", "Hall"}, {"background", background}}})}};
    };
    const auto pictureOf = [](const Json& document) { return document["layouts"][0]["background"].value("id", 0); };
    const Json original = save(pictured("Original", {{"data", QByteArray("plan").toBase64().toStdString()}}));
    const Json copy = save(pictured("Copy", {{"id", pictureOf(original)}}));
    // Naming a picture of a project she can see gives the copy a picture of its own, under another
    // id.
    EXPECT_NE(pictureOf(copy), pictureOf(original));
    // Both ways of losing the original's picture follow: first a save with other bytes and no id,
    // then the deletion of the project. The copy must still serve "plan" afterwards.
    save(pictured("Original", {{"data", QByteArray("new plan").toBase64().toStdString()}}), original["id"].get<int>());
    EXPECT_EQ(Send("DELETE", QStringLiteral("/api/v1/Projects/%1").arg(original["id"].get<int>())).Status, 200);
    EXPECT_EQ(Send("GET", QStringLiteral("/api/v1/ImageDatas/%1").arg(pictureOf(copy))).Body, "plan");
    // A picture of a project that the user may not see is not hers to take.
    std::unique_ptr<QVKService> bob = SignIn("bob", false);
    // Sent with bob's own token and key, since the fixture's Send() acts for alice.
    const Json hidden =
        Json::parse(Await(send("POST", QUrl(Address.toString() + "/api/v1/Projects"),
                               {{"Authorization", bob->Policy().Token->Authorization()},
                                {"X-API-KEY", QByteArray::fromStdString(*bob->Policy().ApiKey)}},
                               QByteArray::fromStdString(
                                   pictured("Bob's", {{"data", QByteArray("his").toBase64().toStdString()}}).dump())))
                        .Body.toStdString());
    // The save itself succeeds, but the id is answered as 0: alice gets neither bob's picture nor
    // a copy of its bytes.
    EXPECT_EQ(pictureOf(save(pictured("Taken", {{"id", pictureOf(hidden)}}))), 0);
    EXPECT_EQ(Server->Projects().FindPicture(pictureOf(hidden))->second, "his");
}

TEST_F(LocalServiceTest, AnExportHoldsEachProjectOnceAndNoMoreThanAnImportTakes)
{
    StopServer();
    // 65,536 bytes. It is set between stop and start so that the new server runs with it.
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
        // A refused export has no file to unpack, so "{}" stands in for it and keeps the parse
        // from throwing.
        const std::string text =
            answer.Status == 200 ? Inflate(answer.Body.toStdString(), DeflateFrame::Gzip, 1 << 20) : "{}";
        return std::pair(answer.Status, Json::parse(text));
    };

    // Named three times, it goes once, as it is stored, with its picture.
    const auto [status, file] = exported(QStringLiteral("%1,%1,%1").arg(small));
    ASSERT_EQ(status, 200);
    ASSERT_EQ(file["projects"].size(), 1u);
    // The exported document must be the one a GET answers, picture id included, because that id is
    // the key into `pictures`.
    EXPECT_EQ(file["projects"][0]["document"],
              Json::parse(Send("GET", QStringLiteral("/api/v1/Projects/%1").arg(small)).Body.toStdString()));
    const int pictureId = file["projects"][0]["document"]["layouts"][0]["background"]["id"];
    EXPECT_EQ(file["projects"][0]["pictures"][std::to_string(pictureId)], picture.toBase64().toStdString());
    EXPECT_EQ(exported(QStringLiteral("%1,%2").arg(large).arg(small)).first, 200);
    // The project holds 40,960 characters of text. Counted twice it would come to 81,920 and pass
    // the limit of 65,536; named twice but written once, it fits.
    EXPECT_EQ(exported(QStringLiteral("%1,%1").arg(large)).first, 200);

    // Twice as much could not be imported again.
    const int another = save({{"name", "Another"}, {"desc", std::string(40 << 10, 'y')}});
    // Two different projects of 40,960 characters do need 81,920, so the export is refused instead
    // of making a file that an import would turn down.
    EXPECT_EQ(exported(QStringLiteral("%1,%2").arg(large).arg(another)).first, 400);
    // An id that names no project refuses the whole export, even though the other one exists and
    // would fit.
    EXPECT_EQ(exported(QStringLiteral("%1,%2").arg(large).arg(large + 1000)).first, 404);
}

} // namespace
} // namespace quorvik::service::testing
