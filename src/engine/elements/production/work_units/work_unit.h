#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/orders/work_prohibited_time.h"
#include "engine/elements/production/stations/station_status_code.h"
#include "engine/elements/production/stations/station_types.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/selection_types.h"
#include "engine/elements/production/work_units/wait_processor.h"
#include "engine/elements/production/work_units/work_codes.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/model/premise_element.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::engine {

class Activity;
class AssignElement;
class Assignment;
class BRBOM;
class Device;
class MaintenanceTime;
class PBOM;
class PbomNode;
class ProcFactor;
class ProcSequencer;
class ToolManager;
class ToolSetting;
class TroubleGenerator;
class WorkPlan;
class WorkStation;

/// One machine of a work station. It chooses its next work, sets itself up, works, rests, fails and is serviced.
///
/// Its status token goes round: idling -> (set-process) -> ready -> (working) -> idling, or from idling through the
/// stop branch and back. All units of a station share the station's id, so a unit is known by its address or index.
///
/// Many queries here have effects that belong to the result (they draw, log waits, mark plans complete).
class WorkUnit : public PremiseElement
{
public:
    using TokenList = List<Ref<CpnToken>>;
    using MaintenanceList = List<Ref<MaintenanceTime>>;

    static constexpr int PLACE_IDLING = 0;
    static constexpr int PLACE_READY = 1;
    static constexpr int PLACE_GB_DEVICE = 2;
    static constexpr int PLACE_RL_DEVICE = 3;
    static constexpr int PLACE_START_STOP = 4;
    static constexpr int PLACE_END_STOP = 5;
    static constexpr int PLACE_GB_STOP_DEVICE = 6;
    static constexpr int PLACE_RL_STOP_DEVICE = 7;

    static constexpr int TRANS_SETPROCESS = 0;
    static constexpr int TRANS_BREAK_STATION = 1;
    static constexpr int TRANS_BREAK_DEVICE = 2;
    static constexpr int TRANS_WORKING = 3;
    static constexpr int TRANS_START_STOP = 4;
    static constexpr int TRANS_RESTORE = 5;
    static constexpr int TRANS_END_STOP = 6;

    // ---- The unit and its net (work_unit.cpp, work_unit_net.cpp)

    /// The owner's own net must exist. See CreateTroubleGenerator for `mtbf` and `mttr`.
    WorkUnit(Symbol id, Symbol name, Symbol outputId, int index, std::string_view mtbf, std::string_view mttr,
             WorkStation& owner, CpnModel& model);
    WorkUnit(const WorkUnit& source, CpnModel& clonedModel);
    ~WorkUnit() override;

    /// The copy has no owner, work, sequencer or maintenance slots until its station hands them over.
    virtual Ptr<WorkUnit> Clone(CpnModel& clonedModel) const;

    Ptr<WorkStation> Owner() const { return _owner; }
    void SetOwnerWorkStation(WorkStation& station) { _owner = station; }
    int UnitIndex() const { return _index; }
    /// Whether this unit, having set up for the process, may still take up an order of it: where the process's
    /// product has orders, one must be left that the unit's station may take.
    bool MayServeSetUpProcess(Symbol processId) const;

    Ptr<CpnPlace> WaitSetProcessPlace() const { return Places()[PLACE_IDLING]; }
    Ptr<CpnPlace> SettedProcessPlace() const { return Places()[PLACE_READY]; }
    Ptr<CpnTransition> SetProcessTransition() const { return Transitions()[TRANS_SETPROCESS]; }
    Ptr<CpnTransition> WorkingTransition() const { return Transitions()[TRANS_WORKING]; }
    // None for a unit without a stop branch.
    Ptr<CpnPlace> StartedStopStatusPlace() const { return hasStopBranch() ? Places()[PLACE_START_STOP] : nullptr; }
    Ptr<CpnTransition> StartStopTransition() const
    {
        return hasStopBranch() ? Transitions()[TRANS_START_STOP] : nullptr;
    }
    Ptr<CpnTransition> EndStopTransition() const { return hasStopBranch() ? Transitions()[TRANS_END_STOP] : nullptr; }

    // ---- The work in hand

    const engine::WorkInfo& WorkInfo() const { return _workInfo; }
    engine::WorkInfo& WorkInfo() { return _workInfo; }
    Symbol CurrentProcess() const { return _workInfo.ProcessId; }
    Ptr<Placement> CurrentPlacement() const { return _workInfo.Place; }
    bool IsSelectedProcess() const { return _workInfo.HasCurrentProcess(); }
    /// The selected process, or else the one started last.
    Symbol ProceedingProcess() const { return _workInfo.WorkingProcessId(); }
    /// The work of the firing now going on when that firing ends its cycle: it was counted as made as it began.
    std::optional<WorkUnderWay> CountedWorkUnderWay() const;
    Ptr<Placement> WorkTargetPlacement() const { return _workInfo.Place ? _workInfo.Place : _workInfo.PreviousPlace; }
    int CurrentOrderIndex() const { return _workInfo.Place ? _workInfo.OrderIndex : _workInfo.PreviousOrderIndex; }
    int CurrentParallelWorkIndex() const
    {
        return _workInfo.Place ? _workInfo.ParallelWorkIndex : _workInfo.PreviousParaWorkIndex;
    }
    int CountProceedingParts() const { return _workInfo.CountInputPartTokens(); }
    /// When the running firing began; negative between works.
    double StartTime() const { return _startTime; }

