#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace quorvik::engine::proof {
namespace {

using WorkRates = DrawnFactory;

/// The run parameters of a run whose clock starts at `start`, with a day to run.
nlohmann::json startingAt(nlohmann::json project, double start)
{
    nlohmann::json& parameters = project["renderingCondition"]["renderingParameters"];
    parameters["currentTime"] = start;
    parameters["period"] = start + 86400;
    return project;
}

/// A saw that cuts a bar in 10 s and a bench of two places side by side that deburrs one in 30 s; four bars.
nlohmann::json sawAndBench()
{
    return FactoryDrawing("Saw and deburring bench")
        .Flow("Flow", "Deburred bar")
        .Step("Saw bar", "Saw", 10)
        .Step("Deburr bar", "Bench", 30)
        .Station("Bench", {{"parallel", 2}})
        .Plan({{"Deburred bar", 4}})
        .Json();
}

/// The bench's places take the bars at 10 and 20 s and again at 40 and 50 s, so the last is deburred by 80 s. Each
/// place counts as a station of its own: the saw's 40 s and the bench's 4 x 30 s of work are shared by three stations
/// over 80 s. Begun at an hour on the clock, the run ends at 3,680 s and its rate is the same share of the 80 s it ran.
/// The plant figures of the status log, which the cockpit shows, give that share in percent at the end, and at the
/// cut of the first bar at 10 s the saw's 10 s of the three stations' 30.
TEST_F(WorkRates, EachPlaceOfAStationCountsAsAStation)
{
    for (const double start : {0.0, 3600.0}) {
        SCOPED_TRACE(start);
        runToTheEnd(startingAt(sawAndBench(), start));
        EXPECT_EQ(result->BaseResult->Period, start + 80);
        EXPECT_EQ(spans("Bench", 0)["Working"] + spans("Bench", 1)["Working"], 120);
        EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, (40.0 + 120.0) / (3 * 80));
        EXPECT_EQ(result->BaseResult->WorkRateOfDevice, 0);

        std::map<double, double> plantRates;
        for (const models::StatusLog& sample : result->StatusLogs.begin()->second)
            if (sample.OperationRateOfStations)
                plantRates[sample.Time - start] = *sample.OperationRateOfStations;
        EXPECT_EQ(plantRates.at(0), 0);
        EXPECT_EQ(plantRates.at(10), 33.3);
        EXPECT_EQ(plantRates.at(80), 66.7);
    }
}

/// The saw and bench above deburr their bars at 40, 50, 70 and 80 s after the run's start: the pitches are 40, 10,
/// 20 and 10 s, the first counted from the start, also where the clock starts at an hour. With two deburred bars in
/// the bench's store at the start, counted then in one pitch of 0 s, the other two are deburred by 40 and 50 s:
/// pitches of 0, 40 and 10 s for four bars.
TEST_F(WorkRates, TheFirstPitchIsCountedFromTheRunsStart)
{
    struct Case
    {
        int Stock;
        double MaxPitch;
        double MinPitch;
        double AveragePitch;
    };
    for (const Case& given : {Case{0, 40, 10, 20}, Case{2, 40, 0, 12.5}}) {
        for (const double start : {0.0, 3600.0}) {
            SCOPED_TRACE(testing::Message() << given.Stock << " in stock, begun at " << start);
            nlohmann::json project = startingAt(sawAndBench(), start);
            if (given.Stock > 0)
                project["renderingCondition"]["stationStatus"] = {
                    {{"station", "Shop:1"},
                     {"inventories", {{{"product", "Deburred bar"}, {"outputStock", given.Stock}}}}}};
            runToTheEnd(project);
            ASSERT_EQ(result->Summary.Products.Count(), 1);
            const models::ProductInfo& bar = result->Summary.Products.begin()->second;
            EXPECT_EQ(bar.MaxPitch, given.MaxPitch);
            EXPECT_EQ(bar.MinPitch, given.MinPitch);
            EXPECT_EQ(bar.AveragePitch, given.AveragePitch);
        }
    }
}

/// A forklift takes each frame, welded in 60 s, 30 m at 2 m/s to the paint line, handling it 8 s at each end, and a
/// painter paints it there in 40 s: the first frame, taken by the forklift standing at the cell, reaches the line at
/// 91 s, and each later frame k, fetched from the line, at 60k + 46 s, so the fifth is painted by 386 s. The rate of
/// the workers is the painter's 200 s of the 386; the forklift, busy as it is, is no worker and counts in no rate.
/// Begun at an hour on the clock, the run ends at 3,986 s with the same rate.
TEST_F(WorkRates, TheWorkersRateCountsTheWorkersAlone)
{
    for (const double start : {0.0, 3600.0}) {
        SCOPED_TRACE(start);
        runToTheEnd(startingAt(
            FactoryDrawing("Forklift to the paint line", "Rack plant")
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
                .Json(),
            start));
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, start + 386);
        EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 200.0 / 386);
    }
}

} // namespace
} // namespace quorvik::engine::proof
