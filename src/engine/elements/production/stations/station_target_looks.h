#pragma once

// What a station keeps of its last look through a process's target orders, so that the next look asks the order book
// only about the orders changed since.

#include "base/ptr.h"
#include "base/symbol.h"

#include <cstdint>

namespace quorvik::engine {

class PrdPlan;

/// Where the order book's changes stood when the many orders of a process were last looked through, so that the
/// next look goes only to those changed since: an order kept then is kept now unless its credits, lot size or place
/// in the book changed, the stations in charge changed or the process's plan did. An order taken up since counts
/// as changed.
struct TargetLook
{
    std::uint64_t OrderChanges = 0;
    std::uint64_t ChargeChanges = 0;
    Ptr<const PrdPlan> Plan;
    int RequirementChanges = -1;
    bool HasLooked = false;

    bool operator==(const TargetLook&) const = default;
};
/// The look for orders completed or in another station's charge, and the one for orders completed alone.
struct TargetLooks
{
    TargetLook Served;
    TargetLook Completed;
    /// No order of the list comes before it, as far as the book's changes up to `LeastAt` tell; -1 when unknown.
    int Least = -1;
    std::uint64_t LeastAt = 0;
};
/// The last walks of a short list, of the two kinds, with the process whose list it was: a station mostly has one.
struct ShortTargetLook
{
    Symbol Process;
    TargetLook Look;
};

} // namespace quorvik::engine
