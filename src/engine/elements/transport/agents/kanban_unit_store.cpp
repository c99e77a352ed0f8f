// The kanban store: its net, what it takes in, the release of full lots, the exchange of kanbans and the loading
// of the carriers.
#include "base/rounding.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/kanban.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvik::engine {

namespace {

// The arcs of the store's transitions, by position.
constexpr int STORE_ARC_RECEIVE_STATE = 0;
constexpr int STORE_ARC_RECEIVE_FROM_NODE = 1;
constexpr int STORE_ARC_TO_RETURNED = 0;
constexpr int STORE_ARC_STATE_TO_LOAD_TURN = 1;
constexpr int STORE_ARC_BOUND_PARTS = 0;
constexpr int STORE_ARC_BOUND_KANBANS = 1;
constexpr int STORE_ARC_RELEASED_PARTS = 0;
constexpr int STORE_ARC_ATTACHED_KANBANS = 1;
constexpr int STORE_ARC_RETURNED_KANBANS = 2;
constexpr int STORE_ARC_EXCHANGED_PARTS = 0;
constexpr int STORE_ARC_LOAD_KANBANS = 1;
constexpr int STORE_ARC_LOAD_STATE = 2;
constexpr int STORE_ARC_LOAD_FROM_NODE = 3;
constexpr int STORE_ARC_STATE_TO_UNLOAD_TURN = 0;

constexpr double SAME_QUANTITY = 0.0001;

int filedCount(const CpnPlace& place, Symbol name)
{
    const Ptr<TokenList> tokens = place.GetKeyTokens(name);
    return tokens ? tokens->Count() : 0;
}

/// The first `count` tokens filed under the name that are not moving yet, never past the end.
template <class Choose>
void takeFiled(const CpnPlace& place, Symbol name, int count, Choose choose)
{
    const Ptr<TokenList> tokens = place.GetKeyTokens(name);
    if (!tokens)
        return;
    const int end = std::min(count, tokens->Count());
    for (int index = 0; index < end; ++index) {
        CpnToken& token = *(*tokens)[index];
        if (!token.IsMoving())
            choose(token);
    }
}

} // namespace

void KanbanUnit::createStoreKanbanCpnElement(CpnPlace& nodePlace)
{
    const Ref<CpnLocation>& location = station().Location();
    for (int place = 0; place <= PLACE_STR_LOAD_STATUS; ++place)
        AddPlace(location);
    AddTransition("StrReceiveWkanbanGuard", "StrPostReceiveWkanbanGuard");
    AddTransition("StrReceivePartGuard");
    AddTransition("StrReleasePkanbanAndPartGuard");
    AddTransition("StrExchangeKanbanGuard");
    AddTransition("StrLoadWkanbanAndPartGuard", "StrPostLoadWkanbanAndPartGuard");

    const auto out = [this](int number, int transition, int place) {
        AddOutputArc(number, TransitionAt(transition), PlaceAt(place));
    };
    const auto in = [this](int number, int place, int transition) {
        AddInputArc(number, PlaceAt(place), TransitionAt(transition));
    };
    out(0, TRANS_STR_PART_RECEIVE, PLACE_STR_PART_BIND);
    out(1, TRANS_STR_WK_RECEIVE, PLACE_STR_WK_UNUSED);
    out(2, TRANS_STR_RELEASE_PK_PART, PLACE_STR_PART_UNUSED);
    out(3, TRANS_STR_RELEASE_PK_PART, PLACE_STR_PK_UNUSED);
    out(4, TRANS_STR_USE, PLACE_STR_PART_USED);
    out(5, TRANS_STR_USE, PLACE_STR_PK_USED);
    out(6, TRANS_STR_USE, PLACE_STR_WK_USED);
    out(7, TRANS_STR_WK_RECEIVE, PLACE_STR_LOAD_STATUS);
    out(8, TRANS_STR_WK_PART_LOAD, PLACE_STR_UNLOAD_STATUS);
    in(0, PLACE_STR_PART_BIND, TRANS_STR_RELEASE_PK_PART);
    in(1, PLACE_STR_PK_BIND, TRANS_STR_RELEASE_PK_PART);
    in(2, PLACE_STR_PART_UNUSED, TRANS_STR_USE);
    in(3, PLACE_STR_PK_UNUSED, TRANS_STR_USE);
    in(4, PLACE_STR_WK_UNUSED, TRANS_STR_USE);
    in(5, PLACE_STR_PART_USED, TRANS_STR_WK_PART_LOAD);
    in(6, PLACE_STR_WK_USED, TRANS_STR_WK_PART_LOAD);
    in(7, PLACE_STR_LOAD_STATUS, TRANS_STR_WK_PART_LOAD);
    in(8, PLACE_STR_UNLOAD_STATUS, TRANS_STR_WK_RECEIVE);

    CpnTransition& receive = TransitionAt(TRANS_STR_WK_RECEIVE);
    CpnTransition& load = TransitionAt(TRANS_STR_WK_PART_LOAD);
    AddInputArc(9, nodePlace, receive);
    AddInputArc(10, nodePlace, load);
    for (const auto& [id, device] : manager().Devices()) {
        AddOutputArc(9, load, device->LoadedPartPlace());
        AddOutputArc(10, load, device->LoadedKanbanPlace());
        AddInputArc(11, device->LoadedKanbanPlace(), receive);
    }
    addStateToken(PlaceAt(PLACE_STR_UNLOAD_STATUS));
    PlaceAt(PLACE_STR_PART_BIND).CreateContainer();
    PlaceAt(PLACE_STR_PART_UNUSED).CreateContainer();
}

