#pragma once

#include "base/list.h"

namespace quorvik::engine {

/// The departure times of a wait unit, taken in turn; after the last, every time moves on by a day.
class TransportSchedule
{
public:
    void Add(double time) { _transportTimes.push_back(time); }
    void UpdateNextTransportTime();
    /// The departure at hand, on the simulated clock, and the schedule moves on to the next; -1 without departures.
    double GetNextTransportTime();

private:
    int _timeIndex = 0;
    List<double> _transportTimes;
};

} // namespace quorvik::engine
