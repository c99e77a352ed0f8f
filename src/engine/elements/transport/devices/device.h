#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/elements/production/stations/pre_status.h"
#include "engine/elements/records/time_zone.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/devices/device_suspend_status.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/model/premise_element.h"
#include "models/results/logs.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::engine {

class Activity;
class ActSequencer;
class AgentInfo;
class CommandInfo;
class DeviceCommand;
class GraphArc;
class GraphNode;
class PathManager;
class Station;
class WorkInfo;
class WorkStation;
class WorkUnit;
struct ActFactor;
struct JobFactor;
struct LoadOperation;
struct MoveViaOperation;
struct Operation;
struct Work;
struct WorkOperation;

/// A resource that is simulated one by one and carries out activities: a worker, a vehicle or a robot.
///
/// Its token makes one round of the sub-net for each operation:
///
///     READY -> RECEIVE -> (SWITCH) -> M_WORK | S_WORK | LOAD | UNLOAD, FIN_UNLOAD | MOVE -> FINISH -> READY
///
/// The controller's instruction stays in PROCESS until the activity, and any job or sequence that follows from it, is
/// done. To work at a station the device lends it the idle token, and goes on when the station hands that back.
class Device : public PremiseElement
{
public:
    using TokenList = List<Ref<CpnToken>>;
    using Commands = List<Ref<DeviceCommand>>;
    using PartCounts = SlotMap<Symbol, int>;

    static constexpr int PLACE_READY = 0;
    static constexpr int PLACE_RECEIVE = 1;
    static constexpr int PLACE_PROCESS = 2;
    static constexpr int PLACE_M_WORK = 3;
    static constexpr int PLACE_S_WORK = 4;
    static constexpr int PLACE_LOAD = 5;
    static constexpr int PLACE_UNLOAD = 6;
    static constexpr int PLACE_MOVE = 7;
    static constexpr int PLACE_FINISH = 8;
    static constexpr int PLACE_IDLING = 9;
    static constexpr int PLACE_HOLD = 10;   ///< The parts being carried.
    static constexpr int PLACE_UNHOLD = 11; ///< Parts put down that the station has not taken yet.
    static constexpr int PLACE_FIN_UNLOAD = 12;

    static constexpr int TRANS_RELEASE = 0;
    static constexpr int TRANS_RECEIVE = 1;
    static constexpr int TRANS_SWITCH = 2;
    static constexpr int TRANS_M_WORK = 3;
    static constexpr int TRANS_S_WORK = 4;
    static constexpr int TRANS_LOAD = 5;
    static constexpr int TRANS_UNLOAD = 6;
    static constexpr int TRANS_MOVE = 7;
    static constexpr int TRANS_FIN_UNLOAD = 8;

    ~Device() override;

    // ---- The device itself (device.cpp)

    /// One object, shared with the device's places and the parts in them, and changed in place.
    const Ref<CpnLocation>& Location() const { return _loc; }
    /// In the model's unit of length per second.
    double Speed() const { return _speed; }
    double Angle() const { return _angle; }
    void SetAngle(double angle) { _angle = angle; }
    double Width() const { return _width; }
    double Length() const { return _length; }
    /// The factor on its working times: below 1 for a quick worker.
    double Rate() const { return _rate; }
    Ptr<engine::AgentInfo> AgentInfo() const { return _agentInfo; }
    /// The token that stands for the device in its controller's net.
    const Ref<CpnToken>& DeviceToken() const { return _deviceToken; }
    void SetDeviceToken(Ref<CpnToken> token) { _deviceToken = std::move(token); }
    /// The name of its instruction token.
    Symbol CmndId() const { return _cmndId; }
    void SetCmndId(Symbol id) { _cmndId = id; }
    SlotSet<Ptr<Activity>>& Activities() { return _activities; }
    const SlotSet<Ptr<Activity>>& Activities() const { return _activities; }
    const List<Ptr<GraphArc>>& CurrentArcs() const { return _currentArcs; }
    List<Symbol> sortedCurrentArcIds() const;
    List<Symbol> sortedActivityIds() const;

