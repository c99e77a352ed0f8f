/*
 * Turns the assignees of an activity, with its worker behaviour text, into the engine's
 * Assignment. createDeviceAssignments leads: it reads the "DH," split, files the assigned devices
 * under their calendars, applies priorities by calendar name, and last divides the calendars into
 * elements that each require a share of the headcount. Teams are followed down to their leaves,
 * since devices are filed by leaf team or by member. The lookups read the device and hierarchy
 * tables of the Conversion, so these must be filled beforehand. The tests at the end ask whether a
 * device is covered by an assignment or a member is a worker of a given team.
 */
#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/cv_assignment.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/activities/activity.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/member.h"
#include "models/document/masters/masters.h"
#include "models/document/masters/working_hours.h"
#include "models/document/project.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

using ChargeDeviceTable = SlotMap<Ptr<WorkingHourGroup>, SlotSet<Ptr<Device>>>;
using TakenGroups = SlotSet<Ptr<WorkingHourGroup>>;

/// The engine's calendar under which a member's devices are filed. A member filed directly under a team that has
/// teams below it has none, and its devices could not be told apart from those of no team.
Ptr<WorkingHourGroup> memberGroup(const Conversion& conversion, const models::Member& member)
{
    const Ptr<WorkingHourGroup> group = getWorkingHourGroup(conversion, member.WorkingHourGroup());
    if (!group)
        throw Error(fmt::format("The member \"{}\" belongs to a team that has teams below it; assign it to one of "
                                "those teams.",
                                models::OrEmpty(member.Name())));
    return group;
}

// Called once a device has been found in the team, so a leaf team without devices may lack working
// hours and raise nothing.
Ptr<WorkingHourGroup> leafGroup(const Conversion& conversion, models::WorkingHourGroup& team)
{
    const Ptr<WorkingHourGroup> group = getWorkingHourGroup(conversion, team);
    if (!group)
        throw Error(fmt::format("The team \"{}\" has devices but no working hours.", models::OrEmpty(team.Name())));
    return group;
}

// Files the devices of all assignees under their calendars. The sets drop repeats: a member
// assigned by name and again through its team adds its devices once.
ChargeDeviceTable createChargeDeviceTable(const Conversion& conversion, const Assignees& assignments)
{
    ChargeDeviceTable table;
    for (const Ptr<models::Assignee>& assignee : assignments) {
        if (const auto group = assignee.As<models::WorkingHourGroup>()) {
            for (const Ptr<models::WorkingHourGroup>& leaf : getChildWorkingHourGroups(conversion, group)) {
                const auto arrays = conversion.Assets.GroupDevicesTable.Find(leaf);
                // A leaf team with no entry has no devices and is passed over.
                if (!arrays)
                    continue;
                for (const List<Ptr<Device>>& array : *arrays) {
                    // The calendar is asked for inside the device loop, so that empty arrays
                    // neither raise the error of leafGroup nor leave a calendar without devices in
                    // the table.
                    for (const Ptr<Device>& device : array)
                        table.GetOrAdd(leafGroup(conversion, *leaf)).Add(device);
                }
            }
        } else if (const auto member = assignee.As<models::Member>()) {
            const auto devices = getDevices(conversion, member);
            // The test for emptiness comes before memberGroup, which throws: a member without
            // devices may belong to a team that has teams below it.
            if (devices && !devices->IsEmpty())
                table.GetOrAdd(memberGroup(conversion, *member)).AddAll(*devices);
        }
    }
    return table;
}

// Gives nothing when the assignees hold no device at all. Each calendar starts at priority 0, and
// createDeviceAssignments sets the named ones afterwards.
Ref<Assignment> createAssignment(const Conversion& conversion, const Assignees& assignments, int headcount)
{
    const ChargeDeviceTable table = createChargeDeviceTable(conversion, assignments);
    if (table.IsEmpty())
        return nullptr;
    auto assignment = MakeRef<Assignment>(headcount);
    for (const auto& [group, devices] : table)
        assignment->AddGroupMemberTable(*group, devices.ToList(), 0);
    return assignment;
}

