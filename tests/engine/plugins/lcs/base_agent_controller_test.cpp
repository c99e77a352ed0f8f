/*
 * Checks how a BaseAgentController turns an agent's parameter tables into teams of consumers,
 * statuses, statuses per part and the rules it files with the plug-in. The fixture fills typed
 * tables of a fake agent, where the rows at one index together describe one thing, and
 * InitializeAgent then reads them. Later tests follow a controller into a copy, whose seed,
 * generator and teams must be its own. Drawn usage times are checked against a second generator or
 * controller of the same seed.
 */
#include "engine/plugins/lcs/base_agent_controller.h"

#include "engine/model/cpn_model.h"
#include "engine/model/diagnostic_text.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_consumer_info.h"
#include "engine/plugins/lcs/lcs_fakes.h"
#include "engine/plugins/lcs/lcs_vc_agent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using lcs_test::FakeAgent;
using lcs_test::FakePart;

struct TeamRow
{
    std::string Id;
    int Count;
    double Mean;
    double Variation = 0;
    bool Redraws = false;
    std::string Distribution = "UNIFORM";
};

class BaseAgentControllerTest : public testing::Test
{
protected:
    // Appends one row per team to each of the four tables, so that one index describes the same
    // team in all of them; a row missing from one would shift the rest against each other. Call it
    // before InitializeAgent.
    void teams(const List<TeamRow>& rows)
    {
        auto& texts = agent.Texts.GetOrAdd("CONSUMER_MASTER"_sym);
        auto& reals = agent.Reals.GetOrAdd("CONSUMER_MASTER"_sym);
        auto& integers = agent.Integers.GetOrAdd("CONSUMER_MASTER"_sym);
        auto& booleans = agent.Booleans.GetOrAdd("CONSUMER_MASTER"_sym);
        agent.Texts.GetOrAdd("CONSUMER_STATUS_TABLE"_sym);
        for (const TeamRow& row : rows) {
            texts.push_back({{"ID"_sym, row.Id}, {"DISTRIBUTION"_sym, row.Distribution}});
            reals.push_back({{"USAGE_TIME"_sym, row.Mean}, {"VARIATION_IN_USAGE_TIME"_sym, row.Variation}});
            integers.push_back({{"NUMBER_OF_CONSUMERS"_sym, row.Count}});
            booleans.push_back({{"REQUIRED_UPATE"_sym, row.Redraws}});
        }
    }
    // Rows keep the order of the calls, which matters because a later row for the same team and
    // part replaces an earlier one. An empty partId sets the team's default.
    void condition(std::string consumerId, std::string partId, std::string text)
    {
        agent.Texts.GetOrAdd("CONSUMER_STATUS_TABLE"_sym)
            .push_back({{"CONSUMER_ID"_sym, consumerId}, {"PART_ID"_sym, partId}, {"CONDITION"_sym, text}});
    }
    std::string members(std::string_view teamId) { return membersOf(controller, teamId); }
    // Writes each member as id:time with a space after it, so two members at 100 give "0:100 1:100
    // ". It takes the controller as an argument so that copies can be read too; the team must be
    // in the table.
    static std::string membersOf(BaseAgentController& controller, std::string_view teamId)
    {
        std::string text;
        const LcsConsumerInfo& team = *controller.LcsConsumerTable().At(Symbol(teamId));
        for (const Ref<LcsConsumer>& consumer : team.LcsConsumers())
            text += fmt::format("{}:{} ", consumer->Id(), consumer->PreparedUsageTime());
        return text;
    }

    FakeAgent agent;
    LCS_VC::LcsVcAgent plugIn;
    // Tests that compare draws rebuild this generator as Randomizer(42), so the seed here and
    // there must stay the same.
    BaseAgentController controller{"LCS_VC2_AGENT"_sym, "LCS_VC2_AGENT"_sym, 42};
};

