#include "app/controls/dialog_floating_content.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/dialogs/station_attribute_pane.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/elements/station_link_element.h"
#include "app/production/subdialog/working_position_dialog.h"
#include "floor_fixture.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"
#include "support/factory_builder.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <set>
#include <tuple>

namespace quorvik::testing {
namespace {

using Json = models::Json;

class Floor : public FloorTest
{
protected:
    /// A 50 x 50 floor whose stations come from the builder.
    Ref<models::Project> Factory(test::FactoryBuilder& factory)
    {
        const Ref<models::Project> project = factory.Build();
        project->Layouts()[0]->SetSize(std::string("50,50"));
        return project;
    }

    app::StationElement* StationView(const std::string& name) const { return Pane->GetStationElement(name); }

    /// A saw and a drill side by side, joined by one arc from the saw's port to the drill's.
    void OpenSawAndDrillJoinedPortToPort()
    {
        test::FactoryBuilder factory("Line");
        factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20);
        factory.Place("Saw", 2, 3).Place("Drill", 8, 3).Port("Saw", "P1", 2, 0).Port("Drill", "P2", -1, 0);
        factory.Path({"P1", "P2"});
        Open(Factory(factory));
    }

    /// One saw on a fitted floor, with the playback layer shown.
    void OpenSawInPlayback()
    {
        test::FactoryBuilder factory("Line");
        factory.Product("Shelf").Step("Cut", "Saw", 10);
        factory.Place("Saw", 12, 12);
        Open(Factory(factory));
        Pane->ResetScroller(false);
        Settle();
        Pane->SetIsEnableAnimation(true);
        Settle();
    }
};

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

// Deletion

class Deletion : public Floor
{
protected:
    Deletion()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20).Step("Pack", "Bench", 30);
        factory.Place("Saw", 2, 3).Place("Drill", 10, 3).Place("Bench", 18, 3);
        factory.Port("Saw", "P1", 2, 0).Port("Drill", "P2", -1, 0).Port("Drill", "P3", 2, 0).Port("Bench", "P4", -1, 0);
        factory.Node("N1", 6, 8).Path({"P1", "P2"}).Path({"P3", "P4"}).Path({"N1", "P2"});
        factory.Transport("Cut", "Bore", 5).Transport("Bore", "Pack", 5);
        const Ref<models::Project> project = Factory(factory);
        const auto status = MakeRef<models::StationStatus>();
        status->SetStation(project->GetStationById("Drill"));
        project->RenderingCondition().StationStatus().Add(status);
        Open(project);
    }

    test::FactoryBuilder factory{"Line"};
};

TEST_F(Deletion, DeletingAStationTakesItsPortsArcsActivitiesAndStateAndTheRestStillNamesTheRightStations)
{
    const Ref<models::Station> drill = models::Share(Project->GetStationById("Drill"));
    Pane->DeleteStation(*drill);
    Settle();
    const Json layout = SavedLayout();
    ASSERT_EQ(layout["stations"].size(), 2u);
    EXPECT_TRUE(Named(layout["stations"], "Drill").is_null());
    // Arcs into and out of the station's ports are gone, at their sources too.
    EXPECT_FALSE(Named(layout["stations"], "Saw")["ports"][0].contains("arcs"));
    EXPECT_FALSE(Named(layout["nodes"], "N1").contains("arcs"));
    EXPECT_FALSE(Named(layout["stations"], "Bench")["ports"][0].contains("arcs"));
    EXPECT_TRUE(Pane->GetArcLinkElements().empty());
    EXPECT_EQ(Pane->GetPortElements(nullptr).size(), 2u);
    EXPECT_TRUE(Project->RenderingCondition().StationStatus().IsEmpty());
    for (const Ref<models::StationActivity>& activity : Project->StationActivities())
        EXPECT_NE(activity->Station().Get(), drill.Get());
    for (const Ref<models::TransportActivity>& transport : Project->TransportActivities()) {
        EXPECT_NE(transport->Station().Get(), drill.Get());
        EXPECT_NE(transport->NextStation().Get(), drill.Get());
    }

    // Ids are renumbered: after saving and loading, each activity still names its own station.
    const Ref<models::Project> loaded = models::Project::Load(Project->SerializeToJson(false, false, false));
    std::map<std::string, std::string> stationOf;
    for (const Ref<models::StationActivity>& activity : loaded->StationActivities())
        stationOf[*activity->Process()->Name()] = *activity->Station()->Name();
    EXPECT_EQ(stationOf, (std::map<std::string, std::string>{{"Cut", "Saw"}, {"Pack", "Bench"}}));
}

TEST_F(Deletion, TheSelectionGoesOnlyAfterOkAndTakesItsStationsAndNodes)
{
    DragOnFloor({110, 40}, {250, 190});
    ASSERT_EQ(Pane->SelectedStationElementList.size(), 1);
    ASSERT_EQ(Pane->SelectedNodeElementList.size(), 1);

    Desktop().answers.enqueue(app::MessageBox::Button::Secondary);
    app::Tasks::Spawn(Pane, Pane->DeleteAllSelectedElement());
    Settle();
    EXPECT_EQ(Asked(), QStringList{app::Texts::Get("StationElement__DeleteSelectedAllMessage")});
    EXPECT_EQ(Project->Layouts()[0]->Stations().Count(), 3);
    EXPECT_EQ(Pane->SelectedStationElementList.size(), 1);

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    app::Tasks::Spawn(Pane, Pane->DeleteAllSelectedElement());
    Settle();
    EXPECT_EQ(Project->Layouts()[0]->Stations().Count(), 2);
    EXPECT_TRUE(Project->Layouts()[0]->Nodes().IsEmpty());
    EXPECT_TRUE(Pane->SelectedStationElementList.isEmpty());
    EXPECT_TRUE(Pane->SelectedNodeElementList.isEmpty());
}

