#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quorvik::engine {

namespace {

// The positions of the arcs in their transitions' lists, which are the same for every kind of station.
constexpr int RECEIVE_TO_INPUTED = 0;
constexpr int RECEIVE_TO_WAIT_ATTACH = 1;
constexpr int SHIPPING_FROM_WAIT_SHIPPING = 0;
constexpr int SHIPPING_TO_ROUTED = 0;
constexpr int SHIPPING_TO_INPUTED = 1;

} // namespace

// ---- Receiving

void Station::AddRoutedPart(CpnToken& token)
{
    if (token.RoutedTo())
        return;
    _myRoutedParts.GetOrAdd(token.Name()).push_back(token.SelfRef());
    ++_myRoutedPartCount;
    noteRoutedChange();
    token.SetRoutedTo(ReceiveTransition());
    drawReleasedParts();
}

void Station::drawReleasedParts(const List<Ref<CpnToken>>& staying)
{
    if (Model().HasReleasesToDraw())
        Model().DrawReleasedParts(*this, staying);
}

void Station::removeRoutedParts(CpnToken& token)
{
    // In a short list the search from both ends finds the part as soon as a search from where the last one was.
    constexpr int SHORT = 16;
    TokenQueue& routed = _myRoutedParts.At(token.Name());
    if (routed.Count() <= SHORT ? routed.Remove(&token) : takeRoutedPart(routed, token))
        --_myRoutedPartCount;
    noteRoutedChange();
}

bool Station::takeRoutedPart(TokenQueue& routed, const CpnToken& token)
{
    // Parts sent here together arrive one after another, each where the one before it was taken out, just behind or,
    // once the arrivals turn back, just before. A part is charged once, so it is found where a plain search would
    // find it.
    const int position = routed.IndexOfOnceFrom(_routedTakenAt, &token);
    if (position >= 0)
        routed.TakeNear(position);
    return position >= 0;
}

CpnGuardCode Station::ReceivingGuard(CpnTransition& transition, double now)
{
    const auto arcs = transition.TargetArcs();
    if (transition.IsFiring() || !arcs || arcs->IsEmpty())
        return CpnGuardCode::DisableStartFiring;

    bool hasSpace = _buffer.IsEnabledReceive();
    const bool canReceive =
        hasSpace && std::any_of(arcs->begin(), arcs->end(), [&](Ptr<CpnInpArc> arc) {
            return mayReceiveFrom(*arc->Place()) && hasEnabledReceiveTokens(transition, *arc->Place(), hasSpace);
        });
    if (!hasSpace)
        WaitUntilRouting(transition);
    return canReceive ? fireAtOnce(transition, now) : CpnGuardCode::DisableStartFiring;
}

/// A carrier must stand at the station to hand parts over.
bool Station::mayReceiveFrom(const CpnPlace& place) const
{
    const PremiseElement& carrier = *place.Owner();
    return !place.IsEmpty() && (carrier.IsFixedTransportEquipment() || IsWorkPlace(carrier.WorkPoint()));
}

bool Station::hasEnabledReceiveTokens(CpnTransition& receive, const CpnPlace& place, bool& hasSpace)
{
    for (const auto& [partId, tokens] : place.KeyTokenTable()) {
        const bool isPassingThrough = GetInputPartProcTable(partId).IsEmpty();
        if (!(isPassingThrough ? _buffer.IsEnabledReceiveBack(partId) : _buffer.IsEnabledReceive(partId))) {
            hasSpace = false;
            continue;
        }
        std::optional<int> room;
        for (const Ref<CpnToken>& token : *tokens) {
            if (!isMyReceiveToken(receive, *token))
                continue;
            if (!isBatchMode() || isPassingThrough)
                return true;
            if (!room)
                room = freeSpaceToReceive(receive, partId, isPassingThrough);
            if (!waitsForBatchesAhead(receive, *token, *room))
                return true;
            // Asked again once room frees or a work begins.
            hasSpace = false;
        }
    }
    return false;
}

bool Station::isMyReceiveToken(CpnTransition& receive, const CpnToken& token)
{
    return token.HasRoutedTo(receive) && !token.IsMoving();
}

