/*
 * Decides which station sends parts to which, and keeps the result in two tables of the
 * conversion: routes that no one is assigned to and transports that have a carrier. The default
 * routes are filled in first from the links between processes; the project's own transports then
 * take their routes out of the defaults and are entered anew, in one table or the other. Running
 * these two steps in the opposite order would leave default routes beside the project's own. The
 * merged view of both tables and the sort order for the assigned transports are also provided
 * here.
 */
#include "base/collation.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/convert/processes/flow_lookups.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/model/cpn_model.h"
#include "models/document/activities/transport_activity.h"
#include "models/document/assets/member.h"
#include "models/document/masters/product.h"
#include "models/document/masters/working_hours.h"
#include "models/document/processes/process.h"
#include "models/document/processes/production_process.h"
#include "models/document/project.h"

namespace quorvik::engine::convert {

namespace {

using ProductPair = std::pair<Ptr<models::Product>, Ptr<models::Product>>;

/// The default transports of one link: to every station of the next process, or to the station itself when it does
/// the next process too.
void addTransportActivity(Conversion& conversion, const PBOM& pbom, Symbol previousId, Ptr<Station> loadStation,
                          Symbol postId)
{
    // A next process that is unknown, or that no station performs, gets no route at all.
    const Ptr<PbomNode> next = pbom.Item(postId);
    if (!next || next->RelatedStations().IsEmpty())
        return;
    // If the next process runs at S1 and S2, parts loaded at S1 stay at S1, while parts loaded at
    // S3 may go to either. The list is a copy, so narrowing it leaves the node's stations alone.
    List<Ptr<Station>> goals = next->RelatedStations();
    if (goals.Contains(loadStation))
        goals = {loadStation};
    // The entry is created only after the checks above, so the table gains no route without a
    // goal.
    auto& route = conversion.Assets.NonAssignedTransActs.GetOrAdd({previousId, loadStation, postId});
    // A default transport has no behaviour texts, a headcount and move time of zero, and no
    // assignees.
    for (const Ptr<Station>& goal : goals)
        route.GetOrAdd(goal).push_back({previousId, loadStation, postId, goal, "", "", 0, 0.0, std::nullopt});
}

// A product of the document takes part only if the engine's bill of processes has one of the same
// name; the others are skipped silently.
bool isKnownProduct(const PBOM& pbom, const models::Product& product)
{
    return static_cast<bool>(pbom.InquireProduct(ToSymbol(product.Name())));
}

// Compares the product objects themselves, not their names.
bool listsProduct(const models::ProductionProcess& flow, Ptr<models::Product> product)
{
    for (const Ref<models::Product>& listed : flow.Products()) {
        if (listed == product)
            return true;
    }
    return false;
}

/// The products at the two processes of a transport. A product that the next flow does not make is paired with each
/// product that it does.
List<ProductPair> createProductPairs(const PBOM& pbom, const models::TransportActivity& activity)
{
    // Suppose the first flow makes A and C, the next makes A and B, all are known, and the
    // transport names no product. The pairs are then (A, A), (C, A) and (C, B): A continues as
    // itself, while C goes into each product of the next flow.
    List<ProductPair> pairs;
    // Every pair returned implies that both processes and both flows exist. The route functions
    // below depend on this, as they dereference the processes without testing them.
    if (!activity.Process() || !activity.NextProcess())
        return pairs;
    const Ptr<models::ProductionProcess> flow = activity.Process()->Parent();
    const Ptr<models::ProductionProcess> nextFlow = activity.NextProcess()->Parent();
    if (!flow || !nextFlow)
        return pairs;

    // The callers have already checked that the product is known, so only its partners are tested
    // here.
    const auto pairWithNext = [&](Ptr<models::Product> product) {
        if (listsProduct(*nextFlow, product)) {
            pairs.push_back({product, product});
            return;
        }
        for (const Ref<models::Product>& other : nextFlow->Products()) {
            if (isKnownProduct(pbom, *other))
                pairs.push_back({product, other});
        }
    };

    // A product named on the transport limits the pairs to that product. If the engine does not
    // know it the list stays empty, and no other product steps in.
    if (const Ptr<models::Product> own = activity.Product()) {
        if (!isKnownProduct(pbom, *own))
            return pairs;
        // Within one flow a product cannot turn into another, so it is paired with itself, and
        // only if the flow lists it.
        if (flow == nextFlow) {
            if (listsProduct(*nextFlow, own))
                pairs.push_back({own, own});
        } else {
            pairWithNext(own);
        }
        return pairs;
    }
    // With no product named, the transport stands for every known product of the flow it leaves.
    for (const Ref<models::Product>& product : flow->Products()) {
        if (!isKnownProduct(pbom, *product))
            continue;
        if (flow == nextFlow)
            pairs.push_back({product, product});
        else
            pairWithNext(product);
    }
    return pairs;
}

// The two ends of a project transport in engine terms. The process ids are always resolved, but
// either station is null when it was not exported, so users of the route must make sure of the
// stations.
struct DefinedRoute
{
    Symbol PreviousId;
    Symbol PostId;
    Ptr<Station> LoadStation;
    Ptr<Station> UnloadStation;
};

/// The engine id of the process a transport leaves or reaches. A process drawn as a block has no node of its own: a
/// part leaves it from the block's exit and reaches it at the block's entry, as the flow itself goes.
Symbol routeProcessId(Conversion& conversion, Symbol layoutKey, Symbol productName, const models::Process& process,
                      bool leaving)
{
    const Ptr<models::Process> block = moduleProcessWithId(conversion, productName, layoutKey, idOf(process));
    // An ordinary process gets its own id. For a block, the flag chooses the inner process: the
    // exit when parts leave it, the entry when they arrive.
    if (!block)
        return createProcessIdIfNA(conversion, layoutKey, productName, process);
    return createProcessIdIfNA(conversion, layoutKey, productName,
                               ToSymbol(leaving ? block->OutputProcess() : block->InputProcess()));
}

// Translates a transport for one pair of products. The first product belongs to the process that
// is left and the second to the one that is reached; swapping them would name processes that the
// flows do not contain.
DefinedRoute resolveRoute(Conversion& conversion, Symbol layoutKey, const ProductPair& products,
                          const models::TransportActivity& activity)
{
    DefinedRoute route;
    route.PreviousId =
        routeProcessId(conversion, layoutKey, ToSymbol(products.first->Name()), *activity.Process(), true);
    route.PostId =
        routeProcessId(conversion, layoutKey, ToSymbol(products.second->Name()), *activity.NextProcess(), false);
    route.LoadStation = getExportedStation(conversion, activity.Station());
    route.UnloadStation = getExportedStation(conversion, activity.NextStation());
    return route;
}

// Takes a single goal out of a default route. With goals S3 and S4, a project transport to S3
// leaves S4 open as a default, and a further one to S4 makes the route disappear.
void removeFromNonAssignedTransportActivity(Conversion& conversion, Symbol layoutKey, const ProductPair& products,
                                            const models::TransportActivity& activity)
{
    const DefinedRoute route = resolveRoute(conversion, layoutKey, products, activity);
    auto& table = conversion.Assets.NonAssignedTransActs;
    const RouteKey key{route.PreviousId, route.LoadStation, route.PostId};
    // The lookup is skipped without a load station, since no default route is stored under a null
    // one. The result points into the table and must not be used once the key is removed.
    const auto goals = route.LoadStation ? table.Find(key) : nullptr;
    if (!goals || !route.UnloadStation)
        return;
    goals->Remove(route.UnloadStation);
    // An emptied route must go, because the merged relation table would otherwise list it with no
    // goal.
    if (goals->IsEmpty())
        table.Remove(key);
}

// Enters one project transport for one pair of products, either among the unassigned routes or
// among the assigned transports. It is dropped silently when a station was not exported or does
// not perform the process in question.
void addTransportActivity(Conversion& conversion, Symbol layoutKey, const ProductPair& products,
                          const models::TransportActivity& activity)
{
    // The stations are tested before the route is resolved, because resolving may create process
    // ids that a dropped transport has no use for.
    if (!getExportedStation(conversion, activity.Station()) || !getExportedStation(conversion, activity.NextStation()))
        return;
    const DefinedRoute route = resolveRoute(conversion, layoutKey, products, activity);
    const BRBOM& bom = conversion.Model.EngineeringBom();
    // The load station must be one where the previous process is placed, and the unload station
    // one where the next process is placed.
    const Ptr<PbomNode> previous = bom.Pbom().Item(route.PreviousId);
    if (!previous || !previous->GetPlacements(route.LoadStation) ||
        !bom.GetProcessPlacements(route.PostId, route.UnloadStation))
        return;

    // A missing headcount means one. A headcount of 0 leaves the assignees unset even if some are
    // named, so the transport ends up among the unassigned ones.
    const int headcount = activity.Headcount().value_or(1);
    std::optional<Assignees> assignments;
    if (headcount >= 1)
        assignments = toAssignees(activity);
    CvTransportActivity transport{route.PreviousId,
                                  route.LoadStation,
                                  route.PostId,
                                  route.UnloadStation,
                                  models::OrEmpty(activity.WorkerBehavior()),
                                  models::OrEmpty(activity.Behavior()),
                                  headcount,
                                  activity.TransferTime(),
                                  assignments};

    AssetTables& tables = conversion.Assets;
    // The key is built from the route and not from the transport, which is moved away in both
    // branches below.
    const RouteKey key{route.PreviousId, route.LoadStation, route.PostId};
    if (!isContainedValidAssignments(conversion, assignments)) {
        // Without a usable carrier the transport still counts as a route, now with the behaviour
        // and move time given in the project.
        tables.NonAssignedTransActs.GetOrAdd(key).GetOrAdd(route.UnloadStation).push_back(std::move(transport));
        return;
    }
    // Someone carries it: the route no longer sends its parts on by itself, to any station.
    tables.AssignedTransActs.push_back(std::move(transport));
    tables.NonAssignedTransActs.Remove(key);
}

// Looks for anyone who can carry in three places: devices, plug-in agents and base agents. It
// judges this one group only; the caller goes through the child groups.
bool groupYieldsCarrier(const Conversion& conversion, Ptr<models::WorkingHourGroup> group)
{
    const AssetTables& tables = conversion.Assets;
    if (const auto arrays = tables.GroupDevicesTable.Find(group)) {
        for (const List<Ptr<Device>>& array : *arrays) {
            // A group may have device lists that are all empty, so an entry in the table is not
            // enough.
            if (!array.IsEmpty())
                return true;
        }
    }
    if (const auto agents = tables.GroupPlugInAgents.Find(group); agents && !agents->IsEmpty())
        return true;
    return hasWorkingHourGroupAssignmentOfBaseAgent(conversion, group);
}

/// A transport of the project closes its routes to the default ones, even when it is disabled.
void deleteDefinedTransportActivities(Conversion& conversion, Symbol layoutKey,
                                      const models::ObjectList<models::TransportActivity>& activities)
{
    const PBOM& pbom = conversion.Model.Pbom();
    for (const Ref<models::TransportActivity>& activity : activities) {
        for (const ProductPair& products : createProductPairs(pbom, *activity))
            removeFromNonAssignedTransportActivity(conversion, layoutKey, products, *activity);
    }
}

void createDefinedTransportActivities(Conversion& conversion, Symbol layoutKey,
                                      const models::ObjectList<models::TransportActivity>& activities)
{
    const PBOM& pbom = conversion.Model.Pbom();
    for (const Ref<models::TransportActivity>& activity : activities) {
        // Being disabled matters only here. The removal pass has already closed the default route,
        // so a disabled transport leaves that way without any transport.
        if (!activity->Enabled())
            continue;
        for (const ProductPair& products : createProductPairs(pbom, *activity))
            addTransportActivity(conversion, layoutKey, products, *activity);
    }
}

// Equal symbols are settled without comparing text; otherwise the order of the texts decides,
// which does not depend on when the symbols were created.
int compareIds(Symbol a, Symbol b)
{
    return a == b ? 0 : CompareText(a.Text(), b.Text());
}

// The identity test comes first, so two null stations are equal and their ids are not read. If
// just one were null, its id would be read, so transports that are compared must have both
// stations.
int compareStations(Ptr<Station> a, Ptr<Station> b)
{
    return a == b ? 0 : compareIds(a->Id(), b->Id());
}

} // namespace

// Fills the table of unassigned routes from the processes of every product and the stations that
// perform them. It has to run before the project's transports are exported, since those remove
// entries from this table.
void createDefaultTransportActivities(Conversion& conversion, models::Project& /*project*/)
{
    const PBOM& pbom = conversion.Model.Pbom();
    for (const auto& [name, product] : pbom.Products()) {
        for (const Symbol processId : product->ProcessIds()) {
            const Ptr<PbomNode> node = pbom.Item(processId);
            // A process id without a node has no stations to start from.
            if (!node)
                continue;
            for (const Ptr<Station>& station : node->RelatedStations()) {
                // Both kinds of successor, the plain ones and those in the second list, get routes
                // in the same way, once for each station of the process.
                for (const Symbol next : node->NextProcIds())
                    addTransportActivity(conversion, pbom, processId, station, next);
                for (const Symbol next : node->NextDiffProcIds())
                    addTransportActivity(conversion, pbom, processId, station, next);
            }
        }
    }
}

void exportTransportActivities(Conversion& conversion, models::Project& project, Symbol layoutKey)
{
    // All removals come before all additions. If the two were mixed, a later transport with the
    // same route and goal would wipe out the unassigned entry that an earlier one had just made.
    deleteDefinedTransportActivities(conversion, layoutKey, project.TransportActivities());
    createDefinedTransportActivities(conversion, layoutKey, project.TransportActivities());
}

// Tells whether at least one assignee can really carry something. It stops at the first that can;
// an unset or empty list gives false, as do groups and members without devices or agents.
bool isContainedValidAssignments(const Conversion& conversion, const std::optional<Assignees>& assignments)
{
    if (!assignments)
        return false;
    const AssetTables& tables = conversion.Assets;
    for (const Ptr<models::Assignee>& assignee : *assignments) {
        if (const auto member = assignee.As<models::Member>()) {
            // A member qualifies through any one of three things: devices, plug-in agents or a
            // base agent.
            const auto plugIns = getBasePlugInAgents(conversion, member);
            if (getDevices(conversion, member) || (plugIns && !plugIns->IsEmpty()) ||
                tables.MemberBaseAgents.ValueOr(member))
                return true;
        } else if (const auto group = assignee.As<models::WorkingHourGroup>()) {
            if (groupYieldsCarrier(conversion, group))
                return true;
            // The group's own resources were tried just above, so the children are visited only if
            // those gave nothing.
            for (const Ptr<models::WorkingHourGroup>& leaf : getChildWorkingHourGroups(conversion, group)) {
                if (groupYieldsCarrier(conversion, leaf))
                    return true;
            }
        }
    }
    return false;
}

bool hasWorkingHourGroupAssignmentOfBaseAgent(const Conversion& conversion, Ptr<models::WorkingHourGroup> group)
{
    const auto agents = conversion.Assets.GroupBaseAgents.Find(group);
    if (!agents)
        return false;
    // A fleet or kanban manager carries only through its devices; any other agent carries itself.
    for (const Ptr<BaseAgent> agent : *agents) {
        // A manager without devices does not count, but the search goes on, since another agent of
        // the group may still carry.
        const auto* manager = dynamic_cast<const AgentDeviceManager*>(agent.Get());
        if (!manager || !manager->Devices().IsEmpty())
            return true;
    }
    return false;
}

// Merges both tables into one relation from route to goal stations. The goals form a set, so two
// assigned transports between the same ends, with different behaviours for example, show up as one
// goal.
TransportTable createTransportActs(Conversion& conversion, models::Project& /*project*/)
{
    TransportTable relations;
    for (const auto& [key, goals] : conversion.Assets.NonAssignedTransActs) {
        auto& stations = relations.GetOrAdd(key);
        for (const auto& [goal, activities] : goals)
            stations.Add(goal);
    }
    // A route can have goals from both tables; they are added to the same entry and do not replace
    // each other.
    for (const CvTransportActivity& activity : conversion.Assets.AssignedTransActs)
        relations.GetOrAdd({activity.PreviousProcessId, activity.LoadStation, activity.PostProcessId})
            .Add(activity.UnloadStation);
    return relations;
}

// Orders by previous process, load station, next process and unload station, and returns a
// negative number, zero or a positive one. Behaviour, headcount and assignees play no part, so
// zero means the same route and not the same transport.
int compareCvTransAct(const CvTransportActivity& a, const CvTransportActivity& b)
{
    if (const int order = compareIds(a.PreviousProcessId, b.PreviousProcessId); order != 0)
        return order;
    if (const int order = compareStations(a.LoadStation, b.LoadStation); order != 0)
        return order;
    if (const int order = compareIds(a.PostProcessId, b.PostProcessId); order != 0)
        return order;
    return compareStations(a.UnloadStation, b.UnloadStation);
}

} // namespace quorvik::engine::convert
