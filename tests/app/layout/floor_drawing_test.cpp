#include "app/controls/texts.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "floor_fixture.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"
#include "support/factory_builder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <set>
#include <tuple>

namespace quorvik::testing {
namespace {

using Json = models::Json;

// A new project: the floor, a station from a band, its ports

TEST_F(Floor, ANewProjectGetsAFloorOnWhichABandMakesAStationThatTakesTenPorts)
{
    Open(MakeRef<models::Project>());
    ASSERT_EQ(Project->Layouts().Count(), 1);
    EXPECT_EQ(Project->Layouts()[0]->Name(), std::string("Root"));
    EXPECT_EQ(Named<QLabel>(Pane, "LayoutInfo")->text(), QStringLiteral("1m/grid - 50m x 50m"));
    EXPECT_EQ(Pane->PixelScale, 20.0);

    // A band over empty floor offers to make a station of its size.
    DragOnFloor({100, 100}, {150, 130});
    ASSERT_NE(Pane->CurrentRect, nullptr);
    EXPECT_EQ(MenuTexts(), QStringList{app::Texts::Get("LayoutCanvas__CreateStation")});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateStation"));
    EXPECT_EQ(Pane->CurrentRect, nullptr);
    const Json station = Named(SavedLayout()["stations"], "F1");
    ASSERT_FALSE(station.is_null());
    EXPECT_EQ(station["x"], 5);
    EXPECT_EQ(station["y"], 5);
    EXPECT_EQ(station["h"], 3);
    EXPECT_EQ(station["v"], 2);
    EXPECT_EQ(station["parallel"], 1);

    // A 3 x 2 station has ten places on its outline for ports; the eleventh is refused.
    Move({130, 104});
    for (int port = 0; port < 10; ++port)
        Pane->LayoutCanvas_CreatePort(StationView("F1"));
    Settle();
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_EQ(Project->Layouts()[0]->Stations()[0]->Ports().Count(), 10);
    Pane->LayoutCanvas_CreatePort(StationView("F1"));
    Settle();
    EXPECT_EQ(Asked(), QStringList{app::Texts::Get("StationElement__AddPort_NoMoreSpaceError")});
    EXPECT_EQ(Project->Layouts()[0]->Stations()[0]->Ports().Count(), 10);
    // Each port's glyph stands on a place of its own (the two at the lower right corner share their offsets).
    std::set<std::pair<double, double>> places;
    for (app::PortElement* port : Pane->GetPortElements(nullptr))
        places.emplace(port->ViewX, port->ViewY);
    EXPECT_EQ(places.size(), 10u);
    EXPECT_EQ(Pane->GeneratePortName(1), QStringLiteral("P11"));
}

// Nodes and arcs drawn with the pointer

TEST_F(Floor, ARightClickMakesANodeAndACtrlDragDrawsAnArcToANewNodeOnce)
{
    Open(MakeRef<models::Project>());
    RightClick({110, 50});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateNode"));
    const Json first = Named(SavedLayout()["nodes"], "N1");
    ASSERT_FALSE(first.is_null());
    EXPECT_EQ(first["x"], 5);
    EXPECT_EQ(first["y"], 2);

    DragOnFloor({110, 50}, {310, 50}, Qt::ControlModifier);
    Json nodes = SavedLayout()["nodes"];
    ASSERT_EQ(nodes.size(), 2u);
    const Json second = Named(nodes, "N2");
    ASSERT_FALSE(second.is_null());
    EXPECT_EQ(second["x"], 15);
    EXPECT_EQ(second["y"], 2);
    const Json arcs = Named(nodes, "N1")["arcs"];
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0]["name"], "AR1");
    EXPECT_EQ(arcs[0]["dest"], "Root::1");
    EXPECT_EQ(Pane->ActiveArcLinkElement, nullptr);
    EXPECT_FALSE(Host->IsMovable());

    // The same gesture ends over the node it already leads to: nothing more is made.
    DragOnFloor({110, 50}, {310, 50}, Qt::ControlModifier);
    nodes = SavedLayout()["nodes"];
    EXPECT_EQ(nodes.size(), 2u);
    EXPECT_EQ(Named(nodes, "N1")["arcs"].size(), 1u);
    EXPECT_EQ(Pane->GetArcLinkElements().size(), 1u);

