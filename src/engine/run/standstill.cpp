#include "engine/run/standstill.h"

#include "base/number_text.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/process_yield.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/stations/station_status_code.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/robot.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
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

/// What a unit that idles for the reason waits for, in the words of the shop floor.
Hold awaited(WaitReasonCode reason)
{
    switch (reason) {
    case WaitReasonCode::NoWorkers:
    case WaitReasonCode::WaitingWorkers:
        return Hold::Workers;
    case WaitReasonCode::InsufficientInputParts:
    case WaitReasonCode::NoInputLot:
        return Hold::Parts;
    case WaitReasonCode::NoFreeSpaceInBackBuffer:
        return Hold::RoomBehind;
    case WaitReasonCode::NoFreeSpaceInFrontBuffer:
        return Hold::RoomInFront;
    case WaitReasonCode::NoTooling:
        return Hold::Tooling;
    case WaitReasonCode::NoProductionKanban:
        return Hold::ProductionKanban;
    default:
        return Hold::OtherWait;
    }
}

/// What an idling unit waits for. A linked work holds it up whatever it waited for when it last chose: one that it
/// has chosen begins only once its partners have joined, and one that it has ended lets it go on only once they have
/// ended theirs.
void setAwaited(models::Standstill::HeldUp& held, const WorkUnit& unit)
{
    const auto partners = [&](Hold hold, const List<Ptr<WorkStation>>& stations) {
        held.Hold = hold;
        for (const Ptr<WorkStation>& station : stations)
            held.WaitingFor.push_back(station->Name().Text());
        return !stations.IsEmpty();
    };
    if (partners(Hold::PartnersToJoin, unit.PartnerStationsToJoin()) ||
        partners(Hold::PartnersToFinish, unit.PartnerStationsToFinish()))
        return;
    held.Hold = awaited(unit.WaitReason());
    if (held.Hold == Hold::OtherWait)
        held.Detail = ToString(unit.WaitReason());
}

/// A unit that idles for want of work waits for nothing; the others tell what holds the station up.
bool isHeldUp(const WorkUnit& unit)
{
    if (unit.Status() != StationStatusCode::Idling || unit.WaitsForItsPartners() ||
        !unit.PartnerStationsToFinish().IsEmpty())
        return true;
    const WaitReasonCode reason = unit.WaitReason();
    return reason != WaitReasonCode::NA && reason != WaitReasonCode::NoActivityAssociated &&
           reason != WaitReasonCode::NoInputPartsRequired;
}

/// An engine id without the key of its layout, which is of no help to the reader: "Kiln dock".
std::string plainId(Symbol id)
{
    const std::string_view text = id.Text();
    const std::size_t tab = text.rfind('\t');
    return std::string(tab == std::string_view::npos ? text : text.substr(tab + 1));
}

std::string statusName(StationStatusCode status)
{
    return std::string(models::STATION_STATUS_NAMES.at(static_cast<std::size_t>(status)));
}

void addShortProducts(models::Standstill& standstill, const PBOM& bom)
{
    for (const auto& [name, product] : bom.Products())
        if (!product->IsCompleted())
            standstill.GoalsNotMet.push_back({name.Text(), product->ActualProduction(), product->TargetProduction()});
}

models::Standstill::Process processOf(const PbomNode& node)
{
    return {node.Name().Text(), node.Product().Text()};
}

bool isOfAShortProduct(const PBOM& bom, const PbomNode& node)
{
    const auto product = bom.Products().Find(node.Product());
    return !product || !(*product)->IsCompleted();
}

std::optional<models::Standstill::ShortCrew> shortCrewOf(Placement& placement)
{
    const Ptr<Assignment> assignment = placement.ActivityAssignment();
    const std::optional<Assignment::Shortfall> shortfall = assignment ? assignment->FindShortfall() : std::nullopt;
    if (!shortfall)
        return std::nullopt;
    models::Standstill::ShortCrew crew{{}, shortfall->Wanted, shortfall->Held};
    if (placement.Parent)
        crew.Work = processOf(*placement.Parent);
    return crew;
}

/// The crew that a unit waits for, where its assignment holds fewer workers than the work wants at once: it waits
/// for them for good, and the engineer must learn how many are missing. A unit that waits while it chooses its work
/// has none in hand; then it is the first work of a product still short at its station whose crew is short.
std::optional<models::Standstill::ShortCrew> shortCrew(const PBOM& bom, Station& station, const WorkUnit& unit)
{
    if (const Ptr<Placement> placement = unit.WorkTargetPlacement())
        return shortCrewOf(*placement);
    for (const auto& [id, node] : bom.Nodes()) {
        if (!isOfAShortProduct(bom, *node))
            continue;
        const Ptr<const PlacementList> placements = node->GetPlacements(&station);
        if (!placements)
            continue;
        for (const auto& placement : *placements)
            if (std::optional<models::Standstill::ShortCrew> crew = shortCrewOf(*placement))
                return crew;
    }
    return std::nullopt;
}