TEST_F(Deletion, ASelectionIsRefusedWhenAnyOfItsNodesLiesOnTheRouteOfAStaticTransport)
{
    // The node is not the element whose menu asks: every selected one is checked.
    const Ref<models::Node> node = Project->Layouts()[0]->Nodes()[0];
    const auto work = MakeRef<models::TransportWork>();
    work->RouteItems().Add(node);
    const auto transport = MakeRef<models::StaticTransportActivity>();
    transport->TransportWorks().Add(work);
    Project->Layouts()[0]->StaticTransportActivities().Add(transport);
    DragOnFloor({110, 40}, {250, 190});
    ASSERT_EQ(Pane->SelectedNodeElementList.size(), 1);

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    app::Tasks::Spawn(Pane, Pane->DeleteAllSelectedElement());
    Settle();
    EXPECT_EQ(Asked(), QStringList{app::Texts::Get("NodeElement__StaticTransDeleteMessage")});
    EXPECT_EQ(Project->Layouts()[0]->Stations().Count(), 3);
    EXPECT_EQ(Project->Layouts()[0]->Nodes().Count(), 1);
    EXPECT_EQ(Pane->GetArcLinkElements().size(), 3u);
}

// Selection by band and click

TEST_F(Floor, ABandSelectsWhatItOverlapsAndAPlainClickClearsIt)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20);
    factory.Place("Saw", 2, 2).Place("Drill", 10, 2);
    Open(Factory(factory));

    // Touching the station's edge (x 40) is not enough; one pixel over it is.
    DragOnFloor({10, 10}, {40, 100});
    EXPECT_TRUE(Pane->SelectedStationElementList.isEmpty());
    CloseMenu();
    DragOnFloor({10, 10}, {41, 100});
    ASSERT_EQ(Pane->SelectedStationElementList.size(), 1);
    EXPECT_TRUE(StationView("Saw")->IsSelect());
    // Another band adds to the selection.
    DragOnFloor({190, 10}, {230, 100});
    EXPECT_EQ(Pane->SelectedStationElementList.size(), 2);
    ClickOnFloor({500, 500});
    EXPECT_TRUE(Pane->SelectedStationElementList.isEmpty());
    EXPECT_FALSE(StationView("Saw")->IsSelect());
}

TEST_F(Floor, ACtrlClickOnAStationTogglesItInAndOutOfTheSelection)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20);
    factory.Place("Saw", 2, 2).Place("Drill", 10, 2);
    Open(Factory(factory));
    ClickOnFloor({60, 60}, Qt::ControlModifier);
    ClickOnFloor({220, 60}, Qt::ControlModifier);
    EXPECT_EQ(Pane->SelectedStationElementList.size(), 2);
    EXPECT_TRUE(StationView("Drill")->IsSelect());
    ClickOnFloor({60, 60}, Qt::ControlModifier);
    ASSERT_EQ(Pane->SelectedStationElementList.size(), 1);
    EXPECT_EQ(Pane->SelectedStationElementList[0], StationView("Drill"));
    EXPECT_FALSE(StationView("Saw")->IsSelect());
    // The pointer line follows the mouse in layout units.
    EXPECT_EQ(Named<QLabel>(Pane, "PointerInfo")->text(), QStringLiteral("( 3.0 , 3.0 )"));
}

TEST_F(Floor, ABandDrawnWithCtrlZoomsOnlyWhenItSpansFortyScreenPixels)
{
    Open(MakeRef<models::Project>());
    DragOnFloor({100, 100}, {130, 130}, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Pane->ZoomFactor(), 1.0f);
    EXPECT_EQ(Pane->CurrentRect, nullptr);
    const QSize view = View()->size();
    DragOnFloor({100, 100}, {300, 200}, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Pane->ZoomFactor(), std::min(view.width() / 200.0, view.height() / 100.0));
}

TEST_F(Floor, ADoubleClickShowsItsStationAlsoWhileTheStationPaneIsOpen)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20);
    factory.Place("Saw", 2, 3).Place("Drill", 10, 3);
    Open(Factory(factory));
    const auto shown = [&]() -> std::string {
        const auto* frame =
            qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QStringLiteral("MyStationAttributePane")));
        const auto* pane = frame ? qobject_cast<app::StationAttributePane*>(frame->Content()) : nullptr;
        return pane && frame->isVisible() && pane->MyStation() ? *pane->MyStation()->Name() : std::string();
    };
    // A double click as the platform sends it: press, release, double click, release.
    const auto doubleClick = [&](const std::string& name) {
        app::StationElement* view = StationView(name);
        const QPointF centre = view->mapToScene(view->boundingRect().center());
        const QPoint at = At(centre);
        Move(centre);
        QTest::mousePress(View(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, at);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, View()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(View(), &twice);
        QTest::mouseRelease(View(), Qt::LeftButton, {}, at);
        Settle();
    };
    for (const std::string name : {"Saw", "Drill", "Saw"}) {
        doubleClick(name);
        EXPECT_EQ(shown(), name);
    }
}

// Moving the selection and the view

TEST_F(Floor, DraggingASelectedStationMovesTheWholeSelectionAndStopsItAtTheFloorsEdge)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20).Step("Pack", "Bench", 30);
    factory.Place("Saw", 2, 2).Place("Drill", 10, 2).Place("Bench", 20, 2);
    Open(Factory(factory));
    DragOnFloor({10, 10}, {250, 100});
    ASSERT_EQ(Pane->SelectedStationElementList.size(), 2);

    DragOnFloor({60, 60}, {100, 80});
    const Json stations = SavedLayout()["stations"];
    EXPECT_EQ(Named(stations, "Saw")["x"], 4);
    EXPECT_EQ(Named(stations, "Saw")["y"], 3);
    EXPECT_EQ(Named(stations, "Drill")["x"], 12);
    EXPECT_EQ(Named(stations, "Drill")["y"], 3);
    EXPECT_EQ(Named(stations, "Bench")["x"], 20);
    // The release that ended the drag leaves the selection.
    EXPECT_EQ(Pane->SelectedStationElementList.size(), 2);

    // Further left than the floor allows: the whole group stops where the saw meets the edge.
    DragOnFloor({90, 70}, {-30, 70});
    const Json moved = SavedLayout()["stations"];
    EXPECT_EQ(Named(moved, "Saw").value("x", 0.0), 0.0);
    EXPECT_EQ(Named(moved, "Drill")["x"], 8);
}

