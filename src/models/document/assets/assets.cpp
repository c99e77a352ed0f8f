/*
 * Keeps the project consistent when agents, toolings or members are added or removed. The
 * constructor ties each list to a handler, and toolings and members also to a check that can
 * refuse a change. The handlers rely on what the checks demand, above all on a project being
 * there, because they reach through _parent into activities, masters and station states.
 */
#include "models/document/assets/assets.h"

#include "models/document/core/list_rules.h"
#include "models/document/document.h"

namespace quorvik::models {

namespace {

// Takes the member out of station activities, their tooling activities and transport activities,
// so that no work stays assigned to a removed member.
void unassign(Project& project, const Member& member)
{
    for (const Ref<StationActivity>& activity : project.StationActivities()) {
        if (activity->Assignments().IsEmpty())
            continue;
        activity->Unassign(member);
        for (const Ref<ToolingActivity>& setup : activity->ToolingActivities())
            setup->Unassign(member);
    }
    for (const Ref<TransportActivity>& activity : project.TransportActivities())
        activity->Unassign(member);
}

// Finds toolings by their validity flag, not by identity, so the flag must be cleared before this
// is called.
void dropInvalidToolings(Project& project)
{
    for (const Ref<StationActivity>& activity : project.StationActivities())
        for (const Ref<ToolingActivity>& setup : activity->ToolingActivities())
            if (setup->Tooling() && !setup->Tooling()->IsValid())
                setup->SetTooling(nullptr);

    for (const Ref<StationStatus>& state : project.RenderingCondition().StationStatus())
        state->Toolings().RemoveIf([](const Ref<Tooling>& tooling) { return !tooling->IsValid(); });
}

} // namespace

Assets::Assets()
{
    _agents.HandleWith(this, &Assets::Agents_CollectionChanged);
    _toolings.CheckWith(this, &Assets::checkToolings);
    _toolings.HandleWith(this, &Assets::Toolings_CollectionChanged);
    _members.CheckWith(this, &Assets::checkMembers);
    _members.HandleWith(this, &Assets::Members_CollectionChanged);
}

bool Assets::HasData() const
{
    return _agents.Count() + _toolings.Count() + _members.Count() > 0;
}

void Assets::Agents_CollectionChanged(const ObjectChange<Agent>& change)
{
    ForgetIndexes(change);
}

void Assets::checkToolings(const ObjectChange<Tooling>& change) const
{
    // Removal needs the project, whose activities and station states the handler sweeps. Adding
    // only marks the tooling itself.
    if (change.action == ListAction::Remove)
        RequireProject(_parent, "Assets.Toolings");
}

void Assets::Toolings_CollectionChanged(const ObjectChange<Tooling>& change)
{
    // A tooling that was removed earlier and is put back becomes valid again here.
    for (const Ref<Tooling>& tooling : change.Added())
        tooling->SetIsValid(true);
    ForgetIndexes(change);
    for (const Ref<Tooling>& tooling : change.Removed()) {
        tooling->SetIsValid(false);
        dropInvalidToolings(*_parent);
    }
}

void Assets::checkMembers(const ObjectChange<Member>& change) const
{
    // While the project is being read, members may arrive incomplete; the handler stands back on
    // the same condition.
    if (_parent && _parent->OnDeserializing())
        return;
    for (const Ref<Member>& member : change.Added())
        member->RequireComplete();
    if (change.action == ListAction::Add || change.action == ListAction::Remove)
        RequireProject(_parent, "Assets.Members");
}

void Assets::Members_CollectionChanged(const ObjectChange<Member>& change)
{
    if (_parent && _parent->OnDeserializing())
        return;
    for (const Ref<Member>& member : change.Added()) {
        // checkMembers has already required both the group and the agent. Adding the agent changes
        // _agents, which runs that list's own handler.
        AddIfMissing(_parent->Masters().WorkingHourGroups(), member->WorkingHourGroup());
        AddIfMissing(_agents, member->Agent());
    }
    ForgetIndexes(change);
    for (const Ref<Member>& member : change.Removed())
        unassign(*_parent, *member);
}

} // namespace quorvik::models