/// Whether some process of a product still short that brings in parts of its own at the station has an order left
/// to bring them in for.
bool hasOrderForOwnParts(const BRBOM& book, Station& station)
{
    for (const auto& [id, node] : book.Pbom().Nodes()) {
        if (node->CreateParts().Items().IsEmpty() || !isOfAShortProduct(book.Pbom(), *node) ||
            !node->GetPlacements(&station))
            continue;
        if (book.GetPlanNextTargetOrderIndex(id, &station) >= 0)
            return true;
    }
    return false;
}

/// A unit told to wait for room in front waits for nothing where no order is left for the parts that its work brings
/// in itself: it is told so, too, when those parts are missing for want of an order, but it idles for want of work.
bool waitsForNoOrder(const BRBOM& book, Station& station, const WorkUnit& unit)
{
    return unit.Status() == StationStatusCode::Idling &&
           unit.WaitReason() == WaitReasonCode::NoFreeSpaceInFrontBuffer && !unit.WaitsForItsPartners() &&
           unit.PartnerStationsToFinish().IsEmpty() && !hasOrderForOwnParts(book, station);
}

/// A station is named once, for the first of its units that something holds up. A unit stopped for a work that it
/// would begin for ever waits for nothing, whatever it waited for before.
void addStation(models::Standstill& standstill, const BRBOM& book, Station& station, Ptr<const WorkUnit> stopped)
{
    for (const Ptr<WorkUnit>& unit : station.WorkUnits()) {
        if (!isHeldUp(*unit) || unit.Get() == stopped.Get() || waitsForNoOrder(book, station, *unit))
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = station.Name().Text();
        if (unit->Status() != StationStatusCode::Idling) {
            held.Hold = Hold::Status;
            held.Detail = statusName(unit->Status());
        } else {
            setAwaited(held, *unit);
            if (held.Hold == Hold::Workers)
                held.Crew = shortCrew(book.Pbom(), station, *unit);
        }
        return;
    }
}

/// A station is named once, for the first of its units that idles waiting for something; a crew that its work can
/// never gather is told as where the run stands still.
void addWaitingStation(models::Standstill& standstill, const BRBOM& book, Station& station)
{
    for (const Ptr<WorkUnit>& unit : station.WorkUnits()) {
        if (unit->Status() != StationStatusCode::Idling || !isHeldUp(*unit) || waitsForNoOrder(book, station, *unit))
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = station.Name().Text();
        setAwaited(held, *unit);
        if (held.Hold == Hold::Workers)
            held.Crew = shortCrew(book.Pbom(), station, *unit);
        return;
    }
}

/// Parts that a station still holds, received, worked or on their way out, those in the kanban stores beside it, which
/// keep them apart from its buffers, and the pieces of a drawn lot that stand in front of it; what none of its units
/// takes shows here.
void addHeldParts(models::Standstill& standstill, const CpnModel& model, const Station& station)
{
    const int parts = station.CountParts() + station.CountAgentParts({}) + model.CountPiecesToDraw(station);
    if (parts > 0)
        standstill.Held.push_back({station.Name().Text(), parts});
}

/// The pieces that one work of the process takes in front of its station: the parts it is given and those it brings
/// in itself, which a release may have turned into given ones.
int piecesOfOneWork(const PbomNode& node)
{
    const PartList& given = node.InputParts().Items();
    int pieces = 0;
    for (const Ref<Part>& part : given)
        pieces += part->Quantity;
    for (const Ref<Part>& part : node.CreateParts().Items()) {
        if (std::ranges::none_of(given, [&](const Ref<Part>& input) { return input->Id == part->Id; }))
            pieces += part->Quantity;
    }
    return pieces;
}

/// The orders still open for the process that only stations too small for it may take up: they wait there however
/// long the run goes on, though the process has a station with room for its work.
void addBoundOrders(models::Standstill::TooSmall& small, const BRBOM& book, const PbomNode& node,
                    const SlotSet<Symbol>& tooSmall)
{
    for (const Ref<PrdInstruction>& order : book.Plan().PrdInstructions()) {
        if (!order->HasChargeStations(node.Id()) || book.IsCompletedOrder(node.Id(), order->Position()))
            continue;
        const Ref<const ChargeStationSet> stations = order->GetChargeStations(node.Id());
        const bool boundThere = !stations->IsEmpty() && std::ranges::all_of(*stations, [&](const Ptr<Station>& at) {
            return tooSmall.Contains(at->Id());
        });
        if (!boundThere)
            continue;
        models::Standstill::BoundOrder bound{order->ProductName().Text(), order->InputSize(), {}};
        for (const Ptr<Station>& at : *stations)
            bound.Stations.push_back(at->Name().Text());
        small.Orders.push_back(std::move(bound));
    }
}

