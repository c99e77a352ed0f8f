// The direct connection: parts go from a station straight to their next station, each in its routing's move time.
#include "engine/plugins/manager/agent_manager.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/passed_over_parts.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

namespace quorvik::engine {

namespace {

/// A part this little ahead of its arrival time arrives now rather than in an event of its own.
constexpr double EARLY_ARRIVAL = 0.00001;

void moveAlong(const Ref<CpnToken>& token, CpnInpArc& from, CpnOutArc& to)
{
    from.AddTarget(token);
    to.AddTarget(token);
    token->StartMove();
}

void giveOrder(PartInfo& part, int orderIndex, const BRBOM& book)
{
    part.SetOrderId(book.GetPlanedOrderId(orderIndex), orderIndex, book.IsRushProduct(part.PostProcess(), orderIndex));
}

} // namespace

CpnGuardCode AgentManager::StartMovingGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || !transition.TargetArcs())
        return CpnGuardCode::DisableStartFiring;
    for (const Ptr<CpnInpArc> arc : *transition.TargetArcs()) {
        if (hasEnableStartMovingParts(transition, *arc->Place(), now)) {
            transition.SetFiringTime(now, 0.0);
            return CpnGuardCode::EnableStartFiring;
        }
    }
    return CpnGuardCode::DisableStartFiring;
}

CpnGuardCode AgentManager::PostStartMovingGuard(CpnTransition& transition, double now)
{
    // The arcs of places that all parts have left are dropped only after the walk over them.
    for (const Ptr<CpnInpArc> arc : *transition.TargetArcs())
        selectEnableStartMovingParts(transition, *arc, transition.OutArc(0), now);
    for (const Ptr<CpnInpArc> arc : _removeInpArcs.value())
        transition.TargetArcs()->Remove(arc);
    _removeInpArcs->clear();

    transition.SetState(CpnTransitionStateCode::Waiting);
    return CpnGuardCode::EnableFinishFiring;
}

CpnGuardCode AgentManager::EndMovingGuard(CpnTransition& transition, double now)
{
    // The counts differ while the kernel is still bringing departing parts in.
    List<Ref<CpnToken>>& moving = _movingTokens.value();
    if (transition.IsFiring() || PlaceAt(PLACE_MOVING).IsEmpty() ||
        PlaceAt(PLACE_MOVING).Tokens().Count() != moving.Count())
        return CpnGuardCode::DisableStartFiring;

    CpnInpArc& arc = transition.InpArc(0);
    while (!moving.IsEmpty() && arrivalTime(*moving.front()) - now <= EARLY_ARRIVAL) {
        const Ref<CpnToken> token = moving.front();
        moving.erase(moving.begin());
        moveAlong(token, arc, transition.OutArc(0));
        _transTable->Remove(token->Id());
    }
    if (!moving.IsEmpty())
        Model().WaitUntil(transition, arrivalTime(*moving.front()));
    return arc.HasTarget() ? CpnGuardCode::EnableStartFiring : CpnGuardCode::DisableStartFiring;
}

bool AgentManager::hasEnableStartMovingParts(CpnTransition& transition, CpnPlace& place, double now)
{
    const Ptr<Station> station = Model().GetStation(place.Owner()->Id());
    beginPass();
    for (const Ref<CpnToken>& token : place.Tokens()) {
        if (IsPassedOver(*token, *_disableParts, *_disableLotsOfParts))
            continue;
        if (station) {
            if (!token->PartItem()->PostProcess().IsEmpty() && station->HasEnablePartRouting(*token, now, transition))
                return true;
            if (station->IsEnabledSelectRouting(*token, now, transition))
                return true;
        }
        PassOver(station, *token, *_disableParts, *_disableLotsOfParts);
    }
    return false;
}

