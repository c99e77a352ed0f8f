#pragma once

#include "engine/support/randomizer.h"

#include <array>

namespace quorvik::engine {

/// Draws the random breakdowns of one work unit: when the next one comes and how long a repair takes.
class TroubleGenerator
{
public:
    /// `types` holds the distribution of the time between failures and then that of the repair time; the other two
    /// hold each distribution's mean and spread.
    TroubleGenerator(std::array<DistributionType, 2> types, std::array<double, 2> failureTimes,
                     std::array<double, 2> restoreTimes, double nextTroubleTime = -1)
        : _types(types), _failureTimes(failureTimes), _restoreTimes(restoreTimes), _nextTroubleTime(nextTroubleTime)
    {
    }

    DistributionType FailureDistribution() const { return _types[0]; }
    DistributionType RestoreDistribution() const { return _types[1]; }

    /// The pending failure; a new one is drawn only once `time` has passed it.
    double GetFailureTime(double time);
    /// The pending failure as it stands, without a draw: -1 before the first.
    double NextTroubleTime() const { return _nextTroubleTime; }
    /// Draws the next failure afresh, counted from `time`.
    void UpdateNextTroubleTime(double time);
    /// Draws the duration of one repair.
    double GetRepairingTime() const;

    /// The copy keeps the pending failure.
    TroubleGenerator Clone() const { return *this; }

private:
    std::array<DistributionType, 2> _types;
    std::array<double, 2> _failureTimes;
    std::array<double, 2> _restoreTimes;
    double _nextTroubleTime;
};

} // namespace quorvik::engine
