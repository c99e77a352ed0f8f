/*
 * Puts devices and vehicles at their starting places once the model's elements exist, and starts
 * the idling of workers, tractors and robots. Each kind has its own order of preference, and a
 * later choice is tried only while the work point is still empty. Fleets and kanban systems place
 * their own elements, after a wait unit has been added where room is short. Further functions find
 * the document agent behind an AgentInfo, test whether a target lies in an agent's paths, and
 * enter the transport tunnel into the model.
 */
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/devices/robot.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

namespace quorvik::engine::convert {

namespace {

/// Where a device stands that nothing else places: at the first station.
Ptr<Station> firstStation(CpnModel& model)
{
    // Work stations come before station sets, and the first entry of the table is taken. Null
    // means that the model has neither.
    if (!model.WorkStations().IsEmpty())
        return model.WorkStations().begin()->second.Get();
    if (!model.StationSets().IsEmpty())
        return model.StationSets().begin()->second.Get();
    return nullptr;
}

/// A travelling agent that has no place yet starts at the first node of its path system without a unit of its, or
/// else at its first unit.
void setPlugInAgentInitialPosition(CpnModel& model, BasePlugInAgent& agent)
{
    // Personal agents are not placed here, and a work point that is already set is kept.
    if (agent.IsPersonalAgentType() || !agent.WorkPoint().IsEmpty())
        return;
    Symbol position;
    if (const Ptr<AgentManager> manager = model.GetPlugInAgentManager(&agent)) {
        for (const auto& [nodeId, node] : manager->Nodes()) {
            // With nodes N1, N2 and N3 and a unit of this agent at N1 only, the vehicle starts at
            // N2.
            if (!model.GetBasePlugInFunctionUnit(agent, nodeId)) {
                position = nodeId;
                break;
            }
        }
    }
    // Reached when the agent has no path system, or when one of its units stands at each node. If
    // there are no units either, the agent stays without a position.
    if (position.IsEmpty()) {
        const Ptr<List<Ptr<BasePlugInFunctionUnit>>> units = model.GetBasePlugInFunctionUnits(agent);
        if (units && !units->empty())
            position = units->front()->WorkPoint();
    }
    if (!position.IsEmpty())
        model.SetInitialPosition(&agent, position, std::nullopt);
}

} // namespace

void setAssetsInitialPosition(Conversion& conversion, const StaticTransports& leftOver)
{
    CpnModel& model = conversion.Model;
    for (const auto& [id, worker] : model.Workers())
        setDeviceInitialPosition(conversion, *worker, leftOver);
    for (const auto& [id, tractor] : model.Tractors())
        setDeviceInitialPosition(conversion, *tractor, leftOver);
    // Robots keep to their own initial location; neither the left-over transports nor the first
    // station is tried for them.
    for (const auto& [id, robot] : model.Robots()) {
        robot->SetInitialLocation();
        robot->StartIdling(conversion.SystemClock);
    }
    // The vehicles of a fleet or a kanban system park at wait units; a fleet short of room gets one more.
    const auto parkDevices = [&](AgentDeviceManager& manager) {
        // The shortfall is met before the elements are placed, so that they find the new unit. A
        // shortfall of 3 gives one call for 3 places, and zero or less gives none.
        const int missing = manager.GetRequiredWaitDeviceSize();
        if (missing > 0)
            createWaitUnitOnNode(conversion, manager, missing, getAgent(conversion, manager));
        manager.SetElementsInitialPosition(conversion.SystemClock);
    };
    for (const auto& [id, manager] : model.AgentDeviceManagers())
        parkDevices(*manager);
    for (const auto& [id, manager] : model.KanbanManagers())
        parkDevices(*manager);
    for (const auto& [id, agent] : model.BasePlugInAgents())
        setPlugInAgentInitialPosition(model, *agent);
}

void setDeviceInitialPosition(Conversion& conversion, Device& device,
                              const List<Ptr<models::StaticTransportActivity>>& staticTransports)
{
    CpnModel& model = conversion.Model;
    // The device's own location comes first, then a place from the transports, then the first
    // station. Each test of the work point sees what the step before has set.
    device.SetInitialLocation();
    if (device.WorkPoint().IsEmpty()) {
        const Symbol place = getWorkPlaceOfTransportAct(conversion, staticTransports, device);
        if (!place.IsEmpty())
            device.UpdateCurrentPosition(*model.GetLocation(place), place);
    }
    // A model without stations leaves the device where it was made.
    if (device.WorkPoint().IsEmpty())
        if (const Ptr<Station> station = firstStation(model))
            device.UpdateCurrentPosition(*station->Location(), station->Id());
    // Idling starts last, when the place is settled.
    device.StartIdling(conversion.SystemClock);
}

Ptr<models::Agent> getAgent(const Conversion& conversion, const AgentInfo& agentInfo)
{
    // Compared by id and not by address, which lets a manager be passed as the AgentInfo. The
    // table is searched in full, and null means that no agent has this id.
    for (const auto& [agent, info] : conversion.Assets.AgentInfos)
        if (info->Id() == agentInfo.Id())
            return agent;
    return nullptr;
}

bool hasArea(const Conversion& conversion, Ptr<AgentInfo> agentInfo, Symbol targetId)
{
    // An empty target asks for no place, so it counts as within the area.
    if (targetId.IsEmpty())
        return true;
    const CpnModel& model = conversion.Model;
    if (const Ptr<Station> station = model.GetStation(targetId)) {
        // An agent without its own path system is tested against the model's. One known port is
        // enough: a station with ports P1 and P2 is in the area when only P2 is on the paths.
        const Ptr<PathManager> paths =
            agentInfo && agentInfo->PathManager() ? agentInfo->PathManager() : &model.PathManager();
        for (const Symbol portId : station->PortIds())
            if ((*paths)[portId])
                return true;
        return false;
    }
    // A target that is not a station is looked up as a path node for this agent.
    return static_cast<bool>(model.GetPathNode(agentInfo, targetId));
}

void createTransportTunnel(Conversion& conversion)
{
    CpnModel& model = conversion.Model;
    TransportTunnel& tunnel = model.TransTunnel();
    tunnel.SetModel(model);
    model.ConnectIsolatedStations(conversion.Assets.LinkedRouteTable);
    // The tunnel's places and transitions are read after the isolated stations are connected, so
    // what that step adds to the tunnel is entered in the model too.
    for (const Ptr<CpnPlace> place : tunnel.Places())
        model.Places().TryAdd(place->Name(), place);
    for (const Ptr<CpnTransition> transition : tunnel.Transitions())
        model.Transitions().TryAdd(transition->Name(), transition);
}

} // namespace quorvik::engine::convert
