#pragma once

#include <cstdint>
#include <memory>
#include <random>

namespace quorvik::engine {

/// How a cycle time, a failure interval or a repair time scatters.
enum class DistributionType
{
    Uniform = 0,
    Gaussian = 1,
    Exponential = 2,
    Wald = 3,
    Poisson = 4, ///< Drawn as Uniform.
};

/// A random generator whose whole sequence is fixed by its seed, on every machine.
class Randomizer
{
public:
    explicit Randomizer(int seed) : _engine(static_cast<std::uint32_t>(seed)) {}

    /// The generator of the model that this thread is working on. Throws when there is none.
    static Randomizer& Instance();
    static void SetInstance(std::shared_ptr<Randomizer> generator);
    /// Makes a generator for a new model, which keeps it, and lets this thread draw from it.
    static std::shared_ptr<Randomizer> CreateInstance(int seed);

    /// One draw: evenly spread over [0, 1).
    double NextDouble() { return static_cast<double>(_engine() >> 11) * 0x1p-53; }

    /// One draw: a whole number in [low, high), or `low` when the two are equal.
    int Next(int low, int high);

private:
    std::mt19937_64 _engine;
};

/// The engine's distributions. How many draws each takes, and in which order, decides every later value of a run.
namespace RandomExtensions {

/// A value from the running model's generator. Without variation it is the mean and nothing is drawn, except for
/// Exponential, which has no variation to give.
double Next(DistributionType type, double mean, double variation);

// Times cannot be negative, so these three draw again until they have one that is not. They answer 0 for parameters
// that leave no such value.

/// Within mean ± halfWidth.
double NextUniform(Randomizer& generator, double mean, double halfWidth);
/// Rounded to one decimal.
double NextNormal(Randomizer& generator, double mean, double standardDeviation);
/// Rounded to one decimal.
double NextExponential(Randomizer& generator, double mean);

/// The inverse Gaussian distribution.
double NextWald(Randomizer& generator, double mean, double shape);
/// Neither rounded nor kept positive, and given by its variance, unlike NextNormal.
double NextGaussian(Randomizer& generator, double mean = 0, double variance = 1);
double NextBeta(Randomizer& generator, int alpha = 2, int beta = 5);

} // namespace RandomExtensions

} // namespace quorvik::engine
