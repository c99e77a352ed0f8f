#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/agent_path_condition.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/instant_rounds.h"

#include <optional>

namespace quorvik::engine {

struct CvArc;

/// A belt that carries parts cell by cell along the arcs it covers, at its own speed, queuing them behind one
/// another. Parts wait at its nodes while the units there work on them, and take a branch only when its condition
/// lets them. A FIFO conveyor also keeps the order in which its input units took the parts in.
class Conveyor : public BaseAgent
{
public:
    /// By the name of the first transition of a path that leaves a node.
    using Conditions = SlotMap<Symbol, AgentPathCondition>;

    Conveyor(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, Symbol agentModel, Symbol module,
             Ref<IAgentPlugIn> plugIn, CpnModel& model);
    Conveyor(const Conveyor& source, CpnModel& model, Ref<IAgentPlugIn> plugIn, std::optional<Conditions> conditions);

    /// Lays the cells along the arc, from node to node through the ports on it, in the order of `nodeIds`.
    void CreateCpnElements(const CvArc& arc, const List<Symbol>& nodeIds);
    CpnGuardCode MovePartGuard(CpnTransition& transition, double time);

    /// The node ids that each arc's cells were laid over, by arc id.
    const SlotMap<Symbol, List<Symbol>>& ArcTable() const { return _arcTable; }
    const std::optional<Conditions>& GetConditions() const { return _conditions; }
    void SetPathTargetParts(std::optional<Conditions> conditions) { _conditions = std::move(conditions); }
    Ptr<AgentPathCondition> GetPathCondition(Symbol transitionName);
    bool isSatisfiedRouteCondition(Symbol transitionName, const CpnToken& token);

    /// Whether cells that take no time have brought the part back to the node since it set off from there at `now`,
    /// with no station having had it in between: it has gone round, and would go round again.
    bool HasComeRound(const CpnToken& part, const CpnPlace& node, double now) const
    {
        return _instantRounds.SetOffs(part, node, loadOf(part), now) > 0;
    }

    /// The conveyor's copy for a run, with its units and their state.
    Ptr<Conveyor> CloneConveyor(CpnModel& model, double time) const;

    // The order of a FIFO conveyor

    void CreateFifoOrders() { _fifoOrders.emplace(); }
    /// Gives the part the next number, striking any it held.
    void EnqueueFifoControl(CpnToken& token);
    /// The part leaves: with a number of its own, the oldest number goes.
    void DequeueFifoControl(CpnToken& token);
    /// Whether the part holds the oldest number, or no order applies to it.
    bool IsNextFifoTarget(const CpnToken& token) const;
    void removeRegisteredFifoOrderIndex(SlotSet<int>& numbers);
    int InputedPartsCount() const { return _fifoOrders ? _fifoOrders->Count() : 0; }
    /// Has the transition asked again whenever an output unit has taken a part off.
    void WaitUntilOutputFifoExitUnit(CpnTransition& transition);
    const std::optional<List<int>>& FifoOrders() const { return _fifoOrders; }
    int FifoIndex() const { return _fifoIndex; }

protected:
    const GuardTable& Guards() const override;

private:
    bool isFinishedWorkUnit(const CpnPlace& place) const;
    void waitUntilUnitFinishedWork(CpnTransition& transition, const CpnPlace& place);
    /// The part to move on, or none. Sets `hasGoneRound` when a part is left out for having gone round in vain.
    Ptr<CpnToken> getMoveTargetToken(const CpnPlace& place, const CpnTransition& transition, double time,
                                     bool& hasGoneRound);
    void waitSatisfyBufferCondition(CpnTransition& transition);
    Ptr<SlotSet<int>> registeredNumbers(const CpnToken& token) const;

    int _fifoIndex = 0;
    std::optional<List<int>> _fifoOrders;
    SlotMap<Symbol, List<Symbol>> _arcTable;
    std::optional<Conditions> _conditions;

    /// Where a part on the belt comes from and goes to: it changes only once a station has had the part.
    struct Load
    {
        Symbol PrePlace;
        Symbol PreProcess;
        Symbol PostProcess;
        bool operator==(const Load&) const = default;
    };
    static Load loadOf(const CpnToken& token);
    InstantRounds<CpnPlace, Load> _instantRounds; ///< From the nodes, of the parts that cells move in no time.
};

} // namespace quorvik::engine
