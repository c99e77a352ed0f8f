// The store's files on the disk: its journal, the bytes of deleted projects, a disk that refuses or is full, and
// their rights.

#include "local_service_fixture.h"

#include "full_disk.h"
#include "service_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <tuple>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

namespace quorvik::service::testing {
namespace {

// Saves and deletes projects over HTTP, then checks what the SQLite file and its "-wal" journal
// hold on the disk, how a refused write is answered and which rights the files get. The two tests
// of a refused write take the same path: store a small document, take the room away, expect an
// error with its message, read the old document back and save again once there is room. Some tests
// use the fixture's own server; those built on ServiceProgram run the service as a program, so
// that a limit or an environment can be given to it alone.
TEST_F(ListenerTest, TheJournalIsEmptiedOnceALargeSaveHasBeenStored)
{
    const QString journal = Options.DatabasePath + QStringLiteral("-wal");
    // Large enough that reading it takes longer than it takes to open the store.
    const Answer stored =
        Send("POST", "/api/v1/Projects",
             QByteArray::fromStdString(Json{{"name", "Large"}, {"desc", std::string(8 << 20, 'x')}}.dump()));
    ASSERT_EQ(stored.Status, 200);
    // A checkpoint by itself copies the journal's pages into the database and leaves the journal
    // at its length, so a size of 0 takes a truncation or the file's removal. A new QFileInfo at
    // each turn keeps a cached size out of the check.
    EXPECT_TRUE(WaitUntil([&] { return QFileInfo(journal).size() == 0; }, 10s))
        << QFileInfo(journal).size() << " bytes stay in the journal";
    // The emptied journal must have handed its content over: the project still counts.
    EXPECT_EQ(Json::parse(Send("GET", "/api/v1/Projects/Summary").Body.toStdString())["MyProjects"], 1);
}

TEST_F(ListenerTest, ADeletedProjectLeavesTheStoreAlsoWhenAReaderHeldTheJournalMeanwhile)
{
    const QByteArray secret = QByteArray("forget this line ").repeated(4000);
    const Answer saved =
        Send("POST", "/api/v1/Projects", QByteArray::fromStdString(Json{{"name", "Gone"}, {"desc", secret}}.dump()));
    ASSERT_EQ(saved.Status, 200);
    const int id = Json::parse(saved.Body.toStdString())["id"];
    // Deleted content can linger in the database's free pages as well as in the journal's old
    // frames, so both files are searched. A file that cannot be opened adds nothing.
    const auto storedBytes = [&] {
        QByteArray bytes;
        for (const char* suffix : {"", "-wal"}) {
            QFile file(Options.DatabasePath + suffix);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    };
    {
        // Someone reads what the journal held before the deletion while it is made.
        const QString name = QStringLiteral("reader");
        {
            QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            reader.setDatabaseName(Options.DatabasePath);
            ASSERT_TRUE(reader.open());
            QSqlQuery reading(reader);
            ASSERT_TRUE(reading.exec(QStringLiteral("BEGIN")));
            // BEGIN alone takes no snapshot in SQLite; the first read does. Without this SELECT
            // the reader would hold nothing back while the project is deleted.
            ASSERT_TRUE(reading.exec(QStringLiteral("SELECT count(*) FROM projects")) && reading.next());
            // With a write-ahead journal a reader does not block a writer, so the deletion
            // succeeds at once although the old pages are still in use.
            EXPECT_EQ(Send("DELETE", "/api/v1/Projects/" + QString::number(id)).Status, 200);
            reading.finish();
            EXPECT_TRUE(reading.exec(QStringLiteral("ROLLBACK")));
            reader.close();
        }
        // Qt wants the connection's QSqlDatabase and QSqlQuery objects gone before the connection
        // is removed, hence the inner block around them.
        QSqlDatabase::removeDatabase(name);
    }
    EXPECT_EQ(Send("GET", "/api/v1/Projects/" + QString::number(id)).Status, 404);
    // Polled rather than checked once, since the old bytes can be cleared from the journal only
    // after the reader has let go of its snapshot.
    EXPECT_TRUE(WaitUntil([&] { return !storedBytes().contains("forget this line"); }, 5s));
}

TEST(ListenerProgramTest, ASaveThatTheDiskRefusesSaysSoAndKeepsWhatWasStored)
{
    QTemporaryDir folder;
    ServiceProgram program(folder);
    ASSERT_TRUE(program.AddUser("alice", "alice-password"));
    // 2 MiB, or 2,097,152 bytes: enough for the user and the small project, too little for the
    // large save.
    constexpr rlim_t ROOM = 2 << 20;
    const QUrl address(QString::fromStdString(program.Start(std::nullopt, ROOM)));
    auto alice = std::make_unique<QVKService>(address.toString().toStdString(), std::nullopt, -1, true, false);
    Await(alice->Initialization());
    ASSERT_TRUE(Await(alice->LoginAsync("alice", "alice-password")));
    // These requests go past the client, so they carry its credentials themselves. Token and key
    // are dereferenced, which relies on the sign-in asserted above.
    const QList<QPair<QByteArray, QByteArray>> signature{
        {"Authorization", alice->Policy().Token->Authorization()},
        {"X-API-KEY", QByteArray::fromStdString(*alice->Policy().ApiKey)}};
    const auto save = [&](const QString& path, const QByteArray& document) {
        return Await(send("PUT", QUrl(address.toString() + path), signature, document));
    };
    const Answer first = Await(send("POST", QUrl(address.toString() + "/api/v1/Projects"), signature,
                                    R"({"name": "Kept", "desc": "as it was"})"));
    ASSERT_EQ(first.Status, 200);
    const QString path = "/api/v1/Projects/" + QString::number(Json::parse(first.Body.toStdString()).value("id", 0));

    // More than a file may grow by.
    const QByteArray large = R"({"name": "Kept", "desc": ")" + QByteArray(3 << 20, '\0').toBase64() + R"("})";
    // 3 MiB of zero bytes become 4,194,304 Base64 characters, twice ROOM. A refusal by the file
    // limit answers 500, whereas a full disk answers 507.
    const Answer refused = save(path, large);
    EXPECT_EQ(refused.Status, 500);
    EXPECT_EQ(Json::parse(refused.Body.toStdString()).value("message", ""),
              "The projects' store could not be written to its disk: the change was not saved.");
    const Answer kept = Await(send("GET", QUrl(address.toString() + path), signature, {}));
    ASSERT_EQ(kept.Status, 200);
    EXPECT_EQ(Json::parse(kept.Body.toStdString()).value("desc", ""), "as it was");

    // Once there is room, the same save is kept.
    ASSERT_TRUE(program.SetFileBytes(RLIM_INFINITY));
    // The program has kept running, so this also shows that the failed write left its store
    // usable.
    EXPECT_EQ(save(path, large).Status, 200);
    alice->Logoff();
    AwaitHubFarewells();
}

TEST_F(LocalServiceTest, AChangeThatTheFullDiskHasNoRoomForSaysSoAndNoneOfItIsKept)
{
    const Answer first = Send("POST", "/api/v1/Projects", R"({"name": "Kept", "desc": "as it was"})");
    ASSERT_EQ(first.Status, 200);
    const int id = Json::parse(first.Body.toStdString()).value("id", 0);
    const QString path = QStringLiteral("/api/v1/Projects/%1").arg(id);
    const QByteArray changed = R"({"name": "Kept", "desc": "changed"})";
    const QByteArray large = R"({"name": "Kept", "desc": ")" + QByteArray(1 << 20, 'x') + R"("})";
    const QByteArray rows = QByteArray::fromStdString(Json::array({{{"Id", id}, {"Desc", "changed"}}}).dump());
    {
        // The disk counts as full for as long as this object lives; the closing brace gives the
        // room back for the last save.
        const FullDisk full;
        // A small save, a large one and a batch of rows each go to a thread of their own, with a connection of its own.
        for (const auto& [method, target, body] : {std::tuple("PUT", path, changed), std::tuple("PUT", path, large),
                                                   std::tuple("PUT", QStringLiteral("/api/v1/Projects"), rows),
                                                   std::tuple("POST", QStringLiteral("/api/v1/Projects"), changed)}) {
            const Answer refused = Send(method, target, body);
            EXPECT_EQ(refused.Status, 507) << method << " " << target.toStdString();
            EXPECT_EQ(Json::parse(refused.Body.toStdString()).value("message", ""),
                      "The disk that holds the projects is full: the change was not saved.");
        }
        EXPECT_TRUE(full.Refused());
        // Reading must still work while the disk is full, and must find the document from before
        // all four refusals.
        const Answer kept = Send("GET", path);
        ASSERT_EQ(kept.Status, 200);
        EXPECT_EQ(Json::parse(kept.Body.toStdString()).value("desc", ""), "as it was");
    }
    // One project means that the refused POST left no row behind.
    EXPECT_EQ(Server->Projects().VisibleProjects("alice").size(), 1u);
    // Once there is room, the same save is kept.
    EXPECT_EQ(Send("PUT", path, large).Status, 200);
}

TEST(ListenerProgramTest, TheServicesOwnStoreAndItsFolderAreTheUsersAlone)
{
    QTemporaryDir home;
    const QString data = home.filePath("data/quorvik-service");
    ASSERT_TRUE(QDir().mkpath(data));
    // Rights of 0755 on a folder that exists beforehand: the program has to narrow them, not
    // merely create the folder with the right ones.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QProcess adding;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    adding.setProcessEnvironment(environment);
    adding.start(ServiceProgram::Program(), {"--examples", home.filePath("none"), "--add-user", "alice"});
    adding.write("alice-password\n");
    // The password goes in through standard input; closing the channel gives the program an end of
    // input, so it cannot wait for more.
    adding.closeWriteChannel();
    ASSERT_TRUE(adding.waitForFinished());
    ASSERT_EQ(adding.exitCode(), 0) << adding.readAllStandardError().toStdString();
    // Qt reports the owner's rights a second time as those of the current user, so 0700 appears as
    // six flags here and 0600 as four below.
    EXPECT_EQ(QFile::permissions(data), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                            QFile::WriteUser | QFile::ExeUser);
    EXPECT_EQ(QFile::permissions(data + "/projects.sqlite"),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

} // namespace
} // namespace quorvik::service::testing
