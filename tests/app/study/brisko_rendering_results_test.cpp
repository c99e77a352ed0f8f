/*
 * Builds small sets of run data by hand and checks the averages, extremes and clipboard text
 * computed from them. AddRun enters a run under its label in each table of the data, Build turns
 * the whole data into production, station and worker results, and ClipboardText lays these out for
 * pasting. The tests cover several runs with gaps between them, no runs at all, and a run whose
 * tables are empty.
 */
#include "app/study/brisko_rendering_results.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::BriskoRenderingResults;
using app::BRStaticData;
using app::BRStationOperationRate;
using app::BRWorkerOperationRate;

/// Adds a run with its final production, one station row per (station, working, idling) and one worker row.
void AddRun(BRStaticData& data, const std::string& run, std::int32_t produced,
            const std::vector<std::tuple<std::string, double, double>>& stations,
            const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& inventories)
{
    data.ChartNames.push_back(run);
    // The time is in seconds, so the last point lies two hours in and the hourly rate is half the
    // count: 30 produced gives 15.00.
    data.TimeProductions.Add(run, {{0, 0}, {7200, produced}});
    std::vector<BRStationOperationRate> rows;
    for (const auto& [station, working, idling] : stations) {
        BRStationOperationRate row;
        row.ChartName = run;
        row.Station = station;
        row.Working = working;
        row.Idling = idling;
        rows.push_back(row);
    }
    data.OperationRate.Add(run, rows);
    BRWorkerOperationRate worker;
    worker.Worker = "Day.Ann(7)";
    // Equal shares make the worker's rate 1 / (1 + 1), which is the 50.00 expected later.
    worker.Moving = 1;
    worker.Idling = 1;
    data.WorkerOperationRate.Add(run, {worker});
    BRStaticData::StationInventories byStation;
    for (const auto& [station, counts] : inventories) {
        std::vector<app::BRTimeInventory> series;
        for (std::int32_t count : counts)
            series.push_back({0, count});
        byStation.Add(station, series);
    }
    data.TimeInventories.Add(run, byStation);
}

TEST(BriskoRenderingResults, AveragesEveryReadRun)
{
    BRStaticData data;
    // Press inventories average (1 + 3) / 2 = 2 within this run. With 6 and 2 from the next two
    // runs, the study's average is 10 / 3 = 3.33, its minimum 2.00 and its maximum 6.00.
    AddRun(data, "#1", 30, {{"Press(3)", 60, 40}, {"Lathe(4)", 50, 50}}, {{"Press(3)", {1, 3}}, {"Oven(9)", {4}}});
    AddRun(data, "#2", 20, {{"Press(3)", 80, 20}}, {{"Press(3)", {6}}});
    AddRun(data, "#3", 30, {{"Press(3)", 70, 30}}, {{"Press(3)", {2}}});
    const BriskoRenderingResults results = BriskoRenderingResults::Build(data);

    ASSERT_EQ(results.ProductionRenderingResults.size(), 1u);
    const app::ProductionRenderingResult& production = results.ProductionRenderingResults[0];
    EXPECT_EQ(production.ProductAvg, "13.33"); // 15, 10 and 15 an hour
    EXPECT_EQ(production.ProductMin, "10.00");
    EXPECT_EQ(production.ProductMax, "15.00");
    EXPECT_EQ(production.ProductMinNumber, 2);
    // Runs 1 and 3 both reach 15 an hour, and the earlier one is named. Production extremes give
    // the run's number, while station extremes give its label, such as "#2".
    EXPECT_EQ(production.ProductMaxNumber, 1);

    // The oven has inventory only and gets no row; the lathe reported in the first run only.
    ASSERT_EQ(results.StationRenderingResults.size(), 2u);
    const app::StationRenderingResult& press = results.StationRenderingResults[0];
    EXPECT_EQ(press.StationName, "Press(3)");
    EXPECT_EQ(press.OpRateAvg, "70.00");
    EXPECT_EQ(press.OpRateMinNumber, "#1");
    EXPECT_EQ(press.OpRateMaxNumber, "#2");
    EXPECT_EQ(press.InventAvg, "3.33");
    EXPECT_EQ(press.InventMin, "2.00");
    EXPECT_EQ(press.InventMax, "6.00");
    EXPECT_EQ(press.InventMaxNumber, "#2");
    const app::StationRenderingResult& lathe = results.StationRenderingResults[1];
    EXPECT_EQ(lathe.OpRateMax, "50.00");
    EXPECT_EQ(lathe.OpRateMaxNumber, "#1");
    // A station without inventory still shows an average of 0.00, but no run can be named for its
    // extremes.
    EXPECT_EQ(lathe.InventAvg, "0.00");
    EXPECT_FALSE(lathe.InventMinNumber);

    EXPECT_EQ(results.WorkerOpRateAvg.At("Day.Ann(7)"), "50.00");
    // The lathe's 50.00 is averaged over the one run that reported it; dividing by all three runs
    // would give 16.67.
    EXPECT_EQ(results.ClipboardText(), "13.33\r\n"
                                       "Station/Worker\tOperating Rate\r\n"
                                       "Press(3)\t70.00\r\n"
                                       "Lathe(4)\t50.00\r\n"
                                       "Day.Ann(7)\t50.00\r\n");
}

TEST(BriskoRenderingResults, AStudyWithoutRunsStillCopiesItsHeader)
{
    const BriskoRenderingResults results = BriskoRenderingResults::Build(BRStaticData{});
    ASSERT_EQ(results.ProductionRenderingResults.size(), 1u);
    EXPECT_EQ(results.ProductionRenderingResults[0].ProductMaxNumber, 0);
    EXPECT_EQ(results.ClipboardText(), "0.00\r\nStation/Worker\tOperating Rate\r\n");
    // Without Build there is no production row, so the first line stays blank instead of showing
    // 0.00.
    EXPECT_EQ(BriskoRenderingResults{}.ClipboardText(), "\r\nStation/Worker\tOperating Rate\r\n");
}

TEST(BriskoRenderingResults, AnEmptyProductionSeriesCountsAsNoOutput)
{
    BRStaticData data;
    AddRun(data, "#1", 10, {}, {});
    data.ChartNames.push_back("#2");
    // The second run is listed but has no points to take a rate from. It still counts in the
    // divisor: (5 + 0) / 2 = 2.50, and it becomes the minimum.
    data.TimeProductions.Add("#2", {});
    data.OperationRate.Add("#2", {});
    data.WorkerOperationRate.Add("#2", {});
    data.TimeInventories.Add("#2", {});
    const BriskoRenderingResults results = BriskoRenderingResults::Build(data);
    const app::ProductionRenderingResult& production = results.ProductionRenderingResults.at(0);
    EXPECT_EQ(production.ProductAvg, "2.50");
    EXPECT_EQ(production.ProductMinNumber, 2);
}

} // namespace
} // namespace quorvik::testing
