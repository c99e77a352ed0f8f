#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"

#include <string>
#include <string_view>

namespace quorvik::engine {

class CalcTree;
class CpnModel;
class Placement;
class Station;

/// One entry of a process sequence: a process and how often it runs before the sequence moves on.
class ProcFactor
{
public:
    /// `needCount` is an integer or an expression; an expression is not parsed yet.
    ProcFactor(CpnModel& model, Symbol processId, Placement& place, int order, std::string_view needCount);

    Symbol ProcessId() const { return _processId; }
    Ptr<Placement> Place() const { return _place; }
    int Order() const { return _order; }
    int ExecCount() const { return _execCount; }
    /// Negative: no count, or an expression that has not been evaluated.
    int NeedCount() const { return _needCount; }
    /// Whether the process has nothing left to produce.
    bool IsCompleted() const { return _isCompleted; }
    void SetIsCompleted(bool isCompleted) { _isCompleted = isCompleted; }
    std::string TreeContents() const;

    void ParseTree();
    /// Gives an expression its count, unless it has one.
    void EvaluateNeedCount();
    void UpdateExecCount() { ++_execCount; }
    void InitailizeCount();
    /// Whether the sequence may pass over this entry.
    bool IsSatisfyCondition() const { return _needCount < 0 || _execCount >= _needCount; }
    /// Whether this entry has been worked off.
    bool IsEnableProceed() const { return _needCount >= 0 && _execCount >= _needCount; }

    ProcFactor Clone(CpnModel& clonedModel, Ptr<Placement> clonedPlace) const;

private:
    Symbol _processId;
    Ptr<Placement> _place;
    int _order;
    int _execCount = 0;
    int _needCount = -1;
    Ref<CalcTree> _tree;
    bool _isCompleted = false;
};

/// The fixed round of processes that a work unit or a station set follows under the selection key SQ.
class ProcSequencer
{
public:
    /// False when the factor's order is taken.
    bool TryInsertFactor(ProcFactor factor);
    void ParseFactorTrees(Symbol ownerName);

    int Index() const { return _index; }
    const List<ProcFactor>& Factors() const { return _factors; }
    /// Whether there are more than `count` entries.
    bool BelowFactorsCount(int count) const { return count < _factors.Count(); }
    /// The entry `offset` places after the current one.
    ProcFactor& GetFactor(int offset) { return _factors[wrapped(offset)]; }
    void UpdateIndex(int count) { _index = wrapped(count); }

    void EvaluateNeedCount() { GetFactor(0).EvaluateNeedCount(); }
    /// Counts an execution of the current entry and moves on when it has been worked off.
    void UpdateFactor();

    /// The copy keeps the counts but starts at the first entry.
    Ref<ProcSequencer> Clone(CpnModel& model, Station& station, CpnModel& clonedModel, Station& clonedStation) const;

private:
    int wrapped(int offset) const
    {
        const int index = _index + offset;
        return index < _factors.Count() ? index : index - _factors.Count();
    }

    int _index = 0;
    List<ProcFactor> _factors;
};

} // namespace quorvik::engine
