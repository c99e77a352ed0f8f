#include "app/controls/texts.h"
#include "app/layout/elements/station_element.h"
#include "floor_fixture.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"
#include "support/factory_builder.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace quorvik::testing {
namespace {

// Zoom steps, the wheel, the grid and the room the scene keeps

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

} // namespace
} // namespace quorvik::testing
