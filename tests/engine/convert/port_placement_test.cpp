/*
 * Lays out a small floor, converts it, and checks where a port joins the road network, both in the
 * document and in the engine. The fixture builds the layout in cells, and convert() runs the
 * conversion steps on it in order; tests then compare the port's own fields with the engine's
 * locations, ids and routes. Places in the document stay in cells while engine locations are in
 * metres, so the middle of a cell is (cell + 0.5) * 0.5. Some tests skip convert() and call a
 * single function such as calcPortNode(), which needs no engine station.
 */
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/layouts/layout_walk.h"
#include "engine/convert/layouts/path_graph.h"
#include "engine/convert/layouts/port_placement.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using testing::ElementsAre;

/// One layout in metres, of cells of half a metre, with the station "S1" at (2, 4), 3 cells wide and 2 deep.
struct Floor
{
    Floor() : project(MakeRef<models::Project>("Plant"))
    {
        layout = project->Layouts().AddNew("Hall");
        layout->SetCellSize(0.5);
        station = layout->Stations().AddNew("S1");
        station->SetX(2);
        station->SetY(4);
        station->SetH(3);
        station->SetV(2);
        conversion.LayoutTable.Set(layout.Get(), "0"_sym);
    }

    // Takes the place relative to the station's top left cell, so (1, -1) is the cell (2 + 1, 4 -
    // 1) = (3, 3), just above the station. Negative values, or values from 3 across or 2 down, lie
    // outside the station.
    models::Port& port(double x, double y, const std::string& name = "P")
    {
        models::Port& made = *station->Ports().AddNew(name);
        made.SetX(x);
        made.SetY(y);
        return made;
    }
    models::Node& node(const std::string& name, double x, double y)
    {
        models::Node& made = *layout->Nodes().AddNew(name);
        made.SetX(x);
        made.SetY(y);
        return made;
    }
    // Makes a one-way arc, kept by the point where it starts. Its name joins those of its ends, so
    // the arc from N0 to N1 has the engine id id("N0-N1"). Both points need a name, as value()
    // throws without one; either may be a node or a port.
    static models::Arc& arc(models::PathPoint& from, models::PathPoint& to, std::optional<double> limit = {})
    {
        models::Arc& made = *from.Arcs().AddNew(from.Name().value() + "-" + to.Name().value());
        made.SetDestination(&to);
        made.SetLimit(limit);
        return made;
    }

    /// The station's ports, the layout's nodes and the graph, as the walk makes them.
    void convert()
    {
        // Comes first, because exportPort() is handed this station and the port's id ends up in
        // its PortIds.
        engineStation = model.Make<WorkStation>(id("S1"), "S1"_sym, "0"_sym, "S1"_sym, -1, -1, -1, 1, 0.0, 0.0, 1.0,
                                                1.0, "", "", model);
        // Collected from the layout before any port is exported, since a port joined to an arc is
        // placed differently from one that stands alone.
        const PortSet connected = getConnectedArcPorts(*layout);
        for (const Ref<models::Port>& each : station->Ports())
            exportPort(conversion, *each, *layout, "0"_sym, *engineStation, 1, 0, 0, connected);
        // The rest is a chain: CvNodes must be complete before exportNode() and exportArc() read
        // it, and exportGraph() needs the arcs that exportArc() returned.
        createCvNodes(conversion, *layout, "0"_sym, 1, 0, 0);
        exportNode(model, model.PathManager(), conversion.CvNodes);
        conversion.CvArcs = exportArc(model, "0"_sym, conversion.CvNodes);
        exportGraph(model, model.PathManager(), conversion.CvArcs);
    }

    // An engine id is the layout's id, a tab and the name. Where a port's name is taken, another
    // tab and the station's name follow, which the tests write out in full.
    static Symbol id(const std::string& name) { return Symbol("0\t" + name); }
    const CvNode& cvNode(models::PathPoint& point) const { return *conversion.CvNodes.At(&point); }

    Ref<models::Project> project;
    Ref<models::Layout> layout;
    Ref<models::Station> station;
    CpnModel model{ModelSettings()};
    AssetTables assets;
    // Built from project, model and assets, and members are initialised in the order of
    // declaration, so it has to stay below all three.
    Conversion conversion{*project, model, assets};
    Ptr<WorkStation> engineStation;
};

