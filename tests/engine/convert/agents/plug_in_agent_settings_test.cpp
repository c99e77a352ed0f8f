/*
 * Checks how transports and agent settings of a converted line are turned into what hosted
 * vehicles work with. Assigned transports and fixed routes become chains of load, unload and work
 * actions, filed by member and then by the place of the first action; a chain is then fitted to
 * the places an agent can reach and linked to the processes it feeds. The last tests turn an
 * agent's area and units into a definition and set units on the nodes of a vehicle's path. The
 * fixture converts a small line first, and the tests add their own transports, routes or arcs to
 * the result.
 */
#include "agent_fixture.h"

#include "engine/convert/activities/converted_line.h"
#include "engine/convert/activities/cv_transport_activity.h"
#include "engine/convert/agents/plug_in_agents.h"
#include "engine/convert/cv_graph.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/manager/plug_in_fixture.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "models/document/activities/static_transport_activity.h"
#include "models/document/assets/member.h"
#include "models/document/masters/working_hours.h"
#include "models/document/processes/part.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using plug_in_testing::IdleBehaviour;
using testing::ElementsAre;

/// Boards go from the saw to the drill. The vehicles of "Agv" and "Other" are hosted; "People" are not.
class PlugInAgentSettings : public ConvertedLine
{
protected:
    // The whole line is described before convert() runs, and the points are exported after it.
    // Only Saw-out, Drill-in and Park are exported; Painter-out is not, and the test that fits a
    // chain to the area depends on that.
    PlugInAgentSettings()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).FedBy("Paint", "Painter", 5);
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Port("Painter", "Painter-out");
        factory.Node("Park", 5, -5);
        factory.Member("Agv", 2, "AdvancedAgv2").Member("Other", 1, "AdvancedAgv2").Member("People");
        convert();
        sawPort = exportPort("Saw-out");
        drillPort = exportPort("Drill-in");
        park = exportNode("Park", 5, -5);
        team = project->Masters().WorkingHourGroups().front();
        hosted("Agv", agvInfo, 2);
        hosted("Other", otherInfo, 1);
    }

    // Makes count agents with ids such as "Agv.0" and "Agv.1" that share one AgentInfo. Each is
    // entered twice: in the model by id, where GetBasePlugInAgent finds it, and in the
    // conversion's table under its member, which marks the member as hosted. "People" never gets
    // such an entry.
    void hosted(const std::string& memberName, AgentInfo& info, int count)
    {
        models::Member& member = factory.MemberNamed(memberName);
        for (int index = 0; index < count; ++index) {
            const Symbol id(memberName + "." + std::to_string(index));
            const Ptr<BasePlugInAgent> agent =
                model.Make<BasePlugInAgent>(id, id, id, &info, &hours, AgentType::Device, ElementType::PlugInAgent,
                                            MakeRef<IdleBehaviour>(), model);
            model.BasePlugInAgents().Set(id, agent);
            tables.BasePlugInAgentTable.GetOrAdd(&member).Add(agent);
        }
    }

    // Every transport made here runs from Cut at the saw to Bore at the drill, so tests differ
    // only in the assignees and the behaviour text.
    CvTransportActivity transport(List<Ptr<models::Assignee>> assignees, std::string behavior = "")
    {
        return {.PreviousProcessId = processId("Shelf", "Cut"),
                .LoadStation = stationOf("Saw"),
                .PostProcessId = processId("Shelf", "Bore"),
                .UnloadStation = stationOf("Drill"),
                .Behavior = std::move(behavior),
                .Assignments = std::move(assignees)};
    }

    Ptr<models::Assignee> memberNamed(const std::string& name) { return &factory.MemberNamed(name); }

    static Ref<AgentAction> step(AgentActionCode code, Symbol point, Symbol partId, int quantity)
    {
        const auto made = MakeRef<AgentAction>(code, point);
        made->TransportWorks.push_back({.PartId = partId, .Quantity = quantity});
        return made;
    }

    // Links the given actions in place and returns the first, so the list must not be empty. With
    // three actions, 0 points to 1 and 1 to 2, while the last keeps the successor it had, which is
    // none for a fresh step().
    static Ref<AgentAction> chain(List<Ref<AgentAction>> actions)
    {
        for (int index = 0; index + 1 < actions.Count(); ++index)
            actions[index]->NextAgentAction = actions[index + 1];
        return actions.front();
    }

    Symbol board() { return partOf(factory.ProcessNamed("Cut")); }

    // These records are made by member initialisers, so they exist before the constructor body
    // calls hosted(), which takes their addresses.
    WorkingHourGroup& hours = *model.WorkingHourGroups().Add(
        "Team"_sym, model.Make<WorkingHourGroup>("Team"_sym, "Team"_sym, std::nullopt, std::nullopt));
    AgentInfo& agvInfo =
        *model.Make<AgentInfo>("agv"_sym, "agv"_sym, "agv"_sym, "AdvancedAgv2"_sym, ""_sym, model, ElementType::Agent);
    AgentInfo& otherInfo = *model.Make<AgentInfo>("other"_sym, "other"_sym, "other"_sym, "AdvancedAgv2"_sym, ""_sym,
                                                  model, ElementType::Agent);
    Symbol sawPort, drillPort, park;
    Ptr<models::WorkingHourGroup> team;
};

