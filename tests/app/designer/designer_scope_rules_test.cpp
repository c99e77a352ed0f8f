/*
 * Checks the rules around an agent's scope, the list of arcs it may use: how the tiles wrap, which
 * places the arcs reach, which units are pruned, and how arcs are added or removed. The fixture
 * builds a project with two ports, two nodes and three arcs, and copies them into Floor, which
 * stands for what the layout pane shows. ReachPlaces and PruneUnits are given Floor as well as the
 * scope or places, so the tests change Floor to show how hidden arcs and ports are treated.
 */
#include "app/designer/designer_rules.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

namespace Rules = app::DesignerRules;

TEST(DesignerScopeRules, TilesBreakAfterTenOrOnceTheLineIsWide)
{
    QStringList shortTiles;
    for (int i = 0; i < 11; ++i)
        shortTiles << QStringLiteral("A(P->N)");
    const std::vector<int> lines = Rules::ScopeTileLines(shortTiles, 10, 10000);
    EXPECT_EQ(lines[9], 0);
    EXPECT_EQ(lines[10], 1);
    // 10 x 20 + 6 = 206 per tile: the second tile crosses 300 and stays, the third starts a line.
    const QStringList longTiles{QString(20, QLatin1Char('x')), QString(20, QLatin1Char('y')),
                                QString(20, QLatin1Char('z'))};
    EXPECT_EQ(Rules::ScopeTileLines(longTiles, 10, 300), (std::vector<int>{0, 0, 1}));
}

/// Ports P1 (station F1) and P2 (station F2) and nodes N1, N2 on one layout; arcs P1->N1, N1->N2, P2->N2 shown.
class DesignerReach : public ::testing::Test
{
protected:
    // Runs before each test, so a test may remove arcs or ports from Floor without touching the
    // others.
    void SetUp() override
    {
        test::FactoryBuilder factory;
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10);
        factory.Place("F1", 2, 2).Place("F2", 12, 2);
        factory.Port("F1", "P1", 0, -1).Port("F2", "P2", 0, -1);
        factory.Node("N1", 3, 10).Node("N2", 13, 10);
        Project = factory.Build();
        models::Layout& hall = *Project->Layouts()[0];
        P1 = hall.Stations()[0]->Ports()[0];
        P2 = hall.Stations()[1]->Ports()[0];
        N1 = hall.Nodes()[0];
        N2 = hall.Nodes()[1];
        A1 = arc("A1", P1, N1);
        A2 = arc("A2", N1, N2);
        A3 = arc("A3", P2, N2);
        // Ports and nodes are listed in reverse on purpose of the checks below: a result of P1, P2
        // then proves sorting and not just a kept order.
        Floor.ports = {P2, P1};
        Floor.nodes = {N2, N1};
        // An arc stores its destination but not its start, so Floor records both ends next to it.
        // The order counts too, because one test removes A2 by its index 1.
        for (const auto& [a, from, to] : {std::tuple{A1, Ptr<models::PathPoint>(P1), Ptr<models::PathPoint>(N1)},
                                          std::tuple{A2, Ptr<models::PathPoint>(N1), Ptr<models::PathPoint>(N2)},
                                          std::tuple{A3, Ptr<models::PathPoint>(P2), Ptr<models::PathPoint>(N2)}})
            Floor.arcs.push_back({a, from, to});
    }

    // The start of an arc is the place whose Arcs list holds it, so making one both sets the
    // destination and adds the arc to from. The overload below does the same for a node.
    static Ref<models::Arc> arc(const std::string& name, const Ref<models::Port>& from, const Ref<models::Node>& to)
    {
        auto made = MakeRef<models::Arc>(name);
        made->SetDestination(to);
        from->Arcs().Add(made);
        return made;
    }
    static Ref<models::Arc> arc(const std::string& name, const Ref<models::Node>& from, const Ref<models::Node>& to)
    {
        auto made = MakeRef<models::Arc>(name);
        made->SetDestination(to);
        from->Arcs().Add(made);
        return made;
    }

    // Works for ports, nodes and arcs alike. Name() is dereferenced unchecked, so each item must
    // have a name.
    static std::vector<std::string> Names(const auto& places)
    {
        std::vector<std::string> texts;
        for (const auto& place : places)
            texts.push_back(*place->Name());
        return texts;
    }

    Ref<models::Project> Project;
    Ref<models::Port> P1, P2;
    Ref<models::Node> N1, N2;
    Ref<models::Arc> A1, A2, A3;
    Rules::FloorPlaces Floor;
};