TEST(PortPlacement, ProjectsAPortOntoTheArcAboveItsStation)
{
    Floor floor;
    models::Port& port = floor.port(1, -1);
    models::Node& start = floor.node("N0", 0, 0);
    models::Node& end = floor.node("N1", 10, 0);
    models::Arc& road = Floor::arc(start, end, 3.6);
    floor.convert();

    // Straight above the port's cell, on the line of the road.
    EXPECT_EQ(port.Nx(), 3);
    EXPECT_EQ(port.Ny(), 0);
    // Pn would name a node. A foot between the ends of the road is told by Nx and Ny together with
    // the arc's two ends instead.
    EXPECT_FALSE(port.Pn());
    EXPECT_EQ(port.Source(), &start);
    EXPECT_EQ(port.Destination(), &end);

    const Ref<CpnLocation> location = floor.model.GetPort(Floor::id("P"))->Location();
    EXPECT_EQ(location->X(), 1.75);
    EXPECT_EQ(location->Y(), 0.25);
    EXPECT_EQ(floor.cvNode(port).MappedArc, &road);
    EXPECT_THAT(floor.engineStation->PortIds().ToList(), ElementsAre(Floor::id("P")));

    PathManager& paths = floor.model.PathManager();
    const Ptr<GraphArc> graphArc = paths.GetArc(Floor::id("N0-N1"));
    ASSERT_TRUE(graphArc);
    // The road's limit of 3.6 is divided by 3.6, as from km/h to m/s.
    EXPECT_EQ(graphArc->Max_Speed(), 1);
    EXPECT_EQ(graphArc->Angle(), 360);
    EXPECT_TRUE(paths.GetRouteBetweenNodes(Floor::id("N0"), Floor::id("P")));
    EXPECT_TRUE(paths.GetRouteBetweenNodes(Floor::id("P"), Floor::id("N1")));
    // The port lies on the way from N0 to N1 without making the road two-way.
    EXPECT_FALSE(paths.GetRouteBetweenNodes(Floor::id("N1"), Floor::id("P")));
}

TEST(PortPlacement, AttachesAPortToANodeNearTheFoot)
{
    Floor floor;
    models::Port& port = floor.port(0, -1); // cell (2, 3)
    // The foot of the port's cell on row 0 is (2, 0), which is this node's own cell, so the port
    // takes the node rather than a place on the arc.
    models::Node& start = floor.node("N0", 2, 0);
    models::Node& end = floor.node("N1", 10, 0);
    Floor::arc(start, end);
    floor.convert();

    EXPECT_EQ(port.Pn(), &start);
    EXPECT_FALSE(port.Nx());
    EXPECT_EQ(floor.cvNode(port).MappedNode, &start);
    // The port is another name of the node, and stands in the middle of its cell.
    const Ref<CpnLocation> location = floor.model.GetLocation(Floor::id("P"));
    EXPECT_EQ(location->X(), 1.25);
    EXPECT_EQ(location->Y(), 0.25);
    EXPECT_EQ(floor.model.PathManager().get_Item(Floor::id("P")), floor.model.PathManager().get_Item(Floor::id("N0")));
}

TEST(PortPlacement, RejectsArcsOnTheWrongSideOrOutOfReach)
{
    const struct
    {
        const char* what;
        // The row of a road across the port's column. The port is in row 3 and its station covers
        // rows 4 and 5, so row 8 is beyond the station and row -40 is 43 rows up.
        double y;
    } cases[] = {
        {"below a port on top", 8},
        {"too far", -40},
    };
    for (const auto& [what, y] : cases) {
        Floor floor;
        models::Port& port = floor.port(1, -1);
        Floor::arc(floor.node("N0", 0, y), floor.node("N1", 10, y));
        floor.convert();
        EXPECT_FALSE(port.Nx()) << what;
        EXPECT_FALSE(port.Pn()) << what;
        // Unplaced, the port meets the network where its cell touches the station: above it, at its middle.
        const Ref<CpnLocation> location = floor.model.GetLocation(Floor::id("P"));
        EXPECT_EQ(location->X(), 1.75) << what;
        // Row 4, the station's top edge, times 0.5. No half cell is added, as this is an edge and
        // not a middle.
        EXPECT_EQ(location->Y(), 2) << what;
    }
}

