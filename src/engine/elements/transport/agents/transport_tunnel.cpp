#include "engine/elements/transport/agents/transport_tunnel.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_model.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/support/collection_tools.h"

#include <algorithm>
#include <cmath>

namespace quorvik::engine {

namespace {

/// A part arrives this much early rather than in an event of its own.
constexpr double ARRIVAL_TOLERANCE = 0.00001;
/// Positions are not brought up to date for less than this many seconds.
constexpr double POSITION_TOLERANCE = 0.0001;

void carry(const Ref<CpnToken>& token, CpnInpArc& from, CpnOutArc& to)
{
    from.AddTarget(token);
    to.AddTarget(token);
    token->StartMove();
}

void assignOrder(PartInfo& part, int orderIndex, const BRBOM& book)
{
    part.SetOrderId(book.GetPlanedOrderId(orderIndex), orderIndex, book.IsRushProduct(part.PostProcess(), orderIndex));
}

} // namespace

TransportTunnel::TransportTunnel(Symbol id, Symbol name, CpnModel& model)
    : PremiseElement(id, name, id, ElementType::Tunnel, model)
{
}

TransportTunnel::TransportTunnel(const TransportTunnel& source, CpnModel& model)
    : PremiseElement(source, model), _evaluatedTime(source._evaluatedTime)
{
}

TransportTunnel& TransportTunnel::Clone(CpnModel& model) const
{
    return *model.Make<TransportTunnel>(*this, model);
}

const GuardTable& TransportTunnel::Guards() const
{
    static const GuardTable guards{
        {"StartMovingGuard", &TransportTunnel::StartMovingGuard},
        {"PostStartMovingGuard", &TransportTunnel::PostStartMovingGuard},
        {"EndMovingGuard", &TransportTunnel::EndMovingGuard},
    };
    return guards;
}

void TransportTunnel::BuildNet()
{
    CpnTransition& start = AddTransition("StartMovingGuard", "PostStartMovingGuard");
    CpnTransition& end = AddTransition("EndMovingGuard");
    // The places have no location, so each part in them has one of its own to move.
    CpnPlace& moving = AddPlace(nullptr);
    CpnPlace& arrived = AddPlace(nullptr);
    AddInputArc(0, moving, end);
    AddOutputArc(0, start, moving);
    AddOutputArc(1, end, arrived);

    moving.SetTypeCode(CpnPlaceTypeCode::ProductPlace);
    arrived.SetTypeCode(CpnPlaceTypeCode::ProductPlace);

    // Both ends are joined to most stations of the plant, so they look only at the arcs that parts have come for.
    start.CreateTargetArcs();
    arrived.CreateTargetArcs();

    // Parts move before anything else happens at the same instant.
    start.SetOrder(TIMER_LANE);
    end.SetOrder(TIMER_LANE);
}

void TransportTunnel::ConnectInputArc(CpnPlace& routedPlace)
{
    connect(routedPlace, TransitionAt(TRANS_STARTMOVE));
}

void TransportTunnel::ConnectOutputArc(CpnTransition& receive)
{
    connect(PlaceAt(PLACE_ARRIVED), receive);
}

void TransportTunnel::connect(CpnPlace& place, CpnTransition& transition)
{
    if (!place.GetOutArc(transition.Name()))
        AddInputArc(Symbol(fmt::format("{}.inarc.{}", place.OwnerKey(), transition.Owner()->Id())), place, transition);
}

CpnGuardCode TransportTunnel::StartMovingGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    if (_movingTokens.IsEmpty())
        _evaluatedTime = now;

    for (const Ptr<CpnInpArc> arc : *transition.TargetArcs()) {
        if (hasEnableStartMovingParts(transition, *arc->Place(), now)) {
            transition.SetFiringTime(now, 0.0);
            return CpnGuardCode::EnableStartFiring;
        }
    }
    return CpnGuardCode::DisableStartFiring;
}