// A keeps its first row, with 2 members at 100, and the later row with 5 is ignored. E shows that
// an unusable row does not claim the id: its mean of -1 is passed over and the second row makes
// the team. D has no members, the blank id names no team and F has a negative spread, so none of
// them appears.
TEST_F(BaseAgentControllerTest, TeamsAreMadeFromTheFirstUsableRowOfEachId)
{
    teams({{"A", 2, 100},
           {"B", 3, 50},
           {"C", 1, 10},
           {"A", 5, 1},
           {"D", 0, 10},
           {"E", 2, -1},
           {"E", 1, 7},
           {" ", 1, 1},
           {"F", 1, 1, -1}});
    controller.InitializeAgent(agent, &plugIn);
    EXPECT_EQ(controller.LcsConsumerTable().Keys(), (List<Symbol>{"A"_sym, "B"_sym, "C"_sym, "E"_sym}));
    EXPECT_EQ(members("A"), "0:100 1:100 ");
    EXPECT_EQ(members("B"), "0:50 1:50 2:50 ");
    EXPECT_EQ(members("C"), "0:10 ");
    EXPECT_EQ(members("E"), "0:7 ");
    // Without spread nothing was drawn: the generator is where a fresh one starts.
    EXPECT_EQ(controller.Random().NextDouble(), Randomizer(42).NextDouble());
    EXPECT_FALSE(controller.LcsConsumerTable().At("A"_sym)->HasUpdateUsageTimeEvent());
}

/// An agent that sets no conditions need not carry their table: its teams are made all the same and take every
/// product, or no product of the run would ever find a consumer.
TEST_F(BaseAgentControllerTest, TeamsWithoutATableOfConditionsTakeEveryProduct)
{
    teams({{"A", 2, 100}});
    agent.Texts.Remove("CONSUMER_STATUS_TABLE"_sym);
    controller.InitializeAgent(agent, &plugIn);
    ASSERT_EQ(controller.LcsConsumerTable().Keys(), List<Symbol>{"A"_sym});
    EXPECT_EQ(members("A"), "0:100 1:100 ");
    EXPECT_EQ(controller.LcsConsumerTable().At("A"_sym)->GetSelectPartCondition("cell"_sym), nullptr);
}

TEST_F(BaseAgentControllerTest, TeamsDrawTheirMembersInTurnFromTheControllersGenerator)
{
    // The second team writes its distribution as Normal while the replay below uses NORMAL, so the
    // name has to be matched regardless of case.
    teams({{"A", 2, 100, 10, true}, {"B", 1, 100, 10, false, "Normal"}});
    controller.InitializeAgent(agent, &plugIn);

    Randomizer random(42);
    LcsConsumerInfo uniform("X"_sym, "UNIFORM", 100, 10, random, nullptr, {});
    LcsConsumerInfo normal("Y"_sym, "NORMAL", 100, 10, random, nullptr, {});
    // The draws stand in statements of their own because their order is the point: twice for A,
    // then once for B. As arguments of one fmt::format call they could be evaluated in any order.
    const double first = uniform.UpdateUsageTime();
    const double second = uniform.UpdateUsageTime();
    const double third = normal.UpdateUsageTime();
    EXPECT_EQ(members("A"), fmt::format("0:{} 1:{} ", first, second));
    EXPECT_EQ(members("B"), fmt::format("0:{} ", third));
    EXPECT_TRUE(controller.LcsConsumerTable().At("A"_sym)->HasUpdateUsageTimeEvent());
    EXPECT_FALSE(controller.LcsConsumerTable().At("B"_sym)->HasUpdateUsageTimeEvent());
}

// For cell the second row replaces the first, so 20 wins over 10. The row with an empty part
// becomes A's default and answers for parts without an entry, such as other.
TEST_F(BaseAgentControllerTest, ATeamTakesItsOwnConditionsTheLaterRowWinning)
{
    teams({{"A", 1, 1}, {"B", 1, 1}});
    condition("A", "cell", "STATUS.SOH>10");
    condition("A", "cell", "STATUS.SOH>20");
    condition("A", "", "STATUS.SOH>30");
    condition("A", "pack", " ");
    condition("", "cell", "STATUS.SOH>40");
    condition("B", "cell", "STATUS.SOH>50");
    // This row has no CONDITION column at all; the initialisation below must pass over it without
    // throwing.
    agent.Texts.At("CONSUMER_STATUS_TABLE"_sym).push_back({{"CONSUMER_ID"_sym, "A"}, {"PART_ID"_sym, "x"}});
    controller.InitializeAgent(agent, &plugIn);

    const LcsConsumerInfo& a = *controller.LcsConsumerTable().At("A"_sym);
    EXPECT_EQ(a.GetSelectPartCondition("cell"_sym)->Contents(), "STATUS.SOH>20");
    EXPECT_EQ(a.GetSelectPartCondition("other"_sym)->Contents(), "STATUS.SOH>30");
    // A blank condition still makes an entry, with no expression in it. That entry keeps pack from
    // falling back to A's default of STATUS.SOH>30.
    EXPECT_TRUE(a.SelectPartConditionTable().Contains("pack"_sym));
    EXPECT_EQ(a.GetSelectPartCondition("pack"_sym), nullptr);
    EXPECT_EQ(controller.LcsConsumerTable().At("B"_sym)->GetSelectPartCondition("cell"_sym)->Contents(),
              "STATUS.SOH>50");
    // Rows without a team set nothing for the whole agent.
    EXPECT_EQ(plugIn.DefaultSelectPartCondition(), nullptr);
    EXPECT_TRUE(plugIn.SelectPartConditionTable().IsEmpty());
}

