/*
 * Builds the engine activities for transports that have someone assigned to carry them, each a
 * load at one station followed by an unload at another. The collected transports are sorted,
 * matched with the parts that the next process takes from the previous one, and given the devices
 * that can reach the work places; agents that choose carriers themselves receive the activity as
 * well. The conversion's asset tables are the shared state, so the transports, devices and agents
 * must be in them before the activities are made. Further helpers validate handling times, record
 * which processes a station supplies, and find the place where a device's static transport begins.
 */
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/cv_assignment.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/kanban2/ks_activity.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/activities/static_transport_activity.h"
#include "models/document/assets/member.h"
#include "models/document/layouts/path_point.h"
#include "models/document/masters/working_hours.h"
#include "models/document/processes/part.h"

#include <algorithm>

namespace quorvik::engine::convert {

namespace {

using AgentDevices = SlotMap<Ptr<AgentInfo>, SlotSet<Ptr<Device>>>;

/// The two pieces of a process id that the warnings show: the product and the number.
std::pair<std::string, std::string> processPieces(Symbol processId)
{
    // "P1.10" gives "P1" and "10". An id without a dot gives two empty texts, so the warning shows
    // blanks instead of failing.
    const List<std::string> pieces = Split(processId.Text(), '.');
    return {pieces.Count() > 1 ? pieces[0] : "", pieces.Count() > 1 ? pieces[1] : ""};
}

// The message patterns rely on this order of arguments: load station, its product and number,
// unload station, its product and number, then the offending text. Both stations must be set.
std::string transportWarning(std::string_view pattern, const CvTransportActivity& transport, std::string_view text)
{
    const auto [previousProduct, previousNumber] = processPieces(transport.PreviousProcessId);
    const auto [postProduct, postNumber] = processPieces(transport.PostProcessId);
    return FormatMessage(pattern, transport.LoadStation->Id(), previousProduct, previousNumber,
                         transport.UnloadStation->Id(), postProduct, postNumber, text);
}

// Files a group's devices under the agent that drives them. The table holds sets, so a device
// reached through several assignees is still listed once.
void addToAgentInfoTable(const Conversion& conversion, Ptr<models::WorkingHourGroup> group, AgentDevices& agents)
{
    // A group without an entry adds nothing, which is normal for one whose devices all sit in its
    // child groups.
    const auto arrays = conversion.Assets.GroupDevicesTable.Find(group);
    if (!arrays)
        return;
    for (const List<Ptr<Device>>& array : *arrays) {
        for (const Ptr<Device>& device : array)
            agents.GetOrAdd(device->AgentInfo()).Add(device);
    }
}

/// Whether the agent's devices can reach every command. An agent without a graph of its own goes by the model's.
/// One that cannot follow a command's way may still take it, by a way of its own.
bool canAssignDeviceCommands(const CpnModel& model, Ptr<AgentInfo> agent, List<Ref<DeviceCommand>>& commands)
{
    const Ptr<PathManager> paths = agent ? agent->PathManager() : nullptr;
    if (!paths)
        return true;
    for (const Ref<DeviceCommand>& command : commands) {
        // A work place that is a station of the model passes without a look at the agent's graph.
        // Only other places, such as ports, must be found in that graph, and one that is missing
        // rules the agent out for the whole transport.
        if (!model.GetStation(command->WorkPlaceId()) && !paths->get_Item(command->WorkPlaceId()))
            return false;
        // A command without via points counts as followed, because all_of is true on an empty
        // list.
        const List<Symbol>& viaPoints = command->GetMoveViaPoints();
        const bool followsWay = std::all_of(viaPoints.begin(), viaPoints.end(),
                                            [&](Symbol point) { return static_cast<bool>(paths->get_Item(point)); });
        // The mark is left on the command itself, which the activity later carries, so this check
        // changes its input. The agent cannot be null here, as its path manager was found above.
        if (!followsWay)
            command->AddIgnoreAgentId(agent->Id());
    }
    return true;
}

/// The agents of the teams and members, each with its share of the transport. A kanban system's agent is set up once
/// for each transport, however often the teams and members name it.
void updateDeviceAgentUnitsInfo(Conversion& conversion, const CvTransportActivity& transport, const PartArray& parts)
{
    if (!transport.Assignments)
        return;
    const AssetTables& tables = conversion.Assets;
    // The agents are gathered into a set before any is set up; calling the setup straight from the
    // loop would repeat it for an agent shared by a group and one of its members.
    SlotSet<Ptr<BaseAgent>> agents;
    for (const Ptr<models::Assignee>& assignee : *transport.Assignments) {
        if (const auto group = assignee.As<models::WorkingHourGroup>()) {
            // The group itself stands first in the list, so agents attached directly to it count
            // as well as those of its children.
            List<Ptr<models::WorkingHourGroup>> groups{group};
            groups.Append(getChildWorkingHourGroups(conversion, group));
            for (const Ptr<models::WorkingHourGroup>& each : groups) {
                if (const auto found = tables.GroupBaseAgents.Find(each))
                    agents.AddAll(*found);
            }
        } else if (const auto member = assignee.As<models::Member>()) {
            // A member with a count below one brings no agent into the transport.
            if (member->Count() < 1)
                continue;
            if (const Ptr<BaseAgent> agent = tables.MemberBaseAgents.ValueOr(member))
                agents.Add(agent);
        }
    }
    for (const Ptr<BaseAgent> agent : agents)
        trySetAgentUnitParams(conversion, transport.LoadStation->Id(), transport.UnloadStation->Id(), agent,
                              tables.BaseAgents.ValueOr(agent), transport.PreviousProcessId, transport.PostProcessId,
                              parts);
}

} // namespace

// Regroups the devices twice: first by agent, so that reach is tested once per agent, then by
// working hour group, which is how the assignment stores them. Returns null both for an empty list
// of assignees and when no device is left, and may mark the commands on the way.
Ref<Assignment> createAssignInfoForTransportAct(Conversion& conversion, List<Ref<DeviceCommand>>& commands,
                                                const Assignees& assignments)
{
    if (assignments.IsEmpty())
        return nullptr;
    AgentDevices agents;
    for (const Ptr<models::Assignee>& assignee : assignments) {
        if (const auto group = assignee.As<models::WorkingHourGroup>()) {
            addToAgentInfoTable(conversion, group, agents);
            // Devices can hang on the group or on its children, so both are collected.
            for (const Ptr<models::WorkingHourGroup>& leaf : getChildWorkingHourGroups(conversion, group))
                addToAgentInfoTable(conversion, leaf, agents);
        } else if (const auto member = assignee.As<models::Member>()) {
            if (const auto devices = getDevices(conversion, member)) {
                for (const Ptr<Device>& device : *devices)
                    agents.GetOrAdd(device->AgentInfo()).Add(device);
            }
        }
    }

    SlotMap<Ptr<WorkingHourGroup>, SlotSet<Ptr<Device>>> groups;
    // Say agent X drives d1 of the day group and d2 of the night group, and agent Y drives d3 but
    // cannot reach the unload place. The result is day {d1} and night {d2}; d3 is left out.
    for (const auto& [agent, devices] : agents) {
        if (!canAssignDeviceCommands(conversion.Model, agent, commands))
            continue;
        for (const Ptr<Device>& device : devices)
            groups.GetOrAdd(device->Group()).Add(device);
    }
    // Null tells the caller that assignees were named but none of their devices can do the job.
    if (groups.IsEmpty())
        return nullptr;

    // One carrier out of any of the groups.
    auto assignment = MakeRef<Assignment>(1);
    for (const auto& [group, devices] : groups)
        assignment->AddGroupMemberTable(*group, devices.ToList(), 0);
    setAssignElements({}, 1, *assignment);
    return assignment;
}

// Reads the part count and the handling time out of the behaviour text. Either can be absent, and
// each caller chooses its own default.
std::pair<std::optional<int>, std::optional<double>> transportWorkInfo(const CvTransportActivity& transport)
{
    auto info = createTransportWorkInfo(transport.Behavior);
    // A count of zero or less is treated as not given, so 0 parts in 3.5 s comes back as no count
    // and 3.5.
    if (info.first && *info.first <= 0)
        info.first.reset();
    // Zero is a valid time. A negative one ends the conversion with an error rather than a
    // warning, since the text is readable but the figure has no meaning.
    if (info.second && *info.second < 0)
        throw Error(fmt::format("The transport from {} to {} handles each part in {} s; a handling time cannot be "
                                "negative.",
                                transport.LoadStation->Name().Text(), transport.UnloadStation->Name().Text(),
                                NumberText(*info.second)));
    return info;
}

// Throws when a stop handles the material in a negative time. A time is judged only if its
// quantity is positive, so a load time of -1 with a load quantity of 0 passes.
void checkStopHandlingTimes(const models::TransportWork& stop, const models::Part& material,
                            const models::Operation& operation)
{
    // This helper does not return: it throws, so the first fault found is the one reported. A stop
    // without a location is shown with an empty name.
    const auto refuse = [&](const char* handles, double time) {
        const Ptr<models::PathPoint> point = stop.Location();
        throw Error(fmt::format("The static transport {} {} at {} in {} s; a handling time cannot be negative.",
                                handles, material.DisplayName(), point ? models::OrEmpty(point->Name()) : std::string(),
                                NumberText(time)));
    };
    // Unloading is tested first; if both times are negative, the message speaks of the unload.
    if (operation.Unload > 0 && operation.UnloadTime < 0)
        refuse("unloads", operation.UnloadTime);
    if (operation.Load > 0 && operation.LoadTime < 0)
        refuse("loads", operation.LoadTime);
}

namespace {

/// The activity of one carried transport: a load at the first station and an unload at the second, of the parts
/// that the second process takes from the first.
Ptr<Activity> createTransDeviceCommands(Conversion& conversion, const CvTransportActivity& transport,
                                        const PartArray& parts, bool forAgents)
{
    CpnModel& model = conversion.Model;
    const Symbol id = createActivityId(conversion, TRANS_ACT);
    // An invalid start condition is reported but not fatal: the words that were read still go into
    // the activity.
    const StartCondition start = generateTransActBehavior(transport.Behavior);
    if (start.Invalid)
        model.AddWarnning(transportWarning(ErrorResources::WarnInvalidBehaviorOnTrA, transport, transport.Behavior));
    // This can throw, and it stands before the activity is registered, so a bad handling time
    // leaves no half-built activity in the manager.
    const auto [count, time] = transportWorkInfo(transport);
    const DeviceBehavior behavior = tryGenerateDeviceBehavior(conversion, id, transport.DeviceBehavior, "");
    if (behavior.HasInvalidItem)
        model.AddWarnning(
            transportWarning(ErrorResources::WarnInvalidDeviceBehaviorOnTrA, transport, transport.DeviceBehavior));

    // The load and the unload handle the very same works, so that the load can tell them where they go.
    List<Ref<Work>> works;
    // One work per part. Where the behaviour gives no count the work carries -1, and where it
    // gives no time the handling takes 0 s.
    for (const Ref<Part>& part : parts)
        works.push_back(MakeRef<Work>(Work{part->Id, part->Name, count.value_or(-1), time.value_or(0.0), {}}));
    auto load = MakeRef<DeviceCommand>(TaskCode::LOAD, transport.LoadStation->Id(), nullptr, List<Symbol>(), works);
    // The move time travels with the unload only, so it is not counted a second time on the load.
    auto unload = MakeRef<DeviceCommand>(TaskCode::UNLOAD, transport.UnloadStation->Id(), nullptr, List<Symbol>(),
                                         works, transport.Movetime);
    // The destination is set while both commands are still at hand; further down, the list that
    // holds them is moved into the activity.
    load->SetPartDestination(model, {unload});
    List<Ref<DeviceCommand>> commands{load, unload};

    Ref<Assignment> assignment;
    // A missing assignment has two meanings. Without assignees, or when the activity is for
    // agents, it is intended and the activity is still created; when assignees were given but none
    // of their devices can serve, the function gives up and registers nothing.
    if (transport.Assignments && !forAgents) {
        assignment = createAssignInfoForTransportAct(conversion, commands, *transport.Assignments);
        if (!assignment)
            return nullptr;
    }
    // A transport that a kanban worker is the first to be assigned belongs to that worker's kanban system.
    const Ptr<KsController> controller = getKsCotnroller(assignment.Get());
    // Both branches pass the same data, and the kanban one adds its controller. The controller is
    // fetched beforehand because the assignment is moved away here.
    Ref<Activity> activity;
    if (controller)
        activity = MakeRef<KsActivity>(id, transport.LoadStation->LayoutId(), transport.PreviousProcessId,
                                       transport.PostProcessId, Symbol(), std::move(commands), std::move(assignment),
                                       start.Words, behavior.Selection, behavior.Finish, *controller, model);
    else
        activity = MakeRef<Activity>(id, transport.LoadStation->LayoutId(), transport.PreviousProcessId,
                                     transport.PostProcessId, Symbol(), std::move(commands), std::move(assignment),
                                     start.Words, behavior.Selection, behavior.Finish, model);
    model.ActManager().Add(activity);
    // The link is recorded from the load station to the next process, and only for transports that
    // really became activities.
    addLinkedTable(conversion, transport.LoadStation->Id(), transport.PostProcessId);
    return activity;
}

} // namespace

// Expects the assigned transports to be complete, as it sorts the shared list in place and then
// walks it once.
void createAssignedTransportActs(Conversion& conversion)
{
    List<CvTransportActivity>& transports = conversion.Assets.AssignedTransActs;
    if (transports.IsEmpty())
        return;
    // Sorting by process and station makes the order in which activities and their ids are created
    // independent of the order in the document. Transports that compare equal, for instance two
    // that differ only in behaviour, keep their relative order because the sort is stable.
    std::stable_sort(
        transports.begin(), transports.end(),
        [](const CvTransportActivity& a, const CvTransportActivity& b) { return compareCvTransAct(a, b) < 0; });
    const BRBOM& bom = conversion.Model.EngineeringBom();
    for (const CvTransportActivity& transport : transports) {
        const PartArray parts = bom.GetProcessInputParts(transport.PostProcessId, transport.PreviousProcessId);
        // The next process takes nothing from the previous one: there is nothing to carry.
        if (parts.IsEmpty())
            continue;
        // The first attempt is for devices. Null is not yet final, since the assignees may include
        // agents, which are asked next.
        Ptr<Activity> activity = createTransDeviceCommands(conversion, transport, parts, false);
        const SlotSet<Ptr<BaseAgent>> agents =
            createBaseAgentOfSetSelectConditionAgent(conversion, transport.Assignments.value_or(Assignees()));
        // If devices already gave an activity, the agents build theirs from that one. If not, an
        // activity is made just for them. With neither devices nor agents, the transport ends
        // without an activity.
        if (!agents.IsEmpty()) {
            // The agents choose the carrier themselves, so their copy has no assignment.
            if (!activity)
                activity = createTransDeviceCommands(conversion, transport, parts, true);
            if (activity)
                for (const Ptr<BaseAgent> agent : agents)
                    agent->CreateTransportActivities(*activity);
        }
        // This runs whether or not an activity came out above, because an agent's share depends on
        // the assignees and the parts alone.
        updateDeviceAgentUnitsInfo(conversion, transport, parts);
    }
}

// Notes that parts leave a station for the given process. The place may be a station or a port; a
// port counts for the station that owns it, and a place that is neither is passed over.
void addLinkedTable(Conversion& conversion, Symbol placeId, Symbol processId)
{
    const CpnModel& model = conversion.Model;
    Ptr<Station> station = model.GetStation(placeId);
    if (!station) {
        if (const Ptr<Port> port = model.GetPort(placeId))
            station = port->Owner();
    }
    if (station)
        conversion.Assets.LinkedRouteTable.GetOrAdd(station->Id()).Add(processId);
}

// Gives the node or port where the device's static transport begins, or an empty symbol when there
// is none. The first usable activity in list order wins: if the device is in the second and fourth
// but the second has no stops, the fourth decides.
Symbol getWorkPlaceOfTransportAct(Conversion& conversion, const List<Ptr<models::StaticTransportActivity>>& activities,
                                  const Device& device)
{
    for (const Ptr<models::StaticTransportActivity>& activity : activities) {
        // The assignment is tested before the stops, so an activity that belongs to other devices
        // can never supply the place.
        if (!containsAssignment(conversion, toAssignees(*activity), device))
            continue;
        const auto& stops = activity->TransportWorks();
        if (stops.IsEmpty() || !stops.front()->Location())
            continue;
        return getNodeOrPortId(conversion, stops.front()->Location());
    }
    return {};
}

} // namespace quorvik::engine::convert
