/*
 * Tests how an agent plug-in hands products to the free members of a consumer team and, after use,
 * works out a part's status and its next station. The fixture builds one small line; hand and
 * route put the plug-in's two questions, and afterUse makes the used part between them. A life
 * cycle therefore runs hand, afterUse, route, and can start again with the same part. The team's
 * list of free members is the shared state: handing out takes members from it and routing puts
 * them back. The last test copies the plug-in together with its controller.
 */
#include "engine/plugins/lcs/lcs_vc_agent.h"

#include "engine/model/cpn_model.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_consumer_info.h"
#include "engine/plugins/lcs/lcs_fakes.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using lcs_test::FakeAgent;
using lcs_test::FakePart;
using SecondAgent = LCS_VC::LcsVcAgent;

/// A battery line of the second design: products leave "shop" for the consumers of team "T", are used at "use", and
/// go from there to "reuse" or "recycle" by their state of health.
class LcsVcAgentTest : public testing::Test
{
protected:
    // The numbers fit together: a use of 3600 lowers SOH by 3600/100 = 36, so a new cell goes from
    // 100 to 64 and then to 28. The first result passes the limit of 50 for "reuse", the second
    // fails it.
    LcsVcAgentTest()
    {
        plugIn.SetPlugInController(&controller);
        controller.GetStatusInfoTable().Set("SOH"_sym, MakeRef<LcsStatusInfo>("SOH"_sym, 100));
        controller.GetPartStatusTable().Set("cell"_sym, {"SOH"_sym});
        addTeam("T", 2);

        agent.AddUnit("SELECT_PRODUCT_UNIT"_sym, "shop"_sym).Parameters.Set("CONSUMER_ID"_sym, std::string("T"));
        agent.AddUnit("UPDATE_STATUS_UNIT"_sym, "use"_sym);
        agent.AddUnit("SELECT_ROUTE_UNIT"_sym, "use"_sym).Parameters.Set("GROUP"_sym, std::string("G"));
        agent.AddTransport("cell"_sym, "use"_sym, "used"_sym, "sort"_sym, {"reuse"_sym, "recycle"_sym});
        for (const Symbol destination : {"reuse"_sym, "recycle"_sym})
            agent.AddUnit("DESTINATION_CONDITION_SETTING_UNIT"_sym, destination)
                .Tables.Set("ROUTE_CONDITION_TABLE"_sym, {{{"GROUP"_sym, "G"}, {"PART_ID"_sym, "cell"}}});

        plugIn.CreateLcsAgentUnitInfoIfNA("use"_sym).AddUpdateStatusInfo("", "STATUS.SOH-PROPERTY.USEDTIME/100",
                                                                         "SOH"_sym, nullptr);
        plugIn.CreateLcsAgentUnitInfoIfNA("reuse"_sym).AddRouteCondition("cell"_sym, "STATUS.SOH>=50");
        // The empty condition sets no limit, so "recycle" takes what "reuse" turns down. Without
        // it a cell at 28 would have nowhere to go.
        plugIn.CreateLcsAgentUnitInfoIfNA("recycle"_sym).AddRouteCondition("cell"_sym, "");
    }

    LcsConsumerInfo& addTeam(std::string_view id, int members, double usageTime = 3600)
    {
        const Symbol teamId(id);
        // The team is made before its members because each member takes it as an argument. Members
        // get the ids "0", "1" and so on, and are handed out in that order.
        LcsConsumerInfo& team = *controller.LcsConsumerTable().Set(
            teamId, MakeRef<LcsConsumerInfo>(teamId, "UNIFORM", usageTime, 0, controller.Random(), nullptr,
                                             LcsConsumerInfo::ConditionTable()));
        for (int i = 0; i < members; ++i)
            team.LcsConsumers().Add(MakeRef<LcsConsumer>(Symbol(std::to_string(i)), usageTime, team));
        return team;
    }
    // Looks the team up on each call, so it follows the entry when a test replaces it.
    LcsConsumerInfo& team() { return *controller.LcsConsumerTable().At("T"_sym); }

