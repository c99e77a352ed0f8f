#pragma once

#include <algorithm>
#include <cmath>

namespace quorvik::engine::FadeCurves {

// How a battery's state of health in percent falls with its age in days, for light, middle and heavy use: a / t^b.
// Inverting one gives the age at which it reaches a health: (a / health)^k with k = 1 / b, except that the heavy curve
// is inverted with k = 23 in the market model's figures.

struct Curve
{
    double a;
    double b;
    double k;
};

inline constexpr Curve A{99.3059, 0.002, 500};
inline constexpr Curve B{101.6434, 0.01, 100};
inline constexpr Curve C{119.074, 0.043, 23};

inline double Value(const Curve& curve, double age)
{
    return curve.a / std::pow(age, curve.b);
}

/// The age at which the curve reaches the health.
inline double AgeAt(const Curve& curve, double health)
{
    return std::pow(curve.a / health, curve.k);
}

/// The fade of a car battery that runs so many km a year: between the middle and the heavy curves above 3,900 km and
/// between the middle and the light ones below 8,300, weighted by the mileage and not held within that span.
inline double MileageWeighted(double annualMileage, double age)
{
    const double high = (annualMileage - 3900) / 4400;
    const double low = (8300 - annualMileage) / 4400;
    return high * (Value(C, age) + Value(B, age)) / 2 + low * (Value(B, age) + Value(A, age)) / 2;
}

/// A household's curve by its use: light up to 14.1, heavy from 17.
inline const Curve& ForHouseholdUse(double household)
{
    if (household <= 14.1)
        return A;
    return household < 17 ? B : C;
}

/// Whether a curve's values are held at 100: all but the light one are.
inline bool IsCapped(const Curve& curve)
{
    return &curve != &A;
}

inline double CappedValue(const Curve& curve, double age)
{
    const double value = Value(curve, age);
    return IsCapped(curve) ? std::min(100.0, value) : value;
}

} // namespace quorvik::engine::FadeCurves
