/*
 * Gives each loading station its routings for transports that nobody is assigned to. The
 * transports are sorted by previous process, station and next process, then by goal, so that
 * routings are created in an order that does not hang on how the table was filled. Transports
 * already covered by the table of carried parts are left out, and the rest are marked by whether
 * the other parts of the next process also reach their goal. The rule for choosing among routings
 * comes from the behaviour text of the station activities.
 */
#include "base/collation.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/text_items.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/activities/station_activity.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/conditions/station_status.h"
#include "models/document/project.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

using GoalList = List<std::pair<Ptr<Station>, Ptr<List<CvTransportActivity>>>>;
using SortedRoutes = List<std::pair<RouteKey, GoalList>>;

constexpr std::string_view PRIORITY_RULE = "PRIORITY";

// Equal symbols are settled without comparing texts. Two different ids whose texts compare as
// equal are neither less nor greater, and the stable sorts then keep them in table order.
bool idLess(Symbol a, Symbol b)
{
    return a != b && CompareText(a.Text(), b.Text()) < 0;
}

/// The rule of the last station activity that does the route's first process; the activities are asked in turn, so
/// one without a rule brings back the default.
std::string routingPolicyOf(const Conversion& conversion, Symbol previousId)
{
    const Ptr<PbomNode> node = conversion.Model.Pbom().Item(previousId);
    const Symbol key = node ? createUniqueId(node->LayoutId(), node->PrdProcId().Text()) : createUniqueId(""_sym, "");
    // Holds when no station activity is found for the process.
    std::string policy(PRIORITY_RULE);
    if (const auto activities = conversion.StationActivities.Find(key)) {
        for (const Ptr<models::StationActivity>& activity : *activities)
            policy = getRoutingBehavior(*activity);
    }
    return policy;
}

std::string routeText(const CvTransportActivity& transport)
{
    return fmt::format("{} -> {} ({} -> {})", transport.LoadStation->Id(), transport.UnloadStation->Id(),
                       transport.PreviousProcessId, transport.PostProcessId);
}

// A start condition that cannot be read adds a warning to the model, and the routing is still
// created with the words that were read. A missing move time is passed on as 0.
Ref<Routing> createRouting(CpnModel& model, const CvTransportActivity& transport)
{
    const StartCondition start = generateTransActBehavior(transport.Behavior);
    if (start.Invalid)
        model.AddWarnning(
            FormatMessage(ErrorResources::WarnInvalidBehaviorOnTrA, transport.Behavior, routeText(transport)));
    auto routing = MakeRef<Routing>(transport.UnloadStation, transport.Movetime.value_or(0.0),
                                    parseTransportCondition(transport.Behavior));
    routing->SetTransportParameters(model, *transport.LoadStation, *transport.UnloadStation, start.Words);
    return routing;
}

/// For each next process, by the process before it, the stations to which its parts are brought, whoever brings them.
using Arrivals = SlotMap<Symbol, SlotMap<Symbol, SlotSet<Ptr<Station>>>>;

// Built from the transports of the whole project, assigned ones included, because a part also
// reaches a bench when a worker brings it. The loading station in the key is ignored: what counts
// is which process the parts come from.
Arrivals arrivalsOf(Conversion& conversion)
{
    Arrivals arrivals;
    for (const auto& [key, goals] : createTransportActs(conversion, conversion.Project)) {
        const auto& [previousId, loadStation, postId] = key;
        SlotSet<Ptr<Station>>& reached = arrivals.GetOrAdd(postId).GetOrAdd(previousId);
        for (const Ptr<Station>& goal : goals)
            reached.Add(goal);
    }
    return arrivals;
}

// Looks through the station statuses of every project in the conversion and keeps the exported
// stations whose status lists at least one inventory.
SlotSet<Ptr<Station>> stockedStations(const Conversion& conversion)
{
    SlotSet<Ptr<Station>> stocked;
    for (const KeyedProject& keyed : conversion.Projects) {
        for (const Ref<models::StationStatus>& status : keyed.Project->RenderingCondition().StationStatus()) {
            const Ptr<Station> station = getExportedStation(conversion, status->Station());
            if (station && !status->Inventories().IsEmpty())
                stocked.Add(station);
        }
    }
    return stocked;
}