    bool IsWorkingInformation(Symbol processId, Ptr<const Placement> place) const;
    /// Whether the incidental process in hand is done for that placement of that process.
    bool IsMaintenanceParentProcess(Symbol processId, const Placement& place) const;
    /// Whether the unit works on, has selected or has queued one of the processes; on any, if there are none.
    bool IsWorkingOrWaitWorking(double now, const SlotSet<Ptr<PbomNode>>& nodes) const;
    /// An incidental process counts as its parent.
    bool ContainsProcess(Symbol processId, const SlotSet<Ptr<PbomNode>>& nodes) const;
    bool IsSelectedSameProcess(Symbol processId) const;
    /// Whether the main process is parked while its incidental processes run.
    bool IsSuspendingByToolingAct(Symbol processId) const { return _processor.Contains(processId); }
    /// What is left of the selected work's cycle.
    double GetCurrentCycleTime() const;
    double SummaryWorkTime() const;

    /// Books a work that the end of the run cuts off.
    void OutputWorkingCostData(double period);
    /// Closes the status history at the end of the run.
    void SetLastStatus(double period);

    // ---- The working cycle (work_unit_cycle.cpp)

    virtual CpnGuardCode SetProcessGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode PostSetProcessGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode WorkingGuard(CpnTransition& transition, double now);
    CpnGuardCode PostWorkingGuard(CpnTransition& transition, double now);

    /// False, and the unit idles, when a work that may not be interrupted would not end by `eventTime`.
    bool IsSatisfyStopCondition(Symbol processId, const Placement& placement, double now, double eventTime);
    /// How much of the cycle the next firing works off before a break, a failure or the end of a tooling's life.
    double CalcWorkTime(Symbol processId, const Placement& placement, double now, double breakTime, double cycleTime,
                        double rate);

    // ---- Statuses (work_unit_status.cpp)

    StationStatusCode Status() const { return _status; }
    /// Why the unit is idling.
    WaitReasonCode WaitReason() const { return _waitReasonCode; }
    StatusAttributeCode StatusAttribute() const { return _statusAttribute; }
    bool IsWorking() const { return _status == StationStatusCode::Working; }
    bool IsIdling() const { return _status == StationStatusCode::Idling; }
    bool IsFailure() const { return _status == StationStatusCode::Failure; }
    bool IsMaintenance() const { return _status == StationStatusCode::Maintenance; }
    bool IsResting() const { return _status == StationStatusCode::Resting; }
    bool IsOutOfHours() const { return _status == StationStatusCode::OutOfHours; }
    bool IsRepairing() const { return _status == StationStatusCode::Repairing; }
    bool IsPlanedMaintenance() const { return _status == StationStatusCode::PlanedMaintenance; }
    bool IsDayOff() const { return _status == StationStatusCode::DayOff; }
    bool IsEnableStartWorking() const { return !IsOutOfOrder(_status); }

    /// NA has the reason derived. A unit that is idling already takes only a weightier reason.
    void StartIdling(double now, Symbol processId, WaitReasonCode reason)
    {
        // Asked at nearly every evaluation of the unit, and nearly always about what it is doing already.
        const bool isKept = reason == WaitReasonCode::NA ? _waitReasonCode >= WaitReasonCode::InsufficientInputParts
                                                         : reason <= _waitReasonCode;
        if (!IsIdling() || !isKept)
            startIdling(now, processId, reason);
    }
    /// A work that goes on after an interruption begins no new execution, and counts none.
    void StartWorkingOrMaintenance(double now, Symbol processId, int orderIndex, const SlotSet<Symbol>& deviceIds,
                                   bool beginsExecution = true);
    void StartPlanedMaintenance(double now, StatusAttributeCode attribute);
    void StartFailure(double now) { startStatus(StationStatusCode::Failure, now); }
    void StartRepairing(double now) { startStatus(StationStatusCode::Repairing, now); }
    void StartResting(double now) { startStatus(StationStatusCode::Resting, now); }
    void StartOutOfHours(double now) { startStatus(StationStatusCode::OutOfHours, now); }
    void StartDayOff(double now) { startStatus(StationStatusCode::DayOff, now); }

    /// The transitions to evaluate, once, when the unit next enters the status.
    TransitionSet& GetWaitStateTransitions(StationStatusCode status) { return _callbackPreGuards.GetOrAdd(status); }
    void WaitUntilStartWorking(CpnTransition& waiter);
    void CallBackWaitPreGuardTransitions(StationStatusCode status);