TEST_F(DesignerReach, ScopeReachesItsEndsAndThePortsWhoseArcsItNames)
{
    // N2 and the node A2 starts from; P2 because an arc of its station runs to N2.
    const Rules::ReachedPlaces reached = Rules::ReachPlaces(List<Ref<models::Arc>>{A2}, Floor);
    EXPECT_EQ(Names(reached.nodes), (std::vector<std::string>{"N1", "N2"}));
    EXPECT_EQ(Names(reached.ports), (std::vector<std::string>{"P2"}));

    // N2 is the end of both A3 and A2 and N1 is touched by A1 and A2, yet each is listed once. The
    // arcs are given out of order to show that it does not matter.
    const Rules::ReachedPlaces wide = Rules::ReachPlaces(List<Ref<models::Arc>>{A3, A1, A2}, Floor);
    EXPECT_EQ(Names(wide.ports), (std::vector<std::string>{"P1", "P2"})) << "ports sorted by name";
    EXPECT_EQ(Names(wide.nodes), (std::vector<std::string>{"N1", "N2"})) << "each place once";
    EXPECT_TRUE(Rules::ReachPlaces(std::nullopt, Floor).nodes.IsEmpty());
}

TEST_F(DesignerReach, ArcsThatTheFloorDoesNotShowReachNothing)
{
    // Index 1 is A2. The arc is still in the scope and in the project, but without its entry in
    // Floor its ends are unknown and it adds no place.
    Floor.arcs.RemoveAt(1);
    EXPECT_TRUE(Rules::ReachPlaces(List<Ref<models::Arc>>{A2}, Floor).nodes.IsEmpty());
}

// Units at N1, N2 and P1 stand on places that Floor shows, and just N2 is passed as reached, so
// the other two are removed. UnitAt then finds a unit by its target and gives none for a place
// that lost its own.
TEST_F(DesignerReach, UnitsOutsideTheReachedPlacesArePruned)
{
    models::Agent agent(std::string("Tractor"));
    List<Ref<models::AgentUnit>> units;
    for (const Ref<models::PathPoint>& place :
         {Ref<models::PathPoint>(N1), Ref<models::PathPoint>(N2), Ref<models::PathPoint>(P1)}) {
        auto unit = MakeRef<models::AgentUnit>();
        unit->SetTarget(place);
        units.push_back(unit);
    }
    agent.SetUnits(units);
    Rules::PruneUnits(agent, List<Ptr<models::PathPoint>>{N2}, Floor);
    ASSERT_EQ(agent.Units()->Count(), 1);
    EXPECT_EQ(agent.Units()->front()->Target().Get(), N2.Get());
    EXPECT_EQ(Rules::UnitAt(agent, *N2).Get(), agent.Units()->front().Get());
    EXPECT_FALSE(Rules::UnitAt(agent, *N1));
}

TEST_F(DesignerReach, UnitsOnAFloorThatIsNotShownAreKept)
{
    models::Agent agent(std::string("Tractor"));
    List<Ref<models::AgentUnit>> units;
    for (const Ref<models::PathPoint>& place : {Ref<models::PathPoint>(N1), Ref<models::PathPoint>(P1)}) {
        auto unit = MakeRef<models::AgentUnit>();
        unit->SetTarget(place);
        units.push_back(unit);
    }
    units.push_back(MakeRef<models::AgentUnit>());
    agent.SetUnits(units);
    // P1 stands on a floor that the layout pane does not show; the unit without a place goes.
    Floor.ports = {P2};
    // Nothing is reached, so N1, which is shown, loses its unit. P1 is no longer in Floor, and its
    // unit stays because being unreached cannot be judged for a hidden place.
    Rules::PruneUnits(agent, {}, Floor);
    ASSERT_EQ(agent.Units()->Count(), 1);
    EXPECT_EQ(agent.Units()->front()->Target().Get(), P1.Get());
}

TEST_F(DesignerReach, AddingArcsKeepsTheScopeAndReportsWhenNothingIsNew)
{
    models::Agent agent(std::string("Tractor"));
    agent.SetOperationArea(List<Ref<models::Arc>>{A1});
    // A1 is in the scope already, so the result is empty, which tells the caller that there is
    // nothing to store.
    EXPECT_FALSE(Rules::AddScopeArcs(agent, {A1}));
    // The arcs already held come first and the new ones follow in the order given, without sorting
    // and without a second A1: A1, then A3, A2.
    const auto scope = Rules::AddScopeArcs(agent, {A1, A3, A2});
    ASSERT_TRUE(scope);
    EXPECT_EQ(Names(*scope), (std::vector<std::string>{"A1", "A3", "A2"}));
    agent.SetOperationArea(*scope);
    EXPECT_EQ(Names(Rules::RemoveScopeArcs(agent, {A1.Get(), A2.Get()})), (std::vector<std::string>{"A3"}));
    EXPECT_EQ(Rules::ScopeTileText(*A1, P1, N1), QStringLiteral("A1(P1->N1)"));
    // A missing start leaves its side of the arrow blank; the text is still made.
    EXPECT_EQ(Rules::ScopeTileText(*A1, nullptr, N1), QStringLiteral("A1(->N1)"));
}

} // namespace
} // namespace quorvik::testing
