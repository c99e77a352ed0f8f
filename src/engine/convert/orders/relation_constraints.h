#pragma once

#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"

// Stations named by an order tie its processes; the processes before them must run where the routing leads there.

namespace quorvik::engine::convert {

/// Charges the processes before the tied one, back to the first, or throws when the ties contradict each other.
void correspondRelationConstraint(BRBOM& book, PrdInstruction& order, Symbol processId);
/// Whether every station in charge of the first process routes its parts to a station in charge of the second.
bool isValidStationConstraint(const PrdInstruction& order, Symbol fromProcessId, Symbol toProcessId);

} // namespace quorvik::engine::convert
