/*
 * Checks what a model puts out about a run: plant status snapshots, empty part logs, the choice of
 * which output is due, and the lines of the diagnostic text. Most tests set a model up by hand and
 * call one output step directly, with no simulation. Where a model needs a result, its mode
 * decides which streams are wanted, so SetResult comes before the output calls. One test runs a
 * kernel on a cloned model, because its rates depend on the time that has really passed.
 */
#include "base/text.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/elements/records/historical_data.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/model/cpn_model.h"
#include "engine/model/diagnostic_text.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace quorvik::engine {
namespace {

using models::ExecMode;

/// A station of two work units, each with 300 s of finished work, watched at 1000 s.
class PlantStatusTest : public testing::Test
{
protected:
    // Both units idle from 0 and carry 300 s of finished work, so together they have 600 s of work
    // to set against the time watched.
    PlantStatusTest()
    {
        for (const Ptr<WorkUnit> unit : station.WorkUnits()) {
            unit->StartIdling(0.0, {}, WaitReasonCode::NA);
            unit->History().AddWorkTime(300.0);
        }
    }

    // Needs a createPlantStatus call first, since that is what files the layout's log; it gives
    // the newest snapshot.
    const models::StatusLog& snapshot() const { return result.StatusLogs.At(Workshop::LayoutId()).back(); }