template <class Choose>
int KanbanUnit::takeParts(const CpnPlace& from, Symbol partId, int quantity, Choose choose) const
{
    const Ptr<TokenList> tokens = from.GetKeyTokens(partId);
    if (!tokens)
        return 0;
    // Where orders go in batches a token holds a whole batch, and the lots count pieces.
    const bool countsPieces = Model().IsBatchProcessingForEachOrder();
    int covered = 0;
    for (const Ref<CpnToken>& token : *tokens) {
        if (covered >= quantity)
            break;
        if (token->IsMoving())
            continue;
        choose(*token);
        covered += countsPieces ? token->BatchCount() : 1;
    }
    return covered;
}

int KanbanUnit::PiecesAhead::Of(Symbol kanbanName, Symbol partId) const
{
    const Ptr<const SlotMap<Symbol, int>> parts = _pieces.Find(kanbanName);
    return parts ? parts->ValueOr(partId, 0) : 0;
}

void KanbanUnit::PiecesAhead::Set(Symbol kanbanName, Symbol partId, int pieces)
{
    if (pieces > 0) {
        _pieces.GetOrAdd(kanbanName).Set(partId, pieces);
        return;
    }
    const Ptr<SlotMap<Symbol, int>> parts = _pieces.Find(kanbanName);
    if (parts && parts->Remove(partId) && parts->IsEmpty())
        _pieces.Remove(kanbanName);
}

template <class Choose>
void KanbanUnit::takeLots(PiecesAhead& ahead, const CpnPlace& from, Symbol kanbanName, const Part& part, int lots,
                          Choose choose)
{
    const int wanted = part.Quantity * lots - ahead.Of(kanbanName, part.Id);
    ahead.Set(kanbanName, part.Id, std::max(0, takeParts(from, part.Id, wanted, choose) - wanted));
}

// ---- Counting lots

int KanbanUnit::GetMinimumKanbanTokenCount(const CpnPlace& place, const SlotSet<Ptr<Kanban>>& kanbans)
{
    std::optional<int> smallest;
    for (const Ptr<Kanban> kanban : kanbans) {
        const int count = filedCount(place, kanban->Name());
        if (count == 0)
            return 0;
        if (!smallest || count < *smallest)
            smallest = count;
    }
    return smallest.value_or(0);
}

int KanbanUnit::CalculateReleaseKanbanCount(Symbol kanbanName, int limit, const CpnPlace& place) const
{
    std::optional<double> smallest;
    for (const Ref<Part>& part : manager().GetKanbanParts(kanbanName)) {
        // A lot of nothing is never complete.
        if (part->Quantity <= 0)
            return 0;
        const int pieces = countIdleParts(place, part->Id) + _releasedAhead.Of(kanbanName, part->Id);
        const double ratio = static_cast<double>(pieces) / part->Quantity;
        if (!smallest || ratio < *smallest)
            smallest = ratio;
        if (ratio == 0.0)
            break;
    }
    if (!smallest || *smallest <= 0.0)
        return 0;
    return std::min(TruncateToInt(std::floor(*smallest)), limit);
}

int KanbanUnit::CountEnableWithdrawalKanban(Symbol kanbanName, int limit, const CpnPlace& place) const
{
    const List<Ref<Part>>& parts = manager().GetKanbanParts(kanbanName);
    // A kanban that stands for no parts has no lot to be exchanged for.
    if (parts.IsEmpty())
        return 0;
    int result = limit;
    for (const Ref<Part>& part : parts) {
        const int quantity = part->Quantity;
        if (quantity <= 0)
            return 0;
        const int count = countIdleParts(place, part->Id) + _exchangedAhead.Of(kanbanName, part->Id);
        int lots = 0;
        if (std::abs(quantity - count) < SAME_QUANTITY)
            lots = 1;
        else if (count > quantity)
            lots = TruncateToInt(std::floor(static_cast<double>(count) / quantity));
        if (result < 0 || result > lots)
            result = lots;
        if (result == 0)
            break;
    }
    return result;
}

