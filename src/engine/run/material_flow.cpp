/*
 * Turns the stops that parts made in a run into the lead times of finished products. Records pass
 * through Parse and store into an index of instances, where a stop whose output was another
 * instance is filed under that other one, so that a walk from a finished instance back through its
 * input ids reaches its components. CreateLeadTimesString keeps the order of the steps: fill the
 * index, gather the marked start and end processes from the model, walk the finished instances
 * into a table by product, then convert that table for the report. The index and the process table
 * stay in the object between calls.
 */
#include "engine/run/material_flow.h"

#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"

#include <algorithm>
#include <ostream>

namespace quorvik::engine {
namespace {

constexpr std::string_view LINE_BREAK = "\r\n";
// START and END index both the two times of a LeadTime and the two process ids of a row in the
// endpoint table, so both arrays must keep this order.
constexpr int START = 0;
constexpr int END = 1;
// The analysis tests for a missing time with `< 0.0`, so this must stay negative; a time of 0
// counts as recorded.
constexpr double NO_TIME = -1.0;

/// The fields of a stop written as text.
enum LineField
{
    PRODUCT,
    PROCESS_ID,
    STATION_ID,
    NEXT_STATION_ID,
    INPUT_PART_ID,
    INPUT_TIME,
    START_WORK_TIME,
    END_WORK_TIME,
    OUTPUT_TIME,
    OUTPUT_PART_ID,
    // Equals 4, the number of fields ahead of INPUT_PART_ID. The order of the names is the order
    // of the columns, and the four times must stay side by side because Parse loops from
    // INPUT_TIME to OUTPUT_TIME.
    REQUIRED_FIELDS = INPUT_PART_ID,
};

// A missing column and an empty one are treated alike. The result is a view into `fields` or of
// the fallback, so it must not outlive them.
std::string_view fieldOr(const List<std::string>& fields, int index, std::string_view fallback)
{
    return index < fields.Count() && !fields[index].empty() ? std::string_view(fields[index]) : fallback;
}

} // namespace

ProcessMark MarkOfProcessName(std::string_view name)
{
    const std::string tag = ToUpper(name);
    const std::string_view text = tag;
    // The order of these tests does not matter: a name ending in "@SE" ends in neither "@S" nor
    // "@E".
    if (text.ends_with("@S"))
        return ProcessMark::Start;
    if (text.ends_with("@E"))
        return ProcessMark::End;
    if (text.ends_with("@SE"))
        return ProcessMark::StartAndEnd;
    return ProcessMark::None;
}

double WorkLog::timeAt(int index) const
{
    // A log with fewer than four times yields -1 for every index instead of being read past its
    // end.
    return TimeLog.Count() >= 4 ? TimeLog[index] : NO_TIME;
}

void LeadTime::SetProductName(Symbol name)
{
    // The walk over the components begins at the finished instance, so its product names the lead
    // time and the products of its components do not replace it.
    if (ProductName.IsEmpty())
        ProductName = name;
}

void LeadTime::UpdateStartTime(const WorkLog& step)
{
    const double time = step.InputTime();
    // The first stop is taken because the start is still negative; after that only a strictly
    // earlier input replaces it. Inputs at 30, 10 and 10 give a start of 10, named after the
    // second stop.
    if (Times[START] < 0.0 || Times[START] > time) {
        Times[START] = time;
        StartStationActivity = {step.ProcessId, step.LayoutId, step.CurrPlaceId};
    }
}

void LeadTime::UpdateEndTime(const WorkLog& step)
{
    const double time = step.OutputTime();
    // The comparison is strict here too, so of two stops with the same output time the one met
    // first in the walk stays named as the end.
    if (Times[END] < 0.0 || time > Times[END]) {
        Times[END] = time;
        EndStationActivity = {step.ProcessId, step.LayoutId, step.CurrPlaceId};
    }
}

// ---- Reading

void MaterialFlow::readMaterialFlowLogFile(
    const SlotMap<Symbol, SlotMap<models::IdText, List<models::PartFlowLog>>>& flowLogs)
{
    for (const auto& [layoutId, instances] : flowLogs) {
        for (const auto& [personalId, records] : instances) {
            for (const models::PartFlowLog& record : records) {
                // The lists of a record run in parallel, one entry per stop. Only the last stop
                // can lead into another layout: with three stops, stops 0 and 1 get `layoutId` as
                // their next layout and stop 2 gets NextLayoutId. A record without products gives
                // -1 here and adds nothing.
                const int last = record.Products.Count() - 1;
                for (int stop = 0; stop <= last; ++stop) {
                    Parse(record.PersonalId, record.NextPersonalId, record.Products[stop], record.Processes[stop],
                          layoutId, record.Stations[stop], stop == last ? record.NextLayoutId : layoutId,
                          record.NextStations[stop], record.ArrivedTimes[stop], record.StartWorkTimes[stop],
                          record.EndWorkTimes[stop], record.DepartureTimes[stop]);
                }
            }
        }
    }
}

void MaterialFlow::readMaterialFlowLogFile(std::string_view /*path*/)
{
    throw Error(std::string(ErrorResources::FailedSaveFile) + std::string(LINE_BREAK) +
                "The application's private storage is not available.");
}

void MaterialFlow::Parse(models::IdText personalId, models::IdText nextPersonalId, Symbol product, Symbol processId,
                         Symbol layoutId, Symbol stationId, Symbol nextLayoutId, Symbol nextStationId,
                         std::optional<double> arrival, std::optional<double> startWork, std::optional<double> endWork,
                         std::optional<double> departure)
{
    // TimeLog gets four entries whatever was recorded, so each time keeps its index and a gap
    // reads as -1.
    WorkLog step{.InpPartId = personalId,
                 .ProcessId = processId,
                 .LayoutId = layoutId,
                 .CurrPlaceId = stationId,
                 .NextLayoutId = nextLayoutId,
                 .NextPlaceId = nextStationId,
                 .OutPartId = nextPersonalId,
                 .TimeLog = {arrival.value_or(NO_TIME), startWork.value_or(NO_TIME), endWork.value_or(NO_TIME),
                             departure.value_or(NO_TIME)}};
    store(product, personalId, nextPersonalId, std::move(step));
}

void MaterialFlow::Parse(std::string_view line)
{
    const List<std::string> fields = Split(line, '\t');
    // A line too short to hold product, process, station and next station is passed over without
    // an error, as a blank line is. One with just these four fields is accepted, with all its
    // times at -1.
    if (fields.Count() < REQUIRED_FIELDS)
        return;

    static constexpr std::array<std::string_view, 4> TIME_NAMES = {"InputTime", "StartWorkingTime", "EndWorkingTime",
                                                                   "OutputTime"};
    List<double> times;
    for (int field = INPUT_TIME; field <= OUTPUT_TIME; ++field) {
        // An absent time becomes -1, and only text that is not a number throws. That happens
        // before store is called, so a rejected line leaves the index as it was.
        const std::string_view text = fieldOr(fields, field, "-1");
        const std::optional<double> time = TryParseDouble(text);
        if (!time) {
            throw FormatError("Invalid " + std::string(TIME_NAMES[field - INPUT_TIME]) + " : " + std::string(text) +
                              std::string(LINE_BREAK) + "ReadLine : " + std::string(line));
        }
        times.push_back(*time);
    }

    // The two ids fall back differently: a missing input id becomes the text "-1", which is not
    // empty and so still owns the stop, while a missing output id stays empty and leaves the stop
    // with the input instance.
    const models::IdText personalId = Symbol(fieldOr(fields, INPUT_PART_ID, "-1"));
    const models::IdText nextPersonalId = Symbol(fieldOr(fields, OUTPUT_PART_ID, ""));
    WorkLog step{.InpPartId = personalId,
                 .ProcessId = Symbol(fields[PROCESS_ID]),
                 .LayoutId = ""_sym,
                 .CurrPlaceId = Symbol(fields[STATION_ID]),
                 .NextLayoutId = ""_sym,
                 .NextPlaceId = Symbol(fields[NEXT_STATION_ID]),
                 .OutPartId = nextPersonalId,
                 .TimeLog = std::move(times)};
    store(Symbol(fields[PRODUCT]), personalId, nextPersonalId, std::move(step));
}

// With input A and output B the stop is added to the log of B, and A only has its product set;
// without an output id the stop goes to A. The input keeps an entry either way, perhaps with an
// empty log. Each record overwrites the product, so the last one stored holds.
void MaterialFlow::store(Symbol product, models::IdText personalId, models::IdText nextPersonalId, WorkLog step)
{
    if (!personalId.IsEmpty())
        _flowLogs.GetOrAdd(personalId).Product = product;
    // The stops that led up to an assembly belong to the instance that came of it.
    const models::IdText owner = nextPersonalId.IsEmpty() ? personalId : nextPersonalId;
    // A stop with neither id has no instance to belong to and is dropped.
    if (owner.IsEmpty())
        return;
    FlowLog& flow = _flowLogs.GetOrAdd(owner);
    flow.Product = product;
    flow.Logs.push_back(std::move(step));
}

// ---- The analysis

List<models::LeadTimeInfo>
MaterialFlow::CreateLeadTimesString(const SlotMap<Symbol, SlotMap<models::IdText, List<models::PartFlowLog>>>& flowLogs)
{
    readMaterialFlowLogFile(flowLogs);
    // This has to come before the walk: isEndPoint takes a product without a row as unmarked, and
    // would then accept every stop as a possible start and end.
    getProcessEndPoints();
    LeadTimeTable table;
    createLeadTimeTable(table);
    return conversionToLeadTimeInfos(table);
}

std::string MaterialFlow::CreateLeadTimesString(std::string_view path)
{
    // No return is needed, since the overload called here is declared [[noreturn]] and throws
    // before it stores anything.
    readMaterialFlowLogFile(path);
}

void MaterialFlow::getProcessEndPoints()
{
    for (const auto& [name, product] : _model.Pbom().Products()) {
        for (const Symbol processId : product->ProcessIds()) {
            const Ptr<PbomNode> node = _model.Pbom().Item(processId);
            const ProcessMark mark = node ? MarkOfProcessName(node->Name().Text()) : ProcessMark::None;
            if (mark == ProcessMark::None)
                continue;
            // Only a product with at least one marked process gets a row. A slot left empty means
            // that this end is unmarked, which isEndPoint treats like a missing row.
            if (!_endpointTable.Contains(name))
                _endpointTable.Set(name, {""_sym, ""_sym});
            std::array<Symbol, 2>& ends = _endpointTable.At(name);
            // An "@SE" process passes both tests and fills both slots. Where several processes of
            // a product bear the same mark, the last one in ProcessIds holds.
            if (mark != ProcessMark::End)
                ends[START] = processId;
            if (mark != ProcessMark::Start)
                ends[END] = processId;
        }
    }
}

void MaterialFlow::createLeadTimeTable(LeadTimeTable& table)
{
    // A part that is still in the shop has not left it, though its last stop may lie behind it: one on its way to the
    // next station has no next station yet. Only a run that ends before its goals, or with parts beyond them, has such.
    SlotSet<models::IdText> inShop;
    for (const Ref<CpnToken>& token : _model.PartTokens())
        inShop.Add(token->Id());
    for (const auto& [personalId, flow] : _flowLogs) {
        if (inShop.Contains(personalId) || !isFinalProductLog(flow))
            continue;
        LeadTime leadTime(personalId);
        createInputPartsLeadTimes(personalId, flow, leadTime);
        // The walk fills in the product name, so the table can be keyed only after it. An instance
        // whose walk met no stop fit to be the start or the end still has a negative time there
        // and is left out.
        if (isCorrectLeadTime(leadTime))
            table.GetOrAdd(leadTime.ProductName).push_back(std::move(leadTime));
    }
    sortOutputTimeTable(table);
}

bool MaterialFlow::isFinalProductLog(const FlowLog& flow)
{
    // Only the first stop without a next station is judged. If one of its four times is missing,
    // the instance does not count as finished, whatever its later stops hold.
    const auto exit = std::ranges::find_if(flow.Logs, [](const WorkLog& step) { return step.NextPlaceId.IsEmpty(); });
    return exit != flow.Logs.end() && exit->TimeLog.Count() >= 4 &&
           std::ranges::none_of(exit->TimeLog, [](double time) { return time < 0.0; });
}

void MaterialFlow::createInputPartsLeadTimes(models::IdText id, const FlowLog& flow, LeadTime& leadTime) const
{
    // Each instance is walked once, in the order of a walk down its components; that also ends any cycle.
    SlotSet<models::IdText> walked;
    // A stack stands in for recursion. It holds pointers into _flowLogs, so nothing may be added
    // to that index during the walk.
    List<std::pair<models::IdText, const FlowLog*>> pending{{id, &flow}};
    while (!pending.empty()) {
        const auto [instanceId, instance] = pending.back();
        pending.pop_back();
        if (!walked.Add(instanceId))
            continue;
        for (const WorkLog& step : instance->Logs) {
            // A process counts once over the whole walk. If two components both went through the
            // same process, the stop of the one walked first is used and the other is skipped,
            // even if its times lie further out.
            if (leadTime.ContainsProcHistory(step.ProcessId))
                continue;
            leadTime.SetProductName(instance->Product);
            // The marks are looked up for the product of the instance being walked, not for the
            // finished one, so a component whose product has no marks can set the start at any
            // stop not skipped above. Waiting stops are admitted too: time spent in stock can open
            // a lead time, though it cannot close one.
            if (isLeadTimeStartProcess(instance->Product, step))
                leadTime.UpdateStartTime(step);
            // A stop where the part only waited for a process done elsewhere neither counts that process nor ends the
            // lead time: where the process takes no time, its output time ties with that of the stop where it is
            // done, and the earlier stop would be named as the end.
            const bool waitedOnly = isWaitBeforeProcess(step);
            if (isLeadTimeEndProcess(instance->Product, step) && !waitedOnly)
                leadTime.UpdateEndTime(step);
            if (!waitedOnly)
                leadTime.AddProcess(step.ProcessId);
        }
        // Inputs are pushed last to first because the stack gives back the newest entry. Inputs A
        // then B are pushed as B, A, and A is walked next, together with its own components,
        // before B.
        for (auto step = instance->Logs.rbegin(); step != instance->Logs.rend(); ++step) {
            const models::IdText input = step->InpPartId;
            // An input equal to the instance itself is a plain stop with no component behind it.
            if (input.IsEmpty() || input == instanceId)
                continue;
            if (const Ptr<const FlowLog> component = _flowLogs.Find(input))
                pending.emplace_back(input, component.Get());
        }
    }
}

bool MaterialFlow::isEndPoint(Symbol product, const WorkLog& step, int slot) const
{
    const Ptr<const std::array<Symbol, 2>> ends = _endpointTable.Find(product);
    // Without a mark every stop qualifies, so the start becomes the earliest input and the end the
    // latest output over the whole walk.
    if (!ends || (*ends)[slot].IsEmpty())
        return true;
    // The flow records name a process by the project's id, the bill of materials by the engine's.
    const Symbol processId = (*ends)[slot];
    const Ptr<PbomNode> node = _model.Pbom().Item(processId);
    return step.ProcessId == processId || (node && step.ProcessId == node->PrdProcId());
}

Ptr<PbomNode> MaterialFlow::processNode(Symbol processId) const
{
    // The engine's id is tried first by direct lookup. Only when that finds nothing are the nodes
    // scanned for the project's id, and the first match is returned.
    if (const Ptr<PbomNode> node = _model.Pbom().Item(processId))
        return node;
    for (const auto& [id, node] : _model.Pbom().Nodes()) {
        if (node->PrdProcId() == processId)
            return node.Get();
    }
    return nullptr;
}

bool MaterialFlow::isWaitBeforeProcess(const WorkLog& step) const
{
    // Equal times mean that no work took place here; this also holds where neither was recorded,
    // as both are then -1.
    if (step.StartWorkTime() != step.EndWorkTime())
        return false;
    const Ptr<PbomNode> node = processNode(step.ProcessId);
    // The model finds a station by layout id and station id joined with a tab; describe builds the
    // same key.
    const Ptr<Station> station =
        _model.GetStation(Symbol(std::string(step.LayoutId.Text()) + '\t' + std::string(step.CurrPlaceId.Text())));
    // If the process, the station or the list of related stations is unknown, nothing shows that
    // the work is done elsewhere, so the stop counts as one of work.
    if (!node || !station || node->RelatedStations().empty())
        return false;
    return std::ranges::find(node->RelatedStations(), station) == node->RelatedStations().end();
}

bool MaterialFlow::isLeadTimeStartProcess(Symbol product, const WorkLog& step) const
{
    return isEndPoint(product, step, START);
}

bool MaterialFlow::isLeadTimeEndProcess(Symbol product, const WorkLog& step) const
{
    return isEndPoint(product, step, END);
}

bool MaterialFlow::isCorrectLeadTime(const LeadTime& leadTime)
{
    return leadTime.Times[START] >= 0.0 && leadTime.Times[END] >= 0.0;
}

void MaterialFlow::sortOutputTimeTable(LeadTimeTable& table)
{
    for (auto& [product, leadTimes] : table) {
        // The stable sort keeps the order of entries that tie on both times, so reversing first
        // puts the latest added ahead among them. Start and end pairs 10-50, 5-40 and 20-50 come
        // out as 5-40, 20-50, 10-50.
        std::ranges::reverse(leadTimes);
        std::ranges::stable_sort(leadTimes, [](const LeadTime& a, const LeadTime& b) {
            if (a.Times[END] != b.Times[END])
                return a.Times[END] < b.Times[END];
            return a.Times[START] > b.Times[START];
        });
    }
}

std::array<Symbol, 4> MaterialFlow::describe(const std::array<Symbol, 3>& activity) const
{
    const Ptr<PbomNode> node = processNode(activity[0]);
    const std::string stationId = std::string(activity[1].Text()) + '\t' + std::string(activity[2].Text());
    const Ptr<Station> station = _model.GetStation(Symbol(stationId));
    // The process id is passed on as it was logged, even when no node is found for it; the other
    // three entries are then empty where their node or station is unknown.
    return {activity[0], node ? node->Name() : ""_sym, station ? station->OutputId() : ""_sym,
            station ? station->Name() : ""_sym};
}

List<models::LeadTimeInfo> MaterialFlow::conversionToLeadTimeInfos(const LeadTimeTable& table) const
{
    List<models::LeadTimeInfo> infos;
    // The layouts are named where the report shows them, in a factory of several layouts: the stations' ids alone
    // would not tell which hall a product began or ended in.
    const bool namesLayouts = _model.HasSeveralLayouts();
    const auto layoutOf = [&](const std::array<Symbol, 3>& activity) { return namesLayouts ? activity[1] : Symbol(); };
    for (const auto& [product, leadTimes] : table) {
        for (const LeadTime& leadTime : leadTimes) {
            const auto start = describe(leadTime.StartStationActivity);
            const auto end = describe(leadTime.EndStationActivity);
            // The times go out in seconds, as recorded; only the text table divides them by the
            // unit.
            infos.push_back({.InstanceId = leadTime.InstanceId,
                             .ProductName = leadTime.ProductName,
                             .StartProcessId = start[0],
                             .StartProcessName = start[1],
                             .StartLayoutId = layoutOf(leadTime.StartStationActivity),
                             .StartStationId = start[2],
                             .StartStationName = start[3],
                             .EndProcessId = end[0],
                             .EndProcessName = end[1],
                             .EndLayoutId = layoutOf(leadTime.EndStationActivity),
                             .EndStationId = end[2],
                             .EndStationName = end[3],
                             .Starttime = leadTime.Times[START],
                             .Endtime = leadTime.Times[END]});
        }
    }
    return infos;
}

// ---- The text table

std::string MaterialFlow::ToString(LeadTimeTable& table) const
{
    std::string text;
    appendLeadTimeHeaderString(text);
    for (const Ref<PrdInstruction>& order : _model.Plan().PrdInstructions()) {
        const Ptr<List<LeadTime>> leadTimes = table.Find(order->ProductName());
        if (!leadTimes || leadTimes->empty())
            continue;
        // With five lead times of a product and two orders of input size 3 and 4, the first order
        // prints three rows and the second the remaining two.
        const int count = std::min(order->InputSize(), leadTimes->Count());
        for (int index = 0; index < count; ++index)
            appendLeadTimeString((*leadTimes)[index], text);
        // Removing the printed rows is what makes the next order of the same product go on where
        // this one stopped.
        leadTimes->erase(leadTimes->begin(), leadTimes->begin() + count);
    }
    return text;
}

void MaterialFlow::appendLeadTimeHeaderString(std::string& text) const
{
    // These ten titles and the three below make 13 columns, which must match in number and order
    // the fields that appendLeadTimeString writes.
    for (const std::string_view title :
         {"Product", "InstanceId", "StartProcessId", "StartProcessName", "StartStationId", "StartStationName",
          "EndProcessId", "EndProcessName", "EndStationId", "EndStationName"}) {
        text += title;
        text += '\t';
    }
    text += "StartProductingTime(" + _unit + ")\tLeadTime(" + _unit + ")\tEndProductingTime(" + _unit + ")";
    text += LINE_BREAK;
}

void MaterialFlow::appendLeadTimeString(const LeadTime& leadTime, std::string& text) const
{
    const Ptr<const FlowLog> flow = _flowLogs.Find(leadTime.InstanceId);
    if (!flow)
        return;
    const double unit = GetTimeUnit();
    const auto start = describe(leadTime.StartStationActivity);
    const auto end = describe(leadTime.EndStationActivity);
    List<std::string> fields{std::string(flow->Product.Text()), leadTime.InstanceId.Text()};
    for (const Symbol value : start)
        fields.emplace_back(value.Text());
    for (const Symbol value : end)
        fields.emplace_back(value.Text());
    // With the unit "MINUTE", a start at 120 s and an end at 420 s are written as 2, 5 and 7:
    // start, lead time, end.
    const double startTime = leadTime.Times[START] / unit;
    const double endTime = leadTime.Times[END] / unit;
    fields.push_back(NumberText(startTime));
    fields.push_back(NumberText(endTime - startTime));
    fields.push_back(NumberText(endTime));
    for (int index = 0; index < fields.Count(); ++index) {
        if (index > 0)
            text += '\t';
        text += fields[index];
    }
    text += LINE_BREAK;
}

void MaterialFlow::OutputFile(std::ostream& writer, std::string& text)
{
    // Text from ToString already ends in a line break, so the one added here leaves an empty line
    // after the table.
    writer << text << LINE_BREAK;
    writer.flush();
    text.clear();
}

double MaterialFlow::GetTimeUnit() const
{
    const std::string unit = ToUpper(_unit);
    if (unit == "DAY")
        return 86400.0;
    if (unit == "HOUR")
        return 3600.0;
    if (unit == "MINUTE")
        return 60.0;
    // "SECOND" and any unit not listed above leave the times in seconds, while the table's heading
    // still shows the unit as it was given.
    return 1.0;
}

} // namespace quorvik::engine
