// The periodic samples and the completion of the result.
#include "engine/model/cpn_model.h"

#include "base/errors.h"
#include "base/number_text.h"
#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/memory_room.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_token.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/run/material_flow.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

using models::ExecMode;

/// How many parts' histories are written, and how many samples taken, between two looks at a cancellation.
constexpr int TOKENS_BETWEEN_CANCELLATION_LOOKS = 1024;
constexpr int SAMPLES_BETWEEN_CANCELLATION_LOOKS = 1024;

/// What a figure of the time course costs, as measured: a year of a line of a hundred stations sampled every minute,
/// 158.7 million figures, took 1.52 GB more than sampled every hour.
constexpr std::int64_t BYTES_A_FIGURE = 10;

constexpr ExecMode SAMPLED = ExecMode::PartLog | ExecMode::StatusLog | ExecMode::Products | ExecMode::Productions |
                             ExecMode::Inventories | ExecMode::Cost;

/// What a stream of samples is still owed when it has a negative next instant: the start of the clock.
double dueFrom(double next)
{
    return next >= 0.0 ? next : 0.0;
}

bool isResting(StationStatusCode status)
{
    return status == StationStatusCode::Idling || status == StationStatusCode::OutOfHours ||
           status == StationStatusCode::DayOff;
}

bool isOffDuty(DeviceStatusCode status)
{
    return status == DeviceStatusCode::OutOfHours || status == DeviceStatusCode::DayOff;
}

bool isDeviceColour(CpnTokenType type)
{
    return type == CpnTokenType::Worker || type == CpnTokenType::Crane || type == CpnTokenType::Agv ||
           type == CpnTokenType::Robot;
}

} // namespace

// ---- The sampling schedule

/// A log that has taken no sample yet owes its first from the start of the clock, however early its next instant
/// reads: a run whose goals were all met at the start owes nothing, and ends there as it would without logs.
bool CpnModel::IsPastEnd(double time) const
{
    const double end = Period();
    return time >= end && dueFrom(_outPartTime) >= end && dueFrom(_outStatusTime) >= end && _outDataTime >= end;
}

bool CpnModel::isRequireOutput(double eventTime, double partTime, double statusTime, double dataTime) const
{
    const double end = Period();
    if (partTime >= end && statusTime >= end && dataTime >= end)
        return false;
    return (Collects(ExecMode::PartLog) && eventTime > partTime) ||
           (Collects(ExecMode::StatusLog) && eventTime > statusTime) ||
           (isRequiredStatisticalData() && eventTime > dataTime);
}

bool CpnModel::isOutputPartLogTime(double partTime, double statusTime, double dataTime) const
{
    return Collects(ExecMode::PartLog) && partTime < Period() && partTime < statusTime &&
           (!isRequiredStatisticalData() || partTime < dataTime);
}

bool CpnModel::isOutputStatusLogTime(double statusTime, double dataTime) const
{
    return Collects(ExecMode::StatusLog) && statusTime < Period() &&
           (!isRequiredStatisticalData() || statusTime < dataTime);
}

bool CpnModel::isOutDataTime(double dataTime) const
{
    return isRequiredStatisticalData() && dataTime < Period();
}

