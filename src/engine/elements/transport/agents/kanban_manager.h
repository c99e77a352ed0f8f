#pragma once

#include "engine/elements/transport/agents/agent_device_manager.h"

namespace quorvik::engine {

class Kanban;
class KanbanUnit;
class Part;

/// A kanban system: a vehicle agent whose carriers take withdrawal kanbans from the posts of the consuming stations
/// to the store and bring the lots back, while production kanbans order the producing station's lots.
///
/// It keeps the loops' kanbans and, for every loop, the withdrawal kanban that serves it. Its units
/// (posts and store) hold the kanbans and parts; it joins them into loops and answers their questions.
class KanbanManager : public AgentDeviceManager
{
public:
    using KanbanTable = SlotMap<Symbol, Ptr<Kanban>>;
    /// Withdrawal kanban, then the next process of the loop it serves. Two loops into one process, from two
    /// processes before it, have a withdrawal kanban each.
    using LinkTable = SlotMap<Symbol, Symbol>;
    using UnitMap = SlotMap<Ptr<KanbanUnit>, Ptr<KanbanUnit>>;

    KanbanManager(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, Symbol agentModel, Symbol module,
                  CpnModel& model);
    KanbanManager(const KanbanManager& source, CpnModel& model, Ref<IAgentPlugIn> plugIn, DeviceTable devices,
                  ArcNodeTable arcTable, KanbanTable kanbans, LinkTable links);

    const KanbanTable& Kanbans() const { return _kanbanTable; }
    const LinkTable& WkProcTable() const { return _wkanbanLinks; }

    // Setting a loop up

    void SetProductionKanbanParams(Symbol name, Symbol targetProcessId, Symbol previousProcessId, Symbol nextProcessId,
                                   int quantity);
    /// Every carrier learns of the kanban, with nothing yet to load.
    void SetWithdrawalKanbanParams(Symbol name, Symbol previousProcessId, Symbol nextProcessId, int quantity);
    /// The parts of one lot: the next process's inputs that come from the previous one, times the lot.
    List<Ref<Part>> createTargetParts(Symbol previousProcessId, Symbol nextProcessId, int quantity) const;
    void SetLinkedKanbans(Symbol productionKanbanName, Symbol withdrawalKanbanName);
    /// The first carrier is to fetch that many kanbans from the store first.
    void SetDeviceInitialLoadTarget(Symbol withdrawalKanbanName, int count);
    /// Joins a production post, the store and a withdrawal post into one loop; joining again adds nothing.
    void ConnectKanbanUnits(KanbanUnit& productionPost, KanbanUnit& store, KanbanUnit& withdrawalPost,
                            CpnPlace& receivedPlace, CpnPlace& routedPlace);

    // What the units ask. A name that is not a kanban of the system is an error.

    int GetKanbanCmndQuantity(Symbol kanbanName, Symbol processId) const;
    const std::array<Symbol, 3>& GetKanbanProcessIds(Symbol kanbanName) const;
    const List<Ref<Part>>& GetKanbanParts(Symbol kanbanName) const;
    const SlotSet<Ptr<Kanban>>& GetLinkedKanbans(Symbol kanbanName) const;
    bool IsKanbanSystemTargetProcess(Symbol processId) const;

    /// A carrier leaves a wait unit with a push condition once that many used withdrawal kanbans wait for it.
    bool IsSatisfyPushCount(int count) const override;
    void waitSatisfyPushKanbanCondition(CpnTransition& transition);

    // The run's copy

    Ptr<KanbanManager> CloneKanbanManager(CpnModel& model, double time, const TokenMap& tokens) const;
    /// Copies of the kanbans, linked among themselves as the originals are.
    KanbanTable cloneKanbans(CpnModel& model) const;
    static void collectClonedKanbanUnits(const AgentNode& oldNode, const AgentNode& newNode, UnitMap& map);

    // A pallet changer's positions

    /// Joins the set-up, main and retract positions and gives them their move times; `elementSpeed` is in the
    /// model's unit of length per second.
    void ConnectApcUnits(double elementSpeed);

protected:
    void waitSatisfyCauseCondition(CpnTransition& transition, const CpnPlace& place) override;

private:
    const Kanban& kanban(Symbol name) const;
    /// The first of the agent's units of that kind, as a kanban unit; none without any.
    Ptr<KanbanUnit> firstUnit(Symbol unitType) const;

    LinkTable _wkanbanLinks;
    KanbanTable _kanbanTable;
};

} // namespace quorvik::engine
