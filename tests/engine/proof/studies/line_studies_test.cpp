#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include "engine/run/brisko_manager.h"
#include "engine/run/brisko_rendering_results.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A line of a saw, a drill and a paint booth, 10, `drilling` and 10 s a shelf, ten shelves. With `oneEach`, the
/// drill has room in front for one shelf and the saw room behind for one.
nlohmann::json threeStations(double drilling, bool oneEach = false)
{
    FactoryDrawing line("Shelf line");
    line.Flow("Shelf flow", "Shelf")
        .Step("Saw shelf", "Saw", 10)
        .Step("Drill shelf", "Drill", drilling)
        .Step("Paint shelf", "Paint booth", 10)
        .Plan({{"Shelf", 10}});
    if (oneEach)
        line.Station("Drill", {{"inputBufferSize", 1}}).Station("Saw", {{"outputBufferSize", 1}});
    return line.Json();
}

class LineStudies : public DrawnFactory
{
protected:
    /// The study's tables after one run of the line.
    BriskoRenderingResults studyOfOneRun(double drilling)
    {
        runToTheEnd(threeStations(drilling));
        std::istringstream report(BriskoManager::StatisticData(*result).value_or(""));
        EXPECT_TRUE(study.ReadStaticData(report, study.NextRunLabel()));
        return BriskoRenderingResults::Build(study.ResultData);
    }

    BriskoManager study;
};

/// A station's row of the study: its label, operating rate and mean inventory, with the runs of their extremes.
std::vector<std::string> rowOf(const StationRenderingResult& row)
{
    return {row.StationName,
            row.OpRateAvg,
            row.OpRateMinNumber,
            row.InventAvg,
            row.InventMinNumber.value_or("none"),
            row.InventMaxNumber.value_or("none")};
}

/// The balanced line makes shelf k at the saw by 10k s, drills it by 10k + 10 and paints it by 10k + 20: ten by
/// 120 s, 10 x 3,600 / 120 = 300 an hour, and each station works 100 of the 120 s, 83.33 %. Stock is counted at 0,
/// 60 and 120 s: at 60 s the sixth shelf is before the drill and the fifth before the booth, one each, else none, a
/// mean of 0.33; the saw's raw board is there until the tenth is cut, 0.67.
/// The line whose drill takes 20 s is paced by it: the drill takes shelf k at 20k - 10 s, the booth paints the last
/// from 210 to 220 s: 163.64 an hour, the drill busy 200 of 220 s, 90.91 %, the saw and the booth 100 s, 45.45 %.
/// Counted at 0, 60, 120, 180 and 220 s, the drill holds 0, 4, 5, 2 and 0 shelves, the one it works on among them,
/// 2.20; the booth, which paints each shelf as soon as it comes and is done before the next, holds none at any count
/// and has no series: 0.00 and no run of its extremes; the saw's raw board is there at the first two counts, 0.40.
/// A station's times add up to the period.
TEST_F(LineStudies, TheStudyOfABalancedAndAnUnbalancedLine)
{
    struct Case
    {
        double Drilling;
        double Period;
        std::string PartsAnHour;
        std::vector<std::vector<std::string>> Stations;
    };
    const Case cases[] = {
        {10,
         120,
         "300.00",
         {{"Drill(Drill)", "83.33", "#1", "0.33", "#1", "#1"},
          {"Paint booth(Paint booth)", "83.33", "#1", "0.33", "#1", "#1"},
          {"Saw(Saw)", "83.33", "#1", "0.67", "#1", "#1"}}},
        {20,
         220,
         "163.64",
         {{"Drill(Drill)", "90.91", "#1", "2.20", "#1", "#1"},
          {"Paint booth(Paint booth)", "45.45", "#1", "0.00", "none", "none"},
          {"Saw(Saw)", "45.45", "#1", "0.40", "#1", "#1"}}},
    };
    for (const Case& line : cases) {
        SCOPED_TRACE(line.Drilling);
        study = BriskoManager();
        const BriskoRenderingResults tables = studyOfOneRun(line.Drilling);
        EXPECT_EQ(result->BaseResult->Period, line.Period);
        ASSERT_EQ(tables.ProductionRenderingResults.size(), 1u);
        const ProductionRenderingResult& output = tables.ProductionRenderingResults.front();
        EXPECT_EQ(output.ProductAvg, line.PartsAnHour);
        EXPECT_EQ(output.ProductMin, line.PartsAnHour);
        EXPECT_EQ(output.ProductMaxNumber, 1);
        std::vector<std::vector<std::string>> stations;
        for (const StationRenderingResult& row : tables.StationRenderingResults)
            stations.push_back(rowOf(row));
        EXPECT_EQ(stations, line.Stations);
        for (const BRStationOperationRate& times : study.ResultData.OperationRate.At("#1"))
            EXPECT_EQ(times.Working + times.Idling + times.BreakDown + times.Failure + times.Maintenance +
                          times.Resting + times.OutOfHours + times.Repairing + times.PlanedMaintenance,
                      line.Period)
                << times.Station;
    }
}

/// The drill of 20 s with room for one shelf in front, the one it works on, and the saw with room for one behind. The
/// drill takes shelf k at 20k - 10 s as before. Shelf 2, done at 20 s, goes behind the saw; shelf 3, done at 30 s,
/// when the drill takes shelf 2, too. From shelf 4 on, each is done 10 s before the drill takes the one behind the
/// saw, and the saw stands with it that long, its room behind full: at 40, 60, ..., 140 s, six times, and the saw
/// begins shelf k at 20k - 50 s. Shelf 10, done at 160 s, waits in it until 170 s too, but with the saw's work all
/// done that wait counts as having no more to do, as do its last 50 s. Each station's shares make up the 220 s.
TEST_F(LineStudies, ASawWithNoRoomBehindStandsFullAsLongAsTheDrillHoldsItUp)
{
    runToTheEnd(threeStations(20, true));
    EXPECT_EQ(result->BaseResult->Period, 220);
    EXPECT_EQ(StartsAt(*result, "Saw"), (std::vector<double>{0, 10, 20, 30, 50, 70, 90, 110, 130, 150}));
    EXPECT_EQ(StartsAt(*result, "Drill"), (std::vector<double>{10, 30, 50, 70, 90, 110, 130, 150, 170, 190}));
    EXPECT_EQ(spans("Saw"),
              (std::map<std::string, double>{
                  {"Idling/NoFreeSpaceInBackBuffer", 6 * 10}, {"Idling/NoInputPartsRequired", 60}, {"Working", 100}}));
    EXPECT_EQ(spans("Drill"), (std::map<std::string, double>{{"Idling/NoInputPartsRequired", 20}, {"Working", 200}}));
    EXPECT_EQ(spans("Paint booth"),
              (std::map<std::string, double>{{"Idling/NoInputPartsRequired", 120}, {"Working", 100}}));
}

} // namespace
} // namespace quorvik::engine::proof
