/*
 * Puts life-cycle agents of two designs into a whole model and checks how they behave when it is
 * cloned for a run. One fixture calls the agent's guard by hand at the saw; the other simulates
 * cells from the saw through a use at the bench to reuse or recycle. The order is the same in
 * both: build stations and agent, set the tables, call complete(), initialise the controller or
 * plug-in, then clone. The design tests run twice, since consumers handed out in one run must be
 * back in the next.
 */
#include "base/number_text.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_kernel.h"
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
    // Leaves the agent registered but not initialised: the caller still has to set its tables,
    // call complete() and then initialise, in that order. The unit at the saw names team T, so the
    // tables must hold a row with that id.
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
        // With no kernel at work, the arc from the saw's place is made a target of the transition
        // by hand before the guard looks at it.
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
    // The plug-in is tied to the controller of this model, so a clone has to tie its own plug-in
    // to its own controller; the check in the loop compares the two.
    plugIn->SetPlugInController(controller.Get());
    BaseAgent& agent = lifeCycleAgent("LCS_VC2_AGENT"_sym, plugIn);
    AgentParameters& tables = agent.Parameters();
    // The four typed tables each give one row for team T: two consumers with a usage time of 3600.
    // With a variation of 0 the times do not depend on the seed, which is why exact ones can be
    // expected below.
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

        // Three blanks meet two free consumers, so two leave. Had the first run taken consumers
        // from a shared team, the second would send off none.
        EXPECT_EQ(offerThreeBlanks(*copy, copied, saw.Id()), 2) << run;
        EXPECT_EQ(own->LcsConsumerTable().At("T"_sym)->Count(), 0);
        const Ref<CpnToken> first = copy->GetStation(saw.Id())->RoutedPlace()->Tokens().front();
        EXPECT_EQ(first->Worktime(), 3600);
        // The option of a handed-out part is its consumer, written as team, number within the team
        // and usage time.
        EXPECT_EQ(first->Option()->ToString(), "T,0,3600");
    }
    EXPECT_EQ(controller->LcsConsumerTable().At("T"_sym)->Count(), 2);
}

TEST_F(LcsAgentsInModelTest, TheFirstDesignStartsEveryRunWithWholeTeams)
{
    const auto plugIn = MakeRef<LCS_VC_1st::LcsVcAgent>();
    BaseAgent& agent = lifeCycleAgent("LCS_VC_AGENT"_sym, plugIn);
    // This design is set up without a controller: it reads one text table, numbers included, and
    // the plug-in keeps its consumers in a context of its own.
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

TEST_F(LcsAgentsInModelTest, AStationShowsPlugInsItsOwnPartsAndThenThoseOnTheirWayToIt)
{
    makeBlanks(1, 5);
    complete();
    const auto part = [&](Symbol post) {
        const auto token = MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>("blank"_sym, "cut"_sym, post));
        return token;
    };
    const auto blank = part("weld"_sym);
    saw.RoutedPlace()->Add(blank, false);
    // Sent on to the welder, the blank still stands at the saw.
    welder.AddRoutedPart(*blank);
    const auto own = part(""_sym);
    // Added after the blank was routed to the welder, yet expected ahead of it: parts lying at the
    // station come before those on their way, whatever the order in which they were added.
    welder.RoutedPlace()->Add(own, false);
    const IStation& sawView = saw;
    const IStation& welderView = welder;
    ASSERT_EQ(sawView.Tokens().size(), 1u);
    EXPECT_EQ(sawView.Tokens()[0].Get(), blank.Get());
    ASSERT_EQ(welderView.Tokens().size(), 2u);
    EXPECT_EQ(welderView.Tokens()[0].Get(), own.Get());
    EXPECT_EQ(welderView.Tokens()[1].Get(), blank.Get()) << "after every part lying at the welder";
}

} // namespace
} // namespace quorvik::engine

