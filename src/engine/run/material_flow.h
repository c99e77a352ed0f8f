#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "models/results/id_text.h"
#include "models/results/lead_time_info.h"
#include "models/results/logs.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::engine {

class CpnModel;
class PbomNode;

/// How the end of a process name marks where a product's lead time is measured.
enum class ProcessMark
{
    None,
    Start,       ///< "@S": the lead time starts with the input into this process.
    End,         ///< "@E": it ends with the output from this process.
    StartAndEnd, ///< "@SE": both.
};

/// The mark of a process name, whatever its letter case.
ProcessMark MarkOfProcessName(std::string_view name);

/// One stop of one part instance at one station. Times are simulated seconds, -1 where none was recorded.
struct WorkLog
{
    models::IdText InpPartId;
    Symbol ProcessId;
    Symbol LayoutId;
    Symbol CurrPlaceId;
    Symbol NextLayoutId;
    /// Empty when the instance left the plant after this stop.
    Symbol NextPlaceId;
    /// The instance that left the stop, when it was another one.
    models::IdText OutPartId;
    /// Arrival, start of work, end of work, departure.
    List<double> TimeLog;

    double InputTime() const { return timeAt(0); }
    double StartWorkTime() const { return timeAt(1); }
    double EndWorkTime() const { return timeAt(2); }
    double OutputTime() const { return timeAt(3); }

private:
    double timeAt(int index) const;
};

/// The stops whose output was one part instance, with the product it belongs to.
struct FlowLog
{
    Symbol Product = ""_sym;
    List<WorkLog> Logs;
};

/// The making of one finished instance, from the earliest input to the latest output over it and its components.
class LeadTime
{
public:
    explicit LeadTime(models::IdText instanceId) : InstanceId(instanceId) {}

    void AddProcess(Symbol processId) { ProcFlows.Add(processId); }
    bool ContainsProcHistory(Symbol processId) const { return ProcFlows.Contains(processId); }
    /// The first product named stays.
    void SetProductName(Symbol name);
    void UpdateStartTime(const WorkLog& step);
    void UpdateEndTime(const WorkLog& step);

    Symbol ProductName;
    models::IdText InstanceId;
    /// Start and end; negative while unset.
    std::array<double, 2> Times{-1.0, -1.0};
    /// The process, layout and station of the stop that set the start time.
    std::array<Symbol, 3> StartStationActivity{""_sym, ""_sym, ""_sym};
    std::array<Symbol, 3> EndStationActivity{""_sym, ""_sym, ""_sym};
    SlotSet<Symbol> ProcFlows;
    List<std::string> History;
};

/// Per product, its lead times by end time.
using LeadTimeTable = SlotMap<Symbol, List<LeadTime>>;

/// Computes the lead times of the finished product instances from the part-flow records of a run.
///
/// One analysis serves one result: reading the same records twice would count every stop twice.
class MaterialFlow
{
public:
    /// `unit` is the run's time unit, such as "SECOND"; only the text table uses it.
    MaterialFlow(const CpnModel& model, std::string unit) : _unit(std::move(unit)), _model(model) {}

    /// The lead times of every finished instance, products in the order met, each by end time.
    List<models::LeadTimeInfo>
    CreateLeadTimesString(const SlotMap<Symbol, SlotMap<models::IdText, List<models::PartFlowLog>>>& flowLogs);
    /// The same from a log file, as a text table. Log files cannot be read here, so this always fails.
    std::string CreateLeadTimesString(std::string_view path);

    /// The text table: each order takes the next lead times of its product. It consumes the table's lists.
    std::string ToString(LeadTimeTable& table) const;
    /// Writes the text and a line break, and empties the text.
    static void OutputFile(std::ostream& writer, std::string& text);
    /// Seconds in one unit of the table.
    double GetTimeUnit() const;

    // Reading the records into the index of instances

    void readMaterialFlowLogFile(const SlotMap<Symbol, SlotMap<models::IdText, List<models::PartFlowLog>>>& flowLogs);
    [[noreturn]] void readMaterialFlowLogFile(std::string_view path);
    void Parse(models::IdText personalId, models::IdText nextPersonalId, Symbol product, Symbol processId,
               Symbol layoutId, Symbol stationId, Symbol nextLayoutId, Symbol nextStationId,
               std::optional<double> arrival, std::optional<double> startWork, std::optional<double> endWork,
               std::optional<double> departure);
    /// A stop written as one line of tab-separated fields.
    void Parse(std::string_view line);

    const SlotMap<models::IdText, FlowLog>& FlowLogs() const { return _flowLogs; }
    const SlotMap<Symbol, std::array<Symbol, 2>>& EndpointTable() const { return _endpointTable; }

    // The steps of the analysis

    void getProcessEndPoints();
    void createLeadTimeTable(LeadTimeTable& table);
    static bool isFinalProductLog(const FlowLog& flow);
    void createInputPartsLeadTimes(models::IdText id, const FlowLog& flow, LeadTime& leadTime) const;
    bool isLeadTimeStartProcess(Symbol product, const WorkLog& step) const;
    bool isLeadTimeEndProcess(Symbol product, const WorkLog& step) const;
    static bool isCorrectLeadTime(const LeadTime& leadTime);
    /// Orders each list by end time, and equal ends by later start first; of equal lead times the latest comes first.
    static void sortOutputTimeTable(LeadTimeTable& table);
    List<models::LeadTimeInfo> conversionToLeadTimeInfos(const LeadTimeTable& table) const;

private:
    void store(Symbol product, models::IdText personalId, models::IdText nextPersonalId, WorkLog step);
    bool isEndPoint(Symbol product, const WorkLog& step, int slot) const;
    /// The node of a process named by the engine's id or by the project's.
    Ptr<PbomNode> processNode(Symbol processId) const;
    /// Whether the stop is one where the part only waited for its next process, which is done elsewhere: a part in
    /// stock, or in a kanban store, is logged there under that process. Such a stop leaves the process to the stop
    /// where it is done, which would otherwise not count, since a process counts once in a lead time.
    bool isWaitBeforeProcess(const WorkLog& step) const;
    void appendLeadTimeHeaderString(std::string& text) const;
    void appendLeadTimeString(const LeadTime& leadTime, std::string& text) const;
    /// The id and name of the process, and the output id and name of the station, of a stop.
    std::array<Symbol, 4> describe(const std::array<Symbol, 3>& activity) const;

    std::string _unit;
    const CpnModel& _model;
    SlotMap<Symbol, std::array<Symbol, 2>> _endpointTable;
    SlotMap<models::IdText, FlowLog> _flowLogs;
};

} // namespace quorvik::engine
