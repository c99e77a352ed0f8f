/*
 * Tests the first-design life-cycle agent, which gives products to consumers, lowers a product's
 * state by its use and routes the used part by the state left. SelectProductLogic takes a consumer
 * from the team's pool and puts it on the product; SelectRoutingLogic at the use station works out
 * the new state, gives the consumer back and picks the first destination whose window holds the
 * state. Teams sit in contexts shared by the agents of one model, so Initialize has to come first
 * and the choice of contexts decides who shares a pool.
 */
#include "engine/plugins/lcs/lcs_vc_1st_agent.h"

#include "engine/plugins/lcs/lcs_fakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using FirstConsumer = LCS_VC_1st::LcsConsumer;
using FirstAgent = LCS_VC_1st::LcsVcAgent;
using lcs_test::FakeAgent;
using lcs_test::FakeModel;
using lcs_test::FakePart;

// All values are passed as text, because the plug-in reads its consumer table as strings; that
// lets a test put in an empty or malformed number.
ParameterRow<std::string> teamRow(std::string id, std::string count, std::string coefficient, std::string usage,
                                  std::string variation)
{
    return {{"ID"_sym, id},
            {"NUMBER_OF_CONSUMERS"_sym, count},
            {"ATTENUATION_COEFFICIENT"_sym, coefficient},
            {"USAGE_TIME"_sym, usage},
            {"VARIATION_IN_USAGE_TIME"_sym, variation}};
}

/// Products leave "shop" for the consumers of team "T", are used at "use" and go to "reuse" or "recycle" by their
/// state. Agents made over one set of contexts belong to one model.
class LcsVc1stAgentTest : public testing::Test
{
protected:
    LcsVc1stAgentTest()
    {
        // Other station ids get the empty name from the fake model.
        model.Names.Set("use"_sym, "battery.USE"_sym);
        model.Names.Set("shop"_sym, "shop"_sym);
        configure(agent);
    }

    void configure(FakeAgent& target, std::string count = "2")
    {
        // A variation of 0 fixes each usage time at 3600, and the coefficient 0.01 turns that into
        // a loss of 36 per use.
        target.Texts.Set("CONSUMER_TABLE"_sym, {teamRow("T", count, "0.01", "3600", "0")});
        target.AddUnit("SELECT_PRODUCT_UNIT"_sym, "shop"_sym).Parameters.Set("CONSUMER_ID"_sym, std::string("T"));
        target.AddTransport("cell"_sym, "use"_sym, "used"_sym, "sort"_sym, {"recycle"_sym, "reuse"_sym});
        // The windows join without overlapping: 20 up to 50 for recycling, 50 up to 80 for reuse.
        // States below 20 or from 80 upwards have no destination.
        window(target, "recycle"_sym, "20", "50");
        window(target, "reuse"_sym, "50", "80");
    }
    // Adds a new unit at each call and does not change an earlier one. An empty text stands for a
    // bound that is not given.
    static void window(FakeAgent& target, Symbol stationId, std::string minimum, std::string maximum)
    {
        auto& unit = target.AddUnit("DESTINATION_CONDITION_SETTING_UNIT"_sym, stationId);
        unit.Parameters.Set("MINIMUM_STATUS_QUANTITY"_sym, std::move(minimum));
        unit.Parameters.Set("MAXIMUM_STATUS_QUANTITY"_sym, std::move(maximum));
    }