    // `station` refers into `shop`, so `shop` has to be declared before it.
    Workshop shop;
    WorkStation& station = shop.AddStation("S", {.Units = 2});
    models::RenderingResult result{ExecMode::All};
};

// Two units over 1000 s have 2000 s available, and 600 s of work in that is 30.0 percent.
TEST_F(PlantStatusTest, TheRateIsTheShareOfTheAvailableTime)
{
    shop.Model().createPlantStatus(1000.0, result);
    EXPECT_EQ(snapshot().OperationRateOfStations, 30.0);
    // Without workers the layout has no rate of assets.
    EXPECT_FALSE(snapshot().OperationRateOfAssets);
}

// One unit is out of hours from 800 to 1000, which takes 200 s off the 2000 s available. 600 /
// 1800 is 33.33 percent, given to one decimal as 33.3.
TEST_F(PlantStatusTest, TimeOutOfHoursIsNotAvailable)
{
    Workshop::UnitOf(station).StartOutOfHours(800.0);
    shop.Model().createPlantStatus(1000.0, result);
    EXPECT_EQ(snapshot().OperationRateOfStations, 33.3);
}

// A repeat at the same instant must neither add a second snapshot nor add onto the first: the rate
// stays at 30.0 and the production at 4, not 60.0 and 8.
TEST_F(PlantStatusTest, ASecondPassAtOneInstantComputesAfresh)
{
    station.History().SetProduction(4);
    shop.Model().createPlantStatus(1000.0, result);
    shop.Model().createPlantStatus(1000.0, result);
    ASSERT_EQ(result.StatusLogs.At(Workshop::LayoutId()).Count(), 1);
    EXPECT_EQ(snapshot().OperationRateOfStations, 30.0);
    EXPECT_EQ(snapshot().Production, 4);
}

// At 0 s no time has been available, so the share would be a division by zero; the rate is given
// as 0.
TEST_F(PlantStatusTest, AtTimeZeroEveryRateIsZero)
{
    shop.Model().createPlantStatus(0.0, result);
    EXPECT_EQ(snapshot().OperationRateOfStations, 0.0);
}

// Layout A already has its log for 5 when the first pass comes, and that pass adds one to B alone.
// The second pass at 5 changes nothing, and the one at 6 adds a log to each, which makes two
// apiece.
TEST(PartLogs, EveryLayoutGetsOneEmptyLogAnInstantWhenThereAreNoParts)
{
    models::RenderingResult result(ExecMode::PartLog);
    result.Layouts = {models::LayoutInfo{.Id = "A"_sym}, models::LayoutInfo{.Id = "B"_sym}};
    CpnModel model({});
    model.SetResult(result);
    model.createPartLogIfNA(result, 5.0, "A"_sym);
    model.addZeroPartInfo(5.0, result);
    model.addZeroPartInfo(5.0, result);
    model.addZeroPartInfo(6.0, result);
    ASSERT_EQ(result.PartLogs.At("A"_sym).Count(), 2);
    ASSERT_EQ(result.PartLogs.At("B"_sym).Count(), 2);
    EXPECT_EQ(result.PartLogs.At("B"_sym).TimeAt(0), 5.0);
    EXPECT_EQ(result.PartLogs.At("B"_sym).TimeAt(1), 6.0);
    // An absent layout id is refused, since a log needs a layout to be filed under.
    EXPECT_THROW(model.createPartLogIfNA(result, 7.0, Symbol()), ArgumentError);
}

// Steps of 0 s would never get from one sample to the next, so the call throws instead of looping.
TEST(Sampling, AnIntervalOfZeroAbortsTheRun)
{
    models::RenderingResult result(ExecMode::PartLog);
    CpnModel model({.Sampling = 0.0});
    model.SetResult(result);
    model.InitializeSettings(0.0);
    double clock = 0.0;
    bool isChanged = true;
    EXPECT_THROW(model.OutputReactorResult(2.0, clock, isChanged), Error);
}

// In this mode no sample falls due, so the output step leaves `clock` at 0 although the time is
// 50. The end does not depend on samples: the model counts 100 as past its period of 100.
TEST(Sampling, PlugInParametersAloneLetTheRunEndAtItsPeriod)
{
    models::RenderingResult result(ExecMode::ParametersOfPlugInAgent);
    CpnModel model({.Period = 100.0});
    model.SetResult(result);
    model.InitializeSettings(0.0);
    double clock = 0.0;
    bool isChanged = true;
    model.OutputReactorResult(50.0, clock, isChanged);
    EXPECT_EQ(clock, 0.0);
    EXPECT_TRUE(model.IsPastEnd(100.0));
}

// Each call passes the stream's own due time first, then those of the streams that go before it.
// When all are due at 60, status and parts hold back and data goes. Status goes once data is due
// later, at 120, and parts go once both others are later, at 61 and 120.
TEST(Sampling, DueStreamsComeDataFirstThenStatusThenParts)
{
    models::RenderingResult result(ExecMode::PartLog | ExecMode::StatusLog | ExecMode::Products);
    CpnModel model({});
    model.SetResult(result);
    EXPECT_FALSE(model.isOutputPartLogTime(60.0, 60.0, 60.0));
    EXPECT_FALSE(model.isOutputStatusLogTime(60.0, 60.0));
    EXPECT_TRUE(model.isOutDataTime(60.0));
    EXPECT_TRUE(model.isOutputStatusLogTime(60.0, 120.0));
    EXPECT_TRUE(model.isOutputPartLogTime(60.0, 61.0, 120.0));
    // The end of the period does not count as a data time.
    EXPECT_FALSE(model.isOutDataTime(model.Period()));
    // Output is required once the time has passed a due time: at 60.5 with 60 due, but not at 60
    // itself.
    EXPECT_TRUE(model.isRequireOutput(60.5, 60.0, 86400.0, 86400.0));
    EXPECT_FALSE(model.isRequireOutput(60.0, 60.0, 86400.0, 86400.0));
}

// 500 s of a period of 1000 s is 50 percent, and the next report is set for 520 s.
TEST(Diagnostics, ProgressAndTheEndAreMeasuredAgainstThePeriod)
{
    models::RenderingResult result(ExecMode::PartLog);
    CpnModel model({.Period = 1000.0});
    model.SetResult(result);
    double percent = 0.0;
    double next = 0.0;
    model.CalcReportProgress(500.0, percent, next);
    EXPECT_EQ(percent, 50.0);
    EXPECT_EQ(next, 520.0);

    model.InitializeSettings(0.0);
    double end = -1.0;
    // At 1000 s exactly the finish is not yet reported, and `end` keeps the value it came in with.
    EXPECT_FALSE(model.IsSimutateFinishTime(1000.0, end));
    EXPECT_EQ(end, -1.0);
    EXPECT_TRUE(model.IsOverStartOutputLogTime(0.0));
    try {
        CpnModel::saveIsolatedStorage("a.txt", 0, "text");
    } catch (const Error& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with("__ISError:"));
    }
}

