/*
 * Adds a position and five optional texts to what PlacementBase carries, and keeps them exactly as
 * given, with no check and no change signal. Layout holds these objects in its Annotations list.
 */
#pragma once

#include "models/document/layouts/placement_base.h"

namespace quorvik::models {

/// A note or an icon on a layout.
class Annotation : public PlacementBase
{
public:
    // Built in layouts_members.cpp; a new field needs an entry in that table to be described along
    // with the others.
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    double X() const { return _x; }
    void SetX(double x) { _x = x; }
    double Y() const { return _y; }
    void SetY(double y) { _y = y; }
    const OptionalText& Icon() const { return _icon; }
    void SetIcon(OptionalText icon) { _icon = std::move(icon); }
    const OptionalText& Size() const { return _size; }
    void SetSize(OptionalText size) { _size = std::move(size); }
    const OptionalText& Bgcolor() const { return _bgcolor; }
    void SetBgcolor(OptionalText bgcolor) { _bgcolor = std::move(bgcolor); }
    const OptionalText& Url() const { return _url; }
    void SetUrl(OptionalText url) { _url = std::move(url); }
    const OptionalText& Text() const { return _text; }
    void SetText(OptionalText text) { _text = std::move(text); }

private:
    // A coordinate of 0 is left out when stored, so this initial value has to stay 0.
    double _x = 0;
    double _y = 0;
    OptionalText _icon;
    OptionalText _size;
    OptionalText _bgcolor;
    OptionalText _url;
    OptionalText _text;
};

} // namespace quorvik::models
