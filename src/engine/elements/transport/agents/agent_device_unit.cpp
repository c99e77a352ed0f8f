// The wait and load points of a vehicle agent: the load point's net and its four guards.
#include "engine/elements/transport/agents/agent_device_unit.h"

#include "base/errors.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {

namespace {

bool isPortKind(Symbol unitType)
{
    return unitType == "UNFIX_LOAD/UNLOAD_UNIT"_sym || unitType == "FIX_LOAD/UNLOAD_UNIT"_sym;
}

// The arcs of the load point's transitions, by position.
constexpr int PORT_ARC_UNLOAD_FROM_NODE = 1;
// A position among the output arcs, while the other three count among the input arcs; the equal
// numbers therefore do not clash.
constexpr int PORT_ARC_UNLOADED_PART = 1;
constexpr int PORT_ARC_LOAD_FROM_STATION = 1;
constexpr int PORT_ARC_LOAD_FROM_NODE = 2;

} // namespace

AgentDeviceUnit::AgentDeviceUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType,
                                 std::optional<List<double>> schedule, Ptr<engine::Station> owner, AgentNode& node,
                                 CpnPlace& nodePlace, Ptr<BaseAgent> agent, CpnModel& model)
    : AgentUnit(id, name, outputId, unitType, std::move(schedule), owner, node, agent, model), _nodePlace(&nodePlace)
{
}

// `_nodePlace` is not taken over, so a copy has no hold on the place its source was built with.
// Code that runs on copies has to reach the node's place through the arcs of the transition, as
// the guards below do.
AgentDeviceUnit::AgentDeviceUnit(const AgentDeviceUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent)
    : AgentUnit(source, model, node, agent)
{
}

Ptr<AgentUnit> AgentDeviceUnit::Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const
{
    return model.Make<AgentDeviceUnit>(*this, model, node, agent);
}

// The table is built on the first call and shared by all units of this class. It holds member
// pointers under their names and no state of a unit, and it is built on the table of AgentUnit.
const GuardTable& AgentDeviceUnit::Guards() const
{
    static const GuardTable guards(AgentUnit::Guards(),
                                   {
                                       {"DevLoadPartGuard", &AgentDeviceUnit::DevLoadPartGuard},
                                       {"PostDevLoadPartGuard", &AgentDeviceUnit::PostDevLoadPartGuard},
                                       {"DevUnloadPartGuard", &AgentDeviceUnit::DevUnloadPartGuard},
                                       {"PostDevUnloadPartGuard", &AgentDeviceUnit::PostDevUnloadPartGuard},
                                   });
    return guards;
}

// A unit of any type other than the two load/unload kinds and the wait kind gets no net here,
// without an error.
void AgentDeviceUnit::BuildNet()
{
    if (isPortKind(UnitType())) {
        StartIdling();
        createDevPortCpnElement(*_nodePlace);
    } else if (UnitType() == "WAIT_UNIT"_sym) {
        createWaitCpnElement(*_nodePlace);
    }
}

// Throws instead of returning null, so a load point without a station already fails while its net
// is built and not first in a guard. Wait units do not come through here and may have no owner.
engine::Station& AgentDeviceUnit::station() const
{
    if (!Owner())
        throw Error(fmt::format("The load point {} stands at no station.", Id()));
    return *Owner();
}

AgentDeviceManager& AgentDeviceUnit::manager() const
{
    const Ptr<AgentDeviceManager> agent = AgentBaseItem().As<AgentDeviceManager>();
    if (!agent)
        throw Error(fmt::format("The unit {} belongs to no vehicle agent.", Id()));
    return *agent;
}

