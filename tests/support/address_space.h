#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorvik::test {

/// What a child process told after `work` ran in it with room for `extraBytes` more of address space than it mapped
/// as it began, and whether it ended of itself.
struct ChildOutcome
{
    /// None where the system would not lower the limit.
    std::optional<std::string> Told;
    bool EndedOfItself = false;
};

/// Runs `work` in a forked child whose address space may grow by `extraBytes` beyond what it maps already, and
/// gives back the text that `work` returned there.
ChildOutcome RunWithAddressSpaceTo(std::int64_t extraBytes, const std::function<std::string()>& work);

} // namespace quorvik::test