    /// Sets the device down at a place.
    void UpdateCurrentPosition(const CpnLocation& location, Symbol placeId);
    /// Sets the device down where its first activity begins.
    void SetInitialLocation();
    /// The station at which, or at whose port, the device stands.
    Ptr<Station> GetStayStation() const;
    /// Absent while the device is nowhere on a layout.
    virtual Symbol GetCurrentLayoutId() const;
    /// The point of its move that it passed last and the one it heads for, while it is between them and its work
    /// point is empty; none while it stands at a point or has no move.
    std::optional<std::pair<Symbol, Symbol>> StretchBetween() const;

    /// Completes the device's clone once the new model has its activities.
    void CloneTargetActivities(CpnModel& model, Device& clone) const;
    List<Ptr<GraphArc>> CloneCurrentArcs(CpnModel& model, Ptr<engine::AgentInfo> clonedAgentInfo) const;

    // ---- The sub-net and its ties to others (device_net.cpp)

    Ptr<CpnPlace> LoadPartPlace() const override { return Places()[PLACE_HOLD]; }
    Ptr<CpnPlace> UnloadPartPlace() const override { return Places()[PLACE_UNHOLD]; }
    Ptr<CpnTransition> ReceiveTransition() const override { return Transitions()[TRANS_RECEIVE]; }
    Ptr<CpnTransition> SwitchTransition() const override { return Transitions()[TRANS_SWITCH]; }
    Ptr<CpnTransition> MasterWorkTransition() const { return Transitions()[TRANS_M_WORK]; }
    Ptr<CpnTransition> SlaveWorkTransition() const override { return Transitions()[TRANS_S_WORK]; }
    Ptr<CpnTransition> LoadingTransition() const override { return Transitions()[TRANS_LOAD]; }
    Ptr<CpnTransition> UnloadingTransition() const override { return Transitions()[TRANS_UNLOAD]; }
    Ptr<CpnTransition> MoveTransition() const { return Transitions()[TRANS_MOVE]; }

    void ConnectController(CpnPlace& instructionPlace, CpnPlace& acknowledgePlace);
    /// Lets the device load, unload and work at the station. Once for each station.
    void ConnectToStation(Station& station);

    // ---- Status and its records (device_status.cpp)

    DeviceStatusCode DeviceStatus() const { return _deviceState; }
    bool IsWorking() const { return _deviceState == DeviceStatusCode::Working; }
    bool IsMoving() const { return _deviceState == DeviceStatusCode::Moving; }
    bool IsIdling() const { return _deviceState == DeviceStatusCode::Idling; }
    bool IsResting() const { return _deviceState == DeviceStatusCode::Resting; }
    bool IsOutOfHours() const { return _deviceState == DeviceStatusCode::OutOfHours; }
    bool IsMaintenance() const { return _deviceState == DeviceStatusCode::Maintenance; }
    bool IsDayOff() const { return _deviceState == DeviceStatusCode::DayOff; }

    /// An incidental process counts as maintenance. A work that goes on after an interruption counts no new execution.
    void StartWorking(double now, Symbol processId, bool beginsExecution);
    /// A maintenance that goes on after a break of the device counts no new execution.
    void StartMaintenance(double now, Symbol attribute, bool beginsExecution = true);
    void StartIdling(double now);
    void StartMoving(double now);
    void StartLoading(double now);
    void StartUnloading(double now);
    void StartResting(double now);
    /// Goes out of hours.
    void FinishWorkTime(double now);
    void StartDayOff(double now);
    /// Enters an off-duty status. False for any other status, and when the device is in it already.
    bool TrySetStopStatus(DeviceStatusCode status, double now);
    /// Closes the status record at the end of the run.
    void SetLastStatus(double now);

    /// Has the transition's post-guard run again, once, when the device next enters the status.
    void WaitFinishFiringUntilStartStatus(CpnTransition& waiter, DeviceStatusCode status);
    void CallBackWaitPreGuardTransitions(DeviceStatusCode status);
    void CallBackWaitPstGuardTransitions(DeviceStatusCode status);

    /// Playback records that wait for the status writer.
    List<models::DynamicItemLog>& DynamicItemLogs() { return _dynamicItemLogs; }
    /// A playback record, unless position, heading, place and status are as last recorded.
    std::optional<models::DynamicItemLog> TryCreateDynamicItemLogIfRequired();
    /// The device's key in cost and result tables: "group.name(id)".
    std::string DeviceKey() const;
    /// Adds the device's working time to sums[0] and counts the device in sums[1].
    void CalculateBaseResultOpRate(double endTime, std::array<double, 2>& sums) const;

