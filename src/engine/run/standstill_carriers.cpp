#include "engine/run/standstill_carriers.h"

#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/robot.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_model.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "models/results/status_names.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

using Hold = models::Standstill::Hold;

/// Whether the tractor's move has begun and it stands: it waits for a stretch of its way or a place to stop.
bool waitsOnItsWay(const TowTractor& tractor)
{
    const Ptr<CpnTransition> move = tractor.MoveTransition();
    return move && move->State() == CpnTransitionStateCode::Firing && !tractor.IsMoving();
}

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

/// The status in which a carrier stands at a station for good: loading, unloading or at work there; otherwise none.
template <class Code>
std::string_view standingStatus(Code status, Code working, Code loading, Code unloading, std::string_view name)
{
    return status == working || status == loading || status == unloading ? name : std::string_view();
}

/// A vehicle of a fleet that stands at the end of a cell, its move through it run out, until the place ahead of it
/// empties: the node that place is at, if any, the node it heads for, and the vehicles that fill it.
struct HeldAtCellEnd
{
    Symbol Node;
    Symbol Towards;
    List<std::string> Ahead;
};

/// The node that a vehicle of the fleet comes to first from `place` along the first of its ways, `place` itself where
/// it is a node's: between nodes a cell leads only on to the next. None where its ways end or come round before one.
Symbol nodeAhead(const AgentDeviceManager& manager, const CpnPlace& place)
{
    SlotSet<Ptr<const CpnPlace>> passed;
    for (Ptr<const CpnPlace> at = &place; at && passed.Add(at);) {
        if (const Ptr<AgentNode> node = at->Owner().As<AgentNode>())
            return node->NodeId();
        const Ptr<const CpnTransition> first = manager.FirstWayFrom(*at);
        at = first ? first->OutArc(0).Place() : nullptr;
    }
    return Symbol();
}

/// The vehicle of any fleet, a kanban system's included, whose token it is.
Ptr<const AgentDevice> fleetVehicle(CpnModel& model, const CpnToken& token)
{
    for (const auto& [id, manager] : model.AgentDeviceManagers())
        if (const Ptr<const AgentDevice> device = manager->GetMemberDevice(token.Name()))
            return device;
    for (const auto& [id, manager] : model.KanbanManagers())
        if (const Ptr<const AgentDevice> device = manager->GetMemberDevice(token.Name()))
            return device;
    return nullptr;
}

SlotMap<Ptr<const AgentDevice>, HeldAtCellEnd> heldAtCellEnds(CpnModel& model, const AgentDeviceManager& manager)
{
    SlotMap<Ptr<const AgentDevice>, HeldAtCellEnd> held;
    for (const Ptr<const CpnTransition> move : manager.HeldMoves()) {
        for (const Ptr<CpnOutArc> arc : move->OutArcs()) {
            const CpnPlace& next = *arc->Place();
            const Ptr<AgentNode> node = next.Owner().As<AgentNode>();
            for (const Ref<CpnToken>& token : arc->Target()) {
                const Ptr<const AgentDevice> device = manager.GetMemberDevice(token->Name());
                if (!device)
                    continue;
                HeldAtCellEnd& end = held.GetOrAdd(device);
                end.Node = node ? node->NodeId() : Symbol();
                end.Towards = node ? node->NodeId() : nodeAhead(manager, next);
                end.Ahead.clear();
                // A node is named as it stands; in a cell, the vehicles that stand there are.
                if (node || !next.IsFull())
                    continue;
                for (const Ref<CpnToken>& there : next.Tokens())
                    if (const Ptr<const AgentDevice> ahead = fleetVehicle(model, *there); ahead && ahead != device)
                        end.Ahead.push_back(ahead->Name().Text() + " " + ahead->OutputId().Text());
            }
        }
    }
    return held;
}

/// The parts of the withdrawal kanban's lot that the store holds, released or not.
int partsKeptFor(const CpnModel& model, const KanbanManager& manager, const KanbanUnit& store, Symbol withdrawalKanban)
{
    int parts = 0;
    for (const Ref<Part>& part : manager.GetKanbanParts(withdrawalKanban))
        for (const Ptr<CpnPlace> place : {store.StoreBindedPartPlace(), store.StoreUnusedPartPlace()})
            if (const Ptr<TokenList> tokens = place->GetKeyTokens(part->Id))
                for (const Ref<CpnToken>& token : *tokens)
                    parts += model.IsBatchProcessingForEachOrder() ? token->BatchCount() : 1;
    return parts;
}

/// The parts that the store keeps of the withdrawal kanban's lot where it sends such lots and the lot can never come,
/// which tell it as a short lot; 0 where the lot may still come or none are kept.
int keptForShortLot(const CpnModel& model, const KanbanManager& manager, const KanbanUnit& store,
                    Symbol withdrawalKanban)
{
    if (!store.IsLoadedHere(withdrawalKanban) || store.MayLotStillCome(withdrawalKanban))
        return 0;
    return partsKeptFor(model, manager, store, withdrawalKanban);
}

