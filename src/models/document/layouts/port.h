#pragma once

#include "models/document/layouts/path_point.h"

namespace quorvik::models {

class Station;

/// The place where parts and workers enter and leave a station. Its links ignore anything but ports and nodes.
class Port : public PathPoint
{
public:
    Port() = default;
    explicit Port(const OptionalText& name);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// "Hall:3:1"; absent while the station is on no layout.
    OptionalText Gid() const override;
    Ptr<Layout> OwningLayout() const override;

    Ptr<Station> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<Station> parent);

    /// Where the port joins the path network, at (Nx, Ny). The converter sets the three.
    Ptr<PathPoint> Pn() const { return _pn.Get(); }
    void SetPn(Ptr<DocumentObject> pn);
    OptionalText PnValue() const;
    void SetPnValue(OptionalText text) { _pn.Store(std::move(text)); }
    std::optional<double> Nx() const { return _nx; }
    void SetNx(std::optional<double> nx) { _nx = nx; }
    std::optional<double> Ny() const { return _ny; }
    void SetNy(std::optional<double> ny) { _ny = ny; }

    /// Where traffic comes from.
    Ptr<PathPoint> Source() const { return _source.Get(); }
    void SetSource(Ptr<DocumentObject> source);
    OptionalText SrcValue() const;
    void SetSrcValue(OptionalText text) { _source.Store(std::move(text)); }
    /// Where traffic leaves to.
    Ptr<PathPoint> Destination() const { return _destination.Get(); }
    void SetDestination(Ptr<DocumentObject> destination);
    OptionalText DestValue() const;
    void SetDestValue(OptionalText text) { _destination.Store(std::move(text)); }

private:
    WeakRef<Station> _parent;
    WeakLink<PathPoint> _pn;
    std::optional<double> _nx;
    std::optional<double> _ny;
    WeakLink<PathPoint> _source;
    WeakLink<PathPoint> _destination;
};

} // namespace quorvik::models
