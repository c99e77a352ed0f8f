/*
 * Covers the way from the arcs of a layout to the engine's path graph. Document nodes and arcs
 * become CvNode and CvArc objects, and a CvArc sorts the ports lying on it by distance from its
 * start. exportNode then places the points in the path manager, and exportGraph links the points
 * of an arc in that order. The tests set up the Cv objects by hand, except the last one, which
 * lets exportArc make the arcs from the document.
 */
#include "engine/convert/cv_graph.h"
#include "engine/convert/layouts/path_graph.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/elements/transport/paths/route.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using testing::ElementsAre;

// Uses one text for id, name and output id, and puts the point on layout "0" whatever prefix the
// id has.
Ref<CvNode> pointAt(const std::string& id, double x, double y)
{
    auto node = MakeRef<CvNode>();
    node->Id = Symbol(id);
    node->Name = Symbol(id);
    node->OutputId = Symbol(id);
    node->LayoutId = "0"_sym;
    node->X = x;
    node->Y = y;
    return node;
}

TEST(CvArcAngle, CountsWholeDegreesFromPlusXTowardsPlusY)
{
    // Straight along plus X counts as 360 and not 0, and so do two points on the same spot, so a
    // reader must not test for 0.
    const struct
    {
        double dx, dy, angle;
    } cases[] = {
        {1, 0, 360}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, 1, 45}, {1, -1, 315}, {0, 0, 360},
    };
    for (const auto& [dx, dy, angle] : cases) {
        CvArc arc;
        // Starting away from the origin shows that the difference of the two points decides, not
        // their positions.
        arc.StartNode = pointAt("a", 5, 5);
        arc.EndNode = pointAt("b", 5 + dx, 5 + dy);
        EXPECT_EQ(arc.Angle(), angle) << dx << "," << dy;
    }
}

TEST(CvArcPorts, AreKeptInOrderOfDistanceFromTheStart)
{
    // The arc needs its start node before a port is added, since the distance is measured from
    // there.
    CvArc arc;
    arc.StartNode = pointAt("start", 0, 0);
    const Ref<CvNode> far = pointAt("far", 4, 0);
    const Ref<CvNode> near = pointAt("near", 2, 0);
    const Ref<CvNode> alsoNear = pointAt("alsoNear", 0, 2);
    arc.AddMappedPort(far);
    arc.AddMappedPort(near);
    arc.AddMappedPort(alsoNear);
    // One as far as a listed one goes before it.
    EXPECT_THAT(arc.Ports, ElementsAre(alsoNear, near, far));
    // Straight-line distances, kept in step with Ports: alsoNear at (0, 2) lies 2 away although it
    // is off the line to far.
    EXPECT_THAT(arc.Distances, ElementsAre(2, 2, 4));
}

/// Two nodes joined by an arc, with two ports lying on the arc.
struct Road
{
    Road()
    {
        start = pointAt("0\tA", 0, 0);
        end = pointAt("0\tB", 10, 0);
        nodes.Add(&nodeA, start);
        nodes.Add(&nodeB, end);
        for (const auto& [owner, id, x] : {std::tuple(&portFar, "0\tfar", 4.0), std::tuple(&portNear, "0\tnear", 2.0)})
            nodes.Add(owner, pointAt(id, x, 0));
        arc = MakeRef<CvArc>();
        arc->Id = "0\tA-B"_sym;
        arc->Name = arc->Id;
        arc->OutputId = "A-B"_sym;
        arc->StartNode = start;
        arc->EndNode = end;
        // The far port goes in first on purpose, so the order found later comes from the sorting.
        arc->AddMappedPort(nodes.At(&portFar));
        arc->AddMappedPort(nodes.At(&portNear));
        arcs.Add(&layoutArc, arc);
    }

    // Puts the points into the path manager before the arcs that join them. The first set holds
    // ids of nodes that get the large waiting room, the second output ids of arcs to be treated as
    // two-way.
    void export_(const SlotSet<Symbol>& forced = {}, const SlotSet<Symbol>& twoWayNames = {})
    {
        exportNode(model, model.PathManager(), nodes, forced);
        exportGraph(model, model.PathManager(), arcs, twoWayNames);
    }
    bool hasWay(const char* from, const char* to) const
    {
        return static_cast<bool>(model.PathManager().GetRouteBetweenNodes(Symbol(from), Symbol(to)));
    }

    models::Node nodeA, nodeB;
    models::Port portFar, portNear;
    models::Arc layoutArc;
    Ref<CvNode> start, end;
    Ref<CvArc> arc;
    CvNodeTable nodes;
    CvArcTable arcs;
    CpnModel model{ModelSettings()};
};