/// A process of a product still short whose parts for one work do not fit in front of some of its stations: those
/// stations can never start it, whatever comes.
void addTooSmall(models::Standstill& standstill, SlotSet<Symbol>& named, const BRBOM& book, const PbomNode& node)
{
    if (!isOfAShortProduct(book.Pbom(), node))
        return;
    const int pieces = piecesOfOneWork(node);
    models::Standstill::TooSmall small{node.Name().Text(), pieces, {}, {}};
    SlotSet<Symbol> tooSmall;
    for (const Ptr<Station>& station : node.RelatedStations()) {
        const int room = station->MinBufferSize();
        if (room < 0 || room >= pieces)
            continue;
        named.Add(station->Id());
        tooSmall.Add(station->Id());
        small.Stations.push_back({station->Name().Text(), room});
    }
    if (small.Stations.IsEmpty())
        return;
    if (small.Stations.Count() < node.RelatedStations().Count())
        addBoundOrders(small, book, node, tooSmall);
    standstill.TooSmallForOneWork.push_back(std::move(small));
}

/// A station that waits for parts with its front full: what it holds is not a whole work, and nothing more can come in,
/// as when a released lot has filled the room that the parts from elsewhere needed. A station too small for one work
/// has been named already, and one that only works for products that have met their goals holds up nothing.
void addFullFront(models::Standstill& standstill, const SlotSet<Symbol>& named, const SlotSet<Symbol>& needed,
                  const Station& station)
{
    const int room = station.MinBufferSize();
    if (room < 0 || station.CountInStockParts() < room || named.Contains(station.Id()) ||
        !needed.Contains(station.Id()))
        return;
    const bool waitsForParts = std::ranges::any_of(station.WorkUnits(), [](const Ptr<WorkUnit>& unit) {
        return unit->Status() == StationStatusCode::Idling &&
               (unit->WaitReason() == WaitReasonCode::InsufficientInputParts ||
                unit->WaitReason() == WaitReasonCode::NoInputLot);
    });
    if (waitsForParts)
        standstill.FullInFront.push_back({station.Name().Text(), station.CountInStockParts(), room});
}

/// The processes of products still short that give out nothing that comes to anything: their works, and those of the
/// processes before them, can never bring the goals nearer.
void addMakesNothing(models::Standstill& standstill, const PBOM& bom)
{
    for (const auto& [id, node] : bom.Nodes()) {
        if (!isOfAShortProduct(bom, *node) || !HandsOnNothing(bom, *node))
            continue;
        standstill.MakesNothing.push_back(processOf(*node));
    }
}

/// The stations that have a process of a product still short of its goal: only what holds one of them up keeps the
/// goals from being met.
SlotSet<Symbol> stationsOfShortProducts(const PBOM& bom)
{
    SlotSet<Symbol> stations;
    for (const auto& [id, node] : bom.Nodes())
        if (isOfAShortProduct(bom, *node))
            for (const Ptr<Station>& station : node->RelatedStations())
                stations.Add(station->Id());
    return stations;
}

/// A vehicle whose move has begun and that stands: it waits for a stretch of its way or a place to stop.
void addVehicle(models::Standstill& standstill, const TowTractor& tractor)
{
    const Ptr<CpnTransition> move = tractor.MoveTransition();
    if (!move || move->State() != CpnTransitionStateCode::Firing || tractor.IsMoving())
        return;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = tractor.Name().Text();
    held.Hold = Hold::Vehicle;
    held.Detail = tractor.OutputId().Text();
    if (tractor.WorkPoint().IsPresent())
        held.At = plainId(tractor.WorkPoint());
    for (const Symbol node : tractor.WaitNodes())
        held.WaitingFor.push_back(plainId(node));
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
    if (at.IsPresent())
        held.At = plainId(at);
    if (onItsWay && waitNodes)
        for (const Ptr<GraphNode> node : *waitNodes)
            held.WaitingFor.push_back(plainId(node->Id()));
}

/// The status in which a carrier stands at a station for good: loading, unloading or at work there; otherwise none.
template <class Code>
std::string_view standingStatus(Code status, Code working, Code loading, Code unloading, std::string_view name)
{
    return status == working || status == loading || status == unloading ? name : std::string_view();
}

/// A vehicle of a fleet that stands at the end of a cell, its move through it run out, until the place ahead of it
/// empties: the node that place is at, if any, and the vehicles that fill it.
struct HeldAtCellEnd
{
    Symbol Node;
    List<std::string> Ahead;
};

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

