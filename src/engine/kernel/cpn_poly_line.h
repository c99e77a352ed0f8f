#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/kernel_fwd.h"

namespace quorvik::engine {

class GraphArc;
class PathManager;

/// The way of one move. Entry i describes point i and the leg that ends there.
class CpnPolyLine
{
public:
    struct Leg
    {
        Ref<CpnLocation> Point;
        Symbol ViaPoint;   ///< The path node or station at the point.
        Ptr<GraphArc> Arc; ///< Empty for a leg off the path graph.
        double Angle = 0.0;
        double Distance = 0.0;
        double TravelTime = 0.0;
    };

    CpnPolyLine() = default;
    explicit CpnPolyLine(List<Leg> legs) : _legs(std::move(legs)) {}

    /// `reverse` says that the leg runs against the direction of `arc`.
    void Add(Ref<CpnLocation> point, Symbol viaPoint, Ptr<GraphArc> arc, bool reverse, double distance,
             double travelTime);
    /// Moves the last point, and works out the length and time of its leg anew; the heading stays.
    void UpdateLastPosition(Ref<CpnLocation> point, double speed);
    void UpdateTransferTime(double speed, int from);
    void Clear() { _legs.clear(); }
    /// Makes room for `count` points in all, so that a way laid point by point is not moved as it grows.
    void Reserve(int count) { _legs.reserve(static_cast<size_t>(count)); }

    int Count() const { return _legs.Count(); }
    const Ref<CpnLocation>& operator[](int index) const { return _legs[index].Point; }
    Ref<CpnLocation> Last() const { return _legs.empty() ? nullptr : _legs.back().Point; }
    Symbol ViaPoints(int index) const { return _legs[index].ViaPoint; }
    Ptr<GraphArc> CurrentArc(int index) const { return _legs[index].Arc; }
    double Angle(int index) const { return _legs[index].Angle; }
    double Distance(int index) const { return _legs[index].Distance; }
    double TravelTime(int index) const { return _legs[index].TravelTime; }

    /// A copy with its own points, on the arcs of `pathManager`.
    CpnPolyLine Clone(Ptr<PathManager> pathManager) const;

private:
    List<Leg> _legs;
};

} // namespace quorvik::engine
