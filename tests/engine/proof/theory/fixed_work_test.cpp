#include "engine/proof/factory_runs.h"
#include "engine/proof/theory/theory_factories.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace quorvik::engine::proof::theory {
namespace {

using FixedWork = TheoryFactories;

/// A saw of exponential times with a mean of 20 s that always has bars, and a deburring bench behind it that takes a
/// fixed 10 s a bar, with room for any queue; 20,000 bars.
///
/// The saw's Poisson stream of lambda = 0.05 meets one server of fixed time 1 / mu = 10 s, rho = 0.5. By
/// Pollaczek-Khinchine a bar waits rho / (2 mu (1 - rho)) = 5 s before the bench, half the wait of exponential work
/// of the same mean, and so spends 20 + 5 + 10 = 35 s in the shop, where it would spend 40 s with exponential work.
/// By Little's law the mean work in progress is lambda x 35 = 1.75 bars. The mean over 20,000 bars is good to about
/// 1 %; the checks allow 5 %, which keeps the two apart. The bench works 200,000 s of a run of 20 x 20,000 = 400,000
/// s with a deviation of 20 x sqrt(20,000) = 2,830 s, half the run; the check allows 0.02.
TEST_F(FixedWork, FixedWorkBehindAPoissonStreamWaitsHalfAsLongAsExponentialWork)
{
    nlohmann::json project =
        straightLine("Saw and a bench of fixed time", "Deburred bar",
                     {{"Bar saw", "Saw bar", 20, "D:EX"}, {"Deburring bench", "Deburr bar", 10}}, 20000);
    runToTheEnd(project);
    ASSERT_EQ(result->BaseResult->Production, 20000);
    ASSERT_EQ(result->LeadTimes.Count(), 20000);
    EXPECT_NEAR(TotalLeadTime(*result) / 20000, 35, 0.05 * 35);
    EXPECT_NEAR(result->BaseResult->Inventories * 60 / result->BaseResult->Period, 1.75, 0.05 * 1.75);
    EXPECT_EQ(spans("Deburring bench")["Working"], 200000);
    EXPECT_NEAR(share("Deburring bench", "Working"), 0.5, 0.02);
}

} // namespace
} // namespace quorvik::engine::proof::theory