TEST_F(PlugInAgentSettings, ATransportBecomesALoadAndAnUnloadFiledUnderTheLoadStation)
{
    // The behaviour text carries the figures checked below: "TW,3,4" gives the load a quantity of
    // 3 and a work time of 4. The second transport names only a member that is not hosted, so it
    // must add no row to the table.
    tables.AssignedTransActs.push_back(transport({memberNamed("Agv"), team}, "TW,3,4"));
    tables.AssignedTransActs.push_back(transport({memberNamed("People")}));

    const MemberActionTable table = convertToTransportActions(cv(), *project);
    // The team stands for both hosted members, and the member named as well is filed once.
    ASSERT_EQ(table.Count(), 2);
    const PlugInActionTable& agv = table.At(&factory.MemberNamed("Agv"));
    ASSERT_EQ(agv.Count(), 1);
    // The key is the id of the station where the chain starts, not that of the port a vehicle
    // drives to.
    const List<Ref<AgentAction>>& heads = agv.At(stationOf("Saw")->Id());
    ASSERT_EQ(heads.Count(), 1);
    const AgentAction& load = *heads[0];
    EXPECT_EQ(load.AgentActionCode, AgentActionCode::Load);
    EXPECT_EQ(load.Behavior, "TW,3,4"_sym);
    ASSERT_EQ(load.TransportWorks.Count(), 1);
    EXPECT_EQ(load.TransportWorks[0].PartId, board());
    EXPECT_EQ(load.TransportWorks[0].Quantity, 3);
    EXPECT_EQ(load.TransportWorks[0].Worktime, 4.0);
    ASSERT_TRUE(load.NextAgentAction);
    EXPECT_EQ(load.NextAgentAction->AgentActionCode, AgentActionCode::Unload);
    EXPECT_EQ(load.NextAgentAction->WorkPoint, stationOf("Drill")->Id());
    // Both members reach everything, so they share the one chain.
    EXPECT_EQ(table.At(&factory.MemberNamed("Other")).At(stationOf("Saw")->Id())[0], heads[0]);
}