/// A vehicle of a fleet that stands on its way, loading, unloading or at work for good; at a period's end, only one
/// that stands on its way waits for something.
/// A kanban carrier that loads at a store until it has the parts of the store's first kanbans on board: it sets off
/// only then, however long the parts of the last of them are in coming.
bool addKanbansToLoad(models::Standstill& standstill, const AgentDevice& device, Symbol at)
{
    int kanbans = 0;
    for (const auto& [name, count] : device.LoadTargetKanbans())
        kanbans += std::max(count, 0);
    if (kanbans == 0)
        return false;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = device.Name().Text();
    held.Hold = Hold::KanbansToLoad;
    held.Detail = device.OutputId().Text();
    held.At = plainId(at);
    held.Wanted = kanbans;
    return true;
}

void addFleetVehicles(models::Standstill& standstill, CpnModel& model, const AgentDeviceManager& manager,
                      bool periodEnd)
{
    const SlotMap<Ptr<const AgentDevice>, HeldAtCellEnd> held = heldAtCellEnds(model, manager);
    for (const auto& [id, device] : manager.Devices()) {
        // Its work point is already the node it heads for, so only that is told.
        if (const Ptr<const HeldAtCellEnd> end = held.Find(device.Get())) {
            addCarrier(standstill, *device, true, {}, Symbol(), nullptr);
            if (end->Node.IsPresent())
                standstill.Waiting.back().WaitingFor.push_back(plainId(end->Node));
            standstill.Waiting.back().Ahead = end->Ahead;
            continue;
        }
        const DeviceStatusCode status = device->DeviceStatus();
        const Symbol at = device->WorkPoint().IsPresent() ? device->WorkPoint() : device->PreviousWorkPoint();
        if (!periodEnd && status == DeviceStatusCode::Loading && at.IsPresent() &&
            addKanbansToLoad(standstill, *device, at))
            continue;
        if (!periodEnd)
            addCarrier(standstill, *device, status == DeviceStatusCode::Moving,
                       standingStatus(status, DeviceStatusCode::Working, DeviceStatusCode::Loading,
                                      DeviceStatusCode::Unloading,
                                      models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(status)]),
                       at, nullptr);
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

/// A kanban carrier whose kanbans on board go to a post that none of its ways leads to from where it is: it drives
/// on with their parts for good, and the stations that wait for them wait in vain.
void addCarriersWithoutWay(models::Standstill& standstill, const KanbanManager& manager)
{
    for (const auto& [id, device] : manager.Devices()) {
        const Ref<CpnToken>& token = device->DeviceToken();
        if (!token || !token->Place())
            continue;
        List<Ptr<const AgentNode>> posts;
        for (const Ref<CpnToken>& kanban : device->LoadedKanbanPlace().Tokens()) {
            const Ptr<CpnTransition> to = kanban->RoutedTo();
            const Ptr<AgentUnit> unit = to ? to->Owner().As<AgentUnit>() : nullptr;
            if (unit && unit->Node().Place() && posts.IndexOf(&unit->Node()) < 0)
                posts.push_back(&unit->Node());
        }
        if (posts.IsEmpty())
            continue;
        const SlotSet<Ptr<const CpnPlace>> reached = placesReached(manager, *token->Place());
        models::Standstill::HeldUp held;
        for (const Ptr<const AgentNode> post : posts)
            if (!reached.Contains(post->Place()))
                held.WaitingFor.push_back(plainId(post->NodeId()));
        if (held.WaitingFor.IsEmpty())
            continue;
        held.Element = device->Name().Text();
        held.Hold = Hold::NoWayToPost;
        held.Detail = device->OutputId().Text();
        const Symbol at = device->WorkPoint().IsPresent() ? device->WorkPoint() : device->PreviousWorkPoint();
        if (at.IsPresent())
            held.At = plainId(at);
        held.Wanted = device->LoadedPartPlace().Count();
        standstill.Waiting.push_back(std::move(held));
    }
}

/// A plug-in vehicle with nothing to do, although the parts of one of its transports are ready for it: it sets off
/// only once there is room for its whole load where it is to put it down.
void addWaitingForRoom(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    const Ptr<List<Ptr<BasePlugInFunctionUnit>>> units = model.GetBasePlugInFunctionUnits(agent);
    if (!units || !agent.ActionSchedule().IsEmpty())
        return;
    for (const Ptr<BasePlugInFunctionUnit> unit : *units) {
        for (const Ref<AgentAction>& load : unit->AgentActions()) {
            const Ptr<AgentAction> unload = load->NextAgentAction.Get();
            if (load->AgentActionCode != AgentActionCode::Load || !unload ||
                unload->AgentActionCode != AgentActionCode::Unload || !model.CanExecuteLoadAction(agent, *load) ||
                model.CanExecuteUnloadAction(agent, *unload))
                continue;
            const Ptr<Station> station = model.GetPlaceStation(unload->WorkPoint);
            models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
            held.Element = agent.Name().Text();
            held.Hold = Hold::RoomForLoad;
            held.Detail = agent.OutputId().Text();
            held.At = station ? station->Name().Text() : plainId(unload->WorkPoint);
            for (const PlugInTransportWork& work : unload->TransportWorks)
                held.Wanted += CpnModel::LotCount(work);
            return;
        }
    }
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
    // One that ran flat on its way stands between nodes.
    if (agent.WorkPoint().IsPresent())
        held.At = plainId(agent.WorkPoint());
    return true;
}

void addPlugInVehicle(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    if (agent.IsPersonalAgentType() || addFlatVehicle(standstill, agent))
        return;
    const AgentStatusCode status = agent.Status();
    const Symbol at = agent.WorkPoint().IsPresent() ? agent.WorkPoint() : agent.PreviousWorkPoint();
    const bool onItsWay = agent.IsMoving();
    const std::string_view standing =
        onItsWay
            ? std::string_view()
            : standingStatus(status, AgentStatusCode::Working, AgentStatusCode::Loading, AgentStatusCode::Unloading,
                             models::AGENT_STATUS_NAMES[static_cast<std::size_t>(status) - 100]);
    addCarrier(standstill, agent, onItsWay, standing, at, &agent.WaitNodes());
    if (!onItsWay && standing.empty())
        addWaitingForRoom(standstill, model, agent);
}

/// A plug-in vehicle that stands on its way at a period's end, for nodes or stretches that others hold.
void addPlugInVehicleOnItsWay(models::Standstill& standstill, const BasePlugInAgent& agent)
{
    if (agent.IsPersonalAgentType() || addFlatVehicle(standstill, agent) || !agent.IsMoving() || !agent.WaitsOnItsWay())
        return;
    const Symbol at = agent.WorkPoint().IsPresent() ? agent.WorkPoint() : agent.PreviousWorkPoint();
    addCarrier(standstill, agent, true, {}, at, &agent.WaitNodes());
}

/// The largest number of free parts of the kanban's part that lie together at the station, of which a bin is filled.
int partsForABin(const KsController& controller, const KsKanban& kanban, const Station& station)
{
    const Ptr<const List<Symbol>> partIds = controller.GetPartIds(kanban.PartName());
    if (!partIds || !station.RoutedPlace())
        return 0;
    int most = 0;
    for (const Symbol partId : *partIds) {
        const Ptr<TokenList> tokens = station.RoutedPlace()->GetKeyTokens(partId);
        if (tokens)
            most = std::max(most, static_cast<int>(std::ranges::count_if(
                                      *tokens, [](const Ref<CpnToken>& token) { return !KsKanban::IsBound(*token); })));
    }
    return most;
}

/// A full bin that waits at the post of a station to be carried where its kanban leads, which has no room for the
/// whole of it: no worker sets off with it until there is. A production kanban travels with the bin it ordered.
void addBinWaitingForRoom(models::Standstill& standstill, const KsController& controller, const KsPostUnit& post)
{
    for (const Ref<CpnToken>& token : post.WaitTransportKanbanPlace().Tokens()) {
        const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
        if (!kanban || !kanban->ToStation() || token->IsMoving() || token->RoutedTo())
            continue;
        const Ptr<const KsKanban::TokenSet> bin = kanban->GetTargetPartTokens(*token);
        if (!bin || bin->IsEmpty())
            continue;
        const Station& to = *kanban->ToStation();
        SlotMap<Symbol, int> byPart;
        for (const Ref<CpnToken>& part : *bin)
            ++byPart.GetOrAdd(part->PartId());
        const bool fits = std::ranges::all_of(byPart, [&](const auto& entry) {
            return to.Buffer().HasFreeSpace(entry.first, entry.second, bin->Count());
        });
        if (fits)
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = controller.Name().Text();
        held.Hold = Hold::RoomForLoad;
        held.Detail = kanban->Id().Text();
        held.At = to.Name().Text();
        held.Wanted = bin->Count();
    }
}

/// The kanbans that wait at the station they take parts from until a full bin of them lies there; a bin that is
/// not full never goes. A full one that waits there to be carried away may find no room where it is to go.
void addUnfilledBins(models::Standstill& standstill, CpnModel& model)
{
    SlotSet<Ptr<const KsController>> systems;
    for (const auto& [id, worker] : model.Workers()) {
        const auto* carrier = dynamic_cast<const KsWorker*>(&*worker);
        if (!carrier || !systems.Add(&carrier->KsController()))
            continue;
        const KsController& controller = carrier->KsController();
        for (const auto& [station, post] : controller.PostUnits()) {
            for (const Ref<CpnToken>& token : post->InputedWithKanbanPlace().Tokens()) {
                const Ptr<KsKanban> kanban = controller.GetKanban(token->Name());
                if (!kanban || kanban->FromStation() != station)
                    continue;
                const int there = partsForABin(controller, *kanban, *station);
                if (there >= kanban->Number())
                    continue;
                models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
                held.Element = controller.Name().Text();
                held.Hold = Hold::FullBin;
                held.Detail = kanban->Id().Text();
                held.At = station->Name().Text();
                held.Wanted = kanban->Number();
                held.Held = there;
            }
            addBinWaitingForRoom(standstill, controller, *post);
        }
    }
}

/// A tractor with nothing to do, although the parts of one of its transports are ready for it: it sets off only once
/// there is room for its whole load where it is to put it down, which a load larger than the room there never finds.
void addTractorWaitingForRoom(models::Standstill& standstill, CpnModel& model, const TowTractor& tractor)
{
    if (!tractor.IsIdling() || tractor.LoadPartPlace()->Count() > 0)
        return;
    for (const Ptr<Activity> activity : tractor.Activities()) {
        if (!activity->IsTransportWork())
            continue;
        // Counting a load announces it to where it goes, so what earlier counts announced is forgotten first.
        for (const Ref<DeviceCommand>& command : activity->DeviceCmnds())
            if (const Ptr<Station> station = model.GetPlaceStation(command->WorkPlaceId());
                station && command->Task() == TaskCode::UNLOAD)
                station->InitializeUnloadParts();
        bool ready = false;
        Ptr<Station> full;
        for (const Ref<DeviceCommand>& command : activity->DeviceCmnds()) {
            const Ptr<Station> station = model.GetPlaceStation(command->WorkPlaceId());
            if (!station)
                continue;
            if (command->Task() == TaskCode::LOAD) {
                ready = station
                            ->IsSatisfyLoadPartCount(activity->PreviousProcessId(), activity->PostProcessId(),
                                                     command->Works())
                            .value_or(false);
                if (!ready)
                    break;
            } else if (command->Task() == TaskCode::UNLOAD && !full &&
                       !station->IsSatisfyInputCapacity(command->Works())) {
                full = station;
            }
        }
        if (!ready || !full)
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = tractor.Name().Text();
        held.Hold = Hold::RoomForLoad;
        held.Detail = tractor.OutputId().Text();
        held.At = full->Name().Text();
        held.Wanted = full->CountUnloadParts();
        return;
    }
}

/// The vehicles of fleets, the tractors and the plug-in vehicles that stand for good.
void addCarriers(models::Standstill& standstill, CpnModel& model)
{
    for (const auto& [id, tractor] : model.Tractors())
        addTractorWaitingForRoom(standstill, model, *tractor);
    for (const auto& [id, manager] : model.AgentDeviceManagers())
        addFleetVehicles(standstill, model, *manager, false);
    for (const auto& [id, manager] : model.KanbanManagers()) {
        addFleetVehicles(standstill, model, *manager, false);
        addCarriersWithoutWay(standstill, *manager);
    }
    for (const auto& [id, agent] : model.BasePlugInAgents())
        addPlugInVehicle(standstill, model, *agent);
    addUnfilledBins(standstill, model);
}

/// What a vehicle, a worker or a robot still has on board: parts that no station holds any more and none has yet.
void addCarriedParts(models::Standstill& standstill, const PremiseElement& carrier, const CpnPlace& load)
{
    const int parts = load.Count();
    if (parts > 0)
        standstill.Held.push_back({carrier.Name().Text(), parts, carrier.OutputId().Text()});
}

void addAllCarriedParts(models::Standstill& standstill, CpnModel& model)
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

/// The items of one line of the account, each worded by `word`, as "Waiting: A; B.", or nothing when there are none.
template <class Item, class Word>
std::string line(const std::string& heading, const List<Item>& items, Word word)
{
    if (items.IsEmpty())
        return "";
    std::string text = "\r\n" + heading + ": ";
    for (const Item& item : items)
        text += (&item == &items.front() ? "" : "; ") + word(item);
    return text + ".";
}

std::string processText(const models::Standstill::Process& process)
{
    return process.Product.empty() ? process.Name : process.Name + " of " + process.Product;
}

/// "1 part", "3 parts".
std::string partsText(int count)
{
    return std::to_string(count) + (count == 1 ? " part" : " parts");
}

std::string heldUpText(const models::Standstill::HeldUp& held)
{
    switch (held.Hold) {
    case Hold::Workers:
        if (held.Crew) {
            const std::string work = held.Crew->Work.Name.empty() ? "" : " for " + processText(held.Crew->Work);
            return held.Element + " waits for workers, " + std::to_string(held.Crew->Wanted) + " wanted at once" +
                   work + " and " + std::to_string(held.Crew->Held) + " assigned";
        }
        return held.Element + " waits for workers";
    case Hold::Parts:
        return held.Element + " waits for parts";
    case Hold::RoomInFront:
        return held.Element + " waits for room in front for its parts";
    case Hold::RoomBehind:
        return held.Element + " waits for room behind for its parts";
    case Hold::Tooling:
        return held.Element + " waits for a tooling";
    case Hold::ProductionKanban:
        return held.Element + " waits for a production kanban";
    case Hold::PartnersToJoin:
    case Hold::PartnersToFinish: {
        std::string stations;
        for (const std::string& station : held.WaitingFor)
            stations += (stations.empty() ? "" : &station == &held.WaitingFor.back() ? " and " : ", ") + station;
        return held.Element + " waits for its linked station" + (held.WaitingFor.Count() == 1 ? " " : "s ") + stations +
               (held.Hold == Hold::PartnersToJoin ? " to join" : " to finish");
    }
    case Hold::OtherWait:
        return held.Element + " waits for " + held.Detail;
    case Hold::Status:
        return held.Element + " stands in " + held.Detail;
    case Hold::VehicleInStatus:
        return held.Element + " " + held.Detail + " stands in " + held.Status +
               (held.At.empty() ? "" : " at " + held.At);
    case Hold::RoomForLoad:
        return held.Element + " " + held.Detail + " waits for room for " + std::to_string(held.Wanted) +
               (held.Wanted == 1 ? " part" : " parts") + " at " + held.At;
    case Hold::FullBin:
        return held.Element + " " + held.Detail + " waits for a full bin of " + std::to_string(held.Wanted) + " at " +
               held.At + ", which has " + (held.Held == 0 ? "none" : std::to_string(held.Held));
    case Hold::KanbansToLoad:
        return held.Element + " " + held.Detail + " waits at " + held.At + " for the parts of " +
               std::to_string(held.Wanted) + " more " + (held.Wanted == 1 ? "kanban" : "kanbans");
    case Hold::NoWayToPost: {
        std::string posts;
        for (const std::string& post : held.WaitingFor)
            posts += (posts.empty() ? "" : &post == &held.WaitingFor.back() ? " and " : ", ") + post;
        return held.Element + " " + held.Detail + " carries " + partsText(held.Wanted) + " for " + posts +
               ", to which none of its ways leads" + (held.At.empty() ? "" : " from " + held.At);
    }
    case Hold::FlatBattery:
        return held.Element + " " + held.Detail + " stands with a flat battery" +
               (held.At.empty() ? "" : " at " + held.At);
    case Hold::Vehicle:
        break;
    }
    std::string text = held.Element + " " + held.Detail + " stands on its way";
    if (!held.At.empty())
        text += " at " + held.At;
    std::string nodes;
    for (const std::string& node : held.WaitingFor)
        nodes += (nodes.empty() ? "" : ", ") + node;
    if (!nodes.empty())
        text += ", waiting for " + nodes;
    std::string ahead;
    for (const std::string& vehicle : held.Ahead)
        ahead += (ahead.empty() ? "" : ", ") + vehicle;
    if (!ahead.empty())
        text += ", waiting for " + ahead + " ahead of it to move on";
    return text;
}

std::string tooSmallText(const models::Standstill::TooSmall& small)
{
    std::string stations;
    for (const models::Standstill::Room& room : small.Stations) {
        const bool first = &room == &small.Stations.front();
        const bool last = &room == &small.Stations.back();
        stations += (first ? room.Station + " has room for " : (last ? " and " : ", ") + room.Station + " for ") +
                    std::to_string(room.Parts);
    }
    std::string text = small.Process + " takes " + partsText(small.Pieces) + " at once, but " + stations;
    for (const models::Standstill::BoundOrder& order : small.Orders) {
        std::string at;
        for (const std::string& station : order.Stations)
            at += (at.empty() ? "" : " or ") + station;
        text += ", and an order of " + std::to_string(order.Quantity) + " " + order.Product +
                " may be worked only at " + at;
    }
    return text;
}

} // namespace