    Ref<FakePart> cell() { return MakeRef<FakePart>("cell"_sym); }
    /// What the use station makes of a product: a new part with the product as its component, worked for its usage
    /// time, and carrying its consumer.
    Ref<FakePart> afterUse(const Ref<FakePart>& product)
    {
        auto used = cell();
        used->Components = {product};
        // The time is recorded on the product, not on the new part. The clock moves on by the work
        // time, so two uses in a row run from 0 to 3600 and from 3600 to 7200; a product without a
        // work time counts as 0.
        product->Starts.push_back(clock);
        clock += product->Worktime().value_or(0);
        product->Ends.push_back(clock);
        used->SetOption(product->Option());
        used->SetWorktime(product->Worktime());
        return used;
    }
    // An empty Symbol means that no destination takes the part. The question has side effects: it
    // applies the status formulas and releases the consumer, so it matters how often a test asks
    // it.
    Symbol route(IToken& token, Symbol stationId = "use"_sym)
    {
        return plugIn.SelectRoutingLogic(model, agent, stationId, token);
    }
    // The order of the list is the order in which products are considered. The chosen tokens are
    // the offered objects themselves, now marked with a consumer and a work time.
    IAgentPlugIn::Tokens hand(const List<Ref<FakePart>>& products)
    {
        IAgentPlugIn::Tokens offered(products.begin(), products.end());
        return plugIn.SelectProductLogic(model, agent, "shop"_sym, offered);
    }

    CpnModel model{{}};
    // Declared before plugIn, which is given a pointer to it, so the controller is destroyed after
    // the plug-in.
    BaseAgentController controller{"LCS_VC2_AGENT"_sym, "LCS_VC2_AGENT"_sym, 1};
    FakeAgent agent;
    SecondAgent plugIn;
    double clock = 0;
};

// Three products meet two members: the first two get "0" and "1", the third stays unmarked. With
// no member free, a further offer gives an empty result, not an error.
TEST_F(LcsVcAgentTest, ProductsGoOutWhileTheTeamHasFreeMembersEachWithItsUsageTime)
{
    const List<Ref<FakePart>> products{cell(), cell(), cell()};
    const IAgentPlugIn::Tokens chosen = hand(products);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0], products[0]);
    EXPECT_EQ(chosen[1], products[1]);
    EXPECT_EQ(products[0]->Option().As<LcsConsumer>()->Id(), "0"_sym);
    EXPECT_EQ(products[1]->Option().As<LcsConsumer>()->Id(), "1"_sym);
    EXPECT_EQ(products[0]->Worktime(), 3600);
    EXPECT_EQ(products[2]->Option(), nullptr);
    EXPECT_EQ(team().Count(), 0);
    EXPECT_TRUE(hand({products[2]}).IsEmpty());
}

// One member is left, so one product can go. The worn cell at 40 is looked at first and fails
// SOH>=50, but does not use up the member, which goes to the fresh cell at 90.
TEST_F(LcsVcAgentTest, ACandidateThatFailsItsConditionLeavesTheMemberToALaterOne)
{
    team().LcsConsumers().Remove(team().LcsConsumers().First());
    plugIn.SetRequiredPartCondition(MakeRef<LcsConditionJudge>("STATUS.SOH>=50"), "cell"_sym);
    const auto worn = cell();
    worn->With("SOH"_sym, {40});
    const auto fresh = cell();
    fresh->With("SOH"_sym, {90});
    const IAgentPlugIn::Tokens chosen = hand({worn, fresh});
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], fresh);
    EXPECT_EQ(worn->Worktime(), std::nullopt);

    // A team's own condition comes before the agent's.
    LcsConsumerInfo::ConditionTable own;
    // At 40 the worn cell passes the team's limit and fails the agent's; at 90 the fresh one does
    // the reverse. The result thus shows that the team's condition replaces the agent's and is not
    // combined with it.
    own.Add("cell"_sym, MakeRef<LcsConditionJudge>("STATUS.SOH<50"));
    LcsConsumerInfo& picky = *controller.LcsConsumerTable().Set(
        "T"_sym, MakeRef<LcsConsumerInfo>("T"_sym, "UNIFORM", 10, 0, controller.Random(), nullptr, std::move(own)));
    picky.LcsConsumers().Add(MakeRef<LcsConsumer>("0"_sym, 10, picky));
    const IAgentPlugIn::Tokens taken = hand({fresh, worn});
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0], worn);
}

// A new cell has no SOH yet, so the first use starts from the initial 100 and gives 64. The second
// part has the first as its component, starts from that 64 and gives 28, below the limit for
// "reuse".
TEST_F(LcsVcAgentTest, EachUseLowersTheHealthAndADestinationTakesThePartWhileItsConditionHolds)
{
    const auto product = cell();
    ASSERT_EQ(hand({product}).size(), 1u);
    const Ref<LcsConsumer> consumer = product->Option().As<LcsConsumer>();

    const auto used = afterUse(product);
    EXPECT_EQ(route(*used), "reuse"_sym);
    EXPECT_EQ(used->Value("SOH"_sym), 64);
    // Routing ends the use: it takes the consumer and the work time off the part and frees the
    // member, so the same part can be handed out again.
    EXPECT_EQ(used->Option(), nullptr);
    EXPECT_EQ(used->Worktime(), std::nullopt);
    EXPECT_EQ(team().Count(), 2);
    EXPECT_TRUE(team().LcsConsumers().Contains(consumer));

    ASSERT_EQ(hand({used}).size(), 1u);
    const auto again = afterUse(used);
    EXPECT_EQ(route(*again), "recycle"_sym);
    EXPECT_EQ(again->Value("SOH"_sym), 28);
}