TEST_F(Floor, AShiftDragPansTheViewWithThePointer)
{
    Open(MakeRef<models::Project>());
    Pane->Scroller()->ChangeView(0, 0, 2.0f);
    Settle();
    const QPoint from(400, 300);
    const QPoint to(300, 250);
    QTest::mousePress(View(), Qt::LeftButton, Qt::ShiftModifier, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, View()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::ShiftModifier);
        QApplication::sendEvent(View(), &move);
    }
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::ShiftModifier, to);
    Settle();
    EXPECT_EQ(Pane->Scroller()->HorizontalOffset(), 100);
    EXPECT_EQ(Pane->Scroller()->VerticalOffset(), 50);
    EXPECT_FALSE(Pane->IsScroll);
    // The pan made no band and no station.
    EXPECT_EQ(Pane->CurrentRect, nullptr);
    EXPECT_EQ(Pane->LastMenu(), nullptr);
}

TEST_F(Floor, AClickPicksTheWorkingPositionInCellsFromTheStationWhateverTheCellsSize)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Place("Saw", 2, 3);
    const Ref<models::Project> project = Factory(factory);
    project->Layouts()[0]->SetCellSize(2.0);
    Open(project);
    const Ref<models::StationActivity> cut = project->StationActivities()[0];
    Host->ToggleWorkingPosition(nullptr, cut, nullptr);
    Settle();
    // Cell (5, 1) at 20 pixels a cell: three cells right of the station and two above it, as the run reads it.
    ClickOnFloor({100, 20});
    const app::WorkingPositionDialog* dialog = Host->GetWorkingPositionDialog();
    EXPECT_DOUBLE_EQ(dialog->PositionX.value(), 3.0);
    EXPECT_DOUBLE_EQ(dialog->PositionY.value(), -2.0);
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

// The place list of the route search

TEST_F(Floor, ThePlaceListReachesPortsThroughTheirLinks)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20);
    factory.Place("Saw", 2, 2).Port("Saw", "P1", 0, -1).Port("Saw", "P2", 1, -1);
    factory.Place("Drill", 9.8, 2).Port("Drill", "P3", 0, -1);
    factory.Node("N1", 0, 0).Node("N2", 10, 0).Path({"N1", "N2"});
    Open(Factory(factory));
    const Ref<models::Layout> layout = Project->Layouts()[0];
    ASSERT_TRUE(layout->Stations()[0]->Ports()[0]->Nx());
    ASSERT_EQ(layout->Stations()[1]->Ports()[0]->Pn().Get(), layout->Nodes()[1].Get());

    app::PlaceGraph graph;
    const std::vector<app::PlaceInfo*> places = Pane->GetPlaceInfoList(graph);
    // Arcs, then ports, then nodes, then links.
    std::vector<app::ItemType> kinds;
    for (const app::PlaceInfo* place : places)
        kinds.push_back(place->Type);
    EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
    const auto find = [&](app::ItemType type, const char* name) {
        return app::LayoutPane::FindPlaceInfo(type, QString::fromLatin1(name), places);
    };
    // Ports whose links lie on one segment reach each other (the drill's port too: its link to the node came
    // from that segment); each reaches the segment's end.
    app::PlaceInfo* first = find(app::ItemType::Port, "P1");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->Children.size(), 3u);
    EXPECT_EQ(first->Children[0]->Type, app::ItemType::Port);
    EXPECT_EQ(first->Children[0]->Destination, find(app::ItemType::Port, "P2"));
    EXPECT_EQ(first->Children[1]->Destination, find(app::ItemType::Port, "P3"));
    EXPECT_EQ(first->Children[2]->Type, app::ItemType::Arc);
    EXPECT_EQ(first->Children[2]->Destination, find(app::ItemType::Node, "N2"));
    ASSERT_NE(first->PortNode, nullptr);
    EXPECT_EQ(first->PortNode->Type, app::ItemType::PortNode);
    // A port linked to a node is reached through its link, which bears its name.
    app::PlaceInfo* linked = find(app::ItemType::Port, "P3");
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(linked->Children.empty());
    ASSERT_NE(linked->PortNode, nullptr);
    EXPECT_EQ(linked->PortNode, find(app::ItemType::PortNode, "P3"));
    // The node the arc starts at leads back to the ports that hang on its segment.
    app::PlaceInfo* start = find(app::ItemType::Node, "N1");
    ASSERT_FALSE(start->Children.empty());
    EXPECT_FALSE(start->Children[0]->Forward);
    EXPECT_EQ(start->Children.back(), find(app::ItemType::Arc, "N1-N2"));
}

// Zoom and grid

TEST_F(Floor, ZoomStepsChangeThePixelsPerCellAndRebuildTheViews)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Place("Saw", 2, 2);
    Open(Factory(factory));
    Pane->MenuDownScaleItem_Click();
    Pane->MenuDownScaleItem_Click();
    Settle();
    EXPECT_EQ(Pane->PixelScaleCount, -2);
    EXPECT_DOUBLE_EQ(Pane->PixelScale, 45.0);
    EXPECT_DOUBLE_EQ(StationView("Saw")->X, 90.0);
    EXPECT_DOUBLE_EQ(Pane->GridSize_W, 2250.0);
    EXPECT_DOUBLE_EQ(Pane->Scroller()->HorizontalStep, 45.0);
    // The floor is fitted into the view again, with the border around it.
    const QRectF content = Pane->Scene->sceneRect();
    EXPECT_TRUE(content.contains(QRectF(0, 0, 2251, 2251)));
    EXPECT_FLOAT_EQ(Pane->ZoomFactor(), static_cast<float>(std::min(View()->width() / content.width(),
                                                                    View()->height() / content.height())));

    RightClick({600, 600});
    ASSERT_TRUE(Choose("LayoutCanvas__HideGrid"));
    EXPECT_EQ(Pane->Scroller()->HorizontalStep, 0.0);
    RightClick({600, 600});
    EXPECT_TRUE(MenuTexts().contains(app::Texts::Get("LayoutCanvas__ShowGrid")));
}

