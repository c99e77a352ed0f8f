/*
 * Checks how an agent on a unit loads and unloads parts by calling the guards of its transitions
 * directly, at times the test picks, without running a kernel. The fixture links the saw's routed
 * place through the load transition to the node's place, and the node's place on to the unload
 * transition. A test puts part tokens into one of these places, sets or schedules an action, and
 * then reads the arc targets, times, routings and status that result. PostGuard is asked only
 * after a PreGuard that allowed the start.
 */
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/flow_history.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/manager/plug_in_fixture.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "models/results/rendering_result.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using plug_in_testing::PlugInFixture;
using testing::ElementsAre;
using testing::HasSubstr;

/// An agent on a unit whose current action the test sets, as the action cycle would.
class RidingAgent final : public BasePlugInAgentOnUnit
{
public:
    using BasePlugInAgentOnUnit::BasePlugInAgentOnUnit;

    // Sets the action without going through the schedule, so no parts get reserved. Tests that use
    // it for a load must route the parts to the load transition themselves.
    void Begin(Ref<AgentAction> action) { _currentAction = std::move(action); }
};

/// A stationary agent whose unit at the saw's port passes parts between the saw and the path system's node there.
class AgentOnUnitTest : public PlugInFixture
{
protected:
    // The member initialisers further down run before this body, so the saw, the creator, the unit
    // and the riding agent already exist. The manager and the node come out of the path made here
    // and are filled in afterwards.
    AgentOnUnitTest()
    {
        model.WorkStations().Add(saw.Id(), &saw);
        model.RegisterCpnElements(saw);
        // The points come before the port, which is built from the location looked up under the
        // same id.
        point("saw.out", 0, 0);
        point("n2", 10, 0);
        model.Ports().Add("saw.out"_sym, model.Make<Port>("saw.out"_sym, "saw.out"_sym, "saw.out"_sym,
                                                          model.GetLocation("saw.out"_sym), &saw, model));
        saw.AddPortId("saw.out"_sym);
        // At speed 1 with cells of 10, the stretch from 0 to 10 is just one cell long.
        model.CreatePlugInStationaryTypeAgentPath(creator, {arc("out", {"saw.out", "n2"})}, 1, 10);
        manager = model.GetPlugInAgentManager(&creator);
        node = manager->GetAgentNode("saw.out"_sym);
        unit.SetBasePlugInAgent(manager, &riding);

        // What the creator connects: the saw's routed parts onto the node, and the node's parts into the saw.
        model.ConnectInputArc(riding.LoadTransition(), *saw.RoutedPlace());
        model.ConnectOutputArc(riding.LoadTransition(), *node->Place());
        // This arc ends up at index 2 of the unload's inputs, which is where the tests look for
        // the chosen parts.
        model.ConnectInputArc(riding.UnloadTransition(), *node->Place());
    }

    BasePlugInAgent& stationary(std::string_view id)
    {
        // agent() makes a Device. The type is changed here, before the unit and the riding agent
        // are made from the creator.
        BasePlugInAgent& made = agent(id);
        made.SetAgentType(AgentType::StationaryType);
        return made;
    }

    /// Part tokens of one kind in the place; those routed go to `routedTo`.
    List<Ref<CpnToken>> parts(CpnPlace& place, std::string_view partId, int count,
                              Ptr<CpnTransition> routedTo = nullptr)
    {
        // Kept in the order of adding, so tests can tell by index which parts a guard passed over.
        List<Ref<CpnToken>> made;
        for (int index = 0; index < count; ++index) {
            made.push_back(MakeRef<CpnToken>(Symbol(partId), model.NextTokenCount(), CpnTokenType::Part));
            made.back()->SetRoutedTo(routedTo);
            place.Add(made.back(), false);
        }
        return made;
    }

    // The single work is always for "blank", so parts of that name are what tests expect to move.
    // The point may name the port or the station, as loads start with "saw.out" and with "saw",
    // but "nowhere" makes the guard throw.
    static Ref<AgentAction> action(AgentActionCode code, Symbol point, std::optional<int> quantity, double worktime)
    {
        auto made = MakeRef<AgentAction>(code, point);
        made->Worktime = worktime;
        made->TransportWorks.push_back({.PartId = "blank"_sym, .Quantity = quantity});
        return made;
    }

