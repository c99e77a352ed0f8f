/*
 * Reduces a run's status and part logs to rows for a time window and rebuilds the state at a
 * single time. SetAperture turns times into indexes and spans, and RollOut picks the entries that
 * get a row. A status row is complete, so it is built by replaying entries onto an earlier row,
 * the checkpoint; CreateCache makes such checkpoints by rolling out the whole log. Status rows
 * hold plain pointers to records of the source log, which must outlive them.
 */
#include "app/run/knead_rendering_result.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace quorvik::app {

namespace {

// One overload for each element type lets the same search run over entries, rows and bare times.
double timeOf(const models::StatusLog& entry)
{
    return entry.Time;
}
double timeOf(double time)
{
    return time;
}
double timeOf(const StatusRow& row)
{
    return row.Time;
}
double timeOf(const PartRow& row)
{
    return row.Time;
}

/// -1 when the first time is earlier, 1 when it is later, 0 otherwise (also when either is not a number).
int compareTimes(double first, double second)
{
    if (first < second)
        return -1;
    return first > second ? 1 : 0;
}

// The list must be sorted by time. On a miss `low` ends at the first later element: for times 10,
// 20, 30 and a time of 25 it is 2, which gives 1 with `before` and 2 without. Where several
// elements share the time, the one the halving meets first is returned, not necessarily the first
// or last of them.
template <class Entries>
int searchIndex(const Entries& list, double time, bool before)
{
    const int count = static_cast<int>(list.size());
    int low = 0;
    int high = count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = compareTimes(timeOf(list[static_cast<std::size_t>(middle)]), time);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return before ? std::max(low - 1, 0) : std::min(low, count - 1);
}

/// τ is not greater than the difference: a difference equal to τ, or one that is not a number, counts as reached.
bool reached(double difference, double timeSpan)
{
    // The negated form is what makes a NaN count as reached; a plain >= would give false for it.
    return !(timeSpan > difference);
}

/// The items of one kind in a picture, in order of first appearance; a later listing replaces in place.
template <class Item>
class PictureItems
{
public:
    // Keeps the address, so the item must belong to the log and not be a temporary.
    void Enter(const Item* item)
    {
        // The size is used only for a new Id and is then the slot that push_back fills.
        const auto [found, added] = _positions.try_emplace(item->Id, _items.size());
        if (added)
            _items.push_back(item);
        else
            _items[found->second] = item;
    }
    void EnterAll(const List<Item>& items)
    {
        for (const Item& item : items)
            Enter(&item);
    }
    const std::vector<const Item*>& Items() const { return _items; }

private:
    std::vector<const Item*> _items;
    std::unordered_map<Symbol, std::size_t> _positions;
};

// The running state of a replay: it begins empty or from a checkpoint, takes one entry after
// another and can be copied out as a row at any point.
struct Picture
{
    PictureItems<models::StaticItemLog> stations;
    PictureItems<models::DynamicItemLog> assets;
    PictureItems<models::DynamicItemLog> toolings;
    int production = 0;

    explicit Picture(const StatusRow* start)
    {
        if (!start)
            return;
        for (const auto* item : start->Stations)
            stations.Enter(item);
        for (const auto* item : start->Assets)
            assets.Enter(item);
        for (const auto* item : start->Toolings)
            toolings.Enter(item);
        // The checkpoint's count carries on, so a window that starts from it counts as a replay from the start does.
        production = start->Production.value_or(0);
    }

    // Sets values and adds nothing up, so an entry may be applied twice. RollOut relies on this:
    // it begins at the checkpoint's own entry, which the checkpoint already contains.
    void Replay(const models::StatusLog& entry)
    {
        if (entry.Production)
            production = *entry.Production;
        stations.EnterAll(entry.Stations);
        assets.EnterAll(entry.Assets);
        toolings.EnterAll(entry.Toolings);
    }

