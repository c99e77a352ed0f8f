/*
 * Checks the export of an animation from the choice of frame times to the finished video. Capture
 * steps a playback through its window and puts pictures in a folder; the count it returns goes on
 * to Encode, which makes the video from them. Both are coroutines, spawned on qApp and driven by
 * the event loop that QTest::qWaitFor runs, so results come back through captured variables. The
 * tests write real files in temporary folders, and one needs ffprobe to be found by name.
 */
#include "app/controls/tasks.h"
#include "app/shell/animation_export.h"
#include "app/shell/replacing_file.h"
#include "refused_calls.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace quorvik::app {
namespace {

/// A floor plan of odd size whose colour tells the time it shows.
class FakePlayback : public AnimationPlayback
{
public:
    double ApertureStartTime() const override { return 0; }
    // The window from 0 to 9 is no multiple of the step 2 used below, so the last step is a short
    // one.
    double ApertureEndTime() const override { return 9; }
    double SelectedTime() const override { return _time; }
    void SetSelectedTime(double seconds) override
    {
        _time = seconds;
        shown.push_back(seconds);
    }
    bool IsBusy() const override { return false; }
    QImage Render() override
    {
        // The odd size of 101 by 51 has to come out as 102 by 52 in the video, each side rounded
        // up to an even number.
        QImage picture(101, 51, QImage::Format_RGB32);
        // At the end of the window red is 9 × 20 = 180. A time of 13 would give 260, beyond the
        // 255 a colour allows.
        picture.fill(QColor(static_cast<int>(_time * 20), 80, 120));
        return picture;
    }
    std::vector<double> shown;

private:
    double _time = 0;
};

TEST(AnimationFrames, PicturesStepThroughTheWindowAndEndAtItsEnd)
{
    // The start of the window gets no picture of its own; the first comes one step after it.
    EXPECT_EQ(AnimationExport::FrameTimes(0, 10, 2), (std::vector<double>{2, 4, 6, 8, 10}));
    // After 8 a full step would pass the end, so the last time is 9 itself.
    EXPECT_EQ(AnimationExport::FrameTimes(0, 9, 2), (std::vector<double>{2, 4, 6, 8, 9}));
    // A window without length still gives one picture.
    EXPECT_EQ(AnimationExport::FrameTimes(5, 5, 2), (std::vector<double>{5}));
    // Zero, negative and missing steps become 1, as a step of 0 would never reach the end of the
    // window.
    EXPECT_EQ(AnimationExport::Sampling(0), 1);
    EXPECT_EQ(AnimationExport::Sampling(-3), 1);
    EXPECT_EQ(AnimationExport::Sampling(std::nullopt), 1);
    EXPECT_EQ(AnimationExport::FrameTimes(0, 3, AnimationExport::Sampling(0)), (std::vector<double>{1, 2, 3}));
}

TEST(AnimationFrames, TheVideoShowsOnePicturePerStepForTheWholeWindow)
{
    QTemporaryDir folder;
    FakePlayback playback;
    int frames = -1;
    bool done = false;
    std::vector<double> progress;
    // The coroutine refers to the lambda's captures: the lambda must outlive it.
    auto record = [&]() -> QCoro::Task<> {
        auto capturing = AnimationExport::Capture(playback, folder.path(), 2, [] { return false; });
        frames = co_await std::move(capturing);
        auto encoding = AnimationExport::Encode(folder.path(), frames, 2, folder.filePath("animation.mp4"),
                                                [&](double percent) { progress.push_back(percent); });
        const AnimationExport::Encoded encoded = co_await std::move(encoding);
        // Any failure or doubt leaves this false, so the wait below runs out and the test fails
        // there.
        done = encoded.written && !encoded.failure && !encoded.unconfirmed;
    };
    Tasks::Spawn(qApp, record());
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    EXPECT_EQ(frames, 5);
    // The progress has reached its end when the file is said to be saved.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 100.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The selection goes to the start of the window first, then to each of the five times
    // pictured: six settings for five frames.
    EXPECT_EQ(playback.shown, (std::vector<double>{0, 2, 4, 6, 8, 9}));

    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=nb_read_frames,width,height:format=duration"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1"), folder.filePath("animation.mp4")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString report = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(report.contains(QStringLiteral("nb_read_frames=5"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("width=102"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("height=52"))) << report.toStdString();
    // Each of the 5 pictures is shown for the full step of 2 s, so the video lasts 10 s although
    // the window has only 9.
    EXPECT_TRUE(report.contains(QStringLiteral("duration=10.0"))) << report.toStdString();
}

TEST(AnimationFrames, TheCaptureLetsThePageRunSoThatADoubleClickStopsIt)
{
    QTemporaryDir folder;
    FakePlayback playback;
    bool stopped = false;
    int frames = -1;
    // The stop comes as the double click would, through the event loop, while the pictures are taken.
    QTimer::singleShot(0, [&] { stopped = true; });
    auto record = [&]() -> QCoro::Task<> {
        auto capturing = AnimationExport::Capture(playback, folder.path(), 1, [&] { return stopped; });
        frames = co_await std::move(capturing);
    };
    Tasks::Spawn(qApp, record());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= 0; }, 30000));
    EXPECT_LT(frames, 9);
}