TEST_F(Floor, TheStepsOfTheMenuDrawTheNamesLargerOrSmallerOnTheFloorFittedAgain)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Place("Saw", 2, 2);
    Open(Factory(factory));
    // A name is drawn at one size on the floor and so follows the view's zoom; a station follows the cells too.
    const auto step = [&](const char* item) {
        RightClick({600, 600});
        EXPECT_TRUE(Choose(item)) << item;
        Settle();
        const QRect station = Pane->Scroller()->mapFromScene(StationView("Saw")->sceneBoundingRect()).boundingRect();
        return std::pair{static_cast<double>(Pane->ZoomFactor()), station.width()};
    };
    const auto [larger, stationLarger] = step("LayoutCanvas__ScaleUp");
    const auto [start, stationStart] = step("LayoutCanvas__ScaleDown");
    const auto [smaller, stationSmaller] = step("LayoutCanvas__ScaleDown");
    EXPECT_NEAR(larger / start, 1.5, 0.05);
    EXPECT_NEAR(smaller / start, 2.0 / 3, 0.05);
    // The floor fills the view at every step, and its stations keep their size on screen within the border's share.
    EXPECT_NEAR(stationLarger, stationStart, 0.05 * stationStart);
    EXPECT_NEAR(stationSmaller, stationStart, 0.05 * stationStart);
    EXPECT_EQ(app::Texts::Get("LayoutCanvas__ScaleUp"), QStringLiteral("Larger names"));
    EXPECT_EQ(app::Texts::Get("LayoutCanvas__ScaleDown"), QStringLiteral("Smaller names"));
}

TEST_F(Floor, TheWheelWithCtrlZoomsTheViewAboutThePointerAndAloneScrolls)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Place("Saw", 2, 2);
    Open(Factory(factory));
    Settle();
    const auto turn = [&](QPoint at, int notches, Qt::KeyboardModifiers modifiers) {
        QWheelEvent wheel(at, View()->mapToGlobal(at), QPoint(),
                          QPoint(0, notches * static_cast<int>(QWheelEvent::DefaultDeltasPerStep)), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &wheel);
        Settle();
    };
    const double fitted = Pane->ZoomFactor();
    // A point that the larger view can still keep in place, away from the floor's far edges.
    const QPoint at(View()->width() / 4, View()->height() / 3);
    const QPointF pointed = Pane->Scroller()->mapToScene(at);
    // Two notches with Ctrl draw everything, names too, a quarter larger each, about the point under the pointer;
    // the floor keeps its pixels a cell.
    turn(at, 2, Qt::ControlModifier);
    EXPECT_NEAR(Pane->ZoomFactor(), fitted * 1.25 * 1.25, 1e-4);
    EXPECT_EQ(Pane->PixelScaleCount, 0);
    EXPECT_LE(QLineF(Pane->Scroller()->mapFromScene(pointed), at).length(), 3.0);
    // Alone, the wheel scrolls the larger view and leaves its zoom.
    const double top = Pane->Scroller()->VerticalOffset();
    turn(at, -1, Qt::NoModifier);
    EXPECT_GT(Pane->Scroller()->VerticalOffset(), top);
    EXPECT_NEAR(Pane->ZoomFactor(), fitted * 1.25 * 1.25, 1e-4);
    // Turned back with Ctrl, the wheel zooms out as far.
    turn(at, -2, Qt::ControlModifier);
    EXPECT_NEAR(Pane->ZoomFactor(), fitted, 1e-4);

    // The zoom shown follows the wheel. A zoom step of the menu then ends with the whole floor fitted again, as every
    // step does, into the whole view: the scroll bars of the larger view leave no room unused.
    const auto shown = [](double zoom) { return QString::number(zoom * 100, 'f', 2) + QLatin1Char('%'); };
    turn(at, 2, Qt::ControlModifier);
    EXPECT_EQ(Named<QLabel>(Pane, "TextScrollScale")->text(), shown(fitted * 1.25 * 1.25));
    ASSERT_TRUE(Pane->Scroller()->horizontalScrollBar()->isVisible());
    Pane->MenuUpScaleItem_Click();
    Settle();
    EXPECT_EQ(Pane->PixelScaleCount, 1);
    const QSize whole = Pane->Scroller()->maximumViewportSize();
    const QRectF content = Pane->Scene->sceneRect();
    EXPECT_FLOAT_EQ(Pane->ZoomFactor(),
                    static_cast<float>(std::min(whole.width() / content.width(), whole.height() / content.height())));
    EXPECT_EQ(View()->size(), whole);
    EXPECT_EQ(Named<QLabel>(Pane, "TextScrollScale")->text(), shown(Pane->ZoomFactor()));
}