    WorkStation& saw = *model.Make<WorkStation>("saw"_sym, "saw"_sym, "L"_sym, "saw"_sym, -1, -1, -1, 1, 0.0, 0.0, 1.0,
                                                1.0, "", "", model);
    BasePlugInAgent& creator = stationary("st");
    BasePlugInFunctionUnit& unit = dynamic_cast<BasePlugInFunctionUnit&>(
        *model.CreateBasePlugInFunctionUnitIfNA(creator, "LOAD_UNIT"_sym, "saw.out"_sym));
    // Has to stay between the unit and the riding agent: initialisation follows this order, so the
    // number is drawn just before the riding agent makes its tokens.
    int countBefore = model.NextTokenCount();
    RidingAgent& riding = *model.Make<RidingAgent>(creator, creator.SharedPlugIn(), unit, model);
    Ptr<AgentManager> manager;
    Ptr<AgentNode> node;
};

TEST_F(AgentOnUnitTest, ItIsNamedForItsCreatorAndUnitAndHasTheSmallNet)
{
    // Made up of the creator's id "st" and the unit's point "saw.out", with ".OnUnit." between
    // them.
    EXPECT_EQ(riding.Id(), "st.OnUnit.saw.out"_sym);
    EXPECT_EQ(riding.OutputId(), "st.OnUnit.saw.out"_sym);
    EXPECT_EQ(riding.Type(), ElementType::PlugInAgentOnUnit);
    EXPECT_EQ(riding.AgentType(), AgentType::StationaryType);
    EXPECT_EQ(riding.AgentInfo(), creator.AgentInfo());
    EXPECT_EQ(&riding.FunctionUnit(), &unit);
    // The riding agent shares the creator's behaviour object but must not take over as its owner.
    // The cast gives both pointers the same base type for the comparison.
    EXPECT_EQ(creator.PlugIn().Owner().Get(), static_cast<IPlugInAgentOwner*>(&creator));
    ASSERT_EQ(riding.Transitions().Count(), 7);
    ASSERT_EQ(riding.Places().Count(), 7);
    EXPECT_EQ(riding.TransitionAt(3).Name(), "st.OnUnit.saw.out.trn.3"_sym);
    EXPECT_EQ(riding.TransitionAt(3).PostGuardMethod(), "PostLoadingGuard");
    EXPECT_TRUE(riding.TransitionAt(0).IsInitTarget());
    EXPECT_TRUE(riding.TransitionAt(6).IsInitTarget());
    EXPECT_EQ(riding.TransitionAt(0).Order(), 2);
    EXPECT_EQ(riding.TransitionAt(1).Order(), 0);
    EXPECT_NE(riding.PlaceAt(4).TargetArcs(), nullptr);
    EXPECT_EQ(riding.PlaceAt(0).Capacity(), 1);
    EXPECT_EQ(riding.PlaceAt(2).Capacity(), UNBOUNDED);
    EXPECT_EQ(riding.PlaceAt(0).Location(), riding.PlaceAt(6).Location());

    List<std::string> loadInputs;
    for (const Ptr<CpnInpArc> arc : riding.TransitionAt(3).InpArcs())
        loadInputs.push_back(arc->Name().Text());
    // The net's own control arcs take the first two inputs, so arcs the fixture connects later
    // follow from index 2.
    EXPECT_EQ(loadInputs[0], "st.OnUnit.saw.out.inarc.8.ctrl");
    EXPECT_EQ(loadInputs[1], "st.OnUnit.saw.out.inarc.10.ctrl");
    EXPECT_EQ(riding.TransitionAt(4).InpArc(2).Place(), node->Place());

    // The two tokens draw one serial number between them.
    EXPECT_EQ(riding.PlaceAt(0).Tokens().front()->Name(), "st.OnUnit.saw.out.Status"_sym);
    EXPECT_EQ(riding.PlaceAt(5).Tokens().front()->Name(), "st.OnUnit.saw.out.Worktime"_sym);
    // This call draws a number too: if countBefore is 5, the riding agent's tokens share 6 and the
    // call returns 7.
    EXPECT_EQ(model.NextTokenCount(), countBefore + 2);
}