// Each status name counts once, and an empty name is dropped. For parts, the first row that names
// a status counts: the empty one for cell is passed over, SOH, DIST, SOH shrinks to two statuses,
// and the later row with X is ignored.
TEST_F(BaseAgentControllerTest, StatusesAndPartsKeepTheirFirstRows)
{
    agent.Texts.Set("STATUS_MASTER"_sym, {{{"STATUS_NAME"_sym, "SOH"}},
                                          {{"STATUS_NAME"_sym, "SOH"}},
                                          {{"STATUS_NAME"_sym, ""}},
                                          {{"STATUS_NAME"_sym, "DIST"}}});
    agent.Reals.Set("STATUS_MASTER"_sym, {{{"INITIAL_VALUE"_sym, 100.12345678}},
                                          {{"INITIAL_VALUE"_sym, 50.0}},
                                          {{"INITIAL_VALUE"_sym, 1.0}},
                                          {{"INITIAL_VALUE"_sym, 0.0}}});
    // Fills all five STATUS columns, with empty text beyond the given statuses, since a row that
    // lacks one of them makes the initialisation throw.
    const auto partRow = [](std::string part, List<std::string> statuses) {
        ParameterRow<std::string> row{{"PART_ID"_sym, part}};
        for (int i = 0; i < 5; ++i)
            row.Set(Symbol(fmt::format("STATUS{}", i + 1)), i < static_cast<int>(statuses.size()) ? statuses[i] : "");
        return row;
    };
    agent.Texts.Set("PART_STATUS_MATTING_TABLE"_sym, {partRow("cell", {}), partRow("cell", {"SOH", "DIST", "SOH"}),
                                                      partRow("cell", {"X"}), partRow("", {"SOH"})});
    controller.InitializeAgent(agent, &plugIn);

    EXPECT_EQ(controller.GetStatusInfoTable().Keys(), (List<Symbol>{"SOH"_sym, "DIST"_sym}));
    // The start value is rounded to six decimals: 100.12345678 becomes 100.123457, and the later
    // 50 is not used.
    EXPECT_EQ(controller.GetStatusInfoTable().At("SOH"_sym)->InitialValue(), 100.123457);
    EXPECT_EQ(controller.GetPartStatusTable().Keys(), List<Symbol>{"cell"_sym});
    EXPECT_EQ(controller.GetPartStatusTable().At("cell"_sym).ToList(), (List<Symbol>{"SOH"_sym, "DIST"_sym}));

    // Every status column is needed.
    agent.Texts.Set("PART_STATUS_MATTING_TABLE"_sym, {{{"PART_ID"_sym, "pack"}, {"STATUS1"_sym, "SOH"}}});
    EXPECT_THAT([&] { controller.InitializeAgent(agent, &plugIn); },
                testing::ThrowsMessage<KeyError>(testing::HasSubstr("STATUS2")));
}

