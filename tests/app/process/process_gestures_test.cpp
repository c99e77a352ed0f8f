/*
 * Drives the pane with pointer and keyboard and checks moving, linking, band selection, zooming,
 * panning and redrawing. Some tests send mouse events to the viewport; others call the pane's
 * handlers directly, in the order key, press, move and then release or exit, because the steps
 * depend on state left by the one before. The model is prepared before Open wherever a flow is to
 * be drawn collapsed or hidden. The last test needs no pane and checks only the hit test of a box.
 */
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane_fixture.h"

#include <QLabel>
#include <QScrollBar>

namespace quorvik::testing {
namespace {

using models::OptionalText;

TEST_F(TwoFlows, APlainDragLetGoWithCtrlHeldStillMovesTheBoxAndLinksNothing)
{
    app::ProcessPane& pane = Open(factory.Build());
    app::ProcessElement& cut = *Box("Cut");
    // The press is made without modifiers and Ctrl is held only at the release. What the gesture
    // means is settled by the press.
    DragWith(Centre(cut), Centre(cut) + QPoint(100, 0), {}, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Cut").X(), 100) << "the box saw its release and stored its place";
    EXPECT_FALSE(cut.IsSelect()) << "a drag is no Ctrl-click";
    EXPECT_EQ(flow(0).Processes().Count(), 2);

    // Ctrl with Shift starts no link: the press drags the box instead.
    DragWith(Centre(cut), Centre(cut) + QPoint(0, 100), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(flow(0).Processes().Count(), 2);
    EXPECT_EQ(pane.ActiveLinkProcessElement, nullptr);
    // The key handler is also called directly with both modifiers, so the refusal does not hang on
    // the simulated drag alone.
    pane.MyProcessPane_KeyDown(Qt::ControlModifier | Qt::ShiftModifier, &cut);
    EXPECT_EQ(pane.ActiveLinkProcessElement, nullptr);
}

TEST_F(TwoFlows, ABoxHeldAtTheViewsEdgeScrollsTheViewOnAndKeepsToThePointer)
{
    app::ProcessPane& pane = Open(factory.Build());
    app::ProcessElement& paint = *Box("Paint");
    QScrollBar& down = *pane.Scroller()->verticalScrollBar();
    const int scrolledAtFirst = down.value();
    const QPoint from = Centre(paint);
    // Four pixels above the lower border, close enough to count as the edge and still inside the
    // view.
    const QPoint edge(from.x(), Viewport()->height() - 4);
    QWidget* viewport = Viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    for (const QPoint point : {from + (edge - from) / 2, edge}) {
        // A move event names no button of its own; the left button goes into the set of held
        // buttons, which marks the move as part of a drag.
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    // Held still at the edge, the pointer goes on down the canvas (a busy machine may take longer to step it).
    QTest::qWait(300);
    // The result is dropped on purpose: a timeout is not the end of the test, and the check that
    // scrolling took place follows below.
    static_cast<void>(QTest::qWaitFor([&] { return down.value() != scrolledAtFirst; }, 20'000));
    // Read before the release, since letting go can scroll once more to show the whole box.
    const int scrolled = down.value() - scrolledAtFirst;
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, edge);
    Settle();
    EXPECT_GT(scrolled, 0);
    const double zoom = pane.ZoomFactor();
    // Paint starts at 200. The pointer's way on the screen and the scrolled distance add up and
    // are divided by the zoom: 100 pixels of pointer and 50 of scrolling at zoom 1 would give 350.
    EXPECT_NEAR(factory.ProcessNamed("Paint").Y(), 200 + (edge.y() - from.y() + scrolled) / zoom, 0.1)
        << "the box stays under the pointer";
    // Let go, it is shown whole.
    const QRect shown = pane.Scroller()->mapFromScene(paint.sceneBoundingRect()).boundingRect();
    EXPECT_TRUE(viewport->rect().contains(shown)) << shown.y() << " of " << viewport->height();

    // Away from the edges nothing scrolls.
    const int still = down.value();
    DragWith(Centre(paint), Centre(paint) + QPoint(0, -40));
    QTest::qWait(100);
    EXPECT_EQ(down.value(), still);
}

TEST_F(TwoFlows, TheRubberLinkIsDrawnFromThePressAndNeverLeftOfThePane)
{
    app::ProcessPane& pane = Open(factory.Build());
    app::ProcessElement& cut = *Box("Cut");
    // The key starts a link without a line, the press fixes its first point, each move sets its
    // second, and leaving the pane drops it.
    pane.MyProcessPane_KeyDown(Qt::ControlModifier, &cut);
    ASSERT_NE(pane.ActiveLinkProcessElement, nullptr);
    pane.MyProcessPane_PointerMoved({50, 60}, &cut);
    EXPECT_FALSE(pane.ActiveLinkProcessElement->HasLine()) << "no line before the press is seen";

    const QPointF press = Centre(cut);
    pane.MyProcessPane_PointerPressed(press);
    EXPECT_TRUE(projectPane->IsMovable());
    pane.MyProcessPane_PointerMoved({-20, 60}, &cut);
    // The pointer went to x = -20, but the end of the line is held at 0; y is kept as it is.
    EXPECT_EQ(pane.ActiveLinkProcessElement->Line(), QLineF(press, QPointF(0, 60)));

    pane.MyProcessPane_PointerExited();
    EXPECT_EQ(pane.ActiveLinkProcessElement, nullptr);
    EXPECT_FALSE(projectPane->IsMovable());
}

TEST_F(TwoFlows, ABandTouchesOnlyTheInsideOfABoxAndAPlainClickClearsTheSelection)
{
    app::ProcessPane& pane = Open(factory.Build());
    app::ProcessElement& cut = *Box("Cut");
    app::ProcessElement& bore = *Box("Bore");
    pane.ClearSelectedProcessCancelFlg = false;
    // Runs one whole band through the canvas handlers. With equal points it is a click, and with
    // Ctrl it becomes a zoom band.
    const auto band = [&](QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {}) {
        pane.ProcessCanvas_PointerPressed(from, Qt::LeftButton, modifiers);
        pane.ProcessCanvas_PointerMoved(to, Qt::LeftButton);
        pane.ProcessCanvas_PointerReleased(true, modifiers);
    };
    const QPointF corner(bore.X, bore.Y);
    const QPointF outside = corner - QPointF(50, 50);

    band(outside, corner);
    EXPECT_FALSE(bore.IsSelect()) << "a band that only meets the corner does not touch the box";
    // Half a unit inside the corner is enough to touch the box.
    band(outside, corner + QPointF(0.5, 0.5));
    EXPECT_TRUE(bore.IsSelect());

    pane.Select(cut);
    // Bore is still selected from the band before, so with Cut there are two, and the Ctrl-click
    // must leave both alone.
    band(outside, outside, Qt::ControlModifier);
    EXPECT_EQ(pane.SelectedProcessElementList.Count(), 2) << "a Ctrl-click is a zoom band too small to zoom";
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), 1);

    // A band without width clears the selection as a click does, then takes what its line crosses.
    band(QPointF(bore.X + 30, bore.Y - 40), QPointF(bore.X + 30, bore.Y + 80));
    EXPECT_FALSE(cut.IsSelect());
    EXPECT_EQ(pane.SelectedProcessElementList, List<QPointer<app::ProcessElement>>{&bore});

    band(outside, outside);
    EXPECT_TRUE(pane.SelectedProcessElementList.IsEmpty());
    EXPECT_FALSE(bore.IsSelect());

    // The pointer leaving the canvas ends a band, but is no click.
    pane.Select(cut);
    pane.ProcessCanvas_PointerPressed(outside, Qt::LeftButton, {});
    pane.ProcessCanvas_PointerMoved(corner + QPointF(5, 5), Qt::LeftButton);
    pane.ProcessCanvas_PointerExited();
    EXPECT_EQ(pane.CurrentRect(), nullptr);
    // Bore was taken while the band was moving. Cut survives a press without modifiers, so the old
    // selection is not cleared before the release.
    EXPECT_TRUE(cut.IsSelect() && bore.IsSelect());
}

TEST_F(TwoFlows, AZoomBandCountsInScreenUnitsAndAPanStopsAtTheCanvasEdges)
{
    app::ProcessPane& pane = Open(factory.Build());
    pane.Scroller()->setTransform(QTransform::fromScale(2, 2));
    const QPointF from(Box("Cut")->X - 60, Box("Cut")->Y - 60);
    pane.ProcessCanvas_PointerPressed(from, Qt::LeftButton, Qt::ControlModifier);
    pane.ProcessCanvas_PointerMoved(from + QPointF(30, 30), Qt::LeftButton);
    pane.ProcessCanvas_PointerReleased(true, Qt::ControlModifier);
    // The band is 60 pixels at zoom 2, so filling the view multiplies the zoom by width / 60,
    // which comes to width / 30. The smaller of the two directions wins, capped at 10: a view of
    // 900 by 240 would give 8.
    const double expected = std::min(10.0, std::min(Viewport()->width() / 30.0, Viewport()->height() / 30.0));
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), expected) << "30 canvas units at zoom 2 are 60 on the screen";

    pane.Scroller()->setTransform(QTransform());
    // Brings the pane back to zoom 1, which the pixel distances of the pans below count on.
    pane.ButtonRefresh_Tapped();
    Settle();
    ASSERT_DOUBLE_EQ(pane.ZoomFactor(), 1);
    // Dragging the canvas 1050 pixels to the right asks for more than there is on the left.
    DragWith({100, 300}, {1150, 300}, Qt::ShiftModifier);
    EXPECT_EQ(pane.Scroller()->horizontalScrollBar()->value(), 0);
    // OriginX is counted from the model's origin, which lies OffsetLeft inside the canvas, so the
    // canvas edge is at -OffsetLeft.
    EXPECT_DOUBLE_EQ(pane.OriginX, -pane.OffsetLeft) << "the view stops at the canvas's left edge";
    DragWith({1100, 300}, {-2000, 300}, Qt::ShiftModifier);
    EXPECT_NEAR(pane.OriginX + Viewport()->width(), pane.CanvasWidth() - pane.OffsetLeft, 1)
        << "and its right edge at the canvas's right edge";
}

TEST_F(TwoFlows, APointOfTheViewMapsIntoACanvasNarrowerThanTheView)
{
    app::ProcessPane& pane = Open(factory.Build());
    constexpr double ZOOM = 0.2;
    pane.Scroller()->setTransform(QTransform::fromScale(ZOOM, ZOOM));
    Settle();
    // Guards the case under test: only a canvas narrower than the view is centred with empty space
    // beside it.
    ASSERT_LT(pane.CanvasWidth() * ZOOM, Viewport()->width());
    const QPointF middle(Viewport()->width() / 2.0, Viewport()->height() / 2.0);
    // Within the two screen pixels that the centring may round away.
    EXPECT_NEAR(pane.GetScrollPointerPosX(middle), pane.CanvasWidth() / 2, 2 / ZOOM);
    EXPECT_NEAR(pane.GetScrollPointerPosY(middle), pane.CanvasHeight() / 2, 2 / ZOOM);
}

TEST_F(TwoFlows, TwoProcessesOfACollapsedFlowFeedingOneProcessGiveTwoArrowsFromItsBox)
{
    // Cut also feeds Bore inside its flow, so it is marked final before it gets a link to another
    // flow.
    factory.ProcessNamed("Cut").SetIsFinal(true);
    factory.ProcessNamed("Cut").Connect(factory.ProcessNamed("Paint"));
    factory.ProcessNamed("Bore").Connect(factory.ProcessNamed("Paint"));
    flow(0).SetVisibility(models::VisibilityEx::Single);
    app::ProcessPane& pane = Open(factory.Build());
    ASSERT_EQ(pane.Arrows().Count(), 2) << "Cut to Bore stays inside the collapsed flow and is not drawn";
    for (app::LinkElement* arrow : pane.Arrows()) {
        // Both arrows start at the one box that stands for the flow, so the arrows alone do not
        // tell which process feeds Paint.
        EXPECT_EQ(arrow->GetSourceFloatingContent(), pane.SingleBoxes().front());
        EXPECT_EQ(arrow->GetDestProcessElement(), Box("Paint"));
        EXPECT_TRUE(arrow->useBrokenLine);
    }
    ASSERT_EQ(pane.MyLinkElements.size(), 2u);
    // The link records still name the real source processes, in the order of the flow.
    EXPECT_EQ(pane.MyLinkElements[0].first.Get(), &factory.ProcessNamed("Cut"));
    EXPECT_EQ(pane.MyLinkElements[1].first.Get(), &factory.ProcessNamed("Bore"));
}

TEST_F(TwoFlows, AHiddenFlowShowsOnlyItsTitle)
{
    flow(1).SetVisibility(models::VisibilityEx::Hidden);
    app::ProcessPane& pane = Open(factory.Build());
    // Only Cut and Bore of the first flow have boxes; the hidden flow gets neither process boxes
    // nor a single box.
    EXPECT_EQ(pane.ProcessBoxes().Count(), 2);
    EXPECT_TRUE(pane.SingleBoxes().IsEmpty());
    EXPECT_EQ(pane.TitleTexts(), (QStringList{QStringLiteral("Flow"), QStringLiteral("Flow2")}));
}

TEST_F(ProcessPaneTest, NewFlowsTakeTheNextColourAndKeepItWhenTheDiagramIsDrawnAgain)
{
    test::FactoryBuilder empty("Line");
    app::ProcessPane& pane = Open(empty.Build());
    // An empty diagram says how to begin, and says it no more once there is something on it.
    auto* hint = pane.findChild<QLabel*>(QStringLiteral("EmptyHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    pane.NewProductionProcess(1100, 1100);
    EXPECT_FALSE(hint->isVisible());
    pane.NewProductionProcess(1100, 1300);
    // Each new flow moves the index on by one.
    EXPECT_EQ(pane.ColorIndex, 2);
    const app::ProductionStyle::ColorStyle first = Box("Process0")->MyColorStyle;
    ASSERT_EQ(pane.ProcessBoxes().Count(), 2);
    const app::ProductionStyle::ColorStyle second = pane.ProcessBoxes()[1]->MyColorStyle;
    EXPECT_NE(first, second);

    pane.ProcessPane_Init();
    Settle();
    ASSERT_EQ(pane.ProcessBoxes().Count(), 2);
    // The boxes are fetched again after the redraw, since pointers from before it need not be
    // valid any more.
    EXPECT_EQ(pane.ProcessBoxes()[0]->MyColorStyle, first);
    EXPECT_EQ(pane.ProcessBoxes()[1]->MyColorStyle, second);
}

} // namespace
} // namespace quorvik::testing

namespace quorvik::testing {
namespace {

TEST_F(TwoFlows, ARebuildAfterTheOffsetsGrewKeepsEveryBoxOnTheCanvas)
{
    app::ProcessPane& pane = Open(factory.Build());
    // Earlier fits shifted the diagram far to the right and down; the boxes have since come back near the origin.
    pane.OffsetLeft = 3000;
    pane.OffsetTop = 2500;
    pane.ProcessPane_Init();
    Settle();
    app::ProcessElement& bore = *Box("Bore");
    // Bore stands at 200 in the model, and the offset of 3000 is added to it.
    ASSERT_DOUBLE_EQ(bore.X, 3200);
    EXPECT_GE(pane.CanvasWidth(), bore.X + bore.H + app::ProcessPane::DEFAULT_OFFSET);
    EXPECT_GE(pane.CanvasHeight(), Box("Paint")->Y + Box("Paint")->V + app::ProcessPane::DEFAULT_OFFSET);
    // The box keeps its own note of the canvas width, which must be the one found by this rebuild.
    EXPECT_DOUBLE_EQ(bore.PanelWidth, pane.CanvasWidth());
    EXPECT_GT(pane.ZoomFactor(), 0);
}

} // namespace
} // namespace quorvik::testing

namespace quorvik::testing {
namespace {

TEST(ProcessPaneHitTest, TheEdgesOfABoxBelongToTheBox)
{
    struct Case
    {
        QPointF point;
        // The expected result of CheckElemnt, which answers true when the point misses the box.
        bool outside;
    };
    // The box from (10, 20) to (40, 60).
    const Case cases[] = {
        {{10, 20}, false},   {{40, 60}, false},   {{25, 40}, false},   {{9.99, 40}, true},
        {{40.01, 40}, true}, {{25, 19.99}, true}, {{25, 60.01}, true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(app::ProcessPane::CheckElemnt(10, 20, 30, 40, test.point), test.outside)
            << test.point.x() << "," << test.point.y();
}

} // namespace
} // namespace quorvik::testing