    // The two operation rates are the entry's own and are not carried over from earlier entries,
    // unlike the count and the items.
    StatusRow Row(const models::StatusLog& entry, int index) const
    {
        return {entry.Time,
                index,
                production,
                entry.OperationRateOfStations,
                entry.OperationRateOfAssets,
                stations.Items(),
                assets.Items(),
                toolings.Items()};
    }
};

} // namespace

int StatusLogExtensions::TimeComparer::Compare(const models::StatusLog& first, const models::StatusLog& second)
{
    return compareTimes(first.Time, second.Time);
}

int PartLogExtension::TimeComparer::Compare(const models::PartLog& first, const models::PartLog& second)
{
    return compareTimes(first.Time, second.Time);
}

int StatusLogExtensions::SearchIndex(const List<models::StatusLog>& list, double time, bool before)
{
    return searchIndex(list, time, before);
}

int StatusLogExtensions::SearchIndex(const StatusRows& list, double time, bool before)
{
    return searchIndex(list, time, before);
}

int PartLogExtension::SearchIndex(const models::PartLogSeries& list, double time, bool before)
{
    return searchIndex(list.Times(), time, before);
}

int PartLogExtension::SearchIndex(const PartRows& list, double time, bool before)
{
    return searchIndex(list, time, before);
}

namespace {

/// Fills the window's indexes and spans, searching only for a bound that moved.
template <class Entries>
void setAperture(ApertureSetting& aperture, const Entries& source, double start, double end, int resolution)
{
    // The start is rounded to the entry before and the end to the entry after, so the rows cover
    // the whole window where the log reaches that far. A new setting holds time 0 with index 0, so
    // a bound of 0 causes no search.
    if (start != aperture.StartTime) {
        aperture.StartIndex = searchIndex(source, start, true);
        aperture.StartTime = start;
    }
    if (end != aperture.EndTime) {
        aperture.EndIndex = searchIndex(source, end, false);
        aperture.EndTime = end;
    }
    aperture.Resolution = resolution;
    // Rounded up: indexes 100 to 3701 at a resolution of 1200 give 4. A resolution of 0 yields
    // infinity or NaN, which must not be cast to int; the span is then 0, and RollOut makes a row
    // of every entry.
    const double span = std::ceil(static_cast<double>(aperture.EndIndex - aperture.StartIndex) / resolution);
    aperture.IndexSpan = std::isfinite(span) ? static_cast<int>(span) : 0;
    aperture.TimeSpan = (end - start) / resolution;
}

} // namespace

// Walks backwards so that one pass finds each entry's next station change: with stations listed in
// entries 1 and 4 of six, the table reads 1, 4, 4, 4, -1, -1. The source is kept by reference and
// must outlive this object.
KneadStatusLog::KneadStatusLog(const List<models::StatusLog>& source)
    : _source(source), _nextStationEntry(source.size(), -1)
{
    int next = -1;
    for (int index = source.Count() - 1; index >= 0; --index) {
        _nextStationEntry[static_cast<std::size_t>(index)] = next;
        if (!source[index].Stations.IsEmpty())
            next = index;
    }
}

const ApertureSetting& KneadStatusLog::SetAperture(double start, double end, int resolution)
{
    setAperture(_aperture, _source, start, end, resolution);
    return _aperture;
}

// Rolls out the whole log without a checkpoint. With 25000 entries and a count of 100, a row comes
// at least every 250 entries; with fewer entries than the count the span is 0 and each entry
// becomes a checkpoint. An empty log gives an empty cache, not a null one.
void KneadStatusLog::CreateCache(int count)
{
    const int entries = _source.Count();
    const int span = count > 0 ? entries / count : 0;
    const double lastTime = entries > 0 ? _source.back().Time : 0;
    _cache = std::make_shared<const StatusRows>(RollOut(nullptr, 0, 0, entries - 1, span, lastTime));
}