int KanbanUnit::CountEnableProductionKanban(Symbol kanbanName, int count) const
{
    const KanbanManager& kanbans = manager();
    const List<Ref<Part>>& withdrawn = kanbans.GetKanbanParts(kanbanName);
    const SlotSet<Ptr<Kanban>>& linked = kanbans.GetLinkedKanbans(kanbanName);
    if (withdrawn.IsEmpty() || linked.IsEmpty() || linked.First()->Parts().IsEmpty())
        return 0;
    const int produced = linked.First()->Parts().front()->Quantity;
    if (produced <= 0)
        return 0;
    return CeilingToInt(static_cast<double>(count * withdrawn.front()->Quantity) / produced);
}

/// Rounded up for each exchange, withdrawal lots that share a production lot would each give back a kanban for it,
/// and the later ones would wait for a kanban that went back already or take that of the next lot. Counted over the
/// pieces exchanged so far, a production lot's kanban goes back with its first pieces, and the rest of it owes none.
int KanbanUnit::owedProductionKanbans(Symbol name, int count) const
{
    const KanbanManager& kanbans = manager();
    const List<Ref<Part>>& withdrawn = kanbans.GetKanbanParts(name);
    const SlotSet<Ptr<Kanban>>& linked = kanbans.GetLinkedKanbans(name);
    if (withdrawn.IsEmpty() || linked.IsEmpty() || linked.First()->Parts().IsEmpty())
        return 0;
    const int produced = linked.First()->Parts().front()->Quantity;
    if (produced <= 0)
        return 0;
    const int before = _piecesExchanged.ValueOr(name, 0);
    const int after = before + count * withdrawn.front()->Quantity;
    return CeilingToInt(static_cast<double>(after) / produced) - CeilingToInt(static_cast<double>(before) / produced);
}

int KanbanUnit::countStrandedProductionKanbans(const SlotSet<Ptr<Kanban>>& linked, const CpnPlace& attached,
                                               const CpnPlace& released) const
{
    if (linked.IsEmpty() || linked.First()->Parts().IsEmpty())
        return 0;
    const Part& lot = *linked.First()->Parts().front();
    if (lot.Quantity <= 0)
        return 0;
    int left = 0;
    if (const Ptr<TokenList> tokens = released.GetKeyTokens(lot.Id))
        for (const Ref<CpnToken>& token : *tokens)
            left += token->IsMoving() ? 0 : token->BatchCount();
    // A lot of which pieces are left keeps its kanban: without one, they would never be exchanged.
    const int kept = CeilingToInt(static_cast<double>(left) / lot.Quantity);
    return std::max(0, GetMinimumKanbanTokenCount(attached, linked) - kept);
}

// ---- Receiving

/// Takes the used withdrawal kanbans routed here off the carrier.
CpnGuardCode KanbanUnit::StrReceiveWkanbanGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnPlace& unloadTurn = *transition.InpArc(STORE_ARC_RECEIVE_STATE).Place();
    const Ptr<AgentDevice> vehicle = vehicleAtNode(*transition.InpArc(STORE_ARC_RECEIVE_FROM_NODE).Place());
    if (!vehicle || unloadTurn.IsEmpty() || vehicle->DeviceStatus() != DeviceStatusCode::Unloading)
        return CpnGuardCode::DisableStartFiring;

    CpnPlace& kanbans = vehicle->LoadedKanbanPlace();
    CpnInpArc& kanbanArc = *kanbans.GetOutArc(transition.Name());
    for (const Ref<CpnToken>& kanban : kanbans.Tokens()) {
        if (!kanban->HasRoutedTo(&transition))
            continue;
        PassToken(*kanban, kanbanArc, transition.OutArc(STORE_ARC_TO_RETURNED));
    }
    CpnToken& state = *unloadTurn.Tokens().front();
    PassToken(state, transition.InpArc(STORE_ARC_RECEIVE_STATE), transition.OutArc(STORE_ARC_STATE_TO_LOAD_TURN));
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode KanbanUnit::StrPostReceiveWkanbanGuard(CpnTransition& transition, double time)
{
    vehicleAtNode(*transition.InpArc(STORE_ARC_RECEIVE_FROM_NODE).Place())->StartLoading(time);
    return CpnGuardCode::EnableFinishFiring;
}

