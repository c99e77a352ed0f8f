/*
 * Holds the calendar's rarer paths: failing when empty, and inserting by search.
 */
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

void CpnEventBlock::insertSearched(const CpnEventRecord& record)
{
    // Only NaN differs from itself; it turns off `Enqueue`'s shortcuts until the lane empties.
    if (record.Time != record.Time)
        _isOrdered = false;
    _queue.InsertAt(BinarySearch(record.Time), record);
}

} // namespace quorvik::engine