    // ---- From commands to operations (device_commands.cpp)

    /// What the device is carrying out; empty between instructions.
    Ptr<CommandInfo> SelectedCommandInfo() const;
    const Ref<Operation>& Task() const { return _task; }
    /// The position of the next command among those of the activity.
    int CmndIterator() const { return _cmndItr; }

    // ---- Receiving, starting and releasing; work at a station (device_switch.cpp)

    CpnGuardCode ReceiveGuard(CpnTransition& transition, double now);
    CpnGuardCode SelectGuard(CpnTransition& transition, double now);
    CpnGuardCode ReleaseGuard(CpnTransition& transition, double now);
    CpnGuardCode PostReleaseGuard(CpnTransition& transition, double now);
    CpnGuardCode MasterWorkGuard(CpnTransition& transition, double now);
    CpnGuardCode PostMasterWorkGuard(CpnTransition& transition, double now);
    CpnGuardCode SlaveWorkGuard(CpnTransition& transition, double now);
    CpnGuardCode PostSlaveWorkGuard(CpnTransition& transition, double now);

    Ptr<CpnInpArc> GetFromMasterWorkReleaseDevPlace(CpnTransition& transition, Symbol workPlaceId) const;
    Ptr<CpnOutArc> GetToSlaveWorkGrabDevPlace(CpnTransition& transition, Symbol workPlaceId) const;
    Ptr<CpnInpArc> GetFromSlaveWorkReleaseDevPlace(CpnTransition& transition, Symbol workPlaceId) const;
    /// Has the transition evaluated again when a station that lacks parts or room for the activity changes.
    void WaitPushCondition(CpnTransition& waiter, Activity& activity);
    /// Has the station of a freshly dispatched activity look again at a set-up device that waits there.
    void EvaluateOutputTransition();

    // ---- Jobs and sequences (device_jobs.cpp)

    /// Forgets the job, the position in the activity and the parts chosen for it.
    void InitializeParam();
    Symbol JobId() const { return _jobId; }
    int JobIterator() const { return _jobItr; }
    /// How often in a row the current step of the sequence or job has been done.
    int ExecCount() const;
    /// The activity that was last counted or left unfinished.
    Ptr<Activity> PreviouseActivity() const { return _preActivity; }
    DeviceSuspendStatus& SuspendStatus() { return _suspendStatus; }

    Ptr<ActSequencer> Sequencer() const { return _sequencer; }
    bool HasSequencer() const;
    /// Puts the activity into the device's sequence once for each entry "SQ,order,count".
    void SetSequence(Activity& activity, Symbol deviceName, const List<std::string>& entries);
    /// Counts a selection, so that one instant sees at most one round of the sequence.
    void SetSequenceParam(double now);
    bool IsCompletedSelectSequence(double now) const;
    Ptr<Activity> GetInitialSequence() const;
    Ptr<const ActFactor> GetItrSequence() const;
    Ptr<const ActFactor> GetNextSequence() const;

    /// False while another activity holds the device suspended.
    bool IsSelectableSequence(const Activity& activity) { return !IsSuspendingOtherActivity(activity); }
    /// A device that follows a job may take only the job's current step.
    bool IsSelectableJobActivity(const Activity& activity) const;
    /// Whether the job or sequence makes the device wait for its activity rather than skip it.
    bool IsChargedForcedActivity() const;
    bool IsPausedActivity(const Activity& activity) const;
    bool IsSuspendingOtherActivity(const Activity& activity);
    /// Counts an execution, unless the device leaves the activity suspended. Without `suspending` the activity tells.
    void UpdateActivityExecCount(Activity& activity, int unitIndex, std::optional<bool> suspending = {});

    /// Both continue from where the other device had to stop.
    void TakeOverActivity(Activity& activity, Device& other);
    void TakeOverMasterWorkActivity(Device& other);

    // ---- Breaks and off-line set-ups (device_breaks.cpp). A time of -1 is none.

    void ChangeToSuspended() { _isSuspended = true; }
    /// `nextChange` receives the end of the calendar's current period.
    bool IsInDowntime(double now, double& nextChange) const;
    /// Whether the device leaves the work unit now. If it stays, `nextCheck` is lowered to when to ask again.
    bool IsBreakTarget(Symbol stationId, const WorkInfo& work, int unitIndex, double now, Ptr<WorkUnit> unit,
                       double& nextCheck);
    /// The next stop at which work under the finish mode is broken off.
    double GetSuspendBreakTime(double now, FinishMode mode) const;
    /// When work that the device starts now must be over.
    double GetTerminateBeforeEndtimeModeBreakTime(double now, const Activity& activity) const;
    /// Whether work started now is over before the device's and the station's stops that it may not run into.
    bool IsSatisfyGroupFinishMode(const Activity& activity, double workTime, double stationStopTime, double now) const;

