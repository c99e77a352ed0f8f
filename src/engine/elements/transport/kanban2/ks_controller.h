#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/base_agent.h"

#include <optional>

namespace quorvik::engine {

class CpnPlace;
class CpnTransition;
class KsKanban;
class KsPostUnit;
class Station;

/// The agent that stands for one kanban system of the second design: the registry through which its kanbans, the
/// post units at its stations and its workers find each other.
///
/// It has no net of its own. It is in no agent registry of the model, which owns it all the same; a run's model gets
/// its copy when the first of its workers is copied, and `TakeOver` completes that copy once everything is copied.
class KsController : public BaseAgent
{
public:
    using KanbanTable = SlotMap<Symbol, Ptr<KsKanban>>;
    using PostUnitTable = SlotMap<Ptr<Station>, Ptr<KsPostUnit>>;
    using PartTable = SlotMap<Symbol, List<Symbol>>;

    static constexpr std::string_view AGENT_MODEL = "Kanban_System2";

    KsController(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, CpnModel& model);
    /// The copy for a run. Its post units are told that they belong to it.
    KsController(const KsController& source, CpnModel& model, KanbanTable kanbans, PostUnitTable postUnits,
                 PartTable partTable);

    // The tables; an entry under a key that is there already replaces it.

    void AddKanban(KsKanban& kanban);
    void AddPartTable(Symbol partName, List<Symbol> partIds);
    void AddKstPostUnit(Station& station, KsPostUnit& postUnit);
    const KanbanTable& Kanbans() const { return _kanbanTable; }
    const PostUnitTable& PostUnits() const { return _postUnitTable; }
    const PartTable& Parts() const { return _partTable; }
    /// By station id.
    SlotMap<Symbol, Ptr<KsPostUnit>> PostUnitIdTable() const;

    // Lookups. What is not registered gives none.

    Ptr<KsKanban> GetKanban(Symbol id) const;
    Ptr<KsPostUnit> GetKsPostUnit(Ptr<Station> station) const;
    Ptr<const List<Symbol>> GetPartIds(Symbol partName) const;
    /// Where the station's post puts the kanbans that wait to be carried away.
    Ptr<CpnPlace> GetWaitTransportKanbanPlace(Ptr<Station> station) const;
    /// Where the station's post takes kanbans in.
    Ptr<CpnTransition> GetReceiveKanbanTransition(Ptr<Station> station) const;

    /// The kanbans, in their order here, whose parts a transport between these processes and stations carries;
    /// none, rather than an empty list, when it carries no kanban's.
    std::optional<List<Ptr<KsKanban>>> GetTargetKanbans(Symbol fromProcessId, Symbol fromStationId, Symbol toProcessId,
                                                        Symbol toStationId) const;

    // An electrical kanban travels over the ".transkanban" arcs instead; no transition uses these two.
    CpnGuardCode ElectricKanbanTransportGuard(CpnTransition& transition, double now);
    CpnGuardCode PostElectricKanbanTransportGuard(CpnTransition& transition, double now);

    // Cloning

    /// The kanban system in `model`: kanbans, post units with their pending leveling events, and the part table.
    Ptr<KsController> CloneKsController(CpnModel& model) const;
    /// Gives `clone`, once every element of `model` exists, the kanbans' chains and the post units' orders.
    void TakeOver(CpnModel& model, KsController& clone) const;

private:
    KanbanTable _kanbanTable;
    PostUnitTable _postUnitTable;
    PartTable _partTable;
};

} // namespace quorvik::engine
