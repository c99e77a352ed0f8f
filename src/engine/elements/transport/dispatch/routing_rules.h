#pragma once

namespace quorvik::engine {

/// What the routing policies know about a station that could take a part. Each policy fills in only what it compares.
struct GoalFigures
{
    int Required = 0;    ///< Input sets by which the part lags behind the other inputs of the process.
    int Setups = 0;      ///< Set-ups that the station needs before it can run the process.
    int Parts = 0;       ///< Parts at the station and on their way to it.
    int OutStock = 0;    ///< Finished parts that have not left yet.
    int Capacity = -1;   ///< What the station may still produce; negative is unlimited.
    int Turn = 0;        ///< How often the station has been a candidate.
    double Volume = 0.0; ///< The station's work volume.
};

/// A policy's comparison: true when `goal` beats the best so far. A tie leaves the earlier goal in front.
using RoutingLogic = bool (*)(const GoalFigures& goal, const GoalFigures& best, int tolerance);

/// The greater need, then fewer set-ups, then fewer parts.
bool MinSetupCountRouting(const GoalFigures& goal, const GoalFigures& best, int tolerance);

/// An empty station before a busy one; otherwise by set-ups.
bool MinSetupAndIdleStatusRouting(const GoalFigures& goal, const GoalFigures& best, int tolerance);

/// Fewer set-ups, as long as the queues differ by no more than `tolerance` parts.
bool MinSetupAndAveragePartCountRouting(const GoalFigures& goal, const GoalFigures& best, int tolerance);

/// The same with the tolerance scaled by the stations' work volumes.
bool MinSetupAndAverageWorkBalanceRouting(const GoalFigures& goal, const GoalFigures& best, int tolerance);

/// The default: room under a production limit, the greater need, the shorter queues, and then by turns.
bool AverageNumberOfPartRouting(const GoalFigures& goal, const GoalFigures& best, int tolerance);

} // namespace quorvik::engine