TEST_F(AgentOnUnitTest, ALoadTakesUpToItsQuantityOfThePartsRoutedToItForTheActionsTime)
{
    CpnTransition& load = riding.LoadTransition();
    // Of the four parts in the place, this one is routed to the saw's own receive transition and
    // mine[0] is already moving. That leaves mine[1] and mine[2] for the quantity of 2.
    parts(*saw.RoutedPlace(), "blank", 1, saw.ReceiveTransition());
    const List<Ref<CpnToken>> mine = parts(*saw.RoutedPlace(), "blank", 3, &load);
    mine[0]->StartMove();

    riding.Begin(action(AgentActionCode::Load, "saw.out"_sym, 2, 7));
    ASSERT_EQ(load.PreGuard(50), CpnGuardCode::EnableStartFiring);
    CpnInpArc& in = *saw.RoutedPlace()->GetOutArc(load.Name());
    EXPECT_THAT(in.Target(), ElementsAre(mine[1], mine[2]));
    // The start guard puts the same tokens on the output arc, so the parts taken from the saw are
    // the ones bound for the node.
    EXPECT_THAT(load.OutArc(0).Target(), ElementsAre(mine[1], mine[2]));
    EXPECT_EQ(load.StartTime(), 50);
    EXPECT_EQ(load.FiringTime(), 7);
    EXPECT_TRUE(unit.IsEnabledMoving());

    // The start at 50 plus the firing time of 7 gives 57.
    ASSERT_EQ(load.PostGuard(57), CpnGuardCode::EnableFinishFiring);
    EXPECT_EQ(riding.CurrentAction()->ActionStatusCode, ActionStatusCode::Completed);
    // The table is keyed by part id: one kind, with two tokens under it.
    EXPECT_EQ(riding.LoadedPartTable().Count(), 1);
    EXPECT_EQ(riding.LoadedPartTable().At("blank"_sym).Count(), 2);
    // Finishing clears the reservation, so the part no longer points at a load that is done.
    EXPECT_EQ(mine[1]->RoutedTo(), nullptr);
    // A completed load does not start again.
    EXPECT_EQ(load.PreGuard(57), CpnGuardCode::DisableStartFiring);
}