void CpnModel::OutputReactorResult(double eventTime, double& clock, bool& isChanged)
{
    if (!Collects(SAMPLED)) {
        // The plug-in parameters alone are sampled only at the end; nothing is owed before it.
        _outDataTime = std::max(_outDataTime, Period());
        return;
    }

    double partTime = dueFrom(_outPartTime);
    double statusTime = dueFrom(_outStatusTime);
    double dataTime = _outDataTime;
    // Between two events far apart every second may be sampled, all of them before the next event.
    int untilCancellationLook = SAMPLES_BETWEEN_CANCELLATION_LOOKS;
    while (isRequireOutput(eventTime, partTime, statusTime, dataTime)) {
        if (--untilCancellationLook == 0) {
            untilCancellationLook = SAMPLES_BETWEEN_CANCELLATION_LOOKS;
            ThrowIfRunCancelled(*this);
        }
        // Before the first part sample, a factory at rest has nothing to show.
        if (isChanged && clock == 0.0 && _outPartTime < 0.0 && !IsNecessaryOutput())
            isChanged = false;

        if (isOutputPartLogTime(partTime, statusTime, dataTime)) {
            if (Sampling() <= 0.0)
                throw Error("The sampling interval must be longer than 0 seconds.");
            takePartSample(partTime, isChanged);
            clock = partTime;
            _outPartTime = partTime + Sampling();
            partTime = _outPartTime;
        } else if (isOutputStatusLogTime(statusTime, dataTime)) {
            takeStatusSample(statusTime, partTime, isChanged);
            clock = statusTime;
            _outStatusTime = statusTime + 1.0;
            statusTime = _outStatusTime;
        } else if (isOutDataTime(dataTime)) {
            if (DataInterval() <= 0.0)
                throw Error("The data interval must be longer than 0 seconds.");
            // The stocks are sampled for the inventories alone, as at the end of the run.
            if (Collects(ExecMode::Inventories))
                entryInventory();
            entryProduction(dataTime);
            entryBasePlugInAgent(dataTime);
            clock = dataTime;
            dataTime += DataInterval();
            _outDataTime = dataTime;
        } else {
            return;
        }
    }
}

void CpnModel::FitRecordsInMemory(std::int64_t room, bool holdsParts)
{
    const std::int64_t forRecords = RoomForRecords(room);
    const std::int64_t figures = timeCourseFigures();
    const std::int64_t mostFigures = forRecords / BYTES_A_FIGURE;
    if (figures > mostFigures)
        throw Error(fmt::format("The period of {} s, sampled every {} s for the time course of the production and the "
                                "stocks, would keep {} figures; at most {} can be in the memory that the run may "
                                "have.",
                                NumberText(Period()), NumberText(DataInterval()), figures, mostFigures));
    std::int64_t left = forRecords - figures * BYTES_A_FIGURE;
    if (holdsParts) {
        const std::int64_t held = _partTokens.Count();
        const std::int64_t mostParts = left / bytesAPart();
        if (held > mostParts)
            throw Error(fmt::format("The plant holds {} parts as the run begins; at most {} can be in the memory that "
                                    "the run may have.",
                                    held, mostParts));
        left -= held * bytesAPart();
    }
    fitPartsInto(left);
}

std::int64_t CpnModel::timeCourseFigures() const
{
    // Only a run that samples at all and wants its statistics keeps the time course; the part and status logs grow
    // with what happens.
    if (!Collects(SAMPLED) || !isRequiredStatisticalData() || !(DataInterval() > 0.0) || !(Period() > 0.0))
        return 0;
    // Each sample keeps its time, a count a product and, for the inventories, the stock of each part at each station.
    std::int64_t perSample =
        1 + (_loadPlan->IsRegistered() ? _loadPlan->Productions().Count() : Pbom().Products().Count());
    if (Collects(ExecMode::Inventories)) {
        for (const Ptr<Station> station : allStations())
            perSample += station->History().InStocks().Count() + station->History().OutStocks().Count();
    }
    const double samples = std::floor(Period() / DataInterval()) + 1.0;
    const double figures = samples * static_cast<double>(perSample);
    return figures < static_cast<double>(std::numeric_limits<std::int64_t>::max())
               ? static_cast<std::int64_t>(figures)
               : std::numeric_limits<std::int64_t>::max();
}

void CpnModel::takePartSample(double time, bool& isChanged)
{
    _tunnel->EvaluatePart(time, isChanged);
    evaluatePartsOnAgents(time, isChanged);
    if (!isChanged)
        return;
    recordPartPositions(time);
    isChanged = false;
}

void CpnModel::takeStatusSample(double time, double partTime, bool& isChanged)
{
    if (time > 0.0 && time >= partTime) {
        evaluateDevice(time, isChanged);
        evaluatePlugInAgent(time, isChanged);
    }
    if (!isChanged)
        return;
    createStatusLog(time, *_result);
    _isOutputTime = false;
    _outStations.Clear();
    ++_outStationsRound;
    _outDevices.Clear();
    _outPlugInAgents.Clear();
}