    // A gesture shorter than the drag distance makes nothing either.
    DragOnFloor({310, 50}, {310, 69}, Qt::ControlModifier);
    EXPECT_EQ(SavedLayout()["nodes"].size(), 2u);

    Pane->SetArkInfo(*Project->Layouts()[0]->Nodes()[0]->Arcs()[0]);
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QStringLiteral("Arc: AR1 N1→N2 10.0m"));

    // Letting Ctrl go during the drag takes the rubber arrow away, and the release makes nothing.
    Move({310, 50});
    QTest::mousePress(View(), Qt::LeftButton, Qt::ControlModifier, At({310, 50}));
    Move({360, 150}, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_NE(Pane->ActiveArcLinkElement, nullptr);
    Move({400, 200}, Qt::LeftButton);
    EXPECT_EQ(Pane->ActiveArcLinkElement, nullptr);
    QTest::mouseRelease(View(), Qt::LeftButton, {}, At({400, 200}));
    Settle();
    EXPECT_EQ(SavedLayout()["nodes"].size(), 2u);
    EXPECT_FALSE(Host->IsMovable());
}

TEST_F(Floor, TheCanvasMenuOffersToDuplicateOnlyWhatIsSelectedAndKeepsItsPoint)
{
    Open(MakeRef<models::Project>());
    Pane->DoAlignGrid = false;
    RightClick({200, 200});
    const QStringList plain = MenuTexts();
    EXPECT_FALSE(plain.contains(app::Texts::Get("LayoutCanvas__DuplicateStation")));
    EXPECT_EQ(plain.count(QStringLiteral("-")), 4);
    EXPECT_FALSE(plain.contains(app::Texts::Get("LayoutPane__Menu_HideImage")));
    // The pointer moving on while the menu is open does not move the point where its commands act.
    Move({400, 400});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateNode"));
    const Json node = Named(SavedLayout()["nodes"], "N1");
    EXPECT_EQ(node["x"], 9.5);
    EXPECT_EQ(node["y"], 9.5);
}

TEST_F(Floor, ARightClickBesideTheFloorOpensNoMenuSoThatNothingIsMadeOffTheFloor)
{
    Open(MakeRef<models::Project>());
    Pane->DoAlignGrid = false;
    // The view is wider than the floor, as a new project's square floor is in a window.
    Pane->Scroller()->resize(2400, 600);
    Settle();
    const QRectF floor(0, 0, Pane->GridSize_W + 1, Pane->GridSize_H + 1);
    for (const QPointF beside : {QPointF(floor.right() + 40, 200), QPointF(floor.right() + 1, 200)}) {
        ASSERT_TRUE(View()->rect().contains(At(beside)));
        RightClick(beside);
        EXPECT_FALSE(Pane->LastMenu()) << beside.x();
    }
    // Just inside the floor's edge it opens, and the station stands there, on the floor of 50 m, where its view stands:
    // at the right edge, and in the lower right corner.
    for (const auto& [name, at, inCorner] : {std::tuple{"F1", QPointF(floor.right() - 2, 200), false},
                                             std::tuple{"F2", QPointF(floor.right() - 2, floor.bottom() - 2), true}}) {
        RightClick(at);
        ASSERT_TRUE(Choose("LayoutCanvas__CreateStation"));
        const Json station = Named(SavedLayout()["stations"], name);
        ASSERT_FALSE(station.is_null()) << name;
        const QPointF corner(station["x"].get<double>(), station["y"].get<double>());
        EXPECT_EQ(corner.x() + station["h"].get<double>(), 50) << name;
        EXPECT_EQ(corner.y() + station["v"].get<double>() == 50, inCorner) << name;
        EXPECT_EQ(corner * Pane->PixelScale, StationView(name)->pos()) << name;
    }
    // A path node made there is drawn wholly on the floor, and stored where its circle is drawn.
    RightClick({floor.right() - 2, 300});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateNode"));
    const Json node = Named(SavedLayout()["nodes"], "N1");
    ASSERT_FALSE(node.is_null());
    const app::NodeElement* circle = Pane->GetNodeElement(Project->Layouts()[0]->Nodes()[0].Get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->X + circle->H, Pane->GridSize_W);
    const double centre = node["x"].get<double>() * Pane->PixelScale + app::NodeElement::DefaultNodeSize;
    EXPECT_NEAR(centre, circle->X + circle->H * 0.5, 0.1);
}