/// Takes in what there is room for. A carrier may have put down more parts for the station than it has room for, as a
/// life-cycle agent does with the products it hands to consumers; those stay where they are, and the station takes
/// them in as room frees, since nothing else would bring them to its notice again.
CpnGuardCode Station::PostReceivingGuard(CpnTransition& transition, double now)
{
    List<Ptr<CpnInpArc>> leftWaiting;
    for (const Ptr<CpnInpArc> arc : *transition.TargetArcs()) {
        CpnPlace& place = *arc->Place();
        if (!mayReceiveFrom(place))
            continue;
        for (const auto& [partId, tokens] : place.KeyTokenTable())
            selectReceivePartTokens(transition, *arc, partId, *tokens, now);
        if (holdsReceiveTokens(transition, place))
            leftWaiting.push_back(arc);
    }
    transition.ClearTargets();
    for (const Ptr<CpnInpArc> arc : leftWaiting)
        transition.AddTarget(*arc);
    if (!leftWaiting.IsEmpty())
        WaitUntilRouting(transition);
    return CpnGuardCode::EnableFinishFiring;
}

/// Whether parts for this station that it has not taken yet wait in the place.
bool Station::holdsReceiveTokens(CpnTransition& receive, const CpnPlace& place)
{
    for (const auto& [partId, tokens] : place.KeyTokenTable())
        for (const Ref<CpnToken>& token : *tokens)
            if (isMyReceiveToken(receive, *token))
                return true;
    return false;
}

void Station::selectReceivePartTokens(CpnTransition& receive, CpnInpArc& inArc, Symbol partId, const TokenQueue& tokens,
                                      double now)
{
    // A part that no process here takes is only passing through, and its room is taken from the back.
    const bool isPassingThrough = GetInputPartProcTable(partId).IsEmpty();
    int room = freeSpaceToReceive(receive, partId, isPassingThrough);
    if (room == 0)
        return;

    const bool waitsForSetup = isPassingThrough || hasSetupActivity(partId);
    CpnOutArc& outArc = receive.OutArc(waitsForSetup ? RECEIVE_TO_WAIT_ATTACH : RECEIVE_TO_INPUTED);
    // A batch held back for the batches of its order's earlier works may follow them in once they are taken.
    List<Ref<CpnToken>> heldBack;
    bool hasTaken = false;
    const auto take = [&](const Ref<CpnToken>& token) {
        if (!isPassingThrough && waitsForBatchesAhead(receive, *token, room)) {
            heldBack.push_back(token);
            return true;
        }
        markMove(*token, inArc, outArc);
        receivePart(*token, now, isPassingThrough);
        hasTaken = true;
        return room == Buffer::UNLIMITED || --room > 0;
    };
    for (const Ref<CpnToken>& token : tokens) {
        if (isMyReceiveToken(receive, *token) && !take(token))
            return;
    }
    if (!hasTaken)
        return;
    for (const Ref<CpnToken>& token : List<Ref<CpnToken>>(std::exchange(heldBack, {}))) {
        if (!take(token))
            return;
    }
}

/// The parts taken in before at this instant, from this carrier or another, are not here yet, but the room they take
/// is theirs.
int Station::freeSpaceToReceive(CpnTransition& receive, Symbol partId, bool isPassingThrough) const
{
    int moving = 0;
    int movingOfPart = 0;
    for (const int toFront : {RECEIVE_TO_INPUTED, RECEIVE_TO_WAIT_ATTACH}) {
        for (const Ref<CpnToken>& taken : receive.OutArc(toFront).Target()) {
            ++moving;
            movingOfPart += taken->Name() == partId ? 1 : 0;
        }
    }
    return _buffer.CalculateFreeSpaceToReceive(partId, isPassingThrough, moving, movingOfPart);
}

