#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace quorvik::app {

/// The playback that an animation records: the cockpit's time window and selected time, and the floor plan as it
/// shows that time.
class AnimationPlayback
{
public:
    virtual ~AnimationPlayback() = default;

    virtual double ApertureStartTime() const = 0;
    virtual double ApertureEndTime() const = 0;
    virtual double SelectedTime() const = 0;
    virtual void SetSelectedTime(double seconds) = 0;
    /// A time change is still being drawn.
    virtual bool IsBusy() const = 0;
    /// The floor plan at its present size.
    virtual QImage Render() = 0;
};

/// Records a playback as one picture per step of simulated time and composes the pictures into an MP4 file, in
/// which each picture lasts its step: one second of video shows one second of simulated time.
class AnimationExport
{
public:
    static constexpr const char* TEMP_FOLDER = "TEMP";

    /// The seconds between pictures; a missing or non-positive sampling counts as 1, which always ends.
    static int Sampling(std::optional<int> sampling);
    /// The times of the pictures: from start plus one step to the end, the last one at the end exactly.
    static std::vector<double> FrameTimes(double start, double end, int sampling);
    /// The frame folder, emptied: "TEMP" in the application's local data folder.
    static QString PrepareTemporaryFolder();

    /// Steps the playback and writes "0.png", "1.png", … into `folder`, until the end or until `stop` is set.
    /// Sizes are padded to even numbers, which the video codec needs. The number of pictures written.
    static QCoro::Task<int> Capture(AnimationPlayback& playback, QString folder, int sampling,
                                    std::function<bool()> stop);
    /// The encoder's arguments; paths are arguments, never passed through a shell.
    static QStringList EncoderArguments(const QString& folder, int sampling, const QString& target);
    /// What became of a video.
    struct Encoded
    {
        /// The whole video took the target's place.
        bool written = false;
        /// Why it did not, where the system said.
        std::optional<QString> failure;
        /// It did, but the system did not confirm that the folder keeps it: why.
        std::optional<QString> unconfirmed;
    };
    /// Composes the pictures into `target`, reporting progress in percent. The video is written beside the target,
    /// under a name of its own that no user's file has, and takes the target's place once it is whole.
    static QCoro::Task<Encoded> Encode(QString folder, int frames, int sampling, QString target,
                                       std::function<void(double)> progress);
};

} // namespace quorvik::app