    void StartOffLineSetup(double now, Symbol unused = {});
    /// Unless `reset`, the time spent is kept towards the rest of the set-up.
    void EndOffLineSetupTime(double now, bool reset);
    bool IsRequiredSuspendOffLineSetup(double now, double& nextChange) const;

    // ---- Loading and unloading (device_loading.cpp)

    virtual CpnGuardCode LoadGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode PostLoadGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode UnloadGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode PostUnloadGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode FinishUnloadGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode PostFinishUnloadGuard(CpnTransition& transition, double now);

    /// The parts set aside for the device to fetch.
    TokenList& LoadTargets() { return _loadTargets; }
    /// Sets parts aside for a freshly dispatched activity, unless the device follows a sequence.
    void SelectLoadPartTokens(Activity& activity);
    Ptr<CpnInpArc> SelectLoadStationInpArc(const List<Ptr<CpnInpArc>>& arcs, Symbol loadPlaceId) const;
    /// The next part to load. It is routed to its destination and counted in `loaded`.
    Ref<CpnToken> SearchLoadPart(CpnPlace& place, Symbol preProcId, Symbol postProcId, const List<Ref<Work>>& works,
                                 PartCounts& loaded);
    Ref<CpnToken> SelectUnRoutedLoadTarget(CpnPlace& place, Symbol preProcId, Symbol postProcId, Symbol partId,
                                           Station& destination);
    Ref<CpnToken> SelectRoutedLoadTarget(CpnPlace& place, Symbol partId, CpnTransition& routedTo) const;
    /// The next carried part that is bound for the place. It is counted in `unloaded`.
    Ref<CpnToken> SearchUnLoadPart(CpnPlace& hold, Symbol loadPlaceId, const List<Ref<Work>>& works,
                                   PartCounts& unloaded) const;
    bool IsSelectedFixedQuantityTransfer() const;
    bool IsRequiredCompleteLoading() const;

    // ---- Moving (device_moving.cpp)

    /// One firing covers the whole move: the post-guard runs at the end of every segment.
    virtual CpnGuardCode MoveGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode PostMoveGuard(CpnTransition& transition, double now);
    /// Brings the location of a moving device up to date.
    virtual void EvaluateLocation(double now);
    void WaitUntilStopMoving(CpnTransition& waiter);

protected:
    /// Size, in the model's unit of length, and speed, in metres per second.
    Device(Symbol id, Symbol name, Symbol outputId, double speed, double width, double length, double x, double y,
           Ptr<engine::AgentInfo> agentInfo, ElementType type, CpnModel& model);
    /// The source's state in another model, without the operation in hand, the activities and the sequence.
    Device(const Device& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken);

    /// Its agent's own graph if there is one, else the model's.
    PathManager& pathGraph() const;
    /// None for an empty id, and for a place off the graph.
    Ptr<GraphNode> graphNode(Symbol id) const;
    Symbol layoutIdOf(Symbol placeId) const;

    void BuildNet() override { createCpnElements(Type()); }
    const GuardTable& Guards() const override;
    virtual void createCpnElements(ElementType type);
    /// The places, transitions and ordinary arcs that every kind of device with a sub-net has, for a kind that adds
    /// more.
    void createCommonNet(int partCapacity);
    void createTokens(ElementType type);
    virtual void connectLoadStation(Station& station);

    /// Queues the operations of the next command.
    virtual void parseCommand(WorkType type, Symbol preProcId, Symbol postProcId, int unitIndex,
                              const Commands& commands);
    /// A move that holds only its starting point, where the device stands.
    Ref<MoveViaOperation> beginMove(Symbol goalPlaceId) const;
    bool isPresentPosition(Ptr<const CpnLocation> location, Symbol placeId) const;
    bool isRequiredMoveOperation(const DeviceCommand& command, const List<Symbol>& viaPoints) const;
    bool isTransportWorkPlace(const DeviceCommand& command, Symbol placeId, const List<Symbol>& viaPoints) const;
    bool isEnableFinishSlaveWork(double now, CommandInfo& command);
    void proceedJobItr();

