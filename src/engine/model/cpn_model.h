#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/kernel/kernel_fwd.h"
#include "engine/kernel/part_token_set.h"
#include "engine/kernel/queue_list.h"
#include "engine/kernel/work_set.h"
#include "engine/model/layout_desc.h"
#include "engine/model/model_arena.h"
#include "engine/model/model_settings.h"
#include "engine/model/premise_element.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/contracts/i_model.h"
#include "engine/plugins/contracts/i_nvn_model.h"
#include "models/results/exec_mode.h"
#include "models/results/status_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvik::models {
class RenderingResult;
struct AssetInfo;
struct PartFlowLog;
struct PartLog;
struct StatusLog;
struct SummaryResult;
} // namespace quorvik::models

namespace quorvik::engine {

class Activity;
class ActivityManager;
class AgentArbitrator;
class AgentDeviceManager;
class AgentManager;
class AgentNode;
class AgentUnit;
class AssignElement;
class Assignment;
class BaseAgent;
class BaseAgentController;
class BasePlugInFunctionUnit;
struct PlugInTransportWork;
class BRBOM;
class Conveyor;
class CostCalcData;
class DeviceCommand;
class DeviceController;
class GraphArc;
class GraphNode;
class IncidentalProcess;
class KanbanManager;
class LoadingPlan;
class OrderWorkPlan;
class PathManager;
class PBOM;
class PbomNode;
class PLAN;
class Port;
class PrdInstruction;
class Product;
class Randomizer;
class Robot;
class Routing;
class StationSet;
class SynchronizeController;
class SyncStation;
class TimeShiftData;
class ToolManager;
class TowTractor;
class TransportTunnel;
class Worker;
class WorkStation;
struct InputPlan;
struct LoadControl;
struct WorkUnderWay;
enum class StaStatusCode;
enum class StationStatusCode;
enum class WaitReasonCode;

/// Things of one kind by id or name, in the order of their filing.
template <class T>
using Registry = SlotMap<Symbol, Ptr<T>>;

/// A snapshot of a registry in the order of its keys.
template <class T>
using SortedView = List<std::pair<Symbol, Ptr<T>>>;

/// The Petri net of a factory, with the registry of everything in it and the services that its elements share.
///
/// The converter builds one model for a project. That is a template and is never simulated: each run works on a
/// `Clone`. A model owns its places, transitions, arcs and elements, and makes them with `Make`.
class CpnModel final : public IModel, public INvnModel
{
public:
    /// An empty model with its controller, activity manager, tunnel, path graph and order book.
    /// From now on this thread draws from the model's generator.
    explicit CpnModel(ModelSettings settings);
    CpnModel(const CpnModel&) = delete;
    CpnModel& operator=(const CpnModel&) = delete;
    ~CpnModel() override;

    /// Makes an object that lives as long as the model. An element gets its second step of construction here.
    template <class T, class... Args>
    Ptr<T> Make(Args&&... args)
    {
        const auto made = _arena ? std::allocate_shared<T>(std::pmr::polymorphic_allocator<T>(_arena.get()),
                                                           std::forward<Args>(args)...)
                                 : std::make_shared<T>(std::forward<Args>(args)...);
        _owned.push_back(made);
        if constexpr (std::is_base_of_v<PremiseElement, T>)
            static_cast<PremiseElement&>(*made).completeConstruction();
        return made.get();
    }

    /// The last step of building: from now on the places filed so far report their changes.
    void Initialize();
    /// The copy that one run works on, which shares nothing mutable with this model and fills `result`. Its
    /// generators start from `seed` where one is given, else from the seed that this model was converted with: a
    /// conversion draws nothing that a run keeps, so one template serves runs of any seed. Copies may be made on
    /// several threads at once, since a copy only reads this model.
    std::unique_ptr<CpnModel> Clone(models::RenderingResult& result, std::optional<int> seed = std::nullopt) const;
    /// As Clone, for a model that serves this one run: its orders, of which a plant may have hundreds of thousands,
    /// go to the copy instead of being copied, and the model can be cloned no more.
    std::unique_ptr<CpnModel> CloneForItsOnlyRun(models::RenderingResult& result);

    // Settings and clock

    const std::string& Project() const { return _settings.Project; }
    int Seed() const override { return _settings.Seed; }
    SimMode Mode() const { return _settings.Mode; }
    Symbol UnitOfTime() const { return _settings.UnitOfTime; }
    engine::UnitOfLength UnitOfLength() const { return _settings.UnitOfLength; }
    void SetUnitOfLength(engine::UnitOfLength unit) { _settings.UnitOfLength = unit; }
    int UnitCodeOfLength() const override { return static_cast<int>(_settings.UnitOfLength); }
    double SimulationStartTime() const { return _settings.SimulationStartTime; }
    void SetSimulationStartTime(double time) { _settings.SimulationStartTime = time; }
    /// The time at which the run ends; it comes forward when all products are finished.
    double Period() const { return _settings.Period; }
    double OutStartTime() const { return _settings.OutStartTime; }
    double Sampling() const { return _settings.Sampling; }
    double DataInterval() const { return _settings.DataInterval; }
    Ptr<engine::ActivityStatusLogParameters> ActivityStatusLogParameters() const
    {
        return _settings.ActivityStatusLogParameters.Get();
    }
    /// Whether the flow outputs name the devices at work.
    bool IsRequiredDeviceIds() const { return _isRequiredDeviceIds; }
    void SetIsRequiredDeviceIds(bool isRequired) { _isRequiredDeviceIds = isRequired; }
    /// What the decision plug-ins of this model share. A copy starts without any.
    PlugInContexts& SharedPlugInContexts() { return _plugInContexts; }
    /// Whether one token stands for all the parts of an order.
    bool IsBatchProcessingForEachOrder() const { return _isBatchProcessingForEachOrder; }
    void SetIsBatchProcessingForEachOrder(bool isBatch) { _isBatchProcessingForEachOrder = isBatch; }

    Ptr<CpnKernel> Kernel() const { return _kernel; }
    void SetKernel(Ptr<CpnKernel> kernel) { _kernel = kernel; }
    /// The kernel's clock, or the start time while there is no kernel.
    double SystemClock() const override;
    double CurrentTime() const override { return SystemClock(); }
    /// Lets the calling thread draw from this model's generator.
    void UseRandomizer() const;

    Ptr<models::RenderingResult> Result() const { return _result; }
    void SetResult(Ptr<models::RenderingResult> result) { _result = result; }
    /// Whether there is a result and it collects at least one of these outputs.
    bool Collects(models::ExecMode outputs) const;
    /// Whether the histories keep the course of every status: the outputs that show it ask for it, or no result says.
    bool KeepsStatusCourse() const;
    /// Warnings are accepted and dropped.
    void AddWarnning(std::string_view /*text*/) {}
    /// Tells the user of a setting that the conversion could not take as it stands: the text goes to the run result,
    /// under the key of its message.
    void TellWarnning(Symbol key, std::string text);

    // The model's own services. In a clone under construction, asking for one that is not copied yet fails.

    BRBOM& EngineeringBom() const { return *_engBom; }
    void SetEngineeringBom(Ref<BRBOM> bom) { _engBom = std::move(bom); }
    /// The order book's bill of materials.
    PBOM& Pbom() const;
    /// The order book's orders.
    PLAN& Plan() const;
    LoadingPlan& LoadPlan() const { return *_loadPlan; }
    void SetLoadPlan(Ref<LoadingPlan> plan) { _loadPlan = std::move(plan); }
    DeviceController& DevController() const { return *_devController; }
    void SetDevController(DeviceController& controller) { _devController = &controller; }
    ActivityManager& ActManager() const { return *_actManager; }
    engine::ToolManager& ToolManager() const { return *_toolManager; }
    engine::PathManager& PathManager() const { return *_pathManager; }
    TransportTunnel& TransTunnel() const { return *_tunnel; }
    TimeShiftData& TimeShift() const { return *_timeShift; }
    CostCalcData& CostData() const { return *_costData; }

