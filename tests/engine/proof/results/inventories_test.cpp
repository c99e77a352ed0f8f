#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <tuple>

namespace quorvik::engine::proof {
namespace {

using Inventories = DrawnFactory;

/// A saw cuts a pin in 10 s and a drill with room for all of them in front drills it in 20 s. Pin k is on the saw from
/// 10 (k - 1) s and leaves the drill at 20k + 10 s, so it is in the shop for 10k + 20 s, and n pins are there for
/// 5n (n + 1) + 20n part-seconds in all. The figure is that in part-minutes, rounded to the nearest whole one and a
/// half to the even one: one pin, 30 part-seconds, gives none, and six, 330, give 6.
TEST_F(Inventories, TheInventoryIsThePartMinutesOfEveryPartInTheShopRoundedHalfToEven)
{
    for (const auto& [pins, period, inventory] : {std::tuple{1, 30, 0}, {2, 50, 1}, {3, 70, 2}, {6, 130, 6}}) {
        SCOPED_TRACE(pins);
        runToTheEnd(FactoryDrawing("Pins")
                        .Flow("Pin flow", "Pin")
                        .Step("Saw pin", "Saw", 10)
                        .Step("Drill pin", "Drill", 20)
                        .Station("Drill", {{"inputBufferSize", 100}})
                        .Plan({{"Pin", pins}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, pins);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(result->BaseResult->Inventories, inventory);
    }
}

} // namespace
} // namespace quorvik::engine::proof
