#include "models/results/part_log_series.h"

#include "base/errors.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>

namespace quorvik::models {

namespace {

bool isSameNumber(double first, double second)
{
    return std::bit_cast<std::uint64_t>(first) == std::bit_cast<std::uint64_t>(second);
}

bool isSameNumber(const std::optional<double>& first, const std::optional<double>& second)
{
    return first.has_value() == second.has_value() && (!first || isSameNumber(*first, *second));
}

/// The fields of an entry as the comparison below knows them. An entry taken over from the instant before is the one
/// kept there, so a field that the comparison leaves out would read back as it was when the part was first kept.
struct ComparedEntry
{
    Symbol Id;
    Symbol Name;
    Symbol LayoutId;
    double X;
    double Y;
    std::optional<double> Angle;
    Symbol Owner;
    IdText PersonalId;
    std::optional<int> Status;
};
static_assert(sizeof(ComparedEntry) == sizeof(DynamicItemLog), "IsSameEntry must compare every field of an entry");

[[gnu::always_inline]] inline bool isSameEntry(const DynamicItemLog& first, const DynamicItemLog& second)
{
    // Zero and minus zero differ in the text, so the numbers are compared bit for bit.
    return first.Id == second.Id && first.PersonalId == second.PersonalId && isSameNumber(first.X, second.X) &&
           isSameNumber(first.Y, second.Y) && first.Owner == second.Owner && first.Name == second.Name &&
           first.LayoutId == second.LayoutId && isSameNumber(first.Angle, second.Angle) &&
           first.Status == second.Status;
}

} // namespace

bool IsSameEntry(const DynamicItemLog& first, const DynamicItemLog& second)
{
    return isSameEntry(first, second);
}

double PartLogSeries::TimeAt(int index) const
{
    if (index < 0 || index >= Count())
        throw IndexError("The part log has no instant " + std::to_string(index) + ".");
    return _times[static_cast<std::size_t>(index)];
}

PartLog& PartLogSeries::Add(double time)
{
    if (_open)
        seal();
    // Instants are counted and indexed as int.
    if (_times.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw InvalidOperationError("The part log holds more instants than it can number.");
    _times.push_back(time);
    PartLog& open = _open.emplace(time);
    // The instants of a long run hold much the same parts, so each is recorded into the room the one before had.
    open.Parts = std::move(_room);
    open.Parts.clear();
    return open;
}

PartLog& PartLogSeries::Back()
{
    if (!_open)
        throw InvalidOperationError("The part log has no instant yet.");
    return *_open;
}

const PartLog& PartLogSeries::Back() const
{
    if (!_open)
        throw InvalidOperationError("The part log has no instant yet.");
    return *_open;
}

PartLog PartLogSeries::At(int index) const
{
    Reader reader(*this);
    return reader.MoveTo(index);
}

std::size_t PartLogSeries::KeptBytes() const
{
    std::size_t bytes = _times.capacity() * sizeof(double) + _entries.capacity() * sizeof(DynamicItemLog) +
                        _runs.capacity() * sizeof(Run) + _frames.capacity() * sizeof(Frame) +
                        _keys.capacity() * sizeof(std::uint32_t) + _sealed.capacity() * sizeof(std::uint32_t);
    if (_open)
        bytes += _open->Parts.size() * sizeof(DynamicItemLog);
    return bytes;
}

[[gnu::always_inline]] inline void PartLogSeries::addRun(std::vector<Run>& runs, std::uint32_t from, bool isTakenOver)
{
    if (!runs.empty()) {
        Run& last = runs.back();
        if (last.IsTakenOver() == isTakenOver && last.From + last.Count() == from &&
            last.Count() + 1 < Run::TAKEN_OVER) {
            ++last.CountAndKind;
            return;
        }
    }
    runs.push_back({from, 1 | (isTakenOver ? Run::TAKEN_OVER : 0)});
}

void PartLogSeries::seal()
{
    // Each entry is looked for a little way ahead of where the last one was found: a part that moved has changed, one
    // that left is skipped and one that came is new, and the rest keep their order from one instant to the next.
    const List<DynamicItemLog>& parts = _open->Parts;
    // A position in this instant is a run's start in the next.
    numbered(parts.size(), "parts at one instant");
    std::vector<std::uint32_t> entries;
    entries.reserve(parts.size());
    std::vector<Run> changes;
    std::size_t cursor = 0;
    for (const DynamicItemLog& part : parts) {
        const std::size_t end = std::min(_sealed.size(), cursor + LOOK_AHEAD);
        std::size_t found = cursor;
        while (found < end && !isSameEntry(_before[found], part))
            ++found;
        if (found < end) {
            addRun(changes, static_cast<std::uint32_t>(found), true);
            entries.push_back(_sealed[found]);
            cursor = found + 1;
        } else {
            const std::uint32_t kept = keep(part);
            addRun(changes, kept, false);
            entries.push_back(kept);
        }
    }

    // A key costs what its runs cost, so one is made once the changes since the last have cost as much; and at the
    // latest when rebuilding from the last would copy more entries than a look-up may. Its runs are only counted
    // unless it is made.
    const bool isKey = _frames.empty() || _runsSinceKey + changes.size() >= wholeRunCount(entries) ||
                       (_framesSinceKey + 1) * entries.size() > REBUILD_BUDGET;
    std::vector<Run> whole;
    if (isKey)
        for (const std::uint32_t entry : entries)
            addRun(whole, entry, false);
    const std::vector<Run>& runs = isKey ? whole : changes;
    _frames.push_back({numbered(_runs.size(), "runs"), isKey});
    _runs.insert(_runs.end(), runs.begin(), runs.end());
    if (isKey) {
        _keys.push_back(numbered(_frames.size() - 1, "instants"));
        _runsSinceKey = 0;
        _framesSinceKey = 0;
    } else {
        _runsSinceKey += changes.size();
        ++_framesSinceKey;
    }
    _sealed = std::move(entries);
    _room = std::move(_before);
    _before = std::move(_open->Parts);
    _open.reset();
}

std::uint32_t PartLogSeries::keep(const DynamicItemLog& entry)
{
    const std::uint32_t kept = numbered(_entries.size(), "entries");
    _entries.push_back(entry);
    return kept;
}

std::uint32_t PartLogSeries::numbered(std::size_t value, const char* what)
{
    // Below the kind's bit, so that a run's start and count never overflow when added.
    if (value >= Run::TAKEN_OVER)
        throw InvalidOperationError(std::string("The part log holds more ") + what + " than it can number.");
    return static_cast<std::uint32_t>(value);
}

std::size_t PartLogSeries::wholeRunCount(const std::vector<std::uint32_t>& entries)
{
    // As addRun would join them: each entry that does not follow the one before begins a run, as does one that would
    // make a run too long to count.
    std::size_t runs = 0;
    std::uint32_t length = 0;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (index > 0 && entries[index] == entries[index - 1] + 1 && length + 1 < Run::TAKEN_OVER) {
            ++length;
            continue;
        }
        ++runs;
        length = 1;
    }
    return runs;
}

void PartLogSeries::applyFrame(std::size_t frame, const std::vector<std::uint32_t>& before,
                               std::vector<std::uint32_t>& after) const
{
    const std::size_t first = _frames[frame].FirstRun;
    const std::size_t end = frame + 1 < _frames.size() ? _frames[frame + 1].FirstRun : _runs.size();
    after.clear();
    for (std::size_t index = first; index < end; ++index) {
        const Run& run = _runs[index];
        if (run.IsTakenOver()) {
            if (std::size_t{run.From} + run.Count() > before.size())
                throw InvalidOperationError("A part log takes over entries that the instant before did not have.");
            after.insert(after.end(), before.begin() + run.From, before.begin() + run.From + run.Count());
        } else {
            for (std::uint32_t entry = run.From; entry < run.From + run.Count(); ++entry)
                after.push_back(entry);
        }
    }
}

void PartLogSeries::fill(const std::vector<std::uint32_t>& entries, PartLog& log) const
{
    log.Parts.clear();
    log.Parts.reserve(entries.size());
    for (const std::uint32_t entry : entries)
        log.Parts.push_back(_entries[entry]);
}

std::size_t PartLogSeries::keyAtOrBefore(std::size_t frame) const
{
    const auto after = std::upper_bound(_keys.begin(), _keys.end(), frame);
    return *(after - 1);
}

const PartLog& PartLogSeries::Reader::MoveTo(int index)
{
    const double time = _series.TimeAt(index);
    const auto frame = static_cast<std::size_t>(index);
    if (frame == _series._frames.size())
        return *_series._open;
    if (_index != index) {
        // Onward from the instant read before where that is no further than from the key.
        const std::size_t key = _series.keyAtOrBefore(frame);
        const bool isOnward = _index && static_cast<std::size_t>(*_index) >= key && *_index < index;
        std::size_t next = isOnward ? static_cast<std::size_t>(*_index) + 1 : key;
        std::vector<std::uint32_t> built;
        if (!isOnward)
            _entries.clear();
        for (; next <= frame; ++next) {
            _series.applyFrame(next, _entries, built);
            _entries.swap(built);
        }
        _index = index;
        _series.fill(_entries, _log);
    }
    _log.Time = time;
    return _log;
}

} // namespace quorvik::models
