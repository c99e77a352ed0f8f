// The first kanban system: each transport it serves becomes one kanban loop of posts, store and carriers.
#include "base/errors.h"
#include "base/text.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/kanban.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "engine/support/time_tools.h"
#include "models/document/assets/agent.h"
#include "models/document/layouts/path_point.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace quorvik::engine::convert {

namespace {

constexpr double SECONDS_PER_DAY = 86400.0;

/// What one loop gathers from the system's nodes.
struct LoopUnits
{
    List<Ptr<KanbanUnit>> ProductionPosts;
    Ptr<KanbanUnit> Store;
    Symbol StoreNodeId;
    List<Ptr<KanbanUnit>> WithdrawalPosts;
    Symbol WithdrawalNodeId;
    Ptr<CpnPlace> ReceivedPlace;
    Symbol LastProductionKanban;
    Symbol LastTargetProcess;
};

bool isWithdrawalPost(const AgentUnit& unit)
{
    return unit.UnitType() == "WITHDRAWAL_KANBAN_POST_UNIT"_sym ||
           unit.UnitType() == "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT"_sym;
}

List<Ptr<KanbanUnit>> withdrawalPostsOf(const List<Ptr<AgentUnit>>& units)
{
    List<Ptr<KanbanUnit>> posts;
    for (const Ptr<AgentUnit> unit : units)
        if (isWithdrawalPost(*unit))
            posts.push_back(unit.Cast<KanbanUnit>());
    return posts;
}

Symbol kanbanId(std::string_view prefix, Symbol outputProcessId)
{
    return Symbol(fmt::format("{}{}", prefix, outputProcessId.Text()));
}

/// A loop's withdrawal kanban is named by the process it serves. A further loop of the system into that process,
/// from another process before it, is named by both, so that each loop keeps a kanban and a lot of its own; a further
/// loop between the same two processes, carrying from another station, is named by that station as well.
Symbol withdrawalKanbanId(const BRBOM& bom, const KanbanManager& manager, Symbol loadStationId,
                          Symbol previousProcessId, Symbol nextProcessId)
{
    const Symbol name = kanbanId("W_KANBAN.", createOutputProcessId(bom, nextProcessId));
    const Ptr<const Ptr<Kanban>> taken = manager.Kanbans().Find(name);
    if (!taken)
        return name;
    const Symbol fromPrevious =
        (*taken)->ProcessIds()[1] == previousProcessId
            ? name
            : Symbol(fmt::format("{}.{}", name.Text(), createOutputProcessId(bom, previousProcessId).Text()));
    if (!manager.Kanbans().Contains(fromPrevious))
        return fromPrevious;
    std::string station(loadStationId.Text());
    std::ranges::replace(station, '\t', ':');
    return Symbol(fmt::format("{}.{}", fromPrevious.Text(), station));
}

/// A production kanban is named by the process it orders. Where another loop of the system has already named one so,
/// from the same process, this loop's is named by the process and by the loop's own withdrawal kanban, so that the
/// other loop's kanban, and the links made to it, stay in the system's table.
Symbol productionKanbanId(const BRBOM& bom, const KanbanManager& manager, Symbol targetProcessId,
                          Symbol withdrawalKanban)
{
    const Symbol name = kanbanId("P_KANBAN.", createOutputProcessId(bom, targetProcessId));
    const Ptr<const Ptr<Kanban>> taken = manager.Kanbans().Find(name);
    if (!taken || (*taken)->LinkedKanbans().Contains(manager.Kanbans().At(withdrawalKanban)))
        return name;
    constexpr std::string_view WITHDRAWAL = "W_KANBAN.";
    return Symbol(fmt::format("{}.{}", name.Text(), withdrawalKanban.Text().substr(WITHDRAWAL.size())));
}

/// A production kanban post that the system has at one of its nodes.
struct FoundPost
{
    Symbol NodeId;
    Ptr<KanbanUnit> Post;
    Ptr<Station> Owner;
};

void setUpLoop(Conversion& conversion, KanbanManager& manager, const models::Agent& agent, Symbol loadStationId,
               Symbol previousProcessId, Symbol nextProcessId)
{
    CpnModel& model = conversion.Model;
    const BRBOM& bom = model.EngineeringBom();
    const Symbol withdrawalKanban = withdrawalKanbanId(bom, manager, loadStationId, previousProcessId, nextProcessId);
    const PropertyDefinitions declared = getPropertyDefinitions(agent);
    const int productionLot = getProperty<int>(agent.Properties(), declared, "NumberOfProductionProduct");
    const int withdrawalLot = getProperty<int>(agent.Properties(), declared, "NumberOfWithdrawalProduct");
    manager.SetWithdrawalKanbanParams(withdrawalKanban, previousProcessId, nextProcessId, withdrawalLot);

    const Ptr<Station> loadStation = model.GetStation(loadStationId);
    if (!loadStation)
        throw KeyError(fmt::format("The load station {} is not in the model.", loadStationId));
    CpnPlace& routedPlace = *loadStation->RoutedPlace();
    const SlotSet<Symbol> upstream = bom.Pbom().InquireUpperSideProcessIds(nextProcessId);
    const double clock = conversion.SystemClock;
    const auto unitProperty = [&](Symbol nodeId, std::string_view name) {
        return getIntegerPropertyOnUnit(conversion, agent, nodeId, name);
    };

    LoopUnits loop;
    List<FoundPost> posts;
    bool storeAtLoadStation = false;
    bool postsAtNextStation = false;
    const auto worksNextProcess = [&](Station& station) {
        const Ptr<const List<Symbol>> related = bom.Pbom().InquireRelatedProcesses(&station);
        return related && std::ranges::find(*related, nextProcessId) != related->end();
    };
    SlotSet<Ptr<AgentNode>> visited;
    for (const auto& [key, node] : manager.Nodes()) {
        // A node stands under its layout node and the ports mapped onto it; it counts once, at a port.
        const Ptr<Port> port = model.GetPort(key);
        if (!port || !visited.Add(node))
            continue;
        const Ptr<const List<Ptr<AgentUnit>>> units = node->GetMappedAgentUnits(manager.Id());
        if (!units || units->IsEmpty())
            continue;
        Station& station = *port->Owner();
        const auto has = [&](std::string_view kind) {
            return node->HasMappedTypeAgentUnits(manager.Id(), Symbol(kind));
        };
        const bool atLoadStation = station.Id() == loadStationId;
        if (has("PRODUCTION_KANBAN_POST_UNIT")) {
            posts.push_back({key, units->front().Cast<KanbanUnit>(), &station});
        } else if (has("STORE_KANBAN_UNIT")) {
            // The store beside the station the loop carries from, else the last the system has.
            if (storeAtLoadStation && !atLoadStation)
                continue;
            loop.Store = units->front().Cast<KanbanUnit>();
            loop.StoreNodeId = key;
            storeAtLoadStation = atLoadStation;
        } else if (has("WITHDRAWAL_KANBAN_POST_UNIT") || has("LEVELING_WITHDRAWAL_KANBAN_POST_UNIT")) {
            // The posts of the station that works the process the loop serves, else the last the system has.
            const bool atNextStation = worksNextProcess(station);
            if (postsAtNextStation && !atNextStation)
                continue;
            postsAtNextStation = atNextStation;
            loop.WithdrawalPosts = withdrawalPostsOf(*units);
            loop.WithdrawalNodeId = key;
            loop.ReceivedPlace = station.ReceivedPlace();
            if (has("LEVELING_WITHDRAWAL_KANBAN_POST_UNIT") && !has("WITHDRAWAL_KANBAN_POST_UNIT"))
                for (const Ptr<KanbanUnit> post : loop.WithdrawalPosts)
                    addAllocatedSettingsToLwkPostUnit(*post, agent, clock);
        }
    }
    // A loop orders at the posts of the station it carries from; a system with no post there orders at all of them.
    const bool postAtLoadStation =
        std::ranges::any_of(posts, [&](const FoundPost& found) { return found.Owner->Id() == loadStationId; });
    for (const FoundPost& found : posts) {
        if (postAtLoadStation && found.Owner->Id() != loadStationId)
            continue;
        KanbanUnit& post = *found.Post;
        const Symbol target = getProductionKanbanTargetProcessId(model, upstream, *found.Owner);
        const Symbol productionKanban = productionKanbanId(bom, manager, target, withdrawalKanban);
        manager.SetProductionKanbanParams(productionKanban, target, previousProcessId, nextProcessId, productionLot);
        manager.SetLinkedKanbans(productionKanban, withdrawalKanban);
        found.Owner->SetProductionKanbanPostUnit(target, post);
        post.CreateKanbanInitialStock(*post.PkpUnusedKanbanPlace(), nextProcessId,
                                      unitProperty(found.NodeId, "INITIAL_INVENTORY_ON_PKU"), productionKanban, clock);
        loop.ProductionPosts.push_back(&post);
        loop.LastProductionKanban = productionKanban;
        loop.LastTargetProcess = target;
    }
    if (!loop.Store)
        throw Error("The kanban system has no store.");
    if (loop.WithdrawalPosts.IsEmpty())
        throw Error("The kanban system has no withdrawal kanban post.");

    for (const Ptr<KanbanUnit> production : loop.ProductionPosts)
        for (const Ptr<KanbanUnit> withdrawal : loop.WithdrawalPosts) {
            manager.ConnectKanbanUnits(*production, *loop.Store, *withdrawal, *loop.ReceivedPlace, routedPlace);
            // The loop's lots go to its own post, and its used kanbans to its own store, whatever the system's other
            // loops joined last.
            loop.Store->SetKanbanRoutedTo(withdrawalKanban, *loop.Store->RoutedTo());
            withdrawal->SetKanbanRoutedTo(withdrawalKanban, *withdrawal->RoutedTo());
        }

    KanbanUnit& store = *loop.Store;
    store.CreateKanbanInitialStock(*store.StoreBindedPkanbanPlace(), nextProcessId,
                                   unitProperty(loop.StoreNodeId, "INITIAL_INVENTORY_OF_PK_ON_STU"),
                                   loop.LastProductionKanban, clock);
    const int withdrawalStock = unitProperty(loop.StoreNodeId, "INITIAL_INVENTORY_OF_WK_ON_STU");
    store.CreateKanbanInitialStock(*store.StoreUnusedWkanbanPlace(), loop.LastTargetProcess, withdrawalStock,
                                   withdrawalKanban, clock);
    if (withdrawalStock > 0)
        manager.SetDeviceInitialLoadTarget(withdrawalKanban, withdrawalStock);
    store.RegisterOutputPartIds(previousProcessId, nextProcessId);

    const int postStock = unitProperty(loop.WithdrawalNodeId, "INITIAL_INVENTORY_ON_WKU");
    for (const Ptr<KanbanUnit> post : loop.WithdrawalPosts)
        post->CreateKanbanInitialStock(*post->WkpUnusedKanbanPlace(), nextProcessId, postStock, withdrawalKanban,
                                       clock);
}

} // namespace