TEST_F(LcsVcAgentTest, AskingAgainAboutAPartReleasesItsConsumerOnlyOnce)
{
    const auto product = cell();
    hand({product});
    const auto used = afterUse(product);
    // Nowhere to go: the part waits and is asked about again.
    agent.Destinations.Set("sort"_sym, {});
    EXPECT_EQ(route(*used), Symbol());
    EXPECT_EQ(team().Count(), 2);

    // Meanwhile its consumer takes another product, which the repeated question must not set free.
    const auto next = cell();
    ASSERT_EQ(hand({next}).size(), 1u);
    const Ref<IPartOption> holder = next->Option();
    // A second release would list the member that holds next as free while it is still in use, and
    // it could then be given another product. The count of 1 and the missing entry rule that out.
    EXPECT_EQ(route(*used), Symbol());
    EXPECT_EQ(team().Count(), 1);
    EXPECT_FALSE(team().LcsConsumers().Contains(holder.As<LcsConsumer>()));
    EXPECT_EQ(used->Option(), nullptr);
    // The formulas apply on every question.
    EXPECT_EQ(used->Value("SOH"_sym), 28);

    // A part made without its product's consumer takes it from the product, however many uses ended before.
    const auto last = cell();
    ASSERT_EQ(hand({last}).size(), 1u);
    const auto made = cell();
    made->Components = {last};
    // No member is free once last is handed out. The first question releases the consumer found on
    // the component, which brings the count to 1, and the second must leave it there.
    EXPECT_EQ(route(*made), Symbol());
    EXPECT_EQ(team().Count(), 1);
    EXPECT_EQ(made->Option(), nullptr);
    EXPECT_EQ(route(*made), Symbol());
    EXPECT_EQ(team().Count(), 1);
}

// Only statuses listed for the part's type are taken from components, which is why OTHER stays
// absent although one component has it. An absent status reads as NaN, which equals nothing, so it
// needs isnan.
TEST_F(LcsVcAgentTest, AnAssembledPartTakesTheLowestValueOfItsComponentsBeforeItsInitialOnes)
{
    controller.GetStatusInfoTable().Set("DIST"_sym, MakeRef<LcsStatusInfo>("DIST"_sym, 5));
    controller.GetPartStatusTable().Set("pack"_sym, {"SOH"_sym, "DIST"_sym});
    agent.AddUnit("INITIALIZE_STATUS_UNIT"_sym, "line"_sym);

    const auto pack = MakeRef<FakePart>("pack"_sym);
    const auto first = cell();
    first->With("SOH"_sym, {80}).With("OTHER"_sym, {1});
    const auto wrapped = cell();
    const auto inner = cell();
    inner->With("SOH"_sym, {65});
    // wrapped has no SOH of its own, so the search goes on into its component. The lowest of 80
    // and 65 is therefore 65.
    wrapped->Components = {inner};
    pack->Components = {first, wrapped};
    route(*pack, "line"_sym);
    EXPECT_EQ(pack->Value("SOH"_sym), 65);
    EXPECT_TRUE(std::isnan(pack->Value("OTHER"_sym)));
    // The first status is present, so the initialisation stops before the second.
    EXPECT_TRUE(std::isnan(pack->Value("DIST"_sym)));

    const auto fresh = MakeRef<FakePart>("pack"_sym);
    route(*fresh, "line"_sym);
    EXPECT_EQ(fresh->Value("SOH"_sym), 100);
    EXPECT_EQ(fresh->Value("DIST"_sym), 5);

    // Statuses are filled in table order until one is found present: SOH is missing and gets 100,
    // then DIST is there with 7 and keeps it.
    const auto partly = MakeRef<FakePart>("pack"_sym);
    partly->With("DIST"_sym, {7});
    route(*partly, "line"_sym);
    EXPECT_EQ(partly->Value("SOH"_sym), 100);
    EXPECT_EQ(partly->Value("DIST"_sym), 7);
}

