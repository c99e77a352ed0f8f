/*
 * Drives tow tractors along small straight roads and checks where they stand at given times and
 * when they come free. A test lays nodes and arcs, sets the tractors down, schedules orders and
 * looks, and then simulates. The looks handed to At run inside Simulate, so they must be scheduled
 * before it, while FreeSince is read after it. The expected figures are distance over speed plus
 * the time spent waiting.
 */
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/shop_floor.h"
#include "engine/kernel/cpn_location.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

class TowTractorTest : public testing::Test, public ShopFloor
{
protected:
    // The roads here all run along y = 0, so x alone tells where a device is.
    void expectAt(double time, const Device& device, double x)
    {
        // The look runs later, inside Simulate, so the time and x are copied; the device is held
        // by reference because its position at that moment is what counts.
        At(time, [=, &device] { EXPECT_NEAR(device.Location()->X(), x, 0.002) << device.Id() << " at " << time; });
    }
};

TEST_F(TowTractorTest, AFasterTractorCatchesUpAndFollows)
{
    AddNode("A", 0, 0, 2);
    AddNode("B", 100, 0, 2);
    AddArc("A", "B");
    TowTractor& slow = AddTractor("slow", "A", 1, 2);
    TowTractor& fast = AddTractor("fast", "A", 2, 2);
    OrderMove(slow, "B", 0);
    OrderMove(fast, "B", 10);

    // The fast one is at 2 * (18 - 10) = 16 m, just one length of 2 m behind the slow one. From
    // here on it keeps that gap at speed 1, hence 48 m at 50 s.
    expectAt(18, slow, 18);
    expectAt(18, fast, 16);
    expectAt(50, fast, 48);
    At(50, [&] { EXPECT_EQ(fast.ActualSpeed(), 1); });
    Simulate();

    EXPECT_NEAR(FreeSince(slow), 100, 1e-6);
    EXPECT_NEAR(FreeSince(fast), 101, 1e-6) << "the last 2 m at its own speed, once the other has parked";
}

TEST_F(TowTractorTest, ATwoWayStretchIsTakenInTurn)
{
    AddNode("A", 0, 0, 2);
    AddNode("M", 20, 0);
    AddNode("B", 40, 0, 2);
    AddArc("A", "M", TWO_WAY);
    AddArc("M", "B", TWO_WAY);
    TowTractor& east = AddTractor("east", "A", 1, 2);
    TowTractor& west = AddTractor("west", "B", 2, 2);
    OrderMove(east, "B", 0);
    OrderMove(west, "A", 1);

    // East passes M at 20 s. Looking on both sides of that moment shows that west waits for the
    // whole stretch and not just for the arc next to it.
    for (const double time : {2, 19, 21, 39})
        expectAt(time, west, 40);
    // West leaves at 40 s with speed 2, so 5 s later it is at 40 - 10 = 30 m, and it needs 20 s
    // for the whole way.
    expectAt(45, west, 30);
    Simulate();

    EXPECT_NEAR(FreeSince(east), 40, 1e-6);
    EXPECT_NEAR(FreeSince(west), 60, 1e-6) << "it leaves the moment the stretch is free";
}

TEST_F(TowTractorTest, ATractorStandingInTheRoadHoldsUpAQueue)
{
    AddNode("A", 0, 0, 2);
    AddNode("M", 20, 0);
    AddNode("B", 40, 0, 3);
    AddArc("A", "M");
    AddArc("M", "B");
    TowTractor& blocker = AddTractor("blocker", "M", 1, 2);
    TowTractor& second = AddTractor("second", "A", 1, 2);
    TowTractor& third = AddTractor("third", "A", 1, 2);
    OrderMove(second, "B", 0);
    OrderMove(third, "B", 5);
    OrderMove(blocker, "B", 50);

    // The queue closes up behind the blocker at 20 m, one length of 2 m each: 18 m and 16 m. When
    // the blocker leaves at 50 s, the followers have 22 m and 24 m to go at speed 1, hence 72 s
    // and 74 s.
    expectAt(49, second, 18);
    expectAt(49, third, 16);
    At(49, [&] { EXPECT_TRUE(second.IsIdling() && third.IsIdling()); });
    Simulate();

    EXPECT_NEAR(FreeSince(blocker), 70, 1e-3);
    EXPECT_NEAR(FreeSince(second), 72, 1e-3);
    EXPECT_NEAR(FreeSince(third), 74, 1e-3);
}

