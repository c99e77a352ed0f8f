#pragma once

namespace quorvik::engine {

/// What wears a tool: seconds of work, or uses.
enum class LifeUnit
{
    TIME = 0,
    COUNT = 1,
};

/// Which tools are handed out first: new ones from stock, or used ones that are free again.
enum class UsePolicy
{
    UNUSED = 0,
    USED = 1,
};

/// The states of a tool. Its timeline records stations instead.
enum class ToolStatusCode
{
    Working = 0,
    Idling = 1,
    BreakDown = 2,
    Failure = 3,
    Maintenance = 4,
};

} // namespace quorvik::engine
