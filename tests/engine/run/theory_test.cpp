#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include <unistd.h>

namespace quorvik::engine {
namespace {

using models::ExecMode;
using models::RunningStatus;

constexpr int THEORY_WORKING = 0;

/// The seconds that each status of a station took, summed over its work units.
std::map<int, double> spansOf(const models::RenderingResult& result, const char* station)
{
    std::map<int, double> spans;
    for (const List<models::StatusInfo>& unit : result.Summary.StationStatuses.At(Symbol(station)).Statuses)
        for (const models::StatusInfo& info : unit)
            spans[info.Status] += info.SpanTime;
    return spans;
}

/// Runs documents through the converter and the run protocol, as the application does, and compares the outcome
/// with what queueing and line arithmetic say it must be.
class TheoryTest : public testing::Test
{
protected:
    TheoryTest() : folder(std::filesystem::temp_directory_path() / ("quorvik-theory-" + std::to_string(::getpid()))) {}
    ~TheoryTest() override { std::filesystem::remove_all(folder); }

    const models::RenderingResult& run(test::FactoryBuilder& factory, ExecMode mode = ExecMode::All)
    {
        result = std::make_unique<models::RenderingResult>(mode);
        const auto error = protocol.Execute(*result, *factory.Build(), std::nullopt);
        EXPECT_FALSE(error) << error.value_or("");
        EXPECT_EQ(result->RunningStatus, RunningStatus::Completed) << result->Message.value_or("");
        return *result;
    }