namespace quorvik::engine {
namespace {

/// Cells cut at the saw go to consumers, are used at the bench, whose process and name mark a use, and go on to be
/// reworked at "reuse" while their health allows, else at "recycle".
class LcsLifeCycleRunTest : public LineFixture
{
protected:
    using StringRows = ParameterTable<std::string>;

    // The welder, reuse and recycle members are made before this body runs, so they can be given
    // processes here. The paint process is placed at both recycle and reuse, which leaves the
    // choice between them to the agent's conditions.
    LcsLifeCycleRunTest()
    {
        product("pack", 3);
        creates("cut", "ore");
        link("cut", 1, "blank", 1, "weld.USE");
        link("weld.USE", 1, "cell", 1, "paint");
        finishes("paint");
        place("cut", saw, 5);
        place("weld.USE", welder, 30);
        place("paint", recycle, 10);
        place("paint", reuse, 10);
        for (Station* at : {static_cast<Station*>(&saw), static_cast<Station*>(&welder), static_cast<Station*>(&reuse),
                            static_cast<Station*>(&recycle)})
            model.PathManager().CreateGraphNodeIfNA(at->Id(), at->Name(), "1"_sym, "L"_sym, 1, at->Location(), model);
    }

    // `agent` has to be assigned first, because unit() works on that member. Both goals are
    // registered as targets for cells leaving the welder, so that the conditions of their
    // destination units can choose between them.
    void makeAgent(Symbol agentModel, Ref<IAgentPlugIn> plugIn)
    {
        agent = model.Make<BaseAgent>("\t0"_sym, "Market"_sym, "0"_sym, "L"_sym, agentModel, ""_sym, plugIn, model);
        unit("SELECT_PRODUCT_UNIT", saw).AddProperty("CONSUMER_ID"_sym, std::string("T"));
        unit("SELECT_ROUTE_UNIT", welder).AddProperty("GROUP"_sym, std::string("G"));
        agent->CreateAgentTransportTunnel();
        agent->RegisterTargetTransActs({part("blank", 1)}, saw.Id(), welder.Id(), "cut"_sym, "weld.USE"_sym);
        for (const Station* goal : {&recycle, &reuse})
            agent->RegisterTargetTransActs({part("cell", 1)}, welder.Id(), goal->Id(), "weld.USE"_sym, "paint"_sym);
        model.BaseAgents().Add(agent->Id(), agent);
        model.RegisterCpnElements(*agent);
    }

