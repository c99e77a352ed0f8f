/*
 * Checks the geometry of movable boxes and of the arrows that join them, calling the pointer and
 * manipulation handlers directly instead of sending mouse events. A box is placed with SetBox,
 * driven through a gesture, and its stored position and size are read back. The link tests give
 * two boxes to an arrow, move one, and read the start, angle and path that result. Coordinates
 * follow Qt's convention, with y growing downwards, which decides the signs of the expected
 * angles.
 */
#include "app/controls/floating_content.h"
#include "app/controls/link_elements.h"
#include "plain_link.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>

namespace quorvik::app {
namespace {

// QGraphicsItem leaves paint pure virtual, so a box needs this override before it can be created;
// the tests read its geometry, not its pixels.
class Box : public FloatingContent
{
public:
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

class FlowArrow : public AbstractFlowLinkElement
{
public:
    using AbstractFlowLinkElement::AbstractFlowLinkElement;
    // Stands in for the comparison of the two ends: the override ignores its arguments and returns
    // this. Set it before the arrow enters a scene, since the outline is read straight after that.
    bool same = false;

protected:
    bool SameElement(const FloatingContent&, const FloatingContent&) const override { return same; }
};

TEST(FloatingContent, KeepsTheBoxInsideItsPanel)
{
    Box box;
    box.SetBox(5, 0, 40, 20);
    // The movement is divided by the scale: -20 at scale 2 gives -10. With no PanelWidth set,
    // nothing holds the box at the left edge, although 5 - 10 is below zero.
    EXPECT_DOUBLE_EQ(box.FloatingContent_CalcDistance({-20, 0}, 2).x(), -10);
    box.PanelWidth = 100;
    box.SetBox(50, 0, 40, 20);
    // The right edge stands at 50 + 40 = 90 in a panel of 100, so 10 of the 30 asked for are left.
    EXPECT_DOUBLE_EQ(box.FloatingContent_CalcDistance({30, 0}, 1).x(), 10);

    box.SetBox(0, 0, 40, 20);
    box.FloatingContent_ManipulationStarted();
    box.FloatingContent_ManipulationDelta({-6, 0}, 1);
    EXPECT_DOUBLE_EQ(box.X, 6) << "a box at the edge rebounds";
    // Writing the position directly puts the box outside the panel, which leaves the correction to
    // the completed call: -3 returns to 0, and 90 returns to 100 - 40 = 60. The item's own pos()
    // must follow the corrected value.
    box.X = -3;
    box.FloatingContent_ManipulationCompleted();
    EXPECT_DOUBLE_EQ(box.X, 0);
    box.X = 90;
    box.FloatingContent_ManipulationCompleted();
    EXPECT_DOUBLE_EQ(box.X, 60);
    EXPECT_EQ(box.pos(), QPointF(60, 0));

    Box unbounded;
    unbounded.SetBox(1e6, 1e6, 10, 10);
    unbounded.FloatingContent_ManipulationCompleted();
    EXPECT_DOUBLE_EQ(unbounded.X, 1e6);
}

TEST(FloatingContent, ResizesByItsEdgesDownToTwentyPixels)
{
    Box box;
    box.ResizableBorder = true;
    box.SetBox(10, 10, 100, 60);
    // The point lies 3 inside both the left and the top edge, near enough to take the corner. The
    // next press, in the middle, must undo both the cursor and IsResizable.
    box.FloatingContent_PointerPressed({13, 13});
    EXPECT_EQ(box.DefaultCursor, Qt::SizeFDiagCursor);
    EXPECT_TRUE(box.IsResizable);
    box.FloatingContent_PointerReleased();
    box.FloatingContent_PointerPressed({60, 40});
    EXPECT_EQ(box.DefaultCursor, Qt::ArrowCursor);
    EXPECT_FALSE(box.IsResizable);

    box.FloatingContent_PointerPressed({60, 68});
    EXPECT_EQ(box.DefaultCursor, Qt::SizeVerCursor);
    // The press was 2 above the bottom edge at 70. Following the pointer up by 68 would give 60 -
    // 68 = -8, so the height stops at 20.
    box.FloatingContent_PointerMoved({60, 0});
    EXPECT_DOUBLE_EQ(box.V, 20);

    box.FloatingContent_PointerReleased();
    box.SetBox(10, 10, 100, 30);
    box.FloatingContent_PointerPressed({60, 12});
    // Moving the top edge down by 13 would leave 30 - 13 = 17. The step is refused whole, not cut
    // to the 10 that would still fit, so neither the height nor the top changes.
    box.FloatingContent_PointerMoved({60, 25});
    EXPECT_DOUBLE_EQ(box.V, 30) << "the top edge stops before the side would fall below 20";
    EXPECT_DOUBLE_EQ(box.Y, 10);

    // The lower left corner of a box at the left edge, dragged out to the left and down: it grows only in height,
    // and those who follow the box hear of it.
    box.FloatingContent_PointerReleased();
    box.SetBox(0, 10, 100, 30);
    int changes = 0;
    // Connected after SetBox, so the count covers just the press and the move below.
    QObject::connect(&box, &FloatingContent::BoxChanged, [&] { ++changes; });
    box.FloatingContent_PointerPressed({3, 38});
    EXPECT_EQ(box.DefaultCursor, Qt::SizeBDiagCursor);
    // The pointer goes 8 left and 10 down: the height grows from 30 to 40, and a single signal
    // reports the step.
    box.FloatingContent_PointerMoved({-5, 48});
    EXPECT_DOUBLE_EQ(box.V, 40);
    EXPECT_DOUBLE_EQ(box.H, 100);
    EXPECT_DOUBLE_EQ(box.X, 0);
    EXPECT_EQ(changes, 1);
}

TEST(LinkElement, JoinsTheNearestEdgesAndFollowsABox)
{
    QGraphicsScene scene;
    auto* from = new Box();
    auto* to = new Box();
    from->SetBox(0, 0, 40, 20);
    to->SetBox(100, 0, 40, 20);
    auto* arrow = new PlainLink(from, to, 2);
    // The scene takes ownership of the three items and deletes those still in it at the end, which
    // is why they are created with new.
    scene.addItem(from);
    scene.addItem(to);
    scene.addItem(arrow);
    arrow->Follow(*from, *to);
    EXPECT_EQ(arrow->Start(), QPointF(40, 10));
    EXPECT_DOUBLE_EQ(arrow->Angle(), 0);
    // Drawn along the x axis from its start: the line ends on the destination's left edge.
    EXPECT_DOUBLE_EQ(arrow->ArrowPath().elementAt(1).x, 100);
    EXPECT_DOUBLE_EQ(arrow->ArrowPath().elementAt(1).y, 10);

    to->SetBox(100, 100, 40, 20);
    // The source's right midpoint to the destination's left midpoint is the shortest of the sixteen.
    EXPECT_EQ(arrow->Start(), QPointF(40, 10));
    // The chosen pair is 60 across and 100 down, about 116.6 long; right midpoint to top midpoint
    // would be about 120.4. The point (70, 60) tested next is the middle of that line.
    EXPECT_DOUBLE_EQ(arrow->Angle(), ArrowAngle({40, 10}, {100, 110}));
    EXPECT_TRUE(arrow->shape().contains(QPointF(70, 60)));

    // Deleting an item takes it out of its scene, so the scene will not delete it again. Moving
    // the other box afterwards must not make the arrow reach for the deleted end.
    delete to;
    from->SetBox(5, 0, 40, 20);
    SUCCEED() << "a deleted end leaves the arrow as it was";
}

TEST(LinkElement, TurnsDashesAndWaitsForSizes)
{
    PlainLink arrow(2);
    // The source has no width, so the arrow draws nothing even once the destination has a full
    // size.
    arrow.SetSourceSize(0, 0, 0, 10);
    arrow.SetDestinationSize(50, 0, 10, 10);
    EXPECT_TRUE(arrow.ArrowPath().isEmpty());

    EXPECT_DOUBLE_EQ(ArrowAngle({0, 0}, {0, 10}), 90);
    // Angles are in degrees, positive downwards. Straight left comes out as -180, not as the 180
    // that atan2 gives for these values.
    EXPECT_DOUBLE_EQ(ArrowAngle({0, 0}, {-10, 0}), -180);
    EXPECT_DOUBLE_EQ(ArrowAngle({0, 0}, {0, -10}), -90);

    arrow.useBrokenLine = true;
    arrow.DrawLink({0, 0}, {100, 0});
    const QPainterPath& path = arrow.ArrowPath();
    // Dashes are one unit long with gaps of one: 1 to 2, 3 to 4, up to 99 to 100. Two elements for
    // each of the 50 dashes make the 100 needed before the indexes below can be read.
    ASSERT_GE(path.elementCount(), 100);
    EXPECT_DOUBLE_EQ(path.elementAt(0).x, 1);
    EXPECT_DOUBLE_EQ(path.elementAt(1).x, 2);
    EXPECT_DOUBLE_EQ(path.elementAt(98).x, 99);
    EXPECT_DOUBLE_EQ(path.elementAt(99).x, 100);

    // Of equally short candidates the first wins: destination top before the others.
    const auto line = AbstractLinkElement::GetShortestLine({{0, 0, 1, 0}, {0, 0, 0, 1}});
    EXPECT_DOUBLE_EQ(line.PX2, 1);
}

TEST(FlowLinkElement, DrawsOnceOnTheSceneAndNeverToItself)
{
    QGraphicsScene scene;
    // The boxes live on the stack and stay out of the scene, which would otherwise delete them.
    // Being declared after it, they are destroyed first, so the arrows outlive their ends.
    Box a;
    Box b;
    a.SetBox(0, 0, 20, 20);
    b.SetBox(100, 0, 20, 20);
    auto* arrow = new FlowArrow(&a, &b);
    scene.addItem(arrow);
    ASSERT_EQ(arrow->GetPolyline().size(), 6);
    // Flow arrows run between centres, not edges: the tip is the middle of the second box, 100 +
    // 10. Point 1 lies 20 behind it on the same line.
    EXPECT_EQ(arrow->GetPolyline()[3], QPointF(110, 10));
    EXPECT_EQ(arrow->GetPolyline()[1], QPointF(90, 10));
    EXPECT_EQ(arrow->LineColor, QColor(0xFF, 0xA5, 0x00));

    auto* self = new FlowArrow(&a, &b);
    self->same = true;
    scene.addItem(self);
    EXPECT_TRUE(self->GetPolyline().isEmpty());
}

} // namespace
} // namespace quorvik::app