/// Takes in the parts that the producing station routes out for a process the system serves.
CpnGuardCode KanbanUnit::StrReceivePartGuard(CpnTransition& transition, double time)
{
    // Places that end together route their parts one by one, and the next may come while this takes the last: it is
    // taken as soon as that one has left.
    if (transition.IsFiring()) {
        for (const Ptr<CpnInpArc> arc : transition.InpArcs())
            arc->Place()->EvaluateAfterChangeState(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    CpnGuardCode result = CpnGuardCode::DisableStartFiring;
    const KanbanManager& kanbans = manager();
    CpnModel& model = Model();
    engine::Station& producer = station();
    CpnOutArc& to = transition.OutArc(0);
    for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
        const CpnPlace& routed = *arc->Place();
        if (routed.IsEmpty())
            continue;
        for (const Ref<CpnToken>& token : routed.Tokens()) {
            if (token->IsMoving())
                continue;
            PartInfo& part = *token->PartItem();
            if (part.PostProcess().IsEmpty() || !kanbans.IsKanbanSystemTargetProcess(part.PostProcess()))
                continue;
            PassToken(*token, *arc, to);
            part.UpdatePlaceId(producer.Id());
            if (model.IsRequiredMaterialFlowLog()) {
                part.AddOutputHistory(time);
                part.AddInputHistory(time, &producer, true);
            }
        }
        // It fires while anything waits there, so that the station sees the place change.
        result = CpnGuardCode::EnableStartFiring;
    }
    if (result == CpnGuardCode::EnableStartFiring)
        transition.SetFiringTime(time, 0.0);
    return result;
}

/// Releases every full lot that a bound production kanban of each linked kanban waits for.
CpnGuardCode KanbanUnit::StrReleasePkanbanAndPartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& partsIn = transition.InpArc(STORE_ARC_BOUND_PARTS);
    CpnInpArc& kanbansIn = transition.InpArc(STORE_ARC_BOUND_KANBANS);
    const CpnPlace& boundParts = *partsIn.Place();
    const CpnPlace& boundKanbans = *kanbansIn.Place();
    // A kanban whose lot came with a batch released before is released without parts.
    if (boundKanbans.IsEmpty() || (boundParts.IsEmpty() && _releasedAhead.IsEmpty()))
        return CpnGuardCode::DisableStartFiring;

    CpnGuardCode result = CpnGuardCode::DisableStartFiring;
    const KanbanManager& kanbans = manager();
    for (const auto& [withdrawalName, processId] : kanbans.WkProcTable()) {
        const SlotSet<Ptr<Kanban>>& linked = kanbans.GetLinkedKanbans(withdrawalName);
        const int bound = GetMinimumKanbanTokenCount(boundKanbans, linked);
        if (bound == 0)
            continue;
        const Kanban& first = *linked.First();
        const int lots = CalculateReleaseKanbanCount(first.Name(), bound, boundParts);
        if (lots == 0)
            continue;
        const Ptr<CpnTransition> route = KanbanRoutedTo(withdrawalName);
        for (const Ptr<Kanban> production : linked) {
            takeFiled(boundKanbans, production->Name(), lots, [&](CpnToken& kanban) {
                kanban.SetRoutedTo(route);
                PassToken(kanban, kanbansIn, transition.OutArc(STORE_ARC_ATTACHED_KANBANS));
            });
        }
        // The lot is bound from the first kanban's parts only.
        for (const Ref<Part>& part : first.Parts()) {
            takeLots(_releasedAhead, boundParts, first.Name(), *part, lots, [&](CpnToken& token) {
                token.SetRoutedTo(route);
                PassToken(token, partsIn, transition.OutArc(STORE_ARC_RELEASED_PARTS));
            });
        }
        // A kanban whose lot came with a batch released before goes on its own.
        if (partsIn.HasTarget() || kanbansIn.HasTarget())
            result = CpnGuardCode::EnableStartFiring;
    }
    if (result == CpnGuardCode::EnableStartFiring)
        transition.SetFiringTime(time, 0.0);
    return result;
}

// ---- The exchange

/// Swaps each returned withdrawal kanban for a released lot: the lot's production kanbans go back to their post,
/// the parts and the withdrawal kanban wait for a carrier.
CpnGuardCode KanbanUnit::StrExchangeKanbanGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& partsIn = transition.InpArc(STORE_ARC_RELEASED_PARTS);
    CpnInpArc& productionIn = transition.InpArc(STORE_ARC_ATTACHED_KANBANS);
    CpnInpArc& withdrawalIn = transition.InpArc(STORE_ARC_RETURNED_KANBANS);
    const CpnPlace& released = *partsIn.Place();
    const CpnPlace& attached = *productionIn.Place();
    const CpnPlace& returned = *withdrawalIn.Place();
    // A kanban whose lot went with a batch exchanged before is exchanged without parts. Whether a production kanban
    // is attached is asked for each withdrawal kanban below.
    if (returned.IsEmpty() || (released.IsEmpty() && _exchangedAhead.IsEmpty()))
        return CpnGuardCode::DisableStartFiring;

    CpnGuardCode result = CpnGuardCode::DisableStartFiring;
    const KanbanManager& kanbans = manager();
    for (const auto& [name, tokens] : returned.KeyTokenTable()) {
        if (tokens->IsEmpty())
            continue;
        const SlotSet<Ptr<Kanban>>& linked = kanbans.GetLinkedKanbans(name);
        const int covered = CountEnableWithdrawalKanban(name, tokens->Count(), released);
        if (covered <= 0)
            continue;
        // Where each order is worked as one batch, the kanbans given back are those of the lots that a batch takes
        // whole, and stock may lack one.
        const bool inBatches = Model().IsBatchProcessingForEachOrder();
        if (!inBatches && owedProductionKanbans(name, covered) > 0 && GetMinimumKanbanTokenCount(attached, linked) == 0)
            continue;
        int exchanged = 0;
        takeFiled(returned, name, covered, [&](CpnToken& kanban) {
            PassToken(kanban, withdrawalIn, transition.OutArc(STORE_ARC_RETURNED_KANBANS));
            ++exchanged;
        });
        if (exchanged == 0)
            continue;
        for (const Ref<Part>& part : kanbans.GetKanbanParts(name)) {
            takeLots(_exchangedAhead, released, name, *part, exchanged,
                     [&](CpnToken& token) { PassToken(token, partsIn, transition.OutArc(STORE_ARC_RELEASED_PARTS)); });
        }
        // A batch goes whole and may take the pieces of more lots, or of fewer, than its withdrawal kanbans stand
        // for: the production kanbans of the lots it takes go back, and those of the lots still in stock stay.
        const int production = inBatches ? countStrandedProductionKanbans(linked, attached, released)
                                         : owedProductionKanbans(name, exchanged);
        if (!inBatches && !kanbans.GetKanbanParts(name).IsEmpty())
            _piecesExchanged.GetOrAdd(name) += exchanged * kanbans.GetKanbanParts(name).front()->Quantity;
        for (const Ptr<Kanban> kanban : linked) {
            takeFiled(attached, kanban->Name(), production, [&](CpnToken& token) {
                PassToken(token, productionIn, transition.OutArc(STORE_ARC_ATTACHED_KANBANS));
            });
        }
        // A kanban whose lot went with a batch exchanged before goes on its own.
        if (partsIn.HasTarget() || withdrawalIn.HasTarget())
            result = CpnGuardCode::EnableStartFiring;
    }
    if (result == CpnGuardCode::EnableStartFiring)
        transition.SetFiringTime(time, 0.0);
    return result;
}

