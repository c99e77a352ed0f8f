#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/stations/pre_status.h"
#include "engine/model/premise_element.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/i_nvn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "models/results/summary_result.h"

#include <optional>
#include <string>

namespace quorvik::models {
struct DynamicItemLog;
}

namespace quorvik::engine {

class AgentManager;
class AgentNode;
class BasePlugInFunctionUnit;
class GraphArc;
class GraphNode;
class IPlugInAgent;
struct CvPlugInAgent;

/// Hosts one plug-in agent: a vehicle or other mover whose behaviour decides on actions, which the host carries out on
/// its own sub-net, moving over the path graph and loading at stations.
///
/// The action cycle runs the status token from idling through selecting and executing back to idling, one action per
/// round; the work-time token follows the agent's working hours. The behaviour hears of every step synchronously,
/// from inside the guards.
class BasePlugInAgent : public PremiseElement, public IPlugInAgentOwner
{
public:
    enum : int
    {
        PLACE_IDLING = 0,
        PLACE_SELECTED = 1,
        PLACE_EXECUTING = 2,
        PLACE_LOADED = 3,
        PLACE_UNLOADED = 4,
        PLACE_SHIFT_IN = 5,
        PLACE_SHIFT_OUT = 6,
        PLACE_WAIT_COL_WORK = 7,
    };
    enum : int
    {
        TRANS_SELECT = 0,
        TRANS_EXECUTE = 1,
        TRANS_END = 2,
        TRANS_LOAD = 3,
        TRANS_UNLOAD = 4,
        TRANS_START_OPE = 5,
        TRANS_END_OPE = 6,
        TRANS_START_COL_WORK = 7,
        TRANS_END_COL_WORK = 8,
    };

    /// The actions of the agent's function units, by the unit's work point, as the converter hands them over.
    using ActionTable = SlotMap<Symbol, List<Ref<AgentAction>>>;

    /// Needs a behaviour. The sub-net is built once the object is complete.
    BasePlugInAgent(Symbol id, Symbol name, Symbol outputId, Ptr<AgentInfo> agentInfo, Ptr<WorkingHourGroup> group,
                    engine::AgentType agentType, ElementType elementType, Ref<IPlugInAgent> plugIn, CpnModel& model);
    /// The copy for a run; only `Clone` makes one.
    BasePlugInAgent(const BasePlugInAgent& source, CpnModel& model, Ptr<AgentInfo> agentInfo, Ref<IPlugInAgent> plugIn,
                    const Ref<CpnLocation>& location);
    ~BasePlugInAgent() override;

    // ---- Identity and construction (base_plug_in_agent.cpp)

    Symbol Id() const override { return PremiseElement::Id(); }
    Symbol Name() const override { return PremiseElement::Name(); }
    Symbol WorkPoint() const override { return PremiseElement::WorkPoint(); }

    IPlugInAgent& PlugIn() const { return *_plugIn; }
    /// The behaviour, to be shared by an agent that rides on one of this agent's units.
    const Ref<IPlugInAgent>& SharedPlugIn() const { return _plugIn; }
    Ptr<engine::AgentInfo> AgentInfo() const { return _agentInfo; }
    /// The id of the agent definition, which all its vehicles share.
    Symbol AgentId() const;
    engine::AgentType AgentType() const { return _agentType; }
    void SetAgentType(engine::AgentType type) { _agentType = type; }
    /// The agents that never travel: they work at their function units.
    bool IsPersonalAgentType() const;
    /// The key of its path system: its own id for a personal agent, else the definition's, which its vehicles share.
    Symbol ManagerKey() const { return IsPersonalAgentType() ? Id() : AgentId(); }
    double Speed() const { return _speed; }
    void SetMoveSpeed(double speed) { _speed = speed; }
    double Length() const;
    double Angle() const { return _angle; }
    const Ref<CpnLocation>& Location() const { return _location; }
    AgentStatusCode Status() const { return _status; }
    Symbol StatusAttribute() const { return _statusAttribute; }
    Symbol PreviousWorkPoint() const { return _previousWorkPoint; }
    const models::AssetInfo& AssetInfo() const { return _assetInfo; }

