#pragma once

#include "models/document/core/extended_values.h"

namespace quorvik::models {

/// The base of everything that is drawn on a layout.
class PlacementBase : public DocumentObject, public Extensible
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The running number that stations, ports and nodes get from their owner.
    int Idx() const { return _idx; }
    void SetIdx(int idx) { _idx = idx; }
    /// The id built from Idx; absent for arcs, annotations, spaces and for a station or port without a layout.
    OptionalText Id() const;

    /// Trimmed. It may be empty, but once there is a name it cannot become absent.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    std::optional<bool> Hidden() const { return _hidden; }
    void SetHidden(std::optional<bool> hidden) { _hidden = hidden; }
    const OptionalText& Color() const { return _color; }
    void SetColor(OptionalText color) { _color = std::move(color); }

private:
    int _idx = 0;
    OptionalText _name;
    std::optional<bool> _hidden;
    OptionalText _color;
};

} // namespace quorvik::models