    // Registries, which the builder fills directly

    Registry<CpnPlace>& Places() { return _places; }
    Registry<CpnTransition>& Transitions() { return _transitions; }
    SlotMap<Symbol, Ref<CpnLocation>>& Locations() { return _locations; }
    Registry<Port>& Ports() { return _ports; }
    Registry<WorkStation>& WorkStations() { return _workStations; }
    Registry<SyncStation>& SyncStations() { return _syncStations; }
    Registry<StationSet>& StationSets() { return _stationSets; }
    List<Ptr<SynchronizeController>>& SyncControllers() { return _syncControllers; }
    Registry<Worker>& Workers() { return _workers; }
    Registry<TowTractor>& Tractors() { return _tractors; }
    Registry<Robot>& Robots() { return _robots; }
    Registry<WorkingHourGroup>& WorkingHourGroups() { return _workingHourGroups; }
    Registry<BaseAgent>& BaseAgents() { return _baseAgents; }
    Registry<BaseAgentController>& BaseAgentControllers() { return _baseAgentControllers; }
    Registry<Conveyor>& Conveyors() { return _conveyors; }
    Registry<AgentDeviceManager>& AgentDeviceManagers() { return _agentDeviceManagers; }
    Registry<KanbanManager>& KanbanManagers() { return _kanbanManagers; }
    Registry<BasePlugInAgent>& BasePlugInAgents() { return _basePlugInAgents; }
    Registry<AgentManager>& AgentManagers() { return _agentManagers; }
    SlotMap<Symbol, List<Ptr<BasePlugInFunctionUnit>>>& BasePlugInFunctionUnits() { return _basePlugInFunctionUnits; }

    /// Files the element's places and transitions, replacing any of the same names, but not the element itself.
    void RegisterCpnElements(const PremiseElement& element);
    /// Also files the station's location and the nets of its work units.
    void RegisterCpnElements(const WorkStation& station);
    /// Also files the set's location.
    void RegisterCpnElements(const StationSet& stationSet);

    SortedView<Port> sortedPorts() const;
    SortedView<WorkStation> sortedWorkStations() const;
    SortedView<StationSet> sortedStationSets() const;
    SortedView<SynchronizeController> sortedSyncControllers() const;
    SortedView<KanbanManager> sortedKanbanManagers() const;
    SortedView<BaseAgentController> sortedBaseAgentControllers() const;
    SortedView<BaseAgent> sortedBaseAgents() const;
    SortedView<Conveyor> sortedConveyors() const;
    SortedView<TowTractor> sortedTractors() const;
    SortedView<Worker> sortedWorkers() const;
    SortedView<WorkingHourGroup> sortedWorkingHourGroups() const;
    SortedView<AgentDeviceManager> sortedAgentDeviceManagers() const;
    List<std::pair<Symbol, TransitionSet>> sortedWaitToolTransitions() const;

    // Lookups. None of them fails: what is not there is empty.

    Ptr<CpnPlace> GetCpnPlace(Symbol name) const;
    Ptr<CpnTransition> GetCpnTransition(Symbol name) const;
    Ptr<const LayoutDesc> GetLayoutDescription(Symbol layoutId) const;
    /// Whether the factory lies on several layouts, whose elements the results then tell apart by layout.
    bool HasSeveralLayouts() const { return _layoutDescs.Count() > 1; }
    Ptr<Port> GetPort(Symbol id) const;
    Ptr<WorkingHourGroup> GetWorkingHourGroup(Symbol id) const;
    /// A work station, station set or synchronised station, tried in that order.
    Ptr<Station> GetStation(Symbol id) const;
    /// The station of that id, or else the one that owns the port of that id.
    Ptr<Station> GetPlaceStation(Symbol id) const;
    /// A work station or synchronised station.
    Ptr<WorkStation> GetWorkStation(Symbol id) const;
    Ptr<StationSet> GetStationSet(Symbol id) const { return _stationSets.ValueOr(id); }
    Ptr<SyncStation> GetSyncStation(Symbol id) const { return _syncStations.ValueOr(id); }
    /// A worker, tow tractor or robot.
    Ptr<Device> GetDevice(Symbol id) const;
    Ptr<TowTractor> GetTowTractor(Symbol id) const { return _tractors.ValueOr(id); }
    /// A member of an agent-device manager or a kanban manager; those are in no registry of devices.
    Ptr<Device> GetDeviceOnAgentDevieManager(Symbol id) const;
    /// A generic agent, conveyor, agent-device manager or kanban manager.
    Ptr<BaseAgent> GetAgent(Symbol id) const;
    Ptr<BaseAgent> GetBaseAgent(Symbol id) const { return _baseAgents.ValueOr(id); }
    Ptr<Conveyor> GetConveyor(Symbol id) const { return _conveyors.ValueOr(id); }
    Ptr<AgentDeviceManager> GetAgentDeviceManager(Symbol id) const { return _agentDeviceManagers.ValueOr(id); }
    Ptr<KanbanManager> GetKanbanManager(Symbol id) const { return _kanbanManagers.ValueOr(id); }
    Ptr<BaseAgentController> GetBaseAgentController(Symbol id) const { return _baseAgentControllers.ValueOr(id); }
    Ptr<BasePlugInAgent> GetBasePlugInAgent(Symbol id) const { return _basePlugInAgents.ValueOr(id); }
    /// The fixed location of that id, or else where the worker or tow tractor of that id is now.
    Ref<CpnLocation> GetLocation(Symbol id) const;
    Ptr<Activity> GetActivity(Symbol activityId) const;

    // Tokens

    /// Issues the next serial number.
    int NextTokenCount() { return _tokenCount++; }
    void SetTokenCount(int count) { _tokenCount = count; }
    /// So many parts any plant may hold before it is asked whether its memory has room for more.
    static constexpr std::int64_t PARTS_BEFORE_THE_ROOM_IS_MEASURED = 65'536;
    const PartTokenSet& PartTokens() const { return _partTokens; }
    const List<Ref<CpnToken>>& KanbanTokens() const { return _kanbanTokens; }
    List<Ref<CpnToken>>& DeviceTokens() { return _deviceTokens; }
    /// The tokens of the devices that are moving.
    const List<Ref<CpnToken>>& MoveTokens() const { return _moveTokens; }
    void AddPartToken(CpnToken& token);
    void AddKanbanToken(CpnToken& token);
    /// A part or a kanban leaves the plant.
    void RemoveToken(CpnToken& token);
    void SetMoveDevices(CpnToken& token);
    void RemoveMoveDevices(CpnToken& token);

    // Building the net

