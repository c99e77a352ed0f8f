/*
 * Plays routing rules as contests between a new goal's figures and those of the best goal so far.
 * The tests pass tables of contests to one helper, which puts every row to the rule and then adds
 * a tie. A row sets the figures that matter to it and leaves the others at their defaults.
 */
#include "engine/elements/transport/dispatch/routing_rules.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

struct Contest
{
    const char* What;
    GoalFigures Goal;
    GoalFigures Best;
    bool GoalWins;
};

void expectOutcomes(RoutingLogic rule, int tolerance, std::initializer_list<Contest> contests)
{
    for (const Contest& contest : contests)
        EXPECT_EQ(rule(contest.Goal, contest.Best, tolerance), contest.GoalWins) << contest.What;
    // Equal figures have to give false: a rule that said true here would let a later goal displace
    // an equally good earlier one.
    EXPECT_FALSE(rule({.Parts = 1}, {.Parts = 1}, tolerance)) << "a tie keeps the earlier goal";
}

TEST(RoutingRules, FewestSetups)
{
    expectOutcomes(MinSetupCountRouting, 0,
                   {{"need before set-ups", {.Required = 1, .Setups = 3}, {}, true},
                    {"set-ups before queue", {.Setups = 0, .Parts = 9}, {.Setups = 1}, true},
                    {"queue last", {.Parts = 1}, {.Parts = 2}, true}});
}

TEST(RoutingRules, IdleStationsFirst)
{
    expectOutcomes(MinSetupAndIdleStatusRouting, 0,
                   {{"idle beats any busy", {.Setups = 5}, {.Required = 2, .Parts = 1}, true},
                    {"busy never beats idle", {.Required = 2, .Parts = 1}, {.Setups = 5}, false},
                    {"both idle: set-ups, not need", {.Required = 2, .Setups = 2}, {.Setups = 1}, false},
                    {"both busy: need", {.Required = 1, .Setups = 2, .Parts = 3}, {.Parts = 1}, true}});
}

TEST(RoutingRules, SetupsDecideWithinTheTolerance)
{
    // Queues of 3 and 5 differ by 2, which is within the tolerance, so set-ups decide and the goal
    // loses 1 to 0. Queues of 2 and 5 differ by 3, and the shorter one wins despite its set-up.
    expectOutcomes(MinSetupAndAveragePartCountRouting, 2,
                   {{"within", {.Setups = 1, .Parts = 3}, {.Parts = 5}, false},
                    {"beyond", {.Setups = 1, .Parts = 2}, {.Parts = 5}, true},
                    {"longer but within", {.Parts = 7}, {.Setups = 1, .Parts = 5}, true},
                    {"longer and beyond", {.Parts = 8}, {.Setups = 1, .Parts = 5}, false}});
}

TEST(RoutingRules, TheToleranceScalesWithTheVolumeOfTheShorterQueue)
{
    // The limit is the tolerance times the shorter queue's volume: a lead of 3 parts exceeds 2 *
    // 1, but not 2 * 2, where set-ups decide again.
    expectOutcomes(MinSetupAndAverageWorkBalanceRouting, 2,
                   {{"beyond the goal's", {.Setups = 1, .Volume = 1}, {.Parts = 3, .Volume = 9}, true},
                    {"within the goal's", {.Setups = 1, .Volume = 2}, {.Parts = 3, .Volume = 1}, false},
                    {"beyond the best's", {.Parts = 3, .Volume = 9}, {.Setups = 1, .Volume = 1}, false},
                    {"smaller volume last", {.Volume = 1}, {.Volume = 2}, true}});
}

TEST(RoutingRules, PriorityWeighsProductionLimitsFirst)
{
    // Room is capacity less parts: 9 - 5 = 4 beats 3 - 0 = 3, while 3 - 0 equals 4 - 1 and the
    // goal's need does not save it. An unset capacity means no limit; a goal with room left meets
    // it by queue length.
    expectOutcomes(AverageNumberOfPartRouting, 0,
                   {{"more room", {.Parts = 5, .Capacity = 9}, {.Required = 1, .Capacity = 3}, true},
                    {"equal room", {.Required = 1, .Capacity = 3}, {.Parts = 1, .Capacity = 4}, false},
                    {"unlimited beats full", {.Parts = 9}, {.Parts = 2, .Capacity = 2}, true},
                    {"full loses to unlimited", {.Capacity = 0}, {.Parts = 9}, false},
                    {"room left: by queue", {.Parts = 1, .Capacity = 2}, {.Parts = 2}, true},
                    {"out-stock before turn", {.Turn = 5}, {.OutStock = 1}, true},
                    {"turn", {.Turn = 1}, {.Turn = 2}, true}});
}

} // namespace
} // namespace quorvik::engine
