/*
 * Shrinks the recorded statuses in place before a report reads them. Status names are first mapped
 * to kinds, which decide what may be dropped and what may be merged. One pass then moves the
 * surviving entries to the front of the list and rebuilds the load records alongside, so that the
 * nth load entry still belongs to the nth record. An entry stores only its start, so dropping or
 * merging one lengthens the entry before it.
 */
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/status_kind.h"

#include <algorithm>
#include <utility>

namespace quorvik::engine {

namespace {

// The match is exact, and a name not listed becomes `Other`, which is never dropped and merges
// with a neighbour of the same code.
StatusKind kindOf(std::string_view name)
{
    static constexpr std::pair<std::string_view, StatusKind> KINDS[] = {
        {"Working", StatusKind::Work},     {"Maintenance", StatusKind::Maintenance},
        {"Loading", StatusKind::Load},     {"Unloading", StatusKind::Load},
        {"Idling", StatusKind::Idle},      {"Resting", StatusKind::Pause},
        {"OutOfHours", StatusKind::Pause}, {"DayOff", StatusKind::DayOff},
        {"Failure", StatusKind::Failure},  {"PlanedMaintenance", StatusKind::PlannedMaintenance},
        {"Moving", StatusKind::Passing},   {"BreakDown", StatusKind::Passing},
    };
    for (const auto& [known, kind] : KINDS)
        if (name == known)
            return kind;
    return StatusKind::Other;
}

} // namespace

StatusKinds::StatusKinds(models::StatusNames names) : _names(names)
{
    // One kind per name in the same order, so that a status code finds both.
    for (const std::string_view name : names)
        _kinds.push_back(kindOf(name));
}

/// Drops the entries that say nothing and merges equal neighbours, in one pass.
class HistoricalData::Compactor
{
public:
    Compactor(HistoricalData& history, models::StatusNames names, bool withOrder)
        : _history(history), _kinds(names), _withOrder(withOrder)
    {
    }

    void Run(double endTime)
    {
        List<Entry>& entries = _history._entries;
        int kept = 0;
        for (int index = 0; index < entries.Count(); ++index) {
            const Entry entry = entries[index];
            // The span comes from the next entry's time, which is still the recorded one, as
            // writes never go past `index`. Idle at 0, Moving at 4 and Idle at 4 at the same place
            // leave one Idle from 0: the Moving has no span, and the two Idles then meet.
            if (_history.spanOf(index, endTime) == 0 && isMeaninglessWithoutSpan(entry))
                continue;

            if (kept > 0 && canMerge(entries[kept - 1], entry)) {
                // The first entry keeps its start time, so the merged one covers both spans; only
                // the counts need adding.
                entries[kept - 1].Number += entry.Number;
            } else {
                // Whatever comes next, the run of merged loads ends here, and its record must be
                // stored before another one is taken.
                closeLoad();
                entries[kept++] = entry;
            }
            // Done for merged entries too: loads of A:2 and then A:1, B:1 become one record of
            // A:3, B:1.
            if (_kinds[entry.Code] == StatusKind::Load)
                takeLoad();
        }
        entries.erase(entries.begin() + kept, entries.end());

        // Load records without an entry stay as they are.
        closeLoad();
        while (takeLoad())
            closeLoad();
        _history._loads = std::move(_mergedLoads);
    }

private:
    // Work, loads and failures stay even without a span, because they carry counts and parts or
    // mark an event.
    bool isMeaninglessWithoutSpan(const Entry& entry) const
    {
        switch (_kinds[entry.Code]) {
        case StatusKind::Idle:
        case StatusKind::Pause:
        case StatusKind::DayOff:
        case StatusKind::Passing:
            return true;
        case StatusKind::PlannedMaintenance:
            return entry.Attribute == "WaitingDevice"_sym;
        default:
            return false;
        }
    }

    bool canMerge(const Entry& a, const Entry& b) const
    {
        // Loading and unloading share a kind, so only this test keeps them apart.
        if (a.Code != b.Code)
            return false;

        switch (_kinds[a.Code]) {
        case StatusKind::Work:
        case StatusKind::Maintenance:
            return a.Place == b.Place && isInSameProcess(a, b) && isExecutedBySameDevices(a, b);
        case StatusKind::Load:
        case StatusKind::Pause:
            return a.Place == b.Place;
        case StatusKind::Idle:
            return a.Place == b.Place && a.Attribute == b.Attribute;
        case StatusKind::PlannedMaintenance:
            return a.Attribute == b.Attribute;
        default:
            return true;
        }
    }

    bool isInSameProcess(const Entry& a, const Entry& b) const
    {
        // Without orders, the merged entry keeps the order of its first part.
        return a.ProcessId == b.ProcessId && (!_withOrder || a.Order == b.Order);
    }

    bool isExecutedBySameDevices(const Entry& a, const Entry& b) const
    {
        return a.Devices.Count == b.Devices.Count &&
               std::ranges::is_permutation(_history.devicesOf(a), _history.devicesOf(b));
    }

    /// Adds the next load record to the one being merged; false when none is left.
    bool takeLoad()
    {
        if (_nextLoad >= _history._loads.Count())
            return false;
        for (const auto& [key, count] : _history._loads.At(_nextLoad++))
            _loadTable.GetOrAdd(key) += count;
        _isLoadOpen = true;
        return true;
    }

    void closeLoad()
    {
        // The flag decides, not the table, so a load that moved no parts is still passed on and
        // later records stay in step.
        if (!std::exchange(_isLoadOpen, false))
            return;
        _mergedLoads.Add(_loadTable);
        _loadTable.Clear();
    }

    HistoricalData& _history;
    const StatusKinds _kinds;
    const bool _withOrder;
    int _nextLoad = 0;
    bool _isLoadOpen = false;
    SlotMap<Symbol, int> _loadTable;
    Loads _mergedLoads;
};

void HistoricalData::compact(models::StatusNames names, bool withOrder, double endTime)
{
    Compactor(*this, names, withOrder).Run(endTime);
}

} // namespace quorvik::engine
