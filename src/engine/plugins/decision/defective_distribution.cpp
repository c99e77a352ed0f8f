#include "engine/plugins/decision/defective_distribution.h"

#include <cmath>

namespace quorvik::engine {

namespace {

constexpr double SECONDS_PER_HOUR = 3600;
constexpr double PERCENT = 100;

} // namespace

DefectiveDistribution::DefectiveDistribution(std::string_view unitType, double value, double startTime, int seed)
    : Distribution(seed)
{
    _value = _uniform.NextDouble();
    if (unitType == POISSON_DIST_UNIT) {
        _type = DistributionType::Poisson;
        _ramda = value / SECONDS_PER_HOUR;
        _acc = 1;
        _inf = std::exp(-_ramda);
    } else if (unitType == EXPONENTIAL_DIST_UNIT) {
        _type = DistributionType::Exponential;
        // A mean of 0 makes this minus infinity: every part after the last defect is defective.
        _ramda = -1 / value;
        _acc = startTime;
    } else {
        _ramda = value / PERCENT;
    }
}

bool DefectiveDistribution::bNext(double now)
{
    switch (_type) {
    case DistributionType::Exponential:
        return bNextExponential(now);
    case DistributionType::Poisson:
        return bNextPoisson();
    default:
        return bNextUniform();
    }
}

bool DefectiveDistribution::bNextUniform()
{
    _value = _uniform.NextDouble();
    return _value >= _ramda;
}

bool DefectiveDistribution::bNextExponential(double now)
{
    // The chance that a defect has come about since the last one.
    const double occurred = 1 - std::exp(_ramda * (now - _acc));
    if (!(occurred > _value))
        return true;
    _value = _uniform.NextDouble();
    _acc = now;
    return false;
}

bool DefectiveDistribution::bNextPoisson()
{
    // The same draw is multiplied in until the product falls below the threshold.
    _acc *= _value;
    if (!(_inf > _acc))
        return false;
    _value = _uniform.NextDouble();
    _acc = 1;
    return true;
}

} // namespace quorvik::engine