CpnGuardCode TransportTunnel::PostStartMovingGuard(CpnTransition& transition, double now)
{
    CpnOutArc& outArc = transition.OutArc(0);
    // A station at which parts stay behind is looked at again in every evaluation.
    SlotSet<Ptr<CpnInpArc>>& arcs = *transition.TargetArcs();
    for (const Ptr<CpnInpArc> arc : arcs)
        selectEnableStartMovingParts(transition, *arc, outArc, now);
    updateTargetArcs(arcs);

    transition.SetState(CpnTransitionStateCode::Waiting);
    return CpnGuardCode::EnableFinishFiring;
}

void TransportTunnel::updateTargetArcs(SlotSet<Ptr<CpnInpArc>>& arcs)
{
    for (const Ptr<CpnInpArc> arc : _removeInpArcs)
        arcs.Remove(arc);
    _removeInpArcs.clear();
}

CpnGuardCode TransportTunnel::EndMovingGuard(CpnTransition& transition, double now)
{
    // The counts differ while the kernel is still bringing departing parts in.
    if (transition.IsFiring() || _movingTokens.IsEmpty() ||
        PlaceAt(PLACE_MOVING).Tokens().Count() != _movingTokens.Count())
        return CpnGuardCode::DisableStartFiring;

    CpnInpArc& arc = transition.InpArc(0);
    while (!_movingTokens.IsEmpty() && _movingTokens.front().ArrivalTime - now <= ARRIVAL_TOLERANCE)
        carry(_movingTokens.TakeFirst().Token, arc, transition.OutArc(0));

    if (!_movingTokens.IsEmpty())
        Model().WaitUntil(transition, _movingTokens.front().ArrivalTime);
    return arc.HasTarget() ? CpnGuardCode::EnableStartFiring : CpnGuardCode::DisableStartFiring;
}

void TransportTunnel::SetToTargetStationActivity()
{
    for (const Ptr<Station> station : _reservePlaces)
        Model().ActManager().SetStationActivity(*station);
    _reservePlaces.Clear();
}

void TransportTunnel::EvaluatePart(double time, bool& changed)
{
    if (_movingTokens.IsEmpty() || std::abs(time - _evaluatedTime) < POSITION_TOLERANCE)
        return;

    for (const Trip& trip : _movingTokens) {
        const double elapsed = time - std::max(_evaluatedTime, trip.Token->InputTime());
        if (elapsed <= POSITION_TOLERANCE)
            continue;
        CpnLocation& location = *trip.Token->Location();
        location.SetX(location.X() + elapsed * trip.MoveUnitX);
        location.SetY(location.Y() + elapsed * trip.MoveUnitY);
        changed = true;
    }
    _evaluatedTime = time;
}

bool TransportTunnel::hasEnableStartMovingParts(CpnTransition& transition, CpnPlace& place, double now)
{
    Station& station = *place.Owner()->AsStation();
    beginPass();
    for (const Ref<CpnToken>& token : place.Tokens()) {
        if (isSkipped(*token))
            continue;
        // A part whose goals are all down or full is refused at once, without its station's tables being searched.
        const HeldRoute& route = heldRoute(place, station, *token);
        if (!token->PartItem()->PostProcess().IsEmpty() && !isRefusedEverywhere(route, transition, *token, now) &&
            station.HasEnablePartRouting(*token, now, transition))
            return true;
        if (tryHoldBackScheduledLot(*token))
            continue;
        if (route.HasOtherHop && station.IsEnabledSelectRouting(*token, now, transition))
            return true;

        _disableParts.Add(token->Name());
        if (hasTriedEveryPart(place))
            break;
    }
    return false;
}

