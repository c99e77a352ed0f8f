#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "views_fixture.h"

namespace quorvik::app {
namespace {

using Button = MessageBox::Button;

// A dropped station snaps its nearest corner to the grid, and its ports and arcs come along.
TEST_F(ElementViews, ADroppedStationSnapsToTheGridWithItsPortsAndArcs)
{
    models::Station& station = AddStation("F1", 2, 2, 3.5, 2);
    models::Port& port = AddPort(station, "P1", 1, -1);
    models::Node& node = AddNode("N1", 10, 0);
    AddArc(port, node, "AR1");
    Open();

    DragOnFloor({75, 60}, {79, 114});

    const models::Json saved = Saved()["layouts"][0]["stations"][0];
    EXPECT_EQ(saved["x"], 2);
    EXPECT_EQ(saved["y"], 5);
    EXPECT_EQ(saved["ports"][0]["x"], 1);
    EXPECT_EQ(saved["ports"][0]["y"], -1);
    PortElement* glyph = pane->GetPortElement(&port);
    ASSERT_NE(glyph, nullptr);
    EXPECT_DOUBLE_EQ(glyph->ViewX, 3);
    EXPECT_DOUBLE_EQ(glyph->ViewY, 4.7);
    EXPECT_DOUBLE_EQ(glyph->X + glyph->H / 2, 70);
    EXPECT_DOUBLE_EQ(glyph->Y + glyph->V / 2, 100);
    // The arc starts at the glyph where it now stands.
    ArcLinkElement* arrow = pane->GetArcLinkElement(port.Arcs()[0].Get());
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->Start().x(), 70, 6);
    EXPECT_NEAR(arrow->Start().y(), 100, 6);
}

class PortLink : public ElementViews
{
protected:
    models::Station& station = AddStation("S", 3, 2, 4, 2);
    models::Port& port = AddPort(station, "P", 1, -1);
    models::Node& n1 = AddNode("N1", 2, 0);
    models::Node& n2 = AddNode("N2", 8, 0);