    /// Health is lost by the use at the welder, by the formula of the welder's update unit.
    void secondDesign()
    {
        const auto plugIn = MakeRef<LCS_VC::LcsVcAgent>();
        controller = model.CreateBaseAgentControllerIfNA("LCS_VC2_AGENT"_sym, model.Seed());
        plugIn->SetPlugInController(controller.Get());
        makeAgent("LCS_VC2_AGENT"_sym, plugIn);
        // The empty CONSUMER_ID ties the rule to no team, and the empty CONDITION sets no limit on
        // it. With a usage time of 3600 it gives 100 - 3600/100 = 64.
        unit("UPDATE_STATUS_UNIT", welder)
            .StrPropertyTables.Set("FOMULA_TABLE"_sym,
                                   StringRows{{{"CONSUMER_ID"_sym, ""},
                                               {"STATUS"_sym, "SOH"},
                                               {"CONDITION"_sym, ""},
                                               {"CALCULATION"_sym, "STATUS.SOH-PROPERTY.USEDTIME/100"}}});
        // The two conditions split at 50 without gap or overlap, so a cell fits exactly one of the
        // stations; at 64 that is reuse.
        destination(recycle).StrPropertyTables.Set(
            "ROUTE_CONDITION_TABLE"_sym,
            StringRows{{{"GROUP"_sym, "G"}, {"PART_ID"_sym, "cell"}, {"CONDITION"_sym, "STATUS.SOH<50"}}});
        destination(reuse).StrPropertyTables.Set(
            "ROUTE_CONDITION_TABLE"_sym,
            StringRows{{{"GROUP"_sym, "G"}, {"PART_ID"_sym, "cell"}, {"CONDITION"_sym, "STATUS.SOH>=50"}}});

        AgentParameters& tables = agent->Parameters();
        tables.StrPropertyTables.Set("CONSUMER_MASTER"_sym, {{{"ID"_sym, "T"}, {"DISTRIBUTION"_sym, "UNIFORM"}}});
        tables.DblPropertyTables.Set("CONSUMER_MASTER"_sym,
                                     {{{"USAGE_TIME"_sym, 3600.0}, {"VARIATION_IN_USAGE_TIME"_sym, 0.0}}});
        tables.IntPropertyTables.Set("CONSUMER_MASTER"_sym, {{{"NUMBER_OF_CONSUMERS"_sym, 2}}});
        tables.BoolPropertyTables.Set("CONSUMER_MASTER"_sym, {{{"REQUIRED_UPATE"_sym, false}}});
        tables.StrPropertyTables.Set("CONSUMER_STATUS_TABLE"_sym, {});
        tables.StrPropertyTables.Set("STATUS_MASTER"_sym, {{{"STATUS_NAME"_sym, "SOH"}}});
        tables.DblPropertyTables.Set("STATUS_MASTER"_sym, {{{"INITIAL_VALUE"_sym, 100.0}}});
        // All five STATUS columns must be present, even if empty, or the controller's
        // initialisation throws a KeyError.
        ParameterRow<std::string> statuses{{"PART_ID"_sym, "cell"}, {"STATUS1"_sym, "SOH"}};
        for (const std::string_view column : {"STATUS2", "STATUS3", "STATUS4", "STATUS5"})
            statuses.Set(Symbol(column), "");
        tables.StrPropertyTables.Set("PART_STATUS_MATTING_TABLE"_sym, {statuses});
        complete();
        controller->Initialize({agent});
        healthName = "SOH"_sym;
    }

    /// The state is lost at the welder, a use station by its name, by the consumers' coefficient.
    void firstDesign()
    {
        const auto plugIn = MakeRef<LCS_VC_1st::LcsVcAgent>();
        makeAgent("LCS_VC_AGENT"_sym, plugIn);
        // The coefficient of 0.01 over a use of 3600 comes to 36, the same loss as the formula of
        // the second design gives, so both tests can expect 64.
        agent->Parameters().StrPropertyTables.Set("CONSUMER_TABLE"_sym, {{{"ID"_sym, "T"},
                                                                          {"NUMBER_OF_CONSUMERS"_sym, "2"},
                                                                          {"ATTENUATION_COEFFICIENT"_sym, "0.01"},
                                                                          {"USAGE_TIME"_sym, "3600"},
                                                                          {"VARIATION_IN_USAGE_TIME"_sym, "0"}}});
        // Recycle is given the window from 20 to 50 and reuse the one from 50 to 80, so a state of
        // 64 fits reuse alone. The limits are passed as strings.
        for (const auto& [at, minimum, maximum] : {std::tuple{&recycle, "20", "50"}, std::tuple{&reuse, "50", "80"}}) {
            AgentParameters& window = destination(*at);
            window.AddProperty("GROUP"_sym, std::string("G"));
            window.AddProperty("MINIMUM_STATUS_QUANTITY"_sym, std::string(minimum));
            window.AddProperty("MAXIMUM_STATUS_QUANTITY"_sym, std::string(maximum));
        }
        complete();
        plugIn->Initialize(*agent, 0.0, model.Seed());
        healthName = "STATE_VALUE"_sym;
    }

    // A station may get several units, so its node is reused once it exists: the welder takes a
    // route unit and, in the second design, an update unit as well. The reference returned is to
    // the unit's own parameters, so callers set tables through it. `agent` must already be set.
    AgentParameters& unit(std::string_view type, Station& at)
    {
        const Symbol unitType(type);
        const Ptr<AgentNode> node =
            agent->GetAgentNode(at.Id()) ? agent->GetAgentNode(at.Id()) : agent->CreateAgentNode(at.Id(), false);
        node->AddPlugInAgentUnit(unitType, *agent, model);
        return agent->getAgentUnit(unitType, at.Id())->Parameters();
    }

