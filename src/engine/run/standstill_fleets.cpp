#include "engine/run/carrier_account.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/kanban.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"

namespace quorvik::engine::carrier_account {

namespace {

using Hold = models::Standstill::Hold;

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

/// The parts of the withdrawal kanban's lot in one of the store's places.
int partsKeptIn(const CpnModel& model, const KanbanManager& manager, const CpnPlace& place, Symbol withdrawalKanban)
{
    int parts = 0;
    for (const Ref<Part>& part : manager.GetKanbanParts(withdrawalKanban))
        if (const Ptr<TokenList> tokens = place.GetKeyTokens(part->Id))
            for (const Ref<CpnToken>& token : *tokens)
                parts += model.IsBatchProcessingForEachOrder() ? token->BatchCount() : 1;
    return parts;
}

/// The parts of the withdrawal kanban's lot that the store holds, released or not.
int partsKeptFor(const CpnModel& model, const KanbanManager& manager, const KanbanUnit& store, Symbol withdrawalKanban)
{
    return partsKeptIn(model, manager, *store.StoreBindedPartPlace(), withdrawalKanban) +
           partsKeptIn(model, manager, *store.StoreUnusedPartPlace(), withdrawalKanban);
}

/// Whether the store sends the withdrawal kanban's lots and the lot can never come, which tells the parts it keeps of
/// it as a short lot.
bool keepsShortLot(const KanbanUnit& store, Symbol withdrawalKanban)
{
    return store.IsLoadedHere(withdrawalKanban) && store.IsLotShortForGood(withdrawalKanban);
}

/// The parts that the store keeps of the withdrawal kanban's lot where it keeps them for a short lot; 0 where the lot
/// may still come or none are kept.
int keptForShortLot(const CpnModel& model, const KanbanManager& manager, const KanbanUnit& store,
                    Symbol withdrawalKanban)
{
    return keepsShortLot(store, withdrawalKanban) ? partsKeptFor(model, manager, store, withdrawalKanban) : 0;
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
            if (store->IsLoadedHere(name) && !store->IsLotShortForGood(name)) {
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

/// Whether a part lies ready behind a station for one of the fleet's points where its vehicles load it: where none
/// does, a vehicle parked until its next departure has nothing to fetch, and what keeps the goals short lies elsewhere.
bool partsLieReadyFor(const AgentDeviceManager& manager)
{
    for (const auto& [type, units] : manager.UnitTable())
        for (const Ptr<AgentUnit> unit : units)
            if (unit->IsLoadUnloadUnit() && unit->Owner())
                for (const auto& [partId, work] : unit->LoadTable())
                    if (unit->Owner()->CountOutStockParts(partId) > 0)
                        return true;
    return false;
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
/// it keeps to the first of the fleet's ways that set off there, save one that would only bring it round where it has
/// nothing to do. `Reached` holds the places it comes to until it comes round to one again, `Forks` the nodes among
/// them where more than one of the fleet's ways sets off.
struct FirstWays
{
    SlotSet<Ptr<const CpnPlace>> Reached;
    List<std::string> Forks;
};

FirstWays firstWays(const AgentDeviceManager& manager, const AgentDevice& device, const CpnPlace& start)
{
    FirstWays walk;
    for (Ptr<const CpnPlace> place = &start; place && walk.Reached.Add(place);) {
        if (manager.WaysFrom(*place) > 1)
            if (const Ptr<AgentNode> node = place->Owner().As<AgentNode>())
                walk.Forks.push_back(PlainId(node->NodeId()));
        const Ptr<const CpnTransition> kept = manager.WayKeptFrom(*place, device);
        place = kept ? kept->OutArc(0).Place() : nullptr;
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

/// Loads none of whose points are among the places that the vehicle comes to: their points, each told once, and their
/// parts. `Alternatives` where the loads all have the same points, more than one, any one of which will do.
struct Missed
{
    List<std::string> Points;
    int Parts = 0;
    bool Alternatives = false;
};

/// The loads none of whose points the vehicle comes to, told together where each is for one point, as it is to come
/// to all of them, and apart where a load may go to any of several, with the others for the same points.
List<Missed> missedOf(const List<LoadFor>& loads, const SlotSet<Ptr<const CpnPlace>>& reached)
{
    List<Missed> missed;
    for (const LoadFor& load : loads) {
        if (std::ranges::any_of(load.Points,
                                [&](const Ptr<const AgentNode> point) { return reached.Contains(point->Place()); }))
            continue;
        List<std::string> points;
        for (const Ptr<const AgentNode> point : load.Points)
            if (std::string id = PlainId(point->NodeId()); std::ranges::find(points, id) == points.end())
                points.push_back(std::move(id));
        const bool alternatives = points.Count() > 1;
        auto group = std::ranges::find_if(missed, [&](const Missed& told) {
            return told.Alternatives == alternatives && (!alternatives || told.Points == points);
        });
        if (group == missed.end())
            group = missed.insert(missed.end(), Missed{{}, 0, alternatives});
        for (std::string& point : points)
            if (std::ranges::find(group->Points, point) == group->Points.end())
                group->Points.push_back(std::move(point));
        group->Parts += load.Parts;
    }
    return missed;
}

/// A vehicle of the fleet with a load on board for points that none of its ways leads to from where it is: it drives
/// on with it for good, and the stations that wait for it wait in vain. Or one whose ways lead there, but only by
/// another way than the first at a node where they fork: it keeps to the first, round a loop that misses them. A
/// load of no parts of its own, a kanban's, is told with all that the vehicle has on board; loads that may each go to
/// any of several points are told apart from those for other points.
void addWithoutWayTo(models::Standstill& standstill, const AgentDeviceManager& manager, const AgentDevice& device,
                     const List<LoadFor>& loads)
{
    const Ref<CpnToken>& token = device.DeviceToken();
    if (loads.IsEmpty() || !token || !token->Place())
        return;
    models::Standstill::HeldUp held;
    held.Hold = Hold::NoWayToPost;
    List<Missed> missed = missedOf(loads, placesReached(manager, *token->Place()));
    if (missed.IsEmpty()) {
        FirstWays walk = firstWays(manager, device, *token->Place());
        missed = missedOf(loads, walk.Reached);
        if (missed.IsEmpty() || walk.Forks.IsEmpty())
            return;
        held.Hold = Hold::ForkedWays;
        held.Ahead = std::move(walk.Forks);
    }
    held.Element = device.Name().Text();
    held.Detail = device.OutputId().Text();
    // Between nodes its work point is empty.
    if (!device.WorkPoint().IsEmpty())
        held.At = PlainId(device.WorkPoint());
    else
        tellBetween(held, device.PreviousWorkPoint(), nodeAhead(manager, *token->Place()));
    for (Missed& load : missed) {
        models::Standstill::HeldUp& told = standstill.Waiting.emplace_back(held);
        told.WaitingFor = std::move(load.Points);
        told.AnyOf = load.Alternatives;
        told.Wanted = load.Parts > 0 ? load.Parts : device.LoadedPartPlace().Count();
    }
}

} // namespace

/// A vehicle of a fleet that stands on its way, loading, unloading or at work for good, or idle where none of its
/// ways leads on; at a period's end, only one that stands on its way, waits at a store for parts or stands at such an
/// end waits for something, and one parked until a departure of its timetable that comes after the end, which it
/// never saw, while parts lie ready for the fleet.
void addFleetVehicles(models::Standstill& standstill, CpnModel& model, const AgentDeviceManager& manager,
                      bool periodEnd)
{
    const SlotMap<Ptr<const AgentDevice>, HeldAtCellEnd> held = heldAtCellEnds(model, manager);
    for (const auto& [id, device] : manager.Devices()) {
        // A vehicle of a fleet with no room aboard never takes a part, wherever it goes. A kanban carrier's load is
        // its kanbans' lots, whatever its room.
        if (device->BufferSize() == 0 && !dynamic_cast<const KanbanManager*>(&manager)) {
            models::Standstill::HeldUp& empty = standstill.Waiting.emplace_back();
            empty.Element = device->Name().Text();
            empty.Hold = Hold::NoRoomAboard;
            empty.Detail = device->OutputId().Text();
            continue;
        }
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
                departure && departure->first > standstill.Time && partsLieReadyFor(manager)) {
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
/// done and ended, or those left can never be given their parts, which other stores keep for lots that never fill
/// either, and the store with what the stations that feed it hold made has less than the lot. None of them is
/// released, exchanged or carried, and the station that takes the lot waits for it for good. The store releases only
/// whole lots of the production kanban, so the pieces not released are told against that lot, and those released
/// against the withdrawal kanban's. A loop without a withdrawal kanban is told with its parts as such.
void addShortLots(models::Standstill& standstill, const CpnModel& model, const KanbanManager& manager)
{
    const Ptr<const List<Ptr<AgentUnit>>> stores = manager.getAgentUnits("STORE_KANBAN_UNIT"_sym);
    if (!stores)
        return;
    const auto lotOf = [](const List<Ref<Part>>& parts) {
        int lot = 0;
        for (const Ref<Part>& part : parts)
            lot += part->Quantity;
        return lot;
    };
    for (const auto& [name, processId] : manager.WkProcTable()) {
        if (std::ranges::none_of(model.KanbanTokens(),
                                 [&](const Ref<CpnToken>& kanban) { return kanban->Name() == name; }))
            continue;
        const SlotSet<Ptr<Kanban>>& linked = manager.GetLinkedKanbans(name);
        const int withdrawalLot = lotOf(manager.GetKanbanParts(name));
        const int productionLot = linked.IsEmpty() ? withdrawalLot : lotOf(linked.First()->Parts());
        const Ptr<PbomNode> consumer = model.Pbom().Item(processId);
        for (const Ptr<AgentUnit>& unit : *stores) {
            const Ptr<KanbanUnit> store = unit.As<KanbanUnit>();
            if (!store || !keepsShortLot(*store, name))
                continue;
            for (const auto& [place, lot] : {std::pair{store->StoreUnusedPartPlace(), withdrawalLot},
                                             std::pair{store->StoreBindedPartPlace(), productionLot}}) {
                const int parts = partsKeptIn(model, manager, *place, name);
                if (parts == 0)
                    continue;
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
}

void addProductionKanbansNeverSetOut(models::Standstill& standstill, const CpnModel& model,
                                     const KanbanManager& manager)
{
    for (const auto& [name, kanban] : manager.Kanbans()) {
        const Symbol target = kanban->ProcessIds()[0];
        if (target.IsEmpty() ||
            std::ranges::any_of(model.KanbanTokens(), [&](const Ref<CpnToken>& card) { return card->Name() == name; }))
            continue;
        const Ptr<PbomNode> process = model.Pbom().Item(target);
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = manager.Name().Text();
        held.Hold = Hold::NoProductionKanban;
        held.Detail = process ? process->Name().Text() : PlainId(target);
    }
}

void addKanbansOfNoParts(models::Standstill& standstill, const CpnModel& model, const KanbanManager& manager)
{
    for (const auto& [name, kanban] : manager.Kanbans()) {
        const int lot = kanban->GetQuantity(kanban->ProcessIds()[2]);
        if (lot >= 1)
            continue;
        // A production kanban orders its target process; a withdrawal kanban, which has none, fetches for the next.
        const Symbol target = kanban->ProcessIds()[0];
        const bool isProduction = !target.IsEmpty();
        const Symbol processId = isProduction ? target : kanban->ProcessIds()[2];
        const Ptr<PbomNode> process = model.Pbom().Item(processId);
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = manager.Name().Text();
        held.Hold = isProduction ? Hold::ProductionKanbanOfNoParts : Hold::WithdrawalKanbanOfNoParts;
        held.Detail = process ? process->Name().Text() : PlainId(processId);
        held.Wanted = lot;
    }
}

} // namespace quorvik::engine::carrier_account
