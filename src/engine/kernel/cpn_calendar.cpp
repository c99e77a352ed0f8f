#include "engine/kernel/cpn_calendar.h"

#include "engine/support/collection_tools.h"

namespace quorvik::engine {

void FailEmptyCalendar()
{
    throw InvalidOperationError("Calendar is empty");
}

int CpnEventBlock::BinarySearch(double time) const
{
    return Tools::InsertionIndex(_queue, time, [](const CpnEventRecord& record) { return record.Time; });
}

void CpnCalendar::Enqueue(const CpnEventRecord& record)
{
    if (record.Order < 0 || record.Order >= LANE_COUNT)
        ThrowIndexError(record.Order, LANE_COUNT);
    _lanes[record.Order].Enqueue(record);
    ++_count;
}

} // namespace quorvik::engine