TEST(Diagnostics, WithoutDeliveryTimesTheDeliveryFiguresAreEmpty)
{
    models::RenderingResult result(ExecMode::Minimum);
    CpnModel model({.Period = 100.0});
    model.SetResult(result);
    // The text ends its lines in a carriage return and a line feed, so splitting at the line feed
    // leaves the "\r" on them; a bare "\r" is a figure left empty.
    const List<std::string> lines = Split(DiagnosticText(model).createMinResultString(), '\n');
    ASSERT_EQ(lines.Count(), 16);
    EXPECT_EQ(lines[0], "$$Mining\r");
    EXPECT_EQ(lines[1], "0\r");
    EXPECT_EQ(lines[6], "\r");
    for (int index = 9; index <= 12; ++index)
        EXPECT_EQ(lines[index], "\r") << index;
    EXPECT_EQ(lines[13], "0\r");
    EXPECT_EQ(lines[14], "\r");
}

/// A run begun at 100 s whose one unit works on a part of a million seconds from then to the end of its period at 400 s
/// worked the whole time that it went on, as its key figures say, in the summary and in the plant's status line alike;
/// a share of the clock would read as three quarters.
TEST(Diagnostics, TheWorkRatesAreSharesOfTheTimeTheRunWentOn)
{
    Workshop shop;
    WorkStation& station = shop.AddStation("S");
    shop.AddProduct("P", station, 1e6, 1);
    shop.Prepare();
    shop.Model().SetSimulationStartTime(100.0);
    models::RenderingResult result(ExecMode::Minimum);
    // The kernel runs a clone, so the workshop's own model stays as it was prepared. It is given
    // the same start, 100 s, as the model.
    const std::unique_ptr<CpnModel> run = shop.Model().Clone(result);
    CpnKernel kernel(*run, 100.0);
    kernel.Simulate({}, [](double) {});
    ASSERT_EQ(run->SystemClock(), 400.0);
    const List<std::string> lines = Split(DiagnosticText(*run).createMinResultString(), '\n');
    ASSERT_EQ(lines.Count(), 16);
    EXPECT_EQ(lines[2], "1\r");
    run->SetIsOutputTime(true);
    std::string plant;
    DiagnosticText(*run).OutputPlantStatus(400.0, plant);
    EXPECT_EQ(plant, "1\t0\t100\t0\r\n");
}

/// A model that has not run has worked none of its period; a plant without workers has no share to give of theirs.
TEST(Diagnostics, AModelWithoutAKernelWorkedNoneOfItsPeriod)
{
    Workshop shop;
    shop.AddStation("S");
    const List<std::string> lines = Split(DiagnosticText(shop.Model()).createMinResultString(), '\n');
    ASSERT_EQ(lines.Count(), 16);
    EXPECT_EQ(lines[2], "0\r");
    EXPECT_EQ(lines[3], "NaN\r");
}

// The order is due at 100 s and its piece is counted at 101 s. One second late is rounded up to a
// whole day, not down to none.
TEST(Diagnostics, AnOrderFinishedASecondLateIsADayLate)
{
    models::RenderingResult result(ExecMode::Minimum);
    CpnModel model({.Period = 100.0});
    model.SetResult(result);
    const auto order = MakeRef<PrdInstruction>(OrderTerms{.DeliveryTime = 100.0});
    order->CountUpActuralProduction(101.0, 1);
    model.Plan().InsertLotPlan(order);
    const List<std::string> lines = Split(DiagnosticText(model).createMinResultString(), '\n');
    ASSERT_EQ(lines.Count(), 16);
    EXPECT_EQ(lines[9], "1\r");
    EXPECT_EQ(lines[10], "\r");
    EXPECT_EQ(lines[11], "1\r");
    EXPECT_EQ(lines[12], "1\r");
    EXPECT_EQ(lines[13], "0\r");
}

} // namespace
} // namespace quorvik::engine
