#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/selection_types.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/elements/transport/dispatch/charge_devices.h"
#include "engine/kernel/kernel_types.h"

#include <array>
#include <optional>
#include <string>

namespace quorvik::engine {

class AssignElement;
class Assignment;
class CauseCondition;
class CpnModel;
class CpnToken;
class CpnTransition;
class Device;
class DeviceCommand;
class KsController;
class SelectCondition;
class Station;
class WorkStation;

/// The devices that can take work at this moment, with their device tokens.
using ActiveDevices = SlotMap<Ptr<Device>, Ptr<CpnToken>>;
using DeviceTokenSet = SlotSet<Ptr<CpnToken>>;
/// Per device id, the ids of the stations whose nets are already joined to the device's.
using DeviceConnections = SlotMap<Symbol, SlotSet<Symbol>>;
/// From each kanban controller of a template model to its clone.
using KsControllerMap = SlotMap<Ptr<KsController>, Ptr<KsController>>;

/// A piece of work for devices: the commands to carry out, who may do it, when it may start and how it ranks.
///
/// Several crews can be at the same activity at once, one per *unit*: a work unit of the station, or one of the
/// parallel runs of a transport. Devices charged to unit -1 count towards every unit.
///
/// The tests are not pure queries. They leave the unit they found in `TargetActivityIndex()`, and those of a transport
/// announce its load to the stations.
class Activity
{
public:
    using Commands = List<Ref<DeviceCommand>>;
    /// Per job id, the steps of that job which this activity performs.
    using JobTable = SlotMap<Symbol, List<int>>;

    /// The text of `id` before the first "." gives the kind: "mta" an off-line set-up, "sta", "tla" and "pma" station,
    /// tooling and maintenance work, "tra" a transport. Without an assignment no device is ever sent.
    Activity(Symbol id, Symbol layoutId, Symbol previousProcessId, Symbol postProcessId, Symbol maintenanceId,
             Commands commands, Ref<Assignment> assignment, const List<std::string>& startItems,
             const List<std::string>& selectionItems, engine::FinishMode finishMode, CpnModel& model);
    /// The copy of `source` for a cloned model.
    Activity(const Activity& source, CpnModel& model);
    Activity(const Activity&) = delete;
    Activity& operator=(const Activity&) = delete;
    virtual ~Activity();

    /// `controllers` is for kanban activities, which belong to a controller.
    virtual Ref<Activity> Clone(CpnModel& model, const KsControllerMap& controllers) const;

    // ---- The record (activity.cpp)

    Symbol Id() const { return _id; }
    /// Of a transport: the process whose output it carries.
    Symbol PreviousProcessId() const { return _preProcId; }
    /// The process worked on, or the one that a transport delivers to.
    Symbol PostProcessId() const { return _postProcId; }
    Symbol MaintenancePlanId() const { return _maintenanceId; }
    const Commands& DeviceCmnds() const { return _deviceCmnds; }
    /// Where a device has to go first.
    Symbol FirstWorkPlaceId() const;
    Ptr<Assignment> Assign() const { return _assign; }
    SelectCondition& Selection() const { return *_selection; }
    CauseCondition& Initiation() const { return *_initiation; }
    engine::FinishMode FinishMode() const { return _finishMode; }
    CpnModel& Model() const { return _model; }
    /// The order of creation, which is the dispatch's last tie-break.
    int Number() const { return _number; }
    int RushLevel() const { return _rushLevel; }
    int ExecCount() const { return _execCount; }
    void SetExecCount(int count) { _execCount = count; }

    WorkType Type() const { return _workType; }
    bool IsMasterWork() const { return _workType == WorkType::Master_Work; }
    bool IsSlaveWork() const { return _workType == WorkType::Slave_Work; }
    bool IsTransportWork() const { return _workType == WorkType::Transport; }
    bool IsStationActivity() const { return IsMasterWork() || IsSlaveWork(); }
    bool IsSequenceBehavior() const;
    bool IsFixedQuantityCauseCondition() const;

    int TargetActivityIndex() const { return _targetIndex; }
    int JobTargetActivityIndex() const { return _targetIndex; }
    void SetTargetUnitIndex(int unitIndex) { _targetIndex = unitIndex; }

    /// None once the activity is known to be in no job. That differs from an empty table, which counts as exclusive.
    Ptr<const JobTable> Jobs() const;
    bool HasJob() const { return _jobs.has_value(); }
    /// Enters a job; an empty id says that the activity has none.
    void SetJobParam(Symbol jobId);
    void AddJobStep(Symbol jobId, int step);

