#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/passed_over_parts.h"
#include "engine/model/premise_element.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvik::engine {

class AgentNode;
class BasePlugInAgent;
class Routing;
class Station;
struct CvPlugInBaseInfo;

/// The path system of hosted agents: a net laid over the arcs of an operation area, cut into cells one vehicle
/// long, in which vehicles or the parts that stationary agents pass on travel cell by cell and queue behind each
/// other; and a direct connection through which parts go from a station straight to the next, each taking the move
/// time of its routing.
///
/// A behaviour asks the model for a path system while it converts; the model makes the system on first use and
/// files it, and each run works on its copy. The shared system belongs to no agent.
class AgentManager : public PremiseElement
{
public:
    // The direct connection, built into a system that holds nothing else
    static constexpr int TRANS_STARTMOVE = 0;
    static constexpr int TRANS_ENDMOVE = 1;
    static constexpr int PLACE_MOVING = 0;
    static constexpr int PLACE_ARRIVED = 1;

    /// What travels on a path net: parts, or the agents' own vehicles for any other kind.
    static constexpr std::string_view PART_TRANSPORT = "PART";

    using NodeTable = SlotMap<Symbol, Ptr<AgentNode>>;

    /// The shared system, when `agent` is none, or the system of that agent.
    AgentManager(Symbol id, Symbol name, Ptr<BasePlugInAgent> agent, CpnModel& model);
    /// The copy of `source` in a run's model, with its nodes and routings already copied there.
    AgentManager(const AgentManager& source, CpnModel& model, NodeTable nodes, SlotMap<int, Ref<Routing>> routings);

    /// The copy for a run. It belongs to the run's agent of the same id, when there is one.
    Ptr<AgentManager> Clone(CpnModel& model) const;

    const NodeTable& Nodes() const { return _nodes; }
    Ptr<AgentNode> GetAgentNode(Symbol nodeId) const { return _nodes.ValueOr(nodeId); }
    Ptr<engine::BasePlugInAgent> BasePlugInAgent() const { return _basePlugInAgent; }
    void SetBasePlugInAgent(Ptr<engine::BasePlugInAgent> agent) { _basePlugInAgent = agent; }
    /// Whether the direct connection has been built.
    bool HasDirectLink() const { return _movingTokens.has_value(); }

    // Building (agent_manager.cpp)

    /// Lays the paths of one arc of the operation area, stretch by stretch between its consecutive nodes. A stretch
    /// that leaves a node already laid for this arc is not laid again.
    void CreateCpnElements(engine::BasePlugInAgent& agent, Symbol layoutId, Symbol arcId,
                           const List<CvPlugInBaseInfo>& nodes, double speed, double cellLength,
                           std::string_view transport);
    /// The agent node with its place; none when the model knows no location for the node.
    Ptr<AgentNode> CreateAgentNodeIfNA(engine::BasePlugInAgent& agent, Symbol nodeId, Symbol nodeName, Symbol layoutId);
    /// Builds the direct connection on the first request; later requests change nothing.
    void createDirectLinkNvnElements();

    // Direct connection (agent_manager_direct.cpp)

    CpnGuardCode StartMovingGuard(CpnTransition& transition, double now);
    CpnGuardCode PostStartMovingGuard(CpnTransition& transition, double now);
    CpnGuardCode EndMovingGuard(CpnTransition& transition, double now);

    // Path nets (agent_manager_paths.cpp)

    CpnGuardCode MovePartGuard(CpnTransition& transition, double now);
    CpnGuardCode PostMovePartGuard(CpnTransition& transition, double now);
    CpnGuardCode MoveDeviceGuard(CpnTransition& transition, double now);
    CpnGuardCode PostMoveDeviceGuard(CpnTransition& transition, double now);

    /// Has the finish of `transition`, whose tokens are bound for the full `place`, wait until one of the
    /// transitions that empty the place has fired: those of path systems and, with `withAgentsOnUnits`, those of
    /// agents riding on units.
    static void WaitForFollowers(CpnTransition& transition, const CpnPlace& place, bool withAgentsOnUnits);

protected:
    const GuardTable& Guards() const override;

private:
    struct GuardPair
    {
        std::string_view PreGuard;
        std::string_view PostGuard;
    };

    // Building
    void createCpnPath(engine::BasePlugInAgent& agent, Symbol layoutId, Symbol arcId, const CvPlugInBaseInfo& from,
                       const CvPlugInBaseInfo& to, GuardPair guards, double speed, double cellLength);
    Ptr<CpnTransition> createPathPetrinet(CpnPlace& from, CpnPlace& to, double speed, double cellLength,
                                          const std::string& baseName, GuardPair guards);
    Ptr<AgentNode> nodeOf(engine::BasePlugInAgent& agent, const CvPlugInBaseInfo& node, Symbol layoutId);

    // Direct connection
    bool hasEnableStartMovingParts(CpnTransition& transition, CpnPlace& place, double now);
    void selectEnableStartMovingParts(CpnTransition& transition, CpnInpArc& arc, CpnOutArc& out, double now);
    Symbol selectTransportTarget(CpnToken& token, Station& station, double now);
    void beginPass();
    void insertMovingToken(const Ref<CpnToken>& token);
    double arrivalTime(const CpnToken& token) const;

    // Path nets
    bool isOperationTime(CpnTransition& transition, double now) const;
    bool isHeadingFor(const engine::BasePlugInAgent& agent, Ptr<AgentNode> node, const CpnTransition& transition) const;
    bool waitsForFullPlace(CpnTransition& transition, bool isPartTransport);
    static bool isEarlier(Ptr<CpnToken> chosen, const CpnToken& candidate);

    NodeTable _nodes;
    Ptr<engine::BasePlugInAgent> _basePlugInAgent;
    // The direct connection's, absent until it is built
    std::optional<SlotSet<Symbol>> _disableParts;
    /// The orders whose parts of a kind are passed over, where each order is worked as one batch.
    std::optional<LotsPassedOver> _disableLotsOfParts;
    std::optional<List<Ref<CpnToken>>> _movingTokens; ///< By arrival time.
    std::optional<List<Ptr<CpnInpArc>>> _removeInpArcs;
    /// The routing of each travelling part, by the part token's serial number.
    std::optional<SlotMap<int, Ref<Routing>>> _transTable;
};

} // namespace quorvik::engine