TEST_F(LcsVcAgentTest, TheRouteGroupDecidesWhichDestinationsAreAsked)
{
    // Without a group at the leaving station, the first station of the process takes every part.
    agent.AddTransport("cell"_sym, "yard"_sym, "used"_sym, "sort"_sym, {"reuse"_sym, "recycle"_sym});
    // At 10 the cell would fail the SOH>=50 of "reuse", so getting that station shows that its
    // condition was not asked.
    const auto worn = cell();
    worn->With("SOH"_sym, {10});
    EXPECT_EQ(route(*worn, "yard"_sym), "reuse"_sym);

    // Rows of another group, or a missing destination table, pass a station over.
    agent.AddUnit("SELECT_ROUTE_UNIT"_sym, "hall"_sym).Parameters.Set("GROUP"_sym, std::string("H"));
    // "reuse" has rows for group G only and "bin" has no table. The row of "dump" names the group
    // H but no part, and so fits the cell.
    agent.AddTransport("cell"_sym, "hall"_sym, "used"_sym, "other"_sym, {"reuse"_sym, "bin"_sym, "dump"_sym});
    agent.AddUnit("DESTINATION_CONDITION_SETTING_UNIT"_sym, "dump"_sym)
        .Tables.Set("ROUTE_CONDITION_TABLE"_sym, {{{"GROUP"_sym, "H"}}});
    EXPECT_EQ(route(*worn, "hall"_sym), "dump"_sym);

    // A station with rules but none for the part judges it by its default rules, which may accept nothing.
    plugIn.CreateLcsAgentUnitInfoIfNA("dump"_sym);
    EXPECT_EQ(route(*worn, "hall"_sym), Symbol());

    // A route group that is absent matches no row.
    agent.AddUnit("SELECT_ROUTE_UNIT"_sym, "attic"_sym);
    agent.AddTransport("cell"_sym, "attic"_sym, "used"_sym, "sort"_sym, {"reuse"_sym, "recycle"_sym});
    EXPECT_EQ(route(*worn, "attic"_sym), Symbol());
}

// Copying takes two steps: Clone gives a bare plug-in without controller or rules, and
// TakeOverInto fills it for a given controller. The rules then have equal contents but are
// separate objects.
TEST_F(LcsVcAgentTest, ACopyWorksWithTheControllerOfItsModelAndRulesOfItsOwn)
{
    plugIn.CreateLcsAgentUnitInfoIfNA("use"_sym).AddUpdateStatusInfo("", "1", "SOH"_sym, &team());
    // An empty part id sets the default condition. A second condition for the same part replaces
    // the first, so "cell" ends with SOH>2.
    plugIn.SetRequiredPartCondition(MakeRef<LcsConditionJudge>("STATUS.SOH>0"), ""_sym);
    plugIn.SetRequiredPartCondition(MakeRef<LcsConditionJudge>("STATUS.SOH>1"), "cell"_sym);
    plugIn.SetRequiredPartCondition(MakeRef<LcsConditionJudge>("STATUS.SOH>2"), "cell"_sym);

    const Ref<IAgentPlugIn> clone = plugIn.Clone();
    auto& copy = dynamic_cast<SecondAgent&>(*clone);
    EXPECT_EQ(copy.AgentModel(), "LCS_VC_AGENT"_sym);
    EXPECT_TRUE(copy.AgentUnitTable().IsEmpty());
    EXPECT_EQ(copy.PlugInController(), nullptr);

    const Ptr<BaseAgentController> copied = controller.Clone(model);
    plugIn.TakeOverInto(copy, copied.Get());
    EXPECT_EQ(copy.PlugInController().Get(), copied.Get());
    EXPECT_EQ(copy.AgentUnitTable().Keys(), plugIn.AgentUnitTable().Keys());
    EXPECT_NE(copy.AgentUnitTable().At("use"_sym), plugIn.AgentUnitTable().At("use"_sym));
    EXPECT_EQ(copy.DefaultSelectPartCondition()->Contents(), "STATUS.SOH>0");
    EXPECT_EQ(copy.SelectPartConditionTable().At("cell"_sym)->Contents(), "STATUS.SOH>2");
    EXPECT_NE(copy.SelectPartConditionTable().At("cell"_sym), plugIn.SelectPartConditionTable().At("cell"_sym));

    // The copy's formulas for the team's members are those of the copied team.
    FakePart held;
    held.SetOption(copied->LcsConsumerTable().At("T"_sym)->LcsConsumers().First());
    EXPECT_EQ(copy.AgentUnitTable().At("use"_sym)->GetUpdateStatusConditions("SOH"_sym, held)[0].Formula->Contents(),
              "1");
    // The entry taken over is returned as it is; a fresh one in its place would lose the copied
    // rules.
    EXPECT_EQ(&copy.CreateLcsAgentUnitInfoIfNA("use"_sym), copy.AgentUnitTable().At("use"_sym).Get());
}

} // namespace
} // namespace quorvik::engine
