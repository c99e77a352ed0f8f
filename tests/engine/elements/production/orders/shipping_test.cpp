#include "engine/elements/production/orders/shipping.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/production_fixture.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

/// The intermediate product Motor is made by Wind and goes into the product Car.
class ShippingTest : public ProductionFixture
{
protected:
    ShippingTest()
    {
        product("Motor", 100, true);
        finishes("Wind");
    }

    /// Both X and Y take a motor for each car.
    void describeTwoConsumers(int goal)
    {
        product("Car", goal);
        for (const char* id : {"X", "Y"}) {
            creates(id, "Motor");
            link(id, 1, id, 1, "Finish");
        }
        finishes("Finish");
        connect();
    }

    void prepareShipping()
    {
        prepare();
        Product& car = *bom.GetProduct("Car"_sym);
        for (const Symbol id : car.TopProcIds())
            bom.SetInterimShippingPlan(car, id);
    }

    /// Where so many finished motors go, each as its process and order index.
    static List<std::string> ship(BRBOM& book, int count, int madeForOrder = -1)
    {
        List<std::string> destinations;
        for (int i = 0; i < count; ++i) {
            const Ref<CpnToken> token = MakeRef<CpnToken>("Motor"_sym, i, CpnTokenType::Part);
            token->SetPartItem(
                MakeRef<PartInfo>("Motor"_sym, ""_sym, "Wind"_sym, ""_sym, 1, "ANY"_sym, madeForOrder, false, true));
            EXPECT_TRUE(book.IsImProductToken(*token));
            book.UpdateInterimProductInfo(*token);
            destinations.push_back(fmt::format("{}{}", token->ProcessId(), token->OrderIndex()));
        }
        return destinations;
    }

    Shipping& shipping() const { return *plan.InquireShipping("Motor"_sym); }
};

TEST_F(ShippingTest, UnitsAlternateBetweenConsumersOrderByOrderInEveryRun)
{
    describeTwoConsumers(3);
    enter("Car", 2);
    prepareShipping();
    EXPECT_TRUE(node("X").IsInputedImProduct());
    EXPECT_THAT(node("Wind").NextDiffProcIds(), ElementsAre("X"_sym, "Y"_sym));
    EXPECT_EQ(node("X").GetInputPartRequirementInfo("Wind"_sym, "Motor"_sym)->Requirement, 3);

    for (int run = 0; run < 2; ++run) {
        CpnModel other{ModelSettings{}};
        BRBOM& copy = copyInto(other);
        EXPECT_THAT(ship(copy, 7), ElementsAre("X0", "Y0", "X0", "Y0", "X1", "Y1", "-1"));
        EXPECT_FALSE(copy.IsShippingTargetProcess("Motor"_sym, "X"_sym));
        EXPECT_THAT(copy.GetProduct("Car"_sym)->RequiredImProducts(), ElementsAre(copy.GetProduct("Motor"_sym)));
    }
}

TEST_F(ShippingTest, TheUnitsOfALotStayTogether)
{
    describeTwoConsumers(4);
    enter("Car", 4);
    enter("Motor", 50, {}, 0, true);
    prepareShipping();
    EXPECT_THAT(ship(bom, 2, 1), ElementsAre("X0", "X0"));
    EXPECT_TRUE(order(0).IsLot());

    bom.UpdateTargetStationsOfInstruction("Wind"_sym, 1, 2);
    EXPECT_THAT(ship(bom, 1, 2), ElementsAre("X0"));
    EXPECT_THAT(ship(bom, 1), ElementsAre("Y0"));
}

TEST_F(ShippingTest, OrdersOpenShippingAtTheirInputTimes)
{
    describeTwoConsumers(3);
    enter("Car", 1, 10);
    enter("Car", 2, 20);
    prepareShipping();
    EXPECT_FALSE(bom.HasWaitShippingProductPlan());

    struct Call
    {
        double Now;
        double Answer;
        int Released;
    };
    for (const Call& call : {Call{5, 10, 0}, Call{10, 20, 2}, Call{25, 20, 6}, Call{30, -1, 6}}) {
        EXPECT_EQ(bom.UpdateWaitShippingImProductPlan(call.Now), call.Answer) << call.Now;
        EXPECT_EQ(shipping().WaitNumber(), call.Released) << call.Now;
    }
    for (int i = 0; i < 7; ++i)
        plan.RemoveShippingImProduct("Motor"_sym);
    EXPECT_FALSE(bom.HasWaitShippingProductPlan());
}

