#include "engine/run/standstill_carriers.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/robot.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/run/carrier_account.h"

namespace quorvik::engine::carrier_account {

namespace {

using Hold = models::Standstill::Hold;

/// Whether the tractor's move has begun and it stands: it waits for a stretch of its way or a place to stop.
bool waitsOnItsWay(const TowTractor& tractor)
{
    const Ptr<CpnTransition> move = tractor.MoveTransition();
    return move && move->State() == CpnTransitionStateCode::Firing && !tractor.IsMoving();
}

/// A vehicle whose move has begun and that stands: it waits for a stretch of its way or a place to stop, and for the
/// vehicles that stand idle there.
void addVehicle(models::Standstill& standstill, CpnModel& model, const TowTractor& tractor)
{
    if (!waitsOnItsWay(tractor))
        return;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = tractor.Name().Text();
    held.Hold = Hold::Vehicle;
    held.Detail = tractor.OutputId().Text();
    if (!tractor.WorkPoint().IsEmpty()) {
        held.At = PlainId(tractor.WorkPoint());
    } else if (const auto stretch = tractor.StretchBetween()) {
        // Queued behind another between nodes, its work point is empty.
        held.At = PlainId(stretch->first);
        held.Towards = PlainId(stretch->second);
    }
    for (const Symbol node : tractor.WaitNodes()) {
        held.WaitingFor.push_back(PlainId(node));
        addIdleTractorsAt(held.IdleThere, model, node, tractor);
        addReservingTractors(held.ReservedBy, model, node, tractor);
    }
}

/// A tractor or a worker with nothing to do, although the parts of one of its transports are ready for it: it sets
/// off only once there is room for its whole load where it is to put it down, which a load larger than the room
/// there never finds. Or one whose load never lies ready, as it is larger than the room behind the station where it
/// loads; at a period's end only that one, as the room where it unloads may yet come.
void addDeviceWaitingForRoom(models::Standstill& standstill, CpnModel& model, const Device& carrier, bool periodEnd)
{
    if (!carrier.IsIdling() || carrier.LoadPartPlace()->Count() > 0)
        return;
    for (const Ptr<Activity> activity : carrier.Activities()) {
        if (!activity->IsTransportWork())
            continue;
        // Counting a load announces it to where it goes, so what earlier counts announced is forgotten first.
        for (const Ref<DeviceCommand>& command : activity->DeviceCmnds())
            if (const Ptr<Station> station = model.GetPlaceStation(command->WorkPlaceId());
                station && command->Task() == TaskCode::UNLOAD)
                station->InitializeUnloadParts();
        bool ready = false;
        Ptr<Station> full;
        int wanted = 0;
        for (const Ref<DeviceCommand>& command : activity->DeviceCmnds()) {
            const Ptr<Station> station = model.GetPlaceStation(command->WorkPlaceId());
            if (!station)
                continue;
            if (command->Task() == TaskCode::LOAD) {
                ready = station
                            ->IsSatisfyLoadPartCount(activity->PreviousProcessId(), activity->PostProcessId(),
                                                     command->Works())
                            .value_or(false);
                if (!ready && std::ranges::any_of(command->Works(), [&](const Ref<Work>& work) {
                        return work->Quantity >= 0 &&
                               addLoadNeverReady(standstill, carrier, *station, work->Id, work->Quantity);
                    }))
                    return;
                if (!ready)
                    break;
            } else if (command->Task() == TaskCode::UNLOAD) {
                if (!full && !station->IsSatisfyInputCapacity(command->Works())) {
                    full = station;
                    wanted = station->CountCallUnloadParts(command->Works());
                }
                station->LeaveUnloadParts(command->Works());
            }
        }
        if (!ready || !full || periodEnd)
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = carrier.Name().Text();
        held.Hold = Hold::RoomForLoad;
        held.Detail = carrier.OutputId().Text();
        held.At = full->Name().Text();
        held.Wanted = wanted;
        return;
    }
}

/// The tractors and the workers that wait for room for a load, or for a load that never lies ready. A kanban
/// system's worker carries bins, whose waits are told with their kanbans.
void addDevicesWaitingForRoom(models::Standstill& standstill, CpnModel& model, bool periodEnd)
{
    for (const auto& [id, tractor] : model.Tractors())
        addDeviceWaitingForRoom(standstill, model, *tractor, periodEnd);
    for (const auto& [id, worker] : model.Workers())
        if (!dynamic_cast<const KsWorker*>(&*worker))
            addDeviceWaitingForRoom(standstill, model, *worker, periodEnd);
}

/// What a vehicle, a worker or a robot still has on board: parts that no station holds any more and none has yet.
void addCarriedParts(models::Standstill& standstill, const PremiseElement& carrier, const CpnPlace& load)
{
    const int parts = load.Count();
    if (parts > 0)
        standstill.Held.push_back({carrier.Name().Text(), parts, carrier.OutputId().Text()});
}

} // namespace

/// Names the vehicle unless it is named already.
void nameOnce(List<std::string>& named, const PremiseElement& vehicle)
{
    std::string text = vehicle.Name().Text() + " " + vehicle.OutputId().Text();
    if (std::ranges::find(named, text) == named.end())
        named.push_back(std::move(text));
}

/// Names the vehicle idle on the node unless it is named already.
void nameOnce(List<models::Standstill::HoldingVehicle>& named, const PremiseElement& vehicle, Symbol node)
{
    models::Standstill::HoldingVehicle idle{vehicle.Name().Text() + " " + vehicle.OutputId().Text(), PlainId(node)};
    if (std::ranges::find(named, idle) == named.end())
        named.push_back(std::move(idle));
}

/// The tractors other than `self` that stand idle at the node, with nothing to do: one waiting there for them waits for
/// good. A tractor shares a node's places only with other devices, so an idle plug-in vehicle there takes none of them;
/// nor does a tractor that keeps to ways of its own, which `self`'s node does not count.
void addIdleTractorsAt(List<models::Standstill::HoldingVehicle>& named, CpnModel& model, Symbol node,
                       const TowTractor& self)
{
    const Ptr<GraphNode> place = model.GetPathNode(self.AgentInfo(), node);
    if (!place)
        return;
    for (const auto& [id, tractor] : model.Tractors())
        if (tractor.Get() != &self && tractor->IsIdling() && tractor->WorkPoint() == node &&
            place->ContainsWaitTargetDevice(tractor->Id()) && !waitsOnItsWay(*tractor))
            nameOnce(named, *tractor, node);
}

/// The tractors other than `self` that have reserved the node, as `self`'s own graph counts it, and are not on it yet:
/// one keeps its place there, or its way through, until it has come and gone.
void addReservingTractors(List<models::Standstill::HoldingVehicle>& named, CpnModel& model, Symbol node,
                          const TowTractor& self)
{
    const Ptr<GraphNode> place = model.GetPathNode(self.AgentInfo(), node);
    if (!place)
        return;
    for (const Symbol id : place->ReservedDevices())
        if (const Ptr<TowTractor> tractor = model.Tractors().ValueOr(id); tractor && tractor.Get() != &self)
            nameOnce(named, *tractor, node);
}

/// The plug-in vehicles other than `self` that stand idle at the node, with nothing to do: one waiting there for them
/// waits for good. A plug-in vehicle shares a node's places only with other plug-in vehicles, so an idle tractor there
/// takes none of them; nor does one that passes others or keeps to ways of its own, which the node does not count.
void addIdlePlugInVehiclesAt(List<models::Standstill::HoldingVehicle>& named, CpnModel& model, const GraphNode& node,
                             const BasePlugInAgent& self)
{
    for (const auto& [id, agent] : model.BasePlugInAgents())
        if (agent.Get() != &self && !agent->IsPersonalAgentType() && agent->Status() == AgentStatusCode::Idling &&
            !agent->IsMoving() && node.OnNodeBasePlugInAgents().Contains(agent.Get()))
            nameOnce(named, *agent, node.Id());
}

/// The plug-in vehicles other than `self` that have reserved the node and do not stand on it: one that ran flat on its
/// way there keeps the place for good.
void addReservingPlugInVehicles(List<models::Standstill::HoldingVehicle>& named, const GraphNode& node,
                                const BasePlugInAgent& self)
{
    for (const Ptr<BasePlugInAgent> agent : node.ReservedBasePlugInAgents())
        if (agent.Get() != &self && !node.OnNodeBasePlugInAgents().Contains(agent))
            nameOnce(named, *agent, node.Id());
}

/// A vehicle of a fleet or a plug-in vehicle that stands where nothing can happen any more: on its way, waiting for a
/// node or for the vehicle in front of it, or at a station, loading or unloading there for good. One that idles waits
/// for nothing.
void addCarrier(models::Standstill& standstill, const PremiseElement& vehicle, bool onItsWay, std::string_view status,
                Symbol at, const SlotSet<Ptr<GraphNode>>* waitNodes)
{
    if (!onItsWay && status.empty())
        return;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = vehicle.Name().Text();
    held.Hold = onItsWay ? Hold::Vehicle : Hold::VehicleInStatus;
    held.Detail = vehicle.OutputId().Text();
    if (!onItsWay)
        held.Status = status;
    if (!at.IsEmpty())
        held.At = PlainId(at);
    if (onItsWay && waitNodes)
        for (const Ptr<GraphNode> node : *waitNodes)
            held.WaitingFor.push_back(PlainId(node->Id()));
}

/// Tells a vehicle that stands on its way between nodes with the one it passed last and the one it heads for, where
/// both are known, and with no place where either is not.
void tellBetween(models::Standstill::HeldUp& held, Symbol passed, Symbol next)
{
    held.At.clear();
    held.Towards.clear();
    if (passed.IsEmpty() || next.IsEmpty())
        return;
    held.At = PlainId(passed);
    held.Towards = PlainId(next);
}

/// A carrier that waits at a station for a load of `lot` parts, of which the station's room behind holds fewer: the
/// parts behind are all that lie ready for it, and the station gives out no more until they go, so that the load
/// never lies ready. A station that has made all it is to make of the part gives out a short last load, but only once
/// none is left in its machine, and that one waits for room behind as well. True when it is told.
bool addLoadNeverReady(models::Standstill& standstill, const PremiseElement& carrier, const Station& station,
                       Symbol partId, int lot)
{
    // Where each order is worked as one batch, a batch is put behind whole where one place is free, so that more
    // than the room may lie ready there.
    const int room = station.Buffer().GetBackCapacity(partId);
    if (room < 0 || room >= lot || station.Model().IsBatchProcessingForEachOrder())
        return false;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = carrier.Name().Text();
    held.Hold = Hold::LoadBeyondRoomBehind;
    held.Detail = carrier.OutputId().Text();
    held.At = station.Name().Text();
    held.Wanted = lot;
    held.Held = room;
    return true;
}

} // namespace quorvik::engine::carrier_account

