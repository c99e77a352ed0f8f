#pragma once

#include "engine/kernel/kernel_fwd.h"
#include "engine/kernel/queue_list.h"

#include <array>

namespace quorvik::engine {

/// One scheduled event: the end of a transition's firing, or the call of a timer routine.
struct CpnEventRecord
{
    CpnEventCode Code = CpnEventCode::TimerEvent;
    int Order = TIMER_LANE; ///< The lane.
    double Time = 0.0;
    Ptr<CpnTransition> Transition = nullptr;
    Ptr<CpnTimeEventHandler> Routine = nullptr;
};

[[noreturn, gnu::cold]] void FailEmptyCalendar();

/// One lane of the calendar, in order of time.
///
/// A new record goes in front of the first one of its own time that the search meets. That is neither first come
/// first served nor its reverse, but it decides the order of simultaneous events, and with it every result.
class CpnEventBlock
{
public:
    int Count() const { return _queue.Count(); }
    double FirstTime() const { return _queue.front().Time; }
    int BinarySearch(double time) const;
    void Enqueue(const CpnEventRecord& record) { _queue.InsertAt(BinarySearch(record.Time), record); }
    CpnEventRecord Dequeue()
    {
        if (_queue.IsEmpty()) [[unlikely]]
            FailEmptyCalendar();
        return _queue.TakeFirst();
    }

private:
    QueueList<CpnEventRecord, false> _queue; // Taken from its front only: it never keeps a gap.
};

/// The future events of a run. Of those at one time, the ones in a lower lane come first.
class CpnCalendar
{
public:
    int Count() const { return _count; }
    void Enqueue(const CpnEventRecord& record);
    /// Takes the earliest record. A negative time blocks its lane for good. It is inline, as the kernel takes one for
    /// each event.
    CpnEventRecord Dequeue()
    {
        CpnEventBlock* earliest = nullptr;
        double earliestTime = 0.0;
        for (CpnEventBlock& lane : _lanes) {
            if (lane.Count() == 0)
                continue;
            const double time = lane.FirstTime();
            if (time < 0.0)
                continue;
            if (!earliest || time < earliestTime) {
                earliest = &lane;
                earliestTime = time;
            }
        }
        if (!earliest) [[unlikely]]
            FailEmptyCalendar();
        --_count;
        return earliest->Dequeue();
    }

private:
    std::array<CpnEventBlock, LANE_COUNT> _lanes;
    int _count = 0;
};

} // namespace quorvik::engine
