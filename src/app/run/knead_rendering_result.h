#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "models/results/logs.h"
#include "models/results/rendering_result.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace quorvik::app {

/// The window of a log that a view shows, and how many rows it is divided into.
struct ApertureSetting
{
    int Resolution = 0;
    double StartTime = 0;
    double EndTime = 0;
    /// The entry at or before StartTime.
    int StartIndex = 0;
    /// The entry at or after EndTime.
    int EndIndex = 0;
    /// The most entries one row stands for.
    int IndexSpan = 0;
    /// The time one row stands for.
    double TimeSpan = 0;
};

/// The whole state of the plant at one entry of a status log: every station, asset and tool as last logged, in the
/// order in which each first appeared. The records are those of the run result itself.
struct StatusRow
{
    double Time = 0;
    /// The source entry the row stands at.
    int SourceIndex = 0;
    /// The production count in force; always present in a row.
    std::optional<int> Production;
    std::optional<double> OperationRateOfStations;
    std::optional<double> OperationRateOfAssets;
    std::vector<const models::StaticItemLog*> Stations;
    std::vector<const models::DynamicItemLog*> Assets;
    std::vector<const models::DynamicItemLog*> Toolings;
};

using StatusRows = std::vector<StatusRow>;
/// Part entries stand alone: a row names the entry, which the series rebuilds when it is drawn.
struct PartRow
{
    double Time = 0;
    /// The source entry the row stands at.
    int SourceIndex = 0;

    bool operator==(const PartRow&) const = default;
};

using PartRows = std::vector<PartRow>;

/// Searching a time-ordered log by halving.
namespace StatusLogExtensions {
/// Orders entries by time: -1 when the first is earlier, 1 when it is later, 0 otherwise.
struct TimeComparer
{
    static int Compare(const models::StatusLog& first, const models::StatusLog& second);
};
/// The entry at `time`; else with `before` the one just before it (0 when the time precedes all), without it the one
/// just after (the last when the time follows all). An empty list gives 0 with `before` and -1 without.
int SearchIndex(const List<models::StatusLog>& list, double time, bool before);
int SearchIndex(const StatusRows& list, double time, bool before);
} // namespace StatusLogExtensions

namespace PartLogExtension {
struct TimeComparer
{
    static int Compare(const models::PartLog& first, const models::PartLog& second);
};
int SearchIndex(const models::PartLogSeries& list, double time, bool before);
int SearchIndex(const PartRows& list, double time, bool before);
} // namespace PartLogExtension

/// Down-samples a status log: rows for a window of about `Resolution` complete pictures, the picture at one time,
/// and about a hundred checkpoints from which both are rebuilt without replaying the log from its start.
/// An entry of the log is a change: it lists what changed, and what it does not list keeps its last state.
class KneadStatusLog
{
public:
    explicit KneadStatusLog(const List<models::StatusLog>& source);

    const List<models::StatusLog>& Source() const { return _source; }
    const std::shared_ptr<const StatusRows>& CacheLogs() const { return _cache; }
    void ClearCacheLogs() { _cache.reset(); }
    const ApertureSetting& Aperture() const { return _aperture; }

    const ApertureSetting& SetAperture(double start, double end, int resolution);
    void CreateCache(int count);
    /// The rows of the current window.
    StatusRows RollOut() const { return RollOut(_aperture, _cache); }
    /// The rows of a window, from a set of checkpoints (none: replay from the first entry).
    StatusRows RollOut(const ApertureSetting& aperture, const std::shared_ptr<const StatusRows>& cache) const;
    /// Replays entries `checkpointIndex` to `endIndex` onto the checkpoint and makes rows from `startIndex` on.
    StatusRows RollOut(const StatusRow* checkpoint, int checkpointIndex, int startIndex, int endIndex, int indexSpan,
                       double timeSpan) const;
    /// The picture in force at `time`, built from the nearest of `rows` or of the checkpoints.
    std::optional<StatusRow> RollOutDetail(double time, const StatusRows* rows) const;
    /// The raw entry at or before `time`.
    const models::StatusLog* GetDetail(double time) const;
    /// The checkpoint at or before `time` among `list` (the checkpoints when none is given), and its source index.
    bool SearchCache(double time, const StatusRows* list, const StatusRow*& start, int& index) const;

private:
    const List<models::StatusLog>& _source;
    /// For each entry, the next one that lists a station; -1 when none follows.
    std::vector<int> _nextStationEntry;
    std::shared_ptr<const StatusRows> _cache;
    ApertureSetting _aperture;
};

/// Down-samples a part log; its entries stand alone, so a checkpoint is an entry.
class KneadPartLog
{
public:
    explicit KneadPartLog(const models::PartLogSeries& source) : _source(source), _reader(source) {}

