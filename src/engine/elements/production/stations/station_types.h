#pragma once

#include "base/index_slot_set.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/symbol.h"

#include <array>

namespace quorvik::engine {

class Placement;

/// One hop of a part: the process that made it and the process it goes to. Either may be empty.
struct ProcessPair
{
    Symbol Previous;
    Symbol Next;

    bool operator==(const ProcessPair&) const = default;
};

/// A work whose outputs the bill of materials counted as its last stretch began, while the stretch is still going on.
struct WorkUnderWay
{
    Symbol ProcessId;
    double ProcessRate = 1.0;
};

/// The order that a process would serve if it started now.
struct OrderChoice
{
    Symbol LoadCtrlId;
    int OrderIndex = -1;
    /// The fraction of a full cycle's quantities that the order still needs.
    double Rate = 0.0;
};

/// The winner so far while a work unit compares the processes it could start. No process id means no winner yet.
struct BestProcess
{
    Symbol ProcessId;
    double PlannedTime = 0.0;
    Ptr<Placement> Place;
};

/// The side of a station on which stock lies.
enum class StockArea
{
    Front,
    Out
};

/// The orders that a station works towards for one process. Each set is bound to its station's count of the sets that
/// hold any order, which it raises as it gets its first order and lowers as it loses its last, so that whether the
/// station has any target is known without a walk. A copy counts on the same count until bound to another.
class TargetOrders : public IndexSlotSet
{
public:
    void Bind(int& filled) { _filled = &filled; }

    bool Add(int item)
    {
        const bool isAdded = IndexSlotSet::Add(item);
        if (isAdded && Count() == 1)
            ++*_filled;
        return isAdded;
    }
    bool Remove(int item)
    {
        const bool isRemoved = IndexSlotSet::Remove(item);
        if (isRemoved && IsEmpty())
            --*_filled;
        return isRemoved;
    }
    template <class Predicate>
    [[gnu::always_inline]] void RemoveIf(Predicate matches)
    {
        if (IsEmpty())
            return;
        IndexSlotSet::RemoveIf(matches);
        if (IsEmpty())
            --*_filled;
    }
    void Clear()
    {
        if (!IsEmpty())
            --*_filled;
        IndexSlotSet::Clear();
    }

private:
    int* _filled = nullptr;
};

/// What the stations add up for the run's operation rate.
struct OpRateSums
{
    double WorkTime = 0.0;
    double SetupTime = 0.0;
    double SetupCount = 0.0;
    double UnitCount = 0.0;
};

} // namespace quorvik::engine