    /// Makes the activity a member of a group that one device must do in turn. Another may step in only while that
    /// device has one of the `takeOverStatuses`.
    void SetSameAssetActivityIndex(int group, int position, const List<DeviceStatusCode>& takeOverStatuses);

    /// Names a transport's route at the head of an error message; empty for other work.
    std::string CreateErrorMsgPrefix(CpnModel& model) const;
    void UpdateCauseCondition(double now);

    /// The set-up time spent on the current part before the last interruption.
    double SumOffLineSetupTime() const { return _sumOffLineSetupTime; }
    void UpdateStartOffLineSetupTime(double now) { _startSetupTime = now; }
    /// The set-up time spent on the current part up to now.
    double CalculateSummaySetupTime(double now) const { return now - _startSetupTime + _sumOffLineSetupTime; }
    void UpdateSumOffLineSetupTime(double now, bool clear);
    void ClearSumSetupWorkTime() { _sumOffLineSetupTime = 0.0; }
    /// -1 when the first command has none for the part.
    double GetCommandPartSetupTime(Symbol partId) const;

    /// Joins the command's station to the assigned devices and to the dispatcher.
    virtual void ConnectToCommands(DeviceCommand& command, DeviceConnections& connected);

    // ---- Who is in charge, and breaks (activity_charges.cpp)

    Ptr<ChargeDevices> getChargeDevices(int unitIndex);
    Ptr<const ChargeDevices> getChargeDevices(int unitIndex) const;
    Ptr<SlotSet<Ptr<Device>>> GetReservedDevices(int unitIndex);
    Ptr<SlotSet<Ptr<Device>>> GetTakeOverSuspenders(int unitIndex);
    Ptr<SlotSet<Ptr<Device>>> getNoTakeOverSuspenders(int unitIndex);
    bool IsRequiringAssignment(int unitIndex) const;

    /// Also reserves the device for the activities that follow in a same-asset group.
    void AddCharger(Device& device, int unitIndex);
    /// The device leaves the unit: for good, or as a suspender if the unit is suspended.
    void UpdateChargedDevices(Device& device, int unitIndex, engine::FinishMode mode);
    void AddToReservedOperators(Device& device, int unitIndex);
    void ClearReservedOperatiors(int unitIndex);

    bool HasSuspendedUnit() const { return !_susIndexes.IsEmpty(); }
    /// Suspends the unit. The job and step are those of the device that breaks off.
    void AddToSuspendActIndex(int unitIndex, Symbol jobId, int jobStep);
    void RemoveSuspendActIndex(int unitIndex);
    bool IsSuspendingDevice(const Device& device, int unitIndex) const;
    /// At any unit, except those that are only held up by a tooling activity.
    bool IsSuspendingDevice(const Device& device) const;
    /// In a same-asset group the device's status, not the finish mode, decides whether another may take over.
    engine::FinishMode UpdateFinishModeBySameAssetCondition(engine::FinishMode mode, DeviceStatusCode status) const;
    void UpdateSuspenderInfo(Device& device, engine::FinishMode mode);
    /// Adds the tokens of the unit's suspenders that are back, and have the time left to go on, to `chosen`. No chosen
    /// device stays a suspender.
    void SelectSuspendedDevices(int unitIndex, const ActiveDevices& active, double now, DeviceTokenSet& chosen);

    const List<ActivityStatusCode>& Statuses() const { return _statuses; }
    /// Takes one status sample; `unattended` is recorded when no device is at the work.
    void OutputStatus(ActivityStatusCode unattended);

    // ---- Whether devices can be sent now (activity_selection.cpp)

