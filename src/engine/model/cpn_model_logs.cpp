// Where the parts stand, and which stations and assets changed, at a sampling instant.
#include "engine/model/cpn_model.h"

#include "base/errors.h"
#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_token.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {
namespace {

constexpr int COORDINATE_DECIMALS = 2;
constexpr int RATE_DECIMALS = 1;
constexpr double PERCENT = 100.0;

/// Per layout, the units counted and their time out of working hours, for one pass of the plant figures.
struct LayoutUnits
{
    int Count = 0;
    double OutOfHours = 0.0;
};

/// The share of the layout's available time that was worked, in percent; 0 when no time was available.
double operationRate(double workTime, const LayoutUnits& units, double time)
{
    const double available = units.Count * time - units.OutOfHours;
    return available > 0.0 ? RoundHalfEven(workTime * PERCENT / available, RATE_DECIMALS) : 0.0;
}

} // namespace

// ---- Part logs

void CpnModel::addItemInfo(const CpnToken& token, double time, models::RenderingResult& result)
{
    const Symbol layoutId = getStandingLayoutId(token);
    // A part that has been at no known station cannot be placed on any layout.
    if (layoutId.IsEmpty())
        return;
    const LayoutDesc& layout = *GetLayoutDescription(layoutId);
    const CpnLocation& location = *token.Location();

    models::DynamicItemLog& item = createPartLogIfNA(result, time, layoutId).Parts.emplace_back();
    item.Id = token.Name();
    if (token.PartItem())
        item.Name = token.PartItem()->PartName();
    item.LayoutId = layoutId;
    item.X = RoundHalfEven(layout.Alignment * (location.X() - layout.X), COORDINATE_DECIMALS);
    item.Y = RoundHalfEven(layout.Alignment * (location.Y() - layout.Y), COORDINATE_DECIMALS);
    item.Owner = getStandingPlaceId(token);
    if (token.Id() != CpnToken::NO_ID)
        item.PersonalId = token.Id();
}

models::PartLog& CpnModel::createPartLogIfNA(models::RenderingResult& result, double time, Symbol layoutId)
{
    if (layoutId.IsAbsent())
        throw ArgumentError("A part log needs a layout.");
    models::PartLogSeries& logs = result.PartLogs.GetOrAdd(layoutId);
    if (logs.IsEmpty() || logs.Back().Time != time)
        return logs.Add(time);
    return logs.Back();
}

Symbol CpnModel::getStandingLayoutId(const CpnToken& token) const
{
    if (!token.PartItem())
        return ""_sym;
    const Symbol placeId = token.PartItem()->PrePlace();
    if (const Ptr<Station> station = GetStation(placeId))
        return station->LayoutId();
    if (const Ptr<Port> port = GetPort(placeId); port && port->Owner())
        return port->Owner()->LayoutId();
    return ""_sym;
}

Symbol CpnModel::getStandingPlaceId(const CpnToken& token) const
{
    const Ptr<CpnPlace> place = token.Place();
    const Ptr<PremiseElement> owner = place ? place->Owner() : nullptr;
    if (!owner) {
        // A piece of a drawn lot that no station has taken in yet stands in front of the first of its stations.
        const Ptr<Station> station = place ? nullptr : StationOfPieceToDraw(token);
        return station ? station->OutputId() : Symbol();
    }
    switch (owner->Type()) {
    case ElementType::Tunnel:
        return {};
    case ElementType::AgentUnit: {
        // A unit that carries the part has it under way; one that holds it keeps it at its station. A kanban post
        // has the type of a unit without being one, and keeps what it holds at its station.
        const Ptr<AgentUnit> unit = owner.As<AgentUnit>();
        if (const Ptr<KsPostUnit> post = owner.As<KsPostUnit>(); !unit && post)
            return post->Station().OutputId();
        if (_movePartUnits.Contains(unit))
            return {};
        return unit->Owner() ? unit->Owner()->OutputId() : Symbol();
    }
    default:
        return owner->OutputId();
    }
}

// ---- Status logs

models::StatusLog& CpnModel::createStatusLogIfNA(models::RenderingResult& result, double time, Symbol layoutId)
{
    if (layoutId.IsAbsent())
        throw ArgumentError("A status log needs a layout.");
    List<models::StatusLog>& logs = result.StatusLogs.GetOrAdd(layoutId);
    if (logs.empty() || logs.back().Time != time)
        logs.emplace_back(time);
    return logs.back();
}

