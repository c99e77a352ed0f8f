/*
 * Gives copies of a station's sets, lists and tables ordered by symbol rather than by how they are
 * stored. Flat collections go through `sorted`, tables mostly through `sortedView` or
 * `Tools::SortToKeyValuePairs`, which put the rows in key order. Each call builds a new result and
 * leaves the station unchanged, but pointers in a result still lead to the live objects.
 */
#include "engine/elements/production/stations/station.h"

#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/support/collection_tools.h"

#include <algorithm>
#include <fmt/format.h>

namespace quorvik::engine {

namespace {

// Items are converted before the sort, so the order is that of the resulting symbols. Duplicates
// stay, and an empty collection gives an empty list.
template <class Items, class ToSymbol = std::identity>
List<Symbol> sorted(const Items& items, ToSymbol toSymbol = {})
{
    List<Symbol> symbols;
    for (const auto& item : items)
        symbols.push_back(toSymbol(item));
    std::sort(symbols.begin(), symbols.end());
    return symbols;
}

/// The table by key, with each value as `show` presents it.
template <class Value, class Show>
auto sortedView(const SlotMap<Symbol, Value>& table, Show show)
{
    Station::SortedView<std::invoke_result_t<Show, const Value&>> view;
    for (const Symbol key : table.SortedKeys())
        view.emplace_back(key, show(table.At(key)));
    return view;
}

// A template such as `sorted` cannot be handed to `sortedView` by name alone; this plain function
// can.
List<Symbol> sortedIds(const SlotSet<Symbol>& ids)
{
    return sorted(ids);
}

List<Symbol> sortedHops(const List<ProcessPair>& hops)
{
    // A hop from A to B becomes the single symbol "A,B", and this joined form is what the sort
    // compares.
    return sorted(hops, [](ProcessPair hop) { return Symbol(fmt::format("{},{}", hop.Previous, hop.Next)); });
}

} // namespace

Station::SortedView<int> Station::sortedReqOrderProcTable() const
{
    SlotMap<Symbol, int> countsById;
    for (const auto& [node, count] : _reqOrderProcTable)
        countsById.Add(node->Id(), count);
    return Tools::SortToKeyValuePairs(countsById);
}

List<Symbol> Station::sortedBehaviorPoProcIds() const
{
    return sorted(_behaviorPoProcIds);
}

List<Symbol> Station::sortedNextPoProcIds() const
{
    return sorted(_nextPoProcIds);
}

Station::SortedView<Ptr<KanbanUnit>> Station::sortedKanbanUnitTable() const
{
    return Tools::SortToKeyValuePairs(_kanbanUnitTable);
}

List<Symbol> Station::sortedUnRoutedParts() const
{
    // The serials are compared as symbols, not as numbers.
    return sorted(_unRoutedParts, [](int serial) { return Symbol(std::to_string(serial)); });
}

Station::SortedView<IndexSlotSet> Station::sortedTargetProcIds() const
{
    // Each set is copied out as a plain IndexSlotSet, without the binding of a TargetOrders, so
    // changing the copy cannot alter the station's count of filled sets.
    return sortedView(_targetProcIds, [](const IndexSlotSet& orders) { return orders; });
}

List<Symbol> Station::sortedActivityIds() const
{
    return sorted(_activities, [](Ptr<Activity> activity) { return activity->Id(); });
}

Station::SortedView<Ptr<AgentUnit>> Station::sortedAgentUnits() const
{
    SortedView<Ptr<AgentUnit>> view;
    for (const Ptr<AgentUnit> unit : _agentUnits)
        view.emplace_back(unit->Id(), unit);
    // Only the ids are compared; units with equal ids keep their order in `_agentUnits`.
    std::stable_sort(view.begin(), view.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return view;
}

Station::SortedView<int> Station::sortedUnloadParts() const
{
    return Tools::SortToKeyValuePairs(_unloadParts);
}

Station::SortedView<std::string> Station::sortedInPartProcIds() const
{
    // Only the rows are sorted: the ids inside a row are joined in their stored order.
    return sortedView(_inPartProcIds, [](const List<Symbol>& ids) { return fmt::format("{}", fmt::join(ids, ",")); });
}

Station::SortedView<List<Symbol>> Station::sortedBackProcTable() const
{
    return sortedView(_backProcTable, sortedHops);
}

Station::SortedView<List<Symbol>> Station::sortedFrontProcTable() const
{
    return sortedView(_frontProcTable, sortedHops);
}

Station::SortedView<Ref<RoutingControl>> Station::sortedRouteManager() const
{
    return Tools::SortToKeyValuePairs(_routeManager);
}

Station::SortedView<Station::TokenList> Station::sortedMyRoutedParts() const
{
    return sortedView(_myRoutedParts, [](const TokenQueue& tokens) { return tokens.ToList(); });
}

List<Symbol> Station::sortedPortIds() const
{
    return sorted(_portIds);
}

Station::SortedView<List<Symbol>> Station::sortedInpProcPartTable() const
{
    return sortedView(_inpPartTable, sortedIds);
}

Station::SortedView<List<Symbol>> Station::sortedOutProcPartTable() const
{
    return sortedView(_outProcPartTable, sortedIds);
}

} // namespace quorvik::engine
