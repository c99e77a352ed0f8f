#include "engine/run/brisko_manager.h"
#include "engine/run/brisko_rendering_results.h"
#include "engine/run/run_protocol.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>

namespace quorvik::engine {
namespace {

/// Adds a run with its final production, one station row per (station, working, idling) and one worker row.
void AddRun(BRStaticData& data, const std::string& run, std::int32_t produced,
            const std::vector<std::tuple<std::string, double, double>>& stations,
            const std::vector<std::pair<std::string, std::vector<std::int32_t>>>& inventories)
{
    data.ChartNames.push_back(run);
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
    worker.Moving = 1;
    worker.Idling = 1;
    data.WorkerOperationRate.Add(run, {worker});
    BRStaticData::StationInventories byStation;
    for (const auto& [station, counts] : inventories) {
        std::vector<BRTimeInventory> series;
        for (std::int32_t count : counts)
            series.push_back({0, count});
        byStation.Add(station, series);
    }
    data.TimeInventories.Add(run, byStation);
}

/// A run's output figures in one line: the mean, then the least and the most with the run each came from.
std::string Figures(const ProductionRenderingResult& production)
{
    return production.ProductAvg + " from " + production.ProductMin + " (#" +
           std::to_string(production.ProductMinNumber) + ") to " + production.ProductMax + " (#" +
           std::to_string(production.ProductMaxNumber) + ")";
}

/// A station's figures in one line: its operating rate and its stock, each as the mean, then the least and the most
/// with the run each came from ("-" where no run had stock to tell).
std::string Figures(const StationRenderingResult& station)
{
    const auto run = [](const std::optional<std::string>& number) { return number ? *number : "-"; };
    return station.StationName + ": rate " + station.OpRateAvg + " from " + station.OpRateMin + " (" +
           station.OpRateMinNumber + ") to " + station.OpRateMax + " (" + station.OpRateMaxNumber + "); stock " +
           station.InventAvg + " from " + station.InventMin + " (" + run(station.InventMinNumber) + ") to " +
           station.InventMax + " (" + run(station.InventMaxNumber) + ")";
}

TEST(BriskoRenderingResults, AveragesEveryReadRun)
{
    BRStaticData data;
    AddRun(data, "#1", 30, {{"Press(3)", 60, 40}, {"Lathe(4)", 50, 50}}, {{"Press(3)", {1, 3}}, {"Oven(9)", {4}}});
    AddRun(data, "#2", 20, {{"Press(3)", 80, 20}}, {{"Press(3)", {6}}});
    AddRun(data, "#3", 30, {{"Press(3)", 70, 30}}, {{"Press(3)", {2}}});
    const BriskoRenderingResults results = BriskoRenderingResults::Build(data);

    ASSERT_EQ(results.ProductionRenderingResults.size(), 1u);
    EXPECT_EQ(Figures(results.ProductionRenderingResults[0]),
              "13.33 from 10.00 (#2) to 15.00 (#1)"); // 15, 10, 15 an hour

    // The press works 60, 80 and 70 % and holds 2, 6 and 2 on average; ties go to the earliest run. The oven has
    // inventory only and gets no row; the lathe reported in the first run only, and no stock.
    ASSERT_EQ(results.StationRenderingResults.size(), 2u);
    EXPECT_EQ(Figures(results.StationRenderingResults[0]),
              "Press(3): rate 70.00 from 60.00 (#1) to 80.00 (#2); stock 3.33 from 2.00 (#1) to 6.00 (#2)");
    EXPECT_EQ(Figures(results.StationRenderingResults[1]),
              "Lathe(4): rate 50.00 from 50.00 (#1) to 50.00 (#1); stock 0.00 from 0.00 (-) to 0.00 (-)");

    EXPECT_EQ(results.WorkerOpRateAvg.At("Day.Ann(7)"), "50.00");
    EXPECT_EQ(results.ClipboardText(), "13.33\r\n"
                                       "Station/Worker\tOperating Rate\r\n"
                                       "Press(3)\t70.00\r\n"
                                       "Lathe(4)\t50.00\r\n"
                                       "Day.Ann(7)\t50.00\r\n");
    // quorvik-sim writes all of it, the run of each extreme beside it.
    EXPECT_EQ(results.TableText(3),
              "Runs read\t3\r\n"
              "\r\n"
              "Parts an hour\tLeast\tRun\tMost\tRun\r\n"
              "13.33\t10.00\t2\t15.00\t1\r\n"
              "\r\n"
              "Station\tOperating rate\tLeast\tRun\tMost\tRun\tInventory\tLeast\tRun\tMost\tRun\r\n"
              "Press(3)\t70.00\t60.00\t#1\t80.00\t#2\t3.33\t2.00\t#1\t6.00\t#2\r\n"
              "Lathe(4)\t50.00\t50.00\t#1\t50.00\t#1\t0.00\t0.00\t\t0.00\t\r\n"
              "\r\n"
              "Worker\tOperating rate\r\n"
              "Day.Ann(7)\t50.00\r\n");
}

TEST(BriskoRenderingResults, AStudyWithoutRunsStillCopiesItsHeader)
{
    const BriskoRenderingResults results = BriskoRenderingResults::Build(BRStaticData{});
    ASSERT_EQ(results.ProductionRenderingResults.size(), 1u);
    EXPECT_EQ(results.ProductionRenderingResults[0].ProductMaxNumber, 0);
    EXPECT_EQ(results.ClipboardText(), "0.00\r\nStation/Worker\tOperating Rate\r\n");
    EXPECT_EQ(BriskoRenderingResults{}.ClipboardText(), "\r\nStation/Worker\tOperating Rate\r\n");
}

TEST(BriskoRenderingResults, TheStudyTitleNamesItsRunsAndTheirSeeds)
{
    const struct
    {
        int runs;
        std::optional<int> seed;
        const char* title;
    } cases[] = {
        {16, 1, "Averages of a line study of 16 runs, seeds 1 to 16\r\n"},
        {1, -4, "Averages of a line study of 1 run, seed -4\r\n"},
        // The seeds wrap at their 32 bits, as the runs take them.
        {3, 2147483647, "Averages of a line study of 3 runs, seeds 2147483647 to -2147483647\r\n"},
        {2, std::nullopt, "Averages of a line study of 2 runs, each with a seed drawn for it\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BriskoRenderingResults::StudyTitle(c.runs, c.seed), c.title) << c.runs;
}

TEST(BriskoRenderingResults, AnEmptyProductionSeriesCountsAsNoOutput)
{
    BRStaticData data;
    AddRun(data, "#1", 10, {}, {});
    data.ChartNames.push_back("#2");
    data.TimeProductions.Add("#2", {});
    data.OperationRate.Add("#2", {});
    data.WorkerOperationRate.Add("#2", {});
    data.TimeInventories.Add("#2", {});
    const BriskoRenderingResults results = BriskoRenderingResults::Build(data);
    const ProductionRenderingResult& production = results.ProductionRenderingResults.at(0);
    EXPECT_EQ(production.ProductAvg, "2.50");
    EXPECT_EQ(production.ProductMinNumber, 2);
}

/// A run whose clock begins at an hour has its first count at 3,600 s: 30 parts by 10,800 s are 15 an hour, as 30 by
/// 7,200 s are for a run begun at 0, not 10.
TEST(BriskoRenderingResults, OutputIsCountedOverTheHoursARunWentOn)
{
    BRStaticData data;
    AddRun(data, "#1", 30, {}, {});
    data.ChartNames.push_back("#2");
    data.TimeProductions.Add("#2", {{3600, 0}, {7200, 12}, {10800, 30}});
    data.OperationRate.Add("#2", {});
    data.WorkerOperationRate.Add("#2", {});
    data.TimeInventories.Add("#2", {});
    EXPECT_EQ(Figures(BriskoRenderingResults::Build(data).ProductionRenderingResults.at(0)),
              "15.00 from 15.00 (#1) to 15.00 (#1)");
}

/// The statistics report of a run of the shelf factory, as the study has it written.
std::string ShelfReport(int shelves)
{
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", shelves);
    factory.Member("Ann").Assign("Ann", "Bore");
    const std::filesystem::path slotFolder =
        std::filesystem::temp_directory_path() / ("quorvik-study-" + std::to_string(::getpid()));
    engine::RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "study", .SlotFolder = slotFolder},
                                 engine::ProjectConverter());
    models::RenderingResult result(models::ExecMode::All);
    const auto failure = protocol.Execute(result, *factory.Build());
    std::filesystem::remove_all(slotFolder);
    if (failure || result.RunningStatus != models::RunningStatus::Completed)
        throw Error("the shelves did not run to the end");
    std::ostringstream report;
    if (const auto error = engine::RunProtocol::WriteRenderingLog(report, result, models::LogMode::StatisticalData))
        throw Error(*error);
    return report.str();
}

// The study reads what the statistics report writes. The saw cuts a shelf in 13 s and Ann bores it at the drill in
// 37 s, so the drill ends its n-th shelf at 13 + 37n s; the run ends with the last, and is sampled each minute.
TEST(BriskoRenderingResults, AveragesWhatTheStatisticsOfRealRunsSay)
{
    BriskoManager study;
    std::istringstream seven(ShelfReport(7));
    ASSERT_TRUE(study.ReadStaticData(seven, "#1"));
    std::istringstream three(ShelfReport(3));
    ASSERT_TRUE(study.ReadStaticData(three, "#2"));
    const BriskoRenderingResults results = BriskoRenderingResults::Build(study.ResultData);

    // 7 shelves in 272 s are 92.65 an hour, 3 in 124 s 87.10.
    EXPECT_EQ(Figures(results.ProductionRenderingResults.at(0)), "89.87 from 87.10 (#2) to 92.65 (#1)");

    // The drill and Ann work 7 x 37 of 272 s and 3 x 37 of 124 s; the saw 7 x 13 and 3 x 13. In front of the drill,
    // the shelf on it counted, wait none, 3, 5, 3, 1 and none at 0, 60, 120, 180, 240 and 272 s, and none, 2, 1 and
    // none at 0, 60, 120 and 124 s; in front of the saw, to which the boards come one at a time, 1 until its last cut.
    ASSERT_EQ(results.StationRenderingResults.size(), 2u);
    EXPECT_EQ(Figures(results.StationRenderingResults[0]),
              "Drill(Drill): rate 92.37 from 89.52 (#2) to 95.22 (#1); stock 1.38 from 0.75 (#2) to 2.00 (#1)");
    EXPECT_EQ(Figures(results.StationRenderingResults[1]),
              "Saw(Saw): rate 32.45 from 31.45 (#2) to 33.46 (#1); stock 0.29 from 0.25 (#2) to 0.33 (#1)");

    EXPECT_EQ(results.WorkerOpRateAvg.At("Team.Ann(0.0)"), "92.37");
}

} // namespace
} // namespace quorvik::engine