/// Where each order is worked as one batch, a batch comes in only where the front, counted in pieces, keeps places for
/// the batches that must be worked here before it: those that its order still brings for the earlier works of a line of
/// processes here that share its kind, and those of the order which the station, working the process's orders in the
/// plan's sequence, takes up next. Come in before them, it would keep them out, and neither would ever be worked.
bool Station::waitsForBatchesAhead(CpnTransition& receive, const CpnToken& batch, int room)
{
    if (room == Buffer::UNLIMITED || !isBatchMode())
        return false;
    List<Ref<CpnToken>> comingIn = receive.OutArc(RECEIVE_TO_INPUTED).Target();
    comingIn.Append(receive.OutArc(RECEIVE_TO_WAIT_ATTACH).Target());
    const int owed = RoutingControl::PlacesOwedAheadOfBatch(Model(), *this, batch, comingIn);
    const int pieces = batch.PartItem() ? batch.PartItem()->Quantity() : 1;
    return owed > 0 && room - pieces < owed;
}

/// The same for a batch still to be carried here, judged by the room left beside the parts already on their way: the
/// carrier that brought it would wait here with it on board, and could bring the batches ahead of it no more.
bool Station::WouldHoldBackBatch(Symbol partId, const PartInfo& batch)
{
    return WouldHoldBackBatch(partId, batch.PostProcess(), batch.OrderIndex(), batch.Quantity(), false);
}

bool Station::WouldHoldBackBatch(Symbol partId, Symbol processId, int orderIndex, int pieces, bool withOrderAhead)
{
    if (!isBatchMode())
        return false;
    const int room = GetBatchFreeSpace(partId);
    if (room == Buffer::UNLIMITED)
        return false;
    // The batches of the order ahead may be of any kind that the process takes.
    List<Ref<CpnToken>> onTheirWay;
    for (const auto& [kind, routed] : _myRoutedParts) {
        if (withOrderAhead || kind == partId)
            onTheirWay.Append(routed.ToList());
    }
    const int owed = RoutingControl::PlacesOwedAheadOfBatch(Model(), *this, partId, processId, orderIndex, onTheirWay,
                                                            withOrderAhead);
    return owed > 0 && room - pieces < owed;
}

void Station::receivePart(CpnToken& token, double now, bool isPassingThrough)
{
    token.SetInputTime(now);
    PartInfo& part = *token.PartItem();
    part.UpdatePlaceId(Id());
    if (Model().IsRequiredMaterialFlowLog())
        part.AddInputHistory(now, this, isPassingThrough);
    removeRoutedParts(token);
    Model().OutputIndirectCostData(token, now, ReceiveString);
    SetStationTargetProcess(token);
}

// ---- Routing

CpnGuardCode Station::RoutingGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || !routeWorkedParts(transition, now))
        return CpnGuardCode::DisableStartFiring;
    return fireAtOnce(transition, now);
}

bool Station::routeWorkedParts(CpnTransition& routing, double now)
{
    forgetSentBack();
    CpnInpArc& inArc = routing.InpArc(ROUTING_FROM_PROCESSED);
    for (const Ref<CpnToken>& token : inArc.Place()->Tokens()) {
        // A part is counted when it is first seen here, however many others leave while it waits.
        const bool isRegistered = _registeredTokens.Contains(token);
        if (!isRegistered) {
            History().SetOutput(*token);
            UpdateFinishProduction(*token, now);
        }
        if (!routeWorkedPart(*token, routing, now))
            _registeredTokens.Add(token);
        else if (isRegistered)
            _registeredTokens.Remove(token);
    }
    return inArc.HasTarget();
}

bool Station::routeWorkedPart(CpnToken& token, CpnTransition& routing, double now)
{
    if (token.IsAttached()) {
        WaitUntilEndWorking(routing);
        return false;
    }
    if (TryAddTagetsAsFinishProduct(token, routing, now))
        return true;

    const int parallelWork = token.PartItem()->PreParallelWorkIndex();
    if (parallelWork >= 0 && !Model().IsCompletedParallelWork(parallelWork)) {
        Model().WaitUntilCompletParallelWork(routing, parallelWork);
        return false;
    }

    const bool isIntermediateProduct = facade().IsImProductToken(token);
    if (!isIntermediateProduct && tryRegisterMyRoutingPart(token, routing, now))
        return true;

    int exit = isIntermediateProduct ? ROUTING_TO_WAIT_SHIPPING : ROUTING_TO_ROUTED;
    if (hasSetupActivity(token.Name()))
        exit = ROUTING_TO_WAIT_RELEASE;
    return tryMoveToBack(token, routing, routing.OutArc(exit), now);
}

