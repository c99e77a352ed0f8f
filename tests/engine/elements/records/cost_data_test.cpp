/*
 * Checks the figures kept for costing: times of handling and work per process, read back both as
 * result objects and as a text report, and the course of production over time. The fixture
 * registers two processes with their stations and names `fit` as the successor of `cut`; the tests
 * then feed in times and compare what is written out.
 */
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/time_shift_data.h"
#include "two_step_line.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class CostData : public TwoStepLine
{
protected:
    CostData()
    {
        costs.Create(cut, {saw});
        costs.Create(fit, {bench});
        costs.SetProcess(cut, {fit, "unregistered"_sym});
    }

    CostCalcData costs;
};

TEST_F(CostData, HandlingIsReportedWithThePrecedingProcess)
{
    const Ref<CpnToken> part = makePart("Blank"_sym, cut, fit);
    part->SetTime(100);
    // Each phase is measured from the one before: 130 - 100 = 30, 150 - 130 = 20, 155 - 150 = 5.
    // The unregistered process at 152 leaves no mark, or the last would be 3.
    costs.SetIndirectTime(*part, 130, CostPhase::Load, {});
    costs.SetIndirectTime(*part, 150, CostPhase::Receive, {});
    costs.SetIndirectTime(*part, 152, CostPhase::Work, "unregistered"_sym);
    costs.SetIndirectTime(*part, 155, CostPhase::Work, fit);
    costs.SetStationProperty(cut, saw->Id(), 40, 2);
    // Times and counts add up, here to 42.5 and 2. Neither the bench, which is not a station of
    // `cut`, nor an unregistered process adds anything.
    costs.SetStationProperty(cut, saw->Id(), 2.5, 0);
    costs.SetStationProperty(cut, bench->Id(), 99, 9);
    costs.SetStationProperty("unregistered"_sym, saw->Id(), 99, 9);

    costs.OutputCostData(model, result);
    const models::ProcessInfo& cutting = *result.Summary.Processes.front();
    const models::IndirectWorkInfo& handling = cutting.IndirectWorkInfos.At("L1\tGear\tP:1\tFit"_sym);
    EXPECT_THAT(handling.WaitTransportTimes, ElementsAre(30));
    EXPECT_THAT(handling.TransportTimes, ElementsAre(20));
    EXPECT_THAT(handling.WaitWorkTimes, ElementsAre(5));
    EXPECT_EQ(cutting.StationActInfos.At("L1\tL1:0\tSaw\t0"_sym).DirectWorkInfo->Worktime, 42.5);
    EXPECT_TRUE(result.Summary.Processes.back()->IndirectWorkInfos.IsEmpty());

    const std::string report = costs.ToString(model);
    EXPECT_THAT(report, testing::StartsWith("##Project\r\nWorks\r\n\r\n##Simulation Period(sec)\r\n100\r\n"));
    EXPECT_THAT(report, HasSubstr("\r\nGear,Cut(P:0),Saw(saw),,0,2,42.5\r\nGear,Fit(P:1),Bench(bench),,0,0,0\r\n\r\n"));
    EXPECT_THAT(report, testing::EndsWith("\r\nGear,Cut(P:0),Fit(P:1),30,20,5\r\n"));
}

TEST(TimeCourse, WorkInProgressIsIntegratedUpToItsLastChange)
{
    TimeShiftData course;
    course.SetInitialInventory(2);
    // A count holds from its own time on: 2 until 60 gives 120, 3 until 120 gives 180, and 7
    // lasted no time.
    course.CalcIntInventory(2, 30);
    course.CalcIntInventory(7, 60);
    course.CalcIntInventory(3, 60);
    course.CalcIntInventory(0, 120);
    course.CalcIntInventory(0, 500);
    EXPECT_EQ(course.IntegralInventory(), 300);
}

TEST(TimeCourse, MissingSamplesDoNotShiftTheColumns)
{
    // B repeats its last sample in the second row, and A, with none, shows 0. A property missing
    // at a time leaves its cell blank.
    const TimeShiftData course({0.5, 3599.2}, {{"B"_sym, {4}}, {"A"_sym, {}}},
                               {{"Agv"_sym, {"Charge:90,noise", "Speed:2"}}}, 0, 0, 0);
    std::string text;
    course.SetString(text, LoadingPlan());
    EXPECT_EQ(text, "$$Time Course of the Production\r\nTime,\"B\",\"A\"\r\n0.5,4,0\r\n3600,4,0\r\n\r\n");
    EXPECT_EQ(course.SetPlugInString(),
              "$$Time Course of Agent Property\r\n,Agv,Agv\r\n,Charge,Speed\r\n0.5,90,\r\n3600,,2\r\n\r\n");
}

} // namespace
} // namespace quorvik::engine