TEST_F(TowTractorTest, ADestinationHeldByAnotherKeepsTheTractorAtItsNode)
{
    AddNode("A", 0, 0, 1);
    AddNode("M", 20, 0);
    AddNode("B", 40, 0, 1);
    AddArc("A", "M", TWO_WAY);
    AddArc("M", "B", TWO_WAY);
    GraphNode& goal = *Graph()["B"_sym];
    // No device on this floor has this id, so the goal stays held until the look at 3 s gives it
    // up.
    goal.SetReservedDevice("other"_sym);
    TowTractor& tractor = AddTractor("tractor", "A", 1, 2);
    OrderMove(tractor, "B", 0);
    At(3, [&] {
        EXPECT_EQ(tractor.WorkPoint(), "A");
        EXPECT_TRUE(tractor.IsIdling());
        EXPECT_FALSE(Graph()["M"_sym]->ContainsWaitTargetDevice("tractor"_sym)) << "nothing reserved while it waits";
        // The reservation goes first, so that the tractor finds the goal free when it is woken.
        goal.RemoveWaitDevice("other"_sym);
        goal.WakeupStandbyAgvsOfNode();
    });
    At(4, [&] {
        EXPECT_TRUE(Graph()["M"_sym]->ContainsWaitTargetDevice("tractor"_sym));
        EXPECT_TRUE(goal.ContainsWaitTargetDevice("tractor"_sym)) << "the way up to where it can stop";
    });
    Simulate();
    EXPECT_NEAR(FreeSince(tractor), 3 + 40, 1e-6);
}

TEST_F(TowTractorTest, AOneWayArcAheadIsReservedOnlyToItsEnd)
{
    AddNode("A", 0, 0);
    AddNode("M", 20, 0);
    AddNode("B", 40, 0);
    AddArc("A", "M");
    AddArc("M", "B");
    TowTractor& tractor = AddTractor("tractor", "A", 1, 2);
    OrderMove(tractor, "B", 0);
    // Unlike on the two-way road above, nothing can come the other way here, so the node after M
    // stays open to others.
    At(1, [&] {
        EXPECT_TRUE(Graph()["M"_sym]->ContainsWaitTargetDevice("tractor"_sym));
        EXPECT_FALSE(Graph()["B"_sym]->ContainsWaitTargetDevice("tractor"_sym));
    });
    Simulate();
    EXPECT_NEAR(FreeSince(tractor), 40, 1e-6);
}

TEST_F(TowTractorTest, SpeedLimitsHoldAndASegmentMayHaveNoLength)
{
    AddNode("A", 0, 0);
    AddNode("B", 10, 0);
    AddNode("B2", 10, 0);
    AddNode("C", 20, 0);
    AddArc("A", "B", ONE_WAY, 1);
    AddArc("B", "B2");
    AddArc("B2", "C", ONE_WAY, 5);
    TowTractor& tractor = AddTractor("tractor", "A", 2, 2);
    OrderMove(tractor, "C");
    // The limit of 1 holds for the first 10 m, which take 10 s; the arc from B to B2 takes no
    // time. The limit of 5 is above the tractor's own 2, so at 12 s it is at 10 + 2 * 2 = 14 m,
    // and it arrives at 15 s.
    expectAt(12, tractor, 14);
    Simulate();
    EXPECT_NEAR(FreeSince(tractor), 15, 1e-6);
}

} // namespace
} // namespace quorvik::engine
