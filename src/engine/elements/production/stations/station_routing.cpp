/*
 * Keeps the tables that say which process takes or yields a part and which hops a part may make,
 * and uses them to choose how a part leaves the station. The route choice goes through the
 * RoutingControl filed in _routeManager under the part's previous process. findRoutingControl
 * remembers the last one found in _knownControl, so the methods that file controls clear that
 * memory first. IsEnabledSelectRouting and HasEnablePartRouting only ask whether a way is open and
 * leave the transition waiting if it is not, whereas SelectTargetTransportProcess also moves the
 * part to its new hop. The last methods answer questions about a station as a possible goal.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/order_work_plan.h"
#include "engine/elements/production/orders/work_plan.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/support/part_tools.h"
#include "engine/support/resources.h"

#include <algorithm>

namespace quorvik::engine {

// ---- Filling the tables

void Station::RegisterRelatedPart(Symbol processId)
{
    // Parts a process creates are filed with its inputs, so look-ups in _inpPartTable find both
    // kinds. These go under the part's own ProcessId, the outputs under the processId given here.
    const auto parts = facade().GetProcessInformation(processId);
    addInputPartsProcTable(parts.Creates);
    addInputPartsProcTable(parts.Inputs);
    for (const Ref<Part>& part : parts.Outputs)
        _outProcPartTable.GetOrAdd(part->Id).Add(processId);
}

void Station::addInputPartsProcTable(const Parts& parts)
{
    for (const Ref<Part>& part : parts)
        _inpPartTable.GetOrAdd(part->Id).Add(part->ProcessId);
}

// Throws if some placements at this station select by SQ and others do not. All of one kind
// passes, and so does a station without placements.
void Station::CheckSequencer() const
{
    bool hasSequenced = false;
    bool hasUnsequenced = false;
    for (const Symbol processId : relatedProcesses()) {
        // The conditional picks which of the two flags is set, so each placement marks exactly one
        // of them.
        for (const Ref<Placement>& placement : placementsOf(processId))
            (placement->Selection.Contains(SelectType::SQ) ? hasSequenced : hasUnsequenced) = true;
    }
    if (hasSequenced && hasUnsequenced)
        throw Error(fmt::format("{}{}", ErrorResources::FailedLeakSequenceToStation, Name()));
}

RoutingControl& Station::CreateRoutingControlIfNA(Symbol processId)
{
    _knownControl = {};
    // This is a reference to the table's own slot, so the assignment below files the new control.
    // A control that is already there is kept.
    Ref<RoutingControl>& control = _routeManager.GetOrAdd(processId);
    if (!control)
        control = MakeRef<RoutingControl>(Model());
    return *control;
}

void Station::AddOutputPartRouting(Symbol processId, Symbol nextProcessId)
{
    // A next process placed at this station needs no way out, so no hop is filed.
    if (isPlacedHere(nextProcessId))
        return;
    // What goes on to another production process is the finished product of this one.
    const bool staysInProductionProcess = facade().IsSameProductionProcess(processId, nextProcessId);
    // Within one production process a part qualifies if it is meant for the next process; across
    // two, if it is final. With A and B in the same one, an output of A whose ProcessId is B gets
    // the hop {A, B}, and an output meant for C gets none here.
    for (const Ref<Part>& part : bom().InquireOutputs(processId)) {
        if (staysInProductionProcess ? part->ProcessId == nextProcessId : part->IsFinal)
            AddBackProcess(part->Id, {processId, nextProcessId});
    }
}

bool Station::isPlacedHere(Symbol processId) const
{
    return static_cast<bool>(bom().InquirePlacements(processId, AsStation()));
}

// Works through the controls filed so far, so they must be in place before the call. Next
// processes in transportedProcessIds lose their routings, and the others have theirs connected to
// the routed place. A null set means that nothing is cleared.
void Station::ConnectStationByTunnel(Ptr<const SlotSet<Symbol>> transportedProcessIds)
{
    for (const auto& [processId, control] : _routeManager) {
        for (const Symbol nextProcessId : control->ProcessIds()) {
            // A hop that already leads back to this station is left as it is, neither cleared nor
            // connected.
            if (control->ContainsToStationRouting(nextProcessId, Id()))
                continue;
            if (transportedProcessIds && transportedProcessIds->Contains(nextProcessId))
                control->Clear(nextProcessId);
            else if (const auto routings = control->GetRoutings(nextProcessId); routings && !routings->IsEmpty())
                Model().ConnectPlacements(*routings, *RoutedPlace());
        }
    }
}

void Station::AddRouteManager(Symbol processId, Ref<RoutingControl> control)
{
    // The table may now hold another control for this process, and a remembered pointer would
    // still lead to the old one.
    _knownControl = {};
    _routeManager.Set(processId, std::move(control));
}

void Station::AddInputProcPartsTable(Symbol partId, SlotSet<Symbol> processIds)
{
    _inpPartTable.Set(partId, std::move(processIds));
}

void Station::AddOutputProcPartsTable(Symbol partId, SlotSet<Symbol> processIds)
{
    _outProcPartTable.Set(partId, std::move(processIds));
}

// Differs from AddInputProcPartsTable in more than word order: it fills _inPartProcIds, the lists
// fileInputPartProcTable otherwise works out on demand, and leaves the sets read by consumersOf
// alone.
void Station::AddInputPartsProcTable(Symbol partId, List<Symbol> processIds)
{
    _inPartProcIds.Set(partId, std::move(processIds));
}

void Station::AddFrontProcess(Symbol partId, ProcessPair hop)
{
    _frontProcTable.GetOrAdd(partId).push_back(hop);
}

void Station::AddBackProcess(Symbol partId, ProcessPair hop)
{
    // Hops are appended without a check for duplicates, and their order counts:
    // SelectTargetTransportProcess tries them from the front.
    _backProcTable.GetOrAdd(partId).push_back(hop);
}

// ---- Reading them

Ptr<RoutingControl> Station::findRoutingControl(Symbol processId) const
{
    const auto control = _routeManager.Find(processId);
    // A miss is not remembered, so _knownControl keeps the last control that was found.
    if (!control)
        return nullptr;
    _knownControl = {.ProcessId = processId, .Control = control->Get()};
    return _knownControl.Control;
}

/// Files the list of GetInputPartProcTable for a part asked about the first time. Never inlined, so that what each
/// caller inlines is the look-up alone.
const List<Symbol>& Station::fileInputPartProcTable(Symbol partId)
{
    // A process that both takes and creates the part is listed twice.
    List<Symbol> processIds;
    for (const Symbol processId : relatedProcesses()) {
        if (Tools::SelectPart(bom().InquireInputs(processId), partId))
            processIds.push_back(processId);
        if (Tools::SelectPart(bom().InquireCreateParts(processId), partId))
            processIds.push_back(processId);
    }
    return _inPartProcIds.Add(partId, std::move(processIds));
}

std::optional<ProcessPair> Station::SettledHop(const CpnToken& part)
{
    const List<Symbol>& takers = GetInputPartProcTable(part.Name());
    // Exactly one entry is needed. A process that both takes and creates the part is listed twice,
    // which makes the count 2 and leaves the hop open although only one process is involved.
    if (takers.Count() != 1)
        return std::nullopt;
    return ProcessPair{part.PartItem()->PreProcess(), takers.front()};
}

Ptr<const SlotSet<Symbol>> Station::GetInpPartTaregtProcessIds(Symbol partId) const
{
    return _inpPartTable.Find(partId);
}

// Unlike GetInpPartTaregtProcessIds, which returns null for an unknown part, this gives a shared
// empty set, so callers can use the result without a check.
const SlotSet<Symbol>& Station::consumersOf(Symbol partId) const
{
    static const SlotSet<Symbol> NO_PROCESSES;
    const auto processIds = _inpPartTable.Find(partId);
    return processIds ? *processIds : NO_PROCESSES;
}

Ptr<const SlotSet<Symbol>> Station::GetPartOutputProcessIds(Symbol partId) const
{
    return _outProcPartTable.Find(partId);
}

Ptr<const List<ProcessPair>> Station::GetPartProcTable(Symbol partId) const
{
    return _backProcTable.Find(partId);
}

// The keyword decides which side is searched: both tables, the input side alone or the output side
// alone. An unknown keyword gives false.
bool Station::HasRelatedPartId(std::string_view keyword, Symbol partId) const
{
    if (keyword == "TNOP" || keyword == "COUNT")
        return _inpPartTable.Contains(partId) || _outProcPartTable.Contains(partId);
    if (keyword == "APTP" || keyword == "INPROGRESS" || keyword == "INSTOCK")
        return _inpPartTable.Contains(partId);
    return (keyword == "OUTSTOCK" || keyword == "AOP") && _outProcPartTable.Contains(partId);
}

// Asks the facade about each related process instead of reading _outProcPartTable, so the answer
// does not depend on RegisterRelatedPart having run.
bool Station::IsRelatedProcessOutputPartId(Symbol partId) const
{
    const List<Symbol>& processIds = relatedProcesses();
    return std::any_of(processIds.begin(), processIds.end(),
                       [&](Symbol processId) { return facade().IsProcessOutputPartId(processId, partId); });
}

void Station::SetContainsInputPartProcess(const Works& works, SlotSet<Symbol>& processIds) const
{
    // Only the first work's part is looked up. Its consumers are added to what processIds already
    // holds.
    if (!works.IsEmpty())
        processIds.AddAll(consumersOf(works.front()->Id));
}

bool Station::hasNextRoutingToMyself(Symbol preProcessId, Symbol postProcessId) const
{
    const Ptr<RoutingControl> control = GetRoutingControl(preProcessId);
    return control && !postProcessId.IsEmpty() && control->ContainsToStationRouting(postProcessId, Id());
}

bool Station::hasRoutingTable(const CpnToken& token) const
{
    const PartInfo& part = *token.PartItem();
    const Ptr<RoutingControl> control = GetRoutingControl(part.PreProcess());
    // A routing list that exists is enough here, even an empty one. The token must carry a part
    // item.
    return control && control->GetRoutings(part.PostProcess());
}

// ---- Choosing a part's way out

Ptr<Routing> Station::GetTargetTransportRoute(Symbol partId, Symbol processId, Symbol nextProcessId, int orderIndex,
                                              double now)
{
    const Ptr<RoutingControl> control = GetRoutingControl(processId);
    return control ? control->SelectPartRouting(*this, partId, processId, nextProcessId, orderIndex, now) : nullptr;
}

Ptr<Routing> Station::SelectTargetTransportProcess(double now, CpnToken& token)
{
    const auto hops = GetPartProcTable(token.Name());
    if (!hops || StaysWithItsOrder(token))
        return nullptr;
    // The first hop that yields a routing wins, and later ones are not looked at. The part is
    // rebooked before the routing is returned, so the caller already sees it on its new hop.
    for (const ProcessPair& hop : *hops) {
        if (hop.Next == token.ProcessId())
            continue;
        if (const Ptr<Routing> routing = GetTargetTransportRoute(token.Name(), hop.Previous, hop.Next, -1, now)) {
            rebook(token, hop, *routing->GoalStation);
            return routing;
        }
    }
    return nullptr;
}

/// Where each order is worked as one batch, a part of an order belongs to that order's batch for its process: booked
/// over to another process and another order, it would leave its own batch short for good.
bool Station::StaysWithItsOrder(const CpnToken& token) const
{
    // In batch mode a part with order index 0 stays, while one with -1 may be booked over. Outside
    // batch mode no part is held back.
    return isBatchMode() && token.PartItem() && token.PartItem()->OrderIndex() >= 0;
}

/// Moves the part from the account of its old hop to that of the new one, and gives it the goal's next order.
void Station::rebook(CpnToken& token, ProcessPair hop, const Station& goal)
{
    PartInfo& part = *token.PartItem();
    // This must come before SetProcess, which overwrites the old hop it reads. Moving a part from
    // A-B to C-D takes 1 off the first account and adds 1 to the second, so the total stays the
    // same.
    facade().CountDownProcessPartOutputCount(part.PreProcess(), part.PostProcess(), token.Name(), 1.0);
    const int orderIndex = goal.nextTargetOrder(hop.Next);
    part.SetProcess(hop.Previous, hop.Next);
    part.SetOrderId(orderBook().InquireOrderId(orderIndex), orderIndex, false);
    token.NoteChange();
    facade().CountupProcessPartOutputCount(hop.Previous, hop.Next, token.Name(), 1.0);
}

// Applies the same filters as SelectTargetTransportProcess but leaves the part unchanged. The
// search stops at the first open hop, and by then the controls that refused earlier hops have been
// given the waiter.
bool Station::IsEnabledSelectRouting(CpnToken& token, double now, CpnTransition& waiter)
{
    const auto hops = GetPartProcTable(token.Name());
    return hops && !StaysWithItsOrder(token) && std::any_of(hops->begin(), hops->end(), [&](const ProcessPair& hop) {
               return hop.Next != token.ProcessId() && mayTakeHop(token.Name(), hop, -1, now, waiter);
           });
}

// Asks about the hop the part is already booked for, with its own order, not about the
// alternatives in the back table.
bool Station::HasEnablePartRouting(CpnToken& token, double now, CpnTransition& waiter, bool keepsChoice,
                                   Ptr<const List<Ref<Routing>>> receiving)
{
    const PartInfo& part = *token.PartItem();
    return mayTakeHop(token.Name(), {part.PreProcess(), part.PostProcess()}, part.OrderIndex(), now, waiter,
                      keepsChoice, receiving);
}

bool Station::mayTakeHop(Symbol partId, ProcessPair hop, int orderIndex, double now, CpnTransition& waiter,
                         bool keepsChoice, Ptr<const List<Ref<Routing>>> receiving)
{
    const Ptr<RoutingControl> control = GetRoutingControl(hop.Previous);
    // Without a control the answer is no, and the waiter is not registered anywhere.
    if (!control)
        return false;
    if (control->HasEnableProcessRouting(*this, partId, hop.Previous, hop.Next, orderIndex, now, keepsChoice,
                                         receiving))
        return true;
    control->WaitSatisfyTunnelRoutingCondition(waiter, hop.Next, now);
    return false;
}

// ---- What a routing control asks of a possible goal

bool Station::IsSatisfyTtwsBehavior(const Routing& routing, double now) const
{
    // Duty matters only to routings that ask for a workable station. nextChange is there because
    // the call needs somewhere to put it, and its value is not used.
    double nextChange = NO_TIME;
    return !routing.TransportToWorkableStation || !IsOffDuty(GetWorkGroupStatus(now, nextChange));
}

// Returns whether the part's own set is incomplete, and puts into count how many sets it lags
// behind the best supplied other input. Take A with quantity 2 and 6 held, B with quantity 1 and 1
// held: asked about B, if its set is not incomplete, count is 3 - 1 = 2.
bool Station::IsRequiredProcPart(Symbol processId, Symbol partId, int& count) const
{
    // An incomplete set ends the search, so only the inputs listed before the part count towards its lag.
    const PartArray& inputs = bom().InquireInputs(processId);
    // A work of one piece of this part alone has no set that lacks it, nor an input that lags behind it.
    if (inputs.Count() == 1 && inputs[0]->Id == partId && inputs[0]->Quantity == 1) {
        count = 0;
        return false;
    }
    int otherSets = 0;
    int ownSets = 0;
    bool isIncomplete = false;
    for (const Ref<Part>& input : inputs) {
        // Skipping these also keeps the divisions below from dividing by zero.
        if (input->Quantity <= 0)
            continue;
        const int held = CountAptpMyParts(input->Id);
        if (input->Id != partId) {
            otherSets = std::max(otherSets, held / input->Quantity);
        } else if (held > 0) {
            isIncomplete = IsRequiredPartCount(held, input->Quantity);
            if (isIncomplete)
                break;
            ownSets = held / input->Quantity;
        }
    }
    // With no full set of another input there is nothing to lag behind, so count is 0. Otherwise
    // it can be negative: 1 set of the others against 3 of this part gives -2.
    count = otherSets < 1 ? 0 : otherSets - ownSets;
    return isIncomplete;
}

bool Station::HasWorkPlanConflict(Station& source, Symbol processId, int orderIndex)
{
    // Only a station with a schedule and a minimum input size of 1 can have a conflict.
    if (!_schedule || _buffer.MinInputSize() != 1)
        return false;
    const Ptr<PrdInstruction> order = orderBook().Item(orderIndex);
    if (!order || !order->IsScheduledProcess(processId))
        return false;
    const Ref<WorkPlan> plan = nextScheduledPlan();
    if (!plan)
        return false;

    const auto& orderPlans = plan->OrderWorkPlans();
    // The order conflicts if the next plan does not include it and the source has finished the
    // earlier processes of every order that plan does include. With orders 4 and 5 planned, order
    // 7 conflicts once both are ready, and order 4 never does. A plan without order plans counts
    // as a conflict, because all_of is true for an empty range.
    return std::all_of(orderPlans.begin(), orderPlans.end(), [&](const Ref<OrderWorkPlan>& orderPlan) {
        return orderPlan->Order() != order && source.IsCompledPreviousProcesses(*orderPlan);
    });
}

bool Station::IsCompledPreviousProcesses(const OrderWorkPlan& plan) const
{
    const auto isOpen = [&](Symbol processId) { return !facade().IsCompletedOrder(processId, plan.OrderIndex()); };
    for (const Symbol processId : plan.Order()->Product()->ProcessIds()) {
        if (!isPlacedHere(processId) || !isOpen(processId))
            continue;
        const int level = bom().InquireNodePoint(processId);
        for (const auto& [planned, placements] : plan.ProcessTable()) {
            // A higher node point counts as earlier. If a process at level 2 is open here, an open
            // planned process at level 3 makes the answer false, while those at level 2 or 1 are
            // ignored.
            if (planned->NodePoint() > level && isOpen(planned->Id()))
                return false;
        }
    }
    return true;
}

} // namespace quorvik::engine
