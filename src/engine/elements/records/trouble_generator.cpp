/*
 * Keeps one pending failure time and draws a new one when asked about a later moment, so repeated
 * queries up to that time agree.
 */
#include "engine/elements/records/trouble_generator.h"

namespace quorvik::engine {

double TroubleGenerator::GetFailureTime(double time)
{
    // With a failure pending at 100, asking at 100 still returns 100.
    if (time > _nextTroubleTime)
        UpdateNextTroubleTime(time);
    return _nextTroubleTime;
}

void TroubleGenerator::UpdateNextTroubleTime(double time)
{
    const auto [mean, spread] = _failureTimes;
    _nextTroubleTime = time + RandomExtensions::Next(FailureDistribution(), mean, spread);
}

double TroubleGenerator::GetRepairingTime() const
{
    const auto [mean, spread] = _restoreTimes;
    return RandomExtensions::Next(RestoreDistribution(), mean, spread);
}

} // namespace quorvik::engine