    /// Brings the status in line with the calendar. Off duty, the transition waits for the end of the break; on duty,
    /// `nextEventTime` receives the start of the next.
    bool IsInWorkingHourStopTime(CpnTransition& transition, double now, double& nextEventTime);
    CpnGuardCode BreakStationGuard(CpnTransition& transition, double now);
    CpnGuardCode BreakDeviceGuard(CpnTransition& transition, double now);
    /// Has the kernel leave the break out when the unit's idling place makes room while the unit is not ready,
    /// where the station's calendar answers alike however often it is asked at an instant.
    void SetRoomOfNoUseToBreak();

    // ---- Failures and planned maintenance (work_unit_stops.cpp)

    CpnGuardCode StartStopStatusGuard(CpnTransition& transition, double now);
    CpnGuardCode RepairingGuard(CpnTransition& transition, double now);
    /// Whether the unit waits for its planned maintenance and the device is one of those who may carry it out.
    bool WaitsForServiceBy(Device& device);
    CpnGuardCode EndStopStatusGuard(CpnTransition& transition, double now);

    /// The slots in order of their start.
    MaintenanceList& MaintenanceTimes() { return _maintenanceTimes; }
    const MaintenanceList& MaintenanceTimes() const { return _maintenanceTimes; }
    /// The earliest slot that is not done. On the way it drops finished slots and moves periodic ones on.
    Ptr<MaintenanceTime> GetNextMaintenancePlan()
    {
        return _maintenanceTimes.IsEmpty() ? nullptr : nextMaintenancePlan();
    }
    /// The next failure or maintenance, or -1.
    double GetNextStopEventTime(double now);
    Ptr<Activity> GetSuspendMaintenanceActivity();
    /// Takes the devices for a maintenance, and lowers `breakTime` to when the first of them must leave.
    bool IsSatisfyRepairingDevices(CpnPlace& devicePlace, double now, TokenList& devices, double& breakTime);

    void TakeOver(Ref<MaintenanceTime> current, MaintenanceList times);
    void TakeOverMaintenanceTimes(CpnModel& clonedModel, WorkUnit& clonedUnit) const;

    // ---- Choosing the next work (work_unit_selection.cpp, work_unit_priority.cpp, work_unit_plans.cpp)

    /// Writes the choice into the unit's work info.
    bool SelectProcess(double now, WaitReasonCode& reason);
    /// What comes before any new work: pending set-ups, a parked work, the work just set up for, a queued repeat.
    SetProcessStatus SelectHighPriorityProcess(double now, bool isUpdate, double& nextEventTime,
                                               WaitReasonCode& reason);
    /// Queues the further executions of a process that was chosen by precedence.
    void SetContinuousExecuteCount(Symbol processId, Placement& placement);

    Ptr<ProcSequencer> Sequencer() const { return _sequencer; }
    void SetUnitSequencer(Symbol processId, Placement& placement, const List<std::string>& behaviors);
    void ParseStationSequencer(Symbol stationId);
    void TakeOverSequencer(CpnModel& clonedModel, WorkStation& clonedStation, WorkUnit& clonedUnit) const;

    // ---- Parallel work and part tokens (work_unit_parallel.cpp)

    /// Asked of the opening unit: whether the partner may start. If not, `eventTime` is when it may, or negative
    /// when it must wait for the opening work to end.
    bool IsSatisfiedParallelWorkCondition(Symbol processId, WorkStation& station, double now, double& eventTime);
    /// Asked of the opening unit: gives a partner's work up to `pieces` of the input part, of those made ahead for that
    /// partner process and not yet given to another of its works.
    void GetReservedInputTokens(const Part& input, int pieces, engine::WorkInfo& partnerWork);
    /// Whether parts made ahead for the partner process still wait for a work of it to take them.
    bool HasPartsLeftFor(Symbol processId) const;
    /// Whether the unit's parallel work takes what an earlier work of its process left of the parts made for it: it
    /// joins a linked work that has begun, and is not one of the units that begin it.
    bool TakesLaterShare() const { return _takesLaterShare; }
    /// Whether the unit has ended its work in its parallel work and stays in it only while the parts it made for its
    /// partners wait to be taken.
    bool StaysForPartnerParts() const { return _heldParallelWork >= 0; }
    /// Whether the linked work of the unit's selected process still waits for some of the units that begin it. None of
    /// them begins before all have joined, so a worker sent to one would only wait there, while the work that keeps a
    /// partner from joining may need him.
    bool WaitsForItsPartners() const;
    /// The stations of the partner processes of the unit's linked work for which no unit has joined it yet, in the
    /// order of the line; a partner that several stations may take names each of them.
    List<Ptr<WorkStation>> PartnerStationsToJoin() const;
    /// The stations of the partners that keep the unit, which has ended its work in its linked work, from going on to
    /// its next work: the units of a linked work go on together once each has ended its own.
    List<Ptr<WorkStation>> PartnerStationsToFinish() const;
    void AddToAttachedPartTokens(const engine::WorkInfo& workInfo);
    /// Lets go of the parts, unless the next incidental process is done with them on the machine.
    void TryUpdateAttachedPartTokens();

    // ---- Set-ups (work_unit_setups.cpp)