/// Sends off the parts of the arc's place that have somewhere to go. Once all have left, the arc is no longer
/// looked at.
void AgentManager::selectEnableStartMovingParts(CpnTransition& transition, CpnInpArc& arc, CpnOutArc& out, double now)
{
    CpnModel& model = Model();
    BRBOM& book = model.EngineeringBom();
    const CpnPlace& place = *arc.Place();
    const Ptr<Station> station = model.GetStation(place.Owner()->Id());
    beginPass();

    bool haveAllLeft = true;
    for (const Ref<CpnToken>& token : place.Tokens()) {
        if (IsPassedOver(*token, *_disableParts, *_disableLotsOfParts))
            continue;
        const Symbol goalId = station ? selectTransportTarget(*token, *station, now) : Symbol();
        if (goalId.IsEmpty()) {
            PassOver(station, *token, *_disableParts, *_disableLotsOfParts);
            haveAllLeft = false;
            // Its goals may have stopped, failed or filled in the same instant, since the guard found it free to go:
            // the connection looks at it again only when one of them changes, as it does after the guard's refusals.
            if (station)
                if (const Ptr<RoutingControl> control = station->GetRoutingControl(token->PartItem()->PreProcess()))
                    control->WaitSatisfyTunnelRoutingCondition(transition, token->PartItem()->PostProcess(), now);
            continue;
        }

        const Ptr<Station> goal = model.GetStation(goalId);
        PartInfo& part = *token->PartItem();
        if (part.OrderIndex() < 0) {
            giveOrder(part, book.GetPlanNextTargetOrderIndex(part.PostProcess(), goal, -1), book);
            token->NoteChange();
        }
        book.UpdateTargetStationsOfInstruction(part.PostProcess(), part.OrderIndex(), goal);
        station->AddRoutedPart(*token);

        token->SetInputTime(now);
        part.AddOutputHistory(now);
        insertMovingToken(token);

        model.SetIsOutputTime(true);
        model.SetOutputStatusStations(station);
        model.OutputIndirectCostData(*token, now, CostPhase::Load);
        moveAlong(token, arc, out);
    }
    if (haveAllLeft)
        _removeInpArcs->push_back(&arc);
}

/// The station that the part goes to, with its routing filed and the part booked over to it; none when it has
/// nowhere to go.
Symbol AgentManager::selectTransportTarget(CpnToken& token, Station& station, double now)
{
    PartInfo& part = *token.PartItem();
    const Symbol previous = part.PreProcess();
    const Symbol next = part.PostProcess();
    const int orderIndex = part.OrderIndex();

    Ptr<Routing> routing;
    if (!next.IsEmpty())
        routing = station.GetTargetTransportRoute(token.Name(), previous, next, orderIndex, now);
    if (!routing)
        routing = station.SelectTargetTransportProcess(now, token);
    if (!routing)
        return {};

    Station& goal = *routing->GoalStation;
    token.SetRoutedTo(nullptr);
    goal.AddRoutedPart(token);
    if (!_transTable->Contains(token.Id()))
        _transTable->Set(token.Id(), routing->SelfRef());

    BRBOM& book = Model().EngineeringBom();
    int countedOrder = part.OrderIndex();
    if (countedOrder < 0) {
        countedOrder = book.GetPlanNextTargetOrderIndex(part.PostProcess(), &goal, -1);
        if (countedOrder > 0) {
            giveOrder(part, countedOrder, book);
            token.NoteChange();
        }
    }
    book.CountUpTransportedCount(previous, part.PostProcess(), token.Name(), countedOrder);
    return goal.Id();
}

void AgentManager::beginPass()
{
    _disableParts->Clear();
    _disableLotsOfParts->Clear();
}

/// Equal arrivals go before whichever equal part the search meets first, not after all of them.
void AgentManager::insertMovingToken(const Ref<CpnToken>& token)
{
    List<Ref<CpnToken>>& moving = _movingTokens.value();
    const int position = Tools::InsertionIndex(moving, arrivalTime(*token),
                                               [this](const Ref<CpnToken>& other) { return arrivalTime(*other); });
    moving.insert(moving.begin() + position, token);
}

double AgentManager::arrivalTime(const CpnToken& token) const
{
    const Ptr<const Ref<Routing>> routing = _transTable->Find(token.Id());
    const double moveTime = routing ? (*routing)->MoveTime : 0.0;
    return moveTime > 0.0 ? token.InputTime() + moveTime : token.InputTime();
}

} // namespace quorvik::engine
