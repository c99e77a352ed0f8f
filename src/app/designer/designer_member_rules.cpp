/*
 * Groups an agent's members for a grid, works out which moves a member's row allows, and applies
 * moves and deletions to the project document. DrawMembers builds the group list that MemberMenu
 * and AssetMoveGroupForwardOrBackward take as input, so a list drawn before members or group names
 * changed no longer fits. Nothing is remembered between calls: the order of members lives in the
 * project's asset list, which holds the members of different agents side by side. The deletions
 * clear activity assignments before they take a member off that list.
 */
#include "app/designer/designer_rules.h"

#include "base/collation.h"
#include "base/number_text.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app::DesignerRules {

namespace {

// Two group objects with equal names count as the same group; a missing group on either side
// matches nothing.
bool sameName(const Ptr<models::WorkingHourGroup>& a, const Ptr<models::WorkingHourGroup>& b)
{
    return a && b && a->Name() == b->Name();
}

} // namespace

// Null entries are dropped as well, which matters because DrawMembers and GetNextIconData
// dereference the icons of their list without a check.
List<Ref<models::IconData>> MemberIcons(const models::Project& project)
{
    List<Ref<models::IconData>> icons;
    if (project.IconList())
        for (const Ref<models::IconData>& icon : *project.IconList())
            if (icon && icon->Type != -1)
                icons.push_back(icon);
    return icons;
}

std::vector<MemberGroup> DrawMembers(models::Project& project, const models::Agent& agent,
                                     const std::optional<List<Ref<models::IconData>>>& icons)
{
    std::vector<MemberGroup> groups;
    // Numbers the blank names across all groups of the agent, so the second blank member met
    // becomes EMPTY2 whatever its group.
    int blank = 1;
    for (const Ref<models::Member>& member : project.Assets().Members()) {
        if (!member || member->Agent().Get() != &agent)
            continue;
        if (QText(member->Name()).trimmed().isEmpty())
            member->SetName("EMPTY" + std::to_string(blank++));
        // No list leaves the members' icons alone, whereas an empty list sets every drawn member's
        // icon to none.
        if (icons) {
            Ptr<models::IconData> icon;
            if (member->Icon()) {
                for (const Ref<models::IconData>& candidate : *icons)
                    if (candidate->Name == member->Icon()->Name) {
                        icon = candidate;
                        break;
                    }
            } else if (!icons->IsEmpty()) {
                icon = icons->back();
            }
            member->SetIcon(icon);
        }
        // Members without a working-hour group share the empty key. Group objects of the same name
        // fall into one entry, which keeps the group object of its first member.
        const QString key = member->WorkingHourGroup() ? QText(member->WorkingHourGroup()->Name()) : QString();
        auto group = std::ranges::find(groups, key, &MemberGroup::key);
        // Inserting may reallocate the vector, so the iterator is taken anew from insert before
        // the member is added through it.
        if (group == groups.end())
            group = groups.insert(groups.end(), MemberGroup{key, member->WorkingHourGroup(), {}});
        group->members.push_back(member);
    }
    // Keys that CompareText ranks as equal keep the order in which their first members were met.
    std::ranges::stable_sort(groups, [](const MemberGroup& a, const MemberGroup& b) {
        return CompareText(a.key.toStdString(), b.key.toStdString()) < 0;
    });
    return groups;
}

Ptr<models::IconData> GetNextIconData(const std::optional<List<Ref<models::IconData>>>& icons,
                                      std::optional<int> current)
{
    if (!icons || icons->IsEmpty())
        return nullptr;
    // The loop ends one short of the last icon so that at + 1 stays in range. With ids 4, 7, 9, a
    // current 4 gives 7, while 9 and an unknown 5 both fall through to the first icon, 4.
    if (current)
        for (int at = 0; at + 1 < icons->Count(); ++at)
            if ((*icons)[at]->Id == *current)
                return (*icons)[at + 1];
    return icons->front();
}

MemberMenuState MemberMenu(const models::Project& project, const models::Agent& agent, const models::Member& member,
                           const std::vector<MemberGroup>& groups)
{
    MemberMenuState state;
    List<const models::Member*> sameGroup;
    // Collects the members by the same agent and group comparison that AssetMoveUpOrDown uses, so
    // that an item offered here has a neighbour to move past.
    for (const Ref<models::Member>& other : project.Assets().Members())
        if (other && other->Agent().Get() == &agent && other->WorkingHourGroup() == member.WorkingHourGroup())
            sameGroup.push_back(other.Get());
    // The list is empty when the member is not among the agent's members; the check then keeps
    // front and back from being called on it.
    state.canUp = !sameGroup.IsEmpty() && sameGroup.front() != &member;
    state.canDown = !sameGroup.IsEmpty() && sameGroup.back() != &member;
    const QString key = member.WorkingHourGroup() ? QText(member.WorkingHourGroup()->Name()) : QString();
    const auto found = std::ranges::find(groups, key, &MemberGroup::key);
    // The position among the drawn groups decides: in the first of three groups just the next one
    // is offered, in the middle one both. With a single group there is nowhere to go.
    if (groups.size() > 1 && found != groups.end()) {
        state.canPreviousGroup = found != groups.begin();
        state.canNextGroup = found + 1 != groups.end();
    }
    return state;
}