// Gives each vehicle its own pair of arcs: loading puts parts into the vehicle's place and
// unloading takes them from that same place. The agent's vehicles must therefore be known before
// the net is built, as one that joins later has no arcs at this point. The common arcs are made
// first, since the guards reach them by fixed position.
void AgentDeviceUnit::createDevPortCpnElement(CpnPlace& nodePlace)
{
    const auto [unload, load] = createLoadUnloadCpnElement(station(), nodePlace);
    for (const auto& [deviceId, device] : manager().Devices()) {
        // For vehicle V1 at unit P7 this gives "V1-P7". Both arcs may carry it, as one is an
        // output arc and the other an input arc.
        const Symbol deviceArc(fmt::format("{}-{}", deviceId, Id()));
        AddOutputArc(deviceArc, load, device->LoadedPartPlace());
        AddInputArc(deviceArc, device->LoadedPartPlace(), unload);
    }
}

// The name of a token on the node's place is the id of the vehicle it stands for. An empty node is
// an ordinary case and gives null, while a token that is none of the agent's vehicles is an error
// and throws.
Ptr<AgentDevice> AgentDeviceUnit::deviceAtNode(const CpnPlace& nodePlace) const
{
    if (nodePlace.IsEmpty())
        return nullptr;
    const CpnToken& token = *nodePlace.Tokens().front();
    const Ptr<AgentDevice> device = manager().GetMemberDevice(token.Name());
    if (!device)
        throw KeyError(fmt::format("The token {} at the unit {} is none of its agent's vehicles.", token.Name(), Id()));
    return device;
}

Ptr<AgentDevice> AgentDeviceUnit::deviceReadyFor(const CpnPlace& nodePlace, DeviceStatusCode status) const
{
    // Standing on the node is not enough: the vehicle must also be in the status of the phase and
    // have this node as its work point. One that stands here on its way to another node is left
    // alone.
    const Ptr<AgentDevice> device = deviceAtNode(nodePlace);
    if (!device || device->DeviceStatus() != status || device->WorkPoint() != Node().NodeId())
        return nullptr;
    return device;
}

// ---- Unloading

