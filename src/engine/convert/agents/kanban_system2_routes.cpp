// The second kanban design's routes, once the bill of materials and its placements exist: each kanban's process
// chains, the posts at the stations on them, the electrical returns and the kanbans that the run starts with.
#include "base/text.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/assets/agent.h"
#include "models/document/layouts/node.h"
#include "models/document/layouts/port.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

constexpr std::string_view POST_UNIT_NAME = "KANBAN_POST_UNIT";
constexpr std::string_view POST_TABLE_NAME = "KanbanPostTable";
constexpr std::string_view LEVELING_BEHAVIOR = "LEVELING,";

using KsChain = KsKanban::Chain;
using KsBehaviors = SlotMap<std::pair<Symbol, Symbol>, List<std::string>>;

// ---- Process chains

/// Follows the part, under the kanban's part name all the way, until a process placed at the to-station takes it.
/// Each process comes into the chain once, so the search ends however the bill loops.
bool tryCollectTargetProcesses(const BRBOM& bom, const Part& part, Symbol partName, Ptr<Station> toStation,
                               KsChain& chain)
{
    if (part.Name != partName || part.ProcessId.IsEmpty())
        return false;
    const Ptr<PbomNode> node = bom.Pbom().Item(part.ProcessId);
    if (!node || std::ranges::find(chain, node) != chain.end())
        return false;
    chain.push_back(node);
    if (bom.GetProcessPlacements(part.ProcessId, toStation))
        return true;
    for (const Ref<Part>& output : node->OutputParts()) {
        KsChain candidate = chain;
        if (tryCollectTargetProcesses(bom, *output, partName, toStation, candidate)) {
            chain = std::move(candidate);
            return true;
        }
    }
    return false;
}

/// The bill's nodes of the processes related to the station, in order.
List<Ptr<PbomNode>> relatedProcessNodes(const BRBOM& bom, Ptr<Station> station)
{
    List<Ptr<PbomNode>> nodes;
    if (const Ptr<const List<Symbol>> ids = bom.GetRelatedProcesses(station)) {
        for (const Symbol id : *ids)
            if (const Ptr<PbomNode> node = bom.Pbom().Item(id))
                nodes.push_back(node);
    }
    return nodes;
}

/// For a production kanban: from each process of the from-station, the first route to the to-station.
List<KsChain> createProcesses(const CpnModel& model, Symbol partName, Ptr<Station> fromStation, Ptr<Station> toStation)
{
    List<KsChain> chains;
    const BRBOM& bom = model.EngineeringBom();
    for (const Ptr<PbomNode> first : relatedProcessNodes(bom, fromStation)) {
        KsChain chain{first};
        for (const Ref<Part>& output : first->OutputParts()) {
            KsChain candidate = chain;
            if (tryCollectTargetProcesses(bom, *output, partName, toStation, candidate)) {
                chain = std::move(candidate);
                break;
            }
        }
        if (chain.Count() > 1)
            chains.push_back(std::move(chain));
    }
    return chains;
}

/// For a withdrawal kanban: each process of the from-station with a process at the to-station that takes its part.
List<KsChain> createDirectLinkProcesses(const CpnModel& model, Symbol partName, Ptr<Station> fromStation,
                                        Ptr<Station> toStation)
{
    List<KsChain> chains;
    const BRBOM& bom = model.EngineeringBom();
    for (const Ptr<PbomNode> first : relatedProcessNodes(bom, fromStation)) {
        for (const Ref<Part>& output : first->OutputParts()) {
            const Ptr<PbomNode> next = output->Name == partName ? bom.Pbom().Item(output->ProcessId) : nullptr;
            if (next && next->GetPlacements(toStation))
                chains.push_back(KsChain{first, next});
        }
    }
    return chains;
}

// ---- Posts