void Station::UpdateFinishProduction(CpnToken& token, double now)
{
    const PartInfo& part = *token.PartItem();
    if (!part.IsFinal())
        return;
    History().AddProduction(part.Quantity());
    Model().CountUpProductProduction(part.PreProcess(), part.OrderIndex(), now, part.Quantity());
    // A unit of a lot order makes the order that it is shipped to a lot order as well, whose parts may already wait at
    // several stations.
    const int lotChanges = orderBook().LotChanges();
    facade().UpdateInterimProductInfo(token);
    if (orderBook().LotChanges() != lotChanges)
        Model().TakeUpHeldParts(token.PartItem()->OrderIndex());
}

bool Station::TryAddTagetsAsFinishProduct(CpnToken& token, CpnTransition& routing, double now)
{
    PartInfo& part = *token.PartItem();
    if (!part.IsFinal() || !facade().IsFinalProcess(part.PreProcess()))
        return false;

    markMove(token, routing.InpArc(ROUTING_FROM_PROCESSED), routing.OutArc(ROUTING_TO_SINK));
    token.SetInputTime(now);
    part.AddOutputHistory(now);
    Model().SaveProductMaterialFlow(token);
    return true;
}

bool Station::tryRegisterMyRoutingPart(CpnToken& token, CpnTransition& routing, double now)
{
    PartInfo& part = *token.PartItem();
    if (!hasNextRoutingToMyself(part.PreProcess(), part.PostProcess()))
        return false;

    markMove(token, routing.InpArc(ROUTING_FROM_PROCESSED), routing.OutArc(ROUTING_TO_INPUTED));
    facade().UpdateTargetStationsOfInstruction(part.PostProcess(), part.OrderIndex(), AsStation());
    part.UpdatePlaceId(Id());
    if (Model().IsRequiredMaterialFlowLog()) {
        part.AddOutputHistory(now);
        part.AddInputHistory(now, this, false);
    }
    SetTargetProcess(part.PostProcess(), part.OrderIndex());
    drawReleasedParts(routing.OutArc(ROUTING_TO_INPUTED).Target());
    return true;
}

bool Station::tryMoveToBack(CpnToken& token, CpnTransition& routing, CpnOutArc& outArc, double now)
{
    // Parts that end together are routed in one look, and those sent before this one are not behind the machine yet.
    const SentBack sent = sentBack(routing, token.Name());
    if (!_buffer.IsEnableEndProcess(token.Name(), sent.All, sent.OfPart)) {
        WaitUntilChangeBackBuffer(routing);
        _disableOutParts.Add(token.Name());
        return false;
    }
    markMove(token, routing.InpArc(ROUTING_FROM_PROCESSED), outArc);
    token.SetInputTime(now);
    _disableOutParts.Remove(token.Name());
    FinishPreparingStartMoving(token);
    return true;
}

Station::SentBack Station::sentBack(const CpnTransition& routing, Symbol partId)
{
    const int all = heldBack(routing);
    // Only a part with a room of its own behind the machine needs those of its kind counted.
    if (all == 0 || !_buffer.HasOwnBackSize(partId))
        return {all, 0};
    return {all, sentBackOfKind(routing, partId)};
}

int Station::heldBack(const CpnTransition& routing)
{
    int held = 0;
    for (const int toBack : ROUTING_TO_BACK)
        held += routing.OutArc(toBack).Target().Count();
    return held;
}

int Station::sentBackOfKind(const CpnTransition& routing, Symbol partId)
{
    SentBackCount& kept = _sentBack;
    if (!keptSentBackStands(routing)) {
        kept.Routing = &routing;
        kept.Counted.fill(0);
        kept.ByKind.Clear();
    }
    for (int arc = 0; arc < SentBackCount::ARCS; ++arc) {
        const List<Ref<CpnToken>>& sent = routing.OutArc(ROUTING_TO_BACK[arc]).Target();
        for (int& counted = kept.Counted[arc]; counted < sent.Count(); ++counted)
            ++kept.ByKind.GetOrAdd(sent[counted]->Name());
        kept.Last[arc] = kept.Counted[arc] > 0 ? sent.back().Get() : nullptr;
    }
    return kept.ByKind.ValueOr(partId, 0);
}

