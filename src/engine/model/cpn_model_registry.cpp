// The model's construction, its registries and the lookups in them.
#include "engine/model/cpn_model.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/synchronize_controller.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/devices/robot.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/support/collection_tools.h"
#include "engine/support/randomizer.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {
namespace {

/// What is filed under the id, which finds nothing when it is empty.
template <class T>
Ptr<T> lookUp(const Registry<T>& registry, Symbol id)
{
    // An id that is not filed gives null as well, so callers such as GetStation can chain lookups
    // and test each result without first asking whether the id exists.
    return id.IsEmpty() ? nullptr : registry.ValueOr(id);
}

} // namespace

// The seed and the period are read from _settings, not from the parameter, which has been moved
// from by then. Members are initialised in the order of their declaration, so _settings must stay
// declared ahead of _randomizer and of the members built from the period.
CpnModel::CpnModel(ModelSettings settings)
    : _arena(std::make_unique<ModelArena>()), _settings(std::move(settings)),
      _randomizer(Randomizer::CreateInstance(_settings.Seed)), _engBom(MakeRef<BRBOM>()),
      _loadPlan(MakeRef<LoadingPlan>()), _outPartTime(_settings.Period), _outStatusTime(_settings.Period),
      _outDataTime(_settings.Period)
{
    _toolManager = Make<engine::ToolManager>();
    _timeShift = Make<TimeShiftData>();
    _costData = Make<CostCalcData>();
    // From here on the parts receive the model while it is still being built. Their constructors
    // may keep the reference, but must not reach for a part assigned further down: the device
    // controller, for one, is made before the activity manager, the tunnel and the path manager
    // are set.
    _devController = Make<DeviceController>("controller"_sym, "controller"_sym, *this);
    _actManager = Make<ActivityManager>("activityManger"_sym, "activityManger"_sym, *this);
    _tunnel = Make<TransportTunnel>("tunnel"_sym, "tunnel"_sym, *this);
    _pathManager = Make<engine::PathManager>("pathManager"_sym, "pathManager"_sym, *this);
}

// Defaulted here, where ModelArena is a complete type, which a unique_ptr needs in order to
// destroy what it owns.
CpnModel::~CpnModel() = default;

// To be called once the elements are registered: only the places filed by then get the model as
// their listener, and one registered later is not caught up with here.
void CpnModel::Initialize()
{
    _pathManager->InitializeSearchParameters();
    for (const auto& [name, place] : _places)
        place->SetListener(*this);
}

double CpnModel::SystemClock() const
{
    // Before there is a kernel, time stands at the configured start, so elements that ask early
    // get a usable value.
    return _kernel ? _kernel->SystemClock() : _settings.SimulationStartTime;
}

void CpnModel::UseRandomizer() const
{
    // The instance is set on the class and not on this model, so where several models take turns,
    // each has to call this before it draws from its own seeded sequence.
    Randomizer::SetInstance(_randomizer);
}

bool CpnModel::Collects(models::ExecMode outputs) const
{
    // Without a result nothing is collected, whatever outputs are asked about.
    return _result && _result->Collects(outputs);
}

void CpnModel::TellWarnning(Symbol key, std::string text)
{
    // Without a result the text is dropped. Otherwise it joins the earlier ones under its key,
    // repeats included.
    if (_result)
        _result->Warnnings.GetOrAdd(key).push_back(std::move(text));
}

bool CpnModel::KeepsStatusCourse() const
{
    // Every other output needs only the time spent in each status.
    using models::ExecMode;
    constexpr ExecMode COURSE_OUTPUTS = ExecMode::WorkLoadChartOfStation | ExecMode::WorkLoadChartOfStationWithLot |
                                        ExecMode::RateOfStationOperation | ExecMode::DetailRateOfStationOperation |
                                        ExecMode::WorkLoadChartOfWorker | ExecMode::RateOfWorkerOperation |
                                        ExecMode::DetailRateOfWorkerOperation;
    // Without a result the course is kept, so the test for it cannot be left to Collects, which
    // would answer no.
    return !_result || Collects(COURSE_OUTPUTS);
}

PBOM& CpnModel::Pbom() const
{
    return _engBom->Pbom();
}

PLAN& CpnModel::Plan() const
{
    return _engBom->Plan();
}