/// The leveling schedules in the post tables at the station's ports, by port and kanban, upper-cased and split.
KsBehaviors getKsLevelWithKanbanBehaviors(const models::Agent& agent, const Station& station)
{
    KsBehaviors behaviors;
    for (const Symbol portId : station.PortIds()) {
        const Ptr<models::AgentUnit> unit = getAgentUnit(agent.Units(), portId.Text());
        if (!unit || unit->Name() != POST_UNIT_NAME)
            continue;
        const auto ids = getPropertiesOnTable<std::optional<std::string>>(unit->Tables(), POST_TABLE_NAME, "KanbanId");
        const auto texts =
            getPropertiesOnTable<std::optional<std::string>>(unit->Tables(), POST_TABLE_NAME, "Behavior");
        if (!ids || !texts || ids->IsEmpty())
            continue;
        for (int row = 0; row < ids->Count(); ++row) {
            const std::string text = ToUpper(models::OrEmpty((*texts)[row]));
            if (text.starts_with(LEVELING_BEHAVIOR))
                behaviors.Set({portId, Symbol(models::OrEmpty((*ids)[row]))}, Split(text, ','));
        }
    }
    return behaviors;
}

void createKsPostUnitElement(Conversion& conversion, KsKanban& kanban, Station& station, KsController& controller,
                             PbomNode& process)
{
    CpnModel& model = conversion.Model;
    Ptr<KsPostUnit> postUnit = controller.GetKsPostUnit(&station);
    if (!postUnit) {
        const auto nameOf = [&](Symbol own, Symbol stationPart) {
            return Symbol(fmt::format("{}.{}.postunit", own, stationPart));
        };
        postUnit =
            model.Make<KsPostUnit>(nameOf(controller.Id(), station.Id()), nameOf(controller.Name(), station.Name()),
                                   nameOf(controller.OutputId(), station.OutputId()), station, &controller, model);
        controller.AddKstPostUnit(station, *postUnit);
        registerNet(model, *postUnit);
        const models::Agent& agent = *conversion.Assets.KsQvkAgents.At(&controller);
        for (const auto& [key, entries] : getKsLevelWithKanbanBehaviors(agent, station)) {
            if (const Ptr<KsKanban> scheduled = controller.GetKanban(key.second))
                postUnit->RegisterLwKanbanSchedule(key.first, *scheduled, entries);
        }
        // The schedule goes by the clock: a run begun later has missed its times before the start.
        postUnit->PassOverEventsBefore(conversion.SystemClock);
    }
    if (kanban.IsProduction())
        postUnit->AddRequireOrderProcess(kanban, process);
}

/// A production kanban has a post wherever a process of its chain is placed; a withdrawal kanban only at its two
/// stations.
void createKsPostUnits(Conversion& conversion, KsKanban& kanban, KsController& controller, const KsChain& chain)
{
    if (!kanban.IsProduction()) {
        createKsPostUnitElement(conversion, kanban, *kanban.FromStation(), controller, *chain[0]);
        createKsPostUnitElement(conversion, kanban, *kanban.ToStation(), controller, *chain[1]);
        return;
    }
    for (const Ptr<PbomNode> process : chain) {
        for (const auto& [station, placements] : process->Placements())
            createKsPostUnitElement(conversion, kanban, *station, controller, *process);
    }
}

// ---- Electrical returns and the first kanbans

/// One arc for each pair of stations, however many kanbans go between them.
void createElectricalKanbanConnection(CpnModel& model, const KsController& controller)
{
    SlotSet<std::pair<Ptr<Station>, Ptr<Station>>> seen;
    for (const auto& [id, kanban] : controller.Kanbans()) {
        if (!seen.Add({kanban->FromStation(), kanban->ToStation()}))
            continue;
        const Ptr<CpnTransition> receive = controller.GetReceiveKanbanTransition(kanban->FromStation());
        const Ptr<CpnPlace> waiting = controller.GetWaitTransportKanbanPlace(kanban->ToStation());
        if (receive && waiting) {
            const Symbol name(fmt::format("{}.{}.transkanban", kanban->FromStationId(), kanban->ToStationId()));
            model.CreateInputArc(name, *receive, *waiting);
        }
    }
}

void addKsKanbanInvenotry(const KsPostUnit& postUnit, CpnPlace& place, const KsKanban& kanban, int count)
{
    for (int i = 0; i < count; ++i)
        place.Add(postUnit.MakeKanbanToken(kanban.Id()), true);
    for (const auto& [name, arc] : place.OutArcs())
        arc->Transition()->SetInitialTarget();
}