    TransitionSet& getWaitStatePstGuardTransitions(DeviceStatusCode status);
    void outputToStatusBuffer(double now);
    void createDeviceString(int number, std::string_view text, std::string& lines) const;

    /// Notes a part as picked up, for the history and the costs.
    void recordLoading(CpnToken& part, double now);
    /// Lets the station's other activities see what is left there.
    void announceLoadingAtStation();
    void endLoadOperation(double now);

    /// The device leaves the node, and whatever else it held, for the arc.
    void updateDeviceOnArc(Ptr<GraphArc> arc, Symbol nodeId, bool update);
    /// The device stands at the node, which blocks every arc that touches it.
    void updateDeviceOnNode(Symbol nodeId, bool update);
    void updateAngle();
    /// Sets off along the current segment. Unless `updateArc`, the device is not entered on the segment's arc.
    void enterSegment(double now, bool updateArc);
    void reachNextPoint(double now);
    /// Puts the device on the current segment, `behind` from its start and `ahead` from its end, in any one measure.
    void locateOnSegment(double behind, double ahead);
    void endMove(double now);

    int _bufferSize = 0;
    Ref<CpnLocation> _loc;
    double _width;
    double _length;
    double _loc_time = 0.0; ///< When the location was last brought up to date.
    double _speed;
    double _angle = 0.0;
    double _rate = 1.0;
    Ptr<engine::AgentInfo> _agentInfo;
    Ref<CpnToken> _deviceToken;

    DeviceStatusCode _deviceState = DeviceStatusCode::Working;
    CallbackTable<DeviceStatusCode> _callbackPreGuards;
    CallbackTable<DeviceStatusCode> _callbackPstGuards;

    int _cmndItr = 0;
    List<Ref<Operation>> _operations;
    Ref<Operation> _task;
    // The task again, by its kind. Each is dropped when its own part of the work is over.
    Ref<MoveViaOperation> _moveOperation;
    Ref<WorkOperation> _workOperation;
    Ref<LoadOperation> _loadOperation;

    TokenList _loadTargets;
    /// The parts handled so far by the load or unload in hand.
    PartCounts _loadedWorks;
    /// The transport's start time has been used up and must be moved on.
    bool _bUpdate = false;

private:
    Device(const Device& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken,
           const Ref<CpnLocation>& location);

    Symbol agentId() const;
    List<Symbol> pathBetween(Symbol fromId, Symbol toId) const;
    Ref<CpnLocation> locationOf(Symbol placeId) const;
    Activity& selectedActivity() const;
    Ptr<Station> stationOfFirstCommand() const;

    Symbol tieName(const PremiseElement& other, std::string_view suffix) const;
    /// The names of the two arcs that lend the idle token to a station and take it back.
    struct WorkPlaceArcs
    {
        std::string_view Arrived;
        std::string_view Release;
    };
    void connectWorkPlaces(const Station& station, const WorkPlaceArcs& names, CpnPlace& grab, CpnPlace& release,
                           int workTransition);
    void connectSetupWorkStation(Station& station);
    void connectServiceStation(WorkStation& station);

    static DeviceStatusCode convertToDeviceStatusCode(StopCode code);
    void setStatus(DeviceStatusCode status, double now);
    bool changeStatus(DeviceStatusCode status, double now);
    void recordStatus(double now, Symbol placeId, Symbol processId = {}, Symbol attribute = {}, bool counted = true);
    void goOffDuty(DeviceStatusCode status, double now);
    void startHandling(DeviceStatusCode status, double now);
    void callBackWaiters();

    Ref<Operation> getOperation();
    bool hasCommandsLeft(const Activity& activity) const;
    void setMoveOperation(WorkType type, const DeviceCommand& command, Ptr<const DeviceCommand> next);
    Ref<MoveViaOperation> planMove(WorkType type, const DeviceCommand& command, Ptr<const DeviceCommand> next) const;
    Ref<MoveViaOperation> planTransportMove(const DeviceCommand& command, Ptr<const DeviceCommand> next) const;
    Ref<MoveViaOperation> planMoveToWork(const DeviceCommand& command) const;
    void setPolyLine(const List<Symbol>& viaPoints, std::optional<double> transferTime, MoveViaOperation& move) const;
    void setMoveViaPoints(const List<Symbol>& points, std::optional<double> transferTime, MoveViaOperation& move) const;