/// A kanban carrier that loads at a store until it has the parts of the kanbans it is to fetch there on board, the
/// store's first ones or those it brought: it sets off only then, however long the parts of the last of them are in
/// coming. The kanbans whose lots can never come are not counted: the store's short lot tells those it keeps parts of,
/// and a carrier that waits for no other is told there.
bool addKanbansToLoad(models::Standstill& standstill, const CpnModel& model, const AgentDeviceManager& manager,
                      const AgentDevice& device, Symbol at)
{
    // Only the kanbans whose lots a store where it stands sends, and may still send, count: those of other stores it
    // fetches there.
    List<Ptr<const KanbanUnit>> stores;
    const Ref<CpnToken>& token = device.DeviceToken();
    if (const Ptr<AgentNode> node = token && token->Place() ? token->Place()->Owner().As<AgentNode>() : nullptr)
        if (const auto units = node->GetMappedAgentUnits(manager.Id()))
            for (const Ptr<AgentUnit> unit : *units)
                if (unit->UnitType() == "STORE_KANBAN_UNIT"_sym)
                    stores.push_back(unit.Cast<KanbanUnit>());
    // Only a kanban system has stores.
    const auto& kanbanManager = static_cast<const KanbanManager&>(manager);
    int kanbans = 0;
    bool toldAsShort = false;
    for (const auto& [name, count] : device.LoadTargetKanbans()) {
        if (count <= 0)
            continue;
        for (const Ptr<const KanbanUnit> store : stores) {
            if (store->IsLoadedHere(name) && store->MayLotStillCome(name)) {
                kanbans += count;
                break;
            }
            toldAsShort = toldAsShort || keptForShortLot(model, kanbanManager, *store, name) > 0;
        }
    }
    if (kanbans == 0)
        return toldAsShort;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = device.Name().Text();
    held.Hold = Hold::KanbansToLoad;
    held.Detail = device.OutputId().Text();
    held.At = PlainId(at);
    held.Wanted = kanbans;
    return true;
}

/// Whether the vehicle stands at a node where a kanban store of its fleet is: it loads elsewhere too, at a pallet
/// changer say, with kanbans on board that it is still to fetch the parts of.
bool standsAtAStore(const AgentDeviceManager& manager, const AgentDevice& device)
{
    const Ref<CpnToken>& token = device.DeviceToken();
    const Ptr<AgentNode> node = token && token->Place() ? token->Place()->Owner().As<AgentNode>() : nullptr;
    return node && node->HasMappedTypeAgentUnits(manager.Id(), "STORE_KANBAN_UNIT"_sym);
}

/// The node at which a vehicle of the fleet stands idle, if none of the fleet's ways sets off there: it never moves
/// again, and what waits for it, parts at a station say, waits for good. A kanban carrier with kanbans on board is
/// told with the posts it carries them for.
Ptr<const AgentNode> deadEndOf(const AgentDeviceManager& manager, const AgentDevice& device)
{
    if (device.DeviceStatus() != DeviceStatusCode::Idling || !device.LoadedKanbanPlace().IsEmpty())
        return nullptr;
    const Ref<CpnToken>& token = device.DeviceToken();
    const Ptr<const CpnPlace> place = token ? token->Place() : nullptr;
    const Ptr<const AgentNode> node = place ? place->Owner().As<AgentNode>() : nullptr;
    return node && !manager.FirstWayFrom(*place) ? node : nullptr;
}

/// The timetabled departure that a vehicle of the fleet with nothing to carry waits for at a node with one of its wait
/// units, and the node; none where it stands elsewhere or the unit keeps no timetable.
std::optional<std::pair<double, Symbol>> departureAwaited(const AgentDeviceManager& manager, const AgentDevice& device)
{
    const Ref<CpnToken>& token = device.DeviceToken();
    const Ptr<const AgentNode> node = token && token->Place() ? token->Place()->Owner().As<AgentNode>() : nullptr;
    const Ptr<const List<Ptr<AgentUnit>>> units = node ? node->GetMappedAgentUnits(manager.Id()) : nullptr;
    if (!units || device.HasLoadedWork())
        return std::nullopt;
    for (const Ptr<AgentUnit> unit : *units)
        if (unit->UnitType() == "WAIT_UNIT"_sym && unit->getScheduledTime() >= 0.0)
            return std::pair{unit->getScheduledTime(), node->NodeId()};
    return std::nullopt;
}

