#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "models/results/id_text.h"
#include "models/results/status_info.h"
#include "models/results/status_names.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace quorvik::engine {

class CpnModel;
class CpnToken;

/// What one element did during a run: its changes of status, its loads, outputs and counters, and its stock samples.
class HistoricalData
{
public:
    /// Per part, the quantity at each sample instant.
    using StockTable = SlotMap<Symbol, List<int>>;

    // Counters

    /// Negative while the element does not count its production.
    int Production() const { return _production; }
    void SetProduction(int production) { _production = production; }
    void InitializeProduction();
    void AddProduction(int count);
    void RemoveProduction(int count);
    int SumSetupCount() const { return _setupCount; }
    void CountupSetupCount() { ++_setupCount; }

    double StatusStartTime() const { return _starttime; }
    void SetStatusStartTime(double time) { _starttime = time; }
    double SumWorkTime() const { return _worktime; }
    /// Counts the time from the start of the current status up to `time` as work.
    void AddWorkTime(double time);
    double SumOutOfHourTime() const { return _outofhour; }
    /// Counts the time from the start of the current status up to `time` as out of hours.
    void AddOutOfHoursTime(double time);

    // Statuses

    /// Records a status. Reporting the current one again, at whatever place, only counts a repetition unless `force`
    /// is set, as owners do to close their last status at the end of a run: that entry counts no report. Nor does one
    /// that is not `counted`, as where a work goes on after an interruption: it is still the execution begun before.
    /// `order` is an order's index, or an empty or absent symbol; the devices are copied.
    void SetStatus(int code, Symbol place, Symbol processId, models::IdText order, Ptr<const SlotSet<Symbol>> devices,
                   double time, Symbol attribute, bool force, bool counted = true);
    template <typename Code>
    requires std::is_enum_v<Code>
    void SetStatus(Code code, Symbol place, Symbol processId, models::IdText order, Ptr<const SlotSet<Symbol>> devices,
                   double time, Symbol attribute, bool force, bool counted = true)
    {
        SetStatus(static_cast<int>(code), place, processId, order, devices, time, attribute, force, counted);
    }
    /// The time spent in each of the first `codeCount` statuses; any other counts under `otherCode`.
    List<double> GetStatusSumTime(int codeCount, int otherCode, double endTime) const;
    /// Whether every status is kept for the outputs that show their course, as it is by default. Without, only the
    /// current status and the time spent in each earlier one are kept, which the sums above give exactly as long as
    /// no status lies beyond their `codeCount`; the course and the loads cannot be asked for then.
    bool KeepsStatuses() const { return _keepsStatuses; }
    void SetKeepsStatuses(bool keeps) { _keepsStatuses = keeps; }

    // Loads and outputs

    /// How many statuses are kept for the course, and the memory that they hold.
    int StatusCount() const { return _entries.Count(); }
    std::size_t StatusBytes() const { return _entries.size() * sizeof(Entry) + _deviceIds.size() * sizeof(Symbol); }
    /// Counts a part into the load or unload in progress.
    void SetLoadTargetParts(const CpnToken& token, bool withOrder);
    /// Ends the load or unload in progress.
    void SetLoadedParts();
    void SetOutput(const CpnToken& token);
    /// How much of a part was put out; of all parts for an empty id.
    int GetOutputCount(Symbol partId) const;

    // Stock samples, which the model's sampling appends to the tables

    StockTable& InStocks() { return _inStocks; }
    const StockTable& InStocks() const { return _inStocks; }
    StockTable& OutStocks() { return _outStocks; }
    const StockTable& OutStocks() const { return _outStocks; }
    /// Starts an empty series for each part, even for one that has samples.
    void SetInPartsTable(const List<Symbol>& partIds);
    void SetOutPartsTable(const List<Symbol>& partIds);
    /// Starts a series for the part unless it has one.
    void AddOutPartId(Symbol partId);
    int GetSampleCount() const;

    // Outputs. The first two compact the history: what they drop or merge is gone afterwards. The names of
    // the status codes decide what that is.

    /// One record per stretch of time in one status. With `withOrder`, work for different orders stays apart.
    List<models::StatusInfo> CreateStatuses(CpnModel& model, models::StatusNames names, bool withOrder);
    /// Appends a row of labels and a row of spans to `chart` and, with `withDetail`, their totals to `detail`.
    void SetChartString(std::string_view id, models::StatusNames names, CpnModel& model, bool withOrder,
                        bool withDetail, std::string& chart, std::string& detail);

    /// Drops the parts that were never in stock, fixes the order of the others and appends their column heads.
    void AddStockPartHeader(std::string_view id, std::string& header1, std::string& header2);
    /// Appends one sample of every column; needs the header to have been written.
    void AddPartStocks(int sample, std::string& row) const;
    /// The column orders; they too need the header to have been written.
    const List<Symbol>& InPartIds() const { return _inPartIds.value(); }
    const List<Symbol>& OutPartIds() const { return _outPartIds.value(); }
    static void RemoveUnStockedParts(StockTable& table);
    static void AddHeader(std::string_view id, const List<Symbol>& partIds, std::string& header1, std::string& header2);
    static void AddStocks(const List<Symbol>& partIds, const StockTable& table, int sample, std::string& row);

    HistoricalData Clone() const { return *this; }
    /// Continues from what `source` recorded; the column orders stay.
    void TakeOver(const HistoricalData& source);

private:
    class Compactor;

    /// A run of items in one of the flat lists.
    struct Range
    {
        int First = 0;
        int Count = 0;
    };

    /// One status, which lasts until the next entry. A long run holds millions, so an entry owns no memory.
    struct Entry
    {
        double Time;
        int Code;
        /// How many times in a row the status was reported.
        int Number;
        Symbol Place;
        Symbol ProcessId;
        models::IdText Order;
        Symbol Attribute;
        /// In `_deviceIds`; `NO_DEVICES` when no set was given, which differs from an empty one.
        Range Devices;
    };

    struct LoadItem
    {
        Symbol Key;
        int Count;
    };

    /// Which parts each finished load or unload moved, in step with the loading and unloading entries.
    struct Loads
    {
        void Add(const SlotMap<Symbol, int>& parts);
        std::span<const LoadItem> At(int index) const;
        int Count() const { return Records.Count(); }

        List<Range> Records;
        List<LoadItem> Items;
    };

    static constexpr int NO_DEVICES = -1;

    std::span<const Symbol> devicesOf(const Entry& entry) const;
    bool hasDevices(const Entry& entry, Ptr<const SlotSet<Symbol>> devices) const;
    Range storeDevices(Ptr<const SlotSet<Symbol>> devices);
    double spanOf(int index, double endTime) const;
    /// Adds the time up to `time` to the status that ends there and forgets it.
    void closeStatus(double time);
    void failUnlessKept() const;
    void compact(models::StatusNames names, bool withOrder, double endTime);
    std::string createLoadPropertyString(int& loadIndex) const;

    int _production = -1;
    int _setupCount = 0;
    double _starttime = 0;
    double _worktime = 0;
    double _outofhour = 0;
    List<Entry> _entries;
    bool _keepsStatuses = true;
    /// Per status code, the time of the statuses that have been closed; only when they are not kept.
    List<double> _closedSums;
    List<Symbol> _deviceIds;
    Loads _loads;
    SlotMap<Symbol, int> _loadTargets;
    SlotMap<Symbol, int> _outputs;
    StockTable _inStocks;
    StockTable _outStocks;
    std::optional<List<Symbol>> _inPartIds;
    std::optional<List<Symbol>> _outPartIds;
};

} // namespace quorvik::engine