TEST_F(Floor, WithTheGridAlignedANodeMadeAtTheFloorsEdgeSnapsFromWhereItWasMadeAndEndsAtTheEdge)
{
    const auto project = MakeRef<models::Project>();
    const Ref<models::Layout> layout = project->Layouts().AddNew(std::string("Hall"));
    layout->SetSize(std::string("50,50"));
    layout->Extended()["gridSize"] = 0.5;
    Open(project);
    ASSERT_TRUE(Pane->DrawGridFlg && Pane->DoAlignGrid);
    ASSERT_EQ(Pane->PixelScale, 20);
    // Made one pixel inside the right edge, the node's centre is at (999 - 10) / 20 = 49.45 cells. The nearest grid
    // point that the floor allows is 49.5, whose circle would end 5 pixels past the edge; it comes back to end there,
    // its centre at (1000 - 5 - 10) / 20 = 49.25. Snapped from where the circle was first drawn back (49.25), it
    // would have gone to 49 instead, 5 pixels short of the edge.
    RightClick({Pane->GridSize_W - 1, 300});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateNode"));
    const Json node = Named(SavedLayout()["nodes"], "N1");
    ASSERT_FALSE(node.is_null());
    EXPECT_EQ(node["x"], 49.25);
    const app::NodeElement* circle = Pane->GetNodeElement(Project->Layouts()[0]->Nodes()[0].Get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->X + circle->H, Pane->GridSize_W);
}

TEST_F(Floor, ABandBesideTheFloorOffersNoStationAndOneDrawnPastItsEdgeStopsThere)
{
    Open(MakeRef<models::Project>());
    Pane->DoAlignGrid = false;
    Pane->Scroller()->resize(2400, 600);
    Settle();
    // The floor is 50 m wide, 20 pixels a metre.
    const double edge = Pane->GridSize_W;
    ASSERT_EQ(edge, 50 * Pane->PixelScale);
    ASSERT_TRUE(View()->rect().contains(At({edge + 200, 300})));
    DragOnFloor({edge + 40, 100}, {edge + 200, 300});
    EXPECT_FALSE(Pane->LastMenu());
    EXPECT_TRUE(SavedLayout()["stations"].empty());

    // From 45 m out past the edge: the station reaches from there to the edge, 5 m wide.
    DragOnFloor({45 * Pane->PixelScale, 100}, {edge + 200, 300});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateStation"));
    const Json station = Named(SavedLayout()["stations"], "F1");
    ASSERT_FALSE(station.is_null());
    EXPECT_EQ(station["x"], 45.0);
    EXPECT_EQ(station["h"], 5.0);
}

TEST_F(Floor, AClickBesideTheFloorEmptiesTheArcsABandSelectedAsItDoesTheStations)
{
    OpenSawAndDrillJoinedPortToPort();
    Pane->Scroller()->resize(2400, 600);
    Settle();
    const QPointF beside(Pane->GridSize_W + 40, 100);
    ASSERT_TRUE(View()->rect().contains(At(beside)));

    DragOnFloor({20, 40}, {230, 120});
    ASSERT_EQ(Pane->SelectedStationElementList.size(), 2);
    ASSERT_EQ(Pane->SelectedArcList.size(), 1u);
    ClickOnFloor(beside);
    // Arcs show no selection: one left behind would go with the next deletion of one of them.
    EXPECT_TRUE(Pane->SelectedStationElementList.isEmpty());
    EXPECT_TRUE(Pane->SelectedArcList.empty());
    EXPECT_FALSE(Pane->LastMenu());
}

