#include "engine/proof/factory_runs.h"
#include "engine/proof/theory/theory_factories.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace quorvik::engine::proof::theory {
namespace {

using FixedWork = TheoryFactories;

/// A saw of exponential times with a mean of 20 s that always has bars, and a deburring bench behind it that takes
/// 10 s a bar on average, with room for any queue; 20,000 bars.
///
/// The saw's Poisson stream of lambda = 0.05 meets one server of mean time 1 / mu = 10 s, rho = 0.5, and by
/// Pollaczek-Khinchine a bar waits lambda E[S^2] / (2 (1 - rho)) before the bench, E[S^2] being the variance of the
/// bench's time plus 100 s^2: 5 s for a fixed time, 6.25 s for a Wald time of shape 40, whose variance is 10^3 / 40
/// = 25 s^2, and 6.67 s for a uniform time of 10 +- 10 s, of variance 10^2 / 3 (exponential work, of variance
/// 100 s^2, would wait 10 s). A bar spends 20 s at the saw, the wait and 10 s at the bench: 35, 36.25 and 36.67 s, and
/// by Little's law the mean work in progress is lambda times that. The mean lead time over 20,000 bars varies by about
/// 0.6 % from seed to seed; the checks allow 2 %, which keeps the fixed bench apart, and 3 % for the work in progress.
/// Each bench works half of a run of 20 x 20,000 = 400,000 s, which deviates by 20 x sqrt(20,000) = 2,830 s; the
/// check allows 0.02. The fixed one works exactly 200,000 s.
TEST_F(FixedWork, WorkBehindAPoissonStreamWaitsByTheSpreadOfItsTime)
{
    struct Bench
    {
        const char* Behavior;
        /// The dispersion: the shape of a Wald time, the half width of a uniform one.
        double Dispersion;
        double LeadTime;
    };
    for (const Bench& bench : {Bench{"", 0, 35}, Bench{"D:WA", 40, 36.25}, Bench{"D:UNIFORM", 10, 36 + 2 / 3.0}}) {
        SCOPED_TRACE(bench.LeadTime);
        nlohmann::json project = straightLine(
            "Saw and a deburring bench", "Deburred bar",
            {{"Bar saw", "Saw bar", 20, "D:EX"}, {"Deburring bench", "Deburr bar", 10, bench.Behavior}}, 20000);
        project["stationActivities"][1]["dispersion"] = bench.Dispersion;
        runToTheEnd(project);
        ASSERT_EQ(result->BaseResult->Production, 20000);
        ASSERT_EQ(result->LeadTimes.Count(), 20000);
        EXPECT_NEAR(TotalLeadTime(*result) / 20000, bench.LeadTime, 0.02 * bench.LeadTime);
        EXPECT_NEAR(result->BaseResult->Inventories * 60 / result->BaseResult->Period, 0.05 * bench.LeadTime,
                    0.03 * 0.05 * bench.LeadTime);
        EXPECT_NEAR(share("Deburring bench", "Working"), 0.5, 0.02);
        if (!*bench.Behavior) {
            EXPECT_EQ(spans("Deburring bench")["Working"], 200000);
        }
    }
}

} // namespace
} // namespace quorvik::engine::proof::theory
