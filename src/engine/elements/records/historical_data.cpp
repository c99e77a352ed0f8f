/*
 * Records what happened to one unit during a run: production, working time, statuses, loads,
 * outputs and stock samples. A status entry holds only its start; it lasts until the next entry
 * begins, or until the end time passed to the summing method. When the course of statuses is not
 * kept, only the latest entry stays and each finished span goes into a sum per code, so the totals
 * can still be given. Load targets are counted part by part until SetLoadedParts ends the batch.
 */
#include "engine/elements/records/historical_data.h"

#include "base/errors.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/kernel/cpn_token.h"

#include <algorithm>
#include <utility>

namespace quorvik::engine {

void HistoricalData::InitializeProduction()
{
    // Lifts a negative count to zero and leaves a count already reached as it is.
    _production = std::max(_production, 0);
}

void HistoricalData::AddProduction(int count)
{
    _production += std::max(count, 0);
}

void HistoricalData::RemoveProduction(int count)
{
    // A negative count is ignored here, so removing can never raise the production.
    _production -= std::max(count, 0);
}

void HistoricalData::AddWorkTime(double time)
{
    // A time at or before the start adds nothing, which keeps the sum from shrinking.
    if (time > _starttime)
        _worktime += time - _starttime;
}

void HistoricalData::AddOutOfHoursTime(double time)
{
    if (time > _starttime)
        _outofhour += time - _starttime;
}

void HistoricalData::SetStatus(int code, Symbol place, Symbol processId, models::IdText order,
                               Ptr<const SlotSet<Symbol>> devices, double time, Symbol attribute, bool force,
                               bool counted)
{
    if (!force && !_entries.empty()) {
        Entry& last = _entries.back();
        // A repeated status extends the last entry, which keeps its first time and place; the
        // place is not compared.
        if (last.Code == code && last.ProcessId == processId && last.Order == order && last.Attribute == attribute &&
            hasDevices(last, devices)) {
            last.Number += counted ? 1 : 0;
            return;
        }
    }
    // Must come before the new devices are stored, because closing empties the list that their
    // range points into.
    if (!_keepsStatuses && !_entries.empty())
        closeStatus(time);
    // The entry that closes the run reports nothing new: a unit still at work when the run ends has not started
    // another work, and its count must not grow when that entry is merged into the one it closes.
    const int reports = force || !counted ? 0 : 1;
    _entries.push_back({time, code, reports, place, processId, order, attribute, storeDevices(devices)});
}

void HistoricalData::closeStatus(double time)
{
    const Entry& last = _entries.back();
    // The sums grow on demand: code 5 needs six of them.
    if (last.Code >= _closedSums.Count())
        _closedSums.resize(last.Code + 1, 0.0);
    // The same additions in the same order as a sum over the kept entries.
    _closedSums[last.Code] += time - last.Time;
    _entries.clear();
    _deviceIds.clear();
}

void HistoricalData::failUnlessKept() const
{
    if (!_keepsStatuses)
        throw InvalidOperationError("The course of the statuses was not kept in this run.");
}

List<double> HistoricalData::GetStatusSumTime(int codeCount, int otherCode, double endTime) const
{
    List<double> sums(codeCount, 0.0);
    // Codes beyond the caller's range are added to `otherCode`, which must itself lie below
    // `codeCount`. With a count of 4 and 3 as the other code, code 6 goes into sum 3.
    for (int code = 0; code < _closedSums.Count(); ++code)
        sums[code < codeCount ? code : otherCode] += _closedSums[code];
    for (int index = 0; index < _entries.Count(); ++index) {
        const int code = _entries[index].Code;
        sums[code < codeCount ? code : otherCode] += spanOf(index, endTime);
    }
    return sums;
}

void HistoricalData::SetLoadTargetParts(const CpnToken& token, bool withOrder)
{
    const Symbol key =
        withOrder ? Symbol(fmt::format("{}:{}", token.Name(), token.PartItem()->OrderIndex())) : token.Name();
    ++_loadTargets.GetOrAdd(key);
}

void HistoricalData::SetLoadedParts()
{
    if (_keepsStatuses)
        _loads.Add(_loadTargets);
    // The batch ends even when it is not recorded, or its parts would be counted into the next
    // one.
    _loadTargets.Clear();
}

void HistoricalData::SetOutput(const CpnToken& token)
{
    _outputs.GetOrAdd(token.Name()) += token.PartItem()->Quantity();
}

int HistoricalData::GetOutputCount(Symbol partId) const
{
    if (!partId.IsEmpty())
        return _outputs.ValueOr(partId);

    int total = 0;
    for (const auto& [part, count] : _outputs)
        total += count;
    return total;
}

void HistoricalData::SetInPartsTable(const List<Symbol>& partIds)
{
    for (const Symbol partId : partIds)
        _inStocks.Set(partId, {});
}

void HistoricalData::SetOutPartsTable(const List<Symbol>& partIds)
{
    for (const Symbol partId : partIds)
        _outStocks.Set(partId, {});
}

void HistoricalData::AddOutPartId(Symbol partId)
{
    _outStocks.GetOrAdd(partId);
}

int HistoricalData::GetSampleCount() const
{
    // The first part's samples stand for the whole table.
    const StockTable& table = _inStocks.IsEmpty() ? _outStocks : _inStocks;
    return table.IsEmpty() ? 0 : table.begin()->second.Count();
}

void HistoricalData::TakeOver(const HistoricalData& source)
{
    // Copies everything first and then puts this object's own part id lists back, so those survive
    // the takeover.
    HistoricalData taken = source;
    taken._inPartIds = std::move(_inPartIds);
    taken._outPartIds = std::move(_outPartIds);
    *this = std::move(taken);
}

void HistoricalData::Loads::Add(const SlotMap<Symbol, int>& parts)
{
    // The range is noted before the items are appended, since it starts at the present item count.
    // With 5 items held and 2 new ones it is {5, 2}.
    Records.push_back({Items.Count(), parts.Count()});
    for (const auto& [key, count] : parts)
        Items.push_back({key, count});
}

std::span<const HistoricalData::LoadItem> HistoricalData::Loads::At(int index) const
{
    const Range record = Records[index];
    return {Items.data() + record.First, static_cast<std::size_t>(record.Count)};
}

std::span<const Symbol> HistoricalData::devicesOf(const Entry& entry) const
{
    return {_deviceIds.data() + entry.Devices.First, static_cast<std::size_t>(std::max(entry.Devices.Count, 0))};
}

bool HistoricalData::hasDevices(const Entry& entry, Ptr<const SlotSet<Symbol>> devices) const
{
    // A missing set and an empty one count as different. Once the sizes agree, finding each stored
    // id in the set proves equality, as the ids were stored from a set and do not repeat.
    if (entry.Devices.Count != (devices ? devices->Count() : NO_DEVICES))
        return false;
    return std::ranges::all_of(devicesOf(entry), [&](Symbol id) { return devices->Contains(id); });
}

HistoricalData::Range HistoricalData::storeDevices(Ptr<const SlotSet<Symbol>> devices)
{
    if (!devices)
        return {0, NO_DEVICES};

    // The same crew usually works again and again, and is then stored once.
    const int count = devices->Count();
    // Only the tail of the list is compared. If 5 ids end in A, B and the set yields A, B again,
    // nothing is added and the range is {3, 2}.
    if (count > _deviceIds.Count() || !std::equal(devices->begin(), devices->end(), _deviceIds.end() - count))
        _deviceIds.Append(*devices);
    return {_deviceIds.Count() - count, count};
}

double HistoricalData::spanOf(int index, double endTime) const
{
    // The last entry has no successor and runs to `endTime`.
    return (index + 1 < _entries.Count() ? _entries[index + 1].Time : endTime) - _entries[index].Time;
}

} // namespace quorvik::engine