/// A vehicle of a fleet that stands on its way, loading, unloading or at work for good, or idle where none of its
/// ways leads on; at a period's end, only one that stands on its way, waits at a store for parts or stands at such an
/// end waits for something, and one parked until a departure of its timetable that comes after the end, which it
/// never saw.
void addFleetVehicles(models::Standstill& standstill, CpnModel& model, const AgentDeviceManager& manager,
                      bool periodEnd)
{
    const SlotMap<Ptr<const AgentDevice>, HeldAtCellEnd> held = heldAtCellEnds(model, manager);
    for (const auto& [id, device] : manager.Devices()) {
        // Its work point is already the node it heads for, where the place ahead is a node's.
        if (const Ptr<const HeldAtCellEnd> end = held.Find(device.Get())) {
            addCarrier(standstill, *device, true, {}, Symbol(), nullptr);
            tellBetween(standstill.Waiting.back(), device->PreviousWorkPoint(), end->Towards);
            if (end->Node.IsPresent())
                standstill.Waiting.back().WaitingFor.push_back(PlainId(end->Node));
            standstill.Waiting.back().Ahead = end->Ahead;
            continue;
        }
        if (const Ptr<const AgentNode> end = deadEndOf(manager, *device)) {
            models::Standstill::HeldUp& stuck = standstill.Waiting.emplace_back();
            stuck.Element = device->Name().Text();
            stuck.Hold = Hold::DeadEnd;
            stuck.Detail = device->OutputId().Text();
            stuck.At = PlainId(end->NodeId());
            continue;
        }
        const DeviceStatusCode status = device->DeviceStatus();
        // Between nodes its work point is empty: in a status there it is told with the node it last left, and on its
        // way between that and the node ahead.
        const Symbol at = !device->WorkPoint().IsEmpty() ? device->WorkPoint() : device->PreviousWorkPoint();
        if (status == DeviceStatusCode::Loading && !at.IsEmpty() && standsAtAStore(manager, *device) &&
            addKanbansToLoad(standstill, model, manager, *device, at))
            continue;
        if (periodEnd) {
            if (const auto departure = departureAwaited(manager, *device);
                departure && departure->first > standstill.Time) {
                models::Standstill::HeldUp& parked = standstill.Waiting.emplace_back();
                parked.Element = device->Name().Text();
                parked.Hold = Hold::DepartureAfterTheEnd;
                parked.Detail = device->OutputId().Text();
                parked.At = PlainId(departure->second);
                parked.Departure = departure->first;
            }
            continue;
        }
        const bool onItsWay = status == DeviceStatusCode::Moving;
        addCarrier(standstill, *device, onItsWay,
                   standingStatus(status, DeviceStatusCode::Working, DeviceStatusCode::Loading,
                                  DeviceStatusCode::Unloading,
                                  models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(status)]),
                   at, nullptr);
        const Ref<CpnToken>& token = device->DeviceToken();
        if (onItsWay && device->WorkPoint().IsEmpty() && token && token->Place())
            tellBetween(standstill.Waiting.back(), device->PreviousWorkPoint(), nodeAhead(manager, *token->Place()));
    }
}

/// The places that a vehicle of the fleet can come to from `start` along the fleet's own ways, `start` among them.
SlotSet<Ptr<const CpnPlace>> placesReached(const AgentDeviceManager& manager, const CpnPlace& start)
{
    SlotSet<Ptr<const CpnPlace>> reached;
    List<Ptr<const CpnPlace>> ahead{&start};
    reached.Add(&start);
    while (!ahead.IsEmpty()) {
        const Ptr<const CpnPlace> place = ahead.back();
        ahead.pop_back();
        for (const auto& [name, arc] : place->OutArcs()) {
            const CpnTransition& move = *arc->Transition();
            // The ways are the fleet's own cells; a unit's transitions at a node are no way on.
            if (move.Owner().Get() != &manager)
                continue;
            for (const Ptr<CpnOutArc> out : move.OutArcs())
                if (reached.Add(out->Place()))
                    ahead.push_back(out->Place());
        }
    }
    return reached;
}

/// Where a vehicle of the fleet drives from `start` while nothing holds it up: it takes no choice of way, so at a node
/// it keeps to the first of the fleet's ways that set off there. `Reached` holds the places it comes to until it comes
/// round to one again, `Forks` the nodes among them where more than one of the fleet's ways sets off.
struct FirstWays
{
    SlotSet<Ptr<const CpnPlace>> Reached;
    List<std::string> Forks;
};

FirstWays firstWays(const AgentDeviceManager& manager, const CpnPlace& start)
{
    FirstWays walk;
    for (Ptr<const CpnPlace> place = &start; place && walk.Reached.Add(place);) {
        if (manager.WaysFrom(*place) > 1)
            if (const Ptr<AgentNode> node = place->Owner().As<AgentNode>())
                walk.Forks.push_back(PlainId(node->NodeId()));
        const Ptr<const CpnTransition> first = manager.FirstWayFrom(*place);
        place = first ? first->OutArc(0).Place() : nullptr;
    }
    return walk;
}

