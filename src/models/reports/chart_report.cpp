/*
 * Writes the status sections of the report: detail tables that add up the time per status, and
 * charts that list the statuses one after another. CreateDetailsAndCharts first gathers an
 * ElementKind for workers, plug-in agents and stations, then writes the tables and charts that
 * each one asks for. Both outputs build their texts from a status name followed by segments that
 * mostly begin with '@'; the chart text holds more detail than the key of the table. The tooling
 * chart and the activity chart are separate entry points that share no state with the rest.
 */
#include "models/reports/report_sections.h"
#include "models/reports/shared_sections.h"
#include "models/results/status_names.h"

#include <algorithm>
#include <utility>

namespace quorvik::models {

namespace {

/// One status list with the text that heads its rows.
using StatusRows = List<Labelled<const List<StatusInfo>>>;

/// One kind of element: what it has to show, under which titles, and how much of it the run asked for.
struct ElementKind
{
    // The titles are views and own no text, so they must refer to something that outlives the
    // kind; the callers here pass literals.
    std::string_view DetailTitle;
    std::string_view ChartTitle;
    // Must be the table that belongs to this kind of element, because nameOf looks up a status in
    // it by index.
    StatusNames Names;
    bool WithDetail;
    bool WithChart;
    // Affects chart labels only; the detail tables leave the order out in any case.
    bool WithLot;
    StatusRows Rows;
};

// Statuses are grouped by the text of their names, so these literals must match the name tables
// letter for letter. A name that falls in no group gets a bare label with no segments.
bool isWork(std::string_view name)
{
    return name == "Working" || name == "Maintenance";
}

bool isWait(std::string_view name)
{
    return name == "Idling" || name == "PlanedMaintenance";
}

void appendUnlessEmpty(std::string& text, Symbol segment)
{
    // An empty segment leaves no '@' behind, so the place of a segment in the finished text
    // depends on which ones before it were filled.
    if (!segment.IsEmpty())
        Append(text, '@', segment);
}

/// The start of the process text of a tool change; it precedes the process that the change serves.
void appendToolingPrefix(std::string& text, const StatusInfo& status)
{
    // Both '@' signs are written even without a tooling, giving "@@", so that the process text
    // that follows keeps its place.
    text += '@';
    if (status.Tooling)
        Append(text, status.Tooling->Name, '.', status.ToolingOperation);
    text += '@';
}

void createProcPropertyString(std::string& text, const StatusInfo& status, bool withLot)
{
    if (status.IsToolingActivity)
        appendToolingPrefix(text, status);
    else if (status.Process)
        text += '@';
    if (!status.Process)
        return;
    Append(text, status.Process->ProductName, '.', status.Process->Id);
    // The order is added for real work only, not for a tool change, even when lots are asked for.
    if (withLot && !status.IsToolingActivity)
        Append(text, '@', status.Order);
}

// Like createProcPropertyString, but with the process name in place of its id and without the
// order, so that different orders of one process fall under the same key.
void createDetailProcPropertyString(std::string& text, const StatusInfo& status)
{
    if (status.IsToolingActivity)
        appendToolingPrefix(text, status);
    else if (status.Process)
        text += '@';
    if (status.Process)
        Append(text, status.Process->ProductName, '@', status.Process->Name);
}

void createLoadPropertyString(std::string& text, const SlotMap<Symbol, int>& loadedParts)
{
    // The first part is led by '@' and later ones by '&', as in "@A:2&B:1". With no parts, nothing
    // is added.
    char separator = '@';
    for (const auto& [part, count] : loadedParts)
        Append(text, std::exchange(separator, '&'), part, ':', count);
}

void appendDevices(std::string& text, const List<Symbol>& deviceIds)
{
    // A device id is text with tab-separated fields, and the field at this index is the one shown.
    // Several devices are joined with '+'.
    constexpr int DEVICE_NAME = 1;
    char separator = '@';
    for (const Symbol id : deviceIds)
        Append(text, std::exchange(separator, '+'), TabField(id.Text(), DEVICE_NAME));
}

void appendChartLabel(std::string& text, std::string_view name, const StatusInfo& status, bool withLot)
{
    text += name;
    if (isWork(name)) {
        appendUnlessEmpty(text, status.Place);
        createProcPropertyString(text, status, withLot);
        Append(text, '@', status.ExecutedNumber);
        appendDevices(text, status.DeviceIds);
    } else if (isWait(name) || name == "Undefined") {
        appendUnlessEmpty(text, status.Attribute);
        appendUnlessEmpty(text, status.Place);
        // "Undefined" shares the attribute and place with the waiting states but gets no process
        // text.
        if (isWait(name))
            createProcPropertyString(text, status, withLot);
    } else if (name == "Loading" || name == "Unloading") {
        // Here the '@' is written even for an empty place, so the loaded parts keep their position
        // in the label.
        Append(text, '@', status.Place);
        createLoadPropertyString(text, status.LoadedParts);
    } else if (name == "DayOff" || name == "Resting" || name == "Rotating" || name == "OutOfHours") {
        appendUnlessEmpty(text, status.Place);
    }
}

// The key decides which statuses are added together. Place, order, executed number and devices are
// left out on purpose of grouping: statuses that differ only in these share one total.
void appendDetailKey(std::string& key, std::string_view name, const StatusInfo& status)
{
    key += name;
    if (isWait(name))
        appendUnlessEmpty(key, status.Attribute);
    if (isWait(name) || isWork(name))
        createDetailProcPropertyString(key, status);
}

// The size of the table is passed along because the index that comes back must lie inside it.
std::string_view nameOf(const StatusInfo& status, StatusNames names)
{
    return names[StatusIndex(status, names.size())];
}

void writeDetailTables(const ElementKind& kind, ReportWriter& writer)
{
    writer.Line(kind.DetailTitle);
    for (const auto& [label, statuses] : kind.Rows) {
        // Totals start afresh for each row. Two idle spans of 5 and 3 with the same key end up as
        // one entry of 8.
        SlotMap<std::string, double> totals;
        std::string key;
        for (const StatusInfo& status : *statuses) {
            // One buffer is reused for all keys, so it must be emptied first or each key would
            // carry the ones before it.
            key.clear();
            appendDetailKey(key, nameOf(status, kind.Names), status);
            totals.GetOrAdd(key) += status.SpanTime;
        }
        std::string table;
        OutputDetailStatusRateTable(table, label, totals);
        writer.Line(table);
    }
    writer.Line();
}

void writeCharts(const ElementKind& kind, ReportWriter& writer)
{
    writer.Line(kind.ChartTitle);
    for (const auto& [label, statuses] : kind.Rows) {
        std::string labels;
        for (const StatusInfo& status : *statuses) {
            // The comma comes before each label, which leaves the first cell of this line empty.
            // It stands above the row's own label in the next line, so every status sits above its
            // time.
            labels += ',';
            appendChartLabel(labels, nameOf(status, kind.Names), status, kind.WithLot);
        }
        writer.Line(labels);
        writer.Write(Quoted(label));
        // Must run over the same list in the same order as the loop above, or times would stand
        // under the wrong statuses.
        for (const StatusInfo& status : *statuses)
            writer.Write(',', status.SpanTime);
        writer.Line();
    }
    writer.Line();
}

// Workers and plug-in agents both come through here, so the two worker modes switch the sections
// of both.
ElementKind deviceKind(const RenderingResult& result, std::string_view detailTitle, std::string_view chartTitle,
                       StatusNames names, const AssetList& assets)
{
    StatusRows rows;
    for (const auto& [label, asset] : assets)
        rows.push_back({label, asset->Statuses});
    return {.DetailTitle = detailTitle,
            .ChartTitle = chartTitle,
            .Names = names,
            .WithDetail = result.Collects(ExecMode::DetailRateOfWorkerOperation),
            .WithChart = result.Collects(ExecMode::WorkLoadChartOfWorker),
            .WithLot = false,
            .Rows = std::move(rows)};
}

ElementKind stationKind(const RenderingResult& result, const StationList& stations)
{
    // A station adds one row for each of its status lists, so two lists give two rows with the
    // same label.
    StatusRows rows;
    for (const Ptr<const StationInfo> station : stations)
        for (const List<StatusInfo>& statuses : station->Statuses)
            rows.push_back({ElementLabel(result, *station, "/ "), statuses});
    // Asking for the plain chart turns the order off, even if the chart with lots is asked for
    // too; the station chart is written once, not in both forms.
    return {.DetailTitle = "$$The detail rate Of station operation",
            .ChartTitle = "$$Work Load Chart of Station",
            .Names = STATION_STATUS_NAMES,
            .WithDetail = result.Collects(ExecMode::DetailRateOfStationOperation),
            .WithChart = result.Collects(ExecMode::WorkLoadChartOfStation | ExecMode::WorkLoadChartOfStationWithLot),
            .WithLot = !result.Collects(ExecMode::WorkLoadChartOfStation),
            .Rows = std::move(rows)};
}

/// An activity's key begins with its layout's id, which says nothing when there is only one.
std::string_view activityLabel(const RenderingResult& result, std::string_view key)
{
    if (result.Layouts.Count() != 1)
        return key;
    // Only the first dash splits, so "1-A-B" gives "A-B". A key without a dash gives an empty
    // label.
    const std::size_t dash = key.find('-');
    return dash == std::string_view::npos ? std::string_view() : key.substr(dash + 1);
}

} // namespace

void CreateDetailsAndCharts(const RenderingResult& result, const AssetLists& assets, const StationList& stations,
                            ReportWriter& writer)
{
    List<ElementKind> kinds;
    // The worker kind is added even with no workers, so its titles can appear over an empty
    // section; the agent kind is left out when there are no agents.
    kinds.push_back(deviceKind(result, "$$The detail rate Of worker operation", "$$Work Load Chart of Worker",
                               DEVICE_STATUS_NAMES, assets.Workers));
    if (!assets.PlugInAgents.empty())
        kinds.push_back(deviceKind(result, "$$The detail rate Of PlugInAgent operation",
                                   "$$Work Load Chart of PlugInAgent", AGENT_STATUS_NAMES, assets.PlugInAgents));
    kinds.push_back(stationKind(result, stations));

    // Two separate loops put the detail tables of all kinds before the first chart.
    for (const ElementKind& kind : kinds)
        if (kind.WithDetail)
            writeDetailTables(kind, writer);
    for (const ElementKind& kind : kinds)
        if (kind.WithChart)
            writeCharts(kind, writer);
}

void CreateWorkLoadChartOfTooling(const RenderingResult& result, ReportWriter& writer)
{
    writer.Line("$$Setted Station Chart of Tooling");
    for (const ToolingInfo* tooling : SortedView(result.Summary.Toolings, CompareBaseInfoId)) {
        for (const Symbol toolId : tooling->Statuses.SortedKeys()) {
            // Copies just the BaseInfo part of the tooling and swaps in the id of the single tool.
            // The label then keeps the tooling's other details but names this tool, and the
            // summary isn't changed.
            BaseInfo tool = *tooling;
            tool.Id = toolId;
            std::string rows;
            AppendToolingChart(rows, ElementLabel(result, tool), tooling->Statuses.At(toolId));
            writer.Line(rows);
        }
    }
    writer.Line();
}

void OutputActivityStatuses(const RenderingResult& result, ReportWriter& writer)
{
    // Each entry is one text with tab-separated fields: the status at index 0 and its time at
    // index 1. The same entries are therefore written twice, once per field.
    constexpr int STATUS = 0;
    constexpr int SPAN = 1;
    // Every cell is led by a comma, so the status line starts with an empty cell, and in the line
    // of times the activity label written just before fills that cell.
    const auto writeRow = [&](const List<std::string>& entries, int field) {
        for (const std::string& entry : entries)
            writer.Write(',', TabField(entry, field));
        writer.Line();
    };

    writer.Line("$$Work load chart of StationActivities");
    for (const auto& [key, entries] : result.Summary.StatusesOfActivity) {
        writeRow(entries, STATUS);
        writer.Write(activityLabel(result, key.Text()));
        writeRow(entries, SPAN);
    }
}

} // namespace quorvik::models
