#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/lcs/lcs_consumer_info.h"
#include "engine/plugins/lcs/lcs_vc_1st_agent.h"
#include "engine/plugins/lcs/lcs_vc_agent.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {
namespace {

/// The saw's blanks are handed to consumers by a life-cycle agent that stands at the saw.
class LcsAgentsInModelTest : public LineFixture
{
protected:
    BaseAgent& lifeCycleAgent(Symbol agentModel, Ref<IAgentPlugIn> plugIn)
    {
        makeBlanks(3, 5);
        place("weld", welder, 30);
        model.PathManager().CreateGraphNodeIfNA(saw.Id(), saw.Name(), "1"_sym, "L"_sym, 1, saw.Location(), model);
        BaseAgent& agent =
            *model.Make<BaseAgent>("\t0"_sym, "Market"_sym, "0"_sym, "L"_sym, agentModel, ""_sym, plugIn, model);
        agent.CreateAgentNode(saw.Id(), false)->AddPlugInAgentUnit("SELECT_PRODUCT_UNIT"_sym, agent, model);
        agent.getAgentUnit("SELECT_PRODUCT_UNIT"_sym, saw.Id())
            ->Parameters()
            .AddProperty("CONSUMER_ID"_sym, std::string("T"));
        agent.CreateAgentTransportTunnel();
        agent.RegisterTargetTransActs({part("blank", 1)}, saw.Id(), welder.Id(), "cut"_sym, "weld"_sym);
        model.BaseAgents().Add(agent.Id(), agent);
        model.RegisterCpnElements(agent);
        return agent;
    }

    /// Three blanks at the saw of `run`, which the agent then looks at; answers how many of them left.
    static int offerThreeBlanks(CpnModel& run, BaseAgent& agent, Symbol sawId)
    {
        Station& at = *run.GetStation(sawId);
        List<Ref<CpnToken>> blanks;
        for (int i = 0; i < 3; ++i) {
            blanks.push_back(MakeRef<CpnToken>("blank"_sym, run.NextTokenCount(), CpnTokenType::Part));
            blanks.back()->SetPartItem(MakeRef<PartInfo>("blank"_sym, "cut"_sym, "weld"_sym));
            at.RoutedPlace()->Add(blanks.back(), false);
        }
        CpnTransition& start = agent.TransitionAt(BaseAgent::TRANS_STARTMOVE);
        start.AddTarget(*at.RoutedPlace()->GetOutArc(start.Name()));
        agent.StartMovingGuard(start, 0.0);
        return static_cast<int>(std::ranges::count_if(blanks, [](const auto& blank) { return blank->IsMoving(); }));
    }

