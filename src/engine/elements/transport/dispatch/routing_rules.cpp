/*
 * Decides whether one candidate station should replace the best found so far, going only by the
 * figures handed in. The rules keep no state and share one signature, so a caller can switch
 * between them through a function pointer. Criteria are tried in order, a later one counting only
 * where the earlier ones settle nothing. Full ties give false, so the order in which stations are
 * offered matters.
 */
#include "engine/elements/transport/dispatch/routing_rules.h"

#include <optional>
#include <tuple>

namespace quorvik::engine {

namespace {

/// No value when the production limits give no reason to prefer either station.
std::optional<bool> checkByProductionCapacity(const GoalFigures& goal, const GoalFigures& best)
{
    const bool isGoalLimited = goal.Capacity >= 0;
    const bool isBestLimited = best.Capacity >= 0;
    const int goalRoom = goal.Capacity - goal.Parts;
    const int bestRoom = best.Capacity - best.Parts;

    // Equal room also gives an answer here, false, so two limited stations are never compared by
    // need or queue.
    if (isGoalLimited && isBestLimited)
        return goalRoom > bestRoom;
    // The goal is unlimited from here on, and the negative capacity makes its room figure
    // meaningless.
    if (isBestLimited && bestRoom <= 0)
        return true;
    if (isGoalLimited && goalRoom <= 0)
        return false;
    return std::nullopt;
}

} // namespace

bool MinSetupCountRouting(const GoalFigures& goal, const GoalFigures& best, int /*tolerance*/)
{
    if (goal.Required != best.Required)
        return goal.Required > best.Required;
    return std::tie(goal.Setups, goal.Parts) < std::tie(best.Setups, best.Parts);
}

bool MinSetupAndIdleStatusRouting(const GoalFigures& goal, const GoalFigures& best, int tolerance)
{
    const bool isBestBusy = best.Parts > 0;
    // Need is not weighed once either station is empty.
    if (goal.Parts == 0)
        return isBestBusy || goal.Setups < best.Setups;
    return isBestBusy && MinSetupCountRouting(goal, best, tolerance);
}

bool MinSetupAndAveragePartCountRouting(const GoalFigures& goal, const GoalFigures& best, int tolerance)
{
    if (goal.Required != best.Required)
        return goal.Required > best.Required;
    // With a tolerance of 2, queues of 4 and 7 decide here, while 5 and 7 go on to the set-ups.
    if (best.Parts - goal.Parts > tolerance)
        return true;
    if (goal.Parts - best.Parts > tolerance)
        return false;
    return goal.Setups < best.Setups;
}

bool MinSetupAndAverageWorkBalanceRouting(const GoalFigures& goal, const GoalFigures& best, int tolerance)
{
    if (goal.Required != best.Required)
        return goal.Required > best.Required;
    // The shorter queue's own volume scales the tolerance: at tolerance 2 and volume 1.5, it must
    // be more than 3 parts shorter.
    if (best.Parts - goal.Parts > tolerance * goal.Volume)
        return true;
    if (goal.Parts - best.Parts > tolerance * best.Volume)
        return false;
    return std::tie(goal.Setups, goal.Volume) < std::tie(best.Setups, best.Volume);
}

bool AverageNumberOfPartRouting(const GoalFigures& goal, const GoalFigures& best, int /*tolerance*/)
{
    if (const std::optional<bool> byCapacity = checkByProductionCapacity(goal, best))
        return byCapacity.value();
    if (goal.Required != best.Required)
        return goal.Required > best.Required;
    return std::tie(goal.Parts, goal.OutStock, goal.Turn) < std::tie(best.Parts, best.OutStock, best.Turn);
}

} // namespace quorvik::engine
