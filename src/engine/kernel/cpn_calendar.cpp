#include "engine/kernel/cpn_calendar.h"

#include "engine/support/collection_tools.h"

namespace quorvik::engine {
namespace {

[[noreturn]] void failEmpty()
{
    throw InvalidOperationError("Calendar is empty");
}

} // namespace

int CpnEventBlock::BinarySearch(double time) const
{
    return Tools::InsertionIndex(_queue, time, [](const CpnEventRecord& record) { return record.Time; });
}

CpnEventRecord CpnEventBlock::Dequeue()
{
    if (_queue.IsEmpty())
        failEmpty();
    return _queue.TakeFirst();
}

void CpnCalendar::Enqueue(const CpnEventRecord& record)
{
    if (record.Order < 0 || record.Order >= LANE_COUNT)
        ThrowIndexError(record.Order, LANE_COUNT);
    _lanes[record.Order].Enqueue(record);
    ++_count;
}

CpnEventRecord CpnCalendar::Dequeue()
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
    if (!earliest)
        failEmpty();
    --_count;
    return earliest->Dequeue();
}

} // namespace quorvik::engine
