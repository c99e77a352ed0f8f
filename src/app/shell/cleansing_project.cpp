/*
 * Repairs a project in place: it takes out entries that fail simple tests and then puts the teams
 * in order. Repair calls Cleansing, which runs a fixed table of rules; each rule hands its lists
 * to removeWhere and reports whether anything went. Team order comes last: CheckSortOrder decides
 * whether SortGroups has to run, and the outcome is applied in a single Reorder.
 */
#include "app/shell/cleansing_project.h"

#include "app/controls/msg_dialog.h"
#include "models/document/document.h"

#include <unordered_set>

namespace quorvik::app {

namespace {

/// Removes the entries that `matches`, collected first and then taken out one by one, so that each removal is
/// announced and no list changes while it is walked.
template <class T, class Predicate>
bool removeWhere(models::ObjectList<T>& list, Predicate matches)
{
    const auto doomed = list.Where(matches);
    for (const auto& item : doomed)
        list.Remove(item);
    return !doomed.empty();
}

List<Ptr<models::WorkingHourGroup>> groupsOf(const models::Project& project)
{
    List<Ptr<models::WorkingHourGroup>> groups;
    for (const auto& group : project.Masters().WorkingHourGroups())
        groups.push_back(group.Get());
    return groups;
}

} // namespace

List<std::string> CleansingProject::Cleansing(models::Project& project)
{
    using Rule = bool (*)(models::Project&);
    // The table fixes both the run order and the message order. The team sort is not in it,
    // because it returns nothing and so has no message to give.
    static const std::pair<Rule, const char*> RULES[] = {
        {CleanWorktime, "CleansingProject__CleansingMsg1"},
        {CleanCalendar, "CleansingProject__CleansingMsg2"},
        {CleanArc, "CleansingProject__CleansingMsg3"},
        {CleanStationStatus, "CleansingProject__CleansingMsg4"},
        {CleanProductionSchedule, "CleansingProject__CleansingMsg5"},
        {CleanIndividualProductSetting, "CleansingProject__CleansingMsg6"},
    };
    List<std::string> messages;
    for (const auto& [rule, message] : RULES)
        if (rule(project))
            messages.push_back(message);
    CleanWorkingHourGroups(project);
    return messages;
}

QCoro::Task<> CleansingProject::Repair(QWidget* parent, Ref<models::Project> project)
{
    // The loop runs over the finished list, so all rules are done before the first dialog appears.
    // A project whose teams were merely reordered shows no dialog.
    for (const std::string& message : Cleansing(*project))
        co_await MsgDialog::SimpleDialog(parent, QString::fromStdString(message));
}

bool CleansingProject::CleanWorktime(models::Project& project)
{
    bool removed = false;
    // `|=` evaluates its right side even when `removed` is already true, so cleaning goes on after
    // the first hit; `||` would stop there. Groups without a worktime are skipped.
    for (const auto& group : project.Masters().WorkingHourGroups().ToList())
        if (const auto worktime = group->Worktime())
            removed |= removeWhere(worktime->Times(), [](const auto& time) { return time->Begin() == time->End(); });
    return removed;
}

bool CleansingProject::CleanCalendar(models::Project& project)
{
    bool removed = false;
    for (const auto& group : project.Masters().WorkingHourGroups().ToList())
        if (const auto calendar = group->Calendar())
            removed |= removeWhere(calendar->Holidays(),
                                   [](const auto& holiday) { return holiday->Begin() == holiday->End(); });
    return removed;
}

bool CleansingProject::CleanArc(models::Project& project)
{
    const auto dangling = [](const Ref<models::Arc>& arc) { return !arc->Name() || !arc->Destination(); };
    bool removed = false;
    for (const auto& layout : project.Layouts().ToList()) {
        for (const auto& station : layout->Stations().ToList())
            for (const auto& port : station->Ports().ToList())
                removed |= removeWhere(port->Arcs(), dangling);
        for (const auto& node : layout->Nodes().ToList())
            removed |= removeWhere(node->Arcs(), dangling);
    }
    return removed;
}

bool CleansingProject::CleanStationStatus(models::Project& project)
{
    // Names from all layouts are gathered first, so a status stays if its station's name occurs on
    // any of them. The match is by name, not by object, and stations without a name share one
    // fallback entry.
    std::unordered_set<std::string> names;
    for (const auto& layout : project.Layouts())
        for (const auto& station : layout->Stations())
            names.insert(station->Name().value_or(""));
    return removeWhere(project.RenderingCondition().StationStatus(), [&](const auto& status) {
        const auto station = status->Station();
        return !station || !names.contains(station->Name().value_or(""));
    });
}

bool CleansingProject::CleanProductionSchedule(models::Project& project)
{
    const auto& products = project.Masters().Products();
    // Having no product and having one that is absent from the masters both count as unknown. The
    // null test comes first, so Contains is asked about real products only.
    const auto unknown = [&](Ptr<models::Product> product) { return !product || !products.Contains(product); };
    auto& schedules = project.RenderingCondition().ProductionSchedules();
    bool removed = false;
    for (const auto& schedule : schedules.ToList())
        removed |= removeWhere(schedule->Goals(), [&](const auto& goal) { return unknown(goal->Product()); });
    for (const auto& schedule : schedules.ToList())
        removed |= removeWhere(schedule->Orders(), [&](const auto& order) { return unknown(order->Product()); });
    return removed;
}

bool CleansingProject::CleanIndividualProductSetting(models::Project& project)
{
    bool removed = false;
    for (const auto& productionProcess : project.ProductionProcesses().ToList())
        for (const auto& process : productionProcess->Processes().ToList())
            removed |= removeWhere(process->Outputs(), [](const auto& output) {
                // An output without a destination stays; it goes only when it has one and that
                // process lacks a name.
                const auto destination = output->Destination();
                return destination && !destination->Name();
            });
    return removed;
}

bool CleansingProject::CheckSortOrder(const List<Ptr<models::WorkingHourGroup>>& groups)
{
    for (int index = 0; index < groups.Count(); ++index) {
        const auto parent = groups[index]->Parent();
        // A parent missing from the list has a negative index and so passes, as does a team that
        // is its own parent. For [B, A] with A the parent of B, index 0 finds its parent at 1, and
        // 1 > 0 gives false.
        if (parent && groups.IndexOf(parent) > index)
            return false;
    }
    return true;
}

void CleansingProject::SortGroups(models::Project& project, List<Ptr<models::WorkingHourGroup>>& sorted,
                                  Ptr<models::WorkingHourGroup> parent)
{
    // A loop over an explicit stack, since a file decides how deep the teams nest.
    struct Level
    {
        List<Ptr<models::WorkingHourGroup>> children;
        int next = 0;
    };
    const List<Ptr<models::WorkingHourGroup>> groups = groupsOf(project);
    const auto childrenOf = [&](Ptr<models::WorkingHourGroup> owner) {
        List<Ptr<models::WorkingHourGroup>> children;
        for (const auto& group : groups)
            if (group->Parent() == owner)
                children.push_back(group);
        return children;
    };
    List<Level> stack;
    stack.push_back({childrenOf(parent)});
    // Each Level holds the children of one team and the position of the next to visit; popping a
    // finished level resumes among the siblings of that team. With the master list [B, C, A], A
    // the parent of B and no starting parent, the walk begins with [C, A] and fills `sorted` with
    // C, A, B.
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.children.Count()) {
            stack.pop_back();
            continue;
        }
        const auto group = level.children[level.next++];
        // Skipping teams already taken ends the walk when the parents below the starting team form
        // a loop.
        if (sorted.IndexOf(group) >= 0)
            continue;
        sorted.push_back(group);
        stack.push_back({childrenOf(group)});
    }
}

void CleansingProject::CleanWorkingHourGroups(models::Project& project)
{
    const auto groups = groupsOf(project);
    // A loop of two or more teams never passes this check, since some team in it stands before its
    // parent; such a project is reordered on each run.
    if (CheckSortOrder(groups))
        return;
    List<Ptr<models::WorkingHourGroup>> sorted;
    SortGroups(project, sorted, {});
    // Teams whose chain of parents never reaches a top-level team follow the ordered ones, as they stood.
    for (const auto& group : groups)
        if (sorted.IndexOf(group) < 0)
            sorted.push_back(group);
    auto& list = project.Masters().WorkingHourGroups();
    // `sorted` now holds the same teams as the master list, each once, but as plain pointers;
    // Reorder takes Refs, so each is looked up again.
    List<Ref<models::WorkingHourGroup>> order;
    for (const auto& group : sorted)
        order.push_back(list.FindIf([&](const auto& item) { return item.Get() == group.Get(); }));
    // Reorder moves the teams; emptying the list would take them out of every assignment.
    list.Reorder(order);
}

} // namespace quorvik::app
