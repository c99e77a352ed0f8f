/*
 * Connects modules and their mappings to objects in two projects: assets come from the embedded
 * project, views and the layout from the project that holds the module. Links start as stored ids,
 * names or positions and become objects later, either on reading or in ResolveMappings.
 */
#include "models/document/layouts/module.h"

#include "models/document/layouts/layout.h"
#include "models/document/project.h"

namespace quorvik::models {

void Mapping::SetModule(Ptr<models::Module> module)
{
    _module = Share(module);
}

void Mapping::SetAsset(Ptr<DocumentObject> asset)
{
    // Null clears the link, while an object of an unsupported kind leaves the former asset in
    // place.
    if (!asset || AssetView::TypeOf(asset) != AssetView::AssetType::None)
        _asset.Set(asset);
}

OptionalText Mapping::AssetValue() const
{
    return _asset.Value(AssetView::GidOf);
}

Ptr<AssetView> Mapping::View() const
{
    // The view found by name is not kept, so each call searches again until SetView is given one.
    if (_view.Get() || !Module() || !Module()->Parent())
        return _view.Get();
    return FindByName(Module()->Parent()->AssetViews(), ViewValue());
}

void Mapping::SetView(Ptr<AssetView> view)
{
    _view.Set(view);
}

OptionalText Mapping::ViewValue() const
{
    return _view.Value(&AssetView::Name);
}

Module::Module()
{
    _mappings.HandleWith(this, &Module::Mappings_CollectionChanged);
}

Module::Module(const OptionalText& name, const OptionalText& desc) : Module()
{
    _name = name;
    _desc = UnlessEmpty(desc);
}

void Module::SetParent(Ptr<models::Project> parent)
{
    _parent = Share(parent);
}

int Module::ProjectValue() const
{
    // A loaded project without an id falls back to the stored number: with 12 stored, an id of 7
    // gives 7 and no id gives 12.
    return _project ? _project->Id().value_or(_projectValue) : _projectValue;
}

Ptr<Layout> Module::Layout() const
{
    if (!_layout.Get() && Parent()) {
        // The stored position must be read here, before the next line overwrites it with -1.
        _layout.Set(Parent()->Layouts().AtOrEmpty(LayoutValue()));
        _layout.Store(-1);
    }
    return _layout.Get();
}

void Module::SetLayout(Ptr<models::Layout> layout)
{
    _layout.Set(layout);
}

int Module::LayoutValue() const
{
    return _layout.Value(
        [this](const models::Layout& layout) { return Parent() ? Parent()->Layouts().IndexOf(layout) : -1; });
}

void Module::ResolveMappings()
{
    // Without an embedded project the stored texts stay untouched, so this can be called again
    // later.
    if (!_project)
        return;
    for (const Ref<Mapping>& mapping : _mappings) {
        // The texts are stored again so that one that names nothing now is still written back.
        const OptionalText assetId = mapping->AssetValue();
        mapping->SetAsset(_project->GetAssetById(assetId));
        if (!mapping->Asset())
            mapping->SetAssetValue(assetId);

        const OptionalText viewName = mapping->ViewValue();
        const Ptr<AssetView> view = Parent() ? FindByName(Parent()->AssetViews(), viewName) : nullptr;
        mapping->SetView(view);
        if (!view)
            mapping->SetViewValue(viewName);
    }
}

void Module::Mappings_CollectionChanged(const ObjectChange<Mapping>& change)
{
    for (const Ref<Mapping>& mapping : change.Added())
        mapping->SetModule(this);
}

} // namespace quorvik::models
