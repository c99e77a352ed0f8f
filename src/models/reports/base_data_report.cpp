/*
 * Writes the base data of a run as comma-separated sections, each with a "$$" title, its rows and
 * an empty line at the end. CreateBaseData writes the project first and then, in a fixed order,
 * the sections whose mode was collected. It builds one ModuleColumns from the layouts and shares
 * it with the station, process and tooling sections, which put its columns in front of their own.
 * Header texts and row cells are written separately, so a column added to one must be added to the
 * other at the same place.
 */
#include "base/errors.h"
#include "base/rounding.h"
#include "models/reports/report_sections.h"

#include <algorithm>
#include <cmath>

namespace quorvik::models {

namespace {

/// The two leading columns that say where an element comes from. They exist only when there are several layouts.
class ModuleColumns
{
public:
    explicit ModuleColumns(const RenderingResult& result)
    {
        // Entries are keyed by id, so the later test for several layouts counts different ids and
        // not list entries.
        for (const LayoutInfo& layout : result.Layouts)
            _moduleTable.Set(layout.Id, layout.ProjectName);
    }

    // The header text passed in ends with its own comma, so leaving it out altogether leaves no
    // stray empty column.
    std::string_view Header(std::string_view header) const { return exist() ? header : std::string_view(); }

    std::string Of(const BaseInfo& element) const
    {
        if (!exist())
            return {};
        // An element whose layout isn't in the table still has to fill both columns: id 7 gives
        // "7,,", with an empty project name, and the cells after it stay in line.
        const Ptr<const Symbol> project = _moduleTable.Find(element.LayoutId);
        if (!project)
            return element.LayoutId.Text() + ",,";
        return fmt::format("{},{},", SurroundDoubleQuatationIfNotNull(element.LayoutId),
                           SurroundDoubleQuatationIfNotNull(*project));
    }

private:
    bool exist() const { return _moduleTable.Count() > 1; }

