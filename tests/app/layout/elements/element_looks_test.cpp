/*
 * Checks how stations, ports, nodes, arcs, spaces and station arrows are placed, painted and
 * operated on the layout floor. A test usually fills the hall model first, calls Open() to show
 * it, and then looks up the element of a model object through the pane by the object's address.
 * Expectations read the element's geometry, the painted pixels or the model after a menu entry or
 * a drag. Positions in the model are in cells and those on the floor in pixels, 20 to a cell.
 * Questions to the user go to Desktop(), which records them and gives the answers a test has
 * queued.
 */
#include "app/controls/outline_text_block.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/space_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/elements/station_link_element.h"
#include "views_fixture.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

namespace quorvik::app {
namespace {

using quorvik::testing::Named;

// Each channel may differ by 8, which leaves room for blending and rounding in the painted
// picture. Alpha is not compared.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// ---- Stations

TEST_F(ElementViews, AStationShowsItsDescriptionOrItsNameInTheLayoutsFontSize)
{
    models::Station& plain = AddStation("Saw", 1, 1, 3, 2);
    models::Station& described = AddStation("Drill", 6, 1, 3, 2);
    described.SetDesc("Pillar drill");
    models::Station& blank = AddStation("Press", 11, 1, 3, 2);
    blank.SetDesc("");
    // Set before Open(), so that the labels are built with this factor from the start. Tests that
    // change it later have to reload the pane.
    hall.Extended()["fontHeight"] = 1.5;
    Open();
    EXPECT_EQ(pane->GetStationElement(&plain)->DisplayName()->Text(), QStringLiteral("Saw"));
    EXPECT_EQ(pane->GetStationElement(&described)->DisplayName()->Text(), QStringLiteral("Pillar drill"));
    EXPECT_EQ(pane->GetStationElement(&blank)->DisplayName()->Text(), QString());
    EXPECT_EQ(pane->GetStationElement(&plain)->DisplayName()->FontSize(), 18);
}

// The label shows the description where there is one, and the corner then carries the name. The
// name is cut to the width of the box, but the part that remains must still be its beginning.
TEST_F(ElementViews, ANameInTheCornerWiderThanItsBoxEndsInAnEllipsis)
{
    // Boxes of two cells, 40 pixels wide: the long name needs three times the room, the short one a third of it.
    models::Station& booth = AddStation("Welding_booth_north", 1, 1, 2, 2);
    booth.SetDesc("Booth");
    models::Station& saw = AddStation("Saw", 6, 1, 2, 2);
    saw.SetDesc("Band saw");
    models::Station& plain = AddStation("Drill", 11, 1, 2, 2);
    Open();

    const QString shown = pane->GetStationElement(&booth)->CornerName();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Without this an ellipsis alone would pass: cutting it off leaves an empty text, and any name
    // starts with that.
    EXPECT_GT(shown.size(), 1);
    EXPECT_TRUE(QStringLiteral("Welding_booth_north").startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_EQ(pane->GetStationElement(&saw)->CornerName(), QStringLiteral("Saw"));
    // The label shows the name itself: the corner shows nothing.
    EXPECT_EQ(pane->GetStationElement(&plain)->CornerName(), QString());
}

TEST_F(ElementViews, ANameWiderThanItsStationIsBrokenIntoLinesWhereTheyFitInTheBox)
{
    models::Station& booth = AddStation("Welding booth", 2, 3, 3, 3);
    models::Station& low = AddStation("Welding booth", 8, 3, 3, 1);
    models::Station& oneWord = AddStation("Electroplating", 14, 3, 2, 3);
    models::Station& wide = AddStation("Welding booth", 20, 3, 8, 3);
    // Its longest word as wide as the box with its outline.
    models::Station& press = AddStation("Eccentric press", 40, 3, 3, 3);
    // The same station with a glyph across its middle, where the lines would stand.
    models::Station& crowded = AddStation("Welding booth", 30, 3, 3, 3);
    // A port's position counts in cells from the station's top left corner. Here -1 is the column
    // just left of the box and 3, the station's width, the column just right of it. Row 1 is the
    // middle one of three.
    AddPort(crowded, "In", -1, 1);
    AddPort(crowded, "Out", 3, 1);
    Open();

    const auto lines = [&](const models::Station& station) {
        return pane->GetStationElement(&station)->DisplayName()->LineCount();
    };
    const StationElement& box = *pane->GetStationElement(&booth);
    // The label's bounds are in its own coordinates. Mapped to the station's they can be compared
    // with the box, which runs from 0, 0 to H, V.
    const QRectF name = box.DisplayName()->mapRectToParent(box.DisplayName()->boundingRect());
    EXPECT_EQ(lines(booth), 2);
    EXPECT_TRUE(QRectF(0, 0, box.H, box.V).contains(name)) << name.width() << " " << name.height();
    const StationElement& pressBox = *pane->GetStationElement(&press);
    // Measures the painted letters instead of the label's bounds, because this name leaves next to
    // no room at the sides.
    const QRectF ink = pressBox.DisplayName()->mapRectToParent(pressBox.DisplayName()->InkRect());
    EXPECT_EQ(lines(press), 2);
    EXPECT_TRUE(QRectF(0, 0, pressBox.H, pressBox.V).contains(ink)) << ink.left() << " " << ink.right();
    // Too low for two lines, one word longer than the box, a box wide enough, glyphs in the way: one line.
    for (const models::Station* station : {&low, &oneWord, &wide, &crowded})
        EXPECT_EQ(lines(*station), 1) << station->X();
}

TEST_F(ElementViews, AStationsNameMakesWayForItsPortsAndComesBackWhenTheyGo)
{
    // Names wider than their stations of two cells square, which glyphs on the sides would cross in the middle.
    models::Station& bare = AddStation("Pie oven", 2, 3, 2, 2);
    models::Station& low = AddStation("Pie oven", 8, 3, 2, 2);
    // Column 2 is just right of the two cells and row 1 is the lower one, so this glyph stands
    // beside the lower half of the box. The port of the next station, in row 0, stands beside the
    // upper half.
    models::Port& lowExit = AddPort(low, "Oven exit", 2, 1);
    models::Station& high = AddStation("Pie oven", 14, 3, 2, 2);
    AddPort(high, "Out", 2, 0);
    models::Station& both = AddStation("Pie oven", 20, 3, 2, 2);
    AddPort(both, "In", -1, 0);
    AddPort(both, "Out", 2, 1);
    AddPort(both, "Top", 0.5, -1);
    Open();

    // Name and box are both taken to scene coordinates, since labels, stations and ports each
    // measure from their own origin.
    const auto nameOf = [&](const models::Station& station) {
        const StationElement* box = pane->GetStationElement(&station);
        return box->mapRectToScene(box->DisplayName()->mapRectToParent(box->DisplayName()->boundingRect()));
    };
    const auto boxOf = [&](const models::Station& station) {
        const StationElement* box = pane->GetStationElement(&station);
        return box->mapRectToScene(box->boundingRect());
    };
    // A port's bounds also hold its written name, so the station's name has to keep clear of the
    // port's text as well as of its glyph.
    const auto clearOfPorts = [&](const models::Station& station) {
        const QRectF name = nameOf(station);
        return std::ranges::none_of(pane->GetPortElements(pane->GetStationElement(&station)), [&](PortElement* port) {
            return port->mapRectToScene(port->boundingRect()).intersects(name);
        });
    };

    // Without ports the name stands in the middle of the box.
    EXPECT_NEAR(nameOf(bare).center().y(), boxOf(bare).center().y(), 0.5);
    // A glyph over the lower half sends it above the box, one over the upper half to the bottom of the box, and
    // glyphs on both sides and the top above the top glyph.
    for (const models::Station* station : {&low, &high, &both}) {
        SCOPED_TRACE(pane->GetStationElement(station)->X);
        EXPECT_TRUE(clearOfPorts(*station));
    }
    // The y axis points down, so a bottom edge no greater than the box's top means that the name
    // stands above the box.
    EXPECT_LE(nameOf(low).bottom(), boxOf(low).top());
    EXPECT_NEAR(nameOf(high).bottom(), boxOf(high).bottom(), 0.5);
    EXPECT_LT(nameOf(both).bottom(), boxOf(both).top());

    // Nothing reloads the pane after this: deleting the port must itself bring the station's name
    // back to the middle.
    pane->DeletePort(low, lowExit);
    EXPECT_NEAR(nameOf(low).center().y(), boxOf(low).center().y(), 0.5);
}

TEST_F(ElementViews, AStationsNameThatMakesWayStaysOnTheFloorAtItsEdges)
{
    // Names wider than their stations, pushed out of the box by glyphs on both sides and the top.
    const auto crowded = [&](double x, double y) -> models::Station& {
        // The lambda states its return type because the pane finds elements by the address of the
        // model object. A deduced type would return a copy, whose address belongs to no element.
        models::Station& station = AddStation("Curing press number four", x, y, 2, 2);
        AddPort(station, "In", -1, 0);
        AddPort(station, "Out", 2, 1);
        AddPort(station, "Top", 0.5, -1);
        return station;
    };
    // Three stations touch an edge of the floor: the top at y 0, the left at x 0 and the right at
    // x 48, where two cells end at 50. The fourth stands well inside for comparison.
    models::Station& atTop = crowded(20, 0);
    models::Station& atLeft = crowded(0, 20);
    models::Station& atRight = crowded(48, 30);
    models::Station& inside = crowded(20, 20);
    Open();

    const QRectF floor(0, 0, pane->GridSize_W, pane->GridSize_H);
    for (const models::Station* station : {&atTop, &atLeft, &atRight, &inside}) {
        SCOPED_TRACE(station->X());
        const StationElement& box = *pane->GetStationElement(station);
        const QRectF name = box.mapRectToScene(box.DisplayName()->mapRectToParent(box.DisplayName()->boundingRect()));
        EXPECT_TRUE(floor.contains(name));
        // Moving a name back onto the floor must not push it over a glyph, so both conditions are
        // checked for the same position.
        EXPECT_TRUE(std::ranges::none_of(pane->GetPortElements(&box), [&](const PortElement* port) {
            return port->mapRectToScene(port->boundingRect()).intersects(name);
        }));
        const QRectF outline = box.mapRectToScene(QRectF(0, 0, box.H, box.V));
        // Above the station, as everywhere, except at the top edge, where it stands below.
        if (station == &atTop)
            EXPECT_GE(name.top(), outline.bottom());
        else
            EXPECT_LE(name.bottom(), outline.top());
    }
}

TEST_F(ElementViews, AStationsMenuListsItsLinksAndOpensOnlyWebAddresses)
{
    models::Station& station = AddStation("Saw", 1, 1, 4, 3);
    const auto manual = station.Hyperlinks().AddNew();
    manual->Name = "Manual & specs";
    manual->Href = "https://example.com/saw";
    const auto empty = station.Hyperlinks().AddNew();
    empty->Name = "";
    empty->Href = "";
    const auto local = station.Hyperlinks().AddNew();
    local->Name = "Local";
    local->Href = "file:///etc/passwd";
    Open();

    // The station covers the floor from 20, 20 to 100, 80, so this point lies inside its box.
    QMenu* menu = OpenMenu({50, 40});
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // EntriesOf writes a separator as "-", and separators count in actions() too. The three links
    // are therefore actions 4, 5 and 6. The ampersand in the first name is doubled, because Qt
    // takes a single one in a menu text as the mark of a shortcut letter.
    EXPECT_EQ(EntriesOf(menu),
              (QStringList{Texts::Get("StationBorder__CreatePort"), "-", Texts::Get("StationBorder__DeleteStation"),
                           "-", "Manual && specs", "", "Local", Texts::Get("StationBorder__EditHyperlink")}));
    EXPECT_TRUE(actions[4]->isEnabled());
    EXPECT_FALSE(actions[5]->isEnabled());
    // Both entries are triggered, but a single address may reach the desktop. The entry with the
    // file address is listed and still opens nothing.
    actions[4]->trigger();
    actions[6]->trigger();
    ASSERT_EQ(Desktop().openedUrls.size(), 1);
    EXPECT_EQ(Desktop().openedUrls[0], QUrl("https://example.com/saw"));
}

TEST_F(ElementViews, AStationWithoutPortsIsDeletedAtOnceAndOneWithPortsAfterAQuestion)
{
    AddStation("Bare", 1, 1, 3, 2);
    models::Station& fitted = AddStation("Fitted", 6, 1, 3, 2);
    AddPort(fitted, "P", 1, -1);
    Open();
    RunMenuEntry({40, 30}, "StationBorder__DeleteStation");
    EXPECT_TRUE(Desktop().asked.isEmpty());
    ASSERT_EQ(hall.Stations().Count(), 1);

    // The answer is queued before the entry runs, because the question comes up and is answered
    // while RunMenuEntry is still at work.
    Desktop().answers.enqueue(MessageBox::Button::Close);
    RunMenuEntry({150, 30}, "StationBorder__DeleteStation");
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(hall.Stations().Count(), 1);
    // Enter, pressed out of habit, keeps it too.
    Desktop().pressEnter = true;
    RunMenuEntry({150, 30}, "StationBorder__DeleteStation");
    Desktop().pressEnter = false;
    // The list of questions grows through the whole test, so 2 means that the Enter key answered a
    // new question and that the entry did not simply do nothing.
    ASSERT_EQ(Desktop().asked.size(), 2);
    EXPECT_EQ(hall.Stations().Count(), 1);
    Desktop().answers.enqueue(MessageBox::Button::Primary);
    RunMenuEntry({150, 30}, "StationBorder__DeleteStation");
    EXPECT_TRUE(hall.Stations().IsEmpty());
}

TEST_F(ElementViews, TheInformationLineForgetsAStationOrANodeDeletedUnderThePointer)
{
    AddStation("Bare", 1, 1, 3, 2);
    AddNode("B", 8, 2);
    Open();
    // The pointer stays where the element was: no leaving ever tells the line that it has gone.
    MoveOnFloor({40, 30});
    // Makes sure that the line showed the station at all. Otherwise the empty text expected after
    // the deletion would prove nothing.
    ASSERT_TRUE(Named<QLabel>(pane, "ElementInfo")->text().contains(QStringLiteral("Bare")));
    RunMenuEntry({40, 30}, "StationBorder__DeleteStation");
    ASSERT_TRUE(hall.Stations().IsEmpty());
    EXPECT_EQ(Named<QLabel>(pane, "ElementInfo")->text(), QString());

    // The middle of the node's cell: 8.5 × 20 = 170 and 2.5 × 20 = 50.
    MoveOnFloor({170, 50});
    ASSERT_TRUE(Named<QLabel>(pane, "ElementInfo")->text().contains(QStringLiteral("(B)")));
    RunMenuEntry({170, 50}, "NodeEllipse__DeleteNode");
    ASSERT_TRUE(hall.Nodes().IsEmpty());
    EXPECT_EQ(Named<QLabel>(pane, "ElementInfo")->text(), QString());
}

TEST_F(ElementViews, AHighlightGivesWayToTheStationsCurrentColour)
{
    models::Station& station = AddStation("Saw", 1, 1, 4, 3);
    // The four numbers are alpha, red, green and blue, so this is an opaque blue.
    station.SetColor("255,0,0,255");
    Open();
    StationElement* box = pane->GetStationElement(&station);
    box->SetIsHighlight(true);
    // The box covers 20, 20 to 100, 80. This point is close to its lower left corner, away from
    // the name in the middle, so the fill is what gets measured.
    EXPECT_TRUE(near(ColorAt({30, 72}), Qt::red));
    // Changed in the model while the highlight is on. An element that put back a colour remembered
    // from before the highlight would show blue below and fail.
    station.SetColor("255,0,255,0");
    box->SetIsHighlight(false);
    EXPECT_TRUE(near(ColorAt({30, 72}), Qt::green));
    // A redraw shows the station's colour, though the flag stays.
    box->SetIsHighlight(true);
    box->Redraw_ElementInfo();
    EXPECT_TRUE(box->IsHighlight());
    EXPECT_TRUE(near(ColorAt({30, 72}), Qt::green));
}

// ---- Ports

TEST_F(ElementViews, APortGlyphSitsAcrossItsStationsOutline)
{
    models::Station& station = AddStation("S", 3, 2, 4, 2);
    models::Port& top = AddPort(station, "T", 1, -1);
    models::Port& left = AddPort(station, "L", -1, 1);
    Open();
    const PortElement* glyph = pane->GetPortElement(&top);
    EXPECT_DOUBLE_EQ(glyph->ViewX, 4);
    // The glyph is 12 pixels high and must lie half above the outline, which is 6 pixels or 0.3 of
    // a cell: 2 - 0.3 = 1.7, or 34 pixels. It then reaches from 34 to 46, with the station's top
    // edge at 40 in its middle.
    EXPECT_DOUBLE_EQ(glyph->ViewY, 1.7);
    EXPECT_EQ(glyph->Direction, PortDirection::TOP);
    EXPECT_DOUBLE_EQ(glyph->X, 80);
    EXPECT_DOUBLE_EQ(glyph->Y, 34);
    EXPECT_DOUBLE_EQ(glyph->H, 20);
    EXPECT_DOUBLE_EQ(glyph->V, 12);
    const PortElement* side = pane->GetPortElement(&left);
    EXPECT_EQ(side->Direction, PortDirection::LEFT);
    // On the left side the glyph is turned, so its width is the 12. Its centre lies on the
    // station's left edge at 3 × 20 = 60, and halfway down row 1 at (2 + 1.5) × 20 = 70.
    EXPECT_DOUBLE_EQ(side->X + side->H / 2, 60);
    EXPECT_DOUBLE_EQ(side->Y + side->V / 2, 70);
    EXPECT_DOUBLE_EQ(side->H, 12);

    // Twice the display factor doubles the glyph about the same centre.
    hall.Extended()["fontHeight"] = 2;
    pane->Reload(false);
    Settle();
    // Looked up again, because the pointer from before the reload need not belong to the element
    // now shown.
    glyph = pane->GetPortElement(&top);
    EXPECT_DOUBLE_EQ(glyph->H, 40);
    EXPECT_DOUBLE_EQ(glyph->V, 24);
    // The centre was at 80 + 20 / 2 = 90 and 34 + 12 / 2 = 40 before, and must not move when the
    // glyph grows.
    EXPECT_DOUBLE_EQ(glyph->X + glyph->H / 2, 90);
    EXPECT_DOUBLE_EQ(glyph->Y + glyph->V / 2, 40);
}

TEST_F(ElementViews, APortsBoundsHoldItsNameAsPaintedOnEverySideAndAfterARename)
{
    // Names far longer than the glyph, on the top and bottom (read across) and on the sides (turned upright).
    models::Station& station = AddStation("S", 6, 6, 4, 4);
    const std::vector<models::Port*> ports{
        &AddPort(station, "Top entry of the oven", 1, -1), &AddPort(station, "Bottom exit of the oven", 1, 4),
        &AddPort(station, "Left entry of the oven", -1, 1), &AddPort(station, "Right exit of the oven", 4, 1)};
    Open();
    const auto paintedOutside = [](PortElement& glyph) {
        // Paints the glyph alone with room all round, and looks for ink beyond its bounds.
        const QRectF bounds = glyph.boundingRect();
        // Puts the top left corner of the bounds at 40, 40 of the image. With 80 added to both
        // sizes, about 40 pixels remain free on every side for stray ink.
        const QPointF offset = QPointF(40, 40) - bounds.topLeft();
        QImage image((bounds.size() + QSizeF(80, 80)).toSize(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(offset);
        glyph.paint(&painter, nullptr, nullptr);
        painter.end();
        // toAlignedRect rounds outwards, so a pixel that the bounds cover in part counts as
        // inside.
        const QRect inside = bounds.translated(offset).toAlignedRect();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!inside.contains(x, y) && qAlpha(image.pixel(x, y)) != 0)
                    return true;
        return false;
    };
    for (models::Port* port : ports) {
        PortElement& glyph = *pane->GetPortElement(port);
        SCOPED_TRACE(port->Name().value_or(""));
        const QRectF name = glyph.NameRect();
        // Shows that the name really sticks out of its glyph, across or upright, by more than 10
        // pixels. With names that fit, the checks below would pass without testing anything.
        EXPECT_GT(std::max(name.width() - glyph.H, name.height() - glyph.V), 10);
        EXPECT_TRUE(glyph.boundingRect().contains(name));
        EXPECT_FALSE(paintedOutside(glyph));
        glyph.SetIsSelect(true);
        EXPECT_FALSE(paintedOutside(glyph));
        glyph.SetIsSelect(false);

        // The model's name is changed without telling the glyph. Redraw_ElementInfo has to take up
        // the longer name and widen the bounds with it, or the new end would be painted outside
        // them.
        port->SetName(port->Name().value_or("") + " and the belt beyond it");
        glyph.Redraw_ElementInfo();
        EXPECT_TRUE(glyph.boundingRect().contains(glyph.NameRect()));
        EXPECT_FALSE(paintedOutside(glyph));
    }
}

TEST_F(ElementViews, APortsNameAtTheFloorsEdgeStaysOnTheFloorAndCentresAgainInside)
{
    // Stations in the corners of a floor of 1000 x 1000 pixels, each with a long-named port on the side at the edge
    // or in the corner, where a centred name would reach past the floor.
    const QRectF floor(0, 0, 1000, 1000);
    models::Station& topLeft = AddStation("A", 0, 0, 2, 2);
    models::Station& bottomRight = AddStation("B", 48, 48, 2, 2);
    const std::vector<models::Port*> ports{
        &AddPort(topLeft, "Entry of the saw from the store", 0, -1),
        &AddPort(topLeft, "Entry of the saw from the yard", -1, 0),
        &AddPort(bottomRight, "Exit of the drill to the belt", 1, 2),
        &AddPort(bottomRight, "Exit of the drill to the dock", 2, 1),
    };
    Open();
    // The ports alone: a station's name, which makes way for them, may stand off the floor, which the scene takes in.
    for (models::Station* station : {&topLeft, &bottomRight})
        pane->GetStationElement(station)->hide();
    // 1200 is the floor's 1000 pixels and the margin of 100 on both sides, so the scene is painted
    // at its own size and one pixel of the image is one of the floor.
    QImage image(1200, 1200, QImage::Format_ARGB32);
    const auto inkOffTheFloor = [&] {
        // The scene as painted, floor and a margin of 100 pixels all round.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        pane->Scene->render(&painter, QRectF(0, 0, 1200, 1200), floor.adjusted(-100, -100, 100, 100));
        painter.end();
        // Only the glyphs themselves, which sit across the stations' outlines, reach past the floor.
        QRegion allowed(floor.translated(100, 100).toAlignedRect());
        for (models::Port* port : ports) {
            const PortElement& glyph = *pane->GetPortElement(port);
            allowed += glyph.mapRectToScene(QRectF(0, 0, glyph.H, glyph.V)).translated(100, 100).toAlignedRect();
        }
        // Counts the painted pixels outside the allowed region. A failure then also shows how much
        // ink went astray.
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += !allowed.contains(QPoint(x, y)) && qAlpha(image.pixel(x, y)) != 0;
        return ink;
    };
    for (models::Port* port : ports) {
        SCOPED_TRACE(port->Name().value_or(""));
        PortElement& glyph = *pane->GetPortElement(port);
        const QRectF name = glyph.mapRectToScene(glyph.NameRect());
        EXPECT_TRUE(floor.contains(name));
        EXPECT_TRUE(glyph.boundingRect().contains(glyph.NameRect()));
        // Still written over its glyph.
        EXPECT_TRUE(name.intersects(glyph.mapRectToScene(QRectF(0, 0, glyph.H, glyph.V))));
        // Makes sure that the name is long enough to leave the floor if it were centred: it is
        // longer than 100 pixels in one direction, while its glyph stands right at the edge.
        EXPECT_GT(std::max(name.width(), name.height()), 100);
        // Moved in, it may run over the glyph beside it, and is drawn above it.
        EXPECT_GT(glyph.zValue(), 0);
    }
    EXPECT_EQ(inkOffTheFloor(), 0);
    for (models::Port* port : ports)
        pane->GetPortElement(port)->SetIsSelect(true);
    EXPECT_EQ(inkOffTheFloor(), 0);

    // Moved into the middle, a name is centred on its glyph again.
    for (models::Port* port : ports) {
        PortElement& glyph = *pane->GetPortElement(port);
        // The floor is 50 cells wide, so 25 is its middle. A port near 0 moves 20 cells on and one
        // near 50 moves 20 back, which leaves more than enough room around each for a centred
        // name.
        glyph.SetPortByViewXY(glyph.ViewX < 25 ? glyph.ViewX + 20 : glyph.ViewX - 20,
                              glyph.ViewY < 25 ? glyph.ViewY + 20 : glyph.ViewY - 20, pane->PixelScale);
        EXPECT_NEAR(glyph.NameRect().center().x(), glyph.H / 2, 0.01);
        EXPECT_NEAR(glyph.NameRect().center().y(), glyph.V / 2, 0.01);
        // Once the name no longer has to give way, the glyph goes back to the common drawing level
        // too.
        EXPECT_EQ(glyph.zValue(), 0);
    }
}

TEST_F(ElementViews, APortShowsItsOwnColourAgainAfterASelection)
{
    models::Station& station = AddStation("S", 3, 2, 4, 2);
    models::Port& port = AddPort(station, "P", 1, -1);
    port.SetColor("255,0,0,255");
    Open();
    PortElement* glyph = pane->GetPortElement(&port);
    // A port without arcs is filled faintly, and its blue would mix with what lies behind it. At
    // full opacity the pixel can be compared with pure blue.
    glyph->ReloadPortGridOpacity(1.0);
    // Two pixels in from the glyph's corner, so that the fill is measured and not the letter in
    // the middle.
    const QPointF corner(glyph->X + 2, glyph->Y + 2);
    glyph->SetIsSelect(true);
    EXPECT_TRUE(near(ColorAt(corner), Qt::white));
    glyph->SetIsSelect(false);
    EXPECT_TRUE(near(ColorAt(corner), Qt::blue));
}

TEST_F(ElementViews, APortsFillIsFaintUntilItHasAnArcOrALink)
{
    models::Station& station = AddStation("S", 3, 4, 4, 2);
    models::Port& alone = AddPort(station, "A", 0, -1);
    models::Port& starting = AddPort(station, "B", 2, -1);
    models::Port& ending = AddPort(station, "C", 4, 1);
    models::Node& node = AddNode("N", 12, 5);
    AddArc(starting, node, "AR1");
    // An arc is kept by the element it starts from, so this one is in the node's list and not in
    // that of port C. C must still count as connected.
    AddArc(node, ending, "AR2");
    Open();
    EXPECT_EQ(pane->GetPortElement(&alone)->PortGrid_Opacity, PortElement::DEFAULT_PORT_OPACITY);
    EXPECT_EQ(pane->GetPortElement(&starting)->PortGrid_Opacity, PortElement::HIGHLIGHT_PORT_OPACITY);
    EXPECT_EQ(pane->GetPortElement(&ending)->PortGrid_Opacity, PortElement::HIGHLIGHT_PORT_OPACITY);
    // A port with arcs of its own offers no link search.
    const PortElement* glyph = pane->GetPortElement(&starting);
    // Opened near the glyph's left end, because the arc leaves from about the middle towards the
    // right and could take the click there.
    EXPECT_EQ(EntriesOf(OpenMenu({glyph->X + 2, glyph->Y + glyph->V / 2})),
              (QStringList{Texts::Get("PortBorder__DeletePort")}));
    const PortElement* free = pane->GetPortElement(&alone);
    EXPECT_EQ(EntriesOf(OpenMenu({free->X + free->H / 2, free->Y + 3})),
              (QStringList{Texts::Get("PortBorder__PortNode_ReSearch"), "-", Texts::Get("PortBorder__DeletePort")}));
}

TEST_F(ElementViews, APortThatATransportStopsAtStays)
{
    models::Station& station = AddStation("S", 3, 4, 4, 2);
    models::Port& port = AddPort(station, "P", 1, -1);
    // Makes the port the place of one step of a transport, which is what keeps it from being
    // deleted.
    hall.StaticTransportActivities().AddNew()->TransportWorks().AddNew()->SetLocation(&port);
    Open();
    const PortElement* glyph = pane->GetPortElement(&port);
    RunMenuEntry({glyph->X + glyph->H / 2, glyph->Y + 3}, "PortBorder__DeletePort");
    // No answer was queued, and the port is still there afterwards. The text has to end with the
    // port's name, so that the user can tell which one is held.
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_TRUE(Desktop().asked[0].box.text.startsWith(Texts::Get("PortElement__StaticTransDeleteMessage")));
    EXPECT_TRUE(Desktop().asked[0].box.text.endsWith(QStringLiteral("P")));
    EXPECT_EQ(station.Ports().Count(), 1);
}

// ---- Nodes

TEST_F(ElementViews, ANodeIsACircleAroundItsPositionInItsColour)
{
    models::Node& plain = AddNode("N1", 2, 2);
    models::Node& clear = AddNode("N2", 6, 2);
    clear.SetColor("");
    Open();
    const NodeElement* circle = pane->GetNodeElement(&plain);
    EXPECT_DOUBLE_EQ(circle->H, 10);
    // The node's cell starts at 40 and its middle is 2.5 × 20 = 50. The circle is placed around
    // that point, which is why it must stay there when the factor doubles the size to 20.
    EXPECT_DOUBLE_EQ(circle->X + circle->H / 2, 50);
    EXPECT_DOUBLE_EQ(circle->Y + circle->V / 2, 50);
    EXPECT_EQ(circle->MyColor(), QStringLiteral("255,0,0,0"));
    EXPECT_TRUE(near(ColorAt({50, 50}), Qt::black));
    EXPECT_EQ(pane->GetNodeElement(&clear)->MyColor(), QString());
    EXPECT_TRUE(near(ColorAt({130, 50}), Qt::white));

    hall.Extended()["fontHeight"] = 2;
    pane->Reload(false);
    Settle();
    circle = pane->GetNodeElement(&plain);
    EXPECT_DOUBLE_EQ(circle->H, 20);
    EXPECT_DOUBLE_EQ(circle->X + circle->H / 2, 50);
}

TEST_F(ElementViews, ANodeDroppedOnAStationGoesBack)
{
    AddStation("S", 6, 1, 4, 3);
    models::Node& node = AddNode("N", 2, 2);
    Open();
    // The station covers 120, 20 to 200, 80, so the drop at 160, 50 lands in its middle.
    DragOnFloor({50, 50}, {160, 50});
    EXPECT_EQ(node.X(), 2);
    EXPECT_EQ(node.Y(), 2);
    // The circle must return as well as the model's position: its left edge is the centre at 50
    // less half the width of 10.
    EXPECT_DOUBLE_EQ(pane->GetNodeElement(&node)->X, 45);
}

TEST_F(ElementViews, ANodeWithArcsIsDeletedOnlyAfterAQuestion)
{
    models::Node& a = AddNode("A", 2, 2);
    models::Node& b = AddNode("B", 8, 2);
    AddArc(a, b, "AR1");
    Open();
    Desktop().answers.enqueue(MessageBox::Button::Close);
    // Slightly left of A's centre at 50. The arc to B runs off to the right from there, so the
    // click meets the circle and not the arc.
    RunMenuEntry({48, 50}, "NodeEllipse__DeleteNode");
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(hall.Nodes().Count(), 2);
    // B has no arcs of its own: it goes at once, with the arc that ends there.
    RunMenuEntry({170, 50}, "NodeEllipse__DeleteNode");
    EXPECT_EQ(Desktop().asked.size(), 1);
    ASSERT_EQ(hall.Nodes().Count(), 1);
    EXPECT_TRUE(a.Arcs().IsEmpty());
}

// ---- Arcs

TEST_F(ElementViews, AnArcShowsItsColourAndItsStylesScaleWithTheDisplayFactor)
{
    models::Node& a = AddNode("A", 2, 2);
    models::Node& b = AddNode("B", 8, 2);
    models::Arc& plain = AddArc(a, b, "AR1");
    models::Arc& blue = AddArc(b, a, "AR2");
    blue.SetColor("255,0,0,255");
    hall.Extended()["fontHeight"] = 1.5;
    Open();
    ArcLinkElement* arrow = pane->GetArcLinkElement(&plain);
    EXPECT_EQ(arrow->MyColor(), QStringLiteral("160,128,128,128"));
    // The grey above is the element's own choice. Showing an arc without a colour must not write
    // one into the model.
    EXPECT_FALSE(plain.Color());
    // Both widths follow the factor of 1.5: 3.0 is 2 × 1.5, and the 4.5 of the selected line is 3
    // × 1.5.
    EXPECT_DOUBLE_EQ(arrow->MyLinePen.widthF(), 3.0);
    arrow->SetSelectedLineStyle();
    EXPECT_DOUBLE_EQ(arrow->MySelectedLinePen.widthF(), 4.5);
    // Deselected, an arc shows its own colour again.
    ArcLinkElement* coloured = pane->GetArcLinkElement(&blue);
    coloured->SetSelectedLineStyle();
    coloured->SetLineStyle();
    EXPECT_EQ(coloured->MyLinePen.color(), QColor(0, 0, 255));
}

TEST_F(ElementViews, AnArcFromATopPortStartsOffTheGlyphsCentreAndOneIntoItAimsAtIt)
{
    models::Station& station = AddStation("S", 3, 4, 4, 2);
    models::Port& from = AddPort(station, "P", 1, -1);
    models::Port& into = AddPort(station, "Q", 3, -1);
    models::Node& node = AddNode("N", 12, 1);
    AddArc(from, node, "AR1");
    AddArc(node, into, "AR2");
    Open();
    const PortElement* start = pane->GetPortElement(&from);
    // Half the difference between the glyph's sides. For a glyph of 20 by 12 this is 4, so the arc
    // starts at 4 + 20 / 4 = 9 across and 4 + 12 / 4 = 7 down, one pixel off the centre at 10, 6
    // each way.
    const double d = std::abs(start->V - start->H) / 2;
    const ArcLinkElement* leaving = pane->GetArcLinkElement(from.Arcs()[0].Get());
    EXPECT_DOUBLE_EQ(leaving->Start().x(), start->X + d + start->H / 4);
    EXPECT_DOUBLE_EQ(leaving->Start().y(), start->Y + d + start->V / 4);
    const ArcLinkElement* arriving = pane->GetArcLinkElement(node.Arcs()[0].Get());
    // Half the node's width of 10 added to its corner gives the centre of the circle, where the
    // arriving arc starts.
    const QPointF circle(pane->GetNodeElement(&node)->X + 5, pane->GetNodeElement(&node)->Y + 5);
    EXPECT_DOUBLE_EQ(arriving->Start().x(), circle.x());
    const PortElement* end = pane->GetPortElement(&into);
    // At this end the arc points at the exact centre of the glyph, unlike the start of a leaving
    // arc. Whoever changes one of the two calculations should leave the other alone.
    EXPECT_NEAR(arriving->Angle(), ArrowAngle(circle, {end->X + end->H / 2, end->Y + end->V / 2}), 1e-9);
}

TEST_F(ElementViews, ALoneArcIsDeletedAtOnceFromItsMenu)
{
    models::Node& a = AddNode("A", 2, 2);
    models::Node& b = AddNode("B", 8, 2);
    AddArc(a, b, "AR1");
    Open();
    // Halfway between the two node centres at 50 and 170, where nothing but the arc is hit.
    RunMenuEntry({110, 50}, "ArcLinkElement__DeleteLink");
    EXPECT_TRUE(Desktop().asked.isEmpty());
    EXPECT_TRUE(a.Arcs().IsEmpty());
    EXPECT_TRUE(pane->GetArcLinkElements().empty());
}

// An arc that is selected together with a station deletes the selection after a question; the arc stays.
TEST_F(ElementViews, AnArcSelectedWithAStationDeletesTheSelectionAfterAQuestion)
{
    models::Station& station = AddStation("S", 20, 10, 2, 2);
    models::Node& a = AddNode("A", 2, 2);
    models::Node& b = AddNode("B", 8, 2);
    AddArc(a, b, "AR1");
    Open();
    // Fills the pane's selection lists directly instead of selecting by mouse. Both need an entry,
    // because it is the station beside the arc that turns the menu entry into a deletion of the
    // selection.
    pane->SelectedStationElementList.append(pane->GetStationElement(&station));
    pane->SelectedArcList.push_back(a.Arcs()[0]);

    Desktop().answers.enqueue(MessageBox::Button::Close);
    RunMenuEntry({110, 50}, "ArcLinkElement__DeleteLink");
    ASSERT_EQ(Desktop().asked.size(), 1);
    EXPECT_EQ(hall.Stations().Count(), 1);
    EXPECT_EQ(a.Arcs().Count(), 1);

    Desktop().answers.enqueue(MessageBox::Button::Primary);
    RunMenuEntry({110, 50}, "ArcLinkElement__DeleteLink");
    ASSERT_EQ(Desktop().asked.size(), 2);
    EXPECT_TRUE(hall.Stations().IsEmpty());
    EXPECT_EQ(a.Arcs().Count(), 1);
    EXPECT_EQ(hall.Nodes().Count(), 2);
}

// ---- Spaces and station arrows

TEST_F(ElementViews, ASpaceIsARectangleAtThePixelScaleOfItsFirstLook)
{
    const auto space = hall.Spaces().AddNew();
    space->SetX(2);
    space->SetY(3);
    space->SetH(4);
    space->SetV(5);
    Open();
    // Finds the space by its type among the canvas's children, as other kinds of element may be
    // there too.
    const auto spaces = pane->LayoutCanvas->childItems();
    const auto found =
        std::ranges::find_if(spaces, [](QGraphicsItem* item) { return dynamic_cast<SpaceElement*>(item) != nullptr; });
    ASSERT_NE(found, spaces.end());
    const auto* rectangle = dynamic_cast<SpaceElement*>(*found);
    // Position and size are all multiplied by the 20 pixels of a cell: 2, 3, 4, 5 become 40, 60,
    // 80, 100.
    EXPECT_EQ(QRectF(rectangle->X, rectangle->Y, rectangle->H, rectangle->V), QRectF(40, 60, 80, 100));
    EXPECT_EQ(rectangle->pos(), QPointF(40, 60));
}

TEST_F(ElementViews, AStationArrowJoinsTwoStationsButNotOneWithItself)
{
    models::Station& from = AddStation("A", 2, 2, 2, 2);
    models::Station& to = AddStation("B", 10, 2, 2, 2);
    Open();
    StationElement* a = pane->GetStationElement(&from);
    StationElement* b = pane->GetStationElement(&to);
    auto* arrow = new StationLinkElement(a, b);
    auto* loop = new StationLinkElement(a, a);
    pane->AddToCanvas(arrow);
    pane->AddToCanvas(loop);
    EXPECT_FALSE(arrow->GetPolyline().isEmpty());
    // The arrow starts in the middle of the first station, which covers 40 to 80 both ways. The
    // arrow from a station to itself gets no points, so there is nothing to draw.
    EXPECT_EQ(arrow->GetPolyline().front(), QPointF(60, 60));
    EXPECT_TRUE(loop->GetPolyline().isEmpty());
}

} // namespace
} // namespace quorvik::app
