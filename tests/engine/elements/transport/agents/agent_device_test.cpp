#include "engine/convert/cv_graph.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

class AgentDeviceTest : public LineFixture
{
protected:
    AgentDevice& vehicle(std::string_view id, int bufferSize = 2)
    {
        return *model.Make<AgentDevice>(Symbol(id), Symbol(id), Symbol(id), 1.0, 2.0, bufferSize, nullptr, model);
    }

    /// A node of the fleet at a point of the layout, with a wait unit for `size` vehicles.
    AgentNode& parking(std::string_view id, double x, int size, const List<Symbol>& mappedPorts = {},
                       const List<std::string>& condition = {"PUSH", "0"})
    {
        const Symbol point(id);
        const Ref<CpnLocation> location = model.Locations().Add(point, MakeRef<CpnLocation>(x, 0.0));
        model.PathManager().CreateGraphNodeIfNA(point, point, point, "L"_sym, 0, location, model);
        AgentNode& node = *fleet.CreateAgentNode(point, true);
        fleet.CreateAgentNodeOfMappedPorts(point, mappedPorts);
        node.CreateWaitUnit(point, "WAIT_UNIT"_sym, std::nullopt, fleet, model);
        node.GetMappedAgentUnits(fleet.Id())->back()->SetWaitDeviceSize("L"_sym, size, condition);
        return node;
    }

    /// A node of the agent at a bare point of the layout "M", without units.
    AgentNode& point(AgentDeviceManager& agent, std::string_view id, double x, double y = 0.0)
    {
        const Symbol at(id);
        const Ref<CpnLocation> location = model.Locations().Add(at, MakeRef<CpnLocation>(x, y));
        model.PathManager().CreateGraphNodeIfNA(at, at, at, "M"_sym, 0, location, model);
        return *agent.CreateAgentNode(at, true);
    }

    /// An agent whose vehicles are 2 m long and go 2 m/s, so that each cell of its paths takes 1 s.
    template <class Agent = AgentDeviceManager>
    Agent& agent(std::string_view id, std::string_view agentModel = "AGV_Scheduled")
    {
        Agent& made =
            *model.Make<Agent>(Symbol(id), Symbol(id), Symbol(id), "L"_sym, Symbol(agentModel), ""_sym, model);
        made.AddProperty("Length"_sym, 2.0);
        made.AddProperty("Speed"_sym, 2.0);
        return made;
    }

    static void lay(AgentDeviceManager& agent, const List<Symbol>& nodeIds)
    {
        CvArc arc;
        arc.Id = Symbol(fmt::format("{}", fmt::join(nodeIds, "-")));
        agent.CreateCpnElements(arc, nodeIds);
    }

    /// An idle member of the agent standing in the place since `since`.
    AgentDevice& standing(AgentDeviceManager& agent, std::string_view id, CpnPlace& place, double since)
    {
        AgentDevice& made = vehicle(id);
        agent.AddMember(made);
        made.DeviceToken()->SetInputTime(since);
        place.Add(made.DeviceToken(), false);
        made.StartIdling(0);
        return made;
    }

    AgentDeviceManager& fleet = *model.Make<AgentDeviceManager>("fleet"_sym, "fleet"_sym, "fleet"_sym, "L"_sym,
                                                                "AGV_Scheduled"_sym, ""_sym, model);
};

TEST_F(AgentDeviceTest, AnArcIsLaidFromNodeToNodeAndKeptWithItsNodes)
{
    AgentDeviceManager& agvs = agent("agvs");
    for (const auto& [id, x] : {std::pair("A", 0.0), std::pair("B", 2.0), std::pair("C", 4.0)})
        point(agvs, id, x);
    lay(agvs, {"A"_sym, "B"_sym, "C"_sym});
    lay(agvs, {"A"_sym});
    List<Symbol> cells;
    for (const Ptr<CpnTransition> cell : agvs.Transitions())
        cells.push_back(cell->Name());
    EXPECT_EQ(cells, (List<Symbol>{"agvs.A-B.agnt.trn.1"_sym, "agvs.B-C.agnt.trn.1"_sym}));
    EXPECT_EQ(agvs.ArcTable().At("A-B-C"_sym), (List<Symbol>{"A"_sym, "B"_sym, "C"_sym}));
    // A single node makes no path, but the arc is still known.
    EXPECT_EQ(agvs.ArcTable().At("A"_sym), (List<Symbol>{"A"_sym}));
    EXPECT_EQ(agvs.GetMemberDevice("nobody"_sym), nullptr);
}

