#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// One order as the plan lists it: its product, its lot and, where it has one, the hour it comes in.
struct Ordered
{
    std::string Product;
    int Lot;
    std::optional<double> InputAt = std::nullopt;
};

/// Factories whose goals and orders do not match one for one: the orders are copied in turn until each goal is
/// covered, and the last copy is cut down to what is left.
class GoalsAndLotSizes : public DrawnFactory
{
protected:
    /// A saw cuts a blank in 20 s and a mill mills a bracket from it in 30 s; a bench cuts a clip in 10 s. The goals
    /// and the orders are given.
    static nlohmann::json shop(const std::vector<PlannedLot>& goals, const std::vector<Ordered>& orders)
    {
        nlohmann::json project = FactoryDrawing("Brackets and clips", "Bracket shop")
                                     .Flow("Bracket flow", "Bracket")
                                     .Step("Saw blank", "Band saw", 20, "blank")
                                     .Step("Mill bracket", "Milling machine", 30)
                                     .Flow("Clip flow", "Clip")
                                     .Step("Cut clip", "Clip bench", 10)
                                     .Plan(goals)
                                     .Json();
        nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
        plan["orders"] = nlohmann::json::array();
        for (const Ordered& order : orders) {
            nlohmann::json entry = {{"product", order.Product}, {"lotsize", order.Lot}};
            if (order.InputAt)
                entry["daytime"] = ticksAt(*order.InputAt);
            plan["orders"].push_back(entry);
        }
        return project;
    }

    /// Each order of the run: its product, its lot and what it made.
    std::vector<std::tuple<std::string, int, int>> orders() const
    {
        std::vector<std::tuple<std::string, int, int>> found;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            found.emplace_back(std::string(order.ProductName.Text()), order.Lotsize, order.Production);
        return found;
    }
};

/// The saw cuts a blank every 20 s and the mill, the slower, mills bracket k from 20 + 30 (k - 1) s to 20 + 30 k s.
/// An order of 4 for a goal of 10 is copied as 4, 4 and 2; orders of 4, 4 and 4 are cut to the same; orders of 4
/// and 3 are copied as 4, 3 and 3. Orders go by the book, so each ends with its last bracket, and begins when the saw
/// cuts its first blank.
TEST_F(GoalsAndLotSizes, OrdersAreCopiedInTurnUntilTheGoalIsCoveredAndTheLastIsCutDown)
{
    using Made = std::vector<std::tuple<std::string, int, int>>;
    struct Case
    {
        const char* Name;
        std::vector<Ordered> Orders;
        Made Expected;
        std::vector<double> Ends;
    };
    for (const Case& given : {
             Case{"one order",
                  {{"Bracket", 4}},
                  {{"Bracket", 4, 4}, {"Bracket", 4, 4}, {"Bracket", 2, 2}},
                  {140, 260, 320}},
             Case{"more than the goal",
                  {{"Bracket", 4}, {"Bracket", 4}, {"Bracket", 4}},
                  {{"Bracket", 4, 4}, {"Bracket", 4, 4}, {"Bracket", 2, 2}},
                  {140, 260, 320}},
             Case{"fewer than the goal",
                  {{"Bracket", 4}, {"Bracket", 3}},
                  {{"Bracket", 4, 4}, {"Bracket", 3, 3}, {"Bracket", 3, 3}},
                  {140, 230, 320}},
         }) {
        SCOPED_TRACE(given.Name);
        runToTheEnd(shop({{"Bracket", 10}}, given.Orders));
        EXPECT_EQ(result->BaseResult->Production, 10);
        EXPECT_EQ(result->BaseResult->Period, 320);
        EXPECT_EQ(made("Band saw"), 10);
        EXPECT_EQ(orders(), given.Expected);
        std::vector<double> ends;
        std::vector<double> starts;
        for (const models::OrderInfo& order : result->Summary.OrderInfos) {
            ends.push_back(order.EndTime.value_or(-1));
            starts.push_back(order.StartTime.value_or(-1));
        }
        EXPECT_EQ(ends, given.Ends);
        EXPECT_EQ(starts,
                  (std::vector<double>{0, 20.0 * std::get<1>(given.Expected[0]),
                                       20.0 * (std::get<1>(given.Expected[0]) + std::get<1>(given.Expected[1]))}));
    }
}

