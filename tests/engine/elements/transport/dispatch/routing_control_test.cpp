#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/dispatch/routing.h"

namespace quorvik::engine {
namespace {

class RoutingControlTest : public LineFixture
{
protected:
    /// The goals of so many choices in a row.
    std::string choose(RoutingControl& control, int count)
    {
        std::string goals;
        while (count-- > 0) {
            const Ptr<Routing> routing = control.SelectPartRouting(saw, "blank"_sym, "cut"_sym, "weld"_sym, -1, 0.0);
            goals += routing->GoalStation->Id().Text();
        }
        return goals;
    }

    WorkStation& first = station("1", 10);
    WorkStation& second = station("2", 20);
    WorkStation& third = station("3", 30);
};

TEST_F(RoutingControlTest, RoundRobinTakesTurnsAndACloneCarriesOn)
{
    RoutingControl& control = route("ROUNDROBIN", {{first}, {second}, {third}});
    EXPECT_EQ(choose(control, 5), "12312");
    EXPECT_EQ(choose(*control.Clone(model), 2), "31");
    EXPECT_EQ(choose(control, 1), "3");
}

TEST_F(RoutingControlTest, TheRuleGivenLastHoldsForEveryNextProcess)
{
    route("no such rule,x", {{first}, {second}});
    EXPECT_EQ(choose(route("ROUNDROBIN", {{third}}, "paint"_sym), 3), "121");
}

TEST_F(RoutingControlTest, AnAveragingRuleNeedsItsTolerance)
{
    EXPECT_THROW(route("MinSetupAndAveragePartCountRouting", {{first}}), Error);
    EXPECT_THROW(route("MinSetupAndAverageWorkBalanceRouting,1.5", {{first}}), Error);
}

TEST_F(RoutingControlTest, ByDefaultAPartJoinsTheShorterQueue)
{
    makeBlanks(4, 10);
    place("weld", first, 1000);
    place("weld", second, 15);
    route("PRIORITY", {{first}, {second}});
    EXPECT_EQ(watch(stockAt({first.Id(), second.Id()})), "0 0/0, 10 1/0, 20 1/1, 30 2/1, 35 2/0, 40 2/1, 55 2/0");
}

TEST_F(RoutingControlTest, APullConditionHoldsPartsBackUntilTheStockFalls)
{
    makeBlanks(3, 1);
    place("weld", first, 50);
    route("PRIORITY", {{first, 5, {"PULL", "1.9"}}});
    EXPECT_EQ(watch(stockAt({first.Id()})), "0 0, 6 1, 7 2, 56 1, 61 2, 106 1, 156 0");
}

TEST_F(RoutingControlTest, ATimetableLetsPartsLeaveOnlyAtItsTimes)
{
    makeBlanks(3, 20);
    place("weld", first, 1000);
    route("PRIORITY", {{first, 0, {"ST", "1", "50", "90", "False"}}});
    EXPECT_EQ(watch(stockAt({first.Id()})), "0 0, 50 2, 90 3");
}

TEST_F(RoutingControlTest, OneByOneSendsTheNextPartWhenTheGoalIsEmpty)
{
    makeBlanks(2, 1);
    place("weld", first, 50);
    route("PRIORITY", {{first, 5, {"OBOP"}}});
    EXPECT_EQ(watch(stockAt({first.Id()})), "0 0, 6 1, 56 0, 61 1, 111 0");
}

} // namespace
} // namespace quorvik::engine
