/*
 * Checks the bookkeeping of who stands, waits or drives where on nodes and arcs. The fixture lays
 * one arc of length 100 from A to B, and the tests put tractors on it by setting their coordinates
 * and listing them there. Nothing is simulated, so a state changes only when a test changes it.
 */
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/shop_floor.h"
#include "engine/kernel/cpn_location.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

class PathOccupancyTest : public testing::Test, public ShopFloor
{
protected:
    /// A tractor that stands still at a point of the arc from A to B, listed on that arc.
    TowTractor& parkOnArc(std::string_view id, double x, double y = 0.0)
    {
        // The tractor is enrolled at A, so its work point is still set after it has been moved
        // along the arc. Listing it on the arc is a separate step, without which the arc would not
        // know of it.
        TowTractor& tractor = AddTractor(id, "A", 1, 2);
        tractor.Location()->SetX(x);
        tractor.Location()->SetY(y);
        arc.AddDevices(tractor.Id());
        return tractor;
    }

    Ptr<TowTractor> ahead(const TowTractor& asking) { return Graph().GetClosestAgvOnArc(arc, asking, 0.0); }

    GraphArc& road()
    {
        AddNode("A", 0, 0, 2);
        AddNode("B", 100, 0, 2);
        return AddArc("A", "B");
    }

    // The initializer runs after the ShopFloor base is built, so the graph already exists when the
    // nodes and the arc are added.
    GraphArc& arc = road();
};

TEST_F(PathOccupancyTest, ANodeCountsItsPlacesAndMayBeOverbooked)
{
    GraphNode& node = AddNode("N", 50, 50, 1);
    node.SetReservedDevice("coming"_sym);
    node.ChangeToWaitingDevice("standing"_sym);
    EXPECT_EQ(node.CountEnableWaitCurrentSpace(), 0);
    // One place, less one standing and one reserved, gives -1. The count is not cut off at zero.
    EXPECT_EQ(node.CountEnableWaitReservedSpace(), -1);
    EXPECT_TRUE(node.HasWaitAgvs());
    EXPECT_TRUE(node.ContainsWaitTargetDevice("coming"_sym) && node.ContainsWaitTargetDevice("standing"_sym));

    node.ChangeToWaitingDevice("coming"_sym);
    EXPECT_EQ(node.CountEnableWaitReservedSpace(), -1) << "arriving gives up the reservation";
    node.RemoveWaitDevice("coming"_sym);
    node.RemoveWaitDevice("standing"_sym);
    EXPECT_FALSE(node.HasWaitAgvs());
    EXPECT_EQ(node.CountEnableWaitReservedSpace(), 1);
    EXPECT_FALSE(AddNode("no room", 0, 50).HasWaitCap());
}

TEST_F(PathOccupancyTest, AQueueListsEachVehicleOnceInArrivalOrder)
{
    GraphNode& node = *Graph()["A"_sym];
    for (GraphElement* element : {static_cast<GraphElement*>(&node), static_cast<GraphElement*>(&arc)}) {
        element->SetToStandbyAgv("first"_sym);
        element->SetToStandbyAgv("second"_sym);
        // Queuing again neither adds a second entry nor moves the vehicle to the end.
        element->SetToStandbyAgv("first"_sym);
        EXPECT_EQ(element->StandbyAgvs(), Ids("first second")) << element->Id();
        element->RemoveStandbyAgv("first"_sym);
        EXPECT_EQ(element->StandbyAgvs(), Ids("second")) << element->Id();
    }
}

TEST_F(PathOccupancyTest, OnlyAnotherTractorUnderWayHoldsAnArc)
{
    TowTractor& me = parkOnArc("me", 10);
    EXPECT_FALSE(arc.HasOnAgv(me.Id())) << "alone";

    arc.AddDevices("ghost"_sym);
    EXPECT_FALSE(arc.HasOnAgv(me.Id())) << "an id that names no tractor";

    TowTractor& other = parkOnArc("other", 50);
    ASSERT_FALSE(other.WorkPoint().IsEmpty());
    EXPECT_FALSE(arc.HasOnAgv(me.Id())) << "the other stands at a node";
    // An empty work point is what marks a tractor as under way, and from then on it holds the arc
    // against others.
    other.SetWorkPoint({});
    EXPECT_TRUE(arc.HasOnAgv(me.Id()));
    arc.RemoveDevices(other.Id());
    EXPECT_FALSE(arc.HasOnAgv(me.Id()));
}

TEST_F(PathOccupancyTest, TheVehicleAheadIsTheNearestAtLeastAsFarFromTheStart)
{
    TowTractor& me = parkOnArc("me", 30);
    EXPECT_FALSE(ahead(me)) << "alone";

    parkOnArc("behind", 20);
    parkOnArc("same spot", 30);
    EXPECT_FALSE(ahead(me)) << "one behind, and one standing where I stand";

    TowTractor& far = parkOnArc("far", 80);
    EXPECT_EQ(ahead(me), &far);
    TowTractor& near = parkOnArc("near", 60);
    EXPECT_EQ(ahead(me), &near);
    // At (0, 30) it is 30 from the start, the same as "me", but about 42 from "me", while "near"
    // is only 30 away. It still wins, so nearness is compared by the distance from the start and
    // not between the vehicles.
    TowTractor& abreast = parkOnArc("abreast", 0, 30);
    EXPECT_EQ(ahead(me), &abreast) << "as far from the start counts as ahead";
    parkOnArc("abreast too", 0, -30);
    EXPECT_EQ(ahead(me), &abreast) << "of two standing equally far, the first listed";
}

} // namespace
} // namespace quorvik::engine