    CpnGuardCode startTask(CpnTransition& transition, double now);
    CpnGuardCode startLoadIfAllowed(CpnTransition& transition, double now);
    CpnGuardCode lendToStation(CpnTransition& transition, double now);
    CpnGuardCode takeBackFromStation(CpnTransition& transition, double now);
    Ptr<CpnOutArc> getToMasterWorkGrabDevPlace(CpnTransition& transition, Symbol workPlaceId) const;
    void isEnableLoading(double now, std::optional<bool>& decision);
    void waitUntilStopStartTime(CpnTransition& waiter, double now);
    void waitTransferCauseCondition(CpnTransition& waiter, double now);

    bool isEnableFinishCmnd(CommandInfo& command, double now);
    bool isEnableFinishTranfer(double now, CommandInfo& command);
    bool isFinishedCmnds(double now, CommandInfo& command);
    bool takeJobStep(const JobFactor& step, double now, CommandInfo& command, std::optional<bool>& decision);
    void updateTargetJobActivity(double now, CommandInfo& command, std::optional<bool>& decision);
    void selectTargetJob(const Activity& activity, Symbol& jobId, int& step) const;
    void updateTargetSequencer(double now, CommandInfo& command, std::optional<bool>& decision);
    bool isFinishedPreSequence(double now, std::optional<bool>& decision);
    void chargeWith(Activity& activity, CommandInfo& command);
    const JobFactor& currentJobStep() const;
    bool followsSequenceOrJob() const { return HasSequencer() || !_jobId.IsEmpty(); }

    bool isOffDutyAt(double now) const;
    void suspendOn(Activity& activity, int unitIndex, FinishMode mode);
    void leaveForBreak(const CommandInfo& command, double now);
    void updateSuspendedActivityIfExist(double now);
    bool canGoOnWorking(const WorkInfo& work, int unitIndex, double now, Ptr<WorkUnit> unit) const;
    bool hasWorkLeft(Symbol stationId, const WorkInfo& work) const;
    bool isSatisfyStationBreakTimeFinishMode(double now, double end, double limit) const;

    bool mustWaitForParts() const;
    Ref<CpnToken> getLoadPartOnPlace(const CpnPlace& place);
    Ref<CpnToken> getLoadPart(CpnPlace& place, Symbol preProcId, Symbol postProcId, const Work& work);

    void occupyArc(GraphArc& arc);
    void removeOnArcIds();

    PreStatus _preStatus;
    List<models::DynamicItemLog> _dynamicItemLogs;
    /// An arc may be listed twice.
    List<Ptr<GraphArc>> _currentArcs;

    Symbol _cmndId;
    SlotSet<Ptr<Activity>> _activities;
    Ref<ActSequencer> _sequencer;
    Symbol _jobId;
    int _jobItr = 0;
    Ptr<Activity> _preActivity;
    /// Executions in a row of `_preActivity`, which for a job is its current step.
    int _execCount = 0;
    DeviceSuspendStatus _suspendStatus;
    /// True: load. False: wait until loading is allowed. No value: there is nothing to load.
    std::optional<bool> _isEnableAct;
    /// The transport was cut off at a stop, so its via points are no longer followed.
    bool _isEndedMoving = false;
    bool _isSuspended = false;
    /// The places by which the device was last to be taken back from a station, and their arcs to the transition,
    /// with what they were found for: a station's places and their arcs stay as they are through a run, and the
    /// look-up is asked at every change of the place. A service hands the device back by one place; a set-up by the
    /// first of two that holds a token, the one for attaching a part or the one for releasing it, which may change
    /// from one set-up to the next.
    struct TakeBackWays
    {
        struct Way
        {
            Ptr<CpnPlace> Place;
            Ptr<CpnInpArc> Arc;
        };
        Ptr<const CpnTransition> Transition;
        Symbol WorkPlaceId;
        bool FromSetup = false;
        std::array<Way, 2> Ways;
    };
    /// The arc by which the device is taken back from the work place, or none.
    Ptr<CpnInpArc> takeBackArc(CpnTransition& transition, Symbol workPlaceId, bool fromSetup);
    TakeBackWays _takeBackWays;
};

} // namespace quorvik::engine
