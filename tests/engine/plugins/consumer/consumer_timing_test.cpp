/*
 * Checks when the plug-in acts at a station and which products it lets go. Visit times follow a
 * grid of interval multiples, with one clock for each group name, and asking while a visit is due
 * uses that visit up. The derived fixtures reuse the station pair: one limits the flow by counting
 * new products, the other releases products after a resting time.
 */
#include "engine/plugins/consumer/consumer_fakes.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"

#include <gtest/gtest.h>

namespace quorvik::engine::consumer_test {
namespace {

struct Timing : ::testing::Test
{
    void start(double startTime) { plugIn.Initialize(agent, startTime, 1); }
    FakeUnit& productUnit(const Ref<FakeStation>& station, std::string_view group, ParameterValue interval)
    {
        return agent.AddUnit("SELECT_PRODUCT_UNIT", station)
            .Set("UNIT_PARAMETER", std::string(group))
            .Set("VISIT_TIME_INTERVAL", std::move(interval));
    }
    /// Whether the agent acts at the station now, and the wake-up time it asks for.
    std::pair<bool, double> ask(const Ref<FakeStation>& station, double now)
    {
        // Starts at 0, so a due answer paired with 0.0 means that no later wake-up was requested.
        double next = 0;
        const bool due = plugIn.IsExecuteEventTime(agent, station->Id(), now, next);
        return {due, next};
    }

