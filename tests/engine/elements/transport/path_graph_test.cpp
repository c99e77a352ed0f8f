/*
 * Checks how paths are found between nodes, ports and stations, and how the arcs, angles, port
 * names and clones of the graph behave. Each test lays out a small floor through ShopFloor, then
 * asks either the model through path() or the graph itself through Graph(). Answers are lists of
 * names, written in the checks as one text that Ids splits at the spaces. A search leaves its
 * result behind in the graph, so the order of the questions within a test matters. No simulation
 * is run here.
 */
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/shop_floor.h"
#include "engine/kernel/cpn_location.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

// GoogleTest makes a new fixture for each test, and the floor is a base of it, so a path
// remembered in one test cannot reach the next.
class PathGraphTest : public testing::Test, public ShopFloor
{
protected:
    List<Symbol> path(std::string_view from, std::string_view to)
    {
        // Either end may name a node, a port or a station, and in the answer a station can be
        // replaced by one of its ports. Asking has an effect: the result is remembered, so a later
        // call may repeat it even when arcs were added in between.
        return Model().GetMoveViaPoints(nullptr, Symbol(from), Symbol(to));
    }

    /// Every way of the graph as "from>to", with "~" for one against its arc, node by node in table order.
    std::string ways()
    {
        // Each entry ends with a space, so the expected texts end with one as well. A way that
        // lost its arc shows up as "(no arc)" and fails the comparison.
        std::string text;
        for (const auto& [key, node] : Graph().sortedGraph())
            for (const auto& [neighbourId, way] : node->Nexts())
                text +=
                    fmt::format("{}{}{}{} ", key, way.IsRevirse ? "~" : ">", neighbourId, way.Arc ? "" : "(no arc)");
        return text;
    }

    /// A port at a place of its own that no node stands for.
    void addPortOffTheGraph(Station& station, std::string_view id, double x, double y)
    {
        const Symbol name(id);
        // Unlike AddPort, this makes no Port and registers no name with the graph, so the station
        // lists a port from which no way can start.
        Model().Locations().Add(name, MakeRef<CpnLocation>(x, y));
        station.AddPortId(name);
    }

    /// A station with a port at each of the points, each its own node.
    Station& addStationWithPorts(std::string_view id, double x, double y,
                                 std::initializer_list<std::tuple<const char*, double, double>> ports)
    {
        Station& station = AddStation(id, x, y);
        for (const auto& [portId, portX, portY] : ports) {
            // The node has to come first, because AddPort looks it up and dereferences it. Node
            // and port share one name and therefore one location: AddPort only tries to add its
            // own and leaves the present one in place.
            AddNode(portId, portX, portY);
            AddPort(station, portId, portId);
        }
        return station;
    }