    PortLink() { AddArc(n1, n2, "AR1"); }
};

// A port links to the nearest point of the arc above it; the link follows its station and snaps to a node.
TEST_F(PortLink, APortLinksToTheArcAlongItsSideAndFollowsItsStation)
{
    Open();
    models::Json saved = SavedPort(0, 0);
    EXPECT_EQ(saved["nx"], 4);
    EXPECT_EQ(saved["ny"], 0);
    EXPECT_FALSE(saved.contains("pn"));
    EXPECT_EQ(saved["src"], *n1.Gid());
    EXPECT_EQ(saved["dest"], *n2.Gid());

    DragOnFloor({100, 60}, {120, 60});
    ASSERT_EQ(station.X(), 4);
    EXPECT_EQ(SavedPort(0, 0)["nx"], 5);

    DragOnFloor({47, 10}, {107, 10});
    ASSERT_EQ(n1.X(), 5);
    saved = SavedPort(0, 0);
    EXPECT_EQ(saved["pn"], *n1.Gid());
    EXPECT_FALSE(saved.contains("nx"));
}

// A dropped port takes its side and its place across it from the nearest slot, and its place along it from the drop.
TEST_F(PortLink, ADroppedPortKeepsItsPlaceAlongTheNearestSide)
{
    models::Station& other = AddStation("S2", 12, 2, 4, 2);
    Open();
    PortElement* glyph = pane->GetPortElement(&port);
    ASSERT_NE(glyph, nullptr);
    ASSERT_DOUBLE_EQ(glyph->X + glyph->H / 2, 90);
    ASSERT_DOUBLE_EQ(glyph->Y + glyph->V / 2, 40);

    DragOnFloor({90, 40}, {125, 38});
    EXPECT_EQ(port.X(), 2.75);
    EXPECT_EQ(port.Y(), -1);
    EXPECT_EQ(SavedPort(0, 0)["x"], 2.75);
    EXPECT_DOUBLE_EQ(glyph->X + glyph->H / 2, 125);
    EXPECT_DOUBLE_EQ(glyph->Y + glyph->V / 2, 40);

    // Onto the top side of the other station.
    DragOnFloor({125, 40}, {270, 40});
    EXPECT_TRUE(station.Ports().IsEmpty());
    ASSERT_EQ(other.Ports().Count(), 1);
    EXPECT_EQ(other.Ports()[0].Get(), &port);
    EXPECT_EQ(port.Parent().Get(), &other);
    EXPECT_EQ(glyph->MyStationElement(), pane->GetStationElement(&other));
    EXPECT_EQ(port.X(), 1);
}

// A right port follows a widened station's right side, and keeps that side when the floor is opened again.
TEST_F(ElementViews, APortOnTheRightSideFollowsTheWidenedStation)
{
    models::Station& station = AddStation("S", 3, 2, 4, 2);
    models::Port& right = AddPort(station, "R", 4, 1);
    models::Station& nearEdge = AddStation("E", 0.9, 6, 4, 2);
    AddPort(nearEdge, "L", -1, 1);
    Open();

    DragOnFloor({136, 50}, {176, 50});
    EXPECT_EQ(station.H(), 6);
    EXPECT_EQ(right.X(), 6);
    EXPECT_EQ(SavedPort(0, 0)["x"], 6);

    // Saved and opened again, the port still faces right.
    project = models::Project::Load(project->SerializeToJson(false, false, false));
    Open();
    const models::Station& reopened = *project->Layouts()[0]->Stations()[0];
    const PortElement* glyph = pane->GetPortElement(reopened.Ports()[0].Get());
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Direction, PortDirection::RIGHT);
    EXPECT_DOUBLE_EQ(glyph->ViewX, 3 + 6 - 0.3);
    // A left port of a station at 0.9 is drawn upright, though 0.9 - 0.3 + 0.3 is not 0.9 in doubles.
    const PortElement* left = pane->GetPortElement(project->Layouts()[0]->Stations()[1]->Ports()[0].Get());
    EXPECT_EQ(left->Direction, PortDirection::LEFT);
    EXPECT_LT(left->H, left->V);
}

// Without alignment a moved station keeps its ports' places on its outline and carries their glyphs along; a
// station selected with another moves with it even when pressed on its edge.
TEST_F(ElementViews, AStationMovedWithoutAlignmentCarriesItsPortsAndASelectedOneIsNeverResized)
{
    models::Station& station = AddStation("F1", 2, 2, 3, 2);
    models::Port& top = AddPort(station, "P1", 1, -1);
    models::Port& right = AddPort(station, "P2", 3, 1);
    models::Station& other = AddStation("F2", 10, 2, 2, 2);
    Open();
    pane->DoAlignGrid = false;

    DragOnFloor({70, 60}, {113, 87});
    EXPECT_DOUBLE_EQ(station.X(), 4.15);
    EXPECT_DOUBLE_EQ(station.Y(), 3.35);
    EXPECT_EQ(top.X(), 1);
    EXPECT_EQ(top.Y(), -1);
    EXPECT_EQ(right.X(), 3);
    EXPECT_EQ(right.Y(), 1);
    const PortElement* topGlyph = pane->GetPortElement(&top);
    const PortElement* rightGlyph = pane->GetPortElement(&right);
    ASSERT_NE(topGlyph, nullptr);
    ASSERT_NE(rightGlyph, nullptr);
    EXPECT_NEAR(topGlyph->ViewX, 5.15, 1e-9);
    EXPECT_NEAR(topGlyph->ViewY, 3.05, 1e-9);
    EXPECT_NEAR(rightGlyph->ViewX, 6.85, 1e-9);
    EXPECT_NEAR(rightGlyph->ViewY, 4.35, 1e-9);

    // Pressed 3 pixels inside its right edge, a station of a two-station selection moves with the other one.
    for (models::Station* selected : {&station, &other}) {
        StationElement* box = pane->GetStationElement(selected);
        box->SetIsSelect(true);
        pane->SelectedStationElementList.append(box);
    }
    DragOnFloor({140, 80}, {160, 80});
    EXPECT_DOUBLE_EQ(station.H(), 3);
    EXPECT_DOUBLE_EQ(station.X(), 5.15);
    EXPECT_DOUBLE_EQ(other.X(), 11);
    EXPECT_DOUBLE_EQ(other.H(), 2);
}

