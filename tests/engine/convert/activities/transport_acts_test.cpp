/*
 * Checks how transports become engine activities, both those that link one process to the next and
 * fixed routes that call at stops in a set order. The first kind goes through the three steps in
 * CarriedTransports::build(), which pass their work on through tables.AssignedTransActs. A fixed
 * route is screened by collectStaticTransportActivities, and createStaticTransportActivity then
 * turns it into an activity or puts it among the left-over routes. The fixtures derive from one
 * another, so each constructor starts from the line, teams and roads that its base has set up.
 */
#include "engine/convert/agents/agent_steps.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/plugins/contracts/agent_action.h"
#include "models/document/activities/static_transport_activity.h"
#include "models/document/activities/transport_activity.h"
#include "models/document/assets/member.h"
#include "models/document/layouts/path_point.h"
#include "models/document/masters/working_hours.h"
#include "models/document/processes/part.h"
#include "models/document/project.h"

#include <gtest/gtest.h>

#include "converted_line.h"

namespace quorvik::engine::convert {
namespace {

/// Boards cut at the saw are carried to the drill by the movers.
class CarriedTransports : public ConvertedLine
{
protected:
    CarriedTransports()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        // These ports exist in the project only; FixedRoutes is what puts them on the engine's
        // path graph.
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in");
        factory.Transport("Cut", "Bore", 8);
        convert();
        movers = addTeam("Movers", 2);
        move().Assignments().Add(models::Share<models::WorkingHourGroup>(*movers));
    }

    // Fine as long as the fixture defines a single transport, the one from Cut to Bore.
    models::TransportActivity& move() { return *project->TransportActivities().front(); }

    Ptr<Activity> build()
    {
        // The order matters: the first two steps leave the entries in tables.AssignedTransActs
        // that the third turns into activities. The last line gives null when nothing was filed
        // under tra.0.
        createDefaultTransportActivities(cv(), *project);
        exportTransportActivities(cv(), *project, ""_sym);
        createAssignedTransportActs(cv());
        return model.ActManager().Item("tra.0"_sym);
    }