    /// Distributes the converted actions to the function units, makes the units of the definition and lets the
    /// behaviour set itself up.
    void ConvertPlugIn(const CvPlugInAgent& definition, Ptr<const ActionTable> actions);
    /// Puts the agent at a node at the start. The angle is not used.
    void SetInitialPosition(Symbol nodeId, std::optional<double> angle = std::nullopt);

    // ---- Parameters, which live in the agent definition (base_plug_in_agent.cpp)

    void UpdateParameter(Symbol name, const ParameterValue& value) override;
    std::optional<std::string> GetStringParameter(Symbol name) const override;
    std::optional<double> GetDoubleParameter(Symbol name) const override;
    std::optional<int> GetIntParameter(Symbol name) const override;
    std::optional<bool> GetBoolParameter(Symbol name) const override;
    Ptr<const ParameterTable<bool>> GetBoolParametersOfTable(Symbol name) const override;
    Ptr<const ParameterTable<std::string>> GetStringParametersOfTable(Symbol name) const override;
    Ptr<const ParameterTable<double>> GetDoubleParametersOfTable(Symbol name) const override;
    Ptr<const ParameterTable<int>> GetIntParametersOfTable(Symbol name) const override;

    // ---- The sub-net (base_plug_in_agent_net.cpp)

    CpnPlace& LoadedPartPlace() const { return PlaceAt(PLACE_LOADED); }
    CpnPlace& UnloadedPartPlace() const { return PlaceAt(PLACE_UNLOADED); }
    CpnTransition& StartActionTransition() const { return TransitionAt(TRANS_SELECT); }
    CpnTransition& ExecuteActionTransition() const { return TransitionAt(TRANS_EXECUTE); }
    CpnTransition& EndActionTransition() const { return TransitionAt(TRANS_END); }
    CpnTransition& LoadTransition() const { return TransitionAt(TRANS_LOAD); }
    CpnTransition& UnloadTransition() const { return TransitionAt(TRANS_UNLOAD); }
    CpnTransition& StartOperationTransition() const { return TransitionAt(TRANS_START_OPE); }
    CpnTransition& EndOperationTransition() const { return TransitionAt(TRANS_END_OPE); }
    CpnTransition& StartCollaborativeWorkTransition() const { return TransitionAt(TRANS_START_COL_WORK); }
    CpnTransition& EndCollaborativeWorkTransition() const { return TransitionAt(TRANS_END_COL_WORK); }

    /// Joins the load and unload transitions to the stations of the action and of those chained to it; a personal
    /// agent gets an agent on the unit instead.
    void ConnectFunctionUnitTransition(Ptr<AgentManager> manager, Ptr<AgentNode> node, BasePlugInFunctionUnit& unit,
                                       AgentAction& action);

    // ---- Actions and status (base_plug_in_agent_actions.cpp)

    Ref<AgentAction> PreviousAction() const override { return _previousAction; }
    Ref<AgentAction> CurrentAction() const override { return _currentAction; }
    List<Ref<AgentAction>>& ActionSchedule() override { return _actionSchedule; }
    /// Schedules the action; a personal agent hands a load or unload to the agent on the unit.
    void AddAction(const Ref<AgentAction>& action, double time) override;
    void InsertAction(int index, const Ref<AgentAction>& action) override;

    void UpdateAgentStatusCode(AgentStatusCode status, double time, Symbol attribute) override;
    AgentStatusCode GetAgentStatusCode(const AgentAction& action) const override;
    /// False while resting, out of hours, on a day off or terminated.
    bool IsEnabledStartOperationStatus() const;
    /// Closes the record of the current status at `time`.
    void AddCurrentStatusInfo(double time);
    /// The work time that the current action still needs; negative when it has overrun.
    double CalculateRemainWorktime(double time) const;
    double GetExecutedTime(const AgentAction& action) const;
    /// Calls the behaviour's repeat handlers with the time elapsed since the last call.
    void InvokeRepeatEvent(CpnModel& model, double time);