/// The engine's calendars of the teams that a detail names by their number in the project's list.
void convertToWorkingHourGroups(const Conversion& conversion, const models::Project& project,
                                CvAssignmentDetail& detail)
{
    const auto& teams = project.Masters().WorkingHourGroups();
    // Cleared first, so that converting the same detail again does not double its teams.
    detail.Groups.Clear();
    for (const std::string& reference : detail.Assignments) {
        const std::optional<int> index = teamIndexOf(reference, teams.Count());
        if (!index)
            throw Error("Unexist team number is selected in the WorkerBehavior.");
        // The calendar may be empty here, for a team that has none of its own; createAssignElement
        // refuses such an entry when the elements are built.
        detail.Groups.push_back(getWorkingHourGroup(conversion, teams[*index]));
    }
}

// Makes one element from one detail, whose teams together supply its headcount. The set of taken
// teams is shared by all details of a split, so a team may be named once in the whole split.
Ptr<AssignElement> createAssignElement(const Assignment& assignment, const CvAssignmentDetail& detail,
                                       TakenGroups& taken, List<Ref<AssignElement>>& elements)
{
    List<Ptr<WorkingHourGroup>> groups;
    for (const Ptr<WorkingHourGroup>& group : detail.Groups) {
        // A team counts as assigned only if it brought devices into the assignment, for calendars
        // without devices are not in its table.
        if (!group || !assignment.GetAssignedGroupMember(group))
            throw Error("Unassigned team is selected in the behavior.");
        if (!taken.Add(group))
            throw Error("The same team is selected in the behavior.");
        groups.push_back(group);
    }
    if (groups.IsEmpty())
        return nullptr;
    auto element = MakeRef<AssignElement>();
    element->Groups = std::move(groups);
    element->Requirement = detail.Headcount;
    elements.push_back(element);
    return element;
}

/// The teams that no "DH," detail named share what remains of the headcount.
Ptr<AssignElement> createDefaultAssignElement(const Assignment& assignment, int remaining, TakenGroups& taken,
                                              List<Ref<AssignElement>>& elements)
{
    List<Ptr<WorkingHourGroup>> groups;
    for (const auto& [group, members] : assignment.GroupMembers) {
        // Add fails for a team that a detail has claimed, which leaves just the unclaimed ones
        // here.
        if (taken.Add(group))
            groups.push_back(group);
    }
    // Reached when the details claim every assigned team but not the whole headcount: with team 1
    // alone assigned, a headcount of 3 and "DH,TEAM.1=2", one worker remains and no team is left
    // to give it.
    if (groups.IsEmpty())
        throw Error("The number of the WorkingHourGroup is short for the headcount.");
    auto element = MakeRef<AssignElement>();
    element->Groups = std::move(groups);
    element->Requirement = remaining;
    elements.push_back(element);
    return element;
}

} // namespace

// The details must come before the default element, since they fill the set that tells it which
// teams are left. For a headcount of 5 and details of 2 and 1, the remaining 2 go to the other
// teams; with nothing remaining there is no default element.
void setAssignElements(const List<CvAssignmentDetail>& details, int remaining, Assignment& assignment)
{
    List<Ref<AssignElement>> elements;
    TakenGroups taken;
    for (const CvAssignmentDetail& detail : details)
        createAssignElement(assignment, detail, taken, elements);
    if (remaining > 0)
        createDefaultAssignElement(assignment, remaining, taken, elements);
    assignment.SetElementList(std::move(elements));
}

// Copies the assignees in their order and leaves out empty references, so the callers can use each
// entry unchecked.
Assignees toAssignees(const models::Activity& activity)
{
    Assignees assignees;
    for (const Ref<models::Assignee>& assignee : activity.Assignments()) {
        if (assignee)
            assignees.push_back(assignee);
    }
    return assignees;
}