StatusRows KneadStatusLog::RollOut(const StatusRow* checkpoint, int checkpointIndex, int startIndex, int endIndex,
                                   int indexSpan, double timeSpan) const
{
    StatusRows rows;
    Picture picture(checkpoint);
    std::optional<int> lastEmitted;
    for (int index = checkpointIndex; index <= endIndex; ++index) {
        const models::StatusLog& entry = _source[index];
        picture.Replay(entry);
        // Tested only after the replay, since entries before the window still shape its first row.
        if (index < startIndex)
            continue;
        // The first and last entries of the window have a row each. With an index span of 4 and
        // times too close to count, a window from 0 to 10 gets rows at 0, 4, 8 and 10. The test
        // for lastEmitted must come before its uses.
        bool emitRow = index == endIndex || !lastEmitted || index - *lastEmitted >= indexSpan ||
                       reached(entry.Time - _source[*lastEmitted].Time, timeSpan);
        // Without a row so far, `index` is below `endIndex`, so reading the entry at index + 1
        // below stays inside the log.
        if (!emitRow && !entry.Stations.IsEmpty()) {
            // The last station change of the window, or one that lasts at least a row's time, has a row of its own.
            const int next = _nextStationEntry[static_cast<std::size_t>(index)];
            emitRow = next < 0 || next > endIndex || reached(_source[next].Time - entry.Time, timeSpan);
        } else if (!emitRow)
            emitRow = reached(_source[index + 1].Time - entry.Time, timeSpan);
        if (!emitRow)
            continue;
        lastEmitted = index;
        rows.push_back(picture.Row(entry, index));
    }
    return rows;
}

StatusRows KneadStatusLog::RollOut(const ApertureSetting& aperture,
                                   const std::shared_ptr<const StatusRows>& cache) const
{
    const StatusRow* checkpoint = nullptr;
    int checkpointIndex = 0;
    if (cache && !cache->empty()) {
        // The first checkpoint made by CreateCache stands at entry 0, so a start earlier than all
        // checkpoints still finds one to replay from.
        checkpoint = &(*cache)[static_cast<std::size_t>(searchIndex(*cache, aperture.StartTime, true))];
        checkpointIndex = checkpoint->SourceIndex;
    }
    return RollOut(checkpoint, checkpointIndex, aperture.StartIndex, aperture.EndIndex, aperture.IndexSpan,
                   aperture.TimeSpan);
}

std::optional<StatusRow> KneadStatusLog::RollOutDetail(double time, const StatusRows* rows) const
{
    // An empty log has no entry at or before any time.
    if (_source.IsEmpty())
        return std::nullopt;
    const StatusRows* candidates = rows;
    // Extracted rows that begin after `time` hold a later state, which cannot be replayed
    // backwards; the checkpoints serve instead.
    if (!candidates || candidates->empty() || candidates->front().Time > time)
        candidates = _cache.get();
    const int at = searchIndex(_source, time, true);
    const StatusRow* start = nullptr;
    int startIndex = 0;
    if (candidates && !candidates->empty()) {
        start = &(*candidates)[static_cast<std::size_t>(searchIndex(*candidates, time, true))];
        startIndex = start->SourceIndex;
        // Where entries share a time, the two searches can land on different ones and the row may
        // lie after the wanted entry. The replay then begins at entry 0.
        if (startIndex > at) {
            start = nullptr;
            startIndex = 0;
        }
    }
    constexpr int NO_LIMIT = std::numeric_limits<int>::max();
    // With start and end at the same entry, the rule for the last entry makes the one row, and the
    // spans have no effect.
    StatusRows detail = RollOut(start, startIndex, at, at, NO_LIMIT, static_cast<double>(NO_LIMIT));
    if (detail.empty())
        return std::nullopt;
    return std::move(detail.front());
}

// Returns the entry as logged, with its changes only, unlike RollOutDetail. The pointer leads into
// the source log and is null when the log is empty.
const models::StatusLog* KneadStatusLog::GetDetail(double time) const
{
    return _source.IsEmpty() ? nullptr : &_source[searchIndex(_source, time, true)];
}

