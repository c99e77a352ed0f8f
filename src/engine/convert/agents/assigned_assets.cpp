/*
 * Finds the assignees whose work counts towards the selected production schedule, and maps engine
 * devices back to project members. The schedule's goals are reduced to a set of target products,
 * transport and station activities are tested against that set, and the assignees of those that
 * pass are gathered without duplicates. Static transports and maintenance activities skip the
 * product test, but they too are left out when there is no schedule or it has no goals.
 */
#include "base/errors.h"
#include "base/number_text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/cv_maintenance_activity.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/conversion.h"
#include "engine/elements/transport/devices/device.h"
#include "models/document/document.h"

#include <typeinfo>

namespace quorvik::engine::convert {

namespace {

using TargetProducts = SlotSet<Ptr<models::Product>>;
using AssignedAssets = SlotSet<Ptr<models::Assignee>>;

// An index out of range falls back to the first schedule: with three schedules, 1 gives the
// second, while -1 or 3 gives the first. The result is null only when there are no schedules.
Ptr<const models::ProductionSchedule> selectedSchedule(const models::RenderingCondition& condition)
{
    const models::ObjectList<models::ProductionSchedule>& schedules = condition.ProductionSchedules();
    if (schedules.IsEmpty())
        return nullptr;
    const int index = condition.ProductionScheduleIndex();
    return (index >= 0 && index < schedules.Count() ? schedules[index] : schedules[0]).Get();
}

TargetProducts targetProducts(const models::Project& project, const models::ProductionSchedule& schedule)
{
    TargetProducts targets;
    for (const Ref<models::Product>& product : project.Masters().Products())
        for (const Ref<models::Goal>& goal : schedule.Goals())
            if (goal->Product() == product.Get() && goal->Production() > 0) {
                targets.Add(product.Get());
                break;
            }
    return targets;
}

/// Whether a product that the flow of the process makes is to be produced.
bool containsProducts(Ptr<models::Process> process, const TargetProducts& targets)
{
    const Ptr<models::ProductionProcess> flow = process ? process->Parent() : nullptr;
    if (!flow)
        return false;
    for (const Ref<models::Product>& product : flow->Products())
        if (targets.Contains(product.Get()))
            return true;
    return false;
}

Ptr<models::ProductionProcess> flowOf(Ptr<models::Process> process)
{
    return process ? process->Parent() : nullptr;
}

// Without a product, the flow of the activity's own process decides. With one, the product must be
// a target, and the transport must also stay within one flow or lead to a process whose flow makes
// a target.
bool isTaken(const models::TransportActivity& activity, const TargetProducts& targets)
{
    const Ptr<models::Product> product = activity.Product();
    if (!product)
        return containsProducts(activity.Process(), targets);
    if (!targets.Contains(product))
        return false;
    const Ptr<models::ProductionProcess> flow = flowOf(activity.Process());
    // The null check on the flow matters: two activities ends without a flow would otherwise
    // compare equal and pass.
    return (flow && flow == flowOf(activity.NextProcess())) || containsProducts(activity.NextProcess(), targets);
}

bool isTaken(const models::StationActivity& activity, const TargetProducts& targets)
{
    const Ptr<models::Station> station = activity.Station();
    // A station with no parallel capacity rules its activities out whatever they make; an activity
    // without a station goes on to the product test.
    if (station && station->Parallel() == 0)
        return false;
    const Ptr<models::Product> product = activity.Product();
    return product ? targets.Contains(product) : containsProducts(activity.Process(), targets);
}

void collectAssignedMembers(const Conversion& conversion, const List<Ptr<models::Assignee>>& assignments,
                            AssignedAssets& assigned)
{
    for (const Ptr<models::Assignee> assignee : assignments) {
        if (!assignee)
            continue;
        // The exact type is compared, so classes derived from these two are passed over. A working
        // hour group adds the groups found for it, not their members, so the result can hold both
        // groups and members.
        if (typeid(*assignee) == typeid(models::WorkingHourGroup)) {
            for (const Ptr<models::WorkingHourGroup> group :
                 getChildWorkingHourGroups(conversion, &static_cast<models::WorkingHourGroup&>(*assignee)))
                assigned.Add(group.Get());
        } else if (typeid(*assignee) == typeid(models::Member)) {
            assigned.Add(assignee);
        }
    }
}

void collectAssignedMembers(const Conversion& conversion, const models::Activity& activity, AssignedAssets& assigned)
{
    collectAssignedMembers(conversion, toAssignees(activity), assigned);
}

} // namespace

SlotSet<Ptr<models::Assignee>> createAssignedActivityAssets(Conversion& conversion, const models::Project& project)
{
    AssignedAssets assigned;
    const Ptr<const models::ProductionSchedule> schedule = selectedSchedule(project.RenderingCondition());
    if (!schedule || schedule->Goals().IsEmpty())
        return assigned;
    const TargetProducts targets = targetProducts(project, *schedule);

    for (const Ref<models::TransportActivity>& activity : project.TransportActivities())
        if (isTaken(*activity, targets))
            collectAssignedMembers(conversion, *activity, assigned);
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        if (!isTaken(*activity, targets))
            continue;
        collectAssignedMembers(conversion, *activity, assigned);
        // Tooling activities have no test of their own; they follow the station activity that
        // holds them.
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities())
            collectAssignedMembers(conversion, *tooling, assigned);
    }
    for (const auto& [layout, activities] : conversion.StaticTransportActs)
        for (const Ptr<models::StaticTransportActivity> activity : activities)
            collectAssignedMembers(conversion, *activity, assigned);
    for (const Ref<CvMaintenanceActivity>& activity : conversion.Assets.CvMaintenanceActs)
        collectAssignedMembers(conversion, activity->Assignments, assigned);
    return assigned;
}

// The list follows the order of the devices and is not freed of duplicates: devices "4.0" and
// "4.1" both give the member at position 4, which is then listed twice.
List<Ptr<models::Member>> createAssignments(const models::Project& project, const SlotSet<Ptr<Device>>& devices)
{
    List<Ptr<models::Member>> members;
    const models::ObjectList<models::Member>& all = project.Assets().Members();
    for (const Ptr<Device> device : devices) {
        const std::string& id = device->Id().Text();
        // The part before the first dot is the member's position in the project's list; an id
        // without a dot is read whole. Reordering the members would therefore change what existing
        // ids refer to.
        const int position = ParseInt(id.substr(0, id.find('.')));
        if (position < 0 || position >= all.Count())
            throw IndexError("A device names no member of the project: " + id);
        members.push_back(all[position].Get());
    }
    return members;
}

} // namespace quorvik::engine::convert
