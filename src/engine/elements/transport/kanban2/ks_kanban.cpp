/*
 * Implements a kanban card: it tells which routes the card covers, how many executions of a
 * process it orders, and which parts are bound to each of its tokens. TryAddTargetTokens marks
 * free parts and records them under the kanban token; KsActivity reads that record through
 * GetTargetPartTokens to charge and load a worker, and ClearTargetParts empties it. The route
 * tests and the copying both walk the process chains, in which a position may be null.
 */
#include "engine/elements/transport/kanban2/ks_kanban.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

Symbol stationIdOf(Ptr<Station> station)
{
    return station ? station->Id() : Symbol();
}

bool isSameStation(Ptr<Station> a, Ptr<Station> b)
{
    // Compares ids, not pointers. A null on either side gives false, even when both are null, so a
    // kanban that lacks a station matches no route tied to that end.
    return a && b && a->Id() == b->Id();
}

bool isPlacedAt(const PbomNode& process, Ptr<Station> station)
{
    return station && process.GetPlacements(station);
}

} // namespace

// One mark is made per kanban and shared by all parts bound to it. It points back at this object,
// so the kanban must stay at its address.
KsKanban::KsKanban(Symbol id, KsKanbanCode type, int number, Symbol partName, bool isElectrical,
                   Ptr<Station> fromStation, Ptr<Station> toStation)
    : _id(id), _type(type), _partName(partName), _number(number), _isElectrical(isElectrical),
      _fromStation(fromStation), _toStation(toStation), _mark(MakeRef<KsKanbanMark>(*this))
{
}

Symbol KsKanban::FromStationId() const
{
    return stationIdOf(_fromStation);
}

Symbol KsKanban::ToStationId() const
{
    return stationIdOf(_toStation);
}

List<List<Symbol>> KsKanban::RelatedProcessIds() const
{
    List<List<Symbol>> ids;
    for (const Chain& chain : _relatedProcesses) {
        List<Symbol> chainIds;
        for (const Ptr<PbomNode> process : chain)
            chainIds.push_back(process ? process->Id() : Symbol());
        ids.push_back(std::move(chainIds));
    }
    return ids;
}

bool KsKanban::IsTargetWithdrawalKanban(Symbol fromProcessId, Symbol toProcessId, Ptr<Station> fromStation,
                                        Ptr<Station> toStation) const
{
    if (!isSameStation(_fromStation, fromStation) || !isSameStation(_toStation, toStation))
        return false;
    // Only the pair at the head of a chain is a withdrawal; the chain may go on beyond it.
    for (const Chain& chain : _relatedProcesses) {
        if (chain.Count() >= 2 && chain[0] && chain[1] && chain[0]->Id() == fromProcessId &&
            chain[1]->Id() == toProcessId)
            return true;
    }
    return false;
}

bool KsKanban::IsTargetProductionKanban(Symbol fromProcessId, Symbol toProcessId, Ptr<Station> fromStation,
                                        Ptr<Station> toStation) const
{
    for (const Chain& chain : _relatedProcesses) {
        // For a chain P1, P2, P3, the route P1 to P2 needs the kanban's from station and a to
        // station where P2 is placed; P2 to P3 needs a from station where P2 is placed and the
        // kanban's to station. In a chain of two, both ends are the kanban's own stations.
        for (int i = 0; i + 1 < chain.Count(); ++i) {
            const Ptr<PbomNode> current = chain[i];
            const Ptr<PbomNode> next = chain[i + 1];
            // A mismatch only moves on to the next pair, because the same two processes may appear
            // again further along or in another chain.
            if (!current || !next || current->Id() != fromProcessId || next->Id() != toProcessId)
                continue;
            // The chain's ends are tied to the kanban's stations, its inner processes to where they are placed.
            const bool fromSide = i == 0 ? isSameStation(_fromStation, fromStation) : isPlacedAt(*current, fromStation);
            if (!fromSide)
                continue;
            const bool toSide =
                i + 1 == chain.Count() - 1 ? isSameStation(_toStation, toStation) : isPlacedAt(*next, toStation);
            if (toSide)
                return true;
        }
    }
    return false;
}