/// Two vehicles wait before one cell, each in a place of its own: the one that came first sets off, the earlier arc
/// on a tie, and one that has not moved yet (input time 0) never holds the choice.
TEST_F(AgentDeviceTest, TheVehicleThatHasWaitedLongestSetsOffFirst)
{
    int row = 0;
    for (const auto& [first, second, moving] :
         {std::tuple(30.0, 20.0, 1), std::tuple(20.0, 20.0, 0), std::tuple(0.0, 40.0, 1)}) {
        const std::string suffix = std::to_string(++row);
        AgentDeviceManager& agvs = agent("agvs" + suffix);
        CpnPlace& here = *point(agvs, "a" + suffix, 0.0).Place();
        CpnPlace& there = *point(agvs, "b" + suffix, 0.0, 2.0).Place();
        point(agvs, "y" + suffix, 4.0);
        lay(agvs, {Symbol("a" + suffix), Symbol("y" + suffix)});
        CpnTransition& cell = agvs.TransitionAt(0);
        model.CreateInputArc(Symbol("b" + suffix + ".inarc"), cell, there);
        const std::array<Ptr<AgentDevice>, 2> waiting{&standing(agvs, "p" + suffix, here, first),
                                                      &standing(agvs, "q" + suffix, there, second)};

        ASSERT_EQ(cell.PreGuard(50.0), CpnGuardCode::EnableStartFiring) << first << " " << second;
        EXPECT_TRUE(waiting[moving]->DeviceToken()->IsMoving()) << first << " " << second;
        EXPECT_FALSE(waiting[1 - moving]->DeviceToken()->IsMoving()) << first << " " << second;
        ASSERT_EQ(cell.OutArc(0).Target().Count(), 1);
        EXPECT_EQ(cell.OutArc(0).Target().front(), waiting[moving]->DeviceToken());
    }
}

/// Only the vehicle at the head of a place is offered: a busy one there keeps an idle one behind it waiting.
TEST_F(AgentDeviceTest, ABusyVehicleAtTheHeadOfAPlaceHoldsTheOnesBehind)
{
    AgentDeviceManager& agvs = agent("agvs");
    CpnPlace& here = *point(agvs, "a", 0.0).Place();
    point(agvs, "y", 4.0);
    lay(agvs, {"a"_sym, "y"_sym});
    AgentDevice& busy = standing(agvs, "busy", here, 10.0);
    const AgentDevice& idle = standing(agvs, "idle", here, 5.0);
    busy.StartUnloading(0);
    CpnTransition& cell = agvs.TransitionAt(0);
    EXPECT_EQ(cell.PreGuard(20.0), CpnGuardCode::DisableStartFiring);
    EXPECT_FALSE(idle.DeviceToken()->IsMoving());
    EXPECT_FALSE(cell.OutArc(0).HasTarget());
}

/// A carrier at the end of its cell waits while the next cell is taken, and the carrier there, which belongs to a
/// kanban system too, lets it know when it has moved on.
TEST_F(AgentDeviceTest, ACarrierWaitsBehindAnotherAndIsToldWhenItMovesOn)
{
    auto& carriers = agent<KanbanManager>("carriers", "Kanban_System");
    point(carriers, "k1", 0.0);
    point(carriers, "k2", 4.0);
    lay(carriers, {"k1"_sym, "k2"_sym});
    CpnTransition& first = carriers.TransitionAt(0);
    CpnTransition& second = carriers.TransitionAt(1);
    CpnPlace& between = *first.OutArc(0).Place();
    ASSERT_EQ(between.Capacity(), 1);
    AgentDevice& ahead = standing(carriers, "ahead", between, 1.0);
    AgentDevice& behind = vehicle("behind");
    carriers.AddMember(behind);
    first.OutArc(0).AddTarget(*behind.DeviceToken());

    EXPECT_EQ(first.PostGuard(2.0), CpnGuardCode::DisableFinishFiring1);
    EXPECT_EQ(first.WaitingTargetTrans(), (List<Ptr<CpnTransition>>{&second}));
    EXPECT_EQ(first.PostGuard(2.5), CpnGuardCode::DisableFinishFiring1);
    EXPECT_EQ(first.WaitingTargetTrans().Count(), 1);
    between.Remove(*ahead.DeviceToken());
    EXPECT_EQ(first.PostGuard(3.0), CpnGuardCode::EnableFinishFiring);
}