/// At its to-station a production kanban waits to be issued while the station holds parts to work on; at its
/// from-station while the station has nothing made. Anywhere else, and otherwise, it is issued already.
void addKsProductionKanbanInvenotry(KsPostUnit& postUnit, const KsKanban& kanban, int count)
{
    CpnPlace* place = &postUnit.SelectPrdKanbanPlace();
    const Station& station = postUnit.Station();
    if (kanban.ToStationId() == station.Id()) {
        if (station.CountInStockParts() > 0)
            place = &postUnit.InputedPrdKanbanPlace();
    } else if (kanban.FromStationId() == station.Id()) {
        if (station.CountOutStockParts() == 0)
            place = &postUnit.InputedPrdKanbanPlace();
    }
    addKsKanbanInvenotry(postUnit, *place, kanban, count);
}

void addKsKanbanInitialInventories(Conversion& conversion, KsController& controller)
{
    CpnModel& model = conversion.Model;
    const models::Agent& agent = *conversion.Assets.KsQvkAgents.At(&controller);
    if (!agent.Units())
        return;
    for (const Ref<models::AgentUnit>& unit : *agent.Units()) {
        const Ptr<models::PathPoint> target = unit->Target();
        if (unit->Name() != POST_UNIT_NAME || !target)
            continue;
        // The post stands at the station that owns the port; a path node has none.
        const Ptr<Port> port = model.GetPort(getNodeOrPortId(conversion, target));
        if (!port || !port->Owner())
            continue;
        const auto ids = getPropertiesOnTable<std::optional<std::string>>(unit->Tables(), POST_TABLE_NAME, "KanbanId");
        const auto counts = getPropertiesOnTable<int>(unit->Tables(), POST_TABLE_NAME, "InitialInventory");
        if (!ids || !counts || ids->IsEmpty())
            continue;
        for (int row = 0; row < ids->Count(); ++row) {
            const int count = (*counts)[row];
            if (count == 0)
                continue;
            const Ptr<KsKanban> kanban = controller.GetKanban(Symbol(models::OrEmpty((*ids)[row])));
            if (!kanban) {
                model.AddWarnning(FormatMessage(ErrorResources::WarnInvalidKanbanIdOnPostUnit, controller.Name(),
                                                controller.AgentModel(), models::OrEmpty(target->Name()),
                                                models::OrEmpty((*ids)[row])));
                continue;
            }
            const Ptr<KsPostUnit> postUnit = controller.GetKsPostUnit(port->Owner());
            if (!postUnit)
                continue;
            if (kanban->IsProduction())
                addKsProductionKanbanInvenotry(*postUnit, *kanban, count);
            else
                addKsKanbanInvenotry(*postUnit, postUnit->InputedWithKanbanPlace(), *kanban, count);
        }
    }
}

} // namespace

void createKs2ProcessList(Conversion& conversion)
{
    CpnModel& model = conversion.Model;
    for (const auto& [agentId, controller] : conversion.Assets.KsControllers) {
        for (const auto& [kanbanId, kanban] : controller->Kanbans()) {
            const List<KsChain> chains =
                kanban->IsProduction()
                    ? createProcesses(model, kanban->PartName(), kanban->FromStation(), kanban->ToStation())
                    : createDirectLinkProcesses(model, kanban->PartName(), kanban->FromStation(), kanban->ToStation());
            if (chains.IsEmpty()) {
                model.AddWarnning(FormatMessage(ErrorResources::WarnInvalidFromToInKanbanSystem2,
                                                kanban->FromStationId(), kanban->ToStationId(), controller->Name(),
                                                controller->AgentModel()));
                continue;
            }
            for (const KsChain& chain : chains) {
                kanban->AddRelatedProcesses(chain);
                createKsPostUnits(conversion, *kanban, *controller, chain);
            }
        }
        createElectricalKanbanConnection(model, *controller);
        addKsKanbanInitialInventories(conversion, *controller);
    }
}

} // namespace quorvik::engine::convert