void CpnModel::createStatusLog(double time, models::RenderingResult& result)
{
    if (_isOutputTime)
        createPlantStatus(time, result);

    for (const Ptr<Device> device : _outDevices) {
        // What the device did at stations since the last snapshot comes first, each on the layout where it happened.
        for (models::DynamicItemLog& record : device->DynamicItemLogs())
            createStatusLogIfNA(result, time, record.LayoutId).Assets.push_back(std::move(record));
        device->DynamicItemLogs().clear();
        if (auto record = device->TryCreateDynamicItemLogIfRequired())
            createStatusLogIfNA(result, time, device->GetCurrentLayoutId()).Assets.push_back(std::move(*record));
    }

    for (const Ptr<BasePlugInAgent> agent : _outPlugInAgents) {
        if (auto record = agent->TryCreateDynamicItemLogIfRequired())
            createStatusLogIfNA(result, time, record->LayoutId).Assets.push_back(std::move(*record));
    }

    for (const Ptr<Station> station : _outStations) {
        models::StatusLog& log = createStatusLogIfNA(result, time, station->LayoutId());
        if (auto record = station->CreateLogIfRequired())
            log.Stations.push_back(std::move(*record));
    }
}

void CpnModel::createPlantStatus(double time, models::RenderingResult& result)
{
    // The figures of a snapshot are computed afresh by each pass, also by a second pass at the same instant.
    SlotMap<Symbol, LayoutUnits> layouts;
    const auto enter = [&](Symbol layoutId, auto reset) -> std::pair<models::StatusLog&, LayoutUnits&> {
        models::StatusLog& log = createStatusLogIfNA(result, time, layoutId);
        if (!layouts.Contains(layoutId))
            reset(log);
        return {log, layouts.GetOrAdd(layoutId)};
    };
    const auto resetStations = [](models::StatusLog& log) {
        log.OperationRateOfStations = 0.0;
        log.Production.reset();
    };
    const auto addProduction = [](models::StatusLog& log, int production) {
        if (production >= 0)
            log.Production = log.Production.value_or(0) + production;
    };

    for (const auto& [id, station] : _workStations) {
        auto [log, units] = enter(station->LayoutId(), resetStations);
        double outOfHours = 0.0;
        log.OperationRateOfStations.value() += station->GetUnitsSumTime(time, outOfHours);
        units.OutOfHours += outOfHours;
        units.Count += station->WorkUnits().Count();
        addProduction(log, station->History().Production());
    }
    for (const auto& [id, stationSet] : _stationSets) {
        auto [log, units] = enter(stationSet->LayoutId(), resetStations);
        const HistoricalData& history = stationSet->History();
        log.OperationRateOfStations.value() += history.SumWorkTime();
        units.OutOfHours += history.SumOutOfHourTime();
        units.Count += 1;
        if (stationSet->Status() == StationStatusCode::Working)
            log.OperationRateOfStations.value() += time - history.StatusStartTime();
        else if (stationSet->Status() == StationStatusCode::OutOfHours)
            units.OutOfHours += time - history.StatusStartTime();
        addProduction(log, history.Production());
    }
    for (const auto& [layoutId, units] : layouts) {
        double& rate = createStatusLogIfNA(result, time, layoutId).OperationRateOfStations.value();
        rate = operationRate(rate, units, time);
    }
    layouts.Clear();

    // Only the workers count among the assets: vehicles and robots are equipment.
    for (const auto& [id, worker] : _workers) {
        auto [log, units] = enter(worker->GetCurrentLayoutId(),
                                  [](models::StatusLog& snapshot) { snapshot.OperationRateOfAssets = 0.0; });
        const HistoricalData& history = worker->History();
        log.OperationRateOfAssets.value() += history.SumWorkTime();
        units.OutOfHours += history.SumOutOfHourTime();
        units.Count += 1;
        if (worker->DeviceStatus() == DeviceStatusCode::Working)
            log.OperationRateOfAssets.value() += time - history.StatusStartTime();
        else if (worker->DeviceStatus() == DeviceStatusCode::OutOfHours)
            units.OutOfHours += time - history.StatusStartTime();
    }
    for (const auto& [layoutId, units] : layouts) {
        double& rate = createStatusLogIfNA(result, time, layoutId).OperationRateOfAssets.value();
        rate = operationRate(rate, units, time);
    }
}

} // namespace quorvik::engine