/// Between two nodes a vehicle is on the layout of the node it came from; a point that is on no layout gives none.
TEST_F(AgentDeviceTest, TheLayoutOfAVehicleIsThatOfWhereItIsOrLastWas)
{
    point(fleet, "crossing", 3.0);
    AgentDevice& agv = vehicle("agv");
    agv.UpdateWorkPoint("saw"_sym);
    agv.UpdateWorkPoint(""_sym);
    EXPECT_EQ(agv.GetCurrentLayoutId(), saw.LayoutId());
    agv.UpdateWorkPoint("crossing"_sym);
    EXPECT_EQ(agv.GetCurrentLayoutId(), "M"_sym);
    agv.UpdateWorkPoint("nowhere"_sym);
    EXPECT_TRUE(agv.GetCurrentLayoutId().IsAbsent());
}

/// A run's copy of the fleet: vehicles that shared a description share its copy, each copy keeps its own counts
/// and location, and the arcs are known as before.
TEST_F(AgentDeviceTest, TheCopyOfAFleetCopiesItsVehiclesAndTheirDescriptions)
{
    AgentDeviceManager& agvs = agent("agvs");
    CpnPlace& park = *point(agvs, "park", 0.0).Place();
    point(agvs, "yard", 4.0);
    lay(agvs, {"park"_sym, "yard"_sym});
    AgentInfo& shared = *model.Make<AgentInfo>("agvs"_sym, "agvs"_sym, "agvs"_sym, "AGV_Scheduled"_sym, ""_sym, model,
                                               ElementType::Agent);
    AgentInfo& own = *model.Make<AgentInfo>("solo"_sym, "solo"_sym, "solo"_sym, "AGV_Scheduled"_sym, ""_sym, model,
                                            ElementType::Agent);
    for (const auto& [id, info] : {std::pair("one", &shared), std::pair("two", &shared), std::pair("three", &own)}) {
        AgentDevice& made = *model.Make<AgentDevice>(Symbol(id), Symbol(id), Symbol(id), 1.0, 2.0, 2, info, model);
        agvs.AddMember(made);
        park.Add(made.DeviceToken(), false);
        model.RegisterCpnElements(made);
    }
    AgentDevice& one = *agvs.GetMemberDevice("one"_sym);
    one.RegisterToLoadTargetKanban("W"_sym);
    one.IncreaseLoadedWkanbanCount("W"_sym, 2);
    model.AgentDeviceManagers().Add(agvs.Id(), &agvs);
    model.RegisterCpnElements(agvs);
    complete();

    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    const AgentDeviceManager& copy = *run->AgentDeviceManagers().At(agvs.Id());
    ASSERT_NE(&copy, &agvs);
    AgentDevice& copiedOne = *copy.GetMemberDevice("one"_sym);
    const AgentDevice& copiedTwo = *copy.GetMemberDevice("two"_sym);
    const AgentDevice& copiedThree = *copy.GetMemberDevice("three"_sym);
    EXPECT_EQ(copiedOne.AgentInfo(), copiedTwo.AgentInfo());
    EXPECT_NE(copiedOne.AgentInfo(), copiedThree.AgentInfo());
    EXPECT_NE(copiedOne.AgentInfo().Get(), &shared);

    copiedOne.IncreaseLoadedWkanbanCount("W"_sym, 3);
    EXPECT_EQ(copiedOne.GetLoadTargetKanbanCount("W"_sym), 5);
    EXPECT_EQ(one.GetLoadTargetKanbanCount("W"_sym), 2);
    // The copy, its token and its load place share one location of their own.
    EXPECT_EQ(copiedOne.DeviceToken()->Location(), copiedOne.LoadedPartPlace().Location());
    EXPECT_NE(copiedOne.LoadedPartPlace().Location(), one.LoadedPartPlace().Location());
    EXPECT_EQ(copiedOne.DeviceToken()->Device().Get(), &copiedOne);
    EXPECT_EQ(copy.ArcTable().At("park-yard"_sym), (List<Symbol>{"park"_sym, "yard"_sym}));
}