TEST_F(BaseAgentControllerTest, StationRulesAreFiledWithThePlugInByTeamAndStatus)
{
    teams({{"A", 1, 1}});
    auto& update = agent.AddUnit("UPDATE_STATUS_UNIT"_sym, "use"_sym);
    const auto formula = [](std::string team, std::string status, std::string condition, std::string calculation) {
        return ParameterRow<std::string>{{"CONSUMER_ID"_sym, team},
                                         {"STATUS"_sym, status},
                                         {"CONDITION"_sym, condition},
                                         {"CALCULATION"_sym, calculation}};
    };
    // The Z row names a team that does not exist and ends up as a rule for parts without a
    // consumer, as the lookups below show. The row without a status serves statuses that have no
    // rule of their own, here DIST. The last row lacks columns and is passed over.
    update.Tables.Set("FOMULA_TABLE"_sym, {formula("A", "SOH", "", "STATUS.SOH-1"),
                                           formula("Z", "SOH", "", "2"),
                                           formula("", "", "", "3"),
                                           {{"STATUS"_sym, "SOH"}}});
    auto& destination = agent.AddUnit("DESTINATION_CONDITION_SETTING_UNIT"_sym, "reuse"_sym);
    destination.Tables.Set("ROUTE_CONDITION_TABLE"_sym,
                           {{{"PART_ID"_sym, "cell"}, {"CONDITION"_sym, "STATUS.SOH>=50"}, {"GROUP"_sym, "G"}},
                            {{"PART_ID"_sym, ""}, {"CONDITION"_sym, ""}}});
    agent.AddUnit("UPDATE_STATUS_UNIT"_sym, "bare"_sym);
    controller.InitializeAgent(agent, &plugIn);

    EXPECT_EQ(plugIn.AgentUnitTable().Keys(), (List<Symbol>{"use"_sym, "bare"_sym, "reuse"_sym}));
    const LcsAgentUnitInfo& use = *plugIn.AgentUnitTable().At("use"_sym);
    FakePart held;
    held.SetOption(controller.LcsConsumerTable().At("A"_sym)->LcsConsumers().First());
    // One match, not three: the rule of A for SOH hides both the rule without a team and the one
    // without a status.
    ASSERT_EQ(use.GetUpdateStatusConditions("SOH"_sym, held).size(), 1u);
    EXPECT_EQ(use.GetUpdateStatusConditions("SOH"_sym, held)[0].Formula->Contents(), "STATUS.SOH-1");
    FakePart free;
    ASSERT_EQ(use.GetUpdateStatusConditions("SOH"_sym, free).size(), 1u);
    EXPECT_EQ(use.GetUpdateStatusConditions("SOH"_sym, free)[0].Formula->Contents(), "2");
    EXPECT_EQ(use.GetUpdateStatusConditions("DIST"_sym, free)[0].Formula->Contents(), "3");

    const LcsAgentUnitInfo& reuse = *plugIn.AgentUnitTable().At("reuse"_sym);
    EXPECT_EQ(reuse.GetRouteConditions("cell"_sym)[0]->Contents(), "STATUS.SOH>=50");
    EXPECT_EQ(reuse.GetRouteConditions("pack"_sym).size(), 1u);

    // A rule that does not parse stops the model from being built.
    update.Tables.At("FOMULA_TABLE"_sym).push_back(formula("", "SOH", "", "1+"));
    EXPECT_THAT([&] { controller.InitializeAgent(agent, &plugIn); },
                testing::ThrowsMessage<Error>(testing::StrEq("Invalid expression.")));
    // The broken rule has to go, or the next check would fail on it instead of on the destination
    // row.
    update.Tables.At("FOMULA_TABLE"_sym).pop_back();

    // A destination row must name its part and condition.
    destination.Tables.At("ROUTE_CONDITION_TABLE"_sym).push_back({{"PART_ID"_sym, "cell"}});
    EXPECT_THAT([&] { controller.InitializeAgent(agent, &plugIn); },
                testing::ThrowsMessage<KeyError>(testing::HasSubstr("CONDITION")));
}

// The tables are asked for before any initialisation, so they exist from construction on. Each
// std::any holds a Ptr to the controller's own table, and any_cast throws unless that exact type
// is named.
TEST_F(BaseAgentControllerTest, TheTablesAreHandedOutLiveAndOnlyUnderTheirNames)
{
    const std::any consumers = controller.GetParameters("CONSUMER_MASTER"_sym);
    EXPECT_EQ(std::any_cast<Ptr<BaseAgentController::ConsumerTable>>(consumers).Get(), &controller.LcsConsumerTable());
    EXPECT_EQ(
        std::any_cast<Ptr<BaseAgentController::StatusInfoTable>>(controller.GetParameters("STATUS_MASTER"_sym)).Get(),
        &controller.GetStatusInfoTable());
    EXPECT_EQ(std::any_cast<Ptr<BaseAgentController::PartStatusTable>>(
                  controller.GetParameters("PART_STATUS_MATTING_TABLE"_sym))
                  .Get(),
              &controller.GetPartStatusTable());
    EXPECT_FALSE(controller.GetParameters("GROUP"_sym).has_value());
}