    Ptr<models::WorkingHourGroup> movers;
};

TEST_F(CarriedTransports, LoadsAtOneStationAndUnloadsAtTheOther)
{
    const Ptr<Activity> activity = build();
    ASSERT_TRUE(activity);
    EXPECT_TRUE(activity->IsTransportWork());
    EXPECT_EQ(activity->PreviousProcessId(), processId("Shelf", "Cut"));
    EXPECT_EQ(activity->PostProcessId(), processId("Shelf", "Bore"));
    ASSERT_EQ(activity->DeviceCmnds().Count(), 2);
    const DeviceCommand& load = *activity->DeviceCmnds()[0];
    const DeviceCommand& unload = *activity->DeviceCmnds()[1];
    EXPECT_EQ(load.Task(), TaskCode::LOAD);
    EXPECT_EQ(load.WorkPlaceId(), stationOf("Saw")->Id());
    // The transfer time of 8 given in the fixture is booked on the unloading alone, so it is not
    // counted twice.
    EXPECT_FALSE(load.TransferTime());
    EXPECT_EQ(unload.Task(), TaskCode::UNLOAD);
    EXPECT_EQ(unload.WorkPlaceId(), stationOf("Drill")->Id());
    EXPECT_EQ(unload.TransferTime(), 8.0);

    ASSERT_EQ(load.Works().Count(), 1);
    const Work& work = *load.Works()[0];
    EXPECT_EQ(work.Id, partOf(factory.ProcessNamed("Cut")));
    // Without a TW item in the behavior, the quantity is -1 and the time for a piece is 0.
    EXPECT_EQ(work.Quantity, -1);
    EXPECT_EQ(work.Time, 0.0);
    // Both commands hold the same Work object, so a change made through one shows in the other.
    EXPECT_EQ(unload.Works()[0].Get(), load.Works()[0].Get());

    // One carrier is needed, and either of the two movers may be it.
    EXPECT_EQ(activity->Assign()->Headcount, 1);
    EXPECT_EQ(activity->Assign()->MemberTable.Count(), 2);
    // The route is filed under the station it leaves, with the process it feeds.
    EXPECT_TRUE(tables.LinkedRouteTable.At(stationOf("Saw")->Id()).Contains(processId("Shelf", "Bore")));
}

TEST_F(CarriedTransports, TheBehaviorSaysHowManyAreTakenAndHowLongEachTakes)
{
    // The first readable TW item supplies both numbers, in either letter case; PULL concerns the
    // start condition and does not disturb them.
    move().SetBehavior("tw,3,12.5;TW,x,1;PULL,1");
    const Ptr<Activity> activity = build();
    ASSERT_TRUE(activity);
    const Work& work = *activity->DeviceCmnds()[0]->Works()[0];
    EXPECT_EQ(work.Quantity, 3);
    EXPECT_EQ(work.Time, 12.5);
}

TEST_F(CarriedTransports, ATransportThatCannotBeBuiltStillUsesUpItsNumber)
{
    // The third step is held back so that entries can be added to the table before it runs.
    createDefaultTransportActivities(cv(), *project);
    exportTransportActivities(cv(), *project, ""_sym);
    // A member without devices yields no carrier; a link the bill of materials does not know carries no part.
    factory.Member("Ghost");
    // Taken by value, so the entry that does work stays as it was. Only the assignees of this copy
    // are replaced.
    CvTransportActivity ghost = tables.AssignedTransActs[0];
    ghost.Assignments = Assignees{models::Share<models::Member>(factory.MemberNamed("Ghost"))};
    CvTransportActivity backwards = tables.AssignedTransActs[0];
    // Turns the link round to run from Bore to Cut, for which the line has no part.
    std::swap(backwards.PreviousProcessId, backwards.PostProcessId);
    tables.AssignedTransActs.push_back(ghost);
    tables.AssignedTransActs.push_back(backwards);

    createAssignedTransportActs(cv());
    EXPECT_TRUE(model.ActManager().Item("tra.0"_sym));
    EXPECT_FALSE(model.ActManager().Item("tra.1"_sym));
    EXPECT_FALSE(model.ActManager().Item("tra.2"_sym));
    // The working transport took number 0. The next free number is 2, so one of the two failed
    // entries drew number 1 and left a gap. Ids of transports are therefore not sure to be
    // consecutive.
    EXPECT_EQ(createActivityId(cv(), "tra"), "tra.2"_sym);
}

// ---- Fixed routes

/// A milk run that takes boards from the saw's port to the drill's.
class FixedRoutes : public CarriedTransports
{
protected:
    FixedRoutes()
    {
        sawPort = exportPort("Saw-out");
        drillPort = exportPort("Drill-in");
        // The road needs the locations of both ports, so it follows their export.
        road(sawPort, drillPort);
        // The id must equal the output of Cut in the bill of materials, Cut-out, or the stops
        // would not recognise the board.
        board = MakeRef<models::Part>(partOf(factory.ProcessNamed("Cut")).Text(), "board");
        // The route is not added to the project; each test hands it straight to the step under
        // test.
        route = MakeRef<models::StaticTransportActivity>();
        route->TransportMaterials().Add(board);
        route->Assignments().Add(models::Share<models::WorkingHourGroup>(*movers));
    }

    void stop(const std::string& port, int load, int unload, double loadTime = 0, double unloadTime = 0)
    {
        models::TransportWork& work = *route->TransportWorks().AddNew();
        work.SetLocation(factory.PointNamed(port));
        // Operations are matched to the route's materials by position, so with one board each stop
        // has one operation.
        models::Operation& operation = *work.Operations().AddNew();
        operation.Load = load;
        operation.LoadTime = loadTime;
        operation.Unload = unload;
        operation.UnloadTime = unloadTime;
    }

    bool collected()
    {
        // Cleared first, so that a route kept by an earlier call does not pass for this one.
        cv().StaticTransportActs.Clear();
        collectStaticTransportActivities(cv(), factory.Hall(), *route);
        return cv().StaticTransportActs.Contains(factory.Hall());
    }