TEST_F(AgentDeviceTest, ANewVehicleIsUnplacedWithTwoPlacesOfItsCapacity)
{
    AgentDevice& first = vehicle("agv1", 3);
    AgentDevice& second = vehicle("agv2", 3);
    EXPECT_EQ(first.LoadedPartPlace().Name(), "agv1.plc.0"_sym);
    EXPECT_EQ(first.LoadedKanbanPlace().Name(), "agv1.plc.1"_sym);
    EXPECT_EQ(first.LoadedKanbanPlace().Capacity(), 3);
    const CpnToken& token = *first.DeviceToken();
    EXPECT_EQ(token.Name(), "agv1"_sym);
    EXPECT_TRUE(token.IsInPlace());
    EXPECT_EQ(std::pair(token.Location()->X(), token.Location()->Y()), std::pair(-1.0, -1.0));
    EXPECT_FALSE(first.HasLocation());
    EXPECT_EQ(second.DeviceToken()->Id(), token.Id() + 1);

    EXPECT_FALSE(first.IsEnableMoving());
    first.StartIdling(0);
    EXPECT_TRUE(first.IsEnableMoving());

    first.UpdateWorkPoint("A"_sym);
    first.UpdateWorkPoint("A"_sym);
    first.UpdateWorkPoint(""_sym);
    EXPECT_EQ(std::pair(first.WorkPoint(), first.PreviousWorkPoint()), std::pair(""_sym, "A"_sym));
}

TEST_F(AgentDeviceTest, RoomOnBoardCountsPartsOnly)
{
    EXPECT_TRUE(vehicle("unlimited", -1).HasFreeSpace());
    EXPECT_FALSE(vehicle("none", 0).HasFreeSpace());
    AgentDevice& one = vehicle("one", 1);
    one.LoadedKanbanPlace().Add(MakeRef<CpnToken>("W"_sym, 0, CpnTokenType::Kanban), false);
    EXPECT_TRUE(one.HasFreeSpace());
    EXPECT_TRUE(one.HasLoadedWork());
}

TEST_F(AgentDeviceTest, KanbansToFetchAreCountedOnlyForRegisteredNames)
{
    AgentDevice& carrier = vehicle("carrier");
    // Without targets it takes any kanban, but has nothing of its own to fetch.
    EXPECT_EQ(carrier.GetLoadTargetKanbanCount("W"_sym), -1);
    EXPECT_TRUE(carrier.IsRequiredWkanabnaLoading("W"_sym));
    EXPECT_FALSE(carrier.IsRequiredWkanabnaLoading({}));

    carrier.RegisterToLoadTargetKanban("W"_sym);
    carrier.IncreaseLoadedWkanbanCount("X"_sym, 4);
    EXPECT_EQ(carrier.GetLoadTargetKanbanCount("X"_sym), 0);
    EXPECT_FALSE(carrier.IsRequiredWkanabnaLoading("W"_sym));
    EXPECT_FALSE(carrier.IsRequiredWkanabnaLoading("X"_sym));

    for (const auto& [start, taken, left] : {std::tuple(5, 2, 3), std::tuple(2, 5, 0)}) {
        carrier.DecreaseLoadedWkanbanCount("W"_sym, 100);
        carrier.IncreaseLoadedWkanbanCount("W"_sym, start);
        EXPECT_TRUE(carrier.IsRequiredWkanabnaLoading({}));
        carrier.DecreaseLoadedWkanbanCount("W"_sym, taken);
        EXPECT_EQ(carrier.GetLoadTargetKanbanCount("W"_sym), left) << start << " less " << taken;
    }
}

/// A node stands under its own id and under the port mapped onto it, but its wait room counts once.
TEST_F(AgentDeviceTest, TheFleetAsksForTheWaitRoomItLacksAndParksEveryVehicle)
{
    for (int number = 1; number <= 5; ++number)
        fleet.AddMember(vehicle(fmt::format("agv{}", number)));
    fleet.AddMember(*fleet.GetMemberDevice("agv1"_sym));
    ASSERT_EQ(fleet.Devices().Count(), 5);
    parking("park", 0, 3, {"park-port"_sym});
    EXPECT_EQ(fleet.GetRequiredWaitDeviceSize(), 2);

    parking("yard", 10, 2);
    EXPECT_EQ(fleet.GetRequiredWaitDeviceSize(), 0);
    fleet.SetElementsInitialPosition(0);
    List<std::string> places;
    for (const auto& [id, device] : fleet.Devices())
        places.push_back(fmt::format("{} {}", device->WorkPoint(), device->LoadedPartPlace().Location()->X()));
    EXPECT_EQ(places, (List<std::string>{"park 0", "park 0", "park 0", "yard 10", "yard 10"}));
}

