#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/manager/plug_in_fixture.h"

#include <gmock/gmock.h>

#include <optional>

namespace quorvik::engine {
namespace {

using plug_in_testing::IdleBehaviour;
using testing::ElementsAre;

/// Blanks of the saw go to two welders over a hosted agent's direct connection, whose guards the test asks as the
/// kernel would.
class DirectConnectionTest : public LineFixture
{
protected:
    /// The frames are ordered in the given lots, or as one order of two.
    explicit DirectConnectionTest(std::string_view rule = "ROUNDROBIN", const List<int>& lots = {})
    {
        makeBlanks(2, 0);
        place("weld", far, 1000);
        place("weld", near, 1000);
        route(rule, {{far, 30}, {near, 10}});
        complete(lots);
        model.BasePlugInAgents().Set(linker.Id(), &linker);
        model.CreateDirectConnectionTypePlugInAgentPath(linker, saw.Id(), saw.Id(), 0);
        manager = model.GetPlugInAgentManager(&linker);
        model.ConnectInputArc(start(), *saw.RoutedPlace());
    }

    CpnTransition& start() const { return manager->TransitionAt(AgentManager::TRANS_STARTMOVE); }
    CpnTransition& end() const { return manager->TransitionAt(AgentManager::TRANS_ENDMOVE); }
    CpnPlace& moving() const { return manager->PlaceAt(AgentManager::PLACE_MOVING); }

    /// A blank at the saw, made for the order of the plan if one is given.
    Ref<CpnToken> blank(std::optional<int> orderIndex = {})
    {
        const auto token = MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>("blank"_sym, "cut"_sym, "weld"_sym));
        if (orderIndex)
            token->PartItem()->SetOrderId(bom.GetPlanedOrderId(*orderIndex), *orderIndex, false);
        saw.RoutedPlace()->Add(token, false);
        return token;
    }

    /// What the kernel does when a firing ends: the chosen tokens move on.
    static void finish(CpnTransition& transition)
    {
        for (const Ref<CpnToken>& token : List<Ref<CpnToken>>(transition.InpArc(0).Target())) {
            transition.InpArc(0).Place()->Remove(*token);
            token->EndMove();
            transition.OutArc(0).Place()->Add(token, false);
        }
        transition.InpArc(0).ClearTarget();
        transition.OutArc(0).ClearTarget();
    }

