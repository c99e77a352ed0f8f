#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/shop_floor.h"
#include "engine/kernel/cpn_location.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

class PathGraphTest : public testing::Test, public ShopFloor
{
protected:
    List<Symbol> path(std::string_view from, std::string_view to)
    {
        return Model().GetMoveViaPoints(nullptr, Symbol(from), Symbol(to));
    }

    /// From A to D by B or by C, equally far. The table has C before B; the ways have B first.
    void addDiamond()
    {
        AddNode("A", 0, 0);
        AddNode("C", 10, -10);
        AddNode("B", 10, 10);
        AddNode("D", 20, 0);
        AddArc("A", "B");
        AddArc("A", "C");
        AddArc("B", "D");
        AddArc("C", "D");
    }
};

TEST_F(PathGraphTest, OfEqualRoutesTheOneThroughTheEarlierNodeWins)
{
    addDiamond();
    EXPECT_EQ(path("A", "D"), Ids("A C D"));
}

TEST_F(PathGraphTest, ALaterShorterWayReplacesTheFirstFound)
{
    AddNode("A", 0, 0);
    AddNode("near", -5, 0);
    AddNode("on", 50, 1);
    AddNode("Z", 100, 0);
    AddArc("A", "near");
    AddArc("near", "Z");
    AddArc("A", "on");
    AddArc("on", "Z");
    EXPECT_EQ(path("A", "Z"), Ids("A on Z"));
}

TEST_F(PathGraphTest, AnUnreachableTargetGetsADirectLinkForTheRestOfTheRun)
{
    addDiamond();
    EXPECT_EQ(path("D", "A"), Ids("D A"));
    EXPECT_TRUE(Graph().IsDirectLink(Ids("D A")));

    AddArc("D", "B");
    AddArc("B", "A");
    EXPECT_EQ(path("D", "A"), Ids("D A"));
}

TEST_F(PathGraphTest, StationsAreJoinedByThePortsWithTheShortestRoadNotTheNearest)
{
    AddNode("s.near", 10, 0);
    AddNode("s.far", 0, 0);
    AddNode("t.near", 20, 0);
    AddNode("t.far", 30, 0);
    AddNode("detour", 15, 100);
    AddNode("bypass", 15, -5);
    Station& source = AddStation("S", 5, 0);
    Station& target = AddStation("T", 25, 0);
    AddPort(source, "s.near", "s.near");
    AddPort(source, "s.far", "s.far");
    AddPort(target, "t.near", "t.near");
    AddPort(target, "t.far", "t.far");
    AddArc("s.near", "detour");
    AddArc("detour", "t.near");
    AddArc("s.far", "bypass");
    AddArc("bypass", "t.far");

    EXPECT_EQ(path("S", "T"), Ids("s.far bypass t.far"));
    EXPECT_EQ(path("T", "S"), Ids("t.near s.near")) << "there is no road back";
    EXPECT_EQ(path("detour", "S"), Ids("detour s.near"));

    AddStation("portless", 40, 0);
    EXPECT_EQ(path("portless", "T"), Ids("portless t.far"));
    EXPECT_EQ(path("portless", "bypass"), Ids("portless bypass"));
}

TEST_F(PathGraphTest, PortsAtOneNodeNameThePathEndsAndShareItsCache)
{
    AddNode("A", 0, 0);
    AddNode("B", 10, 0);
    AddNode("C", 20, 0);
    Station& station = AddStation("S", 0, 5);
    AddPort(station, "p", "A");
    AddPort(station, "q", "A");
    AddPort(AddStation("T", 20, 5), "r", "C");
    AddArc("A", "B");
    AddArc("B", "C");

    EXPECT_EQ(path("p", "r"), Ids("p B r"));
    EXPECT_EQ(path("q", "r"), Ids("p B r"));
    EXPECT_EQ(path("p", "q"), Ids("p q"));

    // One way to a port counts when it has just been found, and passes for a direct link once it is remembered.
    const Station& target = *Model().GetStation("T"_sym);
    EXPECT_EQ(Graph().SearchShortestPath("B"_sym, target), Ids("B r"));
    EXPECT_EQ(Graph().SearchShortestPath("B"_sym, target), Ids(""));
}

