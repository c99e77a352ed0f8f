/*
 * Saves and opens project folders in temporary directories and checks what is on the disk
 * afterwards: contents, message keys and hidden file names. Many failing saves start from files
 * holding the text "old", so that a change shows. Scoped objects make the system refuse room,
 * syncs, locks or a placement while one Write runs, and end before the checks. A save writes and
 * syncs picture and document first, then puts the picture in place and after it the document, each
 * from a file of its own beside the target. Such files left by a cut-off save have to go at the
 * next save or opening.
 */
#include "app/shell/cleansing_project.h"
#include "app/shell/project_folder.h"
#include "app/shell/replacing_file.h"
#include "disk_room.h"
#include "models/document/document.h"
#include "refused_calls.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

#include <climits>
#include <csignal>

#include <fcntl.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvik::app {
namespace {

// Encodes in memory. The same size, colour and format give the same bytes, so a test can compare a
// saved picture with a fresh call instead of keeping a sample. Another format lets a test put
// foreign data under a PNG name.
QByteArray pngOf(QSize size, Qt::GlobalColor colour, const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The picture belongs to the hall, which the tests reach as the first layout; they clear it there
// when a save should write the document alone. The id 17 is set so that a test can see whether a
// save removed it or left it.
Ref<models::Project> projectWithPicture()
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 13);
    Ref<models::Project> project = factory.Build();
    auto background = MakeRef<models::ImageInfo>();
    const QByteArray png = pngOf({4, 2}, Qt::red);
    background->SetData(Bytes(png.begin(), png.end()));
    factory.Hall().SetBackground(background);
    project->SetId(17);
    return project;
}

