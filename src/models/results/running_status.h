#pragma once

#include <cstdint>
#include <string_view>

namespace quorvik::models {

/// The state of a run.
enum class RunningStatus : std::int32_t
{
    Waiting,
    Started,
    Running,
    Completed,
    Cancelled,
    Aborted,
};

/// The member's name, as progress texts show it.
std::string_view NameOf(RunningStatus status);

} // namespace quorvik::models
