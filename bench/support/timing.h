#pragma once

#include <chrono>

namespace quorvik::bench {

/// How long the action took, in seconds of the steady clock.
template <class Action>
double SecondsFor(Action action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace quorvik::bench
