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

QCoro::Task<AnimationExport::Encoded> AnimationExport::Encode(QString folder, int frames, int sampling, QString target,
                                                              std::function<void(double)> progress)
{
    Encoded encoded;
    if (frames <= 0)
        co_return encoded;
    // The whole file or nothing: it is written beside the target, under a name of its own that the writer holds, and
    // takes the target's place when complete. What an export cut off earlier left there goes first.
    const QFileInfo place(target);
    ReplacingFile::RemoveLeftovers(place.absolutePath(), place.fileName());
    ReplacingFile video(target);
    if (std::optional<QString> reason = video.OpenNamed()) {
        encoded.failure = std::move(reason);
        co_return encoded;
    }
    QProcess encoder;
    encoder.setProgram(QStringLiteral("ffmpeg"));
    encoder.setArguments(EncoderArguments(folder, sampling, video.OwnPath()));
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
    if (!started)
        co_return encoded;
    co_await process.waitForFinished(-1);
    if (encoder.exitStatus() != QProcess::NormalExit || encoder.exitCode() != 0)
        co_return encoded;
    // The old file stays until the new one is kept by the system and takes its place in one step; the folder is then
    // asked to keep the new entry. The encoder wrote the file that the writer holds open, so its sync keeps the bytes.
    if (std::optional<QString> reason = video.Keep()) {
        encoded.failure = std::move(reason);
        co_return encoded;
    }
    if (std::optional<QString> reason = video.Commit()) {
        encoded.failure = std::move(reason);
        co_return encoded;
    }
    encoded.written = true;
    encoded.unconfirmed = ReplacingFile::SyncFolder(QFileInfo(video.Place()).absolutePath());
    // The encoder's last report is the start of the last picture, short of the end; the file is whole now.
    if (progress)
        progress(100.0);
    co_return encoded;
}

} // namespace quorvik::app