TEST_F(Floor, TheWheelKeepsWhatItPointsAtUnderThePointerAlsoOnAFloorNarrowerThanTheView)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Place("Saw", 12, 12);
    Open(Factory(factory));
    // The square floor fitted into a view wider than high fills its height, not its width.
    Pane->ResetScroller(false);
    Settle();
    const double fitted = Pane->ZoomFactor();
    ASSERT_LT(Pane->Scroller()->mapFromScene(QPointF(Pane->GridSize_W, 0)).x(), View()->width() * 3 / 4);
    const app::StationElement* saw = Pane->GetStationElements().front();
    const QPoint at = Pane->Scroller()->mapFromScene(QRectF(saw->X, saw->Y, saw->H, saw->V).center());
    const auto shownAt = [&](QPointF floor) { return Pane->Scroller()->viewportTransform().map(floor); };
    const QPointF pointed = Pane->Scroller()->viewportTransform().inverted().map(QPointF(at));
    const auto turn = [&](int notches) {
        QWheelEvent wheel(at, View()->mapToGlobal(at), QPoint(),
                          QPoint(0, notches * static_cast<int>(QWheelEvent::DefaultDeltasPerStep)), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &wheel);
        Settle();
    };
    // Notch by notch, in and then out past the fitted zoom, the station's point stays under the pointer.
    for (const int notches : {1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}) {
        turn(notches);
        EXPECT_LE(QLineF(shownAt(pointed), at).length(), 1.5) << Pane->ZoomFactor();
    }
    EXPECT_NEAR(Pane->ZoomFactor(), fitted / 1.25 / 1.25, 1e-4);
    // Fitted again, the floor is at the view's corner with no room beside it to scroll into.
    Pane->ResetScroller(false);
    Settle();
    EXPECT_NEAR(Pane->ZoomFactor(), fitted, 1e-4);
    EXPECT_EQ(Pane->Scroller()->horizontalScrollBar()->maximum(), Pane->Scroller()->horizontalScrollBar()->minimum());
    EXPECT_LE(QLineF(shownAt(QPointF(Pane->Scene->sceneRect().topLeft())), QPointF(0, 0)).length(), 1.0);
}

TEST_F(Floor, AfterTheWheelZoomedScrollingReachesNoFurtherThanTheFloorAndWhatWasShown)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Place("Saw", 12, 12);
    Open(Factory(factory));
    Pane->ResetScroller(false);
    Settle();
    const auto turn = [&](QPoint notches, Qt::KeyboardModifiers modifiers) {
        const QPoint at(View()->width() * 3 / 5, View()->height() * 9 / 10);
        QWheelEvent wheel(at, View()->mapToGlobal(at), QPoint(),
                          notches * static_cast<int>(QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &wheel);
        Settle();
    };
    const auto seen = [&] { return Pane->Scroller()->mapToScene(View()->rect()).boundingRect(); };
    const auto scrollToTheFarCorner = [&](int notches) {
        for (int i = 0; i < 40; ++i) {
            turn(QPoint(0, -notches), Qt::NoModifier);
            turn(QPoint(-notches, 0), Qt::NoModifier);
        }
    };
    // Zoomed in about a point near the floor's lower edge, right of the square floor's middle: the view that keeps
    // that point under the pointer shows empty room right of the floor.
    turn(QPoint(0, 3), Qt::ControlModifier);
    const QRectF zoomed = seen();
    const QRectF floor = Pane->ContentRect();
    ASSERT_GT(zoomed.right(), floor.right() + 100);

    // Scrolled down and right, the view goes no further than the floor and what the zoom showed beside it.
    scrollToTheFarCorner(1);
    EXPECT_LE(seen().right(), zoomed.right() + 1);
    EXPECT_LE(seen().bottom(), floor.bottom() + 1);
    // Scrolled back to the floor's corner, the empty room it left is gone: scrolling down and right again ends at the
    // floor's edge.
    scrollToTheFarCorner(-1);
    EXPECT_NEAR(seen().left(), floor.left(), 1);
    EXPECT_NEAR(seen().top(), floor.top(), 1);
    scrollToTheFarCorner(1);
    SavePicture(Host, QStringLiteral("floor-scrolled-after-wheel-zoom"));
    EXPECT_NEAR(seen().right(), floor.right(), 1);
    EXPECT_NEAR(seen().bottom(), floor.bottom(), 1);
}

TEST_F(Floor, AFloorMuchWiderThanTheViewIsDrawnWithFewerPixelsACell)
{
    const auto project = MakeRef<models::Project>();
    project->Layouts().AddNew(std::string("Hall"))->SetSize(std::string("20000,100"));
    Open(project);
    // Each step out takes a third off the pixels of a cell, until the floor is at most ten views wide.
    const double view = View()->width();
    EXPECT_GE(view / Pane->GridSize_W, 0.1 - 1e-9);
    EXPECT_LT(view / (Pane->GridSize_W / app::LayoutPane::PIXEL_SCALE_INTERVAL), 0.1);
    EXPECT_DOUBLE_EQ(Pane->PixelScale, 20.0 * std::pow(2.0 / 3.0, Pane->PixelScaleCount));
    EXPECT_GT(Pane->PixelScaleCount, 0);
}

TEST_F(Floor, TheFloorFollowsTheCopyThatABulkEditPutsInTheProjectsPlace)
{
    Open(MakeRef<models::Project>());
    const Ref<models::Project> copy = Project->Clone();
    Host->ReplaceProject(copy);
    Settle();
    EXPECT_EQ(Pane->MyProject, copy);
    Move({100, 100});
    RightClick({100, 100});
    ASSERT_TRUE(Choose("LayoutCanvas__CreateStation"));
    EXPECT_EQ(copy->Layouts()[0]->Stations().Count(), 1);
    EXPECT_TRUE(Project->Layouts()[0]->Stations().IsEmpty());
}

TEST_F(Floor, TheFloorKeepsItsHeightWhateverScriptTheInformationLineShows)
{
    Open(MakeRef<models::Project>());
    const int height = View()->height();
    // A Japanese line is drawn in a taller font than a Latin one; the floor above it must not jump as it comes.
    for (const QString& line : {QStringLiteral("Station(): Bench (10.0,4.0) 5.0m x 3.0m"),
                                QStringLiteral("ステーション(): 組立台 (10.0,4.0) 5.0m x 3.0m"), QString()}) {
        Named<QLabel>(Pane, "ElementInfo")->setText(line);
        Settle();
        EXPECT_EQ(View()->height(), height) << line.toStdString();
    }
}

