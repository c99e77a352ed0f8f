/*
 * Holds the activities of a model by id and gathers those worth trying at the next dispatch.
 * Activities are first filed with the devices and stations that concern them; a change at one of
 * these, or a start time that has come, then puts them into the target set. GetTargetActivities
 * hands that set out and ClearTarget empties it for the next round. The manager also keeps the
 * same-asset groups, can copy itself into another model, and writes the sampled statuses of
 * transports as comma-separated text.
 */
#include "engine/elements/transport/dispatch/activity_manager.h"

#include "base/number_text.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

constexpr std::string_view MAINTENANCE_KIND = "pma";
constexpr std::string_view LINE_END = "\r\n";

// Contains and Item both pass through here: an absent id throws, whereas an id that is merely
// unknown gives false or null.
Symbol requireId(Symbol id)
{
    if (id.IsAbsent())
        throw ArgumentError("An activity cannot be looked up without an id.");
    return id;
}

// The comma after `head` is written even without columns, so head "0" then gives "0," and the line
// end. Cells are not quoted.
template <class CellOf>
void appendRow(std::string_view head, const List<Ptr<Activity>>& columns, CellOf cellOf, std::string& text)
{
    std::vector<std::string> cells;
    for (const Ptr<Activity> column : columns)
        cells.push_back(cellOf(*column));
    text += fmt::format("{},{}{}", head, fmt::join(cells, ","), LINE_END);
}

} // namespace

ActivityManager::ActivityManager(Symbol id, Symbol name, CpnModel& model)
    : PremiseElement(id, name, id, ElementType::Any, model)
{
}

ActivityManager& ActivityManager::Clone(CpnModel& model, const KsControllerMap& controllers) const
{
    ActivityManager& copy = *model.Make<ActivityManager>(Id(), Name(), model);
    copy._actCount = _actCount;
    // Activities come first because the targets and groups below are looked up in the copy by id.
    // Add also rebuilds the set of scheduled activities on the way.
    for (const auto& [id, activity] : _activities) {
        copy.Add(activity->Clone(model, controllers));
        if (id.Text().starts_with(MAINTENANCE_KIND))
            copy.linkMaintenanceSlots(*copy.Item(id));
    }
    for (const auto& [jobId, steps] : _jobActs) {
        List<JobFactor>& copiedSteps = copy.CreateJobActivitiesIfNA(jobId);
        for (const JobFactor& step : steps)
            copiedSteps.push_back(step.Clone(copy));
    }
    for (const Ptr<Activity> target : _targetActs)
        copy.AddTargetActivity(*copy.Item(target->Id()));
    // Groups are appended in their old order, so a group index names the same group in the copy as
    // here.
    for (const List<Ptr<Activity>>& group : _sameAssetActivities) {
        List<Ptr<Activity>> members;
        for (const Ptr<Activity> member : group)
            members.push_back(copy.Item(member->Id()));
        copy.AddToSameAssetActivities(std::move(members));
    }
    return copy;
}

void ActivityManager::linkMaintenanceSlots(Activity& activity)
{
    // The station of the activity's first work place must already exist in this model, as the
    // result is used untested. When cloning, this points the slots of the new model at the copied
    // activity.
    for (const Ptr<WorkUnit> unit : Model().GetWorkStation(activity.FirstWorkPlaceId())->WorkUnits()) {
        for (const Ref<MaintenanceTime>& slot : unit->MaintenanceTimes()) {
            if (slot->Id == activity.MaintenancePlanId())
                slot->SetActivity(activity);
        }
    }
}

void ActivityManager::Add(Ref<Activity> activity)
{
    _activities.Add(activity->Id(), activity);
    if (activity->Initiation().IsScheduled())
        _timeEventActs.Add(activity);
}

bool ActivityManager::Contains(Symbol id) const
{
    return _activities.Contains(requireId(id));
}

Ptr<Activity> ActivityManager::Item(Symbol id) const
{
    return _activities.ValueOr(requireId(id));
}

void ActivityManager::RegisterToActList(Activity& activity)
{
    // Without an assignment the activity is filed nowhere and does not become a target either.
    if (!activity.Assign())
        return;

    for (const auto& [device, element] : activity.Assign()->MemberTable)
        device->Activities().Add(activity);
    for (const Ref<DeviceCommand>& command : activity.DeviceCmnds()) {
        if (const Ptr<Station> station = Model().GetPlaceStation(command->WorkPlaceId()))
            station->Activities().Add(activity);
    }
    if (const Ptr<const SlotSet<Ptr<Station>>> watched = activity.Initiation().RelatedStations()) {
        for (const Ptr<Station> station : *watched)
            station->Activities().Add(activity);
    }
    AddTargetActivity(activity);
}

