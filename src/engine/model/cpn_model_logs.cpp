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

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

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

/// The share of the layout's available time that was worked, in percent; 0 when no time was available. The units had
/// `ran` seconds, from the clock the run began at to the instant of the figures.
double operationRate(double workTime, const LayoutUnits& units, double ran)
{
    const double available = units.Count * ran - units.OutOfHours;
    return available > 0.0 ? RoundHalfEven(workTime * PERCENT / available, RATE_DECIMALS) : 0.0;
}

} // namespace

// ---- Part logs

namespace {

/// The layout of the station or port a part was last at; empty where that is neither.
Symbol layoutOfPlace(const CpnModel& model, Symbol placeId)
{
    if (const Ptr<Station> station = model.GetStation(placeId))
        return station->LayoutId();
    if (const Ptr<Port> port = model.GetPort(placeId); port && port->Owner())
        return port->Owner()->LayoutId();
    return ""_sym;
}

/// Asks for the lines that hold an object, so that reading it later waits less.
template <typename T>
void fetchAhead(const T* object)
{
    constexpr std::size_t LINE = 64;
    const auto* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t offset = 0; offset < sizeof(T); offset += LINE)
        __builtin_prefetch(bytes + offset);
}

/// Calls `visit` with every token in turn. The tokens and their part information lie scattered in memory, and a
/// sample of a long run reads thousands of them, so each token is asked for some way ahead of its visit, and its
/// part information, which only the token names, a little nearer.
template <typename Visit>
void forEachFetchedAhead(const std::vector<Ptr<const CpnToken>>& tokens, Visit&& visit)
{
    constexpr std::size_t TOKENS_AHEAD = 16;
    constexpr std::size_t PARTS_AHEAD = 8;
    const std::size_t count = tokens.size();
    for (std::size_t index = 0; index < std::min(count, TOKENS_AHEAD); ++index)
        fetchAhead(tokens[index].Get());
    for (std::size_t index = 0; index < std::min(count, PARTS_AHEAD); ++index)
        if (const PartInfo* part = tokens[index]->PartItem().Get())
            fetchAhead(part);
    for (std::size_t index = 0; index < count; ++index) {
        if (index + TOKENS_AHEAD < count)
            fetchAhead(tokens[index + TOKENS_AHEAD].Get());
        if (index + PARTS_AHEAD < count)
            if (const PartInfo* part = tokens[index + PARTS_AHEAD]->PartItem().Get())
                fetchAhead(part);
        visit(*tokens[index]);
    }
}

} // namespace

/// What one part sample has looked up so far. Nothing in the model changes while a sample is taken, so the layout of a
/// place, what holds the parts in a place and a layout's description stay as first looked up; and a layout's log of
/// the instant stays where it is, since the series of the layouts never move.
struct CpnModel::PartSample
{
    struct Layout
    {
        Symbol Id;
        Ptr<const LayoutDesc> Desc;
        models::PartLog* Log = nullptr;
    };

    PartSample(double time, models::RenderingResult& result) : Time(time), Result(result) {}

    double Time;
    models::RenderingResult& Result;
    SlotMap<Symbol, Symbol> LayoutsOfPlaces;
    std::optional<std::pair<Symbol, Symbol>> LastLayoutOfPlace;
    SlotMap<Ptr<const CpnPlace>, Symbol> Holders;
    std::optional<std::pair<Ptr<const CpnPlace>, Symbol>> LastHolder;
    std::vector<Layout> Layouts;
    /// A location as drawn on a layout.
    struct Position
    {
        const CpnLocation* Location = nullptr;
        const LayoutDesc* Desc = nullptr;
        double X = 0.0;
        double Y = 0.0;
    } LastPosition;
};

void CpnModel::recordPartPositions(double time)
{
    PartSample sample(time, *_result);
    // The parts first, then the kanbans; listed side by side, so that each is fetched ahead of its visit.
    _sampledTokens.clear();
    for (const Ref<CpnToken>& token : _partTokens)
        _sampledTokens.emplace_back(token);
    for (const Ref<CpnToken>& token : _kanbanTokens)
        _sampledTokens.emplace_back(token);
    forEachFetchedAhead(_sampledTokens, [&](const CpnToken& token) { addItemInfo(token, sample); });
    addZeroPartInfo(time, *_result);
}