models::Standstill DescribeStandstill(CpnModel& model, double clock)
{
    models::Standstill standstill;
    standstill.Time = clock;
    addShortProducts(standstill, model.Pbom());
    const Ptr<const WorkUnit> stopped = model.EndlessWorkFound() ? model.EndlessWorkFound()->Unit : nullptr;
    for (const auto& [id, station] : model.WorkStations())
        addStation(standstill, model.EngineeringBom(), *station, stopped);
    for (const auto& [id, station] : model.SyncStations())
        addStation(standstill, model.EngineeringBom(), *station, stopped);
    for (const auto& [id, tractor] : model.Tractors())
        addVehicle(standstill, *tractor);
    addCarriers(standstill, model);
    for (const auto& [id, station] : model.WorkStations())
        addHeldParts(standstill, model, *station);
    for (const auto& [id, station] : model.SyncStations())
        addHeldParts(standstill, model, *station);
    addAllCarriedParts(standstill, model);
    SlotSet<Symbol> tooSmall;
    for (const auto& [id, node] : model.Pbom().Nodes())
        addTooSmall(standstill, tooSmall, model.EngineeringBom(), *node);
    const SlotSet<Symbol> needed = stationsOfShortProducts(model.Pbom());
    for (const auto& [id, station] : model.WorkStations())
        addFullFront(standstill, tooSmall, needed, *station);
    for (const auto& [id, station] : model.SyncStations())
        addFullFront(standstill, tooSmall, needed, *station);
    return standstill;
}