// A list that is given but empty is not replaced by the checkpoints: the result is false with a
// null `start`. Otherwise `start` points into the list searched and is valid only as long as that
// list.
bool KneadStatusLog::SearchCache(double time, const StatusRows* list, const StatusRow*& start, int& index) const
{
    const StatusRows* searched = list ? list : _cache.get();
    start = nullptr;
    index = 0;
    if (!searched || searched->empty())
        return false;
    start = &(*searched)[static_cast<std::size_t>(searchIndex(*searched, time, true))];
    index = start->SourceIndex;
    return true;
}

// Searches the series' bare times, so no part entry has to be rebuilt to place the window.
const ApertureSetting& KneadPartLog::SetAperture(double start, double end, int resolution)
{
    setAperture(_aperture, _source.Times(), start, end, resolution);
    return _aperture;
}

void KneadPartLog::CreateCache(int count)
{
    const int entries = _source.Count();
    const int span = count > 0 ? entries / count : 0;
    const double lastTime = entries > 0 ? _source.Times().back() : 0;
    // An empty series has an end index of -1, so the loop does not run and the cache is empty.
    _cache = std::make_shared<const PartRows>(RollOut(0, 0, entries - 1, span, lastTime));
}

PartRows KneadPartLog::RollOut(int checkpointIndex, int startIndex, int endIndex, int indexSpan, double timeSpan) const
{
    PartRows rows;
    std::optional<int> lastEmitted;
    for (int index = std::max(checkpointIndex, startIndex); index <= endIndex; ++index) {
        const std::vector<double>& times = _source.Times();
        const double time = times[static_cast<std::size_t>(index)];
        // The order of the tests matters: the first keeps index + 1 within the times, the second
        // keeps lastEmitted from being read while empty.
        const bool emitRow = index == endIndex || !lastEmitted || index - *lastEmitted >= indexSpan ||
                             reached(time - times[static_cast<std::size_t>(*lastEmitted)], timeSpan) ||
                             reached(times[static_cast<std::size_t>(index) + 1] - time, timeSpan);
        if (!emitRow)
            continue;
        lastEmitted = index;
        rows.push_back({time, index});
    }
    return rows;
}

PartRows KneadPartLog::RollOut(const ApertureSetting& aperture, const std::shared_ptr<const PartRows>&) const
{
    // A part entry stands alone, so a checkpoint saves no replay, and the window's rows are those it has without
    // checkpoints: they begin at its start. (A checkpoint found by time could lie after the start where instants
    // share a time or have none, and the rows would then begin later.)
    return RollOut(aperture.StartIndex, aperture.StartIndex, aperture.EndIndex, aperture.IndexSpan, aperture.TimeSpan);
}

std::shared_ptr<const models::PartLog> KneadPartLog::GetDetail(double time)
{
    if (_source.IsEmpty())
        return nullptr;
    const int index = searchIndex(_source.Times(), time, true);
    if (index != _detailIndex || !_detail) {
        // A new object is made for another entry and the old one is not overwritten, so whoever
        // still shares the earlier picture keeps it unchanged.
        _detail = std::make_shared<const models::PartLog>(_reader.MoveTo(index));
        _detailIndex = index;
    }
    return _detail;
}

bool KneadPartLog::SearchCache(double time, const PartRows* list, const PartRow*& start, int& index) const
{
    const PartRows* searched = list ? list : _cache.get();
    start = nullptr;
    index = 0;
    if (!searched || searched->empty())
        return false;
    start = &(*searched)[static_cast<std::size_t>(searchIndex(*searched, time, true))];
    index = start->SourceIndex;
    return true;
}