TEST_F(BaseAgentControllerTest, ACopyOfAnotherSeedHasTheFirstUsageTimesOfTeamsMadeWithThatSeed)
{
    // Two teams that draw from one generator, so that the order of their draws shows.
    teams({{"A", 2, 100, 10}, {"B", 3, 50, 20, false, "NORMAL"}});
    controller.InitializeAgent(agent, &plugIn);
    LCS_VC::LcsVcAgent otherPlugIn;
    BaseAgentController madeWithSeven{"LCS_VC2_AGENT"_sym, "LCS_VC2_AGENT"_sym, 7};
    madeWithSeven.InitializeAgent(agent, &otherPlugIn);

    CpnModel model({.Seed = 7});
    // Clone takes the new seed from the model and draws the usage times again, team by team in the
    // order of the table: first the two members of A, then the three of B. Another order would
    // give other numbers than madeWithSeven has.
    const Ptr<BaseAgentController> copy = controller.Clone(model);
    EXPECT_EQ(copy->Seed(), 7);
    for (const std::string_view team : {"A", "B"}) {
        EXPECT_EQ(membersOf(*copy, team), membersOf(madeWithSeven, team)) << team;
        EXPECT_NE(membersOf(*copy, team), members(team)) << team;
    }
    // The members' times came from seed 7 as well, yet the copy's generator still stands at its
    // start: making the teams must not use up its numbers.
    EXPECT_EQ(copy->Random().NextDouble(), Randomizer(7).NextDouble());
}

TEST_F(BaseAgentControllerTest, ACopySharesNothingAndStartsItsGeneratorAfresh)
{
    teams({{"A", 2, 100, 10, true}});
    condition("A", "cell", "STATUS.SOH>10");
    agent.Texts.Set("STATUS_MASTER"_sym, {{{"STATUS_NAME"_sym, "SOH"}}});
    agent.Reals.Set("STATUS_MASTER"_sym, {{{"INITIAL_VALUE"_sym, 100.0}}});
    controller.GetPartStatusTable().Set("cell"_sym, {"SOH"_sym});
    controller.InitializeAgent(agent, &plugIn);

    CpnModel model({.Seed = 42});
    const Ptr<BaseAgentController> copy = controller.Clone(model);
    EXPECT_EQ(copy->Id(), "LCS_VC2_AGENT"_sym);
    EXPECT_EQ(copy->Seed(), 42);
    EXPECT_EQ(copy->Random().NextDouble(), Randomizer(42).NextDouble());
    copy->GetPartStatusTable().At("cell"_sym).Add("DIST"_sym);
    EXPECT_EQ(controller.GetPartStatusTable().At("cell"_sym).Count(), 1);
    EXPECT_NE(copy->GetStatusInfoTable().At("SOH"_sym), controller.GetStatusInfoTable().At("SOH"_sym));

    const LcsConsumerInfo& team = *copy->LcsConsumerTable().At("A"_sym);
    // Compared by address: a team of the copy that still referred to the original's generator
    // would disturb the draws of both.
    EXPECT_EQ(&team.Random(), &copy->Random());
    EXPECT_EQ(team.Count(), 2);
    EXPECT_NE(team.GetSelectPartCondition("cell"_sym),
              controller.LcsConsumerTable().At("A"_sym)->GetSelectPartCondition("cell"_sym));
    // The consumers' lines hold drawn usage times, so the text is checked up to their heading and
    // again from the status table on. A condition is written as part@expression, and A has no
    // default, hence the empty last column.
    EXPECT_THAT(controller.OutputResult(),
                testing::HasSubstr("$$LcsConsumer Master\n"
                                   "TeamId\tMeanTime\tVariation\tSelectPartConditions\tDefaultCondition\n"
                                   "A\t100\t10\tcell@STATUS.SOH>10\t\n\n$$LcsConsumers\n"));
    EXPECT_THAT(controller.OutputResult(),
                testing::EndsWith("$$Status Master\nStatusName\tInitialValue\nSOH\t100\n\n"
                                  "$$Part-Status-Matting-Table\nPartId\tStatus\ncell\tSOH\n"));
}

TEST(CpnModelControllers, AModelMakesOneControllerPerIdAndItsCopyHasItsOwn)
{
    CpnModel model({});
    EXPECT_EQ(model.GetBaseAgentController("LCS_VC2_AGENT"_sym), nullptr);
    EXPECT_EQ(DiagnosticText(model).OutputBaseAgentControllerInfo(), "");
    const Ptr<BaseAgentController> controller = model.CreateBaseAgentControllerIfNA("LCS_VC2_AGENT"_sym, 9);
    // The seed of 10 is ignored because the id already has a controller; the first call's seed of
    // 9 stays.
    EXPECT_EQ(model.CreateBaseAgentControllerIfNA("LCS_VC2_AGENT"_sym, 10), controller);
    EXPECT_EQ(controller->Seed(), 9);
    EXPECT_EQ(controller->Name(), "LCS_VC2_AGENT"_sym);
    EXPECT_EQ(DiagnosticText(model).OutputBaseAgentControllerInfo(), controller->OutputResult() + "\n");
}

} // namespace
} // namespace quorvik::engine
