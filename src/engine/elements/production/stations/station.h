#pragma once

#include "base/index_slot_set.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/orders/work_prohibited_time.h"
#include "engine/elements/production/stations/buffer.h"
#include "engine/elements/production/stations/pre_status.h"
#include "engine/elements/production/stations/station_status_code.h"
#include "engine/elements/production/stations/station_target_looks.h"
#include "engine/elements/production/stations/station_types.h"
#include "engine/elements/production/work_units/selection_types.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/kernel/queue_list.h"
#include "engine/model/premise_element.h"
#include "engine/plugins/contracts/i_station.h"
#include "engine/plugins/contracts/plug_in_codes.h"
#include "models/results/exec_mode.h"
#include "models/results/status_names.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::models {
struct ProcessBaseInfo;
struct StaticItemLog;
struct StationInfo;
} // namespace quorvik::models

namespace quorvik::engine {

class Activity;
class AgentAction;
class AgentUnit;
class Assignment;
class BRBOM;
class CommandInfo;
class Device;
class KanbanUnit;
class OrderWorkPlan;
class PBOM;
class PLAN;
class Part;
class PartInfo;
class PbomNode;
class Placement;
class PrdInstruction;
class PrdPlan;
class ProductionAdjuster;
class Routing;
class RoutingControl;
class Schedule;
class SelectCondition;
class ToolSetting;
class WorkPlan;
class WorkUnit;
struct Goal;
struct Work;
struct WorkInfo;

/// A place on the floor where parts are received, worked on and sent on.
///
/// This base holds what work stations and station sets share: the buffer, the routing tables, the choice of the next
/// process and order, and the guards that move parts in and out. Each kind builds its own sub-net, and the shared code
/// reaches it through the virtual place and transition accessors.
///
/// Many queries write as they answer (they refresh target orders, log waits, announce unloads). Those are not const.
class Station : public PremiseElement, public IStation
{
public:
    using Parts = List<Ref<Part>>;
    using Works = List<Ref<Work>>;
    using TokenList = List<Ref<CpnToken>>;
    using TokenSet = SlotSet<Ref<CpnToken>>;
    using ProcessPairTable = SlotMap<Symbol, List<ProcessPair>>;
    /// Per station id, the kinds of task for which a dispatcher already watches the station.
    using ConnectedTasks = SlotMap<Symbol, SlotSet<TaskCode>>;
    template <class T>
    using SortedView = List<std::pair<Symbol, T>>;
    /// The work that the status log shows a station at: its product and its process.
    struct StatusWork
    {
        Symbol Product;
        Symbol Process;
        /// False where the station tells nothing of its work.
        bool IsTold = false;
    };

    /// (x, y) is the centre. A negative buffer size is unlimited.
    Station(Symbol id, Symbol name, Symbol layoutId, Symbol outputId, int totalSize, int inputSize, int outputSize,
            double x, double y, double width, double depth, CpnModel& model);
    ~Station() override;

    // ---- The station itself (station.cpp)

    Symbol Id() const final { return PremiseElement::Id(); }
    Symbol LayoutId() const { return _layoutId; }
    const Ref<CpnLocation>& Location() const { return _loc; }
    /// Width and depth.
    const std::array<double, 2>& Size() const { return _size; }
    engine::Buffer& Buffer() { return _buffer; }
    const engine::Buffer& Buffer() const { return _buffer; }
    /// Reading the counter advances it.
    int ExecutedCount() { return _executedCount++; }
    double WorkVolume() const { return _workVolume; }
    void SetWorkVolume(double volume) { _workVolume = volume; }

    /// True for the station's own id and for those of its ports.
    bool IsWorkPlace(Symbol id) const override;
    const SlotSet<Symbol>& PortIds() const { return _portIds; }
    void AddPortId(Symbol portId);
    /// The output ids of the ports, sorted.
    List<Symbol> CreatePortIds() const;

    SlotSet<Ptr<Activity>>& Activities() { return _activities; }
    const SlotSet<Ptr<Activity>>& Activities() const { return _activities; }
    const List<Ptr<AgentUnit>>& AgentUnits() const { return _agentUnits; }
    void AddMappedAgent(AgentUnit& unit);

    Ptr<Device> SetupDevice() const { return _setupDevice; }
    void RegisterSetupWorkCharger(Device& device) { _setupDevice = device; }
    bool HasSetupWorkCharger() const { return static_cast<bool>(_setupDevice); }
    void ClearSetupWorkCharger() { _setupDevice = nullptr; }

    /// The parts in the station and those on their way to it.
    List<Ref<IToken>> Tokens() const override;

    /// Gives the station's clone its schedule, routing controls, activities and target processes.
    void TakeOverActivity(CpnModel& model, Station& clone) const;

    // ---- What the kinds of station supply

    virtual bool HasWorkedStatus() const { return true; }
    virtual bool IsWorking() const { return true; }
    virtual bool IsEnableStartWorking() const { return true; }
    virtual Ptr<CpnPlace> AttachPartGrabDevicePlace() const { return nullptr; }
    virtual Ptr<CpnPlace> ReleasePartGrabDevicePlace() const { return nullptr; }
    virtual Ptr<CpnPlace> AttachPartReleaseDevicePlace() const { return nullptr; }
    virtual Ptr<CpnPlace> ReleasePartReleaseDevicePlace() const { return nullptr; }
    virtual Ptr<CpnTransition> WorkingTransition() const { return nullptr; }
    /// Empty for a station that has none.
    virtual const List<Ptr<WorkUnit>>& WorkUnits() const;
    /// Adds the works under way that are counted as made already: those in their last stretch, or all of them where
    /// every work is counted as it starts.
    virtual void CollectCountedWorksUnderWay(List<WorkUnderWay>& works) const;
    /// The units that have chosen the process and not yet begun it.
    virtual int CountSelectProcessUnits(Symbol /*processId*/) const { return 0; }
    /// The other units that are setting up for the process.
    virtual int CountSelectStartUpIncProcessUnits(Symbol /*processId*/, int /*exceptUnitIndex*/) const { return 0; }
    /// The fewest set-ups that a unit would need to change over to the process.
    virtual int CountRequiredSetupCount(Symbol /*processId*/) { return 0; }
    virtual void AddPkUnitControlArc(CpnPlace& /*kanbanPlace*/) {}
    virtual bool IsWorkingTargetProcess(Symbol /*processId*/) const { return true; }
    /// The StationStatusCode as a number. `work` receives the product and the process of the work under way, both
    /// empty while none is.
    virtual int GetCurrentStatus(StatusWork& /*work*/) const { return -1; }
    /// Has whatever chooses the next work look again.
    virtual void addSetProcTransToEvaluateTrans() {}
    /// The index of the unit that waits for a device of the activity, or -1.
    virtual int GetWaitDeviceUnitIndex(Activity& /*activity*/, double /*now*/) { return 0; }
    virtual ActivityStatusCode GetActivityStatusCode(Symbol processId, Ptr<Placement> placement, double now) const;
    virtual bool HasIdlingWorkUnit(Ptr<WorkUnit> /*except*/) const { return true; }
    virtual double SummaryWorkTime() const { return 0.0; }

    // ---- Having a transition evaluated again when something happens here (station_waits.cpp)

