/*
 * Tests the guards that decide when a part or vehicle may start to leave a node and when it may
 * finish at the next one. The fixture lays a path over three nodes; the tests put tokens straight
 * into the places and call PreGuard and PostGuard themselves, without running the model. PreGuard
 * chooses a token and enters it as a target on the arcs, and PostGuard works on those targets, so
 * a test of the finish calls PreGuard first or sets the targets by hand.
 */
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/manager/plug_in_fixture.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using plug_in_testing::IdleBehaviour;
using plug_in_testing::PlugInFixture;
using testing::ElementsAre;

/// A hosted agent whose current action the test sets, as its action cycle would.
class DrivenAgent final : public BasePlugInAgent
{
public:
    using BasePlugInAgent::BasePlugInAgent;

    void Begin(Ref<AgentAction> action) { _currentAction = std::move(action); }
};

class AgentManagerGuards : public PlugInFixture
{
protected:
    AgentManagerGuards()
    {
        point("a", 0, 0);
        point("b", 2, 0);
        point("c", 4, 0);
    }

    /// A path from a over b to c, one cell per stretch.
    AgentManager& lay(BasePlugInAgent& owner, bool isParts)
    {
        // Each stretch is 2 long and the cell length is 10, so one transition leads from node to
        // node with no places in between.
        const CvPlugInArc way = arc("way", {"a", "b", "c"});
        // The kind of path decides the guards: a stationary agent's path moves parts, a mobile
        // agent's path moves the vehicles themselves.
        if (isParts)
            model.CreatePlugInStationaryTypeAgentPath(owner, {way}, 1, 10);
        else
            model.CreateMobileTypePlugInAgentPath(owner, {way}, 1, 10, false);
        return *model.GetPlugInAgentManager(&owner);
    }

    Ref<CpnToken> token(CpnPlace& place, std::string_view name, double inputTime)
    {
        const auto made = MakeRef<CpnToken>(Symbol(name), model.NextTokenCount(), CpnTokenType::Part);
        // PreGuard compares these input times when several parts could go, so the order in which a
        // test adds its tokens does not settle the choice.
        made->SetInputTime(inputTime);
        place.Add(made, false);
        return made;
    }

    DrivenAgent& driven(std::string_view id)
    {
        const Symbol name(id);
        DrivenAgent& made = *model.Make<DrivenAgent>(name, name, name, &info, &always, AgentType::Device,
                                                     ElementType::PlugInAgent, MakeRef<IdleBehaviour>(), model);
        model.BasePlugInAgents().Set(name, &made);
        return made;
    }

    static Ref<AgentAction> moveTo(Symbol destination)
    {
        auto move = MakeRef<AgentAction>(AgentActionCode::Move, Symbol());
        move->Destination = destination;
        return move;
    }
};

// An input time of 0 gives way to a later one, so the part that came at 5 goes although the other
// has been there longer. Only the arc of the chosen part gets a target, and that part counts as
// moving from then on.
TEST_F(AgentManagerGuards, APartThatCameAtTimeZeroGivesWayAndAHeldBackNodeIsPassedOver)
{
    BasePlugInAgent& feeder = agent("feeder");
    AgentManager& manager = lay(feeder, true);
    CpnTransition& first = *manager.GetAgentNode("a"_sym)->Path().At("way"_sym);
    // A second way in: from the far node.
    CpnPlace& side = *manager.GetAgentNode("c"_sym)->Place();
    model.ConnectInputArc(first, side);

    // In arc order: the node's part came at 0, the side's at 5.
    const Ref<CpnToken> early = token(*manager.GetAgentNode("a"_sym)->Place(), "p", 0);
    const Ref<CpnToken> late = token(side, "q", 5);
    ASSERT_EQ(first.PreGuard(10), CpnGuardCode::EnableStartFiring);
    EXPECT_THAT(first.InpArc(1).Target(), ElementsAre(late));
    EXPECT_TRUE(first.InpArc(0).Target().empty());
    EXPECT_TRUE(late->IsMoving());

    // A node whose unit holds parts back is passed over, and a part that moves already is not taken again.
    first.InpArc(1).ClearTarget();
    first.OutArc(0).ClearTarget();
    BasePlugInFunctionUnit& unit = dynamic_cast<BasePlugInFunctionUnit&>(
        *model.CreateBasePlugInFunctionUnitIfNA(feeder, "LOAD_UNIT"_sym, "a"_sym));
    manager.GetAgentNode("a"_sym)->SetBasePlugInFunctionUnit(&unit, &manager);
    EXPECT_EQ(first.PreGuard(10), CpnGuardCode::DisableStartFiring);

    // Once the unit lets the part go, taking it holds the node's next part back.
    unit.UpdateToEnableMovingStatus(true);
    ASSERT_EQ(first.PreGuard(10), CpnGuardCode::EnableStartFiring);
    EXPECT_THAT(first.InpArc(0).Target(), ElementsAre(early));
    EXPECT_FALSE(unit.IsEnabledMoving());
}

