#include "engine/support/randomizer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace quorvik::engine {
namespace {

/// The mean and the variance of many values.
struct Moments
{
    double Mean = 0;
    double Variance = 0;
};

template <typename Draw>
Moments momentsOf(int count, Draw draw)
{
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < count; ++i) {
        const double value = draw();
        sum += value;
        squares += value * value;
    }
    const double mean = sum / count;
    return {mean, squares / count - mean * mean};
}

/// One distribution as a cycle time or a failure setting gives it, with the mean and variance that its parameters
/// mean, and the standard errors of both estimates over the draws below.
struct Spread
{
    const char* Name;
    DistributionType Type;
    double A;
    double B;
    double Mean;
    double Variance;
    double MeanError;
    double VarianceError;
};

constexpr int DRAWS = 200'000;

/// The second parameter is the half width of a uniform time, the standard deviation of a normal one and the shape of
/// a Wald one, whose variance is mean^3 / shape; an exponential time has its mean alone. A uniform time whose range
/// reaches below 0 is drawn again there, so 1 +- 3 is even over [0, 4). The errors are sqrt(variance / n) for the
/// mean and sqrt((fourth moment - variance^2) / n) for the variance: a fourth moment of 1.8, 3, 9 and 3 + 15 mean /
/// shape times variance^2 for the uniform, normal, exponential and Wald times.
TEST(DistributionSpreads, EachDistributionHasTheMeanAndVarianceOfItsParameters)
{
    const double n = DRAWS;
    const Spread spreads[] = {
        {"uniform 10 +- 2", DistributionType::Uniform, 10, 2, 10, 4.0 / 3, std::sqrt(4.0 / 3 / n),
         4.0 / 3 * std::sqrt(0.8 / n)},
        {"uniform 1 +- 3", DistributionType::Uniform, 1, 3, 2, 16.0 / 12, std::sqrt(16.0 / 12 / n),
         16.0 / 12 * std::sqrt(0.8 / n)},
        {"normal 10, sd 2", DistributionType::Gaussian, 10, 2, 10, 4, std::sqrt(4 / n), 4 * std::sqrt(2 / n)},
        {"exponential 10", DistributionType::Exponential, 10, 0, 10, 100, std::sqrt(100 / n), 100 * std::sqrt(8 / n)},
        {"Wald 10, shape 40", DistributionType::Wald, 10, 40, 10, 25, std::sqrt(25 / n), 25 * std::sqrt(5.75 / n)},
    };
    for (const Spread& spread : spreads) {
        SCOPED_TRACE(spread.Name);
        Randomizer::CreateInstance(5);
        const Moments found = momentsOf(DRAWS, [&] { return RandomExtensions::Next(spread.Type, spread.A, spread.B); });
        // Normal and exponential times are rounded to 0.1 s, which adds 0.01 / 12 to the variance.
        EXPECT_NEAR(found.Mean, spread.Mean, 4 * spread.MeanError);
        EXPECT_NEAR(found.Variance, spread.Variance, 4 * spread.VarianceError + 0.01 / 12);
    }
}

/// The polar method is given its variance, not its standard deviation, and keeps its negative values.
TEST(DistributionSpreads, TheGaussianIsGivenByItsVariance)
{
    Randomizer::CreateInstance(5);
    const Moments found =
        momentsOf(DRAWS, [] { return RandomExtensions::NextGaussian(Randomizer::Instance(), -1, 9); });
    EXPECT_NEAR(found.Mean, -1, 4 * std::sqrt(9.0 / DRAWS));
    EXPECT_NEAR(found.Variance, 9, 4 * 9 * std::sqrt(2.0 / DRAWS));
}

/// The share of Wald times of the given mean and shape at or below t: Phi(sqrt(shape / t) (t / mean - 1)) +
/// exp(2 shape / mean) Phi(-sqrt(shape / t) (t / mean + 1)).
double waldShareBelow(double t, double mean, double shape)
{
    const auto phi = [](double z) { return std::erfc(-z / std::sqrt(2.0)) / 2; };
    const double scale = std::sqrt(shape / t);
    return phi(scale * (t / mean - 1)) + std::exp(2 * shape / mean) * phi(-scale * (t / mean + 1));
}

/// A Wald time whose shape is small beside its mean lies mostly near the shape: a third of the times of a mean of
/// 30 s and a shape of 1e-6 s are below 1e-6 s, and none is 0 or below, however small the shape. The shares of the
/// draws at or below a tenth of the shape, the shape and ten times it, or half the mean, the mean and twice it, are
/// those of the distribution, each within four standard errors, sqrt(F (1 - F) / n).
TEST(DistributionSpreads, AWaldTimeKeepsItsDistributionHoweverSmallItsShape)
{
    struct Wald
    {
        double Mean;
        double Shape;
        std::array<double, 3> Times;
    };
    const Wald walds[] = {
        {30, 40, {15, 30, 60}},
        {3600, 1e-3, {1e-4, 1e-3, 1e-2}},
        {30, 1e-6, {1e-7, 1e-6, 1e-5}},
        {30, 1e-10, {1e-11, 1e-10, 1e-9}},
    };
    for (const Wald& wald : walds) {
        SCOPED_TRACE(testing::Message() << "mean " << wald.Mean << ", shape " << wald.Shape);
        Randomizer::CreateInstance(5);
        std::array<int, 3> below{};
        int notPositive = 0;
        for (int i = 0; i < DRAWS; ++i) {
            const double time = RandomExtensions::NextWald(Randomizer::Instance(), wald.Mean, wald.Shape);
            notPositive += time > 0 ? 0 : 1;
            for (std::size_t k = 0; k < below.size(); ++k)
                below[k] += time <= wald.Times[k] ? 1 : 0;
        }
        EXPECT_EQ(notPositive, 0);
        for (std::size_t k = 0; k < below.size(); ++k) {
            const double expected = waldShareBelow(wald.Times[k], wald.Mean, wald.Shape);
            EXPECT_NEAR(static_cast<double>(below[k]) / DRAWS, expected,
                        4 * std::sqrt(expected * (1 - expected) / DRAWS))
                << "at " << wald.Times[k];
        }
    }
}

} // namespace
} // namespace quorvik::engine