    // These three do nothing when the transition has such an arc to the place already.
    void ConnectInputArc(CpnTransition& transition, CpnPlace& place);
    void ConnectOutputArc(CpnTransition& transition, CpnPlace& place);
    void ConnectCtrlArc(CpnTransition& transition, CpnPlace& place);
    // These three draw an arc of the given name in any case, and enter it at both its ends.
    CpnInpArc& CreateInputArc(Symbol name, CpnTransition& transition, CpnPlace& place);
    CpnOutArc& CreateOutputArc(Symbol name, CpnTransition& transition, CpnPlace& place);
    CpnInpArc& CreateContrlArc(Symbol name, CpnTransition& transition, CpnPlace& place);
    CpnInpArc& CreateInputArc(const ArcName& name, CpnTransition& transition, CpnPlace& place);
    CpnOutArc& CreateOutputArc(const ArcName& name, CpnTransition& transition, CpnPlace& place);
    /// Has the transition evaluated whenever the stock of one of the stations changes.
    void ConnectTransitionToStations(CpnTransition& transition, const SlotSet<Ptr<Station>>& stations);
    /// Sends through the tunnel whatever has no other transport. `links` names, by station, the processes that have.
    void ConnectIsolatedStations(const SlotMap<Symbol, SlotSet<Symbol>>& links);
    void ConnectPlacements(const List<Ref<Routing>>& routings, CpnPlace& place);
    void ConnectDeviceToActivities();
    void CreateLayoutDesc(Symbol layoutId, double x, double y, engine::UnitOfLength unit);
    QueueList<Ref<InputPlan>>& InputPlans() { return _inputPlans; }
    /// Queues the order's inputs for each first process of its product, and adds them to `plans`.
    void CreateProcInputPlan(PrdInstruction& instruction, int orderIndex, List<Ref<InputPlan>>& plans);
    /// Queues the inputs of a further order of a product, on the pattern of the first.
    void CopyProcInputPlan(PrdInstruction& instruction, int orderIndex, const List<Ref<InputPlan>>& templates);
    void SetInitialPosition(Ptr<IPlugInAgentOwner> owner, Symbol position, std::optional<double> angle) override;
    /// Makes a tooling known to the tool waits and to every work unit.
    void SetToolingKey(Symbol toolingId);
    /// Gives the time course a column for each product.
    void CreateTimeShiftHeader();

    // The steps of a run, which the kernel takes

    /// Has the transitions filed so far report their firings and notifications to the listener.
    void SetTransitionListener(Ptr<CpnTransitionListener> listener);
    /// Decides which logs are due from when.
    void InitializeSettings(double now);
    /// The first pass: releases the inputs that are due, evaluates the initial targets and starts the adjusters.
    void ProcessAll(double now);
    /// The evaluation pass between two events. It tries only what has changed or has been queued.
    void Process(double now);
    /// `Process`, then the bookkeeping after an event. It ends the run when every product is finished.
    void PostTreatment(double now);
    /// Gives each transition queued for resumption a firing event at once.
    void ResumeFiringTransition();
    /// The bookkeeping of the transition's owner after a finished firing.
    void SetFinishEventElement(CpnTransition& transition);
    /// Whether an event at `time` lies beyond the run, with no periodic output still owed.
    bool IsPastEnd(double time) const;

    /// A work that takes no time and comes to nothing, which its station would begin again and again at one instant.
    struct EndlessWork
    {
        Symbol Station;
        /// The unit that would begin it, which waits for nothing.
        Ptr<const WorkUnit> Unit;
        Symbol Process;
        double Time = 0.0;
    };
    /// Ends the run before its next event, since the clock could never move on from this instant.
    void StopForEndlessWork(const EndlessWork& work) { _endlessWork = work; }
    /// The tokens of every place, by name, state, process and order, folded into one number: two moments of a run
    /// with the same digest hold tokens alike in the same places.
    std::uint64_t MarkingDigest() const;
    /// The number of tokens made so far.
    int TokenCount() const { return _tokenCount; }
    /// Counts every token taken into or out of a place of an element, every firing started and every event handled,
    /// so that what a guard worked out may be kept for its own firing while the count moves by that firing's start
    /// alone.
    std::uint64_t Steps() const { return _steps; }
    void NoteStep() { ++_steps; }
    const std::optional<EndlessWork>& EndlessWorkFound() const { return _endlessWork; }
    /// Takes the samples that are due before `eventTime`, moving `clock` to each.
    void OutputReactorResult(double eventTime, double& clock, bool& isChanged);
    /// Completes the result.
    void OutputRenderingResult(double endTime);
    /// Fits the records of the run into `room` bytes of memory: refuses a period whose time course of the production
    /// and the stocks would keep more figures than they hold, and lets the plant hold as many parts at once as the
    /// rest holds. A room that `holdsParts`, given by the run's policy, holds the parts of the plant at the start too,
    /// where one measured from what the process may still take has them beside it already.
    void FitRecordsInMemory(std::int64_t room, bool holdsParts = false);
    /// The memory in bytes that the records of each run may fill, by the run's policy, as the model is converted with
    /// the stocks of its stations; none where what the process may still take is measured.
    void SetMemoryRoom(std::optional<std::int64_t> room) { _memoryRoom = room; }
    /// Fills the result's key figures.
    void creatreBaseResult(double endTime);

    // What the samples and the end of a run are made of

    /// Whether the run keeps a time course of production, stocks, costs or plug-in parameters.
    bool IsRequiredStatisticalData() const { return isRequiredStatisticalData(); }
    bool isRequireOutput(double eventTime, double partTime, double statusTime, double dataTime) const;
    bool isOutputPartLogTime(double partTime, double statusTime, double dataTime) const;
    bool isOutputStatusLogTime(double statusTime, double dataTime) const;
    bool isOutDataTime(double dataTime) const;
    /// Whether anything in the plant is at work or on duty.
    bool IsNecessaryOutput() const;
    void evaluatePartsOnAgents(double time, bool& isChanged);
    void evaluatePlugInAgent(double time, bool& isChanged);
    /// Brings the moving devices to `clock`; any moving token counts as a change.
    void evaluateDevice(double clock, bool& isOccured);
    /// Gives every layout a part log at `time`, unless the model holds both parts and kanbans.
    void addZeroPartInfo(double time, models::RenderingResult& result);
    /// Files where the token stands, on the layout of the station it was last at.
    void addItemInfo(const CpnToken& token, double time, models::RenderingResult& result);
    /// What one part sample has looked up so far.
    struct PartSample;
    void addItemInfo(const CpnToken& token, PartSample& sample);
    /// Files where every part and kanban stands at `time`.
    void recordPartPositions(double time);
    models::PartLog& createPartLogIfNA(models::RenderingResult& result, double time, Symbol layoutId);
    Symbol getStandingLayoutId(const CpnToken& token) const;
    /// The output id of what holds the token; absent while it is carried.
    Symbol getStandingPlaceId(const CpnToken& token) const;
    /// The output id of what holds a token in `place`; absent while it is carried.
    Symbol outputIdOfHolder(const CpnPlace& place) const;
    models::StatusLog& createStatusLogIfNA(models::RenderingResult& result, double time, Symbol layoutId);
    /// Files the records of the devices, plug-in agents and stations that are due.
    void createStatusLog(double time, models::RenderingResult& result);
    /// The operation rates and production of each layout at `time`.
    void createPlantStatus(double time, models::RenderingResult& result);
    void entryProduction(double time);
    void entryInventory();
    void entryBasePlugInAgent(double time);
    /// Closes the status histories of the stations and people.
    void entryStatus(double time);
    /// Files the flow of `tokens`, and at the end that of the parts still in the plant.
    void outputReactorFlowLog(SlotSet<Ref<CpnToken>>& tokens, bool isLast);
    template <class Tokens>
    void outputReactorTokenHistory(const Tokens& tokens);
    /// Gives the parts' orders the start and end of their work.
    void calculateLeadTime(const SlotSet<Ref<CpnToken>>& tokens);
    /// Per intermediate product, the products that need it.
    void createIntermidiateProductTable(SlotMap<Symbol, List<Symbol>>& table) const;
    void outputCostDataLast(double time);
    void createLeadTimeResult();
    /// The start and end processes among `processIds`, as their names mark them.
    std::array<Symbol, 2> getProcessEndPoints(const List<Symbol>& processIds) const;
    void outputSummaryReactorResult();
    models::AssetInfo createAssetInfo(Device& device, models::StatusNames statusNames);
    void createProductInfos(const Product& product, models::SummaryResult& summary) const;
    /// `worksUnderWay` are the works that the run's end has cut short after the bill of materials counted them.
    void createProcessInfos(const Product& product, models::SummaryResult& summary,
                            const List<WorkUnderWay>& worksUnderWay);
    void createOrderInfos(models::SummaryResult& summary) const;
    void createToolingInfos(models::SummaryResult& summary) const;
    /// Summaries name elements by output id, or by id once there are several layouts.
    Symbol summaryKey(const PremiseElement& element) const;