    /// Collects the set-ups due before a work on the placement for the order of that index, and tells whether the
    /// first of them can start.
    bool IsExecutableAllRequiredIncProcesses(Symbol previousProcessId, const Placement& placement, int orderIndex,
                                             double now, IncProcessList& processes, WaitReasonCode& reason);
    /// `toolingIds`, if given, carries the toolings that would be set from one estimate to the next.
    double SumInterruptSetupTime(const Placement& placement, Ptr<SlotSet<Symbol>> toolingIds = {});
    double CalcSummaryToolingActsTime(const Placement& placement, bool withEnd, Ptr<SlotSet<Symbol>> toolingIds = {});
    /// The tooling changes between two placements; without `previous`, from what is on the unit now.
    int CalcRequiredSetupCount(Ptr<const Placement> previous, const Placement& next) const;
    /// The tooling changes between the proceeding process and this one.
    int CountRequiredMaintenaceCount(Symbol processId) const;

    // ---- Toolings (work_unit_toolings.cpp)

    engine::ToolSetting& ToolSetting() const { return *_tlSetting; }
    void SetToolManager(Ptr<ToolManager> manager);
    void AddToolingId(Symbol toolingId);
    void SetInitialToolStatus(Symbol toolingId, int count, double time);

    void ReserveProcessToolings(Symbol processId, double now);
    /// Takes all toolings off if a work-prohibited band that asks for it ends now.
    void ReleaseSettedToolings(double now);
    /// Whether the toolings at hand let the unit run the process on the placement for the order of that index.
    bool IsSatisfyToolingCondition(const Placement& placement, Symbol processId, int orderIndex) const;
    /// The shortest life left among the placement's toolings whose life is a time.
    std::optional<double> GetSettedToolingMinLifeTime(Symbol processId, const Placement& placement) const;
    /// The same, whether the life is a time or a count.
    std::optional<double> GetSettedToolingMinLife(Symbol processId, const Placement& placement) const;

    // ---- Workers (work_unit_workers.cpp)

    /// Chooses the workers into `selected`, gives their mean `rate`, and lowers `nextBreak` to their first break.
    bool IsSatisfyProcDevices(CpnPlace& devicePlace, Symbol processId, const Placement& placement, double now,
                              TokenList& selected, double& rate, double& nextBreak);
    /// `startMode` is FromMiddle when this firing will be interrupted. `beginsExecution` is false for a stretch that
    /// goes on with a work that an interruption cut, which counts no new execution for its workers either.
    void AddTargetWorkers(CpnInpArc& inArc, CpnOutArc& outArc, const TokenList& tokens, Symbol processId,
                          StartMode startMode, double now, bool beginsExecution);
    /// Empty unless the run records them.
    SlotSet<Symbol> CreateExecutingDeviceIds() const;
    /// Whether the device has come for this unit's selected work.
    bool IsSelectedSameProcess(Device& device) const;
    void selectDevices(Activity& activity, Assignment& assignment, const AssignElement& element);

    Ptr<Activity> GetSuspendActivity() const;
    bool IsSuspendedActivity(Symbol processId, Ptr<const Placement> placement) const;
    bool IsRequiringActivity(const Activity& activity);
    /// Whether a worker of `activity` would only wait here for a unit up the line that opened this unit's linked work,
    /// which has not begun it and waits for the same workers itself.
    bool WaitsForItsOpenerToBeManned(const Activity& activity);
    /// Whether the device is one of the workers that a unit up the line which opened this unit's linked work, not yet
    /// begun, still waits for: sent here, he would wait for it.
    bool LeavesToItsOpener(Ptr<Device> device);
    /// Whether the unit sets up, or has set up, for a partner process of a linked work that called it, whose parts
    /// come with the call rather than from the station's buffer.
    bool SetsUpToJoinALinkedWork() const { return openerSetUpToJoin() != nullptr; }

protected:
    /// Times closer than this are the same moment.
    static constexpr double TIME_TOLERANCE = 0.0001;

    // The positions of the arcs in their transitions' lists.
    static constexpr int WORKING_IN_PARTS = 0;
    static constexpr int WORKING_IN_STATUS = 1;
    static constexpr int WORKING_IN_WORKERS = 2;
    static constexpr int WORKING_OUT_PARTS = 0;
    static constexpr int WORKING_OUT_STATUS = 1;
    static constexpr int WORKING_OUT_WORKERS = 2;

    /// The part of a cycle that one firing works off.
    struct Stretch
    {
        double Work = 0.0;     ///< In seconds of the cycle.
        double Duration = 0.0; ///< On the clock, at the workers' rate.
        bool CompletesCycle = false;
        bool IsToolingUsedUp = false; ///< A tooling has no life left for it.
    };

    const GuardTable& Guards() const override;
    std::string NetPrefix() const override;
    void BuildNet() override { CreateCpnElement(); }
    /// Builds the sub-net, joins it to the owner's and puts the status token in.
    virtual void CreateCpnElement();
    /// The first four transitions and places, which every kind of unit has.
    void createWorkingNet();
    /// Lets the station see the unit become idle, and makes it so.
    void createStatusToken(Symbol name, std::string_view controlArcSuffix);