namespace quorvik::engine {

using namespace carrier_account;

std::string PlainId(Symbol id)
{
    const std::string_view text = id.Text();
    const std::size_t tab = text.rfind('\t');
    return std::string(tab == std::string_view::npos ? text : text.substr(tab + 1));
}

void AddStandingCarriers(models::Standstill& standstill, CpnModel& model)
{
    for (const auto& [id, tractor] : model.Tractors())
        addVehicle(standstill, model, *tractor);
    addDevicesWaitingForRoom(standstill, model, false);
    for (const auto& [id, manager] : model.AgentDeviceManagers()) {
        addFleetVehicles(standstill, model, *manager, false);
        addVehiclesWithoutWayToUnload(standstill, *manager);
    }
    for (const auto& [id, manager] : model.KanbanManagers()) {
        addFleetVehicles(standstill, model, *manager, false);
        addCarriersWithoutWay(standstill, *manager);
        addLotsWithoutWithdrawalKanban(standstill, model, *manager);
        addShortLots(standstill, model, *manager);
        addKanbansOfNoParts(standstill, model, *manager);
        addProductionKanbansNeverSetOut(standstill, model, *manager);
    }
    for (const auto& [id, agent] : model.BasePlugInAgents())
        addPlugInVehicle(standstill, model, *agent);
    addUnfilledBins(standstill, model, false);
}

void AddCarriedParts(models::Standstill& standstill, CpnModel& model)
{
    for (const auto& [id, tractor] : model.Tractors())
        addCarriedParts(standstill, *tractor, *tractor->LoadPartPlace());
    for (const auto& [id, worker] : model.Workers())
        addCarriedParts(standstill, *worker, *worker->LoadPartPlace());
    for (const auto& [id, robot] : model.Robots())
        addCarriedParts(standstill, *robot, *robot->LoadPartPlace());
    for (const auto& [id, manager] : model.AgentDeviceManagers())
        for (const auto& [deviceId, device] : manager->Devices())
            addCarriedParts(standstill, *device, device->LoadedPartPlace());
    for (const auto& [id, manager] : model.KanbanManagers())
        for (const auto& [deviceId, device] : manager->Devices())
            addCarriedParts(standstill, *device, device->LoadedPartPlace());
    for (const auto& [id, agent] : model.BasePlugInAgents())
        addCarriedParts(standstill, *agent, agent->LoadedPartPlace());
}

void AddCarriersWaitingAtPeriodEnd(models::Standstill& standstill, CpnModel& model)
{
    for (const auto& [id, tractor] : model.Tractors())
        addVehicle(standstill, model, *tractor);
    addDevicesWaitingForRoom(standstill, model, true);
    for (const auto& [id, manager] : model.AgentDeviceManagers()) {
        addFleetVehicles(standstill, model, *manager, true);
        addVehiclesWithoutWayToUnload(standstill, *manager);
    }
    for (const auto& [id, manager] : model.KanbanManagers()) {
        addFleetVehicles(standstill, model, *manager, true);
        addCarriersWithoutWay(standstill, *manager);
        addLotsWithoutWithdrawalKanban(standstill, model, *manager);
        addShortLots(standstill, model, *manager);
        addKanbansOfNoParts(standstill, model, *manager);
        addProductionKanbansNeverSetOut(standstill, model, *manager);
    }
    for (const auto& [id, agent] : model.BasePlugInAgents())
        addPlugInVehicleAtPeriodEnd(standstill, model, *agent);
    addUnfilledBins(standstill, model, true);
}

} // namespace quorvik::engine