TEST_F(Floor, TheSizeLineReadsTheLayoutsUnitCellAndGrid)
{
    const auto project = MakeRef<models::Project>();
    const Ref<models::Layout> layout = project->Layouts().AddNew(std::string("Hall"));
    layout->SetSize(std::string("40"));
    layout->SetCellSize(0.5);
    layout->SetUnit(models::UnitOfLength::cm);
    layout->Extended()["gridSize"] = 2;
    Open(project);
    // A size without a height counts it as 0.
    EXPECT_EQ(Named<QLabel>(Pane, "LayoutInfo")->text(), QStringLiteral("2cm/grid - 20cm x 0cm"));
    EXPECT_DOUBLE_EQ(Pane->Scroller()->HorizontalStep, 80.0);
    EXPECT_EQ(Named<QToolButton>(Pane, "LayoutName")->text(), QStringLiteral("Hall"));
}

TEST_F(Floor, ALayoutWithoutASizeIsDrawnOnTheFloorOfANewLayoutAndKeepsNoSize)
{
    const auto project = MakeRef<models::Project>();
    project->Layouts().AddNew(std::string("Hall"));
    Open(project);
    EXPECT_EQ(Named<QLabel>(Pane, "LayoutInfo")->text(), QStringLiteral("1m/grid - 50m x 50m"));
    EXPECT_DOUBLE_EQ(Pane->GridSize_W, 1000.0);
    EXPECT_FALSE(SavedLayout().contains("size"));
}

TEST_F(Floor, TheFloorTakesTheLargerShareOfItsWindowAndIsFittedIntoIt)
{
    Project = MakeRef<models::Project>();
    Project->Layouts().AddNew(std::string("Hall"))->SetSize(std::string("50,50"));
    Host = Show(new app::ProjectPane(nullptr, Project), QSize(1280, 760));
    Pane = Host->MyLayoutPane();
    Settle();
    // Three parts of five go to the floor, whatever the process flow below it holds.
    EXPECT_GT(Pane->height(), Host->height() / 2);
    const QSize view = Pane->Scroller()->viewport()->size();
    const QRectF content = Pane->Scene->sceneRect();
    EXPECT_TRUE(content.contains(QRectF(0, 0, 1001, 1001)));
    EXPECT_FLOAT_EQ(Pane->ZoomFactor(),
                    static_cast<float>(std::min(view.width() / content.width(), view.height() / content.height())));
    const QRect floor = Pane->Scroller()->mapFromScene(QRectF(0, 0, 1001, 1001)).boundingRect();
    EXPECT_TRUE(QRect(QPoint(0, 0), view).contains(floor));
}

TEST_F(Floor, NamesAtTheFloorsEdgesAreShownWholeWhenFittedAndAtFullSize)
{
    const std::string saw = "Band saw for the long boards";
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", saw, 10).Step("Bore", "Drill", 20);
    factory.Place(saw, 0, 0).Place("Drill", 48, 48);
    Open(Factory(factory));
    const auto nameRoom = [&](const std::string& station) {
        app::StationElement* view = StationView(station);
        return view->mapRectToScene(view->childrenBoundingRect());
    };
    // The saw's name, wider than its station at the floor's left edge, moves in to stand on the floor.
    const QRectF floor(0, 0, Pane->GridSize_W, Pane->GridSize_H);
    ASSERT_GT(nameRoom(saw).width(), StationView(saw)->H);
    EXPECT_TRUE(floor.contains(nameRoom(saw)));
    EXPECT_TRUE(Pane->Scene->sceneRect().adjusted(1, 1, -1, -1).contains(nameRoom(saw)));

    // At full size the view scrolls as far as the name's start, and fitting shows both names whole.
    Pane->Scroller()->horizontalScrollBar()->setValue(Pane->Scroller()->horizontalScrollBar()->minimum());
    Pane->Scroller()->verticalScrollBar()->setValue(Pane->Scroller()->verticalScrollBar()->minimum());
    Settle();
    const QRect view(QPoint(0, 0), View()->size());
    EXPECT_TRUE(view.contains(At(nameRoom(saw).topLeft())));
    Pane->ButtonRefresh_Tapped();
    Settle();
    for (const std::string& station : {saw, std::string("Drill")})
        EXPECT_TRUE(view.contains(Pane->Scroller()->mapFromScene(nameRoom(station)).boundingRect())) << station;

    // A name made longer later, at the right edge, stays on the floor as well.
    factory.StationNamed("Drill").SetDesc(std::string("Pillar drill with the long table"));
    StationView("Drill")->Redraw_ElementInfo();
    Settle();
    ASSERT_GT(nameRoom("Drill").width(), StationView("Drill")->H);
    EXPECT_TRUE(floor.contains(nameRoom("Drill")));
    EXPECT_TRUE(Pane->Scene->sceneRect().contains(nameRoom("Drill")));
}

TEST_F(Floor, AnIconMovingPastTheFloorsEdgeDuringPlaybackGrowsTheSceneAndTheSceneKeepsThatRoom)
{
    OpenSawInPlayback();
    // The room the scene keeps beside what is drawn, as the floor's right edge shows it.
    const double floorRight = Pane->GridSize_W + 1;
    const double margin = Pane->ContentRect().right() - floorRight;
    ASSERT_GT(margin, 0);
    const QRectF fitted = Pane->Scene->sceneRect();
    auto* icon = new QGraphicsRectItem(0, 0, 1, 1);
    icon->setPen(Qt::NoPen);
    icon->setParentItem(Pane->AnimationCanvas);
    const auto frameAt = [&](double x) {
        icon->setPos(x, Pane->GridSize_H / 2);
        Settle();
        return Pane->Scene->sceneRect();
    };
    // On the floor, frame after frame, the scene stays as it was fitted.
    for (const double x : {2.0, floorRight / 2, floorRight - 1})
        EXPECT_EQ(frameAt(x), fitted) << x;
    // Just inside the scene's edge, but nearer to it than the room kept beside what is drawn, and then well past it:
    // each time the scene reaches that room beyond the icon and no further, on its right side only.
    for (const double x : {fitted.right() - 2, fitted.right() + 40}) {
        const QRectF grown = frameAt(x);
        EXPECT_DOUBLE_EQ(grown.right(), x + 1 + margin) << x;
        EXPECT_EQ(grown.left(), fitted.left()) << x;
        EXPECT_EQ(grown.top(), fitted.top()) << x;
        EXPECT_EQ(grown.bottom(), fitted.bottom()) << x;
    }
    // Back on the floor, and with the playback layer gone, the scene keeps the room it was given.
    const QRectF widest = Pane->Scene->sceneRect();
    EXPECT_EQ(frameAt(floorRight / 2), widest);
    delete icon;
    Pane->SetIsEnableAnimation(false);
    Settle();
    EXPECT_EQ(Pane->Scene->sceneRect(), widest);
}