    /// Sends the token along two arcs of the transition.
    static void moveToken(const Ref<CpnToken>& token, CpnTransition& transition, int inArc, int outArc);
    /// The same for the first token in the input arc's place.
    static void moveStatusToken(CpnTransition& transition, int inArc = 0, int outArc = 0);
    static CpnGuardCode fireFor(CpnTransition& transition, double now, double duration);

    // The steps of the working cycle, for units that put them together differently.
    bool isInStopTime(double now)
    {
        // Without failures or maintenance slots only the status counts.
        return IsFailure() || IsRepairing() || IsPlanedMaintenance() ||
               ((_trGenerator || !_maintenanceTimes.IsEmpty()) && isStopDue(now));
    }
    bool waitsForEndOfProhibitedTime(CpnTransition& transition, double now, double nextEventTime);
    /// Reserves and counts what a newly selected work needs, once its cycle time is drawn.
    void commitSelectedWork(double now);
    Stretch nextStretch(Symbol processId, const Placement& placement, double now, double breakTime, double cycleTime,
                        double rate);
    /// Leaves room for the set-ups of an interruption. False when they do not fit.
    bool leaveRoomForInterruption(Stretch& stretch, double rate);
    bool repeatsWorkThatLeadsToNothing(Symbol processId, const Stretch& stretch, double now);
    /// Whether the unit began the process at this instant before, with the factory as it stands now.
    bool comesRoundAgain(Symbol processId, double now);
    bool isStalledByTooling(const Stretch& stretch) const;
    /// Whether this unit's work of the process goes on with a cycle that it interrupted. A placement serves every unit
    /// of the station, so only the unit's own interruptions tell: another's must not make its new cycle a resumption.
    bool resumesCycle(Symbol processId) const;
    /// Whether the stretch begins its work, rather than go on with one that an interruption cut.
    bool startStretch(const Stretch& stretch, double now);
    /// Books a cycle that will complete, and notes one that will not.
    void countStretch(const Stretch& stretch);
    /// Moves a work that will complete in this firing to the previous fields of the work info.
    void retireCompletingWork(double now);

    // Defined in work_unit_shorthands.h, which each source of the class includes.
    inline PBOM& bom() const;
    inline BRBOM& orderBook() const;
    inline Ptr<IncidentalProcess> incidentalProcess(Symbol processId) const;
    double& executedTime(Placement& placement) const;
    /// Logs on the station's placements of the process why it waits.
    void logWaiting(Symbol processId, StaStatusCode status, WaitReasonCode reason, double now) const;

    engine::WorkInfo _workInfo;
    TokenList _workerTokens;

private:
    /// Whether a unit up the line that opened this unit's linked work, which this unit may not begin before it, has not
    /// begun that and waits for workers of an assignment that `wants`.
    template <typename WantsWorkers>
    bool anOpenerStillToBeManned(WantsWorkers wants);
    struct PriorityChoice;

    bool hasStopBranch() const { return Transitions().Count() > TRANS_END_STOP; }
    struct StatusDetail;

    void startIdling(double now, Symbol processId, WaitReasonCode reason);
    Ptr<MaintenanceTime> nextMaintenancePlan();
    /// Whether a failure or a maintenance slot begins now.
    bool isStopDue(double now);

    void createStopBranch();

    // The working cycle
    bool waitsForParallelPartners(CpnTransition& transition);
    [[gnu::noinline]] bool waitsForPartnersOf(int parallelWork, CpnTransition& transition);
    /// The work's guard past its first checks, which refuse most asks.
    [[gnu::noinline]] CpnGuardCode tryToStartWork(CpnTransition& transition, double now);
    bool waitsForSelectableWork(CpnTransition& transition, double now);
    void prepareSelectedWork(double now);
    double findNextInterruption(const Placement& placement, double now, double endOfWorkingTime);
    double expectedWorkTime(Symbol processId, const Placement& placement) const;
    CpnGuardCode refuseToWork(WaitReasonCode reason, double now);
    CpnGuardCode startWorking(CpnTransition& transition, const Stretch& stretch, double now);
    void logStartedWork(double now);
    void finishCompletedWork(CpnTransition& transition, double now);
    void suspendInterruptedWork(double now);
    double getNextSuspendTime(const Placement& placement);
    double calcEndBreakTime(double now, double breakTime);
    double getProcessWorkime(Symbol processId) const;

    // Statuses and stops
    void startStatus(StationStatusCode status, double now);
    void changeStatus(StationStatusCode status, double now, const StatusDetail& detail);
    void recordStatus(double time, const StatusDetail& detail, bool isLast);
    WaitReasonCode deriveWaitReason() const;
    bool isHeldForMaintenance(CpnTransition& transition, double now);
    bool isFailureDue(CpnTransition& transition, double now);
    double getNextStartTroubleTime(double now);
    void getSatisfyBreakReaparingDevices(CpnPlace& devicePlace, double now, TokenList& devices);
    double startMaintenanceStretch(double now, double breakTime);
    void endMaintenanceStretch(double now);
    /// `beginsMaintenance` is false for a stretch that goes on with a maintenance that a break of its crew cut, which
    /// counts no new execution for them.
    void startMaintenanceDevices(double now, bool beginsMaintenance);
    void releaseRepairDevices(CpnTransition& restore);