    /// Per layout id, the name of its project.
    SlotMap<Symbol, Symbol> _moduleTable;
};

std::string name(Symbol text)
{
    return SurroundDoubleQuatationIfNotNull(text);
}

// Rounds to three decimals with ties going to the even digit, so 0.0625 becomes 0.062. A missing
// value stays missing and doesn't turn into 0.
std::optional<double> rounded(std::optional<double> value)
{
    return value ? std::optional(RoundHalfEven(*value, 3)) : std::nullopt;
}

// Lets a short list stand for missing coordinates: a position with one entry has an X and no Y.
// Only the upper end is checked, so index must not be negative.
std::optional<double> entryOf(const List<double>& values, int index)
{
    return index < values.Count() ? std::optional(values[index]) : std::nullopt;
}

void createProjectString(const RenderingResult& result, ReportWriter& writer)
{
    writer.Line("$$Project");
    writer.Line(Quoted(result.Project.value_or("")));
    writer.Line();
}

void createModulesString(const RenderingResult& result, ReportWriter& writer)
{
    writer.Line("$$Layouts");
    writer.Line("LayoutId,LayoutName,ProjectId,ProjectName,X,Y,Z,H,V,UnitOfLength");
    // Sorting goes through a view, because the result is const and its own order must stay.
    const auto byId = [](const LayoutInfo& a, const LayoutInfo& b) { return a.Id < b.Id; };
    for (const LayoutInfo* layout : SortedView(result.Layouts, byId)) {
        // A negative project id stands for "none" and is passed on as a missing value, so -1
        // doesn't show up in the report.
        const auto projectId = layout->ProjectId < 0 ? std::nullopt : std::optional(layout->ProjectId);
        writer.CommaRow(layout->Id, layout->Name, projectId, layout->ProjectName, layout->X, layout->Y, layout->Z,
                        layout->H, layout->V, layout->UnitOfLength);
    }
    writer.Line();
}

void createProductsString(const SummaryResult& summary, ReportWriter& writer)
{
    writer.Line("$$Products");
    writer.Line("ProductName,Production_Goal,Actual_Production,Pitch time_Average,Pitch time_Max,Pitch time_Min");
    // Going through sorted keys makes the row order independent of the order in the map.
    for (const Symbol productName : summary.Products.SortedKeys()) {
        const ProductInfo& product = summary.Products.At(productName);
        // The last entry alone is the actual production: {3, 7, 12} reports 12, not the sum 22. An
        // empty list reports 0.
        const int actual = product.Productions.empty() ? 0 : product.Productions.back();
        writer.CommaRow(Quoted(productName.Text()), product.Goal, actual, rounded(product.AveragePitch),
                        rounded(product.MaxPitch), rounded(product.MinPitch));
    }
    writer.Line();
}

void writeStationString(const StationInfo& station, const ProcessBaseInfo& process, const ModuleColumns& modules,
                        ReportWriter& writer)
{
    // The module columns bring their own trailing comma and must be written before the row, which
    // ends the line.
    writer.Write(modules.Of(station));
    writer.CommaRow(name(station.Id), name(station.Name), entryOf(station.Position, 0), entryOf(station.Position, 1),
                    entryOf(station.Size, 0), entryOf(station.Size, 1), Quoted(JoinItems('&', station.Ports)),
                    name(process.Id), name(process.Name), name(process.ProductName), JoinItems('&', process.Worktimes));
}

void createStationString(const StationList& stations, const ModuleColumns& modules, ReportWriter& writer)
{
    writer.Line("$$Stations");
    writer.Line(modules.Header("Layout,Project,"),
                "StationID,StationName,X,Y,W,H,PortIDs,ProcessID,ProcessName,Product,Worktimes");
    for (const Ptr<const StationInfo> station : stations) {
        // The station's cells are repeated for each of its processes, so three processes make
        // three rows.
        const List<ProcessBaseInfo>& processes = station->ProcessBaseInfos;
        for (const ProcessBaseInfo* process : SortedView(processes, CompareProcessInfo))
            writeStationString(*station, *process, modules, writer);
        // A station without processes still gets one row, filled from a default process, so that
        // it isn't lost from the list.
        if (processes.empty())
            writeStationString(*station, ProcessBaseInfo(), modules, writer);
    }
    writer.Line();
}

void createProcessString(const SummaryResult& summary, const ModuleColumns& modules, ReportWriter& writer)
{
    writer.Line("$$Process");
    writer.Line(modules.Header("Layout,Project,"), "Product,ProcessID,ProcessName,Production,StartTime,EndTime");
    // Copies the list of references so that sorting doesn't reorder the summary; the processes
    // themselves are shared. Equal ones keep their order because the sort is stable.
    List<Ref<ProcessInfo>> processes = summary.Processes;
    std::stable_sort(processes.begin(), processes.end(),
                     [](const auto& a, const auto& b) { return CompareProcessInfo(*a, *b); });
    for (const Ref<ProcessInfo>& process : processes) {
        double wholeParts = 0;
        // Each part is cut to whole pieces before adding: 1.7 and 1.7 give 2, whereas cutting the
        // sum would give 3. A missing quantity counts as 0.
        for (const auto& [part, quantity] : process->Productions)
            wholeParts += std::trunc(quantity.value_or(0));
        writer.Write(modules.Of(*process));
        writer.CommaRow(name(process->ProductName), name(process->Id), name(process->Name), wholeParts,
                        rounded(process->StartTime), rounded(process->EndTime));
    }
    writer.Line();
}

void createToolingString(const SummaryResult& summary, const ModuleColumns& modules, ReportWriter& writer)
{
    writer.Line("$$Toolings");
    writer.Line(modules.Header("Layout,ProjectName,"),
                "Name,Life,Unit of life,Usage policy,Total quantity,Used tooling quantity,Unused tooling quantity");
    for (const ToolingInfo& tooling : summary.Toolings) {
        // Stays empty unless both counts are known, so that half a sum isn't shown as the number
        // used.
        std::optional<int> used;
        if (tooling.UsedCount && tooling.ZeroLifeCount)
            used = *tooling.UsedCount + *tooling.ZeroLifeCount;
        writer.Write(modules.Of(tooling));
        // The unit and the policy each have a fallback text: whatever isn't Hour is shown as
        // "COUNT", and whatever isn't Short as "Used Longer first".
        writer.CommaRow(Quoted(NameWithId(tooling.Name, tooling.Id)), tooling.Life,
                        Quoted(tooling.UnitOfLife == UnitOfLife::Hour ? "TIME" : "COUNT"),
                        Quoted(tooling.UsagePolicy == UsagePolicy::Short ? "Used shorter first" : "Used Longer first"),
                        tooling.TotalCount, used, tooling.UnusedCount);
    }
    writer.Line();
}

/// "HH:mm:ss" on whichever day.
std::string clockTime(std::optional<double> seconds)
{
    if (!seconds)
        return {};
    // Written as a negated comparison so that NaN is refused too; a plain "less than 0" would let
    // it through to the integer conversion.
    if (!(*seconds >= 0))
        throw ArgumentError("An order's input time is negative.");
    constexpr double DAY = 86400;
    // Rounding comes before the day is taken off, so 86399.9996 becomes 86400 and shows as
    // 00:00:00. Fractions left after that are cut: 90061.5 leaves 3661.5, then 3661, which is
    // 01:01:01.
    const int ofDay = TruncateToInt(std::fmod(RoundHalfEven(*seconds, 3), DAY));
    return fmt::format("{:02}:{:02}:{:02}", ofDay / 3600, ofDay / 60 % 60, ofDay % 60);
}

void createProductionOrderString(const SummaryResult& summary, ReportWriter& writer)
{
    // An order without a station or process gets an empty cell with no quotes around it.
    const auto label = [](const std::optional<BaseInfo>& element) {
        return element ? Quoted(NameWithId(element->Name, element->Id)) : std::string();
    };

    writer.Line("$$Production order");
    writer.Line("Product,Quantity,ActualQuantity,Lot,Station,Process,Day,Time");
    for (const OrderInfo& order : summary.OrderInfos)
        writer.CommaRow(Quoted(order.ProductName.Text()), order.Lotsize, order.Production,
                        Quoted(order.IsLot ? "True" : "False"), label(order.Station), label(order.Process), order.Day,
                        clockTime(order.InputTime));
    writer.Line();
}

} // namespace

void CreateBaseData(const RenderingResult& result, ReportWriter& writer)
{
    // Needed by three sections, and built from all layouts whether or not the layout section
    // itself is written.
    const ModuleColumns modules(result);

    createProjectString(result, writer);
    if (result.Collects(ExecMode::ModuleInformation))
        createModulesString(result, writer);
    if (result.Collects(ExecMode::Products))
        createProductsString(result.Summary, writer);
    // The sorted station list is made inside the condition, so a run that didn't collect stations
    // doesn't pay for it.
    if (result.Collects(ExecMode::Stations))
        createStationString(CreateSortedStationInfos(result, StationOrder::ById), modules, writer);
    if (result.Collects(ExecMode::Processes))
        createProcessString(result.Summary, modules, writer);
    if (result.Collects(ExecMode::Toolings))
        createToolingString(result.Summary, modules, writer);
    if (result.Collects(ExecMode::ProductionOrder))
        createProductionOrderString(result.Summary, writer);
}

} // namespace quorvik::models