    /// `busy` holds the active devices that are in the middle of an off-line set-up.
    bool IsSelectableActivity(const ActiveDevices& active, const DeviceTokenSet& busy, double now);
    /// The same, with the active devices that `listActive()` gives. It is called only where the activity's own state
    /// leaves the answer to the devices, so that a dispatch lists them only where an activity asks for them.
    template <class ListActive>
    bool IsSelectableActivityBy(ListActive listActive, const DeviceTokenSet& busy, double now);
    bool IsSelectableSuspendedActivity(const ActiveDevices& active, const DeviceTokenSet& busy, double now);
    /// The first suspended unit that waits for no absent device.
    std::optional<int> GetEnableReopenActIndex(const ActiveDevices& active);
    /// Whether the work itself could resume, sequences aside.
    bool isEnabledReopenUnit();
    bool IsEnableSequence(const ActiveDevices& active);
    /// Whether the work itself is ready, whoever does it.
    bool IsEnableCommand(double now);
    /// The first unit that is short of devices, or -1.
    int GetRequireActCoreIndex(bool includeSuspended) const;
    /// The unit for a device that comes to the activity through its job or sequence.
    int GetJobRequireActCoreIndex() const;
    /// Whether the device's working hours leave it time for the work.
    bool IsSatisfyShiftMode(Device& device, double now);
    /// The same, but for maintenance it is also enough that they leave time for one cycle of the process.
    bool LeavesTimeFor(Device& device, double now);
    /// Whether the device is active, and neither its sequence, its job nor another set-up keeps it from the activity.
    bool CanTake(Device& device, const ActiveDevices& active, const DeviceTokenSet& busy) const;
    /// Whether the opener of the linked work of the station's unit still waits for the device, which would only wait
    /// for it there; never for a transport, whose units are its runs.
    bool LeavesToOpenerOfUnit(int unitIndex, Ptr<Device> device) const;

    // ---- When a transport may start (activity_transfer.cpp)

    virtual bool IsEnableTransfer(double now);
    /// The next scheduled start of a transport; -1 for other work.
    double GetTransferStartTime() const;
    /// Routes the parts that the load commands from `commandIndex` on will pick up, and appends them to `parts`.
    virtual void SelectChargeParts(int commandIndex, List<Ref<CpnToken>>& parts);
    /// Has `waiter` evaluated again when a station that holds up a pull transport changes.
    void WaitPullCondition(CpnTransition& waiter);
    /// Has `waiter` evaluated again when a destination that holds up a pushed transport by being out of order is
    /// back at work; none of the places that the dispatch or a waiting device watches changes then.
    void WaitUntilDestinationsWork(CpnTransition& waiter);
    /// Has `waiter` evaluated again at the next start of a transport that keeps to set times, when that lies ahead.
    void WaitUntilStartTime(CpnTransition& waiter, double now) const;

    // ---- Ranking; the smaller value goes first (activity_ranking.cpp)

    /// Brings the three values below up to date.
    void CalcBehaviorValue();
    /// The largest double for a key that has no value.
    double GetSelectMainValue(SelectType key) const { return _mainValues.at(static_cast<size_t>(key)); }
    double SelectSubValue() const { return _subValue; }
    std::optional<bool> IsPrecedeSelect() const { return _isPrecede; }
    void SetIsPrecedeSelect(std::optional<bool> isPrecede) { _isPrecede = isPrecede; }

private:
    /// A command with the station at whose place or port it happens; none for a move to a path node.
    struct Stop
    {
        Ptr<DeviceCommand> Command;
        Ptr<Station> At;
    };

    struct SameAssetIndex
    {
        int Group;
        int Position;
    };

    static constexpr int WHOLE_ACTIVITY = -1;
    static constexpr size_t SELECT_TYPE_COUNT = static_cast<size_t>(SelectType::PO) + 1;

    int countUnits() const;
    /// The work units of the work station where the command is carried out; -1 at any other place.
    int getStationUnitCount(const DeviceCommand& command) const;
    Commands cloneDeviceCommands(CpnModel& model) const;
    /// The charge table with the namesakes of its devices in `model`.
    List<ChargeDevices> CloneDevice(CpnModel& model) const;
    void setCmndBehavior(Symbol layoutId, const List<std::string>& startItems);
    const List<Stop>& stops();
    Ptr<Station> firstStation() const;
    Ptr<WorkStation> firstWorkStation() const;

    int unitCount() const { return _devices.Count() - 1; }
    bool hasUnit(int unitIndex) const { return unitIndex >= WHOLE_ACTIVITY && unitIndex < unitCount(); }
    bool isSuspendedByToolingAct(int unitIndex) const;