/// Whether each other part that the next process takes from a process before it is brought to the transport's goal.
/// A carrier given the route from a station to one bench of the next process brings that station's parts there alone:
/// where no other way leads to a bench, the parts fed to it would wait there for ever. A part that no transport of the
/// table brings is not judged.
bool otherPartsReach(const Conversion& conversion, const Arrivals& arrivals, const CvTransportActivity& transport)
{
    const PBOM& pbom = conversion.Model.Pbom();
    const Ptr<PbomNode> previous = pbom.Item(transport.PreviousProcessId);
    const Ptr<PbomNode> post = pbom.Item(transport.PostProcessId);
    const auto bringers = arrivals.Find(transport.PostProcessId);
    // Without both processes or any known arrivals there is nothing to judge by, and the goal
    // counts as reached.
    if (!previous || !post || !bringers)
        return true;
    for (const Ref<Part>& input : post->InputParts()) {
        // Parts that the previous process puts out itself are left aside: they come along on this
        // very route. So are inputs with a quantity of zero or less.
        if (input->Quantity <= 0 || previous->IsOutputPartId(input->Id))
            continue;
        bool isBrought = false;
        bool reaches = false;
        // Say the next process takes A from this route and B from another process. If B is brought
        // only to bench 2 and this route goes to bench 1, B is brought but does not reach, and the
        // answer is false. One source that also serves bench 1 makes it true.
        for (const auto& [processId, goals] : *bringers) {
            const Ptr<PbomNode> source = pbom.Item(processId);
            if (!source || !source->IsOutputPartId(input->Id))
                continue;
            isBrought = true;
            reaches = reaches || goals.Contains(transport.UnloadStation);
        }
        if (isBrought && !reaches)
            return false;
    }
    return true;
}

} // namespace

// Sorts the transports of each goal in place and returns pointers to those lists. The table must
// therefore outlive the result and must not be changed while it is in use.
SortedRoutes sortTransportActs(SlotMap<RouteKey, TransportsByGoal>& table)
{
    SortedRoutes routes;
    for (auto& [key, goals] : table) {
        GoalList goalList;
        for (auto& [goal, activities] : goals) {
            std::stable_sort(
                activities.begin(), activities.end(),
                [](const CvTransportActivity& a, const CvTransportActivity& b) { return compareCvTransAct(a, b) < 0; });
            goalList.push_back({goal, &activities});
        }
        std::stable_sort(goalList.begin(), goalList.end(),
                         [](const auto& a, const auto& b) { return idLess(a.first->Id(), b.first->Id()); });
        routes.push_back({key, std::move(goalList)});
    }
    std::stable_sort(routes.begin(), routes.end(), [](const auto& a, const auto& b) {
        const auto& [previousA, stationA, postA] = a.first;
        const auto& [previousB, stationB, postB] = b.first;
        // Each step compares by text only after the ids proved different, so the next part of the
        // key decides only between equal earlier parts.
        if (previousA != previousB)
            return idLess(previousA, previousB);
        if (stationA->Id() != stationB->Id())
            return idLess(stationA->Id(), stationB->Id());
        return idLess(postA, postB);
    });
    return routes;
}