/// Something that a vehicle of the fleet has on board and the nodes where it puts it down: the post of a kanban, or
/// the load points of the stations that would take a part, any one of which will do. `Parts` counts a part as one, a
/// kanban as none.
struct LoadFor
{
    List<Ptr<const AgentNode>> Points;
    int Parts = 0;
};

/// The loads none of whose points are among the places that the vehicle comes to: their points, each told once, and
/// their parts.
struct Missed
{
    List<std::string> Points;
    int Parts = 0;
};

Missed missedOf(const List<LoadFor>& loads, const SlotSet<Ptr<const CpnPlace>>& reached)
{
    Missed missed;
    for (const LoadFor& load : loads) {
        if (std::ranges::any_of(load.Points,
                                [&](const Ptr<const AgentNode> point) { return reached.Contains(point->Place()); }))
            continue;
        missed.Parts += load.Parts;
        for (const Ptr<const AgentNode> point : load.Points)
            if (std::string id = PlainId(point->NodeId()); std::ranges::find(missed.Points, id) == missed.Points.end())
                missed.Points.push_back(std::move(id));
    }
    return missed;
}

/// A vehicle of the fleet with a load on board for points that none of its ways leads to from where it is: it drives
/// on with it for good, and the stations that wait for it wait in vain. Or one whose ways lead there, but only by
/// another way than the first at a node where they fork: it keeps to the first, round a loop that misses them. A
/// load of no parts of its own, a kanban's, is told with all that the vehicle has on board.
void addWithoutWayTo(models::Standstill& standstill, const AgentDeviceManager& manager, const AgentDevice& device,
                     const List<LoadFor>& loads)
{
    const Ref<CpnToken>& token = device.DeviceToken();
    if (loads.IsEmpty() || !token || !token->Place())
        return;
    models::Standstill::HeldUp held;
    held.Hold = Hold::NoWayToPost;
    Missed missed = missedOf(loads, placesReached(manager, *token->Place()));
    if (missed.Points.IsEmpty()) {
        FirstWays walk = firstWays(manager, *token->Place());
        missed = missedOf(loads, walk.Reached);
        if (missed.Points.IsEmpty() || walk.Forks.IsEmpty())
            return;
        held.Hold = Hold::ForkedWays;
        held.Ahead = std::move(walk.Forks);
    }
    held.Element = device.Name().Text();
    held.Detail = device.OutputId().Text();
    held.WaitingFor = std::move(missed.Points);
    // Between nodes its work point is empty, and it is told with the node it last left.
    const Symbol at = !device.WorkPoint().IsEmpty() ? device.WorkPoint() : device.PreviousWorkPoint();
    if (!at.IsEmpty())
        held.At = PlainId(at);
    held.Wanted = missed.Parts > 0 ? missed.Parts : device.LoadedPartPlace().Count();
    standstill.Waiting.push_back(std::move(held));
}

/// A kanban carrier whose kanbans on board go to a post that it does not come to: told as above.
void addCarriersWithoutWay(models::Standstill& standstill, const KanbanManager& manager)
{
    for (const auto& [id, device] : manager.Devices()) {
        List<LoadFor> posts;
        for (const Ref<CpnToken>& kanban : device->LoadedKanbanPlace().Tokens()) {
            const Ptr<CpnTransition> to = kanban->RoutedTo();
            const Ptr<AgentUnit> unit = to ? to->Owner().As<AgentUnit>() : nullptr;
            if (unit && unit->Node().Place() &&
                std::ranges::none_of(posts, [&](const LoadFor& post) { return post.Points[0] == &unit->Node(); }))
                posts.push_back({{&unit->Node()}});
        }
        addWithoutWayTo(standstill, manager, *device, posts);
    }
}

/// A vehicle of a fleet with parts on board that it does not come to any of the load points for, where stations would
/// take them: told as above.
void addVehiclesWithoutWayToUnload(models::Standstill& standstill, const AgentDeviceManager& manager)
{
    for (const auto& [id, device] : manager.Devices()) {
        List<LoadFor> parts;
        for (const Ref<CpnToken>& part : device->LoadedPartPlace().Tokens()) {
            LoadFor& load = parts.emplace_back();
            load.Parts = 1;
            for (const auto& [type, units] : manager.UnitTable())
                for (const Ptr<AgentUnit> unit : units)
                    if (unit->IsLoadUnloadUnit() && unit->Owner() && unit->Node().Place() &&
                        load.Points.IndexOf(&unit->Node()) < 0 &&
                        device->IsUnloadTargetPart(unit->UnloadTable(), *unit->Owner(), *part))
                        load.Points.push_back(&unit->Node());
            // A part that no station of the fleet's would take is not for its ways to bring anywhere.
            if (load.Points.IsEmpty())
                parts.pop_back();
        }
        addWithoutWayTo(standstill, manager, *device, parts);
    }
}