TEST_F(PlugInAgentSettings, AFixedRouteUnloadsBeforeItLoadsAndWorksWhereItDoesNeither)
{
    // The material carries the id of the part that Cut makes, so that it can be matched with what
    // the saw produces.
    const auto material = MakeRef<models::Part>(board().Text(), "board");
    const auto route = MakeRef<models::StaticTransportActivity>();
    route->TransportMaterials().Add(material);
    route->Assignments().Add(models::Share<models::Member>(factory.MemberNamed("Agv")));
    // Adds a stop whose first operation belongs to the route's only material. Loading takes 2 and
    // unloading 3, so a work time shows which of the two an action was made from.
    const auto stop = [&](const std::string& point, int load, int unload) {
        models::TransportWork& work = *route->TransportWorks().AddNew();
        work.SetLocation(factory.PointNamed(point));
        models::Operation& operation = *work.Operations().AddNew();
        operation.Load = load;
        operation.LoadTime = 2;
        operation.Unload = unload;
        operation.UnloadTime = 3;
        // An operation beyond the materials carries nothing.
        work.Operations().AddNew()->Load = 9;
    };
    // Park handles nothing and becomes one work action without transport works. Saw-out unloads 1
    // and then loads 2, which makes two actions. Drill-in unloads 2, while its load of 4 is
    // dropped, so three stops give four actions in all.
    stop("Park", 0, 0);
    stop("Saw-out", 2, 1);
    stop("Drill-in", 4, 2);
    cv().StaticTransportActs.GetOrAdd(factory.Hall()).push_back(route);
    cv().LayoutTable.Set(factory.Hall(), "0"_sym);

    const MemberActionTable table = convertToTransportActions(cv(), *project);
    // A fixed route is filed under the point of its first stop, here Park, although nothing is
    // loaded there.
    const Ref<AgentAction> head = table.At(&factory.MemberNamed("Agv")).At(park)[0];
    List<Ref<AgentAction>> actions;
    collectActions(head, actions);
    List<std::string> seen;
    // Each action is written as its numeric code, its point and the number of its transport works,
    // so one comparison covers kind, order and place.
    for (const Ref<AgentAction>& action : actions)
        seen.push_back(fmt::format("{} {} {}", static_cast<int>(action->AgentActionCode), action->WorkPoint,
                                   action->TransportWorks.Count()));
    // The drill does not make boards, so nothing is loaded there.
    EXPECT_THAT(seen, ElementsAre(fmt::format("3 {} 0", park), fmt::format("1 {} 1", sawPort),
                                  fmt::format("0 {} 1", sawPort), fmt::format("1 {} 1", drillPort)));
    EXPECT_FALSE(head->StartActionCondition);
    // Index 2 is the load at the saw, after the work at Park and the unload. It carries 2 pieces
    // and the load time of 2, not the unload time of 3.
    EXPECT_EQ(actions[2]->TransportWorks[0].Quantity, 2);
    EXPECT_EQ(actions[2]->TransportWorks[0].Worktime, 2.0);
}

/// A hosted vehicle's fixed route is refused as a carrier's is when a stop would handle its material in less than no
/// time.
TEST_F(PlugInAgentSettings, AFixedRouteWithAHandlingTimeBelowZeroIsRefused)
{
    const auto route = MakeRef<models::StaticTransportActivity>();
    route->TransportMaterials().Add(MakeRef<models::Part>(board().Text(), "board"));
    route->Assignments().Add(models::Share<models::Member>(factory.MemberNamed("Agv")));
    models::TransportWork& work = *route->TransportWorks().AddNew();
    work.SetLocation(factory.PointNamed("Saw-out"));
    models::Operation& operation = *work.Operations().AddNew();
    operation.Load = 2;
    // The quantity is valid, so the time alone is the reason for the refusal.
    operation.LoadTime = -2;
    cv().StaticTransportActs.GetOrAdd(factory.Hall()).push_back(route);
    cv().LayoutTable.Set(factory.Hall(), "0"_sym);

    try {
        convertToTransportActions(cv(), *project);
        // FAIL() records the failure and leaves the test, so a conversion that goes through cannot
        // pass unnoticed.
        FAIL() << "converted";
    } catch (const Error& error) {
        // The whole text is compared: it names the material, the point and the time, so a change
        // of wording or number format breaks this test.
        EXPECT_STREQ(error.what(), "The static transport loads board at Saw-out in -2 s; a handling time cannot be "
                                   "negative.");
    }
}

