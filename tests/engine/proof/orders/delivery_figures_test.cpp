#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// One order of the press's book: its product, its lot and when it is due, where it is.
struct DueOrder
{
    std::string Product;
    int Count;
    std::optional<double> Due;
};

/// A press that presses each product in 30 s without a set-up, and takes the orders in the book's order.
nlohmann::json pressedOrders(const std::vector<DueOrder>& book)
{
    FactoryDrawing drawing("Delivery figures");
    std::vector<PlannedLot> lots;
    for (const DueOrder& order : book) {
        drawing.Flow(order.Product + " flow", order.Product).Step("Press " + order.Product, "Press", 30);
        lots.push_back({order.Product, order.Count});
    }
    nlohmann::json project = drawing.Plan(lots).Json();
    nlohmann::json& orders = project["renderingCondition"]["productionSchedules"][0]["orders"];
    for (std::size_t at = 0; at < book.size(); ++at)
        if (book[at].Due)
            orders[at]["deliveryTime"] = *book[at].Due;
    return project;
}

using DeliveryFigures = DrawnFactory;

/// The figures count only the orders that have a due time and were completed. Two axles end at 60 s, just when due:
/// on time, with a margin of 0 that still is a figure. The bolts, due at no time, end at 120 s and count nowhere. The
/// collars end at 180 s, 30 s after their due time. A book without due times has no delivery figures at all.
TEST_F(DeliveryFigures, AnOrderDoneJustWhenDueIsOnTimeAndOneWithoutADueTimeCountsNowhere)
{
    runToTheEnd(pressedOrders({{"Axle", 2, 60}, {"Bolt", 2, std::nullopt}, {"Collar", 2, 150}}));
    const models::BaseResult& figures = *result->BaseResult;
    EXPECT_EQ(figures.Production, 6);
    EXPECT_EQ(figures.Worktime, 180);
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{60, 120, 180}));
    EXPECT_EQ(figures.DelayedDeliveryDate, 30);
    EXPECT_EQ(figures.MarginUpToDeliveryDate, 0);
    EXPECT_EQ(figures.AbsStabilityOfDeliveryDate, 30);
    EXPECT_EQ(figures.StabilityOfDeliveryDate, 30);
    EXPECT_EQ(figures.OnTimeDeliveryCount, 1);

    runToTheEnd(pressedOrders({{"Axle", 2, std::nullopt}, {"Bolt", 2, std::nullopt}}));
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->DelayedDeliveryDate, std::nullopt);
    EXPECT_EQ(result->BaseResult->MarginUpToDeliveryDate, std::nullopt);
    EXPECT_EQ(result->BaseResult->AbsStabilityOfDeliveryDate, std::nullopt);
    EXPECT_EQ(result->BaseResult->StabilityOfDeliveryDate, std::nullopt);
    EXPECT_EQ(result->BaseResult->OnTimeDeliveryCount, 0);
}

/// A period of 100 s: two axles end at 60 s, 40 s before they are due; of five bolts due at 50 s only the one pressed
/// by 90 s is made when the period ends, so that order is not complete and is neither late nor on time, however far
/// past its due time the run went. With a product short of its goal the run has no production time. The key figures
/// tell the press working the whole period, one part on it throughout (100 part-seconds, 2 part-minutes), and
/// give the sums in whole days rounded up, 40 s early, a sliver of a day below none, rounds up to 0, and nothing for
/// what is absent.
TEST_F(DeliveryFigures, AnOrderThePeriodCutsShortIsNotCountedLate)
{
    nlohmann::json project = pressedOrders({{"Axle", 2, 100}, {"Bolt", 5, 50}});
    project["renderingCondition"]["renderingParameters"]["period"] = 100;
    runToTheEnd(project);
    const models::BaseResult& figures = *result->BaseResult;
    EXPECT_EQ(figures.Production, 3);
    EXPECT_EQ(figures.Worktime, -1);
    EXPECT_EQ(result->Summary.OrderInfos[0].EndTime, 60);
    EXPECT_EQ(figures.DelayedDeliveryDate, std::nullopt);
    EXPECT_EQ(figures.MarginUpToDeliveryDate, 40);
    EXPECT_EQ(figures.AbsStabilityOfDeliveryDate, 40);
    EXPECT_EQ(figures.StabilityOfDeliveryDate, -40);
    EXPECT_EQ(figures.OnTimeDeliveryCount, 1);
    EXPECT_EQ(report(models::LogMode::BaseData),
              "$$Mining\r\n3\r\n1\r\n0\r\n2\r\n2\r\n\r\n0\r\n0\r\n\r\n1\r\n1\r\n0\r\n1\r\n");
}

/// Only late orders: axles end at 60 s, due at 30, and bolts at 120 s, due at 90, so 30 s late each; there is no
/// margin and no order on time, and the stability is the lateness.
TEST_F(DeliveryFigures, OnlyLateOrdersHaveNoMargin)
{
    runToTheEnd(pressedOrders({{"Axle", 2, 30}, {"Bolt", 2, 90}}));
    const models::BaseResult& figures = *result->BaseResult;
    EXPECT_EQ(figures.DelayedDeliveryDate, 60);
    EXPECT_EQ(figures.MarginUpToDeliveryDate, std::nullopt);
    EXPECT_EQ(figures.AbsStabilityOfDeliveryDate, 60);
    EXPECT_EQ(figures.StabilityOfDeliveryDate, 60);
    EXPECT_EQ(figures.OnTimeDeliveryCount, 0);
}

/// Two orders of axles, two due at 60 s and two at 90 s, and one goal of four: the press makes them in the book's
/// order, so the first order is complete at 60 s, on time, and the second at 120 s, 30 s late. Begun at 1,000 s of the
/// clock, with the orders due at 1,060 and 1,090 s, the run gives the same figures: due times are times of the clock,
/// and so is the production time, 120 s either way.
TEST_F(DeliveryFigures, EachOrderOfOneProductIsCompleteWhenItsOwnLotIs)
{
    for (const double start : {0.0, 1000.0}) {
        SCOPED_TRACE(start);
        nlohmann::json project = pressedOrders({{"Axle", 2, start + 60}});
        nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
        plan["orders"].push_back({{"product", "Axle"}, {"lotsize", 2}, {"deliveryTime", start + 90}});
        plan["goals"][0]["production"] = 4;
        project["renderingCondition"]["renderingParameters"] = {{"currentTime", start}, {"period", start + 3600}};
        runToTheEnd(project);
        const models::BaseResult& figures = *result->BaseResult;
        EXPECT_EQ(figures.Production, 4);
        EXPECT_EQ(figures.Worktime, 120);
        EXPECT_EQ(result->Summary.OrderInfos[0].EndTime, start + 60);
        EXPECT_EQ(result->Summary.OrderInfos[1].EndTime, start + 120);
        EXPECT_EQ(figures.DelayedDeliveryDate, 30);
        EXPECT_EQ(figures.MarginUpToDeliveryDate, 0);
        EXPECT_EQ(figures.StabilityOfDeliveryDate, 30);
        EXPECT_EQ(figures.OnTimeDeliveryCount, 1);
    }
}

} // namespace
} // namespace quorvik::engine::proof