    // What the output asks of the run's progress; the texts that no run writes are in `StatisticsText` and
    // `DiagnosticText`

    /// Whether a log at `time` falls in the output period.
    bool IsOverStartOutputLogTime(double time) const;
    /// The share of the period done at `time`, in percent, and when two more percent will be done.
    void CalcReportProgress(double time, double& percent, double& nextReportTime) const;
    /// Whether the run is over at `time`, with no periodic output owed; `end` is then the period.
    bool IsSimutateFinishTime(double time, double& end) const;
    /// Walks the tokens and writes nothing; empties `tokens`, and with `all` the set of logged instances.
    void outputFlowLog(SlotSet<Ref<CpnToken>>& tokens, bool all);
    template <class Tokens>
    void outputTokenHistory(const Tokens& tokens) const;
    /// There is no isolated storage here, so this always fails.
    [[noreturn]] static void saveIsolatedStorage(std::string_view fileName, int fileMode, std::string_view text);
    /// Records the process and activity statuses at `time`.
    void outputActivityStatuses(double time);

    // Queueing transitions

    /// What every place tells the model of each change: it is processed in the next pass, and where a token has left
    /// it, what feeds or watches it is tried too.
    void QueuePlace(CpnPlace& sender, CpnStateChange change)
    {
        _changedPlaces.Add(sender);
        if (change == CpnStateChange::Remove)
            queueFeedersAndWatchers(sender);
    }
    /// Evaluated in the next pass, right after the changed places.
    void QueueTransition(CpnTransition& transition) { _pullTransitions.Add(transition); }
    /// Evaluated at the end of the current pass, or of the next one.
    void QueueEvaluateTransition(CpnTransition& transition) { _evaluateTransitions.Add(transition); }
    /// Gets a firing event at once, so that its post-guard is asked again.
    void QueueResumeTransition(CpnTransition& transition) { _resumeTransitions.Add(transition); }
    void AddRestartTransitions(const TransitionSet& transitions);
    void AddResumeTransitions(const TransitionSet& transitions);
    void AddResumeTransitions(const List<Ptr<CpnTransition>>& transitions);
    void EvaluateDevControllerDispatchTransition();

    // Waiting: each of these has the transition evaluated again when the thing it names happens.

    void WaitUntil(CpnTransition& transition, double time);
    /// Has the transition evaluated again at the first event after the current instant, whenever that is.
    void WaitUntilNextInstant(CpnTransition& transition);
    /// Calls the routine at that time, before the other events of the instant.
    void WaitUntil(CpnTimeEventHandler routine, double time);
    /// Queues every transition that waits for exactly this time.
    void WakeupTransition(double time);
    void WaitUntilSelectProcess(CpnTransition& transition, Symbol processId);
    void WaitUntilOwnerStationSelectProcess(CpnTransition& transition, Symbol processId);
    void WaitUntilShiftInDevices(CpnTransition& transition);
    void WaitUntilCompletParallelWork(CpnTransition& transition, int group);
    void WaitUntilReleaseTool(CpnTransition& transition, Symbol toolingId);
    void WakeupWaitToolTransitions(Symbol toolingId);

    // Parallel work: groups of work units that work one process together

    /// Adds the unit to the group, or to a new one when `group` is negative, and returns the group.
    int SetParallelWorKUnits(WorkUnit& unit, int group);
    /// Opens a new group, with the unit as its first, whose work begins once `need` of its units begin it together;
    /// returns the group.
    int OpenParallelWork(WorkUnit& unit, int need);
    /// The units that begin the group's work together; none for a group that is over, or was never opened so.
    std::optional<int> ParallelWorkNeed(int group) const;
    void RemoveParallelWorkTable(int group, WorkUnit& unit);
    bool ContainsParallelWorkUnit(int group, WorkUnit& unit) const;
    int CountParallelWorkUnits(int group) const;
    /// The units of the group for which `predicate` holds.
    template <class Predicate>
    int CountParallelWorkUnitsIf(int group, Predicate predicate) const
    {
        const auto units = _parallelWorkTable.Find(group);
        return units ? static_cast<int>(std::ranges::count_if(*units, predicate)) : 0;
    }
    /// Calls `visit` with each unit of the group.
    template <class Visit>
    void ForEachParallelWorkUnit(int group, Visit visit) const
    {
        if (const auto units = _parallelWorkTable.Find(group))
            for (const Ptr<WorkUnit>& unit : *units)
                visit(unit);
    }
    /// The units of the group that begin its work together: all but those that take what an earlier work of their
    /// process left of the parts made for it.
    int CountParallelWorkStarters(int group) const;
    /// Whether every unit of the group has ended its work, though some may still hold parts for their partners.
    bool IsCompletedParallelWork(int group) const;
    /// Lets the partners of `unit` try to start working, once the group has exactly `count` units that begin it, and
    /// have their workers sent, which they were not while they waited for the others.
    void ReEvaluateParallelWorkTransition(int group, int count, WorkUnit& unit);
    /// Has `transition` evaluated again when a partner of `unit` has worked.
    void ReEvaluateParallelWorkTransition(int group, WorkUnit& unit, CpnTransition& transition);

    // Workers

    /// Whether enough of the workers that the placement needs are on duty. If not, `reason` is raised to `NoWorkers`.
    bool IsSatisfyPlaceAssignment(Placement& placement, double time, WaitReasonCode& reason) const;
    static bool isSatisfyHeadcount(Assignment& assignment, AssignElement& element, double time);
    /// Counts `needed` down by the members, and tells whether it has reached 0.
    static bool isExistEnableWorkingMember(const List<Ptr<Device>>& members, int& needed);
    /// When the first of the assignment's groups that are off duty changes its status; -1 when none is.
    static double GetDeviceWakeupTime(Assignment& assignment, double time);
    static bool IsOperationTimeStatus(DeviceStatusCode status);
    static bool IsOperationTimeStatus(StationStatusCode status);

    // Processes, schedules and orders