    Symbol sawPort, drillPort;
    Ref<models::Part> board;
    Ref<models::StaticTransportActivity> route;
};

TEST_F(FixedRoutes, OnlyARouteThatUnloadsAllItLoadsIsKept)
{
    stop("Saw-out", 3, 0);
    // Unloading more than was loaded is accepted, 5 against 3; the change to 2 below leaves a
    // piece on board and the route is dropped.
    stop("Drill-in", 0, 5);
    EXPECT_TRUE(collected());
    route->TransportWorks().back()->Operations().front()->Unload = 2;
    EXPECT_FALSE(collected());
    route->Assignments().Clear();
    // The count is put back to 5, so the missing team is the only reason left for the refusal.
    route->TransportWorks().back()->Operations().front()->Unload = 5;
    EXPECT_FALSE(collected());
}

TEST_F(FixedRoutes, BecomesOneActivityWithItsCommands)
{
    // The stop gives the time for all its pieces and the Work the time for one: 10 / 2 = 5 at the
    // saw and 4 / 2 = 2 at the drill.
    stop("Saw-out", 2, 0, 10);
    stop("Drill-in", 0, 2, 0, 4);
    StaticTransports leftOver;
    createStaticTransportActivity(cv(), "0"_sym, *route, leftOver);
    EXPECT_TRUE(leftOver.IsEmpty());

    const Ptr<Activity> activity = model.ActManager().Item("tra.0"_sym);
    ASSERT_TRUE(activity);
    ASSERT_EQ(activity->DeviceCmnds().Count(), 2);
    const DeviceCommand& load = *activity->DeviceCmnds()[0];
    const DeviceCommand& unload = *activity->DeviceCmnds()[1];
    EXPECT_EQ(load.Task(), TaskCode::LOAD);
    // A fixed route works at the port itself, whereas a transport between processes names the
    // station. The part and link tables below are still filed by station.
    EXPECT_EQ(load.WorkPlaceId(), sawPort);
    EXPECT_EQ(load.Works()[0]->Quantity, 2);
    EXPECT_EQ(load.Works()[0]->Time, 5.0);
    EXPECT_EQ(unload.Task(), TaskCode::UNLOAD);
    EXPECT_EQ(unload.WorkPlaceId(), drillPort);
    EXPECT_EQ(unload.Works()[0]->Time, 2.0);
    EXPECT_EQ(activity->Assign()->MemberTable.Count(), 2);

    const Symbol boardId = partOf(factory.ProcessNamed("Cut"));
    EXPECT_TRUE(tables.TransPartsTable.At(stationOf("Saw")).Sets[TransportedParts::LOADED].Contains(boardId));
    EXPECT_TRUE(tables.TransPartsTable.At(stationOf("Drill")).Sets[TransportedParts::UNLOADED].Contains(boardId));
    EXPECT_TRUE(tables.LinkedRouteTable.At(stationOf("Saw")->Id()).Contains(processId("Shelf", "Bore")));
}

TEST_F(FixedRoutes, TheWayRunsThroughThePointsPassedAndBackToTheLastStop)
{
    factory.Node("Corner", 5, 5);
    const Symbol corner = exportNode("Corner", 5, 5);
    road(sawPort, corner);
    road(corner, drillPort);
    stop("Saw-out", 1, 0);
    // The fixture already has a direct road from saw to drill. The expected way goes by the corner
    // all the same, because the stops decide it and not the shortest path.
    stop("Corner", 0, 0);
    stop("Drill-in", 0, 1);
    stop("Corner", 0, 0);

    const auto commands = createStaticTransActDeviceCommand(cv(), "0"_sym, *route);
    ASSERT_TRUE(commands);
    // A way lists both of its ends, starting where the command before it ended. The first command
    // has none, as nothing leads up to it.
    List<std::tuple<TaskCode, Symbol, List<Symbol>>> steps;
    for (const Ref<DeviceCommand>& command : *commands)
        steps.push_back({command->Task(), command->WorkPlaceId(), command->GetMoveViaPoints()});
    // The corner does no work: the way to the drill passes it, and the trip ends there.
    EXPECT_EQ(steps, (List<std::tuple<TaskCode, Symbol, List<Symbol>>>{
                         {TaskCode::LOAD, sawPort, {}},
                         {TaskCode::UNLOAD, drillPort, {sawPort, corner, drillPort}},
                         {TaskCode::MOVE, corner, {drillPort, corner}},
                     }));
}

TEST_F(FixedRoutes, AWorkerWithNothingElseToDoStartsAtTheFirstStopOfItsRoute)
{
    stop("Saw-out", 0, 2);
    stop("Drill-in", 2, 0);
    const StaticTransports routes{route};
    Device& mover = *tables.GroupDevicesTable.At(movers)[0][0];
    // The place is that of the first stop in route order, whether the work there is loading or
    // unloading.
    EXPECT_EQ(getWorkPlaceOfTransportAct(cv(), routes, mover), sawPort);
    setDeviceInitialPosition(cv(), mover, routes);
    EXPECT_EQ(mover.WorkPoint(), sawPort);
    EXPECT_EQ(mover.DeviceStatus(), DeviceStatusCode::Idling);

    // A worker that no route names stands at the first station.
    models::WorkingHourGroup& others = addTeam("Others");
    Device& other = *tables.GroupDevicesTable.At(others)[0][0];
    EXPECT_TRUE(getWorkPlaceOfTransportAct(cv(), routes, other).IsEmpty());
    setDeviceInitialPosition(cv(), other, routes);
    // The fallback is the id of the station itself, not of a port.
    EXPECT_EQ(other.WorkPoint(), stationOf("Saw")->Id());
}

/// Carts that keep to a graph of their own, which has the two ports but not the corner.
class CartRoutes : public FixedRoutes
{
protected:
    CartRoutes()
    {
        factory.Node("Corner", 5, 5);
        corner = exportNode("Corner", 5, 5);
        road(sawPort, corner);
        road(corner, drillPort);
        stop("Saw-out", 1, 0);
        stop("Corner", 0, 0);
        stop("Drill-in", 0, 1);

        // The agent carries its own PathManager, set in the next statement. It starts without
        // nodes, and each test adds the ones that the cart may reach.
        cart = model.Make<AgentInfo>("cart"_sym, "Cart"_sym, "0"_sym, "TowTractor"_sym, Symbol(), model,
                                     ElementType::Agent);
        cart->SetPathManager(model.Make<PathManager>("cart-paths"_sym, "cart-paths"_sym, model));
        // A team without workers, so that the cart added below is its only device.
        carts = addTeam("Carts", 0);
        Worker& device =
            *model.Make<Worker>("Cart.0"_sym, "Cart.0"_sym, "Cart.0"_sym, 1, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, cart, model);
        // Finds the engine group that addTeam filed for the team.
        device.SetGroup(getWorkingHourGroup(cv(), carts));
        tables.GroupDevicesTable.At(carts).push_back({device});
        // The movers are taken off, so the outcome depends on the cart alone.
        route->Assignments().Clear();
        route->Assignments().Add(models::Share<models::WorkingHourGroup>(*carts));
    }