// ---- Loading the carriers

/// The carrier keeps its load turn while it is still to fetch a kanban here, save where waiting for that kanban's lot
/// would stand the loop still: a lot that can never come while the carrier has other work, and a lot that only a
/// kanban on board can fill. Once anything is on board, or goes on board now, it waits only for a lot whose parts it
/// carries or the store holds.
bool KanbanUnit::keepsLoadTurn(const AgentDevice& vehicle, const SlotSet<Symbol>& loadingNow) const
{
    const KanbanManager& kanbans = manager();
    const CpnPlace& board = vehicle.LoadedPartPlace();
    // A carrier with nothing on board whose kanbans are all this store's waits for whichever of its lots comes first;
    // one that also fetches from other stores does not stand here for a lot not yet begun while another is ready.
    const bool waitsForAny =
        board.IsEmpty() && loadingNow.IsEmpty() &&
        std::ranges::all_of(vehicle.LoadTargetKanbans(), [&](const auto& entry) { return IsLoadedHere(entry.first); });
    const auto carries = [&](Symbol partId) {
        if (const Ptr<TokenList> tokens = board.GetKeyTokens(partId); tokens && !tokens->IsEmpty())
            return true;
        return std::ranges::any_of(loadingNow, [&](Symbol loading) {
            return std::ranges::any_of(kanbans.GetKanbanParts(loading),
                                       [&](const Ref<Part>& part) { return part->Id == partId; });
        });
    };
    // A lot exchanged at another store for a kanban that the carrier is to fetch there waits for it.
    const auto readyElsewhere = [&] {
        return std::ranges::any_of(otherStoresToFetchAt(vehicle), [&](const Ptr<KanbanUnit> store) {
            return std::ranges::any_of(vehicle.LoadTargetKanbans(), [&](const auto& entry) {
                return entry.second > 0 && filedCount(*store->StoreUsedWkanbanPlace(), entry.first) > 0;
            });
        });
    };
    const auto hasOtherWork = [&] {
        return !board.IsEmpty() || !loadingNow.IsEmpty() || !vehicle.LoadedKanbanPlace().IsEmpty() ||
               std::ranges::any_of(kanbansToFetchPlaces(),
                                   [](const Ptr<CpnPlace> place) { return !place->IsEmpty(); }) ||
               readyElsewhere();
    };
    for (const auto& [name, count] : vehicle.LoadTargetKanbans()) {
        if (count <= 0 || !IsLoadedHere(name))
            continue;
        // Waiting for a lot that can never come, the carrier would keep what it has to do waiting for good.
        if (!MayLotStillCome(name) && hasOtherWork())
            continue;
        if (waitsForAny)
            return true;
        if (waitsForKanbanOnBoard(vehicle, name))
            continue;
        for (const Ref<Part>& part : kanbans.GetKanbanParts(name))
            if (carries(part->Id) || CountParts(part->Id) > 0)
                return true;
    }
    return false;
}

bool KanbanUnit::IsLoadedHere(Symbol withdrawalKanban) const
{
    return _kanbanRoutes.IsEmpty() || _kanbanRoutes.Contains(withdrawalKanban);
}

List<Ptr<engine::Station>> KanbanUnit::producers() const
{
    List<Ptr<engine::Station>> stations;
    for (const Ptr<CpnInpArc> arc : TransitionAt(TRANS_STR_PART_RECEIVE).InpArcs())
        if (const Ptr<engine::Station> producer = arc->Place()->Owner().As<engine::Station>())
            stations.push_back(producer);
    return stations;
}