TEST_F(Floor, AHiddenIconTakesNoRoomWhereverItMovesUntilItShowsAndTheWheelsRoomIsGivenBackPastWhatMovedInIt)
{
    OpenSawInPlayback();
    const QRectF content = Pane->ContentRect();
    const QRectF fitted = Pane->Scene->sceneRect();
    const double margin = content.right() - (Pane->GridSize_W + 1);
    // A worker off duty is hidden, and the playback still moves it: well past the floor's edge it takes no room.
    auto* icon = new QGraphicsRectItem(0, 0, 1, 1);
    icon->setPen(Qt::NoPen);
    icon->setParentItem(Pane->AnimationCanvas);
    icon->hide();
    const double past = fitted.right() + 40;
    icon->setPos(past, Pane->GridSize_H / 2);
    Settle();
    EXPECT_EQ(Pane->ContentRect(), content);
    Pane->FitSceneRect();
    EXPECT_EQ(Pane->Scene->sceneRect(), fitted);
    // Shown there, it is drawn, and the scene reaches the room beyond it.
    icon->show();
    Settle();
    EXPECT_DOUBLE_EQ(Pane->ContentRect().right(), past + 1 + margin);
    EXPECT_DOUBLE_EQ(Pane->Scene->sceneRect().right(), past + 1 + margin);

    // Fitted again without it, the wheel zooms in about a point near the floor's lower edge, right of the square
    // floor's middle, which gives the scene room right of the floor; an icon then drives into that room and stops.
    icon->hide();
    Pane->FitSceneRect();
    Settle();
    const QPoint at(View()->width() * 3 / 5, View()->height() * 9 / 10);
    QWheelEvent wheel(at, View()->mapToGlobal(at), QPoint(),
                      QPoint(0, 3 * static_cast<int>(QWheelEvent::DefaultDeltasPerStep)), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(), &wheel);
    Settle();
    const QRectF room = Pane->Scene->sceneRect();
    ASSERT_GT(room.right(), content.right() + 100);
    const double reached = content.right() + 40;
    icon->setPos(reached, Pane->GridSize_H / 2);
    icon->show();
    Settle();
    // Scrolled left as far as it goes, the scene gives back the room the view no longer shows on the right, but not
    // the icon and the room kept beside it.
    QScrollBar* bar = Pane->Scroller()->horizontalScrollBar();
    for (int step = 0; step < 400 && bar->value() > bar->minimum(); ++step) {
        bar->setValue(bar->value() - 5);
        Settle();
    }
    ASSERT_LT(Pane->Scroller()->mapToScene(View()->rect()).boundingRect().right(), reached);
    EXPECT_GE(Pane->Scene->sceneRect().right(), reached + 1 + margin);
    EXPECT_LT(Pane->Scene->sceneRect().right(), room.right());
    // Fitted, the scene is the floor's own room again.
    Pane->FitSceneRect();
    EXPECT_EQ(Pane->Scene->sceneRect(), Pane->ContentRect());
    delete icon;
    Pane->SetIsEnableAnimation(false);
}

TEST_F(Floor, AHiddenLabelOfAVisibleItemTakesNoRoomUntilItShows)
{
    OpenSawInPlayback();
    const QRectF content = Pane->ContentRect();
    const QRectF fitted = Pane->Scene->sceneRect();
    const double margin = content.bottom() - (Pane->GridSize_H + 1);
    // A station's cover on the floor whose figures below it are hidden while the inventory shows them instead.
    auto* cover = new QGraphicsRectItem(0, 0, 20, 20);
    cover->setPen(Qt::NoPen);
    cover->setParentItem(Pane->AnimationCanvas);
    cover->setPos(Pane->GridSize_W / 2, Pane->GridSize_H - 30);
    auto* label = new QGraphicsRectItem(0, 0, 10, 10, cover);
    label->setPen(Qt::NoPen);
    const double below = fitted.bottom() + 40;
    label->setPos(0, below - cover->y());
    label->hide();
    Settle();
    EXPECT_EQ(Pane->ContentRect(), content);
    EXPECT_EQ(Pane->Scene->sceneRect(), fitted);
    Pane->FitSceneRect();
    EXPECT_EQ(Pane->Scene->sceneRect(), fitted);
    // Shown, it is drawn below the floor, and the scene reaches the room beyond it.
    label->show();
    Settle();
    EXPECT_DOUBLE_EQ(Pane->ContentRect().bottom(), below + 10 + margin);
    EXPECT_DOUBLE_EQ(Pane->Scene->sceneRect().bottom(), below + 10 + margin);
    // Hidden again, a fit gives that room back.
    label->hide();
    Settle();
    Pane->FitSceneRect();
    EXPECT_EQ(Pane->Scene->sceneRect(), fitted);
    delete cover;
    Pane->SetIsEnableAnimation(false);
}

// The background picture

