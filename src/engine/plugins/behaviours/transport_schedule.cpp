/*
 * Steps through the departures by index and, after the last, returns to the first with every time
 * a day later: 30600 becomes 117000.
 */
#include "engine/plugins/behaviours/transport_schedule.h"

namespace quorvik::engine {
namespace {

constexpr double A_DAY = 86'400.0;

} // namespace

void TransportSchedule::UpdateNextTransportTime()
{
    if (_timeIndex == _transportTimes.Count() - 1) {
        _timeIndex = 0;
        for (double& time : _transportTimes)
            time += A_DAY;
    } else {
        ++_timeIndex;
    }
}

double TransportSchedule::GetNextTransportTime()
{
    // Has to come first, since index 0 does not exist in an empty list.
    if (_transportTimes.IsEmpty())
        return -1.0;
    const double next = _transportTimes[_timeIndex];
    UpdateNextTransportTime();
    return next;
}

} // namespace quorvik::engine
