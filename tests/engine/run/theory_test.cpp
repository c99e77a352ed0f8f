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

} // namespace
} // namespace quorvik::engine
