#pragma once

#include "models/document/assets/asset_view.h"

namespace quorvik::models {

class Layout;
class Module;
class Project;

/// Joins an element of a module's project to an asset view of the project that holds the module.
class Mapping : public DocumentObject
{
public:
    enum class MappingType
    {
        Equal,
        Inbound,
        Outbound
    };

    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<models::Module> Module() const { return _module.Get(); }
    void SetModule(Ptr<models::Module> module);
    MappingType Type() const { return _type; }
    void SetType(MappingType type) { _type = type; }

    /// The element of the module's project. Anything but a process, a port or a node is ignored.
    Ptr<DocumentObject> Asset() const { return _asset.Get(); }
    void SetAsset(Ptr<DocumentObject> asset);
    OptionalText AssetValue() const;
    void SetAssetValue(OptionalText text) { _asset.Store(std::move(text)); }

    /// The view that was set; else the one of the stored name in the project that holds the module.
    Ptr<AssetView> View() const;
    void SetView(Ptr<AssetView> view);
    OptionalText ViewValue() const;
    void SetViewValue(OptionalText name) { _view.Store(std::move(name)); }

    const OptionalArray<std::string>& Items() const { return _items; }
    void SetItems(OptionalArray<std::string> items) { _items = std::move(items); }

private:
    StrongLink<AssetView> _view;
    WeakRef<models::Module> _module;
    MappingType _type = MappingType::Equal;
    WeakLink<DocumentObject> _asset;
    OptionalArray<std::string> _items;
};

/// Another project, placed on a layout of this one.
class Module : public DocumentObject
{
public:
    Module();
    explicit Module(const OptionalText& name, const OptionalText& desc = {});
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The project that holds the module.
    Ptr<models::Project> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<models::Project> parent);
    const OptionalText& Name() const { return _name; }
    void SetName(OptionalText name) { _name = std::move(name); }
    const OptionalText& Desc() const { return _desc; }
    void SetDesc(OptionalText desc) { _desc = std::move(desc); }

    /// The embedded project, once the service has loaded it.
    const Ref<models::Project>& Project() const { return _project; }
    void SetProject(Ref<models::Project> project) { _project = std::move(project); }
    /// The embedded project's id on the server; 0 for none.
    int ProjectValue() const;
    void SetProjectValue(int id) { _projectValue = id; }

    /// The layout of Parent on which the module stands. A stored position is resolved by the first read.
    Ptr<models::Layout> Layout() const;
    void SetLayout(Ptr<models::Layout> layout);
    int LayoutValue() const;
    void SetLayoutValue(int position) { _layout.Store(position); }

    double X() const { return _x; }
    void SetX(double x) { _x = x; }
    double Y() const { return _y; }
    void SetY(double y) { _y = y; }
    ObjectList<Mapping>& Mappings() { return _mappings; }
    const ObjectList<Mapping>& Mappings() const { return _mappings; }
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    /// Finds each mapping's asset in the embedded project and its view in Parent. Call it after SetProject.
    void ResolveMappings();

private:
    void Mappings_CollectionChanged(const ObjectChange<Mapping>& change);

    int _projectValue = 0;
    mutable WeakLink<models::Layout, int> _layout;
    WeakRef<models::Project> _parent;
    OptionalText _name;
    OptionalText _desc;
    Ref<models::Project> _project;
    double _x = 0;
    double _y = 0;
    ObjectList<Mapping> _mappings;
    bool _enabled = true;
};

} // namespace quorvik::models