TEST_F(Floor, AStationMadeFromTheKeyboardGoesToTheMiddleOfTheViewClearOfTheOthers)
{
    Open(MakeRef<models::Project>());
    // The view is wider than the floor: the middle is that of the floor it shows.
    Pane->Scroller()->resize(2400, 600);
    Settle();
    const QRect seen = View()->rect() &
                       Pane->Scroller()->mapFromScene(QRectF(0, 0, Pane->GridSize_W, Pane->GridSize_H)).boundingRect();
    ASSERT_LT(seen.width(), View()->width());
    const QPointF middle = Pane->Scroller()->mapToScene(seen.center()) / Pane->PixelScale;
    std::vector<app::CellBox> made;
    for (const std::string name : {"F1", "F2"}) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), View()->mapToGlobal(QPoint()));
        QApplication::sendEvent(View(), &request);
        Settle();
        ASSERT_TRUE(Choose("LayoutCanvas__CreateStation"));
        const Json station = Named(SavedLayout()["stations"], name);
        ASSERT_FALSE(station.is_null()) << name;
        made.push_back({station["x"], station["y"], station["h"], station["v"]});
    }
    // The first has its middle within a cell of the view's; the second stands beside it.
    EXPECT_LE(std::abs(made[0].X + made[0].H / 2 - middle.x()), 1) << made[0].X;
    EXPECT_LE(std::abs(made[0].Y + made[0].V / 2 - middle.y()), 1) << made[0].Y;
    const bool apart = made[1].X >= made[0].X + made[0].H || made[0].X >= made[1].X + made[1].H ||
                       made[1].Y >= made[0].Y + made[0].V || made[0].Y >= made[1].Y + made[1].V;
    EXPECT_TRUE(apart) << made[1].X << "," << made[1].Y;
}

TEST_F(Floor, APortMadeOnAStationLinksToTheArcBesideItOnReload)
{
    Open(MakeRef<models::Project>());
    DragOnFloor({100, 100}, {150, 130});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateStation"));
    RightClick({110, 50});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateNode"));
    DragOnFloor({110, 50}, {310, 50}, Qt::ControlModifier);

    Move({130, 104});
    Pane->LayoutCanvas_CreatePort(StationView("F1"));
    const Json port = Named(SavedLayout()["stations"], "F1")["ports"][0];
    EXPECT_EQ(port["x"], 1);
    EXPECT_EQ(port["y"], -1);

    Pane->Reload(true);
    Settle();
    const Json saved = Named(SavedLayout()["stations"], "F1")["ports"][0];
    EXPECT_EQ(saved["nx"], 6);
    EXPECT_EQ(saved["ny"], 2);
    EXPECT_EQ(saved["src"], "Root::0");
    EXPECT_EQ(saved["dest"], "Root::1");
    EXPECT_FALSE(saved.contains("pn"));
    ASSERT_EQ(Pane->PortNodeLineElements.size(), 1);
    EXPECT_TRUE(Pane->PortNodeLineElements[0]->LinkLine);
    // Two reloads leave one view per object.
    Pane->Reload(true);
    Settle();
    EXPECT_EQ(Pane->GetStationElements().size(), 1u);
    EXPECT_EQ(Pane->GetPortElements(nullptr).size(), 1u);
    EXPECT_EQ(Pane->GetNodeElements().size(), 2u);
    EXPECT_EQ(Pane->GetArcLinkElements().size(), 1u);
}

// Copies