const TransportTunnel::HeldRoute& TransportTunnel::heldRoute(const CpnPlace& place, const Station& station,
                                                             const CpnToken& token)
{
    HeldRoute& route = _heldRoutes.GetOrAdd(&place);
    const PartInfo& part = *token.PartItem();
    if (route.PartId == token.Name() && route.PreProcess == part.PreProcess() &&
        route.PostProcess == part.PostProcess() &&
        (!route.Control || route.Control->RoutingChanges() == route.RoutingChanges) &&
        (!route.Receiver || route.Receiver->InputTableChanges() == route.ReceiverChanges))
        return route;

    route = HeldRoute{.PartId = token.Name(), .PreProcess = part.PreProcess(), .PostProcess = part.PostProcess()};
    route.Control = station.GetRoutingControl(part.PreProcess());
    if (route.Control) {
        route.Routings = route.Control->GetRoutings(part.PostProcess());
        route.RoutingChanges = route.Control->RoutingChanges();
    }
    route.Receiver = Model().EngineeringBom().Pbom().Item(part.PostProcess());
    if (route.Receiver) {
        route.ReceiverChanges = route.Receiver->InputTableChanges();
        route.Transport = route.Receiver->GetInputPartRequirementInfo(part.PreProcess(), token.Name());
    }
    // Only a hop to another process than the part's own is tried when its own fails.
    const auto hops = station.GetPartProcTable(token.Name());
    route.HasOtherHop =
        hops && std::ranges::any_of(*hops, [&](const ProcessPair& hop) { return hop.Next != token.ProcessId(); });
    return route;
}

bool TransportTunnel::isRefusedEverywhere(const HeldRoute& route, CpnTransition& transition, const CpnToken& token,
                                          double now)
{
    // As the order book tells whether the transport is complete.
    const bool isTransportComplete = route.Transport && route.Transport->IsCompleted();
    return route.Routings && route.Control->RefusesAtEveryGoal(transition, *route.Routings, token.Name(),
                                                               route.PostProcess, isTransportComplete, now);
}

void TransportTunnel::selectEnableStartMovingParts(CpnTransition& transition, CpnInpArc& inArc, CpnOutArc& outArc,
                                                   double now)
{
    const CpnPlace& place = *inArc.Place();
    Station& station = *place.Owner()->AsStation();
    beginPass();

    bool haveAllLeft = true;
    for (const Ref<CpnToken>& token : place.Tokens()) {
        if (isSkipped(*token)) {
            haveAllLeft = false;
            continue;
        }

        const int orderIndexBefore = token->PartItem()->OrderIndex();
        if (const Ptr<Routing> routing = selectTransportActivity(*token, now, station)) {
            recordTargetStation(*token, *routing->GoalStation, orderIndexBefore);
            depart(token, station, *routing, now);
            carry(token, inArc, outArc);
            continue;
        }

        haveAllLeft = false;
        waitSatisfyRoutingCondition(transition, *token, station, now);
        // The arc stays: the place is looked at again in the next evaluation.
        if (hasTriedEveryPart(place))
            return;
    }
    if (haveAllLeft)
        _removeInpArcs.push_back(&inArc);
}

void TransportTunnel::waitSatisfyRoutingCondition(CpnTransition& transition, const CpnToken& token, Station& from,
                                                  double now)
{
    const PartInfo& part = *token.PartItem();
    if (const Ptr<RoutingControl> control = from.GetRoutingControl(part.PreProcess()))
        control->WaitSatisfyTunnelRoutingCondition(transition, part.PostProcess(), now);
}

bool TransportTunnel::isEnabledTransportLotOfPart(Symbol partName, int orderIndex) const
{
    const Ptr<const SlotSet<int>> heldOrders = _disableLotsOfParts.Find(partName);
    return !heldOrders || !heldOrders->Contains(orderIndex);
}

void TransportTunnel::beginPass()
{
    _disableParts.Clear();
    _disableLotsOfParts.Clear();
}

bool TransportTunnel::isSkipped(const CpnToken& token) const
{
    // A part that a worker or an agent is loading lies in its place until that is done.
    return token.IsMoving() || _disableParts.Contains(token.Name()) ||
           !isEnabledTransportLotOfPart(token.Name(), token.PartItem()->OrderIndex());
}