/// The folder's entries, but the pictures of the frames.
QStringList entriesBeside(const QTemporaryDir& folder)
{
    // Hidden and dot files are listed too, so that a leftover working file shows up; sorting makes
    // the list comparable.
    QStringList entries =
        QDir(folder.path())
            .entryList({QStringLiteral("*"), QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    entries.removeIf([](const QString& entry) { return entry.endsWith(QStringLiteral(".png")); });
    entries.sort();
    return entries;
}

TEST(AnimationFrames, AVideoIsInPlaceOnlyWhenTheSystemKeepsItAndSaysWhenItsFolderMightNot)
{
    // The encoder wrote the whole video; the system would not keep it, or it could not take the old one's place, or
    // it did but the folder was not confirmed to keep the new entry. Beside the target lies a user's file of the name
    // an encoder's output might have had.
    enum class Refused
    {
        Sync,
        Placement,
        FolderSync,
    };
    for (const Refused refused : {Refused::Sync, Refused::Placement, Refused::FolderSync}) {
        SCOPED_TRACE(static_cast<int>(refused));
        QTemporaryDir folder;
        FakePlayback playback;
        const QString target = folder.filePath("animation.mp4");
        // Both files hold "old", so any change to either can be read from its contents.
        for (const QString& path : {target, target + QStringLiteral(".part")}) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        std::optional<testing::RefusedSync> sync;
        std::optional<testing::RefusedPlacement> place;
        std::optional<testing::RefusedFolderSync> folderSync;
        std::optional<AnimationExport::Encoded> encoded;
        auto record = [&]() -> QCoro::Task<> {
            auto capturing = AnimationExport::Capture(playback, folder.path(), 2, [] { return false; });
            const int frames = co_await std::move(capturing);
            // The refusal starts after the capture, so that it meets the encoding alone, and is
            // lifted before the files are checked.
            if (refused == Refused::Placement)
                place.emplace(target);
            else if (refused == Refused::Sync)
                sync.emplace();
            else
                folderSync.emplace();
            auto encoding = AnimationExport::Encode(folder.path(), frames, 2, target, {});
            encoded = co_await std::move(encoding);
        };
        Tasks::Spawn(qApp, record());
        ASSERT_TRUE(QTest::qWaitFor([&] { return encoded.has_value(); }, 60000));
        sync.reset();
        place.reset();
        folderSync.reset();
        QFile video(target);
        ASSERT_TRUE(video.open(QIODevice::ReadOnly));
        // Here the new video is already in place, so it counts as written and the error is told as
        // unconfirmed. In the other two cases the old file must survive.
        if (refused == Refused::FolderSync) {
            EXPECT_TRUE(encoded->written);
            EXPECT_EQ(encoded->unconfirmed, SystemReason(EIO));
            EXPECT_GT(video.size(), 3);
        } else {
            EXPECT_FALSE(encoded->written);
            EXPECT_EQ(encoded->failure, SystemReason(EIO));
            EXPECT_EQ(video.readAll(), QByteArray("old"));
        }
        // The pictures aside, just the two files from before may remain.
        EXPECT_EQ(entriesBeside(folder), (QStringList{"animation.mp4", "animation.mp4.part"}));
        QFile theirs(target + QStringLiteral(".part"));
        ASSERT_TRUE(theirs.open(QIODevice::ReadOnly));
        EXPECT_EQ(theirs.readAll(), QByteArray("old"));
    }
}

TEST(AnimationFrames, AFailedEncodingLeavesNoFile)
{
    QTemporaryDir folder;
    std::optional<AnimationExport::Encoded> encoded;
    auto encode = [&]() -> QCoro::Task<> {
        // No pictures in the folder: the encoder fails.
        auto encoding = AnimationExport::Encode(folder.path(), 3, 2, folder.filePath("animation.mp4"), {});
        encoded = co_await std::move(encoding);
    };
    Tasks::Spawn(qApp, encode());
    ASSERT_TRUE(QTest::qWaitFor([&] { return encoded.has_value(); }, 30000));
    EXPECT_FALSE(encoded->written);
    // The folder began empty, so neither a partial video nor a working file may be left.
    EXPECT_TRUE(entriesBeside(folder).isEmpty()) << entriesBeside(folder).join(' ').toStdString();
}

} // namespace
} // namespace quorvik::app
