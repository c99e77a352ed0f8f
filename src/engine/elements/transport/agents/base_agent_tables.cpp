/*
 * Fills the lookup tables that say which parts an agent carries from which station to where, and
 * answers queries on them for the selection code and the plug-ins. Registering a transport records
 * its processes and stations and joins both stations' places to the agent's tunnel, so the
 * tunnel's transition and place must exist by then. Activities go into a second table, which
 * ConnectToBasePlugInActivities later walks to connect the stations' control arcs, so it has to
 * run after they are added. Tables filled by registration are created on first use; until then
 * their queries give null or an empty list.
 */
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/base_plug_in_activity.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

namespace quorvik::engine {

namespace {

// Turns an unknown station into an error that names the id, so the callers can dereference the
// result without a test.
Station& stationOf(const CpnModel& model, Symbol id)
{
    const Ptr<Station> station = model.GetStation(id);
    if (!station)
        throw KeyError(fmt::format("A transport names {}, which is no station.", id));
    return *station;
}

// Gives null for a name without a table, otherwise a pointer into the agent's own parameters, not
// a copy.
template <class T>
Ptr<const ParameterTable<T>> tableOf(const ParameterTables<T>& tables, Symbol name)
{
    return tables.Find(name);
}

} // namespace

void BaseAgent::RegisterTargetTransActs(const List<Ref<Part>>& parts, Symbol loadStationId, Symbol unloadStationId,
                                        Symbol previousProcessId, Symbol nextProcessId)
{
    // Other agents record nothing and get no arcs here, so FindPartProcTable gives null for them.
    if (!IsFixedTransportEquipment())
        return;
    if (!_transportActs)
        _transportActs.emplace();
    const ProcessPair pair{previousProcessId, nextProcessId};
    // Keyed by part first and load station second, the order in which FindPartProcTable looks it
    // up; the activities table below is keyed the other way round.
    for (const Ref<Part>& part : parts)
        _transportActs->GetOrAdd(part->Id).GetOrAdd(loadStationId).Add(pair);
    if (!_unloadPlaceTable)
        _unloadPlaceTable.emplace();
    // A list, so a station registered twice for the same next process is listed twice.
    _unloadPlaceTable->GetOrAdd(nextProcessId).push_back(unloadStationId);
    // CarriedDestination reads this to choose among several stations that do the process: if it is
    // placed at A and B, and this agent unloads at B from the given load station, the part goes to
    // B although A is placed first.
    _unloadsFrom.GetOrAdd(loadStationId).GetOrAdd(nextProcessId).Add(unloadStationId);
    connectNetworkBetweenLoadUnloadStation(loadStationId, unloadStationId);
}

/// Joins the load station's routed parts to the tunnel, and the tunnel to the unload station, once each.
void BaseAgent::connectNetworkBetweenLoadUnloadStation(Symbol loadStationId, Symbol unloadStationId)
{
    CpnModel& model = Model();
    CpnTransition& tunnel = TransitionAt(TRANS_STARTMOVE);
    CpnPlace& arrived = PlaceAt(PLACE_ARRIVED);

    CpnPlace& routed = *stationOf(model, loadStationId).RoutedPlace();
    // Several transports can share a load station, and each registration comes through here; the
    // arc is looked up by the tunnel's name so that only the first one adds it.
    if (!routed.GetOutArc(tunnel.Name()))
        AddInputArc(Symbol(fmt::format("{}_{}.inpArc", loadStationId, Id())), routed, tunnel);

    // This end is an input arc as well, since the receiving station's own transition takes the
    // tokens out of the arrival place. The two ids differ in order and separator, so a station S
    // that agent A both loads and unloads at gets "S_A.inpArc" and "A-S.inpArc".
    CpnTransition& receive = *stationOf(model, unloadStationId).ReceiveTransition();
    if (!arrived.GetOutArc(receive.Name()))
        AddInputArc(Symbol(fmt::format("{}-{}.inpArc", Id(), unloadStationId)), arrived, receive);
}

void BaseAgent::CreateTransportActivities(Activity& activity)
{
    const Activity::Commands& commands = activity.DeviceCmnds();
    // Commands are read by position: the first gives the load station, the second the unload
    // station. Fewer than two would make the accesses below run past the end.
    if (commands.Count() < 2)
        throw ArgumentError(
            fmt::format("The transport {} of the agent {} needs a load and an unload.", activity.Id(), label()));
    const Symbol loadStationId = commands[0]->WorkPlaceId();
    const Ptr<BasePlugInActivity> wrapper = Model().Make<BasePlugInActivity>(
        loadStationId, activity.PreviousProcessId(), commands[1]->WorkPlaceId(), activity.PostProcessId(), activity);
    const Ptr<PbomNode> process = Model().Pbom().Item(activity.PreviousProcessId());
    if (!process)
        throw KeyError(fmt::format("The transport {} leaves the process {}, which makes nothing.", activity.Id(),
                                   activity.PreviousProcessId()));
    // The parts waiting at the load station are what the previous process puts out, so the one
    // wrapper is filed under each of them.
    for (const Ref<Part>& part : process->OutputParts())
        AddToTransportActivities(loadStationId, part->Id, wrapper);
}

void BaseAgent::AddToTransportActivities(Symbol stationId, Symbol partId, Ptr<BasePlugInActivity> activity)
{
    if (!_basePlugInActsTable)
        _basePlugInActsTable.emplace();
    _basePlugInActsTable->GetOrAdd(stationId).GetOrAdd(partId).Add(activity);
}

// Null means that the station or the part has no entry; callers must test for it before they walk
// the set.
Ptr<const SlotSet<Ptr<BasePlugInActivity>>> BaseAgent::FindTransportActivities(Symbol stationId, Symbol partId) const
{
    if (!_basePlugInActsTable)
        return nullptr;
    const auto parts = _basePlugInActsTable->Find(stationId);
    return parts ? parts->Find(partId) : nullptr;
}

List<Ptr<IActivity>> BaseAgent::GetTransportActivities(Symbol stationId, Symbol partId) const
{
    List<Ptr<IActivity>> activities;
    if (const auto found = FindTransportActivities(stationId, partId))
        for (const Ptr<BasePlugInActivity> activity : *found)
            activities.push_back(activity);
    return activities;
}

// Holds back the part with this order index for one pass: selectEnableStartMovingParts skips
// matching tokens and clears the table at its end. An index of -1 matches tokens that carry no
// part.
void BaseAgent::AddToDisableTransportParts(Symbol partId, int orderIndex)
{
    _disableTransportTokens.GetOrAdd(partId).Add(orderIndex);
}

Ptr<PlugInContexts> BaseAgent::SharedPlugInContexts() const
{
    return &Model().SharedPlugInContexts();
}

List<Symbol> BaseAgent::GetProcessRelatedPlaceIDs(Symbol processId) const
{
    if (!_unloadPlaceTable)
        return {};
    const Ptr<const List<Symbol>> stations = _unloadPlaceTable->Find(processId);
    return stations ? *stations : List<Symbol>();
}

void BaseAgent::ConnectToBasePlugInActivities()
{
    if (!_basePlugInActsTable)
        return;
    CpnModel& model = Model();
    // Declared outside the loops, so that one record goes along with every call. An activity is
    // filed under each of its output parts, so its commands come up repeatedly: two commands and
    // three parts make six calls.
    Station::ConnectedTasks connected;
    for (const auto& [stationId, parts] : *_basePlugInActsTable)
        for (const auto& [partId, activities] : parts)
            for (const Ptr<BasePlugInActivity> activity : activities)
                for (const Ref<DeviceCommand>& command : activity->Activity().DeviceCmnds()) {
                    const Ptr<Station> station = model.GetPlaceStation(command->WorkPlaceId());
                    if (!station)
                        throw KeyError(fmt::format("The transport {} works at {}, which is no station.",
                                                   activity->Activity().Id(), command->WorkPlaceId()));
                    station->ConnectControlArc(Id(), command->Task(), activity->Activity().Initiation().Type,
                                               TransitionAt(TRANS_STARTMOVE), connected);
                }
}

List<std::pair<Symbol, Symbol>> BaseAgent::PartRoutingTable() const
{
    List<std::pair<Symbol, Symbol>> table;
    // productDestination also remembers names for which it found no station; these are listed with
    // a default Symbol.
    for (const auto& [partName, station] : Tools::SortToKeyValuePairs(_routingTable))
        table.emplace_back(partName, station ? station->Id() : Symbol());
    return table;
}

// The plug-in's view of the parameters and units

List<std::pair<Symbol, Symbol>> BaseAgent::GetPartProcTable(Symbol partId, Symbol stationId) const
{
    List<std::pair<Symbol, Symbol>> pairs;
    if (const Ptr<const SlotSet<ProcessPair>> found = FindPartProcTable(partId, stationId))
        for (const ProcessPair& pair : *found)
            pairs.push_back(pair);
    return pairs;
}

// The stores are asked in the order text, double, integer, and the first hit wins. A "Speed" kept
// as text therefore comes back as text, which createPathPetrinet refuses because it needs a
// double.
std::optional<ParameterValue> BaseAgent::GetAgentParam(Symbol name) const
{
    const AgentParameters& stores = Parameters();
    if (const auto text = stores.GetStringProperty(name))
        return ParameterValue(*text);
    if (const auto number = stores.GetDoubleProperty(name))
        return ParameterValue(*number);
    if (const auto integer = stores.GetIntProperty(name))
        return ParameterValue(*integer);
    return std::nullopt;
}

// Asks the integer store alone. A result of -1 can mean a missing parameter or a stored -1.
int BaseAgent::GetIntegerParam(Symbol name) const
{
    return Parameters().GetIntProperty(name).value_or(-1);
}

Ptr<const ParameterTable<std::string>> BaseAgent::GetAgentStringParamTable(Symbol name) const
{
    return tableOf(Parameters().StrPropertyTables, name);
}

Ptr<const ParameterTable<double>> BaseAgent::GetAgentDoubleParamTable(Symbol name) const
{
    return tableOf(Parameters().DblPropertyTables, name);
}

Ptr<const ParameterTable<int>> BaseAgent::GetAgentIntegerParamTable(Symbol name) const
{
    return tableOf(Parameters().IntPropertyTables, name);
}

Ptr<const ParameterTable<bool>> BaseAgent::GetAgentBoolParamTable(Symbol name) const
{
    return tableOf(Parameters().BoolPropertyTables, name);
}

List<Ptr<IAgentUnit>> BaseAgent::GetAgentUnits(Symbol unitType) const
{
    List<Ptr<IAgentUnit>> views;
    if (const Ptr<const List<Ptr<AgentUnit>>> units = getAgentUnits(unitType))
        for (const Ptr<AgentUnit> unit : *units)
            views.push_back(unit);
    return views;
}

bool BaseAgent::HasAgentUnit(Symbol stationId, Symbol unitType) const
{
    // The unit type comes first here but second in the public methods; both are Symbols, so a swap
    // would compile unnoticed.
    return getAgentUnit(unitType, stationId) != nullptr;
}

// Gives no value when the station has no such unit; HasAgentUnit tells that case apart.
std::optional<ParameterValue> BaseAgent::GetAgentUnitParam(Symbol stationId, Symbol unitType, Symbol name) const
{
    const Ptr<AgentUnit> unit = getAgentUnit(unitType, stationId);
    return unit ? unit->GetParameter(name) : std::nullopt;
}

Ptr<const ParameterTable<std::string>> BaseAgent::GetAgentUnitStringParamTable(Symbol stationId, Symbol unitType,
                                                                               Symbol tableName) const
{
    const Ptr<AgentUnit> unit = getAgentUnit(unitType, stationId);
    return unit ? unit->GetStringParametersOnTable(tableName) : nullptr;
}

} // namespace quorvik::engine