int KsKanban::CalculateRequireNumber(PbomNode& process)
{
    if (const Ptr<int> cached = _requireNumbers.Find(&process))
        return *cached;
    int perExecution = 0;
    for (const Ref<Part>& part : process.OutputParts()) {
        if (part->Name == _partName)
            perExecution += part->Quantity;
    }
    int number = _number;
    // With a batch of 10 and 3 parts per execution, 10 / 3 is rounded up to 4 executions. With 0
    // or 1 part per execution the batch size itself is the answer. The cast keeps the division
    // from dropping the fraction before it is rounded.
    if (perExecution >= 2)
        number = CeilingToInt(static_cast<double>(_number) / perExecution);
    // Entries are never dropped, so a change to the process's output parts after the first call
    // has no effect on the number.
    _requireNumbers.Set(&process, number);
    return number;
}

bool KsKanban::IsBound(const CpnToken& part)
{
    return static_cast<bool>(part.Option());
}

bool KsKanban::TryAddTargetTokens(CpnToken& kanbanToken, const CpnPlace& place)
{
    // The entry is made before any test, so a failed attempt leaves an empty set rather than none.
    // The set is not emptied either: a token that already holds a batch would gain a second one.
    TokenSet& bound = _targetTokensTable.GetOrAdd(kanbanToken.SelfRef());
    // A kanban without a batch size would stand for nothing; it binds no parts.
    if (_number <= 0)
        return false;
    // A part on its way out of the place has been taken already, whether or not its option still says so.
    const auto isFree = [](const CpnToken& part) { return !IsBound(part) && !part.IsMoving(); };
    // Where orders go in batches a token holds a whole batch, and the bin counts pieces: a token larger than what the
    // bin still lacks goes whole.
    const bool countsPieces = place.Owner() && place.IsBatchMode();
    const auto pieces = [&](const CpnToken& part) { return countsPieces ? part.BatchCount() : 1; };
    for (const auto& [name, group] : place.KeyTokenTable()) {
        // The front token's part name stands for the whole group. Too few tokens rule a group out
        // only when each counts as one piece; in batch mode a single token may be enough.
        if (group->IsEmpty() || group->front()->PartName() != _partName || (!countsPieces && group->Count() < _number))
            continue;
        // Counts first and binds afterwards, so a group that falls short is left untouched and no
        // partial batch is ever bound.
        int free = 0;
        for (const Ref<CpnToken>& token : *group) {
            if (isFree(*token) && (free += pieces(*token)) >= _number)
                break;
        }
        if (free < _number)
            continue;
        int taken = 0;
        for (const Ref<CpnToken>& token : *group) {
            // With a batch of 10 and free tokens of 4 pieces each, the sum goes 4, 8, 12: three
            // tokens are bound, 12 pieces in all.
            if (taken >= _number)
                break;
            if (!isFree(*token))
                continue;
            // The mark keeps other kanbans away from the part, and the set lets this one find it
            // again; the two must be written together.
            token->SetOption(_mark);
            bound.Add(token);
            taken += pieces(*token);
        }
        return true;
    }
    return false;
}

Ptr<const KsKanban::TokenSet> KsKanban::GetTargetPartTokens(CpnToken& kanbanToken) const
{
    return _targetTokensTable.Find(kanbanToken.SelfRef());
}

void KsKanban::ClearTargetParts(CpnToken& kanbanToken)
{
    if (const Ptr<TokenSet> bound = _targetTokensTable.Find(kanbanToken.SelfRef()))
        bound->Clear();
}

List<std::pair<int, List<std::string>>> KsKanban::TargetTokenIdsTable() const
{
    List<std::pair<int, List<std::string>>> table;
    // Tokens with nothing bound are listed too, with an empty list of ids.
    for (const auto& [kanbanToken, parts] : _targetTokensTable) {
        List<std::string> ids;
        for (const Ref<CpnToken>& part : parts)
            ids.push_back(part->IdText());
        table.emplace_back(kanbanToken->Id(), std::move(ids));
    }
    return table;
}

Ptr<KsKanban> KsKanban::Clone(CpnModel& model) const
{
    // The stations are searched by id in the new model, so they must be there first. The cached
    // execution numbers stay behind as well, being keyed by processes of the old model.
    return model.Make<KsKanban>(_id, _type, _number, _partName, _isElectrical, model.GetStation(FromStationId()),
                                model.GetStation(ToStationId()));
}

void KsKanban::TakeOver(CpnModel& model, KsKanban& clone) const
{
    for (const Chain& chain : _relatedProcesses) {
        Chain copy;
        for (const Ptr<PbomNode> process : chain)
            copy.push_back(process ? model.Pbom().Item(process->Id()) : nullptr);
        // Appends to what the clone has, so a second call would double its chains. Null processes
        // are copied as null, because the route tests go by position in the chain.
        clone.AddRelatedProcesses(std::move(copy));
    }
}

} // namespace quorvik::engine