// A file that is missing or cannot be opened gives empty bytes, so a comparison with "old" also
// proves that the file is there.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ProjectFolders, AFolderHoldsTheDocumentWithoutIdAgentModelsOrPictureBytes)
{
    QTemporaryDir parent;
    const QString folder = QDir(parent.path()).filePath(QStringLiteral("Line1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Ref<models::Project> project = projectWithPicture();

    // SaveAs returns a failure or nothing, so false means that it worked. It also changes the
    // project passed in: the id 17 is dropped, and the name "Line" becomes "Line1", the last part
    // of the folder's path.
    ASSERT_FALSE(ProjectFolder::SaveAs(folder, *project));
    EXPECT_FALSE(project->Id());
    EXPECT_EQ(project->Name(), models::OptionalText("Line1"));

    const QByteArray json = contentOf(QDir(folder).filePath(QStringLiteral("project.json")));
    const QJsonObject document = QJsonDocument::fromJson(json).object();
    // The id is looked up at the top level only, while the next two are searched for in the raw
    // text, so they may not appear at any depth. The quotes keep the last search to a member's
    // name.
    EXPECT_FALSE(document.contains(QStringLiteral("id")));
    EXPECT_FALSE(json.contains("agentModel"));
    EXPECT_FALSE(json.contains("\"data\""));
    EXPECT_EQ(contentOf(QDir(folder).filePath(QStringLiteral("background.png"))), pngOf({4, 2}, Qt::red));

    // A renamed folder gives its name to the project, and the picture comes back.
    const QString renamed = QDir(parent.path()).filePath(QStringLiteral("Line2"));
    ASSERT_TRUE(QDir().rename(folder, renamed));
    const ProjectFolder::ReadResult read = ProjectFolder::Read(renamed, {});
    // The message after the assertion is evaluated only when it fails, which is when there is a
    // failure to read the detail from.
    ASSERT_TRUE(read.project) << read.failure->detail.toStdString();
    EXPECT_FALSE(read.backgroundFailure);
    EXPECT_EQ(read.project->Name(), models::OptionalText("Line2"));
    EXPECT_FALSE(read.project->Id());
    const auto& data = read.project->Layouts()[0]->Background()->Data();
    ASSERT_TRUE(data);
    EXPECT_EQ(QImage::fromData(QByteArray(reinterpret_cast<const char*>(data->data()), data->size())).size(),
              QSize(4, 2));
}

TEST(ProjectFolders, APictureInAnotherFormatIsKeptAsPng)
{
    QTemporaryDir folder;
    QFile bmp(QDir(folder.path()).filePath(QStringLiteral("background.png")));
    ASSERT_TRUE(bmp.open(QIODevice::WriteOnly));
    // The file's name says PNG and its content is BMP, so the format has to be found from the
    // content.
    bmp.write(pngOf({3, 3}, Qt::blue, "BMP"));
    bmp.close();
    const auto png = ProjectFolder::LoadImage(bmp.fileName());
    ASSERT_TRUE(png);
    // The escape ends after 89 because P is no hexadecimal digit; these four bytes open every PNG
    // file.
    EXPECT_TRUE(png->startsWith("\x89PNG"));
}

TEST(ProjectFolders, MissingFilesAndBadDocumentsAreNamed)
{
    QTemporaryDir folder;
    // The folder is still empty here. The detail gives the file's bare name, not its path.
    ProjectFolder::ReadResult read = ProjectFolder::Read(folder.path(), {});
    EXPECT_FALSE(read.project);
    EXPECT_EQ(read.failure->messageKey, QStringLiteral("ProjectsPage__ProjectFileNotFoundMessage"));
    EXPECT_EQ(read.failure->detail, QStringLiteral("project.json"));

    QFile bad(QDir(folder.path()).filePath(QStringLiteral("project.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    // Closing writes out what QFile still holds in its buffer; without it Read could find an empty
    // file and fail for another reason.
    bad.close();
    read = ProjectFolder::Read(folder.path(), {});
    EXPECT_FALSE(read.project);
    EXPECT_EQ(read.failure->messageKey, QStringLiteral("ProjectsPage__LoadProjectFileFailedMessage"));
    // The wording comes from the reader of the document, so the test only asks that there is some.
    EXPECT_FALSE(read.failure->detail.isEmpty());
}

TEST(ProjectFolders, ADocumentThatIsNoFileIsNotFoundRatherThanReadWithoutEnd)
{
    struct Case
    {
        const char* name;
        std::function<bool(const QString&)> make;
    };
    // Opening a pipe that has no writer would wait for one, and reading /dev/zero would never come
    // to an end. The kind of file therefore has to be checked before the document is opened, or
    // this test would hang instead of failing.
    const Case cases[] = {
        {"a pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a device", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }},
    };
    for (const Case& odd : cases) {
        SCOPED_TRACE(odd.name);
        QTemporaryDir folder;
        ASSERT_TRUE(odd.make(QDir(folder.path()).filePath(QStringLiteral("project.json"))));
        const ProjectFolder::ReadResult read = ProjectFolder::Read(folder.path(), {});
        EXPECT_FALSE(read.project);
        ASSERT_TRUE(read.failure);
        EXPECT_EQ(read.failure->messageKey, QStringLiteral("ProjectsPage__ProjectFileNotFoundMessage"));
    }
}

TEST(ProjectFolders, APictureThatIsMissingOnlyLosesThePicture)
{
    QTemporaryDir folder;
    // The document is written together with its picture and then loses it, so it is the document
    // that still tells Read to look for one.
    ASSERT_FALSE(ProjectFolder::Write(folder.path(), *projectWithPicture()));
    QFile::remove(QDir(folder.path()).filePath(QStringLiteral("background.png")));
    const ProjectFolder::ReadResult read = ProjectFolder::Read(folder.path(), {});
    // A lost picture is reported in backgroundFailure and the project is still returned; failure
    // is kept for a document that cannot be used.
    ASSERT_TRUE(read.project);
    EXPECT_EQ(read.backgroundFailure->messageKey, QStringLiteral("ProjectsPage__BackgroundImageFileNotFoundMessage"));
    EXPECT_EQ(read.backgroundFailure->detail, QStringLiteral("background.png"));
}

TEST(ProjectFolders, AFailedSaveChangesNeitherTheFilesNorTheProject)
{
    QTemporaryDir folder;
    const QString document = QDir(folder.path()).filePath(QStringLiteral("project.json"));
    QFile old(document);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A folder where the picture should go: the picture cannot be written.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("background.png")));

    Ref<models::Project> project = projectWithPicture();
    // Taken before the save because a save that works sets a new time. Id, name and time must all
    // stay as they were when the save fails.
    const auto updated = project->UpdatedLong();
    const auto failure = ProjectFolder::SaveAs(folder.path(), *project);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->messageKey, QStringLiteral("ProjectsPage__SaveBackgroundImageFileFailedMessage"));
    // The picture's failure has to stop the save before the document is replaced, or the folder
    // would hold a new document with no picture to go with it.
    EXPECT_EQ(contentOf(document), QByteArray("old"));
    EXPECT_EQ(project->Id(), std::optional<int>(17));
    EXPECT_EQ(project->Name(), models::OptionalText("Line"));
    EXPECT_EQ(project->UpdatedLong(), updated);
}

TEST(ProjectFolders, ASaveThatTheDiskCannotHoldKeepsTheOldFilesWhole)
{
    // The files are far larger than the room left; what did fit must not take the place of the old file.
    struct Case
    {
        const char* name;
        bool withPicture;
        rlim_t room;
        const char* messageKey;
    };
    // Room for the picture but not for the document after it: neither may change.
    const auto pictureRoom = static_cast<rlim_t>(pngOf({4, 2}, Qt::red).size() + 8);
    // A room of 16 bytes cannot hold the picture, since a PNG's signature and header chunk alone
    // take 33, nor can it hold the document. The third case has 8 bytes more than the picture
    // needs: the picture fits, the document does not, and the error must name the document.
    for (const Case& save :
         {Case{"picture", true, 16, "ProjectsPage__SaveBackgroundImageFileFailedMessage"},
          Case{"document", false, 16, "ProjectsPage__SaveProjectFileFailedMessage"},
          Case{"document after its picture", true, pictureRoom, "ProjectsPage__SaveProjectFileFailedMessage"}}) {
        SCOPED_TRACE(save.name);
        QTemporaryDir folder;
        const QString document = QDir(folder.path()).filePath(QStringLiteral("project.json"));
        const QString picture = QDir(folder.path()).filePath(QStringLiteral("background.png"));
        for (const QString& path : {document, picture}) {
            // The file is closed at the end of each round, which puts "old" on the disk before the
            // save begins.
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        Ref<models::Project> project = projectWithPicture();
        if (!save.withPicture)
            project->Layouts()[0]->SetBackground({});

        std::optional<FolderFailure> failure;
        {
            // The limit ends with this block, so the checks below run without it.
            const testing::DiskRoom room(save.room);
            failure = ProjectFolder::Write(folder.path(), *project);
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->messageKey, QString::fromLatin1(save.messageKey));
        EXPECT_FALSE(failure->detail.isEmpty());
        EXPECT_EQ(contentOf(document), QByteArray("old"));
        EXPECT_EQ(contentOf(picture), QByteArray("old"));
        // Hidden files are counted because a save writes under a name that begins with a dot. Two
        // entries mean that the failed save removed its own unfinished files.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

/// A folder holding an old "project.json" and "background.png", each with the text "old".
QString folderWithOldFiles(const QTemporaryDir& folder)
{
    for (const QString& name : {QStringLiteral("project.json"), QStringLiteral("background.png")}) {
        QFile old(QDir(folder.path()).filePath(name));
        // A file that cannot be opened is passed over silently here; the callers' comparisons with
        // "old" would show it.
        if (old.open(QIODevice::WriteOnly))
            old.write("old");
    }
    return folder.path();
}

TEST(ProjectFolders, ASaveThatTheSystemCannotKeepLeavesTheOldFilesWhole)
{
    // The bytes are written, but the folder, a network one say, then says it could not keep them.
    struct Case
    {
        const char* name;
        bool withPicture;
        // How many syncs succeed before one is refused: 0 refuses the first, 1 lets the picture's
        // through and refuses the document's.
        int syncsPassing;
        const char* messageKey;
    };
    for (const Case& save :
         {Case{"document", false, 0, "ProjectsPage__SaveProjectFileFailedMessage"},
          Case{"picture", true, 0, "ProjectsPage__SaveBackgroundImageFileFailedMessage"},
          Case{"document after its picture", true, 1, "ProjectsPage__SaveProjectFileFailedMessage"}}) {
        SCOPED_TRACE(save.name);
        QTemporaryDir folder;
        folderWithOldFiles(folder);
        Ref<models::Project> project = projectWithPicture();
        if (!save.withPicture)
            project->Layouts()[0]->SetBackground({});
        const auto updated = project->UpdatedLong();

        std::optional<FolderFailure> failure;
        {
            // In the third case the picture has been written and synced when the document's sync
            // fails, yet the old picture must remain. So both files have to be synced before
            // either is put in place; placing the picture right after its own sync would break
            // this case.
            const testing::RefusedSync refused(save.syncsPassing);
            failure = ProjectFolder::Write(folder.path(), *project);
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->messageKey, QString::fromLatin1(save.messageKey));
        // The system's own reason must reach the detail, since the message key alone does not say
        // why.
        EXPECT_TRUE(failure->detail.contains(SystemReason(EIO))) << failure->detail.toStdString();
        EXPECT_EQ(contentOf(QDir(folder.path()).filePath("project.json")), QByteArray("old"));
        EXPECT_EQ(contentOf(QDir(folder.path()).filePath("background.png")), QByteArray("old"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        EXPECT_EQ(project->UpdatedLong(), updated);
    }
}

TEST(ProjectFolders, ADocumentThatCannotTakeItsPlaceAfterItsPictureSaysThePictureIsNew)
{
    for (const bool withPicture : {true, false}) {
        SCOPED_TRACE(withPicture ? "with a picture" : "without a picture");
        QTemporaryDir folder;
        folderWithOldFiles(folder);
        const QString document = QDir(folder.path()).filePath("project.json");
        Ref<models::Project> project = projectWithPicture();
        if (!withPicture)
            project->Layouts()[0]->SetBackground({});
        const auto updated = project->UpdatedLong();

        std::optional<FolderFailure> failure;
        {
            // Only the document's path is refused. Both files are written and synced by then, and
            // the picture takes its place first, so this is the one step at which the folder can
            // end up with a new picture and an old document.
            const testing::RefusedPlacement refused(document);
            failure = ProjectFolder::Write(folder.path(), *project);
        }
        ASSERT_TRUE(failure);
        // With a picture the message has to say that it was already replaced. Without one nothing
        // in the folder has changed, and the ordinary message is right.
        EXPECT_EQ(failure->messageKey, withPicture
                                           ? QStringLiteral("ProjectsPage__SaveProjectFileFailedAfterPictureMessage")
                                           : QStringLiteral("ProjectsPage__SaveProjectFileFailedMessage"));
        EXPECT_EQ(contentOf(document), QByteArray("old"));
        EXPECT_EQ(contentOf(QDir(folder.path()).filePath("background.png")),
                  withPicture ? pngOf({4, 2}, Qt::red) : QByteArray("old"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        // The save counts as failed even where the picture is new, so the project keeps its old
        // time.
        EXPECT_EQ(project->UpdatedLong(), updated);
    }
}

TEST(ProjectFolders, TheFolderKeepsTheNewFilesOrTheSaveSaysItDidNot)
{
    // Until the folder keeps its new entries, a computer that stops soon after the save may show the old files. A file
    // system that has no sync for folders (EINVAL, EOPNOTSUPP) cannot be asked more of, and a save that said so would
    // never count as saved there.
    const struct
    {
        int error;
        bool refused;
    } cases[] = {{0, false}, {EIO, true}, {ENOSPC, true}, {EINVAL, false}, {EOPNOTSUPP, false}};
    for (const auto& [error, refused] : cases) {
        SCOPED_TRACE(error);
        QTemporaryDir folder;
        folderWithOldFiles(folder);
        Ref<models::Project> project = projectWithPicture();
        ProjectFolder::Written written;
        // The record of synced folders outlives a single save; cleared here, it can only hold what
        // the next Write adds.
        testing::ForgetSyncedFolders();
        std::optional<FolderFailure> failure;
        {
            // The optional stays empty for error 0, so that round saves with nothing refused, and
            // in the others the refusal ends with the block.
            std::optional<testing::RefusedFolderSync> refusal;
            if (error != 0)
                refusal.emplace(error);
            failure = ProjectFolder::Write(folder.path(), *project, &written);
        }
        // A refused sync of the folder is no failure of the save. It is reported through
        // written.unconfirmed, which a caller has to look at separately.
        ASSERT_FALSE(failure) << failure->detail.toStdString();
        // The canonical path is compared because the temporary directory may itself be reached
        // through a link.
        EXPECT_TRUE(testing::SyncedFolders().contains(QDir(folder.path()).canonicalPath()))
            << testing::SyncedFolders().join(QLatin1Char(' ')).toStdString();
        // The files are in place either way; only the system's word on keeping them is missing.
        EXPECT_EQ(contentOf(QDir(folder.path()).filePath("background.png")), pngOf({4, 2}, Qt::red));
        EXPECT_TRUE(contentOf(QDir(folder.path()).filePath("project.json")).startsWith('{'));
        EXPECT_EQ(written.unconfirmed.has_value(), refused);
        if (refused) {
            EXPECT_TRUE(written.unconfirmed->contains(SystemReason(error)));
        }
        // The digest handed back must match one taken from the disk, or the next comparison would
        // take the project's own save for somebody else's change. It is filled in for an
        // unconfirmed save too.
        EXPECT_EQ(written.digest, ProjectFolder::FileDigest(folder.path()));
    }
}

TEST(ProjectFolders, ADigestCoversThePictureOnlyWhereTheSaveReplacesIt)
{
    QTemporaryDir folder;
    Ref<models::Project> project = projectWithPicture();
    ASSERT_FALSE(ProjectFolder::Write(folder.path(), *project));
    const ProjectFolder::ReadResult read = ProjectFolder::Read(folder.path(), nullptr);
    ASSERT_TRUE(read.project);
    // Read gives the digest of the files it opened, and this is what later states are held
    // against.
    EXPECT_EQ(read.fileDigest, ProjectFolder::FileDigest(folder.path()));
    EXPECT_FALSE(read.fileDigest.picture.isEmpty());

    // Another program draws a new picture.
    QFile picture(QDir(folder.path()).filePath("background.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(pngOf({4, 2}, Qt::blue));
    picture.close();
    const FolderDigest now = ProjectFolder::FileDigest(folder.path());
    EXPECT_EQ(now.document, read.fileDigest.document);
    // The project still holds picture bytes, so a save would overwrite the blue picture the other
    // program drew. That makes the folder changed, although the document's digest is the same.
    EXPECT_FALSE(ProjectFolder::Unchanged(read.fileDigest, now, *read.project));
    // A save that writes no picture leaves that one as it is, and loses nothing.
    read.project->Layouts()[0]->Background()->SetData(Bytes());
    EXPECT_TRUE(ProjectFolder::Unchanged(read.fileDigest, now, *read.project));
    // Gone is changed as well.
    read.project->Layouts()[0]->Background()->SetData(Bytes{1});
    // One byte is enough for the project to count as having a picture again, so the missing file
    // matters to a save.
    ASSERT_TRUE(picture.remove());
    EXPECT_FALSE(ProjectFolder::Unchanged(read.fileDigest, ProjectFolder::FileDigest(folder.path()), *read.project));
}

TEST(ProjectFolders, WhatAKilledSaveLeftGoesAtTheNextSaveOrOpeningAndNothingElse)
{
    for (const bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "opening" : "saving");
        QTemporaryDir folder;
        folderWithOldFiles(folder);
        const QDir dir(folder.path());
        // A save killed halfway through its picture.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not run on into the test framework. SIGKILL ends it without any
        // destructor, so the unfinished file stays behind as after a real crash. If opening or
        // writing fails it leaves through _exit, and the parent's WIFSIGNALED check then stops the
        // test.
        if (child == 0) {
            ReplacingFile cut(dir.filePath("background.png"));
            if (!cut.Open() && !cut.Write("half", 4))
                ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        // And one killed as its file was put in place, which left the file under a name of its own; beside the
        // user's own files with names like it, and one that another window's save holds now.
        const QStringList theirs{"project.json.backup",          "background.png.AbCdEf",
                                 ".project.json.saving-AbC1230", ".project.json.saving-AbC12",
                                 "project.json.saving-AbC123",   ".background.png.old"};
        // The first added name is a true leftover that nobody holds and has to go. The second has
        // the same form but is locked below, and that lock is all that saves it.
        for (const QString& name :
             theirs + QStringList{".project.json.saving-AbC123", ".background.png.saving-held0"}) {
            QFile file(dir.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("user");
        }
        // A link under a leftover's name is no leftover, nor is the file it leads to.
        ASSERT_TRUE(QFile::link(dir.filePath("project.json.backup"), dir.filePath(".project.json.saving-Link00")));
        QFile held(dir.filePath(".background.png.saving-held0"));
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        // The lock belongs to this one opening of the file, so it also stands against another
        // opening in the same process. That lets the test play the other window without starting a
        // second program.
        ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);

        if (opening) {
            // The old files are no project; the folder is cleared all the same.
            EXPECT_TRUE(ProjectFolder::Read(folder.path(), nullptr).failure);
        } else {
            Ref<models::Project> project = projectWithPicture();
            ASSERT_FALSE(ProjectFolder::Write(folder.path(), *project));
            EXPECT_EQ(contentOf(dir.filePath("background.png")), pngOf({4, 2}, Qt::red));
        }
        QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
        left.sort();
        // Neither the killed child's file nor ".project.json.saving-AbC123" is listed, so both
        // must be gone. The link is listed because QDir::Files includes links that lead to files.
        QStringList expected = theirs + QStringList{"project.json", "background.png", ".background.png.saving-held0",
                                                    ".project.json.saving-Link00"};
        expected.sort();
        EXPECT_EQ(left, expected);
        // The link's target must keep its content too, not only its name.
        EXPECT_EQ(contentOf(dir.filePath("project.json.backup")), QByteArray("user"));
    }
}

/// Makes a file under `name` in `folder` by a name within the folder, which works where the whole path would be too
/// long for the system.
bool makeWithin(const QString& folder, const QByteArray& name)
{
    const int entries = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    const int made = ::openat(entries, name.constData(), O_CREAT | O_WRONLY, 0600);
    // A folder that cannot be opened gives false as well: openat then gets -1, makes nothing, and
    // no write is tried.
    const bool written = made >= 0 && ::write(made, "half", 4) == 4;
    ::close(made);
    ::close(entries);
    return written;
}

// Looks the name up from the opened folder, as makeWithin does, so the length of the whole path
// does not matter. A link counts as itself even when its target is gone. A folder that cannot be
// opened also gives false.
bool existsWithin(const QString& folder, const QByteArray& name)
{
    const int entries = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    struct stat found = {};
    const bool exists = ::fstatat(entries, name.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0;
    ::close(entries);
    return exists;
}

TEST(ProjectFolders, AFolderWhosePathNearlyFillsTheSystemsLimitIsSavedAndCleared)
{
    // The files' own names are longer than "project.json": a folder whose project.json is a few bytes short of the
    // longest path the system takes is saved to and cleared all the same.
    QTemporaryDir parent;
    QString folder = parent.path();
    // PATH_MAX counts the closing null byte, so the longest usable path is one shorter. Where it
    // is 4096, that leaves 4095, and the folder's path gets 4095 - 4 - 13 = 4078, with 13 for
    // "/project.json".
    const int longestPath = PATH_MAX - 1;
    const int wanted = longestPath - 4 - int(sizeof "/project.json" - 1);
    // The path grows by parts of at most 200 letters, since a single name may not be longer than
    // NAME_MAX; the last part is cut to reach the wanted length.
    while (folder.size() < wanted)
        folder += QLatin1Char('/') + QString(std::min(200, int(wanted - folder.size() - 1)), QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(QDir(folder).filePath("project.json").size(), longestPath - 4);
    const QByteArray leftover = ".project.json.saving-AbC123";
    // The leftover's name has 27 characters: 4078 + 1 + 27 = 4106, more than 4095. Its full path
    // cannot be used, so both the save and the clearing have to work from within the folder.
    ASSERT_GT(folder.size() + 1 + leftover.size(), longestPath);

    Ref<models::Project> project = projectWithPicture();
    const std::optional<FolderFailure> failure = ProjectFolder::Write(folder, *project);
    ASSERT_FALSE(failure) << failure->detail.toStdString();
    // Planted after the save, so it is the opening below that has to clear it.
    ASSERT_TRUE(makeWithin(folder, leftover));
    const ProjectFolder::ReadResult read = ProjectFolder::Read(folder, nullptr);
    ASSERT_TRUE(read.project) << read.failure->detail.toStdString();
    EXPECT_EQ(contentOf(QDir(folder).filePath("background.png")), pngOf({4, 2}, Qt::red));
    EXPECT_FALSE(existsWithin(folder, leftover));
}

TEST(ProjectFolders, AFileWhoseNameIsAsLongAsTheSystemTakesIsReplacedAndCleared)
{
    // A file's own name begins with as much of the name as leaves room for its mark and end (255 bytes less the dot,
    // ".saving-" and six characters: 240), cut where a character begins.
    struct Case
    {
        QString letter;
        int stemLetters;
    };
    // In UTF-8 the second letter takes three bytes, so 80 of them fill the same 240 bytes as 240
    // of the first.
    for (const Case& named : {Case{QStringLiteral("a"), 240}, Case{QStringLiteral("工"), 80}}) {
        SCOPED_TRACE(named.letter.toStdString());
        QTemporaryDir folder;
        QString name;
        // Leaves four bytes for ".csv". With NAME_MAX at 255 the first name gets 251 letters and
        // 255 bytes in all; the second gets 83 letters, 249 bytes, and 253 in all, since one more
        // letter would pass 251.
        while (QFile::encodeName(name + named.letter).size() <= NAME_MAX - 4)
            name += named.letter;
        name += QStringLiteral(".csv");
        const QString path = QDir(folder.path()).filePath(name);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        ReplacingFile file(path);
        // Open, Write and PutInPlace must run in this order. Each returns a reason or nothing, and
        // a step is skipped once there is a reason, so the first one is what gets reported.
        std::optional<QString> reason = file.Open();
        if (!reason)
            reason = file.Write("new", 3);
        if (!reason)
            reason = file.PutInPlace();
        ASSERT_FALSE(reason) << reason->toStdString();
        EXPECT_EQ(contentOf(path), QByteArray("new"));

        // What a save of it that was cut off left, and a user's file that only begins the same way.
        const QByteArray stem = QFile::encodeName(named.letter.repeated(named.stemLetters));
        ASSERT_TRUE(makeWithin(folder.path(), '.' + stem + ".saving-AbC123"));
        // It shares the whole shortened stem with the leftover, so only the mark and the six
        // characters after it can tell the two apart.
        ASSERT_TRUE(makeWithin(folder.path(), '.' + stem + ".old"));
        ReplacingFile::RemoveLeftovers(folder.path(), name);
        QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        EXPECT_EQ(left, (QStringList{QFile::decodeName('.' + stem + ".old"), name}));
    }
}

TEST(ProjectFolders, WhatAnExportCutOffLeftGoesWhateverCharactersItsNameHas)
{
    // An export's name is the user's: brackets, stars and question marks stand for themselves in it.
    for (const char* name : {"run [1].csv", "run *.csv", "run ?.csv"}) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        const QByteArray leftover = '.' + QByteArray(name) + ".saving-AbC123";
        ASSERT_TRUE(makeWithin(folder.path(), leftover));
        // Read as patterns, "[1]", "*" and "?" would each match the 1 in this name, and another
        // export's file would be removed. Read as a pattern, "[1]" would also miss the brackets in
        // its own leftover.
        ASSERT_TRUE(makeWithin(folder.path(), ".run 1.csv.saving-AbC123"));
        ReplacingFile::RemoveLeftovers(folder.path(), QString::fromLatin1(name));
        EXPECT_FALSE(existsWithin(folder.path(), leftover));
        EXPECT_TRUE(existsWithin(folder.path(), ".run 1.csv.saving-AbC123"));
    }
}

TEST(ProjectFolders, WhatAKilledSaveThroughALinkLeftGoesFromBesideItsTarget)
{
    // The document is a link to a file elsewhere: a save writes beside that file, and what a save cut off there left
    // goes at the next opening, while the user's files beside it stay.
    QTemporaryDir elsewhere;
    QTemporaryDir folder;
    const QDir there(elsewhere.path());
    Ref<models::Project> project = projectWithPicture();
    ASSERT_FALSE(ProjectFolder::Write(folder.path(), *project));
    // The document moves out and a link takes its place, so the folder still opens as a project
    // while the real file has another name and another neighbourhood.
    ASSERT_TRUE(QFile::rename(QDir(folder.path()).filePath("project.json"), there.filePath("line.json")));
    ASSERT_TRUE(QFile::link(there.filePath("line.json"), QDir(folder.path()).filePath("project.json")));
    // The names are built on "line.json", the target's name, not on "project.json". Only the first
    // has exactly six characters after the mark, so it alone may be removed.
    for (const char* name : {".line.json.saving-AbC123", ".line.json.saving-AbC1234", "line.json.bak"})
        ASSERT_TRUE(makeWithin(there.path(), name));

    ASSERT_TRUE(ProjectFolder::Read(folder.path(), nullptr).project);
    QStringList left = there.entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{".line.json.saving-AbC1234", "line.json", "line.json.bak"}));
}

TEST(ProjectFolders, AFolderWithoutLocksIsSavedAndWhatItHoldsIsLeftAlone)
{
    // A network folder without its lock service: the save goes through unheld, and since no clearing can tell a save
    // going on there from one that was cut off, what looks left over stays.
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        QTemporaryDir folder;
        folderWithOldFiles(folder);
        const QDir dir(folder.path());
        // The name has the exact form of a leftover and nobody holds the file, so with working
        // locks a save would remove it.
        QFile other(dir.filePath(".project.json.saving-AbC123"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("another window's save");
        other.close();
        Ref<models::Project> project = projectWithPicture();
        {
            // Locks are refused during the save alone. Being unable to lock must not make it fail.
            const testing::RefusedLocks noLocks(error);
            const std::optional<FolderFailure> failure = ProjectFolder::Write(folder.path(), *project);
            ASSERT_FALSE(failure) << failure->detail.toStdString();
        }
        EXPECT_EQ(contentOf(dir.filePath("background.png")), pngOf({4, 2}, Qt::red));
        EXPECT_TRUE(contentOf(dir.filePath("project.json")).startsWith('{'));
        EXPECT_EQ(contentOf(other.fileName()), QByteArray("another window's save"));
    }
}

TEST(ProjectFolders, ALinkInTheFolderToSomethingThatIsNoFileIsNotReplaced)
{
    // What a link leads to is replaced in its place: a device would be replaced by the project, and a link to nowhere
    // would have it written wherever the link points.
    QTemporaryDir elsewhere;
    const QString pipe = elsewhere.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString nowhere = elsewhere.filePath(QStringLiteral("nowhere.json"));
    for (const bool picture : {false, true})
        for (const QString& target : {pipe, nowhere}) {
            SCOPED_TRACE(target.toStdString() + (picture ? " as the picture" : " as the document"));
            QTemporaryDir folder;
            folderWithOldFiles(folder);
            const QString linked = QDir(folder.path()).filePath(picture ? "background.png" : "project.json");
            // The plain file goes first because QFile::link does not replace an existing one.
            ASSERT_TRUE(QFile::remove(linked));
            ASSERT_TRUE(QFile::link(target, linked));
            Ref<models::Project> project = projectWithPicture();

            const auto failure = ProjectFolder::Write(folder.path(), *project);
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->messageKey, picture
                                               ? QStringLiteral("ProjectsPage__SaveBackgroundImageFileFailedMessage")
                                               : QStringLiteral("ProjectsPage__SaveProjectFileFailedMessage"));
            // The pipe must still be there and still be no ordinary file, and the dangling link
            // must not have had its target created.
            EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
            EXPECT_FALSE(QFileInfo::exists(nowhere));
            // The other file has to stay old too. When the document is the link, this means it is
            // checked before the picture, which otherwise goes first, is put in place.
            EXPECT_EQ(contentOf(QDir(folder.path()).filePath(picture ? "project.json" : "background.png")),
                      QByteArray("old"));
        }
}

TEST(ProjectFolders, FolderNamesAreCheckedForEveryFileSystem)
{
    struct Case
    {
        QString name;
        const char* key;
        QString detail;
    };
    // The detail lists each forbidden character once, in a fixed order and not in that of the
    // name: "a?b:c?" gives ":?" and "a/b\c" gives the backslash before the slash. Names made only
    // of dots or blanks are refused as a whole, so the detail is the name itself. A null key marks
    // a name that is accepted.
    const Case cases[] = {
        {QStringLiteral("Line 1"), nullptr, {}},
        {QString(), "ProjectNameDialog__NameEmptyMessage", {}},
        {QStringLiteral("a?b:c?"), "ProjectNameDialog__InvalidProjectNameMessage", QStringLiteral(":?")},
        {QStringLiteral("a/b\\c"), "ProjectNameDialog__InvalidProjectNameMessage", QStringLiteral("\\/")},
        {QStringLiteral(".."), "ProjectNameDialog__InvalidProjectNameMessage", QStringLiteral("..")},
        {QStringLiteral("."), "ProjectNameDialog__InvalidProjectNameMessage", QStringLiteral(".")},
        {QStringLiteral("   "), "ProjectNameDialog__InvalidProjectNameMessage", QStringLiteral("   ")},
    };
    for (const Case& test : cases) {
        const auto failure = ProjectFolder::CheckName(test.name);
        if (!test.key) {
            EXPECT_FALSE(failure) << test.name.toStdString();
            continue;
        }
        // Asserted and not only expected, since the next lines read from the failure.
        ASSERT_TRUE(failure) << test.name.toStdString();
        EXPECT_EQ(failure->messageKey, QString::fromLatin1(test.key));
        EXPECT_EQ(failure->detail, test.detail);
    }
}

TEST(ProjectFolderExamples, EveryExampleOpensWithAFloorThatHoldsItsStations)
{
    const QDir examples(QStringLiteral(QUORVIK_SOURCE_DIR "/examples"));
    const QStringList folders = examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // With no folders the loop would check nothing and the test would pass.
    ASSERT_FALSE(folders.isEmpty());
    for (const QString& name : folders) {
        const ProjectFolder::ReadResult read = ProjectFolder::Read(examples.filePath(name), {});
        ASSERT_FALSE(read.failure.has_value()) << name.toStdString();
        ASSERT_TRUE(read.project) << name.toStdString();
        EXPECT_EQ(read.project->Name(), models::OptionalText(name.toStdString()));
        // A floor without a size is drawn as a point, and the editor zooms in as far as it goes.
        for (const auto& layout : read.project->Layouts()) {
            // The size is text with two numbers and a comma between them. An unset size becomes an
            // empty string, which splits into one part, so the count below catches it before the
            // second part is read.
            const QStringList size = QString::fromStdString(models::OrEmpty(layout->Size())).split(QLatin1Char(','));
            ASSERT_EQ(size.size(), 2) << name.toStdString();
            const double width = size[0].toDouble();
            const double height = size[1].toDouble();
            for (const auto& station : layout->Stations()) {
                // A station may touch the floor's edge but not pass it. Text that is no number
                // reads as 0, so a size of that sort fails here for any station that reaches
                // beyond zero.
                EXPECT_LE(station->X() + station->H(), width) << name.toStdString();
                EXPECT_LE(station->Y() + station->V(), height) << name.toStdString();
            }
        }
    }
}

TEST(ProjectFolderExamples, EveryExampleComesBackFromItsFolderAsItWasSaved)
{
    const QDir examples(QStringLiteral(QUORVIK_SOURCE_DIR "/examples"));
    QTemporaryDir saved;
    for (const QString& name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const ProjectFolder::ReadResult first = ProjectFolder::Read(examples.filePath(name), {});
        ASSERT_TRUE(first.project) << name.toStdString();
        // The examples are expected to need no repair, so the comparison further down is not
        // affected by one.
        EXPECT_TRUE(CleansingProject::Cleansing(*first.project).empty()) << name.toStdString();
        const QString folder = QDir(saved.path()).filePath(name);
        ASSERT_TRUE(QDir().mkpath(folder));
        // SaveAs sets the update time on the project in memory as well, so first.project is
        // compared after this call. The new folder has the example's name, which keeps the
        // project's name the same.
        ASSERT_FALSE(ProjectFolder::SaveAs(folder, *first.project)) << name.toStdString();

        // Every member, the update time of the save too, and no repair that the first opening did not need.
        const ProjectFolder::ReadResult again = ProjectFolder::Read(folder, {});
        ASSERT_TRUE(again.project) << name.toStdString();
        EXPECT_TRUE(CleansingProject::Cleansing(*again.project).empty()) << name.toStdString();
        // The two texts are compared with all three flags set and then with none, so a member that
        // only one of the settings writes is covered too.
        EXPECT_EQ(again.project->SerializeToJson(true, true, true), first.project->SerializeToJson(true, true, true))
            << name.toStdString();
        EXPECT_EQ(again.project->SerializeToJson(false, false, false),
                  first.project->SerializeToJson(false, false, false))
            << name.toStdString();
    }
}

} // namespace
} // namespace quorvik::app