    virtual void WaitUntilEndWorking(CpnTransition& waiter);
    virtual void WaitUntilChangeFrontBuffer(CpnTransition& waiter);
    virtual void WaitUntilStartWorking(CpnTransition& /*waiter*/) {}
    virtual void WaitUntilFinishStopTime(CpnTransition& /*waiter*/) {}
    void WaitUntilChangeBackBuffer(CpnTransition& waiter);
    void WaitUntilChangeInventory(CpnTransition& waiter);
    /// When parts leave, are routed or are worked: whenever room may have come free.
    void WaitUntilRouting(CpnTransition& waiter);
    void WaitUntilSelectTargetProcess(CpnTransition& waiter);
    void WaitNextOrderTopProcess(CpnTransition& waiter, int orderIndex);
    void WaitUntilStationWakeupTime(CpnTransition& waiter, double now);
    /// Returns the end of the working period that it waits for, or NO_TIME.
    double WaitUntilStopStartTime(CpnTransition& waiter, double now);
    void WaitUntilExecuteNextOrderWorkPlan(CpnTransition& waiter);
    void WaitUntilInitTimeOfProductionAdjuster(CpnTransition& waiter, double now);

    // ---- Receiving, routing and shipping (station_part_flow.cpp)

    CpnGuardCode ReceivingGuard(CpnTransition& transition, double now);
    CpnGuardCode PostReceivingGuard(CpnTransition& transition, double now);
    virtual CpnGuardCode RoutingGuard(CpnTransition& transition, double now);
    CpnGuardCode ShippingGuard(CpnTransition& transition, double now);
    CpnGuardCode PostShippingGuard(CpnTransition& transition, double now);

    /// Charges a part that lies elsewhere to this station, unless it has a destination already.
    void AddRoutedPart(CpnToken& token);
    /// Sends a finished product into the sink.
    bool TryAddTagetsAsFinishProduct(CpnToken& token, CpnTransition& routing, double now);
    /// Counts a final part as production.
    void UpdateFinishProduction(CpnToken& token, double now);
    /// Hands a part that no device or agent will fetch to the transport tunnel.
    void FinishPreparingStartMoving(CpnToken& token);
    /// Whether a worked part could move on now.
    bool HasEnableRoutingParts() const { return FindLeavingPart() != nullptr; }
    /// The first worked part that could move on now, or none.
    const CpnToken* FindLeavingPart() const;
    /// Whether the part still lies among the worked parts and could move on now. It is only compared with them, so
    /// it may be one that has gone since.
    bool MayStillLeave(const CpnToken* part) const;

    // ---- Devices and off-line set-ups (station_devices.cpp)

    CpnGuardCode GrabDeviceGuard(CpnTransition& transition, double now);
    CpnGuardCode ReleaseDeviceGuard(CpnTransition& transition, double now);
    CpnGuardCode BreakDeviceGuard(CpnTransition& transition, double now);
    CpnGuardCode OffLineSetupPartGuard(CpnTransition& transition, double now);
    CpnGuardCode PostOffLineSetupPartGuard(CpnTransition& transition, double now);

    /// Lets a dispatcher's transition watch the places that matter to a kind of task, once per station and task; for
    /// slave work once per place, since work and maintenance watch different places of the units.
    void ConnectControlArc(Symbol activityId, TaskCode task, CauseType cause, CpnTransition& transition,
                           ConnectedTasks& connected);
    Ptr<CpnPlace> GetReleasedDeviceSetupPlace() const;
    Ptr<CpnPlace> GetWaitDeviceSetupPlace(Symbol activityId) const;
    void RegisterPartSetupActivityId(const List<Symbol>& partIds, Symbol activityId);

    // ---- Target processes and orders (station_targets.cpp)

    void SetTargetProcess(Symbol processId, int orderIndex);
    /// Makes targets of the processes that take a part that has just come in.
    void SetStationTargetProcess(CpnToken& token);
    /// The order that the station serves with a part of the order `orderIndex` taken by the process: a lot's own, where
    /// the station is in charge of it for the process, else the one that the plan has it take up next (-1 for none).
    int OrderServedFor(Symbol processId, int orderIndex) const;
    void SetInitialTargetProcess(Symbol processId);
    /// Called when a work on the process has been done.
    void UpdateTargetProcess(Symbol processId, Ptr<WorkUnit> unit);
    bool HasTargetProcIds() const { return _filledTargets > 0; }
    /// Whether the bill of materials gives the station any process.
    bool HasRelatedProcesses() const { return !relatedProcesses().IsEmpty(); }
    /// Whether SelectRequireProcess, having offered `offered` processes, offered every target process, so that it
    /// logged no refusal, and follows no order book's turns.
    bool OffersEveryTarget(int offered) const
    {
        return _behaviorPoProcIds.IsEmpty() && _targetProcIds.Count() == offered;
    }
    void AddBehaviorPoProcessId(Symbol processId);

    /// Appends the target processes that may be selected now, and lowers `orderIndex` to the earliest order that a
    /// first process among them serves. The others are logged as waiting.
    void SelectRequireProcess(double now, int unitIndex, List<Symbol>& processIds, int& orderIndex,
                              WaitReasonCode& reason);
    /// The placement on which the unit may start the process now, or none. `choice` is written as by IsEnableProcess.
    Ptr<Placement> GetEnablePlacement(Symbol processId, double now, Ptr<OrderWorkPlan> orderWorkPlan,
                                      Ptr<WorkUnit> unit, OrderChoice& choice, WaitReasonCode& reason,
                                      bool skipInputCheck, bool withoutOrder);
    /// Whether the process may start now. `choice` receives the order it would serve and is left alone otherwise.
    bool IsEnableProcess(Symbol processId, double now, Ptr<WorkUnit> unit, Ptr<OrderWorkPlan> orderWorkPlan,
                         OrderChoice& choice, WaitReasonCode& reason, bool skipInputCheck, bool withoutOrder);
    /// Finds the earliest target order of the process that can be served, starting from the order in `choice`.
    bool SelectTargetOrder(Symbol processId, int unitIndex, OrderChoice& choice, WaitReasonCode& reason,
                           bool skipInputCheck);

    // ---- Kanban orders and production limits (station_production_control.cpp)

    SlotMap<Symbol, Ptr<KanbanUnit>>& KanbanUnitTable() { return _kanbanUnitTable; }
    void SetProductionKanbanPostUnit(Symbol processId, KanbanUnit& unit);
    /// A work on the process is done, making `made` units of it.
    void UpdateKanbanSystemUnitOrder(Symbol processId, int made = 1);
    /// Sets, rather than adds to, the number of works that kanbans call for.
    void AddRequireOrderProcess(PbomNode& node, int count);
    bool HasProductionOrder() const;

    const List<Ptr<ProductionAdjuster>>& ProductionAdjusters() const { return _productionAdjusters; }
    void AddProductionAdjuster(ProductionAdjuster& adjuster);
    /// Asked at every choice of a unit and look of a routing; most stations have no adjuster.
    bool HasProductionCapacity(Symbol processId) const
    {
        return _productionAdjusters.IsEmpty() || adjustersLetProduce(processId);
    }
    /// Negative when unlimited.
    int GetProductionCapacity(Symbol processId) const;
    void UpdateProductionOfProductionAdjuster(Symbol processId);

    // ---- Ranking candidates; the smaller value is preferred (station_ranking.cpp)