void setKanbanSystemUnitParams(Conversion& conversion, KanbanManager& manager, const models::Agent& agent,
                               Symbol loadStationId, Symbol previousProcessId, Symbol nextProcessId)
{
    // A transport reaches the system once for every way it is assigned; its loop is set up once.
    const Symbol loop(fmt::format("{}\t{}\t{}\t{}", manager.Id(), loadStationId, previousProcessId, nextProcessId));
    if (!conversion.KanbanLoops.Add(loop))
        return;
    try {
        setUpLoop(conversion, manager, agent, loadStationId, previousProcessId, nextProcessId);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& cause) {
        throw Error(fmt::format("{}\r\nMessage:{}", ErrorResources::InvalidKanbanAgentMapping, cause.what()));
    }
}

Symbol getProductionKanbanTargetProcessId(const CpnModel& model, const SlotSet<Symbol>& upstream, Station& station)
{
    const PBOM& pbom = model.EngineeringBom().Pbom();
    const Ptr<const List<Symbol>> related = pbom.InquireRelatedProcesses(&station);
    if (!related)
        return {};
    Symbol chosen;
    int lowest = 0;
    for (const Symbol processId : *related) {
        if (!upstream.Contains(processId))
            continue;
        const int point = pbom.Item(processId)->NodePoint();
        if (chosen.IsAbsent() || point < lowest) {
            chosen = processId;
            lowest = point;
        }
    }
    return chosen;
}

