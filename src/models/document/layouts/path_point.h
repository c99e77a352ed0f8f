#pragma once

#include "models/document/core/link.h"
#include "models/document/layouts/placement_base.h"

namespace quorvik::models {

class Layout;
class PathPoint;

/// A path from the port or node that holds it to another.
class Arc : public PlacementBase
{
public:
    Arc() = default;
    explicit Arc(const OptionalText& name);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// Anything but a port or a node is ignored.
    Ptr<PathPoint> Destination() const { return _destination.Get(); }
    void SetDestination(Ptr<DocumentObject> destination);
    OptionalText DestValue() const;
    void SetDestValue(OptionalText text) { _destination.Store(std::move(text)); }
    std::optional<bool> Twoway() const { return _twoway; }
    void SetTwoway(std::optional<bool> twoway) { _twoway = twoway; }
    std::optional<double> Limit() const { return _limit; }
    void SetLimit(std::optional<double> limit) { _limit = limit; }

private:
    WeakLink<PathPoint> _destination;
    std::optional<bool> _twoway;
    std::optional<double> _limit;
};

/// A point of the path network: a Port or a Node.
class PathPoint : public PlacementBase
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The id built from positions, by which a file names the point.
    virtual OptionalText Gid() const = 0;
    /// The layout on which the point lies, if any.
    virtual Ptr<Layout> OwningLayout() const = 0;

    double X() const { return _x; }
    void SetX(double x) { _x = x; }
    double Y() const { return _y; }
    void SetY(double y) { _y = y; }
    /// The arcs that start here.
    ObjectList<Arc>& Arcs() { return _arcs; }
    const ObjectList<Arc>& Arcs() const { return _arcs; }

private:
    double _x = 0;
    double _y = 0;
    ObjectList<Arc> _arcs;
};

} // namespace quorvik::models