// Places and transitions are filed by name in registries shared by the whole model, so a name has
// to be unique across elements, not just within one.
void CpnModel::RegisterCpnElements(const PremiseElement& element)
{
    for (const Ptr<CpnPlace> place : element.Places())
        _places.Set(place->Name(), place);
    for (const Ptr<CpnTransition> transition : element.Transitions())
        _transitions.Set(transition->Name(), transition);
}

void CpnModel::RegisterCpnElements(const WorkStation& station)
{
    // The cast picks the overload for the base class; without it this method would call itself
    // without end.
    RegisterCpnElements(static_cast<const PremiseElement&>(station));
    _locations.Set(station.Id(), station.Location());
    for (const Ptr<WorkUnit> unit : station.WorkUnits())
        RegisterCpnElements(*unit);
}

void CpnModel::RegisterCpnElements(const StationSet& stationSet)
{
    RegisterCpnElements(static_cast<const PremiseElement&>(stationSet));
    // Unlike a work station, a set brings in nothing beyond its own places, transitions and
    // location.
    _locations.Set(stationSet.Id(), stationSet.Location());
}

// GetStation and GetWorkStation pass their lookup's result straight in, so a null station has to
// come out as null.
Ptr<WorkStation> CpnModel::asWorkStation(Ptr<SyncStation> station)
{
    return station;
}

List<Ptr<WorkStation>> CpnModel::stationsWithUnits() const
{
    List<Ptr<WorkStation>> stations = _workStations.Values();
    // The sync stations have a registry of their own and follow the work stations. Station sets
    // are left out; allStations adds them.
    for (const auto& [id, station] : _syncStations)
        stations.push_back(asWorkStation(station));
    return stations;
}

List<Ptr<Station>> CpnModel::allStations() const
{
    List<Ptr<Station>> stations;
    stations.Append(stationsWithUnits());
    stations.Append(_stationSets.Values());
    return stations;
}

SortedView<Port> CpnModel::sortedPorts() const
{
    return Tools::SortToKeyValuePairs(_ports);
}

SortedView<WorkStation> CpnModel::sortedWorkStations() const
{
    return Tools::SortToKeyValuePairs(_workStations);
}

SortedView<StationSet> CpnModel::sortedStationSets() const
{
    return Tools::SortToKeyValuePairs(_stationSets);
}

SortedView<SynchronizeController> CpnModel::sortedSyncControllers() const
{
    // The controllers are not kept by id, so they are filed in a temporary registry first. It is
    // gone on return, so the sorted pairs must not refer into it.
    Registry<SynchronizeController> byId;
    for (const Ptr<SynchronizeController> controller : _syncControllers)
        byId.Set(controller->Id(), controller);
    return Tools::SortToKeyValuePairs(byId);
}

SortedView<KanbanManager> CpnModel::sortedKanbanManagers() const
{
    return Tools::SortToKeyValuePairs(_kanbanManagers);
}

SortedView<BaseAgentController> CpnModel::sortedBaseAgentControllers() const
{
    return Tools::SortToKeyValuePairs(_baseAgentControllers);
}

SortedView<BaseAgent> CpnModel::sortedBaseAgents() const
{
    return Tools::SortToKeyValuePairs(_baseAgents);
}

SortedView<Conveyor> CpnModel::sortedConveyors() const
{
    return Tools::SortToKeyValuePairs(_conveyors);
}

SortedView<TowTractor> CpnModel::sortedTractors() const
{
    return Tools::SortToKeyValuePairs(_tractors);
}

SortedView<Worker> CpnModel::sortedWorkers() const
{
    return Tools::SortToKeyValuePairs(_workers);
}

SortedView<WorkingHourGroup> CpnModel::sortedWorkingHourGroups() const
{
    return Tools::SortToKeyValuePairs(_workingHourGroups);
}

SortedView<AgentDeviceManager> CpnModel::sortedAgentDeviceManagers() const
{
    return Tools::SortToKeyValuePairs(_agentDeviceManagers);
}

List<std::pair<Symbol, TransitionSet>> CpnModel::sortedWaitToolTransitions() const
{
    return Tools::SortToKeyValuePairs(_waitToolTransitions);
}

Ptr<CpnPlace> CpnModel::GetCpnPlace(Symbol name) const
{
    return lookUp(_places, name);
}