    AgentParameters& destination(Station& at) { return unit("DESTINATION_CONDITION_SETTING_UNIT", at); }

    /// Where each cell was seen to arrive for rework, with its health, and how many blanks waited at the saw for a
    /// consumer at `waitingAt`.
    std::string run(double waitingAt)
    {
        models::RenderingResult result(models::ExecMode::Minimum);
        const std::unique_ptr<CpnModel> copy = model.Clone(result);
        CpnKernel kernel(*copy, 0.0);
        kernel.SetWatchdogLimit(100000);
        // A cell is sampled again and again while it stays at a station; as a set, this keeps one
        // entry per token, station and health. Three entries for three cells thus also show that
        // no cell's health changed between samples.
        SlotSet<std::string> arrivals;
        int waiting = -1;
        kernel.ScheduleTimeEvent([&](double) { waiting = copy->GetStation(saw.Id())->RoutedPlace()->Tokens().Count(); },
                                 waitingAt, TIMER_LANE);
        // Looks once per time unit, at 0.5, 1.5 and so on up to 11999.5. That has to cover two
        // uses of 3600 one after the other, since the third cell waits for a consumer to be free.
        for (int second = 0; second < 12000; ++second)
            kernel.ScheduleTimeEvent(
                [&](double) {
                    // IStation::Tokens() also lists parts still on their way to the station, so a
                    // cell may be noted before it lies there.
                    for (const Station* goal : {&reuse, &recycle})
                        for (const Ref<IToken>& token :
                             static_cast<const IStation&>(*copy->GetStation(goal->Id())).Tokens())
                            arrivals.Add(fmt::format("{}@{} {}", token->Id(), goal->Id(), healthOf(*token)));
                },
                second + 0.5, TIMER_LANE);
        kernel.Simulate({}, [](double) {});
        List<std::string> seen;
        // The token id was needed to tell the cells apart in the set; it is cut off here, turning
        // "7@reuse 64" into "reuse 64".
        for (const std::string& arrival : arrivals)
            seen.push_back(arrival.substr(arrival.find('@') + 1));
        return fmt::format("{} waiting; {}", waiting, fmt::join(seen, ", "));
    }

    /// The health of a cell, or of the cell that a pack was made of.
    std::string healthOf(const IToken& token) const
    {
        const IToken* cell = &token;
        if (token.PartId() != "cell"_sym) {
            const auto components = token.Tokens();
            if (!components || components->IsEmpty())
                return "-";
            cell = components->front().Get();
        }
        const Ref<UserParamTable> params = cell->UserParams();
        return params && params->Contains(healthName) ? NumberText(std::as_const(*params).At(healthName)->front())
                                                      : "none";
    }

    WorkStation& welder = station("bench.USE", 10);
    WorkStation& reuse = station("reuse", 20);
    WorkStation& recycle = station("recycle", 30);
    Ptr<BaseAgentController> controller;
    Ptr<BaseAgent> agent;
    Symbol healthName;
};

TEST_F(LcsLifeCycleRunTest, TheSecondDesignSendsCellsWornByOneUseToReuse)
{
    secondDesign();
    // Two of three cells find a consumer at once; the third waits until the first use ends.
    EXPECT_EQ(run(100), "1 waiting; reuse 64, reuse 64, reuse 64");
    // The same text again: consumers taken and health lost in the first run must not have reached
    // the model that both are cloned from.
    EXPECT_EQ(run(100), "1 waiting; reuse 64, reuse 64, reuse 64");
}

TEST_F(LcsLifeCycleRunTest, TheFirstDesignSendsCellsToTheWindowOfTheirStateAndEveryRunAlike)
{
    firstDesign();
    EXPECT_EQ(run(100), "1 waiting; reuse 64, reuse 64, reuse 64");
    EXPECT_EQ(run(100), "1 waiting; reuse 64, reuse 64, reuse 64");
}

} // namespace
} // namespace quorvik::engine