    CpnGuardCode StartActionGuard(CpnTransition& transition, double time);
    CpnGuardCode ExecuteActionGuard(CpnTransition& transition, double time);
    CpnGuardCode EndActionGuard(CpnTransition& transition, double time);
    CpnGuardCode StartOperationGuard(CpnTransition& transition, double time);
    CpnGuardCode EndOperationGuard(CpnTransition& transition, double time);
    CpnGuardCode StartCollaborativeWorkGuard(CpnTransition& transition, double time);
    CpnGuardCode EndCollaborativeWorkGuard(CpnTransition& transition, double time);

    // ---- Movement (base_plug_in_agent_movement.cpp)

    /// Puts the legs of the route, and a turn before the first where needed, at the head of the schedule.
    void CreateMoveAndRotateActions(const List<Symbol>& route) override;
    /// Whether it is under way on a move, or waiting on one.
    bool IsMoving() const;
    /// The travel time left at the current speed.
    double CalculateRemainMovetime(double time) const;
    void UpdateWorkPoint(Symbol id);
    void EvaluateLocation(double time);
    void EvaluateAngle(double time);
    /// Whether it stands on a node where it may wait.
    bool IsOnEnableWaitNode(Symbol nodeId) const;
    /// Leaves the standby lists of everything it waited for.
    void ClearMoveWaitTargets();
    /// The nodes whose agents it waits for, while it stands on its way.
    const SlotSet<Ptr<GraphNode>>& WaitNodes() const { return _waitNodes; }
    /// The two-way stretches that others drive or stand on, which it waits for while it stands on its way.
    const SlotSet<Ptr<GraphArc>>& WaitArcs() const { return _waitArcs; }
    /// Whether it stands on its way for nodes or stretches that others hold.
    bool WaitsOnItsWay() const { return !_waitNodes.IsEmpty() || !_waitArcs.IsEmpty(); }

    // ---- Loading (base_plug_in_agent_loading.cpp)

    PartTable& ReservedLoadPartTable() override { return _reservedLoadPartTable; }
    const PartTable& ReservedLoadPartTable() const override { return _reservedLoadPartTable; }
    const PartTable& LoadedPartTable() const override { return _loadedPartTable; }
    bool HasLoadedParts() const override;
    void AddToLoadedPartTable(const CpnToken& token);

    virtual CpnGuardCode LoadingGuard(CpnTransition& transition, double time);
    virtual CpnGuardCode PostLoadingGuard(CpnTransition& transition, double time);
    virtual CpnGuardCode UnloadingGuard(CpnTransition& transition, double time);
    virtual CpnGuardCode PostUnloadingGuard(CpnTransition& transition, double time);

    // ---- Copy, guard table and queries (base_plug_in_agent_copy.cpp)

    /// The copy for a run's model, with `agentInfo` already copied there and the actions of `actions`.
    Ptr<BasePlugInAgent> Clone(CpnModel& model, Ptr<engine::AgentInfo> agentInfo, AgentActionMap& actions) const;

