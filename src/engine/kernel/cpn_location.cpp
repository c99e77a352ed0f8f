/*
 * Measures distances and angles between points, and turns a point into rounded text from which its
 * hash is made.
 */
#include "engine/kernel/cpn_location.h"

#include "base/number_text.h"
#include "base/rounding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace quorvik::engine {

double CpnLocation::Distance(const CpnLocation& a, const CpnLocation& b)
{
    return std::sqrt(EvaluateDistance(a, b));
}

// The squared distance, which spares the root: 25 for offsets 3 and 4, where `Distance` gives 5.
double CpnLocation::EvaluateDistance(const CpnLocation& a, const CpnLocation& b)
{
    const double dx = b._x - a._x;
    const double dy = b._y - a._y;
    return dx * dx + dy * dy;
}

double CpnLocation::VerAndHorDistance(const CpnLocation& a, const CpnLocation& b)
{
    return std::abs(a._y - b._y) + std::abs(a._x - b._x);
}

double CpnLocation::CalculateAngle(const CpnLocation& a, const CpnLocation& b)
{
    constexpr double SAME_POINT = 0.0001;
    const double distance = Distance(a, b);
    if (distance <= SAME_POINT)
        return 0.0;
    // Rounding may carry the cosine just past 1.
    const double angle = std::acos(std::clamp((b._x - a._x) / distance, -1.0, 1.0)) * 180.0 / std::numbers::pi;
    // The arc cosine covers only 0 to 180, so a `b` with the smaller y is mirrored: straight down
    // gives 90, hence 270. An angle of 359.7 rounds to 360, not 0.
    return RoundHalfEven(b._y < a._y ? 360.0 - angle : angle);
}

std::string CpnLocation::ToString() const
{
    // Negative coordinates are written as 0, so (-1, 2) and (0, 2) share both text and hash.
    const auto text = [](double value) { return NumberText(value < 0.0 ? 0.0 : RoundHalfEven(value, 2)); };
    return text(_x) + '\t' + text(_y);
}

std::size_t CpnLocation::GetHashCode() const
{
    return std::hash<std::string>()(ToString());
}

} // namespace quorvik::engine
