#include "engine/support/randomizer.h"

#include "base/errors.h"
#include "base/number_text.h"
#include "base/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

/// Enough for any distribution that has a noticeable share above zero.
constexpr int MAX_ATTEMPTS = 100'000;

/// Beyond this ratio of mean times squared normal draw to shape, a Wald time is not taken by subtraction.
constexpr double WALD_CANCELLING_RATIO = 1e4;

thread_local std::shared_ptr<Randomizer> currentGenerator;

/// The smaller of the two values of a Wald time that a squared normal draw y stands for. With r = mean y / shape it
/// is mean (1 + r / 2 - sqrt(r + r^2 / 4)), a small difference of two large terms: it keeps some eight digits at
/// r = 1e4 and none from about 1e8 on, where it even comes out negative. There it is taken in a form that subtracts
/// nothing.
double smallerWaldRoot(double mean, double shape, double y)
{
    const double meanSquared = mean * mean;
    const double ratio = mean * y / shape;
    if (!(ratio > WALD_CANCELLING_RATIO))
        return mean + meanSquared * y / (2 * shape) -
               mean / (2 * shape) * std::sqrt(4 * mean * shape * y + meanSquared * (y * y));
    const double spread = std::sqrt(1 + 4 / ratio) + 1;
    return 4 * mean / (ratio * spread * spread);
}

} // namespace

Randomizer& Randomizer::Instance()
{
    if (!currentGenerator)
        throw InvalidOperationError("No model has seeded the random generator.");
    return *currentGenerator;
}

void Randomizer::SetInstance(std::shared_ptr<Randomizer> generator)
{
    currentGenerator = std::move(generator);
}

std::shared_ptr<Randomizer> Randomizer::CreateInstance(int seed)
{
    return currentGenerator = std::make_shared<Randomizer>(seed);
}

int Randomizer::Next(int low, int high)
{
    if (low > high)
        throw ArgumentError(fmt::format("The lower bound {} is greater than the upper bound {}.", low, high));
    const double span = static_cast<double>(high) - low;
    return static_cast<int>(low + static_cast<std::int64_t>(NextDouble() * span));
}

double RandomExtensions::Next(DistributionType type, double mean, double variation)
{
    if (type == DistributionType::Exponential)
        return NextExponential(Randomizer::Instance(), mean);
    if (!(variation > 0))
        return mean;
    if (type == DistributionType::Gaussian)
        return NextNormal(Randomizer::Instance(), mean, variation);
    if (type == DistributionType::Wald)
        return NextWald(Randomizer::Instance(), mean, variation);
    return NextUniform(Randomizer::Instance(), mean, variation);
}

double RandomExtensions::NextUniform(Randomizer& generator, double mean, double halfWidth)
{
    if (mean + halfWidth <= 0)
        return 0;
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        const double value = (2 * generator.NextDouble() - 1) * halfWidth + mean;
        if (!(value < 0 && value <= mean + halfWidth && value > mean - halfWidth))
            return value;
    }
    return 0;
}

double RandomExtensions::NextNormal(Randomizer& generator, double mean, double standardDeviation)
{
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        const double radial = generator.NextDouble();
        const double angular = generator.NextDouble();
        if (radial == 0)
            continue;
        const double value =
            std::sqrt(-2 * std::log(radial)) * std::sin(2 * std::numbers::pi * angular) * standardDeviation + mean;
        if (value > 0)
            return RoundHalfEven(value, 1);
    }
    return 0;
}

double RandomExtensions::NextExponential(Randomizer& generator, double mean)
{
    if (!(mean > 0))
        return 0;
    while (true) {
        const double value = std::log(1 - generator.NextDouble()) * -mean;
        if (value > 0)
            return RoundHalfEven(value, 1);
    }
}

double RandomExtensions::NextWald(Randomizer& generator, double mean, double shape)
{
    if (mean <= 0 || shape <= 0)
        throw ArgumentError(fmt::format("Both the mean and shape of the Wald distribution must be > 0. "
                                        "Provided values were mean: {0}, shape: {1}.",
                                        NumberText(mean), NumberText(shape)));
    const double normal = NextGaussian(generator);
    const double root = smallerWaldRoot(mean, shape, normal * normal);
    const double meanSquared = mean * mean;
    return mean / (mean + root) >= generator.NextDouble() ? root : meanSquared / root;
}

double RandomExtensions::NextGaussian(Randomizer& generator, double mean, double variance)
{
    if (variance <= 0)
        throw ArgumentError(
            fmt::format("The variance of a Gaussian distribution must be greater than 0. The provided value was {0}.",
                        NumberText(variance)));
    while (true) {
        const double x = 2 * generator.NextDouble() - 1;
        const double y = 2 * generator.NextDouble() - 1;
        const double radiusSquared = x * x + y * y;
        if (radiusSquared > 0 && radiusSquared < 1)
            return std::sqrt(variance) * std::sqrt(-2 * std::log(radiusSquared) / radiusSquared) * x + mean;
    }
}

double RandomExtensions::NextBeta(Randomizer& generator, int alpha, int beta)
{
    if (alpha <= 0 || beta <= 0)
        throw ArgumentError(
            fmt::format("Both alpha and beta must be integers above zero. Provided values were alpha: {0}, beta: {1}.",
                        alpha, beta));
    // Of alpha + beta - 1 uniform values, the alpha-th smallest is Beta distributed.
    std::vector<double> draws(static_cast<std::size_t>(alpha) + beta - 1);
    for (double& draw : draws)
        draw = generator.NextDouble();
    std::ranges::sort(draws);
    return draws[alpha - 1];
}

} // namespace quorvik::engine