    /// Releases the planned inputs that are due, and sets a timer for the next.
    void wakeupInputPlan(double now);
    /// Hands the station, from the releases that wait to be drawn, the pieces that the sets it has begun with parts
    /// from elsewhere lack. Called whenever a part is routed to a station, or stays at it for its next process: the
    /// parts `staying` have not reached the station's front yet.
    void DrawReleasedParts(Station& station, const List<Ref<CpnToken>>& staying = {});
    bool HasReleasesToDraw() const { return !_releasesToDraw.empty(); }
    /// Whether one more part from elsewhere, with which the station has begun `sets` sets of the process, would find
    /// the pieces of its set there: a lot order's lot is drawn only where all of it fits, and a set begun at a station
    /// that holds no piece for it beyond those of the sets begun before and where none of the lots that wait for the
    /// process fits would wait for them for ever. Where each order is worked as one batch, a batch from elsewhere
    /// makes a set only with its own order's batch: one made for `orderIndex` asks only for that order's.
    bool DrawsLotForNewSet(Station& station, Symbol processId, int sets, int orderIndex = -1);
    /// Whether the station could ever hold the whole lot of the order for the process beside the parts from elsewhere
    /// of one set, where the order is a lot order whose lot is yet to come or to be drawn whole. A station that could
    /// not would never draw it.
    bool CanEverDrawLot(const Station& station, Symbol processId, int orderIndex) const;
    /// Puts in charge of each process of an order that has just become a lot order the stations that already hold, or
    /// have on their way, parts of the order for it: handed out or drawn while any station could work the order, they
    /// can be worked nowhere else.
    void TakeUpHeldParts(int orderIndex);
    /// A part made for a lot that no station has taken up yet, carried to the station for the process under another
    /// order that is no lot, takes its own lot up there as well, unless another piece of the lot already waits at
    /// another station or is on its way there: the lot's other pieces go there after it, rather than to another
    /// station that would take the lot up with them and leave this piece there for good, short of its lot.
    void TakeUpLotOfCarriedPart(Station& station, Symbol processId, const CpnToken& part, int countedOrder);
    /// A drawn lot's pieces that no station has taken in yet stand in front of the first of its stations: these are
    /// the ones that stand at `station`, of one part or, with an absent id, of all, and the station at which `piece`
    /// stands, if it is one of them.
    int CountPiecesToDraw(const Station& station, Symbol partId = {}) const;
    Ptr<Station> StationOfPieceToDraw(const CpnToken& piece) const;
    bool IsCompletedSchedule(Symbol stationId, Symbol processId, double time) const;
    /// The same for a station that asks of itself, whose units it counts without being looked up by its id.
    bool IsCompletedSchedule(const Station& station, Symbol processId, double time) const;
    int GetSelectedProcessUnitsCount(Symbol stationId, Symbol processId) const;
    int GetSelectedIncProcessUnitsCount(Symbol stationId, Symbol processId, int code) const;
    double GetProductionRate(Symbol processId, int orderIndex) const;
    /// `count` scaled by the rate and rounded up; a rate near 1 or above counts only when `isAlwaysScaled`.
    static int CalculateProductionOfPart(int count, double rate, bool isAlwaysScaled);
    void InitializeProcessProduction();
    void SetStartTime(Symbol processId, Symbol loadCtrlId, double time);
    /// Records the end of the work's previous process, which is the one just finished.
    void SetEndTime(const WorkInfo& work, double time);
    void SetStationRoutedPart(CpnToken& token, Ptr<Station> station);
    void SetTargetToActivityManager(Station& station);
    const List<Ptr<Activity>>& GetSameAssetActivities(int index) const;
    int GetLotSizeOfInputOrder(int orderIndex) const;
    /// Sorts the inputs of the control's process into those that an earlier plan makes and the rest.
    void GetLoadingParameters(LoadControl& control, List<Symbol>& preProcIds, List<Ref<Part>>& inputParts,
                              List<Ref<Part>>& dummyParts) const;

    // Geometry. An agent uses its own path graph if it has one, and otherwise the model's.

    double CalculateDistance(Symbol fromId, Symbol toId) const override;
    double CalculateDistance(const List<Symbol>& ids) const override;
    /// The squared distance, for comparing.
    double calcDistance(Symbol a, Symbol b) const;
    double CalculateMovingTime(double speed, Symbol fromId, Symbol toId) const;
    Ptr<engine::PathManager> GetPathManager(Ptr<AgentInfo> agentInfo) const;
    Ptr<GraphNode> GetPathNode(Ptr<AgentInfo> agentInfo, Symbol nodeId) const;
    Ptr<GraphArc> GetGraphArc(Symbol arcId) const;
    Ptr<GraphArc> GetArcStartFromNode(Ptr<AgentInfo> agentInfo, Symbol nodeId) const;
    /// The vehicle next ahead of `tractor` on the arc.
    Ptr<TowTractor> GetFrontAgv(Ptr<GraphArc> arc, TowTractor& tractor, double time) const;
    /// The points of a move; empty when it ends where it begins, or when there is no way.
    List<Symbol> GetMoveViaPoints(Ptr<AgentInfo> agentInfo, Symbol fromId, Symbol toId) const;
    /// The way between two stations on the path graph, or else straight between their nearest ports.
    List<Symbol> CreateShortestDistancePath(Ptr<AgentInfo> agentInfo, Symbol fromId, Symbol toId) const;
    Symbol getShortestDistancePoint(Symbol fromId, Symbol defaultId, const SlotSet<Symbol>& candidateIds) const;
    double GetRotateAngle(IPlugInAgentOwner& owner, Symbol targetId) override;
    /// How many of `unit` make one of `inUnit`: 1000 for metres in a kilometre.
    static double CalculateAlignmentOfLength(engine::UnitOfLength unit, engine::UnitOfLength inUnit);
    /// Turns model coordinates into those of the layout.
    void UpdateToPositionInLayout(Symbol layoutId, double& x, double& y) const;

    // What the next status log is to hold

    double OutPartTime() const { return _outPartTime; }
    double OutStatusTime() const { return _outStatusTime; }
    double OutDataTime() const { return _outDataTime; }
    /// Whether the figures of the whole plant are due in it.
    bool IsOutputTime() const { return _isOutputTime; }
    void SetIsOutputTime(bool isDue) { _isOutputTime = isDue; }
    // A status has changed: the element is due, and so are the plant's figures.
    void SetOutputTarget(Symbol stationId);
    void SetOutputTarget(Ptr<Station> station);
    void SetOutputTarget(const CpnToken& deviceToken);
    void SetOutputStatusStations(Ptr<Station> station);
    void SetOutputStatusDevices(Ptr<Device> device);
    /// Only agents that move are logged.
    void SetOutputStatusPlugInAgents(Ptr<BasePlugInAgent> agent);

    // Recording. Each hook decides for itself whether the run wants the record.

    /// The key figures of every run rest on the status histories, so they are always kept.
    static constexpr bool IsRequiredStatusInfo() { return true; }
    bool IsRequiredMaterialFlowLog() const;
    /// Whether anything reads what the components of a part were made of: the flow log and the orders' start and end
    /// times walk down through them, and a plug-in may read them, as may anyone when no result says what the run
    /// collects. Else a part keeps its components but not theirs.
    bool KeepsPartAncestry() const;
    bool isRequiredStatisticalData() const;
    /// How many figures the time course of the run keeps by its end.
    std::int64_t timeCourseFigures() const;
    /// Lets the plant hold, beside the parts that it holds, as many as `bytes` of memory hold.
    void fitPartsInto(std::int64_t bytes);
    /// What one part in the plant takes of the memory, with what the run keeps of it.
    std::int64_t bytesAPart() const;
    /// Measures the room of a model not yet fitted; refuses `token` where there is none.
    void requireRoomForAnotherPart(const CpnToken& token);
    void TryUpdateActivityStatusLogToWorking(Station& station, Ptr<WorkUnit> unit, const WorkInfo& work, double time);
    void TryUpdateActivityStatusLogToMaintenance(Station& station, Ptr<WorkUnit> unit, StaStatusCode status,
                                                 const IncidentalProcess& process, double time);
    /// For an incidental process this logs its parent. Every placement at the station is logged, not just the one.
    void TryUpdateActivityStatusLogToWaiting(Station& station, Symbol processId, Ptr<Placement> placement,
                                             StaStatusCode status, WaitReasonCode reason, double time);
    void TryUpdateActivityStatusLogToWaiting(Station& station, Symbol processId, StaStatusCode status,
                                             WaitReasonCode reason, double time);
    void TryUpdateActivityStatusLogToWaiting(Station& station, Ptr<OrderWorkPlan> plan, StaStatusCode status,
                                             WaitReasonCode reason, double time);
    /// Inline, as a unit's refusals ask it again and again, nearly always of a run without the activity status log.
    void TryUpdateRelatedActivitiesStatusLog(Station& station, double time, StaStatusCode status, WaitReasonCode reason,
                                             Ptr<Placement> skipped)
    {
        if (_settings.ActivityStatusLogParameters)
            updateRelatedActivitiesStatusLog(station, time, status, reason, skipped);
    }
    /// Whether the activity status hooks record anything for this station and time.
    bool IsActivityStatusLogged(const Station& station, double time) const;
    void OutputIndirectCostData(CpnToken& token, double time, CostPhase phase, Symbol element = {});
    void OutputProductCostData(Symbol processId, Symbol elementId, Ptr<const WorkInfo> work, StationStatusCode status,
                               double endTime, double startTime);
    void CountUpProductProduction(Symbol processId, int orderIndex, double time, int quantity);
    /// Marks a finished product for the flow log.
    void SaveProductMaterialFlow(CpnToken& token);
    /// Logs the flow of the components that a part takes over once the flow of its product has been logged.
    void SaveLateComponentsFlow(CpnToken& part, const SlotSet<Ref<CpnToken>>& components);
    /// Records that the parts leave their place.
    void SetPartOutHistory(const List<Ref<CpnToken>>& tokens, double time);
    void AddFlowLog(int personalId, SlotMap<Symbol, models::PartFlowLog> recordsByLayout);
    /// The output id of a station, port or path node; the empty text for anything else.
    Symbol GetOutputId(Symbol id) const;
    /// The stops of a transport, for an error message.
    std::string CreateRouteString(const List<Ref<DeviceCommand>>& commands) const;

