#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/plugins/contracts/i_agent.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::engine {

class Activity;
class AgentDevice;
class BasePlugInActivity;
class IAgentPlugIn;
class Part;

/// An agent that moves parts between stations: the generic agent of the decision plug-ins, and the base of the
/// conveyors, the vehicle and kanban managers and the second kanban design's controller.
///
/// It knows which parts it takes from which station and where they go, lays its nodes, paths and tunnel over the
/// layout, and starts parts moving through the guard of its start-moving transition, asking its plug-in where the
/// Parts say so.
class BaseAgent : public AgentInfo, public IAgent
{
public:
    static constexpr int TRANS_STARTMOVE = 0;
    static constexpr int PLACE_ARRIVED = 0;

    /// A previous and a next process.
    using ProcessPair = std::pair<Symbol, Symbol>;
    /// By part, then load station: the process pairs of the transports that the agent serves.
    using TransportActs = SlotMap<Symbol, SlotMap<Symbol, SlotSet<ProcessPair>>>;
    /// By station, then part: the transport activities as a plug-in sees them. The model owns them.
    using PlugInActivities = SlotMap<Symbol, SlotMap<Symbol, SlotSet<Ptr<BasePlugInActivity>>>>;
    /// By part name, the destination once found; an entry may hold none.
    using RoutingTable = SlotMap<Symbol, Ptr<Station>>;
    /// By next process, the stations where its transports unload, repeats kept.
    using UnloadPlaces = SlotMap<Symbol, List<Symbol>>;
    /// By load station, then next process: the stations where the transports from that station unload.
    using UnloadsFrom = SlotMap<Symbol, SlotMap<Symbol, SlotSet<Symbol>>>;

    BaseAgent(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, Symbol agentModel, Symbol module,
              Ref<IAgentPlugIn> plugIn, CpnModel& model);
    /// The copy for a run, with `plugIn` for the source's plug-in. The nodes, units and plug-in activities come with
    /// `TakeOver` and `CloneBasePlugInActivities`; the parts held back are not carried over.
    BaseAgent(const BaseAgent& source, CpnModel& model, Ref<IAgentPlugIn> plugIn);
    ~BaseAgent() override;

    Symbol LayoutId() const { return _layoutId; }
    Ptr<IAgentPlugIn> PlugIn() const;

    /// The decision agents, which stand between stations instead of driving.
    bool IsFixedTransportEquipment() const override;
    /// Whether a push of `count` parts may go ahead; a kanban manager has its own rule.
    virtual bool IsSatisfyPushCount(int /*count*/) const { return true; }
    /// The member device of that id; a generic agent has none.
    virtual Ptr<AgentDevice> GetMemberDevice(Symbol /*deviceId*/) const { return nullptr; }

    // Starting parts moving

    CpnGuardCode StartMovingGuard(CpnTransition& transition, double now);
    /// Whether the agent acts at the station now; only the life-cycle agents ask their plug-in, which may move
    /// `nextTime` to when it should be asked again.
    bool IsExecuteEventTime(Symbol stationId, double now, double& nextTime);

    /// Whether the agent carries the part from the station, by its transports or its plug-in activities.
    bool IsTargetPartToken(Symbol partName, Symbol stationId) const;
    /// The process pairs of the agent's transports of the part from the station; none without any.
    Ptr<const SlotSet<ProcessPair>> FindPartProcTable(Symbol partName, Symbol stationId) const;
    /// Where the part goes for the first of those next processes that has placements, as `CarriedDestination` finds.
    Ptr<Station> SelectPartRouting(Symbol partName, Symbol stationId) const;
    /// Where a part that the agent takes at the station goes for the process: the first station placed for the
    /// process at which one of the agent's transports from the station unloads, or else the first placed at all; none
    /// for a process without placements.
    Ptr<Station> CarriedDestination(Symbol processId, Symbol stationId) const;

    // Units

    /// The first unit of the type at the station, in the order the units were filed.
    Ptr<AgentUnit> getAgentUnit(Symbol unitType, Symbol stationId) const;
    /// The agent's own list of units of the type; none without any.
    Ptr<const List<Ptr<AgentUnit>>> getAgentUnits(Symbol unitType) const;

    // Nodes, paths and the tunnel

    /// Makes the node at a node of the path graph in use and files it under `nodeId`, replacing any there; none
    /// where the model has no location of that id.
    Ptr<AgentNode> CreateAgentNode(Symbol nodeId, bool withPlace);
    /// Files the node of `nodeId`, made if need be, under each of the ports as well, so that all share one place.
    void CreateAgentNodeOfMappedPorts(Symbol nodeId, const List<Symbol>& portIds);
    Ptr<AgentNode> GetAgentNode(Symbol id) const;
    /// The transition and place through which the decision agent's parts pass from station to station.
    void CreateAgentTransportTunnel();

    // Transports and plug-in activities

    /// Enters a transport that the agent serves and joins its stations to the tunnel; only for a decision agent.
    void RegisterTargetTransActs(const List<Ref<Part>>& parts, Symbol loadStationId, Symbol unloadStationId,
                                 Symbol previousProcessId, Symbol nextProcessId);
    /// Offers a transport activity to the plug-in for each part that its previous process makes.
    void CreateTransportActivities(Activity& activity);
    void AddToTransportActivities(Symbol stationId, Symbol partId, Ptr<BasePlugInActivity> activity);
    Ptr<const SlotSet<Ptr<BasePlugInActivity>>> FindTransportActivities(Symbol stationId, Symbol partId) const;
    /// Joins the stations of the plug-in activities to the tunnel transition, once per station and task.
    void ConnectToBasePlugInActivities();
    /// The destinations found so far, by part name.
    List<std::pair<Symbol, Symbol>> PartRoutingTable() const;
    /// Whether the plug-in lets the agent move parts from the station; true without a plug-in.
    bool isSatisfyPlugInAgentCondition(Symbol stationId);
    std::optional<std::string> PlugInResult() const;

