#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

namespace quorvik::engine {

class CpnToken;
class OrderWorkPlan;
class Placement;
class WorkUnit;
struct WorkInfo;

/// What a work unit has put off: the repeats of a continuous run, and works parked while their set-ups are done.
/// The two are independent of each other.
class WaitProcessor
{
public:
    /// Parks the work. It does not touch the repeat queue.
    void Enqueue(const WorkInfo& workInfo);
    /// Forgets the parked work of the process.
    void RemoveTable(Symbol processId);
    bool Contains(Symbol processId) const { return _works.Contains(processId); }
    bool HasParkedWork() const { return !_works.IsEmpty(); }

    Ptr<Placement> GetPlacement(Symbol processId) const { return workOf(processId).Place; }
    Ref<OrderWorkPlan> GetOrderWorkPlan(Symbol processId) const { return workOf(processId).Plan; }
    int GetOrderIndex(Symbol processId) const { return workOf(processId).OrderIndex; }
    double GetProcessRate(Symbol processId) const { return workOf(processId).ProcessRate; }
    double GetCycleTime(Symbol processId) const { return workOf(processId).CycleTime; }
    const List<Ref<CpnToken>>& GetInputParts(Symbol processId) const { return workOf(processId).InputParts; }
    /// The linked work that the parked work belongs to, with the unit that opened it; none, and -1, for other work.
    Ptr<WorkUnit> GetParallelWorkUnit(Symbol processId) const { return workOf(processId).ParallelWorkUnit; }
    int GetParallelWorkIndex(Symbol processId) const { return workOf(processId).ParallelWorkIndex; }

    void EnqueueContinuousProcess(Symbol processId, int count);
    bool HasQueuedProcess() const { return !_queue.IsEmpty(); }
    Symbol Peek() const { return _queue.front().ProcessId; }
    Symbol Dequeue();
    /// Empties the repeat queue.
    void Clear() { _queue.Clear(); }

private:
    struct ParkedWork
    {
        Ref<OrderWorkPlan> Plan;
        Ptr<Placement> Place;
        int OrderIndex = -1;
        double ProcessRate = 1.0;
        double CycleTime = -1.0;
        List<Ref<CpnToken>> InputParts;
        Ptr<WorkUnit> ParallelWorkUnit;
        int ParallelWorkIndex = -1;
    };

    /// Repeats are counted, not listed, since their number comes from the project.
    struct Repeats
    {
        Symbol ProcessId;
        int Count;
    };

    const ParkedWork& workOf(Symbol processId) const;

    List<Repeats> _queue;
    SlotMap<Symbol, ParkedWork> _works;
};

} // namespace quorvik::engine
