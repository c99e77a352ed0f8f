#pragma once

#include "base/ref.h"

#include <cstddef>
#include <string>

namespace quorvik::engine {

/// A point of the layout plane, in the model's unit of length.
///
/// A location is shared on purpose: the parts on a vehicle hold the vehicle's own, and so travel with it.
class CpnLocation
{
public:
    CpnLocation() = default;
    CpnLocation(double x, double y) : _x(x), _y(y) {}

    double X() const { return _x; }
    double Y() const { return _y; }
    void SetX(double x) { _x = x; }
    void SetY(double y) { _y = y; }

    Ref<CpnLocation> Clone() const { return MakeRef<CpnLocation>(_x, _y); }

    static double Distance(const CpnLocation& a, const CpnLocation& b);
    /// The squared distance, which is enough for comparing.
    static double EvaluateDistance(const CpnLocation& a, const CpnLocation& b);
    /// The distance along the two axes.
    static double VerAndHorDistance(const CpnLocation& a, const CpnLocation& b);
    /// The heading from `a` to `b` in whole degrees, 0 to 360, from the X axis towards the Y axis.
    static double CalculateAngle(const CpnLocation& a, const CpnLocation& b);

    bool Equals(const CpnLocation& other) const { return *this == other; }
    bool operator==(const CpnLocation&) const = default;
    /// Both coordinates to two decimals with a tab between; a negative one is written as 0.
    std::string ToString() const;
    std::size_t GetHashCode() const;

private:
    double _x = 0.0;
    double _y = 0.0;
};

} // namespace quorvik::engine
