#include "engine/elements/transport/agents/transport_tunnel.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/passed_over_parts.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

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

void assignOrder(CpnToken& token, int orderIndex, const BRBOM& book)
{
    PartInfo& part = *token.PartItem();
    part.SetOrderId(book.GetPlanedOrderId(orderIndex), orderIndex, book.IsRushProduct(part.PostProcess(), orderIndex));
    token.NoteChange();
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
        {"EndMovingGuard", &TransportTunnel::EndMovingGuard, NamedGuard::IdleWhileFirstInputEmpty()},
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
    // The tunnel holds any number of parts, and with none under way the end of a move has nothing to carry.
    AddOutputArc(1, end, arrived).SetRoomOfNoUse();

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

bool TransportTunnel::isKnownToKeepEveryPart(const CpnTransition& transition) const
{
    return _heldFlags.SetCount() == _walk.Count() && transition.TargetAdditions() == _walkAdditions &&
           transition.TargetArcs()->Count() == _walk.Count() &&
           Model().EngineeringBom().Plan().LotChanges() == _lotChanges;
}

CpnGuardCode TransportTunnel::StartMovingGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    if (_movingTokens.IsEmpty())
        _evaluatedTime = now;
    if (isKnownToKeepEveryPart(transition))
        return CpnGuardCode::DisableStartFiring;

    // Flags are cleared as soon as what they rest on changes, but the orders made lot orders are counted.
    noteLotChanges();
    // Only the steps of the walk are flagged, so where as many flags are set as there are steps, every station is known
    // to keep its parts, as at most asks, and no step need be looked at.
    const List<HeldWalk>& walk = heldWalk(transition);
    if (_heldFlags.SetCount() == walk.Count())
        return CpnGuardCode::DisableStartFiring;
    // Steps and flags are added only as the walk is made, so both keep their places while it goes on: they are walked
    // without checks.
    for (const HeldWalk& step : std::span(walk.data(), walk.size())) {
        if (_heldFlags.IsSet(step.Slot))
            continue;
        if (hasEnableStartMovingParts(transition, step, now)) {
            transition.SetFiringTime(now, 0.0);
            return CpnGuardCode::EnableStartFiring;
        }
        noteLotChanges();
    }
    return CpnGuardCode::DisableStartFiring;
}

CpnGuardCode TransportTunnel::PostStartMovingGuard(CpnTransition& transition, double now)
{
    CpnOutArc& outArc = transition.OutArc(0);
    // A station at which parts stay behind is looked at again in every evaluation.
    noteLotChanges();
    const List<HeldWalk>& walk = heldWalk(transition);
    for (const HeldWalk& step : std::span(walk.data(), walk.size())) {
        if (!_heldFlags.IsSet(step.Slot)) {
            selectEnableStartMovingParts(transition, step, outArc, now);
            noteLotChanges();
        }
    }
    updateTargetArcs(*transition.TargetArcs());

    transition.SetState(CpnTransitionStateCode::Waiting);
    return CpnGuardCode::EnableFinishFiring;
}