    /// Makes the candidate the new best if it ranks higher. Its selection values are stored in the placement.
    void CompareProcess(Symbol processId, Placement& placement, Ptr<ToolSetting> tools, Symbol loadCtrlId,
                        BestProcess& best);
    /// Whether the candidate beats the best so far.
    bool IsTargetProcess(Symbol processId, Placement& placement, Symbol bestProcessId, Placement& bestPlacement);
    /// No value unless the selection has the priority key.
    std::optional<bool> IsPrecededProcess(Symbol processId, const SelectCondition& selection) const;
    /// How many works the parts at hand allow; -1 for a process that needs none.
    int GetProcEnableCount(Symbol processId) const;
    int GetEnableCount(const Parts& parts) const;
    /// The value of a selection key for a work unit's candidate.
    double CalcConditionValue(Symbol processId, Placement& placement, SelectType key, Ptr<ToolSetting> tools);
    /// The value of a selection key for a device's activity.
    double CalcConditionValue(Symbol processId, Symbol partId, Placement& placement, SelectType key);
    double GetFirstInputValue(Symbol processId, bool working) const;
    int GetStockValue(Symbol processId) const;
    /// The number of complete input sets here or on their way; -1 when none of the inputs is.
    int GetInputPartsMinRate(Symbol processId) const;
    /// Keeps in `value` the largest (LW) or smallest (SW) amount of waiting work. A negative value is none yet.
    void CalcTransferValue(Symbol processId, SelectType key, double& value);
    void CalcTransferValue(const Works& works, SelectType key, double& value);
    std::optional<double> GetAmountOfWorkValue(const AgentAction& action, PlugInSelectType criterion);
    /// When the first part that the action or its successors would load was ready; -1 when there is none.
    double GetEarliestRoutedTime(const AgentAction& action) const;
    /// Draws uniformly from {mean, half-width}, never zero or less unless the mean is.
    static double CalculateCycleTime(const List<double>& meanAndHalfWidth);

    // ---- The parts of a work (station_work_parts.cpp)

    /// More pieces than this made in one step are a typing error, and would hold the run in that step for hours.
    static constexpr int MOST_PIECES_AT_ONCE = 1'000'000;
    /// How many pieces brought in at once are made between two looks at a cancellation.
    static constexpr int PIECES_BETWEEN_CANCELLATION_LOOKS = 1024;

    bool IsSatisfiedRequiredInputParts(Symbol processId, int unitIndex, int orderIndex, double rate,
                                       WaitReasonCode& reason);
    /// The pieces of the part that came into the shop here for the order, given to this station, and serve no other.
    int CountPiecesKeptForOrder(Symbol partId, Symbol processId, int orderIndex) const;
    /// Whether every part that a work of the process brings in itself fits in the buffer now.
    bool HasRoomToBringInNow(Symbol processId, double rate) const;
    /// Binds the input parts to a starting work, creating those of a first process.
    void GetProcessParam(double now, WorkInfo& work);
    /// A ".USE" process lasts as long as its first part says.
    void OverWriteByDefinedCycleTime(double executedTime, WorkInfo& work) const;
    void UpdateTokensStatus(WorkInfo& work, double now, TokenWorkState status, bool isStart);
    /// Turns the inputs of a finished work into its outputs: new tokens if `create`, else the inputs themselves.
    /// When the caller has `preparedTokens`, those are the outputs, together with new tokens for `remainingParts`.
    void ConvertInputsToOutputs(CpnInpArc& inArc, CpnOutArc& outArc, double now, bool create,
                                const Parts& remainingParts, TokenList& preparedTokens, WorkInfo& work,
                                Ptr<TokenSet> attached);
    /// Releases the parts of an order when its input plan falls due.
    void InputPlanParts(Symbol processId, const Parts& parts, double requirement, double now, int orderIndex,
                        Symbol orderId, bool isRush);
    /// Brings into the shop, at its release, the pieces of a lot that the stations draw from as they need them. They
    /// stand here, in no place, until a station takes them in (`TakeInPlannedParts`).
    List<Ref<CpnToken>> MakePlannedParts(Symbol processId, const Part& part, int pieces, double now, int orderIndex,
                                         Symbol orderId, bool isRush);
    /// Takes in pieces of a drawn lot, which keep the time at which the lot was released.
    void TakeInPlannedParts(Symbol processId, const List<Ref<CpnToken>>& pieces, int orderIndex);

    // ---- Routing tables and route choice (station_routing.cpp)

    void RegisterRelatedPart(Symbol processId);
    /// Throws unless all or none of the placements select by sequence.
    void CheckSequencer() const;
    RoutingControl& CreateRoutingControlIfNA(Symbol processId);
    /// Asked for nearly every part that is routed, comes in or leaves, mostly of the process asked about last.
    Ptr<RoutingControl> GetRoutingControl(Symbol processId) const
    {
        if (_knownControl.Control && _knownControl.ProcessId == processId)
            return _knownControl.Control;
        return findRoutingControl(processId);
    }
    void AddOutputPartRouting(Symbol processId, Symbol nextProcessId);
    /// Drops the routings to the given processes, which have a transport of their own, and sends the rest through the
    /// tunnel.
    void ConnectStationByTunnel(Ptr<const SlotSet<Symbol>> transportedProcessIds);

    void AddRouteManager(Symbol processId, Ref<RoutingControl> control);
    /// Per next process, the goals that a part carried here for it might have been taken to, as
    /// RoutingControl::KeepsCarriedSetsWhole weighs them, with what their routings have worked out; empty until it
    /// first asks.
    SlotMap<Symbol, List<Ref<Routing>>>& CarriedSetGoals() { return _carriedSetGoals; }
    void AddInputProcPartsTable(Symbol partId, SlotSet<Symbol> processIds);
    void AddOutputProcPartsTable(Symbol partId, SlotSet<Symbol> processIds);
    void AddInputPartsProcTable(Symbol partId, List<Symbol> processIds);
    void AddFrontProcess(Symbol partId, ProcessPair hop);
    void AddBackProcess(Symbol partId, ProcessPair hop);

    /// The station's processes that consume the part. The list stays valid as long as the station. Asked at every
    /// look at a part that comes or leaves, nearly always of a part whose list is filed already, which is inline.
    const List<Symbol>& GetInputPartProcTable(Symbol partId)
    {
        if (const auto known = _inPartProcIds.Find(partId))
            return *known;
        return fileInputPartProcTable(partId);
    }
    /// The hop of a part brought here by a transport that names none: where only one of the station's processes takes
    /// it, that settles the hop, from the process that made the part; otherwise none.
    std::optional<ProcessPair> SettledHop(const CpnToken& part);
    Ptr<const SlotSet<Symbol>> GetInpPartTaregtProcessIds(Symbol partId) const;
    Ptr<const SlotSet<Symbol>> GetPartOutputProcessIds(Symbol partId) const;
    /// The hops by which the part may leave.
    Ptr<const List<ProcessPair>> GetPartProcTable(Symbol partId) const;
    /// Whether a condition may count the part here with that counter keyword.
    bool HasRelatedPartId(std::string_view keyword, Symbol partId) const;
    bool IsRelatedProcessOutputPartId(Symbol partId) const;
    /// Adds the processes that take the first work's part.
    void SetContainsInputPartProcess(const Works& works, SlotSet<Symbol>& processIds) const;