    // The choice and its dry run
    /// `leavingPart` receives the worked part that keeps the unit from choosing, if that is the reason and the station
    /// has no schedule.
    bool isEnableSelectProcess(const CpnToken*& leavingPart);
    void keepRefusal(const CpnToken* leavingPart, double wakeup, double now);
    bool repeatsKeptRefusal(CpnTransition& transition, double now);
    bool repeatsRefusal(CpnTransition& transition, double now);
    bool hasNothingToSelect();
    bool hasSetUpForAWorkToCome();
    bool isInProhibitedBand(double now, double& boundary);
    WaitReasonCode hasEnableProcess(double now, int& nextOrderIndex, double& nextEventTime);
    bool waitsForPlanWhileCalled(SetProcessStatus status) const;
    bool answerCallDespitePlan(const std::function<SetProcessStatus()>& rank);
    bool answersCallOf(const WorkUnit& opener);
    WaitReasonCode tryOfferedProcesses(double now, int& nextOrderIndex, WaitReasonCode reason);
    SetProcessStatus containsEnableProcess(double now, const List<Symbol>& processIds, WaitReasonCode& reason);
    bool canExecuteProcess(Symbol processId, double now, bool hasFreeSpace, bool isParallelWork, int orderIndex,
                           WaitReasonCode& reason);
    SetProcessStatus getEnableProcess(double now, const List<Symbol>& processIds, WaitReasonCode& reason);
    void rankPartnerProcesses(double now, bool hasFreeSpace, OrderChoice& order, BestProcess& best,
                              WaitReasonCode& reason);
    void rankOfferedProcesses(double now, const List<Symbol>& processIds, bool hasFreeSpace, OrderChoice& order,
                              BestProcess& best, WaitReasonCode& reason);
    Ptr<Placement> getSatisfyConditionPlacement(Symbol processId, double now, bool hasFreeSpace, bool isParallelWork,
                                                OrderChoice& order, WaitReasonCode& reason);
    bool passesScheduleAndSetups(Symbol processId, const Placement& placement, double now, bool hasFreeSpace,
                                 int orderIndex, WaitReasonCode& reason);
    bool isSelectedBySpBehavior(Symbol processId) const;
    static bool isSameChoice(const OrderChoice& one, const OrderChoice& other);
    struct KeptTrial;
    void forgetKeptTrial();
    void mayKeepTrialOf(const List<Symbol>& offered);
    /// `order` and `reason` as asked and as found.
    void keepTrialPlacement(Symbol processId, Ptr<Placement> placement, std::pair<OrderChoice, OrderChoice> order,
                            std::pair<WaitReasonCode, WaitReasonCode> reason);
    void keepTrialForChoice(double now);
    KeptTrial takeKeptTrial(double now);
    void offerKeptTrial(const KeptTrial& kept);
    bool placementOfTakenTrial(Symbol processId, bool isParallelWork, OrderChoice& order, WaitReasonCode& reason,
                               Ptr<Placement>& placement);
    void updateWorkInfo(Symbol processId, int orderIndex, int parallelWorkIndex, Ptr<WorkUnit> parallelUnit,
                        Placement& placement, double rate);
    void updateProductionOrderTarget();
    /// Makes the first pending incidental process the selected work.
    void selectFirstPendingProcess();
    bool isDisturbeScheduleProcess(double now, Symbol processId, int orderIndex);
    void calculateContinuousProcessWorkTime(Symbol processId, int orderIndex, double& endTime, int depth);
    SetProcessStatus getEnableSequence(double now, const List<Symbol>& processIds, bool isUpdate,
                                       WaitReasonCode& reason);
    bool canStartFactor(const ProcFactor& factor, double now, const List<Symbol>& processIds, OrderChoice& order,
                        WaitReasonCode& reason);
    void selectFactor(int offset, const OrderChoice& order);
    bool isCompletedForSelectingUnits(const PbomNode& node) const;
    void updateSequencer(Symbol processId);

    // What comes before new work
    bool mayAnyWorkTakePriority() const;
    SetProcessStatus passOverPriorityWork();
    SetProcessStatus findPriorityWork(double now, bool isUpdate, PriorityChoice& choice, WaitReasonCode& reason);
    SetProcessStatus choosePendingWork(double now, bool isUpdate, PriorityChoice& choice, WaitReasonCode& reason);
    SetProcessStatus waitForResumption(Symbol processId, StaStatusCode status, WaitReasonCode reason, double now);
    SetProcessStatus chooseParkedParent(Symbol processId, double now, bool isUpdate, PriorityChoice& choice,
                                        WaitReasonCode& reason);
    SetProcessStatus chooseSetUpParent(Symbol processId, double now, bool isUpdate, PriorityChoice& choice,
                                       WaitReasonCode& reason);
    void passOverSetUpParent();
    SetProcessStatus chooseQueuedRepeat(double now, bool isUpdate, PriorityChoice& choice, WaitReasonCode& reason);
    Symbol getEnableParentProcess(Symbol previousProcessId, double now, WaitReasonCode& reason);
    /// Whether a work of the process is parked here, or the station may still take an order of it.
    bool mayGoOnWithSetUpProcess(Symbol processId) const;
    Symbol getPrecededProcess(bool isUpdate);
    bool isStillToDo(Symbol processId, double now);
    void restoreAsSuspendedProcess(Symbol processId);