    FakeAgent agent;
    FakeModel model;
    ConsumerModel plugIn;
    Ref<FakeStation> shop = MakeRef<FakeStation>("0\tShop"_sym);
    Ref<FakeStation> outlet = MakeRef<FakeStation>("0\tOutlet"_sym);
};

// The next visit after one made at 10 is 14, the next multiple of 7, and not 17. A late visit
// therefore does not shift the ones after it.
TEST_F(Timing, VisitsFallOnTheIntervalsGridAndEachWaitsForTheNext)
{
    productUnit(shop, "market", 7.0);
    start(0);
    EXPECT_EQ(ask(shop, 10), std::pair(true, 14.0));
    EXPECT_EQ(ask(shop, 13), std::pair(false, 14.0));
    EXPECT_EQ(ask(shop, 14), std::pair(true, 21.0));
    EXPECT_EQ(ask(shop, 20), std::pair(false, 21.0));
    EXPECT_EQ(ask(shop, 21), std::pair(true, 28.0));
}

// The start at 100 lies between the marks 90 and 120. The first answer points to 90, which is
// still before the start, so the station is sent on to 120 and acts there.
TEST_F(Timing, TheFirstVisitWaitsForTheStart)
{
    productUnit(shop, "market", 30);
    start(100);
    EXPECT_EQ(ask(shop, 50), std::pair(false, 90.0));
    EXPECT_EQ(ask(shop, 90), std::pair(false, 120.0));
    EXPECT_EQ(ask(shop, 120), std::pair(true, 150.0));
}

// The visit at the shop uses up the group's mark at 7, so the outlet has to wait until 14 although
// it has not acted itself.
TEST_F(Timing, StationsOfOneGroupShareTheirClock)
{
    productUnit(shop, "market", 7.0);
    productUnit(outlet, "market", 7.0);
    start(0);
    EXPECT_TRUE(ask(shop, 7).first);
    EXPECT_EQ(ask(outlet, 7), std::pair(false, 14.0));
}

TEST_F(Timing, TheProductUnitIsAskedOnlyWhenTheGroupUnitIsDue)
{
    agent.AddUnit("SELECT_GROUP_PART_UNIT", shop).Set("UNIT_PARAMETER", "sets").Set("VISIT_TIME_INTERVAL", 5.0);
    productUnit(shop, "market", 7.0);
    start(0);
    EXPECT_TRUE(ask(shop, 7).first);
    EXPECT_EQ(ask(shop, 10), std::pair(false, 14.0)); // the group unit's visit at 10 has been made
    // The product unit's own mark at 14 has come, but the group unit is not due before 15, so the
    // answer is the group unit's time.
    EXPECT_EQ(ask(shop, 14), std::pair(false, 15.0));
}

// The shop has an interval of zero and the outlet none. Asking the shop twice at time 3 shows that
// no visit is recorded that could block the next.
TEST_F(Timing, AUnitWithoutGroupOrIntervalOrWithAnIntervalOfNoLengthIsAlwaysDue)
{
    productUnit(shop, "market", 0.0);
    agent.AddUnit("SELECT_PRODUCT_UNIT", outlet).Set("UNIT_PARAMETER", "market");
    start(0);
    EXPECT_EQ(ask(shop, 3), std::pair(true, 0.0));
    EXPECT_EQ(ask(shop, 3), std::pair(true, 0.0));
    EXPECT_EQ(ask(outlet, 3), std::pair(true, 0.0));
}

// The same plug-in and the same units are used, yet the visit at 7 is due again, because the new
// agent was initialised with no visits made.
TEST_F(Timing, ACopyStartsItsOwnClocks)
{
    productUnit(shop, "market", 7.0);
    start(0);
    EXPECT_TRUE(ask(shop, 7).first);
    FakeAgent copy;
    copy.Units = agent.Units;
    plugIn.Initialize(copy, 0, 1);
    double next = 0;
    EXPECT_TRUE(plugIn.IsExecuteEventTime(copy, shop->Id(), 7, next));
}

/// A route unit's condition group and the condition units that count new products.
struct Conditions : Timing
{
    // The shared group name links the two units across stations: the route unit stands at the
    // shop, while the counted products lie at the outlet.
    Conditions()
    {
        agent.AddUnit("SELECT_ROUTE_UNIT", shop).Set("GROUP", "stock");
        agent.AddUnit("CONDITION_UNIT", outlet)
            .Set("GROUP", "stock")
            .Set("PART", "LIB_SOH")
            .Set("THRESHOLD", 2)
            .Set("TYPE", "");
        start(0);
    }
    // Adds to what the outlet already holds, so successive calls in a test accumulate.
    void hold(int batteries, double soh)
    {
        for (int i = 0; i < batteries; ++i) {
            auto battery = MakeRef<FakeToken>(i, "LIB_SOH"_sym);
            battery->Battery(soh);
            outlet->Held.push_back(battery);
        }
    }
};

// Two new batteries equal the threshold and still pass. Three used ones change nothing, and one
// more new one makes three, which is above 2.
TEST_F(Conditions, PartsAreHeldBackWhileTheGroupHasMoreNewProductsThanAllowed)
{
    hold(2, 100);
    EXPECT_TRUE(plugIn.IsSatisfyCondition(agent, *shop));
    hold(3, 80); // used ones do not count
    EXPECT_TRUE(plugIn.IsSatisfyCondition(agent, *shop));
    hold(1, 100);
    EXPECT_FALSE(plugIn.IsSatisfyCondition(agent, *shop));
    EXPECT_TRUE(plugIn.IsSatisfyCondition(agent, *outlet)); // no group of its own
}

// The same unmoved car is new as "DIST" but not as "BOTH" once its battery shows 99. A distance of
// 1 is enough to end the first as well.
TEST_F(Conditions, ANewCarHasNotMovedAndABothProductAlsoHasAFullBattery)
{
    FakeToken car(1, "EV_BOTH"_sym);
    car.Car(0, 0);
    EXPECT_TRUE(plugIn.IsNewProduct(car, "DIST"_sym));
    car.Battery(99);
    EXPECT_FALSE(plugIn.IsNewProduct(car, "BOTH"_sym));
    car.Car(1, 0);
    EXPECT_FALSE(plugIn.IsNewProduct(car, "DIST"_sym));
}

TEST_F(Conditions, AConditionUnitWithoutThresholdIsAnError)
{
    // The fixture adds the condition unit last, so it is the one at the back.
    agent.Units.back()->Params.Remove("THRESHOLD"_sym);
    EXPECT_THROW(plugIn.IsSatisfyCondition(agent, *shop), Error);
}

/// A retention station and the products resting there.
struct Retention : Timing
{
    // Gives the token a history whose end time is the moment its rest is counted from.
    Ref<FakeToken> rested(int id, std::string_view partId, double endedAt)
    {
        auto token = MakeRef<FakeToken>(id, Symbol(partId));
        token->HasHistory = true;
        token->Ends = {endedAt};
        return token;
    }
    // Moves the clock and returns ids in the order they are released. The held products are not
    // taken away, so a later call can name the same one again.
    List<int> released(double now, const IAgentPlugIn::TokensByPart& held)
    {
        model.Now = now;
        List<int> ids;
        for (const Ref<IToken>& token : plugIn.SelectPartsLogic(model, agent, shop->Id(), held))
            ids.push_back(token->Id());
        return ids;
    }
};

// Five years are 1825 days: after an end at 1000, time 2824 is one day short and 2825 is enough.
// Health 99.99 still counts as unused and 99.98 does not. The car has rested longer than both but
// is not released at a battery station.
TEST_F(Retention, UsedBatteriesLeaveAfterFiveYearsAtABatteryStation)
{
    agent.AddUnit("PARAMETER_SET_UNIT", shop).Set("USER_SET", "RETENTION_LIB");
    start(0);
    const auto worn = rested(1, "LIB_SOH", 1000);
    worn->Battery(99.98);
    const auto unused = rested(2, "LIB_SOH", 1000);
    unused->Battery(99.99);
    const auto car = rested(3, "CAR_DIST", 0);
    car->Car(10, 900);
    IAgentPlugIn::TokensByPart held;
    held.Set("LIB_SOH"_sym, {worn, unused});
    held.Set("CAR_DIST"_sym, {car});
    EXPECT_EQ(released(2824, held), List<int>{});
    EXPECT_EQ(released(2825, held), List<int>{1});
}

// The assembled car has no history of its own and takes its part's end at 500, so it leaves at 500
// + 1825 = 2325. The unrecorded one is already free at 1824. The fresh car never leaves here, as
// an age of exactly 1 is not above a day.
TEST_F(Retention, CarsOlderThanADayLeaveElsewhereCountedFromTheirPartsOrFromTheStart)
{
    start(0);
    const auto fresh = rested(1, "CAR_DIST", 0);
    fresh->Car(0, 1.0);
    const auto aged = rested(2, "CAR_DIST", 0);
    aged->Car(0, 1.5);
    const auto assembled = MakeRef<FakeToken>(3, "CAR_DIST"_sym);
    assembled->Car(0, 2);
    assembled->Components = List<Ref<IToken>>{rested(4, "BODY_DIST", 500)};
    const auto unrecorded = MakeRef<FakeToken>(5, "CAR_DIST"_sym);
    unrecorded->Car(0, 2);
    IAgentPlugIn::TokensByPart held;
    held.Set("CAR_DIST"_sym, {fresh, aged, assembled, unrecorded});
    EXPECT_EQ(released(1824, held), List<int>{5});
    // The parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(released(2325, held), (List<int>{2, 3, 5}));
}

} // namespace
} // namespace quorvik::engine::consumer_test