std::string StandstillText(const models::Standstill& standstill)
{
    using Standstill = models::Standstill;
    std::string text =
        standstill.Endless
            ? "The run was stopped at " + NumberText(standstill.Time) +
                  " s, before its goals were met: " + standstill.Endless->Station + " would begin " +
                  processText(standstill.Endless->Work) +
                  " again and again without the clock moving on, since it takes no time and comes to nothing."
        : standstill.PeriodEnded
            ? "The period ended at " + NumberText(standstill.Time) + " s, before the run's goals were met."
            : "The run came to a standstill at " + NumberText(standstill.Time) +
                  " s, before its goals were met: nothing that could still happen was left.";
    // Goals not met is a line even when, oddly, no product is named.
    text += "\r\nGoals not met: ";
    for (const Standstill::Shortfall& product : standstill.GoalsNotMet)
        text += (&product == &standstill.GoalsNotMet.front() ? "" : "; ") + product.Product + " " +
                std::to_string(product.Made) + " of " + std::to_string(product.Goal);
    text += ".";
    text += line(standstill.PeriodEnded ? "Waiting at the end" : "Waiting", standstill.Waiting, heldUpText);
    text += line("Parts held", standstill.Held, [](const Standstill::PartsHeld& held) {
        return held.Vehicle.empty() ? held.Station + " " + std::to_string(held.Parts)
                                    : held.Station + " " + held.Vehicle + " carries " + std::to_string(held.Parts);
    });
    text += line("Too small for one work", standstill.TooSmallForOneWork, tooSmallText);
    // Only a release or a starting stock, which come in whole, puts more in front than the room; the engineer must
    // learn that it was they that filled it.
    text += line("Full in front", standstill.FullInFront, [](const Standstill::FullFront& full) {
        const std::string held = full.Station + " holds " + partsText(full.Held) + " in front, ";
        if (full.Held > full.Room)
            return held + "more than its room for " + std::to_string(full.Room) +
                   ", as a release or a starting stock is put there whole; the parts that its next work still takes "
                   "find no room";
        return held + "where it has room for " + std::to_string(full.Room) + ", but not all that its next work takes";
    });
    if (!standstill.MakesNothing.IsEmpty()) {
        std::string nothing;
        for (const Standstill::Process& process : standstill.MakesNothing)
            nothing += (nothing.empty() ? "" : "; ") + processText(process);
        text += standstill.MakesNothing.Count() == 1
                    ? "\r\nMakes nothing: " + nothing +
                          ", which gives out no product and no part that a later process takes: give it a production "
                          "above 0, and the line to the next process a quantity above 0."
                    : "\r\nProcesses that make nothing: " + nothing +
                          ", which give out no product and no part that a later process takes: give each a production "
                          "above 0, and the line to its next process a quantity above 0.";
    }
    return text;
}

