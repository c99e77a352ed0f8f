/*
 * Chooses which reports of a result go to a stream, and can set the result back for another run.
 * WriteExport puts the byte-order mark first and then hands over to WriteJson or WriteLog.
 * WriteLog lets createReport pick one section by log mode, or all of them in a fixed order, and
 * every section writes into the same ReportWriter. Sections tied to an execution mode are left out
 * when the result did not collect it.
 */
#include "models/reports/rendering_result_extentions.h"

#include "base/text.h"
#include "models/reports/report_sections.h"

#include <ostream>

namespace quorvik::models {

namespace {

// LeadTimes belongs to this set too, and both the single flow log and the full report test the
// same set.
constexpr ExecMode FLOW_OUTPUTS =
    ExecMode::MaterialFlowLogOfAll | ExecMode::MaterialFlowLogOfFirstPartOfLot | ExecMode::LeadTimes;

using Section = void (*)(const RenderingResult&, ReportWriter&);

void createAllResult(const RenderingResult& result, ReportWriter& writer)
{
    // A section that was not collected leaves no trace: its title and the blank line after it are
    // dropped as well.
    const auto block = [&](ExecMode outputs, std::string_view title, Section section) {
        if (!result.Collects(outputs))
            return;
        if (!title.empty())
            writer.Line(title);
        section(result, writer);
        writer.Line();
    };
    // Default-constructed and so empty, which makes block skip the title line.
    constexpr std::string_view OWN_TITLE;

    // The key figures are written without a test of the mode, so a result without BaseResult makes
    // the full report throw here.
    CreateMiningResult(result, writer);
    writer.Line();
    block(FLOW_OUTPUTS, "$$Materialflow", CreateMaterialFlowLog);
    block(ExecMode::PartIdTable, OWN_TITLE, CreatePartIdTable);
    block(ExecMode::PartLog, "$$PartLog", CreatePartLog);
    block(ExecMode::StatusLog, "$$DeviceStatus", CreateStatusLog);
    block(ExecMode::LeadTimes, "$$LeadTimes of Products", CreateLeadTimeResult);
    block(ExecMode::ProductionOrderStartEndTime, OWN_TITLE, CreateProductionOrderStartEndTime);
    block(ExecMode::Cost, OWN_TITLE, CreateCostReulst);
    CreateStatisticalResult(result, writer);
}

void createReport(const RenderingResult& result, LogMode logMode, ReportWriter& writer)
{
    const auto ifCollected = [&](ExecMode outputs, Section section) {
        if (result.Collects(outputs))
            section(result, writer);
    };

    switch (logMode) {
    case LogMode::PartLog:
        return ifCollected(ExecMode::PartLog, CreatePartLog);
    case LogMode::StatusLog:
        return ifCollected(ExecMode::StatusLog, CreateStatusLog);
    case LogMode::FlowLog:
        return ifCollected(FLOW_OUTPUTS, CreateMaterialFlowLog);
    case LogMode::BaseData:
        return CreateMiningResult(result, writer);
    case LogMode::StatisticalData:
        return CreateStatisticalResult(result, writer);
    case LogMode::CostData:
        return ifCollected(ExecMode::Cost, CreateCostReulst);
    case LogMode::Leadtimes:
        return ifCollected(ExecMode::LeadTimes, CreateLeadTimeResult);
    // Any mode not named above gets the full report.
    default:
        return createAllResult(result, writer);
    }
}

} // namespace

void RenderingResultExtentions::WriteLog(const RenderingResult& result, std::ostream& stream, LogMode logMode)
{
    ReportWriter writer(stream);
    createReport(result, logMode, writer);
    // The writer empties itself only when a line fills a block, so without this call the end of
    // the report, or the whole of a short one, would be lost.
    writer.Flush();
}

void RenderingResultExtentions::WriteExport(const RenderingResult& result, std::ostream& stream, LogMode logMode,
                                            bool isJson)
{
    // A failure here leaves the stream in a failed state, which the final flush of either branch
    // turns into an exception.
    stream << UTF8_BYTE_ORDER_MARK;
    if (isJson)
        WriteJson(result, stream);
    else
        WriteLog(result, stream, logMode);
}

void RenderingResultExtentions::Clear(RenderingResult& result)
{
    result.RunningStatus = RunningStatus::Waiting;
    result.Message.reset();
    result.CameToAStandstill = false;
    result.Standstill.reset();
    result.ConvertTime = 0;
    result.RenderingTime = 0;
    result.Project.reset();
    // Filled with default figures rather than reset, so CreateMiningResult does not throw on a
    // cleared result.
    result.BaseResult.emplace();
    result.PartLogs.Clear();
    result.StatusLogs.Clear();
    // This also empties the sample times, so CreateCostReulst throws until a new run has added
    // one.
    result.Summary = {};
    result.FlowLogs.Clear();
    result.LeadTimes.Clear();
    result.PartIdTable.Clear();
    result.IntermidiateProductTable.Clear();
    result.Warnnings.Clear();
}

} // namespace quorvik::models
