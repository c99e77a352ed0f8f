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

/// Seats are made at the seat bench in 5 s, from the start, as the line asks for them; each stool takes one at the
/// stool bench in 10 s. A stool order that is released opens the shipping of its seats.
struct SeatCase
{
    const char* Name;
    List<PlannedOrder> Stools;
    List<int> Made;

    friend void PrintTo(const SeatCase& plan, std::ostream* out) { *out << plan.Name; }
};

using ReleasedWithSeats = OrderReleaseCases<SeatCase>;

TEST_P(ReleasedWithSeats, EveryOrderIsShippedTheSeatsItNeeds)
{
    stoolsWithSeats();
    plan("Stool", 6, GetParam().Stools);
    plan("Seat", 6, {{6, {}}});
    run();

    // Both stool orders are released at 100 s, and the six stools are assembled one after the other.
    EXPECT_EQ(madePerOrder(), GetParam().Made);
    EXPECT_EQ(result->BaseResult->Production, 12);
    EXPECT_EQ(result->BaseResult->Period, 100 + 6 * 10);
}

using ShippedParts = OrderReleaseTest;

TEST_F(ShippedParts, SeatsReleasedByTimeStayTogetherAtTheFirstBench)
{
    // The six seats released at 100 s are moulded one after the other, and each stool is assembled as its seat comes:
    // the last at 100 + 5 + 6 x 10. A second bench is given none of them, so the shop holds what it holds with one.
    const auto seatsAt100 = [this](bool twoBenches) {
        factory = test::FactoryBuilder();
        stoolsWithSeats(twoBenches);
        plan("Seat", 6, {{6, 100}});
        plan("Stool", 6, {{6, {}}});
        run();
        EXPECT_THAT(madePerOrder(), ElementsAre(6, 6));
        EXPECT_EQ(MadeBy(*result, "Seat bench"), 6);
        EXPECT_EQ(result->BaseResult->Period, 165);
        return result->BaseResult->Inventories;
    };
    const double withOneBench = seatsAt100(false);
    EXPECT_EQ(seatsAt100(true), withOneBench);
    EXPECT_EQ(MadeBy(*result, "Seat bench2"), 0);
}

TEST_F(ShippedParts, ABenchThatAssemblesTheSeatItMouldedDrawsTheStoolsLotForIt)
{
    // The seat is moulded by 5 s and shipped at the stool order's release, 100 s. It stays at the seat bench, which
    // may assemble the stool as well, and the bench draws the stool's piece for it: the stool is assembled by 110 s.
    stoolsWithSeats(false, true);
    plan("Stool", 1, {{1, 100}});
    plan("Seat", 1, {{1, {}}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1));
    EXPECT_EQ(MadeBy(*result, "Stool bench"), 0);
    EXPECT_EQ(result->BaseResult->Period, 110);
}

TEST_F(ShippedParts, TwoSeatsShippedAtOnceToTheBenchThatMouldedThemDrawAPieceEach)
{
    // Both seats are moulded by 10 s and shipped together at the stools' release, 100 s. Each draws a stool's piece at
    // the seat bench, which assembles the stools by 110 s and 120 s.
    stoolsWithSeats(false, true);
    plan("Stool", 2, {{2, 100}});
    plan("Seat", 2, {{2, {}}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2, 2));
    EXPECT_EQ(MadeBy(*result, "Stool bench"), 0);
    EXPECT_EQ(result->BaseResult->Period, 120);
}

INSTANTIATE_TEST_SUITE_P(ShippedParts, ReleasedWithSeats,
                         testing::Values(SeatCase{"UntimedAfterTimed", {{3, 100}, {3, {}}}, {3, 3, 6}},
                                         // The second stool order is cut from the goal, and listed after the seats.
                                         SeatCase{"CutFromTheGoal", {{3, 100}}, {3, 6, 3}}),
                         CaseName());

TEST_F(ShippedParts, AStoolOrderMadeALotByItsSeatsIsLeftToTheBenchesThatHoldItsSeats)
{
    // Seats are moulded in 5 s, four for an order that is not a lot and then one for a lot order, all shipped to one
    // stool order of five, which the stool bench assembles in 10 s and the second in 100 s; the seats go to the benches
    // in turn. The first, by 5 s, is assembled at the first bench by 15 s, the second, by 10 s, at the second by 110 s;
    // the third, by 15 s, at the first by 25 s; the fourth, by 20 s, waits at the second. The fifth, by 25 s, is the
    // lot's, and makes the stool order a lot order: the second bench holds a seat of it and is put in charge of it, the
    // first holds none. So the fifth seat goes to the second bench too, which assembles the last two stools by 210 s
    // and 310 s. Before, the first bench took the lot up with the fifth seat, and the second held the fourth for good:
    // the run stood still at 110 s with four stools made.
    stoolsWithSeats();
    factory.AlsoAt("Stool bench2", 100);
    plan("Stool", 5, {{5, {}}});
    plan("Seat", 5, {{4, {}}, {1, {}}});
    factory.Plan().Orders()[2]->SetAslot(true);
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{5, 4, 1}));
    EXPECT_EQ(MadeBy(*result, "Stool bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Stool bench2"), 3);
    EXPECT_EQ(result->BaseResult->Period, 310);
}

} // namespace
} // namespace quorvik::engine::proof
