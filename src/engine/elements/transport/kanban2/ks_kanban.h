#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_token.h"

#include <string>

namespace quorvik::engine {

class CpnModel;
class CpnPlace;
class CpnToken;
class KsKanban;
class PbomNode;
class Station;

enum class KsKanbanCode
{
    LevelingWithdrawalKanban = 0,
    WithdrawalKanban = 1,
    ProductionKanban = 2,
};

/// What a part bound to a kanban carries as its option, so that no other kanban takes it. It only points at the
/// kanban: the kanban keeps its parts, and a part must not keep its kanban alive in return.
class KsKanbanMark final : public IPartOption
{
public:
    explicit KsKanbanMark(KsKanban& kanban) : _kanban(kanban) {}
    Ptr<KsKanban> Kanban() const { return _kanban; }

private:
    Ptr<KsKanban> _kanban;
};

/// One card of the second kanban design: a batch of one part that goes from a supplying station to a consuming one.
///
/// Its tokens, named by its id, travel between the post units of the two stations. For each of them the kanban keeps
/// the parts bound to it, and it decides which transports and which executions of a process it stands for.
class KsKanban
{
public:
    using Chain = List<Ptr<PbomNode>>;
    using TokenSet = SlotSet<Ref<CpnToken>>;

    KsKanban(Symbol id, KsKanbanCode type, int number, Symbol partName, bool isElectrical, Ptr<Station> fromStation,
             Ptr<Station> toStation);
    KsKanban(const KsKanban&) = delete;
    KsKanban& operator=(const KsKanban&) = delete;

    Symbol Id() const { return _id; }
    KsKanbanCode Type() const { return _type; }
    bool IsProduction() const { return _type == KsKanbanCode::ProductionKanban; }
    bool IsLeveling() const { return _type == KsKanbanCode::LevelingWithdrawalKanban; }
    Symbol PartName() const { return _partName; }
    /// The parts in one batch.
    int Number() const { return _number; }
    /// Its tokens go from post to post over the ".transkanban" arcs, without a worker.
    bool IsElectrical() const { return _isElectrical; }
    Ptr<Station> FromStation() const { return _fromStation; }
    Ptr<Station> ToStation() const { return _toStation; }
    Symbol FromStationId() const;
    Symbol ToStationId() const;

    /// The process chains in flow order, each at least two processes long.
    const List<Chain>& RelatedProcesses() const { return _relatedProcesses; }
    void AddRelatedProcesses(Chain chain) { _relatedProcesses.push_back(std::move(chain)); }
    List<List<Symbol>> RelatedProcessIds() const;

    /// Whether a transport between these processes and stations carries this withdrawal kanban's parts.
    bool IsTargetWithdrawalKanban(Symbol fromProcessId, Symbol toProcessId, Ptr<Station> fromStation,
                                  Ptr<Station> toStation) const;
    /// Whether a transport between two consecutive processes of a chain carries this production kanban's parts.
    bool IsTargetProductionKanban(Symbol fromProcessId, Symbol toProcessId, Ptr<Station> fromStation,
                                  Ptr<Station> toStation) const;
    /// How many executions of the process one kanban orders; worked out once per process.
    int CalculateRequireNumber(PbomNode& process);

    // The parts bound to each kanban token

    /// Binds a whole batch of free parts from one group of the place to the kanban token.
    bool TryAddTargetTokens(CpnToken& kanbanToken, const CpnPlace& place);
    /// None for a kanban token that was never offered parts.
    Ptr<const TokenSet> GetTargetPartTokens(CpnToken& kanbanToken) const;
    void ClearTargetParts(CpnToken& kanbanToken);
    /// By kanban token, the ids of the parts bound to it.
    List<std::pair<int, List<std::string>>> TargetTokenIdsTable() const;

    /// Whether the option of a part says that it is bound, to this kanban or to anything else.
    static bool IsBound(const CpnToken& part);

    // Cloning

    /// The kanban in `model`, with its stations, but with no chains and nothing bound.
    Ptr<KsKanban> Clone(CpnModel& model) const;
    /// Gives `clone` the chains, as processes of `model`.
    void TakeOver(CpnModel& model, KsKanban& clone) const;

private:
    /// The kanban token itself is kept alive by its entry, also after it has left the model.
    using Bindings = SlotMap<Ref<CpnToken>, TokenSet>;

    Symbol _id;
    KsKanbanCode _type;
    Symbol _partName;
    int _number;
    bool _isElectrical;
    Ptr<Station> _fromStation;
    Ptr<Station> _toStation;
    List<Chain> _relatedProcesses;
    Bindings _targetTokensTable;
    SlotMap<Ptr<PbomNode>, int> _requireNumbers;
    Ref<KsKanbanMark> _mark;
};

} // namespace quorvik::engine
