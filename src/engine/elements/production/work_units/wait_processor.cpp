/*
 * Stores parked works in a table by process and repeats in a counted queue, where reading an
 * unknown process yields defaults instead of failing.
 */
#include "engine/elements/production/work_units/wait_processor.h"

#include "engine/elements/production/work_units/work_info.h"

namespace quorvik::engine {

void WaitProcessor::Enqueue(const WorkInfo& workInfo)
{
    ParkedWork& work = _works.GetOrAdd(workInfo.ProcessId);
    work.Plan = workInfo.OrderWorkPlan;
    work.Place = workInfo.Place;
    work.OrderIndex = workInfo.OrderIndex;
    work.ProcessRate = workInfo.ProcessRate;
    work.CycleTime = workInfo.CycleTime;
    work.InputParts.Append(workInfo.InputPartTokens);
    work.ParallelWorkUnit = workInfo.ParallelWorkUnit;
    work.ParallelWorkIndex = workInfo.ParallelWorkIndex;
}

void WaitProcessor::RemoveTable(Symbol processId)
{
    _works.Remove(processId);
}

void WaitProcessor::EnqueueContinuousProcess(Symbol processId, int count)
{
    // A count of 0 would be decremented past 0 in Dequeue and its entry would never leave the
    // queue.
    if (count > 0)
        _queue.push_back({processId, count});
}

Symbol WaitProcessor::Dequeue()
{
    // The queue must not be empty. An entry with count 3 yields its process three times and is
    // removed on the third.
    const Symbol head = Peek();
    if (--_queue.front().Count == 0)
        _queue.RemoveAt(0);
    return head;
}

const WaitProcessor::ParkedWork& WaitProcessor::workOf(Symbol processId) const
{
    // Static, so that the references handed out by the getters stay valid.
    static const ParkedWork NO_WORK;
    const auto work = _works.Find(processId);
    return work ? *work : NO_WORK;
}

} // namespace quorvik::engine
