#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/job_factor.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/model/premise_element.h"

#include <string>

namespace quorvik::engine {

class Activity;
class Device;
class KsController;
class Station;

/// Owns a model's activities and jobs, and tracks the *targets*: the activities that the next dispatch must look at,
/// because something has changed at one of their stations or devices or their start time has come.
class ActivityManager : public PremiseElement
{
public:
    using ActivitySet = SlotSet<Ptr<Activity>>;

    ActivityManager(Symbol id, Symbol name, CpnModel& model);

    /// The stations and devices must have been cloned. `controllers` maps the kanban controllers to their clones.
    ActivityManager& Clone(CpnModel& model,
                           const SlotMap<Ptr<KsController>, Ptr<KsController>>& controllers = {}) const;

    // ---- The registry

    /// Throws when the id is taken.
    void Add(Ref<Activity> activity);
    bool Contains(Symbol id) const;
    /// None for an unknown id.
    Ptr<Activity> Item(Symbol id) const;
    const SlotMap<Symbol, Ref<Activity>>& Activities() const { return _activities; }
    /// Files the activity with the devices and stations whose changes can make it possible, and makes it a target.
    void RegisterToActList(Activity& activity);

    /// Numbers the model's activities in the order of their creation.
    int NextActivityNumber() { return _actCount++; }
    void InitializeCount() { _actCount = 0; }

    // ---- Targets

    void AddTargetActivity(Activity& activity) { _targetActs.Add(activity); }
    void SetStationActivity(Station& station);
    /// A device that has left work unfinished is offered that work only.
    void SetDeviceActivity(Device& device);
    /// The live set, with the timer activities that have fallen due.
    const ActivitySet& GetTargetActivities(double now);
    /// Ends a dispatch cycle.
    void ClearTarget();

    /// The activities that were broken off at an exclusive job step.
    const ActivitySet& SuspendedActivties() const { return _suspendedActs; }
    void AddToSuspendActivity(Activity& activity) { _suspendedActs.Add(activity); }
    void RemoveSuspendActivity(Activity& activity) { _suspendedActs.Remove(activity); }

    // ---- Activities started by the clock

    /// Makes targets of those that are due, and has `dispatch` woken for the others.
    void SetTimerEvent(CpnTransition& dispatch, double now);
    /// Moves the activity's schedule on after a device has carried it out.
    void UpdateTransferCauseCondition(Activity& activity, double now);
    void AddTimerAct(Activity& activity) { _timerActs.Add(activity); }
    void RemoveTimerAct(Activity& activity) { _timerActs.Remove(activity); }

    // ---- Groups of activities that one device must do in turn

    /// Another device may step in only while the first has one of the `takeOverStatuses`.
    void InitializeSameAssetActivities(const List<Ptr<Activity>>& group,
                                       const List<DeviceStatusCode>& takeOverStatuses);
    /// Appends a group without telling its activities.
    void AddToSameAssetActivities(List<Ptr<Activity>> group);
    const List<Ptr<Activity>>& InquireSameAssetActivities(int group) const { return _sameAssetActivities[group]; }

    // ---- Jobs (activity_manager_jobs.cpp)

    /// Reads one job row: job id, order, times, "WAIT", "NEXT" or "ABORT", and "TRUE" for an exclusive step.
    void CreateJob(Activity& activity, const List<std::string>& fields);
    /// After the last row: numbers the steps, and files every activity that is not bound to a job or a sequence.
    void InitializeJobActivities();
    /// Whether the activity is reached through its jobs only.
    bool IsExclusiveJobAct(const Activity& activity) const;
    /// The steps in their order; none for an empty or unknown id.
    Ptr<const List<JobFactor>> GetJobActivities(Symbol jobId) const;
    Ptr<const JobFactor> GetJobFactor(Symbol jobId, int step) const;
    List<JobFactor>& CreateJobActivitiesIfNA(Symbol jobId) { return _jobActs.GetOrAdd(jobId); }

    // ---- The status report of the transports

    /// Takes one sample of each.
    void OutputActStatuses(double now);
    /// Appends the section "$$Status of Activities". The samples lie `interval` apart, the last one at `endTime`.
    void SaveActivityStatuses(double interval, double endTime, std::string& text) const;

private:
    List<Ptr<Activity>> transports() const;
    void linkMaintenanceSlots(Activity& activity);

    SlotMap<Symbol, Ref<Activity>> _activities;
    SlotMap<Symbol, List<JobFactor>> _jobActs;
    ActivitySet _timeEventActs; ///< Those with start times still to come.
    List<List<Ptr<Activity>>> _sameAssetActivities;
    ActivitySet _targetActs;
    ActivitySet _suspendedActs;
    SlotSet<Ptr<Station>> _addStations; ///< Have made their activities targets in this cycle.
    SlotSet<Ptr<Device>> _addDevices;   ///< Likewise.
    ActivitySet _timerActs;
    int _actCount = 0;
};

} // namespace quorvik::engine