void TransportTunnel::updateTargetArcs(SlotSet<Ptr<CpnInpArc>>& arcs)
{
    for (const Ptr<CpnInpArc> arc : _removeInpArcs) {
        arcs.Remove(arc);
        _walk.RemoveIf([&](const HeldWalk& step) {
            if (step.Arc != arc)
                return false;
            _heldFlags.Clear(step.Slot);
            return true;
        });
    }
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

int TransportTunnel::slotOf(const CpnInpArc& arc)
{
    if (const Ptr<const int> known = _arcSlots.Find(&arc))
        return *known;
    const int slot = _records.Count();
    _records.emplace_back();
    _heldFlags.AddFlag();
    _arcSlots.Set(&arc, slot);
    return slot;
}

const List<TransportTunnel::HeldWalk>& TransportTunnel::heldWalk(CpnTransition& transition)
{
    const SlotSet<Ptr<CpnInpArc>>& arcs = *transition.TargetArcs();
    if (const int additions = transition.TargetAdditions(); additions != _walkAdditions) {
        // The arcs added go in at their places in the set, when the transition has listed every one.
        const List<Ptr<CpnInpArc>>& added = transition.AddedTargets();
        if (_walkAdditions < 0 || additions - _walkAdditions != added.Count() || !addToWalk(arcs, added))
            remakeWalk(transition);
        transition.ForgetAddedTargets();
        _walkAdditions = additions;
    }
    // The tunnel takes its arcs out of the walk as it takes them out of the set; others would leave it longer.
    if (arcs.Count() != _walk.Count())
        remakeWalk(transition);
    return _walk;
}

bool TransportTunnel::addToWalk(const SlotSet<Ptr<CpnInpArc>>& arcs, const List<Ptr<CpnInpArc>>& added)
{
    for (const Ptr<CpnInpArc> arc : added) {
        const int setSlot = arcs.SlotOf(arc);
        if (setSlot < 0)
            return false;
        const auto at = std::ranges::lower_bound(_walk, setSlot, {}, &HeldWalk::SetSlot);
        if (at != _walk.end() && at->SetSlot == setSlot) {
            if (at->Arc != arc)
                return false;
            continue;
        }
        _walk.insert(at, {arc, slotOf(*arc), setSlot});
    }
    return true;
}

void TransportTunnel::remakeWalk(CpnTransition& transition)
{
    transition.KeepAddedTargets();
    const SlotSet<Ptr<CpnInpArc>>& arcs = *transition.TargetArcs();
    for (const HeldWalk& step : _walk)
        if (!arcs.Contains(step.Arc))
            _heldFlags.Clear(step.Slot);
    _walk.clear();
    for (const Ptr<CpnInpArc> arc : arcs)
        _walk.push_back({arc, slotOf(*arc), arcs.SlotOf(arc)});
}

void TransportTunnel::noteLotChanges()
{
    const int changes = Model().EngineeringBom().Plan().LotChanges();
    if (changes == _lotChanges)
        return;
    _lotChanges = changes;
    _heldFlags.ClearAll();
}

void TransportTunnel::watchHeldPlace(int slot, const CpnPlace& place)
{
    const HeldPlace& held = _records[slot].Held;
    // The place's own watch tells of every change of its parts, and of the parts walked: the rest of the station is
    // not read.
    place.Owner()->PlaceWatch(place).Add(_heldFlags, slot);
    const TokenList& tokens = place.Tokens();
    for (int index = 0; index < held.WalkedCount; ++index)
        tokens[index]->Watch();
    held.Control->Watch().Add(_heldFlags, slot);
    if (held.Receiver)
        held.Receiver->InputWatch().Add(_heldFlags, slot);
    for (int index = 0; index < held.GoalCount; ++index)
        held.Goals[index].Goal->Watch().Add(_heldFlags, slot);
    for (int index = 0; index < held.LinkCount; ++index)
        held.Links[index].Notifier->ReleaseWatch().Add(_heldFlags, slot);
    _heldFlags.Set(slot);
}

bool TransportTunnel::hasEnableStartMovingParts(CpnTransition& transition, const HeldWalk& step, double now)
{
    CpnPlace& place = *step.Arc->Place();
    PlaceRecord& record = _records[step.Slot];
    if (isStillHeld(record, place, true)) {
        watchHeldPlace(step.Slot, place);
        return false;
    }
    if (const std::optional<bool> isKept = waitsAgainWhileHeld(record, place, transition, now)) {
        if (isKept.value())
            watchHeldPlace(step.Slot, place);
        return false;
    }
    record.Held.IsKnown = false;

    Station& station = *place.Owner()->AsStation();
    beginPass();
    // Whether the pass can be kept: it looks at one part alone, which every goal refuses at once.
    bool isKeepable = true;
    bool hasLooked = false;
    int walked = 0;
    int looked = -1;
    bool walkedAll = true;
    Ptr<const CpnWaitRecord> wait;
    for (const Ref<CpnToken>& token : place.Tokens()) {
        ++walked;
        if (isSkipped(*token))
            continue;
        isKeepable = isKeepable && !hasLooked;
        hasLooked = true;
        looked = walked - 1;
        // A part whose goals are all down or full is refused at once, without its station's tables being searched.
        const HeldRoute& route = heldRoute(record.Route, station, *token);
        const bool hasNextProcess = !token->PartItem()->PostProcess().IsEmpty();
        // The routings found open and willing here are not asked so again by the part's routing.
        Ptr<const List<Ref<Routing>>> receiving;
        const bool isRefused = hasNextProcess && isRefusedEverywhere(route, transition, *token, now, receiving, wait);
        // The goal found is kept for the choice of the firing that this guard starts.
        if (hasNextProcess && !isRefused && station.HasEnablePartRouting(*token, now, transition, true, receiving))
            return true;
        isKeepable = isKeepable && isRefused;
        if (tryHoldBackScheduledLot(*token)) {
            isKeepable = false;
            continue;
        }
        // A part that keeps to its own hop is refused on the others without anything being asked or registered.
        if (route.HasOtherHop && !station.StaysWithItsOrder(*token)) {
            isKeepable = false;
            if (station.IsEnabledSelectRouting(*token, now, transition))
                return true;
        }

        PassOver(station, *token, _disableParts, _disableLotsOfParts);
        if (hasTriedEveryPart(place)) {
            walkedAll = false;
            break;
        }
    }
    if (isKeepable && hasLooked) {
        keepHeldPlace(record, place, walked, looked, walkedAll, wait);
        if (record.Held.IsKnown)
            watchHeldPlace(step.Slot, place);
    }
    return false;
}

void TransportTunnel::keepHeldPlace(PlaceRecord& record, const CpnPlace& place, int walked, int looked, bool walkedAll,
                                    Ptr<const CpnWaitRecord> wait)
{
    // A round robin sends the part to its next goal without asking it. A goal of another kind, or with a condition
    // that is waited for, leaves the wait untrusted.
    const HeldRoute& route = record.Route;
    RoutingControl& control = *route.Control;
    if (walked > HeldPlace::MAX_WALKED || control.Type() == RoutingControl::RoutingType::RoundRobin ||
        route.Routings->Count() > HeldPlace::MAX_GOALS)
        return;
    HeldPlace& held = record.Held;
    held.GoalCount = 0;
    for (const Ref<Routing>& routing : *route.Routings) {
        Station& goal = *routing->GoalStation;
        if (!goal.CountsReceptionChanges())
            return;
        held.Goals[held.GoalCount++] = {&goal, goal.ReceptionChanges(), goal.UnitOrderChanges()};
    }

    const TokenList& tokens = place.Tokens();
    // The part looked at: a part passed over, such as one being loaded, may have been walked after it.
    const PartInfo& part = *tokens[looked]->PartItem();
    // Whether the lot is held back for a scheduled order is read from the order each time, unless it is no lot.
    const Ptr<const PrdInstruction> order = Model().EngineeringBom().Plan().Item(part.OrderIndex());
    if (order && order->IsLot())
        return;
    if (!wait || wait->Links.Count() > HeldPlace::MAX_LINKS)
        return;
    held.LinkCount = 0;
    for (const CpnWaitRecord::Link& link : wait->Links)
        held.Links[held.LinkCount++] = {link.Notifier.Get(), link.Releases};
    held.WaitRegistrations = control.TunnelWaitRegistrations();
    held.Control = &control;
    held.RoutingChanges = route.RoutingChanges;
    held.Receiver = route.Receiver;
    held.ReceiverChanges = route.ReceiverChanges;
    held.Transport = route.Transport;

    for (int index = 0; index < walked; ++index) {
        const CpnToken& token = *tokens[index];
        const PartInfo& walkedPart = *token.PartItem();
        held.Parts[index] = {.Token = &token,
                             .Part = &walkedPart,
                             .Name = token.Name(),
                             .PreProcess = walkedPart.PreProcess(),
                             .PostProcess = walkedPart.PostProcess(),
                             .OrderIndex = walkedPart.OrderIndex(),
                             .IsMoving = token.IsMoving()};
    }
    held.WalkedCount = walked;
    held.TokenCount = walkedAll ? tokens.Count() : -1;
    held.KindCount = place.NameCount();
    held.Order = order;
    held.LookedName = tokens[looked]->Name();
    held.LookedNext = route.PostProcess;
    held.IsKnown = true;
}

bool TransportTunnel::isStillHeld(PlaceRecord& record, const CpnPlace& place, bool asksGoals) const
{
    HeldPlace& held = record.Held;
    return held.IsKnown && restsAsItWas(held, place) && (asksGoals || !haveGoalsMoved(held)) && doesWaitStand(held) &&
           doGoalsStillRefuse(held);
}

bool TransportTunnel::restsAsItWas(const HeldPlace& held, const CpnPlace& place)
{
    const TokenList& tokens = place.Tokens();
    if ((held.TokenCount >= 0 ? tokens.Count() != held.TokenCount : tokens.Count() < held.WalkedCount) ||
        place.NameCount() != held.KindCount)
        return false;
    for (int index = 0; index < held.WalkedCount; ++index) {
        if (!isUnchanged(held.Parts[index], *tokens[index]))
            return false;
    }
    return held.Control->RoutingChanges() == held.RoutingChanges &&
           (!held.Receiver || held.Receiver->InputTableChanges() == held.ReceiverChanges) &&
           (!held.Transport || !held.Transport->IsCompleted()) && (!held.Order || !held.Order->IsLot());
}

bool TransportTunnel::haveGoalsMoved(const HeldPlace& held)
{
    for (int index = 0; index < held.GoalCount; ++index) {
        if (held.Goals[index].Goal->ReceptionChanges() != held.Goals[index].Changes)
            return true;
    }
    return false;
}

bool TransportTunnel::doesWaitStand(const HeldPlace& held)
{
    if (held.Control->TunnelWaitRegistrations() != held.WaitRegistrations)
        return false;
    for (int index = 0; index < held.LinkCount; ++index) {
        const HeldPlace::Link& link = held.Links[index];
        if (link.Notifier->RestartReleases() != link.Releases)
            return false;
    }
    return true;
}

bool TransportTunnel::doGoalsStillRefuse(HeldPlace& held)
{
    // The wait at the goals stands while none of their units has gone out of order or come back, and every goal is a
    // plain work station: the pass would refuse the part again where no goal that has moved now takes it.
    for (int index = 0; index < held.GoalCount; ++index) {
        const HeldPlace::GoalChanges& goal = held.Goals[index];
        if (goal.Goal->ReceptionChanges() != goal.Changes &&
            (goal.Goal->UnitOrderChanges() != goal.UnitOrderChanges ||
             (goal.Goal->IsEnableStartWorking() && goal.Goal->HasBufferFreeSpaceKept(held.LookedName))))
            return false;
    }
    for (int index = 0; index < held.GoalCount; ++index)
        held.Goals[index].Changes = held.Goals[index].Goal->ReceptionChanges();
    return true;
}

std::optional<bool> TransportTunnel::waitsAgainWhileHeld(PlaceRecord& record, const CpnPlace& place,
                                                         CpnTransition& transition, double now)
{
    HeldPlace& held = record.Held;
    if (!held.IsKnown || !restsAsItWas(held, place) || !doGoalsStillRefuse(held))
        return std::nullopt;
    // As the pass has the part's routing wait when every goal refuses it, and keeps what it then rests on.
    const Ptr<const CpnWaitRecord> wait = held.Control->WaitAtEveryGoal(transition, held.LookedNext, now);
    held.IsKnown = wait && wait->Links.Count() <= HeldPlace::MAX_LINKS;
    if (!held.IsKnown)
        return false;
    held.LinkCount = 0;
    for (const CpnWaitRecord::Link& link : wait->Links)
        held.Links[held.LinkCount++] = {link.Notifier.Get(), link.Releases};
    held.WaitRegistrations = held.Control->TunnelWaitRegistrations();
    return true;
}

bool TransportTunnel::isUnchanged(const HeldPlace::Walked& walked, const CpnToken& token)
{
    const PartInfo& part = *token.PartItem();
    return walked.Token == &token && walked.Part == &part && walked.Name == token.Name() &&
           walked.PreProcess == part.PreProcess() && walked.PostProcess == part.PostProcess() &&
           walked.OrderIndex == part.OrderIndex() && walked.IsMoving == token.IsMoving();
}

const TransportTunnel::HeldRoute& TransportTunnel::heldRoute(HeldRoute& route, const Station& station,
                                                             const CpnToken& token)
{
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
                                          double now, Ptr<const List<Ref<Routing>>>& receiving,
                                          Ptr<const CpnWaitRecord>& wait)
{
    // As the order book tells whether the transport is complete.
    const bool isTransportComplete = route.Transport && route.Transport->IsCompleted();
    if (!route.Routings)
        return false;
    if (route.Control->RefusesAtEveryGoal(transition, *route.Routings, token.Name(), route.PostProcess,
                                          isTransportComplete, now, wait))
        return true;
    // With the transport open, a goal that may receive the part is what kept the control from refusing.
    if (!isTransportComplete)
        receiving = route.Routings;
    return false;
}

void TransportTunnel::selectEnableStartMovingParts(CpnTransition& transition, const HeldWalk& step, CpnOutArc& outArc,
                                                   double now)
{
    CpnInpArc& inArc = *step.Arc;
    const CpnPlace& place = *inArc.Place();
    PlaceRecord& record = _records[step.Slot];
    if (isStillHeld(record, place, false)) {
        watchHeldPlace(step.Slot, place);
        return;
    }
    record.Held.IsKnown = false;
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
    return !IsLotPassedOver(_disableLotsOfParts, partName, orderIndex);
}

void TransportTunnel::beginPass()
{
    // Most passes let their first part go and leave both sets as empty as they found them.
    if (!_disableParts.IsEmpty())
        _disableParts.Clear();
    if (!_disableLotsOfParts.IsEmpty())
        _disableLotsOfParts.Clear();
}

bool TransportTunnel::isSkipped(const CpnToken& token) const
{
    // A part that a worker or an agent is loading lies in its place until that is done. Until the pass has found
    // nowhere to go for a part, there is nothing to search.
    return token.IsMoving() || (!_disableParts.IsEmpty() && _disableParts.Contains(token.Name())) ||
           (!_disableLotsOfParts.IsEmpty() &&
            !isEnabledTransportLotOfPart(token.Name(), token.PartItem()->OrderIndex()));
}

bool TransportTunnel::hasTriedEveryPart(const CpnPlace& place) const
{
    return _disableParts.Count() == place.NameCount();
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
            PassOver(from, token, _disableParts, _disableLotsOfParts);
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
            assignOrder(token, countedOrder, book);
    }
    book.CountUpTransportedCount(part.PreProcess(), part.PostProcess(), token.Name(), countedOrder);
    // What the order book and the goal count has changed without a token being moved yet.
    Model().NoteStep();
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
        assignOrder(token, orderIndex, book);
    }
    // A part from elsewhere made for a lot order whose lot is drawn whole may begin a set of another lot at its goal:
    // it does not leave its order to a goal where that lot could never come in, and is drawn nowhere else.
    if (Model().CanEverDrawLot(goal, part.PostProcess(), orderIndex))
        book.UpdateTargetStationsOfInstruction(part.PostProcess(), orderIndex, goal);
}

void TransportTunnel::depart(const Ref<CpnToken>& token, Station& from, const Routing& routing, double now)
{
    token->SetInputTime(now);
    token->PartItem()->AddOutputHistory(now);

    const double arrivalTime = calculateArriveTime(*token, routing);
    _movingTokens.InsertNear(binarySearch(arrivalTime), {token, arrivalTime, routing.MoveUnitX, routing.MoveUnitY});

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
    return Tools::InsertionIndex(_movingTokens.Peek(), arrivalTime, [](const Trip& trip) { return trip.ArrivalTime; });
}

} // namespace quorvik::engine
