/*
 * Tests how a transport network of places and transitions is built from arcs between points. lay
 * asks the model for a vehicle path and returns the manager that holds the network, and cellsOf
 * picks one stretch out of it by transition name. The tests check how stretches are cut into
 * cells, what capacity nodes get, which inputs are errors and which agents share a manager. The
 * model lasts for a whole test, so repeated calls to lay add to the same network.
 */
#include "engine/plugins/manager/agent_manager.h"

#include "engine/elements/transport/agents/agent_node.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/manager/plug_in_fixture.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using plug_in_testing::PlugInFixture;

class AgentManagerTest : public PlugInFixture
{
protected:
    // The positions fix lengths and directions: "a" to "b" is 10 along x, "b" to "c" is 8 up and
    // "b" to "d" is 4 down. "e" lies on "a", which gives a stretch of length 0.
    AgentManagerTest()
    {
        point("a", 0, 0);
        point("b", 10, 0);
        point("c", 10, 8);
        point("d", 10, -4);
        point("e", 0, 0);
    }

    AgentManager& lay(List<CvPlugInArc> arcs, double speed = 2, double cellLength = 4, bool isShared = false)
    {
        model.CreateMobileTypePlugInAgentPath(vehicle, arcs, speed, cellLength, isShared);
        return *model.GetPlugInAgentManager(&vehicle);
    }

    // Matches on the start of the name. The separator after the stretch keeps "a-b" from also
    // matching a node whose name merely begins with "b", and a stretch that was not laid gives an
    // empty list.
    static List<Ptr<CpnTransition>> cellsOf(const AgentManager& manager, std::string_view stretch)
    {
        List<Ptr<CpnTransition>> cells;
        for (const Ptr<CpnTransition> transition : manager.Transitions()) {
            if (transition->Name().Text().starts_with(std::string(stretch) + ".agnt.trn."))
                cells.push_back(transition);
        }
        return cells;
    }

    BasePlugInAgent& vehicle = agent("v1");
};

TEST_F(AgentManagerTest, AStretchIsCutIntoCellsOfAtMostOneVehicleLength)
{
    const AgentManager& manager = lay({arc("ab", {"a", "b"})});
    EXPECT_EQ(manager.Id(), "agv.AgentManager"_sym);
    EXPECT_EQ(manager.Name(), "agv.PlugInManager"_sym);
    EXPECT_EQ(manager.BasePlugInAgent(), &vehicle);
    EXPECT_EQ(vehicle.Speed(), 2.0);

    const List<Ptr<CpnTransition>> cells = cellsOf(manager, "agv.AgentManager.a-b");
    ASSERT_EQ(cells.Count(), 3);
    for (const Ptr<CpnTransition> cell : cells) {
        EXPECT_DOUBLE_EQ(cell->FiringTime(), 3.33333 / 2);
        EXPECT_EQ(cell->Tag(), 0);
        EXPECT_EQ(cell->PreGuardMethod(), "MoveDeviceGuard");
        EXPECT_EQ(cell->PostGuardMethod(), "PostMoveDeviceGuard");
    }
    // The cells lie a step apart, and the last leads into the far node.
    const AgentNode& from = *manager.GetAgentNode("a"_sym);
    const AgentNode& to = *manager.GetAgentNode("b"_sym);
    EXPECT_EQ(from.Id(), "L\tagv.AgentManager.a"_sym);
    EXPECT_EQ(from.OutputId(), "agv.AgentManager.a"_sym);
    EXPECT_EQ(from.Place()->Capacity(), 1);
    EXPECT_EQ(from.Place()->Owner().Get(), static_cast<const PremiseElement*>(&from));
    EXPECT_EQ(cells[0]->InpArc(0).Place(), from.Place());
    EXPECT_DOUBLE_EQ(cells[0]->OutArc(0).Place()->Location()->X(), 3.33333);
    // This is twice the rounded step. Rounding 20/3 itself would give 6.66667, so the step is
    // rounded before it is multiplied.
    EXPECT_DOUBLE_EQ(cells[1]->OutArc(0).Place()->Location()->X(), 6.66666);
    EXPECT_EQ(cells[1]->OutArc(0).Place()->Capacity(), 1);
    EXPECT_EQ(cells[2]->OutArc(0).Place(), to.Place());
    EXPECT_EQ(from.GetTransitionName("ab"_sym), cells[0]->Name());

    // Asking for the arc again lays nothing more.
    lay({arc("ab", {"a", "b"})});
    EXPECT_EQ(manager.Transitions().Count(), 3);
}

