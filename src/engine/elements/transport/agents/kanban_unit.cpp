// What the kinds of kanban unit share: the unit itself, its copy, its kanbans and the initial stock.
#include "engine/elements/transport/agents/kanban_unit.h"

#include "base/errors.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/kernel/container.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {

namespace {

// Routes lead to transitions of other units and are found again by name, so the new model must
// already hold those transitions when this unit is copied.
SlotMap<Symbol, Ptr<CpnTransition>> cloneRoutes(const SlotMap<Symbol, Ptr<CpnTransition>>& routes, CpnModel& model)
{
    SlotMap<Symbol, Ptr<CpnTransition>> copies;
    for (const auto& [kanban, transition] : routes)
        copies.Set(kanban, model.GetCpnTransition(transition->Name()));
    return copies;
}

} // namespace

KanbanUnit::KanbanUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, Ptr<engine::Station> owner,
                       AgentNode& node, CpnPlace& nodePlace, Ptr<BaseAgent> agent, CpnModel& model)
    : AgentUnit(id, name, outputId, unitType, std::nullopt, owner, node, agent, model), _nodePlace(&nodePlace)
{
}

// The route pointers are looked up in the new model; the kanban lists, orders and ahead-of-time
// counts are taken from the source, so the copy goes on from the same state.
KanbanUnit::KanbanUnit(const KanbanUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent)
    : AgentUnit(source, model, node, agent),
      _routedTo(source._routedTo ? model.GetCpnTransition(source._routedTo->Name()) : nullptr),
      _kanbanRoutes(cloneRoutes(source._kanbanRoutes, model)), _pkanbanList(source._pkanbanList),
      _productionOrders(source._productionOrders), _orderingKanbans(source._orderingKanbans),
      _generateEvents(source._generateEvents), _madeAhead(source._madeAhead), _releasedAhead(source._releasedAhead),
      _exchangedAhead(source._exchangedAhead), _piecesExchanged(source._piecesExchanged),
      _loadedAhead(source._loadedAhead)
{
}

Ptr<AgentUnit> KanbanUnit::Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const
{
    return model.Make<KanbanUnit>(*this, model, node, agent);
}

const GuardTable& KanbanUnit::Guards() const
{
    // Built on the first call and shared by all kanban units, which works because the entries name
    // member functions and no particular unit. The base class's guards are included, so a lookup
    // here finds both.
    static const GuardTable guards(
        AgentUnit::Guards(), {
                                 {"PkpReceivePkanbanGuard", &KanbanUnit::PkpReceivePkanbanGuard},
                                 {"PkpUseProductionKanbanGuard", &KanbanUnit::PkpUseProductionKanbanGuard},
                                 {"WkpUnloadWkanbanAndPartGuard", &KanbanUnit::WkpUnloadWkanbanAndPartGuard},
                                 {"WkpPostUnloadWkanbanAndPartGuard", &KanbanUnit::WkpPostUnloadWkanbanAndPartGuard},
                                 {"WkpUseWithdrawalKanbanGuard", &KanbanUnit::WkpUseWithdrawalKanbanGuard},
                                 {"WkpLoadWkanbanGuard", &KanbanUnit::WkpLoadWkanbanGuard},
                                 {"WkpPostLoadWkanbanGuard", &KanbanUnit::WkpPostLoadWkanbanGuard},
                                 {"LwkpGenerateWkanbanGuard", &KanbanUnit::LwkpGenerateWkanbanGuard},
                                 {"StrReceivePartGuard", &KanbanUnit::StrReceivePartGuard},
                                 {"StrReceiveWkanbanGuard", &KanbanUnit::StrReceiveWkanbanGuard},
                                 {"StrPostReceiveWkanbanGuard", &KanbanUnit::StrPostReceiveWkanbanGuard},
                                 {"StrLoadWkanbanAndPartGuard", &KanbanUnit::StrLoadWkanbanAndPartGuard},
                                 {"StrPostLoadWkanbanAndPartGuard", &KanbanUnit::StrPostLoadWkanbanAndPartGuard},
                                 {"StrReleasePkanbanAndPartGuard", &KanbanUnit::StrReleasePkanbanAndPartGuard},
                                 {"StrExchangeKanbanGuard", &KanbanUnit::StrExchangeKanbanGuard},
                             });
    return guards;
}

