#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/theory/theory_factories.h"

#include "engine/run/brisko_manager.h"
#include "engine/run/brisko_rendering_results.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

class StudyAverages : public DrawnFactory
{
protected:
    /// Runs the drawing and reads its statistics into the study as its next run.
    void addRun(const nlohmann::json& drawing)
    {
        runToTheEnd(drawing);
        std::istringstream statistics(BriskoManager::StatisticData(*result).value_or(""));
        ASSERT_TRUE(study.ReadStaticData(statistics, study.NextRunLabel()));
    }

    BriskoManager study;
};

/// The shelf line of a saw, a drill and a paint booth, 10, `drilling` and 10 s a shelf, ten shelves.
nlohmann::json shelfLine(double drilling)
{
    return FactoryDrawing("Shelf line")
        .Flow("Shelf flow", "Shelf")
        .Step("Saw shelf", "Saw", 10)
        .Step("Drill shelf", "Drill", drilling)
        .Step("Paint shelf", "Paint booth", 10)
        .Plan({{"Shelf", 10}})
        .Json();
}

/// A study whose first run has a drill of 10 s and whose second has one of 20 s. Alone, the first makes 300 shelves
/// an hour with each station busy 83.33 % and holding 0.33 shelves on average (the saw's raw board 0.67); the second
/// makes 163.64 an hour, its drill busy 90.91 % and holding 2.20, the saw and the booth busy 45.45 %, the saw's raw
/// board 0.40 and the booth never holding one, so that it has no stock series in that run. The study gives each
/// figure's mean over the runs and the runs of its least and most: 231.82 an hour, the drill 87.12 % and 1.27, the
/// saw and the booth 64.39 %, the saw 0.53; the booth's stock is that of the one run that has it, 0.33.
TEST_F(StudyAverages, AStudyAveragesItsRunsAndNamesTheRunsOfTheExtremes)
{
    addRun(shelfLine(10));
    addRun(shelfLine(20));
    const BriskoRenderingResults tables = BriskoRenderingResults::Build(study.ResultData);
    EXPECT_EQ(tables.TableText(2),
              "Runs read\t2\r\n"
              "\r\n"
              "Parts an hour\tLeast\tRun\tMost\tRun\r\n"
              "231.82\t163.64\t2\t300.00\t1\r\n"
              "\r\n"
              "Station\tOperating rate\tLeast\tRun\tMost\tRun\tInventory\tLeast\tRun\tMost\tRun\r\n"
              "Drill(Drill)\t87.12\t83.33\t#1\t90.91\t#2\t1.27\t0.33\t#1\t2.20\t#2\r\n"
              "Paint booth(Paint booth)\t64.39\t45.45\t#2\t83.33\t#1\t0.33\t0.33\t#1\t0.33\t#1\r\n"
              "Saw(Saw)\t64.39\t45.45\t#2\t83.33\t#1\t0.53\t0.40\t#2\t0.67\t#1\r\n"
              "\r\n"
              "Worker\tOperating rate\r\n");
}

/// Two operators of one team, a lathe of 30 s and a mill of 20 s, four shafts. One stays at the lathe and turns the
/// four by 120 s; the other walks 6 s to the mill and mills shaft k from 36, 60, 90 and 120 s, the last done at 140 s.
/// A worker's walking counts as busy: the first is busy 120 of 140 s, 85.71 %, the second 6 + 80 s, 61.43 %.
TEST_F(StudyAverages, AWorkersWalkCountsAsBusyInTheStudy)
{
    addRun(FactoryDrawing("Two operators")
               .Member("Operator", "Worker_Standard", 2)
               .Flow("Shaft flow", "Shaft")
               .Step("Turn shaft", "Lathe", 30)
               .Activity({{"assignments", "0"}, {"headcount", 1}})
               .Step("Mill shaft", "Mill", 20)
               .Activity({{"assignments", "0"}, {"headcount", 1}})
               .Plan({{"Shaft", 4}})
               .Json());
    EXPECT_EQ(result->BaseResult->Period, 140);
    const BriskoRenderingResults tables = BriskoRenderingResults::Build(study.ResultData);
    std::vector<std::pair<std::string, std::string>> rates;
    for (const auto& [worker, rate] : tables.WorkerOpRateAvg)
        rates.emplace_back(worker, rate);
    EXPECT_EQ(rates, (std::vector<std::pair<std::string, std::string>>{{"Team.Operator(0.0)", "85.71"},
                                                                       {"Team.Operator(0.1)", "61.43"}}));
}

/// A press that presses a cap in 10 s, three caps, on a shift that begins at 6:00:05: the study counts its stock
/// every minute, and at none of the counts, nor at the end at 21,635 s, does a cap or its blank lie in the press,
/// so the report's stock section has no column. The run is read all the same: 3 x 3,600 / 21,635 = 0.50 caps an
/// hour, the press busy 30 s and otherwise in its day off, which the rate leaves out, and no stock to average.
TEST_F(StudyAverages, ARunWhoseBuffersHeldNothingAtAnyCountIsAveragedToo)
{
    nlohmann::json project =
        theory::straightLine("Caps after six", "Cap", {{"Press", "Press cap", 10, "", {{"workingHourGroup", 0}}}}, 3);
    project["masters"]["worktimes"] = {
        {{"name", "Early shift"}, {"times", {{{"begin", ticksAt(6 + 5 / 3600.0)}, {"end", ticksAt(14)}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Pressing"}, {"worktime", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 86400;
    addRun(project);
    EXPECT_EQ(result->BaseResult->Period, 21635);
    EXPECT_TRUE(study.RunsLeftOut.empty());
    const BriskoRenderingResults tables = BriskoRenderingResults::Build(study.ResultData);
    ASSERT_EQ(tables.ProductionRenderingResults.size(), 1u);
    EXPECT_EQ(tables.ProductionRenderingResults.front().ProductAvg, "0.50");
    ASSERT_EQ(tables.StationRenderingResults.size(), 1u);
    const StationRenderingResult& press = tables.StationRenderingResults.front();
    EXPECT_EQ(press.OpRateAvg, "100.00");
    EXPECT_EQ(press.InventAvg, "0.00");
    EXPECT_FALSE(press.InventMaxNumber);
}

} // namespace
} // namespace quorvik::engine::proof