models::Standstill DescribePeriodEnd(CpnModel& model, double clock)
{
    models::Standstill standstill;
    standstill.Time = clock;
    standstill.PeriodEnded = true;
    addShortProducts(standstill, model.Pbom());
    // A unit that works, rests or is out of hours when the period ends was on its way; one that waits for something,
    // like a vehicle that stands on its way, says what the factory lacked.
    for (const auto& [id, station] : model.WorkStations())
        addWaitingStation(standstill, model.EngineeringBom(), *station);
    for (const auto& [id, station] : model.SyncStations())
        addWaitingStation(standstill, model.EngineeringBom(), *station);
    for (const auto& [id, tractor] : model.Tractors())
        addVehicle(standstill, *tractor);
    for (const auto& [id, manager] : model.AgentDeviceManagers())
        addFleetVehicles(standstill, model, *manager, true);
    for (const auto& [id, manager] : model.KanbanManagers()) {
        addFleetVehicles(standstill, model, *manager, true);
        addCarriersWithoutWay(standstill, *manager);
    }
    for (const auto& [id, agent] : model.BasePlugInAgents())
        addPlugInVehicleOnItsWay(standstill, *agent);
    // A station too small for one work never starts it, however long the run had gone on.
    SlotSet<Symbol> tooSmall;
    for (const auto& [id, node] : model.Pbom().Nodes())
        addTooSmall(standstill, tooSmall, model.EngineeringBom(), *node);
    return standstill;
}

models::Standstill DescribeEndlessWork(CpnModel& model, const CpnModel::EndlessWork& work)
{
    models::Standstill standstill = DescribeStandstill(model, work.Time);
    const Ptr<PbomNode> node = model.Pbom().Item(work.Process);
    standstill.Endless = {work.Station.Text(),
                          node ? processOf(*node) : models::Standstill::Process{work.Process.Text(), ""}};
    addMakesNothing(standstill, model.Pbom());
    return standstill;
}

} // namespace quorvik::engine
