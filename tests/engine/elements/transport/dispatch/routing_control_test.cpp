#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"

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

    /// Welding takes two blanks, and every station can weld.
    void weldPairs()
    {
        product("frame", 10);
        creates("cut", "bar");
        link("cut", 1, "blank", 2, "weld");
        finishes("weld");
        place("cut", saw);
        for (Station* each : {&first, &second, &third})
            place("weld", *each, 1000);
    }

    void deliver(Station& goal, int count)
    {
        for (int i = 0; i < count; ++i) {
            const auto blank = MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part);
            blank->SetPartItem(MakeRef<PartInfo>("blank"_sym, "cut"_sym, "weld"_sym));
            goal.ReceivedPlace()->Add(blank, true);
        }
    }

    bool mayLeave(RoutingControl& control)
    {
        return control.HasEnableProcessRouting(saw, "blank"_sym, "cut"_sym, "weld"_sym, -1, 0.0);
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

TEST_F(RoutingControlTest, TheTableIsLookedUpByNextProcessAndGoal)
{
    RoutingControl& control = route("PRIORITY", {{first}, {second}, {first}});
    EXPECT_TRUE(control.ContainsToStationRouting("weld"_sym, first.Id()));
    EXPECT_FALSE(control.ContainsToStationRouting("weld"_sym, third.Id()));
    EXPECT_FALSE(control.ContainsToStationRouting("paint"_sym, first.Id()));
    EXPECT_FALSE(control.GetRoutings("paint"_sym));
    EXPECT_EQ(control.GetRoutings("weld"_sym)->Count(), 3);
    EXPECT_EQ(control.ProcessIds(), List<Symbol>{"weld"_sym});

    control.Clear("weld"_sym);
    EXPECT_FALSE(control.GetRoutings("weld"_sym));
    EXPECT_FALSE(control.SelectPartRouting(saw, "blank"_sym, "cut"_sym, "weld"_sym, -1, 0.0));
    EXPECT_FALSE(mayLeave(control));
}

TEST_F(RoutingControlTest, ARoundRobinPositionOutlastsAnotherRule)
{
    RoutingControl& control = route("ROUNDROBIN", {{first}, {second}, {third}});
    EXPECT_EQ(choose(control, 2), "12");
    route("MinSetupCountRouting", {{first}}, "paint"_sym);
    EXPECT_EQ(control.Type(), RoutingControl::RoutingType::MinSetupCount);
    route("ROUNDROBIN", {{first}}, "glue"_sym);
    EXPECT_EQ(choose(control, 2), "31");
}

TEST_F(RoutingControlTest, RoundRobinStaysWithAGoalThatHasBegunASet)
{
    weldPairs();
    RoutingControl& control = route("ROUNDROBIN", {{first}, {second}, {third}});
    complete();
    deliver(second, 1);
    EXPECT_EQ(choose(control, 4), "1222");
    deliver(second, 1);
    EXPECT_EQ(choose(control, 2), "23") << "a full set lets the turn pass on after this part";
}

TEST_F(RoutingControlTest, RoundRobinPassesTheTurnOfAFullGoalToTheNext)
{
    // The middle goal has one place, and a blank takes it: its turns go to the goal after it until it has room again.
    WorkStation& narrow = station("4", 40, 1);
    RoutingControl& control = route("ROUNDROBIN", {{first}, {narrow}, {third}});
    complete();
    deliver(narrow, 1);
    EXPECT_EQ(choose(control, 4), "1313");
    narrow.ReceivedPlace()->Remove(*narrow.ReceivedPlace()->Tokens().front());
    EXPECT_EQ(choose(control, 3), "143");
}

TEST_F(RoutingControlTest, RoundRobinKeepsTheTurnOfAGoalWhoseConditionRefusesThePart)
{
    // The middle goal pulls a blank only while it holds none, and it holds one: it has room, so it keeps its turn, and
    // the part waits there until its condition lets it in.
    RoutingControl& control = route("ROUNDROBIN", {{first}, {second, 0, {"PULL", "0"}}, {third}});
    complete();
    deliver(second, 1);
    EXPECT_EQ(choose(control, 4), "1231");
}

TEST_F(RoutingControlTest, RoundRobinSendsNoPartToAGoalThatTheRestOfTheSetNeverReaches)
{
    // The other blank of a weld is never brought to the middle goal. Round robin sends the first blank to the narrow
    // goal, which is then full, and the turn passes to the middle goal. There the blank would wait for good: it waits
    // at the saw instead.
    WorkStation& narrow = station("4", 40, 1);
    weldPairs();
    place("weld", narrow, 1000);
    RoutingControl& control = route("ROUNDROBIN", {{narrow}, {second}});
    control.GetRoutings("weld"_sym)->back()->OtherPartsReachGoal = false;
    complete();
    EXPECT_TRUE(mayLeave(control));
    EXPECT_EQ(choose(control, 1), "4");
    deliver(narrow, 1);
    EXPECT_FALSE(control.SelectPartRouting(saw, "blank"_sym, "cut"_sym, "weld"_sym, -1, 0.0));
}

TEST_F(RoutingControlTest, EveryRuleLetsAPartLeaveForAGoalTooSmallForAPair)
{
    // One place in front never holds the two blanks of a weld. The goal is not passed over for it: the part goes there
    // by any rule, and the run's account of its standstill names the goal too small.
    WorkStation& narrow = station("4", 40, 1);
    weldPairs();
    place("weld", narrow, 1000);
    RoutingControl& control = route("ROUNDROBIN", {{narrow}});
    complete();
    EXPECT_TRUE(mayLeave(control));
    EXPECT_EQ(choose(control, 1), "4");
    RoutingControl& weighing = route("PRIORITY", {{narrow}, {first}});
    EXPECT_TRUE(mayLeave(weighing));
    EXPECT_EQ(choose(weighing, 1), "4");
}

TEST_F(RoutingControlTest, ASetBegunBesideAnotherProductsOpenSetNeedsRoomOnlyBesideWhatThatSetHolds)
{
    // A bench of three places welds a blank to a nut that the weld brings in itself, and glues pairs of boards; it
    // holds one board. The set that a blank begins takes two places, the blank and its nut, which fit beside the board:
    // once welded, the set frees them for the board's partner. Counted as the whole pair that it will be, the board's
    // set would leave the blank no room, and the bench would get none while its board waits.
    WorkStation& bench = station("4", 40, 3);
    product("frame", 10);
    creates("cut", "bar");
    link("cut", 1, "blank", 1, "weld");
    creates("weld", "nut");
    finishes("weld");
    place("cut", saw);
    place("weld", bench, 1000);
    product("shelf", 10);
    creates("plane", "plank");
    link("plane", 1, "board", 2, "glue");
    finishes("glue");
    place("plane", saw);
    place("glue", bench, 1000);
    RoutingControl& control = route("PRIORITY", {{bench}});
    complete();
    const auto board = MakeRef<CpnToken>("board"_sym, model.NextTokenCount(), CpnTokenType::Part);
    board->SetPartItem(MakeRef<PartInfo>("board"_sym, "plane"_sym, "glue"_sym));
    bench.ReceivedPlace()->Add(board, true);

    EXPECT_TRUE(mayLeave(control));
    EXPECT_EQ(choose(control, 1), "4");
    deliver(bench, 1);
    EXPECT_FALSE(mayLeave(control)) << "a second blank would leave its nut no room";
}

TEST_F(RoutingControlTest, AGoalThatHasBegunASetGoesBeforeTheShorterQueue)
{
    weldPairs();
    RoutingControl& control = route("PRIORITY", {{first}, {second}});
    complete();
    EXPECT_EQ(choose(control, 1), "1");
    deliver(second, 1);
    EXPECT_EQ(choose(control, 1), "2");
    deliver(second, 1);
    EXPECT_EQ(choose(control, 1), "1");
}

TEST_F(RoutingControlTest, OfTwoEqualGoalsTheOneLessOftenWeighedWins)
{
    weldPairs();
    RoutingControl& control = route("PRIORITY", {{first}, {second}});
    complete();
    EXPECT_EQ(choose(control, 2), "11") << "weighed as often, the earlier stays";
    first.ExecutedCount();
    EXPECT_EQ(choose(control, 2), "22");
}

TEST_F(RoutingControlTest, AGoalPassedOverForItsSetsLeavesTheTurnsOfTheOthersAsWeighed)
{
    // The middle goal has begun a pair, but the rest of it never comes there, so the policy passes it over. The other
    // two are weighed once for each part, the same figures each time, and the earlier of them stays the choice.
    weldPairs();
    RoutingControl& control = route("PRIORITY", {{second}, {first}, {third}});
    (*control.GetRoutings("weld"_sym))[1]->OtherPartsReachGoal = false;
    complete();
    deliver(first, 1);
    EXPECT_EQ(choose(control, 3), "222");
}

TEST_F(RoutingControlTest, ThreeEqualGoalsShareThePartsByQueueThenByTurnsMissedWhileFull)
{
    // Three goals without a limit, the middle one with two places, each part left at the goal chosen. The default
    // policy takes the goal with fewer parts, and among equal queues the one weighed less often; a full goal is passed
    // over before it is weighed, so it falls behind by one turn each time. Worked by hand (queues 1/4/3, turns):
    //   parts 1-6: 0/0/0 -> 1; 1/0/0 -> 4 (fewer); 1/1/0 -> 3; 1/1/1 -> 1 (all equal, the earlier stays); 2/1/1 -> 4;
    //              2/2/1, 4 full and not weighed -> 3. Turns now 6/5/6.
    //   one part leaves each goal; parts 7-9: 1/1/1, and 4, one turn behind, wins the tie -> 4 (turns 7/6/7);
    //              1/2/1, 4 full -> 1 (1 and 3 tie on turns 7/7, the earlier stays); 2/2/1 -> 3. Turns 9/6/9.
    //   one part leaves each goal; part 10: 1/1/1, and 4 is still behind -> 4.
    // Were the full goal's turn read as well, the seventh part would tie all three and go to 1.
    WorkStation& narrow = station("4", 40, 2);
    RoutingControl& control = route("PRIORITY", {{first}, {narrow}, {third}});
    complete();
    const auto sendParts = [&](int count) {
        std::string goals;
        while (count-- > 0) {
            const Ptr<Routing> routing = control.SelectPartRouting(saw, "blank"_sym, "cut"_sym, "weld"_sym, -1, 0.0);
            if (!routing)
                return goals + "-";
            goals += routing->GoalStation->Id().Text();
            deliver(*routing->GoalStation, 1);
        }
        return goals;
    };
    const auto onePartLeavesEach = [&] {
        for (Station* goal :
             {static_cast<Station*>(&first), static_cast<Station*>(&narrow), static_cast<Station*>(&third)})
            goal->ReceivedPlace()->Remove(*goal->ReceivedPlace()->Tokens().front());
    };
    EXPECT_EQ(sendParts(6), "143143");
    onePartLeavesEach();
    EXPECT_EQ(sendParts(3), "413") << "the goal that missed a turn while full wins the tie";
    onePartLeavesEach();
    EXPECT_EQ(sendParts(1), "4");
}

TEST_F(RoutingControlTest, APullThresholdCountsWhatTheGoalHolds)
{
    weldPairs();
    RoutingControl& control = route("PRIORITY", {{first, 0, {"PULL", "3.7"}}});
    complete();
    deliver(first, 3);
    EXPECT_TRUE(mayLeave(control));
    deliver(first, 1);
    EXPECT_FALSE(mayLeave(control));
}

TEST_F(RoutingControlTest, AnAveragingRuleNeedsItsTolerance)
{
    EXPECT_THROW(route("MinSetupAndAveragePartCountRouting", {{first}}), FormatError);
    EXPECT_THROW(route("MinSetupAndAveragePartCountRouting,", {{first}}), FormatError);
    EXPECT_NO_THROW(route("MinSetupAndAveragePartCountRouting, 2 ", {{first}}));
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

TEST_F(RoutingControlTest, AGoalThatHasLetTheWaitingTunnelGoHasItWaitAgainOnceTheWaitIsMadeAgain)
{
    makeBlanks(2, 1);
    place("weld", first, 50);
    place("weld", second, 50);
    RoutingControl& control = route("PRIORITY", {{first}, {second}});
    complete();
    CpnTransition& waiter = *model.TransTunnel().StartMovingTransition();
    // How often each goal's transitions that the waiter waits for list it: the goal's routing, then its unit's
    // choice of work and its work.
    const auto listings = [&] {
        std::string counts;
        const auto count = [&](const Ptr<CpnTransition> notifier) {
            return std::to_string(std::ranges::count(notifier->RestartTransitions(), Ptr<CpnTransition>(&waiter)));
        };
        for (Station* goal : {&first, &second}) {
            counts += count(goal->RoutingTransition());
            for (const Ptr<WorkUnit> unit : goal->WorkUnits())
                counts += count(unit->SetProcessTransition()) + count(unit->WorkingTransition());
            counts += ' ';
        }
        return counts;
    };

    control.WaitSatisfyTunnelRoutingCondition(waiter, "weld"_sym, 0.0);
    EXPECT_EQ(listings(), "111 111 ");
    const int made = control.TunnelWaitRegistrations();

    // The first goal's unit chooses its work and lets the tunnel go: made again, the wait has the tunnel wait for that
    // choice again, and for nothing twice.
    first.WorkUnits()[0]->SetProcessTransition()->ReleaseRestartTransitions([](CpnTransition&) {});
    EXPECT_EQ(listings(), "101 111 ");
    control.WaitSatisfyTunnelRoutingCondition(waiter, "weld"_sym, 0.0);
    EXPECT_EQ(listings(), "111 111 ");
    EXPECT_EQ(control.TunnelWaitRegistrations(), made + 1);

    // Made again, it stands as made: asked once more, nothing is registered.
    control.WaitSatisfyTunnelRoutingCondition(waiter, "weld"_sym, 0.0);
    EXPECT_EQ(listings(), "111 111 ");
    EXPECT_EQ(control.TunnelWaitRegistrations(), made + 1);
}

} // namespace
} // namespace quorvik::engine