class NodeMerge : public ElementViews
{
protected:
    models::Station& station = AddStation("S", 16, 6, 2, 2);
    models::Port& p = AddPort(station, "P", 0, -1);
    models::Station& linked = AddStation("S2", 9, 4, 2, 2);
    models::Port& q = AddPort(linked, "Q", 1, -1);
    models::Node& d = AddNode("D", 10, 2);
    models::Node& t = AddNode("T", 14, 2);
    models::Node& x = AddNode("X", 10, 8);

    NodeMerge()
    {
        AddArc(p, d, "PD");
        AddArc(p, t, "PT");
        AddArc(d, t, "DT");
        AddArc(d, x, "DX");
    }
};

// Dropping D on T and confirming carries D's arcs over and drops those that would repeat or loop.
TEST_F(NodeMerge, ConfirmedMergeLeavesOneArcPerDestination)
{
    Open();
    Desktop().answers.enqueue(Button::Primary);
    DragOnFloor({207, 47}, {285, 47});

    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_TRUE(Desktop().asked[0].box.text.contains(QStringLiteral("D")));
    ASSERT_EQ(hall.Nodes().Count(), 2);
    ASSERT_EQ(p.Arcs().Count(), 1);
    EXPECT_EQ(p.Arcs()[0]->Destination().Get(), &t);
    ASSERT_EQ(t.Arcs().Count(), 1);
    EXPECT_EQ(t.Arcs()[0]->Destination().Get(), &x);
    EXPECT_EQ(t.X(), 14);
}

// Cancelling puts D back where it started, and the ports' links are what they were.
TEST_F(NodeMerge, CancelledMergeLeavesTheDocumentAsItWas)
{
    Open();
    const std::string before = models::WriteJson(Saved());
    ASSERT_EQ(q.Nx(), 10);
    // The user takes a while to answer: nothing may be relinked at the dropped place meanwhile.
    Desktop().holdAnswers = true;
    Desktop().answers.enqueue(Button::Close);
    DragOnFloor({207, 47}, {285, 47});
    ASSERT_EQ(Desktop().Held(), 1);
    Desktop().Release();
    Settle();

    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(models::WriteJson(Saved()), before);
    EXPECT_EQ(d.X(), 10);
    EXPECT_EQ(q.Source().Get(), &d);
}

// Enter, pressed out of habit at the question, merges nothing either.
TEST_F(NodeMerge, EnterAtTheQuestionLeavesTheDocumentAsItWas)
{
    Open();
    const std::string before = models::WriteJson(Saved());
    Desktop().pressEnter = true;
    DragOnFloor({207, 47}, {285, 47});
    Settle();
    Desktop().pressEnter = false;
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(models::WriteJson(Saved()), before);
    EXPECT_EQ(d.X(), 10);
    EXPECT_EQ(q.Source().Get(), &d);
}

// A drop merges only when the circles' centres lie closer than one diameter.
TEST_F(ElementViews, ANodeIsOfferedAMergeOnlyWithinOneDiameter)
{
    models::Node& a = AddNode("A", 10, 2);
    AddNode("B", 14, 2);
    Open();
    DragOnFloor({207, 47}, {277, 47});
    EXPECT_TRUE(Desktop().asked.isEmpty());
    // Not merged, the node snaps to the nearer grid point; a tie goes to the lower one.
    EXPECT_EQ(a.X(), 13);

    Desktop().answers.enqueue(Button::Close);
    DragOnFloor({267, 47}, {278, 47});
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(a.X(), 13);
    EXPECT_EQ(hall.Nodes().Count(), 2);
}