    /// Finds another way out for a part, and books the part over to it.
    Ptr<Routing> SelectTargetTransportProcess(double now, CpnToken& token);
    Ptr<Routing> GetTargetTransportRoute(Symbol partId, Symbol processId, Symbol nextProcessId, int orderIndex,
                                         double now);
    /// Whether the part could leave on a hop other than its own. If not, `waiter` is woken when that may change.
    bool IsEnabledSelectRouting(CpnToken& token, double now, CpnTransition& waiter);
    /// Whether the part keeps to its own hop, whatever others the station has for it: where each order is worked as
    /// one batch, a part of an order. Neither a way out on another hop is then looked for, nor a wait registered.
    bool StaysWithItsOrder(const CpnToken& token) const;
    /// The same for the part's own hop. With `keepsChoice`, the goal found is kept for the routing that the firing
    /// which `waiter` starts at once chooses, and `receiving` are the routings that the part's goals were just found
    /// open and willing by (RoutingControl::HasEnableProcessRouting).
    bool HasEnablePartRouting(CpnToken& token, double now, CpnTransition& waiter, bool keepsChoice = false,
                              Ptr<const List<Ref<Routing>>> receiving = nullptr);
    /// False when the routing goes to workable stations only and this one is off duty.
    bool IsSatisfyTtwsBehavior(const Routing& routing, double now) const;
    /// True when an incomplete set of the part is here. `count` is how many sets it lags behind the other inputs.
    bool IsRequiredProcPart(Symbol processId, Symbol partId, int& count) const;
    /// Whether the order's part would take the single input place that a scheduled order needs first.
    bool HasWorkPlanConflict(Station& source, Symbol processId, int orderIndex);
    bool IsCompledPreviousProcesses(const OrderWorkPlan& plan) const;

    // ---- Handing parts to transports (station_transport.cpp)

    /// Charges waiting parts to the goals of the works and appends them to `loaded`.
    void SetWorksRouting(Symbol preProcessId, Symbol postProcessId, const Works& works, TokenList& loaded);
    /// Called on the goal station. A negative `orderIndex` is replaced by the order that the part is given.
    void SelectAsTransportMyPart(CpnToken& token, Symbol preProcessId, Symbol postProcessId, int& orderIndex);
    static int CountLoadedPart(Symbol partId, const Station& goal, const TokenList& loaded);
    bool HasRequiredTransport(Symbol partId, const Station& goal) const;
    /// Counts the parts the work could load and announces them to its goals; -1 when no goal needs any.
    int CountUnRoutedPart(Symbol preProcessId, Symbol postProcessId, const Work& work);
    int GetLoadPartMaxCount(Symbol preProcessId, Symbol postProcessId, const Works& works);
    /// True: load. False: a work is short of parts. No value: there is nothing to load.
    std::optional<bool> IsSatisfyLoadPartCount(Symbol preProcessId, Symbol postProcessId, const Works& works);
    /// The number of complete loads that wait here.
    int GetEnableLoadingCount(const Works& works);
    /// True: that many wait unrouted, of those that `isRefused` lets through. False: fewer. No value: none.
    std::optional<bool> HasEnableLoadingParts(Symbol partId, int count,
                                              const std::function<bool(const CpnToken&)>& isRefused = {}) const;
    void AddUnloadParts(Symbol partId, int count);
    void InitializeUnloadParts();
    /// Takes from the announced unloads the parts that a call with these works leaves here, so that a later call of
    /// the same round is asked room only for what the loads after this one bring.
    void LeaveUnloadParts(const Works& works);
    /// The parts of the loads announced to it, all together.
    int CountUnloadParts() const;
    /// The parts of the announced loads that a call with these works puts down here.
    int CountCallUnloadParts(const Works& works) const;
    /// Whether what a call with these works puts down of the announced unloads fits.
    bool IsSatisfyInputCapacity(const Works& works) const;
    bool HasWaitShippingPart(Symbol partId) const;
    bool IsCompletedProcess(Symbol processId) const;
    bool IsCompletedTransportAndProduction(Symbol partId) const;

    // ---- Stock; an empty part id counts all parts (station_stock.cpp)

    /// The parts charged to this station that have not arrived yet.
    int CountRoutedMyParts(Symbol partId = {}) const;
    /// Those of them made for the order, and bound for the process where one is named.
    int CountRoutedMyPartsOfOrder(Symbol partId, int orderIndex, Symbol processId = {}) const;
    /// The parts of the kind that wait here for the process, or are on their way here for it.
    int CountPartsBoundFor(Symbol partId, Symbol processId) const;
    /// The parts in front of the machine, in it, and on their way to it.
    int CountAptpMyParts(Symbol partId = {}) const override;
    int CountAllParts(Symbol partId) const;
    int CountPartsContainedRoutedParts(Symbol partId) const { return CountAllParts(partId); }
    int CountOutput(Symbol partId) const;
    int CountAgentParts(Symbol partId) const;
    static bool IsRequiredPartCount(int count, int quantity);

    bool HasBufferFreeSpace() const { return _buffer.HasFreeSpace(); }
    bool HasBufferFreeSpace(Symbol partId) const { return _buffer.HasFreeSpace(partId); }
    /// The same, with the answer for the part asked last kept while no part has come to or left the station's places,
    /// none has been routed here or arrived, and no size has changed.
    bool HasBufferFreeSpaceKept(Symbol partId) const;
    /// Whether ReceptionChanges moves whenever IsEnableStartWorking or HasBufferFreeSpaceKept may answer otherwise:
    /// so it does for a plain work station whose room HasBufferFreeSpaceKept keeps, and which may start working unless
    /// one of its units is out of order.
    bool CountsReceptionChanges() const
    {
        // Asked at nearly every look at a goal; the answer stays through a run.
        return _keptRoom.HasAskedOwner ? _keptRoom.OwnsStock : askOwnsStock();
    }
    /// Moves with every part that comes to or leaves the station's places, is routed here or arrives, with every
    /// change of a size and with every unit that goes out of order or back; each of these also tells the station's
    /// watch.
    std::uint64_t ReceptionChanges() const
    {
        // Every count only grows, so their sum changes with any of them.
        return StockChanges() + _routedChanges + static_cast<std::uint64_t>(_buffer.SizeChanges()) + _unitOrderChanges;
    }
    /// Moves with every unit that goes out of order or comes back.
    std::uint64_t UnitOrderChanges() const { return _unitOrderChanges; }
    /// Notes that one of the station's units has gone out of order or come back.
    void NoteUnitOrderChange()
    {
        ++_unitOrderChanges;
        Watch().NoteChange();
    }
    int GetBufferFreeSpace(Symbol partId) const { return _buffer.GetFreeSpace(partId); }
    /// Where each order is worked as one batch, the free space once the batches on their way here have come in: the
    /// free space counts each as the one place it comes in at, and it then fills as many as it has pieces. None where
    /// they fill more than are free.
    int GetBatchFreeSpace(Symbol partId) const;
    /// Where each order is worked as one batch, whether a batch of the kind for a later work of a line of processes
    /// here would, carried here now, be kept out of the front for the batches of its order's earlier works.
    bool WouldHoldBackBatch(Symbol partId, const PartInfo& batch);
    /// The same for a batch of `pieces` of the kind for the process's work of the order; with `withOrderAhead`, also
    /// for the batch of the order that the station takes up next with the process.
    bool WouldHoldBackBatch(Symbol partId, Symbol processId, int orderIndex, int pieces, bool withOrderAhead);
    bool IsEnabledBufferRouting(Symbol partId) const { return _buffer.IsEnabledRouting(partId); }
    bool HasFreeSpaceInInputBuffer(Symbol partId, int count, int totalCount) const
    {
        return _buffer.IsEnabledReceive(partId, count, totalCount);
    }
    int MinBufferSize() const { return _buffer.MinInputSize(); }
    void SetBufferSizePerParts(Symbol partId, int size, bool isFront)
    {
        _buffer.SetSizePerParts(partId, size, isFront);
    }
    void SetBufferSizePerParts(const Buffer::PartSizes& frontSizes, const Buffer::PartSizes& backSizes)
    {
        _buffer.SetSizePerParts(frontSizes, backSizes);
    }

