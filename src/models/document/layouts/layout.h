/*
 * Declares the floor plan and its position in space as data with accessors. The lists are handed
 * out as mutable references, so callers edit stations and nodes directly, and the layout reacts
 * through private handlers that its constructor attaches. Links to the project and to a parent
 * layout are weak. Which members are stored, and under what conditions, is decided by the tables
 * in layouts_members.cpp and not here.
 */
#pragma once

#include "base/date_time.h"
#include "models/document/layouts/annotation.h"
#include "models/document/layouts/image_info.h"
#include "models/document/layouts/node.h"
#include "models/document/layouts/space.h"
#include "models/document/layouts/station.h"
#include "models/document/layouts/unit_of_length.h"

namespace quorvik::models {

// Declared only, since this header merely points to a project; layout.cpp includes the full
// document header before it uses the project's lists.
class Project;
class StaticTransportActivity;

/// Where a layout lies in space. It is not stored with the project.
struct Geometry : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    // These fields are public and have no setters, so nothing checks or reports a change to them.
    double X = 0;
    double Y = 0;
    double Z = 0;
    double A = 0;
    double B = 0;
    double C = 0;
    std::optional<double> Latitude;
    std::optional<double> Longitude;
    // Independent of Parent below: assigning one leaves the other as it was. This number is the
    // one written as "parent".
    std::optional<int> ParentValue;
    // Weak, so a geometry does not keep the layout it refers to alive.
    WeakRef<Layout> Parent;
    OptionalText Group;
};

/// One floor plan with all that is placed on it.
class Layout : public DocumentObject, public Extensible
{
public:
    // Attaches the list hooks. The other constructor delegates to this one, and any further
    // constructor has to do the same, or station removals would go unhandled.
    Layout();
    explicit Layout(const OptionalText& name, const OptionalText& desc = {});
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// A layout keeps its project after it was removed from it.
    Ptr<Project> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<Project> parent);
    /// The id that the service gave.
    std::optional<int> Id() const { return _id; }
    void SetId(std::optional<int> id) { _id = id; }
    // The accessor has the same name as the type, so inside this class the type must be spelled
    // models::Geometry.
    const Ref<models::Geometry>& Geometry() const { return _geometry; }
    void SetGeometry(Ref<models::Geometry> geometry) { _geometry = std::move(geometry); }
    std::optional<int> ParentId() const { return _parentId; }
    void SetParentId(std::optional<int> parentId) { _parentId = parentId; }
    const OptionalText& ModuleName() const { return _moduleName; }
    void SetModuleName(OptionalText moduleName) { _moduleName = std::move(moduleName); }
    std::optional<std::int64_t> UpdatedLong() const { return _updatedLong; }
    // Passes through CheckedTicks, unlike the plain setters around it, because Updated builds a
    // DateTime from this number.
    void SetUpdatedLong(std::optional<std::int64_t> updatedLong) { _updatedLong = CheckedTicks(updatedLong); }
    DateTime Updated() const;

    /// Trimmed; a blank name is refused.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    const OptionalText& Desc() const { return _desc; }
    // Stores the text as it comes; the two-argument constructor passes its description through
    // UnlessEmpty instead.
    void SetDesc(OptionalText desc) { _desc = std::move(desc); }
    const OptionalText& Size() const { return _size; }
    void SetSize(OptionalText size) { _size = std::move(size); }
    UnitOfLength Unit() const { return _unit; }
    void SetUnit(UnitOfLength unit) { _unit = unit; }
    std::optional<double> CellSize() const { return _cellSize; }
    void SetCellSize(std::optional<double> cellSize) { _cellSize = cellSize; }
    std::optional<bool> Snap() const { return _snap; }
    void SetSnap(std::optional<bool> snap) { _snap = snap; }
    std::optional<bool> Selected() const { return _selected; }
    void SetSelected(std::optional<bool> selected) { _selected = selected; }
    const Ref<ImageInfo>& Background() const { return _background; }
    void SetBackground(Ref<ImageInfo> background) { _background = std::move(background); }

    /// The nodes by which the layout connects to a parent layout.
    ObjectList<Node>& ParentPorts() { return _parentPorts; }
    const ObjectList<Node>& ParentPorts() const { return _parentPorts; }
    /// Removing a station removes its activities and its initial state from the project.
    ObjectList<Station>& Stations() { return _stations; }
    const ObjectList<Station>& Stations() const { return _stations; }
    ObjectList<Node>& Nodes() { return _nodes; }
    const ObjectList<Node>& Nodes() const { return _nodes; }
    // Annotations, spaces and static transport activities have no handler in this class, so
    // changing those lists renumbers nothing and removes nothing from the project.
    ObjectList<Annotation>& Annotations() { return _annotations; }
    const ObjectList<Annotation>& Annotations() const { return _annotations; }
    ObjectList<Space>& Spaces() { return _spaces; }
    const ObjectList<Space>& Spaces() const { return _spaces; }
    ObjectList<StaticTransportActivity>& StaticTransportActivities() { return _staticTransportActivities; }
    const ObjectList<StaticTransportActivity>& StaticTransportActivities() const { return _staticTransportActivities; }

    /// The nodes and then the ports, station by station: the order in which names are searched.
    List<Ptr<PathPoint>> NodesAndPorts() const;
    /// NodesAndPorts followed by the parent ports.
    List<Ptr<PathPoint>> PathPoints() const;

private:
    void checkStations(const ObjectChange<Station>& change) const;
    void Stations_CollectionChanged(const ObjectChange<Station>& change);
    void Nodes_CollectionChanged(const ObjectChange<Node>& change);

    // KeepNumbered receives one counter per list, so stations and nodes are counted apart.
    int _stationIdx = 0;
    int _nodeIdx = 0;
    // Weak, so Parent() can return null even after SetParent, once the project is gone.
    WeakRef<Project> _parent;
    std::optional<int> _id;
    // Created with the layout, so Geometry() is not null unless a caller sets it to null.
    Ref<models::Geometry> _geometry = MakeRef<models::Geometry>();
    std::optional<int> _parentId;
    OptionalText _moduleName;
    std::optional<std::int64_t> _updatedLong;
    OptionalText _name;
    OptionalText _desc;
    OptionalText _size;
    UnitOfLength _unit = UnitOfLength::m;
    // Has to agree with notOne in layouts_members.cpp: a cell size of 1.0 is not written, and this
    // initial value supplies it again.
    std::optional<double> _cellSize = 1.0;
    std::optional<bool> _snap;
    std::optional<bool> _selected;
    // Null until SetBackground is called.
    Ref<ImageInfo> _background;
    ObjectList<Node> _parentPorts;
    ObjectList<Station> _stations;
    ObjectList<Node> _nodes;
    ObjectList<Annotation> _annotations;
    ObjectList<Space> _spaces;
    ObjectList<StaticTransportActivity> _staticTransportActivities;
};

} // namespace quorvik::models
