/*
 * Checks how users are created, how they choose products and how they return to the market. A user
 * waits in the pool of its role, leaves it when a sale attaches it to a product as that product's
 * option, and comes back when the product is routed through its place of use. Most tests call
 * start first and then put hand-made users in the pool, so that every figure in the choice is
 * known. The last test runs the whole cycle for thirty days and compares runs with equal seeds.
 */
#include "base/text.h"
#include "engine/plugins/consumer/consumer_fakes.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"

#include <gtest/gtest.h>

namespace quorvik::engine::consumer_test {
namespace {

// The plug-in, its agent and one shop station. In a user's list of figures the first entry is its
// number. For a first user the third is the days of use and the fifth the highest car age it
// accepts; for a second user the fifth is the days of use.
struct Market : ::testing::Test
{
    void start(int seed = 1) { plugIn.Initialize(agent, 0, seed); }
    ConsumerMarket& market() { return plugIn.Market(); }
    /// Replaces the users of a role by users with these figures.
    void users(UserRole role, std::initializer_list<List<double>> figures)
    {
        SlotSet<Ref<UserData>>& pool = role == UserRole::First ? market().Consumers : market().Consumers2;
        // Users that Initialize made from a stakeholder table must not mix with the hand-made
        // ones, so call this after start.
        pool.Clear();
        for (const List<double>& values : figures)
            pool.Add(MakeRef<UserData>(role, values));
    }
    // The text selects the pool the visitors come from, "1stUse" or "2ndUse". The number is a
    // wish: it may exceed the users who are at home.
    FakeUnit& shop(std::string_view users, int visitors)
    {
        return agent.AddUnit("SELECT_PRODUCT_UNIT", station)
            .Set("UNIT_PARAMETER", std::string(users))
            .Set("NUMBER_OF_VISITORS", visitors);
    }
    void allocate(std::string_view method)
    {
        agent.AddUnit("SELECT_ROUTE_UNIT", station).Set("ALLOCATION_METHOD", std::string(method));
    }
    // Without an age the token gets no car record, only a battery record. Ids come from a counter,
    // so products of one test never share one.
    Ref<FakeToken> product(std::string_view partId, double soh, std::optional<double> carAge = {})
    {
        auto token = MakeRef<FakeToken>(++lastId, Symbol(partId));
        token->Battery(soh);
        if (carAge)
            token->Car(1000, *carAge);
        return token;
    }
    static List<double> healths(const IAgentPlugIn::Tokens& tokens)
    {
        List<double> values;
        for (const Ref<IToken>& token : tokens)
            values.push_back((*token->UserParams()->At("SOH"_sym))[0]);
        return values;
    }

