/*
 * Checks the layout rules for stations, ports, nodes and arcs directly on the model, with no view
 * open. Small helpers add elements to the hall of a fixture's factory, and the tests hand those
 * elements to the free functions or to ElementReferences and compare the results. The slot tests
 * work on lists computed from a station's current place and size, so a list has to be computed
 * again after the station changes. The link tests pass arcs as candidates to FindPortNode, which
 * writes the link into the port itself. The reference tests set up transports and agents that name
 * an element and expect a refusal with a message id and a detail.
 */
#include "app/layout/elements/element_references.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/port_node_search.h"
#include "app/layout/elements/port_slots.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace quorvik::app {
namespace {

using models::Node;
using models::Port;
using models::Station;

// Adds a new station on each call, also when the name is already used. Place and size are in
// cells, and the returned reference relies on the layout keeping the station after the local
// handle is gone.
Station& stationAt(models::Layout& hall, const std::string& name, double x, double y, double h, double v)
{
    const auto station = hall.Stations().AddNew(name);
    station->SetX(x);
    station->SetY(y);
    station->SetH(h);
    station->SetV(v);
    return *station;
}

// A port's place is relative to its station's corner: -1 in x or y puts it on the left or top
// side, the station's width or height on the right or bottom side. In a station 4 by 2, (4, 1) is
// on the right and (2, 2) at the bottom.
Port& portAt(Station& station, const std::string& name, double x, double y)
{
    const auto port = station.Ports().AddNew(name);
    port->SetX(x);
    port->SetY(y);
    return *port;
}

Node& nodeAt(models::Layout& hall, const std::string& name, double x, double y)
{
    const auto node = hall.Nodes().AddNew(name);
    node->SetX(x);
    node->SetY(y);
    return *node;
}

// The arc belongs to its start point, which is why candidates are later gathered from the start's
// arcs. The destination is a pointer so that a test can pass null for an arc with a loose end.
models::Arc& arcBetween(models::PathPoint& from, models::PathPoint* to, const std::string& name = "A")
{
    const auto arc = from.Arcs().AddNew(name);
    arc->SetDestination(to);
    return *arc;
}

// The part of a slot that identifies it, without its floor position, centre or occupied mark. The
// defaulted comparison is exact, which suits indices that are whole numbers or the station's own
// size.
struct SlotText
{
    double xIndex;
    double yIndex;
    PortDirection direction;
    friend bool operator==(const SlotText&, const SlotText&) = default;
};

std::vector<SlotText> texts(const std::vector<PortPoint>& places)
{
    std::vector<SlotText> result;
    for (const PortPoint& slot : places)
        result.push_back({slot.xIndex, slot.yIndex, slot.direction});
    return result;
}

// The factory must be declared before the hall, since members are initialised in this order and
// the reference is taken from the factory.
class ElementRules : public ::testing::Test
{
protected:
    test::FactoryBuilder factory;
    models::Layout& hall = factory.Hall();
};

// ---- Slots

TEST_F(ElementRules, AStationOfThreeByTwoHasFourteenSlotsColumnByColumn)
{
    // Columns run from 0 to 3 and rows from 0 to 2, both ends included: 4 top and 4 bottom slots
    // plus 3 left and 3 right ones make 14.
    const auto places = OutlineSlots(stationAt(hall, "S", 3, 2, 3, 2));
    ASSERT_EQ(places.size(), 14U);
    using D = PortDirection;
    const std::vector<SlotText> first = {
        {0, -1, D::TOP}, {-1, 0, D::LEFT}, {-1, 1, D::LEFT}, {-1, 2, D::LEFT}, {0, 2, D::BOTTOM}};
    const std::vector<SlotText> last = {
        {3, -1, D::TOP}, {3, 0, D::RIGHT}, {3, 1, D::RIGHT}, {3, 2, D::RIGHT}, {3, 2, D::BOTTOM}};
    // The order matters as well as the content: within the first column the top slot comes first,
    // then the left side downwards, then the bottom. The last column does the same with the right
    // side.
    const auto all = texts(places);
    EXPECT_EQ(std::vector<SlotText>(all.begin(), all.begin() + 5), first);
    EXPECT_EQ(std::vector<SlotText>(all.end() - 5, all.end()), last);
    // A middle column has a top and a bottom slot only.
    EXPECT_EQ(all[5], (SlotText{1, -1, D::TOP}));
    EXPECT_EQ(all[6], (SlotText{1, 2, D::BOTTOM}));
    // Top and left places stand outside the outline, bottom and right ones inside; every centre lies on a side.
    EXPECT_DOUBLE_EQ(places[0].y, 1.7);
    // The glyph corner is 0.3 before the side it belongs to: 3 - 0.3 on the left, and 2 + 2 - 0.3
    // = 3.7 at the bottom.
    EXPECT_DOUBLE_EQ(places[1].x, 2.7);
    EXPECT_DOUBLE_EQ(places[4].y, 3.7);
    // The centre is half a cell along the side from the slot's index, 3 + 0 + 0.5, and exactly on
    // the side across it. Centres are compared as floats, the corners as doubles.
    EXPECT_FLOAT_EQ(places[0].center.x, 3.5F);
    EXPECT_FLOAT_EQ(places[0].center.y, 2.0F);
    EXPECT_FLOAT_EQ(places[1].center.x, 3.0F);
    EXPECT_FLOAT_EQ(places[1].center.y, 2.5F);
}

TEST_F(ElementRules, APartCellWideStationEndsItsColumnsOnItsRightSide)
{
    // The columns are the whole cells 0, 1 and 2, then the width 2.5 itself instead of a column 3
    // outside the station.
    const auto places = OutlineSlots(stationAt(hall, "S", 0, 0, 2.5, 1));
    std::vector<double> tops;
    for (const PortPoint& slot : places)
        if (slot.direction == PortDirection::TOP)
            tops.push_back(slot.xIndex);
    EXPECT_EQ(tops, (std::vector<double>{0, 1, 2, 2.5}));
    // The top slot at the far end reaches half a cell beyond the right side.
    const auto far = std::ranges::find_if(
        places, [](const PortPoint& s) { return s.direction == PortDirection::TOP && s.xIndex == 2.5; });
    EXPECT_FLOAT_EQ(far->center.x, 3.0F);
}

// Sizes and places that would give endless or enormous loops must yield an empty list. At 1e17
// neighbouring doubles are 16 apart, so adding one cell changes nothing and a column could not
// advance.
TEST_F(ElementRules, AStationOfADamagedFileHasNoSlotsRatherThanMoreThanMemoryHolds)
{
    struct Case
    {
        const char* name;
        double x, y, h, v;
    };
    const double infinite = std::numeric_limits<double>::infinity();
    for (const Case& damaged :
         {Case{"a billion cells wide", 0, 0, 1e9, 2}, Case{"a billion cells deep", 0, 0, 3, 1e9},
          Case{"endless", 0, 0, infinite, 2}, Case{"not a number", 0, 0, 3, std::nan("")},
          Case{"so far out that a cell's step is lost", 1e17, 0, 3, 2}, Case{"so far down", 0, -1e17, 3, 2}}) {
        SCOPED_TRACE(damaged.name);
        EXPECT_TRUE(OutlineSlots(stationAt(hall, "S", damaged.x, damaged.y, damaged.h, damaged.v)).empty());
    }
    // The largest a side may be still has every slot.
    EXPECT_EQ(OutlineSlots(stationAt(hall, "Long", 5, 5, 100'000, 1)).size(), 2U * (100'000 + 1) + 4);
}

TEST_F(ElementRules, OnlyPortsStandingExactlyOnASlotCount)
{
    Station& station = stationAt(hall, "S", 3, 2, 4, 2);
    portAt(station, "P1", 4, -1);
    portAt(station, "P2", 2.37, -1);
    portAt(station, "P3", -1, 1);
    EXPECT_EQ(PortsOnSlots(station, OutlineSlots(station)).Count(), 2);
    // Narrowing the station to 3 moves its last column from 4 to 3, so P1 at x 4 no longer matches
    // a slot. P2 at 2.37 lies between two columns in both cases, while P3 on the left side is
    // untouched by the width.
    station.SetH(3);
    const auto onSlots = PortsOnSlots(station, OutlineSlots(station));
    ASSERT_EQ(onSlots.Count(), 1);
    EXPECT_EQ(onSlots[0]->Name(), "P3");
}

TEST_F(ElementRules, AGlyphWithinATolerance)
{
    Station& station = stationAt(hall, "S", 3, 2, 3, 2);
    auto places = OutlineSlots(station);
    // The glyph is 0.0005 off the slot's corner (3, 1.7) and still counts; 0.002 off, as below,
    // does not.
    MarkOccupiedSlots(places, {{3.0005, 1.7}});
    EXPECT_TRUE(places[0].existPort);
    // The marks are kept in the slots themselves, so a fresh list is needed or the first mark
    // would remain.
    places = OutlineSlots(station);
    MarkOccupiedSlots(places, {{3.002, 1.7}});
    EXPECT_TRUE(std::ranges::none_of(places, [](const PortPoint& s) { return s.existPort; }));
}

TEST_F(ElementRules, APortsGlyphCornerAndSideComeFromItsStoredPlace)
{
    // The x of 0.9 is chosen for its rounding; a whole number would not show the difference
    // between reading the stored place and reading the glyph back.
    Station& station = stationAt(hall, "S", 0.9, 2, 4, 2);
    const Port& left = portAt(station, "L", -1, 1);
    const Port& right = portAt(station, "R", 4, 1);
    const Port& bottom = portAt(station, "B", 2, 2);
    const Port& loose = portAt(station, "X", 2.37, 0.5);
    // (0.9 - 0.3) + 0.3 is not 0.9 in doubles: the side must not be read back from the glyph corner.
    EXPECT_EQ(PortSide(station, left), PortDirection::LEFT);
    EXPECT_EQ(PortSide(station, right), PortDirection::RIGHT);
    EXPECT_EQ(PortSide(station, bottom), PortDirection::BOTTOM);
    EXPECT_EQ(PortSide(station, loose), std::nullopt);
    EXPECT_DOUBLE_EQ(PortGlyphCorner(station, left).first, 0.9 - 0.3);
    // The right side is at 0.9 + 4 and the glyph corner 0.3 before it, just as on the left. Only
    // the side's position differs, not the offset.
    EXPECT_DOUBLE_EQ(PortGlyphCorner(station, right).first, 0.9 + 4 - 0.3);
    EXPECT_DOUBLE_EQ(PortGlyphCorner(station, bottom).second, 2 + 2 - 0.3);
}

// ---- Snapping

TEST_F(ElementRules, ADroppedStationPutsItsNearestCornerOnTheGrid)
{
    // The top left corner is 0.2 and 0.3 away from (2, 5), nearer than any other corner is to its
    // grid point. The whole box moves by that difference and keeps its size, so the right side
    // stays off the grid at 5.5.
    EXPECT_EQ(SnapMovedStation({2.2, 4.7, 3.5, 2}, 1), (CellBox{2, 5, 3.5, 2}));
    // The bottom right corner (7.9, 6.9) lies nearest to a grid point.
    EXPECT_EQ(SnapMovedStation({2.4, 4.4, 5.5, 2.5}, 1), (CellBox{2.5, 4.5, 5.5, 2.5}));
    // With a step of 5 the top right corner (5.2, 4.7) is nearest to (5, 5).
    EXPECT_EQ(SnapMovedStation({2.2, 4.7, 3, 2}, 5), (CellBox{2, 5, 3, 2}));
}

TEST_F(ElementRules, AResizedEdgeGoesToAGridLine)
{
    struct Case
    {
        CellBox box;
        ResizedEdges edges;
        CellBox expected;
    };
    // Only the flagged edges move; the opposite edge stays and the size takes up the difference.
    // In the first case the right edge goes from 3.4 to 3, in the second the left goes from 0.6 to
    // 1 while the right stays at 3. In the fourth the right edge at 11.5 is held at the floor's
    // 10, leaving a width of 2. In the last the top goes from 1.2 to 1 and the bottom from 3.8 to
    // 4.
    const std::vector<Case> cases = {
        {{1, 0, 2.4, 2}, {.right = true}, {1, 0, 2, 2}},
        {{0.6, 0, 2.4, 2}, {.left = true}, {1, 0, 2, 2}},
        {{-0.5, 0, 3.5, 2}, {.left = true}, {0, 0, 3, 2}},
        {{8, 0, 3.5, 2}, {.right = true}, {8, 0, 2, 2}},
        {{0, 1.2, 2, 2.6}, {.top = true, .bottom = true}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SnapResizedStation(c.box, 1, c.edges, 10, 10), c.expected) << c.box.X << "," << c.box.H;
}

TEST_F(ElementRules, ANodeSnapsToTheNearestOfTheFourGridPointsAroundIt)
{
    EXPECT_EQ(SnapNodeToGrid({12.4, 7.6}, 5, 30, 30), (CellPoint{10, 10}));
    // Both coordinates lie midway between two grid lines, and a tie goes to the lower one: 12.5 to
    // 10 and 7.5 to 5.
    EXPECT_EQ(SnapNodeToGrid({12.5, 7.5}, 5, 30, 30), (CellPoint{10, 5}));
    EXPECT_EQ(SnapNodeToGrid({3.6, 2.2}, 1, 10, 10), (CellPoint{4, 2}));
    // The far grid line stays a step inside the floor.
    EXPECT_EQ(SnapNodeToGrid({9.8, 2}, 1, 10, 10), (CellPoint{9, 2}));
    // Just before the left and top edges the node goes to the floor's first line, 0 and not -0.
    const CellPoint edge = SnapNodeToGrid({-0.3, -0.2}, 1, 10, 10);
    EXPECT_EQ(edge, (CellPoint{0, 0}));
    // The comparison above cannot tell -0 from 0, as they are equal in floating point, so the sign
    // is checked separately.
    EXPECT_FALSE(std::signbit(edge.x));
    EXPECT_FALSE(std::signbit(edge.y));
}

TEST_F(ElementRules, AStationMadeWithoutAPointerGoesToTheMiddleClearOfTheOthers)
{
    // An empty floor takes it with its middle on the point, its corner on the grid.
    EXPECT_EQ(FreeStationBox({25, 25}, 3, 3, {}, 1, 50, 50), (CellBox{24, 24, 3, 3}));
    // Centring gives the corner (12.4 - 2, 7.6 - 1) = (10.4, 6.6), which goes to the nearest even
    // grid point, (10, 6).
    EXPECT_EQ(FreeStationBox({12.4, 7.6}, 4, 2, {}, 2, 50, 50), (CellBox{10, 6, 4, 2}));
    // One standing there pushes it to the nearest place a step away, the earliest ring position on a tie.
    EXPECT_EQ(FreeStationBox({25.5, 25.5}, 3, 3, {{24, 24, 3, 3}}, 1, 50, 50), (CellBox{24, 20, 3, 3}));
    // With (24, 20) taken too, the next place at the same distance of 4 cells wins. Each of these
    // leaves one free cell between neighbours: 20 + 3 = 23, and the next station begins at 24.
    EXPECT_EQ(FreeStationBox({25.5, 25.5}, 3, 3, {{24, 24, 3, 3}, {24, 20, 3, 3}}, 1, 50, 50), (CellBox{20, 24, 3, 3}));
    // Near an edge it stays on the floor.
    EXPECT_EQ(FreeStationBox({0, 49}, 3, 3, {}, 1, 50, 50), (CellBox{0, 47, 3, 3}));
    // A full floor, or one too small, still gets it at the middle.
    EXPECT_EQ(FreeStationBox({1.5, 1.5}, 3, 3, {{0, 0, 3, 3}}, 1, 3, 3), (CellBox{0, 0, 3, 3}));
    // The station is larger than the floor, so no place fits; the corner is kept at the origin
    // rather than at a negative place.
    EXPECT_EQ(FreeStationBox({1, 1}, 3, 3, {}, 1, 2, 2), (CellBox{0, 0, 3, 3}));
}

TEST_F(ElementRules, GridStepAndFontFactorAreOneUnlessAPositiveNumberIsStored)
{
    EXPECT_EQ(LayoutGridStep(hall), 1);
    EXPECT_EQ(LayoutFontFactor(hall), 1);
    // Zero, negative numbers and a number stored as text all fall back to 1, while fractions are
    // accepted as they are.
    for (const auto& [value, expected] :
         std::vector<std::pair<models::Json, double>>{{2, 2}, {1.5, 1.5}, {0, 1}, {-3, 1}, {"2", 1}}) {
        hall.Extended()["gridSize"] = value;
        hall.Extended()["fontHeight"] = value;
        EXPECT_EQ(LayoutGridStep(hall), expected) << value.dump();
        EXPECT_EQ(LayoutFontFactor(hall), expected) << value.dump();
    }
}

// ---- Port links

class PortLinks : public ElementRules
{
protected:
    // The station must precede the port, which is created inside it. Together they put the port at
    // (3 + 1, 2 - 1) = (4, 1) on the floor, the point the expected links are worked out from.
    Station& station = stationAt(hall, "S", 3, 2, 4, 2);
    Port& port = portAt(station, "P", 1, -1);

    // Turns each arc leaving the given points into a candidate, so an arc is missed if its start
    // is not listed. A loose arc is passed on with a null destination.
    std::vector<PortNodeElement> candidatesOf(const std::vector<models::PathPoint*>& starts)
    {
        std::vector<PortNodeElement> candidates;
        for (models::PathPoint* start : starts)
            for (const auto& arc : start->Arcs())
                candidates.push_back({0, start, arc->Destination()});
        return candidates;
    }
};

TEST_F(PortLinks, APortLinksToTheNearestPointOfAnArcAlongItsSide)
{
    Node& n1 = nodeAt(hall, "N1", 2, 0);
    Node& n2 = nodeAt(hall, "N2", 8, 0);
    arcBetween(n1, &n2);
    auto candidates = candidatesOf({&n1});
    const auto found = FindPortNode(port, candidates, 1);
    ASSERT_TRUE(found);
    // From the port's (4, 1) straight up to the arc at y 0 is one cell, with the foot at (4, 0).
    // N1 is two cells from that foot, too far to be linked itself.
    EXPECT_DOUBLE_EQ(found->Distance, 1);
    EXPECT_FALSE(port.Pn());
    EXPECT_EQ(port.Nx(), 4);
    EXPECT_EQ(port.Ny(), 0);
    EXPECT_EQ(port.Source().Get(), &n1);
    EXPECT_EQ(port.Destination().Get(), &n2);
}

TEST_F(PortLinks, AFootWithinHalfACellOfANodeLinksToTheNode)
{
    Node& n3 = nodeAt(hall, "N3", 4, 0);
    Node& n2 = nodeAt(hall, "N2", 8, 0);
    arcBetween(n3, &n2);
    // An earlier arc link is put in place first, because linking to a node must clear it: a port
    // holds either a node or a point on an arc with both its ends, not a mix.
    port.SetNx(1);
    port.SetSource(&n3);
    auto candidates = candidatesOf({&n3});
    ASSERT_TRUE(FindPortNode(port, candidates, 1));
    EXPECT_EQ(port.Pn().Get(), &n3);
    EXPECT_FALSE(port.Nx());
    EXPECT_FALSE(port.Ny());
    EXPECT_FALSE(port.Source());
    EXPECT_FALSE(port.Destination());
}

TEST_F(PortLinks, TheSnapRadiusIsHalfTheCellSize)
{
    Node& n1 = nodeAt(hall, "N1", 3.2, 0);
    Node& n2 = nodeAt(hall, "N2", 8, 0);
    arcBetween(n1, &n2);
    auto candidates = candidatesOf({&n1});
    ASSERT_TRUE(FindPortNode(port, candidates, 1));
    EXPECT_FALSE(port.Pn());
    // N1 is 4 - 3.2 = 0.8 from the foot. That is beyond the radius of 0.5 for a cell size of 1,
    // but within the radius of 1 for a size of 2.
    ASSERT_TRUE(FindPortNode(port, candidates, 2));
    EXPECT_EQ(port.Pn().Get(), &n1);
}

TEST_F(PortLinks, ArcsThatCannotServeThePortsSideAreNoCandidates)
{
    // Wholly below the station's top row, however near; beyond an end; of no length.
    Node& a = nodeAt(hall, "A", 3, 3);
    Node& b = nodeAt(hall, "B", 6, 3);
    arcBetween(a, &b);
    Node& c = nodeAt(hall, "C", 5, 0);
    Node& d = nodeAt(hall, "D", 9, 0);
    arcBetween(c, &d);
    Node& e = nodeAt(hall, "E", 4, 0);
    arcBetween(e, &e);
    // The arc from A covers the port's x of 4 but runs at y 3, the one from C starts only at x 5,
    // and E's loop sits right at the foot (4, 0) without any length.
    auto candidates = candidatesOf({&a, &c, &e});
    EXPECT_FALSE(FindPortNode(port, candidates, 1));
    EXPECT_FALSE(port.Nx());
}

TEST_F(PortLinks, NoLinkBeforeTheOriginOrWhenAnyArcHasALooseEnd)
{
    Node& n1 = nodeAt(hall, "N1", 0, 0);
    Node& n2 = nodeAt(hall, "N2", 0, 8);
    arcBetween(n1, &n2);
    // The left port comes out at (0 - 1, 2 + 1) = (-1, 3), so it gets no link although the arc at
    // x 0 passes y 3.
    Station& atEdge = stationAt(hall, "E", 0, 2, 2, 2);
    Port& left = portAt(atEdge, "L", -1, 1);
    auto candidates = candidatesOf({&n1});
    EXPECT_FALSE(FindPortNode(left, candidates, 1));

    Node& n3 = nodeAt(hall, "N3", 2, 0);
    Node& n4 = nodeAt(hall, "N4", 8, 0);
    arcBetween(n3, &n4);
    // The arc from N3 to N4 would serve the port by itself, yet one candidate without a
    // destination is enough for no link at all.
    arcBetween(n4, nullptr, "Loose");
    candidates = candidatesOf({&n3, &n4});
    EXPECT_FALSE(FindPortNode(port, candidates, 1));
}

// ---- References

class References : public ElementRules
{
protected:
    models::Project& project = *factory.Build();
    Station& s1 = stationAt(hall, "S1", 0, 0, 2, 2);
    Port& p1 = portAt(s1, "P1", 0, -1);
    Port& p2 = portAt(s1, "P2", 1, -1);
    Station& s3 = stationAt(hall, "S3", 5, 0, 2, 2);
    Port& p3 = portAt(s3, "P3", 0, -1);
    Node& n2 = nodeAt(hall, "N2", 3, -3);

    // Makes one transport work per location, in the given order, and leaves the route items empty
    // so that a test can add them separately.
    models::StaticTransportActivity& transportAt(models::Layout& layout,
                                                 const std::vector<models::PathPoint*>& locations)
    {
        const auto activity = layout.StaticTransportActivities().AddNew();
        for (models::PathPoint* location : locations)
            activity->TransportWorks().AddNew()->SetLocation(location);
        return *activity;
    }
};

TEST_F(References, ANodeInARouteNamesTheWholeRouteOfItsTransport)
{
    auto& transport = transportAt(hall, {&p1, &n2, &p3});
    transport.TransportWorks()[0]->RouteItems().Add(n2.SelfRef().Cast<models::PathPoint>());
    // The text joins the locations of the works in order. The route item added to the first work
    // does not appear as a second N2.
    EXPECT_EQ(ElementReferences::NodeInStaticTransport(project, n2), "P1-N2-P3");
    const auto refusal = ElementReferences::CheckNode(project, {}, n2);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->messageId, "NodeElement__StaticTransDeleteMessage");
    // A port that only stands in a route passes; one that is a location does not.
    transport.TransportWorks()[0]->RouteItems().Add(p2.SelfRef().Cast<models::PathPoint>());
    EXPECT_FALSE(ElementReferences::PortInStaticTransport(project, p2));
    EXPECT_EQ(ElementReferences::PortInStaticTransport(project, p3), "P1-N2-P3");
}

TEST_F(References, OnlyTheFirstLayoutsTransportsCount)
{
    // The second layout refers to both P1 and N2, which would block them if its transports were
    // looked at.
    auto& second = *project.Layouts().AddNew("Annex");
    transportAt(second, {&p1}).TransportWorks()[0]->RouteItems().Add(n2.SelfRef().Cast<models::PathPoint>());
    EXPECT_FALSE(ElementReferences::NodeInStaticTransport(project, n2));
    EXPECT_FALSE(ElementReferences::CheckStation(project, {}, s1));
}

TEST_F(References, AStationNamesTheTransportsOfItsFirstPortThatIsALocation)
{
    transportAt(hall, {});
    transportAt(hall, {&p2});
    transportAt(hall, {&p2, &p3});
    // P1 is no location, so the search goes on to P2. The empty transport is passed over, and the
    // text is that of the first transport stopping at P2; the later P2-P3 does not show.
    EXPECT_EQ(ElementReferences::StationInStaticTransport(project, s1), "P2");
    // A transport whose route text is empty (its only stop has no name) still refuses, with an empty detail.
    Station& s4 = stationAt(hall, "S4", 10, 0, 2, 2);
    Port& unnamed = portAt(s4, "P4", 0, -1);
    unnamed.SetName(std::string());
    transportAt(hall, {&unnamed});
    EXPECT_EQ(ElementReferences::StationInStaticTransport(project, s4), "");
    const auto refusal = ElementReferences::CheckStation(project, {}, s4);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->messageId, "StationElement__StaticTransDeleteMessage");
    EXPECT_EQ(refusal->detail, "");
}

TEST_F(References, AnAgentWhoseAreaHoldsAShownArcAtTheElementBlocksIt)
{
    auto& arc = arcBetween(p1, &n2);
    auto& hidden = arcBetween(p3, &n2, "Hidden");
    auto& agent = *project.Assets().Agents().AddNew("Carrier");
    // The arc without a view is listed first, so the search must go past it to reach the one that
    // blocks.
    agent.SetOperationArea(
        List<Ref<models::Arc>>{hidden.SelfRef().Cast<models::Arc>(), arc.SelfRef().Cast<models::Arc>()});
    const std::vector<ShownArc> shown = {{&arc, &p1, &n2}};
    EXPECT_EQ(ElementReferences::PointInAgentArea(project, shown, n2), "Carrier");
    EXPECT_EQ(ElementReferences::PointInAgentArea(project, shown, p1), "Carrier");
    EXPECT_EQ(ElementReferences::StationInAgentArea(project, shown, s1), "Carrier");
    // The arc at P3 has no view, so it blocks nothing.
    EXPECT_FALSE(ElementReferences::StationInAgentArea(project, shown, s3));
    const auto refusal = ElementReferences::CheckStation(project, shown, s1);
    ASSERT_TRUE(refusal);
    // A station blocked by an agent is reported with the node's message id, whereas a port has one
    // of its own.
    EXPECT_EQ(refusal->messageId, "NodeElement__AgentDeleteMessage");
    EXPECT_EQ(ElementReferences::CheckPort(project, shown, p1)->messageId, "PortElement__AgentDeleteMessage");
}

TEST_F(References, ASelectionIsRefusedWhenAnyOfItsStationsOrNodesIsNamed)
{
    transportAt(hall, {&p3});
    // Nothing names S1, so the refusal has to come from the second station; stopping after the
    // first would let the selection go.
    const List<Ptr<const Station>> stations = {&s1, &s3};
    const auto refusal = ElementReferences::CheckSelection(project, {}, stations, {});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->detail, "P3");
    EXPECT_FALSE(ElementReferences::CheckSelection(project, {}, {&s1}, {&n2}));
}

} // namespace
} // namespace quorvik::app