// The unit type alone decides which net is made; a type not named here gets none. The optional
// members are filled before the net is made, and a filled `_pkanbanList` later marks the unit as a
// production post. BuildNet must therefore run before CreateKanbanInitialStock.
void KanbanUnit::BuildNet()
{
    const Symbol kind = UnitType();
    if (kind == "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT"_sym) {
        _generateEvents.emplace();
        createLevelingWithdrawalKanbanPostCpnElement(*_nodePlace);
    } else if (kind == "WITHDRAWAL_KANBAN_POST_UNIT"_sym) {
        createWithdrawalKanbanPostCpnElement(*_nodePlace);
    } else if (kind == "PRODUCTION_KANBAN_POST_UNIT"_sym) {
        _pkanbanList.emplace();
        _productionOrders.emplace();
        createProductionKanbanPostCpnElement();
    } else if (kind == "STORE_KANBAN_UNIT"_sym) {
        createStoreKanbanCpnElement(*_nodePlace);
    } else if (kind == "WAIT_UNIT"_sym) {
        createWaitCpnElement(*_nodePlace);
    }
}

void KanbanUnit::addWorkUnitControlArcs()
{
    // Only a work station has work units to wait for; at any other owner the unit gets no control
    // arcs.
    const Ptr<WorkStation> station = Owner().As<WorkStation>();
    if (!station)
        return;
    const Symbol name = NetName(".ctrlarc.0");
    // The transition is fetched by its index, so the unit's transitions must have been made before
    // this call.
    CpnTransition& use = TransitionAt(1);
    for (const Ptr<WorkUnit> unit : station->WorkUnits()) {
        CpnPlace& ready = unit->PlaceAt(WorkUnit::PLACE_READY);
        // The arc is handed to the ready place as a control, not made through CreateInputArc like
        // the arcs that join units.
        ready.AddControl(*Model().Make<CpnInpArc>(name, &ready, &use));
    }
}

void KanbanUnit::addStateToken(CpnPlace& place)
{
    place.Add(MakeRef<CpnToken>(NetName(".state"), Model().NextTokenCount(), CpnTokenType::Any), true);
}