    // Work plans
    /// Defined in work_unit_selection.cpp, which alone asks it: a unit of a station without a schedule has no plan to
    /// follow, and is asked at every choice and trial.
    inline SetProcessStatus selectEnableWorkPlan(double now, bool isUpdate, double& nextStartTime,
                                                 WaitReasonCode& reason);
    SetProcessStatus selectScheduledWorkPlan(double now, bool isUpdate, double& nextStartTime, WaitReasonCode& reason);
    SetProcessStatus selectEnableOrderWorkPlan(const WorkPlan& plan, double now, bool isUpdate, double& nextStartTime,
                                               WaitReasonCode& reason);
    SetProcessStatus selectEnableTakeOverWorkPlan(SetProcessStatus status, double now, bool isUpdate,
                                                  double& nextStartTime, WaitReasonCode& reason);
    Ptr<Placement> getEnablePlannedPlacement(Symbol processId, OrderWorkPlan& orderPlan, double now, int& orderIndex,
                                             WaitReasonCode& reason);
    void selectPlannedProcess(Symbol processId, Placement& placement, OrderWorkPlan& orderPlan);
    void abandonSetups();
    void selectAsExecutionTargetWorkPlan(const WorkPlan& plan);
    void updateOrderWorkPlan(OrderWorkPlan& orderPlan);

    // Parallel work
    int parallelWorkCount() const;
    void trySetParallelWorkInfo();
    int openedParallelWorkNeed() const;
    int parallelWorkNeed() const;
    bool holdsAllItsUnits() const;
    bool canStartParallelWork(CpnTransition& working, double now);
    bool worksInParallelWork();
    void endParallelWork(int parallelWork);
    void callPartnersAgain();
    Ptr<WorkUnit> openerSetUpToJoin(Symbol* partnerProcess = nullptr, int* parallelWork = nullptr) const;
    bool isPartnerTaken(const WorkUnit& opener, Symbol processId) const;
    bool callsStationStill(Ptr<WorkStation> station) const;
    void endAnsweredCalls(Symbol processId);
    bool waitsForPartnersToTakeTheirParts();
    bool goesOnToTheNextShare() const;
    Ptr<WorkUnit> openerStillToJoin(Symbol processId);
    double workedTimeOfOpeningWork(double now);
    void createOutputPartTokensIfParallelWork(double now);
    void createOutputPartTokensForParallelWork(const Part& part, double now);

    // Set-ups
    void collectPreSetupProcesses(Symbol previousProcessId, const Placement& placement, int orderIndex,
                                  IncProcessList& processes);
    void collectPostSetupProcesses(Symbol processId, const Placement& placement, IncProcessList& processes);
    void collectSuspendIncProcesses(Symbol processId, const Placement& placement, IncProcessList& processes);
    Ptr<IncidentalProcess> getNextRequireIncProcess(Symbol processId, double workTime, bool isFirstWork,
                                                    IncProcessList& processes);
    bool isRequireIncProcess(IncidentalProcess& process, Symbol processId, double workTime, bool isFirstWork);
    bool isSatisfyIncProcCondition(IncidentalProcess& process, Symbol processId, bool isFirstWork);
    Ptr<IncidentalProcess> getNextEnableIncProcess(Symbol processId, double now, WaitReasonCode& reason);
    bool canStartIncProcess(const IncidentalProcess& process, Ptr<const Placement> mainPlacement, int orderIndex,
                            double now, WaitReasonCode& reason);
    double summaryRequiredSetupTime(IncProcessList& processes, Ptr<SlotSet<Symbol>> toolingIds);
    Ptr<Placement> firstPlacementOf(Symbol processId) const;
    /// The parent of an incidental process; any other process itself.
    Symbol mainProcessOf(Symbol processId) const;

    // Toolings
    bool isEnableIncProcess(const IncidentalProcess& process, Ptr<const Placement> mainPlacement, int orderIndex,
                            WaitReasonCode& reason);
    bool isExistRequireTooling(const IncidentalProcess& process, Ptr<const Placement> mainPlacement, int orderIndex,
                               WaitReasonCode& reason) const;
    double requiredToolingLife(const IncidentalProcess& process, Ptr<const Placement> mainPlacement = {},
                               int orderIndex = -1) const;
    void reserveUseTooling(const IncidentalProcess& process, double now);
    void reserveReleaseTooling(const IncidentalProcess& process);
    void operateToolingSetting(Symbol processId, double now);
    void updateToolingWorkTime(const Placement& placement, double now, bool isCompleted);

    // Workers
    bool canServe(Device& device, Activity& activity, double remainingTime, double now);

    Ptr<WorkStation> _owner;
    int _index = 0;

