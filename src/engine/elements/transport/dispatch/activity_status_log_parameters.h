#pragma once

#include "base/slot_set.h"
#include "base/symbol.h"

#include <optional>

namespace quorvik::engine {

class Station;

/// The stations and the time window for which a run logs activity statuses.
struct ActivityStatusLogParameters
{
    double Starttime = -1.0; ///< Negative: open.
    double Endtime = -1.0;   ///< Negative: open.
    /// Station names. No set means every station; an empty one means none.
    std::optional<SlotSet<Symbol>> Stations;

    ActivityStatusLogParameters Clone() const { return *this; }
    bool IsTarget(const Station& station, double time) const;
};

} // namespace quorvik::engine
