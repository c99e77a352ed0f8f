/*
 * Turns a run result into two tables: comma-separated cost rows for the work of each process, and
 * one tab-separated row per lead time. The cost rows are first gathered in a CostReport and handed
 * to the writer as one text, while the lead-time table goes out line by line. Both add their
 * layout columns only when the result has several layouts.
 */
#include "base/errors.h"
#include "models/reports/report_sections.h"
#include "models/reports/shared_sections.h"

namespace quorvik::models {

namespace {

// The tab-separated fields of the keys in a process record.
constexpr int LAYOUT_ID = 0;
constexpr int STATION_ID = 1;
constexpr int STATION_NAME = 2;
// Index 2 is also STATION_NAME, because the two maps have keys of different shapes: addRows reads
// the next process from fields 2 and 3 of an IndirectWorkInfos key, and the station from fields 1
// and 2 of a StationActInfos key.
constexpr int NEXT_PROCESS_ID = 2;
constexpr int NEXT_PROCESS_NAME = 3;

// With nameField 2 and idField 1, a key of the fields L1, S7 and Press gives "Press(S7)". TabField
// throws when the key has too few fields.
std::string labelIn(Symbol key, int nameField, int idField)
{
    return fmt::format("{}({})", TabField(key.Text(), nameField), TabField(key.Text(), idField));
}

void addRows(const ProcessInfo& process, CostReport& report)
{
    const auto leadingFields = [&](Symbol key) {
        const std::string fields = JoinFields(',', process.ProductName, NameWithId(process.Name, process.Id));
        return report.HasLayoutColumn ? JoinFields(',', TabField(key.Text(), LAYOUT_ID), fields) : fields;
    };

    for (const auto& [key, times] : process.IndirectWorkInfos)
        report.IndirectRows.push_back(
            JoinFields(',', leadingFields(key), labelIn(key, NEXT_PROCESS_NAME, NEXT_PROCESS_ID),
                       Average(times.WaitTransportTimes), Average(times.TransportTimes), Average(times.WaitWorkTimes)));

    for (const auto& [key, activity] : process.StationActInfos) {
        // Each station activity must have its direct work set, since value() throws otherwise. A
        // missing headcount is written as 0 instead.
        const DirectWorkInfo& work = activity.DirectWorkInfo.value();
        report.ProcessRows.push_back(JoinFields(',', leadingFields(key), labelIn(key, STATION_NAME, STATION_ID),
                                                JoinItems('&', activity.Members), activity.Headcount.value_or(0),
                                                work.Production, work.Worktime));
    }
}

} // namespace

void CreateCostReulst(const RenderingResult& result, ReportWriter& writer)
{
    const SummaryResult& summary = result.Summary;
    // The calls of back() below need lists with at least one entry, so a run without samples is
    // turned away before anything is written.
    if (summary.Times.empty())
        throw InvalidOperationError("The cost report needs a run that took at least one sample.");

    CostReport report;
    report.Project = result.Project;
    report.Period = summary.Times.back();
    report.HasLayoutColumn = result.IsMultiLayout();
    // Only the last production figure of each product enters the report, not its course over time.
    for (const Symbol product : summary.Products.SortedKeys())
        AppendLine(report.ProductionVolume, product, ',', summary.Products.At(product).Productions.back());
    for (const Ref<ProcessInfo>& process : summary.Processes)
        addRows(*process, report);
    writer.Write(report.Text());
}

void CreateLeadTimeResult(const RenderingResult& result, ReportWriter& writer)
{
    // The columns of one end of the route, each with its closing tab.
    const auto writeEnd = [&](auto processId, auto processName, auto layoutId, auto stationId, auto stationName) {
        writer.Write(processId, '\t', processName, '\t');
        if (result.IsMultiLayout())
            writer.Write(layoutId, '\t');
        writer.Write(stationId, '\t', stationName, '\t');
    };

    // Heading and rows both pass through writeEnd, which keeps their columns in step: 13 of them,
    // or 15 with several layouts.
    writer.Write("Product\tInstanceId\t");
    writeEnd("StartProcessId", "StartProcessName", "StartLayoutId", "StartStationId", "StartStationName");
    writeEnd("EndProcessId", "EndProcessName", "EndLayoutId", "EndStationId", "EndStationName");
    writer.TabRow("StartProductingTime(SECOND)", "LeadTime(SECOND)", "EndProductingTime(SECOND)");

    for (const LeadTimeInfo& lead : result.LeadTimes) {
        writer.Write(lead.ProductName, '\t', lead.InstanceId, '\t');
        writeEnd(lead.StartProcessId, lead.StartProcessName, lead.StartLayoutId, lead.StartStationId,
                 lead.StartStationName);
        writeEnd(lead.EndProcessId, lead.EndProcessName, lead.EndLayoutId, lead.EndStationId, lead.EndStationName);
        // The middle field is derived: a start at 120 and an end at 300 give 120, 180 and 300.
        writer.TabRow(lead.Starttime, lead.Endtime - lead.Starttime, lead.Endtime);
    }
}

} // namespace quorvik::models
