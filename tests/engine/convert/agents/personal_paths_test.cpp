/*
 * Gives an agent a path graph of its own and checks what that graph holds. The fixture fills the
 * conversion's node and arc tables by hand, the agent lists the arcs of its area, and build()
 * passes both to createPersonalPathIfNA, which leaves the graph on the AgentInfo. A test must
 * change the agent's tables, properties or units before the first build(), because a second call
 * with the same AgentInfo keeps the graph that is already there.
 */
#include "agent_fixture.h"
#include "base/errors.h"

#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

namespace quorvik::engine::convert {
namespace {

using fixture::makeDefinition;
using fixture::makeProperties;
using fixture::makeTable;

/// The nodes A, B and C in a row, with the arcs A-B and B-C in the agent's area and C-A outside it, and a port P
/// whose arc lies outside the area but which is mapped onto C.
class PersonalPaths : public testing::Test
{
protected:
    // Nodes go in before arcs, since each arc finds its two ends through CvNodes.At and builds its
    // name from theirs.
    PersonalPaths()
    {
        for (auto& [node, name, x] :
             {std::tuple(a.Get(), "A", 0.0), std::tuple(b.Get(), "B", 5.0), std::tuple(c.Get(), "C", 10.0)})
            conversion.CvNodes.Add(node, point(name, x, node));
        // P lies at x = 10 like C, and the mapping is entered on both sides: P points to C through
        // MappedNode, and C lists P's id in MappedPortIds.
        const Ref<CvNode> p = point("P", 10, port.Get());
        p->MappedNode = c.Get();
        conversion.CvNodes.Add(port.Get(), p);
        conversion.CvNodes.At(c.Get())->MappedPortIds.push_back(p->Id);
        for (auto& [arc, from, to] : {std::tuple(ab.Get(), a.Get(), b.Get()), std::tuple(bc.Get(), b.Get(), c.Get()),
                                      std::tuple(ca.Get(), c.Get(), a.Get())}) {
            arc->SetName(conversion.CvNodes.At(from)->Name.Text() + "-" + conversion.CvNodes.At(to)->Name.Text());
            const Ref<CvArc> cvArc = MakeRef<CvArc>();
            cvArc->Name = Symbol(models::OrEmpty(arc->Name()));
            // The id is the layout id, a tab and the name, so the arc from A to B becomes
            // "0\tA-B", the form in which arc() looks it up.
            cvArc->Id = Symbol("0\t" + cvArc->Name.Text());
            cvArc->OutputId = cvArc->Name;
            cvArc->StartNode = conversion.CvNodes.At(from);
            cvArc->EndNode = conversion.CvNodes.At(to);
            conversion.CvArcs.Add(arc, cvArc);
        }
        // C-A is converted like the others but left out here, so its absence from the graph can
        // only come from the area.
        agent->SetOperationArea(List<Ref<models::Arc>>{ab, bc});
    }

    static Ref<CvNode> point(const std::string& name, double x, Ptr<models::PathPoint> owner)
    {
        const Ref<CvNode> node = MakeRef<CvNode>();
        node->Owner = owner;
        node->Id = Symbol("0\t" + name);
        node->Name = Symbol(name);
        node->OutputId = Symbol(name);
        node->LayoutId = "0"_sym;
        node->X = x;
        node->Standby = 1;
        return node;
    }

    PathManager& build()
    {
        // The graph is read through info afterwards, so this works only for an agent model that
        // gets its own paths; the record's "WorkerWithPassage" is one.
        createPersonalPathIfNA(conversion, *agent, info);
        return *info.PathManager();
    }

    Ptr<GraphArc> arc(PathManager& paths, const char* name) { return paths.GetArc(Symbol(std::string("0\t") + name)); }