bool KanbanUnit::MayLotStillCome(Symbol withdrawalKanban) const
{
    const KanbanManager& kanbans = manager();
    const Symbol maker = kanbans.GetKanbanProcessIds(withdrawalKanban)[1];
    const List<Ptr<engine::Station>> producers = this->producers();
    // The plan counts a work as it begins: the process is done only once no station that feeds the store is at it.
    if (maker.IsEmpty() || producers.IsEmpty() ||
        std::ranges::any_of(producers,
                            [&](const Ptr<engine::Station> producer) { return !producer->IsCompletedProcess(maker); }))
        return true;
    return holdsLot(withdrawalKanban, producers);
}

bool KanbanUnit::holdsLot(Symbol withdrawalKanban, const List<Ptr<engine::Station>>& producers) const
{
    const KanbanManager& kanbans = manager();
    // Where orders go in batches a token holds a whole batch, and the lot counts pieces. Parts on their way into the
    // store or through it are still to come; exchanged ones going aboard now are not.
    const bool countsPieces = Model().IsBatchProcessingForEachOrder();
    const auto pieces = [&](const Ptr<CpnPlace> place, Symbol partId, bool movingToo) {
        int count = 0;
        if (const Ptr<TokenList> tokens = place ? place->GetKeyTokens(partId) : nullptr)
            for (const Ref<CpnToken>& token : *tokens)
                if (movingToo || !token->IsMoving())
                    count += countsPieces ? token->BatchCount() : 1;
        return count;
    };
    // The store releases its stock in whole lots of the production kanban only: the pieces not released yet come as
    // far as they fill such lots, with those that the batches released before brought beyond theirs.
    const SlotSet<Ptr<Kanban>>& linked = kanbans.GetLinkedKanbans(withdrawalKanban);
    const auto released = [&](Symbol partId, int unreleased) {
        if (linked.IsEmpty())
            return unreleased;
        const Kanban& production = *linked.First();
        const auto lot = std::ranges::find(production.Parts(), partId, [](const Ref<Part>& part) { return part->Id; });
        if (lot == production.Parts().end() || (*lot)->Quantity <= 0)
            return unreleased;
        const int quantity = (*lot)->Quantity;
        const int ahead = _releasedAhead.Of(production.Name(), partId);
        return std::max(0, (unreleased + ahead) / quantity * quantity - ahead);
    };
    const Ptr<CpnPlace> bound = &PlaceAt(PLACE_STR_PART_BIND);
    return std::ranges::all_of(kanbans.GetKanbanParts(withdrawalKanban), [&](const Ref<Part>& part) {
        // A lot that went aboard with a batch before comes without parts. The pieces that an exchange took beyond
        // its lots are still among the exchanged ones, or went aboard and are among those, and count once. Bound
        // pieces on their way out now are released.
        int unreleased = pieces(bound, part->Id, false);
        const int held =
            pieces(&PlaceAt(PLACE_STR_PART_USED), part->Id, false) + _loadedAhead.Of(withdrawalKanban, part->Id) +
            pieces(&PlaceAt(PLACE_STR_PART_UNUSED), part->Id, true) + pieces(bound, part->Id, true) - unreleased;
        // Made at a station, a part goes out through its routed place, by way of a device or the shipping where the
        // station hands it to one.
        for (const Ptr<engine::Station> producer : producers)
            for (const Ptr<CpnPlace> place : {producer->WorkedPlace(), producer->WaitReleasePlace(),
                                              producer->WaitShippingPlace(), producer->RoutedPlace()})
                unreleased += pieces(place, part->Id, true);
        return held + released(part->Id, unreleased) >= part->Quantity;
    });
}

List<Ptr<CpnPlace>> KanbanUnit::kanbansToFetchPlaces() const
{
    List<Ptr<CpnPlace>> places;
    for (const auto& [kind, place] : {std::pair{"WITHDRAWAL_KANBAN_POST_UNIT"_sym, PLACE_W_KANBAN_USED},
                                      std::pair{"LEVELING_WITHDRAWAL_KANBAN_POST_UNIT"_sym, PLACE_LW_KANBAN_WAIT_LOAD}})
        if (const Ptr<const List<Ptr<AgentUnit>>> posts = manager().getAgentUnits(kind))
            for (const Ptr<AgentUnit>& post : *posts)
                places.push_back(&post->PlaceAt(place));
    return places;
}