/// A token on the fleet's cells that is none of its vehicles stops the run, reported as the move's start failing.
TEST_F(AgentDeviceTest, AStrangerOnTheCellsStopsTheRunAsTheMovesStart)
{
    fleet.AddProperty("Length"_sym, 2.0);
    fleet.AddProperty("Speed"_sym, 2.0);
    parking("park", 0, 1);
    parking("yard", 4, 1);
    CvArc arc;
    arc.Id = "park-yard"_sym;
    fleet.CreateCpnElements(arc, {"park"_sym, "yard"_sym});
    EXPECT_EQ(fleet.ArcTable().At("park-yard"_sym), (List<Symbol>{"park"_sym, "yard"_sym}));
    CpnTransition& cell = fleet.TransitionAt(0);
    EXPECT_EQ(cell.FiringTime(), 1.0);

    const Ref<CpnToken> stranger = MakeRef<CpnToken>("stranger"_sym, 0, CpnTokenType::AgentElement);
    cell.OutArc(0).AddTarget(*stranger);
    try {
        cell.PostGuard(7.0);
        FAIL() << "a stranger left the cell";
    } catch (const Error& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("PreGuard Error"));
    }
}

/// A wait unit whose start condition never holds keeps an empty vehicle, but not one that carries something.
TEST_F(AgentDeviceTest, AWaitUnitHoldsOnlyAnEmptyVehicle)
{
    fleet.AddProperty("Length"_sym, 4.0);
    fleet.AddProperty("Speed"_sym, 2.0);
    AgentDevice& agv = vehicle("agv");
    fleet.AddMember(agv);
    AgentNode& park = parking("park", 0, 2, {}, {});
    parking("yard", 4, 1);
    CvArc arc;
    arc.Id = "park-yard"_sym;
    fleet.CreateCpnElements(arc, {"park"_sym, "yard"_sym});
    park.Place()->Add(agv.DeviceToken(), false);
    agv.SetWorkPoint("park"_sym);
    agv.StartIdling(0);

    CpnTransition& cell = fleet.TransitionAt(0);
    EXPECT_EQ(cell.PreGuard(1.0), CpnGuardCode::DisableStartFiring);
    const Ref<CpnToken> part = MakeRef<CpnToken>("board"_sym, 1, CpnTokenType::Part);
    agv.LoadedPartPlace().Add(part, false);
    EXPECT_EQ(cell.PreGuard(1.0), CpnGuardCode::EnableStartFiring);
    // It sets off towards the yard's node, on the one cell of the way.
    EXPECT_EQ(std::pair(agv.WorkPoint(), agv.PreviousWorkPoint()), std::pair("yard"_sym, "park"_sym));
}

/// A wait unit whose stop places are all taken holds nobody, even while its start condition does not hold.
TEST_F(AgentDeviceTest, AFullWaitUnitLetsAVehiclePass)
{
    fleet.AddProperty("Length"_sym, 4.0);
    fleet.AddProperty("Speed"_sym, 2.0);
    AgentNode& park = parking("park", 0, 1, {}, {});
    parking("yard", 4, 1);
    CvArc arc;
    arc.Id = "park-yard"_sym;
    fleet.CreateCpnElements(arc, {"park"_sym, "yard"_sym});
    AgentDevice& agv = standing(fleet, "agv", *park.Place(), 0.0);
    CpnTransition& cell = fleet.TransitionAt(0);
    EXPECT_EQ(cell.PreGuard(1.0), CpnGuardCode::DisableStartFiring);
    AgentDevice& parked = vehicle("parked");
    fleet.AddMember(parked);
    park.GetMappedAgentUnits(fleet.Id())->front()->WaitDevicePlace()->Add(parked.DeviceToken(), false);
    EXPECT_EQ(cell.PreGuard(1.0), CpnGuardCode::EnableStartFiring);
    EXPECT_TRUE(agv.DeviceToken()->IsMoving());
}

TEST_F(AgentDeviceTest, APalletChangerWithoutItsPositionsNamesWhatIsMissing)
{
    KanbanManager& changer = *model.Make<KanbanManager>("apc"_sym, "Changer"_sym, "apc"_sym, "L"_sym,
                                                        "AutoPalletChanger"_sym, ""_sym, model);
    try {
        changer.ConnectApcUnits(1.0);
        FAIL() << "joined a changer without positions";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(),
                     "The mapping of Function Unit is insufficient.\r\n Asset : Changer\r\n Function Unit : "
                     "SavePositionUnit,SetupPositionUnit,MainPositionUnit");
    }
}

} // namespace
} // namespace quorvik::engine