/// The parts that a kanban store keeps for a withdrawal kanban of which its loop has none at all, neither at the store
/// nor at a post nor aboard: no lot is ever exchanged and none goes, and the station that makes them stops once its
/// production kanbans are bound to them. A leveling post makes its withdrawal kanbans as its timetable calls for them.
void addLotsWithoutWithdrawalKanban(models::Standstill& standstill, const CpnModel& model, const KanbanManager& manager)
{
    const Ptr<const List<Ptr<AgentUnit>>> stores = manager.getAgentUnits("STORE_KANBAN_UNIT"_sym);
    const Ptr<const List<Ptr<AgentUnit>>> leveling = manager.getAgentUnits("LEVELING_WITHDRAWAL_KANBAN_POST_UNIT"_sym);
    if (!stores || (leveling && !leveling->IsEmpty()))
        return;
    for (const auto& [name, processId] : manager.WkProcTable()) {
        if (std::ranges::any_of(model.KanbanTokens(),
                                [&](const Ref<CpnToken>& kanban) { return kanban->Name() == name; }))
            continue;
        for (const Ptr<AgentUnit>& unit : *stores) {
            const Ptr<KanbanUnit> store = unit.As<KanbanUnit>();
            const int parts = store ? partsKeptFor(model, manager, *store, name) : 0;
            if (parts == 0)
                continue;
            models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
            held.Element = manager.Name().Text();
            held.Hold = Hold::NoWithdrawalKanban;
            held.At = PlainId(store->NodeId());
            held.Wanted = parts;
        }
    }
}

/// The parts that a kanban store keeps of a lot that never fills: the plan's works of the process that makes them are
/// done and ended, and the store with what the stations that feed it hold made has less than the lot. None of them is
/// released, exchanged or carried, and the station that takes the lot waits for it for good. A loop without a
/// withdrawal kanban is told with its parts as such.
void addShortLots(models::Standstill& standstill, const CpnModel& model, const KanbanManager& manager)
{
    const Ptr<const List<Ptr<AgentUnit>>> stores = manager.getAgentUnits("STORE_KANBAN_UNIT"_sym);
    if (!stores)
        return;
    for (const auto& [name, processId] : manager.WkProcTable()) {
        if (std::ranges::none_of(model.KanbanTokens(),
                                 [&](const Ref<CpnToken>& kanban) { return kanban->Name() == name; }))
            continue;
        for (const Ptr<AgentUnit>& unit : *stores) {
            const Ptr<KanbanUnit> store = unit.As<KanbanUnit>();
            const int parts = store ? keptForShortLot(model, manager, *store, name) : 0;
            if (parts == 0)
                continue;
            int lot = 0;
            for (const Ref<Part>& part : manager.GetKanbanParts(name))
                lot += part->Quantity;
            const Ptr<PbomNode> consumer = model.Pbom().Item(processId);
            models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
            held.Element = manager.Name().Text();
            held.Hold = Hold::ShortLot;
            held.Detail = consumer ? consumer->Name().Text() : PlainId(processId);
            held.At = PlainId(store->NodeId());
            held.Wanted = lot;
            held.Held = parts;
        }
    }
}

