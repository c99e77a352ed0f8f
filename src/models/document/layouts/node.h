#pragma once

#include "models/document/layouts/path_point.h"

namespace quorvik::models {

/// A junction or stopping place of the path network.
class Node : public PathPoint
{
public:
    Node() = default;
    explicit Node(const OptionalText& name);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// "Hall::5"; the name for a node without a layout.
    OptionalText Gid() const override;
    Ptr<Layout> OwningLayout() const override { return Parent(); }

    Ptr<Layout> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<Layout> parent);
    std::optional<int> Standby() const { return _standby; }
    void SetStandby(std::optional<int> standby) { _standby = standby; }

private:
    WeakRef<Layout> _parent;
    std::optional<int> _standby;
};

} // namespace quorvik::models
