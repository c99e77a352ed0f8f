/*
 * Checks how the floor answers the mouse: selecting by band and click, showing a station by double
 * click, moving the selection, zooming and panning, and picking a working position. Each test
 * opens a small factory or an empty project, sends mouse events to the view, then compares the
 * state of the pane, its dialogs or the saved project. The positions rest on 20 pixels a cell at
 * zoom 1, so a station placed at (2, 2) has its corner at (40, 40).
 */
#include "app/controls/dialog_floating_content.h"
#include "app/layout/dialogs/station_attribute_pane.h"
#include "app/layout/elements/station_element.h"
#include "app/production/subdialog/working_position_dialog.h"
#include "floor_fixture.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"
#include "support/factory_builder.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace quorvik::testing {
namespace {

using Json = models::Json;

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
    // Puts away a menu, if the empty band left one open, before the next band starts.
    CloseMenu();
    DragOnFloor({10, 10}, {41, 100});
    ASSERT_EQ(Pane->SelectedStationElementList.size(), 1);
    EXPECT_TRUE(StationView("Saw")->IsSelect());
    // Another band adds to the selection.
    DragOnFloor({190, 10}, {230, 100});
    // The drill at cell 10 starts at x 200, so the band from 190 to 230 overlaps it, and a count
    // of 2 means the saw was kept.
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
    // Pixel (60, 60) is cell (3, 3), inside the saw placed at (2, 2), and (220, 60) is cell (11,
    // 3), inside the drill placed at (10, 2).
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
    // A band of 30 by 30 pixels is below the limit: the zoom stays and the band is still taken
    // away.
    DragOnFloor({100, 100}, {130, 130}, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Pane->ZoomFactor(), 1.0f);
    EXPECT_EQ(Pane->CurrentRect, nullptr);
    // Read before the zoom, since scroll bars that come with a larger view could shrink the
    // viewport.
    const QSize view = View()->size();
    DragOnFloor({100, 100}, {300, 200}, Qt::ControlModifier);
    // The smaller ratio keeps the whole band of 200 by 100 in view: a view of 1200 by 900 would
    // give min(6, 9) = 6.
    EXPECT_FLOAT_EQ(Pane->ZoomFactor(), std::min(view.width() / 200.0, view.height() / 100.0));
}

TEST_F(Floor, ADoubleClickShowsItsStationAlsoWhileTheStationPaneIsOpen)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20);
    factory.Place("Saw", 2, 3).Place("Drill", 10, 3);
    Open(Factory(factory));
    // Gives the name only when the pane is hosted, visible and has a station; otherwise the empty
    // string makes the comparison fail without following a null pointer.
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
    // The first round starts with the pane closed. The other two find it open on another station,
    // so a pane that kept its first station would fail at the drill.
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
    // The band ends at x 250, past the starts of the saw (40) and the drill (200) but short of the
    // bench at 400.
    DragOnFloor({10, 10}, {250, 100});
    ASSERT_EQ(Pane->SelectedStationElementList.size(), 2);

    // The drag starts on the selected saw and goes 40 pixels right and 20 down, which is two cells
    // and one: the saw goes from (2, 2) to (4, 3), the drill from 10 to 12, and the unselected
    // bench stays.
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
    // The drag asks for 120 pixels, or six cells, but the saw at x 4 has only four to go. The
    // drill moves by the same four, from 12 to 8, so the distance between them is kept.
    const Json moved = SavedLayout()["stations"];
    // An x left out of the saved station counts as 0 here.
    EXPECT_EQ(Named(moved, "Saw").value("x", 0.0), 0.0);
    EXPECT_EQ(Named(moved, "Drill")["x"], 8);
}

TEST_F(Floor, AShiftDragPansTheViewWithThePointer)
{
    Open(MakeRef<models::Project>());
    // At zoom 2 the floor is larger than the view, which gives the pan room to scroll. View and
    // scene pixels now differ, so the points below are given straight in view pixels.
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
    // The pointer goes 100 pixels left and 50 up, and from (0, 0) the offsets grow by just that
    // much, not scaled by the zoom.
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
    // With cells of 2 units, an answer in units would be 6 and -4 instead of 3 and -2.
    project->Layouts()[0]->SetCellSize(2.0);
    Open(project);
    const Ref<models::StationActivity> cut = project->StationActivities()[0];
    // Must come before the click, which is then read as a position for this activity.
    Host->ToggleWorkingPosition(nullptr, cut, nullptr);
    Settle();
    // Cell (5, 1) at 20 pixels a cell: three cells right of the station and two above it, as the run reads it.
    ClickOnFloor({100, 20});
    const app::WorkingPositionDialog* dialog = Host->GetWorkingPositionDialog();
    EXPECT_DOUBLE_EQ(dialog->PositionX.value(), 3.0);
    // Rows count downwards, so a position above the station is negative: 1 - 3 = -2.
    EXPECT_DOUBLE_EQ(dialog->PositionY.value(), -2.0);
}

} // namespace
} // namespace quorvik::testing