    FakeAgent agent;
    FakeModel model;
    ConsumerModel plugIn;
    Ref<FakeStation> station = MakeRef<FakeStation>("0\tShop"_sym);
    int lastId = 0;
};

// The pool holds 3 users and not 7, so the lower-case row adds nothing to the capital one. A count
// of 0 gives an empty pool, the CONSUMER_SHARE row is no error, and user numbers start at 0.
TEST_F(Market, TheStakeholderTableMakesTheUsersOfEachRoleItNames)
{
    agent.SetStakeholders({{"1st_consumer", 4}, {"1ST_CONSUMER", 3}, {"2ND_CONSUMER", 0}, {"CONSUMER_SHARE", 5}});
    start();
    EXPECT_EQ(market().Consumers.Count(), 3);
    EXPECT_EQ(market().Consumers.First()->Values()[0], 0);
    EXPECT_TRUE(market().Consumers2.IsEmpty());

    agent.SetStakeholders({{"1ST_CONSUMER", 2}});
    agent.StringTables.At("StakeholderTable"_sym).front().Remove("ID"_sym);
    EXPECT_THROW(start(), KeyError);
    // The table is set afresh because the row before it has lost its ID; otherwise the missing key
    // would be reported again instead of the unreadable number.
    agent.SetStakeholders({{"1ST_CONSUMER", 2}});
    agent.StringTables.At("StakeholderTable"_sym).front().Set("NUMBER_OF_CONSUMERS"_sym, "two");
    EXPECT_THROW(start(), FormatError);
}

// The users' figures are drawn at random, so equal seed, parameters and tables must give equal
// lists in both pools.
TEST_F(Market, OneSeedGivesTheSameUsersAndACopyOfTheModelStartsItsOwnMarket)
{
    agent.SetStakeholders({{"1ST_CONSUMER", 5}, {"2ND_CONSUMER", 5}});
    agent.Params.Set("USER_COUNTRY"_sym, std::string("NORWAY"));
    start(7);
    // Copies the figures out of the pool, so the comparison below holds values taken before the
    // clone was initialised and cannot follow a later change.
    const auto figures = [](const SlotSet<Ref<UserData>>& pool) {
        List<List<double>> all;
        for (const Ref<UserData>& user : pool)
            all.push_back(user->Values());
        return all;
    };
    const List<List<double>> first = figures(market().Consumers);
    const List<List<double>> second = figures(market().Consumers2);

    FakeAgent copy;
    // Parameters and tables are handed over but Contexts is not, which is why the clone gets a
    // market of its own.
    copy.Params = agent.Params;
    copy.StringTables = agent.StringTables;
    const Ref<IAgentPlugIn> clone = plugIn.Clone();
    clone->Initialize(copy, 0, 7);
    const ConsumerMarket& copied = Ref<ConsumerModel>(clone.Cast<ConsumerModel>())->Market();
    EXPECT_NE(&copied, &market());
    EXPECT_EQ(figures(copied.Consumers), first);
    EXPECT_EQ(figures(copied.Consumers2), second);
}

TEST_F(Market, TheAgentsOfOneModelShareOneMarketAndAnotherModelHasItsOwn)
{
    agent.SetStakeholders({{"1ST_CONSUMER", 3}});
    start(7);
    FakeAgent households;
    // Sharing Contexts is what makes both plug-ins find the same market. The agent called
    // elsewhere does not share it and gets a separate one.
    households.Contexts = agent.Contexts;
    households.SetStakeholders({{"2ND_CONSUMER", 2}});
    ConsumerModel second;
    second.Initialize(households, 0, 7);
    EXPECT_EQ(&second.Market(), &market());
    EXPECT_EQ(market().Consumers.Count(), 3); // a role the later table does not name keeps its users
    EXPECT_EQ(market().Consumers2.Count(), 2);

    FakeAgent elsewhere;
    elsewhere.SetStakeholders({{"2ND_CONSUMER", 1}});
    ConsumerModel other;
    other.Initialize(elsewhere, 0, 7);
    EXPECT_NE(&other.Market(), &market());
    EXPECT_TRUE(other.Market().Consumers.IsEmpty());
    EXPECT_EQ(market().Consumers2.Count(), 2);
}

TEST_F(Market, HouseholdBandsCarryTheirHouseUseSums)
{
    EXPECT_EQ(SecondConsumer::houseUseSumNorway(63.3), 3.9);
    EXPECT_EQ(SecondConsumer::houseUseSumDefault(22.2), 18.7493);
}

// The status type is put in capitals, "soh" to "SOH". A row that has no status type falls back to
// its own ID, so Frame gives "FRAME".
TEST_F(Market, ItemTypesAreReadInCapitalsAndRowsWithoutAnIdAreSkipped)
{
    agent.StringTables.Set("ITEM_TABLE"_sym, {{{"ID"_sym, "Pack"}, {"STAUTS_TYPE"_sym, "soh"}},
                                              {{"ID"_sym, ""}, {"STAUTS_TYPE"_sym, "DIST"}},
                                              {{"ID"_sym, "Frame"}}});
    start();
    EXPECT_EQ(plugIn.getPartStatusType("Pack"_sym), "SOH");
    EXPECT_EQ(plugIn.getPartStatusType("Frame"_sym), "FRAME");
}

TEST_F(Market, PaymentsAreReportedOnceARun)
{
    start();
    users(UserRole::First, {{0, 12000, 365, 300, 4000, 500}});
    const Ref<UserData> user = market().Consumers.First();
    user->SetUsing(true);
    FakeToken battery(1, "LIB_SOH"_sym);
    battery.Battery(100, 0).SetOption(user);
    // Called for its side effect: passing the place of use books the payment of the user attached
    // to the battery. The returned station does not matter here.
    plugIn.SelectRoutingLogic(model, agent, "0\tDrive.1ST.USE"_sym, battery);
    // A table without payments still prints its title and heading. The second call gives no result
    // at all, so a caller cannot write the same report twice.
    EXPECT_EQ(plugIn.OutputResult(), "$$Payments1st\nId,Payment1st\n0,336000\n\n\n$$Payments2nd\nId,Payment2nd\n");
    EXPECT_EQ(plugIn.OutputResult(), std::nullopt);
}

// Each rejected product fails for one reason: too little health, an age of 5000 above the accepted
// 4000, or more health than needed. The remaining one lies 2 above the need.
TEST_F(Market, AFirstUserTakesTheProductClosestToItsNeedAndCarriesItsNextUseDays)
{
    shop("1stUse", 1);
    start();
    users(UserRole::First, {{0, 12000, 365, 300, 4000, 500}});
    const Ref<UserData> user = market().Consumers.First();
    // Worked out before the sale, because selling changes the user's figures.
    const double required = ConsumerModel::CalcVisitorReqSoh(Consumer(user), "BOTH"_sym);
    EXPECT_GT(required, 60);
    EXPECT_LT(required, 62);

    const auto tooWeak = product("EV_BOTH", required - 1, 100);
    const auto tooOld = product("EV_BOTH", required + 1, 5000);
    const auto closest = product("EV_BOTH", required + 2, 100);
    const auto healthier = product("EV_BOTH", required + 20, 3000);
    const IAgentPlugIn::Tokens sold =
        plugIn.SelectProductLogic(model, agent, station->Id(), {tooWeak, tooOld, closest, healthier});

    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0], closest);
    EXPECT_EQ(closest->Option(), user);
    // The product takes the 365 days the user had when it bought; the user has already been given
    // a different figure for its next purchase.
    EXPECT_EQ(closest->Worktime(), 365);
    EXPECT_NE(user->Values()[2], 365);
    EXPECT_TRUE(market().Consumers.IsEmpty());
    ASSERT_EQ(model.Statistics.size(), 1u);
    EXPECT_TRUE(model.Statistics[0].second.starts_with("0,0,0/12000/"));
    EXPECT_TRUE(ContainsText(model.Statistics[0].second, "-EV_BOTH&SOH/"));
}