/// Goals of five brackets and three clips, from orders of two brackets and of three clips: the orders are copied in
/// turn as 2 brackets, 3 clips, 2 brackets and 1 bracket. The bench cuts the clips from 0 to 30 s; the brackets are
/// milled by 80, 140 and 170 s.
TEST_F(GoalsAndLotSizes, TheOrdersOfTwoProductsAreCopiedInTurnUntilBothGoalsAreCovered)
{
    runToTheEnd(shop({{"Bracket", 5}, {"Clip", 3}}, {{"Bracket", 2}, {"Clip", 3}}));
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 170);
    EXPECT_EQ(orders(), (std::vector<std::tuple<std::string, int, int>>{
                            {"Bracket", 2, 2}, {"Clip", 3, 3}, {"Bracket", 2, 2}, {"Bracket", 1, 1}}));
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{80, 30, 140, 170}));
}

/// An order of four that comes in at 360 s, for a goal of ten: only its first copy comes in then, but the copies
/// after it wait for it, as the book hands out its orders in turn. The brackets are milled from 380 s, 30 s each,
/// by 500, 620 and 680 s. For a goal of three, the order keeps its lot of four, and the run ends with the third
/// bracket at 20 + 3 x 30 = 110 s.
TEST_F(GoalsAndLotSizes, AnOrderThatComesInLaterHoldsTheCopiesAfterIt)
{
    runToTheEnd(shop({{"Bracket", 10}}, {{"Bracket", 4, 0.1}}));
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 680);
    std::vector<std::tuple<int, double, double, double>> found;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        found.emplace_back(order.Lotsize, order.InputTime.value_or(-1), order.StartTime.value_or(-1),
                           order.EndTime.value_or(-1));
    EXPECT_EQ(found, (std::vector<std::tuple<int, double, double, double>>{
                         {4, 360, 360, 500}, {4, -1, 440, 620}, {2, -1, 520, 680}}));

    runToTheEnd(shop({{"Bracket", 3}}, {{"Bracket", 4, 0.0}}));
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 110);
    EXPECT_EQ(orders(), (std::vector<std::tuple<std::string, int, int>>{{"Bracket", 4, 3}}));
}

/// Brackets in the mill's store at the start count towards the goal of three at once. Three or five of them meet it
/// before anything is done: the run ends at 0 s and nobody works. Two leave one to make: sawn from 0 to 20 s and
/// milled until 50 s.
TEST_F(GoalsAndLotSizes, AGoalMetByTheStockAtTheStartEndsTheRunAtOnce)
{
    struct Case
    {
        int Stock;
        double Period;
        int Made;
    };
    for (const Case& given : {Case{3, 0, 0}, Case{5, 0, 0}, Case{2, 50, 1}}) {
        SCOPED_TRACE(given.Stock);
        nlohmann::json project = shop({{"Bracket", 3}}, {{"Bracket", 3}});
        project["renderingCondition"]["stationStatus"] = {
            {{"station", "Bracket shop:1"}, {"inventories", {{{"product", "Bracket"}, {"outputStock", given.Stock}}}}}};
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(made("Band saw"), given.Made);
        EXPECT_EQ(made("Milling machine"), given.Made);
        EXPECT_EQ(orders(), (std::vector<std::tuple<std::string, int, int>>{{"Bracket", 3, given.Made}}));
    }
}

/// A goal without a single order makes no order, and the first step creates its blanks only for an order: nothing
/// can begin, and the run stands still at once, telling the goal it did not meet.
TEST_F(GoalsAndLotSizes, AGoalWithoutAnyOrderStandsStillAtOnceAndSaysSo)
{
    runToAStandstill(shop({{"Bracket", 5}}, {}));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 0);
    expectTold({"The run came to a standstill at 0 s, before its goals were met: nothing that could still happen was "
                "left.",
                "Goals not met: Bracket 0 of 5."});
}

} // namespace
} // namespace quorvik::engine::proof
