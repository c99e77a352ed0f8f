/*
 * Writes the statistics of a finished run as comma-separated sections, each opened by a "$$"
 * title, plus two separate tables of order times and part ids. CreateStatisticalResult sets the
 * order of the sections, and the run's ExecMode flags decide which of them appear. The time
 * courses first gather their columns while the header is written or prepared, then walk the sample
 * times row by row, so header and figures share one order. The rate tables reduce each list of
 * status records to one row of summed times. Everything goes straight to the ReportWriter, so the
 * order of the calls is the order of the text.
 */
#include "base/collation.h"
#include "models/reports/report_sections.h"
#include "models/reports/shared_sections.h"
#include "models/results/status_names.h"

#include <algorithm>

// The line study reads the two time courses and the rate tables back by their titles and layout.

namespace quorvik::models {

namespace {

/// The stock of one part on one side of a station.
struct StockColumn
{
    std::string Side;
    Symbol Part;
    Ptr<const List<int>> Counts;
};

// Writes one row per sample time and one column per product, the products sorted by key.
void createTimeDependencyOfProduction(const SummaryResult& summary, ReportWriter& writer)
{
    List<Ptr<const List<int>>> columns;
    writer.Line("$$Time Course of the Production");
    writer.Write("Time");
    // Header cells and count lists are collected in the same pass; the rows below rely on that
    // order to put each figure under its product.
    for (const Symbol product : summary.Products.SortedKeys()) {
        writer.Write(',', Quoted(product.Text()));
        columns.push_back(summary.Products.At(product).Productions);
    }
    writer.Line();

    for (int sample = 0; sample < summary.Times.Count(); ++sample) {
        writer.Write(SampleTime(summary.Times, sample));
        // A product's list may be shorter than the list of times, and the missing samples count as
        // 0: with 5 times and 3 counts, the last two rows show 0.
        for (const auto counts : columns)
            writer.Write(',', sample < counts->Count() ? (*counts)[sample] : 0);
        writer.Line();
    }
    writer.Line();
}

/// The parts of one side of a station that were ever in stock, sorted by name.
List<std::pair<Symbol, Ptr<const List<int>>>> createSortedStockTable(const SlotMap<Symbol, List<int>>& stocks)
{
    List<std::pair<Symbol, Ptr<const List<int>>>> stocked;
    for (const Symbol part : stocks.SortedKeys())
        if (WasEverStocked(stocks.At(part)))
            stocked.emplace_back(part, stocks.At(part));
    return stocked;
}

/// The parts that were ever in stock, sorted by side and then by part.
List<StockColumn> createTimeDependencyOfParts(const RenderingResult& result)
{
    List<StockColumn> columns;
    // The suffix becomes part of the sort key, so a station's front and back stocks form two
    // separate sides.
    const auto addSide = [&](const std::string& side, const SlotMap<Symbol, List<int>>& stocks) {
        for (const auto& [part, counts] : createSortedStockTable(stocks))
            columns.push_back({side, part, counts});
    };
    for (const auto& [id, station] : result.Summary.StationStatuses) {
        const std::string label = ElementLabel(result, station);
        addSide(label + "_IN", station.FrontInventories);
        addSide(label + "_OUT", station.BackInventories);
    }
    // The sort compares sides alone and must be stable: the parts of a side were added in sorted
    // order and have to stay so.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const StockColumn& a, const StockColumn& b) { return CompareText(a.Side, b.Side) < 0; });
    return columns;
}

// Two header rows stand over the figures, the side first and the part below it. Both begin with a
// comma, which leaves the cell above the times blank.
void createTimeDependencyOfStocks(const RenderingResult& result, ReportWriter& writer)
{
    const List<StockColumn> columns = createTimeDependencyOfParts(result);
    const List<double>& times = result.Summary.Times;

    writer.Line("$$Inventory Quantity");
    for (const StockColumn& column : columns)
        writer.Write(',', Quoted(column.Side));
    writer.Line();
    for (const StockColumn& column : columns)
        writer.Write(',', SurroundDoubleQuatationIfNotNull(column.Part));
    writer.Line();

    // Without any stocked part no rows of bare times are written, though the title and the header
    // lines remain.
    for (int sample = 0; sample < times.Count() && !columns.empty(); ++sample) {
        writer.Write(SampleTime(times, sample));
        for (const StockColumn& column : columns)
            writer.Write(',', (*column.Counts)[sample]);
        writer.Line();
    }
    writer.Line();
}

// Adds up the time spent in each status and writes the sums as one row. The figures are times, not
// shares: spans of 5 and 3 in the first status and 2 in the second give 8 and 2. A status that
// never occurred still has its column, which keeps the row aligned with the names in the header.
void addStatusTimes(std::string_view label, const List<StatusInfo>& statuses, StatusNames names, ReportWriter& writer)
{
    List<double> totals(names.size());
    for (const StatusInfo& status : statuses)
        totals[StatusIndex(status, names.size())] += status.SpanTime;
    writer.CommaRow(Quoted(label), JoinItems(',', totals));
}

// Serves workers and plug-in agents alike. The same `names` make the header and size the rows, so
// they must be the set that the assets' statuses are counted in.
void createDeviceRateString(std::string_view title, const AssetList& assets, StatusNames names, ReportWriter& writer)
{
    writer.Line(title);
    writer.Line(',', JoinItems(',', names));
    for (const auto& [label, asset] : assets)
        addStatusTimes(label, asset->Statuses, names, writer);
    writer.Line();
}

// A station has a row for each of its status lists, so one with three lists appears three times
// under the same label.
void createStationRateString(const RenderingResult& result, const StationList& stations, ReportWriter& writer)
{
    writer.Line("$$The Rate Of StationOperation");
    writer.Line(',', JoinItems(',', STATION_STATUS_NAMES));
    for (const Ptr<const StationInfo> station : stations)
        for (const List<StatusInfo>& statuses : station->Statuses)
            addStatusTimes(ElementLabel(result, *station), statuses, STATION_STATUS_NAMES, writer);
    writer.Line();
}

/// Not every kind of agent reports an option.
Symbol firstOptionKey(const AssetList& agents)
{
    for (const auto& [label, agent] : agents)
        if (!agent->OptionTable.IsEmpty())
            return agent->OptionTable.begin()->first;
    return {};
}

// Reports a single option, the first key of the first agent that has any, with one column per
// agent and one row per sample time.
void outputOptionTableOfPlugInAgents(const AssetList& agents, const RenderingResult& result, ReportWriter& writer)
{
    const Symbol key = firstOptionKey(agents);
    List<Ptr<const List<std::string>>> columns;
    writer.Line("$$Parameters of PlugInAgent");
    writer.Write(key);
    for (const auto& [label, agent] : agents) {
        writer.Write(',', label);
        // Null for an agent without this option; its column stays and its cells are left empty, as
        // they are past the end of a shorter list.
        columns.push_back(agent->OptionTable.Find(key));
    }
    writer.Line();

    const List<double>& times = result.Summary.Times;
    for (int sample = 0; sample < times.Count(); ++sample) {
        writer.Write(times[sample]);
        for (const auto values : columns)
            writer.Write(',', values && sample < values->Count() ? (*values)[sample] : std::string_view());
        writer.Line();
    }
}

} // namespace

void CreateStatisticalResult(const RenderingResult& result, ReportWriter& writer)
{
    // The rate table and the detail sections share this one list, so both show the stations in the
    // same order.
    const StationList stations = CreateSortedStationInfos(result, StationOrder::ByName);
    const AssetLists assets = CreateSortedAssetInfos(result);
    // Without plug-in agents their two sections are left out entirely, even when the run collects
    // them.
    const bool hasAgents = !assets.PlugInAgents.empty();

    CreateBaseData(result, writer);
    if (result.Collects(ExecMode::Productions))
        createTimeDependencyOfProduction(result.Summary, writer);
    if (result.Collects(ExecMode::Inventories))
        createTimeDependencyOfStocks(result, writer);
    if (result.Collects(ExecMode::RateOfWorkerOperation)) {
        createDeviceRateString("$$The Rate Of WorkerOperation", assets.Workers, DEVICE_STATUS_NAMES, writer);
        if (hasAgents)
            createDeviceRateString("$$The Rate Of PlugInAgentOperation", assets.PlugInAgents, AGENT_STATUS_NAMES,
                                   writer);
    }
    if (result.Collects(ExecMode::RateOfStationOperation))
        createStationRateString(result, stations, writer);
    CreateDetailsAndCharts(result, assets, stations, writer);
    if (result.Collects(ExecMode::SettedStationChartOfTooling))
        CreateWorkLoadChartOfTooling(result, writer);
    if (result.Collects(ExecMode::StatusesOfActivity))
        OutputActivityStatuses(result, writer);
    if (result.Collects(ExecMode::ParametersOfPlugInAgent) && hasAgents)
        outputOptionTableOfPlugInAgents(assets.PlugInAgents, result, writer);
}

// Writes the start and end of each order whose product is not in the table of intermediate
// products.
void CreateProductionOrderStartEndTime(const RenderingResult& result, ReportWriter& writer)
{
    // The run counts a time it never saw as -1, which the report leaves empty.
    const auto known = [](std::optional<double> time) { return time && *time >= 0 ? time : std::nullopt; };
    const List<OrderInfo>& orders = result.Summary.OrderInfos;
    writer.Line("$$OrderProductTime");
    // The number written is the order's place in the whole list, so skipped orders leave gaps: if
    // the second of three is skipped, the rows are 0 and 2.
    for (int index = 0; index < orders.Count(); ++index)
        if (!result.IntermidiateProductTable.Contains(orders[index].ProductName))
            writer.CommaRow(index, known(orders[index].StartTime), known(orders[index].EndTime));
}

// The part stands apart from its ids by a tab, while the ids are joined by commas, so ids 3 and 7
// share one field as "3,7".
void CreatePartIdTable(const RenderingResult& result, ReportWriter& writer)
{
    writer.Line("$$PartIds");
    for (const auto& [part, ids] : result.PartIdTable)
        writer.TabRow(part, JoinItems(',', ids));
}

} // namespace quorvik::models
