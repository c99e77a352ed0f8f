/*
 * Keeps the live lists of a fixed route beside the stored forms they were read from. While a live
 * list has nothing to write, its stored form is written instead; taking entries out of the live
 * list discards that form. Operations have no link to their part and match it by position alone,
 * so the two must be removed together.
 */
#include "models/document/activities/static_transport_activity.h"

#include "models/document/layouts/path_point.h"
#include "models/document/processes/part.h"

namespace quorvik::models {

TransportWork::TransportWork()
{
    _routeItems.HandleWith(this, &TransportWork::routeItemsChanged);
}

void TransportWork::SetLocation(Ptr<DocumentObject> location)
{
    _location.SetIfOfKind(location);
}

OptionalText TransportWork::LocationValue() const
{
    return _location.Value(&PathPoint::Name);
}

OptionalArray<std::string> TransportWork::RouteItemsValue() const
{
    List<std::string> names;
    for (const Ref<PathPoint>& point : _routeItems) {
        if (!point)
            continue;
        // One nameless point makes the whole live route unwritable, so the stored names are
        // returned rather than a route with a gap.
        if (!point->Name())
            return _routeItemsValue;
        names.push_back(point->Name().value());
    }
    return names.IsEmpty() ? _routeItemsValue : names;
}

void TransportWork::routeItemsChanged(const ObjectChange<PathPoint>& change)
{
    // Otherwise the stored route would come back when the project is next opened.
    if (std::ranges::any_of(change.oldItems, [](const Ref<PathPoint>& point) { return point != nullptr; }))
        _routeItemsValue.reset();
}

StaticTransportActivity::StaticTransportActivity()
{
    _transportMaterials.HandleWith(this, &StaticTransportActivity::transportMaterialsChanged);
}

OptionalArray<Ref<TransportMaterial>> StaticTransportActivity::TransportMaterialsValue() const
{
    if (_transportMaterials.IsEmpty())
        return _transportMaterialsValue;

    List<Ref<TransportMaterial>> records;
    for (const Ref<Part>& part : _transportMaterials) {
        const auto record = MakeRef<TransportMaterial>();
        record->Id = part->Id();
        record->Name = part->Name();
        records.push_back(record);
    }
    return records;
}

void StaticTransportActivity::SetTransportMaterialsValue(OptionalArray<Ref<TransportMaterial>> records)
{
    _transportMaterialsValue = std::move(records);
}

// Goes from the last position to the first, so that a removal never shifts a position still to be
// tested. If A and B of the parts A, B, C match, position 1 goes first, then 0, and C ends at 0 in
// the parts and the operations.
void StaticTransportActivity::RemoveTransportMaterials(const std::function<bool(const Part&)>& matches)
{
    for (int position = _transportMaterials.Count() - 1; position >= 0; --position) {
        if (matches(*_transportMaterials[position])) {
            _transportMaterials.RemoveAt(position);
            RemoveOperationsAt(position);
        }
    }
}

void StaticTransportActivity::RemoveOperationsAt(int position)
{
    // A stop with too few operations to reach the position is left as it is.
    for (const Ref<TransportWork>& stop : _transportWorks)
        if (position < stop->Operations().Count())
            stop->Operations().RemoveAt(position);
}

void StaticTransportActivity::transportMaterialsChanged(const ObjectChange<Part>& change)
{
    // Additions alone keep the stored records; removing or replacing a part drops them.
    if (!change.oldItems.IsEmpty())
        _transportMaterialsValue.reset();
}

} // namespace quorvik::models
