#pragma once

#include <cmath>
#include <limits>

namespace quorvik {

/// The nearest whole number; an exact half goes to the even neighbour.
inline double RoundHalfEven(double value)
{
    return std::nearbyint(value);
}

/// Rounds to a number of decimals by scaling, rounding half to even and scaling back.
inline double RoundHalfEven(double value, int decimals)
{
    constexpr double NO_FRACTION_FROM = 1e16;
    if (!(std::abs(value) < NO_FRACTION_FROM))
        return value;
    double scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    return RoundHalfEven(value * scale) / scale;
}

/// The ceiling of a computed quantity, ignoring an excess that is only rounding noise: 25 × (7 / 25) is 7, not 8.
inline double TolerantCeiling(double value)
{
    constexpr double NOISE = 1e-9;
    const double whole = std::floor(value);
    return value - whole < NOISE ? whole : whole + 1;
}

/// Drops the fraction. Unlike a cast it is defined for every value: it stops at the type's limits, and NaN gives 0.
template <class Integer = int>
Integer TruncateToInt(double value)
{
    using Limits = std::numeric_limits<Integer>;
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    return value <= static_cast<double>(Limits::min()) ? Limits::min() : static_cast<Integer>(value);
}

inline int RoundToInt(double value)
{
    return TruncateToInt(RoundHalfEven(value));
}

inline int CeilingToInt(double value)
{
    return TruncateToInt(TolerantCeiling(value));
}

} // namespace quorvik