    WorkingTimeCode InquireCurrentWorkingTimeCode(double time) const;
    /// When the current time off ends; -1 within working time or without working hours.
    double InquireNextStartOperationTime(double time) const;
    /// Brings position or heading up to `time`.
    void EvaluateMortion(double time);
    void UpdateExecutedTime(const AgentAction& action, double time);
    void UpdateSignal(double time, Symbol name, bool value);
    bool GetSignal(Symbol name) const;
    const SlotSet<PlugInSelectType>& GetPlugInSelectTypes() const { return _selectTypes; }
    void SetPlugInSelectType(PlugInSelectType type);
    void AddRepeatEvent(double time, const RepeatEventHandler& handler);
    /// Drops one registration of the handler; false once none is left.
    bool RemoveRepeatEvent(const RepeatEventHandler& handler);
    bool HasRepeatEvent() const { return !_repeatEvents.empty(); }
    /// A part has arrived at a node of the agent's path system.
    void NodeOrPortArrivedEvent(Symbol id, double time);
    /// Binds the parts that a load will take; an unload reserves as the agent's kind does, and other work nothing.
    void ReservePartTokens(AgentAction& action);
    /// Has the transition's finish wait until the agent takes up `status`.
    void WaitFinishFiringUntilStartStatus(CpnTransition& transition, AgentStatusCode status);

    bool IsCurrentStatus(AgentStatusCode status) const override { return _status == status; }
    void StartWorktime(double time) override;
    void EndWorktime(double time) override;
    int CountLoadedPart(Symbol part) const override;

    // ---- Output (base_plug_in_agent_output.cpp)

    /// Adds the behaviour's figure at `time` to the result record.
    void OutputOptionInfo(double time);
    /// A record of the agent's status and position, when either has changed since the last one.
    std::optional<models::DynamicItemLog> TryCreateDynamicItemLogIfRequired();
    /// The layout of the point the agent is at, or came from; absent when none is known.
    Symbol GetCurrentLayoutId() const;
    static int convertToDeviceStatusCode(AgentStatusCode status);

protected:
    void BuildNet() override { createNorvaneNetwork(); }
    void CompleteClone() override;
    const GuardTable& Guards() const override;

    /// Builds the sub-net; an agent on a unit builds its smaller one.
    virtual void createNorvaneNetwork();
    /// Nothing here; an agent on a unit sends the parts of its node to the station.
    virtual void ReserveUnloadPartTokens(AgentAction& action);

    /// Binds the free parts of the load's work point to this agent's load transition.
    void reserveLoadPartTokens(AgentAction& action);
    /// The current load or unload is done, by this agent's own transition: that alone ends the action.
    void completeCurrentTransfer();
    /// Copies the parameters and tables into the target's agent definition.
    void copyProperties(BasePlugInAgent& target) const;
    /// The station at the id, or the one whose port it is; an error naming the agent and the point when none.
    Station& stationAt(Symbol pointId) const;

    Ref<AgentAction> _currentAction;
    List<Ref<AgentAction>> _actionSchedule;

private:
    /// A repeat handler with the number of its registrations.
    struct RepeatRegistration
    {
        RepeatEventHandler Handler;
        int Count = 0;
    };

    // Construction
    void addAgentActionToFunctionUnit(const Ref<AgentAction>& action, bool addToUnit);

    // Sub-net
    void ConnectLoadingTransition(Ptr<AgentManager> manager, Ptr<AgentNode> node, BasePlugInFunctionUnit& unit);
    void ConnectUnloadingTransition(Ptr<AgentManager> manager, Ptr<AgentNode> node, BasePlugInFunctionUnit& unit);
    void createBasePlugInAgentOnUnit(Ptr<AgentManager> manager, Ptr<AgentNode> node, BasePlugInFunctionUnit& unit);

    // Actions
    /// Moves the first token of the first input place on along the first output arc.
    void passToken(CpnTransition& transition) const;
    bool hasInputToken(const CpnTransition& transition) const;
    bool isCurrentActionEnded(CpnTransition& transition, double time);
    void waitUntilEndActionTime(CpnTransition& transition, double time);
    void tryUpdateCurrentActionStatus(double time);
    void endAgentAction(double time);
    bool tryMergeStatusInfoIfSameStatus(double time, double span, AgentStatusCode status, Symbol attribute,
                                        Symbol place);
    void tryAddActionToAgentOnUnit(const Ref<AgentAction>& action, double time);
    bool isRequiredStatusInfo(AgentStatusCode status, double duration) const;
    void updateEvaluatedTime(double time) { _evaluatedTime = time; }
    void clearExecutedTime(const AgentAction& action);

