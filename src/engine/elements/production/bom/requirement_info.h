#pragma once

#include "base/slot_map.h"
#include "base/symbol.h"

#include <optional>

namespace quorvik::engine {

/// How many pieces of a part must pass between two processes, and how many have.
struct RequirementInfo
{
    /// An entry without a requirement is never complete.
    bool IsCompleted() const { return Requirement.has_value() && ActualCount >= Requirement.value(); }

    /// Takes the given requirement if it is the first or a greater one, and tells whether it did.
    bool Raise(std::optional<double> requirement)
    {
        if (!requirement || (Requirement && requirement.value() <= Requirement.value()))
            return false;
        Requirement = requirement;
        return true;
    }

    /// Declares everything counted so far to be initial inventory.
    void InputInitialInvCount() { InitialInvCount = ActualCount; }

    RequirementInfo Clone() const { return *this; }

    /// Absent when there is no count to reach, which is not the same as 0.
    std::optional<double> Requirement = std::nullopt;
    double ActualCount = 0;
    /// The share of ActualCount that was in stock before the run.
    double InitialInvCount = 0;
};

/// For outputs: receiving process → part id → entry. For inputs: part id → supplying process → entry.
using RequirementTable = SlotMap<Symbol, SlotMap<Symbol, RequirementInfo>>;

/// Part id → pieces that one lot needs.
using PartRequirements = SlotMap<Symbol, std::optional<double>>;
/// Receiving process → part id → pieces that one lot needs.
using LotRequirements = SlotMap<Symbol, PartRequirements>;

} // namespace quorvik::engine
