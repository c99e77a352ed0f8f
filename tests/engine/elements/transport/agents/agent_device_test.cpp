#include "engine/convert/cv_graph.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"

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

    AgentDeviceManager& fleet = *model.Make<AgentDeviceManager>("fleet"_sym, "fleet"_sym, "fleet"_sym, "L"_sym,
                                                                "AGV_Scheduled"_sym, ""_sym, model);
};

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
