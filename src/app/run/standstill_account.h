#pragma once

#include "models/results/standstill.h"

#include <QString>

namespace quorvik::app {

/// Words what stood still in a run in the interface's language, one line to a kind, as the run's own account has
/// them: when it stood still and what fell short, what waits for what, the parts held, and the stations too small for
/// one work or full in front; or, for a run whose period ended with its goals unmet, when it ended, what fell short
/// and what waited at the end.
class StandstillAccount
{
public:
    static QString Text(const models::Standstill& standstill);
};

} // namespace quorvik::app
