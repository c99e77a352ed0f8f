#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// The pie line of the examples on a first-in-first-out cooling belt that takes in at most `inputCount` pies before
/// one leaves it: the oven bakes a pie in 5 s and may keep one baked pie, the belt takes 10 s, and the boxing table
/// boxes a pie in 30 s with one place before it; eight pies.
nlohmann::json piesOnAFifoBelt(int inputCount)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "pies-on-an-accumulating-belt");
    project["stationActivities"][0]["worktime"] = 5;
    project["layouts"][0]["stations"][0]["outputBufferSize"] = 1;
    nlohmann::json& belt = project["assets"]["agents"][0];
    belt["properties"].push_back({{"type", "INTEGER"}, {"name", "INPUT_COUNT"}, {"value", std::to_string(inputCount)}});
    belt["units"][0]["name"] = "INPUT_FIFO_UNIT";
    belt["units"][1]["name"] = "OUTPUT_FIFO_UNIT";
    return project;
}

using FifoBelts = DrawnFactory;

/// A pie counts as taken in from when it goes onto the belt until it is put down at the table. The table boxes the
/// first pie from 15 to 45 s and the second waits in its place from 20 s; the third, at the belt's end from 25 s, and
/// the fourth, on from 20 s, are the two the belt may hold, so the fifth waits in the oven, which stands from 25 s,
/// having baked five. Each 30 s from 45 s on, the table begins a pie and takes the next off the belt, and the oven puts
/// one pie onto it and bakes another, 5 s: it stands 20 + 25 + 25 = 70 s in all, and the table boxes the eighth by
/// 15 + 8 x 30 = 255 s. A belt that may take in more never holds the oven back.
TEST_F(FifoBelts, ABeltThatTakesInTwoPiesHoldsTheOvenBackUntilOneLeavesIt)
{
    for (const auto& [inputCount, blocked] : std::vector<std::pair<int, double>>{{2, 70}, {99, 0}}) {
        SCOPED_TRACE(inputCount);
        runToTheEnd(piesOnAFifoBelt(inputCount));
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, 255);
        EXPECT_EQ(spans("Boxing table")["Working"], 240);
        std::map<std::string, double> oven = spans("Pie oven");
        EXPECT_EQ(oven["Working"], 40);
        EXPECT_EQ(oven["Idling/NoFreeSpaceInBackBuffer"], blocked);
    }
}

} // namespace
} // namespace quorvik::engine::proof