    const models::PartLogSeries& Source() const { return _source; }
    const std::shared_ptr<const PartRows>& CacheLogs() const { return _cache; }
    void ClearCacheLogs() { _cache.reset(); }
    const ApertureSetting& Aperture() const { return _aperture; }

    const ApertureSetting& SetAperture(double start, double end, int resolution);
    void CreateCache(int count);
    PartRows RollOut() const { return RollOut(_aperture, _cache); }
    /// The rows of a window; they begin at its start whatever checkpoints are given, as part rows need none.
    PartRows RollOut(const ApertureSetting& aperture, const std::shared_ptr<const PartRows>& cache) const;
    PartRows RollOut(int checkpointIndex, int startIndex, int endIndex, int indexSpan, double timeSpan) const;
    /// The entry at or before `time`, rebuilt; the same object for as long as the entry stays the same.
    std::shared_ptr<const models::PartLog> GetDetail(double time);
    bool SearchCache(double time, const PartRows* list, const PartRow*& start, int& index) const;

private:
    const models::PartLogSeries& _source;
    /// Rebuilds the pictures of a playback, each from the one before.
    models::PartLogSeries::Reader _reader;
    std::shared_ptr<const models::PartLog> _detail;
    int _detailIndex = -1;
    std::shared_ptr<const PartRows> _cache;
    ApertureSetting _aperture;
};

/// A run result as the result views read it: its first layout's status and part logs down-sampled to a window, the
/// rows of the last roll-out and the pictures at the selected time.
///
/// It shares the result, so the raw records that the rows point at live as long as this object or any copy of its
/// rows' owner; ClearCache drops the down-samplers but not the result. The figures of the run (state, message,
/// times, summary, flow logs) are read from the result itself.
class KneadRenderingResult
{
public:
    static constexpr int ApertureResolution_default = 1200;
    static constexpr int CacheCount = 100;

    explicit KneadRenderingResult(Ref<models::RenderingResult> source);

    /// The wrapped result; kept after ClearCache.
    const Ref<models::RenderingResult>& Source() const { return _source; }
    models::RunningStatus RunningStatus() const { return _source->RunningStatus; }
    const std::optional<std::string>& Message() const { return _source->Message; }
    double ConvertTime() const { return _source->ConvertTime; }
    double RenderingTime() const { return _source->RenderingTime; }
    const std::optional<std::string>& Project() const { return _source->Project; }
    const models::SummaryResult& Summary() const { return _source->Summary; }
    const auto& FlowLogs() const { return _source->FlowLogs; }

    KneadStatusLog* kneadStatusLog() const { return _status.get(); }
    KneadPartLog* kneadPartLog() const { return _parts.get(); }

    void CreateCache();
    /// Sets both windows; returns the status window, or nothing without a status log.
    const ApertureSetting* SetAperture(double start, double end, int resolution);
    /// Rolls both logs out for their windows. Run it where waiting does not matter; it reads the windows and
    /// checkpoints, which must not change meanwhile.
    void RollOut();
    /// The same on a worker thread. The worker takes the windows and checkpoints as they are now and shares the
    /// down-samplers, so that a new window or ClearCache meanwhile changes nothing of what it builds.
    static QCoro::Task<> RollOutAsync(std::shared_ptr<KneadRenderingResult> result);
    void GetDetail(double time);
    /// Drops the checkpoints and the down-samplers; the last rows and pictures stay readable.
    void ClearCache();

    std::shared_ptr<const StatusRows> ExtractedStatusLogs;
    std::shared_ptr<const PartRows> ExtractedPartLogs;
    std::optional<StatusRow> StatusLog_Detail;
    /// The part picture at the selected time. It is rebuilt from the series, not a record of the result, and is
    /// dropped when the next time reads another instant: whatever keeps pointers into it keeps a share of it.
    std::shared_ptr<const models::PartLog> PartLog_Detail;

private:
    struct RollOutWork
    {
        Ref<models::RenderingResult> source;
        std::shared_ptr<const KneadStatusLog> status;
        std::shared_ptr<const KneadPartLog> parts;
        ApertureSetting statusWindow;
        std::shared_ptr<const StatusRows> statusCache;
        ApertureSetting partWindow;
        std::shared_ptr<const PartRows> partCache;
    };
    struct RolledOut
    {
        std::shared_ptr<const StatusRows> status;
        std::shared_ptr<const PartRows> parts;
    };
    static RolledOut rollOutWork(RollOutWork work);

    Ref<models::RenderingResult> _source;
    std::shared_ptr<KneadStatusLog> _status;
    std::shared_ptr<KneadPartLog> _parts;
};

} // namespace quorvik::app
