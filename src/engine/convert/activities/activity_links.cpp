/*
 * Ties device activities to the things they depend on while a model is converted: maintenance
 * plans, jobs, the sequences of devices, and the groups that one device works through. The job and
 * sequence steps walk the activities that the activity manager holds at that moment, so activities
 * added later, those for maintenance included, are passed over. The sequence and grouping steps
 * leave out activities bound to jobs, so they depend on the job data handed to the manager before.
 * Tables gathered earlier in the conversion supply the input, and the results go into the model's
 * activities, devices and maintenance times.
 */
#include "base/date_time.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/crew_shortfall.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_codes.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "models/document/project.h"

namespace quorvik::engine::convert {

namespace {

// Processes under these three conditions, part status first and moment of the work second, are the
// ones considered for grouping; those under another key do not become candidates.
constexpr IncProcessKey RELEASE_START_WORK{PartStatusCode::Release, StartupCode::StartWork};
constexpr IncProcessKey ATTACH_END_WORK{PartStatusCode::Attach, StartupCode::EndWork};
constexpr IncProcessKey RELEASE_END_WORK{PartStatusCode::Release, StartupCode::EndWork};

/// The device activities of the processes, in their order.
void getActivities(Ptr<const IncProcessList> processes, List<Ptr<Activity>>& activities)
{
    if (!processes)
        return;
    for (const Ptr<IncidentalProcess>& process : *processes) {
        if (process->Place && process->Place->DevActivity)
            activities.push_back(process->Place->DevActivity);
    }
}

/// Whether the activity may join a group that one device works through: not when it belongs to a job or to a
/// process sequence of its own.
bool isSameAssetActivityTarget(const Conversion& conversion, const Activity& activity)
{
    if (activity.Jobs())
        return false;
    // Other activities may share the post process, so finding sequences under its id is not
    // enough: only a sequence whose place holds this very activity rules it out.
    if (const auto sequences = conversion.SequenceActs.Find(activity.PostProcessId())) {
        for (const SequenceAct& sequence : *sequences) {
            if (sequence.Place && sequence.Place->DevActivity.Get() == &activity)
                return false;
        }
    }
    return true;
}

/// How a device is named when its sequence is missing: its team's name, ".", its own name.
std::string sequenceLabel(const Device& device)
{
    const Ptr<WorkingHourGroup> group = device.Group();
    return group ? fmt::format("{}.{}", group->Name(), device.Name()) : std::string();
}

// Copies the team names out of their symbols, as the type that words the message keeps plain
// strings.
CrewShortfall crewShortfallOf(const Assignment::Shortfall& shortfall)
{
    CrewShortfall crew{shortfall.Wanted, shortfall.Held};
    for (const Symbol team : shortfall.Teams)
        crew.Teams.push_back(std::string(team.Text()));
    return crew;
}

/// A planned maintenance whose assignment can never gather its crew waits for it as long as the run goes on, and the
/// station with it; the user hears of it before the figures are read, as of a work's crew.
void warnOfShortServiceCrew(Conversion& conversion, const CvMaintenanceActivity& plan, Assignment& assignment)
{
    const std::optional<Assignment::Shortfall> shortfall = assignment.FindShortfall();
    // Without a maintenance time there is no start to name the plan by, and front() below needs
    // one.
    if (!shortfall || plan.MaintenanceTimes.IsEmpty())
        return;
    // The plan is found in the drawing by its station and its start, as written there.
    const std::string label = fmt::format("Station=\"{}\", PlanedMaintenance=\"{}\"", plan.Station->Name().Text(),
                                          DateTime().AddSeconds(plan.MaintenanceTimes.front()->Start).Text());
    // Told once for a plan, however many times it has, with the first start standing for them all.
    conversion.Model.TellWarnning(
        "WarnInvalidAssignmentOnStA"_sym,
        FormatMessage(ErrorResources::WarnInvalidAssignmentOnStA, label, crewShortfallOf(*shortfall).Text()));
}

} // namespace

void createMaintenanceActs(Conversion& conversion)
{
    CpnModel& model = conversion.Model;
    for (const Ref<CvMaintenanceActivity>& plan : conversion.Assets.CvMaintenanceActs) {
        // No worker behaviour is passed, so the headcount is not split over teams by a "DH," item.
        const Ref<Assignment> assignment =
            createDeviceAssignments(conversion, *plan->Parent, plan->Assignments, plan->Headcount, std::nullopt, "");
        // Nobody named has a device: the plan gets no activity, and its times keep their devices
        // and headcount as they were.
        if (!assignment)
            continue;
        warnOfShortServiceCrew(conversion, *plan, *assignment);
        // The crew is noted on each time of the plan, since the times are separate objects and do
        // not look back at the plan.
        for (const Ref<MaintenanceTime>& time : plan->MaintenanceTimes) {
            for (const auto& [device, element] : assignment->MemberTable)
                time->Devices.Add(device);
            time->Headcount = plan->Headcount;
        }

        Station& station = *plan->Station;
        // Drawn only now, because each id uses up a running number and a plan skipped above should
        // not take one.
        const Symbol id = createActivityId(conversion, "pma");
        auto command = MakeRef<DeviceCommand>(TaskCode::S_WORK, station.Id(), station.Location());
        auto activity = MakeRef<Activity>(id, station.LayoutId(), Symbol(), Symbol(), plan->MaintenancePlanId,
                                          Activity::Commands{std::move(command)}, assignment, List<std::string>(),
                                          List<std::string>{"LW"}, FinishMode::Undefined, model);
        model.ActManager().Add(activity);

        // The activity has to reach the times held by the station's work units, which are looked
        // up through the model by the station's id.
        const Ptr<WorkStation> workStation = model.GetWorkStation(station.Id());
        for (const Ptr<WorkUnit>& unit : workStation->WorkUnits()) {
            for (const Ref<MaintenanceTime>& time : unit->MaintenanceTimes()) {
                // A unit's list may hold the times of several plans, so the plan's id picks the
                // one to link. The search stops at the first match and goes on with the next unit.
                if (time->Id == plan->MaintenancePlanId) {
                    time->SetActivity(activity);
                    break;
                }
            }
        }
    }
}

void setActivityJobs(Conversion& conversion)
{
    ActivityManager& manager = conversion.Model.ActManager();
    for (const auto& [id, activity] : manager.Activities()) {
        const auto jobs = conversion.Assets.JobActTable.Find(activity->Id());
        if (!jobs) {
            // An activity without jobs is given an empty parameter explicitly, so after the loop
            // each one has been dealt with.
            activity->SetJobParam({});
            continue;
        }
        // One activity may have several job texts, each a list of words split at commas. Empty
        // pieces are kept, so "A,,1" gives three words and the last keeps its position.
        for (const std::string& job : *jobs)
            manager.CreateJob(*activity, Split(job, ','));
    }
    // Runs once after the loop, when the jobs of all activities have been created.
    manager.InitializeJobActivities();
}

void setDeviceSequenceActivities(Conversion& conversion)
{
    CpnModel& model = conversion.Model;
    ActivityManager& manager = model.ActManager();
    // A device works either by sequence or without one, across all its activities. The two sets
    // remember which kind it was first met in, so a clash is found whichever activity comes first.
    SlotSet<Ptr<Device>> sequenced;
    SlotSet<Ptr<Device>> unsequenced;
    for (const auto& [id, activity] : manager.Activities()) {
        // The members are read through the assignment below, so an activity without one has to be
        // left out here.
        if (manager.IsExclusiveJobAct(*activity) || !activity->Assign())
            continue;
        const auto keys = conversion.Assets.SqActTable.Find(activity->Id());
        for (const auto& [device, element] : activity->Assign()->MemberTable) {
            const std::string label = sequenceLabel(*device);
            // The set that the device must not be in: with sequence keys for this activity, that
            // of the devices met without any, and the other way round.
            const SlotSet<Ptr<Device>>& other = keys ? unsequenced : sequenced;
            if (other.Contains(device)) {
                // A device of no team cannot be named: it is passed over for this activity.
                if (label.empty())
                    continue;
                // If A.W1 has keys for one activity and none for another, the second one met ends
                // up here, and the message names "A.W1".
                throw Error(std::string(ErrorResources::FailedLeakSequenceToWorker) + label);
            }
            if (keys) {
                // A device of no team can get here too, when it has not clashed; its label is then
                // the empty text, not an absent symbol.
                device->SetSequence(*activity, Symbol(label), *keys);
                sequenced.Add(device);
            } else {
                unsequenced.Add(device);
            }
        }
    }
    // Has to follow the loop above, which sets the sequences that a worker's first activity is
    // taken from. Only workers are registered, though other devices may have sequences as well.
    for (const auto& [id, worker] : model.Workers()) {
        if (const Ptr<Activity> first = worker->GetInitialSequence())
            manager.RegisterToActList(*first);
    }
}

void createSameAgentAssetActs(Conversion& conversion)
{
    ActivityManager& manager = conversion.Model.ActManager();
    for (const auto& [placement, statuses] : conversion.SameAssetPlacements) {
        // Without processes the placement's own activity would be the only candidate, and a group
        // needs two.
        if (!placement->IncProcTable)
            continue;
        const IncProcessTable& processes = *placement->IncProcTable;
        List<Ptr<Activity>> candidates;
        // The candidates are gathered in a fixed order: releases at the start of work, the
        // placement's own activity, attachments at the end, then releases at the end. Groups keep
        // this order, so it also decides which activity leads.
        getActivities(processes.GetStartupConditionProcesses(RELEASE_START_WORK), candidates);
        if (placement->DevActivity)
            candidates.push_back(placement->DevActivity);
        getActivities(processes.GetStartupConditionProcesses(ATTACH_END_WORK), candidates);
        getActivities(processes.GetStartupConditionProcesses(RELEASE_END_WORK), candidates);

        // Holds the activities already in a group of this placement, so none joins two groups, and
        // one listed twice among the candidates is taken once.
        SlotSet<Ptr<Activity>> grouped;
        for (int first = 0; first < candidates.Count(); ++first) {
            const Ptr<Activity> head = candidates[first];
            if (grouped.Contains(head) || !isSameAssetActivityTarget(conversion, *head))
                continue;
            List<Ptr<Activity>> group{head};
            grouped.Add(head);
            for (int next = first + 1; next < candidates.Count(); ++next) {
                const Ptr<Activity> other = candidates[next];
                if (grouped.Contains(other) || !isSameAssetActivityTarget(conversion, *other))
                    continue;
                // Each activity is compared with the head alone. Candidates with the assignments
                // X, Y, X, Y form two groups, the first with the third and the second with the
                // fourth.
                if (Assignment::Equals(*head->Assign(), *other->Assign())) {
                    group.push_back(other);
                    grouped.Add(other);
                }
            }
            // An activity that found no partner stays as it is. With X, Y, X the first and third
            // are handed over with the placement's statuses, and the second is left alone.
            if (group.Count() > 1)
                manager.InitializeSameAssetActivities(group, statuses);
        }
    }
}

} // namespace quorvik::engine::convert
