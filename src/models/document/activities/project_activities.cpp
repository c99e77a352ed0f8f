/*
 * Ties a project's station and transport activities to its masters, assets and production
 * schedules. The check functions judge added activities and throw without changing the project,
 * while the CollectionChanged functions carry out the consequences: new assignees and toolings
 * join the project's lists, and orders lose their binding when the station activity behind it
 * goes. A check belongs before its handler, because the handler adopts members without judging
 * them first. The assignment functions turn assignees into a text of indexes and back.
 */
#include "base/number_text.h"
#include "base/text.h"
#include "models/document/core/list_rules.h"
#include "models/document/document.h"

namespace quorvik::models {

namespace {

/// In an assignment text a group's number has this before it, and a member's nothing.
constexpr char GROUP_MARK = ':';

// A process or station without a parent is turned down just as null is.
bool isPlaced(Ptr<Process> process, Ptr<Station> station)
{
    return process && process->Parent() && station && station->Parent();
}

/// Refuses an activity whose members the assets would refuse, before anything has changed.
void requireAcceptableMembers(const Activity& activity, const Assets& assets)
{
    // Groups drop out at the cast, and members already in the assets are skipped because adopting
    // them adds nothing.
    for (const Ref<Assignee>& assignee : activity.Assignments())
        if (const Ref<Member> member = assignee.As<Member>(); member && !assets.Members().Contains(member))
            member->RequireComplete();
}

/// The set-ups of an activity that handle a tooling.
List<Ref<ToolingActivity>> toolingChanges(const StationActivity& activity)
{
    return activity.ToolingActivities().Where(
        [](const Ref<ToolingActivity>& setup) { return setup->Tooling() != nullptr; });
}

void adoptAssignees(Project& project, const Activity& activity)
{
    for (const Ref<Assignee>& assignee : activity.Assignments())
        project.CheckAssignments(assignee);
}

/// Frees the orders that `matches` from their process and station.
template <class Predicate>
void unbindOrders(const RenderingCondition& conditions, Predicate matches)
{
    for (const Ref<ProductionSchedule>& plan : conditions.ProductionSchedules()) {
        for (const Ref<Order>& order : plan->Orders().Where(matches)) {
            // Both links are cleared together, so that no order keeps a station without its
            // process.
            order->SetProcess(nullptr);
            order->SetStation(nullptr);
        }
    }
}

} // namespace

// Lists the layouts' fixed routes first, then each station activity directly followed by its
// set-ups, then the moves. A route R, a station activity S with set-up T and a move M give R, S,
// T, M.
List<Ptr<Activity>> Project::AllActivities() const
{
    List<Ptr<Activity>> activities;
    for (const Ref<Layout>& layout : _layouts)
        activities.Append(layout->StaticTransportActivities());
    for (const Ref<StationActivity>& activity : _stationActivities) {
        activities.push_back(activity);
        activities.Append(activity->ToolingActivities());
    }
    activities.Append(_transportActivities);
    return activities;
}

// Member 2 followed by group 0 becomes "2,:0". A null entry is skipped without leaving a comma.
// The text holds each assignee's Index, so these must agree with the list positions for
// GetAssignments to find the same assignees again.
OptionalText Project::GetAssignmentsValue(const ObjectList<Assignee>& assignments)
{
    std::string text;
    for (const Ref<Assignee>& assignee : assignments) {
        if (!assignee)
            continue;
        if (!text.empty())
            text += ',';
        if (assignee.Is<WorkingHourGroup>())
            text += GROUP_MARK;
        text += std::to_string(assignee->Index());
    }
    return UnlessEmpty(text);
}

// Reads each number as a position in the groups or the members. A piece that is not a number is
// looked up as -1, and a lookup that finds nothing is left out, so the result can be shorter than
// the text.
List<Ref<Assignee>> Project::GetAssignments(const OptionalText& text) const
{
    List<Ref<Assignee>> assignees;
    for (const std::string& piece : Split(OrEmpty(text), ',', EmptyPieces::Drop)) {
        Ref<Assignee> assignee;
        if (piece.starts_with(GROUP_MARK))
            assignee = Masters().WorkingHourGroups().AtOrEmpty(TryParseInt(piece.substr(1)).value_or(-1));
        else
            assignee = Assets().Members().AtOrEmpty(TryParseInt(piece).value_or(-1));
        if (assignee)
            assignees.push_back(assignee);
    }
    return assignees;
}

// Files the assignee under its own kind; the cast to the other kind yields null.
void Project::CheckAssignments(Ptr<DocumentObject> assignee)
{
    AddIfMissing(Masters().WorkingHourGroups(), assignee.As<WorkingHourGroup>());
    AddIfMissing(Assets().Members(), assignee.As<Member>());
}

void Project::checkStationActivities(const ObjectChange<StationActivity>& change) const
{
    for (const Ref<StationActivity>& activity : change.Added()) {
        if (!isPlaced(activity->Process(), activity->Station()))
            throw ArgumentError("");
        requireAcceptableMembers(*activity, Assets());
        // Covers the same set-ups whose assignees the handler later adopts.
        for (const Ref<ToolingActivity>& setup : toolingChanges(*activity))
            requireAcceptableMembers(*setup, Assets());
    }
}

void Project::StationActivities_CollectionChanged(const ObjectChange<StationActivity>& change)
{
    for (const Ref<StationActivity>& activity : change.Added()) {
        adoptAssignees(*this, *activity);
        for (const Ref<ToolingActivity>& setup : toolingChanges(*activity)) {
            if (!setup->Tooling()->IsValid())
                Assets().Toolings().Add(Share(setup->Tooling()));
            adoptAssignees(*this, *setup);
        }
    }
    for (const Ref<StationActivity>& activity : change.Removed()) {
        unbindOrders(RenderingCondition(), [&](const Ref<Order>& order) {
            // Both must match: an order for another process at the same station stays bound.
            return order->Process() == activity->Process() && order->Station() == activity->Station();
        });
    }
    // A reset frees every order in the schedules, without relying on Removed to name the
    // activities.
    if (change.action == ListAction::Reset)
        unbindOrders(RenderingCondition(), [](const Ref<Order>&) { return true; });
}

void Project::checkTransportActivities(const ObjectChange<TransportActivity>& change) const
{
    for (const Ref<TransportActivity>& move : change.Added()) {
        // Both ends are needed, so the next process and station must be set before the move is
        // added.
        if (!isPlaced(move->Process(), move->Station()) || !isPlaced(move->NextProcess(), move->NextStation()))
            throw ArgumentError("");
        requireAcceptableMembers(*move, Assets());
    }
}

// The assignees of a removed move stay in the masters and assets.
void Project::TransportActivities_CollectionChanged(const ObjectChange<TransportActivity>& change)
{
    for (const Ref<TransportActivity>& move : change.Added())
        adoptAssignees(*this, *move);
}

} // namespace quorvik::models