TEST(PortPlacement, KeepsAPlaceThatThePortHasAlready)
{
    Floor floor;
    models::Port& port = floor.port(1, -1);
    models::Node& start = floor.node("N0", 0, 0);
    models::Node& end = floor.node("N1", 10, 0);
    models::Arc& road = Floor::arc(start, end);
    port.SetNx(6);
    port.SetNy(0);
    port.SetSource(&start);
    port.SetDestination(&end);
    floor.convert();
    EXPECT_EQ(port.Nx(), 6);
    EXPECT_EQ(floor.cvNode(port).MappedArc, &road);
    // The given place yields (6 + 0.5) * 0.5 = 3.25, where a fresh projection to column 3 would
    // yield 1.75.
    EXPECT_EQ(floor.model.GetLocation(Floor::id("P"))->X(), 3.25);
}

TEST(PortPlacement, PlacesAPortOfTheNetworkAtItsOwnCell)
{
    Floor floor;
    models::Port& port = floor.port(3, 0); // right of the station, cell (5, 4)
    // An arc that ends at the port makes it a point of the network itself, so it stands in the
    // middle of its cell and is not projected onto a road.
    Floor::arc(floor.node("N0", 9, 4), port);
    floor.convert();
    EXPECT_FALSE(port.Nx());
    EXPECT_FALSE(port.Pn());
    const Ref<CpnLocation> location = floor.model.GetLocation(Floor::id("P"));
    EXPECT_EQ(location->X(), 2.75);
    EXPECT_EQ(location->Y(), 2.25);
    EXPECT_TRUE(floor.model.PathManager().GetRouteBetweenNodes(Floor::id("N0"), Floor::id("P")));
}

TEST(PortPlacement, MeetsTheStationEdgeWithoutANetwork)
{
    const struct
    {
        double x, y;
        // In cells; the loop multiplies by the cell size of 0.5. Towards the station the value is
        // the whole number of the shared edge, and along that edge it is the middle of the port's
        // cell: the port (3, 1) is in cell (5, 5) and expects 5 and 5.5.
        double expectedX, expectedY;
    } cases[] = {
        {3, 1, 5, 5.5},  // right: the near edge of its cell, half way down
        {-1, 0, 2, 4.5}, // left: the right edge of its cell
        {1, -1, 3.5, 4}, // above: the bottom of its cell
        {1, 2, 3.5, 6},  // below: the top of its cell
    };
    for (const auto& [x, y, expectedX, expectedY] : cases) {
        Floor floor;
        floor.port(x, y);
        floor.convert();
        const Ref<CpnLocation> location = floor.model.GetLocation(Floor::id("P"));
        EXPECT_EQ(location->X(), expectedX * 0.5) << x << "," << y;
        EXPECT_EQ(location->Y(), expectedY * 0.5) << x << "," << y;
    }
}

TEST(PortPlacement, ReadsTheSideOfAPort)
{
    Floor floor;
    EXPECT_EQ(setPortDirection(floor.port(1, -1), std::nullopt), DIRECTION::TOP);
    EXPECT_EQ(setPortDirection(floor.port(1, 2), std::nullopt), DIRECTION::BOTTOM);
    EXPECT_EQ(setPortDirection(floor.port(-1, 1), std::nullopt), DIRECTION::LEFT);
    EXPECT_EQ(setPortDirection(floor.port(3, 1), std::nullopt), DIRECTION::RIGHT);
    EXPECT_EQ(setPortDirection(floor.port(1, 1), std::nullopt), DIRECTION::TOP);
    // A direction passed in wins over the side that the offset gives, which is RIGHT for this
    // place.
    EXPECT_EQ(setPortDirection(floor.port(3, 1), std::pair(nullptr, DIRECTION::LEFT)), DIRECTION::LEFT);
}

