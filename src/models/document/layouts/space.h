#pragma once

#include "models/document/layouts/placement_base.h"

namespace quorvik::models {

/// A marked-out rectangle of the floor, H wide and V deep.
class Space : public PlacementBase
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    double X() const { return _x; }
    void SetX(double x) { _x = x; }
    double Y() const { return _y; }
    void SetY(double y) { _y = y; }
    double H() const { return _h; }
    void SetH(double h) { _h = h; }
    double V() const { return _v; }
    void SetV(double v) { _v = v; }

private:
    double _x = 0;
    double _y = 0;
    double _h = 0;
    double _v = 0;
};

} // namespace quorvik::models