    std::filesystem::path folder;
    RunProtocol protocol{{.MaxThreadsOfReactor = 1, .SemaphoreName = "theory", .SlotFolder = folder},
                         ProjectConverter()};
    std::unique_ptr<models::RenderingResult> result;
};

/// The seconds that a station waited for the reason.
double waitedFor(const models::RenderingResult& result, const char* station, const char* reason)
{
    double waited = 0;
    for (const List<models::StatusInfo>& unit : result.Summary.StationStatuses.At(Symbol(station)).Statuses)
        for (const models::StatusInfo& info : unit)
            if (info.Status != THEORY_WORKING && info.Attribute == Symbol(reason))
                waited += info.SpanTime;
    return waited;
}

/// Three stations of 10, 20 and 15 s in a row, each holding one part on its machine and one finished part. The first
/// part is through after 10 + 20 + 15 = 45 s; after that the middle station, the bottleneck, never starves (the first
/// is faster) and is never blocked (the last is faster and the finished products leave), so one product follows every
/// 20 s: the period is 45 + (N - 1) x 20 whatever the buffers, and each station works N x its cycle time of it.
///
/// The first station is blocked by the small buffer after it: two parts fit between it and the middle station's
/// machine, its own back buffer and the middle one's input, so it works parts 1 to 4 in one go (the first is taken
/// at 10, the second at 30, when the third is done) and then waits 10 s after each part until the middle station takes
/// one, every 20 s. It waits so after parts 4 to 9; after the last one it has no work left, and the wait counts as
/// such. With an unlimited back buffer it never waits.
TEST_F(TheoryTest, AFixedLineRunsAtItsBottleneck)
{
    constexpr int N = 10;
    constexpr double PERIOD = 45 + (N - 1) * 20;
    const std::pair<std::optional<int>, double> cases[] = {{1, 6 * 10}, {std::nullopt, 0}};
    for (const auto& [backBuffer, blocked] : cases) {
        SCOPED_TRACE(backBuffer ? "back buffer of 1" : "unlimited back buffer");
        test::FactoryBuilder factory;
        factory.Product("P").Step("Turn", "S1", 10).Step("Mill", "S2", 20).Step("Grind", "S3", 15).Order("P", N);
        factory.Buffers("S1", 1, backBuffer).Buffers("S2", 1, 1).Buffers("S3", 1, 1);
        const models::RenderingResult& result = run(factory);
        ASSERT_TRUE(result.BaseResult);
        EXPECT_EQ(result.BaseResult->Production, N);
        EXPECT_DOUBLE_EQ(result.BaseResult->Period, PERIOD);
        EXPECT_DOUBLE_EQ(N / result.BaseResult->Period, 10.0 / 225);
        const std::pair<const char*, double> cycles[] = {{"S1", 10}, {"S2", 20}, {"S3", 15}};
        for (const auto& [station, cycle] : cycles) {
            const std::map<int, double> spans = spansOf(result, station);
            EXPECT_DOUBLE_EQ(spans.at(THEORY_WORKING) / PERIOD, N * cycle / PERIOD) << station;
        }
        // The stations' work rate is their summed working time over three times the period.
        EXPECT_NEAR(result.BaseResult->WorkRateOfStation, N * (10.0 + 20 + 15) / (3 * PERIOD), 1e-9);
        EXPECT_DOUBLE_EQ(waitedFor(result, "S1", "NoFreeSpaceInBackBuffer"), blocked);
        EXPECT_DOUBLE_EQ(waitedFor(result, "S2", "NoFreeSpaceInBackBuffer"), 0);
        // The middle station waits only for its first part and while the last one is ground.
        EXPECT_DOUBLE_EQ(waitedFor(result, "S2", "NoInputPartsRequired"), 10 + 15);
    }
}

/// One station of 10 s cycles that always has work and fails every 900 s of its time, counted from the end of the last
/// repair, for 100 s. A failure only delays the cut work, so 1000 parts take 10000 s of work; 11 failures fall into it
/// (10000 / 900 = 11.1), and the run takes 10000 + 11 x 100 s.
TEST_F(TheoryTest, FixedFailuresCostTheirRepairs)
{
    test::FactoryBuilder factory;
    factory.Product("P").Step("Press", "S1", 10).Order("P", 1000);
    factory.StationNamed("S1").SetMTBF("900");
    factory.StationNamed("S1").SetMTTR("100");
    const models::RenderingResult& result = run(factory);
    ASSERT_TRUE(result.BaseResult);
    EXPECT_EQ(result.BaseResult->Production, 1000);
    EXPECT_DOUBLE_EQ(result.BaseResult->Period, 10000 + 11 * 100);
    EXPECT_DOUBLE_EQ(spansOf(result, "S1").at(THEORY_WORKING), 10000);
}

/// The same station with exponential times between failures (mean 900 s) and to repair (mean 100 s). Over a long run
/// its share of time up is MTBF / (MTBF + MTTR) = 0.9. The estimate over n failure cycles is a ratio of sums; by the
/// delta method its standard deviation is sqrt((1 - A)^2 var(up) + A^2 var(down)) / (mean cycle x sqrt(n)), with
/// var = mean^2 for exponential times: 127.3 / (1000 sqrt(n)), about 0.004 over 1000 cycles. The check allows four.
TEST_F(TheoryTest, ExponentialFailuresLeaveTheStationUpMtbfOverMtbfPlusMttr)
{
    constexpr double MTBF = 900;
    constexpr double MTTR = 100;
    constexpr double AVAILABILITY = MTBF / (MTBF + MTTR);
    test::FactoryBuilder factory;
    factory.Product("P").Step("Press", "S1", 10).Order("P", 100000).Period(10000000).Seed(17);
    factory.StationNamed("S1").SetMTBF("EXP:900:0");
    factory.StationNamed("S1").SetMTTR("EXP:100:0");
    const models::RenderingResult& result = run(factory);
    ASSERT_TRUE(result.BaseResult);
    EXPECT_EQ(result.BaseResult->Production, 100000);
    const double period = result.BaseResult->Period;
    const double cycles = period / (MTBF + MTTR);
    const double deviation =
        std::sqrt(std::pow(1 - AVAILABILITY, 2) * MTBF * MTBF + std::pow(AVAILABILITY, 2) * MTTR * MTTR) /
        ((MTBF + MTTR) * std::sqrt(cycles));
    // The station always has work, so it is up exactly while it works.
    EXPECT_NEAR(spansOf(result, "S1").at(THEORY_WORKING) / period, AVAILABILITY, 4 * deviation);
}

/// Two stations with exponential cycle times, means 10 and 12 s, in a line that holds a bounded number of parts. Over
/// a run that starts and ends empty, Little's law holds on every sample path: the integral of the work in process
/// equals the summed lead times, so mean work in process = throughput x mean lead time exactly. The only tolerance is
/// the rounding of the stock to whole part-minutes: half a part-minute on the integral.
TEST_F(TheoryTest, TheWorkInProcessIsThroughputTimesLeadTime)
{
    constexpr int N = 2000;
    test::FactoryBuilder factory;
    factory.Product("P").Step("Turn", "S1", 10).Step("Mill", "S2", 12).Order("P", N).Period(10000000).Seed(5);
    factory.ActivityOf("Turn").SetBehavior("D:EX");
    factory.ActivityOf("Mill").SetBehavior("D:EX");
    factory.Buffers("S1", 1, 1).Buffers("S2", 1, 1);
    const models::RenderingResult& result = run(factory, ExecMode::LeadTimes);
    ASSERT_TRUE(result.BaseResult);
    ASSERT_EQ(result.LeadTimes.Count(), N);
    const double period = result.BaseResult->Period;
    double leadTimes = 0;
    for (const models::LeadTimeInfo& product : result.LeadTimes)
        leadTimes += product.Endtime - product.Starttime;
    const double throughput = N / period;
    const double meanLeadTime = leadTimes / N;
    const double meanWorkInProcess = result.BaseResult->Inventories * 60 / period;
    EXPECT_NEAR(meanWorkInProcess, throughput * meanLeadTime, 30 / period);
    // The line is no empty one: at least the bottleneck's part is always in it.
    EXPECT_GT(meanWorkInProcess, 1);
}

/// Two exponential stations with a finite buffer between them, fed without end and emptied without end. The first
/// holds its finished part when there is no room after it, so between the two machines there are B = its back buffer
/// + the second's input less the part on its machine, and the parts that have passed the first and not the second,
/// n = 0 ... B + 2 (the last state has the first blocked), form a birth-death chain with rates mu1 and mu2:
/// p(n) ~ rho^n with rho = mu1 / mu2, and TH = mu2 (1 - p(0)) = mu1 (1 - rho^(B+2)) / (1 - rho^(B+3)), or
/// mu (B + 2) / (B + 3) for equal rates.
///
/// The run's throughput is measured over 20 batches of products; the check allows four standard errors of their
/// mean, as the batches show it, and the start of the run, when the line fills, is left out.
TEST_F(TheoryTest, TwoExponentialStationsWithABufferMeetTheTandemFormula)
{
    struct Case
    {
        double First;
        double Second;
        int BackBuffer;
        int InputBuffer;
    };
    constexpr int BATCHES = 20;
    constexpr int BATCH = 500;
    constexpr int WARM_UP = 200;
    for (const Case& line : {Case{10, 12, 1, 1}, Case{12, 10, 2, 2}, Case{10, 10, 1, 1}}) {
        const int buffer = line.BackBuffer + line.InputBuffer - 1;
        SCOPED_TRACE(testing::Message() << line.First << " s and " << line.Second << " s, B = " << buffer);
        const double mu1 = 1 / line.First;
        const double mu2 = 1 / line.Second;
        const double rho = mu1 / mu2;
        const double expected = line.First == line.Second
                                    ? mu1 * (buffer + 2) / (buffer + 3)
                                    : mu1 * (1 - std::pow(rho, buffer + 2)) / (1 - std::pow(rho, buffer + 3));

        test::FactoryBuilder factory;
        factory.Product("P")
            .Step("Turn", "S1", line.First)
            .Step("Mill", "S2", line.Second)
            .Order("P", WARM_UP + BATCHES * BATCH)
            .Period(100000000)
            .Seed(23);
        factory.ActivityOf("Turn").SetBehavior("D:EX");
        factory.ActivityOf("Mill").SetBehavior("D:EX");
        factory.Buffers("S1", 1, line.BackBuffer).Buffers("S2", line.InputBuffer, std::nullopt);
        const models::RenderingResult& result = run(factory, ExecMode::LeadTimes);
        ASSERT_EQ(result.LeadTimes.Count(), WARM_UP + BATCHES * BATCH);
        List<double> ends;
        for (const models::LeadTimeInfo& product : result.LeadTimes)
            ends.push_back(product.Endtime);
        std::sort(ends.begin(), ends.end());

        double sum = 0;
        double squares = 0;
        for (int batch = 0; batch < BATCHES; ++batch) {
            const double from = ends[WARM_UP + batch * BATCH - 1];
            const double to = ends[WARM_UP + (batch + 1) * BATCH - 1];
            const double rate = BATCH / (to - from);
            sum += rate;
            squares += rate * rate;
        }
        const double mean = sum / BATCHES;
        const double standardError = std::sqrt((squares - BATCHES * mean * mean) / (BATCHES - 1) / BATCHES);
        EXPECT_NEAR(mean, expected, 4 * standardError);
    }
}

} // namespace
} // namespace quorvik::engine