bool CpnModel::IsNecessaryOutput() const
{
    for (const Ptr<WorkStation> station : stationsWithUnits()) {
        for (const Ptr<WorkUnit> unit : station->WorkUnits()) {
            if (!isResting(unit->Status()))
                return true;
        }
    }
    for (const auto& [id, stationSet] : _stationSets) {
        if (!isResting(stationSet->Status()))
            return true;
    }
    // An idling worker is on duty, and so counts as busy.
    for (const auto& [id, worker] : _workers) {
        if (!isOffDuty(worker->DeviceStatus()))
            return true;
    }
    for (const auto& [id, tractor] : _tractors) {
        if (!isOffDuty(tractor->DeviceStatus()))
            return true;
    }
    const auto hasDeviceOnDuty = [](const auto& managers) {
        for (const auto& [id, manager] : managers)
            for (const auto& [deviceId, device] : manager->Devices())
                if (!isOffDuty(device->DeviceStatus()))
                    return true;
        return false;
    };
    return hasDeviceOnDuty(_agentDeviceManagers) || hasDeviceOnDuty(_kanbanManagers);
}

void CpnModel::evaluatePartsOnAgents(double time, bool& isChanged)
{
    // A unit that sets its parts down leaves the registry on the way.
    for (const Ptr<AgentUnit> unit : _movePartUnits.ToList())
        unit->EvaluatePart(time, isChanged);
}

void CpnModel::evaluatePlugInAgent(double time, bool& isChanged)
{
    // A motion step may end a move and a repeat handler remove its own registration, so both walk snapshots.
    for (const Ptr<BasePlugInAgent> agent : _movePlugInAgents.ToList()) {
        agent->EvaluateMortion(time);
        isChanged = true;
    }
    for (const Ptr<BasePlugInAgent> agent : _hasRepeatEventAgents.ToList())
        agent->InvokeRepeatEvent(*this, time);
}

void CpnModel::evaluateDevice(double clock, bool& isOccured)
{
    // Bringing a device up to date may end its move, which takes its token off the list.
    for (int index = 0; index < _moveTokens.Count(); ++index) {
        const Ref<CpnToken> token = _moveTokens[index];
        if (isDeviceColour(token->Type()))
            token->Device()->EvaluateLocation(clock);
        isOccured = true;
    }
    for (const Ptr<AgentUnit> unit : _moveElementUnits.ToList())
        unit->EvaluateElement(clock, isOccured);
}

void CpnModel::addZeroPartInfo(double time, models::RenderingResult& result)
{
    if (!_partTokens.IsEmpty() && !_kanbanTokens.empty())
        return;
    for (const models::LayoutInfo& layout : _result->Layouts) {
        models::PartLogSeries& logs = result.PartLogs.GetOrAdd(layout.Id);
        if (logs.IsEmpty() || logs.Back().Time != time)
            logs.Add(time);
    }
}

// ---- Statistical data

void CpnModel::entryProduction(double time)
{
    _timeShift->SetTimeLog(time);
    if (_loadPlan->IsRegistered()) {
        for (const auto& [key, count] : _loadPlan->Productions())
            _timeShift->SetProduction(key, count);
        return;
    }
    // A model built by hand may lack the products' series; they are the same as the converter's when made here.
    for (const auto& [name, product] : Pbom().Products()) {
        _timeShift->SetProductKey(name);
        _timeShift->SetProduction(name, product->ActualProduction());
    }
}

void CpnModel::entryInventory()
{
    for (const Ptr<Station> station : allStations())
        station->SetInventory();
}

void CpnModel::entryBasePlugInAgent(double time)
{
    if (!Collects(ExecMode::ParametersOfPlugInAgent))
        return;
    for (const auto& [id, agent] : _basePlugInAgents) {
        bool isChanged = false;
        evaluatePlugInAgent(time, isChanged);
        agent->OutputOptionInfo(time);
    }
}

