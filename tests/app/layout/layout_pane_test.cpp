#include "app/controls/texts.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/elements/station_link_element.h"
#include "floor_fixture.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <QBuffer>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QLabel>

namespace quorvik::testing {
namespace {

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

    // A move or an opacity step shows the picture already decoded; new bytes are decoded anew.
    const qint64 shown = Pane->BackImage->pixmap().cacheKey();
    image->SetOpacity(0.25);
    image->SetLeft(120);
    Pane->RefreshBackground();
    Settle();
    EXPECT_EQ(Pane->BackImage->pixmap().cacheKey(), shown);
    EXPECT_DOUBLE_EQ(Pane->BackImage->opacity(), 0.25);
    picture.fill(Qt::darkRed);
    encoded.clear();
    buffer.seek(0);
    picture.save(&buffer, "PNG");
    image->SetData(Bytes(encoded.begin(), encoded.end()));
    Settle();
    EXPECT_NE(Pane->BackImage->pixmap().cacheKey(), shown);
    EXPECT_EQ(Pane->BackImage->pixmap().toImage().pixelColor(0, 0), QColor(Qt::darkRed));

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
