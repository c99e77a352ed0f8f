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

using Availability = TheoryFactories;

/// A surface grinder that always has plates, 10 s a plate, with exponential times between failures of mean 900 s and
/// to mend of mean 100 s; 20,000 plates.
///
/// The failures run on the clock, drawn afresh from the end of each repair, and an interrupted plate is finished after
/// it. The grinder never waits for plates, so it is up exactly its 200,000 s of work, during which failures come at a
/// rate of 1 / 900: K of them, Poisson with mean 222.2 and a deviation of 14.9, each mended in an exponential time.
/// The run lasts 200,000 s plus their repairs, 222,222 s on average, so the grinder makes 0.1 x 900 / (900 + 100) =
/// 0.09 plates a second; the repairs add up to a deviation of sqrt(222.2 x 2 x 100^2) = 2,108 s, and the check allows
/// four of them, 8,400 s.
TEST_F(Availability, AGrinderThatFailsMakesItsRateTimesMtbfOverMtbfPlusMttr)
{
    nlohmann::json project = straightLine(
        "Grinder with random failures", "Ground plate",
        {{"Surface grinder", "Grind plate", 10, "", {{"mtbf", "EXP:900:0"}, {"mttr", "EXP:100:0"}}}}, 20000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20000);
    EXPECT_NEAR(result->BaseResult->Period, 200000 / 0.9, 8400);
    auto grinder = spans("Surface grinder");
    EXPECT_EQ(grinder["Working"], 200000);
    EXPECT_NEAR(grinder["Repairing"], result->BaseResult->Period - 200000, 1e-6);
    int failures = 0;
    for (const models::StatusInfo& record : result->Summary.StationStatuses.At("Surface grinder"_sym).Statuses[0])
        failures += models::STATION_STATUS_NAMES.at(record.Status) == "Repairing" ? 1 : 0;
    EXPECT_NEAR(failures, 200000 / 900.0, 4 * 14.9);
}

/// The same grinder behind a band saw that cuts a plate every 20 s: the grinder works half the time and waits for
/// plates the other half. Failures run on the clock, also while it waits, so it is down 100 / (900 + 100) = 10 % of
/// the run whatever its load; were they counted in working time only it would be down about 5 %. Over 400,000 s the
/// down share of an alternating renewal with exponential up and down times has a variance of
/// (900^2 x 100^2 + 100^2 x 900^2) / 1000^3 / 400,000, a deviation of 0.0064: the check allows 0.025. The saw sets
/// the pace: the grinder, able to make 0.09 a second, keeps up with 0.05 and the queue before it empties after each
/// repair.
TEST_F(Availability, FailuresRunOnTheClockAlsoWhileTheMachineWaits)
{
    nlohmann::json project =
        straightLine("Grinder behind a saw", "Ground plate",
                     {{"Band saw", "Saw plate", 20},
                      {"Surface grinder", "Grind plate", 10, "", {{"mtbf", "EXP:900:0"}, {"mttr", "EXP:100:0"}}}},
                     20000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20000);
    EXPECT_NEAR(share("Surface grinder", "Repairing"), 0.1, 0.025);
    EXPECT_EQ(spans("Surface grinder")["Working"], 200000);
    EXPECT_NEAR(throughput(), 0.05, 0.05 * 0.01);
}

/// The three chambers, always fed and of fixed 30 s, each failing on its own after exponential times with a mean of
/// 900 s and mended in exponential times with a mean of 100 s: each chamber is up 900 / (900 + 100) of the time, so
/// the oven makes 3 / 30 x 0.9 = 0.09 tubes a second whatever the others do. A chamber dries about 4,000 of the 12,000
/// tubes, 120,000 s of work with some 133 failures whose repairs vary by sqrt(133 x 2 x 100^2) = 1,630 s, under 1.5 %
/// of the run; the check allows 4 %. A chamber's share of repairs, 0.1, varies by sqrt(16.2 / 133,000) = 0.011 (as for
/// the grinder behind the saw): the check allows 0.045.
TEST_F(Availability, ChambersThatFailEachOnTheirOwnMakeUnitsOverTheCycleTimesTheirAvailability)
{
    nlohmann::json project = straightLine(
        "Three drying chambers that fail", "Dried tube",
        {{"Drying oven", "Dry tube", 30, "", {{"parallel", 3}, {"mtbf", "EXP:900:0"}, {"mttr", "EXP:100:0"}}}}, 12000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 12000);
    EXPECT_NEAR(throughput(), 0.09, 0.04 * 0.09);
    for (int chamber = 0; chamber < 3; ++chamber)
        EXPECT_NEAR(share("Drying oven", "Repairing", chamber), 0.1, 0.045) << chamber;
}

/// A machining centre on the early shift, 6:00 to 14:00, that fails 10,000 s after the start of the run and after
/// each repair and is mended in 5,000 s; a housing takes 10 s, and the run lasts a day.
///
/// Failures run on the clock also outside the shift, and a repair starts at once and needs nobody: the centre fails
/// at 10,000, 25,000, 40,000, 55,000, 70,000 and 85,000 s, and the last repair is cut by the end of the day at
/// 86,400 s, 5 x 5,000 + 1,400 = 26,400 s of repairs. In its shift, 21,600 to 50,400 s, it works 21,600 to 25,000,
/// 30,000 to 40,000 and 45,000 to 50,400 s: 18,800 s, 1,880 housings, every piece of it a whole number of them. Were
/// failures counted in working time only, it would fail 10,000 s into its shift and again at 46,600 s, and make
/// 2,000.
TEST_F(Availability, AMachineOnOneShiftFailsAndIsMendedAlsoAtNight)
{
    nlohmann::json project = straightLine("Early shift with failures", "Pump housing",
                                          {{"Machining centre",
                                            "Machine housing",
                                            10,
                                            "",
                                            {{"mtbf", "10000"}, {"mttr", "5000"}, {"workingHourGroup", 0}}}},
                                          10000);
    project["masters"]["worktimes"] = {
        {{"name", "Early shift"}, {"times", {{{"begin", ticksAt(6)}, {"end", ticksAt(14)}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Machining"}, {"worktime", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 86400;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 1880);
    EXPECT_EQ(result->BaseResult->Period, 86400);
    auto centre = spans("Machining centre");
    EXPECT_EQ(centre["Working"], 18800);
    EXPECT_EQ(centre["Repairing"], 26400);
}

} // namespace
} // namespace quorvik::engine::proof::theory
