// The start of a run, the logs it keeps as it goes, and the key figures at the end.
#include "engine/model/cpn_model.h"

#include "base/rounding.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "models/results/rendering_result.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

using models::ExecMode;

/// A log time that is due before any event.
constexpr double AT_ONCE = -1.0;
constexpr double SECONDS_PER_MINUTE = 60.0;

/// The share of the period that `count` machines or people spent working.
double workRate(double workTime, double period, double count)
{
    const int whole = TruncateToInt(count);
    return whole >= 1 && period != 0.0 ? workTime / (period * whole) : 0.0;
}

} // namespace

void CpnModel::InitializeSettings(double now)
{
    double firstLog = now > 0.0 ? now : AT_ONCE;
    if (OutStartTime() >= 0.0)
        firstLog = std::max(OutStartTime(), now);

    if (Collects(ExecMode::PartLog))
        _outPartTime = firstLog;
    if (Collects(ExecMode::StatusLog))
        _outStatusTime = firstLog;
    if (Collects(ExecMode::PartLog | ExecMode::StatusLog))
        seedStatusLog();
    if (isRequiredStatisticalData())
        _outDataTime = now;
}

void CpnModel::seedStatusLog()
{
    const auto seedActive = [this](const auto& devices) {
        for (const auto& [id, device] : devices) {
            if (!device->Activities().IsEmpty())
                SetOutputStatusDevices(device);
        }
    };
    _outStations.AddAll(allStations());
    seedActive(_workers);
    seedActive(_tractors);
    for (const auto& [id, agent] : _basePlugInAgents)
        SetOutputStatusPlugInAgents(agent);
    _isOutputTime = true;
}

void CpnModel::flushFlowTargets(double now)
{
    if (!IsRequiredMaterialFlowLog() && !Collects(ExecMode::ProductionOrderStartEndTime))
        return;
    if (OutStartTime() < 0.0 || now >= OutStartTime()) {
        outputReactorFlowLog(_flowTargets, false);
        return;
    }
    // Only the logs wait for their start; an order's start and end are its own figures from the first event on.
    if (Collects(ExecMode::ProductionOrderStartEndTime) && !_flowTargets.IsEmpty())
        calculateLeadTime(_flowTargets);
    _flowTargets.Clear();
}

std::uint64_t CpnModel::MarkingDigest() const
{
    // Tokens alike in name, state, process and order are as good as one another, and the order of a place's tokens
    // is left out: each token adds its own mixed value.
    const auto mix = [](std::uint64_t value) {
        value += 0x9E3779B97F4A7C15ULL;
        value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
        value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
        return value ^ (value >> 31);
    };
    std::uint64_t digest = 0;
    std::uint64_t placeIndex = 0;
    for (const auto& [name, place] : _places) {
        ++placeIndex;
        for (const Ref<CpnToken>& token : place->Tokens()) {
            std::uint64_t value = mix(placeIndex);
            value = mix(value ^ std::hash<Symbol>()(token->Name()));
            value = mix(value ^ static_cast<std::uint64_t>(token->State()));
            value = mix(value ^ std::hash<Symbol>()(token->ProcessId()));
            digest += mix(value ^ static_cast<std::uint64_t>(token->OrderIndex()));
        }
    }
    return digest;
}

void CpnModel::SetOutputTarget(Symbol stationId)
{
    SetOutputTarget(GetStation(stationId));
}

void CpnModel::SetOutputTarget(Ptr<Station> station)
{
    _isOutputTime = true;
    SetOutputStatusStations(station);
}

void CpnModel::SetOutputTarget(const CpnToken& deviceToken)
{
    _isOutputTime = true;
    SetOutputStatusDevices(deviceToken.Device());
}

void CpnModel::SetOutputStatusStations(Ptr<Station> station)
{
    // The same station is named again and again until the next sample, by each guard of its units that runs.
    if (!station || station->OutputRound() == _outStationsRound)
        return;
    _outStations.Add(station);
    station->SetOutputRound(_outStationsRound);
}

// Only the status samples read the devices and agents listed, so a run without them lists none.

void CpnModel::SetOutputStatusDevices(Ptr<Device> device)
{
    if (device && Collects(ExecMode::StatusLog))
        _outDevices.Add(device);
}

void CpnModel::SetOutputStatusPlugInAgents(Ptr<BasePlugInAgent> agent)
{
    // Only agents that move have a position to log.
    if (agent && (agent->AgentType() == AgentType::Device || agent->AgentType() == AgentType::DeviceOnPathSystem) &&
        Collects(ExecMode::StatusLog))
        _outPlugInAgents.Add(agent);
}

void CpnModel::creatreBaseResult(double endTime)
{
    models::BaseResult& figures = _result->BaseResult.emplace();
    figures.Period = endTime;
    figures.Production = _engBom->SumActualProduction();

    // The rates are shares of the time the run went on, from the clock it began at to the one it ended at. A run that
    // met its goals early has cut its period short to that time already; one whose factory stood still ends there
    // too, and a share of a period it never reached would read as if the stations had idled through it. Nor did they
    // idle before the run began: the figures' period is the clock at the end, which counts the start's seconds too.
    const double ran = endTime - SimulationStartTime();
    OpRateSums stations;
    for (const Ptr<Station> station : allStations())
        station->CalculateBaseResultOpRate(endTime, stations);
    figures.Setuptime = stations.SetupTime;
    figures.ExecCountOfSetup = TruncateToInt(stations.SetupCount);
    figures.WorkRateOfStation = workRate(stations.WorkTime, ran, stations.UnitCount);

    std::array<double, 2> workers{};
    for (const auto& [id, worker] : _workers)
        worker->CalculateBaseResultOpRate(endTime, workers);
    const auto [workTime, headcount] = workers;
    figures.WorkRateOfDevice = workRate(workTime, ran, headcount);

    figures.Inventories = RoundHalfEven(_timeShift->IntegralInventory() / SECONDS_PER_MINUTE);
    figures.Worktime = _engBom->GetProductTime();
    _engBom->CalculateDeliveryKPIs(figures);
}

} // namespace quorvik::engine