List<Ptr<KanbanUnit>> KanbanUnit::otherStoresToFetchAt(const AgentDevice& vehicle) const
{
    const auto fetchesAt = [&](const KanbanUnit& store) {
        return std::ranges::any_of(vehicle.LoadTargetKanbans(), [&](const auto& entry) {
            return entry.second > 0 && store.IsLoadedHere(entry.first);
        });
    };
    List<Ptr<KanbanUnit>> stores;
    if (const Ptr<const List<Ptr<AgentUnit>>> units = manager().getAgentUnits("STORE_KANBAN_UNIT"_sym))
        for (const Ptr<AgentUnit>& unit : *units)
            if (const Ptr<KanbanUnit> store = unit.As<KanbanUnit>(); store && store.Get() != this && fetchesAt(*store))
                stores.push_back(store);
    return stores;
}

bool KanbanUnit::waitsForKanbanOnBoard(const AgentDevice& vehicle, Symbol withdrawalKanban) const
{
    const KanbanManager& kanbans = manager();
    const Symbol maker = kanbans.GetKanbanProcessIds(withdrawalKanban)[1];
    // A kanban on its way back to a store that may still send its lot, of a loop into the process.
    const auto bringsMakerParts = [&](const Ref<CpnToken>& kanban) {
        const auto known = kanbans.Kanbans().Find(kanban->Name());
        const Ptr<CpnTransition> route = kanban->RoutedTo();
        const Ptr<KanbanUnit> store = route && route->Owner() ? route->Owner().As<KanbanUnit>() : nullptr;
        return known && (*known)->ProcessIds()[2] == maker && store && store->UnitType() == "STORE_KANBAN_UNIT"_sym &&
               store->MayLotStillCome(kanban->Name());
    };
    return !maker.IsEmpty() && std::ranges::any_of(vehicle.LoadedKanbanPlace().Tokens(), bringsMakerParts) &&
           isLotStarved(withdrawalKanban);
}

bool KanbanUnit::isLotStarved(Symbol withdrawalKanban) const
{
    const KanbanManager& kanbans = manager();
    const Symbol maker = kanbans.GetKanbanProcessIds(withdrawalKanban)[1];
    if (maker.IsEmpty())
        return false;
    // A station that works the process, or holds parts for it or of the lot, changes the store's stock yet.
    const List<Ref<Part>>& lot = kanbans.GetKanbanParts(withdrawalKanban);
    const auto hasWorkLeft = [&](const Ptr<engine::Station> producer) {
        return producer->IsWorkingTargetProcess(maker) || producer->CountInStockProcessParts(maker) > 0 ||
               std::ranges::any_of(lot, [&](const Ref<Part>& part) { return producer->CountParts(part->Id) > 0; });
    };
    // Nor do parts for the process that another carrier brings leave the lot short.
    const auto bringsParts = [&](const auto& entry) {
        return std::ranges::any_of(entry.second->LoadedPartPlace().Tokens(),
                                   [&](const Ref<CpnToken>& part) { return part->PartItem()->PostProcess() == maker; });
    };
    const List<Ptr<engine::Station>> stations = producers();
    return !stations.IsEmpty() && std::ranges::none_of(stations, hasWorkLeft) &&
           std::ranges::none_of(kanbans.Devices(), bringsParts) && !holdsLot(withdrawalKanban, stations);
}

bool KanbanUnit::IsLotShortForGood(Symbol withdrawalKanban) const
{
    if (!MayLotStillCome(withdrawalKanban))
        return true;
    if (!isLotStarved(withdrawalKanban))
        return false;
    // The plan still has work of the process: it is short for good only where no part for it can ever come. A
    // process that takes parts from none before it, or an intermediate product, may always be given them.
    const KanbanManager& kanbans = manager();
    const Symbol maker = kanbans.GetKanbanProcessIds(withdrawalKanban)[1];
    const PBOM& bom = Model().EngineeringBom().Pbom();
    const Ptr<PbomNode> node = bom.Item(maker);
    if (!node || node->InNodes().IsEmpty() || node->IsInputedImProduct())
        return false;
    // The processes before it begin no more works, and none is at one.
    const auto isAtWork = [&](Symbol processId) {
        const auto works = [&](const auto& entry) { return entry.second->IsWorkingTargetProcess(processId); };
        return std::ranges::any_of(Model().WorkStations(), works) || std::ranges::any_of(Model().SyncStations(), works);
    };
    if (!std::ranges::all_of(node->InNodes(), [&](const Ptr<PbomNode> before) {
            return bom.IsCompletedNode(before->Id(), 0, false) && !isAtWork(before->Id());
        }))
        return false;
    // What they made for it lies at a store, kept for lots of its loops into the process that can never come.
    const auto isKeptShort = [&](const CpnToken& part) {
        const Ptr<KanbanUnit> store = part.Place() ? part.Place()->Owner().As<KanbanUnit>() : nullptr;
        if (!store || store->UnitType() != "STORE_KANBAN_UNIT"_sym ||
            (part.Place() != store->StoreBindedPartPlace() && part.Place() != store->StoreUnusedPartPlace()))
            return false;
        bool kept = false;
        for (const auto& [name, processId] : kanbans.WkProcTable()) {
            const List<Ref<Part>>& parts = kanbans.GetKanbanParts(name);
            if (processId != maker || !store->IsLoadedHere(name) ||
                std::ranges::none_of(parts, [&](const Ref<Part>& lot) { return lot->Id == part.PartId(); }))
                continue;
            if (store->MayLotStillCome(name))
                return false;
            kept = true;
        }
        return kept;
    };
    return std::ranges::all_of(Model().PartTokens(), [&](const Ref<CpnToken>& part) {
        return !part->PartItem() || part->PartItem()->PostProcess() != maker || isKeptShort(*part);
    });
}

