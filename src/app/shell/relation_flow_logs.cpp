#include "app/shell/relation_flow_logs.h"

#include "models/results/rendering_result.h"

#include <map>
#include <set>

namespace quorvik::app {

namespace {

struct PersonalLogs
{
    bool visited = false;
    const List<models::PartFlowLog>* logs = nullptr;
};

/// Starts an item at one flow log and follows the chain of parts it turned into, taking the first log of each.
/// A chain that comes back to a part already on it ends there.
RelationFlowItem chain(std::map<int, PersonalLogs>& table, int groupId, int personalId, int index)
{
    PersonalLogs& start = table.at(personalId);
    start.visited = true;
    const models::PartFlowLog* log = &(*start.logs)[index];
    RelationFlowItem item{groupId, {log}};
    std::set<int> onChain{personalId};
    for (;;) {
        const std::optional<int> next = log->NextPersonalId.Number();
        if (!next || !table.contains(*next) || !onChain.insert(*next).second)
            break;
        PersonalLogs& following = table.at(*next);
        following.visited = true;
        log = &(*following.logs)[0];
        item.logs.push_back(log);
    }
    return item;
}

} // namespace

std::vector<RelationFlowItem> CreateRelationFlowLog(const models::RenderingResult& result)
{
    std::vector<RelationFlowItem> items;
    if (result.FlowLogs.IsEmpty())
        return items;
    std::map<int, PersonalLogs> table;
    for (const auto& [personalId, logs] : result.FlowLogs.begin()->second) {
        const std::optional<int> number = personalId.Number();
        if (logs.IsEmpty() || !number)
            continue;
        table.emplace(*number, PersonalLogs{false, &logs});
    }
    for (auto& [personalId, entry] : table) {
        const bool visited = entry.visited;
        for (int index = visited ? 1 : 0; index < entry.logs->Count(); ++index)
            items.push_back(chain(table, static_cast<int>(items.size()), personalId, index));
    }
    return items;
}

} // namespace quorvik::app
