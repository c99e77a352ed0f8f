#pragma once

#include "models/results/logs.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace quorvik::models {

/// The part log of one layout: where every part stands at each instant, in time order.
///
/// A long run holds thousands of parts at thousands of instants, and between two instants only a few of them move.
/// So each instant is kept as what differs from the one before: runs of entries taken over from it and the entries
/// that are new. Every so often an instant is kept whole, as a key, so that any instant is rebuilt from the nearest
/// key before it without replaying the log from its start. The last instant is kept whole while the run adds to it.
/// An entry rebuilt is the entry recorded, to the bit.
class PartLogSeries
{
public:
    int Count() const { return static_cast<int>(_times.size()); }
    bool IsEmpty() const { return _times.empty(); }
    double TimeAt(int index) const;
    /// The instants, in time order.
    const std::vector<double>& Times() const { return _times; }

    /// Begins the log of a later instant; the parts recorded at it go into Back().
    PartLog& Add(double time);
    /// The log of the last instant. Throws when there is none.
    PartLog& Back();
    const PartLog& Back() const;

    /// The whole log of one instant, rebuilt.
    PartLog At(int index) const;

    /// Calls `visit` with the log of every instant in time order, each rebuilt once from the one before.
    template <typename Visit>
    void ForEach(Visit&& visit) const
    {
        Reader reader(*this);
        for (int index = 0; index < Count(); ++index)
            visit(reader.MoveTo(index));
    }

    /// Rebuilds the logs of one series one after another, cheaply when each follows the one read before.
    class Reader
    {
    public:
        explicit Reader(const PartLogSeries& series) : _series(series) {}
        /// The log of one instant; valid until the next call.
        const PartLog& MoveTo(int index);

    private:
        const PartLogSeries& _series;
        std::optional<int> _index;
        std::vector<std::uint32_t> _entries;
        PartLog _log;
    };

    /// What the series keeps, for the performance notes: the entries kept and the bytes they and the runs take.
    std::size_t KeptEntries() const { return _entries.size(); }
    std::size_t KeptBytes() const;

private:
    /// Entries of one instant taken in order either from the kept entries or from the instant before.
    struct Run
    {
        static constexpr std::uint32_t TAKEN_OVER = std::uint32_t{1} << 31;

        /// An index among the kept entries, or a position in the instant before.
        std::uint32_t From = 0;
        /// The number of entries, with TAKEN_OVER set for a run from the instant before.
        std::uint32_t CountAndKind = 0;

        std::uint32_t Count() const { return CountAndKind & ~TAKEN_OVER; }
        bool IsTakenOver() const { return (CountAndKind & TAKEN_OVER) != 0; }
    };
    /// Where the runs of one instant begin, and whether it is a key.
    struct Frame
    {
        std::uint32_t FirstRun = 0;
        bool IsKey = false;
    };

    /// How far ahead of the place it stands at the comparison looks for an entry of the instant before.
    static constexpr std::size_t LOOK_AHEAD = 16;
    /// The most entries copied while rebuilding an instant from its key, which bounds the cost of one look-up.
    static constexpr std::size_t REBUILD_BUDGET = std::size_t{1} << 25;

    void seal();
    std::uint32_t keep(const DynamicItemLog& entry);
    /// A count or position as the runs and frames keep it; the series refuses to grow past what they can number.
    static std::uint32_t numbered(std::size_t value, const char* what);
    /// Inline, as sealing an instant adds one for each of its entries.
    static inline void addRun(std::vector<Run>& runs, std::uint32_t from, bool isTakenOver);
    /// The number of runs that addRun makes of an instant's entries kept whole.
    static std::size_t wholeRunCount(const std::vector<std::uint32_t>& entries);
    void applyFrame(std::size_t frame, const std::vector<std::uint32_t>& before,
                    std::vector<std::uint32_t>& after) const;
    void fill(const std::vector<std::uint32_t>& entries, PartLog& log) const;
    std::size_t keyAtOrBefore(std::size_t frame) const;

    std::vector<double> _times;
    /// Every entry that the instant before did not have where the comparison looked, in the order recorded.
    std::vector<DynamicItemLog> _entries;
    std::vector<Run> _runs;
    /// One per sealed instant; the open last one has none.
    std::vector<Frame> _frames;
    std::vector<std::uint32_t> _keys;
    /// The entries of the last sealed instant.
    std::vector<std::uint32_t> _sealed;
    std::size_t _runsSinceKey = 0;
    std::size_t _framesSinceKey = 0;
    std::optional<PartLog> _open;
    /// The entries of the last sealed instant as recorded, side by side and in order, so that the next instant is
    /// compared with them without reaching into the kept entries. Each is the same to the bit as the kept entry
    /// that _sealed names at its position.
    List<DynamicItemLog> _before;
    /// The entries of the instant before that, no longer read: their room is taken by the next instant.
    List<DynamicItemLog> _room;
};

/// Whether two entries are the same to the bit.
bool IsSameEntry(const DynamicItemLog& first, const DynamicItemLog& second);

} // namespace quorvik::models