/// Loads as many exchanged withdrawal kanbans, with their lots, as the carrier is to fetch; it keeps its turn
/// until it has them all.
CpnGuardCode KanbanUnit::StrLoadWkanbanAndPartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnPlace& loadTurn = *transition.InpArc(STORE_ARC_LOAD_STATE).Place();
    const Ptr<AgentDevice> vehicle = vehicleAtNode(*transition.InpArc(STORE_ARC_LOAD_FROM_NODE).Place());
    if (!vehicle || loadTurn.IsEmpty() || vehicle->DeviceStatus() != DeviceStatusCode::Loading)
        return CpnGuardCode::DisableStartFiring;

    CpnOutArc& kanbanArc = *vehicle->LoadedKanbanPlace().GetInpArc(transition.Name());
    CpnOutArc& partArc = *vehicle->LoadedPartPlace().GetInpArc(transition.Name());
    CpnInpArc& partsIn = transition.InpArc(STORE_ARC_EXCHANGED_PARTS);
    CpnInpArc& kanbansIn = transition.InpArc(STORE_ARC_LOAD_KANBANS);
    const CpnPlace& exchanged = *partsIn.Place();
    const CpnPlace& waiting = *kanbansIn.Place();
    const KanbanManager& kanbans = manager();
    CpnGuardCode result = CpnGuardCode::DisableStartFiring;
    SlotSet<Symbol> loadingNow;
    for (const auto& [name, tokens] : waiting.KeyTokenTable()) {
        if (!vehicle->IsRequiredWkanabnaLoading(name))
            continue;
        const int target = vehicle->GetLoadTargetKanbanCount(name);
        if (target == 0)
            continue;
        const int count = target < 0 ? tokens->Count() : std::min(target, tokens->Count());
        if (count <= 0)
            continue;
        const Ptr<CpnTransition> route = KanbanRoutedTo(name);
        int loaded = 0;
        takeFiled(waiting, name, count, [&](CpnToken& kanban) {
            kanban.SetRoutedTo(route);
            PassToken(kanban, kanbansIn, kanbanArc);
            ++loaded;
        });
        if (loaded == 0)
            continue;
        for (const Ref<Part>& part : kanbans.GetKanbanParts(name)) {
            takeLots(_loadedAhead, exchanged, name, *part, loaded, [&](CpnToken& token) {
                token.SetRoutedTo(route);
                PassToken(token, partsIn, partArc);
                token.PartItem()->AddOutputHistory(time);
            });
        }
        vehicle->DecreaseLoadedWkanbanCount(name, loaded);
        loadingNow.Add(name);
        // A kanban whose lot went with a batch loaded before goes on board on its own.
        if (partsIn.HasTarget() || kanbansIn.HasTarget())
            result = CpnGuardCode::EnableStartFiring;
    }
    // The carrier keeps its turn here while it still has kanbans to fetch from this store.
    if (!keepsLoadTurn(*vehicle, loadingNow)) {
        CpnToken& state = *loadTurn.Tokens().front();
        PassToken(state, transition.InpArc(STORE_ARC_LOAD_STATE), transition.OutArc(STORE_ARC_STATE_TO_UNLOAD_TURN));
        result = CpnGuardCode::EnableStartFiring;
    } else {
        // The last parts that the station makes show whether the lot waited for can still fill, and a kanban used up
        // at a post, or a lot exchanged at another store that the carrier is to fetch from, gives a carrier waiting
        // for one that never fills something else to do.
        PlaceAt(PLACE_STR_PART_BIND).EvaluateAfterChangeState(transition);
        for (const Ptr<CpnPlace> place : kanbansToFetchPlaces())
            place->EvaluateAfterChangeState(transition);
        for (const Ptr<KanbanUnit> store : otherStoresToFetchAt(*vehicle))
            store->StoreUsedWkanbanPlace()->EvaluateAfterChangeState(transition);
    }
    if (result == CpnGuardCode::EnableStartFiring)
        transition.SetFiringTime(time, 0.0);
    return result;
}

CpnGuardCode KanbanUnit::StrPostLoadWkanbanAndPartGuard(CpnTransition& transition, double time)
{
    // The carrier idles once the load hands the turn back to unloading: it is to fetch nothing more here.
    if (transition.InpArc(STORE_ARC_LOAD_STATE).HasTarget())
        vehicleAtNode(*transition.InpArc(STORE_ARC_LOAD_FROM_NODE).Place())->StartIdling(time);
    return CpnGuardCode::EnableFinishFiring;
}

} // namespace quorvik::engine