Ref<Assignment> createDeviceAssignments(Conversion& conversion, const models::Project& project,
                                        const Assignees& assignments, std::optional<int> headcount,
                                        const std::optional<std::string>& workerBehavior, std::string_view context)
{
    // Without a stated headcount, one worker is wanted if anyone is assigned, and none otherwise.
    const int required = headcount.value_or(assignments.IsEmpty() ? 0 : 1);

    // The split is read before the early returns below, so a malformed one is refused even when no
    // assignment would come of it.
    std::optional<CvAssignment> split;
    if (workerBehavior) {
        for (const std::string& item : Split(*workerBehavior, ';')) {
            const std::string upper = ToUpper(item);
            if (upper.starts_with("DH,")) {
                // A later "DH," item replaces an earlier one, though each is checked against the
                // headcount as it is read.
                split.emplace(std::string_view(upper).substr(3));
                for (CvAssignmentDetail& detail : split->Details)
                    convertToWorkingHourGroups(conversion, project, detail);
                // A headcount of 3 with "DH,TEAM.1=2&TEAM.2=2" asks for 4 and is refused; a
                // smaller sum is allowed and leaves a remainder.
                if (split->SummaryRequirement > required)
                    throw Error("The behavior is defined the bigger number than Headcount.");
            } else if (upper.starts_with("DH")) {
                // A "DH" item without the comma draws a warning and ends the reading: a split read
                // before it stays in force, and items after it are not looked at.
                conversion.Model.AddWarnning(createWarnningBehaviorOnStA("DeviceBehavior", context, *workerBehavior));
                break;
            }
        }
    }
    if (required <= 0 || assignments.IsEmpty())
        return nullptr;

    const Ref<Assignment> assignment = createAssignment(conversion, assignments, required);
    if (!assignment)
        return nullptr;

    // Only the calendar's name is put in upper case, so the names from the behaviour must already
    // be so to match. The first calendar of that name gets the priority, and the walk stops there
    // rather than go on through a table that the call may have altered.
    for (const auto& [name, priority] : parseBehaviorPriorities(workerBehavior)) {
        for (const auto& [group, members] : assignment->GroupMembers) {
            if (ToUpper(group->Name().Text()) == name) {
                assignment->AddGroupMemberTable(*group, members.Devices, priority);
                break;
            }
        }
    }

    // Without a split, the empty list and the full headcount make a single element of all the
    // assigned teams.
    const List<CvAssignmentDetail> noDetails;
    setAssignElements(split ? split->Details : noDetails, required - (split ? split->SummaryRequirement : 0),
                      *assignment);
    return assignment;
}

// Turns the one-based number after the first dot into an index: "TEAM.3" gives 2. Zero, a number
// above the count and text that is no number give nothing. The part before the dot is not checked.
std::optional<int> teamIndexOf(std::string_view reference, int teamCount)
{
    const List<std::string> pieces = Split(reference, '.');
    const std::optional<int> number = pieces.Count() > 1 ? TryParseInt(pieces[1]) : std::nullopt;
    if (!number || *number < 1 || *number > teamCount)
        return std::nullopt;
    return *number - 1;
}

std::string createWarnningBehaviorOnStA(std::string_view item, std::string_view context, std::string_view text)
{
    // Any item other than "Behavior" takes the message for devices.
    const std::string_view pattern =
        item == "Behavior" ? ErrorResources::WarnInvalidBehaviorOnStA : ErrorResources::WarnInvalidDeviceBehaviorOnStA;
    return FormatMessage(pattern, context, text);
}

