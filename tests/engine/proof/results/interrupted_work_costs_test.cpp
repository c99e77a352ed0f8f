#include "engine/proof/drawn_factory.h"
#include "engine/proof/theory/theory_factories.h"

#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <numeric>
#include <string>

namespace quorvik::engine::proof {
namespace {

/// The cost records of one process at its one station, and the waits of the parts that one process hands on to it.
class InterruptedWorkCosts : public DrawnFactory
{
protected:
    const models::ProcessInfo& process(const std::string& name) const
    {
        for (const Ref<models::ProcessInfo>& info : result->Summary.Processes)
            if (info->Name == name)
                return *info;
        throw std::runtime_error("no record of " + name);
    }

    models::DirectWorkInfo directWork(const std::string& name) const
    {
        const models::ProcessInfo& info = process(name);
        EXPECT_EQ(info.StationActInfos.Count(), 1) << name;
        return info.StationActInfos.begin()->second.DirectWorkInfo.value();
    }
};

/// A saw cuts a blank every 10 s, ten of them, for a press that presses a bracket in 30 s and fails after 100 s on
/// the clock, drawn afresh from the end of each repair, and is mended in 20 s; the period ends at 230 s.
///
/// The press works 10 to 100 s (three brackets, the third done as it fails), is mended to 120 s, presses three more
/// by 210 s, is 10 s into the seventh when it fails at 220 s, and is under repair when the period ends: 90 + 90 + 10
/// = 190 s of work, 30 s of repair and the first 10 s idle, 230 s in all. Its cost record counts the six brackets it
/// made and every second of its work, the seventh's 10 s too. The blank cut at 10k s is begun at 10, 40, 70, 120,
/// 150, 180 and 210 s: the seven begun waited 0 + 20 + 40 + 80 + 100 + 120 + 140 = 500 s before the press, 71.43 s
/// each on average; the three still waiting at the end have no wait to count.
TEST_F(InterruptedWorkCosts, WorkCutByAFailureAndByThePeriodsEndCountsItsSecondsButNotItsPiece)
{
    nlohmann::json project = theory::straightLine(
        "Press that fails", "Bracket",
        {{"Saw", "Saw blank", 10}, {"Press", "Press bracket", 30, "", {{"mtbf", "100"}, {"mttr", "20"}}}}, 10);
    project["renderingCondition"]["renderingParameters"]["period"] = 230;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(spannedTime("Press"), 230);
    EXPECT_EQ(spans("Press")["Working"], 190);
    EXPECT_EQ(spans("Press")["Repairing"], 30);

    const models::DirectWorkInfo pressing = directWork("Press bracket");
    EXPECT_EQ(pressing.Production, 6);
    EXPECT_EQ(pressing.Worktime, 190);
    const models::DirectWorkInfo sawing = directWork("Saw blank");
    EXPECT_EQ(sawing.Production, 10);
    EXPECT_EQ(sawing.Worktime, 100);

    const auto& handed = process("Saw blank").IndirectWorkInfos;
    ASSERT_EQ(handed.Count(), 1);
    const models::IndirectWorkInfo& waits = handed.begin()->second;
    EXPECT_EQ(waits.WaitWorkTimes.Count(), 7);
    EXPECT_EQ(std::accumulate(waits.WaitWorkTimes.begin(), waits.WaitWorkTimes.end(), 0.0), 500);

    const std::string costs = report(models::LogMode::CostData);
    EXPECT_THAT(costs, testing::HasSubstr("Bracket,Press bracket(Flow:1),Press(Press),,0,6,190\r\n"));
    EXPECT_THAT(costs, testing::HasSubstr("Bracket,Saw blank(Flow:0),Press bracket(Flow:1),0,0,71.4285714285714"));
    EXPECT_THAT(report(models::LogMode::StatisticalData),
                testing::HasSubstr("\"Press(Press)\",190,10,0,0,0,0,0,30,0,0\r\n"));
}

/// Three drying chambers side by side, always fed, 30 s a tube, and a period of 100 s: each dries three tubes, by
/// 30, 60 and 90 s, and is 10 s into its fourth at the end. The one record of the oven counts the nine tubes and the
/// 3 x 100 s of work.
TEST_F(InterruptedWorkCosts, ChambersCutByThePeriodsEndCountTheirSecondsTogether)
{
    nlohmann::json project =
        theory::straightLine("Chambers cut short", "Tube", {{"Oven", "Dry tube", 30, "", {{"parallel", 3}}}}, 100);
    project["renderingCondition"]["renderingParameters"]["period"] = 100;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 9);
    for (int chamber = 0; chamber < 3; ++chamber)
        EXPECT_EQ(spans("Oven", chamber)["Working"], 100) << chamber;
    const models::DirectWorkInfo drying = directWork("Dry tube");
    EXPECT_EQ(drying.Production, 9);
    EXPECT_EQ(drying.Worktime, 300);
}

} // namespace
} // namespace quorvik::engine::proof