void ActivityManager::SetStationActivity(Station& station)
{
    // Activities are filed with stations while converting only, so a station without any need not be remembered.
    if (!station.Activities().IsEmpty() && _addStations.Add(station))
        _targetActs.AddAll(station.Activities());
}

void ActivityManager::SetDeviceActivity(Device& device)
{
    // Add fails for a device already noted since the last ClearTarget, so repeated changes in one
    // round cost nothing.
    if (!_addDevices.Add(device))
        return;
    // A device that suspended its previous activity brings back only that one, not the others it
    // is filed with.
    if (const Ptr<Activity> previous = device.PreviouseActivity(); previous && previous->IsSuspendingDevice(device))
        AddTargetActivity(*previous);
    else
        _targetActs.AddAll(device.Activities());
}

const ActivityManager::ActivitySet& ActivityManager::GetTargetActivities(double now)
{
    for (const Ptr<Activity> activity : _timerActs) {
        // The start itself counts as reached: a start of 30 is taken at 30 but not at 29.5.
        if (activity->GetTransferStartTime() <= now)
            AddTargetActivity(*activity);
    }
    return _targetActs;
}

void ActivityManager::ClearTarget()
{
    // All three go together. If the noted stations and devices stayed, their next change would be
    // skipped and their activities would not return to the targets.
    _targetActs.Clear();
    _addStations.Clear();
    _addDevices.Clear();
}

void ActivityManager::SetTimerEvent(CpnTransition& dispatch, double now)
{
    for (const Ptr<Activity> activity : _timeEventActs) {
        // At 100, a start of 160 makes the dispatch wait until 160, while 100 or earlier makes the
        // activity a target at once. A negative start, meaning none, also takes the second way.
        if (const double start = activity->GetTransferStartTime(); start > now)
            Model().WaitUntil(dispatch, start);
        else
            AddTargetActivity(*activity);
    }
}

void ActivityManager::UpdateTransferCauseCondition(Activity& activity, double now)
{
    if (!_timeEventActs.Contains(activity))
        return;
    // This must precede the test below, which reads the start time as it stands after the update.
    activity.UpdateCauseCondition(now);

    // A transport stays on the clock until its timetable ends; other work has no start time and is timed only once.
    if (activity.GetTransferStartTime() < 0)
        _timeEventActs.Remove(activity);
}

void ActivityManager::InitializeSameAssetActivities(const List<Ptr<Activity>>& group,
                                                    const List<DeviceStatusCode>& takeOverStatuses)
{
    // Taken before the group is appended, so the count equals its future index: with 2 groups
    // present, the new one gets 2. AddCharger later finds the group and its followers by this
    // index and position.
    const int groupIndex = _sameAssetActivities.Count();
    AddToSameAssetActivities(group);
    for (int position = 0; position < group.Count(); ++position)
        group[position]->SetSameAssetActivityIndex(groupIndex, position, takeOverStatuses);
}

void ActivityManager::AddToSameAssetActivities(List<Ptr<Activity>> group)
{
    _sameAssetActivities.push_back(std::move(group));
}

void ActivityManager::OutputActStatuses(double /*now*/)
{
    // Has to run before ClearTarget; afterwards no activity is a target and the unattended ones
    // would all be sampled as IDLG.
    for (const Ptr<Activity> activity : transports())
        activity->OutputStatus(_targetActs.Contains(activity) ? ActivityStatusCode::SFSB : ActivityStatusCode::IDLG);
}

void ActivityManager::SaveActivityStatuses(double interval, double endTime, std::string& text) const
{
    const List<Ptr<Activity>> columns = transports();
    text.append("$$Status of Activities").append(LINE_END);
    appendRow(
        "Time[sec]", columns, [](const Activity& activity) { return activity.Id().Text(); }, text);

    // The first transport sets the number of rows, so the others need at least as many samples.
    // OutputActStatuses keeps them level by sampling all transports in each call.
    const int sampleCount = columns.empty() ? 0 : columns[0]->Statuses().Count();
    double time = 0.0;
    for (int sample = 0; sample < sampleCount; ++sample) {
        // The last sample is stamped with the end time, which need not be a full interval later.
        // Four samples with interval 60 and end 150 give 0, 60, 120, 150; a single sample stays at
        // 0.
        if (sample > 0)
            time = sample == sampleCount - 1 ? endTime : time + interval;
        const auto statusOf = [&](const Activity& activity) { return ToString(activity.Statuses()[sample]); };
        appendRow(NumberText(time), columns, statusOf, text);
    }
}

List<Ptr<Activity>> ActivityManager::transports() const
{
    List<Ptr<Activity>> found;
    for (const auto& [id, activity] : _activities) {
        if (activity->IsTransportWork())
            found.push_back(activity);
    }
    return found;
}

} // namespace quorvik::engine