TEST_F(Floor, DuplicatingTwoStationsJoinedPortToPortCopiesThemTheirPortsAndOneArc)
{
    OpenSawAndDrillJoinedPortToPort();

    DragOnFloor({20, 40}, {230, 120});
    EXPECT_EQ(Pane->SelectedStationElementList.size(), 2);
    EXPECT_EQ(Pane->LastMenu(), nullptr);
    RightClick({300, 400});
    ASSERT_TRUE(MenuTexts().contains(app::Texts::Get("LayoutCanvas__DuplicateStation")));
    ASSERT_TRUE(Choose("LayoutCanvas__DuplicateStation"));

    const Json stations = SavedLayout()["stations"];
    ASSERT_EQ(stations.size(), 4u);
    const Json saw = Named(stations, "F1");
    const Json drill = Named(stations, "F2");
    ASSERT_FALSE(saw.is_null() || drill.is_null());
    // The topmost copy's corner goes to the point of the right click.
    EXPECT_EQ(saw["x"], 15);
    EXPECT_EQ(saw["y"], 20);
    EXPECT_EQ(drill["x"], 21);
    ASSERT_EQ(saw["ports"].size(), 1u);
    ASSERT_EQ(drill["ports"].size(), 1u);
    EXPECT_EQ(saw["ports"][0]["name"], "P3");
    EXPECT_EQ(drill["ports"][0]["name"], "P4");
    const Json& copied = saw["ports"][0]["arcs"];
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0]["name"], "AR1");
    EXPECT_FALSE(copied[0].contains("twoway"));
    // The arc names the copy of the drill's port, not the original.
    const Ref<models::Station> copy = Project->Layouts()[0]->Stations()[2];
    const Ptr<models::PathPoint> end = copy->Ports()[0]->Arcs()[0]->Destination();
    EXPECT_EQ(end.Get(), Project->Layouts()[0]->Stations()[3]->Ports()[0].Get());
    EXPECT_EQ(Pane->GetArcLinkElements().size(), 2u);
    // The originals keep their one arc and stay selected; the copies are not.
    EXPECT_EQ(Project->Layouts()[0]->Stations()[0]->Ports()[0]->Arcs().Count(), 1);
    EXPECT_EQ(Pane->SelectedStationElementList.size(), 2);
}

// Arc editing

TEST_F(Floor, SplittingAnArcPutsANodeAtTheRightClickAndANewArcOnToTheOldEnd)
{
    test::FactoryBuilder factory("Line");
    factory.Node("N1", 5, 2).Node("N2", 15, 2).Path({"N1", "N2"});
    Open(Factory(factory));
    Pane->DoAlignGrid = false;
    Move({210, 50});
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QStringLiteral("Arc: N1-N2 N1→N2 10.0m"));
    const Ref<models::Arc> arc = Project->Layouts()[0]->Nodes()[0]->Arcs()[0];
    Pane->ArcRouteSplit(*arc);
    Settle();

    const Json nodes = SavedLayout()["nodes"];
    ASSERT_EQ(nodes.size(), 3u);
    const Json split = Named(nodes, "N3");
    EXPECT_EQ(split["x"], 10.5);
    EXPECT_EQ(split["y"], 2.5);
    EXPECT_EQ(Named(nodes, "N1")["arcs"][0]["name"], "N1-N2");
    EXPECT_EQ(Named(nodes, "N1")["arcs"][0]["dest"], "Hall::2");
    ASSERT_EQ(split["arcs"].size(), 1u);
    EXPECT_EQ(split["arcs"][0]["name"], "AR1");
    EXPECT_EQ(split["arcs"][0]["dest"], "Hall::1");
    EXPECT_FALSE(split["arcs"][0].contains("twoway"));
    EXPECT_EQ(Pane->GetArcLinkElements().size(), 2u);
    app::NodeElement* end = Pane->GetNodeElement(Project->Layouts()[0]->Nodes()[1].Get());
    int arriving = 0;
    for (app::ArcLinkElement* view : Pane->GetArcLinkElements())
        arriving += view->GetDestElement() == end;
    EXPECT_EQ(arriving, 1);
}

// Names

TEST_F(Floor, NewNamesFillTheFirstGapOfTheirKind)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "F1", 10).Step("Bore", "F2", 10).Step("Pack", "F4", 10);
    factory.Port("F1", "P1", -1, 0).Node("N2", 30, 30);
    Open(Factory(factory));
    EXPECT_EQ(Pane->GenerateStationName(1), QStringLiteral("F3"));
    EXPECT_EQ(Pane->GeneratePortName(1), QStringLiteral("P2"));
    EXPECT_EQ(Pane->GenerateNodeName(1), QStringLiteral("N1"));
    EXPECT_EQ(Pane->GenerateArcName(1), QStringLiteral("AR1"));
    EXPECT_EQ(Pane->GetStationElement(std::string("F4")), StationView("F4"));
    EXPECT_EQ(Pane->GetStationElement(std::string("F3")), nullptr);
}

} // namespace
} // namespace quorvik::testing