    void ownNode(Symbol id)
    {
        // The node takes over the id and the location of the model's node, so the point must have
        // been exported there before.
        cart->PathManager()->CreateGraphNodeIfNA(id, id, id, "0"_sym, 0, model.GetLocation(id), model);
    }

    // Hides the build() of CarriedTransports: a fixed route takes one step, and the result is null
    // when it yields no activity.
    Ptr<Activity> build()
    {
        StaticTransports leftOver;
        createStaticTransportActivity(cv(), "0"_sym, *route, leftOver);
        return model.ActManager().Item("tra.0"_sym);
    }

    Symbol corner;
    Ptr<AgentInfo> cart;
    Ptr<models::WorkingHourGroup> carts;
};

TEST_F(CartRoutes, ACartGoesItsOwnWayWhereTheRouteLeavesItsGraph)
{
    // Both stops are on the cart's graph, and the corner between them is not.
    ownNode(sawPort);
    ownNode(drillPort);
    const Ptr<Activity> activity = build();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->Assign()->MemberTable.Count(), 1);
    const DeviceCommand& unload = *activity->DeviceCmnds()[1];
    EXPECT_EQ(unload.GetMoveViaPoints(), (List<Symbol>{sawPort, corner, drillPort}));
    // Asked for by the cart's id, the list is empty: the shared way would lead through a corner
    // that the cart does not know, so none is prescribed for it.
    EXPECT_TRUE(unload.GetMoveViaPoints("cart"_sym).IsEmpty());
}

TEST_F(CartRoutes, ACartThatCannotReachAStopIsNotAssigned)
{
    ownNode(sawPort);
    // The drill is a stop, not just a point passed, so the cart cannot serve the route. With no
    // carrier left there is no activity at all.
    EXPECT_FALSE(build());
}

TEST_F(FixedRoutes, ARouteThatHandlesNothingAtItsStationsIsLeftOver)
{
    // The saw does not take boards in, nor does the drill put them out.
    stop("Saw-out", 0, 2);
    stop("Drill-in", 2, 0);
    StaticTransports leftOver;
    createStaticTransportActivity(cv(), "0"_sym, *route, leftOver);
    EXPECT_EQ(leftOver, StaticTransports{route});
    EXPECT_FALSE(model.ActManager().Item("tra.0"_sym));
    // The route drew number 0 before it was found to do nothing, so the number is lost.
    EXPECT_EQ(createActivityId(cv(), "tra"), "tra.1"_sym);
}