    Ref<FakePart> cell() { return MakeRef<FakePart>("cell"_sym); }
    IAgentPlugIn::Tokens hand(FirstAgent& target, const List<Ref<FakePart>>& products)
    {
        // The products are copied into a token list of its own, as the logic takes the offer by a
        // type other than the test's list.
        IAgentPlugIn::Tokens offered(products.begin(), products.end());
        return target.SelectProductLogic(model, agent, "shop"_sym, offered);
    }
    /// The part that the use station makes of a product, carrying on its consumer.
    static Ref<FakePart> afterUse(const Ref<FakePart>& product)
    {
        auto used = MakeRef<FakePart>("cell"_sym);
        // The product becomes a component of the used part, and that is where the plug-in finds
        // the earlier state; the used part has none itself.
        used->Components = {product};
        used->SetOption(product->Option());
        used->SetWorktime(product->Worktime());
        return used;
    }
    // Lists the consumers who are free at the moment; those out with a product are missing.
    std::string pool(const FirstAgent& target)
    {
        std::string ids;
        for (const Ref<FirstConsumer>& consumer : *target.Context()->ConsumersTable.At("T"_sym))
            ids += consumer->Id.Text();
        return ids;
    }

    FakeModel model;
    FakeAgent agent;
    FirstAgent plugIn;
};

TEST_F(LcsVc1stAgentTest, AUseLowersTheStateAndThePartGoesToTheWindowThatHoldsIt)
{
    plugIn.Initialize(agent, 0, 1);
    const auto product = cell();
    ASSERT_EQ(hand(plugIn, {product}).size(), 1u);
    EXPECT_EQ(product->Worktime(), 3600);
    EXPECT_EQ(pool(plugIn), "1");

    const auto used = afterUse(product);
    EXPECT_EQ(plugIn.SelectRoutingLogic(model, agent, "use"_sym, *used), "reuse"_sym);
    // The product had no state and counts as full: 100 - 0.01*3600 = 64, which falls into the
    // window from 50 to 80.
    EXPECT_EQ(used->Value("STATE_VALUE"_sym), 64);
    EXPECT_EQ(used->Option(), nullptr);
    EXPECT_EQ(used->Worktime(), std::nullopt);
    EXPECT_EQ(pool(plugIn), "01");

    // Asked again, the part keeps its state and gives back no consumer a second time.
    ASSERT_EQ(hand(plugIn, {cell()}).size(), 1u);
    EXPECT_EQ(plugIn.SelectRoutingLogic(model, agent, "use"_sym, *used), "reuse"_sym);
    EXPECT_EQ(used->Value("STATE_VALUE"_sym), 64);
    EXPECT_EQ(pool(plugIn), "1");

    // A part that never had a consumer keeps its state too.
    const auto stray = cell();
    stray->With("STATE_VALUE"_sym, {30});
    EXPECT_EQ(plugIn.SelectRoutingLogic(model, agent, "use"_sym, *stray), "recycle"_sym);
    EXPECT_EQ(stray->Value("STATE_VALUE"_sym), 30);
}

TEST_F(LcsVc1stAgentTest, TheStateNeverFallsBelowNothingAndIsKeptToSixDecimals)
{
    plugIn.Initialize(agent, 0, 1);
    const auto product = cell();
    product->With("STATE_VALUE"_sym, {10});
    hand(plugIn, {product});
    const auto used = afterUse(product);
    // 10 - 36 would be -26 and is held at 0. That is below the lowest window, so the answer is an
    // absent symbol.
    EXPECT_EQ(plugIn.SelectRoutingLogic(model, agent, "use"_sym, *used), Symbol());
    EXPECT_EQ(used->Value("STATE_VALUE"_sym), 0);

    const auto rough = cell();
    rough->With("STATE_VALUE"_sym, {63.99999996, 1.23456789});
    // Called for its effect on the state; no transport leaves the shop for this part, so the
    // returned destination is of no interest. Each value in the list is rounded, not just the
    // first.
    plugIn.SelectRoutingLogic(model, agent, "shop"_sym, *rough);
    EXPECT_EQ(rough->Value("STATE_VALUE"_sym), 64);
    EXPECT_EQ((*rough->UserParams()->At("STATE_VALUE"_sym))[1], 1.234568);
}

