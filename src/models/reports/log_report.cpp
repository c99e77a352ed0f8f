/*
 * Writes the logs of a run as tab-separated lines, and its key figures as a plain list. In the
 * status and part logs the first field is a code that tells the kind of line, and a time line
 * holds for the lines after it until the next one. The status logs of all layouts are merged into
 * one sequence by time, whereas part logs and flows are written layout after layout. With several
 * layouts, the status log names the layout on a line of its own and the other logs name it in a
 * column.
 */
#include "base/errors.h"
#include "base/rounding.h"
#include "models/reports/report_sections.h"

#include <cmath>

namespace quorvik::models {

namespace {

// The codes that begin the lines of the status log and the part log.
constexpr int TIME_RECORD = 0;
constexpr int LAYOUT_RECORD = 10;
constexpr int PLANT_RECORD = 1;
constexpr int ASSET_RECORD = 2;
constexpr int STATION_RECORD = 3;
constexpr int PART_RECORD = 1;

// Keeps a log together with its layout, which would otherwise be lost once the logs of all layouts
// stand in one list.
struct LayoutLog
{
    Symbol LayoutId;
    Ptr<const StatusLog> Log;
};

/// Stops at the first equal time it meets, which decides the order of simultaneous logs in the report.
int binarySearch(const List<LayoutLog>& merged, double time)
{
    // With logs at 10, 20 and 30, a search for 25 passes 20, then 30, and ends with low at 2, the
    // place between them. A search for 20 returns 1 at once. An empty list gives 0.
    int low = 0;
    int high = merged.Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const double found = merged[middle].Log->Time;
        if (found > time)
            high = middle - 1;
        else if (found < time)
            low = middle + 1;
        else
            return middle;
    }
    return low;
}

void writeStatusRecords(const StatusLog& log, ReportWriter& writer)
{
    // The plant line depends on Production alone; a rate that is missing beside it is written as
    // 0.
    if (log.Production)
        writer.TabRow(PLANT_RECORD, log.Production, log.OperationRateOfStations.value_or(0),
                      log.OperationRateOfAssets.value_or(0));
    // The empty text keeps a blank column between the owner and the personal id.
    for (const DynamicItemLog& asset : log.Assets)
        writer.TabRow(ASSET_RECORD, asset.Id, asset.X, asset.Y, asset.Angle, asset.Owner, "", asset.PersonalId,
                      asset.Status);
    for (const StaticItemLog& station : log.Stations)
        writer.TabRow(STATION_RECORD, station.Id, station.FrontBufInventory, station.WorkInBufInventory,
                      station.BackBufInventory, station.Product, station.Process, station.Status, station.Production);
}

/// An id of two fields is that of a device, whose second field names it.
std::string_view ownerText(Symbol owner)
{
    // The fields "A" and "D5" give "D5", while a text of one field, or of three and more, is
    // returned whole.
    const auto second = FindTabField(owner.Text(), 1);
    return second && !FindTabField(owner.Text(), 2) ? *second : owner.Text();
}

void writeFlow(const RenderingResult& result, Symbol layoutId, const IdText& instance, const PartFlowLog& flow,
               ReportWriter& writer)
{
    const auto writeLayout = [&](Symbol id) {
        if (result.IsMultiLayout())
            writer.Write(id, '\t');
    };

    // The lists of a flow run in parallel: entry n of each belongs to the same stop and fills one
    // line. They must therefore be as long as Products.
    for (int stop = 0; stop < flow.Products.Count(); ++stop) {
        const bool isLast = stop == flow.Products.Count() - 1;
        writer.Write(flow.Products[stop], '\t', flow.Processes[stop], '\t');
        writeLayout(layoutId);
        writer.Write(flow.Stations[stop], '\t');
        // Only the last stop can lead into another layout; the earlier ones name their own layout
        // twice.
        writeLayout(isLast ? flow.NextLayoutId : layoutId);
        writer.Write(flow.NextStations[stop], '\t', flow.PartId, '\t', instance, '\t');
        writer.Write(flow.ArrivedTimes[stop], '\t', flow.StartWorkTimes[stop], '\t', flow.EndWorkTimes[stop], '\t',
                     flow.DepartureTimes[stop], '\t');
        // The tab before this column is already written, so on earlier stops the column is present
        // but empty.
        if (isLast)
            writer.Write(flow.NextPersonalId);
        // The options add a column only where there are some, so lines may differ in their number
        // of fields.
        if (const auto& options = flow.Options[stop]; options && !options->empty())
            writer.Write('\t', options);
        writer.Line();
    }
}

double minutes(double seconds)
{
    return RoundHalfEven(seconds / 60);
}

std::optional<double> daysRoundedUp(std::optional<double> seconds)
{
    // The ceiling is taken in days: 129600 seconds are 1.5 days and give 2. An absent value stays
    // absent and leaves an empty line in the list of figures.
    return seconds ? std::optional(TolerantCeiling(*seconds / 86400)) : std::nullopt;
}

} // namespace

