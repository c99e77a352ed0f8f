#pragma once

#include "models/document/activities/activity.h"
#include "models/document/core/link.h"

namespace quorvik::models {

class Part;
class PathPoint;

/// How many of one part are loaded and unloaded at a stop, and how long that takes.
struct Operation : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int Load = 0;
    double LoadTime = 0;
    int Unload = 0;
    double UnloadTime = 0;
};

/// A carried part as a file names it. A product has no id.
struct TransportMaterial : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    OptionalText Id;
    OptionalText Name;
};

/// One stop of a fixed route.
class TransportWork : public DocumentObject
{
public:
    TransportWork();
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// Anything but a port or a node is ignored.
    Ptr<PathPoint> Location() const { return _location.Get(); }
    void SetLocation(Ptr<DocumentObject> location);
    OptionalText LocationValue() const;
    void SetLocationValue(OptionalText text) { _location.Store(std::move(text)); }
    /// The route in an obsolete notation, passed on unchanged.
    const OptionalText& Routing() const { return _routing; }
    void SetRouting(OptionalText routing) { _routing = std::move(routing); }

    /// The points passed on the way to the stop. An empty entry is a placeholder and is never written.
    ObjectList<PathPoint>& RouteItems() { return _routeItems; }
    const ObjectList<PathPoint>& RouteItems() const { return _routeItems; }
    OptionalArray<std::string> RouteItemsValue() const;
    void SetRouteItemsValue(OptionalArray<std::string> names) { _routeItemsValue = std::move(names); }

    /// One for each of the activity's TransportMaterials, in their order.
    ObjectList<Operation>& Operations() { return _operations; }
    const ObjectList<Operation>& Operations() const { return _operations; }

private:
    void routeItemsChanged(const ObjectChange<PathPoint>& change);

    OptionalArray<std::string> _routeItemsValue;
    WeakLink<PathPoint> _location;
    OptionalText _routing;
    ObjectList<PathPoint> _routeItems;
    ObjectList<Operation> _operations;
};

/// A fixed route on a layout, such as a milk run, with its stops and the parts it carries.
class StaticTransportActivity : public Activity
{
public:
    StaticTransportActivity();
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    ObjectList<Part>& TransportMaterials() { return _transportMaterials; }
    const ObjectList<Part>& TransportMaterials() const { return _transportMaterials; }
    OptionalArray<Ref<TransportMaterial>> TransportMaterialsValue() const;
    void SetTransportMaterialsValue(OptionalArray<Ref<TransportMaterial>> records);

    /// The stops, in the order they are visited.
    ObjectList<TransportWork>& TransportWorks() { return _transportWorks; }
    const ObjectList<TransportWork>& TransportWorks() const { return _transportWorks; }
    const OptionalText& Activation() const { return _activation; }
    void SetActivation(OptionalText activation) { _activation = std::move(activation); }

    /// Stops carrying the parts that `matches`, and removes their operations from every stop.
    void RemoveTransportMaterials(const std::function<bool(const Part&)>& matches);
    /// Removes from every stop the operation of the part that stood at `position`.
    void RemoveOperationsAt(int position);

private:
    void transportMaterialsChanged(const ObjectChange<Part>& change);

    OptionalArray<Ref<TransportMaterial>> _transportMaterialsValue;
    ObjectList<Part> _transportMaterials;
    ObjectList<TransportWork> _transportWorks;
    OptionalText _activation;
};

} // namespace quorvik::models