    WorkStation& welder = station("welder", 10);
};

TEST_F(LcsAgentsInModelTest, TheSecondDesignHandsOutOneProductPerFreeConsumerInEveryRun)
{
    const auto plugIn = MakeRef<LCS_VC::LcsVcAgent>();
    const Ptr<BaseAgentController> controller = model.CreateBaseAgentControllerIfNA("LCS_VC2_AGENT"_sym, 7);
    plugIn->SetPlugInController(controller.Get());
    BaseAgent& agent = lifeCycleAgent("LCS_VC2_AGENT"_sym, plugIn);
    AgentParameters& tables = agent.Parameters();
    tables.StrPropertyTables.Set("CONSUMER_MASTER"_sym, {{{"ID"_sym, "T"}, {"DISTRIBUTION"_sym, "UNIFORM"}}});
    tables.DblPropertyTables.Set("CONSUMER_MASTER"_sym,
                                 {{{"USAGE_TIME"_sym, 3600.0}, {"VARIATION_IN_USAGE_TIME"_sym, 0.0}}});
    tables.IntPropertyTables.Set("CONSUMER_MASTER"_sym, {{{"NUMBER_OF_CONSUMERS"_sym, 2}}});
    tables.BoolPropertyTables.Set("CONSUMER_MASTER"_sym, {{{"REQUIRED_UPATE"_sym, false}}});
    tables.StrPropertyTables.Set("CONSUMER_STATUS_TABLE"_sym, {});
    complete();
    controller->Initialize({&agent});

    for (int run = 0; run < 2; ++run) {
        models::RenderingResult result(models::ExecMode::Minimum);
        const std::unique_ptr<CpnModel> copy = model.Clone(result);
        BaseAgent& copied = *copy->GetBaseAgent(agent.Id());
        const auto& copiedPlugIn = dynamic_cast<const LCS_VC::LcsVcAgent&>(*copied.PlugIn());
        const Ptr<BaseAgentController> own = copy->GetBaseAgentController("LCS_VC2_AGENT"_sym);
        ASSERT_NE(own, controller);
        EXPECT_EQ(copiedPlugIn.PlugInController().Get(), own.Get());

        EXPECT_EQ(offerThreeBlanks(*copy, copied, saw.Id()), 2) << run;
        EXPECT_EQ(own->LcsConsumerTable().At("T"_sym)->Count(), 0);
        const Ref<CpnToken> first = copy->GetStation(saw.Id())->RoutedPlace()->Tokens().front();
        EXPECT_EQ(first->Worktime(), 3600);
        EXPECT_EQ(first->Option()->ToString(), "T,0,3600");
    }
    EXPECT_EQ(controller->LcsConsumerTable().At("T"_sym)->Count(), 2);
}

TEST_F(LcsAgentsInModelTest, TheFirstDesignStartsEveryRunWithWholeTeams)
{
    const auto plugIn = MakeRef<LCS_VC_1st::LcsVcAgent>();
    BaseAgent& agent = lifeCycleAgent("LCS_VC_AGENT"_sym, plugIn);
    agent.Parameters().StrPropertyTables.Set("CONSUMER_TABLE"_sym, {{{"ID"_sym, "T"},
                                                                     {"NUMBER_OF_CONSUMERS"_sym, "2"},
                                                                     {"ATTENUATION_COEFFICIENT"_sym, "0.01"},
                                                                     {"USAGE_TIME"_sym, "3600"},
                                                                     {"VARIATION_IN_USAGE_TIME"_sym, "0"}}});
    complete();
    plugIn->Initialize(agent, 0.0, model.Seed());

    for (int run = 0; run < 2; ++run) {
        models::RenderingResult result(models::ExecMode::Minimum);
        const std::unique_ptr<CpnModel> copy = model.Clone(result);
        BaseAgent& copied = *copy->GetBaseAgent(agent.Id());
        const auto& copiedPlugIn = dynamic_cast<const LCS_VC_1st::LcsVcAgent&>(*copied.PlugIn());
        EXPECT_NE(copiedPlugIn.Context(), plugIn->Context());
        // Consumers left with products at the end of the run before are back in this one.
        EXPECT_EQ(offerThreeBlanks(*copy, copied, saw.Id()), 2) << run;
        EXPECT_EQ(copiedPlugIn.Context()->ConsumersTable.At("T"_sym)->Count(), 0);
    }
    EXPECT_EQ(plugIn->Context()->ConsumersTable.At("T"_sym)->Count(), 2);
}

TEST_F(LcsAgentsInModelTest, AStationShowsPlugInsThePartsInItsOwnPlacesOnly)
{
    makeBlanks(1, 5);
    complete();
    const auto blank = MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part);
    blank->SetPartItem(MakeRef<PartInfo>("blank"_sym, "cut"_sym, "weld"_sym));
    saw.RoutedPlace()->Add(blank, false);
    // Sent on to the welder, the blank still stands at the saw.
    welder.AddRoutedPart(*blank);
    const IStation& sawView = saw;
    const IStation& welderView = welder;
    EXPECT_EQ(sawView.Tokens().size(), 1u);
    EXPECT_TRUE(welderView.Tokens().IsEmpty());
}

} // namespace
} // namespace quorvik::engine
