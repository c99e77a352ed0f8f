// The kanban system: its kanbans, the loops that join its posts and store, and the carriers' push condition.
#include "engine/elements/transport/agents/kanban_manager.h"

#include "base/errors.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/kanban.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"

#include <fmt/format.h>

namespace quorvik::engine {

KanbanManager::KanbanManager(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, Symbol agentModel, Symbol module,
                             CpnModel& model)
    : AgentDeviceManager(id, name, outputId, layoutId, agentModel, module, model)
{
}

// Takes tables that already belong to the new model and moves them in. CloneKanbanManager prepares
// them, since pointers to the source's kanbans or carriers must not end up in the copy.
KanbanManager::KanbanManager(const KanbanManager& source, CpnModel& model, Ref<IAgentPlugIn> plugIn,
                             DeviceTable devices, ArcNodeTable arcTable, KanbanTable kanbans, LinkTable links)
    : AgentDeviceManager(source, model, std::move(plugIn), std::move(devices), std::move(arcTable)),
      _wkanbanLinks(std::move(links)), _kanbanTable(std::move(kanbans))
{
}

// ---- Setting a loop up

List<Ref<Part>> KanbanManager::createTargetParts(Symbol previousProcessId, Symbol nextProcessId, int quantity) const
{
    // The lookup comes before anything is stored, so a process unknown to the BOM stops either
    // kind of kanban from being set up with no table changed.
    const Ptr<PbomNode> node = Model().EngineeringBom().Pbom().Item(nextProcessId);
    if (!node)
        throw KeyError(fmt::format("The kanban system {} serves the process {}, which the BOM does not have.", Id(),
                                   nextProcessId));
    List<Ref<Part>> parts;
    for (const Ref<Part>& input : node->InputParts()) {
        // An input that does not list the previous process counts as 0 and is skipped like one
        // listed with 0. If no input comes from there, the lot has an empty part list and no error
        // is raised.
        if (input->OutProcTable.ValueOr(previousProcessId, 0.0) <= 0.0)
            continue;
        // The clone keeps the BOM's own part at its quantity for one piece. An input needed 2
        // times, with a lot of 5, gives a part with quantity 10 here, while the BOM still says 2.
        Ref<Part> part = input->Clone();
        part->ProcessId = nextProcessId;
        part->Quantity *= quantity;
        parts.push_back(std::move(part));
    }
    return parts;
}

void KanbanManager::SetProductionKanbanParams(Symbol name, Symbol targetProcessId, Symbol previousProcessId,
                                              Symbol nextProcessId, int quantity)
{
    List<Ref<Part>> parts = createTargetParts(previousProcessId, nextProcessId, quantity);
    _kanbanTable.Set(name, Model().Make<Kanban>(name, quantity, targetProcessId, previousProcessId, nextProcessId,
                                                std::move(parts)));
}

void KanbanManager::SetWithdrawalKanbanParams(Symbol name, Symbol previousProcessId, Symbol nextProcessId, int quantity)
{
    List<Ref<Part>> parts = createTargetParts(previousProcessId, nextProcessId, quantity);
    // Both kinds of kanban share one table keyed by name, so a production and a withdrawal kanban
    // need different names. SetLinkedKanbans also finds both of them in it.
    _kanbanTable.Set(
        name, Model().Make<Kanban>(name, quantity, Symbol(), previousProcessId, nextProcessId, std::move(parts)));
    // Production kanbans get no entry here. IsKanbanSystemTargetProcess reads these links, so a
    // process counts as served only through its withdrawal kanban.
    _wkanbanLinks.Set(name, nextProcessId);
    // Only the carriers already in the device table are told, so they have to be added before the
    // withdrawal kanbans are set.
    for (const auto& [id, device] : Devices())
        device->RegisterToLoadTargetKanban(name);
}

void KanbanManager::SetLinkedKanbans(Symbol productionKanbanName, Symbol withdrawalKanbanName)
{
    // Both names are looked up before either link is made, so an unknown name leaves no link in
    // one direction only.
    Kanban& production = *_kanbanTable.At(productionKanbanName);
    Kanban& withdrawal = *_kanbanTable.At(withdrawalKanbanName);
    production.AddLinkedKanban(withdrawal);
    withdrawal.AddLinkedKanban(production);
}

void KanbanManager::SetDeviceInitialLoadTarget(Symbol withdrawalKanbanName, int count)
{
    // The first entry is dereferenced below, which an empty device table would not allow.
    if (Devices().IsEmpty())
        throw Error(fmt::format("The kanban system {} has no carrier to fetch the store's first kanbans.", Id()));
    Devices().begin()->second->IncreaseLoadedWkanbanCount(withdrawalKanbanName, count);
}

// Used production kanbans go from the store to the production post, whose use transition puts them
// into the store's bind place. Parts enter the store from `routedPlace`, and what the withdrawal
// post unloads goes to `receivedPlace`. The units' nets must be built first, because their places
// and transitions are fetched by index.
void KanbanManager::ConnectKanbanUnits(KanbanUnit& productionPost, KanbanUnit& store, KanbanUnit& withdrawalPost,
                                       CpnPlace& receivedPlace, CpnPlace& routedPlace)
{
    CpnModel& model = Model();
    const Symbol productionNode = productionPost.NodeId();
    const Symbol storeNode = store.NodeId();
    const Symbol withdrawalNode = withdrawalPost.NodeId();
    // A place may have no owner; its arc name then holds an empty id instead of a null pointer
    // being followed.
    const auto ownerId = [](const CpnPlace& place) { return place.Owner() ? place.Owner()->Id() : Symbol(); };
    // With system K1, store S and production post P, the first arc below is named
    // K1.S.STR-P.PKP_PK.inarc. The node ids keep the arcs of several posts apart.
    const auto name = [&](Symbol from, std::string_view fromRole, Symbol to, std::string_view toRole) {
        return Symbol(fmt::format("{}.{}.{}-{}.{}.inarc", Id(), from, fromRole, to, toRole));
    };
    // Joining the same units again finds every arc in place.
    const auto input = [&](Symbol arcName, CpnPlace& place, CpnTransition& transition) {
        // A transition's input arc leaves the place, so it is sought among the place's outgoing
        // arcs. The search goes by the transition's name, not by the arc's name.
        if (!place.GetOutArc(transition.Name()))
            model.CreateInputArc(arcName, transition, place);
    };
    const auto output = [&](Symbol arcName, CpnTransition& transition, CpnPlace& place) {
        if (!place.GetInpArc(transition.Name()))
            model.CreateOutputArc(arcName, transition, place);
    };

    CpnTransition& unloadAtPost = withdrawalPost.TransitionAt(KanbanUnit::TRANS_W_KANBAN_UNLOAD);
    input(name(storeNode, "STR", productionNode, "PKP_PK"), store.PlaceAt(KanbanUnit::PLACE_STR_PK_USED),
          productionPost.TransitionAt(KanbanUnit::TRANS_P_KANBAN_RECEIVE));
    output(name(withdrawalNode, "WKP", ownerId(receivedPlace), "WKP"), unloadAtPost, receivedPlace);
    input(name(ownerId(routedPlace), "PKP", storeNode, "PKP"), routedPlace,
          store.TransitionAt(KanbanUnit::TRANS_STR_PART_RECEIVE));
    output(name(productionNode, "PKP", storeNode, "STR_PK"),
           productionPost.TransitionAt(KanbanUnit::TRANS_P_KANBAN_USE), store.PlaceAt(KanbanUnit::PLACE_STR_PK_BIND));

    // With several withdrawal posts the store sends its lots to the one joined last.
    store.SetRoutedTo(&unloadAtPost);
    // This goes the other way and is set on the withdrawal post itself, so each post joined to the
    // store keeps its own route there.
    withdrawalPost.SetRoutedTo(&store.TransitionAt(KanbanUnit::TRANS_STR_WK_RECEIVE));
}

// ---- What the units ask

const Kanban& KanbanManager::kanban(Symbol name) const
{
    return *_kanbanTable.At(name);
}

int KanbanManager::GetKanbanCmndQuantity(Symbol kanbanName, Symbol processId) const
{
    return kanban(kanbanName).GetQuantity(processId);
}

const std::array<Symbol, 3>& KanbanManager::GetKanbanProcessIds(Symbol kanbanName) const
{
    return kanban(kanbanName).ProcessIds();
}

const List<Ref<Part>>& KanbanManager::GetKanbanParts(Symbol kanbanName) const
{
    return kanban(kanbanName).Parts();
}

const SlotSet<Ptr<Kanban>>& KanbanManager::GetLinkedKanbans(Symbol kanbanName) const
{
    return kanban(kanbanName).LinkedKanbans();
}

bool KanbanManager::IsKanbanSystemTargetProcess(Symbol processId) const
{
    // The table is keyed by withdrawal kanban, so the process has to be sought among the values.
    // Two loops may lead into the same process; the first match is enough.
    for (const auto& [withdrawalName, nextProcessId] : _wkanbanLinks)
        if (nextProcessId == processId)
            return true;
    return false;
}

// ---- The push condition

Ptr<KanbanUnit> KanbanManager::firstUnit(Symbol unitType) const
{
    const Ptr<const List<Ptr<AgentUnit>>> units = getAgentUnits(unitType);
    if (!units || units->IsEmpty())
        return nullptr;
    return units->front().As<KanbanUnit>();
}

/// Counts the used withdrawal kanbans of the first post, then of the store; a leveling post counts its kanbans
/// waiting to be fetched. Without any post every count is met.
bool KanbanManager::IsSatisfyPushCount(int count) const
{
    if (const Ptr<KanbanUnit> post = firstUnit("WITHDRAWAL_KANBAN_POST_UNIT"_sym)) {
        // The two counts are not added up. With a count of 2, one used kanban at the post and one
        // at the store do not meet the condition; two at either of them do.
        if (post->PlaceAt(KanbanUnit::PLACE_W_KANBAN_USED).Count() >= count)
            return true;
        const Ptr<KanbanUnit> store = firstUnit("STORE_KANBAN_UNIT"_sym);
        // A post without a store cannot meet the count by the second way, so the answer is then
        // false.
        return store && store->PlaceAt(KanbanUnit::PLACE_STR_WK_USED).Count() >= count;
    }
    // Reached only when the agent has no withdrawal post; a leveling post beside one has no say in
    // the answer.
    const Ptr<KanbanUnit> leveling = firstUnit("LEVELING_WITHDRAWAL_KANBAN_POST_UNIT"_sym);
    return !leveling || leveling->PlaceAt(KanbanUnit::PLACE_LW_KANBAN_WAIT_LOAD).Count() >= count;
}

void KanbanManager::waitSatisfyPushKanbanCondition(CpnTransition& transition)
{
    // These are the places that IsSatisfyPushCount counts. The two methods must be kept in step: a
    // place counted there but not registered here could reach its count without the transition
    // being evaluated for it.
    if (const Ptr<KanbanUnit> post = firstUnit("WITHDRAWAL_KANBAN_POST_UNIT"_sym))
        post->PlaceAt(KanbanUnit::PLACE_W_KANBAN_USED).EvaluateAfterChangeState(transition);
    if (const Ptr<KanbanUnit> store = firstUnit("STORE_KANBAN_UNIT"_sym))
        store->PlaceAt(KanbanUnit::PLACE_STR_WK_USED).EvaluateAfterChangeState(transition);
    if (const Ptr<KanbanUnit> leveling = firstUnit("LEVELING_WITHDRAWAL_KANBAN_POST_UNIT"_sym))
        leveling->PlaceAt(KanbanUnit::PLACE_LW_KANBAN_WAIT_LOAD).EvaluateAfterChangeState(transition);
}

/// Besides the inventories that a start condition reads, a push condition waits for the kanbans it counts.
void KanbanManager::waitSatisfyCauseCondition(CpnTransition& transition, const CpnPlace& place)
{
    AgentDeviceManager::waitSatisfyCauseCondition(transition, place);
    const Ptr<AgentNode> node = place.Owner().As<AgentNode>();
    // A place that belongs to no agent node, or to a node without units of this system, needs
    // nothing beyond the base class's waiting.
    const Ptr<List<Ptr<AgentUnit>>> units = node ? node->GetMappedAgentUnits(Id()) : nullptr;
    if (!units)
        return;
    for (const Ptr<AgentUnit> unit : *units) {
        // A unit may have no start condition, so the reference is tested before its type is read.
        const Ref<CauseCondition>& condition = unit->Initiation();
        if (condition && condition->Type == CauseType::PUSH)
            waitSatisfyPushKanbanCondition(transition);
    }
}

// ---- The run's copy

Ptr<KanbanManager> KanbanManager::CloneKanbanManager(CpnModel& model, double /*time*/, const TokenMap& tokens) const
{
    Ref<IAgentPlugIn> plugIn = PlugIn() ? PlugIn()->Clone() : nullptr;
    // Links hold only symbols and can be handed over as they are. Kanbans and carriers are objects
    // of the source model and need copies.
    const Ptr<KanbanManager> copy =
        model.Make<KanbanManager>(*this, model, std::move(plugIn), CloneAgentDevices(model, tokens), ArcTable(),
                                  cloneKanbans(model), _wkanbanLinks);
    TakeOver(model, *copy);
    return copy;
}

KanbanManager::KanbanTable KanbanManager::cloneKanbans(CpnModel& model) const
{
    KanbanTable copies;
    // Maps each original to its copy for the second pass. Links may point to a kanban that comes
    // later in the table, so no link can be joined until all the copies exist.
    SlotMap<Ptr<Kanban>, Ptr<Kanban>> map;
    for (const auto& [name, kanban] : _kanbanTable) {
        const Ptr<Kanban> copy = kanban->Clone(model);
        map.Set(kanban, copy);
        copies.Add(name, copy);
    }
    for (const auto& [source, copy] : map)
        for (const Ptr<Kanban> linked : source->LinkedKanbans())
            copy->AddLinkedKanban(*map.At(linked));
    return copies;
}

// Units are paired by position, so the new node must list the same agents, with their units in the
// same order, as the old one.
void KanbanManager::collectClonedKanbanUnits(const AgentNode& oldNode, const AgentNode& newNode, UnitMap& map)
{
    for (const auto& [agentId, units] : oldNode.Units()) {
        const List<Ptr<AgentUnit>>& copies = newNode.Units().At(agentId);
        for (int index = 0; index < units.Count(); ++index)
            map.Set(units[index].As<KanbanUnit>(), copies[index].As<KanbanUnit>());
    }
}

} // namespace quorvik::engine