TEST(LayoutPathGraph, LinksEveryPointOfAnArcToEachLaterOne)
{
    Road road;
    road.export_();
    // The four points A, near, far and B give 3 + 2 + 1 = 6 ways forward, the direct ones past a
    // port included.
    for (const auto& [from, to] :
         {std::pair("0\tA", "0\tnear"), std::pair("0\tA", "0\tfar"), std::pair("0\tA", "0\tB"),
          std::pair("0\tnear", "0\tfar"), std::pair("0\tnear", "0\tB"), std::pair("0\tfar", "0\tB")})
        EXPECT_TRUE(road.hasWay(from, to)) << from << " to " << to;
    EXPECT_FALSE(road.hasWay("0\tB", "0\tA"));
    EXPECT_FALSE(road.hasWay("0\tfar", "0\tnear"));
    EXPECT_THAT(road.model.PathManager().GetArc("0\tA-B"_sym)->Ports().ToList(),
                ElementsAre("0\tnear"_sym, "0\tfar"_sym));
}

TEST(LayoutPathGraph, LaysTheWaysBackOnATwoWayArc)
{
    // Two causes have the same effect: the arc's own flag, or its name in the set handed to the
    // export. Each pass uses one of them alone.
    for (const bool isNamed : {false, true}) {
        Road road;
        road.arc->Twoway = !isNamed;
        // The set holds "A-B", the output id, and not the id with the layout key in front.
        road.export_({}, isNamed ? SlotSet<Symbol>{"A-B"_sym} : SlotSet<Symbol>{});
        EXPECT_TRUE(road.hasWay("0\tB", "0\tA"));
        EXPECT_TRUE(road.hasWay("0\tfar", "0\tnear"));
        EXPECT_TRUE(road.model.PathManager().GetRouteBetweenNodes("0\tfar"_sym, "0\tnear"_sym)->IsRevirse);
        EXPECT_TRUE(road.model.PathManager().GetArc("0\tA-B"_sym)->BothDirection());
        // The converter's own arc keeps what the layout says.
        EXPECT_EQ(road.arc->Twoway, !isNamed);
    }
}

TEST(LayoutPathGraph, GivesTurnoutsRoomForAnyNumberOfVehicles)
{
    Road road;
    road.start->Standby = 3;
    road.export_({"0\tB"_sym});
    // An ordinary node takes its capacity from Standby; one in the forced set gets 100 instead,
    // and a port that sets nothing has 0.
    EXPECT_EQ(road.model.PathManager().get_Item("0\tA"_sym)->WaitCapacity(), 3);
    EXPECT_EQ(road.model.PathManager().get_Item("0\tB"_sym)->WaitCapacity(), 100);
    EXPECT_EQ(road.model.PathManager().get_Item("0\tfar"_sym)->WaitCapacity(), 0);
}

TEST(LayoutPathGraph, ReadsTheSpeedLimitInKilometresAnHour)
{
    const auto project = MakeRef<models::Project>("Plant");
    models::Layout& layout = *project->Layouts().AddNew("Hall");
    models::Node& a = *layout.Nodes().AddNew("A");
    models::Node& b = *layout.Nodes().AddNew("B");
    models::Arc& limited = *a.Arcs().AddNew("fast");
    limited.SetDestination(&b);
    limited.SetLimit(3.6);
    models::Arc& free = *b.Arcs().AddNew("free");
    free.SetDestination(&a);
    free.SetTwoway(true);

    ModelSettings inCentimetres;
    inCentimetres.UnitOfLength = UnitOfLength::cm;
    CpnModel model(inCentimetres);
    CvNodeTable nodes;
    for (models::Node* node : {&a, &b}) {
        const Ref<CvNode> cvNode = pointAt("0\t" + node->Name().value(), 0, 0);
        // exportArc finds the arcs through this list, so a node whose list stays empty starts
        // none.
        for (const Ref<models::Arc>& arc : node->Arcs())
            cvNode->DirectConnectedArcs.push_back(arc.Get());
        nodes.Add(node, cvNode);
    }
    // A port entry without connected arcs: the table must still come out with the two real arcs.
    nodes.Add(&*layout.Stations().AddNew("Elsewhere")->Ports().AddNew("P"), pointAt("1\tP", 0, 0));

    const CvArcTable arcs = exportArc(model, "0"_sym, nodes);
    ASSERT_EQ(arcs.Count(), 2);
    // 3.6 km/h is 1 m/s, which is 100 in a model that counts in centimetres.
    EXPECT_EQ(arcs.At(&limited)->Limit, 100);
    EXPECT_EQ(arcs.At(&limited)->Id, "0\tfast"_sym);
    EXPECT_EQ(arcs.At(&limited)->OutputId, "fast"_sym);
    // The destination in the document is translated through the node table, so both ends have to
    // be in it.
    EXPECT_EQ(arcs.At(&limited)->EndNode, nodes.At(&b));
    EXPECT_FALSE(arcs.At(&limited)->Twoway);
    // No limit set gives -1, which must not be scaled or used as a speed.
    EXPECT_EQ(arcs.At(&free)->Limit, -1);
    EXPECT_TRUE(arcs.At(&free)->Twoway);
}

} // namespace
} // namespace quorvik::engine::convert