TEST_F(AgentOnUnitTest, ALoadWithNothingToTakeStillTakesItsTime)
{
    // The saw's place is empty, yet the load may start with no targets. An unload in the same
    // position may not.
    riding.Begin(action(AgentActionCode::Load, "saw"_sym, std::nullopt, 4));
    ASSERT_EQ(riding.LoadTransition().PreGuard(0), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(riding.LoadTransition().FiringTime(), 4);
    EXPECT_TRUE(riding.LoadTransition().OutArc(0).Target().empty());
}

TEST_F(AgentOnUnitTest, ALoadIntoAFullNodeWaitsForThePathToTakeAPart)
{
    CpnTransition& load = riding.LoadTransition();
    // One part is enough to fill the node.
    parts(*node->Place(), "other", 1);
    parts(*saw.RoutedPlace(), "blank", 1, &load);
    riding.Begin(action(AgentActionCode::Load, "saw.out"_sym, 1, 1));
    // A full node does not hold back the start; room is only checked when the load wants to
    // finish.
    ASSERT_EQ(load.PreGuard(0), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(load.PostGuard(1), CpnGuardCode::DisableFinishFiring1);
    // The first cell of the path out of the node is what it waits for.
    ASSERT_EQ(load.WaitingTargetTrans().Count(), 1);
    EXPECT_EQ(load.WaitingTargetTrans()[0]->Owner().Get(), static_cast<PremiseElement*>(manager.Get()));
    // A refused finish must not book the part as loaded.
    EXPECT_TRUE(riding.LoadedPartTable().IsEmpty());
}

TEST_F(AgentOnUnitTest, ALoadedPartLeavesTheStationOnceItIsOnTheNode)
{
    models::RenderingResult result(models::ExecMode::MaterialFlowLogOfAll);
    model.SetResult(&result);
    CpnTransition& load = riding.LoadTransition();
    const Ref<CpnToken> blocking = parts(*node->Place(), "other", 1)[0];
    const Ref<CpnToken> blank = parts(*saw.RoutedPlace(), "blank", 1, &load)[0];
    blank->SetPartItem(MakeRef<PartInfo>("blank"_sym, ""_sym, ""_sym));
    // The part has been at the saw since 40, so its history has a stay that the load can close.
    blank->PartItem()->AddInputHistory(40, &saw, true);
    riding.Begin(action(AgentActionCode::Load, "saw.out"_sym, 1, 7));
    ASSERT_EQ(load.PreGuard(50), CpnGuardCode::EnableStartFiring);

    // Still at the saw while the full node keeps it there.
    ASSERT_EQ(load.PostGuard(57), CpnGuardCode::DisableFinishFiring1);
    EXPECT_TRUE(blank->PartItem()->History().OutputTimes().IsEmpty());
    // Makes room by hand, as no kernel runs to move the part along the path.
    node->Place()->Remove(*blocking);
    ASSERT_EQ(load.PostGuard(60), CpnGuardCode::EnableFinishFiring);
    // The time recorded is that of the finish that succeeded, 60, and not 57, when the work was
    // done but the node was full.
    EXPECT_THAT(blank->PartItem()->History().OutputTimes(), ElementsAre(60));
    // The result is local to this test while the model belongs to the fixture and outlives it, so
    // the model must let go of the pointer first.
    model.SetResult(nullptr);
}

TEST_F(AgentOnUnitTest, AnUnloadTakesTheNodesPartsThatAreNotMovingAndNeedsOne)
{
    CpnTransition& unload = riding.UnloadTransition();
    riding.Begin(action(AgentActionCode::Unload, "saw"_sym, std::nullopt, 3));
    // With no part on the node there is nothing to hand over, and the start is refused even though
    // no quantity was given.
    EXPECT_EQ(unload.PreGuard(0), CpnGuardCode::DisableStartFiring);

    const List<Ref<CpnToken>> arrived = parts(*node->Place(), "blank", 2);
    arrived[0]->StartMove();
    ASSERT_EQ(unload.PreGuard(5), CpnGuardCode::EnableStartFiring);
    // arrived[0] is still moving and is passed over, which leaves one part, and one is enough to
    // start.
    EXPECT_THAT(unload.InpArc(2).Target(), ElementsAre(arrived[1]));
    EXPECT_EQ(unload.FiringTime(), 3);
    EXPECT_EQ(unload.PostGuard(8), CpnGuardCode::EnableFinishFiring);
    EXPECT_EQ(riding.CurrentAction()->ActionStatusCode, ActionStatusCode::Completed);
}

TEST_F(AgentOnUnitTest, ScheduledActionsReserveTheirParts)
{
    const List<Ref<CpnToken>> waiting = parts(*saw.RoutedPlace(), "blank", 3);
    // Both parts start out routed to the load, so the test can see the unload replace that routing
    // on just the one it needs.
    const List<Ref<CpnToken>> onNode = parts(*node->Place(), "blank", 2, &riding.LoadTransition());
    riding.AddAction(action(AgentActionCode::Load, "saw.out"_sym, 2, 1), 0);
    // Adding through the unit reaches the same schedule as adding to the agent directly, hence the
    // count of 2.
    unit.AddActionToAgentOnUnit(action(AgentActionCode::Unload, "saw"_sym, 1, 1), 0);

    ASSERT_EQ(riding.ActionSchedule().Count(), 2);
    // Parts are reserved in the order they lie in the place, up to the quantity: two of three,
    // with the last left free.
    EXPECT_EQ(waiting[0]->RoutedTo(), &riding.LoadTransition());
    EXPECT_EQ(waiting[1]->RoutedTo(), &riding.LoadTransition());
    EXPECT_EQ(waiting[2]->RoutedTo(), nullptr);
    // The unload hands one part of the node over to the saw.
    EXPECT_EQ(onNode[0]->RoutedTo(), saw.ReceiveTransition());
    EXPECT_EQ(onNode[1]->RoutedTo(), &riding.LoadTransition());
}

TEST_F(AgentOnUnitTest, AGuardErrorNamesTheTransition)
{
    // The unknown point is accepted here; the error comes only when the guard works with the
    // action.
    riding.Begin(action(AgentActionCode::Load, "nowhere"_sym, 1, 1));
    EXPECT_THAT(test::ErrorOf([&] { riding.LoadTransition().PreGuard(3); }), HasSubstr("PreGuard Error"));
}

} // namespace
} // namespace quorvik::engine