    // Movement
    void insertMovingActionIfRequired();
    bool isRequiredMoving(Symbol destination) const;
    void insertRotatingActionIfRequired(int index);
    double calculateAllDistance(const List<Symbol>& viaPoints) const;
    double tryUpdateMoveActionStatus(CpnTransition& transition, double time);
    double calculateRemainMovetimeOfNonPassingMode(CpnTransition& transition, double time);
    double untilOutOfRange(double remaining, double time) const;
    bool isJammingBasePlugInAgent(const BasePlugInAgent& front, double time, double& wait) const;
    bool isColliding(const BasePlugInAgent& front) const;
    double calculateCollisionTime(const BasePlugInAgent& front, double time) const;
    double calculateNextMoveEvaluateTime(const BasePlugInAgent& front, double time) const;
    double distanceTo(const BasePlugInAgent& other) const;
    bool isRequiredWaitOnNode(double time);
    bool isEnablePassThroughPath(Symbol from);
    void setToReservedBasePlugInAgentOnNode();
    void waitUntilChangePathStatus();
    void updateBasePlugInAgentOnNode(Symbol id);
    void updateBasePlugInAgentOnArc(Ptr<GraphArc> arc, Symbol id);
    void addToOnArcBasePlugInAgents(Ptr<GraphArc> arc);
    void removeOnArcIds();
    Ptr<GraphArc> getCurrentMovingArc() const;
    void endMoveAgentAction(double time);
    void waitUntilArrivedAtDestination(CpnTransition& transition);
    Ptr<GraphNode> pathNode(Symbol id) const;

    // Loading
    /// The current action, when it is a load or unload of `code` that this agent's transition may start now.
    Ptr<AgentAction> transferToStart(const CpnTransition& transition, AgentActionCode code) const;
    void startTransfer(CpnTransition& transition, const AgentAction& action, double time, double total);
    void completeTransfer(Symbol stationId);
    void addToReservedLoadPartTable(const CpnToken& token);
    void removeFromLoadedPartTable(const CpnToken& token);

    // Output
    bool isSamePreviousStatus(int state, Symbol placeId, const CpnLocation& location, double angle) const;

    double _evaluatedTime = 0.0;
    double _movedDistance = 0.0;
    double _startTime = -1.0;
    double _previousOutputTime = -1.0;
    Symbol _previousWorkPoint;
    PreStatus _preStatus;
    Ref<IPlugInAgent> _plugIn;
    AgentStatusCode _status = AgentStatusCode::Idling;
    Symbol _statusAttribute;
    List<Ptr<GraphArc>> _currentArcs;
    SlotMap<Symbol, bool> _signals;
    SlotSet<PlugInSelectType> _selectTypes; ///< In the order added, which is the order they are compared in.
    SlotSet<Ptr<GraphArc>> _waitArcs;
    SlotSet<Ptr<GraphNode>> _waitNodes;
    SlotMap<AgentStatusCode, TransitionSet> _callbackPreGuards;
    SlotMap<AgentStatusCode, TransitionSet> _callbackPstGuards;
    SlotMap<Ptr<const AgentAction>, double> _executedTimes;
    double _speed = 0.0;
    Ref<CpnLocation> _location;
    Ptr<engine::AgentInfo> _agentInfo;
    engine::AgentType _agentType;
    models::AssetInfo _assetInfo;
    double _angle = 0.0;
    PartTable _reservedLoadPartTable;
    PartTable _loadedPartTable;
    Ref<AgentAction> _previousAction;
    /// The action that this agent's own load or unload transition has finished. Vehicles of one agent share actions,
    /// so the action's own mark may have been set by another.
    Ptr<const AgentAction> _transferredAction;
    List<RepeatRegistration> _repeatEvents;
    double _previousEventTime = 0.0;
};

} // namespace quorvik::engine
