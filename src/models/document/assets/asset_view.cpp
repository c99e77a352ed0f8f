/*
 * Keeps an asset's link to a process, port or node, and works out the asset's kind and its file
 * text from the object's run-time class.
 */
#include "models/document/assets/asset_view.h"

#include "models/document/layouts/node.h"
#include "models/document/layouts/port.h"
#include "models/document/processes/process.h"

namespace quorvik::models {

AssetView::AssetView(const OptionalText& name, const OptionalText& desc) : _name(name), _desc(UnlessEmpty(desc)) {}

void AssetView::SetAsset(Ptr<DocumentObject> asset)
{
    // Null passes and clears the link. An object of another class leaves the present asset in
    // place.
    if (!asset || TypeOf(asset) != AssetType::None)
        _asset.Set(asset);
}

OptionalText AssetView::AssetValue() const
{
    return _asset.Value(GidOf);
}

AssetView::AssetType AssetView::TypeOf(Ptr<const DocumentObject> asset)
{
    if (asset.Is<Process>())
        return AssetType::Process;
    if (asset.Is<Port>())
        return AssetType::Port;
    return asset.Is<Node>() ? AssetType::Node : AssetType::None;
}

OptionalText AssetView::GidOf(const DocumentObject& asset)
{
    if (const auto* process = dynamic_cast<const Process*>(&asset))
        return process->Gid();
    if (const auto* point = dynamic_cast<const PathPoint*>(&asset))
        return point->Gid();
    // Reached by objects that are neither a process nor a path point; they have no text.
    return std::nullopt;
}

} // namespace quorvik::models