void CreateStatusLog(const RenderingResult& result, ReportWriter& writer)
{
    List<LayoutLog> merged;
    // A log goes in front of the equal time that the search hits. If layouts A and B both have a
    // log at 60 and A is visited first, B's log stands before A's.
    for (const auto& [layoutId, logs] : result.StatusLogs)
        for (const StatusLog& log : logs)
            merged.InsertAt(binarySearch(merged, log.Time), {layoutId, log});

    // No log may have this value as its time, so that the first log differs from it and gets its
    // time line.
    double writtenTime = -1;
    for (const auto& [layoutId, log] : merged) {
        // Logs of several layouts at the same time share one time line, which works only because
        // merging has put them side by side.
        if (log->Time != writtenTime)
            writer.TabRow(TIME_RECORD, log->Time);
        writtenTime = log->Time;
        if (result.IsMultiLayout())
            writer.TabRow(LAYOUT_RECORD, layoutId);
        writeStatusRecords(*log, writer);
    }
}

void CreatePartLog(const RenderingResult& result, ReportWriter& writer)
{
    for (const auto& [layoutId, logs] : result.PartLogs) {
        // Carries its own tab, so that with a single layout the whole column disappears.
        const std::string layoutField = result.IsMultiLayout() ? layoutId.Text() + '\t' : "";
        logs.ForEach([&](const PartLog& log) {
            writer.TabRow(TIME_RECORD, log.Time);
            for (const DynamicItemLog& part : log.Parts) {
                writer.Write(PART_RECORD, '\t', part.Id, '\t', part.X, '\t', part.Y, "\t0\t", layoutField);
                writer.TabRow(ownerText(part.Owner), part.PersonalId);
            }
        });
    }
}

void CreateMaterialFlowLog(const RenderingResult& result, ReportWriter& writer)
{
    for (const auto& [layoutId, instances] : result.FlowLogs)
        for (const auto& [instance, flows] : instances)
            for (const PartFlowLog& flow : flows)
                writeFlow(result, layoutId, instance, flow, writer);
}

void CreateMiningResult(const RenderingResult& result, ReportWriter& writer)
{
    // Checked before the title, so a failure adds nothing of this section to the writer.
    if (!result.BaseResult)
        throw InvalidOperationError("The run did not complete, so it has no key figures.");
    const BaseResult& figures = *result.BaseResult;

    writer.Line("$$Mining");
    // The figures have no labels and are known by their position alone, so their order must stay
    // and a missing one must still take up its line.
    writer.Line(figures.Production);
    writer.Line(figures.WorkRateOfStation);
    writer.Line(figures.WorkRateOfDevice);
    writer.Line(minutes(figures.Period));
    writer.Line(figures.Inventories);
    // A negative work time counts as not known and gives an empty line.
    writer.Line(figures.Worktime >= 0 ? std::optional(minutes(figures.Worktime)) : std::nullopt);
    writer.Line(figures.ExecCountOfSetup);
    writer.Line(minutes(figures.Setuptime));
    writer.Line(daysRoundedUp(figures.DelayedDeliveryDate));
    writer.Line(daysRoundedUp(figures.MarginUpToDeliveryDate));
    writer.Line(daysRoundedUp(figures.AbsStabilityOfDeliveryDate));
    writer.Line(daysRoundedUp(figures.StabilityOfDeliveryDate));
    writer.Line(figures.OnTimeDeliveryCount);
}

} // namespace quorvik::models
