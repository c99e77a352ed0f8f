/*
 * Checks which station the consumer plug-in sends a token to. The fixture builds one process step
 * with a list of candidate stations; each test adds windows or a role, then calls route, which
 * initialises the plug-in again before it asks. Candidates keep the order they were added in, so a
 * test that expects a later one also shows that the earlier ones were refused.
 */
#include "engine/plugins/consumer/consumer_fakes.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"

#include <gtest/gtest.h>

namespace quorvik::engine::consumer_test {
namespace {

/// A return station whose one process leads to candidate stations with route windows.
struct Routing : ::testing::Test
{
    Routing()
    {
        agent.ProcTable = {{"Return"_sym, "Sort"_sym}};
        agent.ProcessPlaces.Set("Sort"_sym, {});
    }
    // For a car the windows stand in the order distance, battery health, age. The process list
    // keeps the order of the calls.
    void candidate(std::string_view name, std::string windows)
    {
        const auto station = MakeRef<FakeStation>(Symbol(name));
        agent.AddUnit("SELECT_ROUTE_UNIT", station).Set("UNIT_PARAMETER", std::move(windows));
        agent.ProcessPlaces.At("Sort"_sym).push_back(station->Id());
    }
    // Binds the setting to the station `here` refers to at the time of the call, so a test that
    // replaces `here` must call this again.
    void role(std::string_view setting)
    {
        agent.AddUnit("PARAMETER_SET_UNIT", here).Set("USER_SET", std::string(setting));
    }
    Symbol route(IToken& token)
    {
        plugIn.Initialize(agent, 0, 1);
        return plugIn.SelectRoutingLogic(model, agent, here->Id(), token);
    }

    FakeAgent agent;
    FakeModel model;
    ConsumerModel plugIn;
    Ref<FakeStation> here = MakeRef<FakeStation>("0\tF46"_sym);
    FakeToken car{1, "EV_BOTH"_sym};
};

TEST_F(Routing, AProductGoesToTheFirstStationWhoseWindowsItLiesIn)
{
    car.Car(20000, 1000).Battery(85);
    candidate("0\tReuse", "0,50000;80,101;0,3650");
    EXPECT_EQ(route(car), "0\tReuse");
    car.Car(60000, 1000);
    EXPECT_TRUE(route(car).IsEmpty());
}

// Distance 60000 misses 0 to 50000, while health 85 and age 1000 fit. Strict wants all three and
// is refused; the trailing "or" lets Loose accept the same car.
TEST_F(Routing, OrAtTheEndLetsAnyOneWindowSuffice)
{
    car.Car(60000, 1000).Battery(85);
    candidate("0\tStrict", "0,50000;80,101;0,3650");
    candidate("0\tLoose", "0,50000;80,101;0,3650;or");
    EXPECT_EQ(route(car), "0\tLoose");
}

// Health 80 ends the first window and starts the second. A start is included and an end is not, so
// Reuse wins.
TEST_F(Routing, ABatteryIsRoutedByHealthAloneAndTheWindowsAreHalfOpen)
{
    FakeToken battery(2, "LIB_SOH"_sym);
    battery.Battery(80);
    candidate("0\tRecycle", "0,1;0,80;0,1");
    candidate("0\tReuse", "0,1;80,101;0,1");
    EXPECT_EQ(route(battery), "0\tReuse");
}

TEST_F(Routing, AStationWithoutReadableWindowsIsPassedOverAndABrokenOneIsAnError)
{
    car.Car(10, 10).Battery(90);
    candidate("0\tUnset", "");
    candidate("0\tWords", "a,b;0,100;0,100");
    candidate("0\tReuse", "0,100;0,100;0,100");
    EXPECT_EQ(route(car), "0\tReuse");
    candidate("0\tBroken", "0,100;0,100");
    // Leaves the broken station as the only candidate, so that no earlier match can answer before
    // its two windows are read.
    agent.ProcessPlaces.At("Sort"_sym) = {"0\tBroken"_sym};
    EXPECT_THROW(route(car), FormatError);
}

TEST_F(Routing, DiagnosisSendsToTheNamedStationOfItsOwnLayout)
{
    role("DIAGNOSIS1");
    car.Battery(50);
    EXPECT_EQ(route(car), "0\tF38");
}

// Health 80 is just enough and 79.9 is not. At time 7300 even 80 is turned away, so both
// conditions must hold.
TEST_F(Routing, TheSecondDiagnosisReusesHealthyBatteriesOfAModelStillBuilt)
{
    role("DIAGNOSIS2");
    const auto module = MakeRef<FakeToken>(3, "MOD_SOH"_sym);
    module->With("SOH"_sym, 14, {{0, 90}, {10, 12}});
    FakeToken battery(2, "LIB_SOH"_sym);
    battery.Components = List<Ref<IToken>>{module};
    battery.Battery(80);
    model.Now = 5000;
    EXPECT_EQ(route(battery), "0\tF35");
    battery.Battery(79.9);
    EXPECT_EQ(route(battery), "0\tF41");
    battery.Battery(80);
    model.Now = 7300;
    EXPECT_EQ(route(battery), "0\tF41");
}

TEST_F(Routing, AModelCheckSendsByTheModelOfTheLastModule)
{
    role("MODELCHECK");
    const auto older = MakeRef<FakeToken>(3, "MOD_SOH"_sym);
    older->With("SOH"_sym, 14, {{0, 90}, {10, 13}});
    const auto last = MakeRef<FakeToken>(4, "MOD_SOH"_sym);
    last->With("SOH"_sym, 14, {{0, 90}, {10, 12}});
    FakeToken battery(2, "LIB_SOH"_sym);
    battery.Components = List<Ref<IToken>>{older, last};
    here = MakeRef<FakeStation>("0\tF63"_sym);
    role("MODELCHECK");
    EXPECT_EQ(route(battery), "0\tF37");
    here = MakeRef<FakeStation>("0\tF99"_sym);
    role("MODELCHECK");
    EXPECT_TRUE(route(battery).IsEmpty());
}

// The first window is compared with the model's time here, not with distance: 4000 is past Old's
// end at 3650 and inside New's window. The empty 0,0 windows do not prevent the choice.
TEST_F(Routing, AModelDecisionChoosesByATimeWindow)
{
    role("MODELDECISION");
    candidate("0\tOld", "0,3650;0,0;0,0");
    candidate("0\tNew", "3650,7300;0,0;0,0");
    model.Now = 4000;
    EXPECT_EQ(route(car), "0\tNew");
}

TEST_F(Routing, TheNextTransportIsAskedOnlyWhenTheFirstGivesNothing)
{
    car.Car(10, 10).Battery(90);
    agent.ProcTable = {{"Return"_sym, "Scrap"_sym}, {"Return"_sym, "Sort"_sym}};
    agent.ProcessPlaces.Set("Scrap"_sym, {});
    candidate("0\tReuse", "0,100;0,100;0,100");
    EXPECT_EQ(route(car), "0\tReuse");
}

} // namespace
} // namespace quorvik::engine::consumer_test
