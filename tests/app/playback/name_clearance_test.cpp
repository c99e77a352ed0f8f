#include "app/playback/name_clearance.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::NameClearance::GAP;

TEST(NameClearance, TheCountTakesACornerTheNameLeavesFreeElseStandsBesideTheBox)
{
    const QSizeF count(14, 24);
    struct Case
    {
        const char* what;
        QRectF box;
        QRectF name;
        QRectF expected;
    };
    const Case cases[] = {
        // A large box with its name in the middle: the upper right corner, as always.
        {"large", {0, 0, 120, 90}, {20, 35, 80, 20}, {106, 0, 14, 24}},
        // The name moved to the top of the box by a port: the lower right corner.
        {"name on top", {0, 0, 120, 60}, {20, 0, 100, 20}, {106, 36, 14, 24}},
        // A small box that its name fills: beside the box, level with its top.
        {"small", {0, 0, 40, 40}, {5, 10, 30, 20}, {40 + GAP, 0, 14, 24}},
        // A name wider than the box: beside the name too.
        {"wide name", {0, 0, 40, 40}, {-20, 10, 80, 20}, {60 + GAP, 0, 14, 24}},
        // A name above the box leaves the box's corner free.
        {"name above", {0, 0, 40, 40}, {-10, -22, 60, 20}, {26, 0, 14, 24}},
        // A name that comes within a gap of the corner takes it from the count.
        {"name close above", {0, 0, 40, 40}, {-10, -20, 60, 20}, {26, 16, 14, 24}},
    };
    const QRectF floor(-200, -200, 600, 600);
    for (const Case& c : cases) {
        const QRectF placed = app::NameClearance::PlaceCount(count, QMarginsF(), c.box, c.name, {}, floor);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_FALSE(placed.intersects(c.name)) << c.what;
    }
    // Only the ink of the figures must stay clear: a name whose line reaches into the blank under them leaves
    // the count in its corner.
    const QMarginsF blank(2, 4, 3, 5);
    EXPECT_EQ(app::NameClearance::PlaceCount(count, blank, {0, 0, 120, 90}, {20, 21, 100, 20}, {}, floor),
              QRectF(106, 0, 14, 24));
    EXPECT_EQ(app::NameClearance::PlaceCount(count, blank, {0, 0, 120, 90}, {20, 18, 100, 20}, {}, floor),
              QRectF(106, 66, 14, 24));
    // A port's glyph on the corner, and another beside the box: the count goes on past both.
    const std::vector<QRectF> glyphs{{50, -5, 30, 10}, {38, 0, 6, 40}};
    EXPECT_EQ(app::NameClearance::PlaceCount(count, QMarginsF(), {0, 0, 40, 40}, {5, 25, 30, 15}, glyphs, floor),
              QRectF(80 + GAP, 0, 14, 24));
    // A small box at the floor's right edge: left of the box, and of the name where that reaches out of it, so
    // that the count stays on the floor; with no room there either, right of the box as before.
    EXPECT_EQ(
        app::NameClearance::PlaceCount(count, QMarginsF(), {100, 0, 40, 40}, {105, 10, 30, 20}, {}, {0, 0, 141, 100}),
        QRectF(100 - GAP - 14, 0, 14, 24));
    EXPECT_EQ(
        app::NameClearance::PlaceCount(count, QMarginsF(), {100, 0, 40, 40}, {90, 10, 60, 20}, {}, {0, 0, 141, 100}),
        QRectF(90 - GAP - 14, 0, 14, 24));
    EXPECT_EQ(app::NameClearance::PlaceCount(count, QMarginsF(), {0, 0, 40, 40}, {5, 10, 30, 20}, {}, {0, 0, 41, 41}),
              QRectF(40 + GAP, 0, 14, 24));
}

TEST(NameClearance, AnIconOnAStationMakesWayForItsName)
{
    struct Case
    {
        const char* what;
        QRectF icon;
        QRectF box;
        QPointF expected;
        QRectF floor = {-200, -200, 600, 600};
    };
    const QRectF name(10, 40, 100, 20);
    const Case cases[] = {
        {"clear of the name", {0, 0, 20, 20}, {0, 0, 120, 100}, {}},
        {"under the name", {50, 45, 20, 20}, {0, 0, 120, 100}, {0, 60 + GAP - 45}},
        {"over it, where there is no room under it", {50, 45, 20, 20}, {0, 0, 120, 70}, {0, 40 - GAP - 65}},
        {"beside it, where the box is as high as the name", {50, 40, 5, 20}, {0, 40, 120, 20}, {110 + GAP - 50, 0}},
        {"over the box, where the box has no room at all", {50, 40, 20, 20}, {10, 40, 100, 20}, {0, 40 - GAP - 60}},
        // A box at the floor's top edge: under the box, so that the icon stays on the floor.
        {"under the box, where over it is off the floor",
         {50, 40, 20, 20},
         {10, 40, 100, 20},
         {0, 60 + GAP - 40},
         {0, 30, 300, 300}},
        // A box as high as the floor: the icon stays where it stands rather than leave the floor.
        {"where it stands, where the floor has no room", {50, 40, 20, 20}, {10, 40, 100, 20}, {}, {0, 40, 300, 20}},
        // An asset passing by the station is not moved.
        {"passing by", {110, 45, 20, 20}, {0, 0, 100, 100}, {}},
    };
    for (const Case& c : cases) {
        const QPointF move = app::NameClearance::MoveIcon(c.icon, c.box, name, c.floor);
        EXPECT_EQ(move, c.expected) << c.what;
        if (c.box.contains(c.icon.center()) && move != QPointF()) {
            EXPECT_FALSE(c.icon.translated(move).intersects(name)) << c.what;
        }
    }
}

} // namespace
} // namespace quorvik::testing
