#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/theory/theory_factories.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::theory {
namespace {

using ChamberThroughput = TheoryFactories;

/// A tube saw that cuts a tube every 10 s, a drying oven of three chambers side by side that dries a tube in 30 s,
/// and a packer that packs one in 10 s; thirty tubes. Three chambers of 30 s make one tube every 10 s, as fast as the
/// saw and the packer, so nothing waits: tube k is sawn by 10 k s, dried from 10 k to 10 k + 30 and packed by 10 k +
/// 40, the last at 340 s. The chambers take the tubes in turn and each dries ten. The five units work 300 + 900 + 300
/// of 5 x 340 s. Each tube is in the shop from the start of its sawing to the end of its packing, 50 s, so the work
/// in progress adds up to 30 x 50 s = 25 part-minutes.
TEST_F(ChamberThroughput, ThreeChambersSideBySideMakeThreeTimesWhatOneMakes)
{
    nlohmann::json project = straightLine("Three drying chambers", "Dried tube",
                                          {{"Tube saw", "Saw tube", 10},
                                           {"Drying oven", "Dry tube", 30, "", {{"parallel", 3}}},
                                           {"Packer", "Pack tube", 10}},
                                          30);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 30);
    EXPECT_EQ(result->BaseResult->Period, 340);
    for (int chamber = 0; chamber < 3; ++chamber)
        EXPECT_EQ(spans("Drying oven", chamber)["Working"], 300) << chamber;
    EXPECT_EQ(spans("Packer")["Idling/NoInputPartsRequired"], 40);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 1500.0 / (5 * 340));
    ASSERT_EQ(result->LeadTimes.Count(), 30);
    for (const models::LeadTimeInfo& tube : result->LeadTimes)
        EXPECT_EQ(tube.Endtime - tube.Starttime, 50);
    EXPECT_EQ(result->BaseResult->Inventories, 25);
}

/// The oven alone, always fed, with exponential drying times of mean 30 s and 12,000 tubes: three chambers never
/// starved make 3 / 30 = 0.1 tubes a second. The run is the sum of the 12,000 times shared by three, 120,000 s with a
/// deviation of 30 x sqrt(12,000) / 3 = 1,095 s, and a tail of at most a few drying times; the check allows 4 %.
TEST_F(ChamberThroughput, ChambersWithRandomTimesMakeUnitsOverTheMeanCycle)
{
    nlohmann::json project = straightLine("Three drying chambers, random", "Dried tube",
                                          {{"Drying oven", "Dry tube", 30, "D:EX", {{"parallel", 3}}}}, 12000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 12000);
    EXPECT_NEAR(throughput(), 0.1, 0.004);
}

/// A press that stamps a clip in 10 s and has its die cleaned for 60 s after every fifth stroke, twenty clips: four
/// lots of five, each 5 x 10 + 60 = 110 s, but the run is over with the twentieth clip, before the fourth cleaning:
/// 4 x 50 + 3 x 60 = 380 s.
TEST_F(ChamberThroughput, ACleaningEveryFifthStrokeMakesEachLotItsSetUpPlusFiveCycles)
{
    nlohmann::json project = straightLine("Clip press", "Spring clip", {{"Clip press", "Stamp clip", 10}}, 20);
    project["productionProcesses"][0]["processes"][0]["frequency"] = "5:60";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 380);
    EXPECT_EQ(spans("Clip press")["Working"], 200);
    EXPECT_EQ(spans("Clip press")["Maintenance"], 180) << "a cleaning is recorded as the machine's maintenance";
}

} // namespace
} // namespace quorvik::engine::proof::theory