// Neither time is 0 here, so the plain rule holds: 0.5 goes before 5, even though its arc comes
// second.
TEST_F(AgentManagerGuards, AmongPartsThatCameLaterTheEarliestGoes)
{
    AgentManager& manager = lay(agent("feeder"), true);
    CpnTransition& first = *manager.GetAgentNode("a"_sym)->Path().At("way"_sym);
    // A second way in: from the far node.
    CpnPlace& side = *manager.GetAgentNode("c"_sym)->Place();
    model.ConnectInputArc(first, side);
    token(*manager.GetAgentNode("a"_sym)->Place(), "p", 5);
    const Ref<CpnToken> earlier = token(side, "q", 0.5);
    ASSERT_EQ(first.PreGuard(10), CpnGuardCode::EnableStartFiring);
    EXPECT_THAT(first.InpArc(1).Target(), ElementsAre(earlier));
}

// The start is allowed although "b" is full, because room is checked only at the finish. The place
// of "b" holds one token, the blocker, so PostGuard refuses and notes the transition that leaves
// "b", whose firing makes room.
TEST_F(AgentManagerGuards, AFullNextPlaceHoldsTheFiringUntilThePathMovesOn)
{
    AgentManager& manager = lay(agent("feeder"), true);
    CpnTransition& first = *manager.GetAgentNode("a"_sym)->Path().At("way"_sym);
    CpnTransition& second = *manager.GetAgentNode("b"_sym)->Path().At("way"_sym);
    const Ref<CpnToken> part = token(*manager.GetAgentNode("a"_sym)->Place(), "p", 1);
    token(*manager.GetAgentNode("b"_sym)->Place(), "blocker", 1);
    ASSERT_EQ(first.PreGuard(2), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(first.PostGuard(3), CpnGuardCode::DisableFinishFiring1);
    EXPECT_THAT(first.WaitingTargetTrans(), ElementsAre(&second));
}

TEST_F(AgentManagerGuards, AVehicleLeavesANodeOnlyTowardsItsDestination)
{
    DrivenAgent& vehicle = driven("v");
    AgentManager& manager = lay(vehicle, false);
    // The graph arc lists the ports that lie along the way. The move to "port.c" is allowed
    // because that port is on it, while "port.x" is not and the vehicle stays.
    GraphArc& way =
        *model.PathManager().CreateArcIfNA("way"_sym, "way"_sym, "way"_sym, "a"_sym, "c"_sym, -1.0, true, 0.0, model);
    way.AddPort("port.c"_sym);
    CpnTransition& first = *manager.GetAgentNode("a"_sym)->Path().At("way"_sym);
    token(*manager.GetAgentNode("a"_sym)->Place(), "v", 0);
    vehicle.UpdateWorkPoint("a"_sym);

    // Not under way: it is asked again once it has chosen its next action.
    EXPECT_EQ(first.PreGuard(1), CpnGuardCode::DisableStartFiring);

    const Ref<AgentAction> elsewhere = moveTo("port.x"_sym);
    // The action is entered in the schedule and also made the current one, as it is for a vehicle
    // that is carrying it out.
    vehicle.ActionSchedule().push_back(elsewhere);
    vehicle.Begin(elsewhere);
    EXPECT_EQ(first.PreGuard(1), CpnGuardCode::DisableStartFiring);

    const Ref<AgentAction> along = moveTo("port.c"_sym);
    vehicle.ActionSchedule() = {along};
    vehicle.Begin(along);
    ASSERT_EQ(first.PreGuard(1), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(first.InpArc(0).Target().size(), 1);
    // The work point was "a"; it is emptied at the start of the move because the vehicle no longer
    // stands there.
    EXPECT_TRUE(vehicle.WorkPoint().IsEmpty());
}

// The destination is the node "b" itself, not a port on the way. One successful PostGuard
// completes the action, takes the vehicle off the unit at "a" and enters it on the unit at "b", so
// it is never left on both.
TEST_F(AgentManagerGuards, AVehicleThatReachesItsDestinationNodeCompletesTheMoveAndIsOnTheUnit)
{
    DrivenAgent& vehicle = driven("v");
    AgentManager& manager = lay(vehicle, false);
    BasePlugInFunctionUnit& from = dynamic_cast<BasePlugInFunctionUnit&>(
        *model.CreateBasePlugInFunctionUnitIfNA(vehicle, "WAIT_UNIT"_sym, "a"_sym));
    BasePlugInFunctionUnit& to = dynamic_cast<BasePlugInFunctionUnit&>(
        *model.CreateBasePlugInFunctionUnitIfNA(vehicle, "WAIT_UNIT"_sym, "b"_sym));
    from.AddToOnUnitAgents(vehicle);
    const Ref<AgentAction> move = moveTo("b"_sym);
    vehicle.Begin(move);

    CpnTransition& first = *manager.GetAgentNode("a"_sym)->Path().At("way"_sym);
    const Ref<CpnToken> device = token(*manager.GetAgentNode("a"_sym)->Place(), "v", 0);
    // The targets that PreGuard would enter are set by hand, so that only the finish is under
    // test.
    first.InpArc(0).AddTarget(device);
    first.OutArc(0).AddTarget(device);
    ASSERT_EQ(first.PostGuard(2), CpnGuardCode::EnableFinishFiring);
    EXPECT_EQ(move->ActionStatusCode, ActionStatusCode::Completed);
    EXPECT_TRUE(from.OnUnitAgents().IsEmpty());
    EXPECT_TRUE(to.OnUnitAgents().Contains(&vehicle));
}

} // namespace
} // namespace quorvik::engine