    // Parameters

    /// -1 for a name that no integer parameter has.
    int GetIntegerParam(Symbol name) const;
    /// The text table of the first unit of the type at the station.
    Ptr<const ParameterTable<std::string>> GetAgentUnitStringParamTable(Symbol stationId, Symbol unitType,
                                                                        Symbol tableName) const;

    // The plug-in's view

    List<std::pair<Symbol, Symbol>> GetPartProcTable(Symbol partId, Symbol stationId) const override;
    List<Symbol> GetProcessRelatedPlaceIDs(Symbol processId) const override;
    bool HasAgentUnit(Symbol stationId, Symbol unitType) const override;
    std::optional<ParameterValue> GetAgentParam(Symbol name) const override;
    std::optional<ParameterValue> GetAgentUnitParam(Symbol stationId, Symbol unitType, Symbol name) const override;
    Ptr<const ParameterTable<std::string>> GetAgentStringParamTable(Symbol name) const override;
    Ptr<const ParameterTable<double>> GetAgentDoubleParamTable(Symbol name) const override;
    Ptr<const ParameterTable<int>> GetAgentIntegerParamTable(Symbol name) const override;
    Ptr<const ParameterTable<bool>> GetAgentBoolParamTable(Symbol name) const override;
    List<Ptr<IAgentUnit>> GetAgentUnits(Symbol unitType) const override;
    List<Ptr<IActivity>> GetTransportActivities(Symbol stationId, Symbol partId) const override;
    void AddToDisableTransportParts(Symbol partId, int orderIndex) override;
    Ptr<PlugInContexts> SharedPlugInContexts() const override;

    // Cloning

    /// The agent's copy in `model`, whose run starts at `startTime`, with its nodes and units.
    Ptr<BaseAgent> CloneBaseAgent(CpnModel& model, double startTime) const;
    /// Gives `clone` copies of the nodes and units, with their state.
    void TakeOver(CpnModel& model, BaseAgent& clone) const;
    /// Gives `clone` the plug-in activities, over the activities of `model`.
    void CloneBasePlugInActivities(CpnModel& model, BaseAgent& clone) const;
    std::optional<TransportActs> CloneTransportActs() const;
    RoutingTable CloneRoutingTable(CpnModel& model) const;

    // What the tables hold, for the converter and the tests

    const std::optional<TransportActs>& TransportActTable() const { return _transportActs; }
    const RoutingTable& PartRoutings() const { return _routingTable; }
    const std::optional<UnloadPlaces>& UnloadPlaceTable() const { return _unloadPlaceTable; }
    const SlotMap<Symbol, SlotSet<int>>& DisableTransportTokens() const { return _disableTransportTokens; }

protected:
    const GuardTable& Guards() const override;

    /// Lays the timed path from node to node and records its first transition on the from-node under `arcId`.
    void createCpnPath(Symbol arcId, double limit, Symbol fromId, Symbol toId, std::string_view preGuard,
                       std::string_view postGuard);
    /// The chain of cells from place to place, whose first transition it answers.
    Ptr<CpnTransition> createPathPetrinet(CpnPlace& from, CpnPlace& to, const std::string& pathName, double limit,
                                          std::string_view preGuard, std::string_view postGuard);
    /// A token leaves a node along the arc: the units there start over.
    void updateUnitStatus(const CpnInpArc& arc, double now);

private:
    // Selection of what starts moving
    void selectEnableStartMovingParts(CpnTransition& transition, CpnInpArc& arc, CpnOutArc& out, CpnPlace& place,
                                      double now);
    bool selectRequiredProduct(CpnInpArc& arc, CpnOutArc& out, CpnPlace& place, double now);
    void waitForFreeConsumers(CpnTransition& transition);
    void selectRequiredParts(CpnInpArc& arc, CpnOutArc& out, CpnPlace& place, double now);
    void selectRetensionParts(CpnInpArc& arc, CpnOutArc& out, CpnPlace& place, double now);
    void selectLcsAgentLogic(std::string_view selector, CpnTransition& transition, CpnInpArc& arc, double now);
    void waitSatisfyPIAcondition(CpnTransition& transition);
    void addTarget(CpnInpArc& arc, CpnOutArc& out, Symbol stationId, double now, const Ref<CpnToken>& token,
                   std::string_view methodName);
    Ptr<Station> productDestination(const CpnToken& token, Symbol stationId);
    std::string lifeCycleSelector(Symbol stationId) const;
    std::string consumerModelSelector(Symbol stationId) const;
    void connectNetworkBetweenLoadUnloadStation(Symbol loadStationId, Symbol unloadStationId);
    std::string agentLabel(std::string_view separator) const;
    /// "name(id)", as the engine's own messages name the agent.
    std::string label() const { return agentLabel("(") + ")"; }
    /// The plug-in, for the selections that cannot do without one.
    IAgentPlugIn& requiredPlugIn() const;

    Ref<IAgentPlugIn> _plugIn;
    RoutingTable _routingTable;
    std::optional<TransportActs> _transportActs;
    std::optional<UnloadPlaces> _unloadPlaceTable;
    UnloadsFrom _unloadsFrom;
    std::optional<PlugInActivities> _basePlugInActsTable;
    SlotMap<Symbol, SlotSet<int>> _disableTransportTokens; ///< Order indexes by part, for one selection pass.
    Symbol _layoutId;
};

} // namespace quorvik::engine