TEST_F(AgentManagerTest, CellsFollowTheDirectionAndTheSpeed)
{
    struct Case
    {
        std::string_view From;
        std::string_view To;
        double Speed;
        int Count;
        // In degrees, counterclockwise from the positive x axis: with y rising it is 90, with y
        // falling 270.
        int Direction;
        double FiringTime;
    };
    // From "b" to "c", 8/4 gives 2 cells of length 4, each taking 4/4 = 1.0. A speed of 0 gives a
    // time of 0 instead of a division by zero, and a stretch of length 0 still gets one cell. Each
    // case has a stretch of its own because all are laid in the same network.
    for (const Case& test : List<Case>{{"b", "a", 2, 3, 180, 3.33333 / 2},
                                       {"b", "c", 4, 2, 90, 1.0},
                                       {"b", "d", 1, 1, 270, 4.0},
                                       {"a", "b", 0, 3, 0, 0.0},
                                       {"a", "e", 2, 1, 0, 0.0}}) {
        SCOPED_TRACE(std::string(test.From) + "-" + std::string(test.To));
        const std::string arcId = std::string(test.From) + std::string(test.To);
        const AgentManager& manager = lay({arc(arcId, {test.From, test.To})}, test.Speed);
        const auto cells = cellsOf(manager, "agv.AgentManager." + std::string(test.From) + "-" + std::string(test.To));
        ASSERT_EQ(cells.Count(), test.Count);
        EXPECT_EQ(cells[0]->Tag(), test.Direction);
        EXPECT_DOUBLE_EQ(cells[0]->FiringTime(), test.FiringTime);
    }
}

// A node keeps one way out for each arc id. On "loop", "a" has already used its own for the
// stretch to "b", so the later one to "c" is left out.
TEST_F(AgentManagerTest, ANodeLaysOnlyTheFirstStretchThatLeavesItOnAnArc)
{
    const AgentManager& manager = lay({arc("loop", {"a", "b", "a", "c"})});
    EXPECT_EQ(cellsOf(manager, "agv.AgentManager.a-b").Count(), 3);
    EXPECT_EQ(cellsOf(manager, "agv.AgentManager.b-a").Count(), 3);
    EXPECT_TRUE(cellsOf(manager, "agv.AgentManager.a-c").IsEmpty());
}

// When the path is laid, a node's capacity is the waiting count plus one: no count gives 1 and 3
// gives 4. A count of -1 stands for no limit.
TEST_F(AgentManagerTest, AWaitingRoomWidensTheNodePlace)
{
    model.CreateBasePlugInFunctionUnitIfNA(vehicle, "LOAD_UNIT"_sym, "a"_sym);
    auto& waiting =
        dynamic_cast<BasePlugInFunctionUnit&>(*model.CreateBasePlugInFunctionUnitIfNA(vehicle, "PARK"_sym, "b"_sym));
    waiting.SetEnableWaitAgentCountField(3);
    auto& anyNumber = dynamic_cast<BasePlugInFunctionUnit&>(
        *model.CreateBasePlugInFunctionUnitIfNA(vehicle, "WAIT_UNIT"_sym, "c"_sym));
    anyNumber.SetEnableWaitAgentCountField(-1);

    AgentManager& manager = lay({arc("ab", {"a", "b"}), arc("bc", {"b", "c"})});
    EXPECT_EQ(manager.GetAgentNode("a"_sym)->Place()->Capacity(), 1);
    EXPECT_EQ(manager.GetAgentNode("b"_sym)->Place()->Capacity(), 4);
    EXPECT_EQ(manager.GetAgentNode("c"_sym)->Place()->Capacity(), UNBOUNDED);

    // A behaviour that changes the count later sets the capacity to it.
    waiting.SetBasePlugInAgent(&manager, nullptr);
    // The unit must be linked to the manager before this call, since that is how it reaches its
    // node. The capacity becomes 2, where laying the path with the same count would give 3.
    waiting.SetEnableWaitAgentCount(2);
    EXPECT_EQ(manager.GetAgentNode("b"_sym)->Place()->Capacity(), 2);
    EXPECT_EQ(waiting.GetMappedAgentNode(), manager.GetAgentNode("b"_sym));
}

