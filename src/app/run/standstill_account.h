#pragma once

#include "models/results/standstill.h"

#include <QString>

namespace quorvik::app {

/// Words what stood still in a run in the interface's language, from the texts of the run's own account: a text
/// that the installed language does not have is given in English.
class StandstillAccount
{
public:
    static QString Text(const models::Standstill& standstill);
};

} // namespace quorvik::app