    WorkStation& far = station("far", 100);
    WorkStation& near = station("near", -10);
    AgentInfo& info =
        *model.Make<AgentInfo>("link"_sym, "link"_sym, "link"_sym, "Linker"_sym, ""_sym, model, ElementType::Agent);
    BasePlugInAgent& linker = *model.Make<BasePlugInAgent>("linker"_sym, "linker"_sym, "linker"_sym, &info, &always,
                                                           AgentType::DirectConnectionType, ElementType::PlugInAgent,
                                                           MakeRef<IdleBehaviour>(), model);
    Ptr<AgentManager> manager;
};

TEST_F(DirectConnectionTest, PartsSentTogetherArriveAfterTheMoveTimesOfTheirRoutings)
{
    const Ref<CpnToken> first = blank();
    const Ref<CpnToken> second = blank();
    CpnInpArc& fromSaw = *saw.RoutedPlace()->GetOutArc(start().Name());
    start().AddTarget(fromSaw);

    ASSERT_EQ(start().PreGuard(0), CpnGuardCode::EnableStartFiring);
    ASSERT_EQ(start().PostGuard(0), CpnGuardCode::EnableFinishFiring);
    EXPECT_THAT(fromSaw.Target(), ElementsAre(first, second));
    // Every part has left, so the saw's place is no longer looked at.
    EXPECT_TRUE(start().TargetArcs()->IsEmpty());
    finish(start());
    ASSERT_EQ(moving().Tokens().Count(), 2);

    // The second went to the near welder, 10 s away, and arrives first; the end waits for the other.
    CpnKernel kernel(model, 0.0);
    EXPECT_EQ(end().PreGuard(9.99), CpnGuardCode::DisableStartFiring);
    ASSERT_EQ(end().PreGuard(10), CpnGuardCode::EnableStartFiring);
    EXPECT_THAT(end().InpArc(0).Target(), ElementsAre(second));
    finish(end());
    EXPECT_EQ(end().PreGuard(29.999995), CpnGuardCode::EnableStartFiring);
    EXPECT_THAT(end().InpArc(0).Target(), ElementsAre(first));
}

TEST_F(DirectConnectionTest, APlaceWithoutPartsThatCanLeaveDoesNotStartTheConnection)
{
    EXPECT_EQ(start().PreGuard(0), CpnGuardCode::DisableStartFiring);
    EXPECT_EQ(end().PreGuard(0), CpnGuardCode::DisableStartFiring);
}

/// The same, where a blank goes to the first welder that works and has room.
class DirectConnectionByPriorityTest : public DirectConnectionTest
{
protected:
    DirectConnectionByPriorityTest() : DirectConnectionTest("PRIORITY") {}
};

TEST_F(DirectConnectionByPriorityTest, ABlankWhoseWeldersFailAsItIsSentWaitsForThemToBeMended)
{
    blank();
    CpnInpArc& fromSaw = *saw.RoutedPlace()->GetOutArc(start().Name());
    start().AddTarget(fromSaw);
    ASSERT_EQ(start().PreGuard(0), CpnGuardCode::EnableStartFiring);

    // Both welders fail in the same instant, before the firing that would have sent the blank: it stays at the saw,
    // and only the end of a failure can have the connection look at it again.
    for (WorkStation* welder : {&far, &near})
        welder->WorkUnits()[0]->StartFailure(0);
    ASSERT_EQ(start().PostGuard(0), CpnGuardCode::EnableFinishFiring);
    EXPECT_TRUE(fromSaw.Target().empty());
    EXPECT_TRUE(start().TargetArcs()->Contains(&fromSaw));
    for (WorkStation* welder : {&far, &near})
        EXPECT_THAT(welder->WorkUnits()[0]->EndStopTransition()->RestartTransitions(), testing::Contains(&start()));
}

/// Each order of one frame is worked as one batch, at either welder, each with room for one blank in front.
class DirectConnectionOfBatchesTest : public DirectConnectionTest
{
protected:
    DirectConnectionOfBatchesTest() : DirectConnectionTest("ROUNDROBIN", {1, 1})
    {
        model.SetIsBatchProcessingForEachOrder(true);
        for (WorkStation* welder : {&far, &near})
            welder->Buffer().SetSizePerParts("blank"_sym, 1, true);
    }
};

TEST_F(DirectConnectionOfBatchesTest, AnOrdersBlankBehindALaterOnesIsSentWhileTheLaterOneWaits)
{
    // The welders take up the first order first: the second order's blank, which lies first at the saw, would take
    // the place that the first order's needs, and waits. The first order's, behind it, goes. Before, the waiting blank
    // passed over every blank with it, as parts of the same kind, and both stayed at the saw for good.
    const Ref<CpnToken> later = blank(1);
    const Ref<CpnToken> earlier = blank(0);
    CpnInpArc& fromSaw = *saw.RoutedPlace()->GetOutArc(start().Name());
    start().AddTarget(fromSaw);

    ASSERT_EQ(start().PreGuard(0), CpnGuardCode::EnableStartFiring);
    ASSERT_EQ(start().PostGuard(0), CpnGuardCode::EnableFinishFiring);
    EXPECT_THAT(fromSaw.Target(), ElementsAre(earlier));
    // The second order's blank is still to go, so the saw's place is looked at again.
    EXPECT_TRUE(start().TargetArcs()->Contains(&fromSaw));
}

} // namespace
} // namespace quorvik::engine
