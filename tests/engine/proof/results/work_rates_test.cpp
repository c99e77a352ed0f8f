#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvik::engine::proof {
namespace {

using WorkRates = DrawnFactory;

/// A saw cuts a bar in 10 s and a bench of two places side by side deburrs one in 30 s; four bars. The places take
/// the bars at 10 and 20 s and again at 40 and 50 s, so the last is deburred by 80 s. Each place counts as a station
/// of its own: the saw's 40 s and the bench's 4 x 30 s of work are shared by three stations over 80 s.
TEST_F(WorkRates, EachPlaceOfAStationCountsAsAStation)
{
    runToTheEnd(FactoryDrawing("Saw and deburring bench")
                    .Flow("Flow", "Deburred bar")
                    .Step("Saw bar", "Saw", 10)
                    .Step("Deburr bar", "Bench", 30)
                    .Station("Bench", {{"parallel", 2}})
                    .Plan({{"Deburred bar", 4}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Period, 80);
    EXPECT_EQ(spans("Bench", 0)["Working"] + spans("Bench", 1)["Working"], 120);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, (40.0 + 120.0) / (3 * 80));
    EXPECT_EQ(result->BaseResult->WorkRateOfDevice, 0);
}

/// A forklift takes each frame, welded in 60 s, 30 m at 2 m/s to the paint line, handling it 8 s at each end, and a
/// painter paints it there in 40 s: the first frame, taken by the forklift standing at the cell, reaches the line at
/// 91 s, and each later frame k, fetched from the line, at 60k + 46 s, so the fifth is painted by 386 s. The rate of
/// the workers is the painter's 200 s of the 386; the forklift, busy as it is, is no worker and counts in no rate.
TEST_F(WorkRates, TheWorkersRateCountsTheWorkersAlone)
{
    runToTheEnd(FactoryDrawing("Forklift to the paint line", "Rack plant")
                    .Member("Forklift", "TowTractor", 1,
                            {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
                    .Member("Painter", "Worker_Standard")
                    .Flow("Rack flow", "Painted rack frame")
                    .Step("Weld frame", "Welding cell", 60)
                    .Step("Paint frame", "Paint line", 40)
                    .Activity({{"assignments", "1"}})
                    .Station("Welding cell", {{"x", 0}, {"v", 4}})
                    .Station("Paint line", {{"x", 30}, {"v", 4}})
                    .Transport("Weld frame", "Paint frame", {{"product", "Painted rack frame"}, {"behavior", "TW,1,8"}})
                    .Plan({{"Painted rack frame", 5}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 386);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 200.0 / 386);
}

} // namespace
} // namespace quorvik::engine::proof