    bool isRequiringDevices(int unitIndex) const;
    bool targetFirstOpenUnit(bool includeSuspended);
    /// Whether the unit needs devices, its work is not held behind its tooling steps and those that the work waits for
    /// are back; if so it becomes the target.
    bool isExistAssignedActiveDevices(const ActiveDevices& active, int unitIndex);
    bool isEnabledReopenCommand();
    /// The same-asset reservations of the unit (of some unit, without one), and enough devices for every element.
    bool isSatisfyActivityAssignment(const ActiveDevices& active, const DeviceTokenSet& busy, double now,
                                     std::optional<int> unitIndex);
    bool isEnableMasterWork();
    bool isEnableSlaveWork();
    bool isSatisfiedSameAssetCondition(const ActiveDevices& active, int unitIndex) const;
    bool suspendersHaveTime(int unitIndex, double now);
    /// Whether the device, back at the unit that it broke off, has the time to go on with the rest of its work.
    bool leavesTimeToGoOn(Device& device, int unitIndex, double now);
    bool hasDevicesForEveryElement(const ActiveDevices& active, const DeviceTokenSet& busy, double now);
    bool isExistEnableDevices(const ActiveDevices& active, const DeviceTokenSet& busy, double now,
                              const AssignElement& element);
    bool finishesBeforeStops(Device& device, double workTime, double now) const;
    /// Whether the device can see the unit's work through before the unit's next service or its station's stop, what
    /// is left of it where the unit is on the process, or `workTime`; true for no unit of the station.
    bool finishesBeforeService(Device& device, WorkStation& station, int unitIndex, double workTime, double now) const;
    double remainingMaintenanceTime(WorkStation& station) const;

    void initializeStationLoadParts();
    template <class Accepts>
    bool hasFullLoad(Accepts accepts);
    template <class Accepts>
    bool hasAnyLoad(Accepts accepts);
    bool isSatisfyPushCondition();
    bool isSatisfyPullCondition();
    /// Whether there is something to load and no destination holds more than `threshold` or lacks room.
    bool isSatisfyThresholdCondition(int threshold);
    /// The push test with the threshold in place of the destinations' readiness to work; never undecided.
    std::optional<bool> isSatisfyPushPullCondition(int threshold);
    /// Never undecided.
    std::optional<bool> isSatisfyInvCondition();
    /// Whether there is something to load and every destination has room.
    bool isSatisfyStationCapacity();

    void setMainValue(SelectType key, double value) { _mainValues.at(static_cast<size_t>(key)) = value; }
    void calcMaintenanceBehaviorValue();
    void calcStationBehaviorValue();
    void calcTransferBehaviorValue();
    double getFirstRoutePartTime();
    double getAmountOfWorkValue(SelectType key);
    double GetTargetStationStock(double& firstOutputTime);
    double getShortProcCycleTime();
    double getLongProcCycleTime();
    double getLoadPortDistance() const;
    bool isPrecededTransferActivity();

    Symbol _id;
    Symbol _preProcId;
    Symbol _postProcId;
    Symbol _maintenanceId;
    Commands _deviceCmnds;
    Ref<Assignment> _assign;
    WorkType _workType;
    Ref<SelectCondition> _selection;
    Ref<CauseCondition> _initiation;
    engine::FinishMode _finishMode;
    CpnModel& _model;
    int _number;
    std::optional<SameAssetIndex> _sameAssetActIndex;
    SlotSet<DeviceStatusCode> _canBeTakenOverStatusTable;
    double _startSetupTime = 0.0;
    double _sumOffLineSetupTime = 0.0;
    std::optional<JobTable> _jobs = JobTable();
    int _targetIndex = -1;
    SlotSet<int> _susIndexes;
    std::optional<bool> _isPrecede;
    int _execCount = 0;
    int _rushLevel = 0;
    List<ActivityStatusCode> _statuses;
    std::array<double, SELECT_TYPE_COUNT> _mainValues;
    double _subValue = 0.0;
    /// The charge table, from unit -1 on. Empty for an activity that gets no devices.
    List<ChargeDevices> _devices;
    List<Stop> _stops; ///< Looked up on first use in a run.
    /// The stations of the first command's work place, looked up on first use in a run and kept with the id they
    /// were found by. The lists of a model's stations do not change once it runs, and a station found stays found.
    mutable Symbol _firstStationId;
    mutable Ptr<Station> _firstStation;
    mutable Symbol _firstWorkStationId;
    mutable Ptr<WorkStation> _firstWorkStation;
};

template <class ListActive>
bool Activity::IsSelectableActivityBy(ListActive listActive, const DeviceTokenSet& busy, double now)
{
    if (HasSuspendedUnit() && IsSelectableSuspendedActivity(listActive(), busy, now))
        return true;
    if (_susIndexes.Count() >= unitCount())
        return false; // Every unit waits to be reopened.
    const bool isEnabled = IsSequenceBehavior() ? IsEnableSequence(listActive()) : IsEnableCommand(now);
    return isEnabled && isSatisfyActivityAssignment(listActive(), busy, now, std::nullopt);
}

} // namespace quorvik::engine
