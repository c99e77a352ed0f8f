/*
 * Checks how ConsumerModel keeps the SOH and DIST records of products, books their use and charges
 * their users. Tests of the flow give a token its records, components and user, then route it to a
 * station whose name ends in .NEW, .1ST.USE, .2ND.USE or .PRO, and read back the record, the
 * payments and the market. The others call the record, price and health functions directly.
 */
#include "engine/plugins/consumer/consumer_fakes.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"

#include <gtest/gtest.h>

namespace quorvik::engine::consumer_test {
namespace {

/// A consumer model set up on an agent without users, and a model clock.
struct Records : ::testing::Test
{
    // The framework builds a new fixture for each test, so payments and consumers start empty each
    // time.
    Records() { plugIn.Initialize(agent, 0, 3); }

    Ref<FakeToken> token(int id, std::string_view partId) { return MakeRef<FakeToken>(id, Symbol(partId)); }
    Symbol route(IToken& part, std::string_view station)
    {
        return plugIn.SelectRoutingLogic(model, agent, Symbol(station), part);
    }
    /// A first user who holds a product: 12,000 km and 365 days a year.
    Ref<UserData> driver()
    {
        // The first value is the user's number, and payments are looked up under it as text: this
        // user's are at "0".
        auto user = MakeRef<UserData>(UserRole::First, List<double>{0, 12000, 365, 300, 4000, 500});
        user->SetUsing(true);
        return user;
    }

