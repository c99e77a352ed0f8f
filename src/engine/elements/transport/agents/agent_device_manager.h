#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/instant_rounds.h"
#include "engine/kernel/kernel_fwd.h"

namespace quorvik::engine {

class AgentDevice;
struct CvArc;

/// A transport agent whose members are individually moving vehicles: the guided vehicles on a timetable or on call,
/// and the carriers of a kanban system. It lays its own path net over the arcs of its area and decides, in the two
/// guards of every path cell, when a vehicle may set off along the cell and when it may leave it for the next.
///
/// A vehicle is its token: it waits in a node or cell place, and the one that entered first sets off first. Its
/// work point is the node it stands at, and empty while it travels between nodes.
class AgentDeviceManager : public BaseAgent
{
public:
    /// Member devices by id, in the order they joined; the model owns them.
    using DeviceTable = SlotMap<Symbol, Ptr<AgentDevice>>;
    /// For each layout arc, the node ids along it.
    using ArcNodeTable = SlotMap<Symbol, List<Symbol>>;

    AgentDeviceManager(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, Symbol agentModel, Symbol module,
                       CpnModel& model);
    /// The copy for a run, with the devices already copied; the nodes and units come with `TakeOver`.
    AgentDeviceManager(const AgentDeviceManager& source, CpnModel& model, Ref<IAgentPlugIn> plugIn, DeviceTable devices,
                       ArcNodeTable arcTable);

    const DeviceTable& Devices() const { return _devices; }
    const ArcNodeTable& ArcTable() const { return _arcTable; }

    /// Lays the cells from node to node along the arc, through the ports on it, in the order of `nodeIds`.
    void CreateCpnElements(const CvArc& arc, const List<Symbol>& nodeIds);
    /// A second device of the same id is ignored.
    void AddMember(AgentDevice& device);
    Ptr<AgentDevice> GetMemberDevice(Symbol deviceId) const override;
    /// The members work to the group; the agent itself keeps its own.
    void SetGroup(Ptr<WorkingHourGroup> group) override;

    CpnGuardCode MoveDeviceGuard(CpnTransition& transition, double now);
    CpnGuardCode PostMoveDeviceGuard(CpnTransition& transition, double now);
    /// The moves whose vehicles have come to the end of their cell and stand there while the place ahead is full.
    const SlotSet<Ptr<const CpnTransition>>& HeldMoves() const { return _heldMoves; }
    /// The first of the agent's cells that set off from the place: the way a vehicle keeps to there, as it takes no
    /// choice of way; none where no way leads on.
    Ptr<const CpnTransition> FirstWayFrom(const CpnPlace& place) const;
    /// How many of the agent's cells set off from the place: more than one where ways fork.
    int WaysFrom(const CpnPlace& place) const;
    /// Whether the cell sets off from a crossing on a round that would take the vehicle back to where it has been, and
    /// nowhere it has anything to do, where another of the crossing's ways comes to such a node: the vehicle passes
    /// over it, as it would otherwise go round and round for good. A way that ends dead is left as it is: the vehicle
    /// is told standing there.
    bool IsIdleRound(const CpnTransition& way, const CpnPlace& from, const AgentDevice& device) const;
    /// The way the vehicle keeps to from the place: the first of the agent's cells that set off there and is no idle
    /// round for it; none where no way leads on.
    Ptr<const CpnTransition> WayKeptFrom(const CpnPlace& place, const AgentDevice& device) const;

    // Placement before the run

    /// How many members the agent's wait units have no room for; 0 when one of them takes any number.
    int GetRequiredWaitDeviceSize() const;
    /// Parks every member that has no place yet at the first wait unit with room.
    void SetElementsInitialPosition(double time);

    // The run's copy

    Ptr<AgentDeviceManager> CloneAgentDevManager(CpnModel& model, double time, const TokenMap& tokens) const;
    /// Members that shared one description share one copy of it.
    DeviceTable CloneAgentDevices(CpnModel& model, const TokenMap& tokens) const;

    // The pallet changer's questions about its positions

    bool HasApcAgentFreeSpace() const;
    bool HasApcRetractedToken() const;
    bool IsApcSpuEndedSubWork() const;
    void WaitApcSpuEndSubWork(CpnTransition& transition);

protected:
    const GuardTable& Guards() const override;

    /// Whether the device, standing in the place, may leave it now; `waitTime` may learn when to ask again.
    bool isSatisfyWaitUnitCondition(const CpnPlace& place, AgentDevice& device, double now, double& waitTime);
    /// Has the transition evaluated again when the start conditions of the units at the place's node may hold.
    virtual void waitSatisfyCauseCondition(CpnTransition& transition, const CpnPlace& place);
    /// Work point, unloading and heading of a device that sets off along a cell.
    void updateDeviceStatus(const CpnToken& token, const CpnOutArc& outArc, double now,
                            const CpnTransition& transition);
    /// The member that a token in one of the agent's places stands for.
    AgentDevice& memberOf(const CpnToken& token) const;

private:
    /// Joins a pallet changer's member to its set-up and load positions.
    void connectApcUnitToElement(AgentDevice& device);

    /// What a vehicle carries: its parts and its kanban cards.
    struct Load
    {
        int Parts;
        int Kanbans;
        bool operator==(const Load&) const = default;
    };
    static Load loadOf(const AgentDevice& device);

    /// Where the vehicle comes that sets off from `from` along the cell and keeps to the first of the agent's ways at
    /// every node after: to a node where it has anything to do, round to a place it has passed, `from` among them, or
    /// to a dead end.
    enum class WayOn
    {
        ComesToWork,
        GoesRound,
        EndsDead,
    };
    WayOn wayOn(const CpnTransition& way, const CpnPlace& from, const AgentDevice& device) const;
    /// Whether the vehicle has anything to do at a unit of the agent: at a wait unit, a unit of any other kind, a point
    /// where it may load while it has room, or a point that would take a part it has on board.
    static bool hasWorkAt(const AgentUnit& unit, const AgentDevice& device);

    DeviceTable _devices;
    ArcNodeTable _arcTable;
    InstantRounds<CpnTransition, Load> _instantRounds; ///< Along the cells, of the vehicles that move in no time.
    SlotSet<Ptr<const CpnTransition>> _heldMoves;
};

} // namespace quorvik::engine