    // What decision plug-ins see

    Symbol GetStationName(Symbol stationId) const override;
    Symbol GetProcessName(Symbol processId) const override;
    void AddStatisticalResult(Symbol /*key*/, const std::string& /*text*/) override {}
    int GetSummaryStockSize(Symbol stationId) override;
    double GetToolingLife(Symbol stationId, Symbol processId) override;
    double GetSummaryOperationTime(Symbol stationId) override;
    double GetWorkTime(Symbol stationId, Symbol processId) override;
    double GetRequiredSummarySetupTime(Symbol stationId, Symbol processId) override;
    bool HasFreeSpaceInBuffer(Symbol stationId, Symbol partId) override;
    bool IsSatisfiedPartConditionStation(Symbol stationId, Symbol processId, Symbol partId, int& lot) override;

    // What hosted plug-in agents see

    void CreateDirectConnectionTypePlugInAgentPath(IPlugInAgentOwner& owner, Symbol from, Symbol to,
                                                   double time) override;
    void CreateMobileTypePlugInAgentPath(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs, double speed,
                                         double segmentLength, bool isShared) override;
    void CreatePlugInStationaryTypeAgentPath(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs, double speed,
                                             double segmentLength) override;
    void UpdatePlugInAgentSignal(IPlugInAgentOwner& owner, double time, Symbol key, bool value) override;
    bool GetPlugInAgentSignal(IPlugInAgentOwner& owner, Symbol key) override;
    const SlotSet<PlugInSelectType>& GetPlugInSelectTypesOfPlugInAgent(IPlugInAgentOwner& owner) override;
    void SetPlugInSelectTypeOfPlugInAgent(IPlugInAgentOwner& owner, PlugInSelectType type) override;
    WorkingTimeCode GetCurrentWorkingTimeCode(IPlugInAgentOwner& owner, double time) override;
    double GetNextStartOperationTime(IPlugInAgentOwner& owner, double time) override;
    double GetExecutedTime(IPlugInAgentOwner& owner, AgentAction& action) override;
    void UpdateExecutedTime(IPlugInAgentOwner& owner, AgentAction& action, double time) override;
    void AddRepeatEventOfBasePlugInAgent(IPlugInAgentOwner& owner, double time,
                                         const RepeatEventHandler& handler) override;
    void RemoveRepeatEventOfBasePlugInAgent(IPlugInAgentOwner& owner, const RepeatEventHandler& handler) override;
    Ptr<const List<Ptr<IPlugInFunctionUnit>>> GetPlugInFunctionUnits(IPlugInAgentOwner& owner) override;
    Ptr<IPlugInFunctionUnit> GetPlugInFunctionUnit(IPlugInAgentOwner& owner, Symbol workPoint) override;
    Ptr<IPlugInFunctionUnit> GetCurrentFunctionUnitOfPlugInAgent(IPlugInAgentOwner& owner) override;
    Ptr<IPlugInFunctionUnit> CreateIPlugInFunctionUnitIfNA(IPlugInAgentOwner& owner,
                                                           const CvPlugInFunctionUnit& definition) override;
    Ptr<IPlugInFunctionUnit> CreateBasePlugInFunctionUnitIfNA(IPlugInAgentOwner& owner, Symbol name,
                                                              Symbol workPoint) override;
    int GetBafferSpace(IPlugInFunctionUnit& unit, Symbol partId) override;
    bool IsWaitedAgent(IPlugInFunctionUnit& unit, IPlugInAgentOwner& owner) override;
    bool IsArrived(IPlugInAgentOwner& owner, IPlugInFunctionUnit& unit) override;
    bool IsEnabledLoading(IPlugInAgentOwner& owner, IPlugInFunctionUnit& unit) override;
    bool HasActionOnPlugInFunctionUnit(IPlugInAgentOwner& owner, Ptr<IPlugInFunctionUnit> unit) override;
    std::optional<List<Symbol>> GetPortIdsOnStation(Symbol stationId) override;
    std::optional<std::pair<double, double>> GetLocationOnLayout(Symbol id) override;
    List<Symbol> GetShortestPath(IPlugInAgentOwner& owner, Symbol fromId, Symbol toId) override;
    bool IsCompletedTransportAndProduction(Symbol workPoint, Symbol partId) override;
    SlotMap<Symbol, int> GetProcessPartInfos(Symbol processId, Symbol targetId) override;
    std::optional<double> CalculateSelectVolumn(IPlugInAgentOwner& owner, AgentAction& action,
                                                PlugInSelectType type) override;
    bool CanExecuteAction(IPlugInAgentOwner& owner, AgentAction& action, double time) override;
    bool CanExecuteLoadAction(IPlugInAgentOwner& owner, AgentAction& action) override;
    bool CanExecuteUnloadAction(IPlugInAgentOwner& owner, AgentAction& action) override;

    // Plug-in agent bookkeeping outside the contract