TEST_F(Floor, ThePictureIsScaledByItsPixelsPerUnitAndTheCellsSize)
{
    const auto project = MakeRef<models::Project>();
    const Ref<models::Layout> layout = project->Layouts().AddNew(std::string("Hall"));
    layout->SetSize(std::string("100,50"));
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const auto image = MakeRef<models::ImageInfo>();
    image->SetData(Bytes(encoded.begin(), encoded.end()));
    image->SetPixelMeter(10);
    image->SetLeft(100);
    image->SetOpacity(0.5);
    layout->SetBackground(image);
    Open(project);

    // 1000 picture pixels at 10 a unit are 100 units, 2000 pixels at 20 a cell.
    EXPECT_EQ(Pane->BackImage->sceneBoundingRect(), QRectF(200, 0, 2000, 1000));
    EXPECT_DOUBLE_EQ(Pane->BackImage->opacity(), 0.5);
    // Half a unit a cell: the picture spans twice as many cells.
    layout->SetCellSize(0.5);
    Pane->MenuUpScaleItem_Click();
    Settle();
    EXPECT_EQ(Pane->BackImage->sceneBoundingRect().width(), 1000 / 10.0 / 0.5 * Pane->PixelScale);

    // On the floor, whose cells the step has made smaller.
    ASSERT_LT(50, Pane->GridSize_H);
    RightClick({50, 50});
    ASSERT_TRUE(Choose("LayoutPane__Menu_HideImage"));
    EXPECT_FALSE(Pane->BackImage->isVisible());
    RightClick({50, 50});
    EXPECT_TRUE(MenuTexts().contains(app::Texts::Get("LayoutPane__Menu_ShowImage")));

    // Bytes that are no picture show none.
    image->SetData(Bytes{1, 2, 3});
    Settle();
    EXPECT_TRUE(Pane->BackImage->pixmap().isNull());
}

// The information line

TEST_F(Floor, TheInformationLineGivesLengthsInTheLayoutsUnit)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Place("Saw", 10, 5).Port("Saw", "P1", -1, 0).Node("N1", 0, 0).Node("N2", 3, 4).Path({"N1", "N2"});
    const Ref<models::Project> project = Factory(factory);
    project->Layouts()[0]->SetCellSize(2.0);
    const Ref<models::Station> saw = models::Share(project->GetStationById("Saw"));
    saw->SetDesc(std::string("Circular saw"));
    saw->SetParallel(2);
    Open(project);

    Pane->SetStationInfo(*saw);
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(),
              QStringLiteral("Station(2): Circular saw(Saw) (10.0,5.0) 4.0m x 4.0m"));
    saw->SetParallel(std::nullopt);
    saw->SetDesc(std::string("Saw 1"));
    Pane->SetStationInfo(*saw);
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QStringLiteral("Station(): Saw (10.0,5.0) 4.0m x 4.0m"));
    // The arc is 5 cells long, 10 m at 2 m a cell.
    Pane->SetArkInfo(*project->Layouts()[0]->Nodes()[0]->Arcs()[0]);
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QStringLiteral("Arc: N1-N2 N1→N2 10.0m"));
    // Ports are given in cells, like nodes, at every zoom.
    Pane->SetPortInfo(*Pane->GetPortElements(nullptr)[0]);
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QStringLiteral("Port: (P1) (9.7,5.0)"));
    Project->Layouts()[0]->SetUnit(models::UnitOfLength::mm);
    Pane->MenuUpScaleItem_Click();
    Pane->SetPortInfo(*Pane->GetPortElements(nullptr)[0]);
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QStringLiteral("Port: (P1) (9.7,5.0)"));
    Pane->SetNodeInfo(*project->Layouts()[0]->Nodes()[1]);
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QStringLiteral("Node: (N2) (3.0,4.0)"));
    // The kind of element is named in the user's language.
    app::Texts::Install(QStringLiteral("ja"));
    Pane->SetNodeInfo(*project->Layouts()[0]->Nodes()[1]);
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QStringLiteral("ノード: (N2) (3.0,4.0)"));
    Pane->SetStationInfo(*saw);
    EXPECT_TRUE(Named<QLabel>(Pane, "ElementInfo")->text().startsWith(QStringLiteral("ステーション(): Saw")))
        << Named<QLabel>(Pane, "ElementInfo")->text().toStdString();
    app::Texts::Install(QStringLiteral("en"));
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

// Process mapping

TEST_F(Floor, MappingAProcessLightsItsStationsAndDrawsArrowsUnlessTheTransportIsOff)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).Step("Bore", "Drill", 20);
    factory.Transport("Cut", "Bore", 5);
    const Ref<models::Project> project = Factory(factory);
    Open(project);
    const Ptr<models::Process> cut = project->StationActivities()[0]->Process();
    const Ptr<models::Process> bore = project->StationActivities()[2]->Process();
    // The transport from the saw to the drill is switched off.
    ASSERT_EQ(project->TransportActivities().Count(), 1);
    ASSERT_EQ(project->TransportActivities()[0]->Station()->Name(), std::string("Saw"));
    project->TransportActivities()[0]->SetEnabled(false);

    Pane->Mapping_Process(*cut, List<Ptr<models::Process>>{bore});
    EXPECT_TRUE(StationView("Saw")->IsHighlight());
    EXPECT_TRUE(StationView("Saw2")->IsHighlight());
    EXPECT_FALSE(StationView("Drill")->IsHighlight());
    ASSERT_EQ(Pane->LinkStations.size(), 1u);
    EXPECT_EQ(Pane->LinkStations[0].SrcStation, StationView("Saw2"));
    EXPECT_EQ(Pane->LinkStations[0].DestStation, StationView("Drill"));
    Pane->Link_Station();
    const auto arrows = [this] {
        const QList<QGraphicsItem*> children = Pane->LayoutCanvas->childItems();
        return std::count_if(children.begin(), children.end(),
                             [](QGraphicsItem* child) { return dynamic_cast<app::StationLinkElement*>(child); });
    };
    EXPECT_EQ(arrows(), 1);
    // The pair of a station with no view on the floor is not recorded.
    const Ref<models::Station> outside = MakeRef<models::Station>();
    Pane->Mapping_Process(*StationView("Saw")->MyStation(), *outside);
    EXPECT_EQ(Pane->LinkStations.size(), 1u);

    Pane->Unmapping_Process();
    EXPECT_TRUE(Pane->LinkStations.empty());
    EXPECT_FALSE(StationView("Saw")->IsHighlight());
    Settle();
    EXPECT_EQ(arrows(), 0);
}

} // namespace
} // namespace quorvik::testing
