#include "app/shell/animation_export.h"

#include "app/shell/replacing_file.h"

#include <QCoro/QCoroProcess>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace quorvik::app {

int AnimationExport::Sampling(std::optional<int> sampling)
{
    return sampling && *sampling > 0 ? *sampling : 1;
}

std::vector<double> AnimationExport::FrameTimes(double start, double end, int sampling)
{
    std::vector<double> times;
    const int step = Sampling(sampling);
    for (double time = start;;) {
        time = std::min(time + step, end);
        times.push_back(time);
        if (time >= end)
            return times;
    }
}

QString AnimationExport::PrepareTemporaryFolder()
{
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    const QString folder = data.filePath(QLatin1String(TEMP_FOLDER));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

QCoro::Task<int> AnimationExport::Capture(AnimationPlayback& playback, QString folder, int sampling,
                                          std::function<bool()> stop)
{
    using namespace std::chrono_literals;
    const std::vector<double> times = FrameTimes(playback.ApertureStartTime(), playback.ApertureEndTime(), sampling);
    playback.SetSelectedTime(playback.ApertureStartTime());
    int frame = 0;
    for (const double time : times) {
        // The page gets its turn before every picture, even when the playback is not busy, so that it repaints and
        // a double click can stop a long capture.
        co_await QCoro::sleepFor(0ms);
        if (stop())
            break;
        while (playback.IsBusy() && !stop())
            co_await QCoro::sleepFor(10ms);
        playback.SetSelectedTime(time);
        const QImage picture = playback.Render();
        // The codec takes only even sizes: the picture gets a white edge where it is odd.
        QImage even(picture.width() + picture.width() % 2, picture.height() + picture.height() % 2,
                    QImage::Format_RGB32);
        even.fill(Qt::white);
        QPainter(&even).drawImage(0, 0, picture);
        if (!even.save(QDir(folder).filePath(QStringLiteral("%1.png").arg(frame)), "PNG"))
            throw std::runtime_error("A frame of the animation could not be written.");
        ++frame;
    }
    co_return frame;
}

QStringList AnimationExport::EncoderArguments(const QString& folder, int sampling, const QString& target)
{
    return {QStringLiteral("-y"),
            QStringLiteral("-loglevel"),
            QStringLiteral("error"),
            QStringLiteral("-nostdin"),
            QStringLiteral("-progress"),
            QStringLiteral("pipe:1"),
            QStringLiteral("-framerate"),
            QStringLiteral("1/%1").arg(Sampling(sampling)),
            QStringLiteral("-start_number"),
            QStringLiteral("0"),
            QStringLiteral("-i"),
            QDir(folder).filePath(QStringLiteral("%d.png")),
            QStringLiteral("-c:v"),
            QStringLiteral("libx264"),
            QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"),
            QStringLiteral("-f"),
            QStringLiteral("mp4"),
            target};
}

namespace {

/// Has the system keep every byte of a file that another program wrote.
bool keptWhole(const QString& path)
{
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool kept = ::fsync(handle) == 0;
    ::close(handle);
    return kept;
}

} // namespace

QCoro::Task<bool> AnimationExport::Encode(QString folder, int frames, int sampling, QString target,
                                          std::function<void(double)> progress)
{
    if (frames <= 0)
        co_return false;
    // The whole file or nothing: it is written beside the target and takes its place when complete.
    const QString partial = target + QStringLiteral(".part");
    QProcess encoder;
    encoder.setProgram(QStringLiteral("ffmpeg"));
    encoder.setArguments(EncoderArguments(folder, sampling, partial));
    const double total = static_cast<double>(frames) * Sampling(sampling);
    QObject::connect(&encoder, &QProcess::readyReadStandardOutput, [&] {
        while (encoder.canReadLine()) {
            const QByteArray line = encoder.readLine().trimmed();
            if (line.startsWith("out_time_us=") && progress)
                progress(std::min(100.0, line.mid(12).toDouble() / 1e6 / total * 100.0));
        }
    });
    auto process = qCoro(encoder);
    const bool started = co_await process.start();
    if (!started) {
        QFile::remove(partial);
        co_return false;
    }
    co_await process.waitForFinished(-1);
    const bool encoded = encoder.exitStatus() == QProcess::NormalExit && encoder.exitCode() == 0;
    if (!encoded) {
        QFile::remove(partial);
        co_return false;
    }
    // The old file stays until the new one is kept by the system and takes its place in one step; the folder is then
    // asked to keep the new entry.
    if (!keptWhole(partial) ||
        ::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partial);
        co_return false;
    }
    if (ReplacingFile::SyncFolder(QFileInfo(target).absolutePath()))
        co_return false;
    // The encoder's last report is the start of the last picture, short of the end; the file is whole now.
    if (progress)
        progress(100.0);
    co_return true;
}

} // namespace quorvik::app