    /// Both return the product that the stock belongs to, or none unless `hops` names exactly one.
    Symbol CreateFrontInitialInventory(Symbol partId, Symbol partName, int count, double time,
                                       const List<ProcessPair>& hops);
    Symbol CreateBackInitialInventory(Symbol partId, Symbol partName, int count, double time,
                                      const List<ProcessPair>& hops);
    void SetPlaceStocks(Symbol partId, Symbol partName, int orderIndex, int count, Symbol processId, StockArea area,
                        double time);
    void AddReplanProduction(Symbol processId, int count);

    // ---- Working times and the schedule (station_times.cpp)

    /// No work starts before this time.
    double WorkProhibitedTime() const { return _workProhibitedTime; }
    /// Kind 0 holds all work back until the end; any other is a band in the schedule.
    void InsertWorkProhibitedTime(const engine::WorkProhibitedTime& band);
    Ptr<engine::Schedule> Schedule() const { return _schedule; }
    void InsertWorkPlanToSchedule(double startTime, PrdInstruction& order, PbomNode& node, Ptr<Placement> placement,
                                  Symbol option);
    void RecreateSchedule();
    /// Collects the moments and calendars at which an idle station must look for work again.
    void CreateCanStartWorkingTimes();
    /// Puts the station in charge of the order for the process and for those that follow it here.
    void SetContinuousProcessChargeStation(Symbol processId, PrdInstruction& order);
    /// Has the devices look again at the other stations that could run the process.
    void AddCurrentProcessStationActs(Symbol processId);

    /// `nextChange` receives the end of the current period, if the calendar has one.
    StationStatusCode GetWorkGroupStatus(double now, double& nextChange) const;
    bool IsInWorkingTime(double now, StationStatusCode& status, double& nextChange) const;
    using PremiseElement::GetSpecificFinishModeStopTime;
    /// The next stop that work must respect under the finish mode, or -1.
    virtual double GetSpecificFinishModeStopTime(double now, FinishMode mode, Ptr<WorkUnit> unit) const;
    /// When a work started now must be over, or -1.
    double GetTerminateBeforeEndtimeModeBreakTime(double now, const Placement& placement, Ptr<WorkUnit> unit) const;

    /// The next work plan, if the buffer has room for one of its open processes.
    Ref<WorkPlan> GetNextWorkPlan();
    Ref<OrderWorkPlan> GetNextWorkPlan(double now, Symbol processId);
    bool HasNextWorkPlan();
    Ptr<const List<Ref<WorkPlan>>> GetWorkPlans() const;
    bool IsDisturbeWorkProhibitedTime(double time);
    bool HasWorkProhibitedTime(double time);
    std::optional<engine::WorkProhibitedTime> IsInScheduledWorkProhibitedTime(double time, double& nextTime);

    // ---- Results (station_results.cpp)

    /// Each work unit counts; a station without any counts as one.
    void CalculateBaseResultOpRate(double endTime, OpRateSums& sums) const;
    /// Position and size are given in the coordinates of the station's layout.
    models::StationInfo CreateStatusInfo(models::ExecMode mode, models::StatusNames statusNames);
    /// A record of the stock and status, unless they are as last written.
    std::optional<models::StaticItemLog> CreateLogIfRequired();
    /// The round of its model's stations to log in which it was listed last; 0 while it has not been.
    std::uint64_t OutputRound() const { return _outputRound; }
    void SetOutputRound(std::uint64_t round) { _outputRound = round; }
    /// The same as one line of text.
    void OutputStatus(std::string& text);
    bool IsSamePreviousStatus(int state, int inputStock, int inWork, int outputStock, int outcome,
                              std::string_view text) const;
    /// Appends the station's lines of the station report.
    void SetString(std::string& text) const;
    /// Adds a sample to each stock series.
    void SetInventory();
    /// A station joins a line by carrying "@LINE:" and the line's name in its own.
    bool IsLineMember(std::string_view lineName) const;

    // ---- The tables in sorted order, for inspection (station_views.cpp)

    SortedView<int> sortedReqOrderProcTable() const;
    List<Symbol> sortedBehaviorPoProcIds() const;
    List<Symbol> sortedNextPoProcIds() const;
    SortedView<Ptr<KanbanUnit>> sortedKanbanUnitTable() const;
    List<Symbol> sortedUnRoutedParts() const;
    SortedView<IndexSlotSet> sortedTargetProcIds() const;
    List<Symbol> sortedActivityIds() const;
    SortedView<Ptr<AgentUnit>> sortedAgentUnits() const;
    SortedView<int> sortedUnloadParts() const;
    SortedView<std::string> sortedInPartProcIds() const;
    SortedView<List<Symbol>> sortedBackProcTable() const;
    SortedView<List<Symbol>> sortedFrontProcTable() const;
    SortedView<Ref<RoutingControl>> sortedRouteManager() const;
    SortedView<TokenList> sortedMyRoutedParts() const;
    List<Symbol> sortedPortIds() const;
    SortedView<List<Symbol>> sortedInpProcPartTable() const;
    SortedView<List<Symbol>> sortedOutProcPartTable() const;

protected:
    /// What a query answers when there is no time to report.
    static constexpr double NO_TIME = -1.0;
    /// The calendar lane of the firings that go before all others of their instant.
    static constexpr int FIRST_LANE = 0;

    // The positions of the routing transition's arcs, which are the same for every kind of station.
    static constexpr int ROUTING_FROM_PROCESSED = 0;
    static constexpr int ROUTING_TO_ROUTED = 0;
    static constexpr int ROUTING_TO_INPUTED = 1;
    static constexpr int ROUTING_TO_SINK = 2;
    static constexpr int ROUTING_TO_WAIT_RELEASE = 3;
    static constexpr int ROUTING_TO_WAIT_SHIPPING = 4;
    /// The arcs along which a worked part goes to the back.
    static constexpr std::array<int, 3> ROUTING_TO_BACK{ROUTING_TO_ROUTED, ROUTING_TO_WAIT_RELEASE,
                                                        ROUTING_TO_WAIT_SHIPPING};

    // An arc of the sub-net, by the PLACE_ and TRANS_ constants of its ends.
    struct OutputArc
    {
        int Transition;
        int Place;
    };
    struct InputArc
    {
        int Place;
        int Transition;
    };

    /// The copy for a run. It has the source's tables, but no schedule, routing controls, activities, kanban units,
    /// agent units or adjusters yet: those arrive with the model's take-over.
    Station(const Station& source, CpnModel& model);

    const GuardTable& Guards() const override;
    /// Completes a sub-net whose transitions have been added.
    void buildPlacesAndArcs(int placeCount, std::span<const OutputArc> outputs, std::span<const InputArc> inputs);
    static void markMove(CpnToken& token, CpnInpArc& from, CpnOutArc& to);
    static CpnGuardCode fireAtOnce(CpnTransition& transition, double now);