void CpnModel::entryStatus(double time)
{
    for (const auto& [id, station] : _workStations)
        station->SetUnitsLastStatus(time);
    for (const auto& [id, stationSet] : _stationSets)
        stationSet->SetLastStatus(time);
    for (const auto& [id, station] : _syncStations)
        asWorkStation(station)->SetUnitsLastStatus(time);
    for (const auto& [id, worker] : _workers)
        worker->SetLastStatus(time);
    for (const auto& [id, tractor] : _tractors)
        tractor->SetLastStatus(time);
}

// ---- The flow log

void CpnModel::outputReactorFlowLog(SlotSet<Ref<CpnToken>>& tokens, bool isLast)
{
    if (!tokens.IsEmpty()) {
        if (IsRequiredMaterialFlowLog())
            outputReactorTokenHistory(tokens);
        if (Collects(ExecMode::ProductionOrderStartEndTime))
            calculateLeadTime(tokens);
    }
    if (isLast) {
        if (IsRequiredMaterialFlowLog())
            outputReactorTokenHistory(_partTokens);
        _instances.Clear();
    }
    tokens.Clear();
}

template <class Tokens>
void CpnModel::outputReactorTokenHistory(const Tokens& tokens)
{
    // The histories of a plant full of parts take seconds to write out; a cancellation does not wait for them.
    int untilCancellationLook = TOKENS_BETWEEN_CANCELLATION_LOOKS;
    for (const Ref<CpnToken>& token : tokens) {
        if (--untilCancellationLook == 0) {
            untilCancellationLook = TOKENS_BETWEEN_CANCELLATION_LOOKS;
            ThrowIfRunCancelled(*this);
        }
        const PartInfo& part = *token->PartItem();
        if (part.PreProcess().IsEmpty() && part.PostProcess().IsEmpty())
            continue;
        std::optional<SlotSet<Symbol>> lot;
        if (Collects(ExecMode::MaterialFlowLogOfFirstPartOfLot))
            lot.emplace();
        part.CreateReactorHistoryString(*this, *token, nullptr, lot ? &*lot : nullptr, _instances);
    }
}

/// A part made ahead for the partner of a linked work is handed over as its maker begins, and takes over what it was
/// made from only when its maker ends. A failure can hold the maker up until the partner has long finished the
/// product, whose flow was logged then; what the part was made from is logged on its own, as leading to it.
void CpnModel::SaveLateComponentsFlow(CpnToken& part, const SlotSet<Ref<CpnToken>>& components)
{
    if (!IsRequiredMaterialFlowLog() || !_instances.Contains(part.Id()))
        return;
    for (const Ref<CpnToken>& component : components) {
        std::optional<SlotSet<Symbol>> lot;
        if (Collects(ExecMode::MaterialFlowLogOfFirstPartOfLot))
            lot.emplace();
        component->PartItem()->CreateReactorHistoryString(*this, *component, &part, lot ? &*lot : nullptr, _instances);
    }
}

void CpnModel::calculateLeadTime(const SlotSet<Ref<CpnToken>>& tokens)
{
    SlotSet<Symbol> visited;
    const List<Ref<PrdInstruction>>& orders = Plan().PrdInstructions();
    for (const Ref<CpnToken>& token : tokens) {
        const PartInfo& part = *token->PartItem();
        const int index = part.OrderIndex();
        if (index < 0 || index >= orders.Count() || !orders[index])
            continue;
        const ProcessMoment end = part.GetOutputFinalProductTime();
        if (end.Time >= 0.0) {
            const ProcessMoment start = part.GetFirstestStartWorkTime(visited);
            orders[index]->AddWorkStartAndEnd(Pbom().Item(start.ProcessId), Pbom().Item(end.ProcessId), start.Time,
                                              end.Time);
        }
        visited.Clear();
    }
}

// ---- The end of the run

