// The withdrawal kanban posts at the consuming stations, plain and leveling: their net, the delivery of lots,
// the freeing of used-up lots' kanbans, their hand-over to the carriers, and the leveling timetable.
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/part_tools.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace quorvik::engine {

namespace {

// The arcs of the posts' transitions, by position.
constexpr int POST_ARC_UNLOAD_STATE = 0;
constexpr int POST_ARC_UNLOAD_FROM_NODE = 1;
// Positions count a transition's input and output arcs separately, in the order the net adds them,
// and are not the numbers given to AddInputArc and AddOutputArc. The load transition's inputs are
// numbered 1, 2 and 4, yet are read at positions 0, 1 and 2, so reordering those calls means
// changing these constants.
constexpr int POST_ARC_TO_UNUSED = 0;
constexpr int POST_ARC_STATE_TO_LOAD_TURN = 1;
constexpr int POST_ARC_TO_STATION = 2;
constexpr int POST_ARC_LOAD_KANBANS = 0;
constexpr int POST_ARC_LOAD_STATE = 1;
constexpr int POST_ARC_LOAD_FROM_NODE = 2;
constexpr int POST_ARC_STATE_TO_UNLOAD_TURN = 0;
// The first number after the fixed arcs, which take up to 5 on the input side.
constexpr int POST_FIRST_DEVICE_ARC = 6;

/// The pieces of a kanban's lot that a station holds for the process, and those of them in the works under way
/// there. A process that also takes parts from elsewhere, as an assembly does, holds those beside the lots: they
/// cover no lot of the kanban.
struct HeldLotParts
{
    // Summed over the parts of the lot. The pieces in use are taken off this figure later, so it
    // is treated as still including them.
    int Stock = 0;
    // Pieces where orders go in batches, otherwise one for each input token.
    int InUse = 0;
};

HeldLotParts heldLotParts(const engine::Station& consumer, Symbol processId, const List<Ref<Part>>& lot)
{
    const auto isOfTheLot = [&](Symbol partId) {
        return std::any_of(lot.begin(), lot.end(), [&](const Ref<Part>& part) { return part->Id == partId; });
    };
    // Where orders go in batches a token holds a whole batch, and the stock counts its pieces.
    const bool countsPieces = consumer.Model().IsBatchProcessingForEachOrder();
    HeldLotParts held;
    for (const Ref<Part>& part : lot)
        held.Stock += consumer.CountInStockParts(part->Id);
    for (const Ptr<WorkUnit> unit : consumer.WorkUnits()) {
        // A unit working on another process of the station uses up nothing of this kanban's lots.
        if (!unit->IsWorking() || unit->ProceedingProcess() != processId)
            continue;
        for (const Ref<CpnToken>& token : unit->WorkInfo().InputPartTokens)
            if (isOfTheLot(token->Name()))
                held.InUse += countsPieces ? token->BatchCount() : 1;
    }
    return held;
}

} // namespace

void KanbanUnit::createWithdrawalKanbanPostCpnElement(CpnPlace& nodePlace)
{
    createWithdrawalPostNet(nodePlace, false);
}

void KanbanUnit::createLevelingWithdrawalKanbanPostCpnElement(CpnPlace& nodePlace)
{
    createWithdrawalPostNet(nodePlace, true);
}

// Builds one loop for both kinds of post. Kanbans arrive with their lots in `unused`, move to
// `used` when the lot is consumed, and board a carrier from there or, at a leveling post, from
// `waitLoad`. A single state token goes back and forth between `unloadTurn` and `loadTurn`, so
// unloading and loading strictly alternate.
void KanbanUnit::createWithdrawalPostNet(CpnPlace& nodePlace, bool isLeveling)
{
    const Ref<CpnLocation>& location = station().Location();
    CpnPlace& unused = AddPlace(location);
    CpnPlace& loadTurn = AddPlace(location);
    CpnPlace& unloadTurn = AddPlace(location);
    CpnPlace& used = AddPlace(location);
    CpnTransition& unload = AddTransition("WkpUnloadWkanbanAndPartGuard", "WkpPostUnloadWkanbanAndPartGuard");
    CpnTransition& use = AddTransition("WkpUseWithdrawalKanbanGuard");
    CpnTransition& load = AddTransition("WkpLoadWkanbanGuard", "WkpPostLoadWkanbanGuard");

    AddOutputArc(0, unload, unused);
    AddOutputArc(1, unload, loadTurn);
    AddOutputArc(2, load, unloadTurn);
    AddOutputArc(3, use, used);
    // At a leveling post the carriers take the kanbans that the timetable makes; used ones leave the model.
    CpnPlace* forCarriers = &used;
    if (isLeveling) {
        CpnPlace& waitLoad = AddPlace(location);
        CpnTransition& generate = AddTransition("LwkpGenerateWkanbanGuard");
        AddOutputArc(4, generate, waitLoad);
        forCarriers = &waitLoad;
    }
    AddInputArc(0, unused, use);
    AddInputArc(1, *forCarriers, load);
    AddInputArc(2, loadTurn, load);
    AddInputArc(3, unloadTurn, unload);
    if (isLeveling)
        used.SetTypeCode(CpnPlaceTypeCode::SinkPlace);

    addWorkUnitControlArcs();
    AddInputArc(4, nodePlace, load);
    AddInputArc(5, nodePlace, unload);
    // Each device adds one output to load and two inputs to unload, all under the same number: two
    // devices get 6 and 7. As their count varies with the devices, the guards find these arcs by
    // transition name and not by position.
    int number = POST_FIRST_DEVICE_ARC;
    for (const auto& [id, device] : manager().Devices()) {
        AddOutputArc(number, load, device->LoadedKanbanPlace());
        AddInputArc(number, device->LoadedKanbanPlace(), unload);
        AddInputArc(number, device->LoadedPartPlace(), unload);
        ++number;
    }
    // The state starts on the unloading side, so the first carrier has to go through the delivery
    // step before it can take kanbans away.
    addStateToken(unloadTurn);
}

// ---- Delivery

/// Takes the lots routed here off the carrier, the parts into the station and their kanbans into the post.
CpnGuardCode KanbanUnit::WkpUnloadWkanbanAndPartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnPlace& unloadTurn = *transition.InpArc(POST_ARC_UNLOAD_STATE).Place();
    if (unloadTurn.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    const Ptr<AgentDevice> vehicle = vehicleAtNode(*transition.InpArc(POST_ARC_UNLOAD_FROM_NODE).Place());
    if (!vehicle || vehicle->DeviceStatus() != DeviceStatusCode::Unloading)
        return CpnGuardCode::DisableStartFiring;

    // Only kanbans routed to this very transition are taken; the others stay on board.
    CpnPlace& kanbans = vehicle->LoadedKanbanPlace();
    CpnInpArc& kanbanArc = *kanbans.GetOutArc(transition.Name());
    for (const Ref<CpnToken>& kanban : kanbans.Tokens()) {
        if (!kanban->HasRoutedTo(&transition))
            continue;
        PassToken(*kanban, kanbanArc, transition.OutArc(POST_ARC_TO_UNUSED));
    }

    engine::Station& consumer = station();
    CpnModel& model = Model();
    BRBOM& bom = model.EngineeringBom();
    CpnPlace& parts = vehicle->LoadedPartPlace();
    CpnInpArc& partArc = *parts.GetOutArc(transition.Name());
    for (const Ref<CpnToken>& token : parts.Tokens()) {
        if (!token->HasRoutedTo(&transition))
            continue;
        PassToken(*token, partArc, transition.OutArc(POST_ARC_TO_STATION));
        PartInfo& part = *token->PartItem();
        part.UpdatePlaceId(consumer.Id());
        if (model.IsRequiredMaterialFlowLog())
            part.AddInputHistory(time, &consumer, false);
        // A negative index means that the part belongs to no order yet. It joins the one planned
        // next for its next process at this station, and this has to come before SetTargetProcess
        // below, which reads the index.
        if (part.OrderIndex() < 0) {
            const int index = bom.GetPlanNextTargetOrderIndex(part.PostProcess(), &consumer, -1);
            part.SetOrderId(bom.GetPlanedOrderId(index), index, bom.IsRushProduct(part.PostProcess(), index));
            token->NoteChange();
        }
        consumer.SetTargetProcess(part.PostProcess(), part.OrderIndex());
    }

    // The state moves on even if nothing on board was meant for this post. Otherwise a carrier
    // without a delivery would never get its turn to load.
    CpnToken& state = *unloadTurn.Tokens().front();
    PassToken(state, transition.InpArc(POST_ARC_UNLOAD_STATE), transition.OutArc(POST_ARC_STATE_TO_LOAD_TURN));
    model.SetOutputTarget(&consumer);
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode KanbanUnit::WkpPostUnloadWkanbanAndPartGuard(CpnTransition& transition, double time)
{
    // The load guard accepts only a carrier whose status is Loading, so this is what lets the
    // second half of the visit begin. The carrier that the start guard found is expected to be
    // still at the node.
    vehicleAtNode(*transition.InpArc(POST_ARC_UNLOAD_FROM_NODE).Place())->StartLoading(time);
    Model().SetOutputTarget(station().Id());
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Freeing

/// Frees the kanbans whose lots the station has used up: as many as the stock left, less the parts in use, falls
/// short of covering.
CpnGuardCode KanbanUnit::WkpUseWithdrawalKanbanGuard(CpnTransition& transition, double time)
{
    // The lambda decides for one kanban name at a time and returns whether it has passed any token
    // on.
    return useWaitingKanbans(transition, time, [&](Symbol name, TokenList& tokens, CpnInpArc& from, CpnOutArc& to) {
        const KanbanManager& kanbans = manager();
        engine::Station& consumer = station();
        // The third process id is taken as the consuming one: it gives the lot size and selects
        // the works under way that count as use.
        const Symbol processId = kanbans.GetKanbanProcessIds(name)[2];
        const int lot = kanbans.GetKanbanCmndQuantity(name, processId);
        // A kanban of no lot stands for nothing the station could use up.
        if (lot <= 0)
            return false;
        const HeldLotParts held = heldLotParts(consumer, processId, kanbans.GetKanbanParts(name));
        const int filed = tokens.Count();
        // Rounding down frees a kanban as soon as its lot is broken into. With lots of 10, a stock
        // of 25 and 3 in use, 22 pieces cover 2 whole lots, so of 3 filed kanbans 1 is freed. With
        // 9 pieces left nothing is covered and all of them go.
        const double covered = std::floor(static_cast<double>(held.Stock - held.InUse) / static_cast<double>(lot));
        // Capping the covered lots at the number filed keeps the count from going negative and the
        // conversion to int in range when the stock is far larger than the kanbans account for.
        const int count = covered <= 0.0 ? filed : filed - static_cast<int>(std::min(covered, double(filed)));
        if (count <= 0) {
            // While every filed kanban is still covered, the transition waits for the station to
            // start work, which is when more parts come into use.
            consumer.WaitUntilStartWorking(transition);
            return false;
        }
        for (int index = 0; index < count; ++index)
            PassToken(*tokens[index], from, to);
        return true;
    });
}

// ---- Hand-over to the carriers

/// Every kanban waiting for a carrier boards it, bound for the store.
CpnGuardCode KanbanUnit::WkpLoadWkanbanGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnPlace& loadTurn = *transition.InpArc(POST_ARC_LOAD_STATE).Place();
    if (loadTurn.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    const Ptr<AgentDevice> vehicle = vehicleAtNode(*transition.InpArc(POST_ARC_LOAD_FROM_NODE).Place());
    if (!vehicle || vehicle->DeviceStatus() != DeviceStatusCode::Loading)
        return CpnGuardCode::DisableStartFiring;

    CpnOutArc& onBoard = *vehicle->LoadedKanbanPlace().GetInpArc(transition.Name());
    CpnInpArc& from = transition.InpArc(POST_ARC_LOAD_KANBANS);
    for (const Ref<CpnToken>& kanban : from.Place()->Tokens()) {
        // A kanban already on the move is committed elsewhere or still on its way into the place.
        if (kanban->IsMoving())
            continue;
        // The route is set before boarding because tokens on a carrier are picked out by it, as
        // the unload guard above does.
        kanban->SetRoutedTo(KanbanRoutedTo(kanban->Name()));
        PassToken(*kanban, from, onBoard);
        vehicle->IncreaseLoadedWkanbanCount(kanban->Name(), 1);
    }
    CpnToken& state = *loadTurn.Tokens().front();
    // The turn passes back even if no kanban was waiting, so an empty-handed carrier can still
    // finish its visit.
    PassToken(state, transition.InpArc(POST_ARC_LOAD_STATE), transition.OutArc(POST_ARC_STATE_TO_UNLOAD_TURN));
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode KanbanUnit::WkpPostLoadWkanbanGuard(CpnTransition& transition, double time)
{
    // Ends the visit: at a post the carrier goes from Unloading to Loading to Idling.
    vehicleAtNode(*transition.InpArc(POST_ARC_LOAD_FROM_NODE).Place())->StartIdling(time);
    return CpnGuardCode::EnableFinishFiring;
}

// ---- The leveling timetable

void KanbanUnit::RegisterLwKanbanSchedule(double time, Symbol name, int count)
{
    // The list is kept in order of time, which the readers below rely on when they look only at
    // its front. With events at 5, 10 and 20, one for 12 goes in at index 2.
    List<GenerateEvent>& events = _generateEvents.value();
    const int index = Tools::BinarySearch(events, time, &GenerateEvent::Time);
    events.insert(events.begin() + index, GenerateEvent{name, count, time});
    TransitionAt(TRANS_LW_KANBAN_GENERATE).SetInitialTarget();
}

Ptr<const KanbanUnit::GenerateEvent> KanbanUnit::GetNextGenerateLwKanbanEvent() const
{
    // Null both when there is no timetable and when all its events have been used.
    return _generateEvents && !_generateEvents->IsEmpty() ? &_generateEvents->front() : nullptr;
}

bool KanbanUnit::HasCurrentTimeEvent(double time) const
{
    const Ptr<const GenerateEvent> next = GetNextGenerateLwKanbanEvent();
    // An event whose time has already passed is still due, so a late evaluation does not lose it.
    return next && next->Time <= time;
}

void KanbanUnit::WaitGenerateTokenEventTime(CpnTransition& transition)
{
    if (const Ptr<const GenerateEvent> next = GetNextGenerateLwKanbanEvent())
        Model().WaitUntil(transition, next->Time);
}

bool KanbanUnit::IsTargetProcessId(const GenerateEvent& event, Symbol processId) const
{
    // An event without a name applies to every process; a named one only to processes that make
    // that product.
    return event.Name.IsEmpty() || event.Name == Model().EngineeringBom().Pbom().InquireProcessProductName(processId);
}

/// Makes the kanbans of every event that is due, for the carriers to fetch lots with.
CpnGuardCode KanbanUnit::LwkpGenerateWkanbanGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    if (!HasCurrentTimeEvent(time)) {
        // Nothing is due yet, so the guard asks to be evaluated again at the front event's time.
        // With no events left, no wait is set.
        WaitGenerateTokenEventTime(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    CpnOutArc& to = transition.OutArc(0);
    CpnPlace& waitLoad = *to.Place();
    const KanbanManager::LinkTable& links = manager().WkProcTable();
    List<GenerateEvent>& events = _generateEvents.value();
    do {
        // Taken by value, as the entry is erased from the list at the end of the round.
        const GenerateEvent event = events.front();
        for (const auto& [kanbanName, processId] : links) {
            if (!IsTargetProcessId(event, processId))
                continue;
            // The count applies to each matching link and is not shared among them: an event of 2
            // that matches three links makes 6 kanbans.
            for (int made = 0; made < event.Count; ++made) {
                const Ref<CpnToken> kanban = createKanbanToken(kanbanName, processId, waitLoad, time);
                // Marked as moving, so that the load guard passes over it for as long as the mark
                // stands.
                kanban->StartMove();
                to.AddTarget(kanban);
            }
        }
        // Erasing the front brings up the next event, so one firing handles all that are due. With
        // events at 5, 5 and 8, an evaluation at 5 uses the first two.
        events.erase(events.begin());
    } while (HasCurrentTimeEvent(time));
    // Has to follow the loop: only now is the front event one that lies in the future.
    WaitGenerateTokenEventTime(transition);
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

} // namespace quorvik::engine
