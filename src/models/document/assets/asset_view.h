#pragma once

#include "models/document/core/link.h"

namespace quorvik::models {

/// A name for a process, port or node of the project, by which modules connect to it.
class AssetView : public DocumentObject
{
public:
    enum class AssetType
    {
        None = -1,
        Process,
        Port,
        Node,
        Member
    };

    AssetView() = default;
    explicit AssetView(const OptionalText& name, const OptionalText& desc = {});
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    const OptionalText& Name() const { return _name; }
    void SetName(OptionalText name) { _name = std::move(name); }
    const OptionalText& Desc() const { return _desc; }
    void SetDesc(OptionalText desc) { _desc = std::move(desc); }
    AssetType Type() const { return TypeOf(Asset()); }

    /// Anything but a process, a port or a node is ignored.
    Ptr<DocumentObject> Asset() const { return _asset.Get(); }
    void SetAsset(Ptr<DocumentObject> asset);
    OptionalText AssetValue() const;
    void SetAssetValue(OptionalText text) { _asset.Store(std::move(text)); }

    /// The kind of `asset`; None for anything that cannot be an asset.
    static AssetType TypeOf(Ptr<const DocumentObject> asset);
    /// The text by which a file names `asset`.
    static OptionalText GidOf(const DocumentObject& asset);

private:
    OptionalText _name;
    OptionalText _desc;
    WeakLink<DocumentObject> _asset;
};

} // namespace quorvik::models