    // Defined in station_shorthands.h, which each source of the class includes.
    inline BRBOM& facade() const;
    inline PBOM& bom() const;
    inline PLAN& orderBook() const;
    bool isBatchMode() const;
    const List<Symbol>& relatedProcesses() const;
    /// The process's first placement here, or the placement of an incidental process. Defined in
    /// station_shorthands.h: asked at every offer of a process.
    inline Ptr<Placement> firstPlacement(Symbol processId) const;
    /// The parent of an incidental process; any other process itself.
    Symbol mainProcessOf(Symbol processId) const;
    /// The status of an activity that nothing works on.
    ActivityStatusCode unattendedStatusOf(Symbol processId) const;
    /// False while one of the process's outputs cannot leave.
    bool isEnableRouteProcess(Symbol processId) const
    {
        // Asked at every offer of a process; a part is held back only while its next station has no room.
        return _disableOutParts.IsEmpty() || routesEveryOutput(processId);
    }
    bool routesEveryOutput(Symbol processId) const;

    /// Counts the new worked parts as output and marks all that can move on. True when any can.
    bool routeWorkedParts(CpnTransition& routing, double now);
    /// Marks one part for its road, or arranges to try again and answers false.
    virtual bool routeWorkedPart(CpnToken& token, CpnTransition& routing, double now);
    /// Sends a part whose next process runs here back to the input.
    bool tryRegisterMyRoutingPart(CpnToken& token, CpnTransition& routing, double now);
    /// Draws from the lots that several stations share the pieces that the sets begun here lack, now that a part is on
    /// its way here or stays here for its next process. `staying` holds every part that the firing keeps here so far,
    /// none of which has reached the front yet.
    void drawReleasedParts(const List<Ref<CpnToken>>& staying = {});
    /// Sends a worked part along the arc to the back buffer, or waits for room there.
    bool tryMoveToBack(CpnToken& token, CpnTransition& routing, CpnOutArc& outArc, double now);
    /// The parts that the routing's arcs to the back hold: sent there in this look and not there yet, all of them and,
    /// where the part has a room of its own there, those of its kind.
    struct SentBack
    {
        int All = 0;
        int OfPart = 0;
    };
    SentBack sentBack(const CpnTransition& routing, Symbol partId);

private:
    using TokenQueue = engine::TokenList;

    /// The count that the kept answer of HasBufferFreeSpaceKept rests on; none when it is not kept.
    std::optional<std::uint64_t> keptRoomStamp() const;
    /// Whether the station owns every place whose stock HasBufferFreeSpaceKept counts; asked once.
    bool askOwnsStock() const;
    /// The parts that the routing's arcs to the back hold.
    static int heldBack(const CpnTransition& routing);
    /// Those of them of the kind, counted from where the count kept of the routing's arcs left off while it stands.
    int sentBackOfKind(const CpnTransition& routing, Symbol partId);
    /// Drops the count that `sentBackOfKind` keeps, at the start of each look.
    void forgetSentBack() { _sentBack.Routing = nullptr; }
    /// Whether the kept count is of the routing's arcs as they are: each still holds the parts counted, the last of
    /// them where it was, and only more behind it.
    bool keptSentBackStands(const CpnTransition& routing) const;
    /// Whether another station's schedule holds the process of the order.
    bool isPlannedElsewhere(Symbol processId, const PrdInstruction& order) const;

    /// The order that a new or changed part belongs to.
    struct OrderStamp
    {
        Symbol Id;
        int Index;
        bool IsRush;
    };

    /// One entry of the stock with which a run starts (station_stock.cpp).
    struct InitialStock;

    struct StockState;

    // station.cpp
    Station(const Station& source, CpnModel& model, const Ref<CpnLocation>& location);
    /// The order that the plan would have this station serve next with the process, or -1.
    int nextTargetOrder(Symbol processId) const;
    /// The received and worked places, asked for at nearly every offer and choice of a unit. A kind's places stand
    /// once its net is built, so each is found once through the kind; a copy finds its own.
    CpnPlace& receivedPlace() const
    {
        if (!_receivedPlace)
            _receivedPlace = ReceivedPlace();
        return *_receivedPlace;
    }
    CpnPlace& workedPlace() const
    {
        if (!_workedPlace)
            _workedPlace = WorkedPlace();
        return *_workedPlace;
    }
    const List<Ref<Placement>>& placementsOf(Symbol processId) const
    {
        if (_knownPlacements.Placements && _knownPlacements.ProcessId == processId)
            return *_knownPlacements.Placements;
        return placementsOfAnother(processId);
    }
    const List<Ref<Placement>>& placementsOfAnother(Symbol processId) const;
    // What the station keeps of the bill of materials' answers, beside the two look-ups above.
    Ptr<const List<Symbol>> knownRelatedProcesses() const;
    Ptr<const List<Ref<Placement>>> knownPlacementsOf(Symbol processId) const;

    // station_waits.cpp
    double takeNextStartTime(double now);
    void waitForOtherStations(CpnTransition& waiter, const PbomNode& node) const;

    // station_part_flow.cpp
    bool mayReceiveFrom(const CpnPlace& place) const;
    bool hasEnabledReceiveTokens(CpnTransition& receive, const CpnPlace& place, bool& hasSpace);
    static bool isMyReceiveToken(CpnTransition& receive, const CpnToken& token);
    static bool holdsReceiveTokens(CpnTransition& receive, const CpnPlace& place);
    void selectReceivePartTokens(CpnTransition& receive, CpnInpArc& inArc, Symbol partId, const TokenQueue& tokens,
                                 double now);
    int freeSpaceToReceive(CpnTransition& receive, Symbol partId, bool isPassingThrough) const;
    bool waitsForBatchesAhead(CpnTransition& receive, const CpnToken& batch, int room);
    void receivePart(CpnToken& token, double now, bool isPassingThrough);
    void removeRoutedParts(CpnToken& token);
    /// Takes the part out of a long list of those of its kind on their way here, leaving a gap for the next.
    bool takeRoutedPart(TokenQueue& routed, const CpnToken& token);
    void noteRoutedChange()
    {
        ++_routedChanges;
        Watch().NoteChange();
    }

    // station_devices.cpp
    Device& deviceOf(const CpnToken& token) const;
    bool assignToUnit(Device& device, CommandInfo& command, double now);
    bool mustWaitForUnit(const Device& device, const Activity& activity) const;
    bool hasSetupActivity(Symbol partId) const { return _setupActivityIds.Contains(partId); }
    bool isContainedSetupActivityTargetPart(const CpnPlace& place, Symbol activityId) const;
    void connectToSelectedProcessPlace(Symbol activityId, CpnTransition& transition);
    void watchPlace(std::string_view suffix, CpnTransition& transition, CpnPlace& place);