KneadRenderingResult::KneadRenderingResult(Ref<models::RenderingResult> source) : _source(std::move(source))
{
    // Only the first layout's logs are shown.
    for (const auto& [layout, logs] : _source->StatusLogs) {
        // The down-sampler stores a reference to the logs, so the loop must bind them by
        // reference. They belong to the result, which `_source` keeps alive.
        _status = std::make_shared<KneadStatusLog>(logs);
        break;
    }
    for (const auto& [layout, logs] : _source->PartLogs) {
        _parts = std::make_shared<KneadPartLog>(logs);
        break;
    }
}

// May be left out: status replays then begin at the first entry. Part roll-outs do not use their
// checkpoints.
void KneadRenderingResult::CreateCache()
{
    if (_status)
        _status->CreateCache(CacheCount);
    if (_parts)
        _parts->CreateCache(CacheCount);
}

// The pointer leads into the status down-sampler: the next call changes what it shows, and it must
// not be used after ClearCache.
const ApertureSetting* KneadRenderingResult::SetAperture(double start, double end, int resolution)
{
    if (_parts)
        _parts->SetAperture(start, end, resolution);
    return _status ? &_status->SetAperture(start, end, resolution) : nullptr;
}

// Puts new row sets in place of the old, which live on for whoever still shares them. A log that
// is absent leaves its last rows as they are.
void KneadRenderingResult::RollOut()
{
    if (_status)
        ExtractedStatusLogs = std::make_shared<const StatusRows>(_status->RollOut());
    if (_parts)
        ExtractedPartLogs = std::make_shared<const PartRows>(_parts->RollOut());
}

// Static and given its work by value, so on the worker thread it touches no member of the object
// that started it.
KneadRenderingResult::RolledOut KneadRenderingResult::rollOutWork(RollOutWork work)
{
    RolledOut rows;
    if (work.status)
        rows.status = std::make_shared<const StatusRows>(work.status->RollOut(work.statusWindow, work.statusCache));
    if (work.parts)
        rows.parts = std::make_shared<const PartRows>(work.parts->RollOut(work.partWindow, work.partCache));
    return rows;
}

// Takes the shared pointer by value so that the coroutine holds its own share while it is
// suspended; a reference could outlive the caller's pointer.
QCoro::Task<> KneadRenderingResult::RollOutAsync(std::shared_ptr<KneadRenderingResult> result)
{
    // Everything the worker reads is its own: the result, the down-samplers, the windows and the checkpoints.
    RollOutWork work{result->_source, result->_status, result->_parts, {}, {}, {}, {}};
    if (result->_status) {
        work.statusWindow = result->_status->Aperture();
        work.statusCache = result->_status->CacheLogs();
    }
    if (result->_parts) {
        work.partWindow = result->_parts->Aperture();
        work.partCache = result->_parts->CacheLogs();
    }
    QFuture<RolledOut> rolling = QtConcurrent::run(&KneadRenderingResult::rollOutWork, std::move(work));
    const RolledOut rows = co_await rolling;
    // The rows are assigned here, after the wait, and not by the worker. They belong to the window
    // as it was when the call began.
    if (rows.status)
        result->ExtractedStatusLogs = rows.status;
    if (rows.parts)
        result->ExtractedPartLogs = rows.parts;
}

void KneadRenderingResult::GetDetail(double time)
{
    // The rows last extracted are offered first, since they usually lie closer to the time than
    // the checkpoints and shorten the replay.
    if (_status)
        StatusLog_Detail = _status->RollOutDetail(time, ExtractedStatusLogs.get());
    if (_parts)
        PartLog_Detail = _parts->GetDetail(time);
}

void KneadRenderingResult::ClearCache()
{
    // The checkpoints are released explicitly because a running worker may share the down-sampler,
    // which would then keep them beyond the resets below.
    if (_status)
        _status->ClearCacheLogs();
    if (_parts)
        _parts->ClearCacheLogs();
    // From here on SetAperture returns null, and RollOut and GetDetail leave the last rows and
    // pictures unchanged.
    _status.reset();
    _parts.reset();
}

} // namespace quorvik::app