void createRoutingControls(Conversion& conversion)
{
    AssetTables& tables = conversion.Assets;
    // Leaves before the arrivals are worked out, which would build the transports of the whole
    // project for nothing.
    if (tables.NonAssignedTransActs.IsEmpty())
        return;
    CpnModel& model = conversion.Model;
    const Arrivals arrivals = arrivalsOf(conversion);
    const SlotSet<Ptr<Station>> stocked = stockedStations(conversion);
    for (const auto& [key, goals] : sortTransportActs(tables.NonAssignedTransActs)) {
        const auto& [previousId, loadStation, postId] = key;
        const std::string policy = routingPolicyOf(conversion, previousId);
        // Asked for before the routes are filtered, so the control exists even when all of them
        // turn out to be carried already.
        RoutingControl& control = loadStation->CreateRoutingControlIfNA(previousId);

        RoutingControl::Routings routings;
        for (const auto& [goal, activities] : goals) {
            for (const CvTransportActivity& transport : *activities) {
                // A fixed route or an agent's action carries these parts already.
                if (isExistedTransportActivity(conversion, transport))
                    continue;
                Ref<Routing> routing = createRouting(model, transport);
                // Stock at the goal settles the question first; the arrivals are searched only for
                // a goal without stock.
                routing->OtherPartsReachGoal =
                    stocked.Contains(transport.UnloadStation) || otherPartsReach(conversion, arrivals, transport);
                routings.push_back(std::move(routing));
            }
        }
        // With nothing left to route, the station gets no output routing for this pair of
        // processes either.
        if (routings.IsEmpty())
            continue;
        loadStation->AddOutputPartRouting(previousId, postId);
        control.CreateRouting(postId, policy, std::move(routings));
    }
}

// Both stations need an entry in the table. Then one output of the previous process has to be
// among the parts loaded at the first station, and one input of the next process among those
// unloaded at the second.
bool isExistedTransportActivity(const Conversion& conversion, const CvTransportActivity& activity)
{
    const auto& parts = conversion.Assets.TransPartsTable;
    const auto loaded = parts.Find(activity.LoadStation);
    const auto unloaded = parts.Find(activity.UnloadStation);
    if (!loaded || !unloaded)
        return false;

    const PBOM& pbom = conversion.Model.Pbom();
    const Ptr<PbomNode> previous = pbom.Item(activity.PreviousProcessId);
    const Ptr<PbomNode> post = pbom.Item(activity.PostProcessId);
    const auto carries = [](Ptr<PbomNode> node, bool outputs, const SlotSet<Symbol>& ids) {
        if (!node)
            return false;
        for (const Ref<Part>& part : outputs ? node->OutputParts() : node->InputParts()) {
            if (ids.Contains(part->Id))
                return true;
        }
        return false;
    };
    return carries(previous, true, loaded->Sets[TransportedParts::LOADED]) &&
           carries(post, false, unloaded->Sets[TransportedParts::UNLOADED]);
}

// The first "R:" item with something behind it decides, and later ones are not read: "R:rr;R:MS"
// gives ROUNDROBIN. An unknown word also ends the search and gives the default rule.
std::string getRoutingBehavior(const models::StationActivity& activity)
{
    const std::string& behavior = models::OrEmpty(activity.Behavior());
    for (const std::string& item : Split(behavior, ';')) {
        // The prefix must be a capital R, though the word after it may be in either case. A bare
        // "R:" is skipped, so a later item can still decide.
        if (!item.starts_with("R:") || item.size() <= 2)
            continue;
        const List<std::string> arguments = Split(std::string_view(item).substr(2), ',');
        const std::string word = ToUpper(arguments[0]);
        if (isOneOf(word, {"RR", "RL", "ROUNDROBIN", "ROUNDLOBBIN"}))
            return "ROUNDROBIN";
        if (isOneOf(word, {"MS", "MINSETUPCOUNTROUTING"}))
            return "MinSetupCountRouting";
        if (isOneOf(word, {"MSIS", "MINSETUPANDIDLINGSTATUSROUTING"}))
            return "MinSetupAndIdlingStatusRouting";
        // For this rule and the next, the whole argument list is handed on and the resulting
        // threshold text is joined directly to the name.
        if (isOneOf(word, {"MSAP", "MINSETUPANDAVERAGEPARTCOUNTROUTING"}))
            return "MinSetupAndAveragePartCountRouting" + getThresholdValue(arguments);
        if (isOneOf(word, {"MSAW", "MINSETUPANDAVERAGEWORKBALANCEROUTING"}))
            return "MinSetupAndAverageWorkBalanceRouting" + getThresholdValue(arguments);
        return std::string(PRIORITY_RULE);
    }
    return std::string(PRIORITY_RULE);
}

} // namespace quorvik::engine::convert