TEST_F(LcsVc1stAgentTest, AProductTakesTheLowestStateOfItsComponentsAndANewPartStartsFull)
{
    const auto product = cell();
    const auto worn = cell();
    worn->With("STATE_VALUE"_sym, {40});
    const auto better = cell();
    better->With("STATE_VALUE"_sym, {70});
    const auto bare = cell();
    // The lowest state stands last and the part without a state in the middle, so neither taking
    // the first value nor stopping at a gap would give 40.
    product->Components = {better, bare, worn};
    plugIn.Initialize(agent, 0, 1);
    plugIn.SelectRoutingLogic(model, agent, "shop"_sym, *product);
    EXPECT_EQ(product->Value("STATE_VALUE"_sym), 40);
    EXPECT_EQ(bare->Value("STATE_VALUE"_sym), 100);

    // A long past is walked without exhausting the stack.
    auto oldest = cell();
    oldest->With("STATE_VALUE"_sym, {12});
    Ref<FakePart> newest = oldest;
    // Builds 100000 parts, each inside the next, with a state on the innermost alone; it has to
    // travel all the way out.
    for (int i = 0; i < 100000; ++i) {
        auto next = cell();
        next->Components = {newest};
        newest = next;
    }
    plugIn.SelectRoutingLogic(model, agent, "shop"_sym, *newest);
    EXPECT_EQ(newest->Value("STATE_VALUE"_sym), 12);
    // Unlink the chain in a loop, for the same reason.
    while (newest->Components.size() == 1) {
        // The inner part must be held before the list is cleared. Otherwise clearing would release
        // the whole remaining chain, one destructor inside another.
        const Ref<IToken> inner = newest->Components[0];
        newest->Components.clear();
        newest = inner.Cast<FakePart>();
    }
}

TEST_F(LcsVc1stAgentTest, AWindowAcceptsItsMinimumAndNotItsMaximum)
{
    plugIn.Initialize(agent, 0, 1);
    // Sends a fresh part with the given state through the shop, where no use lowers it, so the
    // state tested against the windows is the one passed in.
    const auto route = [&](double state) {
        const auto part = cell();
        part->With("STATE_VALUE"_sym, {state});
        return plugIn.SelectRoutingLogic(model, agent, "shop"_sym, *part);
    };
    // The fixture has a transport from the use station alone; without this one the shop would have
    // no destinations to offer.
    agent.AddTransport("cell"_sym, "shop"_sym, "made"_sym, "sort"_sym, {"recycle"_sym, "reuse"_sym});
    EXPECT_EQ(route(20), "recycle"_sym);
    EXPECT_EQ(route(50), "reuse"_sym);
    EXPECT_EQ(route(80), Symbol());
    EXPECT_EQ(plugIn.RouteConditions().Count(), 2);

    // No bound at all: never chosen. A bound that is no number does not restrict.
    agent.Destinations.Set("sort"_sym, {"closed"_sym, "open"_sym});
    window(agent, "closed"_sym, "", "");
    window(agent, "open"_sym, "many", "");
    EXPECT_EQ(route(5), "open"_sym);
    EXPECT_FALSE(plugIn.RouteConditions().Contains("closed"_sym));
}

TEST_F(LcsVc1stAgentTest, ARouteGroupMatchesOnlyTheSameGroupAndAbsentOnlyAbsent)
{
    plugIn.Initialize(agent, 0, 1);
    agent.AddTransport("cell"_sym, "shop"_sym, "made"_sym, "sort"_sym, {});
    // The order matters, as the first match wins. A new part has the state 100 and these windows
    // have no maximum, so the group alone decides.
    agent.Destinations.Set("sort"_sym, {"empty"_sym, "grouped"_sym, "plain"_sym});
    window(agent, "empty"_sym, "0", "");
    // Units.back() is the unit that window() has just added. An empty group is set but is not the
    // same as none, so this destination does not match a route without a group.
    agent.Units.back()->Parameters.Set("GROUP"_sym, std::string());
    window(agent, "grouped"_sym, "0", "");
    agent.Units.back()->Parameters.Set("GROUP"_sym, std::string("G"));
    window(agent, "plain"_sym, "0", "");
    const auto part = cell();
    EXPECT_EQ(plugIn.SelectRoutingLogic(model, agent, "shop"_sym, *part), "plain"_sym);
    agent.AddUnit("SELECT_ROUTE_UNIT"_sym, "shop"_sym).Parameters.Set("GROUP"_sym, std::string("G"));
    EXPECT_EQ(plugIn.SelectRoutingLogic(model, agent, "shop"_sym, *part), "grouped"_sym);
}