TEST_F(PathGraphTest, EveryPointOfAnArcLeadsToEveryLaterOne)
{
    AddNode("A", 0, 0);
    AddNode("P", 3, 0);
    AddNode("B", 10, 0);
    GraphArc& arc = *Graph().CreateArcIfNA("arc"_sym, {}, {}, "A"_sym, "B"_sym, -1, false, 365, Model());
    Graph().CreateGraphLink(Ids("A"), "P"_sym, arc, false);
    Graph().CreateGraphLink(Ids("A P"), "B"_sym, arc, false);

    EXPECT_EQ(arc.Angle(), 5);
    EXPECT_EQ(Graph().GetDistance("A"_sym, "B"_sym), 10);
    EXPECT_EQ(Graph().GetDistance("P"_sym, "B"_sym), 7);
    EXPECT_EQ(Graph().GetDistance("B"_sym, "P"_sym), -1);
    EXPECT_EQ(Graph()["B"_sym]->InputArcIds(), Ids("arc"));
    EXPECT_FALSE(Graph().InquireArcStartFromNode("B"_sym));
}

TEST_F(PathGraphTest, AnglesNeedALocationAtBothEnds)
{
    addDiamond();
    EXPECT_EQ(Graph().GetPathAngle("A"_sym, "C"_sym), 315);
    EXPECT_EQ(Graph().GetPathAngle("C"_sym, "A"_sym), 135);
    EXPECT_THAT(test::ErrorOf([&] { Graph().GetPathAngle("A"_sym, "lost"_sym); }), testing::HasSubstr("lost"));
    EXPECT_THROW(Graph()[Symbol()], ArgumentError);
}

TEST_F(PathGraphTest, AnglesRunFromTheXAxisTowardsY)
{
    AddNode("O", 0, 0);
    struct Case
    {
        const char* Id;
        double X;
        double Y;
        double Angle;
    };
    for (const auto& [id, x, y, angle] : {Case{"down", 0, -5, 270}, Case{"left", -5, 0, 180}, Case{"up", 5, 5, 45},
                                          Case{"right", 5, 0, 0}, Case{"same", 0.00005, 0, 0}}) {
        AddNode(id, x, y);
        EXPECT_EQ(Graph().GetPathAngle("O"_sym, Symbol(id)), angle) << id;
    }
    EXPECT_EQ(Graph().GetPathAngle("right"_sym, "O"_sym), 180);
}

TEST_F(PathGraphTest, ACloneAnswersAlikeAndSharesNothing)
{
    addDiamond();
    AddPort(AddStation("S", 0, 5), "p", "A");
    GraphNode& node = *Graph()["D"_sym];
    node.SetWaitCapacity(2);
    node.ChangeToWaitingDevice("agv"_sym);
    node.SetReservedDevice("agv"_sym);

    CpnModel other({});
    for (const auto& [id, location] : Model().Locations())
        other.Locations().Add(id, location->Clone());
    PathManager& clone = *Graph().Clone(other);

    EXPECT_EQ(clone["p"_sym], clone["A"_sym]);
    EXPECT_EQ(clone.GetRouteBetweenNodes("A"_sym, "B"_sym)->Arc, clone.GetArc("A-B"_sym));
    EXPECT_NE(clone.GetArc("A-B"_sym), Graph().GetArc("A-B"_sym));
    EXPECT_EQ(clone.GetPathFromPort("p"_sym, "D"_sym), Ids("p C D"));
    EXPECT_FALSE(Graph()["A"_sym]->GetPath("D"_sym));
    EXPECT_EQ(node.CountEnableWaitReservedSpace(), 0);
    EXPECT_EQ(clone["D"_sym]->CountEnableWaitReservedSpace(), 1) << "a vehicle that stands there reserves nothing";
}

} // namespace
} // namespace quorvik::engine