// Of two nodes within reach, only the first is offered; once that is cancelled no other is tried.
TEST_F(ElementViews, OnlyTheFirstNodeWithinReachIsOfferedAMerge)
{
    models::Node& dropped = AddNode("D", 10, 2);
    AddNode("A", 14, 2);
    AddNode("B", 14.4, 2);
    Open();
    Desktop().answers.enqueue(Button::Close);
    // The circle's centre ends a fifth of a cell from both A and B, well within a diameter of each.
    DragOnFloor({207, 47}, {291, 47});

    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_TRUE(Desktop().asked[0].box.text.contains(QStringLiteral("D into node A")));
    EXPECT_EQ(hall.Nodes().Count(), 3);
    EXPECT_EQ(dropped.X(), 10);
    EXPECT_EQ(dropped.Y(), 2);
}

// Without alignment, a node pushed against the floor's edge stays there for the rest of the drag.
TEST_F(ElementViews, ANodeStopsAtTheFloorsEdgeForTheRestOfItsDrag)
{
    models::Node& node = AddNode("N", 47, 2);
    Open();
    pane->DoAlignGrid = false;
    MoveOnFloor({950, 50});
    QTest::mousePress(Floor(), Qt::LeftButton, {}, At({950, 50}));
    for (double x : {980.0, 1010.0, 1040.0, 900.0, 850.0})
        MoveOnFloor({x, 50}, Qt::LeftButton);
    QTest::mouseRelease(Floor(), Qt::LeftButton, {}, At({850, 50}));
    Settle();
    EXPECT_DOUBLE_EQ(pane->GetNodeElement(&node)->X, pane->GridSize_W - 10);
    EXPECT_EQ(node.X(), 49.25);
}

class NodeInRoute : public ElementViews
{
protected:
    models::Station& s1 = AddStation("S1", 2, 6, 2, 2);
    models::Port& p1 = AddPort(s1, "P1", 0, -1);
    models::Station& s3 = AddStation("S3", 12, 6, 2, 2);
    models::Port& p3 = AddPort(s3, "P3", 0, -1);
    models::Node& n2 = AddNode("N2", 8, 2);

    NodeInRoute()
    {
        const auto transport = hall.StaticTransportActivities().AddNew();
        for (models::PathPoint* stop : std::vector<models::PathPoint*>{&p1, &n2, &p3})
            transport->TransportWorks().AddNew()->SetLocation(stop);
        transport->TransportWorks()[0]->RouteItems().Add(n2.SelfRef().Cast<models::PathPoint>());
    }
};

// A node on a transport's route stays, alone or selected with a station, and the message names the route.
TEST_F(NodeInRoute, ANodeOnARouteCannotBeDeleted)
{
    Open();
    RunMenuEntry({170, 50}, "NodeEllipse__DeleteNode");
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_TRUE(Desktop().asked[0].box.text.endsWith(QStringLiteral("P1-N2-P3")));
    EXPECT_EQ(hall.Nodes().Count(), 1);

    // Selected together with a station that nothing names, the node still stays.
    models::Station& free = AddStation("Free", 20, 10, 2, 2);
    pane->Reload(false);
    Settle();
    NodeElement* circle = pane->GetNodeElement(&n2);
    StationElement* box = pane->GetStationElement(&free);
    pane->SelectedNodeElementList.append(circle);
    pane->SelectedStationElementList.append(box);
    RunMenuEntry({420, 220}, "StationBorder__DeleteStation");
    ASSERT_EQ(Desktop().asked.size(), 2);
    EXPECT_TRUE(Desktop().asked[1].box.text.endsWith(QStringLiteral("P1-N2-P3")));
    EXPECT_EQ(hall.Nodes().Count(), 1);
    EXPECT_EQ(hall.Stations().Count(), 3);
}