bool Station::keptSentBackStands(const CpnTransition& routing) const
{
    const SentBackCount& kept = _sentBack;
    if (kept.Routing != &routing)
        return false;
    for (int arc = 0; arc < SentBackCount::ARCS; ++arc) {
        const List<Ref<CpnToken>>& sent = routing.OutArc(ROUTING_TO_BACK[arc]).Target();
        const int counted = kept.Counted[arc];
        if (counted > sent.Count() || (counted > 0 && sent[counted - 1].Get() != kept.Last[arc]))
            return false;
    }
    return true;
}

void Station::FinishPreparingStartMoving(CpnToken& token)
{
    if (hasRoutingTable(token))
        token.SetRoutedTo(Model().TransTunnel().StartMovingTransition());
}

const CpnToken* Station::FindLeavingPart() const
{
    // Asked at nearly every evaluation of a unit's choice.
    const CpnPlace& worked = workedPlace();
    if (worked.IsEmpty())
        return nullptr;
    const auto isFree = [](const Ref<CpnToken>& token) { return !token->IsAttached(); };
    const bool routesAll = _disableOutParts.IsEmpty();
    // Mostly the one part just worked waits there, which needs no table of names.
    if (const TokenQueue& all = worked.Tokens(); all.Count() == 1) {
        const Ref<CpnToken>& only = all.front();
        return isFree(only) && (routesAll || !_disableOutParts.Contains(only->Name())) ? only.Get() : nullptr;
    }
    for (const auto& [partId, tokens] : worked.KeyTokenTable()) {
        if (!routesAll && _disableOutParts.Contains(partId))
            continue;
        if (const auto free = std::find_if(tokens->begin(), tokens->end(), isFree); free != tokens->end())
            return free->Get();
    }
    return nullptr;
}

bool Station::MayStillLeave(const CpnToken* part) const
{
    // Tokens lie in the place under their names, so the part's name is its key there.
    return workedPlace().Tokens().Contains(part) && !part->IsAttached() &&
           (_disableOutParts.IsEmpty() || !_disableOutParts.Contains(part->Name()));
}

// ---- Shipping intermediate products

CpnGuardCode Station::ShippingGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    const double nextRelease = orderBook().UpdateWaitShippingImProduct(now);
    if (nextRelease > now)
        Model().WaitUntil(transition, nextRelease);

    const TokenQueue& tokens = transition.InpArc(SHIPPING_FROM_WAIT_SHIPPING).Place()->Tokens();
    const auto mayShip = [this](const Ref<CpnToken>& token) { return facade().IsEnableShippingImProductPlan(*token); };
    const bool ships =
        !tokens.IsEmpty() && orderBook().HasWaitShippingNumber() && std::any_of(tokens.begin(), tokens.end(), mayShip);
    return ships ? CpnGuardCode::EnableStartFiring : CpnGuardCode::DisableStartFiring;
}

CpnGuardCode Station::PostShippingGuard(CpnTransition& transition, double /*now*/)
{
    CpnInpArc& inArc = transition.InpArc(SHIPPING_FROM_WAIT_SHIPPING);
    for (const Ref<CpnToken>& token : inArc.Place()->Tokens()) {
        if (!facade().IsEnableShippingImProductPlan(*token))
            continue;
        facade().UpdateShippingImProductPlan(*token);

        const PartInfo& part = *token->PartItem();
        const bool staysHere = hasNextRoutingToMyself(part.PreProcess(), part.PostProcess());
        markMove(*token, inArc, transition.OutArc(staysHere ? SHIPPING_TO_INPUTED : SHIPPING_TO_ROUTED));
        if (staysHere) {
            SetStationTargetProcess(*token);
            drawReleasedParts(transition.OutArc(SHIPPING_TO_INPUTED).Target());
        }
    }
    return CpnGuardCode::EnableFinishFiring;
}

} // namespace quorvik::engine