    /// An action at `workPoint` that carries the parts going from the source process to the target one.
    Ref<AgentAction> CreateAgentAction(AgentActionCode code, Symbol workPoint, Symbol sourceProcessId,
                                       Symbol targetProcessId, Symbol behavior, Symbol deviceBehavior,
                                       std::optional<int> quantity, std::optional<double> worktime) const;
    Ref<AgentAction> CreateMoveAgentAction(Symbol fromId, Symbol toId, double speed) const;
    void AddMovingPartUnit(AgentUnit& unit);
    void RemoveMovingPartUnit(AgentUnit& unit);
    void AddMovingElementUnit(AgentUnit& unit);
    void RemoveMovingElementUnit(AgentUnit& unit);
    /// The moving units by id, built afresh on every call.
    List<std::pair<Symbol, Ptr<AgentUnit>>> sortedMoveElementUnits() const;
    List<std::pair<Symbol, Ptr<AgentUnit>>> sortedMovePartUnits() const;
    void AddToMoveBasePlugInAgents(Ptr<BasePlugInAgent> agent);
    void RemoveFromMoveBasePlugInAgents(Ptr<BasePlugInAgent> agent);
    /// The path system on which the agent moves; without an agent, the shared one.
    Ptr<AgentManager> GetPlugInAgentManager(Ptr<BasePlugInAgent> agent) const;
    void SetPlugInAgentManager(Symbol key, Ptr<AgentManager> manager);
    Ptr<AgentManager> createPlugInAgentManagerIfNA(Ptr<BasePlugInAgent> agent);
    void createPlugInPathSystem(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs, double speed,
                                double segmentLength, AgentType type, bool isShared);
    Ptr<List<Ptr<BasePlugInFunctionUnit>>> GetBasePlugInFunctionUnits(BasePlugInAgent& agent);
    /// The number of pieces that one transport of the work carries.
    static int LotCount(const PlugInTransportWork& work);
    /// The station where the first unload after `load` in its chain that puts the kind filed under `partId` down does
    /// so; none when no unload of the chain puts it down, or its work point is no station.
    Ptr<Station> GetPutDownStation(const AgentAction& load, Symbol partId) const;
    /// Whether the part may be taken on by the work of a load whose chain puts it down at `putDown` (none: anywhere):
    /// it is bound for the process that the work carries parts to, where the work names one, and `putDown` is a
    /// station that may take a part of its order.
    bool MayLoadTake(const PlugInTransportWork& work, Ptr<Station> putDown, const CpnToken& part) const;
    /// The unit at the point, or at the station of the point, or at a station whose port the point is.
    Ptr<BasePlugInFunctionUnit> GetBasePlugInFunctionUnit(BasePlugInAgent& agent, Symbol workPoint);
    Ptr<BasePlugInFunctionUnit> createBasePlugInFunctionUnit(BasePlugInAgent& agent, Symbol name, Symbol workPoint);
    void TryAddToOnFunctionUnitAgent(BasePlugInAgent& agent, Symbol workPoint);
    void TryRemoveFromOnFunctionUnitAgent(BasePlugInAgent& agent, Symbol workPoint);
    /// The controller filed under the id, made with the seed if there is none yet.
    Ptr<BaseAgentController> CreateBaseAgentControllerIfNA(Symbol id, int seed);
    /// The agent next ahead of `agent` on the arc, all of them brought up to `time`.
    Ptr<BasePlugInAgent> GetFrontBasePlugInAgent(Ptr<GraphArc> arc, BasePlugInAgent& agent, double time) const;
    Ptr<AgentNode> GetPlugInAgentNode(BasePlugInAgent& agent, Symbol nodeId) const;
    Ptr<CpnPlace> GetPlugInWaitUnitPlace(BasePlugInAgent& agent, Symbol nodeId) const;

private:
    friend class StatisticsText;
    friend class DiagnosticText;

    void updateRelatedActivitiesStatusLog(Station& station, double time, StaStatusCode status, WaitReasonCode reason,
                                          Ptr<Placement> skipped);
    /// Inline where a place that a token has left tells of it.
    void queueFeedersAndWatchers(CpnPlace& sender)
    {
        // Room has been made, so whatever feeds or watches the place may be able to start.
        for (const CpnFeeder& feeder : sender.Feeders()) {
            if (!feeder.IsRoomOfNoUse || !feeder.Transition->HasEmptyInputs())
                QueueTransition(*feeder.Transition);
        }
        for (const Ptr<CpnTransition> watcher : sender.Watchers())
            QueueTransition(*watcher);
    }
    /// The station at the action's work point, which must have one.
    Station& stationOfWorkPoint(const AgentAction& action) const;
    /// Whether a hosted agent is filed under the owner's id.
    bool isRegistered(const IPlugInAgentOwner& owner) const;

    /// Copies the net of a template into a new model.
    class NetCloner;
    /// Clones the elements of a template into a model that has its net.
    class RunStateCloner;

    /// A pending timed wake-up.
    struct Wakeup
    {
        double Time = 0.0;
        CpnTransition* Transition = nullptr;
    };

    /// The beginning of a clone: the settings and plain data of `source`, with neither net nor elements.
    CpnModel(const CpnModel& source, models::RenderingResult& result, std::optional<int> seed);

    /// `handedOver` is this model's book when its orders go to the copy, else null.
    std::unique_ptr<CpnModel> copyForRun(models::RenderingResult& result, Ptr<BRBOM> handedOver,
                                         std::optional<int> seed) const;
    /// `handedOver` is the source's book when its orders go to the copy.
    void TakeOver(const CpnModel& source, const TokenMap& tokens, Ptr<BRBOM> handedOver);
    void TakeOverOutputTargets(CpnModel& target) const;
    /// The adjusters of the work stations, each once.
    SlotSet<Ptr<ProductionAdjuster>> productionAdjusters() const;
    int firstWakeupFrom(double time) const;
    void queueNextInstantTransitions();
    /// The body of `Process`, inline in `PostTreatment`, which the kernel calls after nearly every event.
    void passOverChanges(double now);
    void finishWorkUnitEvent(WorkUnit& unit, CpnTransition& transition);
    void finishStationEvent(Station& station);
    void waitUntilStationSelectProcess(CpnTransition& transition, Station& station, Symbol processId);
    /// `selectingUnits` is how many of the station's units have chosen the process and not yet started it.
    bool isCompletedSchedule(Symbol processId, int selectingUnits, double time) const;
    void releaseInputPlan(const Ref<InputPlan>& plan, double now);
    List<double> releaseShares(const InputPlan& plan) const;
    bool isDrawnRelease(const InputPlan& plan) const;
    bool isLotOrder(const InputPlan& plan) const;
    /// Whether the release's lot goes whole to one station: a lot order's, one that becomes a lot order once a
    /// station takes it up, or any order's where it is worked as a batch.
    bool isDrawnWhole(const InputPlan& plan) const;
    bool holdsLot(const Station& station, const InputPlan& plan, const PbomNode& node) const;
    void takeUpLot(const InputPlan& plan, Station& station);
    bool becomesLot(const InputPlan& plan, const PbomNode& node) const;
    void handOut(Station& station, const InputPlan& plan, double executions, double now);
    bool isRushRelease(const InputPlan& plan) const;
    /// What the station's begun sets lack of the release, in executions of its process.
    int lackingFromRelease(Station& station, const InputPlan& plan, const List<Ref<CpnToken>>& staying) const;
    bool lacksBatch(Station& station, const InputPlan& plan, const PbomNode& node,
                    const List<Ref<CpnToken>>& staying) const;
    static bool lacksAlike(const InputPlan& a, const InputPlan& b);
    void seedStatusLog();
    void flushFlowTargets(double now);
    void takePartSample(double time, bool& isChanged);
    void takeStatusSample(double time, double partTime, bool& isChanged);
    void outputPlugInAgentStatuses(double endTime);
    void logActivityStatus(Station& station, Symbol processId, StaStatusCode status, WaitReasonCode reason, double time,
                           Ptr<Placement> skipped = nullptr);
    void makeOtherActivitiesInfeasible(Station& station, Ptr<WorkUnit> unit, Symbol processId, double time);
    Ptr<Placement> placementOf(Ptr<Station> station, Symbol processId) const;
    static Ptr<WorkStation> asWorkStation(Ptr<SyncStation> station);
    /// The work stations, then the synchronised stations.
    List<Ptr<WorkStation>> stationsWithUnits() const;
    /// Those, and then the station sets.
    List<Ptr<Station>> allStations() const;

    /// Only a converted model has one. The copy that a run works on makes its objects one by one, each beside the
    /// small tables that it fills and that the run reaches along with it.
    std::unique_ptr<ModelArena> _arena;
    std::vector<std::shared_ptr<void>> _owned;
    ModelSettings _settings;
    std::optional<EndlessWork> _endlessWork;
    bool _isRequiredDeviceIds = false;
    bool _isBatchProcessingForEachOrder = false;
    int _tokenCount = 0;
    std::uint64_t _steps = 0;
    std::shared_ptr<Randomizer> _randomizer;
    Ptr<CpnKernel> _kernel;
    Ptr<models::RenderingResult> _result;
    PlugInContexts _plugInContexts;