    // Members are initialised in the order written: conversion is built from project, model and
    // tables, and info from model, so those must stay declared first.
    models::Project project;
    CpnModel model{ModelSettings()};
    AssetTables tables;
    Conversion conversion{project, model, tables};
    Ref<models::Node> a = MakeRef<models::Node>(), b = MakeRef<models::Node>(), c = MakeRef<models::Node>();
    Ref<models::Port> port = MakeRef<models::Port>();
    Ref<models::Arc> ab = MakeRef<models::Arc>(), bc = MakeRef<models::Arc>(), ca = MakeRef<models::Arc>();
    Ref<models::Agent> agent = fixture::makeAgent("WorkerWithPassage", {makeDefinition("bool", "AllTwoWay", "false")});
    AgentInfo& info = *model.Make<AgentInfo>("\t0"_sym, "Agent"_sym, "0"_sym, "WorkerWithPassage"_sym, ""_sym, model,
                                             ElementType::Agent);
};

TEST_F(PersonalPaths, HoldTheAreasArcsTheirNodesOnceAndThePortsMappedOntoThem)
{
    PathManager& paths = build();
    EXPECT_EQ(paths.Id(), "\t0.pathmanager"_sym);
    EXPECT_TRUE(arc(paths, "A-B"));
    EXPECT_TRUE(arc(paths, "B-C"));
    EXPECT_FALSE(arc(paths, "C-A"));
    for (const char* id : {"0\tA", "0\tB", "0\tC"})
        EXPECT_TRUE(paths[Symbol(id)]) << id;
    // The port is placed with the nodes, though only an engine port would name its node.
    EXPECT_TRUE(model.Locations().Contains("0\tP"_sym));
    // The agent sets neither AllTwoWay nor a TwoWayArcTable here, so the model's default of
    // "false" leaves the arc one-way.
    EXPECT_FALSE(arc(paths, "A-B")->BothDirection());
    // The layout's own graph is untouched.
    EXPECT_FALSE(model.PathManager()["0\tA"_sym]);
}

TEST_F(PersonalPaths, MakeTheNamedArcsOrAllOfThemTwoWay)
{
    // Only the STRING cell names an arc. A-B stands in a SELECT cell of the same column and is
    // passed over, so it stays one-way.
    agent->SetTables(List{makeTable("TwoWayArcTable", {{{"STRING", "ArcID", "B-C"}}, {{"SELECT", "ArcID", "A-B"}}})});
    PathManager& named = build();
    EXPECT_TRUE(arc(named, "B-C")->BothDirection());
    EXPECT_FALSE(arc(named, "A-B")->BothDirection());

    // A second record is needed because info already has its graph. The table is still set on the
    // agent, so A-B turning two-way here is the work of AllTwoWay alone.
    AgentInfo& other =
        *model.Make<AgentInfo>("\t1"_sym, "Other"_sym, "1"_sym, "AdvancedAgv"_sym, ""_sym, model, ElementType::Agent);
    agent->SetProperties(makeProperties({{"BOOL", "AllTwoWay", "true"}}));
    createPersonalPathIfNA(conversion, *agent, other);
    EXPECT_TRUE(arc(*other.PathManager(), "A-B")->BothDirection());
    EXPECT_TRUE(arc(*other.PathManager(), "B-C")->BothDirection());
}

TEST_F(PersonalPaths, AreMadeOnlyForTheModelsOnOwnPassagesAndOnlyOnce)
{
    AgentInfo& worker =
        *model.Make<AgentInfo>("\t2"_sym, "W"_sym, "2"_sym, "Worker_Standard"_sym, ""_sym, model, ElementType::Agent);
    createPersonalPathIfNA(conversion, *agent, worker);
    EXPECT_FALSE(worker.PathManager());

    PathManager& first = build();
    // The property changes after the graph was made. The next build() must return the same object
    // with A-B still one-way, which shows that the graph is not brought up to date.
    agent->SetProperties(makeProperties({{"BOOL", "AllTwoWay", "true"}}));
    EXPECT_EQ(&build(), &first);
    EXPECT_FALSE(arc(first, "A-B")->BothDirection());
}

TEST_F(PersonalPaths, ATurnoutHasRoomForManyAndAUnitAtAnUnconvertedPlaceMarksNone)
{
    const Ref<models::AgentUnit> turnout = MakeRef<models::AgentUnit>();
    turnout->SetName("TURNOUT_UNIT");
    // The unit stands at B, so B alone gets a wait capacity of 100, while A keeps 1.
    turnout->SetTarget(b.Get());
    agent->SetUnits(List{turnout});
    EXPECT_EQ(getMappedUnitNodes(conversion, *agent, "TURNOUT_UNIT").Count(), 1);
    PathManager& paths = build();
    EXPECT_EQ(paths["0\tB"_sym]->WaitCapacity(), 100);
    EXPECT_EQ(paths["0\tA"_sym]->WaitCapacity(), 1);

    // This node was never added to CvNodes, so the unit's target has no converted node and the
    // result is empty rather than an error.
    const Ref<models::Node> elsewhere = MakeRef<models::Node>();
    turnout->SetTarget(elsewhere.Get());
    EXPECT_TRUE(getMappedUnitNodes(conversion, *agent, "TURNOUT_UNIT").IsEmpty());
}

} // namespace
} // namespace quorvik::engine::convert