TEST_F(PlugInAgentSettings, AChainIsFittedToTheArea)
{
    // The painter's port is not on the paths, so no agent reaches the painter.
    const Symbol saw = stationOf("Saw")->Id();
    const Symbol drill = stationOf("Drill")->Id();
    const Symbol painter = stationOf("Painter")->Id();
    const Ref<AgentAction> whole =
        chain({step(AgentActionCode::Load, saw, "a"_sym, 2), step(AgentActionCode::Unload, drill, "a"_sym, 2)});
    // Every place is reachable, so the very same chain comes back and no copy is made.
    EXPECT_EQ(updateAgentAction(cv(), "0"_sym, &agvInfo, whole), whole);

    // The part could be loaded but never unloaded, so the whole chain is refused instead of being
    // cut after the load.
    EXPECT_FALSE(updateAgentAction(
        cv(), "0"_sym, &agvInfo,
        chain({step(AgentActionCode::Load, saw, "a"_sym, 2), step(AgentActionCode::Unload, painter, "a"_sym, 2)})));
    // One lost unload is enough to refuse the chain: 2 pieces are loaded, the drill takes 1, and
    // the piece meant for the painter would stay on the vehicle.
    EXPECT_FALSE(updateAgentAction(
        cv(), "0"_sym, &agvInfo,
        chain({step(AgentActionCode::Load, saw, "a"_sym, 2), step(AgentActionCode::Unload, drill, "a"_sym, 1),
               step(AgentActionCode::Unload, painter, "a"_sym, 1)})));

    // Dropping only an unload of a part never loaded keeps copies of the rest, each with a start condition.
    const List<Ref<AgentAction>> steps{step(AgentActionCode::Unload, painter, "b"_sym, 1),
                                       step(AgentActionCode::Load, saw, "a"_sym, 2),
                                       step(AgentActionCode::Unload, drill, "a"_sym, 2)};
    // All steps get the same behaviours, so the start condition can be checked on both steps that
    // are kept.
    for (const Ref<AgentAction>& each : steps)
        each->SetBehaviors("ST,1,8:00"_sym, ""_sym);
    const Ref<AgentAction> fitted = updateAgentAction(cv(), "0"_sym, &agvInfo, chain(steps));
    ASSERT_TRUE(fitted);
    // The kept steps must be copies. One chain can be shared by several members, as the first test
    // shows, and cutting it in place would change it for the others as well.
    EXPECT_NE(fitted, steps[1]);
    EXPECT_EQ(fitted->WorkPoint, saw);
    EXPECT_EQ(fitted->TransportWorks[0].Quantity, 2);
    ASSERT_TRUE(fitted->NextAgentAction);
    EXPECT_EQ(fitted->NextAgentAction->WorkPoint, drill);
    // The copy must end at the drill, with no link back into the chain it was made from.
    EXPECT_FALSE(fitted->NextAgentAction->NextAgentAction);
    EXPECT_TRUE(fitted->StartActionCondition);
    EXPECT_TRUE(fitted->NextAgentAction->StartActionCondition);
}

TEST_F(PlugInAgentSettings, TheLoadStationsOfAChainFeedTheProcessesThatTakeWhatItUnloads)
{
    SlotSet<Symbol> loadIds;
    SlotSet<Symbol> processIds;
    // The load at the saw is given by its port and the unload at the drill by its station, and
    // both are resolved. A load at an id the model does not know adds nothing and raises no error.
    collectLinkedTable(model,
                       *chain({step(AgentActionCode::Load, sawPort, board(), 1),
                               step(AgentActionCode::Load, "nowhere"_sym, board(), 1),
                               step(AgentActionCode::Unload, stationOf("Drill")->Id(), board(), 1)}),
                       loadIds, processIds);
    // The port's id is turned into that of its station, so callers get station ids whichever form
    // the chain used.
    EXPECT_THAT(loadIds, ElementsAre(stationOf("Saw")->Id()));
    EXPECT_THAT(processIds, ElementsAre(processId("Shelf", "Bore")));
}