TEST_F(LcsVc1stAgentTest, TeamsBelongToTheirModelSoEveryRunStartsWithWholeTeams)
{
    plugIn.Initialize(agent, 0, 1);
    // Both consumers of the team are out now. The sibling must find the pool just as empty, and
    // the copy must not.
    hand(plugIn, {cell(), cell()});
    EXPECT_EQ(pool(plugIn), "");

    // A second agent of the same model draws from the same team, whatever its own table says.
    FakeAgent sibling(agent.Contexts);
    // The five asked for here have no effect, because team "T" already exists in the shared
    // contexts.
    configure(sibling, "5");
    FirstAgent other;
    other.Initialize(sibling, 0, 1);
    EXPECT_EQ(other.Context(), plugIn.Context());
    EXPECT_EQ(pool(other), "");

    // The run's copy belongs to another model: its teams are made afresh, and an edited size takes effect.
    FakeAgent copyAgent;
    configure(copyAgent, "3");
    const Ref<IAgentPlugIn> copy = plugIn.Clone();
    // The copy is bound to its model by this call, not by Clone(): new contexts mean new teams,
    // made from the table of copyAgent.
    copy->Initialize(copyAgent, 0, 1);
    EXPECT_EQ(pool(dynamic_cast<FirstAgent&>(*copy)), "012");
    EXPECT_TRUE(dynamic_cast<FirstAgent&>(*copy).RouteConditions().IsEmpty());
    EXPECT_EQ(copy->AgentModel(), "LCS_VC_AGENT"_sym);
}

TEST_F(LcsVc1stAgentTest, RowsThatGiveNoUsableTeamAreSkipped)
{
    // The first A has a count that is no whole number and B has no coefficient. C reaches from -10
    // up to 0 and D stays below 0, so neither could yield a usable time. E is fine with a time of
    // 0, F is a team without members, and G redraws its negative values.
    agent.Texts.Set("CONSUMER_TABLE"_sym, {teamRow("A", "3.5", "1", "10", "0"), teamRow("B", "2", "", "10", "0"),
                                           teamRow("C", "2", "1", "-5", "5"), teamRow("D", "2", "1", "-5", "-4"),
                                           teamRow("E", "2", "1", "0", "0"), teamRow("F", "0", "1", "10", "0"),
                                           teamRow("G", "3", "1", "100", "300"), teamRow("A", "1", "1", "7", "0")});
    plugIn.Initialize(agent, 0, 3);
    const auto& teams = plugIn.Context()->ConsumersTable;
    // The skipped first A does not block its id, so the later row makes the team and stands last.
    EXPECT_EQ(teams.Keys(), (List<Symbol>{"E"_sym, "F"_sym, "G"_sym, "A"_sym}));
    EXPECT_EQ(teams.At("F"_sym)->Count(), 0);
    EXPECT_EQ(teams.At("A"_sym)->First()->UsageTime, 7);
    EXPECT_EQ(teams.At("E"_sym)->First()->UsageTime, 0);
    for (const Ref<FirstConsumer>& consumer : *teams.At("G"_sym)) {
        EXPECT_GE(consumer->UsageTime, 0);
        EXPECT_LT(consumer->UsageTime, 400);
    }

    // An empty or odd value skips a row, but a column that is not there at all is an error.
    agent.Texts.At("CONSUMER_TABLE"_sym).push_back({{"ID"_sym, "H"}});
    EXPECT_THROW(plugIn.Initialize(agent, 0, 3), KeyError);
}

} // namespace
} // namespace quorvik::engine