bool TransportTunnel::hasTriedEveryPart(const CpnPlace& place) const
{
    return _disableParts.Count() == place.KeyTokenTable().Count();
}

/// A part of a scheduled order waits for its own route instead of looking for another.
bool TransportTunnel::tryHoldBackScheduledLot(const CpnToken& token)
{
    const PartInfo& part = *token.PartItem();
    const Symbol processId = part.PostProcess().IsEmpty() ? part.PreProcess() : part.PostProcess();
    if (processId.IsEmpty() || !Model().EngineeringBom().IsScheduledOrder(processId, part.OrderIndex()))
        return false;
    _disableLotsOfParts.GetOrAdd(token.Name()).Add(part.OrderIndex());
    return true;
}

/// The way to the part's next process or else, with the part booked over to it, to another process that takes it.
Ptr<Routing> TransportTunnel::selectTransportActivity(CpnToken& token, double now, Station& from)
{
    Ptr<Routing> routing;
    if (const PartInfo& part = *token.PartItem(); !part.PostProcess().IsEmpty())
        routing =
            from.GetTargetTransportRoute(token.Name(), part.PreProcess(), part.PostProcess(), part.OrderIndex(), now);
    if (!routing) {
        if (tryHoldBackScheduledLot(token))
            return nullptr;
        routing = from.SelectTargetTransportProcess(now, token);
        if (!routing) {
            _disableParts.Add(token.Name());
            return nullptr;
        }
    }

    Station& goal = *routing->GoalStation;
    token.SetRoutedTo(nullptr);
    goal.AddRoutedPart(token);

    // Read again: choosing another process may have moved the part to other processes and another order.
    BRBOM& book = Model().EngineeringBom();
    PartInfo& part = *token.PartItem();
    int countedOrder = part.OrderIndex();
    if (countedOrder < 0) {
        countedOrder = book.GetPlanNextTargetOrderIndex(part.PostProcess(), goal);
        if (countedOrder > 0)
            assignOrder(part, countedOrder, book);
    }
    book.CountUpTransportedCount(part.PreProcess(), part.PostProcess(), token.Name(), countedOrder);
    return routing;
}

/// Enters the goal in the order book. `orderIndexBefore` is what the part had before it was routed; one that had
/// none joins the order that the goal serves next, whatever it was given meanwhile.
void TransportTunnel::recordTargetStation(CpnToken& token, Station& goal, int orderIndexBefore)
{
    BRBOM& book = Model().EngineeringBom();
    PartInfo& part = *token.PartItem();
    int orderIndex = orderIndexBefore;
    if (orderIndex < 0) {
        orderIndex = book.GetPlanNextTargetOrderIndex(part.PostProcess(), goal);
        assignOrder(part, orderIndex, book);
    }
    book.UpdateTargetStationsOfInstruction(part.PostProcess(), orderIndex, goal);
}

void TransportTunnel::depart(const Ref<CpnToken>& token, Station& from, const Routing& routing, double now)
{
    token->SetInputTime(now);
    token->PartItem()->AddOutputHistory(now);

    const double arrivalTime = calculateArriveTime(*token, routing);
    _movingTokens.InsertAt(binarySearch(arrivalTime), {token, arrivalTime, routing.MoveUnitX, routing.MoveUnitY});

    CpnModel& model = Model();
    model.SetIsOutputTime(true);
    model.SetOutputStatusStations(from);
    _reservePlaces.Add(from);
    model.OutputIndirectCostData(*token, now, CostPhase::Load);
}

double TransportTunnel::calculateArriveTime(const CpnToken& token, const Routing& routing)
{
    return routing.MoveTime > 0 ? token.InputTime() + routing.MoveTime : token.InputTime();
}

int TransportTunnel::binarySearch(double arrivalTime) const
{
    return Tools::InsertionIndex(_movingTokens, arrivalTime, [](const Trip& trip) { return trip.ArrivalTime; });
}

} // namespace quorvik::engine