void CpnModel::OutputRenderingResult(double endTime)
{
    // The last samples fall on a whole second; the histories and costs close at the exact end.
    const double lastSample = TolerantCeiling(endTime);
    creatreBaseResult(endTime);

    bool isChanged = true;
    if (Collects(ExecMode::PartLog | ExecMode::StatusLog)) {
        evaluateDevice(endTime, isChanged);
        evaluatePlugInAgent(endTime, isChanged);
    }
    if (Collects(ExecMode::PartLog)) {
        _tunnel->EvaluatePart(endTime, isChanged);
        recordPartPositions(lastSample);
    }
    if (Collects(ExecMode::StatusLog))
        createStatusLog(lastSample, *_result);
    ThrowIfRunCancelled(*this);
    outputReactorFlowLog(_flowTargets, true);
    ThrowIfRunCancelled(*this);
    if (Collects(ExecMode::Inventories))
        entryInventory();

    entryProduction(endTime);
    entryStatus(endTime);
    entryBasePlugInAgent(endTime);
    _toolManager->SetLastStatus(endTime);
    if (const auto parameters = ActivityStatusLogParameters())
        Pbom().OutputLastActivityStatusLogs(*parameters, SimulationStartTime(), endTime);

    ThrowIfRunCancelled(*this);
    outputSummaryReactorResult();
    ThrowIfRunCancelled(*this);
    if (Collects(ExecMode::LeadTimes))
        createLeadTimeResult();
    if (Collects(ExecMode::Cost)) {
        outputCostDataLast(endTime);
        _costData->OutputCostData(*this, *_result);
    }
    if (Collects(ExecMode::PartIdTable)) {
        for (const auto& [partId, serials] : _partList)
            _result->PartIdTable.Set(partId, List<models::IdText>(serials.begin(), serials.end()));
    }
    createIntermidiateProductTable(_result->IntermidiateProductTable);
    outputPlugInAgentStatuses(endTime);
}

void CpnModel::outputPlugInAgentStatuses(double endTime)
{
    if (Collects(ExecMode::StatusLog | ExecMode::WorkLoadChartOfWorker)) {
        for (const auto& [id, agent] : _basePlugInAgents)
            agent->AddCurrentStatusInfo(endTime);
    }
    if (!Collects(ExecMode::WorkLoadChartOfWorker))
        return;
    // A key that the workers or tow tractors took already is an error.
    for (const auto& [id, agent] : _basePlugInAgents) {
        if (agent->AgentType() == AgentType::Device || agent->AgentType() == AgentType::DeviceOnPathSystem)
            _result->Summary.AssetStatuses.Add(summaryKey(*agent), agent->AssetInfo());
    }
}

void CpnModel::createIntermidiateProductTable(SlotMap<Symbol, List<Symbol>>& table) const
{
    SlotMap<Symbol, SlotSet<Symbol>> requirers;
    for (const auto& [name, product] : Pbom().Products()) {
        for (const Ptr<Product> intermediate : product->RequiredImProducts())
            requirers.GetOrAdd(intermediate->Name()).Add(name);
    }
    for (const auto& [name, products] : requirers)
        table.Set(name, products.ToList());
}

void CpnModel::outputCostDataLast(double time)
{
    for (const Ptr<WorkStation> station : stationsWithUnits())
        station->OutputWorkUnitsCostData(time);
    for (const auto& [id, stationSet] : _stationSets)
        stationSet->OutputWorkingData(time);
}

void CpnModel::createLeadTimeResult()
{
    MaterialFlow flow(*this, UnitOfTime().Text());
    _result->LeadTimes = flow.CreateLeadTimesString(_result->FlowLogs);
}

std::array<Symbol, 2> CpnModel::getProcessEndPoints(const List<Symbol>& processIds) const
{
    std::array<Symbol, 2> ends{};
    for (const Symbol id : processIds) {
        const Ptr<PbomNode> node = Pbom().Item(id);
        const ProcessMark mark = node ? MarkOfProcessName(node->Name().Text()) : ProcessMark::None;
        if (mark == ProcessMark::Start || mark == ProcessMark::StartAndEnd)
            ends[0] = id;
        if (mark == ProcessMark::End || mark == ProcessMark::StartAndEnd)
            ends[1] = id;
    }
    return ends;
}

} // namespace quorvik::engine