    FakeAgent agent;
    FakeModel model;
    ConsumerModel plugIn;
};

TEST_F(Records, ANewBatteryIsPricedAtFullHealthAndAgesByItsFirstUse)
{
    const auto battery = token(1, "LIB_SOH");
    route(*battery, "0\tPack.NEW");
    EXPECT_EQ(battery->Record("SOH"_sym)[0], 100);
    EXPECT_NEAR(battery->Record("SOH"_sym)[5], 20971.94926, 1e-5);

    const Ref<UserData> user = driver();
    // The user and the worktime must be on the battery before it is routed. Booking the use takes
    // both off again, as the last two checks show.
    battery->SetOption(user);
    battery->SetWorktime(365);
    route(*battery, "0\tDrive.1ST.USE");
    // Read again after the routing, as a reference taken earlier could point at a list that the
    // model has since replaced.
    const List<double>& record = battery->Record("SOH"_sym);
    EXPECT_DOUBLE_EQ(record[0], 91.689597);
    EXPECT_DOUBLE_EQ(record[5], 19494.363906);
    EXPECT_EQ(record[1], 365);
    EXPECT_EQ(record[8], 100);
    EXPECT_EQ(plugIn.PayUser1st().At("0"), 336000);
    EXPECT_TRUE(plugIn.Market().Consumers.Contains(user));
    EXPECT_FALSE(battery->Option());
    EXPECT_FALSE(battery->Worktime());
}

TEST_F(Records, AUseIsBookedOnceThoughTheQuestionIsAskedAgainOrReachesTheProductMadeOfThePart)
{
    const auto battery = token(1, "LIB_SOH");
    route(*battery, "0\tPack.NEW");
    const Ref<UserData> user = driver();
    battery->SetOption(user);
    const auto car = token(2, "CAR_BOTH");
    car->Components = List<Ref<IToken>>{battery};

    // The user sits on the battery, not on the car, so this call has to find the user through the
    // components.
    route(*car, "0\tDrive.1ST.USE");
    const double soh = car->Record("SOH"_sym)[0];
    route(*car, "0\tDrive.1ST.USE");
    // A second car around the same battery. Booking the use again would show as a payment other
    // than 336,000 or a second consumer.
    const auto rebuilt = token(3, "CAR_BOTH");
    rebuilt->Components = List<Ref<IToken>>{battery};
    battery->SetOption(user); // as a copy made before the return would still carry it
    route(*rebuilt, "0\tDrive.1ST.USE");

    EXPECT_EQ(car->Record("SOH"_sym)[0], soh);
    EXPECT_EQ(plugIn.PayUser1st().At("0"), 336000);
    EXPECT_EQ(plugIn.Market().Consumers.Count(), 1);
}

TEST_F(Records, ANewCarIsPricedByDistanceAndGainsTheUsersMileage)
{
    // The clock is set before the car is made, because index 12 of its record takes the time of
    // that moment.
    model.Now = 2000;
    const auto car = token(1, "CAR_DIST");
    route(*car, "0\tBody.NEW");
    EXPECT_DOUBLE_EQ(car->Record("DIST"_sym)[6], 24730.518356);
    EXPECT_EQ(car->Record("DIST"_sym)[11], 282);
    EXPECT_EQ(car->Record("DIST"_sym)[12], 2000);

    car->SetOption(driver());
    route(*car, "0\tDrive.1ST.USE");
    const List<double>& record = car->Record("DIST"_sym);
    // The car starts at 0 km and gains the user's 12,000; the price at index 6 falls from about
    // 24,731 to 21,684.
    EXPECT_EQ(record[0], 12000);
    EXPECT_DOUBLE_EQ(record[6], 21684.090603);
    EXPECT_EQ(record[2], 365);
    EXPECT_EQ(record[8], 4000);
    EXPECT_EQ(record[9], 0);
    EXPECT_FALSE(car->UserParams()->Contains("SOH"_sym));
}

TEST_F(Records, FirstUseFollowsTheMileageFade)
{
    Consumer user(MakeRef<UserData>(UserRole::First, List<double>{0, 12000, 1, 0, 0, 0}));
    EXPECT_EQ(ConsumerModel::CalculateSOH(user, 0, 100), 100); // the fade curves start above 100
    // With no days of use the health must come back as it went in, even for 1,000 km and a health
    // of 90.
    user.SetUseDays(0);
    EXPECT_EQ(ConsumerModel::CalculateSOH(user, 1000, 90), 90);

    const auto car = token(1, "CAR_DIST");
    car->Car(70000, 100);
    car->SetOption(MakeRef<UserData>(UserRole::First, List<double>{4, 15000, 365, 0, 0, 0}));
    // The user was handed straight to SetOption, so it is fetched back and cast to mark it as
    // using the product.
    Ref<UserData>(car->Option().Cast<UserData>())->SetUsing(true);
    route(*car, "0\tDrive.1ST.USE");
    // 70,000 km already run plus the user's 15,000 make 85,000.
    EXPECT_EQ(car->Record("DIST"_sym)[0], 85000);
    EXPECT_EQ(car->Record("DIST"_sym)[6], 4421);
}

TEST_F(Records, ASecondUseAgesOnlyBatteriesAndEveryUserPays)
{
    // Each call makes a new user with the number 2, so the battery and the car below are used by
    // two users whose payments add up under one key.
    const auto household = [] {
        auto user = MakeRef<UserData>(UserRole::Second, List<double>{2, 10.6, 1000, 24.4238, 3650, 300});
        user->SetUsing(true);
        return user;
    };
    const auto battery = token(1, "LIB_SOH");
    battery->Battery(80);
    battery->SetOption(household());
    route(*battery, "0\tHome.2ND.USE");
    EXPECT_NEAR(battery->Record("SOH"_sym)[0], 77.94, 0.01);
    EXPECT_EQ(battery->Record("SOH"_sym)[1], 10.6);
    EXPECT_EQ(battery->Record("SOH"_sym)[2], 1000);

    const auto car = token(2, "CAR_DIST");
    car->Car(100, 100);
    const Ref<UserData> user = household();
    car->SetOption(user);
    route(*car, "0\tHome.2ND.USE");
    // The distance stays at 100, as a second use adds no mileage to a car.
    EXPECT_EQ(car->Record("DIST"_sym)[0], 100);
    // One use costs 24.4238 * 33 * 1000 = 805,985.4. The factor 2 stands for the two users, so the
    // car's user pays although the car does not age.
    EXPECT_DOUBLE_EQ(plugIn.PayUser2nd().At("2"), 2 * 24.4238 * 33 * 1000);
    EXPECT_TRUE(plugIn.Market().Consumers2.Contains(user));

    SecondConsumer fresh(MakeRef<UserData>(UserRole::Second, List<double>{0, 10.6, 0, 0, 0, 0}));
    EXPECT_EQ(ConsumerModel::CalculateSOH2(fresh, 0, 83), 83);
}

TEST_F(Records, AProductWithoutItsUserOnlyGetsItsRecords)
{
    // No user is set on the battery, so there is nobody to charge, yet its record must still be
    // made.
    const auto battery = token(1, "LIB_SOH");
    route(*battery, "0\tDrive.1ST.USE");
    EXPECT_TRUE(battery->UserParams()->Contains("SOH"_sym));
    EXPECT_TRUE(plugIn.PayUser1st().IsEmpty());
}

TEST_F(Records, TheModelInProductionIsStampedAndTheFirstManufactureTimeKept)
{
    const auto battery = token(1, "LIB_SOH");
    battery->Battery(100);
    model.Now = 100;
    route(*battery, "0\tLine.PRO");
    // The second pass comes at 4000, but index 13 must still show 100, the time of the first.
    model.Now = 4000;
    route(*battery, "0\tLine.PRO");
    EXPECT_EQ(battery->Record("SOH"_sym)[12], 1272);
    EXPECT_EQ(battery->Record("SOH"_sym)[13], 100);

    // A battery part id that the item table makes a car has no battery record to stamp.
    agent.StringTables.Set("ITEM_TABLE"_sym, {{{"ID"_sym, "MOD_SOH"}, {"STAUTS_TYPE"_sym, "dist"}}});
    // Set up again because the fixture's own Initialize ran before the item table was there.
    plugIn.Initialize(agent, 0, 3);
    const auto module = token(2, "MOD_SOH");
    route(*module, "0\tLine.PRO");
    // The table wins over the id, whose last piece would give SOH, and its lower-case "dist" comes
    // back in capitals.
    EXPECT_EQ(plugIn.getPartStatusType("MOD_SOH"_sym), "DIST");
    EXPECT_FALSE(module->UserParams()->Contains("SOH"_sym));
}

TEST_F(Records, AProductWithBothRecordsStartsEmptyAndTakesThemFromItsParts)
{
    const auto battery = token(1, "LIB_SOH");
    battery->Battery(93);
    const auto car = token(2, "EV_BOTH");
    car->Components = List<Ref<IToken>>{battery};
    // The 60 is there to be thrown away: the .NEW station clears the car's own records, and the
    // next station takes 93 from the battery instead. A 60 at the end would mean the old record
    // had survived.
    car->Battery(60);
    route(*car, "0\tAssembly.NEW");
    EXPECT_TRUE(car->UserParams()->IsEmpty());
    route(*car, "0\tYard");
    EXPECT_EQ(car->Record("SOH"_sym)[0], 93);
    EXPECT_TRUE(car->UserParams()->Contains("DIST"_sym));
}

TEST_F(Records, AnOwnRecordComesBackAsACopyAndAnInheritedOneAsTheStoredArray)
{
    const auto own = token(1, "LIB_SOH");
    own->Battery(88);
    // Writing 1 into the returned list must leave the stored 88 alone.
    const ConsumerModel::Record copy = plugIn.GetPartEvaluateValue(*own, "SOH"_sym);
    (*copy)[0] = 1;
    EXPECT_EQ(own->Record("SOH"_sym)[0], 88);

    // The ages 1, 2 and 3 only mark which part was chosen. Health 90 beats 80, and of the two
    // parts at 90 the first one wins, so the age found must be 2.
    const auto weaker = token(2, "MOD_SOH");
    weaker->Battery(80, 1);
    const auto first = token(3, "MOD_SOH");
    first->Battery(90, 2);
    const auto tie = token(4, "MOD_SOH");
    tie->Battery(90, 3);
    const auto pack = token(5, "LIB_SOH");
    pack->Components = List<Ref<IToken>>{weaker, first, tie};
    const ConsumerModel::Record inherited = plugIn.GetPartEvaluateValue(*pack, "SOH"_sym);
    // This compares the arrays themselves, not their values: a caller who writes to an inherited
    // record changes the pack's stored one.
    EXPECT_EQ(inherited, pack->UserParams()->At("SOH"_sym));
    EXPECT_EQ((*inherited)[1], 2);
}

TEST_F(Records, ACarIsBetterOnlyWhenItHasRunLessAndIsYounger)
{
    const auto near = token(1, "BODY_DIST");
    near->Car(5000, 900);
    // This body has run less (4,000 against 5,000) but is older (1,000 against 900). Better on one
    // count is not enough, so the first body stays chosen.
    const auto older = token(2, "BODY_DIST");
    older->Car(4000, 1000);
    const auto car = token(3, "CAR_DIST");
    car->Components = List<Ref<IToken>>{near, older};
    EXPECT_EQ((*plugIn.GetPartEvaluateValue(*car, "DIST"_sym))[0], 5000);
}

TEST_F(Records, ALongPastIsWalkedWithoutDeepCalls)
{
    // Only the bottom token has a record. The search must pass 100,000 tokens without one, which
    // would risk a stack overflow if each level were a nested call.
    auto bottom = token(0, "CELL_SOH");
    bottom->Battery(77);
    Ref<FakeToken> top = bottom;
    for (int id = 1; id <= 100'000; ++id) {
        auto next = token(id, "MOD_SOH");
        next->Components = List<Ref<IToken>>{top};
        top = next;
    }
    EXPECT_EQ((*plugIn.GetPartEvaluateValue(*top, "SOH"_sym))[0], 77);
    // Unlink the chain in a loop, as its destruction would otherwise recurse.
    for (Ref<FakeToken> link = top; link && link->Components;) {
        // The next token is held before the link lets go of it; otherwise the reset would destroy
        // the rest of the chain in nested calls.
        const Ref<FakeToken> next = link->Components->front().Cast<FakeToken>();
        link->Components.reset();
        link = next;
    }
}

TEST_F(Records, BothRecordsAreDrawnForAProductThatHasOnlyItsBattery)
{
    const auto car = token(1, "EV_BOTH");
    car->Battery(70);
    // Holding the old list keeps it alive, so a new one cannot take its address and make the
    // comparison below fail by chance.
    const Ref<List<double>> before = car->UserParams()->At("SOH"_sym);
    plugIn.GetPartEvaluateValue(*car, "BOTH"_sym);
    EXPECT_TRUE(car->UserParams()->Contains("DIST"_sym));
    EXPECT_NE(car->UserParams()->At("SOH"_sym), before);
    EXPECT_EQ(car->Record("DIST"_sym)[11], 281);
    // A type that is none of the known ones gives a null record, so callers must test the result
    // before they read it.
    EXPECT_FALSE(plugIn.GetPartEvaluateValue(*car, "OTHER"_sym));
}

TEST_F(Records, TheStatusTypeIsTheItemTablesElseTheLastPieceOfTheId)
{
    // No item table is set here, so the id decides: the piece after the underscore in capitals, or
    // the whole id when it has none, as with Frame.
    EXPECT_EQ(plugIn.getPartStatusType("MODPART_SOH"_sym), "SOH");
    EXPECT_EQ(plugIn.getPartStatusType("rear_dist"_sym), "DIST");
    EXPECT_EQ(plugIn.getPartStatusType("Frame"_sym), "FRAME");
}

TEST_F(Records, RecordsAreRoundedHalfToEvenAndAMissingOneIsPassedOver)
{
    const auto car = token(1, "EV_BOTH");
    // The first two values lie just below and just above the half at the sixth decimal. The 2.5 is
    // an exact half, which goes to the even 2 at zero digits where rounding up would give 3.
    car->With("SOH"_sym, 3, {{0, 97.1234564}, {1, 97.1234566}, {2, 2.5}});
    plugIn.DigitChange(*car, 6);
    EXPECT_DOUBLE_EQ(car->Record("SOH"_sym)[0], 97.123456);
    EXPECT_DOUBLE_EQ(car->Record("SOH"_sym)[1], 97.123457);
    plugIn.DigitChange(*car, 0);
    EXPECT_EQ(car->Record("SOH"_sym)[2], 2);
    EXPECT_FALSE(car->UserParams()->Contains("DIST"_sym));
}

TEST_F(Records, ThePriceAtFullHealthIsFixed)
{
    // This is not the price in a new battery's record, about 20,971.95, although that battery is
    // at health 100 too.
    EXPECT_NEAR(ConsumerModel::CalculatePrice100(), 17779.95, 0.01);
}

} // namespace
} // namespace quorvik::engine::consumer_test
