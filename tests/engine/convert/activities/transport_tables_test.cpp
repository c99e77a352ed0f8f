/*
 * Checks how a project's transports fill the two route tables, one for those that somebody carries
 * and one for those that nobody does, and how routing controls are then made from them. A test
 * converts the line, builds the routes and reads them back under a key of process, station and
 * next process. The order matters: the defaults come first, the project's own transports then
 * replace or close them, and createRoutingControls comes last because it turns the finished routes
 * into routings. The tables are shared state, so a test that builds twice clears them in between.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "models/document/activities/station_activity.h"
#include "models/document/activities/transport_activity.h"
#include "models/document/masters/masters.h"
#include "models/document/masters/product.h"
#include "models/document/masters/working_hours.h"
#include "models/document/project.h"

#include <gtest/gtest.h>

#include "converted_line.h"

namespace quorvik::engine::convert {
namespace {

/// Shelves cut at the saw and bored at either of two drills.
class Transports : public ConvertedLine
{
protected:
    // AlsoAt adds a station to the step named last, so Bore can be done at Drill in 37 s or at
    // Drill2 in 40 s.
    Transports() { factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).AlsoAt("Drill2", 40); }

    // The key holds the process and station that a part leaves and the process it goes to. The
    // goal station is not in it, so Drill and Drill2 are two entries under one key.
    RouteKey cutToBore() { return {processId("Shelf", "Cut"), stationOf("Saw"), processId("Shelf", "Bore")}; }

    /// The goals of the route that nobody carries, with the move time of each transport.
    List<std::pair<std::string, List<double>>> defaults(const RouteKey& key)
    {
        List<std::pair<std::string, List<double>>> goals;
        const auto route = tables.NonAssignedTransActs.Find(key);
        // A missing route and a route without goals both give an empty list; a test that must tell
        // them apart asks the table itself.
        if (!route)
            return goals;
        for (const auto& [goal, activities] : *route) {
            List<double> times;
            // A transport without a move time shows as -1, which keeps it apart from a default
            // that takes 0 s.
            for (const CvTransportActivity& activity : activities)
                times.push_back(activity.Movetime.value_or(-1));
            goals.push_back({goal->Name().Text(), times});
        }
        return goals;
    }

    // Adds a transport from Cut to Bore and returns it for further changes. It is looked up as the
    // last one in project, so project must be set before, which the tests do by calling convert()
    // first.
    models::TransportActivity& transport(std::optional<double> seconds)
    {
        factory.Transport("Cut", "Bore", seconds);
        return *project->TransportActivities().back();
    }

    void build()
    {
        // The defaults have to be there before the project's transports are exported, since a
        // disabled or carried transport works by taking them away.
        createDefaultTransportActivities(cv(), *project);
        exportTransportActivities(cv(), *project, ""_sym);
    }

    using Goals = List<std::pair<std::string, List<double>>>;
};

TEST_F(Transports, EveryLinkGoesToEveryStationOfTheNextProcess)
{
    convert();
    build();
    // One route is enough for two drills: Bore has no next process, so only Cut starts a route.
    EXPECT_EQ(tables.NonAssignedTransActs.Count(), 1);
    EXPECT_EQ(defaults(cutToBore()), (Goals{{"Drill", {0.0}}, {"Drill2", {0.0}}}));
    EXPECT_TRUE(tables.AssignedTransActs.IsEmpty());
}

TEST_F(Transports, AStationThatDoesTheNextProcessKeepsThePart)
{
    // Bore can now be done at the saw too, in 20 s. That leaves the saw as the only goal, and both
    // drills drop out although they are still able to bore.
    factory.AlsoAt("Saw", 20);
    convert();
    build();
    EXPECT_EQ(defaults(cutToBore()), (Goals{{"Saw", {0.0}}}));
}

TEST_F(Transports, AProjectsTransportTakesThePlaceOfTheDefault)
{
    convert();
    // A disabled one only closes its route to the next station.
    transport(5).SetEnabled(false);
    build();
    // The transport of 5 s runs to Drill, the first station of Bore. Disabled, it removes the
    // default there and adds nothing, while Drill2 keeps its own.
    EXPECT_EQ(defaults(cutToBore()), (Goals{{"Drill2", {0.0}}}));
}

TEST_F(Transports, TransportsThatNobodyCarriesJoinTheRoute)
{
    convert();
    transport(5);
    // This one has neither a move time nor a crew, yet it is added behind the first instead of
    // being dropped.
    transport(std::nullopt).SetHeadcount(0);
    build();
    // The goal takes the place that its default left.
    EXPECT_EQ(defaults(cutToBore()), (Goals{{"Drill", {5.0, -1.0}}, {"Drill2", {0.0}}}));
    // Index 1 is the second transport, as a goal lists its transports in the order in which they
    // were added.
    const CvTransportActivity& withoutCrew = tables.NonAssignedTransActs.At(cutToBore()).At(stationOf("Drill"))[1];
    EXPECT_EQ(withoutCrew.Headcount, 0);
    EXPECT_FALSE(withoutCrew.Assignments);
}

TEST_F(Transports, ACarriedTransportClosesTheWholeRoute)
{
    convert();
    models::WorkingHourGroup& team = addTeam("Movers");
    transport(8).Assignments().Add(models::Share<models::WorkingHourGroup>(team));
    build();
    // The default to Drill2 goes as well, although the team only carries to Drill. With a default
    // left, parts could still move there without the team.
    EXPECT_FALSE(tables.NonAssignedTransActs.Contains(cutToBore()));
    ASSERT_EQ(tables.AssignedTransActs.Count(), 1);
    EXPECT_EQ(tables.AssignedTransActs[0].UnloadStation, stationOf("Drill"));
    EXPECT_EQ(tables.AssignedTransActs[0].Headcount, 1);

    const TransportTable relations = createTransportActs(cv(), *project);
    // The relations name Drill alone, because the carried transport is now the only source for
    // this route.
    EXPECT_EQ(relations.Keys(), List<RouteKey>{cutToBore()});
    EXPECT_EQ(relations.At(cutToBore()).ToList(), List<Ptr<Station>>{stationOf("Drill")});
}

TEST_F(Transports, AnEmptyTeamCarriesNothing)
{
    convert();
    // A team of size 0 has nobody to carry, so its transport counts as uncarried: its 8 s replace
    // the default to Drill, and the route stays open.
    models::WorkingHourGroup& team = addTeam("Movers", 0);
    transport(8).Assignments().Add(models::Share<models::WorkingHourGroup>(team));
    build();
    EXPECT_TRUE(tables.AssignedTransActs.IsEmpty());
    EXPECT_EQ(defaults(cutToBore()), (Goals{{"Drill", {8.0}}, {"Drill2", {0.0}}}));
}

/// Bore is drawn as a block that stands for two steps at the drill; the shelves are packed after it.
class BlockTransports : public Transports
{
protected:
    BlockTransports()
    {
        factory.Step("Pack", "Packer", 5).Step("Inner first", "Drill", 20).Step("Inner second", "Drill", 10);
        // The steps count from 0: Cut is 0, Bore 1 and Pack 2, so 3 and 4 are the two inner steps.
        // They become the entry and the exit of Bore.
        factory.ProcessNamed("Bore").SetInputProcess("Flow:3");
        factory.ProcessNamed("Bore").SetOutputProcess("Flow:4");
    }
};

TEST_F(BlockTransports, ATransportToOrFromABlockRunsToItsEntryOrFromItsExit)
{
    convert();
    // Bore has to be listed as a block before build(), which looks up the entry and exit when it
    // files the transports.
    cv().ModuleProcesses.Add({"Shelf"_sym, ""_sym, &factory.ProcessNamed("Bore")});
    transport(5);
    factory.Transport("Bore", "Pack", 7);
    build();
    const RouteKey toEntry{processId("Shelf", "Cut"), stationOf("Saw"), processId("Shelf", "Inner first")};
    const RouteKey fromExit{processId("Shelf", "Inner second"), stationOf("Drill"), processId("Shelf", "Pack")};
    EXPECT_EQ(defaults(toEntry), (Goals{{"Drill", {5.0}}}));
    EXPECT_EQ(defaults(fromExit), (Goals{{"Packer", {7.0}}}));
    // The block's own route keeps its defaults: the transports are filed under its entry and its exit.
    EXPECT_EQ(defaults(cutToBore()), (Goals{{"Drill", {0.0}}, {"Drill2", {0.0}}}));
}

TEST_F(Transports, RoutingsGoToTheGoalsInTheOrderOfTheirIds)
{
    convert();
    transport(5);
    factory.ActivityOf("Cut").SetBehavior("R:RR");
    build();
    // Runs after build(), so that the 5 s of the project's transport reach the routing and not the
    // 0 s of the default.
    createRoutingControls(cv());

    const Ptr<RoutingControl> control = stationOf("Saw")->GetRoutingControl(processId("Shelf", "Cut"));
    ASSERT_TRUE(control);
    EXPECT_EQ(control->Type(), RoutingControl::RoutingType::RoundRobin);
    const auto routings = control->GetRoutings(processId("Shelf", "Bore"));
    ASSERT_TRUE(routings);
    ASSERT_EQ(routings->Count(), 2);
    EXPECT_EQ((*routings)[0]->GoalStation, stationOf("Drill"));
    EXPECT_EQ((*routings)[0]->MoveTime, 5.0);
    EXPECT_EQ((*routings)[1]->GoalStation, stationOf("Drill2"));
}

TEST_F(ConvertedLine, TheLastStationActivityOfTheProcessSetsTheRoutingRule)
{
    factory.Product("Shelf").Step("Cut", "Saw", 13).AlsoAt("Saw2", 13).Step("Bore", "Drill", 37);
    convert();
    List<Ptr<models::StationActivity>> cuts;
    // Collects both activities of Cut in the order of the project, which decides the one that
    // counts as the last.
    for (const Ref<models::StationActivity>& activity : project->StationActivities())
        if (activity->Process().Get() == &factory.ProcessNamed("Cut"))
            cuts.push_back(activity);
    ASSERT_EQ(cuts.Count(), 2);
    // Sets both rules, builds the routes and controls again and reads the rule at the saw. The
    // rounds share the same stations, so the second also shows that a new control replaces the
    // earlier one.
    const auto ruleAfter = [&](const char* first, const char* last) {
        cuts[0]->SetBehavior(std::string(first));
        cuts[1]->SetBehavior(std::string(last));
        tables.NonAssignedTransActs.Clear();
        createDefaultTransportActivities(cv(), *project);
        createRoutingControls(cv());
        return stationOf("Saw")->GetRoutingControl(processId("Shelf", "Cut"))->Type();
    };
    // A last activity without a rule brings the default back.
    EXPECT_EQ(ruleAfter("R:RR", ""), RoutingControl::RoutingType::Priority);
    EXPECT_EQ(ruleAfter("", "R:RR"), RoutingControl::RoutingType::RoundRobin);
}

TEST_F(Transports, APartThatSomethingElseCarriesGetsNoRouting)
{
    convert();
    build();
    // The board is marked as loaded at the saw and unloaded at the drill, so that way is already
    // served. Drill2 has no such mark and keeps its routing. The marks must be set before the
    // controls are made.
    tables.TransPartsTable.GetOrAdd(stationOf("Saw"))
        .Sets[TransportedParts::LOADED]
        .Add(partOf(factory.ProcessNamed("Cut")));
    tables.TransPartsTable.GetOrAdd(stationOf("Drill"))
        .Sets[TransportedParts::UNLOADED]
        .Add(partOf(factory.ProcessNamed("Cut")));
    createRoutingControls(cv());

    const auto routings =
        stationOf("Saw")->GetRoutingControl(processId("Shelf", "Cut"))->GetRoutings(processId("Shelf", "Bore"));
    ASSERT_TRUE(routings);
    ASSERT_EQ(routings->Count(), 1);
    EXPECT_EQ((*routings)[0]->GoalStation, stationOf("Drill2"));
}

TEST_F(ConvertedLine, ATransportBetweenFlowsPairsTheProductWithThoseOfTheNextFlow)
{
    factory.Product("Shelf").Step("Cut", "Saw", 13).Product("Table").Step("Join", "Bench", 20);
    factory.Transport("Cut", "Join", 4);
    project = factory.Build();
    // Chair is a product of the project but has no step, so no flow makes it.
    models::Product& chair = *project->Masters().Products().AddNew("Chair");
    convert();
    models::TransportActivity& move = *project->TransportActivities().front();

    // Only the export runs here, without the defaults, so the keys that come back stem from this
    // one transport. Clearing the table keeps the result of the previous product out.
    const auto routes = [&](Ptr<models::Product> product) {
        move.SetProduct(product);
        tables.NonAssignedTransActs.Clear();
        exportTransportActivities(cv(), *project, ""_sym);
        return tables.NonAssignedTransActs.Keys();
    };
    const RouteKey shelfToTable{processId("Shelf", "Cut"), stationOf("Saw"), processId("Table", "Join")};
    EXPECT_EQ(routes(nullptr), List<RouteKey>{shelfToTable});
    EXPECT_EQ(routes(factory.ProductNamed("Shelf")), List<RouteKey>{shelfToTable});
    // A product that no flow makes is not in the bill of materials.
    EXPECT_TRUE(routes(chair).IsEmpty());
}

TEST(TransportOrder, ComparesIdsAsPeopleRead)
{
    // Digits compare one by one and not as numbers: Shelf.10 comes before Shelf.2 because 1 is
    // less than 2. Where only the case differs, the small letter comes first, the reverse of byte
    // order. No station is set, so the process ids alone decide.
    CvTransportActivity a{"Shelf.10"_sym, nullptr, "Shelf.11"_sym};
    CvTransportActivity b{"Shelf.2"_sym, nullptr, "Shelf.3"_sym};
    EXPECT_LT(compareCvTransAct(a, b), 0);
    EXPECT_EQ(compareCvTransAct(a, a), 0);
    CvTransportActivity c{"shelf.10"_sym, nullptr, "Shelf.11"_sym};
    EXPECT_LT(compareCvTransAct(c, a), 0);
}

} // namespace
} // namespace quorvik::engine::convert