// The need is 99, yet the battery at 100 is passed over although it would meet it, and 98 wins
// over 96 although both fall short. This allocation therefore follows neither the need nor plain
// highest health.
TEST_F(Market, AFirstUserWhoNeedsANewBatteryGetsTheBestNearlyNewOneUnderNineFive)
{
    shop("1stUse", 1);
    allocate("NINEFIVE");
    start();
    users(UserRole::First, {{0, 12000, 365, 10000, 4000, 500}}); // a long trip: needs 99
    const auto full = product("EV_BOTH", 100, 100);
    const auto nearly = product("EV_BOTH", 96, 100);
    const auto best = product("EV_BOTH", 98, 100);
    EXPECT_EQ(plugIn.SelectProductLogic(model, agent, station->Id(), {full, nearly, best}), IAgentPlugIn::Tokens{best});
}

// With 2 visitors wanted, a pool of 4 sends users 0 and 1 in order. One user more makes the pool
// large, and the visitors are drawn at random instead.
TEST_F(Market, ASmallPoolSendsItsFirstUsersAndALargeOneNeverItsLast)
{
    start();
    users(UserRole::First, {{0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}});
    const ConsumerModel::Users top = plugIn.collectVisitors(market().Consumers, 2);
    EXPECT_EQ(top[0]->Values()[0], 0);
    EXPECT_EQ(top[1]->Values()[0], 1);

    market().Consumers.Add(MakeRef<UserData>(UserRole::First, List<double>{4, 0, 0, 0, 0, 0}));
    for (int seed = 0; seed < 40; ++seed) {
        // Initialising again only changes the seed here: the agent has no stakeholder table, so
        // the five hand-made users stay in the pool.
        plugIn.Initialize(agent, 0, seed);
        const ConsumerModel::Users drawn = plugIn.collectVisitors(market().Consumers, 2);
        ASSERT_EQ(drawn.size(), 2u);
        // Drawn users are distinct and keep the order of the pool. The last of the five, number 4,
        // is not drawn under any of the forty seeds.
        EXPECT_LT(drawn[0]->Values()[0], drawn[1]->Values()[0]);
        EXPECT_NE(drawn[1]->Values()[0], 4);
    }
}