/// Hands the next carried part for the station over, for as long as unloading it takes.
CpnGuardCode AgentDeviceUnit::DevUnloadPartGuard(CpnTransition& transition, double time)
{
    // The status token allows unloading only while it lies in this place, so the point cannot
    // unload and load at once. The check for firing keeps a second part from starting before the
    // first is done.
    if (transition.IsFiring() || PlaceAt(PLACE_DEV_UNLOADING).IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    const Ptr<AgentDevice> device =
        deviceReadyFor(*transition.InpArc(PORT_ARC_UNLOAD_FROM_NODE).Place(), DeviceStatusCode::Unloading);
    if (!device)
        return CpnGuardCode::DisableStartFiring;

    engine::Station& served = station();
    const std::optional<double> firingTime = unloadNextPart(transition, *device, served, PORT_ARC_UNLOADED_PART);
    // An empty result means that nothing may start, which differs from a time of 0.0, with which
    // the transition does fire.
    if (!firingTime) {
        // The station cannot take what the vehicle brings for it yet.
        served.WaitUntilChangeInventory(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    Model().SetOutputTarget(served.Id());
    return StartFiringFor(transition, time, *firingTime);
}

/// Goes on with the next part until the unload lots are complete, then turns the point and the vehicle to loading.
CpnGuardCode AgentDeviceUnit::PostDevUnloadPartGuard(CpnTransition& transition, double time)
{
    const CpnOutArc& unloaded = transition.OutArc(PORT_ARC_UNLOADED_PART);
    if (isUnloadingLeft(unloaded))
        return CpnGuardCode::DisableFinishFiring3;
    // The vehicle may have brought nothing for this station; then the arc has no target, `front`
    // must not be called, and the station is not told of a part.
    if (unloaded.HasTarget()) {
        const Ptr<engine::Station> served = Model().GetStation(station().Id());
        served->SetStationTargetProcess(*unloaded.Target().front());
        Model().SetOutputTarget(served);
    }
    // Relies on the vehicle's token still standing on the node when the transition finishes.
    const Ptr<AgentDevice> device = deviceAtNode(*transition.InpArc(PORT_ARC_UNLOAD_FROM_NODE).Place());
    endUnloadingPhase(transition, *device, time);
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Loading

/// Takes on the next part that the station has ready, while the vehicle has room.
CpnGuardCode AgentDeviceUnit::DevLoadPartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || PlaceAt(PLACE_DEV_LOADING).IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    const Ptr<AgentDevice> device =
        deviceReadyFor(*transition.InpArc(PORT_ARC_LOAD_FROM_NODE).Place(), DeviceStatusCode::Loading);
    if (!device)
        return CpnGuardCode::DisableStartFiring;

    CpnInpArc& fromStation = transition.InpArc(PORT_ARC_LOAD_FROM_STATION);
    const std::optional<double> firingTime = loadNextPart(transition, *device, fromStation);
    // With no part at hand, the lot is not complete yet, and the station still makes parts for it.
    if (!firingTime && isRequiredLoadingPlace(fromStation, LoadTable()))
        return CpnGuardCode::DisableStartFiring;
    // Reached without a part only when nothing more is to come. The transition then fires for 0.0
    // without one, so that PostDevLoadPartGuard runs and ends the loading phase; without this the
    // vehicle would stay at the station.
    return StartFiringFor(transition, time, firingTime.value_or(0.0));
}

/// Goes on loading while there is room and a part is required, then sends the vehicle off idle.
CpnGuardCode AgentDeviceUnit::PostDevLoadPartGuard(CpnTransition& transition, double time)
{
    const CpnInpArc& fromStation = transition.InpArc(PORT_ARC_LOAD_FROM_STATION);
    // Comes before the decision to go on, so that the parts of every pass are entered and not only
    // those of the last one.
    Model().SetPartOutHistory(fromStation.Target(), time);
    const Ptr<AgentDevice> device = deviceAtNode(*transition.InpArc(PORT_ARC_LOAD_FROM_NODE).Place());
    // Room is asked first: a full vehicle leaves even when the station has more parts for it. One
    // with room leaves only when no work needs it here any longer.
    if (device->HasFreeSpace() && isRequiredLoadingPlace(fromStation, LoadTable()))
        return CpnGuardCode::DisableFinishFiring3;

    endLoadingPhase(transition, *device, time);
    Model().SetOutputTarget(station().Id());
    return CpnGuardCode::EnableFinishFiring;
}

// Goes through the works part by part, and the first one that still needs the vehicle settles the
// answer as true. A work is judged by its lot where `lotWaitsForMore` has an answer, and otherwise
// by the progress of the processes at the station. An empty table gives false.
bool AgentDeviceUnit::isRequiredLoadingPlace(const CpnInpArc& arc, const AgentWorkTable& table) const
{
    for (const auto& [partId, work] : table) {
        if (const std::optional<bool> waits = lotWaitsForMore(work, partId, arc)) {
            if (*waits)
                return true;
            // A lot that waits for nothing settles this work only; the others must still be asked.
            continue;
        }
        const Ptr<PremiseElement> owner = arc.Place()->Owner();
        const Ptr<engine::Station> station = owner ? Model().GetStation(owner->Id()) : nullptr;
        if (!station)
            continue;
        const BRBOM& bom = Model().EngineeringBom();
        // The table leads from the previous process to the stations and from each station to the
        // next processes, so only the entries of the station that this arc loads from count.
        for (const auto& [previousProcessId, stations] : work.TransportTable()) {
            const Ptr<const SlotSet<Symbol>> nextProcessIds = stations.Find(station->Id());
            if (!nextProcessIds)
                continue;
            for (const Symbol nextProcessId : *nextProcessIds) {
                if (bom.IsCompletedTransportProcess(previousProcessId, nextProcessId, partId))
                    continue;
                // There is something to wait for while the previous process still runs or finished
                // parts lie in the out stock. Running with a stock of 0 gives true, and so does
                // completed with a stock of 2; completed with a stock of 0 leaves nothing to fetch
                // for this pair.
                if (!station->IsCompletedProcess(previousProcessId) || station->CountOutStockParts(partId) > 0)
                    return true;
            }
        }
    }
    return false;
}

} // namespace quorvik::engine