Symbol createOutputProcessId(const BRBOM& bom, Symbol processId)
{
    if (processId.IsEmpty())
        return {};
    const PBOM& pbom = bom.Pbom();
    const Ptr<PbomNode> node = pbom.Item(processId);
    return Symbol(fmt::format("{}.{}", pbom.InquireProcessProductName(processId).Text(),
                              node ? node->PrdProcId().Text() : std::string_view()));
}

void addAllocatedSettingsToLwkPostUnit(KanbanUnit& unit, const models::Agent& agent, double start)
{
    const Ptr<models::AgentUnit> projectUnit = getAgentUnit(agent.Units(), unit.NodeId().Text());
    if (!projectUnit)
        return;
    const AgentTables& tables = projectUnit->Tables();
    constexpr std::string_view TABLE = "LW_KANBAN_TABLE";
    const auto times = getPropertiesOnTable<std::optional<std::string>>(tables, TABLE, "Time");
    if (!times || times->IsEmpty())
        return;
    const auto products = getPropertiesOnTable<std::optional<std::string>>(tables, TABLE, "Product");
    const auto days = getPropertiesOnTable<int>(tables, TABLE, "Day");
    const auto numbers = getPropertiesOnTable<int>(tables, TABLE, "Number");
    SlotSet<Symbol> told;
    for (int row = 0; row < times->Count(); ++row) {
        const std::string product = products ? (*products)[row].value_or(std::string()) : std::string();
        double time = 0.0;
        if (!(*times)[row] || !Tools::TryTimeConversion(*(*times)[row], time))
            continue;
        const int day = days ? (*days)[row] : 0;
        if (day > 0)
            time += day * SECONDS_PER_DAY;
        const Symbol name = ToUpper(product) == "DEFAULT" ? Symbol() : Symbol(product);
        // Kanbans of a product the run does not make never fetch a lot, and the line they should pull stands idle.
        if (!name.IsEmpty() && !unit.Model().EngineeringBom().GetProduct(name) && told.Add(name))
            unit.Model().TellWarnning("WarnLevelingScheduleOfUnmadeProduct"_sym,
                                      FormatMessage(ErrorResources::WarnLevelingScheduleOfUnmadeProduct,
                                                    projectUnit->Target()->Name().value_or(""), product,
                                                    models::OrEmpty(agent.Model()), models::OrEmpty(agent.Name())));
        // The times go by the clock: those before a later start were sent for before the run.
        if (time < start)
            continue;
        unit.RegisterLwKanbanSchedule(time, name, numbers ? (*numbers)[row] : 0);
    }
}

} // namespace quorvik::engine::convert