    WorkSet<CpnPlace, &CpnPlace::_changedSlot> _changedPlaces;
    WorkSet<CpnTransition, &CpnTransition::_pullSlot> _pullTransitions;
    WorkSet<CpnTransition, &CpnTransition::_evaluateSlot> _evaluateTransitions;
    WorkSet<CpnTransition, &CpnTransition::_resumeSlot> _resumeTransitions;
    WorkSet<CpnTransition, &CpnTransition::_standBySlot> _standByTransitions;
    List<Ptr<CpnTransition>> _nextInstantTransitions; ///< Of `WaitUntilNextInstant`, all asked at `_nextInstantFrom`.
    double _nextInstantFrom = 0.0;
    QueueList<Wakeup> _wakeups; ///< By time, so that a timer finds its transitions without a walk over all that wait.
    std::vector<CpnTransition*> _woken; ///< Scratch space of `WakeupTransition`.
    SlotMap<Symbol, TransitionSet> _waitToolTransitions;
    SlotMap<int, SlotSet<Ptr<WorkUnit>>> _parallelWorkTable;
    SlotMap<int, int> _parallelWorkNeeds;
    int _parallelWorkIndex = 0;
    QueueList<Ref<InputPlan>> _inputPlans;
    struct ReleaseKind;
    /// A release whose process takes parts from elsewhere as well, the executions of it that no station has drawn,
    /// and the pieces of its lot that wait for them.
    struct ReleaseToDraw
    {
        Ref<InputPlan> Plan;
        double Remaining;
        List<Ref<CpnToken>> Lot;
        /// Releases of the same kind lack alike at every station (lacksAlike).
        std::list<ReleaseKind>::iterator Kind;
        /// Whether it is drawn whole (isDrawnWhole) as the kind files it.
        bool IsWhole = false;
    };
    /// The releases waiting to be drawn, by the number of their coming.
    std::map<std::uint64_t, ReleaseToDraw> _releasesToDraw;
    std::uint64_t _releasesCome = 0;
    /// The releases of a kind that wait, by the number of their coming: those drawn an execution at a time, and those
    /// drawn whole by the pieces of each part of their lots, so that the releases whose lots are alike are asked
    /// about together.
    struct ReleaseKind
    {
        Ref<InputPlan> Plan;
        std::set<std::uint64_t> Parted;
        std::map<std::vector<int>, std::set<std::uint64_t>> Whole;
    };
    /// A plan of each kind of the releases that wait, the kind going with its last release. Which releases are drawn
    /// whole is filed again where an order has become a lot order since, as the book counts.
    std::list<ReleaseKind> _releaseKinds;
    std::optional<std::tuple<const PLAN*, int, bool>> _releasesFiledBy;
    void addReleaseToDraw(const Ref<InputPlan>& plan, double remaining, List<Ref<CpnToken>> lot);
    void removeReleaseToDraw(std::map<std::uint64_t, ReleaseToDraw>::iterator release);
    std::list<ReleaseKind>::iterator releaseKindOf(const Ref<InputPlan>& plan);
    void fileRelease(std::uint64_t number, ReleaseToDraw& release);
    void unfileRelease(std::uint64_t number, const ReleaseToDraw& release);
    void refileReleases();
    std::optional<std::pair<std::uint64_t, int>> nextReleaseToDraw(Station& station, const List<Ref<CpnToken>>& staying,
                                                                   std::uint64_t from);
    static std::vector<int> lotShape(const ReleaseToDraw& release);
    List<Ref<CpnToken>> makeLotToDraw(const InputPlan& plan, double now);
    static List<Ref<CpnToken>> takeFromLot(ReleaseToDraw& release, double executions);
    static bool hasRoomForLot(const Station& station, const ReleaseToDraw& release, int arriving = 0);

    Ref<BRBOM> _engBom;
    /// Set once a run is given the orders, also when its copy then fails: the book above has none left, or not all.
    bool _hasHandedOverOrders = false;
    Ref<LoadingPlan> _loadPlan;
    Ptr<DeviceController> _devController;
    Ptr<ActivityManager> _actManager;
    Ptr<engine::ToolManager> _toolManager;
    Ptr<engine::PathManager> _pathManager;
    Ptr<TransportTunnel> _tunnel;
    Ptr<TimeShiftData> _timeShift;
    Ptr<CostCalcData> _costData;

    Registry<CpnPlace> _places;
    Registry<CpnTransition> _transitions;
    SlotMap<Symbol, Ref<CpnLocation>> _locations;
    SlotMap<Symbol, LayoutDesc> _layoutDescs;
    Registry<Port> _ports;
    Registry<WorkStation> _workStations;
    Registry<SyncStation> _syncStations;
    Registry<StationSet> _stationSets;
    List<Ptr<SynchronizeController>> _syncControllers;
    Registry<Worker> _workers;
    Registry<TowTractor> _tractors;
    Registry<Robot> _robots;
    Registry<WorkingHourGroup> _workingHourGroups;
    Registry<BaseAgent> _baseAgents;
    Registry<BaseAgentController> _baseAgentControllers;
    Registry<Conveyor> _conveyors;
    Registry<AgentDeviceManager> _agentDeviceManagers;
    Registry<KanbanManager> _kanbanManagers;

    Registry<BasePlugInAgent> _basePlugInAgents;
    SlotMap<Symbol, List<Ptr<BasePlugInFunctionUnit>>> _basePlugInFunctionUnits;
    SlotMap<Symbol, List<Ptr<IPlugInFunctionUnit>>> _plugInFunctionUnits;
    Ptr<AgentManager> _agentManager; ///< The shared path system, made when it is first needed.
    Registry<AgentManager> _agentManagers;
    SlotSet<Ptr<BasePlugInAgent>> _movePlugInAgents;
    SlotSet<Ptr<BasePlugInAgent>> _hasRepeatEventAgents;
    SlotSet<Ptr<AgentUnit>> _movePartUnits;
    /// The tokens of the part sample being taken, in the order they are visited; kept for its room.
    std::vector<Ptr<const CpnToken>> _sampledTokens;
    SlotSet<Ptr<AgentUnit>> _moveElementUnits;

    PartTokenSet _partTokens;
    /// Until the model is fitted into the memory of its run; then as many as the room holds.
    std::int64_t _mostPartsInThePlant = PARTS_BEFORE_THE_ROOM_IS_MEASURED;
    bool _hasFittedParts = false;
    std::optional<std::int64_t> _memoryRoom;
    List<Ref<CpnToken>> _kanbanTokens;
    List<Ref<CpnToken>> _deviceTokens;
    List<Ref<CpnToken>> _moveTokens;

    // When each periodic output is next due; `Period` for one that the run does not record.
    double _outPartTime;
    double _outStatusTime;
    double _outDataTime;
    bool _isOutputTime = true;
    SlotSet<Ptr<Station>> _outStations;
    /// Counts the times that `_outStations` has been emptied, from 1; a station keeps the round it was listed in.
    std::uint64_t _outStationsRound = 1;
    SlotSet<Ptr<Device>> _outDevices;
    SlotSet<Ptr<BasePlugInAgent>> _outPlugInAgents;
    SlotSet<Ref<CpnToken>> _flowTargets;  ///< The finished products whose flow is still to be logged.
    SlotSet<int> _instances;              ///< The serial numbers of the parts whose components have been logged.
    SlotMap<Symbol, List<int>> _partList; ///< The serial numbers issued, by part id.
};

} // namespace quorvik::engine