// Offers each group of waiting kanbans of one name to `pass`, which says whether that group goes
// through. One refusal does not hold up the others: if A and C are refused and B passes, the
// transition fires for B. It uses only the transition's first input arc and first output arc.
CpnGuardCode KanbanUnit::useWaitingKanbans(
    CpnTransition& transition, double time,
    const std::function<bool(Symbol name, TokenList& tokens, CpnInpArc& from, CpnOutArc& to)>& pass)
{
    // A firing under way must end first, or `pass` would work on the arcs while they are still in
    // use.
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& from = transition.InpArc(0);
    CpnOutArc& to = transition.OutArc(0);
    const CpnPlace& waiting = *from.Place();
    if (waiting.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    bool passed = false;
    for (const auto& [name, tokens] : waiting.KeyTokenTable()) {
        // The loop goes on after a success, so several kanban names can pass in the same firing.
        if (pass(name, *tokens, from, to))
            passed = true;
    }
    if (!passed)
        return CpnGuardCode::DisableStartFiring;
    // The time is set only once something has passed; a refused attempt leaves the transition's
    // firing time as it was.
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

KanbanManager& KanbanUnit::manager() const
{
    const Ptr<KanbanManager> manager = AgentBaseItem().As<KanbanManager>();
    if (!manager)
        throw Error(fmt::format("The kanban unit {} belongs to no kanban system.", Id()));
    return *manager;
}

engine::Station& KanbanUnit::station() const
{
    if (!Owner())
        throw Error(fmt::format("The kanban unit {} stands at no station.", Id()));
    return *Owner();
}

// Looks only at the front token, whose name is the carrier's id. Null means that no carrier is
// there, whereas a token that is not one of the system's carriers is an error.
Ptr<AgentDevice> KanbanUnit::vehicleAtNode(const CpnPlace& nodePlace) const
{
    if (nodePlace.IsEmpty())
        return nullptr;
    const CpnToken& token = *nodePlace.Tokens().front();
    const Ptr<AgentDevice> device = manager().GetMemberDevice(token.Name());
    if (!device)
        throw KeyError(fmt::format("The token {} at the kanban unit {} is none of its carriers.", token.Name(), Id()));
    return device;
}

// The token gets the place's location and is registered with the model, but it is not put into the
// place. The caller has to do that, as CreateKanbanInitialStock does.
Ref<CpnToken> KanbanUnit::createKanbanToken(Symbol kanbanName, Symbol processId, CpnPlace& place, double time)
{
    CpnModel& model = Model();
    const Ref<CpnToken> token =
        MakeRef<CpnToken>(kanbanName, model.NextTokenCount(), place.Location(), CpnTokenType::Kanban);
    const Ref<PartInfo> part = MakeRef<PartInfo>(kanbanName, Symbol(), processId);
    token->SetInputTime(time);
    token->SetPartItem(part);
    part->UpdatePlaceId(OwnerId());
    model.AddKanbanToken(*token);
    return token;
}

int KanbanUnit::countIdleParts(const CpnPlace& place, Symbol partId) const
{
    const engine::Container& container = *place.Container();
    // With batch processing for each order, the container's batch count replaces the plain one, so
    // callers need not know the mode.
    return Model().IsBatchProcessingForEachOrder() ? container.countHashOnBatchMode(Container::Shelf::Idle, partId)
                                                   : container.countHash(Container::Shelf::Idle, partId);
}

// ---- Initial stock

void KanbanUnit::CreateKanbanInitialStock(CpnPlace& place, Symbol processId, int count, Symbol kanbanName, double time)
{
    // A production post takes its kanban back from the store even when it starts without one.
    if (_pkanbanList)
        _pkanbanList->Add(kanbanName);
    // With a count of 0 no token is made, though a production post has already noted the kanban's
    // name above.
    for (int made = 0; made < count; ++made) {
        const Ref<CpnToken> token = createKanbanToken(kanbanName, processId, place, time);
        token->SetPlace(&place);
        place.Add(token, true);
    }
    // Done once, after all the tokens are in, and left out when none were made.
    if (count >= 1)
        place.SetOutputArcsToInitialTarget();
}

void KanbanUnit::RegisterOutputPartIds(Symbol previousProcessId, Symbol processId)
{
    const Ptr<PbomNode> node = Model().EngineeringBom().Pbom().Item(processId);
    // A process that the BOM does not have is passed over here, while
    // KanbanManager::createTargetParts treats it as an error.
    if (!node)
        return;
    for (const Ref<Part>& part : node->GetPreProcInputParts(previousProcessId))
        station().History().AddOutPartId(part->Id);
}

// ---- Counts

int KanbanUnit::CountParts(Symbol partId) const
{
    // The places summed below are the store's, and their indexes mean nothing in the net of
    // another kind of unit.
    if (UnitType() != "STORE_KANBAN_UNIT"_sym)
        return 0;
    return PlaceAt(PLACE_STR_PART_USED).Count(partId) + PlaceAt(PLACE_STR_PART_UNUSED).Count(partId) +
           PlaceAt(PLACE_STR_PART_BIND).Count(partId);
}

// Finds how many times the whole part list can be served, which the scarcest part decides. With 7
// idle of a part needed twice and 5 of a part needed once, the counts are 3 and 5, so the answer
// is 3.
int KanbanUnit::CountMinProcExecCount(const CpnPlace& place, const List<Ref<Part>>& parts) const
{
    std::optional<int> smallest;
    for (const Ref<Part>& part : parts) {
        int count = countIdleParts(place, part->Id);
        // The division drops an incomplete set. Quantities of 1 or less skip it, so a quantity of
        // 0 cannot divide by zero.
        if (part->Quantity > 1)
            count /= part->Quantity;
        if (!smallest || count < *smallest)
            smallest = count;
    }
    // An empty part list gives 0, not an unlimited count.
    return smallest.value_or(0);
}

void KanbanUnit::SetKanbanRoutedTo(Symbol withdrawalKanban, CpnTransition& transition)
{
    _kanbanRoutes.Set(withdrawalKanban, &transition);
}

Ptr<CpnTransition> KanbanUnit::KanbanRoutedTo(Symbol withdrawalKanban) const
{
    // A kanban without a route of its own takes the unit's common one, which may be null if
    // SetRoutedTo has not been called.
    return _kanbanRoutes.ValueOr(withdrawalKanban, _routedTo);
}

Symbol KanbanUnit::RoutedToTransName() const
{
    return _routedTo ? _routedTo->Name() : Symbol();
}

} // namespace quorvik::engine