void CpnModel::addItemInfo(const CpnToken& token, double time, models::RenderingResult& result)
{
    PartSample sample(time, result);
    addItemInfo(token, sample);
}

void CpnModel::addItemInfo(const CpnToken& token, PartSample& sample)
{
    // As getStandingLayoutId, with each place looked up once a sample.
    const PartInfo* part = token.PartItem().Get();
    if (!part)
        return;
    const Symbol placeId = part->PrePlace();
    if (!sample.LastLayoutOfPlace || sample.LastLayoutOfPlace->first != placeId) {
        const Ptr<Symbol> known = sample.LayoutsOfPlaces.Find(placeId);
        const Symbol layoutOfThisPlace = known ? *known : layoutOfPlace(*this, placeId);
        if (!known)
            sample.LayoutsOfPlaces.GetOrAdd(placeId) = layoutOfThisPlace;
        sample.LastLayoutOfPlace.emplace(placeId, layoutOfThisPlace);
    }
    const Symbol layoutId = sample.LastLayoutOfPlace->second;
    // A part that has been at no known station cannot be placed on any layout.
    if (layoutId.IsEmpty())
        return;

    auto layout = std::find_if(sample.Layouts.begin(), sample.Layouts.end(),
                               [&](const PartSample::Layout& known) { return known.Id == layoutId; });
    if (layout == sample.Layouts.end())
        layout = sample.Layouts.insert(sample.Layouts.end(), {layoutId, GetLayoutDescription(layoutId), nullptr});
    models::PartLog* log = layout->Log;
    if (!log) {
        log = &createPartLogIfNA(sample.Result, sample.Time, layoutId);
        // The log is found again only while it is the instant's.
        layout->Log = log->Time == sample.Time ? log : nullptr;
    }
    // The parts in a place mostly share its location.
    const CpnLocation* location = token.Location().Get();
    const LayoutDesc* desc = layout->Desc.Get();
    if (sample.LastPosition.Location != location || sample.LastPosition.Desc != desc) {
        sample.LastPosition = {location, desc,
                               RoundHalfEven(desc->Alignment * (location->X() - desc->X), COORDINATE_DECIMALS),
                               RoundHalfEven(desc->Alignment * (location->Y() - desc->Y), COORDINATE_DECIMALS)};
    }

    Symbol owner;
    if (const Ptr<CpnPlace> place = token.Place()) {
        const Ptr<const CpnPlace> key = place;
        if (!sample.LastHolder || sample.LastHolder->first != key) {
            const Ptr<Symbol> known = sample.Holders.Find(key);
            const Symbol holder = known ? *known : outputIdOfHolder(*place);
            if (!known)
                sample.Holders.GetOrAdd(key) = holder;
            sample.LastHolder.emplace(key, holder);
        }
        owner = sample.LastHolder->second;
    } else {
        owner = getStandingPlaceId(token);
    }
    const models::IdText personalId = token.Id() != CpnToken::NO_ID ? models::IdText(token.Id()) : models::IdText();

    // Each field is written once, into the room the entry takes.
    models::BaseInfo base(token.Name(), part->PartName());
    base.LayoutId = layoutId;
    log->Parts.emplace_back(base, sample.LastPosition.X, sample.LastPosition.Y, std::optional<double>(), owner,
                            personalId, std::optional<int>());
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
    return layoutOfPlace(*this, token.PartItem()->PrePlace());
}

Symbol CpnModel::getStandingPlaceId(const CpnToken& token) const
{
    if (const Ptr<CpnPlace> place = token.Place())
        return outputIdOfHolder(*place);
    // A piece of a drawn lot that no station has taken in yet stands in front of the first of its stations.
    const Ptr<Station> station = StationOfPieceToDraw(token);
    return station ? station->OutputId() : Symbol();
}

Symbol CpnModel::outputIdOfHolder(const CpnPlace& place) const
{
    const Ptr<PremiseElement> owner = place.Owner();
    if (!owner)
        return {};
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
    // A run that begins later on the clock has no working hours before its start, as in the key figures.
    const double ran = time - SimulationStartTime();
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
        rate = operationRate(rate, units, ran);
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
        rate = operationRate(rate, units, ran);
    }
}

} // namespace quorvik::engine
