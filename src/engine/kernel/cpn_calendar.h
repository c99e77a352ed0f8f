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
    /// Inline, as the kernel adds a record at nearly every event. In a lane in order of time the search puts a record
    /// later than all others at the back and one earlier than all at the front, so these two are told at once; a lane
    /// that holds a time which compares with none (NaN) is searched always, until it is empty again.
    void Enqueue(const CpnEventRecord& record)
    {
        const double time = record.Time;
        if (_queue.IsEmpty()) {
            _isOrdered = time == time;
            _queue.push_back(record);
        } else if (_isOrdered && time > _queue.back().Time) {
            _queue.push_back(record);
        } else if (_isOrdered && time < _queue.front().Time) {
            _queue.PushFront(record);
        } else {
            insertSearched(record);
        }
    }
    CpnEventRecord Dequeue()
    {
        if (_queue.IsEmpty()) [[unlikely]]
            FailEmptyCalendar();
        return _queue.TakeFirst();
    }

private:
    [[gnu::noinline]] void insertSearched(const CpnEventRecord& record);

    QueueList<CpnEventRecord, false> _queue; // Taken from its front only: it never keeps a gap.
    bool _isOrdered = true;                  ///< Whether every time in the lane compares with the others.
};

/// The future events of a run. Of those at one time, the ones in a lower lane come first.
class CpnCalendar
{
public:
    int Count() const { return _count; }
    void Enqueue(const CpnEventRecord& record)
    {
        if (static_cast<unsigned>(record.Order) >= static_cast<unsigned>(LANE_COUNT)) [[unlikely]]
            ThrowIndexError(record.Order, LANE_COUNT);
        _lanes[record.Order].Enqueue(record);
        ++_count;
    }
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
