/*
 * Turns the kept history into comma-separated report text: a chart of statuses with their spans,
 * and columns of stock samples. The chart first compacts the entries, then walks them once,
 * writing labels straight to the output while spans and totals gather aside. Load records are read
 * through a running index that moves on with the load entries. For stocks, the header call settles
 * which parts have columns and in what order, and the sample rows rely on that.
 */
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/process_labels.h"
#include "engine/elements/records/status_kind.h"
#include "engine/model/cpn_model.h"
#include "models/reports/report_text.h"
#include "models/reports/shared_sections.h"

#include <utility>

namespace quorvik::engine {

namespace {

// An empty place leaves no segment at all, not even its '@'.
std::string segmentUnlessEmpty(Symbol text)
{
    return text.IsEmpty() ? std::string() : '@' + text.Text();
}

/// What precedes the process that an incidental process serves.
std::string toolingSegment(const ProcessLabel& label)
{
    if (!label.IsIncidental)
        return {};
    // An incidental process without a tooling id still gets a bare '@', so serving P5 reads
    // '@@P5', whereas P5 itself reads '@P5'.
    if (!label.Tooling || label.Tooling->Id.IsEmpty())
        return "@";
    return fmt::format("@{}.{}", label.Tooling->Name, label.ToolingOperation);
}

std::string createProcPropertyString(const ProcessLabel& label, bool withOrder, const models::IdText& order)
{
    std::string text = fmt::format("{}@{}", toolingSegment(label), label.MainProcessId);
    if (withOrder && !label.IsIncidental)
        models::Append(text, '@', order);
    return text;
}

// Part of the key for the totals: it leaves out place, order and count, so work on one process
// adds up wherever it was done.
std::string createDetailProcPropertyString(const ProcessLabel& label)
{
    return fmt::format("{}@{}@{}", toolingSegment(label), label.Process->ProductName, label.Process->Name);
}

} // namespace

void HistoricalData::SetChartString(std::string_view id, models::StatusNames names, CpnModel& model, bool withOrder,
                                    bool withDetail, std::string& chart, std::string& detail)
{
    failUnlessKept();
    const double endTime = model.SystemClock();
    // Has to precede the walk, since counts and load records are read from the merged entries.
    compact(names, withOrder, endTime);

    const StatusKinds kinds(names);
    ProcessLabels labels(model);
    int loadIndex = 0;
    std::string spans;
    SlotMap<std::string, double> totals;
    for (int index = 0; index < _entries.Count(); ++index) {
        const Entry& entry = _entries[index];
        const StatusKind kind = kinds[entry.Code];
        std::string key(kinds.NameOf(entry.Code));
        // The chart gets the bare status name here; the key for the totals may still grow by the
        // process below.
        models::Append(chart, ',', key);

        if (kind == StatusKind::Load) {
            models::Append(chart, '@', entry.Place, createLoadPropertyString(loadIndex));
        } else if (kind == StatusKind::Work || kind == StatusKind::Maintenance) {
            chart += segmentUnlessEmpty(entry.Place);
            if (!entry.ProcessId.IsEmpty()) {
                const ProcessLabel& label = labels.Of(entry.ProcessId);
                chart += createProcPropertyString(label, withOrder, entry.Order);
                key += createDetailProcPropertyString(label);
            }
            // Work at M1 on process P5, reported twice in a row, gives ',Working@M1@P5@2' without
            // orders.
            models::Append(chart, '@', entry.Number);
        } else if (kind == StatusKind::Idle || kind == StatusKind::Pause || kind == StatusKind::DayOff) {
            chart += segmentUnlessEmpty(entry.Place);
        }

        const double span = spanOf(index, endTime);
        // Gathered apart because the row of spans can only follow once the row of labels is
        // complete.
        models::Append(spans, ',', span);
        totals.GetOrAdd(key) += span;
    }

    models::Append(chart, models::LINE_BREAK, models::Quoted(id), spans);
    if (withDetail)
        models::OutputDetailStatusRateTable(detail, id, totals);
}

// Uses up one record per call, so it must be called once for each load entry, in their order.
// Three of part A and one of B give '@A:3&B:1'.
std::string HistoricalData::createLoadPropertyString(int& loadIndex) const
{
    if (loadIndex >= _loads.Count())
        return "@";

    std::string text;
    char separator = '@';
    for (const auto& [key, count] : _loads.At(loadIndex++))
        models::Append(text, std::exchange(separator, '&'), key, ':', count);
    return text;
}

void HistoricalData::AddStockPartHeader(std::string_view id, std::string& header1, std::string& header2)
{
    RemoveUnStockedParts(_inStocks);
    RemoveUnStockedParts(_outStocks);
    // Taken after the removal, so that the orders name only parts that keep a series.
    _inPartIds = _inStocks.SortedKeys();
    _outPartIds = _outStocks.SortedKeys();
    AddHeader(fmt::format("{}_IN", id), InPartIds(), header1, header2);
    AddHeader(fmt::format("{}_OUT", id), OutPartIds(), header1, header2);
}

void HistoricalData::AddPartStocks(int sample, std::string& row) const
{
    // In before out, as in the header, or the values would stand under the wrong heads.
    AddStocks(InPartIds(), _inStocks, sample, row);
    AddStocks(OutPartIds(), _outStocks, sample, row);
}

void HistoricalData::RemoveUnStockedParts(StockTable& table)
{
    for (const Symbol partId : table.Keys())
        if (!models::WasEverStocked(table.At(partId)))
            table.Remove(partId);
}

void HistoricalData::AddHeader(std::string_view id, const List<Symbol>& partIds, std::string& header1,
                               std::string& header2)
{
    // Parts A and B under 'M1_IN' add that id twice to the first row, and A and B to the second.
    for (const Symbol partId : partIds) {
        models::Append(header1, ',', models::Quoted(id));
        models::Append(header2, ',', models::Quoted(partId.Text()));
    }
}

void HistoricalData::AddStocks(const List<Symbol>& partIds, const StockTable& table, int sample, std::string& row)
{
    for (const Symbol partId : partIds)
        models::Append(row, ',', table.At(partId)[sample]);
}

} // namespace quorvik::engine