/// Worked in batches, a motor token carries the pieces of its order, and counts as those pieces both for the consumer
/// that gets it and against the motors released. Lots of two cars at 10 and 20 s: X and Y each take the two motors of
/// the first lot, and the second lot's motors wait for its release, since the first lot's four are shipped.
TEST_F(ShippingTest, ABatchCountsAsThePiecesItCarries)
{
    describeTwoConsumers(4);
    enter("Car", 2, 10);
    enter("Car", 2, 20);
    prepareShipping();
    bom.UpdateWaitShippingImProductPlan(10);
    ASSERT_EQ(shipping().WaitNumber(), 4);

    List<std::string> destinations;
    for (int batch = 0; batch < 2; ++batch) {
        const Ref<CpnToken> token = MakeRef<CpnToken>("Motor"_sym, batch, CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>("Motor"_sym, ""_sym, "Wind"_sym, ""_sym, 2, "ANY"_sym, -1, false, true));
        bom.UpdateInterimProductInfo(*token);
        destinations.push_back(fmt::format("{}{}", token->ProcessId(), token->OrderIndex()));
        bom.UpdateShippingImProductPlan(*token);
    }
    EXPECT_THAT(destinations, ElementsAre("X0", "Y0"));
    EXPECT_EQ(shipping().WaitNumber(), 0);
    EXPECT_FALSE(bom.HasWaitShippingProductPlan());
    // Each consumer has moved on to the second lot.
    EXPECT_THAT(ship(bom, 2), ElementsAre("X1", "Y1"));
}

TEST_F(ShippingTest, OrdersWithoutATimeOpenShippingWithTheOrdersBeforeThem)
{
    // The goal adds a third order of one car, without a time, to the two entered.
    describeTwoConsumers(3);
    enter("Car", 1, 10);
    enter("Car", 1);
    prepareShipping();
    ASSERT_EQ(plan.PrdInstructions().Count(), 3);
    EXPECT_EQ(plan.LastOrderIndex(), 2) << "the goal's order lies beyond the entered ones";

    // At 10 s the first car is released, and with it the second, which has no time, and the goal's.
    EXPECT_EQ(bom.UpdateWaitShippingImProductPlan(5), 10);
    EXPECT_EQ(shipping().WaitNumber(), 0);
    EXPECT_EQ(bom.UpdateWaitShippingImProductPlan(10), 10);
    EXPECT_EQ(shipping().WaitNumber(), 3 * 2);
    EXPECT_EQ(bom.UpdateWaitShippingImProductPlan(30), -1);
}

TEST_F(ShippingTest, OrdersAfterOneWithoutATimeAtTheHeadAreNotReleased)
{
    // The motors are then made as the cars ask for them, and shipping is not held for any release.
    describeTwoConsumers(2);
    enter("Car", 1);
    enter("Car", 1, 10);
    prepareShipping();

    EXPECT_EQ(bom.UpdateWaitShippingImProductPlan(10), -1);
    EXPECT_TRUE(bom.HasWaitShippingProductPlan());
    EXPECT_LT(shipping().WaitNumber(), 0);
}

TEST_F(ShippingTest, AFractionalNeedIsRoundedDownButNeverToNothing)
{
    product("Car", 8);
    creates("X", "Motor");
    finishes("X", 2);
    connect();
    enter("Car", 7, 10);
    enter("Car", 1, 20);
    prepareShipping();
    bom.UpdateWaitShippingImProductPlan(10);
    EXPECT_EQ(shipping().WaitNumber(), 3);
    bom.UpdateWaitShippingImProductPlan(20);
    EXPECT_EQ(shipping().WaitNumber(), 4);
}

TEST_F(ShippingTest, RoundingNoiseHoldsNoUnitBack)
{
    product("Car", 2);
    creates("X", "Motor", 49);
    finishes("X", 49);
    connect();
    enter("Car", 2, 10);
    prepareShipping();
    bom.UpdateWaitShippingImProductPlan(10);
    EXPECT_EQ(shipping().WaitNumber(), 2);
}

} // namespace
} // namespace quorvik::engine