    StationStatusCode _status = StationStatusCode::Working;
    WaitReasonCode _waitReasonCode = WaitReasonCode::NA;
    StatusAttributeCode _statusAttribute = StatusAttributeCode::NA;
    SlotMap<StationStatusCode, TransitionSet> _callbackPreGuards;
    bool _isFirstWorkFromOutOfHours = false;

    double _startTime = -1.0;
    /// How long the running work had been worked before its running stretch began.
    double _workedBeforeStretch = 0.0;
    double _endTime = -1.0;
    SlotSet<Symbol> _pauseProcIds; ///< The processes whose cycle was interrupted.
    WaitProcessor _processor;
    Ref<ProcSequencer> _sequencer;
    std::optional<WorkProhibitedTime> _workProhibitedTime; ///< The band in force at the last selection.

    Ref<TroubleGenerator> _trGenerator;
    Ref<MaintenanceTime> _currentMaintenance;
    MaintenanceList _maintenanceTimes;
    TokenList _repairDevTokens;

    IncProcessList _incProcesses; ///< Pending, the next one first.
    /// The order that the set-ups under way were taken for, before the main work that they prepare begins.
    int _setUpOrderIndex = -1;
    Ref<engine::ToolSetting> _tlSetting;

    SlotSet<Ref<CpnToken>> _attachedPartTokens;
    TokenList _reservedOutputParts; ///< Made ahead for the partners of a parallel work.
    List<Ref<Part>> _outputParts;   ///< The other outputs of that work.
    /// The parts made ahead that no partner work has taken yet. They outlast the work that made them, when it makes
    /// more than one partner work takes, and the call stands until each has been taken.
    TokenList _partsLeftForPartners;
    /// Parts made ahead that are fewer than a partner work takes, once the works of the linked work that made them have
    /// taken their shares; they go into the first share of the next linked work that makes parts for that partner.
    TokenList _partsCarriedForPartners;
    int _heldParallelWork = -1; ///< The parallel work that the unit stays in for the parts left for its partners.
    SlotSet<Symbol> _answeredPartners;    ///< The partner processes that a unit has joined the call for.
    bool _answersCallDespitePlan = false; ///< Ranks a partner's call while the unit's plan waits.
    int _gatheredParallelWork = -1;       ///< The parallel work that once held all its units.
    bool _waitsForPartnerParts = false;
    bool _takesLaterShare = false;
    bool _isSatisfiedParallelCount = false;
    bool _isParallelReSetProcessWaiting = false; ///< May select again without waiting for the partners.

    /// What the last choice rested on when it found nothing to select: the station without a schedule, a worked part
    /// that waited to leave or nothing for the unit, and the calendar. Asked again with all of it as it was, the choice
    /// would end the same way and do the same, so it does that without looking (repeatsRefusal).
    struct KeptRefusal
    {
        bool IsKept = false;
        bool IsAtInstant = false; ///< The calendar's answer holds only at that time.
        double Time = 0.0;
        WaitReasonCode Reason = WaitReasonCode::NA;
        bool HasTargetProcesses = false;
        const CpnToken* LeavingPart = nullptr; ///< Only compared with the worked parts; none: nothing for the unit.
        double Wakeup = -1.0;                  ///< The end of the working period waited for, or negative.
    };
    KeptRefusal _keptRefusal;

    /// What a trial that found work read of the station, kept for the choice that its firing makes at once: the one
    /// process the station offered, and the placement and order that the station found for it, with the reason and
    /// the order asked with. It holds while the model has moved by the firing's start alone (CpnModel::Steps) and the
    /// order book's stations in charge stand as they stood, when the choice would ask the same of the station in the
    /// same state.
    struct KeptTrial
    {
        bool IsKept = false;
        bool IsTaken = false; ///< The trial has found the placement.
        double Time = 0.0;
        std::uint64_t Steps = 0;
        std::uint64_t ChargeChanges = 0;
        Symbol ProcessId;
        Ptr<Placement> Place;
        OrderChoice ChoiceIn;
        OrderChoice ChoiceOut;
        WaitReasonCode ReasonIn = WaitReasonCode::NA;
        WaitReasonCode ReasonOut = WaitReasonCode::NA;
    };
    KeptTrial _keptTrial;
    /// The kept trial while the choice that takes it ranks the processes.
    Ptr<const KeptTrial> _takenTrial;

    /// The last work of no length that the unit began, to tell one begun again at the same instant.
    struct InstantWork
    {
        Symbol Process;
        double Time = -1.0;
    };
    InstantWork _lastInstantWork;
    /// The works of no length that come to nothing and that the unit began at `Time` after its first there: for the
    /// process and the factory's marking as it began one, the number of tokens made so far. Parts passed round a loop
    /// of such works bring the marking back, with new tokens; the same begin evaluated again finds the tokens of
    /// before.
    struct InstantRound
    {
        double Time = -1.0;
        SlotMap<std::uint64_t, int> TokensMade;
    };
    InstantRound _instantRound;

    // Scratch space. Nested calls empty it, which is part of how a choice comes out.
    List<Symbol> _tempIds;
    IncProcessList _tmpIncProcesses;
    SlotSet<Symbol> _tempReqToolingIds;
};

} // namespace quorvik::engine