void AssetMoveUpOrDown(models::Assets& assets, const models::Member& member, int direction)
{
    auto& members = assets.Members();
    const int own = members.IndexOf(&member);
    if (own < 0)
        return;
    // The direction must be -1 or +1. With A, X, B in the list and X of another agent, moving B up
    // skips X and finds A at 0, so B moves from 2 to 0.
    int neighbour = -1;
    // A member of another agent is not in the grid: passing it would change nothing the user sees.
    for (int at = own + direction; at >= 0 && at < members.Count(); at += direction)
        if (members[at] && members[at]->WorkingHourGroup() == member.WorkingHourGroup() &&
            members[at]->Agent() == member.Agent()) {
            neighbour = at;
            break;
        }
    if (neighbour >= 0)
        members.Move(own, neighbour);
}

void AssetMoveGroupForwardOrBackward(models::Assets& assets, models::Member& member,
                                     const std::vector<MemberGroup>& groups, int direction)
{
    const QString key = member.WorkingHourGroup() ? QText(member.WorkingHourGroup()->Name()) : QString();
    const auto found = std::ranges::find(groups, key, &MemberGroup::key);
    if (found == groups.end())
        return;
    // The difference is signed, so going back from the first group gives -1 and is caught by the
    // range check.
    const auto index = (found - groups.begin()) + direction;
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(groups.size()))
        return;
    const MemberGroup& target = groups[static_cast<std::size_t>(index)];
    auto& members = assets.Members();
    const int own = members.IndexOf(&member);
    // The last member of the target group is sought in the whole asset list, whichever agent it
    // belongs to.
    int last = -1;
    for (int at = 0; at < members.Count(); ++at)
        if (members[at] && sameName(members[at]->WorkingHourGroup(), target.group))
            last = at;
    if (own < 0 || last < 0)
        return;
    // The index passed to Move is the member's final place. From 1 to behind 3, taking the member
    // out shifts the target to 2, so 3 is right as it stands; from 3 to behind 1, nothing before
    // it shifts and the place is 2.
    if (last < own)
        ++last;
    members.Move(own, last);
    member.SetWorkingHourGroup(target.group);
}

void DeleteActivityAssignment(models::Project& project, const models::Member& member)
{
    // Takes out at most one assignment per activity, compared by address, and returns at once
    // because the removal changes the list being indexed.
    const auto removeFirst = [&](models::Activity& activity) {
        auto& assignments = activity.Assignments();
        for (int at = 0; at < assignments.Count(); ++at)
            if (assignments[at].Get() == &member) {
                assignments.RemoveAt(at);
                return;
            }
    };
    // The check guards the access to the first layout; assignments in further layouts are not
    // touched.
    if (!project.Layouts().IsEmpty())
        for (const Ref<models::StaticTransportActivity>& activity : project.Layouts()[0]->StaticTransportActivities())
            removeFirst(*activity);
    for (const Ref<models::TransportActivity>& activity : project.TransportActivities())
        removeFirst(*activity);
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        removeFirst(*activity);
}

void DeleteMember(models::Project& project, const models::Member& member)
{
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        if (!activity->Assignments().IsEmpty())
            activity->Assignments().Remove(&member);
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities())
            if (!tooling->Assignments().IsEmpty())
                tooling->Assignments().Remove(&member);
    }
    DeleteActivityAssignment(project, member);
    // Comes last because the steps before it still compare against the member, and this list may
    // hold the reference that keeps it alive.
    project.Assets().Members().Remove(&member);
}

void DeleteAgentMembers(models::Project& project, const models::Agent& agent)
{
    // Runs over the result of Where instead of the member list itself, since the body removes
    // entries from that list.
    for (const Ref<models::Member>& member :
         project.Assets().Members().Where([&](const Ref<models::Member>& m) { return m->Agent().Get() == &agent; })) {
        DeleteActivityAssignment(project, *member);
        project.Assets().Members().Remove(member);
    }
}

// Returns a message key, not a finished text: "abc" gives the general message, "0" and "-3" the
// one for zero, and "12" gives none.
std::optional<QString> PersonnelNumberError(const QString& value)
{
    const std::optional<int> read = TryParseInt(value.toStdString());
    if (!read)
        return QStringLiteral("AgentDesignerDialog__Validate_ErrorMessage");
    if (*read <= 0)
        return QStringLiteral("AgentDesignerDialog__Validate_ZeroErrorMessage");
    return std::nullopt;
}

} // namespace quorvik::app::DesignerRules
