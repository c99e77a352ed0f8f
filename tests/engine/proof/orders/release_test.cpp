#include "engine/proof/factory_runs.h"
#include "engine/proof/order_release_test.h"
#include "support/factory_builder.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvik::engine::proof {
namespace {

struct ReleaseCase
{
    const char* Name;
    int Goal;
    List<PlannedOrder> Entries;
    bool AsLots;
    List<int> Made;
    double Period;

    friend void PrintTo(const ReleaseCase& plan, std::ostream* out) { *out << plan.Name; }
};

using ReleasedPlans = OrderReleaseCases<ReleaseCase>;

TEST_P(ReleasedPlans, EveryOrderIsMadeOnceItIsReleased)
{
    const ReleaseCase& plan = GetParam();
    shelves();
    this->plan("Shelf", plan.Goal, plan.Entries, plan.AsLots);
    run();

    EXPECT_EQ(madePerOrder(), plan.Made);
    EXPECT_EQ(result->BaseResult->Production, plan.Goal);
    EXPECT_EQ(result->BaseResult->Period, plan.Period);
}

INSTANTIATE_TEST_SUITE_P(
    OrderRelease, ReleasedPlans,
    testing::Values(
        // An order without a time of its own is released with the one listed before it: 100 + 10 + 8 x 20.
        ReleaseCase{"UntimedAfterTimed", 8, {{4, 100}, {4, {}}}, false, {4, 4}, 270},
        ReleaseCase{"UntimedLotsAfterTimed", 8, {{4, 100}, {4, {}}}, true, {4, 4}, 270},
        // The goal is cut into lots of 4, 4 and 2, of which only the first keeps the time; all go at 100 s.
        ReleaseCase{"LotsCutFromTheGoal", 10, {{4, 100}}, false, {4, 4, 2}, 310},
        // The releases keep the order of the plan: the second waits for the first, both go at 300 s.
        ReleaseCase{"EarlierBehindLater", 8, {{4, 300}, {4, 100}}, false, {4, 4}, 470},
        // With the first order untimed, the saw makes every part as it starts, from the beginning: 10 + 8 x 20.
        ReleaseCase{"TimedAfterUntimed", 8, {{4, {}}, {4, 100}}, false, {4, 4}, 170}),
    CaseName());

using OrderRelease = OrderReleaseTest;

TEST_F(OrderRelease, OrdersReleasedTogetherMeetTheirDueTimes)
{
    // The first order's fourth shelf leaves the drill at 190 s, the second's at 270 s.
    shelves();
    plan("Shelf", 8, {{4, 100, 200}, {4, {}, 300}});
    run();

    EXPECT_EQ(result->BaseResult->OnTimeDeliveryCount, 2);
    EXPECT_EQ(result->BaseResult->MarginUpToDeliveryDate, 10 + 30);
    EXPECT_FALSE(result->BaseResult->DelayedDeliveryDate);
}

TEST_F(OrderRelease, AnotherProductListedAfterATimedOrderStillMakesItsOwnParts)
{
    // Boards are planed in 15 s from the start; their parts are made as the planer starts.
    shelves();
    factory.Product("Board").Step("Plane", "Planer", 15);
    plan("Shelf", 4, {{4, 100}});
    plan("Board", 3, {{3, {}}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(4, 3));
    EXPECT_EQ(MadeBy(*result, "Planer"), 3);
    EXPECT_EQ(StationSpans(*result, "Planer").at("Working"), 45);
    EXPECT_EQ(result->BaseResult->Period, 100 + 10 + 4 * 20);
}

/// Wall and shelf brackets are both cut from a coil at one cutter, in 10 s a piece. Three wall brackets are released
/// at 0 s, and with them the three shelf brackets and six more wall brackets listed after them: the nine coils for the
/// wall brackets are brought in then, and the cutter takes a coil of its own for each shelf bracket. It cuts all twelve
/// one after another, by 120 s. Before, the shelf brackets were cut from three of the coils released for the wall
/// brackets, and the last order, three short, came to a standstill at 90 s.
TEST_F(OrderRelease, AProductThatMakesItsOwnPartsLeavesThoseReleasedForAnotherOfTheSamePart)
{
    factory.Product("Wall bracket").Step("Cut wall", "Cutter", 10);
    factory.Product("Shelf bracket").Step("Cut shelf", "Cutter", 10);
    const auto coil = MakeRef<models::Part>("Coil", "Coil");
    for (const char* process : {"Cut wall", "Cut shelf"}) {
        auto& materials = factory.ProcessNamed(process).Inputs().front()->Materials();
        materials.Clear();
        const auto material = MakeRef<models::Material>(coil);
        material->SetProduction(std::nullopt);
        materials.Add(material);
    }
    factory.Plan().Goals().AddNew(factory.ProductNamed("Wall bracket"))->SetProduction(9);
    factory.Plan().Goals().AddNew(factory.ProductNamed("Shelf bracket"))->SetProduction(3);
    for (const auto& [product, lot] : {std::pair{"Wall bracket", 3}, {"Shelf bracket", 3}, {"Wall bracket", 6}}) {
        const auto order = factory.Plan().Orders().AddNew(factory.ProductNamed(product));
        order->SetLotsize(lot);
        if (factory.Plan().Orders().Count() == 1)
            order->SetDaytime(0);
    }
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(3, 3, 6));
    EXPECT_EQ(MadeBy(*result, "Cutter"), 12);
    EXPECT_EQ(result->BaseResult->Period, 120);
}

TEST_F(OrderRelease, EachOrderIsReleasedAtTheStationItIsChargedTo)
{
    // Two saws cut side by side from 100 s; the drill bores all eight: 100 + 10 + 8 x 20.
    shelves(true);
    plan("Shelf", 8, {{4, 100}, {4, {}}});
    const char* saws[] = {"Saw", "Saw2"};
    for (int index = 0; index < 2; ++index) {
        models::Order& order = *factory.Plan().Orders()[index];
        order.SetProcess(&factory.ProcessNamed("Cut"));
        order.SetStation(&factory.StationNamed(saws[index]));
    }
    run();

    expectCut({4, 4}, 4, 4, 270);
}

} // namespace
} // namespace quorvik::engine::proof