// The need is about 71.9, so 70 is too weak, 75 is the nearest above it and 90 is more than the
// household needs.
TEST_F(Market, ASecondUserTakesTheBatteryNearestItsNeedForItsDaysOfUse)
{
    shop("2ndUse", 1);
    allocate("BASE");
    start();
    users(UserRole::Second, {{0, 18.5, 0, 20.5299, 3650, 500}});
    const Ref<UserData> user = market().Consumers2.First();
    EXPECT_NEAR(ConsumerModel::CalcVisitorReqSoh2(&agent, SecondConsumer(user), "SOH"_sym), 71.90882, 1e-5);

    const auto battery = product("LIB_SOH", 75);
    const IAgentPlugIn::Tokens sold = plugIn.SelectProductLogic(
        model, agent, station->Id(), {product("LIB_SOH", 70), battery, product("LIB_SOH", 90)});
    EXPECT_EQ(sold, IAgentPlugIn::Tokens{battery});
    EXPECT_EQ(battery->Worktime(), 3650);
    EXPECT_EQ(battery->Option(), user);
    EXPECT_TRUE(market().Consumers2.IsEmpty());
}

TEST_F(Market, ABatteryBelowWhatTheHouseholdAcceptsLastsNoDays)
{
    SecondConsumer user(MakeRef<UserData>(UserRole::Second, List<double>{0, 16, 0, 21, 3650, 500}));
    EXPECT_EQ(ConsumerModel::STOPSOH(70, user, 60), 0);
    EXPECT_EQ(ConsumerModel::DSOH2(100, user), 0);

    // A light household that has not used a battery yet needs what it accepts, not an endless loss on the light curve.
    SecondConsumer light(MakeRef<UserData>(UserRole::Second, List<double>{1, 10.6, 0, 24.4238, 3650, 500}));
    EXPECT_EQ(ConsumerModel::DSOH2(100, light), 0);
    // Zero days must not become a need of zero: the need falls back to the lowest health the
    // household accepts. Both calls must also work without an agent.
    EXPECT_EQ(ConsumerModel::CalcVisitorReqSoh2(nullptr, light, "SOH"_sym), ConsumerModel::LOWESTSOH2(nullptr, light));
}

// Three visitors are wanted but only two users exist. Which battery each prefers is left open; the
// test holds the rule that a user is either still in the pool or has exactly one battery.
TEST_F(Market, ByPreferenceNoBatteryIsSoldTwiceAndWhoFindsNoneStaysHome)
{
    shop("2ndUse", 3);
    start();
    users(UserRole::Second, {{0, 18.5, 0, 20.5299, 3650, 350}, {1, 18.5, 0, 20.5299, 3650, 350}});
    const IAgentPlugIn::Tokens sold =
        plugIn.SelectProductLogic(model, agent, station->Id(), {product("LIB_SOH", 90), product("LIB_SOH", 80)});
    SlotSet<int> ids;
    // Add returns false for an id already in the set, so a battery sold twice fails here.
    for (const Ref<IToken>& token : sold)
        EXPECT_TRUE(ids.Add(token->Id()));
    EXPECT_EQ(market().Consumers2.Count() + static_cast<int>(sold.size()), 2);
}