TEST(PortPlacement, GivesAPortOnAnArcOfNoLengthItsStart)
{
    Floor floor;
    models::Port& port = floor.port(1, -1);
    models::Node& start = floor.node("N0", 4, 0);
    models::Node& end = floor.node("N1", 4, 0);
    Floor::arc(start, end);
    port.SetSource(&start);
    port.SetDestination(&end);
    // The port's cell is (3, 3). Both ends of the arc are at (4, 0), so there is no line to
    // project onto, and the result is the middle of the start's cell, still in cells and not in
    // metres.
    const PortNodePosition at = calculatePortNodePosition(port, 3, 3);
    EXPECT_EQ(at.X, 4.5);
    EXPECT_EQ(at.Y, 0.5);
    EXPECT_EQ(at.Node, &start);
}

TEST(PortPlacement, GivesPortsOfOneNameAtTwoStationsAPlaceEach)
{
    // A written file may name the dock of every station "P"; the editor would not let it.
    Floor floor;
    models::Port& first = floor.port(1, -1);
    models::Station& other = *floor.layout->Stations().AddNew("S2");
    other.SetX(12);
    other.SetY(4);
    other.SetH(3);
    other.SetV(2);
    models::Port& second = *other.Ports().AddNew("P");
    second.SetX(1);
    second.SetY(-1);
    Floor::arc(floor.node("N0", 0, 0), floor.node("N1", 20, 0));
    floor.convert();
    // convert() exports only the ports of the first station, so this station and its port are
    // added by hand afterwards. The order decides the ids: the port exported first keeps the plain
    // one.
    const Ptr<WorkStation> otherStation = floor.model.Make<WorkStation>(
        Floor::id("S2"), "S2"_sym, "0"_sym, "S2"_sym, -1, -1, -1, 1, 0.0, 0.0, 1.0, 1.0, "", "", floor.model);
    exportPort(floor.conversion, second, *floor.layout, "0"_sym, *otherStation, 1, 0, 0, {});

    // The first keeps the plain id, by which texts find it; the second is a port of its own station, at its place.
    const Symbol secondId("0\tP\tS2");
    EXPECT_THAT(floor.engineStation->PortIds().ToList(), ElementsAre(Floor::id("P")));
    EXPECT_THAT(otherStation->PortIds().ToList(), ElementsAre(secondId));
    EXPECT_EQ(floor.model.GetPort(Floor::id("P"))->Owner(), floor.engineStation);
    EXPECT_EQ(floor.model.GetPort(secondId)->Owner(), otherStation);
    EXPECT_EQ(floor.model.GetPort(secondId)->OutputId(), "P"_sym);
    EXPECT_EQ(floor.model.GetLocation(Floor::id("P"))->X(), 1.75);
    EXPECT_EQ(floor.model.GetLocation(secondId)->X(), 6.75);
    EXPECT_EQ(second.Nx(), 13);
    EXPECT_EQ(floor.cvNode(first).Id, Floor::id("P"));
    EXPECT_EQ(floor.cvNode(second).Id, secondId);
}

TEST(PortPlacement, LeavesANodeOfThePortsNameItsOwnPlace)
{
    // The editor keeps names unique among ports and among nodes, not between them.
    Floor floor;
    models::Port& port = floor.port(1, -1);
    Floor::arc(floor.node("P", 0, 0), floor.node("N1", 20, 0));
    floor.convert();

    const Symbol portId("0\tP\tS1");
    // The port gives way to the node, although convert() exports it before any node is made.
    EXPECT_EQ(floor.cvNode(port).Id, portId);
    EXPECT_THAT(floor.engineStation->PortIds().ToList(), ElementsAre(portId));
    PathManager& paths = floor.model.PathManager();
    EXPECT_NE(paths.get_Item(portId), paths.get_Item(Floor::id("P")));
    EXPECT_EQ(floor.model.GetLocation(Floor::id("P"))->X(), 0.25);
    EXPECT_EQ(floor.model.GetLocation(portId)->X(), 1.75);
    // The road runs from the node past the port.
    EXPECT_TRUE(paths.GetRouteBetweenNodes(Floor::id("P"), portId));
    EXPECT_TRUE(paths.GetRouteBetweenNodes(portId, Floor::id("N1")));
}