Ptr<CpnTransition> CpnModel::GetCpnTransition(Symbol name) const
{
    return lookUp(_transitions, name);
}

Ptr<const LayoutDesc> CpnModel::GetLayoutDescription(Symbol layoutId) const
{
    // Find points at the stored description itself, so the result is good only as long as the
    // entry stays in the registry.
    return layoutId.IsEmpty() ? nullptr : _layoutDescs.Find(layoutId);
}

Ptr<Port> CpnModel::GetPort(Symbol id) const
{
    return lookUp(_ports, id);
}

Ptr<WorkingHourGroup> CpnModel::GetWorkingHourGroup(Symbol id) const
{
    return lookUp(_workingHourGroups, id);
}

// The first registry that knows the id wins: work stations, then station sets, then sync stations.
Ptr<Station> CpnModel::GetStation(Symbol id) const
{
    if (const Ptr<WorkStation> station = lookUp(_workStations, id))
        return station;
    if (const Ptr<StationSet> stationSet = lookUp(_stationSets, id))
        return stationSet;
    return asWorkStation(lookUp(_syncStations, id));
}

// Also accepts the id of a port, which stands for the station that owns it. An id that is neither
// gives null.
Ptr<Station> CpnModel::GetPlaceStation(Symbol id) const
{
    if (const Ptr<Station> station = GetStation(id))
        return station;
    const Ptr<Port> port = GetPort(id);
    return port ? port->Owner() : nullptr;
}

Ptr<WorkStation> CpnModel::GetWorkStation(Symbol id) const
{
    const Ptr<WorkStation> station = _workStations.ValueOr(id);
    // Station sets are not searched, so the id of a set, which GetStation would find, gives null
    // here.
    return station ? station : asWorkStation(GetSyncStation(id));
}

// Devices that belong to a manager are not searched here; GetDeviceOnAgentDevieManager finds
// those.
Ptr<Device> CpnModel::GetDevice(Symbol id) const
{
    if (const Ptr<Worker> worker = lookUp(_workers, id))
        return worker;
    if (const Ptr<TowTractor> tractor = lookUp(_tractors, id))
        return tractor;
    return lookUp(_robots, id);
}

Ptr<Device> CpnModel::GetDeviceOnAgentDevieManager(Symbol id) const
{
    // No registry leads from a device to its manager, so each manager is asked in turn, and the
    // kanban managers only when no agent device manager has the device.
    for (const auto& [managerId, manager] : _agentDeviceManagers)
        if (const Ptr<AgentDevice> device = manager->GetMemberDevice(id))
            return device;
    for (const auto& [managerId, manager] : _kanbanManagers)
        if (const Ptr<AgentDevice> device = manager->GetMemberDevice(id))
            return device;
    return nullptr;
}

// Conveyors and both sorts of manager count as agents too. An id known to none of the four lookups
// gives null.
Ptr<BaseAgent> CpnModel::GetAgent(Symbol id) const
{
    if (const Ptr<BaseAgent> agent = GetBaseAgent(id))
        return agent;
    if (const Ptr<Conveyor> conveyor = GetConveyor(id))
        return conveyor;
    if (const Ptr<AgentDeviceManager> manager = GetAgentDeviceManager(id))
        return manager;
    return GetKanbanManager(id);
}

Ref<CpnLocation> CpnModel::GetLocation(Symbol id) const
{
    // Filed locations, such as those of stations, come first. A worker or tractor is asked for its
    // location at each call instead.
    if (const auto fixed = _locations.Find(id))
        return *fixed;
    if (const Ptr<Worker> worker = _workers.ValueOr(id))
        return worker->Location();
    const Ptr<TowTractor> tractor = GetTowTractor(id);
    // The result can be null despite its type, as for an unknown id, so callers have to test it.
    // Robots are not looked up here.
    return tractor ? tractor->Location() : nullptr;
}

Ptr<Activity> CpnModel::GetActivity(Symbol activityId) const
{
    // The order of the tests matters: the manager is asked only if it exists, and Item is reached
    // only with an id that it contains.
    if (activityId.IsEmpty() || !_actManager || !_actManager->Contains(activityId))
        return nullptr;
    return _actManager->Item(activityId);
}

} // namespace quorvik::engine
