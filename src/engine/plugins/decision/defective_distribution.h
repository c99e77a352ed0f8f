#pragma once

#include "engine/support/randomizer.h"

#include <string_view>

namespace quorvik::engine {

/// A law that answers, part after part, whether the next one passes. It owns its generator, apart from the model's.
class Distribution
{
public:
    explicit Distribution(int seed) : _uniform(seed) {}
    virtual ~Distribution() = default;

    /// True for a good part, false for a defective one; `now` is the time of the inspection.
    virtual bool bNext(double now) = 0;

protected:
    Randomizer _uniform;
};

/// When an inspection finds a defect: with a fixed probability, after an exponentially distributed time since the
/// last one, or by a Poisson count. The law is named by the unit that inspects.
class DefectiveDistribution : public Distribution
{
public:
    static constexpr std::string_view POISSON_DIST_UNIT = "POISSON_DIST_UNIT";
    static constexpr std::string_view EXPONENTIAL_DIST_UNIT = "EXPONENTIAL_DIST_UNIT";
    static constexpr std::string_view UNIFORM_DIST_UNIT = "UNIFORM_DIST_UNIT";

    /// `value` is the mean time between defects in seconds for the exponential unit, the defects per hour for the
    /// Poisson unit, and the defect probability in percent for any other unit.
    DefectiveDistribution(std::string_view unitType, double value, double startTime, int seed);

    bool bNext(double now) override;

    DistributionType Type() const { return _type; }
    double Ramda() const { return _ramda; }

private:
    bool bNextUniform();
    bool bNextExponential(double now);
    bool bNextPoisson();

    DistributionType _type = DistributionType::Uniform;
    double _ramda = 0;
    double _acc = 0; ///< The time of the last defect, or the running Poisson product.
    double _inf = 0; ///< The Poisson product below which the count has run out.
    double _value = 0;
};

} // namespace quorvik::engine