// Only the middle car has a battery record, so only there can the preference be written, at entry
// 9. The chosen car has none, and the choice must not create one for it.
TEST_F(Market, APreferenceIsKeptOnlyInTheBatteryRecordsThatExist)
{
    start();
    IAgentPlugIn::Tokens cars;
    for (int i = 0; i < 3; ++i) {
        auto car = MakeRef<FakeToken>(++lastId, "EV_BOTH"_sym);
        car->Car(1000, 1000); // equally priced, so each later one becomes the choice in turn
        cars.push_back(car);
    }
    Ref<FakeToken>(cars[1].Cast<FakeToken>())->Battery(90);
    ConsumerModel::SelectedIds selected;
    // One age and one further figure describe a single visitor, so one car comes back. On a tie
    // the later car wins.
    const IAgentPlugIn::Tokens chosen = plugIn.SelectOptimizedLIBs("BOTH"_sym, cars, {4000}, selected, {350});
    EXPECT_EQ(chosen, IAgentPlugIn::Tokens{cars[2]});
    EXPECT_GT((*cars[1]->UserParams()->At("SOH"_sym))[9], 0);
    EXPECT_FALSE(cars[2]->UserParams()->Contains("SOH"_sym));
}

/// A station where visitors take a battery and a car each.
struct Groups : Market
{
    Groups()
    {
        // Ten is more than any pool used below, so the users at home decide how many visitors
        // come.
        agent.AddUnit("SELECT_GROUP_PART_UNIT", station).Set("NUMBER_OF_VISITORS", 10);
        // Unit and allocation are added before start, and the tests fill the pool after it.
        allocate("BASE");
        start();
    }
    IAgentPlugIn::TokensByPart held(int batteries, int cars)
    {
        IAgentPlugIn::TokensByPart offered;
        // The batteries are all added before the second GetOrAdd, so this reference need not
        // survive an insertion. Healths run 70, 80, 90 and car ages 100, 200, 300 and so on.
        IAgentPlugIn::Tokens& packs = offered.GetOrAdd("LIB_SOH"_sym);
        for (int i = 0; i < batteries; ++i)
            packs.push_back(product("LIB_SOH", 70 + 10 * i));
        IAgentPlugIn::Tokens& bodies = offered.GetOrAdd("CAR_DIST"_sym);
        for (int i = 0; i < cars; ++i) {
            auto car = MakeRef<FakeToken>(++lastId, "CAR_DIST"_sym);
            car->Car(100, 100 * (i + 1));
            bodies.push_back(car);
        }
        return offered;
    }
};

// Three visitors meet three batteries and five cars, so three sets leave and two cars stay. Within
// a set the battery comes first, as it was offered first, and both parts carry the same user.
TEST_F(Groups, EachVisitorTakesOnePartOfEveryKindAndOnlyWholeSetsLeave)
{
    users(UserRole::First,
          {{0, 12000, 365, 300, 4000, 500}, {1, 12000, 365, 300, 4000, 500}, {2, 12000, 365, 300, 4000, 500}});
    const List<IAgentPlugIn::Tokens> sets = plugIn.SelectGroupPartLogic(model, agent, station->Id(), held(3, 5));
    ASSERT_EQ(sets.size(), 3u);
    for (const IAgentPlugIn::Tokens& set : sets) {
        EXPECT_EQ(set[0]->PartId(), "LIB_SOH");
        EXPECT_EQ(set[1]->PartId(), "CAR_DIST");
        EXPECT_EQ(set[0]->Option(), set[1]->Option());
    }
    EXPECT_TRUE(market().Consumers.IsEmpty());
}

// Visitor 1 accepts cars up to age 50, but the youngest is 100, so it can never complete a set.
TEST_F(Groups, AVisitorWhoCannotCompleteASetStaysHomeAndItsBatteryForgetsIt)
{
    users(UserRole::First, {{0, 12000, 365, 300, 4000, 500}, {1, 12000, 365, 300, 50, 500}});
    // Kept in a variable so that the batteries can be inspected after the call.
    const IAgentPlugIn::TokensByPart offered = held(2, 2);
    const List<IAgentPlugIn::Tokens> sets = plugIn.SelectGroupPartLogic(model, agent, station->Id(), offered);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(market().Consumers.Count(), 1);
    EXPECT_EQ(market().Consumers.First()->Values()[0], 1);
    // Exactly one battery may still carry a user. A second one would belong to a visitor who is
    // back in the pool and would count it as both home and buying.
    int attached = 0;
    for (const Ref<IToken>& battery : offered.At("LIB_SOH"_sym))
        attached += battery->Option() ? 1 : 0;
    EXPECT_EQ(attached, 1);
}