/// Shelf and table boards, both cut at the saw and finished at the drill, taken together on one milk run.
class TwoBoardRoute : public ConvertedLine
{
protected:
    TwoBoardRoute()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        factory.Product("Table").Step("Trim", "Saw", 10).Step("Sand", "Drill", 20);
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in");
        convert();
        sawPort = exportPort("Saw-out");
        drillPort = exportPort("Drill-in");
        road(sawPort, drillPort);
        // The team can be added only now, as addTeam writes to the project that convert() has
        // built.
        route->Assignments().Add(models::Share<models::WorkingHourGroup>(addTeam("Movers")));
        // The order sets which operation of a stop belongs to which board: the first to Cut-out,
        // the second to Trim-out.
        for (const char* process : {"Cut", "Trim"})
            route->TransportMaterials().Add(
                MakeRef<models::Part>(partOf(factory.ProcessNamed(process)).Text(), process));
    }

    /// A stop with one operation for each board: the pieces loaded, the seconds that takes, and the pieces unloaded.
    void stop(const std::string& port, List<std::tuple<int, double, int>> boards)
    {
        models::TransportWork& work = *route->TransportWorks().AddNew();
        work.SetLocation(factory.PointNamed(port));
        for (const auto& [load, loadTime, unload] : boards) {
            models::Operation& operation = *work.Operations().AddNew();
            operation.Load = load;
            operation.LoadTime = loadTime;
            operation.Unload = unload;
        }
    }

    Symbol sawPort, drillPort;
    Ref<models::StaticTransportActivity> route = MakeRef<models::StaticTransportActivity>();
};

TEST_F(TwoBoardRoute, TheBoardsOfOneStopShareTheTimePerPiece)
{
    // The third operation has no board to load.
    stop("Saw-out", {{2, 10, 0}, {3, 5, 0}, {4, 100, 0}});
    // Unloads 2 + 3 = 5 pieces, as many as the two boards load.
    stop("Drill-in", {{0, 0, 2}, {0, 0, 3}});
    collectStaticTransportActivities(cv(), factory.Hall(), *route);
    // Shows that the third operation is left out of the balance as well: with its 4 pieces the
    // route would load 9 against 5 and be dropped.
    ASSERT_TRUE(cv().StaticTransportActs.Contains(factory.Hall()));
    StaticTransports leftOver;
    createStaticTransportActivity(cv(), "0"_sym, *route, leftOver);

    const Ptr<Activity> activity = model.ActManager().Item("tra.0"_sym);
    ASSERT_TRUE(activity);
    ASSERT_EQ(activity->DeviceCmnds().Count(), 2);
    const DeviceCommand& load = *activity->DeviceCmnds()[0];
    ASSERT_EQ(load.Works().Count(), 2);
    // 15 s for 5 pieces.
    EXPECT_EQ(load.Works()[0]->Time, 3.0);
    // Both boards get the average of the stop, not 10 / 2 and 5 / 3 of their own. Had the third
    // operation counted, it would be 115 / 9.
    EXPECT_EQ(load.Works()[1]->Time, 3.0);
    EXPECT_EQ(load.Works()[1]->Quantity, 3);
    const DeviceCommand& unload = *activity->DeviceCmnds()[1];
    EXPECT_EQ(unload.Task(), TaskCode::UNLOAD);
    EXPECT_EQ(unload.Works().Count(), 2);
    EXPECT_EQ(unload.GetMoveViaPoints(), (List<Symbol>{sawPort, drillPort}));
}

TEST_F(CarriedTransports, AnActionChainIsFiledUnderOneStation)
{
    auto load = MakeRef<AgentAction>(AgentActionCode::Load, "a"_sym);
    load->TransportWorks.push_back({.PartId = "board"_sym});
    auto next = MakeRef<AgentAction>(AgentActionCode::Move, "b"_sym);
    next->TransportWorks.push_back({.PartId = "gear"_sym});
    // Only the head of the chain is handed over; the action behind it is found through this link.
    load->NextAgentAction = next;
    registerTransPartTableOfAction(cv(), stationOf("Saw"), *load);
    // The flag files the part as loaded. The board is already there from the chain, and the set
    // keeps it once.
    registerTransPartTable(cv(), stationOf("Saw"), "board"_sym, true);

    const TransportedParts& parts = tables.TransPartsTable.At(stationOf("Saw"));
    EXPECT_EQ(parts.Sets[TransportedParts::LOADED].ToList(), List<Symbol>{"board"_sym});
    // The part of the Move behind the Load is filed as unloaded, at the same station.
    EXPECT_EQ(parts.Sets[TransportedParts::UNLOADED].ToList(), List<Symbol>{"gear"_sym});

    registerTransPartTable(cv(), stationOf("Drill"), "gear"_sym, false);
    // With the flag false the part does not show up among the loaded ones.
    EXPECT_TRUE(tables.TransPartsTable.At(stationOf("Drill")).Sets[TransportedParts::LOADED].IsEmpty());
}

} // namespace
} // namespace quorvik::engine::convert
