#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A deburring station that always has castings, 2,000 of them, whose time per casting varies: a mean of 20 s and, by
/// the behaviour, a uniform spread of 10 s either side, a normal one with a standard deviation of 4 s, or an
/// exponential one.
nlohmann::json deburring(const char* distribution, double dispersion)
{
    return FactoryDrawing("Deburring with varying times", "Fettling shop")
        .Flow("Casting flow", "Deburred casting")
        .Step("Deburr casting", "Deburring station", 20)
        .Activity({{"behavior", std::string("D:") + distribution}, {"dispersion", dispersion}})
        .Plan({{"Deburred casting", 2000}})
        .Json();
}

using RandomWorkTimes = DrawnFactory;

/// The station is never starved, so the run lasts the sum of its 2,000 times and the mean cycle is the period over
/// 2,000. Its standard deviation is sigma / sqrt(2000): 10 / sqrt(3) / 44.7 = 0.13 s for the uniform spread, 4 / 44.7
/// = 0.09 s for the normal and 20 / 44.7 = 0.45 s for the exponential (whose spread the dispersion does not set); the
/// check allows four of them. The same seed gives the same run to the bit, another seed another run.
TEST_F(RandomWorkTimes, RandomWorkTimesAverageToTheirMeanAndRepeatWithTheirSeed)
{
    struct Case
    {
        const char* Distribution;
        double Dispersion;
        double Sigma;
    };
    for (const Case& spread : {Case{"UNIFORM", 10, 10 / std::sqrt(3.0)}, Case{"GA", 4, 4}, Case{"EX", 0, 20}}) {
        SCOPED_TRACE(spread.Distribution);
        runToTheEnd(deburring(spread.Distribution, spread.Dispersion), 1);
        EXPECT_EQ(result->BaseResult->Production, 2000);
        const double period = result->BaseResult->Period;
        EXPECT_NEAR(period / 2000, 20, 4 * spread.Sigma / std::sqrt(2000.0));
        EXPECT_DOUBLE_EQ(spans("Deburring station")["Working"], period);
        EXPECT_NE(period, 40000) << "the times vary";
        runToTheEnd(deburring(spread.Distribution, spread.Dispersion), 1);
        EXPECT_EQ(result->BaseResult->Period, period);
        runToTheEnd(deburring(spread.Distribution, spread.Dispersion), 7);
        EXPECT_NE(result->BaseResult->Period, period);
    }
}

} // namespace
} // namespace quorvik::engine::proof