    // station_targets.cpp
    bool isCompletedOnceSelectedWorksAreDone(Symbol processId) const;
    // Defined in station_shorthands.h: asked for nearly every order that an offer or a look at the orders meets.
    inline bool isInChargeOf(Symbol processId, int orderIndex) const;
    void updateTargetProcessOrders(Symbol processId, TargetOrders& orders);
    int dropTargetsCompletedElsewhere(Symbol processId, TargetOrders& orders);
    bool dropsTargetOrder(Symbol processId, int orderIndex, bool completedAlone) const;
    int dropTargetOrders(Symbol processId, TargetOrders& orders, bool completedAlone);
    int dropChangedTargetOrders(Symbol processId, TargetOrders& orders, bool completedAlone);
    void dropShortTargetOrders(Symbol processId, TargetOrders& orders, bool completedAlone);
    /// Where the book stands for the process's orders; `known` is the process's plan where it was found before.
    TargetLook targetLookNow(Symbol processId, Ptr<const PrdPlan> known = nullptr) const;
    [[gnu::noinline]] void walkShortTargetOrders(Symbol processId, TargetOrders& orders, bool completedAlone,
                                                 ShortTargetLook& last, const TargetLook& now);
    template <class Drops>
    void dropRecentlyChanged(TargetOrders& orders, TargetLooks& looks, std::uint64_t since, std::uint64_t changes,
                             Drops drops);
    void addTargetOrder(TargetOrders& orders, int orderIndex);
    /// The process's orders, made empty where it has none, bound to the count of those that hold any.
    TargetOrders& targetOrdersOf(Symbol processId);
    /// Takes the process out of the targets with whatever orders it has.
    void forgetTargetProcess(Symbol processId);
    [[gnu::noinline]] const List<Symbol>& fileInputPartProcTable(Symbol partId);
    bool selectTargetOrder(Symbol processId, const IndexSlotSet& orders, int unitIndex, OrderChoice& choice,
                           WaitReasonCode& reason, bool skipInputCheck, int least = -1);
    bool chooseTargetOrder(Symbol processId, int orderIndex, int unitIndex, OrderChoice& choice, WaitReasonCode& reason,
                           bool skipInputCheck);
    [[gnu::noinline]] bool selectEarlierTargetOrders(Symbol processId, const IndexSlotSet& orders, int unitIndex,
                                                     OrderChoice& choice, WaitReasonCode& reason, bool skipInputCheck,
                                                     int least);
    /// Asked at every offer; only a station with processes that follow the order book's turns has anything to do.
    void selectNexrProcessIdsByBehaviorPo(double now)
    {
        if (!_behaviorPoProcIds.IsEmpty())
            selectNextPoTurns(now);
    }
    void selectNextPoTurns(double now);
    bool isEnabledSelectTargetProcess(double now, Symbol processId, TargetOrders& orders, int unitIndex,
                                      WaitReasonCode& reason);
    bool hasOrderIfTopProcess(Symbol processId, int& earliestOrder) const;
    bool isCompletedCreates(Symbol processId, int unitIndex) const;
    /// Defined where the look at whether a process may start asks it.
    inline bool takesParts(Symbol processId) const;

    // station_production_control.cpp
    /// Asked at every offer of a process; most stations have no production kanban and no order quantities to keep.
    bool hasEnableProductionKanbanOrder(Symbol processId) const
    {
        return (_kanbanUnitTable.IsEmpty() && _reqOrderProcTable.IsEmpty()) || kanbanLetsProduce(processId);
    }
    bool kanbanLetsProduce(Symbol processId) const;
    bool adjustersLetProduce(Symbol processId) const;

    // station_ranking.cpp
    bool outranks(const BestProcess& candidate, const BestProcess& best);
    double plannedCycleTime(Symbol processId, const Placement& placement) const;
    double calcWorkValue(Symbol processId, double cycleTime) const;
    double calcDistanceValue(Ptr<Assignment> assignment) const;
    static int calcRequiredSetupWorks(const Placement& placement, Ptr<ToolSetting> tools);

    // station_work_parts.cpp
    bool hasRoomForOwnParts(const Parts& creates, Symbol processId, int unitIndex, double rate,
                            WaitReasonCode& reason) const;
    /// Given an order, the pieces kept for another one do not count.
    bool hasRequiredInputParts(const Parts& parts, Symbol processId, int unitIndex, double rate,
                               std::optional<int> orderIndex = std::nullopt) const;
    /// Whether the piece waits here for an order other than `orderIndex` that was given with the process and this
    /// station, or, having come into the shop here, for a lot order that this station took up, and that is still open:
    /// it came for that order, and only the stations in its charge can work it.
    bool isKeptForAnotherOrder(const CpnToken& token, Symbol processId, int orderIndex) const;
    /// Whether `need` of the idle pieces of the part are not kept for another order.
    /// Defined where a check of the inputs asks it for each part, nearly always of a book that keeps no pieces.
    inline bool hasFreePieces(Symbol partId, Symbol processId, int orderIndex, std::int64_t need) const;
    bool countsFreePieces(Symbol partId, Symbol processId, int orderIndex, std::int64_t need) const;
    bool hasRequiredInputPartsOfBatch(const Parts& parts, Symbol processId, int orderIndex) const;
    bool hasInPartsFreeSpace(const Parts& parts, double rate) const;
    bool hasRoomToBringIn(const Parts& parts, double rate, std::int64_t works) const;
    bool hasTargetParts(Symbol processId) const;
    OrderStamp stampFor(Symbol processId, int orderIndex) const;
    enum class OwnPiecesOnly
    {
        No,
        Yes
    };
    /// With `OwnPiecesOnly::Yes`, as for the parts that a work makes for itself, pieces released for another process
    /// are left to it.
    void setRequireParts(const Parts& parts, WorkInfo& work, OwnPiecesOnly own = OwnPiecesOnly::No);
    /// Whether the piece came into the shop for another process than `processId`: a release of an order.
    static bool isReleasedForAnotherProcess(const CpnToken& token, Symbol processId);
    /// The idle pieces of the part that its own process may take.
    int countOwnIdlePieces(const Part& part) const;
    void generateParts(const Parts& parts, double rate, double now, const OrderStamp& order);
    void appearePartTokens(const Part& part, Symbol processId, const OrderStamp& order, double now, int pieces);
    List<Ref<CpnToken>> bringIntoShop(const Part& part, Symbol processId, const OrderStamp& order, double now,
                                      int pieces);
    void takeInNewPart(CpnToken& token);
    Ref<CpnToken> makePartToken(const Part& part, ProcessPair hop, const OrderStamp& order, double now, int quantity);
    void enterModelIfNew(CpnToken& token, double now);
    void completePreparedPart(CpnToken& token, double now, const WorkInfo& work, Ptr<TokenSet> attached);
    void changeToOutputParts(CpnInpArc& inArc, CpnOutArc& outArc, double now, const Part& output, const WorkInfo& work);
    void createOutputParts(CpnOutArc& outArc, double now, const Part& output, const WorkInfo& work,
                           Ptr<TokenSet> attached);
    void removeInputParts(CpnPlace& place, WorkInfo& work, Ptr<TokenSet> attached);

    // station_routing.cpp
    Ptr<RoutingControl> findRoutingControl(Symbol processId) const;
    void addInputPartsProcTable(const Parts& parts);
    bool isPlacedHere(Symbol processId) const;
    const SlotSet<Symbol>& consumersOf(Symbol partId) const;
    bool hasNextRoutingToMyself(Symbol preProcessId, Symbol postProcessId) const;
    bool hasRoutingTable(const CpnToken& token) const;
    void rebook(CpnToken& token, ProcessPair hop, const Station& goal);
    bool mayTakeHop(Symbol partId, ProcessPair hop, int orderIndex, double now, CpnTransition& waiter,
                    bool keepsChoice = false, Ptr<const List<Ref<Routing>>> receiving = nullptr);