// With a limit of 1000, the car of 1200 drops out and 800 is the oldest left. Two cars have that
// age, and the later one is taken.
TEST_F(Groups, TheCarChosenIsTheOldestNotAboveTheRequiredAge)
{
    IAgentPlugIn::Tokens cars;
    for (const double age : {500, 800, 1200, 800}) {
        auto car = MakeRef<FakeToken>(++lastId, "CAR_DIST"_sym);
        car->Car(0, age);
        cars.push_back(car);
    }
    ConsumerModel::SelectedIds used;
    EXPECT_EQ(plugIn.SelectTargetPartByCarAge("DIST"_sym, cars, 1000, used), cars[3]);
}

/// Sells new products every day and takes back what was sold the day before, as a run would.
struct Trace
{
    List<double> values;
    // Compares the doubles exactly, so a single differing random draw makes two runs unequal.
    bool operator==(const Trace&) const = default;
};

// Each day begins with returns and ends with sales. The order matters: routing yesterday's
// products brings their users home, and only then can the pool plus today's sales add up to
// usersCount. That number must match the agent's stakeholder table.
Trace runMarket(FakeAgent& agent, int seed, int usersCount)
{
    ConsumerModel plugIn;
    FakeModel model;
    plugIn.Initialize(agent, 0, seed);
    Trace trace;
    int lastId = 0;
    IAgentPlugIn::Tokens inUse;
    SlotSet<int> soldIds;
    for (int day = 0; day < 30; ++day) {
        model.Now = day;
        for (const Ref<IToken>& product : inUse) {
            plugIn.SelectRoutingLogic(model, agent, "0\tDrive.1ST.USE"_sym, *product);
            for (const double value : *product->UserParams()->At("SOH"_sym))
                trace.values.push_back(value);
        }
        IAgentPlugIn::Tokens offered;
        // Offered without any record. The battery figures are read the next day, so the sale or
        // the routing has to create them by then.
        for (int i = 0; i < 3; ++i)
            offered.push_back(MakeRef<FakeToken>(++lastId, "EV_BOTH"_sym));
        inUse = plugIn.SelectProductLogic(model, agent, "0\tShop"_sym, offered);
        for (const Ref<IToken>& product : inUse)
            EXPECT_TRUE(soldIds.Add(product->Id()));
        // Unsold products are dropped at the end of the day and do not enter this sum.
        EXPECT_EQ(plugIn.Market().Consumers.Count() + static_cast<int>(inUse.size()), usersCount);
    }
    for (const auto& [id, paid] : plugIn.PayUser1st())
        trace.values.push_back(paid);
    return trace;
}

// A run with another seed and another number of users lies between the two equal ones, so state
// leaking from one run to the next would show as a difference.
TEST(MarketRuns, UsersAreEitherHomeOrHoldingAProductAndOneSeedGivesOneRun)
{
    const auto agentOf = [](int users, int visitors) {
        auto agent = std::make_unique<FakeAgent>();
        agent->SetStakeholders({{"1ST_CONSUMER", users}});
        agent->AddUnit("SELECT_PRODUCT_UNIT", MakeRef<FakeStation>("0\tShop"_sym))
            .Set("UNIT_PARAMETER", "1stUse")
            .Set("NUMBER_OF_VISITORS", visitors);
        return agent;
    };
    const auto project = agentOf(7, 2);
    const Trace first = runMarket(*project, 11, 7);
    // Two empty traces would compare equal and prove nothing.
    EXPECT_FALSE(first.values.empty());
    const auto other = agentOf(4, 3);
    runMarket(*other, 5, 4);
    const auto again = agentOf(7, 2);
    EXPECT_EQ(runMarket(*again, 11, 7), first);
}

} // namespace
} // namespace quorvik::engine::consumer_test