    /// From A to D by B or by C, equally far. The table has C before B; the ways have B first.
    void addDiamond()
    {
        // Each side is the square root of 200 long, about 14.14, so both routes measure about
        // 28.28. The arcs lead only from A towards D, which leaves D without a way back.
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
    // C was added as a node before B, but the arc to B was added before the arc to C. The expected
    // path goes by C, so the order of the arcs does not settle the tie.
    addDiamond();
    EXPECT_EQ(path("A", "D"), Ids("A C D"));
}

TEST_F(PathGraphTest, ALaterShorterWayReplacesTheFirstFound)
{
    // By "near" the road is 5 + 105 = 110 long, by "on" about 50.01 + 50.01 = 100.02. The first
    // step to "near" is much the shorter, so a search that kept its first way to Z would answer
    // wrongly.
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

    // These arcs open the road D, B, A, but the direct link was remembered by the first question
    // and is still the answer. Arcs therefore have to be in place before the first path is asked
    // for.
    AddArc("D", "B");
    AddArc("B", "A");
    EXPECT_EQ(path("D", "A"), Ids("D A"));
}

TEST_F(PathGraphTest, StationsAreJoinedByThePortsWithTheShortestRoadNotTheNearest)
{
    // The near ports are 10 apart, but their road by "detour" is about 200.2 long. The far ports
    // are 30 apart, and their road by "bypass" is only about 31.6, so the far pair wins.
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
    // The arcs only lead away from "detour" to T, so this is a direct link too. It ends at s.near,
    // which is 5 off in x, where s.far is 15 off.
    EXPECT_EQ(path("detour", "S"), Ids("detour s.near"));

    AddStation("portless", 40, 0);
    // A station without ports stands for itself as an end of the path. From x = 40 the port t.far
    // at 30 is nearer than t.near at 20.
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
    // Both ports are names of node A, and the path is remembered there under the name that asked
    // first. The question from q therefore gets an answer that begins with p.
    EXPECT_EQ(path("q", "r"), Ids("p B r"));
    EXPECT_EQ(path("p", "q"), Ids("p q"));

    // One way to a port counts when it has just been found, and passes for a direct link once it is remembered.
    const Station& target = *Model().GetStation("T"_sym);
    EXPECT_EQ(Graph().SearchShortestPath("B"_sym, target), Ids("B r"));
    EXPECT_EQ(Graph().SearchShortestPath("B"_sym, target), Ids(""));
}

TEST_F(PathGraphTest, APortAtItsOwnTargetNodeHasNoWayThereButAStraightLine)
{
    AddNode("N", 0, 0);
    // The port is just another name of N, so start and target are one node and no arc joins them.
    // The answer still has two points, which is what makes it a direct link.
    AddPort(AddStation("S", 0, 5), "p", "N");
    EXPECT_EQ(path("p", "N"), Ids("p N"));
    EXPECT_TRUE(Graph().IsDirectLink(Ids("p N")));
    EXPECT_FALSE(Graph().IsDirectLink(Ids("p N x"))) << "only two points make a link";
}

TEST_F(PathGraphTest, ARememberedPathWithoutAWayIsAnErrorNamingIt)
{
    AddNode("A", 0, 0);
    AddNode("Z", 5, 0);
    AddNode("B", 10, 0);
    AddPort(AddStation("T", 10, 5), "q", "B");
    // The path is planted by hand, since a search would not give one whose first step has no arc.
    // Both A and Z must appear in the error, as they are the two ends of the missing way.
    Graph()["A"_sym]->SetPath("q"_sym, Ids("A Z q"));
    EXPECT_THAT(test::ErrorOf([&] { Graph().SearchShortestPath("A"_sym, *Model().GetStation("T"_sym)); }),
                testing::AllOf(testing::HasSubstr("\"A\""), testing::HasSubstr("\"Z\"")));
}

/// Where the graph has no way at all, the straight line between the nearest ports is taken.
TEST_F(PathGraphTest, DirectLinksJoinTheNearestPorts)
{
    // No arc is added in this test, so every answer below must be a direct link. The stations
    // differ in whether they have ports and whether those ports are known to the graph.
    AddStation("portless", 0, 0);
    AddStation("alsoPortless", 50, 0);
    addPortOffTheGraph(AddStation("offGraph", 0, 50), "loose", 0, 40);
    // Both ports of "twins" are equally near the node "O".
    addStationWithPorts("twins", 20, 0, {{"t1", 20, 5}, {"t2", 20, -5}});
    // This node has the location of "portless", yet that station is not joined to it: its links
    // begin with its own name.
    AddNode("O", 0, 0);
    // From A to B by a1 is 1 + 101, by a2 25 + 25 and by a3 26 + 26 square metres.
    addStationWithPorts("A", 0, 0, {{"a1", 0, 1}, {"a2", 5, 0}, {"a3", 5, 1}});
    addStationWithPorts("B", 10, 0, {{"b", 10, 0}});
    // From E to F by either port is 26 + 26.
    addStationWithPorts("E", 0, 100, {{"e1", 5, 101}, {"e2", 5, 99}});
    addStationWithPorts("F", 10, 100, {{"f", 10, 100}});

    const struct
    {
        const char* From;
        const char* To;
        const char* Link;
    } cases[] = {
        {"portless", "t1", "portless t1"},
        {"O", "twins", "O t1"},
        {"twins", "O", "t1 O"},
        {"portless", "alsoPortless", "portless alsoPortless"},
        {"offGraph", "portless", "offGraph portless"},
        {"A", "B", "a2 b"},
        {"E", "F", "e1 f"},
        {"portless", "B", "portless b"},
    };
    // Each pair is asked twice, because the first answer is worked out and the second comes from
    // what was remembered. Where two ports tie, as with t1 and t2 or e1 and e2, the one added
    // first is expected both times.
    for (const auto& [from, to, link] : cases) {
        EXPECT_EQ(path(from, to), Ids(link)) << from << " to " << to;
        EXPECT_EQ(path(from, to), Ids(link)) << from << " to " << to << ", remembered";
    }
}

TEST_F(PathGraphTest, EveryPointOfAnArcLeadsToEveryLaterOne)
{
    AddNode("A", 0, 0);
    AddNode("P", 3, 0);
    AddNode("Q", 6, 0);
    AddNode("B", 10, 0);
    GraphArc& arc = *Graph().CreateArcIfNA("arc"_sym, {}, {}, "A"_sym, "B"_sym, -1, false, 365, Model());
    // The list holds the points of the arc passed so far, and the call links each of them to the
    // new point. The third call, with A, P and Q, thus adds three ways to B at once.
    Graph().CreateGraphLink(Ids("A"), "P"_sym, arc, false);
    Graph().CreateGraphLink(Ids("A P"), "Q"_sym, arc, false);
    Graph().CreateGraphLink(Ids("A P Q"), "B"_sym, arc, false);

    EXPECT_EQ(ways(), "A>P A>Q A>B P>Q P>B Q>B ");
    EXPECT_EQ(arc.Angle(), 5);
    EXPECT_EQ(Graph().GetDistance("A"_sym, "B"_sym), 10);
    EXPECT_EQ(Graph().GetDistance("P"_sym, "B"_sym), 7);
    // A distance of -1 means that there is no way in this direction. It becomes 7 once the reverse
    // links exist.
    EXPECT_EQ(Graph().GetDistance("B"_sym, "P"_sym), -1);
    EXPECT_EQ(Graph()["B"_sym]->InputArcIds(), Ids("arc"));
    EXPECT_EQ(Graph()["A"_sym]->InputArcIds(), Ids(""));
    EXPECT_FALSE(Graph().InquireArcStartFromNode("B"_sym)) << "it only ends a one-way arc";

    // The way back, as a two-way arc gets it.
    Graph().CreateGraphLink(Ids("B"), "Q"_sym, arc, true);
    Graph().CreateGraphLink(Ids("B Q"), "P"_sym, arc, true);
    Graph().CreateGraphLink(Ids("B Q P"), "A"_sym, arc, true);
    // Within a node the ways stand in the order they were linked, so P has its two forward ways
    // before the one back to A.
    EXPECT_EQ(ways(), "A>P A>Q A>B B~Q B~P B~A P>Q P>B P~A Q>B Q~P Q~A ");
    EXPECT_EQ(Graph().GetDistance("B"_sym, "P"_sym), 7);
    EXPECT_EQ(Graph()["P"_sym]->Prevs().Count(), 1) << "one arc, however many ways";
}

TEST_F(PathGraphTest, AnArcAngleIsReducedByOneTurnAtMost)
{
    AddNode("A", 0, 0);
    AddNode("B", 10, 0);
    // One turn is taken off only above 360: 365 becomes 5, 725 becomes 365 and not 5, while 360
    // itself and negative angles stay as given.
    for (const auto& [given, kept] : {std::pair{360.0, 360.0}, {365.0, 5.0}, {725.0, 365.0}, {-10.0, -10.0}}) {
        // fmt writes 360.0 as "360", so the first pass makes the very arc that is asked for again
        // after the loop.
        const Symbol id(fmt::format("arc {}", given));
        EXPECT_EQ(Graph().CreateArcIfNA(id, id, id, "A"_sym, "B"_sym, -1, false, given, Model())->Angle(), kept)
            << given;
    }
    EXPECT_EQ(Graph().CreateArcIfNA("arc 360"_sym, {}, {}, "B"_sym, "A"_sym, 5, true, 1, Model())->Angle(), 360)
        << "an arc is made once";
}

TEST_F(PathGraphTest, APortIsAnotherNameOfTheNodeItWasRegisteredAtFirst)
{
    GraphNode& first = AddNode("N", 0, 0);
    GraphNode& second = AddNode("K", 20, 0);
    AddNode("M", 10, 0);
    AddArc("M", "N");
    // The first registration decides which node the name reaches. The second one still enters the
    // port in the list of K, so a port found in Ports() does not prove that the graph leads from
    // that name to the same node.
    Graph().RegisterGraphNode(SlotSet<Symbol>{"p"_sym}, first);
    Graph().RegisterGraphNode(SlotSet<Symbol>{"p"_sym}, second);

    EXPECT_EQ(Graph()["p"_sym], &first);
    EXPECT_TRUE(first.Ports().Contains("p"_sym) && second.Ports().Contains("p"_sym));
    // The name is already taken by the port, so no node is made and the one at N comes back.
    EXPECT_EQ(Graph().CreateGraphNodeIfNA("p"_sym, {}, {}, {}, 0, MakeRef<CpnLocation>(), Model()), &first);

    EXPECT_FALSE(Graph().GetRouteBetweenNodes("M"_sym, "p"_sym)) << "ways are kept by the neighbour's own id";
    EXPECT_TRUE(Graph().GetRouteBetweenNodes("M"_sym, "N"_sym));
    EXPECT_FALSE(Graph().GetRouteBetweenNodes("nowhere"_sym, "N"_sym));
    // An unknown name gives null for nodes, routes and arcs, whereas an empty symbol is an
    // ArgumentError.
    EXPECT_FALSE(Graph()["nowhere"_sym]);
    EXPECT_FALSE(Graph().GetArc("nowhere"_sym));
    EXPECT_THROW(Graph().GetArc(Symbol()), ArgumentError);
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
    // The y axis counts as upwards: (0, -5) gives 270 and not -90, so results stay from 0 up to
    // below 360.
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
    // The vehicle is entered both as waiting and as reserving, so the original has 2 - 1 - 1 = 0
    // places left. The clone does not take over the reservation of a waiting vehicle and has 2 - 1
    // = 1.
    node.SetWaitCapacity(2);
    node.ChangeToWaitingDevice("agv"_sym);
    node.SetReservedDevice("agv"_sym);

    CpnModel other({});
    // The other model needs the locations before the graph is cloned, because the cloned nodes
    // take theirs from it.
    for (const auto& [id, location] : Model().Locations())
        other.Locations().Add(id, location->Clone());
    PathManager& clone = *Graph().Clone(other);

    EXPECT_EQ(clone["p"_sym], clone["A"_sym]);
    EXPECT_EQ(clone.GetRouteBetweenNodes("A"_sym, "B"_sym)->Arc, clone.GetArc("A-B"_sym));
    EXPECT_NE(clone.GetArc("A-B"_sym), Graph().GetArc("A-B"_sym));
    EXPECT_EQ(clone.GetPathFromPort("p"_sym, "D"_sym), Ids("p C D"));
    // The clone has just worked out the path from A to D. The original must not have it, as
    // remembered paths belong to one graph.
    EXPECT_FALSE(Graph()["A"_sym]->GetPath("D"_sym));
    EXPECT_EQ(node.CountEnableWaitReservedSpace(), 0);
    EXPECT_EQ(clone["D"_sym]->CountEnableWaitReservedSpace(), 1) << "a vehicle that stands there reserves nothing";
}

TEST_F(PathGraphTest, ACloneKeepsEveryNameDistanceAndQueue)
{
    AddNode("A", 0, 0);
    AddNode("B", 10, 0);
    GraphArc& arc = AddArc("A", "B");
    // This arc is made without any link, so it adds no way and does not appear among the Prevs of
    // B. Its angle is stored as 725 - 360 = 365, which a copy made through the same reduction
    // would turn into 5.
    Graph().CreateArcIfNA("spin"_sym, {}, {}, "A"_sym, "B"_sym, -1, false, 725, Model());
    arc.AddDevices("t"_sym);
    arc.SetToStandbyAgv("u"_sym);
    Graph()["B"_sym]->SetToStandbyAgv("v"_sym);
    // A hand-made table may name a node by its ports before its own id.
    Model().Locations().Add("N"_sym, MakeRef<CpnLocation>(0, 50));
    GraphNode& node = *Model().Make<GraphNode>("N"_sym, "N"_sym, "N"_sym, "floor"_sym, 0, 0, 50, Model());
    // The port names go in before the node's own id, so a clone that copied once for each entry
    // would end up with three nodes instead of one.
    Graph().Add("p1"_sym, node);
    Graph().Add("p2"_sym, node);
    Graph().Add("N"_sym, node);

    // The run's floor is drawn at twice the scale; the ways keep their lengths all the same.
    CpnModel other({});
    for (const auto& [id, location] : Model().Locations())
        other.Locations().Add(id, MakeRef<CpnLocation>(location->X() * 2, location->Y() * 2));
    PathManager& clone = *Graph().Clone(other);

    EXPECT_EQ(clone.Id(), Graph().Id());
    // Measured anew on the doubled floor, this would be 20.
    EXPECT_EQ(clone.GetDistance("A"_sym, "B"_sym), 10);
    EXPECT_EQ(clone["B"_sym]->Location()->X(), 20);
    EXPECT_EQ(clone.GetArc("spin"_sym)->Angle(), 365) << "no second reduction";
    EXPECT_EQ(clone.GetArc("A-B"_sym)->Devices(), SlotSet<Symbol>{"t"_sym});
    EXPECT_EQ(clone.GetArc("A-B"_sym)->StandbyAgvs(), Ids("u"));
    EXPECT_EQ(clone["B"_sym]->StandbyAgvs(), Ids("v"));
    EXPECT_EQ(clone["B"_sym]->Prevs(), List<Ptr<GraphArc>>{clone.GetArc("A-B"_sym)});

    const Ptr<GraphNode> copy = clone["N"_sym];
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, &node);
    EXPECT_EQ(clone["p1"_sym], copy) << "every name of the node reaches its one copy";
    EXPECT_EQ(clone["p2"_sym], copy);

    PathManager& empty = *Model().Make<PathManager>("agent.pathmanager"_sym, "agent"_sym, Model());
    const Ptr<PathManager> emptyClone = empty.Clone(other);
    EXPECT_EQ(emptyClone->Name(), "agent"_sym);
    EXPECT_TRUE(emptyClone->sortedGraph().empty() && emptyClone->sortedArcs().empty());
}

} // namespace
} // namespace quorvik::engine