/// A carrier that waits at a station for a load of `lot` parts, of which the station's room behind holds fewer: the
/// parts behind are all that lie ready for it, and the station gives out no more until they go, so that the load
/// never lies ready. True when it is told.
bool addLoadBeyondRoomBehind(models::Standstill& standstill, const PremiseElement& carrier, const Station& station,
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

/// A plug-in vehicle with nothing to do, although the parts of one of its transports are ready for it: it sets off
/// only once there is room for its whole load where it is to put it down. Or one whose load never lies ready, as it
/// is larger than the room behind the station where it loads.
void addWaitingForRoom(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    const Ptr<List<Ptr<BasePlugInFunctionUnit>>> units = model.GetBasePlugInFunctionUnits(agent);
    if (!units || !agent.ActionSchedule().IsEmpty())
        return;
    for (const Ptr<BasePlugInFunctionUnit> unit : *units) {
        for (const Ref<AgentAction>& load : unit->AgentActions()) {
            const Ptr<AgentAction> unload = load->NextAgentAction.Get();
            if (load->AgentActionCode != AgentActionCode::Load || !unload ||
                unload->AgentActionCode != AgentActionCode::Unload)
                continue;
            if (!model.CanExecuteLoadAction(agent, *load)) {
                const Ptr<Station> from = model.GetPlaceStation(load->WorkPoint);
                if (from && std::ranges::any_of(load->TransportWorks, [&](const PlugInTransportWork& work) {
                        return addLoadBeyondRoomBehind(standstill, agent, *from, work.PartId, CpnModel::LotCount(work));
                    }))
                    return;
                continue;
            }
            if (model.CanExecuteUnloadAction(agent, *unload))
                continue;
            const Ptr<Station> station = model.GetPlaceStation(unload->WorkPoint);
            models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
            held.Element = agent.Name().Text();
            held.Hold = Hold::RoomForLoad;
            held.Detail = agent.OutputId().Text();
            held.At = station ? station->Name().Text() : PlainId(unload->WorkPoint);
            for (const PlugInTransportWork& work : unload->TransportWorks)
                held.Wanted += CpnModel::LotCount(work);
            return;
        }
    }
}

/// A plug-in vehicle takes its work only from the actions of its units, whatever transports it is assigned: one none of
/// whose units has any never sets off.
bool addVehicleWithoutWork(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    if (const Ptr<List<Ptr<BasePlugInFunctionUnit>>> units = model.GetBasePlugInFunctionUnits(agent))
        for (const Ptr<BasePlugInFunctionUnit> unit : *units)
            if (!unit->AgentActions().IsEmpty())
                return false;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = agent.Name().Text();
    held.Hold = Hold::NoWork;
    held.Detail = agent.OutputId().Text();
    return true;
}

/// A plug-in vehicle whose battery ran flat: it stays out of service where it stopped, at a node or on its way.
bool addFlatVehicle(models::Standstill& standstill, const BasePlugInAgent& agent)
{
    if (agent.Status() != AgentStatusCode::Terminated)
        return false;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = agent.Name().Text();
    held.Hold = Hold::FlatBattery;
    held.Detail = agent.OutputId().Text();
    // One that ran flat on its way stands between nodes, where its work point is empty.
    if (!agent.WorkPoint().IsEmpty())
        held.At = PlainId(agent.WorkPoint());
    return true;
}

/// The vehicles on the two-way stretches that a plug-in vehicle waits for, between their nodes, as one that ran flat
/// there or that comes the other way stands: it waits for them to move on.
void addVehiclesOnWaitedStretches(models::Standstill::HeldUp& held, const BasePlugInAgent& agent)
{
    for (const Ptr<GraphArc> arc : agent.WaitArcs())
        for (const Ptr<BasePlugInAgent> other : arc->BasePlugInAgents())
            if (other.Get() != &agent && other->WorkPoint().IsEmpty())
                nameOnce(held.Ahead, *other);
}

/// What holds the places that a plug-in vehicle on its way waits for: the vehicles on the stretches, those idle on
/// the nodes and those that reserved them.
void addWhatHoldsThePlaces(models::Standstill::HeldUp& held, CpnModel& model, const BasePlugInAgent& agent)
{
    addVehiclesOnWaitedStretches(held, agent);
    for (const Ptr<GraphNode> node : agent.WaitNodes()) {
        addIdlePlugInVehiclesAt(held.IdleThere, model, *node, agent);
        addReservingPlugInVehicles(held.ReservedBy, *node, agent);
    }
}

/// Where a plug-in vehicle on its way stands, between the node it passed last and the one its leg heads for where its
/// work point is empty, and what holds the places it waits for.
void addWhereOnItsWay(models::Standstill::HeldUp& held, CpnModel& model, BasePlugInAgent& agent)
{
    if (agent.WorkPoint().IsEmpty()) {
        // As it moves, its leg is the action at hand, or the first of its schedule before it takes that up.
        Ref<AgentAction> leg = agent.CurrentAction();
        if (!leg && !agent.ActionSchedule().IsEmpty())
            leg = agent.ActionSchedule().front();
        tellBetween(held, agent.PreviousWorkPoint(), leg ? leg->Destination : Symbol());
    }
    addWhatHoldsThePlaces(held, model, agent);
}

void addPlugInVehicle(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    if (agent.IsPersonalAgentType() || addFlatVehicle(standstill, agent) ||
        addVehicleWithoutWork(standstill, model, agent))
        return;
    const AgentStatusCode status = agent.Status();
    const Symbol at = !agent.WorkPoint().IsEmpty() ? agent.WorkPoint() : agent.PreviousWorkPoint();
    const bool onItsWay = agent.IsMoving();
    const std::string_view standing =
        onItsWay
            ? std::string_view()
            : standingStatus(status, AgentStatusCode::Working, AgentStatusCode::Loading, AgentStatusCode::Unloading,
                             models::AGENT_STATUS_NAMES[static_cast<std::size_t>(status) - 100]);
    addCarrier(standstill, agent, onItsWay, standing, at, &agent.WaitNodes());
    if (onItsWay)
        addWhereOnItsWay(standstill.Waiting.back(), model, agent);
    if (!onItsWay && standing.empty())
        addWaitingForRoom(standstill, model, agent);
}

/// A plug-in vehicle that stands on its way at a period's end, for nodes or stretches that others hold, or that has
/// nothing to do at all.
void addPlugInVehicleOnItsWay(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    if (agent.IsPersonalAgentType() || addFlatVehicle(standstill, agent) ||
        addVehicleWithoutWork(standstill, model, agent) || !agent.IsMoving() || !agent.WaitsOnItsWay())
        return;
    addCarrier(standstill, agent, true, {}, agent.WorkPoint(), &agent.WaitNodes());
    addWhereOnItsWay(standstill.Waiting.back(), model, agent);
}

/// The largest number of free parts of the kanban's part that lie together at the station, of which a bin is
/// filled.
int partsForABin(const KsController& controller, const KsKanban& kanban, const Station& station)
{
    const Ptr<const List<Symbol>> partIds = controller.GetPartIds(kanban.PartName());
    if (!partIds || !station.RoutedPlace())
        return 0;
    // Where orders go in batches a token holds a whole batch, and the bin counts pieces.
    const bool countsPieces = station.Model().IsBatchProcessingForEachOrder();
    int most = 0;
    for (const Symbol partId : *partIds) {
        const Ptr<TokenList> tokens = station.RoutedPlace()->GetKeyTokens(partId);
        if (!tokens)
            continue;
        int free = 0;
        for (const Ref<CpnToken>& token : *tokens)
            if (!KsKanban::IsBound(*token))
                free += countsPieces ? token->BatchCount() : 1;
        most = std::max(most, free);
    }
    return most;
}

/// A full bin that waits at the post of a station to be carried where its kanban leads, which has no room for the
/// whole of it: no worker sets off with it until there is. A production kanban travels with the bin it ordered. The
/// other full bins of the kanban there wait for the same room behind the first, so the kanban is told once.
void addBinWaitingForRoom(models::Standstill& standstill, const KsController& controller, const KsPostUnit& post)
{
    SlotSet<Ptr<const KsKanban>> told;
    for (const Ref<CpnToken>& token : post.WaitTransportKanbanPlace().Tokens()) {
        const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
        if (!kanban || !kanban->ToStation() || token->IsMoving() || token->RoutedTo() || told.Contains(kanban))
            continue;
        const Ptr<const KsKanban::TokenSet> bin = kanban->GetTargetPartTokens(*token);
        if (!bin || bin->IsEmpty())
            continue;
        const Station& to = *kanban->ToStation();
        // Where orders go in batches a token holds a whole batch, and the room is for its pieces.
        const bool countsPieces = to.Model().IsBatchProcessingForEachOrder();
        SlotMap<Symbol, int> byPart;
        int pieces = 0;
        for (const Ref<CpnToken>& part : *bin) {
            const int count = countsPieces ? part->BatchCount() : 1;
            byPart.GetOrAdd(part->PartId()) += count;
            pieces += count;
        }
        const bool fits = std::ranges::all_of(
            byPart, [&](const auto& entry) { return to.Buffer().HasFreeSpace(entry.first, entry.second, pieces); });
        if (fits)
            continue;
        told.Add(kanban);
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = controller.Name().Text();
        held.Hold = Hold::RoomForLoad;
        held.Detail = kanban->Id().Text();
        held.At = to.Name().Text();
        held.Wanted = pieces;
    }
}

/// A kanban that waits at the station until a full bin of its parts lies there, if one does not. Its other cards
/// there wait behind the first, which takes the parts that lie there; the kanban is told once, as the parts are.
void addUnfilledBin(models::Standstill& standstill, const KsController& controller, const KsKanban& kanban,
                    const Station& station, SlotSet<Ptr<const KsKanban>>& told)
{
    if (!told.Add(&kanban))
        return;
    const int there = partsForABin(controller, kanban, station);
    if (there >= kanban.Number())
        return;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = controller.Name().Text();
    held.Hold = Hold::FullBin;
    held.Detail = kanban.Id().Text();
    held.At = station.Name().Text();
    held.Wanted = kanban.Number();
    held.Held = there;
}

/// The parts that lie free at the station a withdrawal kanban takes them from, where the kanban system has no card of
/// it at all, none set out at a post at the start: no bin of them is ever carried, and the station that makes them
/// stops once its room behind is full. A leveling kanban's cards are made as its timetable calls for them.
void addPartsWithoutWithdrawalKanban(models::Standstill& standstill, const CpnModel& model,
                                     const KsController& controller)
{
    for (const auto& [id, kanban] : controller.Kanbans()) {
        if (kanban->IsProduction() || kanban->IsLeveling() || !kanban->FromStation() ||
            std::ranges::any_of(model.KanbanTokens(), [&](const Ref<CpnToken>& card) { return card->Name() == id; }))
            continue;
        const int parts = partsForABin(controller, *kanban, *kanban->FromStation());
        if (parts == 0)
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = controller.Name().Text();
        held.Hold = Hold::NoWithdrawalKanban;
        held.At = kanban->FromStation()->Name().Text();
        held.Wanted = parts;
    }
}

/// The kanbans that wait at the station they take parts from, or where a production kanban's are made, until a full
/// bin of them lies there; a bin that is not full never goes. A full one that waits there to be carried away may
/// find no room where it is to go.
void addUnfilledBins(models::Standstill& standstill, CpnModel& model)
{
    SlotSet<Ptr<const KsController>> systems;
    for (const auto& [id, worker] : model.Workers()) {
        const auto* carrier = dynamic_cast<const KsWorker*>(&*worker);
        if (!carrier || !systems.Add(&carrier->KsController()))
            continue;
        const KsController& controller = carrier->KsController();
        addPartsWithoutWithdrawalKanban(standstill, model, controller);
        for (const auto& [station, post] : controller.PostUnits()) {
            SlotSet<Ptr<const KsKanban>> told;
            for (const Ref<CpnToken>& token : post->InputedWithKanbanPlace().Tokens()) {
                const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
                if (kanban && kanban->FromStation() == station)
                    addUnfilledBin(standstill, controller, *kanban, *station, told);
            }
            // A production kanban orders the batch of its bin at the station that makes it, where it waits, issued
            // to the station's work or behind the one that is, until the whole batch lies there; at the station it
            // brings the bin to, it only waits to go back for more.
            for (const CpnPlace* place : {&post->SelectPrdKanbanPlace(), &post->InputedPrdKanbanPlace()}) {
                for (const Ref<CpnToken>& token : place->Tokens()) {
                    const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
                    if (kanban && kanban->IsProduction() && kanban->ToStation() != station && !token->IsMoving())
                        addUnfilledBin(standstill, controller, *kanban, *station, told);
                }
            }
            addBinWaitingForRoom(standstill, controller, *post);
        }
    }
}

/// A tractor or a worker with nothing to do, although the parts of one of its transports are ready for it: it sets
/// off only once there is room for its whole load where it is to put it down, which a load larger than the room
/// there never finds. Or one whose load never lies ready, as it is larger than the room behind the station where it
/// loads.
void addDeviceWaitingForRoom(models::Standstill& standstill, CpnModel& model, const Device& carrier)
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
                               addLoadBeyondRoomBehind(standstill, carrier, *station, work->Id, work->Quantity);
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
        if (!ready || !full)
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

/// What a vehicle, a worker or a robot still has on board: parts that no station holds any more and none has yet.
void addCarriedParts(models::Standstill& standstill, const PremiseElement& carrier, const CpnPlace& load)
{
    const int parts = load.Count();
    if (parts > 0)
        standstill.Held.push_back({carrier.Name().Text(), parts, carrier.OutputId().Text()});
}

} // namespace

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
    for (const auto& [id, tractor] : model.Tractors())
        addDeviceWaitingForRoom(standstill, model, *tractor);
    // A kanban system's worker carries bins, whose waits for room are told with their kanbans.
    for (const auto& [id, worker] : model.Workers())
        if (!dynamic_cast<const KsWorker*>(&*worker))
            addDeviceWaitingForRoom(standstill, model, *worker);
    for (const auto& [id, manager] : model.AgentDeviceManagers()) {
        addFleetVehicles(standstill, model, *manager, false);
        addVehiclesWithoutWayToUnload(standstill, *manager);
    }
    for (const auto& [id, manager] : model.KanbanManagers()) {
        addFleetVehicles(standstill, model, *manager, false);
        addCarriersWithoutWay(standstill, *manager);
        addLotsWithoutWithdrawalKanban(standstill, model, *manager);
        addShortLots(standstill, model, *manager);
    }
    for (const auto& [id, agent] : model.BasePlugInAgents())
        addPlugInVehicle(standstill, model, *agent);
    addUnfilledBins(standstill, model);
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
    for (const auto& [id, manager] : model.AgentDeviceManagers()) {
        addFleetVehicles(standstill, model, *manager, true);
        addVehiclesWithoutWayToUnload(standstill, *manager);
    }
    for (const auto& [id, manager] : model.KanbanManagers()) {
        addFleetVehicles(standstill, model, *manager, true);
        addCarriersWithoutWay(standstill, *manager);
        addLotsWithoutWithdrawalKanban(standstill, model, *manager);
        addShortLots(standstill, model, *manager);
    }
    for (const auto& [id, agent] : model.BasePlugInAgents())
        addPlugInVehicleOnItsWay(standstill, model, *agent);
}

} // namespace quorvik::engine