TEST_F(PlugInAgentSettings, TheDefinitionHasTheAreasPointsAndTheUnitsThatStandSomewhere)
{
    // The document arc runs from Saw-out to Drill-in, while the converted arc below starts at Park
    // and ends at "end". The points expected later can therefore only come from the converted arc.
    const auto road = factory.PointNamed("Saw-out").Arcs().AddNew("Saw-out-Drill-in");
    road->SetDestination(factory.PointNamed("Drill-in"));
    const auto cvArc = MakeRef<CvArc>();
    cvArc->Id = "0\tSaw-out-Park"_sym;
    cvArc->LayoutId = "0"_sym;
    // The name differs from the id on purpose of the check on the first node below, which shows
    // that a node's own name is carried over.
    const auto cvNode = [](Symbol id) {
        auto node = MakeRef<CvNode>();
        node->Id = id;
        node->Name = Symbol(id.Text() + " name");
        return node;
    };
    cvArc->StartNode = cvNode(park);
    cvArc->Ports = {cvNode(sawPort), cvNode(drillPort)};
    cvArc->EndNode = cvNode("end"_sym);
    // The document arc is the key, and the agent's area lists document arcs, so without this entry
    // the area could not be matched with the converted arc.
    cv().CvArcs.Add(road, cvArc);

    models::Agent& agent = *factory.MemberNamed("Agv").Agent();
    agent.SetOperationArea(List<Ref<models::Arc>>{road});
    const auto unit = [&](const std::string& name, Ptr<models::PathPoint> target) {
        const auto made = MakeRef<models::AgentUnit>();
        made->SetName(name);
        made->SetTarget(target);
        // The type words are written with blanks around them and in mixed case, and the values
        // must still be readable as a string and a bool.
        made->SetProperties(fixture::makeProperties({{" string ", "Mode", "x"}, {"Bool", "IsChargePoint", "true"}}));
        made->SetTables(List<Ref<models::AgentTable>>{
            fixture::makeTable("Rows", {{{"INTEGER", "n", "1"}}, {{"INTEGER", "n", "2"}, {"string", "s", "b"}}})});
        return made;
    };
    // LOST_UNIT has no target and so stands nowhere. It is left out of the definition, which is
    // why one unit is expected from two.
    agent.SetUnits(
        List<Ref<models::AgentUnit>>{unit("WAIT_UNIT", &factory.PointNamed("Park")), unit("LOST_UNIT", nullptr)});

    const CvPlugInAgent definition = createCvPlugInAgent(cv(), agent);
    ASSERT_EQ(definition.CvOperationArea.Count(), 1);
    const CvPlugInArc& arc = definition.CvOperationArea[0];
    // No name was set on the converted arc; the definition uses the id for both.
    EXPECT_EQ(arc.Name, arc.Id);
    EXPECT_EQ(arc.LayoutId, "0"_sym);
    List<Symbol> points;
    for (const CvPlugInBaseInfo& point : arc.CvPlugInNodes)
        points.push_back(point.Id);
    // The order matters: first the start node, then the ports in their own order, then the end
    // node.
    EXPECT_THAT(points, ElementsAre(park, sawPort, drillPort, "end"_sym));
    EXPECT_EQ(arc.CvPlugInNodes[0].Name, Symbol(park.Text() + " name"));

    ASSERT_EQ(definition.CvPlugInAgentUnits.Count(), 1);
    const CvPlugInFunctionUnit& wait = definition.CvPlugInAgentUnits[0];
    EXPECT_EQ(wait.Name, "WAIT_UNIT"_sym);
    EXPECT_EQ(wait.MappedItemId, park);
    EXPECT_EQ(wait.GetStringProperty("Mode"_sym), "x");
    EXPECT_EQ(wait.GetBoolProperty("IsChargePoint"_sym), true);
    ASSERT_EQ(wait.PlugInPropertyTables.Count(), 1);
    // The second row has two cells, and both must stay together in one entry, so "s" is found
    // beside "n".
    ASSERT_EQ(wait.PlugInPropertyTables[0].PlugInProperties.Count(), 2);
    EXPECT_EQ(wait.PlugInPropertyTables[0].PlugInProperties[1].GetStringProperty("s"_sym), "b");
}

TEST_F(PlugInAgentSettings, AUnitAtAStationStandsAtEachPortThatHasANodeAndOtherNodesBelongToTheSystem)
{
    BasePlugInAgent& vehicle = *model.GetBasePlugInAgent("Agv.0"_sym);
    CvPlugInArc road;
    road.Id = "road"_sym;
    road.LayoutId = "0"_sym;
    road.CvPlugInNodes = {{park, park}, {sawPort, sawPort}, {drillPort, drillPort}};
    // The path has to be made before the units are converted, because a unit is set on nodes of
    // the vehicle's own graph.
    model.CreateMobileTypePlugInAgentPath(vehicle, {road}, 1, 100, false);
    // The unit is mapped to the saw's station, which is not a node of the path; only its port is.
    // The cast to a reference throws if the model made another kind of unit, so the test stops
    // there.
    BasePlugInFunctionUnit& unit = dynamic_cast<BasePlugInFunctionUnit&>(
        *model.CreateBasePlugInFunctionUnitIfNA(vehicle, "SYSTEM_UNIT"_sym, stationOf("Saw")->Id()));

    convertPlugInFunctionUnit(model, vehicle);
    const AgentManager& manager = *model.GetPlugInAgentManager(&vehicle);
    // The station was resolved to its port, and the node holds the same unit object, not a copy.
    EXPECT_EQ(manager.GetAgentNode(sawPort)->BasePlugInFunctionUnit().Get(), &unit);
    EXPECT_EQ(manager.GetAgentNode(sawPort)->PlugInAgentManager().Get(), &manager);
    // No unit stands at Park, so its node has none, yet it still gets the manager. Code that reads
    // the unit of a node must expect null.
    EXPECT_EQ(manager.GetAgentNode(park)->BasePlugInFunctionUnit(), nullptr);
    EXPECT_EQ(manager.GetAgentNode(park)->PlugInAgentManager().Get(), &manager);
}

} // namespace
} // namespace quorvik::engine::convert