// Two inputs stop the laying: a cell length of 0, by which no stretch can be divided, and a node
// without a point. The messages name the path, or the agent and the node.
TEST_F(AgentManagerTest, AStretchThatCannotBeLaidIsAnError)
{
    EXPECT_THAT(test::ErrorOf([&] {
                    lay({arc("ab", {"a", "b"})}, 2, 0);
                }),
                testing::HasSubstr("The path agv.AgentManager.a-b needs a vehicle length greater than 0"));
    EXPECT_THAT(test::ErrorOf([&] {
                    lay({arc("ax", {"a", "x"})});
                }),
                testing::HasSubstr("of the agent v1 finds no location for the node x"));
}

// "v1" and "v2" have the same definition and so get the same manager, named after "agv". A path
// laid as shared belongs to no agent and is found under nullptr, and the stationary agent gets a
// manager under its own id.
TEST_F(AgentManagerTest, SystemsAreSharedKeyedByDefinitionOrOwnedByAStationaryAgent)
{
    BasePlugInAgent& second = agent("v2");
    model.CreateMobileTypePlugInAgentPath(second, {arc("ab", {"a", "b"})}, 2, 4, false);
    EXPECT_EQ(model.GetPlugInAgentManager(&second), &lay({}));

    lay({arc("bc", {"b", "c"})}, 2, 4, true);
    const AgentManager& shared = *model.GetPlugInAgentManager(nullptr);
    EXPECT_EQ(shared.Id(), "AgentManager"_sym);
    EXPECT_EQ(shared.Name(), "PlugInManager"_sym);
    EXPECT_EQ(shared.BasePlugInAgent(), nullptr);

    BasePlugInAgent& stationary = agent("st");
    model.CreatePlugInStationaryTypeAgentPath(stationary, {arc("ab", {"a", "b"})}, 2, 4);
    const AgentManager& own = *model.GetPlugInAgentManager(&stationary);
    EXPECT_EQ(own.Id(), "st.AgentManager"_sym);
    EXPECT_EQ(stationary.AgentType(), AgentType::StationaryType);
    EXPECT_EQ(own.Transitions().front()->PreGuardMethod(), "MovePartGuard");
}

// The link is a chain: start transition, moving place, end transition, arrived place. The second,
// identical call must find it in place, or the counts of 2 would grow. The manager goes by the
// agent's own id, "v1", not by its definition.
TEST_F(AgentManagerTest, TheDirectConnectionIsBuiltOnce)
{
    vehicle.SetAgentType(AgentType::DirectConnectionType);
    model.CreateDirectConnectionTypePlugInAgentPath(vehicle, "a"_sym, "b"_sym, 0);
    model.CreateDirectConnectionTypePlugInAgentPath(vehicle, "a"_sym, "b"_sym, 0);
    const AgentManager& manager = *model.GetPlugInAgentManager(&vehicle);
    EXPECT_EQ(manager.Id(), "v1.AgentManager"_sym);
    ASSERT_TRUE(manager.HasDirectLink());
    ASSERT_EQ(manager.Transitions().Count(), 2);
    ASSERT_EQ(manager.Places().Count(), 2);
    const CpnTransition& start = manager.TransitionAt(AgentManager::TRANS_STARTMOVE);
    EXPECT_EQ(start.Name(), "v1.AgentManager.trn.0"_sym);
    EXPECT_EQ(start.PreGuardMethod(), "StartMovingGuard");
    EXPECT_EQ(start.PostGuardMethod(), "PostStartMovingGuard");
    ASSERT_NE(start.TargetArcs(), nullptr);
    EXPECT_EQ(start.OutArc(0).Place(), &manager.PlaceAt(AgentManager::PLACE_MOVING));
    const CpnTransition& end = manager.TransitionAt(AgentManager::TRANS_ENDMOVE);
    EXPECT_EQ(end.InpArc(0).Place(), &manager.PlaceAt(AgentManager::PLACE_MOVING));
    EXPECT_EQ(end.OutArc(0).Place(), &manager.PlaceAt(AgentManager::PLACE_ARRIVED));
    EXPECT_EQ(manager.PlaceAt(AgentManager::PLACE_ARRIVED).TypeCode(), CpnPlaceTypeCode::ProductPlace);
    // Without a limit here, the number already under way does not hold back a start.
    EXPECT_EQ(manager.PlaceAt(AgentManager::PLACE_MOVING).Capacity(), UNBOUNDED);
}

} // namespace
} // namespace quorvik::engine