TEST(PortPlacement, StopsAtAnArcThatLeadsNowhere)
{
    Floor floor;
    floor.port(1, -1);
    floor.node("N0", 0, 0).Arcs().AddNew("Dead end");
    EXPECT_EQ(test::ErrorOf([&] { floor.convert(); }), "The arc \"Dead end\" leads nowhere.");
}

} // namespace
} // namespace quorvik::engine::convert

namespace quorvik::engine::convert {
namespace {

TEST(PortPlacementCopy, HandsTheSnapshotsPlacesToTheDocumentsOwnPorts)
{
    Floor floor;
    floor.port(1, -1, "Up");
    floor.port(3, 1, "Right");
    models::Node& start = floor.node("N0", 0, 0);
    models::Node& end = floor.node("N1", 10, 0);
    Floor::arc(start, end);
    const Ref<models::Project> snapshot = floor.project->Clone();
    const models::Station& copied = *snapshot->Layouts()[0]->Stations()[0];
    for (const Ref<models::Port>& port : copied.Ports())
        calcPortNode(*port, *snapshot->Layouts()[0]);
    ASSERT_EQ(copied.Ports()[0]->Nx(), 3);
    // Meanwhile the user has placed the other port.
    models::Port& right = *floor.station->Ports()[1];
    right.SetNx(12);
    right.SetNy(0);

    CopyPortPlacements(*snapshot, *floor.project);
    const models::Port& up = *floor.station->Ports()[0];
    EXPECT_EQ(up.Nx(), 3);
    EXPECT_EQ(up.Ny(), 0);
    // The ends must be the document's own nodes, whereas the placed port in the snapshot refers to
    // the snapshot's clones.
    EXPECT_EQ(up.Source(), &start);
    EXPECT_EQ(up.Destination(), &end);
    // A port that has got a place in the meantime keeps it, so the user's 12 outlives the copy.
    EXPECT_EQ(right.Nx(), 12);
}

} // namespace
} // namespace quorvik::engine::convert

namespace quorvik::engine::convert {
namespace {

/// A station with two ports, the first joined to the second, whose cells lie on the row `y` from x 0 to 10.
void addRoadOfPorts(Floor& floor, const std::string& name, double y)
{
    models::Station& station = *floor.layout->Stations().AddNew(name);
    station.SetY(y + 1);
    models::Port& from = *station.Ports().AddNew(name + "-from");
    from.SetY(-1);
    models::Port& to = *station.Ports().AddNew(name + "-to");
    to.SetX(10);
    to.SetY(-1);
    Floor::arc(from, to);
}

TEST(PortPlacement, TriesOnlyTheFirstArcOfPortsAtOneDistance)
{
    // Both rows lie 3 cells from the port's row; only the one above is on the port's side.
    for (const bool isAboveFirst : {false, true}) {
        Floor floor;
        models::Port& port = floor.port(1, -1);
        addRoadOfPorts(floor, isAboveFirst ? "Above" : "Below", isAboveFirst ? 0 : 6);
        addRoadOfPorts(floor, isAboveFirst ? "Below" : "Above", isAboveFirst ? 6 : 0);
        calcPortNode(port, *floor.layout);
        // With "Below" first, its arc is the one tried, and it fails because it is on the wrong
        // side. "Above" is then passed over and the port stays unplaced.
        EXPECT_EQ(port.Nx().has_value(), isAboveFirst);
    }
}

TEST(PortPlacement, TriesEveryArcOfNodesAtOneDistance)
{
    Floor floor;
    models::Port& port = floor.port(1, -1);
    models::Node& belowStart = floor.node("B0", 0, 5);
    models::Node& belowEnd = floor.node("B1", 10, 5);
    // The road on the wrong side is laid first, so the port gets a place only if the search goes
    // on past it.
    Floor::arc(belowStart, belowEnd);
    models::Node& aboveStart = floor.node("A0", 0, 0);
    models::Node& aboveEnd = floor.node("A1", 10, 0);
    Floor::arc(aboveStart, aboveEnd);
    calcPortNode(port, *floor.layout);
    EXPECT_EQ(port.Nx(), 3);
    EXPECT_EQ(port.Source(), &aboveStart);
}

} // namespace
} // namespace quorvik::engine::convert
