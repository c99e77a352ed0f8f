#include "service_fixture.h"

#include <QFile>

#include <sys/stat.h>

namespace quorvik::service::testing {
namespace {

using local_service::Store;

class StoreTest : public ServiceTest
{
protected:
    static unsigned modeOf(const QString& path)
    {
        struct stat status = {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 0777 : 0;
    }

    /// What a local user who may read them finds in the store's file and its journal.
    QByteArray storedBytes() const
    {
        QByteArray bytes;
        for (const char* suffix : {"", "-wal"}) {
            QFile file(Options.DatabasePath + suffix);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }
};

TEST_F(StoreTest, TheStoreItsJournalAndItsFolderAreTheUsersAlone)
{
    const QString journalSuffixes[] = {"", "-wal", "-shm"};
    for (const QString& suffix : journalSuffixes)
        EXPECT_EQ(modeOf(Options.DatabasePath + suffix), 0600u) << suffix.toStdString();

    // A store made where no folder is yet makes that folder the user's alone.
    const QString folder = Folder.filePath("made/here");
    {
        Store made(folder + "/projects.sqlite");
        made.SetSetting("touched", "1");
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(folder + "/projects.sqlite"), 0600u);
    }

    // One made by an earlier version for every user to read is taken back, journal and all.
    StopServer();
    for (const QString& suffix : journalSuffixes)
        ::chmod(QFile::encodeName(Options.DatabasePath + suffix).constData(), 0644);
    StartServer();
    for (const QString& suffix : journalSuffixes)
        EXPECT_EQ(modeOf(Options.DatabasePath + suffix), 0600u) << suffix.toStdString();
    EXPECT_TRUE(Server->Projects().CheckPassword("alice", PasswordOf("alice")));

    // The service's own data folder, made readable by an earlier version, likewise.
    const QString data = Folder.filePath("data");
    ASSERT_TRUE(QDir().mkpath(data));
    ::chmod(QFile::encodeName(data).constData(), 0755);
    local_service::MakePrivateFolder(data);
    EXPECT_EQ(modeOf(data), 0700u);
}

TEST_F(StoreTest, ADeletedProjectLeavesNoneOfItsBytesInTheStore)
{
    Store& store = Server->Projects();
    const QByteArray document = R"({"desc":")" + QByteArray("forget this line ").repeated(8000) + R"("})";
    const QByteArray picture = QByteArray("forget this picture ").repeated(4000);
    local_service::ProjectRecord record;
    record.Owner = "alice";
    record.Name = "Confidential line";
    record.Document = document.toStdString();
    const int id = store.InsertProject(record);
    store.InsertPicture(id, picture);
    ASSERT_TRUE(storedBytes().contains("forget this line"));
    ASSERT_TRUE(storedBytes().contains("forget this picture"));

    store.DeleteProject(id);
    EXPECT_FALSE(store.FindProject(id));
    const QByteArray left = storedBytes();
    EXPECT_FALSE(left.contains("forget this line"));
    EXPECT_FALSE(left.contains("forget this picture"));
    EXPECT_FALSE(left.contains("Confidential line"));
}

} // namespace
} // namespace quorvik::service::testing