// A station with ports and a node with arcs of its own go only once the user agrees; a bare station goes at once.
TEST_F(ElementViews, AnElementWithLinksIsDeletedOnlyOnceAgreed)
{
    models::Station& saw = AddStation("Saw", 2, 6, 2, 2);
    AddPort(saw, "Out", 0, -1);
    AddStation("Bare", 20, 10, 2, 2);
    models::Node& a = AddNode("A", 8, 2);
    models::Node& b = AddNode("B", 12, 2);
    AddArc(a, b, "AB");
    Open();

    Desktop().answers.enqueue(Button::Close);
    RunMenuEntry({60, 140}, "StationBorder__DeleteStation");
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(hall.Stations().Count(), 2);
    Desktop().answers.enqueue(Button::Primary);
    RunMenuEntry({60, 140}, "StationBorder__DeleteStation");
    EXPECT_EQ(Desktop().asked.size(), 2);
    EXPECT_EQ(hall.Stations().Count(), 1);

    RunMenuEntry({420, 220}, "StationBorder__DeleteStation");
    EXPECT_EQ(Desktop().asked.size(), 2);
    EXPECT_EQ(hall.Stations().Count(), 0);

    // Pressed on its left half, away from the arc that leaves it.
    Desktop().answers.enqueue(Button::Close);
    RunMenuEntry({164, 50}, "NodeEllipse__DeleteNode");
    ASSERT_EQ(Desktop().asked.size(), 3);
    EXPECT_EQ(hall.Nodes().Count(), 2);
    Desktop().answers.enqueue(Button::Primary);
    RunMenuEntry({164, 50}, "NodeEllipse__DeleteNode");
    EXPECT_EQ(Desktop().asked.size(), 4);
    ASSERT_EQ(hall.Nodes().Count(), 1);
    EXPECT_EQ(hall.Nodes()[0].Get(), &b);
}

// A small floor as the user sees it: two stations with ports, a path with nodes, the ports' links and a space.
TEST_F(ElementViews, AFloorShowsItsStationsPortsNodesAndArcs)
{
    models::Station& saw = AddStation("Saw", 3, 4, 5, 3);
    saw.SetDesc("Band saw");
    saw.SetColor("255,214,234,248");
    models::Port& out = AddPort(saw, "Out", 5, 1);
    AddPort(saw, "In", 1, -1);
    models::Station& drill = AddStation("Drill", 16, 4, 4, 3);
    drill.SetColor("255,253,235,208");
    models::Port& feed = AddPort(drill, "Feed", -1, 1);
    AddPort(drill, "Up", 2, -1);
    models::Node& n1 = AddNode("N1", 10, 5);
    models::Node& n2 = AddNode("N2", 13, 5);
    models::Node& n3 = AddNode("N3", 2, 1);
    models::Node& n4 = AddNode("N4", 22, 1);
    AddArc(out, n1, "AR1");
    AddArc(n1, n2, "AR2");
    AddArc(n2, feed, "AR3");
    AddArc(n3, n4, "AR4");
    const auto space = hall.Spaces().AddNew();
    space->SetX(3);
    space->SetY(10);
    space->SetH(8);
    space->SetV(4);
    Open();
    pane->GetStationElement(&drill)->SetIsSelect(true);

    // The free ports link to the long arc above the stations; those with arcs do not.
    EXPECT_TRUE(saw.Ports()[1]->Nx());
    EXPECT_TRUE(drill.Ports()[1]->Nx());
    EXPECT_FALSE(out.Nx());
    EXPECT_EQ(pane->GetPortElement(&out)->PortGrid_Opacity, PortElement::HIGHLIGHT_PORT_OPACITY);
    Settle();
    SavePicture(projectPane, QStringLiteral("floor-elements"));
}

} // namespace
} // namespace quorvik::app