    // station_transport.cpp
    void setPartsRouting(ProcessPair hop, const Work& work, const Goal& goal, TokenList& loaded, int& charged);
    static bool isCompletedLoading(int freeSpace, int loaded, int quantity, int goalNumber);
    int callBrings(const Work& work, int announced) const;
    int batchesBrought(const Work& work) const;
    bool needsTransport(ProcessPair hop, Symbol partId, const Station& goal) const;
    /// What one goal of a load is told of, as the load's parts are counted (station_announcement.h).
    class Announcement;
    int countEnableRoutePart(Symbol partId, const List<Goal>& goals);
    bool isCompletedOutputPart(Symbol partId) const;

    // station_stock.cpp
    int requirementOf(const InitialStock& stock, int whenNotRequired) const;
    int registerInitialProduction(const InitialStock& stock);
    void createInitialInventory(const InitialStock& stock);
    PartInfo& addStockToken(CpnPlace& place, Symbol partId, Symbol partName, ProcessPair hop, double time);
    void removeReplanProduction(ProcessPair hop, Symbol partId, Symbol partName, int count);

    // station_times.cpp
    engine::Schedule& scheduleOrNew();
    Ref<WorkPlan> nextScheduledPlan();

    // station_results.cpp
    List<Ptr<HistoricalData>> statusHistories() const;
    List<models::ProcessBaseInfo> createProcessBaseInfos() const;
    std::optional<StockState> takeChangedState();

    Symbol _layoutId;
    int _executedCount = 0;
    double _workVolume = 0.0;
    std::array<double, 2> _size;
    Ref<CpnLocation> _loc;
    engine::Buffer _buffer;
    PreStatus _preStatus;
    SlotSet<Symbol> _portIds;
    List<Ptr<AgentUnit>> _agentUnits;
    SlotSet<Ptr<Activity>> _activities;

    Ptr<Device> _setupDevice;
    /// Per part id.
    SlotMap<Symbol, SlotSet<Symbol>> _setupActivityIds;

    double _workProhibitedTime = 0.0;
    /// The start times of the placements, ascending.
    List<double> _canStartWorkingTimes;
    /// The calendars of the workers that the placements need.
    List<Ptr<WorkingHourGroup>> _relatedWhgs;
    Ref<engine::Schedule> _schedule;

    // Per part id: the processes here that make it and that take it, and its hops.
    SlotMap<Symbol, SlotSet<Symbol>> _outProcPartTable;
    SlotMap<Symbol, SlotSet<Symbol>> _inpPartTable;
    ProcessPairTable _frontProcTable;
    ProcessPairTable _backProcTable;
    /// Per part id, the processes here that consume it; filled on demand.
    SlotMap<Symbol, List<Symbol>> _inPartProcIds;
    /// Per process whose parts leave the station.
    SlotMap<Symbol, Ref<RoutingControl>> _routeManager;
    /// Where a process is placed stays so through a run; a copy makes its own, with its own stations.
    SlotMap<Symbol, List<Ref<Routing>>> _carriedSetGoals;

    /// Parts on their way here, per part id, and their total.
    SlotMap<Symbol, TokenQueue> _myRoutedParts;
    int _myRoutedPartCount = 0;
    /// Where `takeRoutedPart` found the last part that arrived in a long list, whichever kind it was of.
    int _routedTakenAt = 0;
    std::uint64_t _routedChanges = 0;
    /// The last answer of HasBufferFreeSpaceKept; a copy starts without.
    struct KeptRoom
    {
        bool IsKnown = false;
        bool HasRoom = false;
        Symbol PartId;
        std::uint64_t Stamp = 0;
        bool OwnsStock = false; ///< Whether the station owns every place that counts, which is asked once.
        bool HasAskedOwner = false;
    };
    mutable KeptRoom _keptRoom;
    /// What the station found in the bill of materials and keeps, needing no forgetting: the bill never drops or
    /// moves a list it holds, and only lists found are kept. A model is given another bill only before its stations
    /// find anything in it (a copy's stations look into an empty bill until the copy of the bill comes), and a copy
    /// of a station starts without.
    ///
    /// The placements that placementsOf found last.
    struct KnownPlacements
    {
        Symbol ProcessId;
        Ptr<const List<Ref<Placement>>> Placements;
    };
    mutable KnownPlacements _knownPlacements;
    // Kept by receivedPlace and workedPlace; a copy starts without them.
    mutable Ptr<CpnPlace> _receivedPlace;
    mutable Ptr<CpnPlace> _workedPlace;
    /// The routing control that GetRoutingControl found last. The controls are filed while the model is built, and
    /// each filing forgets it; a copy gets its controls after it is made, and starts without.
    struct KnownControl
    {
        Symbol ProcessId;
        Ptr<RoutingControl> Control;
    };
    mutable KnownControl _knownControl;
    /// The bill of materials' list of the station's processes, which it files while the model is built.
    mutable Ptr<const List<Symbol>> _relatedProcesses;
    std::uint64_t _unitOrderChanges = 0;
    SlotMap<Symbol, int> _unloadParts;
    /// The parts counted in `_unloadParts`, by token id: a part is announced once, to one station.
    SlotSet<int> _unloadTokens;
    /// Where each order is worked as one batch, the parts of each batch announced, by part in the order announced: a
    /// call puts down so many batches, whatever their parts.
    SlotMap<Symbol, List<int>> _unloadBatches;
    /// Parts for which the back buffer had no room at the last attempt.
    SlotSet<Symbol> _disableOutParts;
    /// Worked parts that have been counted and still wait to be routed.
    TokenSet _registeredTokens;
    /// The parts of each kind that the routing's arcs to the back held when `sentBackOfKind` last counted them, so
    /// that a look that routes many parts counts each once. It serves one look, which only adds to the arcs: the
    /// firing after it empties them, and a part it sent may be gone by the next look and another one made where it
    /// lay, which the last part counted could not tell apart.
    struct SentBackCount
    {
        static constexpr int ARCS = ROUTING_TO_BACK.size();
        Ptr<const CpnTransition> Routing;
        std::array<int, ARCS> Counted{};
        std::array<Ptr<const CpnToken>, ARCS> Last{};
        SlotMap<Symbol, int> ByKind;
    };
    SentBackCount _sentBack;

    /// Per process, the orders the station works towards; -1 is no order in particular.
    SlotMap<Symbol, TargetOrders> _targetProcIds;
    /// How many of those hold any order; each set keeps it as it fills and empties.
    int _filledTargets = 0;
    SlotMap<Symbol, TargetLooks> _targetLooks;
    /// The last walks of a short list, of the two kinds: a station mostly has one.
    ShortTargetLook _shortServedLook;
    ShortTargetLook _shortCompletedLook;
    /// Scratch space of dropRecentlyChanged: the orders changed, with their slots.
    std::vector<std::pair<int, int>> _recentTargets;
    /// The processes that follow the order book, and those of them whose turn it is.
    List<Symbol> _behaviorPoProcIds;
    SlotSet<Symbol> _nextPoProcIds;
    SlotMap<Symbol, Ptr<KanbanUnit>> _kanbanUnitTable;
    SlotMap<Ptr<PbomNode>, int> _reqOrderProcTable;
    List<Ptr<ProductionAdjuster>> _productionAdjusters;

    // Scratch space, kept to spare the guards an allocation.
    SlotSet<int> _unRoutedParts;
    /// The stations of a load's goals, as CountUnRoutedPart counts it.
    List<Ptr<Station>> _loadStops;
    std::uint64_t _outputRound = 0;
    TokenList _removeTokens;
};

} // namespace quorvik::engine