// Gives the teams at the bottom of the hierarchy under the group; a group with no entry in the
// table is its own single leaf.
List<Ptr<models::WorkingHourGroup>> getChildWorkingHourGroups(const Conversion& conversion,
                                                              Ptr<models::WorkingHourGroup> group)
{
    // Walked without recursion: the document refuses cycles, but depth comes from a file.
    List<Ptr<models::WorkingHourGroup>> leaves;
    List<Ptr<models::WorkingHourGroup>> pending{group};
    while (!pending.IsEmpty()) {
        const Ptr<models::WorkingHourGroup> next = pending.back();
        pending.pop_back();
        const auto children = conversion.WhGroupHierarchyTable.Find(next);
        if (!children) {
            leaves.push_back(next);
            continue;
        }
        const List<Ptr<models::WorkingHourGroup>> ordered = children->ToList();
        // The last entry is taken first, so the children go in backwards: for A and B, B is pushed
        // and then A, and A comes out first. The leaves thus keep the order of the hierarchy.
        for (auto child = ordered.rbegin(); child != ordered.rend(); ++child)
            pending.push_back(*child);
    }
    return leaves;
}

// Empty when the table has no entry for the member, so callers must test the result before using
// it.
Ptr<const SlotSet<Ptr<Device>>> getDevices(const Conversion& conversion, Ptr<models::Member> member)
{
    return conversion.Assets.DeviceTable.Find(member);
}

Ptr<const SlotSet<Ptr<BasePlugInAgent>>> getBasePlugInAgents(const Conversion& conversion, Ptr<models::Member> member)
{
    return conversion.Assets.BasePlugInAgentTable.Find(member);
}

// Follows the same paths as createChargeDeviceTable but stops at the first match. It asks for no
// calendars, so a team without working hours raises nothing here.
bool containsAssignment(const Conversion& conversion, const Assignees& assignments, const Device& device)
{
    // The sets are keyed by pointers to non-const devices; the cast serves the comparison alone
    // and the device is not changed.
    const Ptr<Device> wanted(const_cast<Device&>(device));
    for (const Ptr<models::Assignee>& assignee : assignments) {
        if (const auto member = assignee.As<models::Member>()) {
            if (const auto devices = getDevices(conversion, member); devices && devices->Contains(wanted))
                return true;
        } else if (const auto group = assignee.As<models::WorkingHourGroup>()) {
            for (const Ptr<models::WorkingHourGroup>& leaf : getChildWorkingHourGroups(conversion, group)) {
                const auto arrays = conversion.Assets.GroupDevicesTable.Find(leaf);
                if (!arrays)
                    continue;
                for (const List<Ptr<Device>>& array : *arrays) {
                    if (array.Contains(wanted))
                        return true;
                }
            }
        }
    }
    return false;
}

namespace {

// Compares the start of the model's name, so "WorkerWithPassage" passes too. A member without an
// agent or a model is no worker.
bool isWorker(const models::Member& member)
{
    const Ptr<models::Agent> agent = member.Agent();
    return agent && agent->AgentModel() && models::OrEmpty(agent->AgentModel()->Name()).starts_with("Worker");
}

} // namespace

// The name must match exactly, in case and spaces, and only the member's own team is looked at,
// not the teams above it.
bool isMaintenanceMemberOfGroup(const models::Member& member, std::string_view groupName)
{
    const Ptr<models::WorkingHourGroup> group = member.WorkingHourGroup();
    return group && models::OrEmpty(group->Name()) == groupName && isWorker(member);
}

// Looser than the test by team alone: case and surrounding spaces are ignored in both names.
bool isMaintenanceMemberOfGroupAndName(const models::Member& member, std::string_view groupName,
                                       std::string_view memberName)
{
    const Ptr<models::WorkingHourGroup> group = member.WorkingHourGroup();
    return group && EqualsIgnoreCase(Trim(models::OrEmpty(group->Name())), Trim(groupName)) &&
           EqualsIgnoreCase(Trim(models::OrEmpty(member.Name())), Trim(memberName)) && isWorker(member);
}

} // namespace quorvik::engine::convert
